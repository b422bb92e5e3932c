// The RTF viewer widget: loading, the visual lines built for the widget's
// width, the scroll clamp, the wheel and the private scroll bar, painting.
#include "gui/viewers/rtfview.h"

#include <new>
#include <string>

#include "common/plainforms.h"
#include "gui/core/guialloc.h"
#include "gui/widgets/scrollbar.h"
#include "platform/draw.h"
#include "platform/input.h"
#include "platform/text.h"

namespace {

// Breaks the reader's runs into lines of fragments and paints them. A load clears the model,
// passes the text to the reader and marks the layout dirty; update and render both go through
// layoutReady, which rebuilds the lines when they are dirty or the widget's width has changed. A
// line names a consecutive range of fragments, a fragment a stretch of one run, and a run a
// stretch of the display text. SCROLLY ties wheel, bar and painting together, and a message in
// ERRORTEXT stops layout until the next load.
constexpr const char* INVALIDWIDGET = "Invalid RTF viewer widget";
constexpr const char* RTFINPUTLIMIT = "The RTF document exceeds the 1 MiB input limit";
constexpr const char* TEXTINPUTLIMIT = "The text document exceeds the 1 MiB input limit";
constexpr const char* LINELIMIT = "The RTF document exceeds the visual line limit";
constexpr const char* FRAGMENTLIMIT = "The RTF document exceeds the line fragment limit";

// With 1,440 twips to the inch this means 96 pixels per inch: an indent of 720 twips becomes 48
// pixels.
constexpr int64_t TWIPSPERPIXEL = 15;
constexpr int64_t ROLEBORDER = 0, ROLEWINDOW = 2, ROLETEXT = 5;

// The widths of the 95 printable ASCII characters for one font and size,
// measured once per build.
constexpr int64_t WIDTHCACHESLOTS = 32;
struct WIDTHCACHEENTRY {
  int64_t FONT, PERCENT;
  int64_t WIDTHS[95];
};
// Only the first COUNT entries are valid; LAST is the index of the one used last. A new build
// resets these two numbers and leaves the old widths in place.
struct WIDTHCACHE {
  int64_t COUNT;
  int64_t LAST;
  WIDTHCACHEENTRY ENTRIES[WIDTHCACHESLOTS];
};

int64_t clampTo(int64_t v, int64_t low, int64_t high) { return v < low ? low : v > high ? high : v; }

// The width the lines are built for: the widget less margins and the bar.
int64_t availableWidth(const WIDGET_STRUCT_* w, const RTFVIEWDATA* d) {
  const int64_t a = w->WIDTH - d->MARGINLEFT - d->MARGINRIGHT - RTFVIEW_SCROLLBARWIDTH;
  // At least 1, because the layout clamps indents to 0..a - 1. A width of 200 with margins of 4
  // gives 200 - 4 - 4 - 15 = 177.
  return a < 1 ? 1 : a;
}

// Adding 50 rounds to the nearest pixel: an ascent of 13 at 150 percent is (1950 + 50) / 100 = 20.
int64_t scaledAscent(int64_t font, int64_t percent) { return (percent * BACKEND_GETFONTASCENT(font) + 50) / 100; }

// Raises the line to hold one more font and never lowers it. Ascent and descent grow separately,
// so fonts of 12 + 3 and 10 + 5 pixels make a line of 12 + 5 = 17.
void RTFVIEW_LINEMETRICS(RTFVIEWLINE& line, int64_t font, int64_t percent) {
  const int64_t ascent = scaledAscent(font, percent);
  int64_t descent = BACKEND_GETTEXTHEIGHTFONTPERCENT(font, percent) - ascent;
  if (descent < 0) descent = 0;
  if (ascent > line.ASCENT) line.ASCENT = ascent;
  if (descent > line.DESCENT) line.DESCENT = descent;
  line.HEIGHT = line.ASCENT + line.DESCENT;
  if (line.HEIGHT < 1) line.HEIGHT = 1;
}

// The plain form (true) of a character the face cannot draw, when it has one.
bool lackedPlainForm(int64_t font, int64_t cp, std::string_view* plain) {
  return cp >= 128 && !BACKEND_HASFONTGLYPH(font, cp) && PLAINFORM_LOOKUP(cp, plain);
}

// Whether the code point at the offset is a combining mark that drops out
// when it cannot be drawn: the character before it, past at most 16 other
// marks, is a letter. Measuring and painting both ask this, so a mark the
// paint leaves out is never measured and one it draws is.
bool markDropsAt(std::string_view text, int64_t offset, int64_t cp) {
  if (!PLAINFORM_ISCOMBININGMARK(cp)) return false;
  int64_t end = offset;
  for (int marks = 0; end > 0 && marks <= 16; ++marks) {
    // Steps back over UTF-8 continuation bytes to the start of the character before end, at most
    // four bytes long.
    int64_t start = end - 1;
    while (start > 0 && end - start < 4 && (static_cast<unsigned char>(text[static_cast<size_t>(start)]) & 0xC0) == 0x80)
      --start;
    int64_t pos = start;
    const int64_t before = BACKEND_READUTF8CODEPOINT(text.substr(0, static_cast<size_t>(end)), &pos);
    if (!PLAINFORM_ISCOMBININGMARK(before)) return PLAINFORM_ISLETTER(before);
    end = start;
  }
  return false;
}

// A fragment's text (length bytes of the display text from start) as its
// face shows it: the characters the face lacks in their plain forms (a
// typographic quote as "'", a pilcrow left out), the rest as written; a
// text of ASCII alone is the text itself, else it is written into the
// buffer. The model keeps the characters themselves.
std::string_view shownText(std::string_view display, int64_t start, int64_t length, int64_t font, std::string& out) {
  // The view returned points into the display text or into out, so it holds only until out is next
  // written; the painter finishes one fragment before asking for another.
  const std::string_view text = display.substr(static_cast<size_t>(start), static_cast<size_t>(length));
  size_t ascii = 0;
  while (ascii < text.size() && static_cast<unsigned char>(text[ascii]) < 0x80) ++ascii;
  if (ascii == text.size()) return text;
  out.clear();
  out.reserve(text.size());
  int64_t pos = 0;
  while (pos < length) {
    const int64_t before = pos;
    const auto byte = static_cast<unsigned char>(text[static_cast<size_t>(pos)]);
    if (byte < 0x80) {
      out.push_back(text[static_cast<size_t>(pos++)]);
      continue;
    }
    const int64_t cp = BACKEND_READUTF8CODEPOINT(text, &pos);
    if (pos <= before) pos = before + 1;
    // A mark the face cannot draw drops out after a letter, as the HTML
    // viewer drops it; the letter may stand in the fragment before.
    if (!BACKEND_HASFONTGLYPH(font, cp) && markDropsAt(display, start + before, cp)) continue;
    std::string_view plain;
    if (lackedPlainForm(font, cp, &plain))
      out.append(plain);
    else
      out.append(text.substr(static_cast<size_t>(before), static_cast<size_t>(pos - before)));
  }
  return out;
}

// The code point at the offset with its width and byte length; a byte that
// does not decode stands for "?".
int64_t RTFVIEW_MEASURECHARACTER(const RTFVIEWDATA* d, WIDTHCACHE& cache, const RTFVIEWRUN& run, int64_t offset,
                                 int64_t* bytes) {
  const std::string_view text(d->DISPLAYTEXT, static_cast<size_t>(d->DISPLAYLENGTH));
  int64_t pos = offset;
  int64_t cp = static_cast<unsigned char>(text[static_cast<size_t>(offset)]);
  if (cp < 0x80) {
    pos = offset + 1;
  } else {
    // A malformed byte reads as one "?", measured as such through the cache.
    cp = BACKEND_READUTF8CODEPOINT(text, &pos);
    if (pos <= offset || pos > d->DISPLAYLENGTH) {
      pos = offset + 1;
      cp = '?';
    }
  }
  *bytes = pos - offset;
  if (cp >= 32 && cp <= 126) {
    // Consecutive characters mostly share their run: the last entry used is
    // tried first.
    const WIDTHCACHEENTRY& recent = cache.ENTRIES[cache.LAST];
    // COUNT is tested first because entry 0 may still hold a match from an earlier build.
    if (cache.COUNT > 0 && recent.FONT == run.FONT && recent.PERCENT == run.FONTPERCENT) return recent.WIDTHS[cp - 32];
    for (int64_t i = 0; i < cache.COUNT; ++i)
      if (cache.ENTRIES[i].FONT == run.FONT && cache.ENTRIES[i].PERCENT == run.FONTPERCENT) {
        cache.LAST = i;
        return cache.ENTRIES[i].WIDTHS[cp - 32];
      }
    // A new font and size measures all 95 characters at once. Once 32 pairs are held, further ones
    // are measured character by character below.
    if (cache.COUNT < WIDTHCACHESLOTS) {
      cache.LAST = cache.COUNT;
      WIDTHCACHEENTRY& e = cache.ENTRIES[cache.COUNT++];
      e.FONT = run.FONT;
      e.PERCENT = run.FONTPERCENT;
      for (int64_t c = 32; c <= 126; ++c) {
        const char one = static_cast<char>(c);
        e.WIDTHS[c - 32] = BACKEND_GETTEXTWIDTHFONTPERCENT(std::string_view(&one, 1), run.FONT, run.FONTPERCENT);
      }
      return e.WIDTHS[cp - 32];
    }
    const char one = static_cast<char>(cp);
    return BACKEND_GETTEXTWIDTHFONTPERCENT(std::string_view(&one, 1), run.FONT, run.FONTPERCENT);
  }
  // A dropped mark takes no room, but its bytes are already reported, so it stays in the fragment
  // and painting drops it by the same test.
  if (!BACKEND_HASFONTGLYPH(run.FONT, cp) && markDropsAt(text, offset, cp)) return 0;
  std::string_view plain;
  if (lackedPlainForm(run.FONT, cp, &plain)) return BACKEND_GETTEXTWIDTHFONTPERCENT(plain, run.FONT, run.FONTPERCENT);
  return BACKEND_GETTEXTWIDTHFONTPERCENT(text.substr(static_cast<size_t>(offset), static_cast<size_t>(*bytes)),
                                         run.FONT, run.FONTPERCENT);
}

// Opens a line whose fragments start at the table's current end, so fragments may be appended only
// to the newest line. The paragraph's font sets a first height, and Y stays 0 until
// RTFVIEW_BUILDLAYOUT stacks the lines.
bool RTFVIEW_ADDLINE(RTFVIEWDATA* d, const RTFVIEWPARAGRAPH& p, int64_t left, int64_t right) {
  if (d->LINECOUNT >= RTFVIEW_MAXLINES) {
    if (d->ERRORTEXT.empty()) d->ERRORTEXT = LINELIMIT;
    return false;
  }
  RTFVIEWLINE& line = d->LINES[d->LINECOUNT++];
  line = RTFVIEWLINE{d->FRAGMENTCOUNT, 0, p.ALIGNMENT, left, right, 0, 0, 0, 0, 0};
  RTFVIEW_LINEMETRICS(line, p.FONT, p.FONTPERCENT);
  return true;
}

// The width of the word starting at (run, offset): up to the next space or
// the paragraph's end, stopping once it exceeds the room.
int64_t wordWidth(const RTFVIEWDATA* d, WIDTHCACHE& cache, const RTFVIEWPARAGRAPH& p, int64_t runindex,
                  int64_t offset, int64_t room) {
  // The sum continues across runs, so a word that is half bold is measured as one. Only an ASCII
  // space ends it, a byte that cannot occur inside a longer UTF-8 character.
  int64_t sum = 0;
  for (int64_t r = runindex; r < p.FIRSTRUN + p.RUNCOUNT; ++r) {
    const RTFVIEWRUN& run = d->RUNS[r];
    int64_t o = r == runindex ? offset : run.START;
    while (o < run.START + run.LENGTH) {
      if (d->DISPLAYTEXT[o] == ' ') return sum;
      int64_t bytes = 1;
      sum += RTFVIEW_MEASURECHARACTER(d, cache, run, o, &bytes);
      if (sum > room) return sum;
      o += bytes;
    }
  }
  return sum;
}

// Fills lines greedily, measuring a word ahead at its first character. With room for 100 pixels
// and 70 used, a word of 40 makes 110 and moves to a new line; a word of 120 moves too and is then
// split before the character that would pass 100. False means that a table is full.
bool RTFVIEW_LAYOUTPARAGRAPH(RTFVIEWDATA* d, WIDTHCACHE& cache, const RTFVIEWPARAGRAPH& p, int64_t a) {
  const int64_t left = clampTo(p.LEFTINDENT / TWIPSPERPIXEL, 0, a - 1);
  const int64_t right = clampTo(p.RIGHTINDENT / TWIPSPERPIXEL, 0, a - 1);
  // A negative first indent hangs the first line out to the left: 720 and -360 twips give 48 - 24
  // = 24 pixels.
  const int64_t firstleft = clampTo(left + p.FIRSTINDENT / TWIPSPERPIXEL, 0, a - 1);
  const auto roomFor = [a, right](int64_t lineleft) {
    const int64_t room = a - lineleft - right;
    return room < 1 ? 1 : room;
  };
  if (!RTFVIEW_ADDLINE(d, p, firstleft, right)) return false;
  int64_t room = roomFor(firstleft);
  const auto newLine = [&]() {
    if (!RTFVIEW_ADDLINE(d, p, left, right)) return false;
    room = roomFor(left);
    return true;
  };
  // Set at the start and by spaces, cleared once a word has been measured. It lives outside the
  // run loop, so a change of format inside a word does not start another.
  bool wordmaystart = true;
  for (int64_t r = p.FIRSTRUN; r < p.FIRSTRUN + p.RUNCOUNT; ++r) {
    const RTFVIEWRUN& run = d->RUNS[r];
    int64_t o = run.START;
    while (o < run.START + run.LENGTH) {
      int64_t bytes = 1;
      const int64_t cw = RTFVIEW_MEASURECHARACTER(d, cache, run, o, &bytes);
      const bool space = d->DISPLAYTEXT[o] == ' ';
      RTFVIEWLINE* line = &d->LINES[d->LINECOUNT - 1];
      if (!space && wordmaystart) {
        const int64_t word = wordWidth(d, cache, p, r, o, room);
        if (line->FRAGMENTCOUNT > 0 && line->WIDTH + word > room && !newLine()) return false;
        wordmaystart = false;
      }
      if (space) wordmaystart = true;
      line = &d->LINES[d->LINECOUNT - 1];
      // A word wider than the room is broken between characters.
      if (line->FRAGMENTCOUNT > 0 && line->WIDTH + cw > room) {
        if (!newLine()) return false;
        line = &d->LINES[d->LINECOUNT - 1];
      }
      RTFVIEWFRAGMENT* last = line->FRAGMENTCOUNT > 0 ? &d->FRAGMENTS[d->FRAGMENTCOUNT - 1] : nullptr;
      // A fragment is one unbroken stretch of one run on one line, so that a single call can print
      // it.
      if (!last || last->RUN != r || last->START + last->LENGTH != o) {
        if (d->FRAGMENTCOUNT >= RTFVIEW_MAXFRAGMENTS) {
          if (d->ERRORTEXT.empty()) d->ERRORTEXT = FRAGMENTLIMIT;
          return false;
        }
        d->FRAGMENTS[d->FRAGMENTCOUNT++] = RTFVIEWFRAGMENT{r, o, 0};
        ++line->FRAGMENTCOUNT;
        last = &d->FRAGMENTS[d->FRAGMENTCOUNT - 1];
        RTFVIEW_LINEMETRICS(*line, run.FONT, run.FONTPERCENT);
      }
      last->LENGTH += bytes;
      line->WIDTH += cw;
      o += bytes;
    }
  }
  return true;
}

// Empties the model by its counts: table entries, the display buffer, margins and colours stay.
// Clearing ERRORTEXT lets the layout run again, and the dirty flag forces it even at an unchanged
// width.
void resetModel(RTFVIEWDATA* d) {
  d->DISPLAYLENGTH = 0;
  d->ERRORTEXT.clear();
  d->PARAGRAPHCOUNT = d->RUNCOUNT = d->LINECOUNT = d->FRAGMENTCOUNT = 0;
  d->FONTCOUNT = d->COLORCOUNT = 0;
  d->TOPLINE = d->LASTTOPLINE = d->SCROLLY = d->CONTENTHEIGHT = d->DEFAULTFONT = 0;
  d->PENDINGHIGHSURROGATE = 0;
  d->LAYOUTDIRTY = -1;
}

bool load(WIDGET_STRUCT_* w, std::string_view text, bool rtf) {
  RTFVIEWDATA* d = RTFVIEW_DATA(w);
  if (!d) return false;
  d->SOURCE.assign(text);
  d->ISRTF = rtf ? -1 : 0;
  // The reset clears ERRORTEXT, so it must come before the length check writes its message. An
  // overlong text therefore still replaces the old document.
  resetModel(d);
  if (static_cast<int64_t>(text.size()) > RTFVIEW_MAXINPUT) {
    d->ERRORTEXT = rtf ? RTFINPUTLIMIT : TEXTINPUTLIMIT;
    return false;
  }
  return rtf ? RTFVIEW_PARSERTF(d, text) : RTFVIEW_PARSEPLAINTEXT(d, text);
}

// Builds on demand, so several changes between two calls cost one layout. A failed build has set
// ERRORTEXT, which keeps it from being tried again. The height matters only to the scroll clamp.
bool layoutReady(WIDGET_STRUCT_* w, RTFVIEWDATA* d) {
  if (!d->ERRORTEXT.empty()) return false;
  if (d->LAYOUTDIRTY || d->LAYOUTWIDTH != w->WIDTH) return RTFVIEW_BUILDLAYOUT(w, d);
  return true;
}

}  // namespace

