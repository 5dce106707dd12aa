# shellcheck shell=bash
# Sourced by the scripts that run Windows programs under Wine.

# wine_env PREFIX
# A Wine of its own in PREFIX, quiet, 64-bit, with no Mono or Gecko installer and no menu entries or
# file associations written to the home folder, and no X display unless the caller sets one.
wine_env() {
    export WINEPREFIX=$1
    export WINEARCH=win64
    export WINEDEBUG=-all
    export WINEDLLOVERRIDES="mscoree,mshtml,winemenubuilder.exe=d"
    unset DISPLAY WAYLAND_DISPLAY
}

# windows_path PATH: PATH as the Windows programs see it (Z:\...).
windows_path() {
    timeout 60 winepath -w "$1"
}

# mingw_runtime_dir DLL: the folder of one of mingw-w64's runtime DLLs.
mingw_runtime_dir() {
    dirname "$(realpath "$(x86_64-w64-mingw32-g++-posix -print-file-name="$1")")"
}
