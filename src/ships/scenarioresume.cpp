// Resuming an earlier-game scenario saved during operations: whether the saved
// state is complete enough to go on from, and the drones, plasma torpedoes,
// mines and pods it had in flight, restored into their own world slots.
#include "rules/gamestate.h"
#include "rules/hazards.h"
#include "ships/scenariosetup.h"
#include "weapons/projectiles.h"

namespace {

constexpr int64_t SCENARIOMAXSAVEDSPEED = 10;
constexpr int64_t SCENARIOLASTSUBTURN = 10;

bool hasTemporaryRecord(const SCENARIOWORLDSTATE& world, int64_t i) {
  return world.TEMPORARYRECORDS[i].KIND != SCENARIOTEMPORARY_NONE;
}

bool isShipKind(WORLDKIND kind) { return kind == WORLDKIND_SHIP || kind == WORLDKIND_STARBASE; }

// The object a record names (target or owner), as a 0-based slot; -1 when
// its kind names none.
int64_t namedObject(const SCENARIOTEMPORARYRECORD& t) {
  switch (t.KIND) {
    case SCENARIOTEMPORARY_DRONE:
    case SCENARIOTEMPORARY_PLASMA: return static_cast<int64_t>(t.TARGET) - 1;
    case SCENARIOTEMPORARY_MINE:
    case SCENARIOTEMPORARY_POD: return static_cast<int64_t>(t.OWNER) - 1;
    default: return -1;
  }
}

// One record of the first pass into the match's records for slot i.
bool restoreRecord(GAMESTATE& state, const SCENARIOWORLDSTATE& world, int64_t i) {
  const SCENARIOTEMPORARYRECORD& t = world.TEMPORARYRECORDS[i];
  const int64_t count = world.OBJECTCOUNT;
  if (state.WORLD.OBJECTS[i].KIND != WORLDKIND_PROJECTILE) return false;
  const int64_t other = namedObject(t);
  if (other < 0 || other >= count || other == i) return false;
  switch (t.KIND) {
    case SCENARIOTEMPORARY_DRONE:
      // A projectile restored from the earlier game has no launcher.
      return DRONEPROJECTILERESTORE(state.DRONES[i], -1, other, i, t.DAMAGE, t.STRENGTH, world.SPEEDS[i],
                                    t.DISTANCE, t.RANGE);
    case SCENARIOTEMPORARY_PLASMA:
      return PLASMAPROJECTILERESTORE(state.PLASMAS[i], -1, other, i, t.DAMAGE, t.STRENGTH, world.SPEEDS[i],
                                     t.DISTANCE, t.RANGE);
    case SCENARIOTEMPORARY_MINE:
    case SCENARIOTEMPORARY_POD: {
      if (!isShipKind(state.WORLD.OBJECTS[other].KIND)) return false;
      if (state.CLASSCHAR[other] != state.CLASSCHAR[i]) return false;
      ENVIRONMENTALHAZARDRECORD hazard;
      const int64_t kind = t.KIND == SCENARIOTEMPORARY_MINE ? HAZARDKINDMINE : HAZARDKINDPOD;
      if (!ENVIRONMENTALHAZARDCONFIGURE(hazard, kind, other, i)) return false;
      if (t.DAMAGE != hazard.DAMAGE || t.STRENGTH < 1 || t.STRENGTH > hazard.STRENGTH) return false;
      hazard.STRENGTH = t.STRENGTH;
      state.HAZARDS[i] = hazard;
      return true;
    }
    default: return false;
  }
}

}  // namespace

bool GAMESCENARIOHASTEMPORARYRECORDS(const SCENARIOWORLDSTATE& world) {
  for (int64_t i = 0; i < world.OBJECTCOUNT && i < SCENARIOMAXOBJECTS; ++i)
    if (hasTemporaryRecord(world, i)) return true;
  return false;
}

bool GAMECANRESUMEORIGINALOPERATIONS(const GAMESTATE& state, const SCENARIOWORLDSTATE& world) {
  if (world.HASSAVEDSUBTURN == 0 || world.SAVEDSUBTURN < 1 || world.SAVEDSUBTURN > SCENARIOLASTSUBTURN) return false;
  if (world.OBJECTCOUNT < 0 || world.OBJECTCOUNT > SCENARIOMAXOBJECTS || world.OBJECTCOUNT > state.WORLD.COUNT)
    return false;
  for (int64_t i = 0; i < world.OBJECTCOUNT; ++i) {
    if (world.ORIGINALRECORD[i] == 0) return false;
    if (world.SPEEDS[i] < 0 || world.SPEEDS[i] > SCENARIOMAXSAVEDSPEED) return false;
    const WORLDKIND kind = state.WORLD.OBJECTS[i].KIND;
    const bool temporary = hasTemporaryRecord(world, i);
    if (isShipKind(kind)) {
      if (world.HASSHIPPROFILE[i] == 0 || temporary) return false;
    } else if (kind == WORLDKIND_PROJECTILE) {
      if (!temporary) return false;
    } else if (temporary) {
      return false;
    }
  }
  return true;
}

bool GAMERESTORESCENARIOTEMPORARYRECORDS(GAMESTATE& state, const SCENARIOWORLDSTATE& world) {
  const int64_t count = world.OBJECTCOUNT;
  if (count < 0 || count > SCENARIOMAXOBJECTS || count > state.WORLD.COUNT) return false;
  GAMESTATE* snapshot = GAMESNAPSHOTTAKE(state);
  if (snapshot == nullptr) return false;
  for (int64_t i = 0; i < count; ++i) {
    if (!hasTemporaryRecord(world, i)) continue;
    if (!restoreRecord(state, world, i)) return GAMERESTORESNAPSHOT(state, snapshot);
    state.WORLD.OBJECTS[i].ACTIVE = VDTRUE;
  }
  // Only once every record stands can the objects they name be judged.
  for (int64_t i = 0; i < count; ++i) {
    if (!hasTemporaryRecord(world, i)) continue;
    const int64_t other = namedObject(world.TEMPORARYRECORDS[i]);
    if (other < 0 || other >= count || state.WORLD.OBJECTS[other].ACTIVE == 0)
      return GAMERESTORESNAPSHOT(state, snapshot);
  }
  GAMESNAPSHOTRELEASE(snapshot);
  return true;
}
