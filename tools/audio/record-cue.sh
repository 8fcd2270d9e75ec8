#!/usr/bin/env bash
# Records what the game plays when letters are guessed, once with the sound files in its start
# folder and once without them, and prints what each recording holds.
#
# Usage (inside an X session, e.g. the team's xsession wrapper):
#   xsession tools/audio/record-cue.sh PROGRAM [OUT-DIR]
#
# PROGRAM is a built jorvaste95 (e.g. build/run/app/jorvaste95). A private PulseAudio server
# with a null sink as its only output is started for the run; the game reaches it through
# PULSE_SERVER, and parecord records the sink's monitor. Each run starts the game in a fresh
# folder holding a one-word vocabulary "kala" (so that A is a hit and B a miss), and for the
# first run the five sounds of data/sounds; it waits for the game window, records 1 s of quiet,
# clicks the letter button A, waits 1.5 s, clicks B, waits 1.5 s and ends the game.
# OUT-DIR (default: a temporary folder that is kept) receives the recordings, a screenshot
# taken at the end of each run and the logs.
set -euo pipefail

program=$(readlink -f "${1:?usage: record-cue.sh PROGRAM [OUT-DIR]}")
root=$(cd "$(dirname "$0")/../.." && pwd)
out=${2:-$(mktemp -d "${TMPDIR:-/tmp}/jorvaste95-audio.XXXXXX")}
mkdir -p "$out"
out=$(cd "$out" && pwd)
[ -n "${DISPLAY:-}" ] || { echo "record-cue.sh: no DISPLAY; run it inside an X session" >&2; exit 2; }
# Only this check needs a sound server and the recording tools, so it installs them itself.
source "$root/scripts/lib/setup.sh"
jorvaste_install pulseaudio pulseaudio-utils sox xdotool imagemagick python3

tmp=$(mktemp -d "${TMPDIR:-/tmp}/jorvaste95-pulse.XXXXXX")
pulse_pid=
game_pid=
rec_pid=
cleanup() {
    for p in "$rec_pid" "$game_pid" "$pulse_pid"; do
        if [ -n "$p" ]; then kill -TERM "$p" 2>/dev/null || true; wait "$p" 2>/dev/null || true; fi
    done
    rm -rf "$tmp"
}
trap cleanup EXIT

# --- A private sound server whose only sink is a null sink.
mkdir -m 700 "$tmp/runtime" "$tmp/home"
cat >"$tmp/server.pa" <<PA
load-module module-native-protocol-unix auth-anonymous=1 socket=$tmp/native
load-module module-null-sink sink_name=jorvaste_null sink_properties=device.description=Null
set-default-sink jorvaste_null
PA
HOME="$tmp/home" XDG_RUNTIME_DIR="$tmp/runtime" PULSE_RUNTIME_PATH="$tmp/runtime" \
    pulseaudio --daemonize=no --exit-idle-time=-1 -n -F "$tmp/server.pa" --use-pid-file=no \
    --system=false --log-target=stderr >"$out/pulseaudio.log" 2>&1 &
pulse_pid=$!
export PULSE_SERVER="unix:$tmp/native"
for _ in $(seq 100); do pactl info >/dev/null 2>&1 && break; sleep 0.1; done
pactl info >/dev/null 2>&1 || { cat "$out/pulseaudio.log" >&2; echo "no sound server" >&2; exit 1; }

# Centre of a letter button in window coordinates. The pad frame stands at 120, -60 twips in
# the client area, the button of column c, row r at 120 + 540c, 240 + 540r in the frame, 435
# twips square. The client area (4515 twips high) starts below the menu bar, whose height is
# what the window has beyond it. 15 twips to a pixel at the 96 dpi Qt uses here.
letter_button() {
    local win=$1 col=$2 row=$3 WIDTH HEIGHT X Y SCREEN WINDOW menu
    eval "$(xdotool getwindowgeometry --shell "$win")"
    menu=$((HEIGHT - 4515 / 15))
    echo "$(((240 + 540 * col + 217) / 15)) $((menu + (180 + 540 * row + 217) / 15))"
}

# run_once NAME WITH_SOUNDS
run_once() {
    local name=$1 with_sounds=$2 dir="$tmp/$1" win a b
    mkdir "$dir"
    printf 'kala\r\n' >"$dir/jorva95.dic"
    if [ "$with_sounds" = yes ]; then cp "$root"/data/sounds/jrvasnd*.wav "$dir/"; fi
    (cd "$dir" && exec "$program") >"$out/$name-game.log" 2>&1 &
    game_pid=$!
    win=$(timeout 20 xdotool search --sync --onlyvisible --name '^Jorvaste 95$' | head -n1) ||
        { echo "no game window" >&2; return 1; }
    sleep 1
    # A short latency, so that stopping the recorder loses no buffered tail.
    parecord --latency-msec=20 -d jorvaste_null.monitor --file-format=wav "$out/$name.wav" &
    rec_pid=$!
    for _ in $(seq 50); do
        pactl list short source-outputs | grep -q . && break
        sleep 0.1
    done
    sleep 1
    a=$(letter_button "$win" 0 0)
    b=$(letter_button "$win" 1 0)
    # shellcheck disable=SC2086
    xdotool mousemove --window "$win" $a click 1
    sleep 1.5
    # shellcheck disable=SC2086
    xdotool mousemove --window "$win" $b click 1
    sleep 1.5
    kill -INT "$rec_pid"; wait "$rec_pid" || true; rec_pid=
    import -window root "$out/$name-end.png"
    kill -TERM "$game_pid" 2>/dev/null || true; wait "$game_pid" 2>/dev/null || true; game_pid=
    echo "$name: clicked A at ($a) and B at ($b) in window $win; folder: $(cd "$dir" && ls | tr '\n' ' ')"
}

# Peak and RMS of the whole recording (sox), then each burst of sound in it: a stretch where
# some sample exceeds 1 % of full scale, bursts apart by at least 0.1 s of quiet.
report() {
    local f=$1
    printf '%s: ' "$(basename "$f")"
    sox "$f" -n stat 2>&1 | awk -F: '/^Length|^Maximum amplitude|^RMS +amplitude/ {
        gsub(/^ +/, "", $2); gsub(/ +/, " ", $1); printf "%s %s; ", $1, $2 } END { print "" }'
    python3 - "$f" <<'PY'
import struct, sys, wave
w = wave.open(sys.argv[1])
rate, channels = w.getframerate(), w.getnchannels()
data = w.readframes(w.getnframes())
samples = struct.unpack("<%dh" % (len(data) // 2), data)
frames = [max(abs(v) for v in samples[i:i + channels]) for i in range(0, len(samples), channels)]
loud = [i for i, v in enumerate(frames) if v > 32768 * 0.01]
bursts = []
for i in loud:
    if bursts and i - bursts[-1][1] < rate * 0.1:
        bursts[-1][1] = i
    else:
        bursts.append([i, i])
if not bursts:
    print("    no sample above 1 % of full scale")
for start, end in bursts:
    peak = max(frames[start:end + 1]) / 32768
    print("    sound from %.3f s for %.3f s, peak %.3f" % (start / rate, (end - start) / rate, peak))
PY
}

run_once with-sounds yes
run_once without-sounds no
echo "recordings in $out (the null sink's monitor, 2 channels, 44.1 kHz; amplitudes of full scale):"
report "$out/with-sounds.wav"
report "$out/without-sounds.wav"
echo "the cue files themselves:"
for n in 1 2; do report "$root/data/sounds/jrvasnd$n.wav"; done
