# What the end-to-end scripts share; each sources it with its own arguments, of which the first
# is the build folder, and then sets its trap, which removes $work.

build=${1:?build dir}
zorvy="$build/zorvy"
skin="$build/Skins/Zorvy"
work=$(mktemp -d)

fail() { echo "FAIL: $*" >&2; exit 1; }

wait_for() { # seconds command...: runs command every 0.1 s until it succeeds or time is up
    local deadline=$((SECONDS + $1)); shift
    until "$@"; do
        [ $SECONDS -lt $deadline ] || return 1
        sleep 0.1
    done
}

cfg_value() { # section key -> value from the layout file of the skin in $skin
    awk -v s="[$1]" -v k="$2" -F= '
        tolower($0) == tolower(s) { inside = 1; next }
        /^\[/ { inside = 0 }
        inside && tolower($1) == tolower(k) { gsub(/\r/, "", $2); print $2; exit }' "$skin/Zorvy.cfg"
}
