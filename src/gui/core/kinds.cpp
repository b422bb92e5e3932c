// The kind registry the widget kinds fill at start-up.
#include "gui/core/kinds.h"

// Keeps the procedure addresses by which the core recognises widget kinds: registration fills the
// slots, and the tests below compare a widget's own procedures with them.
GUIKINDREGISTRY GUI_KINDS = {};

void GUI_REGISTERSTANDARDKINDS(WIDGETPROC radioboxrender, WIDGETPROC listboxdestroy, WIDGETPROC listboxupdate,
                               GUILISTBOXROWHEIGHTPROC setrowheight, GUILISTBOXSELECTPROC setselectedindex) {
  GUI_KINDS.RADIOBOX_RENDER = radioboxrender;
  GUI_KINDS.LISTBOX_DESTROY = listboxdestroy;
  GUI_KINDS.LISTBOX_UPDATE = listboxupdate;
  GUI_KINDS.LISTBOX_SETROWHEIGHT = setrowheight;
  GUI_KINDS.LISTBOX_SETSELECTEDINDEX = setselectedindex;
}

void GUI_REGISTERTEXTBOXKIND(WIDGETPROC textboxupdate) { GUI_KINDS.TEXTBOX_UPDATE = textboxupdate; }

void GUI_CLEARKINDS() { GUI_KINDS = GUIKINDREGISTRY{}; }

bool GUI_ISRADIOBOX(const WIDGET_STRUCT_* w) {
  // The slot is tested first, so a widget with no RENDER does not match an empty slot.
  return w && GUI_KINDS.RADIOBOX_RENDER && w->RENDER == GUI_KINDS.RADIOBOX_RENDER && w->DATA;
}

bool GUI_ISLISTBOX(const WIDGET_STRUCT_* w) {
  // Either procedure is enough, so a list box that had one of them replaced is still recognised.
  return w && ((GUI_KINDS.LISTBOX_DESTROY && w->DESTROY == GUI_KINDS.LISTBOX_DESTROY) ||
               (GUI_KINDS.LISTBOX_UPDATE && w->UPDATE == GUI_KINDS.LISTBOX_UPDATE));
}

bool GUI_ISTEXTBOX(const WIDGET_STRUCT_* w) {
  return w && GUI_KINDS.TEXTBOX_UPDATE && w->UPDATE == GUI_KINDS.TEXTBOX_UPDATE;
}
