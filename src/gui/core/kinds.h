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

struct GUIKINDREGISTRY {
  WIDGETPROC RADIOBOX_RENDER;
  WIDGETPROC LISTBOX_DESTROY;
  WIDGETPROC LISTBOX_UPDATE;
  WIDGETPROC TEXTBOX_UPDATE;
  GUILISTBOXROWHEIGHTPROC LISTBOX_SETROWHEIGHT;
  GUILISTBOXSELECTPROC LISTBOX_SETSELECTEDINDEX;
};

extern GUIKINDREGISTRY GUI_KINDS;

// The standard widgets register their procedures once at start-up, the text
// box its update procedure; a later call replaces the earlier one.
void GUI_REGISTERSTANDARDKINDS(WIDGETPROC radioboxrender, WIDGETPROC listboxdestroy, WIDGETPROC listboxupdate,
                               GUILISTBOXROWHEIGHTPROC setrowheight, GUILISTBOXSELECTPROC setselectedindex);
void GUI_REGISTERTEXTBOXKIND(WIDGETPROC textboxupdate);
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

bool GUI_ISRADIOBOX(const WIDGET_STRUCT_* w);
bool GUI_ISLISTBOX(const WIDGET_STRUCT_* w);
bool GUI_ISTEXTBOX(const WIDGET_STRUCT_* w);
