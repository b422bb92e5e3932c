// The graphic shape's records and creation: default options, the load rules
// that clamp a style into the widget's record, the six ways to create one,
// the style, text and path setters, and drawing without a widget.
#include "gui/extra/graphicshape.h"

#include <algorithm>

#include "gui/extra/extrawidget.h"
#include "gui/extra/graphicshapeinternal.h"
#include "platform/text.h"

namespace {

// Builds and changes the records behind graphic shapes. The argument-list creators fill in fixed
// values and call one another until the fullest one makes an options record for
// GRAPHICSHAPE_CREATEWITHOPTIONS, which allocates the widget, loads its record and installs its
// handlers. Creation, restyling and drawing without a widget all pass their options through
// copyStyle, so the same clamps hold on each path. The setters reach the record through
// GRAPHICSHAPE_DATA and do nothing when it finds none. A widget's record owns its strings, which
// must be released before the record's block.
int64_t clampTo(int64_t v, int64_t lo, int64_t hi) { return v < lo ? lo : (v > hi ? hi : v); }

bool isLineKind(int64_t kind) {
  return kind == GRAPHICSHAPEKIND_LINE || kind == GRAPHICSHAPEKIND_POLYLINE || kind == GRAPHICSHAPEKIND_STRAIGHTLINE;
}

}  // namespace

// Stops sorted by position with their colours; the count is clamped first.
template <typename RECORD>
static void GRAPHICSHAPE_COPYGRADIENTSTOPS(RECORD& d, int64_t count, const int64_t* positions, const uint32_t* colours) {
  d.GRADIENTSTOPCOUNT = clampTo(count, 0, GRAPHICSHAPE_MAXSTOPS);
  // Every slot is copied, not just the counted ones, so both source arrays must hold
  // GRAPHICSHAPE_MAXSTOPS entries. Positions are clamped before the sort, so those out of range
  // gather at the two ends.
  for (int64_t i = 0; i < GRAPHICSHAPE_MAXSTOPS; ++i) {
    d.GRADIENTSTOPPOSITION[i] = clampTo(positions[i], 0, GRAPHICSHAPE_STOPSPAN);
    d.GRADIENTSTOPCOLOR[i] = colours[i];
  }
  // An exchange sort that moves each colour with its position: 3, 1, 2 becomes 1, 3, 2 and then 1,
  // 2, 3. Equal positions are not swapped with each other, but a smaller one behind them can
  // change their order: 2a, 2b, 1 ends as 1, 2b, 2a.
  for (int64_t i = 0; i + 1 < d.GRADIENTSTOPCOUNT; ++i)
    for (int64_t j = i + 1; j < d.GRADIENTSTOPCOUNT; ++j)
      if (d.GRADIENTSTOPPOSITION[j] < d.GRADIENTSTOPPOSITION[i]) {
        std::swap(d.GRADIENTSTOPPOSITION[i], d.GRADIENTSTOPPOSITION[j]);
        std::swap(d.GRADIENTSTOPCOLOR[i], d.GRADIENTSTOPCOLOR[j]);
      }
}

