// The label's record, creation and setters.
#include "gui/widgets/label.h"

#include "gui/core/owncolour.h"
#include "gui/core/themes.h"
#include "platform/text.h"

namespace {

// Flags are stored as -1 or 0, whatever non-zero value the caller passes.
int64_t truth(int64_t v) { return v ? -1 : 0; }

LABELDATA* dataOf(const WIDGET_STRUCT_* w) {
  return LABEL_ISLABEL(w) ? static_cast<LABELDATA*>(w->DATA) : nullptr;
}

}  // namespace

// A label is known by its destroy callback and needs its record, so after LABEL_DESTROY the
// setters refuse it and the getters answer their defaults.
bool LABEL_ISLABEL(const WIDGET_STRUCT_* w) { return w && w->DESTROY == LABEL_DESTROY && w->DATA; }

WIDGET_STRUCT_* LABEL_CREATE(std::string_view name, std::string_view text, int64_t x, int64_t y, uint32_t colour,
                             int64_t font) {
  WIDGET_STRUCT_* w = GUI_CREATENAMEDWIDGET(name, x, y, 0, 0);
  auto* d = static_cast<LABELDATA*>(GUI_ALLOCATE(sizeof(LABELDATA)));
  // The text is stored only if the record exists. The widget, record and text are then tested
  // together, and one branch releases whichever of them were obtained.
  const bool stored = d && GUITEXT_ASSIGN(d->TEXT, GUI_TRANSFORMTEXT(text));
  if (!w || !d || !stored) {
    if (d) GUITEXT_RELEASE(d->TEXT);
    GUI_RELEASE(d);
    GUI_FREEUNREGISTEREDWIDGET(w);
    return nullptr;
  }
  d->TEXTCOLOR = colour;
  d->FONT = font;
  d->SCALEPERCENT = 100;
  // 0xFFFFFFFF is a marker for the theme's text colour. A label in literal opaque white needs
  // LABEL_CREATEWITHCOLOR or LABEL_SETTEXTCOLORLITERAL.
  d->USETHEMECOLOR = colour == 0xFFFFFFFFu ? -1 : 0;
  w->VISIBLE = 1;
  w->ENABLED = 1;
  w->RENDER = LABEL_RENDER;
  w->DESTROY = LABEL_DESTROY;
  w->DATA = d;
  return w;
}

WIDGET_STRUCT_* LABEL_CREATEWITHCOLOR(std::string_view name, std::string_view text, int64_t x, int64_t y,
                                      uint32_t colour, int64_t font) {
  WIDGET_STRUCT_* w = LABEL_CREATE(name, text, x, y, colour, font);
  // Undoes the marker rule of LABEL_CREATE, so that the given colour is kept as it is.
  if (w) static_cast<LABELDATA*>(w->DATA)->USETHEMECOLOR = 0;
  return w;
}

bool LABEL_SETTEXT(WIDGET_STRUCT_* w, std::string_view text) {
  LABELDATA* d = dataOf(w);
  if (!d) return false;
  const std::string transformed = GUI_TRANSFORMTEXT(text);
  // An aligned label may hold at most LABEL_TEXTCAP bytes. The length is taken after the
  // transform, as that is the text stored, and a refusal keeps the old text.
  if (d->ALIGNED && static_cast<int64_t>(transformed.size()) > LABEL_TEXTCAP) return false;
  return GUITEXT_ASSIGN(d->TEXT, transformed);
}

std::string LABEL_GETTEXT(const WIDGET_STRUCT_* w) {
  const LABELDATA* d = dataOf(w);
  return d ? std::string(GUITEXT_VIEW(d->TEXT)) : std::string();
}

void LABEL_SETWORDWRAP(WIDGET_STRUCT_* w, int64_t width, int64_t maximumlines) {
  LABELDATA* d = dataOf(w);
  if (!d) return;
  if (width > 0) {
    d->WORDWRAP = -1;
    // A line limit outside 1 to LABEL_MAXLINES, such as the 0 the confirm dialog passes, means the
    // largest limit.
    d->MAXLINES = maximumlines >= 1 && maximumlines <= LABEL_MAXLINES ? maximumlines : LABEL_MAXLINES;
    w->WIDTH = width;
  } else {
    // A width of zero or less turns wrapping off and clears the width it had set.
    d->WORDWRAP = 0;
    d->MAXLINES = 0;
    w->WIDTH = 0;
  }
}

void LABEL_DESTROY(WIDGET_STRUCT_* w) {
  if (!w || !w->DATA) return;
  auto* d = static_cast<LABELDATA*>(w->DATA);
  // The text is released while the record that holds it still exists. Clearing DATA makes a second
  // call do nothing.
  GUITEXT_RELEASE(d->TEXT);
  GUI_RELEASE(d);
  w->DATA = nullptr;
}

void LABEL_SETFONT(WIDGET_STRUCT_* w, int64_t font) {
  LABELDATA* d = dataOf(w);
  // A font that is not available leaves the current one in place.
  if (d && BACKEND_ISFONTAVAILABLE(font)) d->FONT = font;
}

