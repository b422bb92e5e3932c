// Text: the built-in bitmap faces and the one glyph lookup every printer and
// every measurement goes through, the UTF-8 reading of byte strings, the
// printers (plain, scaled, aligned, styled, percentage-scaled, raw bytes in
// the 8x8 byte font), the measurements, and font packs loaded from "ZGF1"
// files into the 43 font slots.
//
// Font ids: 0 the default face, 1..4 further built-in faces, 5 a
// caller-supplied face, 6..42 font packs; any other id draws like 0. Code
// points and ids are 64-bit; a glyph is a pointer to its FONTCHARDATA, null
// for none. Truth values are -1 and 0 in records and true/false in results.
// Nothing here reports an error text: bad UTF-8 reads as "?", a code point no
// face covers draws face 0's "?", a refused pack load or table installation
// keeps what was there. Main thread only; no locks.
#pragma once
#include <cstdint>
#include <string_view>

// One glyph: WIDTH x HEIGHT coverage bytes, row by row, top row first;
// 0 not covered, 255 fully covered. Referenced by pointer, never copied.
struct FONTCHARDATA {
  uint8_t WIDTH;
  uint8_t HEIGHT;
  const uint8_t* COVERAGE;
};

// One glyph of a font pack; BITMAP points into the slot's BITMAPS.
struct FONTPACKGLYPH {
  int64_t CODEPOINT;
  const FONTCHARDATA* BITMAP;
  int64_t ADVANCE;
  int64_t BEARINGX;  // bitmap's left edge from the pen
  int64_t BEARINGY;  // bitmap's top edge from the top of the line
};

// A font slot; it holds a pack exactly when GLYPHCOUNT > 0. The slot owns
// GLYPHS and BITMAPS.
struct FONTPACKSLOT {
  FONTPACKGLYPH* GLYPHS;
  const FONTPACKGLYPH* ASCIIGLYPHS[95];
  uint8_t* BITMAPS;
  int64_t GLYPHCOUNT;
  int64_t LINEHEIGHT;
  int64_t ASCENT;
  int64_t POINTSIZE;
};

constexpr int64_t BACKEND_FONTSLOTCOUNT = 43;
// The built-in faces by their ids.
enum : int64_t {
  BACKEND_DEFAULTFONT = 0,
  BACKEND_ARIAL10FONT = 1,
  BACKEND_ARIAL12BOLDFONT = 2,
  BACKEND_SANS18BOLDFONT = 3,
  BACKEND_SERIF18FONT = 4,
};
// The font number of the caller-owned custom face.
constexpr int64_t BACKEND_CUSTOMFONT = 5;
// Pack slots with a meaning of their own: the monospace faces a document
// asks for first and second, and the pack that supplements every face with
// the code points it holds.
constexpr int64_t BACKEND_MONOFONT = 6;
constexpr int64_t BACKEND_SUPPLEMENTFONT = 7;
constexpr int64_t BACKEND_MONOALTFONT = 8;

// The start-up tables of the built-in faces (95 glyphs each, U+0020..U+007E),
// empty until FONT_INIT_POINTERS runs.
extern const FONTCHARDATA* FONT_CHARS[95];
extern const FONTCHARDATA* FONT_ARIAL_10_REGULAR_CHARS[95];
extern const FONTCHARDATA* FONT_ARIAL_12_BOLD_CHARS[95];
extern const FONTCHARDATA* FONT_LIBERATION_SANS_18_BOLD_CHARS[95];
extern const FONTCHARDATA* FONT_LIBERATION_SERIF_18_REGULAR_CHARS[95];
extern const FONTCHARDATA* FONT_LATIN1_UNICODE_GLYPHS[95];
extern const int64_t FONT_LATIN1_UNICODE_CODEPOINTS[95];

// The caller-owned custom face (95 pointers) and Unicode table; the back end
// never copies or frees them.
extern const FONTCHARDATA* const* BACKEND_CUSTOMFONTGLYPHS;
extern const int64_t* BACKEND_UNICODECODEPOINTS;
extern const FONTCHARDATA* const* BACKEND_UNICODEGLYPHS;
extern int64_t BACKEND_UNICODEGLYPHCOUNT;
extern FONTPACKSLOT BACKEND_FONTPACKS[BACKEND_FONTSLOTCOUNT];
extern int64_t BACKEND_FONTGENERATION;

