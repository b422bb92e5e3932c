/*
 * Checks whom a robot ship counts as friend, enemy or neutral, from bare class letters up to
 * objects in a running match. The first tests pass plain values and need no game. The later ones
 * build a PairFixture match, then change class, team, owner or activity in place and ask again, so
 * the order of steps inside a test matters. Two rules meet there: own-rules ships judge by team
 * and earlier-game ships by class letter, and the ship that is looking decides which one applies.
 */
#include <gtest/gtest.h>

#include <string>

#include "robots/relationships.h"
#include "rules/world.h"
#include "support/match_builder.h"

// The nine classes as the earlier game's players know them, column by
// column: which classes each one counts as friends and as enemies; all the
// rest are neutral. Checking every one of the 81 pairs against these
// descriptions keeps the table honest in both directions.
TEST(RobotRelationships, ClassTableByColumn) {
  // Each string is a set of class letters. A letter found in neither set is expected to be
  // neutral, so X, with two empty sets, regards all nine classes as neutral.
  struct Column { char own; const char* friends; const char* enemies; };
  const Column columns[] = {
      {'B', "B", "CFGKORXZ"}, {'C', "C", "BO"},       {'F', "FGZ", "BKOR"}, {'G', "FGZ", "BKOR"},
      {'K', "KR", "BFGOZ"},   {'O', "O", "BCFGKRZ"},  {'R', "KR", "BFGOZ"}, {'X', "", ""},
      {'Z', "FGZ", "BKOR"},
  };
  const std::string classes = "BCFGKORXZ";
  for (const Column& c : columns) {
    for (char other : classes) {
      SCOPED_TRACE(std::string(1, c.own) + " looking at " + other);
      const int64_t expected = std::string(c.friends).find(other) != std::string::npos   ? ROBOTFRIENDLY
                               : std::string(c.enemies).find(other) != std::string::npos ? ROBOTHOSTILE
                                                                                         : ROBOTNEUTRAL;
      // The class being looked at goes first and the looker second. Swapping them changes results,
      // since B sees X as hostile while X sees B as neutral.
      EXPECT_EQ(ROBOTRELATIONSHIPFORCLASSES(other, c.own), expected);
    }
  }
}

TEST(RobotRelationships, AsymmetryAndUnknownClasses) {
  EXPECT_EQ(ROBOTRELATIONSHIPFORCLASSES('X', 'B'), ROBOTHOSTILE);  // a B ship sees X as hostile
  EXPECT_EQ(ROBOTRELATIONSHIPFORCLASSES('B', 'X'), ROBOTNEUTRAL);  // an X ship sees B as neutral
  EXPECT_EQ(ROBOTRELATIONSHIPFORCLASSES('X', 'X'), ROBOTNEUTRAL);
  EXPECT_EQ(ROBOTRELATIONSHIPFORCLASSES('V', 'B'), ROBOTNEUTRAL);
  EXPECT_EQ(ROBOTRELATIONSHIPFORCLASSES('B', 'b'), ROBOTNEUTRAL);  // lower case is no class
  // Only the low byte counts: 322 is 256 + 'B'.
  EXPECT_EQ(ROBOTRELATIONSHIPFORCLASSES(322, 'C'), ROBOTHOSTILE);
}

