#!/usr/bin/env bash
# The whole program in a headless KWin (kwin_wayland --virtual) with KDE's own shortcuts portal
# (xdg-desktop-portal, xdg-desktop-portal-kde, kglobalaccel) on a private session bus, its
# windows on Qt's Wayland platform: the four actions are registered with kglobalaccel, and an
# activation through kglobalaccel's D-Bus call, as a key press makes it, steps the list and puts
# the line on the clipboard (read back with wl-paste through KWin's data-control).
# Needs kwin-wayland, xdg-desktop-portal, xdg-desktop-portal-kde, qtwayland5,
# libkf5globalaccel-bin and wl-clipboard (scripts/install-deps.sh portal-kde).
# Usage: tests/portal/kde_program_test.sh BUILD_DIR
set -u
build=$(cd "${1:?usage: $0 BUILD_DIR}" && pwd)
program="$build/rinkabo"
[ -x "$program" ] || { echo "no $program: build the program first" >&2; exit 1; }
command -v kwin_wayland >/dev/null || { echo "kwin_wayland is not installed" >&2; exit 1; }

if [ "${RINKABO_KDE_TEST_BUS:-}" != yes ]; then
    # The desktop's services write much on the bus's output: shown only when the test fails.
    services_log=$(mktemp /tmp/rinkabo-kde-services.XXXXXX)
    RINKABO_KDE_TEST_BUS=yes dbus-run-session -- "$0" "$build" 2>"$services_log"
    status=$?
    [ $status -ne 0 ] && sed 's/^/    services: /' "$services_log" | tail -n 30
    rm -f "$services_log"
    exit $status
fi

# shellcheck source-path=SCRIPTDIR
. "$(dirname "$0")/kde_session.sh"
make_run_folders
mkdir -p "$XDG_CONFIG_HOME/rinkabo"
kwin_pid=
program_pid=
failed=0
started=$SECONDS

fail() { echo "    FAIL: $*"; failed=1; }

cleanup() {
    [ -n "$program_pid" ] && kill "$program_pid" 2>/dev/null && wait "$program_pid" 2>/dev/null
    stop_bus_services
    [ -n "$kwin_pid" ] && kill "$kwin_pid" 2>/dev/null && wait "$kwin_pid" 2>/dev/null
    if [ $failed -ne 0 ]; then
        sed 's/^/    rinkabo: /' "$work/rinkabo.log" 2>/dev/null | tail -n 20
    fi
    rm -rf "$work"
}
trap cleanup EXIT

# Polls `command` until its output is `expected`, for up to `seconds`.
wait_for() {  # what, expected, seconds, command...
    local what=$1 expected=$2 deadline=$((SECONDS + $3)) got=
    shift 3
    while :; do
        got=$("$@" 2>/dev/null)
        [ "$got" == "$expected" ] && return 0
        [ $SECONDS -ge $deadline ] && break
        sleep 0.1
    done
    fail "$what: expected [$expected], got [$got]"
    return 1
}

said() { grep -qF -- "$1" "$work/rinkabo.log" && echo yes; }
clipboard() { wl-paste --no-newline; }

components() {
    dbus-send --session --print-reply --dest=org.kde.kglobalaccel /kglobalaccel \
        org.kde.KGlobalAccel.allComponents | grep -o '"/component/[^"]*"' | tr -d '"' |
        grep -vE '/component/(kwin|KDE_Keyboard_Layout_Switcher|kcm_touchpad)$'
}

# The ids kglobalaccel holds for `component`, sorted.
shortcut_ids() {  # component
    dbus-send --session --print-reply --dest=org.kde.kglobalaccel "$1" \
        org.kde.kglobalaccel.Component.shortcutNames | grep -o '"[^"]*"' | tr -d '"' |
        LC_ALL=C sort | tr '\n' ' '
}

invoke() {  # component, id
    dbus-send --session --print-reply --dest=org.kde.kglobalaccel "$1" \
        org.kde.kglobalaccel.Component.invokeShortcut "string:$2" >/dev/null ||
        fail "invokeShortcut $2"
}

start_kwin_session wayland-kde || exit 1
unset DISPLAY

# Back Ctrl+Alt+F9, again Shift+Insert, next F7, paste Ctrl+V.
printf '[Rinkabo]\r\nKeyBackward=120\r\nModBackward=3\r\nKeyCurrent=45\r\nModCurrent=4\r\nKeyForward=118\r\nModForward=0\r\nKeyPaste=86\r\nModPaste=2\r\n' \
    >"$XDG_CONFIG_HOME/rinkabo/rinkabo.ini"
printf 'one\n二\nthree\n' >"$work/list.txt"
"$program" "$work/list.txt" >"$work/rinkabo.log" 2>&1 &
program_pid=$!

wait_for "the first line on the clipboard" one 20 clipboard || exit 1
wait_for "the actions bound" yes 30 said "the desktop's global shortcuts carry the actions" ||
    exit 1
echo "  bound $((SECONDS - started)) s after the start"
# KDE gives the preferred triggers of a new component and names them in its own way.
wait_for "the keys KDE reports" yes 5 said \
    "the desktop's keys: back=Ctrl+Alt+F9 again=Shift+Ins next=F7 paste=Ctrl+V"
wait_for "the start message" yes 5 said "組み合わせ: デスクトップのショートカットを通して" || exit 1
component=$(components)
[ "$(wc -l <<<"$component")" -eq 1 ] && [ -n "$component" ] ||
    { fail "one component of the program expected in kglobalaccel: [$component]"; exit 1; }
echo "  kglobalaccel component: $component"
wait_for "the four shortcuts registered" "again back next paste " 5 shortcut_ids "$component"

invoke "$component" next
wait_for "next" 二 10 clipboard
invoke "$component" next
wait_for "next again" three 10 clipboard
invoke "$component" back
wait_for "back" 二 10 clipboard
echo "  took $((SECONDS - started)) s"
[ $failed -eq 0 ] && echo "KDE program test: passed" || echo "KDE program test: failed"
exit $failed
