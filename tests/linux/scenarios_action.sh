# Sourced by run_e2e.sh: actions handed to the running copy from the command line
# (`rinkabo --action back|again|next|paste`), as a desktop's own shortcut runs them.

# Runs the command line client; its status, stdout and stderr in ACTION_STATUS, ACTION_OUT and
# ACTION_ERR.
run_action_client() {  # arguments...
    ACTION_OUT=$("$RINKABO" "$@" 2>"$X11_SESSION_DIR/action.err")
    ACTION_STATUS=$?
    ACTION_ERR=$(cat "$X11_SESSION_DIR/action.err")
}

scenario_action_next_back_and_again_change_the_clipboard() {
    start_rinkabo || return
    import_lines $'one\nニ\nthree' || return
    wait_for "first line" one 2 clipboard || return
    xdotool key Escape
    local row action expected
    for row in "next ニ" "next three" "next three" "back ニ" "again ニ" "back one"; do
        read -r action expected <<<"$row"
        # Something else on the clipboard first, so that each action must put its line there.
        put_clipboard other
        run_action_client --action "$action"
        expect_eq "status of --action $action" 0 "$ACTION_STATUS" || return
        wait_for "clipboard after --action $action" "$expected" 2 clipboard || return
    done
    wait_for "tip" "1/3 - one" 2 last_tip
}

# A desktop shortcut such as Ctrl+Alt+V runs the command while its keys are still held: the
# target gets the line and Enter, not Ctrl+Alt+V, and nothing stays down afterwards.
scenario_action_paste_while_the_shortcut_modifiers_are_held() {
    write_settings KeyPaste=120 PasteMode=0 PasteReturn=1
    start_rinkabo || return
    import_lines $'貼り付け one\nsecond' || return
    xdotool key Escape
    start_target || return
    keys +Control_L 30 +Alt_L 30 +v 30 -v 3000 -Alt_L 30 -Control_L &
    local holder=$!
    sleep 0.3
    run_action_client --action paste
    expect_eq "status of --action paste" 0 "$ACTION_STATUS" || { wait "$holder"; return 1; }
    wait_for "the target got the line and Enter only" $'貼り付け one\n|' 3 target_text ||
        { wait "$holder"; return 1; }
    wait "$holder"
    wait_for "the next line on the clipboard" second 2 clipboard || return
    # No modifier left down: a plain key types itself, not Ctrl+key or Alt+key.
    keys +z 30 -z
    wait_for "a plain key after the paste" $'貼り付け one\nz|' 2 target_text
}

scenario_action_without_a_running_copy_fails_and_starts_nothing() {
    local started ended
    started=$(date +%s%N)
    run_action_client --action next
    ended=$(date +%s%N)
    expect_eq "status" 1 "$ACTION_STATUS" || return
    case $ACTION_ERR in
        *"動いている Rinkabo がありません"*) ;;
        *) fail "no message on stderr: '$ACTION_ERR'"; return 1 ;;
    esac
    # Not after the 3 s that a start waits for a copy that holds the lock but is still starting.
    [ $(((ended - started) / 1000000)) -lt 2000 ] || { fail "took $(((ended - started) / 1000000)) ms"; return 1; }
    expect_eq "windows of the program" "" "$(xdotool search --class rinkabo 2>/dev/null)"
}

scenario_action_help_version_and_mistakes_exit_with_their_status() {
    local row status args
    for row in "0 --help" "0 --version" "2 --action" "2 --action forward" "2 --action Next" \
        "2 --action next extra" "2 --actions next" "2 --bogus"; do
        read -r status args <<<"$row"
        # shellcheck disable=SC2086  # the row's words are the arguments
        run_action_client $args
        expect_eq "status of rinkabo $args" "$status" "$ACTION_STATUS" || return
        if [ "$status" = 2 ]; then
            case $ACTION_ERR in *"--action back|again|next|paste"*) ;; *) fail "no usage for $args"; return 1 ;; esac
        fi
    done
    run_action_client --version
    case $ACTION_OUT in "rinkabo "[0-9]*.*) ;; *) fail "version: '$ACTION_OUT'"; return 1 ;; esac
    run_action_client --help
    case $ACTION_OUT in *"--action back|again|next|paste"*) ;; *) fail "help: '$ACTION_OUT'"; return 1 ;; esac
    expect_eq "windows of the program" "" "$(xdotool search --class rinkabo 2>/dev/null)"
}

# The client finds the channel as the program does and hands nothing to another user: a folder,
# socket or listener of another user in the shared temporary folder ends it with status 1 and
# says why, with no byte sent (the squats of scenarios_channel.sh).
scenario_action_refuses_a_folder_socket_or_listener_of_another_user() {
    channel_shared_tmp
    learn_channel_names "$CHANNEL_FOLDER" || return
    local squat words
    for squat in folder_of_another_user folder_open_to_others folder_as_a_link \
        socket_of_another_user socket_of_another_user_behind_a_held_lock listener_of_another_user; do
        echo "    $squat"
        rm -rf "$CHANNEL_FOLDER" "$CHANNEL_TMP/elsewhere"
        CHANNEL_LISTENER='' CHANNEL_HOLDER='' CHANNEL_RECEIVED=''
        "squat_$squat" || { fail "$squat: could not be set up"; continue; }
        case $squat in
            folder_*) words="二重起動を防ぐためのフォルダー $CHANNEL_FOLDER を使えません" ;;
            socket_*) words="二重起動を防ぐためのソケット $CHANNEL_SOCKET はほかのユーザーのもの" ;;
            *) words="$CHANNEL_SOCKET で待っているのはほかのユーザーのプログラムです" ;;
        esac
        ACTION_ERR=$(env -u XDG_RUNTIME_DIR TMPDIR="$CHANNEL_TMP" "$RINKABO" --action next 2>&1 >/dev/null)
        ACTION_STATUS=$?
        expect_eq "$squat: status" 1 "$ACTION_STATUS"
        case $ACTION_ERR in *"$words"*) ;; *) fail "$squat: said [$ACTION_ERR]" ;; esac
        expect_nothing_sent_and_end_squat "$squat"
    done
}
