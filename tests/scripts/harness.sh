# Sourced by the tests of scripts/start.sh, with the bin dir of the built programs as $1. Each
# case runs on a socket of its own. The script is given a bin dir of stand-ins that note
# "<name> <pid>" in a log and then run the real program, so that a test knows what was started
# and can stop a program by its pid.
set -euo pipefail

real_bin="$(cd "$1" && pwd)"
start="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)/scripts/start.sh"
work="$(mktemp -d)"
script="" # start.sh while it runs in the background, under timeout: its process group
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
programs=(tramlex vessora pinmira kernel-console)

# Writes the stand-in for a program into the bin dir: it notes itself, then runs the given
# shell lines ($real is the real program), by default the real program in its place.
stand_in() {
    local program=$1 body=${2-'exec "$real" "$@"'}
    printf '#!/bin/sh\necho "%s $$" >>"%s"\nreal="%s"\n%s\n' \
        "$program" "$work/started" "$real_bin/$program" "$body" >"$work/bin/$program"
    chmod +x "$work/bin/$program"
}

# Puts the plain stand-in of every program back.
plain_stand_ins() {
    local program
    for program in "${programs[@]}"; do
        stand_in "$program"
    done
}
mkdir "$work/bin"
plain_stand_ins

case_name=""
fail() {
    echo "FAIL: $case_name: $*"
    echo "--- its output:"
    cat "$work/out" 2>/dev/null || true
    exit 1
}

# Starts a case: a fresh socket path, log and input, the plain stand-ins.
begin() {
    case_name=$1
    socket="$work/$case_name.sock"
    : >"$work/started"
    : >"$work/input"
    rm -f "$work/out"
    plain_stand_ins
}

# The names in the log, each once, in order of name: the programs start side by side.
started() { cut -d' ' -f1 "$work/started" | sort -u | tr '\n' ' '; }

expect_started() {
    [ "$(started)" = "$1" ] || fail "started [$(started)], expected [$1]"
}

expect_output() {
    grep -qF -- "$1" "$work/out" || fail "no line with: $1"
}

expect_no_output() {
    ! grep -F -- "$1" "$work/out" >/dev/null || fail "a line with: $1"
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

# Runs start.sh to its end with the given environment and $work/input as its input; sets
# $status.
run_to_end() {
    status=0
    env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM TRAMLEX_SOCKET="$socket" "$@" \
        timeout -k 5 20 "$start" "$work/bin" <"$work/input" >"$work/out" 2>&1 || status=$?
}

# Starts start.sh with the windows offscreen, the given environment and its input on
# $to_console, and waits until both windows answer the console through the relay. Sets
# $script_pid; $script is the process group it runs in.
run_in_background() {
    mkfifo "$work/console"
    env -u DISPLAY -u WAYLAND_DISPLAY TRAMLEX_SOCKET="$socket" QT_QPA_PLATFORM=offscreen "$@" \
        timeout -k 10 20 sh -c 'echo $$ >"$0" && exec "$@"' "$work/script.pid" \
        "$start" "$work/bin" <"$work/console" >"$work/out" 2>&1 &
    script=$!
    exec {to_console}>"$work/console"
    rm "$work/console"
    for _ in $(seq "$bound"); do
        if grep -q "VALUE $pot_register" "$work/out" &&
            grep -q "VALUE $panel_register" "$work/out"; then
            script_pid=$(cat "$work/script.pid")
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
