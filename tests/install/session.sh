#!/bin/sh
# The project's own X session (tools/session), which scripts/bench and the tools run in: the
# screen, the window manager and the session bus are there when the command starts, the command's
# status comes back, and nothing of the session outlives it, whether it ends or is stopped by a
# signal. Then the centring measurement runs the real game in it. Skipped (status 77) when the
# session's packages are missing: the plain suite runs headless without them.
#   session.sh <source-dir> <game>
set -eu
source_dir=$1
game=$2
# shellcheck source=tests/install/lib.sh
. "$(dirname "$0")/lib.sh"

session="$source_dir/tools/session"
for tool in xvfb-run xauth Xvfb dbus-run-session dbus-send openbox xprop xwininfo xdpyinfo; do
    if ! command -v "$tool" >/dev/null 2>&1; then
        note "skipped: $tool is missing (JORVASTE_SESSION_PACKAGES in scripts/lib/setup.sh)"
        exit 77
    fi
done
make_work_dir

note "inside: a 1280x1024 screen at 96 DPI, a window manager, a session bus"
# shellcheck disable=SC2016  # expanded inside the session
"$session" sh -c '
    echo "display $DISPLAY"
    echo "server $(cat "/tmp/.X${DISPLAY#:}-lock")"
    xdpyinfo | grep -E "dimensions|resolution"
    xprop -root _NET_SUPPORTING_WM_CHECK
    dbus-send --session --print-reply --dest=org.freedesktop.DBus / org.freedesktop.DBus.GetId |
        grep -c string
    exit 3' >"$work/inside" 2>"$work/inside.err" && rc=0 || rc=$?
[ "$rc" -eq 3 ] || { cat "$work/inside" "$work/inside.err" >&2; fail "the session ended with $rc, not the command's 3"; }
grep -q 'dimensions: *1280x1024 pixels' "$work/inside" || fail "the screen is not 1280x1024: $(cat "$work/inside")"
grep -q 'resolution: *96x96 dots per inch' "$work/inside" || fail "the screen is not at 96 DPI"
grep -q '_NET_SUPPORTING_WM_CHECK(WINDOW): window id' "$work/inside" || fail "no window manager runs"
grep -qx 1 "$work/inside" || fail "no session bus answers: $(cat "$work/inside.err")"
server=$(sed -n 's/^server *//p' "$work/inside")
[ -n "$server" ] || fail "no X server inside the session: $(cat "$work/inside")"
sleep 0.2
case $(ps -o stat= -p "$server" 2>/dev/null || true) in
    "" | Z*) ;;
    *) fail "the X server (process $server) outlived the session" ;;
esac

note "stopped by SIGTERM: the command and the session end"
# The command writes its session's processes (X server, window manager, bus, itself) and waits.
# shellcheck disable=SC2016
"$session" sh -c '
    for name in Xvfb openbox dbus-daemon; do pgrep -g 0 -x "$name"; done >"$0"
    echo $$ >>"$0"
    exec sleep 300' "$work/pids" >/dev/null 2>&1 &
pid=$!
tries=0
until [ -f "$work/pids" ] && [ "$(wc -l <"$work/pids")" -ge 4 ]; do
    tries=$((tries + 1))
    [ "$tries" -le 200 ] || fail "the command did not start in the session within 10 s"
    sleep 0.05
done
kill -TERM "$pid"
wait "$pid" && rc=0 || rc=$?
[ "$rc" -eq 143 ] || fail "the stopped session ended with $rc, not 143"
sleep 0.5
while read -r p; do
    # A process that is gone, or a zombie waiting for its reaper, has ended.
    state=$(ps -o stat= -p "$p" 2>/dev/null || true)
    case $state in
        "" | Z*) ;;
        *) fail "process $p ($(ps -o comm= -p "$p")) outlived the stopped session" ;;
    esac
done <"$work/pids"

note "the centring measurement runs the real game in a session"
"$source_dir/tools/measure-centring.sh" "$game" 2 >"$work/centring" 2>&1 ||
    { cat "$work/centring" >&2; fail "tools/measure-centring.sh failed"; }
grep -q '^2 of 2 sessions centred' "$work/centring" || fail "$(cat "$work/centring")"

note "ok"
