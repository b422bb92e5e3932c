// The look a ship is drawn with: on the network training fleet each program
// draws its own player's team as friends and every other team as foes, from
// the same match; anywhere else a ship keeps its own class's look.
#include "client/presentation/shiplook.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "client/clientstate.h"
#include "client/operations/mapcamera.h"
#include "client/operations/operationsstate.h"
#include "client/operations/shipsymbol.h"
#include "client/operations/tacticalmap.h"
#include "client/presentation/presentationstate.h"
#include "client/presentation/vocabulary.h"
#include "multiplayer/checksum.h"
#include "platform/draw.h"
#include "platform/displaypage.h"
#include "ships/interfacetheme.h"
#include "ships/setup.h"
#include "ships/shipvisual.h"
#include "weapons/deflectors.h"
#include "../operations/mapprojectionsaver.h"
#include "support/headlessdisplay.h"

namespace {

// Whose program draws the match.
enum : int64_t { OFFLINE, HOSTPROGRAM, JOINEDPROGRAM };

// The lobby of four players on teams 1, 2, 1, 1 and the training fleet it
// started, each ship on its slot's team as the start gives them.
class ShipLook : public HeadlessDisplay {
 protected:
  std::unique_ptr<GAMESTATE> match = std::make_unique<GAMESTATE>();
  static constexpr int64_t TEAMS[4] = {1, 2, 1, 1};

  void SetUp() override {
    HeadlessDisplay::SetUp();
    CLIENTSTATESETSTARTVALUES();
    MULTIPLAYERLOBBYINITIALIZE(PRESENTATION.MULTIPLAYERLOBBY);
    for (int64_t slot = 0; slot < 4; ++slot)
      ASSERT_TRUE(
          MULTIPLAYERLOBBYSETSLOT(PRESENTATION.MULTIPLAYERLOBBY, slot, MULTIPLAYERLOBBYHUMAN, TEAMS[slot], -1, -1, 0));
    ASSERT_TRUE(GAMEINITIALIZEMULTIPLAYERFLEET(*match, 4));
    for (int64_t ship = 0; ship < 4; ++ship) match->TEAM[match->SHIPS[ship].WORLDOBJECT] = TEAMS[ship];
  }
  void TearDown() override {
    CLIENTSTATESETSTARTVALUES();
    PRESENTATION.MULTIPLAYERMATCHACTIVE = 0;
    PRESENTATION.MULTIPLAYERHOSTROLE = 0;
    PRESENTATION.HOSTMATCH.INITIALIZED = 0;
    PRESENTATION.CLIENTMATCH.INITIALIZED = 0;
    PRESENTATION.CLIENTMATCH.LOCALSLOT = 0;
    MULTIPLAYERLOBBYINITIALIZE(PRESENTATION.MULTIPLAYERLOBBY);
    HeadlessDisplay::TearDown();
  }
  static void playAs(int64_t program, int64_t slot, bool ready = true) {
    PRESENTATION.MULTIPLAYERMATCHACTIVE = program == OFFLINE ? 0 : -1;
    PRESENTATION.MULTIPLAYERHOSTROLE = program == HOSTPROGRAM ? -1 : 0;
    PRESENTATION.HOSTMATCH.INITIALIZED = program == HOSTPROGRAM && ready ? -1 : 0;
    PRESENTATION.CLIENTMATCH.INITIALIZED = program == JOINEDPROGRAM && ready ? -1 : 0;
    PRESENTATION.CLIENTMATCH.LOCALSLOT = slot;
  }
  std::string looks() const {
    std::string out;
    for (int64_t ship = 0; ship < match->SHIPCOUNT; ++ship)
      out += static_cast<char>(CLIENTSHIPLOOKCLASS(*match, ship));
    return out;
  }
};

TEST_F(ShipLook, EachProgramDrawsItsOwnTeamAsFriends) {
  struct Case {
    const char* what;
    int64_t program, slot;
    const char* map;
    bool ready;
    const char* looks;
  };
  const Case cases[] = {
      {"the host, on team 1", HOSTPROGRAM, 0, "TRAINING", true, "FKFF"},
      {"player 2, alone on team 2", JOINEDPROGRAM, 1, "TRAINING", true, "KFKK"},
      {"player 3, on team 1", JOINEDPROGRAM, 2, "TRAINING", true, "FKFF"},
      {"player 4, on team 1", JOINEDPROGRAM, 3, "TRAINING", true, "FKFF"},
      {"a hot-seat or robot match keeps the fleet's classes", OFFLINE, 0, "TRAINING", true, "FKFK"},
      {"an authored map keeps its own classes", HOSTPROGRAM, 0, "RIDGE", true, "FKFK"},
      {"a joined program whose match is not set up yet", JOINEDPROGRAM, 1, "TRAINING", false, "FKFK"},
  };
  const uint32_t checksum = MULTIPLAYERGAMECHECKSUM(*match);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_TRUE(MULTIPLAYERLOBBYSETMAPNAME(PRESENTATION.MULTIPLAYERLOBBY, c.map));
    playAs(c.program, c.slot, c.ready);
    EXPECT_EQ(looks(), c.looks);
    for (int64_t ship = 0; ship < 4; ++ship)
      EXPECT_EQ(CLIENTSHIPLOOKFACTION(*match, ship), SHIPVISUALFACTIONFORCLASS(c.looks[ship])) << "ship " << ship;
  }
  EXPECT_EQ(MULTIPLAYERGAMECHECKSUM(*match), checksum) << "the look is no part of the shared match";
  EXPECT_EQ(CLIENTSHIPLOOKCLASS(*match, 4), 0) << "a ship beyond the fleet";
  EXPECT_EQ(CLIENTSHIPLOOKCLASS(*match, -1), 0);
}

