#!/usr/bin/env bash
# Configures (once) and builds incrementally into build/.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build="$top/build"
if [ ! -f "$build/build.ninja" ]; then
  cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKV_WERROR=ON
elif grep -q '^KV_WERROR:BOOL=OFF' "$build/CMakeCache.txt"; then
  cmake -DKV_WERROR=ON "$build" >/dev/null
fi
cmake --build "$build" "$@"
