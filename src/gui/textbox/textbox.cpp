// The text box record, its creation and its destruction.
#include "gui/textbox/textboxinternal.h"

#include <cstring>
#include <new>
#include <string>

#include "gui/core/kinds.h"
#include "gui/widgets/scrollbar.h"
#include "gui/widgets/standardkinds.h"
#include "platform/theme.h"

WIDGET_STRUCT_* ACTIVE_TEXTBOX = nullptr;
WIDGET_STRUCT_* TEXTBOX_CONTEXT_MENU = nullptr;
int64_t TEXTBOX_KEY_DOWN_DISPATCH_DEPTH = 0;

// Word n of the current theme, counted in 32-bit words of the record.
uint32_t textBoxThemeWord(int64_t n) {
  uint32_t v = 0;
  if (n >= 0 && static_cast<size_t>(n + 1) * sizeof(uint32_t) <= sizeof(THEMECOLORS))
    std::memcpy(&v, reinterpret_cast<const unsigned char*>(&CURRENT_THEME) + n * 4, sizeof v);
  return v;
}

namespace {

uint32_t themeWord(int64_t n) { return textBoxThemeWord(n); }

void releaseEntry(TEXTBOXHISTORYENTRY& e) { GUITEXT_RELEASE(e.TEXT); }

void releaseRecord(TEXTBOXDATA* d) {
  if (!d) return;
  // most boxes never name a semantic slot: only the named ones hold bytes
  for (GUITEXT& t : d->SEMANTICNAMES)
    if (t.BYTES) GUITEXT_RELEASE(t);
  GUITEXT_RELEASE(d->MASKEDTEXT);
  GUITEXT_RELEASE(d->PLACEHOLDER);
  GUITEXT_RELEASE(d->CUEBANNER);
  GUITEXT_RELEASE(d->DISPLAYTEXT);
  GUITEXT_RELEASE(d->METRICSTEXT);
  GUITEXT_RELEASE(d->METRICSSTATE);
  for (TEXTBOXHISTORYENTRY& e : d->UNDOSTACK) releaseEntry(e);
  for (TEXTBOXHISTORYENTRY& e : d->REDOSTACK) releaseEntry(e);
  GUITEXT_RELEASE(d->TEXT);
  d->~TEXTBOXDATA();
  GUI_RELEASE(d);
}

void setCreationValues(TEXTBOXDATA* d, WIDGET_STRUCT_* w, int64_t len, int64_t multiline, int64_t wordwrap,
                       int64_t scrollbarmode) {
  d->OWNER = w;
  d->MULTILINE = multiline;
  // A one-line box holds its text on one row: it never wraps (wrapped, the
  // rest of the text would sit on rows it cannot show), it scrolls sideways
  // to keep the caret in view.
  d->WORDWRAP = multiline != 0 ? wordwrap : 0;
  d->CARET = d->SELSTART = d->SELEND = d->ANCHOR = len;
  d->VSCROLLBARMODE = scrollbarmode;
  d->VISUALLINECOUNT = 1;
  d->LAYOUTDIRTY = -1;
  d->LASTTEXTLENGTH = len;
  d->LASTCARET = len;
  for (int64_t i = 0; i < 14; ++i) d->SYNTAXCOLORS[i] = themeWord(33 + i);
  d->CARETCOLOR = TEXTBOX_NOCOLOUR;
  d->SURFACECOLOR1 = d->SURFACECOLOR2 = d->SURFACECOLOR3 = TEXTBOX_NOCOLOUR;
  d->LINERANGEFIRST = d->LINERANGELAST = -1;
  d->LINENUMBERVISIBILITY = -1;
  d->LINENUMBERCOLOR = themeWord(26);
  d->LINENUMBERBACKCOLOR = TEXTBOX_NOCOLOUR;
  d->INDENTWIDTH = 4;
  d->FOLDCOLOR1 = themeWord(0);
  d->FOLDCOLOR2 = themeWord(4);
  d->FOLDCOLOR3 = themeWord(0);
  d->FONTSCALE = 100;
  d->ZOOM = 100;
  d->CARETVISIBLE = -1;
  d->BORDERSTYLE = TEXTBOXBORDER_SINGLE;
  d->SEMANTICLOOKUP = -1;
  d->OBSERVEDLINESTART = d->OBSERVEDLINEEND = d->OBSERVEDLINEWIDTH = -1;
}

}  // namespace

