#!/bin/sh
# The Debian package: what it holds, what it depends on, that lintian passes it, that it was
# built hardened, and that the unpacked tree runs.
#   package.sh <cpack> <binary-dir> <version> <contact> <app-id> <hardened: ON or OFF>
set -eu
cpack=$1
binary_dir=$2
version=$3
contact=$4
app_id=$5
hardened=$6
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
# The first entry of the package's changelog names the package's version: the upstream
# version and a Debian revision.
changelog_version=$(dpkg-deb --fsys-tarfile "$deb" |
    tar -xOf - ./usr/share/doc/jorvaste95/changelog.Debian.gz | gzip -dc |
    sed -n '1s/^jorvaste95 (\([^)]*\)).*/\1/p')
case $changelog_version in
    "$version"-[0-9]*) ;;
    *) fail "the changelog's first entry is of version '$changelog_version', not $version-N" ;;
esac
[ "$(field Version)" = "$changelog_version" ] ||
    fail "Version is $(field Version), the changelog's first entry $changelog_version"
[ "$(field Section)" = games ] || fail "Section is $(field Section)"
case $(field Maintainer) in
    *"<$contact>") ;;
    *) fail "Maintainer $(field Maintainer) is not the project contact $contact" ;;
esac

# Each needed package must be named exactly (with or without a version), not just as a prefix.
depends=$(field Depends | tr ',' '\n' | sed 's/^ *//; s/ *(.*//')
for p in libc6 libstdc++6 libqt6core6 libqt6gui6 libqt6widgets6 libqt6multimedia6 \
         qt6-qpa-plugins fonts-liberation2 qt6-translations-l10n; do
    printf '%s\n' "$depends" | grep -qx "$p" || fail "Depends lacks $p: $(field Depends)"
done
# The file dialog's Finnish texts are Qt's own translation, which the program loads from Qt's
# translations folder: the package that holds that file must be a dependency, not a mere
# recommendation.
qm=$(qtpaths6 --query QT_INSTALL_TRANSLATIONS 2>/dev/null)/qtbase_fi.qm
[ -f "$qm" ] || fail "Qt's Finnish translation $qm is missing (scripts/lib/setup.sh installs it)"
owner=$(dpkg-query -S "$qm" | sed 's/:.*//')
printf '%s\n' "$depends" | grep -qx "$owner" ||
    fail "Depends lacks $owner, which holds $qm: $(field Depends)"
if field Recommends | tr ',' '\n' | sed 's/^ *//; s/ *(.*//' | grep -qx "$owner"; then
    fail "$owner is both a dependency and a recommendation"
fi
# Every dependency (and each alternative) is a package this system knows.
field Depends | sed 's/[,|]/\n/g' | sed 's/^ *//; s/ *(.*//; s/ *$//; /^$/d' | while read -r p; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'ok installed' ||
        apt-cache show "$p" >/dev/null 2>&1 || fail "Depends names $p, which no source offers"
done

root="$work/root"
dpkg-deb -x "$deb" "$root"
# The command of a game in section games lies in /usr/games, as Debian keeps them.
for f in usr/games/jorvaste95 usr/libexec/jorvaste95/jorvaste95; do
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
    [ -s "$root/usr/share/games/jorvaste95/$f" ] || fail "usr/share/games/jorvaste95/$f is missing"
done
[ ! -e "$root/usr/share/jorvaste95" ] || fail "the package still installs usr/share/jorvaste95"
[ ! -e "$root/usr/bin" ] || fail "the package installs into /usr/bin: $(ls "$root/usr/bin")"
for f in "usr/share/applications/$app_id.desktop" "usr/share/metainfo/$app_id.metainfo.xml" \
         "usr/share/icons/hicolor/scalable/apps/$app_id.svg" usr/share/doc/jorvaste95/copyright \
         usr/share/doc/jorvaste95/changelog.Debian.gz usr/share/man/man6/jorvaste95.6.gz \
         usr/share/man/fi/man6/jorvaste95.6.gz; do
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

