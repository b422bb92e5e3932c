#!/usr/bin/env bash
# Runs every benchmark of a build once, briefly, so that they keep working.
# The figures are printed, not judged.
set -euo pipefail
dir=$1
for bin in "$dir"/*_bench; do
  [ -x "$bin" ] || continue
  echo "== $(basename "$bin")"
  SDL_VIDEODRIVER=offscreen "$bin" --benchmark_min_time=0.01
done
