#!/usr/bin/env bash
# End-to-end tests of the Linux program on a virtual X display with a tray host: a user's
# stories driven with xdotool, xclip and a small XTest helper.
# Usage: tests/linux/run_e2e.sh BUILD_DIR [NAME_PART...]  (scenarios whose names contain a part)
set -u
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "${1:?usage: $0 BUILD_DIR [NAME_PART...]}" && pwd)
shift
. "$here/x11_session.sh"
. "$here/x11_driver.sh"

RINKABO="$build/rinkabo"
XKEYS="$build/rinkabo_xkeys"
X11_SESSION_XKEYS=$XKEYS
TARGET="$build/rinkabo_paste_target"

# ---- scenarios -----------------------------------------------------------------------------

scenario_import_fills_the_list_and_copies_the_first_line() {
    start_rinkabo || return
    wait_for "tip without a list" "リストが生成されていません" 2 last_tip
    import_lines $'one\n\n\ntwo\nthree\n' || return
    wait_for "clipboard after import" "one" 2 clipboard
    wait_for "tip after import" "1/3 - one" 2 last_tip
    xdotool key Escape
    wait_for "editor hidden by Esc" no 2 is_visible "内容編集"
}

scenario_combinations_step_while_the_editor_is_hidden() {
    write_settings ModBackward=2 KeyBackward=116 ModForward=0 KeyForward=117 ModCurrent=6 KeyCurrent=118
    start_rinkabo || return
    import_lines $'alpha\nベータ\ngamma' || return
    wait_for "first line" alpha 2 clipboard
    xdotool key Escape
    wait_for "editor hidden" no 2 is_visible "内容編集"
    press F6
    wait_for "forward" "ベータ" 2 clipboard
    press F6
    wait_for "forward again" gamma 2 clipboard
    press F6
    wait_for "forward clamps at the end" gamma 2 clipboard
    wait_for "tip" "3/3 - gamma" 2 last_tip
    press Control_R F5
    wait_for "backward with the right Ctrl" "ベータ" 2 clipboard
    press Shift_L F5
    wait_for "Shift+F5 is not Ctrl+F5" "ベータ" 1 clipboard
    put_clipboard other
    press Control_L Shift_R F7
    wait_for "current again with Ctrl+Shift" "ベータ" 2 clipboard
    press F7
    wait_for "F7 alone is not the combination" "ベータ" 1 clipboard
    # A tap far shorter than any poll period still counts.
    keys +F6 1 -F6
    wait_for "a 1 ms tap" gamma 2 clipboard
}

scenario_escapes_expand_when_copied_and_stay_raw_when_off() {
    write_settings KeyForward=117 ModForward=0 EscapeSequence=1
    start_rinkabo || return
    import_lines 'a\tb'$'\n''x\ny' || return
    wait_for "an escaped tab expanded" $'a\tb' 2 clipboard || return
    wait_for "the tip shows the entry raw" '1/2 - a\tb' 2 last_tip || return
    xdotool key Escape
    press F6
    wait_for "an escaped line break expanded (LF on Linux)" $'x\ny' 2 clipboard || return
    stop_programs
    write_settings KeyForward=117 ModForward=0 EscapeSequence=0
    start_rinkabo || return
    import_lines 'a\tb'$'\n''x\ny' || return
    wait_for "the entry copied raw with escapes off" 'a\tb' 2 clipboard
}

scenario_paste_three_lines_in_order_with_ctrl_v() {
    write_settings ModPaste=0 KeyPaste=120 PasteMode=0 PasteReturn=1
    start_rinkabo || return
    import_lines $'first line\n二行目\nthird\tline' || return
    xdotool key Escape
    start_target || return
    press F9
    press F9
    press F9
    wait_for "target text" $'first line\n二行目\nthird\tline\n|' 3 target_text
    wait_for "the clipboard stays on the last line" $'third\tline' 2 clipboard
}

