#!/usr/bin/env bash
# Fuzzes the config.txt reader and the number texts for a bounded time.
# Usage: scripts/fuzz.sh [SECONDS]   (default 20)
# Needs clang++ with its sanitizer and libFuzzer runtimes (Debian: clang,
# libclang-rt-14-dev); without clang++ it says so and skips. Fails on any
# crash, leak, timeout or broken property, and leaves the failing input under
# the build folder, never in the source tree.
# FUZZ_BUILD_DIR overrides the build folder (default build/fuzz).
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${1:-20}
if ! [[ $seconds =~ ^[1-9][0-9]*$ ]]; then
    echo "fuzz.sh: SECONDS must be a positive whole number, got '$seconds'" >&2
    exit 2
fi

if ! command -v clang++ >/dev/null 2>&1; then
    echo "fuzzing skipped: clang++ is not installed"
    exit 0
fi

build=${FUZZ_BUILD_DIR:-build/fuzz}
mkdir -p "$build"
build=$(cd "$build" && pwd)
artifacts=$build/fuzz-artifacts
mkdir -p "$artifacts"

echo "== Building config_fuzzer in $build"
CXX=clang++ cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DSLIDEVIEWER_WINDOW=OFF -DSLIDEVIEWER_FUZZ=ON >/dev/null
cmake --build "$build" -j2 --target config_fuzzer

work=$(mktemp -d "${TMPDIR:-/tmp}/config_fuzzer.XXXXXX")
trap 'rm -rf "$work"' EXIT
cp -r tests/fuzz/corpus "$work/corpus"

echo "== Fuzzing for $seconds s (failing inputs go to $artifacts/)"
export ASAN_OPTIONS=detect_leaks=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
status=0
# The outer timeout only guards against a fuzzer that stops answering;
# libFuzzer itself stops after max_total_time.
timeout --kill-after=10 $((seconds + 60)) \
    "$build/tests/fuzz/config_fuzzer" \
    -max_total_time="$seconds" -timeout=5 -rss_limit_mb=512 -max_len=8192 \
    -artifact_prefix="$artifacts/" -print_final_stats=1 \
    "$work/corpus" >"$work/log" 2>&1 || status=$?

if [ "$status" -ne 0 ]; then
    cp "$work/log" "$artifacts/last-failure.log"
    grep -m 8 -E 'property violated|ERROR:|SUMMARY:|Test unit written|^artifact_prefix' "$work/log" || tail -n 30 "$work/log"
    echo "fuzz.sh: config_fuzzer failed (exit $status)." >&2
    echo "Full log: $artifacts/last-failure.log; failing inputs, newest first:" >&2
    ls -t "$artifacts" | grep -v '^last-failure.log$' | head -n 5 | sed "s|^|  $artifacts/|" >&2 || true
    echo "Replay one with: $build/tests/fuzz/config_fuzzer FILE" >&2
    exit 1
fi
grep -E '^(Done|stat::number_of_executed_units|stat::peak_rss_mb)' "$work/log" || true
echo "fuzz.sh: no failures in $seconds s"
