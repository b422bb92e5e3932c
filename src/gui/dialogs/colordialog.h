// The colour dialog: a modal palette of the 16 classic text-mode colours,
// each a swatch with a numbered button, a label naming the choice, and OK
// and Cancel. The caller polls COLORDIALOG_GETRESULTSTATE
// (GUI_DIALOGOPEN, GUI_DIALOGACCEPTED for OK, GUI_DIALOGCANCELLED for Cancel or
// the close button; it may change again while the dialog
// exists), reads COLORDIALOG_GETSELECTEDINDEX and removes the dialog; the
// dialog never closes itself. Creation is all or nothing.
#pragma once
#include <cstdint>
#include <string_view>

#include "gui/core/widget.h"

struct COLORDIALOGDATA {
  WIDGET_STRUCT_* WINDOW;
  WIDGET_STRUCT_* SELECTIONLABEL;
  WIDGET_STRUCT_* ACCEPTBUTTON;
  WIDGET_STRUCT_* CANCELBUTTON;
  WIDGET_STRUCT_* COLORBUTTONS[16];
  int64_t SELECTEDINDEX;
  GUIDIALOGRESULT RESULTSTATE;
};

// An index outside 0..15 starts at 0; a blank title reads "Color Palette".
WIDGET_STRUCT_* COLORDIALOG_CREATE(std::string_view name, std::string_view title, int64_t x, int64_t y,
                                   int64_t index);
// Each answers only for a root made by COLORDIALOG_CREATE: 0, -1 or false
// for any other widget.
GUIDIALOGRESULT COLORDIALOG_GETRESULTSTATE(const WIDGET_STRUCT_* dialog);
int64_t COLORDIALOG_GETSELECTEDINDEX(const WIDGET_STRUCT_* dialog);
[[nodiscard]] bool COLORDIALOG_SETCOLORS(WIDGET_STRUCT_* dialog, uint32_t text, uint32_t background);
// The palette colour as opaque ARGB; opaque black outside 0..15.
uint32_t COLORDIALOG_GETCLASSICCOLOR(int64_t index);
void COLORDIALOG_DESTROY(WIDGET_STRUCT_* root);

WIDGET_STRUCT_* COLORDIALOG_GETROOT(WIDGET_STRUCT_* w);
void COLORDIALOG_REFRESHSELECTION(WIDGET_STRUCT_* root);
void COLORDIALOG_ONCOLOR(WIDGET_STRUCT_* button);
void COLORDIALOG_ONACCEPT(WIDGET_STRUCT_* button);
void COLORDIALOG_ONCANCEL(WIDGET_STRUCT_* w);
