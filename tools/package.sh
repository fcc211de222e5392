#!/usr/bin/env bash
# Builds the Debian package korvane_<version>_<arch>.deb into build/package/ (or the folder
# given), from the incremental build in build/, building only what the package holds.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
out=$(realpath -m "${1:-$top/build/package}")
"$top/tools/deps.sh" package
"$top/tools/build.sh" package
mkdir -p "$out"
cd "$top/build"
cpack -G DEB -B "$out" >"$out/cpack.log" || { cat "$out/cpack.log" >&2; exit 1; }
cpack --config CPackConfigPython.cmake -G DEB -B "$out" >>"$out/cpack.log" || { cat "$out/cpack.log" >&2; exit 1; }
rm -rf "$out/_CPack_Packages"
ls "$out"/korvane_*.deb "$out"/python3-korvane_*.deb
