#!/bin/sh
# The jorvaste95 command, installed and in the build tree: fills the per-user game folder from
# the shipped files once, never replaces the player's own nor brings back a sound the player
# removed, passes its arguments on, and starts the game there even when a copy fails.
#   launcher.sh <cmake> <binary-dir> <source-dir>
set -eu
cmake=$1
binary_dir=$2
source_dir=$3
# shellcheck source=tests/install/lib.sh
. "$(dirname "$0")/lib.sh"

make_work_dir
prefix="$work/prefix"
install_build "$cmake" "$binary_dir" "$prefix"
shipped="$prefix/share/games/jorvaste95"
command="$prefix/games/jorvaste95"
program="$prefix/libexec/jorvaste95/jorvaste95"

# Fails unless the record of the folder lists exactly the given names.
check_record() {
    folder=$1
    shift
    [ -f "$folder/$RECORD" ] || fail "$folder/$RECORD is missing"
    listed=$(grep -v '^#' "$folder/$RECORD" | sort | tr '\n' ' ')
    wanted=$(printf '%s\n' "$@" | sort | tr '\n' ' ')
    [ "$listed" = "$wanted" ] || fail "the record lists [$listed], not [$wanted]"
}

note "first run: HOME set, XDG_DATA_HOME unset"
home="$work/home"
mkdir "$home"
folder="$home/.local/share/jorvaste95"
run_launcher "$folder" HOME="$home" "$command"
# shellcheck disable=SC2086
check_seeded "$shipped" "$folder" $SHIPPED
# shellcheck disable=SC2086
check_record "$folder" $SHIPPED
# The game wrote its settings (CR LF lines) in the folder it was started in.
tr -d '\r' <"$folder/jorva95.ini" | grep -qxF "ExeDir=$folder/" ||
    { cat "$folder/jorva95.ini" >&2; fail "the settings do not name $folder/ as ExeDir"; }
[ -w "$folder/jrvasnd2.wav" ] || fail "a copied file is not writable by the player"

note "second run: the player's own vocabulary stays, removed sounds stay removed"
printf 'kissa\r\nkoira\r\n' >"$work/own.dic"
cp "$work/own.dic" "$folder/jorva95.dic"
rm "$folder/jrvasnd1.wav" "$folder/jrvasnd2.wav" "$folder/jorva95.ini"
run_launcher "$folder" HOME="$home" "$command"
cmp -s "$work/own.dic" "$folder/jorva95.dic" || fail "the player's jorva95.dic was overwritten"
for name in jrvasnd1.wav jrvasnd2.wav; do
    [ ! -e "$folder/$name" ] || fail "the removed $name came back"
done

note "third run: a removed default vocabulary comes back, the sounds still do not"
rm "$folder/jorva95.dic" "$folder/jorva95.ini"
run_launcher "$folder" HOME="$home" "$command"
check_seeded "$shipped" "$folder" jorva95.dic
[ ! -e "$folder/jrvasnd1.wav" ] || fail "the removed jrvasnd1.wav came back"
# shellcheck disable=SC2086
check_record "$folder" $SHIPPED

note "a folder of the earlier launcher (no record) is filled once, then remembered"
rm "$folder/$RECORD" "$folder/jorva95.ini"
run_launcher "$folder" HOME="$home" "$command"
check_seeded "$shipped" "$folder" jrvasnd1.wav jrvasnd2.wav
# shellcheck disable=SC2086
check_record "$folder" $SHIPPED
rm "$folder/jrvasnd1.wav" "$folder/jorva95.ini"
run_launcher "$folder" HOME="$home" "$command"
[ ! -e "$folder/jrvasnd1.wav" ] || fail "the removed jrvasnd1.wav came back"

note "through a symlink, XDG_DATA_HOME set, one sound not shipped, then shipped later"
ln -s "$command" "$work/jorvaste95-link"
mv "$shipped/jrvasnd5.wav" "$work/jrvasnd5.wav"
folder="$work/xdg/jorvaste95"
run_launcher "$folder" HOME="$work/nowhere" XDG_DATA_HOME="$work/xdg" "$work/jorvaste95-link"
check_seeded "$shipped" "$folder" jorva95.dic jrvasnd1.wav jrvasnd2.wav jrvasnd3.wav jrvasnd4.wav
[ ! -e "$folder/jrvasnd5.wav" ] || fail "a sound that is not shipped appeared"
check_record "$folder" jorva95.dic jrvasnd1.wav jrvasnd2.wav jrvasnd3.wav jrvasnd4.wav
[ ! -e "$work/nowhere/.local/share/jorvaste95" ] ||
    fail "the launcher used HOME although XDG_DATA_HOME was set"
check_no_partial_copy "$folder"
# A later version ships a new sound: it is offered, and the removed ones stay removed.
mv "$work/jrvasnd5.wav" "$shipped/jrvasnd5.wav"
rm "$folder/jrvasnd3.wav" "$folder/jorva95.ini"
run_launcher "$folder" HOME="$work/nowhere" XDG_DATA_HOME="$work/xdg" "$work/jorvaste95-link"
check_seeded "$shipped" "$folder" jrvasnd5.wav
[ ! -e "$folder/jrvasnd3.wav" ] || fail "the removed jrvasnd3.wav came back"
# shellcheck disable=SC2086
check_record "$folder" $SHIPPED

