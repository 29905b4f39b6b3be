#!/usr/bin/env bash
# Usage: test.sh [--sanitize]
# Installs what is missing, configures and builds everything in build/, warnings as errors, and
# runs every test.
# With --sanitize it then does the same in build-asan/ with clang, AddressSanitizer and
# UndefinedBehaviorSanitizer (any finding fails the run), the fuzz targets included.
set -euo pipefail
cd "$(dirname "$0")/.."

usage() {
    cat <<USAGE
usage: $0 [--sanitize]
Installs what is missing, builds everything in build/ with warnings as errors and runs every
test; --sanitize then does the same in build-asan/ under AddressSanitizer and
UndefinedBehaviorSanitizer.
USAGE
}
sanitize=false
case "$#:${1-}" in
0:) ;;
1:--sanitize) sanitize=true ;;
1:-h | 1:--help)
    usage
    exit 0
    ;;
*)
    usage >&2
    exit 2
    ;;
esac

if $sanitize; then
    scripts/install-deps.sh tests sanitize
else
    scripts/install-deps.sh tests
fi

cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DWARNINGS_AS_ERRORS=ON \
    -DBUILD_TESTING=ON
cmake --build build
(cd build && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j"$(nproc)")

if $sanitize; then
    sanitizers="-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer"
    cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DWARNINGS_AS_ERRORS=ON \
        -DCMAKE_CXX_COMPILER=clang++ -DBUILD_FUZZERS=ON \
        -DCMAKE_CXX_FLAGS="$sanitizers" -DCMAKE_EXE_LINKER_FLAGS="$sanitizers"
    cmake --build build-asan
    (cd build-asan && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j"$(nproc)")
fi
