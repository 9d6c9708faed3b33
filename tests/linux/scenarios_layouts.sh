# Sourced by run_e2e.sh: typing on other keyboard layouts and the spare keys lent for it. Every
# character arrives as itself whatever layout group is active, after the layout changes while
# the program runs, with Caps Lock on, into a target that lags, and after the program was
# killed; a character that cannot be typed is said.

# Starts the program with typing on (F9 types the current entry) and imports `entry`.
start_typing_with() {  # entry
    write_settings KeyPaste=120 PasteMode=0 TypeText=1 EscapeSequence=1
    start_rinkabo || return 1
    import_lines "$1" || return 1
    xdotool key Escape
}

# The names of the keysyms key `keycode` carries in every group, one line.
key_names() {  # keycode
    keys --keysyms "$1"
}

scenario_layouts_type_text_in_the_second_active_group() {
    setxkbmap -layout us,ru || { fail "setxkbmap"; return; }
    start_typing_with 'abc xyz где Abc' || return
    start_target || return
    keys --lock-group 1 || { fail "the Russian group not locked"; return; }
    press F9
    wait_for "the entry as imported with Russian active" "abc xyz где Abc|" 5 target_text
    keys --lock-group 0
}

scenario_layouts_a_layout_switched_while_running_keeps_its_keys() {
    start_typing_with 'テスト ДА € é' || return
    start_target || return
    # The keys of the Japanese layout at 97 and 132 are without symbols before the switch.
    expect_eq "keycode 97 before" "" "$(key_names 97)" || return
    setxkbmap jp || { fail "setxkbmap jp"; return; }
    local backslash yen
    backslash=$(key_names 97) yen=$(key_names 132)
    if [ -z "$backslash" ] || [ -z "$yen" ]; then
        fail "the jp layout gives 97 and 132 no symbols"
        return
    fi
    press F9
    wait_for "the entry typed after the switch" "テスト ДА € é|" 5 target_text || return
    # The spare keys are given back a few seconds after the typing: the layout's keys stay.
    wait_for "the spare keys emptied" 0 12 keys --unicode-keys || return
    expect_eq "keycode 97 after the typing" "$backslash" "$(key_names 97)"
    expect_eq "keycode 132 after the typing" "$yen" "$(key_names 132)"
}

scenario_layouts_caps_lock_leaves_accented_letters_as_they_are() {
    start_typing_with 'é ü ÉÜ ğ Ω ω x' || return
    start_target || return
    xdotool key Caps_Lock
    press F9
    wait_for "accented letters with Caps Lock on" "é ü ÉÜ ğ Ω ω x|" 5 target_text
    xdotool key Caps_Lock
}

