#!/usr/bin/env bash
# The About window of the real program under Xvfb, on a coloured desktop: click ABOUT, then
# check on the screen that the desktop shows around and between the letters and the photograph
# inside them, that the pointer over a gap reaches the desktop and over a letter the window,
# that ESC brings the main window back, and that the window ends by itself after 15 seconds.
# Keeps the screenshots in BUILD/smoke/about.
#   about_smoke.sh KORVANE BUILD_DIR PHOTO.bmp
set -euo pipefail
korvane=$1
out=$2/smoke/about
photo=$3
desktop='#008080'
mkdir -p "$out"
rm -f "$out"/*.png

. "$(dirname "$0")/xvfb.sh"
start_xvfb 1280x1024x24
xsetroot -solid "$desktop"
root=$(($(xwininfo -root | awk '/Window id:/ {print $4}')))

fail() { echo "about smoke: $*" >&2; import -window root "$out/failure.png" 2>/dev/null || true; exit 1; }
geometry() {  # window -> "x y width height"
  xwininfo -id "$1" | awk '/Absolute upper-left X/ {x=$4} /Absolute upper-left Y/ {y=$4}
                           /Width:/ {w=$2} /Height:/ {h=$2} END {print x, y, w, h}'
}
about_window() {  # the visible window of the program that is not the main window
  xdotool search --onlyvisible --class korvane 2>/dev/null | while read -r w; do
    [ "$w" = "$main" ] && continue
    read -r _ _ ww _ <<<"$(geometry "$w")"
    [ "$ww" -gt 100 ] && { echo "$w"; break; }
  done
}
pixel() {  # image x y -> colour as #RRGGBB
  convert "$1" -format "%[hex:p{$2,$3}]" info: | sed 's/^/#/' | cut -c1-7
}
count_colour() {  # image colour -> number of pixels of that colour
  convert "$1" -fill black +opaque "$2" -fill white -opaque "$2" -format '%[fx:round(mean*w*h)]' info:
}
press_about() {
  # The ABOUT button's centre: template (170, 251) size 53 x 14 in dialog units, whose size in
  # pixels follows from the client area (304 x 284 units) below the caption.
  read -r mx my mw mh <<<"$(geometry "$main")"
  local cw=$((mw - 6)) ch=$((mh - 6 - 19))
  local bx=$((3 + (170 * 2 + 53) * cw / 304 / 2)) by=$((22 + (251 * 2 + 14) * ch / 284 / 2))
  xdotool mousemove --window "$main" "$bx" "$by" click 1
}
wait_for() {  # seconds command...: polls until the command succeeds
  local tries=$(($1 * 20)); shift
  for _ in $(seq "$tries"); do "$@" && return 0; sleep 0.05; done
  return 1
}
main_visible() { xdotool search --onlyvisible --name '^Korvane$' >/dev/null 2>&1; }
about_up() { [ -n "$(about_window)" ]; }

"$korvane" >"$out/korvane.log" 2>&1 &
app=$!
main=$(timeout 20 xdotool search --sync --onlyvisible --name '^Korvane$' | head -n 1) || fail "no main window"
sleep 1  # the opening animation
read -r mx my _ _ <<<"$(geometry "$main")"

press_about
wait_for 10 about_up || fail "no About window after the click"
main_visible && fail "the main window is still visible"
about=$(about_window)
sleep 0.5
read -r ax ay aw ah <<<"$(geometry "$about")"
# At the template's (0, 0) in the hidden main window's client area, moved back onto the screen
# (1280 x 1024, no panel) where it would run off it, as the dialog manager moves a dialog.
want_x=$((mx + 3)) want_y=$((my + 22))
[ $((want_x + aw)) -gt 1280 ] && want_x=$((1280 - aw))
[ $((want_y + ah)) -gt 1024 ] && want_y=$((1024 - ah))
[ "$ax" -eq "$want_x" ] && [ "$ay" -eq "$want_y" ] || fail "About window at $ax,$ay, main window at $mx,$my"
shot="$out/korvane-about.png"
convert "$photo" -crop "${aw}x${ah}+0+0" +repage "$out/photo-area.png"
area=$((aw * ah))
# The window's rectangle on screen against the photograph at its own size, until it is all
# painted (a busy machine may take a moment).
for _ in $(seq 10); do
  import -window root "$shot"
  convert "$shot" -crop "${aw}x${ah}+$ax+$ay" +repage "$out/about-area.png"
  shown_desktop=$(count_colour "$out/about-area.png" "$desktop")
  differing=$(compare -metric AE "$out/about-area.png" "$out/photo-area.png" null: 2>&1 || true)
  [ "$differing" = "$shown_desktop" ] && break
  sleep 0.5
done
letters=$((area - shown_desktop))
echo "about smoke: window ${aw}x$ah at $ax,$ay; letters $letters px, desktop $shown_desktop px, differing from the photograph $differing px"
# The photograph's light border at the top-left corner and between the lines: desktop.
[ "$(pixel "$out/about-area.png" 3 3)" = "$desktop" ] || fail "no desktop at the window's corner"
[ "$(pixel "$out/about-area.png" 300 65)" = "$desktop" ] || fail "no desktop between the first lines"
# The letters cover some of the window, and what shows in them is the photograph.
[ "$letters" -gt $((area / 50)) ] && [ "$letters" -lt $((area / 4)) ] || fail "letters cover $letters of $area px"
[ "$differing" -eq "$shown_desktop" ] || fail "$differing px differ from the photograph, $shown_desktop show the desktop"

# Where the pointer goes: a gap between the first two lines is the desktop's; a pixel well
# inside a letter of the first line is the window's.
glyph=$(convert "$out/about-area.png" -crop 300x30+50+30 +repage -fill white +opaque "$desktop" \
          -fill black -opaque "$desktop" -morphology Erode Square:1 txt:- |
        awk -F'[,:]' '!found && /#FFFFFF/ {print $1 + 50, $2 + 30; found = 1}')
[ -n "$glyph" ] || fail "no letter pixel in the first line"
read -r gx gy <<<"$glyph"
under() { xdotool mousemove "$1" "$2" getmouselocation --shell | awk -F= '/^WINDOW=/ {print $2}'; }
[ "$(under $((ax + 300)) $((ay + 65)))" = "$root" ] || fail "the pointer over a gap is not over the desktop"
[ "$(under $((ax + gx)) $((ay + gy)))" = "$about" ] || fail "the pointer over a letter is not over the window"

# ESC ends it at once and brings the main window back, with the keyboard.
xdotool key Escape
wait_for 5 main_visible || fail "ESC did not bring the main window back"
about_up && fail "the About window is still up after ESC"
main_focused() { [ "$(xdotool getwindowfocus)" = "$main" ]; }
wait_for 5 main_focused || fail "the main window has not the keyboard focus after ESC"

# Unattended, it ends by itself after 15 seconds.
sleep 0.5
press_about
wait_for 10 about_up || fail "no About window after the second click"
opened=$(date +%s%N)
wait_for 20 main_visible || fail "the main window did not come back within 20 seconds"
closed=$(date +%s%N)
about_up && fail "the About window is still up after its timer"
seconds=$(awk -v ns=$((closed - opened)) 'BEGIN {printf "%.1f", ns / 1e9}')
awk -v s="$seconds" 'BEGIN {exit !(s >= 14.5 && s <= 16.5)}' || fail "it closed after $seconds s"
kill -0 "$app" 2>/dev/null || fail "the program ended"
echo "about smoke: ESC closed it; unattended it closed after $seconds s"
