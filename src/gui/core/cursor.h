// The software mouse cursor's state as the registry and the update pass see
// it: whether the painted cursor is on, how many registered widgets carry a
// style of their own, and the painter the render pass ends with.
#pragma once
#include <cstdint>

struct WIDGET_STRUCT_;

extern int64_t GUI_MOUSECURSORSTYLECOUNT;
extern int64_t GUI_SOFTWARECURSORENABLED;

// Back to the start state: host pointer shown, hiding it supported, no
// widget style, no override, painted cursor on, retained record invalid.
void GUI_RESETCURSORSTATE();
int64_t GUI_MOUSECURSORSTYLEFORWIDGET(WIDGET_STRUCT_* w);
void GUI_RENDERMOUSECURSOR();
