#!/usr/bin/env bash
# Figures of the Linux program on a virtual display with a tray host (not tests): idle CPU over
# a period (the program and the X server), resident memory, start to tray icon, and key-down to
# clipboard latency. Usage: tests/linux/figures.sh BUILD_DIR [IDLE_SECONDS]
set -u
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "${1:?usage: $0 BUILD_DIR [IDLE_SECONDS]}" && pwd)
X11_SESSION_XKEYS="$build/rinkabo_xkeys"
idle=${2:-60}
RINKABO="$build/rinkabo" XKEYS="$build/rinkabo_xkeys" TARGET="$build/rinkabo_paste_target"
. "$here/x11_session.sh"
. "$here/x11_driver.sh"
scenario_failed=0
trap 'stop_programs; x11_session_stop' EXIT
x11_session_start || exit 1

cpu_ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }
hz=$(getconf CLK_TCK)

write_settings KeyForward=117 ModForward=0 ListLoop=1
begin=$(date +%s%N)
start_rinkabo || exit 1
echo "start to tray icon (as the tests poll for it): $((($(date +%s%N) - begin) / 1000000)) ms"
import_lines $'one\ntwo\nthree' || exit 1
xdotool key Escape
sleep 2

program0=$(cpu_ticks "$RINKABO_PID") server0=$(cpu_ticks "$X11_SESSION_XVFB")
sleep "$idle"
program1=$(cpu_ticks "$RINKABO_PID") server1=$(cpu_ticks "$X11_SESSION_XVFB")
awk -v p=$((program1 - program0)) -v s=$((server1 - server0)) -v hz="$hz" -v t="$idle" 'BEGIN {
    printf "idle CPU over %d s: program %.3f %% of a core, X server %.3f %%\n",
        t, 100 * p / hz / t, 100 * s / hz / t }'
echo "resident memory: $(awk '/VmRSS/ {print $2, $3}' "/proc/$RINKABO_PID/status")"
"$build/rinkabo_key_latency" F6 200
