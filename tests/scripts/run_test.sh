#!/usr/bin/env bash
# Usage: run_test.sh <bin dir>
# Tests what comes before the windows (tests/scripts/harness.sh): scripts/check-display.sh on
# the displays that Qt would use, start.sh and run.sh on a display that cannot be reached, and
# the folder and flags of run.sh's build.
source "$(dirname "$0")/harness.sh"

# A live X display of the test's own, and one where no X server runs.
command -v Xvfb >/dev/null || fail "Xvfb is missing (scripts/install-deps.sh tests)"
Xvfb -displayfd 3 -nolisten tcp -nolisten unix 3>"$work/display" >/dev/null 2>&1 &
own=$!
until [ -s "$work/display" ]; do
    kill -0 "$own" 2>/dev/null || fail "Xvfb did not start"
    sleep 0.05
done
live=":$(cat "$work/display")"
dead=":65000"

# A socket where a Wayland compositor's would be: any listening socket stands for it.
runtime=$XDG_RUNTIME_DIR
mkfifo "$work/compositor"
TRAMLEX_SOCKET="$runtime/wayland-test" "$real_bin/tramlex" >"$work/compositor" &
own+=" $!"
read -r _ <"$work/compositor" || fail "no socket for the compositor"
rm "$work/compositor"

# The display each environment gives the windows, or why there is none (status 1). Qt tries
# Wayland and then X in a Wayland session, else X; QT_QPA_PLATFORM lists its own choice.
begin check_display
rt="XDG_RUNTIME_DIR=$runtime"
while IFS='|' read -r environment expected_status expected; do
    status=0
    # shellcheck disable=SC2086 # the environment is words
    env "${no_display[@]}" $environment "$scripts/check-display.sh" >"$out" 2>&1 || status=$?
    [ "$status" -eq "$expected_status" ] || fail "status $status for [$environment]"
    expect_output "$expected"
done <<TABLE
|1|run.sh: no display for vessora and pinmira: neither DISPLAY nor WAYLAND_DISPLAY is set.
DISPLAY=$live|0|display $live
DISPLAY=$dead|1|run.sh: cannot reach the X display $dead (xdpyinfo cannot open it)
WAYLAND_DISPLAY=wayland-test $rt|0|display wayland-test
WAYLAND_DISPLAY=$runtime/wayland-test|0|display $runtime/wayland-test
WAYLAND_DISPLAY=wayland-nobody $rt|1|(no compositor's socket at $runtime/wayland-nobody)
-u XDG_RUNTIME_DIR WAYLAND_DISPLAY=wayland-nobody|1|wayland-nobody (XDG_RUNTIME_DIR is not set)
XDG_SESSION_TYPE=wayland $rt|1|run.sh: cannot reach the Wayland display wayland-0
WAYLAND_DISPLAY=wayland-nobody DISPLAY=$live|0|display $live
QT_QPA_PLATFORM=xcb DISPLAY=$dead WAYLAND_DISPLAY=wayland-test $rt|1|the X display $dead
QT_QPA_PLATFORM=wayland;xcb DISPLAY=$dead WAYLAND_DISPLAY=wayland-test $rt|0|display wayland-test
QT_QPA_PLATFORM=xcb:nograb DISPLAY=$live|0|display $live
QT_QPA_PLATFORM=offscreen DISPLAY=$dead|0|Qt platform offscreen
TABLE

# The windows open on a live X display.
begin live_x
printf 'read %s\n' "${window_probes[@]}" >"$work/input"
run_to_end DISPLAY="$live"
[ "$status" -eq 0 ] || fail "status $status at the end of input"
for probe in "${window_probes[@]}"; do
    expect_output "VALUE $probe"
done
expect_all_ended

begin dead_x
run_to_end DISPLAY="$dead"
[ "$status" -eq 1 ] || fail "status $status, expected 1"
expect_output "run.sh: cannot reach the X display $dead"
expect_started ""

# A window that Qt cannot give a window is described in words.
begin no_such_platform
run_to_end QT_QPA_PLATFORM=nonesuch
[ "$status" -eq 1 ] || fail "status $status, expected 1"
said="could not open its window on Qt platform nonesuch (it was killed by SIGABRT);"
said+=" stopping the rest"
grep -qxF -e "run.sh: vessora $said" -e "run.sh: pinmira $said" "$out" ||
    fail "no line saying that a window could not open"
expect_all_ended

# run.sh, with the packages all there, and a stand-in for cmake that notes its arguments and
# fails, so that nothing is built. Sets $status.
path_stand_in dpkg-query 'echo "install ok installed"'
path_stand_in cmake "echo \"\$*\" >>\"$work/cmake\"; exit 1"
run_sh() {
    status=0
    env "${no_display[@]}" PATH="$work/path:$PATH" "$@" "$scripts/run.sh" </dev/null >"$out" 2>&1 ||
        status=$?
}

begin run_on_dead_x
run_sh DISPLAY="$dead"
[ "$status" -eq 1 ] || fail "status $status, expected 1"
expect_output "run.sh: cannot reach the X display $dead"
[ ! -e "$work/cmake" ] || fail "it built for a display it cannot reach"

begin run_builds
run_sh QT_QPA_PLATFORM=offscreen
grep -q -- "-B build-run " "$work/cmake" ||
    fail "not configured in build-run/: $(cat "$work/cmake")"
grep -q -- "-DWARNINGS_AS_ERRORS=OFF" "$work/cmake" ||
    fail "warnings may be errors: $(cat "$work/cmake")"

echo "all cases passed"
