// The combo box's painting through the drawing-call log: the field, its
// button, arrow and caret, the dropped list with its highlight in both
// placements, the simple style's rows, and the own colours. Also the kind
// procedures that recognise widgets are pairwise distinct.
#include <set>
#include <string>

#include "gui/core/button.h"
#include "gui/core/focus.h"
#include "gui/core/layout.h"
#include "gui/extra/comboboxinternal.h"
#include "gui/extra/canvas.h"
#include "gui/extra/graphicshape.h"
#include "gui/extra/groupbox.h"
#include "gui/extra/menubar.h"
#include "gui/extra/picturebox.h"
#include "gui/extra/primitiveshapes.h"
#include "gui/extra/spinbutton.h"
#include "gui/extra/splitter.h"
#include "gui/extra/statusbar.h"
#include "gui/extra/timerwidget.h"
#include "gui/extra/toolbar.h"
#include "gui/textbox/textbox.h"
#include "gui/widgets/checkbox.h"
#include "gui/widgets/confirmdialog.h"
#include "gui/widgets/label.h"
#include "gui/widgets/listbox.h"
#include "gui/widgets/menu.h"
#include "gui/widgets/radiobox.h"
#include "gui/widgets/scrollbar.h"
#include "gui/widgets/subwindow.h"
#include "gui/widgets/themeframe.h"
#include "support/drawlog.h"
#include "gui/extra/comboboxfixture.h"

