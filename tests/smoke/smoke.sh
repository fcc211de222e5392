#!/usr/bin/env bash
# The real program under Xvfb, used as a person would: start it, press "..." from the keyboard,
# type the path of a sample file into the file dialog, press Enter, then copy the entry-point
# field (read-only edits are selectable and copyable) and compare it. Keeps screenshots in the
# build folder.
set -euo pipefail
korvane=$1
sample_tool=$2
out=$3/smoke
mkdir -p "$out"
rm -f "$out"/*.png

sample="$out/sample.exe"
expected=$("$sample_tool" "$sample")

xvfb=""
app=""
cleanup() {
  [ -n "$app" ] && kill "$app" 2>/dev/null || true
  [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null || true
  wait 2>/dev/null || true
}
trap cleanup EXIT
. "$(dirname "$0")/xvfb.sh"
start_xvfb 1024x768x24

fail() { echo "smoke: $*" >&2; import -window root "$out/failure.png" 2>/dev/null || true; exit 1; }

"$korvane" >"$out/korvane.log" 2>&1 &
app=$!
main=$(timeout 20 xdotool search --sync --onlyvisible --name '^Korvane$' | head -n 1) || fail "no main window"
sleep 1  # the opening animation, and time to become the active window
xdotool mousemove --window "$main" 40 60
import -window root "$out/korvane-empty.png"

# Focus starts in the path field; Tab reaches "...", Space presses it.
xdotool key --delay 80 Tab space
dialog=""
for _ in $(seq 100); do
  dialog=$(xdotool search --onlyvisible --name '.' 2>/dev/null | grep -vx "$main" | head -n 1 || true)
  [ -n "$dialog" ] && break
  sleep 0.1
done
[ -n "$dialog" ] || fail "no file dialog"
sleep 0.5
xdotool mousemove --window "$dialog" 20 20
xdotool type --delay 15 "$sample"
xdotool key Return
for _ in $(seq 100); do
  xdotool search --onlyvisible --name '.' 2>/dev/null | grep -qx "$dialog" || break
  sleep 0.1
done
sleep 0.5
kill -0 "$app" 2>/dev/null || fail "the program ended"

# Back in the main window, focus is on "..."; Tab reaches the entry-point field. The copy is
# retried while the machine is busy.
xdotool mousemove --window "$main" 40 60
xdotool key --delay 80 Tab
shown=""
for _ in $(seq 20); do
  xdotool key --delay 50 ctrl+a ctrl+c
  sleep 0.3
  shown=$(timeout 5 xclip -o -selection clipboard 2>/dev/null || true)
  [ "$shown" = "$expected" ] && break
done
import -window root "$out/korvane-main.png"
[ "$shown" = "$expected" ] || fail "entry point shows '$shown', expected '$expected'"
echo "smoke: the main window shows entry point $shown for $sample"
