#!/usr/bin/env bash
# Figures of the Linux program in a headless sway session (not tests): idle CPU over a period
# (utime + stime of the program from /proc) and memory (VmRSS, Pss), in the idle states a
# Wayland desktop gives it:
#   - no XWayland (DISPLAY unset), no tray: the windows on Qt's Wayland platform, the editor
#     open and focused, its cursor blinking;
#   - no XWayland, a StatusNotifier tray on the session bus: the editor hidden;
#   - XWayland (DISPLAY set), the same tray: the windows where Qt puts them by itself (its
#     Wayland platform, Qt 6 preferring it), and on xcb when the user chooses it; the clipboard
#     and the keys through the program's own Wayland connection.
# Beside them the X11 program's figures of the same run (written by tests/linux/figures.sh to
# X11_FIGURES), when there are any; and the largest mappings of the program's memory.
# Usage: tests/wayland/figures.sh BUILD_DIR [IDLE_SECONDS] [X11_FIGURES]
set -u
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "${1:?usage: $0 BUILD_DIR [IDLE_SECONDS] [X11_FIGURES]}" && pwd)
idle=${2:-60}
x11_figures=${3:-$build/x11-idle.figures}
RINKABO="$build/rinkabo"
# fail and wait_for.
. "$here/../linux/x11_driver.sh"
. "$here/sway_session.sh"
scenario_failed=0

