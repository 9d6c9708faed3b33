#!/usr/bin/env bash
# Checks the .deb that `make package` leaves in BUILD_DIR/package: its files, its control data
# and declared dependencies, the desktop entry and icons, `make install` with PREFIX and
# DESTDIR, and the packaged program started from an unpacked copy on a virtual display.
# Usage: tests/linux/package_check.sh BUILD_DIR [NAME_PART...]  (checks whose names contain a part)
set -u
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
build=$(cd "${1:?usage: $0 BUILD_DIR [NAME_PART...]}" && pwd)
shift
. "$here/x11_session.sh"
. "$here/x11_driver.sh"

shopt -s nullglob
debs=("$build"/package/*.deb)
shopt -u nullglob
if [ ${#debs[@]} -ne 1 ]; then
    echo "expected one .deb in $build/package, found ${#debs[@]}" >&2
    exit 1
fi
deb=${debs[0]}
work=$(mktemp -d /tmp/rinkabo-package.XXXXXX)
unpacked="$work/unpacked"
mkdir "$unpacked"
dpkg-deb -x "$deb" "$unpacked" || { echo "dpkg-deb cannot unpack $deb" >&2; exit 1; }

cleanup() {
    stop_programs
    x11_session_stop
    rm -rf "$work"
}
trap cleanup EXIT

# What the package holds besides folders, with the mode of each file.
expected_files="-rwxr-xr-x ./usr/bin/rinkabo
-rw-r--r-- ./usr/lib/rinkabo/librinkabo-app.so
-rw-r--r-- ./usr/share/applications/io.github.rinkabo.Rinkabo.desktop
-rw-r--r-- ./usr/share/doc/rinkabo/LICENSE
-rw-r--r-- ./usr/share/doc/rinkabo/copyright
-rw-r--r-- ./usr/share/icons/hicolor/16x16/apps/rinkabo.png
-rw-r--r-- ./usr/share/icons/hicolor/32x32/apps/rinkabo.png
-rw-r--r-- ./usr/share/icons/hicolor/48x48/apps/rinkabo.png
-rw-r--r-- ./usr/share/icons/hicolor/scalable/apps/rinkabo.svg"

# ---- checks --------------------------------------------------------------------------------

check_contents() {
    local listing
    listing=$(dpkg-deb -c "$deb") || { fail "dpkg-deb -c"; return; }
    expect_eq "files and their modes" "$expected_files" \
        "$(awk '$1 !~ /^d/ {print $1, $6}' <<<"$listing" | LC_ALL=C sort -k2)"
    expect_eq "every entry owned by root, under /usr" "" \
        "$(awk '$2 != "root/root" || $6 !~ /^\.\/usr\// {print $2, $6}' <<<"$listing")"
    expect_eq "no path of the build machine inside" "" \
        "$(grep -rlF -e "$build" -e "$root" "$unpacked")"
    local file
    for file in "$unpacked/usr/bin/rinkabo" "$unpacked/usr/lib/rinkabo/librinkabo-app.so"; do
        expect_eq "no RPATH or RUNPATH in ${file#"$unpacked"}" "" "$(readelf -d "$file" | grep -E 'R(UN)?PATH')"
    done
    expect_eq "the licence" same "$(cmp -s "$root/LICENSE" "$unpacked/usr/share/doc/rinkabo/LICENSE" &&
        cmp -s "$root/LICENSE" "$unpacked/usr/share/doc/rinkabo/copyright" && echo same)"
}

control() { dpkg-deb -f "$deb" "$1"; }

# Package names from a Depends line, alternatives included, without versions.
dependency_names() { tr ',|' '\n\n' | sed 's/(.*)//; s/[[:space:]]//g' | grep -v '^$'; }

check_control() {
    expect_eq "package" rinkabo "$(control Package)"
    expect_eq "version" "$(sed -n 's/^project(rinkabo VERSION \([0-9.]*\).*/\1/p' "$root/CMakeLists.txt")" \
        "$(control Version)"
    expect_eq "architecture" "$(dpkg --print-architecture)" "$(control Architecture)"
    expect_eq "section" utils "$(control Section)"
    [[ $(control Maintainer) =~ ^[^\<]+\ \<[^@\>]+@[^\>]+\>$ ]] ||
        fail "maintainer: [$(control Maintainer)]"
    local description
    description=$(control Description)
    [ "$(wc -l <<<"$description")" -ge 3 ] && [[ $description == *clipboard* ]] ||
        fail "description: a summary and a long text expected, got [$description]"

    local depends names name
    depends=$(control Depends)
    names=$(dependency_names <<<"$depends" | sort -u)
    for name in libqt6widgets6 libqt6gui6 libqt6core6 qt6-qpa-plugins \
        libx11-6 libxi6 libxtst6 libc6 libstdc++6; do
        grep -qx "$name" <<<"$names" || fail "Depends lacks $name: [$depends]"
    done
    grep -q -- '-dev$' <<<"$names" && fail "Depends names a development package: [$depends]"
    # Every library that the executable or the program's library (which it loads) links
    # directly comes from a declared package.
    local bin resolved lib path owner candidate
    for bin in "$unpacked/usr/bin/rinkabo" "$unpacked/usr/lib/rinkabo/librinkabo-app.so"; do
        resolved=$(ldd "$bin")
        while read -r lib; do
            path=$(awk -v l="$lib" '$1 == l && $2 == "=>" {print $3; exit}' <<<"$resolved")
            [ -n "$path" ] && [ "$path" != "not" ] || { fail "$lib not found on this system"; continue; }
            owner=
            # dpkg knows a file by the path its package ships, before or after /usr merging.
            for candidate in "$path" "$(readlink -f "$path")" \
                "$(readlink -f "$(dirname "$path")")/$(basename "$path")"; do
                owner=$(dpkg -S "$candidate" 2>/dev/null | head -n 1 | cut -d: -f1)
                [ -n "$owner" ] && break
            done
            grep -qx "$owner" <<<"$names" || fail "$lib comes from [$owner], not in Depends"
        done < <(readelf -d "$bin" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p')
    done
    # Every declared package is one Debian knows.
    for name in $names $(control Recommends | dependency_names); do
        [ -n "$(apt-cache show --no-all-versions "$name" 2>/dev/null)" ] ||
            fail "no package $name in the archive"
    done
}

check_desktop_entry() {
    local entry="$unpacked/usr/share/applications/io.github.rinkabo.Rinkabo.desktop" out
    out=$(desktop-file-validate "$entry" 2>&1)
    expect_eq "desktop-file-validate" "0 []" "$? [$out]"
    local key
    for key in "Type=Application" "Name=Rinkabo" "Exec=rinkabo" "Icon=rinkabo" \
        "Categories=Utility;" "Terminal=false"; do
        grep -qxF "$key" "$entry" || fail "the entry lacks $key"
    done
    for key in "Name\[ja\]" Comment "Comment\[ja\]"; do
        grep -qE "^$key=.+" "$entry" || fail "the entry lacks $key"
    done
    # The names it gives are the packaged program and icon.
    local exec icon
    exec=$(sed -n 's/^Exec=//p' "$entry")
    icon=$(sed -n 's/^Icon=//p' "$entry")
    [ -x "$unpacked/usr/bin/$exec" ] || fail "Exec=$exec is not the packaged program"
    [ -f "$unpacked/usr/share/icons/hicolor/48x48/apps/$icon.png" ] ||
        fail "Icon=$icon is not the packaged icon"
}

check_icons() {
    local icons="$unpacked/usr/share/icons/hicolor" size
    for size in 16 32 48; do
        [[ $(file -b "$icons/${size}x${size}/apps/rinkabo.png") == "PNG image data, $size x $size, "* ]] ||
            fail "${size}x${size}: $(file -b "$icons/${size}x${size}/apps/rinkabo.png")"
    done
    # The small sizes are the Windows icon's own images, pixel for pixel.
    local ico="$root/src/platform/win32/resources/rinkabo.ico"
    expect_eq "32x32 is the .ico's first image" 0 \
        "$(compare -metric AE "$ico[0]" "$icons/32x32/apps/rinkabo.png" null: 2>&1)"
    expect_eq "16x16 is the .ico's second image" 0 \
        "$(compare -metric AE "$ico[1]" "$icons/16x16/apps/rinkabo.png" null: 2>&1)"
    # The vector icon renders, and not as an empty square.
    rsvg-convert -w 256 -h 256 "$icons/scalable/apps/rinkabo.svg" -o "$work/scalable.png" ||
        { fail "the scalable icon does not render"; return; }
    expect_eq "scalable rendered at 256" "256x256" "$(identify -format '%wx%h' "$work/scalable.png")"
    local opaque
    opaque=$(convert "$work/scalable.png" -alpha extract -threshold 50% -format '%[fx:mean]' info:)
    awk -v f="$opaque" 'BEGIN { exit !(f > 0.4 && f < 0.95) }' ||
        fail "the scalable icon covers $opaque of its square"
}

check_make_install() {
    local dest="$work/dest" prefix=/opt/rinkabo-check
    make -C "$root" --no-print-directory install PREFIX="$prefix" DESTDIR="$dest" \
        >"$work/install.log" 2>&1 || { fail "make install"; tail -n 20 "$work/install.log"; return; }
    expect_eq "make install puts the packaged files under DESTDIR/PREFIX" \
        "$(awk '{print $2}' <<<"$expected_files" | sed 's|^\./usr/||')" \
        "$(cd "$dest" && find . ! -type d | LC_ALL=C sort | sed "s|^\\.$prefix/||")"
    [ -x "$dest$prefix/bin/rinkabo" ] || fail "bin/rinkabo is not executable"
}

# Whether the tray selection has an owner.
tray_manager_ready() {
    python3 - <<'PY'
import ctypes
x11 = ctypes.CDLL("libX11.so.6")
x11.XOpenDisplay.restype = ctypes.c_void_p
x11.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
x11.XInternAtom.restype = ctypes.c_ulong
x11.XGetSelectionOwner.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
x11.XGetSelectionOwner.restype = ctypes.c_ulong
display = x11.XOpenDisplay(None)
if display:
    owner = x11.XGetSelectionOwner(display, x11.XInternAtom(display, b"_NET_SYSTEM_TRAY_S0", 0))
    print("ok" if owner else "no owner")
PY
}

# A virtual display whose tray host has taken the tray selection. On a machine busy with other
# virtual displays trayer now and then fails to open its new one ("cannot open display",
# about 1 start in 10), and the session has no tray: such a session is made anew.
session_with_tray() {
    local attempt i
    for attempt in 1 2 3; do
        if x11_session_start; then
            for i in $(seq 100); do
                [ "$(tray_manager_ready 2>/dev/null)" == ok ] && return 0
                kill -0 "$X11_SESSION_TRAYER" 2>/dev/null || break
                sleep 0.05
            done
            echo "    (no tray host on $DISPLAY: $(grep -m 1 . "$X11_SESSION_DIR/trayer.log"); again)"
        fi
        x11_session_stop
    done
    return 1
}

check_packaged_program_starts() {
    session_with_tray || { fail "no X session with a tray host"; return; }
    RINKABO="$unpacked/usr/bin/rinkabo"
    start_rinkabo || { sed 's/^/    rinkabo: /' "$X11_SESSION_DIR/rinkabo.log" | head -n 20; return; }
    expect_eq "the running program is the unpacked copy" "$RINKABO" \
        "$(readlink "/proc/$RINKABO_PID/exe")"
    wait_for "its tip" "リストが生成されていません" 2 last_tip
    tray_menu 2 || return
    local i
    for i in $(seq 40); do kill -0 "$RINKABO_PID" 2>/dev/null || break; sleep 0.05; done
    if kill -0 "$RINKABO_PID" 2>/dev/null; then fail "still running after 終了"; return; fi
    wait "$RINKABO_PID"
    expect_eq "exit code" 0 "$?"
    RINKABO_PID=
}

# ---- runner --------------------------------------------------------------------------------

echo "Checking $deb"
run_checks "Linux package" \
    "contents control desktop_entry icons make_install packaged_program_starts" "$@"