// The DESTROY callback serves as the type tag that makes the cast of DATA valid. After destruction
// DATA is null.
RTFVIEWDATA* RTFVIEW_DATA(const WIDGET_STRUCT_* w) {
  return w && w->DESTROY == RTFVIEW_DESTROY ? static_cast<RTFVIEWDATA*>(w->DATA) : nullptr;
}

WIDGET_STRUCT_* RTFVIEW_CREATE(std::string_view name, int64_t x, int64_t y, int64_t width, int64_t height) {
  WIDGET_STRUCT_* w = GUI_CREATENAMEDWIDGET(name, x, y, width, height);
  if (!w) return nullptr;
  void* block = GUI_ALLOCATE(sizeof(RTFVIEWDATA));
  WIDGET_STRUCT_* bar = block ? SCROLLBAR_CREATEPRIVATE(name, x, y, width, height, RTFVIEW_SCROLLBARWIDTH) : nullptr;
  // Both allocations precede the construction of the record, so a failure leaves raw memory to
  // give back and no destructor to run.
  if (!bar) {
    GUI_RELEASE(block);
    GUI_FREEUNREGISTEREDWIDGET(w);
    return nullptr;
  }
  // The empty parentheses zero the plain fields, so the counts start at 0 and DISPLAYTEXT at null.
  auto* d = new (block) RTFVIEWDATA();
  d->SCROLLBAR = bar;
  d->LAYOUTDIRTY = -1;
  d->MARGINLEFT = 4;
  d->MARGINTOP = 1;
  d->MARGINRIGHT = 4;
  d->MARGINBOTTOM = 1;
  w->VISIBLE = -1;
  w->ENABLED = -1;
  w->RENDER = RTFVIEW_RENDER;
  w->UPDATE = RTFVIEW_UPDATE;
  w->DESTROY = RTFVIEW_DESTROY;
  w->DATA = d;
  return w;
}

