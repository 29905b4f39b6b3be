#!/usr/bin/env bash
# Usage: stop_test.sh <bin dir>
# Tests how scripts/start.sh stops on a signal (tests/scripts/harness.sh): every program is
# stopped, in order, and waited for before it ends.
source "$(dirname "$0")/harness.sh"

# For the stops below: the stop's first step is slow (its rm), and notes when it starts, so
# that a stop to the whole group comes while it runs; and the programs take a while to end.
mkdir "$work/slow"
printf '#!/bin/sh\necho "$$" >>"%s"\nsleep 0.5\nexec %s "$@"\n' \
    "$work/rm-started" "$(command -v rm)" >"$work/slow/rm"
chmod +x "$work/slow/rm"
slow_to_end=$(
    cat <<'BODY'
"$real" "$@" &
trap 'kill $! 2>/dev/null; wait $!; sleep 0.5; exit 0' TERM
wait $!
BODY
)

# timeout, a closing terminal: a stop to the script, then, while it stops, to its whole group
# (twice: timeout passes it on once more). Every program is stopped and waited for first.
begin stopped_while_stopping
for program in tramlex vessora pinmira; do
    stand_in "$program" "$slow_to_end"
done
run_in_background PATH="$work/slow:$PATH"
: >"$work/rm-started"
kill "$script_pid"
for _ in $(seq "$bound"); do
    [ ! -s "$work/rm-started" ] || break
    sleep 0.1
done
[ -s "$work/rm-started" ] || fail "the stop did not begin"
kill -- -"$script"
wait_for_end
exec {to_console}>&-
[ "$status" -eq 143 ] || fail "status $status after SIGTERM, expected 143"
expect_all_ended

# Ctrl-C: the terminal's SIGINT goes to the script's whole process group. Nothing alarming is
# printed: the console is stopped before the relay, also when the stop is slow.
begin interrupted
run_in_background PATH="$work/slow:$PATH"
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
