#!/usr/bin/env bash
# Usage: window_bound_test.sh <bin dir>
# Tests scripts/start.sh with a window that never serves its registers (tests/scripts/harness.sh):
# apart from the others, since it lasts the whole bound of 10 s.
source "$(dirname "$0")/harness.sh"

begin pinmira_never_serves
stand_in pinmira 'exec sleep 60'
run_to_end QT_QPA_PLATFORM=offscreen
[ "$status" -eq 1 ] || fail "status $status, expected 1"
expect_output "run.sh: pinmira did not serve its registers within 10 s; stopping the rest"
expect_no_output "Kernel console:"
expect_all_ended

echo "all cases passed"
