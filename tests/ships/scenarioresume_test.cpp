// Resuming an earlier-game scenario saved during operations: the sub-turn it
// resumes at, the restored drones, torpedoes, mines and pods, and the saved
// states that make a scenario start fresh or be refused.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "rules/gamestate.h"
#include "ships/scenario_fixture.h"
#include "ships/scenariosetup.h"
#include "ships/session.h"

namespace {

// The outcome of one setup: refused (caller's match unchanged), a fresh
// start, or a resumption.
enum OUTCOME { REFUSED, FRESH, RESUMED };

// Runs one setup on a match that already holds a duel and sorts the outcome. RESUMED asks for
// operations, no allocating ship and an active drone in slot 2. A resumed world whose record is a
// plasma torpedo, mine or pod is therefore reported as FRESH, and tests of those look at the match
// itself.
OUTCOME Start(const SCENARIOWORLDSTATE& world, std::unique_ptr<GAMESTATE>& game) {
  game = std::make_unique<GAMESTATE>();
  // Filled first, so that a setup which cleared the match before refusing would be caught by the
  // comparison.
  EXPECT_TRUE(GAMEINITIALIZELOCALDUEL(*game));
  auto before = std::make_unique<GAMESTATE>(*game);
  if (!GAMEINITIALIZESCENARIO(*game, world)) {
    EXPECT_TRUE(GAMESTATEEQUAL(*game, *before)) << "a refused scenario changed the caller's match";
    return REFUSED;
  }
  EXPECT_TRUE(SESSIONGAMEISVALID(*game));
  return game->PHASE == PHASE_OPERATIONS && game->ALLOCATINGSHIP == -1 && game->DRONES[2].ACTIVE != 0 ? RESUMED
                                                                                                   : FRESH;
}

// Replaces the fixture's drone by a hazard of `kind` owned by object `owner`
// (1-based) with the saved damage and strength.
void MakeHazard(SCENARIOWORLDSTATE& w, int64_t kind, int16_t owner, int16_t damage, int16_t strength) {
  // The object in slot 2 stays a projectile; only its record changes. Link, target, distance and
  // range are zeroed so that nothing of the drone remains.
  w.TEMPORARYRECORDS[2] = {kind, damage, strength, 0, 0, owner, 0, 0};
}

}  // namespace

TEST(ScenarioResume, SavedSubturnGivesTheMatchSubturn) {
  struct Case { int64_t saved; int64_t subturn; };
  // The saved sub-turn counts down while the match counts up, so the match value is 10 minus the
  // saved one: 10 gives 0, 1 gives 9 and 5 gives 5. The call that converts back must return the
  // saved number.
  for (const Case& c : {Case{10, 0}, Case{1, 9}, Case{5, 5}}) {
    SCOPED_TRACE(c.saved);
    auto w = SCENARIOFIXTURERESUMABLE(c.saved);
    std::unique_ptr<GAMESTATE> game;
    ASSERT_EQ(Start(*w, game), RESUMED);
    EXPECT_EQ(game->SUBTURN, c.subturn);
    EXPECT_EQ(SIMULATIONGETORIGINALSUBTURNNUMBER(*game), c.saved);
    const DRONEPROJECTILERECORD& d = game->DRONES[2];
    // Saved references count from 1 with 0 for none, while the match counts from 0 with -1 for
    // none. The drone's saved owner 0 becomes -1, and its saved target 1 becomes object 0.
    EXPECT_EQ(d.OWNER, -1);
    EXPECT_EQ(d.TARGET, 0);
    EXPECT_EQ(d.SLOT, 2);
    EXPECT_EQ(d.DAMAGE, 12);
    EXPECT_EQ(d.STRENGTH, 6);
    EXPECT_EQ(d.RANGE, 200);
    // The match enters operations directly, so a participant must already be selected.
    EXPECT_GE(game->OPERATIONS.ACTIVEPARTICIPANT, 0);
  }
}

