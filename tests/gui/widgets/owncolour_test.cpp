// The own colours of every widget kind that has them: set, read, cleared
// (the stored colour stays, but for the button, whose clear forgets it),
// refused on a widget of another kind or none, and read without an
// out-colour.
#include <cstdint>

#include "gui/core/button.h"
#include "gui/textbox/textboxinternal.h"
#include "gui/widgets/checkbox.h"
#include "gui/widgets/label.h"
#include "gui/widgets/listbox.h"
#include "gui/widgets/radiobox.h"
#include "gui/widgets/subwindow.h"
#include "support/guitest.h"

namespace {

using SETPROC = bool (*)(WIDGET_STRUCT_*, uint32_t);
using CLEARPROC = bool (*)(WIDGET_STRUCT_*);
using GETPROC = bool (*)(const WIDGET_STRUCT_*, uint32_t*);

struct OWNCOLOURCASE {
  const char* what;
  WIDGET_STRUCT_* (*make)();
  SETPROC set;
  CLEARPROC clear;
  GETPROC get;
  uint32_t (*stored)(const WIDGET_STRUCT_*);  // the colour field as the record keeps it
  bool clearForgets;                          // the clear zeroes the stored colour too
};

template <class RECORD, uint32_t RECORD::*FIELD>
uint32_t field(const WIDGET_STRUCT_* w) {
  return static_cast<const RECORD*>(w->DATA)->*FIELD;
}

WIDGET_STRUCT_* button() { return BUTTON_CREATE("b", "Go", 0, 0, 60, 20, nullptr); }
WIDGET_STRUCT_* label() { return LABEL_CREATE("l", "Text", 0, 0, 0xFFFFFFFFu, 0); }
WIDGET_STRUCT_* checkbox() { return CHECKBOX_CREATE("c", "Ready", 0, 0, 0); }
WIDGET_STRUCT_* radiobox() { return RADIOBOX_CREATE("r", "Human", 0, 0, 1, 0); }
WIDGET_STRUCT_* listbox() { return LISTBOX_CREATE("lb", 0, 0, 100, 80); }
WIDGET_STRUCT_* subwindow() { return SUBWINDOW_CREATE("s", "Title", 0, 0, 200, 150, 0); }
WIDGET_STRUCT_* textbox() { return TEXTBOX_CREATE("t", "", 0, 0, 120, 24, 0, 0, 0); }

const OWNCOLOURCASE OWNCOLOURCASES[] = {
    {"button background", button, BUTTON_SETBACKGROUNDCOLOR, BUTTON_CLEARBACKGROUNDCOLOR, BUTTON_GETBACKGROUNDCOLOR,
     field<BUTTONDATA, &BUTTONDATA::BACKGROUND>, true},
    {"label background", label, LABEL_SETBACKGROUNDCOLOR, LABEL_CLEARBACKGROUNDCOLOR, LABEL_GETBACKGROUNDCOLOR,
     field<LABELDATA, &LABELDATA::BACKGROUNDCOLOR>, false},
    {"check box background", checkbox, CHECKBOX_SETBACKGROUNDCOLOR, CHECKBOX_CLEARBACKGROUNDCOLOR,
     CHECKBOX_GETBACKGROUNDCOLOR, field<CHECKBOXDATA, &CHECKBOXDATA::BACKGROUNDCOLOR>, false},
    {"check box caption", checkbox, CHECKBOX_SETFOREGROUNDCOLOR, CHECKBOX_CLEARFOREGROUNDCOLOR,
     CHECKBOX_GETFOREGROUNDCOLOR, field<CHECKBOXDATA, &CHECKBOXDATA::CAPTIONCOLOR>, false},
    {"radio box background", radiobox, RADIOBOX_SETBACKGROUNDCOLOR, RADIOBOX_CLEARBACKGROUNDCOLOR,
     RADIOBOX_GETBACKGROUNDCOLOR, field<RADIOBOXDATA, &RADIOBOXDATA::BACKGROUNDCOLOR>, false},
    {"radio box caption", radiobox, RADIOBOX_SETFOREGROUNDCOLOR, RADIOBOX_CLEARFOREGROUNDCOLOR,
     RADIOBOX_GETFOREGROUNDCOLOR, field<RADIOBOXDATA, &RADIOBOXDATA::CAPTIONCOLOR>, false},
    {"list box background", listbox, LISTBOX_SETBACKGROUNDCOLOR, LISTBOX_CLEARBACKGROUNDCOLOR,
     LISTBOX_GETBACKGROUNDCOLOR, field<LISTBOXDATA, &LISTBOXDATA::BACKGROUNDCOLOR>, false},
    {"list box text", listbox, LISTBOX_SETFOREGROUNDCOLOR, LISTBOX_CLEARFOREGROUNDCOLOR, LISTBOX_GETFOREGROUNDCOLOR,
     field<LISTBOXDATA, &LISTBOXDATA::TEXTCOLOR>, false},
    {"sub-window client area", subwindow, SUBWINDOW_SETCLIENTCOLOR, SUBWINDOW_CLEARCLIENTCOLOR,
     SUBWINDOW_GETCLIENTCOLOR, field<SUBWINDOWDATA, &SUBWINDOWDATA::CLIENTCOLOR>, false},
    {"text box background", textbox, TEXTBOX_SETBACKGROUNDCOLOR, TEXTBOX_CLEARBACKGROUNDCOLOR,
     TEXTBOX_GETBACKGROUNDCOLOR, field<TEXTBOXDATA, &TEXTBOXDATA::BACKCOLOR>, false},
    {"text box text", textbox, TEXTBOX_SETFOREGROUNDCOLOR, TEXTBOX_CLEARFOREGROUNDCOLOR, TEXTBOX_GETFOREGROUNDCOLOR,
     field<TEXTBOXDATA, &TEXTBOXDATA::FORECOLOR>, false},
};

class OwnColourTest : public GuiTest {};

TEST_F(OwnColourTest, SetReadClearAndRefuse) {
  for (const OWNCOLOURCASE& c : OWNCOLOURCASES) {
    SCOPED_TRACE(c.what);
    WIDGET_STRUCT_* w = c.make();
    ASSERT_NE(w, nullptr);
    GUI_ADDWIDGET(w);
    // A widget of another kind: the label, or the check box for the label.
    WIDGET_STRUCT_* other = c.make == label ? checkbox() : label();
    ASSERT_NE(other, nullptr);
    GUI_ADDWIDGET(other);

    uint32_t colour = 1;
    EXPECT_FALSE(c.get(w, &colour));
    EXPECT_EQ(colour, 0u);
    EXPECT_TRUE(c.set(w, 0xFF123456u));
    colour = 1;
    EXPECT_TRUE(c.get(w, &colour));
    EXPECT_EQ(colour, 0xFF123456u);
    EXPECT_TRUE(c.get(w, nullptr));  // the flag alone may be asked

    EXPECT_TRUE(c.clear(w));
    colour = 1;
    EXPECT_FALSE(c.get(w, &colour));
    EXPECT_EQ(colour, 0u);
    EXPECT_FALSE(c.get(w, nullptr));
    EXPECT_EQ(c.stored(w), c.clearForgets ? 0u : 0xFF123456u);

    // Another kind's widget and no widget are refused and read as unset.
    EXPECT_FALSE(c.set(other, 0xFF654321u));
    EXPECT_FALSE(c.clear(other));
    colour = 1;
    EXPECT_FALSE(c.get(other, &colour));
    EXPECT_EQ(colour, 0u);
    EXPECT_FALSE(c.set(nullptr, 0xFF654321u));
    EXPECT_FALSE(c.clear(nullptr));
    colour = 1;
    EXPECT_FALSE(c.get(nullptr, &colour));
    EXPECT_EQ(colour, 0u);
    EXPECT_FALSE(c.get(w, &colour));  // nothing of the refused calls reached it
  }
}

}  // namespace
