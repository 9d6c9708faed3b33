#!/usr/bin/env bash
# Starts rinkabo.exe under Wine on the user's X display and returns; it then lives in the
# notification area. Without a reachable display, runs the demonstration (scripts/demo.sh).
#
# Usage: scripts/run.sh [rinkabo.exe]   (default build/windows/rinkabo.exe)
set -uo pipefail

repo=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
exe=${1:-$repo/build/windows/rinkabo.exe}

if [ -z "${DISPLAY:-}" ] || ! xdpyinfo >/dev/null 2>&1; then
    echo "run: no reachable X display; running the demonstration instead"
    exec "$repo/scripts/demo.sh" "$exe"
fi

if [ ! -f "$exe" ]; then
    echo "run: no such file: $exe (build it: cmake --preset windows &&" \
        "cmake --build --preset windows)" >&2
    exit 2
fi
exe=$(realpath "$exe")

# shellcheck source-path=SCRIPTDIR/..
. "$repo/tests/e2e/wine_session.sh"
wine_session_env "$(dirname "$exe")/wine-prefix"

work=$(mktemp -d "${TMPDIR:-/tmp}/rinkabo-run.XXXXXX")
trap 'rm -rf "$work"' EXIT
if [ ! -f "$WINEPREFIX/.rinkabo-ready" ]; then
    echo "run: making the Wine prefix $WINEPREFIX (once, about 10 s)"
fi
prepare_prefix reuse "$work" || { echo "run: cannot make the Wine prefix" >&2; exit 1; }

# Detached from this shell: the program keeps running after the script returns.
nohup wine "$exe" >/dev/null 2>&1 &
echo "run: rinkabo.exe started on $DISPLAY (prefix $WINEPREFIX); its icon is in the tray"
