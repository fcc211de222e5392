#!/usr/bin/env bash
# The real program under Xvfb, used as a person would: start it, press "..." from the keyboard,
# type the path of a sample file into the file dialog, press Enter, then copy the entry-point
# field (read-only edits are selectable and copyable) and compare it; the painted caption at
# rest and with the pointer over its close and minimise buttons; a detail view keeps the
# keyboard when its disabled owner is clicked; Alt+Space opens the system menu; the opening and
# closing animations reach the display frame by frame. Keeps screenshots in the build folder.
set -euo pipefail
korvane=$1
sample_tool=$2
sampler=$3
out=$4/smoke
mkdir -p "$out"
rm -f "$out"/*.png

sample="$out/sample.exe"
expected=$("$sample_tool" "$sample")

. "$(dirname "$0")/xvfb.sh"
. "$(dirname "$0")/program_windows.sh"
start_xvfb 1024x768x24

fail() { echo "smoke: $*" >&2; import -window root "$out/failure.png" 2>/dev/null || true; exit 1; }

# The frames of an animation as the display server showed them: of the sampler's lines
# "ms x y w h", those between a point and the whole window (the largest box seen); prints
# their number and the time from the first to the last.
animation_frames() {
  awk '$1 != "samples" { n++; t[n] = $1; w[n] = $4; h[n] = $5; if ($4 * $5 > big) big = $4 * $5 }
    END { k = 0; first = -1; last = -1
          for (i = 1; i <= n; i++) if (w[i] * h[i] > 1 && w[i] * h[i] < big) {
            k++; if (first < 0) first = t[i]; last = t[i] }
          printf "%d %d\n", k, (k ? last - first : 0) }' "$1"
}

"$sampler" 2500 >"$out/open-frames.txt" 2>/dev/null &
sampling=$!
sleep 0.3
"$korvane" >"$out/korvane.log" 2>&1 &
app=$!
main=$(timeout 20 xdotool search --sync --onlyvisible --name '^Korvane$' | head -n 1) || fail "no main window"
wait "$sampling"
eval "$(xdotool getwindowgeometry --shell "$main")"  # X and Y of the main window, among others
read -r frames span < <(animation_frames "$out/open-frames.txt")
echo "smoke: the opening animation showed $frames frames between a point and the whole window over $span ms"
[ "$frames" -ge 3 ] || fail "the opening animation showed $frames intermediate frames"
xdotool mousemove --window "$main" 40 60
import -window root "$out/korvane-empty.png"

# The window over the main window, once it shows (empty when none came).
other_window() {
  local w=""
  for _ in $(seq 100); do
    w=$(xdotool search --onlyvisible --name '.' 2>/dev/null | grep -vx "$main" | head -n 1 || true)
    [ -n "$w" ] && break
    sleep 0.1
  done
  echo "$w"
}
# Whether the window is gone within a few seconds.
gone() {
  for _ in $(seq 50); do
    xdotool search --onlyvisible --name '.' 2>/dev/null | grep -qx "$1" || return 0
    sleep 0.1
  done
  return 1
}

# Focus starts in the path field; Tab reaches "...", Space presses it.
xdotool key --delay 80 Tab space
dialog=$(other_window)
[ -n "$dialog" ] || fail "no file dialog"
sleep 0.5
import -window root "$out/korvane-file-dialog.png"
xdotool mousemove --window "$dialog" 20 20
# A folder typed into the name box and Enter opens the folder; no completion popup stays.
windows_before=$(xdotool search --onlyvisible --class korvane 2>/dev/null | wc -l)
xdotool type --delay 15 "$out"
xdotool key Return
sleep 0.8
windows_after=$(xdotool search --onlyvisible --class korvane 2>/dev/null | wc -l)
import -window root "$out/korvane-file-dialog-folder.png"
[ "$windows_after" -eq "$windows_before" ] || fail "a popup stayed over the file dialog after a folder and Enter"
xdotool type --delay 15 "$(basename "$sample")"
xdotool key Return
gone "$dialog" || fail "the file dialog stayed"
sleep 0.5
kill -0 "$app" 2>/dev/null || fail "the program ended"

# Back in the main window, focus is on "..."; Tab reaches the entry-point field. The copy is
# retried while the machine is busy.
xdotool mousemove --window "$main" 40 60
xdotool key --delay 80 Tab
shown=$(copy_focused_field "$expected")
import -window root "$out/korvane-main.png"
[ "$shown" = "$expected" ] || fail "entry point shows '$shown', expected '$expected'"
echo "smoke: the main window shows entry point $shown for $sample"

# The painted caption: the window alone at rest, then with the pointer over close and over
# minimise (window coordinates: the buttons are 19 pixels square, 4 below the top, their right
# edges 4, 26 and 48 pixels in from the window's right edge).
width=$WIDTH
pixel() { convert "$1" -format "%[pixel:p{$2,$3}]" info:; }
region() { convert "$1" -crop "19x19+$2+4" +repage rgb:- | md5sum; }
xdotool mousemove --window "$main" 200 200
sleep 0.3
import -window "$main" "$out/korvane-caption.png"
xdotool mousemove --window "$main" $((width - 14)) 13
sleep 0.3
import -window "$main" "$out/korvane-caption-close.png"
xdotool mousemove --window "$main" $((width - 58)) 13
sleep 0.3
import -window "$main" "$out/korvane-caption-minimise.png"
rest="$out/korvane-caption.png"
band=$(pixel "$rest" 10 8)
case "$band" in
  "srgb(0,100,255)"|"rgb(0,100,255)") ;;
  *) fail "the caption band shows $band, not caption blue" ;;
esac
[ "$(region "$rest" $((width - 23)))" != "$(region "$out/korvane-caption-close.png" $((width - 23)))" ] ||
  fail "close does not light up under the pointer"
[ "$(region "$rest" $((width - 67)))" != "$(region "$out/korvane-caption-minimise.png" $((width - 67)))" ] ||
  fail "minimise does not light up under the pointer"
[ "$(region "$rest" $((width - 23)))" = "$(region "$out/korvane-caption-minimise.png" $((width - 23)))" ] ||
  fail "close keeps its hover look with the pointer over minimise"
echo "smoke: the caption is blue; close and minimise light up under the pointer"

# A click on the main window while a detail view is open is refused: the view keeps the
# keyboard, and Escape ends it.
xdotool mousemove "$((X + 182))" "$((Y + 302))" click 1  # the file header's "MORE"
view=$(other_window)
[ -n "$view" ] || fail "no file header view"
sleep 0.5
xdotool mousemove "$((X + 440))" "$((Y + 120))" click 1  # the main window, beside the view
sleep 0.5
import -window root "$out/korvane-owner-clicked.png"
xdotool key Escape
gone "$view" || fail "Escape did not end the view after a click on the main window"
echo "smoke: after a click on the disabled main window, Escape ended the view"

# Alt+Space opens the view's window menu (Move and Close, as a dialog box has it) instead of
# pressing its focused button; its Close ends the view.
xdotool mousemove "$((X + 182))" "$((Y + 302))" click 1
view=$(other_window)
[ -n "$view" ] || fail "no file header view"
sleep 0.5
xdotool key alt+space
sleep 0.5
import -window root "$out/korvane-window-menu.png"
xdotool search --onlyvisible --name '.' 2>/dev/null | grep -qx "$view" || fail "Alt+Space ended the view"
xdotool key c
gone "$view" || fail "the window menu's Close did not end the view"
echo "smoke: Alt+Space opened the view's window menu and its Close ended the view"

# The exit button: the window shrinks into its centre frame by frame, then the program ends.
"$sampler" 1500 >"$out/close-frames.txt" 2>/dev/null &
sampling=$!
sleep 0.3
xdotool mousemove "$((X + 401))" "$((Y + 409))" click 1
wait "$sampling"
read -r frames span < <(animation_frames "$out/close-frames.txt")
echo "smoke: the closing animation showed $frames frames between the whole window and nothing over $span ms"
[ "$frames" -ge 3 ] || fail "the closing animation showed $frames intermediate frames"
for _ in $(seq 50); do kill -0 "$app" 2>/dev/null || break; sleep 0.1; done
kill -0 "$app" 2>/dev/null && fail "the program did not end after its exit button"
app=""
