#!/usr/bin/env bash
# Usage: await-windows.sh <bin dir>
# Ends with status 0 once vessora and pinmira both answer a read through the relay. start.sh
# runs it before the console takes its first command. Ends with status 1, saying why:
# - at once when the relay refuses a try for any other reason than a window still loading;
# - after 10 s, naming the windows that do not serve.
#
# Each window maps its registers while its window loads and answers reads only from its event
# loop, once every map is done: until then a read finds no device that maps it, or one that does
# not answer in time. Each try is a short console of its own: the relay takes one kernel at a
# time, so no try may still run when the user's console starts.
set -euo pipefail

bin=$1
bound_seconds=10
source "$(dirname "$0")/window-probes.sh"

# The user's console reads the script's input: no try may take any of it.
exec </dev/null

# A stop is taken after the try under way, so that no console outlives this script.
trap 'exit 143' TERM
trap 'exit 129' HUP

# The time in microseconds: bash's clock with its decimal point (the locale's) left out.
now() {
    local time=$EPOCHREALTIME
    echo "${time//[!0-9]/}"
}
deadline=$(($(now) + bound_seconds * 1000000))

# Whether an answer to a probe says that its window is still loading.
still_loading() {
    [[ "$1" == "ERR no device maps "* || "$1" == "ERR device "*" did not answer READ "*" in time" ]]
}

waiting=(vessora pinmira)
while true; do
    commands=""
    for name in "${waiting[@]}"; do
        commands+="read ${window_probes[$name]}"$'\n'
    done
    status=0
    answers="$(printf '%s' "$commands" | "$bin/kernel-console" 2>&1)" || status=$?
    # Every other answer is the relay's refusal, or the console's own: each is said, in order.
    refused=""
    while IFS= read -r answer; do
        [[ -z "$answer" || "$answer" == "VALUE "* ]] || still_loading "$answer" ||
            refused+="$answer; "
    done <<<"$answers"
    if [ -z "$refused" ] && [ "$status" -ne 0 ]; then
        refused="kernel-console ended with status $status; "
    fi
    if [ -n "$refused" ]; then
        echo "run.sh: waiting for the windows: ${refused}stopping the rest" >&2
        exit 1
    fi
    still=()
    for name in "${waiting[@]}"; do
        [[ "$answers" == *"VALUE ${window_probes[$name]} "* ]] || still+=("$name")
    done
    waiting=("${still[@]}")
    [ ${#waiting[@]} -ne 0 ] || exit 0
    if [ "$(now)" -ge "$deadline" ]; then
        if [ ${#waiting[@]} -eq 1 ]; then
            echo "run.sh: ${waiting[0]} did not serve its registers within $bound_seconds s;" \
                "stopping the rest" >&2
        else
            echo "run.sh: vessora and pinmira did not serve their registers within" \
                "$bound_seconds s; stopping the rest" >&2
        fi
        exit 1
    fi
    sleep 0.05
done
