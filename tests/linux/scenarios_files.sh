# Sourced by run_e2e.sh: lists from files. A text file named on the command line, handed by a
# second start to the running copy, or dropped onto the editor fills the text box and is
# imported; a file too large fills what fits and says so; a file that cannot be taken is named
# in a message and changes nothing.

DRAG_SOURCE="$build/rinkabo_drag_source"

# Answers the program's message box with its default button.
dismiss_message() {
    wait_for "message box" yes 3 is_visible Rinkabo || return 1
    xdotool windowfocus --sync "$(visible_window Rinkabo)" 2>/dev/null
    xdotool key Return
    wait_for "message box answered" no 3 is_visible Rinkabo
}

# The text box's text, copied out of it (this replaces the clipboard).
editor_text() {
    local id
    id=$(visible_window "内容編集")
    eval "$(xdotool getwindowgeometry --shell "$id")"
    click_at $((X + 300)) $((Y + 100)) 1
    put_clipboard marker
    keys +Control_L 30 +a 30 -a +c 30 -c 30 -Control_L
    sleep 0.2
    clipboard
    echo "|"
}

# The program said `text` (one line of a message) on stderr.
said() {  # text
    grep -qF -- "$1" "$X11_SESSION_DIR/rinkabo.log" && echo yes || echo no
}

# Starts the program in `folder` with the rest as its arguments.
start_rinkabo_in() {  # folder, arguments...
    local folder=$1 status
    shift
    pushd "$folder" >/dev/null || return 1
    start_rinkabo "$@"
    status=$?
    popd >/dev/null || return 1
    return $status
}

# The entries from the first on: the first is on the clipboard, F6 (KeyForward 117) steps on.
expect_entries() {  # what, entries...
    local what=$1 entry
    shift
    wait_for "$what: the first entry copied" "$1" 3 clipboard || return 1
    shift
    for entry in "$@"; do
        press F6
        wait_for "$what: the next entry" "$entry" 2 clipboard || return 1
    done
}

scenario_files_in_each_encoding_open_from_the_command_line() {
    local dir="$X11_SESSION_DIR/lists" name
    mkdir -p "$dir"
    printf 'first\nカナ漢字\n\n\tthird\n' >"$dir/utf8.txt"
    printf '\xEF\xBB\xBFひらがな\r\n漢字\r\n' >"$dir/utf8-bom.txt"
    { printf '\xFF\xFE'; printf 'ＵＴＦ１６\r𠮷野家\rlast' | iconv -f UTF-8 -t UTF-16LE; } >"$dir/utf16le.txt"
    # Shift_JIS as Windows writes it (CP932): カナ漢字, 東京～①, half-width ｱｲｳ.
    printf '\x83\x4A\x83\x69\x8A\xBF\x8E\x9A\r\n\x93\x8C\x8B\x9E\x81\x60\x87\x40\r\n\xB1\xB2\xB3' >"$dir/sjis.txt"
    local -A text=(
        [utf8]=$'first\nカナ漢字\n\n\tthird\n'
        [utf8-bom]=$'ひらがな\n漢字\n'
        [utf16le]=$'ＵＴＦ１６\n𠮷野家\nlast'
        [sjis]=$'カナ漢字\n東京\uFF5E①\nｱｲｳ'
    )
    local -A entries=(
        [utf8]=$'first\nカナ漢字\n\tthird'
        [utf8-bom]=$'ひらがな\n漢字'
        [utf16le]=$'ＵＴＦ１６\n𠮷野家\nlast'
        [sjis]=$'カナ漢字\n東京\uFF5E①\nｱｲｳ'
    )
    write_settings KeyForward=117 ModForward=0
    for name in utf8 utf8-bom utf16le sjis; do
        # A relative name, taken from the folder the program starts in.
        start_rinkabo_in "$dir" "$name.txt" || return
        local list
        mapfile -t list <<<"${entries[$name]}"
        wait_for "$name: editor up" yes 3 is_visible "内容編集" || return
        wait_for "$name: tip" "1/${#list[@]} - ${list[0]}" 3 last_tip || return
        expect_entries "$name" "${list[@]}" || return
        wait_for "$name: the text box" "${text[$name]}|" 3 editor_text || return
        stop_programs
    done
}

scenario_files_second_start_hands_its_file_to_the_running_copy() {
    local home="$X11_SESSION_DIR/home"
    mkdir -p "$home"
    printf 'wrong folder\n' >"$home/新しい リスト.txt"
    start_rinkabo_in "$home" || return
    import_lines $'old one\nold two' || return
    xdotool key Escape
    wait_for "editor hidden" no 2 is_visible "内容編集" || return
    # Started from another folder with a relative name: the file there counts, not one of the
    # same name in the running copy's folder.
    local docs="$X11_SESSION_DIR/docs"
    mkdir -p "$docs"
    printf 'new one\nnew two\nnew three\n' >"$docs/新しい リスト.txt"
    (cd "$docs" && timeout 5 "$RINKABO" "新しい リスト.txt" >"$X11_SESSION_DIR/second.log" 2>&1)
    expect_eq "exit status of the second start" 0 "$?" || return
    wait_for "the running copy's editor up" yes 3 is_visible "内容編集" || return
    wait_for "tip after the hand-over" "1/3 - new one" 3 last_tip || return
    wait_for "first entry copied" "new one" 2 clipboard || return
    wait_for "the text box" $'new one\nnew two\nnew three\n|' 3 editor_text
}

