#!/usr/bin/env bash
# Installs what is missing, builds, and starts the relay, vessora, pinmira and the kernel
# console. Leaving the console (quit, or end of input) closes everything it started.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"
scripts/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build
bin="$root/build/bin"

pids=()
cleanup() { kill "${pids[@]}" 2>/dev/null || true; }
trap cleanup EXIT

"$bin/tramlex" &
pids+=($!)
# The programs connect once, at start: wait for the relay's socket first.
if [ -n "${XDG_RUNTIME_DIR:-}" ]; then default_socket="$XDG_RUNTIME_DIR/tramlex.sock"
else default_socket="/tmp/tramlex-$(id -u)/tramlex.sock"; fi
socket="${TRAMLEX_SOCKET:-$default_socket}"
for _ in $(seq 100); do [ -S "$socket" ] && break; sleep 0.05; done

"$bin/vessora" &
pids+=($!)
(cd "$root/panel/bitmaps" && exec "$bin/pinmira") &
pids+=($!)

echo "Kernel console: start, stop, read <addr>, write <addr> <byte>, wait-irq <ms>, help, quit"
"$bin/kernel-console"
