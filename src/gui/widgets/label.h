// The label: one static text in a font, colour and scale, optionally
// wrapped to the widget width into a limited number of lines with "..." on
// the last, aligned inside the rectangle, with a background, a border, a
// clip and bold, italic, underline and strike-through styles. It takes no
// input. Nothing is cached: every paint and every measurement lays the text
// out afresh, so LABEL_GETTEXTSIZE and LABEL_GETRENDEREDLINECOUNT always
// agree with what LABEL_RENDER paints. Text is walked, measured and cut by
// whole UTF-8 characters (a well-formed sequence, or one stray byte).
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>

#include "gui/core/widget.h"

constexpr int64_t LABEL_TEXTCAP = 1048576;
constexpr int64_t LABEL_MAXLINES = 256;
constexpr int64_t LABEL_GEOMETRYBOUND = 1000000;

// Screen code reads and writes the text and the colour by position.
// A label's frame: none, one line or two.
enum : int64_t { LABELBORDER_NONE = 0, LABELBORDER_SINGLE = 1, LABELBORDER_DOUBLE = 2 };

struct LABELDATA {
  GUITEXT TEXT;
  uint32_t TEXTCOLOR;
  int64_t FONT;
  int64_t SCALEPERCENT;
  int64_t WORDWRAP;
  int64_t MAXLINES;
  int64_t HASBACKGROUND;
  uint32_t BACKGROUNDCOLOR;
  int64_t CLIPTOBOUNDS;
  int64_t ALIGNED;
  int64_t HALIGN;       // a TEXTALIGN code
  int64_t VALIGN;       // a TEXTALIGN code
  int64_t BORDERSTYLE;  // a LABELBORDER style
  int64_t TEXTSTYLE;    // a set of TEXTSTYLE flags
  int64_t USETHEMECOLOR;
};
static_assert(std::is_standard_layout_v<LABELDATA>);
static_assert(offsetof(LABELDATA, TEXT) == 0 && offsetof(LABELDATA, TEXTCOLOR) == sizeof(GUITEXT),
              "a label's text is its first field and its colour the second");

[[nodiscard]] bool LABEL_ISLABEL(const WIDGET_STRUCT_* w);
WIDGET_STRUCT_* LABEL_CREATE(std::string_view name, std::string_view text, int64_t x, int64_t y, uint32_t colour,
                             int64_t font);
WIDGET_STRUCT_* LABEL_CREATEWITHCOLOR(std::string_view name, std::string_view text, int64_t x, int64_t y,
                                      uint32_t colour, int64_t font);
[[nodiscard]] bool LABEL_SETTEXT(WIDGET_STRUCT_* w, std::string_view text);
std::string LABEL_GETTEXT(const WIDGET_STRUCT_* w);
void LABEL_SETWORDWRAP(WIDGET_STRUCT_* w, int64_t width, int64_t maximumlines);
void LABEL_DESTROY(WIDGET_STRUCT_* w);

void LABEL_SETFONT(WIDGET_STRUCT_* w, int64_t font);
void LABEL_SETFONTSCALEPERCENT(WIDGET_STRUCT_* w, int64_t percent);
[[nodiscard]] bool LABEL_SETTEXTSTYLE(WIDGET_STRUCT_* w, int64_t bits);
int64_t LABEL_GETTEXTSTYLE(const WIDGET_STRUCT_* w);
[[nodiscard]] bool LABEL_SETTEXTCOLOR(WIDGET_STRUCT_* w, uint32_t colour);
[[nodiscard]] bool LABEL_SETTEXTCOLORLITERAL(WIDGET_STRUCT_* w, uint32_t colour);
[[nodiscard]] bool LABEL_GETTEXTCOLOR(const WIDGET_STRUCT_* w, uint32_t* colour);
[[nodiscard]] bool LABEL_SETBACKGROUNDCOLOR(WIDGET_STRUCT_* w, uint32_t colour);
[[nodiscard]] bool LABEL_CLEARBACKGROUNDCOLOR(WIDGET_STRUCT_* w);
[[nodiscard]] bool LABEL_GETBACKGROUNDCOLOR(const WIDGET_STRUCT_* w, uint32_t* colour);

[[nodiscard]] bool LABEL_SETBORDERSTYLE(WIDGET_STRUCT_* w, int64_t style);
int64_t LABEL_GETBORDERSTYLE(const WIDGET_STRUCT_* w);
[[nodiscard]] bool LABEL_SETCLIPTOBOUNDS(WIDGET_STRUCT_* w, int64_t flag);
int64_t LABEL_GETCLIPTOBOUNDS(const WIDGET_STRUCT_* w);
[[nodiscard]] bool LABEL_SETALIGNMENT(WIDGET_STRUCT_* w, int64_t horizontal, int64_t vertical);
[[nodiscard]] bool LABEL_GETALIGNMENT(const WIDGET_STRUCT_* w, int64_t* horizontal, int64_t* vertical);
[[nodiscard]] bool LABEL_CLEARALIGNMENT(WIDGET_STRUCT_* w);

// Painting and measuring.
void LABEL_RENDER(WIDGET_STRUCT_* w);
[[nodiscard]] bool LABEL_GETTEXTSIZE(const WIDGET_STRUCT_* w, int64_t* width, int64_t* height);
int64_t LABEL_GETRENDEREDLINECOUNT(const WIDGET_STRUCT_* w);

// The layout's steps, shared with the tests.
int64_t LABEL_MEASURETEXTWIDTH(std::string_view text, int64_t font, int64_t scale);
int64_t LABEL_MEASURETEXTHEIGHT(int64_t font, int64_t scale);
void LABEL_PRINTSTYLEDTEXT(int64_t x, int64_t y, uint32_t colour, std::string_view text, int64_t font, int64_t scale,
                           int64_t style, int64_t usethemecolour);
[[nodiscard]] bool LABEL_ISBREAKCHARACTER(std::string_view character);
int64_t LABEL_FITCHARACTERCOUNT(std::string_view line, int64_t width, int64_t font, int64_t scale);
std::string LABEL_ELLIPSIZETEXT(std::string_view line, int64_t width, int64_t font, int64_t scale);
void LABEL_TAKELINE(std::string_view* rest, std::string_view* line);
int64_t LABEL_LAYOUTTEXT(const WIDGET_STRUCT_* w, bool paint, int64_t yoffset, int64_t* widest);
