#!/usr/bin/env bash
# The built program started with a FILE on its command line, beside Qt's own
# options, on a virtual X display: the window loads FILE as if it had been
# chosen in the "Load Config.txt" dialog. A click on "Save Config.txt" then
# writes the settings read back into FILE in the program's layout, which
# shows what was loaded and into which file it went.
#
# Usage: window_opens_file.sh PROGRAM FIXTURE_DIR
# Needs Xvfb, evilwm, xdotool and xprop (scripts/test.sh installs them).
set -euo pipefail
# shellcheck source=scripts/e2e-harness.sh
source "$(dirname "$0")/../../scripts/e2e-harness.sh"

program=$(realpath "$1")
fixtures=$(realpath "$2")
title='3D slide rotary viewer configuration 1.0'
# The error report's title: the program's name.
report_title='slideviewer-config'

require_tools Xvfb evilwm xdotool xprop
use_scratch

start_desktop "$scratch" || fail "the X server or the window manager did not start"
mkdir "$scratch/runtime"
chmod 700 "$scratch/runtime"

# hand_edited FIXTURE: the fixture's bytes under another first line, as a
# user's editor may leave the file; a save writes the program's layout again.
hand_edited() {
    printf 'Viewer in room 3\r\n'
    cat "$fixtures/$1"
}

program_pid=
program_ended() { ! kill -0 "$program_pid" 2>/dev/null; }

# start FOLDER [ARGUMENT...]: starts the program in FOLDER, waits for its
# window and sets `window`. As root, without the capabilities that let root
# read whatever the file modes say.
start() {
    local folder=$1
    shift
    local unbound=()
    if [ "$(id -u)" -eq 0 ]; then
        unbound=(setpriv --bounding-set=-dac_override,-dac_read_search --)
    fi
    (
        cd "$folder"
        exec env QT_QPA_PLATFORM= XDG_RUNTIME_DIR="$scratch/runtime" DBUS_SESSION_BUS_ADDRESS=disabled: \
            "${unbound[@]}" "$program" "$@"
    ) >>"$scratch/program.log" 2>&1 &
    program_pid=$!
    started+=("$program_pid")
    window=$(timeout 30 xdotool search --sync --onlyvisible --name "^${title//./\\.}\$" | head -n 1) ||
        fail "no window titled \"$title\" appeared for: $*"
}

# save_and_close: clicks "Save Config.txt" (at 600, 32, 96 x 25 in the
# window), then closes the window as its close box does. The program handles
# the click before the close, so once it has ended, the save is done.
save_and_close() {
    timeout 10 xdotool windowactivate --sync "$window" >/dev/null 2>&1 || true
    xdotool mousemove --window "$window" 648 44 click 1
    close
}

close() {
    timeout 10 xdotool windowactivate --sync "$window" >/dev/null 2>&1 || true
    xdotool key --clearmodifiers ctrl+alt+Escape
    retry 200 program_ended || fail "the program still runs 20 seconds after its window was closed"
    local status=0
    wait "$program_pid" || status=$?
    unset 'started[-1]'
    [ "$status" -eq 0 ] || fail "the program ended with exit code $status"
}

same() { cmp -s "$1" "$2" || fail "$2 is not $(basename "$1"): $(tr '\r\n' '  ' <"$2")"; }
listing() { (cd "$1" && find . -mindepth 1 | sort | tr '\n' ' '); }

echo "== A relative FILE among Qt's options is loaded and saved back"
work=$scratch/relative
mkdir -p "$work/card"
hand_edited config_12_0_0_30_0_1_30.txt >"$work/card/settings.txt"
start "$work" -platform xcb -style fusion card/settings.txt -reverse
save_and_close
same "$fixtures/config_12_0_0_30_0_1_30.txt" "$work/card/settings.txt"
[ "$(listing "$work")" = "./card ./card/settings.txt " ] || fail "other files were made: $(listing "$work")"

echo "== A config.txt in the working folder comes first"
work=$scratch/working-config
mkdir -p "$work/card"
hand_edited config_defaults.txt >"$work/config.txt"
hand_edited config_12_0_0_30_0_1_30.txt >"$work/card/settings.txt"
cp "$work/card/settings.txt" "$scratch/settings.before"
start "$work" -style=fusion "$work/card/settings.txt"
save_and_close
same "$fixtures/config_defaults.txt" "$work/config.txt"
same "$scratch/settings.before" "$work/card/settings.txt"

echo "== A missing FILE loads nothing, and a save makes no file"
work=$scratch/missing
mkdir "$work"
start "$work" --platform xcb missing.txt
save_and_close
[ -z "$(listing "$work")" ] || fail "the save made a file: $(listing "$work")"

echo "== A FILE that cannot be opened is reported"
work=$scratch/unreadable
mkdir "$work"
hand_edited config_12_0_0_30_0_1_30.txt >"$work/settings.txt"
chmod 000 "$work/settings.txt"
start "$work" settings.txt
report=$(timeout 30 xdotool search --sync --onlyvisible --name "^$report_title\$" | head -n 1) ||
    fail "no error report appeared"
# OK goes back to the window; Cancel would end the program.
timeout 10 xdotool windowactivate --sync "$report" >/dev/null 2>&1 || true
xdotool key --clearmodifiers Return
retry 100 eval '! xdotool search --onlyvisible --name "^$report_title\$" >/dev/null' ||
    fail "the error report stayed up after OK"
close

echo "PASS: FILE on the command line loaded as if chosen, beside Qt's own options"
