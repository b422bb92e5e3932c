// Scroll metrics of a text box: the metrics cache, the owned bars' place and
// range, wheel and bar presses, and keeping the caret in view.
#include <algorithm>
#include <string>

#include "gui/core/wide.h"
#include "gui/textbox/textboxinternal.h"
#include "gui/widgets/scrollbar.h"
#include "platform/input.h"
#include "platform/text.h"

namespace {

constexpr int64_t BARSPACE = 17;

void putWord(std::string& key, int64_t v) {
  const uint64_t u = static_cast<uint64_t>(v);
  char bytes[8];
  for (int i = 0; i < 8; ++i) bytes[i] = static_cast<char>((u >> (8 * i)) & 0xFF);
  key.append(bytes, 8);
}

bool trackedForm(const TEXTBOXDATA* d) {
  return d->OBSERVESERIALS && !d->TEXTDISPLAYHANDLER && !d->TEXTCOLORHANDLER && !d->TEXTSTYLEHANDLER &&
         !d->TEXTINDICATORHANDLER && !d->LINEVISIBILITYHANDLER && !d->RENDERSTATEHANDLER && !d->METRICSSTATEHANDLER &&
         d->MASKCHAR == 0;
}

// The layout part of a key, with room for a tracked key's serial and
// length: made in one allocation rather than grown word by word. An
// untracked key takes its text only after a miss.
std::string buildKey(const WIDGET_STRUCT_* w, const TEXTBOXDATA* d, const std::string& state) {
  std::string key;
  key.reserve(20 * 8 + state.size());
  for (int64_t v : {w->WIDTH, w->HEIGHT, BACKEND_GETFONTGENERATION(), d->MULTILINE, d->WORDWRAP, d->VSCROLLBARMODE,
                    d->HSCROLLBARMODE, d->LINENUMBERS, d->LINENUMBERVISIBILITY, d->FOLDGUTTERWIDTH, d->FONT,
                    d->FONTSCALE, d->ZOOM, d->LINESPACING, d->TEXTSTYLE})
    putWord(key, v);
  putWord(key, static_cast<int64_t>(reinterpret_cast<uintptr_t>(d->LINEVISIBILITYHANDLER)));
  putWord(key, static_cast<int64_t>(reinterpret_cast<uintptr_t>(d->METRICSSTATEHANDLER)));
  if (d->LINEVISIBILITYHANDLER) {
    if (!d->METRICSSTATEHANDLER) {
      putWord(key, d->CARET);
    } else {
      putWord(key, static_cast<int64_t>(state.size()));
      key += state;
    }
  }
  return key;
}

SCROLLBARDATA* barData(WIDGET_STRUCT_* bar) { return bar ? static_cast<SCROLLBARDATA*>(bar->DATA) : nullptr; }

int64_t maxY(const WIDGET_STRUCT_* w, const TEXTBOXDATA* d) {
  return std::max<int64_t>(0, d->VISUALLINECOUNT - TEXTBOX_VISIBLELINECOUNT(w, d));
}

// The counts of one full pass. Rows depend on the content width only when
// they wrap, and a count that calls no line-visibility handler has no other
// effect, so a count at a width already counted is taken again rather than
// walked again; an unwrapped text is walked once, building the checkpoints
// the final count would build. With a line-visibility handler every count
// walks, as the handler expects its calls.
struct RowCount {
  std::string_view TEXT;
  WIDGET_STRUCT_* W;
  TEXTBOXDATA* D;
  bool CHECKPOINTS;
  bool KNOWN = false, WITHCHECKPOINTS = false;
  int64_t WIDTH = 0, COUNT = 0;
  // Given, the final wrapped walk also measures the widest line into it,
  // and MEASURED says it did.
  int64_t* WIDEST = nullptr;
  bool MEASURED = false;

