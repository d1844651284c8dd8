#!/usr/bin/env bash
# Installs what is missing, then runs these steps in order and fails at the first that fails:
#  1. the code is formatted as .clang-format says (it takes seconds, so it goes first);
#  2. the release build in build-ci/ (player, tools, skins, benchmarks) builds without warnings;
#  3. the whole test suite runs under AddressSanitizer, LeakSanitizer and UndefinedBehaviorSanitizer
#     (build-asan/, clang);
#  4. every fuzz target runs for 20 s, one per core side by side (scripts/fuzz.sh), built in the
#     same build-asan/: the library is compiled once for both.
# Each step's time is printed. The whole-corpus sweeps run when ZORVY_CORPUS_DIR, or
# ../shared/corpus beside this checkout, is a folder; ctest reports them as skipped otherwise.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/deps.sh
jobs="$(nproc)"
launcher=()
if command -v ccache >/dev/null; then
    launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi

step() { # title command...
    local title=$1 began=$SECONDS
    shift
    echo "== $title"
    "$@"
    echo "== $title: $((SECONDS - began)) s"
}

release_build() {
    cmake --preset ci "${launcher[@]}" >/dev/null
    cmake --build build-ci --parallel "$jobs"
}

sanitizer_tests() {
    cmake --preset asan "${launcher[@]}" >/dev/null
    cmake --build build-asan --parallel "$jobs"
    ctest --test-dir build-asan --output-on-failure --parallel "$jobs"
}

began=$SECONDS
step "format check" ./scripts/check-format.sh
step "release build, warnings as errors" release_build
step "tests under ASan, LSan and UBSan" sanitizer_tests
step "fuzz targets, 20 s each" ./scripts/fuzz.sh 20
echo "All tests passed in $((SECONDS - began)) s."
