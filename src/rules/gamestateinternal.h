// Included only by the rules themselves and by their tests: the phase and
// sub-turn steps that the turn cycle and the schedule take for a match.
#pragma once
#include "rules/records.h"

// Allocation -> operations at sub-turn 0; false during operations.
bool SIMULATIONBEGINOPERATIONS(GAMESTATE& game);
// The next sub-turn; after sub-turn 9 back to allocation. False outside operations.
bool SIMULATIONADVANCESUBTURN(GAMESTATE& game);
