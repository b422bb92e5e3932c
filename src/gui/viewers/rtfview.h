// The RTF viewer: a read-only, vertically scrolling widget that shows a
// document given as RTF or as plain UTF-8 text, with per-run font, size,
// colour, bold, italic and underline, paragraph alignment and indents, the
// mouse wheel and a private scroll bar. No selection, keys or links.
//
// The reader turns a text into one buffer of visible UTF-8 text, up to 2,048
// paragraphs and 4,096 character-format runs over it, and font and colour
// tables of 64 entries each; it understands a subset of RTF, skips the
// destinations it does not show and stops at its first error with a
// message. The layout breaks paragraphs into at most 8,192 visual lines of
// at most 16,384 fragments in all. Every table is a fixed array inside the
// one data record: nothing is allocated per line or run, only the visible
// text grows (by doubling, to at most 3,145,728 bytes).
//
// Inputs over 1,048,576 bytes are refused. A failed read or layout keeps
// what was read and shows only its message, until the next text loads.
// Counts and positions are 64-bit; flags are -1 and 0. Main thread only.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "gui/core/widget.h"
#include "platform/theme.h"

constexpr int64_t RTFVIEW_MAXINPUT = 1048576;
constexpr int64_t RTFVIEW_MAXDISPLAY = 3145728;
constexpr int64_t RTFVIEW_MAXFONTS = 64;
constexpr int64_t RTFVIEW_MAXCOLORS = 64;
constexpr int64_t RTFVIEW_MAXPARAGRAPHS = 2048;
constexpr int64_t RTFVIEW_MAXRUNS = 4096;
constexpr int64_t RTFVIEW_MAXLINES = 8192;
constexpr int64_t RTFVIEW_MAXFRAGMENTS = 16384;
constexpr int64_t RTFVIEW_MAXGROUPDEPTH = 64;
constexpr int64_t RTFVIEW_MAXFONTNAME = 128;
constexpr int64_t RTFVIEW_MAXMARGIN = 512;
constexpr int64_t RTFVIEW_SCROLLBARWIDTH = 15;

struct RTFVIEWFONT {
  int64_t NUMBER;     // the RTF font number, 0..65,535
  int64_t MONOSPACE;
  std::string NAME;   // trimmed of spaces, at most 128 bytes
  int64_t CODEPAGE;   // of its character set: 1250, 1251, 1252, 0 the document's, -1 one not read
};

struct RTFVIEWCOLOR {
  uint32_t COLOR;     // ARGB, alpha always 255
  int64_t AUTOMATIC;  // no component given: drawn in the theme's text colour
};

struct RTFVIEWPARAGRAPH {
  int64_t FIRSTRUN;
  int64_t RUNCOUNT;
  int64_t ALIGNMENT;  // a TEXTALIGN code
  int64_t LEFTINDENT, FIRSTINDENT, RIGHTINDENT;  // twips as written
  int64_t FONT, FONTPERCENT;  // in force when it began: an empty paragraph's line height
};

struct RTFVIEWRUN {
  int64_t START;   // byte offset in the visible text
  int64_t LENGTH;
  uint32_t COLOR;
  int64_t FONT;         // platform font id
  int64_t FONTPERCENT;  // 25..900
  int64_t BOLD, ITALIC, AUTOCOLOR, UNDERLINE;
  int64_t FONTNUMBER;   // the RTF font number
  int64_t FONTSIZE;     // half-points
};

struct RTFVIEWLINE {
  int64_t FIRSTFRAGMENT, FRAGMENTCOUNT;
  int64_t ALIGNMENT;
  int64_t LEFTINDENT, RIGHTINDENT;  // pixels
  int64_t WIDTH;
  int64_t Y;       // top in document pixels
  int64_t HEIGHT;  // ASCENT + DESCENT, at least 1
  int64_t ASCENT, DESCENT;
};

struct RTFVIEWFRAGMENT {
  int64_t RUN;
  int64_t START;
  int64_t LENGTH;
};

// The character, paragraph and destination state of one group.
// The destination table the reader is inside, if any.
enum : int64_t { RTFVIEWTABLE_NONE = 0, RTFVIEWTABLE_FONTS = 1, RTFVIEWTABLE_COLORS = 2 };

struct RTFVIEWPARSERSTATE {
  int64_t SKIPGROUP;
  int64_t IGNORABLEPENDING;
  int64_t UNICODESKIP;
  int64_t PENDINGSKIP;
  int64_t BOLD, ITALIC, UNDERLINE, HIDDEN;
  int64_t COLORINDEX;
  int64_t ALIGNMENT;
  int64_t LEFTINDENT, FIRSTINDENT, RIGHTINDENT;
  int64_t FONTNUMBER;
  int64_t FONTSIZE;
  int64_t RESOLVEDFONT;
  int64_t TABLEKIND;  // an RTFVIEWTABLE destination
  int64_t TABLEIGNORE;
  int64_t ENTRYFONTNUMBER;
  int64_t ENTRYMONOSPACE;
  std::string ENTRYNAME;
  int64_t ENTRYRED, ENTRYGREEN, ENTRYBLUE;
  int64_t ENTRYHASCOLOR;
  int64_t ENTRYCODEPAGE;  // of the font entry being read, as RTFVIEWFONT.CODEPAGE
  // The paragraph stands in a table cell (\intbl): a paragraph end inside
  // the cell keeps the row's paragraph, until the row ends (\row).
  int64_t INTABLE;
};

