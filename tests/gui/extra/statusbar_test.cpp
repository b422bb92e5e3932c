// The status bar: panel rectangles from fixed and flexible widths, text
// fitting by whole characters with its ellipsis, the limits, and the
// painting of texts and separators.
#include "gui/extra/statusbar.h"
#include "platform/theme.h"
#include "support/drawlog.h"
#include "support/guitest.h"

namespace {

// Checks how a status bar divides its width among panels, shortens text to a given room, enforces
// its limits and paints itself. BAR creates a bar at (10, 100), adds panels of the given widths
// with the same text, and then registers it and synchronizes the layout, so panel bounds come back
// in screen coordinates. A width of 0 makes a panel flexible. Text fitting is tried directly on
// strings, without a bar, and the painting tests then show its result in the recorded print calls.
class StatusBarTest : public GuiTest {
 protected:
  static WIDGET_STRUCT_* BAR(int64_t width, std::initializer_list<int64_t> panels) {
    WIDGET_STRUCT_* s = STATUSBAR_CREATE("status", 10, 100, width, 20);
    EXPECT_NE(s, nullptr);
    // Adding a panel returns its index, or -1 on refusal, so any result from 0 up means it was
    // taken.
    for (int64_t p : panels) EXPECT_GE(STATUSBAR_ADDPANEL(s, "text", p), 0);
    GUI_ADDWIDGET(s);
    GUI_SYNCHRONIZELAYOUT();
    return s;
  }
};

TEST_F(StatusBarTest, PanelRectangles) {
  struct Case { const char* what; int64_t width; std::initializer_list<int64_t> panels; std::vector<int64_t> xs, ws; };
  // One pixel at each end is kept free, so a bar of 302 has 300 pixels of room starting at x 11.
  // With 0, 100, 0 the remaining 200 are split into 100 and 100. The last panel takes what is left
  // over: the odd pixel of 101 makes 50 and 51, and a lone panel of 50 grows to 300.
  const Case cases[] = {
      {"flexible, fixed 100, flexible", 302, {0, 100, 0}, {11, 111, 211}, {100, 100, 100}},
      {"one fixed panel takes the room", 302, {50}, {11}, {300}},
      {"a fixed panel too wide keeps a pixel for the next", 302, {400, 10}, {11, 310}, {299, 1}},
      {"two flexible share", 103, {0, 0}, {11, 61}, {50, 51}},
      {"fixed after flexible", 302, {0, 0, 60}, {11, 131, 251}, {120, 120, 60}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    GUI_RESETFORTEST();
    WIDGET_STRUCT_* s = BAR(c.width, c.panels);
    for (size_t i = 0; i < c.xs.size(); ++i) {
      int64_t x = 0, y = 0, w = 0, h = 0;
      ASSERT_TRUE(STATUSBAR_GETPANELBOUNDS(s, static_cast<int64_t>(i), &x, &y, &w, &h)) << i;
      EXPECT_EQ(x, c.xs[i]) << i;
      EXPECT_EQ(w, c.ws[i]) << i;
      EXPECT_EQ(y, 100);
      EXPECT_EQ(h, 20);
    }
  }
  GUI_RESETFORTEST();
  WIDGET_STRUCT_* crowded = BAR(26, {0, 0, 0, 0, 0});  // room 24 for 5 panels
  // The outputs start at 7, so the sum of 0 shows that a refused call clears them and does not
  // leave the old values. Index 5 is one past the last of the five panels.
  int64_t x = 7, y = 7, w = 7, h = 7;
  EXPECT_FALSE(STATUSBAR_GETPANELBOUNDS(crowded, 5, &x, &y, &w, &h));
  EXPECT_EQ(x + y + w + h, 0);
}

TEST_F(StatusBarTest, TextFitting) {
  // Face 0 is the fixture's fixed font: 10 pixels a character.
  struct Case { const char* what; std::string text; int64_t width; std::string want; };
  // The ellipsis takes 30 pixels and the letters share the rest: at 45 there are 15 left, enough
  // for one letter, and at 49 the 19 left still hold one. The accented letter is two bytes but one
  // character of 10 pixels. In the last text the "c" is a literal of its own, because the hex
  // escape before it would otherwise take the c as another digit.
  const Case cases[] = {
      {"fits exactly", "abcd", 40, "abcd"},
      {"one pixel short", "abcd", 39, "..."},
      {"room for one letter and the ellipsis", "abcdef", 45, "a..."},
      {"two letters and the ellipsis fit exactly", "abcdef", 50, "ab..."},
      {"a pixel short of two letters and the ellipsis", "abcdef", 49, "a..."},
      {"the whole ellipsis fits exactly, no letter", "abcdef", 30, "..."},
      {"an ellipsis cut to the room", "abcdef", 25, ".."},
      {"no room", "abc", 0, ""},
      {"8 pixels keep nothing", "abc", 8, ""},
      // A character cut in its middle would print a stray "?" before the dots.
      {"whole characters are dropped", "\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9", 45, "\xC3\xA9..."},
      {"a mixed text", "ab\xC3\xA9\xC3\xA9\xC3\xA9" "c", 59, "ab..."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(STATUSBAR_FITTEXT(c.text, c.width), c.want);
  }
}

TEST_F(StatusBarTest, Limits) {
  WIDGET_STRUCT_* s = BAR(300, {});
  // Panel widths run from 0 to 4096 and texts to 512 bytes. One past either end is refused.
  EXPECT_EQ(STATUSBAR_ADDPANEL(s, "x", -1), -1);
  EXPECT_EQ(STATUSBAR_ADDPANEL(s, "x", 4097), -1);
  EXPECT_EQ(STATUSBAR_ADDPANEL(s, std::string(513, 'y'), 0), -1);
  // The index 0 also shows that the three refusals before it used up no panel.
  EXPECT_EQ(STATUSBAR_ADDPANEL(s, "", 0), 0) << "an empty text is accepted";
  // The longest text and the greatest width are accepted, and the indexes 1 to 7 fill the bar to
  // its limit of eight panels.
  for (int i = 1; i < 8; ++i) EXPECT_EQ(STATUSBAR_ADDPANEL(s, std::string(512, 'z'), 4096), i);
  EXPECT_EQ(STATUSBAR_ADDPANEL(s, "9th", 0), -1);
  EXPECT_FALSE(STATUSBAR_SETPANELTEXT(s, 8, "x"));
  EXPECT_FALSE(STATUSBAR_SETPANELTEXT(s, 0, std::string(513, 'y')));
  EXPECT_TRUE(STATUSBAR_SETPANELTEXT(s, 0, "set"));
  EXPECT_EQ(STATUSBAR_GETPANELTEXT(s, 0), "set");
  EXPECT_FALSE(STATUSBAR_SETPANELALIGNMENT(s, 0, 3));
  EXPECT_TRUE(STATUSBAR_SETPANELALIGNMENT(s, 0, 2));
  EXPECT_EQ(STATUSBAR_GETPANELALIGNMENT(s, 0), 2);
  // For a panel that does not exist the getter answers 0, so its result alone does not tell
  // whether the index was valid.
  EXPECT_EQ(STATUSBAR_GETPANELALIGNMENT(s, 9), 0);
  EXPECT_EQ(STATUSBAR_GETPANELCOUNT(s), 8);
  // An empty name is refused, whereas a size outside the limits is adjusted: 10 x 10 becomes 24 x
  // 18, and a height of 100 becomes 64.
  EXPECT_EQ(STATUSBAR_CREATE("", 0, 0, 50, 20), nullptr);
  WIDGET_STRUCT_* small = STATUSBAR_CREATE("s", 0, 0, 10, 10);
  ASSERT_NE(small, nullptr);
  EXPECT_EQ(small->WIDTH, 24);
  EXPECT_EQ(small->HEIGHT, 18);
  // Both bars are handed to the registry, which owns and frees them.
  GUI_ADDWIDGET(small);
  WIDGET_STRUCT_* tall = STATUSBAR_CREATE("t", 0, 0, 100, 100);
  EXPECT_EQ(tall->HEIGHT, 64);
  GUI_ADDWIDGET(tall);
}

TEST_F(StatusBarTest, PaintingTextsAndSeparators) {
  // The panels begin at x 11, 31 and 43. Six pixels are kept free on both sides of a text, so the
  // widths 20 and 12 leave 8 and 0 for it.
  WIDGET_STRUCT_* s = BAR(302, {20, 12, 0});
  ASSERT_TRUE(STATUSBAR_SETPANELTEXT(s, 0, "a"));
  ASSERT_TRUE(STATUSBAR_SETPANELTEXT(s, 2, "ready"));
  ASSERT_TRUE(STATUSBAR_SETPANELALIGNMENT(s, 2, 1));
  DRAWRECORD_START();
  STATUSBAR_RENDER(s);
  DRAWRECORD_STOP();
  const auto log = DRAWRECORD_LOG();
  ASSERT_FALSE(log.empty());
  EXPECT_EQ(log[0].ARGS, (std::vector<int64_t>{10, 100, 302, 20, THEME_GETCOLOR(2), 1}));
  const auto prints = DRAWLOGPRINTS(log);
  // A panel without text room prints nothing at all, while one with too little room still prints,
  // but an empty string.
  ASSERT_EQ(prints.size(), 2u) << "the 12-pixel panel has no text room";
  EXPECT_EQ(prints[0].TEXT, "");
  // The text begins at 11 + 6 = 17 and is 20 - 12 = 8 wide, less than the 10 a character needs.
  EXPECT_EQ(prints[0].ARGS, (std::vector<int64_t>{17, 101, 8, 18, THEME_GETCOLOR(5), 0, 0, 1})) << "8 pixels of room";
  EXPECT_EQ(prints[1].TEXT, "ready");
  // ARGS[6] carries the alignment, set to 1 for this panel above.
  EXPECT_EQ(prints[1].ARGS[6], 1);
  const auto lines = DRAWLOGCALLS(log, "BACKEND_LINE");
  ASSERT_EQ(lines.size(), 3u) << "the top edge and two separators";
  // The first panel ends at 11 + 20 - 1 = 30, and its separator stands on that last column. It
  // runs from 103 to 116, three pixels short of the bar's rows 100 and 119.
  EXPECT_EQ(lines[1].ARGS, (std::vector<int64_t>{30, 103, 30, 116, THEME_GETCOLOR(0)}));
  ASSERT_TRUE(STATUSBAR_SETPANELTEXT(s, 0, ""));
}

}  // namespace

namespace {

TEST_F(StatusBarTest, PixelsOnThePage) {
  // The first panel covers x 11 to 110, so column 110 holds its separator.
  WIDGET_STRUCT_* s = BAR(302, {100, 0});
  BACKEND_CLEAR(0);
  STATUSBAR_RENDER(s);
  EXPECT_EQ(PIXEL(50, 100), THEME_GETCOLOR(0)) << "the top edge";
  EXPECT_EQ(PIXEL(110, 110), THEME_GETCOLOR(0)) << "the first panel's separator at its right end";
  EXPECT_EQ(PIXEL(110, 102), THEME_GETCOLOR(2)) << "the separator starts 3 below the top";
  EXPECT_EQ(PIXEL(300, 110), THEME_GETCOLOR(2)) << "no separator after the last panel";
}

}  // namespace
