#!/usr/bin/env bash
# The dump of the golden corpus, text and both JSON forms, compared byte for byte with expected/.
# usage: golden.sh KORVANE_DUMP CORPUS_WRITER [--update]
set -euo pipefail
dump=$(realpath "$1") writer=$(realpath "$2") mode=${3:-check}
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/corpus"
"$writer" "$work/corpus"
cd "$work/corpus"
files=(*)
# The creation date is the file's own, today's: the one field that is not the corpus's.
mask() { sed -E 's/[0-9]{4}-[0-9]{1,2}-[0-9]{1,2}/YYYY-MM-DD/g'; }
# Standard output, then standard error, then the exit status, each kept apart so that
# buffering never changes the order.
run() {
  local out=$1; shift
  local rc=0
  "$dump" "$@" >"$work/out" 2>"$work/err" || rc=$?
  { cat "$work/out"; echo "--- stderr"; cat "$work/err"; echo "--- exit $rc"; } | mask >"$work/$out"
}
run dump.txt "${files[@]}"
run dump.jsonl --json=ids "${files[@]}"
run dump-named.jsonl --json "${files[@]}"
if [ "$mode" = --update ]; then
  cp "$work/dump.txt" "$work/dump.jsonl" "$work/dump-named.jsonl" "$here/expected/"
  echo "updated $here/expected"
  exit 0
fi
status=0
for f in dump.txt dump.jsonl dump-named.jsonl; do
  if ! cmp -s "$work/$f" "$here/expected/$f"; then
    echo "korvane-dump output differs from expected/$f:" >&2
    diff -u "$here/expected/$f" "$work/$f" | head -60 >&2 || true
    status=1
  fi
done
[ $status -eq 0 ] && echo "dump identical to expected/ on ${#files[@]} files"
exit $status
