// Temporary-record slots.
#include "rules/temporaryslots.h"

#include <cmath>

#include "rules/gamestate.h"
#include "rules/hazards.h"
#include "rules/terrain.h"
#include "rules/world.h"

static constexpr int8_t LOCKFREE = -1;

static bool carriesNoRecord(const GAMESTATE& game, int64_t slot) {
  return game.DRONES[slot].ACTIVE == 0 && game.PLASMAS[slot].ACTIVE == 0 && game.HAZARDS[slot].ACTIVE == 0;
}

bool GAMETEMPORARYRECORDSLOTISFREE(const GAMESTATE& game, int64_t slot) {
  if (slot < 0 || slot >= GAMEMAXOBJECTS) return false;
  const WORLDOBJECT& o = game.WORLD.OBJECTS[slot];
  return o.ACTIVE == 0 && o.KIND == WORLDKIND_PROJECTILE && carriesNoRecord(game, slot);
}

int64_t GAMEFINDFREETEMPORARYRECORDSLOT(const GAMESTATE& game) {
  const int64_t count = game.WORLD.COUNT;
  if (count < 0 || count > GAMEMAXOBJECTS) return -1;
  int64_t slot = 0;
  while (slot < count && !GAMETEMPORARYRECORDSLOTISFREE(game, slot)) slot += 1;
  // The search gives up after slot 28, whether the slot found is a free one
  // or the new one at the end.
  if (slot > TEMPORARYSLOTLIMIT) return -1;
  // A slot beyond the world that still holds a record would end up with two.
  if (slot == count && !carriesNoRecord(game, slot)) return -1;
  return slot;
}

bool GAMEOCCUPYTEMPORARYRECORDSLOT(GAMESTATE& game, int64_t slot, double x, double y, std::string_view name,
                                   int64_t classChar, int64_t ownerSlot) {
  const int64_t count = game.WORLD.COUNT;
  if (count < 0 || count > GAMEMAXOBJECTS) return false;
  if (slot < 0 || slot > TEMPORARYSLOTLIMIT || slot > count) return false;
  if (slot < count && !GAMETEMPORARYRECORDSLOTISFREE(game, slot)) return false;
  if (ownerSlot < 0 || ownerSlot >= count) return false;
  if (!std::isfinite(x) || !std::isfinite(y) || name.size() > OBJECTNAMETEXT::CAPACITY) return false;
  if (slot == count && !SIMULATIONSETOBJECTCOUNT(game, count + 1)) return false;
  if (slot == count) game.WORLD.COUNT = count + 1;

  WORLDOBJECT& o = game.WORLD.OBJECTS[slot];
  o.ACTIVE = VDTRUE;
  o.KIND = WORLDKIND_PROJECTILE;
  o.X = x;
  o.Y = y;
  o.VX = 0;
  o.VY = 0;
  ENVIRONMENTALHAZARDINITIALIZE(game.HAZARDS[slot]);
  (void)game.OBJECTNAME[slot].SET(name);  // its length was checked above
  game.CLASSCHAR[slot] = classChar;
  // A projectile fights for its owner's side: a slot reused from another
  // side's wreckage must not keep that side's team, nor what it was scanned
  // or locked as.
  game.TEAM[slot] = game.TEAM[ownerSlot];
  game.SCANLIMIT[slot] = 0;
  for (int64_t team = 0; team < GAMEMAXTEAMS; ++team) game.SCANSTAGE[team * GAMEMAXOBJECTS + slot] = 0;
  game.TOWLOCK[slot] = LOCKFREE;
  game.TRANSFERLOCK[slot] = LOCKFREE;
  game.DOCKLOCK[slot] = LOCKFREE;
  TERRAINDAMAGEINITIALIZE(game.TERRAIN[slot], WORLDKIND_PROJECTILE);
  return true;
}
