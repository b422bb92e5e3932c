#include <gtest/gtest.h>

#include <algorithm>

#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "campaign/campaignfleet.h"
#include "campaign/campaignwatch.h"
#include "campaign/missionbridge.h"
#include "campaign/missionevents.h"
#include "missionbuild.h"
#include "rules/gamestate.h"
#include "ships/session.h"
#include "support/match_builder.h"

namespace {

// The match as a session file carries it; empty for a fixture match the
// session file would not take.
std::vector<uint8_t> sessionBytes(const GAMESTATE& match) {
  std::vector<uint8_t> bytes;
  if (!SESSIONENCODE(match, bytes)) bytes.clear();
  return bytes;
}

bool sameBatch(const GAMEEVENTBATCH& a, const GAMEEVENTBATCH& b) {
  if (a.COUNT != b.COUNT || a.LOST != b.LOST) return false;
  for (int i = 0; i < GAMEMAXEVENTS; ++i) {
    const GAMEEVENT& x = a.EVENTS[i];
    const GAMEEVENT& y = b.EVENTS[i];
    if (x.KIND != y.KIND || x.SEQUENCE != y.SEQUENCE || x.SHIP != y.SHIP || x.TARGET != y.TARGET ||
        x.VALUE1 != y.VALUE1 || x.VALUE2 != y.VALUE2 || x.VALUE3 != y.VALUE3 || x.VALUE4 != y.VALUE4 ||
        x.MASK != y.MASK)
      return false;
  }
  return true;
}

bool sameRuntime(const CAMPAIGNMISSIONRUNTIME& a, const CAMPAIGNMISSIONRUNTIME& b) {
  for (int i = 0; i < 4; ++i)
    if (a.PROGRESS[i] != b.PROGRESS[i] || a.EVIDENCE[i] != b.EVIDENCE[i]) return false;
  const MISSIONSCRIPTRUNTIME& x = a.SCRIPTSTATE;
  const MISSIONSCRIPTRUNTIME& y = b.SCRIPTSTATE;
  for (int r = 0; r < MISSIONSCRIPTMAXRULES; ++r)
    if (x.FIRED[r] != y.FIRED[r]) return false;
  return a.FAILED == b.FAILED && a.SUCCEEDED == b.SUCCEEDED && a.ACTIVE == b.ACTIVE &&
         a.PERFORMANCE.ACCEPTED == b.PERFORMANCE.ACCEPTED && a.PERFORMANCE.TURNCHANGES == b.PERFORMANCE.TURNCHANGES &&
         a.PERFORMANCE.MOVES == b.PERFORMANCE.MOVES && x.DIALOGUE == y.DIALOGUE && x.COMPLETE == y.COMPLETE &&
         x.FAILED == y.FAILED && x.OBJECTREQUESTCOUNT == y.OBJECTREQUESTCOUNT &&
         x.RELATIONSHIPREQUESTCOUNT == y.RELATIONSHIPREQUESTCOUNT && x.ACTIONSRUN == y.ACTIONSRUN &&
         a.MISCONDUCTKIND == b.MISCONDUCTKIND;
}

bool sameBridgeState(const CAMPAIGNSTATE& a, const CAMPAIGNSTATE& b) {
  for (int i = 0; i < CAMPAIGNOBJECTIVESTATECOUNT; ++i)
    if (a.OBJECTIVES[i] != b.OBJECTIVES[i]) return false;
  for (int i = 0; i < CAMPAIGNFLAGCOUNT; ++i)
    if (a.FLAGS[i] != b.FLAGS[i]) return false;
  return a.CURRENTMISSION == b.CURRENTMISSION && a.CHECKPOINTMISSION == b.CHECKPOINTMISSION &&
         a.RANKTIER == b.RANKTIER;
}

// A running mission of one fleet ship (object 0) and one site, with an open
// hail objective at the site; the match has `objects` world objects.
struct Bridge {
  std::unique_ptr<GAMESTATE> match = FIXTUREMATCH();
  CAMPAIGNMISSIONRUNTIME runtime;
  CAMPAIGNSTATE state;
  explicit Bridge(int64_t objects = 2) {
    FIXTUREADDSHIP(*match, FIXTURESHIP::CRUISER, 0, 100, 100, "Runner");
    while (match->WORLD.COUNT < objects)
      FIXTUREADDOBJECT(*match, WORLDKIND_ASTEROIDS, 50.0 * static_cast<double>(match->WORLD.COUNT), 200, "Rock");
    EXPECT_TRUE(FIXTUREBEGINOPERATIONS(*match));
    match->INTERACTIONBYTE = 6;
    CAMPAIGNMISSIONRESETRUNTIME(runtime);
    runtime.MISSION = 12;
    runtime.FLEETCOUNT = 1;
    runtime.SITECOUNT = 1;
    runtime.OBJECTIVECOUNT = 1;
    CAMPAIGNMISSIONSETOBJECTIVE(runtime, 0, "o", "Hail.", 8, 2, 1, 0);
    MISSIONSCRIPT script;
    EXPECT_EQ(MISSIONSCRIPTPARSE(script, "idle|mission_start|0|dialogue|0|0|Go\n"), -1);
    MISSIONSCRIPTSHAREDSET(runtime.SCRIPT, script);
    state.CURRENTMISSION = 12;
    state.OBJECTIVES[0] = 1;
    runtime.ACTIVE = -1;
  }
  void spawn(int64_t kind, const std::string& name = "Beacon", int64_t team = 0) {
    MISSIONSCRIPTOBJECTREQUEST& r = runtime.SCRIPTSTATE.OBJECTREQUESTS[runtime.SCRIPTSTATE.OBJECTREQUESTCOUNT++];
    r.ACTIONKIND = MISSIONACTIONSPAWNOBJECT;
    r.OBJECT = -1;
    r.SPAWNKIND = kind;
    r.RELATIONSHIP = team;
    r.NAME = name;
  }
  // Applies the batch and checks that a refusal changed nothing.
  int64_t apply(GAMEEVENTBATCH& batch) {
    const CAMPAIGNMISSIONRUNTIME runtimeBefore = runtime;
    const CAMPAIGNSTATE stateBefore = state;
    const auto matchBefore = std::make_unique<GAMESTATE>(*match);
    const GAMEEVENTBATCH batchBefore = batch;
    const int64_t result = CAMPAIGNMISSIONAPPLYEVENTSTOGAME(runtime, state, *match, batch);
    if (result == 0) {
      EXPECT_TRUE(sameRuntime(runtime, runtimeBefore));
      EXPECT_TRUE(sameBridgeState(state, stateBefore));
      EXPECT_TRUE(GAMESTATEEQUAL(*match, *matchBefore));
      EXPECT_TRUE(sameBatch(batch, batchBefore));
    }
    return result;
  }
};

}  // namespace

