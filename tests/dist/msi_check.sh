#!/usr/bin/env bash
# Checks the per-user installer that `make msi` leaves in DIST_DIR by installing and uninstalling
# it in a fresh Wine prefix: msiexec /i /qn puts the files into %LOCALAPPDATA%\Programs\Rinkabo
# and a shortcut into the user's Start menu, the installed exe runs, and msiexec /x /qn removes
# exactly that, leaving the user's rinkabo.ini and rinkabo.list, and with the start-at-login
# value when it starts that installed exe.
# Usage: tests/dist/msi_check.sh DIST_DIR RINKABO_EXE [NAME_PART...]  (checks whose names contain a part)
set -u
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
dist=$(cd "${1:?usage: $0 DIST_DIR RINKABO_EXE [NAME_PART...]}" && pwd)
exe=${2:?usage: $0 DIST_DIR RINKABO_EXE [NAME_PART...]}
shift 2
. "$root/tests/check_basics.sh"
. "$root/tests/e2e/wine_session.sh"

version=$("$root/packaging/windows/project_version.sh") || exit 1
msi=$dist/rinkabo-$version-windows-x64.msi
[ -f "$msi" ] || { echo "no $msi: run make msi" >&2; exit 1; }

# A prefix of its own, made anew, so that nothing of an earlier install is found.
prefix=$dist/msi-prefix
begin_wine_session "$prefix" msi fresh || exit 1
trap 'end_wine_session; rm -rf "$prefix"' EXIT

# A Windows folder of this prefix's user, as a path here.
unix_folder() {  # environment variable name
    winepath -u "$(wine cmd /c echo "%$1%" 2>/dev/null | tr -d '\r')" 2>/dev/null
}
installed="$(unix_folder LOCALAPPDATA)"
installed="${installed%/}/Programs/Rinkabo"
shortcut="$(unix_folder APPDATA)"
shortcut="${shortcut%/}/Microsoft/Windows/Start Menu/Programs/Rinkabo.lnk"
cp "$msi" "$work/rinkabo.msi"
msi_windows=$(winepath -w "$work/rinkabo.msi")

# msiexec /i or /x, quietly, of the package under test or of the one given by its Windows path;
# on a failure, unless told it is expected, the end of its log is shown.
msiexec() {  # /i|/x [package] [quiet-failure]
    local log="$work/msiexec-${1#/}.log"
    wine msiexec "$1" "${2:-$msi_windows}" /qn /l*v "$(winepath -w "$log" | tr -d '\r')" \
        >"$work/msiexec.out" 2>&1
    local status=$?
    [ $status -eq 0 ] || [ -n "${3:-}" ] || tr -d '\r\0' <"$log" 2>/dev/null | tail -n 20
    return $status
}

# The names in a folder, hidden ones too, sorted, on one line.
folder_names() {  # folder
    [ -d "$1" ] && find "$1" -mindepth 1 -maxdepth 1 -printf '%f\n' | LC_ALL=C sort | paste -sd ' '
}

# The versions of Rinkabo that the system lists as installed (Wine keeps a per-user product's
# entry under HKLM, Windows under HKCU: both are read).
registered_versions() {
    local hive
    for hive in HKCU HKLM; do
        wine reg query "$hive\Software\Microsoft\Windows\CurrentVersion\Uninstall" /s 2>/dev/null |
            tr -d '\r' | awk '/^HKEY/ {name = ""} $1 == "DisplayName" {name = $3}
                $1 == "DisplayVersion" && name == "Rinkabo" {print $3}'
    done | LC_ALL=C sort | paste -sd ' '
}

installer_values() {
    wine reg query 'HKCU\Software\Rinkabo\Installer' 2>/dev/null | tr -d '\r' | grep -c REG_DWORD
}

# Whether anything of the installer's is left under HKCU\Software\Rinkabo.
installer_key_left() {
    wine reg query 'HKCU\Software\Rinkabo' >/dev/null 2>&1 && echo yes
}

