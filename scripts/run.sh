#!/usr/bin/env bash
# Installs what is missing, builds, and starts the relay, vessora, pinmira and the kernel
# console (scripts/start.sh). Leaving the console (quit, or end of input) closes everything it
# started.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"
# Without a display the windows cannot start: say so before a build that would be for nothing.
scripts/check-display.sh
scripts/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build
exec scripts/start.sh "$root/build/bin"
