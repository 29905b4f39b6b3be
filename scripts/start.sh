#!/usr/bin/env bash
# Usage: start.sh <bin dir>
# Starts the relay, vessora, pinmira and the kernel console from the programs in <bin dir> and
# keeps them together: the second half of run.sh, apart so that it can be tested on programs
# already built.
#
# - A display the windows cannot reach (check-display.sh): says so and ends with status 1
#   before starting anything.
# - The relay cannot serve: its message, then status 1 without starting the windows. A relay
#   of the user's own already listens on the path: it is used, and left running at the end;
#   unless a kernel is already connected to it (another run.sh, say): that is said, status 1,
#   and the windows are not started.
# - The console takes its first command once both windows serve their registers; a window
#   that does not within 10 s is named, the rest are stopped, status 1. The same for a refusal
#   of the relay's while they load (await-windows.sh), and for a window that ends before it
#   serves, which is said to have not opened its window on the display.
# - A program that ends with an error while the console runs is named, the rest are stopped,
#   status 1. A window closed by hand leaves the rest running.
# - Leaving the console (quit or end of input) stops everything this script started, status 0.
#   So does a signal, in the same order, with the relay last: the relay and the windows run
#   in sessions of their own, so that a terminal's Ctrl-C or hang-up reaches this script (and
#   the console) alone.
set -euo pipefail

usage() {
    cat <<USAGE
usage: $0 <bin dir>
Starts the relay (tramlex), vessora, pinmira and the kernel console from the programs built
in <bin dir>, and stops them all when the console ends: run.sh's second half.
USAGE
}
case "${1-}" in
-h | --help)
    usage
    exit 0
    ;;
-*)
    usage >&2
    exit 2
    ;;