// Fills every built-in table; BACKEND_INIT calls it once the screen exists.
void FONT_INIT_POINTERS();
void FONT_LATIN1_INIT_UNICODE_POINTERS();
void FONT_ARIAL_10_REGULAR_INIT_POINTERS();
void FONT_ARIAL_12_BOLD_INIT_POINTERS();
void FONT_LIBERATION_SANS_18_BOLD_INIT_POINTERS();
void FONT_LIBERATION_SERIF_18_REGULAR_INIT_POINTERS();

// ---- glyph lookup ----
const FONTCHARDATA* FONT_LATIN1_GLYPH(int64_t cp);
const FONTCHARDATA* BACKEND_FONTGLYPH(int64_t font, int64_t cp);
const FONTCHARDATA* BACKEND_UNICODEGLYPH(int64_t cp);
[[nodiscard]] bool BACKEND_HASFONTPACK(int64_t font);
const FONTPACKGLYPH* BACKEND_FONTPACKFIND(int64_t font, int64_t cp);
const FONTPACKGLYPH* BACKEND_FONTPACKPREFERZEROADVANCE(int64_t cp, const FONTPACKGLYPH* entry);
const FONTPACKGLYPH* BACKEND_FONTPACKTEXTGLYPH(int64_t font, int64_t cp);
int64_t BACKEND_FONTGLYPHADVANCE(int64_t font, int64_t cp, const FONTCHARDATA* glyph);
void BACKEND_FONTGLYPHBEARING(int64_t font, int64_t cp, const FONTCHARDATA* glyph, int64_t* bx, int64_t* by);
// Ascent of the font, -1 when it has none (faces 3 and 4, the custom face).
int64_t BACKEND_FONTASCENT(int64_t font);
int64_t BACKEND_GETFONTASCENT(int64_t font);
int64_t BACKEND_GETTEXTHEIGHTFONT(int64_t font);
int64_t BACKEND_GETFONTPOINTSIZE(int64_t font);
[[nodiscard]] bool BACKEND_ISFONTAVAILABLE(int64_t font);
const FONTCHARDATA* BACKEND_GETFONTGLYPH(int64_t font, int64_t cp, int64_t* advance, int64_t* bx, int64_t* by);
[[nodiscard]] bool BACKEND_HASFONTGLYPH(int64_t font, int64_t cp);
// Installs (or with null removes) the id-5 face; returns the pointer.
const FONTCHARDATA* const* BACKEND_SETCUSTOMFONT(const FONTCHARDATA* const* table);
// Installs the custom Unicode table (count <= 0 clears it); false, and the
// old table kept, when an array is missing, a code point is out of range or a
// surrogate, a glyph is null, or the code points do not strictly ascend.
[[nodiscard]] bool BACKEND_SETUNICODEGLYPHS(const int64_t* cps, const FONTCHARDATA* const* glyphs, int64_t count);
int64_t BACKEND_GETFONTGENERATION();

// ---- font packs ----
// Loads a "ZGF1" file into slot 0..42 but 5; true when loaded. A refused load
// leaves the slot as it was; every call counts a font generation.
[[nodiscard]] bool BACKEND_LOADFONTPACK(int64_t slot, const char* path);
// The same checks and installation over bytes already in memory (the loader
// reads the whole file and hands it here).
[[nodiscard]] bool BACKEND_LOADFONTPACKBYTES(int64_t slot, const uint8_t* bytes, int64_t size);
void BACKEND_CLEARFONTPACKS();
// Little-endian readers over a buffer the caller has bounds-checked.
int64_t BACKEND_FONTPACKREADU16(const uint8_t* bytes, int64_t* pos);
int64_t BACKEND_FONTPACKREADU32(const uint8_t* bytes, int64_t* pos);
int64_t BACKEND_FONTPACKREADS16(const uint8_t* bytes, int64_t* pos);

