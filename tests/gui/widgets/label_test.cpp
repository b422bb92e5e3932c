// The label: its record and setters, the text layout on the 10-pixel font,
// and measure equals paint.
#include "gui/widgets/label.h"

#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "gui/widgets/listbox.h"
#include "gui/widgets/scrollbar.h"
#include "gui/widgets/standardkinds.h"
#include "support/guitest.h"
#include "support/labelproperty.h"

namespace {

constexpr uint32_t WHITE = 0xFFFFFFFFu;

class LabelTest : public GuiTest {
 protected:
  // The wrap is set last, after the widget is added and laid out. A wrapwidth of 0 or less leaves
  // the label unwrapped, and lines is then ignored.
  WIDGET_STRUCT_* LABEL(std::string_view text, int64_t wrapwidth = 0, int64_t lines = 0) {
    WIDGET_STRUCT_* w = LABEL_CREATEWITHCOLOR("label", text, 0, 0, 0xFF112233u, 0);
    // This must be an EXPECT: googletest's ASSERT macros return without a value, so they do not
    // compile in a function that returns a pointer.
    EXPECT_NE(w, nullptr);
    GUI_ADDWIDGET(w);
    GUI_SYNCHRONIZELAYOUT();
    if (wrapwidth > 0) LABEL_SETWORDWRAP(w, wrapwidth, lines);
    return w;
  }
  // An unchecked cast, so w must be a label; the DATA of another kind would be read as the wrong
  // record.
  static LABELDATA* DATA(WIDGET_STRUCT_* w) { return static_cast<LABELDATA*>(w->DATA); }
  // The texts the render callback prints, in order.
  static std::vector<std::string> PRINTED(WIDGET_STRUCT_* w, std::vector<DRAWRECORDENTRY>* calls = nullptr) {
    // The label is rendered directly, without a frame, so the log holds this label's calls and
    // nothing from other widgets.
    DRAWRECORD_START();
    LABEL_RENDER(w);
    DRAWRECORD_STOP();
    std::vector<std::string> out;
    for (const DRAWRECORDENTRY& e : DRAWRECORD_LOG())
      if (e.CALL.rfind("BACKEND_PRINT", 0) == 0) out.push_back(e.TEXT);
    // The whole log is copied here, not just the prints. An index into calls therefore counts
    // lines and other backend calls too.
    if (calls) *calls = DRAWRECORD_LOG();
    return out;
  }
  using LINES = std::vector<std::string>;
};

// The record's defaults are checked first. The loop then allows 0, 1, 2 and so on allocations
// until a creation succeeds, so each shorter run has to answer null instead of crashing.
TEST_F(LabelTest, CreationAndEveryFailedAllocation) {
  WIDGET_STRUCT_* w = LABEL_CREATE("l", "text", 3, 4, WHITE, 0);
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->WIDTH, 0);
  EXPECT_EQ(w->FOCUSABLE, 0);
  EXPECT_EQ(w->UPDATE, nullptr);
  EXPECT_EQ(DATA(w)->SCALEPERCENT, 100);
  EXPECT_EQ(DATA(w)->USETHEMECOLOR, -1);
  EXPECT_EQ(LABEL_GETTEXT(w), "text");
  STANDARDWIDGETS_DISPOSE(w);
  for (int64_t allowed = 0;; ++allowed) {
    WIDGET_STRUCT_* made;
    {
      // The guard lives in its own block, so it is gone before the label is disposed of or the
      // next round starts.
      GUIFAILGUARD guard(allowed);
      made = LABEL_CREATE("l", "text", 0, 0, WHITE, 0);
    }
    if (made) {
      STANDARDWIDGETS_DISPOSE(made);
      break;
    }
  }
}

