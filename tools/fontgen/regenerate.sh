#!/usr/bin/env bash
# Regenerates the built-in face data (src/platform/facedata/facedata_*.cpp)
# from the packaged fonts. Needs libfreetype-dev, fonts-liberation2 and xfonts-base;
# the game's own build needs none of them. Run from the repository root:
#     tools/fontgen/regenerate.sh
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
bin=$(mktemp -d)/fontgen
g++ -std=c++20 -O2 -Wall -Wextra -o "$bin" "$root/tools/fontgen/fontgen.cpp" $(pkg-config --cflags --libs freetype2)
"$bin" /usr/share/fonts/truetype/liberation2 /usr/share/fonts/X11/misc/5x8-ISO8859-1.pcf.gz "$root/src/platform/facedata"
rm -f "$bin"
echo "face data written to src/platform/facedata/facedata_*.cpp"
