# shellcheck shell=bash
# Sourced by the scripts whose steps need a UTF-8 locale: Wine maps file names through the locale of the
# Unix side, so without one a Windows program cannot make a folder with non-ASCII letters in its name.

# use_utf8_locale: keeps the caller's locale when it works and is UTF-8; otherwise (none set, as in a
# fresh container, one that is not UTF-8, or one that is not installed) switches to C.UTF-8, which every
# Debian system has.
use_utf8_locale() {
    if [ "$(locale charmap 2>/dev/null)" != UTF-8 ]; then
        export LANG=C.UTF-8 LC_ALL=C.UTF-8
    fi
}