// The third argument of the first recorded call is the colour. A label from LABEL_CREATE follows
// the theme even though it was given WHITE, while one from LABEL_CREATEWITHCOLOR keeps the WHITE
// it got.
TEST_F(LabelTest, ThemeColourAndLiteralColour) {
  WIDGET_STRUCT_* themed = LABEL_CREATE("t", "a", 0, 0, WHITE, 0);
  GUI_ADDWIDGET(themed);
  std::vector<DRAWRECORDENTRY> calls;
  PRINTED(themed, &calls);
  EXPECT_EQ(static_cast<uint32_t>(calls.at(0).ARGS.at(2)), CURRENT_THEME.TEXT);
  const uint32_t saved = CURRENT_THEME.TEXT;
  // The theme changes after the label was made, so the second paint passes only if the colour is
  // looked up while painting.
  CURRENT_THEME.TEXT = 0xFF00FF00u;
  PRINTED(themed, &calls);
  EXPECT_EQ(static_cast<uint32_t>(calls.at(0).ARGS.at(2)), 0xFF00FF00u);
  WIDGET_STRUCT_* literal = LABEL_CREATEWITHCOLOR("w", "a", 0, 0, WHITE, 0);
  GUI_ADDWIDGET(literal);
  PRINTED(literal, &calls);
  EXPECT_EQ(static_cast<uint32_t>(calls.at(0).ARGS.at(2)), WHITE);
  // The same WHITE goes through both setters: the plain one turns the theme colour back on (-1),
  // the literal one turns it off (0). The setter decides, not the colour value.
  EXPECT_TRUE(LABEL_SETTEXTCOLOR(literal, WHITE));
  EXPECT_EQ(DATA(literal)->USETHEMECOLOR, -1);
  EXPECT_TRUE(LABEL_SETTEXTCOLORLITERAL(literal, WHITE));
  EXPECT_EQ(DATA(literal)->USETHEMECOLOR, 0);
  // CURRENT_THEME is shared, so a changed colour left here would leak into later tests. The checks
  // above are EXPECTs, so a failed one still gets here.
  CURRENT_THEME.TEXT = saved;
}

