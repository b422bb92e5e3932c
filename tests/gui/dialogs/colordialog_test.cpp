// The colour dialog: the palette, the start index, the choice, accept and
// cancel, and a creation that is all or nothing.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "gui/core/button.h"
#include "gui/core/kinds.h"
#include "gui/dialogs/colordialog.h"
#include "gui/widgets/label.h"
#include "gui/widgets/standardkinds.h"
#include "gui/widgets/subwindow.h"
#include "support/headlessdisplay.h"

namespace {

// Drives the colour dialog through its creation call, its getters and its button handlers, on a
// headless 1280 by 720 view. The fixture empties the widgets and the kinds and registers the
// standard kinds again before a test, so live block counts and the widget list start from a known
// state. Tests reach the dialog's parts through record(), which casts DATA unchecked and so may be
// given only the root that COLORDIALOG_CREATE returned. The allocation tests put a counting hook
// around a single creation and compare the blocks and the list with what was there before it.
class ColorDialog : public HeadlessDisplayOn<> {
 protected:
  void SetUp() override {
    HeadlessDisplayOn<>::SetUp();
    OPENVIEW(1280, 720, 1280, 720);
    GUI_INIT();
    GUI_RESETFORTEST();
    GUI_CLEARKINDS();
    STANDARDWIDGETS_REGISTERKINDS();
  }
  void TearDown() override {
    GUI_RESETFORTEST();
    GUI_CLEARKINDS();
    HeadlessDisplayOn<>::TearDown();
  }
  static COLORDIALOGDATA* record(WIDGET_STRUCT_* w) { return static_cast<COLORDIALOGDATA*>(w->DATA); }
};

TEST(ColorDialogPalette, TheClassicSixteen) {
  // Index 6 breaks the pattern of its neighbours: it is 0xFFAA5500, with the middle byte halved,
  // not 0xFFAAAA00.
  const uint32_t palette[16] = {0xFF000000, 0xFF0000AA, 0xFF00AA00, 0xFF00AAAA, 0xFFAA0000, 0xFFAA00AA,
                                0xFFAA5500, 0xFFAAAAAA, 0xFF555555, 0xFF5555FF, 0xFF55FF55, 0xFF55FFFF,
                                0xFFFF5555, 0xFFFF55FF, 0xFFFFFF55, 0xFFFFFFFF};
  for (int64_t i = 0; i < 16; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(COLORDIALOG_GETCLASSICCOLOR(i), palette[i]);
  }
  // An index off either end gives the same opaque black as index 0, so the result alone does not
  // tell a caller that the index was bad.
  EXPECT_EQ(COLORDIALOG_GETCLASSICCOLOR(16), 0xFF000000u);
  EXPECT_EQ(COLORDIALOG_GETCLASSICCOLOR(-1), 0xFF000000u);
}

TEST_F(ColorDialog, TheStartIndexAndTheTitle) {
  struct Case { int64_t index, selected; const char* title; const char* shown; };
  const Case cases[] = {{16, 0, "   ", "Color Palette"}, {-1, 0, "", "Color Palette"}, {15, 15, "  Pick ", "Pick"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.index);
    // The reset drops the dialog of the pass before, so the name lookup and the modal root below
    // can only mean the new one.
    GUI_RESETFORTEST();
    WIDGET_STRUCT_* w = COLORDIALOG_CREATE("pal", c.title, 10, 20, c.index);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(COLORDIALOG_GETSELECTEDINDEX(w), c.selected);
    EXPECT_EQ(SUBWINDOW_GETTITLE(record(w)->WINDOW), c.shown);
    const std::string label = LABEL_GETTEXT(record(w)->SELECTIONLABEL);
    EXPECT_EQ(label, "Selected palette color: " + std::to_string(c.selected));
    EXPECT_EQ(static_cast<const LABELDATA*>(record(w)->SELECTIONLABEL->DATA)->FONT, 1) << "in the dialog's face";
    EXPECT_EQ(BUTTON_GETTEXT(record(w)->COLORBUTTONS[c.selected]), "[" + std::to_string(c.selected) + "]");
    EXPECT_EQ(WIDGET_MODAL_ROOT, w);
    EXPECT_EQ(GUI_FINDWIDGET("pal_color_12"), record(w)->COLORBUTTONS[12]);
  }
  // The selection line and the two buttons below the palette.
  WIDGET_STRUCT_* w = COLORDIALOG_CREATE("pal", "", 0, 0, 0);
  // The last case's dialog is still open under the same name, so the positions are read through
  // this dialog's record and not by name.
  ASSERT_NE(w, nullptr);
  const auto at = [](const WIDGET_STRUCT_* c) { return std::vector<int64_t>{c->X, c->Y}; };
  EXPECT_EQ(at(record(w)->SELECTIONLABEL), (std::vector<int64_t>{18, 154}));
  EXPECT_EQ(at(record(w)->ACCEPTBUTTON), (std::vector<int64_t>{284, 190}));
  EXPECT_EQ(at(record(w)->CANCELBUTTON), (std::vector<int64_t>{378, 190}));
}

TEST_F(ColorDialog, ChooseThenAcceptOrCancel) {
  WIDGET_STRUCT_* w = COLORDIALOG_CREATE("pal", "", 0, 0, 3);
  ASSERT_NE(w, nullptr);
  // The handler is given only the button and finds the dialog from it. The brackets then move from
  // 3 to 9.
  COLORDIALOG_ONCOLOR(record(w)->COLORBUTTONS[9]);
  EXPECT_EQ(COLORDIALOG_GETRESULTSTATE(w), GUI_DIALOGOPEN) << "a choice leaves the dialog open";
  EXPECT_EQ(BUTTON_GETTEXT(record(w)->COLORBUTTONS[9]), "[9]");
  EXPECT_EQ(BUTTON_GETTEXT(record(w)->COLORBUTTONS[3]), "3");
  COLORDIALOG_ONACCEPT(record(w)->ACCEPTBUTTON);
  EXPECT_EQ(COLORDIALOG_GETRESULTSTATE(w), GUI_DIALOGACCEPTED);
  EXPECT_EQ(COLORDIALOG_GETSELECTEDINDEX(w), 9);
  EXPECT_EQ(COLORDIALOG_GETCLASSICCOLOR(COLORDIALOG_GETSELECTEDINDEX(w)), 0xFF5555FFu);
  // The first and the last of the sixteen answer their buttons too.
  for (const int64_t edge : {0, 15}) {
    // The dialog is already accepted here, yet a colour button still changes the index.
    COLORDIALOG_ONCOLOR(record(w)->COLORBUTTONS[edge]);
    EXPECT_EQ(COLORDIALOG_GETSELECTEDINDEX(w), edge);
  }
  COLORDIALOG_ONCOLOR(record(w)->COLORBUTTONS[12]);
  // Cancelling works from the window as well as from a button, and it replaces the accepted state
  // set above.
  COLORDIALOG_ONCANCEL(record(w)->WINDOW);
  EXPECT_EQ(COLORDIALOG_GETRESULTSTATE(w), GUI_DIALOGCANCELLED);
  EXPECT_EQ(COLORDIALOG_GETSELECTEDINDEX(w), 12) << "the choice stays readable";
  EXPECT_TRUE(COLORDIALOG_SETCOLORS(w, 0xFF112233, 0xFF445566));
  EXPECT_TRUE(GUI_REMOVEWIDGETPTR(w));
  EXPECT_EQ(WIDGET_LIST_HEAD, nullptr);
}

// A widget that merely has a record is no colour dialog: the getters and
// the recolouring refuse it instead of reading its record as theirs.
TEST_F(ColorDialog, OtherWidgetsAreRefused) {
  WIDGET_STRUCT_* label = LABEL_CREATE("other", "text", 0, 0, 0xFFFFFFFF, 0);
  ASSERT_NE(label, nullptr);
  GUI_ADDWIDGET(label);
  // The name is one that a dialog called pal would give its own button, so a handler that went by
  // the name alone would be fooled.
  WIDGET_STRUCT_* button = BUTTON_CREATE("pal_color_3", "3", 0, 0, 20, 20, nullptr);
  ASSERT_NE(button, nullptr);
  GUI_ADDWIDGET(button);
  // The smaller of the two record sizes: it covers the bytes a write through the wrong record type
  // would reach first, and never reads past the button's own record.
  std::vector<unsigned char> before(sizeof(COLORDIALOGDATA) < sizeof(BUTTONDATA) ? sizeof(COLORDIALOGDATA) : sizeof(BUTTONDATA));
  std::memcpy(before.data(), button->DATA, before.size());
  COLORDIALOG_ONCOLOR(button);
  COLORDIALOG_ONACCEPT(button);
  EXPECT_EQ(std::memcmp(before.data(), button->DATA, before.size()), 0) << "a lone button is no dialog";
  // -1 lies outside 0 to 15, so it cannot be mistaken for a choice. The state getter has no such
  // value and answers open for a label too.
  EXPECT_EQ(COLORDIALOG_GETSELECTEDINDEX(label), -1);
  EXPECT_EQ(COLORDIALOG_GETRESULTSTATE(label), GUI_DIALOGOPEN);
  EXPECT_FALSE(COLORDIALOG_SETCOLORS(label, 0, 0));
  COLORDIALOG_ONACCEPT(label);
  EXPECT_EQ(LABEL_GETTEXT(label), "text");
  EXPECT_EQ(COLORDIALOG_GETSELECTEDINDEX(nullptr), -1);
}

int64_t colourAllowed = 0;
// Grants the first colourAllowed calls and refuses the rest: from 2 the calls see 2, 1, 0, so the
// third is refused, and so is each later one as the count goes negative.
bool allowSome() { return colourAllowed-- > 0; }

TEST_F(ColorDialog, AllOrNothing) {
  const int64_t blocks = GUI_LIVEBLOCKS();
  WIDGET_STRUCT_* made = nullptr;
  // One more allocation is granted on each pass until a creation succeeds, so creation is cut
  // short at each point on the way. The bound only stops a creation that never succeeds.
  for (int64_t n = 0; !made && n < 500; ++n) {
    colourAllowed = n;
    GUI_SETALLOCATIONHOOK(allowSome);
    made = COLORDIALOG_CREATE("pal", "t", 0, 0, 0);
    GUI_SETALLOCATIONHOOK(nullptr);
    if (!made) {
      ASSERT_EQ(GUI_LIVEBLOCKS(), blocks) << n;
      ASSERT_EQ(WIDGET_LIST_HEAD, nullptr) << n;
    }
  }
  ASSERT_NE(made, nullptr);
  EXPECT_TRUE(GUI_REMOVEWIDGETPTR(made));
  EXPECT_EQ(GUI_LIVEBLOCKS(), blocks);
}

int64_t colourRefused = -1;
// Refuses exactly one call: from 2 the calls see 2, 1, 0, so the third fails and the later ones,
// seeing negative counts, are granted.
bool refuseOne() { return colourRefused-- != 0; }

// One allocation refused alone, the rest granted: still the whole dialog
// with every swatch and button, or nothing.
TEST_F(ColorDialog, OneRefusedAllocationLeavesNoPartDialog) {
  const int64_t blocks = GUI_LIVEBLOCKS();
  int64_t nothing = 0;
  for (int64_t n = 0; n < 400; ++n) {
    colourRefused = n;
    GUI_SETALLOCATIONHOOK(refuseOne);
    WIDGET_STRUCT_* made = COLORDIALOG_CREATE("pal", "t", 0, 0, 0);
    GUI_SETALLOCATIONHOOK(nullptr);
    if (!made) {
      ++nothing;
      ASSERT_EQ(GUI_LIVEBLOCKS(), blocks) << n;
      ASSERT_EQ(WIDGET_LIST_HEAD, nullptr) << n;
      continue;
    }
    for (int64_t i = 0; i < 16; ++i) {
      EXPECT_NE(GUI_FINDWIDGETUNCACHED("pal_swatch_" + std::to_string(i)), nullptr) << n << " swatch " << i;
      EXPECT_NE(record(made)->COLORBUTTONS[i], nullptr) << n << " button " << i;
    }
    EXPECT_TRUE(GUI_REMOVEWIDGETPTR(made));
    ASSERT_EQ(GUI_LIVEBLOCKS(), blocks) << n;
    // A refusal takes the counter to -1, so zero or more means that none happened. With 100
    // allocations, n = 100 ends at 0 and the sweep is complete.
    if (colourRefused >= 0) break;  // the refusal fell past the last allocation
  }
  EXPECT_GT(nothing, 16);
}

TEST_F(ColorDialog, AFullModalStackRefusesIt) {
  for (int64_t i = 0; i < GUI_MODALROOTCAPACITY; ++i) {
    WIDGET_STRUCT_* w = GUI_CREATENAMEDWIDGET("m" + std::to_string(i), 0, 0, 1, 1);
    GUI_ADDWIDGET(w);
    ASSERT_TRUE(GUI_TRYSETMODALROOT(w));
  }
  // Counted after the stack is filled, so the fillers are part of the baseline and only the
  // refused dialog could change it.
  const int64_t blocks = GUI_LIVEBLOCKS();
  EXPECT_EQ(COLORDIALOG_CREATE("pal", "t", 0, 0, 0), nullptr);
  EXPECT_EQ(GUI_LIVEBLOCKS(), blocks);
  EXPECT_EQ(GUI_FINDWIDGET("pal_window"), nullptr);
}

}  // namespace
