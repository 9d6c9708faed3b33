#!/usr/bin/env bash
# Shows the Linux rinkabo at work on a machine without a display: on a private Xvfb display
# with a tray host it sets F9 as the Paste combination, imports three lines through the editor,
# presses F9 three times into a Qt text box, prints what arrived there and saves a screenshot of
# the editor with the text box beside it (demo.png in the build folder).
#
# Usage: scripts/demo-linux.sh [BUILD_DIR]   (default build/linux)
set -uo pipefail

repo=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=$(cd "${1:-$repo/build/linux}" && pwd) || exit 2
RINKABO="$build/rinkabo"
XKEYS="$build/rinkabo_xkeys"
X11_SESSION_XKEYS=$XKEYS
TARGET="$build/rinkabo_paste_target"
for program in "$RINKABO" "$XKEYS" "$TARGET"; do
    [ -x "$program" ] || { echo "demo: no program at $program (build it: make linux)" >&2; exit 2; }
done

# shellcheck source-path=SCRIPTDIR/..
. "$repo/tests/linux/x11_session.sh"
. "$repo/tests/linux/x11_driver.sh"
scenario_failed=0
cleanup() {
    stop_programs
    x11_session_stop
}
trap cleanup EXIT

x11_session_start || exit 1
echo "demo: virtual display $DISPLAY, tray host trayer"
write_settings KeyPaste=120 ModPaste=0 PasteMode=0 PasteReturn=1
start_rinkabo || exit 1
echo "demo: rinkabo is in the tray; importing three lines through the editor"
import_lines $'一行目: こんにちは\nsecond line\nthird line' || exit 1
wait_for "first line on the clipboard" "一行目: こんにちは" 3 clipboard
xdotool key Escape
start_target || exit 1
echo "demo: pressing F9 (Paste) three times in the text box"
for _ in 1 2 3; do press F9; done
wait_for "three lines in the target" $'一行目: こんにちは\nsecond line\nthird line\n|' 5 target_text
echo "demo: what arrived in the text box:"
sed 's/^/    | /' "$TARGET_OUT"
echo "demo: tray tip now: $(last_tip)"
# The editor on the screenshot too, with the list stepped to the last line, and beside it the
# text box that received the lines (without a window manager both would open at the top left).
click_tray 1 && wait_for "editor shown" yes 3 is_visible "内容編集"
geometry() { xdotool getwindowgeometry --shell "$1" | grep -E '^(X|Y|WIDTH|HEIGHT)='; }
target_left() { eval "$(geometry "$target")"; echo "$X"; }
editor=$(visible_window "内容編集")
target=$(visible_window rinkabo-target)
eval "$(geometry "$editor")"
beside=$((X + WIDTH + 16)) shot_height=$((Y + HEIGHT))
xdotool windowmove "$target" "$beside" "$Y" && xdotool windowraise "$target"
wait_for "the text box beside the editor" "$beside" 3 target_left
eval "$(geometry "$target")"
[ $((Y + HEIGHT)) -gt "$shot_height" ] && shot_height=$((Y + HEIGHT))
sleep 0.3  # the moved window repaints
import -window root -crop "$((X + WIDTH + 16))x$((shot_height + 16))+0+0" +repage "$build/demo.png" \
    2>/dev/null && echo "demo: screenshot of the editor (left) and the text box (right) saved to $build/demo.png"
[ "$scenario_failed" -eq 0 ] && echo "demo: done" || { echo "demo: something went wrong"; exit 1; }
