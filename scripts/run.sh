#!/usr/bin/env bash
# Installs what is missing, builds the player into build/ and starts it with the given files.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/deps.sh
cmake --preset dev >/dev/null
cmake --build build --parallel "$(nproc)" --target zorvy zorvy_skins
exec ./build/zorvy "$@"
