#!/usr/bin/env bash
# packaging/man_page.cmake: a page's title line gets the version and a reproducible date:
# SOURCE_DATE_EPOCH's day when it is set, else (outside git) the page's modification day;
# a page without the title line to fill is an error, not a page without a date.
# usage: man_page_test.sh SOURCE_DIR GO_MD2MAN VERSION
set -euo pipefail
script=$1/packaging/man_page.cmake md2man=$2 version=$3
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail() { echo "man page: $*" >&2; exit 1; }

page() {  # LINE...: writes the Markdown page, last changed on 2001-02-03
  printf '%s\n' "$@" >"$tmp/page.md"
  touch -d '2001-02-03 12:00 UTC' "$tmp/page.md"
}
title() {  # [VAR=VALUE]: the title line of the page made in that environment
  env -u SOURCE_DATE_EPOCH "$@" cmake -DMD2MAN="$md2man" -DIN="$tmp/page.md" -DOUT="$tmp/page.1" \
      -DVERSION="$version" -P "$script" && grep '^\.TH' "$tmp/page.1"
}

page 'page 1 "" "Korvane" "User Commands"' '=====' '' '# NAME' '' 'page - a page'
cases=(SOURCE_DATE_EPOCH=86400 1970-01-02
       ""                      2001-02-03)
for ((i = 0; i < ${#cases[@]}; i += 2)); do
  got=$(title ${cases[i]})
  want=".TH page 1 \"${cases[i + 1]}\" \"Korvane $version\" \"User Commands\""
  [ "$got" = "$want" ] || fail "with '${cases[i]}': $got, not $want"
done

page '# NAME' '' 'page - a page'
if title >/dev/null 2>&1; then fail "a page without its title line was made"; fi
echo "man page: dated and versioned; refused without a title line"
