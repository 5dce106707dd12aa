#!/usr/bin/env bash
# Builds the program and every test with AddressSanitizer and
# UndefinedBehaviorSanitizer, runs the tests, then fuzzes the file reader and
# a whole load in the window for a short while; builds and checks the Debian
# package; builds the program and its tests for Windows (and, once, Qt for
# Windows), runs the tests under Wine and checks the installer end to end.
# Installs the Debian packages it needs when they are missing.
set -euo pipefail
cd "$(dirname "$0")/.."

echo "== Checking the build and test packages"
scripts/deps.sh cmake g++ make qt6-base-dev libgtest-dev fonts-liberation2 \
    xvfb xauth xdotool x11-utils evilwm clang libclang-rt-14-dev \
    dbus-daemon dbus-session-bus-common at-spi2-core python3-pyatspi

echo "== Building with sanitizers in build/test"
cmake -S . -B build/test -DCMAKE_BUILD_TYPE=Debug -DSLIDEVIEWER_SANITIZE=ON >/dev/null
cmake --build build/test -j"$(nproc)"

echo "== Running the tests"
export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=0
export LSAN_OPTIONS=suppressions=$PWD/tests/lsan.supp:print_suppressions=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
ctest --test-dir build/test --output-on-failure -j"$(nproc)"

echo "== Fuzzing the file reader and the load"
scripts/fuzz.sh 20
scripts/package-test.sh
scripts/windows-test.sh
scripts/windows-installer-test.sh
