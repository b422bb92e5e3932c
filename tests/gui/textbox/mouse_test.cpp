// The pointer in a text box and the shared context menu.
#include "gui/core/widget.h"
#include "platform/clipboard.h"
#include "platform/input.h"
#include "textboxfixture.h"

namespace {

class TextBoxMouseTest : public TextBoxFixture {
 protected:
  int64_t LEFT() const { return W->ABSX + TEXTBOX_TEXTPADDING(D) + TEXTBOX_TOTALGUTTERWIDTH(D); }
  int64_t ROW(int64_t r) const { return W->ABSY + TEXTBOX_TEXTPADDING(D) + r * TEXTBOX_LINEHEIGHT(D) + 1; }
  void CLICK(int64_t x, int64_t y, int64_t button = 1) {
    TEXTBOX_HANDLEMOUSEINPUT(W, D, x, y, button);
    TEXTBOX_HANDLEMOUSEINPUT(W, D, x, y, 0);
  }
};

TEST_F(TextBoxMouseTest, PressPlacesAndShiftPressExtends) {
  MAKE("abc\ndefgh");
  CLICK(LEFT() + 100, ROW(0));
  EXPECT_EQ(D->CARET, 3) << "right of the line's last character: its end";
  EXPECT_EQ(D->ACTIVE, 1);
  EXPECT_EQ(ACTIVE_TEXTBOX, W);
  INPUT_MOCKKEY(SCANCODE_LEFTSHIFT, 1);
  INPUT_UPDATE();
  CLICK(LEFT() + 20, ROW(1));
  INPUT_MOCKKEY(SCANCODE_LEFTSHIFT, 0);
  INPUT_UPDATE();
  EXPECT_EQ(D->SELSTART, 3);
  EXPECT_EQ(D->SELEND, 6);
  TEXTBOX_HANDLEMOUSEINPUT(W, D, 500, 500, 1);
  EXPECT_EQ(D->ACTIVE, 0) << "a press outside ends keyboard activity";
  EXPECT_EQ(ACTIVE_TEXTBOX, nullptr);
}

TEST_F(TextBoxMouseTest, DragExtendsWhileHeld) {
  MAKE("abcdef");
  TEXTBOX_HANDLEMOUSEINPUT(W, D, LEFT() + 10, ROW(0), 1);
  TEXTBOX_HANDLEMOUSEINPUT(W, D, LEFT() + 40, ROW(0), 1);
  EXPECT_EQ(D->SELSTART, 1);
  EXPECT_EQ(D->SELEND, 4);
}

TEST_F(TextBoxMouseTest, RightClickInAPasswordBoxOpensNoMenu) {
  MAKE("secret", 0);
  ASSERT_TRUE(TEXTBOX_SETPASSWORDCHAR(W, 42));
  ACTIVE_TEXTBOX = nullptr;
  WIDGET_STRUCT_* before = TEXTBOX_CONTEXT_MENU;
  CLICK(LEFT() + 5, ROW(0), 2);
  EXPECT_EQ(ACTIVE_TEXTBOX, nullptr);
  EXPECT_EQ(TEXTBOX_CONTEXT_MENU, before);
}

TEST_F(TextBoxMouseTest, SharedMenuOpensOnceAndSurvivesAReset) {
  CLIPBOARD_SETHOSTENABLED(0);
  MAKE("abc");
  TEXTBOX_HANDLEMOUSEINPUT(W, D, LEFT() + 5, ROW(0), 2);
  WIDGET_STRUCT_* menu = TEXTBOX_CONTEXT_MENU;
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(menu->X, LEFT() + 5);
  TEXTBOX_HANDLEMOUSEINPUT(W, D, LEFT() + 30, ROW(0), 2);  // held while moving
  EXPECT_EQ(menu->X, LEFT() + 5) << "opened once, at the press point";
  TEXTBOX_HANDLEMOUSEINPUT(W, D, LEFT() + 30, ROW(0), 0);
  CLIPBOARD_SETTEXT("Z");
  CTX_PASTE(3);
  EXPECT_EQ(TEXT(), "abcZ") << "into the right-clicked box, at its caret (a right click moves nothing)";
  GUI_RESETFORTEST();  // frees the registered menu
  TEXTBOX_HANDLEMOUSEINPUT(W, D, LEFT() + 5, ROW(0), 2);  // under ASan a stale write would be reported
  ASSERT_NE(TEXTBOX_CONTEXT_MENU, nullptr);
  EXPECT_TRUE(GUI_ISWIDGETREGISTERED(TEXTBOX_CONTEXT_MENU));
}

}  // namespace

