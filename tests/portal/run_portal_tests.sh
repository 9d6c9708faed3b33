#!/usr/bin/env bash
# The portal clients (global shortcuts, keys through the remote-desktop portal) against a mock
# portal on a private D-Bus session bus of their own.
# Usage: tests/portal/run_portal_tests.sh BUILD_DIR [NAME_PART...]
set -u
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "${1:?usage: $0 BUILD_DIR [NAME_PART...]}" && pwd)
shift
driver="$build/rinkabo_portal_driver"
[ -x "$driver" ] || { echo "no $driver: build the target rinkabo_portal_driver" >&2; exit 1; }
# A bus of the test's own: nothing of the desktop's answers on it, and no service starts by itself.
status=0
dbus-run-session --config-file="$here/session-bus.conf" -- /usr/bin/python3 "$here/portal_tests.py" "$driver" "$@" || status=1
# The whole program in a headless weston, keys and clipboard through the mock (a bus of its own).
dbus-run-session --config-file="$here/session-bus.conf" -- /usr/bin/python3 "$here/program_tests.py" "$build" "$@" || status=1
exit $status
