// The energy allocation screen's widgets: its panels, allocation table and
// buttons, its self-destruct question, and the groups that show and hide
// them. Created once at start-up, kept to shutdown. Main thread only.
#pragma once
#include <cstdint>

// The energy screen's creation group, its chart button last.
void CLIENTCREATEENERGYWIDGETS();
// The self-destruct question, a backdrop dialog; made inside the last
// creation group (CLIENTCREATEMAPBUTTONWIDGETS, operations.h), after the map
// buttons, so that it draws over them.
void CLIENTCREATEENERGYCONFIRMATIONWIDGETS();

// The rows of the polling and creation order of the plus and minus buttons.
extern const int64_t ENERGYBUTTONROWORDER[12];

// Tab goes as the screen reads on every layout: the allocation table's rows
// from the top down, "-" before "+" along a row, then the pager, then the
// screen's actions from the top down (left to right in a row). Called
// whenever the layout has placed them.
void CLIENTENERGYTABINREADINGORDER();

void SETENERGYALLOCATIONPRESENTATIONWIDGETSACTIVE(bool active, int64_t mask);
void SETENERGYALLOCATIONWIDGETSACTIVE(bool active);
void SETENERGYCONFIRMATIONWIDGETSACTIVE(bool active);
