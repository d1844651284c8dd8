#!/usr/bin/env bash
# CPU seconds per minute of music that build/zorvy uses while it plays a song with its window
# visible (VU meter running; the song's level rises and falls three times a second, so the
# bars move as they do with music) under Xvfb, beside the mpg123 command-line player on the
# same song over the same span, in interleaved rounds; medians, and the median of the
# per-round ratios.
#   silent:  zorvy on its silent real-time output; mpg123 decoding to no output (-t), which is
#            the decode work alone (it has no paced silent output)
#   default: both on the default output, a private sound server with a null sink (only when
#            pulseaudio is installed)
# Usage: bench/cpu.sh [BUILD_DIR] [SECONDS] [ROUNDS]
set -euo pipefail
build=${1:-build}
seconds=${2:-60}
rounds=${3:-3}
# shellcheck source=bench/xvfb-session.sh
source "$(dirname "$0")/xvfb-session.sh"

sox -q -n -r 44100 -c 2 "$work/song.wav" synth $((seconds + 10)) sine 440 sine 660 remix 1 2 tremolo 3 70
lame --silent -b 192 "$work/song.wav" "$work/song.mp3"
rm "$work/song.wav"
ticks=$(getconf CLK_TCK)

# CPU seconds of a process over $seconds, from 2 s after its start; a fresh settings folder
# each time, so no run restores the playlist of the one before.
cpu_while_playing() {
    local pid before after
    rm -rf "$XDG_CONFIG_HOME" && mkdir -p "$XDG_CONFIG_HOME"
    "$@" >/dev/null 2>&1 &
    pid=$!
    sleep 2
    before=$(awk '{print $14 + $15}' "/proc/$pid/stat")
    sleep "$seconds"
    after=$(awk '{print $14 + $15}' "/proc/$pid/stat")
    kill "$pid"; wait "$pid" 2>/dev/null || true
    awk -v t=$((after - before)) -v hz="$ticks" 'BEGIN {printf "%.3f\n", t / hz}'
}

# CPU seconds of mpg123 decoding $seconds of the song to no output.
cpu_decoding() {
    local frames=$((seconds * 44100 / 1152))
    /usr/bin/env time -f '%U %S' mpg123 -q -t -n "$frames" "$work/song.mp3" 2>&1 >/dev/null \
        | awk '{printf "%.3f\n", $1 + $2}'
}

declare -A cpu
kinds=(zorvy-silent mpg123-silent)
[ -n "$pulse" ] && kinds+=(zorvy-default mpg123-default)
for round in $(seq "$rounds"); do
    # Each round starts with another kind, so a change of load falls on all of them.
    n=${#kinds[@]}
    for i in $(seq 0 $((n - 1))); do
        kind=${kinds[$(((i + round) % n))]}
        case $kind in
        zorvy-silent) v=$(cpu_while_playing "$build/zorvy" "$work/song.mp3") ;;
        mpg123-silent) v=$(cpu_decoding) ;;
        zorvy-default) v=$(cpu_while_playing env -u ZORVY_AUDIO "$build/zorvy" "$work/song.mp3") ;;
        mpg123-default) v=$(cpu_while_playing mpg123 -q -o pulse "$work/song.mp3") ;;
        esac
        cpu[$kind]+="$v "
    done
done

echo "CPU per minute of music over $seconds s, $rounds rounds (load: $(cut -d' ' -f1-3 /proc/loadavg))"
for output in silent default; do
    [ -n "${cpu[zorvy-$output]:-}" ] || continue
    for who in zorvy mpg123; do
        m=$(printf '%s\n' ${cpu[$who-$output]} | median)
        printf '%-7s %-7s median %.2f s per minute   (rounds: %s)\n' "$who" "$output" \
            "$(awk -v c="$m" -v s="$seconds" 'BEGIN {print c * 60 / s}')" "${cpu[$who-$output]}"
    done
    ratio=$(paste <(printf '%s\n' ${cpu[zorvy-$output]}) <(printf '%s\n' ${cpu[mpg123-$output]}) \
        | awk '$2 > 0 {print $1 / $2}' | median)
    printf '%-15s zorvy / mpg123: median of per-round ratios %.2f\n' "$output" "$ratio"
done