note "the manual pages and the changelog"
# Compressed without a name or time in the header (gzip -n), so the package is reproducible.
for f in usr/share/man/man6/jorvaste95.6.gz usr/share/man/fi/man6/jorvaste95.6.gz \
         usr/share/doc/jorvaste95/changelog.Debian.gz; do
    file -b "$root/$f" | grep -q '^gzip compressed data, max compression, from Unix' ||
        fail "$f is not compressed as Debian wants: $(file -b "$root/$f")"
done
if command -v man >/dev/null 2>&1; then
    for page in man/man6 man/fi/man6; do
        f="$root/usr/share/$page/jorvaste95.6.gz"
        LC_ALL=C.UTF-8 MANROFFSEQ='' MANWIDTH=80 man --warnings -E UTF-8 -l "$f" \
            >"$work/page.txt" 2>"$work/page.err" || fail "man cannot render $f: $(cat "$work/page.err")"
        [ ! -s "$work/page.err" ] || fail "man warns on $f: $(cat "$work/page.err")"
        # What the page must cover: the files, silencing the game, the licence.
        for word in jorva95.ini jorva95.dic jrvasnd1.wav jrvasnd5.wav .jorvaste95-shipped \
                    GPL-3.0-or-later --help --version; do
            grep -qF -- "$word" "$work/page.txt" || fail "$f does not mention $word"
        done
    done
    grep -q '^NIMI' "$work/page.txt" || fail "the page under fi/ is not the Finnish one"
else
    note "man is missing: the manual pages are not rendered"
fi

note "lintian"
if command -v lintian >/dev/null 2>&1; then
    # Every E: or W: tag fails, and so does an override that no longer applies; an overridden
    # tag needs its reason beside it. (With --show-overrides, lintian 2.116 ends with status 2
    # when an override is used.)
    status=0
    lintian --pedantic --info --fail-on error,warning "$deb" \
        >"$work/lintian.txt" 2>&1 || status=$?
    case $status in
        0) ;;
        1) cat "$work/lintian.txt" >&2; fail "lintian reports errors or warnings" ;;
        *) cat "$work/lintian.txt" >&2; fail "lintian did not run (status $status)" ;;
    esac
    if grep -E '^[EWI]: [^ ]+ (unused|mismatched)-override' "$work/lintian.txt" >"$work/stale"; then
        fail "lintian overrides that no longer apply: $(cat "$work/stale")"
    fi
    note "lintian: no errors or warnings"
    overrides="$root/usr/share/lintian/overrides/jorvaste95"
    if [ -f "$overrides" ]; then
        grep -v '^[[:space:]]*$' "$overrides" |
            awk '/^#/ { reason = 1; next } !reason { bad = 1 } { reason = 0 } END { exit bad }' ||
            fail "a lintian override has no reason written above it"
    fi
else
    note "lintian is missing (scripts/lib/setup.sh installs it): the lintian check is skipped"
fi

if [ "$hardened" != ON ]; then
    note "built without Debian's hardening flags (a sanitized or fuzzing build): not checked"
