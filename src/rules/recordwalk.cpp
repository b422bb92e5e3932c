// The operations record order and the walk along it.
#include "rules/recordwalk.h"

#include "rules/gamestate.h"
#include "rules/mines.h"
#include "rules/schedule.h"
#include "rules/status.h"
#include "rules/world.h"
#include "weapons/damageroute.h"
#include "weapons/drones.h"
#include "weapons/plasma.h"

static constexpr int64_t RECORDMAXSPEED = 10;
static constexpr int64_t RECORDLASTPOSITION = GAMEMAXOBJECTS - 1;
static constexpr int64_t RECORDLASTSUBTURN = 9;
static constexpr int64_t NEBULAHULLDAMAGE = 2;  // per pass, however many nebulae overlap
static constexpr int64_t NOATTACKER = -1;

static bool slotIsInRange(int64_t slot) { return slot >= 0 && slot < GAMEMAXOBJECTS; }

// Ships 0..SHIPCOUNT-1, or none when the count is damaged.
static int64_t shipsInUse(const GAMESTATE& game) {
  if (game.SHIPCOUNT < 0 || game.SHIPCOUNT > GAMEMAXSHIPS) return 0;
  return game.SHIPCOUNT;
}

// The ship whose record the slot is, in play or not; -1 for a temporary or
// empty slot.
static int64_t shipOfRecord(const GAMESTATE& game, int64_t slot) { return GAMEFINDSHIPBYWORLDOBJECT(game, slot); }

int64_t GAMEOPERATIONSRECORDSPEED(const GAMESTATE& game, int64_t slot) {
  if (!slotIsInRange(slot) || slot >= game.WORLD.COUNT || game.WORLD.OBJECTS[slot].ACTIVE == 0) return 0;
  const int64_t ship = shipOfRecord(game, slot);
  if (ship >= 0) return game.SHIPS[ship].MOVEMENT.SPEED;
  if (game.DRONES[slot].ACTIVE != 0) return game.DRONES[slot].SPEED;
  if (game.PLASMAS[slot].ACTIVE != 0) return game.PLASMAS[slot].SPEED;
  return 0;
}

bool GAMEOPERATIONSRECORDPRECEDES(const GAMESTATE& game, int64_t a, int64_t b) {
  if (!slotIsInRange(a) || !slotIsInRange(b)) return false;
  const int64_t speedA = GAMEOPERATIONSRECORDSPEED(game, a);
  const int64_t speedB = GAMEOPERATIONSRECORDSPEED(game, b);
  if (speedA != speedB) return speedA > speedB;
  const int64_t shipA = shipOfRecord(game, a);
  const int64_t shipB = shipOfRecord(game, b);
  if (shipA >= 0 && shipB >= 0 &&
      !(GAMEISEARLIERGAMESHIP(game.SHIPS[shipA]) && GAMEISEARLIERGAMESHIP(game.SHIPS[shipB])))
    return shipA < shipB;
  // Two earlier-game ships, or a ship and a self-moving record, or two of
  // those: the higher world slot goes first.
  return a > b;
}

bool GAMECONFIGUREOPERATIONSSCHEDULE(GAMESTATE& game) {
  const int64_t n = game.SHIPCOUNT;
  if (n < 1 || n > GAMEMAXSHIPS || n != game.OPERATIONS.PARTICIPANTCOUNT) return false;
  for (int64_t i = 0; i < n; ++i) {
    const CLONESHIP& ship = game.SHIPS[i];
    if (ship.WORLDOBJECT < 0 || ship.WORLDOBJECT >= game.WORLD.COUNT || !slotIsInRange(ship.WORLDOBJECT))
      return false;
    if (ship.MOVEMENT.SPEED < 0 || ship.MOVEMENT.SPEED > RECORDMAXSPEED) return false;
  }

  // The precedence is not transitive, so the order is whatever this very
  // insertion makes of it: an entry moves back only past entries it strictly
  // precedes, and stops at the first one it does not.
  int64_t list[GAMEMAXOBJECTS];
  for (int64_t k = 0; k < GAMEMAXOBJECTS; ++k) list[k] = k;
  for (int64_t k = 1; k < GAMEMAXOBJECTS; ++k) {
    const int64_t taken = list[k];
    int64_t j = k;
    while (j > 0 && GAMEOPERATIONSRECORDPRECEDES(game, taken, list[j - 1])) {
      list[j] = list[j - 1];
      j -= 1;
    }
    list[j] = taken;
  }

  // Built on a copy, so a refusal below leaves the schedule as it was.
  OPERATIONSSCHEDULE schedule = game.OPERATIONS;
  int64_t placed = 0;
  for (int64_t k = 0; k < GAMEMAXOBJECTS; ++k) {
    schedule.RECORDORDER[k] = list[k];
    const int64_t ship = shipOfRecord(game, list[k]);
    if (ship < 0) continue;
    if (placed >= n || !OPERATIONSSETSCHEDULEPARTICIPANT(schedule, placed, ship)) return false;
    placed += 1;
  }
  // Two ships sharing a world slot leave one of them without a place.
  if (placed != n) return false;
  schedule.CURRENTRECORD = -1;
  game.OPERATIONS = schedule;
  return true;
}

