// The authored map of a network match; see networkscenario.h.
#include "multiplayer/networkscenario.h"

#include "common/worldrecord.h"
#include "maps/maploader.h"

namespace {

// The next active slot below the count at or after `from`; -1 when none.
int64_t nextActiveSlot(const MULTIPLAYERLOBBYSTATE& lobby, int64_t from) {
  for (int64_t slot = from; slot < lobby.SLOTCOUNT && slot < MULTIPLAYERSEATS; ++slot)
    if (lobby.SLOTACTIVE[slot]) return slot;
  return -1;
}

bool takesSlot(const SCENARIOWORLDSTATE& world, int64_t object) {
  if (world.NONPARTICIPANT[object]) return false;
  const WORLDKIND kind = world.WORLD.OBJECTS[object].KIND;
  return kind == WORLDKIND_SHIP || kind == WORLDKIND_STARBASE;
}

// Pairs participants in object order with active slots in slot order, one to one: with slots 0, 2
// and 5 active, three participants get 0, 2 and 5. Objects given out before a failure keep their
// new values.
bool giveShipsToSlots(const MULTIPLAYERLOBBYSTATE& lobby, SCENARIOWORLDSTATE& world) {
  int64_t next = 0;
  for (int64_t object = 0; object < world.OBJECTCOUNT && object < SCENARIOMAXOBJECTS; ++object) {
    if (!takesSlot(world, object)) continue;
    const int64_t slot = nextActiveSlot(lobby, next);
    if (slot < 0) return false;
    world.ROBOTCONTROLLED[object] = lobby.SLOTCONTROLLER[slot] == MULTIPLAYERLOBBYCPU ? -1 : 0;
    world.TEAMS[object] = lobby.SLOTTEAM[slot];
    next = slot + 1;
  }
  // An active slot left over would have nothing to control, so the counts must match exactly.
  return nextActiveSlot(lobby, next) < 0;
}

}  // namespace

bool CLIENTPREPARENETWORKSCENARIO(MULTIPLAYERLOBBYSTATE& lobby, VARDANEMAPSTATE& map, SCENARIOWORLDSTATE& world,
                                  bool fromBytes, const std::vector<uint8_t>& bytes) {
  // Empty bytes fall back to loading by the lobby's map name, and the hash check below still
  // applies to that map.
  const bool loaded = fromBytes && !bytes.empty() ? VARDANEMAPLOADBYTES(map, bytes)
                                                  : VARDANEMAPLOADBYNAME(map, lobby.MAPNAME);
  if (!loaded) return false;
  if (fromBytes && map.HASH != lobby.MAPHASH) return false;
  if (!VARDANEMAPBUILDSCENARIO(map, world)) return false;
  // The other versions need a participant for each active slot; this one only has its slots
  // checked for CPU controllers.
  if (map.VERSION == VARDANEMAPVERSIONSTANDALONE) {
    for (int64_t slot = 0; slot < lobby.SLOTCOUNT && slot < MULTIPLAYERSEATS; ++slot)
      if (lobby.SLOTACTIVE[slot] && lobby.SLOTCONTROLLER[slot] == MULTIPLAYERLOBBYCPU) return false;
  } else if (!giveShipsToSlots(lobby, world)) {
    return false;
  }
  // After a load with fromBytes the two are already equal; otherwise this records the hash of the
  // map loaded by name.
  lobby.MAPHASH = map.HASH;
  return true;
}
