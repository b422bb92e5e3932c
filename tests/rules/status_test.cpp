/*
 * Checks the rules that decide which ships take part in a match, who allocates energy next, when a
 * match is won, whether damage control can respond and what the status line says. Participation
 * rests on two things that can change apart: the ship's world object and its entry in the
 * operations schedule. The tests build a small match, initialise the schedule for its ship count,
 * then switch off one or the other and ask again. A ship becomes the acting one only after
 * OPERATIONSBEGIN, so the damage-control table and the status text call it first.
 */
#include <gtest/gtest.h>

#include "rules/rulesinternal.h"
#include "support/match_builder.h"

// Three ships: Vega (human, team 0), Altair (robot, team 1), Deneb (human, team 1).
static std::unique_ptr<GAMESTATE> threeShips() {
  // Ships get indices 0, 1 and 2 in the order they are added, and their world objects get the same
  // numbers, which the tests rely on when they index SHIPS and WORLD.OBJECTS alike.
  auto game = FIXTUREMATCH();
  FIXTUREADDSHIP(*game, FIXTURESHIP::CRUISER, 0, 0, 0, "Vega");
  FIXTUREADDSHIP(*game, FIXTURESHIP::CRUISER, 1, 100, 0, "Altair");
  FIXTUREADDSHIP(*game, FIXTURESHIP::CRUISER, 1, 200, 0, "Deneb");
  game->SHIPS[1].ROBOT = VDTRUE;
  // The schedule is initialised but not begun, so ships can be active while none is acting. EXPECT
  // is used because a fatal gtest assertion cannot stand in a function that returns a value.
  EXPECT_TRUE(OPERATIONSINITIALIZE(game->OPERATIONS, 3));
  return game;
}

TEST(ShipStatus, ActiveShips) {
  auto game = threeShips();
  EXPECT_EQ(GAMEGETACTIVESHIPCOUNT(*game), 3);
  EXPECT_TRUE(GAMEISSHIPACTIVE(*game, 0));
  EXPECT_FALSE(GAMEISSHIPACTIVE(*game, 3));
  EXPECT_FALSE(GAMEISSHIPACTIVE(*game, -1));
  // A removed world object: not active though the participant flag stays.
  game->WORLD.OBJECTS[game->SHIPS[0].WORLDOBJECT].ACTIVE = 0;
  EXPECT_FALSE(GAMEISSHIPACTIVE(*game, 0));
  EXPECT_EQ(GAMEFINDSHIPBYWORLDOBJECT(*game, 0), 0) << "still found while destroyed";
  EXPECT_EQ(GAMEFINDACTIVESHIPBYWORLDOBJECT(*game, 0), -1);
  // Ship 0 has lost its world object, so the search moves on to ship 1.
  EXPECT_EQ(GAMEFINDFIRSTACTIVESHIP(*game), 1);
  // Out of the schedule: not active though its world object is.
  game->OPERATIONS.AVAILABLE[1] = VDFALSE;
  EXPECT_FALSE(GAMEISSHIPACTIVE(*game, 1));
  EXPECT_TRUE(game->WORLD.OBJECTS[1].ACTIVE != 0);
  // Ship 0 is out through its world object and ship 1 through the schedule, which leaves Deneb.
  EXPECT_EQ(GAMEGETACTIVESHIPCOUNT(*game), 1);
  EXPECT_EQ(GAMEFINDSHIPBYWORLDOBJECT(*game, 30), -1);
  EXPECT_EQ(GAMEFINDSHIPBYWORLDOBJECT(*game, 3), -1) << "beyond the world count";
  // A schedule that does not count every ship makes no ship active.
  auto other = threeShips();
  // With 2 participants against 3 ships, even ships 0 and 1, which the schedule does cover, count
  // as inactive.
  other->OPERATIONS.PARTICIPANTCOUNT = 2;
  for (int64_t i = 0; i < 3; ++i) EXPECT_FALSE(GAMEISSHIPACTIVE(*other, i)) << i;
  // A ship count of 31 gives -1 and not 0, so callers can tell a state that cannot be counted from
  // a match with no active ships.
  other->SHIPCOUNT = 31;
  EXPECT_EQ(GAMEGETACTIVESHIPCOUNT(*other), -1);
}

