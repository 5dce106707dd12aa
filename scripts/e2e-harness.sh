# shellcheck shell=bash
# The end-to-end harness, sourced by the scripts that run the built program as
# a user does: the package test, the end-to-end tests, the Windows installer
# check and the start-up benchmarks. A private X server and desktop, the
# processes a script started, a scratch folder, the checks' failure report.

# start_xvfb FOLDER [XVFB_ARGUMENT...]
# Starts Xvfb on a display number it chooses itself and waits until it
# accepts connections; then exports DISPLAY and sets xvfb_pid, for the caller
# to stop it. Its log goes to FOLDER/xvfb.log.
start_xvfb() {
    local folder=$1
    shift
    Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset "$@" \
        3>"$folder/display" >"$folder/xvfb.log" 2>&1 &
    xvfb_pid=$!
    local try
    for ((try = 0; try < 100; try++)); do
        if grep -q '^[0-9]' "$folder/display" 2>/dev/null; then
            DISPLAY=:$(head -n 1 "$folder/display")
            export DISPLAY
            return 0
        fi
        kill -0 "$xvfb_pid" 2>/dev/null || break
        sleep 0.1
    done
    echo "Xvfb did not start:" >&2
    cat "$folder/xvfb.log" >&2
    return 1
}

# The processes a script started with the functions below, oldest first.
started=()

# stop_started: ends them, newest first. For the script's EXIT trap.
stop_started() {
    local i
    for ((i = ${#started[@]} - 1; i >= 0; i--)); do
        kill "${started[i]}" 2>/dev/null || true
        wait "${started[i]}" 2>/dev/null || true
    done
    started=()
}

# retry TRIES COMMAND...: runs COMMAND every tenth of a second until it
# succeeds, at most TRIES times.
retry() {
    local tries=$1 try
    shift
    for ((try = 0; try < tries; try++)); do
        "$@" && return 0
        sleep 0.1
    done
    return 1
}

# start_desktop FOLDER
# A private X server with a window manager, as a user's desktop has: evilwm
# makes a window active when it shows, and its Ctrl+Alt+Escape sends the
# active window WM_DELETE_WINDOW, as a close box does. Both use the server's
# built-in font. Exports DISPLAY; their logs go to FOLDER.
start_desktop() {
    local folder=$1
    start_xvfb "$folder" -fp built-ins || return 1
    started+=("$xvfb_pid")
    evilwm -fn fixed >"$folder/wm.log" 2>&1 &
    started+=($!)
    retry 100 window_manager_running || { echo "the window manager did not start" >&2; return 1; }
}

window_manager_running() { xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; }

# The end-to-end tests' common start.

# require_tools TOOL...: the test fails at once when one of them is missing.
require_tools() {
    local tool
    for tool in "$@"; do
        command -v "$tool" >/dev/null || { echo "FAIL: $tool is missing; scripts/test.sh installs it"; exit 1; }
    done
}

# use_scratch: a new scratch folder in $scratch, which the script's end
# removes together with every process it started, before whatever the script
# had its end do already.
use_scratch() {
    scratch=$(mktemp -d)
    local previous=
    eval "set -- $(trap -p EXIT)"
    [ $# -ge 3 ] && previous=$3
    # shellcheck disable=SC2064 # the earlier trap's text is taken now
    trap "stop_started; rm -rf \"\$scratch\"${previous:+; $previous}" EXIT
}

# fail MESSAGE: the test fails with MESSAGE and the logs in $scratch.
fail() {
    echo "FAIL: $*"
    local log
    for log in "$scratch"/*.log; do
        echo "--- $(basename "$log")"
        cat "$log"
    done
    exit 1
}
