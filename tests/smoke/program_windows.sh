# Sourced by the smoke scripts after xvfb.sh: the program's windows on the display. $main holds
# the main window. A window may vanish between two questions (a popup of the toolkit's closing):
# one that is gone reads as "0 0 0 0".
geometry() {  # window -> "x y width height"
  { xwininfo -id "$1" 2>/dev/null || true; } |
    awk '/Absolute upper-left X/ {x=$4} /Absolute upper-left Y/ {y=$4} /Width:/ {w=$2} /Height:/ {h=$2}
         END {print x + 0, y + 0, w + 0, h + 0}'
}
# The program's visible window other than the main window, larger than a popup, once it shows
# (empty when none came).
other_window() {
  local c w h
  for _ in $(seq 100); do
    for c in $(xdotool search --onlyvisible --class korvane 2>/dev/null | grep -vx "$main" || true); do
      read -r _ _ w h <<<"$(geometry "$c")"
      [ "$w" -gt 100 ] && [ "$h" -gt 60 ] && { echo "$c"; return 0; }
    done
    sleep 0.1
  done
}
# Whether the window is gone within a few seconds.
gone() {
  for _ in $(seq 50); do
    xdotool search --onlyvisible --class korvane 2>/dev/null | grep -qx "$1" || return 0
    sleep 0.1
  done
  return 1
}
# A screenshot of the window once it is active (its caption blue, not grey), as the machine may
# be slow to hand it the activation.
shot() {  # window file
  for _ in $(seq 30); do
    import -window "$1" "$2"
    [ "$(convert "$2" -crop 80x1+3+8 +repage -fx 'b - r' -format '%[fx:maxima > 0.2]' info:)" = 1 ] && return 0
    sleep 0.1
  done
  echo "$(basename "$2" .png) did not become active" >&2
  return 1
}

# The text of the field that has the focus, copied through the clipboard: retried until it
# reads as expected (the machine may be busy), and printed as it last read.
copy_focused_field() {  # expected text
  local shown=""
  for _ in $(seq 20); do
    xdotool key --delay 50 ctrl+a ctrl+c
    sleep 0.3
    shown=$(timeout 5 xclip -o -selection clipboard 2>/dev/null || true)
    [ "$shown" = "$1" ] && break
  done
  echo "$shown"
}
