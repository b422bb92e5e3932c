// The standard widgets' registration with the GUI core.
#include "gui/widgets/standardkinds.h"

#include "gui/core/kinds.h"
#include "gui/widgets/listbox.h"
#include "gui/widgets/radiobox.h"

namespace {

// Connects the list box and the radio box to the GUI core through callbacks; the list reader
// returns false, with its outputs untouched, when LISTBOX_DATA gives no record.
bool listNavigationState(WIDGET_STRUCT_* w, int64_t* count, int64_t* selected, int64_t* rowheight,
                         int64_t* dropdown) {
  const LISTBOXDATA* d = LISTBOX_DATA(w);
  if (!d) return false;
  *count = d->COUNT;
  *selected = d->SELECTED;
  *rowheight = d->ROWHEIGHT;
  *dropdown = d->DROPDOWN ? -1 : 0;
  return true;
}

}  // namespace

void STANDARDWIDGETS_REGISTERKINDS() {
  GUI_REGISTERSTANDARDKINDS(RADIOBOX_RENDER, LISTBOX_DESTROY, LISTBOX_UPDATE, LISTBOX_SETROWHEIGHT,
                            LISTBOX_SETSELECTEDINDEX);
  GUI_REGISTERLISTBOXNAVIGATION(listNavigationState, LISTBOX_CANCELPOINTER);
}

void STANDARDWIDGETS_DISPOSE(WIDGET_STRUCT_* w) {
  if (!w || GUI_ISWIDGETREGISTERED(w)) return;
  // The callback has to run first, because it works on the record that the next call frees.
  if (w->DESTROY) w->DESTROY(w);
  GUI_FREEUNREGISTEREDWIDGET(w);
}
