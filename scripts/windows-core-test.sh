#!/usr/bin/env bash
# Cross-builds the settings core and its tests for 64-bit Windows with mingw-w64 and runs the tests
# under Wine, headless. GoogleTest is built from its sources in /usr/src/googletest. Installs the
# Debian packages it needs when they are missing.
# WINDOWS_CORE_BUILD_DIR overrides the build folder (default build/windows-core); the Wine prefix
# lives inside it, so nothing is written to the home folder.
set -euo pipefail
cd "$(dirname "$0")/.."
source=$PWD

echo "== Checking the cross-build packages"
scripts/deps.sh cmake make googletest g++-mingw-w64-x86-64-posix wine wine64

build=${WINDOWS_CORE_BUILD_DIR:-build/windows-core}
mkdir -p "$build"
build=$(cd "$build" && pwd)

export WINEPREFIX=$build/wineprefix
export WINEARCH=win64
export WINEDEBUG=-all
# No Mono or Gecko installer, and no menu entries or file associations in the home folder.
export WINEDLLOVERRIDES="mscoree,mshtml,winemenubuilder.exe=d"
unset DISPLAY WAYLAND_DISPLAY
# Ends this prefix's Wine server, and with it every Windows process still running in it.
trap 'wineserver -k >/dev/null 2>&1 || true' EXIT

echo "== Preparing the Wine prefix in $WINEPREFIX"
timeout 300 wineboot --init >/dev/null 2>&1
# The tests read their fixtures by a path compiled in: give it as Windows sees it (Z:/...), with
# forward slashes, which Windows takes as well and a C++ string literal keeps as they are.
fixtures=$(timeout 60 winepath -w "$source/tests/fixtures")
fixtures=${fixtures//\\//}
echo "fixtures as the tests see them: $fixtures"

echo "== Cross-building the settings core and its tests in $build"
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_TOOLCHAIN_FILE="$source/packaging/mingw-w64-x86_64.cmake" \
    -DCMAKE_CROSSCOMPILING_EMULATOR=wine \
    -DSLIDEVIEWER_WINDOW=OFF \
    -DSLIDEVIEWER_GTEST_SOURCE=/usr/src/googletest \
    -DSLIDEVIEWER_FIXTURES="$fixtures" >/dev/null
cmake --build "$build" -j2 --target settings_tests

exe=$build/tests/settings_tests.exe
dlls=$(x86_64-w64-mingw32-objdump -p "$exe" | sed -n 's/^\s*DLL Name: //p')
echo "== $(basename "$exe") needs these DLLs: $(tr '\n' ' ' <<<"$dlls")"
# The compiler's runtime is linked in; a DLL of it here would be missing on a bare Windows.
if grep -iE '^lib(gcc|stdc|winpthread)' <<<"$dlls"; then
    echo "windows-core-test.sh: the test program needs mingw-w64's runtime DLLs" >&2
    exit 1
fi

echo "== Running the tests under $(wine --version)"
ctest --test-dir "$build" --output-on-failure -j2 --timeout 60
