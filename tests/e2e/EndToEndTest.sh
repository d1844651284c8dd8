#!/usr/bin/env bash
# End-to-end check of the real program under a real X server (Xvfb):
#  - a first start with a song on its command line shows the skinned window at the stored
#    position with the background's size and plays the song (the title names it);
#  - a second start hands its song over and exits 0 at once without a window; once nothing
#    plays, the running player takes the song and its title names it;
#  - the Playlist element opens the playlist window; a left press on a row plays it, a right
#    press marks it and Remove Files takes it out; its exit element closes it;
#  - the Config element opens the configuration dialog (497 x 350); its Ok button writes the
#    settings and closes it;
#  - the EQ element opens the equalizer window; a press high on a slider moves its level line
#    above the point pressed; its exit element closes it;
#  - songs enqueued over the command line wait; --next and --play start one, --play-pause
#    pauses it and --status says so; a key press of B moves to the next song;
#  - a press on the exit element ends the program with code 0 and stores the position;
#  - with a large music folder, whose start-up scan handles events as it goes: a song handed
#    over during the scan plays once the start-up is done; a missing playlist, a FIFO and
#    /dev/zero handed over each give one error box at a time, at once, and the player goes on
#    after each OK;
#  - in a sorted list, songs enqueued before the one that plays leave it current, so the song
#    after it plays at its end; the playlist window opens at 512,130 with the player's caption;
#    Next after removing the song that plays goes to the entry that took its place;
#  - a press on the exit element during that scan ends the program with code 0.
# The first two songs are named in bytes that are not UTF-8 (0xE9): the player opens them by
# those bytes, and titles show U+FFFD in their place.
# Usage: EndToEndTest.sh BUILD_DIR   (run under an X server: WithXvfb.sh)
set -euo pipefail

music=""
. "$(dirname "$0")/lib.sh"
trap 'kill "${pid:-}" 2>/dev/null || true; rm -rf "$work" ${music:+"$music"}' EXIT

export XDG_CONFIG_HOME="$work/config" XDG_RUNTIME_DIR="$work/run" ZORVY_AUDIO=test
mkdir -p "$XDG_CONFIG_HOME/Zorvy" "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
unset QT_QPA_PLATFORM
printf '[GENERAL]\r\nPosLeft=0x64\r\nPosTop=150\r\n' > "$XDG_CONFIG_HOME/Zorvy/Zorvy.conf"

sox -q -n -r 44100 -c 2 "$work/a.wav" synth 1.5 sine 440
e9=$'\xe9'
shown=$'\xef\xbf\xbd' # U+FFFD in UTF-8
lame --silent -b 128 "$work/a.wav" "$work/First Song $e9.mp3"
lame --silent -b 128 "$work/a.wav" "$work/second$e9.mp3"

"$zorvy" "$work/First Song $e9.mp3" &
pid=$!

window=""
find_window() { window=$(xdotool search --onlyvisible --pid "$pid" 2>/dev/null | head -n 1); [ -n "$window" ]; }
wait_for 15 find_window || fail "no window appeared"

read -r bw bh < <(identify -format '%w %h\n' "$skin/main.bmp")
geometry_ok() {
    local info x y w h
    info=$(xwininfo -id "$window")
    x=$(awk '/Absolute upper-left X/ {print $NF}' <<<"$info")
    y=$(awk '/Absolute upper-left Y/ {print $NF}' <<<"$info")
    w=$(awk '/Width:/ {print $NF}' <<<"$info")
    h=$(awk '/Height:/ {print $NF}' <<<"$info")
    [ "$x" = 100 ] && [ "$y" = 150 ] && [ "$w" = "$bw" ] && [ "$h" = "$bh" ]
}
wait_for 5 geometry_ok || fail "window not at 100,150 with size ${bw}x${bh}: $(xwininfo -id "$window" | grep -E 'Absolute|Width|Height' | tr -s ' ' | tr '\n' ' ')"

