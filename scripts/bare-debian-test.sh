#!/usr/bin/env bash
# Checks the README's two commands on a bare Debian 12 (bookworm), as a new user's machine has it:
#  1. scripts/run.sh must install what it needs, build the program and start it: its window must show
#     up in a virtual X display, and "Cancel and exit" must end it with exit code 0.
#  2. .ci/run, the test command, must pass.
# Each runs as root with chroot in a system of its own, made by `debootstrap --variant=minbase` from the
# package source that apt uses on this machine, holding a clean clone of the committed HEAD (what is not
# committed is not tested). Everything is made in one temporary folder, which is removed at the end, also
# when the script is stopped. Too slow for CI: expect the better part of an hour. Needs root.
#
# Usage: scripts/bare-debian-test.sh [--reuse-windows-qt] [--only run|ci]
#   --reuse-windows-qt  give the test command this machine's Qt for Windows
#                       (~/.cache/slideviewer-config/qt*), read-only, instead of building it again
#   --only run|ci       make only the check of scripts/run.sh, or only that of .ci/run
# BARE_DEBIAN_TMPDIR chooses where the temporary folder goes (default: TMPDIR or /tmp).
#
# The mounts the chroots need (/proc, /sys, /dev) exist only in a mount namespace of this script's
# own, so they end with it however it ends, and no other process ever sees them.
set -euo pipefail
cd "$(dirname "$0")/.."
source=$PWD
suite=bookworm
# The search path a container gives its command.
chroot_path=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin
title="3D slide rotary viewer configuration 1.0"

usage() {
    echo "Usage: scripts/bare-debian-test.sh [--reuse-windows-qt] [--only run|ci]" >&2
    exit 2
}

# The steps that run inside the mount namespace, started by the part below as
# `bare-debian-test.sh --inside STEP ROOT...`.
if [ "${1:-}" = --inside ]; then
    step=$2
    root=$3
    mounted=()
    # shellcheck disable=SC2317 # run by the EXIT trap
    unmount_all() {
        local i
        for ((i = ${#mounted[@]} - 1; i >= 0; i--)); do
            umount -R "${mounted[i]}" 2>/dev/null || umount -R -l "${mounted[i]}" || true
        done
        mounted=()
    }
    trap unmount_all EXIT
    trap 'exit 143' TERM
    mount_for_chroot() {
        mount -t proc proc "$root/proc"
        mounted+=("$root/proc")
        mount --rbind /sys "$root/sys"
        mount --make-rslave "$root/sys"
        mounted+=("$root/sys")
        mount --rbind /dev "$root/dev"
        mount --make-rslave "$root/dev"
        mounted+=("$root/dev")
    }
    # in_chroot COMMAND [VARIABLE=VALUE...]: runs the shell command as root in the chroot, in the
    # environment a container gives its command (root's home, the default search path, no locale, no
    # terminal) with the variables given.
    in_chroot() {
        chroot "$root" /usr/bin/env -i HOME=/root PATH="$chroot_path" "${@:2}" bash -c "$1"
    }
    case $step in
    debootstrap)
        # debootstrap mounts /proc and /sys in the new system itself; in this namespace they cannot
        # outlive it.
        mirror=$4
        debootstrap --variant=minbase "$suite" "$root" "$mirror"
        ;;
    run)
        card=$4
        mount_for_chroot
        # A user's terminal, with its locale and the display of the desktop.
        in_chroot "cd '$card' && /root/slideviewer-config/scripts/run.sh" LANG=C.UTF-8 TERM=dumb \
            DISPLAY="$DISPLAY"
        ;;
    ci)
        mount_for_chroot
        shift 3
        for qt in "$@"; do
            target=$root/root/.cache/slideviewer-config/$(basename "$qt")
            mkdir -p "$target"
            mount --bind "$qt" "$target"
            mount -o remount,bind,ro "$target"
            mounted+=("$target")
            echo "Qt for Windows from this machine, read-only: $qt"
        done
        # As CI's container starts it: nothing in the environment but the home folder and the search path.
        in_chroot "cd /root/slideviewer-config && .ci/run"
        ;;
    esac
    exit
fi

# CI has no display, and the program's display is a private one.
unset DISPLAY WAYLAND_DISPLAY
reuse_windows_qt=
only=
while [ $# -gt 0 ]; do
    case $1 in
    --reuse-windows-qt) reuse_windows_qt=yes ;;
    --only)
        if [ $# -lt 2 ] || ! [[ $2 =~ ^(run|ci)$ ]]; then usage; fi
        only=$2
        shift
        ;;
    *) usage ;;
    esac
    shift
