#!/usr/bin/env bash
# Cross-builds libmpg123 for 64-bit Windows from Debian's own source package of mpg123, the same
# version as the libmpg123-dev this machine builds the Linux program with, with Debian's mingw-w64
# compilers: the library alone (no player, no output modules), as a DLL, with its header, its
# pkg-config file and its license. Installs into a cache folder outside the work tree and does
# nothing when that version is already there. Takes about a minute on 2 cores.
# Prints the folder as its last line. SLIDEVIEWER_WINDOWS_MPG123 overrides it
# (default ~/.cache/slideviewer-config/mpg123-VERSION-mingw-w64).
# Usage: scripts/windows-mpg123.sh [--prepare]
#   --prepare  only the steps that use apt (as a user, through sudo): installs the packages of the build
#              and, when this libmpg123 is not built yet, makes Debian's sources reachable.
set -euo pipefail
cd "$(dirname "$0")/.."
prepare_only=
case ${1:-} in
--prepare) prepare_only=yes ;;
"") ;;
*)
    echo "Usage: scripts/windows-mpg123.sh [--prepare]" >&2
    exit 2
    ;;
esac

# shellcheck source=scripts/packages.sh
source scripts/packages.sh
# shellcheck source=scripts/debian-sources.sh
source scripts/debian-sources.sh
scripts/deps.sh "${windows_mpg123_packages[@]}" >&2

# The Linux library's Debian version, e.g. 1.31.2-1+deb12u1: the source package must be the same.
version=$(dpkg-query -W -f='${Version}' libmpg123-dev)
upstream=${version%%-*}
cache=${XDG_CACHE_HOME:-$HOME/.cache}/slideviewer-config
prefix=${SLIDEVIEWER_WINDOWS_MPG123:-$cache/mpg123-$upstream-mingw-w64}

# What is built: the generic decoder in C (the program reads frames and decodes none, so the
# hand-written assembly decoders would only make the DLL larger), no output modules, no network.
host=x86_64-w64-mingw32
configure_options=(
    "--host=$host" --enable-shared --disable-static
    --with-cpu=generic_fpu --with-audio=dummy --with-default-audio=dummy --enable-modules=no
    --enable-network=no
)
# A library built with other options is built again.
options_hash=$(printf '%s\n' "${configure_options[@]}" | sha256sum | cut -c1-12)
stamp=$prefix/.built-from-mpg123-$version-$options_hash

if [ -f "$stamp" ]; then
    echo "libmpg123 $version for Windows is already built in $prefix" >&2
    echo "$prefix"
    exit 0
fi

reach_debian_source mpg123 "$version"
if [ -n "$prepare_only" ]; then
    exit 0
fi

started=$(date +%s)
work=$cache/mpg123-$version-work
rm -rf "$work" "$prefix"
mkdir -p "$work"

echo "== Fetching Debian's source package mpg123 $version" >&2
# Some mirrors lack the upstream signature (.asc) that the source package lists; apt then fails
# although the sources came. dpkg-source below fails with a clear message when they did not.
(cd "$work" && apt-get source -qq --download-only "mpg123=$version" >&2) ||
    echo "apt-get source reported a failure; unpacking what came" >&2
(cd "$work" && dpkg-source --no-check -x ./*.dsc mpg123 >&2)

echo "== Configuring libmpg123 for Windows in $work/mpg123" >&2
(cd "$work/mpg123" && ./configure --prefix="$prefix" "${configure_options[@]}" \
    CC=$host-gcc-posix >"$work/configure.log" 2>&1) || { tail -40 "$work/configure.log" >&2; exit 1; }

echo "== Building libmpg123 for Windows ($(nproc) jobs)" >&2
# The library alone: the player, out123 and syn123 are not built.
library=src/libmpg123/libmpg123.la
(cd "$work/mpg123" && make -j"$(nproc)" "$library" >"$work/build.log" 2>&1 &&
    make install-libLTLIBRARIES install-nodist_includeHEADERS install-includeHEADERS \
        install-pkgconfigDATA lib_LTLIBRARIES="$library" nodist_include_HEADERS=src/libmpg123/mpg123.h \
        include_HEADERS=src/libmpg123/fmt123.h pkgconfig_DATA=libmpg123.pc >"$work/install.log" 2>&1) ||
    { tail -40 "$work/build.log" "$work/install.log" >&2; exit 1; }
# Without the debugging symbols, which would make the DLL five times as large.
$host-strip --strip-unneeded "$prefix"/bin/libmpg123-*.dll

# The license travels with the installer and the zip.
mkdir -p "$prefix/licenses"
cp "$work/mpg123/COPYING" "$prefix/licenses/COPYING.txt"
cp "$work/mpg123/debian/copyright" "$prefix/licenses/debian-copyright.txt"

rm -rf "$work"
touch "$stamp"
echo "== libmpg123 $version for Windows built in $(( $(date +%s) - started )) s into $prefix" >&2
echo "$prefix"
