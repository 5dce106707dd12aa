#!/usr/bin/env bash
# Fuzzes for a bounded time each: the config.txt reader and the number texts
# (config_fuzzer), the audio check of an MP3 track (track_audio_fuzzer), then
# a whole load in the real window, offscreen (load_fuzzer).
# Usage: scripts/fuzz.sh [SECONDS]   (default 20, for each fuzzer)
# Needs clang++ with its sanitizer and libFuzzer runtimes (Debian: clang,
# libclang-rt-14-dev) and Qt 6 Widgets; without clang++ it says so and skips.
# Fails on any crash, leak, timeout or broken property, and leaves the failing
# input under the build folder, never in the source tree.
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

echo "== Building config_fuzzer, track_audio_fuzzer and load_fuzzer in $build"
# shellcheck source=scripts/compile-cache.sh
source scripts/compile-cache.sh
cache_options=()
compile_cache_options cache_options
# A unity build, each target's sources in one compile, as for the other test builds.
CXX=clang++ cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DSLIDEVIEWER_WINDOW=ON -DSLIDEVIEWER_FUZZ=ON -DCMAKE_UNITY_BUILD=ON "${cache_options[@]}" >/dev/null
cmake --build "$build" -j2 --target config_fuzzer track_audio_fuzzer load_fuzzer

work=$(mktemp -d "${TMPDIR:-/tmp}/fuzz.XXXXXX")
trap 'rm -rf "$work"' EXIT
# The load fuzzer's own folders go here too, so that a crash leaves none behind.
mkdir "$work/tmp"
export TMPDIR=$work/tmp
export ASAN_OPTIONS=detect_leaks=1
export LSAN_OPTIONS=suppressions=$PWD/tests/fuzz/lsan.supp:print_suppressions=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1

# run_fuzzer NAME CORPUS_FOLDER... -- LIBFUZZER_OPTION...
run_fuzzer() {
    local name=$1
    shift
    local corpus=$work/corpus-$name
    mkdir "$corpus"
    while [ "$1" != "--" ]; do
        # Seeds are the folder's files; its subfolders have their own fuzzers.
        find "$1" -maxdepth 1 -type f -exec cp -t "$corpus/" {} +
        shift
    done
    shift

    echo "== Fuzzing with $name for $seconds s (failing inputs go to $artifacts/)"
    local log=$work/$name.log status=0
    # The outer timeout only guards against a fuzzer that stops answering;
    # libFuzzer itself stops after max_total_time.
    timeout --kill-after=10 $((seconds + 60)) \
        "$build/tests/fuzz/$name" \
        -max_total_time="$seconds" -max_len=8192 \
        -artifact_prefix="$artifacts/" -print_final_stats=1 \
        "$@" "$corpus" >"$log" 2>&1 || status=$?

    if [ "$status" -ne 0 ]; then
        cp "$log" "$artifacts/last-failure.log"
        grep -m 8 -E 'property violated|ERROR:|SUMMARY:|Test unit written|^artifact_prefix' "$log" || tail -n 30 "$log"
        echo "fuzz.sh: $name failed (exit $status)." >&2
        echo "Full log: $artifacts/last-failure.log; failing inputs, newest first:" >&2
        ls -t "$artifacts" | grep -v '^last-failure.log$' | head -n 5 | sed "s|^|  $artifacts/|" >&2 || true
        echo "Replay one with: $build/tests/fuzz/$name FILE" >&2
        exit 1
    fi
    grep -E '^(Done|stat::number_of_executed_units|stat::peak_rss_mb)' "$log" || true
}

run_fuzzer config_fuzzer tests/fuzz/corpus -- -timeout=5 -rss_limit_mb=512
run_fuzzer track_audio_fuzzer tests/fixtures/audio -- -timeout=5 -rss_limit_mb=512
# The load fuzzer keeps one window with Qt for the whole run.
run_fuzzer load_fuzzer tests/fuzz/corpus tests/fixtures -- \
    -timeout=10 -rss_limit_mb=2048 -dict=tests/fuzz/load_fuzzer.dict
echo "fuzz.sh: no failures in $seconds s of each fuzzer"
