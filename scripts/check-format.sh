#!/usr/bin/env bash
# Fails when a C++ file of the project is not formatted as .clang-format says.
set -euo pipefail
cd "$(dirname "$0")/.."
files=$(git ls-files '*.cpp' '*.h' 2>/dev/null || true)
# No files means the wrong folder or no git: nothing was checked, which is no pass.
[ -n "$files" ] || { echo "check-format: no C++ files found" >&2; exit 1; }
# shellcheck disable=SC2086
clang-format --dry-run --Werror $files
