#!/usr/bin/env bash
# Records what the game plays while it is played, once with the sound files in its start
# folder and once without them, and prints what each recording holds.
#
# Usage (inside an X session, such as the project's own):
#   tools/session tools/audio/record-cue.sh PROGRAM [OUT-DIR]
#
# PROGRAM is a built jorvaste95 (e.g. build/run/app/jorvaste95). A private PulseAudio server
# with a null sink as its only output is started for the run; the game reaches it through
# PULSE_SERVER, and parecord records the sink's monitor. Each run starts the game in a fresh
# folder holding a one-word vocabulary "kala", so that every click has a known cue, and for
# the first run the five sounds of data/sounds. It waits for the game window, records 1 s of
# quiet and then clicks, about 1.3 s apart: A (hit), B (miss), K (hit), L (win), Uusi sana (new
# word), then B C D E F G H (six misses and the loss). OUT-DIR (default: a temporary folder
# that is kept) receives the recordings, screenshots after the first two clicks and at the end,
# and the logs.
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

# Centre of a button in window coordinates. The pad frame stands at 120, -60 twips in the
# client area, the letter button of column c, row r at 120 + 540c, 240 + 540r in the frame,
# 435 twips square; cmdUusiSana stands at 1980, 4020 in the client area, 1515 x 375. The
# client area (4515 twips high) starts below the menu bar, whose height is what the window
# has beyond it. 15 twips to a pixel at the 96 dpi Qt uses here.
button() {
    # shellcheck disable=SC2034  # set by xdotool --shell, only HEIGHT is used
    local win=$1 x y WIDTH HEIGHT X Y SCREEN WINDOW
    eval "$(xdotool getwindowgeometry --shell "$win")"
    case $2 in
        new) x=$(((1980 + 757) / 15)) y=$(((4020 + 187) / 15)) ;;
        *)
            local i
            i=$(expr index ABCDEFGHIJKLMNOPQRSTUVWXYZ "$2")
            x=$(((240 + 540 * ((i - 1) % 7) + 217) / 15))
            y=$(((180 + 540 * ((i - 1) / 7) + 217) / 15))
            ;;
    esac
    echo "$x $((HEIGHT - 4515 / 15 + y))"
}

# The clicks of a run and the cue each one plays with the vocabulary "kala".
CLICKS=(A B K L new B C D E F G H)
CUES=(1 2 1 3 5 2 2 2 2 2 2 4)

# run_once NAME WITH_SOUNDS
run_once() {
    local name=$1 with_sounds=$2 dir="$tmp/$1" win n=0 key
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
    for key in "${CLICKS[@]}"; do
        # shellcheck disable=SC2046
        xdotool mousemove --window "$win" $(button "$win" "$key") click 1
        sleep 1.2
        n=$((n + 1))
        [ $n -eq 2 ] && import -window root "$out/$name-after-A-B.png"
    done
    import -window root "$out/$name-end.png"
    kill -INT "$rec_pid"; wait "$rec_pid" || true; rec_pid=
    kill -TERM "$game_pid" 2>/dev/null || true; wait "$game_pid" 2>/dev/null || true; game_pid=
    echo "$name: clicked ${CLICKS[*]} in window $win; folder: $(cd "$dir" && echo *)"
}

# Peak and RMS of the whole recording (sox), then each burst of sound in it: a stretch where
# some sample exceeds 1 % of full scale, bursts apart by at least 0.3 s of quiet. Each burst
# is set beside the cue the matching click plays and that cue file's own burst.
report() {
    local f=$1
    printf '%s: ' "$(basename "$f")"
    sox "$f" -n stat 2>&1 | awk -F: '/^Length|^Maximum amplitude|^RMS +amplitude/ {
        gsub(/^ +/, "", $2); gsub(/ +/, " ", $1); printf "%s %s; ", $1, $2 } END { print "" }'
    python3 - "$f" "$root/data/sounds" "${CUES[*]}" <<'PY'
import struct, sys, wave

def bursts(path):
    w = wave.open(path)
    rate, channels = w.getframerate(), w.getnchannels()
    data = w.readframes(w.getnframes())
    samples = struct.unpack("<%dh" % (len(data) // 2), data)
    frames = [max(abs(v) for v in samples[i:i + channels]) for i in range(0, len(samples), channels)]
    found = []
    for i, v in enumerate(frames):
        if v <= 32768 * 0.01:
            continue
        if found and i - found[-1][1] < rate * 0.3:
            found[-1][1] = i
        else:
            found.append([i, i])
    return [(a / rate, (b - a) / rate, max(frames[a:b + 1]) / 32768) for a, b in found]

path, sounds, cues = sys.argv[1], sys.argv[2], sys.argv[3].split()
heard = bursts(path)
if not heard:
    print("    no sample above 1 % of full scale")
# The clicks come at a steady pace; the most common gap between onsets gives it, and each
# burst is matched to the click whose turn it is.
gaps = sorted(b[0] - a[0] for a, b in zip(heard, heard[1:]))
step = gaps[len(gaps) // 2] if gaps else 1.0
for start, length, peak in heard:
    k = round((start - heard[0][0]) / step)
    line = "    sound from %6.3f s for %.3f s, peak %.3f" % (start, length, peak)
    if k < len(cues):
        own = bursts("%s/jrvasnd%s.wav" % (sounds, cues[k]))[0]
        line += "   click %2d: cue %s, whose file sounds %.3f s" % (k + 1, cues[k], own[1])
    print(line)
PY
}

run_once with-sounds yes
run_once without-sounds no
echo "recordings in $out (the null sink's monitor, 2 channels, 44.1 kHz; amplitudes of full scale):"
report "$out/with-sounds.wav"
report "$out/without-sounds.wav"
