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
    expect_exit "終了 (a crash in the clean-up gives 134 or 139)" 0
}

# Waits up to 5 s for the program to end and checks how it ended.
expect_exit() {  # what, status
    local i
    for i in $(seq 100); do kill -0 "$RINKABO_PID" 2>/dev/null || break; sleep 0.05; done
    if kill -0 "$RINKABO_PID" 2>/dev/null; then fail "$1: still running"; return 1; fi
    wait "$RINKABO_PID"
    local status=$?
    RINKABO_PID=
    expect_eq "$1: exit status" "$2" "$status"
}

# Opens the editor with a left click on the StatusNotifier icon, pastes `text` and imports it.
import_lines_through_sni() {  # text
    gdbus call --session -d "$(head -n 1 "$SNI_ITEMS" | cut -d' ' -f1)" -o /StatusNotifierItem \
        -m org.kde.StatusNotifierItem.Activate 0 0 >/dev/null || { fail "no activation"; return 1; }
    import_into_opening_editor "$1" || return 1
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

# ---- the single-copy channel -----------------------------------------------------------------

FOREIGN_PEER="$here/foreign_peer.py"

# Without XDG_RUNTIME_DIR the channel lives in rinkabo-<uid> in TMPDIR: a shared folder with the
# mode of /tmp, in the session's folder so that tests running side by side do not meet.
channel_shared_tmp() {
    CHANNEL_TMP="$X11_SESSION_DIR/tmp"
    mkdir -p "$CHANNEL_TMP"
    chmod 1777 "$CHANNEL_TMP"
    CHANNEL_FOLDER="$CHANNEL_TMP/rinkabo-$(id -u)"
}

# Runs the program without XDG_RUNTIME_DIR, in the background.
start_rinkabo_without_runtime_dir() {  # [arguments...]
    TIP_LOG="$X11_SESSION_DIR/tips.log"
    : >"$TIP_LOG"
    env -u XDG_RUNTIME_DIR TMPDIR="$CHANNEL_TMP" RINKABO_TIP_LOG="$TIP_LOG" "$RINKABO" "$@" \
        >"$X11_SESSION_DIR/rinkabo.log" 2>&1 &
    RINKABO_PID=$!
}

# The lock file and the socket of the settings file of the session, in `folder`: learnt from a
# copy that runs there for a moment.
learn_channel_names() {  # folder
    start_rinkabo_without_runtime_dir
    wait_for "the tray icon" ok 5 tray_ready || return 1
    CHANNEL_LOCK=$(ls "$1"/Rinkabo-*.lock 2>/dev/null | head -n 1)
    CHANNEL_SOCKET=${CHANNEL_LOCK%.lock}
    # Seen while the copy runs: ended by a signal, it removes its socket as at any exit.
    local seen
    seen=$(ls -la "$1")
    [ -n "$CHANNEL_LOCK" ] && [ -S "$CHANNEL_SOCKET" ] || { stop_programs; fail "no lock file and socket in $1: $seen"; return 1; }
    stop_programs
}

# The start was refused: said on stderr and in a message box, ended with status 1 once the box
# is answered, never showed an icon.
expect_refused() {  # what, words of the message
    wait_for "$1: the message box" yes 8 is_visible Rinkabo || return 1
    expect_eq "$1: said on stderr" yes "$(said "$2")"
    expect_eq "$1: no tray icon" "" "$(tray_ready)"
    xdotool windowfocus --sync "$(visible_window Rinkabo)" 2>/dev/null
    xdotool key Return
    expect_exit "$1" 1
}

# No byte went to a listener of another user (a connection may be made to learn the listener's
# user, but no byte goes over it); then the squat's listener and lock holder end.
expect_nothing_sent_and_end_squat() {  # squat
    if [ -n "$CHANNEL_RECEIVED" ]; then
        expect_eq "$1: bytes sent to the listener" 0 \
            "$(awk 'NR > 1 { sum += $1 } END { print sum + 0 }' "$CHANNEL_RECEIVED")"
    fi
    local pid
    for pid in $CHANNEL_LISTENER $CHANNEL_HOLDER; do kill "$pid" 2>/dev/null; wait "$pid" 2>/dev/null; done
}

# Each squat: what another user (nobody) made where the program's folder or files go.
squat_folder_of_another_user() {
    mkdir -m 700 "$CHANNEL_FOLDER" && chown nobody "$CHANNEL_FOLDER"
}
squat_folder_open_to_others() {
    mkdir "$CHANNEL_FOLDER" && chmod 777 "$CHANNEL_FOLDER"
}
squat_folder_as_a_link() {
    mkdir -m 700 "$CHANNEL_TMP/elsewhere" && ln -s "$CHANNEL_TMP/elsewhere" "$CHANNEL_FOLDER"
}
squat_lock_of_another_user() {
    mkdir -m 700 "$CHANNEL_FOLDER" && : >"$CHANNEL_LOCK" && chown nobody "$CHANNEL_LOCK"
}
squat_lock_as_a_link() {
    mkdir -m 700 "$CHANNEL_FOLDER" && ln -s "$X11_SESSION_DIR/planted-lock" "$CHANNEL_LOCK"
}
squat_socket_of_another_user() {
    mkdir -m 700 "$CHANNEL_FOLDER" && start_foreign_listener && chown nobody "$CHANNEL_SOCKET"
}
# As a later start sees it: the lock is held, the socket file is another user's.
squat_socket_of_another_user_behind_a_held_lock() {
    squat_socket_of_another_user || return 1
    hold_lock
}
# The lock held as a running copy holds it, and a listener of another user on a socket file
# that is this user's: only the peer's user tells it apart.
squat_listener_of_another_user() {
    mkdir -m 700 "$CHANNEL_FOLDER" || return 1
    hold_lock
    start_foreign_listener
}

# Holds the lock as a running copy does; the holder is the process of CHANNEL_HOLDER itself.
hold_lock() {
    (exec 9>>"$CHANNEL_LOCK" && flock 9 && exec sleep 60) >/dev/null 2>&1 &
    CHANNEL_HOLDER=$!
    wait_for "the lock held" yes 3 sh -c "flock -n '$CHANNEL_LOCK' true && echo no || echo yes"
}

start_foreign_listener() {
    CHANNEL_RECEIVED="$X11_SESSION_DIR/received"
    rm -f "$CHANNEL_RECEIVED"
    "$FOREIGN_PEER" listen "$CHANNEL_SOCKET" "$CHANNEL_RECEIVED" >/dev/null 2>&1 &
    CHANNEL_LISTENER=$!
    wait_for "the foreign listener" listening 3 head -n 1 "$CHANNEL_RECEIVED"
}

# Another user made the program's folder, lock file or socket first (XDG_RUNTIME_DIR unset):
# the start is refused with a message and status 1, and nothing reaches that user's listener.
scenario_channel_refuses_a_folder_lock_or_socket_of_another_user() {
    channel_shared_tmp
    learn_channel_names "$CHANNEL_FOLDER" || return
    local list="$X11_SESSION_DIR/private list.txt" squat words
    echo "secret" >"$list"
    for squat in folder_of_another_user folder_open_to_others folder_as_a_link \
        lock_of_another_user lock_as_a_link socket_of_another_user \
        socket_of_another_user_behind_a_held_lock listener_of_another_user; do
        echo "    $squat"
        rm -rf "$CHANNEL_FOLDER" "$CHANNEL_TMP/elsewhere" "$X11_SESSION_DIR/planted-lock"
        CHANNEL_LISTENER= CHANNEL_HOLDER= CHANNEL_RECEIVED=
        "squat_$squat" || { fail "$squat: could not be set up"; continue; }
        case $squat in
            folder_*) words="二重起動を防ぐためのフォルダー $CHANNEL_FOLDER を使えません" ;;
            lock_*) words="二重起動を防ぐためのファイル $CHANNEL_LOCK はほかのユーザーのものか、普通のファイルではありません" ;;
            socket_*) words="二重起動を防ぐためのソケット $CHANNEL_SOCKET はほかのユーザーのもの" ;;
            *) words="$CHANNEL_SOCKET で待っているのはほかのユーザーのプログラムです" ;;
        esac
        start_rinkabo_without_runtime_dir "$list"
        expect_refused "$squat" "$words"
        [ "$squat" = lock_as_a_link ] && [ -e "$X11_SESSION_DIR/planted-lock" ] &&
            fail "$squat: the link was followed"
        expect_nothing_sent_and_end_squat "$squat"
        stop_programs
    done
}

