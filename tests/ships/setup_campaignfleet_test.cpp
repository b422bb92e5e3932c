// The campaign fleet setup against a fake campaign: six lookups that answer
// fixed values, and a design the test writes. The real campaign's lookups are
// tried in the campaign's own tests.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "rules/opponents.h"
#include "ships/session.h"
#include "ships/setup_campaignfleet.h"

namespace {

// The fakes take no context argument, so a test steers them through these globals. They are read
// again on every lookup, which lets a test change one between two builds and see the second build
// differ.
GAMECAMPAIGNDESIGN gDesign;
// While this is false, fakeDesign reports no design, whatever gDesign still holds.
bool gHasDesign = false;
int64_t gSiteCount = 1;
int64_t gEmptyFleetSlot = -1;     // the fleet slot whose name is answered empty
int64_t gOddContact = -1;         // the site whose contact name is answered oddly
std::string gOddContactName;

// Yes is -1 and no is 0, the convention of the integer flags the tests read back, such as ACTIVE
// and ROBOT. The valid factions are 0 to 8.
int64_t fakeValid(int64_t f) { return f >= 0 && f <= 8 ? -1 : 0; }
// A valid faction is its own doctrine, so a test that builds for faction 3 gets doctrine 3. An
// invalid one falls back to 0.
int64_t fakeDoctrine(int64_t f) { return fakeValid(f) ? f : 0; }
int64_t fakeSiteCount(int64_t, int64_t) { return gSiteCount; }
// The empty answer is tested first, so it wins on the academy missions too. Past them the name
// spells out what was asked: faction 1, slot 0 gives "Ship 1-0" on mission 12, but "Ship 1--1" on
// mission 8, where -1 takes the slot's place.
std::string fakeFleetName(int64_t mission, int64_t slot, int64_t faction) {
  if (slot == gEmptyFleetSlot) return {};
  if (faction == 0 && mission <= 5) return "Academy Shuttle";
  return "Ship " + std::to_string(faction) + "-" + std::to_string(mission <= 11 ? -1 : slot);
}
// The arguments are spelled into the name, so "Contact 0-9-1" proves that the setup asked for
// faction 0, mission 9, site 1 in that order.
std::string fakeContactName(int64_t faction, int64_t mission, int64_t site) {
  if (site == gOddContact) return gOddContactName;
  return "Contact " + std::to_string(faction) + "-" + std::to_string(mission) + "-" + std::to_string(site);
}
// Both number arguments are ignored: the same design answers for any mission. Without a design the
// caller's own is left untouched.
int64_t fakeDesign(int64_t, int64_t, GAMECAMPAIGNDESIGN& design) {
  if (!gHasDesign) return 0;
  design = gDesign;
  return -1;
}

GAMECAMPAIGNLOOKUPS fakeLookups() {
  GAMECAMPAIGNLOOKUPS l;
  l.FACTIONISVALID = fakeValid;
  l.FACTIONDOCTRINE = fakeDoctrine;
  l.MISSIONSITECOUNT = fakeSiteCount;
  l.FLEETSHIPNAME = fakeFleetName;
  l.CONTACTNAME = fakeContactName;
  l.MISSIONDESIGN = fakeDesign;
  return l;
}

// Each test starts from the same fakes and a new match. Several builds in one test fill the same
// match, so they also show that a later setup replaces what an earlier one placed.
class CampaignFleetSetup : public ::testing::Test {
 protected:
  // gOddContactName is not reset here. It is read only when a site equals gOddContact, so whoever
  // sets that index sets the name with it.
  void SetUp() override {
    gDesign = GAMECAMPAIGNDESIGN{};
    gHasDesign = false;
    gSiteCount = 1;
    gEmptyFleetSlot = -1;
    gOddContact = -1;
    game = std::make_unique<GAMESTATE>();
  }
  bool build(int64_t fleet, int64_t mission, int64_t faction, bool opponents = true) {
    return GAMEINITIALIZECAMPAIGNFLEET(*game, fleet, mission, faction, opponents, fakeLookups());
  }
  // OpponentsAndTheScene shows where the values land: for the first entry 600 becomes the X place,
  // 9 the photon damage and 2 the deploy stock. Both entries begin with no bound order, the
  // closing -1.
  void twoOpponents() {
    gHasDesign = true;
    gDesign.OPPONENTCOUNT = 2;
    gDesign.OPPONENTS[0] = {"Picket One", 600, 300, 9, 2, 1, -1};
    gDesign.OPPONENTS[1] = {"Raider Two", 700, 350, 14, -1, 3, -1};
  }
  std::unique_ptr<GAMESTATE> game;
};

}  // namespace

