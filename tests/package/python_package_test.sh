#!/usr/bin/env bash
# Builds python3-korvane from the build folder, unpacks it into a scratch root and imports the
# module from there with Debian's interpreter: its files, its dependencies, and a file read
# through it as korvane-dump --json reads it. Keeps the package in build/python-package-test/.
# usage: python_package_test.sh BUILD_DIR VERSION SAMPLE_WRITER
set -euo pipefail
build=$(realpath "$1") version=$2 sample_tool=$(realpath "$3")
out=$build/python-package-test
rm -rf "$out"
mkdir -p "$out"
fail() { echo "python package: $*" >&2; exit 1; }

cpack --config "$build/CPackConfigPython.cmake" -G DEB -B "$out" >"$out/cpack.log" 2>&1 ||
  { cat "$out/cpack.log" >&2; fail "cpack failed"; }
rm -rf "$out/_CPack_Packages"
deb=$out/python3-korvane_${version}_$(dpkg --print-architecture).deb
[ -f "$deb" ] || fail "no $deb; made: $(ls "$out")"

depends=$(dpkg-deb -f "$deb" Depends)
for p in python3 libc6 libstdc++6; do
  [[ ", $depends," == *", $p "* || ", $depends," == *", $p,"* ]] || fail "Depends lacks $p: $depends"
done
[[ "$depends" != *qt6* && "$depends" != *libQt* ]] || fail "the module depends on the toolkit: $depends"

root=$out/root
dpkg-deb -x "$deb" "$root"
site=$root/usr/lib/python3/dist-packages
ls "$site"/korvane.cpython-*.so >/dev/null 2>&1 || fail "the package lacks the module: $(find "$root" -type f)"
[ -f "$site/korvane.pyi" ] || fail "the package lacks korvane.pyi"
if nm -D --defined-only "$site"/korvane.cpython-*.so | grep -q ' T .*Qt'; then fail "the module holds toolkit code"; fi
! ldd "$site"/korvane.cpython-*.so | grep -qi qt || fail "the module links the toolkit"

"$sample_tool" "$out/sample.exe" >/dev/null
"$build/korvane-dump" --json "$out/sample.exe" >"$out/dump.json" || fail "the dump of the sample failed"
PYTHONPATH=$site /usr/bin/python3 - "$out/sample.exe" "$out/dump.json" "$site" <<'PY' || fail "the installed module disagrees with the dump"
import os, sys
import korvane
assert os.path.dirname(korvane.__file__) == sys.argv[3], korvane.__file__
with korvane.open(sys.argv[1]) as image:
    line = image.to_json()
assert line == open(sys.argv[2], encoding="utf-8").read(), "to_json() differs from korvane-dump --json"
PY
echo "python3-korvane: $(dpkg-deb -f "$deb" Package) $(dpkg-deb -f "$deb" Version), $(stat -c %s "$deb") bytes"
