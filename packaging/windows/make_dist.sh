#!/usr/bin/env bash
# Makes the Windows download in OUT_DIR: rinkabo-<version>-windows-x64.zip with rinkabo.exe,
# the licence and the Japanese user's guide as text, and the zip's SHA-256 beside it. The zip's
# entries carry the time of the last commit, so the same sources give the same zip.
# Usage: packaging/windows/make_dist.sh RINKABO_EXE OUT_DIR
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
exe=${1:?usage: $0 RINKABO_EXE OUT_DIR}
out=${2:?usage: $0 RINKABO_EXE OUT_DIR}
version=$("$here/project_version.sh")
name=rinkabo-$version-windows-x64

mkdir -p "$out"
stage=$(mktemp -d "${TMPDIR:-/tmp}/rinkabo-dist.XXXXXX")
trap 'rm -rf "$stage"' EXIT
python3 "$here/guide_text.py" "$root/README.ja.md" "$stage/README.ja.txt"
epoch=${SOURCE_DATE_EPOCH:-$(git -C "$root" log -1 --format=%ct 2>/dev/null || echo 315532800)}
rm -f "$out/$name.zip" "$out/$name.zip.sha256"
python3 "$here/make_zip.py" "$out/$name.zip" "$epoch" rinkabo.exe="$exe" \
    LICENSE.txt="$root/LICENSE" README.ja.txt="$stage/README.ja.txt"
(cd "$out" && sha256sum "$name.zip" >"$name.zip.sha256")
echo "$out/$name.zip"
