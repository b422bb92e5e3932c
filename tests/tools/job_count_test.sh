#!/usr/bin/env bash
# The job count tried on machines of its own: a stand-in nproc on a PATH of
# its own, a control group folder and a memory figure written for each case.
# Each row: processors, the cgroup files (none, v2:QUOTA/PERIOD or
# v1:QUOTA/PERIOD), the memory in GiB, the jobs expected and what set them.
#
#   tests/tools/job_count_test.sh SCRIPT
set -uo pipefail
script=${1:?usage: job_count_test.sh SCRIPT}
status=0
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

cases=(
  "8 none 24 8 8 processors"
  "8 v2:200000/100000 24 2 a processor quota of 2"
  "8 v2:150000/100000 24 2 a processor quota of 2"
  "8 v2:max/100000 24 8 8 processors"
  "2 v2:800000/100000 24 2 2 processors"
  "8 v1:100000/100000 24 1 a processor quota of 1"
  "8 v1:-1/100000 24 8 8 processors"
  "8 none 6 3 6 GiB of memory"
  "2 v2:400000/100000 1 1 1 GiB of memory"
)

for row in "${cases[@]}"; do
  read -r cores group gib want reason <<<"$row"
  rm -rf "$work/bin" "$work/cgroup"
  mkdir -p "$work/bin" "$work/cgroup/cpu"
  printf '#!/bin/sh\necho %s\n' "$cores" >"$work/bin/nproc"
  chmod +x "$work/bin/nproc"
  case "$group" in
    v2:*)
      spec=${group#v2:}
      echo "${spec%/*} ${spec#*/}" >"$work/cgroup/cpu.max"
      ;;
    v1:*)
      spec=${group#v1:}
      echo "${spec%/*}" >"$work/cgroup/cpu/cpu.cfs_quota_us"
      echo "${spec#*/}" >"$work/cgroup/cpu/cpu.cfs_period_us"
      ;;
  esac
  printf 'MemTotal:       %s kB\nMemFree:        1000 kB\n' "$((gib * 1024 * 1024))" >"$work/meminfo"
  out=$(PATH="$work/bin:$PATH" VARDANE_CGROUP_ROOT="$work/cgroup" VARDANE_MEMINFO="$work/meminfo" "$script" --why)
  got=$(echo "$out" | sed -n 1p)
  said=$(echo "$out" | sed -n 2p)
  if [ "$got" != "$want" ] || [ "$said" != "$reason" ]; then
    echo "FAIL: $row: printed \"$got\" and \"$said\""
    status=1
  fi
done

# Without --why only the number is printed.
lines=$(VARDANE_CGROUP_ROOT="$work/none" "$script" | wc -l)
if [ "$lines" -ne 1 ]; then
  echo "FAIL: without --why the script printed $lines lines"
  status=1
fi
[ "$status" -eq 0 ] && echo "job count: ${#cases[@]} machines, each as expected"
exit "$status"
