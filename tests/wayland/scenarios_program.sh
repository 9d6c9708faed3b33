# Sourced by run_e2e.sh: the whole program in a Wayland session without XWayland. Its windows
# run on Qt's Wayland platform, which it chooses itself; sway's bindings run `rinkabo --action`,
# their keys pressed through a keyboard of wtype's own; the line reaches a Qt text box by
# Ctrl+V, by Shift+Insert with Enter, or typed. A compositor that offers none of the program's
# protocols (weston) gets the program told what is missing.

RINKABO="$build/rinkabo"

# Starts the program with `arguments`, its settings being `settings` (NAME=VALUE words of the
# Rinkabo section), with no platform chosen for Qt.
start_program() {  # settings, arguments...
    local settings=$1 config=$SWAY_SESSION_HOME/.config/rinkabo
    shift
    mkdir -p "$config"
    # shellcheck disable=SC2086 # one line a word
    { printf '[Rinkabo]\r\n'; [ -n "$settings" ] && printf '%s\r\n' $settings; } \
        >"$config/rinkabo.ini"
    chown -R "$SWAY_SESSION_UID:$SWAY_SESSION_GID" "$SWAY_SESSION_HOME/.config"
    RINKABO_LOG=$SWAY_SESSION_DIR/rinkabo.log
    TIP_LOG=$SWAY_SESSION_DIR/tips.log
    session_command env -u QT_QPA_PLATFORM RINKABO_TIP_LOG="$TIP_LOG" "$RINKABO" "$@"
    "${SESSION_COMMAND[@]}" >"$RINKABO_LOG" 2>&1 &
    RINKABO_PID=$!
}

# A list file the session's user may read.
list_file() {  # lines...
    local file=$SWAY_SESSION_DIR/list.txt
    printf '%s\n' "$@" >"$file"
    chown "$SWAY_SESSION_UID:$SWAY_SESSION_GID" "$file"
    echo "$file"
}

program_said() {  # text
    grep -qF -- "$1" "$RINKABO_LOG" && echo yes || echo no
}