void RTFVIEW_DESTROY(WIDGET_STRUCT_* w) {
  RTFVIEWDATA* d = RTFVIEW_DATA(w);
  if (!d) return;
  SCROLLBAR_DISPOSEPRIVATE(&d->SCROLLBAR);
  // The widget's theme may point into the record about to be released; a theme set from elsewhere
  // is left alone.
  if (w->THEME == &d->THEME) w->THEME = nullptr;
  GUI_RELEASE(d->DISPLAYTEXT);
  // Pairs with the placement new and frees the strings. The display buffer is a raw pointer, hence
  // its own release above.
  d->~RTFVIEWDATA();
  GUI_RELEASE(d);
  w->DATA = nullptr;
}

bool RTFVIEW_SETRTF(WIDGET_STRUCT_* w, std::string_view text) { return load(w, text, true); }
bool RTFVIEW_SETPLAINTEXT(WIDGET_STRUCT_* w, std::string_view text) { return load(w, text, false); }

std::string RTFVIEW_GETERROR(const WIDGET_STRUCT_* w) {
  const RTFVIEWDATA* d = RTFVIEW_DATA(w);
  return d ? d->ERRORTEXT : INVALIDWIDGET;
}

void RTFVIEW_SETCOLORS(WIDGET_STRUCT_* w, uint32_t background, uint32_t text) {
  RTFVIEWDATA* d = RTFVIEW_DATA(w);
  if (!d) return;
  THEME_INITDIALOG(d->THEME);
  d->THEME.FLATFACE = background;
  d->THEME.WINDOW = background;
  d->THEME.TEXT = text;
  w->THEME = &d->THEME;
}