namespace {

// The style fields of both records, copied with the clamps of a load.
template <typename TO, typename FROM>
void copyStyle(TO& d, const FROM& o) {
  // The kind, colours, font, alignments and flags are taken as given; the fields that follow them
  // are clamped.
  d.KIND = o.KIND;
  d.LINECOLOR = o.LINECOLOR;
  d.FILLCOLOR = o.FILLCOLOR;
  d.FILLENDCOLOR = o.FILLENDCOLOR;
  d.TEXTCOLOR = o.TEXTCOLOR;
  d.FILLED = o.FILLED;
  d.FONT = o.FONT;
  d.HALIGN = o.HALIGN;
  d.VALIGN = o.VALIGN;
  d.FITTEXT = o.FITTEXT;
  d.CLIPTOBOUNDS = o.CLIPTOBOUNDS;
  d.FILLMODE = GRAPHICSHAPE_CLAMPFILLMODE(o.FILLMODE);
  // Negative line widths and corner radii become 0; no upper limit is applied here.
  d.LINEWIDTH = o.LINEWIDTH < 0 ? 0 : o.LINEWIDTH;
  d.OBJECTALPHA = GRAPHICSHAPE_CLAMPALPHA(o.OBJECTALPHA);
  d.STROKEALPHA = GRAPHICSHAPE_CLAMPALPHA(o.STROKEALPHA);
  d.FILLALPHA = GRAPHICSHAPE_CLAMPALPHA(o.FILLALPHA);
  d.CORNERRADIUS = o.CORNERRADIUS < 0 ? 0 : o.CORNERRADIUS;
  GRAPHICSHAPE_COPYGRADIENTSTOPS(d, o.GRADIENTSTOPCOUNT, o.GRADIENTSTOPPOSITION, o.GRADIENTSTOPCOLOR);
}

// The options record the five argument-list creators build.
GRAPHICSHAPEOPTIONS argumentOptions(int64_t kind, uint32_t linecolor, uint32_t fillcolor, uint32_t textcolor,
                                    int64_t filled, int64_t linewidth, int64_t objectalpha, int64_t strokealpha,
                                    int64_t fillalpha, int64_t font, int64_t halign, int64_t valign,
                                    int64_t fittext) {
  GRAPHICSHAPEOPTIONS o{};
  GRAPHICSHAPE_DEFAULTOPTIONS(o, kind);
  o.LINECOLOR = linecolor;
  o.FILLCOLOR = fillcolor;
  // The end colour equals the fill colour and the mode is solid, so a shape made from an argument
  // list has no gradient until one is set later.
  o.FILLENDCOLOR = fillcolor;
  o.FILLMODE = GRAPHICSHAPEFILL_SOLID;
  o.TEXTCOLOR = textcolor;
  // Any nonzero flag is stored as -1.
  o.FILLED = filled ? -1 : 0;
  o.LINEWIDTH = linewidth;
  o.OBJECTALPHA = objectalpha;
  o.STROKEALPHA = strokealpha;
  o.FILLALPHA = fillalpha;
  o.FONT = font;
  o.HALIGN = halign;
  o.VALIGN = valign;
  o.FITTEXT = fittext ? -1 : 0;
  return o;
}

}  // namespace

// Lines may run in any direction; every other kind gets at least 1 x 1.
static void GRAPHICSHAPE_NORMALIZERENDERBOX(int64_t kind, int64_t& width, int64_t& height) {
  // A line keeps a zero or negative extent, since that gives its direction: 100 x 0 stays as it
  // is, and only 0 x 0 becomes 0 x 1. For another kind, -5 x 0 becomes 1 x 1.
  if (isLineKind(kind)) {
    if (width == 0 && height == 0) height = 1;
    return;
  }
  if (width < 1) width = 1;
  if (height < 1) height = 1;
}

// A fresh record from the options and the text (kept whole); false when the
// text cannot be copied.
static bool GRAPHICSHAPE_LOADDATAFROMOPTIONS(GRAPHICSHAPEDATA& d, const GRAPHICSHAPEOPTIONS& o, std::string_view text) {
  // The text is copied before d is touched, so a failure leaves the record unchanged and with no
  // string to release.
  GUITEXT copy{};
  if (!GUITEXT_ASSIGN(copy, text)) return false;
  copyStyle(d, o);
  d.PATHPOINTCOUNT = 0;
  // The plain struct copy hands the string over to d, so copy is not released. An earlier string
  // in d.TEXT would be lost here, which is why the record must be fresh.
  d.TEXT = copy;
  d.INTERACTIVE = d.PRESSED = d.POINTERHELD = d.KEYLATCH = d.VALUE = 0;
  d.SELECTEDINDEX = -1;
  d.CHANGECOUNT = 0;
  // ITEMS and the path arrays are not written here; they rely on the zero-filled block from
  // extraCreateWidget.
  d.ITEMCOUNT = 0;
  d.ONCHANGE = nullptr;
  d.DROPDOWN = nullptr;
  return true;
}

