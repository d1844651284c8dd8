# What the end-to-end scripts share; each sources it.

fail() { echo "FAIL: $*" >&2; exit 1; }

wait_for() { # seconds command...: runs command every 0.1 s until it succeeds or time is up
    local deadline=$((SECONDS + $1)); shift
    until "$@"; do
        [ $SECONDS -lt $deadline ] || return 1
        sleep 0.1
    done
}
