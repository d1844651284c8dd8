#!/usr/bin/env bash
# CPU seconds per minute of music that build/zorvy uses while it plays a song (the song's level
# rises and falls three times a second, so the VU meter's bars move as they do with music)
# under Xvfb, beside the mpg123 command-line player on the same song over the same span, in
# interleaved rounds; medians, and the median of the per-round ratios, each beside its goal.
#   silent:  zorvy on its silent real-time output; mpg123 decoding to no output (-t), which is
#            the decode work alone (it has no paced silent output)
#   default: both on the default output, a private sound server with a null sink (only when
#            pulseaudio is installed); zorvy with its window shown (goal: at most 2 times
#            mpg123) and minimized by its own minimize element (goal: at most 1.15 times)
#   stopped: zorvy with its window shown and nothing to play: CPU per minute (goal under 0.02 s)
#            and wake-ups a second of all its threads (goal at most 1)
# Usage: bench/cpu.sh [BUILD_DIR] [SECONDS] [ROUNDS]
#   KINDS="zorvy-default mpg123-default" bench/cpu.sh ...   runs only those kinds
set -euo pipefail
build=${1:-build}
seconds=${2:-60}
rounds=${3:-3}
# shellcheck source=bench/xvfb-session.sh
source "$(dirname "$0")/xvfb-session.sh"

make_song $((seconds + 10)) tremolo 3 70

# A value of the skin's layout file.
cfg_value() { # section key
    awk -v s="[$1]" -v k="$2" -F= '
        tolower($0) == tolower(s) { inside = 1; next }
        /^\[/ { inside = 0 }
        inside && tolower($1) == tolower(k) { gsub(/\r/, "", $2); print $2; exit }' \
        "$build/Skins/Zorvy/Zorvy.cfg"
}

# Context switches of all the process's threads so far: each is a wake-up of one of them.
switches() {
    cat "/proc/$1"/task/*/status 2>/dev/null |
        awk '/^(non)?voluntary_ctxt_switches/ {n += $2} END {print n}'
}

# Each thread's CPU time so far, "tid nanoseconds": the scheduler's own exact count. The user
# and system times of /proc/PID/stat are sampled at the clock's ticks, which miss or over-count
# threads that run for less than a tick at a time, as a player's do, and more so when the other
# core is busy.
thread_times() {
    local task
    for task in "/proc/$1"/task/*; do
        [ -r "$task/schedstat" ] && echo "${task##*/} $(cut -d' ' -f1 "$task/schedstat")"
    done 2>/dev/null || true
}

# CPU seconds of a process over $seconds, from 2 s after its start (with $minimize set, after
# a press on its minimize element), and its wake-ups a second; a fresh settings folder each
# time, so no run restores the playlist of the one before.
measure() {
    local pid before after woken window
    rm -rf "$XDG_CONFIG_HOME" && mkdir -p "$XDG_CONFIG_HOME"
    "$@" >/dev/null 2>&1 &
    pid=$!
    sleep 2
    if [ -n "${minimize:-}" ]; then
        for _ in $(seq 100); do
            window=$(xdotool search --onlyvisible --pid "$pid" 2>/dev/null | head -n 1) || true
            [ -n "$window" ] && break
            sleep 0.1
        done
        xdotool mousemove --window "$window" $(($(cfg_value "Main Minimize" X1) + 2)) \
            $(($(cfg_value "Main Minimize" Y1) + 2)) click 1
        sleep 0.5
    fi
    thread_times "$pid" >"$work/before"
    woken=$(switches "$pid")
    sleep "$seconds"
    thread_times "$pid" >"$work/after"
    woken=$(($(switches "$pid") - woken))
    kill "$pid"; wait "$pid" 2>/dev/null || true
    # Threads that began within the span count whole; one that ended within it is lost.
    awk -v w="$woken" -v s="$seconds" '
        NR == FNR { before[$1] = $2; next }
        { ns += $2 - before[$1] }
        END { printf "%.3f:%.1f\n", ns / 1e9, w / s }' "$work/before" "$work/after"
}

