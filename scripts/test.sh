#!/usr/bin/env bash
# The tests. Installs the Debian packages they need when they are missing.
#
# scripts/test.sh, what CI runs: builds the program and every test with AddressSanitizer and
# UndefinedBehaviorSanitizer, runs the tests, then fuzzes the file reader and a whole load in the window
# for a short while; builds and checks the Debian package; builds the program and its tests for
# Windows, runs the tests under Wine and checks the installer end to end. Qt for Windows, built once and
# cached, is built in the background while the Linux part runs.
#
# scripts/test.sh --quick [-R REGEX], while changing the code: builds with the same sanitizers, in a
# build folder of its own, only the settings, storage, card, window and app tests, and runs them: each test
# program whole, or with -R the single tests whose names match REGEX (as CTest's -R takes it).
set -euo pipefail
cd "$(dirname "$0")/.."
# shellcheck source=scripts/utf8-locale.sh
source scripts/utf8-locale.sh
use_utf8_locale
# shellcheck source=scripts/packages.sh
source scripts/packages.sh
# shellcheck source=scripts/compile-cache.sh
source scripts/compile-cache.sh

usage() {
    cat <<'EOF'
Usage: scripts/test.sh                   every check, as CI runs them
       scripts/test.sh --quick           the settings, storage, card, window and app tests, built incrementally
                                         in build/quick, each test program run whole
       scripts/test.sh --quick -R REGEX  of those, the single tests whose names match REGEX
       scripts/test.sh --help
EOF
}

quick=
filter=()
while [ $# -gt 0 ]; do
    case $1 in
    --quick) quick=yes ;;
    -R)
        if [ $# -lt 2 ]; then
            usage >&2
            exit 2
        fi
        filter=(-R "$2")
        shift
        ;;
    -h | --help)
        usage
        exit 0
        ;;
    *)
        usage >&2
        exit 2
        ;;
    esac
    shift
done
if [ ${#filter[@]} -gt 0 ] && [ -z "$quick" ]; then
    echo "test.sh: -R goes with --quick; the full run runs every test" >&2
    exit 2
fi

# The environment the sanitizer builds' tests run in.
export_test_environment() {
    export QT_QPA_PLATFORM=offscreen
    export ASAN_OPTIONS=detect_leaks=1:abort_on_error=0
    export LSAN_OPTIONS=suppressions=$PWD/tests/lsan.supp:print_suppressions=0
    export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
}

# The tests on FAT and exFAT cards mount image files through FUSE, as root, the exFAT ones on a loop
# device; where they cannot, they are skipped, and this says why.
say_whether_cards_mount() {
    if [ ! -c /dev/fuse ]; then
        echo "== No /dev/fuse on this machine: the tests on FAT and exFAT card images are skipped"
    elif [ "$(id -u)" -ne 0 ]; then
        echo "== Not root: the tests on FAT and exFAT card images are skipped"
    elif [ ! -c /dev/loop-control ]; then
        echo "== No loop devices on this machine: the tests on exFAT card images are skipped"
    fi
}

if [ -n "$quick" ]; then
    echo "== Checking the build and test packages"
    scripts/deps.sh "${quick_test_packages[@]}"

    echo "== Building the settings, storage, card, window and app tests with sanitizers in build/quick"
    cache_options=()
    compile_cache_options cache_options
    cmake -S . -B build/quick -G Ninja -DCMAKE_BUILD_TYPE=Debug -DSLIDEVIEWER_SANITIZE=ON \
        -DSLIDEVIEWER_WHOLE_PROGRAM_TESTS=ON "${cache_options[@]}" >/dev/null
    cmake --build build/quick -j"$(nproc)" --target quick_tests

    export_test_environment
    say_whether_cards_mount
    parts='^(settings|storage|card|window|app)$'
    if [ ${#filter[@]} -eq 0 ]; then
        echo "== Running the settings, storage, card, window and app tests, each test program whole"
        # A test program's cases in one process: a process for each would spend most of the time starting.
        ctest --test-dir build/quick --output-on-failure -j"$(nproc)" --no-tests=error \
            -L "$parts" -LE '^single-case$'
    else
        echo "== Running the settings, storage, card, window and app tests that match ${filter[1]}"
        ctest --test-dir build/quick --output-on-failure -j"$(nproc)" --no-tests=error \
            -L "$parts" -LE '^whole-program$' "${filter[@]}"
    fi
    exit 0
fi

echo "== Checking the packages of every step"
# All in one apt run, before Qt for Windows is built in the background: two apt runs at once fail.
scripts/deps.sh "${linux_test_packages[@]}" "${package_test_packages[@]}" "${windows_qt_packages[@]}" \
    "${windows_mpg123_packages[@]}" "${windows_test_packages[@]}" "${installer_test_packages[@]}"
scripts/windows-qt.sh --prepare >/dev/null
# libmpg123 for Windows is built (once; it is cached) by scripts/windows-test.sh, before its cross build.
scripts/windows-mpg123.sh --prepare >/dev/null

# Qt for Windows is built (or, when it is cached, found) in the background, in a process group of its
# own that a failure anywhere stops. It runs at a lower priority: the Linux part comes first.
mkdir -p build
qt_log=build/windows-qt.log
qt_pid=
stop_qt_build() {
    if [ -n "$qt_pid" ]; then
        kill -TERM -- "-$qt_pid" 2>/dev/null || true
        wait "$qt_pid" 2>/dev/null || true
    fi
}
trap stop_qt_build EXIT
trap 'exit 130' INT
trap 'exit 143' TERM
echo "== Building Qt for Windows in the background, unless it is built already (log: $qt_log)"
setsid --wait nice -n 10 scripts/windows-qt.sh >"$qt_log" 2>&1 &
qt_pid=$!

echo "== Building with sanitizers in build/test"
# Each target's sources in one compile (a unity build): the test files share most of their headers, so
# this takes half the time of a build file by file, which the quick loop keeps for its small rebuilds.
# Line tables are all the sanitizers' reports need of the debugging information.
cache_options=()
compile_cache_options cache_options
cmake -S . -B build/test -G Ninja -DCMAKE_BUILD_TYPE=Debug -DSLIDEVIEWER_SANITIZE=ON \
    -DCMAKE_UNITY_BUILD=ON -DCMAKE_CXX_FLAGS_DEBUG=-g1 "${cache_options[@]}" >/dev/null
cmake --build build/test -j"$(nproc)"

echo "== Running the tests"
export_test_environment
say_whether_cards_mount
ctest --test-dir build/test --output-on-failure -j"$(nproc)"

echo "== Fuzzing the file reader and the load"
scripts/fuzz.sh 20
scripts/package-test.sh

echo "== Waiting for Qt for Windows (log: $qt_log)"
qt_status=0
wait "$qt_pid" || qt_status=$?
qt_pid=
if [ "$qt_status" -ne 0 ]; then
    echo "--- the end of $qt_log"
    tail -n 60 "$qt_log"
    echo "test.sh: building Qt for Windows failed (exit code $qt_status)" >&2
    exit 1
fi
grep -v '^Qt for Windows folder: ' "$qt_log" || true # windows-test.sh names the folder again
scripts/windows-test.sh
scripts/windows-installer-test.sh