TEST_F(CampaignFleetSetup, AcademyFleetOfTwoWithoutADesign) {
  ASSERT_TRUE(build(2, 3, 0));
  ASSERT_EQ(game->SHIPCOUNT, 2);
  // Two fleet ships come first as objects 0 and 1, then the one site as object 2.
  ASSERT_EQ(game->WORLD.COUNT, 3);
  const double places[2][2] = {{100, 100}, {220, 160}};
  for (int64_t i = 0; i < 2; ++i) {
    SCOPED_TRACE(i);
    const CLONESHIP& ship = game->SHIPS[i];
    EXPECT_EQ(ship.NAME.VIEW(), "Academy Shuttle");
    EXPECT_EQ(ship.CLASSCODE.VIEW(), "SVC-SHUTTLE");
    EXPECT_EQ(ship.CLASSCHAR, 'F');
    EXPECT_EQ(ship.ROBOT, 0);
    EXPECT_EQ(ship.WORLDOBJECT, i);
    EXPECT_EQ(game->WORLD.OBJECTS[i].X, places[i][0]);
    EXPECT_EQ(game->WORLD.OBJECTS[i].Y, places[i][1]);
    EXPECT_EQ(game->TEAM[i], 0);
  }
  const WORLDOBJECT& site = game->WORLD.OBJECTS[2];
  EXPECT_EQ(site.KIND, WORLDKIND_PLANET);
  EXPECT_EQ(site.X, 360.0);
  EXPECT_EQ(site.Y, 200.0);
  EXPECT_EQ(site.ACTIVE, -1);
  EXPECT_EQ(game->OBJECTNAME[2].VIEW(), "Contact 0-3-0");
  EXPECT_EQ(game->CLASSCHAR[2], 'F');
  // The generator is seeded from the setup's arguments, so the same campaign match starts alike
  // every time. The low word equals the faction here and in the fortress test.
  EXPECT_EQ(game->RANDOMWORDS.LOW, 0);
  EXPECT_EQ(game->RANDOMWORDS.HIGH, 3);
  EXPECT_EQ(game->PHASE, PHASE_ALLOCATION);
  // The site counts as an object but takes no part in operations, hence 3 objects and 2
  // participants.
  EXPECT_EQ(game->OBJECTCOUNT, 3);
  EXPECT_EQ(game->OPERATIONS.PARTICIPANTCOUNT, 2);
  EXPECT_TRUE(SESSIONGAMEISVALID(*game));
}

TEST_F(CampaignFleetSetup, FortressFleetOfFive) {
  ASSERT_TRUE(build(5, 12, 1));
  const char* codes[5] = {"BST-COMMAND", "BST-SURVEY", "BST-ESCORT", "BST-TENDER", "BST-CARRIER"};
  for (int64_t i = 0; i < 5; ++i) {
    SCOPED_TRACE(i);
    const CLONESHIP& ship = game->SHIPS[i];
    EXPECT_EQ(ship.CLASSCODE.VIEW(), codes[i]);
    EXPECT_EQ(ship.NAME.VIEW(), "Ship 1-" + std::to_string(i));
    EXPECT_EQ(ship.CLASSCHAR, 'B');
    // Slot 0, the command ship, is the stronger one: 4 more power, 30 more deflectors and 2 more
    // damage control than the other four slots, which are alike.
    EXPECT_EQ(ship.MAINPOWER, i == 0 ? 24 : 20);
    EXPECT_EQ(ship.DEFLECTORCOUNT, i == 0 ? 200 : 170);
    EXPECT_EQ(ship.DAMCONCAPACITY, i == 0 ? 12 : 10);
    EXPECT_EQ(ship.ENERGY.TOTAL, i == 0 ? 24 : 20);
    EXPECT_EQ(ship.MOVEMENT.SPEED, 1);
    EXPECT_EQ(ship.PHOTONDAMAGE, 20);
    EXPECT_EQ(ship.PHOTONACCURACY, 92);
    EXPECT_EQ(ship.DEPLOYSTOCK, 4);
    EXPECT_EQ(ship.SENSORRADIUS, 850.0);
  }
  EXPECT_EQ(game->RANDOMWORDS.LOW, 1);
  EXPECT_EQ(game->RANDOMWORDS.HIGH, 36);
  EXPECT_TRUE(SESSIONGAMEISVALID(*game));
}

