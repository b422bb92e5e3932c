// The label's text layout: line breaks, wrapping at break characters, the
// line limit with its "...", alignment, styled runs, the mnemonic underline,
// background and border. The same walk measures and paints.
#include <string>

#include "gui/core/focus.h"
#include "gui/core/wide.h"
#include "gui/widgets/label.h"
#include "platform/display.h"
#include "platform/draw.h"
#include "platform/text.h"
#include "platform/theme.h"

namespace {

// The rectangle the text is laid out in: the widget's own, or the inside of
// its border.
struct BOX {
  int64_t X, Y, WIDTH, HEIGHT;
};

const LABELDATA* dataOf(const WIDGET_STRUCT_* w) {
  return LABEL_ISLABEL(w) ? static_cast<const LABELDATA*>(w->DATA) : nullptr;
}

// The byte length of the character at pos: one well-formed UTF-8 sequence,
// or one stray byte.
int64_t characterLength(std::string_view text, int64_t pos) {
  int64_t next = pos;
  BACKEND_READUTF8CODEPOINT(text, &next);
  return next > pos ? next - pos : 1;
}

// Where the last character of text[0, end) begins. A well-formed sequence
// starts on a byte that no forward walk can step over, so the longest one
// that ends exactly at end is the forward walk's last character.
int64_t lastCharacterStart(std::string_view text, int64_t end) {
  for (int64_t back = 4; back >= 2; --back) {
    if (end - back < 0) continue;
    if (characterLength(text.substr(0, static_cast<size_t>(end)), end - back) == back) return end - back;
  }
  return end - 1;
}

std::string_view withoutTrailingSpaces(std::string_view s) {
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  return s;
}

int64_t canvasRight() {
  int64_t w = 0, h = 0;
  BACKEND_GETSIZE(&w, &h);
  return w;
}

int64_t textHeight(const LABELDATA* d) { return LABEL_MEASURETEXTHEIGHT(d->FONT, d->SCALEPERCENT); }

int64_t lineLimit(const LABELDATA* d) {
  return d->MAXLINES >= 1 && d->MAXLINES <= LABEL_MAXLINES ? d->MAXLINES : LABEL_MAXLINES;
}

void printLine(const WIDGET_STRUCT_* w, const LABELDATA* d, const BOX& box, std::string_view line, int64_t yoffset,
               bool* underlined) {
  int64_t x = box.X;
  const int64_t y = GUI_NARROW(static_cast<GUIWIDE>(box.Y) + yoffset);
  if (d->ALIGNED) {
    const int64_t width = LABEL_MEASURETEXTWIDTH(line, d->FONT, d->SCALEPERCENT);
    if (d->HALIGN == TEXTALIGNCENTRE)
      x = GUI_NARROW(static_cast<GUIWIDE>(x) + (static_cast<GUIWIDE>(box.WIDTH) - width) / 2);
    else if (d->HALIGN == TEXTALIGNEND)
      x = GUI_NARROW(static_cast<GUIWIDE>(box.X) + box.WIDTH - width);
  }
  LABEL_PRINTSTYLEDTEXT(x, y, d->TEXTCOLOR, line, d->FONT, d->SCALEPERCENT, d->TEXTSTYLE, d->USETHEMECOLOR);
  if (!d->ALIGNED || *underlined || !w->MNEMONIC) return;
  for (int64_t i = 0; i < static_cast<int64_t>(line.size()); i += characterLength(line, i)) {
    const int64_t length = characterLength(line, i);
    if (length != 1 || GUI_MNEMONICSCANCODE(static_cast<unsigned char>(line[static_cast<size_t>(i)])) != w->MNEMONIC)
      continue;
    const int64_t left = x + LABEL_MEASURETEXTWIDTH(line.substr(0, static_cast<size_t>(i)), d->FONT, d->SCALEPERCENT);
    const int64_t c = LABEL_MEASURETEXTWIDTH(line.substr(static_cast<size_t>(i), 1), d->FONT, d->SCALEPERCENT);
    const int64_t h = textHeight(d);
    if (c >= 1) BACKEND_LINE(left, y + h - 3, left + c - 1, y + h - 3, THEME_GETCLASSICCOLOR(0));
    *underlined = true;
    return;
  }
}

// The bytes of the line, whole characters from its start, whose widths
// together fit the width: where a hard cut without a break would fall.
int64_t fittingBytes(std::string_view line, int64_t width, int64_t font, int64_t scale) {
  const int64_t length = static_cast<int64_t>(line.size());
  GUIWIDE sum = 0;
  for (int64_t pos = 0; pos < length;) {
    const int64_t size = characterLength(line, pos);
    sum += LABEL_MEASURETEXTWIDTH(line.substr(static_cast<size_t>(pos), static_cast<size_t>(size)), font, scale);
    if (sum > width) return pos;
    pos += size;
  }
  return length;
}

int64_t layoutText(const WIDGET_STRUCT_* w, const LABELDATA* d, const BOX& box, bool paint, int64_t yoffset,
                   int64_t* widest) {
  if (widest) *widest = 0;
  const std::string_view text = GUITEXT_VIEW(d->TEXT);
  if (d->ALIGNED && static_cast<int64_t>(text.size()) > LABEL_TEXTCAP) return 0;
  const int64_t font = d->FONT, scale = d->SCALEPERCENT;
  if ((!d->WORDWRAP || box.WIDTH < 1) && !d->ALIGNED) {
    // One run has a room too: what is left of the canvas to its right (a
    // width set without wrapping is a placement, not a room). A run wider
    // than that ends in "..." inside the window, so that no caller can let a
    // long name run off the window by forgetting to fit it.
    const int64_t room = canvasRight() - box.X;
    std::string cut;
    std::string_view run = text;
    int64_t width = LABEL_MEASURETEXTWIDTH(text, font, scale);
    if (room > 0 && width > room) {
      cut = LABEL_ELLIPSIZETEXT(text, room, font, scale);
      run = cut;
      width = LABEL_MEASURETEXTWIDTH(run, font, scale);
    }
    if (widest) *widest = width;
    if (paint) LABEL_PRINTSTYLEDTEXT(box.X, box.Y, d->TEXTCOLOR, run, font, scale, d->TEXTSTYLE, d->USETHEMECOLOR);
    return text.empty() ? 0 : 1;
  }
  const int64_t limit = lineLimit(d);
  int64_t pitch = textHeight(d) + 2;
  if (pitch < 1) pitch = 1;
  int64_t n = 0;
  bool underlined = false;
  std::string_view rest = text;
  const auto emit = [&](std::string_view piece) {
    n += 1;
    if (widest) {
      const int64_t width = LABEL_MEASURETEXTWIDTH(piece, font, scale);
      if (width > *widest) *widest = width;
    }
    if (paint) printLine(w, d, box, piece, GUI_NARROW(static_cast<GUIWIDE>(yoffset) + static_cast<GUIWIDE>(n - 1) * pitch),
                         &underlined);
  };
  while (!rest.empty()) {
    std::string_view line;
    LABEL_TAKELINE(&rest, &line);
    if (line.empty()) {
      if (n + 1 >= limit && !rest.empty())
        emit(LABEL_ELLIPSIZETEXT("", box.WIDTH, font, scale));
      else
        emit("");
      if (n >= limit) return n;
      continue;
    }
    while (!line.empty()) {
      int64_t k = d->WORDWRAP ? LABEL_FITCHARACTERCOUNT(line, box.WIDTH, font, scale)
                              : static_cast<int64_t>(line.size());
      if (k < 1) k = 1;
      std::string_view piece = line.substr(0, static_cast<size_t>(k));
      if (d->WORDWRAP) {
        const std::string_view trimmed = withoutTrailingSpaces(piece);
        if (!trimmed.empty()) piece = trimmed;
      }
      // The last line the limit allows is cut at a character, not at its
      // last break: a long one-word name keeps what fits of itself before
      // the dots instead of vanishing behind them.
      const std::string_view whole = line;
      line.remove_prefix(static_cast<size_t>(k));
      while (!line.empty() && (line.front() == ' ' || line.front() == '\t')) line.remove_prefix(1);
      if (n + 1 >= limit && (!line.empty() || !rest.empty())) {
        const std::string_view cut =
            d->WORDWRAP ? whole.substr(0, static_cast<size_t>(fittingBytes(whole, box.WIDTH, font, scale))) : piece;
        emit(LABEL_ELLIPSIZETEXT(cut.size() > piece.size() ? cut : piece, box.WIDTH, font, scale));
      } else {
        emit(piece);
      }
      if (n >= limit) return n;
    }
  }
  return n;
}

bool boundedGeometry(const BOX& b) {
  return b.WIDTH >= 1 && b.WIDTH <= LABEL_GEOMETRYBOUND && b.HEIGHT >= 1 && b.HEIGHT <= LABEL_GEOMETRYBOUND &&
         b.X >= -LABEL_GEOMETRYBOUND && b.X <= LABEL_GEOMETRYBOUND && b.Y >= -LABEL_GEOMETRYBOUND &&
         b.Y <= LABEL_GEOMETRYBOUND;
}

void renderText(const WIDGET_STRUCT_* w, const LABELDATA* d, const BOX& box) {
  int64_t yoffset = 0;
  if (d->ALIGNED) {
    if (d->TEXT.LENGTH > LABEL_TEXTCAP || !boundedGeometry(box)) return;
    if (d->VALIGN != TEXTALIGNSTART) {
      const int64_t n = layoutText(w, d, box, false, 0, nullptr);
      if (n >= 1) {
        const int64_t block = n * (textHeight(d) + 2) - 2;
        yoffset = d->VALIGN == TEXTALIGNCENTRE ? (box.HEIGHT - block) / 2 : box.HEIGHT - block;
      }
    }
  }
  const bool clip = d->CLIPTOBOUNDS != 0;
  if (clip) {
    if (box.WIDTH < 1 || box.HEIGHT < 1) return;
    BACKEND_SETCLIP(box.X, box.Y, box.WIDTH, box.HEIGHT);
  }
  if (d->HASBACKGROUND && box.WIDTH >= 1 && box.HEIGHT >= 1)
    BACKEND_RECT(box.X, box.Y, box.WIDTH, box.HEIGHT, d->BACKGROUNDCOLOR, true);
  layoutText(w, d, box, true, yoffset, nullptr);
  if (!d->WORDWRAP && !d->ALIGNED) GUI_RENDERMNEMONICUNDERLINE(w, GUITEXT_VIEW(d->TEXT), box.X, box.Y, textHeight(d));
  if (clip) BACKEND_RESETCLIP();
}

}  // namespace