// One label carries its state through the whole test, so the order matters: several checks show
// that a refused call left the earlier value in place.
TEST_F(LabelTest, SettersTable) {
  WIDGET_STRUCT_* w = LABEL("x");
  // Zero, a negative limit and one above 256 all end as 256, the largest line limit.
  for (int64_t lines : {0, -5, 300}) {
    LABEL_SETWORDWRAP(w, 100, lines);
    EXPECT_EQ(DATA(w)->MAXLINES, 256);
  }
  LABEL_SETWORDWRAP(w, 100, 7);
  EXPECT_EQ(DATA(w)->MAXLINES, 7);
  // A width of 0 turns wrapping off and also resets the widget's width to 0, whatever the line
  // limit.
  LABEL_SETWORDWRAP(w, 0, 7);
  EXPECT_EQ(DATA(w)->WORDWRAP, 0);
  EXPECT_EQ(w->WIDTH, 0);
  // The scale is clamped to 25 through 900 percent and not refused, so 10 becomes 25 and 5000
  // becomes 900.
  LABEL_SETFONTSCALEPERCENT(w, 10);
  EXPECT_EQ(DATA(w)->SCALEPERCENT, 25);
  LABEL_SETFONTSCALEPERCENT(w, 5000);
  EXPECT_EQ(DATA(w)->SCALEPERCENT, 900);
  // Style 5 is taken; 16 and -1 are refused and must leave the 5 readable afterwards.
  ASSERT_TRUE(LABEL_SETTEXTSTYLE(w, 5));
  EXPECT_FALSE(LABEL_SETTEXTSTYLE(w, 16));
  EXPECT_FALSE(LABEL_SETTEXTSTYLE(w, -1));
  EXPECT_EQ(LABEL_GETTEXTSTYLE(w), 5);
  EXPECT_FALSE(LABEL_SETALIGNMENT(w, 3, 0));
  EXPECT_FALSE(LABEL_SETALIGNMENT(w, 0, 3));
  EXPECT_EQ(DATA(w)->ALIGNED, 0);
  EXPECT_FALSE(LABEL_SETBORDERSTYLE(w, 3));
  LABEL_SETFONT(w, 99);
  EXPECT_EQ(DATA(w)->FONT, 0);
  // Any non-zero flag is stored as the record's truth, -1.
  for (const int64_t flag : {int64_t{1}, int64_t{2}, int64_t{-1}}) {
    ASSERT_TRUE(LABEL_SETCLIPTOBOUNDS(w, flag));
    EXPECT_EQ(LABEL_GETCLIPTOBOUNDS(w), -1) << flag;
  }
  ASSERT_TRUE(LABEL_SETCLIPTOBOUNDS(w, 0));
  EXPECT_EQ(LABEL_GETCLIPTOBOUNDS(w), 0);
  EXPECT_TRUE(LABEL_SETBACKGROUNDCOLOR(w, 0xFF0000FFu));
  EXPECT_TRUE(LABEL_CLEARBACKGROUNDCOLOR(w));
  // Starting from 1 shows that the getter writes 0 when there is no background, and does not leave
  // the caller's variable alone.
  uint32_t colour = 1;
  EXPECT_FALSE(LABEL_GETBACKGROUNDCOLOR(w, &colour));
  EXPECT_EQ(colour, 0u);
  EXPECT_TRUE(LABEL_SETBACKGROUNDCOLOR(w, 0xFF0000FFu));
  EXPECT_TRUE(LABEL_GETBACKGROUNDCOLOR(w, &colour));
  EXPECT_EQ(colour, 0xFF0000FFu);
  // The text cap holds only with the aligned layout.
  const std::string big(LABEL_TEXTCAP + 1, 'a');
  // One character over the cap is fine while the label is unaligned, but then the aligned layout
  // is refused and the text cannot be measured. With the layout on, the same text is refused and
  // "short" stays.
  EXPECT_TRUE(LABEL_SETTEXT(w, big));
  EXPECT_FALSE(LABEL_SETALIGNMENT(w, 1, 1));
  int64_t width, height;
  EXPECT_FALSE(LABEL_GETTEXTSIZE(w, &width, &height));
  EXPECT_TRUE(LABEL_SETTEXT(w, "short"));
  ASSERT_TRUE(LABEL_SETALIGNMENT(w, 1, 1));
  EXPECT_FALSE(LABEL_SETTEXT(w, big));
  EXPECT_EQ(LABEL_GETTEXT(w), "short");
  // A text of exactly the cap is taken with the aligned layout, and the
  // layout may be set on it.
  const std::string most(LABEL_TEXTCAP, 'a');
  EXPECT_TRUE(LABEL_SETTEXT(w, most));
  EXPECT_EQ(LABEL_GETTEXT(w).size(), most.size());
  ASSERT_TRUE(LABEL_SETALIGNMENT(w, 0, 0));
  EXPECT_TRUE(LABEL_SETALIGNMENT(w, 1, 1));
}

