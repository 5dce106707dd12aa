#!/usr/bin/env bash
# Cards for the tests: a FAT or exFAT file system made in an image file and mounted through FUSE, as root.
# The kernel of these machines may have no FAT or exFAT driver, so FAT is mounted with fusefat and exFAT
# with exfat-fuse, which needs a loop device. Images are made without a volume label: fusefat would list
# the label as one more entry of the card.
#
# card_image.sh mount FORMAT FOLDER
#     Makes FOLDER/card.img (FORMAT: fat32 or vfat, fat16, exfat) and mounts it on FOLDER/card. FOLDER
#     must be there and empty. Exit status 77, with the reason on standard error, where this machine
#     cannot: no /dev/fuse, no loop devices (exFAT), not root, or a tool missing. On any other failure
#     the tool's output goes to standard error.
# card_image.sh unmount FOLDER
#     Unmounts FOLDER/card and detaches FOLDER/card.img's loop devices, where they are still there. The
#     image is left to be looked at.
# card_image.sh remove FOLDER
#     Unmounts and detaches as `unmount` does, and removes FOLDER. A folder that `mount` was not given is
#     left alone.
# card_image.sh guard FOLDER
#     Reads standard input to its end, then does what `remove` does. Started with a pipe whose other end
#     only the test holds, and in a session of its own so that killing the test does not reach it, it
#     cleans up once the test is gone, however it ended.
#
# Each holds a lock on FOLDER/.lock, which `mount` makes first, so that a guard waits for a mount under
# way to end before it cleans up. The FUSE programs, which stay running, are started without the lock.
set -euo pipefail
# mkfs.* and losetup are in /sbin, which the PATH of a user or a CI job may lack.
PATH=$PATH:/usr/sbin:/sbin

usage() {
    echo "usage: card_image.sh mount fat32|vfat|fat16|exfat FOLDER | unmount FOLDER | remove FOLDER" \
        "| guard FOLDER" >&2
    exit 2
}

cannot() {
    echo "card_image.sh: $*" >&2
    exit 77
}

# need TOOL PACKAGE: skips where TOOL, from the Debian package PACKAGE, is missing.
need() {
    command -v "$1" >/dev/null || cannot "$1 is missing (Debian package $2)"
}

# run LOG COMMAND...: runs COMMAND for at most a minute, its output into LOG, shown when it fails.
run() {
    local log=$1
    shift
    if ! timeout 60 "$@" >"$log" 2>&1; then
        echo "card_image.sh: failed: $*" >&2
        cat "$log" >&2
        exit 1
    fi
}

mount_card() {
    local format=$1 folder=$2
    local image=$folder/card.img card=$folder/card
    # The lock file first: it marks the folder as one of card_image.sh's, which `remove` may remove.
    local lock
    exec {lock}>"$folder/.lock"
    flock "$lock"
    case $format in
    fat32 | vfat | fat16 | exfat) ;;
    *) usage ;;
    esac
    [ "$(id -u)" -eq 0 ] || cannot "mounting a card image needs root (FUSE mounts of image files, loop devices)"
    [ -c /dev/fuse ] || cannot "no /dev/fuse on this machine: no FUSE mounts"
    if [ "$format" = exfat ]; then
        [ -c /dev/loop-control ] || cannot "no /dev/loop-control on this machine: no loop devices for exFAT"
        need losetup mount
        need mkfs.exfat exfatprogs
        need mount.exfat-fuse exfat-fuse
    else
        need mkfs.vfat dosfstools
        need fusefat fusefat
    fi

    mkdir "$card"
    case $format in
    fat32 | vfat)
        # FAT32 needs 65525 clusters at least: 64 MiB in clusters of 512 bytes.
        truncate -s 64M "$image"
        run "$folder/mkfs.log" mkfs.vfat -F 32 "$image"
        run "$folder/fusefat.log" fusefat -o rw+ "$image" "$card" {lock}>&-
        ;;
    fat16)
        truncate -s 16M "$image"
        run "$folder/mkfs.log" mkfs.vfat -F 16 "$image"
        run "$folder/fusefat.log" fusefat -o rw+ "$image" "$card" {lock}>&-
        ;;
    exfat)
        truncate -s 16M "$image"
        run "$folder/mkfs.log" mkfs.exfat "$image"
        local device
        device=$(timeout 60 losetup --find --show "$image")
        run "$folder/exfat-fuse.log" mount.exfat-fuse "$device" "$card" {lock}>&-
        # Detached while exfat-fuse has it open, the device goes by itself once the card is unmounted,
        # whatever else happens.
        losetup --detach "$device"
        ;;
    esac
}

# unmount_card FOLDER [remove]
unmount_card() {
    local folder=$1 remove=${2:-}
    local lock
    # Nothing to do once the folder is gone, nor in a folder that `mount` did not make a card in.
    [ -f "$folder/.lock" ] || return 0
    { exec {lock}<"$folder/.lock"; } 2>/dev/null || return 0
    flock "$lock"
    if [ ! -d "$folder" ]; then
        return 0
    fi
    # Where the card is still in use, a lazy unmount: the card leaves the folder at once and goes when
    # the last file on it is closed. Neither does anything where nothing is mounted.
    timeout 60 umount "$folder/card" 2>/dev/null || umount --lazy "$folder/card" 2>/dev/null || true
    if [ -f "$folder/card.img" ]; then
        local device
        for device in $(losetup --noheadings --output NAME --associated "$folder/card.img"); do
            losetup --detach "$device" 2>/dev/null || true
        done
    fi
    if [ -n "$remove" ]; then
        rm -rf "$folder"
    fi
}

[ $# -ge 2 ] || usage
command=$1
shift
case $command in
mount)
    [ $# -eq 2 ] || usage
    mount_card "$1" "$2"
    ;;
unmount)
    [ $# -eq 1 ] || usage
    unmount_card "$1"
    ;;
remove)
    [ $# -eq 1 ] || usage
    unmount_card "$1" remove
    ;;
guard)
    [ $# -eq 1 ] || usage
    cd /
    cat >/dev/null || true
    unmount_card "$1" remove
    ;;
*) usage ;;
esac
