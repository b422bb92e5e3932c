#!/usr/bin/env bash
# Times the game's start-up as a process, RUNS times (default 10): from the
# fork to the main menu's first frame on a virtual X server of its own, one
# line of milliseconds per run, then the median and the slowest. The machine
# may be shared: the load average before the first run and after the last is
# printed with the figures.
#   tools/startup-time.sh [PROGRAM] [RUNS]       (PROGRAM: out/release/vardane)
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
program=${1:-$here/../out/release/vardane}
runs=${2:-10}
[ -x "$program" ] || { echo "startup-time: $program is not built" >&2; exit 2; }
[[ "$runs" =~ ^[1-9][0-9]*$ ]] || { echo "startup-time: RUNS must be a positive whole number" >&2; exit 2; }
probe=$(mktemp -d "${TMPDIR:-/tmp}/startup-time.XXXXXX")
trap 'rm -rf "$probe"' EXIT
cc -O2 -o "$probe/firstframe" "$here/startuptime/firstframe.c" -lX11 ||
  { echo "startup-time: could not build the probe (libX11 headers?)" >&2; exit 2; }
echo "load before: $(cut -d' ' -f1-3 /proc/loadavg)"
for _ in $(seq "$runs"); do
  ms=$("$here/with-xvfb.sh" 1920x1080x24 "$probe/firstframe" "$program") || { echo "startup-time: no frame" >&2; exit 1; }
  echo "$ms ms"
  echo "$ms" >>"$probe/times"
done
echo "load after: $(cut -d' ' -f1-3 /proc/loadavg)"
sort -n "$probe/times" | awk '{ t[NR] = $1 } END {
  median = (NR % 2) ? t[(NR + 1) / 2] : (t[NR / 2] + t[NR / 2 + 1]) / 2
  printf "median: %.1f ms\nslowest: %.1f ms\n", median, t[NR] }'
