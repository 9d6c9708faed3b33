#!/usr/bin/env bash
# Starts the native Linux rinkabo on the user's X display and returns; it then lives in the
# tray. Without a reachable display, runs the demonstration (scripts/demo-linux.sh).
#
# Usage: scripts/run-linux.sh [BUILD_DIR]   (default build/linux)
set -uo pipefail

repo=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${1:-$repo/build/linux}

if [ -z "${DISPLAY:-}" ] || ! xdpyinfo >/dev/null 2>&1; then
    echo "run: no reachable X display; running the demonstration instead"
    exec "$repo/scripts/demo-linux.sh" "$build"
fi
if [ ! -x "$build/rinkabo" ]; then
    echo "run: no program at $build/rinkabo (build it: make linux)" >&2
    exit 2
fi
# Detached from this shell: the program keeps running after the script returns.
nohup "$build/rinkabo" >/dev/null 2>&1 &
echo "run: rinkabo started on $DISPLAY; its icon is in the tray"
