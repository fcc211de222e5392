#!/usr/bin/env bash
# Fails, naming them, when a source or header of the project includes a path through "../".
set -euo pipefail
top=$1
found=$(cd "$top" && grep -rnE '^[[:space:]]*#[[:space:]]*include[[:space:]]*[<"](\.\./|[^">]*/\.\./)' \
            --include='*.h' --include='*.cpp' --include='*.inc' --exclude-dir='build*' . || true)
if [ -n "$found" ]; then
  echo "includes through a parent folder (include the root-relative path instead):"
  echo "$found"
  exit 1
fi