  // Unwrapped rows are whole lines at any width, and the shown ones are
  // those the line-visibility handler shows: a handler is asked about a
  // line once a pass, as the pass asks the metrics-state handler once.
  bool reusable(int64_t width) const {
    return KNOWN && (!D->WORDWRAP || (!D->LINEVISIBILITYHANDLER && width == WIDTH));
  }
  int64_t walk(int64_t width, bool build, int64_t* widest = nullptr) {
    if (build) D->METRICSROWCOUNT = 0;
    COUNT = widest ? textBoxCountWrappedRows(TEXT, width, D, build ? -1 : 0, *widest)
                   : TEXTBOX_COUNTVISUALLINES(TEXT, D->WORDWRAP, width, D, build ? -1 : 0);
    MEASURED = MEASURED || widest != nullptr;
    KNOWN = true;
    WITHCHECKPOINTS = build;
    WIDTH = width;
    return COUNT;
  }
  // Whether the rows are more than fit, which shows a vertical bar set to
  // TEXTBOXSCROLLBARNEEDED. A bar once shown stays shown, so a shown bar
  // needs no second count.
  bool moreThanFit() {
    if (D->VSCROLLBARSHOWN && !D->LINEVISIBILITYHANDLER) return true;
    const int64_t width = TEXTBOX_CONTENTWIDTH(W, D), fit = TEXTBOX_VISIBLELINECOUNT(W, D);
    if (reusable(width)) return fit < COUNT;
    // Wrapped rows are counted at this width only to learn whether they
    // are more than fit: the walk stops at the first row too many.
    if (D->WORDWRAP && !D->LINEVISIBILITYHANDLER) return moreRowsThan(width, fit);
    return fit < walk(width, CHECKPOINTS && !D->LINEVISIBILITYHANDLER);
  }
  bool moreRowsThan(int64_t width, int64_t fit) {
    int64_t next = 0, start = 0, end = 0, line = 0, linestart = 0, rowline = 0, rowlinestart = 0, count = 0;
    while (TEXTBOX_NEXTVISIBLEVISUALLINE(TEXT, next, D->WORDWRAP, width, start, end, D, line, linestart, rowline,
                                         rowlinestart))
      if (++count > fit) return true;
    // the whole text was walked: its count is known
    KNOWN = true;
    WITHCHECKPOINTS = false;
    WIDTH = width;
    COUNT = std::max<int64_t>(count, 1);
    return fit < COUNT;
  }
  // The stored count, with the checkpoints when the pass builds them.
  int64_t final() {
    const int64_t width = TEXTBOX_CONTENTWIDTH(W, D);
    if (reusable(width) && !CHECKPOINTS) {
      D->METRICSROWCOUNT = 0;
      return COUNT;
    }
    if (reusable(width) && WITHCHECKPOINTS) return COUNT;
    return walk(width, CHECKPOINTS, WIDEST);
  }
};

// The record's own text that a view of the visual text shows, or none.
const GUITEXT* sourceOf(const TEXTBOXDATA* d, std::string_view v) {
  for (const GUITEXT* t : {&d->TEXT, &d->MASKEDTEXT, &d->DISPLAYTEXT})
    if (t->BYTES && t->BYTES == v.data() && t->LENGTH == static_cast<int64_t>(v.size())) return t;
  return nullptr;
}

// Whether nothing was written to the key or to the text since the last
// pass saw the key end with this very text.
bool seenUnchanged(const TEXTBOXDATA* d, std::string_view v) {
  return textBoxMetricsSawText(d, v) && d->METRICSKEYSTAMP != 0 && d->METRICSTEXT.STAMP == d->METRICSKEYSTAMP;
}

// Remembers the text the pass measured, and the key that ends with it.
void noteSeen(TEXTBOXDATA* d, std::string_view v) {
  const GUITEXT* source = sourceOf(d, v);
  d->METRICSSEENBYTES = source ? v.data() : nullptr;
  d->METRICSSEENLENGTH = static_cast<int64_t>(v.size());
  d->METRICSSEENSTAMP = source ? source->STAMP : 0;
  d->METRICSKEYSTAMP = d->METRICSTEXT.STAMP;
}

void forgetSeen(TEXTBOXDATA* d) { d->METRICSSEENSTAMP = d->METRICSKEYSTAMP = 0; }

}  // namespace

bool textBoxMetricsSawText(const TEXTBOXDATA* d, std::string_view text) {
  if (!d) return false;
  const GUITEXT* source = sourceOf(d, text);
  return source && source->STAMP != 0 && source->STAMP == d->METRICSSEENSTAMP && text.data() == d->METRICSSEENBYTES &&
         static_cast<int64_t>(text.size()) == d->METRICSSEENLENGTH;
}

