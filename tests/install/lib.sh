# Helpers shared by the installation checks (POSIX sh). Each check sources this file.
# shellcheck shell=sh

fail() {
    printf 'FAIL: %s\n' "$*" >&2
    exit 1
}

note() {
    printf '%s\n' "$*"
}

# A temporary folder for the check, removed at exit. Sets $work.
make_work_dir() {
    work=$(mktemp -d "${TMPDIR:-/tmp}/jorvaste95-install.XXXXXX")
    trap 'stop_game; rm -rf "$work"' EXIT
    trap 'exit 143' INT TERM HUP
}

# Installs the build tree into a prefix: install_build <cmake> <binary-dir> <prefix>.
install_build() {
    "$1" --install "$2" --prefix "$3" >"$work/install.log" 2>&1 ||
        { cat "$work/install.log" >&2; fail "cmake --install into $3 failed"; }
}

game_pid=

stop_game() {
    if [ -n "$game_pid" ]; then
        kill -TERM "$game_pid" 2>/dev/null || true
        wait "$game_pid" 2>/dev/null || true
        game_pid=
    fi
}

# Starts a launcher on the offscreen platform with the given environment assignments and
# arguments, waits until the game has written its settings file into the game folder, then
# ends the game.
#   run_launcher <game-folder> [VAR=value...] <launcher> [argument...]
# XDG_DATA_HOME is unset unless one of the assignments sets it.
run_launcher() {
    folder=$1
    shift
    log="$work/game.log"
    env -u XDG_DATA_HOME QT_QPA_PLATFORM=offscreen "$@" >"$log" 2>&1 &
    game_pid=$!
    tries=0
    while [ ! -s "$folder/jorva95.ini" ]; do
        if ! kill -0 "$game_pid" 2>/dev/null; then
            wait "$game_pid" && rc=0 || rc=$?
            game_pid=
            cat "$log" >&2
            fail "the launcher ended (status $rc) before $folder/jorva95.ini appeared"
        fi
        tries=$((tries + 1))
        [ "$tries" -le 300 ] || { cat "$log" >&2; fail "no $folder/jorva95.ini after 30 s"; }
        sleep 0.1
    done
    # The launcher replaced itself with the program, so this pid is the game's.
    kill -0 "$game_pid" 2>/dev/null || fail "the game ended right after writing its settings"
    stop_game
}

# Checks that a folder holds a byte-identical copy of each named shipped file:
#   check_seeded <shipped-dir> <game-folder> <name...>
check_seeded() {
    from=$1
    to=$2
    shift 2
    for name in "$@"; do
        [ -f "$from/$name" ] || fail "$name is not shipped in $from"
        cmp -s "$from/$name" "$to/$name" || fail "$to/$name is missing or differs from the shipped one"
    done
}

# shellcheck disable=SC2034  # used by the checks
SHIPPED="jorva95.dic jrvasnd1.wav jrvasnd2.wav jrvasnd3.wav jrvasnd4.wav jrvasnd5.wav"
# The game folder's record of the shipped files already offered to it.
RECORD=.jorvaste95-shipped

# Fails unless the folder holds no temporary copy the launcher left (a dot file other than
# the record).
check_no_partial_copy() {
    left=$(find "$1" -name '.*' -type f ! -name "$RECORD")
    [ -z "$left" ] || fail "a partial copy was left in $1: $left"
}
