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
if [ ! -f "$out_dir/demo-prefix/.rinkabo-ready" ]; then
    echo "demo: making the Wine prefix $out_dir/demo-prefix (once, about 10 s)"
fi
begin_wine_session "$out_dir/demo-prefix" demo reuse || exit 1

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