bool textBoxMetricsKeyEndsWith(const TEXTBOXDATA* d, std::string_view text) {
  if (!d) return false;
  const std::string_view key = GUITEXT_VIEW(d->METRICSTEXT);
  if (key.size() < text.size()) return false;
  if (seenUnchanged(d, text)) return true;
  return key.substr(key.size() - text.size()) == text;
}

int64_t TEXTBOX_LINENUMBERGUTTERWIDTH(const TEXTBOXDATA* d) {
  if (!d || !d->MULTILINE || !d->LINENUMBERS) return 0;
  int64_t lines = textBoxLineCount(GUITEXT_VIEW(d->TEXT));
  int64_t digits = 1;
  while (lines >= 10) lines /= 10, ++digits;
  return TEXTBOX_TEXTWIDTH(d, std::string(static_cast<size_t>(digits), '0')) + 9;
}

int64_t TEXTBOX_CONTENTWIDTH(const WIDGET_STRUCT_* w, const TEXTBOXDATA* d) {
  if (!w) return 1;
  int64_t width = w->WIDTH - TEXTBOX_TEXTPADDING(d) - TEXTBOX_SCALEDPADDING(d, 10);
  if (d) {
    width -= TEXTBOX_TOTALGUTTERWIDTH(d);
    if (d->VSCROLLBARSHOWN) width -= BARSPACE;
  }
  return std::max<int64_t>(1, width);
}

