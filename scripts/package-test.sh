#!/usr/bin/env bash
# Builds the Debian package of slideviewer-config and checks it: lintian must have nothing to say
# (no error, no warning); its menu entry and AppStream description must pass their validators, the
# description also with the optional web addresses given; installed, the program must show its window
# with its title in a virtual X display, and its "Cancel and exit" button must end it with exit code 0;
# and a second build of the same sources, copied to another folder with new file times, must give a
# byte-identical package.
# As root the package is installed with dpkg -i (and removed again afterwards, unless it was installed
# before); otherwise it is unpacked into a temporary folder and started from there. Installs the Debian
# packages it needs when they are missing. Needs a git checkout: file times in the package are those of
# the last commit (SOURCE_DATE_EPOCH).
# PACKAGE_BUILD_DIR overrides the build folder (default build/package); SLIDEVIEWER_SCREENSHOT_URL and
# SLIDEVIEWER_HOMEPAGE_URL, where set, go into the package's AppStream description.
set -euo pipefail
cd "$(dirname "$0")/.."
# shellcheck source=scripts/e2e-harness.sh
source scripts/e2e-harness.sh

# shellcheck source=scripts/packages.sh
source scripts/packages.sh
# shellcheck source=scripts/compile-cache.sh
source scripts/compile-cache.sh

echo "== Checking the build and packaging packages"
scripts/deps.sh "${package_test_packages[@]}"

build=${PACKAGE_BUILD_DIR:-build/package}
mkdir -p "$build"
build=$(cd "$build" && pwd)
app_id=io.github.slideviewer_config.SlideviewerConfig
title="3D slide rotary viewer configuration 1.0"

work=$(mktemp -d "${TMPDIR:-/tmp}/package-test.XXXXXX")
xvfb_pid=
program_pid=
installed_here=
cleanup() {
    if [ -n "$program_pid" ]; then kill "$program_pid" 2>/dev/null || true; fi
    if [ -n "$xvfb_pid" ]; then kill "$xvfb_pid" 2>/dev/null || true; fi
    if [ -n "$installed_here" ]; then
        echo "== Removing the package again"
        dpkg -r slideviewer-config >/dev/null || true
    fi
    rm -rf "$work"
}
trap cleanup EXIT

if ! SOURCE_DATE_EPOCH=$(git log -1 --format=%ct 2>/dev/null); then
    echo "package-test.sh: needs a git checkout, for the time of the last commit" >&2
    exit 1
fi
export SOURCE_DATE_EPOCH
echo "SOURCE_DATE_EPOCH=$SOURCE_DATE_EPOCH ($(date -u -d "@$SOURCE_DATE_EPOCH" '+%F %T UTC'), the last commit)"

# build_package SOURCE BUILD: builds the package of SOURCE in BUILD and prints its path.
build_package() {
    local cache_options=()
    compile_cache_options cache_options
    cmake -S "$1" -B "$2" -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF "${cache_options[@]}" \
        -DSLIDEVIEWER_SCREENSHOT_URL="${SLIDEVIEWER_SCREENSHOT_URL:-}" \
        -DSLIDEVIEWER_HOMEPAGE_URL="${SLIDEVIEWER_HOMEPAGE_URL:-}" >/dev/null
    cmake --build "$2" -j2 >&2
    rm -f "$2"/slideviewer-config_*.deb
    # CPack's archive headers take cpack's umask (the build's does not matter): the usual one.
    (cd "$2" && umask 022 && cpack -G DEB) >&2
    local debs=("$2"/slideviewer-config_*.deb)
    echo "${debs[0]}"
}

echo "== Building the package in $build"
deb=$(build_package . "$build")
echo "== $(basename "$deb")"
dpkg-deb --field "$deb" Package Version Architecture Maintainer Depends Recommends
# The card check loads libmpg123 and libblkid itself, so dpkg-shlibdeps cannot name them.
for library in libmpg123-0 libblkid1; do
    if ! dpkg-deb --field "$deb" Depends | grep -q "\b$library\b"; then
        echo "package-test.sh: the package does not depend on $library, which the program loads" >&2
        exit 1
    fi
done
dpkg-deb --contents "$deb" | awk '$NF !~ /\/$/ { print "  " $NF }'