TEST_F(LabelTest, SettersLeaveOtherKindsUntouched) {
  STANDARDWIDGETS_REGISTERKINDS();
  WIDGET_STRUCT_* list = LISTBOX_CREATE("list", 0, 0, 100, 100);
  WIDGET_STRUCT_* bar = SCROLLBAR_CREATE("bar", 0, 0, 20, 100, 10, 5, -1);
  // Each widget comes with the size of its own record, so the comparison below covers the record
  // from its first byte to its last.
  const struct {
    WIDGET_STRUCT_* W;
    size_t SIZE;
  } others[] = {{list, sizeof(LISTBOXDATA)}, {bar, sizeof(SCROLLBARDATA)}};
  for (const auto& o : others) {
    // A byte copy taken before the setters run. A setter that wrote at a label's offset into a
    // foreign record would show up in the memcmp, whichever field it hit.
    const std::vector<char> before(static_cast<char*>(o.W->DATA), static_cast<char*>(o.W->DATA) + o.SIZE);
    const WIDGET_STRUCT_ widget = *o.W;
    EXPECT_FALSE(LABEL_SETTEXT(o.W, "x"));
    // The setters without a result can only be judged by what they leave behind: the record's
    // bytes and the widget's WIDTH, which a label's wrap setter would change.
    LABEL_SETWORDWRAP(o.W, 100, 3);
    LABEL_SETFONT(o.W, 1);
    LABEL_SETFONTSCALEPERCENT(o.W, 200);
    EXPECT_FALSE(LABEL_SETTEXTSTYLE(o.W, 1));
    EXPECT_FALSE(LABEL_SETTEXTCOLOR(o.W, 1));
    EXPECT_FALSE(LABEL_SETTEXTCOLORLITERAL(o.W, 1));
    EXPECT_FALSE(LABEL_SETBACKGROUNDCOLOR(o.W, 1));
    EXPECT_FALSE(LABEL_CLEARBACKGROUNDCOLOR(o.W));
    EXPECT_FALSE(LABEL_SETBORDERSTYLE(o.W, 1));
    EXPECT_FALSE(LABEL_SETCLIPTOBOUNDS(o.W, 1));
    EXPECT_FALSE(LABEL_SETALIGNMENT(o.W, 1, 1));
    EXPECT_FALSE(LABEL_CLEARALIGNMENT(o.W));
    EXPECT_EQ(LABEL_GETTEXT(o.W), "");
    EXPECT_EQ(LABEL_GETRENDEREDLINECOUNT(o.W), 0);
    EXPECT_EQ(std::memcmp(before.data(), o.W->DATA, o.SIZE), 0);
    EXPECT_EQ(o.W->WIDTH, widget.WIDTH);
  }
  EXPECT_FALSE(LABEL_SETTEXT(nullptr, "x"));
  LABEL_SETWORDWRAP(nullptr, 10, 1);
  EXPECT_EQ(LABEL_GETTEXT(nullptr), "");
  STANDARDWIDGETS_DISPOSE(list);
  STANDARDWIDGETS_DISPOSE(bar);
}

TEST_F(LabelTest, WrappingTable) {
  // Each row gives a text, a wrap width, a line limit (0 for the default) and the lines expected.
  // The dots take 30 pixels of the last line: "Ship: Wider" at 100 leaves 70, so "Ship: W" stays.
  // "aaa bbbbbbbb" at 75 leaves 45, four characters, and the trailing space is dropped before the
  // dots. Under 30 pixels only the dots that fit are printed.
  struct CASE {
    const char* text;
    int64_t width, lines;
    LINES expected;
  } cases[] = {
      {"ab cd", 35, 0, {"ab", "cd"}},
      {"ab-cd-ef", 45, 0, {"ab-", "cd-", "ef"}},
      {"ab/cd", 35, 0, {"ab/", "cd"}},
      {"abcdefgh", 35, 0, {"abc", "def", "gh"}},
      {"abc", 5, 0, {"a", "b", "c"}},
      {"  ab   cd", 55, 0, {"  ab", "cd"}},
      {"ab \tcd", 25, 0, {"ab", "cd"}},
      {"a\r\nb", 200, 0, {"a", "b"}},
      {"a\rb", 200, 0, {"a", "b"}},
      {"a\nb", 200, 0, {"a", "b"}},
      {"a\n", 200, 0, {"a"}},
      {"\n", 200, 0, {""}},
      {"a\n\nb", 200, 0, {"a", "", "b"}},
      {"aaa bbb ccc", 65, 2, {"aaa", "bbb..."}},
      {"aaa bbb", 65, 2, {"aaa", "bbb"}},
      {"a\n\nb", 200, 2, {"a", "..."}},
      // Only the last line the limit allows takes the dots.
      {"\n\nb", 200, 2, {"", "..."}},
      {"\n\nb", 200, 3, {"", "", "b"}},
      {"abc def", 25, 1, {".."}},
      {"abc def", 15, 1, {"."}},
      {"abc def", 5, 1, {""}},
      // The last line keeps what fits of the word after its last break.
      {"Ship: Wider", 100, 1, {"Ship: W..."}},
      {"SHIP: Averylongname", 150, 1, {"SHIP: Averyl..."}},
      {"aaa bbbbbbbb", 85, 1, {"aaa b..."}},
      {"aaa bbbbbbbb", 75, 1, {"aaa..."}},
      // A text cut before is cut once: its own dots give way to the new ones.
      {"Gate... Distress", 95, 1, {"Gate..."}},
      {"Gate... Distress", 115, 1, {"Gate..."}},
  };
  for (const CASE& c : cases) {
    WIDGET_STRUCT_* w = LABEL(c.text, c.width, c.lines);
    EXPECT_EQ(PRINTED(w), c.expected) << "«" << c.text << "» at " << c.width;
    // The reported line count has to match the lines printed, and an empty line counts as one.
    EXPECT_EQ(LABEL_GETRENDEREDLINECOUNT(w), static_cast<int64_t>(c.expected.size())) << c.text;
    if (c.width >= 10) {  // below one character each line still takes one
      for (const std::string& line : PRINTED(w)) EXPECT_LE(LABEL_MEASURETEXTWIDTH(line, 0, 100), c.width) << c.text;
    }
    EXPECT_TRUE(GUI_REMOVEWIDGETPTR(w));
  }
}

