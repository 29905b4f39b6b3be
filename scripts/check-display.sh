#!/usr/bin/env bash
# Ends with status 1, and says how to go on, when vessora and pinmira would have no display:
# neither an X nor a Wayland display, and no Qt platform chosen in their place.
set -euo pipefail

if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ] || [ -n "${QT_QPA_PLATFORM:-}" ]; then
    exit 0
fi
cat >&2 <<'MESSAGE'
run.sh: no display for vessora and pinmira: neither DISPLAY nor WAYLAND_DISPLAY is set.
Run it from a desktop session, or run the windows without showing them:
    QT_QPA_PLATFORM=offscreen ./scripts/run.sh
or on a virtual display (apt-get install xvfb):
    xvfb-run ./scripts/run.sh
MESSAGE
exit 1
