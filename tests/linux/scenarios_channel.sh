# Sourced by run_e2e.sh: the single-copy channel and its hand-over, and the end of the program
# while one of its modal message boxes is up.

SNI_HOST="$here/sni_host.py"

# A session bus with a StatusNotifier tray (the kind KDE and GNOME offer): Qt then shows the
# icon through it, and its menu opens also while a modal box is up, as it does on such desktops.
start_sni_tray() {
    local address pid
    { read -r address && read -r pid; } < <(dbus-daemon --session --fork --print-address=1 --print-pid=1)
    [ -n "$pid" ] || { fail "no session bus"; return 1; }
    SNI_BUS_PID=$pid
    export DBUS_SESSION_BUS_ADDRESS=$address
    SNI_ITEMS="$X11_SESSION_DIR/sni-items"
    : >"$SNI_ITEMS"
    "$SNI_HOST" serve "$SNI_ITEMS" >"$X11_SESSION_DIR/sni-host.log" 2>&1 &
    SNI_HOST_PID=$!
    wait_for "the StatusNotifier watcher on the bus" yes 5 sh -c \
        'gdbus call --session -d org.freedesktop.DBus -o /org/freedesktop/DBus -m org.freedesktop.DBus.NameHasOwner org.kde.StatusNotifierWatcher | grep -q true && echo yes'
}

stop_sni_tray() {
    local pid
    for pid in ${SNI_HOST_PID:-} ${SNI_BUS_PID:-}; do kill "$pid" 2>/dev/null; done
    [ -n "${SNI_HOST_PID:-}" ] && wait "$SNI_HOST_PID" 2>/dev/null
    SNI_HOST_PID= SNI_BUS_PID=
    unset DBUS_SESSION_BUS_ADDRESS
}

# Starts the program with a StatusNotifier icon; waits until its icon is registered.
start_rinkabo_in_sni_tray() {  # [arguments of the program...]
    TIP_LOG="$X11_SESSION_DIR/tips.log"
    : >"$TIP_LOG"
    : >"$SNI_ITEMS"
    RINKABO_TIP_LOG="$TIP_LOG" "$RINKABO" "$@" >"$X11_SESSION_DIR/rinkabo.log" 2>&1 &
    RINKABO_PID=$!
    wait_for "the StatusNotifier icon" yes 5 sh -c "[ -s '$SNI_ITEMS' ] && echo yes"
}

# Chooses 終了 from the StatusNotifier icon's menu and expects the program to end with status 0.
exit_through_sni_menu() {
    "$SNI_HOST" context-menu "$(head -n 1 "$SNI_ITEMS")" || { fail "no menu call"; return 1; }
    wait_for "the tray menu" yes 3 sh -c "xdotool search --onlyvisible --class rinkabo | wc -l | grep -qv '^0' && echo yes"
    sleep 0.3
    local i
    for i in 0 1 2; do xdotool key Down; sleep 0.05; done
    xdotool key Return
    for i in $(seq 100); do kill -0 "$RINKABO_PID" 2>/dev/null || break; sleep 0.05; done
    if kill -0 "$RINKABO_PID" 2>/dev/null; then fail "still running after 終了"; return 1; fi
    wait "$RINKABO_PID"
    local status=$?
    RINKABO_PID=
    expect_eq "exit status (a crash in the clean-up gives 134 or 139)" 0 "$status"
}

# Opens the editor with a left click on the StatusNotifier icon, pastes `text` and imports it.
import_lines_through_sni() {  # text
    gdbus call --session -d "$(head -n 1 "$SNI_ITEMS" | cut -d' ' -f1)" -o /StatusNotifierItem \
        -m org.kde.StatusNotifierItem.Activate 0 0 >/dev/null || { fail "no activation"; return 1; }
    wait_for "editor shown" yes 3 is_visible "内容編集" || return 1
    put_clipboard "$1"
    keys +Control_L 30 +v 50 -v 30 -Control_L
    sleep 0.2
    local id
    id=$(visible_window "内容編集")
    eval "$(xdotool getwindowgeometry --shell "$id")"
    click_at $((X + 216)) $((Y + HEIGHT - 12)) 1
    wait_for "the line imported" "a line" 2 clipboard
}

# The ways a modal box of the editor comes up: the message of a list file that cannot be read,
# and the clear question.
box_of_a_missing_list_file() {
    start_rinkabo_in_sni_tray "$X11_SESSION_DIR/no-such-list.txt" || return
    wait_for "the file's message box" yes 3 is_visible Rinkabo
}

box_of_the_clear_question() {
    start_rinkabo_in_sni_tray || return
    import_lines_through_sni 'a line' || return
    local id
    id=$(visible_window "内容編集")
    eval "$(xdotool getwindowgeometry --shell "$id")"
    # "クリア": design (152, 184), 41 x 25, on the bottom edge.
    click_at $((X + 172)) $((Y + HEIGHT - 12)) 1
    wait_for "the clear question" yes 3 is_visible Rinkabo
}

# The program ends through its menu while a modal box of the editor is up: it ends cleanly,
# without freeing the box twice or running on in an editor that is gone.
scenario_channel_exit_from_the_tray_while_a_modal_box_is_up() {
    start_sni_tray || return
    local box
    for box in box_of_a_missing_list_file box_of_the_clear_question; do
        echo "    $box"
        "$box" && exit_through_sni_menu
        stop_programs
    done
    stop_sni_tray
}
