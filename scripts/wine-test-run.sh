#!/usr/bin/env bash
# CTest's emulator for the Windows tests: runs one test program under Wine. Now and then Wine itself
# dies of a signal as a test program ends (once a segmentation fault, after 12 s, when the program's
# tests had all passed: no Windows exception, which Wine would have reported and turned into an exit
# code). Then the program is run once more, and this is said on the standard error; a test program
# that fails, or crashes as a Windows program, fails as it is. Only SIGSEGV, SIGBUS and SIGABRT count:
# the statuses they give (139, 135, 134) are no Windows exception code's last byte, which is what Wine
# turns a crash into.
# Usage: wine-test-run.sh PROGRAM [ARGUMENT...]
status=0
wine "$@" || status=$?
if ((status == 128 + 11 || status == 128 + 7 || status == 128 + 6)); then
    echo "wine-test-run.sh: Wine died of signal $((status - 128)) ($(kill -l "$status")) running $1;" \
        "running it once more" >&2
    status=0
    wine "$@" || status=$?
fi
exit "$status"
