// The keyboard and controller navigation layer as the registry and the
// update pass call it.
#pragma once

struct WIDGET_STRUCT_;

void GUI_NAVIGATIONATTACH(WIDGET_STRUCT_* w);
void GUI_NAVIGATIONPREPARE();
void GUI_NAVIGATIONDISPATCH();
void GUI_NAVIGATIONRESET();
