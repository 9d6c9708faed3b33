# shellcheck shell=bash
# Shared by tests/e2e/run_e2e.sh, scripts/demo.sh and bench/windows/run_bench.sh: the
# environment, the private Xvfb display and the Wine prefix in which rinkabo.exe runs. Source
# it; it only defines functions.

# Wine settings for a prefix folder ($1). Only 64-bit Windows programs run here; the Japanese
# locale gives the ANSI code page 932 that the program's texts need.
wine_session_env() {
    if ! locale -a 2>/dev/null | grep -qi '^ja_JP\.utf-\?8$'; then
        echo "warning: the ja_JP.UTF-8 locale is missing (scripts/install-deps.sh windows);" \
            "Japanese texts will not show" >&2
    fi
    export WINEARCH=win64 WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=" WINEPREFIX=$1
    export LANG=ja_JP.UTF-8 LC_ALL=ja_JP.UTF-8
}

# Starts Xvfb on a free display; sets DISPLAY and XVFB_PID. $1: a scratch folder.
# Xvfb picks the display number itself (-displayfd) and skips or clears stale locks.
start_xvfb() {
    local scratch=$1
    Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp 3>"$scratch/display" \
        >"$scratch/xvfb.log" 2>&1 &
    XVFB_PID=$!
    local _
    for _ in $(seq 100); do
        [ -s "$scratch/display" ] && break
        kill -0 "$XVFB_PID" 2>/dev/null || break
        sleep 0.1
    done
    if [ ! -s "$scratch/display" ]; then
        echo "Xvfb did not start:" >&2
        cat "$scratch/xvfb.log" >&2
        return 1
    fi
    DISPLAY=":$(head -n1 "$scratch/display")"
    export DISPLAY
}

# Makes $WINEPREFIX ready: $1 "fresh" builds it anew, "reuse" keeps one made before.
# $2: a scratch folder.
prepare_prefix() {
    local mode=$1 scratch=$2 ready=$WINEPREFIX/.rinkabo-ready
    if [ "$mode" = fresh ] || [ ! -f "$ready" ]; then
        if [ -d "$WINEPREFIX" ]; then wineserver -k >/dev/null 2>&1; fi
        rm -rf "$WINEPREFIX"
        mkdir -p "$WINEPREFIX"
        wineserver -p
        if ! wineboot -i >"$scratch/wineboot.log" 2>&1; then
            cat "$scratch/wineboot.log" >&2
            return 1
        fi
        # Without a window manager, Managed=N keeps a closing message box from stalling ~2 s;
        # ShowCrashDialog=0 makes a crash end the process instead of hanging on a dialog.
        cat >"$scratch/settings.reg" <<'EOF'
REGEDIT4

[HKEY_CURRENT_USER\Software\Wine\X11 Driver]
"Managed"="N"

[HKEY_CURRENT_USER\Software\Wine\WineDbg]
"ShowCrashDialog"=dword:00000000
EOF
        if ! wine regedit /S "$scratch/settings.reg" >"$scratch/regedit.log" 2>&1; then
            cat "$scratch/regedit.log" >&2
            return 1
        fi
        # explorer.exe (desktop, tray, clipboard) started during wineboot with the defaults:
        # end every process of the prefix so that the next ones all run with these settings.
        wineserver -k >/dev/null 2>&1
        wineserver -w
        touch "$ready"
    fi
}

# Gives the prefix's screen $1 DPI (96 is 100 %). Wine 8 reads LogPixels under
# HKCU\Control Panel\Desktop when the prefix's processes start (GetDpiForSystem and
# GetDeviceCaps(LOGPIXELSY) then both give it), so every process of the prefix is ended.
# $2: a scratch folder.
set_screen_dpi() {
    local dpi=$1 scratch=$2
    printf 'REGEDIT4\n\n[HKEY_CURRENT_USER\\Control Panel\\Desktop]\n"LogPixels"=dword:%08x\n' \
        "$dpi" >"$scratch/dpi.reg"
    wine regedit /S "$scratch/dpi.reg" >"$scratch/regedit.log" 2>&1 || {
        cat "$scratch/regedit.log" >&2
        return 1
    }
    wineserver -k >/dev/null 2>&1
    wineserver -w
    wineserver -p
}

# Keeps the prefix's wineserver running between programs: each later start costs ~0.1 s.
keep_wineserver() {
    wineserver -p
}

# Ends the prefix's processes and the Xvfb server started by start_xvfb.
stop_wine_session() {
    if [ -n "${WINEPREFIX:-}" ] && [ -d "$WINEPREFIX" ]; then wineserver -k >/dev/null 2>&1; fi
    if [ -n "${XVFB_PID:-}" ]; then
        kill "$XVFB_PID" 2>/dev/null
        wait "$XVFB_PID" 2>/dev/null
        XVFB_PID=
    fi
}

# The whole session of a script: Wine settings for the prefix $1, a scratch folder in $work
# (named after $2) removed on exit with every process of the session, Xvfb, and the prefix
# made ready ($3: "fresh" or "reuse") with its wineserver kept running.
begin_wine_session() {
    local prefix=$1 tag=$2 mode=$3
    wine_session_env "$prefix"
    # Keep the run away from the caller's desktop session, if any.
    unset DBUS_SESSION_BUS_ADDRESS WAYLAND_DISPLAY
    work=$(mktemp -d "${TMPDIR:-/tmp}/rinkabo-$tag.XXXXXX")
    # shellcheck disable=SC2317  # called by the trap
    end_wine_session() {
        stop_wine_session
        rm -rf "$work"
    }
    trap end_wine_session EXIT
    trap 'exit 130' INT TERM
    start_xvfb "$work" || return 1
    # A server left by an interrupted run would still serve its vanished display.
    if [ -d "$WINEPREFIX" ]; then wineserver -k >/dev/null 2>&1; fi
    # A first boot of a prefix has been seen to fail once without a word; a second one from
    # scratch is made before giving up.
    if ! prepare_prefix "$mode" "$work"; then
        echo "$tag: the Wine prefix could not be made; trying once more from scratch" >&2
        prepare_prefix fresh "$work" || { echo "$tag: cannot make the Wine prefix" >&2; return 1; }
    fi
    keep_wineserver
}
