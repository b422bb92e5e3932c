#!/usr/bin/env bash
# Runs every fuzz target of a build over its seed corpus (fuzz/corpus/<name>)
# and then for a short bounded time; any crash or sanitizer report fails.
set -euo pipefail
dir=$1
seconds=${2:-10}
status=0
for bin in "$dir"/*_fuzz; do
  [ -x "$bin" ] || continue
  name=$(basename "$bin")
  seeds="fuzz/corpus/${name%_fuzz}"
  work=$(mktemp -d)
  [ -d "$seeds" ] && cp -r "$seeds"/. "$work"/ 2>/dev/null || true
  echo "== $name (${seconds}s)"
  if ! "$bin" -max_total_time="$seconds" -print_final_stats=0 -timeout=10 "$work" >"$work.log" 2>&1; then
    tail -40 "$work.log"
    status=1
  fi
  rm -rf "$work" "$work.log"
done
exit $status
