// The options of a text box: style, border, input limit, read-only mode,
// colours, Tab acceptance, line numbers and their gutter, scroll-bar modes,
// caret, cue banner, highlights, indentation, guides, right edge, font, zoom,
// line spacing and virtual space, and the view operation that centres a
// position. Each setter checks its argument (refusing, clamping or ignoring
// it as the option asks), stores it, and recomputes the layout where the
// layout depends on it. A widget that is not a text box changes nothing and
// answers false or 0.
#include <algorithm>
#include <climits>

#include "gui/core/focus.h"
#include "gui/core/owncolour.h"
#include "gui/textbox/textboxinternal.h"
#include "gui/widgets/scrollbar.h"
#include "platform/responsive.h"

namespace {

constexpr int64_t MAXCUEBANNER = 256;
constexpr int64_t MAXRIGHTEDGE = 1024;
constexpr int64_t MAXINDENTWIDTH = 16;
// What a line-number gutter is at least, and what it leaves of the box.
constexpr int64_t MINGUTTER = 24;

int64_t truth(int64_t flag) { return flag != 0 ? -1 : 0; }

// Tab stays with the box only while it takes Tab and is editable.
void refreshConsumesTab(WIDGET_STRUCT_* w, const TEXTBOXDATA* d) {
  w->CONSUMESTAB = d->ACCEPTSTAB && !d->READONLY ? -1 : 0;
}

// The pattern of the size options: an unchanged value does no layout work.
void setLayoutField(WIDGET_STRUCT_* w, TEXTBOXDATA* d, int64_t TEXTBOXDATA::*field, int64_t value) {
  if (d->*field == value) return;
  d->*field = value;
  d->LAYOUTDIRTY = -1;
  TEXTBOX_ENSURECURSORVISIBLE(w, d);
}

bool hasBreakOrNul(std::string_view text) {
  return text.find_first_of(std::string_view("\0\n\r", 3)) != std::string_view::npos;
}

}  // namespace

bool TEXTBOX_SETTEXTSTYLE(WIDGET_STRUCT_* w, int64_t bits) {
  TEXTBOXDATA* d = TEXTBOX_DATA(w);
  if (!d || bits < 0 || bits > 15) return false;
  d->TEXTSTYLE = bits;
  return true;
}

int64_t TEXTBOX_GETTEXTSTYLE(const WIDGET_STRUCT_* w) {
  const TEXTBOXDATA* d = TEXTBOX_DATA(w);
  return d ? d->TEXTSTYLE : 0;
}

bool TEXTBOX_SETBORDERSTYLE(WIDGET_STRUCT_* w, int64_t style) {
  TEXTBOXDATA* d = TEXTBOX_DATA(w);
  if (!d || (style != TEXTBOXBORDER_NONE && style != TEXTBOXBORDER_SINGLE)) return false;
  d->BORDERSTYLE = style;
  return true;
}

int64_t TEXTBOX_GETBORDERSTYLE(const WIDGET_STRUCT_* w) {
  const TEXTBOXDATA* d = TEXTBOX_DATA(w);
  return d ? d->BORDERSTYLE : 0;
}

// The text already in the box is not shortened; the limit applies to what
// is inserted from now on. A new limit starts a new undo step.
bool TEXTBOX_SETINPUTLIMIT(WIDGET_STRUCT_* w, int32_t limit) {
  TEXTBOXDATA* d = TEXTBOX_DATA(w);
  if (!d || limit < 0) return false;
  if (limit != d->INPUTLIMIT) TEXTBOX_ENDEDITGROUP(w);
  d->INPUTLIMIT = limit;
  d->MAXTEXTBYTES = limit;
  return true;
}

int32_t TEXTBOX_GETINPUTLIMIT(const WIDGET_STRUCT_* w) {
  const TEXTBOXDATA* d = TEXTBOX_DATA(w);
  return d ? d->INPUTLIMIT : 0;
}

// The limit field is 32 bits wide: a larger count is clamped to the widest
// limit it can hold, never cut to its low bits (2^32 + 5 would become 5).
bool TEXTBOX_SETMAXTEXTBYTES(WIDGET_STRUCT_* w, int64_t bytes) {
  const int64_t limit = std::clamp<int64_t>(bytes, 0, INT32_MAX);
  return TEXTBOX_SETINPUTLIMIT(w, static_cast<int32_t>(limit));
}