void TEXTBOX_UPDATESCROLLMETRICS(WIDGET_STRUCT_* w, TEXTBOXDATA* d) {
  if (!w || !d) return;
  if (d->VSCROLLBARMODE < TEXTBOXSCROLLBARNEVER || d->VSCROLLBARMODE > TEXTBOXSCROLLBARALWAYS)
    d->VSCROLLBARMODE = TEXTBOXSCROLLBARNEEDED;
  if (d->HSCROLLBARMODE < TEXTBOXSCROLLBARNEVER || d->HSCROLLBARMODE > TEXTBOXSCROLLBARALWAYS)
    d->HSCROLLBARMODE = TEXTBOXSCROLLBARNEEDED;
  std::string_view v = TEXTBOX_VISUALTEXT(d);
  const std::string state = d->METRICSSTATEHANDLER ? d->METRICSSTATEHANDLER(w) : std::string();
  std::string key = buildKey(w, d, state);
  const bool tracked = trackedForm(d);
  const std::string_view stored = GUITEXT_VIEW(d->METRICSTEXT);
  bool hit = false, keyHoldsText = tracked;
  if (tracked) {
    putWord(key, static_cast<int64_t>(d->CHANGESERIAL));
    putWord(key, static_cast<int64_t>(v.size()));
    if (d->METRICSVALID && d->OBSERVEDMETRICSTRACKED && stored.size() == key.size()) {
      if (stored == key)
        hit = true;
      else if (stored.substr(0, key.size() - 16) == std::string_view(key).substr(0, key.size() - 16))
        hit = TEXTBOX_TRYUPDATETRACKEDLINEMETRICS(d, v, key) || textBoxTryUpdateEditedLine(w, d, v, key);
    }
  } else {
    const bool keyMatches = d->METRICSVALID && !d->OBSERVEDMETRICSTRACKED && stored.size() >= key.size() &&
                            stored.substr(0, key.size()) == key;
    if (keyMatches) {
      // The bytes are always compared: a write through the first field
      // changes the text without the serial, and must not keep the metrics
      // of the old text.
      const std::string_view old = stored.substr(key.size());
      if (old.size() == v.size() && (seenUnchanged(d, v) || old == v)) {
        hit = true;
      } else if (d->ROWSTATESERIAL == d->CHANGESERIAL) {
        d->CHANGESERIAL += 1u;
        v = TEXTBOX_VISUALTEXT(d);
      }
    }
    // A hit keeps the stored key, which already ends with this text: only a
    // miss pays for a key that carries a copy of the whole text.
    if (!hit) {
      key.append(v);
      hit = TEXTBOX_TRYUPDATELINEMETRICS(d, v, key) || textBoxTryUpdateEditedLine(w, d, v, key);
      keyHoldsText = true;
    }
  }
  const bool reuse =
      hit && d->METRICSVALID && (!d->LINEVISIBILITYHANDLER || d->METRICSSTATEHANDLER || d->LINEVISIBILITYSTABLE);
  int64_t widest = 0;
  if (reuse) {
    d->LINENUMBERGUTTERWIDTH = d->METRICSGUTTERWIDTH;
    d->VISUALLINECOUNT = d->METRICSLINECOUNT;
    d->VSCROLLBARSHOWN = d->METRICSVSHOWN;
    d->HSCROLLBARSHOWN = d->METRICSHSHOWN;
    widest = d->METRICSMAXWIDTH;
  } else {
    d->METRICSTEXTLENGTH = static_cast<int64_t>(v.size());
    d->WRAPROWCOUNT = 0;
    // A state that cannot be stored leaves no key, so no later pass takes
    // these metrics for another state's.
    if (!GUITEXT_ASSIGN(d->METRICSSTATE, state)) GUITEXT_RELEASE(d->METRICSSTATE);
    d->METRICSVISIBILITYHANDLER = d->LINEVISIBILITYHANDLER;
    d->METRICSSTATEHANDLERSEEN = d->METRICSSTATEHANDLER;
    d->LINENUMBERGUTTERWIDTH = TEXTBOX_LINENUMBERGUTTERWIDTH(d);
    d->VSCROLLBARSHOWN = d->HSCROLLBARSHOWN = 0;
    const bool checkpoints = !d->LINEVISIBILITYHANDLER || d->METRICSSTATEHANDLER || d->LINEVISIBILITYSTABLE;
    RowCount rows{v, w, d, checkpoints};
    if (!d->WORDWRAP) {
      // unwrapped rows are whole lines whatever the width: one walk gives
      // the widest shown line, the count and the checkpoints
      rows.COUNT = textBoxCountUnwrappedRows(v, d, checkpoints ? -1 : 0, widest);
      rows.KNOWN = true;
      rows.WITHCHECKPOINTS = checkpoints;
    } else if (d->LINEVISIBILITYHANDLER) {
      widest = TEXTBOX_MAXIMUMLINEWIDTH(v, d);
    } else {
      // wrapped rows are walked to the end once at the final width, which
      // finds every logical line's end: the widest is measured on that walk
      rows.WIDEST = &widest;
    }
    if (d->MULTILINE) {
      for (int round = 0; round < 2; ++round) {
        if (d->VSCROLLBARMODE == TEXTBOXSCROLLBARALWAYS ||
            (d->VSCROLLBARMODE == TEXTBOXSCROLLBARNEEDED && rows.moreThanFit()))
          d->VSCROLLBARSHOWN = -1;
        if (!d->WORDWRAP &&
            (d->HSCROLLBARMODE == TEXTBOXSCROLLBARALWAYS ||
             (d->HSCROLLBARMODE == TEXTBOXSCROLLBARNEEDED && TEXTBOX_CONTENTWIDTH(w, d) < widest)))
          d->HSCROLLBARSHOWN = -1;
      }
    }
    d->VISUALLINECOUNT = rows.final();
    if (rows.WIDEST && !rows.MEASURED) widest = TEXTBOX_MAXIMUMLINEWIDTH(v, d);
    if (!keyHoldsText) key.append(v);
    // A key that cannot be stored leaves the cache invalid: the next pass
    // measures again.
    const bool stored_ok = GUITEXT_ASSIGN(d->METRICSTEXT, key) || key.empty();
    d->OBSERVEDMETRICSTRACKED = tracked ? -1 : 0;
    d->METRICSVALID = stored_ok ? -1 : 0;
    d->METRICSMAXWIDTH = widest;
    d->METRICSGUTTERWIDTH = d->LINENUMBERGUTTERWIDTH;
    d->METRICSLINECOUNT = d->VISUALLINECOUNT;
    d->METRICSVSHOWN = d->VSCROLLBARSHOWN;
    d->METRICSHSHOWN = d->HSCROLLBARSHOWN;
  }
  // a stored untracked key always ends with the text of its pass
  if (d->METRICSVALID)
    noteSeen(d, v);
  else
    forgetSeen(d);
  d->ROWSTATESERIAL = d->CHANGESERIAL;
  const int64_t rows = TEXTBOX_VISIBLELINECOUNT(w, d);
  const int64_t my = maxY(w, d);
  d->SCROLLY = std::clamp<int64_t>(d->SCROLLY, 0, my);
  SCROLLBARDATA* vs = barData(d->VSCROLLBAR);
  if (!vs) return;
  WIDGET_STRUCT_* vb = d->VSCROLLBAR;
  vb->ABSX = w->ABSX + w->WIDTH - BARSPACE;
  vb->ABSY = w->ABSY + 2;
  vb->WIDTH = 15;
  vb->HEIGHT = std::max<int64_t>(1, w->HEIGHT - 4 - (d->HSCROLLBARSHOWN ? BARSPACE : 0));
  vs->VALUE = d->SCROLLY;
  vs->MAXIMUM = my;
  vs->PAGE = rows;
  vs->VERTICAL = -1;
  vb->ENABLED = my >= 1 ? -1 : 0;
  SCROLLBARDATA* hs = barData(d->HSCROLLBAR);
  if (!hs) return;
  WIDGET_STRUCT_* hb = d->HSCROLLBAR;
  const int64_t content = TEXTBOX_CONTENTWIDTH(w, d);
  const int64_t mx = std::max<int64_t>(0, widest - content + 2);
  d->SCROLLX = std::clamp<int64_t>(d->SCROLLX, 0, mx);
  hb->ABSX = w->ABSX + TEXTBOX_TOTALGUTTERWIDTH(d) + 2;
  hb->ABSY = w->ABSY + w->HEIGHT - BARSPACE;
  hb->WIDTH = std::max<int64_t>(1, w->WIDTH - TEXTBOX_TOTALGUTTERWIDTH(d) - 4 - (d->VSCROLLBARSHOWN ? BARSPACE : 0));
  hb->HEIGHT = 15;
  hs->VALUE = d->SCROLLX;
  hs->MAXIMUM = mx;
  hs->PAGE = content;
  hs->SMALLCHANGE = 8;
  hs->LARGECHANGE = content;
  hs->VERTICAL = 0;
  hb->ENABLED = mx >= 1 ? -1 : 0;
}

