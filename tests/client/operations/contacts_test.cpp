#include "client/operations/contacts.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "client/clientstate.h"
#include "client/operations/commandbar.h"
#include "client/operations/mapcamera.h"
#include "client/operations/operationsstate.h"
#include "client/operations/terrain.h"
#include "client/presentation/presentationstate.h"
#include "platform/drawrecord.h"
#include "platform/text.h"
#include "support/drawlog.h"
#include "support/headlessdisplay.h"

namespace {

class Contacts : public HeadlessDisplay {
 protected:
  std::unique_ptr<GAMESTATE> game = std::make_unique<GAMESTATE>();
  OPERATIONSRESERVEDRECTANGLETABLE table;
  double savedScale = 0;

  void SetUp() override {
    HeadlessDisplay::SetUp();
    OPENVIEW(640, 400, 640, 400);
    savedScale = OPERATIONSSTATE.OPERATIONSMAPYSCALE;
    OPERATIONSSTATE.OPERATIONSMAPYSCALE = 0.5;
    PRESENTATION.CONTENTSELECTION = 1;
    // Two ships (objects 0 and 1), then an asteroid, a planet, a nebula, a
    // black hole, a projectile.
    const WORLDKIND kinds[] = {WORLDKIND_SHIP,      WORLDKIND_SHIP,      WORLDKIND_ASTEROIDS, WORLDKIND_PLANET,
                               WORLDKIND_IONNEBULA, WORLDKIND_BLACKHOLE, WORLDKIND_PROJECTILE};
    for (int64_t i = 0; i < 7; ++i) {
      game->WORLD.OBJECTS[i].ACTIVE = -1;
      game->WORLD.OBJECTS[i].KIND = kinds[i];
      game->WORLD.OBJECTS[i].X = 100.0 * static_cast<double>(i);
      game->WORLD.OBJECTS[i].Y = 50.0;
    }
    game->WORLD.COUNT = 7;
    game->SHIPCOUNT = 2;
    game->SHIPS[0].WORLDOBJECT = 0;
    game->SHIPS[1].WORLDOBJECT = 1;
    game->OPERATIONS.PARTICIPANTCOUNT = 2;
  }
  void TearDown() override {
    DRAWRECORD_STOP();
    OPERATIONSSTATE.OPERATIONSMAPYSCALE = savedScale;
    PRESENTATION.CAMPAIGNACTIVE = 0;
    OPERATIONSSTATE.BRIDGECAMERA = CLIENTMAPCAMERA{};
    HeadlessDisplay::TearDown();
  }
};

TEST_F(Contacts, CaptionsAndTransientTexts) {
  const std::pair<WORLDKIND, const char*> captions[] = {
      {WORLDKIND_SHIP, "Vessel"},
      {WORLDKIND_ASTEROIDS, "Debris"},
      {WORLDKIND_PROJECTILE, "Contact"},
      {WORLDKIND_PLANET, "World"},
      {WORLDKIND_STARBASE, "Station"},
      {WORLDKIND_NEUTRONSTAR, "Stellar Hazard"},
      {WORLDKIND_CORROSIVENEBULA, "Corrosive Nebula"},
      {WORLDKIND_DAMPENINGNEBULA, "Dampening Nebula"},
      {WORLDKIND_IONNEBULA, "Ion Nebula"},
      {WORLDKIND_BLACKHOLE, "Black Hole"},
      {WORLDKIND_QUANTUMSINGULARITY, "Quantum Singularity"},
      {WORLDKIND_CAUSTICNEBULA, "Caustic Nebula"}};
  for (const auto& [kind, caption] : captions)
    EXPECT_EQ(CLIENTPASSIVECONTACTKINDCAPTION(kind), caption) << WORLDKINDNUMBER(kind);

  struct Row {
    int record;  // 0 none, 1 drone, 2 plasma, 3 mine, 4 pod
    const char *name, *earlierName, *config, *earlierConfig;
  };
  const Row rows[] = {{0, "Contact", "Contact", "Contact", "Contact"},
                      {1, "Seeker Drone", "Drone", "SD", "dr"},
                      {2, "Plasma Charge", "Plasma Torpedo", "PC", "pl"},
                      {3, "Proximity Mine", "Mine", "PM", "mn"},
                      {4, "Countermeasure Pod", "EW Pod", "CM", "ew"}};
  for (const Row& row : rows) {
    game->DRONES[6] = {};
    game->PLASMAS[6] = {};
    game->HAZARDS[6] = {};
    if (row.record == 1) game->DRONES[6].ACTIVE = -1;
    if (row.record == 2) game->PLASMAS[6].ACTIVE = -1;
    if (row.record >= 3) game->HAZARDS[6].ACTIVE = -1, game->HAZARDS[6].KIND = row.record - 2;
    PRESENTATION.CONTENTSELECTION = 1;
    EXPECT_EQ(CLIENTTRANSIENTCONTACTNAME(*game, 6), row.name);
    EXPECT_EQ(CLIENTTRANSIENTCONTACTCONFIGURATION(*game, 6), row.config);
    PRESENTATION.CONTENTSELECTION = 0;
    EXPECT_EQ(CLIENTTRANSIENTCONTACTNAME(*game, 6), row.earlierName);
    EXPECT_EQ(CLIENTTRANSIENTCONTACTCONFIGURATION(*game, 6), row.earlierConfig);
  }
  game->DRONES[6].ACTIVE = -1;
  EXPECT_EQ(CLIENTTRANSIENTCONTACTNAME(*game, 7), "Contact");  // past the world's count
  EXPECT_EQ(CLIENTTRANSIENTCONTACTCONFIGURATION(*game, -1), "Contact");
}

TEST_F(Contacts, ReservingRefusesEmptyRectanglesAndAFullTable) {
  OPERATIONSRESERVELAYOUTRECTANGLE(table, 10, 10, 10, 20);
  OPERATIONSRESERVELAYOUTRECTANGLE(table, 10, 20, 30, 20);
  OPERATIONSRESERVELAYOUTRECTANGLE(table, 30, 10, 10, 20);
  EXPECT_EQ(table.COUNT, 0);
  for (int64_t i = 0; i < 95; ++i) OPERATIONSRESERVELAYOUTRECTANGLE(table, i, 0, i + 1, 1);
  EXPECT_EQ(table.COUNT, 90);
  EXPECT_EQ(table.LEFT[89], 89);
}

TEST_F(Contacts, ATagFindsTheFirstFreeCandidate) {
  const int64_t h = BACKEND_GETTEXTHEIGHT();
  ASSERT_EQ(h, 14) << "the candidates below assume the headless 14-pixel line";
  const int64_t ax = 200, ay = 100;
  // Nothing reserved: level with the anchor on its right.
  std::string text = "Ab";
  int64_t x = -1, y = -1;
  CLIENTPLACEMAPTAG(4, ax, ay, text, table, x, y, 0, 0, 640, 400);
  EXPECT_EQ(text, "Ab");
  EXPECT_EQ(x, ax + 12);
  EXPECT_EQ(y, ay - h / 2);
  ASSERT_EQ(table.COUNT, 1);
  const int64_t w = BACKEND_GETTEXTWIDTH("Ab");
  EXPECT_EQ(table.LEFT[0], x - 3);
  EXPECT_EQ(table.TOP[0], y - 2);
  EXPECT_EQ(table.RIGHT[0], x + w + 3);
  EXPECT_EQ(table.BOTTOM[0], y + h + 2);
  // Only the anchor's own square: with a 14-pixel line the candidates up to
  // 32 pixels above or below collide with it (with an 8-pixel line the one
  // 32 above would clear it), so the tag lands on candidate 10, 48 above.
  table.COUNT = 0;
  OPERATIONSRESERVELAYOUTRECTANGLE(table, ax - 21, ay - 21, ax + 21, ay + 21);
  CLIENTPLACEMAPTAG(4, ax, ay, text, table, x, y, 0, 0, 640, 400);
  EXPECT_EQ(x, ax + 12);
  EXPECT_EQ(y, ay - 48 - h / 2);
  EXPECT_EQ(table.COUNT, 2);
  // A second tag at the same anchor goes on: candidate 11, the left side.
  std::string second = "Ab";
  CLIENTPLACEMAPTAG(4, ax, ay, second, table, x, y, 0, 0, 640, 400);
  EXPECT_EQ(x, ax - w - 12);
  EXPECT_EQ(y, ay - 48 - h / 2);
  // Everything up to 48 pixels above and below taken on both sides: the tag
  // lands on the ring's farthest candidate, 64 above.
  table.COUNT = 0;
  OPERATIONSRESERVELAYOUTRECTANGLE(table, ax - 60, ay - 50, ax + 60, ay + 40);
  CLIENTPLACEMAPTAG(4, ax, ay, text, table, x, y, 0, 0, 640, 400);
  EXPECT_EQ(x, ax + 12);
  EXPECT_EQ(y, ay - 64 - h / 2);
  // Near the area's edge the candidate is clamped inside it; on the right
  // that would put the tag over its anchor, so it goes to the left instead.
  table.COUNT = 0;
  CLIENTPLACEMAPTAG(4, 630, 2, text, table, x, y, 0, 0, 640, 400);
  EXPECT_EQ(x, 630 - w - 12);
  EXPECT_EQ(y, 4);
  // Only where no side keeps clear of the anchor is the tag clamped over it.
  table.COUNT = 0;
  const int64_t narrow = w + 20;
  CLIENTPLACEMAPTAG(4, narrow / 2, 100, text, table, x, y, 0, 0, narrow, 400);
  EXPECT_EQ(text, "Ab");
  EXPECT_EQ(x, narrow - w - 5);
}

// Boxes closer than 4 pixels touch: a rectangle 4 pixels from the first
// candidate's box on any side leaves it free, 3 pixels away takes it.
TEST_F(Contacts, ATagKeepsFourPixelsFromWhatIsReserved) {
  const int64_t ax = 200, ay = 100, h = BACKEND_GETTEXTHEIGHT(), w = BACKEND_GETTEXTWIDTH("Ab");
  const int64_t x = ax + 12, y = ay - h / 2;
  const int64_t L = x - 3, T = y - 2, R = x + w + 3, B = y + h + 2;
  struct Case {
    const char* what;
    int64_t left, top, right, bottom;
    bool free;
  };
  const Case cases[] = {
      {"4 to the left", L - 20, T, L - 4, B, true},   {"3 to the left", L - 20, T, L - 3, B, false},
      {"4 to the right", R + 4, T, R + 20, B, true},  {"3 to the right", R + 3, T, R + 20, B, false},
      {"4 above", L, T - 20, R, T - 4, true},         {"3 above", L, T - 20, R, T - 3, false},
      {"4 below", L, B + 4, R, B + 20, true},         {"3 below", L, B + 3, R, B + 20, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    table.COUNT = 0;
    OPERATIONSRESERVELAYOUTRECTANGLE(table, c.left, c.top, c.right, c.bottom);
    std::string text = "Ab";
    int64_t tx = -1, ty = -1;
    CLIENTPLACEMAPTAG(4, ax, ay, text, table, tx, ty, 0, 0, 640, 400);
    EXPECT_EQ(tx == x && ty == y, c.free) << tx << ", " << ty;
  }
}

// A name wider than the area ends at the area's edge with "...", one word
// or several; where not even a letter and "..." fit, the tag becomes its
// number, and where that does not fit either, nothing.
TEST_F(Contacts, ATooWideTagEndsAtTheEdgeThenBecomesItsNumberThenNothing) {
  const std::string wide(40, 'W');
  const int64_t numberWidth = BACKEND_GETTEXTWIDTH("8");
  for (const std::string& name : {wide, std::string("WWWWWWW MMMMMMM WWWWWWW MMMMMMMMMM Docking Frame")}) {
    SCOPED_TRACE(name);
    for (const int64_t areaWidth : {BACKEND_GETTEXTWIDTH(name) + 9, BACKEND_GETTEXTWIDTH(name) / 2}) {
      SCOPED_TRACE(areaWidth);
      table.COUNT = 0;
      std::string text = name;
      int64_t x = -1, y = -1;
      CLIENTPLACEMAPTAG(7, 100, 100, text, table, x, y, 50, 50, areaWidth, 100);
      ASSERT_GT(text.size(), 3u);
      EXPECT_EQ(text.substr(text.size() - 3), "...");
      EXPECT_EQ(name.rfind(text.substr(0, text.size() - 3), 0), 0u) << text;
      EXPECT_GE(x, 55);
      EXPECT_LE(x + BACKEND_GETTEXTWIDTH(text), 50 + areaWidth - 5) << "the tag ends inside the area";
      EXPECT_EQ(table.COUNT, 1);
    }
  }
  // Room for the number but not for a letter and "...".
  ASSERT_GT(BACKEND_GETTEXTWIDTH("W..."), numberWidth);
  table.COUNT = 0;
  std::string text = wide;
  int64_t x = -1, y = -1;
  CLIENTPLACEMAPTAG(7, 100, 100, text, table, x, y, 50, 50, numberWidth + 10, 100);
  EXPECT_EQ(text, "8");
  EXPECT_EQ(table.COUNT, 1);
  table.COUNT = 0;
  text = wide;
  CLIENTPLACEMAPTAG(7, 100, 100, text, table, x, y, 50, 50, numberWidth + 9, 100);
  EXPECT_EQ(text, "");
  EXPECT_EQ(x, 0);
  EXPECT_EQ(y, 0);
  EXPECT_EQ(table.COUNT, 0);
  // Every candidate covered: the number fails too.
  OPERATIONSRESERVELAYOUTRECTANGLE(table, 0, 0, 640, 400);
  text = "Ab";
  x = y = -1;
  CLIENTPLACEMAPTAG(7, 100, 100, text, table, x, y, 0, 0, 640, 400);
  EXPECT_EQ(text, "");
  EXPECT_EQ(x, 0);
  // An empty text writes nothing.
  text.clear();
  x = y = -1;
  CLIENTPLACEMAPTAG(7, 100, 100, text, table, x, y, 0, 0, 640, 400);
  EXPECT_EQ(x, -1);
  EXPECT_EQ(y, -1);
}

TEST_F(Contacts, AFullTableStillPlacesTags) {
  for (int64_t i = 0; i < 90; ++i) OPERATIONSRESERVELAYOUTRECTANGLE(table, 600 + (i % 9) * 4, 300 + (i / 9) * 4, 602 + (i % 9) * 4, 302 + (i / 9) * 4);
  ASSERT_EQ(table.COUNT, 90);
  std::string text = "Ab";
  int64_t x = -1, y = -1;
  CLIENTPLACEMAPTAG(0, 100, 100, text, table, x, y, 0, 0, 640, 400);
  EXPECT_EQ(text, "Ab");
  EXPECT_EQ(x, 112);
  EXPECT_EQ(table.COUNT, 90);
}

TEST_F(Contacts, LeaderStart) {
  struct Row {
    int64_t fx, fy, tx, ty, offset, x, y;
  };
  const Row rows[] = {{10, 10, 10, 10, 17, 10, 10}, {10, 10, 10, 10, 1, 10, 10}, {0, 0, 100, 0, 17, 17, 0},
                      {0, 0, 0, -100, 12, 0, -12}, {0, 0, 30, 40, 10, 6, 8},     {0, 0, 3, 4, 5, 3, 4},
                      {5, 6, 100, 100, 0, 5, 6},   {5, 6, 100, 100, -3, 5, 6}};
  for (const Row& r : rows) {
    int64_t x = -99, y = -99;
    CLIENTMAPTAGLEADERSTART(r.fx, r.fy, r.tx, r.ty, r.offset, x, y);
    EXPECT_EQ(x, r.x) << r.fx << "," << r.fy << " -> " << r.tx << "," << r.ty << " by " << r.offset;
    EXPECT_EQ(y, r.y);
  }
}

TEST_F(Contacts, CampaignPinsTheTwoObjectsAfterTheShipsWhileAtFit) {
  game->WORLD.OBJECTS[2].Y = -50;
  game->WORLD.OBJECTS[3].Y = -50;
  game->WORLD.OBJECTS[4].Y = -50;
  EXPECT_EQ(CLIENTCONTACTPLOTY(*game, 2), -50);  // not a campaign
  PRESENTATION.CAMPAIGNACTIVE = -1;
  OPERATIONSSTATE.BRIDGECAMERA = CLIENTMAPCAMERA{};
  CLIENTFITMAP(OPERATIONSSTATE.BRIDGECAMERA);
  ASSERT_NE(CLIENTMAPATFIT(OPERATIONSSTATE.BRIDGECAMERA), 0);
  EXPECT_DOUBLE_EQ(CLIENTCONTACTPLOTY(*game, 2), 24.0);  // 12 pixels at scale 0.5
  EXPECT_DOUBLE_EQ(CLIENTCONTACTPLOTY(*game, 3), 24.0);
  EXPECT_EQ(CLIENTCONTACTPLOTY(*game, 4), -50);  // the third object after the ships
  game->WORLD.OBJECTS[3].KIND = WORLDKIND_PROJECTILE;               // a projectile is never pinned
  EXPECT_EQ(CLIENTCONTACTPLOTY(*game, 3), -50);
  OPERATIONSSTATE.BRIDGECAMERA.ZOOM = 2.0;  // zoomed in: the true position
  ASSERT_EQ(CLIENTMAPATFIT(OPERATIONSSTATE.BRIDGECAMERA), 0);
  EXPECT_EQ(CLIENTCONTACTPLOTY(*game, 2), -50);
}

TEST_F(Contacts, NearestObjectSkipsTheOwnShipAndStaticHazards) {
  game->PHASE = PHASE_OPERATIONS;
  game->OPERATIONS.ACTIVEPARTICIPANT = 0;
  game->OPERATIONS.AVAILABLE[0] = -1;
  const int64_t own = OPERATIONSGETACTIVEPARTICIPANT(game->OPERATIONS, *game);
  ASSERT_GE(own, 0);
  const int64_t ownObject = game->SHIPS[own].WORLDOBJECT;
  const WORLDOBJECT& self = game->WORLD.OBJECTS[ownObject];
  EXPECT_NE(CAMPAIGNFINDNEARESTTARGETSHIP(*game, self.X, self.Y, 24), ownObject);
  EXPECT_EQ(CAMPAIGNFINDNEARESTTARGETSHIP(*game, 400, 50, 24), -1);  // on the nebula
  EXPECT_EQ(CAMPAIGNFINDNEARESTTARGETSHIP(*game, 500, 50, 24), -1);  // on the black hole
  EXPECT_EQ(CAMPAIGNFINDNEARESTTARGETSHIP(*game, 300, 60, 24), 3);
  EXPECT_EQ(CAMPAIGNFINDNEARESTTARGETSHIP(*game, 300, 80, 24), -1);
  EXPECT_EQ(CAMPAIGNFINDNEARESTTARGETSHIP(*game, 250, 50, 50), 3);  // tie: the higher index
  EXPECT_EQ(CAMPAIGNFINDNEARESTTARGETSHIP(*game, 250, 50, -1), -1);
  game->WORLD.OBJECTS[3].ACTIVE = 0;
  EXPECT_EQ(CAMPAIGNFINDNEARESTTARGETSHIP(*game, 250, 50, 50), 2);
  // A slot past the world's count holds no contact, whatever was left in it.
  const int64_t past = game->WORLD.COUNT;
  ASSERT_LT(past, GAMEMAXOBJECTS);
  game->WORLD.OBJECTS[past] = game->WORLD.OBJECTS[2];
  game->WORLD.OBJECTS[past].ACTIVE = -1;
  game->WORLD.OBJECTS[past].X = 700;
  game->WORLD.OBJECTS[past].Y = 0;
  ASSERT_EQ(CAMPAIGNFINDNEARESTTARGETSHIP(*game, 700, 0, 10), -1);
  game->WORLD.COUNT += 1;
  EXPECT_EQ(CAMPAIGNFINDNEARESTTARGETSHIP(*game, 700, 0, 10), past) << "counted, it is one";
}

TEST_F(Contacts, PassiveContactSymbols) {
  const auto drawn = [&](int64_t object) {
    DRAWRECORD_START();
    CLIENTDRAWPASSIVECONTACT(*game, object, 100, 100);
    DRAWRECORD_STOP();
    return DRAWRECORD_LOG();
  };
  game->TERRAIN[2].CELLS[7 * 15 + 7] = 1;  // row 8, column 8: the centre
  game->TERRAIN[2].CELLS[0] = 1;           // row 1, column 1
  const auto rock = drawn(2);
  ASSERT_EQ(rock.size(), 2u);
  EXPECT_EQ(rock[0].ARGS, (std::vector<int64_t>{93, 93, CLIENTTERRAINCELLCOLOR(0, WORLDKIND_ASTEROIDS)}));
  EXPECT_EQ(rock[1].ARGS, (std::vector<int64_t>{100, 100, CLIENTTERRAINCELLCOLOR(0, WORLDKIND_ASTEROIDS)}));
  const auto nebula = drawn(4);
  ASSERT_EQ(nebula.size(), 3u);
  EXPECT_EQ(nebula[0].ARGS, (std::vector<int64_t>{97, 100, 3, 0xFFC67CEB, 0}));
  game->WORLD.OBJECTS[5].KIND = WORLDKIND_NEUTRONSTAR;
  const auto star = drawn(5);
  ASSERT_EQ(star.size(), 3u);
  EXPECT_EQ(star[0].ARGS, (std::vector<int64_t>{100, 100, 7, 0xFFFF9650, 0}));
  EXPECT_EQ(star[1].ARGS, (std::vector<int64_t>{90, 100, 110, 100, 0xFFFFBE5F}));
  const auto other = drawn(6);
  ASSERT_EQ(other.size(), 1u);
  EXPECT_EQ(other[0].ARGS, (std::vector<int64_t>{100, 100, 7, 0xFFAABED7, 0}));
  game->WORLD.OBJECTS[3].KIND = WORLDKIND_STARBASE;  // a station: a ship symbol at size 12, no engines
  EXPECT_FALSE(drawn(3).empty());
  EXPECT_TRUE(drawn(7).empty());
  EXPECT_TRUE(drawn(-1).empty());
  EXPECT_TRUE(CLIENTWORLDOBJECTHASPARTICIPANT(*game, 1));
  EXPECT_FALSE(CLIENTWORLDOBJECTHASPARTICIPANT(*game, 2));
  EXPECT_FALSE(CLIENTWORLDOBJECTHASPARTICIPANT(*game, 30));
}

}  // namespace