void LABEL_SETFONTSCALEPERCENT(WIDGET_STRUCT_* w, int64_t percent) {
  LABELDATA* d = dataOf(w);
  // Out-of-range values are clamped, not refused: 10 becomes 25 and 1000 becomes 900.
  if (d) d->SCALEPERCENT = percent < 25 ? 25 : (percent > 900 ? 900 : percent);
}

bool LABEL_SETTEXTSTYLE(WIDGET_STRUCT_* w, int64_t bits) {
  LABELDATA* d = dataOf(w);
  // The style is a set of four bits, so 15 is the highest value; anything beyond is refused and
  // the old style stays.
  if (!d || bits < 0 || bits > 15) return false;
  d->TEXTSTYLE = bits;
  return true;
}

int64_t LABEL_GETTEXTSTYLE(const WIDGET_STRUCT_* w) {
  const LABELDATA* d = dataOf(w);
  return d ? d->TEXTSTYLE : 0;
}

bool LABEL_SETTEXTCOLOR(WIDGET_STRUCT_* w, uint32_t colour) {
  LABELDATA* d = dataOf(w);
  if (!d) return false;
  d->TEXTCOLOR = colour;
  d->USETHEMECOLOR = colour == 0xFFFFFFFFu ? -1 : 0;
  return true;
}

bool LABEL_SETTEXTCOLORLITERAL(WIDGET_STRUCT_* w, uint32_t colour) {
  LABELDATA* d = dataOf(w);
  if (!d) return false;
  d->TEXTCOLOR = colour;
  d->USETHEMECOLOR = 0;
  return true;
}

// Answers the stored value, so a label that follows the theme yields 0xFFFFFFFF and not the
// theme's actual colour. The output is written before the label is checked, so it must not be
// null.
bool LABEL_GETTEXTCOLOR(const WIDGET_STRUCT_* w, uint32_t* colour) {
  const LABELDATA* d = dataOf(w);
  *colour = 0;
  if (!d) return false;
  *colour = d->TEXTCOLOR;
  return true;
}

bool LABEL_SETBACKGROUNDCOLOR(WIDGET_STRUCT_* w, uint32_t colour) {
  return ownColourSet(dataOf(w), &LABELDATA::HASBACKGROUND, &LABELDATA::BACKGROUNDCOLOR, colour);
}

bool LABEL_CLEARBACKGROUNDCOLOR(WIDGET_STRUCT_* w) { return ownColourClear(dataOf(w), &LABELDATA::HASBACKGROUND); }

bool LABEL_GETBACKGROUNDCOLOR(const WIDGET_STRUCT_* w, uint32_t* colour) {
  return ownColourGet(dataOf(w), &LABELDATA::HASBACKGROUND, &LABELDATA::BACKGROUNDCOLOR, colour);
}

bool LABEL_SETBORDERSTYLE(WIDGET_STRUCT_* w, int64_t style) {
  LABELDATA* d = dataOf(w);
  if (!d || style < LABELBORDER_NONE || style > LABELBORDER_DOUBLE) return false;
  d->BORDERSTYLE = style;
  return true;
}

int64_t LABEL_GETBORDERSTYLE(const WIDGET_STRUCT_* w) {
  const LABELDATA* d = dataOf(w);
  return d ? d->BORDERSTYLE : 0;
}

bool LABEL_SETCLIPTOBOUNDS(WIDGET_STRUCT_* w, int64_t flag) {
  LABELDATA* d = dataOf(w);
  if (!d) return false;
  d->CLIPTOBOUNDS = truth(flag);
  return true;
}

int64_t LABEL_GETCLIPTOBOUNDS(const WIDGET_STRUCT_* w) {
  const LABELDATA* d = dataOf(w);
  return d ? d->CLIPTOBOUNDS : 0;
}

bool LABEL_SETALIGNMENT(WIDGET_STRUCT_* w, int64_t horizontal, int64_t vertical) {
  LABELDATA* d = dataOf(w);
  // The text already stored must meet the limit that LABEL_SETTEXT applies afterwards; together
  // the two checks keep an aligned label within LABEL_TEXTCAP.
  if (!d || horizontal < 0 || horizontal > 2 || vertical < 0 || vertical > 2 || d->TEXT.LENGTH > LABEL_TEXTCAP)
    return false;
  d->HALIGN = horizontal;
  d->VALIGN = vertical;
  // Alignment 0, 0 is a valid choice, so a separate flag tells an aligned label from one never
  // aligned.
  d->ALIGNED = -1;
  return true;
}

bool LABEL_GETALIGNMENT(const WIDGET_STRUCT_* w, int64_t* horizontal, int64_t* vertical) {
  const LABELDATA* d = dataOf(w);
  *horizontal = 0;
  *vertical = 0;
  if (!d) return false;
  *horizontal = d->HALIGN;
  *vertical = d->VALIGN;
  return true;
}

bool LABEL_CLEARALIGNMENT(WIDGET_STRUCT_* w) {
  LABELDATA* d = dataOf(w);
  if (!d) return false;
  d->HALIGN = TEXTALIGNSTART;
  d->VALIGN = TEXTALIGNSTART;
  // Dropping the flag also lifts the length limit in LABEL_SETTEXT.
  d->ALIGNED = 0;
  return true;
}
