#!/usr/bin/env bash
# A figure (not a test): the desktop's shortcut activation to clipboard latency of the whole
# program in a headless sway session, the activations sent by the mock portal on a private bus.
# Usage: tests/wayland/shortcut_latency.sh BUILD_DIR [RUNS]
set -u
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "${1:?usage: $0 BUILD_DIR [RUNS]}" && pwd)
runs=${2:-100}
RINKABO="$build/rinkabo"
# fail and wait_for; the session; the mock portal and the program on its bus.
. "$here/../linux/x11_driver.sh"
. "$here/sway_session.sh"
. "$here/scenarios_shortcuts.sh"
scenario_failed=0

paste_text() { as_session_user wl-paste --no-newline; }
program_said() { grep -qF -- "$1" "$RINKABO_LOG" && echo yes; }

finish() {
    [ -n "${RINKABO_PID:-}" ] && kill "$RINKABO_PID" 2>/dev/null && wait "$RINKABO_PID" 2>/dev/null
    stop_mock_portal
    sway_session_stop
}
trap finish EXIT
sway_session_start || exit 1
start_mock_portal || exit 1
list="$SWAY_SESSION_DIR/list.txt"
printf 'one\ntwo\nthree\n' >"$list"
chown "$SWAY_SESSION_UID:$SWAY_SESSION_GID" "$list"
start_program_on_portal_bus "ListLoop=1 $SHORTCUT_SETTINGS" "$list"
wait_for "the first line on the clipboard" one 10 paste_text || exit 1
wait_for "the actions bound" yes 10 program_said "the desktop's global shortcuts carry the actions" ||
    exit 1
as_session_user env DBUS_SESSION_BUS_ADDRESS="$PORTAL_BUS" /usr/bin/python3 \
    "$here/shortcut_latency.py" "$runs"
