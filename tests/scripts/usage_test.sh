#!/usr/bin/env bash
# Usage: usage_test.sh <bin dir>
# Tests the usage of scripts/run.sh, test.sh and start.sh (tests/scripts/harness.sh): -h and
# --help print it and end with status 0; an unknown option prints it on standard error and ends
# with status 2. Neither installs, builds or starts anything.
source "$(dirname "$0")/harness.sh"

for command in dpkg-query apt-get sudo cmake ctest; do
    path_stand_in "$command" 'exit 1'
done

while read -r name option expected; do
    begin "${name%.sh}$option"
    status=0
    PATH="$work/path:$PATH" "$scripts/$name" "$option" >"$out" 2>"$work/errors" || status=$?
    if [ "$expected" -eq 0 ]; then
        if [ ! -s "$out" ] || [ -s "$work/errors" ]; then
            fail "not the usage on standard output alone"
        fi
    else
        [ ! -s "$out" ] || fail "output on standard output"
        mv "$work/errors" "$out"
    fi
    [ "$status" -eq "$expected" ] || fail "status $status, expected $expected"
    [ "$(head -c 7 "$out")" = "usage: " ] || fail "no usage"
    expect_output "$name"
    expect_started ""
done <<'TABLE'
run.sh -h 0
run.sh --help 0
run.sh --bogus 2
test.sh -h 0
test.sh --help 0
test.sh --bogus 2
start.sh -h 0
start.sh --help 0
start.sh --bogus 2
TABLE

echo "all cases passed"