// Without wrapping a newline does not split the text: it goes out in one print call and counts as
// one line, 14 pixels high.
TEST_F(LabelTest, UnwrappedLabelIsOneRun) {
  WIDGET_STRUCT_* w = LABEL("ab\ncd");
  EXPECT_EQ(PRINTED(w), LINES{"ab\ncd"});
  EXPECT_EQ(LABEL_GETRENDEREDLINECOUNT(w), 1);
  int64_t width, height;
  ASSERT_TRUE(LABEL_GETTEXTSIZE(w, &width, &height));
  EXPECT_EQ(height, 14);
  EXPECT_TRUE(LABEL_SETBORDERSTYLE(w, 1));
  EXPECT_TRUE(LABEL_SETTEXT(w, "abc"));
  ASSERT_TRUE(LABEL_GETTEXTSIZE(w, &width, &height));
  // Three characters make 30 pixels, and the border adds 2 on each side, both across and down.
  EXPECT_EQ(width, 30 + 4);
  EXPECT_EQ(height, 14 + 4);
  EXPECT_TRUE(LABEL_SETBORDERSTYLE(w, 0));
  LABEL_SETWORDWRAP(w, 200, 0);
  EXPECT_TRUE(LABEL_SETTEXT(w, "a\nb\nc"));
  ASSERT_TRUE(LABEL_GETTEXTSIZE(w, &width, &height));
  EXPECT_EQ(height, 3 * 16 - 2);
  // Wrapped inside a border, an inner width of 0 measures nothing; 1 does.
  EXPECT_TRUE(LABEL_SETBORDERSTYLE(w, 1));
  // The frame takes 4 pixels, so a wrap width of 4 leaves 0 inside and 5 leaves 1. At 1 each
  // character still gets its own line, hence the same three lines plus the frame.
  LABEL_SETWORDWRAP(w, 4, 0);
  EXPECT_FALSE(LABEL_GETTEXTSIZE(w, &width, &height));
  EXPECT_EQ(width, 0);
  LABEL_SETWORDWRAP(w, 5, 0);
  EXPECT_TRUE(LABEL_GETTEXTSIZE(w, &width, &height));
  EXPECT_EQ(height, 3 * 16 - 2 + 4);
}

// A bordered label prints inside its two-pixel frame only where the frame
// leaves it room: 5 pixels each way print, 4 across or 4 high do not.
TEST_F(LabelTest, ABorderedLabelPrintsOnlyWhereItsFrameLeavesRoom) {
  struct Case { int64_t width, height; bool printed; };
  for (const Case& c : {Case{5, 20, true}, Case{4, 20, false}, Case{40, 5, true}, Case{40, 4, false}}) {
    SCOPED_TRACE(testing::Message() << c.width << " x " << c.height);
    WIDGET_STRUCT_* w = LABEL("abc");
    ASSERT_TRUE(LABEL_SETBORDERSTYLE(w, 1));
    // The size is written straight into the record and painted with no layout in between, so the
    // paint sees exactly these numbers.
    w->WIDTH = c.width;
    w->HEIGHT = c.height;
    EXPECT_EQ(!PRINTED(w).empty(), c.printed);
    EXPECT_TRUE(GUI_REMOVEWIDGETPTR(w));
  }
}

