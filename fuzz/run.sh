#!/usr/bin/env bash
# Runs each fuzz target for a few seconds from the seed corpus in fuzz/corpus and prints its
# executions per second. A crash, a leak, a broken check or a slow input fails the run; the
# input is kept as build/fuzz/artifacts/<target>-*.
# Usage: fuzz/run.sh BUILD_DIR SECONDS_PER_TARGET
set -euo pipefail

build=${1:?build dir}
seconds=${2:-5}
here=$(cd "$(dirname "$0")" && pwd)
mkdir -p "$build/artifacts"

status=0
for target in ini_read ini_write utf kept_list list_file; do
    # New inputs go to a scratch corpus; the seeds in the tree stay as they are.
    work="$build/corpus/$target"
    rm -rf "$work" && mkdir -p "$work"
    log="$build/$target.log"
    if "$build/${target}_fuzz" -max_total_time="$seconds" -seed=1 -max_len=4096 -timeout=10 \
        -rss_limit_mb=2048 -print_final_stats=1 -artifact_prefix="$build/artifacts/$target-" \
        "$work" "$here/corpus/$target" >"$log" 2>&1; then
        runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")
        rate=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$log")
        cov=$(grep -o 'cov: [0-9]*' "$log" | tail -1)
        printf 'fuzz %-10s %9s runs in %ss, %7s exec/s, %s, no crash or leak\n' \
            "$target" "$runs" "$seconds" "$rate" "$cov"
    else
        echo "fuzz $target FAILED; the end of $log:" >&2
        tail -n 40 "$log" >&2
        status=1
    fi
done
exit $status
