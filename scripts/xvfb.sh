# shellcheck shell=bash
# Sourced by the scripts that need a private X server: the package test, the
# end-to-end test and the start-up benchmarks.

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