// A read-only box does not ask for the on-screen keyboard and gives Tab
// back to focus movement; when it holds focus the keyboard follows at once.
void TEXTBOX_SETREADONLY(WIDGET_STRUCT_* w, int64_t flag) {
  TEXTBOXDATA* d = TEXTBOX_DATA(w);
  if (!d) return;
  d->READONLY = truth(flag);
  w->WANTSSOFTKEYBOARD = d->READONLY ? 0 : -1;
  if (w->HASFOCUS || GUI_GETFOCUS() == w) BACKEND_SETSOFTKEYBOARD(w->WANTSSOFTKEYBOARD != 0);
  refreshConsumesTab(w, d);
  if (d->READONLY) TEXTBOX_ENDEDITGROUP(w);
}

int64_t TEXTBOX_GETREADONLY(const WIDGET_STRUCT_* w) {
  const TEXTBOXDATA* d = TEXTBOX_DATA(w);
  return d ? d->READONLY : 0;
}

bool TEXTBOX_SETBACKGROUNDCOLOR(WIDGET_STRUCT_* w, uint32_t colour) {
  return ownColourSet(TEXTBOX_DATA(w), &TEXTBOXDATA::HASBACKCOLOR, &TEXTBOXDATA::BACKCOLOR, colour);
}

bool TEXTBOX_CLEARBACKGROUNDCOLOR(WIDGET_STRUCT_* w) { return ownColourClear(TEXTBOX_DATA(w), &TEXTBOXDATA::HASBACKCOLOR); }

bool TEXTBOX_GETBACKGROUNDCOLOR(const WIDGET_STRUCT_* w, uint32_t* colour) {
  return ownColourGet(TEXTBOX_DATA(w), &TEXTBOXDATA::HASBACKCOLOR, &TEXTBOXDATA::BACKCOLOR, colour);
}

bool TEXTBOX_SETFOREGROUNDCOLOR(WIDGET_STRUCT_* w, uint32_t colour) {
  return ownColourSet(TEXTBOX_DATA(w), &TEXTBOXDATA::HASFORECOLOR, &TEXTBOXDATA::FORECOLOR, colour);
}

bool TEXTBOX_CLEARFOREGROUNDCOLOR(WIDGET_STRUCT_* w) { return ownColourClear(TEXTBOX_DATA(w), &TEXTBOXDATA::HASFORECOLOR); }

bool TEXTBOX_GETFOREGROUNDCOLOR(const WIDGET_STRUCT_* w, uint32_t* colour) {
  return ownColourGet(TEXTBOX_DATA(w), &TEXTBOXDATA::HASFORECOLOR, &TEXTBOXDATA::FORECOLOR, colour);
}

// Surface colours win over the own colours when the box is painted.
void TEXTBOX_SETSURFACECOLORS(WIDGET_STRUCT_* w, uint32_t frame, uint32_t background, uint32_t text) {
  TEXTBOXDATA* d = TEXTBOX_DATA(w);
  if (!d) return;
  d->SURFACECOLOR1 = frame;
  d->SURFACECOLOR2 = background;
  d->SURFACECOLOR3 = text;
}

void TEXTBOX_SETCARETCOLOR(WIDGET_STRUCT_* w, uint32_t colour) {
  if (TEXTBOXDATA* d = TEXTBOX_DATA(w)) d->CARETCOLOR = colour;
}

void TEXTBOX_SETSCROLLBARCOLORS(WIDGET_STRUCT_* w, uint32_t track, uint32_t thumb, uint32_t border) {
  TEXTBOXDATA* d = TEXTBOX_DATA(w);
  if (!d) return;
  SCROLLBAR_SETCOLORS(d->VSCROLLBAR, track, thumb, border);
  SCROLLBAR_SETCOLORS(d->HSCROLLBAR, track, thumb, border);
}

