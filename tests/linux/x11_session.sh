# Sourced by the Linux end-to-end tests and the demonstration: a virtual X display with a tray
# host, and the environment Qt needs on it. Defines x11_session_start and x11_session_stop.

x11_session_start() {
    X11_SESSION_DIR=$(mktemp -d /tmp/rinkabo-x11.XXXXXX)
    chmod 700 "$X11_SESSION_DIR"
    # Xvfb picks a free display and writes its number to fd 3.
    Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$X11_SESSION_DIR/display" \
        >"$X11_SESSION_DIR/xvfb.log" 2>&1 &
    X11_SESSION_XVFB=$!
    local i
    for i in $(seq 100); do
        [ -s "$X11_SESSION_DIR/display" ] && break
        sleep 0.05
    done
    [ -s "$X11_SESSION_DIR/display" ] || { echo "Xvfb did not start" >&2; return 1; }
    export DISPLAY=":$(cat "$X11_SESSION_DIR/display")"
    # Now and then the new server refuses its first clients for a moment: wait until one gets in.
    for i in $(seq 100); do
        xdpyinfo >/dev/null 2>&1 && break
        sleep 0.05
    done
    export QT_QPA_PLATFORM=xcb
    export XDG_RUNTIME_DIR="$X11_SESSION_DIR/runtime"
    export XDG_CONFIG_HOME="$X11_SESSION_DIR/config"
    mkdir -p -m 700 "$XDG_RUNTIME_DIR"
    # Without a session bus Qt uses the XEmbed tray, which trayer hosts.
    unset DBUS_SESSION_BUS_ADDRESS
    # trayer now and then fails to open a display that has just come up: it is started again
    # when it has ended without taking the tray.
    local attempt
    for attempt in 1 2 3; do
        trayer --edge bottom --align right --widthtype pixel --width 120 --height 24 \
            >"$X11_SESSION_DIR/trayer.log" 2>&1 &
        X11_SESSION_TRAYER=$!
        x11_session_wait_for_tray && break
        kill "$X11_SESSION_TRAYER" 2>/dev/null
        wait "$X11_SESSION_TRAYER" 2>/dev/null
    done
    sleep 0.1
}

# True once the tray selection has an owner (the helper that asks is built with the program;
# without it, trayer's window is taken as the sign); false when trayer ended or 5 s passed.
x11_session_wait_for_tray() {
    local owned_check="${X11_SESSION_XKEYS:-}" i
    for i in $(seq 100); do
        if [ -x "$owned_check" ]; then
            "$owned_check" --tray-owned && return 0
        else
            xdotool search --class trayer >/dev/null 2>&1 && return 0
        fi
        kill -0 "$X11_SESSION_TRAYER" 2>/dev/null || return 1
        sleep 0.05
    done
    return 1
}

x11_session_stop() {
    local pid
    for pid in ${X11_SESSION_TRAYER:-} ${X11_SESSION_XVFB:-}; do
        kill "$pid" 2>/dev/null
        wait "$pid" 2>/dev/null
    done
    [ -n "${X11_SESSION_DIR:-}" ] && rm -rf "$X11_SESSION_DIR"
    X11_SESSION_TRAYER= X11_SESSION_XVFB= X11_SESSION_DIR=
}
