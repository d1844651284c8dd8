#!/usr/bin/env bash
# Start-up time to a visible window and resident memory two seconds after start, of
# build/zorvy against a minimal Qt program that shows one 350x200 image.
# Usage: bench/startup.sh [BUILD_DIR] [RUNS]    (starts its own Xvfb)
set -euo pipefail
build=${1:-build}
runs=${2:-10}
# shellcheck source=bench/xvfb-session.sh
source "$(dirname "$0")/xvfb-session.sh" 97

# Milliseconds from exec to the first visible window of the process.
time_to_window() {
    local start pid now
    start=$(date +%s%N)
    "$@" >/dev/null 2>&1 &
    pid=$!
    until xdotool search --onlyvisible --pid "$pid" >/dev/null 2>&1; do sleep 0.002; done
    now=$(date +%s%N)
    kill "$pid"; wait "$pid" 2>/dev/null || true
    echo $(((now - start) / 1000000))
}

rss_after_2s() {
    local pid rss
    "$@" >/dev/null 2>&1 &
    pid=$!
    sleep 2
    rss=$(awk '/VmRSS/ {print $2}' "/proc/$pid/status")
    kill "$pid"; wait "$pid" 2>/dev/null || true
    echo $((rss / 1024))
}

median() { sort -n | awk '{a[NR] = $1} END {print a[int((NR + 1) / 2)]}'; }

measure() {
    local name=$1; shift
    local times=() t
    for _ in $(seq "$runs"); do times+=("$(time_to_window "$@")"); done
    t=$(printf '%s\n' "${times[@]}" | median)
    printf '%-10s first window: median %4d ms of %d runs (%s)   RSS after 2 s: %d MiB\n' \
        "$name" "$t" "$runs" "${times[*]}" "$(rss_after_2s "$@")"
}

measure minimal "$build/zorvy-minimal"
measure zorvy "$build/zorvy"
