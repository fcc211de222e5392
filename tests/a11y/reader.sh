#!/usr/bin/env bash
# The real program under Xvfb as a screen reader meets it: a private session bus with the
# accessibility bus and registry it starts on demand, then check_reader.py walks the windows.
# Keeps the trees it walked in build/a11y/.
set -euo pipefail
korvane=$1
sample_tool=$2
dump=$3
texts_table=$4
out=$5/a11y
mkdir -p "$out"
rm -f "$out"/*.txt "$out"/*.png

sample="$out/sample.exe"
"$sample_tool" "$sample" >/dev/null
"$dump" "$sample" >"$out/dump.txt"

. "$(dirname "$0")/../smoke/xvfb.sh"
start_xvfb 1024x768x24

# The system's Python: the toolkit bindings come with Debian's python3-pyatspi.
if ! dbus-run-session -- /usr/bin/python3 "$(dirname "$0")/check_reader.py" "$korvane" "$sample" \
    "$out/dump.txt" "$texts_table" "$out" >"$out/check.log" 2>&1; then
  cat "$out/check.log"
  import -window root "$out/failure.png" 2>/dev/null || true
  exit 1
fi
cat "$out/check.log"
