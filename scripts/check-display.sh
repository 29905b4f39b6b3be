#!/usr/bin/env bash
# Usage: check-display.sh
# Checks that vessora and pinmira can reach the display that Qt will open their windows on, and
# prints where that is: "display <X or Wayland display>", or "Qt platform <name>" for a platform
# without one (offscreen, say). When it cannot be reached, names each display tried on standard
# error, says how to go on, and ends with status 1.
#
# Qt tries the platforms that QT_QPA_PLATFORM lists (";" between them, ":" before a platform's
# options) in turn. Without it, a Wayland session (WAYLAND_DISPLAY set, or XDG_SESSION_TYPE
# wayland) tries Wayland and then X; any other, X alone.
set -euo pipefail

# Why each display tried cannot be reached: said only when none can.
unreachable=()

fail() {
    local reason
    for reason in "${unreachable[@]}"; do
        echo "run.sh: $reason" >&2
    done
    cat >&2 <<'MESSAGE'
Run it from a desktop session, or run the windows without showing them:
    QT_QPA_PLATFORM=offscreen ./scripts/run.sh
or on a virtual display (apt-get install xvfb):
    xvfb-run ./scripts/run.sh
MESSAGE
    exit 1
}

platforms() {
    if [ -n "${QT_QPA_PLATFORM:-}" ]; then
        tr ';' '\n' <<<"$QT_QPA_PLATFORM" | cut -d: -f1
    elif [ -n "${WAYLAND_DISPLAY+set}" ] || [ "${XDG_SESSION_TYPE-}" = wayland ]; then
        printf '%s\n' wayland xcb
    else
        echo xcb
    fi
}

# Each reach_ function prints where the windows would open, or notes why they cannot.
reach_x() {
    if [ -z "${DISPLAY:-}" ]; then
        unreachable+=("no X display (DISPLAY is not set)")
        return 1
    fi
    if ! command -v xdpyinfo >/dev/null; then
        unreachable+=("no xdpyinfo to check the X display $DISPLAY (apt-get install x11-utils)")
        return 1
    fi
    if ! xdpyinfo >/dev/null 2>&1; then
        unreachable+=("cannot reach the X display $DISPLAY (xdpyinfo cannot open it)")
        return 1
    fi
    echo "display $DISPLAY"
}

# The compositor's socket, as the Wayland client library finds it: a name is taken in
# XDG_RUNTIME_DIR, and wayland-0 is the name when none is set.
reach_wayland() {
    local name=${WAYLAND_DISPLAY:-wayland-0} socket
    if [[ "$name" == /* ]]; then
        socket=$name
    elif [ -n "${XDG_RUNTIME_DIR:-}" ]; then
        socket=$XDG_RUNTIME_DIR/$name
    else
        unreachable+=("cannot reach the Wayland display $name (XDG_RUNTIME_DIR is not set)")
        return 1
    fi
    if [ ! -S "$socket" ]; then
        unreachable+=("cannot reach the Wayland display $name (no compositor's socket at $socket)")
        return 1
    fi
    echo "display $name"
}

if [ -z "${DISPLAY:-}${WAYLAND_DISPLAY:-}${QT_QPA_PLATFORM:-}" ] &&
    [ "${XDG_SESSION_TYPE-}" != wayland ]; then
    unreachable=("no display for vessora and pinmira: neither DISPLAY nor WAYLAND_DISPLAY is set.")
    fail
fi
for platform in $(platforms); do
    case "$platform" in
    xcb) reach_x && exit 0 ;;
    wayland*) reach_wayland && exit 0 ;;
    *)
        echo "Qt platform $platform"
        exit 0
        ;;
    esac
done
fail