echo "== lintian $(lintian --version | awk '{ print $2 }')"
# lintian warns when it runs as root; that is no finding about the package.
lintian_status=0
lintian --fail-on error,warning "$deb" >"$work/lintian.log" 2>&1 || lintian_status=$?
grep -v '^running with root privileges is not recommended!$' "$work/lintian.log" || true
if [ "$lintian_status" -ne 0 ]; then
    echo "package-test.sh: lintian found errors or warnings (exit code $lintian_status)" >&2
    exit 1
fi
echo "lintian: no errors or warnings"

echo "== Validating the menu entry and the AppStream description it ships"
dpkg-deb --extract "$deb" "$work/unpacked"
desktop-file-validate "$work/unpacked/usr/share/applications/$app_id.desktop"
echo "desktop-file-validate: no complaints"
# --no-net: web addresses are checked for their form only.
appstreamcli validate --no-net --pedantic "$work/unpacked/usr/share/metainfo/$app_id.metainfo.xml"
# The description with a home page and a screenshot, as a build that is given their addresses makes it.
# example.org is reserved for examples (RFC 2606): these addresses go into no package.
cmake -S . -B "$work/with-addresses" -DBUILD_TESTING=OFF \
    -DSLIDEVIEWER_SCREENSHOT_URL=https://example.org/slideviewer-config/window.png \
    -DSLIDEVIEWER_HOMEPAGE_URL=https://example.org/slideviewer-config/ >/dev/null
grep -E '<(url|image)' "$work/with-addresses/packaging/$app_id.metainfo.xml"
appstreamcli validate --no-net --pedantic "$work/with-addresses/packaging/$app_id.metainfo.xml"

if [ "$(id -u)" -eq 0 ]; then
    if ! dpkg-query -W -f='${Status}' slideviewer-config 2>/dev/null | grep -q "install ok installed"; then
        installed_here=yes
    fi
    echo "== Installing with dpkg -i"
    dpkg -i "$deb"
    program=/usr/bin/slideviewer-config
else
    echo "== Not root: starting the program from the unpacked package instead of installing it"
    program=$work/unpacked/usr/bin/slideviewer-config
fi

echo "== Starting $program in a virtual X display"
start_xvfb "$work"
export QT_QPA_PLATFORM=xcb

# An empty working folder, so that the program finds no config.txt to load.
mkdir "$work/cwd"
(cd "$work/cwd" && exec "$program") >"$work/program.log" 2>&1 &
program_pid=$!
window=$(timeout 20 xdotool search --sync --onlyvisible --name "^$title\$" | head -n 1) || true
if [ -z "$window" ]; then
    echo "package-test.sh: no window titled \"$title\" within 20 s" >&2
    cat "$work/program.log" >&2
    exit 1
fi
echo "window $window: \"$(xdotool getwindowname "$window")\""
xdotool getwindowgeometry "$window" | sed 's/^/  /'

# "Cancel and exit" sits at 600, 62 with a size of 96 x 25 in the window.
xdotool mousemove --window "$window" 648 74 click 1
status=0
timeout 10 tail --pid="$program_pid" -f /dev/null || status=$?
if [ "$status" -ne 0 ]; then
    echo "package-test.sh: the program did not end after \"Cancel and exit\"" >&2
    exit 1
fi
wait "$program_pid" || status=$?
program_pid=
if [ "$status" -ne 0 ]; then
    echo "package-test.sh: the program ended with exit code $status" >&2
    cat "$work/program.log" >&2
    exit 1
fi
echo "package-test.sh: the installed program showed its window and ended with exit code 0"

echo "== Building the package again from a copy of the sources in another folder, with new file times" \
    "and another umask for the build"
mkdir "$work/again"
git ls-files -z --cached --others --exclude-standard |
    while IFS= read -r -d '' file; do if [ -f "$file" ]; then printf '%s\0' "$file"; fi; done |
    tar --null --no-recursion -T - -cf - | tar -xf - --touch -C "$work/again"
again=$(umask 0002 && build_package "$work/again" "$work/again/build/package")
if ! cmp "$deb" "$again"; then
    echo "package-test.sh: the two builds differ; what differs:" >&2
    if command -v diffoscope >/dev/null; then
        diffoscope "$deb" "$again" >&2 || true
    else
        describe() { dpkg-deb --info "$1"; dpkg-deb --info "$1" md5sums; dpkg-deb --contents "$1"; }
        diff <(describe "$deb") <(describe "$again") >&2 || true
        echo "(diffoscope shows more)" >&2
    fi
    exit 1
fi
echo "package-test.sh: two builds in different folders at different times gave the same package," \
    "$(sha256sum "$deb" | cut -c1-16)..."