// A label without a room of its own ends inside the canvas: a run that
// would pass its right edge is cut with "...", and measures as painted.
TEST_F(LabelTest, AnUnwrappedRunEndsInsideTheCanvas) {
  // Twelve characters are 120 pixels, and the expected cuts put the canvas edge at 1280. From 1160
  // the run ends exactly there. From 1200 there are 80 pixels, 50 of them beside the dots, so five
  // letters stay; from 1161 there are 119, 89 beside the dots, so eight stay.
  struct CASE {
    const char* what;
    int64_t x;
    const char* painted;
  } cases[] = {
      {"clear of the edge, whole", 1160, "ABCDEFGHIJKL"},
      {"past the edge, cut", 1200, "ABCDE..."},
      {"a pixel short of the room, cut", 1161, "ABCDEFGH..."},
  };
  for (const CASE& c : cases) {
    SCOPED_TRACE(c.what);
    WIDGET_STRUCT_* w = LABEL("ABCDEFGHIJKL");
    w->X = c.x;
    GUI_SYNCHRONIZELAYOUT();
    EXPECT_EQ(PRINTED(w), LINES{c.painted});
    int64_t width = 0, height = 0;
    ASSERT_TRUE(LABEL_GETTEXTSIZE(w, &width, &height));
    EXPECT_EQ(width, LABEL_MEASURETEXTWIDTH(c.painted, 0, 100));
    // The cut affects what is painted and measured; the stored text stays whole.
    EXPECT_EQ(LABEL_GETTEXT(w), "ABCDEFGHIJKL");
    EXPECT_TRUE(GUI_REMOVEWIDGETPTR(w));
  }
}

TEST_F(LabelTest, AlignedLayout) {
  WIDGET_STRUCT_* w = LABEL("ab\ncd", 100);
  ASSERT_TRUE(LABEL_SETALIGNMENT(w, 2, 2));
  // With the aligned layout a height of 0 prints nothing.
  w->HEIGHT = 0;
  EXPECT_TRUE(PRINTED(w).empty());
  w->HEIGHT = 10;  // a block of 2 x 16 - 2 = 30 starts 20 above the top
  std::vector<DRAWRECORDENTRY> calls;
  PRINTED(w, &calls);
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[0].ARGS.at(0), 100 - 20);  // right-aligned
  EXPECT_EQ(calls[0].ARGS.at(1), -20);
  // The second line starts 16 below the first: -20 + 16. Lines above the top are still printed.
  EXPECT_EQ(calls[1].ARGS.at(1), -4);
  EXPECT_TRUE(LABEL_SETALIGNMENT(w, 1, 1));
  w->HEIGHT = 50;
  PRINTED(w, &calls);
  // Centred both ways: (100 - 20) / 2 = 40 across, and (50 - 30) / 2 = 10 down for the 30-pixel
  // block.
  EXPECT_EQ(calls[0].ARGS.at(0), 40);
  EXPECT_EQ(calls[0].ARGS.at(1), 10);
}

TEST_F(LabelTest, StyledRuns) {
  WIDGET_STRUCT_* w = LABEL("ab");
  LABEL_SETFONTSCALEPERCENT(w, 250);
  EXPECT_TRUE(LABEL_SETTEXTSTYLE(w, 1));
  std::vector<DRAWRECORDENTRY> calls;
  PRINTED(w, &calls);
  // Style 1 prints the run twice, and at 250 percent the second copy lies 2 pixels to the right.
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[1].ARGS.at(0) - calls[0].ARGS.at(0), 2);
  LABEL_SETFONTSCALEPERCENT(w, 100);
  EXPECT_TRUE(LABEL_SETTEXTSTYLE(w, 4 | 8));
  PRINTED(w, &calls);
  int64_t lines = 0;
  // The comparison adds 1 for each line call. Styles 4 and 8 together draw two lines, and an empty
  // text draws none.
  for (const DRAWRECORDENTRY& e : calls) lines += e.CALL == "BACKEND_LINE";
  EXPECT_EQ(lines, 2);
  EXPECT_TRUE(LABEL_SETTEXT(w, ""));
  PRINTED(w, &calls);
  lines = 0;
  for (const DRAWRECORDENTRY& e : calls) lines += e.CALL == "BACKEND_LINE";
  EXPECT_EQ(lines, 0);
}

