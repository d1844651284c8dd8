#!/usr/bin/env bash
# Installs the build into a temporary DESTDIR the way a package would (prefix /usr) and checks:
#  - the program, its skins, the menu entry, the metainfo file and the icons (scalable and
#    16-256 px, each of its size) land in the GNU folders, and the files name each other right;
#  - the program's --version and the metainfo file's release are the project's version;
#  - the menu entry passes desktop-file-validate and the metainfo file appstreamcli validate
#    --no-net, where those are installed; where not, the test says so and ends as skipped;
#  - the installed program, started with a song, finds its skins in the installed data folder
#    and opens the song; without that folder it reports the skin missing instead.
# Usage: InstallTest.sh BUILD_DIR
set -euo pipefail

. "$(dirname "$0")/lib.sh"
trap 'kill "${pid:-}" 2>/dev/null || true; rm -rf "$work"' EXIT

root="$work/root"
DESTDIR="$root" cmake --install "$build" --prefix /usr >"$work/install.log" \
    || fail "cmake --install failed: $(cat "$work/install.log")"

share="$root/usr/share"
desktop="$share/applications/zorvy.desktop"
metainfo="$share/metainfo/io.github.zorvy.Zorvy.metainfo.xml"
for file in "$root/usr/bin/zorvy" "$share/zorvy/Skins/Zorvy/Zorvy.cfg" \
    "$share/zorvy/Skins/Zorvy/main.bmp" "$desktop" "$metainfo" \
    "$share/icons/hicolor/scalable/apps/zorvy.svg"; do
    [ -s "$file" ] || fail "not installed: ${file#"$root"}"
done
[ -x "$root/usr/bin/zorvy" ] || fail "the program is not executable"
for size in 16 22 24 32 48 64 128 256; do
    icon="$share/icons/hicolor/${size}x${size}/apps/zorvy.png"
    [ -s "$icon" ] || fail "not installed: ${icon#"$root"}"
    [ "$(identify -format '%w %h' "$icon")" = "$size $size" ] \
        || fail "${icon#"$root"} is $(identify -format '%wx%h' "$icon")"
done

# The entry starts the installed program, shows the installed icon, and the metainfo file
# points at the entry.
entry() { awk -F= -v k="$1" '$1 == k { print substr($0, length(k) + 2); exit }' "$desktop"; }
[ "$(entry Exec)" = "zorvy %F" ] || fail "Exec is '$(entry Exec)'"
[ "$(entry Icon)" = "zorvy" ] || fail "Icon is '$(entry Icon)'"
[ "$(entry MimeType)" = "audio/mpeg;audio/x-mp3;audio/x-mpegurl;inode/directory;" ] \
    || fail "MimeType is '$(entry MimeType)'"
grep -qx 'Exec=zorvy --enqueue %F' "$desktop" || fail "no Enqueue action"
grep -q '<launchable type="desktop-id">zorvy.desktop</launchable>' "$metainfo" \
    || fail "the metainfo file does not launch zorvy.desktop"

# One version: the project's, as the build was configured, is what the installed program
# prints and the release the metainfo file describes.
project=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
[ -n "$project" ] || fail "no project version in $build/CMakeCache.txt"
printed=$(QT_QPA_PLATFORM=offscreen "$root/usr/bin/zorvy" --version) || fail "zorvy --version failed"
[ "$printed" = "Zorvy $project" ] || fail "zorvy --version printed '$printed', not 'Zorvy $project'"
grep -q "<release version=\"$project\"" "$metainfo" \
    || fail "the metainfo file does not describe release $project"

skipped=()
if command -v desktop-file-validate >/dev/null; then
    desktop-file-validate "$desktop" || fail "desktop-file-validate"
else
    skipped+=("desktop-file-validate is not installed (package desktop-file-utils)")
fi
if command -v appstreamcli >/dev/null; then
    appstreamcli validate --no-net "$metainfo" >"$work/appstream.log" \
        || fail "appstreamcli validate: $(cat "$work/appstream.log")"
else
    skipped+=("appstreamcli is not installed (package appstream)")
fi

# A player of its own: settings and the instance socket in the work folder.
export XDG_CONFIG_HOME="$work/config" XDG_RUNTIME_DIR="$work/run" ZORVY_AUDIO=test
export QT_QPA_PLATFORM=offscreen
mkdir -p "$XDG_CONFIG_HOME" "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
sox -q -n -r 44100 -c 2 "$work/a.wav" synth 30 sine 440
lame --silent -b 128 "$work/a.wav" "$work/song.mp3"
song=$(cd "$work" && pwd -P)/song.mp3

has_open() { # the player holds this file open
    local fd
    for fd in /proc/"$pid"/fd/*; do [ "$(readlink "$fd")" = "$1" ] && return 0; done
    return 1
}
reported_missing() { grep -q "skin bitmap missing" "$work/stderr"; }

start() {
    "$root/usr/bin/zorvy" "$song" 2>"$work/stderr" &
    pid=$!
}
stop() {
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
}

opened_or_missing() { has_open "$song" || reported_missing; }

start
wait_for 20 opened_or_missing || fail "the installed program neither opened the song nor failed"
! reported_missing || fail "skin reported missing: $(cat "$work/stderr")"
stop

# Without the installed data folder the same start finds no skin; this shows the one above
# came from there.
mv "$share/zorvy" "$work/moved"
start
wait_for 20 reported_missing || fail "no skin reported missing without the data folder"
grep -q "usr/bin/Skins/Zorvy" "$work/stderr" \
    || fail "looked for the skin elsewhere: $(cat "$work/stderr")"
! has_open "$song" || fail "the song opened without a skin"
stop

if [ ${#skipped[@]} -gt 0 ]; then
    printf 'SKIPPED: %s\n' "${skipped[@]}"
    exit 77
fi
echo "PASS"
