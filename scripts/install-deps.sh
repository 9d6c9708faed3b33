#!/usr/bin/env bash
# Installs what the build and the tests need on a fresh Debian 12 machine.
# Usage: scripts/install-deps.sh core|windows|linux|linux-bench|wayland|wayland-bench|portal|portal-kde|fuzz|dist|all
set -euo pipefail

want=${1:-all}
core_pkgs=(cmake make g++ googletest libgtest-dev libbenchmark-dev)
windows_pkgs=(mingw-w64 wine wine64 xvfb xdotool xclip x11-utils imagemagick
              fonts-ipafont-gothic locales)
# The native X11 program (Qt 6 Widgets, XInput 2, XTest; its Wayland parts: wayland-client,
# wayland-scanner, xkbcommon) and what its end-to-end tests drive it
# with: a virtual display, a tray host, key and clipboard tools, a terminal that pastes with
# Shift+Insert from PRIMARY (xterm), a session bus with a StatusNotifier tray written in Python
# (dbus-daemon, python3-dbus, python3-gi, gdbus), a font with Japanese glyphs and
# Qt's own Japanese translations for the standard buttons. Then the icon drawing (python3) and
# the .deb with its dependencies worked out and checked (dpkg-dev, file, desktop-file-utils,
# which also checks the start at login's autostart entry, librsvg2-bin to render the scalable
# icon).
linux_pkgs=(cmake make g++ pkg-config qt6-base-dev qt6-qpa-plugins qt6-translations-l10n
            libx11-dev libxi-dev libxtst-dev libxfixes-dev libxcb1-dev
            libwayland-dev libwayland-bin libxkbcommon-dev xvfb trayer xdotool xclip x11-utils x11-xkb-utils
            imagemagick fonts-motoya-l-cedar xterm dbus-daemon python3-dbus python3-gi libglib2.0-bin
            python3 dpkg-dev file desktop-file-utils librsvg2-bin)
# What the Wayland end-to-end tests run: a headless sway session, wl-clipboard to read back and
# watch the selections, Qt's Wayland platform for the program's windows and the text box that
# receives the keys, wtype for a second keyboard that holds keys, and weston, a compositor that
# offers none of the protocols the program looks for.
wayland_pkgs=("${linux_pkgs[@]}" sway wl-clipboard wtype qt6-wayland weston
              # the program against the mock shortcuts portal on a private bus
              dbus-daemon python3-dbus python3-gi libglib2.0-bin)
# The Wayland figures also measure a session with XWayland.
wayland_bench_pkgs=("${wayland_pkgs[@]}" xwayland)
# The desktop portals' clients (QtDBus, in qt6-base-dev) and their tests: a private session bus
# (dbus-daemon, dbus-run-session) and a mock portal in Python on dbus-python and GLib; the whole
# program against it in a headless weston, on Qt's Wayland platform.
portal_pkgs=("${linux_pkgs[@]}" dbus-daemon dbus-bin python3-dbus python3-gi weston qt6-wayland)
# The program against KDE's own portal: a headless KWin, the portal and its KDE backend (which
# needs Qt 5's Wayland platform) and kglobalaccel; wl-paste to read the clipboard back.
portal_kde_pkgs=("${portal_pkgs[@]}" kwin-wayland xdg-desktop-portal xdg-desktop-portal-kde
                 qtwayland5 libkf5globalaccel-bin qt6-wayland wl-clipboard)
# The fuzz targets: clang with its libFuzzer and sanitizer runtimes.
fuzz_pkgs=(cmake make clang libclang-rt-14-dev)
# The Windows download: the zip and its checks (python3, unzip; python3-pefile reads the exe's
# version resource), the MSI built by msitools' wixl and installed under Wine.
dist_pkgs=("${windows_pkgs[@]}" python3 python3-pefile unzip msitools wixl)

case "$want" in
    core) pkgs=("${core_pkgs[@]}") ;;
    windows) pkgs=("${windows_pkgs[@]}") ;;
    linux) pkgs=("${linux_pkgs[@]}") ;;
    # The Linux figures compare with CopyQ, a clipboard tool from Debian's packages.
    linux-bench) pkgs=("${linux_pkgs[@]}" copyq) ;;
    wayland) pkgs=("${wayland_pkgs[@]}") ;;
    wayland-bench) pkgs=("${wayland_bench_pkgs[@]}") ;;
    portal) pkgs=("${portal_pkgs[@]}") ;;
    portal-kde) pkgs=("${portal_kde_pkgs[@]}") ;;
    fuzz) pkgs=("${fuzz_pkgs[@]}") ;;
    dist) pkgs=("${dist_pkgs[@]}") ;;
    all) pkgs=("${core_pkgs[@]}" "${windows_pkgs[@]}" "${wayland_pkgs[@]}" "${portal_pkgs[@]}"
         "${fuzz_pkgs[@]}" "${dist_pkgs[@]}") ;;
    *) echo "usage: $0 core|windows|linux|linux-bench|wayland|wayland-bench|portal|portal-kde|fuzz|dist|all" >&2; exit 2 ;;
esac

missing=()
for p in "${pkgs[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then
    command -v sudo >/dev/null || { echo "need root or sudo to install: ${missing[*]}" >&2; exit 1; }
    sudo_cmd=(sudo)
fi

if [ ${#missing[@]} -gt 0 ]; then
    echo "Installing: ${missing[*]}"
    "${sudo_cmd[@]}" apt-get update -q
    DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
fi

# Wine reports the Japanese ANSI code page (932) only with the ja_JP.UTF-8 locale generated.
if [ "$want" != core ] && [ "$want" != linux ] && [ "$want" != wayland ] && [ "$want" != portal ] && [ "$want" != portal-kde ] && [ "$want" != fuzz ] && ! locale -a 2>/dev/null | grep -qi '^ja_JP\.utf-\?8$'; then
    echo "Generating the ja_JP.UTF-8 locale"
    "${sudo_cmd[@]}" localedef -i ja_JP -f UTF-8 ja_JP.UTF-8
fi
