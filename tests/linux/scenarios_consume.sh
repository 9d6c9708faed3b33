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
    write_settings KeyForward=120 ModForward=2 KeyPaste=119 ModPaste=2
    # Ctrl (ControlMask 4) + F9, grabbed first by another client.
    "$XKEYS" --grab F9 4 >"$X11_SESSION_DIR/grab.out" &
    local grabber=$!
    wait_for "the other program's grab" grabbed 3 cat "$X11_SESSION_DIR/grab.out"
    start_rinkabo
    wait_for "the user is told which" yes 3 bash -c \
        "grep -q 'Ctrl+F9' '$X11_SESSION_DIR/rinkabo.log' && echo yes"
    expect_eq "only the held one is named" no \
        "$(grep -q 'Ctrl+F8' "$X11_SESSION_DIR/rinkabo.log" && echo yes || echo no)"
    dismiss_message || return
    # Pressed, it still steps, as the message says, while the other program keeps its grab.
    import_lines $'one\ntwo' || return
    wait_for "first line" one 2 clipboard || return
    xdotool key Escape
    press Control_L F9
    wait_for "the combination another program holds still steps" two 2 clipboard
    kill "$grabber"
    wait "$grabber" 2>/dev/null
}

# F9 alone types a long entry; F9 pressed again and again during the typing queues an entry "y"
# each time. Each press activates the grab anew, between any two keys of the typing as the server
# takes them, before the program has read the press: no typed key may go to the grab instead of
# the terminal.
scenario_consume_keys_presses_during_a_typing_lose_none_of_its_keys() {
    write_settings KeyPaste=120 ModPaste=0 PasteMode=0 TypeText=1
    start_rinkabo || return
    local entry
    entry=$(printf 'x%.0s' $(seq 20000))
    import_lines "$entry"$'\n'"$(printf 'y\n%.0s' $(seq 80))" || return
    xdotool key Escape
    local out="$X11_SESSION_DIR/xterm.txt"
    start_raw_xterm "$out" || return
    xs() { tr -cd x <"$out" 2>/dev/null | wc -c; }
    keys +F9 30 -F9
    local presses=0
    while [ "$(xs)" -lt 20000 ] && [ $presses -lt 80 ]; do
        keys +F9 20 -F9
        presses=$((presses + 1))
    done
    [ $presses -ge 10 ] || fail "only $presses presses during the typing"
    wait_for "every x and a y for each press" "20000 $presses" 20 \
        bash -c "echo \$(tr -cd x <'$out' | wc -c) \$(tr -cd y <'$out' | wc -c)"
    expect_eq "the entry before the queued ones" xy "$(tr -cd xy <"$out" | tr -s xy)"
    kill "$XTERM_PID" 2>/dev/null
}