run_key='HKCU\Software\Microsoft\Windows\CurrentVersion\Run'

# The data of the start-at-login value "Rinkabo"; empty when there is none.
login_start_value() {
    wine reg query "$run_key" /v Rinkabo 2>/dev/null | tr -d '\r' |
        sed -n 's/^ *Rinkabo *REG_SZ *//p'
}

# Writes the start-at-login value as the check box "ログイン時に起動" does (REG_SZ) and reads it back.
set_login_start_value() {  # data
    wine reg add "$run_key" /v Rinkabo /t REG_SZ /d "$1" /f >/dev/null 2>&1
    expect_eq "the start-at-login value written" "$1" "$(login_start_value)"
}

# The value the installed exe writes: its full Windows path in double quotes.
installed_login_start_value() {
    printf '"%s"' "$(winepath -w "$installed/rinkabo.exe" | tr -d '\r')"
}

check_install() {
    msiexec /i || { fail "msiexec /i ended with $?"; return; }
    expect_eq "installed files" "LICENSE.txt README.ja.txt rinkabo.exe" \
        "$(folder_names "$installed")"
    cmp -s "$exe" "$installed/rinkabo.exe" || fail "the installed rinkabo.exe is not the built one"
    [ -f "$shortcut" ] || { fail "no shortcut $shortcut"; return; }
    # The shortcut leads to the installed exe (its path is stored in the .lnk as ANSI or UTF-16).
    local target
    target=$(winepath -w "$installed/rinkabo.exe" | tr -d '\r')
    python3 - "$shortcut" "$target" <<'PY' || fail "the shortcut does not lead to $target"
import sys
data = open(sys.argv[1], "rb").read().lower()
target = sys.argv[2].lower()
sys.exit(0 if target.encode("ascii") in data or target.encode("utf-16-le") in data else 1)
PY
    expect_eq "its two key-path values under HKCU" 2 "$(installer_values)"
    expect_eq "listed as installed" "$version" "$(registered_versions)"
}

check_installed_program_runs() {
    expect_eq "rinkabo.exe --version" "rinkabo $version" \
        "$(wine "$installed/rinkabo.exe" --version 2>/dev/null | tr -d '\r')"
}

check_uninstall_keeps_user_files() {
    [ -d "$installed" ] || { fail "nothing installed"; return; }
    printf '[Hotkey]\r\nPasteKey=120\r\n' >"$installed/rinkabo.ini"
    printf 'kept list of the user\r\n' >"$installed/rinkabo.list"
    cp "$installed/rinkabo.ini" "$installed/rinkabo.list" "$work/"
    msiexec /x || { fail "msiexec /x ended with $?"; return; }
    expect_eq "left in the folder" "rinkabo.ini rinkabo.list" "$(folder_names "$installed")"
    cmp -s "$work/rinkabo.ini" "$installed/rinkabo.ini" || fail "rinkabo.ini changed"
    cmp -s "$work/rinkabo.list" "$installed/rinkabo.list" || fail "rinkabo.list changed"
    [ -e "$shortcut" ] && fail "the shortcut is still there"
    expect_eq "key-path values left under HKCU" 0 "$(installer_values)"
    expect_eq "HKCU\\Software\\Rinkabo left" "" "$(installer_key_left)"
    expect_eq "listed as installed after the uninstall" "" "$(registered_versions)"
}

