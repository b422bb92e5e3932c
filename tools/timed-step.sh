#!/usr/bin/env bash
# Runs one step of the build and test run and says how long it took, in wall
# time and in CPU time (the user and system seconds of the step and all its
# children), so that a run on a busy machine can still be compared with one
# on an idle machine: CPU seconds do not grow with the load of the others.
# The line ends with the machine's load average over the last minute, so a
# wall time that grew because others shared the cores shows as such.
# The step's own exit status is kept. Each line is also appended to
# $VARDANE_STEP_LOG when that is set, so a whole run can print a summary.
#
#   tools/timed-step.sh NAME COMMAND [ARGUMENT...]
set -uo pipefail
if [ $# -lt 2 ]; then
  echo "usage: $0 NAME COMMAND [ARGUMENT...]" >&2
  exit 2
fi
name=$1
shift
start=$(date +%s.%N)
"$@"
status=$?
end=$(date +%s.%N)
# `times` reports the user and system time of the finished children on its
# second line, as "1m2.345s 0m0.678s"; it runs in this shell, not in a
# subshell, which would have no children of its own.
report=$(mktemp)
times >"$report"
read -r child_user child_sys < <(tail -1 "$report" | awk '{
  split($1, u, /[ms]/); split($2, y, /[ms]/); print u[1] * 60 + u[2], y[1] * 60 + y[2] }')
rm -f "$report"
load=$(cut -d' ' -f1 /proc/loadavg 2>/dev/null || echo "?")
line=$(awk -v n="$name" -v s="$start" -v e="$end" -v u="$child_user" -v y="$child_sys" -v st="$status" -v l="$load" \
  'BEGIN { printf "step %-24s %8.1f s wall %8.1f s user %7.1f s sys  load %s%s", n, e - s, u, y, l, (st == 0 ? "" : "  (failed)") }')
echo "$line"
[ -n "${VARDANE_STEP_LOG:-}" ] && echo "$line" >>"$VARDANE_STEP_LOG"
exit $status
