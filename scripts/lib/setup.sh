# Shared set-up of scripts/run, scripts/test and scripts/bench: installs the Debian packages
# the project needs (only those missing) and builds the project in a build folder.
# shellcheck shell=bash

JORVASTE_ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)

# Build, test and run dependencies, all from Debian 12.
JORVASTE_PACKAGES=(
    build-essential cmake ninja-build pkg-config
    qt6-base-dev qt6-multimedia-dev qt6-qpa-plugins libgl-dev libxcb1-dev
    fonts-liberation2 fonts-dejavu-core qt6-translations-l10n
    desktop-file-utils appstream dpkg-dev file
    xvfb xauth
    # The runtimes of scripts/test --sanitize (g++ pulls them in too).
    libasan8 libubsan1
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

# jorvaste_build <build-dir> <build-type> [extra cmake args...]
jorvaste_build() {
    local dir=$1 type=$2
    shift 2
    cmake -S "$JORVASTE_ROOT" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE="$type" "$@" || return 1
    cmake --build "$dir" --parallel "${JORVASTE_JOBS:-$(nproc)}" || return 1
}
