#!/usr/bin/env bash
# Makes the image files the platform tests load, with netpbm (an outside
# encoder that shares no code with the loader): a 3 x 2 picture as an RGB
# PNG, a 24-bit BMP and an 8-bit palette BMP, a 2 x 2 PNG with alpha, and a
# black PNG one pixel wider (4,097) than the loader takes.
# The committed files are what the tests read; run this only to remake them.
set -euo pipefail
cd "$(dirname "$0")"
rgb=$(mktemp)
alpha=$(mktemp)
trap 'rm -f "$rgb" "$alpha"' EXIT
printf 'P3\n3 2\n255\n255 0 0  0 255 0  0 0 255\n10 20 30  255 255 255  200 100 50\n' >"$rgb"
pnmtopng "$rgb" >rgb3x2.png
ppmtobmp -bpp 24 "$rgb" >rgb3x2.bmp
ppmtobmp -bpp 8 "$rgb" >indexed3x2.bmp
{
  printf 'P7\nWIDTH 2\nHEIGHT 2\nDEPTH 4\nMAXVAL 255\nTUPLTYPE RGB_ALPHA\nENDHDR\n'
  printf '\xff\x00\x00\xff\x00\xff\x00\x80\x00\x00\xff\x00\x10\x20\x30\x40'
} >"$alpha"
pamtopng "$alpha" >rgba2x2.png
{ printf 'P3\n4097 1\n255\n'; for _ in $(seq 4097); do printf '0 0 0 '; done; echo; } >"$rgb"
pnmtopng "$rgb" >wide4097x1.png