// ---- UTF-8 and measuring ----
// The code point at *pos (advanced past it); 0 and *pos unchanged at or past
// the end; every malformed byte is one "?" (63) and advances one byte.
int64_t BACKEND_READUTF8CODEPOINT(std::string_view text, int64_t* pos);
int64_t BACKEND_INVALIDUTF8(int64_t* pos);
int64_t BACKEND_ZEROADVANCEGLYPHPENX(int64_t pen, int64_t prevpen, int64_t prevadvance, int64_t advance,
                                     int64_t width, int64_t bearingx, int64_t num, int64_t den);
int64_t BACKEND_GETTEXTWIDTHFONT(std::string_view text, int64_t font);
int64_t BACKEND_GETTEXTWIDTH(std::string_view text);
int64_t BACKEND_GETTEXTWIDTHSCALEDFONT(std::string_view text, int64_t font, int64_t scale);
int64_t BACKEND_GETTEXTWIDTHSCALED(std::string_view text, int64_t scale);
int64_t BACKEND_GETTEXTWIDTHFONTPERCENT(std::string_view text, int64_t font, int64_t percent);
int64_t BACKEND_GETTEXTWIDTHPERCENT(std::string_view text, int64_t percent);
int64_t BACKEND_GETTEXTHEIGHT();
int64_t BACKEND_GETTEXTHEIGHTSCALEDFONT(int64_t font, int64_t scale);
int64_t BACKEND_GETTEXTHEIGHTSCALED(int64_t scale);
int64_t BACKEND_GETTEXTHEIGHTFONTPERCENT(int64_t font, int64_t percent);
int64_t BACKEND_GETTEXTHEIGHTPERCENT(int64_t percent);
int64_t BACKEND_ALIGNEDX(int64_t start, int64_t extent, int64_t size, int64_t align);
int64_t BACKEND_ALIGNEDY(int64_t start, int64_t extent, int64_t size, int64_t align);
int64_t BACKEND_SCALEFONTOFFSETPERCENT(int64_t offset, int64_t percent);

// ---- drawing ----
// x is the pen at the left of the first glyph, y the top of the line, both
// logical pixels; colours are 0xAARRGGBB; alpha 0..255 on top of the glyph
// coverage (below 1 draws nothing). Pens farther than 2^40 pixels from the
// origin, and integer scales above 32,767, draw nothing.
void BACKEND_PRINT(int64_t x, int64_t y, uint32_t colour, std::string_view text);
void BACKEND_PRINTFONT(int64_t x, int64_t y, uint32_t colour, std::string_view text, int64_t font);
void BACKEND_PRINTFONTALPHA(int64_t x, int64_t y, uint32_t colour, std::string_view text, int64_t font,
                            int64_t alpha);
void BACKEND_PRINTSCALED(int64_t x, int64_t y, uint32_t colour, std::string_view text, int64_t sx, int64_t sy);
void BACKEND_PRINTSCALEDFONT(int64_t x, int64_t y, uint32_t colour, std::string_view text, int64_t font, int64_t sx,
                             int64_t sy);
void BACKEND_PRINTSCALEDFONTALPHA(int64_t x, int64_t y, uint32_t colour, std::string_view text, int64_t font,
                                  int64_t sx, int64_t sy, int64_t alpha);
// Alignment codes, across and down alike (left or top, centre or middle,
// right or bottom); anything else aligns to the start.
enum : int64_t { TEXTALIGNSTART = 0, TEXTALIGNCENTRE = 1, TEXTALIGNEND = 2 };
void BACKEND_PRINTALIGNED(int64_t x, int64_t y, int64_t bw, int64_t bh, uint32_t colour, std::string_view text,
                          int64_t font, int64_t ha, int64_t va);
void BACKEND_PRINTALIGNEDALPHA(int64_t x, int64_t y, int64_t bw, int64_t bh, uint32_t colour, std::string_view text,
                               int64_t font, int64_t ha, int64_t va, int64_t alpha);
void BACKEND_PRINTALIGNEDSCALED(int64_t x, int64_t y, int64_t bw, int64_t bh, uint32_t colour, std::string_view text,
                                int64_t font, int64_t ha, int64_t va, int64_t sx, int64_t sy);
void BACKEND_PRINTALIGNEDSCALEDALPHA(int64_t x, int64_t y, int64_t bw, int64_t bh, uint32_t colour,
                                     std::string_view text, int64_t font, int64_t ha, int64_t va, int64_t sx,
                                     int64_t sy, int64_t alpha);
