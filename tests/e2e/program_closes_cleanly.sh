#!/usr/bin/env bash
# The built program as a user meets it: started in a folder that holds a
# config.txt, on a virtual X display with a window manager, its window shows
# up with its title and size; closing it through the window manager ends the
# program with exit code 0 and leaves the folder as it was.
#
# Usage: program_closes_cleanly.sh PROGRAM CONFIG_FILE
# Needs Xvfb, evilwm, xdotool and xprop (scripts/test.sh installs them).
set -euo pipefail
# shellcheck source=scripts/e2e-harness.sh
source "$(dirname "$0")/../../scripts/e2e-harness.sh"

program=$(realpath "$1")
config=$(realpath "$2")
title='3D slide rotary viewer configuration 1.0'

require_tools Xvfb evilwm xdotool xprop
use_scratch

program_running() { kill -0 "$program_pid" 2>/dev/null; }
program_ended() { ! program_running; }

# A window manager, so that the window closes as a user closes it.
start_desktop "$scratch" || fail "the X server or the window manager did not start"

mkdir "$scratch/card" "$scratch/runtime"
chmod 700 "$scratch/runtime"
cp "$config" "$scratch/card/config.txt"
# Its own runtime folder and no session bus: the program under test touches
# nothing of the machine's desktop session.
(
    cd "$scratch/card"
    exec env QT_QPA_PLATFORM=xcb XDG_RUNTIME_DIR="$scratch/runtime" DBUS_SESSION_BUS_ADDRESS=disabled: "$program"
) >"$scratch/program.log" 2>&1 &
program_pid=$!
started+=("$program_pid")

window=$(timeout 30 xdotool search --sync --onlyvisible --name "^${title//./\\.}\$" | head -n 1) \
    || fail "no window titled \"$title\" appeared"
[ "$(xdotool getwindowpid "$window")" = "$program_pid" ] || fail "the window belongs to another process"
xdotool getwindowgeometry "$window" | grep -q 'Geometry: 738x281' \
    || fail "the window is not 738 x 281: $(xdotool getwindowgeometry "$window")"

timeout 10 xdotool windowactivate --sync "$window" || fail "the window manager did not activate the window"
xdotool key --clearmodifiers ctrl+alt+Escape
retry 200 program_ended || fail "the program still runs 20 seconds after its window was closed"
status=0
wait "$program_pid" || status=$?
unset 'started[-1]'
[ "$status" -eq 0 ] || fail "the program ended with exit code $status"

cmp -s "$config" "$scratch/card/config.txt" || fail "config.txt changed"
left=$(ls -A "$scratch/card")
[ "$left" = "config.txt" ] || fail "the folder holds more than config.txt: $left"
echo "PASS: the window showed up and closed through the window manager with exit code 0"