done
if [ "$(id -u)" -ne 0 ]; then
    echo "bare-debian-test.sh: needs root (debootstrap, mount and chroot)" >&2
    exit 1
fi

echo "== Checking the packages of this check"
# debootstrap makes the systems, util-linux's unshare the mount namespace; Xvfb, xdotool and xwininfo
# show and find scripts/run.sh's window from outside its system, so that nothing is installed in it
# that scripts/run.sh does not install itself.
scripts/deps.sh debootstrap debian-archive-keyring util-linux git xvfb xdotool x11-utils
# shellcheck source=scripts/e2e-harness.sh
source scripts/e2e-harness.sh

# The mirror of the first entry for Debian itself in apt's own list (deb822 or one-line form).
mirror=
if [ -r /etc/apt/sources.list.d/debian.sources ]; then
    mirror=$(awk '/^URIs:/ { print $2; exit }' /etc/apt/sources.list.d/debian.sources)
fi
if [ -z "$mirror" ] && [ -r /etc/apt/sources.list ]; then
    mirror=$(awk '$1 == "deb" && $0 !~ /security/ { for (i = 2; i <= NF; i++) if ($i ~ /^[a-z]+:\/\//) { print $i; exit } }' \
        /etc/apt/sources.list)
fi
if [ -z "$mirror" ]; then
    echo "bare-debian-test.sh: found no Debian mirror in apt's sources" >&2
    exit 1
fi

