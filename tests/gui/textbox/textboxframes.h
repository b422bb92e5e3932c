// A registered, focused text box driven by scripted frames through the GUI
// core's passes: typed text and key presses, each as its frames.
#pragma once
#include <string>

#include "gui/core/focus.h"
#include "platform/input.h"
#include "textboxfixture.h"

class TextBoxFrameFixture : public TextBoxFixture {
 protected:
  WIDGET_STRUCT_* PLACED = nullptr;
  void PLACE(std::string_view text, int64_t multiline, int64_t width = 200) {
    MAKE(text, multiline, 0, width);
    W->FOCUSABLE = -1;
    GUI_ADDWIDGET(W);
    PLACED = W;
    GUI_SYNCHRONIZELAYOUT();
    GUI_SETFOCUS(W);
  }
  void TearDown() override {
    // a placed box is freed with the registry (or by a hook), one only made here
    if (W == PLACED) W = nullptr, D = nullptr;
    TextBoxFixture::TearDown();
  }
  void TYPE(const std::string& text) {
    INPUT_MOCKTEXT(text);
    GUIFIXTUREFRAME();
    INPUT_MOCKTEXT("");
  }
  // Pressed in one frame with the modifier set, released in the next.
  void KEY(int64_t scancode, int64_t modifiers = 0) {
    INPUT_MOCKKEY(scancode, 1);
    INPUT_MOCKKEYPRESS(scancode, modifiers);
    GUIFIXTUREFRAME();
    INPUT_MOCKKEY(scancode, 0);
    GUIFIXTUREFRAME();
  }
};
