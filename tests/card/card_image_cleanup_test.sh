#!/usr/bin/env bash
# A mounted card goes with whoever holds it, however that ends: with_card_image.sh and a test program's
# MountedCard (card_holder), each ending by itself and killed with SIGKILL, as CTest kills a test that
# runs out of time. Gone means no mount in the card's folder, no loop device on its image, no process
# that names the folder (the FUSE program, the guard) and no folder.
#
# Usage: card_image_cleanup_test.sh CARD_HOLDER
# Exit status 77, with the reason, where this machine cannot mount a card.
set -euo pipefail
here=$(dirname "$(realpath "$0")")
holder=$(realpath "$1")
scratch=$(mktemp -d "${TMPDIR:-/tmp}/card_image_cleanup_test.XXXXXX")
background=
cleanup() {
    if [ -n "$background" ]; then kill -KILL "$background" 2>/dev/null || true; fi
    rm -rf "$scratch"
}
trap cleanup EXIT

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

# processes_naming TEXT: the processes whose command line holds TEXT, a line each.
processes_naming() {
    local file arguments
    for file in /proc/[0-9]*/cmdline; do
        mapfile -d '' arguments 2>/dev/null <"$file" || continue
        if [[ "${arguments[*]}" == *"$1"* ]]; then
            echo "${file%/cmdline}: ${arguments[*]}"
        fi
    done
}

# leftovers FOLDER: what of the card in FOLDER is still there, a line each.
leftovers() {
    local folder=$1
    grep -F " $folder/" /proc/self/mountinfo | sed 's/^/mount: /' || true
    losetup --list --noheadings --output NAME,BACK-FILE | grep -F "$folder/" | sed 's/^/loop device: /' || true
    processes_naming "$folder" | sed 's/^/process: /'
    if [ -e "$folder" ]; then echo "folder: $folder"; fi
}

# expect_gone FOLDER WHAT: the card in FOLDER goes within 30 s.
expect_gone() {
    local left
    for _ in $(seq 300); do
        left=$(leftovers "$1")
        if [ -z "$left" ]; then
            echo "ok: $2: nothing left"
            return 0
        fi
        sleep 0.1
    done
    echo "$left" >&2
    fail "$2: the card is still there after 30 s"
}

# mount_type MOUNT_POINT: the type of the mount on MOUNT_POINT, from the mount table.
mount_type() {
    awk -v point="$1" '$5 == point { for (i = 7; $i != "-"; i++); print $(i + 1) }' /proc/self/mountinfo
}

# wait_for_line FILE PID: waits up to a minute for a line in FILE, while PID runs.
wait_for_line() {
    for _ in $(seq 600); do
        if [ -s "$1" ]; then return 0; fi
        if ! kill -0 "$2" 2>/dev/null; then return 1; fi
        sleep 0.1
    done
    return 1
}

expected_type() {
    case $1 in
    exfat) echo fuseblk ;;
    *) echo fuse.fusefat ;;
    esac
}

echo "== with_card_image.sh, its command ending by itself"
status=0
bash "$here/with_card_image.sh" fat32 \
    bash -c 'echo "$1" >"$0"; grep -F " $1 " /proc/self/mountinfo >"$0.mounted"; exit 3' \
    "$scratch/point" 2>"$scratch/stderr" || status=$?
if [ "$status" -eq 77 ]; then
    echo "skipped: $(cat "$scratch/stderr")"
    exit 77
fi
[ "$status" -eq 3 ] || fail "with_card_image.sh ended with $status, not its command's 3: $(cat "$scratch/stderr")"
point=$(cat "$scratch/point")
grep -q ' - fuse.fusefat ' "$scratch/point.mounted" || fail "no fusefat mount on $point while the command ran"
expect_gone "$(dirname "$point")" "with_card_image.sh fat32"

for format in fat32 exfat; do
    echo "== with_card_image.sh $format, killed"
    rm -f "$scratch/point"
    # In a process group of its own, all of which is killed, as a test runner kills a test.
    # shellcheck disable=SC2016 # the inner bash expands them
    setsid bash "$here/with_card_image.sh" "$format" \
        bash -c 'echo "$1" >"$0"; exec sleep 600' "$scratch/point" &
    background=$!
    wait_for_line "$scratch/point" "$background" || fail "with_card_image.sh $format mounted no card"
    point=$(cat "$scratch/point")
    [ "$(mount_type "$point")" = "$(expected_type "$format")" ] || fail "no card mounted on $point"
    kill -KILL -- "-$background"
    wait "$background" 2>/dev/null || true
    background=
    expect_gone "$(dirname "$point")" "with_card_image.sh $format killed"

    echo "== MountedCard $format in a test program, killed"
    "$holder" "$format" >"$scratch/holder.out" 2>"$scratch/holder.err" &
    background=$!
    wait_for_line "$scratch/holder.out" "$background" ||
        fail "card_holder $format mounted no card: $(cat "$scratch/holder.err")"
    point=$(head -n 1 "$scratch/holder.out")
    [ "$(mount_type "$point")" = "$(expected_type "$format")" ] || fail "no card mounted on $point"
    kill -KILL "$background"
    wait "$background" 2>/dev/null || true
    background=
    expect_gone "$(dirname "$point")" "card_holder $format killed"
done
