#!/bin/sh
# An installation of 1.0.0, which kept the shipped vocabulary and sounds in share/jorvaste95,
# upgraded to this version: the Debian package over 1.0.0's package in a dpkg database of the
# check's own, and a per-user installation under ~/.local (where 1.0.0's share/jorvaste95 was
# the game folder itself) installed over and then installed again. Each upgrade is clean, and
# the player's game folder keeps what the player made of it: a deleted sound stays deleted and
# an edited vocabulary stays as edited.
#
# 1.0.0 is built from this repository's history: the last commit whose project version is
# 1.0.0, exported with git archive and built (without its tests) in this build folder, where it
# is kept for the next run. Skipped (status 77) without the history (no git, a tarball, a
# shallow clone).
#   upgrade.sh <cmake> <cpack> <binary-dir> <source-dir>
set -eu
cmake=$1
cpack=$2
binary_dir=$3
source_dir=$4
# shellcheck source=tests/install/lib.sh
. "$(dirname "$0")/lib.sh"

skip() {
    note "skipped: $*"
    exit 77
}

# The project version at a commit: version_at <commit>
version_at() {
    git -C "$source_dir" show "$1:CMakeLists.txt" 2>/dev/null |
        sed -n 's/^project(jorvaste95 VERSION \([0-9.]*\).*/\1/p'
}

# The last commit of a version: the parent of the commit that moved the version on from it.
last_commit_of() {
    git -C "$source_dir" log --format=%H -G"^project\\(jorvaste95 VERSION " -- CMakeLists.txt |
        while read -r c; do
            if [ "$(version_at "$c")" != "$1" ] && [ "$(version_at "$c^")" = "$1" ]; then
                git -C "$source_dir" rev-parse "$c^"
                break
            fi
        done
}

command -v git >/dev/null 2>&1 || skip "git is missing: 1.0.0 cannot be built from the history"
if ! why=$(git -C "$source_dir" rev-parse --git-dir 2>&1 >/dev/null); then
    skip "git cannot read the history of $source_dir ($why): 1.0.0 cannot be built from it"
fi
release=$(last_commit_of 1.0.0)
[ -n "$release" ] || skip "the history holds no commit of version 1.0.0 (a shallow clone?)"

# 1.0.0, built once per build folder. Two jobs, as the test's PROCESSORS property says.
old="$binary_dir/tests/install/jorvaste95-1.0.0"
if [ "$(cat "$old/commit" 2>/dev/null)" != "$release" ]; then
    note "building 1.0.0 from $release"
    rm -rf "$old"
    mkdir -p "$old/src"
    git -C "$source_dir" archive "$release" | tar -x -C "$old/src" ||
        fail "git archive of $release failed"
    {
        "$cmake" -S "$old/src" -B "$old/build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
            -DBUILD_TESTING=OFF &&
            "$cmake" --build "$old/build" --parallel 2 &&
            "$cpack" -G DEB --config "$old/build/CPackConfig.cmake" -B "$old/out"
    } >"$old/build.log" 2>&1 || { tail -n 40 "$old/build.log" >&2; fail "1.0.0 did not build"; }
    echo "$release" >"$old/commit"
fi
old_deb=$(find "$old/out" -maxdepth 1 -name 'jorvaste95_*.deb')
[ -n "$old_deb" ] && [ -f "$old_deb" ] || fail "1.0.0's build left no package in $old/out"

make_work_dir
"$cpack" -G DEB --config "$binary_dir/CPackConfig.cmake" -B "$work/out" >"$work/cpack.log" 2>&1 ||
    { cat "$work/cpack.log" >&2; fail "cpack -G DEB failed"; }
deb=$(find "$work/out" -maxdepth 1 -name '*.deb')
[ -n "$deb" ] && [ -f "$deb" ] || fail "no package built: $deb"
version=$(dpkg-deb -f "$deb" Version)
old_version=$(dpkg-deb -f "$old_deb" Version)
[ "$old_version" = 1.0.0-1 ] || fail "the package of 1.0.0 is of version $old_version"
dpkg --compare-versions "$version" gt "$old_version" ||
    fail "Version $version is not newer than $old_version: dpkg would not see an upgrade"
dpkg-deb -c "$old_deb" >"$work/old.contents"
grep -q ' \./usr/share/jorvaste95/jorva95\.dic$' "$work/old.contents" ||
    fail "1.0.0's package does not keep its vocabulary in usr/share/jorvaste95"