else
    note "built with Debian's hardening flags"
    # What hardening-check looks at, read with readelf: a stack protector, a relocation table made
    # read-only (RELRO) and bound at load (BIND_NOW), and a position-independent program.
    for f in "$program" "$module"; do
        name=${f#"$root"/}
        readelf --program-headers --wide "$f" | grep -q GNU_RELRO || fail "$name has no RELRO"
        readelf --dynamic "$f" | grep -Eq '\(FLAGS\).*BIND_NOW|\(FLAGS_1\).*NOW' ||
            fail "$name is not bound at load (no BIND_NOW)"
        readelf --dyn-syms --wide "$f" | grep -q '__stack_chk_fail' || fail "$name has no stack protector"
    done
    readelf --file-header "$program" | grep -q 'Type: *DYN' || fail "the program is not position-independent"
    # _FORTIFY_SOURCE shows in a binary only where a checked function could be used, so it is read
    # from the build: every compilation of the program and the module had it.
    if [ -f "$binary_dir/build.ninja" ] && command -v ninja >/dev/null 2>&1; then
        ninja -C "$binary_dir" -t commands jorvaste95 jorvaste_sound | grep -- ' -c ' >"$work/compiles"
        [ -s "$work/compiles" ] || fail "no compile commands of the program found"
        for flag in -D_FORTIFY_SOURCE= -fstack-protector-strong -Werror=format-security; do
            if grep -v -e "$flag" "$work/compiles" >"$work/without"; then
                fail "compiled without $flag: $(head -n 1 "$work/without")"
            fi
        done
    else
        note "not a Ninja build: the compile flags are not checked"
    fi
fi

note "the unpacked package answers --help and --version without a display"
for option in --help --version; do
    env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM HOME="$work/nohome" \
        "$root/usr/games/jorvaste95" "$option" >"$work/answer" || fail "jorvaste95 $option failed"
    [ -s "$work/answer" ] || fail "jorvaste95 $option printed nothing"
    [ ! -e "$work/nohome" ] || fail "jorvaste95 $option made a game folder"
done
grep -qxF "Jorvaste 95 $version" "$work/answer" || fail "--version says: $(cat "$work/answer")"

note "the unpacked package runs from where it was unpacked"
home="$work/home"
mkdir "$home"
folder="$home/.local/share/jorvaste95"
run_launcher "$folder" HOME="$home" "$root/usr/games/jorvaste95"
# shellcheck disable=SC2086
check_seeded "$root/usr/share/games/jorvaste95" "$folder" $SHIPPED

note "an upgrade over 1.0.0, in a dpkg database of the check's own"
# 1.0.0's package as it was laid out: the same files, with the shipped vocabulary and sounds in
# /usr/share/jorvaste95, where its launcher took them from.
dpkg --compare-versions "$(field Version)" gt 1.0.0-1 ||
    fail "Version $(field Version) is not newer than 1.0.0-1: dpkg would not see an upgrade"
old="$work/old"
dpkg-deb -R "$deb" "$old"
mv "$old/usr/share/games/jorvaste95" "$old/usr/share/jorvaste95"
rmdir "$old/usr/share/games"
sed -i 's/^Version: .*/Version: 1.0.0-1/' "$old/DEBIAN/control"
sed -i 's|share/games/jorvaste95|share/jorvaste95|' "$old/usr/games/jorvaste95"
grep -q "share/jorvaste95'" "$old/usr/games/jorvaste95" || fail "the launcher names no share/jorvaste95"
(cd "$old" && find usr -type f -exec md5sum {} + >DEBIAN/md5sums)
dpkg-deb --root-owner-group -b "$old" "$work/old.deb" >/dev/null
sys="$work/sys"
mkdir -p "$sys/var/lib/dpkg/info" "$sys/var/lib/dpkg/updates" "$sys/var/lib/dpkg/triggers"
touch "$sys/var/lib/dpkg/status" "$sys/var/lib/dpkg/available"
# The dependencies are the system's, not in this database.
install_deb() {
    dpkg --root="$sys" --force-depends --force-not-root -i "$1" >"$work/dpkg.log" 2>&1 ||
        { cat "$work/dpkg.log" >&2; fail "dpkg -i $(basename "$1") failed"; }
}
install_deb "$work/old.deb"
home="$work/home-upgrade"
mkdir "$home"
folder="$home/.local/share/jorvaste95"
run_launcher "$folder" HOME="$home" "$sys/usr/games/jorvaste95"
rm "$folder/jrvasnd2.wav" "$folder/jorva95.ini"
printf 'kissa\r\nkoira\r\n' >"$folder/jorva95.dic"
snapshot() {
    (cd "$folder" && find . -type f -exec cksum {} + | sort)
}
kept=$(snapshot)
install_deb "$deb"
[ "$(dpkg-query --admindir="$sys/var/lib/dpkg" -W -f='${Version} ${Status}' jorvaste95)" = \
  "$(field Version) install ok installed" ] || fail "the upgrade did not leave $(field Version) installed"
[ ! -e "$sys/usr/share/jorvaste95" ] || fail "the upgrade left usr/share/jorvaste95 behind"
# shellcheck disable=SC2086
check_seeded "$root/usr/share/games/jorvaste95" "$sys/usr/share/games/jorvaste95" $SHIPPED
[ "$(snapshot)" = "$kept" ] || fail "the upgrade changed the game folder"
run_launcher "$folder" HOME="$home" "$sys/usr/games/jorvaste95"
rm "$folder/jorva95.ini"
[ "$(snapshot)" = "$kept" ] ||
    fail "the upgraded command changed the game folder: $(snapshot) (was $kept)"

note "ok"
