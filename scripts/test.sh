#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test; fails when any test fails.
#  1. the release build in build/ (player, tools, skins, benchmarks) must build without warnings;
#  2. the whole test suite runs under AddressSanitizer + UndefinedBehaviorSanitizer (build-asan/);
#  3. the code is formatted as .clang-format says.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/deps.sh
jobs="$(nproc)"

cmake --preset ci >/dev/null
cmake --build build --parallel "$jobs"

cmake --preset asan >/dev/null
cmake --build build-asan --parallel "$jobs"
ctest --test-dir build-asan --output-on-failure --parallel "$jobs"

./scripts/check-format.sh
echo "All tests passed."
