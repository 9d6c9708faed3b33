# Sourced by run_e2e.sh: "ログイン時に起動" and the XDG autostart entry it writes.

autostart_file() { echo "$XDG_CONFIG_HOME/autostart/io.github.rinkabo.Rinkabo.desktop"; }

# Opens "設定", toggles "ログイン時に起動" (last in the tab order: Shift+Tab from the first box)
# and presses OK.
toggle_login_start() {
    open_from_tray_menu 1 "設定" || return
    xdotool key shift+Tab space
    sleep 0.2
    # OK: design (264, 232), 81 x 25.
    click_in "設定" 304 244
}

scenario_login_start_writes_a_valid_autostart_entry_and_unticking_removes_it() {
    start_rinkabo || return
    toggle_login_start || return
    wait_for "dialog closed" no 3 is_visible "設定"
    wait_for "the entry written" yes 2 bash -c "[ -f '$(autostart_file)' ] && echo yes"
    expect_eq "Exec is this binary, quoted" "Exec=\"$(realpath "$RINKABO")\"" \
        "$(grep '^Exec=' "$(autostart_file)")"
    expect_eq "desktop-file-validate" "" "$(desktop-file-validate "$(autostart_file)" 2>&1)"
    # Shown ticked now: toggling it off removes the entry.
    toggle_login_start || return
    wait_for "the entry removed" no 3 bash -c "[ -e '$(autostart_file)' ] && echo yes || echo no"
}

scenario_login_start_an_entry_for_another_copy_shows_unticked_and_stays() {
    mkdir -p "$(dirname "$(autostart_file)")"
    local other=$'[Desktop Entry]\nType=Application\nName=Rinkabo\nExec="/usr/bin/rinkabo"'
    printf '%s\n' "$other" >"$(autostart_file)"
    start_rinkabo || return
    # OK alone changes nothing: the box is unticked, and the entry is not ours to remove.
    open_from_tray_menu 1 "設定" || return
    click_in "設定" 304 244 || return
    wait_for "dialog closed" no 3 is_visible "設定"
    expect_eq "the other copy's entry kept" "$other" "$(cat "$(autostart_file)")"
    # Ticking writes this binary over it.
    toggle_login_start || return
    wait_for "this binary written" "Exec=\"$(realpath "$RINKABO")\"" 3 grep '^Exec=' "$(autostart_file)"
}

scenario_login_start_that_cannot_be_written_is_reported() {
    # A file where the autostart folder should be: no folder can be made there.
    mkdir -p "$XDG_CONFIG_HOME"
    echo "not a folder" >"$XDG_CONFIG_HOME/autostart"
    start_rinkabo || return
    toggle_login_start || return
    wait_for "the user is told" yes 3 bash -c \
        "grep -q 'ログイン時の起動を設定できませんでした。' '$X11_SESSION_DIR/rinkabo.log' && echo yes"
    expect_eq "message box" yes "$(is_visible Rinkabo)"
    xdotool key Return
    wait_for "dialog closed after the message" no 3 is_visible "設定"
    # The box tells the truth: still unticked, so toggling it tries to write again.
    rm "$XDG_CONFIG_HOME/autostart"
    toggle_login_start || return
    wait_for "written once the folder can be made" yes 3 bash -c \
        "[ -f '$(autostart_file)' ] && echo yes"
}

scenario_consume_keys_a_held_step_combination_steps_once() {
    start_step_target || return
    # Held past the keyboard's repeat delay: the repeats reach the grab, not the target, and
    # step nothing.
    keys +Control_L 30 +F8 1500 -F8 30 -Control_L
    sleep 0.3
    expect_eq "one step" two "$(clipboard)"
    expect_eq "F8's events at the target" "" "$(f8_events)"
}
