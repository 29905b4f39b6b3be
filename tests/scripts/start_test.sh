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

# The console's commands are named as the console itself lists them.
begin everything_fine
run_in_background
exec {to_console}>&-
wait_for_end
[ "$status" -eq 0 ] || fail "status $status at the end of input"
expect_output "tramlex: listening on $socket"
commands="$("$real_bin/kernel-console" --help | sed -n 's/^Commands: //p')" ||
    fail "kernel-console --help failed"
[ -n "$commands" ] || fail "kernel-console --help lists no commands"
grep -qxF "Kernel console: $commands" "$out" || fail "no line: Kernel console: $commands"
expect_started "kernel-console pinmira tramlex vessora "
expect_all_ended
[ ! -e "$socket" ] || fail "the relay did not remove its socket: it was not stopped cleanly"

# A real relay of the user's own: start.sh's relay ends with its status for that, which
# start.sh must know.
begin own_relay
mkfifo "$work/own"
TRAMLEX_SOCKET="$socket" "$real_bin/tramlex" >"$work/own" &
own=$!
read -r _ <"$work/own" || fail "the test's own relay did not start"
rm "$work/own"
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

# A second run while the first runs: the first one's console holds the relay's kernel role,
# so the second says so and starts no window; the first goes on undisturbed.
begin second_run
run_in_background
first=$out
first_run=$(wc -l <"$work/started")
out="$work/second_run_again.out"
run_to_end QT_QPA_PLATFORM=offscreen
[ "$status" -eq 1 ] || fail "status $status for the second run, expected 1"
expect_output "tramlex: another relay is listening on $socket"
expect_output "run.sh: a kernel is already connected to the relay there, perhaps another" \
    "run.sh; nothing else was started"
[ "$(started $((first_run + 1)))" = "kernel-console tramlex " ] ||
    fail "the second run started [$(started $((first_run + 1)))]"
out=$first
printf 'read %s\n' "${window_probes[pinmira]}" >&"$to_console"
exec {to_console}>&-
wait_for_end
[ "$status" -eq 0 ] || fail "status $status for the first run at the end of input"
[ "$(grep -c "^VALUE ${window_probes[pinmira]} " "$out")" -eq 2 ] ||
    fail "the first run's console did not answer after the second run"
expect_all_ended

# A kernel that connects while the windows load: the window check is refused, and says so at
# once rather than waiting out its bound.
begin kernel_taken_while_waiting
for window in vessora pinmira; do
    stand_in "$window" 'exec sleep 60'
done
start_in_background
await_output "tramlex: listening on $socket"
# The check's own tries hold the kernel role now and then: the test's console tries again until
# it comes in between two of them.
while true; do
    kill -0 "$script" 2>/dev/null || fail "it ended before the test's console took the relay"
    mkfifo "$work/taker"
    TRAMLEX_SOCKET="$socket" "$real_bin/kernel-console" <"$work/taker" >"$work/taken" 2>&1 &
    taker=$!
    exec {to_taker}>"$work/taker"
    rm "$work/taker"
    printf 'read 0\n' >&"$to_taker"
    until grep -q . "$work/taken"; do
        sleep 0.05
    done
    ! grep -q "^ERR no device maps" "$work/taken" || break
    exec {to_taker}>&-
    wait "$taker" || true
done
wait_for_end
exec {to_taker}>&- {to_console}>&-
wait "$taker" || true
[ "$status" -eq 1 ] || fail "status $status, expected 1"
expect_output "run.sh: waiting for the windows: kernel-console: a kernel is already connected;" \
    "stopping the rest"
expect_no_output "within 10 s"
expect_no_output "Kernel console:"
expect_all_ended

# A program that dies while the console runs is named, and the rest are stopped.
while read -r victim named; do
    begin "$victim"_dies
    run_in_background
    kill -KILL "$(awk -v name="$victim" '$1 == name { print $2 }' "$work/started")"
    wait_for_end
    exec {to_console}>&-
    [ "$status" -eq 1 ] || fail "status $status, expected 1"
    grep -qE "^run.sh: ($named); stopping the rest$" "$out" || fail "no line naming $named"
    expect_all_ended
    if [ "$victim" != tramlex ] && [ -e "$socket" ]; then
        fail "the relay did not remove its socket: it was not stopped cleanly"
    fi
done <<'TABLE'
vessora vessora was killed by SIGKILL
pinmira pinmira was killed by SIGKILL
tramlex tramlex was killed by SIGKILL
TABLE

# A window that ends before it serves could not open its window, and the console never starts.
begin pinmira_fails_at_start
stand_in pinmira 'exit 3'
run_to_end QT_QPA_PLATFORM=offscreen
[ "$status" -eq 1 ] || fail "status $status, expected 1"
expect_output "run.sh: pinmira could not open its window on Qt platform offscreen (it ended" \
    "with status 3); stopping the rest"
expect_no_output "Kernel console:"
expect_all_ended

# Commands given at once, before the windows serve (late here), wait for both.
begin commands_at_start
for window in vessora pinmira; do
    stand_in "$window" 'sleep 1; exec "$real" "$@"'
done
printf 'read %s\n' "${window_probes[@]}" >"$work/input"
run_to_end QT_QPA_PLATFORM=offscreen
[ "$status" -eq 0 ] || fail "status $status at the end of input"
for probe in "${window_probes[@]}"; do
    expect_output "VALUE $probe"
done
expect_no_output "ERR"
expect_all_ended

echo "all cases passed"