# A target busy at the first key: its keys and keymap changes wait in its queue, and it reads
# the keymap only when it gets to them. An entry with more characters than there are spare keys
# lends keys again during a lag of 2 s; one with fewer types through keys that would be
# emptied, after the keeping time of 5 s, before a target lagging 7 s reads them.
scenario_layouts_a_target_that_lags_gets_a_long_entry_whole() {
    local entry distinct lag distinct_lag
    for distinct_lag in 60:2000 15:7000; do
        distinct=${distinct_lag%:*} lag=${distinct_lag#*:}
        entry=$(python3 -c '
import sys
distinct = int(sys.argv[1])
sys.stdout.write("".join(chr(0x4E00 + (i * 7) % distinct) + ("x" if i % 4 == 0 else "") for i in range(400)))' "$distinct")
        start_typing_with "$entry" || return
        start_target 0 "$lag" || return
        press F9
        wait_for "the long entry after a lag of $lag ms" "$entry|" 40 target_text || return
        stop_programs
    done
}

# SIGTERM, SIGHUP and SIGINT end the program as its menu's 終了 does: the list is saved and the
# spare keys it lent for a typing are empty again. Started with job control, as from a terminal,
# so that SIGINT is not ignored from the start.
# What a program that does not end is doing: its threads' states and the end of its log.
describe_stuck_program() {
    local task
    for task in /proc/"$1"/task/*; do
        echo "    thread $(cat "$task/comm" 2>/dev/null): $(awk '{print $3}' "$task/stat" 2>/dev/null)" \
            "in $(cat "$task/wchan" 2>/dev/null)"
    done
    tail -n 5 "$X11_SESSION_DIR/rinkabo.log" 2>/dev/null | sed 's/^/    log: /'
}

scenario_layouts_kill_signals_end_the_program_as_its_menu_does() {
    local signal entry status
    entry=$(python3 -c 'import sys; sys.stdout.write("".join(chr(0x4E00 + i % 60) for i in range(30000)))')
    for signal in TERM HUP INT; do
        write_settings KeyPaste=120 PasteMode=0 TypeText=1 KeepList=1
        # The program keeps a signal ignored at its start (as under nohup): it starts here with
        # the signals sent below at their defaults, whatever the shell running the tests ignores.
        local program=$RINKABO
        RINKABO=$(command -v env)
        set -m
        start_rinkabo --default-signal=HUP,INT,TERM "$program"
        status=$?
        set +m
        RINKABO=$program
        [ $status -eq 0 ] || return
        import_lines "$entry" || return
        xdotool key Escape
        start_target || return
        press F9
        wait_for "keys lent during the typing ($signal)" yes 5 \
            bash -c "[ \$('$XKEYS' --unicode-keys) -gt 0 ] && echo yes" || return
        kill -s "$signal" "$RINKABO_PID"
        wait_for "ended on SIG$signal" no 5 bash -c "kill -0 $RINKABO_PID 2>/dev/null && echo yes || echo no" ||
            { describe_stuck_program "$RINKABO_PID"; return; }
        wait "$RINKABO_PID"
        status=$?
        RINKABO_PID=
        expect_eq "exit status on SIG$signal" 0 "$status"
        expect_eq "spare keys given back on SIG$signal" 0 "$(keys --unicode-keys)"
        [ -s "$(list_file)" ] || fail "no list saved on SIG$signal"
        stop_programs
    done
    # Under nohup SIGHUP is ignored from the start, and stays so.
    program=$RINKABO
    RINKABO=$(command -v nohup)
    start_rinkabo "$program"
    status=$?
    RINKABO=$program
    [ $status -eq 0 ] || return
    kill -s HUP "$RINKABO_PID"
    sleep 1
    expect_eq "running on after SIGHUP under nohup" yes "$(kill -0 "$RINKABO_PID" 2>/dev/null && echo yes)"
}

# A program killed outright leaves its spare keys lent: the next start gives them back and
# types with them.
scenario_layouts_keys_left_lent_by_a_killed_run_are_given_back() {
    local entry
    entry=$(python3 -c 'import sys; sys.stdout.write("".join(chr(0x4E00 + i % 60) for i in range(30000)))')
    start_typing_with "$entry" || return
    start_target || return
    press F9
    wait_for "keys lent during the typing" yes 5 \
        bash -c "[ \$('$XKEYS' --unicode-keys) -gt 0 ] && echo yes" || return
    kill -KILL "$RINKABO_PID"
    wait "$RINKABO_PID" 2>/dev/null
    RINKABO_PID=
    [ "$(keys --unicode-keys)" -gt 0 ] || { fail "the killed run left no key lent"; return; }
    stop_programs
    start_typing_with 'テスト ДА €' || return
    wait_for "the keys given back at the start" 0 3 keys --unicode-keys || return
    start_target || return
    press F9
    wait_for "typed whole after the kill" "テスト ДА €|" 5 target_text
    expect_eq "nothing said about untypable characters" no "$(said '入力できない文字')"
}

scenario_layouts_a_character_without_a_key_is_said_once() {
    keys --fill-empty-keys
    start_typing_with 'a日本b' || return
    start_target || return
    press F9
    wait_for "the characters with keys typed" "ab|" 5 target_text || return
    wait_for "the user told" yes 3 said '入力できない文字' || return
    wait_for "message box" yes 3 is_visible Rinkabo || return
    xdotool windowfocus --sync "$(visible_window Rinkabo)" 2>/dev/null
    xdotool key Return
    wait_for "message box answered" no 3 is_visible Rinkabo || return
    xdotool windowfocus --sync "$(visible_window rinkabo-target)"
    sleep 0.2
    press F9
    wait_for "typed again" "abab|" 5 target_text || return
    sleep 0.5
    expect_eq "said once" 1 "$(grep -c '入力できない文字' "$X11_SESSION_DIR/rinkabo.log")"
    expect_eq "no second message box" no "$(is_visible Rinkabo)"
}
