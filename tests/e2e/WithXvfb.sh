#!/usr/bin/env bash
# Runs a command under its own Xvfb. The server picks a free display itself (-displayfd), so
# servers started at the same moment by other tests or users never race for one number.
# Usage: WithXvfb.sh COMMAND [ARGS...]
set -euo pipefail

fifo=$(mktemp -u)
mkfifo "$fifo"
# -noreset: the server would otherwise reset as the last client leaves, and a program started
# the next moment fails to connect while it does.
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset 3>"$fifo" 2>/dev/null &
server=$!
trap 'kill "$server" 2>/dev/null || true; rm -f "$fifo"' EXIT
read -r -t 20 number <"$fifo" || { echo "Xvfb did not start" >&2; exit 1; }
export DISPLAY=":$number"
unset WAYLAND_DISPLAY
"$@"