TEST(ShipStatus, HumanAllocationShips) {
  auto game = threeShips();
  EXPECT_EQ(GAMEFINDFIRSTHUMANALLOCATIONSHIP(*game), 0);
  // The argument is the ship to search after, so -1 means start before the first ship. Anything
  // lower, or an index past the last ship, is refused with -1.
  EXPECT_EQ(GAMEFINDNEXTHUMANALLOCATIONSHIP(*game, -1), 0);
  EXPECT_EQ(GAMEFINDNEXTHUMANALLOCATIONSHIP(*game, 0), 2) << "the robot is passed over";
  EXPECT_EQ(GAMEFINDNEXTHUMANALLOCATIONSHIP(*game, 2), -1) << "never wraps";
  EXPECT_EQ(GAMEFINDNEXTHUMANALLOCATIONSHIP(*game, -2), -1);
  EXPECT_EQ(GAMEFINDNEXTHUMANALLOCATIONSHIP(*game, 3), -1);

  struct Case { const char* what; GAMEPHASE phase; int64_t complete, allocating, expected; };
  const Case cases[] = {
      {"human allocating", PHASE_ALLOCATION, 0, 2, 2},
      {"turn complete", PHASE_ALLOCATION, -1, 2, -1},
      {"during operations", PHASE_OPERATIONS, 0, 2, -1},
      {"a robot", PHASE_ALLOCATION, 0, 1, -1},
      {"no ship", PHASE_ALLOCATION, 0, -1, -1},
      {"beyond the ships", PHASE_ALLOCATION, 0, 3, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // One match serves all rows, so each row sets all three fields and nothing carries over from
    // the row before.
    game->PHASE = c.phase;
    game->TURNCOMPLETE = c.complete;
    game->ALLOCATINGSHIP = c.allocating;
    EXPECT_EQ(GAMEGETENERGYALLOCATIONSHIPINDEX(*game), c.expected);
  }
}

TEST(ShipStatus, MatchOutcome) {
  // `code0` and `code1` are the class codes of the two ships, and `winner` is a ship index, not a
  // team, with -1 for no winner.
  struct Case { const char* what; const char* code0; const char* code1; int64_t team1; bool removeOne, removeBoth;
                GAMEMATCHOUTCOME outcome; int64_t winner; };
  const Case cases[] = {
      {"nobody has left", "VDC-CRUISER", "VDC-CRUISER", 1, false, false, MATCHOUTCOME_UNDECIDED, -1},
      {"survivor with a long class code wins", "VDC-CRUISER", "VDC-CRUISER", 1, true, false, MATCHOUTCOME_ONETEAM, 1},
      {"earlier-game codes only are not decided here", "KBB", " fca ", 1, true, false, MATCHOUTCOME_UNDECIDED, -1},
      {"one authored code decides", "KBB", "VDC-CRUISER", 1, true, false, MATCHOUTCOME_ONETEAM, 1},
      {"all gone is a draw", "VDC-CRUISER", "KBB", 1, false, true, MATCHOUTCOME_DRAW, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto game = FIXTUREMATCH();
    FIXTUREADDSHIP(*game, FIXTURESHIP::CRUISER, 0, 0, 0, "Vega");
    FIXTUREADDSHIP(*game, FIXTURESHIP::CRUISER, c.team1, 100, 0, "Altair");
    EXPECT_TRUE(game->SHIPS[0].CLASSCODE.SET(c.code0));
    EXPECT_TRUE(game->SHIPS[1].CLASSCODE.SET(c.code1));
    ASSERT_TRUE(OPERATIONSINITIALIZE(game->OPERATIONS, 2));
    // Clearing the world object is enough to take a ship out; its schedule entry stays as it was.
    // In the second row Vega goes, Altair is left alone on team 1, and the winner is ship 1.
    if (c.removeOne || c.removeBoth) game->WORLD.OBJECTS[0].ACTIVE = 0;
    if (c.removeBoth) game->WORLD.OBJECTS[1].ACTIVE = 0;
    EXPECT_EQ(GAMEGETMATCHOUTCOME(*game), c.outcome);
    EXPECT_EQ(GAMEGETMATCHWINNERSHIPINDEX(*game), c.winner);
  }
  // Two of three left on different teams: undecided; on one team: decided.
  auto game = threeShips();
  // Deneb goes, leaving Vega on team 0 against Altair on team 1. Moving Altair to team 0 puts both
  // survivors on one side, and the winner reported is ship 0, the lower index of the two.
  game->WORLD.OBJECTS[2].ACTIVE = 0;
  EXPECT_EQ(GAMEGETMATCHOUTCOME(*game), MATCHOUTCOME_UNDECIDED);
  game->TEAM[1] = 0;
  EXPECT_EQ(GAMEGETMATCHOUTCOME(*game), MATCHOUTCOME_ONETEAM);
  EXPECT_EQ(GAMEGETMATCHWINNERSHIPINDEX(*game), 0);
  auto single = FIXTUREMATCH();
  FIXTUREADDSHIP(*single, FIXTURESHIP::CRUISER, 0, 0, 0, "Vega");
  ASSERT_TRUE(OPERATIONSINITIALIZE(single->OPERATIONS, 1));
  // With its one ship gone this match has no survivors, yet the result is undecided and not a
  // draw.
  single->WORLD.OBJECTS[0].ACTIVE = 0;
  EXPECT_EQ(GAMEGETMATCHOUTCOME(*single), MATCHOUTCOME_UNDECIDED) << "a one-ship match is never decided";
}

TEST(ShipStatus, ClassCodes) {
  struct Case { const char* code; bool earlier; };
  // What counts is a length of three bytes after surrounding blanks are trimmed, in either letter
  // case. A two-byte UTF-8 letter followed by k passes with two characters, bytes that are not
  // valid UTF-8 pass too, and three spaces trim down to nothing and fail.
  const Case cases[] = {
      {"KBB", true}, {" kbb\t", true}, {"kb", false}, {"VDC-CRUISER", false}, {"\xC3\xA9k", true},
      {"\xFFzz", true}, {"", false}, {"   ", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    CLONESHIP ship;
    EXPECT_TRUE(ship.CLASSCODE.SET(c.code));
    EXPECT_EQ(GAMEISEARLIERGAMESHIP(ship), c.earlier);
  }
  auto game = FIXTUREMATCH();
  EXPECT_FALSE(GAMEUSESAUTHOREDMATCHTEAMS(*game)) << "no ships";
  FIXTUREADDSHIP(*game, FIXTURESHIP::EARLIERCLASS, 0, 0, 0, "Vega");
  EXPECT_FALSE(GAMEUSESAUTHOREDMATCHTEAMS(*game));
  // Trimmed, this code has two bytes, so the ship no longer counts as an earlier-game one and the
  // match uses authored teams.
  EXPECT_TRUE(game->SHIPS[0].CLASSCODE.SET("KB "));
  EXPECT_TRUE(GAMEUSESAUTHOREDMATCHTEAMS(*game));
}

TEST(ShipStatus, DamageControlAvailability) {
  // Each row edits a fresh running match through a plain function pointer, which works because the
  // lambdas capture nothing.
  struct Case { const char* what; void (*change)(GAMESTATE&); GAMEDAMAGECONTROLAVAILABILITY code; };
  // Ship 0 acting, damage-control bank requirement 2.
  const Case cases[] = {
      {"powered", [](GAMESTATE& g) { EXPECT_TRUE(ENERGYASSIGN(g.SHIPS[0].ENERGY, g.SHIPS[0].DAMCONBANK, 2)); }, DAMAGECONTROL_AVAILABLE},
      {"unpowered", [](GAMESTATE&) {}, DAMAGECONTROL_NOCAPACITY},
      {"unpowered but carried capacity", [](GAMESTATE& g) { g.SHIPS[0].REPAIR.CARRIED = 1; }, DAMAGECONTROL_AVAILABLE},
      {"carried capacity, too damaged", [](GAMESTATE& g) {
         // Carried capacity stands in for bank power here, so the answer depends on the damage and
         // not on the missing energy.
         g.SHIPS[0].REPAIR.CARRIED = 1;
         g.SHIPS[0].CONDITION[DAMAGECONTROL].DAMAGE = 91;
       }, DAMAGECONTROL_TOODAMAGED},
      {"damage equal to reliability still responds", [](GAMESTATE& g) {
         g.SHIPS[0].REPAIR.CARRIED = 1;
         // 90 still responds and 91 does not, so the device fails only when damage is above its
         // reliability.
         g.SHIPS[0].CONDITION[DAMAGECONTROL].DAMAGE = 90;
       }, DAMAGECONTROL_AVAILABLE},
      {"not the acting ship", [](GAMESTATE& g) { g.OPERATIONS.ACTIVEPARTICIPANT = 1; }, DAMAGECONTROL_NOTNOW},
      {"a robot", [](GAMESTATE& g) { g.SHIPS[0].ROBOT = VDTRUE; }, DAMAGECONTROL_NOTNOW},
      {"allocation phase", [](GAMESTATE& g) { g.PHASE = PHASE_ALLOCATION; }, DAMAGECONTROL_NOTNOW},
      {"turn complete", [](GAMESTATE& g) { g.TURNCOMPLETE = VDTRUE; }, DAMAGECONTROL_NOTNOW},
      {"negative budget", [](GAMESTATE& g) { g.SHIPS[0].REPAIR.BUDGET = -1; }, DAMAGECONTROL_OUTOFRANGE},
      {"device missing on a defined ship", [](GAMESTATE& g) { g.SHIPS[0].CONDITION[DAMAGECONTROL].INSTALLED = 0; }, DAMAGECONTROL_NONE},
      {"no bank", [](GAMESTATE& g) { g.SHIPS[0].DAMCONBANK = -1; }, DAMAGECONTROL_NONE},
      {"no capacity", [](GAMESTATE& g) { g.SHIPS[0].DAMCONCAPACITY = 0; }, DAMAGECONTROL_NONE},
      {"a damage-control bank in the pool's first slot", [](GAMESTATE& g) {
         g.SHIPS[0].REPAIR.CARRIED = 1;
         // Slot 0 is a real bank; -1 is the value that means none.
         g.SHIPS[0].DAMCONBANK = 0;
       }, DAMAGECONTROL_AVAILABLE},
      {"bank beyond the pool", [](GAMESTATE& g) { g.SHIPS[0].DAMCONBANK = 64; }, DAMAGECONTROL_OUTOFRANGE},
      {"damage 100, the most there is", [](GAMESTATE& g) {
         g.SHIPS[0].REPAIR.CARRIED = 1;
         g.SHIPS[0].CONDITION[DAMAGECONTROL].DAMAGE = 100;
       }, DAMAGECONTROL_TOODAMAGED},
      {"damage out of range", [](GAMESTATE& g) {
         g.SHIPS[0].REPAIR.CARRIED = 1;
         // 101 is reported as out of range and not as too damaged, so an impossible value is told
         // apart from heavy damage.
         g.SHIPS[0].CONDITION[DAMAGECONTROL].DAMAGE = 101;
       }, DAMAGECONTROL_OUTOFRANGE},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto game = threeShips();
    // Beginning operations makes ship 0 the acting ship. The row's change comes afterwards, so it
    // alters a match already under way.
    ASSERT_TRUE(OPERATIONSBEGIN(game->OPERATIONS, *game));
    c.change(*game);
    EXPECT_EQ(GAMEGETDAMAGECONTROLAVAILABILITY(*game, 0), c.code);
  }
  // This schedule is not begun, yet ships 3 and -1 give out of range and not "not now": the index
  // is judged before the turn.
  auto game = threeShips();
  EXPECT_EQ(GAMEGETDAMAGECONTROLAVAILABILITY(*game, 3), DAMAGECONTROL_OUTOFRANGE);
  EXPECT_EQ(GAMEGETDAMAGECONTROLAVAILABILITY(*game, -1), DAMAGECONTROL_OUTOFRANGE);
  game->WORLD.OBJECTS[0].ACTIVE = 0;
  EXPECT_EQ(GAMEGETDAMAGECONTROLAVAILABILITY(*game, 0), DAMAGECONTROL_NOTNOW);
}

TEST(ShipStatus, StatusText) {
  auto game = threeShips();
  EXPECT_EQ(GAMEGETACTIVESHIPSTATUS(*game), "Status unavailable: no active ship.");
  ASSERT_TRUE(OPERATIONSBEGIN(game->OPERATIONS, *game));
  CLONESHIP& vega = game->SHIPS[0];
  // Three different numbers, so a value printed in the wrong place would show in the text.
  vega.MOVEMENT.SPEED = 4;
  vega.MOVEMENT.ACTIONSLEFT = 2;
  vega.DEFLECTOR.OPERATIONAL = 80;
  EXPECT_EQ(GAMEGETACTIVESHIPSTATUS(*game), "Status: Vega | Warp 4 | Move 2 | Deflectors 80%");
  // The turn still belongs to ship 0, but a ship out of the schedule has no status to show.
  game->OPERATIONS.AVAILABLE[0] = VDFALSE;
  EXPECT_EQ(GAMEGETACTIVESHIPSTATUS(*game), "Status unavailable: no active ship.");
}
