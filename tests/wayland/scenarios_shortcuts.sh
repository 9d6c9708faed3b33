# Sourced by run_e2e.sh: the whole program with the desktop's global shortcuts, against the mock
# portal (tests/portal/mock_portal.py) on a private session bus of the session's user. The
# program binds the four actions with its settings' keys; an activation the mock sends runs the
# action, read back with wl-paste or in the target's text box.

MOCK_PORTAL="$here/../portal/mock_portal.py"
PRIVATE_BUS_CONFIG="$here/../portal/session-bus.conf"

# A bus of the session's user with the mock portal on it (its options given): PORTAL_BUS is the
# bus's address.
start_mock_portal() {  # [mock options...]
    session_command dbus-daemon --config-file="$PRIVATE_BUS_CONFIG" --nofork --print-address
    "${SESSION_COMMAND[@]}" >"$SWAY_SESSION_DIR/bus.address" 2>"$SWAY_SESSION_DIR/bus.log" &
    BUS_PID=$!
    wait_for "the private bus" yes 10 sh -c "[ -s '$SWAY_SESSION_DIR/bus.address' ] && echo yes" ||
        return 1
    PORTAL_BUS=$(head -n 1 "$SWAY_SESSION_DIR/bus.address")
    session_command env DBUS_SESSION_BUS_ADDRESS="$PORTAL_BUS" /usr/bin/python3 "$MOCK_PORTAL" "$@"
    "${SESSION_COMMAND[@]}" >"$SWAY_SESSION_DIR/mock.log" 2>&1 &
    MOCK_PID=$!
    wait_for "the mock portal on the bus" yes 10 mock_answers
}
mock_answers() { mock_control Calls >/dev/null 2>&1 && echo yes; }
mock_control() {  # method, arguments...
    local method=$1
    shift
    as_session_user env DBUS_SESSION_BUS_ADDRESS="$PORTAL_BUS" gdbus call --session \
        -d org.freedesktop.portal.Desktop -o /org/freedesktop/portal/desktop \
        -m "io.github.rinkabo.test.MockPortal.$method" "$@"
}
# The preferred triggers of the mock's `n`th BindShortcuts (from 1), "id=trigger" by id order.
bound_triggers() {  # n
    mock_control Calls | python3 -c '
import ast, json, sys
text = sys.stdin.read().strip()
calls = json.loads(ast.literal_eval(text)[0])
binds = [c for c in calls if c["method"] == "GlobalShortcuts.BindShortcuts"]
n = int(sys.argv[1])
if len(binds) >= n:
    key = "preferred_trigger"
    print(" ".join(i + "=" + p.get(key, "") for i, p in binds[n - 1]["args"][1]))
' "$1"
}
stop_mock_portal() {
    local pid
    for pid in ${TRAY_PID:-} ${MOCK_PID:-} ${BUS_PID:-}; do
        kill "$pid" 2>/dev/null
        wait "$pid" 2>/dev/null
    done
    TRAY_PID='' MOCK_PID='' BUS_PID=''
}

# A StatusNotifier tray on the mock's bus (tests/linux/sni_host.py), so that the program's menu
# can be opened as a desktop's tray opens it; TRAY_ITEMS lists the items registered.
start_tray_on_portal_bus() {
    TRAY_ITEMS=$SWAY_SESSION_DIR/tray-items
    start_session_tray "$PORTAL_BUS" "$TRAY_ITEMS" "$SWAY_SESSION_DIR/tray.log"
    TRAY_PID=$TRAY_HOST_PID
}
tray_item_registered() { [ -s "$TRAY_ITEMS" ] && echo yes; }
dialog_up() { [[ " $(window_titles) " == *" 設定 "* ]] && echo yes || echo no; }

# "キー設定" from the icon's menu: the menu comes up at the tray's call, its second item is chosen
# with the keyboard.
open_key_settings_through_tray() {
    as_session_user env DBUS_SESSION_BUS_ADDRESS="$PORTAL_BUS" /usr/bin/python3 \
        "$here/../linux/sni_host.py" context-menu "$(head -n 1 "$TRAY_ITEMS")" || return 1
    wait_for "the menu up" yes 5 window_named rinkabo || return 1
    as_session_user wtype -k Down -k Down -k Return
    wait_for "the key settings up" yes 5 dialog_up
}
window_named() { [[ " $(window_titles) " == *" $1 "* ]] && echo yes; }