bool TEXTBOX_SETLINEMODE(WIDGET_STRUCT_* w, int64_t multiline, int64_t wordwrap) {
  TEXTBOXDATA* d = TEXTBOX_DATA(w);
  if (!d || (multiline != 0 && d->MASKCHAR != 0)) return false;
  const int64_t lines = truth(multiline);
  const int64_t wrap = lines ? truth(wordwrap) : 0;
  if (d->MULTILINE == lines && d->WORDWRAP == wrap) return true;
  d->MULTILINE = lines;
  d->WORDWRAP = wrap;
  w->CONSUMESENTER = lines;
  if (!lines) {
    // What only a multi-line box may have goes with its lines.
    d->ACCEPTSTAB = d->LINENUMBERS = d->LINENUMBERGUTTERWIDTH = d->BLOCKINDENT = 0;
    refreshConsumesTab(w, d);
  }
  // The rows and bars were measured for the other mode.
  d->SCROLLX = d->SCROLLY = 0;
  d->METRICSVALID = 0;
  d->LAYOUTDIRTY = -1;
  TEXTBOX_ENSURECURSORVISIBLE(w, d);
  return true;
}

bool TEXTBOX_SETACCEPTSTAB(WIDGET_STRUCT_* w, int64_t flag) {
  TEXTBOXDATA* d = TEXTBOX_DATA(w);
  if (!d) return false;
  if (flag != 0 && !d->MULTILINE) {
    d->ACCEPTSTAB = 0;
    w->CONSUMESTAB = 0;
    return false;
  }
  d->ACCEPTSTAB = truth(flag);
  refreshConsumesTab(w, d);
  return true;
}

int64_t TEXTBOX_GETACCEPTSTAB(const WIDGET_STRUCT_* w) {
  const TEXTBOXDATA* d = TEXTBOX_DATA(w);
  return d ? d->ACCEPTSTAB : 0;
}

bool TEXTBOX_SETLINENUMBERS(WIDGET_STRUCT_* w, int64_t flag) {
  TEXTBOXDATA* d = TEXTBOX_DATA(w);
  if (!d) return false;
  if (flag != 0 && !d->MULTILINE) {
    d->LINENUMBERS = 0;
    d->LINENUMBERGUTTERWIDTH = 0;
    return false;
  }
  d->LINENUMBERS = truth(flag);
  d->LINENUMBERGUTTERWIDTH = TEXTBOX_LINENUMBERGUTTERWIDTH(d);
  d->LAYOUTDIRTY = -1;
  TEXTBOX_ENSURECURSORVISIBLE(w, d);
  return true;
}

int64_t TEXTBOX_GETLINENUMBERS(const WIDGET_STRUCT_* w) {
  const TEXTBOXDATA* d = TEXTBOX_DATA(w);
  return d ? d->LINENUMBERS : 0;
}

// The next metrics pass sets the width again from the line count; what lasts
// of the call is the line-number flag and the two colours.
void TEXTBOX_SETLINENUMBERGUTTER(WIDGET_STRUCT_* w, int64_t width, uint32_t numbercolour, uint32_t background) {
  TEXTBOXDATA* d = TEXTBOX_DATA(w);
  if (!d) return;
  if (width < 0) width = 0;
  if (width >= 1 && width < MINGUTTER) width = MINGUTTER;
  const int64_t room = std::max<int64_t>(0, w->WIDTH - MINGUTTER);
  width = std::min(width, room);
  d->LINENUMBERGUTTERWIDTH = width;
  d->LINENUMBERCOLOR = numbercolour;
  d->LINENUMBERBACKCOLOR = background;
  d->LINENUMBERS = width > 0 ? -1 : 0;
  d->LAYOUTDIRTY = -1;
}

// Bold, italic and underline; strike-through is not offered for numbers.
void TEXTBOX_SETLINENUMBERTEXTSTYLE(WIDGET_STRUCT_* w, int64_t style) {
  if (TEXTBOXDATA* d = TEXTBOX_DATA(w)) d->LINENUMBERTEXTSTYLE = style & 7;
}

void TEXTBOX_SETLINENUMBERVISIBILITY(WIDGET_STRUCT_* w, int64_t flag) {
  if (TEXTBOXDATA* d = TEXTBOX_DATA(w)) d->LINENUMBERVISIBILITY = truth(flag);
}

int64_t TEXTBOX_GETLINENUMBERVISIBILITY(const WIDGET_STRUCT_* w) {
  const TEXTBOXDATA* d = TEXTBOX_DATA(w);
  return d ? d->LINENUMBERVISIBILITY : 0;
}

