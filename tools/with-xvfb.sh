#!/usr/bin/env bash
# Runs a program under a virtual X server of its own: the server picks a free
# display number itself (-displayfd), so window tests started side by side
# never race for one number as `xvfb-run -a` can. The server ends with the
# program; the program's exit status is the script's. The server is never reset
# when its last client leaves (-noreset): a program that closes its window
# and opens the next at once would otherwise meet a server in mid-reset.
#   with-xvfb.sh SCREEN PROGRAM [ARGUMENTS...]     (SCREEN as 1920x1080x24)
set -uo pipefail

screen=${1:?usage: with-xvfb.sh SCREEN PROGRAM [ARGUMENTS...]}
shift
[ $# -gt 0 ] || { echo "with-xvfb: no program given" >&2; exit 2; }
command -v Xvfb >/dev/null 2>&1 || { echo "with-xvfb: Xvfb is not installed (tools/install-deps.sh installs it)" >&2; exit 2; }

fifo=$(mktemp -u "${TMPDIR:-/tmp}/with-xvfb.XXXXXX")
mkfifo "$fifo" || { echo "with-xvfb: could not make $fifo" >&2; exit 2; }
Xvfb -displayfd 3 -screen 0 "$screen" -nolisten tcp -noreset 3>"$fifo" >/dev/null 2>&1 &
server=$!
display=
read -r -t 30 display <"$fifo"
rm -f "$fifo"
if [ -z "$display" ]; then
  kill "$server" 2>/dev/null
  echo "with-xvfb: the virtual X server did not start" >&2
  exit 2
fi
trap 'kill "$server" 2>/dev/null; wait "$server" 2>/dev/null' EXIT
DISPLAY=":$display" "$@"
