#!/usr/bin/env bash
# Builds everything with the address and undefined-behaviour sanitizers into build-sanitize/
# (once, then incrementally) and runs every test there. Any report fails the test it is in.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build="$top/build-sanitize"
"$top/tools/deps.sh" test
if [ ! -f "$build/build.ninja" ]; then
  werror=OFF
  [ -n "${CI:-}" ] && werror=ON
  cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKV_SANITIZE=ON -DKV_WERROR=$werror
fi
cmake --build "$build"
# Leaks count, except in the libraries the toolkit uses (tools/lsan_suppressions.txt).
export LSAN_OPTIONS="suppressions=$top/tools/lsan_suppressions.txt:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1"
cd "$build"
ctest --output-on-failure -j "$(nproc)" "$@"