void RTFVIEW_SETMARGINS(WIDGET_STRUCT_* w, int64_t left, int64_t top, int64_t right, int64_t bottom) {
  RTFVIEWDATA* d = RTFVIEW_DATA(w);
  if (!d) return;
  for (int64_t m : {left, top, right, bottom})
    if (m < 0 || m > RTFVIEW_MAXMARGIN) return;
  d->MARGINLEFT = left;
  d->MARGINTOP = top;
  d->MARGINRIGHT = right;
  d->MARGINBOTTOM = bottom;
  // layoutReady compares only the widget's width, so the flag has to announce changed margins.
  d->LAYOUTDIRTY = -1;
}

bool RTFVIEW_BUILDLAYOUT(WIDGET_STRUCT_* w, RTFVIEWDATA* d) {
  if (!w || !d || !d->ERRORTEXT.empty()) return false;
  d->LINECOUNT = d->FRAGMENTCOUNT = d->CONTENTHEIGHT = 0;
  d->LAYOUTWIDTH = w->WIDTH;
  const int64_t a = availableWidth(w, d);
  // The cache is about 25 KB: kept off the stack, and refilled per build.
  static WIDTHCACHE cache;
  cache.COUNT = cache.LAST = 0;
  for (int64_t i = 0; i < d->PARAGRAPHCOUNT; ++i)
    if (!RTFVIEW_LAYOUTPARAGRAPH(d, cache, d->PARAGRAPHS[i], a)) return false;
  // A paragraph adds at least one line, so this runs only without paragraphs; the first table slot
  // then lends its alignment and font to one empty line.
  if (d->LINECOUNT == 0 && !RTFVIEW_ADDLINE(d, d->PARAGRAPHS[0], 0, 0)) return false;
  // Positions wait until here because fragments can raise a line's height. Heights of 16, 20 and
  // 16 give Y of 0, 16 and 36 and a content height of 52.
  for (int64_t i = 0; i < d->LINECOUNT; ++i) {
    d->LINES[i].Y = d->CONTENTHEIGHT;
    d->CONTENTHEIGHT += d->LINES[i].HEIGHT;
  }
  d->LAYOUTDIRTY = 0;
  return true;
}

