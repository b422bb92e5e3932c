/*
 * Tests and sets mode and state codes of themes, buttons, keyboards, energy banks and dialogs. The
 * functions do not call one another; the setters write fields and one shared variable, or pass the
 * code on to a library call.
 */
#include "gui/core/widget.h"
// Modes and states by their names, zero as none, and their look-alikes.
constexpr int64_t ENERGYMODEWHOLESTEP = -2;
bool dark(const THEMERECORD& t) { return t.MODE == THEMEMODEDARK && t.MODECOUNT == 2; }
bool pressed(const BUTTONDATA* b) { return b->POINTERSTATE != BUTTONPOINTERPRESSED && b->POINTERSTATE != 0; }
bool floats(const HOSTDRIVER* h) { return h->KEYBOARDMODE() == HOSTKEYBOARDFLOATS; }
// REQUIRED must not be 0 when the first test fails, since the remainder is then taken. MODE 7 with
// REQUIRED 3 leaves 1 and gives true; 6 with 3 gives false.
bool step(const ENERGYBANK& b) { return b.MODE == ENERGYMODEWHOLESTEP || b.MODE % b.REQUIRED != 0; }
bool phone(long mode, long modeCount) { return mode == CLIENTLAYOUTPHONE || mode == 0 || modeCount == 2; }
bool shown(long state) { return state != HOSTKEYBOARDSHOWN; }
void reset(FILEDIALOGDATA* d) {
  d->NEWFOLDERMODE = -1;
  OPERATIONSTRACTORMODE = 0;
  d->RESULTSTATE = GUI_DIALOGACCEPTED;
}
void dress(WIDGET_STRUCT_* w) {
  THEME_SETMODE(THEMEMODENORMAL);
  (void)GUI_SETWIDGETMOUSECURSORSTYLE(w, 0);
  TEXTBOX_SETVERTICALSCROLLBAR(w, TEXTBOXSCROLLBARALWAYS);
  (void)BACKEND_INIT(640, 480, BACKENDDISPLAYWINDOW, 0, 32);
  (void)TEXTBOX_CREATE("a", "", 0, 0, 9, 9, 0, 0, TEXTBOXSCROLLBARNEEDED);
}
