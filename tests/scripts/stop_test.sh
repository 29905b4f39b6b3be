#!/usr/bin/env bash
# Usage: stop_test.sh <bin dir>
# Tests how scripts/start.sh stops on a signal (tests/scripts/harness.sh): every program is
# stopped, in order, and waited for before it ends.
source "$(dirname "$0")/harness.sh"

# For the stops below: a program that takes a while to end once stopped, and notes its pid in
# $work/stopped when its stop comes, so that the test knows the stop has begun.
slow_to_end=$(
    cat <<BODY
"\$real" "\$@" &
trap 'echo \$\$ >>"$work/stopped"; kill \$! 2>/dev/null; wait \$!; sleep 0.5; exit 0' TERM
wait \$!
BODY
)

# Starts a case whose relay and windows are slow to end.
begin_slow() {
    begin "$1"
    : >"$work/stopped"
    for program in tramlex vessora pinmira; do
        stand_in "$program" "$slow_to_end"
    done
}

# timeout, a closing terminal: a stop to the script, then, while it stops, to its whole group
# (twice: timeout passes it on once more). Every program is stopped and waited for first.
begin_slow stopped_while_stopping
run_in_background
kill "$script_pid"
until [ -s "$work/stopped" ]; do
    kill -0 "$script" 2>/dev/null || fail "it ended before it stopped a program"
    sleep 0.05
done
kill -- -"$script"
wait_for_end
exec {to_console}>&-
[ "$status" -eq 143 ] || fail "status $status after SIGTERM, expected 143"
expect_all_ended

# Ctrl-C: the terminal's SIGINT goes to the script's whole process group. Nothing alarming is
# printed: the console is stopped before the relay, also when the stop is slow.
begin_slow interrupted
run_in_background
kill -INT -- -"$script"
wait_for_end
exec {to_console}>&-
[ "$status" -eq 130 ] || fail "status $status after SIGINT, expected 130"
expect_no_output "the connection to the relay was lost"
expect_no_output "run.sh:"
expect_all_ended
[ ! -e "$socket" ] || fail "the relay did not remove its socket: it was not stopped cleanly"

# timeout passes a stop on to the script and at once to its whole process group, as a
# terminal that hangs up does.
begin stopped
run_in_background
kill "$script"
wait_for_end
exec {to_console}>&-
[ "$status" -eq 143 ] || fail "status $status after SIGTERM, expected 143"
expect_all_ended
[ ! -e "$socket" ] || fail "the relay did not remove its socket: it was not stopped cleanly"

echo "all cases passed"
