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

void SETENERGYALLOCATIONPRESENTATIONWIDGETSACTIVE(bool active, int64_t mask);
void SETENERGYALLOCATIONWIDGETSACTIVE(bool active);
void SETENERGYCONFIRMATIONWIDGETSACTIVE(bool active);
