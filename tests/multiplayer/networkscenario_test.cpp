// The authored map of a network match: loading by name or from the host's
// bytes, the hash check and the hand-out of ships to lobby slots.
#include "multiplayer/networkscenario.h"

#include <gtest/gtest.h>

#include <fstream>

#include "maps/mapfixture.h"
#include "maps/maploader.h"
#include "support/authoredmaps.h"
#include "support/scratch.h"

namespace {

// Three ships (objects 0, 1 and 2), an asteroid that takes no slot and a
// ship tagged to take no part; the map's own slot 0 is the first ship.
std::unique_ptr<VARDANEMAPSTATE> threeShips(int64_t version = 1) {
  auto map = MAPFIXTURE();
  map->VERSION = version;
  if (version == 2) map->TRAILINGTEXT = "MISSION";  // a standalone mission rides behind the objects
  map->NAME = "TRIO";
  map->OBJECTCOUNT = 5;
  MAPFIXTURESETOBJECT(map->OBJECTS[0], 10, WORLDKIND_SHIP, 'F', 0, "Vigil", "SVC-CUTTER", -500, 200);
  MAPFIXTURESETOBJECT(map->OBJECTS[1], 11, WORLDKIND_SHIP, 'K', 1, "Raptor", "KST-GUARD", 600, -100);
  MAPFIXTURESETOBJECT(map->OBJECTS[2], 12, WORLDKIND_SHIP, 'K', 2, "Talon", "KST-GUARD", 300, 300);
  MAPFIXTURESETOBJECT(map->OBJECTS[3], 13, WORLDKIND_ASTEROIDS, 0, 0, "Debris", "", 0, 0);
  MAPFIXTURESETOBJECT(map->OBJECTS[4], 14, WORLDKIND_SHIP, 'K', 1, "Hulk", "KST-GUARD", 900, 900);
  map->OBJECTS[4].TAGS = VARDANEMAPNONPARTICIPANTTAG;
  map->SLOTCOUNT = 1;
  map->SLOTTEAM[0] = 0;
  map->SLOTCONTROLLER[0] = VARDANEMAPCONTROLLER_HUMAN;
  map->SLOTSTABLEID[0] = 10;
  map->SLOTTEAM[1] = -1;
  map->SLOTCONTROLLER[1] = VARDANEMAPCONTROLLER_NONE;
  map->SLOTSTABLEID[1] = 0;
  return map;
}

// Slots 0 human (team 1), 1 CPU (team 2), 2 human (team 3), and `extra`
// further active human slots behind them; `drop` closes slot 2.
MULTIPLAYERLOBBYSTATE lobbyOf(int64_t extra, bool dropThird = false) {
  MULTIPLAYERLOBBYSTATE lobby;
  MULTIPLAYERLOBBYINITIALIZE(lobby);
  EXPECT_TRUE(MULTIPLAYERLOBBYSETMAPNAME(lobby, "trio"));
  EXPECT_TRUE(MULTIPLAYERLOBBYSETSLOT(lobby, 0, MULTIPLAYERLOBBYHUMAN, 1, -1, -1, 0));
  EXPECT_TRUE(MULTIPLAYERLOBBYSETSLOT(lobby, 1, MULTIPLAYERLOBBYCPU, 2, 0, 0, 0));
  EXPECT_TRUE(
      MULTIPLAYERLOBBYSETSLOT(lobby, 2, dropThird ? MULTIPLAYERLOBBYOPEN : MULTIPLAYERLOBBYHUMAN, 3, -1, -1, 0));
  for (int64_t i = 0; i < extra; ++i)
    EXPECT_TRUE(MULTIPLAYERLOBBYSETSLOT(lobby, 3 + i, MULTIPLAYERLOBBYHUMAN, 4, -1, -1, 0));
  return lobby;
}

class NetworkScenario : public ScratchTest {
 protected:
  std::unique_ptr<VARDANEMAPSTATE> map = std::make_unique<VARDANEMAPSTATE>();
  std::unique_ptr<SCENARIOWORLDSTATE> world = std::make_unique<SCENARIOWORLDSTATE>();