int64_t GAMERESETCOMPLETEDTURNWEAPONCOUNTERS(GAMESTATE& game) {
  const int64_t n = shipsInUse(game);
  for (int64_t i = 0; i < n; ++i) {
    game.SHIPS[i].DRONESLAUNCHED = 0;
    game.SHIPS[i].PLASMASLAUNCHED = 0;
  }
  return n;
}

bool GAMEADVANCESCHEDULEDTEMPORARYRECORD(GAMESTATE& game, int64_t slot) {
  if (!slotIsInRange(slot)) return false;
  if (slot >= game.WORLD.COUNT) return true;
  const bool drone = game.DRONES[slot].ACTIVE != 0;
  const bool plasma = game.PLASMAS[slot].ACTIVE != 0;
  const bool hazard = game.HAZARDS[slot].ACTIVE != 0;
  const int records = int{drone} + int{plasma} + int{hazard};
  if (records > 1) return false;
  if (records == 0) return true;
  if (game.OPERATIONS.ADVANCING != 0) return false;
  // While the flag is up, a ship destroyed by this record leaves play without
  // moving the walk on: the walk that is running does that itself.
  game.OPERATIONS.ADVANCING = VDTRUE;
  bool done = false;
  if (drone) {
    done = GAMEADVANCEDRONEPROJECTILES(game, slot);
  } else if (plasma) {
    done = GAMEADVANCEPLASMAPROJECTILES(game, slot);
  } else {
    done = GAMEADVANCEENVIRONMENTALHAZARDS(game, slot);
  }
  game.OPERATIONS.ADVANCING = VDFALSE;
  return done;
}

// The walking procedures below write as they go; the public entries run them
// on a snapshot so that a refusal changes nothing.
static bool advanceRange(GAMESTATE& game, int64_t from, int64_t to) {
  if (game.PHASE != PHASE_OPERATIONS || to > RECORDLASTPOSITION || from < 0 || from > to + 1) return false;
  for (int64_t k = from; k <= to && game.PHASE == PHASE_OPERATIONS; ++k) {
    const int64_t slot = game.OPERATIONS.RECORDORDER[k];
    if (shipOfRecord(game, slot) >= 0) continue;
    if (!GAMEADVANCESCHEDULEDTEMPORARYRECORD(game, slot)) return false;
  }
  return true;
}

// The world slot of the acting ship, -1 when none acts.
static int64_t actingShipSlot(const GAMESTATE& game) {
  const int64_t participant = OPERATIONSGETACTIVEPARTICIPANT(game.OPERATIONS, game);
  if (participant < 0 || participant >= shipsInUse(game)) return -1;
  return game.SHIPS[participant].WORLDOBJECT;
}

static bool finishSubturn(GAMESTATE& game, int64_t from);

static bool walkUntilActive(GAMESTATE& game, int64_t from) {
  if (game.PHASE != PHASE_OPERATIONS || from < 0 || from > RECORDLASTPOSITION) return false;
  const int64_t subturn = game.SUBTURN;
  for (int64_t k = from; k < GAMEMAXOBJECTS; ++k) {
    // Asked again at every record: an advance may have removed the acting
    // ship and handed the action on.
    const int64_t acting = actingShipSlot(game);
    const int64_t slot = game.OPERATIONS.RECORDORDER[k];
    if (acting >= 0 && slot == acting) {
      game.OPERATIONS.CURRENTRECORD = k;
      return true;
    }
    if (shipOfRecord(game, slot) >= 0) continue;
    if (!GAMEADVANCESCHEDULEDTEMPORARYRECORD(game, slot)) return false;
    if (game.PHASE != PHASE_OPERATIONS) break;
    // A projectile that destroyed the last ship still to act in this
    // sub-turn has moved the schedule on to the next one, whose first ship
    // may stand before this record: the records behind this one still move
    // in this sub-turn, and the walk then starts the next one from its
    // first record, as after the last ship's own action. Left walking on,
    // it moved those records in the wrong sub-turn and then refused the
    // action that had ended, and the match could not go on.
    if (game.SUBTURN != subturn) {
      const int64_t next = game.SUBTURN;
      game.SUBTURN = subturn;
      if (!finishSubturn(game, k + 1)) return false;
      if (game.PHASE != PHASE_OPERATIONS) break;
      game.SUBTURN = next;
      return walkUntilActive(game, 0);
    }
  }
  game.OPERATIONS.CURRENTRECORD = -1;
  return OPERATIONSGETACTIVEPARTICIPANT(game.OPERATIONS, game) < 0;
}

