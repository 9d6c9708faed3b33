#!/usr/bin/env bash
# Figures of the Linux program on a virtual display with a tray host (not tests): idle CPU over
# a period (the program and the X server), resident memory, start to tray icon, key-down to
# clipboard latency and `rinkabo --action next` to clipboard latency; then, in the same session, the same idle, memory and start figures of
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

# Context switches of all the program's threads: a wakeup too short for a tick still counts.
switches() {
    cat "/proc/$1"/task/*/status 2>/dev/null |
        awk '/^(non)?voluntary_ctxt_switches:/ {sum += $2} END {print sum + 0}'
}
program0=$(cpu_ticks "$RINKABO_PID") server0=$(cpu_ticks "$X11_SESSION_XVFB")
switches0=$(switches "$RINKABO_PID")
sleep "$idle"
program1=$(cpu_ticks "$RINKABO_PID") server1=$(cpu_ticks "$X11_SESSION_XVFB")
switches1=$(switches "$RINKABO_PID")
idle_line() {  # name, program ticks, server ticks
    awk -v n="$1" -v p="$2" -v s="$3" -v hz="$hz" -v t="$idle" 'BEGIN {
        printf "%s idle CPU over %d s: program %.3f %% of a core, X server %.3f %%\n",
            n, t, 100 * p / hz / t, 100 * s / hz / t }'
}
rss_kib() { awk '/VmRSS/ {sum += $2} END {print sum + 0}' "${@/#//proc/}"; }
idle_line rinkabo $((program1 - program0)) $((server1 - server0))
rinkabo_rss=$(rss_kib "$RINKABO_PID/status")
rinkabo_pss=$(awk '$1 == "Pss:" {print $2}' "/proc/$RINKABO_PID/smaps_rollup")
echo "rinkabo resident memory: $rinkabo_rss kB (Pss $rinkabo_pss kB)"
# For the Wayland figures (tests/wayland/figures.sh), printed beside theirs.
awk -v p=$((program1 - program0)) -v hz="$hz" -v t="$idle" -v rss="$rinkabo_rss" \
    -v pss="$rinkabo_pss" -v w=$((switches1 - switches0)) 'BEGIN {
        printf "tray (editor hidden): idle CPU over %d s: program %.3f %% of a core (%d context " \
            "switches); resident memory %d kB (Pss %d kB)\n", t, 100 * p / hz / t, w, rss, pss }' \
    >"$build/x11-idle.figures"
"$build/rinkabo_key_latency" F6 200
"$build/rinkabo_action_latency" "$RINKABO" next 200
stop_programs

# Typing ("文字として入力"): a full text box's entry, 30,000 characters on one line with some
# Japanese among them, typed into a terminal that takes the keys as fast as they come (raw
# mode: a line-buffered terminal holds at most 4,096 characters of a line).
if command -v xterm >/dev/null; then
    write_settings KeyPaste=120 ModPaste=0 PasteMode=0 TypeText=1 EscapeSequence=0
    start_rinkabo || exit 1
    entry=$(python3 -c 'import sys; sys.stdout.write(("Rinkabo types a line, 日本語も. " * 1200)[:30000])')
    import_lines "$entry" || exit 1
    xdotool key Escape
    typed="$X11_SESSION_DIR/typed.txt"
    LC_ALL=C.UTF-8 xterm -u8 -title rinkabo-typed -e sh -c "stty raw -echo; cat >'$typed'" &
    TARGET_PID=$!
    wait_for "the terminal" yes 5 is_visible rinkabo-typed || exit 1
    xdotool windowactivate --sync "$(visible_window rinkabo-typed)" 2>/dev/null
    sleep 0.3
    # The terminal also gets F9's own escape sequence: left out of the count.
    typed_text() { sed 's/\x1b\[[0-9;]*~//g' "$typed" 2>/dev/null; }
    begin=$(date +%s%N)
    press F9
    for _ in $(seq 1200); do
        [ "$(typed_text | wc -m)" -ge 30000 ] && break
        sleep 0.1
    done
    ms=$((($(date +%s%N) - begin) / 1000000))
    if [ "$(typed_text)" == "$entry" ]; then verdict="all 30,000 in order"; else verdict="NOT as imported ($(typed_text | wc -m) characters)"; fi
    awk -v ms="$ms" -v v="$verdict" 'BEGIN {
        printf "typing 30,000 characters into xterm: %.1f s, %.0f characters/s, %s\n", ms / 1000, 30000000 / ms, v }'
    stop_programs
fi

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