  void writeMap(const std::string& name, const VARDANEMAPSTATE& source) {
    std::filesystem::create_directories("OpenData/maps");
    const std::vector<uint8_t> bytes = MAPFIXTUREBYTES(source);
    ASSERT_FALSE(bytes.empty());
    std::ofstream("OpenData/maps/" + name, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }
};

TEST_F(NetworkScenario, ShipsGoToTheActiveSlotsInOrder) {
  writeMap("TRIO.VDM", *threeShips());
  struct Case {
    const char* what;
    int64_t extra;
    bool dropThird;
    bool ok;
  };
  const Case cases[] = {
      {"three ships, three active slots", 0, false, true},
      {"a fourth active slot is left without a ship", 1, false, false},
      {"two active slots leave a ship without a slot", 0, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    MULTIPLAYERLOBBYSTATE lobby = lobbyOf(c.extra, c.dropThird);
    const MULTIPLAYERLOBBYSTATE before = lobby;
    EXPECT_EQ(CLIENTPREPARENETWORKSCENARIO(lobby, *map, *world, false, {}), c.ok);
    if (!c.ok) {
      EXPECT_EQ(lobby.MAPHASH, before.MAPHASH);
      continue;
    }
    EXPECT_EQ(lobby.MAPHASH, map->HASH);
    EXPECT_NE(lobby.MAPHASH, 0u);
    const int64_t robot[] = {0, -1, 0}, team[] = {1, 2, 3};
    for (int j = 0; j < 3; ++j) {
      EXPECT_EQ(world->ROBOTCONTROLLED[j], robot[j]) << "object " << j;
      EXPECT_EQ(world->TEAMS[j], team[j]) << "object " << j;
    }
  }
}

TEST_F(NetworkScenario, ReceivedBytesMustCarryTheLobbysHash) {
  const std::vector<uint8_t> bytes = MAPFIXTUREBYTES(*threeShips());
  ASSERT_FALSE(bytes.empty());
  const uint32_t hash = VARDANEMAPHASH(bytes);
  struct Case {
    const char* what;
    uint32_t lobbyHash;
    bool ok;
  };
  const Case cases[] = {{"the announced hash", hash, true}, {"another hash", hash ^ 1u, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    MULTIPLAYERLOBBYSTATE lobby = lobbyOf(0);
    lobby.MAPHASH = c.lobbyHash;
    EXPECT_EQ(CLIENTPREPARENETWORKSCENARIO(lobby, *map, *world, true, bytes), c.ok);
    EXPECT_EQ(lobby.MAPHASH, c.lobbyHash);
  }
  // No map of that name here, and no bytes: nothing to load.
  MULTIPLAYERLOBBYSTATE lobby = lobbyOf(0);
  EXPECT_FALSE(CLIENTPREPARENETWORKSCENARIO(lobby, *map, *world, true, {}));
}

TEST_F(NetworkScenario, StandaloneMissionMapRefusesACpuSlot) {
  const std::vector<uint8_t> bytes = MAPFIXTUREBYTES(*threeShips(2));
  ASSERT_FALSE(bytes.empty());
  ASSERT_TRUE(VARDANEMAPLOADBYTES(*map, bytes));  // a valid map: the CPU slot is what refuses it
  MULTIPLAYERLOBBYSTATE lobby = lobbyOf(0);
  lobby.MAPHASH = VARDANEMAPHASH(bytes);
  EXPECT_FALSE(CLIENTPREPARENETWORKSCENARIO(lobby, *map, *world, true, bytes));
  // Without the CPU slot the players share the bridge: no ship is handed out.
  ASSERT_TRUE(MULTIPLAYERLOBBYSETSLOT(lobby, 1, MULTIPLAYERLOBBYHUMAN, 2, -1, -1, 0));
  EXPECT_TRUE(CLIENTPREPARENETWORKSCENARIO(lobby, *map, *world, true, bytes));
}

// The host loads its map by name: bytes left from an earlier join are not
// what it plays.
TEST_F(NetworkScenario, TheHostLoadsByNameWhateverBytesItHolds) {
  writeMap("TRIO.VDM", *threeShips());
  auto other = threeShips();
  other->NAME = "OTHER";
  const std::vector<uint8_t> stale = MAPFIXTUREBYTES(*other);
  ASSERT_FALSE(stale.empty());
  MULTIPLAYERLOBBYSTATE lobby = lobbyOf(0);
  ASSERT_TRUE(CLIENTPREPARENETWORKSCENARIO(lobby, *map, *world, false, stale));
  EXPECT_EQ(map->NAME, "TRIO");
  EXPECT_NE(lobby.MAPHASH, VARDANEMAPHASH(stale));
}

// The slots at or past the lobby's count take no part, whatever they hold:
// a CPU slot just past the count neither takes a ship nor refuses a mission.
TEST_F(NetworkScenario, ACpuSlotPastTheCountTakesNoPart) {
  writeMap("TRIO.VDM", *threeShips());
  MULTIPLAYERLOBBYSTATE lobby = lobbyOf(0);
  lobby.SLOTACTIVE[3] = -1;
  lobby.SLOTCONTROLLER[3] = MULTIPLAYERLOBBYCPU;
  lobby.SLOTTEAM[3] = 4;
  ASSERT_EQ(lobby.SLOTCOUNT, 3);
  EXPECT_TRUE(CLIENTPREPARENETWORKSCENARIO(lobby, *map, *world, false, {}));
  EXPECT_EQ(world->TEAMS[2], 3);
  const std::vector<uint8_t> bytes = MAPFIXTUREBYTES(*threeShips(2));
  ASSERT_FALSE(bytes.empty());
  ASSERT_TRUE(MULTIPLAYERLOBBYSETSLOT(lobby, 1, MULTIPLAYERLOBBYHUMAN, 2, -1, -1, 0));  // no CPU slot below the count
  lobby.MAPHASH = VARDANEMAPHASH(bytes);
  EXPECT_TRUE(CLIENTPREPARENETWORKSCENARIO(lobby, *map, *world, true, bytes));
}

}  // namespace

// Every committed map prepares against a lobby whose active slots are the
// map's own, in order, and is refused with one active slot more or fewer.
TEST_F(NetworkScenario, EveryAuthoredMapPreparesAgainstItsOwnSlots) {
  for (const AUTHOREDMAP& authored : AUTHOREDMAPS()) {
    SCOPED_TRACE(authored.FILENAME);
    const auto source = AUTHOREDMAPSTATE(authored);
    ASSERT_NE(source, nullptr);
    writeMap(authored.FILENAME, *source);
    const std::string stem = std::string(authored.FILENAME).substr(0, std::string(authored.FILENAME).size() - 4);
    ASSERT_GE(source->SLOTCOUNT, 1);
    for (int64_t change : {0, 1, -1}) {
      SCOPED_TRACE("active slots changed by " + std::to_string(change));
      const int64_t slots = source->SLOTCOUNT + change;
      if (slots < 0 || slots > 8) continue;
      MULTIPLAYERLOBBYSTATE lobby;
      MULTIPLAYERLOBBYINITIALIZE(lobby);
      ASSERT_TRUE(MULTIPLAYERLOBBYSETMAPNAME(lobby, stem));
      for (int64_t i = 0; i < slots; ++i) {
        const bool own = i < source->SLOTCOUNT;
        const MULTIPLAYERLOBBYCONTROLLER controller = own && source->SLOTCONTROLLER[i] == VARDANEMAPCONTROLLER_ROBOT
                                                          ? MULTIPLAYERLOBBYCPU
                                                          : MULTIPLAYERLOBBYHUMAN;
        const int64_t team = own ? source->SLOTTEAM[i] : 0;
        ASSERT_TRUE(MULTIPLAYERLOBBYSETSLOT(lobby, i, controller, team, -1, -1, 0));
      }
      const bool prepared = CLIENTPREPARENETWORKSCENARIO(lobby, *map, *world, false, {});
      EXPECT_EQ(prepared, change == 0);
      if (!prepared) continue;
      EXPECT_EQ(lobby.MAPHASH, map->HASH);
      EXPECT_TRUE(SCENARIOWORLDISCONSISTENT(*world));
      // Each slot's ship plays for its slot's team, a CPU slot's ship as a robot.
      int64_t slot = 0;
      for (int64_t o = 0; o < source->OBJECTCOUNT && slot < source->SLOTCOUNT; ++o) {
        if (source->OBJECTS[o].STABLEID != source->SLOTSTABLEID[slot]) continue;
        EXPECT_EQ(world->TEAMS[o], source->SLOTTEAM[slot]) << "object " << o;
        EXPECT_EQ(world->ROBOTCONTROLLED[o] != 0, source->SLOTCONTROLLER[slot] == VARDANEMAPCONTROLLER_ROBOT)
            << "object " << o;
        ++slot;
      }
      EXPECT_EQ(slot, source->SLOTCOUNT);
    }
  }
}
