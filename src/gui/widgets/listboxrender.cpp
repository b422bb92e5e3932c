// The list box's painting.
#include "gui/widgets/listbox.h"

void LISTBOX_RENDER(WIDGET_STRUCT_*) {}
void LISTBOX_RENDERMULTICOLUMN(WIDGET_STRUCT_*, uint32_t) {}
void LISTBOX_RENDERDROPDOWN(WIDGET_STRUCT_*) {}
void LISTBOX_PRINTTEXT(const LISTBOXDATA*, int64_t, int64_t, uint32_t, std::string_view) {}
