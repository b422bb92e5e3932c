// The two-line label split.
#include "client/operations/labelwrap.h"

#include <gtest/gtest.h>

#include <string>

#include "gui/widgets/label.h"
#include "support/headlessdisplay.h"

namespace {

struct WRAPCASE {
  const char* what;
  std::string text;
  // Counted in bytes, the three dots of a cut line included.
  int64_t width;
  std::string first, second;
};

std::string repeat(char c, size_t n) { return std::string(n, c); }

// The text is trimmed first and stays whole if it fits. Otherwise it breaks at a bar in the second
// half of the width, else at the last space within the width, else hard at the width. With a width
// of 10 a bar at position 6 breaks and one at position 5 stays text. A width of 3 or less leaves
// no room beside an ellipsis, and both lines come back empty.
TEST(LabelWrap, TwoLineTable) {
  // 39 characters before a "|" at position 40 of a 90-character text.
  const std::string before40 = "Alpha bravo charlie delta echo foxtrot g";  // 40 characters with the next
  const std::string longtail = " hotel india juliet kilo lima mike november";
  // A space stands on either side of this bar; the expected lines have neither, so both parts are
  // trimmed after the break.
  const std::string bar40 = before40.substr(0, 39) + "|" + longtail;
  // Thirty characters stand before this bar, which puts it at position 31, in the first half of
  // 72. The word "lima" ends at 72 exactly, but the space after it is at 73, so the line breaks
  // before "lima".
  const std::string bar30 = "Alpha bravo charlie delta echo|foxtrot golf hotel india juliet kilo lima mike oscar";
  const WRAPCASE rows[] = {
      {"width 3 gives nothing", "Hi", 3, "", ""},
      {"width 0 gives nothing", "Hello there", 0, "", ""},
      {"negative width", "Hello there", -5, "", ""},
      {"fits after trimming", "   Short text   ", 10, "Short text", ""},
      {"all spaces", "     ", 10, "", ""},
      {"empty", "", 10, "", ""},
      {"a bar in the second half breaks there", bar40, 72, "Alpha bravo charlie delta echo foxtrot",
       "hotel india juliet kilo lima mike november"},
      {"a bar in the first half stays text", bar30, 72,
       "Alpha bravo charlie delta echo|foxtrot golf hotel india juliet kilo", "lima mike oscar"},
      {"a bar after the width stays text", "aaaa bbbb cccc|dd", 10, "aaaa bbbb", "cccc|dd"},
      {"a bar at the second half's first position breaks there", "abcde|fghijklmn", 10, "abcde", "fghijklmn"},
      {"a bar at the first half's last position stays text", "abcd|efghijklmn", 10, "abcd|efghi", "jklmn"},
      {"last space within the width", "one two three four", 10, "one two", "three four"},
      {"a space at the second position, the search's last, breaks there", "a bcdefghijklm", 10, "a", "bcdefgh..."},
      {"a space just past the width is not looked at", "abcde fghij klm", 10, "abcde", "fghij klm"},
      {"first word longer than the width", "abcdefghijklmnop qr", 10, "abcdefghij", "klmnop qr"},
      {"long second line cut at exactly the width", "aaaa " + repeat('b', 30), 10, "aaaa", "bbbbbbb..."},
  };
  for (const WRAPCASE& r : rows) {
    // Both outputs start filled, so the rows that expect empty lines prove that they are cleared.
    std::string first = "stale", second = "stale";
    CLIENTWRAPLABELTEXT(r.text, r.width, first, second);
    EXPECT_EQ(first, r.first) << r.what;
    EXPECT_EQ(second, r.second) << r.what;
  }
}

// The space at position 41 is the last within 56. Of the 120 letters left 53 are kept, and with
// the dots that makes 56.
TEST(LabelWrap, SecondLineEndsAtExactlyTheWidth) {
  std::string first, second;
  const std::string text = repeat('x', 40) + " " + repeat('y', 120);
  CLIENTWRAPLABELTEXT(text, 56, first, second);
  EXPECT_EQ(first, repeat('x', 40));
  ASSERT_EQ(second.size(), 56u);
  EXPECT_EQ(second, repeat('y', 53) + "...");
}

TEST(LabelWrap, HardBreakNeverSplitsACharacter) {
  // "é" is two bytes; five of them, width 9: a hard break after nine bytes
  // would fall inside the fifth.
  std::string word;
  for (int i = 0; i < 5; ++i) word += "\xC3\xA9";
  std::string first, second;
  CLIENTWRAPLABELTEXT(word, 9, first, second);
  // Nine bytes would cut the fifth character in two, so the break moves back to eight, and the two
  // bytes left go to the second line.
  EXPECT_EQ(first.size(), 8u);
  EXPECT_EQ(first + second, word);
  // The cut of a long second line keeps whole characters too.
  CLIENTWRAPLABELTEXT("ab " + word + word + word + word, 9, first, second);
  EXPECT_EQ(first, "ab");
  // The dots take three of the nine bytes, which leaves six, or three whole characters.
  EXPECT_EQ(second, word.substr(0, 6) + "...");
}

}  // namespace