int64_t LABEL_MEASURETEXTWIDTH(std::string_view text, int64_t font, int64_t scale) {
  return scale == 100 ? BACKEND_GETTEXTWIDTHFONT(text, font) : BACKEND_GETTEXTWIDTHFONTPERCENT(text, font, scale);
}

int64_t LABEL_MEASURETEXTHEIGHT(int64_t font, int64_t scale) {
  return scale == 100 ? BACKEND_GETTEXTHEIGHTFONT(font) : BACKEND_GETTEXTHEIGHTFONTPERCENT(font, scale);
}

void LABEL_PRINTSTYLEDTEXT(int64_t x, int64_t y, uint32_t colour, std::string_view text, int64_t font, int64_t scale,
                           int64_t style, int64_t usethemecolour) {
  if (usethemecolour) colour = THEME_GETCOLOR(5);
  if (style == 0 && scale == 100) {
    BACKEND_PRINTFONT(x, y, colour, text, font);
    return;
  }
  const auto print = [&](int64_t at) {
    if (style & 2)
      BACKEND_PRINTITALICFONTPERCENT(at, y, colour, text, font, scale);
    else
      BACKEND_PRINTFONTPERCENT(at, y, colour, text, font, scale);
  };
  print(x);
  if (style & 1) print(x + (scale / 100 > 1 ? scale / 100 : 1));
  const int64_t w = BACKEND_GETTEXTWIDTHFONTPERCENT(text, font, scale);
  const int64_t t = BACKEND_GETTEXTHEIGHTFONTPERCENT(font, scale);
  if (w < 1 || t < 2) return;
  if (style & 4) BACKEND_LINE(x, y + t - 2, x + w - 1, y + t - 2, colour);
  if (style & 8) BACKEND_LINE(x, y + t / 2, x + w - 1, y + t / 2, colour);
}