# As start_program, on the private bus.
start_program_on_portal_bus() {  # settings, arguments...
    local settings=$1 config=$SWAY_SESSION_HOME/.config/rinkabo
    shift
    mkdir -p "$config"
    # shellcheck disable=SC2086 # one line a word
    { printf '[Rinkabo]\r\n'; printf '%s\r\n' $settings; } >"$config/rinkabo.ini"
    chown -R "$SWAY_SESSION_UID:$SWAY_SESSION_GID" "$SWAY_SESSION_HOME/.config"
    RINKABO_LOG=$SWAY_SESSION_DIR/rinkabo.log
    TIP_LOG=$SWAY_SESSION_DIR/tips.log
    session_command env -u QT_QPA_PLATFORM DBUS_SESSION_BUS_ADDRESS="$PORTAL_BUS" \
        RINKABO_TIP_LOG="$TIP_LOG" "$RINKABO" "$@"
    "${SESSION_COMMAND[@]}" >"$RINKABO_LOG" 2>&1 &
    RINKABO_PID=$!
}

# Back Ctrl+Alt+F9, again Shift+Insert, next F7, paste Ctrl+V.
SHORTCUT_SETTINGS="KeyBackward=120 ModBackward=3 KeyCurrent=45 ModCurrent=4 KeyForward=118
ModForward=0 KeyPaste=86 ModPaste=2"
SHORTCUT_TRIGGERS="back=CTRL+ALT+F9 again=SHIFT+Insert next=F7 paste=CTRL+v"

scenario_portal_shortcuts_bound_from_the_settings_and_activations_act() {
    start_mock_portal || return
    start_program_on_portal_bus "$SHORTCUT_SETTINGS" "$(list_file one 二 three)"
    wait_for "the first line on the clipboard" one 10 paste_text || return
    wait_for "the actions bound" "$SHORTCUT_TRIGGERS" 10 bound_triggers 1 || return
    wait_for "the editor up" yes 10 editor_up || return
    local said
    # What the mock reports for each (it shows the preferred trigger behind "Desk").
    for said in "the desktop's keys: back=Desk CTRL+ALT+F9 again=Desk SHIFT+Insert next=Desk F7 paste=Desk CTRL+v" \
        "組み合わせ: デスクトップのショートカットを通して" "ほかの方法として" \
        "次の行をコピー: $RINKABO --action next"; do
        expect_eq "said: $said" yes "$(program_said "$said")"
    done
    mock_control EmitActivated next true >/dev/null || return
    wait_for "next" 二 5 paste_text || return
    mock_control EmitActivated next false >/dev/null || return
    mock_control EmitActivated back true >/dev/null || return
    wait_for "back, another session's activation left alone" one 5 paste_text || return
    # A paste, as its combination makes it: into the window that has the focus, then on.
    start_target || return
    mock_control EmitActivated paste true >/dev/null || return
    wait_for "the paste" "one|" 5 target_text || return
    wait_for "stepped on after the paste" 二 5 paste_text
}

scenario_portal_shortcuts_absent_leave_the_start_as_it_was() {
    start_mock_portal --without-shortcuts || return
    start_program_on_portal_bus "$SHORTCUT_SETTINGS" "$(list_file one two)"
    wait_for "the first line on the clipboard" one 10 paste_text || return
    wait_for "told to bind the command lines" yes 10 program_said "キーに割り当ててください" ||
        return
    expect_eq "no shortcuts said" no "$(program_said "デスクトップのショートカットを通して")"
}

scenario_portal_shortcuts_bound_again_after_new_keys_in_the_dialog() {
    start_mock_portal || return
    start_tray_on_portal_bus || return
    start_program_on_portal_bus "$SHORTCUT_SETTINGS" "$(list_file one 二 three)"
    wait_for "the first line on the clipboard" one 10 paste_text || return
    wait_for "the actions bound" "$SHORTCUT_TRIGGERS" 10 bound_triggers 1 || return
    wait_for "the icon in the tray" yes 10 tray_item_registered || return
    open_key_settings_through_tray || return
    # The focus starts on the first row's Alt box: Alt taken off "back", then OK, the 20th
    # control in the tab order.
    local tabs=() i
    for i in $(seq 19); do tabs+=(-k Tab); done
    as_session_user wtype -k space "${tabs[@]}" -k space || return
    wait_for "the dialog closed" no 5 dialog_up || return
    wait_for "the new report taken" yes 5 program_said "the desktop's keys: back=Desk CTRL+F9 " || return
    wait_for "bound again with the new keys" \
        "back=CTRL+F9 again=SHIFT+Insert next=F7 paste=CTRL+v" 10 bound_triggers 2 || return
    expect_eq "the new keys in the file" ModBackward=2 \
        "$(grep -a ModBackward "$SWAY_SESSION_HOME/.config/rinkabo/rinkabo.ini" | tr -d '\r')"
    # The new session's activations act.
    mock_control EmitActivated next true >/dev/null || return
    wait_for "next through the new session" 二 5 paste_text
}
