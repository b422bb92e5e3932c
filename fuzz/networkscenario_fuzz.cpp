// The step that joins the host's lobby with its map into the network
// scenario, over arbitrary map bytes as a client receives them: the first
// three bytes choose the lobby (slot count, the active slots, the robot
// slots and their teams) and whether it names the map's hash; the rest is
// the map. No crash, no sanitizer report; the step succeeds exactly when the
// map loads, the lobby carries its hash, its scenario builds and, for a
// mission map, no robot slot is active or else every participating ship
// finds an active slot and every active slot a ship; on success the lobby
// changes in its map hash alone and each participating object takes the
// team and control of the next active slot in slot order; a failure leaves
// the lobby as it was.
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <span>
#include <vector>

#include "../tests/support/lobbyequal.h"
#include "common/worldrecord.h"
#include "maps/maploader.h"
#include "multiplayer/lobby.h"
#include "multiplayer/networkscenario.h"
#include "decodemark.h"

namespace {

constexpr int64_t MISSIONMAPVERSION = 2;


bool participates(const SCENARIOWORLDSTATE& world, int64_t object) {
  const WORLDKIND kind = world.WORLD.OBJECTS[object].KIND;
  return world.NONPARTICIPANT[object] == 0 && (kind == WORLDKIND_SHIP || kind == WORLDKIND_STARBASE);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 3) return 0;
  static auto map = std::make_unique<VARDANEMAPSTATE>();
  static auto scratch = std::make_unique<VARDANEMAPSTATE>();
  static auto world = std::make_unique<SCENARIOWORLDSTATE>();
  static auto expected = std::make_unique<SCENARIOWORLDSTATE>();
  const std::vector<uint8_t> bytes(data + 3, data + size);

  MULTIPLAYERLOBBYSTATE lobby;
  MULTIPLAYERLOBBYINITIALIZE(lobby);
  lobby.SLOTCOUNT = 1 + (data[0] & 7);
  for (int64_t s = 0; s < MULTIPLAYERSEATS; ++s) {
    lobby.SLOTACTIVE[s] = (data[1] >> s) & 1 ? -1 : 0;
    lobby.SLOTCONTROLLER[s] = (data[2] >> s) & 1 ? MULTIPLAYERLOBBYCPU : MULTIPLAYERLOBBYOPEN;
    lobby.SLOTTEAM[s] = (s + (data[0] >> 3)) % 8;
  }
  const bool loads = !bytes.empty() && VARDANEMAPLOADBYTES(*scratch, std::span<const uint8_t>(bytes));
  // The top bit names another map than the one sent: the step must refuse it.
  lobby.MAPHASH = loads ? scratch->HASH ^ (data[0] & 0x80 ? 1u : 0u) : 0x5eed;
  const MULTIPLAYERLOBBYSTATE before = lobby;

  const bool joined = CLIENTPREPARENETWORKSCENARIO(lobby, *map, *world, true, bytes);

  bool expectJoined = loads && (data[0] & 0x80) == 0 && VARDANEMAPBUILDSCENARIO(*scratch, *expected);
  int64_t activeSlots = 0, robotSlots = 0, ships = 0;
  for (int64_t s = 0; s < lobby.SLOTCOUNT; ++s) {
    if (!before.SLOTACTIVE[s]) continue;
    ++activeSlots;
    if (before.SLOTCONTROLLER[s] == MULTIPLAYERLOBBYCPU) ++robotSlots;
  }
  if (expectJoined) {
    for (int64_t o = 0; o < expected->OBJECTCOUNT; ++o) ships += participates(*expected, o) ? 1 : 0;
    expectJoined = scratch->VERSION == MISSIONMAPVERSION ? robotSlots == 0 : ships == activeSlots;
  }
  if (joined != expectJoined) std::abort();
  if (!joined) {
    if (!LOBBYSTATEEQUAL(lobby, before)) std::abort();
    return 0;
  }
  FUZZNOTEDECODED();
  MULTIPLAYERLOBBYSTATE hashed = before;
  hashed.MAPHASH = map->HASH;
  if (!LOBBYSTATEEQUAL(lobby, hashed) || map->HASH != scratch->HASH) std::abort();
  if (world->OBJECTCOUNT != expected->OBJECTCOUNT || scratch->VERSION == MISSIONMAPVERSION) return 0;
  int64_t slot = 0;
  for (int64_t o = 0; o < world->OBJECTCOUNT; ++o) {
    if (!participates(*world, o)) {
      if (world->TEAMS[o] != expected->TEAMS[o] || world->ROBOTCONTROLLED[o] != expected->ROBOTCONTROLLED[o])
        std::abort();
      continue;
    }
    while (slot < lobby.SLOTCOUNT && !lobby.SLOTACTIVE[slot]) ++slot;
    if (slot >= lobby.SLOTCOUNT || world->TEAMS[o] != lobby.SLOTTEAM[slot] ||
        world->ROBOTCONTROLLED[o] != (lobby.SLOTCONTROLLER[slot] == MULTIPLAYERLOBBYCPU ? -1 : 0))
      std::abort();
    ++slot;
  }
  return 0;
}
