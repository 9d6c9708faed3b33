# Sourced by run_e2e.sh: the combinations kept from the other programs (ConsumeKeys) through
# passive grabs.

# The X keycode of F9 on Xvfb's default keymap.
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

start_step_target() {
    write_settings KeyForward=119 ModForward=2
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
