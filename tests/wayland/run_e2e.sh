#!/usr/bin/env bash
# End-to-end tests of the program's Wayland clipboard and virtual keyboard in a headless sway
# session: a driver linked with them sets the selections and types, wl-paste reads back, a
# data-control history reader watches, and a Qt 6 text box on Qt's Wayland platform receives.
# Usage: tests/wayland/run_e2e.sh BUILD_DIR [NAME_PART...]  (scenarios whose names contain a part)
set -u
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "${1:?usage: $0 BUILD_DIR [NAME_PART...]}" && pwd)
shift
# fail, chosen, expect_eq and wait_for.
. "$here/../linux/x11_driver.sh"
. "$here/sway_session.sh"

DRIVER="$build/rinkabo_wayland_driver"
TARGET="$build/rinkabo_paste_target"
TEXT_TYPES=("text/plain;charset=utf-8" UTF8_STRING text/plain TEXT STRING)
HINT_TYPE=x-kde-passwordManagerHint

# ---- the driver and the programs around it -------------------------------------------------

start_driver() {
    DRIVER_OUT=$SWAY_SESSION_DIR/driver.out
    mkfifo "$SWAY_SESSION_DIR/driver.in"
    session_command "$DRIVER"
    "${SESSION_COMMAND[@]}" <"$SWAY_SESSION_DIR/driver.in" >"$DRIVER_OUT" \
        2>"$SWAY_SESSION_DIR/driver.err" &
    DRIVER_PID=$!
    exec {DRIVER_FD}>"$SWAY_SESSION_DIR/driver.in"
    wait_for "the driver's first line" yes 5 has_line '^offers '
}

has_line() { grep -q "$1" "$DRIVER_OUT" && echo yes; }
count_lines() { grep -c "$1" "$DRIVER_OUT"; }
reads() { count_lines '^read clipboard$'; }

# Sends one command and waits for its answer.
drive() {  # command line
    local before end
    before=$(count_lines '^done ')
    printf '%s\n' "$1" >&"$DRIVER_FD"
    end=$((SECONDS + 20))
    while [ "$(count_lines '^done ')" -le "$before" ]; do
        kill -0 "$DRIVER_PID" 2>/dev/null || { fail "the driver ended at: $1"; return 1; }
        [ $SECONDS -ge $end ] && { fail "no answer to: $1"; return 1; }
        sleep 0.02
    done
}

paste_text() { as_session_user wl-paste --no-newline "$@"; }
types() { as_session_user wl-paste --list-types | LC_ALL=C sort | tr '\n' ' '; }

# The text box of the target, started as the session's newest window, which has the focus;
# with a delay, it takes a paste key that many ms late.
start_target() {  # [delay_ms]
    TARGET_FILE=$SWAY_SESSION_DIR/target.txt
    session_command "$TARGET" "$TARGET_FILE" "$@"
    "${SESSION_COMMAND[@]}" >"$SWAY_SESSION_DIR/target.log" 2>&1 &
    TARGET_PID=$!
    wait_for "the target has the focus" rinkabo-target 10 focused_window
}
focused_window() {
    as_session_user swaymsg -t get_tree | python3 -c '
import json, sys
def walk(node):
    if node.get("focused"):
        return node.get("name")
    for child in node.get("nodes", []) + node.get("floating_nodes", []):
        found = walk(child)
        if found:
            return found
print(walk(json.load(sys.stdin)) or "")'
}
# Ends in "|": a command substitution would drop the text's own last line breaks.
target_text() { cat "$TARGET_FILE" 2>/dev/null && printf '|'; }

stop_programs() {
    local pid
    [ -n "${DRIVER_FD:-}" ] && exec {DRIVER_FD}>&-
    for pid in ${HISTORY_PID:-} ${TARGET_PID:-} ${DRIVER_PID:-} ${RINKABO_PID:-} ${WESTON_PID:-}; do
        kill "$pid" 2>/dev/null
        wait "$pid" 2>/dev/null
    done
    DRIVER_FD='' DRIVER_PID='' TARGET_PID='' HISTORY_PID='' RINKABO_PID='' WESTON_PID=''
}

# ---- scenarios -----------------------------------------------------------------------------