// Sets the stop count to 0 but writes neither stop array. A load copies both arrays in full, so
// the options record should be initialised beforehand, as argumentOptions does with {}.
void GRAPHICSHAPE_DEFAULTOPTIONS(GRAPHICSHAPEOPTIONS& o, int64_t kind) {
  o.KIND = kind;
  o.LINECOLOR = 0xFF000000u;
  o.FILLCOLOR = 0xFFFFFFFFu;
  o.FILLENDCOLOR = o.FILLCOLOR;
  o.TEXTCOLOR = o.LINECOLOR;
  o.FILLED = 0;
  o.FILLMODE = GRAPHICSHAPEFILL_SOLID;
  o.LINEWIDTH = 1;
  o.OBJECTALPHA = 255;
  o.STROKEALPHA = 255;
  o.FILLALPHA = 255;
  o.FONT = BACKEND_ARIAL10FONT;
  o.HALIGN = TEXTALIGNSTART;
  o.VALIGN = TEXTALIGNSTART;
  o.FITTEXT = 0;
  // The argument-list creators take no radius, so their shapes keep this one until it is changed.
  o.CORNERRADIUS = 8;
  o.CLIPTOBOUNDS = 0;
  o.GRADIENTSTOPCOUNT = 0;
}

// Builds a complete copy beside the target and puts it in place only when every string was copied,
// so a failure leaves the target as it was. The target must already be a valid record, because its
// old strings are released. Copying a record onto itself works, as the copy is finished before
// that release.
bool GRAPHICSHAPE_COPYDATA(const GRAPHICSHAPEDATA& from, GRAPHICSHAPEDATA& to) {
  GRAPHICSHAPEDATA copy = from;
  // The struct copy shares the source's string pointers. Blanking them keeps the release on
  // failure from freeing strings the source still owns.
  copy.TEXT = GUITEXT{};
  for (GUITEXT& t : copy.ITEMS) t = GUITEXT{};
  bool ok = GUITEXT_ASSIGN(copy.TEXT, GUITEXT_VIEW(from.TEXT));
  for (int64_t i = 0; ok && i < GRAPHICSHAPE_MAXITEMS; ++i) ok = GUITEXT_ASSIGN(copy.ITEMS[i], GUITEXT_VIEW(from.ITEMS[i]));
  if (!ok) {
    GRAPHICSHAPE_RELEASEDATA(copy);
    return false;
  }
  GRAPHICSHAPE_RELEASEDATA(to);
  // This hands the new strings to the target, so copy must not be released afterwards. ONCHANGE
  // and DROPDOWN are carried over as plain pointers.
  to = copy;
  return true;
}

// Frees the strings but not the record itself. It visits every item slot whatever ITEMCOUNT says,
// so unused slots must be blank rather than uninitialised.
void GRAPHICSHAPE_RELEASEDATA(GRAPHICSHAPEDATA& d) {
  GUITEXT_RELEASE(d.TEXT);
  for (GUITEXT& t : d.ITEMS) GUITEXT_RELEASE(t);
}

// The DESTROY handler serves as the mark of the kind. A widget is therefore recognised only once
// creation has installed the handler, and no longer after GRAPHICSHAPE_DESTROY has cleared DATA.
GRAPHICSHAPEDATA* GRAPHICSHAPE_DATA(const WIDGET_STRUCT_* w) {
  if (!w || w->DESTROY != GRAPHICSHAPE_DESTROY || !w->DATA) return nullptr;
  return static_cast<GRAPHICSHAPEDATA*>(w->DATA);
}

// ---- creation ----

WIDGET_STRUCT_* GRAPHICSHAPE_CREATEWITHOPTIONS(std::string_view name, int64_t x, int64_t y, int64_t width,
                                               int64_t height, const GRAPHICSHAPEOPTIONS& options,
                                               std::string_view text) {
  // The box is corrected before the widget is made, so the widget stores the corrected size.
  GRAPHICSHAPE_NORMALIZERENDERBOX(options.KIND, width, height);
  WIDGET_STRUCT_* w = extraCreateWidget(name, x, y, width, height, sizeof(GRAPHICSHAPEDATA));
  if (!w) return nullptr;
  if (!GRAPHICSHAPE_LOADDATAFROMOPTIONS(*static_cast<GRAPHICSHAPEDATA*>(w->DATA), options, text)) {
    // A failed load leaves no string in the record, so the discard has only the block, the name
    // and the widget to free.
    extraDiscardWidget(w);
    return nullptr;
  }
  // The handlers go in after the load has succeeded; from here on GRAPHICSHAPE_DATA accepts the
  // widget. It is returned unregistered.
  w->RENDER = GRAPHICSHAPE_RENDER;
  w->DESTROY = GRAPHICSHAPE_DESTROY;
  return w;
}