int64_t TEXTBOX_POINTINOWNEDSCROLLBAR(const WIDGET_STRUCT_* bar, int64_t x, int64_t y) {
  if (!bar) return 0;
  return x >= bar->ABSX && x < bar->ABSX + bar->WIDTH && y >= bar->ABSY && y < bar->ABSY + bar->HEIGHT ? 1 : 0;
}

int64_t TEXTBOX_HANDLESCROLLINPUT(WIDGET_STRUCT_* w, TEXTBOXDATA* d, int64_t x, int64_t y, int64_t buttons) {
  if (!w || !d || !d->MULTILINE) return 0;
  const bool inside = x >= w->ABSX && x < w->ABSX + w->WIDTH && y >= w->ABSY && y < w->ABSY + w->HEIGHT;
  const int64_t my = maxY(w, d);
  const int64_t wheel = INPUT_MOUSEWHEEL();
  if (inside && wheel != 0 && my > 0) {
    d->SCROLLY -= 3 * std::clamp<int64_t>(wheel, -(int64_t{1} << 40), int64_t{1} << 40);
    TEXTBOX_UPDATESCROLLMETRICS(w, d);
  }
  if (!(buttons & MOUSEBUTTON_PRIMARY)) {
    d->VSCROLLDRAG = d->HSCROLLDRAG = 0;
    return 0;
  }
  WIDGET_STRUCT_* vb = d->VSCROLLBAR;
  SCROLLBARDATA* vs = barData(vb);
  if (vs && d->VSCROLLBARSHOWN) {
    if (d->VSCROLLDRAG || TEXTBOX_POINTINOWNEDSCROLLBAR(vb, x, y)) {
      d->VSCROLLDRAG = -1;
      d->HSCROLLDRAG = 0;
      d->MOUSEDOWN = 1;
      d->DRAGSELECTING = 0;
      if (my >= 1 && vb->HEIGHT > 0) {
        const int64_t off = std::clamp<int64_t>(y - vb->ABSY, -(int64_t{1} << 30), int64_t{1} << 30);
        const int64_t value = std::clamp<int64_t>(my * off / vb->HEIGHT, 0, my);
        vs->VALUE = value;
        d->SCROLLY = value;
      }
      return 1;
    }
  } else {
    d->VSCROLLDRAG = 0;
  }
  WIDGET_STRUCT_* hb = d->HSCROLLBAR;
  SCROLLBARDATA* hs = barData(hb);
  if (!hs || !d->HSCROLLBARSHOWN) {
    d->HSCROLLDRAG = 0;
    return 0;
  }
  if (!d->HSCROLLDRAG && !TEXTBOX_POINTINOWNEDSCROLLBAR(hb, x, y)) return 0;
  d->HSCROLLDRAG = -1;
  d->VSCROLLDRAG = 0;
  d->MOUSEDOWN = 1;
  d->DRAGSELECTING = 0;
  const int64_t m = hs->MAXIMUM;
  if (m >= 1 && hb->WIDTH > 0) {
    const int64_t off = std::clamp<int64_t>(x - hb->ABSX, -(int64_t{1} << 30), int64_t{1} << 30);
    const int64_t value = std::clamp<int64_t>(
        GUI_NARROW(static_cast<GUIWIDE>(m) * off / hb->WIDTH), 0, m);
    hs->VALUE = value;
    d->SCROLLX = value;
  }
  return 1;
}

