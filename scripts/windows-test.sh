#!/usr/bin/env bash
# The program for 64-bit Windows, made on Debian: cross-builds it and every test with mingw-w64 against
# the Qt for Windows that scripts/windows-qt.sh builds from Debian's sources (once; it is cached), runs
# the tests under Wine, headless (Qt's offscreen platform), and makes the installer and the portable
# zip. Installs the Debian packages it needs when they are missing.
# WINDOWS_BUILD_DIR overrides the build folder (default build/windows); the Wine prefix lives inside
# it, so nothing is written to the home folder but the cached Qt.
set -euo pipefail
cd "$(dirname "$0")/.."
source=$PWD
# shellcheck source=scripts/utf8-locale.sh
source scripts/utf8-locale.sh
use_utf8_locale
# shellcheck source=scripts/packages.sh
source scripts/packages.sh
# shellcheck source=scripts/compile-cache.sh
source scripts/compile-cache.sh

echo "== Checking the cross-build packages"
scripts/deps.sh "${windows_test_packages[@]}"

echo "== Qt for Windows"
qt=$(scripts/windows-qt.sh | sed -n 's/^Qt for Windows folder: //p')
if [ -z "$qt" ] || [ ! -d "$qt" ]; then
    echo "windows-test.sh: scripts/windows-qt.sh named no Qt folder" >&2
    exit 1
fi
echo "Qt for Windows: $qt"

echo "== libmpg123 for Windows"
mpg123=$(scripts/windows-mpg123.sh | tail -n 1)
echo "libmpg123 for Windows: $mpg123"

build=${WINDOWS_BUILD_DIR:-build/windows}
mkdir -p "$build"
build=$(cd "$build" && pwd)

# shellcheck source=scripts/wine-env.sh
source scripts/wine-env.sh
wine_env "$build/wineprefix"
trap 'wineserver -k >/dev/null 2>&1 || true' EXIT

echo "== Preparing the Wine prefix in $WINEPREFIX"
# One Wine server for the whole run, with Wine's own background programs started here, their output
# to nowhere. Were they started by the first test program instead, they would hold its output pipe
# open and CTest would wait for them until the test timed out.
timeout 300 wineboot --init >/dev/null 2>&1
timeout 60 wineserver -w
wineserver -p
timeout 120 wineboot >/dev/null 2>&1
# The tests find Qt's libraries, its plugins (found beside Qt6Core.dll), libmpg123 and the compiler's
# runtime through the search path; they read their fixtures and write their picture through paths
# compiled in, given as Windows sees them (Z:/...), with forward slashes, which Windows takes as well.
WINEPATH="$(windows_path "$qt/bin");$(windows_path "$mpg123/bin")"
WINEPATH+=";$(windows_path "$(mingw_runtime_dir libstdc++-6.dll)")"
WINEPATH+=";$(windows_path "$(mingw_runtime_dir libwinpthread-1.dll)")"
export WINEPATH
fixtures=$(windows_path "$source/tests/fixtures")
output=$(windows_path "$build")

echo "== Cross-building the program and its tests in $build"
# A unity build, each target's sources in one compile: the test files share most of their headers.
cache_options=()
compile_cache_options cache_options
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_UNITY_BUILD=ON "${cache_options[@]}" \
    -DCMAKE_TOOLCHAIN_FILE="$qt/lib/cmake/Qt6/qt.toolchain.cmake" \
    -DQT_CHAINLOAD_TOOLCHAIN_FILE="$source/packaging/windows/mingw-w64-x86_64.cmake" \
    -DCMAKE_CROSSCOMPILING_EMULATOR="$source/scripts/wine-test-run.sh" \
    -DSLIDEVIEWER_GTEST_SOURCE=/usr/src/googletest \
    -DSLIDEVIEWER_MPG123="$mpg123" -DSLIDEVIEWER_WHOLE_PROGRAM_TESTS=ON \
    -DSLIDEVIEWER_FIXTURES="${fixtures//\\//}" \
    -DSLIDEVIEWER_TEST_OUTPUT="${output//\\//}" >/dev/null
cmake --build "$build" -j"$(nproc)"

echo "== Running the tests under $(wine --version)"
# Each test program whole, as the quick loop runs them: a Wine process takes most of a second to start,
# which a process for each case would pay about 500 times. Should a test program still not end under
# Wine, a test that runs out of time is run once more, and only then counts as failed; so is a test program
# whose Wine dies of a signal (scripts/wine-test-run.sh, the tests' emulator).
ctest --test-dir "$build" --output-on-failure -j"$(nproc)" --timeout 300 --repeat after-timeout:2 \
    -LE '^single-case$'


echo "== Making the installer and the portable zip"
rm -f "$build"/slideviewer-config-*-windows-x64.*
(cd "$build" && cpack -G "NSIS;ZIP" >/dev/null)
ls -l "$build"/slideviewer-config-*-windows-x64.exe "$build"/slideviewer-config-*-windows-x64.zip
