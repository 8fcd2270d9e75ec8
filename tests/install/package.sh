#!/bin/sh
# The Debian package: what it holds, what it depends on, and that the unpacked tree runs.
#   package.sh <cpack> <binary-dir> <version> <contact> <app-id>
set -eu
cpack=$1
binary_dir=$2
version=$3
contact=$4
app_id=$5
# shellcheck source=tests/install/lib.sh
. "$(dirname "$0")/lib.sh"

make_work_dir
"$cpack" -G DEB --config "$binary_dir/CPackConfig.cmake" -B "$work/out" >"$work/cpack.log" 2>&1 ||
    { cat "$work/cpack.log" >&2; fail "cpack -G DEB failed"; }
deb=$(find "$work/out" -maxdepth 1 -name '*.deb')
[ "$(printf '%s\n' "$deb" | wc -l)" -eq 1 ] && [ -n "$deb" ] || fail "expected one .deb, got: $deb"
note "built $(basename "$deb")"

field() {
    dpkg-deb -f "$deb" "$1"
}
[ "$(field Package)" = jorvaste95 ] || fail "Package is $(field Package)"
[ "$(field Version)" = "$version" ] || fail "Version is $(field Version), not $version"
[ "$(field Section)" = games ] || fail "Section is $(field Section)"
case $(field Maintainer) in
    *"<$contact>") ;;
    *) fail "Maintainer $(field Maintainer) is not the project contact $contact" ;;
esac

# Each needed package must be named exactly (with or without a version), not just as a prefix.
depends=$(field Depends | tr ',' '\n' | sed 's/^ *//; s/ *(.*//')
for p in libc6 libstdc++6 libqt6core6 libqt6gui6 libqt6widgets6 libqt6multimedia6 \
         qt6-qpa-plugins fonts-liberation2; do
    printf '%s\n' "$depends" | grep -qx "$p" || fail "Depends lacks $p: $(field Depends)"
done

root="$work/root"
dpkg-deb -x "$deb" "$root"
for f in usr/bin/jorvaste95 usr/libexec/jorvaste95/jorvaste95; do
    [ -f "$root/$f" ] && [ -x "$root/$f" ] || fail "$f is missing or not executable"
done
# The cue player is a module beside the program, which loads it at the first cue: the program
# itself starts without the audio stack, and stripping kept the module's entry point.
program="$root/usr/libexec/jorvaste95/jorvaste95"
module="$root/usr/libexec/jorvaste95/libjorvaste95-sound.so"
[ -f "$module" ] || fail "usr/libexec/jorvaste95/libjorvaste95-sound.so is missing"
readelf --dyn-syms --wide "$module" | grep -qw jorvaste_create_cue_player ||
    fail "the sound module does not export jorvaste_create_cue_player"
readelf --dynamic "$module" | grep -q 'NEEDED.*libQt6Multimedia' ||
    fail "the sound module does not link Qt Multimedia"
if readelf --dynamic "$program" | grep -q 'NEEDED.*libQt6Multimedia'; then
    fail "the program links Qt Multimedia itself"
fi
for f in $SHIPPED; do
    [ -s "$root/usr/share/jorvaste95/$f" ] || fail "usr/share/jorvaste95/$f is missing"
done
for f in "usr/share/applications/$app_id.desktop" "usr/share/metainfo/$app_id.metainfo.xml" \
         "usr/share/icons/hicolor/scalable/apps/$app_id.svg" usr/share/doc/jorvaste95/copyright; do
    [ -s "$root/$f" ] || fail "$f is missing"
done
for size in 16 22 24 32 48 64 128 256; do
    [ -s "$root/usr/share/icons/hicolor/${size}x$size/apps/$app_id.png" ] ||
        fail "the ${size}x$size icon is missing"
done
# Nothing outside /usr, and nothing owned by anyone but root.
if dpkg-deb -c "$deb" | awk '$2 != "root/root" { bad = 1 } END { exit !bad }'; then
    fail "files not owned by root/root: $(dpkg-deb -c "$deb" | grep -v root/root)"
fi
if [ -n "$(find "$root" -mindepth 1 -maxdepth 1 ! -name usr)" ]; then
    fail "the package installs outside /usr"
fi

note "the unpacked package runs from where it was unpacked"
home="$work/home"
mkdir "$home"
folder="$home/.local/share/jorvaste95"
run_launcher "$root/usr/bin/jorvaste95" "$folder" HOME="$home"
# shellcheck disable=SC2086
check_seeded "$root/usr/share/jorvaste95" "$folder" $SHIPPED

note "ok"
