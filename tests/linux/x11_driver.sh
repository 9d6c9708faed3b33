# Sourced by the Linux end-to-end tests and the demonstration: acting as a user on the virtual
# display of x11_session.sh. Needs RINKABO, XKEYS and TARGET (the programs) set by the caller.

# fail, expect_eq and chosen.
. "$(dirname "${BASH_SOURCE[0]}")/../check_basics.sh"

# Polls a command until its output equals the expected text or the time (s) runs out.
wait_for() {  # what, expected, seconds, command...
    local what=$1 expected=$2 seconds=$3 got=""
    shift 3
    local end=$((SECONDS + seconds))
    while :; do
        got=$("$@" 2>/dev/null)
        [ "$got" == "$expected" ] && return 0
        [ $SECONDS -ge $end ] && break
        sleep 0.05
    done
    fail "$what: expected [$expected], got [$got]"
}

# As wait_for, but a miss is only the status, not a failure.
wait_for_quietly() {  # expected, seconds, command...
    local expected=$1 seconds=$2
    shift 2
    local end=$((SECONDS + seconds))
    while :; do
        [ "$("$@" 2>/dev/null)" == "$expected" ] && return 0
        [ $SECONDS -ge $end ] && return 1
        sleep 0.05
    done
}

clipboard() { xclip -o -selection clipboard; }
# xclip stays behind to serve the text until another program takes the clipboard: its output
# must not be a pipe that a command substitution waits on.
put_clipboard() { printf '%s' "$1" | xclip -selection clipboard -i >/dev/null 2>&1; }
last_tip() { tail -n 1 "$TIP_LOG"; }
visible_window() { xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -n 1; }
is_visible() { [ -n "$(visible_window "$1")" ] && echo yes || echo no; }

# Centre of the tray icon: the program's window embedded in trayer's strip, the one with the
# program's class.
tray_icon_centre() {
    xwininfo -root -tree | awk '/"rinkabo": \("rinkabo" "rinkabo"\)/ {
        split($(NF-1), size, /[x+]/); split($NF, at, /\+/);
        print at[2] + int(size[1] / 2), at[3] + int(size[2] / 2); found = 1; exit }
        END { exit !found }'
}

tray_ready() { tray_icon_centre >/dev/null && echo ok; }

# Clicks spaced out, so that two never count as a double click.
click_at() {  # x y button
    xdotool mousemove "$1" "$2" sleep 0.1 click "$3"
    sleep 0.5
}
click_tray() {  # button
    local pos
    pos=$(tray_icon_centre) || { fail "no tray icon"; return 1; }
    # shellcheck disable=SC2086
    click_at $pos "$1"
}

# Clicks at design position (x, y) in the client area of window `name`.
click_in() {  # name x y
    local id
    id=$(visible_window "$1")
    [ -n "$id" ] || { fail "window $1 not shown"; return 1; }
    eval "$(xdotool getwindowgeometry --shell "$id")"
    click_at $((X + $2)) $((Y + $3)) 1
}

# Chooses item `index` (0-based) of the tray menu.
tray_menu() {  # index
    click_tray 3 || return 1
    local i
    for i in $(seq 0 "$1"); do xdotool key Down; sleep 0.05; done
    xdotool key Return
    sleep 0.3
}

# Opens the window `caption` through the tray menu's item `index`. A menu that shows late
# (a loaded machine) lets the keys that pick the item go nowhere: then the menu is tried again.
open_from_tray_menu() {  # index caption
    local attempt
    for attempt in 1 2 3; do
        tray_menu "$1" || return 1
        if wait_for_quietly yes 3 is_visible "$2"; then return 0; fi
        xdotool key Escape
        sleep 0.5
    done
    fail "$2 shown from the tray menu"
    return 1
}

keys() { "$XKEYS" "$@"; }

# A key combination pressed as a user would: modifiers, then the key held 100 ms.
press() {  # modifier keysyms..., key keysym
    local args=() mods=("${@:1:$#-1}") key=${!#} m
    for m in "${mods[@]}"; do args+=("+$m" 30); done
    args+=("+$key" 100 "-$key" 30)
    for m in "${mods[@]}"; do args+=("-$m"); done
    keys "${args[@]}"
    sleep 0.1
}

write_settings() {  # lines of the Rinkabo section
    mkdir -p "$XDG_CONFIG_HOME/rinkabo"
    { printf '[Rinkabo]\r\n'; printf '%s\r\n' "$@"; } >"$XDG_CONFIG_HOME/rinkabo/rinkabo.ini"
}

start_rinkabo() {  # [arguments of the program...]
    TIP_LOG="$X11_SESSION_DIR/tips.log"
    : >"$TIP_LOG"
    RINKABO_TIP_LOG="$TIP_LOG" "$RINKABO" "$@" >"$X11_SESSION_DIR/rinkabo.log" 2>&1 &
    RINKABO_PID=$!
    wait_for "the tray icon" "ok" 5 tray_ready || return 1
}

# Opens the editor from the tray, pastes `text` into it through the clipboard and imports.
import_lines() {  # text
    click_tray 1 || return 1
    import_into_opening_editor "$1"
}

# Once the editor is on its way: pastes `text` into it through the clipboard and imports.
import_into_opening_editor() {  # text
    wait_for "editor shown" yes 3 is_visible "内容編集" || return 1
    put_clipboard "$1"
    keys +Control_L 30 +v 50 -v 30 -Control_L
    sleep 0.2
    # The import button "<<取込": design (192, 184), 49 x 25, on the bottom edge.
    local id
    id=$(visible_window "内容編集")
    eval "$(xdotool getwindowgeometry --shell "$id")"
    click_at $((X + 216)) $((Y + HEIGHT - 12)) 1
}

start_target() {
    TARGET_OUT="$X11_SESSION_DIR/target.txt"
    rm -f "$TARGET_OUT"
    "$TARGET" "$TARGET_OUT" "$@" >/dev/null 2>&1 &
    TARGET_PID=$!
    wait_for "target shown" yes 5 is_visible "rinkabo-target" || return 1
    xdotool windowactivate --sync "$(visible_window rinkabo-target)" 2>/dev/null ||
        xdotool windowfocus --sync "$(visible_window rinkabo-target)"
    sleep 0.2
}
# The target's text, with a mark behind it so that a final line break shows.
target_text() { cat "$TARGET_OUT" 2>/dev/null; echo "|"; }

# A terminal (title rinkabo-xterm, pid in XTERM_PID) that writes every byte it gets, as it comes,
# to `out`; it has the focus on return.
start_raw_xterm() {  # out
    LC_ALL=C.UTF-8 xterm -u8 -title rinkabo-xterm -e sh -c "stty raw -echo; cat >'$1'" &
    XTERM_PID=$!
    wait_for "xterm shown" yes 5 is_visible rinkabo-xterm || return
    xdotool windowfocus --sync "$(visible_window rinkabo-xterm)"
    sleep 0.3
}

stop_programs() {
    local pid
    for pid in ${TARGET_PID:-} ${RINKABO_PID:-}; do
        kill "$pid" 2>/dev/null
        wait "$pid" 2>/dev/null
    done
    TARGET_PID= RINKABO_PID=
}
