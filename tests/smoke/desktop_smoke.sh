#!/usr/bin/env bash
# The real program on a desktop with a window manager, used as a person would there:
#   openbox, xfwm4  the window manager can neither maximise nor resize the fixed-size main
#                   window; a message box and a detail view are transient for the main window
#                   with no task-bar entry (the file dialog is transient too), stay above it
#                   after a click on it, and go and come back with it when it is minimised and
#                   restored; after a minimise with the painted button and a restore by the
#                   window manager, ABOUT and ESC bring the main window back normal and viewable.
#   weston          in a Wayland session (WAYLAND_DISPLAY set, the toolkit's Wayland platform
#                   installed) the program is an X11 client of Xwayland; ABOUT shows the shaped
#                   window and ESC brings the main window back; a detail view stays above the
#                   main window after a click on it.
# Keeps its screenshots in BUILD/smoke/desktop-KIND.
#   desktop_smoke.sh KIND KORVANE SAMPLE_TOOL BUILD_DIR
set -euo pipefail
kind=$1
korvane=$2
sample_tool=$3
out=$4/smoke/desktop-$kind
mkdir -p "$out"
rm -f "$out"/*.png

. "$(dirname "$0")/desktop.sh"
desktop_keep=("$korvane" "$sample_tool")
[ "$kind" = weston ] && enter_private_displays "$0" "$@"
start_desktop "$kind" 1280x1024
[ "$kind" = weston ] || xsetroot -solid '#008080'
# Input and screenshots go through the display the user sits at: under weston its Xvfb.
screen_display=${OUTER_DISPLAY:-$DISPLAY}
at_screen() { DISPLAY=$screen_display "$@"; }
shot() { at_screen import -window root "$out/$1.png"; }
fail() { echo "desktop smoke ($kind): $*" >&2; shot failure 2>/dev/null || true; exit 1; }

sample="$out/sample.exe"
"$sample_tool" "$sample" >/dev/null

wait_for() {  # seconds command...: polls until the command succeeds
  local tries=$(($1 * 20)); shift
  for _ in $(seq "$tries"); do "$@" && return 0; sleep 0.05; done
  return 1
}
geometry() {  # window -> "x y width height"
  xwininfo -id "$1" | awk '/Absolute upper-left X/ {x=$4} /Absolute upper-left Y/ {y=$4}
                           /Width:/ {w=$2} /Height:/ {h=$2} END {print x, y, w, h}'
}
size_of() { geometry "$1" | cut -d' ' -f3-; }
viewable() { xwininfo -id "$1" 2>/dev/null | grep -q 'Map State: IsViewable'; }
wm_state() { xprop -id "$1" WM_STATE 2>/dev/null | awk '/window state:/ {print $3}'; }
iconic() { [ "$(wm_state "$1")" = Iconic ]; }
normal_and_viewable() { [ "$(wm_state "$1")" = Normal ] && viewable "$1"; }
net_wm_state() { xprop -id "$1" _NET_WM_STATE 2>/dev/null; }
transient_for() { xprop -id "$1" WM_TRANSIENT_FOR 2>/dev/null | awk '/window id/ {print $NF}'; }
hex() { printf '0x%x' "$1"; }
# The program's visible windows other than the main window, newest last.
others() { xdotool search --onlyvisible --class korvane 2>/dev/null | grep -vx "$main" || true; }
other_window() {
  local w=""
  for _ in $(seq 100); do
    w=$(others | tail -n 1)
    [ -n "$w" ] && break
    sleep 0.1
  done
  echo "$w"
}
gone() { wait_for 5 bash -c "! xdotool search --onlyvisible --class korvane 2>/dev/null | grep -qx $1"; }

# Where the main window lies on the screen the user sees. Under weston the X side's positions
# are not the screen's: the window is found by its caption blue, which frames the whole window.
main_origin() {
  if [ "$kind" = weston ]; then
    # Once the blue box on the screen is the main window's size (weston composes a moment
    # after the X side changed; a window just gone may still show).
    local box size
    size=$(size_of "$main" | tr ' ' x)
    for _ in $(seq 50); do
      shot locate
      box=$(convert "$out/locate.png" -fill black +opaque '#0064FF' -trim -format '%wx%h %X %Y' info: | tr -d '+')
      [ "${box%% *}" = "$size" ] && break
      sleep 0.1
    done
    echo "${box#* }"
  else
    geometry "$main" | cut -d' ' -f1-2
  fi
}
click_main() {  # x y in the main window
  local ox oy
  read -r ox oy <<<"$(main_origin)"
  # A first motion elsewhere: weston takes the pointer's entry from a motion.
  at_screen xdotool mousemove 5 5 sleep 0.1 mousemove $((ox + $1)) $((oy + $2)) sleep 0.1 click 1
}
# A control's centre from its template rectangle (dialog units of the 304 x 284 client area).
click_control() {  # x y cx cy
  local w h
  read -r w h <<<"$(size_of "$main")"
  local cw=$((w - 6)) ch=$((h - 6 - 19))
  click_main $((3 + ($1 * 2 + $3) * cw / 304 / 2)) $((22 + ($2 * 2 + $4) * ch / 284 / 2))
}
press_file_header_more() { click_control 106 181 29 11; }
# weston does not give the focus back to the main window when a modal window of it ends, and
# the first click on it then only activates it: a user clicks its caption first.
take_main_window() {
  [ "$kind" = weston ] || return 0
  click_main 100 30
  sleep 0.3
}
press_about() { click_control 170 251 53 14; }
key() { at_screen xdotool key --delay 80 "$@"; }

"$korvane" >"$out/korvane.log" 2>&1 &
app=$!
main=$(timeout 20 xdotool search --sync --onlyvisible --name '^Korvane$' | head -n 1) ||
  fail "no main window on the X display $DISPLAY"
sleep 1  # the opening animation
shot main
if [ "$kind" = weston ]; then
  # Found on Xwayland's display: an X11 client, with Wayland there for it to take.
  grep -qi wayland "$out/korvane.log" && fail "the toolkit spoke of Wayland: $(cat "$out/korvane.log")"
  echo "desktop smoke ($kind): the program is an X11 client of Xwayland ($DISPLAY)"
  # The toolkit's Wayland platform where the user names it, or where no X display is named.
  for setting in "QT_QPA_PLATFORM=wayland" "-u DISPLAY"; do
    log="$out/korvane-wayland-client.log"
    # shellcheck disable=SC2086
    env $setting WAYLAND_DEBUG=client "$korvane" >"$log" 2>&1 &
    native=$!
    wait_for 10 grep -q 'wl_compositor@[0-9]*\.create_surface' "$log" ||
      fail "with $setting the program made no Wayland surface: $(tail -n 3 "$log")"
    kill "$native"
    wait "$native" 2>/dev/null || true
  done
  echo "desktop smoke ($kind): a Wayland client with QT_QPA_PLATFORM=wayland, and without DISPLAY"
fi

if [ "$kind" != weston ]; then
  # Maximise and resize requests, then a move the window manager carries out: once the window
  # is there, the requests before it were handled too.
  read -r x0 y0 w0 h0 <<<"$(geometry "$main")"
  wmctrl -i -r "$main" -b add,maximized_vert,maximized_horz
  wmctrl -i -r "$main" -e 0,-1,-1,800,700
  wmctrl -i -r "$main" -e 0,$((x0 - 40)),$((y0 - 30)),-1,-1
  moved() { [ "$(geometry "$main" | cut -d' ' -f1)" != "$x0" ]; }
  wait_for 5 moved || fail "the window manager did not move the main window"
  sleep 0.3
  [ "$(size_of "$main")" = "$w0 $h0" ] || fail "the main window is $(size_of "$main") after maximise and resize, was $w0 $h0"
  actions=$(xprop -id "$main" _NET_WM_ALLOWED_ACTIONS)
  for action in MAXIMIZE_HORZ MAXIMIZE_VERT RESIZE; do
    grep -q "_NET_WM_ACTION_$action" <<<"$actions" && fail "the window manager offers $action: $actions"
  done
  shot fixed-size
  echo "desktop smoke ($kind): maximise and resize left the main window ${w0}x$h0; offered: ${actions#*= }"

  # An owned window: the message box of a guard (nothing is loaded yet).
  press_file_header_more
  box=$(other_window)
  [ -n "$box" ] || fail "no message box"
  [ "$(transient_for "$box")" = "$(hex "$main")" ] || fail "the message box is transient for '$(transient_for "$box")'"
  net_wm_state "$box" | grep -q _NET_WM_STATE_SKIP_TASKBAR || fail "the message box has a task-bar entry: $(net_wm_state "$box")"
  shot message-box
  key Return
  gone "$box" || fail "Enter did not end the message box"
fi

# A file through the file dialog: "...", then its path typed and Enter.
click_control 263 21 16 13
dialog=$(other_window)
[ -n "$dialog" ] || fail "no file dialog"
sleep 0.5
if [ "$kind" != weston ]; then
  [ "$(transient_for "$dialog")" = "$(hex "$main")" ] || fail "the file dialog is transient for '$(transient_for "$dialog")'"
fi
at_screen xdotool type --delay 15 "$sample"
key Return
gone "$dialog" || fail "the file dialog stayed"
sleep 0.5  # the load and the main window's return to the keyboard

# The file header view over the main window; a click on the main window beside it leaves it
# above (the main window is disabled while the view runs).
take_main_window
press_file_header_more
view=$(other_window)
[ -n "$view" ] || fail "no file header view"
sleep 0.5
if [ "$kind" != weston ]; then
  [ "$(transient_for "$view")" = "$(hex "$main")" ] || fail "the view is transient for '$(transient_for "$view")'"
  net_wm_state "$view" | grep -q _NET_WM_STATE_SKIP_TASKBAR || fail "the view has a task-bar entry"
fi
read -r vx vy vw vh <<<"$(geometry "$view")"
read -r mx my mw mh <<<"$(geometry "$main")"
at_screen xdotool mousemove 5 5  # the pointer off the view: weston draws it into the screen
sleep 0.2
shot view
click_main $((mw - 30)) $((mh - 30))  # bottom right, clear of the view
sleep 0.5
shot view-after-click
if [ "$kind" = weston ]; then
  # What the screen shows of the view is still the view: the two shots agree over its area,
  # found by the view's offset from the main window on the X side.
  read -r ox oy <<<"$(main_origin)"
  crop="${vw}x${vh}+$((ox + vx - mx))+$((oy + vy - my))"
  differing=$(compare -metric AE "$out/view.png[$crop]" "$out/view-after-click.png[$crop]" null: 2>&1 || true)
  # An edit's caret may blink meanwhile; the main window over the view would change most of it.
  [ "$differing" -lt $((vw * vh / 100)) ] || fail "$differing pixels of the view changed after a click on the main window"
else
  stacking() { xprop -root _NET_CLIENT_LIST_STACKING | tr -d ',' | tr ' ' '\n' | grep -n '^0x' | sed 's/:/ /'; }
  place() { stacking | awk -v w="$(hex "$1")" '$2 == w {print $1}'; }
  # Once the window manager lists both (a busy machine may take a moment).
  view_above() { local v m; v=$(place "$view"); m=$(place "$main"); [ -n "$v" ] && [ -n "$m" ] && [ "$v" -gt "$m" ]; }
  wait_for 5 view_above || fail "the view is below the main window after a click on it: $(stacking | tr '\n' ' ')"

  # Minimised with the main window, and back with it.
  xdotool windowminimize "$main"
  wait_for 5 iconic "$main" || fail "the main window was not minimised"
  wait_for 5 bash -c "! xwininfo -id $view | grep -q IsViewable" || fail "the view stayed on screen without the main window"
  shot minimised-with-view
  xdotool windowactivate "$main" 2>/dev/null || true
  wait_for 5 normal_and_viewable "$main" || fail "the main window was not restored"
  wait_for 5 viewable "$view" || fail "the view did not come back with the main window"
  wait_for 5 view_above || fail "the view is below the main window after the restore"
  shot restored-with-view
fi
echo "desktop smoke ($kind): the view stayed above the main window after a click on it"
key Escape
gone "$view" || fail "Escape did not end the view"

if [ "$kind" != weston ]; then
  # Minimised with the painted button, restored by the window manager, then ABOUT and ESC:
  # the main window is back.
  read -r _ _ mw _ <<<"$(geometry "$main")"
  click_main $((mw - 58)) 13
  wait_for 5 iconic "$main" || fail "the main window was not minimised"
  xdotool windowactivate "$main" 2>/dev/null || true
  wait_for 5 normal_and_viewable "$main" || fail "the main window was not restored"
  sleep 0.3
fi
about_window() {  # the visible window of the program over 100 pixels wide that is not the main window
  local w ww
  for w in $(others); do
    read -r _ _ ww _ <<<"$(geometry "$w")"
    [ "$ww" -gt 100 ] && { echo "$w"; return; }
  done
}
about_up() { [ -n "$(about_window)" ]; }
# Under weston the click that gives the main window the focus can be taken as activation
# alone when the machine is busy: the press is made again while no About window came.
for attempt in 1 2 3; do
  take_main_window
  press_about
  wait_for 5 about_up && break
done
about_up || fail "no About window after the click"
about=$(about_window)
viewable "$main" && fail "the main window is still viewable under the About window"
# Shaped: the extents of its shape lie within the window, not over all of it.
read -r _ _ aw ah <<<"$(geometry "$about")"
extents=$(xwininfo -shape -id "$about" | awk '/Window shape extents:/ {print $4}')
[ -n "$extents" ] && [ "${extents%%+*}" != "${aw}x$ah" ] || fail "the About window ${aw}x$ah is not shaped ($extents)"
sleep 1  # for the screenshot: weston composes a moment later
shot about
# On the screen, the desktop between and around the letters, not a black rectangle (weston
# ignores X shapes). xfwm4's compositor paints a black desktop of its own.
if [ "$kind" != xfwm4 ]; then
  black=$(convert "$out/about.png" -fill white +opaque '#000000' -colorspace gray -format '%[fx:round((1-mean)*w*h)]' info:)
  [ "$black" -lt $((aw * ah / 10)) ] || fail "the About window shows $black black pixels around its letters"
fi
key Escape
wait_for 5 normal_and_viewable "$main" || fail "ESC left the main window $(wm_state "$main"), $(xwininfo -id "$main" | grep 'Map State')"
about_up && fail "the About window is still up after ESC"
kill -0 "$app" 2>/dev/null || fail "the program ended"
sleep 1
shot after-about
echo "desktop smoke ($kind): ABOUT showed the window shaped to $extents; ESC brought the main window back normal and viewable"
