#!/usr/bin/env bash
# Usage: run.sh
# Installs what is missing, builds the four programs in build-run/, and starts the relay,
# vessora, pinmira and the kernel console (scripts/start.sh). Leaving the console (quit, or end
# of input) closes everything it started. The tests and what only they need are left to
# scripts/test.sh, which builds in build/.
set -euo pipefail

usage() {
    cat <<USAGE
usage: $0
Installs what is missing, builds the relay (tramlex), vessora, pinmira and the kernel console
in build-run/, and starts them; leaving the console (quit, or end of input) stops them all.
USAGE
}
case "$#:${1-}" in
0:) ;;
1:-h | 1:--help)
    usage
    exit 0
    ;;
*)
    usage >&2
    exit 2
    ;;
esac

root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"
scripts/install-deps.sh
# A display the windows cannot reach is said before a build that would be for nothing.
scripts/check-display.sh >/dev/null
# A folder of its own, apart from the tests' build/: a compiler's new warning must not keep a
# user from running the programs, while the tests treat warnings as errors.
cmake -S . -B build-run -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DWARNINGS_AS_ERRORS=OFF \
    -DBUILD_TESTING=OFF >/dev/null
programs=(--target tramlex vessora pinmira kernel-console)
# A build with nothing to do says nothing.
if [ "$(cmake --build build-run "${programs[@]}" -- -n)" != "ninja: no work to do." ]; then
    cmake --build build-run "${programs[@]}"
fi
exec scripts/start.sh "$root/build-run/bin"