// On a resumption the setup places the saved allocations itself, and the saved speeds are taken as
// they stand: 6 reaches the second ship although its profile gives a warp speed of 5.
TEST(ScenarioResume, SavedAllocationsAndSpeedsReachTheShips) {
  auto w = SCENARIOFIXTURERESUMABLE(7);
  w->SHIPPROFILES[0].DEVICES[8].ALLOCATED = 5;  // deflectors
  w->SHIPPROFILES[0].WEAPONS[1].ALLOCATED = 3;  // photons
  w->SHIPPROFILES[1].DEVICES[0].ALLOCATED = 6;  // warp
  w->SPEEDS[0] = 3;
  w->SPEEDS[1] = 6;
  std::unique_ptr<GAMESTATE> game;
  ASSERT_EQ(Start(*w, game), RESUMED);
  const CLONESHIP& a = game->SHIPS[0];
  EXPECT_EQ(a.ENERGY.BANKS[a.DEFLECTORBANK].ALLOCATED, 5);
  // The deflector allocation is held twice, in the bank and in the deflector record, and the two
  // must agree.
  EXPECT_EQ(a.DEFLECTOR.ALLOCATION, 5);
  EXPECT_EQ(a.ENERGY.BANKS[a.PHOTONBANK].ALLOCATED, 3);
  EXPECT_EQ(a.MOVEMENT.SPEED, 3);
  const CLONESHIP& b = game->SHIPS[1];
  EXPECT_EQ(b.ENERGY.BANKS[b.WARPBANK].ALLOCATED, 6);
  EXPECT_EQ(b.MOVEMENT.SPEED, 6);
}

TEST(ScenarioResume, PlasmaTorpedoAndHazards) {
  struct Case { const char* what; std::function<void(SCENARIOWORLDSTATE&)> change; OUTCOME outcome; };
  // Slots count from 0 and saved references from 1, so the record in slot 2 is object 3: owner or
  // target 3 is the object itself, and 4 lies past the end. Object 1 is of class F and object 2 of
  // class K like the projectile, which is why a mine owned by 1 is refused. A drone must have
  // range left, so distance 200 of 200 fails.
  const Case cases[] = {
      {"a plasma torpedo in flight",
       [](SCENARIOWORLDSTATE& w) { w.TEMPORARYRECORDS[2] = {SCENARIOTEMPORARY_PLASMA, 40, 20, 0, 1, 0, 0, 300}; },
       RESUMED},
      {"a mine of strength 7", [](SCENARIOWORLDSTATE& w) { MakeHazard(w, SCENARIOTEMPORARY_MINE, 2, 50, 7); },
       RESUMED},
      {"a mine of strength 11", [](SCENARIOWORLDSTATE& w) { MakeHazard(w, SCENARIOTEMPORARY_MINE, 2, 50, 11); },
       REFUSED},
      {"a mine of damage 40", [](SCENARIOWORLDSTATE& w) { MakeHazard(w, SCENARIOTEMPORARY_MINE, 2, 40, 7); },
       REFUSED},
      {"a mine of strength 0", [](SCENARIOWORLDSTATE& w) { MakeHazard(w, SCENARIOTEMPORARY_MINE, 2, 50, 0); },
       REFUSED},
      {"a pod of strength 20", [](SCENARIOWORLDSTATE& w) { MakeHazard(w, SCENARIOTEMPORARY_POD, 2, 0, 20); },
       RESUMED},
      {"a mine of another class than its owner",
       [](SCENARIOWORLDSTATE& w) { MakeHazard(w, SCENARIOTEMPORARY_MINE, 1, 50, 7); }, REFUSED},
      {"a pod owned by a planet",
       [](SCENARIOWORLDSTATE& w) {
         // Lands in slot 3, hence owner 4 below. It shares the pod's class K, so a difference of
         // class cannot be the reason for the refusal.
         SCENARIOFIXTUREADD(w, WORLDKIND_PLANET, "Rock", "", 'K', false);
         // An object without this mark stops the scenario from resuming, which would hide the rule
         // under test.
         w.ORIGINALRECORD[3] = -1;
         MakeHazard(w, SCENARIOTEMPORARY_POD, 4, 0, 20);
       },
       REFUSED},
      {"a pod owned by itself", [](SCENARIOWORLDSTATE& w) { MakeHazard(w, SCENARIOTEMPORARY_POD, 3, 0, 20); },
       REFUSED},
      {"thirty objects, the most a scenario holds",
       [](SCENARIOWORLDSTATE& w) {
         // Adding an object raises OBJECTCOUNT, which ends the loop. Each new planet needs its
         // saved-state mark, or the full world would not resume.
         while (w.OBJECTCOUNT < SCENARIOMAXOBJECTS) {
           const int64_t k = SCENARIOFIXTUREADD(w, WORLDKIND_PLANET, "Rock " + std::to_string(w.OBJECTCOUNT), "", 'K', false);
           w.ORIGINALRECORD[k] = -1;
         }
       },
       RESUMED},
      {"a drone aimed at itself", [](SCENARIOWORLDSTATE& w) { w.TEMPORARYRECORDS[2].TARGET = 3; }, REFUSED},
      {"a drone aimed past the scenario", [](SCENARIOWORLDSTATE& w) { w.TEMPORARYRECORDS[2].TARGET = 4; },
       REFUSED},
      {"a drone that has flown its range", [](SCENARIOWORLDSTATE& w) { w.TEMPORARYRECORDS[2].DISTANCE = 200; },
       REFUSED},
      {"a drone at saved speed 0", [](SCENARIOWORLDSTATE& w) { w.SPEEDS[2] = 0; }, REFUSED},
      {"a record of kind 5", [](SCENARIOWORLDSTATE& w) { w.TEMPORARYRECORDS[2].KIND = 5; }, REFUSED},
      {"an allocation its bank cannot take",
       [](SCENARIOWORLDSTATE& w) { w.SHIPPROFILES[0].DEVICES[0].ALLOCATED = 3; }, REFUSED},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto w = SCENARIOFIXTURERESUMABLE(6);
    c.change(*w);
    std::unique_ptr<GAMESTATE> game;
    const OUTCOME outcome = Start(*w, game);
    if (c.outcome == RESUMED) {
      // Checked on the match and not through `outcome`, since Start recognizes a resumption by its
      // drone alone.
      ASSERT_EQ(game->PHASE, PHASE_OPERATIONS);
      EXPECT_EQ(game->ALLOCATINGSHIP, -1);
      EXPECT_EQ(SIMULATIONGETORIGINALSUBTURNNUMBER(*game), 6);
      // Slot 2 may be active in just one of the three tables. A sum of 2 would mean a record
      // restored as two kinds, 0 that it was lost.
      const int64_t active = (game->DRONES[2].ACTIVE != 0) + (game->PLASMAS[2].ACTIVE != 0) +
                             (game->HAZARDS[2].ACTIVE != 0);
      EXPECT_EQ(active, 1);
    } else {
      EXPECT_EQ(outcome, c.outcome);
    }
  }
}

