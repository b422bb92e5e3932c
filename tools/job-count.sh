#!/usr/bin/env bash
# Prints how many jobs a build or test step should run side by side: the
# processors this process may use (nproc), fewer where a control group caps
# the processor time (a container's share of a larger machine, which nproc
# does not see), and fewer again where the memory would not hold them all at
# about 2 GiB a job (a batch of test files compiled under the sanitizers
# takes over a gigabyte). Never less than one. With --why it says on a second
# line what set the number.
#
#   tools/job-count.sh [--why]
#
# The control group files and the memory figure can be given by
# VARDANE_CGROUP_ROOT (default /sys/fs/cgroup) and VARDANE_MEMINFO (default
# /proc/meminfo), so the script's test can feed it a machine of its own.
set -uo pipefail
root=${VARDANE_CGROUP_ROOT:-/sys/fs/cgroup}
meminfo=${VARDANE_MEMINFO:-/proc/meminfo}

cores=$(nproc 2>/dev/null || echo 1)
why="$cores processors"

# A quota of processor time per period: "QUOTA PERIOD" in cpu.max (version
# 2), or cpu.cfs_quota_us and cpu.cfs_period_us (version 1); "max" or -1 is
# no quota. A quota of 1.5 processors allows two jobs.
quota=
period=
if [ -r "$root/cpu.max" ]; then
  read -r quota period <"$root/cpu.max"
elif [ -r "$root/cpu/cpu.cfs_quota_us" ] && [ -r "$root/cpu/cpu.cfs_period_us" ]; then
  quota=$(cat "$root/cpu/cpu.cfs_quota_us")
  period=$(cat "$root/cpu/cpu.cfs_period_us")
fi
case "$quota$period" in
  '' | *[!0-9]*) ;;
  *)
    if [ "$quota" -gt 0 ] && [ "$period" -gt 0 ]; then
      capped=$(((quota + period - 1) / period))
      if [ "$capped" -lt "$cores" ]; then
        cores=$capped
        why="a processor quota of $capped"
      fi
    fi
    ;;
esac

jobs=$cores
total_kib=$(awk '/^MemTotal:/ { print $2 }' "$meminfo" 2>/dev/null)
case "$total_kib" in
  '' | *[!0-9]*) ;;
  *)
    by_memory=$((total_kib / (2 * 1024 * 1024)))
    if [ "$by_memory" -lt "$jobs" ]; then
      jobs=$by_memory
      why="$((total_kib / 1024 / 1024)) GiB of memory"
    fi
    ;;
esac
[ "$jobs" -ge 1 ] || jobs=1

echo "$jobs"
if [ "${1:-}" = "--why" ]; then
  echo "$why"
fi
