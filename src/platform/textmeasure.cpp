// Reading UTF-8 and measuring text: the decoder every printer and measurement
// shares, the pen rule for zero-advance marks, the widths and the alignment
// of text in a box. Measuring decodes once, allocates nothing and never
// depends on the clip.
#include "platform/text.h"
#include "platform/textinternal.h"

int64_t BACKEND_INVALIDUTF8(int64_t* pos) {
  ++*pos;
  return '?';
}

static bool isContinuation(uint8_t b) { return b >= 0x80 && b <= 0xBF; }

int64_t BACKEND_READUTF8CODEPOINT(std::string_view text, int64_t* pos) {
  const int64_t n = static_cast<int64_t>(text.size());
  const int64_t p = *pos;
  if (p < 0 || p >= n) return 0;
  const auto at = [&](int64_t i) { return static_cast<uint8_t>(text[static_cast<size_t>(i)]); };
  const uint8_t b0 = at(p);
  if (b0 < 0x80) {
    *pos = p + 1;
    return b0;
  }
  if (b0 >= 0xC2 && b0 <= 0xDF) {
    if (p + 1 < n && isContinuation(at(p + 1))) {
      *pos = p + 2;
      return ((b0 & 0x1F) << 6) | (at(p + 1) & 0x3F);
    }
  } else if (b0 >= 0xE0 && b0 <= 0xEF) {
    if (p + 2 < n && isContinuation(at(p + 1)) && isContinuation(at(p + 2)) && !(b0 == 0xE0 && at(p + 1) < 0xA0) &&
        !(b0 == 0xED && at(p + 1) >= 0xA0)) {
      *pos = p + 3;
      return ((b0 & 0x0F) << 12) | ((at(p + 1) & 0x3F) << 6) | (at(p + 2) & 0x3F);
    }
  } else if (b0 >= 0xF0 && b0 <= 0xF4) {
    if (p + 3 < n && isContinuation(at(p + 1)) && isContinuation(at(p + 2)) && isContinuation(at(p + 3)) &&
        !(b0 == 0xF0 && at(p + 1) < 0x90) && !(b0 == 0xF4 && at(p + 1) >= 0x90)) {
      *pos = p + 4;
      return (static_cast<int64_t>(b0 & 0x07) << 18) | ((at(p + 1) & 0x3F) << 12) | ((at(p + 2) & 0x3F) << 6) |
             (at(p + 3) & 0x3F);
    }
  }
  // One "?" per bad byte: decoding resumes at the very next byte, so a cut-off
  // sequence shows as many marks as it has bytes.
  return BACKEND_INVALIDUTF8(pos);
}

// A zero-advance glyph (a combining mark) is centred over the box of the last
// glyph that advanced; the caller adds the scaled bearing back when drawing.
int64_t BACKEND_ZEROADVANCEGLYPHPENX(int64_t pen, int64_t prevpen, int64_t prevadvance, int64_t advance,
                                     int64_t width, int64_t bearingx, int64_t num, int64_t den) {
  if (advance != 0 || prevadvance < 1 || width < 1 || num < 1 || den < 1) return pen;
  const int64_t a = (prevadvance * num + den / 2) / den;
  const int64_t b = (width * num + den / 2) / den;
  const int64_t c = bearingx * num / den;
  return prevpen + (a - b) / 2 - c;
}

namespace {

// The text's width as the pen walk moves it, (num x advance + den / 2) / den
// glyph by glyph: each ASCII byte's advance from the face's table, and, as a
// measurement needs no bearing, longer characters looked up for their glyph
// and advance alone.
int64_t sumAdvances(std::string_view text, int64_t font, int64_t num, int64_t den) {
  const int64_t* ascii = TEXT_ASCIIADVANCES(font);
  const int64_t n = static_cast<int64_t>(text.size());
  int64_t width = 0, pos = 0;
  while (pos < n) {
    const uint8_t b0 = static_cast<uint8_t>(text[static_cast<size_t>(pos)]);
    if (b0 < 0x80 && ascii) {
      ++pos;
      width += (num * ascii[b0] + den / 2) / den;
      continue;
    }
    const int64_t cp = b0 < 0x80 ? (++pos, b0) : BACKEND_READUTF8CODEPOINT(text, &pos);
    const FONTCHARDATA* glyph = BACKEND_FONTGLYPH(font, cp);
    if (glyph) width += (num * BACKEND_FONTGLYPHADVANCE(font, cp, glyph) + den / 2) / den;
  }
  return width;
}

}  // namespace

int64_t BACKEND_GETTEXTWIDTHFONT(std::string_view text, int64_t font) { return sumAdvances(text, font, 1, 1); }

int64_t BACKEND_GETTEXTWIDTHSCALEDFONT(std::string_view text, int64_t font, int64_t scale) {
  return BACKEND_GETTEXTWIDTHFONT(text, font) * (scale < 1 ? 1 : scale);
}

int64_t BACKEND_GETTEXTWIDTHSCALED(std::string_view text, int64_t scale) {
  return BACKEND_GETTEXTWIDTHSCALEDFONT(text, 0, scale);
}

int64_t TEXT_CLAMPPERCENT(int64_t percent) { return percent < 25 ? 25 : (percent > 900 ? 900 : percent); }

int64_t BACKEND_GETTEXTWIDTHFONTPERCENT(std::string_view text, int64_t font, int64_t percent) {
  // Rounded glyph by glyph, as the percentage printer moves its pen.
  return sumAdvances(text, font, TEXT_CLAMPPERCENT(percent), 100);
}

int64_t BACKEND_GETTEXTWIDTHPERCENT(std::string_view text, int64_t percent) {
  return BACKEND_GETTEXTWIDTHFONTPERCENT(text, 0, percent);
}

int64_t BACKEND_GETTEXTHEIGHTSCALEDFONT(int64_t font, int64_t scale) {
  return BACKEND_GETTEXTHEIGHTFONT(font) * (scale < 1 ? 1 : scale);
}

int64_t BACKEND_GETTEXTHEIGHTSCALED(int64_t scale) { return BACKEND_GETTEXTHEIGHTSCALEDFONT(0, scale); }

// Centring truncates toward zero: a text 5 pixels wider than its box starts 2
// pixels left of the box, not 3.
static int64_t alignedStart(int64_t start, int64_t extent, int64_t size, int64_t align) {
  if (align == TEXTALIGNCENTRE) return start + (extent - size) / 2;
  if (align == TEXTALIGNEND) return start + extent - size;
  return start;
}

int64_t BACKEND_ALIGNEDX(int64_t start, int64_t extent, int64_t size, int64_t align) {
  return alignedStart(start, extent, size, align);
}
int64_t BACKEND_ALIGNEDY(int64_t start, int64_t extent, int64_t size, int64_t align) {
  return alignedStart(start, extent, size, align);
}

int64_t BACKEND_SCALEFONTOFFSETPERCENT(int64_t offset, int64_t percent) {
  return offset >= 0 ? (offset * percent + 50) / 100 : -((-offset * percent + 50) / 100);
}