TEST(ScenarioResume, MineKeepsItsSavedStrength) {
  auto w = SCENARIOFIXTURERESUMABLE(6);
  MakeHazard(*w, SCENARIOTEMPORARY_MINE, 2, 50, 7);
  std::unique_ptr<GAMESTATE> game;
  Start(*w, game);
  const ENVIRONMENTALHAZARDRECORD& h = game->HAZARDS[2];
  ASSERT_NE(h.ACTIVE, 0);
  EXPECT_EQ(h.KIND, 1);
  // Saved owner 2 is object 1 in the match.
  EXPECT_EQ(h.OWNER, 1);
  EXPECT_EQ(h.DAMAGE, 50);
  EXPECT_EQ(h.STRENGTH, 7);
}

// States that are not resumable: without temporary records the scenario
// starts fresh, with them it is refused.
TEST(ScenarioResume, NotResumable) {
  struct Case { const char* what; std::function<void(SCENARIOWORLDSTATE&)> change; };
  // Saved sub-turns 0 and 11 lie just outside the range 1 to 10 that can resume.
  const Case cases[] = {
      {"saved sub-turn 0", [](SCENARIOWORLDSTATE& w) { w.SAVEDSUBTURN = 0; }},
      {"saved sub-turn 11", [](SCENARIOWORLDSTATE& w) { w.SAVEDSUBTURN = 11; }},
      {"not saved during operations", [](SCENARIOWORLDSTATE& w) { w.HASSAVEDSUBTURN = 0; }},
      {"saved speed -1", [](SCENARIOWORLDSTATE& w) { w.SPEEDS[0] = -1; }},
      {"saved speed 11", [](SCENARIOWORLDSTATE& w) { w.SPEEDS[1] = 11; }},
      {"an object without its saved state", [](SCENARIOWORLDSTATE& w) { w.ORIGINALRECORD[1] = 0; }},
      {"a ship without an embedded profile", [](SCENARIOWORLDSTATE& w) { w.HASSHIPPROFILE[1] = 0; }},
      {"a planet with a temporary record",
       [](SCENARIOWORLDSTATE& w) {
         SCENARIOFIXTUREADD(w, WORLDKIND_PLANET, "Rock", "", 'K', false);
         w.ORIGINALRECORD[3] = -1;
         w.TEMPORARYRECORDS[3] = {SCENARIOTEMPORARY_MINE, 50, 7, 0, 0, 2, 0, 0};
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto w = SCENARIOFIXTURERESUMABLE(6);
    c.change(*w);
    std::unique_ptr<GAMESTATE> game;
    auto probe = std::make_unique<GAMESTATE>();
    // The check takes the object kinds from the match and the saved state from the scenario, so
    // the world is copied in before asking.
    probe->WORLD = w->WORLD;
    EXPECT_FALSE(GAMECANRESUMEORIGINALOPERATIONS(*probe, *w));
    EXPECT_EQ(Start(*w, game), REFUSED) << "the drone record cannot exist outside operations";
    // Without the drone the same scenario starts a fresh first turn.
    auto fresh = SCENARIOFIXTURERESUMABLE(6);
    c.change(*fresh);
    // The kind has to change along with the record, because a projectile object without a record
    // is refused as well.
    fresh->WORLD.OBJECTS[2].KIND = WORLDKIND_ASTEROIDS;
    fresh->TEMPORARYRECORDS[2] = {};
    // The planet row puts a second record in slot 3, which clearing slot 2 does not remove, so
    // that scenario is still refused.
    const bool planetCarriesOne = GAMESCENARIOHASTEMPORARYRECORDS(*fresh);
    EXPECT_EQ(Start(*fresh, game), planetCarriesOne ? REFUSED : FRESH);
    if (!planetCarriesOne) {
      EXPECT_EQ(game->PHASE, PHASE_ALLOCATION);
      EXPECT_EQ(game->ALLOCATINGSHIP, 0);
    }
  }
}

TEST(ScenarioResume, ResumabilityReadsTheMatchKinds) {
  auto w = SCENARIOFIXTURERESUMABLE(6);
  auto game = std::make_unique<GAMESTATE>();
  game->WORLD = w->WORLD;
  // Having records and being able to resume are separate questions. A scenario that has them but
  // cannot resume is refused.
  EXPECT_TRUE(GAMECANRESUMEORIGINALOPERATIONS(*game, *w));
  EXPECT_TRUE(GAMESCENARIOHASTEMPORARYRECORDS(*w));
  // The same slot read as a ship in the match: a ship carries no record.
  game->WORLD.OBJECTS[2].KIND = WORLDKIND_SHIP;
  EXPECT_FALSE(GAMECANRESUMEORIGINALOPERATIONS(*game, *w));
  // A record beyond the object count is not the scenario's.
  auto v = SCENARIOFIXTUREWORLD();
  v->TEMPORARYRECORDS[5].KIND = SCENARIOTEMPORARY_MINE;
  EXPECT_FALSE(GAMESCENARIOHASTEMPORARYRECORDS(*v));
}

TEST(ScenarioResume, RestoreRefusalLeavesTheMatch) {
  auto w = SCENARIOFIXTURERESUMABLE(6);
  w->TEMPORARYRECORDS[2].TARGET = 3;  // itself
  auto game = std::make_unique<GAMESTATE>();
  game->WORLD = w->WORLD;
  auto before = std::make_unique<GAMESTATE>(*game);
  // Calls the restore step without the setup around it, so the step itself must leave the match
  // unchanged when it refuses.
  EXPECT_FALSE(GAMERESTORESCENARIOTEMPORARYRECORDS(*game, *w));
  EXPECT_TRUE(GAMESTATEEQUAL(*game, *before));
}
