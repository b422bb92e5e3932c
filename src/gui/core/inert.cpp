// The cursor painter, responsive windows, damage tracking and the navigation
// layer, in the form the core calls them before those layers are built: no
// fitting, no pan, no regions, no painted cursor, no damage recorded and no
// navigation. Each layer replaces its part of this file when it lands.
#include "gui/core/cursor.h"
#include "gui/core/damage.h"
#include "gui/core/widget.h"

int64_t GUI_MOUSECURSORSTYLECOUNT = 0;
int64_t GUI_SOFTWARECURSORENABLED = -1;

void GUI_RESETCURSORSTATE() {
  GUI_MOUSECURSORSTYLECOUNT = 0;
  GUI_SOFTWARECURSORENABLED = -1;
}

// Without the cursor layer no widget has a style of its own.
int64_t GUI_MOUSECURSORSTYLEFORWIDGET(WIDGET_STRUCT_*) { return 0; }
void GUI_RENDERMOUSECURSOR() {}


void GUI_INVALIDATEALL() {}
void GUI_INVALIDATERECT(int64_t, int64_t, int64_t, int64_t) {}

