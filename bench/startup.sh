#!/usr/bin/env bash
# Start-up time to a visible window and resident memory two seconds after start, of
# build/zorvy against a minimal Qt program that shows one 350x200 image.
# Usage: bench/startup.sh [BUILD_DIR] [RUNS]    (starts its own Xvfb)
set -euo pipefail
build=${1:-build}
runs=${2:-10}
work=$(mktemp -d)
export XDG_CONFIG_HOME="$work/config" XDG_RUNTIME_DIR="$work/run" ZORVY_AUDIO=test
mkdir -p "$XDG_CONFIG_HOME" "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
unset QT_QPA_PLATFORM

Xvfb :97 -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
trap 'kill $xvfb 2>/dev/null; rm -rf "$work"' EXIT
export DISPLAY=:97
sleep 1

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
