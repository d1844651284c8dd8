#!/usr/bin/env bash
# CPU seconds that build/zorvy uses over 60 s of playing a song with its window visible
# (VU meter running) under Xvfb, with the silent real-time output.
# Usage: bench/cpu.sh [BUILD_DIR] [SECONDS]
set -euo pipefail
build=${1:-build}
seconds=${2:-60}
work=$(mktemp -d)
export XDG_CONFIG_HOME="$work/config" XDG_RUNTIME_DIR="$work/run" ZORVY_AUDIO=test
mkdir -p "$XDG_CONFIG_HOME" "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
unset QT_QPA_PLATFORM

Xvfb :98 -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
trap 'kill $xvfb 2>/dev/null; rm -rf "$work"' EXIT
export DISPLAY=:98
sleep 1

sox -q -n -r 44100 -c 2 "$work/song.wav" synth $((seconds + 10)) sine 440 sine 660 remix 1 2
lame --silent -b 192 "$work/song.wav" "$work/song.mp3"
rm "$work/song.wav"

"$build/zorvy" "$work/song.mp3" >/dev/null 2>&1 &
pid=$!
sleep 2
ticks=$(getconf CLK_TCK)
cpu() { awk '{print $14 + $15}' "/proc/$pid/stat"; }
before=$(cpu)
sleep "$seconds"
after=$(cpu)
kill "$pid"; wait "$pid" 2>/dev/null || true
awk -v t=$((after - before)) -v hz="$ticks" -v s="$seconds" \
    'BEGIN {printf "CPU over %d s of playing: %.2f s (%.2f s per minute)\n", s, t / hz, t / hz * 60 / s}'
