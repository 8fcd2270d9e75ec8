#!/usr/bin/env bash
# Records what the game plays when a letter is guessed, once with the sound files in its start
# folder and once without them, and prints the peak and RMS amplitude of each recording.
#
# Usage (inside an X session, e.g. the team's xsession wrapper):
#   xsession tools/audio/record-cue.sh PROGRAM [OUT-DIR]
#
# PROGRAM is a built jorvaste95 (e.g. build/run/app/jorvaste95). A private PulseAudio server
# with a null sink as its only output is started for the run; the game reaches it through
# PULSE_SERVER, and parecord records the sink's monitor. Each run starts the game in a fresh
# folder holding data/jorva95.dic (and, for the first run, data/sounds/*.wav), waits for the
# game window, records 1 s of quiet, clicks the letter button A, records 2 s more and ends the
# game. OUT-DIR (default: a temporary folder that is kept) receives the recordings, a
# screenshot taken after each click and the logs.
set -euo pipefail

program=$(readlink -f "${1:?usage: record-cue.sh PROGRAM [OUT-DIR]}")
root=$(cd "$(dirname "$0")/../.." && pwd)
out=${2:-$(mktemp -d "${TMPDIR:-/tmp}/jorvaste95-audio.XXXXXX")}
mkdir -p "$out"
out=$(cd "$out" && pwd)
[ -n "${DISPLAY:-}" ] || { echo "record-cue.sh: no DISPLAY; run it inside an X session" >&2; exit 2; }
# Only this check needs a sound server and the recording tools, so it installs them itself.
source "$root/scripts/lib/setup.sh"
jorvaste_install pulseaudio pulseaudio-utils sox xdotool imagemagick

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

# The letter button A in window coordinates: the pad frame stands at 120, -60 twips in the
# client area and the button at 120, 240 in the frame, 435 twips square, so its centre is
# 457, 397 twips below and right of the client area's corner; the client area starts below
# the menu bar. 15 twips to a pixel at the 96 dpi Qt uses here.
letter_a() {
    local win=$1 x y menu
    eval "$(xdotool getwindowgeometry --shell "$win")"
    x=$((X + 457 / 15))
    menu=${MENU_BAR_PX:-22}
    y=$((Y + menu + 397 / 15))
    echo "$x $y"
}

# run_once NAME WITH_SOUNDS
run_once() {
    local name=$1 with_sounds=$2 dir="$tmp/$1" win pos
    mkdir "$dir"
    cp "$root/data/jorva95.dic" "$dir/"
    if [ "$with_sounds" = yes ]; then cp "$root"/data/sounds/jrvasnd*.wav "$dir/"; fi
    (cd "$dir" && exec "$program") >"$out/$name-game.log" 2>&1 &
    game_pid=$!
    win=$(timeout 20 xdotool search --sync --onlyvisible --name '^Jorvaste 95$' | head -n1) ||
        { echo "no game window" >&2; return 1; }
    sleep 1
    parecord -d jorvaste_null.monitor --file-format=wav "$out/$name.wav" &
    rec_pid=$!
    sleep 1.5  # the recording stream takes a moment to connect; 1 s of it is the quiet
    pos=$(letter_a "$win")
    # shellcheck disable=SC2086
    xdotool mousemove $pos click 1
    sleep 2
    kill -INT "$rec_pid"; wait "$rec_pid" || true; rec_pid=
    import -window root "$out/$name-after-click.png"
    kill -TERM "$game_pid" 2>/dev/null || true; wait "$game_pid" 2>/dev/null || true; game_pid=
    echo "$name: clicked at $pos in window $win; files in the folder: $(cd "$dir" && ls | tr '\n' ' ')"
}

# Prints peak and RMS of a recording, split at the click (the first 1.5 s are before it).
report() {
    local f=$1 whole before after
    whole=$(sox "$f" -n stat 2>&1 | awk -F: '/Maximum amplitude|RMS +amplitude|Length/ {gsub(/ /,"",$2); printf "%s ", $2}')
    before=$(sox "$f" -n trim 0 1.4 stat 2>&1 | awk -F: '/Maximum amplitude|RMS +amplitude/ {gsub(/ /,"",$2); printf "%s ", $2}')
    after=$(sox "$f" -n trim 1.5 stat 2>&1 | awk -F: '/Maximum amplitude|RMS +amplitude/ {gsub(/ /,"",$2); printf "%s ", $2}')
    printf '%-12s length/peak/RMS: %s| before click peak/RMS: %s| after click peak/RMS: %s\n' \
        "$(basename "$f" .wav)" "$whole" "$before" "$after"
}

run_once with-sounds yes
run_once without-sounds no
echo "recordings in $out (stereo 44.1 kHz monitor of the null sink; amplitudes of full scale):"
report "$out/with-sounds.wav"
report "$out/without-sounds.wav"
