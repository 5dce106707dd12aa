# shellcheck shell=bash
# Sourced by the scripts that cross-build a library from Debian's own source package.

# reach_debian_source PACKAGE VERSION: makes `apt-get source PACKAGE=VERSION` work. Debian's archive
# gives the sources once a deb-src entry stands beside each deb entry; they are added (through sudo
# as a user) when apt cannot find the source yet.
reach_debian_source() {
    if apt-get source --print-uris "$1=$2" >/dev/null 2>&1; then
        return 0
    fi
    echo "== Adding deb-src entries for Debian's sources" >&2
    local sudo=()
    [ "$(id -u)" -ne 0 ] && sudo=(sudo)
    local list=/etc/apt/sources.list.d/slideviewer-config-deb-src.sources
    sed -n '/^Types:.*\bdeb\b/,/^$/p' /etc/apt/sources.list.d/debian.sources 2>/dev/null |
        sed 's/^Types:.*/Types: deb-src/' | "${sudo[@]}" tee "$list" >/dev/null
    if [ ! -s "$list" ]; then
        grep -h '^deb ' /etc/apt/sources.list 2>/dev/null | sed 's/^deb /deb-src /' |
            "${sudo[@]}" tee "${list%.sources}.list" >/dev/null
        "${sudo[@]}" rm -f "$list"
    fi
    "${sudo[@]}" apt-get update -qq
}
