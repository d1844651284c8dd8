#!/usr/bin/env bash
# Start-up time to the first mapped window (the X server's own map event, taken by
# zorvy-mapwatch), and resident memory two seconds after it maps, of
# build/zorvy (without a song, and with one that it plays) against a minimal Qt program that
# shows one 350x200 image, in interleaved rounds: medians, and the median of the per-round
# ratios to the minimal program. Every start gets a fresh settings folder. The player runs on
# the default output, a private sound server with a null sink, when pulseaudio is installed;
# else on its silent output (the line says which).
# Usage: bench/startup.sh [BUILD_DIR] [RUNS] [MEMORY_RUNS]    (starts its own Xvfb)
set -euo pipefail
build=${1:-build}
runs=${2:-10}
memory_runs=${3:-3}
# shellcheck source=bench/xvfb-session.sh
source "$(dirname "$0")/xvfb-session.sh"

if [ ! -x "$build/zorvy-mapwatch" ]; then
    echo "no $build/zorvy-mapwatch: build the zorvy-mapwatch target first" >&2
    exit 1
fi

sox -q -n -r 44100 -c 2 "$work/song.wav" synth 30 sine 440 sine 660 remix 1 2
lame --silent -b 192 "$work/song.wav" "$work/song.mp3"
rm "$work/song.wav"
output=silent
if [ -n "$pulse" ]; then
    unset ZORVY_AUDIO
    output=default
fi

command_of() {
    case $1 in
    minimal) echo "$build/zorvy-minimal" ;;
    zorvy) echo "$build/zorvy" ;;
    zorvy-song) echo "$build/zorvy $work/song.mp3" ;;
    esac
}

# Starts one program; prints the milliseconds from exec to the server's first map of its
# window, or with memory set, its resident memory in KiB two seconds after that.
start_once() {
    local watcher waited ms pid result
    rm -rf "$XDG_CONFIG_HOME" && mkdir -p "$XDG_CONFIG_HOME"
    rm -f "$work/map"
    # shellcheck disable=SC2046
    "$build/zorvy-mapwatch" $(command_of "$1") >"$work/map" 2>"$work/output" &
    watcher=$!
    waited=0
    until [ -s "$work/map" ]; do
        if ! kill -0 "$watcher" 2>/dev/null || [ $waited -gt 20000 ]; then
            echo "$1 showed no window within 20 s:" >&2
            cat "$work/output" >&2
            kill "$watcher" 2>/dev/null; wait "$watcher" 2>/dev/null || true
            exit 1
        fi
        sleep 0.005
        waited=$((waited + 5))
    done
    read -r ms pid <"$work/map"
    result=$ms
    if [ -n "${2:-}" ]; then
        sleep 2
        result=$(awk '/VmRSS/ {print $2}' "/proc/$pid/status")
    fi
    kill "$pid"; wait "$watcher" 2>/dev/null || true
    echo "$result"
}

kinds=(minimal zorvy zorvy-song)
declare -A times=([minimal]= [zorvy]= [zorvy-song]=) rss=([minimal]= [zorvy]= [zorvy-song]=)
for round in $(seq "$runs"); do
    for i in 0 1 2; do
        kind=${kinds[$(((i + round) % 3))]}
        times[$kind]+="$(start_once "$kind") "
    done
done
for round in $(seq "$memory_runs"); do
    for i in 0 1 2; do
        kind=${kinds[$(((i + round) % 3))]}
        rss[$kind]+="$(start_once "$kind" memory) "
    done
done

ratios() {
    paste <(printf '%s\n' $1) <(printf '%s\n' $2) | awk '$2 > 0 {print $1 / $2}' | median
}
echo "$runs rounds of start-up, $memory_runs of memory, player on the $output output" \
    "(load: $(cut -d' ' -f1-3 /proc/loadavg))"
for kind in "${kinds[@]}"; do
    t=$(printf '%s\n' ${times[$kind]} | median)
    m=$(printf '%s\n' ${rss[$kind]} | median)
    printf '%-10s first window: median %4d ms (%s)' "$kind" "$t" "${times[$kind]% }"
    [ "$memory_runs" -gt 0 ] &&
        printf '  RSS 2 s after: median %.1f MiB' "$(awk -v k="$m" 'BEGIN {print k / 1024}')"
    if [ "$kind" != minimal ]; then
        printf '   ratios to minimal: time %.2f' "$(ratios "${times[$kind]}" "${times[minimal]}")"
        [ "$memory_runs" -gt 0 ] &&
            printf ', memory %.2f' "$(ratios "${rss[$kind]}" "${rss[minimal]}")"
    fi
    echo
done