TEST_F(CampaignFleetSetup, SoloShipTakesItsSlot) {
  gHasDesign = true;
  // SOLOSHIP counts from 1 while slots count from 0, so 3 means slot 2: the name ends in -2 and
  // the class is the escort.
  gDesign.SOLOSHIP = 3;
  ASSERT_TRUE(build(1, 14, 2));
  EXPECT_EQ(game->SHIPS[0].NAME.VIEW(), "Ship 2-2");
  EXPECT_EQ(game->SHIPS[0].CLASSCODE.VIEW(), "CRN-ESCORT");
  EXPECT_EQ(game->SHIPS[0].SENSORRADIUS, 1500.0);
  gDesign.SOLOSHIP = 2;
  ASSERT_TRUE(build(1, 14, 2));
  EXPECT_EQ(game->SHIPS[0].CLASSCODE.VIEW(), "CRN-SURVEY");
  EXPECT_EQ(game->SHIPS[0].SENSORRADIUS, 1800.0);
  // A fleet of more than one flies in slot order whatever the solo ship.
  ASSERT_TRUE(build(2, 14, 2));
  EXPECT_EQ(game->SHIPS[0].CLASSCODE.VIEW(), "CRN-COMMAND");
}

TEST_F(CampaignFleetSetup, RepelOrderMakesPhotonsWholeStep) {
  // Doctrine 3 lowers the main power from 15 to 11.
  ASSERT_TRUE(build(1, 8, 3));
  // This must be a copy: the next build fills the same match, and a reference would then show the
  // new ship.
  const CLONESHIP plain = game->SHIPS[0];
  EXPECT_EQ(plain.MAINPOWER, 11);
  EXPECT_EQ(plain.ENERGY.TOTAL, 11);
  EXPECT_EQ(plain.ENERGY.AVAILABLE, 3);
  EXPECT_EQ(plain.ENERGY.BANKS[plain.TRACTORBANK].ALLOCATED, 1);
  twoOpponents();
  gDesign.ORDERKINDS[1] = 11;  // repel, bound to opponent 0
  // BOUNDORDER is an index into ORDERKINDS, so 1 points at the repel order written just above.
  gDesign.OPPONENTS[0].BOUNDORDER = 1;
  ASSERT_TRUE(build(1, 8, 3));
  const CLONESHIP& ship = game->SHIPS[0];
  // The tractor gives up its one unit and the available energy rises from 3 to 4, leaving the sum
  // of the two as it was. The photon bank changes mode along with it.
  EXPECT_EQ(ship.ENERGY.BANKS[ship.TRACTORBANK].ALLOCATED, 0);
  EXPECT_EQ(ship.ENERGY.AVAILABLE, 4);
  EXPECT_NE(ship.ENERGY.BANKS[ship.PHOTONBANK].MODE, plain.ENERGY.BANKS[plain.PHOTONBANK].MODE);
  EXPECT_TRUE(SESSIONGAMEISVALID(*game));
  // A doctrine with energy to spare keeps the tractor's unit.
  ASSERT_TRUE(build(1, 8, 1));
  EXPECT_EQ(game->SHIPS[0].ENERGY.BANKS[game->SHIPS[0].TRACTORBANK].ALLOCATED, 1);
  // Bound to the second opponent only: no change.
  gDesign.OPPONENTS[0].BOUNDORDER = -1;
  // The repel order itself still stands in ORDERKINDS[1]; just its binding moves, so the first
  // opponent's binding is what decides.
  gDesign.OPPONENTS[1].BOUNDORDER = 1;
  ASSERT_TRUE(build(1, 8, 3));
  EXPECT_EQ(game->SHIPS[0].ENERGY.BANKS[game->SHIPS[0].TRACTORBANK].ALLOCATED, 1);
}