TEXTBOXDATA* TEXTBOX_DATA(const WIDGET_STRUCT_* w) {
  if (!w || w->DESTROY != TEXTBOX_DESTROY || !w->DATA) return nullptr;
  return static_cast<TEXTBOXDATA*>(w->DATA);
}

std::string_view TEXTBOX_TEXT(const TEXTBOXDATA* d) { return d ? GUITEXT_VIEW(d->TEXT) : std::string_view(); }

WIDGET_STRUCT_* TEXTBOX_CREATE(std::string_view name, std::string_view text, int64_t x, int64_t y, int64_t width,
                               int64_t height, int64_t multiline, int64_t wordwrap, int64_t scrollbarmode) {
  WIDGET_STRUCT_* w = GUI_CREATENAMEDWIDGET(name, x, y, width, height);
  if (!w) return nullptr;
  void* block = GUI_ALLOCATE(sizeof(TEXTBOXDATA));
  TEXTBOXDATA* d = block ? new (block) TEXTBOXDATA() : nullptr;
  if (!d || !GUITEXT_ASSIGN(d->TEXT, text)) {
    releaseRecord(d);
    STANDARDWIDGETS_DISPOSE(w);
    return nullptr;
  }
  setCreationValues(d, w, d->TEXT.LENGTH, multiline, wordwrap, scrollbarmode);
  w->VISIBLE = 1;
  w->ENABLED = 1;
  w->FOCUSABLE = -1;
  w->WANTSSOFTKEYBOARD = -1;
  w->CONSUMESENTER = multiline != 0 ? -1 : 0;
  w->RENDER = TEXTBOX_RENDER;
  w->UPDATE = TEXTBOX_UPDATE;

  std::string barname(name);
  barname += "_vertical_scrollbar";
  WIDGET_STRUCT_* vbar = SCROLLBAR_CREATE(barname, 0, 0, TEXTBOX_SCROLLBARSIZE, height, 0, 1, -1);
  if (!vbar) {
    releaseRecord(d);
    STANDARDWIDGETS_DISPOSE(w);
    return nullptr;
  }
  barname.assign(name);
  barname += "_horizontal_scrollbar";
  WIDGET_STRUCT_* hbar = SCROLLBAR_CREATE(barname, 0, 0, width, TEXTBOX_SCROLLBARSIZE, 0, 1, 0);
  if (!hbar) {
    STANDARDWIDGETS_DISPOSE(vbar);
    releaseRecord(d);
    STANDARDWIDGETS_DISPOSE(w);
    return nullptr;
  }
  d->VSCROLLBAR = vbar;
  d->HSCROLLBAR = hbar;
  d->UNDOCOUNT = d->REDOCOUNT = d->HISTORYBYTES = 0;
  d->EDITGROUPKIND = TEXTBOXEDITGROUP_NONE;
  d->EDITGROUPIDLE = 0;
  w->DESTROY = TEXTBOX_DESTROY;
  w->DATA = d;
  return w;
}

void TEXTBOX_DESTROY(WIDGET_STRUCT_* w) {
  if (!w) return;
  if (ACTIVE_TEXTBOX == w) ACTIVE_TEXTBOX = nullptr;
  if (!w->DATA) return;
  auto* d = static_cast<TEXTBOXDATA*>(w->DATA);
  STANDARDWIDGETS_DISPOSE(d->VSCROLLBAR);
  d->VSCROLLBAR = nullptr;
  STANDARDWIDGETS_DISPOSE(d->HSCROLLBAR);
  d->HSCROLLBAR = nullptr;
  releaseRecord(d);
  w->DATA = nullptr;
}

void TEXTBOX_REGISTERKIND() { GUI_REGISTERTEXTBOXKIND(TEXTBOX_UPDATE); }

// The per-frame update and the painting come with the box's input and
// painting; until then a text box takes no input and paints nothing.

