#!/usr/bin/env bash
# Runs COMMAND with a terminal as its standard input and its output to this script's. Wine gives a
# Windows program started so a console, on that terminal, as a command prompt has one; with no terminal
# there is none, and a console of its own would be a window, which needs a display.
# Usage: with_console.sh COMMAND [ARGUMENT...]
set -euo pipefail

log=$(mktemp)
trap 'rm -f "$log"' EXIT
status=0
script --quiet --return --command "$(printf '%q ' "$@") >$(printf '%q' "$log") 2>&1" /dev/null >/dev/null ||
    status=$?
cat "$log"
exit "$status"
