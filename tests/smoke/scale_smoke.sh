#!/usr/bin/env bash
# The real program on a 200% desktop (Xft.dpi 192 in the X resources) beside the same desktop
# at 96 DPI: a message box, and with a sample file loaded the main window and the import table
# view after a click on a row, at 2x are their 1x screenshots enlarged whole pixels at a time,
# pixel for pixel; the file dialog is twice its 1x size. Keeps the screenshots in
# BUILD/smoke/scale.
#   scale_smoke.sh KORVANE SAMPLE_TOOL BUILD_DIR
set -euo pipefail
korvane=$1
sample_tool=$2
out=$3/smoke/scale
mkdir -p "$out"
rm -f "$out"/*.png

. "$(dirname "$0")/xvfb.sh"
. "$(dirname "$0")/program_windows.sh"
start_xvfb 2048x1536x24
xsetroot -solid '#008080'

fail() { echo "scale smoke: $*" >&2; import -window root "$out/failure.png" 2>/dev/null || true; exit 1; }
sample="$out/sample.exe"
"$sample_tool" "$sample" >/dev/null
not_pe="$out/not-pe.exe"
echo "plain text" >"$not_pe"

size() { local w h; read -r _ _ w h <<<"$(geometry "$1")"; echo "${w}x$h"; }
# Presses the button of the main window under a point of its client area in dialog units (the
# button's centre): the template's client area is 304 x 284 units below the caption, whose
# height and frame grow with the scale.
press() {  # x y scale
  local mw mh
  read -r mw mh <<<"$(size "$main" | tr x ' ')"
  local frame=$((3 * $3)) top=$(((3 + 19) * $3))
  xdotool mousemove --window "$main" $((frame + $1 * (mw - 2 * frame) / 304)) $((top + $2 * (mh - top - frame) / 284)) click 1
}
# The pointer rests on the desktop, so no control is hot in a screenshot.
rest() { xdotool mousemove 2040 1530; sleep 0.4; }

# One run at a scale: the sizes of the file dialog and the message box, the screenshots of the
# main window with the sample loaded and of the import table view.
run() {  # scale
  local s=$1
  "$korvane" >"$out/korvane-$s.log" 2>&1 &
  app=$!
  main=$(timeout 20 xdotool search --sync --onlyvisible --name '^Korvane$' | head -n 1) || fail "no main window at ${s}x"
  sleep 0.5  # the opening animation
  for path in "$not_pe" "$sample"; do
    press 271 27 "$s"
    local dialog
    dialog=$(other_window)
    [ -n "$dialog" ] || fail "no file dialog at ${s}x"
    sleep 0.5
    dialog_size[$s]=$(size "$dialog")
    import -window root "$out/file-dialog-$s.png"
    xdotool type --delay 15 "$path"
    xdotool key Return
    gone "$dialog" || fail "the file dialog stayed at ${s}x"
    if [ "$path" = "$not_pe" ]; then
      local box
      box=$(other_window)
      [ -n "$box" ] || fail "no message box at ${s}x"
      sleep 0.3
      box_size[$s]=$(size "$box")
      shot "$box" "$out/message-box-$s.png" || fail "the message box did not become active at ${s}x"
      xdotool key Return
      gone "$box" || fail "the message box stayed at ${s}x"
    fi
  done
  sleep 0.5
  rest
  shot "$main" "$out/main-$s.png" || fail "the main window did not become active at ${s}x"
  press 46 258 "$s"  # the import table's MORE
  local view
  view=$(other_window)
  [ -n "$view" ] || fail "no import table view at ${s}x"
  sleep 0.5
  # A click on the second DLL fills the lower list with its functions: rows repainted in parts.
  xdotool mousemove --window "$view" $((40 * s)) $((76 * s)) click 1
  sleep 0.5
  rest
  shot "$view" "$out/import-view-$s.png" || fail "the import table view did not become active at ${s}x"
  xdotool key Escape
  gone "$view" || fail "Escape did not end the import table view at ${s}x"
  kill "$app"
  wait "$app" 2>/dev/null || true
  app=""
}

declare -A dialog_size box_size
run 1
echo "Xft.dpi: 192" | xrdb -merge
run 2

doubled() {  # WxH -> 2W x 2H
  local w=${1%x*} h=${1#*x}
  echo "$((2 * w))x$((2 * h))"
}
for what in main import-view message-box; do
  convert "$out/$what-1.png" -scale 200% "$out/$what-1-doubled.png"
  [ "$(identify -format %wx%h "$out/$what-2.png")" = "$(identify -format %wx%h "$out/$what-1-doubled.png")" ] ||
    fail "$what is $(identify -format %wx%h "$out/$what-2.png") at 2x, $(identify -format %wx%h "$out/$what-1.png") at 1x"
  differing=$(compare -metric AE "$out/$what-1-doubled.png" "$out/$what-2.png" "$out/$what-difference.png" 2>&1 || true)
  echo "scale smoke: $what at 2x, pixels unlike the 1x screenshot doubled: $differing"
  [ "$differing" = "0" ] || fail "$what at 2x differs from its 1x screenshot doubled in $differing pixels"
done
for what in dialog box; do
  declare -n sizes="${what}_size"
  echo "scale smoke: the $what is ${sizes[1]} at 1x and ${sizes[2]} at 2x"
  [ "${sizes[2]}" = "$(doubled "${sizes[1]}")" ] || fail "the $what is ${sizes[2]} at 2x, ${sizes[1]} at 1x"
done
