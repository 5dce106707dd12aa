#!/usr/bin/env bash
# Cross-builds Qt for 64-bit Windows from Debian's own source package of qt6-base, the same version as
# the Qt this machine has, with Debian's mingw-w64 compilers and that host Qt's tools. Only what the
# program and its tests use is built: Core, Gui, Widgets, Test, the Windows and offscreen platform
# plugins and the Windows style, as shared libraries. Installs into a cache folder outside the work
# tree and does nothing when that version is already there.
# Prints the Qt folder on standard output, on a line of its own that starts with "Qt for Windows folder: "
# (what else it says goes to standard error); the callers look for that line, wherever it comes.
# SLIDEVIEWER_WINDOWS_QT overrides the folder (default ~/.cache/slideviewer-config/qt-VERSION-mingw-w64).
# Usage: scripts/windows-qt.sh [--prepare]
#   --prepare  only the steps that use apt (as a user, through sudo): installs the packages of the build
#              and, when this Qt is not built yet, makes Debian's sources reachable. The build after
#              it needs neither, so it can run in the background without a terminal and without
#              meeting another apt run on apt's lock.
set -euo pipefail
cd "$(dirname "$0")/.."
source=$PWD
prepare_only=
case ${1:-} in
--prepare) prepare_only=yes ;;
"") ;;
*)
    echo "Usage: scripts/windows-qt.sh [--prepare]" >&2
    exit 2
    ;;
esac

# shellcheck source=scripts/packages.sh
source scripts/packages.sh
# shellcheck source=scripts/debian-sources.sh
source scripts/debian-sources.sh
scripts/deps.sh "${windows_qt_packages[@]}" >&2

# The host Qt's Debian version, e.g. 6.4.2+dfsg-10: the source package must be the same.
version=$(dpkg-query -W -f='${Version}' qt6-base-dev)
upstream=${version%%+*}
cache=${XDG_CACHE_HOME:-$HOME/.cache}/slideviewer-config
prefix=${SLIDEVIEWER_WINDOWS_QT:-$cache/qt-$upstream-mingw-w64}

# What is built. Debian's source has no src/3rdparty/wintab, so tablet events are off. Everything the
# program does not use is off to keep the build short.
qt_options=(
    -DCMAKE_BUILD_TYPE=Release -DBUILD_SHARED_LIBS=ON
    -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF -DQT_BUILD_BENCHMARKS=OFF -DQT_GENERATE_SBOM=OFF
    -DFEATURE_tabletevent=OFF
    -DFEATURE_network=OFF -DFEATURE_sql=OFF -DFEATURE_printsupport=OFF -DFEATURE_xml=OFF
    -DFEATURE_concurrent=OFF -DFEATURE_dbus=OFF -DFEATURE_opengl=OFF -DINPUT_opengl=no
    -DFEATURE_vulkan=OFF -DFEATURE_sql=OFF -DFEATURE_jpeg=OFF -DFEATURE_gif=OFF
    -DFEATURE_system_zlib=OFF -DFEATURE_system_png=OFF -DFEATURE_system_pcre2=OFF
    -DFEATURE_system_harfbuzz=OFF -DFEATURE_system_freetype=OFF
    -DFEATURE_openssl=OFF -DFEATURE_icu=OFF -DFEATURE_glib=OFF
)
# A Qt built with other options is built again.
options_hash=$(printf '%s\n' "${qt_options[@]}" | sha256sum | cut -c1-12)
stamp=$prefix/.built-from-qt6-base-$version-$options_hash

if [ -f "$stamp" ]; then
    echo "Qt $version for Windows is already built in $prefix" >&2
    echo "Qt for Windows folder: $prefix"
    exit 0
fi

reach_debian_source qt6-base "$version"
if [ -n "$prepare_only" ]; then
    exit 0
fi

started=$(date +%s)
work=$cache/qt6-base-$version-work
rm -rf "$work" "$prefix"
mkdir -p "$work"

echo "== Fetching Debian's source package qt6-base $version" >&2
(cd "$work" && apt-get source -qq --download-only "qt6-base=$version" >&2 &&
    dpkg-source --no-check -x ./*.dsc qtbase >&2)

echo "== Configuring Qt for Windows in $work/build" >&2
cmake -S "$work/qtbase" -B "$work/build" -G Ninja \
    -DCMAKE_TOOLCHAIN_FILE="$source/packaging/windows/mingw-w64-x86_64.cmake" \
    -DCMAKE_INSTALL_PREFIX="$prefix" \
    -DQT_HOST_PATH=/usr \
    -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
    "${qt_options[@]}" \
    >"$work/configure.log" 2>&1 || { tail -40 "$work/configure.log" >&2; exit 1; }

echo "== Building Qt for Windows ($(nproc) jobs)" >&2
cmake --build "$work/build" --parallel "$(nproc)" >"$work/build.log" 2>&1 ||
    { tail -40 "$work/build.log" >&2; exit 1; }
cmake --install "$work/build" >"$work/install.log" 2>&1 || { tail -20 "$work/install.log" >&2; exit 1; }

# Qt's license texts travel with the installer and the zip.
mkdir -p "$prefix/licenses"
cp "$work/qtbase/LICENSES/"* "$prefix/licenses/" 2>/dev/null || true
cp "$work/qtbase/debian/copyright" "$prefix/licenses/debian-copyright" 2>/dev/null || true

rm -rf "$work"
touch "$stamp"
echo "== Qt $version for Windows built in $(( $(date +%s) - started )) s into $prefix" >&2
echo "Qt for Windows folder: $prefix"