// Bytes in the 8x8 byte font at its own size; strings above 65,536 bytes,
// values outside 0..255 and positions outside +-1,000,000 draw nothing.
void BACKEND_PRINTBYTE(int64_t x, int64_t y, uint32_t colour, int64_t value);
void BACKEND_PRINTBYTES(int64_t x, int64_t y, uint32_t colour, std::string_view bytes);
void DRAWCHARFONT(int64_t x, int64_t y, int64_t cp, uint32_t colour, int64_t font, int64_t alpha, int64_t depth);
void DRAWCHARSCALEDFONT(int64_t x, int64_t y, int64_t cp, uint32_t colour, int64_t font, int64_t sx, int64_t sy,
                        int64_t alpha);
[[nodiscard]] bool BACKEND_FONTSPANVISIBLE(int64_t x, int64_t y, int64_t w, int64_t h);

// The accelerated paths: true when the string (or glyph) was handled, drawn
// or with nothing to draw; false when the caller must draw it pixel by pixel.
[[nodiscard]] bool BACKEND_DRAWTEXTGFX3(int64_t x, int64_t y, uint32_t colour, std::string_view text, int64_t font, int64_t sx,
                          int64_t sy, int64_t alpha);
[[nodiscard]] bool BACKEND_DRAWREDUCEDGLYPH(int64_t x, int64_t y, const FONTCHARDATA* glyph, uint32_t colour, int64_t alpha);
int64_t BACKEND_REDUCEDGLYPHCOVERAGE(const FONTCHARDATA* glyph, int64_t j, int64_t i, int64_t dw, int64_t dh,
                                     int64_t alpha);
[[nodiscard]] bool BACKEND_DRAWTEXTGFX3PERCENT(int64_t x, int64_t y, uint32_t colour, std::string_view text, int64_t percent,
                                 bool italic);
// The span-image hook: no span image is ever made, so every glyph takes the
// per-pixel path; the release runs at shutdown all the same.
extern void* BACKEND_FONTSPANIMAGE;
extern uint32_t* BACKEND_FONTSPANPIXELS;
extern int64_t BACKEND_FONTSPANWIDTH, BACKEND_FONTSPANHEIGHT, BACKEND_FONTSPANPITCH;
int64_t BACKEND_FONTSPANDEPTH();
void* BACKEND_FONTSPANBEGIN(int64_t width, int64_t height, int64_t depth);
int64_t BACKEND_FONTSPANDIRECT();
int64_t BACKEND_FONTSPANEND(int64_t x, int64_t y, int64_t width, int64_t height, uint32_t colour);
uint32_t BACKEND_FONTSPANBLEND(uint32_t source, uint32_t page, const uint32_t* colour);
void BACKEND_FONTSPANRELEASE();

// The flags of a text style; a style is a set of them.
enum : int64_t { TEXTSTYLEBOLD = 1, TEXTSTYLEITALIC = 2, TEXTSTYLEUNDERLINE = 4, TEXTSTYLESTRIKE = 8 };
// Styled text: a set of TEXTSTYLE flags (values outside 0..15 draw nothing);
// advances as plain text of the font.
void BACKEND_PRINTSTYLED(int64_t x, int64_t y, uint32_t colour, std::string_view text, int64_t flags, int64_t font);
// Percentage-scaled text, 25..900 (clamped), upright or slanted.
void BACKEND_PRINTPERCENTSTYLED(int64_t x, int64_t y, uint32_t colour, std::string_view text, int64_t font,
                                int64_t percent, bool italic);
void BACKEND_PRINTPERCENT(int64_t x, int64_t y, uint32_t colour, std::string_view text, int64_t percent);
void BACKEND_PRINTFONTPERCENT(int64_t x, int64_t y, uint32_t colour, std::string_view text, int64_t font,
                              int64_t percent);
void BACKEND_PRINTITALICPERCENT(int64_t x, int64_t y, uint32_t colour, std::string_view text, int64_t percent);
void BACKEND_PRINTITALICFONTPERCENT(int64_t x, int64_t y, uint32_t colour, std::string_view text, int64_t font,
                                    int64_t percent);
