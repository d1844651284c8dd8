#!/usr/bin/env bash
# Whole-number scaling on a real X server, for each of Qt's scale factors 1, 1.25, 1.5, 2 and 3
# with the Size setting on Auto (N = 1, 1, 2, 2, 3):
#  - the main window is exactly N times main.bmp's size in device pixels;
#  - a grab of it shows no seam: every N x N block outside the text fields is one colour;
#  - a press at the Play element's centre (in skin pixels times N) plays.
# Usage: ScaleTest.sh BUILD_DIR   (run under an X server: WithXvfb.sh)
set -euo pipefail

pid=""
. "$(dirname "$0")/lib.sh"
trap 'kill "$pid" 2>/dev/null || true; rm -rf "$work"' EXIT

export XDG_RUNTIME_DIR="$work/run" ZORVY_AUDIO=test
mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
unset QT_QPA_PLATFORM QT_SCREEN_SCALE_FACTORS QT_AUTO_SCREEN_SCALE_FACTOR
sox -q -n -r 44100 -c 2 "$work/a.wav" synth 30 sine 440
lame --silent -b 128 "$work/a.wav" "$work/song.mp3"

playing() { "$zorvy" --status | grep -qx $'state\tplaying'; }
stopped() { ! playing; }

read -r bw bh < <(identify -format '%w %h\n' "$skin/main.bmp")
read -r pw ph < <(identify -format '%w %h\n' "$skin/m_play_1.bmp")
play_x=$(($(cfg_value Play X1) + pw / 2))
play_y=$(($(cfg_value Play Y1) + ph / 2))

for case in 1:1 1.25:1 1.5:2 2:2 3:3; do
    factor=${case%:*} n=${case#*:}
    export XDG_CONFIG_HOME="$work/config-$factor" QT_SCALE_FACTOR=$factor
    mkdir -p "$XDG_CONFIG_HOME/Zorvy"
    printf '[GENERAL]\r\nPosLeft=10\r\nPosTop=20\r\nScale=0\r\n' > "$XDG_CONFIG_HOME/Zorvy/Zorvy.conf"
    "$zorvy" "$work/song.mp3" &
    pid=$!
    window=""
    find_window() { window=$(xdotool search --onlyvisible --pid "$pid" 2>/dev/null | head -n 1); [ -n "$window" ]; }
    wait_for 15 find_window || fail "$factor: no window appeared"

    size_ok() {
        local info
        info=$(xwininfo -id "$window")
        [ "$(awk '/Width:/ {print $NF}' <<<"$info")" = $((n * bw)) ] \
            && [ "$(awk '/Height:/ {print $NF}' <<<"$info")" = $((n * bh)) ]
    }
    wait_for 5 size_ok || fail "$factor: window not $((n * bw))x$((n * bh)): $(xwininfo -id "$window" | grep -E 'Width|Height' | tr -s ' ' | tr '\n' ' ')"

    # The song plays at the start; the press below must start it again, so stop it first.
    wait_for 10 playing || fail "$factor: the song did not start"
    "$zorvy" --stop
    wait_for 10 stopped || fail "$factor: --stop did not stop"

    # No seam: each N x N block, with the text fields painted over alike, is one colour, so
    # sampling it down to skin pixels and up again gives the same image.
    sleep 0.3
    import -window "$window" "$work/grab.png"
    fields=()
    for field in Title Artist Time Length Current Total Bitrate Frequency Help; do
        fields+=(-draw "rectangle $((n * $(cfg_value "$field" X1))),$((n * $(cfg_value "$field" Y1))) $((n * $(cfg_value "$field" X2) - 1)),$((n * $(cfg_value "$field" Y2) - 1))")
    done
    convert "$work/grab.png" -fill '#ff00ff' "${fields[@]}" "$work/faces.png"
    convert "$work/faces.png" -sample "${bw}x${bh}!" -sample "$((n * bw))x$((n * bh))!" "$work/blocks.png"
    seams=$(compare -metric AE "$work/faces.png" "$work/blocks.png" null: 2>&1 || true)
    [ "$seams" = 0 ] || fail "$factor: $seams pixels break their ${n}x${n} blocks"

    xdotool mousemove --window "$window" $((n * play_x)) $((n * play_y)) click 1
    wait_for 10 playing || fail "$factor: a press at Play's centre did not play: $("$zorvy" --status)"

    kill "$pid"
    wait "$pid" 2>/dev/null || true
    pid=""
done
echo "ok"
