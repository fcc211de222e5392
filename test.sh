#!/usr/bin/env bash
# Builds everything (installing what it needs) and runs every test.
set -euo pipefail
top=$(cd "$(dirname "$0")" && pwd)
"$top/tools/deps.sh" test
"$top/tools/build.sh" test
cd "$top/build"
ctest --output-on-failure -j "$(nproc)" "$@"
