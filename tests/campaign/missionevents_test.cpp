/*
 * Drives a running mission with batches of game events and checks what they do to progress,
 * objective states, the script, the failure flag and the batch itself. Small cases use a Playing,
 * which skips the build and holds hand-made objectives, and add a match where distances matter;
 * the last test goes the full way from catalog to success. The runtime holds definitions and
 * progress, the campaign state holds whether an objective is closed (0), open (1) or done (2), and
 * both must be passed together. A batch is also an output: a completed objective adds its own
 * notice to it.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "campaign/campaignfleet.h"
#include "campaign/missionevents.h"
#include "campaign/missionperformance.h"
#include "missionbuild.h"
#include "rules/hazards.h"
#include "support/match_builder.h"

namespace {

// The part of an objective these cases vary. A target of -1 accepts events about any object, and a
// distinct of 0 asks for no different ships.
struct Objective {
  int64_t kind;
  int64_t required;
  int64_t target = -1;
  int64_t distinct = 0;
};

// A mission in play: faction 0, mission 12, one fleet ship, one site, the
// given objectives all open, and a script.
struct Playing {
  CAMPAIGNMISSIONRUNTIME runtime;
  CAMPAIGNSTATE state;

  // The default script's one rule waits for mission_start, which these cases do not send unless
  // they call CAMPAIGNMISSIONSTART, so it stays out of the way of the counting.
  explicit Playing(std::initializer_list<Objective> objectives,
                   const std::string& script = "idle|mission_start|0|dialogue|0|0|Under way\n") {
    CAMPAIGNMISSIONRESETRUNTIME(runtime);
    runtime.FACTION = 0;
    runtime.MISSION = 12;
    runtime.FLEETCOUNT = 1;
    runtime.SITECOUNT = 1;
    // Kept equal to runtime.MISSION: a state that names another mission is refused, as the start
    // test shows with 13.
    state.CURRENTMISSION = 12;
    state.CHECKPOINTMISSION = 12;
    int64_t i = 0;
    for (const Objective& o : objectives) {
      CAMPAIGNMISSIONSETOBJECTIVE(runtime, i, "o" + std::to_string(i), "Objective.", o.kind, o.required, o.target,
                                  o.distinct);
      // Opened by hand because no start has run. Tests of a closed objective set the entry back to
      // 0 afterwards.
      state.OBJECTIVES[i] = 1;
      ++i;
    }
    runtime.OBJECTIVECOUNT = i;
    MISSIONSCRIPT parsed;
    // An EXPECT and not an ASSERT, since a fatal assertion returns from its function and cannot be
    // used in a constructor.
    EXPECT_EQ(MISSIONSCRIPTPARSE(parsed, script), -1);
    MISSIONSCRIPTSHAREDSET(runtime.SCRIPT, parsed);
    // Marks the mission as under way. The start tests put this back to 0 before they call the
    // start.
    runtime.ACTIVE = -1;
  }
};

// A match with ship 0 at (100, 100) and the site (object 1) at (400, 100),
// in the operations phase.
std::unique_ptr<GAMESTATE> siteMatch() {
  // The order of adding matters: the ship comes first and is object 0, the site then is object 1.
  // This agrees with a Playing's one ship and one site. The two lie exactly 300 units apart.
  auto game = FIXTUREMATCH();
  FIXTUREADDSHIP(*game, FIXTURESHIP::CRUISER, 0, 100, 100, "Runner");
  FIXTUREADDOBJECT(*game, WORLDKIND_STARBASE, 400, 100, "Site");
  EXPECT_TRUE(FIXTUREBEGINOPERATIONS(*game));
  return game;
}

}  // namespace

TEST(MissionEvents, TriggersForEventKinds) {
  // Indexed by event kind, with the script trigger as the value and 0 for none. Kinds 5 to 14 give
  // triggers 2 to 11 in order; 18 and 24 share trigger 9 with kind 12.
  const int64_t expected[31] = {0, 0, 0, 0, 0, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 0, 0, 0, 9, 0, 0, 0, 0, 0, 9, 0, 0, 0,
                                0, 0, 0};
  for (int64_t kind = 0; kind <= 30; ++kind) EXPECT_EQ(CAMPAIGNMISSIONTRIGGERFOREVENT(kind), expected[kind]) << kind;
}

TEST(MissionEvents, EmptyBatchRunsOnlyStationAndPickupChecks) {
  // The turn_changed rule would leave "Said" as the dialogue if the script ran, so the empty
  // dialogue below proves that it did not.
  Playing p({{2, 2}}, "talk|turn_changed|1|dialogue|0|0|Said\n");
  p.runtime.PROGRESS[0] = 1;
  GAMEEVENTBATCH batch = TESTBATCH({});
  // An empty batch is still a success, not a refusal, and it leaves the progress and the
  // performance figures as they were.
  ASSERT_EQ(CAMPAIGNMISSIONAPPLYEVENTS(p.runtime, p.state, batch, nullptr), -1);
  EXPECT_EQ(p.runtime.PROGRESS[0], 1);
  EXPECT_EQ(p.runtime.SCRIPTSTATE.DIALOGUE, "");
  EXPECT_EQ(p.runtime.PERFORMANCE.ACCEPTED, 0);
  EXPECT_EQ(batch.COUNT, 0);
}

TEST(MissionEvents, RepairPointsAreSharedInIndexOrder) {
  Playing p({{18, 2}, {18, 4}});
  // Five points in one event: the first objective needs 2 and is filled, the remaining 3 go to the
  // second, which needs 4 and stays open.
  GAMEEVENTBATCH batch = TESTBATCH({TESTEVENT(18, 0, -1, 5)});
  ASSERT_EQ(CAMPAIGNMISSIONAPPLYEVENTS(p.runtime, p.state, batch, nullptr), -1);
  EXPECT_EQ(p.runtime.PROGRESS[0], 2);
  EXPECT_EQ(p.runtime.PROGRESS[1], 3);
  EXPECT_EQ(p.state.OBJECTIVES[0], 2);
  EXPECT_EQ(p.state.OBJECTIVES[1], 1);
  ASSERT_EQ(batch.COUNT, 2) << "the completion's event";
  EXPECT_EQ(batch.EVENTS[1].KIND, 14);
  EXPECT_EQ(batch.EVENTS[1].SHIP, 0);
  EXPECT_EQ(batch.EVENTS[1].TARGET, -1);
  // The notice carries the objective's index in VALUE1 and its new state in VALUE2. The second
  // objective did not finish, so there is just this one.
  EXPECT_EQ(batch.EVENTS[1].VALUE1, 0);
  EXPECT_EQ(batch.EVENTS[1].VALUE2, 2);

  Playing closed({{18, 2}, {18, 4}});
  closed.state.OBJECTIVES[0] = 0;  // not yet open: takes its points all the same
  GAMEEVENTBATCH again = TESTBATCH({TESTEVENT(18, 0, -1, 5)});
  ASSERT_EQ(CAMPAIGNMISSIONAPPLYEVENTS(closed.runtime, closed.state, again, nullptr), -1);
  EXPECT_EQ(closed.runtime.PROGRESS[0], 2);
  EXPECT_EQ(closed.state.OBJECTIVES[0], 0) << "reaching the count while closed does not complete";
}

TEST(MissionEvents, CountingRules) {
  struct Case {
    const char* what;
    Objective objective;
    std::vector<GAMEEVENT> events;
    int64_t progress;
    int64_t state;
  };
  // Event arguments are kind, ship, target and two values; a move has its whole distance in the
  // second, so 3.9 arrives as 3 and misses the minimum of 4. With distinct 2 of 3, the first two
  // counts need different ships: ship 0 gives 1, ship 0 again gives nothing, ship 1 gives 2, and
  // then any ship may give the third. A repel hit with second value 1 settles the fight and fills
  // the count to 3 at once, though it brings a single hit.
  const Case cases[] = {
      {"a 3.9-unit move (distance 3) is ignored", {2, 1}, {TESTEVENT(2, 0, -1, 0, 3)}, 0, 1},
      {"a 4-unit move counts", {2, 1}, {TESTEVENT(2, 0, -1, 0, 4)}, 1, 2},
      {"distinct 2 of 3: a second reading by ship 0 waits", {6, 3, -1, 2}, {TESTEVENT(6, 0, 1), TESTEVENT(6, 0, 1)}, 1, 1},
      {"distinct 2 of 3: ship 1 counts", {6, 3, -1, 2}, {TESTEVENT(6, 0, 1), TESTEVENT(6, 0, 1), TESTEVENT(6, 1, 1)}, 2, 1},
      {"distinct 2 of 3: then any ship", {6, 3, -1, 2},
       {TESTEVENT(6, 0, 1), TESTEVENT(6, 1, 1), TESTEVENT(6, 0, 1)}, 3, 2},
      {"distinct: ship 5 is outside the evidence", {6, 3, -1, 2}, {TESTEVENT(6, 5, 1)}, 0, 1},
      {"kind 12 never counts", {12, 1}, {TESTEVENT(12, 0, -1, 4)}, 0, 1},
      {"kind 24 with damage 0", {12, 1}, {TESTEVENT(24, 0, 1, 0)}, 0, 1},
      {"kind 24 with damage counts as a hit", {12, 1}, {TESTEVENT(24, 0, 1, 3)}, 1, 2},
      {"another target", {8, 1, 1}, {TESTEVENT(8, 0, 2)}, 0, 1},
      {"the target", {8, 1, 1}, {TESTEVENT(8, 0, 1)}, 1, 2},
      {"repel: hits counted", {30, 3, 2}, {TESTEVENT(30, 0, 2, 2)}, 2, 1},
      {"repel: a settling hit completes", {30, 3, 2}, {TESTEVENT(30, 0, 2, 1, 1)}, 3, 2},
      {"repel: not by a fleet ship", {30, 3, 2}, {TESTEVENT(30, 1, 2, 2)}, 0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Playing p({c.objective});
    GAMEEVENTBATCH batch;
    GAMEEVENTBATCHINITIALIZE(batch);
    // All events of a case go into one batch, so a rule such as distinct ships must already hold
    // between two events of the same batch.
    for (const GAMEEVENT& e : c.events) batch.EVENTS[batch.COUNT++] = e;
    ASSERT_EQ(CAMPAIGNMISSIONAPPLYEVENTS(p.runtime, p.state, batch, nullptr), -1);
    EXPECT_EQ(p.runtime.PROGRESS[0], c.progress);
    EXPECT_EQ(p.state.OBJECTIVES[0], c.state);
  }
}

TEST(MissionEvents, RecoverProgressDropsWhenTheShipLeaves) {
  auto game = siteMatch();
  Playing p({{5, 3, 1}});
  // The helper sets no order kind, ship or circle. The station check needs all three, together
  // with a target and a match.
  p.runtime.OBJECTIVES[0].ORDERKIND = CAMPAIGNORDERRECOVER;
  p.runtime.OBJECTIVES[0].ACTINGSHIP = 0;
  p.runtime.OBJECTIVES[0].RADIUS = 50;
  p.runtime.PROGRESS[0] = 2;
  // 420 is 20 units from the site at 400 and inside the radius of 50; the 300 used below is 100
  // units away.
  game->WORLD.OBJECTS[game->SHIPS[0].WORLDOBJECT].X = 420;
  // Without events the station check still runs, so a ship that drifts off is noticed even when
  // nothing else happens.
  GAMEEVENTBATCH batch = TESTBATCH({});
  ASSERT_EQ(CAMPAIGNMISSIONAPPLYEVENTS(p.runtime, p.state, batch, game.get()), -1);
  EXPECT_EQ(p.runtime.PROGRESS[0], 2) << "on station";
  game->WORLD.OBJECTS[game->SHIPS[0].WORLDOBJECT].X = 300;
  ASSERT_EQ(CAMPAIGNMISSIONAPPLYEVENTS(p.runtime, p.state, batch, game.get()), -1);
  // The whole progress of 2 is lost, not one step of it: the watch at the site must be unbroken.
  EXPECT_EQ(p.runtime.PROGRESS[0], 0) << "left the circle";
  ASSERT_EQ(CAMPAIGNMISSIONAPPLYEVENTS(p.runtime, p.state, batch, nullptr), -1) << "no match: nothing checked";
}

TEST(MissionEvents, ShipAtSiteAndCircles) {
  auto game = siteMatch();
  // The ship stands at 100 and the site at 400, so 300.0 touches the edge and 299.5 falls short.
  // Numbers that name no ship or object answer 0 and must not be used as an index.
  EXPECT_EQ(CAMPAIGNMISSIONSHIPATSITE(*game, 0, 1, 300.0), -1) << "exactly the radius is inside";
  EXPECT_EQ(CAMPAIGNMISSIONSHIPATSITE(*game, 0, 1, 299.5), 0);
  EXPECT_EQ(CAMPAIGNMISSIONSHIPATSITE(*game, 1, 1, 999.0), 0) << "no such ship";
  EXPECT_EQ(CAMPAIGNMISSIONSHIPATSITE(*game, 0, 2, 999.0), 0) << "no such object";
  EXPECT_EQ(CAMPAIGNMISSIONSHIPATSITE(*game, 0, -1, 999.0), 0);

  Playing p({{2, 1, 1}});
  p.runtime.OBJECTIVES[0].RADIUS = 50;
  GAMEEVENTBATCH far = TESTBATCH({TESTEVENT(2, 0, -1, 0, 10)});
  ASSERT_EQ(CAMPAIGNMISSIONAPPLYEVENTS(p.runtime, p.state, far, game.get()), -1);
  EXPECT_EQ(p.runtime.PROGRESS[0], 0) << "the move ends outside the circle";
  // Now 40 units from the site, inside the radius of 50.
  game->WORLD.OBJECTS[game->SHIPS[0].WORLDOBJECT].X = 360;
  GAMEEVENTBATCH near = TESTBATCH({TESTEVENT(2, 0, -1, 0, 10)});
  // A circle cannot be measured without a match, so the move is not counted. It is not an error
  // either: the call succeeds, and the batch is unchanged and can be applied again below.
  ASSERT_EQ(CAMPAIGNMISSIONAPPLYEVENTS(p.runtime, p.state, near, nullptr), -1);
  EXPECT_EQ(p.runtime.PROGRESS[0], 0) << "no match, no circle";
  ASSERT_EQ(CAMPAIGNMISSIONAPPLYEVENTS(p.runtime, p.state, near, game.get()), -1);
  EXPECT_EQ(p.runtime.PROGRESS[0], 1);
}

// A tow is delivered when its own object ends inside the site's circle; a
// lock on any other object, however close to the site, is not the delivery.
TEST(MissionEvents, ADeliveredTowIsTheObjectivesOwnObject) {
  auto game = siteMatch();
  // The cargo lies exactly 30 units from the site, on the edge of the circle. The buoy is closer,
  // at 10, so distance alone would favor the wrong object.
  const int64_t towed = FIXTUREADDOBJECT(*game, WORLDKIND_STARBASE, 430, 100, "Cargo");
  const int64_t other = FIXTUREADDOBJECT(*game, WORLDKIND_STARBASE, 410, 100, "Buoy");
  ASSERT_GE(towed, 2);
  ASSERT_GE(other, 2);
  // The objective's target is the object being towed and not the place to bring it. The place is
  // the mission's site, object 1 here.
  Playing p({{GAMEEVENT_TOWLOCK, 1, towed}});
  CAMPAIGNMISSIONOBJECTIVEDEFINITION& objective = p.runtime.OBJECTIVES[0];
  objective.ORDERKIND = CAMPAIGNORDERDELIVERTOW;
  objective.RADIUS = 30;
  struct Case {
    const char* what;
    int64_t target;
    double towedX;
    int64_t fits;
  };
  const Case cases[] = {
      {"the objective's object at the circle's edge", towed, 430, -1},
      {"another object inside the circle", other, 430, 0},
      {"the objective's object just outside", towed, 430.5, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Set for each case, because the last one moves the cargo out by half a unit to 30.5.
    game->WORLD.OBJECTS[towed].X = c.towedX;
    EXPECT_EQ(CAMPAIGNMISSIONEVENTFITSORDER(p.runtime, objective, TESTEVENT(GAMEEVENT_TOWLOCK, 0, c.target), game.get()),
              c.fits);
  }
  // Through the whole step: the other object's lock leaves the count at 0.
  game->WORLD.OBJECTS[towed].X = 430;
  GAMEEVENTBATCH batch = TESTBATCH({TESTEVENT(GAMEEVENT_TOWLOCK, 0, other)});
  ASSERT_EQ(CAMPAIGNMISSIONAPPLYEVENTS(p.runtime, p.state, batch, game.get()), -1);
  EXPECT_EQ(p.runtime.PROGRESS[0], 0);
  EXPECT_EQ(p.state.OBJECTIVES[0], 1);
}

// A berth is one of the mission's sites, the objects just past the fleet's
// ships: the fleet ship's own object below them and the object past them are
// no berth, however close the docking ship is.
TEST(MissionEvents, ABerthIsOneOfTheMissionsSites) {
  auto game = siteMatch();
  const int64_t past = FIXTUREADDOBJECT(*game, WORLDKIND_STARBASE, 395, 100, "Beyond");
  ASSERT_EQ(past, 2);
  // The ship is 10 units from the site and 5 from the object beyond it, both well within the
  // radius of 50. Distance therefore cannot explain a refusal in the table; the object's number
  // must.
  game->WORLD.OBJECTS[game->SHIPS[0].WORLDOBJECT].X = 390;
  struct Case { const char* what; int64_t order, objectiveTarget, berth, fits; };
  // With one ship and one site the berths are the objects from 1 to 1. A first berth leaves the
  // choice open with target -1, while the other berth must match the target the objective already
  // names.
  const Case cases[] = {
      {"the first berth at the site", CAMPAIGNORDERFIRSTBERTH, -1, 1, -1},
      {"one below the sites: the fleet's own object", CAMPAIGNORDERFIRSTBERTH, -1, 0, 0},
      {"one past the sites", CAMPAIGNORDERFIRSTBERTH, -1, 2, 0},
      {"the other berth at its site", CAMPAIGNORDEROTHERBERTH, 1, 1, -1},
      {"the other berth named past the sites", CAMPAIGNORDEROTHERBERTH, 2, 2, 0},
      {"the other berth at another site than its own", CAMPAIGNORDEROTHERBERTH, 2, 1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Playing p({{GAMEEVENT_DOCKED, 1, c.objectiveTarget}});
    CAMPAIGNMISSIONOBJECTIVEDEFINITION& objective = p.runtime.OBJECTIVES[0];
    objective.ORDERKIND = c.order;
    objective.RADIUS = 50;
    EXPECT_EQ(CAMPAIGNMISSIONEVENTFITSORDER(p.runtime, objective, TESTEVENT(GAMEEVENT_DOCKED, 0, c.berth), game.get()),
              c.fits);
  }
}

// A pod counts where it lands inside the objective's circle, the world's
// first object like any other; a number at or past the world's count names
// no object, whatever a stale slot there holds.
TEST(MissionEvents, APodCountsOnlyForAnObjectOfTheWorld) {
  auto game = siteMatch();
  const int64_t site = FIXTUREADDOBJECT(*game, WORLDKIND_STARBASE, 110, 100, "Drop");
  ASSERT_GE(site, 2);
  const int64_t past = game->WORLD.COUNT;
  // The next line writes to the slot just past the objects in use, so the array must still have
  // room there.
  ASSERT_LT(past, GAMEMAXOBJECTS);
  // The copy has the site's own position. Without the check against the world's count, this slot
  // would pass the distance test.
  game->WORLD.OBJECTS[past] = game->WORLD.OBJECTS[site];  // a stale slot right at the site
  Playing p({{GAMEEVENT_DEPLOYED, 1, site}});
  CAMPAIGNMISSIONOBJECTIVEDEFINITION& objective = p.runtime.OBJECTIVES[0];
  objective.RADIUS = 30;
  struct Case { const char* what; int64_t pod; int64_t fits; };
  // Object 0 is a real object and must not be mistaken for none, which is -1. It lies at 100, ten
  // units from the site at 110 and inside the radius of 30.
  const Case cases[] = {
      {"the first object, ten units from the site", 0, -1},
      {"the site's own object", site, -1},
      {"one past the world's objects", past, 0},
      {"no object", -1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(CAMPAIGNMISSIONEVENTFITSORDER(p.runtime, objective, TESTEVENT(GAMEEVENT_DEPLOYED, 0, c.pod, HAZARDKINDPOD),
                                            game.get()),
              c.fits);
  }
}

// Without a target an objective takes any event of its kind; with one and no
// circle, only the event that names that object.
TEST(MissionEvents, AnObjectiveWithoutATargetFitsAnyEvent) {
  // No radius is set, so no position is needed and the match may be null.
  Playing p({{GAMEEVENT_HAIL, 1}});
  CAMPAIGNMISSIONOBJECTIVEDEFINITION& objective = p.runtime.OBJECTIVES[0];
  struct Case { const char* what; int64_t target, eventTarget, fits; };
  const Case cases[] = {
      {"no target, the event names an object", -1, 7, -1},
      {"no target, the event names none", -1, -1, -1},
      {"the event names the target", 3, 3, -1},
      {"the event names another object", 3, 7, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    objective.TARGET = c.target;
    EXPECT_EQ(CAMPAIGNMISSIONEVENTFITSORDER(p.runtime, objective, TESTEVENT(GAMEEVENT_HAIL, 0, c.eventTarget), nullptr),
              c.fits);
  }
}

// A batch may carry objective notices from an earlier step of the same
// command: they are not the mission's appends, so the command's own events
// after them still count in the review.
TEST(MissionEvents, EarlierObjectiveNoticesLeaveTheOwnEventsCounted) {
  // A reading objective, which neither the notice nor the hails can advance. Nothing completes, so
  // the batch must keep its three events.
  Playing p({{GAMEEVENT_SCANSTAGE, 2}});
  GAMEEVENTBATCH batch =
      TESTBATCH({TESTEVENT(CAMPAIGNEVENTOBJECTIVECHANGED, 0, 0), TESTEVENT(GAMEEVENT_HAIL), TESTEVENT(GAMEEVENT_HAIL)});
  ASSERT_EQ(CAMPAIGNMISSIONAPPLYEVENTS(p.runtime, p.state, batch, nullptr), -1);
  EXPECT_EQ(batch.COUNT, 3) << "nothing appended";
  EXPECT_EQ(p.runtime.PERFORMANCE.HAILS, 2);
}

// The slot past the objectives in use may hold an older mission's open
// objective: no event, no station check and no reported figure reaches it.
TEST(MissionEvents, TheSlotPastTheCountIsLeftAlone) {
  auto game = siteMatch();
  Playing p({{GAMEEVENT_HAIL, 2}});
  // Filling a slot does not raise OBJECTIVECOUNT, which the assertion below confirms. The slot
  // would match the hail in kind, target and state, and the count alone keeps it out.
  CAMPAIGNMISSIONSETOBJECTIVE(p.runtime, 1, "old", "Old.", GAMEEVENT_HAIL, 2, -1, 0);
  p.state.OBJECTIVES[1] = 1;
  ASSERT_EQ(p.runtime.OBJECTIVECOUNT, 1);
  GAMEEVENTBATCH batch = TESTBATCH({TESTEVENT(GAMEEVENT_HAIL)});
  ASSERT_EQ(CAMPAIGNMISSIONAPPLYEVENTS(p.runtime, p.state, batch, game.get()), -1);
  EXPECT_EQ(p.runtime.PROGRESS[0], 1);
  EXPECT_EQ(p.runtime.PROGRESS[1], 0) << "the hail is not counted past the count";
  // A recover order there, off station, keeps its progress.
  p.runtime.OBJECTIVES[1].ORDERKIND = CAMPAIGNORDERRECOVER;
  p.runtime.PROGRESS[1] = 1;
  GAMEEVENTBATCH again = TESTBATCH({TESTEVENT(GAMEEVENT_HAIL)});
  ASSERT_EQ(CAMPAIGNMISSIONAPPLYEVENTS(p.runtime, p.state, again, game.get()), -1);
  EXPECT_EQ(p.runtime.PROGRESS[1], 1) << "no station check past the count";
  // Two hails have already brought objective 0 to 2, so its figure only repeats what is reached.
  // The figure for slot 1 would raise it from 1 to 2 if it were taken.
  const int64_t reported[2] = {2, 2};
  ASSERT_EQ(CAMPAIGNMISSIONAPPLYREPORTEDPROGRESS(p.runtime, p.state, again, reported, 2), -1);
  EXPECT_EQ(p.runtime.PROGRESS[0], 2);
  EXPECT_EQ(p.runtime.PROGRESS[1], 1) << "a figure past the count is not taken";
  EXPECT_EQ(p.state.OBJECTIVES[1], 1);
}

TEST(MissionEvents, ReportedProgress) {
  {
    Playing p({{6, 3, 1}, {2, 2}});
    p.runtime.PROGRESS[0] = 2;
    GAMEEVENTBATCH batch = TESTBATCH({TESTEVENT(1, 0, -1)});
    // The first figure falls from 2 to 1, which an ordinary objective may not do. The second would
    // be valid alone, yet it must not be applied: all figures are checked before any is stored.
    const int64_t lower[2] = {1, 2};
    EXPECT_EQ(CAMPAIGNMISSIONAPPLYREPORTEDPROGRESS(p.runtime, p.state, batch, lower, 2), 0);
    EXPECT_EQ(p.runtime.PROGRESS[0], 2);
    EXPECT_EQ(p.runtime.PROGRESS[1], 0) << "refused as a whole";
    // Here the second figure, 3, is above the 2 that objective requires.
    const int64_t above[2] = {3, 3};
    EXPECT_EQ(CAMPAIGNMISSIONAPPLYREPORTEDPROGRESS(p.runtime, p.state, batch, above, 2), 0);
    EXPECT_EQ(CAMPAIGNMISSIONAPPLYREPORTEDPROGRESS(p.runtime, p.state, batch, lower, 1), 0) << "too few entries";
    // Raises the first objective from 2 to its required 3, which completes it, and the second from
    // 0 to 1, which leaves it open.
    const int64_t fine[2] = {3, 1};
    ASSERT_EQ(CAMPAIGNMISSIONAPPLYREPORTEDPROGRESS(p.runtime, p.state, batch, fine, 2), -1);
    EXPECT_EQ(p.state.OBJECTIVES[0], 2);
    EXPECT_EQ(p.runtime.PROGRESS[1], 1);
    GAMEEVENTBATCH empty = TESTBATCH({});
    EXPECT_EQ(CAMPAIGNMISSIONAPPLYREPORTEDPROGRESS(p.runtime, p.state, empty, fine, 2), 0) << "an empty batch";
  }
  {
    Playing p({{5, 3, 1}});
    // The order kind makes the difference: a recover watch can be broken, so a lower figure is a
    // legitimate report for it.
    p.runtime.OBJECTIVES[0].ORDERKIND = CAMPAIGNORDERRECOVER;
    p.runtime.PROGRESS[0] = 2;
    GAMEEVENTBATCH batch = TESTBATCH({TESTEVENT(1, 0, -1)});
    const int64_t dropped[1] = {0};
    ASSERT_EQ(CAMPAIGNMISSIONAPPLYREPORTEDPROGRESS(p.runtime, p.state, batch, dropped, 1), -1);
    EXPECT_EQ(p.runtime.PROGRESS[0], 0) << "an open recover objective may drop";
  }
  {
    Playing p({{8, 1, 1}});
    // Progress and state are separate. The figure is stored in full, but completing requires the
    // objective to be open.
    p.state.OBJECTIVES[0] = 0;
    GAMEEVENTBATCH batch = TESTBATCH({TESTEVENT(1, 0, -1)});
    const int64_t reached[1] = {1};
    ASSERT_EQ(CAMPAIGNMISSIONAPPLYREPORTEDPROGRESS(p.runtime, p.state, batch, reached, 1), -1);
    EXPECT_EQ(p.runtime.PROGRESS[0], 1);
    EXPECT_EQ(p.state.OBJECTIVES[0], 0) << "a closed objective does not complete";
  }
  for (const int64_t count : {0, 5}) {
    SCOPED_TRACE(count);
    Playing p({{8, 1, 1}});
    p.runtime.OBJECTIVECOUNT = count;
    GAMEEVENTBATCH batch = TESTBATCH({TESTEVENT(1, 0, -1)});
    // Five entries cover both counts, so the refusal cannot come from too short a list. Nothing
    // may be appended to the batch either.
    const int64_t reported[5] = {};
    EXPECT_EQ(CAMPAIGNMISSIONAPPLYREPORTEDPROGRESS(p.runtime, p.state, batch, reported, 5), 0)
        << "one to four objectives take reported progress";
    EXPECT_EQ(batch.COUNT, 1);
  }
}

// The window lasts two turn changes, each sent as an event of kind 5. The first leaves the mission
// running; the second fails it unless objective 2, the pickup, is already done.
TEST(MissionEvents, PickupWatchesRunOut) {
  for (const bool pickedUp : {false, true}) {
    SCOPED_TRACE(pickedUp ? "objective 2 done" : "objective 2 open");
    Playing p({{8, 1, 1}, {8, 1, 1}, {11, 1, 1}});
    p.runtime.PICKUPWATCHES = 2;
    p.runtime.PICKUPEXPIRYTEXT = "The window closed";
    // Finishing the pickup beforehand is what disarms the window; the same two turn changes then
    // pass without effect on FAILED.
    if (pickedUp) p.state.OBJECTIVES[2] = 2;
    GAMEEVENTBATCH first = TESTBATCH({TESTEVENT(5, -1, -1)});
    ASSERT_EQ(CAMPAIGNMISSIONAPPLYEVENTS(p.runtime, p.state, first, nullptr), -1);
    EXPECT_EQ(p.runtime.FAILED, 0);
    GAMEEVENTBATCH second = TESTBATCH({TESTEVENT(5, -1, -1)});
    ASSERT_EQ(CAMPAIGNMISSIONAPPLYEVENTS(p.runtime, p.state, second, nullptr), -1);
    EXPECT_EQ(p.runtime.FAILED, pickedUp ? 0 : -1);
    if (!pickedUp) {
      EXPECT_EQ(p.runtime.SUCCEEDED, 0);
      EXPECT_EQ(CAMPAIGNMISSIONGETPERFORMANCEMESSAGE(p.runtime), "The window closed");
      GAMEEVENTBATCH third = TESTBATCH({TESTEVENT(5, -1, -1)});
      EXPECT_EQ(CAMPAIGNMISSIONAPPLYEVENTS(p.runtime, p.state, third, nullptr), 0) << "a failed mission stops";
    }
  }
}

TEST(MissionEvents, StartOpensTheFleetObjective) {
  // The script opens objective 0 alone, so whatever else is open after the start was opened by the
  // start itself.
  Playing p({{2, 1}, {2, 1}, {2, 1}, {2, 2}}, "go|mission_start|0|set_objective|0|1|Go\n");
  for (int64_t& s : p.state.OBJECTIVES) s = 0;
  p.runtime.ACTIVE = 0;
  // An old event is left in the batch to show that the start empties it before use.
  GAMEEVENTBATCH batch = TESTBATCH({TESTEVENT(2, 0, -1)});
  ASSERT_EQ(CAMPAIGNMISSIONSTART(p.runtime, p.state, batch), -1);
  EXPECT_EQ(batch.COUNT, 0);
  EXPECT_EQ(p.state.OBJECTIVES[0], 1);
  EXPECT_EQ(p.state.OBJECTIVES[1], 0);
  // The fourth slot opens from the beginning next to the scripted first one, while the second
  // stays closed until the script's chain reaches it.
  EXPECT_EQ(p.state.OBJECTIVES[3], 1);
  EXPECT_EQ(p.runtime.ACTIVE, -1);
  p.state.CURRENTMISSION = 13;
  EXPECT_EQ(CAMPAIGNMISSIONSTART(p.runtime, p.state, batch), 0) << "another mission";
}

// A mission of a single order starts as one of four does; one of none does
// not.
TEST(MissionEvents, AMissionOfOneOrderStarts) {
  // With a single objective there is no fourth slot to open, and the start must not need one.
  Playing p({{2, 1}}, "go|mission_start|0|set_objective|0|1|Go\n");
  for (int64_t& s : p.state.OBJECTIVES) s = 0;
  p.runtime.ACTIVE = 0;
  ASSERT_EQ(p.runtime.OBJECTIVECOUNT, 1);
  GAMEEVENTBATCH batch = TESTBATCH({});
  ASSERT_EQ(CAMPAIGNMISSIONSTART(p.runtime, p.state, batch), -1);
  EXPECT_EQ(p.state.OBJECTIVES[0], 1);
  EXPECT_EQ(p.runtime.ACTIVE, -1);
  // Returned to the state before a start, so the unchanged 0 below shows that a refusal does not
  // mark the mission as under way.
  p.runtime.ACTIVE = 0;
  p.runtime.OBJECTIVECOUNT = 0;
  EXPECT_EQ(CAMPAIGNMISSIONSTART(p.runtime, p.state, batch), 0);
  EXPECT_EQ(p.runtime.ACTIVE, 0);
}

// The completion's own objective_changed run sees its event even when the
// batch is full; with a presentation event in the batch, that one gives way.
TEST(MissionEvents, FullBatchDoesNotStallTheMission) {
  for (const bool presentation : {false, true}) {
    SCOPED_TRACE(presentation ? "with a tactical effect" : "no presentation event");
    // Objective 1 can open only through the script's rule, which runs on objective_changed and
    // asks for objective 0 in state 2. If a full batch swallowed the completion, the mission would
    // be stuck here.
    Playing p({{8, 1, 1}, {9, 1, 1}},
              "next|objective_changed|0|set_objective|1|1|Next|objective_state|0|2\n");
    p.state.OBJECTIVES[1] = 0;
    GAMEEVENTBATCH batch;
    GAMEEVENTBATCHINITIALIZE(batch);
    // This event completes objective 0, and the loop then fills the batch to its capacity of 32.
    batch.EVENTS[batch.COUNT++] = TESTEVENT(8, 0, 1);
    while (batch.COUNT < 32) batch.EVENTS[batch.COUNT++] = TESTEVENT(17, 0, -1);
    if (presentation) batch.EVENTS[20] = TESTEVENT(27, 0, -1);
    ASSERT_EQ(CAMPAIGNMISSIONAPPLYEVENTS(p.runtime, p.state, batch, nullptr), -1);
    EXPECT_EQ(p.state.OBJECTIVES[0], 2);
    EXPECT_EQ(p.state.OBJECTIVES[1], 1) << "the next objective opened";
    EXPECT_EQ(batch.COUNT, 32);
    // Either way one event is lost. Without a presentation event it is the notice itself, and slot
    // 31 keeps its kind 17; otherwise the event from slot 20 is dropped, the later ones move down
    // and the notice, kind 14, takes slot 31.
    EXPECT_EQ(batch.LOST, 1);
    EXPECT_EQ(batch.EVENTS[31].KIND, presentation ? 14 : 17);
    // Counts the events of kind 17: 31 beside the one that completes the objective, or 30 when
    // slot 20 held the presentation event instead.
    EXPECT_EQ(p.runtime.PERFORMANCE.ALLOCATIONS, presentation ? 30 : 31) << "the given-up event was the command's";
  }
}

// An objective's change takes the sequence of the batch's first event; an
// empty batch has none to give, whatever its first slot still holds.
TEST(MissionEvents, AnObjectiveChangeTakesTheBatchsSequence) {
  for (const int64_t count : {0, 1}) {
    SCOPED_TRACE(count);
    GAMEEVENTBATCH batch;
    GAMEEVENTBATCHINITIALIZE(batch);
    batch.EVENTS[0] = TESTEVENT(GAMEEVENT_COMMAND);
    batch.EVENTS[0].SEQUENCE = 77;
    // With a count of 0, slot 0 still holds the sequence 77 but is not part of the batch, so
    // copying it would give the notice a false origin.
    batch.COUNT = count;
    ASSERT_EQ(CAMPAIGNMISSIONAPPENDOBJECTIVEEVENT(batch, 2, CAMPAIGNOBJECTIVEDONE), -1);
    ASSERT_EQ(batch.COUNT, count + 1);
    const GAMEEVENT& added = batch.EVENTS[count];
    EXPECT_EQ(added.KIND, CAMPAIGNEVENTOBJECTIVECHANGED);
    EXPECT_EQ(added.SEQUENCE, count == 0 ? 0 : 77);
    EXPECT_EQ(added.VALUE1, 2);
    EXPECT_EQ(added.VALUE2, CAMPAIGNOBJECTIVEDONE);
  }
}

// With the test bundle, every faction's every mission of the test catalog is
// built, started and completed by batches of events that fit each objective
// in turn, on its own campaign fleet match.
TEST_F(MissionBuildTest, EveryTestCatalogMissionCompletes) {
  installCatalog();
  for (int64_t f = 0; f < 9; ++f) {
    for (int64_t m = 0; m < 24; ++m) {
      SCOPED_TRACE("faction " + std::to_string(f) + " mission " + std::to_string(m));
      CAMPAIGNMISSIONRUNTIME runtime;
      CAMPAIGNSTATE state;
      ASSERT_EQ(build(runtime, state, f, m), -1);
      auto game = std::make_unique<GAMESTATE>();
      // The match takes its fleet size from the runtime, so the object numbers stored in the
      // objectives mean the same objects here.
      ASSERT_TRUE(GAMEINITIALIZECAMPAIGNFLEET(*game, runtime.FLEETCOUNT, m, f, true));
      ASSERT_TRUE(FIXTUREBEGINOPERATIONS(*game));
      GAMEEVENTBATCH batch;
      // The batch needs no setup first, as the start leaves it empty. The start must come before
      // the loop, since it opens the first objective.
      ASSERT_EQ(CAMPAIGNMISSIONSTART(runtime, state, batch), -1);
      // Puts a ship right on top of an object, at distance 0, which satisfies a circle of any
      // radius. A negative number means there is no ship or no object to move.
      auto place = [&](int64_t ship, int64_t object) {
        if (ship < 0 || object < 0) return;
        WORLDOBJECT& own = game->WORLD.OBJECTS[game->SHIPS[ship].WORLDOBJECT];
        own.X = game->WORLD.OBJECTS[object].X;
        own.Y = game->WORLD.OBJECTS[object].Y;
      };
      for (int64_t i = 0; i < runtime.OBJECTIVECOUNT; ++i) {
        SCOPED_TRACE("objective " + std::to_string(i));
        // Rounds repeat until the count is reached; 40 is a ceiling that turns an objective which
        // never advances into a failure instead of an endless loop.
        for (int round = 0; round < 40 && state.OBJECTIVES[i] != 2; ++round) {
          ASSERT_EQ(state.OBJECTIVES[i], 1) << "the chain opened it";
          // Copied anew each round, so that changes made to the objective by earlier events are
          // picked up.
          const CAMPAIGNMISSIONOBJECTIVEDEFINITION o = runtime.OBJECTIVES[i];
          const int64_t order = o.ORDERKIND;
          int64_t target = o.TARGET;
          // A first berth names no target. Object FLEETCOUNT is the first site, since the ships
          // take the numbers below it.
          if (order == CAMPAIGNORDERFIRSTBERTH) target = runtime.FLEETCOUNT;
          // Without a prescribed ship the fleet takes turns, which also meets orders that ask for
          // different ships. With three ships, rounds 0, 1 and 2 use ships 0, 1 and 2.
          const int64_t ship = o.ACTINGSHIP >= 0 ? o.ACTINGSHIP : round % runtime.FLEETCOUNT;
          place(ship, target >= 0 ? target : -1);
          if (o.KEPTSHIP >= 0) place(o.KEPTSHIP, CAMPAIGNMISSIONSUPPORTSITE(runtime, o));
          // A tow counts by where the towed object ends, not by where the ship is, so the object
          // itself is moved onto the first site.
          if (order == CAMPAIGNORDERDELIVERTOW) {
            game->WORLD.OBJECTS[o.TARGET].X = game->WORLD.OBJECTS[runtime.FLEETCOUNT].X;
            game->WORLD.OBJECTS[o.TARGET].Y = game->WORLD.OBJECTS[runtime.FLEETCOUNT].Y;
          }
          GAMEEVENTBATCH commands;
          GAMEEVENTBATCHINITIALIZE(commands);
          // The second value is 10 so that a move is longer than the minimum of 4.
          GAMEEVENT e = TESTEVENT(o.EVENTKIND, ship, target, 1, 10);
          // Repairs and hits are counted by amount, so one event carrying the required figure is
          // enough.
          if (o.EVENTKIND == 18 || o.EVENTKIND == 30) e.VALUE1 = o.REQUIRED;
          if (o.EVENTKIND == 21) e.VALUE1 = 2;
          // An event of kind 12 never counts, so its objective is advanced by a kind 24 event with
          // damage.
          if (o.EVENTKIND == 12) e = TESTEVENT(24, ship, target, 1);
          // These two orders advance with turn changes while the ships hold their places, and a
          // turn change belongs to no ship or target.
          if (order == CAMPAIGNORDERRECOVER || order == CAMPAIGNORDERBASELINE) e = TESTEVENT(5, -1, -1);
          commands.EVENTS[commands.COUNT++] = e;
          commands.EVENTS[commands.COUNT++] = TESTEVENT(1, ship, -1);
          ASSERT_EQ(CAMPAIGNMISSIONAPPLYEVENTS(runtime, state, commands, game.get()), -1);
        }
        ASSERT_EQ(state.OBJECTIVES[i], 2);
      }
      // The completion check over the states and the runtime's own flag must agree once the last
      // objective is done.
      EXPECT_EQ(CAMPAIGNMISSIONISCOMPLETE(runtime, state), -1);
      EXPECT_EQ(runtime.SUCCEEDED, -1);
      EXPECT_EQ(runtime.FAILED, 0);
    }
  }
}