// TEXTBOXSCROLLBARNEVER never shows the bar, so the view goes back to the first line.
void TEXTBOX_SETVERTICALSCROLLBAR(WIDGET_STRUCT_* w, int64_t mode) {
  TEXTBOXDATA* d = TEXTBOX_DATA(w);
  if (!d) return;
  if (mode < TEXTBOXSCROLLBARNEVER || mode > TEXTBOXSCROLLBARALWAYS) mode = TEXTBOXSCROLLBARNEEDED;
  d->VSCROLLBARMODE = mode;
  if (mode == TEXTBOXSCROLLBARNEVER) d->SCROLLY = 0;
  TEXTBOX_UPDATESCROLLMETRICS(w, d);
}

int64_t TEXTBOX_GETVERTICALSCROLLBARMODE(const WIDGET_STRUCT_* w) {
  const TEXTBOXDATA* d = TEXTBOX_DATA(w);
  return d ? d->VSCROLLBARMODE : 0;
}

void TEXTBOX_SETHORIZONTALSCROLLBAR(WIDGET_STRUCT_* w, int64_t mode) {
  TEXTBOXDATA* d = TEXTBOX_DATA(w);
  if (!d) return;
  if (mode < TEXTBOXSCROLLBARNEVER || mode > TEXTBOXSCROLLBARALWAYS) mode = TEXTBOXSCROLLBARNEEDED;
  d->HSCROLLBARMODE = mode;
  TEXTBOX_UPDATESCROLLMETRICS(w, d);
}

int64_t TEXTBOX_GETHORIZONTALSCROLLBARMODE(const WIDGET_STRUCT_* w) {
  const TEXTBOXDATA* d = TEXTBOX_DATA(w);
  return d ? d->HSCROLLBARMODE : 0;
}

void TEXTBOX_SETCARETVISIBLE(WIDGET_STRUCT_* w, int64_t flag) {
  if (TEXTBOXDATA* d = TEXTBOX_DATA(w)) d->CARETVISIBLE = truth(flag);
}

// A banner is one short line: the first 256 bytes, and none at all when
// those hold a line break or a NUL.
void TEXTBOX_SETCUEBANNER(WIDGET_STRUCT_* w, std::string_view text, uint32_t colour) {
  TEXTBOXDATA* d = TEXTBOX_DATA(w);
  if (!d) return;
  text = text.substr(0, static_cast<size_t>(std::min<int64_t>(MAXCUEBANNER, static_cast<int64_t>(text.size()))));
  if (hasBreakOrNul(text)) text = {};
  // a banner that cannot be copied is dropped rather than left stale
  if (!GUITEXT_ASSIGN(d->CUEBANNER, text)) GUITEXT_RELEASE(d->CUEBANNER);
  d->CUEBANNERCOLOR = colour;
}

void TEXTBOX_SETCURRENTLINEHIGHLIGHT(WIDGET_STRUCT_* w, int64_t flag, uint32_t colour) {
  TEXTBOXDATA* d = TEXTBOX_DATA(w);
  if (!d) return;
  d->CURRENTLINEHIGHLIGHT = truth(flag);
  d->CURRENTLINECOLOR = colour;
}

// An empty or reversed range switches the highlight off.
void TEXTBOX_SETLINERANGEHIGHLIGHT(WIDGET_STRUCT_* w, int64_t first, int64_t last, int64_t flag) {
  TEXTBOXDATA* d = TEXTBOX_DATA(w);
  if (!d) return;
  if (flag != 0 && first >= 0 && last >= first) {
    d->LINERANGEHIGHLIGHT = -1;
    d->LINERANGEFIRST = first;
    d->LINERANGELAST = last;
    return;
  }
  d->LINERANGEHIGHLIGHT = 0;
  d->LINERANGEFIRST = -1;
  d->LINERANGELAST = -1;
}

// Scrolls so the position's row is the middle one; the caret and the
// selection stay. The next update brings the caret back into view, so the
// centred view lasts only while it shows the caret.
void TEXTBOX_CENTERPOSITION(WIDGET_STRUCT_* w, int64_t position) {
  TEXTBOXDATA* d = TEXTBOX_DATA(w);
  if (!d) return;
  const int64_t p = TEXTBOX_CLAMPPOSITION(TEXTBOX_VISUALTEXT(d), position);
  TEXTBOX_UPDATESCROLLMETRICS(w, d);
  // the metrics pass may rebuild the visual text: read it again
  const int64_t row =
      TEXTBOX_VISUALLINEFORPOSITION(TEXTBOX_VISUALTEXT(d), p, d->WORDWRAP, TEXTBOX_CONTENTWIDTH(w, d), d);
  const int64_t rows = std::max<int64_t>(1, TEXTBOX_VISIBLELINECOUNT(w, d));
  d->SCROLLY = row - (rows - 1) / 2;
  d->LAYOUTDIRTY = -1;
  TEXTBOX_UPDATESCROLLMETRICS(w, d);
}

