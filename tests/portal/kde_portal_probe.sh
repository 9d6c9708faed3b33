#!/usr/bin/env bash
# Optional, not part of `make test`: the global-shortcuts client against the real KDE portal, in
# a headless KWin (kwin_wayland --virtual) with xdg-desktop-portal, xdg-desktop-portal-kde and
# kglobalaccel on a private session bus. The four actions are bound, then each is activated
# through kglobalaccel's D-Bus call, as a key press would. Needs kwin-wayland,
# xdg-desktop-portal-kde, xdg-desktop-portal, qtwayland5 and libkf5globalaccel-bin.
# Usage: tests/portal/kde_portal_probe.sh BUILD_DIR
set -u
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "${1:?usage: $0 BUILD_DIR}" && pwd)
driver="$build/rinkabo_portal_driver"
[ -x "$driver" ] || { echo "no $driver: build the target rinkabo_portal_driver" >&2; exit 1; }
command -v kwin_wayland >/dev/null || { echo "kwin_wayland is not installed" >&2; exit 1; }

if [ "${RINKABO_KDE_PROBE_BUS:-}" != yes ]; then
    RINKABO_KDE_PROBE_BUS=yes exec dbus-run-session -- "$0" "$build"
fi

# shellcheck source-path=SCRIPTDIR
. "$(dirname "$0")/kde_session.sh"
make_run_folders
kwin_pid=
driver_pid=
failed=0

fail() { echo "    FAIL: $*"; failed=1; }

cleanup() {
    exec 3>&- 2>/dev/null
    [ -n "$driver_pid" ] && kill "$driver_pid" 2>/dev/null
    stop_bus_services
    [ -n "$kwin_pid" ] && kill "$kwin_pid" 2>/dev/null && wait "$kwin_pid" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT

# Waits up to $2 seconds for a line of the driver's log that is exactly $1.
wait_line() {
    local deadline=$((SECONDS + $2))
    while [ $SECONDS -lt "$deadline" ]; do
        grep -qxF -- "$1" "$work/driver.log" && return 0
        sleep 0.1
    done
    fail "no [$1] within $2 s; the driver said: $(tr '\n' ';' <"$work/driver.log")"
    return 1
}

start_kwin_session wayland-probe || exit 1

start_driver() {
    rm -f "$work/commands"
    mkfifo "$work/commands"
    : >"$work/driver.log"
    "$driver" "$work/token" 20000 <"$work/commands" >"$work/driver.log" 2>"$work/driver.err" &
    driver_pid=$!
    exec 3>"$work/commands"
}

stop_driver() {
    echo quit >&3
    exec 3>&-
    wait "$driver_pid"
    driver_pid=
}

components() {
    dbus-send --session --print-reply --dest=org.kde.kglobalaccel /kglobalaccel \
        org.kde.KGlobalAccel.allComponents | grep -o '"/component/[^"]*"' | tr -d '"' |
        grep -vE '/component/(kwin|KDE_Keyboard_Layout_Switcher|kcm_touchpad)$'
}

activate_all() {
    local id
    for id in next paste back again; do
        dbus-send --session --print-reply --dest=org.kde.kglobalaccel "$1" \
            org.kde.kglobalaccel.Component.invokeShortcut "string:$id" >/dev/null ||
            fail "invokeShortcut $id"
        wait_line "activated $id" 10
    done
}

start_driver
started=$SECONDS
echo register >&3
wait_line "done register" 10
echo "shortcuts 120,3 45,4 118,0 86,2" >&3
wait_line "shortcuts bound" 30 || exit 1
echo "  bound in $((SECONDS - started)) s; $(grep '^registered' "$work/driver.log")"
echo "  the desktop reports: $(grep '^triggers' "$work/driver.log" | tail -n 1)"
wait_line "triggers Ctrl+Alt+F9|Shift+Ins|F7|Ctrl+V" 1
component=$(components)
[ "$(wc -l <<<"$component")" -eq 1 ] && [ -n "$component" ] ||
    { fail "one component of the program expected in kglobalaccel: [$component]"; exit 1; }
echo "  kglobalaccel component: $component"
activate_all "$component"

# New keys in the settings: what the desktop makes of them is reported.
echo "rebind 116,0 117,0 118,4 119,0" >&3
wait_line "done rebind" 5
for _ in $(seq 100); do [ "$(grep -c '^shortcuts bound' "$work/driver.log")" -ge 2 ] && break; sleep 0.1; done
echo "  after a rebind the desktop reports: $(grep '^triggers' "$work/driver.log" | tail -n 1)"
activate_all "$component"
stop_driver

# The next start finds the same shortcuts.
start_driver
echo "shortcuts 120,3 45,4 118,0 86,2" >&3
wait_line "shortcuts bound" 30 || exit 1
echo "  at the next start the desktop reports: $(grep '^triggers' "$work/driver.log" | tail -n 1)"
expect_components=$(components)
[ "$expect_components" == "$component" ] ||
    fail "the next start made another component: [$expect_components]"
activate_all "$component"
stop_driver
[ $failed -eq 0 ] && echo "KDE portal probe: passed" || echo "KDE portal probe: failed"
exit $failed