title_is() { [ "$(xdotool getwindowname "$window")" = "$1" ]; }
wait_for 5 title_is "[Zorvy] First Song $shown" || fail "title is '$(xdotool getwindowname "$window")'"
has_open() { # the player holds this very file open
    local fd
    for fd in /proc/"$pid"/fd/*; do [ "$(readlink "$fd")" = "$1" ] && return 0; done
    return 1
}
real=$(cd "$work" && pwd -P)
wait_for 5 has_open "$real/First Song $e9.mp3" || fail "the first song is not open"

# A second start hands its song over and ends at once, without a window of its own.
rc=0; (cd "$work" && timeout 10 "$zorvy" "second$e9.mp3") || rc=$?
[ "$rc" = 0 ] || fail "second start exited with $rc"
kill -0 "$pid" || fail "the first player ended"
# The first song ends after 1.5 s; then nothing plays and the handed-over song is taken.
wait_for 10 title_is "[Zorvy] second$shown" || fail "title after hand-over is '$(xdotool getwindowname "$window")'"
wait_for 5 has_open "$real/second$e9.mp3" || fail "the handed-over song is not open"

# The playlist window: the main window's Playlist element opens it with the background's size;
# a left press on the first row plays that entry, a right press on the second marks it teal;
# its exit element closes it again.
xdotool mousemove --window "$window" $(($(cfg_value Playlist X1) + 2)) $(($(cfg_value Playlist Y1) + 2)) click 1
playlist=""
find_playlist() { playlist=$(xdotool search --onlyvisible --pid "$pid" 2>/dev/null | grep -vx "$window" | head -n 1); [ -n "$playlist" ]; }
wait_for 5 find_playlist || fail "the Playlist element opened no window"
read -r lw lh < <(identify -format '%w %h\n' "$skin/playlist.bmp")
playlist_size_ok() {
    local info
    info=$(xwininfo -id "$playlist")
    [ "$(awk '/Width:/ {print $NF}' <<<"$info")" = "$lw" ] && [ "$(awk '/Height:/ {print $NF}' <<<"$info")" = "$lh" ]
}
wait_for 5 playlist_size_ok || fail "playlist window not ${lw}x${lh}: $(xwininfo -id "$playlist" | grep -E 'Width|Height' | tr -s ' ' | tr '\n' ' ')"
rx=$(cfg_value "Main Playlist" X1); ry=$(cfg_value "Main Playlist" Y1)
rh=$(($(cfg_value "Main Playlist" Y2) - ry)); rr=$(cfg_value "Main Playlist" X2)
xdotool mousemove --window "$playlist" $((rx + 20)) $((ry + rh / 2)) click 1
wait_for 5 title_is "[Zorvy] First Song $shown" || fail "a left press on the first row: title '$(xdotool getwindowname "$window")'"
wait_for 5 has_open "$real/First Song $e9.mp3" || fail "a left press on the first row did not open its song"
row2_teal() { import -window "$playlist" -crop "1x1+$((rr - 2))+$((ry + 2 * rh - 2))" -depth 8 txt:- 2>/dev/null | grep -qi '#008080'; }
! row2_teal || fail "the second row is teal before any selection"
xdotool mousemove --window "$playlist" $((rx + 20)) $((ry + rh + rh / 2)) click 3
wait_for 5 row2_teal || fail "a right press did not mark the second row"
title_is "[Zorvy] First Song $shown" || fail "a right press changed the song: '$(xdotool getwindowname "$window")'"
# Remove Files takes the marked entry out: its row shows the bare background again.
row2_box="$((rr - rx))x${rh}+${rx}+$((ry + rh))"
row2_blank() {
    local shot
    shot=$(import -window "$playlist" -crop "$row2_box" +repage -depth 8 rgb:- 2>/dev/null | md5sum)
    [ "$shot" = "$(convert "$skin/playlist.bmp" -crop "$row2_box" +repage -depth 8 rgb:- | md5sum)" ]
}
! row2_blank || fail "the second row is blank before the removal"
xdotool mousemove --window "$playlist" $(($(cfg_value "Remove Files" X1) + 2)) $(($(cfg_value "Remove Files" Y1) + 2)) click 1
wait_for 5 row2_blank || fail "Remove Files left the second row"
kill -0 "$pid" || fail "the player ended at the removal"
xdotool mousemove --window "$playlist" $(($(cfg_value "Playlist Exit" X1) + 2)) $(($(cfg_value "Playlist Exit" Y1) + 2)) click 1
playlist_gone() { ! xdotool search --onlyvisible --pid "$pid" 2>/dev/null | grep -qx "$playlist"; }
wait_for 5 playlist_gone || fail "Playlist Exit did not close the playlist window"

# The configuration dialog: the Config element opens it; Ok writes every setting and closes it.
xdotool mousemove --window "$window" $(($(cfg_value Config X1) + 2)) $(($(cfg_value Config Y1) + 2)) click 1
dialog=""
find_dialog() { dialog=$(xdotool search --onlyvisible --pid "$pid" 2>/dev/null | grep -vx "$window" | head -n 1); [ -n "$dialog" ]; }
wait_for 5 find_dialog || fail "the Config element opened no dialog"
dialog_size_ok() {
    local info
    info=$(xwininfo -id "$dialog")
    [ "$(awk '/Width:/ {print $NF}' <<<"$info")" = 497 ] && [ "$(awk '/Height:/ {print $NF}' <<<"$info")" = 350 ]
}
wait_for 5 dialog_size_ok || fail "dialog not 497x350: $(xwininfo -id "$dialog" | grep -E 'Width|Height' | tr -s ' ' | tr '\n' ' ')"
! grep -q '^Directory=' "$XDG_CONFIG_HOME/Zorvy/Zorvy.conf" || fail "skin written before Ok"
xdotool mousemove --window "$dialog" $((421 + 37)) $((350 - 41 + 8 + 12)) click 1
dialog_gone() { ! xdotool search --onlyvisible --pid "$pid" 2>/dev/null | grep -qx "$dialog"; }
wait_for 5 dialog_gone || fail "Ok did not close the dialog"
grep -q '^Directory=Zorvy' "$XDG_CONFIG_HOME/Zorvy/Zorvy.conf" || fail "settings after Ok: $(cat "$XDG_CONFIG_HOME/Zorvy/Zorvy.conf")"
kill -0 "$pid" || fail "the player ended after Ok"

# The equalizer window: the main window's EQ element opens it with the background's size; a
# press one line below the top of slider 0 draws e_bar_1.bmp from there down, where e_bar_2.bmp
# was shown above the middle; its exit element closes it again.
window_pixel() { import -window "$1" -crop "1x1+$2+$3" -depth 8 txt:- 2>/dev/null | grep -o '#[0-9A-Fa-f]\{6\}' | head -n 1; }
bitmap_pixel() { convert "$skin/$1" -crop "1x1+$2+$3" -depth 8 txt:- | grep -o '#[0-9A-Fa-f]\{6\}' | head -n 1; }
xdotool mousemove --window "$window" $(($(cfg_value "Main EQ" X1) + 2)) $(($(cfg_value "Main EQ" Y1) + 2)) click 1
equalizer=""
find_equalizer() { equalizer=$(xdotool search --onlyvisible --pid "$pid" 2>/dev/null | grep -vx "$window" | head -n 1); [ -n "$equalizer" ]; }
wait_for 5 find_equalizer || fail "the EQ element opened no window"
read -r qw qh < <(identify -format '%w %h\n' "$skin/eq.bmp")
equalizer_size_ok() {
    local info
    info=$(xwininfo -id "$equalizer")
    [ "$(awk '/Width:/ {print $NF}' <<<"$info")" = "$qw" ] && [ "$(awk '/Height:/ {print $NF}' <<<"$info")" = "$qh" ]
}
wait_for 5 equalizer_size_ok || fail "equalizer window not ${qw}x${qh}: $(xwininfo -id "$equalizer" | grep -E 'Width|Height' | tr -s ' ' | tr '\n' ' ')"
bx=$(cfg_value "EQ Bar" X1); by=$(cfg_value "EQ Bar" Y1)
read -r sw < <(identify -format '%w\n' "$skin/e_bar_1.bmp")
column=$((sw / 2))
upper=$(bitmap_pixel e_bar_2.bmp "$column" 2); lower=$(bitmap_pixel e_bar_1.bmp "$column" 2)
[ "$upper" != "$lower" ] || fail "the skin's slider images look alike at row 2"
slider_shows() { [ "$(window_pixel "$equalizer" $((bx + column)) $((by + 2)))" = "$1" ]; }
wait_for 5 slider_shows "$upper" || fail "slider 0 is not in the middle: $(window_pixel "$equalizer" $((bx + column)) $((by + 2)))"
xdotool mousemove --window "$equalizer" $((bx + column)) $((by + 1)) click 1
wait_for 5 slider_shows "$lower" || fail "a press on slider 0 did not move its level line: $(window_pixel "$equalizer" $((bx + column)) $((by + 2)))"
xdotool mousemove --window "$equalizer" $(($(cfg_value "EQ Exit" X1) + 2)) $(($(cfg_value "EQ Exit" Y1) + 2)) click 1
equalizer_gone() { ! xdotool search --onlyvisible --pid "$pid" 2>/dev/null | grep -qx "$equalizer"; }
wait_for 5 equalizer_gone || fail "EQ Exit did not close the equalizer window"

# Commands over the socket: --enqueue adds two long songs without playing them, --next and
# --play start the first, --play-pause pauses it and --status reports that; a key press of B
# in the window moves on to the next song.
sox -q -n -r 44100 -c 2 "$work/long.wav" synth 20 sine 330
lame --silent -b 64 "$work/long.wav" "$work/long1.mp3"
cp "$work/long1.mp3" "$work/long2.mp3"
remote() { timeout 10 "$zorvy" "$@" || fail "zorvy $* exited with $?"; }
status_has() { remote --status | grep -qx "$1"; }
remote --enqueue "$work/long1.mp3" "$work/long2.mp3"
! status_has $'state\tplaying' || fail "--enqueue started playing: $(remote --status)"
remote --next
remote --play
wait_for 5 status_has $'file\t'"$work/long1.mp3" || fail "--next --play: $(remote --status)"
wait_for 5 status_has $'state\tplaying' || fail "--play: $(remote --status)"
remote --play-pause
wait_for 5 status_has $'state\tpaused' || fail "--play-pause did not pause: $(remote --status)"
xdotool windowfocus --sync "$window" key b
wait_for 5 title_is "[Zorvy] long2" || fail "a key press of B: title '$(xdotool getwindowname "$window")'"
wait_for 5 status_has $'entry\t3' || fail "a key press of B: $(remote --status)"

press_exit() {
    local ex ey
    ex=$(cfg_value "Main Exit" X1); ey=$(cfg_value "Main Exit" Y1)
    xdotool mousemove --window "$window" $((ex + 2)) $((ey + 2)) click 1
}

expect_exit_0() { # what
    local rc=0
    wait_for 10 bash -c "! kill -0 $pid 2>/dev/null" || fail "the program did not end after $1"
    wait "$pid" || rc=$?
    [ "$rc" = 0 ] || fail "exit code $rc after $1"
}

start_player() { # arguments...
    "$zorvy" "$@" &
    pid=$!
    window=""
    wait_for 15 find_window || fail "no window appeared"
}

press_exit
expect_exit_0 "Main Exit"
grep -q '^PosLeft=100' "$XDG_CONFIG_HOME/Zorvy/Zorvy.conf" || fail "settings: $(cat "$XDG_CONFIG_HOME/Zorvy/Zorvy.conf")"

# The next song heard, in a sorted list: songs enqueued that sort in before the one that plays
# leave it current, so the song after it plays at its end. The playlist window opens at its own
# place with the player's caption; removing the song that plays makes the entry after it the
# next one heard.
# The main window left of the playlist window's place, so that neither covers the other.
printf '[GENERAL]\r\nPosLeft=100\r\nPosTop=150\r\n[PLAYLIST]\r\nSorted=0\r\n' > "$XDG_CONFIG_HOME/Zorvy/Zorvy.conf"
rm -f "$XDG_CONFIG_HOME/Zorvy/Zorvy.m3u"
sox -q -n -r 44100 -c 2 "$work/short.wav" synth 4 sine 550
lame --silent -b 64 "$work/short.wav" "$work/relative name.mp3"
cp "$work/long1.mp3" "$work/first two.mp3"
cp "$work/long1.mp3" "$work/tagged.mp3"
cp "$work/long1.mp3" "$work/zz last.mp3"
start_player "$work/relative name.mp3"
wait_for 5 title_is "[Zorvy] relative name" || fail "sorted run: title '$(xdotool getwindowname "$window")'"
remote --enqueue "$work/first two.mp3" "$work/tagged.mp3" "$work/zz last.mp3"
wait_for 5 status_has $'entry\t2' || fail "the enqueued songs moved the current entry: $(remote --status)"
wait_for 10 title_is "[Zorvy] tagged" || fail "after the end of the song in a sorted list: title '$(xdotool getwindowname "$window")'"
xdotool mousemove --window "$window" $(($(cfg_value Playlist X1) + 2)) $(($(cfg_value Playlist Y1) + 2)) click 1
playlist=""
wait_for 5 find_playlist || fail "the Playlist element opened no window in the sorted run"
playlist_place_ok() {
    local info
    info=$(xwininfo -id "$playlist")
    [ "$(awk '/Absolute upper-left X/ {print $NF}' <<<"$info")" = 512 ] \
        && [ "$(awk '/Absolute upper-left Y/ {print $NF}' <<<"$info")" = 130 ]
}
wait_for 5 playlist_place_ok || fail "playlist window not at 512,130: $(xwininfo -id "$playlist" | grep -E 'Absolute' | tr -s ' ' | tr '\n' ' ')"
[ "$(xdotool getwindowname "$playlist")" = "[Zorvy] tagged" ] || fail "playlist caption '$(xdotool getwindowname "$playlist")'"
# The rows: first two, relative name, tagged (playing), zz last. Mark tagged's and remove it.
xdotool mousemove --window "$playlist" $((rx + 20)) $((ry + 2 * rh + rh / 2)) click 3
xdotool mousemove --window "$playlist" $(($(cfg_value "Remove Files" X1) + 2)) $(($(cfg_value "Remove Files" Y1) + 2)) click 1
row4_box="$((rr - rx))x${rh}+${rx}+$((ry + 3 * rh))"
row4_blank() {
    local shot
    shot=$(import -window "$playlist" -crop "$row4_box" +repage -depth 8 rgb:- 2>/dev/null | md5sum)
    [ "$shot" = "$(convert "$skin/playlist.bmp" -crop "$row4_box" +repage -depth 8 rgb:- | md5sum)" ]
}
wait_for 5 row4_blank || fail "Remove Files left four rows"
title_is "[Zorvy] tagged" || fail "the removal stopped the song that plays: '$(xdotool getwindowname "$window")'"
remote --next
wait_for 5 title_is "[Zorvy] zz last" || fail "Next after removing the song that plays: title '$(xdotool getwindowname "$window")'"
press_exit
expect_exit_0 "Main Exit of the sorted run"

# 20,000 folders keep the start-up scan busy for a few seconds. They go to a memory file system
# where there is one: removing them from a disk can take a minute.
music=$(mktemp -d -p /dev/shm 2>/dev/null || mktemp -d -p "$work")
mkdir -p "$music"/{0..19}/{0..999}
scan_music_at_start() {
    printf '[PLAYLIST]\r\nUseMP3Directory=1\r\nMP3Directory=%s\r\n' "$music" \
        > "$XDG_CONFIG_HOME/Zorvy/Zorvy.conf"
}
scan_music_at_start

hand_over() { # file: a second start, which must hand it over and end with 0 at once
    local rc=0
    timeout 10 "$zorvy" "$1" || rc=$?
    [ "$rc" = 0 ] || fail "second start with $1 exited with $rc"
}
windows_shown() { xdotool search --onlyvisible --pid "$pid" 2>/dev/null | wc -l; }
box_shown() { [ "$(windows_shown)" = 2 ]; }
box_gone() { [ "$(windows_shown)" = 1 ]; }
# Dismisses the one error box; the player must still run and answer afterwards.
press_ok() {
    local box
    box=$(xdotool search --onlyvisible --pid "$pid" | grep -vx "$window" | head -n 1)
    xdotool windowfocus --sync "$box" key Return
}

start_player
hand_over "$work/second$e9.mp3"
wait_for 60 title_is "[Zorvy] second$shown" || fail "the song handed over during the scan was lost (title '$(xdotool getwindowname "$window")')"

mkfifo "$work/pipe.m3u"
for bad in "$work/missing.m3u" "$work/pipe.m3u" /dev/zero; do
    hand_over "$bad"
done
for bad in "$work/missing.m3u" "$work/pipe.m3u" /dev/zero; do
    wait_for 10 box_shown || fail "no single error box for $bad ($(windows_shown) windows)"
    sleep 0.5
    box_shown || fail "more than one box at a time for $bad ($(windows_shown) windows)"
    press_ok
done
wait_for 10 box_gone || fail "the boxes did not go ($(windows_shown) windows)"
kill -0 "$pid" || fail "the player ended after the error boxes"
hand_over "$work/First Song $e9.mp3"
press_exit
expect_exit_0 "Main Exit after the error boxes"

# Main Exit while the start-up scan runs.
scan_music_at_start
start_player
press_exit
expect_exit_0 "Main Exit during the start-up scan"
grep -q '^PosLeft=' "$XDG_CONFIG_HOME/Zorvy/Zorvy.conf" || fail "settings after the exit during the scan: $(cat "$XDG_CONFIG_HOME/Zorvy/Zorvy.conf")"
echo "e2e passed"
