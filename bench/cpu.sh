#!/usr/bin/env bash
# CPU seconds that build/zorvy uses over 60 s of playing a song with its window visible
# (VU meter running) under Xvfb, with the silent real-time output.
# Usage: bench/cpu.sh [BUILD_DIR] [SECONDS]
set -euo pipefail
build=${1:-build}
seconds=${2:-60}
# shellcheck source=bench/xvfb-session.sh
source "$(dirname "$0")/xvfb-session.sh" 98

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