note "a per-user installation under ~/.local over one of 1.0.0, installed again"
# 1.0.0 installed the shipped files into share/jorvaste95, which under the prefix ~/.local is
# the game folder itself; its launcher then recorded them all as offered. The player has since
# deleted a sound and edited the vocabulary.
home="$work/peruser"
local_prefix="$home/.local"
folder="$local_prefix/share/jorvaste95"
mkdir -p "$folder"
for name in $SHIPPED; do
    cp "$shipped/$name" "$folder/$name"
done
run_launcher "$folder" HOME="$home" "$command"
# shellcheck disable=SC2086
check_record "$folder" $SHIPPED
rm "$folder/jrvasnd4.wav" "$folder/jorva95.ini"
printf 'kissa\r\nkoira\r\nhiiri\r\n' >"$work/edited.dic"
cp "$work/edited.dic" "$folder/jorva95.dic"
snapshot() {
    (cd "$folder" && find . -type f -exec cksum {} + | sort)
}
kept=$(snapshot)
for round in upgrade reinstall; do
    install_build "$cmake" "$binary_dir" "$local_prefix"
    [ "$(snapshot)" = "$kept" ] || fail "the $round changed the game folder $folder"
    # shellcheck disable=SC2086
    check_seeded "$source_dir/data" "$local_prefix/share/games/jorvaste95" jorva95.dic
    run_launcher "$folder" HOME="$home" "$local_prefix/games/jorvaste95"
    [ ! -e "$folder/jrvasnd4.wav" ] || fail "the deleted jrvasnd4.wav came back after the $round"
    cmp -s "$work/edited.dic" "$folder/jorva95.dic" ||
        fail "the edited jorva95.dic was overwritten after the $round"
    # shellcheck disable=SC2086
    check_record "$folder" $SHIPPED
    rm "$folder/jorva95.ini"
done

note "a game folder that is the folder of the shipped files is refused"
run_refused() {
    timeout 30 env -u XDG_DATA_HOME QT_QPA_PLATFORM=offscreen "$@" >"$work/game.log" 2>&1 &&
        rc=0 || rc=$?
    [ "$rc" -eq 1 ] || { cat "$work/game.log" >&2; fail "the launcher ended with status $rc, not 1"; }
    grep -q "jorvaste95: pelikansio .* on asennettujen tiedostojen kansio" "$work/game.log" ||
        { cat "$work/game.log" >&2; fail "the launcher did not say why it refused"; }
}
before=$(ls -A "$shipped")
run_refused HOME="$work/nowhere" XDG_DATA_HOME="$prefix/share/games" "$command"
ln -s "$prefix/share/games" "$work/games-link"
run_refused HOME="$work/nowhere" XDG_DATA_HOME="$work/games-link" "$command"
[ "$(ls -A "$shipped")" = "$before" ] || fail "the launcher wrote into $shipped: $(ls -A "$shipped")"

note "--help and --version go to the program, and the game folder is not made"
# The launcher repeats the program's rule; each row must get the same answer from both.
for args in --help -h -help --h --help=x --version -v -version "-x --version" "sana.sto -h" \
            "-v --help"; do
    home="$work/asking"
    # shellcheck disable=SC2086
    env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM -u XDG_DATA_HOME HOME="$home" \
        "$command" $args >"$work/answer" 2>"$work/answer.err" || fail "jorvaste95 $args failed"
    # shellcheck disable=SC2086
    "$program" $args >"$work/expected" || fail "the program failed on $args"
    cmp -s "$work/answer" "$work/expected" || fail "jorvaste95 $args answered: $(cat "$work/answer")"
    [ ! -s "$work/answer.err" ] || fail "jorvaste95 $args wrote on stderr: $(cat "$work/answer.err")"
    [ ! -e "$home" ] || fail "jorvaste95 $args made $home"
done
head -n 1 "$work/answer" | grep -q '^Käyttö: jorvaste95' || fail "no help text: $(cat "$work/answer")"
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$binary_dir/CMakeCache.txt")
"$command" --version | head -n 1 | grep -qxF "Jorvaste 95 $version" ||
    fail "the version line is $("$command" --version | head -n 1), not of version $version"
if command -v strace >/dev/null 2>&1 && strace -f -o /dev/null true 2>/dev/null; then
    for option in --help --version; do
        # LeakSanitizer cannot run under ptrace: a sanitized build checks its leaks elsewhere.
        env -u DISPLAY -u XDG_DATA_HOME HOME="$work/asking" \
            ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" \
            LSAN_OPTIONS="${LSAN_OPTIONS:+$LSAN_OPTIONS:}detect_leaks=0" \
            strace -f -qq -e trace=file -o "$work/trace" "$command" "$option" >/dev/null ||
            fail "jorvaste95 $option failed under strace"
        # Any call that made, changed or removed a file, or opened one for writing (a call that
        # failed did none of that: the sanitizers' runtime tries to make its report folder).
        calls='(mkdir|rename|unlink|rmdir|link|symlink|chmod|fchmod|chown|lchown|fchown'
        calls="$calls|truncate|utime|utimes|utimensat|creat)(at2?)?"
        if grep -v ' = -1 E' "$work/trace" |
            grep -E "O_(WRONLY|RDWR|CREAT|TRUNC)|^[0-9]+ +$calls\\(" >"$work/writes"; then
            fail "jorvaste95 $option touched files: $(cat "$work/writes")"
        fi
    done
