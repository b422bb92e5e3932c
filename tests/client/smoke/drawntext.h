// What the window runs read of the text a frame drew: while a frame runs the
// platform's draw record is on, and afterwards every text a printer drew is
// measured in the face, scale and alignment it was printed with and held
// against the canvas and the widget it stands in. A text that runs off the
// canvas, is cut by the clip in force, or is wider than the smallest shown
// widget under its middle (its button, its panel, the chart, the command
// bar's box), or that runs over the lines of the framed panel it stands in
// (a cut title's "..." over the frame), is a fault: it was drawn past its
// room. A text that a later opaque fill covers at its middle (a dialog over
// the screen) is not seen.
//
// Every text seen must also be readable: its colour has a contrast of at
// least 4.5 : 1 against the fill painted last under its middle (an opaque
// rectangle, rounded or not, or the canvas's clear colour). A text drawn
// faded on purpose (a disabled caption) or over something the record does
// not know the colour of (a translucent veil, nothing at all) is not judged.
//
// This reads the drawn texts, not the widgets' records, so that what a
// screen paints for itself (the command bar's lines, the chart's labels, the
// map's names) is held to the same rule as a label or a button's caption.
// A text wholly outside the canvas or its clip (a list row scrolled away) is
// not seen and not checked; neither is the field being typed in, which
// scrolls its text under its caret, nor a one-line field, which scrolls its
// text sideways (the caption check holds it to its own rule).
#pragma once
#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "client/clientstate.h"
#include "client/smoke/screenlook.h"
#include "gui/core/button.h"
#include "gui/core/widget.h"
#include "gui/textbox/textbox.h"
#include "gui/widgets/label.h"
#include "gui/widgets/themeframe.h"
#include "platform/display.h"
#include "platform/drawrecord.h"
#include "platform/text.h"