cpu_ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }
hz=$(getconf CLK_TCK)
status_kib() { awk -v f="$2:" '$1 == f {print $2}' "/proc/$1/status"; }
pss_kib() { awk '$1 == "Pss:" {print $2}' "/proc/$1/smaps_rollup"; }
# Context switches of all the program's threads: a wakeup too short for a tick still counts.
switches() {
    cat "/proc/$1"/task/*/status 2>/dev/null |
        awk '/^(non)?voluntary_ctxt_switches:/ {sum += $2} END {print sum + 0}'
}

# The sway session, with XWayland when asked; with it, DISPLAY as sway gives it to its clients.
start_session() {  # xwayland: yes|no
    SWAY_SESSION_XWAYLAND=$1 sway_session_start || return 1
    SESSION_X_DISPLAY=
    [ "$1" = yes ] || return 0
    local display_file=$SWAY_SESSION_DIR/display
    as_session_user swaymsg exec "printf %s \"\$DISPLAY\" >$display_file" >/dev/null || return 1
    wait_for "sway's DISPLAY" yes 10 sh -c "[ -s '$display_file' ] && echo yes" || return 1
    SESSION_X_DISPLAY=$(cat "$display_file")
}

# A session bus of the session's user with a StatusNotifier watcher on it.
start_tray() {
    local address pid
    { read -r address && read -r pid; } < <(as_session_user dbus-daemon --session --fork \
        --print-address=1 --print-pid=1)
    SESSION_BUS=$address SESSION_BUS_PID=$pid
    SNI_ITEMS=$SWAY_SESSION_DIR/sni-items
    start_session_tray "$SESSION_BUS" "$SNI_ITEMS" "$SWAY_SESSION_DIR/sni-host.log"
    SNI_HOST_PID=$TRAY_HOST_PID
}

# The program on its own settings, on the session bus when there is one, with DISPLAY when
# the session has XWayland; no platform chosen for Qt.
start_program() {
    local config=$SWAY_SESSION_HOME/.config/rinkabo environment=(env -u QT_QPA_PLATFORM)
    mkdir -p "$config"
    printf '[Rinkabo]\r\n' >"$config/rinkabo.ini"
    chown -R "$SWAY_SESSION_UID:$SWAY_SESSION_GID" "$SWAY_SESSION_HOME/.config"
    if [ -n "${SESSION_BUS:-}" ]; then
        environment+=(DBUS_SESSION_BUS_ADDRESS="$SESSION_BUS")
    else
        environment+=(-u DBUS_SESSION_BUS_ADDRESS)
    fi
    [ -n "$SESSION_X_DISPLAY" ] && environment+=(DISPLAY="$SESSION_X_DISPLAY")
    [ -n "${QT_PLATFORM:-}" ] && environment+=(QT_QPA_PLATFORM="$QT_PLATFORM")
    session_command "${environment[@]}" "$RINKABO"
    "${SESSION_COMMAND[@]}" >"$SWAY_SESSION_DIR/rinkabo.log" 2>&1 &
    RINKABO_PID=$!
}

# The program's notices closed, as the user does after reading them.
close_notices() {
    wait_for "the notice" yes 10 notice_up || return 1
    as_session_user swaymsg '[title="^Rinkabo$"] kill' >/dev/null
    wait_for "the notices closed" no 10 notice_up
}
notice_up() { [[ " $(window_titles) " == *" Rinkabo "* ]] && echo yes || echo no; }

icon_registered() { [ -s "$SNI_ITEMS" ] && echo yes; }

# Waits until the program has used no CPU for two seconds (at most 20 s).
settle() {
    local last now quiet=0 i
    last=$(cpu_ticks "$RINKABO_PID")
    for i in $(seq 40); do
        sleep 0.5
        now=$(cpu_ticks "$RINKABO_PID")
        if [ "$now" = "$last" ]; then quiet=$((quiet + 1)); else quiet=0; fi
        last=$now
        [ $quiet -ge 4 ] && return 0
    done
}

# Prints the idle CPU of the program and of sway over IDLE seconds, and its memory.
measure() {  # name
    settle
    local program0 sway0 switches0 program1 sway1 switches1
    program0=$(cpu_ticks "$RINKABO_PID") sway0=$(cpu_ticks "$SWAY_SESSION_PID")
    switches0=$(switches "$RINKABO_PID")
    sleep "$idle"
    program1=$(cpu_ticks "$RINKABO_PID") sway1=$(cpu_ticks "$SWAY_SESSION_PID")
    switches1=$(switches "$RINKABO_PID")
    awk -v n="$1" -v p=$((program1 - program0)) -v s=$((sway1 - sway0)) -v hz="$hz" \
        -v t="$idle" -v rss="$(status_kib "$RINKABO_PID" VmRSS)" -v pss="$(pss_kib "$RINKABO_PID")" \
        -v w=$((switches1 - switches0)) \
        'BEGIN { printf "%s: idle CPU over %d s: program %.3f %% of a core (%d context switches), " \
            "sway %.3f %%; resident memory %d kB (Pss %d kB)\n",
            n, t, 100 * p / hz / t, w, 100 * s / hz / t, rss, pss }'
}

# The program's resident memory by what is mapped: the largest ten, each library's mappings
# together, anonymous memory as [anon].
largest_mappings() {
    awk '/^[0-9a-f]+-[0-9a-f]+ / { name = (NF >= 6) ? $6 : "[anon]"; sub(/.*\//, "", name); next }
        $1 == "Rss:" { rss[name] += $2 }
        END { for (n in rss) if (rss[n] > 0) printf "%8d kB  %s\n", rss[n], n }' \
        "/proc/$RINKABO_PID/smaps" | sort -rn | head -n 10
}

# The platform plugin Qt loaded.
qt_platform() {
    grep -oE 'libq(wayland-generic|xcb)\.so' "/proc/$RINKABO_PID/maps" | sort -u |
        sed 's/libqwayland-generic.so/wayland/; s/libqxcb.so/xcb/'
}

stop_all() {
    local pid
    for pid in ${RINKABO_PID:-} ${SNI_HOST_PID:-} ${SESSION_BUS_PID:-}; do
        kill "$pid" 2>/dev/null
        wait "$pid" 2>/dev/null
    done
    RINKABO_PID='' SNI_HOST_PID='' SESSION_BUS_PID='' SESSION_BUS=''
    sway_session_stop
}
trap stop_all EXIT

echo "Wayland figures: headless sway $(sway --version 2>/dev/null | awk '{print $3}'), idle over $idle s"
if [ -s "$x11_figures" ]; then
    sed "s/^/X11 (Xvfb with trayer, $(date -r "$x11_figures" '+%H:%M')): /" "$x11_figures"
else
    echo "X11: no figures of this run ($x11_figures); make bench-linux writes them first"
fi

run_case() {  # name, xwayland yes|no, tray yes|no
    start_session "$2" || { echo "$1: no sway session"; return 1; }
    if [ "$3" = yes ]; then start_tray || { stop_all; return 1; }; fi
    if ! start_program; then
        sed 's/^/    rinkabo: /' "$SWAY_SESSION_DIR/rinkabo.log" | head -n 10
        stop_all
        return 1
    fi
    if [ "$3" = yes ]; then
        wait_for "the tray icon" yes 10 icon_registered || { stop_all; return 1; }
    else
        wait_for "the editor" yes 10 editor_up || { stop_all; return 1; }
    fi
    close_notices || { stop_all; return 1; }
    measure "$1"
    echo "  Qt's platform: $(qt_platform); windows: $(window_titles)"
    echo "  its largest mappings:"
    largest_mappings | sed 's/^/  /'
    stop_all
}

run_case "Wayland, no XWayland, no tray (editor focused)" no no
run_case "Wayland, no XWayland, StatusNotifier tray (editor hidden)" no yes
run_case "Wayland with XWayland (DISPLAY set, Qt's own choice of platform), StatusNotifier tray" \
    yes yes
QT_PLATFORM=xcb run_case \
    "Wayland with XWayland (DISPLAY set, QT_QPA_PLATFORM=xcb: windows on XWayland), StatusNotifier tray" \
    yes yes
exit "$scenario_failed"
