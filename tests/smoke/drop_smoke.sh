#!/usr/bin/env bash
# A file dragged from another program (as from a file manager) and dropped on the real
# program's main window opens: a real drag across processes under Xvfb, made with xdotool's
# pointer from a small drag source. The path field and the entry point are copied and
# compared; the screenshot stays in the build folder's smoke-drop/.
# usage: drop_smoke.sh KORVANE SAMPLE_WRITER DRAG_SOURCE BUILD_DIR
set -euo pipefail
korvane=$1
sample_tool=$2
drag_source=$3
out=$4/smoke-drop
mkdir -p "$out"
rm -f "$out"/*.png

sample="$out/dropped.exe"
expected=$("$sample_tool" "$sample")

. "$(dirname "$0")/xvfb.sh"
. "$(dirname "$0")/program_windows.sh"
source_pid=""
trap '[ -n "$source_pid" ] && kill "$source_pid" 2>/dev/null; stop_app_and_xvfb' EXIT
start_xvfb 1024x768x24

fail() { echo "drop: $*" >&2; import -window root "$out/failure.png" 2>/dev/null || true; exit 1; }

"$korvane" >"$out/korvane.log" 2>&1 &
app=$!
main=$(timeout 20 xdotool search --sync --onlyvisible --name '^Korvane$' | head -n 1) || fail "no main window"
sleep 1  # the opening animation
"$drag_source" "$sample" >"$out/drag.log" 2>&1 &
source_pid=$!
timeout 20 xdotool search --sync --onlyvisible --name '^drag source$' >/dev/null || fail "no drag source"

# Press on the source (top left of the screen), move over the main window in steps, let go.
eval "$(xdotool getwindowgeometry --shell "$main")"  # X, Y, WIDTH, HEIGHT of the main window
xdotool mousemove 50 30
sleep 0.3
xdotool mousedown 1
sleep 0.3
to_x=$((X + WIDTH / 2)) to_y=$((Y + HEIGHT / 2))
for i in $(seq 1 12); do
  xdotool mousemove $((50 + (to_x - 50) * i / 12)) $((30 + (to_y - 30) * i / 12))
  sleep 0.1
done
sleep 0.3
xdotool mouseup 1
for _ in $(seq 50); do
  [ -s "$out/drag.log" ] && grep -q '^copied$\|^refused$' "$out/drag.log" && break
  sleep 0.1
done
grep -qx copied "$out/drag.log" || fail "the main window did not take the drop: $(cat "$out/drag.log")"
sleep 0.5
kill -0 "$app" 2>/dev/null || fail "the program ended"

# A click in the path field, its text copied; two Tabs on, the entry point. Each copy is
# retried while the machine is busy.
xdotool mousemove --window "$main" 200 63 click 1
path=$(copy_focused_field "$sample")
[ "$path" = "$sample" ] || fail "the path field shows '$path', expected '$sample'"
xdotool key --delay 80 Tab Tab
shown=$(copy_focused_field "$expected")
xdotool mousemove 1000 740
sleep 0.3
import -window root "$out/korvane-dropped.png"
[ "$shown" = "$expected" ] || fail "entry point shows '$shown', expected '$expected'"
echo "drop: $sample dropped on the main window opens; entry point $shown; screenshot $out/korvane-dropped.png"
