# Sourced by run_e2e.sh: the combination's modifier held on the right-hand key while the program
# types or pastes. The target gets exactly the text (not Ctrl+letters, not Shift+digits, not
# Ctrl+Enter), no key is down once the user lets go, and the user's next plain key types itself.
# A second press during a long typing, to queue the next entry, reaches none of its keys.

# The keys the X server holds down, on one line (empty when none).
keys_down() { keys --down | tr '\n' ' '; }

# Holds `side` alone (one key, unlike xdotool's Control_R), taps F9 under it and lets go.
press_with_side() {  # side keysym
    keys "+$1" 60 +F9 100 -F9 60 "-$1"
    sleep 0.1
}

# Each row: the side held, the combination's modifier weight (Ctrl 2, Shift 4), the entry.
held_side_rows=(
    "Control_R 2 abc xyz"
    "Shift_R 4 abc 123"
)

# For each row: a fresh program with `settings`, the entry typed or pasted with the side held,
# then checks of the text, the keys down and a plain key typed after it.
each_right_hand_side() {  # settings...
    local row side weight entry
    for row in "${held_side_rows[@]}"; do
        read -r side weight entry <<<"$row"
        write_settings "ModPaste=$weight" KeyPaste=120 PasteReturn=1 EscapeSequence=1 "$@"
        start_rinkabo || return
        import_lines "$entry" || return
        xdotool key Escape
        start_target || return
        press_with_side "$side"
        wait_for "the target's text with $side held" "$entry"$'\n|' 4 target_text || return
        wait_for "no key down after $side was let go" "" 3 keys_down || return
        # Not Ctrl+Z (undo) nor Shift+z: a plain letter.
        keys +z 30 -z
        wait_for "a plain key after $side" "$entry"$'\nz|' 2 target_text || return
        stop_programs
    done
}

scenario_modifiers_right_hand_side_held_while_typing() {
    each_right_hand_side TypeText=1
}

scenario_modifiers_right_hand_side_held_with_ctrl_v_and_enter() {
    each_right_hand_side PasteMode=0 TypeText=0
}

# Ctrl+F9 pressed again while a long entry is typed: both entries arrive whole and in order,
# and no Ctrl+letter reaches the target (it would select, undo or cut).
scenario_modifiers_second_ctrl_f9_during_a_long_typing() {
    write_settings ModPaste=2 KeyPaste=120 PasteMode=0 TypeText=1 EscapeSequence=1
    start_rinkabo || return
    local entry="" typed="" _
    for _ in $(seq 300); do
        entry+='いろは0000 abc\n'
        typed+=$'いろは0000 abc\n'
    done
    import_lines "$entry"$'\n''次の行 end' || return
    xdotool key Escape
    start_target || return
    press Control_L F9
    press Control_L F9
    # The second press came 0.26 s after the first, in the middle of its typing.
    local lines
    lines=$(wc -l <"$TARGET_OUT" 2>/dev/null || echo 0)
    [ "$lines" -lt 300 ] || fail "the long entry was typed whole before the second press"
    wait_for "both entries, whole and in order" "$typed"'次の行 end|' 60 target_text || return
    wait_for "no key down after the presses" "" 3 keys_down
}
