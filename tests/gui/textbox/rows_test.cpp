// The comment and string state scan, visual lines, word wrap and the row
// checkpoints.
#include <algorithm>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "textboxfixture.h"

namespace {

struct Scan {
  int64_t BLOCK, INSTRING;
};
Scan scan(std::string_view t, int64_t from, int64_t to, int64_t block = 0, int64_t instring = 0) {
  const int64_t b = TEXTBOX_VELMARSYNTAXSTATERANGE(t, from, to, block, instring);
  return {b, instring};
}

TEST(StateScanTest, Cases) {
  struct Case {
    const char* text;
    int64_t block, instring;
  } cases[] = {
      {"/' a '/", 0, 0},
      {"/'/", -1, 0},
      {"x = 1 '/'", 0, 0},
      {"'/ still a comment", 0, 0},
      {"' a \" quote", 0, 0},
      {"\"abc\n/' x", -1, 0},  // the string ends with its line, the second line opens a comment
      {"\"a\"\"/'\"", 0, 0},   // an escaped quote keeps the string open over the delimiter
      {"\"abc", 0, -1},
  };
  for (const Case& c : cases) {
    const std::string_view t(c.text);
    const Scan s = scan(t, 0, static_cast<int64_t>(t.size()));
    EXPECT_EQ(s.BLOCK, c.block) << c.text;
    EXPECT_EQ(s.INSTRING, c.instring) << c.text;
  }
  // the two lines in two ranges with the states carried
  const std::string_view two("\"abc\n/' x");
  Scan first = scan(two, 0, 4);
  EXPECT_EQ(first.INSTRING, -1);
  const Scan second = scan(two, 5, 9, first.BLOCK, first.INSTRING);
  EXPECT_EQ(second.BLOCK, -1);
  EXPECT_EQ(second.INSTRING, 0);
  // a range ending between the two bytes of '/ does not close the comment
  const std::string_view open("/' x '/");
  EXPECT_EQ(scan(open, 0, 6).BLOCK, -1);
  EXPECT_EQ(scan(open, 0, 7).BLOCK, 0);
  EXPECT_EQ(TEXTBOX_VELMARBLOCKCOMMENTBEFORE(open, 3, 0), -1);
  EXPECT_EQ(TEXTBOX_VELMARBLOCKCOMMENTRANGE(open, -5, 99, 0), 0);
}

// Random dialect texts scanned in ranges that start at line starts give the
// states of one scan.
TEST(StateScanTest, RangesAtLineStartsEqualOneScan) {
  std::mt19937 rng(27);
  const char alphabet[] = {'a', ' ', '"', '\'', '/', '\n', '\r', 'x'};
  for (int round = 0; round < 2000; ++round) {
    std::string t;
    const int n = static_cast<int>(rng() % 60);
    for (int i = 0; i < n; ++i) t += alphabet[rng() % sizeof alphabet];
    const int64_t len = static_cast<int64_t>(t.size());
    std::vector<int64_t> starts{0};
    for (int64_t i = 0; i < len; ++i)
      if ((t[static_cast<size_t>(i)] == '\n' || t[static_cast<size_t>(i)] == '\r') && rng() % 2) starts.push_back(i + 1);
    starts.push_back(len);
    int64_t block = 0, instring = 0;
    for (size_t k = 0; k + 1 < starts.size(); ++k)
      block = TEXTBOX_VELMARSYNTAXSTATERANGE(t, starts[k], starts[k + 1], block, instring);
    const Scan whole = scan(t, 0, len);
    ASSERT_EQ(block, whole.BLOCK) << t;
    ASSERT_EQ(instring, whole.INSTRING) << t;
  }
}

// The scan byte by byte, as the dialect's rules read: the word-at-a-time
// skipping over plain bytes must give the same states.
int64_t referenceScan(std::string_view t, int64_t from, int64_t to, int64_t block, int64_t& instring) {
  const auto brk = [](char c) { return c == '\n' || c == '\r'; };
  bool b = block != 0, s = instring != 0 && !(from == 0 || brk(t[static_cast<size_t>(from - 1)]));
  for (int64_t p = from; p < to;) {
    const char c = t[static_cast<size_t>(p)];
    const char d = p + 1 < to ? t[static_cast<size_t>(p + 1)] : '\0';
    if (b) {
      b = !(c == '\'' && d == '/');
      p += b ? 1 : 2;
    } else if (s) {
      if (c == '"' && d == '"') {
        p += 2;
        continue;
      }
      s = !(c == '"' || brk(c));
      ++p;
    } else if (c == '"') {
      s = true;
      ++p;
    } else if (c == '\'') {
      while (p < to && !brk(t[static_cast<size_t>(p)])) ++p;
    } else if (c == '/' && d == '\'') {
      b = true;
      p += 2;
    } else {
      ++p;
    }
  }
  instring = s ? -1 : 0;
  return b ? -1 : 0;
}

// Long runs of plain bytes between the marks, scanned over random ranges
// from every state.
TEST(StateScanTest, WordSkipsEqualTheByteScan) {
  std::mt19937 rng(91);
  const char marks[] = {'"', '\'', '/', '\n', '\r', '\xC3', '\x80'};
  for (int round = 0; round < 3000; ++round) {
    std::string t;
    const int n = static_cast<int>(rng() % 200);
    for (int i = 0; i < n; ++i) t += rng() % 9 == 0 ? marks[rng() % sizeof marks] : static_cast<char>('a' + rng() % 26);
    const int64_t len = static_cast<int64_t>(t.size());
    const int64_t from = len ? static_cast<int64_t>(rng() % len) : 0;
    const int64_t to = from + (len > from ? static_cast<int64_t>(rng() % (len - from + 1)) : 0);
    const int64_t block = rng() % 2 ? -1 : 0;
    int64_t s1 = rng() % 2 ? -1 : 0, s2 = s1;
    ASSERT_EQ(TEXTBOX_VELMARSYNTAXSTATERANGE(t, from, to, block, s1), referenceScan(t, from, to, block, s2)) << t;
    ASSERT_EQ(s1, s2) << t;
  }
}

class RowsTest : public TextBoxFixture {
 protected:
  std::vector<std::pair<int64_t, int64_t>> ROWS(std::string_view t, int64_t wrap, int64_t width,
                                                const TEXTBOXDATA* d = nullptr) {
    std::vector<std::pair<int64_t, int64_t>> rows;
    int64_t next = 0, line = 0, linestart = 0, s = 0, e = 0, rl = 0, rls = 0;
    while (TEXTBOX_NEXTVISIBLEVISUALLINE(t, next, wrap, width, s, e, d, line, linestart, rl, rls)) rows.push_back({s, e});
    return rows;
  }
  using Rows = std::vector<std::pair<int64_t, int64_t>>;
};

TEST_F(RowsTest, LineBreaksAndWrap) {
  struct Case {
    std::string text;
    int64_t wrap, width;
    Rows rows;
  } cases[] = {
      {"", 0, 100, {{0, 0}}},
      {"abc\n", 0, 100, {{0, 3}, {4, 4}}},
      {"abc\r\nd", 0, 100, {{0, 3}, {5, 6}}},
      {"a\r\rb", 0, 100, {{0, 1}, {2, 2}, {3, 4}}},
      {"aaa bbb", -1, 20, {{0, 2}, {2, 3}, {4, 6}, {6, 7}}},
      {" bbb", -1, 20, {{0, 0}, {1, 3}, {3, 4}}},
      {"ab", -1, 20, {{0, 2}}},
      {"abc", -1, 5, {{0, 1}, {1, 2}, {2, 3}}},
      {"ab", -1, 0, {{0, 1}, {1, 2}}},
      {"ab", -1, -7, {{0, 1}, {1, 2}}},
      {"aa bb", -1, 25, {{0, 2}, {3, 5}}},
      {"aaa bbb", 0, 20, {{0, 7}}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ROWS(c.text, c.wrap, c.width), c.rows) << c.text << " " << c.width;
    EXPECT_EQ(TEXTBOX_COUNTVISUALLINES(c.text, c.wrap, c.width, nullptr, 0), static_cast<int64_t>(c.rows.size()));
  }
  EXPECT_EQ(TEXTBOX_VISUALLINEFORPOSITION("aa bb", 2, -1, 25, nullptr), 0);
  EXPECT_EQ(TEXTBOX_VISUALLINEFORPOSITION("aa bb", 3, -1, 25, nullptr), 1);
  EXPECT_EQ(TEXTBOX_VISUALLINEFORPOSITION("aa bb", 99, -1, 25, nullptr), 1);
  int64_t s = 0, e = 0;
  EXPECT_TRUE(TEXTBOX_VISUALLINEBOUNDS("aa bb", 1, -1, 25, s, e, nullptr));
  EXPECT_EQ(s, 3);
  EXPECT_EQ(e, 5);
  EXPECT_FALSE(TEXTBOX_VISUALLINEBOUNDS("aa bb", 2, -1, 25, s, e, nullptr));
}

// An unwrapped row ends at the first break wherever it lies against the
// eight-byte steps of the walk; bytes that differ from a break in one bit
// (0x0B, 0x0C, 0x8A, 0x8D) end nothing.
TEST_F(RowsTest, UnwrappedRowsEndAtTheFirstBreakAtEveryOffset) {
  const std::string breaks[] = {"\n", "\r", "\r\n"};
  for (const std::string& br : breaks)
    for (int64_t at = 0; at <= 20; ++at) {
      std::string t(24, 'a');
      for (size_t i = 0; i < t.size(); i += 3) t[i] = "\x0b\x0c\x8a\x8d"[i / 3 % 4];
      t.replace(static_cast<size_t>(at), br.size(), br);
      SCOPED_TRACE(testing::Message() << "break " << br.size() << " byte(s) at " << at);
      const int64_t n = static_cast<int64_t>(t.size());
      EXPECT_EQ(ROWS(t, 0, 100), (Rows{{0, at}, {at + static_cast<int64_t>(br.size()), n}}));
      EXPECT_EQ(TEXTBOX_COUNTVISUALLINES(t, 0, 100, nullptr, 0), 2);
    }
  EXPECT_EQ(ROWS(std::string(40, '\x8a'), 0, 100), (Rows{{0, 40}}));
}

// Wrapped rows measure each character in the font and size in force: a new
// font pack or a zoom changes where rows break, for single-byte characters,
// longer ones and broken sequences alike.
TEST_F(RowsTest, WrappedRowsFollowTheFontAndTheZoom) {
  const struct {
    const char* what;
    std::string text;
  } cases[] = {
      {"single bytes", std::string(12, 'a')},
      {"two-byte characters", "\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9"},
      {"broken sequences", std::string(12, '\xFF')},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_NE(MAKE("", -1, -1), nullptr);
    const std::string& t = c.text;
    const int64_t one = TEXTBOX_TEXTWIDTH(D, t.substr(0, t.size() / 12));
    ASSERT_GT(one, 0);
    EXPECT_EQ(ROWS(t, -1, 4 * one, D).size(), 3u);  // four characters a row
    ASSERT_TRUE(GUIFIXTURELOADFIXEDFONT(5));
    EXPECT_EQ(ROWS(t, -1, 4 * one, D).size(), 2u);  // eight characters of half the width
    D->ZOOM = 200;
    EXPECT_EQ(ROWS(t, -1, 4 * one, D).size(), 3u);  // doubled: four again
    ASSERT_TRUE(GUIFIXTURELOADFIXEDFONT(10));
    D->ZOOM = 100;
    EXPECT_EQ(ROWS(t, -1, 4 * one, D).size(), 3u);
    EXPECT_EQ(ROWS(t, -1, 4 * one, nullptr).size(), 3u);
  }
}

int64_t HIDDEN = 1;
int64_t hideLine(WIDGET_STRUCT_*, int64_t line, int64_t) { return HIDDEN < 0 || line == HIDDEN ? 0 : 1; }

TEST_F(RowsTest, HiddenLines) {
  ASSERT_NE(MAKE("a\nb\nc"), nullptr);
  TEXTBOX_SETLINEVISIBILITYHANDLER(W, hideLine);
  HIDDEN = 1;
  EXPECT_EQ(ROWS("a\nb\nc", 0, 100, D), (Rows{{0, 1}, {4, 5}}));
  EXPECT_EQ(TEXTBOX_COUNTVISUALLINES("a\nb\nc", 0, 100, D, 0), 2);
  EXPECT_EQ(TEXTBOX_VISUALLINEFORPOSITION("a\nb\nc", 2, 0, 100, D), 1);  // inside the hidden line: the next row
  HIDDEN = -1;
  EXPECT_EQ(TEXTBOX_COUNTVISUALLINES("a\nb\nc", 0, 100, D, 0), 1);
}

TEST_F(RowsTest, CheckpointsOfLongUnwrappedTexts) {
  // lines of 10 bytes and a break
  auto text = [](int64_t bytes) {
    std::string t;
    while (static_cast<int64_t>(t.size()) < bytes) t += (t.size() % 11 == 10) ? '\n' : 'a';
    return t;
  };
  ASSERT_NE(MAKE(""), nullptr);
  EXPECT_EQ(TEXTBOX_COUNTVISUALLINES(text(4095), 0, 100, D, -1), 373);
  EXPECT_EQ(D->METRICSROWCOUNT, 0);
  const std::string t = text(4096);
  TEXTBOX_COUNTVISUALLINES(t, 0, 100, D, -1);
  ASSERT_GE(D->METRICSROWCOUNT, 1);
  EXPECT_LE(D->METRICSROWCOUNT, 32);
  EXPECT_EQ(D->METRICSROWINDEX[0], 0);
  EXPECT_EQ(D->METRICSROWSTART[0], 0);
  for (int64_t k = 1; k < D->METRICSROWCOUNT; ++k) {
    const int64_t start = D->METRICSROWSTART[k];
    const int64_t previous = D->METRICSROWSTART[k - 1];
    EXPECT_GE(start - previous, 133);
    EXPECT_LT(start - previous, 133 + 11);  // the first line start past the spacing
    EXPECT_EQ(t[static_cast<size_t>(start - 1)], '\n');
    EXPECT_EQ(D->METRICSROWINDEX[k], start / 11);
    EXPECT_EQ(D->METRICSROWLINE[k], start / 11);
  }
  // wrapped: none
  TEXTBOX_COUNTVISUALLINES(t, -1, 100, D, -1);
  EXPECT_EQ(D->METRICSROWCOUNT, 0);
}

// The states recorded at each checkpoint equal one scan from byte 0 to the
// checkpoint's start.
TEST_F(RowsTest, CheckpointStatesFollowTheScan) {
  std::mt19937 rng(5);
  const char* pieces[] = {"x = 1\n", "\"abc\n", "/' open\n", "close '/\n", "' note\n", "\"a\"\"b\"\n", "\r\n", "y\r"};
  for (int round = 0; round < 20; ++round) {
    std::string t;
    while (t.size() < 5000) t += pieces[rng() % 8];
    ASSERT_NE(MAKE(t), nullptr);
    D->SYNTAXMODE = 1;
    D->SEMANTICLOOKUP = 0;
    TEXTBOX_COUNTVISUALLINES(t, 0, 100, D, -1);
    ASSERT_GT(D->METRICSROWCOUNT, 1);
    for (int64_t k = 0; k < D->METRICSROWCOUNT; ++k) {
      ASSERT_EQ(D->ROWSTATEVALID[k], 1);
      int64_t instring = 0;
      const int64_t block = TEXTBOX_VELMARSYNTAXSTATERANGE(t, 0, D->METRICSROWSTART[k], 0, instring);
      EXPECT_EQ(D->ROWSTATEA[k], block ? 1 : 0) << k;
      EXPECT_EQ(D->ROWSTATEB[k], instring ? 1 : 0) << k;
    }
  }
}

// One row as the wrap rule reads, a byte (or character) at a time: the
// walk that takes eight plain bytes at once must give the same rows.
bool referenceRow(std::string_view t, int64_t& next, int64_t width, int64_t& start, int64_t& end,
                  const TEXTBOXDATA* d) {
  const int64_t n = static_cast<int64_t>(t.size());
  if (next < 0) next = 0;
  if (next > n) return false;
  start = next;
  int64_t sum = 0, space = -1;
  for (int64_t i = next;;) {
    if (i >= n) {
      end = n, next = n + 1;
      return true;
    }
    const char c = t[static_cast<size_t>(i)];
    if (c == '\n' || c == '\r') {
      end = i, next = i + 1;
      if (c == '\r' && i + 1 < n && t[static_cast<size_t>(i + 1)] == '\n') ++next;
      return true;
    }
    const int64_t step = std::max<int64_t>(1, TEXTBOX_UTF8LENGTHAT(t, i));
    sum += TEXTBOX_TEXTWIDTH(d, t.substr(static_cast<size_t>(i), static_cast<size_t>(step)));
    if (c == ' ') space = i;
    if (sum > std::max<int64_t>(width, 1)) {
      if (space < 0) {
        if (i > start) {
          end = next = i;
        } else {
          end = next = i + step;
          if (next >= n) next = n + 1;
        }
      } else {
        end = space, next = space + 1;
      }
      return true;
    }
    i += step;
  }
}

TEST_F(RowsTest, WrappedRowsAndTheWidestLineEqualTheCharacterWalk) {
  std::mt19937 rng(53);
  const char* pieces[] = {" ", "  ", "\n", "\r\n", "\xC3\xA9", "\xE2\x82", "\t", "abcdefghijkl", "WWmm", "x"};
  for (int round = 0; round < 400; ++round) {
    std::string t;
    const int n = static_cast<int>(rng() % 120);
    for (int i = 0; i < n; ++i) t += pieces[rng() % (sizeof pieces / sizeof *pieces)];
    ASSERT_NE(MAKE(t, -1, -1), nullptr);
    D->ZOOM = round % 3 == 0 ? 150 : 100;
    const int64_t width = static_cast<int64_t>(rng() % 260) - 5;
    int64_t n1 = 0, n2 = 0, s1 = 0, e1 = 0, s2 = 0, e2 = 0;
    for (int rows = 0;; ++rows) {
      const bool a = TEXTBOX_NEXTVISUALLINE(t, n1, -1, width, s1, e1, D);
      const bool b = referenceRow(t, n2, width, s2, e2, D);
      ASSERT_EQ(a, b) << t << " at width " << width << ", row " << rows;
      if (!a) break;
      ASSERT_EQ(std::make_pair(s1, e1), std::make_pair(s2, e2)) << t << " at width " << width << ", row " << rows;
      ASSERT_EQ(n1, n2) << t;
    }
    int64_t widest = 0;
    for (const auto& [s, e] : ROWS(t, 0, 1, D))
      widest = std::max(widest, TEXTBOX_TEXTWIDTH(D, std::string_view(t).substr(static_cast<size_t>(s), static_cast<size_t>(e - s))));
    ASSERT_EQ(TEXTBOX_MAXIMUMLINEWIDTH(t, D), widest) << t;
  }
}

// A row too short to pass the widest so far, were each byte the widest
// single byte, still passes it when its longer characters are wider: here
// "\xC3\xA9" is 30 pixels, so two of them in four bytes make 60 against a
// widest of 50, while "a\xC3\xA9" (40) stays below.
TEST_F(RowsTest, WidestLineMeasuresTheWideCharactersOfShortRows) {
  std::vector<PACKRECORD> glyphs;
  for (uint32_t cp = 32; cp <= 126; ++cp) glyphs.push_back(PACKGLYPH(cp, 9, 10, 10, 0, 10));
  glyphs.push_back(PACKGLYPH(0xE9, 29, 10, 30, 0, 10));
  PACKHEADER header;
  header.LINEHEIGHT = 14;
  header.ASCENT = 11;
  const std::vector<uint8_t> pack = PACKBYTES(glyphs, header);
  ASSERT_TRUE(BACKEND_LOADFONTPACKBYTES(0, pack.data(), static_cast<int64_t>(pack.size())));
  std::string t;
  for (int i = 0; i < 20; ++i) t += "aaaaa\n";
  t += "a\xC3\xA9\n\xC3\xA9\xC3\xA9\n";
  for (int i = 0; i < 10; ++i) t += "aa\n";
  ASSERT_GE(t.size(), 128u);  // the single-byte table's path
  for (int64_t wrap : {0, -1}) {
    ASSERT_NE(MAKE(t, -1, wrap, 400, 100), nullptr);
    EXPECT_EQ(TEXTBOX_TEXTWIDTH(D, "\xC3\xA9\xC3\xA9"), 60);
    EXPECT_EQ(TEXTBOX_MAXIMUMLINEWIDTH(t, D), 60);
    TEXTBOX_UPDATESCROLLMETRICS(W, D);
    EXPECT_EQ(D->METRICSMAXWIDTH, 60) << wrap;
  }
  ASSERT_TRUE(GUIFIXTURELOADFIXEDFONT(10));
}

TEST_F(RowsTest, VisibleLineCountAndWidestLine) {
  ASSERT_NE(MAKE("", -1, 0, 200, 20), nullptr);
  EXPECT_EQ(TEXTBOX_VISIBLELINECOUNT(W, D), 1);
  W->HEIGHT = 100;
  EXPECT_EQ(TEXTBOX_VISIBLELINECOUNT(W, D), 6);
  D->HSCROLLBARSHOWN = -1;
  EXPECT_EQ(TEXTBOX_VISIBLELINECOUNT(W, D), 4);
  EXPECT_EQ(TEXTBOX_VISIBLELINECOUNT(nullptr, D), 1);
  EXPECT_EQ(TEXTBOX_MAXIMUMLINEWIDTH("", D), 0);
  EXPECT_EQ(TEXTBOX_MAXIMUMLINEWIDTH("ab\nabcd\r\nc", D), 40);
  // the table path gives the same as measuring whole lines
  std::string long_text(200, 'a');
  long_text += "\n\xC3\xA9\xC3\xA9";
  EXPECT_EQ(TEXTBOX_MAXIMUMLINEWIDTH(long_text, D), 2000);
}

}  // namespace