TEST_F(CampaignFleetSetup, OpponentsAndTheScene) {
  twoOpponents();
  gDesign.OPPONENTS[1].TRANSPORTERCAPACITY = -1;
  gSiteCount = 2;
  ASSERT_TRUE(build(2, 12, 4));
  ASSERT_EQ(game->SHIPCOUNT, 4);
  ASSERT_EQ(game->WORLD.COUNT, 6);
  const char* codes[2] = {"vdc-picket", "vdc-raider"};
  for (int64_t j = 0; j < 2; ++j) {
    SCOPED_TRACE(j);
    const CLONESHIP& ship = game->SHIPS[2 + j];
    // World objects run fleet, sites, opponents, while SHIPS holds no sites. With two of each,
    // ship 2 is object 4 and ship 3 is object 5.
    EXPECT_EQ(ship.WORLDOBJECT, 2 + 2 + j);
    EXPECT_EQ(ship.CLASSCODE.VIEW(), codes[j]);
    EXPECT_EQ(ship.ROBOT, -1);
    EXPECT_EQ(ship.CLASSCHAR, 'K');
    // TEAM is indexed by world object, not by ship number; the two differ once sites lie between.
    EXPECT_EQ(game->TEAM[ship.WORLDOBJECT], 1);
    EXPECT_EQ(GAMESHIPISCAMPAIGNOPPONENT(ship), -1);
  }
  EXPECT_EQ(game->SHIPS[2].NAME.VIEW(), "Picket One");
  EXPECT_EQ(game->WORLD.OBJECTS[4].X, 600.0);
  EXPECT_EQ(game->SHIPS[2].PHOTONDAMAGE, 9);
  EXPECT_EQ(game->SHIPS[2].DEPLOYSTOCK, 2);
  EXPECT_EQ(game->SHIPS[3].PHOTONDAMAGE, 14);
  EXPECT_EQ(game->SHIPS[3].DEPLOYSTOCK, 6) << "-1 keeps the training ship's own";
  EXPECT_EQ(game->CLASSCHAR[3], 'K') << "the second site";
  EXPECT_TRUE(SESSIONGAMEISVALID(*game));

  // Kinds 1, 2 and 3 give the picket, the interceptor and the raider.
  gDesign.OPPONENTS[0].KIND = 2;
  ASSERT_TRUE(build(2, 12, 4));
  EXPECT_EQ(game->SHIPS[2].CLASSCODE.VIEW(), "vdc-interceptor");
  gDesign.ORDERKINDS[2] = 12;  // a recover order bound to the raider
  // The bound recover order overrides the class that the kind would give: the raider keeps kind 3
  // yet becomes an escort.
  gDesign.OPPONENTS[1].BOUNDORDER = 2;
  ASSERT_TRUE(build(2, 12, 4));
  EXPECT_EQ(game->SHIPS[3].CLASSCODE.VIEW(), "vdc-escort");
  EXPECT_EQ(game->TEAM[5], 1) << "an escort by its order stays hostile";

  // With this flag both opponents become escorts on team 0, the fleet's side, including the first,
  // which has no bound order.
  gDesign.OPPONENTSWITHSCENE = 1;
  ASSERT_TRUE(build(2, 12, 4));
  for (int64_t j = 0; j < 2; ++j) {
    EXPECT_EQ(game->SHIPS[2 + j].CLASSCODE.VIEW(), "vdc-escort") << j;
    EXPECT_EQ(game->TEAM[4 + j], 0) << j;
  }
  // The design still lists two opponents, but the argument wins: 2 ships and 2 sites make 4
  // objects.
  ASSERT_TRUE(build(2, 12, 4, false));
  EXPECT_EQ(game->SHIPCOUNT, 2) << "opponents left out";
  EXPECT_EQ(game->WORLD.COUNT, 4);
}