bool LABEL_ISBREAKCHARACTER(std::string_view character) {
  if (character.size() != 1) return false;
  const char c = character[0];
  return c == ' ' || c == '\t' || c == '/' || c == '\\' || c == '-';
}

int64_t LABEL_FITCHARACTERCOUNT(std::string_view line, int64_t width, int64_t font, int64_t scale) {
  const int64_t length = static_cast<int64_t>(line.size());
  if (length == 0) return 0;
  if (width <= 0) return length;
  GUIWIDE sum = 0;
  int64_t fitted = 0, lastbreak = 0;
  for (int64_t pos = 0; pos < length;) {
    const int64_t size = characterLength(line, pos);
    const std::string_view character = line.substr(static_cast<size_t>(pos), static_cast<size_t>(size));
    sum += LABEL_MEASURETEXTWIDTH(character, font, scale);
    if (sum > width) {
      if (lastbreak > 0) return lastbreak;
      return fitted > 0 ? fitted : size;
    }
    pos += size;
    fitted = pos;
    if (LABEL_ISBREAKCHARACTER(character)) lastbreak = pos;
  }
  return length;
}

std::string LABEL_ELLIPSIZETEXT(std::string_view line, int64_t width, int64_t font, int64_t scale) {
  std::string_view s = withoutTrailingSpaces(line);
  std::string_view e = "...";
  while (!e.empty() && LABEL_MEASURETEXTWIDTH(e, font, scale) > width) e.remove_suffix(1);
  // A text's width is the sum of its characters' advances, so the joined
  // width is kept by taking off each character dropped: one pass, however
  // long the line.
  const GUIWIDE ew = LABEL_MEASURETEXTWIDTH(e, font, scale);
  GUIWIDE sw = LABEL_MEASURETEXTWIDTH(s, font, scale);
  const auto drop = [&](int64_t from) {
    sw -= LABEL_MEASURETEXTWIDTH(s.substr(static_cast<size_t>(from)), font, scale);
    s = s.substr(0, static_cast<size_t>(from));
  };
  // A cut text ends in one ellipsis: the dots of a text already cut before
  // (a name that ends in "...") go with the spaces before the new ones.
  while (!s.empty() && sw + ew > width) {
    drop(lastCharacterStart(s, static_cast<int64_t>(s.size())));
    while (!s.empty() && (s.back() == ' ' || s.back() == '.')) drop(static_cast<int64_t>(s.size()) - 1);
  }
  std::string out(s);
  out += e;
  return out;
}

