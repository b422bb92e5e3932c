// The operations record order and the walk along it.
#include "rules/recordwalk.h"

#include "rules/gamestate.h"
#include "rules/schedule.h"
#include "rules/status.h"
#include "rules/world.h"
#include "weapons/damageroute.h"

static constexpr int64_t RECORDMAXSPEED = 10;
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
    if (game.PHASE != 1) break;
  }
  GAMESNAPSHOTRELEASE(snapshot);
  game.RANDOMWORDS = words;
  return true;
}

bool GAMEADVANCESTATICHAZARDS(GAMESTATE& game) { return staticHazardPass(game); }