// The letter occurs on both lines, but one underline is expected: under the "a" of "xa", one
// character in (x = 10) and 3 pixels above the bottom of the 14-pixel line. A lower-case letter
// matches the mnemonic too.
TEST_F(LabelTest, OnlyTheFirstMnemonicLetterIsUnderlined) {
  WIDGET_STRUCT_* w = LABEL("xa\nab", 200);
  EXPECT_TRUE(LABEL_SETALIGNMENT(w, 0, 0));
  w->HEIGHT = 100;
  w->MNEMONIC = 30;  // A
  std::vector<DRAWRECORDENTRY> calls;
  PRINTED(w, &calls);
  std::vector<DRAWRECORDENTRY> underlines;
  for (const DRAWRECORDENTRY& e : calls)
    if (e.CALL == "BACKEND_LINE") underlines.push_back(e);
  ASSERT_EQ(underlines.size(), 1u);
  EXPECT_EQ(underlines[0].ARGS.at(0), 10);
  EXPECT_EQ(underlines[0].ARGS.at(1), 14 - 3);
}

TEST_F(LabelTest, WholeCharactersAreWalkedAndCut) {
  // "é" is two bytes and one 10-pixel glyph.
  WIDGET_STRUCT_* w = LABEL("\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9", 25);
  // At 25 pixels two glyphs fit on a line, which is four bytes. Counting bytes as characters would
  // break the line after one glyph.
  EXPECT_EQ(PRINTED(w), (LINES{"\xC3\xA9\xC3\xA9", "\xC3\xA9\xC3\xA9"}));
  LABEL_SETWORDWRAP(w, 55, 1);
  EXPECT_TRUE(LABEL_SETTEXT(w, "\xC3\xA9\xC3\xA9\xC3\xA9 \xC3\xA9\xC3\xA9"));
  EXPECT_EQ(PRINTED(w), LINES{"\xC3\xA9\xC3\xA9..."});
  // A stray byte is one character of its own.
  LABEL_SETWORDWRAP(w, 15, 0);
  // The literal is split in two because "a" is a hex digit and would otherwise become part of the
  // \xC3 escape.
  EXPECT_TRUE(LABEL_SETTEXT(w, "\xC3" "a"));
  EXPECT_EQ(PRINTED(w), (LINES{"\xC3", "a"}));
  // The answer is in bytes: the three-byte euro sign and "a" take 20 of the 25 pixels, so 3 + 1 =
  // 4.
  EXPECT_EQ(LABEL_FITCHARACTERCOUNT("\xE2\x82\xAC" "ab", 25, 0, 100), 4);
}

// Measure equals paint over random texts, widths and line limits.
TEST_F(LabelTest, MeasureEqualsPaint) {
  // A fixed seed gives the same inputs on each run, so the round number in a failure is enough to
  // find its text again.
  std::mt19937 rng(24);
  const std::vector<std::string> atoms = {"a", "bb", "ccc", " ", "  ", "-", "/", "\\", "\t", "\n", "\r", "\r\n",
                                          "\xC3\xA9", "\xC3", "\xE2\x82\xAC", "word", "longerword"};
  for (int round = 0; round < 2000; ++round) {
    std::string bytes;
    // Five raw bytes lead each input, followed by 0 to 29 atoms, so even the shortest input is
    // five bytes long. The atoms mix break characters, line ends, whole multi-byte characters and
    // a stray lead byte.
    for (int i = 0; i < 5; ++i) bytes += static_cast<char>(rng());
    const int atomsin = static_cast<int>(rng() % 30);
    for (int i = 0; i < atomsin; ++i) bytes += atoms[rng() % atoms.size()];
    const std::string fault = LABELPROPERTYRUN(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    ASSERT_EQ(fault, "") << "round " << round;
  }
}

}  // namespace
