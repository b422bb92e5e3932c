// Included only by the rules, weapons and robots themselves and by their tests:
// the schedule steps that start operations and hand the action on, which only
// the turn cycle, the record walk and removal from play take.
#pragma once
#include <cstdint>

#include "rules/records.h"

// Starts the operations phase with the first available participant acting.
[[nodiscard]] bool OPERATIONSBEGIN(OPERATIONSSCHEDULE& schedule, GAMESTATE& game);

// Takes a participant out of play for good, handing on the action when it
// was acting.
[[nodiscard]] bool OPERATIONSDEACTIVATEPARTICIPANT(OPERATIONSSCHEDULE& schedule, GAMESTATE& game, int64_t participant);
// The acting participant ends its action for this sub-turn, or (skip) for the
// rest of the turn; the next one in the order acts, or the sub-turn ends.
[[nodiscard]] bool OPERATIONSRELINQUISH(OPERATIONSSCHEDULE& schedule, GAMESTATE& game);
[[nodiscard]] bool OPERATIONSSKIPREMAINING(OPERATIONSSCHEDULE& schedule, GAMESTATE& game);

// The next sub-turn with the first participant not done for the turn, or the
// end of the turn when nobody may act any more.
[[nodiscard]] bool OPERATIONSFINISHSUBTURN(OPERATIONSSCHEDULE& schedule, GAMESTATE& game);
