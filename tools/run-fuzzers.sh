#!/usr/bin/env bash
# Runs every fuzz target of a build: first over each file of its seed corpus
# (fuzz/corpus/<name>) once, then for a short bounded time on a copy of it;
# any crash or sanitizer report fails the run, and its log's tail is shown.
# Up to JOBS targets run side by side (default 1, one after another); each
# target's lines are printed whole when it ends, so side-by-side runs do not
# interleave.
#
#   tools/run-fuzzers.sh BUILD-DIR [SECONDS [JOBS]]
set -euo pipefail
if [ $# -lt 1 ] || [ $# -gt 3 ]; then
  echo "usage: $0 BUILD-DIR [SECONDS [JOBS]]" >&2
  exit 2
fi
dir=$1
seconds=${2:-10}
jobs=${3:-1}
case "$seconds$jobs" in
  *[!0-9]*)
    echo "$0: SECONDS and JOBS are whole numbers" >&2
    exit 2
    ;;
esac
[ "$jobs" -ge 1 ] || jobs=1
root=$(cd "$(dirname "$0")/.." && pwd)
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

# One target: the seed replay, then the bounded fuzzing. Its verdict is the
# file ok or failed beside its log.
fuzzOne() {
  local bin=$1 name work log seeds mark
  name=$(basename "$bin")
  work="$scratch/$name"
  log="$scratch/$name.log"
  seeds="$root/fuzz/corpus/${name%_fuzz}"
  # The earlier-game readers' seeds are written by the fixture generator.
  [ -d "$seeds" ] || seeds="$scratch/seeds/${name%_fuzz}"
  mkdir -p "$work"
  {
    echo "== $name (seeds, then ${seconds}s)"
    # A target whose checks start once an input decodes says so (it writes
    # "<mark>.wanted"), and writes the mark itself when a seed decodes.
    mark="$scratch/$name.decoded"
    if [ -d "$seeds" ]; then
      cp -r "$seeds"/. "$work"/ 2>/dev/null || true
      if ! VARDANE_FUZZ_DECODED="$mark" "$bin" -runs=0 -timeout=10 "$seeds" >"$log" 2>&1; then
        echo "$name: a seed of $seeds failed"
        tail -40 "$log"
        : >"$scratch/$name.failed"
      fi
    else
      VARDANE_FUZZ_DECODED="$mark" "$bin" -runs=1 -timeout=10 >/dev/null 2>&1 || true
    fi
    if [ ! -e "$scratch/$name.failed" ] && [ -e "$mark.wanted" ] && [ ! -e "$mark" ]; then
      echo "$name: no seed of $seeds decodes, so the checks after a decode never run (tools/fuzz_seeds writes the match seeds again)"
      : >"$scratch/$name.failed"
    fi
    if [ ! -e "$scratch/$name.failed" ]; then
      if "$bin" -max_total_time="$seconds" -print_final_stats=0 -timeout=10 "$work" >"$log" 2>&1; then
        : >"$scratch/$name.ok"
      else
        tail -40 "$log"
        : >"$scratch/$name.failed"
      fi
    fi
  } >"$scratch/$name.out"
  cat "$scratch/$name.out"
}

# Seed corpora that are generated rather than kept: the earlier game's
# files are never committed, not even synthetic ones.
if [ -x "$dir/earliergame_fixtures" ]; then
  "$dir/earliergame_fixtures" --seeds "$scratch/seeds" >/dev/null
fi

ran=0
for bin in "$dir"/*_fuzz; do
  [ -x "$bin" ] || continue
  while [ "$(jobs -rp | wc -l)" -ge "$jobs" ]; do wait -n || true; done
  fuzzOne "$bin" &
  ran=$((ran + 1))
done
wait
if [ "$ran" -eq 0 ]; then
  echo "$0: no fuzz targets in $dir" >&2
  exit 1
fi
failed=$(cd "$scratch" && for f in *.failed; do [ -e "$f" ] && printf '%s ' "${f%.failed}"; done; true)
passed=$(cd "$scratch" && for f in *.ok; do [ -e "$f" ] && echo "$f"; done | wc -l)
if [ -n "$failed" ] || [ "$passed" -ne "$ran" ]; then
  echo "$0: fuzz targets that failed: ${failed:-(a target ended without a verdict)}" >&2
  exit 1
fi
echo "$ran fuzz targets: every seed replayed, each fuzzed ${seconds}s, none failed"
