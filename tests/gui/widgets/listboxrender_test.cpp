// The list box's painting on the recording log, with a few pixels read back.
#include <algorithm>
#include <string>
#include <vector>

#include "gui/core/button.h"
#include "gui/core/focus.h"
#include "gui/core/update.h"
#include "gui/widgets/listbox.h"
#include "gui/widgets/standardkinds.h"
#include "platform/text.h"
#include "support/contrast.h"
#include "support/drawlog.h"
#include "support/guitest.h"

namespace {

class ListBoxRenderTest : public GuiTest {
 protected:
  void SetUp() override {
    GuiTest::SetUp();
    STANDARDWIDGETS_REGISTERKINDS();
  }
  WIDGET_STRUCT_* LIST(int64_t items, int64_t width = 200, int64_t height = 200, int64_t rowheight = 20) {
    WIDGET_STRUCT_* w = LISTBOX_CREATE("list", 10, 10, width, height);
    EXPECT_NE(w, nullptr);
    GUI_ADDWIDGET(w);
    GUI_SYNCHRONIZELAYOUT();
    LISTBOX_SETROWHEIGHT(w, rowheight);
    for (int64_t i = 0; i < items; ++i) EXPECT_TRUE(LISTBOX_ADDITEM(w, "item " + std::to_string(i)));
    return w;
  }
  static std::vector<DRAWRECORDENTRY> PAINT(WIDGET_STRUCT_* w) {
    DRAWRECORD_START();
    LISTBOX_RENDER(w);
    DRAWRECORD_STOP();
    return DRAWRECORD_LOG();
  }
  static std::vector<DRAWRECORDENTRY> CALLS(const std::vector<DRAWRECORDENTRY>& log, const std::string& call) {
    return DRAWLOGCALLS(log, call);
  }
  static std::vector<DRAWRECORDENTRY> PRINTS(const std::vector<DRAWRECORDENTRY>& log) { return DRAWLOGPRINTS(log); }
  // Filled rectangles of that colour.
  static std::vector<DRAWRECORDENTRY> FILLS(const std::vector<DRAWRECORDENTRY>& log, uint32_t colour) {
    return DRAWLOGFILLS(log, colour);
  }
};

TEST_F(ListBoxRenderTest, ANarrowListPaintsOnlyItsBox) {
  WIDGET_STRUCT_* w = LIST(5, 20);
  const auto log = PAINT(w);
  ASSERT_EQ(log.size(), 2u);
  EXPECT_EQ(log[0].CALL, "BACKEND_RECT");
  EXPECT_EQ(log[0].ARGS, (std::vector<int64_t>{10, 10, 20, 200, CURRENT_THEME.WINDOW, 1}));
  EXPECT_EQ(log[1].ARGS, (std::vector<int64_t>{10, 10, 20, 200, CURRENT_THEME.BORDER, 0}));
}

TEST_F(ListBoxRenderTest, RowsPlusOneArePaintedAndTheLastIsCut) {
  WIDGET_STRUCT_* w = LIST(10, 200, 130, 40);
  const auto prints = PRINTS(PAINT(w));
  ASSERT_EQ(prints.size(), 4u);  // 3 rows fit, the fourth is cut
  for (int64_t i = 0; i < 4; ++i) {
    EXPECT_EQ(prints[i].TEXT, "item " + std::to_string(i));
    EXPECT_EQ(prints[i].ARGS[1], 10 + i * 40 + (40 - BACKEND_GETTEXTHEIGHT()) / 2);
    EXPECT_EQ(prints[i].CLIPY, 11);
    EXPECT_EQ(prints[i].CLIPHEIGHT, 128);
  }
  // The fourth row starts at 120 and the clip ends at 129: 9 pixels show.
  EXPECT_EQ(prints[3].CLIPY + prints[3].CLIPHEIGHT - (10 + 120), 9);
  // Whatever the count, only rows + 1 are visited.
  for (int64_t i = 10; i < 4000; ++i) EXPECT_TRUE(LISTBOX_ADDITEM(w, "x"));
  EXPECT_TRUE(LISTBOX_SETTOPINDEX(w, 2000));
  EXPECT_EQ(PRINTS(PAINT(w)).size(), 4u);
}

// A row's text stands centred down its row, so that the first row of a
// tall-rowed list (the lists register at 40) sits clear of the top border;
// rows little taller than the line keep it 2 below the row's top. Plain and
// table rows alike.
TEST_F(ListBoxRenderTest, ARowsTextStandsCentredDownItsRow) {
  const int64_t line = BACKEND_GETTEXTHEIGHT();
  ASSERT_EQ(line, 14);
  struct Case {
    int64_t rowheight, table, top;
  };
  const Case cases[] = {{16, 0, 2}, {18, 0, 2}, {20, 0, 3}, {24, 0, 5}, {40, 0, 13}, {46, 0, 16},
                        {20, 1, 3}, {40, 1, 13}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.rowheight) + (c.table ? " table" : " plain"));
    WIDGET_STRUCT_* w = LIST(3, 200, 200, c.rowheight);
    if (c.table) LISTBOX_SETCOLUMN(w, 0, "Ship", 120);
    const int64_t header = c.table ? 20 : 0;
    const auto prints = DRAWLOGPRINTS(PAINT(w), "item 1");
    ASSERT_EQ(prints.size(), 1u);
    EXPECT_EQ(prints[0].ARGS[1], 10 + header + c.rowheight + c.top);
    const auto first = DRAWLOGPRINTS(PAINT(w), "item 0");
    ASSERT_EQ(first.size(), 1u);
    EXPECT_GE(first[0].ARGS[1], 10 + header + 2) << "clear of the border";
    EXPECT_LE(first[0].ARGS[1] + line, 10 + header + c.rowheight) << "inside its row";
    GUI_RESETFORTEST();
  }
}

