/*
 * Checks what happens when a ship explodes: the strength at a distance, what the blast hits, the
 * chains it sets off, and the effects, scores and loss marks it leaves. Most tests build a small
 * match, start operations, adjust ships directly and then call a single blast, the self-destruct
 * queue or weapon damage. Failures must leave the match as it was, apart from the presentation
 * batches, which is checked against a copy. Ship damage depends on random draws, so the chain
 * tests reseed the match and search for a seed that gives the wanted outcome.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "support/match_builder.h"

TEST(BlastStrength, FallsOffWithDistance) {
  struct Case { int64_t magnitude, distance; bool ok; int64_t strength; };
  // Strength is 10 * magnitude / (distance + 1), rounded down and capped at 100: 15 at distance 3
  // gives 150 / 4 = 37. From distance 40 on it is 0, which is a valid answer and not a refusal.
  // INT64_MAX times 10 does not fit 64 bits, so those rows need a result reached without that
  // overflow. Negative input is refused with a strength of 0.
  const Case cases[] = {
      // The default main power of 15.
      {15, 0, true, 100}, {15, 1, true, 75}, {15, 2, true, 50}, {15, 3, true, 37}, {15, 4, true, 30},
      {15, 9, true, 15},  {15, 14, true, 10}, {15, 39, true, 3}, {15, 40, true, 0}, {15, 1000, true, 0},
      {0, 0, true, 0},    {400, 39, true, 100}, {INT64_MAX, 0, true, 100}, {INT64_MAX, 39, true, 100},
      {-1, 0, false, 0},  {15, -1, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "M " << c.magnitude << " d " << c.distance);
    int64_t strength = -7;
    EXPECT_EQ(SELFDESTRUCTCALCULATEBLASTSTRENGTH(c.magnitude, c.distance, strength), c.ok);
    EXPECT_EQ(strength, c.strength);
  }
  // The radius takes in whole distances 0 to 39, the same limit at which the strength above drops
  // to 0.
  EXPECT_FALSE(SELFDESTRUCTTARGETISINBLAST(-1));
  EXPECT_TRUE(SELFDESTRUCTTARGETISINBLAST(0));
  EXPECT_TRUE(SELFDESTRUCTTARGETISINBLAST(39));
  EXPECT_FALSE(SELFDESTRUCTTARGETISINBLAST(40));
}

// A bomber (ship 0, main power 20, human, team 0) at the origin; more ships
// and objects are added by the tests before operations begin.
struct BlastMatch {
  std::unique_ptr<GAMESTATE> game = FIXTUREMATCH();
  int64_t bomber = -1;

  BlastMatch() { bomber = FIXTUREADDSHIP(*game, FIXTURESHIP::CRUISER, 0, 0, 0, "Bomber"); }
  int64_t ship(int64_t team, double x, double y) {
    return FIXTUREADDSHIP(*game, FIXTURESHIP::CRUISER, team, x, y, "Ship");
  }
  // Rubble erodes without a draw, so it shows a blast's strength exactly.
  int64_t rock(double x, double y, int64_t erosion = 0) {
    // Returns the world slot, which indexes TERRAIN and the bits of the kill mask. The optional
    // erosion lets a test start with rubble that is nearly gone, so that one blast removes it.
    const int64_t slot = FIXTUREADDOBJECT(*game, WORLDKIND_ASTEROIDS, x, y, "Rock");
    TERRAINDAMAGEINITIALIZE(game->TERRAIN[slot], WORLDKIND_ASTEROIDS);
    game->TERRAIN[slot].EROSION = erosion;
    game->CLASSCHAR[slot] = 'V';
    return slot;
  }
  // Ships have two numbers: their index in SHIPS and the slot of their world object. Blast calls
  // and LASTSHIP use the ship index, while effects, scores, loss masks and the attacker passed to
  // weapon damage use the slot. Mixing them up can go unnoticed while both happen to be equal.
  int64_t slotOf(int64_t s) const { return game->SHIPS[s].WORLDOBJECT; }
  bool begin() { return FIXTUREBEGINOPERATIONS(*game); }
};

// So broadly damaged that the first critical that completes destroys it.
static void doom(CLONESHIP& s) {
  const int64_t damages[][2] = {{HULLSTRUCTURE, 90}, {SENSORS, 100},       {AUXILIARYPOWER, 80}, {MAINPOWER, 100},
                                {PULSERS, 100},      {IMPULSEENGINES, 100}, {WARPDRIVE, 41}};
  for (const auto& d : damages) s.CONDITION[d[0]].DAMAGE = d[1];
  // The damage was written straight into the conditions, so the repair roster has to be brought
  // into line before the match is used.
  EXPECT_TRUE(DEVICECONDITIONSYNCHRONIZEREPAIRROSTER(s.CONDITION, s.REPAIR));
}

// Takes the words by value and returns them advanced, so the caller's own state is not moved.
// Comparing the result with a match's words shows how many draws were spent.
static RANDOMWORDS stepped(RANDOMWORDS words, int64_t steps) {
  for (int64_t i = 0; i < steps; ++i) ORIGINALRANDOMNEXT(words);
  return words;
}

static bool sameDestructionWords(const RANDOMWORDS& a, const RANDOMWORDS& b) { return a.LOW == b.LOW && a.HIGH == b.HIGH; }

// A plain copy of the effect fields the tests compare. Source and target are world slots, and the
// position is in whole map units.
struct EFFECTSEEN { int64_t kind, source, target, value, x, y; };

static std::vector<EFFECTSEEN> effectsOf(const GAMESTATE& game) {
  std::vector<EFFECTSEEN> out;
  // Only the first COUNT entries belong to the current batch.
  for (int64_t i = 0; i < game.TACTICALEFFECTS.COUNT; ++i) {
    const GAMETACTICALEFFECT& e = game.TACTICALEFFECTS.EFFECTS[i];
    out.push_back({e.KIND, e.SOURCE, e.TARGET, e.VALUE, e.X, e.Y});
  }
  return out;
}

static void expectEffects(const GAMESTATE& game, const std::vector<EFFECTSEEN>& expected) {
  const std::vector<EFFECTSEEN> seen = effectsOf(game);
  // Stops here on a length mismatch, because the loop indexes both lists by the same number. The
  // assertion leaves only this helper; the calling test goes on.
  ASSERT_EQ(seen.size(), expected.size());
  for (size_t i = 0; i < seen.size(); ++i) {
    SCOPED_TRACE(testing::Message() << "effect " << i);
    EXPECT_EQ(seen[i].kind, expected[i].kind);
    EXPECT_EQ(seen[i].source, expected[i].source);
    EXPECT_EQ(seen[i].target, expected[i].target);
    EXPECT_EQ(seen[i].value, expected[i].value);
    EXPECT_EQ(seen[i].x, expected[i].x);
    EXPECT_EQ(seen[i].y, expected[i].y);
  }
}

// Main power 20: strength = min(100, 200 / (d + 1)). Rubble shows every
// strength as erosion; the guard ship's deflectors swallow its share whole.
TEST(Blast, GeometryAndWhatTakesDamage) {
  BlastMatch m;
  const int64_t guard = m.ship(1, 20, 0);
  ASSERT_TRUE(m.begin());
  CLONESHIP& g = m.game->SHIPS[guard];
  // Allocation at the requirement makes the guard's deflectors active. With absorption at 100 %
  // and a reserve of 100, the strength of 200 / 21 = 9 is taken up whole, which leaves 91 and no
  // hull damage.
  g.DEFLECTOR.ALLOCATION = g.DEFLECTOR.REQUIREMENT;
  g.DEFLECTORABSORPTION = 100;
  g.DEFLECTORRESERVE = 100;
  const int64_t nearRock = m.rock(3, 4);         // d 5: 33
  const int64_t diagonalIn = m.rock(27, 27);     // 38.18 -> 38: 5
  const int64_t diagonalOut = m.rock(28, -28);   // 39.6 -> 40: outside
  const int64_t axisOut = m.rock(-40, 0);        // |dx| = 40: outside
  const int64_t halfEven = m.rock(0, -38.5);     // 38.5 -> 38: 5
  const int64_t halfOut = m.rock(-39.5, 0);      // 39.5 -> 40: outside
  const int64_t nebula = FIXTUREADDOBJECT(*m.game, WORLDKIND_CORROSIVENEBULA, 5, 0, "Nebula");
  const int64_t star = FIXTUREADDOBJECT(*m.game, WORLDKIND_NEUTRONSTAR, 0, 6, "Star");  // d 6: 28, ignored
  const int64_t drone = FIXTUREADDOBJECT(*m.game, WORLDKIND_PROJECTILE, -10, 0, "Drone");  // d 10: 18
  // Aimed at the guard: a drone aimed at the bomber would leave play with it.
  ASSERT_TRUE(DRONEPROJECTILERESTORE(m.game->DRONES[drone], guard, m.slotOf(guard), drone, 10, 10, 5, 0, 100));
  // Saved after the setup, so the comparison below covers the blast alone.
  const RANDOMWORDS words = m.game->RANDOMWORDS;

  GAMEDAMAGEREPORT report;
  ASSERT_TRUE(GAMERESOLVESELFDESTRUCTBLAST(*m.game, m.bomber, report));
  EXPECT_EQ(report.STATUS, GAMEDAMAGE_DONE);
  EXPECT_EQ(report.BLASTS, 1);
  EXPECT_EQ(report.OBJECTSHIT, 6);  // guard, near rock, diagonal in, half even, star, drone
  EXPECT_EQ(report.STRENGTHSUM, 9 + 33 + 5 + 5 + 28 + 18);
  EXPECT_EQ(report.LASTSHIP, guard);
  // The guard counts as the last ship hit although nothing got through to it.
  EXPECT_EQ(report.LASTAPPLIED, 0);
  EXPECT_EQ(report.DAMAGESUM, 0);
  EXPECT_EQ(g.DEFLECTORRESERVE, 91);
  EXPECT_EQ(m.game->TERRAIN[nearRock].EROSION, 33);
  EXPECT_EQ(m.game->TERRAIN[diagonalIn].EROSION, 5);
  EXPECT_EQ(m.game->TERRAIN[halfEven].EROSION, 5);
  for (int64_t out : {diagonalOut, axisOut, halfOut}) EXPECT_EQ(m.game->TERRAIN[out].EROSION, 0) << out;
  // The nebula is only 5 away, yet it is neither damaged nor counted among the objects hit.
  EXPECT_NE(m.game->WORLD.OBJECTS[nebula].ACTIVE, 0);
  EXPECT_EQ(m.game->WORLD.OBJECTS[drone].ACTIVE, 0);  // 18 against strength 10
  EXPECT_FALSE(GAMEISSHIPACTIVE(*m.game, m.bomber));
  EXPECT_TRUE(sameDestructionWords(m.game->RANDOMWORDS, words));  // own rules, nothing drawn
  const int64_t b = m.slotOf(m.bomber);
  // The explosion comes first, with the ship as both source and target. The hits follow in the
  // order the objects were added, each showing half its strength rounded down: 9 gives 4, 33 gives
  // 16. Positions are rounded like distances, so the rock at -38.5 appears at -38. Objects out of
  // reach and the nebula leave no effect.
  expectEffects(*m.game, {{GAMEEFFECT_EXPLOSION, b, b, 40, 0, 0},
                          {GAMEEFFECT_BLASTHIT, b, m.slotOf(guard), 4, 20, 0},
                          {GAMEEFFECT_BLASTHIT, b, nearRock, 16, 3, 4},
                          {GAMEEFFECT_BLASTHIT, b, diagonalIn, 2, 27, 27},
                          {GAMEEFFECT_BLASTHIT, b, halfEven, 2, 0, -38},
                          {GAMEEFFECT_BLASTHIT, b, star, 14, 0, 6},
                          {GAMEEFFECT_BLASTHIT, b, drone, 9, -10, 0}});
}

// A strength of 0 is still a blast: the ship explodes, and both objects in reach are counted and
// get a hit effect of value 0. Neither the rock nor the neighbour is harmed.
TEST(Blast, MainPowerZeroStillExplodes) {
  BlastMatch m;
  const int64_t neighbour = m.ship(1, 10, 0);
  ASSERT_TRUE(m.begin());
  m.game->SHIPS[m.bomber].MAINPOWER = 0;
  const int64_t rock = m.rock(3, 4);
  GAMEDAMAGEREPORT report;
  ASSERT_TRUE(GAMERESOLVESELFDESTRUCTBLAST(*m.game, m.bomber, report));
  EXPECT_EQ(report.OBJECTSHIT, 2);
  EXPECT_EQ(report.STRENGTHSUM, 0);
  EXPECT_EQ(report.LASTSHIP, neighbour);
  EXPECT_EQ(m.game->TERRAIN[rock].EROSION, 0);
  EXPECT_TRUE(GAMEISSHIPACTIVE(*m.game, neighbour));
  const int64_t b = m.slotOf(m.bomber);
  expectEffects(*m.game, {{GAMEEFFECT_EXPLOSION, b, b, 40, 0, 0},
                          {GAMEEFFECT_BLASTHIT, b, m.slotOf(neighbour), 0, 10, 0},
                          {GAMEEFFECT_BLASTHIT, b, rock, 0, 3, 4}});
}

// Earlier-game explosions spend 1,200 display steps (1,400 with the sound
// emulation), and every object hit 25 speaker draws in rules mode 2 only.
TEST(Blast, PresentationDrawsByRulesMode) {
  struct Case { GAMERULESMODE rulesMode; int64_t steps, explosionKind; };
  const Case cases[] = {{RULESMODE_OWN, 0, GAMEEFFECT_EXPLOSION},
                        {RULESMODE_EARLIER, 1200, GAMEEFFECT_ORIGINALEXPLOSION},
                        {RULESMODE_EARLIERSOUND, 1400 + 3 * 25, GAMEEFFECT_ORIGINALEXPLOSION}};
  for (const Case& c : cases) {
    SCOPED_TRACE(GAMERULESMODENUMBER(c.rulesMode));
    BlastMatch m;
    ASSERT_TRUE(m.begin());
    m.rock(5, 0);
    m.rock(0, 5);
    m.rock(-5, 0);
    m.rock(100, 0);  // out of reach: no draws
    m.game->RULESMODE = c.rulesMode;
    // Seeded after the setup, so every step counted from here belongs to the blast. The bomber is
    // the only ship and rubble erodes without draws, so whatever moves the words is presentation.
    // With sound that is 1400 + 3 * 25 = 1475 steps for the three rocks in reach.
    ORIGINALRANDOMSEEDWORDS(m.game->RANDOMWORDS, 321, 654);
    const RANDOMWORDS expected = stepped(m.game->RANDOMWORDS, c.steps);
    GAMEDAMAGEREPORT report;
    ASSERT_TRUE(GAMERESOLVESELFDESTRUCTBLAST(*m.game, m.bomber, report));
    EXPECT_TRUE(sameDestructionWords(m.game->RANDOMWORDS, expected));
    ASSERT_GE(m.game->TACTICALEFFECTS.COUNT, 1);
    EXPECT_EQ(m.game->TACTICALEFFECTS.EFFECTS[0].KIND, c.explosionKind);
    EXPECT_EQ(report.OBJECTSHIT, 3);
  }
}

TEST(Blast, LossMasksOfSelfDestruct) {
  struct Case { const char* what; int64_t team; bool robot; bool marked; };
  const Case cases[] = {
      {"human team-0 ship marks itself and its kills", 0, false, true},
      {"robot ship marks nothing", 0, true, false},
      {"human ship of team 1 marks nothing", 1, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    BlastMatch m;
    m.game->TEAM[m.slotOf(m.bomber)] = static_cast<uint8_t>(c.team);
    m.game->SHIPS[m.bomber].ROBOT = c.robot ? VDTRUE : VDFALSE;
    ASSERT_TRUE(m.begin());
    // At distance 3 the strength is 200 / 4 = 50, enough to finish rubble at 94. The survivor at
    // distance 30 takes only 200 / 31 = 6 and must not show up in the kill mask.
    const int64_t rock = m.rock(3, 0, 94);  // eroded away by the blast
    const int64_t survivor = m.rock(30, 0);
    m.game->SHIPS[m.bomber].SELFDESTRUCT = VDTRUE;
    ASSERT_TRUE(GAMERESOLVEQUEUEDSELFDESTRUCTS(*m.game));
    // Both masks hold one bit per world slot. The self-destruct mask marks only the ship that blew
    // itself up, while the kill mask also takes what its blast destroyed.
    const uint32_t own = 1u << m.slotOf(m.bomber);
    EXPECT_EQ(static_cast<uint32_t>(m.game->PLAYERSELFDESTRUCTMASK), c.marked ? own : 0u);
    EXPECT_EQ(static_cast<uint32_t>(m.game->PLAYERKILLMASK), c.marked ? own | (1u << rock) : 0u);
    EXPECT_EQ(m.game->WORLD.OBJECTS[rock].ACTIVE, 0);
    EXPECT_NE(m.game->WORLD.OBJECTS[survivor].ACTIVE, 0);
    // The order is used up once carried out, so the same ship is not armed again. Neither the lost
    // ship nor the destroyed rock changes its score.
    EXPECT_EQ(m.game->SHIPS[m.bomber].SELFDESTRUCT, 0);
    EXPECT_EQ(m.game->COMBATSCORE[m.slotOf(m.bomber)], 0);
    // The queue hands back what the self-destruct recorded.
    EXPECT_EQ(m.game->TACTICALEFFECTS.COUNT, 3);
    EXPECT_EQ(m.game->TACTICALEFFECTS.EFFECTS[0].KIND, GAMEEFFECT_EXPLOSION);
  }
}

// A refused self-destruct has cleared the two presentation batches and
// changed nothing else.
TEST(Blast, SelfDestructRefusals) {
  // The snapshots value is how many match copies the guard lets succeed: 0 makes the first one
  // fail, and 10 is more than these rows need.
  struct Case { const char* what; void (*spoil)(BlastMatch&); int64_t ship; int snapshots; };
  const Case cases[] = {
      {"outside operations", [](BlastMatch& m) { m.game->PHASE = PHASE_ALLOCATION; }, 0, 10},
      {"ship out of play", [](BlastMatch& m) { m.game->WORLD.OBJECTS[m.slotOf(0)].ACTIVE = 0; }, 0, 10},
      {"no such ship", [](BlastMatch&) {}, 5, 10},
      {"no memory for the snapshot", [](BlastMatch&) {}, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    BlastMatch m;
    ASSERT_TRUE(m.begin());
    m.rock(3, 0);
    c.spoil(m);
    // One entry in each batch beforehand, since clearing batches that are already empty would
    // prove nothing. The expected match is a copy with just these two batches started afresh.
    GAMERECORDTACTICALEFFECT(*m.game, GAMEEFFECT_PHOTONSHOT, 0, 1, 0, 0, 0, 0);
    GAMERECORDCRITICALNOTICE(*m.game, GAMENOTICE_SECONDARYEXPLOSION, 0, -1, 0, 0);
    auto expected = std::make_unique<GAMESTATE>(*m.game);
    GAMETACTICALEFFECTBATCHINITIALIZE(expected->TACTICALEFFECTS);
    GAMECRITICALNOTICEBATCHINITIALIZE(expected->CRITICALNOTICES);
    SNAPSHOTFAILGUARD guard(c.snapshots);
    GAMEDAMAGEREPORT report;
    EXPECT_FALSE(GAMERESOLVESELFDESTRUCTBLAST(*m.game, c.ship, report));
    EXPECT_EQ(report.STATUS, GAMEDAMAGE_REFUSED);
    // -1 stands for no ship, because 0 is a valid index. The report is reset even when the call is
    // refused.
    EXPECT_EQ(report.LASTSHIP, -1);
    EXPECT_EQ(report.BLASTS, 0);
    EXPECT_TRUE(GAMESTATEEQUAL(*m.game, *expected));
  }
}

// A blast that fails part-way puts back everything it did, the objects it
// had already destroyed and the marks it had already made included.
TEST(Blast, FailureInsideTheBlastRestoresTheMatch) {
  struct Case { const char* what; void (*spoil)(BlastMatch&, int64_t); int64_t status; };
  // The three rows fail at different points, and the status tells them apart: working out the
  // strength, damaging an object, or placing the centre on the map.
  const Case cases[] = {
      {"negative main power", [](BlastMatch& m, int64_t) { m.game->SHIPS[m.bomber].MAINPOWER = -1; },
       GAMEDAMAGE_STRENGTHFAILED},
      {"a projectile slot that cannot be damaged",
       [](BlastMatch& m, int64_t) { FIXTUREADDOBJECT(*m.game, WORLDKIND_PROJECTILE, 4, 0, "Empty"); },
       GAMEDAMAGE_OBJECTFAILED},
      {"a centre beyond the map's limits",
       [](BlastMatch& m, int64_t) { m.game->WORLD.OBJECTS[m.slotOf(m.bomber)].X = 1e13; }, GAMEDAMAGE_REFUSED},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    BlastMatch m;
    ASSERT_TRUE(m.begin());
    const int64_t rock = m.rock(1, 0, 94);  // destroyed before the failing step
    c.spoil(m, rock);
    // Copied after the row's change, so a restore must bring back the spoiled state as well, not
    // the match as it was first built.
    auto expected = std::make_unique<GAMESTATE>(*m.game);
    GAMEDAMAGEREPORT report;
    EXPECT_FALSE(GAMERESOLVESELFDESTRUCTBLAST(*m.game, m.bomber, report));
    EXPECT_EQ(report.STATUS, c.status);
    // The counters go back to 0 together with the match, so the report does not claim hits that
    // were undone. Only the status keeps the reason.
    EXPECT_EQ(report.BLASTS, 0);
    EXPECT_EQ(report.OBJECTSHIT, 0);
    EXPECT_EQ(report.STRENGTHSUM, 0);
    EXPECT_TRUE(GAMESTATEEQUAL(*m.game, *expected));
  }
}

TEST(Blast, ExplosionRefusals) {
  struct Case { const char* what; void (*spoil)(BlastMatch&); int64_t ship, mode, status; };
  // Only ship 0 exists, so 1 is the first index beyond the match. The two modes make opposite
  // demands: a self-destruct needs a ship in play, a wreck one that has already left it.
  const Case cases[] = {
      {"ship -1", [](BlastMatch&) {}, -1, BLASTSELFDESTRUCT, GAMEDAMAGE_BADINDEX},
      {"ship beyond the match", [](BlastMatch&) {}, 1, BLASTSELFDESTRUCT, GAMEDAMAGE_BADINDEX},
      {"unknown mode", [](BlastMatch&) {}, 0, 1, GAMEDAMAGE_REFUSED},
      {"world object beyond the world", [](BlastMatch& m) { m.game->SHIPS[0].WORLDOBJECT = 12; }, 0,
       BLASTSELFDESTRUCT, GAMEDAMAGE_BADINDEX},
      {"a wreck still in play", [](BlastMatch&) {}, 0, BLASTWRECK, GAMEDAMAGE_REFUSED},
      {"self-destruct of a ship out of play", [](BlastMatch& m) { m.game->WORLD.OBJECTS[0].ACTIVE = 0; }, 0,
       BLASTSELFDESTRUCT, GAMEDAMAGE_REFUSED},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    BlastMatch m;
    ASSERT_TRUE(m.begin());
    c.spoil(m);
    auto before = std::make_unique<GAMESTATE>(*m.game);
    // The inner routine draws from words handed to it separately from the match, and its caller
    // has to start the report first. It is called directly here to check its own refusals, without
    // the snapshot around it.
    RANDOMWORDS words = m.game->RANDOMWORDS;
    GAMEDAMAGEREPORT report;
    GAMEDAMAGEREPORTSTART(report);
    EXPECT_FALSE(GAMERESOLVESELFDESTRUCTBLASTINTERNAL(*m.game, c.ship, c.mode, words, report, 0));
    EXPECT_EQ(report.STATUS, c.status);
    EXPECT_TRUE(GAMESTATEEQUAL(*m.game, *before));
  }
}

TEST(Blast, QueuedSelfDestructsAreAllOrNothing) {
  BlastMatch m;
  // 500 is far outside the radius of 40, so the bomber's blast cannot touch this ship and its own
  // turn in the queue does come. By then the first blast has already been carried out, and all of
  // it has to be undone.
  const int64_t second = m.ship(0, 500, 0);
  ASSERT_TRUE(m.begin());
  m.rock(3, 0);
  m.rock(503, 0);
  m.game->SHIPS[m.bomber].SELFDESTRUCT = VDTRUE;
  m.game->SHIPS[second].SELFDESTRUCT = VDTRUE;
  m.game->SHIPS[second].MAINPOWER = -1;  // its blast cannot be worked out
  const auto before = std::make_unique<GAMESTATE>(*m.game);
  EXPECT_FALSE(GAMERESOLVEQUEUEDSELFDESTRUCTS(*m.game));
  EXPECT_TRUE(GAMESTATEEQUAL(*m.game, *before));

  m.game->SHIPS[second].MAINPOWER = 20;
  // A ship that is armed but out of play before the queue starts refuses the whole queue. That
  // differs from a ship destroyed by an earlier blast of the same queue, which is passed over.
  m.game->WORLD.OBJECTS[m.slotOf(second)].ACTIVE = 0;  // armed, but no longer in play
  const auto again = std::make_unique<GAMESTATE>(*m.game);
  EXPECT_FALSE(GAMERESOLVEQUEUEDSELFDESTRUCTS(*m.game));
  EXPECT_TRUE(GAMESTATEEQUAL(*m.game, *again));

  m.game->WORLD.OBJECTS[m.slotOf(second)].ACTIVE = VDTRUE;
  const auto armed = std::make_unique<GAMESTATE>(*m.game);
  {
    SNAPSHOTFAILGUARD guard(0);
    EXPECT_FALSE(GAMERESOLVEQUEUEDSELFDESTRUCTS(*m.game));
  }
  EXPECT_TRUE(GAMESTATEEQUAL(*m.game, *armed));
}

TEST(Blast, NoArmedShipNeedsNoSnapshot) {
  BlastMatch m;
  ASSERT_TRUE(m.begin());
  const auto before = std::make_unique<GAMESTATE>(*m.game);
  // Any snapshot would fail under this guard, so both the success and the count of 0 show that the
  // queue returns before making one. An idle turn therefore does not pay for copying the match.
  SNAPSHOTFAILGUARD guard(0);
  EXPECT_TRUE(GAMERESOLVEQUEUEDSELFDESTRUCTS(*m.game));
  EXPECT_EQ(SNAPSHOTFAILGUARD::ALLOCATIONS, 0);
  EXPECT_TRUE(GAMESTATEEQUAL(*m.game, *before));
}

TEST(Blast, PlayerLossNeedsAHumanTeamZeroResponsible) {
  BlastMatch m;
  const int64_t robot = m.ship(0, 100, 0);
  const int64_t other = m.ship(1, 200, 0);
  m.game->SHIPS[robot].ROBOT = VDTRUE;
  const int64_t rock = m.rock(300, 0);
  const int64_t mine = FIXTUREADDOBJECT(*m.game, WORLDKIND_PROJECTILE, 400, 0, "Mine");
  // The mine belongs to team 0 like the bomber, so only the lack of a ship in its slot can keep
  // the mark from being made.
  m.game->TEAM[mine] = 0;
  struct Case { int64_t responsible, victim; uint32_t mask; };
  // Responsible and victim are both world slots. Only a human ship of team 0 marks the victim. A
  // slot of -1 or one equal to COUNT marks nothing, which also keeps the bit shift within its
  // range.
  const Case cases[] = {
      {m.slotOf(m.bomber), rock, 1u << rock}, {m.slotOf(robot), rock, 0}, {m.slotOf(other), rock, 0},
      {mine, rock, 0},  // no ship stands on a mine
      {m.slotOf(m.bomber), -1, 0}, {m.slotOf(m.bomber), m.game->WORLD.COUNT, 0}, {-1, rock, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.responsible << " -> " << c.victim);
    // Marks add up in the mask, so it is cleared for each row.
    m.game->PLAYERKILLMASK = 0;
    GAMERECORDCAMPAIGNPLAYERLOSS(*m.game, c.responsible, c.victim);
    EXPECT_EQ(static_cast<uint32_t>(m.game->PLAYERKILLMASK), c.mask);
  }
  // A wreck still counts: the ship need not be in play.
  m.game->WORLD.OBJECTS[m.slotOf(m.bomber)].ACTIVE = 0;
  m.game->PLAYERKILLMASK = 0;
  GAMERECORDCAMPAIGNPLAYERLOSS(*m.game, m.slotOf(m.bomber), rock);
  EXPECT_EQ(static_cast<uint32_t>(m.game->PLAYERKILLMASK), 1u << rock);
}

// ---- Chains: ships destroyed inside blasts. Which ships die depends on the
// draws; each test tries seeds until the case it is about comes up, and
// fails when none does.

// Victims are doomed, their deflectors down, and their main power 400 makes
// every blast hit at full strength 100 anywhere inside the radius.
static void armChainShip(CLONESHIP& s) {
  doom(s);
  s.MAINPOWER = 400;
}

TEST(BlastChain, DepthFirstAndCreditedToTheAttacker) {
  bool found = false;
  for (int64_t seed = 1; seed <= 200 && !found; ++seed) {
    BlastMatch m;  // the bomber is the attacker here, far from the victims
    // z is 20 from x and 10 from y, so both blasts could reach it. The bomber at the origin is 300
    // away and stays out of all of them.
    const int64_t x = m.ship(1, 300, 0), y = m.ship(1, 310, 0), z = m.ship(2, 320, 0);
    ASSERT_TRUE(m.begin());
    for (int64_t s : {x, y, z}) armChainShip(m.game->SHIPS[s]);
    ORIGINALRANDOMSEEDWORDS(m.game->RANDOMWORDS, seed, 77);
    RANDOMWORDS words = m.game->RANDOMWORDS;
    GAMEDAMAGEREPORT report;
    GAMEDAMAGEREPORTSTART(report);
    ASSERT_TRUE(GAMEAPPLYWEAPONDAMAGE(*m.game, x, 1000, words, report, m.slotOf(m.bomber)));
    // Wanted: x dies, its blast kills y first, and y's blast kills z before
    // x's loop reaches z: z is then never hit by x.
    const int64_t X = m.slotOf(x), Y = m.slotOf(y), Z = m.slotOf(z);
    const std::vector<EFFECTSEEN> seen = effectsOf(*m.game);
    // The size is tested first, because the other tests read entries 1 to 3. Any other course of
    // events, such as y surviving, moves on to the next seed.
    if (seen.size() != 5 || seen[1].target != Y || seen[2].source != Y || seen[3].target != Z) continue;
    found = true;
    expectEffects(*m.game, {{GAMEEFFECT_EXPLOSION, X, X, 40, 300, 0},
                            {GAMEEFFECT_BLASTHIT, X, Y, 50, 310, 0},
                            {GAMEEFFECT_EXPLOSION, Y, Y, 40, 310, 0},
                            {GAMEEFFECT_BLASTHIT, Y, Z, 50, 320, 0},
                            {GAMEEFFECT_EXPLOSION, Z, Z, 40, 320, 0}});
    // Three ships explode, but only y and z are hit by a blast; x fell to the weapon. Two hits at
    // strength 100 give the sum of 200.
    EXPECT_EQ(report.BLASTS, 3);
    EXPECT_EQ(report.OBJECTSHIT, 2);
    EXPECT_EQ(report.STRENGTHSUM, 200);
    EXPECT_EQ(report.LASTSHIP, z);
    EXPECT_EQ(report.LASTAPPLIED, 100) << "the whole of y's blast went into z";
    for (int64_t s : {x, y, z}) EXPECT_FALSE(GAMEISSHIPACTIVE(*m.game, s));
    // Every wreck of the chain is the attacker's: 50 each for three cruisers.
    EXPECT_EQ(m.game->COMBATSCORE[m.slotOf(m.bomber)], 150);
    // Each lost ship also pays for its own destruction, so a cruiser moves 50 points on both
    // sides.
    for (int64_t slot : {X, Y, Z}) EXPECT_EQ(m.game->COMBATSCORE[slot], -50);
    EXPECT_EQ(static_cast<uint32_t>(m.game->PLAYERKILLMASK), (1u << X) | (1u << Y) | (1u << Z));
  }
  EXPECT_TRUE(found) << "no seed gave the depth-first chain";
}

TEST(BlastChain, TwoArmedShipsTenApart) {
  bool chained = false, separate = false;
  // The search runs until both outcomes have been seen, since a single seed gives just one of
  // them.
  for (int64_t seed = 1; seed <= 200 && !(chained && separate); ++seed) {
    BlastMatch m;
    const int64_t second = m.ship(0, 10, 0);
    ASSERT_TRUE(m.begin());
    // At distance 10 this gives 4000 / 11, capped at 100. The full strength can destroy the doomed
    // neighbour, but the draws decide whether it does.
    m.game->SHIPS[m.bomber].MAINPOWER = 400;
    doom(m.game->SHIPS[second]);
    m.game->SHIPS[m.bomber].SELFDESTRUCT = VDTRUE;
    m.game->SHIPS[second].SELFDESTRUCT = VDTRUE;
    ORIGINALRANDOMSEEDWORDS(m.game->RANDOMWORDS, seed, 99);
    ASSERT_TRUE(GAMERESOLVEQUEUEDSELFDESTRUCTS(*m.game));
    const int64_t A = m.slotOf(m.bomber), B = m.slotOf(second);
    EXPECT_FALSE(GAMEISSHIPACTIVE(*m.game, m.bomber));
    EXPECT_FALSE(GAMEISSHIPACTIVE(*m.game, second));
    // Both ships are marked as lost in either outcome, and the first three effects look the same
    // as well.
    EXPECT_EQ(static_cast<uint32_t>(m.game->PLAYERKILLMASK), (1u << A) | (1u << B));
    const uint32_t selfDestructs = static_cast<uint32_t>(m.game->PLAYERSELFDESTRUCTMASK);
    const std::vector<EFFECTSEEN> seen = effectsOf(*m.game);
    ASSERT_GE(seen.size(), 3u);
    EXPECT_EQ(seen[0].kind, GAMEEFFECT_EXPLOSION);
    EXPECT_EQ(seen[0].source, A);
    EXPECT_EQ(seen[1].target, B);
    EXPECT_EQ(seen[2].kind, GAMEEFFECT_EXPLOSION);
    EXPECT_EQ(seen[2].source, B);
    // Only the self-destruct mask tells the two outcomes apart: the second ship's bit is missing
    // when it died in the first blast and never carried out its own order.
    if (selfDestructs == (1u << A)) {
      // The first blast destroyed the second ship; it went off inside that
      // chain and the queue passed over it.
      chained = true;
      EXPECT_EQ(seen.size(), 3u);
    } else {
      separate = true;
      EXPECT_EQ(selfDestructs, (1u << A) | (1u << B));
    }
  }
  EXPECT_TRUE(chained) << "no seed let the first blast destroy the second ship";
  EXPECT_TRUE(separate) << "no seed let the second ship survive the first blast";
}

// Thirty ships packed within 40 of each other: one self-destruct can take
// them all. Each explodes exactly once and the chain never earns score.
static std::unique_ptr<GAMESTATE> thirtyShipCluster(int64_t seed) {
  BlastMatch m;
  // Ship 0, the bomber, already stands at the origin, so the loop starts at 1 and fills the rest
  // of a grid of six columns and five rows, 5 apart. The far corners are 25 and 20 apart along the
  // axes, a distance of about 32, so every ship is within reach of every other.
  for (int64_t i = 1; i < 30; ++i) m.ship(i % 2, static_cast<double>((i % 6) * 5), static_cast<double>((i / 6) * 5));
  EXPECT_TRUE(m.begin());
  for (int64_t i = 0; i < 30; ++i) armChainShip(m.game->SHIPS[i]);
  ORIGINALRANDOMSEEDWORDS(m.game->RANDOMWORDS, seed, 3);
  // The match is a member of a local object, not a local variable itself, so it is not moved out
  // on its own.
  return std::move(m.game);
}

TEST(BlastChain, ThirtyShipChainReactionCompletes) {
  bool whole = false;
  for (int64_t seed = 1; seed <= 30 && !whole; ++seed) {
    std::unique_ptr<GAMESTATE> game = thirtyShipCluster(seed);
    GAMEDAMAGEREPORT report;
    ASSERT_TRUE(GAMERESOLVESELFDESTRUCTBLAST(*game, 0, report));
    EXPECT_EQ(report.STATUS, GAMEDAMAGE_DONE);
    int64_t out = 0;
    for (int64_t i = 0; i < 30; ++i) out += GAMEISSHIPACTIVE(*game, i) ? 0 : 1;
    // Checked for every seed tried, also when the chain dies out early. A ship that exploded
    // twice, or was destroyed without exploding, would make the two counts differ.
    EXPECT_EQ(report.BLASTS, out);  // every ship destroyed exploded, once
    // No attacker stands behind a self-destruct, so its kills earn nothing and the ships lost pay
    // nothing, whichever team they are on.
    for (int64_t i = 0; i < 30; ++i) EXPECT_EQ(game->COMBATSCORE[i], 0);
    whole = out == 30;
  }
  EXPECT_TRUE(whole) << "no seed destroyed all thirty ships";
}

TEST(BlastChain, RefusedScoreFailsTheDamageStep) {
  bool found = false;
  for (int64_t seed = 1; seed <= 100 && !found; ++seed) {
    BlastMatch m;
    const int64_t victim = m.ship(1, 300, 0);
    ASSERT_TRUE(m.begin());
    doom(m.game->SHIPS[victim]);
    // Adding 50 would give 2147483648, one more than a signed 32-bit score can hold.
    m.game->COMBATSCORE[m.slotOf(m.bomber)] = 2147483647 - 49;  // cannot take the 50 of a cruiser
    ORIGINALRANDOMSEEDWORDS(m.game->RANDOMWORDS, seed, 5);
    RANDOMWORDS words = m.game->RANDOMWORDS;
    int64_t residual = 0, destroyed = 0, lastCode = 0;
    {
      // Does this seed destroy the victim at all?
      auto probe = std::make_unique<GAMESTATE>(*m.game);
      // A copy of the words, so the trial spends none of the draws. The real call below then draws
      // the same numbers and destroys the victim just as the trial did.
      RANDOMWORDS w = words;
      ASSERT_TRUE(GAMEAPPLYRANDOMINCOMINGDAMAGE(*probe, victim, 1000, w, residual, destroyed, lastCode));
      if (destroyed == 0) continue;
    }
    found = true;
    GAMEDAMAGEREPORT report;
    GAMEDAMAGEREPORTSTART(report);
    EXPECT_FALSE(GAMEAPPLYWEAPONDAMAGE(*m.game, victim, 1000, words, report, m.slotOf(m.bomber)));
    EXPECT_EQ(report.BLASTS, 0);  // refused before the wreck exploded
  }
  EXPECT_TRUE(found);
}

// Each queued blast starts its own notices; the queue hands all of them on,
// the first blast's as well as the last's. A second armed ship far away hits
// nothing, so the queue's notices are the first blast's alone.
TEST(BlastChain, QueuedBlastsKeepEveryBlastsNotices) {
  BlastMatch m;
  const int64_t victim = m.ship(1, 20, 0);
  const int64_t far = m.ship(1, 5000, 0);
  ASSERT_TRUE(m.begin());
  m.game->SHIPS[m.bomber].MAINPOWER = 400;
  m.game->SHIPS[m.bomber].SELFDESTRUCT = VDTRUE;
  ORIGINALRANDOMSEEDWORDS(m.game->RANDOMWORDS, 2, 99);  // the victim is hurt and lives
  // Copied before the far ship is armed but after seeding, so the first blast draws the same
  // numbers in both matches and its notices can be compared one by one.
  auto alone = std::make_unique<GAMESTATE>(*m.game);
  ASSERT_TRUE(GAMERESOLVEQUEUEDSELFDESTRUCTS(*alone));
  ASSERT_TRUE(GAMEISSHIPACTIVE(*alone, victim));
  // Without at least one notice the comparison below would pass without checking anything.
  ASSERT_GE(alone->CRITICALNOTICES.COUNT, 1);
  m.game->SHIPS[far].SELFDESTRUCT = VDTRUE;
  ASSERT_TRUE(GAMERESOLVEQUEUEDSELFDESTRUCTS(*m.game));
  EXPECT_FALSE(GAMEISSHIPACTIVE(*m.game, far));
  ASSERT_EQ(m.game->CRITICALNOTICES.COUNT, alone->CRITICALNOTICES.COUNT);
  for (int64_t i = 0; i < alone->CRITICALNOTICES.COUNT; ++i) {
    SCOPED_TRACE(i);
    const GAMECRITICALNOTICE& a = alone->CRITICALNOTICES.NOTICES[i];
    const GAMECRITICALNOTICE& b = m.game->CRITICALNOTICES.NOTICES[i];
    // Notices name the world slot. Since the far ship's blast hits nothing, each of them must
    // belong to the victim of the first blast.
    EXPECT_EQ(b.OBJECT, m.slotOf(victim));
    EXPECT_EQ(b.TYPE, a.TYPE);
    EXPECT_EQ(b.DEVICE, a.DEVICE);
    EXPECT_EQ(b.VALUE, a.VALUE);
    EXPECT_EQ(b.EXTRA, a.EXTRA);
  }
}