check_uninstall_removes_login_start_of_this_copy_only() {
    # Each case: the start-at-login value the user's ticking left before the uninstall, and what
    # of it the uninstall leaves. The value of the installed exe goes with it (its path in any
    # letter case, as the program reads it); one starting another copy is not the package's.
    local this_copy other_copy='"C:\Tools\Rinkabo\rinkabo.exe"' cases case before after
    this_copy=$(installed_login_start_value)
    cases=("$this_copy|" "${this_copy^^}|" "$other_copy|$other_copy")
    for case in "${cases[@]}"; do
        before=${case%%|*} after=${case#*|}
        msiexec /i || { fail "msiexec /i ended with $?"; return; }
        expect_eq "start-at-login value after the install" "" "$(login_start_value)"
        set_login_start_value "$before"
        msiexec /x || { fail "msiexec /x ended with $?"; return; }
        expect_eq "start-at-login value $before after the uninstall" "$after" \
            "$(login_start_value)"
        expect_eq "HKCU\\Software\\Rinkabo left" "" "$(installer_key_left)"
    done
    wine reg delete "$run_key" /v Rinkabo /f >/dev/null 2>&1
}

check_reinstall_and_uninstall_leave_nothing() {
    # An install over the kept files leaves them as they are; without them, the uninstall
    # takes the folder too.
    msiexec /i || { fail "msiexec /i again ended with $?"; return; }
    cmp -s "$work/rinkabo.ini" "$installed/rinkabo.ini" || fail "the install changed rinkabo.ini"
    rm -f "$installed/rinkabo.ini" "$installed/rinkabo.list"
    msiexec /x || { fail "msiexec /x again ended with $?"; return; }
    [ -e "$installed" ] && fail "the folder is still there: $(folder_names "$installed")"
    [ -e "$shortcut" ] && fail "the shortcut is still there"
}

check_upgrade_replaces_older_version() {
    # The same files packaged as an older version, installed first with a file of the user's.
    "$root/packaging/windows/make_msi.sh" "$exe" "$work/old" 0.9.0 >/dev/null 2>&1 ||
        { fail "cannot make the older package"; return; }
    local old
    old=$(winepath -w "$work/old/rinkabo-0.9.0-windows-x64.msi" | tr -d '\r')
    msiexec /i "$old" || { fail "msiexec /i of 0.9.0 ended with $?"; return; }
    printf '[Hotkey]\r\nPasteKey=120\r\n' >"$installed/rinkabo.ini"
    cp "$installed/rinkabo.ini" "$work/upgrade.ini"
    # The older version's removal is part of the upgrade: the exe stays where the value leads.
    set_login_start_value "$(installed_login_start_value)"
    expect_eq "listed before the upgrade" 0.9.0 "$(registered_versions)"
    msiexec /i || { fail "msiexec /i over 0.9.0 ended with $?"; return; }
    expect_eq "listed after the upgrade" "$version" "$(registered_versions)"
    expect_eq "files after the upgrade" "LICENSE.txt README.ja.txt rinkabo.exe rinkabo.ini" \
        "$(folder_names "$installed")"
    cmp -s "$work/upgrade.ini" "$installed/rinkabo.ini" || fail "the upgrade changed rinkabo.ini"
    [ -f "$shortcut" ] || fail "no shortcut after the upgrade"
    expect_eq "start-at-login value after the upgrade" "$(installed_login_start_value)" \
        "$(login_start_value)"
    # The older package refuses to go over the newer: 1603, of which a Unix exit status keeps
    # the low byte, 67.
    msiexec /i "$old" quiet
    expect_eq "msiexec /i of 0.9.0 over $version" 67 "$?"
    expect_eq "listed after the refused downgrade" "$version" "$(registered_versions)"
    msiexec /x || { fail "msiexec /x ended with $?"; return; }
    expect_eq "left after the uninstall" "rinkabo.ini" "$(folder_names "$installed")"
    expect_eq "start-at-login value after the uninstall" "" "$(login_start_value)"
    rm -f "$installed/rinkabo.ini"
}

echo "Checking $msi"
run_checks "Windows installer" "install installed_program_runs uninstall_keeps_user_files \
    reinstall_and_uninstall_leave_nothing uninstall_removes_login_start_of_this_copy_only \
    upgrade_replaces_older_version" "$@"
