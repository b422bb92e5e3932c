// The graphic shape: one styled vector shape of 28 kinds drawn inside the
// widget's rectangle (lines, boxes, rounded boxes, ellipses, paths, curves,
// text, placeholders), some of which act as small controls once made
// interactive (push button, text fields, check box, combo box with a
// drop-down list, list box, calendar, radio group, trend, alarm list). The
// style comes from a GRAPHICSHAPEOPTIONS record copied into the widget's
// GRAPHICSHAPEDATA; GRAPHICSHAPE_RENDERWITHOPTIONS draws the same shapes
// without a widget.
//
// A widget is a graphic shape when its destroy callback is
// GRAPHICSHAPE_DESTROY; every procedure here checks that before it touches
// a record and otherwise does nothing (getters answer 0, -1 or the empty
// text). Out-of-range style values are clamped, never refused. Caller arrays
// are spans: a pointer and its element count, of which at most `count`
// elements (and at most 8 stops, 16 points) are read. Program calls never
// report a change; only the user's own input does. Everything runs on the
// main thread.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "gui/core/widget.h"

// The kinds; any other number draws as the placeholder.
enum : int64_t {
  GRAPHICSHAPEKIND_LINE = 1,
  GRAPHICSHAPEKIND_RECTANGLE = 2,
  GRAPHICSHAPEKIND_ROUNDRECT = 3,
  GRAPHICSHAPEKIND_ELLIPSE = 4,
  GRAPHICSHAPEKIND_POLYLINE = 5,
  GRAPHICSHAPEKIND_POLYGON = 6,
  GRAPHICSHAPEKIND_CURVE = 7,
  GRAPHICSHAPEKIND_TEXT = 8,
  GRAPHICSHAPEKIND_TEXTFIELD = 9,
  GRAPHICSHAPEKIND_BUTTON = 10,
  GRAPHICSHAPEKIND_PLACEHOLDER = 11,
  GRAPHICSHAPEKIND_ELLIPSEBASE = 12,
  GRAPHICSHAPEKIND_ELLIPSERADIUS = 13,
  GRAPHICSHAPEKIND_HALFELLIPSE = 14,
  GRAPHICSHAPEKIND_STRAIGHTLINE = 15,
  GRAPHICSHAPEKIND_LEVEL = 16,
  GRAPHICSHAPEKIND_CHECKBOX = 17,
  GRAPHICSHAPEKIND_COMBOBOX = 18,
  GRAPHICSHAPEKIND_LISTBOX = 19,
  GRAPHICSHAPEKIND_LABELFIELD = 20,
  GRAPHICSHAPEKIND_CALENDAR = 21,
  GRAPHICSHAPEKIND_DROPDOWN = 22,
  GRAPHICSHAPEKIND_RADIOGROUP = 23,
  GRAPHICSHAPEKIND_TRENDLEVEL = 24,
  GRAPHICSHAPEKIND_TREND = 25,
  GRAPHICSHAPEKIND_TRENDPAIR = 26,
  GRAPHICSHAPEKIND_ALARMLIST = 27,
  GRAPHICSHAPEKIND_FRAME = 28,
};

// Fill modes.
enum : int64_t {
  GRAPHICSHAPEFILL_SOLID = 0,
  GRAPHICSHAPEFILL_VERTICAL = 1,
  GRAPHICSHAPEFILL_HORIZONTAL = 2,
  GRAPHICSHAPEFILL_MIRRORED = 3,
};

constexpr int64_t GRAPHICSHAPE_MAXSTOPS = 8;
constexpr int64_t GRAPHICSHAPE_MAXPOINTS = 16;
constexpr int64_t GRAPHICSHAPE_MAXITEMS = 16;
constexpr int64_t GRAPHICSHAPE_MAXTEXTBYTES = 256;
constexpr int64_t GRAPHICSHAPE_STOPSPAN = 10000;  // stop positions in hundredths of a percent

// KEYLATCH bits: keys already acted on while they stay held.
constexpr int64_t GRAPHICSHAPELATCH_BACKSPACE = 1, GRAPHICSHAPELATCH_DOWN = 2, GRAPHICSHAPELATCH_ENTER = 4,
                  GRAPHICSHAPELATCH_UP = 8;

