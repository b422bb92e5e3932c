// The seam through which the widget kinds above the core make themselves
// known at start-up. The core never includes their headers; it recognises a
// list box, a radio button or a text box by the address of the procedure
// registered here, and calls the two list-box operations through it. Until a
// kind is registered its slots are none and no widget is taken for it.
#pragma once
#include <cstdint>

#include "gui/core/guialloc.h"
#include "gui/core/widget.h"

using GUILISTBOXROWHEIGHTPROC = void (*)(WIDGET_STRUCT_* listbox, int64_t height);
using GUILISTBOXSELECTPROC = bool (*)(WIDGET_STRUCT_* listbox, int64_t index);
// What the navigation layer reads of a list box: its item count, selected
// index (-1 none), explicit row height (0 or less: none) and drop-down style.
using GUILISTBOXSTATEPROC = bool (*)(WIDGET_STRUCT_* listbox, int64_t* count, int64_t* selected, int64_t* rowheight,
                                     int64_t* dropdown);

struct GUIKINDREGISTRY {
  WIDGETPROC RADIOBOX_RENDER;
  WIDGETPROC LISTBOX_DESTROY;
  WIDGETPROC LISTBOX_UPDATE;
  WIDGETPROC TEXTBOX_UPDATE;
  GUILISTBOXROWHEIGHTPROC LISTBOX_SETROWHEIGHT;
  GUILISTBOXSELECTPROC LISTBOX_SETSELECTEDINDEX;
  GUILISTBOXSTATEPROC LISTBOX_NAVIGATIONSTATE;
  // Clears the pointer-press and drag-scroll flags and sets the pressed row to -1.
  WIDGETPROC LISTBOX_CANCELPOINTER;
};

extern GUIKINDREGISTRY GUI_KINDS;

// The standard widgets register their procedures once at start-up, the text
// box its update procedure; a later call replaces the earlier one.
void GUI_REGISTERSTANDARDKINDS(WIDGETPROC radioboxrender, WIDGETPROC listboxdestroy, WIDGETPROC listboxupdate,
                               GUILISTBOXROWHEIGHTPROC setrowheight, GUILISTBOXSELECTPROC setselectedindex);
void GUI_REGISTERTEXTBOXKIND(WIDGETPROC textboxupdate);
// The list box's state for the navigation layer, registered with the kind.
void GUI_REGISTERLISTBOXNAVIGATION(GUILISTBOXSTATEPROC state, WIDGETPROC cancelpointer);
// Back to nothing registered.
void GUI_CLEARKINDS();

// The fields a radio button's per-kind record begins with, in this order:
// the core reads the group and clears the selected flag through them, so
// RADIOBOXDATA must start with exactly these three.
struct GUIRADIOBOXFIELDS {
  GUITEXT CAPTION;
  int64_t GROUP;
  int64_t SELECTED;  // -1 selected, 0 not
};

[[nodiscard]] bool GUI_ISRADIOBOX(const WIDGET_STRUCT_* w);
[[nodiscard]] bool GUI_ISLISTBOX(const WIDGET_STRUCT_* w);
[[nodiscard]] bool GUI_ISTEXTBOX(const WIDGET_STRUCT_* w);
