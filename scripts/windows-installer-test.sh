#!/usr/bin/env bash
# The Windows installer end to end, as a user meets it, under Wine on a virtual X display: installs
# the setup program silently into a fresh Wine prefix, checks the Start-menu entry, starts the
# installed program in a folder (named with non-ASCII letters) that holds a config.txt, checks that
# its window appears with its caption and the file's settings (a click on "Save Config.txt" writes
# them back exactly), saves a screenshot of the window in the build folder, closes the window through
# the window manager as its close box does (exit code 0), and uninstalls, which must leave no files.
# Also the command line: the "Open with" entry for .txt files in the registry (and that .txt's own
# keys are left as they were), the program started with a file as "Open with" starts it, and its
# answers on the console of a command prompt, through slideviewer-config.com, which returns at once
# when it opens the window; the uninstaller must remove the entry again.
# Usage: windows-installer-test.sh [SETUP_EXE] (default: the one scripts/windows-test.sh made).
# WINDOWS_BUILD_DIR: the build folder of scripts/windows-test.sh (default build/windows).
set -euo pipefail
cd "$(dirname "$0")/.."
source=$PWD
# shellcheck source=scripts/e2e-harness.sh
source scripts/e2e-harness.sh
# shellcheck source=scripts/wine-env.sh
source scripts/wine-env.sh
# shellcheck source=scripts/utf8-locale.sh
source scripts/utf8-locale.sh
# The program's folder is named with non-ASCII letters.
use_utf8_locale
# shellcheck source=scripts/packages.sh
source scripts/packages.sh

scripts/deps.sh "${installer_test_packages[@]}"

build=$(cd "${WINDOWS_BUILD_DIR:-build/windows}" && pwd)
setups=("$build"/slideviewer-config-*-windows-x64.exe)
setup=$(realpath "${1:-${setups[0]}}")
title='3D slide rotary viewer configuration 1.0'
title_pattern="^${title//./\\.}\$" # for xdotool search --name
screenshot=$build/installed-window.png

work=$(mktemp -d "${TMPDIR:-/tmp}/windows-installer-test.XXXXXX")
cleanup() {
    wineserver -k >/dev/null 2>&1 || true
    stop_started
    rm -rf "$work"
}
trap cleanup EXIT