TEST(MissionBridge, RefusedAtOnce) {
  struct Case {
    const char* what;
    int64_t count, fleet, sites, objectives, ok;
  };
  const Case cases[] = {{"33 events", 33, 1, 1, 1, 0},       {"a negative count", -1, 1, 1, 1, 0},
                        {"fleet 0", 1, 0, 1, 1, 0},          {"fleet 6", 1, 6, 1, 1, 0},
                        {"three sites", 1, 1, 3, 1, 0},      {"negative sites", 1, 1, -1, 1, 0},
                        {"five objectives", 1, 1, 1, 5, 0},  {"negative objectives", 1, 1, 1, -1, 0},
                        {"four objectives", 1, 1, 1, 4, -1}, {"two sites", 1, 1, 2, 1, -1},
                        {"fleet 5", 1, 5, 1, 1, -1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Bridge b;
    b.runtime.FLEETCOUNT = c.fleet;
    b.runtime.SITECOUNT = c.sites;
    b.runtime.OBJECTIVECOUNT = c.objectives;
    GAMEEVENTBATCH batch = TESTBATCH({TESTEVENT(8, 0, 1)});
    batch.COUNT = c.count;
    EXPECT_EQ(b.apply(batch), c.ok);
  }
  Bridge failed;
  failed.runtime.FAILED = -1;
  GAMEEVENTBATCH batch = TESTBATCH({TESTEVENT(8, 0, 1)});
  EXPECT_EQ(failed.apply(batch), 0) << "a failed mission";
}

TEST(MissionBridge, AMissionFailedOnItsAssetsIsApplied) {
  Bridge b;
  b.match->WORLD.OBJECTS[0].ACTIVE = 0;  // the one fleet ship is gone
  GAMEEVENTBATCH batch = TESTBATCH({TESTEVENT(1)});
  EXPECT_EQ(b.apply(batch), -1) << "the failure is the batch's outcome, not a refusal";
  EXPECT_EQ(b.runtime.FAILED, -1);
  EXPECT_EQ(b.runtime.SCRIPTSTATE.DIALOGUE, "The assignment has lost every ship.");
  GAMEEVENTBATCH again = TESTBATCH({TESTEVENT(1)});
  EXPECT_EQ(b.apply(again), 0) << "a failed mission takes no more events";
}

TEST(MissionBridge, TheWatchStopsForAnythingButRoutineEvents) {
  struct Case {
    const char* what;
    std::vector<int64_t> kinds;
    int64_t count;  // the batch's count as stored; -2 for the number of kinds
    bool attention;
  };
  std::vector<int64_t> routineThenHail(31, GAMEEVENT_COMMAND);
  routineThenHail.push_back(8);
  const Case cases[] = {
      {"an empty batch", {}, -2, false},
      {"accepted and relinquished", {GAMEEVENT_COMMAND, GAMEEVENT_RELINQUISHED, GAMEEVENT_COMMAND}, -2, false},
      {"a move after an accept", {GAMEEVENT_COMMAND, 2}, -2, true},
      {"kind 0 first", {0}, -2, true},
      {"a hail last of 32", routineThenHail, -2, true},
      {"a negative count reads nothing", {8}, -1, false},
      {"a count past 32 reads the 32 it holds", std::vector<int64_t>(32, GAMEEVENT_COMMAND), 40, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    GAMEEVENTBATCH batch;
    GAMEEVENTBATCHINITIALIZE(batch);
    for (const int64_t kind : c.kinds) batch.EVENTS[batch.COUNT++] = TESTEVENT(kind);
    if (c.count != -2) batch.COUNT = c.count;
    EXPECT_EQ(CAMPAIGNWATCHREQUIRESATTENTION(batch), c.attention);
  }
}

TEST(MissionBridge, RoutineHandOffOnTheLiveRecords) {
  Bridge b;
  GAMEEVENTBATCH batch = TESTBATCH({TESTEVENT(1), TESTEVENT(3), TESTEVENT(1)});
  ASSERT_EQ(CAMPAIGNMISSIONHASROUTINEHANDOFF(b.runtime, b.state, batch), -1);
  ASSERT_EQ(b.apply(batch), -1);
  EXPECT_EQ(b.runtime.PERFORMANCE.ACCEPTED, 2);
  GAMEEVENTBATCH hail = TESTBATCH({TESTEVENT(8, 0, 1), TESTEVENT(1)});
  EXPECT_EQ(CAMPAIGNMISSIONHASROUTINEHANDOFF(b.runtime, b.state, hail), 0);
  b.spawn(1);
  EXPECT_EQ(CAMPAIGNMISSIONHASROUTINEHANDOFF(b.runtime, b.state, batch), 0) << "a queued request";
  Bridge bad;
  bad.match->INTERACTIONBYTE = GAMEMAXOBJECTS + 1;
  GAMEEVENTBATCH routine = TESTBATCH({TESTEVENT(1)});
  ASSERT_EQ(CAMPAIGNMISSIONHASROUTINEHANDOFF(bad.runtime, bad.state, routine), -1);
  EXPECT_EQ(bad.apply(routine), 0) << "a reserved count past the world's room refuses the routine batch too";
}

// Only the objectives in use hold the hand-off back: an open command
// objective in the slot past the count is not the mission's.
TEST(MissionBridge, RoutineHandOffWeighsOnlyTheObjectivesInUse) {
  struct Case {
    const char* what;
    int64_t count, secondKind, secondState, secondProgress, handOff;
  };
  const Case cases[] = {
      {"one in use, an open command objective past it", 1, GAMEEVENT_COMMAND, CAMPAIGNOBJECTIVEOPEN, 0, -1},
      {"two in use, the second an open command objective", 2, GAMEEVENT_COMMAND, CAMPAIGNOBJECTIVEOPEN, 0, 0},
      {"two in use, the second done", 2, GAMEEVENT_COMMAND, CAMPAIGNOBJECTIVEDONE, 0, -1},
      {"two in use, the second open hail not yet met", 2, GAMEEVENT_HAIL, CAMPAIGNOBJECTIVEOPEN, 1, -1},
      {"two in use, the second open hail met", 2, GAMEEVENT_HAIL, CAMPAIGNOBJECTIVEOPEN, 2, 0},
      {"four in use, the last three done", 4, GAMEEVENT_COMMAND, CAMPAIGNOBJECTIVEDONE, 0, -1},
      {"none in use", 0, GAMEEVENT_COMMAND, CAMPAIGNOBJECTIVEOPEN, 0, 0},
      {"five in use", 5, GAMEEVENT_COMMAND, CAMPAIGNOBJECTIVEDONE, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Bridge b;
    b.runtime.OBJECTIVECOUNT = c.count;
    for (int64_t i = 1; i < 4; ++i) {
      CAMPAIGNMISSIONSETOBJECTIVE(b.runtime, i, "c", "Command.", GAMEEVENT_COMMAND, 2, 1, 0);
      b.state.OBJECTIVES[i] = CAMPAIGNOBJECTIVEDONE;
    }
    b.runtime.OBJECTIVES[1].EVENTKIND = c.secondKind;
    b.state.OBJECTIVES[1] = c.secondState;
    b.runtime.PROGRESS[1] = c.secondProgress;
    const GAMEEVENTBATCH batch = TESTBATCH({TESTEVENT(GAMEEVENT_COMMAND)});
    EXPECT_EQ(CAMPAIGNMISSIONHASROUTINEHANDOFF(b.runtime, b.state, batch), c.handOff);
  }
}

TEST(MissionBridge, SpawnRoomAndRequestChecks) {
  {
    Bridge b(23);
    b.spawn(1);
    GAMEEVENTBATCH batch = TESTBATCH({TESTEVENT(8, 0, 1)});
    ASSERT_EQ(b.apply(batch), -1) << "23 objects and 24 free slots take one spawn";
    EXPECT_EQ(b.match->WORLD.COUNT, 24);
    EXPECT_EQ(batch.EVENTS[batch.COUNT - 1].KIND, 21);
  }
  {
    Bridge b(23);
    b.spawn(1);
    b.spawn(3);
    GAMEEVENTBATCH batch = TESTBATCH({TESTEVENT(8, 0, 1)});
    EXPECT_EQ(b.apply(batch), 0) << "two do not fit";
  }
  {
    Bridge b(25);
    GAMEEVENTBATCH batch = TESTBATCH({TESTEVENT(8, 0, 1)});
    EXPECT_EQ(b.apply(batch), 0) << "more objects than free slots";
  }
  for (int64_t kind = 0; kind <= 6; ++kind)
    EXPECT_EQ(CAMPAIGNSCRIPTVALIDWORLDKIND(kind), kind == 1 || kind == 3 || kind == 4 || kind == 5 ? -1 : 0) << kind;
  {
    Bridge b;
    b.spawn(2);
    GAMEEVENTBATCH batch = TESTBATCH({TESTEVENT(8, 0, 1)});
    EXPECT_EQ(b.apply(batch), 0) << "a projectile cannot be spawned";
  }
  {
    Bridge b;
    b.spawn(1, "");
    int64_t spawns = 0;
    EXPECT_EQ(CAMPAIGNSCRIPTVALIDATEREQUESTS(*b.match, b.runtime.SCRIPTSTATE, TESTBATCH({}), spawns), 0) << "no name";
  }
  {
    Bridge b;
    for (int i = 0; i < 3; ++i) b.spawn(1);
    GAMEEVENTBATCH batch;
    GAMEEVENTBATCHINITIALIZE(batch);
    batch.COUNT = 30;
    int64_t spawns = 0;
    EXPECT_EQ(CAMPAIGNSCRIPTVALIDATEREQUESTS(*b.match, b.runtime.SCRIPTSTATE, batch, spawns), 0) << "three of 30";
    b.runtime.SCRIPTSTATE.OBJECTREQUESTCOUNT = 2;
    EXPECT_EQ(CAMPAIGNSCRIPTVALIDATEREQUESTS(*b.match, b.runtime.SCRIPTSTATE, batch, spawns), -1) << "two of 30";
    EXPECT_EQ(spawns, 2);
  }
  {
    Bridge b;
    MISSIONSCRIPTRUNTIME& run = b.runtime.SCRIPTSTATE;
    for (MISSIONSCRIPTRELATIONSHIPREQUEST& r : run.RELATIONSHIPREQUESTS) r = {1, 7};
    run.RELATIONSHIPREQUESTCOUNT = MISSIONSCRIPTMAXREQUESTS;
    int64_t spawns = 0;
    EXPECT_EQ(CAMPAIGNSCRIPTVALIDATEREQUESTS(*b.match, run, TESTBATCH({}), spawns), -1) << "a full queue, team 7";
    run.RELATIONSHIPREQUESTCOUNT = MISSIONSCRIPTMAXREQUESTS + 1;
    EXPECT_EQ(CAMPAIGNSCRIPTVALIDATEREQUESTS(*b.match, run, TESTBATCH({}), spawns), 0) << "one past the queue";
    run.RELATIONSHIPREQUESTCOUNT = 1;
    run.RELATIONSHIPREQUESTS[0] = {1, 8};
    EXPECT_EQ(CAMPAIGNSCRIPTVALIDATEREQUESTS(*b.match, run, TESTBATCH({}), spawns), 0) << "team 8";
    run.RELATIONSHIPREQUESTS[0] = {2, 0};
    EXPECT_EQ(CAMPAIGNSCRIPTVALIDATEREQUESTS(*b.match, run, TESTBATCH({}), spawns), 0) << "an object past the world";
    run.RELATIONSHIPREQUESTCOUNT = 0;
    for (MISSIONSCRIPTOBJECTREQUEST& r : run.OBJECTREQUESTS) r = {MISSIONACTIONACTIVATEOBJECT, 1, 0, 0, std::string()};
    run.OBJECTREQUESTCOUNT = MISSIONSCRIPTMAXREQUESTS;
    EXPECT_EQ(CAMPAIGNSCRIPTVALIDATEREQUESTS(*b.match, run, TESTBATCH({}), spawns), -1) << "a full object queue";
    run.OBJECTREQUESTCOUNT = MISSIONSCRIPTMAXREQUESTS + 1;
    EXPECT_EQ(CAMPAIGNSCRIPTVALIDATEREQUESTS(*b.match, run, TESTBATCH({}), spawns), 0) << "one past it";
  }
}

// One request at each end of what it may name: object 0 and the last
// object, teams 0 and 7, a spawn name of the longest text, and a batch with
// room for nothing more.
TEST(MissionBridge, RequestEdges) {
  const MISSIONSCRIPTOBJECTREQUEST none{};
  const MISSIONSCRIPTRELATIONSHIPREQUEST noSide{-1, -1};
  auto spawn = [](int64_t team, size_t name) {
    return MISSIONSCRIPTOBJECTREQUEST{MISSIONACTIONSPAWNOBJECT, -1, 1, team, std::string(name, 'n')};
  };
  auto activate = [](int64_t object) {
    return MISSIONSCRIPTOBJECTREQUEST{MISSIONACTIONACTIVATEOBJECT, object, 0, 0, std::string()};
  };
  struct Case {
    const char* what;
    MISSIONSCRIPTOBJECTREQUEST object;
    MISSIONSCRIPTRELATIONSHIPREQUEST side;
    int64_t batchCount, valid;
  };
  const Case cases[] = {
      {"object 0 changes to team 0", none, {0, 0}, 0, -1},
      {"the last object changes to team 7", none, {1, 7}, 0, -1},
      {"an object past the world", none, {2, 0}, 0, 0},
      {"team -1", none, {1, -1}, 0, 0},
      {"object 0 is activated", activate(0), noSide, 0, -1},
      {"the last object is activated", activate(1), noSide, 0, -1},
      {"an object past the world is activated", activate(2), noSide, 0, 0},
      {"a spawn on team 0", spawn(0, 4), noSide, 0, -1},
      {"a spawn on team 7", spawn(7, 4), noSide, 0, -1},
      {"a spawn on team 8", spawn(8, 4), noSide, 0, 0},
      {"a spawn named with the longest text", spawn(1, MISSIONSCRIPTMAXTEXT), noSide, 0, -1},
      {"a spawn named one byte longer", spawn(1, MISSIONSCRIPTMAXTEXT + 1), noSide, 0, 0},
      {"a spawn into a batch with one event's room", spawn(1, 4), noSide, GAMEMAXEVENTS - 1, -1},
      {"a spawn into a full batch", spawn(1, 4), noSide, GAMEMAXEVENTS, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Bridge b;
    MISSIONSCRIPTRUNTIME& run = b.runtime.SCRIPTSTATE;
    run.OBJECTREQUESTCOUNT = c.object.ACTIONKIND != 0 ? 1 : 0;
    run.OBJECTREQUESTS[0] = c.object;
    run.RELATIONSHIPREQUESTCOUNT = c.side.OBJECT != -1 ? 1 : 0;
    run.RELATIONSHIPREQUESTS[0] = c.side;
    GAMEEVENTBATCH batch;
    GAMEEVENTBATCHINITIALIZE(batch);
    batch.COUNT = c.batchCount;
    int64_t spawns = 0;
    EXPECT_EQ(CAMPAIGNSCRIPTVALIDATEREQUESTS(*b.match, run, batch, spawns), c.valid);
  }
  // A full batch with nothing asked is still a batch the step may check.
  Bridge b;
  GAMEEVENTBATCH full;
  GAMEEVENTBATCHINITIALIZE(full);
  full.COUNT = GAMEMAXEVENTS;
  int64_t spawns = 0;
  EXPECT_EQ(CAMPAIGNSCRIPTVALIDATEREQUESTS(*b.match, b.runtime.SCRIPTSTATE, full, spawns), -1);
  full.COUNT = GAMEMAXEVENTS + 1;
  EXPECT_EQ(CAMPAIGNSCRIPTVALIDATEREQUESTS(*b.match, b.runtime.SCRIPTSTATE, full, spawns), 0);
}

TEST(MissionBridge, SpawnedObjectAndActivation) {
  Bridge b(10);
  b.spawn(4, "Relay Base", 2);
  b.match->WORLD.OBJECTS[5].ACTIVE = 0;
  MISSIONSCRIPTOBJECTREQUEST& a = b.runtime.SCRIPTSTATE.OBJECTREQUESTS[b.runtime.SCRIPTSTATE.OBJECTREQUESTCOUNT++];
  a.ACTIONKIND = MISSIONACTIONACTIVATEOBJECT;
  a.OBJECT = 5;
  b.runtime.SCRIPTSTATE.RELATIONSHIPREQUESTS[0] = {3, 4};
  b.runtime.SCRIPTSTATE.RELATIONSHIPREQUESTCOUNT = 1;
  GAMEEVENTBATCH batch = TESTBATCH({TESTEVENT(1, 0, -1)});
  batch.EVENTS[0].SEQUENCE = 77;
  ASSERT_EQ(CAMPAIGNAPPLYMISSIONSCRIPTREQUESTS(*b.match, b.runtime.SCRIPTSTATE, batch), -1);
  const WORLDOBJECT& spawned = b.match->WORLD.OBJECTS[10];
  EXPECT_EQ(spawned.X, 500.0);
  EXPECT_EQ(spawned.Y, 350.0);
  EXPECT_EQ(spawned.KIND, WORLDKIND_STARBASE);
  EXPECT_EQ(spawned.ACTIVE, -1);
  EXPECT_EQ(b.match->OBJECTNAME[10].STR(), "Relay Base");
  EXPECT_EQ(b.match->TEAM[10], 2);
  EXPECT_EQ(b.match->SCANLIMIT[10], 3);
  EXPECT_EQ(b.match->CLASSCHAR[10], -1);
  // "No class" is -1 in this match: a session file keeps the spawned object
  // only so. Class character 0 names no class the file knows, and the
  // campaign's next save of the mission would be refused.
  EXPECT_TRUE(SESSIONWORLDRECORDISVALID(*b.match, 10));
  const auto classless = std::make_unique<GAMESTATE>(*b.match);
  classless->CLASSCHAR[10] = 0;
  EXPECT_FALSE(SESSIONWORLDRECORDISVALID(*classless, 10));
  EXPECT_EQ(b.match->OBJECTCOUNT, 11);
  EXPECT_EQ(b.match->WORLD.OBJECTS[5].ACTIVE, -1);
  EXPECT_EQ(b.match->TEAM[3], 4);
  ASSERT_EQ(batch.COUNT, 4);
  EXPECT_EQ(batch.EVENTS[1].KIND, 21);
  EXPECT_EQ(batch.EVENTS[1].SHIP, 10);
  EXPECT_EQ(batch.EVENTS[1].VALUE1, 2);
  EXPECT_EQ(batch.EVENTS[1].SEQUENCE, 77) << "the issuer of the batch's first event";
  EXPECT_EQ(batch.EVENTS[2].KIND, 20);
  EXPECT_EQ(batch.EVENTS[2].SHIP, 5);
  EXPECT_EQ(batch.EVENTS[3].KIND, 22);
  EXPECT_EQ(batch.EVENTS[3].VALUE1, 4);
  EXPECT_EQ(b.runtime.SCRIPTSTATE.OBJECTREQUESTCOUNT, 0);
  EXPECT_EQ(b.runtime.SCRIPTSTATE.RELATIONSHIPREQUESTCOUNT, 0);
}

// A script's name may be longer than a match keeps: the spawned object gets
// its first 80 bytes, never the name the slot held before.
TEST(MissionBridge, ASpawnsLongNameIsCutToFit) {
  Bridge b(10);
  ASSERT_TRUE(b.match->OBJECTNAME[10].SET("Old wreck"));
  const std::string name = std::string(60, 'A') + std::string(40, 'B');
  b.spawn(4, name, 2);
  GAMEEVENTBATCH batch = TESTBATCH({TESTEVENT(1, 0, -1)});
  ASSERT_EQ(CAMPAIGNAPPLYMISSIONSCRIPTREQUESTS(*b.match, b.runtime.SCRIPTSTATE, batch), -1);
  EXPECT_EQ(b.match->OBJECTNAME[10].STR(), name.substr(0, 80));
}

TEST(MissionBridge, LocalHazardReach) {
  struct Case {
    const char* what;
    double x0, x1;
    int64_t deflector0;  // ship 0's operational deflector points, -1 for the cruiser's own
    bool active0;
    int64_t hit, dealt;
  };
  // Site (object 2) at (400, 100); ships at y 100. A target must be in play
  // and have a deflector point left: each alone passes over the nearer ship.
  const Case cases[] = {{"exactly 300", 100, 1000, -1, true, 0, 3},
                        {"300.5", 99.5, 1000, -1, true, -1, 0},
                        {"two at the same distance: the higher index", 100, 700, -1, true, 1, 3},
                        {"the nearer", 150, 700, -1, true, 0, 3},
                        {"the nearer with one point left takes that one point", 150, 700, 1, true, 0, 1},
                        {"the nearer without deflectors is passed over", 150, 700, 0, true, 1, 3},
                        {"the nearer out of play is passed over", 150, 700, -1, false, 1, 3},
                        {"nobody in play with deflectors", 150, 1000, 0, true, -1, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto match = FIXTUREMATCH();
    FIXTUREADDSHIP(*match, FIXTURESHIP::CRUISER, 0, c.x0, 100, "One");
    FIXTUREADDSHIP(*match, FIXTURESHIP::CRUISER, 0, c.x1, 100, "Two");
    FIXTUREADDOBJECT(*match, WORLDKIND_ASTEROIDS, 400, 100, "Hazard");
    ASSERT_TRUE(FIXTUREBEGINOPERATIONS(*match));
    if (c.deflector0 >= 0) {
      match->SHIPS[0].DEFLECTOR.OPERATIONAL = c.deflector0;
      match->SHIPS[0].CONDITION[DEFLECTORS].DAMAGE = 100 - c.deflector0;
    }
    if (!c.active0) match->WORLD.OBJECTS[match->SHIPS[0].WORLDOBJECT].ACTIVE = 0;
    CAMPAIGNMISSIONRUNTIME runtime;
    CAMPAIGNMISSIONRESETRUNTIME(runtime);
    runtime.MISSION = 12;
    runtime.FLEETCOUNT = 2;
    runtime.SITECOUNT = 1;
    runtime.OBJECTIVECOUNT = 1;
    runtime.ACTIVE = -1;
    CAMPAIGNMISSIONSETOBJECTIVE(runtime, 0, "h", "Hold.", 12, 2, -1, 0);
    CAMPAIGNSTATE state;
    state.OBJECTIVES[0] = 1;
    const int64_t before[2] = {match->SHIPS[0].DEFLECTOR.OPERATIONAL, match->SHIPS[1].DEFLECTOR.OPERATIONAL};
    // A turn change just past the batch's count is no turn change.
    GAMEEVENTBATCH past = TESTBATCH({TESTEVENT(1)});
    past.EVENTS[1] = TESTEVENT(5, -1);
    EXPECT_EQ(CAMPAIGNMISSIONNEEDSHAZARDSNAPSHOT(runtime, state, past), 0);
    EXPECT_EQ(CAMPAIGNSCRIPTRESOLVELOCALHAZARD(*match, runtime, state, past), -1);
    EXPECT_EQ(past.COUNT, 1);
    EXPECT_EQ(match->SHIPS[0].DEFLECTOR.OPERATIONAL, before[0]);
    EXPECT_EQ(match->SHIPS[1].DEFLECTOR.OPERATIONAL, before[1]);
    GAMEEVENTBATCH batch = TESTBATCH({TESTEVENT(1), TESTEVENT(5, -1)});
    ASSERT_EQ(CAMPAIGNMISSIONNEEDSHAZARDSNAPSHOT(runtime, state, batch), -1);
    ASSERT_EQ(CAMPAIGNSCRIPTRESOLVELOCALHAZARD(*match, runtime, state, batch), -1);
    if (c.hit < 0) {
      EXPECT_EQ(batch.COUNT, 2);
      continue;
    }
    ASSERT_EQ(batch.COUNT, 3);
    EXPECT_EQ(batch.EVENTS[2].KIND, 24);
    EXPECT_EQ(batch.EVENTS[2].SHIP, c.hit);
    EXPECT_EQ(batch.EVENTS[2].TARGET, 2);
    EXPECT_EQ(batch.EVENTS[2].VALUE1, c.dealt);
    EXPECT_EQ(match->SHIPS[c.hit].DEFLECTOR.OPERATIONAL, before[c.hit] - c.dealt);
    EXPECT_EQ(match->SHIPS[1 - c.hit].DEFLECTOR.OPERATIONAL, before[1 - c.hit]) << "only the target is hit";
  }
}

namespace {

// Two cruisers of the fleet in operations, and two repair objectives that
// owe 2 and 1 points of deflector work.
void missionRepairFixture(std::unique_ptr<GAMESTATE>& match, CAMPAIGNMISSIONRUNTIME& runtime) {
  match = FIXTUREMATCH();
  FIXTUREADDSHIP(*match, FIXTURESHIP::CRUISER, 0, 100, 100, "One");
  FIXTUREADDSHIP(*match, FIXTURESHIP::CRUISER, 0, 200, 100, "Two");
  ASSERT_TRUE(FIXTUREBEGINOPERATIONS(*match));
  CAMPAIGNMISSIONRESETRUNTIME(runtime);
  runtime.FLEETCOUNT = 2;
  runtime.OBJECTIVECOUNT = 2;
  CAMPAIGNMISSIONSETOBJECTIVE(runtime, 0, "a", "A.", GAMEEVENT_REPAIRED, 2, -1, 0);
  CAMPAIGNMISSIONSETOBJECTIVE(runtime, 1, "b", "B.", GAMEEVENT_REPAIRED, 1, -1, 0);
}

}  // namespace

TEST(MissionBridge, RepairWorkOnFullDeflectors) {
  std::unique_ptr<GAMESTATE> match;
  CAMPAIGNMISSIONRUNTIME runtime;
  ASSERT_NO_FATAL_FAILURE(missionRepairFixture(match, runtime));
  CAMPAIGNMISSIONSETOBJECTIVE(runtime, 2, "old", "Past the count.", GAMEEVENT_REPAIRED, 5, -1, 0);
  CAMPAIGNSTATE state;
  const int64_t full = match->SHIPS[0].DEFLECTOR.OPERATIONAL;
  ASSERT_EQ(full, 100);
  ASSERT_EQ(CAMPAIGNPREPAREMISSIONREPAIRS(*match, runtime, state), -1);
  EXPECT_EQ(match->SHIPS[0].DEFLECTOR.OPERATIONAL, 97);
  EXPECT_EQ(match->SHIPS[1].DEFLECTOR.OPERATIONAL, 100);
  ASSERT_EQ(CAMPAIGNPREPAREMISSIONREPAIRS(*match, runtime, state), -1) << "the damage is there now";
  EXPECT_EQ(match->SHIPS[0].DEFLECTOR.OPERATIONAL, 97);
}

// The work is what the open repair objectives still owe, less what the
// fleet's own active ships already lack; a done objective, a failed
// mission, an opponent's or a lost ship's deflectors do not count.
TEST(MissionBridge, RepairWorkCountsWhatTheFleetOwes) {
  struct Case { const char* what; void (*change)(GAMESTATE&, CAMPAIGNMISSIONRUNTIME&, CAMPAIGNSTATE&); int64_t first; };
  const Case cases[] = {
      {"both objectives owe 3", [](GAMESTATE&, CAMPAIGNMISSIONRUNTIME&, CAMPAIGNSTATE&) {}, 97},
      {"a done objective owes nothing",
       [](GAMESTATE&, CAMPAIGNMISSIONRUNTIME&, CAMPAIGNSTATE& s) { s.OBJECTIVES[0] = CAMPAIGNOBJECTIVEDONE; }, 99},
      {"progress is taken off", [](GAMESTATE&, CAMPAIGNMISSIONRUNTIME& r, CAMPAIGNSTATE&) { r.PROGRESS[0] = 1; }, 98},
      {"a failed mission", [](GAMESTATE&, CAMPAIGNMISSIONRUNTIME& r, CAMPAIGNSTATE&) { r.FAILED = -1; }, 100},
      {"the second ship already lacks 3",
       [](GAMESTATE& m, CAMPAIGNMISSIONRUNTIME&, CAMPAIGNSTATE&) { m.SHIPS[1].DEFLECTOR.OPERATIONAL = 97; }, 100},
      {"a lost ship's lack does not count",
       [](GAMESTATE& m, CAMPAIGNMISSIONRUNTIME&, CAMPAIGNSTATE&) {
         m.SHIPS[1].DEFLECTOR.OPERATIONAL = 97;
         m.WORLD.OBJECTS[m.SHIPS[1].WORLDOBJECT].ACTIVE = 0;
       },
       97},
      {"an opponent's lack does not count",
       [](GAMESTATE& m, CAMPAIGNMISSIONRUNTIME&, CAMPAIGNSTATE&) {
         m.SHIPS[1].DEFLECTOR.OPERATIONAL = 97;
         (void)m.SHIPS[1].CLASSCODE.SET(CAMPAIGNPICKETCODE);
       },
       97},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::unique_ptr<GAMESTATE> match;
    CAMPAIGNMISSIONRUNTIME runtime;
    ASSERT_NO_FATAL_FAILURE(missionRepairFixture(match, runtime));
    CAMPAIGNSTATE state;
    c.change(*match, runtime, state);
    (void)CAMPAIGNPREPAREMISSIONREPAIRS(*match, runtime, state);
    EXPECT_EQ(match->SHIPS[0].DEFLECTOR.OPERATIONAL, c.first);
  }
}

TEST(MissionBridge, RestoreAvailableContacts) {
  Bridge b(4);
  b.runtime.OBJECTIVECOUNT = 3;
  CAMPAIGNMISSIONSETOBJECTIVE(b.runtime, 0, "s", "Scan.", 6, 3, 1, 0);
  CAMPAIGNMISSIONSETOBJECTIVE(b.runtime, 1, "t", "Tow.", 10, 1, 2, 0);
  CAMPAIGNMISSIONSETOBJECTIVE(b.runtime, 2, "x", "Transfer.", 11, 1, 3, 0);
  b.runtime.PROGRESS[0] = 1;
  b.state.OBJECTIVES[1] = 0;
  b.state.OBJECTIVES[2] = 2;
  b.match->SCANSTAGE[1] = 3;
  b.match->TOWLOCK[2] = 0;
  b.match->TRANSFERLOCK[3] = 0;
  // An older tow in the slot past the count holds no claim on its object.
  CAMPAIGNMISSIONSETOBJECTIVE(b.runtime, 3, "old", "Old tow.", 10, 1, 3, 0);
  b.match->TOWLOCK[3] = 0;
  CAMPAIGNRESTOREAVAILABLECONTACTS(*b.match, b.runtime, b.state);
  EXPECT_EQ(b.match->SCANSTAGE[1], 1);
  EXPECT_EQ(b.match->TOWLOCK[2], -1) << "freed even before the objective opens";
  EXPECT_EQ(b.match->TRANSFERLOCK[3], 0) << "a done objective needs nothing";
  EXPECT_EQ(b.match->TOWLOCK[3], 0) << "past the objectives in use";
}

// A scan is lowered back only for an objective that is open, and only when
// the stage is above the progress; a scan objective's completed scan is
// undone only when open and no stage remains. An objective not yet open
// keeps an early scan.
TEST(MissionBridge, RestoreScansOnlyForOpenObjectives) {
  struct Case { const char* what; int64_t eventKind, state, progress, stage, limit, stageAfter; };
  const Case cases[] = {
      {"open, stage above the progress: lowered", GAMEEVENT_SCANSTAGE, CAMPAIGNOBJECTIVEOPEN, 1, 3, 3, 1},
      {"open, stage at the progress: kept", GAMEEVENT_SCANSTAGE, CAMPAIGNOBJECTIVEOPEN, 2, 2, 3, 2},
      {"open, stage below the progress: kept", GAMEEVENT_SCANSTAGE, CAMPAIGNOBJECTIVEOPEN, 2, 1, 3, 1},
      {"not yet open: an early scan is kept", GAMEEVENT_SCANSTAGE, CAMPAIGNOBJECTIVENEXT, 0, 2, 3, 2},
      {"failed: kept", GAMEEVENT_SCANSTAGE, CAMPAIGNOBJECTIVEFAILED, 0, 2, 3, 2},
      {"complete, open, no stage left: undone", GAMEEVENT_SCANCOMPLETE, CAMPAIGNOBJECTIVEOPEN, 0, 3, 3, 0},
      {"complete, open, a stage left: kept", GAMEEVENT_SCANCOMPLETE, CAMPAIGNOBJECTIVEOPEN, 0, 2, 3, 2},
      {"complete, not yet open: kept", GAMEEVENT_SCANCOMPLETE, CAMPAIGNOBJECTIVENEXT, 0, 3, 3, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Bridge b(3);
    CAMPAIGNMISSIONSETOBJECTIVE(b.runtime, 0, "s", "Scan.", c.eventKind, 3, 1, 0);
    b.runtime.PROGRESS[0] = c.progress;
    b.state.OBJECTIVES[0] = c.state;
    b.match->SCANLIMIT[1] = static_cast<uint8_t>(c.limit);
    b.match->SCANSTAGE[1] = static_cast<uint8_t>(c.stage);
    CAMPAIGNRESTOREAVAILABLECONTACTS(*b.match, b.runtime, b.state);
    EXPECT_EQ(b.match->SCANSTAGE[1], c.stageAfter);
  }
}

// Nothing is given back once the mission is over, nor for a target past
// the world; the world's first and last objects are still in it.
TEST(MissionBridge, RestoreStopsAtTheMissionsEndAndTheWorldsEdge) {
  struct Case { const char* what; int64_t failed, succeeded, target, stageAfter; };
  const Case cases[] = {
      {"the first object of the world", 0, 0, 0, 1},
      {"the last object of the world", 0, 0, 2, 1},
      {"a target at the world's count", 0, 0, 3, 3},
      {"the mission failed", -1, 0, 2, 3},
      {"the mission succeeded", 0, -1, 2, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Bridge b(3);
    CAMPAIGNMISSIONSETOBJECTIVE(b.runtime, 0, "s", "Scan.", GAMEEVENT_SCANSTAGE, 3, c.target, 0);
    b.runtime.PROGRESS[0] = 1;
    b.runtime.FAILED = c.failed;
    b.runtime.SUCCEEDED = c.succeeded;
    b.match->SCANSTAGE[c.target] = 3;
    CAMPAIGNRESTOREAVAILABLECONTACTS(*b.match, b.runtime, b.state);
    EXPECT_EQ(b.match->SCANSTAGE[c.target], c.stageAfter);
  }
}

// Every road through a step makes the contacts available again, so a tow
// the fleet still owes is free once the step is in place: a hazard turn and
// a step whose script asks for objects (both on copies), a plain step and a
// routine hand-off.
TEST(MissionBridge, EveryRoadRestoresTheContacts) {
  struct Case { const char* what; int64_t eventKind; int64_t ship; bool spawn; int64_t count; };
  const Case cases[] = {
      {"a hazard turn", GAMEEVENT_CONTINUED, -1, false, 2},
      {"a step whose script spawns", GAMEEVENT_HAIL, 0, true, 2},
      {"a plain step", GAMEEVENT_HAIL, 0, false, 1},
      {"a routine hand-off", GAMEEVENT_COMMAND, 0, false, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Bridge b(3);
    b.runtime.OBJECTIVECOUNT = 2;
    CAMPAIGNMISSIONSETOBJECTIVE(b.runtime, 0, "h", "Hold.", GAMEEVENT_TRAININGHAZARD, 2, -1, 0);
    CAMPAIGNMISSIONSETOBJECTIVE(b.runtime, 1, "t", "Tow.", GAMEEVENT_TOWLOCK, 1, 2, 0);
    b.state.OBJECTIVES[1] = 1;
    b.match->TOWLOCK[2] = 0;
    if (c.spawn) b.spawn(4);
    GAMEEVENTBATCH batch = TESTBATCH({TESTEVENT(c.eventKind, c.ship)});
    ASSERT_EQ(b.apply(batch), -1);
    EXPECT_EQ(batch.COUNT, c.count) << "the hazard's hit or the spawn, and nothing else, appended";
    EXPECT_EQ(b.match->TOWLOCK[2], -1) << "free";
  }
}

// A batch whose count is below zero is no batch to append to.
TEST(MissionBridge, AppendRefusesABatchBelowZero) {
  GAMEEVENTBATCH batch = TESTBATCH({});
  batch.COUNT = -1;
  const GAMEEVENTBATCH before = batch;
  EXPECT_EQ(CAMPAIGNSCRIPTAPPENDEVENT(batch, CAMPAIGNEVENTOBJECTREMOVED, 0, 1), 0);
  EXPECT_TRUE(sameBatch(batch, before));
  GAMEEVENTBATCH empty = TESTBATCH({});
  ASSERT_EQ(CAMPAIGNSCRIPTAPPENDEVENT(empty, CAMPAIGNEVENTOBJECTREMOVED, 0, 1), -1);
  ASSERT_EQ(empty.COUNT, 1);
  EXPECT_EQ(empty.EVENTS[0].KIND, CAMPAIGNEVENTOBJECTREMOVED);
  EXPECT_EQ(empty.EVENTS[0].VALUE1, 1);
}

// Opponents of the test catalog's designs on their campaign fleet matches.
class MissionOpposition : public MissionBuildTest {
 protected:
  CAMPAIGNMISSIONRUNTIME runtime;
  CAMPAIGNSTATE state;
  std::unique_ptr<GAMESTATE> match = std::make_unique<GAMESTATE>();
  void start(int64_t mission, bool operations = true) {
    installCatalog();
    ASSERT_EQ(build(runtime, state, 0, mission), -1);
    ASSERT_TRUE(GAMEINITIALIZECAMPAIGNFLEET(*match, runtime.FLEETCOUNT, mission, 0, true));
    if (operations) {
      ASSERT_TRUE(FIXTUREBEGINOPERATIONS(*match));
    }
    GAMEEVENTBATCH batch;
    ASSERT_EQ(CAMPAIGNMISSIONSTART(runtime, state, batch), -1);
  }
};

TEST_F(MissionOpposition, RecoveredOpponentLost) {
  start(16);
  const int64_t p = runtime.FLEETCOUNT;  // the guard, bound to the recover order
  match->WORLD.OBJECTS[match->SHIPS[p].WORLDOBJECT].ACTIVE = 0;
  GAMEEVENTBATCH batch = TESTBATCH({TESTEVENT(1)});
  ASSERT_EQ(CAMPAIGNRESOLVEOPPOSITION(*match, runtime, batch), -1);
  EXPECT_EQ(runtime.FAILED, -1);
  EXPECT_EQ(runtime.SCRIPTSTATE.DIALOGUE, "Sentinel was lost with the crew aboard.");
}

TEST_F(MissionOpposition, RecoveredOpponentJoins) {
  start(16);
  const int64_t p = runtime.FLEETCOUNT;
  const int64_t object = match->SHIPS[p].WORLDOBJECT;
  match->TEAM[object] = 1;
  runtime.PROGRESS[2] = runtime.OBJECTIVES[2].REQUIRED;
  GAMEEVENTBATCH batch = TESTBATCH({TESTEVENT(1)});
  ASSERT_EQ(CAMPAIGNRESOLVEOPPOSITION(*match, runtime, batch), -1);
  EXPECT_EQ(match->TEAM[object], 0);
  EXPECT_EQ(batch.EVENTS[batch.COUNT - 1].KIND, 22);
  EXPECT_EQ(batch.EVENTS[batch.COUNT - 1].SHIP, object);
}

TEST_F(MissionOpposition, CompletedOpponentWithdrawsInOperationsOnly) {
  for (const bool operations : {true, false}) {
    SCOPED_TRACE(operations ? "operations" : "energy allocation");
    CAMPAIGNCATALOGRESETFORTESTS();
    match = std::make_unique<GAMESTATE>();
    start(2, operations);
    const int64_t p = runtime.FLEETCOUNT;
    runtime.PROGRESS[1] = runtime.OBJECTIVES[1].REQUIRED;
    GAMEEVENTBATCH batch = TESTBATCH({TESTEVENT(1)});
    ASSERT_EQ(CAMPAIGNRESOLVEOPPOSITION(*match, runtime, batch), -1);
    EXPECT_EQ(batch.COUNT, operations ? 2 : 1);
    if (operations) {
      EXPECT_FALSE(GAMEISSHIPACTIVE(*match, p));
      EXPECT_EQ(batch.EVENTS[1].KIND, 13);
      EXPECT_EQ(batch.EVENTS[1].VALUE1, 1);
    } else {
      EXPECT_EQ(match->WORLD.OBJECTS[match->SHIPS[p].WORLDOBJECT].ACTIVE, -1);
    }
  }
}

// An opponent lost before its order was met fails the assignment, whichever
// of the orders in use it is bound to, the first included; a binding outside
// them binds it to nothing.
TEST_F(MissionOpposition, ALostOpponentCountsForEveryOrderInUseAndNoOther) {
  start(2);
  const int64_t inUse = std::clamp<int64_t>(runtime.OBJECTIVECOUNT, 0, CAMPAIGNMISSIONMAXOBJECTIVES);
  ASSERT_GE(inUse, 2);
  struct Case { const char* what; int64_t order; bool fails; };
  const Case cases[] = {
      {"the first order", 0, true},
      {"the last order in use", inUse - 1, true},
      {"one past the orders in use", inUse, false},
      {"no order", -1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CAMPAIGNCATALOGRESETFORTESTS();
    match = std::make_unique<GAMESTATE>();
    runtime = CAMPAIGNMISSIONRUNTIME{};
    state = CAMPAIGNSTATE{};
    start(2);
    const int64_t p = runtime.FLEETCOUNT;
    runtime.OPPONENTORDER[0] = c.order;
    for (int64_t& progress : runtime.PROGRESS) progress = 0;
    for (CAMPAIGNMISSIONOBJECTIVEDEFINITION& o : runtime.OBJECTIVES) o.REQUIRED = std::max<int64_t>(o.REQUIRED, 1);
    match->WORLD.OBJECTS[match->SHIPS[p].WORLDOBJECT].ACTIVE = 0;
    GAMEEVENTBATCH batch = TESTBATCH({TESTEVENT(1)});
    (void)CAMPAIGNRESOLVEOPPOSITION(*match, runtime, batch);  // its count is another test's
    EXPECT_EQ(runtime.FAILED != 0, c.fails);
  }
}

// An opponent lost by no doing of the player before its order was met fails
// the mission in its own words; the events are applied, not refused, so the
// failure is kept.
TEST_F(MissionOpposition, AnOpponentLostBeforeItsOrderFailsTheMission) {
  start(2);
  const int64_t p = runtime.FLEETCOUNT;
  ASSERT_LT(runtime.PROGRESS[runtime.OPPONENTORDER[0]], runtime.OBJECTIVES[runtime.OPPONENTORDER[0]].REQUIRED);
  match->WORLD.OBJECTS[match->SHIPS[p].WORLDOBJECT].ACTIVE = 0;
  GAMEEVENTBATCH batch = TESTBATCH({TESTEVENT(GAMEEVENT_CONTINUED, -1), TESTEVENT(1)});
  EXPECT_EQ(CAMPAIGNMISSIONAPPLYEVENTSTOGAME(runtime, state, *match, batch), -1);
  EXPECT_EQ(runtime.FAILED, -1);
  EXPECT_EQ(runtime.SCRIPTSTATE.DIALOGUE, "The assigned target was lost before the fleet secured the contact.");
}

// Mend: a later opponent's refusal leaves the match as it was, even after an
// earlier one withdrew.
TEST_F(MissionOpposition, RefusedOppositionLeavesTheMatch) {
  start(20);
  runtime.PROGRESS[1] = runtime.OBJECTIVES[1].REQUIRED;  // the first guard's order is done
  EXPECT_TRUE(match->SHIPS[runtime.FLEETCOUNT + 1].CLASSCODE.SET("FBB"));  // the second is no opponent
  GAMEEVENTBATCH batch = TESTBATCH({TESTEVENT(5, -1), TESTEVENT(1)});
  const auto before = std::make_unique<GAMESTATE>(*match);
  const CAMPAIGNMISSIONRUNTIME runtimeBefore = runtime;
  EXPECT_EQ(CAMPAIGNMISSIONAPPLYEVENTSTOGAME(runtime, state, *match, batch), 0);
  EXPECT_TRUE(GAMESTATEEQUAL(*match, *before));
  EXPECT_TRUE(sameRuntime(runtime, runtimeBefore));
  EXPECT_EQ(batch.COUNT, 2);
}

// Random batches against missions of the test catalog: a refusal changes
// nothing, an acceptance leaves a valid match.
TEST_F(MissionOpposition, TransactionProperty) {
  std::mt19937_64 random(43);
  const int64_t kinds[] = {1, 2, 3, 5, 6, 7, 8, 9, 10, 11, 12, 17, 18, 19, 21, 24, 27, 28, 29, 30};
  int refused = 0, accepted = 0, valid = 0;
  for (const int64_t mission : {2, 7, 12, 16, 20, -2, -7, -12, -16, -20}) {
    CAMPAIGNCATALOGRESETFORTESTS();
    match = std::make_unique<GAMESTATE>();
    start(mission < 0 ? -mission : mission, mission > 0);  // negative: as set up, before operations
    for (int round = 0; round < 60; ++round) {
      GAMEEVENTBATCH batch;
      GAMEEVENTBATCHINITIALIZE(batch);
      batch.COUNT = static_cast<int64_t>(random() % 34);
      for (int64_t e = 0; e < std::min<int64_t>(batch.COUNT, 32); ++e)
        batch.EVENTS[e] = TESTEVENT(kinds[random() % std::size(kinds)], static_cast<int64_t>(random() % 7) - 1,
                                static_cast<int64_t>(random() % 10) - 1, static_cast<int64_t>(random() % 5),
                                static_cast<int64_t>(random() % 3));
      if (random() % 4 == 0) {
        MISSIONSCRIPTOBJECTREQUEST& r = runtime.SCRIPTSTATE.OBJECTREQUESTS[0];
        r = {MISSIONACTIONSPAWNOBJECT, -1, static_cast<int64_t>(random() % 6), 0, "Spawned"};
        runtime.SCRIPTSTATE.OBJECTREQUESTCOUNT = 1;
      }
      const CAMPAIGNMISSIONRUNTIME runtimeBefore = runtime;
      const CAMPAIGNSTATE stateBefore = state;
      const std::vector<uint8_t> matchBefore = sessionBytes(*match);
      const auto copyBefore = std::make_unique<GAMESTATE>(*match);
      const bool validBefore = SESSIONGAMEISVALID(*match);
      valid += validBefore ? 1 : 0;
      const GAMEEVENTBATCH batchBefore = batch;
      if (CAMPAIGNMISSIONAPPLYEVENTSTOGAME(runtime, state, *match, batch) == 0) {
        ++refused;
        EXPECT_TRUE(sameRuntime(runtime, runtimeBefore));
        EXPECT_TRUE(sameBridgeState(state, stateBefore));
        EXPECT_EQ(sessionBytes(*match), matchBefore);
        EXPECT_TRUE(GAMESTATEEQUAL(*match, *copyBefore));
        EXPECT_TRUE(sameBatch(batch, batchBefore));
        runtime.SCRIPTSTATE.OBJECTREQUESTCOUNT = 0;
      } else {
        ++accepted;
        if (validBefore) {
          std::string added;
          for (int64_t e = batchBefore.COUNT; e < batch.COUNT; ++e) added += std::to_string(batch.EVENTS[e].KIND) + " ";
          EXPECT_TRUE(SESSIONGAMEISVALID(*match)) << "mission " << mission << " round " << round << " added " << added;
        }
        EXPECT_GE(batch.COUNT, 0);
        EXPECT_LE(batch.COUNT, 32);
      }
      if (runtime.FAILED != 0) break;
    }
  }
  EXPECT_GT(refused, 0);
  EXPECT_GT(accepted, 0);
  EXPECT_GT(valid, 0) << "some matches are checked as session files";
}
