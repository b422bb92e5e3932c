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
  INPUT_MOCKKEY(42, 1);
  INPUT_UPDATE();
  CLICK(LEFT() + 20, ROW(1));
  INPUT_MOCKKEY(42, 0);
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