// A row longer than the list's text area ends in "..." inside it; a row
// that fits is drawn as it is.
TEST_F(ListBoxRenderTest, ALongRowEndsInAnEllipsis) {
  WIDGET_STRUCT_* w = LIST(0, 120);
  const std::string longer = "The Service Watch of the Inner Lanes";
  EXPECT_TRUE(LISTBOX_ADDITEM(w, "Short"));
  EXPECT_TRUE(LISTBOX_ADDITEM(w, longer));
  const auto prints = PRINTS(PAINT(w));
  ASSERT_EQ(prints.size(), 2u);
  EXPECT_EQ(prints[0].TEXT, "Short");
  const std::string& cut = prints[1].TEXT;
  ASSERT_GE(cut.size(), 4u);
  EXPECT_EQ(cut.substr(cut.size() - 3), "...");
  EXPECT_EQ(longer.rfind(cut.substr(0, cut.size() - 3), 0), 0u) << cut;
  EXPECT_LE(BACKEND_GETTEXTWIDTH(cut), 120 - LISTBOX_SCROLLBARSIZE - 1 - 4);
}

TEST_F(ListBoxRenderTest, RightColumnAndTextInset) {
  WIDGET_STRUCT_* w = LIST(0, 300);
  EXPECT_TRUE(LISTBOX_ADDITEM(w, "Name\tValue"));
  auto prints = PRINTS(PAINT(w));
  ASSERT_EQ(prints.size(), 1u);
  EXPECT_EQ(prints[0].TEXT, "Name\tValue");
  EXPECT_EQ(prints[0].ARGS[0], 14);
  ASSERT_TRUE(LISTBOX_SETRIGHTCOLUMN(w, 200));
  prints = PRINTS(PAINT(w));
  ASSERT_EQ(prints.size(), 2u);
  EXPECT_EQ(prints[0].TEXT, "Name");
  EXPECT_EQ(prints[0].ARGS[0], 14);
  EXPECT_EQ(prints[1].TEXT, "Value");
  EXPECT_EQ(prints[1].ARGS[0], 210);
}