TEST_F(CampaignFleetSetup, SitesAndHiddenSites) {
  gSiteCount = 2;
  gHasDesign = true;
  gDesign.SITES[0] = {"Named Port", 400, 300, 2};
  // The mask has one bit per site: 2 is bit 1, so site 1 is hidden and site 0 is not. A hidden
  // site keeps its object, so the numbering does not shift.
  gDesign.HIDDENSITEMASK = 2;
  ASSERT_TRUE(build(1, 9, 0));
  ASSERT_EQ(game->WORLD.COUNT, 3);
  EXPECT_EQ(game->WORLD.OBJECTS[1].KIND, WORLDKIND_STARBASE);
  EXPECT_EQ(game->WORLD.OBJECTS[1].X, 400.0);
  EXPECT_EQ(game->WORLD.OBJECTS[1].Y, 300.0);
  EXPECT_EQ(game->OBJECTNAME[1].VIEW(), "Contact 0-9-0") << "named by the contact lookup";
  EXPECT_EQ(game->WORLD.OBJECTS[1].ACTIVE, -1);
  EXPECT_EQ(game->WORLD.OBJECTS[2].ACTIVE, 0) << "site 1 hidden, in the world";
  EXPECT_EQ(game->OBJECTNAME[2].VIEW(), "Contact 0-9-1");
  // The design has no entry for site 1, so it gets the default place and kind.
  EXPECT_EQ(game->WORLD.OBJECTS[2].X, 520.0);
  EXPECT_EQ(game->WORLD.OBJECTS[2].Y, -20.0);
  EXPECT_EQ(game->WORLD.OBJECTS[2].KIND, WORLDKIND_PLANET);
  EXPECT_TRUE(SESSIONGAMEISVALID(*game));

  struct Case { int64_t site, mission; WORLDKIND kind; double x, y; };
  const Case defaults[] = {
      {0, 0, WORLDKIND_STARBASE, 360, 200}, {0, 8, WORLDKIND_STARBASE, 750, 260}, {0, 22, WORLDKIND_STARBASE, 780, 455},
      {0, 4, WORLDKIND_ASTEROIDS, 360, 200}, {0, 14, WORLDKIND_ASTEROIDS, 360, 200}, {0, 7, WORLDKIND_PLANET, 750, 260},
      {0, 19, WORLDKIND_PLANET, 780, 455},  {0, 5, WORLDKIND_PLANET, 360, 200},   {1, 12, WORLDKIND_ASTEROIDS, 520, -20},
      {1, 14, WORLDKIND_ASTEROIDS, 520, -20}, {1, 13, WORLDKIND_PLANET, 520, -20},
  };
  // The port and the mask remain in gDesign but are no longer handed out. gSiteCount is still 2,
  // which the rows for site 1 need.
  gHasDesign = false;
  for (const Case& c : defaults) {
    SCOPED_TRACE(c.mission);
    ASSERT_TRUE(build(1, c.mission, 1));
    // The single ship is object 0, so site 0 is object 1 and site 1 is object 2.
    const WORLDOBJECT& site = game->WORLD.OBJECTS[1 + c.site];
    EXPECT_EQ(site.KIND, c.kind);
    EXPECT_EQ(site.X, c.x);
    EXPECT_EQ(site.Y, c.y);
  }
  EXPECT_EQ(GAMECAMPAIGNSITEWORLDKIND(1), WORLDKIND_PLANET);
  EXPECT_EQ(GAMECAMPAIGNSITEWORLDKIND(2), WORLDKIND_STARBASE);
  EXPECT_EQ(GAMECAMPAIGNSITEWORLDKIND(3), WORLDKIND_ASTEROIDS);
  EXPECT_EQ(GAMECAMPAIGNSITEWORLDKIND(4), WORLDKIND_SHIP);
  EXPECT_EQ(GAMECAMPAIGNSITEWORLDKIND(0), WORLDKIND_PLANET);
}