void TEXTBOX_ENSURECURSORVISIBLE(WIDGET_STRUCT_* w, TEXTBOXDATA* d) {
  if (!w || !d) return;
  {
    const int64_t n = static_cast<int64_t>(TEXTBOX_VISUALTEXT(d).size());
    d->CARET = std::clamp<int64_t>(d->CARET, 0, n);
    d->SELSTART = std::clamp<int64_t>(d->SELSTART, 0, n);
    d->SELEND = std::clamp<int64_t>(d->SELEND, 0, n);
    d->ANCHOR = std::clamp<int64_t>(d->ANCHOR, 0, n);
  }
  TEXTBOX_UPDATESCROLLMETRICS(w, d);
  std::string_view v = TEXTBOX_VISUALTEXT(d);
  int64_t start = 0, end = 0, found = 0;
  const int64_t r = TEXTBOX_VISUALLINEATPOSITION(v, d->CARET, d->WORDWRAP, TEXTBOX_CONTENTWIDTH(w, d), start, end,
                                                 found, d);
  bool haveStart = found != 0;
  const int64_t rows = TEXTBOX_VISIBLELINECOUNT(w, d);
  const int64_t before = d->SCROLLY;
  if (d->SCROLLY < 0) d->SCROLLY = 0;
  if (r < d->SCROLLY)
    d->SCROLLY = r;
  else if (r >= d->SCROLLY + rows)
    d->SCROLLY = r - rows + 1;
  if (d->SCROLLY != before || (d->LINEVISIBILITYHANDLER && !d->METRICSSTATEHANDLER)) {
    TEXTBOX_UPDATESCROLLMETRICS(w, d);
    v = TEXTBOX_VISUALTEXT(d);
    haveStart = false;
  }
  if (d->WORDWRAP) {
    d->SCROLLX = 0;
    return;
  }
  if (!haveStart) {
    int64_t e = 0;
    if (!TEXTBOX_VISUALLINEBOUNDS(v, r, d->WORDWRAP, TEXTBOX_CONTENTWIDTH(w, d), start, e, d))
      start = TEXTBOX_LINESTART(d, d->CARET);
  }
  const int64_t caret = std::clamp<int64_t>(d->CARET, 0, static_cast<int64_t>(v.size()));
  start = std::clamp<int64_t>(start, 0, caret);
  int64_t x = TEXTBOX_TEXTWIDTH(d, v.substr(static_cast<size_t>(start), static_cast<size_t>(caret - start)));
  const int64_t virt = TEXTBOX_CLAMPVIRTUALSPACE(d, caret, d->CARETVIRTUAL);
  if (virt > 0) x += virt * std::max<int64_t>(1, TEXTBOX_TEXTWIDTH(d, " "));
  const int64_t width = std::max<int64_t>(2, TEXTBOX_CONTENTWIDTH(w, d));
  if (d->SCROLLX < 0 || x < d->SCROLLX)
    d->SCROLLX = x;
  else if (x + 2 > d->SCROLLX + width)
    d->SCROLLX = x - width + 2;
  if (SCROLLBARDATA* hs = barData(d->HSCROLLBAR)) hs->VALUE = d->SCROLLX;
}
