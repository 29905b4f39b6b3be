#!/usr/bin/env bash
# Usage: install-deps.sh [tests] [sanitize]
# Installs the Debian packages that the four programs need, and only those that are missing;
# "tests" adds what the tests need, "sanitize" what the sanitizer build needs.
set -euo pipefail

# qt6-wayland: the windows' platform plugin on a Wayland desktop; x11-utils: xdpyinfo, with
# which run.sh checks an X display before it builds; xvfb: an X display for the tests of that.
packages=(
    g++ cmake ninja-build pkg-config
    qt6-base-dev libgl-dev qt6-wayland x11-utils
    fonts-ipafont-gothic
)
for group in "$@"; do
    case "$group" in
    tests) packages+=(libgtest-dev libgmock-dev xvfb) ;;
    sanitize) packages+=(clang libclang-rt-14-dev) ;;
    *)
        echo "usage: $0 [tests] [sanitize]" >&2
        exit 2
        ;;
    esac
done

missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
$sudo apt-get update
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y --no-install-recommends "${missing[@]}"
