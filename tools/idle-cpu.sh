#!/usr/bin/env bash
# The real game's processor time on every screen a player can leave
# untouched: out/release/vardane, started as a player starts it (its own
# clock, its own sleeps, its own frame loop) in a 1280 x 720 window on a
# virtual X server of its own, is led to each screen by clicks and keys, left
# alone for two seconds to settle, and then measured for SECONDS: the user and
# system time /proc gives the process, as a percent of one core. It plays
# from a scratch folder holding a copy of the game's content, so its saves and
# its selection file stay there. A picture of each screen measured is saved
# beside the figures, so that one can see the screen was the one named.
#   tools/idle-cpu.sh [SECONDS] [FOLDER]    (5 s a screen; pictures in FOLDER,
#                                             out/idle-cpu by default)
# Needs Xvfb, xdotool and ImageMagick's import; build the game first.
set -uo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
program=${VARDANE:-$here/out/release/vardane}
seconds=${1:-5}
pictures=${2:-$here/out/idle-cpu}
[ -x "$program" ] || { echo "idle-cpu: $program is not built" >&2; exit 2; }
for tool in Xvfb xdotool import; do
  command -v "$tool" >/dev/null || { echo "idle-cpu: $tool is not installed" >&2; exit 2; }
done
mkdir -p "$pictures"
run=$(mktemp -d "${TMPDIR:-/tmp}/idle-cpu.XXXXXX")
xvfb=; game=
stop() {
  [ -n "$game" ] && kill "$game" 2>/dev/null && wait "$game" 2>/dev/null
  game=
}
finish() {
  stop
  [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null
  rm -rf "$run"
}
trap finish EXIT
exec 3>"$run/displayfd"
Xvfb -displayfd 3 -screen 0 1920x1080x24 -nolisten tcp >"$run/xvfb.log" 2>&1 &
xvfb=$!
for _ in $(seq 50); do [ -s "$run/displayfd" ] && break; sleep 0.1; done
[ -s "$run/displayfd" ] || { echo "idle-cpu: the virtual X server did not start" >&2; exit 1; }
export DISPLAY=":$(head -1 "$run/displayfd")"
tick=$(getconf CLK_TCK)

window() { xdotool search --pid "$game" --name . 2>/dev/null | head -1; }

# A fresh game in a fresh folder with the content, its window 1280 x 720.
begin() {
  rm -rf "$run/game" && mkdir -p "$run/game" && cp -r "$here/OpenData" "$run/game/OpenData"
  (cd "$run/game" && SDL_AUDIODRIVER=dummy exec "$program" >"$run/game.out" 2>&1) &
  game=$!
  for _ in $(seq 100); do [ -n "$(window)" ] && break; sleep 0.1; done
  [ -n "$(window)" ] || { echo "idle-cpu: no game window appeared" >&2; cat "$run/game.out" >&2; exit 1; }
  xdotool windowsize "$(window)" 1280 720
  sleep 2
}

click() {
  eval "$(xdotool getwindowgeometry --shell "$(window)")"
  xdotool mousemove $((X + $1)) $((Y + $2)) click 1
  # The pointer leaves the window, so that no hover is left to draw.
  xdotool mousemove 1900 1060
  sleep 1
}
key() { xdotool key --window "$(window)" "$1"; sleep 1; }

# The screen left alone: two seconds to settle, then SECONDS measured.
measure() {
  sleep 2
  eval "$(xdotool getwindowgeometry --shell "$(window)")"
  import -window root -crop "${WIDTH}x${HEIGHT}+${X}+${Y}" +repage "$pictures/$2.png" 2>/dev/null
  local before after
  before=$(awk '{print $14 + $15}' "/proc/$game/stat")
  sleep "$seconds"
  after=$(awk '{print $14 + $15}' "/proc/$game/stat")
  awk -v n="$1" -v t=$((after - before)) -v hz="$tick" -v s="$seconds" -v p="$2" \
    'BEGIN { printf "%-16s %6.2f %% of a core   (%s.png)\n", n, 100 * t / hz / s, p }'
}

# Where the buttons stand at 1280 x 720.
begin
measure "main menu" main_menu
click 369 513;  measure "options" options;             key Escape
click 275 348;  measure "lobby" lobby;                 click 951 454
click 183 646;  measure "campaign editor" campaign_editor; click 1145 462
click 275 420;  measure "custom game" custom_game
click 1031 269; measure "map inspection" map_inspection; key Escape
click 1031 370; measure "map editor" map_editor
stop
begin
click 275 240;  measure "briefing" briefing
click 882 611;  measure "chart" chart
