// The damage control dialog: the repair plan of the acting ship, points
// assigned row by row with minus and plus within the repair capacity and
// what each device misses to 100 percent, committed as one repair command.
// Main thread only.
#pragma once
#include <cstdint>

#include "client/operations/prompts.h"
#include "rules/rules.h"

// Opens when the ship's damage control is DAMAGECONTROL_AVAILABLE; else nothing
// changes.
[[nodiscard]] bool DAMAGECONTROLOPEN(const GAMESTATE& match, int64_t ship);
void DAMAGECONTROLCLOSE();
int64_t DAMAGECONTROLSELECTIONTOTAL();
void DAMAGECONTROLADJUSTSELECTION(const GAMESTATE& match, int64_t row, int64_t delta);
// The feedback prompt kind (client/operations/prompts.h) of an availability
// that refuses: not installed, no capacity, too damaged; anything else 0.
OPERATIONSFEEDBACKKIND CLIENTDAMAGECONTROLFEEDBACKKIND(GAMEDAMAGECONTROLAVAILABILITY availability);
void UPDATEDAMAGECONTROLWIDGETS(const GAMESTATE& match);
void SETDAMAGECONTROLWIDGETSACTIVE(bool active);
void CLIENTLAYOUTREPAIRSYSTEMS(int64_t rows);
int64_t CLIENTSYSTEMSMINIMUMHEIGHT(int64_t rows, int64_t rowheight);