// A width of 0 means tab characters of the usual width; the box takes Tab
// from now on. One-line boxes have no indentation.
void TEXTBOX_SETINDENTBEHAVIOR(WIDGET_STRUCT_* w, int64_t width, int64_t autoindent, int64_t tabcharacter) {
  TEXTBOXDATA* d = TEXTBOX_DATA(w);
  if (!d || !d->MULTILINE) return;
  width = std::clamp<int64_t>(width, 0, MAXINDENTWIDTH);
  if (width == 0) {
    d->INDENTWIDTH = 4;
    d->USETABCHARACTER = -1;
  } else {
    d->INDENTWIDTH = width;
    d->USETABCHARACTER = truth(tabcharacter);
  }
  d->AUTOINDENT = truth(autoindent);
  (void)TEXTBOX_SETACCEPTSTAB(w, -1);  // the box was checked above
}

void TEXTBOX_SETINDENTGUIDES(WIDGET_STRUCT_* w, int64_t flag, uint32_t colour) {
  TEXTBOXDATA* d = TEXTBOX_DATA(w);
  if (!d) return;
  d->INDENTGUIDES = truth(flag);
  d->INDENTGUIDECOLOR = colour;
}

void TEXTBOX_SETRIGHTEDGE(WIDGET_STRUCT_* w, int64_t column, uint32_t colour) {
  TEXTBOXDATA* d = TEXTBOX_DATA(w);
  if (!d) return;
  d->RIGHTEDGECOLUMN = std::clamp<int64_t>(column, 0, MAXRIGHTEDGE);
  d->RIGHTEDGECOLOR = colour;
}

void TEXTBOX_SETZOOMPERCENT(WIDGET_STRUCT_* w, int64_t percent) {
  TEXTBOXDATA* d = TEXTBOX_DATA(w);
  if (d) setLayoutField(w, d, &TEXTBOXDATA::ZOOM, std::clamp<int64_t>(percent, 50, 300));
}

void TEXTBOX_SETFONTSCALEPERCENT(WIDGET_STRUCT_* w, int64_t percent) {
  TEXTBOXDATA* d = TEXTBOX_DATA(w);
  if (d && percent >= 50 && percent <= 300) setLayoutField(w, d, &TEXTBOXDATA::FONTSCALE, percent);
}

void TEXTBOX_SETLINESPACING(WIDGET_STRUCT_* w, int64_t pixels) {
  TEXTBOXDATA* d = TEXTBOX_DATA(w);
  if (d && pixels >= 0 && pixels <= 16) setLayoutField(w, d, &TEXTBOXDATA::LINESPACING, pixels);
}

// An unknown font id falls back to the default face.
void TEXTBOX_SETFONT(WIDGET_STRUCT_* w, int64_t font) {
  TEXTBOXDATA* d = TEXTBOX_DATA(w);
  if (d) setLayoutField(w, d, &TEXTBOXDATA::FONT, font >= 0 && font <= 10 ? font : 0);
}

void TEXTBOX_SETVIRTUALSPACE(WIDGET_STRUCT_* w, int64_t flag) {
  TEXTBOXDATA* d = TEXTBOX_DATA(w);
  if (!d) return;
  const int64_t on = truth(flag);
  if (on == d->VIRTUALSPACE) return;
  d->VIRTUALSPACE = on;
  if (!on) TEXTBOX_CLEARVIRTUALSPACE(w);
  d->LASTCARETVIRTUAL = d->CARETVIRTUAL;
  d->LAYOUTDIRTY = -1;
}

void TEXTBOX_CLEARVIRTUALSPACE(WIDGET_STRUCT_* w) {
  TEXTBOXDATA* d = TEXTBOX_DATA(w);
  if (!d) return;
  d->CARETVIRTUAL = d->SELSTARTVIRTUAL = d->SELENDVIRTUAL = d->ANCHORVIRTUAL = d->LASTCARETVIRTUAL = 0;
  d->LAYOUTDIRTY = -1;
}
