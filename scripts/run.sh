#!/usr/bin/env bash
# Builds slideviewer-config and starts it in the current folder, so that a
# config.txt there is loaded at once. Installs the Debian packages it needs
# when they are missing.
set -euo pipefail
here=$(pwd)
cd "$(dirname "$0")/.."

# shellcheck source=scripts/packages.sh
source scripts/packages.sh

echo "== Checking the build packages"
scripts/deps.sh "${program_packages[@]}"

echo "== Building in build/release"
cmake -S . -B build/release -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF >/dev/null
cmake --build build/release -j"$(nproc)" --target slideviewer-config

echo "== Starting slideviewer-config in $here"
program=$PWD/build/release/slideviewer-config
cd "$here"
exec "$program"
