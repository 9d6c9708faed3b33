#!/usr/bin/env bash
# Checks the Windows download that `make dist` leaves in DIST_DIR: the zip's entries, the exe's
# version resource against the project version, the guide's encoding and line ends, the
# checksum file, and that packing the same inputs again gives the same zip.
# Usage: tests/dist/dist_check.sh DIST_DIR RINKABO_EXE [NAME_PART...]  (checks whose names contain a part)
set -u
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
dist=$(cd "${1:?usage: $0 DIST_DIR RINKABO_EXE [NAME_PART...]}" && pwd)
exe=${2:?usage: $0 DIST_DIR RINKABO_EXE [NAME_PART...]}
shift 2
. "$root/tests/check_basics.sh"

version=$("$root/packaging/windows/project_version.sh") || exit 1
name=rinkabo-$version-windows-x64
zip=$dist/$name.zip
[ -f "$zip" ] || { echo "no $zip: run make dist" >&2; exit 1; }
work=$(mktemp -d "${TMPDIR:-/tmp}/rinkabo-dist-check.XXXXXX")
trap 'rm -rf "$work"' EXIT
unzip -q "$zip" -d "$work/unpacked" || { echo "unzip cannot unpack $zip" >&2; exit 1; }
guide=$work/unpacked/README.ja.txt

check_contents() {
    expect_eq "entries, in order" "rinkabo.exe LICENSE.txt README.ja.txt" \
        "$(python3 -c 'import sys, zipfile; print(*zipfile.ZipFile(sys.argv[1]).namelist())' "$zip")"
    expect_eq "unzip finds no fault" "No errors detected in compressed data of $zip." \
        "$(unzip -tq "$zip")"
    cmp -s "$exe" "$work/unpacked/rinkabo.exe" || fail "rinkabo.exe is not the built $exe"
    cmp -s "$root/LICENSE" "$work/unpacked/LICENSE.txt" || fail "LICENSE.txt is not the project's LICENSE"
    # The guide is made from README.ja.md now, not left from an older text.
    if ! python3 "$root/packaging/windows/guide_text.py" "$root/README.ja.md" "$work/guide.txt" ||
        ! cmp -s "$work/guide.txt" "$guide"; then
        fail "README.ja.txt is not README.ja.md's user sections"
    fi
}

check_version_resource() {
    local resource expected
    resource=$("$here/pe_version.py" "$work/unpacked/rinkabo.exe") || { fail "no version resource"; return; }
    expected="fixed FileVersion $version.0
fixed ProductVersion $version.0
041104B0 FileVersion $version.0
041104B0 ProductVersion $version.0
040904B0 FileVersion $version.0
040904B0 ProductVersion $version.0"
    expect_eq "the version resource" "$expected" "$resource"
}

check_guide_encoding() {
    expect_eq "starts with the UTF-8 byte order mark" efbbbf "$(head -c 3 "$guide" | od -An -tx1 | tr -d ' ')"
    python3 - "$guide" <<'PY' 2>&1 || fail "the guide's text"
import sys
data = open(sys.argv[1], "rb").read()
try:
    text = data.decode("utf-8")
except UnicodeDecodeError as error:
    sys.exit(f"    not valid UTF-8: {error}")
lines = data.split(b"\r\n")
if lines[-1] != b"":
    sys.exit("    the last line has no CR LF")
bad = [n for n, line in enumerate(lines, 1) if b"\n" in line or b"\r" in line]
if bad:
    sys.exit(f"    a lone LF or CR on lines {bad[:5]}")
if "\ufeff" in text[1:]:
    sys.exit("    a second byte order mark inside")
PY
    # The user sections are there, the developers' are not, and no Markdown marks are left.
    grep -q "Rinkabo" "$guide" || fail "no title"
    grep -q "キー設定" "$guide" || fail "the keys and settings are missing"
    grep -q '`' "$guide" && fail "Markdown backquotes left in the guide"
    grep -q "^## \|^# " "$guide" && fail "Markdown headings left in the guide"
    grep -q "ビルドとテスト" "$guide" && fail "the developers' sections are in the guide"
}

check_checksum() {
    expect_eq "one line naming the zip" 1 "$(wc -l <"$zip.sha256")"
    expect_eq "the checksum file" "$(cd "$dist" && sha256sum "$name.zip")" "$(cat "$zip.sha256")"
    (cd "$dist" && sha256sum --check --quiet "$name.zip.sha256") || fail "sha256sum --check"
}

check_reproducible() {
    "$root/packaging/windows/make_dist.sh" "$exe" "$work/again" >/dev/null || { fail "make_dist.sh"; return; }
    cmp -s "$zip" "$work/again/$name.zip" || fail "packing the same inputs again gave another zip"
}

echo "Checking $zip"
run_checks "Windows download" "contents version_resource guide_encoding checksum reproducible" "$@"
