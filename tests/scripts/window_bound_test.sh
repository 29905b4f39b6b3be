#!/usr/bin/env bash
# Usage: window_bound_test.sh <bin dir>
# Tests the bound of 10 s on the windows' start (tests/scripts/harness.sh): apart from the
# others, since each case lasts the whole bound.
source "$(dirname "$0")/harness.sh"

begin pinmira_never_serves
stand_in pinmira 'exec sleep 60'
run_to_end QT_QPA_PLATFORM=offscreen
[ "$status" -eq 1 ] || fail "status $status, expected 1"
expect_output "run.sh: pinmira did not serve its registers within 10 s; stopping the rest"
expect_no_output "Kernel console:"
expect_all_ended

# The bound is real time. The check runs on its own, on a relay without windows, and is begun a
# little before the middle of a second: a bound counted in whole seconds from then would end
# about half a second early.
now() {
    local time=$EPOCHREALTIME
    echo "${time//[!0-9]/}"
}
begin bound_in_real_time
mkfifo "$work/own"
TRAMLEX_SOCKET="$socket" "$real_bin/tramlex" >"$work/own" &
own=$!
read -r _ <"$work/own" || fail "the test's relay did not start"
rm "$work/own"
sleep "0.$(printf '%06d' $(((1450000 - $(now) % 1000000) % 1000000)))"
began=$(now)
status=0
TRAMLEX_SOCKET="$socket" "$scripts/await-windows.sh" "$real_bin" >"$out" 2>&1 || status=$?
lasted=$(($(now) - began))
[ "$status" -eq 1 ] || fail "status $status, expected 1"
expect_output "run.sh: vessora and pinmira did not serve their registers within 10 s"
[ "$lasted" -ge 10000000 ] || fail "it gave up after $lasted µs, before its bound of 10 s"

echo "all cases passed"
