// The text box record and its lifecycle.
#include "gui/textbox/textboxinternal.h"

#include "gui/core/kinds.h"
#include "gui/widgets/scrollbar.h"
#include "gui/widgets/standardkinds.h"
#include "platform/theme.h"
#include "support/guifixture.h"
#include "support/guitest.h"

namespace {

class TextBoxTest : public GuiTest {
 protected:
  // The base set-up runs first, and the standard kinds are registered along with the text box kind
  // because every box creates two scroll bars of its own.
  void SetUp() override {
    GuiTest::SetUp();
    STANDARDWIDGETS_REGISTERKINDS();
    TEXTBOX_REGISTERKIND();
  }
};

TEST_F(TextBoxTest, PositionsStartAtTheEndOfTheInitialText) {
  struct Case {
    const char* text;
    int64_t len;
  } cases[] = {{"", 0}, {"abc", 3}};
  for (const Case& c : cases) {
    WIDGET_STRUCT_* w = TEXTBOX_CREATE("box", c.text, 0, 0, 200, 100, 0, 0, 1);
    ASSERT_NE(w, nullptr);
    TEXTBOXDATA* d = TEXTBOX_DATA(w);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(TEXTBOX_TEXT(d), c.text);
    // For "abc" the caret, the anchor and both selection ends are all 3: the user would type after
    // the text, and equal ends mean nothing is selected.
    EXPECT_EQ(d->CARET, c.len);
    EXPECT_EQ(d->SELSTART, c.len);
    EXPECT_EQ(d->SELEND, c.len);
    EXPECT_EQ(d->ANCHOR, c.len);
    EXPECT_EQ(d->LASTTEXTLENGTH, c.len);
    EXPECT_EQ(d->LASTCARET, c.len);
    // The initial text does not count as a change, so the serial starts at 0 whatever the text.
    EXPECT_EQ(d->CHANGESERIAL, 0u);
    EXPECT_EQ(d->OWNER, w);
    EXPECT_EQ(d->VISUALLINECOUNT, 1);
    // The layout starts out marked as stale, to be worked out when it is first needed.
    EXPECT_EQ(d->LAYOUTDIRTY, -1);
    EXPECT_EQ(d->FONTSCALE, 100);
    EXPECT_EQ(d->ZOOM, 100);
    EXPECT_EQ(d->INDENTWIDTH, 4);
    EXPECT_EQ(d->BORDERSTYLE, 1);
    EXPECT_EQ(d->CARETCOLOR, 0xFFFFFFFFu);
    EXPECT_EQ(d->LINERANGEFIRST, -1);
    EXPECT_EQ(d->OBSERVEDLINEWIDTH, -1);
    EXPECT_EQ(d->VSCROLLBARMODE, 1);
    // These boxes were never added to the GUI, so the test disposes of them itself. Added ones go
    // through GUI_REMOVEWIDGETPTR instead.
    STANDARDWIDGETS_DISPOSE(w);
  }
}

TEST_F(TextBoxTest, OwnsTwoUnregisteredScrollBars) {
  WIDGET_STRUCT_* w = TEXTBOX_CREATE("host", "", 5, 6, 200, 120, 0, 0, 0);
  ASSERT_NE(w, nullptr);
  GUI_ADDWIDGET(w);
  TEXTBOXDATA* d = TEXTBOX_DATA(w);
  ASSERT_TRUE(SCROLLBAR_ISSCROLLBAR(d->VSCROLLBAR));
  ASSERT_TRUE(SCROLLBAR_ISSCROLLBAR(d->HSCROLLBAR));
  EXPECT_EQ(GUITEXT_VIEW(d->VSCROLLBAR->NAME), "host_vertical_scrollbar");
  EXPECT_EQ(GUITEXT_VIEW(d->HSCROLLBAR->NAME), "host_horizontal_scrollbar");
  // The bars take their length from the box, 120 high and 200 wide, and are 15 thick.
  EXPECT_EQ(d->VSCROLLBAR->WIDTH, 15);
  EXPECT_EQ(d->VSCROLLBAR->HEIGHT, 120);
  EXPECT_EQ(d->HSCROLLBAR->WIDTH, 200);
  EXPECT_EQ(d->HSCROLLBAR->HEIGHT, 15);
  // The bars belong to the box alone. They cannot be found by name or in the registry, even though
  // the box itself is registered.
  EXPECT_EQ(GUI_FINDWIDGET("host_vertical_scrollbar"), nullptr);
  EXPECT_EQ(GUI_FINDWIDGET("host_horizontal_scrollbar"), nullptr);
  EXPECT_FALSE(GUI_ISWIDGETREGISTERED(d->VSCROLLBAR));
  EXPECT_EQ(GUI_FINDWIDGET("host"), w);
  EXPECT_TRUE(GUI_ISTEXTBOX(w));
  EXPECT_TRUE(GUI_REMOVEWIDGETPTR(w));
}

TEST_F(TextBoxTest, OnlyAMultiLineBoxConsumesEnter) {
  WIDGET_STRUCT_* one = TEXTBOX_CREATE("one", "", 0, 0, 100, 20, 0, 0, 0);
  // The seventh argument makes a box multi-line, and Enter is kept by the box only then, since a
  // one-line box has no use for a line break.
  WIDGET_STRUCT_* many = TEXTBOX_CREATE("many", "", 0, 0, 100, 80, 1, 0, 0);
  ASSERT_NE(one, nullptr);
  ASSERT_NE(many, nullptr);
  EXPECT_EQ(one->CONSUMESENTER, 0);
  EXPECT_NE(many->CONSUMESENTER, 0);
  EXPECT_NE(one->FOCUSABLE, 0);
  EXPECT_NE(one->WANTSSOFTKEYBOARD, 0);
  EXPECT_EQ(one->CONSUMESTAB, 0);
  EXPECT_EQ(one->DESTROY, TEXTBOX_DESTROY);
  EXPECT_EQ(one->UPDATE, TEXTBOX_UPDATE);
  EXPECT_EQ(one->RENDER, TEXTBOX_RENDER);
  EXPECT_EQ(one->ACTIVATE, nullptr);
  EXPECT_EQ(one->CANCELINPUT, nullptr);
  STANDARDWIDGETS_DISPOSE(one);
  STANDARDWIDGETS_DISPOSE(many);
}

TEST_F(TextBoxTest, DestroyingTheActiveBoxClearsItAndKeepsTheContextMenu) {
  WIDGET_STRUCT_* w = TEXTBOX_CREATE("box", "x", 0, 0, 100, 20, 0, 0, 0);
  WIDGET_STRUCT_* menu = GUI_CREATENAMEDWIDGET("tb_ctx", 0, 0, 10, 10);
  ASSERT_NE(w, nullptr);
  ASSERT_NE(menu, nullptr);
  GUI_ADDWIDGET(w);
  GUI_ADDWIDGET(menu);
  TEXTBOX_CONTEXT_MENU = menu;
  ACTIVE_TEXTBOX = w;
  // Removing the box also destroys it, and this must clear the global pointer to it, which would
  // otherwise point to freed memory. The context menu is a widget of its own and has to outlive
  // the box.
  EXPECT_TRUE(GUI_REMOVEWIDGETPTR(w));
  EXPECT_EQ(ACTIVE_TEXTBOX, nullptr);
  EXPECT_EQ(TEXTBOX_CONTEXT_MENU, menu);
  EXPECT_TRUE(GUI_ISWIDGETREGISTERED(menu));
  // The pointer is global, so it is cleared before the next test.
  TEXTBOX_CONTEXT_MENU = nullptr;
}

TEST_F(TextBoxTest, DestroyToleratesMissingParts) {
  TEXTBOX_DESTROY(nullptr);
  WIDGET_STRUCT_* plain = GUI_CREATENAMEDWIDGET("p", 0, 0, 1, 1);
  ASSERT_NE(plain, nullptr);
  // A widget with no text box record must still be cleared as the active one. The call does not
  // free the widget itself, so it is disposed of afterwards.
  ACTIVE_TEXTBOX = plain;
  TEXTBOX_DESTROY(plain);
  EXPECT_EQ(ACTIVE_TEXTBOX, nullptr);
  STANDARDWIDGETS_DISPOSE(plain);
  WIDGET_STRUCT_* w = TEXTBOX_CREATE("box", "x", 0, 0, 100, 20, 0, 0, 0);
  ASSERT_NE(w, nullptr);
  STANDARDWIDGETS_DISPOSE(TEXTBOX_DATA(w)->VSCROLLBAR);
  // The bar is already gone, so its pointer must be null before the box is disposed of, or the box
  // would dispose of it a second time.
  TEXTBOX_DATA(w)->VSCROLLBAR = nullptr;
  STANDARDWIDGETS_DISPOSE(w);
}

TEST_F(TextBoxTest, ThemeColoursAreCopiedAtCreation) {
  CURRENT_THEME.SYNTAX[0] = 0xFF112233u;
  CURRENT_THEME.SYNTAX[13] = 0xFF445566u;
  CURRENT_THEME.CLASSIC[4] = 0xFF778899u;
  CURRENT_THEME.FACE = 0xFFAABBCCu;
  CURRENT_THEME.TEXT = 0xFFDDEEFFu;
  WIDGET_STRUCT_* w = TEXTBOX_CREATE("box", "", 0, 0, 100, 20, 0, 0, 0);
  ASSERT_NE(w, nullptr);
  // Everything read at creation is set to 0 afterwards, so the values below can only come from the
  // record's own copies. A later theme change does not reach these fields.
  CURRENT_THEME.SYNTAX[0] = CURRENT_THEME.SYNTAX[13] = CURRENT_THEME.CLASSIC[4] = 0;
  CURRENT_THEME.FACE = CURRENT_THEME.TEXT = 0;
  TEXTBOXDATA* d = TEXTBOX_DATA(w);
  EXPECT_EQ(d->SYNTAXCOLORS[0], 0xFF112233u);
  EXPECT_EQ(d->SYNTAXCOLORS[13], 0xFF445566u);
  EXPECT_EQ(d->LINENUMBERCOLOR, 0xFF778899u);
  EXPECT_EQ(d->FOLDCOLOR1, 0xFFAABBCCu);
  EXPECT_EQ(d->FOLDCOLOR2, 0xFFDDEEFFu);
  EXPECT_EQ(d->FOLDCOLOR3, 0xFFAABBCCu);
  STANDARDWIDGETS_DISPOSE(w);
}

// Every allocation of the creation refused in turn: none is answered and
// nothing stays allocated.
TEST_F(TextBoxTest, EachFailedAllocationUnwinds) {
  WIDGET_STRUCT_* w = nullptr;
  // Noted inside the attempt, because w is null again by the time the checks run.
  bool bars = false;
  int64_t leak = -1;
  // The first function tries the creation and reports whether it worked; the second undoes it. The
  // attempts go on until one succeeds, so the number of failures tells how many allocations a
  // creation makes.
  const int64_t failures = GUIFIXTUREFAILEACHALLOCATION(
      [&] {
        w = TEXTBOX_CREATE("box", "text", 0, 0, 100, 20, 1, 0, 1);
        bars = w != nullptr && TEXTBOX_DATA(w)->HSCROLLBAR != nullptr;
        return w != nullptr;
      },
      [&] {
        STANDARDWIDGETS_DISPOSE(w);
        w = nullptr;
      },
      leak);
  EXPECT_EQ(leak, -1) << "the attempt with this many allocations left a block behind";
  EXPECT_TRUE(bars);
  // widget and name, record, text, then the two bars with their own parts
  EXPECT_GE(failures, 6);
}

}  // namespace