TEST_F(CampaignFleetSetup, StaticHazards) {
  ASSERT_TRUE(build(1, 17, 6));
  // One ship and one site, then the mission's three clouds from object 2 on.
  ASSERT_EQ(game->WORLD.COUNT, 2 + 3);
  const double places[3][2] = {{360, 350}, {480, 280}, {555, 165}};
  for (int64_t i = 0; i < 3; ++i) {
    const int64_t slot = 2 + i;
    EXPECT_EQ(game->WORLD.OBJECTS[slot].KIND, WORLDKIND_CAUSTICNEBULA);
    EXPECT_EQ(game->OBJECTNAME[slot].VIEW(), "Caustic Nebula");
    // A hazard belongs to no faction, so its class letter is -1.
    EXPECT_EQ(game->CLASSCHAR[slot], -1);
    EXPECT_EQ(game->WORLD.OBJECTS[slot].X, places[i][0]);
    EXPECT_EQ(game->WORLD.OBJECTS[slot].Y, places[i][1]);
  }
  EXPECT_TRUE(SESSIONGAMEISVALID(*game));
  ASSERT_TRUE(build(1, 6, 0));
  EXPECT_EQ(game->WORLD.COUNT, 2);
  // A full world takes no hazard; one without a row needs no room.
  GAMESTATE& full = *game;
  while (full.WORLD.COUNT < GAMEMAXOBJECTS) ASSERT_TRUE(GAMEADDCAMPAIGNCONTACT(full, "Filler", WORLDKIND_ASTEROIDS, 0, 0, -1));
  EXPECT_FALSE(GAMEADDCAMPAIGNSTATICHAZARDS(full, 6, 17));
  EXPECT_TRUE(GAMEADDCAMPAIGNSTATICHAZARDS(full, 6, 16));
  ASSERT_TRUE(build(1, 7, 0));
  // The build starts the full world afresh: one ship, one site and three clouds.
  EXPECT_EQ(game->WORLD.COUNT, 5);
  EXPECT_EQ(game->OBJECTNAME[2].VIEW(), "Corrosive Nebula");
}

TEST_F(CampaignFleetSetup, CodesAndProfiles) {
  // The arguments are mission, slot and faction. Mission 5 gives a shuttle even for slot 3 and
  // mission 6 a cutter for slot 0, while mission 12 falls back to the cutter for a slot outside
  // the fleet.
  EXPECT_EQ(GAMECAMPAIGNFLEETASSETCODE(5, 3, 8), "ZEP-SHUTTLE");
  EXPECT_EQ(GAMECAMPAIGNFLEETASSETCODE(6, 0, 7), "ANO-CUTTER");
  EXPECT_EQ(GAMECAMPAIGNFLEETASSETCODE(23, 4, 5), "ORI-CARRIER");
  EXPECT_EQ(GAMECAMPAIGNFLEETASSETCODE(12, 5, 6), "RIM-CUTTER");
  EXPECT_EQ(GAMECAMPAIGNFLEETASSETCODE(12, -1, 6), "RIM-CUTTER");
  EXPECT_EQ(GAMECAMPAIGNFLEETASSETCODE(12, 0, 9), "");
  const char letters[] = "FBCGKORXZ";
  // The letter's place in the string is the faction number, so K stands for faction 4. The loop
  // ends before the string's closing zero.
  for (int64_t f = 0; f < 9; ++f) EXPECT_EQ(GAMECAMPAIGNFACTIONCLASSCODE(f), letters[f]);
  EXPECT_EQ(GAMECAMPAIGNFACTIONCLASSCODE(9), 0);
  EXPECT_EQ(GAMECAMPAIGNFACTIONCLASSCODE(-1), 0);

  ASSERT_TRUE(build(1, 0, 0));
  CLONESHIP ship = game->SHIPS[0];
  const CLONESHIP before = ship;
  const GAMECAMPAIGNLOOKUPS lookups = fakeLookups();
  EXPECT_FALSE(GAMEAPPLYCAMPAIGNDOCTRINESHIPPROFILE(ship, 0, 5, lookups));
  EXPECT_FALSE(GAMEAPPLYCAMPAIGNDOCTRINESHIPPROFILE(ship, 0, -1, lookups));
  EXPECT_FALSE(GAMEAPPLYCAMPAIGNDOCTRINESHIPPROFILE(ship, 9, 0, lookups));
  // Lowering the power from 15 to 11 must take 4 units out of the available energy. With 2 left
  // the profile is refused, and the main power must not have changed by then.
  ship.ENERGY.AVAILABLE = 2;  // doctrine 3 needs 4 of it back
  EXPECT_FALSE(GAMEAPPLYCAMPAIGNDOCTRINESHIPPROFILE(ship, 3, 0, lookups));
  EXPECT_EQ(ship.MAINPOWER, before.MAINPOWER);
  ship.ENERGY.AVAILABLE = before.ENERGY.AVAILABLE;
  ASSERT_TRUE(GAMEAPPLYCAMPAIGNDOCTRINESHIPPROFILE(ship, 7, 4, lookups));
  EXPECT_EQ(ship.MAINPOWER, 13);
  EXPECT_EQ(ship.DEPLOYSTOCK, 12);
  EXPECT_EQ(ship.SENSORRADIUS, 1600.0);
  EXPECT_EQ(ship.MOVEMENT.SPEED, 3);
  // The energy total falls by the same 2 units as the main power, so the two stay in step.
  EXPECT_EQ(ship.ENERGY.TOTAL, before.ENERGY.TOTAL - 2);
}