// The style fields, in the order both records hold them.
#define GRAPHICSHAPE_STYLEFIELDS                                \
  int64_t KIND;                                                 \
  uint32_t LINECOLOR;                                           \
  uint32_t FILLCOLOR;                                           \
  uint32_t FILLENDCOLOR;                                        \
  uint32_t TEXTCOLOR;                                           \
  int64_t FILLED;                                               \
  int64_t FILLMODE;                                             \
  int64_t LINEWIDTH;                                            \
  int64_t OBJECTALPHA;                                          \
  int64_t STROKEALPHA;                                          \
  int64_t FILLALPHA;                                            \
  int64_t FONT;                                                 \
  int64_t HALIGN;                                               \
  int64_t VALIGN;                                               \
  int64_t FITTEXT;                                              \
  int64_t CORNERRADIUS;                                         \
  int64_t CLIPTOBOUNDS;                                         \
  int64_t GRADIENTSTOPCOUNT;                                    \
  int64_t GRADIENTSTOPPOSITION[GRAPHICSHAPE_MAXSTOPS];          \
  uint32_t GRADIENTSTOPCOLOR[GRAPHICSHAPE_MAXSTOPS]

struct GRAPHICSHAPEOPTIONS {
  GRAPHICSHAPE_STYLEFIELDS;
};

struct GRAPHICSHAPEDATA {
  GRAPHICSHAPE_STYLEFIELDS;
  int64_t PATHPOINTCOUNT;
  int64_t PATHX[GRAPHICSHAPE_MAXPOINTS];  // relative to the resolved left edge
  int64_t PATHY[GRAPHICSHAPE_MAXPOINTS];  // relative to the resolved top edge
  GUITEXT TEXT;
  int64_t INTERACTIVE;
  int64_t PRESSED;
  int64_t POINTERHELD;
  int64_t KEYLATCH;
  int64_t VALUE;
  int64_t SELECTEDINDEX;
  int64_t CHANGECOUNT;
  int64_t ITEMCOUNT;
  GUITEXT ITEMS[GRAPHICSHAPE_MAXITEMS];
  WIDGETPROC ONCHANGE;
  WIDGET_STRUCT_* DROPDOWN;
};

#undef GRAPHICSHAPE_STYLEFIELDS

// Style options and the widget's record.
void GRAPHICSHAPE_DEFAULTOPTIONS(GRAPHICSHAPEOPTIONS& options, int64_t kind);
// Copies every field, the text and the item texts as new strings; false
// (the target untouched) when a copy cannot be allocated.
[[nodiscard]] bool GRAPHICSHAPE_COPYDATA(const GRAPHICSHAPEDATA& from, GRAPHICSHAPEDATA& to);
void GRAPHICSHAPE_RELEASEDATA(GRAPHICSHAPEDATA& data);

// Creation; every one returns the widget unregistered, or none when memory
// runs out (nothing is left allocated then).
WIDGET_STRUCT_* GRAPHICSHAPE_CREATE(std::string_view name, int64_t kind, int64_t x, int64_t y, int64_t width,
                                    int64_t height, uint32_t linecolor, uint32_t fillcolor, int64_t filled,
                                    std::string_view text);
WIDGET_STRUCT_* GRAPHICSHAPE_CREATESTYLED(std::string_view name, int64_t kind, int64_t x, int64_t y, int64_t width,
                                          int64_t height, uint32_t linecolor, uint32_t fillcolor, int64_t filled,
                                          int64_t linewidth, int64_t objectalpha, int64_t strokealpha,
                                          int64_t fillalpha, std::string_view text);
WIDGET_STRUCT_* GRAPHICSHAPE_CREATESTYLEDTEXT(std::string_view name, int64_t kind, int64_t x, int64_t y,
                                              int64_t width, int64_t height, uint32_t linecolor, uint32_t fillcolor,
                                              int64_t filled, int64_t linewidth, int64_t objectalpha,
                                              int64_t strokealpha, int64_t fillalpha, std::string_view text,
                                              int64_t font, int64_t halign, int64_t valign);
WIDGET_STRUCT_* GRAPHICSHAPE_CREATESTYLEDTEXTCOLOR(std::string_view name, int64_t kind, int64_t x, int64_t y,
                                                   int64_t width, int64_t height, uint32_t linecolor,
                                                   uint32_t fillcolor, uint32_t textcolor, int64_t filled,
                                                   int64_t linewidth, int64_t objectalpha, int64_t strokealpha,
                                                   int64_t fillalpha, std::string_view text, int64_t font,
                                                   int64_t halign, int64_t valign);
WIDGET_STRUCT_* GRAPHICSHAPE_CREATESTYLEDTEXTCOLORFIT(std::string_view name, int64_t kind, int64_t x, int64_t y,
                                                      int64_t width, int64_t height, uint32_t linecolor,
                                                      uint32_t fillcolor, uint32_t textcolor, int64_t filled,
                                                      int64_t linewidth, int64_t objectalpha, int64_t strokealpha,
                                                      int64_t fillalpha, std::string_view text, int64_t font,
                                                      int64_t halign, int64_t valign, int64_t fittext);
WIDGET_STRUCT_* GRAPHICSHAPE_CREATEWITHOPTIONS(std::string_view name, int64_t x, int64_t y, int64_t width,
                                               int64_t height, const GRAPHICSHAPEOPTIONS& options,
                                               std::string_view text);