WIDGET_STRUCT_* GRAPHICSHAPE_CREATE(std::string_view name, int64_t kind, int64_t x, int64_t y, int64_t width,
                                    int64_t height, uint32_t linecolor, uint32_t fillcolor, int64_t filled,
                                    std::string_view text) {
  // The fixed values are a line width of 1 and 255 for the object, stroke and fill alpha.
  return GRAPHICSHAPE_CREATESTYLED(name, kind, x, y, width, height, linecolor, fillcolor, filled, 1, 255, 255, 255,
                                   text);
}

WIDGET_STRUCT_* GRAPHICSHAPE_CREATESTYLED(std::string_view name, int64_t kind, int64_t x, int64_t y, int64_t width,
                                          int64_t height, uint32_t linecolor, uint32_t fillcolor, int64_t filled,
                                          int64_t linewidth, int64_t objectalpha, int64_t strokealpha,
                                          int64_t fillalpha, std::string_view text) {
  // The last three values are the font, the horizontal and the vertical alignment.
  return GRAPHICSHAPE_CREATESTYLEDTEXT(name, kind, x, y, width, height, linecolor, fillcolor, filled, linewidth,
                                       objectalpha, strokealpha, fillalpha, text, 1, 0, 0);
}

WIDGET_STRUCT_* GRAPHICSHAPE_CREATESTYLEDTEXT(std::string_view name, int64_t kind, int64_t x, int64_t y,
                                              int64_t width, int64_t height, uint32_t linecolor, uint32_t fillcolor,
                                              int64_t filled, int64_t linewidth, int64_t objectalpha,
                                              int64_t strokealpha, int64_t fillalpha, std::string_view text,
                                              int64_t font, int64_t halign, int64_t valign) {
  // The line colour is passed twice; the second one fills the text colour's place, so text and
  // outline match.
  return GRAPHICSHAPE_CREATESTYLEDTEXTCOLOR(name, kind, x, y, width, height, linecolor, fillcolor, linecolor, filled,
                                            linewidth, objectalpha, strokealpha, fillalpha, text, font, halign,
                                            valign);
}

WIDGET_STRUCT_* GRAPHICSHAPE_CREATESTYLEDTEXTCOLOR(std::string_view name, int64_t kind, int64_t x, int64_t y,
                                                   int64_t width, int64_t height, uint32_t linecolor,
                                                   uint32_t fillcolor, uint32_t textcolor, int64_t filled,
                                                   int64_t linewidth, int64_t objectalpha, int64_t strokealpha,
                                                   int64_t fillalpha, std::string_view text, int64_t font,
                                                   int64_t halign, int64_t valign) {
  // The final 0 leaves text fitting off.
  return GRAPHICSHAPE_CREATESTYLEDTEXTCOLORFIT(name, kind, x, y, width, height, linecolor, fillcolor, textcolor,
                                               filled, linewidth, objectalpha, strokealpha, fillalpha, text, font,
                                               halign, valign, 0);
}

WIDGET_STRUCT_* GRAPHICSHAPE_CREATESTYLEDTEXTCOLORFIT(std::string_view name, int64_t kind, int64_t x, int64_t y,
                                                      int64_t width, int64_t height, uint32_t linecolor,
                                                      uint32_t fillcolor, uint32_t textcolor, int64_t filled,
                                                      int64_t linewidth, int64_t objectalpha, int64_t strokealpha,
                                                      int64_t fillalpha, std::string_view text, int64_t font,
                                                      int64_t halign, int64_t valign, int64_t fittext) {
  const GRAPHICSHAPEOPTIONS o = argumentOptions(kind, linecolor, fillcolor, textcolor, filled, linewidth, objectalpha,
                                                strokealpha, fillalpha, font, halign, valign, fittext);
  return GRAPHICSHAPE_CREATEWITHOPTIONS(name, x, y, width, height, o, text);
}

