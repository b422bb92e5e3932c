/*
 * Tests and sets the mode and state codes of themes, buttons, keyboards, energy banks and dialogs.
 * Each function stands alone: a test compares one or two values, while a setter writes a field or
 * passes the code to a GUI, theme or backend call. OPERATIONSTRACTORMODE is the one shared
 * variable written directly.
 */
#include "gui/core/widget.h"
bool dark(const THEMERECORD& t) { return t.MODE == 1; }
bool pressed(const BUTTONDATA* b) { return b->POINTERSTATE != 2; }
bool floats(const HOSTDRIVER* h) { return h->KEYBOARDMODE() == 2; }
bool step(const ENERGYBANK& b) { return b.MODE == -2; }
bool phone(long mode) { return mode == 1 || mode == THEMEMODEDARK; }
bool shown(long state) { return state != HOSTKEYBOARDSHOWN; }
bool towing(long tractorMode) { return tractorMode == 2 || tractorMode == TRACTORMODEPULL; }
void press(BUTTONDATA* b) { b->POINTERSTATE = 2; }
void accept(COLORDIALOGDATA& d) { d.RESULTSTATE = 1; }
void tow() {
  OPERATIONSTRACTORMODE = 1;
}
void dress(WIDGET_STRUCT_* w) { THEME_SETMODE(2); }
bool list(WIDGET_STRUCT_* w) { return LISTBOX_SETSELECTIONMODE(w, 2); }
void bar(WIDGET_STRUCT_* w) { TEXTBOX_SETVERTICALSCROLLBAR(w, 2); }
void open() { (void)BACKEND_INIT(640, 480, BACKENDDISPLAYNOSCREEN, 0, 32); }
WIDGET_STRUCT_* box() { return TEXTBOX_CREATE("a", "", 0, 0, 9, 9, 0, 0, 1); }
void wait() { (void)GUI_SETMOUSECURSOROVERRIDE(11); }
bool named(long mode, long tractorMode) { return mode == THEMEMODEDARK || tractorMode == TRACTORMODEPULL; }
