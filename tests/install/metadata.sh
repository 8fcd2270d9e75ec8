#!/bin/sh
# The installed desktop entry, AppStream metadata and icons: both validators pass, and the
# files agree with each other and with what is installed.
#   metadata.sh <cmake> <binary-dir> <version> <app-id> <source-dir>
set -eu
cmake=$1
binary_dir=$2
version=$3
app_id=$4
source_dir=$5
# shellcheck source=tests/install/lib.sh
. "$(dirname "$0")/lib.sh"

make_work_dir
# Installed as for /usr under a staging root, where appstreamcli validate-tree looks.
root="$work/root"
prefix="$root/usr"
DESTDIR=$root "$cmake" --install "$binary_dir" --prefix /usr >"$work/install.log" 2>&1 ||
    { cat "$work/install.log" >&2; fail "cmake --install into $root failed"; }
desktop="$prefix/share/applications/$app_id.desktop"
metainfo="$prefix/share/metainfo/$app_id.metainfo.xml"

desktop-file-validate "$desktop" || fail "desktop-file-validate rejects $desktop"
# --no-net: the screenshot and home page are published URLs that a build machine may not reach.
appstreamcli validate --no-net "$metainfo" || fail "appstreamcli validate rejects $metainfo"
# The tree check also ties the metadata to the installed desktop entry.
appstreamcli validate-tree --no-net "$root" || fail "appstreamcli validate-tree rejects the installation"

key() {
    sed -n "s/^$1=//p" "$desktop"
}
# The command is in /usr/games, which Debian's default user PATH holds (/etc/profile).
[ "$(key Exec)" = jorvaste95 ] && [ -x "$prefix/games/jorvaste95" ] ||
    fail "Exec=$(key Exec) does not name the installed launcher"
[ "$(key Icon)" = "$app_id" ] || fail "Icon=$(key Icon), the icons are installed as $app_id"
# Qt names the X11 window class after the program file, which is how docks find the entry.
[ "$(key StartupWMClass)" = jorvaste95 ] && [ -x "$prefix/libexec/jorvaste95/jorvaste95" ] ||
    fail "StartupWMClass=$(key StartupWMClass) is not the program's file name"
[ -n "$(key 'Name\[fi\]')" ] && [ -n "$(key 'Comment\[fi\]')" ] || fail "no Finnish Name or Comment"
grep -q "<launchable type=\"desktop-id\">$app_id.desktop</launchable>" "$metainfo" ||
    fail "the metainfo does not launch $app_id.desktop"
grep -q "<release version=\"$version\"" "$metainfo" || fail "no release $version in the metainfo"
# The screenshot is the README's, published under the same path.
shot=$(sed -n 's|.*<image>\(.*\)</image>.*|\1|p' "$metainfo")
case $shot in
    https://*/docs/screenshot-game.png) ;;
    *) fail "the metainfo screenshot $shot is not the published docs/screenshot-game.png" ;;
esac
file -b "$source_dir/docs/screenshot-game.png" | grep -q '^PNG image data' ||
    fail "docs/screenshot-game.png is not a PNG picture"

# Each theme size holds a picture of that size.
for size in 16 22 24 32 48 64 128 256; do
    icon="$prefix/share/icons/hicolor/${size}x$size/apps/$app_id.png"
    file -b "$icon" | grep -q "^PNG image data, $size x $size," ||
        fail "$icon is not a ${size}x$size PNG: $(file -b "$icon")"
done

note "ok"
