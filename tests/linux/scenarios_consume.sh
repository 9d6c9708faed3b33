# Sourced by run_e2e.sh: the start at login's autostart entry, and the combinations kept from
# the other programs (ConsumeKeys) through passive grabs.

# The X keycodes of F9 and Ctrl on Xvfb's default keymap.
F9_KEYCODE=75

consume_keys_paste_into_logging_target() {  # settings lines...
    write_settings KeyPaste=120 ModPaste=2 "$@"
    start_rinkabo || return
    import_lines $'one\ntwo' || return
    xdotool key Escape
    KEY_LOG="$X11_SESSION_DIR/target-keys.log"
    : >"$KEY_LOG"
    RINKABO_TARGET_KEY_LOG="$KEY_LOG" start_target || return
    press Control_L F9
    wait_for "the paste arrived" "one|" 3 target_text
    sleep 0.3
}

scenario_consume_keys_on_the_target_gets_no_trigger_press_and_the_paste_arrives() {
    # No ConsumeKeys line: on by default.
    consume_keys_paste_into_logging_target || return
    # The grab is let go for the paste keys, so the trigger's release reaches the target.
    expect_eq "F9's events at the target" "release 75" "$(grep " $F9_KEYCODE\$" "$KEY_LOG")" ||
        cat "$KEY_LOG"
    expect_eq "Ctrl reached the target" "press 37" "$(grep -m1 ' 37$' "$KEY_LOG")"
    press Control_L F9
    wait_for "a second paste" "onetwo|" 3 target_text
}

start_step_target() {  # settings lines...
    write_settings KeyForward=119 ModForward=2 "$@"
    start_rinkabo || return
    import_lines $'one\ntwo\nthree\nfour\nfive' || return
    xdotool key Escape
    KEY_LOG="$X11_SESSION_DIR/target-keys.log"
    : >"$KEY_LOG"
    RINKABO_TARGET_KEY_LOG="$KEY_LOG" start_target
}

# F8 is keycode 74.
f8_events() { grep ' 74$' "$KEY_LOG"; }

scenario_consume_keys_on_a_step_combination_reaches_the_target_not_at_all() {
    start_step_target || return
    # With no lock, then Num Lock and Caps Lock on: each is a variant of its own to grab.
    local lock expected=(two three four) i=0
    for lock in "" Num_Lock Caps_Lock; do
        [ -n "$lock" ] && keys "+$lock" 30 "-$lock"
        press Control_L F8
        wait_for "Ctrl+F8 stepped${lock:+ with $lock on}" "${expected[$i]}" 2 clipboard
        [ -n "$lock" ] && keys "+$lock" 30 "-$lock"
        i=$((i + 1))
    done
    sleep 0.3
    expect_eq "F8's events at the target" "" "$(f8_events)" || cat "$KEY_LOG"
    expect_eq "nothing typed into the target" "|" "$(target_text)"
    keys +a 50 -a
    wait_for "other keys reach the target" "a|" 2 target_text
}

scenario_consume_keys_unticked_in_the_dialog_lets_the_keys_through_at_once() {
    start_step_target || return
    press Control_L F8
    wait_for "Ctrl+F8 stepped, kept" two 2 clipboard
    # "キーを他のアプリに渡さない": second to last in the tab order.
    open_from_tray_menu 1 "設定" || return
    xdotool key shift+Tab shift+Tab space
    sleep 0.2
    click_in "設定" 304 244 || return
    wait_for "dialog closed" no 3 is_visible "設定"
    expect_eq "written" "ConsumeKeys=0" \
        "$(grep -a ConsumeKeys "$XDG_CONFIG_HOME/rinkabo/rinkabo.ini" | tr -d '\r')"
    xdotool windowfocus --sync "$(visible_window rinkabo-target)"
    sleep 0.2
    press Control_L F8
    wait_for "Ctrl+F8 still steps" three 2 clipboard
    sleep 0.3
    expect_eq "F8's events at the target" $'press 74\nrelease 74' "$(f8_events)"
}

scenario_consume_keys_off_the_target_gets_the_trigger_key() {
    consume_keys_paste_into_logging_target ConsumeKeys=0 || return
    expect_eq "F9's press and release at the target" $'press 75\nrelease 75' \
        "$(grep " $F9_KEYCODE\$" "$KEY_LOG")"
}

