#!/usr/bin/env bash
# Configures (once) and builds incrementally into build/:
#   tools/build.sh run       korvane alone (./run.sh)
#   tools/build.sh package   korvane, korvane-dump and the package's files (tools/package.sh)
#   tools/build.sh [test]    everything (./test.sh); further arguments go to 'cmake --build'
# A mode needing more than the folder was configured with turns it on there, which rebuilds
# nothing already built.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build="$top/build"
mode=test
case "${1:-}" in run|package|test) mode=$1; shift ;; esac
case "$mode" in
  run)     off=(KV_BUILD_TESTS KV_PACKAGING) targets=(--target korvane) ;;
  package) off=(KV_BUILD_TESTS)              targets=(--target kv_package_files) ;;
  test)    off=()                            targets=() ;;
esac
if [ ! -f "$build/build.ninja" ]; then
  options=()
  for option in "${off[@]}"; do options+=("-D$option=OFF"); done
  cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKV_WERROR=ON "${options[@]}"
else
  on=()
  for option in KV_WERROR KV_BUILD_TESTS KV_PACKAGING; do
    [[ " ${off[*]} " == *" $option "* ]] && continue
    grep -q "^$option:BOOL=OFF" "$build/CMakeCache.txt" && on+=("-D$option=ON")
  done
  [ ${#on[@]} -eq 0 ] || cmake "${on[@]}" "$build" >/dev/null
fi
cmake --build "$build" "${targets[@]}" "$@"
