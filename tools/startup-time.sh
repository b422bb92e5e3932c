#!/usr/bin/env bash
# Times the game's start-up as a process, RUNS times (default 10): from the
# fork to the main menu's first frame on a virtual X server of its own, one
# line of milliseconds per run, then the slowest.
#   tools/startup-time.sh [PROGRAM] [RUNS]       (PROGRAM: out/release/vardane)
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
program=${1:-$here/../out/release/vardane}
runs=${2:-10}
[ -x "$program" ] || { echo "startup-time: $program is not built" >&2; exit 2; }
probe=$(mktemp -d "${TMPDIR:-/tmp}/startup-time.XXXXXX")
trap 'rm -rf "$probe"' EXIT
cc -O2 -o "$probe/firstframe" "$here/startuptime/firstframe.c" -lX11 ||
  { echo "startup-time: could not build the probe (libX11 headers?)" >&2; exit 2; }
worst=0
for _ in $(seq "$runs"); do
  ms=$("$here/with-xvfb.sh" 1920x1080x24 "$probe/firstframe" "$program") || { echo "startup-time: no frame" >&2; exit 1; }
  echo "$ms ms"
  worst=$(awk -v a="$worst" -v b="$ms" 'BEGIN { print (b > a) ? b : a }')
done
echo "slowest: $worst ms"
