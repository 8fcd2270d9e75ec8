#!/usr/bin/env bash
# Usage: tools/measure-centring.sh GAME [SESSIONS]
#
# Starts GAME for the first time (no jorva95.ini) in SESSIONS fresh X sessions (default 20,
# each made by tools/session: 1280x1024 at 96 DPI, with the openbox window manager), and prints
# per session where the game window's outer frame stands against the screen's centre, and the
# first-run Top= and Left= the game wrote against the outer frame's centred values. Exits
# non-zero when any session is off by more than a pixel (15 twips at 96 DPI). With OFFSCREEN=1
# each session starts instead with settings that put the window below the screen, which centres
# it too (the written values are then not checked).
# Needs JORVASTE_SESSION_PACKAGES of scripts/lib/setup.sh.
set -u
game=$(realpath "$1")
sessions=${2:-20}
here=$(cd "$(dirname "$0")/.." && pwd)
session=$here/tools/session
bad=0
for i in $(seq "$sessions"); do
    dir=$(mktemp -d)
    cp "$here/data/jorva95.dic" "$dir/"
    if [ -n "${OFFSCREEN:-}" ]; then
        printf '[Main]\r\nTop=99999\r\nLeft=300\r\nSanasto=%s/jorva95.dic\r\nExeDir=%s/\r\n' \
            "$dir" "$dir" >"$dir/jorva95.ini"
    fi
    line=$(cd "$dir" && "$session" env QT_QPA_PLATFORM=xcb bash -c '
        "$0" & pid=$!
        for _ in $(seq 200); do
            # The game window: "Jorvaste 95", wider than the splash window.
            id=$(xwininfo -root -tree 2>/dev/null | awk "/\"Jorvaste 95\"/ && \$0 !~ /has no name/ {print \$1, \$0}" |
                 while read -r wid rest; do
                     w=$(xwininfo -id "$wid" 2>/dev/null | awk "/Width:/ {print \$2}")
                     [ "${w:-0}" -gt 400 ] && xwininfo -id "$wid" 2>/dev/null | grep -q "Map State: IsViewable" && echo "$wid"
                 done | head -n1)
            [ -n "$id" ] && break
            sleep 0.05
        done
        sleep 0.3
        x=$(xwininfo -id "$id" | awk "/Absolute upper-left X:/ {print \$4}")
        y=$(xwininfo -id "$id" | awk "/Absolute upper-left Y:/ {print \$4}")
        w=$(xwininfo -id "$id" | awk "/Width:/ {print \$2}")
        h=$(xwininfo -id "$id" | awk "/Height:/ {print \$2}")
        ext=$(xprop -id "$id" _NET_FRAME_EXTENTS | sed "s/.*= //; s/,//g")
        # The first-run values, before the exit writes the position as the window stands.
        top=$(awk -F= "/^Top=/ {sub(/\r/, \"\", \$2); print \$2}" jorva95.ini)
        left=$(awk -F= "/^Left=/ {sub(/\r/, \"\", \$2); print \$2}" jorva95.ini)
        echo "$x $y $w $h $ext $top $left"
        kill -TERM "$pid"; wait "$pid"
    ' "$game")
    read -r x y w h l r t b top left <<<"$line"
    # The outer frame, and where centring puts it (1280 x 1024 at 96 DPI: 15 twips a pixel).
    awk -v offscreen="${OFFSCREEN:-}" -v i="$i" -v x="$x" -v y="$y" -v w="$w" -v h="$h" -v l="$l" -v r="$r" -v t="$t" -v b="$b" \
        -v top="$top" -v left="$left" 'BEGIN {
        fx = x - l; fy = y - t; fw = w + l + r; fh = h + t + b
        ex = (1280 - fw) / 2; ey = (1024 - fh) / 2
        etop = (15360 - fh * 15) / 2; eleft = (19200 - fw * 15) / 2
        ok = (fx - ex <= 1 && ex - fx <= 1 && fy - ey <= 1 && ey - fy <= 1 &&
              (offscreen != "" || (top == etop && left == eleft)))
        printf "session %2d: frame %dx%d at %d,%d (centre %.1f,%.1f); Top=%s Left=%s (outer frame %s, %s) %s\n",
               i, fw, fh, fx, fy, ex, ey, top, left, etop, eleft, ok ? "ok" : "OFF"
        exit ok ? 0 : 1 }' || bad=$((bad + 1))
    rm -rf "$dir"
done
echo "$((sessions - bad)) of $sessions sessions centred on the outer frame"
[ "$bad" -eq 0 ]