// Must follow a change to the position, the height or the layout, as the top line and the bar's
// range come from here. With 500 pixels of content and a viewport of 100 the maximum is 400, so a
// position of 450 becomes 400.
void RTFVIEW_CLAMPSCROLL(WIDGET_STRUCT_* w) {
  RTFVIEWDATA* d = RTFVIEW_DATA(w);
  if (!d) return;
  int64_t viewport = w->HEIGHT - d->MARGINTOP - d->MARGINBOTTOM;
  if (viewport < 1) viewport = 1;
  int64_t maximum = d->CONTENTHEIGHT - viewport;
  if (maximum < 0) maximum = 0;
  d->SCROLLY = clampTo(d->SCROLLY, 0, maximum);
  int64_t top = 0;
  while (top + 1 < d->LINECOUNT && d->LINES[top + 1].Y <= d->SCROLLY) ++top;
  d->TOPLINE = d->LASTTOPLINE = top;
  if (WIDGET_STRUCT_* bar = d->SCROLLBAR) {
    auto* s = static_cast<SCROLLBARDATA*>(bar->DATA);
    s->MINIMUM = 0;
    s->MAXIMUM = maximum;
    s->PAGE = viewport;
    s->LARGECHANGE = viewport;
    s->VALUE = d->SCROLLY;
    bar->VISIBLE = maximum > 0 ? -1 : 0;
  }
}