namespace drawntext {

struct BOX {
  int64_t X = 0, Y = 0, WIDTH = 0, HEIGHT = 0;
};

// The rectangle a recorded printer's text covers; false for any other call.
inline bool textBox(const DRAWRECORDENTRY& e, BOX& b) {
  const std::string& c = e.CALL;
  const std::vector<int64_t>& a = e.ARGS;
  const std::string_view t = e.TEXT;
  if (c.rfind("BACKEND_PRINT", 0) != 0 || a.size() < 3) return false;
  int64_t w = 0, h = 0;
  if (c == "BACKEND_PRINT") {
    w = BACKEND_GETTEXTWIDTH(t), h = BACKEND_GETTEXTHEIGHT();
  } else if (c == "BACKEND_PRINTFONT" || c == "BACKEND_PRINTFONTALPHA" || c == "BACKEND_PRINTSTYLED") {
    const int64_t font = c == "BACKEND_PRINTSTYLED" ? a[4] : a[3];
    w = BACKEND_GETTEXTWIDTHFONT(t, font) + (c == "BACKEND_PRINTSTYLED" ? 1 : 0);
    h = BACKEND_GETTEXTHEIGHTFONT(font);
  } else if (c == "BACKEND_PRINTSCALED") {
    w = BACKEND_GETTEXTWIDTHSCALED(t, a[3]), h = BACKEND_GETTEXTHEIGHTSCALED(a[4]);
  } else if (c == "BACKEND_PRINTSCALEDFONT" || c == "BACKEND_PRINTSCALEDFONTALPHA") {
    w = BACKEND_GETTEXTWIDTHSCALEDFONT(t, a[3], a[4]), h = BACKEND_GETTEXTHEIGHTSCALEDFONT(a[3], a[5]);
  } else if (c == "BACKEND_PRINTPERCENT" || c == "BACKEND_PRINTITALICPERCENT") {
    w = BACKEND_GETTEXTWIDTHPERCENT(t, a[3]), h = BACKEND_GETTEXTHEIGHTPERCENT(a[3]);
  } else if (c == "BACKEND_PRINTFONTPERCENT" || c == "BACKEND_PRINTITALICFONTPERCENT" ||
             c == "BACKEND_PRINTPERCENTSTYLED") {
    w = BACKEND_GETTEXTWIDTHFONTPERCENT(t, a[3], a[4]), h = BACKEND_GETTEXTHEIGHTFONTPERCENT(a[3], a[4]);
  } else if (c == "BACKEND_PRINTBYTES" || c == "BACKEND_PRINTBYTE") {
    w = c == "BACKEND_PRINTBYTE" ? 8 : 8 * static_cast<int64_t>(t.size()), h = 8;
  } else if (c.rfind("BACKEND_PRINTALIGNED", 0) == 0 && a.size() >= 8) {
    // x, y, box width, box height, colour, font, across, down[, sx, sy][, alpha]
    const bool scaled = c == "BACKEND_PRINTALIGNEDSCALED" || c == "BACKEND_PRINTALIGNEDSCALEDALPHA";
    w = scaled ? BACKEND_GETTEXTWIDTHSCALEDFONT(t, a[5], a[8]) : BACKEND_GETTEXTWIDTHFONT(t, a[5]);
    h = scaled ? BACKEND_GETTEXTHEIGHTSCALEDFONT(a[5], a[9]) : BACKEND_GETTEXTHEIGHTFONT(a[5]);
    b = BOX{BACKEND_ALIGNEDX(a[0], a[2], w, a[6]), BACKEND_ALIGNEDY(a[1], a[3], h, a[7]), w, h};
    return w > 0 && h > 0;
  } else {
    return false;
  }
  b = BOX{a[0], a[1], w, h};
  return w > 0 && h > 0;
}

inline bool meets(const BOX& a, const BOX& b) {
  return a.X < b.X + b.WIDTH && b.X < a.X + a.WIDTH && a.Y < b.Y + b.HEIGHT && b.Y < a.Y + a.HEIGHT;
}

inline bool holds(const BOX& outer, int64_t x, int64_t y) {
  return x >= outer.X && x < outer.X + outer.WIDTH && y >= outer.Y && y < outer.Y + outer.HEIGHT;
}

inline std::string boxText(const BOX& b) {
  return std::to_string(b.WIDTH) + " x " + std::to_string(b.HEIGHT) + " at " + std::to_string(b.X) + "," +
         std::to_string(b.Y);
}

// The widget's box.
inline BOX boxOf(const WIDGET_STRUCT_* w) { return BOX{w->ABSX, w->ABSY, w->WIDTH, w->HEIGHT}; }

// The widgets painted from the last opaque one under the text's middle on
// (a dialog over the screen is the room of its own texts, not the screen's
// buttons beneath it), in paint order.
inline std::vector<const WIDGET_STRUCT_*> paintedOver(const BOX& t, const std::vector<const WIDGET_STRUCT_*>& order) {
  const int64_t mx = t.X + t.WIDTH / 2, my = t.Y + t.HEIGHT / 2;
  size_t from = 0;
  for (size_t i = 0; i < order.size(); ++i)
    if (screenlook::paintsOpaque(order[i]) && holds(boxOf(order[i]), mx, my)) from = i;
  return std::vector<const WIDGET_STRUCT_*>(order.begin() + static_cast<std::ptrdiff_t>(from), order.end());
}

// The smallest of those widgets under the text's middle, at least as tall as
// the text, that `takes`; null when none.
template <class TAKES>
const WIDGET_STRUCT_* smallestUnder(const BOX& t, const std::vector<const WIDGET_STRUCT_*>& order, TAKES takes) {
  const int64_t mx = t.X + t.WIDTH / 2, my = t.Y + t.HEIGHT / 2;
  const WIDGET_STRUCT_* best = nullptr;
  for (const WIDGET_STRUCT_* w : paintedOver(t, order)) {
    if (w->WIDTH <= 0 || w->HEIGHT < t.HEIGHT || !holds(boxOf(w), mx, my) || !takes(w)) continue;
    if (!best || w->WIDTH * w->HEIGHT < best->WIDTH * best->HEIGHT) best = w;
  }
  return best;
}

// The shown widget a text stands in: the smallest one with a size of its own
// under the text's middle that is at least as tall as the text (a frame's
// line or a swatch holds no text), among those painted over it. Labels are
// texts, not rooms; null when the text stands on the bare canvas.
inline const WIDGET_STRUCT_* roomOf(const BOX& t, const std::vector<const WIDGET_STRUCT_*>& order) {
  return smallestUnder(t, order, [](const WIDGET_STRUCT_* w) { return !LABEL_ISLABEL(w); });
}

// The outlined themed frame a text stands in, found the same way; null when
// the text stands in none. A frame paints its outer line on its edge and its
// inner line three pixels in.
inline const WIDGET_STRUCT_* frameOf(const BOX& t, const std::vector<const WIDGET_STRUCT_*>& order) {
  return smallestUnder(t, order, [](const WIDGET_STRUCT_* w) {
    return w->RENDER == THEMEFRAME_RENDER && w->DATA && w->WIDTH > 6 &&
           static_cast<const THEMEFRAMEDATA*>(w->DATA)->FILLED == 0;
  });
}

// A shown button painted over the text whose box the text meets, though the
// text's middle lies outside it (so it is not the button's own caption);
// null when none.
inline const WIDGET_STRUCT_* buttonOver(const BOX& t, const std::vector<const WIDGET_STRUCT_*>& order) {
  const int64_t mx = t.X + t.WIDTH / 2, my = t.Y + t.HEIGHT / 2;
  for (const WIDGET_STRUCT_* w : paintedOver(t, order))
    if (BUTTON_ISBUTTON(w) && w->WIDTH > 0 && w->HEIGHT > 0 && meets(t, boxOf(w)) && !holds(boxOf(w), mx, my))
      return w;
  return nullptr;
}

// The columns of a frame's inner line, which a text inside it keeps clear of.
constexpr int64_t FRAMEINSET = 4;

// The field being typed in, whose text scrolls under its caret, or a
// one-line field, whose text scrolls sideways inside the field's own clip.
inline bool inScrollingField(const BOX& t, const BOX& clip, const std::vector<const WIDGET_STRUCT_*>& order) {
  // A scrolled text's middle may lie far outside its field: the field's own
  // clip says where it is drawn.
  const BOX& where = clip.WIDTH > 0 && clip.HEIGHT > 0 ? clip : t;
  const auto holdsText = [&](const WIDGET_STRUCT_* f) {
    return holds(BOX{f->ABSX, f->ABSY, f->WIDTH, f->HEIGHT}, where.X + where.WIDTH / 2, where.Y + where.HEIGHT / 2);
  };
  const WIDGET_STRUCT_* focus = WIDGET_FOCUS;
  if (focus && TEXTBOX_DATA(focus) && holdsText(focus)) return true;
  for (const WIDGET_STRUCT_* w : order)
    if (const TEXTBOXDATA* d = TEXTBOX_DATA(w); d && !d->MULTILINE && holdsText(w)) return true;
  return false;
}

// A filled, opaque rectangle the record paints, within its clip: what is
// drawn before it under its area is not seen.
struct COVER {
  size_t AT;
  BOX AREA;
};

// A filled rectangle the entry paints (plain, rounded, or with an alpha of
// its own): true with its area, colour and alpha.
inline bool filledRectangle(const DRAWRECORDENTRY& e, BOX& area, uint32_t& colour, int64_t& alpha) {
  const std::vector<int64_t>& a = e.ARGS;
  bool filled = false;
  alpha = 255;
  if (e.CALL == "BACKEND_RECT" && a.size() >= 6)
    filled = a[5] != 0, colour = static_cast<uint32_t>(a[4]);
  else if (e.CALL == "BACKEND_ROUNDRECT" && a.size() >= 7)
    filled = a[6] != 0, colour = static_cast<uint32_t>(a[5]);
  else if (e.CALL == "BACKEND_RECTEX" && a.size() >= 8)
    filled = a[5] != 0, colour = static_cast<uint32_t>(a[4]), alpha = a[7];
  if (filled) area = BOX{a[0], a[1], a[2], a[3]};
  return filled;
}

inline std::vector<COVER> covers(const std::vector<DRAWRECORDENTRY>& log) {
  std::vector<COVER> found;
  for (size_t i = 0; i < log.size(); ++i) {
    const DRAWRECORDENTRY& e = log[i];
    BOX r;
    uint32_t colour = 0;
    int64_t alpha = 0;
    if (!filledRectangle(e, r, colour, alpha) || alpha < 255 || (colour >> 24) != 0xFF) continue;
    if (e.CLIPWIDTH > 0 && e.CLIPHEIGHT > 0) {
      const int64_t l = std::max(r.X, e.CLIPX), t = std::max(r.Y, e.CLIPY);
      const int64_t rr = std::min(r.X + r.WIDTH, e.CLIPX + e.CLIPWIDTH), b = std::min(r.Y + r.HEIGHT, e.CLIPY + e.CLIPHEIGHT);
      r = BOX{l, t, rr - l, b - t};
    }
    if (r.WIDTH > 0 && r.HEIGHT > 0) found.push_back(COVER{i, r});
  }
  return found;
}

inline bool coveredLater(const std::vector<COVER>& all, size_t at, const BOX& t) {
  for (auto c = all.rbegin(); c != all.rend() && c->AT > at; ++c)
    if (holds(c->AREA, t.X + t.WIDTH / 2, t.Y + t.HEIGHT / 2)) return true;
  return false;
}

// The colour a recorded printer's text is drawn in, and whether it is drawn
// faded (an alpha below 255 given to the printer).
inline uint32_t textColour(const DRAWRECORDENTRY& e, bool& faded) {
  const std::vector<int64_t>& a = e.ARGS;
  const bool aligned = e.CALL.rfind("BACKEND_PRINTALIGNED", 0) == 0;
  faded = e.CALL.size() > 5 && e.CALL.compare(e.CALL.size() - 5, 5, "ALPHA") == 0 && !a.empty() && a.back() < 255;
  return static_cast<uint32_t>(a[aligned ? 4 : 2]);
}

// The fill under the point painted last before entry `at`: true with its
// colour for an opaque one; false when the last thing painted there is
// translucent or nothing is known to be there.
inline bool fillUnder(const std::vector<DRAWRECORDENTRY>& log, size_t at, int64_t x, int64_t y, uint32_t& colour) {
  for (size_t i = at; i-- > 0;) {
    const DRAWRECORDENTRY& e = log[i];
    const std::vector<int64_t>& a = e.ARGS;
    if (e.CALL == "BACKEND_CLEAR" && !a.empty()) {
      colour = static_cast<uint32_t>(a[0]);
      return (colour >> 24) == 0xFF;
    }
    BOX area;
    uint32_t c = 0;
    int64_t alpha = 255;
    if (!filledRectangle(e, area, c, alpha) || !holds(area, x, y)) continue;
    if (e.CLIPWIDTH > 0 && e.CLIPHEIGHT > 0 && !holds(BOX{e.CLIPX, e.CLIPY, e.CLIPWIDTH, e.CLIPHEIGHT}, x, y)) continue;
    colour = c;
    return alpha >= 255 && (c >> 24) == 0xFF;
  }
  return false;
}

inline std::string hexColour(uint32_t c) {
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "#%06X", static_cast<unsigned>(c & 0xFFFFFFu));
  return buffer;
}