static bool staticHazardPass(GAMESTATE& game) {
  RANDOMWORDS words = game.RANDOMWORDS;
  const WORLD unpulled = game.WORLD;
  WORLDAPPLYSINGULARITYPULL(game.WORLD);
  // Most passes hurt nobody: the whole match is copied only before the first
  // hit, and the pull is undone from the world alone.
  GAMESTATE* snapshot = nullptr;
  const int64_t n = shipsInUse(game);
  for (int64_t i = 0; i < n; ++i) {
    if (!GAMEISSHIPACTIVE(game, i)) continue;
    const int64_t slot = game.SHIPS[i].WORLDOBJECT;
    if (!WORLDOBJECTINHAZARD(game.WORLD, slot, WORLDKIND_CORROSIVENEBULA) &&
        !WORLDOBJECTINHAZARD(game.WORLD, slot, WORLDKIND_CAUSTICNEBULA))
      continue;
    if (snapshot == nullptr) {
      snapshot = GAMESNAPSHOTTAKE(game);
      if (snapshot == nullptr) {
        game.WORLD = unpulled;
        return false;
      }
    }
    GAMEDAMAGEREPORT report{};
    if (!GAMEAPPLYWEAPONDAMAGETOOBJECT(game, slot, NEBULAHULLDAMAGE, words, report, NOATTACKER)) {
      GAMERESTORESNAPSHOT(game, snapshot);
      game.WORLD = unpulled;
      return false;
    }
    // A ship the nebula destroyed may have ended the operations phase; the
    // ships after it are spared this pass.
    if (game.PHASE != PHASE_OPERATIONS) break;
  }
  GAMESNAPSHOTRELEASE(snapshot);
  game.RANDOMWORDS = words;
  return true;
}

// The end of a sub-turn: the records from position `from` on, then the static
// hazards while operations go on.
static bool finishSubturn(GAMESTATE& game, int64_t from) {
  if (!advanceRange(game, from, RECORDLASTPOSITION)) return false;
  return game.PHASE != PHASE_OPERATIONS || staticHazardPass(game);
}

static bool completeTransition(GAMESTATE& game, int64_t position, int64_t subturn, GAMEPHASE newPhase,
                               int64_t newSubturn, bool skip) {
  if (!slotIsInRange(position) || subturn < 0 || subturn > RECORDLASTSUBTURN) return false;
  if (newPhase != PHASE_ALLOCATION && newPhase != PHASE_OPERATIONS) return false;
  if (newSubturn < 0 || newSubturn > RECORDLASTSUBTURN) return false;
  if (newPhase == PHASE_OPERATIONS && newSubturn == subturn) return walkUntilActive(game, position + 1);

  // The schedule has closed the sub-turn, but the records behind the ship
  // still move in it.
  game.PHASE = PHASE_OPERATIONS;
  game.SUBTURN = subturn;
  // The ship's action is over: the walk no longer stands at its record. A
  // ship the end of the sub-turn destroys then leaves play without starting
  // a second walk from this record, which would move these records twice.
  game.OPERATIONS.CURRENTRECORD = -1;
  if (!finishSubturn(game, position + 1)) return false;
  if (game.PHASE != PHASE_OPERATIONS) {
    game.OPERATIONS.CURRENTRECORD = -1;
    return true;
  }
  if (newPhase == PHASE_OPERATIONS) {
    game.SUBTURN = newSubturn;
    return walkUntilActive(game, 0);
  }
  // The ships have left the turn early: the projectiles and hazards still
  // fly through the sub-turns that remain.
  if (skip) {
    for (int64_t t = subturn + 1; t <= RECORDLASTSUBTURN && game.PHASE == PHASE_OPERATIONS; ++t) {
      game.SUBTURN = t;
      if (!finishSubturn(game, 0)) return false;
    }
  }
  if (game.PHASE == PHASE_OPERATIONS) {
    game.PHASE = newPhase;
    game.SUBTURN = newSubturn;
  }
  if (game.PHASE != PHASE_OPERATIONS) GAMERESETCOMPLETEDTURNWEAPONCOUNTERS(game);
  game.OPERATIONS.CURRENTRECORD = -1;
  return true;
}

// Runs one walking step on a snapshot of the match and restores it when the
// step refuses.
template <typename STEP>
static bool allOrNothing(GAMESTATE& game, STEP step) {
  GAMESTATE* snapshot = GAMESNAPSHOTTAKE(game);
  if (snapshot == nullptr) return false;
  if (!step()) return GAMERESTORESNAPSHOT(game, snapshot);
  GAMESNAPSHOTRELEASE(snapshot);
  return true;
}

bool GAMEADVANCEOPERATIONSRECORDRANGE(GAMESTATE& game, int64_t from, int64_t to) {
  return allOrNothing(game, [&] { return advanceRange(game, from, to); });
}

bool GAMEADVANCEOPERATIONSRECORDSUNTILACTIVE(GAMESTATE& game, int64_t from) {
  return allOrNothing(game, [&] { return walkUntilActive(game, from); });
}

bool GAMECOMPLETEOPERATIONSRECORDTRANSITION(GAMESTATE& game, int64_t position, int64_t subturn, GAMEPHASE newPhase,
                                            int64_t newSubturn, int64_t skip) {
  return allOrNothing(game, [&] { return completeTransition(game, position, subturn, newPhase, newSubturn, skip != 0); });
}

bool GAMEADVANCESTATICHAZARDS(GAMESTATE& game) { return staticHazardPass(game); }
