#!/usr/bin/env bash
# Usage: await-windows.sh <bin dir>
# Ends with status 0 once vessora and pinmira both answer a read through the relay; after
# 10 s, names those that do not and ends with status 1. start.sh runs it before the console
# takes its first command.
#
# Each window maps its registers while its window loads and answers reads only from its event
# loop, once every map is done. Each try is a short console of its own: the relay takes one
# kernel at a time, so no try may still run when the user's console starts.
set -euo pipefail

bin=$1
bound_seconds=10

# One address that each window alone maps, read without effect: pinmira's port 4 direction
# register answers 0, vessora's button port answers the buttons. (A read of pinmira's port 2
# takes the pending button, one of vessora's A/D control samples the temperature.)
declare -A probes=([vessora]=0xFFFFDA [pinmira]=0xFEE003)

# The user's console reads the script's input: no try may take any of it.
exec </dev/null

# A stop is taken after the try under way, so that no console outlives this script.
trap 'exit 143' TERM
trap 'exit 129' HUP

waiting=(vessora pinmira)
SECONDS=0
while true; do
    commands=""
    for name in "${waiting[@]}"; do
        commands+="read ${probes[$name]}"$'\n'
    done
    answers="$(printf '%s' "$commands" | "$bin/kernel-console" 2>/dev/null)" || true
    still=()
    for name in "${waiting[@]}"; do
        [[ "$answers" == *"VALUE ${probes[$name]} "* ]] || still+=("$name")
    done
    waiting=("${still[@]}")
    [ ${#waiting[@]} -ne 0 ] || exit 0
    if [ "$SECONDS" -ge "$bound_seconds" ]; then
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
