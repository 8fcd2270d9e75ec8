#!/bin/sh
# Runs a test program in an X session of the project's own (tools/session). Skipped (status 77)
# when the session's packages are missing: the plain suite runs headless without them.
#   in-session.sh <source-dir> <test> [args...]
source_dir=$1
shift
for tool in xvfb-run xauth Xvfb dbus-run-session openbox xprop xdotool; do
    if ! command -v "$tool" >/dev/null 2>&1; then
        echo "skipped: $tool is missing (JORVASTE_SESSION_PACKAGES in scripts/lib/setup.sh)"
        exit 77
    fi
done
unset QT_QPA_PLATFORM
exec "$source_dir/tools/session" "$@"
