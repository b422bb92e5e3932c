#!/usr/bin/env bash
# Draws test pictures (gradients, noise, hard edges; 1 x 1, 17 x 9, 64 x 48,
# 640 x 480) and writes them as GIF, ICO, BMP and PNG with ImageMagick and
# as JPEG with cjpeg, each beside a reference decode in raw RGBA (ImageMagick
# for GIF, ICO, BMP and PNG, its stream tool for 16-bit PNG; djpeg -nosmooth
# for JPEG). The imaging tests read manifest.txt, one fixture a line:
#   file kind expectation
# kind: gif, ico, bmp, png, jpeg; expectation: "ok" (compare with
# file.rgba) or "baseline" (the decoder must refuse a file that is not
# baseline sequential). photos/ holds photo-like baseline pictures (plasma
# fractals, full of fine detail) for the benchmark and for comparing the
# decoder's fast paths with its literal methods; they are in no manifest:
#   photo-1080-420.jpg   1920 x 1080, quality 85, 4:2:0, by ImageMagick
#   photo-1080-420-optimized.jpg  the same picture through cjpeg -optimize
#   photo-1080-444.jpg   the same picture at 4:4:4, by ImageMagick
#   photo-4000-420.jpg   4000 x 3000, quality 85, 4:2:0, by ImageMagick
# Run by the build into its own folder:
#   tools/make-imaging-fixtures.sh OUTDIR
set -euo pipefail
out=${1:?usage: make-imaging-fixtures.sh OUTDIR}
for tool in convert identify stream cjpeg djpeg; do
  command -v "$tool" >/dev/null || { echo "make-imaging-fixtures: $tool is missing (run tools/install-deps.sh)" >&2; exit 1; }
done
rm -rf "$out.tmp"
mkdir -p "$out.tmp"
cd "$out.tmp"
manifest=manifest.txt
: >"$manifest"

# The pictures.
convert -size 640x480 gradient:'#ff2010-#1040f0' src-gradient.png
convert -seed 45 -size 17x9 xc:gray +noise Random src-noise.png
convert -size 64x48 xc:white -fill black -draw 'rectangle 10,10 40,30' -fill '#e02020' -draw 'circle 50,20 55,25' \
  -fill '#20a040' -draw 'line 0,47 63,0' src-edges.png
convert -size 1x1 xc:'#336699' src-one.png
convert -size 16x16 xc:white -fill black -draw 'rectangle 3,3 12,12' -fill '#2050d0' -draw 'rectangle 6,6 9,9' src-icon.png

reference() { convert "$1" -depth 8 "rgba:$2"; }
entry() { echo "$1 $2 $3" >>"$manifest"; }

# GIF: both versions, interlaced, transparent, noise, and an animation whose
# later frames are never read (its reference is the first frame).
convert src-edges.png GIF87:gif87.gif
convert src-edges.png gif89.gif
convert src-gradient.png -interlace GIF interlaced.gif
convert src-edges.png -transparent white transparent.gif
convert src-noise.png noise.gif
convert src-one.png one.gif
convert -delay 10 src-edges.png \( src-edges.png -flip \) -loop 0 animation.gif
for f in gif87 gif89 interlaced transparent noise one; do
  reference "$f.gif[0]" "$f.gif.rgba"
  entry "$f.gif" gif ok
done
reference 'animation.gif[0]' animation.gif.rgba
entry animation.gif gif ok

# ICO: ImageMagick picks the entry's depth itself; the test reads it from
# the file (1, 4, 8 and 24 bits must decode, 32 bits and PNG entries fail;
# it writes no 24-bit entry, which the tests' own icon writer covers).
convert src-icon.png -colors 2 -type Palette icon-palette2.ico
convert src-icon.png -colors 16 -type Palette icon-palette16.ico
convert -size 32x32 gradient:'#ff2010-#1040f0' -type Palette -colors 200 icon-palette256.ico
convert -seed 7 -size 32x32 xc:gray +noise Random -alpha off icon-truecolor.ico
convert src-icon.png -colors 2 -transparent white -type PaletteBilevelAlpha icon-masked2.ico
convert src-icon.png -transparent white -type PaletteAlpha icon-masked16.ico
convert src-icon.png -alpha on -channel A -evaluate set 50% +channel icon-alpha.ico
convert src-edges.png -resize 256x256! icon-256.ico
for f in icon-palette2 icon-palette16 icon-palette256 icon-masked2 icon-masked16 icon-truecolor icon-alpha icon-256; do
  reference "$f.ico[0]" "$f.ico.rgba"
  entry "$f.ico" ico ok
done

# BMP: 24-bit and 32-bit, bottom-up as ImageMagick writes them.
for s in gradient noise edges one; do
  convert "src-$s.png" -type TrueColor BMP3:"bmp24-$s.bmp"
  convert "src-$s.png" -alpha on -define bmp:format=bmp4 BMP:"bmp32-$s.bmp"
  for f in "bmp24-$s" "bmp32-$s"; do
    reference "$f.bmp" "$f.bmp.rgba"
    entry "$f.bmp" bmp ok
  done
done

# PNG: grey, RGB, RGBA and palette.
for s in gradient noise edges one; do
  convert "src-$s.png" -colorspace Gray -define png:color-type=0 -define png:bit-depth=8 "png-grey-$s.png"
  convert "src-$s.png" PNG24:"png-rgb-$s.png"
  convert "src-$s.png" -alpha on -channel A -fx 'i/w' +channel PNG32:"png-rgba-$s.png"
  convert "src-$s.png" PNG8:"png-palette-$s.png"
  for f in "png-grey-$s" "png-rgb-$s" "png-rgba-$s" "png-palette-$s"; do
    reference "$f.png" "$f.png.rgba"
    entry "$f.png" png ok
  done