// With a right-hand column, a name too long for its part of the row ends in
// "..." before the value's column (eight pixels clear of it), and a value
// too long for the rest ends before the scroll bar; both are drawn whole
// when they fit.
TEST_F(ListBoxRenderTest, RightColumnCellsEndInAnEllipsisInsideTheirPart) {
  WIDGET_STRUCT_* w = LIST(0, 300);
  ASSERT_TRUE(LISTBOX_SETRIGHTCOLUMN(w, 200));
  const int64_t nameRoom = 200 - 8 - 4, valueRoom = 300 - LISTBOX_SCROLLBARSIZE - 1 - 200;
  struct Case {
    const char* what;
    std::string name, value;
    bool nameCut, valueCut;
  };
  const Case cases[] = {
      {"both fit", "Name", "12", false, false},
      {"a name of one wide word", std::string(32, 'W'), "0", true, false},
      {"a name of several words", "WWWWWWW MMMMMMM WWWWWWW MMMMMMMM", "-12", true, false},
      {"a value too long for its column", "Name", "123456789012345678901234567890", false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    LISTBOX_CLEAR(w);
    ASSERT_TRUE(LISTBOX_ADDITEM(w, c.name + "\t" + c.value));
    const auto prints = PRINTS(PAINT(w));
    ASSERT_EQ(prints.size(), 2u);
    const struct {
      const DRAWRECORDENTRY& print;
      const std::string& whole;
      bool cut;
      int64_t x, room;
    } cells[] = {{prints[0], c.name, c.nameCut, 14, nameRoom}, {prints[1], c.value, c.valueCut, 210, valueRoom}};
    for (const auto& cell : cells) {
      EXPECT_EQ(cell.print.ARGS[0], cell.x);
      EXPECT_LE(BACKEND_GETTEXTWIDTH(cell.print.TEXT), cell.room) << cell.print.TEXT;
      if (!cell.cut) {
        EXPECT_EQ(cell.print.TEXT, cell.whole);
        continue;
      }
      const std::string& cut = cell.print.TEXT;
      ASSERT_GE(cut.size(), 4u);
      EXPECT_EQ(cut.substr(cut.size() - 3), "...");
      EXPECT_EQ(cell.whole.rfind(cut.substr(0, cut.size() - 3), 0), 0u) << cut;
    }
  }
}

TEST_F(ListBoxRenderTest, TableCellsStripesAndHeader) {
  WIDGET_STRUCT_* w = LIST(0, 300, 200);
  LISTBOX_SETCOLUMN(w, 0, "Ship", 80);
  LISTBOX_SETCOLUMN(w, 1, "Class", 80);
  LISTBOX_SETCOLUMN(w, 2, "Crew", 80);
  LISTBOX_SETROWHEIGHT(w, 20);
  EXPECT_TRUE(LISTBOX_ADDITEM(w, "Arrow\tFrigate\t12\textra"));
  EXPECT_TRUE(LISTBOX_ADDITEM(w, "Lance"));
  EXPECT_TRUE(LISTBOX_ADDITEM(w, "Spear\tDestroyer"));
  const auto log = PAINT(w);
  std::vector<std::string> texts;
  for (const auto& e : PRINTS(log)) texts.push_back(e.TEXT);
  EXPECT_EQ(texts, (std::vector<std::string>{"Arrow", "Frigate", "12", "Lance", "Spear", "Destroyer", "Ship",
                                             "Class", "Crew"}));
  const auto prints = PRINTS(log);
  EXPECT_EQ(prints[1].ARGS[0], 11 + 80 + 4);
  EXPECT_EQ(prints[1].CLIPX, 91);
  EXPECT_EQ(prints[1].CLIPWIDTH, 80);
  EXPECT_EQ(prints[6].ARGS[1], 13);  // titles at ABSY + 3
  const auto stripes = FILLS(log, 0xFFF7F7F7u);
  ASSERT_EQ(stripes.size(), 1u);  // item 1 only
  EXPECT_EQ(stripes[0].ARGS[1], 10 + 20 + 20);
  const auto lines = CALLS(log, "BACKEND_LINE");
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines[0].ARGS, (std::vector<int64_t>{11, 29, 10 + 272 - 2, 29, CURRENT_THEME.BORDER}));
}

