# Sourced by run_e2e.sh: the kept list and the editor's text. The list kept at exit is the one
# last imported, whatever the text box holds by then; every character pasted into the text box
# reaches the entries, the clipboard and rinkabo.list as it was; what an interrupted write left
# is deleted, and a kept list that cannot be read is said and left where it is.

# The bytes of stdin as one line of hex digits.
hex_of() { od -An -tx1 -v | tr -d ' \n'; }
clipboard_hex() { xclip -o -selection clipboard | hex_of; }

# "クリア" ("Clear"), answered with its default, Yes.
clear_text_box() {
    local id
    id=$(visible_window "内容編集")
    eval "$(xdotool getwindowgeometry --shell "$id")"
    # "クリア": design (152, 184), 41 x 25, on the bottom edge.
    click_at $((X + 172)) $((Y + HEIGHT - 12)) 1
    wait_for "the question" yes 3 is_visible Rinkabo || return 1
    xdotool key Return
    wait_for "question answered" no 3 is_visible Rinkabo
}

scenario_keep_list_exit_after_clear_keeps_the_imported_list() {
    write_settings KeepList=1 KeyForward=117 ModForward=0
    start_rinkabo || return
    import_lines $'one\ntwo\nthree\nfour' || return
    wait_for "first line" one 2 clipboard || return
    press F6
    press F6
    wait_for "the third line" three 2 clipboard || return
    clear_text_box || return
    # Typed into the emptied box, never imported: not the list.
    xdotool type --delay 20 "typed"
    sleep 0.2
    exit_through_menu || return
    grep -aq 'typed' "$(list_file)" && fail "text that was never imported was kept"
    start_rinkabo || return
    wait_for "the kept entry back on the clipboard" three 3 clipboard
    wait_for "the kept list and position in the tip" "3/4 - three" 2 last_tip
    expect_eq "the editor's text" $'one\ntwo\nthree\nfour' "$(editor_text_from_tray)"
}

scenario_editor_keeps_every_character_pasted_into_it() {
    # One entry for each character that a text box might turn into another or into a line
    # break: a no-break space, the line and paragraph separators, a zero-width space, a zero-width
    # no-break space (byte order mark) and a lone CR.
    # (UTF-8 bytes: the locale need not know the characters.)
    local entries=($'nbsp a\xc2\xa0b' $'ls a\xe2\x80\xa8b' $'ps a\xe2\x80\xa9b' $'zwsp a\xe2\x80\x8bb'
        $'bom a\xef\xbb\xbfb' $'cr a\rb')
    local pasted joined i
    pasted=$(printf '%s\n' "${entries[@]}")
    # (The substitution drops the last LF; its CR goes too.)
    joined=$(printf '%s\r\n' "${entries[@]}")
    joined=${joined%$'\r'}
    write_settings KeepList=1 KeyForward=117 ModForward=0
    start_rinkabo || return
    import_lines "$pasted" || return
    wait_for "one entry per pasted line" "1/${#entries[@]} - ${entries[0]}" 2 last_tip
    xdotool key Escape
    for i in "${!entries[@]}"; do
        [ "$i" -gt 0 ] && press F6
        wait_for "entry $i on the clipboard, byte for byte" \
            "$(printf '%s' "${entries[$i]}" | hex_of)" 2 clipboard_hex
    done
    exit_through_menu || return
    local kept
    kept=$(hex_of <"$(list_file)")
    [[ $kept == *"$(printf '\n\n%s\n' "$joined" | hex_of)"* ]] ||
        fail "rinkabo.list does not hold the text as pasted: $kept"
    # Back at the next start: put into the text box, imported again, copied out of it.
    start_rinkabo || return
    wait_for "the kept entry" "$(printf '%s' "${entries[5]}" | hex_of)" 3 clipboard_hex
    wait_for "the list imported again" yes 2 \
        bash -c "tail -n 1 '$TIP_LOG' | grep -q '^6/${#entries[@]} - cr a' && echo yes"
    expect_eq "the text box's text, copied out of it" "$(printf '%s' "$pasted" | hex_of)" \
        "$(editor_text_from_tray | hex_of)"
}

scenario_keep_list_leftovers_go_and_an_unreadable_file_stays() {
    write_settings KeepList=1
    local folder
    folder=$(dirname "$(list_file)")
    # Left by writes cut short (this version's names and an earlier one's), and a stranger.
    local leftovers=("$folder/rinkabo.list.tmp" "$folder/rinkabo.list.00000001.0123456789abcdef.tmp")
    for f in "${leftovers[@]}" "$folder/notes.tmp"; do printf 'half a list' >"$f"; done
    # A file that cannot be read, whatever it holds: here a folder in its place.
    mkdir "$(list_file)"
    start_rinkabo || return
    wait_for "the message" yes 3 is_visible Rinkabo
    wait_for "said that it could not be read" yes 2 said "保存されたリストのファイルを読み込めませんでした。"
    expect_eq "not called damaged" no "$(said '壊れている')"
    wait_for "an empty list" "リストが生成されていません" 2 last_tip
    [ -d "$(list_file)" ] || fail "the unreadable file was not left where it was"
    [ -e "$(list_file).damaged" ] && fail "the unreadable file was moved aside as damaged"
    for f in "${leftovers[@]}"; do [ -e "$f" ] && fail "the leftover $(basename "$f") is still there"; done
    [ -e "$folder/notes.tmp" ] || fail "a file not of the program's was deleted"
}

scenario_keep_list_untick_deletes_the_list_and_leftovers() {
    write_settings KeepList=1
    start_rinkabo || return
    import_lines $'a\nb' || return
    wait_for "first line" a 2 clipboard || return
    wait_for "the list kept" yes 2 bash -c "[ -f '$(list_file)' ] && echo yes"
    local leftover
    leftover="$(list_file).0000abcd.00000000000000ff.tmp"
    printf 'half a list' >"$leftover"
    open_from_tray_menu 1 "設定" || return
    # "リストを保存", in the band below: design (248, 288); OK: design (264, 232), 81 x 25.
    click_in "設定" 256 296 || return
    click_in "設定" 304 244 || return
    wait_for "dialog closed" no 3 is_visible "設定"
    wait_for "rinkabo.list deleted" no 2 bash -c "[ -e '$(list_file)' ] && echo yes || echo no"
    [ -e "$leftover" ] && fail "the leftover temporary file is still there"
}

# The text box holds 30,000 characters counted as the Windows one counts them: a line break
# takes two, every other character one (U+2028 too, which is no line break there).
scenario_editor_text_limit_counts_each_character_as_windows_does() {
    start_rinkabo || return
    click_tray 1 || return
    wait_for "editor shown" yes 3 is_visible "内容編集" || return
    local paste_keys=(+Control_L 30 +v 50 -v 30 -Control_L) piece expected_bytes
    # 29,997 characters, a line break (two), a line separator (one): the limit exactly.
    for piece in "$(printf 'x%.0s' $(seq 29997))" $'\n' $'\xe2\x80\xa8' y; do
        put_clipboard "$piece"
        keys "${paste_keys[@]}"
        sleep 0.3
    done
    # The last "y" passes the limit and is refused; the rest is there, byte for byte.
    expected_bytes=$((29997 + 1 + 3))
    expect_eq "the text box's bytes" "$expected_bytes" "$(editor_text | head -c -2 | wc -c)"
}