// Releases the strings before the block that holds their pointers. Clearing DATA makes a second
// call, or a later setter, find no record and return. The widget record itself is not freed here.
void GRAPHICSHAPE_DESTROY(WIDGET_STRUCT_* w) {
  GRAPHICSHAPEDATA* d = GRAPHICSHAPE_DATA(w);
  if (!d) return;
  // The drop-down menu is a registered child: the GUI core removes it with
  // the shape's subtree.
  GRAPHICSHAPE_RELEASEDATA(*d);
  GUI_RELEASE(d);
  w->DATA = nullptr;
}

// ---- style, text and path ----

void GRAPHICSHAPE_SETRENDEROPTIONS(WIDGET_STRUCT_* w, const GRAPHICSHAPEOPTIONS& options) {
  // Replaces the whole style, including the kind and the gradient stops, but leaves text, path and
  // items alone. The widget's box is not normalised again for the new kind.
  if (GRAPHICSHAPEDATA* d = GRAPHICSHAPE_DATA(w)) copyStyle(*d, options);
}

void GRAPHICSHAPE_SETCORNERRADIUS(WIDGET_STRUCT_* w, int64_t radius) {
  if (GRAPHICSHAPEDATA* d = GRAPHICSHAPE_DATA(w)) d->CORNERRADIUS = radius < 0 ? 0 : radius;
}

void GRAPHICSHAPE_SETCLIPTOBOUNDS(WIDGET_STRUCT_* w, int64_t flag) {
  if (GRAPHICSHAPEDATA* d = GRAPHICSHAPE_DATA(w)) d->CLIPTOBOUNDS = flag;
}

void GRAPHICSHAPE_SETOBJECTALPHA(WIDGET_STRUCT_* w, int64_t alpha) {
  if (GRAPHICSHAPEDATA* d = GRAPHICSHAPE_DATA(w)) d->OBJECTALPHA = GRAPHICSHAPE_CLAMPALPHA(alpha);
}

void GRAPHICSHAPE_SETSTROKEALPHA(WIDGET_STRUCT_* w, int64_t alpha) {
  if (GRAPHICSHAPEDATA* d = GRAPHICSHAPE_DATA(w)) d->STROKEALPHA = GRAPHICSHAPE_CLAMPALPHA(alpha);
}

void GRAPHICSHAPE_SETOUTLINEALPHA(WIDGET_STRUCT_* w, int64_t alpha) { GRAPHICSHAPE_SETSTROKEALPHA(w, alpha); }

void GRAPHICSHAPE_SETFILLALPHA(WIDGET_STRUCT_* w, int64_t alpha) {
  if (GRAPHICSHAPEDATA* d = GRAPHICSHAPE_DATA(w)) d->FILLALPHA = GRAPHICSHAPE_CLAMPALPHA(alpha);
}

// Changes only the mode and the end colour; FILLCOLOR and any gradient stops stay as they were.
void GRAPHICSHAPE_SETFILLGRADIENT(WIDGET_STRUCT_* w, int64_t mode, uint32_t endcolor) {
  GRAPHICSHAPEDATA* d = GRAPHICSHAPE_DATA(w);
  if (!d) return;
  d->FILLMODE = GRAPHICSHAPE_CLAMPFILLMODE(mode);
  d->FILLENDCOLOR = endcolor;
}