// The contrast of a text drawn in `text` over an opaque `fill`, the text's
// own alpha blended over the fill first.
inline double contrastOver(uint32_t text, uint32_t fill) {
  const uint32_t alpha = text >> 24;
  uint32_t seen = 0xFF000000u;
  for (int shift = 0; shift <= 16; shift += 8) {
    const uint32_t t = (text >> shift) & 0xFF, f = (fill >> shift) & 0xFF;
    seen |= ((t * alpha + f * (255 - alpha) + 127) / 255) << shift;
  }
  return BUTTON_LUMINANCECONTRAST(BUTTON_RELATIVELUMINANCE(seen), BUTTON_RELATIVELUMINANCE(fill));
}

// The least contrast a text must have against what is beneath it.
constexpr double LEASTCONTRAST = 4.5;

// "" when every text in the record fits its room; otherwise the faults, one
// a line, each named once. `canvasWidth` x `canvasHeight` is the logical
// canvas the frame was drawn on.
inline std::string faults(const std::vector<DRAWRECORDENTRY>& log, int64_t canvasWidth, int64_t canvasHeight) {
  const BOX canvas{0, 0, canvasWidth, canvasHeight};
  std::vector<std::string> found;
  const auto fault = [&](const std::string& what) {
    if (std::find(found.begin(), found.end(), what) == found.end()) found.push_back(what);
  };
  // A pixel of rounding is allowed each way: an italic or bold face leans
  // or thickens by one.
  constexpr int64_t SLACK = 1;
  const std::vector<COVER> painted = covers(log);
  const std::vector<const WIDGET_STRUCT_*> order = screenlook::paintOrder();
  for (size_t i = 0; i < log.size(); ++i) {
    const DRAWRECORDENTRY& e = log[i];
    BOX t;
    if (!textBox(e, t) || !meets(t, canvas)) continue;
    // What is seen of a text is its part on the canvas: a later fill over
    // that part's middle hides it.
    const int64_t vl = std::max<int64_t>(t.X, 0), vt = std::max<int64_t>(t.Y, 0);
    const BOX seen{vl, vt, std::min(t.X + t.WIDTH, canvasWidth) - vl, std::min(t.Y + t.HEIGHT, canvasHeight) - vt};
    if (coveredLater(painted, i, seen)) continue;
    const BOX clip{e.CLIPX, e.CLIPY, e.CLIPWIDTH, e.CLIPHEIGHT};
    if (e.CLIPWIDTH > 0 && e.CLIPHEIGHT > 0 && !meets(t, clip)) continue;
    if (inScrollingField(t, clip, order)) continue;
    const std::string text = "the text \"" + e.TEXT + "\" (" + boxText(t) + ")";
    if (t.X < -SLACK || t.Y < -SLACK || t.X + t.WIDTH > canvasWidth + SLACK || t.Y + t.HEIGHT > canvasHeight + SLACK) {
      fault(text + " leaves the " + std::to_string(canvasWidth) + " x " + std::to_string(canvasHeight) + " canvas");
      continue;
    }
    if (e.CLIPWIDTH > 0 && (t.X < clip.X - SLACK || t.X + t.WIDTH > clip.X + clip.WIDTH + SLACK)) {
      fault(text + " is cut by its clip " + boxText(clip));
      continue;
    }
    // Read where the text shows: its part inside the clip.
    BOX shown = seen;
    if (e.CLIPWIDTH > 0 && e.CLIPHEIGHT > 0) {
      const int64_t l = std::max(seen.X, clip.X), tp = std::max(seen.Y, clip.Y);
      shown = BOX{l, tp, std::min(seen.X + seen.WIDTH, clip.X + clip.WIDTH) - l,
                  std::min(seen.Y + seen.HEIGHT, clip.Y + clip.HEIGHT) - tp};
    }
    bool faded = false;
    const uint32_t colour = textColour(e, faded);
    uint32_t fill = 0;
    if (!faded && fillUnder(log, i, shown.X + shown.WIDTH / 2, shown.Y + shown.HEIGHT / 2, fill)) {
      const double contrast = contrastOver(colour, fill);
      if (contrast < LEASTCONTRAST) {
        char ratio[32];
        std::snprintf(ratio, sizeof ratio, "%.1f", contrast);
        fault(text + " in " + hexColour(colour) + " on " + hexColour(fill) + " has a contrast of " + ratio +
              " : 1, below 4.5 : 1");
      }
    }
    // A text inside a framed panel keeps clear of the frame's lines: its
    // "..." is not drawn over them.
    if (const WIDGET_STRUCT_* frame = frameOf(t, order);
        frame && (t.X < frame->ABSX + FRAMEINSET - SLACK ||
                  t.X + t.WIDTH > frame->ABSX + frame->WIDTH - FRAMEINSET + SLACK))
      fault(text + " runs over the frame of \"" + std::string(GUITEXT_VIEW(frame->NAME)) + "\" (" +
            boxText(boxOf(frame)) + ")");
    // Nor does it run under a shown button it is not the caption of (a
    // heading under "Map view").
    if (const WIDGET_STRUCT_* button = buttonOver(t, order))
      fault(text + " runs under the button \"" + std::string(GUITEXT_VIEW(button->NAME)) + "\" (" +
            boxText(boxOf(button)) + ")");
    const WIDGET_STRUCT_* room = roomOf(t, order);
    if (room && (t.X < room->ABSX - SLACK || t.X + t.WIDTH > room->ABSX + room->WIDTH + SLACK))
      fault(text + " is wider than \"" + std::string(GUITEXT_VIEW(room->NAME)) + "\" (" +
            boxText(boxOf(room)) + ")");
  }
  std::string all;
  for (size_t i = 0; i < found.size() && i < 8; ++i) all += "\n  " + found[i];
  if (found.size() > 8) all += "\n  and " + std::to_string(found.size() - 8) + " more";
  return all;
}

// The faults of the frame just drawn under the record, with the screen and
// canvas named; "" when there are none.
inline std::string frameFaults() {
  int64_t W = 0, H = 0;
  BACKEND_GETSIZE(&W, &H);
  const std::string found = faults(DRAWRECORD_LOG(), W, H);
  if (found.empty()) return "";
  return "On the " + screenlook::screenName(CLIENT.CURRENTSCREEN) + " screen at " + std::to_string(W) + " x " +
         std::to_string(H) + " texts are drawn past their room or cannot be read:" + found;
}

}  // namespace drawntext
