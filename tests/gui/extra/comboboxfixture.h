// The fixture of the combo box's frame tests: the GUI fixture with the
// standard kinds, a fake clock that moves only when told, and registered
// boxes at (100, y), 120 wide, with 4 drop-down rows.
#pragma once
#include <initializer_list>

#include "gui/core/focus.h"
#include "gui/extra/combobox.h"
#include "gui/widgets/standardkinds.h"
#include "support/guitest.h"

constexpr int64_t COMBOFIXTURE_X = 100, COMBOFIXTURE_Y = 100, COMBOFIXTURE_WIDTH = 120, COMBOFIXTURE_HEIGHT = 22;

class ComboBoxFixture : public GuiTest {
 protected:
  void SetUp() override {
    GuiTest::SetUp();
    STANDARDWIDGETS_REGISTERKINDS();
    FAKECLOCK::STEP = 0;
  }
  void TearDown() override {
    FAKECLOCK::STEP = 0.00001;
    GuiTest::TearDown();
  }
  static WIDGET_STRUCT_* MAKEBOX(int64_t style, std::initializer_list<const char*> items, int64_t y,
                                 int64_t height, WIDGETPROC onchange) {
    WIDGET_STRUCT_* w =
        COMBOBOX_CREATE("combo", COMBOFIXTURE_X, y, COMBOFIXTURE_WIDTH, height, 4, onchange);
    EXPECT_NE(w, nullptr);
    if (!w) return nullptr;
    for (const char* item : items) EXPECT_TRUE(COMBOBOX_ADDITEM(w, item));
    EXPECT_TRUE(COMBOBOX_SETSTYLE(w, style));
    GUI_ADDWIDGET(w);
    GUI_SYNCHRONIZELAYOUT();
    return w;
  }
  static COMBOBOXDATA* D(WIDGET_STRUCT_* w) { return static_cast<COMBOBOXDATA*>(w->DATA); }
};