void RTFVIEW_UPDATE(WIDGET_STRUCT_* w) {
  RTFVIEWDATA* d = RTFVIEW_DATA(w);
  if (!d || !layoutReady(w, d)) return;
  const int64_t wheel = INPUT_MOUSEWHEEL();
  const int64_t mx = INPUT_MOUSEX(), my = INPUT_MOUSEY();
  // The bar begins at WIDTH - 15, so ending at WIDTH - 16 leaves out a pointer over it.
  if (wheel != 0 && mx >= w->ABSX && mx <= w->ABSX + w->WIDTH - 16 && my >= w->ABSY &&
      my <= w->ABSY + w->HEIGHT - 1) {
    // A wheel value of 1 moves up by three top line heights, 48 pixels for a line of 16.
    const int64_t step = d->LINECOUNT > 0 ? d->LINES[d->TOPLINE].HEIGHT : 16;
    d->SCROLLY -= wheel * 3 * step;
    RTFVIEW_CLAMPSCROLL(w);
  }
  WIDGET_STRUCT_* bar = d->SCROLLBAR;
  if (!bar) return;
  // The bar is not in the widget tree: its absolute place is written here.
  bar->X = bar->ABSX = w->ABSX + w->WIDTH - RTFVIEW_SCROLLBARWIDTH;
  bar->Y = bar->ABSY = w->ABSY;
  bar->WIDTH = RTFVIEW_SCROLLBARWIDTH;
  bar->HEIGHT = w->HEIGHT;
  bar->EFFECTIVEVISIBLE = bar->VISIBLE;
  bar->EFFECTIVEENABLED = w->EFFECTIVEENABLED;
  // The bar must hold the current position before its own update, since the value it has
  // afterwards becomes the new position.
  RTFVIEW_CLAMPSCROLL(w);
  if (bar->UPDATE) bar->UPDATE(bar);
  d->SCROLLY = static_cast<SCROLLBARDATA*>(bar->DATA)->VALUE;
  RTFVIEW_CLAMPSCROLL(w);
}