void GRAPHICSHAPE_SETFILLGRADIENTSTOPS(WIDGET_STRUCT_* w, int64_t count, const int64_t* positions,
                                       int64_t positioncount, const uint32_t* colours, int64_t colourcount) {
  GRAPHICSHAPEDATA* d = GRAPHICSHAPE_DATA(w);
  if (!d) return;
  count = clampTo(count, 0, GRAPHICSHAPE_MAXSTOPS);
  // A null array counts as empty, so it is never read.
  if (!positions) positioncount = 0;
  if (!colours) colourcount = 0;
  // The shortest of the three limits wins, and a negative length counts as 0: a count of 3 with 2
  // positions and 3 colours gives 2 stops. A result of 0 removes the stops.
  count = std::min({count, std::max<int64_t>(positioncount, 0), std::max<int64_t>(colourcount, 0)});
  // GRAPHICSHAPE_COPYGRADIENTSTOPS reads every slot, which could run past the caller's shorter
  // arrays; these full-size, zeroed buffers stand between.
  int64_t p[GRAPHICSHAPE_MAXSTOPS] = {};
  uint32_t c[GRAPHICSHAPE_MAXSTOPS] = {};
  for (int64_t i = 0; i < count; ++i) {
    p[i] = positions[i];
    c[i] = colours[i];
  }
  GRAPHICSHAPE_COPYGRADIENTSTOPS(*d, count, p, c);
}

// The index counts from 1, and one out of range is ignored. The point count grows to the highest
// index set and does not shrink here: setting point 3 first on a new shape makes three points, the
// first two at 0, 0.
void GRAPHICSHAPE_SETPATHPOINT(WIDGET_STRUCT_* w, int64_t index, int64_t x, int64_t y) {
  GRAPHICSHAPEDATA* d = GRAPHICSHAPE_DATA(w);
  if (!d || index < 1 || index > GRAPHICSHAPE_MAXPOINTS) return;
  d->PATHX[index - 1] = x;
  d->PATHY[index - 1] = y;
  if (d->PATHPOINTCOUNT < index) d->PATHPOINTCOUNT = index;
}

// Keeps at most the first GRAPHICSHAPE_MAXTEXTBYTES bytes, whereas the text given at creation is
// kept whole.
void GRAPHICSHAPE_SETTEXT(WIDGET_STRUCT_* w, std::string_view text) {
  GRAPHICSHAPEDATA* d = GRAPHICSHAPE_DATA(w);
  if (!d) return;
  // A copy that cannot be allocated leaves the old text.
  (void)GUITEXT_ASSIGN(d->TEXT, text.substr(0, static_cast<size_t>(GRAPHICSHAPE_MAXTEXTBYTES)));
}

// Returns a copy of its own, which outlives later text changes and the widget; it is empty when
// there is no shape record.
std::string GRAPHICSHAPE_GETTEXT(const WIDGET_STRUCT_* w) {
  const GRAPHICSHAPEDATA* d = GRAPHICSHAPE_DATA(w);
  return d ? std::string(GUITEXT_VIEW(d->TEXT)) : std::string();
}

// Applies the box and style rules of a created shape to a record on the stack, adds the path
// points and draws at once. No widget is made and nothing is kept afterwards.
void GRAPHICSHAPE_RENDERWITHOPTIONS(int64_t x, int64_t y, int64_t width, int64_t height,
                                    const GRAPHICSHAPEOPTIONS& options, std::string_view text, int64_t count,
                                    const int64_t* xs, int64_t xcount, const int64_t* ys, int64_t ycount) {
  GRAPHICSHAPE_NORMALIZERENDERBOX(options.KIND, width, height);
  // The temporary record holds no strings: the text is drawn from the
  // caller's bytes, so drawing without a widget allocates nothing.
  GRAPHICSHAPEDATA d{};
  copyStyle(d, options);
  d.SELECTEDINDEX = -1;
  if (!xs) xcount = 0;
  if (!ys) ycount = 0;
  // Only complete pairs are taken: a count of 4 with 3 x values and 2 y values gives 2 points. The
  // upper clamp keeps the loop inside PATHX and PATHY.
  count = std::min({clampTo(count, 0, GRAPHICSHAPE_MAXPOINTS), std::max<int64_t>(xcount, 0),
                    std::max<int64_t>(ycount, 0)});
  for (int64_t i = 0; i < count; ++i) {
    d.PATHX[i] = xs[i];
    d.PATHY[i] = ys[i];
  }
  d.PATHPOINTCOUNT = count;
  graphicShapeDraw(x, y, width, height, d, text, false);
}