TEST_F(ListBoxRenderTest, SelectionHighlightByStyle) {
  // Plain: full-width highlight in the selection colour, text in the selected-text colour.
  WIDGET_STRUCT_* w = LIST(3);
  EXPECT_TRUE(LISTBOX_SETSELECTEDINDEX(w, 1));
  auto log = PAINT(w);
  auto highlight = FILLS(log, THEME_GETCOLOR(3));
  ASSERT_EQ(highlight.size(), 1u);
  EXPECT_EQ(highlight[0].ARGS, (std::vector<int64_t>{11, 30, 170, 20, THEME_GETCOLOR(3), 1}));
  EXPECT_EQ(static_cast<uint32_t>(PRINTS(log)[1].ARGS[2]), THEME_GETCOLOR(4));
  // Check list: no highlight, the mark shows the check.
  GUI_RESETFORTEST();
  w = LIST(3);
  LISTBOX_SETCHECKLISTSTYLE(w);
  LISTBOX_SETROWHEIGHT(w, 20);
  EXPECT_TRUE(LISTBOX_SETSELECTIONMODE(w, 2));
  EXPECT_TRUE(LISTBOX_SETITEMSELECTED(w, 1, 1));
  EXPECT_TRUE(LISTBOX_SETSELECTEDINDEX(w, 1));
  LISTBOX_SETCHECKED(w, 1, 1);
  log = PAINT(w);
  EXPECT_TRUE(FILLS(log, THEME_GETCOLOR(3)).empty());
  const auto prints = PRINTS(log);
  ASSERT_EQ(prints.size(), 3u);
  EXPECT_EQ(prints[0].ARGS[0], 10 + 4 + 16);  // the caption beside the 12 x 12 box
  EXPECT_EQ(prints[0].ARGS[1], 10 + 2);
  // The checked row carries the mark's two lines; no outline without focus.
  const size_t lineswithoutfocus = CALLS(log, "BACKEND_LINE").size();
  EXPECT_EQ(lineswithoutfocus, 2u);
  GUI_SETFOCUS(w);
  ASSERT_NE(w->HASFOCUS, 0);
  log = PAINT(w);
  bool outline = false;
  for (const auto& e : CALLS(log, "BACKEND_RECT"))
    outline |= e.ARGS == std::vector<int64_t>{11, 30, 170, 20, CURRENT_THEME.BORDER, 0};
  EXPECT_TRUE(outline);
}

TEST_F(ListBoxRenderTest, NavigationHighlightAndDots) {
  WIDGET_STRUCT_* w = LIST(2);
  LISTBOX_SETNAVIGATIONSTYLE(w);
  LISTBOX_SETROWHEIGHT(w, 20);
  EXPECT_TRUE(LISTBOX_SETSELECTEDINDEX(w, 0));
  const auto log = PAINT(w);
  const auto highlight = FILLS(log, 0xFFE1E1E1u);
  ASSERT_EQ(highlight.size(), 1u);
  EXPECT_EQ(highlight[0].ARGS[0], 10 + 22);
  EXPECT_EQ(highlight[0].ARGS[2], BACKEND_GETTEXTWIDTH("item 0") + 4);
  EXPECT_EQ(static_cast<uint32_t>(PRINTS(log)[0].ARGS[2]), THEME_GETCOLOR(5));
  // Vertical dots at ABSX + 12: every second pixel of row 0, and of the last
  // row only above the elbow (y + 9).
  int64_t first = 0, last = 0;
  for (const auto& e : FILLS(log, CURRENT_THEME.SHADOW)) {
    if (e.ARGS[0] != 22 || e.ARGS[2] != 1) continue;
    if (e.ARGS[1] < 30) ++first;
    else {
      ++last;
      EXPECT_LT(e.ARGS[1], 30 + 9);
    }
  }
  EXPECT_EQ(first, 10);
  EXPECT_EQ(last, 5);
}

TEST_F(ListBoxRenderTest, ClosedDropDownWithoutSelection) {
  WIDGET_STRUCT_* w = LIST(3);
  LISTBOX_SETDROPDOWNSTYLE(w);
  auto log = PAINT(w);
  EXPECT_TRUE(PRINTS(log).empty());
  log.erase(std::remove_if(log.begin(), log.end(), [](const DRAWRECORDENTRY& e) { return e.CALL.find("CLIP") != std::string::npos; }), log.end());
  ASSERT_EQ(log.size(), 4u);  // face, border, chevron
  EXPECT_EQ(log[0].ARGS, (std::vector<int64_t>{10, 10, 200, 24, CURRENT_THEME.FLATFACE, 1}));
  EXPECT_EQ(log[1].ARGS, (std::vector<int64_t>{10, 10, 200, 24, CURRENT_THEME.BORDER, 0}));
  EXPECT_EQ(log[2].ARGS, (std::vector<int64_t>{195, 20, 198, 23, CURRENT_THEME.SHADOW}));
  EXPECT_EQ(log[3].ARGS, (std::vector<int64_t>{198, 23, 201, 20, CURRENT_THEME.SHADOW}));
  EXPECT_TRUE(LISTBOX_SETSELECTEDINDEX(w, 2));
  log = PAINT(w);
  const auto prints = PRINTS(log);
  ASSERT_EQ(prints.size(), 1u);
  EXPECT_EQ(prints[0].TEXT, "item 2");
  EXPECT_EQ(prints[0].CLIPX, 14);
  EXPECT_EQ(prints[0].CLIPWIDTH, 174);
}

