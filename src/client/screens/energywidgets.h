// The energy allocation screen's widgets, the widgets several screens share
// (the two map buttons, the self-destruct prompt, the scenario exit
// confirmation, the match result dialog), and the groups that show and hide
// them. Created once at start-up, kept to shutdown. Main thread only.
#pragma once
#include <cstdint>

// The energy screen's creation group (then the energy screen's chart button).
void CLIENTCREATEENERGYWIDGETS();
// The last creation group: map buttons, self-destruct prompt, scenario exit,
// match result, then the seven backdrops gather their dialogs.
void CLIENTCREATEMAPBUTTONWIDGETS();
// The two transparent dialogs; false when either cannot be created.
[[nodiscard]] bool CLIENTCREATETACTICALPROMPTS();

// The rows of the polling and creation order of the plus and minus buttons.
extern const int64_t ENERGYBUTTONROWORDER[12];

void SETENERGYALLOCATIONPRESENTATIONWIDGETSACTIVE(bool active, int64_t mask);
void SETENERGYALLOCATIONWIDGETSACTIVE(bool active);
void SETENERGYCONFIRMATIONWIDGETSACTIVE(bool active);
void SETSCENARIOEXITWIDGETSACTIVE(bool active);
void SETMATCHRESULTWIDGETSACTIVE(bool active);
