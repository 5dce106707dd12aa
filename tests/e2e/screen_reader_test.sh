#!/usr/bin/env bash
# The window as a screen reader meets it (screen_reader_test.py): the built
# program on a virtual X display, its accessibility tree and events read over
# AT-SPI by pyatspi, all under a session bus of their own that starts the
# accessibility bus; nothing of a desktop session is needed or touched.
#
# Usage: screen_reader_test.sh PROGRAM CONFIG_FILE
# Needs Xvfb, dbus-run-session, at-spi2-core and Debian's python3-pyatspi
# (scripts/test.sh installs them).
set -euo pipefail
here=$(dirname "$0")
# shellcheck source=scripts/e2e-harness.sh
source "$here/../../scripts/e2e-harness.sh"

# Debian's Python, which has pyatspi, whatever else is first on the PATH.
python=/usr/bin/python3
for tool in Xvfb evilwm xprop dbus-run-session "$python" /usr/libexec/at-spi-bus-launcher; do
    command -v "$tool" >/dev/null || { echo "FAIL: $tool is missing; scripts/test.sh installs it"; exit 1; }
done
"$python" -c 'import pyatspi' 2>/dev/null || { echo "FAIL: python3-pyatspi is missing; scripts/test.sh installs it"; exit 1; }

scratch=$(mktemp -d)
cleanup() {
    stop_started
    rm -rf "$scratch"
}
trap cleanup EXIT

# The window manager makes the window active when it shows, as on a desktop;
# only then is the window announced.
start_desktop "$scratch" || { echo "FAIL: the X server or the window manager did not start"; exit 1; }
mkdir -m 700 "$scratch/runtime"
# The session bus ends with the test, and the accessibility bus it started
# with it; the test gives up by itself after a minute, and timeout makes sure.
status=0
XDG_RUNTIME_DIR="$scratch/runtime" timeout -k 10 120 \
    dbus-run-session -- "$python" "$here/screen_reader_test.py" "$1" "$2" || status=$?
[ "$status" -ne 124 ] || echo "FAIL: the test did not end within two minutes"
exit "$status"