struct RTFVIEWDATA {
  std::string SOURCE;
  char* DISPLAYTEXT;  // GUI_ALLOCATE'd, kept from one document to the next
  int64_t DISPLAYLENGTH;
  int64_t DISPLAYCAPACITY;
  std::string ERRORTEXT;
  int64_t ISRTF;
  int64_t PARAGRAPHCOUNT, RUNCOUNT, LINECOUNT, FRAGMENTCOUNT;
  int64_t TOPLINE;
  int64_t SCROLLY;
  int64_t LASTTOPLINE;
  int64_t LAYOUTWIDTH;
  int64_t LAYOUTDIRTY;
  int64_t FONTCOUNT, COLORCOUNT;
  int64_t DEFAULTFONT;
  int64_t MARGINLEFT, MARGINTOP, MARGINRIGHT, MARGINBOTTOM;
  int64_t CONTENTHEIGHT;
  int64_t PENDINGHIGHSURROGATE;
  RTFVIEWFONT FONTS[RTFVIEW_MAXFONTS];
  RTFVIEWCOLOR COLORS[RTFVIEW_MAXCOLORS];
  WIDGET_STRUCT_* SCROLLBAR;
  THEMECOLORS THEME;
  RTFVIEWPARAGRAPH PARAGRAPHS[RTFVIEW_MAXPARAGRAPHS];
  RTFVIEWRUN RUNS[RTFVIEW_MAXRUNS];
  RTFVIEWLINE LINES[RTFVIEW_MAXLINES];
  RTFVIEWFRAGMENT FRAGMENTS[RTFVIEW_MAXFRAGMENTS];
};

// ---- the widget ----
// A new viewer (unregistered; the caller adds it), or null with nothing left
// allocated.
WIDGET_STRUCT_* RTFVIEW_CREATE(std::string_view name, int64_t x, int64_t y, int64_t width, int64_t height);
// Replace the document; false with the message in RTFVIEW_GETERROR when the
// text is too long or cannot be read (what was read stays in the model).
[[nodiscard]] bool RTFVIEW_SETRTF(WIDGET_STRUCT_* w, std::string_view text);
[[nodiscard]] bool RTFVIEW_SETPLAINTEXT(WIDGET_STRUCT_* w, std::string_view text);
// The message of the failed read or layout, empty when none; "Invalid RTF
// viewer widget" for a null widget or one without data.
std::string RTFVIEW_GETERROR(const WIDGET_STRUCT_* w);
// The background and the automatic text colour (ARGB); the layout stays.
void RTFVIEW_SETCOLORS(WIDGET_STRUCT_* w, uint32_t background, uint32_t text);
// Inner margins in pixels; all four must lie in 0..512, else nothing changes.
void RTFVIEW_SETMARGINS(WIDGET_STRUCT_* w, int64_t left, int64_t top, int64_t right, int64_t bottom);
void RTFVIEW_RENDER(WIDGET_STRUCT_* w);
void RTFVIEW_UPDATE(WIDGET_STRUCT_* w);
void RTFVIEW_DESTROY(WIDGET_STRUCT_* w);
// The viewer's record, or null for a widget of another kind.
RTFVIEWDATA* RTFVIEW_DATA(const WIDGET_STRUCT_* w);

// ---- layout, shared with the tests and benchmarks ----
// Rebuilds the visual lines for the widget's width; false (nothing built)
// while an error is set, or with the limit's message when a table fills.
[[nodiscard]] bool RTFVIEW_BUILDLAYOUT(WIDGET_STRUCT_* w, RTFVIEWDATA* d);
void RTFVIEW_CLAMPSCROLL(WIDGET_STRUCT_* w);

// ---- the reader ----
// Reads a text into the model, which the caller has cleared; false with the
// first message in ERRORTEXT, the model keeping what was read.
[[nodiscard]] bool RTFVIEW_PARSERTF(RTFVIEWDATA* d, std::string_view source);
[[nodiscard]] bool RTFVIEW_PARSEPLAINTEXT(RTFVIEWDATA* d, std::string_view text);
// The code point of one byte read as Windows-1252 (undefined bytes and those
// outside 0x80..0x9F map to themselves). A document's \ansicpg and a font's
// \fcharset may name Windows-1250 or -1251 instead, which the reader decodes
// too; a byte above 0x7F of a code page it cannot read shows as "?".
int64_t RTFVIEW_DECODECP1252(int64_t byte);
// Size percentage of a font for a size in half-points, 25..900.
int64_t RTFVIEW_FONTPERCENT(int64_t font, int64_t halfpoints);
