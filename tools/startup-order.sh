#!/usr/bin/env bash
# Writes tools/startup-order.txt: the player's own functions that run while it starts, without a
# song and with one that it plays for a few seconds. The link places them first and side by
# side, so the start-up reads in and keeps resident a few pages of the program instead of nearly
# all of it (the kernel maps a program's pages 64 KiB at a time). A list gone stale after changes
# to the code still links: names it lacks go after the others, and names the code lost are
# skipped. Needs valgrind (apt-get install valgrind).
# Usage: tools/startup-order.sh [BUILD_DIR]    (starts its own Xvfb)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
out=tools/startup-order.txt
command -v valgrind >/dev/null || { echo "needs valgrind: apt-get install valgrind" >&2; exit 1; }
[ -x "$build/zorvy" ] || { echo "no $build/zorvy: build the zorvy target first" >&2; exit 1; }
# shellcheck source=bench/xvfb-session.sh
source bench/xvfb-session.sh
program=$(readlink -f "$build/zorvy")

make_song 10

# Runs the player under callgrind until it answers a status request with want in it, lets it
# run two seconds more (the meter, the time), then dumps what ran and ends it.
profile() {
    local want=$1 pid waited=0
    shift
    rm -rf "$XDG_CONFIG_HOME" && mkdir -p "$XDG_CONFIG_HOME"
    valgrind --tool=callgrind --demangle=no --callgrind-out-file="$work/profile.%p" \
        "$program" "$@" >/dev/null 2>&1 &
    pid=$!
    until "$program" --status 2>/dev/null | grep -q "$want"; do
        if ! kill -0 $pid 2>/dev/null || [ $waited -gt 240 ]; then
            echo "the player did not come up under valgrind" >&2
            exit 1
        fi
        sleep 1
        waited=$((waited + 1))
    done
    sleep 2
    callgrind_control --dump $pid >/dev/null
    sleep 1 # the dump is written at the next of the program's basic blocks
    kill -KILL $pid
    wait $pid 2>/dev/null || true
}
profile "state"
profile "state.playing" "$work/song.mp3"

# A dump names each object and function once in full, "ob=(id) name" or "fn=(id) name" (a
# function may first be named as a callee, "cfn="), and by its id alone after that. Code with
# no symbol shows as an address, and the C library's start as "(below main)".
cat "$work"/profile.* | awk -v program="$program" '
    function named(line, table,    id) {
        if (!match(line, /^\([0-9]+\)/))
            return line
        id = substr(line, 1, RLENGTH)
        if (length(line) > RLENGTH)
            table[id] = substr(line, RLENGTH + 2)
        return table[id]
    }
    /^ob=/ { ours = named(substr($0, 4), objects) == program }
    /^cob=/ { named(substr($0, 5), objects) }
    /^cfn=/ { named(substr($0, 5), functions) }
    /^fn=/ { name = named(substr($0, 4), functions); if (ours) print name }' |
    grep -v -e '^0x' -e ' ' | sort -u >"$out.new"
mv "$out.new" "$out"
echo "$(wc -l <"$out") functions in $out"
