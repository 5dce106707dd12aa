# shellcheck shell=bash
# Sourced by the scripts that build the program and its tests: CMake options that compile through
# ccache, which keeps the compiled objects in the cache folder (beside the cached Qt for Windows) from
# one run to the next, so that a run recompiles only what changed. Paths inside the checkout are taken
# relative to it, so a clone in another folder finds the same objects; a build outside the checkout
# (the package's second build, from a copy) compiles everything itself.

# compile_cache_options ARRAY_NAME: sets ARRAY_NAME to the options for cmake's configure step, or to
# none when ccache is not installed.
compile_cache_options() {
    local -n options=$1
    options=()
    if ! command -v ccache >/dev/null 2>&1; then
        return
    fi
    export CCACHE_DIR=${CCACHE_DIR:-${XDG_CACHE_HOME:-$HOME/.cache}/slideviewer-config/ccache}
    export CCACHE_BASEDIR=${CCACHE_BASEDIR:-$PWD}
    export CCACHE_MAXSIZE=${CCACHE_MAXSIZE:-3G}
    # shellcheck disable=SC2034 # a nameref: sets the caller's array
    options=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
}
