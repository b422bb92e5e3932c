#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "rules/rulesinternal.h"
#include "support/match_builder.h"
#include "support/wordsearch.h"

// Puts an active drone of the given speed into a new kind-2 slot.
static int64_t addDrone(GAMESTATE& game, int64_t speed, int64_t target) {
  const int64_t slot = FIXTUREADDOBJECT(game, WORLDKIND_PROJECTILE, 0, 0, "Drone");
  EXPECT_TRUE(DRONEPROJECTILERESTORE(game.DRONES[slot], -1, target, slot, 5, 3, speed, 0, 400));
  return slot;
}

static int64_t addPlasma(GAMESTATE& game, int64_t speed, int64_t target) {
  const int64_t slot = FIXTUREADDOBJECT(game, WORLDKIND_PROJECTILE, 0, 0, "Plasma");
  EXPECT_TRUE(PLASMAPROJECTILERESTORE(game.PLASMAS[slot], -1, target, slot, 20, 3, speed, 0, 400));
  return slot;
}

static std::vector<int64_t> recordOrder(const GAMESTATE& game) {
  return std::vector<int64_t>(game.OPERATIONS.RECORDORDER, game.OPERATIONS.RECORDORDER + GAMEMAXOBJECTS);
}

static bool prepareSchedule(GAMESTATE& game) { return OPERATIONSINITIALIZE(game.OPERATIONS, game.SHIPCOUNT); }

