#!/usr/bin/env bash
# The real korvane's command line with no display at all: --help and --version print and end
# with 0, usage errors end with 2 and a message on standard error, and none of them reaches the
# toolkit (which, given no display, would end the program otherwise).
# usage: command_line.sh KORVANE VERSION
set -euo pipefail
korvane=$1 version=$2
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
fail() { echo "command line: $*" >&2; exit 1; }

run() {  # ARGS...: sets status, and leaves stdout and stderr in $out
  status=0
  env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=xcb timeout 10 "$korvane" "$@" >"$out/stdout" 2>"$out/stderr" || status=$?
}

run --help
[ "$status" -eq 0 ] || fail "--help ends with $status: $(cat "$out/stderr")"
[ -s "$out/stderr" ] && fail "--help writes to standard error: $(cat "$out/stderr")"
head -n 1 "$out/stdout" | grep -qx 'usage: korvane \[--help\] \[--version\] \[\[--\] FILE\]' || fail "--help prints: $(cat "$out/stdout")"

run --version
[ "$status" -eq 0 ] || fail "--version ends with $status"
[ "$(cat "$out/stdout")" = "korvane $version" ] || fail "--version prints '$(cat "$out/stdout")'"
[ -s "$out/stderr" ] && fail "--version writes to standard error: $(cat "$out/stderr")"

# Each a command line that is a usage error, and the first line it explains it with.
while IFS='|' read -r args why; do
  read -r -a argv <<<"$args"
  run "${argv[@]}"
  [ "$status" -eq 2 ] || fail "korvane $args ends with $status, not 2: $(cat "$out/stderr")"
  [ -s "$out/stdout" ] && fail "korvane $args writes to standard output: $(cat "$out/stdout")"
  [ "$(head -n 1 "$out/stderr")" = "korvane: $why" ] || fail "korvane $args says: $(cat "$out/stderr")"
  grep -qx 'usage: korvane \[--help\] \[--version\] \[\[--\] FILE\]' "$out/stderr" || fail "korvane $args shows no usage"
done <<'CASES'
-reverse|unknown option -reverse
-platform offscreen|unknown option -platform
--bogus|unknown option --bogus
a.exe b.exe|one FILE at most, not also b.exe
-- a.exe -b.exe|one FILE at most, not also -b.exe
CASES
echo "command line: --help, --version and usage errors end before the toolkit starts"