scenario_no_compositor_is_told_apart() {
    local first
    first=$(as_session_user env WAYLAND_DISPLAY=no-such-display "$DRIVER" </dev/null)
    expect_eq "the driver's status" 1 "$?"
    expect_eq "what it found" "offers connected=0" "$first"
}

scenario_the_compositor_gone_is_reported_and_survived() {
    start_driver || return
    drive 'copy before' || return
    kill "$SWAY_SESSION_PID"
    wait "$SWAY_SESSION_PID" 2>/dev/null
    SWAY_SESSION_PID=
    drive 'copy after' && drive 'type x' && drive 'keys +162 +86 -86 -162' || return
    expect_eq "the failure told once" 1 \
        "$(grep -c "the Wayland connection failed" "$SWAY_SESSION_DIR/driver.err")"
}

scenario_sway_offers_wlr_data_control_and_a_virtual_keyboard() {
    start_driver || return
    expect_eq "what sway 1.7 offers" "offers data-control=wlr primary=1 virtual-keyboard=1" \
        "$(head -n 1 "$DRIVER_OUT")"
}

scenario_clipboard_reads_back_under_every_text_type_with_lf_line_breaks() {
    start_driver || return
    drive 'copy 日本語\tタブ\r\n二行目 end' || return
    local type expected=$'日本語\tタブ\n二行目 end'
    for type in "${TEXT_TYPES[@]}"; do
        expect_eq "read as $type" "$expected" "$(paste_text --type "$type")"
    done
    wait_for "each read reported" 5 5 reads
    expect_eq "the types on offer" "STRING TEXT UTF8_STRING text/plain text/plain;charset=utf-8 " \
        "$(types)"
    drive 'primary プライマリ\n2' || return
    expect_eq "the primary selection" $'プライマリ\n2' "$(paste_text --primary)"
    expect_eq "the clipboard kept beside it" "$expected" "$(paste_text)"
    expect_eq "a primary read reported" 1 "$(count_lines '^read primary$')"
}

scenario_history_hint_is_offered_only_when_asked_and_is_no_read() {
    start_driver || return
    drive 'secret 1' && drive 'copy hidden' || return
    expect_eq "the types with the hint" \
        "STRING TEXT UTF8_STRING text/plain text/plain;charset=utf-8 $HINT_TYPE " "$(types)"
    expect_eq "the hint's data" secret "$(paste_text --type "$HINT_TYPE")"
    expect_eq "reading the hint is no read of the text" 0 "$(reads)"
    expect_eq "the text" hidden "$(paste_text)"
    wait_for "the text's read" 1 5 reads
    drive 'secret 0' && drive 'copy shown' || return
    expect_eq "no hint once off" "STRING TEXT UTF8_STRING text/plain text/plain;charset=utf-8 " \
        "$(types)"
}

scenario_a_history_reader_sees_every_line_once_and_in_order() {
    start_driver || return
    drive 'copy zero' || return
    local history=$SWAY_SESSION_DIR/history.log
    session_command wl-paste --watch sh -c "cat; printf '|'"
    "${SESSION_COMMAND[@]}" >"$history" 2>/dev/null &
    HISTORY_PID=$!
    wait_for "the reader saw the first line" "zero|" 5 cat "$history"
    local line seen="zero|"
    for line in one 二 three; do
        drive "copy $line" || return
        seen+="$line|"
        wait_for "the reader saw $line" "$seen" 5 cat "$history"
    done
    expect_eq "one read per line" 4 "$(reads)"
    expect_eq "the last line stays" three "$(paste_text)"
    # Pasted with the reader still watching: each line once, in order.
    start_target || return
    for line in one 二 three; do
        drive "copy $line," && drive 'keys +162 +86 -86 -162' || return
    done
    wait_for "the pasted lines" "one,二,three,|" 5 target_text
    wait_for "the reader saw them too" "${seen}one,|二,|three,|" 5 cat "$history"
}

# "pipe_write" once a process of the session waits for room in a pipe.
pipe_writer_waiting() {
    local pid
    for pid in $(pgrep -u "$SWAY_SESSION_UID"); do
        [[ $(cat "/proc/$pid/wchan" 2>/dev/null) == *pipe_write ]] && echo pipe_write && return
    done
}

