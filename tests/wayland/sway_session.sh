# Sourced by the Wayland end-to-end tests: a headless sway session without XWayland (with it
# where SWAY_SESSION_XWAYLAND=yes). sway refuses to run as root, so a root shell runs it (and
# every client in it) as an unprivileged user, made here when missing. Defines
# sway_session_start, sway_session_stop, as_session_user and SWAY_SESSION_DIR (a folder that
# user may write to).

SWAY_SESSION_USER=${SWAY_SESSION_USER:-rinkabo-wayland}

# SESSION_COMMAND: a command that runs in the session, as its user. Each step execs the next,
# so a background job started from it has the command's own pid.
session_command() {
    SESSION_COMMAND=()
    if [ "$(id -u)" -eq 0 ]; then
        SESSION_COMMAND=(setpriv --reuid="$SWAY_SESSION_UID" --regid="$SWAY_SESSION_GID"
            --init-groups)
    fi
    SESSION_COMMAND+=(env -u DISPLAY -u WAYLAND_DISPLAY -u SWAYSOCK HOME="$SWAY_SESSION_HOME"
        XDG_RUNTIME_DIR="$SWAY_SESSION_RUNTIME" QT_QPA_PLATFORM=wayland)
    # sway itself starts with neither: it makes both.
    [ -n "${SWAY_SESSION_DISPLAY:-}" ] && SESSION_COMMAND+=(WAYLAND_DISPLAY="$SWAY_SESSION_DISPLAY")
    [ -n "${SWAY_SESSION_SOCK:-}" ] && SESSION_COMMAND+=(SWAYSOCK="$SWAY_SESSION_SOCK")
    SESSION_COMMAND+=("$@")
}

as_session_user() {
    session_command "$@"
    "${SESSION_COMMAND[@]}"
}

sway_session_start() {
    if [ "$(id -u)" -eq 0 ]; then
        id -u "$SWAY_SESSION_USER" >/dev/null 2>&1 ||
            useradd -m -s /usr/sbin/nologin "$SWAY_SESSION_USER" || return 1
        SWAY_SESSION_UID=$(id -u "$SWAY_SESSION_USER")
        SWAY_SESSION_GID=$(id -g "$SWAY_SESSION_USER")
    else
        SWAY_SESSION_UID=$(id -u) SWAY_SESSION_GID=$(id -g)
    fi
    SWAY_SESSION_DIR=$(mktemp -d /tmp/rinkabo-sway.XXXXXX)
    SWAY_SESSION_HOME=$SWAY_SESSION_DIR/home
    SWAY_SESSION_RUNTIME=$SWAY_SESSION_DIR/runtime
    mkdir -p "$SWAY_SESSION_HOME" "$SWAY_SESSION_RUNTIME"
    chmod 700 "$SWAY_SESSION_RUNTIME"
    chown -R "$SWAY_SESSION_UID:$SWAY_SESSION_GID" "$SWAY_SESSION_DIR"
    # XWayland only where asked (SWAY_SESSION_XWAYLAND=yes), as a desktop with it has.
    printf 'xwayland %s\ndefault_border none\n' \
        "$([ "${SWAY_SESSION_XWAYLAND:-no}" = yes ] && echo force || echo disable)" \
        >"$SWAY_SESSION_DIR/config"
    SWAY_SESSION_DISPLAY= SWAY_SESSION_SOCK=
    session_command WLR_BACKENDS=headless WLR_HEADLESS_OUTPUTS=1 WLR_LIBINPUT_NO_DEVICES=1 \
        WLR_RENDERER=pixman sway -c "$SWAY_SESSION_DIR/config"
    "${SESSION_COMMAND[@]}" >"$SWAY_SESSION_DIR/sway.log" 2>&1 &
    SWAY_SESSION_PID=$!
    local i socket
    for i in $(seq 200); do
        socket=$(find "$SWAY_SESSION_RUNTIME" -maxdepth 1 -type s -name 'wayland-*' | head -n 1)
        SWAY_SESSION_SOCK=$(find "$SWAY_SESSION_RUNTIME" -maxdepth 1 -type s -name 'sway-ipc.*' |
            head -n 1)
        [ -n "$socket" ] && [ -n "$SWAY_SESSION_SOCK" ] && break
        kill -0 "$SWAY_SESSION_PID" 2>/dev/null || break
        sleep 0.05
    done
    if [ -z "$socket" ]; then
        echo "sway did not start:" >&2
        sed 's/^/    sway: /' "$SWAY_SESSION_DIR/sway.log" | tail -n 20 >&2
        return 1
    fi
    SWAY_SESSION_DISPLAY=$(basename "$socket")
}

sway_session_stop() {
    if [ -n "${SWAY_SESSION_PID:-}" ]; then
        kill "$SWAY_SESSION_PID" 2>/dev/null
        wait "$SWAY_SESSION_PID" 2>/dev/null
    fi
    [ -n "${SWAY_SESSION_DIR:-}" ] && rm -rf "$SWAY_SESSION_DIR"
    SWAY_SESSION_PID= SWAY_SESSION_DIR= SWAY_SESSION_DISPLAY= SWAY_SESSION_SOCK=
}

# The names of the session's client windows, sorted, on one line.
window_titles() {
    as_session_user swaymsg -t get_tree | python3 -c '
import json, sys
def walk(node):
    if node.get("pid") and node.get("name"):
        yield node["name"]
    for child in node.get("nodes", []) + node.get("floating_nodes", []):
        yield from walk(child)
print(" ".join(sorted(walk(json.load(sys.stdin)))))'
}
editor_up() { [[ $(window_titles) == *内容編集* ]] && echo yes; }

# A StatusNotifier tray of the session's user on the bus at `address`, which writes each item
# that registers to the file `items` and its output to `log`; TRAY_HOST_PID is its process.
# Returns once its watcher is on the bus.
start_session_tray() {  # address, items, log
    : >"$2"
    chown "$SWAY_SESSION_UID:$SWAY_SESSION_GID" "$2"
    session_command env DBUS_SESSION_BUS_ADDRESS="$1" /usr/bin/python3 \
        "$(dirname "${BASH_SOURCE[0]}")/../linux/sni_host.py" serve "$2"
    "${SESSION_COMMAND[@]}" >"$3" 2>&1 &
    TRAY_HOST_PID=$!
    wait_for "the StatusNotifier watcher on the bus" yes 10 tray_watcher_on "$1"
}
tray_watcher_on() {  # address
    as_session_user env DBUS_SESSION_BUS_ADDRESS="$1" gdbus call --session \
        -d org.freedesktop.DBus -o /org/freedesktop/DBus -m org.freedesktop.DBus.NameHasOwner \
        org.kde.StatusNotifierWatcher 2>/dev/null | grep -q true && echo yes
}
