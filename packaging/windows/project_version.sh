#!/usr/bin/env bash
# Prints the project version, whose one source is project(rinkabo VERSION ...) in CMakeLists.txt.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
version=$(sed -n 's/^project(rinkabo VERSION \([0-9.]*\).*/\1/p' "$root/CMakeLists.txt")
[ -n "$version" ] || { echo "no project version in $root/CMakeLists.txt" >&2; exit 1; }
echo "$version"
