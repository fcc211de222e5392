#!/usr/bin/env bash
# Two monitors side by side on one X screen (the left one primary), the real program dragged by
# its caption onto the right one: the file dialog, a message box, a detail view and the About
# window each open wholly on the right monitor, their owner's. Keeps the screenshots in
# BUILD/smoke/monitors.
#   monitors_smoke.sh KORVANE SAMPLE_TOOL BUILD_DIR
set -euo pipefail
korvane=$1
sample_tool=$2
out=$3/smoke/monitors
mkdir -p "$out"
rm -f "$out"/*.png

. "$(dirname "$0")/xvfb.sh"
. "$(dirname "$0")/program_windows.sh"
start_xvfb 2048x768x24
xsetroot -solid '#008080'
xrandr --setmonitor LEFT 1024/270x768/203+0+0 screen >/dev/null
xrandr --setmonitor RIGHT 1024/270x768/203+1024+0 none >/dev/null
right="1024 0 1024 768"  # x y width height

fail() { echo "monitors smoke: $*" >&2; import -window root "$out/failure.png" 2>/dev/null || true; exit 1; }
[ "$(xrandr --listmonitors | head -n 1)" = "Monitors: 2" ] || fail "the X server did not take two monitors"

sample="$out/sample.exe"
"$sample_tool" "$sample" >/dev/null
not_pe="$out/not-pe.exe"
echo "plain text" >"$not_pe"

# Fails unless the window lies wholly on the right monitor.
on_right_monitor() {  # window what
  local x y w h rx ry rw rh
  read -r x y w h <<<"$(geometry "$1")"
  read -r rx ry rw rh <<<"$right"
  echo "monitors smoke: $2 at $x,$y ${w}x$h"
  [ "$x" -ge "$rx" ] && [ "$y" -ge "$ry" ] && [ $((x + w)) -le $((rx + rw)) ] && [ $((y + h)) -le $((ry + rh)) ] ||
    fail "$2 at $x,$y ${w}x$h is not wholly on the right monitor ($right)"
}
# Presses the button of the main window under a point of its client area in dialog units (the
# button's centre): the template's client area is 304 x 284 units below the caption.
press() {  # x y (dialog units)
  local mx my mw mh
  read -r mx my mw mh <<<"$(geometry "$main")"
  xdotool mousemove --window "$main" $((3 + $1 * (mw - 6) / 304)) $((22 + $2 * (mh - 25) / 284)) click 1
}
browse() {  # types a path into the file dialog and presses Enter
  press 271 27
  dialog=$(other_window)
  [ -n "$dialog" ] || fail "no file dialog"
  sleep 0.5
  on_right_monitor "$dialog" "the file dialog"
  import -window root "$out/file-dialog.png"
  xdotool type --delay 15 "$1"
  xdotool key Return
  gone "$dialog" || fail "the file dialog stayed"
}

"$korvane" >"$out/korvane.log" 2>&1 &
app=$!
main=$(timeout 20 xdotool search --sync --onlyvisible --name '^Korvane$' | head -n 1) || fail "no main window"
sleep 0.5  # the opening animation
# Dragged by its caption until it lies near the right monitor's right edge, where a detail
# view wider than the main window must be moved back onto that monitor, not the primary one.
read -r mx my mw _ <<<"$(geometry "$main")"
tx=$((2048 - mw - 8))
xdotool mousemove $((mx + 100)) $((my + 10)) mousedown 1 mousemove $((mx + 150)) $((my + 20)) sleep 0.1 \
  mousemove $((tx + 100)) $((my + 30)) sleep 0.2 mouseup 1
sleep 0.3
on_right_monitor "$main" "the main window"

browse "$not_pe"
box=$(other_window)
[ -n "$box" ] || fail "no message box for a file that is not a PE file"
sleep 0.3
on_right_monitor "$box" "the message box"
import -window root "$out/message-box.png"
xdotool key Return
gone "$box" || fail "the message box stayed"

browse "$sample"
sleep 0.5
for more in "46 258 the import table view" "120 220 the section table view" "120 186 the file header view"; do
  read -r ux uy what <<<"$more"
  press "$ux" "$uy"
  view=$(other_window)
  [ -n "$view" ] || fail "no $what"
  sleep 0.3
  on_right_monitor "$view" "$what"
  import -window root "$out/${what// /-}.png"
  xdotool key Escape
  gone "$view" || fail "Escape did not end $what"
done

press 196 258  # ABOUT
about=$(other_window)
[ -n "$about" ] || fail "no About window"
sleep 0.5
on_right_monitor "$about" "the About window"
import -window root "$out/about.png"
xdotool key Escape
gone "$about" || fail "Escape did not end the About window"