scenario_a_slow_reader_does_not_hold_up_the_program() {
    start_driver || return
    # Far more than a pipe holds: the rest goes while the reader drains it.
    local big
    big=$(printf 'あ%.0s' $(seq 100000))
    drive "copy $big" || return
    local result=$SWAY_SESSION_DIR/slow.txt
    session_command sh -c 'wl-paste --no-newline | (sleep 2; wc -c)'
    "${SESSION_COMMAND[@]}" >"$result" 2>/dev/null &
    local reader=$!
    wait_for "the reader's pipes full" pipe_write 5 pipe_writer_waiting
    drive 'primary meanwhile' || return
    expect_eq "the program answered while the reader slept" "" "$(cat "$result")"
    expect_eq "the primary selection set meanwhile" meanwhile "$(paste_text --primary)"
    wait "$reader"
    expect_eq "every byte arrived" 300000 "$(tr -d ' ' <"$result")"
    wait_for "the slow read reported once done" 1 5 reads
}

scenario_paste_keys_reach_a_wayland_text_box() {
    start_driver || return
    start_target || return
    drive 'copy 貼り付け one' && drive 'keys +162 +86 -86 -162' || return
    wait_for "Ctrl+V" "貼り付け one|" 5 target_text
    drive 'copy  two' && drive 'keys +160 +45 -45 -160 +13 -13' || return
    wait_for "Shift+Insert and Enter" $'貼り付け one two\n|' 5 target_text
    drive 'copy 右' && drive 'keys +163 +86 -86 -163' || return
    wait_for "the right Ctrl" $'貼り付け one two\n右|' 5 target_text
    drive 'keys +86 -86' || return
    wait_for "V alone after the modifiers went up" $'貼り付け one two\n右v|' 5 target_text
}

scenario_paste_keys_arrive_alone_while_another_keyboard_holds_ctrl_and_alt() {
    start_driver || return
    start_target || return
    drive 'copy first' && drive 'keys +162 +86 -86 -162' || return
    wait_for "a paste before" "first|" 5 target_text
    # A keyboard of its own holds Ctrl and Alt, as a user's hands hold a shortcut's keys.
    session_command wtype -M ctrl -M alt -s 4000 -m alt -m ctrl
    "${SESSION_COMMAND[@]}" >/dev/null 2>&1 &
    local holder=$!
    drive 'copy  held' && drive 'keys +162 +86 -86 -162 +13 -13' || return
    wait_for "Ctrl+V and Enter with nothing added" $'first held\n|' 5 target_text
    drive 'type x' || return
    wait_for "a character typed as itself" $'first held\nx|' 5 target_text
    kill "$holder" 2>/dev/null
    wait "$holder" 2>/dev/null
}

scenario_typing_arrives_as_itself_beyond_the_spare_keys() {
    start_driver || return
    start_target || return
    # Eighty kana, more than the keymap's spare keys hold at once, then characters of no
    # standard keymap.
    local kana="" code
    for code in $(seq $((0x3041)) $((0x3090))); do kana+=$(printf "\\u$(printf %04x "$code")"); done
    drive "type third 日本語 Line!\\t☃𝄞\\n$kana" || return
    wait_for "the typed text" $'third 日本語 Line!\t☃𝄞\n'"$kana|" 10 target_text
}

# shellcheck source-path=SCRIPTDIR
. "$here/scenarios_program.sh"
. "$here/scenarios_shortcuts.sh"
# shellcheck source-path=SCRIPTDIR
. "$here/scenarios_frames.sh"

# ---- runner --------------------------------------------------------------------------------

suite_start() { sway_session_start; }
suite_check() { :; }
suite_show_failure() {
    sed 's/^/    driver: /' "$SWAY_SESSION_DIR/driver.err" 2>/dev/null | head -n 20
    sed 's/^/    target: /' "$SWAY_SESSION_DIR/target.log" 2>/dev/null | head -n 10
    sed 's/^/    rinkabo: /' "$SWAY_SESSION_DIR/rinkabo.log" 2>/dev/null | head -n 20
}
suite_stop() {
    stop_programs
    stop_mock_portal
    sway_session_stop
}

. "$here/../linux/scenario_runner.sh"
run_scenarios Wayland "no sway session" "$@"