else
    note "strace is missing or cannot trace here: the no-write check of --help is skipped"
fi

note "other arguments are passed on and ignored: the game starts"
home="$work/home3"
mkdir "$home"
folder="$home/.local/share/jorvaste95"
run_launcher "$folder" HOME="$home" "$command" --fullscreen -hv -- --help
# shellcheck disable=SC2086
check_seeded "$shipped" "$folder" $SHIPPED

note "the build tree's launcher, which scripts/run starts, fills from the source tree"
home="$work/home2"
mkdir "$home"
folder="$home/.local/share/jorvaste95"
run_launcher "$folder" HOME="$home" "$binary_dir/packaging/jorvaste95"
check_seeded "$source_dir/data" "$folder" jorva95.dic
check_seeded "$source_dir/data/sounds" "$folder" jrvasnd1.wav jrvasnd2.wav jrvasnd3.wav \
    jrvasnd4.wav jrvasnd5.wav

# A full disk: a small file system filled to the last block, with room left for the settings
# file (one page) or none. The launcher leaves no partial copy and starts the game all the
# same; the game's start-up then fails on the missing vocabulary (or on the settings) and
# waits in its message box, which is what the player sees, and ends with status 1.
full="$work/full"
mkdir "$full"
if ! mount -t tmpfs -o size=256k,mode=0755 tmpfs "$full" 2>"$work/mount.err"; then
    note "skipped the full disk: cannot mount a tmpfs ($(cat "$work/mount.err"))"
    note "ok"
    exit 0
fi
# shellcheck disable=SC2064  # $full is fixed from here on
trap "stop_game; umount '$full' 2>/dev/null || umount -l '$full'; rm -rf '$work'" EXIT

fill_disk() {
    dd if=/dev/zero of="$full/täyte" bs=4096 >/dev/null 2>&1 || true
    if printf x >>"$full/täyte" 2>/dev/null; then
        fail "the tmpfs is not full"
    fi
    truncate -s "-$1" "$full/täyte"
}

for room in 4096 0; do
    note "full disk, $room bytes left"
    rm -rf "$full/jorvaste95" "$full/täyte"
    fill_disk "$room"
    folder="$full/jorvaste95"
    env -u XDG_DATA_HOME QT_QPA_PLATFORM=offscreen HOME="$work/nowhere" XDG_DATA_HOME="$full" \
        "$command" >"$work/game.log" 2>&1 &
    game_pid=$!
    # The launcher has become the game once the process runs the program in the game folder.
    tries=0
    until [ "$(readlink "/proc/$game_pid/exe" 2>/dev/null)" = "$(readlink -f "$program")" ] &&
          [ "$(readlink "/proc/$game_pid/cwd" 2>/dev/null)" = "$folder" ]; do
        kill -0 "$game_pid" 2>/dev/null ||
            { cat "$work/game.log" >&2; fail "the launcher ended without starting the game"; }
        tries=$((tries + 1))
        [ "$tries" -le 300 ] || { cat "$work/game.log" >&2; fail "the game did not start in 30 s"; }
        sleep 0.1
    done
    if [ "$room" -gt 0 ]; then
        # The settings fit: the game got as far as the vocabulary.
        tries=0
        while [ ! -s "$folder/jorva95.ini" ]; do
            tries=$((tries + 1))
            [ "$tries" -le 300 ] || fail "the game wrote no settings on the disk with room for them"
            sleep 0.1
        done
    fi
    # Its message waits for the player.
    sleep 1
    kill -0 "$game_pid" 2>/dev/null || { cat "$work/game.log" >&2; fail "the game did not wait"; }
    kill -TERM "$game_pid"
    wait "$game_pid" && rc=0 || rc=$?
    game_pid=
    [ "$rc" -eq 1 ] || fail "the failed start ended with status $rc, not 1"
    check_no_partial_copy "$folder"
    for name in $SHIPPED; do
        [ ! -e "$folder/$name" ] || fail "$name was copied to the full disk"
    done
    [ ! -e "$folder/$RECORD" ] || fail "the record lists files that were not copied"
    grep -q "jorvaste95: tiedostoa jorva95.dic ei voitu kopioida" "$work/game.log" ||
        { cat "$work/game.log" >&2; fail "the launcher did not say that the copy failed"; }
done

note "once there is room again, the next start copies everything in"
rm -f "$full/täyte" "$folder/jorva95.ini"
run_launcher "$folder" HOME="$work/nowhere" XDG_DATA_HOME="$full" "$command"
# shellcheck disable=SC2086
check_seeded "$shipped" "$folder" $SHIPPED
# shellcheck disable=SC2086
check_record "$folder" $SHIPPED

note "ok"
