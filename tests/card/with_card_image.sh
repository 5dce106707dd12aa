#!/usr/bin/env bash
# Runs COMMAND with a freshly made card mounted, its mount point as COMMAND's last argument, and removes
# the card again afterwards: also when this script is killed, even with SIGKILL, as CTest kills a test
# that runs out of time (a guard in a session of its own cleans up once this script is gone).
#
# Usage: with_card_image.sh FORMAT COMMAND [ARGUMENT...]
#   FORMAT: fat32 (or vfat), fat16 or exfat, made and mounted by card_image.sh (as root).
# Exit status: COMMAND's; 77, with the reason on standard error, where this machine cannot mount a card
# (for CTest's SKIP_RETURN_CODE); 2 for a wrong usage.
set -euo pipefail

if [ $# -lt 2 ]; then
    echo "usage: with_card_image.sh fat32|vfat|fat16|exfat COMMAND [ARGUMENT...]" >&2
    exit 2
fi
card_image=$(dirname "$(realpath "$0")")/card_image.sh
format=$1
shift

folder=$(mktemp -d "${TMPDIR:-/tmp}/card_image.XXXXXX")
# The guard's standard input is a pipe whose other end only this script holds: no program started here
# gets it (each is started with it closed), so it closes when this script ends.
exec {guard}> >(exec setsid --fork bash "$card_image" guard "$folder" >/dev/null 2>&1)

# On an ordinary end the card goes at once, before this script's exit status is known to its caller.
trap 'bash "$card_image" remove "$folder" {guard}>&-' EXIT
trap 'exit 143' TERM
trap 'exit 130' INT

bash "$card_image" mount "$format" "$folder" {guard}>&-
status=0
"$@" "$folder/card" {guard}>&- || status=$?
exit "$status"
