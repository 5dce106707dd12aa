# Shared by bench/startup and bench/bigfile (sourced, not run): building the
# programs, one private X server, and starting a program under startup_probe.
# shellcheck shell=bash disable=SC2034  # the variables are for the scripts that source this

bench_root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
# shellcheck source=scripts/e2e-harness.sh
source "$bench_root/scripts/e2e-harness.sh"
# The README's build: scripts/run.sh builds Release into build/release.
build_dir=${SLIDEVIEWER_BUILD_DIR:-$bench_root/build/release}
program=$build_dir/slideviewer-config
reference=$build_dir/bench/startup_reference
probe=$build_dir/bench/startup_probe
writer=$build_dir/bench/write_bench_config

bench_tmp=
xvfb_pid=

bench_cleanup() {
    if [ -n "$xvfb_pid" ]; then
        kill "$xvfb_pid" 2>/dev/null || true
        wait "$xvfb_pid" 2>/dev/null || true
    fi
    if [ -n "$bench_tmp" ]; then
        rm -rf "$bench_tmp"
    fi
}

# A folder for this run's files, removed however the run ends.
bench_start() {
    local name=$1
    bench_tmp=$(mktemp -d "${TMPDIR:-/tmp}/$name.XXXXXX")
    trap bench_cleanup EXIT
    trap 'exit 130' INT
    trap 'exit 143' TERM
}

# Builds the program, the reference program and the probe in the program's own
# build folder, so that they share Qt and the compiler flags. Configures that
# folder as scripts/run.sh does when it is not there yet.
bench_build() {
    local log=$bench_tmp/build.log
    if [ ! -f "$build_dir/CMakeCache.txt" ]; then
        echo "Configuring a Release build in $build_dir"
        if ! cmake -S "$bench_root" -B "$build_dir" -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF >"$log" 2>&1; then
            cat "$log" >&2
            return 1
        fi
    fi
    if ! cmake --build "$build_dir" -j2 --target slideviewer-config startup_reference startup_probe write_bench_config >"$log" 2>&1; then
        cat "$log" >&2
        return 1
    fi
    local type
    type=$(sed -n 's/^CMAKE_BUILD_TYPE:[A-Z]*=//p' "$build_dir/CMakeCache.txt")
    if grep -q '^SLIDEVIEWER_SANITIZE:BOOL=ON' "$build_dir/CMakeCache.txt"; then
        echo "warning: $build_dir is built with sanitizers; its times mean nothing" >&2
    elif [ "$type" != Release ] && [ "$type" != RelWithDebInfo ]; then
        echo "warning: $build_dir is a ${type:-default} build, not Release" >&2
    fi
    build_type=$type
}

# One X server of our own, on the first free display, for this run only; the
# programs see a plain desktop with no window manager and no session bus.
bench_start_x() {
    # scripts/run.sh does not bring an X server of this kind.
    "$bench_root/scripts/deps.sh" xvfb
    start_xvfb "$bench_tmp" || return 1

    # The same environment for every program: Qt on this display and nothing
    # from the caller's desktop that changes how Qt starts (scaling, themes,
    # styles, plugins). Without a session bus, Qt would try to start one for
    # its accessibility bridge (dbus-launch) at every start: the address of
    # a bus that is not there makes it give up at once.
    local name
    for name in $(compgen -e); do
        case $name in QT_* | QML_* | SESSION_MANAGER | DESKTOP_SESSION | XDG_CURRENT_DESKTOP | XDG_SESSION_*)
            unset "$name" ;;
        esac
    done
    export QT_QPA_PLATFORM=xcb
    export XDG_RUNTIME_DIR=$bench_tmp/runtime
    mkdir -m 700 "$XDG_RUNTIME_DIR"
    export DBUS_SESSION_BUS_ADDRESS=unix:path=$bench_tmp/no-session-bus
}

# The file as the program writes it: header, separator, seven value lines.
bench_write_config() {
    "$writer" "$1"
}

# Starts PROGRAM [ARG...] in a new empty folder, with CONFIG linked into it as
# config.txt unless CONFIG is empty, and the folder BENCH_MP3 names as its MP3
# folder when that is set (its files linked, not copied, so that a start costs
# the same whatever the tracks weigh and they stay in the page cache), and
# prints the probe's line.
# usage: [BENCH_MP3=FOLDER] bench_probe PROGRAM CONFIG [ARG...]
bench_probe() {
    local run_program=$1 config=$2
    shift 2
    local folder
    folder=$(mktemp -d "$bench_tmp/run.XXXXXX")
    if [ -n "$config" ]; then
        ln "$config" "$folder/config.txt" 2>/dev/null || cp "$config" "$folder/config.txt"
    fi
    if [ -n "${BENCH_MP3:-}" ]; then
        cp -rl "$BENCH_MP3" "$folder/MP3"
    fi
    local line status=0
    line=$("$probe" --idle-ms 300 "$folder" "$run_program" "$@" 2>"$bench_tmp/probe.err") || status=$?
    rm -rf "$folder"
    if [ "$status" -ne 0 ] || [ -z "$line" ]; then
        echo "startup_probe failed for $run_program:" >&2
        cat "$bench_tmp/probe.err" >&2
        return 1
    fi
    case $line in *" exit=0") ;; *) echo "warning: $run_program did not end cleanly: $line" >&2 ;; esac
    echo "$line"
}

# The value of KEY=... in a probe line.
bench_field() {
    local key=$1 line=$2 word
    for word in $line; do
        case $word in "$key="*) echo "${word#*=}" ;; esac
    done
}

# The median of the numbers on standard input, one a line.
bench_median() {
    sort -g | awk '{ v[NR] = $1 } END { if (NR == 0) print "nan"; else if (NR % 2) print v[(NR + 1) / 2]; else print (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}

# The smallest and largest of the numbers on standard input.
bench_range() {
    sort -g | awk 'NR == 1 { lo = $1 } { hi = $1 } END { printf "%s %s\n", lo, hi }'
}

# How busy the processors are, in percent, over half a second: other programs
# (a build) make start-up times move far more than any change to the program.
bench_busy_percent() {
    local before after
    before=$(head -n 1 /proc/stat)
    sleep 0.5
    after=$(head -n 1 /proc/stat)
    awk -v a="$before" -v b="$after" 'BEGIN {
        n = split(a, x); split(b, y)
        for (i = 2; i <= n; i++) { d = y[i] - x[i]; total += d; if (i == 5 || i == 6) idle += d }
        printf "%.0f\n", (total > 0 ? 100 * (total - idle) / total : 0)
    }'
}

bench_warn_if_busy() {
    local busy
    busy=$(bench_busy_percent)
    if ((busy > 15)); then
        echo "warning: the processors are $busy % busy with other work $1; the times are not reliable" >&2
    fi
}

bench_qt_version() {
    dpkg-query -W -f='${Version}' libqt6core6 2>/dev/null || echo "?"
}