namespace {

constexpr int64_t COMBOBX = COMBOFIXTURE_X, COMBOBY = COMBOFIXTURE_Y, COMBOBW = COMBOFIXTURE_WIDTH, COMBOBH = COMBOFIXTURE_HEIGHT;

// Each test puts a box into a state, renders it once into the drawing log and searches the log for
// calls with exact arguments. No GUI frame runs, so nothing but the test changes the state. The
// searches ask whether a call was made, not in which order.
class ComboBoxRenderTest : public ComboBoxFixture {
 protected:
  // Unlike the input tests, this leaves the box unfocused and without a change procedure. A test
  // that wants the caret has to set the focus itself.
  static WIDGET_STRUCT_* BOX(int64_t style, std::initializer_list<const char*> items, int64_t y = COMBOBY,
                             int64_t height = COMBOBH) {
    return MAKEBOX(style, items, y, height, nullptr);
  }
  // The log comes back by reference, so a caller should be done with it before the next RENDER
  // starts a new recording.
  static const std::vector<DRAWRECORDENTRY>& RENDER(WIDGET_STRUCT_* w) {
    DRAWRECORD_START();
    COMBOBOX_RENDER(w);
    DRAWRECORD_STOP();
    return DRAWRECORD_LOG();
  }
  // The arguments are position, size, colour and a filled flag, and all have to agree. Comparing
  // colours as 32-bit values keeps one with its top bit set equal even if the log holds it
  // sign-extended.
  static bool HASRECT(const std::vector<DRAWRECORDENTRY>& log, int64_t x, int64_t y, int64_t width, int64_t height,
                      uint32_t colour, bool filled) {
    for (const DRAWRECORDENTRY& e : DRAWLOGCALLS(log, "BACKEND_RECT"))
      if (e.ARGS[0] == x && e.ARGS[1] == y && e.ARGS[2] == width && e.ARGS[3] == height &&
          static_cast<uint32_t>(e.ARGS[4]) == colour && e.ARGS[5] == (filled ? 1 : 0))
        return true;
    return false;
  }
  // The end points must come in the order they were drawn, so a line drawn from right to left
  // would not be found. The colour is not compared.
  static bool HASLINE(const std::vector<DRAWRECORDENTRY>& log, int64_t x1, int64_t y1, int64_t x2, int64_t y2) {
    for (const DRAWRECORDENTRY& e : DRAWLOGCALLS(log, "BACKEND_LINE"))
      if (e.ARGS[0] == x1 && e.ARGS[1] == y1 && e.ARGS[2] == x2 && e.ARGS[3] == y2) return true;
    return false;
  }
};

TEST_F(ComboBoxRenderTest, ClosedDropDownFieldButtonAndArrow) {
  WIDGET_STRUCT_* w = BOX(2, {"Apple", "Banana"});
  ASSERT_TRUE(COMBOBOX_SETSELECTEDINDEX(w, 1));
  const THEMECOLORS& t = CURRENT_THEME;
  const auto& log = RENDER(w);
  // The button takes the rightmost 18 pixels of the field.
  const int64_t bx = COMBOBX + COMBOBW - 18;
  EXPECT_TRUE(HASRECT(log, COMBOBX, COMBOBY, COMBOBW, COMBOBH, t.WINDOW, true));
  EXPECT_TRUE(HASRECT(log, COMBOBX, COMBOBY, COMBOBW, COMBOBH, t.BORDER, false));
  EXPECT_TRUE(HASRECT(log, bx, COMBOBY, 18, COMBOBH, t.FACE, true));
  EXPECT_TRUE(HASRECT(log, bx, COMBOBY, 18, COMBOBH, t.BORDER, false));
  const int64_t cx = bx + 9, cy = COMBOBY + COMBOBH / 2;
  // The arrow is four horizontal lines, each one pixel lower and one pixel shorter at both ends:
  // the first runs from cx - 4 to cx + 4, the last from cx - 1 to cx + 1.
  for (int64_t k = 0; k < 4; ++k) {
    SCOPED_TRACE(k);
    EXPECT_TRUE(HASLINE(log, cx - 4 + k, cy - 2 + k, cx + 4 - k, cy - 2 + k));
  }
  const auto prints = DRAWLOGPRINTS(log, "Banana");
  ASSERT_EQ(prints.size(), 1u) << "style 2 shows the chosen item";
  EXPECT_EQ(prints[0].ARGS[0], COMBOBX + 4);
  // The text keeps 4 pixels free on the left and 4 before the 18-pixel button: 4 + 18 + 4 = 26.
  EXPECT_EQ(prints[0].ARGS[2], COMBOBW - 26);
  EXPECT_TRUE(DRAWLOGPRINTS(log, "Apple").empty()) << "a closed list paints no rows";
}

TEST_F(ComboBoxRenderTest, OpenListBelowAndAbove) {
  struct Case { const char* what; int64_t y, top; };
  // Three rows make a list of 3 * 18 + 2 = 56 pixels. Under a box at 680 it would pass the bottom
  // of the 720-pixel area, so it goes above, with its lower edge on the top of the field.
  const Case cases[] = {{"below", COMBOBY, COMBOBY + COMBOBH}, {"above", 680, 680 - 56}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    GUI_RESETFORTEST();
    WIDGET_STRUCT_* w = BOX(2, {"a", "b", "c"}, c.y);
    ASSERT_TRUE(COMBOBOX_SETOPEN(w, -1));
    // Set by hand while nothing is selected, which shows that the highlight in an open list
    // follows the pending row and not the choice.
    D(w)->PENDINGINDEX = 1;
    const THEMECOLORS& t = CURRENT_THEME;
    const auto& log = RENDER(w);
    EXPECT_TRUE(HASRECT(log, COMBOBX, c.top, COMBOBW, 3 * 18 + 2, t.WINDOW, true));
    EXPECT_TRUE(HASRECT(log, COMBOBX, c.top, COMBOBW, 3 * 18 + 2, t.BORDER, false));
    // One pixel of border, then row 0, puts row 1 at 1 + 18. The highlight stays inside the
    // border, so it is 2 pixels narrower than the list.
    EXPECT_TRUE(HASRECT(log, COMBOBX + 1, c.top + 1 + 18, COMBOBW - 2, 18, t.HIGHLIGHT, true)) << "the pending row";
    const char* rows[] = {"a", "b", "c"};
    for (int64_t i = 0; i < 3; ++i) {
      const auto p = DRAWLOGPRINTS(log, rows[i]);
      ASSERT_EQ(p.size(), 1u) << rows[i];
      EXPECT_EQ(p[0].ARGS[1], c.top + 1 + 18 * i);
      EXPECT_EQ(static_cast<uint32_t>(p[0].ARGS[4]), i == 1 ? t.HIGHLIGHTTEXT : t.TEXT);
    }
  }
}

TEST_F(ComboBoxRenderTest, OnlyTheVisibleRowsArePainted) {
  WIDGET_STRUCT_* w = BOX(2, {"r0", "r1", "r2", "r3", "r4", "r5", "r6"});
  ASSERT_TRUE(COMBOBOX_SETOPEN(w, -1));
  // Four rows from item 2 show r2 to r5. Seven items leave r6 hidden below as well, so both ends
  // of the range are tested.
  D(w)->TOPINDEX = 2;
  const auto& log = RENDER(w);
  for (const char* hidden : {"r0", "r1", "r6"}) EXPECT_TRUE(DRAWLOGPRINTS(log, hidden).empty()) << hidden;
  for (const char* shown : {"r2", "r3", "r4", "r5"}) EXPECT_EQ(DRAWLOGPRINTS(log, shown).size(), 1u) << shown;
}

TEST_F(ComboBoxRenderTest, CaretInStyleZeroOnlyWhileFocusedClosedAndInPhase) {
  // The caret needs all three conditions at once: the focus, a closed list and the first half of a
  // second. Each later case breaks just one of them.
  struct Case { const char* what; bool focus, open; double now; bool caret; };
  const Case cases[] = {
      {"focused, closed, first half",   true,  false, 10.2, true},
      {"second half of the second",     true,  false, 10.7, false},
      {"not focused",                   false, false, 10.2, false},
      {"list open",                     true,  true,  10.2, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    GUI_RESETFORTEST();
    WIDGET_STRUCT_* w = BOX(0, {"abc"});
    ASSERT_TRUE(COMBOBOX_SETTEXT(w, "abcd"));
    D(w)->CARET = 2;
    if (c.focus) GUI_SETFOCUS(w);
    if (c.open) {
      ASSERT_TRUE(COMBOBOX_SETOPEN(w, -1));
    }
    FAKECLOCK::NOW = c.now;
    const auto& log = RENDER(w);
    const int64_t x = COMBOBX + 4 + 20;  // two bytes of the 10-pixel font
    // Compared with the expected flag instead of asserted true, so the same line also proves that
    // the caret is absent. It runs from 4 pixels below the top of the field to 5 above its lower
    // end.
    EXPECT_EQ(HASLINE(log, x, COMBOBY + 4, x, COMBOBY + COMBOBH - 5), c.caret);
  }
  // A caret past the button stops 2 pixels before it.
  GUI_RESETFORTEST();
  WIDGET_STRUCT_* w = BOX(0, {});
  // Thirty bytes of the 10-pixel font put the end of the text 4 + 300 pixels from the left edge,
  // far enough to run into the button.
  ASSERT_TRUE(COMBOBOX_SETTEXT(w, std::string(30, 'x')));
  GUI_SETFOCUS(w);
  FAKECLOCK::NOW = 10.1;
  const int64_t limit = COMBOBX + COMBOBW - 18 - 2;
  EXPECT_TRUE(HASLINE(RENDER(w), limit, COMBOBY + 4, limit, COMBOBY + COMBOBH - 5));
}

TEST_F(ComboBoxRenderTest, SimpleStyleRowsAndSeparator) {
  // A height of 20 + 36 leaves room for two of the three rows.
  WIDGET_STRUCT_* w = BOX(1, {"one", "two", "three"}, COMBOBY, 20 + 18 * 2);
  ASSERT_TRUE(COMBOBOX_SETSELECTEDINDEX(w, 1));
  ASSERT_TRUE(COMBOBOX_SETTEXT(w, "typed"));
  // Written after COMBOBOX_SETTEXT, so that row 1 counts as chosen whatever setting a text that
  // matches no item does to the selection.
  D(w)->SELECTEDINDEX = 1;
  const THEMECOLORS& t = CURRENT_THEME;
  const auto& log = RENDER(w);
  const int64_t h = 20 + 18 * 2;
  EXPECT_TRUE(HASRECT(log, COMBOBX, COMBOBY, COMBOBW, h, t.WINDOW, true));
  EXPECT_TRUE(HASLINE(log, COMBOBX + 1, COMBOBY + 18, COMBOBX + COMBOBW - 2, COMBOBY + 18)) << "the separator under the field";
  EXPECT_EQ(DRAWLOGPRINTS(log, "typed").size(), 1u);
  // The first row starts one pixel under the separator at 18, and row 1 another 18 pixels lower.
  EXPECT_TRUE(HASRECT(log, COMBOBX + 1, COMBOBY + 18 + 1 + 18, COMBOBW - 2, 18, t.HIGHLIGHT, true)) << "the chosen row";
  EXPECT_EQ(DRAWLOGPRINTS(log, "one").size(), 1u);
  EXPECT_TRUE(DRAWLOGPRINTS(log, "three").empty()) << "two rows fit";
  // The one line is the separator. An arrow would add four, and the unfocused box draws no caret.
  EXPECT_TRUE(DRAWLOGCALLS(log, "BACKEND_LINE").size() == 1) << "no arrow in style 1";
}

TEST_F(ComboBoxRenderTest, OwnColoursReplaceTheTheme) {
  WIDGET_STRUCT_* w = BOX(2, {"a"});
  ASSERT_TRUE(COMBOBOX_SETSELECTEDINDEX(w, 0));
  ASSERT_TRUE(COMBOBOX_SETBACKGROUNDCOLOR(w, 0xFF123456u));
  ASSERT_TRUE(COMBOBOX_SETFOREGROUNDCOLOR(w, 0xFF654321u));
  // The own background takes the place of the theme's window colour in the field, and the own
  // foreground that of its text colour in the printed item.
  const auto& log = RENDER(w);
  EXPECT_TRUE(HASRECT(log, COMBOBX, COMBOBY, COMBOBW, COMBOBH, 0xFF123456u, true));
  const auto p = DRAWLOGPRINTS(log, "a");
  ASSERT_EQ(p.size(), 1u);
  EXPECT_EQ(static_cast<uint32_t>(p[0].ARGS[4]), 0xFF654321u);
}

// Kinds are recognised by the address of their destroy or render procedure,
// so no two of them may share one (an identical-code folding linker would
// make a combo box read as another kind).
TEST(KindProcedures, DestroyAndRenderArePairwiseDistinct) {
  // The lists are kept by hand, so a new kind has to be added here to be covered. The confirm
  // dialog, the layout and the timer widget appear with their destroy procedure only.
  const WIDGETPROC destroys[] = {BUTTON_DESTROY,    CHECKBOX_DESTROY,  CONFIRMDIALOG_DESTROY, LABEL_DESTROY,
                                 LAYOUT_DESTROY,    LISTBOX_DESTROY,   MENU_DESTROY,          RADIOBOX_DESTROY,
                                 RECTWIDGET_DESTROY, SCROLLBAR_DESTROY, SUBWINDOW_DESTROY,     TEXTBOX_DESTROY,
                                 THEMEFRAME_DESTROY, COMBOBOX_DESTROY,  MENUBAR_DESTROY,
                                 GRAPHICSHAPE_DESTROY, PICTUREBOX_DESTROY, TOOLBAR_DESTROY, STATUSBAR_DESTROY,
                                 SPLITTER_DESTROY, GROUPBOX_DESTROY, TIMERWIDGET_DESTROY, SPINBUTTON_DESTROY,
                                 LINEWIDGET_DESTROY, CIRCLEWIDGET_DESTROY, CURVEWIDGET_DESTROY, CANVAS_DESTROY};
  const WIDGETPROC renders[] = {BUTTON_RENDER,    CHECKBOX_RENDER,   LABEL_RENDER,     LISTBOX_RENDER,
                                MENU_RENDER,      RADIOBOX_RENDER,   RECTWIDGET_RENDER, SCROLLBAR_RENDER,
                                SUBWINDOW_RENDER, TEXTBOX_RENDER,    THEMEFRAME_RENDER, COMBOBOX_RENDER,  MENUBAR_RENDER,
                                GRAPHICSHAPE_RENDER, PICTUREBOX_RENDER, TOOLBAR_RENDER, STATUSBAR_RENDER,
                                SPLITTER_RENDER, GROUPBOX_RENDER, SPINBUTTON_RENDER, LINEWIDGET_RENDER,
                                CIRCLEWIDGET_RENDER, CURVEWIDGET_RENDER, CANVAS_RENDER};
  // One set serves both lists, so a destroy procedure sharing its address with some kind's render
  // procedure is caught too. An insert that finds the address already present reports false.
  std::set<WIDGETPROC> seen;
  for (WIDGETPROC p : destroys) EXPECT_TRUE(seen.insert(p).second);
  for (WIDGETPROC p : renders) EXPECT_TRUE(seen.insert(p).second);
  EXPECT_EQ(seen.size(), std::size(destroys) + std::size(renders));
}

}  // namespace
