#!/usr/bin/env bash
# Runs the end-to-end driver (rinkabo_e2e.exe) against rinkabo.exe under Wine on a private Xvfb
# display, in a Wine prefix made fresh for this run beside the driver (e2e-prefix).
#
# Usage: tests/e2e/run_e2e.sh [rinkabo.exe [rinkabo_e2e.exe [name-part ...]]]
#   defaults: build/windows/rinkabo.exe and build/windows/rinkabo_e2e.exe
#   name-parts run only the scenarios whose names contain one of them.
# Exits with the driver's status, and fails also when the driver printed no summary line.
# On failure the screen at the last failed check is saved to e2e-last.png beside the driver.
set -uo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
repo=$(cd "$here/../.." && pwd)
exe=${1:-$repo/build/windows/rinkabo.exe}
driver=${2:-$repo/build/windows/rinkabo_e2e.exe}
filters=("${@:3}")

for file in "$exe" "$driver"; do
    [ -f "$file" ] || { echo "run_e2e: no such file: $file" >&2; exit 2; }
done
exe=$(realpath "$exe")
driver=$(realpath "$driver")
out_dir=$(dirname "$driver")
screenshot=$out_dir/e2e-last.png

# shellcheck source-path=SCRIPTDIR
. "$here/wine_session.sh"
now_ms() { echo $(($(date +%s%N) / 1000000)); }
seconds_since() {
    local ms=$(($(now_ms) - $1))
    printf '%d.%d' $((ms / 1000)) $((ms % 1000 / 100))
}

rm -f "$screenshot"
started=$(now_ms)
begin_wine_session "$out_dir/e2e-prefix" e2e fresh || exit 1
echo "run_e2e: display $DISPLAY, fresh prefix in $(seconds_since "$started") s" >&2

prepared=$(now_ms)
win_exe=$(winepath -w "$exe" 2>/dev/null)
win_shot=$(winepath -w "$work/failure.bmp" 2>/dev/null)

# One run of the driver; $1 names the run, the rest are extra driver options. Adds to the totals.
# The driver writes to a file, not a pipe: programs it started inherit its output, and one left
# running would keep a pipe open. The suite takes well under a minute; the limit only ends a
# run that hangs.
status=0
total_passed=0
total_failed=0
run_driver() {
    local run=$1
    shift
    : >"$work/$run.raw"  # exists before tail follows it
    timeout 600 wine "$driver" --allow-none "$@" --failure-shot "$win_shot" "$win_exe" \
        "${filters[@]}" >>"$work/$run.raw" 2>>"$work/driver.err" &
    local driver_pid=$!
    tail -n +1 -f --pid="$driver_pid" "$work/$run.raw" | tr -d '\r'
    wait "$driver_pid"
    local run_status=$?
    local summary
    summary=$(tr -d '\r' <"$work/$run.raw" | tail -n1)
    if [[ $summary =~ ^([0-9]+)\ passed,\ ([0-9]+)\ failed$ ]]; then
        total_passed=$((total_passed + BASH_REMATCH[1]))
        total_failed=$((total_failed + BASH_REMATCH[2]))
    else
        echo "run_e2e: the driver printed no summary line in the $run run" \
            "(exit status $run_status)" >&2
        [ "$run_status" -ne 0 ] || run_status=1
    fi
    [ "$run_status" -eq 0 ] || status=$run_status
}

run_driver japanese
# The scenarios that need a Western ANSI code page: Wine takes the code page of a program from
# the locale that the first Wine program of its process tree started in, so the driver itself
# starts in that locale.
LANG=C.UTF-8 LC_ALL=C.UTF-8 run_driver western --western-code-page
# The "dpi_" scenarios again at the other usual scales (125 %, 150 %, 200 %), in the same
# prefix; run when no name-part is given or one names them.
if [ ${#filters[@]} -eq 0 ] || [[ " ${filters[*]}" == *dpi* ]]; then
    for dpi in 120 144 192; do
        if set_screen_dpi "$dpi" "$work"; then
            run_driver "dpi$dpi" --screen-dpi "$dpi"
        else
            echo "run_e2e: cannot give the prefix $dpi DPI" >&2
            status=1
        fi
    done
fi
echo "run_e2e: scenarios took $(seconds_since "$prepared") s" >&2
echo "run_e2e: $total_passed passed, $total_failed failed in all"
if [ "$total_passed" -eq 0 ] && [ "$status" -eq 0 ]; then
    echo "run_e2e: no scenario ran" >&2
    status=1
fi

if [ "$status" -ne 0 ]; then
    echo "run_e2e: time per scenario and driver messages:" >&2
    cat "$work/driver.err" >&2
    # The driver saved the screen at its last failed check; without one, take it now.
    if [ -s "$work/failure.bmp" ]; then
        /usr/bin/convert "$work/failure.bmp" "$screenshot" 2>/dev/null
    else
        /usr/bin/import -display "$DISPLAY" -window root "$screenshot" 2>/dev/null
    fi
    [ -f "$screenshot" ] && echo "run_e2e: screenshot saved to $screenshot" >&2
fi
exit "$status"