namespace {

// A press in the gutter goes to its hook with the line and its start, and
// the caret stays; below the last line, or without a hook, it places the
// caret as in the text area.
int64_t GUTTERCALLS = 0, FOLDCALLS = 0, HOOKLINE = -1, HOOKSTART = -1;
void mouseGutterHook(WIDGET_STRUCT_*, int64_t line, int64_t start) {
  ++GUTTERCALLS;
  HOOKLINE = line;
  HOOKSTART = start;
}
void mouseFoldHook(WIDGET_STRUCT_*, int64_t line, int64_t start) {
  ++FOLDCALLS;
  HOOKLINE = line;
  HOOKSTART = start;
}

TEST_F(TextBoxMouseTest, GutterPressesGoToTheirHooks) {
  struct CASE {
    const char* WHAT;
    bool FOLDPART, GUTTERHOOK, FOLDHOOK;
    int64_t ROW, SCROLLY;
    int64_t GUTTER, FOLD, LINE, START;  // calls expected, and the line given
    int64_t CARET;                      // after the press
  };
  // "ab\r\ncd\ref\ng": CR LF, CR and LF each end one line.
  const CASE cases[] = {
      {"line-number part, second line", false, true, true, 1, 0, 1, 0, 1, 4, 0},
      {"fold part, fourth line", true, true, true, 3, 0, 0, 1, 3, 10, 0},
      {"scrolled by two rows", false, true, false, 0, 2, 1, 0, 2, 7, 0},
      {"below the last line: the caret goes to the end", false, true, true, 6, 0, 0, 0, -1, -1, 11},
      {"no gutter hook: placed at the row's start", false, false, true, 1, 0, 0, 0, -1, -1, 4},
      {"no fold hook: placed at the row's start", true, true, false, 2, 0, 0, 0, -1, -1, 7},
  };
  for (const CASE& c : cases) {
    SCOPED_TRACE(c.WHAT);
    MAKE("ab\r\ncd\ref\ng", -1, 0, 200, 200);
    D->LINENUMBERS = -1;
    D->FOLDGUTTERWIDTH = 12;
    TEXTBOX_UPDATESCROLLMETRICS(W, D);
    ASSERT_GE(D->LINENUMBERGUTTERWIDTH, 1);
    D->GUTTERCLICKHANDLER = c.GUTTERHOOK ? reinterpret_cast<TEXTBOXHANDLER>(mouseGutterHook) : nullptr;
    D->FOLDCLICKHANDLER = c.FOLDHOOK ? reinterpret_cast<TEXTBOXHANDLER>(mouseFoldHook) : nullptr;
    TEXTBOX_COLLAPSESELECTION(D, 0);
    D->SCROLLY = c.SCROLLY;
    GUTTERCALLS = FOLDCALLS = 0;
    HOOKLINE = HOOKSTART = -1;
    const int64_t x = W->ABSX + (c.FOLDPART ? D->LINENUMBERGUTTERWIDTH + 4 : 2);
    CLICK(x, ROW(c.ROW));
    EXPECT_EQ(GUTTERCALLS, c.GUTTER);
    EXPECT_EQ(FOLDCALLS, c.FOLD);
    EXPECT_EQ(HOOKLINE, c.LINE);
    EXPECT_EQ(HOOKSTART, c.START);
    EXPECT_EQ(D->CARET, c.CARET);
    EXPECT_EQ(D->DRAGSELECTING, 0);
  }
  // Without a gutter the hook is never asked, even a pixel from the edge.
  MAKE("ab\r\ncd\ref\ng", -1, 0, 200, 200);
  TEXTBOX_UPDATESCROLLMETRICS(W, D);
  ASSERT_EQ(TEXTBOX_TOTALGUTTERWIDTH(D), 0);
  D->GUTTERCLICKHANDLER = reinterpret_cast<TEXTBOXHANDLER>(mouseGutterHook);
  GUTTERCALLS = 0;
  CLICK(W->ABSX + 1, ROW(1));
  EXPECT_EQ(GUTTERCALLS, 0);
  EXPECT_EQ(D->CARET, 4);
}

}  // namespace
