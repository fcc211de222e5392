#!/usr/bin/env bash
# Runs a fuzzer once over every file of the fixture corpus (no fuzzing): any sanitizer
# report, fault or abort on a known input fails.
set -euo pipefail
fuzzer=$1
seeds_tool=$2
seeds=$(mktemp -d)
trap 'rm -rf "$seeds"' EXIT
"$seeds_tool" "$seeds"
"$fuzzer" -runs=0 "$seeds" 2>&1 | tail -5
