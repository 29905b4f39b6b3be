#!/usr/bin/env bash
# Usage: start_test.sh <bin dir>
# Tests scripts/start.sh on the built programs (tests/scripts/harness.sh), through each way it
# ends.
source "$(dirname "$0")/harness.sh"

begin no_display
run_to_end
[ "$status" -ne 0 ] || fail "status 0 without a display"
expect_output "no display for vessora and pinmira"
expect_output "QT_QPA_PLATFORM=offscreen ./scripts/run.sh"
expect_output "xvfb-run ./scripts/run.sh"
expect_started ""

begin relay_refused
: >"$socket"
run_to_end QT_QPA_PLATFORM=offscreen
[ "$status" -ne 0 ] || fail "status 0 though the relay could not start"
expect_output "tramlex: $socket exists and is not a socket"
expect_output "run.sh: the relay did not start (ended with status 1); nothing else was started"
expect_started "tramlex "

begin everything_fine
run_in_background
exec {to_console}>&-
wait_for_end
[ "$status" -eq 0 ] || fail "status $status at the end of input"
expect_output "tramlex: listening on $socket"
expect_started "kernel-console pinmira tramlex vessora "
expect_all_ended
[ ! -e "$socket" ] || fail "the relay did not remove its socket: it was not stopped cleanly"

begin own_relay
mkfifo "$work/own"
TRAMLEX_SOCKET="$socket" "$real_bin/tramlex" >"$work/own" &
own=$!
read -r -t 10 _ <"$work/own" || fail "the test's own relay did not start"
run_in_background
exec {to_console}>&-
wait_for_end
[ "$status" -eq 0 ] || fail "status $status with the user's own relay"
expect_output "tramlex: another relay is listening on $socket"
expect_output "run.sh: using your relay that already listens there"
expect_started "kernel-console pinmira tramlex vessora "
expect_all_ended
kill -0 "$own" 2>/dev/null || fail "the user's own relay was stopped"
kill "$own"
wait "$own" || fail "the user's own relay did not end cleanly"
own=""

# A program that dies while the console runs is named, and the rest are stopped.
while read -r victim named; do
    begin "$victim"_dies
    run_in_background
    kill -KILL "$(awk -v name="$victim" '$1 == name { print $2 }' "$work/started")"
    wait_for_end
    exec {to_console}>&-
    [ "$status" -eq 1 ] || fail "status $status, expected 1"
    grep -qE "^run.sh: ($named); stopping the rest$" "$work/out" || fail "no line naming $named"
    expect_all_ended
    if [ "$victim" != tramlex ] && [ -e "$socket" ]; then
        fail "the relay did not remove its socket: it was not stopped cleanly"
    fi
done <<'TABLE'
vessora vessora was killed by SIGKILL
pinmira pinmira was killed by SIGKILL
tramlex tramlex was killed by SIGKILL
TABLE

# A window that ends before it serves is named as any other program, and the console never
# starts.
begin pinmira_fails_at_start
stand_in pinmira 'exit 3'
run_to_end QT_QPA_PLATFORM=offscreen
[ "$status" -eq 1 ] || fail "status $status, expected 1"
expect_output "run.sh: pinmira ended with status 3; stopping the rest"
expect_no_output "Kernel console:"
expect_all_ended

# Commands given at once, before the windows serve (late here), wait for both.
begin commands_at_start
for window in vessora pinmira; do
    stand_in "$window" 'sleep 1; exec "$real" "$@"'
done
printf 'read %s\nread %s\n' "$pot_register" "$panel_register" >"$work/input"
run_to_end QT_QPA_PLATFORM=offscreen
[ "$status" -eq 0 ] || fail "status $status at the end of input"
expect_output "VALUE $pot_register"
expect_output "VALUE $panel_register"
expect_no_output "ERR"
expect_all_ended

echo "all cases passed"
