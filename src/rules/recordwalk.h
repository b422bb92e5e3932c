// Operations records: during operations every world slot is a record in one
// order, fastest first. A ship's record waits for that ship to act; a drone,
// plasma torpedo or hazard record moves by itself as the walk passes it. This
// file builds the order once per turn, walks it one sub-turn at a time, ends
// each sub-turn with the pass of the static hazards, and moves the walk on
// when the acting ship ends its action.
//
// Refusals are false. Building the order writes nothing until it has
// succeeded; the walking procedures and the static-hazard pass are each
// all-or-nothing: a refusal leaves the match, random words included, as it
// was.
#pragma once
#include "rules/records.h"

// Speed of the record in a world slot: the ship's warp speed, else an active
// drone's or plasma torpedo's speed, else 0. 0 for a slot outside 0..29, at
// or beyond the world count, or inactive.
int64_t GAMEOPERATIONSRECORDSPEED(const GAMESTATE& game, int64_t slot);

// Does the record of slot a go before that of slot b? The faster first; at
// equal speed two ships not both of earlier-game classes by ship index,
// anything else the higher slot first. Not transitive: only the insertion
// order of GAMECONFIGUREOPERATIONSSCHEDULE gives the rules' order.
[[nodiscard]] bool GAMEOPERATIONSRECORDPRECEDES(const GAMESTATE& game, int64_t a, int64_t b);

// Sorts the 30 slots into OPERATIONS.RECORDORDER and puts the ships into
// OPERATIONS.ORDER in that order; CURRENTRECORD becomes -1. Refused, with the
// schedule untouched, for a ship count outside 1..30 or unlike the
// participant count, a ship whose world object lies outside the world, a
// speed outside 0..10, or two ships on one world slot.
[[nodiscard]] bool GAMECONFIGUREOPERATIONSSCHEDULE(GAMESTATE& game);

// Clears every ship's per-turn drone and plasma launch counters; the number
// of ships visited (0 for a damaged ship count).
int64_t GAMERESETCOMPLETEDTURNWEAPONCOUNTERS(GAMESTATE& game);

// Advances the drone, plasma torpedo or hazard record of one slot one step (a
// slot with none, or beyond the world, needs nothing). Refused for a slot
// outside 0..29, a slot with more than one such record, and inside another
// advance (OPERATIONS.ADVANCING is set while one runs).
[[nodiscard]] bool GAMEADVANCESCHEDULEDTEMPORARYRECORD(GAMESTATE& game, int64_t slot);

// Advances the temporary records at record positions from..to (from = to + 1
// is empty) during operations, stopping early when an advance ends the
// phase.
[[nodiscard]] bool GAMEADVANCEOPERATIONSRECORDRANGE(GAMESTATE& game, int64_t from, int64_t to);

// Walks from a record position to the acting ship's record, advancing every
// temporary record on the way; CURRENTRECORD becomes its position. Past the
// last record CURRENTRECORD is -1, and the result is true only when no ship
// is acting any more (the acting ship's record lay before `from`).
[[nodiscard]] bool GAMEADVANCEOPERATIONSRECORDSUNTILACTIVE(GAMESTATE& game, int64_t from);

// Moves the walk on after the acting ship, whose record stood at `position`
// in `subturn`, has ended its action and the schedule has moved to newPhase
// and newSubturn: the records behind it move, the sub-turn ends with the
// static hazards when it is over, and the walk goes on to the next acting
// ship. With `skip` set, a turn the ships have left early still runs its
// remaining sub-turns for the projectiles and hazards.
[[nodiscard]] bool GAMECOMPLETEOPERATIONSRECORDTRANSITION(GAMESTATE& game, int64_t position, int64_t subturn, GAMEPHASE newPhase,
                                            int64_t newSubturn, int64_t skip);

// The end of a sub-turn: the pull of black holes and singularities, then 2
// points to every active ship inside a corrosive or caustic nebula, in ship
// order, through the full incoming-damage rules; the pass stops when a hit
// ends the operations phase. False when a hit fails.
[[nodiscard]] bool GAMEADVANCESTATICHAZARDS(GAMESTATE& game);
