# A headless KWin with KDE's portal services on the private session bus the caller runs in,
# sourced by the KDE scripts. Expects `work` (the run's 0700 folder, XDG_RUNTIME_DIR; see
# make_run_folders) and a `fail` function; sets kwin_pid.

# Sets `work`, a new 0700 folder that is the run's XDG_RUNTIME_DIR and holds its config, data
# and cache folders: the program, kglobalaccel and KWin keep what they learn in the user's files,
# here in the run's own.
make_run_folders() {
    work=$(mktemp -d /tmp/rinkabo-kde.XXXXXX)
    chmod 700 "$work"
    export XDG_RUNTIME_DIR="$work"
    export XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data" XDG_CACHE_HOME="$work/cache"
    mkdir -p "$XDG_CONFIG_HOME" "$XDG_DATA_HOME" "$XDG_CACHE_HOME"
}

# The portal's processes were started on this bus for this run: end them by their ids.
stop_bus_services() {
    local name pid
    for name in org.freedesktop.portal.Desktop org.freedesktop.impl.portal.desktop.kde \
        org.kde.kglobalaccel org.freedesktop.impl.portal.PermissionStore \
        org.freedesktop.portal.Documents; do
        pid=$(dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
            org.freedesktop.DBus.GetConnectionUnixProcessID "string:$name" 2>/dev/null |
            awk '/uint32/ {print $2}')
        [ -n "$pid" ] && kill "$pid" 2>/dev/null
    done
}

# Starts KWin on `socket` and points the portals, started on demand from this bus, at it.
start_kwin_session() {  # socket
    # The binary's file capability is refused in a container; a plain copy runs.
    cp "$(command -v kwin_wayland)" "$work/kwin_wayland"
    "$work/kwin_wayland" --virtual --no-lockscreen --socket "$1" >"$work/kwin.log" 2>&1 &
    kwin_pid=$!
    for _ in $(seq 100); do [ -S "$work/$1" ] && break; sleep 0.1; done
    [ -S "$work/$1" ] || { fail "KWin did not start: $(tail -n 3 "$work/kwin.log")"; return 1; }
    export WAYLAND_DISPLAY=$1 XDG_CURRENT_DESKTOP=KDE XDG_SESSION_TYPE=wayland \
        QT_QPA_PLATFORM=wayland
    dbus-update-activation-environment WAYLAND_DISPLAY XDG_CURRENT_DESKTOP XDG_SESSION_TYPE \
        QT_QPA_PLATFORM XDG_RUNTIME_DIR XDG_CONFIG_HOME XDG_DATA_HOME XDG_CACHE_HOME
}