scenario_consume_keys_a_combination_another_program_holds_is_told_by_name() {
    write_settings KeyPaste=120 ModPaste=2 KeyForward=119 ModForward=2
    # Ctrl (ControlMask 4) + F9, grabbed first by another client.
    "$XKEYS" --grab F9 4 >"$X11_SESSION_DIR/grab.out" &
    local grabber=$!
    wait_for "the other program's grab" grabbed 3 cat "$X11_SESSION_DIR/grab.out"
    start_rinkabo
    wait_for "the user is told which" yes 3 bash -c \
        "grep -q 'Ctrl+F9' '$X11_SESSION_DIR/rinkabo.log' && echo yes"
    expect_eq "only the held one is named" no \
        "$(grep -q 'Ctrl+F8' "$X11_SESSION_DIR/rinkabo.log" && echo yes || echo no)"
    kill "$grabber"
    wait "$grabber" 2>/dev/null
}

autostart_file() { echo "$XDG_CONFIG_HOME/autostart/io.github.rinkabo.Rinkabo.desktop"; }

# Opens "設定", toggles "ログイン時に起動" (last in the tab order: Shift+Tab from the first box)
# and presses OK.
toggle_login_start() {
    open_from_tray_menu 1 "設定" || return
    xdotool key shift+Tab space
    sleep 0.2
    # OK: design (264, 232), 81 x 25.
    click_in "設定" 304 244
}

scenario_login_start_writes_a_valid_autostart_entry_and_unticking_removes_it() {
    start_rinkabo || return
    toggle_login_start || return
    wait_for "dialog closed" no 3 is_visible "設定"
    wait_for "the entry written" yes 2 bash -c "[ -f '$(autostart_file)' ] && echo yes"
    expect_eq "Exec is this binary, quoted" "Exec=\"$(realpath "$RINKABO")\"" \
        "$(grep '^Exec=' "$(autostart_file)")"
    expect_eq "desktop-file-validate" "" "$(desktop-file-validate "$(autostart_file)" 2>&1)"
    # Shown ticked now: toggling it off removes the entry.
    toggle_login_start || return
    wait_for "the entry removed" no 3 bash -c "[ -e '$(autostart_file)' ] && echo yes || echo no"
}

scenario_login_start_an_entry_for_another_copy_shows_unticked_and_stays() {
    mkdir -p "$(dirname "$(autostart_file)")"
    local other=$'[Desktop Entry]\nType=Application\nName=Rinkabo\nExec="/usr/bin/rinkabo"'
    printf '%s\n' "$other" >"$(autostart_file)"
    start_rinkabo || return
    # OK alone changes nothing: the box is unticked, and the entry is not ours to remove.
    open_from_tray_menu 1 "設定" || return
    click_in "設定" 304 244 || return
    wait_for "dialog closed" no 3 is_visible "設定"
    expect_eq "the other copy's entry kept" "$other" "$(cat "$(autostart_file)")"
    # Ticking writes this binary over it.
    toggle_login_start || return
    wait_for "this binary written" "Exec=\"$(realpath "$RINKABO")\"" 3 grep '^Exec=' "$(autostart_file)"
}

scenario_login_start_that_cannot_be_written_is_reported() {
    # A file where the autostart folder should be: no folder can be made there.
    mkdir -p "$XDG_CONFIG_HOME"
    echo "not a folder" >"$XDG_CONFIG_HOME/autostart"
    start_rinkabo || return
    toggle_login_start || return
    wait_for "the user is told" yes 3 bash -c \
        "grep -q 'ログイン時の起動を設定できませんでした。' '$X11_SESSION_DIR/rinkabo.log' && echo yes"
    expect_eq "message box" yes "$(is_visible Rinkabo)"
    xdotool key Return
    wait_for "dialog closed after the message" no 3 is_visible "設定"
    # The box tells the truth: still unticked, so toggling it tries to write again.
    rm "$XDG_CONFIG_HOME/autostart"
    toggle_login_start || return
    wait_for "written once the folder can be made" yes 3 bash -c \
        "[ -f '$(autostart_file)' ] && echo yes"
}

scenario_consume_keys_a_held_step_combination_steps_once() {
    start_step_target || return
    # Held past the keyboard's repeat delay: the repeats reach the grab, not the target, and
    # step nothing.
    keys +Control_L 30 +F8 1500 -F8 30 -Control_L
    sleep 0.3
    expect_eq "one step" two "$(clipboard)"
    expect_eq "F8's events at the target" "" "$(f8_events)"
}
