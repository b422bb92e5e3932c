// Included only by the rules, weapons and robots themselves and by their tests:
// the transfers, boarding parties and captures of the transporter, which a
// screen orders through the command executor.
#pragma once
#include <cstdint>

#include "rules/records.h"

// Beams amount damage-control points to the friendly ship in the slot: the
// receiver's budget and carried points grow, the giver's allocation shrinks
// in proportion and the transporter cost is spent. The amount, or 0 when
// refused.
int64_t GAMETRANSFERACTIVEDAMCON(GAMESTATE& game, int64_t slot, int64_t amount);

// Sends a boarding party to the hostile ship in the slot: one draw 0..98 from
// the match's words decides the outcome, and the transporter cost is spent
// even when the team is captured or fails. outcome is 0 when false.
[[nodiscard]] bool GAMESABOTAGEACTIVESHIP(GAMESTATE& game, int64_t slot, int64_t& outcome);

// What roll 0..98 of an attacker's boarding party does to the target ship.
[[nodiscard]] bool GAMEAPPLYTRANSPORTERSABOTAGEROLL(GAMESTATE& game, int64_t attacker, int64_t target, int64_t roll,
                                      int64_t& outcome);

// The captor takes the target over: an own-rules captor gives the target its
// team, an earlier-game captor its class character (also as the first
// character of the target's class code). Control, devices, energy and
// position stay as they were.
[[nodiscard]] bool GAMECAPTURESHIPFROMTRANSPORTER(GAMESTATE& game, int64_t captor, int64_t target);
