#!/usr/bin/env bash
# The About window's figures on a real display: a private Xvfb with a coloured desktop and no
# window manager. KV_XVFB_DISPLAYS="FIRST LAST" chooses the display numbers.
#   bench/about/about.sh [BUILD_DIR] [RUNS]
set -euo pipefail
build=${1:-build}
. "$(dirname "$0")/../../tests/smoke/xvfb.sh"
start_xvfb 1280x1024x24
xsetroot -solid '#008080'
QT_QPA_PLATFORM=xcb "$build/bench/about/kv_bench_about" "${2:-15}"
