#!/usr/bin/env bash
# Installs what is missing, builds the four programs, and starts the relay, vessora, pinmira and
# the kernel console (scripts/start.sh). Leaving the console (quit, or end of input) closes
# everything it started. The tests and what only they need are left to scripts/test.sh.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"
# Without a display the windows cannot start: say so before a build that would be for nothing.
scripts/check-display.sh
scripts/install-deps.sh
# The same flags as scripts/test.sh, so that the two share what build/ holds. A first build
# leaves the tests out; one that scripts/test.sh has made keeps them, since turning them off
# would leave their old binaries behind for a ctest run by hand.
testing=()
[ -f build/CMakeCache.txt ] || testing=(-DBUILD_TESTING=OFF)
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DWARNINGS_AS_ERRORS=ON \
    "${testing[@]}" >/dev/null
programs=(--target tramlex vessora pinmira kernel-console)
# A build with nothing to do says nothing.
if [ "$(cmake --build build "${programs[@]}" -- -n)" != "ninja: no work to do." ]; then
    cmake --build build "${programs[@]}"
fi
exec scripts/start.sh "$root/build/bin"
