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
wine_session_env "$out_dir/e2e-prefix"
# Keep the run away from the caller's desktop session, if any.
unset DBUS_SESSION_BUS_ADDRESS WAYLAND_DISPLAY

now_ms() { echo $(($(date +%s%N) / 1000000)); }
seconds_since() {
    local ms=$(($(now_ms) - $1))
    printf '%d.%d' $((ms / 1000)) $((ms % 1000 / 100))
}

work=$(mktemp -d "${TMPDIR:-/tmp}/rinkabo-e2e.XXXXXX")
# shellcheck disable=SC2317  # called by the trap
cleanup() {
    stop_wine_session
    rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

rm -f "$screenshot"
started=$(now_ms)
start_xvfb "$work" || exit 1
prepare_prefix fresh "$work" || { echo "run_e2e: cannot make the Wine prefix" >&2; exit 1; }
keep_wineserver
echo "run_e2e: display $DISPLAY, fresh prefix in $(seconds_since "$started") s" >&2

prepared=$(now_ms)
win_exe=$(winepath -w "$exe" 2>/dev/null)
win_shot=$(winepath -w "$work/failure.bmp" 2>/dev/null)
# The driver writes to a file, not a pipe: programs it started inherit its output, and one left
# running would keep a pipe open. The suite takes well under a minute; the limit only ends a
# run that hangs.
: >"$work/driver.raw"  # exists before tail follows it
timeout 600 wine "$driver" --failure-shot "$win_shot" "$win_exe" "${filters[@]}" \
    >>"$work/driver.raw" 2>"$work/driver.err" &
driver_pid=$!
tail -n +1 -f --pid="$driver_pid" "$work/driver.raw" | tr -d '\r'
wait "$driver_pid"
status=$?
tr -d '\r' <"$work/driver.raw" >"$work/driver.out"
echo "run_e2e: scenarios took $(seconds_since "$prepared") s" >&2

summary=$(tail -n1 "$work/driver.out")
if ! [[ $summary =~ ^[0-9]+\ passed,\ [0-9]+\ failed$ ]]; then
    echo "run_e2e: the driver printed no summary line (exit status $status)" >&2
    [ "$status" -ne 0 ] || status=1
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