windows_qt=()
if [ -n "$reuse_windows_qt" ]; then
    shopt -s nullglob
    windows_qt=("$HOME"/.cache/slideviewer-config/qt*)
    shopt -u nullglob
    if [ ${#windows_qt[@]} -eq 0 ]; then
        echo "bare-debian-test.sh: --reuse-windows-qt, but there is no $HOME/.cache/slideviewer-config/qt*" >&2
        exit 1
    fi
fi

commit=$(git rev-parse HEAD)
if [ -n "$(git status --porcelain --untracked-files=no)" ]; then
    echo "Note: changes that are not committed are not part of this check"
fi

work=$(mktemp -d "${BARE_DEBIAN_TMPDIR:-${TMPDIR:-/tmp}}/bare-debian.XXXXXX")
children=() # this script's own background processes: namespaces, the program's display
xvfb_pid=

# Ends every process whose root directory lies inside FOLDER: what a stopped check left running in
# its chroot.
kill_chroot_processes() {
    local link pid
    while IFS= read -r link; do
        pid=${link#/proc/}
        pid=${pid%/root}
        kill -KILL "$pid" 2>/dev/null || true
    done < <(find /proc/[0-9]*/root -maxdepth 0 -lname "$1/*" 2>/dev/null || true)
}

# remove_tree FOLDER: removes FOLDER, but never while something is mounted inside it, so that rm never
# walks into a folder of this machine. The chroots' mounts live in mount namespaces of their own and
# are gone with them; this is the check that they are.
remove_tree() {
    local folder=$1
    if awk -v dir="$folder/" 'index($5, dir) == 1 { found = 1 } END { exit !found }' /proc/self/mountinfo; then
        echo "bare-debian-test.sh: something is still mounted under $folder; it is left in place:" >&2
        awk -v dir="$folder/" 'index($5, dir) == 1 { print "  " $5 }' /proc/self/mountinfo >&2
        return 1
    fi
    rm -rf --one-file-system "$folder"
}

cleanup() {
    local status=$?
    trap - EXIT INT TERM
    local pid
    # Each step runs in a process group of its own: stop the group, then whatever is still running in
    # a chroot here.
    for pid in "${children[@]}"; do
        kill -TERM -- "-$pid" 2>/dev/null || true
    done
    if [ -n "$xvfb_pid" ]; then kill "$xvfb_pid" 2>/dev/null || true; fi
    sleep 2
    for pid in "${children[@]}"; do
        kill -KILL -- "-$pid" 2>/dev/null || true
    done
    kill_chroot_processes "$work"
    for pid in "${children[@]}"; do
        wait "$pid" 2>/dev/null || true
    done
    echo "== Removing $work"
    remove_tree "$work" || status=1
    exit "$status"
}
trap cleanup EXIT
trap 'echo "bare-debian-test.sh: stopped" >&2; exit 130' INT TERM

# start_namespaced STEP ROOT [ARGUMENT...]: starts a step of the part above in the background, in a
# mount namespace and a process group of its own, and sets step_pid, the group's number. The clean-up
# stops the group when this script is stopped.
start_namespaced() {
    setsid unshare --mount --propagation private -- bash "$source/scripts/bare-debian-test.sh" --inside "$@" &
    step_pid=$!
    children+=("$step_pid")
}

# finish_namespaced: waits for the step started last and returns its exit code.
finish_namespaced() {
    local status=0
    wait "$step_pid" || status=$?
    unset 'children[-1]'
    return "$status"
}

elapsed() {
    printf '%dm%02ds' $(($1 / 60)) $(($1 % 60))
}

# A system as debootstrap makes it, with this machine's package source and the clean clone; each check
# gets a copy of its own.
SECONDS=0
echo "== Making a minbase Debian $suite from $mirror in $work/base"
start_namespaced debootstrap "$work/base" "$mirror" >"$work/debootstrap.log" 2>&1
finish_namespaced || {
    tail -n 30 "$work/debootstrap.log" >&2
    echo "bare-debian-test.sh: debootstrap failed" >&2
    exit 1
}
rm -f "$work/base/etc/apt/sources.list"
if [ -r /etc/apt/sources.list.d/debian.sources ]; then
    cp /etc/apt/sources.list.d/debian.sources "$work/base/etc/apt/sources.list.d/"
else
    printf 'deb %s %s main\ndeb %s %s-updates main\n' "$mirror" "$suite" "$mirror" "$suite" \
        >"$work/base/etc/apt/sources.list"
fi
cp -L /etc/resolv.conf "$work/base/etc/resolv.conf"
# Packages installed in a chroot must not start services on this machine.
printf '#!/bin/sh\nexit 101\n' >"$work/base/usr/sbin/policy-rc.d"
chmod 755 "$work/base/usr/sbin/policy-rc.d"
git clone --quiet --no-hardlinks "$source" "$work/base/root/slideviewer-config"
git -C "$work/base/root/slideviewer-config" checkout --quiet --detach "$commit"
echo "debootstrap and clone of $commit: $(elapsed $SECONDS)"

results=()

if [ "$only" != ci ]; then
    echo "== scripts/run.sh on a bare Debian $suite"
    SECONDS=0
    cp -a "$work/base" "$work/run"
    mkdir "$work/run/root/card"
    start_xvfb "$work"
    start_namespaced run "$work/run" /root/card >"$work/run.log" 2>&1
    run_pid=$step_pid
    # The build comes first: wait as long as it takes, while scripts/run.sh is still going.
    window=
    while [ -z "$window" ] && kill -0 "$run_pid" 2>/dev/null; do
        window=$(timeout 10 xdotool search --sync --onlyvisible --name "^$title\$" 2>/dev/null | head -n 1) || true
    done
    if [ -z "$window" ]; then
        tail -n 40 "$work/run.log" >&2
        echo "bare-debian-test.sh: scripts/run.sh ended without showing the window" >&2
        exit 1
    fi
    tail -n 5 "$work/run.log"
    echo "window $window: \"$(xdotool getwindowname "$window")\""
    xwininfo -id "$window" | grep -E 'Width|Height|Map State' | sed 's/^ */  /'
    # "Cancel and exit" sits at 600, 62 with a size of 96 x 25 in the window.
    xdotool mousemove --window "$window" 648 74 click 1
    status=0
    timeout 30 tail --pid="$run_pid" -f /dev/null || status=$?
    if [ "$status" -ne 0 ]; then
        echo "bare-debian-test.sh: the program did not end after \"Cancel and exit\"" >&2
        exit 1
    fi
    finish_namespaced || status=$?
    if [ "$status" -ne 0 ]; then
        tail -n 20 "$work/run.log" >&2
        echo "bare-debian-test.sh: scripts/run.sh ended with exit code $status" >&2
        exit 1
    fi
    kill "$xvfb_pid" 2>/dev/null || true
    xvfb_pid=
    unset DISPLAY
    remove_tree "$work/run"
    results+=("scripts/run.sh: built, showed its window, ended with exit code 0 after \"Cancel and exit\" ($(elapsed $SECONDS))")
    echo "${results[-1]}"
fi

if [ "$only" != run ]; then
    echo "== .ci/run on a bare Debian $suite (log: $work/ci.log)"
    SECONDS=0
    cp -a "$work/base" "$work/ci"
    status=0
    start_namespaced ci "$work/ci" "${windows_qt[@]}" > >(tee "$work/ci.log") 2>&1
    finish_namespaced || status=$?
    if [ "$status" -ne 0 ]; then
        echo "bare-debian-test.sh: .ci/run failed with exit code $status after $(elapsed $SECONDS)" >&2
        exit 1
    fi
    results+=(".ci/run: passed ($(elapsed $SECONDS))")
    echo "${results[-1]}"
fi

echo "== Bare Debian $suite, commit $commit"
printf '%s\n' "${results[@]}"
