#!/usr/bin/env bash
# Installs the Debian packages this project needs, only when some are missing.
# Usage: scripts/deps.sh PACKAGE... (a package may be named more than once)
set -euo pipefail

missing=()
declare -A listed=()
for package in "$@"; do
    if [ -n "${listed[$package]:-}" ]; then
        continue
    fi
    listed[$package]=yes
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$package")
    fi
done
if [ ${#missing[@]} -eq 0 ]; then
    exit 0
fi

echo "Installing missing Debian packages: ${missing[*]}"
sudo=()
if [ "$(id -u)" -ne 0 ]; then
    sudo=(sudo)
fi
export DEBIAN_FRONTEND=noninteractive
"${sudo[@]}" apt-get update -qq
"${sudo[@]}" apt-get install -y -qq "${missing[@]}"
