#!/usr/bin/env bash
# Runs every benchmark of a build once, briefly, so that they keep working,
# and keeps the figures for comparing commits: each program's results go to
# OUT/<program>.json (Google Benchmark's JSON) as well as to the terminal.
# OUT defaults to out/bench/<commit>, the short commit of the checkout with
# "-dirty" when it has uncommitted changes, or the date and time outside a
# git checkout. The figures are printed and kept, not judged; but a benchmark
# that could not run (its setup refused, so it skipped with an error) fails
# the run, since its figure would silently be missing.
#
#   tools/run-benchmarks.sh BUILD-DIR [OUT]
set -euo pipefail
if [ $# -lt 1 ] || [ $# -gt 2 ]; then
  echo "usage: $0 BUILD-DIR [OUT]" >&2
  exit 2
fi
dir=$1
root=$(cd "$(dirname "$0")/.." && pwd)
if [ $# -eq 2 ]; then
  out=$2
elif id=$(git -C "$root" rev-parse --short HEAD 2>/dev/null); then
  git -C "$root" diff --quiet HEAD -- 2>/dev/null || id="$id-dirty"
  out="$root/out/bench/$id"
else
  out="$root/out/bench/$(date +%Y%m%d-%H%M%S)"
fi
mkdir -p "$out"
ran=0
failed=()
for bin in "$dir"/*_bench; do
  [ -x "$bin" ] || continue
  name=$(basename "$bin")
  echo "== $name"
  started=$(date +%s.%N)
  SDL_VIDEODRIVER=offscreen "$bin" --benchmark_min_time=0.01 \
    --benchmark_out="$out/$name.json" --benchmark_out_format=json
  # The program's whole time, its fixtures' setup included, so that a slow
  # setup shows.
  awk -v n="$name" -v s="$started" -v e="$(date +%s.%N)" 'BEGIN { printf "== %s took %.1f s\n", n, e - s }'
  if grep -q '"error_occurred": true' "$out/$name.json"; then failed+=("$name"); fi
  ran=$((ran + 1))
done
if [ "$ran" -eq 0 ]; then
  echo "$0: no benchmark programs in $dir" >&2
  exit 1
fi
echo "Results of $ran programs in $out"
if [ ${#failed[@]} -gt 0 ]; then
  echo "$0: benchmarks that could not run, in: ${failed[*]}" >&2
  exit 1
fi