esac
if [ $# -ne 1 ]; then
    usage >&2
    exit 2
fi
bin="$(cd "$1" && pwd)"
here="$(cd "$(dirname "$0")" && pwd)"

# Where the windows open, for the words on a window that cannot.
display="$("$here/check-display.sh")"

say() { echo "run.sh: $*" >&2; }

# tramlex's status when a relay of the user's own already listens on its path:
# kExitAlreadyServed in relay/RelayExitStatus.h.
relay_already_served=3

# How a program's status reads: one above 128 is a death by that signal.
describe() {
    if [ "$1" -gt 128 ]; then
        echo "was killed by SIG$(kill -l "$(($1 - 128))")"
    else
        echo "ended with status $1"
    fi
}

# The programs that still run, each in its watcher: name by the watcher's pid. The loop at the
# end waits on these.
declare -A running=()

# Runs a program in the background inside a watcher, which passes a stop on to it and ends
# with the program's status as a plain exit. (A job killed by a signal is reported by bash on
# its own and then forgotten, so a wait -n on the program itself could miss its end.) The
# program reads this script's input: the console needs it, and a background job would
# otherwise read /dev/null.
launch() {
    local name=$1
    shift
    (
        # A stop that comes before the program's pid is known is passed on once it is.
        stop_asked=false
        trap 'stop_asked=true; kill "${program-}" 2>/dev/null || true' TERM HUP
        "$@" <&0 &
        program=$!
        if $stop_asked; then
            kill "$program" 2>/dev/null || true
        fi
        # bash's own note of a death by a signal is left out: the script names the program.
        status=0
        wait "$program" 2>/dev/null || status=$?
        # A stop interrupts a wait (each stop that comes); the program's end is still waited for.
        while kill -0 "$program" 2>/dev/null; do
            status=0
            wait "$program" 2>/dev/null || status=$?
        done
        exit "$status"
    ) <&0 &
    running[$!]=$name
}

# Stops the given jobs (each watcher passes the stop on to its program) and waits for them.
stop_jobs() {
    local pid
    kill "$@" 2>/dev/null || true
    for pid in "$@"; do
        # A signal that comes meanwhile ends a wait early.
        while kill -0 "$pid" 2>/dev/null; do
            wait "$pid" 2>/dev/null || true
        done
    done
}

# Stops every job, also one launched just before a stop came and not yet noted in running.
# The relay goes last, so that the console does not see it go and report it.
stopping=false
stop_all() {
    stopping=true
    # Stops that come meanwhile (to the script, or to its whole process group, as a terminal
    # or timeout sends them) are ignored here and in every command run from here on: none may
    # cut the stop short.
    trap '' HUP INT TERM
    rm -rf "${fifo_dir-}"
    local pid first=() last=()
    for pid in $(jobs -p); do
        if [ "$pid" = "${relay-}" ]; then
            last+=("$pid")
        else
            first+=("$pid")
        fi
    done
    stop_jobs "${first[@]}"
    stop_jobs "${last[@]}"
}
trap stop_all EXIT

# A signal ends the script, and so stops everything; a further one (a stop may come twice at
# once, to the script and to its process group) must not cut the stop short and leave
# programs behind.
on_signal() {
    if ! $stopping; then
        stopping=true
        exit "$1"
    fi
}
trap 'on_signal 129' HUP
trap 'on_signal 130' INT
trap 'on_signal 143' TERM

# Once it serves, the relay says where it listens in one line on its standard output; the
# windows connect once, at start, so they wait for that line. The read end is held open while
# the relay opens its end, then swapped for a read-only one, so that the relay's end alone
# keeps the pipe open and its exit shows as the end of the pipe.
fifo_dir="$(mktemp -d)"
fifo="$fifo_dir/relay"
mkfifo "$fifo"
exec {hold}<>"$fifo"
launch tramlex setsid "$bin/tramlex" >"$fifo"
relay=$!
exec {relay_out}<"$fifo" {hold}<&-
rm -r "$fifo_dir"
if IFS= read -r ready <&"$relay_out"; then
    echo "$ready"
    # Whatever the relay prints later is passed on, so that it never blocks on a full pipe.
    cat <&"$relay_out" &
else
    unset "running[$relay]"
    status=0
    wait "$relay" || status=$?
    if [ "$status" -ne "$relay_already_served" ]; then
        say "the relay did not start ($(describe "$status")); nothing else was started"
        exit 1
    fi
    # The relay takes one kernel at a time: while another console holds it, the windows
    # would serve that one, and this console would be refused.
    status=0
    refusal="$("$bin/kernel-console" </dev/null 2>&1)" || status=$?
    if [ "$status" -ne 0 ]; then
        if [[ "$refusal" == *"a kernel is already connected"* ]]; then
            say "a kernel is already connected to the relay there, perhaps another run.sh;" \
                "nothing else was started"
        else
            say "$refusal; nothing else was started"
        fi
        exit 1
    fi
    say "using your relay that already listens there; it keeps running after the console"
fi
exec {relay_out}<&-

launch vessora setsid "$bin/vessora"
# pinmira loads its LED pictures from the current directory.
launch pinmira setsid env --chdir="$here/../panel/bitmaps" "$bin/pinmira"
launch "the window check" "$here/await-windows.sh" "$bin"
windows_check=$!
console=""

# Once both windows serve, the console starts, with its commands as it lists them itself; the
# check names a window that does not.
start_console() {
    echo "Kernel console: $("$bin/kernel-console" --help | sed -n 's/^Commands: //p')"
    launch kernel-console "$bin/kernel-console"
    console=$!
}

# Whether the relay this script started has ended, or does within half a second.
relay_ends() {
    local _
    for _ in {1..50}; do
        kill -0 "$relay" 2>/dev/null || return 0
        sleep 0.01
    done
    return 1
}

while true; do
    status=0
    wait -n -p ended "${!running[@]}" || status=$?
    if [ "$ended" = "$windows_check" ]; then
        unset "running[$ended]"
        [ "$status" -eq 0 ] || exit 1
        start_console
        continue
    fi
    # The console fails when its relay dies, and may be seen to end first: name the relay then.
    if [ "$ended" = "$console" ] && [ "$status" -ne 0 ] && [ -n "${running[$relay]-}" ] &&
        relay_ends; then
        ended=$relay
        status=0
        wait "$relay" || status=$?
    fi
    name="${running[$ended]}"
    unset "running[$ended]"
    if [ "$status" -ne 0 ]; then
        # A window that ends while the check still waits for the windows has not served yet.
        if [[ "$name" == vessora || "$name" == pinmira ]] && [ -n "${running[$windows_check]-}" ]
        then
            say "$name could not open its window on $display (it $(describe "$status"));" \
                "stopping the rest"
        else
            say "$name $(describe "$status"); stopping the rest"
        fi
        exit 1
    fi
    if [ "$ended" = "$console" ]; then
        exit 0
    fi
done