// A team the lobby never gave (a slot outside the lobby's count) leaves the
// classes as they are.
TEST_F(ShipLook, AnUnknownOwnTeamKeepsTheClasses) {
  PRESENTATION.MULTIPLAYERLOBBY.SLOTTEAM[1] = -1;
  playAs(JOINEDPROGRAM, 1);
  EXPECT_EQ(looks(), "FKFK");
  playAs(JOINEDPROGRAM, MULTIPLAYERSEATS);
  EXPECT_EQ(looks(), "FKFK");
}

// The map draws each ship's symbol in its side's look: for player 2 the own
// ship is drawn exactly as the friendly symbol and the host's as the hostile
// one, pixel for pixel.
TEST_F(ShipLook, TheMapDrawsTheSidesLooks) {
  MAPPROJECTIONSAVER saver;
  OPENVIEW(640, 400, 640, 400);
  OPERATIONSSTATE.OPERATIONSMAPTOP = 0, OPERATIONSSTATE.OPERATIONSMAPWIDTH = 640,
  OPERATIONSSTATE.OPERATIONSMAPHEIGHT = 400;
  OPERATIONSSTATE.OPERATIONSORIGINX = 0, OPERATIONSSTATE.OPERATIONSORIGINY = 0,
  OPERATIONSSTATE.OPERATIONSMAPXSCALE = 1.0, OPERATIONSSTATE.OPERATIONSMAPYSCALE = 1.0;
  OPERATIONSSTATE.BRIDGECAMERA = CLIENTMAPCAMERA{};
  const auto square = [](int64_t cx, int64_t cy) {
    std::vector<uint32_t> pixels;
    for (int64_t y = cy - 21; y <= cy + 21; ++y)
      for (int64_t x = cx - 21; x <= cx + 21; ++x) pixels.push_back(PAGE_GETPIXEL(x, y));
    return pixels;
  };
  // One ship's symbol alone, drawn as the map draws it with the given class.
  const auto symbol = [&](int64_t ship, int64_t classChar) {
    const CLONESHIP& s = match->SHIPS[ship];
    const WORLDOBJECT& o = match->WORLD.OBJECTS[s.WORLDOBJECT];
    BACKEND_CLEAR(0xFF000000);
    SHIPVISUALDRAW(static_cast<int64_t>(o.X), static_cast<int64_t>(o.Y), 15, s.CLASSCODE.VIEW(), classChar, ship,
                   s.STARBASE != 0, DEFLECTORGETDISPLAYSTATE(s.DEFLECTOR, s.DEFLECTORRESERVE, s.DEFLECTORRESERVESTART),
                   CLIENTUSESORIGINALDATA(), false);
    return square(static_cast<int64_t>(o.X), static_cast<int64_t>(o.Y));
  };
  ASSERT_NE(symbol(0, CLIENTFRIENDLOOKCLASS), symbol(0, CLIENTHOSTILELOOKCLASS)) << "the two looks differ";
  playAs(JOINEDPROGRAM, 1);
  std::vector<std::vector<uint32_t>> expected;
  for (int64_t ship = 0; ship < 4; ++ship)
    expected.push_back(symbol(ship, ship == 1 ? CLIENTFRIENDLOOKCLASS : CLIENTHOSTILELOOKCLASS));
  BACKEND_CLEAR(0xFF000000);
  OPERATIONSMAPCLEARPLOTS();
  OPERATIONSMAPDRAWSHIPS(*match, -1);
  for (int64_t ship = 0; ship < 4; ++ship) {
    SCOPED_TRACE(ship);
    const WORLDOBJECT& o = match->WORLD.OBJECTS[match->SHIPS[ship].WORLDOBJECT];
    EXPECT_EQ(square(static_cast<int64_t>(o.X), static_cast<int64_t>(o.Y)), expected[ship]);
  }
}

}  // namespace
