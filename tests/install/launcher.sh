#!/bin/sh
# The jorvaste95 command, installed and in the build tree: seeds the per-user game folder
# from the shipped files, never replaces the player's own, and starts the game there.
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
shipped="$prefix/share/jorvaste95"

note "first run: HOME set, XDG_DATA_HOME unset"
home="$work/home"
mkdir "$home"
folder="$home/.local/share/jorvaste95"
# shellcheck disable=SC2086
run_launcher "$prefix/bin/jorvaste95" "$folder" HOME="$home"
check_seeded "$shipped" "$folder" $SHIPPED
# The game wrote its settings (CR LF lines) in the folder it was started in.
tr -d '\r' <"$folder/jorva95.ini" | grep -qxF "ExeDir=$folder/" ||
    { cat "$folder/jorva95.ini" >&2; fail "the settings do not name $folder/ as ExeDir"; }

note "second run: the player's own vocabulary stays, a deleted sound comes back"
printf 'kissa\r\nkoira\r\n' >"$work/own.dic"
cp "$work/own.dic" "$folder/jorva95.dic"
rm "$folder/jrvasnd2.wav" "$folder/jorva95.ini"
run_launcher "$prefix/bin/jorvaste95" "$folder" HOME="$home"
cmp -s "$work/own.dic" "$folder/jorva95.dic" || fail "the player's jorva95.dic was overwritten"
check_seeded "$shipped" "$folder" jrvasnd2.wav
[ -w "$folder/jrvasnd2.wav" ] || fail "a seeded file is not writable by the player"

note "third run: through a symlink, XDG_DATA_HOME set, one shipped sound missing"
ln -s "$prefix/bin/jorvaste95" "$work/jorvaste95-link"
rm "$shipped/jrvasnd5.wav"
folder="$work/xdg/jorvaste95"
run_launcher "$work/jorvaste95-link" "$folder" HOME="$work/nowhere" XDG_DATA_HOME="$work/xdg"
check_seeded "$shipped" "$folder" jorva95.dic jrvasnd1.wav jrvasnd2.wav jrvasnd3.wav jrvasnd4.wav
[ ! -e "$folder/jrvasnd5.wav" ] || fail "a sound that is not shipped appeared"
[ ! -e "$work/nowhere/.local/share/jorvaste95" ] ||
    fail "the launcher used HOME although XDG_DATA_HOME was set"
if [ -n "$(find "$folder" -name '.*' -type f)" ]; then
    fail "a temporary copy was left in $folder"
fi

note "the build tree's launcher, which scripts/run starts, seeds from the source tree"
home="$work/home2"
mkdir "$home"
folder="$home/.local/share/jorvaste95"
run_launcher "$binary_dir/packaging/jorvaste95" "$folder" HOME="$home"
check_seeded "$source_dir/data" "$folder" jorva95.dic
check_seeded "$source_dir/data/sounds" "$folder" jrvasnd1.wav jrvasnd2.wav jrvasnd3.wav \
    jrvasnd4.wav jrvasnd5.wav

note "ok"
