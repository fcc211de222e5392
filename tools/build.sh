#!/usr/bin/env bash
# Configures (once) and builds incrementally into build/.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build="$top/build"
if [ ! -f "$build/build.ninja" ]; then
  # CI treats every warning in the project's code as an error.
  werror=OFF
  [ -n "${CI:-}" ] && werror=ON
  cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKV_WERROR=$werror
fi
cmake --build "$build" "$@"
