// UTF-8 reading, text widths, percentages, alignment and the pen rule for
// zero-advance marks.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/fontpackbuilder.h"
#include "platform/text.h"

namespace {

struct TextMeasure : ::testing::Test {
  void SetUp() override {
    FONT_INIT_POINTERS();
    BACKEND_CLEARFONTPACKS();
  }
  void TearDown() override { BACKEND_CLEARFONTPACKS(); }
};

std::vector<int64_t> DECODE(const std::string& s) {
  std::vector<int64_t> out;
  int64_t pos = 0;
  while (pos < static_cast<int64_t>(s.size())) out.push_back(BACKEND_READUTF8CODEPOINT(s, &pos));
  return out;
}

TEST(Utf8, DecoderTable) {
  struct Case { const char* what; std::string bytes; std::vector<int64_t> cps; };
  const Case cases[] = {
      {"ASCII", "Az~", {'A', 'z', '~'}},
      {"two bytes", "\xC3\xA9", {0xE9}},
      {"three bytes", "\xE4\xB8\xAD", {0x4E2D}},
      {"four bytes, the top", "\xF4\x8F\xBF\xBF", {0x10FFFF}},
      {"bad continuation", "\xC3\x28", {'?', '('}},
      {"cut off at the end", "a\xE2\x82", {'a', '?', '?'}},
      {"encoded surrogate", "\xED\xA0\x80", {'?', '?', '?'}},
      {"above U+10FFFF", "\xF4\x90\x80\x80", {'?', '?', '?', '?'}},
      {"overlong three-byte", "\xE0\x80\xAF", {'?', '?', '?'}},
      {"overlong four-byte", "\xF0\x80\x80\xAF", {'?', '?', '?', '?'}},
      {"C0 and C1 leads", "\xC0\xAF\xC1\xBF", {'?', '?', '?', '?'}},
      {"F5..FF leads", "\xF5\xF8\xFE\xFF", {'?', '?', '?', '?'}},
      {"stray continuation", "\x80x", {'?', 'x'}},
      {"NUL is a code point", std::string("\0a", 2), {0, 'a'}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(DECODE(c.bytes), c.cps);
  }
  int64_t pos = 3;
  EXPECT_EQ(BACKEND_READUTF8CODEPOINT("abc", &pos), 0);
  EXPECT_EQ(pos, 3);
  pos = -1;
  EXPECT_EQ(BACKEND_READUTF8CODEPOINT("abc", &pos), 0);
  EXPECT_EQ(pos, -1);
}

TEST_F(TextMeasure, Widths) {
  const int64_t a = FONT_CHARS['A' - 32]->WIDTH, w = FONT_CHARS['W' - 32]->WIDTH;
  struct Case { const char* what; std::string text; int64_t font, width; };
  const Case cases[] = {
      {"empty", "", 0, 0},
      {"two letters add", "AW", 0, a + w},
      {"C3 28 is ? and (", "\xC3\x28", 0, 7 + FONT_CHARS['(' - 32]->WIDTH},
      {"tab and newline add nothing", "A\tW\n", 0, a + w},
      {"missing glyph advances 7", "\xE4\xB8\xAD", 3, 7},
      {"Latin-1 in face 1", "\xC3\xA9", 1, 6},
      {"face 2", "0", 2, 7},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(BACKEND_GETTEXTWIDTHFONT(c.text, c.font), c.width);
  }
  EXPECT_EQ(BACKEND_GETTEXTWIDTHSCALEDFONT("AW", 0, 3), 3 * (a + w));
  EXPECT_EQ(BACKEND_GETTEXTWIDTHSCALEDFONT("AW", 0, 0), a + w);
  EXPECT_EQ(BACKEND_GETTEXTWIDTHSCALED("AW", -2), a + w);
  EXPECT_EQ(BACKEND_GETTEXTHEIGHTSCALEDFONT(3, 2), 42);
  EXPECT_EQ(BACKEND_GETTEXTHEIGHTSCALED(0), 12);
}

TEST_F(TextMeasure, PercentWidthsRoundPerGlyph) {
  // "0" is 7 wide in face 0: 150 % gives 10.5, rounded up to 11 per glyph.
  struct Case { int64_t percent, width; };
  const Case cases[] = {{150, 22}, {100, 14}, {10, 4}, {25, 4}, {1000, 126}, {900, 126}, {-5, 4}};
  for (const Case& c : cases) EXPECT_EQ(BACKEND_GETTEXTWIDTHFONTPERCENT("00", 0, c.percent), c.width) << c.percent;
  EXPECT_EQ(BACKEND_GETTEXTWIDTHPERCENT("0", 150), 11);
}

// Measuring keeps what it learnt of a face's ASCII while the fonts stay as
// they are: each change of a font must show in the very next measurement,
// and the custom face, whose table its owner may rewrite in place, is read
// as it is at each call.
TEST_F(TextMeasure, WidthsFollowEveryChangeOfTheirFont) {
  const int64_t a = FONT_CHARS['A' - 32]->WIDTH, w = FONT_CHARS['W' - 32]->WIDTH;
  ASSERT_EQ(BACKEND_GETTEXTWIDTHFONT("AW", 0), a + w);
  const auto load = [](uint16_t advanceA, uint16_t advanceW) {
    const auto pack = PACKBYTES({PACKGLYPH('A', 2, 2, advanceA), PACKGLYPH('W', 2, 2, advanceW)});
    return BACKEND_LOADFONTPACKBYTES(0, pack.data(), static_cast<int64_t>(pack.size()));
  };
  ASSERT_TRUE(load(20, 30));
  EXPECT_EQ(BACKEND_GETTEXTWIDTHFONT("AW", 0), 50);
  EXPECT_EQ(BACKEND_GETTEXTWIDTHFONTPERCENT("AW", 0, 150), 30 + 45);
  ASSERT_TRUE(load(5, 6));
  EXPECT_EQ(BACKEND_GETTEXTWIDTHFONT("AW", 0), 11);
  EXPECT_EQ(BACKEND_GETTEXTWIDTHFONTPERCENT("AW", 0, 150), 8 + 9);
  BACKEND_CLEARFONTPACKS();
  EXPECT_EQ(BACKEND_GETTEXTWIDTHFONT("AW", 0), a + w);

  const uint8_t ink[12] = {};
  const FONTCHARDATA narrow{3, 2, ink}, wide{6, 2, ink};
  const FONTCHARDATA* table[95] = {};
  table['A' - 32] = &narrow;
  ASSERT_EQ(BACKEND_SETCUSTOMFONT(table), table);
  EXPECT_EQ(BACKEND_GETTEXTWIDTHFONT("AA", BACKEND_CUSTOMFONT), 6);
  table['A' - 32] = &wide;
  EXPECT_EQ(BACKEND_GETTEXTWIDTHFONT("AA", BACKEND_CUSTOMFONT), 12);
  BACKEND_SETCUSTOMFONT(nullptr);
}

TEST_F(TextMeasure, Alignment) {
  struct Case { int64_t start, extent, size, align, result; };
  const Case cases[] = {
      {10, 4, 9, 1, 8},     // centre, 5 too wide: -5 / 2 truncates to -2
      {10, 20, 9, 1, 15},   // centre, 11 spare: 5
      {10, 20, 9, 2, 21},   // end
      {10, 20, 9, 0, 10},   // start
      {10, 20, 9, 7, 10},   // unknown code acts as start
      {10, 20, 9, -1, 10},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(BACKEND_ALIGNEDX(c.start, c.extent, c.size, c.align), c.result);
    EXPECT_EQ(BACKEND_ALIGNEDY(c.start, c.extent, c.size, c.align), c.result);
  }
}

TEST_F(TextMeasure, ZeroAdvanceMarkIsCentredOnTheLetter) {
  struct Case { int64_t pen, prevpen, prevadv, adv, width, bx, num, den, x; };
  const Case cases[] = {
      {17, 10, 7, 0, 3, 0, 1, 1, 12},   // (7 - 3) / 2 = 2 right of the letter's pen
      {17, 10, 7, 0, 3, 1, 1, 1, 11},   // the bearing is added back when drawn
      {24, 10, 7, 0, 3, 0, 2, 1, 14},   // scale 2: (14 - 6) / 2
      {17, 10, 7, 0, 3, 0, 150, 100, 13},  // 150 %: (11 - 5) / 2 = 3
      {17, 10, 7, 4, 3, 0, 1, 1, 17},   // an advancing glyph stays at the pen
      {17, 10, 0, 0, 3, 0, 1, 1, 17},   // nothing advanced before it
      {17, 10, 7, 0, 0, 0, 1, 1, 17},   // empty mark
  };
  for (const Case& c : cases)
    EXPECT_EQ(BACKEND_ZEROADVANCEGLYPHPENX(c.pen, c.prevpen, c.prevadv, c.adv, c.width, c.bx, c.num, c.den), c.x);

  // A letter followed by a zero-advance mark from a pack measures as the letter.
  auto pack = PACKBYTES({PACKGLYPH(0x301, 3, 2, 0)});
  ASSERT_TRUE(BACKEND_LOADFONTPACKBYTES(0, pack.data(), static_cast<int64_t>(pack.size())));
  EXPECT_EQ(BACKEND_GETTEXTWIDTHFONT("e\xCC\x81", 0), FONT_CHARS['e' - 32]->WIDTH);
}

TEST(TextPercent, ScaleFontOffset) {
  struct Case { int64_t offset, percent, result; };
  const Case cases[] = {{-3, 150, -5}, {3, 150, 5}, {0, 150, 0}, {-1, 50, -1}, {1, 49, 0}, {10, 25, 3}};
  for (const Case& c : cases) EXPECT_EQ(BACKEND_SCALEFONTOFFSETPERCENT(c.offset, c.percent), c.result);
}

}  // namespace
