#!/usr/bin/env bash
# The real program goes on from one song into the next without a gap, through the wav output:
#  - `zorvy a.mp3 b.mp3`, the two halves of one sweep encoded apart, writes one file that holds
#    exactly the samples of a, then those of b: none inserted or lost at the join;
#  - a third song of another sample rate and channel count is heard after them, in order (a
#    WAV file has one format, so the output starts a file of its own for it).
# Usage: GaplessPlayerTest.sh BUILD_DIR   (no X server needed: it runs offscreen)
set -euo pipefail

. "$(dirname "$0")/lib.sh"
trap 'kill "${pid:-}" 2>/dev/null || true; rm -rf "$work"' EXIT

export XDG_CONFIG_HOME="$work/config" XDG_RUNTIME_DIR="$work/run" QT_QPA_PLATFORM=offscreen
export ZORVY_AUDIO=wav ZORVY_AUDIO_DEVICE="$work/out.wav"
mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"

# A sweep, not a tone: a tone repeats too often for an alignment to mean anything.
sox -q -n -r 44100 -c 2 -b 16 "$work/sweep.wav" synth 4 sine 200-4000 gain -3
sox "$work/sweep.wav" "$work/a.wav" trim 0 2
sox "$work/sweep.wav" "$work/b.wav" trim 2
sox -q -n -r 22050 -c 1 -b 16 "$work/c.wav" synth 1 sine 300
for song in a b c; do
    lame --silent -b 128 "$work/$song.wav" "$work/$song.mp3"
    # Each song as the decoder gives it, with the encoder's delay and padding taken off.
    mpg123 -q -w "$work/$song.decoded.wav" "$work/$song.mp3"
done

status() { "$zorvy" --status 2>/dev/null; }
state_is() { status | grep -qx "state"$'\t'"$1"; }
raw() { sox "$1" -t raw -; }

# Two halves: one file, the samples of both, joined exactly.
"$zorvy" "$work/a.mp3" "$work/b.mp3" 2>/dev/null &
pid=$!
wait_for 15 state_is playing || fail "the first song did not start: $(status)"
wait_for 15 bash -c "'$zorvy' --status 2>/dev/null | grep -qx 'title'$'\t''b'" || fail "b was never heard: $(status)"
wait_for 15 state_is stopped || fail "the run did not end: $(status)"
"$zorvy" --quit
wait "$pid" || fail "the player ended with $?"
cmp -s <(raw "$work/out.wav") <(raw "$work/a.decoded.wav"; raw "$work/b.decoded.wav") \
    || fail "the output is not a then b, sample for sample ($(soxi -s "$work/out.wav") samples, $(soxi -s "$work/a.decoded.wav") + $(soxi -s "$work/b.decoded.wav") decoded)"

# A format change: each song is heard, in order; the last one's file holds it whole.
rm -rf "$XDG_CONFIG_HOME" "$work/out.wav"
"$zorvy" "$work/a.mp3" "$work/b.mp3" "$work/c.mp3" 2>/dev/null &
pid=$!
heard=""
listen() {
    local title
    title=$(status | awk -F'\t' '$1 == "title" {print $2}')
    [ -n "$title" ] && [ "${heard##* }" != "$title" ] && heard="$heard $title"
    state_is stopped && [ "${heard##* }" = c ]
}
wait_for 30 listen || fail "songs heard:$heard; $(status)"
[ "$heard" = " a b c" ] || fail "songs heard out of order:$heard"
"$zorvy" --quit
wait "$pid" || fail "the player ended with $?"
cmp -s <(raw "$work/out.wav") <(raw "$work/c.decoded.wav") \
    || fail "the file of the third song's format does not hold it whole"
echo "gapless passed"