scenario_paste_quick_presses_still_paste_each_line_once() {
    write_settings ModPaste=2 KeyPaste=120 PasteMode=0 PasteReturn=0
    start_rinkabo || return
    import_lines $'A1\nB2\nC3\nD4' || return
    xdotool key Escape
    start_target || return
    # Three presses of Ctrl+F9 inside 100 ms, long before the target reads the first.
    keys +Control_L 30 +F9 10 -F9 20 +F9 10 -F9 20 +F9 10 -F9 30 -Control_L
    wait_for "target text" "A1B2C3|" 3 target_text
    wait_for "next line on the clipboard afterwards" D4 2 clipboard
    wait_for "tip" "4/4 - D4" 2 last_tip
}

scenario_paste_into_a_slow_target() {
    write_settings KeyPaste=120 PasteMode=1 PasteReturn=1
    start_rinkabo || return
    import_lines $'slow one\nslow two' || return
    xdotool key Escape
    start_target 600 || return
    press F9
    press F9
    wait_for "target text" $'slow one\nslow two\n|' 4 target_text
}

# TypeText: the entry typed as keys, whatever the clipboard holds: Japanese (also outside the
# BMP and the keymap), escaped tabs and line breaks, shifted ASCII, Latin-1, with Enter.
scenario_type_text_japanese_tabs_and_line_breaks_in_order() {
    write_settings ModPaste=2 KeyPaste=120 PasteMode=0 PasteReturn=1 TypeText=1 EscapeSequence=1
    start_rinkabo || return
    import_lines '日本語\t𠮷野家'$'\n''二行目\n改行 Abc!"#~'$'\n''三行目 é ü' || return
    xdotool key Escape
    start_target || return
    local typed=("日本語	𠮷野家" $'二行目\n改行 Abc!"#~' "三行目 é ü") expected="" i
    for i in 0 1 2; do
        # Not the entry: what arrives is typed, not pasted.
        put_clipboard "not typed $i"
        press Control_L F9
        expected+="${typed[$i]}"$'\n'
        wait_for "target text after typing $((i + 1))" "$expected|" 4 target_text || return
        # The clipboard still takes its step (the last entry stays).
        wait_for "clipboard after typing $((i + 1))" "${typed[$((i < 2 ? i + 1 : 2))]}" 2 clipboard ||
            return
    done
    # No modifier left down: a plain key types itself, not Ctrl+key.
    keys +z 30 -z
    wait_for "a plain key after the typing" "${expected}z|" 2 target_text
}

scenario_type_text_with_caps_lock_on_keeps_each_letters_case() {
    write_settings KeyPaste=120 PasteMode=0 TypeText=1
    start_rinkabo || return
    import_lines 'Mixed Case abc XYZ 1!' || return
    xdotool key Escape
    start_target || return
    xdotool key Caps_Lock
    press F9
    wait_for "the entry as imported" "Mixed Case abc XYZ 1!|" 4 target_text
    xdotool key Caps_Lock
}

