#!/usr/bin/env bash
# Start-up time to the first mapped window (the X server's own map event, taken by
# zorvy-mapwatch), and resident memory two seconds after it maps, of build/zorvy without a
# song and with one that it plays, against its floors, all in the same interleaved rounds:
#   minimal:    a Qt program that shows one 350x200 image
#   textfloor:  a Qt program that shows one line of text in the system font
#   soundfloor: the same, which also plays the song through libmpg123 and libout123's default
#               output
# Prints medians, and each figure of the player beside its floor and its goal: start-up at most
# 1.1 times the text floor's; memory at most 1.5 MiB above the text floor without a song and
# above the sound floor with one (medians of the per-round ratios and differences). Every start
# gets a fresh settings folder. The player runs on the default output, a private sound server
# with a null sink, when pulseaudio is installed; else on its silent output (the line says
# which).
# Usage: bench/startup.sh [BUILD_DIR] [RUNS] [MEMORY_RUNS]    (starts its own Xvfb)
set -euo pipefail
build=${1:-build}
runs=${2:-10}
memory_runs=${3:-3}
# shellcheck source=bench/xvfb-session.sh
source "$(dirname "$0")/xvfb-session.sh"

for program in zorvy-mapwatch zorvy-minimal zorvy-textfloor zorvy-soundfloor; do
    if [ ! -x "$build/$program" ]; then
        echo "no $build/$program: build the $program target first" >&2
        exit 1
    fi
done

make_song 30
output=silent
if [ -n "$pulse" ]; then
    unset ZORVY_AUDIO
    output=default
fi

command_of() {
    case $1 in
    minimal) echo "$build/zorvy-minimal" ;;
    textfloor) echo "$build/zorvy-textfloor" ;;
    soundfloor) echo "$build/zorvy-soundfloor $work/song.mp3" ;;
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

kinds=(minimal textfloor zorvy soundfloor zorvy-song)
n=${#kinds[@]}
declare -A times rss
for kind in "${kinds[@]}"; do times[$kind]=; rss[$kind]=; done
for round in $(seq "$runs"); do
    for i in $(seq 0 $((n - 1))); do
        kind=${kinds[$(((i + round) % n))]}
        times[$kind]+="$(start_once "$kind") "
    done
done
for round in $(seq "$memory_runs"); do
    for i in $(seq 0 $((n - 1))); do
        kind=${kinds[$(((i + round) % n))]}
        rss[$kind]+="$(start_once "$kind" memory) "
    done
done

ratios() {
    paste <(printf '%s\n' $1) <(printf '%s\n' $2) | awk '$2 > 0 {print $1 / $2}' | median
}
# The median of the per-round differences, KiB in, MiB out.
differences() {
    paste <(printf '%s\n' $1) <(printf '%s\n' $2) | awk '{print ($1 - $2) / 1024}' | median
}
echo "$runs rounds of start-up, $memory_runs of memory, player on the $output output" \
    "(load: $(cut -d' ' -f1-3 /proc/loadavg))"
for kind in "${kinds[@]}"; do
    t=$(printf '%s\n' ${times[$kind]} | median)
    printf '%-10s first window: median %4d ms (%s)' "$kind" "$t" "${times[$kind]% }"
    if [ "$memory_runs" -gt 0 ]; then
        m=$(printf '%s\n' ${rss[$kind]} | median)
        printf '  RSS 2 s after: median %.1f MiB' "$(awk -v k="$m" 'BEGIN {print k / 1024}')"
    fi
    echo
done
# The player beside its floors and goals.
for kind in zorvy zorvy-song; do
    floor=textfloor
    [ "$kind" = zorvy-song ] && floor=soundfloor
    printf '%-10s start-up %.2f x textfloor (goal <= 1.10)' "$kind" \
        "$(ratios "${times[$kind]}" "${times[textfloor]}")"
    [ "$memory_runs" -gt 0 ] &&
        printf '   memory %+.1f MiB over %s (goal <= +1.5)' \
            "$(differences "${rss[$kind]}" "${rss[$floor]}")" "$floor"
    echo
done