# CPU seconds of mpg123 decoding $seconds of the song to no output.
cpu_decoding() {
    local frames=$((seconds * 44100 / 1152))
    /usr/bin/env time -f '%U %S' mpg123 -q -t -n "$frames" "$work/song.mp3" 2>&1 >/dev/null \
        | awk '{printf "%.3f:0\n", $1 + $2}'
}

declare -A cpu wakes
if [ -n "${KINDS:-}" ]; then
    read -r -a kinds <<<"$KINDS"
else
    kinds=(zorvy-silent mpg123-silent zorvy-stopped)
    [ -n "$pulse" ] && kinds+=(zorvy-default zorvy-hidden mpg123-default)
fi
for round in $(seq "$rounds"); do
    # Each round starts with another kind, so a change of load falls on all of them.
    n=${#kinds[@]}
    for i in $(seq 0 $((n - 1))); do
        kind=${kinds[$(((i + round) % n))]}
        case $kind in
        zorvy-silent) v=$(measure "$build/zorvy" "$work/song.mp3") ;;
        mpg123-silent) v=$(cpu_decoding) ;;
        zorvy-stopped) v=$(measure "$build/zorvy") ;;
        zorvy-default) v=$(measure env -u ZORVY_AUDIO "$build/zorvy" "$work/song.mp3") ;;
        zorvy-hidden) v=$(minimize=1 measure env -u ZORVY_AUDIO "$build/zorvy" "$work/song.mp3") ;;
        mpg123-default) v=$(measure mpg123 -q -o pulse "$work/song.mp3") ;;
        esac
        cpu[$kind]+="${v%%:*} "
        wakes[$kind]+="${v##*:} "
    done
done

per_minute() { awk -v c="$1" -v s="$seconds" 'BEGIN {printf "%.3f", c * 60 / s}'; }
ratio() {
    paste <(printf '%s\n' ${cpu[$1]}) <(printf '%s\n' ${cpu[$2]}) | awk '$2 > 0 {print $1 / $2}' \
        | median
}
echo "CPU per minute over $seconds s, $rounds rounds (load: $(cut -d' ' -f1-3 /proc/loadavg))"
for kind in "${kinds[@]}"; do
    m=$(printf '%s\n' ${cpu[$kind]} | median)
    w=$(printf '%s\n' ${wakes[$kind]} | median)
    printf '%-15s median %.3f s per minute, %5.1f wake-ups a second   (rounds: %s)\n' "$kind" \
        "$(per_minute "$m")" "$w" "${cpu[$kind]% }"
done
[ -n "${cpu[zorvy-silent]:-}" ] && [ -n "${cpu[mpg123-silent]:-}" ] &&
    printf 'silent:  zorvy / mpg123 decoding alone: %.2f\n' "$(ratio zorvy-silent mpg123-silent)"
[ -n "${cpu[zorvy-default]:-}" ] && [ -n "${cpu[mpg123-default]:-}" ] &&
    printf 'shown:   zorvy / mpg123: %.2f (goal <= 2.00)\n' "$(ratio zorvy-default mpg123-default)"
[ -n "${cpu[zorvy-hidden]:-}" ] && [ -n "${cpu[mpg123-default]:-}" ] &&
    printf 'hidden:  zorvy / mpg123: %.2f (goal <= 1.15)\n' "$(ratio zorvy-hidden mpg123-default)"
if [ -n "${cpu[zorvy-stopped]:-}" ]; then
    printf 'stopped: %.3f s per minute (goal < 0.02), %.1f wake-ups a second (goal <= 1)\n' \
        "$(per_minute "$(printf '%s\n' ${cpu[zorvy-stopped]} | median)")" \
        "$(printf '%s\n' ${wakes[zorvy-stopped]} | median)"
fi
