#!/usr/bin/env bash
# The real program on a dark desktop beside a plain one: a KDE session whose settings ask for a
# dark palette, another widget style and a grey icon theme (made here, in a private settings
# and data folder). The file dialog, a message box and the main window look the same, pixel for
# pixel, as without them. Keeps the screenshots in BUILD/smoke/dark-theme.
#   dark_theme_smoke.sh KORVANE SAMPLE_TOOL BUILD_DIR
set -euo pipefail
korvane=$(realpath "$1")
sample_tool=$(realpath "$2")
out=$3/smoke/dark-theme
rm -rf "$out"
mkdir -p "$out"

. "$(dirname "$0")/xvfb.sh"
. "$(dirname "$0")/program_windows.sh"
start_xvfb 1280x1024x24
xsetroot -solid '#008080'
fail() { echo "dark theme smoke: $*" >&2; import -window root "$out/failure.png" 2>/dev/null || true; exit 1; }

# The folder the file dialog opens on holds the same things, of the same dates, in both runs.
files="$out/files"
mkdir -p "$files/folder"
"$sample_tool" "$files/sample.exe" >/dev/null
echo "plain text" >"$files/not-pe.exe"
touch -d '2020-01-02 03:04' "$files/folder" "$files/sample.exe" "$files/not-pe.exe"

desktop="$out/desktop"
mkdir -p "$desktop/config" "$desktop/data/icons/grey"
cat >"$desktop/config/kdeglobals" <<'EOF'
[Colors:Window]
BackgroundNormal=35,38,41
ForegroundNormal=239,240,241
[Colors:Button]
BackgroundNormal=49,54,59
ForegroundNormal=239,240,241
[Colors:View]
BackgroundNormal=27,30,32
ForegroundNormal=239,240,241
[Colors:Selection]
BackgroundNormal=61,174,233
ForegroundNormal=255,255,255
[General]
widgetStyle=Fusion
font=DejaVu Serif,14,-1,5,50,0,0,0,0,0
[Icons]
Theme=grey
EOF
theme="$desktop/data/icons/grey"
printf '[Icon Theme]\nName=grey\nDirectories=16x16/actions,16x16/places,16x16/devices,16x16/mimetypes,16x16/status,32x32/status\n' >"$theme/index.theme"
for d in 16x16/actions 16x16/places 16x16/devices 16x16/mimetypes 16x16/status 32x32/status; do
  printf '[%s]\nSize=%s\n' "$d" "${d%%x*}" >>"$theme/index.theme"
  mkdir -p "$theme/$d"
done
# Grey squares for what the toolkit's file dialog and message box ask an icon theme for.
for icon in actions/go-previous actions/go-next actions/go-up actions/folder-new actions/view-list-details \
            actions/view-list-icons places/folder places/user-home places/inode-directory devices/computer \
            mimetypes/application-x-executable mimetypes/unknown status/dialog-warning; do
  for size in 16 32; do
    [ -d "$theme/${size}x$size/${icon%%/*}" ] || continue
    convert -size "${size}x$size" xc:'#5a5a5a' -fill '#444444' -draw "rectangle 3,3 $((size - 4)),$((size - 4))" \
      "$theme/${size}x$size/$icon.png"
  done
done

browse() {  # presses "..." (its centre in the template: 271, 27 dialog units of 304 x 284)
  local mw mh
  read -r _ _ mw mh <<<"$(geometry "$main")"
  xdotool mousemove --window "$main" $((3 + 271 * (mw - 6) / 304)) $((22 + 27 * (mh - 25) / 284)) click 1
}
# The file dialog, the message box for a file that is not a PE file, and the main window with
# the sample loaded, each on its own.
run() {  # name [VARIABLE=VALUE...]
  local name=$1 dialog box
  shift
  (cd "$files" && exec env "$@" "$korvane") >"$out/korvane-$name.log" 2>&1 &
  app=$!
  main=$(timeout 20 xdotool search --sync --onlyvisible --name '^Korvane$' | head -n 1) || fail "no main window ($name)"
  sleep 0.5  # the opening animation
  for path in not-pe.exe sample.exe; do
    browse
    dialog=$(other_window)
    [ -n "$dialog" ] || fail "no file dialog ($name)"
    sleep 0.8
    xdotool mousemove 1270 1010
    sleep 0.3
    if [ "$path" = not-pe.exe ]; then
      shot "$dialog" "$out/file-dialog-$name.png" || fail "not active ($name)"
    fi
    xdotool type --delay 15 "$path"
    xdotool key Return
    gone "$dialog" || fail "the file dialog stayed ($name)"
    if [ "$path" = not-pe.exe ]; then
      box=$(other_window)
      [ -n "$box" ] || fail "no message box ($name)"
      sleep 0.3
      shot "$box" "$out/message-box-$name.png" || fail "not active ($name)"
      xdotool key Return
      gone "$box" || fail "the message box stayed ($name)"
    fi
  done
  sleep 0.5
  xdotool mousemove 1270 1010
  sleep 0.3
  shot "$main" "$out/main-$name.png" || fail "not active ($name)"
  kill "$app"
  wait "$app" 2>/dev/null || true
  app=""
}

run plain
run dark XDG_CURRENT_DESKTOP=KDE KDE_SESSION_VERSION=5 KDE_FULL_SESSION=true XDG_CONFIG_HOME="$desktop/config" \
  XDG_DATA_DIRS="$desktop/data:/usr/share" QT_QPA_PLATFORMTHEME=kde
for what in file-dialog message-box main; do
  differing=$(compare -metric AE "$out/$what-plain.png" "$out/$what-dark.png" "$out/$what-difference.png" 2>&1 || true)
  echo "dark theme smoke: $what on the dark desktop, pixels unlike the plain one: $differing"
  [ "$differing" = "0" ] || fail "$what on the dark desktop differs from the plain one in $differing pixels"
done