# The files of the game folder and their checksums, less the settings, which every start
# writes.
snapshot() {
    (cd "$1" && find . -type f ! -name jorva95.ini -exec cksum {} + | sort)
}

# The player's year with 1.0.0: a sound deleted, the vocabulary edited.
printf 'kissa\r\nkoira\r\nhiiri\r\n' >"$work/edited.dic"
play_with() {
    rm "$1/jrvasnd2.wav"
    cp "$work/edited.dic" "$1/jorva95.dic"
}

# After an upgrade: the game folder is as the player left it, and stays so when the new
# command starts the game in it.
#   check_kept <game-folder> <snapshot> <what> <launcher> [VAR=value...]
check_kept() {
    folder=$1
    kept=$2
    what=$3
    command=$4
    shift 4
    [ "$(snapshot "$folder")" = "$kept" ] || fail "the $what changed the game folder $folder"
    rm "$folder/jorva95.ini"
    run_launcher "$folder" "$@" "$command"
    [ ! -e "$folder/jrvasnd2.wav" ] || fail "the deleted jrvasnd2.wav came back after the $what"
    cmp -s "$work/edited.dic" "$folder/jorva95.dic" ||
        fail "the edited jorva95.dic was overwritten after the $what"
    [ "$(snapshot "$folder")" = "$kept" ] ||
        fail "the command after the $what changed the game folder: $(snapshot "$folder") (was $kept)"
}

note "the package of 1.0.0 upgraded to $version, in a dpkg database of the check's own"
sys="$work/sys"
admin="$sys/var/lib/dpkg"
mkdir -p "$admin/info" "$admin/updates" "$admin/triggers"
touch "$admin/status" "$admin/available"
# The dependencies are the system's, not in this database.
install_deb() {
    dpkg --root="$sys" --force-depends --force-not-root -i "$1" >"$work/dpkg.log" 2>&1 ||
        { cat "$work/dpkg.log" >&2; fail "dpkg -i $(basename "$1") failed"; }
    if grep -i 'warning' "$work/dpkg.log" >"$work/dpkg.warnings"; then
        fail "dpkg -i $(basename "$1") warned: $(cat "$work/dpkg.warnings")"
    fi
}
installed() {
    dpkg-query --admindir="$admin" -W -f='${Version} ${Status}' jorvaste95
}
install_deb "$old_deb"
[ "$(installed)" = "$old_version install ok installed" ] || fail "1.0.0 is not installed: $(installed)"
home="$work/home"
mkdir "$home"
folder="$home/.local/share/jorvaste95"
run_launcher "$folder" HOME="$home" "$sys/usr/games/jorvaste95"
check_seeded "$sys/usr/share/jorvaste95" "$folder" jrvasnd2.wav jorva95.dic
play_with "$folder"
kept=$(snapshot "$folder")
for what in upgrade reinstallation; do
    install_deb "$deb"
    [ "$(installed)" = "$version install ok installed" ] ||
        fail "the $what did not leave $version installed: $(installed)"
    [ ! -e "$sys/usr/share/jorvaste95" ] || fail "the $what left usr/share/jorvaste95 behind"
    # Every file of the package is in place as packed.
    dpkg --root="$sys" --verify jorvaste95 >"$work/verify" 2>&1 ||
        { cat "$work/verify" >&2; fail "dpkg --verify after the $what failed"; }
    [ ! -s "$work/verify" ] || fail "dpkg --verify after the $what: $(cat "$work/verify")"
    check_kept "$folder" "$kept" "$what" "$sys/usr/games/jorvaste95" HOME="$home"
done

note "a per-user installation of 1.0.0 under ~/.local, installed over and installed again"
home="$work/peruser"
local_prefix="$home/.local"
folder="$local_prefix/share/jorvaste95"
install_build "$cmake" "$old/build" "$local_prefix"
[ -f "$folder/jorva95.dic" ] || fail "1.0.0 did not install its vocabulary into $folder"
run_launcher "$folder" HOME="$home" "$local_prefix/games/jorvaste95"
play_with "$folder"
kept=$(snapshot "$folder")
for what in upgrade reinstallation; do
    install_build "$cmake" "$binary_dir" "$local_prefix"
    check_seeded "$source_dir/data" "$local_prefix/share/games/jorvaste95" jorva95.dic
    check_kept "$folder" "$kept" "$what" "$local_prefix/games/jorvaste95" HOME="$home"
done

note "ok"
