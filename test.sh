#!/usr/bin/env bash
# Builds everything (installing what it needs) and runs every test.
set -euo pipefail
top=$(cd "$(dirname "$0")" && pwd)
"$top/tools/deps.sh"
"$top/tools/build.sh"
cd "$top/build"
ctest --output-on-failure -j "$(nproc)" "$@"
