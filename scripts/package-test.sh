#!/usr/bin/env bash
# Builds the Debian package of slideviewer-config, checks its menu entry and AppStream description with
# their validators, installs it and starts the installed program in a virtual X display: the window
# must appear with its title, and its "Cancel and exit" button must end the program with exit code 0.
# As root the package is installed with dpkg -i (and removed again afterwards, unless it was installed
# before); otherwise it is unpacked into a temporary folder and started from there. Installs the Debian
# packages it needs when they are missing.
# PACKAGE_BUILD_DIR overrides the build folder (default build/package).
set -euo pipefail
cd "$(dirname "$0")/.."
# shellcheck source=scripts/xvfb.sh
source scripts/xvfb.sh

echo "== Checking the build and packaging packages"
scripts/deps.sh cmake g++ make qt6-base-dev fonts-liberation2 dpkg-dev desktop-file-utils appstream \
    xvfb xdotool

build=${PACKAGE_BUILD_DIR:-build/package}
mkdir -p "$build"
build=$(cd "$build" && pwd)
app_id=io.github.slideviewer_config.SlideviewerConfig
title="3D slide rotary viewer configuration 1.0"

work=$(mktemp -d "${TMPDIR:-/tmp}/package-test.XXXXXX")
xvfb_pid=
program_pid=
installed_here=
cleanup() {
    if [ -n "$program_pid" ]; then kill "$program_pid" 2>/dev/null || true; fi
    if [ -n "$xvfb_pid" ]; then kill "$xvfb_pid" 2>/dev/null || true; fi
    if [ -n "$installed_here" ]; then
        echo "== Removing the package again"
        dpkg -r slideviewer-config >/dev/null || true
    fi
    rm -rf "$work"
}
trap cleanup EXIT

echo "== Building the package in $build"
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF >/dev/null
cmake --build "$build" -j2
rm -f "$build"/slideviewer-config_*.deb
(cd "$build" && cpack -G DEB)
debs=("$build"/slideviewer-config_*.deb)
deb=${debs[0]}
echo "== $(basename "$deb")"
dpkg-deb --field "$deb" Package Version Architecture Depends
dpkg-deb --contents "$deb" | awk '$NF !~ /\/$/ { print "  " $NF }'

echo "== Validating the menu entry and the AppStream description it ships"
dpkg-deb --extract "$deb" "$work/unpacked"
desktop-file-validate "$work/unpacked/usr/share/applications/$app_id.desktop"
echo "desktop-file-validate: no complaints"
# --no-net: the screenshot's web address is checked for its form only.
appstreamcli validate --no-net --pedantic "$work/unpacked/usr/share/metainfo/$app_id.metainfo.xml"

if [ "$(id -u)" -eq 0 ]; then
    if ! dpkg-query -W -f='${Status}' slideviewer-config 2>/dev/null | grep -q "install ok installed"; then
        installed_here=yes
    fi
    echo "== Installing with dpkg -i"
    dpkg -i "$deb"
    program=/usr/bin/slideviewer-config
else
    echo "== Not root: starting the program from the unpacked package instead of installing it"
    program=$work/unpacked/usr/bin/slideviewer-config
fi

echo "== Starting $program in a virtual X display"
start_xvfb "$work"
export QT_QPA_PLATFORM=xcb

# An empty working folder, so that the program finds no config.txt to load.
mkdir "$work/cwd"
(cd "$work/cwd" && exec "$program") >"$work/program.log" 2>&1 &
program_pid=$!
window=$(timeout 20 xdotool search --sync --onlyvisible --name "^$title\$" | head -n 1) || true
if [ -z "$window" ]; then
    echo "package-test.sh: no window titled \"$title\" within 20 s" >&2
    cat "$work/program.log" >&2
    exit 1
fi
echo "window $window: \"$(xdotool getwindowname "$window")\""
xdotool getwindowgeometry "$window" | sed 's/^/  /'

# "Cancel and exit" sits at 600, 62 with a size of 96 x 25 in the window.
xdotool mousemove --window "$window" 648 74 click 1
status=0
timeout 10 tail --pid="$program_pid" -f /dev/null || status=$?
if [ "$status" -ne 0 ]; then
    echo "package-test.sh: the program did not end after \"Cancel and exit\"" >&2
    exit 1
fi
wait "$program_pid" || status=$?
program_pid=
if [ "$status" -ne 0 ]; then
    echo "package-test.sh: the program ended with exit code $status" >&2
    cat "$work/program.log" >&2
    exit 1
fi
echo "package-test.sh: the installed program showed its window and ended with exit code 0"
