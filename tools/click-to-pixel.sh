#!/usr/bin/env bash
# Click to pixel on loopback: the host's order (a confirmed Relinquish) on the
# host's own screen and on two joined players' screens, each program in its
# own window under its own virtual X server, at the game's own frame pace.
# One line an order in milliseconds after the click, then the medians.
#   tools/click-to-pixel.sh [ORDERS]        (10 by default)
# Build the program first: cmake --build --preset release --target click_to_pixel
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
program=$here/../out/release/click_to_pixel
[ -x "$program" ] || { echo "click-to-pixel: $program is not built" >&2; exit 2; }
run=$(mktemp -d "${TMPDIR:-/tmp}/click-to-pixel.XXXXXX")
trap 'rm -rf "$run"' EXIT
cd "$run" && "$here/with-xvfb.sh" 1920x1080x24 "$program" "${1:-10}"
