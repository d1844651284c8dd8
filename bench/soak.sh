#!/usr/bin/env bash
# Resident memory of build/zorvy over a long run: it goes through SONGS short songs (10,000 by
# default, in a repeating list) with the silent real-time output under Xvfb, letting every tenth
# play to its end and skipping the others in turn by MPRIS calls, key presses of B and later
# starts (--next), with pauses, volume changes and --status asked in between. Prints the resident memory once the
# player is up (start), after half the songs (middle) and after the last (end), and the growth.
# Usage: bench/soak.sh [BUILD_DIR] [SONGS]
set -euo pipefail
build=$(cd "${1:-build}" && pwd)
songs=${2:-10000}
zorvy="$build/zorvy"
# shellcheck source=bench/xvfb-session.sh
source "$(dirname "$0")/xvfb-session.sh"

# A session bus of its own, so MPRIS calls reach this player only.
{ read -r DBUS_SESSION_BUS_ADDRESS; read -r bus; } < <(dbus-daemon --session --fork \
    --print-address=1 --print-pid=1)
export DBUS_SESSION_BUS_ADDRESS
trap 'kill "${pid:-}" "$bus" "$xvfb" $pulse 2>/dev/null; rm -rf "$work"' EXIT

fail() { echo "soak: $*" >&2; cat "$work/player.log" >&2 2>/dev/null; exit 1; }

# A few distinct short songs, each linked under many names.
mkdir "$work/music"
for tone in 330 440 550 660; do
    sox -q -n -r 44100 -c 2 "$work/t.wav" synth 0.6 sine "$tone"
    lame --silent -b 128 "$work/t.wav" "$work/tone$tone.mp3"
done
rm "$work/t.wav"
tones=("$work"/tone*.mp3)
for ((i = 1; i <= songs; i++)); do
    ln "${tones[i % 4]}" "$work/music/$(printf 'song%05d.mp3' "$i")"
done

rss() { awk '/^VmRSS:/ {print $2}' "/proc/$pid/status"; }
status() { "$zorvy" --status 2>/dev/null; }
entry() { status | awk -F'\t' '$1 == "entry" {print $2}'; }
mpris() {
    dbus-send --session --type=method_call --dest=org.mpris.MediaPlayer2.zorvy \
        /org/mpris/MediaPlayer2 "org.mpris.MediaPlayer2.Player.$1"
}
wait_for() { # seconds command...
    local deadline=$((SECONDS + $1)); shift
    until "$@"; do
        [ $SECONDS -lt $deadline ] || return 1
        sleep 0.1
    done
}

"$zorvy" "$work/music" >"$work/player.log" 2>&1 &
pid=$!
listening() { [ -S "$XDG_RUNTIME_DIR/zorvy.socket" ]; }
wait_for 60 listening || fail "the player did not start"
playing() { [[ $(status) == *$'state\tplaying'* ]]; }
wait_for 60 playing || fail "the player did not start playing"
window=$(xdotool search --onlyvisible --pid "$pid" | head -n 1)
[ -n "$window" ] || fail "no window"
wait_for 10 mpris Play || fail "no MPRIS service"
# Songs that end during a slow step move the player on as well: the list repeats, so it never
# runs out before the steps do.
dbus-send --session --type=method_call --dest=org.mpris.MediaPlayer2.zorvy /org/mpris/MediaPlayer2 \
    org.freedesktop.DBus.Properties.Set string:org.mpris.MediaPlayer2.Player string:LoopStatus \
    variant:string:Playlist
sleep 1
start=$(rss)
echo "start: $start KiB resident, $songs songs"

# One step moves one song on; which way depends on the step.
step() {
    case $(($1 % 10)) in
        0) sleep 0.8 ;; # played to its end
        1 | 4 | 8) mpris Next ;;
        2) xdotool windowfocus --sync "$window" key b ;;
        3) "$zorvy" --next ;;
        5) mpris Pause; mpris PlayPause; mpris Next ;;
        6) "$zorvy" --play-pause --volume $((40 + $1 % 50)); "$zorvy" --play-pause --next ;;
        7) status >/dev/null; mpris Next ;;
        9) "$zorvy" --pause; xdotool windowfocus --sync "$window" key b; "$zorvy" --play ;;
    esac
}

middle=""
for ((i = 1; i < songs; i++)); do
    step "$i" >/dev/null 2>&1 || true
    kill -0 "$pid" 2>/dev/null || fail "the player ended at song $i"
    if ((i == songs / 2)); then
        sleep 1
        middle=$(rss)
        echo "middle: $middle KiB resident, at entry $(entry) after $i steps"
    fi
done
sleep 1
end=$(rss)
reached=$(entry)
echo "end: $end KiB resident, at entry $reached after $((songs - 1)) steps"
echo "growth: $((end - start)) KiB from start to end, $((end - ${middle:-$start})) KiB from middle to end"
"$zorvy" --quit >/dev/null 2>&1 || true
wait "$pid" 2>/dev/null || true
pid=""
