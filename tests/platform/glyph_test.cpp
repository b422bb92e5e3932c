// The built-in faces' metrics over the generated data, and the glyph lookup's
// fallbacks, advances and bearings.
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>

#include "platform/facedata.h"
#include "platform/fontpackbuilder.h"
#include "platform/text.h"

namespace {

struct Faces : ::testing::Test {
  // Puts the global font state back to the built-in faces alone: no packs, no custom face and no
  // Unicode table. Installing a null table with count 0 succeeds and serves as the way to clear
  // it.
  void SetUp() override {
    FONT_INIT_POINTERS();
    BACKEND_CLEARFONTPACKS();
    BACKEND_SETCUSTOMFONT(nullptr);
    ASSERT_TRUE(BACKEND_SETUNICODEGLYPHS(nullptr, nullptr, 0));
  }
  // Leaves the same clean state behind, since tests install tables that are local arrays and the
  // backend must not keep pointing at them.
  void TearDown() override { SetUp(); }
};

// Gives the glyph table of one of the built-in faces, font 0 to 4. Each table starts at the space,
// so a character is found at its code minus 32.
const FONTCHARDATA* const* TABLE(int font) {
  static const FONTCHARDATA* const* tables[5] = {FONT_CHARS, FONT_ARIAL_10_REGULAR_CHARS, FONT_ARIAL_12_BOLD_CHARS,
                                                 FONT_LIBERATION_SANS_18_BOLD_CHARS,
                                                 FONT_LIBERATION_SERIF_18_REGULAR_CHARS};
  return tables[font];
}

// Rows from the top of the cell to the bottom edge of the lowest covered row.
int INKBOTTOM(const FONTCHARDATA* g) {
  // Scans upwards and returns the row after the last inked one, so ink ending in row 9 gives 10. A
  // blank glyph gives 0.
  for (int r = g->HEIGHT - 1; r >= 0; --r)
    for (int c = 0; c < g->WIDTH; ++c)
      if (g->COVERAGE[r * g->WIDTH + c]) return r + 1;
  return 0;
}
// Returns the first inked row itself, so bottom minus top is the number of rows the ink spans. A
// blank glyph gives its full height.
int INKTOP(const FONTCHARDATA* g) {
  for (int r = 0; r < g->HEIGHT; ++r)
    for (int c = 0; c < g->WIDTH; ++c)
      if (g->COVERAGE[r * g->WIDTH + c]) return r;
  return g->HEIGHT;
}

TEST_F(Faces, MetricsOfTheFiveFaces) {
  struct Case {
    int font;
    int cell, tallheight;
    const char* taller;
    int minw, maxw, space, digits, ascent, textheight, pointsize, capbottom, capheight;
  };
  // The characters in taller have cells of tallheight rows and the others have cell rows: in font
  // 0 a "g" is 13 high and an "A" is 12. Where the string is empty the two heights are equal.
  const Case cases[] = {
      {0, 12, 13, "()[]_gjpqy{|}", 2, 12, 3, 7, 10, 12, 10, 10, 9},
      {1, 12, 12, "", 2, 10, 3, 6, 10, 12, 10, 10, 7},
      {2, 14, 14, "", 3, 12, 3, 7, 12, 14, 12, 11, 9},
      {3, 21, 21, "", 4, 18, 5, 10, 21, 21, 10, 17, 12},
      {4, 20, 21, "()gjpqy|", 3, 17, 5, 9, 20, 20, 10, 17, 12},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("font " + std::to_string(c.font));
    // The running minima start high and the maxima low, so the first glyph replaces them.
    int minw = 999, maxw = 0, lo = 255, hi = 0;
    std::set<int> values;
    for (int cp = 32; cp <= 126; ++cp) {
      const FONTCHARDATA* g = TABLE(c.font)[cp - 32];
      ASSERT_NE(g, nullptr);
      // With no pack or custom face installed, the lookup must return the very object in the
      // face's table, not an equal one.
      ASSERT_EQ(g, BACKEND_FONTGLYPH(c.font, cp));
      // The terminating NUL also counts as a match for strchr, but the codes here start at 32 and
      // cannot hit it.
      const int expected = std::strchr(c.taller, cp) ? c.tallheight : c.cell;
      EXPECT_EQ(g->HEIGHT, expected) << "height of " << static_cast<char>(cp);
      minw = std::min(minw, static_cast<int>(g->WIDTH));
      maxw = std::max(maxw, static_cast<int>(g->WIDTH));
      for (int i = 0; i < g->WIDTH * g->HEIGHT; ++i) {
        lo = std::min(lo, static_cast<int>(g->COVERAGE[i]));
        hi = std::max(hi, static_cast<int>(g->COVERAGE[i]));
        values.insert(g->COVERAGE[i]);
      }
    }
    EXPECT_EQ(minw, c.minw);
    EXPECT_EQ(maxw, c.maxw);
    EXPECT_EQ(TABLE(c.font)[0]->WIDTH, c.space);
    for (int d = '0'; d <= '9'; ++d) EXPECT_EQ(TABLE(c.font)[d - 32]->WIDTH, c.digits);
    EXPECT_EQ(BACKEND_GETFONTASCENT(c.font), c.ascent);
    EXPECT_EQ(BACKEND_GETTEXTHEIGHTFONT(c.font), c.textheight);
    EXPECT_EQ(BACKEND_GETFONTPOINTSIZE(c.font), c.pointsize);
    // These capitals have flat feet and tops, so their ink marks the baseline and the capital
    // height exactly. In font 1 the ink ends before row 10 and spans 7 rows, so it starts in row
    // 3.
    for (char cap : std::string("EHMT")) {
      const FONTCHARDATA* g = TABLE(c.font)[cap - 32];
      EXPECT_EQ(INKBOTTOM(g), c.capbottom) << cap;
      EXPECT_EQ(INKBOTTOM(g) - INKTOP(g), c.capheight) << cap;
    }
    // Anti-aliased: both ends of the coverage range and the shades between.
    EXPECT_EQ(lo, 0);
    EXPECT_EQ(hi, 255);
    EXPECT_GT(values.size(), 200u);
  }
}

// Every printable character but the space is drawn, and drawn whole: a glyph
// whose cell is too short for it loses its lowest rows (an underscore below the
// cell vanishes, a p keeps two rows of a three-row descender), so the
// descenders of one face all end on one row and the underscore lies below the
// capitals' foot.
TEST_F(Faces, EveryPrintableCharacterIsInkedInsideItsCell) {
  // The same feet of the capitals as in the metrics test, one for each face.
  const int capbottom[5] = {10, 10, 11, 17, 17};
  for (int font = 0; font < 5; ++font) {
    SCOPED_TRACE("font " + std::to_string(font));
    for (int cp = 33; cp <= 126; ++cp) {
      const FONTCHARDATA* g = TABLE(font)[cp - 32];
      int darkest = 0;
      for (int i = 0; i < g->WIDTH * g->HEIGHT; ++i) darkest = std::max(darkest, static_cast<int>(g->COVERAGE[i]));
      // A quarter of full coverage is the least that counts as visible; fainter traces alone would
      // not pass.
      EXPECT_GE(darkest, 64) << "no visible ink in " << static_cast<char>(cp);
    }
    const int foot = INKBOTTOM(TABLE(font)['g' - 32]);
    for (char c : std::string("jpqy")) EXPECT_EQ(INKBOTTOM(TABLE(font)[c - 32]), foot) << "descender of " << c;
    // The foot is the row after the capitals' last inked one, so equality already means that the
    // underscore starts below them.
    EXPECT_GE(INKTOP(TABLE(font)['_' - 32]), capbottom[font]);
  }
  for (int cp = 0xA1; cp <= 0xFF; ++cp) {
    // The soft hyphen is the one code in this range without a glyph, and the loop below would
    // follow a null pointer for it.
    if (cp == 0xAD) continue;
    const FONTCHARDATA* g = FONT_LATIN1_GLYPH(cp);
    int darkest = 0;
    for (int i = 0; i < g->WIDTH * g->HEIGHT; ++i) darkest = std::max(darkest, static_cast<int>(g->COVERAGE[i]));
    EXPECT_GE(darkest, 64) << "no visible ink in U+" << cp;
  }
}

// The raw byte printer's 8x8 font is a face of the platform's text too:
// every printable ASCII character but the space is inked, the space is not,
// and each glyph keeps the cell's first column and last two empty, so that
// no stroke was pushed against the cell's edge (the generator refuses ink
// outside the cell; tools.fontgen regenerates the data byte for byte).
TEST_F(Faces, TheByteFontInksEveryPrintableCharacterInsideItsCell) {
  for (int b = 32; b <= 126; ++b) {
    int inked = 0, edge = 0;
    for (int r = 0; r < 8; ++r) {
      // Counts the rows that have any ink, not the pixels.
      inked += FONT_BYTEFONT8X8[b][r] != 0;
      // 0x83 is binary 10000011, which picks the first column and the last two. Joining the rows
      // with OR lets one test after the loop cover all eight.
      edge |= FONT_BYTEFONT8X8[b][r] & 0x83;
    }
    if (b == ' ')
      EXPECT_EQ(inked, 0) << "the space";
    else
      EXPECT_GT(inked, 0) << "no ink in " << static_cast<char>(b);
    EXPECT_EQ(edge, 0) << static_cast<char>(b) << " touches the cell's edge columns";
  }
}

TEST_F(Faces, WidthTableOfFaceZero) {
  // Ordered by code from the space on, so "W", code 87, is entry 55 with width 12. A regenerated
  // face with other widths would change how text is laid out.
  const int widths[95] = {
      3, 4, 4, 7, 7, 11, 8, 2, 4, 4, 5, 7, 3, 4, 3, 5,  7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 3, 3, 7, 7, 7, 7,
      12, 8, 8, 9, 8, 8, 7, 9, 9, 3, 6, 8, 7, 10, 9, 9, 8, 9, 9, 8, 8, 9, 8, 12, 8, 8, 8, 3, 5, 3, 6, 6,
      4, 7, 7, 6, 7, 7, 4, 7, 6, 3, 3, 7, 3, 10, 6, 7, 7, 7, 4, 6, 4, 6, 6, 9, 6, 6, 6, 4, 3, 4, 6};
  for (int cp = 32; cp <= 126; ++cp) {
    EXPECT_EQ(FONT_CHARS[cp - 32]->WIDTH, widths[cp - 32]) << "U+" << cp;
    // Face 0 has no separate spacing: each glyph advances the pen by exactly its width.
    EXPECT_EQ(BACKEND_FONTGLYPHADVANCE(0, cp, FONT_CHARS[cp - 32]), widths[cp - 32]);
  }
}

TEST_F(Faces, Latin1Table) {
  // One entry for each code from 0xA0 to 0xFF. The -1 at index 13 holds the place of the soft
  // hyphen, 0xAD, and is not compared.
  const int widths[96] = {
      3, 3, 6, 6, 6, 7, 3, 6, 3, 8, 4, 6, 6, -1, 8, 7, 4, 6, 4, 4, 3, 6, 5, 3, 3, 4, 4, 6, 9, 9, 9, 6,
      7, 7, 7, 7, 7, 7, 10, 7, 7, 7, 7, 7, 3, 3, 5, 3, 7, 7, 8, 8, 8, 8, 8, 6, 8, 7, 7, 7, 7, 7, 7, 6,
      6, 6, 6, 6, 6, 6, 9, 5, 6, 6, 6, 6, 3, 3, 5, 3, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6, 5, 6, 5};
  int lo = 255, hi = 0;
  // The table has 95 codes, the 96 of the range without the soft hyphen. They must rise strictly,
  // which also rules out duplicates.
  for (int i = 1; i < 95; ++i) EXPECT_LT(FONT_LATIN1_UNICODE_CODEPOINTS[i - 1], FONT_LATIN1_UNICODE_CODEPOINTS[i]);
  for (int cp = 0xA0; cp <= 0xFF; ++cp) {
    const FONTCHARDATA* g = FONT_LATIN1_GLYPH(cp);
    if (cp == 0xAD) {
      EXPECT_EQ(g, nullptr);
      continue;
    }
    ASSERT_NE(g, nullptr) << cp;
    EXPECT_EQ(g->WIDTH, widths[cp - 0xA0]) << "U+" << cp;
    EXPECT_EQ(g->HEIGHT, 12);
    for (int k = 0; k < g->WIDTH * g->HEIGHT; ++k) {
      lo = std::min(lo, static_cast<int>(g->COVERAGE[k]));
      hi = std::max(hi, static_cast<int>(g->COVERAGE[k]));
    }
  }
  EXPECT_EQ(lo, 0);
  EXPECT_EQ(hi, 255);
  // Capitals stand on row 10, face 1's baseline.
  EXPECT_EQ(INKBOTTOM(FONT_LATIN1_GLYPH(0xC9)), 10);
  // A negative code and the codes just outside both ends of the range give null instead of reading
  // beyond the table.
  EXPECT_EQ(FONT_LATIN1_GLYPH(-1), nullptr);
  EXPECT_EQ(FONT_LATIN1_GLYPH(0x9F), nullptr);
  EXPECT_EQ(FONT_LATIN1_GLYPH(0x100), nullptr);
}

TEST_F(Faces, FallbacksAndBearings) {
  // The missing glyph is face 0's question mark whichever font is asked for, so its advance is 7
  // in each case below.
  const FONTCHARDATA* question = FONT_CHARS['?' - 32];
  struct Case {
    const char* what;
    int64_t font, cp;
    const FONTCHARDATA* glyph;
    int64_t advance, bx, by;
  };
  // Borrowed glyphs are moved down to the font's own baseline: font 2 has ascent 12 and the
  // Latin-1 glyphs stand on row 10, so by is 12 - 10 = 2. Fonts 0 and 1 have ascent 10 and need no
  // shift. Controls and DEL give null rather than the question mark.
  const Case cases[] = {
      {"e acute in font 2 sits 2 lower", 2, 0xE9, FONT_LATIN1_GLYPH(0xE9), 6, 0, 2},
      {"e acute in font 0", 0, 0xE9, FONT_LATIN1_GLYPH(0xE9), 6, 0, 0},
      {"e acute in font 1", 1, 0xE9, FONT_LATIN1_GLYPH(0xE9), 6, 0, 0},
      {"e acute in font 3 (no ascent)", 3, 0xE9, FONT_LATIN1_GLYPH(0xE9), 6, 0, 0},
      {"soft hyphen is the missing glyph", 1, 0xAD, question, 7, 0, 0},
      {"C1 control is the missing glyph, on font 2's baseline", 2, 0x85, question, 7, 0, 2},
      {"CJK is the missing glyph", 4, 0x4E2D, question, 7, 0, 0},
      {"tab has no glyph", 0, 9, nullptr, 0, 0, 0},
      {"codepoint 31, the last control below space, has no glyph", 1, 31, nullptr, 0, 0, 0},
      {"DEL has no glyph", 3, 127, nullptr, 0, 0, 0},
      {"font 9 draws like font 0", 9, 'A', FONT_CHARS['A' - 32], 8, 0, 0},
      {"font -4 draws like font 0", -4, 'W', FONT_CHARS['W' - 32], 12, 0, 0},
      {"font 5 without a custom face has no letters", 5, 'A', nullptr, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(BACKEND_FONTGLYPH(c.font, c.cp), c.glyph);
    // The plain lookup turns an unknown font into font 0 by itself, but the checked form refuses
    // numbers outside 0 to 42. Font -4 is therefore passed to it as 0, while 9 goes through
    // unchanged.
    const int64_t font = (c.font >= 0 && c.font <= 42) ? c.font : 0;
    // No row expects -9, so an output that was not written shows up, also where the glyph is null.
    int64_t advance = -9, bx = -9, by = -9;
    EXPECT_EQ(BACKEND_GETFONTGLYPH(font, c.cp, &advance, &bx, &by), c.glyph);
    EXPECT_EQ(advance, c.advance);
    EXPECT_EQ(bx, c.bx);
    EXPECT_EQ(by, c.by);
  }
  // The lookup itself draws "?" above U+10FFFF; the checked form refuses it.
  EXPECT_EQ(BACKEND_FONTGLYPH(0, 0x110000), question);
  int64_t a, bx, by;
  EXPECT_EQ(BACKEND_GETFONTGLYPH(43, 'A', &a, &bx, &by), nullptr);
  EXPECT_EQ(BACKEND_GETFONTGLYPH(0, 0xD800, &a, &bx, &by), nullptr);
  EXPECT_EQ(BACKEND_GETFONTGLYPH(0, 0x110000, &a, &bx, &by), nullptr);
  // A refused lookup still writes its outputs, so a caller that adds the advance without testing
  // the pointer moves by 0.
  EXPECT_EQ(a, 0);
}

TEST_F(Faces, AvailabilityAndHeights) {
  for (int64_t f = 0; f <= 4; ++f) EXPECT_TRUE(BACKEND_ISFONTAVAILABLE(f)) << f;
  // Font 5 needs a custom face and font 9 a pack before they count as available. Their heights can
  // be asked for all the same and fall back to 14 and 12.
  EXPECT_FALSE(BACKEND_ISFONTAVAILABLE(5));
  EXPECT_FALSE(BACKEND_ISFONTAVAILABLE(9));
  EXPECT_FALSE(BACKEND_ISFONTAVAILABLE(43));
  EXPECT_FALSE(BACKEND_ISFONTAVAILABLE(-1));
  EXPECT_EQ(BACKEND_GETTEXTHEIGHTFONT(5), 14);
  EXPECT_EQ(BACKEND_GETTEXTHEIGHTFONT(9), 12);
  EXPECT_EQ(BACKEND_GETFONTPOINTSIZE(6), 11);
  EXPECT_EQ(BACKEND_GETFONTPOINTSIZE(8), 12);
  // Here -1 means that the face has no ascent of its own. For font 3 BACKEND_GETFONTASCENT gives
  // the cell height, 21, instead.
  EXPECT_EQ(BACKEND_FONTASCENT(3), -1);
  EXPECT_EQ(BACKEND_FONTASCENT(5), -1);

  struct Case { int64_t font, cp; bool has; };
  // True only for a real glyph: 0x4E2D draws as a question mark, yet counts as absent. Font 9 has
  // "z" because it borrows face 0's letters, while fonts 43 and -1 are refused here, although the
  // plain lookup would draw them as font 0.
  const Case cases[] = {{0, 'A', true},    {5, 'A', false},  {0, 31, false},      {0, 127, false},
                        {0, 0xE9, true},   {0, 0xAD, false}, {0, 0x4E2D, false},  {0, 0xD800, false},
                        {43, 'A', false},  {-1, 'A', false}, {0, 0x110000, false}, {9, 'z', true}};
  for (const Case& c : cases) EXPECT_EQ(BACKEND_HASFONTGLYPH(c.font, c.cp), c.has) << c.font << " " << c.cp;
}

TEST_F(Faces, CustomFaceAndUnicodeTable) {
  static const uint8_t cov[6] = {255, 0, 0, 255, 128, 1};
  // Two columns by three rows, matching the six coverage bytes above.
  static const FONTCHARDATA mark = {2, 3, cov};
  const FONTCHARDATA* table[95] = {};
  // Only "A" is filled in; the other 94 entries stay null, which a custom face may have.
  table['A' - 32] = &mark;
  const int64_t before = BACKEND_GETFONTGENERATION();
  EXPECT_EQ(BACKEND_SETCUSTOMFONT(table), table);
  EXPECT_EQ(BACKEND_GETFONTGENERATION(), before + 1);
  EXPECT_TRUE(BACKEND_ISFONTAVAILABLE(5));
  EXPECT_EQ(BACKEND_FONTGLYPH(5, 'A'), &mark);
  EXPECT_EQ(BACKEND_FONTGLYPH(5, 'B'), nullptr);  // a null entry draws nothing
  EXPECT_EQ(BACKEND_GETTEXTHEIGHTFONT(5), 14);    // no "M" in this face

  // A repeated code point refuses the whole table, so neither entry is installed, yet the
  // generation still rises by one.
  const int64_t cps[2] = {300, 300};
  const FONTCHARDATA* glyphs[2] = {&mark, &mark};
  const int64_t g0 = BACKEND_GETFONTGENERATION();
  EXPECT_FALSE(BACKEND_SETUNICODEGLYPHS(cps, glyphs, 2));
  EXPECT_EQ(BACKEND_GETFONTGENERATION(), g0 + 1);
  EXPECT_EQ(BACKEND_UNICODEGLYPHCOUNT, 0);

  const int64_t good[2] = {300, 0x4E2D};
  EXPECT_TRUE(BACKEND_SETUNICODEGLYPHS(good, glyphs, 2));
  EXPECT_EQ(BACKEND_FONTGLYPH(1, 0x4E2D), &mark);
  int64_t a, bx, by;
  BACKEND_GETFONTGLYPH(2, 300, &a, &bx, &by);
  // A glyph from the Unicode table has no advance of its own, so its width of 2 is used.
  EXPECT_EQ(a, 2);
  EXPECT_EQ(by, 2);  // shifted like a Latin-1 glyph
  // A refused table keeps the one installed.
  const int64_t bad[2] = {400, 0xD800};
  EXPECT_FALSE(BACKEND_SETUNICODEGLYPHS(bad, glyphs, 2));
  EXPECT_FALSE(BACKEND_SETUNICODEGLYPHS(nullptr, glyphs, 2));
  // One null glyph refuses the table, unlike a custom face, where null entries are allowed.
  const FONTCHARDATA* nulls[2] = {&mark, nullptr};
  EXPECT_FALSE(BACKEND_SETUNICODEGLYPHS(good, nulls, 2));
  // The comparison is of addresses: the backend keeps the caller's array instead of a copy, so the
  // arrays must stay alive until the table is replaced or cleared.
  EXPECT_EQ(BACKEND_UNICODECODEPOINTS, good);
  // A count of 0 removes the table even when the pointers are valid, and the code point falls back
  // to the question mark.
  EXPECT_TRUE(BACKEND_SETUNICODEGLYPHS(good, glyphs, 0));
  EXPECT_EQ(BACKEND_UNICODECODEPOINTS, nullptr);
  EXPECT_EQ(BACKEND_FONTGLYPH(1, 0x4E2D), FONT_CHARS['?' - 32]);
}

TEST_F(Faces, PacksOverrideSupplementAndLastResort) {
  // Slot 0 overrides face 0 for "A" only.
  auto slot0 = PACKBYTES({PACKGLYPH('A', 3, 4, 5, 1, 2), PACKGLYPH(0x301, 2, 2, 0, 0, 1),
                          PACKGLYPH(0x4E2D, 9, 9, 11, 0, 1)},
                         PACKHEADER{1, 20, -1, 15, 13, 9});
  ASSERT_TRUE(BACKEND_LOADFONTPACKBYTES(0, slot0.data(), static_cast<int64_t>(slot0.size())));
  int64_t a, bx, by;
  const FONTCHARDATA* g = BACKEND_GETFONTGLYPH(0, 'A', &a, &bx, &by);
  ASSERT_NE(g, nullptr);
  EXPECT_EQ(g->WIDTH, 3);
  EXPECT_EQ(a, 5);
  EXPECT_EQ(bx, 1);
  EXPECT_EQ(by, 2);
  // A character that the pack lacks still comes from the built-in face.
  EXPECT_EQ(BACKEND_FONTGLYPH(0, 'B'), FONT_CHARS['B' - 32]);
  // The line height and ascent come from the pack's header as soon as slot 0 is filled, also for
  // text drawn with built-in glyphs.
  EXPECT_EQ(BACKEND_GETTEXTHEIGHTFONT(0), 15);
  EXPECT_EQ(BACKEND_GETFONTASCENT(0), 13);
  // Slot 0 is the last resort for every font: in font 2 (ascent 12) its
  // glyph moves to font 2's baseline: 12 + 1 - 13 = 0.
  g = BACKEND_GETFONTGLYPH(2, 0x4E2D, &a, &bx, &by);
  EXPECT_EQ(g->WIDTH, 9);
  EXPECT_EQ(a, 11);
  EXPECT_EQ(by, 0);
  // A glyph found through slot 0 counts as a real one for the other fonts, unlike the question
  // mark.
  EXPECT_TRUE(BACKEND_HASFONTGLYPH(2, 0x4E2D));

  // Slot 7 supplements every font before the Latin-1 table.
  auto slot7 = PACKBYTES({PACKGLYPH(0xE9, 4, 4, 6, 0, 3)}, PACKHEADER{1, 20, -1, 12, 8, 10});
  ASSERT_TRUE(BACKEND_LOADFONTPACKBYTES(7, slot7.data(), static_cast<int64_t>(slot7.size())));
  g = BACKEND_GETFONTGLYPH(1, 0xE9, &a, &bx, &by);
  EXPECT_EQ(g->WIDTH, 4);
  // Face 1's ascent 10 plus the glyph's bearing 3 minus the pack's ascent 8 gives 5, which puts
  // the glyph on face 1's baseline.
  EXPECT_EQ(by, 10 + 3 - 8);
  EXPECT_EQ(BACKEND_UNICODEGLYPH(0xE9), g);

  // A pack in slot 12 makes font 12 available, its ASCII from face 0 where it lacks it.
  auto slot12 = PACKBYTES({PACKGLYPH(0xE8, 5, 5, 7)});
  ASSERT_TRUE(BACKEND_LOADFONTPACKBYTES(12, slot12.data(), static_cast<int64_t>(slot12.size())));
  EXPECT_TRUE(BACKEND_ISFONTAVAILABLE(12));
  EXPECT_EQ(BACKEND_FONTGLYPH(12, 'B'), FONT_CHARS['B' - 32]);
  // The font's own pack comes before the shared Latin-1 table, which also has this letter.
  EXPECT_EQ(BACKEND_FONTGLYPH(12, 0xE8)->WIDTH, 5);
}

TEST_F(Faces, ZeroAdvanceMarkFromSlotZeroIsPreferred) {
  // Both packs have the combining acute accent. Font 9's own version would advance the pen by 4,
  // so the one in slot 0 with advance 0 wins and the mark stays over its letter; the widths 2 and
  // 3 tell which was taken.
  auto slot0 = PACKBYTES({PACKGLYPH(0x301, 2, 2, 0)});
  auto slot9 = PACKBYTES({PACKGLYPH(0x301, 3, 3, 4)});
  ASSERT_TRUE(BACKEND_LOADFONTPACKBYTES(0, slot0.data(), static_cast<int64_t>(slot0.size())));
  ASSERT_TRUE(BACKEND_LOADFONTPACKBYTES(9, slot9.data(), static_cast<int64_t>(slot9.size())));
  int64_t a, bx, by;
  const FONTCHARDATA* g = BACKEND_GETFONTGLYPH(9, 0x301, &a, &bx, &by);
  EXPECT_EQ(g->WIDTH, 2);
  EXPECT_EQ(a, 0);
}

}  // namespace