void RTFVIEW_RENDER(WIDGET_STRUCT_* w) {
  RTFVIEWDATA* d = RTFVIEW_DATA(w);
  if (!d) return;
  if (!layoutReady(w, d)) {
    BACKEND_RECT(w->ABSX, w->ABSY, w->WIDTH, w->HEIGHT, THEME_GETCOLOR(ROLEWINDOW), true);
    BACKEND_SETCLIP(w->ABSX + 2, w->ABSY + 2, w->WIDTH - 4, w->HEIGHT - 4);
    BACKEND_PRINTFONT(w->ABSX + 4, w->ABSY + 4, THEME_GETCOLOR(ROLETEXT), d->ERRORTEXT, 0);
    BACKEND_RESETCLIP();
    return;
  }
  // Needed even without scrolling: a rebuild or a new height changes the range and the top line.
  RTFVIEW_CLAMPSCROLL(w);
  BACKEND_RECT(w->ABSX, w->ABSY, w->WIDTH, w->HEIGHT, THEME_GETCOLOR(ROLEWINDOW), true);
  BACKEND_RECT(w->ABSX, w->ABSY, w->WIDTH, w->HEIGHT, THEME_GETCOLOR(ROLEBORDER), false);
  // Leaves before a clip without width or height would be set. The 17 is the bar's 15 pixels and
  // one on either side of the clip.
  if (w->WIDTH - 17 < 1 || d->MARGINTOP + d->MARGINBOTTOM >= w->HEIGHT) return;
  BACKEND_SETCLIP(w->ABSX + 1, w->ABSY + d->MARGINTOP, w->WIDTH - 17, w->HEIGHT - d->MARGINTOP - d->MARGINBOTTOM);
  const int64_t a = availableWidth(w, d);
  const int64_t bottom = w->ABSY + w->HEIGHT - d->MARGINBOTTOM;
  const uint32_t automatic = THEME_GETCOLOR(ROLETEXT);
  std::string shown;
  for (int64_t i = d->TOPLINE; i < d->LINECOUNT; ++i) {
    const RTFVIEWLINE& line = d->LINES[i];
    const int64_t ly = w->ABSY + d->MARGINTOP + line.Y - d->SCROLLY;
    if (ly >= bottom) break;
    int64_t m = a - line.LEFTINDENT - line.RIGHTINDENT;
    if (m < 1) m = 1;
    int64_t x = w->ABSX + d->MARGINLEFT + line.LEFTINDENT;
    // With 177 pixels to fill and a line of 77, centring shifts by 50 and end alignment by 100.
    if (line.ALIGNMENT == TEXTALIGNCENTRE) x += (m - line.WIDTH) / 2;
    if (line.ALIGNMENT == TEXTALIGNEND) x += m - line.WIDTH;
    for (int64_t f = line.FIRSTFRAGMENT; f < line.FIRSTFRAGMENT + line.FRAGMENTCOUNT; ++f) {
      const RTFVIEWFRAGMENT& frag = d->FRAGMENTS[f];
      const RTFVIEWRUN& run = d->RUNS[frag.RUN];
      const std::string_view text = shownText(std::string_view(d->DISPLAYTEXT, static_cast<size_t>(d->DISPLAYLENGTH)),
                                              frag.START, frag.LENGTH, run.FONT, shown);
      const uint32_t colour = run.AUTOCOLOR ? automatic : run.COLOR;
      // Puts all fonts on one baseline: an ascent of 12 on a line with 20 starts 8 pixels lower.
      const int64_t y = ly + line.ASCENT - scaledAscent(run.FONT, run.FONTPERCENT);
      const auto print = [&](int64_t px) {
        if (run.ITALIC)
          BACKEND_PRINTITALICFONTPERCENT(px, y, colour, text, run.FONT, run.FONTPERCENT);
        else
          BACKEND_PRINTFONTPERCENT(px, y, colour, text, run.FONT, run.FONTPERCENT);
      };
      print(x);
      // The bold face is bold already; any other face is struck twice.
      if (run.BOLD && run.FONT != BACKEND_ARIAL12BOLDFONT) print(x + 1);
      // Measured on the text as shown, so the next fragment starts where this one ends. Text that
      // dropped out entirely has no width and gets no underline.
      const int64_t width = BACKEND_GETTEXTWIDTHFONTPERCENT(text, run.FONT, run.FONTPERCENT);
      if (run.UNDERLINE && width > 0)
        BACKEND_LINE(x, ly + line.ASCENT + 1, x + width - 1, ly + line.ASCENT + 1, colour);
      x += width;
    }
  }
  // The bar lies outside the text's clip, so the clip has to go first.
  BACKEND_RESETCLIP();
  if (d->SCROLLBAR && d->SCROLLBAR->VISIBLE && d->SCROLLBAR->RENDER) d->SCROLLBAR->RENDER(d->SCROLLBAR);
}