TEST_F(ListBoxRenderTest, MultiColumnRows) {
  WIDGET_STRUCT_* w = LIST(10, 200, 128, 20);
  ASSERT_TRUE(LISTBOX_SETCOLUMNCOUNT(w, 2));  // 100 px of rows: 5 rows per column
  EXPECT_TRUE(LISTBOX_SETSELECTEDINDEX(w, 6));
  const auto log = PAINT(w);
  const auto prints = PRINTS(log);
  ASSERT_EQ(prints.size(), 10u);
  EXPECT_EQ(prints[6].ARGS[0], 10 + 100 + 4);
  EXPECT_EQ(prints[6].ARGS[1], 10 + 20 + 2);
  const auto highlight = FILLS(log, THEME_GETCOLOR(3));
  ASSERT_EQ(highlight.size(), 1u);
  EXPECT_EQ(highlight[0].ARGS, (std::vector<int64_t>{111, 30, 98, 20, THEME_GETCOLOR(3), 1}));
}

TEST_F(ListBoxRenderTest, TextScaleChoosesThePrinter) {
  WIDGET_STRUCT_* w = LIST(1);
  for (int64_t scale : {0, 1, 2, 3}) {
    LISTBOX_DATA(w)->TEXTSCALE = scale;
    const auto prints = PRINTS(PAINT(w));
    ASSERT_EQ(prints.size(), 1u);
    const bool scaled = scale == 1 || scale == 2;
    EXPECT_EQ(prints[0].CALL, scaled ? "BACKEND_PRINTSCALEDFONTALPHA" : "BACKEND_PRINT") << scale;
  }
}

TEST_F(ListBoxRenderTest, PixelsOnThePage) {
  WIDGET_STRUCT_* w = LIST(3);
  EXPECT_TRUE(LISTBOX_SETSELECTEDINDEX(w, 1));
  GUIFIXTUREFRAME();
  EXPECT_EQ(PIXEL(10, 10), CURRENT_THEME.BORDER);
  EXPECT_EQ(PIXEL(100, 31), THEME_GETCOLOR(3));  // inside the highlight of row 1
  EXPECT_EQ(PIXEL(100, 55 + 20), CURRENT_THEME.WINDOW);  // below the rows
}

}  // namespace

namespace {

// In a theme whose text and field colours are too close (the blue faction's
// light text on its mid-blue field, white on its bright highlight), the rows
// and the selected row read at 4.5 : 1 or more; a colour the caller chose is
// painted as chosen.
TEST_F(ListBoxRenderTest, ThemeRowsReadAgainstTheirFill) {
  THEMECOLORS t;
  THEME_GETCURRENT(t);
  const THEMECOLORS saved = t;
  t.WINDOW = 0xFF367CA4u, t.TEXT = 0xFFE6F6FFu, t.HIGHLIGHT = 0xFF36AEE2u, t.HIGHLIGHTTEXT = 0xFFFFFFFFu;
  THEME_SETCURRENT(t);
  WIDGET_STRUCT_* w = LIST(3);
  ASSERT_TRUE(LISTBOX_SETSELECTEDINDEX(w, 1));
  auto rows = PRINTS(PAINT(w));
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_GE(TESTCONTRAST(static_cast<uint32_t>(rows[0].ARGS[2]), 0xFF367CA4u), 4.5);
  EXPECT_GE(TESTCONTRAST(static_cast<uint32_t>(rows[1].ARGS[2]), 0xFF36AEE2u), 4.5);
  ASSERT_TRUE(LISTBOX_SETFOREGROUNDCOLOR(w, 0xFF4080C0u));
  rows = PRINTS(PAINT(w));
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(static_cast<uint32_t>(rows[0].ARGS[2]), 0xFF4080C0u);
  THEME_SETCURRENT(saved);
}

}  // namespace
