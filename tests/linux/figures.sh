#!/usr/bin/env bash
# Figures of the Linux program on a virtual display with a tray host (not tests): idle CPU over
# a period (the program and the X server), resident memory, start to tray icon, and key-down to
# clipboard latency; then, in the same session, the same idle, memory and start figures of
# CopyQ from Debian's packages (a clipboard tool that also lives in the tray), when installed.
# Usage: tests/linux/figures.sh BUILD_DIR [IDLE_SECONDS]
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
idle_line() {  # name, program ticks, server ticks
    awk -v n="$1" -v p="$2" -v s="$3" -v hz="$hz" -v t="$idle" 'BEGIN {
        printf "%s idle CPU over %d s: program %.3f %% of a core, X server %.3f %%\n",
            n, t, 100 * p / hz / t, 100 * s / hz / t }'
}
rss_kib() { awk '/VmRSS/ {sum += $2} END {print sum + 0}' "${@/#//proc/}"; }
idle_line rinkabo $((program1 - program0)) $((server1 - server0))
rinkabo_rss=$(rss_kib "$RINKABO_PID/status")
echo "rinkabo resident memory: $rinkabo_rss kB"
"$build/rinkabo_key_latency" F6 200
stop_programs

command -v copyq >/dev/null || { echo "CopyQ is not installed: no comparison"; exit 0; }
# CopyQ with a home of its own in the session, started the same way; its tray icon is the
# small window of class copyq in the tray strip.
copyq_icon() {
    xwininfo -root -tree | grep -qE '\("copyq" "copyq"\) +([2-9]|[1-6][0-9])x' && echo ok
}
begin=$(date +%s%N)
HOME="$X11_SESSION_DIR/copyq-home" copyq >"$X11_SESSION_DIR/copyq.log" 2>&1 &
copyq_pid=$!
wait_for "CopyQ's tray icon" ok 10 copyq_icon || exit 1
echo "$(copyq --version 2>/dev/null | head -n 1): start to tray icon $((($(date +%s%N) - begin) / 1000000)) ms"
sleep 2
copyq_pids() { pgrep -x copyq; }
copyq_ticks() { local sum=0 pid; for pid in $(copyq_pids); do sum=$((sum + $(cpu_ticks "$pid"))); done; echo "$sum"; }
program0=$(copyq_ticks) server0=$(cpu_ticks "$X11_SESSION_XVFB")
sleep "$idle"
program1=$(copyq_ticks) server1=$(cpu_ticks "$X11_SESSION_XVFB")
idle_line "CopyQ ($(copyq_pids | wc -l) processes)" $((program1 - program0)) $((server1 - server0))
mapfile -t statuses < <(for pid in $(copyq_pids); do echo "$pid/status"; done)
copyq_rss=$(rss_kib "${statuses[@]}")
echo "CopyQ resident memory: $copyq_rss kB; rinkabo/CopyQ $(awk -v a="$rinkabo_rss" -v b="$copyq_rss" 'BEGIN {printf "%.2f", a / b}')"
kill "$copyq_pid" 2>/dev/null
pkill -x copyq 2>/dev/null
wait "$copyq_pid" 2>/dev/null