TEST_F(CampaignFleetSetup, RefusalsLeaveTheCallersMatchAsItWas) {
  // A lambda without captures converts to a plain function pointer, so arrange can reach the
  // globals and nothing else.
  struct Case { const char* what; int64_t fleet, mission, faction; void (*arrange)(); bool noLookups; };
  const Case cases[] = {
      {"fleet of 0", 0, 3, 0, [] {}, false},
      {"fleet of 6", 6, 3, 0, [] {}, false},
      {"mission 24", 1, 24, 0, [] {}, false},
      {"mission -1", 1, -1, 0, [] {}, false},
      {"faction 9", 1, 3, 9, [] {}, false},
      {"faction -1", 1, 3, -1, [] {}, false},
      {"no lookups", 1, 3, 0, [] {}, true},
      {"an empty fleet ship name", 3, 14, 2, [] { gEmptyFleetSlot = 2; }, false},
      {"three opponents", 1, 14, 2, [] { gHasDesign = true; gDesign.OPPONENTCOUNT = 3; }, false},
      {"an empty name for site 1", 1, 14, 2, [] { gSiteCount = 2; gOddContact = 1; gOddContactName = ""; }, false},
      // The setup places at most 12 objects, so the world never fills up
      // inside it; a contact the world refuses stands for that here.
      {"a site name the world refuses", 2, 17, 6, [] { gOddContact = 0; gOddContactName.assign(81, 'n'); }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Called by hand so that one case's globals do not leak into the next.
    SetUp();
    ASSERT_TRUE(GAMEINITIALIZETRAINING(*game));
    // A match already under way, unlike a new one, shows up any partial clearing or overwriting.
    // It must be set before the copy is taken.
    game->SUBTURN = 3;
    const auto before = std::make_unique<GAMESTATE>(*game);
    c.arrange();
    const GAMECAMPAIGNLOOKUPS lookups = c.noLookups ? GAMECAMPAIGNLOOKUPS{} : fakeLookups();
    EXPECT_FALSE(GAMEINITIALIZECAMPAIGNFLEET(*game, c.fleet, c.mission, c.faction, true, lookups));
    // The whole state is compared, so a refusal that comes late, such as the third ship's empty
    // name, must leave no trace of the ships before it.
    EXPECT_TRUE(GAMESTATEEQUAL(*game, *before));
  }
}
