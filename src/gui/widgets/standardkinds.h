// What the standard widgets share: their registration with the GUI core's
// kind seam, and the disposal of a widget record that was never registered
// (the private parts of composite widgets, a record its caller gave up on).
#pragma once
#include "gui/core/widget.h"

// Makes the list box (identity, row height, selection, navigation state
// and pointer cancel) and the radio box (its render procedure) known to the
// GUI core. Once after GUI_INIT.
void STANDARDWIDGETS_REGISTERKINDS();
// Runs the destroy callback of an unregistered widget, then frees its texts
// and the record. Nothing for null or a registered widget.
void STANDARDWIDGETS_DISPOSE(WIDGET_STRUCT_* w);