# Drags the files from the drag source onto the editor's text box, with the real pointer.
drag_onto_editor() {  # files...
    "$DRAG_SOURCE" "$@" >"$X11_SESSION_DIR/drag.log" 2>&1 &
    local source=$!
    wait_for "drag source shown" yes 5 is_visible rinkabo-drag || return 1
    local id
    id=$(visible_window rinkabo-drag)
    eval "$(xdotool getwindowgeometry --shell "$id")"
    local from_x=$((X + 40)) from_y=$((Y + 40))
    id=$(visible_window "内容編集")
    eval "$(xdotool getwindowgeometry --shell "$id")"
    local to_x=$((X + 320)) to_y=$((Y + 100)) step
    xdotool mousemove "$from_x" "$from_y" sleep 0.2 mousedown 1 sleep 0.2
    for step in 1 2 3 4 5 6 7 8; do
        xdotool mousemove $((from_x + (to_x - from_x) * step / 8)) $((from_y + (to_y - from_y) * step / 8)) sleep 0.05
    done
    xdotool mousemove "$to_x" "$to_y" sleep 0.2 mouseup 1
    wait_for "the drag ended in a drop" dropped 3 cat "$X11_SESSION_DIR/drag.log"
    kill "$source" 2>/dev/null
    wait "$source" 2>/dev/null
}

scenario_files_dropped_onto_the_editor() {
    start_rinkabo || return
    click_tray 1 || return
    wait_for "editor shown" yes 3 is_visible "内容編集" || return
    local first="$X11_SESSION_DIR/dropped.txt" second="$X11_SESSION_DIR/other.txt"
    { printf '\xFF\xFE'; printf 'drop 1\r\ndrop 2' | iconv -f UTF-8 -t UTF-16LE; } >"$first"
    printf 'other\n' >"$second"
    drag_onto_editor "$first" || return
    wait_for "tip after the drop" "1/2 - drop 1" 3 last_tip || return
    wait_for "first entry copied" "drop 1" 2 clipboard || return
    # Two at once: the first is taken, and the user is told that the other was not.
    printf 'again 1\nagain 2\nagain 3' >"$first"
    drag_onto_editor "$first" "$second" || return
    wait_for "told of the second file" yes 3 said "ファイルが 2 個渡されたため、最初のファイルだけを読み込みます。" || return
    dismiss_message || return
    wait_for "tip after two files" "1/3 - again 1" 3 last_tip
}

scenario_files_too_large_fill_what_fits_and_say_so() {
    local dir="$X11_SESSION_DIR/lists"
    mkdir -p "$dir"
    # 8,000 lines of 5 characters: 7 in the text box each, so 4,285 fit in 30,000.
    seq -f 'L%04g' 1 8000 >"$dir/big.txt"
    start_rinkabo_in "$dir" big.txt || return
    wait_for "told what was taken" yes 3 said "取り込んだ分: 4,285 行（29,995 文字）" || return
    expect_eq "told the whole" yes "$(said "ファイル全体: 8,000 行（56,000 文字）")"
    expect_eq "named the file" yes "$(said "$dir/big.txt")"
    dismiss_message || return
    wait_for "tip" "1/4285 - L0001" 3 last_tip || return
    local text
    text=$(editor_text)
    expect_eq "lines in the text box" 4285 "$(printf '%s' "${text%|}" | wc -l)"
    expect_eq "the last line taken" "L4285" "$(printf '%s' "${text%|}" | tail -n 1)"
    # A 2 GB file (sparse: text at its start, then nothing written) is read only at its start.
    yes x | head -n 150000 >"$dir/huge.txt"
    truncate -s 2G "$dir/huge.txt"
    local started=$SECONDS
    (cd "$dir" && timeout 5 "$RINKABO" huge.txt >"$X11_SESSION_DIR/second.log" 2>&1)
    expect_eq "exit status of the second start" 0 "$?" || return
    wait_for "told the size of the 2 GB file" yes 3 said "ファイル全体: 2,147,483,648 バイト" || return
    expect_eq "what was taken of it" yes "$(said "取り込んだ分: 10,000 行（30,000 文字）")"
    dismiss_message || return
    wait_for "tip" "1/10000 - x" 3 last_tip
    [ $((SECONDS - started)) -le 5 ] || fail "the 2 GB file took $((SECONDS - started)) s"
}

scenario_files_that_cannot_be_taken_leave_list_and_text() {
    start_rinkabo || return
    import_lines $'keep\nme' || return
    wait_for "tip" "1/2 - keep" 3 last_tip || return
    local dir="$X11_SESSION_DIR/lists" arg heading
    mkdir -p "$dir/a folder"
    printf '\x7FELF\x02\x01\x01\x00\x00\x00' >"$dir/data.bin"
    local -a cases=(
        "missing.txt|ファイルが見つかりません。"
        "data.bin|テキストファイルではないため、読み込めませんでした。"
        "a folder|フォルダーは読み込めません。テキストファイルを指定してください。"
    )
    local c
    for c in "${cases[@]}"; do
        arg=${c%%|*}
        heading=${c#*|}
        put_clipboard marker
        : >"$X11_SESSION_DIR/rinkabo.log"
        (cd "$dir" && timeout 5 "$RINKABO" "$arg" >"$X11_SESSION_DIR/second.log" 2>&1)
        expect_eq "$arg: exit status of the second start" 0 "$?" || return
        wait_for "$arg: told" yes 3 said "$heading" || return
        expect_eq "$arg: the file named" yes "$(said "$dir/$arg")"
        expect_eq "$arg: nothing changed, said so" yes "$(said "リストと編集欄はそのままです。")"
        dismiss_message || return
        wait_for "$arg: the clipboard untouched" marker 1 clipboard || return
        expect_eq "$arg: the list kept" "1/2 - keep" "$(last_tip)"
        wait_for "$arg: the text box kept" $'keep\nme|' 3 editor_text || return
    done
}
