# Sourced by the bench scripts: a private config and runtime folder in $work, the silent
# real-time output, and an Xvfb of its own on a free display, all gone when the script ends.
# When pulseaudio is installed, a private sound server with a null sink (paced like a sound
# card) stands in for the default output: $pulse is then set.
work=$(mktemp -d)
export XDG_CONFIG_HOME="$work/config" XDG_RUNTIME_DIR="$work/run" ZORVY_AUDIO=test
mkdir -p "$XDG_CONFIG_HOME" "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
unset QT_QPA_PLATFORM PULSE_SERVER

# The server picks a free display and names it, so runs beside other servers never collide.
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" >/dev/null 2>&1 &
xvfb=$!
pulse=
trap 'kill $xvfb $pulse 2>/dev/null; rm -rf "$work"' EXIT
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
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

if [ ! -f "${build:-build}/Skins/Zorvy/main.bmp" ]; then
    echo "no skins in ${build:-build}/Skins: build the zorvy_skins target first" >&2
    exit 1
fi
