#!/usr/bin/env bash
# Builds Korvane (installing what it needs) and starts it.
set -euo pipefail
top=$(cd "$(dirname "$0")" && pwd)
"$top/tools/deps.sh" run
"$top/tools/build.sh" run
exec "$top/build/korvane" "$@"