# The folder the program makes for itself, and an XDG_RUNTIME_DIR that is not private: both
# work, and a second start still hands over.
scenario_channel_makes_a_private_folder_when_the_runtime_folder_will_not_do() {
    channel_shared_tmp
    local runtime case environment
    for case in unset open_to_others link; do
        echo "    XDG_RUNTIME_DIR $case"
        rm -rf "$CHANNEL_FOLDER" "$X11_SESSION_DIR/rt" "$X11_SESSION_DIR/rt-link"
        mkdir -m 700 "$X11_SESSION_DIR/rt"
        runtime=
        [ "$case" = open_to_others ] && chmod 755 "$X11_SESSION_DIR/rt" && runtime=$X11_SESSION_DIR/rt
        [ "$case" = link ] && ln -s "$X11_SESSION_DIR/rt" "$X11_SESSION_DIR/rt-link" &&
            runtime=$X11_SESSION_DIR/rt-link
        environment=(-u XDG_RUNTIME_DIR)
        [ -n "$runtime" ] && environment=("XDG_RUNTIME_DIR=$runtime")
        TIP_LOG="$X11_SESSION_DIR/tips.log"
        : >"$TIP_LOG"
        env "${environment[@]}" TMPDIR="$CHANNEL_TMP" RINKABO_TIP_LOG="$TIP_LOG" "$RINKABO" \
            >"$X11_SESSION_DIR/rinkabo.log" 2>&1 &
        RINKABO_PID=$!
        wait_for "$case: the tray icon" ok 5 tray_ready || { stop_programs; continue; }
        expect_eq "$case: the folder's owner and mode" "$(id -u) 700 directory" \
            "$(stat -c '%u %a %F' "$CHANNEL_FOLDER" 2>&1)"
        expect_eq "$case: nothing in the runtime folder" "" "$(ls -A "$X11_SESSION_DIR/rt")"
        env "${environment[@]}" TMPDIR="$CHANNEL_TMP" timeout 10 "$RINKABO" >"$X11_SESSION_DIR/second.log" 2>&1
        expect_eq "$case: a second start hands over" 0 "$?"
        wait_for "$case: the running copy's editor up" yes 3 is_visible "内容編集"
        xdotool key Escape
        stop_programs
    done
}

