#!/usr/bin/env bash
# Builds what needs no toolkit (the kernel and MFC base, the window logic, the resources, the
# image and the contents, korvane-dump) and its tests with clang and the address and undefined-behaviour
# sanitizers into build-clang/ (once, then incrementally), and runs those tests there. Any
# report fails the test it is in.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build="$top/build-clang"
"$top/tools/deps.sh" test
if [ ! -f "$build/build.ninja" ]; then
  werror=OFF
  [ -n "${CI:-}" ] && werror=ON
  CXX=clang++-14 cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DKV_GUI=OFF -DKV_SANITIZE=ON -DKV_WERROR=$werror
fi
cmake --build "$build"
export LSAN_OPTIONS="suppressions=$top/tools/lsan_suppressions.txt:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1"
cd "$build"
ctest --output-on-failure -j "$(nproc)" "$@"
