#!/usr/bin/env bash
# The game's processor time on every screen a player can leave untouched (the
# main menu, options, lobby, both editors, custom game, map inspection, a
# campaign's briefing, chart, energy screen and debrief, a training match's
# energy and operations screens), measured in the process on a virtual X
# server of its own with the program's own clock and sleeps: one line a
# screen with the frames drawn and rested per second and the percent of one
# core.
#   tools/idle-cpu.sh [SECONDS]        (each screen; 5 by default)
# Build the program first: cmake --build --preset release --target idle_cpu
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
program=$here/../out/release/idle_cpu
[ -x "$program" ] || { echo "idle-cpu: $program is not built" >&2; exit 2; }
run=$(mktemp -d "${TMPDIR:-/tmp}/idle-cpu.XXXXXX")
trap 'rm -rf "$run"' EXIT
cd "$run" && "$here/with-xvfb.sh" 1920x1080x24 "$program" "${1:-5}"