# The running copy's socket made reachable to another user: that user's request to open a file
# gets no answer and opens nothing; this user's second start still works.
scenario_channel_ignores_connections_of_other_users() {
    write_settings KeyForward=117
    start_rinkabo || return
    local socket
    socket=$(ls "$XDG_RUNTIME_DIR"/Rinkabo-*.lock | head -n 1)
    socket=${socket%.lock}
    chmod 711 "$X11_SESSION_DIR" "$XDG_RUNTIME_DIR"
    chmod 777 "$socket"
    local list="$X11_SESSION_DIR/planted.txt"
    echo "planted line" >"$list"
    chmod 644 "$list"
    expect_eq "the foreign request's answer" closed \
        "$("$FOREIGN_PEER" connect "$socket" "$XDG_CONFIG_HOME/rinkabo/rinkabo.ini" "$list" 2>&1)"
    chmod 700 "$X11_SESSION_DIR" "$XDG_RUNTIME_DIR"
    wait_for "the refusal on stderr" yes 3 said "ignored a connection from another user (uid 65534)"
    sleep 0.5
    expect_eq "the editor stays hidden" no "$(is_visible "内容編集")"
    expect_eq "nothing imported" "リストが生成されていません" "$(last_tip)"
    timeout 10 "$RINKABO" "$list" >"$X11_SESSION_DIR/second.log" 2>&1
    expect_eq "this user's second start" 0 "$?"
    wait_for "this user's file imported" "1/1 - planted line" 3 last_tip
}

# Settings files whose paths differ only in case are two files on Linux: portable copies in
# ~/Apps/rinkabo and ~/apps/rinkabo run side by side, while the same folder still hands over.
scenario_channel_settings_paths_differing_in_case_run_side_by_side() {
    local folder pids=() icons
    for folder in Apps apps; do
        mkdir -p "$X11_SESSION_DIR/$folder/rinkabo"
        # A copy kept in one folder: the executable and the program's library beside it.
        cp "$RINKABO" "$X11_SESSION_DIR/$folder/rinkabo/rinkabo"
        cp "$(dirname "$RINKABO")/librinkabo-app.so" "$X11_SESSION_DIR/$folder/rinkabo/"
        printf '[Rinkabo]\r\n' >"$X11_SESSION_DIR/$folder/rinkabo/rinkabo.ini"
        "$X11_SESSION_DIR/$folder/rinkabo/rinkabo" >"$X11_SESSION_DIR/$folder.log" 2>&1 &
        pids+=($!)
    done
    icons() { xwininfo -root -tree | grep -c '"rinkabo": ("rinkabo" "rinkabo")  22x22'; }
    wait_for "two tray icons" 2 5 icons
    expect_eq "both copies run" "yes yes" "$(for p in "${pids[@]}"; do kill -0 "$p" 2>/dev/null && echo yes || echo no; done | xargs)"
    timeout 10 "$X11_SESSION_DIR/apps/rinkabo/rinkabo" >"$X11_SESSION_DIR/again.log" 2>&1
    expect_eq "a second start in the same folder hands over" 0 "$?"
    expect_eq "still two icons" 2 "$(icons)"
    local p
    for p in "${pids[@]}"; do kill "$p" 2>/dev/null; wait "$p" 2>/dev/null; done
}
