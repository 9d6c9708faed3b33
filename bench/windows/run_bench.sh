#!/usr/bin/env bash
# Runs the Windows benchmarks (rinkabo_winbench.exe) against rinkabo.exe under Wine on a
# private Xvfb display, in a Wine prefix kept beside the exes (bench-prefix) and reused by later
# runs. Prints the driver's figures.
#
# Usage: bench/windows/run_bench.sh [part ...] [-- driver option ...]
#   parts: import, idle, latency, typing (the default: all four), soak
#   RINKABO_SOAK_PRESSES: presses of the soak (default 1000)
#   RINKABO_BENCH_FRESH=1: make the Wine prefix anew first
# The exes are taken from build/windows (rinkabo.exe, rinkabo_winbench.exe, rinkabo_refpoll.exe).
set -uo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
repo=$(cd "$here/../.." && pwd)
build=$repo/build/windows
parts=()
options=()
while [ $# -gt 0 ]; do
    if [ "$1" = -- ]; then
        shift
        options=("$@")
        break
    fi
    parts+=("$1")
    shift
done
[ ${#parts[@]} -gt 0 ] || parts=(import idle latency typing)
presses=${RINKABO_SOAK_PRESSES:-1000}
[[ $presses =~ ^[1-9][0-9]*$ ]] || { echo "run_bench: RINKABO_SOAK_PRESSES must be a count" >&2; exit 2; }

for file in rinkabo.exe rinkabo_winbench.exe rinkabo_refpoll.exe; do
    [ -f "$build/$file" ] || { echo "run_bench: no $build/$file (make windows)" >&2; exit 2; }
done

# shellcheck source-path=SCRIPTDIR/../..
. "$repo/tests/e2e/wine_session.sh"
mode=reuse
[ "${RINKABO_BENCH_FRESH:-0}" = 1 ] && mode=fresh
begin_wine_session "$build/bench-prefix" bench "$mode" || exit 1

# The whole run's limit only ends a hang; each measurement has its own, shorter one. The soak
# takes about half a second per press.
limit=$((1800 + presses * 3))
# The driver writes to a file, not a pipe: programs it started inherit its output.
: >"$work/driver.raw"
timeout "$limit" wine "$build/rinkabo_winbench.exe" "$(winepath -w "$build/rinkabo.exe" 2>/dev/null)" \
    --reference "$(winepath -w "$build/rinkabo_refpoll.exe" 2>/dev/null)" --presses "$presses" \
    "${options[@]}" "${parts[@]}" >>"$work/driver.raw" 2>"$work/driver.err" &
driver_pid=$!
tail -n +1 -f --pid="$driver_pid" "$work/driver.raw" | sed -u "s/\r//g"
wait "$driver_pid"
status=$?
if [ "$status" -ne 0 ]; then
    echo "run_bench: the driver ended with status $status" >&2
    tr -d '\r' <"$work/driver.err" >&2
fi
exit "$status"