void GRAPHICSHAPE_DESTROY(WIDGET_STRUCT_* w);
void GRAPHICSHAPE_RENDER(WIDGET_STRUCT_* w);
void GRAPHICSHAPE_UPDATE(WIDGET_STRUCT_* w);

// The record of a graphic shape, or none for any other widget.
GRAPHICSHAPEDATA* GRAPHICSHAPE_DATA(const WIDGET_STRUCT_* w);

// Style, text and path.
void GRAPHICSHAPE_SETRENDEROPTIONS(WIDGET_STRUCT_* w, const GRAPHICSHAPEOPTIONS& options);
void GRAPHICSHAPE_SETCORNERRADIUS(WIDGET_STRUCT_* w, int64_t radius);
void GRAPHICSHAPE_SETCLIPTOBOUNDS(WIDGET_STRUCT_* w, int64_t flag);
void GRAPHICSHAPE_SETOBJECTALPHA(WIDGET_STRUCT_* w, int64_t alpha);
void GRAPHICSHAPE_SETSTROKEALPHA(WIDGET_STRUCT_* w, int64_t alpha);
void GRAPHICSHAPE_SETOUTLINEALPHA(WIDGET_STRUCT_* w, int64_t alpha);
void GRAPHICSHAPE_SETFILLALPHA(WIDGET_STRUCT_* w, int64_t alpha);
void GRAPHICSHAPE_SETFILLGRADIENT(WIDGET_STRUCT_* w, int64_t mode, uint32_t endcolor);
// Reads min(count, positioncount, colourcount, 8) stops from the spans.
void GRAPHICSHAPE_SETFILLGRADIENTSTOPS(WIDGET_STRUCT_* w, int64_t count, const int64_t* positions,
                                       int64_t positioncount, const uint32_t* colours, int64_t colourcount);
// Index 1..16; any other is ignored.
void GRAPHICSHAPE_SETPATHPOINT(WIDGET_STRUCT_* w, int64_t index, int64_t x, int64_t y);
void GRAPHICSHAPE_SETTEXT(WIDGET_STRUCT_* w, std::string_view text);
std::string GRAPHICSHAPE_GETTEXT(const WIDGET_STRUCT_* w);
// Draws one shape at once, without a widget: points 1..count are span
// elements 0..count-1, count clamped to 0..16 and to both spans' lengths.
void GRAPHICSHAPE_RENDERWITHOPTIONS(int64_t x, int64_t y, int64_t width, int64_t height,
                                    const GRAPHICSHAPEOPTIONS& options, std::string_view text, int64_t count,
                                    const int64_t* xs, int64_t xcount, const int64_t* ys, int64_t ycount);

// Controls.
void GRAPHICSHAPE_SETINTERACTIVE(WIDGET_STRUCT_* w, int64_t flag, WIDGETPROC onchange);
[[nodiscard]] bool GRAPHICSHAPE_ISINTERACTIVE(const WIDGET_STRUCT_* w);
void GRAPHICSHAPE_SETVALUE(WIDGET_STRUCT_* w, int64_t value);
int64_t GRAPHICSHAPE_GETVALUE(const WIDGET_STRUCT_* w);
void GRAPHICSHAPE_CLEARITEMS(WIDGET_STRUCT_* w);
[[nodiscard]] bool GRAPHICSHAPE_ADDITEM(WIDGET_STRUCT_* w, std::string_view text);
int64_t GRAPHICSHAPE_GETSELECTEDINDEX(const WIDGET_STRUCT_* w);
std::string GRAPHICSHAPE_GETSELECTEDITEM(const WIDGET_STRUCT_* w);
int64_t GRAPHICSHAPE_GETCHANGECOUNT(const WIDGET_STRUCT_* w);
[[nodiscard]] bool GRAPHICSHAPE_ISDROPDOWNOPEN(const WIDGET_STRUCT_* w);

// The arithmetic the drawing and the tests share.
int64_t GRAPHICSHAPE_CLAMPALPHA(int64_t alpha);
int64_t GRAPHICSHAPE_COMBINEALPHA(int64_t a, int64_t b);
int64_t GRAPHICSHAPE_CLAMPFILLMODE(int64_t mode);
uint32_t GRAPHICSHAPE_BLENDCOLOR(uint32_t c1, uint32_t c2, int64_t t, int64_t span);
uint32_t GRAPHICSHAPE_GRADIENTCOLOR(int64_t dx, int64_t dy, int64_t width, int64_t height, int64_t mode, uint32_t c1,
                                    uint32_t c2, int64_t stopcount, const int64_t* positions,
                                    const uint32_t* colours);
int64_t GRAPHICSHAPE_ROUNDRECTINSET(int64_t row, int64_t height, int64_t radius);