// The call takes one line off the front of the text and leaves the trimmed rest in place, ready
// for the next call. In the first row "alpha beta" is exactly 10 long, but the space after it is
// at position 11, so the break falls after "alpha".
TEST(LabelWrap, TakeOneLine) {
  struct Case {
    const char* what;
    std::string text;
    int64_t limit;
    std::string line, rest;
  };
  const Case cases[] = {
      {"breaks at the space within the limit", "  alpha beta gamma ", 10, "alpha", "beta gamma"},
      {"a word longer than the limit breaks hard", "abcdefghij", 4, "abcd", "efghij"},
      {"limit 3 only trims", "  alpha beta ", 3, "", "alpha beta"},
      {"a word that fits is the whole line", "alpha", 10, "alpha", ""},
      {"empty text", "   ", 10, "", ""},
      {"a space at position 1 is not a break", "a bcdefghijk", 4, "a", "bcdefghijk"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A copy is passed because the call changes its text.
    std::string text = c.text, line = "stale";
    CLIENTTAKEWRAPPEDLINE(text, c.limit, line);
    EXPECT_EQ(line, c.line);
    EXPECT_EQ(text, c.rest);
  }
}

// If text is left over, the third line ends in dots: "eeee ffff" is cut to seven characters to
// make room for them within 10, while "ccc" just has them added. A third line of two characters
// stays as it is. Bars have no effect here, even in the second half of the width.
TEST(LabelWrap, ThreeLines) {
  struct Case {
    const char* what;
    std::string text;
    int64_t width;
    std::string first, second, third;
  };
  const Case cases[] = {
      {"fits in three lines: no ellipsis", "aaaa bbbb cccc dddd eeee ffff", 10, "aaaa bbbb", "cccc dddd",
       "eeee ffff"},
      {"about four lines: the third cut to the width", "aaaa bbbb cccc dddd eeee ffff gggg hhhh", 10,
       "aaaa bbbb", "cccc dddd", "eeee ff..."},
      {"a short third line with text left gets the ellipsis appended", "aaaaaaaaa bbbbbbbbb ccc ddddddddd", 10,
       "aaaaaaaaa", "bbbbbbbbb", "ccc..."},
      {"a third line of two characters stays", "aaaaaaaaa bbbbbbbbb cc ddddddddd", 10, "aaaaaaaaa", "bbbbbbbbb",
       "cc"},
      {"width 3 gives nothing", "aaaa bbbb", 3, "", "", ""},
      {"no bar rule", "aaaaaa|bb cccc", 10, "aaaaaa|bb", "cccc", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string a = "x", b = "x", d = "x";
    const std::string text = c.text;
    CLIENTWRAPTHREELABELTEXT(text, c.width, a, b, d);
    EXPECT_EQ(a, c.first);
    EXPECT_EQ(b, c.second);
    EXPECT_EQ(d, c.third);
  }
}

namespace {

// The 0 and 100 must match those given to the splits below, or the measured rooms would not be the
// exact edges.
int64_t px(const std::string& s) { return LABEL_MEASURETEXTWIDTH(s, 0, 100); }

// The splits by pixels measure in the display's own faces, which an open
// display gives: each test opens its own, so that none of them leans on a
// test before it having left one open.
class LabelWrapByPixels : public HeadlessDisplay {
 protected:
  // The view must be open before px measures, so the tables that call it are built inside the test
  // bodies.
  void SetUp() override {
    HeadlessDisplay::SetUp();
    OPENVIEW(1280, 720, 1280, 720);
  }
};

// The split by a row's pixels: the rooms are measured from the texts, so
// that each row names the exact edge it stands on.
TEST_F(LabelWrapByPixels, TwoLinesByPixels) {
  // With letters of equal width the narrow text below could not put more than ten characters in a
  // room of ten, and the check would tell nothing.
  ASSERT_GT(px("W"), px("i")) << "the default face is proportional";
  const std::string text = "Escort the tender to the inner dock ring";
  std::string narrow = "iii";
  for (int i = 0; i < 30; ++i) narrow += " iii";
  struct Case {
    const char* what;
    std::string text;
    int64_t room;
    std::string first, second;
  };
  // A text exactly as wide as its room fits; one pixel less sends the last word down. The bar is
  // the twelfth of the 19 characters that its room is measured from, so it lies in the second
  // half.
  const Case cases[] = {
      {"a row that fits its pixels is whole", text, px(text), text, ""},
      {"one pixel short breaks at the last word that fits", text, px(text) - 1,
       "Escort the tender to the inner dock", "ring"},
      {"a bar in the second half breaks there", "Alpha bravo|charlie delta", px("Alpha bravo|charlie"),
       "Alpha bravo", "charlie delta"},
      {"a room of three letters gives nothing", text, px("Esc"), "", ""},
      {"no room", text, 0, "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string first = "stale", second = "stale";
    CLIENTWRAPLABELTOROOM(c.text, c.room, 0, 100, first, second);
    EXPECT_EQ(first, c.first);
    EXPECT_EQ(second, c.second);
  }
  // The room of ten wide letters holds more than ten narrow ones: pixels,
  // not characters, decide.
  std::string first, second;
  CLIENTWRAPLABELTOROOM(narrow, px("WWWWWWWWWW"), 0, 100, first, second);
  EXPECT_GT(first.size(), 10u);
  EXPECT_LE(px(first), px("WWWWWWWWWW"));
  // Another group would not fit, so the first line is as long as it can be; the next check shows
  // that it ends at a space of the text.
  EXPECT_GT(px(first + " iii"), px("WWWWWWWWWW"));
  EXPECT_EQ(narrow.rfind(first + " ", 0), 0u) << first;
  ASSERT_GE(second.size(), 3u);
  EXPECT_EQ(second.substr(second.size() - 3), "...") << "the rest is wider than the room";
}

TEST_F(LabelWrapByPixels, ASecondLineWiderThanTheRoomEndsWithinIt) {
  const std::string text = "Hold the gate WWWWWWWWWWWWWWWWWWWWWWWWWWWWWW";
  const int64_t room = px("Hold the gate WW");
  std::string first, second;
  CLIENTWRAPLABELTOROOM(text, room, 0, 100, first, second);
  EXPECT_EQ(first, "Hold the gate");
  ASSERT_GE(second.size(), 4u);
  EXPECT_EQ(second.substr(second.size() - 3), "...");
  // Nothing but whole letters stands before the dots.
  EXPECT_EQ(second.find_first_not_of('W'), second.size() - 3);
  EXPECT_LE(px(second), room);
}

TEST_F(LabelWrapByPixels, ThreeLinesByPixels) {
  const std::string text = "aaaa bbbb cccc dddd eeee ffff gggg hhhh";
  const int64_t room = px("aaaa bbbb");
  std::string a, b, c;
  CLIENTWRAPTHREELABELTOROOM(text, room, 0, 100, a, b, c);
  EXPECT_EQ(a, "aaaa bbbb");
  EXPECT_EQ(b, "cccc dddd");
  ASSERT_GE(c.size(), 4u);
  EXPECT_EQ(c.substr(c.size() - 3), "...") << "text is left over";
  // How many letters fit beside the dots depends on the face, so the line is checked as a
  // beginning of "eeee ffff" and not against a fixed text.
  EXPECT_EQ(std::string("eeee ffff").rfind(c.substr(0, c.size() - 3), 0), 0u) << c;
  EXPECT_LE(px(c), room);
  // The three strings still hold the lines of the first split, so the empty third line shows that
  // it is cleared.
  CLIENTWRAPTHREELABELTOROOM("aaaa bbbb cccc", room, 0, 100, a, b, c);
  EXPECT_EQ(a, "aaaa bbbb");
  EXPECT_EQ(b, "cccc");
  EXPECT_EQ(c, "");
}

TEST_F(LabelWrapByPixels, APixelBreakNeverSplitsACharacter) {
  std::string word;
  for (int i = 0; i < 12; ++i) word += "\xC3\xA9";
  // Room for nine characters and half of a tenth: the break must fall after nine, at byte 18, and
  // the other three characters go to the second line.
  const int64_t room = px(word.substr(0, 9 * 2)) + px("\xC3\xA9") / 2;
  std::string first, second;
  CLIENTWRAPLABELTOROOM(word, room, 0, 100, first, second);
  EXPECT_EQ(first, word.substr(0, 18));
  EXPECT_EQ(second, word.substr(18));
}

}  // namespace
