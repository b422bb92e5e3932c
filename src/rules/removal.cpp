// Removal of world objects and ships from play.
#include "rules/removal.h"

#include "rules/gamestate.h"
#include "rules/hazards.h"
#include "rules/recordwalk.h"
#include "rules/removalinternal.h"
#include "rules/schedule.h"
#include "rules/scheduleinternal.h"
#include "rules/status.h"
#include "weapons/firecontrol.h"

// Counts from a damaged record must not lead a loop past the arrays.
static int64_t worldCount(const GAMESTATE& game) {
  const int64_t n = game.WORLD.COUNT;
  return n < 0 ? 0 : (n > GAMEMAXOBJECTS ? GAMEMAXOBJECTS : n);
}

static int64_t shipCount(const GAMESTATE& game) {
  const int64_t n = game.SHIPCOUNT;
  return n < 0 ? 0 : (n > GAMEMAXSHIPS ? GAMEMAXSHIPS : n);
}

// A projectile in slot j that would fly on at a target that is gone.
static bool homesOn(const GAMESTATE& game, int64_t j, int64_t slot) {
  const DRONEPROJECTILERECORD& drone = game.DRONES[j];
  if (drone.ACTIVE != 0 && drone.TARGET == slot) return true;
  const PLASMAPROJECTILERECORD& plasma = game.PLASMAS[j];
  return plasma.ACTIVE != 0 && plasma.TARGET == slot;
}

bool GAMEDEACTIVATEWORLDOBJECTTARGET(GAMESTATE& game, int64_t slot) {
  if (slot < 0 || slot >= worldCount(game)) return false;
  game.WORLD.OBJECTS[slot].ACTIVE = 0;
  // The drone and plasma records keep their other members; only the hazard
  // record goes back to its free form.
  game.DRONES[slot].ACTIVE = 0;
  game.PLASMAS[slot].ACTIVE = 0;
  ENVIRONMENTALHAZARDINITIALIZE(game.HAZARDS[slot]);
  // Inactive ships too: a ship out of play may still hold rounds against the
  // slot in a plan that a later restore would bring back.
  for (int64_t s = 0; s < shipCount(game); ++s)
    if (!GAMECLEARREMOVEDTARGET(game.SHIPS[s], slot)) return false;
  // Each removal is inactive before the scan goes on, so the recursion ends
  // after at most one level per slot.
  for (int64_t j = 0; j < worldCount(game); ++j) {
    if (game.WORLD.OBJECTS[j].ACTIVE == 0 || !homesOn(game, j, slot)) continue;
    if (!GAMEDEACTIVATEWORLDOBJECTTARGET(game, j)) return false;
  }
  return true;
}

bool GAMECLEARREMOVEDTARGET(CLONESHIP& ship, int64_t slot) {
  if (slot < 0) return false;
  // CLONESHIP.FIRECONTROL is laid out photon, pulser, disruptor, drone, plasma.
  for (FIRECONTROLRECORD& record : ship.FIRECONTROL) {
    if (slot >= record.TARGETCOUNT) continue;
    if (!FIRECONTROLREMOVETARGET(record, slot)) return false;
  }
  return true;
}

bool GAMEDEACTIVATESHIP(GAMESTATE& game, int64_t ship) {
  if (game.PHASE != PHASE_OPERATIONS || !GAMEISSHIPACTIVE(game, ship)) return false;
  // What the record transition below needs, as it was before the removal.
  const int64_t currentRecord = game.OPERATIONS.CURRENTRECORD;
  const int64_t subturn = game.SUBTURN;
  const bool wasActing = game.OPERATIONS.ACTIVEPARTICIPANT == ship;
  GAMESTATE* snapshot = GAMESNAPSHOTTAKE(game);
  if (snapshot == nullptr) return false;

  CLONESHIP& s = game.SHIPS[ship];
  for (FIRECONTROLRECORD& record : s.FIRECONTROL) FIRECONTROLCANCEL(record);
  for (FIRECONTROLRECORD& record : s.FIRECONTROL) record.OPEN = 0;
  s.SELFDESTRUCT = 0;  // an armed self-destruct goes with the ship, it does not fire later

  if (!GAMEDEACTIVATEWORLDOBJECTTARGET(game, s.WORLDOBJECT)) return GAMERESTORESNAPSHOT(game, snapshot);
  if (!OPERATIONSDEACTIVATEPARTICIPANT(game.OPERATIONS, game, ship)) return GAMERESTORESNAPSHOT(game, snapshot);

  // When the removed ship was acting, the drone, plasma and hazard records
  // that follow its record in operations order are due now, as after a
  // relinquished action. A ship destroyed by a mine or a drone in the middle
  // of such an advance must not start a second walk: the one running goes on
  // by itself.
  if (wasActing && currentRecord >= 0 && game.OPERATIONS.ADVANCING == 0 &&
      !GAMECOMPLETEOPERATIONSRECORDTRANSITION(game, currentRecord, subturn, game.PHASE, game.SUBTURN, VDTRUE))
    return GAMERESTORESNAPSHOT(game, snapshot);

  if (game.PHASE == PHASE_ALLOCATION) {
    // The turn ended with this removal: it waits for the continue command.
    game.TURNCOMPLETE = VDTRUE;
    game.ALLOCATINGSHIP = -1;
  }
  GAMESNAPSHOTRELEASE(snapshot);
  return true;
}
