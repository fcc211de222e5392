#!/usr/bin/env bash
# korvane-dump --json over a tree of small PE files made by the fixture writer, in files per
# second: one process for the whole tree, one process per file, and one readpe process per
# file (pev's readpe -A -f json, headers, sections, imports and exports) side by side.
#   bench/dump_tree.sh BUILD_DIR [COUNT]
set -euo pipefail
build=$(realpath "$1") count=${2:-3000}
dump=$build/korvane-dump
command -v readpe >/dev/null || { echo "readpe is missing: tools/deps.sh installs pev" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$build/bench/kv_bench_tree" "$work/tree" "$count"
find "$work/tree" -type f | sort >"$work/list"
files=$(wc -l <"$work/list")
cat "$work/tree"/d0/* >/dev/null  # warm the page cache

# Each file in its own process, from a shell loop, whatever the program's exit status.
each() { while IFS= read -r f; do "$@" "$f" || true; done <"$work/list"; }
seconds() { local start end; start=$(date +%s.%N); "$@" >/dev/null 2>&1 || true; end=$(date +%s.%N); awk "BEGIN { print $end - $start }"; }
report() { awk -v what="$1" -v s="$2" -v n="$files" 'BEGIN { printf "%-48s %8.2f s %10.0f files/s\n", what, s, n / s }'; }

echo "$files files, $(du -sh "$work/tree" | cut -f1) in $(ls "$work/tree" | wc -l) folders"
report "korvane-dump --json TREE (one process)" "$(seconds "$dump" --json "$work/tree")"
report "korvane-dump --json FILE (one process a file)" "$(seconds each "$dump" --json)"
report "readpe -A -f json FILE (one process a file)" "$(seconds each readpe -A -f json)"
{ "$dump" --json "$work/tree" 2>/dev/null || true; } | wc -c | awk '{printf "korvane-dump JSON: %d bytes\n", $1}'
each readpe -A -f json 2>/dev/null | wc -c | awk '{printf "readpe JSON: %d bytes\n", $1}'
