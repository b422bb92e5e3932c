// Text metrics and the visual text of a text box.
#include <algorithm>

#include "gui/textbox/textboxinternal.h"
#include "platform/draw.h"
#include "platform/text.h"

// Multiplies two percentages and rounds: scale 150 at zoom 120 gives (18000 + 50) / 100 = 180.
// Clamping both factors first keeps the product within 64 bits.
int64_t TEXTBOX_FONTPERCENT(const TEXTBOXDATA* d) {
  if (!d) return 100;
  const int64_t p = (std::clamp<int64_t>(d->FONTSCALE, -1000000, 1000000) *
                         std::clamp<int64_t>(d->ZOOM, -1000000, 1000000) +
                     50) /
                    100;
  return std::clamp<int64_t>(p, 25, 900);
}

// The result is at least 1, even with a large negative spacing. Extra spacing follows the zoom but
// not the font scale: 3 pixels at zoom 150 become (450 + 50) / 100 = 5.
int64_t TEXTBOX_LINEHEIGHT(const TEXTBOXDATA* d) {
  if (!d) return 14;
  const int64_t p = TEXTBOX_FONTPERCENT(d);
  if (p == 100 && d->FONT == 0 && d->LINESPACING == 0) return 14;
  const int64_t spacing = std::clamp<int64_t>(d->LINESPACING, -1000000, 1000000);
  const int64_t zoom = std::clamp<int64_t>(d->ZOOM, -1000000, 1000000);
  return std::max<int64_t>(1, BACKEND_GETTEXTHEIGHTFONTPERCENT(d->FONT, p) + (spacing * zoom + 50) / 100);
}

// Five pixels at 100 percent, scaled with the font: 1 at the smallest percentage, 25, and 45 at
// the largest, 900.
int64_t TEXTBOX_TEXTPADDING(const TEXTBOXDATA* d) {
  if (!d) return 5;
  return std::max<int64_t>(1, (TEXTBOX_FONTPERCENT(d) * 5 + 50) / 100);
}

int64_t TEXTBOX_SCALEDPADDING(const TEXTBOXDATA* d, int64_t pixels) {
  if (!d) return pixels;
  // The bound of 2^40 times at most 900 percent stays far below the 64-bit limit. Zero or negative
  // pixels still come out as 1.
  const int64_t n = std::clamp<int64_t>(pixels, -(int64_t{1} << 40), int64_t{1} << 40);
  return std::max<int64_t>(1, (n * TEXTBOX_FONTPERCENT(d) + 50) / 100);
}

int64_t TEXTBOX_TOTALGUTTERWIDTH(const TEXTBOXDATA* d) {
  return d ? d->LINENUMBERGUTTERWIDTH + d->FOLDGUTTERWIDTH : 0;
}

int64_t TEXTBOX_TEXTWIDTH(const TEXTBOXDATA* d, std::string_view text) {
  if (!d) return BACKEND_GETTEXTWIDTH(text);
  return BACKEND_GETTEXTWIDTHFONTPERCENT(text, d->FONT, TEXTBOX_FONTPERCENT(d));
}

void TEXTBOX_PRINTSTYLED(const TEXTBOXDATA* d, int64_t x, int64_t y, uint32_t colour, std::string_view text,
                         int64_t style) {
  if (!d) return;
  const int64_t p = TEXTBOX_FONTPERCENT(d);
  // At 100 percent the backend draws every style itself; at other sizes the style bits are put
  // together here from separate prints and lines.
  if (p == 100) {
    BACKEND_PRINTSTYLED(x, y, colour, text, style, d->FONT);
    return;
  }
  if (style & 2)
    BACKEND_PRINTITALICFONTPERCENT(x, y, colour, text, d->FONT, p);
  else
    BACKEND_PRINTFONTPERCENT(x, y, colour, text, d->FONT, p);
  // Bit 1 thickens the text by a second print slightly to the right: 1 pixel at 150 percent, 2 at
  // 250.
  if (style & 1) BACKEND_PRINTFONTPERCENT(x + std::max<int64_t>(1, p / 100), y, colour, text, d->FONT, p);
  const int64_t w = TEXTBOX_TEXTWIDTH(d, text);
  const int64_t h = TEXTBOX_LINEHEIGHT(d);
  if (w < 1) return;
  if (style & 4) BACKEND_LINE(x, y + h - 2, x + w - 1, y + h - 2, colour);
  if (style & 8) BACKEND_LINE(x, y + h / 2, x + w - 1, y + h / 2, colour);
}

