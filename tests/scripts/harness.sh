# Sourced by the tests of scripts/start.sh, with the bin dir of the built programs as $1. Each
# case runs on a socket of its own. The script is given a bin dir of stand-ins that note
# "<name> <pid>" in a log and then run the real program, so that a test knows what was started
# and can stop a program by its pid.
#
# Nothing here waits against a clock: start.sh ends by itself in every case (its window check
# has its own bound), and ctest's timeout stands for a script that hangs.
set -euo pipefail

real_bin="$(cd "$1" && pwd)"
scripts="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)/scripts"
start="$scripts/start.sh"
source "$scripts/window-probes.sh"
work="$(mktemp -d)"
script="" # start.sh while it runs in the background, under timeout: its process group
own=""    # what the test starts itself (a relay of the user's own, a display), stopped at the end
finish() {
    for pid in $script $own; do
        kill "$pid" 2>/dev/null || true
    done
    wait
    rm -rf "$work"
}
trap finish EXIT
# The windows' runtime folder: without one, Qt makes its own in TMPDIR and leaves it there.
export XDG_RUNTIME_DIR="$work/runtime"
mkdir -m 700 "$XDG_RUNTIME_DIR"
# A write to a console that is gone fails instead of killing the test.
trap '' PIPE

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

# Writes a stand-in for a command into $work/path, to be put first on PATH: it notes itself in
# the log, then runs the given shell lines.
path_stand_in() {
    mkdir -p "$work/path"
    printf '#!/bin/sh\necho "%s $$" >>"%s"\n%s\n' "$1" "$work/started" "$2" >"$work/path/$1"
    chmod +x "$work/path/$1"
}

case_name=""
fail() {
    echo "FAIL: $case_name: $*"
    echo "--- its output:"
    cat "$out" 2>/dev/null || true
    exit 1
}

# Starts a case: a fresh socket path, log, input and output, the plain stand-ins.
begin() {
    case_name=$1
    socket="$work/$case_name.sock"
    out="$work/$case_name.out"
    : >"$work/started"
    : >"$work/input"
    plain_stand_ins
}

# The names in the log from its given line on, each once, in order of name: the programs
# start side by side.
started() { tail -n +"${1-1}" "$work/started" | cut -d' ' -f1 | sort -u | tr '\n' ' '; }

expect_started() {
    [ "$(started)" = "$1" ] || fail "started [$(started)], expected [$1]"
}

# The text is the arguments, joined by spaces.
expect_output() {
    grep -qF -- "$*" "$out" || fail "no line with: $*"
}

expect_no_output() {
    ! grep -F -- "$*" "$out" >/dev/null || fail "a line with: $*"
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

# The environment of every run: a display, or none, only as the case gives it.
no_display=(-u DISPLAY -u WAYLAND_DISPLAY -u XDG_SESSION_TYPE -u QT_QPA_PLATFORM)

# Runs start.sh to its end with the given environment and $work/input as its input; sets
# $status.
run_to_end() {
    status=0
    env "${no_display[@]}" TRAMLEX_SOCKET="$socket" "$@" \
        "$start" "$work/bin" <"$work/input" >"$out" 2>&1 || status=$?
}

# Starts start.sh with the windows offscreen, the given environment and its input on
# $to_console. It runs under timeout, which sets no bound here but gives it a process group of
# its own, $script, and passes a stop on to it and then to that group, as a terminal does.
# Sets $script_pid.
start_in_background() {
    mkfifo "$work/console"
    env "${no_display[@]}" TRAMLEX_SOCKET="$socket" QT_QPA_PLATFORM=offscreen "$@" \
        timeout 0 sh -c 'echo $$ >"$0" && exec "$@"' "$work/script.pid" \
        "$start" "$work/bin" <"$work/console" >"$out" 2>&1 &
    script=$!
    exec {to_console}>"$work/console"
    rm "$work/console"
    until [ -s "$work/script.pid" ]; do
        kill -0 "$script" 2>/dev/null || fail "it did not start"
        sleep 0.05
    done
    script_pid=$(cat "$work/script.pid")
    rm "$work/script.pid"
}

# As start_in_background, then waits until both windows answer the console through the relay.
run_in_background() {
    start_in_background "$@"
    local probe
    for probe in "${window_probes[@]}"; do
        printf 'read %s\n' "$probe" >&"$to_console"
    done
    until grep -q "VALUE ${window_probes[vessora]} " "$out" &&
        grep -q "VALUE ${window_probes[pinmira]} " "$out"; do
        kill -0 "$script" 2>/dev/null || fail "it ended before both windows answered"
        ! grep -q "^ERR" "$out" || fail "the console refused a read"
        sleep 0.05
    done
}

# Waits until the given text is in the output, while the script runs.
await_output() {
    until grep -qF -- "$1" "$out"; do
        kill -0 "$script" 2>/dev/null || fail "it ended before it printed: $1"
        sleep 0.05
    done
}

# Waits for the script to end by itself; sets $status.
wait_for_end() {
    status=0
    wait "$script" || status=$?
    script=""
}