# A long entry with more distinct characters outside the keymap than there are spare keys (19
# on Xvfb),
# and a press during its typing, which is typed after it.
scenario_type_text_long_entry_and_a_press_during_it() {
    write_settings KeyPaste=120 PasteMode=0 PasteReturn=1 TypeText=1 EscapeSequence=1
    start_rinkabo || return
    local entry
    entry=$(python3 -c '
import sys
text = "".join(chr(0x4E00 + (i * 7) % 60) + ("\\t" if i % 50 == 49 else "") + ("x" if i % 3 == 0 else "") for i in range(900))
sys.stdout.write(text)')
    import_lines "$entry"$'\n''次の行' || return
    xdotool key Escape
    start_target || return
    press F9
    # Still typing: the spare keys carry characters now.
    local lent
    lent=$(keys --unicode-keys)
    [ "$lent" -gt 0 ] || fail "no spare key carries a character during the typing ($lent)"
    press F9
    local typed=${entry//\\t/	}
    wait_for "the long entry, then the next" "$typed"$'\n次の行\n|' 60 target_text || return
    # A few seconds after their last use, so that a target that lags still finds them.
    wait_for "the spare keys emptied afterwards" 0 20 keys --unicode-keys
}

scenario_type_text_stops_when_the_focus_moves() {
    write_settings KeyPaste=120 PasteMode=0 TypeText=1
    start_rinkabo || return
    local entry
    entry=$(printf 'x%.0s' $(seq 30000))
    import_lines "$entry" || return
    xdotool key Escape
    start_target || return
    local out="$X11_SESSION_DIR/xterm.txt"
    start_raw_xterm "$out" || return
    typed() { tr -cd x <"$out" 2>/dev/null | wc -c; }
    press F9
    wait_for "the typing under way" yes 5 bash -c "[ \$(tr -cd x <'$out' | wc -c) -ge 1000 ] && echo yes" || return
    # The user turns to another window in the middle of the typing.
    xdotool windowfocus --sync "$(visible_window rinkabo-target)"
    sleep 1.5
    local in_xterm in_target
    in_xterm=$(typed) in_target=$(target_text | tr -cd x | wc -c)
    [ "$in_xterm" -lt 30000 ] || fail "the whole entry went to xterm although the focus moved"
    [ "$in_target" -lt 500 ] || fail "the typing went on into the window the focus moved to ($in_target)"
    sleep 1
    expect_eq "nothing more after the move" "$in_xterm $in_target" "$(typed) $(target_text | tr -cd x | wc -c)"
    kill "$XTERM_PID" 2>/dev/null
}

scenario_paste_with_shift_insert_into_xterm() {
    # xterm's Shift+Insert inserts PRIMARY, not CLIPBOARD: the paste offers its line there too.
    write_settings ModPaste=2 KeyPaste=120 PasteMode=1 PasteReturn=1
    start_rinkabo || return
    import_lines $'term one\nターム二\nterm three' || return
    xdotool key Escape
    local out="$X11_SESSION_DIR/xterm.txt"
    # What the terminal gets, without the escape sequences of the function keys it sees too.
    LC_ALL=C.UTF-8 xterm -u8 -title rinkabo-xterm -e sh -c "stty -echo; sed -u 's/\x1b\[[0-9;]*[~A-Za-z]//g' >'$out'" &
    TARGET_PID=$!
    wait_for "xterm shown" yes 5 is_visible rinkabo-xterm || return
    xdotool windowactivate --sync "$(visible_window rinkabo-xterm)" 2>/dev/null
    sleep 0.3
    press Control_L F9
    press Control_L F9
    wait_for "xterm got two lines in order" $'term one\nターム二' 4 cat "$out"
    wait_for "the next line on the clipboard" "term three" 2 clipboard
}

scenario_key_settings_dialog_writes_the_file_and_takes_effect() {
    start_rinkabo || return
    import_lines $'x1\nx2\nx3' || return
    xdotool key Escape
    open_from_tray_menu 1 "設定" || return
    # The key box of "次の行をコピー": design (248, 96), 73 x 18.
    click_in "設定" 284 105 || return
    keys +F8 50 -F8
    # The Ctrl box of the same row: design (168, 96).
    click_in "設定" 176 104 || return
    # "リストを保存", in the band below: design (248, 288).
    click_in "設定" 256 296 || return
    # OK: design (264, 232), 81 x 25.
    click_in "設定" 304 244 || return
    wait_for "dialog closed" no 3 is_visible "設定"
    local ini="$XDG_CONFIG_HOME/rinkabo/rinkabo.ini"
    wait_for "file written" "KeyForward=119" 2 bash -c "grep -a KeyForward '$ini' | tr -d '\r'"
    expect_eq "mask written" "ModForward=2" "$(grep -a ModForward "$ini" | tr -d '\r')"
    expect_eq "every key" 16 "$(grep -c = "$ini")"
    expect_eq "the list kept" "KeepList=1" "$(grep -a KeepList "$ini" | tr -d '\r')"
    expect_eq "out of histories by default" "KeepOutOfHistory=1" \
        "$(grep -a KeepOutOfHistory "$ini" | tr -d '\r')"
    press F8
    wait_for "F8 alone does nothing" x1 1 clipboard
    press Control_L F8
    wait_for "Ctrl+F8 steps at once" x2 2 clipboard
}

scenario_settings_that_cannot_be_written_are_reported() {
    # A file where the settings folder should be: no folder can be made there (permissions
    # would not stop root).
    mkdir -p "$XDG_CONFIG_HOME"
    echo "not a folder" >"$XDG_CONFIG_HOME/rinkabo"
    start_rinkabo || return
    open_from_tray_menu 1 "設定" || return
    click_in "設定" 304 244 || return
    wait_for "dialog closed" no 3 is_visible "設定"
    wait_for "the user is told" "yes" 3 bash -c \
        "grep -q '設定を保存できませんでした。' '$X11_SESSION_DIR/rinkabo.log' && echo yes"
    expect_eq "message box" yes "$(is_visible Rinkabo)"
}

scenario_clear_asks_first_and_yes_is_the_default() {
    start_rinkabo || return
    import_lines $'keep me' || return
    # "クリア": design (152, 184), 41 x 25, on the bottom edge.
    local id
    id=$(visible_window "内容編集")
    eval "$(xdotool getwindowgeometry --shell "$id")"
    click_at $((X + 172)) $((Y + HEIGHT - 12)) 1
    wait_for "the question" yes 3 is_visible Rinkabo || return
    xdotool key Escape  # No: the text stays
    wait_for "question answered" no 3 is_visible Rinkabo
    click_at $((X + 300)) $((Y + 100)) 1
    put_clipboard marker
    keys +Control_L 30 +a 30 -a +c 30 -c 30 -Control_L
    wait_for "text kept after No" "keep me" 2 clipboard
    click_at $((X + 172)) $((Y + HEIGHT - 12)) 1
    wait_for "the question again" yes 3 is_visible Rinkabo || return
    xdotool key Return  # the default answer, Yes
    wait_for "question answered" no 3 is_visible Rinkabo
    click_at $((X + 300)) $((Y + 100)) 1
    put_clipboard marker
    keys +Control_L 30 +a 30 -a +c 30 -c 30 -Control_L
    wait_for "text emptied after Yes" "marker" 1 clipboard
    wait_for "the list stays" "1/1 - keep me" 1 last_tip
}

scenario_without_a_tray_the_editor_opens_and_says_so() {
    kill "$X11_SESSION_TRAYER"
    wait "$X11_SESSION_TRAYER" 2>/dev/null
    X11_SESSION_TRAYER=
    TIP_LOG="$X11_SESSION_DIR/tips.log"
    "$RINKABO" >"$X11_SESSION_DIR/rinkabo.log" 2>&1 &
    RINKABO_PID=$!
    wait_for "editor opened" yes 5 is_visible "内容編集"
    wait_for "message box" yes 3 is_visible Rinkabo
    expect_eq "said once on stderr" 1 "$(grep -c '通知領域' "$X11_SESSION_DIR/rinkabo.log")"
}

scenario_exit_from_the_tray_menu() {
    start_rinkabo || return
    tray_menu 2 || return
    local i
    for i in $(seq 40); do kill -0 "$RINKABO_PID" 2>/dev/null || break; sleep 0.05; done
    if kill -0 "$RINKABO_PID" 2>/dev/null; then fail "still running after 終了"; return; fi
    wait "$RINKABO_PID"
    expect_eq "exit code" 0 "$?"
    RINKABO_PID=
    tray_icon_centre >/dev/null && fail "the tray icon is still there"
}

scenario_second_start_brings_up_the_running_editor() {
    start_rinkabo || return
    wait_for "editor hidden after the start" no 1 is_visible "内容編集" || return
    timeout 5 "$RINKABO" >"$X11_SESSION_DIR/second.log" 2>&1
    expect_eq "exit status of the second start" 0 "$?" || return
    wait_for "the running copy's editor up" yes 3 is_visible "内容編集" || return
    expect_eq "the first copy runs on" yes "$(kill -0 "$RINKABO_PID" 2>/dev/null && echo yes)"
    # A copy with a settings file of its own runs beside it.
    XDG_CONFIG_HOME="$X11_SESSION_DIR/other-config" "$RINKABO" >"$X11_SESSION_DIR/other.log" 2>&1 &
    local other=$!
    sleep 1
    expect_eq "a copy with its own settings file runs" yes "$(kill -0 "$other" 2>/dev/null && echo yes)"
    kill "$other" 2>/dev/null
    wait "$other" 2>/dev/null
}

scenario_no_display_is_said_clearly_without_a_crash() {
    local out status
    out=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM timeout 5 "$RINKABO" 2>&1)
    status=$?
    expect_eq "exit status without any display" 1 "$status" || return
    [[ $out == *"no display"* ]] || fail "no message on stderr: $out"
    out=$(DISPLAY=:9999 timeout 5 "$RINKABO" 2>&1)
    status=$?
    expect_eq "exit status with an X display that is not there" 1 "$status" || return
    [[ $out == *"cannot open the X display :9999"* ]] || fail "no message on stderr: $out"
}

scenario_wayland_session_is_said_and_the_editor_and_tray_work() {
    WAYLAND_DISPLAY=wayland-rinkabo-test XDG_SESSION_TYPE=wayland start_rinkabo || return
    wait_for "the Wayland notice on stderr" yes 3 \
        sh -c "grep -q 'Wayland のセッションです' '$X11_SESSION_DIR/rinkabo.log' && echo yes" || return
    dismiss_message || return  # the notice's message box, once it is up
    import_lines $'one\ntwo' || return
    wait_for "clipboard after import" one 2 clipboard
}

scenario_keep_out_of_history_hint_on_every_write_and_the_paste_still_works() {
    write_settings ModPaste=0 KeyPaste=120 PasteMode=0 KeyForward=117 ModForward=0
    # The hint is checked as offered: CopyQ 6.4, Debian 12's, keeps such lines all the same.
    start_rinkabo || return
    import_lines $'秘密その一\nsecret two\nsecret three' || return
    wait_for "first line" "秘密その一" 2 clipboard || return
    wait_for "the hint among the targets" yes 2 \
        sh -c 'xclip -o -selection clipboard -t TARGETS | grep -qx x-kde-passwordManagerHint && echo yes'
    expect_eq "the hint's data" secret "$(xclip -o -selection clipboard -t x-kde-passwordManagerHint)"
    xdotool key Escape
    press F6
    wait_for "forward" "secret two" 2 clipboard
    expect_eq "the hint after a step" secret "$(xclip -o -selection clipboard -t x-kde-passwordManagerHint)"
    start_target || return
    press F9
    wait_for "the paste with the hint on" "secret two|" 3 target_text
    wait_for "stepped on by the paste" "secret three" 2 clipboard
    stop_programs
    # Off: the text alone, as before.
    write_settings KeyForward=117 ModForward=0 KeepOutOfHistory=0
    start_rinkabo || return
    import_lines $'open one\nopen two' || return
    wait_for "first line with the hint off" "open one" 2 clipboard || return
    xdotool key Escape
    press F6
    wait_for "forward with the hint off" "open two" 2 clipboard
    xclip -o -selection clipboard -t TARGETS | grep -qx x-kde-passwordManagerHint &&
        fail "the hint is offered with KeepOutOfHistory=0"
}

list_file() { echo "$XDG_CONFIG_HOME/rinkabo/rinkabo.list"; }

# Ends the program through its menu and waits for it.
exit_through_menu() {
    tray_menu 2 || return 1
    local i
    for i in $(seq 60); do kill -0 "$RINKABO_PID" 2>/dev/null || break; sleep 0.05; done
    kill -0 "$RINKABO_PID" 2>/dev/null && { fail "still running after 終了"; return 1; }
    wait "$RINKABO_PID"
    RINKABO_PID=
}

# The editor's text, copied out of it with Ctrl+A, Ctrl+C after opening it from the tray.
editor_text_from_tray() {
    click_tray 1 || return 1
    wait_for "editor shown" yes 3 is_visible "内容編集" || return 1
    keys +Control_L 30 +a 30 -a 30 +c 30 -c 30 -Control_L
    sleep 0.2
    xclip -o -selection clipboard
}

scenario_keep_list_survives_a_restart() {
    write_settings KeepList=1 KeyForward=117 ModForward=0 KeyBackward=116 ModBackward=0
    start_rinkabo || return
    import_lines $'一行目\n\ntwo\nthree\nfour' || return
    wait_for "first line" "一行目" 2 clipboard || return
    xdotool key Escape
    press F6
    wait_for "forward" two 2 clipboard
    press F6
    wait_for "forward again" three 2 clipboard
    exit_through_menu || return
    [ -f "$(list_file)" ] || { fail "no rinkabo.list beside rinkabo.ini"; return; }
    start_rinkabo || return
    wait_for "the kept entry back on the clipboard" three 3 clipboard
    wait_for "the kept position in the tip" "3/4 - three" 2 last_tip
    press F5
    wait_for "stepping on from the kept position" two 2 clipboard
    expect_eq "the editor's text" $'一行目\n\ntwo\nthree\nfour' "$(editor_text_from_tray)"
    compgen -G "$(list_file).*tmp" >/dev/null && fail "a temporary file was left behind"
    expect_eq "the file's mode" 600 "$(stat -c %a "$(list_file)")"
}

scenario_keep_list_damaged_file_is_said_and_the_list_starts_empty() {
    write_settings KeepList=1
    printf 'RinkaboList 1\nposition 0\nlength 90\n\ncut short' >"$(list_file)"
    start_rinkabo || return
    wait_for "the message" yes 3 is_visible Rinkabo
    wait_for "the message on stderr" yes 2 sh -c "grep -q '壊れている' '$X11_SESSION_DIR/rinkabo.log' && echo yes"
    wait_for "an empty list" "リストが生成されていません" 2 last_tip
    [ -e "$(list_file)" ] && fail "the damaged file was left in place"
    expect_eq "the damaged file kept aside" "cut short" "$(tail -c 9 "$(list_file).damaged")"
}

scenario_keep_list_off_writes_nothing() {
    write_settings KeepList=0 KeyForward=117 ModForward=0
    start_rinkabo || return
    import_lines $'a\nb' || return
    wait_for "first line" a 2 clipboard || return
    xdotool key Escape
    press F6
    wait_for "forward" b 2 clipboard
    exit_through_menu || return
    local left
    left=$(ls "$XDG_CONFIG_HOME/rinkabo")
    expect_eq "the settings folder" rinkabo.ini "$left"
}

# shellcheck source-path=SCRIPTDIR
. "$here/scenarios_files.sh"
# shellcheck source-path=SCRIPTDIR
. "$here/scenarios_history.sh"
# shellcheck source-path=SCRIPTDIR
. "$here/scenarios_keep.sh"
# shellcheck source-path=SCRIPTDIR
. "$here/scenarios_layout.sh"
# shellcheck source-path=SCRIPTDIR
. "$here/scenarios_channel.sh"
# shellcheck source-path=SCRIPTDIR
. "$here/scenarios_modifiers.sh"
# shellcheck source-path=SCRIPTDIR
. "$here/scenarios_layouts.sh"
# shellcheck source-path=SCRIPTDIR
. "$here/scenarios_action.sh"
# shellcheck source-path=SCRIPTDIR
. "$here/scenarios_consume.sh"
# shellcheck source-path=SCRIPTDIR
. "$here/scenarios_login_start.sh"

# ---- runner --------------------------------------------------------------------------------

suite_start() { x11_session_start; }
suite_check() {
    [ -n "${RINKABO_PID:-}" ] && ! kill -0 "$RINKABO_PID" 2>/dev/null && fail "rinkabo ended"
}
suite_show_failure() {
    import -window root "$build/e2e-last.png" 2>/dev/null
    sed 's/^/    rinkabo: /' "$X11_SESSION_DIR/rinkabo.log" 2>/dev/null | head -n 20
}
suite_stop() {
    stop_programs
    x11_session_stop
}

# shellcheck source-path=SCRIPTDIR
. "$here/scenario_runner.sh"
run_scenarios Linux "no X session" "$@"
