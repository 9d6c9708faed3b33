#!/usr/bin/env bash
# Shows rinkabo.exe at work on a machine without a display: on a private Xvfb display it
# configures a Paste key combination, imports three lines, presses the combination three times
# into Wine's notepad, prints what arrived there and saves a screenshot (demo.png beside the
# exe).
#
# Usage: scripts/demo.sh [rinkabo.exe [rinkabo_e2e.exe]]
#   defaults: build/windows/rinkabo.exe and the rinkabo_e2e.exe beside it
set -uo pipefail

repo=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
exe=${1:-$repo/build/windows/rinkabo.exe}
driver=${2:-$(dirname "$exe")/rinkabo_e2e.exe}
for file in "$exe" "$driver"; do
    if [ ! -f "$file" ]; then
        echo "demo: no such file: $file (build it: cmake --preset windows &&" \
            "cmake --build --preset windows)" >&2
        exit 2
    fi
done
exe=$(realpath "$exe")
driver=$(realpath "$driver")
out_dir=$(dirname "$exe")
screenshot=$out_dir/demo.png

# shellcheck source-path=SCRIPTDIR/..
. "$repo/tests/e2e/wine_session.sh"
wine_session_env "$out_dir/demo-prefix"
unset DBUS_SESSION_BUS_ADDRESS WAYLAND_DISPLAY

work=$(mktemp -d "${TMPDIR:-/tmp}/rinkabo-demo.XXXXXX")
# shellcheck disable=SC2317  # called by the trap
cleanup() {
    stop_wine_session
    rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

start_xvfb "$work" || exit 1
# A server left by an interrupted demo would still serve its vanished display.
if [ -d "$WINEPREFIX" ]; then wineserver -k >/dev/null 2>&1; fi
if [ ! -f "$WINEPREFIX/.rinkabo-ready" ]; then
    echo "demo: making the Wine prefix $WINEPREFIX (once, about 10 s)"
fi
prepare_prefix reuse "$work" || { echo "demo: cannot make the Wine prefix" >&2; exit 1; }
keep_wineserver

# The driver leaves notepad and rinkabo.exe open so that the screenshot shows them; they
# inherit its output, so it goes to a file (a pipe would stay open as long as they run).
timeout 120 wine "$driver" --demo "$(winepath -w "$exe" 2>/dev/null)" \
    >"$work/demo.out" 2>"$work/demo.err"
status=$?
tr -d '\r' <"$work/demo.out"
[ "$status" -eq 0 ] || cat "$work/demo.err" >&2

if /usr/bin/import -display "$DISPLAY" -window root "$screenshot" 2>/dev/null; then
    echo "demo: screenshot saved to $screenshot"
else
    echo "demo: could not save a screenshot" >&2
    [ "$status" -ne 0 ] || status=1
fi
exit "$status"