done

# 8-bit PNG interlaced (Adam7): RGB, RGBA and palette over the picture that
# has the most rows and the one of a single pixel, whose later passes are empty.
for s in gradient one; do
  convert "src-$s.png" -interlace PNG PNG24:"png-interlaced-rgb-$s.png"
  convert "src-$s.png" -alpha on -channel A -fx 'i/w' +channel -interlace PNG PNG32:"png-interlaced-rgba-$s.png"
  convert "src-$s.png" -interlace PNG PNG8:"png-interlaced-palette-$s.png"
  for f in "png-interlaced-rgb-$s" "png-interlaced-rgba-$s" "png-interlaced-palette-$s"; do
    reference "$f.png" "$f.png.rgba"
    entry "$f.png" png ok
  done
done

# 16-bit PNG: RGB, RGBA and grey, plain and interlaced (Adam7), each once
# with ImageMagick's gamma and chromaticity chunks and once with no colour
# chunk at all. The picture is drawn at 16 bits with noise, so that the low
# byte of each sample matters. Its reference is ImageMagick's stream, which
# rounds each sample to the nearest 8-bit level (convert's -depth 8 cuts).
convert -size 64x48 -depth 16 gradient:'#ff2010-#1040f0' -seed 46 -attenuate 0.4 +noise Gaussian src-deep.png
for layout in plain interlaced; do
  order=(-interlace none)
  [ "$layout" = interlaced ] && order=(-interlace PNG)
  for chunks in chunks bare; do
    strip=()
    [ "$chunks" = bare ] && strip=(-define png:exclude-chunks=gAMA,cHRM,sRGB,iCCP,bKGD)
    f="png16-$layout-$chunks"
    convert src-deep.png "${order[@]}" "${strip[@]}" -depth 16 PNG48:"$f-rgb.png"
    convert src-deep.png -alpha on -channel A -fx 'i/w' +channel "${order[@]}" "${strip[@]}" -depth 16 \
      PNG64:"$f-rgba.png"
    convert src-deep.png -colorspace Gray -define png:color-type=0 -define png:bit-depth=16 "${order[@]}" \
      "${strip[@]}" "$f-grey.png"
    for kind in rgb rgba grey; do
      stream -map rgba -storage-type char "$f-$kind.png" "$f-$kind.png.rgba"
      entry "$f-$kind.png" png ok
    done
  done
done

# JPEG: baseline grey, 4:4:4, 4:2:2 and 4:2:0 at qualities 10 to 100, with
# and without restart intervals, odd sizes, and RGB files; djpeg's
# replicated-chroma decode is the reference.
for s in gradient noise edges one; do
  convert "src-$s.png" -depth 8 "src-$s.ppm"
  for q in 10 50 90 100; do
    for mode in grey 1x1 2x1 2x2; do
      f="jpeg-$s-$mode-q$q"
      case $mode in
        grey) args=(-grayscale) ;;
        *) args=(-sample "$mode") ;;
      esac
      restart=()
      [ "$q" = 50 ] && restart=(-restart 2B)
      [ "$q" = 90 ] && restart=(-restart 1)
      cjpeg -baseline -quality "$q" "${args[@]}" "${restart[@]}" -outfile "$f.jpg" "src-$s.ppm"
      djpeg -nosmooth -pnm -outfile "$f.pnm" "$f.jpg"
      reference "$f.pnm" "$f.jpg.rgba"
      rm -f "$f.pnm"
      entry "$f.jpg" jpeg ok
    done
  done
  # Stored as RGB, unconverted (an Adobe segment with transform 0 and the
  # identifiers R, G, B), at two qualities.
  for q in 50 95; do
    f="jpeg-$s-rgb-q$q"
    cjpeg -baseline -rgb -quality "$q" -outfile "$f.jpg" "src-$s.ppm"
    djpeg -nosmooth -pnm -outfile "$f.pnm" "$f.jpg"
    reference "$f.pnm" "$f.jpg.rgba"
    rm -f "$f.pnm"
    entry "$f.jpg" jpeg ok
  done
  # Not baseline: progressive, arithmetic, and 16-bit tables under SOF1.
  cjpeg -progressive -outfile "jpeg-$s-progressive.jpg" "src-$s.ppm"
  cjpeg -arithmetic -outfile "jpeg-$s-arithmetic.jpg" "src-$s.ppm"
  cjpeg -quality 5 -outfile "jpeg-$s-sof1.jpg" "src-$s.ppm"
  for f in progressive arithmetic sof1; do entry "jpeg-$s-$f.jpg" jpeg baseline; done
done
rm -f src-*.ppm

# Photo-like pictures; the seeds keep them the same from build to build.
mkdir photos
convert -seed 85 -size 1920x1080 plasma: -depth 8 photos/src-1080.ppm
convert -seed 86 -size 4000x3000 plasma: -depth 8 photos/src-4000.ppm
convert photos/src-1080.ppm -quality 85 -sampling-factor 2x2 -interlace none photos/photo-1080-420.jpg
cjpeg -baseline -optimize -quality 85 -sample 2x2 -outfile photos/photo-1080-420-optimized.jpg photos/src-1080.ppm
convert photos/src-1080.ppm -quality 85 -sampling-factor 1x1 -interlace none photos/photo-1080-444.jpg
convert photos/src-4000.ppm -quality 85 -sampling-factor 2x2 -interlace none photos/photo-4000-420.jpg
rm -f photos/src-*.ppm

cd ..
rm -rf "$out"
mv "$out.tmp" "$out"
