# Sourced by run_e2e.sh: pastes beside other readers of the clipboard and pastes whose window
# lost the focus. Only the read of the window the paste went to moves a paste on; a clipboard
# history reading every new line is served and changes nothing. Keys meant for a window that
# the user has turned away from (a waiting Enter, pastes queued behind it) are dropped.

HISTORY="$build/rinkabo_history_client"

# Starts the history client; it has created its log once it watches the clipboard.
start_history() {
    HISTORY_LOG="$X11_SESSION_DIR/history.txt"
    rm -f "$HISTORY_LOG"
    "$HISTORY" "$HISTORY_LOG" >/dev/null 2>&1 &
    HISTORY_PID=$!
    wait_for "history client watching" yes 5 bash -c "[ -e '$HISTORY_LOG' ] && echo yes"
}

stop_history() {
    [ -n "${HISTORY_PID:-}" ] || return 0
    kill "$HISTORY_PID" 2>/dev/null
    wait "$HISTORY_PID" 2>/dev/null
    HISTORY_PID=
}

# Whether the history client has read `line`.
history_read() {  # line
    grep -qxF -- "$1" "$HISTORY_LOG" && echo yes || echo no
}

scenario_paste_beside_a_clipboard_history_pastes_each_line_once_in_order() {
    write_settings ModPaste=2 KeyPaste=120
    start_rinkabo || return
    start_history || return
    import_lines $'A1\nB2\nC3\nD4' || return
    xdotool key Escape
    # A target that takes each paste key 300 ms late: the history reads each new line first.
    start_target 300 || return
    keys +Control_L 30 +F9 10 -F9 20 +F9 10 -F9 20 +F9 10 -F9 30 -Control_L
    wait_for "target text" "A1B2C3|" 5 target_text
    wait_for "the next line on the clipboard afterwards" D4 2 clipboard
    # The history did read the lines the target was still to read.
    wait_for "the history read B2" yes 2 history_read B2
    wait_for "the history read C3" yes 2 history_read C3
    stop_history
}

# Ctrl+V does not paste in xterm: its Enter waits the whole hold, and a second press waits
# behind it. The user turns to another window meanwhile: neither reaches that window.
scenario_paste_keys_for_a_window_left_do_not_follow_the_focus() {
    write_settings ModPaste=2 KeyPaste=120 PasteMode=0 PasteReturn=1
    start_rinkabo || return
    import_lines $'one\ntwo\nthree' || return
    xdotool key Escape
    start_target || return
    local out="$X11_SESSION_DIR/xterm.txt"
    start_raw_xterm "$out" || return
    keys +Control_L 30 +F9 30 -F9 30 +F9 30 -F9 30 -Control_L
    xdotool windowfocus --sync "$(visible_window rinkabo-target)"
    # The hold is over once the list's newest line is back on the clipboard.
    wait_for "the hold over" three 4 clipboard || return
    sleep 0.3
    expect_eq "nothing typed into the window turned to" "|" "$(target_text)"
    wait_for "xterm took the first paste's keys" yes 2 bash -c "grep -q \$'\\x16' '$out' && echo yes"
    # The target takes a paste of its own as usual.
    press Control_L F9
    wait_for "a paste pressed in the target" $'three\n|' 3 target_text
    kill "$XTERM_PID" 2>/dev/null
}

# The program's own editor reads the clipboard inside the program, with no request on the X
# connection: that read counts too, while xclip keeps asking for the clipboard meanwhile.
scenario_paste_into_the_programs_own_editor_moves_on_at_its_read() {
    write_settings ModPaste=2 KeyPaste=120 PasteMode=0
    start_rinkabo || return
    import_lines $'P1\nP2\nP3\nP4' || return
    # The text box takes the pastes, at the end of its text.
    click_in "内容編集" 300 100 || return
    keys +Control_L 30 +End 30 -End 30 -Control_L
    keys +Control_L 30 +F9 10 -F9 20 +F9 10 -F9 20 +F9 10 -F9 30 -Control_L
    # Were the editor's reads not counted, each line would stay a whole second: P4 after 3 s.
    wait_for "the next line soon after three pastes" P4 2 clipboard || return
    expect_eq "the editor's text" $'P1\nP2\nP3\nP4P1P2P3|' "$(editor_text)"
}
