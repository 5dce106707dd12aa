#!/usr/bin/env bash
# The Windows installer end to end, as a user meets it, under Wine on a virtual X display: installs
# the setup program silently into a fresh Wine prefix, checks the Start-menu entry, starts the
# installed program in a folder (named with non-ASCII letters) that holds a config.txt, checks that
# its window appears with its caption and the file's settings (a click on "Save Config.txt" writes
# them back exactly), saves a screenshot of the window in the build folder, closes the window through
# the window manager as its close box does (exit code 0), and uninstalls, which must leave no files.
# Usage: windows-installer-test.sh [SETUP_EXE] (default: the one scripts/windows-test.sh made).
# WINDOWS_BUILD_DIR: the build folder of scripts/windows-test.sh (default build/windows).
set -euo pipefail
cd "$(dirname "$0")/.."
source=$PWD
# shellcheck source=scripts/xvfb.sh
source scripts/xvfb.sh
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

echo "== Installing $(basename "$setup") ($(stat -c %s "$setup") bytes) silently"
timeout 300 wine "$setup" /S >"$work/install.log" 2>&1 || fail "the installer failed"
timeout 120 wineserver -w
installed="$WINEPREFIX/drive_c/Program Files/Slide Viewer Config"
program="$installed/bin/slideviewer-config.exe"
[ -f "$program" ] || fail "the installer put no program in $installed/bin"
for file in Qt6Core.dll Qt6Gui.dll Qt6Widgets.dll platforms/qwindows.dll styles/qwindowsvistastyle.dll \
    libstdc++-6.dll libgcc_s_seh-1.dll libwinpthread-1.dll; do
    [ -f "$installed/bin/$file" ] || fail "the installer put no $file beside the program"
done
[ -f "$installed/LICENSE.txt" ] || fail "the installer put no license"
shortcut=$(find "$WINEPREFIX/drive_c" -path '*Start Menu*' -name 'Slide Viewer Config.lnk' | head -n 1)
[ -n "$shortcut" ] || fail "there is no Start-menu entry \"Slide Viewer Config\""
echo "installed: $(find "$installed" -type f | wc -l) files; Start menu: ${shortcut#"$WINEPREFIX"/}"

echo "== Starting the installed program next to a config.txt"
card="$WINEPREFIX/drive_c/users/Public/Schaukasten Größe Ω"
mkdir -p "$card"
# A hand-edited file: another header, the settings below the separator. Loading and saving it again
# writes the same settings in the program's own layout.
cat "$source/tests/fixtures/config_12_0_0_30_0_1_30.txt" >"$card/config.txt"
printf 'Viewer in room 3\r\n' | cat - "$card/config.txt" >"$work/edited" && mv "$work/edited" "$card/config.txt"
(cd "$card" && exec wine "$program") >"$work/program.log" 2>&1 &
program_pid=$!
started+=("$program_pid")

window=$(timeout 60 xdotool search --sync --onlyvisible --name "^${title//./\\.}\$" | head -n 1) ||
    fail "no window titled \"$title\" appeared"
timeout 10 xdotool windowactivate --sync "$window" >/dev/null 2>&1 || true

# "Save Config.txt" lies at 600,32 (96 x 25) in the window.
xdotool mousemove --window "$window" 648 44 click 1
written() { cmp -s "$source/tests/fixtures/config_12_0_0_30_0_1_30.txt" "$card/config.txt"; }
retry 100 written || fail "the settings saved back are not the file's: $(tr '\r\n' '  ' <"$card/config.txt")"
left=$(ls -A "$card")
[ "$left" = "config.txt" ] || fail "the folder holds more than config.txt: $left"
echo "the window showed the file's settings and saved them back exactly"
sleep 1 # the status's paint
import -window "$window" "$screenshot" || fail "no screenshot"
echo "window: $(xdotool getwindowgeometry "$window" | sed -n 's/.*Geometry: //p'), screenshot $screenshot" \
    "($(identify -format '%wx%h' "$screenshot"), $(stat -c %s "$screenshot") bytes)"

# Closed through the window manager, as by the window's close box.
timeout 10 xdotool windowactivate --sync "$window" >/dev/null 2>&1 || true
xdotool key --clearmodifiers ctrl+alt+Escape
program_ended() { ! kill -0 "$program_pid" 2>/dev/null; }
retry 300 program_ended || fail "the program still runs 30 seconds after its window was closed"
status=0
wait "$program_pid" || status=$?
unset 'started[-1]'
[ "$status" -eq 0 ] || fail "the program ended with exit code $status"
echo "closed through the window manager with exit code 0"

echo "== Uninstalling"
timeout 300 wine "$installed/Uninstall.exe" /S >"$work/uninstall.log" 2>&1 || fail "the uninstaller failed"
timeout 120 wineserver -w
if [ -e "$installed" ]; then
    fail "the uninstaller left files behind: $(find "$installed" | head -n 20)"
fi
[ -z "$(find "$WINEPREFIX/drive_c" -path '*Start Menu*' -name 'Slide Viewer Config.lnk')" ] ||
    fail "the uninstaller left the Start-menu entry"
echo "PASS: installed, started next to its config.txt, saved, closed with exit code 0 and uninstalled"
