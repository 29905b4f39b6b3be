#!/usr/bin/env bash
# Usage: start_test.sh <bin dir>
# Tests scripts/start.sh on the built programs, each case on a socket of its own. The script is
# given a bin dir of stand-ins that note "<name> <pid>" in a log and then exec the real
# program, so that the test knows what was started and can stop a program by its pid.
set -euo pipefail

real_bin="$(cd "$1" && pwd)"
start="$(cd "$(dirname "$0")/../.." && pwd)/scripts/start.sh"
work="$(mktemp -d)"
script="" # start.sh while it runs in the background
own=""    # the relay the test starts as the user's own
finish() {
    for pid in $script $own; do
        kill "$pid" 2>/dev/null || true
    done
    wait
    rm -rf "$work"
}
trap finish EXIT
# A write to a console that is gone fails instead of killing the test.
trap '' PIPE

pot_register=0xFFFFE8   # mapped by vessora alone
panel_register=0xFEE001 # mapped by pinmira alone
bound=100               # polls of 0.1 s at most, for whatever the test waits on

mkdir "$work/bin"
for program in tramlex vessora pinmira kernel-console; do
    printf '#!/bin/sh\necho "%s $$" >>"%s"\nexec "%s" "$@"\n' \
        "$program" "$work/started" "$real_bin/$program" >"$work/bin/$program"
    chmod +x "$work/bin/$program"
done

case_name=""
fail() {
    echo "FAIL: $case_name: $*"
    echo "--- its output:"
    cat "$work/out" 2>/dev/null || true
    exit 1
}

# Starts a case: a fresh socket path and log.
begin() {
    case_name=$1
    socket="$work/$case_name.sock"
    : >"$work/started"
    rm -f "$work/out"
}

# The names in the log, in order of name: the programs start side by side.
started() { cut -d' ' -f1 "$work/started" | sort | tr '\n' ' '; }

expect_started() {
    [ "$(started)" = "$1" ] || fail "started [$(started)], expected [$1]"
}

expect_output() {
    grep -qF -- "$1" "$work/out" || fail "no line with: $1"
}

# Nothing that the script started runs any more.
expect_all_ended() {
    local name pid
    while read -r name pid; do
        if kill -0 "$pid" 2>/dev/null; then
            fail "$name ($pid) still runs"
        fi
    done <"$work/started"
}

# Runs start.sh to its end with the given environment and no input; sets $status.
run_to_end() {
    status=0
    env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM TRAMLEX_SOCKET="$socket" "$@" \
        timeout -k 5 20 "$start" "$work/bin" </dev/null >"$work/out" 2>&1 || status=$?
}

# Starts start.sh with the windows offscreen and its input on $to_console, and waits until
# both windows answer the console through the relay.
run_in_background() {
    mkfifo "$work/input"
    env -u DISPLAY -u WAYLAND_DISPLAY TRAMLEX_SOCKET="$socket" QT_QPA_PLATFORM=offscreen \
        timeout -k 5 20 "$start" "$work/bin" <"$work/input" >"$work/out" 2>&1 &
    script=$!
    exec {to_console}>"$work/input"
    rm "$work/input"
    for _ in $(seq "$bound"); do
        if grep -q "VALUE $pot_register" "$work/out" &&
            grep -q "VALUE $panel_register" "$work/out"; then
            return
        fi
        kill -0 "$script" 2>/dev/null || fail "it ended before both windows answered"
        printf 'read %s\nread %s\n' "$pot_register" "$panel_register" \
            1>&"$to_console" 2>/dev/null || true
        sleep 0.1
    done
    fail "the windows did not answer the console"
}

# Waits for the script to end by itself; sets $status.
wait_for_end() {
    status=0
    wait "$script" || status=$?
    script=""
}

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

# timeout passes a stop on to its whole process group: start.sh and every program get it at
# once, as from a terminal that hangs up.
begin stopped
run_in_background
kill "$script"
wait_for_end
exec {to_console}>&-
[ "$status" -eq 143 ] || fail "status $status after SIGTERM, expected 143"
expect_all_ended
[ ! -e "$socket" ] || fail "the relay did not remove its socket: it was not stopped cleanly"

echo "all cases passed"
