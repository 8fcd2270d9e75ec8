# Shared set-up of scripts/run, scripts/test and scripts/bench: installs the Debian packages
# the project needs (only those missing) and builds the project in a build folder.
# shellcheck shell=bash

JORVASTE_ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)

# Build, test and run dependencies, all from Debian 12.
JORVASTE_PACKAGES=(
    build-essential cmake ninja-build pkg-config
    qt6-base-dev qt6-multimedia-dev qt6-qpa-plugins libgl-dev libxcb1-dev
    # ICU's collator, for the editor list's packed sort keys.
    libicu-dev
    # The sound server's client library, asked by the cue player whether a server answers.
    libpulse-dev
    fonts-liberation2 fonts-dejavu-core qt6-translations-l10n
    desktop-file-utils appstream dpkg-dev file
    # The package checks: lintian on the .deb, man to render the manual pages, strace to see
    # that --help writes nothing.
    lintian man-db strace
    clang-format
    xvfb xauth
    # A sound server of the tests' own, to check what the mixer shows of the game's sound.
    pulseaudio pulseaudio-utils
    # The locales the suite runs its locale-dependent tests under (jorvaste_locales).
    locales
    # The runtimes of scripts/test --sanitize and --tsan (g++ pulls them in too).
    libasan8 libubsan1 libtsan2
    # A Wayland session for the tests: a headless compositor and Qt's Wayland plugin.
    weston qt6-wayland
)

# What tools/session needs, the X session of scripts/bench and of tools/: the Xvfb screen
# (xvfb-run, xauth), a session bus (dbus-run-session), the openbox window manager, and xprop and
# xwininfo (x11-utils); xdotool presses keys for tools/check-termination.py and tst_sessionrun.
# scripts/test installs them too, for the suite's runs in a session (tests/install/session.sh,
# tests/app/tst_sessionrun); every other test runs headless without them.
JORVASTE_SESSION_PACKAGES=(
    xvfb xauth dbus-daemon openbox x11-utils xdotool
)

jorvaste_missing_packages() {
    local p status
    for p in "$@"; do
        status=$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null || true)
        [ "$status" = "install ok installed" ] || echo "$p"
    done
}

jorvaste_install() {
    local missing
    mapfile -t missing < <(jorvaste_missing_packages "$@")
    [ "${#missing[@]}" -eq 0 ] && return 0
    echo "Installing: ${missing[*]}"
    local sudo=()
    if [ "$(id -u)" -ne 0 ]; then
        if command -v sudo >/dev/null 2>&1; then
            sudo=(sudo)
        else
            echo "These packages are missing and there is no sudo to install them: ${missing[*]}" >&2
            return 1
        fi
    fi
    "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -q || return 1
    "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends \
        "${missing[@]}" || return 1
}

# The locales the tests run under besides C (cmake/JorvasteTest.cmake), generated when missing
# with localedef (from the locales package). A locale that cannot be made only skips its tests.
JORVASTE_LOCALES=(en_US.UTF-8 fi_FI.UTF-8)

jorvaste_locales() {
    local l name sudo=()
    [ "$(id -u)" -ne 0 ] && command -v sudo >/dev/null 2>&1 && sudo=(sudo)
    for l in "${JORVASTE_LOCALES[@]}"; do
        name=${l%%.*}
        locale -a 2>/dev/null | grep -qx -e "$l" -e "$name.utf8" && continue
        echo "Generating the locale $l"
        "${sudo[@]}" localedef -i "$name" -f UTF-8 "$l" ||
            echo "The locale $l could not be generated; its tests will be skipped." >&2
    done
}

# jorvaste_build <build-dir> <build-type> [extra cmake args...]
jorvaste_build() {
    local dir=$1 type=$2
    shift 2
    cmake -S "$JORVASTE_ROOT" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE="$type" "$@" || return 1
    cmake --build "$dir" --parallel "${JORVASTE_JOBS:-$(nproc)}" || return 1
}

# Fails, naming each file and line, when a C++ source differs from what clang-format (with the
# project's .clang-format) would make of it. Every tracked .cpp and .h is ours; nothing is
# generated or brought in from elsewhere.
jorvaste_check_format() {
    local files
    if git -C "$JORVASTE_ROOT" rev-parse --is-inside-work-tree >/dev/null 2>&1; then
        mapfile -t files < <(git -C "$JORVASTE_ROOT" ls-files -- '*.cpp' '*.h')
    else
        mapfile -t files < <(cd "$JORVASTE_ROOT" && find . -path ./build -prune -o \
            \( -name '*.cpp' -o -name '*.h' \) -type f -print)
    fi
    (cd "$JORVASTE_ROOT" && clang-format --dry-run --Werror "${files[@]}") || {
        echo "Formatting differs from .clang-format in the files above; clang-format -i mends it." >&2
        return 1
    }
}