void LABEL_TAKELINE(std::string_view* rest, std::string_view* line) {
  const size_t cr = rest->find('\r'), lf = rest->find('\n');
  const size_t at = cr < lf ? cr : lf;
  if (at == std::string_view::npos) {
    *line = *rest;
    *rest = {};
    return;
  }
  *line = rest->substr(0, at);
  const size_t skip = (at == cr && at + 1 < rest->size() && (*rest)[at + 1] == '\n') ? 2 : 1;
  rest->remove_prefix(at + skip);
}

int64_t LABEL_LAYOUTTEXT(const WIDGET_STRUCT_* w, bool paint, int64_t yoffset, int64_t* widest) {
  const LABELDATA* d = dataOf(w);
  if (widest) *widest = 0;
  if (!d) return 0;
  return layoutText(w, d, BOX{w->ABSX, w->ABSY, w->WIDTH, w->HEIGHT}, paint, yoffset, widest);
}

void LABEL_RENDER(WIDGET_STRUCT_* w) {
  const LABELDATA* d = dataOf(w);
  if (!d) return;
  const BOX box{w->ABSX, w->ABSY, w->WIDTH, w->HEIGHT};
  if (d->BORDERSTYLE == LABELBORDER_NONE) {
    renderText(w, d, box);
    return;
  }
  if (!boundedGeometry(box)) return;
  BACKEND_SETCLIP(box.X, box.Y, box.WIDTH, box.HEIGHT);
  if (d->HASBACKGROUND) BACKEND_RECT(box.X, box.Y, box.WIDTH, box.HEIGHT, d->BACKGROUNDCOLOR, true);
  const uint32_t outline = THEME_GETCLASSICCOLOR(2);
  BACKEND_RECT(box.X, box.Y, box.WIDTH, box.HEIGHT, outline, false);
  if (d->BORDERSTYLE == LABELBORDER_DOUBLE && box.WIDTH > 2 && box.HEIGHT > 2)
    BACKEND_RECT(box.X + 1, box.Y + 1, box.WIDTH - 2, box.HEIGHT - 2, outline, false);
  if (box.WIDTH > 4 && box.HEIGHT > 4) renderText(w, d, BOX{box.X + 2, box.Y + 2, box.WIDTH - 4, box.HEIGHT - 4});
  BACKEND_RESETCLIP();
}

bool LABEL_GETTEXTSIZE(const WIDGET_STRUCT_* w, int64_t* width, int64_t* height) {
  *width = 0;
  *height = 0;
  const LABELDATA* d = dataOf(w);
  if (!d || d->TEXT.LENGTH > LABEL_TEXTCAP || w->WIDTH < 0 || w->WIDTH > LABEL_GEOMETRYBOUND) return false;
  const int64_t inset = d->BORDERSTYLE != LABELBORDER_NONE ? 2 : 0;
  const int64_t inner = w->WIDTH - 2 * inset;
  if (d->WORDWRAP && inner < 1) return false;
  int64_t widest = 0;
  int64_t n = layoutText(w, d, BOX{w->ABSX + inset, w->ABSY + inset, inner, w->HEIGHT - 2 * inset}, false, 0, &widest);
  if (n < 1) n = 1;
  *width = widest + 2 * inset;
  *height = (textHeight(d) + 2) * n + 2 * inset - 2;
  return true;
}

int64_t LABEL_GETRENDEREDLINECOUNT(const WIDGET_STRUCT_* w) {
  const LABELDATA* d = dataOf(w);
  if (!d) return 0;
  if (d->BORDERSTYLE != LABELBORDER_NONE) {
    if (w->WIDTH - 4 < 1) return 0;
    return layoutText(w, d, BOX{w->ABSX + 2, w->ABSY + 2, w->WIDTH - 4, w->HEIGHT - 4}, false, 0, nullptr);
  }
  return layoutText(w, d, BOX{w->ABSX, w->ABSY, w->WIDTH, w->HEIGHT}, false, 0, nullptr);
}