# Binds Ctrl+Alt+B, N and V to the command lines the program tells the user to bind.
bind_actions() {
    local key action
    for key in b:back n:next v:paste; do
        action=${key#*:}
        as_session_user swaymsg "bindsym Ctrl+Alt+${key%%:*} exec $RINKABO --action $action" \
            >/dev/null || return 1
    done
}

# Presses Ctrl+Alt+`key` through wtype's keyboard, the modifiers held `hold_ms` past the key.
press_binding() {  # key, [hold_ms]
    local hold=()
    [ -n "${2:-}" ] && hold=(-s "$2")
    as_session_user wtype -M ctrl -M alt -k "$1" "${hold[@]}" -m alt -m ctrl
}

# The program started on a list and its editor up; then the target, which takes the focus
# (and its paste keys `TARGET_DELAY_MS` late, where set).
start_program_and_target() {  # settings, lines...
    local settings=$1
    shift
    rm -f "$SWAY_SESSION_DIR/target.txt"
    start_program "$settings" "$(list_file "$@")" || return 1
    wait_for "the first line on the clipboard" "$1" 10 paste_text || return 1
    wait_for "the editor up" yes 10 editor_up || return 1
    start_target ${TARGET_DELAY_MS:+"$TARGET_DELAY_MS"}
}

scenario_program_tells_what_sway_offers_and_the_lines_to_bind() {
    start_program "" "$(list_file first)" || return
    wait_for "the first line on the clipboard" first 10 paste_text || return
    wait_for "the editor on Qt's Wayland platform" yes 10 editor_up || return
    local said
    for said in "Wayland のセッションです。" "クリップボード: 使えます" \
        "貼り付けのキーと文字の入力: 使えます" "組み合わせ: このデスクトップでは働きません" \
        "次の行をコピー: $RINKABO --action next" "貼り付け処理: $RINKABO --action paste"; do
        expect_eq "said: $said" yes "$(program_said "$said")"
    done
    expect_eq "said once" 1 "$(grep -c "Wayland のセッションです" "$RINKABO_LOG")"
    expect_eq "no X11 notice" no "$(program_said "X サーバー")"
}

scenario_program_pastes_each_line_once_and_in_order_with_a_history_reader() {
    bind_actions || return
    local history=$SWAY_SESSION_DIR/history.log
    # A target that reads 300 ms after its paste keys: a paste pressed meanwhile is queued.
    TARGET_DELAY_MS=300 start_program_and_target "" one 二 three 四 five || return
    session_command wl-paste --watch sh -c "cat; printf '|'"
    "${SESSION_COMMAND[@]}" >"$history" 2>/dev/null &
    HISTORY_PID=$!
    wait_for "the reader saw the first line" "one|" 5 cat "$history" || return
    press_binding v && wait_for "one paste" "one|" 5 target_text || return
    press_binding v && wait_for "another" "one二|" 5 target_text || return
    # The second paste comes while the target has yet to read the first: queued, its line put
    # on offer just before its keys, and the reader reads it at once, before the target does.
    # (Straight from the command line: a second wtype keyboard appearing while the target is
    # busy makes the target drop its paste.)
    press_binding v && as_session_user "$RINKABO" --action paste || return
    wait_for "two pastes pressed together" "one二three四|" 5 target_text || return
    wait_for "the list stepped on" five 5 paste_text || return
    press_binding b && wait_for "back" 四 5 paste_text || return
    press_binding n && wait_for "next" five 5 paste_text || return
    expect_eq "the reader saw every line once, in order" "one|二|three|四|five|四|five|" \
        "$(cat "$history")"
    expect_eq "the target got only the pasted lines" "one二three四|" "$(target_text)"
}

scenario_program_paste_modes_arrive_without_the_held_modifiers() {
    bind_actions || return
    # Typed: a character of no standard keymap among them.
    local -a settings=("PasteMode=0 PasteReturn=0" "PasteMode=1 PasteReturn=1"
        "TypeText=1 PasteReturn=1")
    local -a what=("Ctrl+V" "Shift+Insert and Enter" "typed")
    local -a lines=("貼り付け one" "two 二" "third 日本語 ☃ line")
    local -a expected=("貼り付け one|" $'two 二\n|' $'third 日本語 ☃ line\n|')
    local i
    for i in 0 1 2; do
        start_program_and_target "${settings[i]}" "${lines[i]}" after || return
        # Ctrl and Alt stay down on wtype's keyboard while the paste is made.
        press_binding v 1500 || return
        wait_for "${what[i]}" "${expected[i]}" 5 target_text || return
        wait_for "${what[i]}: stepped on" after 5 paste_text || return
        stop_programs
    done
}
# Starts weston headless beside sway in the same session, and the program on it with the list
# file `list`. Weston offers no data-control and no virtual keyboard, and draws no window frames.
start_program_on_weston() {  # list
    session_command weston -B headless-backend.so -S wayland-weston --idle-time=0
    "${SESSION_COMMAND[@]}" >"$SWAY_SESSION_DIR/weston.log" 2>&1 &
    WESTON_PID=$!
    wait_for "weston's socket" yes 10 test_socket "$SWAY_SESSION_RUNTIME/wayland-weston" || return
    local sway_display=$SWAY_SESSION_DISPLAY
    SWAY_SESSION_DISPLAY=wayland-weston
    start_program "" "$1"
    SWAY_SESSION_DISPLAY=$sway_display
}

scenario_program_on_a_compositor_without_the_protocols_says_what_is_missing() {
    start_program_on_weston "$(list_file one two)" || return
    wait_for "the list imported" "1/2 - one" 10 last_tip || return
    local said
    for said in "クリップボード: このデスクトップでは" \
        "貼り付けのキーと文字の入力: このデスクトップでは送れません" \
        "組み合わせ: このデスクトップでは働きません" "$RINKABO --action paste"; do
        expect_eq "said: $said" yes "$(program_said "$said")"
    done
    as_session_user "$RINKABO" --action next
    expect_eq "the command line handed over" 0 "$?"
    wait_for "the command line moved the list" "2/2 - two" 5 last_tip
}
test_socket() { [ -S "$1" ] && echo yes; }
last_tip() { tail -n 1 "$TIP_LOG" 2>/dev/null; }