fail() {
    echo "FAIL: $*"
    for log in "$work"/*.log; do
        echo "--- $(basename "$log")"
        tail -n 30 "$log"
    done
    exit 1
}

wine_env "$work/wineprefix"
echo "== A fresh Wine prefix in $WINEPREFIX"
timeout 300 wineboot --init >"$work/wineboot.log" 2>&1 || fail "wineboot failed"

start_desktop "$work" || fail "the X server or the window manager did not start"

# registry KEY [reg query ARGUMENT...]: what `reg query` says of KEY, or nothing when there is no KEY.
registry() {
    local key=$1 found
    shift
    found=$(timeout 60 wine reg query "$key" "$@" 2>/dev/null) || return 0
    printf '%s\n' "$found" | tr -d '\r' | sed '/^$/d'
}
# registry_value KEY NAME: the data of the value NAME of KEY (empty NAME: the key's default value);
# nothing when it is not set.
registry_value() {
    local key=$1 name=$2 query=(/v "$2")
    [ -n "$name" ] || query=(/ve)
    registry "$key" "${query[@]}" | sed -n 's/^    \S.*    REG_SZ    //p' | sed '/^(value not set)$/d'
}
application_key='HKCR\Applications\slideviewer-config.exe'
open_with_keys=("$application_key" 'HKCR\.txt\OpenWithList\slideviewer-config.exe')
# .txt as Windows sets it up, with Notepad's class as its default; Wine's fresh prefix has no .txt.
timeout 60 wine reg add 'HKLM\Software\Classes\.txt' /ve /d txtfile /f >/dev/null 2>&1
timeout 60 wine reg add 'HKLM\Software\Classes\.txt' /v 'Content Type' /d text/plain /f >/dev/null 2>&1
txt_before=$(registry 'HKCR\.txt' /s)
txt_default_before=$(registry_value 'HKCR\.txt' "")
[ "$txt_default_before" = txtfile ] || fail "could not give .txt its default program"

echo "== Installing $(basename "$setup") ($(stat -c %s "$setup") bytes) silently"
timeout 300 wine "$setup" /S >"$work/install.log" 2>&1 || fail "the installer failed"
timeout 120 wineserver -w
installed="$WINEPREFIX/drive_c/Program Files/Slide Viewer Config"
program="$installed/bin/slideviewer-config.exe"
[ -f "$program" ] || fail "the installer put no program in $installed/bin"
for file in slideviewer-config.com Qt6Core.dll Qt6Gui.dll Qt6Widgets.dll platforms/qwindows.dll \
    styles/qwindowsvistastyle.dll libmpg123-0.dll libstdc++-6.dll libgcc_s_seh-1.dll libwinpthread-1.dll; do
    [ -f "$installed/bin/$file" ] || fail "the installer put no $file beside the program"
done
[ -f "$installed/LICENSE.txt" ] || fail "the installer put no license"
[ -f "$installed/licenses/mpg123/COPYING.txt" ] || fail "the installer put no license of libmpg123"
shortcut=$(find "$WINEPREFIX/drive_c" -path '*Start Menu*' -name 'Slide Viewer Config.lnk' | head -n 1)
[ -n "$shortcut" ] || fail "there is no Start-menu entry \"Slide Viewer Config\""
echo "installed: $(find "$installed" -type f | wc -l) files; Start menu: ${shortcut#"$WINEPREFIX"/}"

echo "== \"Open with\" for .txt files"
command_line="\"$(windows_path "$program")\" \"%1\""
for key in "${open_with_keys[@]}"; do
    registry "$key" /s | sed 's/^/  /'
done
[ "$(registry_value "$application_key\\shell\\open\\command" "")" = "$command_line" ] ||
    fail "the open command is not $command_line: $(registry "$application_key" /s)"
[ "$(registry_value "$application_key" FriendlyAppName)" = "Slide Viewer Config" ] ||
    fail "the program has no friendly name for \"Open with\""
registry "$application_key\\SupportedTypes" /v .txt | grep -q '^    \.txt    REG_SZ' ||
    fail "the program is not offered for .txt files only"
[ -n "$(registry 'HKCR\.txt\OpenWithList\slideviewer-config.exe')" ] ||
    fail "the program is not in the \"Open with\" list of .txt files"
[ "$(registry_value 'HKCR\.txt' "")" = "$txt_default_before" ] || fail "the installer changed .txt's default program"
echo ".txt's default program is as before: $txt_default_before"

echo "== Starting the installed program next to a config.txt"
card="$WINEPREFIX/drive_c/users/Public/Schaukasten Größe Ω"
mkdir -p "$card"
# A hand-edited file: another header, the settings below the separator. Loading and saving it again
# writes the same settings in the program's own layout.
cat "$source/tests/fixtures/config_12_0_0_30_0_1_30.txt" >"$card/config.txt"
printf 'Viewer in room 3\r\n' | cat - "$card/config.txt" >"$work/edited" && mv "$work/edited" "$card/config.txt"
# start_program FOLDER LOG [ARGUMENT...]: starts the installed program in FOLDER and waits for its
# window ($window), made active.
start_program() {
    local folder=$1 log=$2
    shift 2
    (cd "$folder" && exec wine "$program" "$@") >"$log" 2>&1 &
    program_pid=$!
    started+=("$program_pid")
    window=$(timeout 60 xdotool search --sync --onlyvisible --name "$title_pattern" | head -n 1) ||
        fail "no window titled \"$title\" appeared"
    timeout 10 xdotool windowactivate --sync "$window" >/dev/null 2>&1 || true
}

# press_save: a click on "Save Config.txt", which lies at 600,32 (96 x 25) in the window.
press_save() {
    xdotool mousemove --window "$window" 648 44 click 1
}

# close_program: the window closed through the window manager, as by its close box; the program must
# end with exit code 0.
close_program() {
    # The window manager closes the window it holds active: a key pressed before the window is, on a
    # busy machine, would close nothing.
    timeout 10 xdotool windowactivate --sync "$window" >/dev/null 2>&1 || true
    retry 100 window_active || fail "the window did not become active to be closed"
    xdotool key --clearmodifiers ctrl+alt+Escape
    retry 300 program_ended ||
        fail "the program still runs 30 seconds after its window was closed ($(window_state))"
    local status=0
    wait "$program_pid" || status=$?
    unset 'started[-1]'
    [ "$status" -eq 0 ] || fail "the program ended with exit code $status"
}
program_ended() { ! kill -0 "$program_pid" 2>/dev/null; }
window_active() { [ "$(xdotool getactivewindow 2>/dev/null)" = "$window" ]; }
window_state() {
    if xdotool search --onlyvisible --name "$title_pattern" >/dev/null 2>&1; then
        echo "its window still shows"
    else
        echo "its window is gone"
    fi
}

start_program "$card" "$work/program.log"
press_save
written() { cmp -s "$source/tests/fixtures/config_12_0_0_30_0_1_30.txt" "$card/config.txt"; }
retry 100 written || fail "the settings saved back are not the file's: $(tr '\r\n' '  ' <"$card/config.txt")"
left=$(ls -A "$card")
[ "$left" = "config.txt" ] || fail "the folder holds more than config.txt: $left"
echo "the window showed the file's settings and saved them back exactly"
sleep 1 # the status's paint
import -window "$window" "$screenshot" || fail "no screenshot"
echo "window: $(xdotool getwindowgeometry "$window" | sed -n 's/.*Geometry: //p'), screenshot $screenshot" \
    "($(identify -format '%wx%h' "$screenshot"), $(stat -c %s "$screenshot") bytes)"

close_program
echo "closed through the window manager with exit code 0"

echo "== Started with a file, as \"Open with\" starts it"
# In another folder than the file's, without a config.txt, and the file named by its Windows path.
viewer_file="$card/Betrachter.txt"
printf 'Viewer in room 3\r\n' | cat - "$source/tests/fixtures/config_12_0_0_30_0_1_30.txt" >"$viewer_file"
start_program "$WINEPREFIX/drive_c/users/Public" "$work/open-with.log" "$(windows_path "$viewer_file")"
press_save
saved() { cmp -s "$source/tests/fixtures/config_12_0_0_30_0_1_30.txt" "$viewer_file"; }
retry 100 saved || fail "the file named was not loaded and saved back: $(tr '\r\n' '  ' <"$viewer_file")"
close_program
echo "the window loaded $(windows_path "$viewer_file") and saved it back in its own layout"

echo "== The console answers, from a command prompt"
mkdir -p "$card/MP3"
for slide in 01 02 03 04 05 06 07 08 09 10 11 12; do cp "$source"/tests/fixtures/audio/track.mp3 "$card/MP3/00$slide Dia.mp3"; done
# prompt COMMAND: runs COMMAND in a command prompt in the card's folder, with the program's folder on
# the search path (Wine passes a command line with quotes in it on escaped, which cmd does not take).
prompt() {
    (cd "$card" && WINEPATH=$(windows_path "$installed/bin") timeout 60 wine cmd /c "$1" 2>&1 | tr -d '\r')
}
version=$(prompt "slideviewer-config --version") || fail "--version ended with exit code $?: $version"
echo "$version" | sed 's/^/  /'
[ "$version" = "slideviewer-config 1.0" ] || fail "--version printed: $version"
status=0
check=$(prompt "slideviewer-config --check .") || status=$?
echo "$check" | sed 's/^/  /'
[ "$status" -eq 0 ] || fail "--check of a ready card ended with exit code $status"
echo "$check" | grep -qx "Settings file: $(windows_path "$card/config.txt" | sed 's/[][\.*^$]/\\&/g')" ||
    fail "--check named another file"
echo "$check" | grep -qx 'MP3 tracks: 12 of 12 found' || fail "--check did not find the 12 tracks"
status=0
refusal=$(prompt "slideviewer-config --bogus") || status=$?
echo "  $refusal"
[ "$status" -eq 2 ] || fail "an unknown option ended with exit code $status"

echo "== The window, from a command prompt"
# The prompt takes slideviewer-config.com, which returns as soon as the window opens: had it taken the
# .exe, cmd /c would wait for the window to close. The output goes to a file: under Wine, the window
# keeps the Unix end of a pipe open.
status=0
(cd "$card" && WINEPATH=$(windows_path "$installed/bin") \
    timeout 60 wine cmd /c "slideviewer-config Betrachter.txt" >"$work/window-prompt.log" 2>&1) || status=$?
[ "$status" -eq 0 ] || fail "the prompt ended with exit code $status for the window"
window=$(timeout 60 xdotool search --sync --onlyvisible --name "$title_pattern" | head -n 1) ||
    fail "no window appeared after the prompt had returned"
echo "the prompt returned with exit code 0, and the window is open"
timeout 10 xdotool windowactivate --sync "$window" >/dev/null 2>&1 || true
xdotool key --clearmodifiers ctrl+alt+Escape
window_closed() { ! xdotool search --onlyvisible --name "$title_pattern" >/dev/null; }
retry 300 window_closed || fail "the window is still open 30 seconds after it was closed"

echo "== Uninstalling"
timeout 300 wine "$installed/Uninstall.exe" /S >"$work/uninstall.log" 2>&1 || fail "the uninstaller failed"
timeout 120 wineserver -w
if [ -e "$installed" ]; then
    fail "the uninstaller left files behind: $(find "$installed" | head -n 20)"
fi
[ -z "$(find "$WINEPREFIX/drive_c" -path '*Start Menu*' -name 'Slide Viewer Config.lnk')" ] ||
    fail "the uninstaller left the Start-menu entry"
for key in "${open_with_keys[@]}"; do
    [ -z "$(registry "$key")" ] || fail "the uninstaller left $key: $(registry "$key" /s)"
done
# .txt as before, but for an OpenWithList the installer had to make, which stays empty.
txt_after=$(registry 'HKCR\.txt' /s | grep -vx 'HKEY_CLASSES_ROOT\\.txt\\OpenWithList' || true)
[ "$txt_after" = "$txt_before" ] ||
    fail "the uninstaller left .txt's keys otherwise than it found them: $(registry 'HKCR\.txt' /s)"
echo "\"Open with\" entry removed: ${open_with_keys[*]} are gone; .txt's keys:"
registry 'HKCR\.txt' /s | sed 's/^/  /'
echo "PASS: installed, started next to its config.txt and with a file named, saved, answered on the" \
    "console, opened from a prompt that did not wait for the window, closed with exit code 0 and" \
    "uninstalled"