TEST(RecordWalkOrder, SpeedOfARecord) {
  auto game = FIXTUREMATCH();
  const int64_t ship = FIXTUREADDSHIP(*game, FIXTURESHIP::CRUISER, 0, 0, 0, "Ship");
  game->SHIPS[ship].MOVEMENT.SPEED = 7;
  const int64_t drone = addDrone(*game, 4, 0);
  const int64_t plasma = addPlasma(*game, 6, 0);
  const int64_t planet = FIXTUREADDOBJECT(*game, WORLDKIND_PLANET, 0, 0, "Planet");
  const int64_t dead = addDrone(*game, 9, 0);
  game->WORLD.OBJECTS[dead].ACTIVE = 0;
  const int64_t spent = FIXTUREADDOBJECT(*game, WORLDKIND_PROJECTILE, 0, 0, "Spent");
  game->DRONES[spent].SPEED = 8;  // a leftover speed without an active record
  struct Case { const char* what; int64_t slot, speed; };
  const Case cases[] = {
      {"a ship's record is its warp speed", game->SHIPS[ship].WORLDOBJECT, 7},
      {"an active drone", drone, 4},
      {"an active plasma torpedo", plasma, 6},
      {"a planet has no speed", planet, 0},
      {"an inactive slot", dead, 0},
      {"a drone record that is not active", spent, 0},
      {"at the world count", game->WORLD.COUNT, 0},
      {"below the slots", -1, 0},
      {"past the slots", 30, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(GAMEOPERATIONSRECORDSPEED(*game, c.slot), c.speed);
  }
}

TEST(RecordWalkOrder, EqualSpeedRules) {
  // Slots 0 and 1: own-rules ships 0 and 1; slots 2 and 3: earlier-game ships
  // 2 and 3; slot 4 a drone; slot 5 a faster own-rules ship 4.
  auto game = FIXTUREMATCH();
  FIXTUREADDSHIP(*game, FIXTURESHIP::CRUISER, 0, 0, 0, "A");
  FIXTUREADDSHIP(*game, FIXTURESHIP::CRUISER, 1, 0, 0, "B");
  FIXTUREADDSHIP(*game, FIXTURESHIP::EARLIERCLASS, 0, 0, 0, "C");
  FIXTUREADDSHIP(*game, FIXTURESHIP::EARLIERCLASS, 1, 0, 0, "D");
  for (int i = 0; i < 4; ++i) game->SHIPS[i].MOVEMENT.SPEED = 5;
  addDrone(*game, 5, 0);
  const int64_t fast = FIXTUREADDSHIP(*game, FIXTURESHIP::CRUISER, 1, 0, 0, "E");
  game->SHIPS[fast].MOVEMENT.SPEED = 6;
  EXPECT_TRUE(game->SHIPS[2].CLASSCODE.SET(" kbb "));  // trimmed and any case: still earlier-game
  struct Case { const char* what; int64_t a, b; bool precedes; };
  const Case cases[] = {
      {"own-rules ships by ship index", 0, 1, true},
      {"own-rules ships by ship index, not by slot", 1, 0, false},
      {"earlier-game ships higher slot first", 3, 2, true},
      {"earlier-game ships, lower slot second", 2, 3, false},
      {"one own-rules, one earlier-game ship: ship index", 0, 3, true},
      {"one own-rules, one earlier-game ship: ship index, reversed", 3, 0, false},
      {"a drone at a ship's speed goes first from a higher slot", 4, 1, true},
      {"a ship at a drone's speed goes second from a lower slot", 1, 4, false},
      {"faster first whatever the slot", 5, 4, true},
      {"slower second", 4, 5, false},
      {"nothing precedes itself", 4, 4, false},
      {"a ship does not precede itself", 0, 0, false},
      {"out-of-range first slot", -1, 0, false},
      {"out-of-range second slot", 0, 30, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(GAMEOPERATIONSRECORDPRECEDES(*game, c.a, c.b), c.precedes);
  }
}

TEST(RecordWalkOrder, InsertionOrderIsNotASort) {
  // Slot 3 ship 0, slot 4 a drone, slot 5 ship 1, all at speed 5, everything
  // else still. Slot 5 alone against slot 4 would go first, yet the insertion
  // stops it behind slot 3: 4, 3, 5, then the still slots from the top.
  auto game = FIXTUREMATCH();
  for (int i = 0; i < 3; ++i) FIXTUREADDOBJECT(*game, WORLDKIND_PLANET, 0, 0, "Planet");
  const int64_t a = FIXTUREADDSHIP(*game, FIXTURESHIP::CRUISER, 0, 0, 0, "A");
  addDrone(*game, 5, game->SHIPS[a].WORLDOBJECT);
  const int64_t b = FIXTUREADDSHIP(*game, FIXTURESHIP::CRUISER, 1, 0, 0, "B");
  game->SHIPS[a].MOVEMENT.SPEED = 5;
  game->SHIPS[b].MOVEMENT.SPEED = 5;
  ASSERT_EQ(game->SHIPS[b].WORLDOBJECT, 5);
  ASSERT_TRUE(GAMEOPERATIONSRECORDPRECEDES(*game, 5, 4)) << "the relation alone would put 5 before 4";
  ASSERT_TRUE(prepareSchedule(*game));
  game->OPERATIONS.CURRENTRECORD = 7;

  ASSERT_TRUE(GAMECONFIGUREOPERATIONSSCHEDULE(*game));
  std::vector<int64_t> expected = {4, 3, 5};
  for (int64_t slot = 29; slot >= 6; --slot) expected.push_back(slot);
  for (int64_t slot = 2; slot >= 0; --slot) expected.push_back(slot);
  EXPECT_EQ(recordOrder(*game), expected);
  EXPECT_EQ(game->OPERATIONS.ORDER[0], a);
  EXPECT_EQ(game->OPERATIONS.ORDER[1], b);
  EXPECT_EQ(game->OPERATIONS.CURRENTRECORD, -1);
}

TEST(RecordWalkOrder, ShipOrderFollowsTheRecordOrder) {
  struct Case { const char* what; FIXTURESHIP kind; int32_t speed0, speed1, speed2; std::vector<int64_t> order; };
  const Case cases[] = {
      {"own rules, equal speeds: ship index", FIXTURESHIP::CRUISER, 3, 3, 3, {0, 1, 2}},
      {"own rules: the fastest first", FIXTURESHIP::CRUISER, 1, 3, 2, {1, 2, 0}},
      {"earlier-game, equal speeds: highest slot first", FIXTURESHIP::EARLIERCLASS, 4, 4, 4, {2, 1, 0}},
      {"earlier-game: speed before slot", FIXTURESHIP::EARLIERCLASS, 4, 2, 2, {0, 2, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto game = FIXTUREMATCH();
    for (int i = 0; i < 3; ++i) FIXTUREADDSHIP(*game, c.kind, i, 0, 0, "S");
    game->SHIPS[0].MOVEMENT.SPEED = c.speed0;
    game->SHIPS[1].MOVEMENT.SPEED = c.speed1;
    game->SHIPS[2].MOVEMENT.SPEED = c.speed2;
    ASSERT_TRUE(prepareSchedule(*game));
    ASSERT_TRUE(GAMECONFIGUREOPERATIONSSCHEDULE(*game));
    EXPECT_EQ(std::vector<int64_t>(game->OPERATIONS.ORDER, game->OPERATIONS.ORDER + 3), c.order);
    EXPECT_TRUE(OPERATIONSSCHEDULEISVALID(game->OPERATIONS));
  }
}

TEST(RecordWalkOrder, ConfigureRefusalsChangeNothing) {
  struct Case { const char* what; void (*damage)(GAMESTATE&); };
  const Case cases[] = {
      {"no ships", [](GAMESTATE& g) { g.SHIPCOUNT = 0; }},
      {"more ships than the schedule", [](GAMESTATE& g) { g.OPERATIONS.PARTICIPANTCOUNT = 1; }},
      {"a world object at the world count", [](GAMESTATE& g) { g.SHIPS[1].WORLDOBJECT = g.WORLD.COUNT; }},
      {"a negative world object", [](GAMESTATE& g) { g.SHIPS[0].WORLDOBJECT = -1; }},
      {"a world count past the slots", [](GAMESTATE& g) { g.WORLD.COUNT = 40; g.SHIPS[1].WORLDOBJECT = 35; }},
      {"speed 11", [](GAMESTATE& g) { g.SHIPS[1].MOVEMENT.SPEED = 11; }},
      {"a negative speed", [](GAMESTATE& g) { g.SHIPS[0].MOVEMENT.SPEED = -1; }},
      {"two ships on one world slot", [](GAMESTATE& g) { g.SHIPS[1].WORLDOBJECT = g.SHIPS[0].WORLDOBJECT; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto game = FIXTUREMATCH();
    FIXTUREADDSHIP(*game, FIXTURESHIP::CRUISER, 0, 0, 0, "A");
    FIXTUREADDSHIP(*game, FIXTURESHIP::CRUISER, 1, 0, 0, "B");
    addDrone(*game, 3, 0);
    ASSERT_TRUE(prepareSchedule(*game));
    game->SHIPS[1].MOVEMENT.SPEED = 4;
    game->OPERATIONS.CURRENTRECORD = 2;
    c.damage(*game);
    auto before = std::make_unique<GAMESTATE>(*game);
    EXPECT_FALSE(GAMECONFIGUREOPERATIONSSCHEDULE(*game));
    EXPECT_TRUE(GAMESTATEEQUAL(*game, *before));
  }
}

TEST(RecordWalkOrder, ResetLaunchCountersOfEveryShip) {
  auto game = FIXTUREMATCH();
  for (int i = 0; i < 3; ++i) {
    FIXTUREADDSHIP(*game, FIXTURESHIP::CRUISER, 0, 0, 0, "S");
    game->SHIPS[i].DRONESLAUNCHED = 2 + i;
    game->SHIPS[i].PLASMASLAUNCHED = 1 + i;
  }
  game->WORLD.OBJECTS[game->SHIPS[1].WORLDOBJECT].ACTIVE = 0;  // out of play: cleared too
  game->SHIPS[3].DRONESLAUNCHED = 9;                          // beyond the ship count: kept
  EXPECT_EQ(GAMERESETCOMPLETEDTURNWEAPONCOUNTERS(*game), 3);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(game->SHIPS[i].DRONESLAUNCHED, 0);
    EXPECT_EQ(game->SHIPS[i].PLASMASLAUNCHED, 0);
  }
  EXPECT_EQ(game->SHIPS[3].DRONESLAUNCHED, 9);

  game->SHIPCOUNT = 31;
  game->SHIPS[0].DRONESLAUNCHED = 4;
  auto before = std::make_unique<GAMESTATE>(*game);
  EXPECT_EQ(GAMERESETCOMPLETEDTURNWEAPONCOUNTERS(*game), 0);
  EXPECT_TRUE(GAMESTATEEQUAL(*game, *before));
}

// A ship so battered that a critical hit breaches its reactor.
static void wreck(CLONESHIP& ship) {
  for (int64_t kind : {HULLSTRUCTURE, SENSORS, AUXILIARYPOWER, MAINPOWER, IMPULSEENGINES, WARPDRIVE})
    ship.CONDITION[kind].DAMAGE = DEVICECONDITIONMAXIMUMDAMAGE(kind);
  ASSERT_TRUE(DEVICECONDITIONSYNCHRONIZEREPAIRROSTER(ship.CONDITION, ship.REPAIR));
}

// The walk fixture: cruisers 0 and 1 (slots 0 and 1) at speed 5, far apart;
// a drone of speed 10 in slot 2, a drone of speed 2 in slot 3 and a plasma
// torpedo of speed 4 in slot 4, all aimed at ship 1 and far from it; an
// asteroid in slot 5 near a black hole in slot 6, well away from everything.
// Record order: 2, 0, 1, 4, 3, then the still slots from the top.
struct WALKMATCH {
  std::unique_ptr<GAMESTATE> game;
  int64_t fast = 2, slow = 3, plasma = 4, asteroid = 5;
};

static WALKMATCH walkMatch() {
  WALKMATCH m;
  m.game = FIXTUREMATCH();
  GAMESTATE& g = *m.game;
  FIXTUREADDSHIP(g, FIXTURESHIP::CRUISER, 0, 0, 0, "Resolute");
  FIXTUREADDSHIP(g, FIXTURESHIP::CRUISER, 1, 2000, 0, "Kestrel");
  const int64_t fast = FIXTUREADDOBJECT(g, WORLDKIND_PROJECTILE, 0, 600, "Drone");
  EXPECT_TRUE(DRONEPROJECTILERESTORE(g.DRONES[fast], 0, 1, fast, 5, 3, 10, 0, 1000));
  const int64_t slow = FIXTUREADDOBJECT(g, WORLDKIND_PROJECTILE, 0, -600, "Drone");
  EXPECT_TRUE(DRONEPROJECTILERESTORE(g.DRONES[slow], 0, 1, slow, 5, 3, 2, 0, 1000));
  const int64_t plasma = FIXTUREADDOBJECT(g, WORLDKIND_PROJECTILE, 0, 900, "Plasma Torpedo");
  EXPECT_TRUE(PLASMAPROJECTILERESTORE(g.PLASMAS[plasma], 0, 1, plasma, 40, 3, 4, 0, 1000));
  FIXTUREADDOBJECT(g, WORLDKIND_ASTEROIDS, -8000, -8100, "Asteroid");
  FIXTUREADDOBJECT(g, WORLDKIND_BLACKHOLE, -8000, -8000, "Black Hole");
  EXPECT_EQ(fast, m.fast);
  EXPECT_EQ(slow, m.slow);
  EXPECT_EQ(plasma, m.plasma);
  g.SHIPS[0].MOVEMENT.SPEED = 5;
  g.SHIPS[1].MOVEMENT.SPEED = 5;
  EXPECT_TRUE(OPERATIONSINITIALIZE(g.OPERATIONS, g.SHIPCOUNT));
  EXPECT_TRUE(GAMECONFIGUREOPERATIONSSCHEDULE(g));
  EXPECT_TRUE(OPERATIONSBEGIN(g.OPERATIONS, g));
  return m;
}

// The acting ship ends its action the way the turn cycle does it: the
// schedule hands on, then the walk follows.
static bool endAction(GAMESTATE& game, bool skip) {
  const int64_t record = game.OPERATIONS.CURRENTRECORD;
  const int64_t subturn = game.SUBTURN;
  const bool handed = skip ? OPERATIONSSKIPREMAINING(game.OPERATIONS, game) : OPERATIONSRELINQUISH(game.OPERATIONS, game);
  return handed && GAMECOMPLETEOPERATIONSRECORDTRANSITION(game, record, subturn, game.PHASE, game.SUBTURN,
                                                          skip ? VDTRUE : VDFALSE);
}

// Where the asteroid stands after n passes of the pull.
static double pulledX(const GAMESTATE& start, int n, int64_t slot) {
  WORLD world = start.WORLD;
  for (int i = 0; i < n; ++i) WORLDAPPLYSINGULARITYPULL(world);
  return world.OBJECTS[slot].X;
}

TEST(RecordWalk, FixtureOrder) {
  WALKMATCH m = walkMatch();
  const std::vector<int64_t> head(m.game->OPERATIONS.RECORDORDER, m.game->OPERATIONS.RECORDORDER + 5);
  EXPECT_EQ(head, (std::vector<int64_t>{2, 0, 1, 4, 3}));
}

TEST(RecordWalk, AdvancingOneTemporaryRecord) {
  struct Case { const char* what; int64_t slot; void (*prepare)(GAMESTATE&); bool ok; bool moves; };
  const Case cases[] = {
      {"a drone moves one step", 2, [](GAMESTATE&) {}, true, true},
      {"a ship's slot has no record to move", 0, [](GAMESTATE&) {}, true, false},
      {"a planet-like slot has none either", 5, [](GAMESTATE&) {}, true, false},
      {"beyond the world count there is nothing to do", 12, [](GAMESTATE&) {}, true, false},
      {"below the slots", -1, [](GAMESTATE&) {}, false, false},
      {"past the slots", 30, [](GAMESTATE&) {}, false, false},
      {"a drone and a hazard in one slot",
       2, [](GAMESTATE& g) { EXPECT_TRUE(ENVIRONMENTALHAZARDCONFIGURE(g.HAZARDS[2], HAZARDKINDMINE, 0, 2)); }, false, false},
      {"a drone and a plasma torpedo in one slot",
       2, [](GAMESTATE& g) { g.PLASMAS[2] = g.PLASMAS[4]; g.PLASMAS[2].SLOT = 2; }, false, false},
      {"inside another advance", 2, [](GAMESTATE& g) { g.OPERATIONS.ADVANCING = VDTRUE; }, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WALKMATCH m = walkMatch();
    c.prepare(*m.game);
    auto before = std::make_unique<GAMESTATE>(*m.game);
    EXPECT_EQ(GAMEADVANCESCHEDULEDTEMPORARYRECORD(*m.game, c.slot), c.ok);
    if (c.moves) {
      EXPECT_EQ(m.game->DRONES[c.slot].FLOWN, 40);
      EXPECT_EQ(m.game->OPERATIONS.ADVANCING, VDFALSE) << "the flag comes down after the advance";
    } else {
      EXPECT_TRUE(GAMESTATEEQUAL(*m.game, *before));
    }
  }
}

TEST(RecordWalk, RangeAdvancesOnlyTheTemporaryRecordsInIt) {
  struct Case { const char* what; GAMEPHASE phase; int64_t from, to; bool ok; int64_t fastFlown, plasmaFlown; };
  // Sub-turn 2: the fast drone and the plasma torpedo (speed 4) are both due.
  const Case cases[] = {
      {"the whole order", PHASE_OPERATIONS, 0, 29, true, 40, 40},
      {"from the first ship on", PHASE_OPERATIONS, 1, 29, true, 0, 40},
      {"up to the second ship", PHASE_OPERATIONS, 0, 2, true, 40, 0},
      {"an empty range", PHASE_OPERATIONS, 3, 2, true, 0, 0},
      {"an empty range at the end", PHASE_OPERATIONS, 30, 29, true, 0, 0},
      {"outside operations", PHASE_ALLOCATION, 0, 29, false, 0, 0},
      {"past the last position", PHASE_OPERATIONS, 0, 30, false, 0, 0},
      {"a negative start", PHASE_OPERATIONS, -1, 29, false, 0, 0},
      {"a start past the end", PHASE_OPERATIONS, 5, 2, false, 0, 0},
      {"a start two past the end in operations", PHASE_OPERATIONS, 4, 2, false, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WALKMATCH m = walkMatch();
    m.game->SUBTURN = 2;
    m.game->PHASE = c.phase;
    auto before = std::make_unique<GAMESTATE>(*m.game);
    EXPECT_EQ(GAMEADVANCEOPERATIONSRECORDRANGE(*m.game, c.from, c.to), c.ok);
    EXPECT_EQ(m.game->DRONES[m.fast].FLOWN, c.fastFlown);
    EXPECT_EQ(m.game->PLASMAS[m.plasma].FLOWN, c.plasmaFlown);
    if (!c.ok) {
      EXPECT_TRUE(GAMESTATEEQUAL(*m.game, *before));
    }
  }
}

TEST(RecordWalk, WalkStopsAtTheActingShip) {
  WALKMATCH m = walkMatch();
  GAMESTATE& g = *m.game;
  // Ship 0 acts first: a walk from past its record finds it nowhere.
  const auto start = std::make_unique<GAMESTATE>(g);
  EXPECT_FALSE(GAMEADVANCEOPERATIONSRECORDSUNTILACTIVE(g, 2));
  EXPECT_TRUE(GAMESTATEEQUAL(g, *start));
  ASSERT_TRUE(GAMEADVANCEOPERATIONSRECORDSUNTILACTIVE(g, 0));
  EXPECT_EQ(g.OPERATIONS.CURRENTRECORD, 1) << "ship 0's record";
  EXPECT_EQ(g.DRONES[m.fast].FLOWN, 40) << "the drone ahead of ship 0 moved";

  // Ship 1 acts next in the same sub-turn: nothing lies between the two.
  ASSERT_TRUE(endAction(g, false));
  EXPECT_EQ(g.OPERATIONS.CURRENTRECORD, 2);
  EXPECT_EQ(g.DRONES[m.fast].FLOWN, 40);

  // A walk that starts past the acting ship's record finds no acting ship
  // after it: refused, and nothing moved.
  auto before = std::make_unique<GAMESTATE>(g);
  EXPECT_FALSE(GAMEADVANCEOPERATIONSRECORDSUNTILACTIVE(g, 3));
  EXPECT_TRUE(GAMESTATEEQUAL(g, *before));
  EXPECT_FALSE(GAMEADVANCEOPERATIONSRECORDSUNTILACTIVE(g, 30));
  EXPECT_FALSE(GAMEADVANCEOPERATIONSRECORDSUNTILACTIVE(g, -1));
  g.PHASE = PHASE_ALLOCATION;
  EXPECT_FALSE(GAMEADVANCEOPERATIONSRECORDSUNTILACTIVE(g, 0));
}

TEST(RecordWalk, EndOfASubTurnMovesTheRecordsBehindTheLastShipThenPulls) {
  WALKMATCH m = walkMatch();
  GAMESTATE& g = *m.game;
  auto start = std::make_unique<GAMESTATE>(g);
  g.SUBTURN = 1;  // sub-turn 2 is the plasma torpedo's first
  ASSERT_TRUE(GAMEADVANCEOPERATIONSRECORDSUNTILACTIVE(g, 0));
  ASSERT_TRUE(endAction(g, false));  // ship 0
  ASSERT_TRUE(endAction(g, false));  // ship 1 ends sub-turn 1
  EXPECT_EQ(g.SUBTURN, 2);
  EXPECT_EQ(g.OPERATIONS.CURRENTRECORD, 1) << "the walk stands at ship 0 again";
  EXPECT_EQ(g.DRONES[m.fast].FLOWN, 80) << "once in sub-turn 1, once ahead of ship 0 in sub-turn 2";
  EXPECT_EQ(g.PLASMAS[m.plasma].FLOWN, 0) << "behind the ships: not yet moved in sub-turn 2";
  EXPECT_EQ(g.DRONES[m.slow].FLOWN, 0);
  EXPECT_EQ(g.WORLD.OBJECTS[m.asteroid].X, pulledX(*start, 1, m.asteroid)) << "one pull for one sub-turn ended";
}

TEST(RecordWalk, TransitionRefusalsChangeNothing) {
  struct Case { const char* what; int64_t position, subturn; GAMEPHASE phase; int64_t newSubturn; };
  const Case cases[] = {
      {"no record position", -1, 0, PHASE_OPERATIONS, 1},
      {"a position past the records", 30, 0, PHASE_OPERATIONS, 1},
      {"sub-turn 10", 1, 10, PHASE_OPERATIONS, 1},
      {"a negative sub-turn", 1, -1, PHASE_OPERATIONS, 0},
      {"an unknown phase (only a cast makes it)", 1, 0, static_cast<GAMEPHASE>(2), 1},
      {"a new sub-turn past 9", 1, 0, PHASE_OPERATIONS, 10},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WALKMATCH m = walkMatch();
    ASSERT_TRUE(GAMEADVANCEOPERATIONSRECORDSUNTILACTIVE(*m.game, 0));
    auto before = std::make_unique<GAMESTATE>(*m.game);
    EXPECT_FALSE(GAMECOMPLETEOPERATIONSRECORDTRANSITION(*m.game, c.position, c.subturn, c.phase, c.newSubturn, 0));
    EXPECT_TRUE(GAMESTATEEQUAL(*m.game, *before));
  }
}

TEST(RecordWalk, ProjectilesFlyOnAfterEveryShipSkips) {
  // Both ships relinquish through sub-turns 0 to 2 and skip in sub-turn 3 (or
  // relinquish to the end): the fast drone moves in all ten sub-turns, the
  // plasma torpedo in 2, 4, 7 and 9, the slow drone in 4 and 9, and the pull
  // comes once per sub-turn either way.
  struct Case { const char* what; bool skip; };
  const Case cases[] = {{"every ship skips in sub-turn 3", true}, {"every ship relinquishes to the end", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WALKMATCH m = walkMatch();
    GAMESTATE& g = *m.game;
    auto start = std::make_unique<GAMESTATE>(g);
    g.SHIPS[0].DRONESLAUNCHED = 2;
    g.SHIPS[1].PLASMASLAUNCHED = 1;
    ASSERT_TRUE(GAMEADVANCEOPERATIONSRECORDSUNTILACTIVE(g, 0));
    int actions = 0;
    while (g.PHASE == PHASE_OPERATIONS && actions < 40) {
      const bool skip = c.skip && g.SUBTURN == 3;
      ASSERT_TRUE(endAction(g, skip)) << "sub-turn " << g.SUBTURN;
      actions += 1;
    }
    EXPECT_EQ(actions, c.skip ? 8 : 20);
    EXPECT_EQ(g.PHASE, PHASE_ALLOCATION);
    EXPECT_EQ(g.OPERATIONS.CURRENTRECORD, -1);
    EXPECT_EQ(g.DRONES[m.fast].FLOWN, 400);
    EXPECT_EQ(g.PLASMAS[m.plasma].FLOWN, 160);
    EXPECT_EQ(g.DRONES[m.slow].FLOWN, 80);
    EXPECT_EQ(g.WORLD.OBJECTS[m.asteroid].X, pulledX(*start, 10, m.asteroid));
    EXPECT_EQ(g.SHIPS[0].DRONESLAUNCHED, 0) << "the finished turn's launch counters are cleared";
    EXPECT_EQ(g.SHIPS[1].PLASMASLAUNCHED, 0);
  }
}

TEST(RecordWalk, RangeStopsWhenAnAdvanceEndsThePhase) {
  // Ship 0 has left the turn and ship 1 acts. The fast drone arrives at the
  // battered ship 1 and destroys it: nobody may act any more, the phase ends
  // inside the advance, and the records after the drone stay where they are.
  WALKMATCH m = walkMatch();
  GAMESTATE& g = *m.game;
  g.SUBTURN = 4;  // every projectile of the fixture is due
  g.OPERATIONS.TURNDONE[0] = VDTRUE;
  g.OPERATIONS.ACTIVEPARTICIPANT = 1;
  wreck(g.SHIPS[1]);
  g.WORLD.OBJECTS[m.fast].X = 1970;
  g.WORLD.OBJECTS[m.fast].Y = 0;
  g.DRONES[m.fast].DAMAGE = 10;
  auto probe = std::make_unique<GAMESTATE>();
  g.RANDOMWORDS = FIXTUREFINDWORDS([&](RANDOMWORDS& w) {
    *probe = g;
    probe->RANDOMWORDS = w;
    return GAMEADVANCEOPERATIONSRECORDRANGE(*probe, 0, 29) && !GAMEISSHIPACTIVE(*probe, 1);
  });
  ASSERT_TRUE(GAMEADVANCEOPERATIONSRECORDRANGE(g, 0, 29));
  EXPECT_EQ(g.PHASE, PHASE_ALLOCATION);
  EXPECT_EQ(g.PLASMAS[m.plasma].FLOWN, 0) << "after the drone in the order: not advanced";
  EXPECT_EQ(g.DRONES[m.slow].FLOWN, 0);
  EXPECT_EQ(g.OPERATIONS.ADVANCING, VDFALSE);
}

TEST(RecordWalk, StaticPassPullsWithoutDrawingWhenNoShipIsInANebula) {
  WALKMATCH m = walkMatch();
  GAMESTATE& g = *m.game;
  auto before = std::make_unique<GAMESTATE>(g);
  ASSERT_TRUE(GAMEADVANCESTATICHAZARDS(g));
  EXPECT_EQ(g.WORLD.OBJECTS[m.asteroid].X, pulledX(*before, 1, m.asteroid));
  g.WORLD = before->WORLD;
  EXPECT_TRUE(GAMESTATEEQUAL(g, *before)) << "the pull is all the pass did";
}

// Ship 0 inside a corrosive nebula, ship 1 far off inside a caustic one (or
// in open space), both in operations with ship 0 acting.
static std::unique_ptr<GAMESTATE> nebulaMatch(bool secondInNebula) {
  auto game = FIXTUREMATCH();
  FIXTUREADDSHIP(*game, FIXTURESHIP::CRUISER, 0, 0, 0, "Resolute");
  FIXTUREADDSHIP(*game, FIXTURESHIP::CRUISER, 1, 3000, 0, "Kestrel");
  FIXTUREADDOBJECT(*game, WORLDKIND_CORROSIVENEBULA, 20, 0, "Corrosive Nebula");
  if (secondInNebula) FIXTUREADDOBJECT(*game, WORLDKIND_CAUSTICNEBULA, 3000, 30, "Caustic Nebula");
  EXPECT_TRUE(OPERATIONSINITIALIZE(game->OPERATIONS, game->SHIPCOUNT));
  EXPECT_TRUE(GAMECONFIGUREOPERATIONSSCHEDULE(*game));
  EXPECT_TRUE(OPERATIONSBEGIN(game->OPERATIONS, *game));
  return game;
}

TEST(RecordWalkStaticHazards, NebulaDamageDrawsForEveryShipInside) {
  // The same words with and without ship 1 in a nebula: its 2 points are a
  // hit of their own and draw from the generator after ship 0's.
  auto inside = nebulaMatch(true);
  auto outside = nebulaMatch(false);
  ASSERT_TRUE(GAMEADVANCESTATICHAZARDS(*inside));
  ASSERT_TRUE(GAMEADVANCESTATICHAZARDS(*outside));
  auto untouched = nebulaMatch(false);
  EXPECT_FALSE(FIXTURESAMEWORDS(outside->RANDOMWORDS, untouched->RANDOMWORDS)) << "ship 0's hit drew";
  EXPECT_FALSE(FIXTURESAMEWORDS(inside->RANDOMWORDS, outside->RANDOMWORDS)) << "ship 1's hit drew after it";
}

TEST(RecordWalkStaticHazards, APassThatEndsThePhaseSparesTheShipsAfter) {
  // Ship 1 has left the turn: when the nebula destroys the acting ship 0,
  // nobody may act any more and the operations phase ends inside the pass.
  auto game = nebulaMatch(true);
  game->OPERATIONS.TURNDONE[1] = VDTRUE;
  wreck(game->SHIPS[0]);
  auto probe = std::make_unique<GAMESTATE>();
  const RANDOMWORDS words = FIXTUREFINDWORDS([&](RANDOMWORDS& w) {
    *probe = *game;
    probe->RANDOMWORDS = w;
    return GAMEADVANCESTATICHAZARDS(*probe) && !GAMEISSHIPACTIVE(*probe, 0);
  });
  game->RANDOMWORDS = words;
  auto alone = std::make_unique<GAMESTATE>(*game);
  alone->WORLD.OBJECTS[3].ACTIVE = 0;  // the caustic nebula around ship 1 gone
  ASSERT_TRUE(GAMEADVANCESTATICHAZARDS(*game));
  ASSERT_TRUE(GAMEADVANCESTATICHAZARDS(*alone));
  EXPECT_EQ(game->PHASE, PHASE_ALLOCATION);
  EXPECT_TRUE(GAMEISSHIPACTIVE(*game, 1));
  EXPECT_TRUE(FIXTURESAMEWORDS(game->RANDOMWORDS, alone->RANDOMWORDS)) << "ship 1 drew nothing: it was spared";
  EXPECT_EQ(std::memcmp(game->SHIPS[1].CONDITION, alone->SHIPS[1].CONDITION, sizeof game->SHIPS[1].CONDITION), 0);
}

TEST(RecordWalkStaticHazards, ANebulaKillingTheNextActorDoesNotStallTheWalk) {
  // Ship 1 ends sub-turn 0; the pass at its end destroys ship 0, the first to
  // act in sub-turn 1. Ship 1 then acts alone in sub-turn 1 and the walk
  // stands at its record: the end of the sub-turn is not refused.
  auto game = nebulaMatch(false);
  wreck(game->SHIPS[0]);
  ASSERT_TRUE(GAMEADVANCEOPERATIONSRECORDSUNTILACTIVE(*game, 0));
  ASSERT_TRUE(endAction(*game, false));
  ASSERT_EQ(OPERATIONSGETACTIVEPARTICIPANT(game->OPERATIONS, *game), 1);
  auto probe = std::make_unique<GAMESTATE>();
  const RANDOMWORDS words = FIXTUREFINDWORDS([&](RANDOMWORDS& w) {
    *probe = *game;
    probe->RANDOMWORDS = w;
    return endAction(*probe, false) && !GAMEISSHIPACTIVE(*probe, 0);
  });
  game->RANDOMWORDS = words;
  ASSERT_TRUE(endAction(*game, false));
  EXPECT_FALSE(GAMEISSHIPACTIVE(*game, 0));
  EXPECT_EQ(game->PHASE, PHASE_OPERATIONS);
  EXPECT_EQ(OPERATIONSGETACTIVEPARTICIPANT(game->OPERATIONS, *game), 1);
  ASSERT_GE(game->OPERATIONS.CURRENTRECORD, 0);
  EXPECT_EQ(game->OPERATIONS.RECORDORDER[game->OPERATIONS.CURRENTRECORD], game->SHIPS[1].WORLDOBJECT);
}

TEST(RecordWalkStaticHazards, AFailedPassChangesNothing) {
  // Ship 1's repair roster no longer matches its devices, so a point that
  // damages one of them fails the hit; ship 0 has been hit before it.
  auto game = nebulaMatch(true);
  FIXTUREADDOBJECT(*game, WORLDKIND_ASTEROIDS, -5000, -5100, "Asteroid");
  FIXTUREADDOBJECT(*game, WORLDKIND_BLACKHOLE, -5000, -5000, "Black Hole");
  for (DEVICECONDITION& device : game->SHIPS[1].CONDITION) device.ROSTERSLOT = GAMEMAXROSTER - 1;
  auto probe = std::make_unique<GAMESTATE>();
  game->RANDOMWORDS = FIXTUREFINDWORDS([&](RANDOMWORDS& w) {
    *probe = *game;
    probe->RANDOMWORDS = w;
    return !GAMEADVANCESTATICHAZARDS(*probe);
  });
  auto before = std::make_unique<GAMESTATE>(*game);
  EXPECT_FALSE(GAMEADVANCESTATICHAZARDS(*game));
  EXPECT_TRUE(GAMESTATEEQUAL(*game, *before)) << "the pull and ship 0's hit are undone";

  // No memory to undo a hit with: refused before the first one.
  game->SHIPS[1] = nebulaMatch(true)->SHIPS[1];
  *before = *game;
  {
    SNAPSHOTFAILGUARD guard(0);
    EXPECT_FALSE(GAMEADVANCESTATICHAZARDS(*game));
  }
  EXPECT_TRUE(GAMESTATEEQUAL(*game, *before)) << "the pull is undone too";
}
