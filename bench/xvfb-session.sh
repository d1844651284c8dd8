# Sourced by the bench scripts: a private config and runtime folder in $work, the silent
# real-time output, and an Xvfb of its own on a free display, all gone when the script ends.
# When pulseaudio is installed, a private sound server with a null sink (paced like a sound
# card) stands in for the default output: $pulse is then set.
work=$(mktemp -d)
export XDG_CONFIG_HOME="$work/config" XDG_RUNTIME_DIR="$work/run" ZORVY_AUDIO=test
mkdir -p "$XDG_CONFIG_HOME" "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
unset QT_QPA_PLATFORM PULSE_SERVER

# A display is free only if no server in another mount namespace holds its abstract socket
# either: a server started on such a number still runs, but clients reach the other one. So
# each number is tried until the server starts without that complaint. Without -noreset the
# server resets as its last client leaves, and a program started just then cannot connect.
xvfb=
pulse=
trap 'kill $xvfb $pulse 2>/dev/null; rm -rf "$work"' EXIT
for display in $(seq $((20 + RANDOM % 50)) 99); do
    [ -e "/tmp/.X$display-lock" ] && continue
    Xvfb ":$display" -screen 0 1280x1024x24 -nolisten tcp -noreset >"$work/xvfb.log" 2>&1 &
    xvfb=$!
    for _ in $(seq 100); do
        [ -S "/tmp/.X11-unix/X$display" ] || ! kill -0 $xvfb 2>/dev/null && break
        sleep 0.1
    done
    sleep 0.2 # the complaint comes as the listeners are set up
    if kill -0 $xvfb 2>/dev/null && ! grep -q 'already running' "$work/xvfb.log"; then
        echo "$display" >"$work/display"
        break
    fi
    kill $xvfb 2>/dev/null
    wait $xvfb 2>/dev/null || true
    xvfb=
done
[ -s "$work/display" ] || { echo "Xvfb did not start" >&2; exit 1; }
export DISPLAY=":$(cat "$work/display")"
if command -v pulseaudio >/dev/null; then
    HOME="$work" pulseaudio -n --daemonize=no --exit-idle-time=-1 --use-pid-file=no \
        -L "module-null-sink sink_name=bench" -L module-native-protocol-unix \
        >/dev/null 2>&1 &
    pulse=$!
fi
sleep 1


median() { sort -g | awk '{a[NR] = $1} END {print a[int((NR + 1) / 2)]}'; }

# make_song SECONDS [EFFECT...]: $work/song.mp3, two tones (440 and 660 Hz) at 192 kbit/s,
# through the sox effects given.
make_song() {
    local seconds=$1
    shift
    sox -q -n -r 44100 -c 2 "$work/song.wav" synth "$seconds" sine 440 sine 660 remix 1 2 "$@"
    lame --silent -b 192 "$work/song.wav" "$work/song.mp3"
    rm "$work/song.wav"
}

if [ ! -f "${build:-build}/Skins/Zorvy/main.bmp" ]; then
    echo "no skins in ${build:-build}/Skins: build the zorvy_skins target first" >&2
    exit 1
fi
