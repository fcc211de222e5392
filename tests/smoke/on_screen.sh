#!/usr/bin/env bash
# Runs an in-process test program on a real display: a private Xvfb with a coloured desktop
# and no window manager, the toolkit on its X11 platform.
#   on_screen.sh PROGRAM ARGS...
set -euo pipefail
. "$(dirname "$0")/xvfb.sh"
start_xvfb 1280x1024x24
xsetroot -solid '#008080'
QT_QPA_PLATFORM=xcb "$@"
