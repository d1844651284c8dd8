#!/usr/bin/env bash
# The player as a screen reader meets it, under a real X server (Xvfb) with the desktop's
# accessibility bus on a private session bus: the main window's buttons and sliders are there
# by name over AT-SPI, Tab moves the focus to Play, Shuffle announces its new state, and Space
# on Play starts the song enqueued.
# Skipped (77) where the accessibility bus or Python's AT-SPI binding is missing.
# Usage: ScreenReaderTest.sh BUILD_DIR   (run under an X server: WithXvfb.sh)
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
python=/usr/bin/python3
launcher=/usr/libexec/at-spi-bus-launcher

if [ -z "${ZORVY_PRIVATE_SESSION:-}" ]; then
    [ -x "$launcher" ] && command -v dbus-run-session >/dev/null || exit 77
    "$python" -c 'import gi; gi.require_version("Atspi", "2.0")' 2>/dev/null || exit 77
    exec dbus-run-session -- env ZORVY_PRIVATE_SESSION=1 "$0" "$@"
fi

. "$(dirname "$0")/lib.sh"
trap 'kill "${pid:-}" "${bus:-}" 2>/dev/null || true; rm -rf "$work"' EXIT

"$launcher" --launch-immediately &
bus=$!

export XDG_CONFIG_HOME="$work/config" XDG_RUNTIME_DIR="$work/run" ZORVY_AUDIO=test
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
mkdir -p "$XDG_CONFIG_HOME/Zorvy" "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
unset QT_QPA_PLATFORM
sox -q -n -r 44100 -c 2 "$work/a.wav" synth 20 sine 440
lame --silent -b 64 "$work/a.wav" "$work/song.mp3"

"$zorvy" &
pid=$!
window=""
find_window() { window=$(xdotool search --onlyvisible --pid "$pid" 2>/dev/null | head -n 1); [ -n "$window" ]; }
wait_for 15 find_window || fail "no window appeared"
remote() { timeout 10 "$zorvy" "$@" || fail "zorvy $* exited with $?"; }
status_has() { remote --status | grep -qx "$1"; }
remote --enqueue "$work/song.mp3"
! status_has $'state\tplaying' || fail "--enqueue started playing: $(remote --status)"

"$python" "$here/screen_reader.py" "$pid" "$window"
wait_for 5 status_has $'state\tplaying' || fail "Space on Play did not play: $(remote --status)"
remote --quit
wait_for 10 bash -c "! kill -0 $pid 2>/dev/null" || fail "the player did not end after --quit"
rc=0; wait "$pid" || rc=$?
[ "$rc" = 0 ] || fail "exit code $rc after --quit"
echo "screen reader test passed"
