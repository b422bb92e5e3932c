// A text box made for a test and freed with it.
#pragma once
#include <string>
#include <string_view>

#include "gui/core/kinds.h"
#include "gui/textbox/textboxinternal.h"
#include "gui/widgets/standardkinds.h"
#include "support/guitest.h"

class TextBoxFixture : public GuiTest {
 protected:
  WIDGET_STRUCT_* W = nullptr;
  TEXTBOXDATA* D = nullptr;
  void SetUp() override {
    GuiTest::SetUp();
    STANDARDWIDGETS_REGISTERKINDS();
    TEXTBOX_REGISTERKIND();
  }
  void TearDown() override {
    FREE();
    GuiTest::TearDown();
  }
  void FREE() {
    if (W) STANDARDWIDGETS_DISPOSE(W);
    W = nullptr;
    D = nullptr;
  }
  TEXTBOXDATA* MAKE(std::string_view text, int64_t multiline = -1, int64_t wrap = 0, int64_t width = 200,
                    int64_t height = 100, int64_t mode = 1) {
    FREE();
    W = TEXTBOX_CREATE("box", text, 0, 0, width, height, multiline, wrap, mode);
    D = TEXTBOX_DATA(W);
    return D;
  }
  std::string TEXT() const { return std::string(TEXTBOX_TEXT(D)); }
  // An outside write through the first field: no serial, no positions.
  void WRITE(std::string_view text) { EXPECT_TRUE(GUITEXT_ASSIGN(D->TEXT, text)); }
};
