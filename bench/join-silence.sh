#!/usr/bin/env bash
# Silence at the join of two songs through a real sound server: two halves of one sine sweep,
# encoded apart with lame, played by the engine on a private pulseaudio's null sink, whose
# monitor is recorded. Between the first sound and the last, the longest run of silent samples
# (both channels within +-2 of 0; the sweep itself never has two in a row) is the gap at the
# join. Each round plays them queued (queueNext) and the old way (the second opened when the
# first ended). Needs pulseaudio and pulseaudio-utils.
# Usage: bench/join-silence.sh [BUILD_DIR] [ROUNDS]
set -euo pipefail
build=${1:-build}
rounds=${2:-3}
command -v pulseaudio >/dev/null && command -v parec >/dev/null \
    || { echo "needs pulseaudio and parec (apt-get install pulseaudio pulseaudio-utils)" >&2; exit 1; }
work=$(mktemp -d)
export XDG_RUNTIME_DIR="$work/run" HOME="$work"
mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
unset PULSE_SERVER
pulse=
trap 'kill $pulse 2>/dev/null; rm -rf "$work"' EXIT
pulseaudio -n --daemonize=no --exit-idle-time=-1 --use-pid-file=no \
    -L "module-null-sink sink_name=bench rate=44100 channels=2" \
    -L module-native-protocol-unix >"$work/pulse.log" 2>&1 &
pulse=$!
for _ in $(seq 50); do pactl info >/dev/null 2>&1 && break; sleep 0.1; done

sox -q -n -r 44100 -c 2 "$work/sweep.wav" synth 4 sine 100-4000 vol 0.5
sox -q "$work/sweep.wav" "$work/a.wav" trim 0 88200s
sox -q "$work/sweep.wav" "$work/b.wav" trim 88200s
lame --quiet -b 192 "$work/a.wav" "$work/a.mp3"
lame --quiet -b 192 "$work/b.wav" "$work/b.mp3"

# The longest run of silent frames between the first and the last sound of a raw recording.
gap() {
    python3 - "$1" <<'PY'
import array, sys
s = array.array('h', open(sys.argv[1], 'rb').read())
frames = [(s[i], s[i + 1]) for i in range(0, len(s) - 1, 2)]
loud = [i for i, (l, r) in enumerate(frames) if abs(l) > 2 or abs(r) > 2]
longest = run = 0
for l, r in frames[loud[0]:loud[-1] + 1] if loud else []:
    run = run + 1 if abs(l) <= 2 and abs(r) <= 2 else 0
    longest = max(longest, run)
print(longest)
PY
}

declare -A gaps
for round in $(seq "$rounds"); do
    for how in queued open; do
        parec -d bench.monitor --raw --format=s16le --rate=44100 --channels=2 >"$work/rec.raw" &
        rec=$!
        sleep 0.5
        flag=()
        [ "$how" = open ] && flag=(--open)
        ZORVY_AUDIO=pulse "$build/zorvy-joinplay" "${flag[@]}" "$work/a.mp3" "$work/b.mp3"
        sleep 0.5
        kill $rec; wait $rec 2>/dev/null || true
        gaps[$how]+="$(gap "$work/rec.raw") "
    done
done
for how in queued open; do
    printf '%-7s silent samples at the join (rounds): %s\n' "$how" "${gaps[$how]}"
done
