#!/usr/bin/env bash
# Builds the fuzz targets (preset asan, build-asan/, which the tests share) and runs each for
# SECONDS (default 60), as many at a time as there are cores:
# first over its kept regression inputs (fuzz/regressions/<target>/), then the fuzzer from its
# seeds (fuzz/corpus/<target>/, read only: new inputs go to build-asan/fuzz-runs/<target>/).
# Every input has 1 s and 512 MiB; a crash, leak, timeout or out-of-memory fails the run, and
# the input that did it is left in build-asan/fuzz-runs/<target>/. SECONDS=0 replays the
# regression inputs only. Prints each target's executions per second and features (ft:).
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-60}"
if ! [[ "$seconds" =~ ^[0-9]+$ ]]; then
    echo "usage: $0 [SECONDS]" >&2
    exit 2
fi

launcher=()
if command -v ccache >/dev/null; then
    launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi
cmake --preset asan "${launcher[@]}" >/dev/null
cmake --build build-asan --parallel "$(nproc)" --target zorvy_fuzzers

export LSAN_OPTIONS="suppressions=$PWD/fuzz/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
# The 512 MiB limit is for the code under test: AddressSanitizer's quarantine of freed blocks
# (256 MiB by default) and its record of every allocation's stack, which only grows, would
# otherwise count against it on long runs. To see where a failing input's blocks were
# allocated, replay it with ASAN_OPTIONS=malloc_context_size=30.
export ASAN_OPTIONS="quarantine_size_mb=32:malloc_context_size=0"
export QT_QPA_PLATFORM=offscreen
limits=(-timeout=1 -rss_limit_mb=512 -malloc_limit_mb=512 -detect_leaks=1)

# The targets that read files write each input to a scratch folder: in memory where possible.
scratch=$(mktemp -d -p /dev/shm zorvy-fuzz.XXXXXX 2>/dev/null || mktemp -d)
trap 'rm -rf "$scratch"' EXIT
export TMPDIR="$scratch"

# fuzz_one TARGET: its regression inputs, then SECONDS of fuzzing. Leaves in
# build-asan/fuzz-runs/TARGET/ the logs, a summary line and, unless it passed, the file failed
# naming the step that failed.
fuzz_one() {
    local target=$1
    local binary="build-asan/fuzz_$target"
    local runs="build-asan/fuzz-runs/$target"
    rm -rf "$runs"
    mkdir -p "$runs/new"
    echo unfinished >"$runs/failed"

    local regressions=()
    if [ -d "fuzz/regressions/$target" ]; then
        mapfile -t regressions < <(find "fuzz/regressions/$target" -type f | sort)
    fi
    if [ ${#regressions[@]} -gt 0 ]; then
        echo "== $target: ${#regressions[@]} regression inputs"
        if ! "$binary" "${limits[@]}" "${regressions[@]}" >"$runs/regressions.log" 2>&1; then
            echo regressions >"$runs/failed"
            return 0
        fi
    fi
    if [ "$seconds" -eq 0 ]; then
        rm "$runs/failed"
        return 0
    fi

    echo "== $target: fuzzing for $seconds s"
    if ! "$binary" "${limits[@]}" -max_total_time="$seconds" -print_final_stats=1 \
        -artifact_prefix="$runs/" "$runs/new" "fuzz/corpus/$target" >"$runs/fuzz.log" 2>&1; then
        echo fuzz >"$runs/failed"
    else
        rm "$runs/failed"
    fi
    # The last status line holds the features reached; the final stats the speed.
    local features speed runs_done
    features=$(grep -o 'ft: [0-9]*' "$runs/fuzz.log" | tail -n 1 | cut -d' ' -f2 || true)
    speed=$(grep -o 'stat::average_exec_per_sec: *[0-9]*' "$runs/fuzz.log" \
        | grep -o '[0-9]*$' || true)
    runs_done=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$runs/fuzz.log" \
        | grep -o '[0-9]*$' || true)
    printf '%-16s %8s exec/s %10s runs  ft: %s\n' "$target" "${speed:-?}" "${runs_done:-?}" \
        "${features:-?}" >"$runs/summary"
}

# Each target is one process on one core: as many run side by side as there are cores, each
# still for SECONDS.
mapfile -t targets < <(grep -v '^$' build-asan/fuzzers.txt)
for target in "${targets[@]}"; do
    while [ "$(jobs -rp | wc -l)" -ge "$(nproc)" ]; do
        wait -n || true
    done
    fuzz_one "$target" &
done
wait

failed=()
for target in "${targets[@]}"; do
    runs="build-asan/fuzz-runs/$target"
    if [ -f "$runs/failed" ]; then
        case "$(cat "$runs/failed")" in
        regressions)
            tail -n 40 "$runs/regressions.log"
            failed+=("$target (regression inputs)")
            ;;
        fuzz)
            tail -n 60 "$runs/fuzz.log"
            failed+=("$target")
            ;;
        *) failed+=("$target (did not finish)") ;;
        esac
    fi
done
for target in "${targets[@]}"; do
    if [ -f "build-asan/fuzz-runs/$target/summary" ]; then
        cat "build-asan/fuzz-runs/$target/summary"
    fi
done
if [ ${#failed[@]} -gt 0 ]; then
    echo "Fuzzing failed: ${failed[*]} (inputs and logs in build-asan/fuzz-runs/)" >&2
    exit 1
fi
echo "No fuzz target failed."