namespace {

bool isBreak(char c) { return c == '\n' || c == '\r'; }

// The display mapping of the whole text, line by line; the breaks are kept.
bool rebuildDisplayText(TEXTBOXDATA* d) {
  const std::string_view text = GUITEXT_VIEW(d->TEXT);
  // Starting from a full copy means that breaks, and bytes the handler does not map, are already
  // in place.
  if (!GUITEXT_ASSIGN(d->DISPLAYTEXT, text)) return false;
  char* out = d->DISPLAYTEXT.BYTES;
  int64_t state = 0;
  const int64_t n = static_cast<int64_t>(text.size());
  int64_t start = 0;
  while (start <= n) {
    int64_t end = start;
    while (end < n && !isBreak(text[static_cast<size_t>(end)])) ++end;
    const std::string_view line = text.substr(static_cast<size_t>(start), static_cast<size_t>(end - start));
    for (int64_t j = 0; j < end - start; ++j) {
      // The state lives outside the loop over lines, so it carries over to the next line unless it
      // equals TEXTBOXDISPLAYSTATELINEEND at the end of this one.
      const int64_t code = d->TEXTDISPLAYHANDLER(line, j, state);
      // One byte replaces one byte, so positions in the mapped text are those of the real text. A
      // code outside 0 to 255 keeps the original byte.
      if (code >= 0 && code <= 255) out[start + j] = static_cast<char>(code);
    }
    if (state == TEXTBOXDISPLAYSTATELINEEND) state = 0;
    if (end >= n) break;
    start = end + 1;
    if (text[static_cast<size_t>(end)] == '\r' && start < n && text[static_cast<size_t>(start)] == '\n') ++start;
  }
  // Serial and length record which text this copy was made from; TEXTBOX_VISUALTEXT compares both
  // before using it again.
  d->DISPLAYTEXTSERIAL = d->CHANGESERIAL;
  d->DISPLAYTEXTLENGTH = d->TEXT.LENGTH;
  d->DISPLAYTEXTVALID = -1;
  return true;
}

}  // namespace

// A mask takes precedence over the display handler. The caller must pass a box, as d is not
// tested, and should fetch the view anew after an edit, since it can point into storage that the
// edit replaces.
std::string_view TEXTBOX_VISUALTEXT(TEXTBOXDATA* d) {
  if (d->MASKCHAR != 0) return TEXTBOX_MASKEDTEXT(d);
  if (!d->TEXTDISPLAYHANDLER) return GUITEXT_VIEW(d->TEXT);
  if (d->TEXT.LENGTH == 0) {
    GUITEXT_RELEASE(d->DISPLAYTEXT);
    return {};
  }
  if (!(d->DISPLAYTEXTVALID && d->DISPLAYTEXTSERIAL == d->CHANGESERIAL && d->DISPLAYTEXTLENGTH == d->TEXT.LENGTH &&
        d->DISPLAYTEXT.LENGTH == d->TEXT.LENGTH)) {
    // Without room for the mapped copy the text itself is shown: it has the
    // same positions, only the mapping is missing.
    if (!rebuildDisplayText(d)) {
      d->DISPLAYTEXTVALID = 0;
      return GUITEXT_VIEW(d->TEXT);
    }
  }
  return GUITEXT_VIEW(d->DISPLAYTEXT);
}
