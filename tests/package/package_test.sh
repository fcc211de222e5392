#!/usr/bin/env bash
# Builds the .deb from the build folder, unpacks it into a scratch root and uses what it holds
# as an installed system would: both programs, the menu entry, the icons, the manual pages,
# and the viewer's window under Xvfb. Keeps the package and a screenshot in build/package-test/.
# usage: package_test.sh BUILD_DIR VERSION SAMPLE_WRITER
set -euo pipefail
build=$(realpath "$1") version=$2 sample_tool=$(realpath "$3")
out=$build/package-test
rm -rf "$out"
mkdir -p "$out"
root=$out/root
fail() { echo "package: $*" >&2; exit 1; }

cpack --config "$build/CPackConfig.cmake" -G DEB -B "$out" >"$out/cpack.log" 2>&1 || { cat "$out/cpack.log" >&2; fail "cpack failed"; }
arch=$(dpkg --print-architecture)
deb=$out/korvane_${version}_${arch}.deb
[ -f "$deb" ] || fail "no $deb; made: $(ls "$out")"
rm -rf "$out/_CPack_Packages"

# Its dependencies: what the binaries link, and what no link shows.
depends=$(dpkg-deb -f "$deb" Depends)
for p in libqt6widgets6 libqt6gui6 libqt6core6 libc6 qt6-qpa-plugins qt6-translations-l10n \
         fonts-arphic-uming fonts-dejavu-core fonts-wqy-microhei; do
  [[ ", $depends," == *", $p "* || ", $depends," == *", $p,"* ]] || fail "Depends lacks $p: $depends"
done

dpkg-deb -x "$deb" "$root"
for f in usr/bin/korvane usr/bin/korvane-dump usr/share/applications/korvane.desktop \
         usr/share/man/man1/korvane.1.gz usr/share/man/man1/korvane-dump.1.gz \
         usr/share/doc/korvane/LICENSE usr/share/doc/korvane/README.md usr/share/doc/korvane/copyright; do
  [ -f "$root/$f" ] || fail "the package lacks /$f"
done
grep -q "MIT" "$root/usr/share/doc/korvane/copyright" || fail "copyright names no licence"

# An install without the package strips the binaries as the package does.
cmake --install "$build" --prefix "$out/local" >"$out/install.log" || fail "cmake --install failed"
for f in korvane korvane-dump; do
  file -b "$out/local/bin/$f" | grep -q ', stripped' || fail "cmake --install leaves $f unstripped: $(file -b "$out/local/bin/$f")"
done

# korvane-dump from the scratch root.
dump=$root/usr/bin/korvane-dump
[ "$("$dump" --version)" = "korvane-dump $version" ] || fail "--version prints '$("$dump" --version)'"
"$dump" --help | grep -q '^usage: korvane-dump' || fail "--help prints no usage"
entry=$("$sample_tool" "$out/sample.exe")
"$dump" --json "$out/sample.exe" >"$out/sample.json" || fail "the dump of the sample failed"
grep -q "\"load\": \"ok\", \"summary\": {\"AddressOfEntryPoint\": \"$entry\"" "$out/sample.json" || fail "unexpected dump: $(head -c 300 "$out/sample.json")"

# The menu entry, and the icon it names at each size.
desktop=$root/usr/share/applications/korvane.desktop
desktop-file-validate "$desktop" || fail "desktop-file-validate rejects the menu entry"
grep -qx 'Exec=korvane %f' "$desktop" || fail "the menu entry does not hand korvane the file it opens"
grep -qx 'MimeType=application/x-ms-dos-executable;application/x-msdownload;application/vnd.microsoft.portable-executable;' \
  "$desktop" || fail "the menu entry declares other types: $(grep '^MimeType' "$desktop")"
grep -qx 'Categories=Development;' "$desktop" || fail "the menu entry is not in Development alone: $(grep '^Categories' "$desktop")"
grep -qx 'Icon=korvane' "$desktop" || fail "the menu entry names another icon"
for size in 16 32 48 128 256; do
  png=$root/usr/share/icons/hicolor/${size}x${size}/apps/korvane.png
  file "$png" | grep -q "PNG image data, $size x $size" || fail "icon $png: $(file "$png")"
done

# The manual pages: groff warns of nothing, man formats them.
for page in korvane korvane-dump; do
  man1=$root/usr/share/man/man1/$page.1.gz
  warnings=$(zcat "$man1" | groff -man -t -K utf8 -Tutf8 -z -w all 2>&1)
  [ -z "$warnings" ] || fail "groff warns on $page.1: $warnings"
  MANWIDTH=100 man -l "$man1" 2>/dev/null >"$out/$page.txt" || true
  grep -q "^NAME" "$out/$page.txt" && grep -q "$page" "$out/$page.txt" || fail "man -l does not show $page.1"
done
grep -q -- "--files-from" "$out/korvane-dump.txt" || fail "korvane-dump.1 does not tell of --files-from"
grep -q -- "--version" "$out/korvane.txt" || fail "korvane.1 does not tell of --version"
[ "$("$root/usr/bin/korvane" --version)" = "korvane $version" ] || fail "korvane --version prints '$("$root/usr/bin/korvane" --version)'"

# The unpacked viewer under Xvfb, given the sample as a file manager's "Open with" gives it:
# its entry point shows in the summary (focus starts in the path field; two Tabs reach the
# entry point, whose text is copied; the copy is retried while the machine is busy).
xvfb=""
app=""
cleanup() {
  [ -n "$app" ] && kill "$app" 2>/dev/null || true
  [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null || true
  wait 2>/dev/null || true
}
trap cleanup EXIT
. "$(dirname "$0")/../smoke/xvfb.sh"
. "$(dirname "$0")/../smoke/program_windows.sh"
start_xvfb 800x600x24
"$root/usr/bin/korvane" "$out/sample.exe" >"$out/korvane.log" 2>&1 &
app=$!
window=$(timeout 20 xdotool search --sync --onlyvisible --name '^Korvane$' | head -n 1) || fail "the unpacked korvane shows no window: $(cat "$out/korvane.log")"
sleep 1  # the opening animation
xdotool mousemove --window "$window" 40 60
xdotool key --delay 80 Tab Tab
shown=$(copy_focused_field "$entry")
import -window root "$out/korvane.png"
[ "$shown" = "$entry" ] || fail "korvane $out/sample.exe shows entry point '$shown', expected '$entry'"
kill -0 "$app" 2>/dev/null || fail "the unpacked korvane ended"
echo "package: $(basename "$deb") ($(stat -c %s "$deb") bytes) unpacked and used; window $window"
