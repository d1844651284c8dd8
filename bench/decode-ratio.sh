#!/usr/bin/env bash
# The engine's whole decode path against a bare libmpg123 read loop over the same file:
# BM_EngineDecode and BM_PlainDecode repeated with their repetitions in random interleaved
# order, so that a change of load falls on both alike. Prints the median of the per-pair
# ratios of the engine's speed to the bare loop's (1 is as fast; above 1 faster), by wall
# time and by CPU time of the process, beside the goal (at least 0.98).
# Usage: bench/decode-ratio.sh [BUILD_DIR] [REPETITIONS]
set -euo pipefail
build=${1:-build}
repetitions=${2:-9}
csv=$(mktemp)
trap 'rm -f "$csv"' EXIT
"$build/zorvy-bench" --benchmark_filter='^BM_(Engine|Plain)Decode/' \
    --benchmark_enable_random_interleaving=true --benchmark_repetitions="$repetitions" \
    --benchmark_report_aggregates_only=false --benchmark_format=csv >"$csv" 2>/dev/null
awk -F, '
    /^name,/ { for (i = 1; i <= NF; ++i) { h = $i; gsub(/"/, "", h); column[h] = i }; next }
    {
        name = $1; gsub(/"/, "", name)
        wall = $column["real_time"]; cpu = $column["audio_s_per_cpu_s"]
        if (name == "BM_EngineDecode/real_time") { engine[++ne] = wall; engineCpu[ne] = cpu }
        if (name == "BM_PlainDecode/real_time") { plain[++np] = wall; plainCpu[np] = cpu }
    }
    function median(a, n,    i, j, t) {
        for (i = 2; i <= n; ++i)
            for (j = i; j > 1 && a[j - 1] > a[j]; --j) { t = a[j]; a[j] = a[j - 1]; a[j - 1] = t }
        return a[int((n + 1) / 2)]
    }
    END {
        n = ne < np ? ne : np
        if (n == 0) { print "no results"; exit 1 }
        for (i = 1; i <= n; ++i) {
            byWall[i] = plain[i] / engine[i]
            byCpu[i] = engineCpu[i] / plainCpu[i]
            pairs = pairs sprintf(" %.3f", byWall[i])
        }
        printf "BM_EngineDecode / BM_PlainDecode speed, %d interleaved pairs: ", n
        printf "median %.3f by wall time, %.3f by CPU time (goal >= 0.98)\n", median(byWall, n),
            median(byCpu, n)
        printf "per pair (wall):%s\n", pairs
    }' "$csv"
echo "(load: $(cut -d' ' -f1-3 /proc/loadavg))"
