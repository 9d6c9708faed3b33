#!/usr/bin/env bash
# Builds the per-user installer rinkabo-<version>-windows-x64.msi in OUT_DIR with wixl (msitools),
# holding rinkabo.exe, the licence and the same user's guide as the zip. VERSION, when given, is
# used instead of the project's (the check makes an older package with it to upgrade from).
# Usage: packaging/windows/make_msi.sh RINKABO_EXE OUT_DIR [VERSION]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
exe=${1:?usage: $0 RINKABO_EXE OUT_DIR}
out=${2:?usage: $0 RINKABO_EXE OUT_DIR}
version=${3:-$("$here/project_version.sh")}

mkdir -p "$out"
out=$(cd "$out" && pwd)
stage=$(mktemp -d "${TMPDIR:-/tmp}/rinkabo-msi.XXXXXX")
trap 'rm -rf "$stage"' EXIT
cp "$exe" "$stage/rinkabo.exe"
cp "$root/LICENSE" "$stage/LICENSE.txt"
python3 "$here/guide_text.py" "$root/README.ja.md" "$stage/README.ja.txt"
msi=$out/rinkabo-$version-windows-x64.msi
rm -f "$msi"
# wixl finds the files named in the .wxs relative to the folder it runs in.
(cd "$stage" && wixl --arch x64 -D Version="$version" -o "$msi" "$here/rinkabo.wxs")
echo "$msi"