TEST(RobotRelationships, ValueSets) {
  struct Case { int64_t value; bool knownClass, posture, strategy; };
  // Postures run from 0 to 2, while strategies are 0, 1, 2, 4 and 5 with a gap at 3. The class
  // check reads the low byte only: 'B' is 66, and both 322 and 66 - 256 = -190 have 66 as their
  // low byte.
  const Case cases[] = {
      {-1, false, false, false}, {0, false, true, true},   {1, false, true, true},  {2, false, true, true},
      {3, false, false, false},  {4, false, false, true},  {5, false, false, true}, {6, false, false, false},
      {'B', true, false, false}, {'Z', true, false, false}, {'A', false, false, false},
      {'V', false, false, false}, {322, true, false, false}, {'B' - 256, true, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    EXPECT_EQ(ROBOTCLASSCODEISKNOWN(c.value), c.knownClass);
    EXPECT_EQ(ROBOTTACTICALPOSTUREISVALID(c.value), c.posture);
    EXPECT_EQ(ROBOTMOVEMENTSTRATEGYISVALID(c.value), c.strategy);
  }
}

TEST(RobotRelationships, EarlierGameShipsByClassCode) {
  struct Case { const char* code; bool authored; };
  // A false result needs a code of three characters once outer blanks are dropped, in either case.
  // The space inside "K B" still counts as a character; without it the code would be "KB", which
  // gives true.
  const Case cases[] = {{"KBB", false}, {" kbb\t", false}, {"VDC-CRUISER", true}, {"KB", true},
                        {"KBBB", true}, {"", true}, {"K B", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    CLONESHIP ship{};
    EXPECT_TRUE(ship.CLASSCODE.SET(c.code));
    EXPECT_EQ(GAMEROBOTUSESAUTHOREDTRANSPORTERRULES(ship), c.authored);
  }
}

namespace {
// Four ships in play: two own-rules cruisers on team 0 whose class
// characters the table would make enemies, an earlier-game B ship and an
// earlier-game X ship on teams of their own.
struct PairFixture {
  std::unique_ptr<GAMESTATE> game = FIXTUREMATCH();
  int64_t own0 = -1, own1 = -1, b = -1, x = -1;
  PairFixture() {
    own0 = FIXTUREADDSHIP(*game, FIXTURESHIP::CRUISER, 0, 0, 0, "Vega");
    own1 = FIXTUREADDSHIP(*game, FIXTURESHIP::CRUISER, 0, 100, 0, "Rigel");
    b = FIXTUREADDSHIP(*game, FIXTURESHIP::EARLIERCLASS, 2, 200, 0, "Bravo");
    x = FIXTUREADDSHIP(*game, FIXTURESHIP::EARLIERCLASS, 3, 300, 0, "Xray");
    setClass(b, 'B');
    setClass(x, 'X');
    // B and K are enemies in the class table, so a friendly result between these two teammates can
    // only come from their team.
    setClass(own0, 'B');
    setClass(own1, 'K');
    EXPECT_TRUE(FIXTUREBEGINOPERATIONS(*game));
  }
  // The class is held twice, in the ship record and in the array indexed by world slot. Both are
  // written so that ship and object queries see the same letter.
  void setClass(int64_t ship, int64_t c) {
    game->SHIPS[ship].CLASSCHAR = c;
    game->CLASSCHAR[game->SHIPS[ship].WORLDOBJECT] = c;
  }
};
}  // namespace

TEST(RobotRelationships, TwoShips) {
  PairFixture f;
  GAMESTATE& g = *f.game;
  struct Case { const char* what; int64_t a, b; bool friendly, hostile; };
  // Ships b and own0 both carry class B but are on teams 2 and 0. So own0, judging by team, sees
  // an enemy, while b, judging by class, sees a friend. Ship 9 does not exist, as the match has
  // four.
  const Case cases[] = {
      {"B sees X as hostile", f.b, f.x, false, true},
      {"X sees B as neutral", f.x, f.b, false, false},
      {"same team wins over the class table", f.own0, f.own1, true, false},
      {"an own-rules ship goes by team", f.own0, f.b, false, true},
      {"an earlier-game ship goes by class", f.b, f.own0, true, false},
      {"never to itself", f.b, f.b, false, false},
      {"no such ship", f.b, 9, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(GAMEROBOTSHIPSAREFRIENDLY(g, c.a, c.b), c.friendly);
    EXPECT_EQ(GAMEROBOTSHIPSAREHOSTILE(g, c.a, c.b), c.hostile);
  }
  // Unlike the bare class table, the ship queries use the whole value. Reading only the low byte
  // would make this B looking at B, which is friendly.
  g.SHIPS[f.x].CLASSCHAR = 322;  // its low byte reads 'B', but 322 is no class character
  EXPECT_FALSE(GAMEROBOTSHIPSAREHOSTILE(g, f.b, f.x));
  EXPECT_FALSE(GAMEROBOTSHIPSAREFRIENDLY(g, f.b, f.x));
  // The valid class is put back first, so that the next hostile check fails because the ship is
  // out of play and not because of its class.
  g.SHIPS[f.x].CLASSCHAR = SHIPCLASSX;
  g.WORLD.OBJECTS[g.SHIPS[f.x].WORLDOBJECT].ACTIVE = 0;  // out of play
  EXPECT_FALSE(GAMEROBOTSHIPSAREHOSTILE(g, f.b, f.x));
  EXPECT_EQ(GAMEROBOTRELATIONSHIPFOROBJECT(g, f.x, g.SHIPS[f.b].WORLDOBJECT), ROBOTNEUTRAL);
}

TEST(RobotRelationships, ShipAndObject) {
  PairFixture f;
  GAMESTATE& g = *f.game;
  const int64_t planet = FIXTUREADDOBJECT(g, WORLDKIND_STARBASE, 500, 500, "Planet");
  const int64_t mine = FIXTUREADDOBJECT(g, WORLDKIND_PROJECTILE, 600, 0, "Proximity Mine");
  const int64_t drone = FIXTUREADDOBJECT(g, WORLDKIND_PROJECTILE, 700, 0, "Drone");
  // A kind with a hazard radius is neutral to everyone, which would hide the team rule that the
  // planet cases test.
  ASSERT_EQ(WORLDSTATICHAZARDRADIUS(WORLDKIND_STARBASE), 0);
  g.TEAM[planet] = 1;
  g.CLASSCHAR[planet] = -1;
  g.CLASSCHAR[mine] = 'Q';
  g.CLASSCHAR[drone] = -1;
  g.DRONES[drone].ACTIVE = -1;
  // OWNER holds a ship index, not a world slot, whereas the drone record itself is found by the
  // drone's world slot.
  g.DRONES[drone].OWNER = f.x;
  const int64_t droneOf0 = FIXTUREADDOBJECT(g, WORLDKIND_PROJECTILE, 800, 0, "Drone");
  g.CLASSCHAR[droneOf0] = -1;
  g.DRONES[droneOf0].ACTIVE = -1;
  // Owner 0 is a real launcher and must not be read as "no owner". The drone has no class of its
  // own, so a friendly result for ship b proves that ship 0's class B was used.
  g.DRONES[droneOf0].OWNER = f.own0;  // ship 0, class B
  const int64_t plasma = FIXTUREADDOBJECT(g, WORLDKIND_PROJECTILE, 900, 0, "Plasma");
  g.CLASSCHAR[plasma] = 'Q';
  g.PLASMAS[plasma].ACTIVE = -1;
  g.PLASMAS[plasma].OWNER = f.x;
  // The owner-zero case only tests something if this ship really has index 0.
  ASSERT_EQ(f.own0, 0);
  struct Case { const char* what; int64_t ship, slot, expected; };
  const Case cases[] = {
      {"own-rules: a planet of another team is hostile", f.own0, planet, ROBOTHOSTILE},
      {"own-rules: its own team's ship is friendly", f.own0, g.SHIPS[f.own1].WORLDOBJECT, ROBOTFRIENDLY},
      {"earlier-game: an unknown class is neutral", f.b, mine, ROBOTNEUTRAL},
      {"earlier-game: a drone takes its launcher's class", f.b, drone, ROBOTHOSTILE},
      {"earlier-game: a drone launched by ship 0 takes its class B", f.b, droneOf0, ROBOTFRIENDLY},
      {"earlier-game: a plasma torpedo of an unknown class takes its launcher's", f.b, plasma, ROBOTHOSTILE},
      {"earlier-game: X regards everything as neutral", f.x, g.SHIPS[f.b].WORLDOBJECT, ROBOTNEUTRAL},
      {"slot outside the world", f.b, 29, ROBOTNEUTRAL},
      {"a ship not in play", 12, planet, ROBOTNEUTRAL},
  };
  for (const Case& c : cases) EXPECT_EQ(GAMEROBOTRELATIONSHIPFOROBJECT(g, c.ship, c.slot), c.expected) << c.what;

  // A campaign opponent leaves planets alone whatever their team, not ships.
  EXPECT_TRUE(g.SHIPS[f.own1].CLASSCODE.SET("vdc-raider"));
  // The planet is on team 1 as well, so judging by team would now make it friendly; the neutral
  // result shows that the campaign rule comes first. Ship own0 stays on team 0 and turns hostile
  // through this one change.
  g.TEAM[g.SHIPS[f.own1].WORLDOBJECT] = 1;
  EXPECT_EQ(GAMEROBOTRELATIONSHIPFOROBJECT(g, f.own1, planet), ROBOTNEUTRAL);
  EXPECT_EQ(GAMEROBOTRELATIONSHIPFOROBJECT(g, f.own1, g.SHIPS[f.own0].WORLDOBJECT), ROBOTHOSTILE);
}

TEST(RobotRelationships, StaticHazardsAreNeutral) {
  PairFixture f;
  GAMESTATE& g = *f.game;
  int hazards = 0;
  for (const WORLDKIND kind : WORLDKINDLIST) {
    if (WORLDSTATICHAZARDRADIUS(kind) <= 0) continue;
    const int64_t slot = FIXTUREADDOBJECT(g, kind, 900, 900, "Hazard");
    // Team 1 differs from own0's team 0, so without the hazard rule the object would count as
    // hostile.
    g.TEAM[slot] = 1;
    EXPECT_EQ(GAMEROBOTRELATIONSHIPFOROBJECT(g, f.own0, slot), ROBOTNEUTRAL) << WORLDKINDNUMBER(kind);
    ++hazards;
  }
  // Guards against an empty pass: if no kind had a positive radius, the loop would check nothing.
  EXPECT_GT(hazards, 0);
}
