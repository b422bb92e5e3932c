/*
 * Follows the points of a hit through the damage routines and checks what each stage takes and
 * leaves behind. On a ship, signal masking takes its share first, the deflectors absorb from the
 * rest, and what remains is reported as residual. Hits on world slots are routed by kind to ships,
 * terrain or projectile records. The tests build a fresh match per table row, disturb one
 * condition, make the call and compare the changed fields or a whole snapshot. Ship indexes and
 * world slots are different numbers here: victims are named by either, depending on the entry
 * point, but attackers by world slot.
 */
#include <gtest/gtest.h>

#include <memory>

#include "support/match_builder.h"

// A hunter (human, team 0) and a target (team 1) in operations, far apart.
struct RouteMatch {
  std::unique_ptr<GAMESTATE> game = FIXTUREMATCH();
  int64_t hunter = -1, target = -1;
  // Random state that the damage calls take by reference and may advance. The constructor seeds it
  // with fixed words, so a test can work out beforehand where it should stand after a call.
  RANDOMWORDS words;

  RouteMatch() {
    hunter = FIXTUREADDSHIP(*game, FIXTURESHIP::CRUISER, 0, 0, 0, "Hunter");
    target = FIXTUREADDSHIP(*game, FIXTURESHIP::CRUISER, 1, 500, 0, "Target");
    // Both ships must be in the match before operations begin. EXPECT is used because a fatal
    // ASSERT returns from its function, which a constructor does not allow.
    EXPECT_TRUE(FIXTUREBEGINOPERATIONS(*game));
    ORIGINALRANDOMSEEDWORDS(words, 1234, 5678);
  }
  CLONESHIP& T() { return game->SHIPS[target]; }
  // Gives the world slot, which is what attacker arguments and the TEAM, CLASSCHAR and
  // WORLD.OBJECTS arrays are indexed by. The plain hunter and target fields index SHIPS instead,
  // so the two must not be swapped.
  int64_t HUNTER() const { return game->SHIPS[hunter].WORLDOBJECT; }
  int64_t TARGET() const { return game->SHIPS[target].WORLDOBJECT; }
  // Deflectors up at `absorption` percent with `reserve` left for the turn.
  void raiseDeflectors(CLONESHIP& s, int64_t absorption, int64_t reserve) {
    // Allocation is set equal to the requirement so that the deflectors count as powered.
    // Absorption and reserve alone describe their strength, not whether they are up.
    s.DEFLECTOR.ALLOCATION = s.DEFLECTOR.REQUIREMENT;
    s.DEFLECTORABSORPTION = absorption;
    s.DEFLECTORRESERVE = reserve;
    s.DEFLECTORRESERVESTART = reserve;
  }
  // Masking powered from the sensor bank with the given strength and effect.
  void raiseMasking(CLONESHIP& s, int64_t strength, int64_t effect) {
    // A failing ASSERT here leaves only this helper. The calling test carries on with masking not
    // set up, and its later checks then fail too.
    ASSERT_TRUE(SIGNALMASKINGCONFIGURE(s.MASKING, s.SENSORBANK, 1, 1, strength));
    s.ENERGY.BANKS[s.SENSORBANK].ALLOCATED = 5;
    // The remaining effect and its starting value are set together, so the masking begins unused.
    // Hits then draw EFFECT down.
    s.MASKING.EFFECT = s.MASKING.EFFECTSTART = effect;
  }
};

// Takes the words by value, so the caller's own state stays put while the copy is advanced by the
// given number of draws. That makes it a prediction to compare with the state after the real call.
static RANDOMWORDS afterSpeakerDraws(RANDOMWORDS words, int64_t draws) {
  EXPECT_TRUE(GAMECONSUMEORIGINALSPEAKERDRAWS(words, draws, 200));
  return words;
}

static bool sameWords(const RANDOMWORDS& a, const RANDOMWORDS& b) { return a.LOW == b.LOW && a.HIGH == b.HIGH; }

// Every hit here is absorbed whole by the deflectors, so nothing is left for
// device damage and only the deflector arithmetic and wear show.
TEST(IncomingDamage, DeflectorAbsorptionAndWear) {
  struct Case {
    const char* what;
    bool starbase;
    // The bands value is a set of bits, one for each damage band that has already worn the
    // deflectors. In the rows below, damage 45 sets 4, damage 60 and 69 set 8, and damage 75 sets
    // 16.
    int64_t reserve, damage, reliability, bands, points;
    GAMERULESMODE rulesMode;
    int64_t reserveAfter, reliabilityAfter, bandsAfter, speakerDraws;
  };
  // Wear needs a reserve left after the hit: 20 - 20 = 0 wears nothing, while 20 - 19 = 1 at
  // damage 45 lowers reliability from 60 to 55 and sets bit 4. At damage 60 with bit 4 already
  // set, bit 8 joins it, giving 12, and reliability drops by 10 from 55 to 45. The starbase row
  // halves with integer division: 37 / 2 = 18, and 50 - 18 = 32.
  const Case cases[] = {
      {"whole hit absorbed, undamaged deflectors", false, 50, 0, 90, 0, 20, RULESMODE_OWN, 30, 90, 0, 0},
      {"reserve emptied exactly: no wear", false, 20, 45, 60, 0, 20, RULESMODE_OWN, 0, 60, 0, 0},
      {"reserve of 1 left: the 45..59 band wears 5", false, 20, 45, 60, 0, 19, RULESMODE_OWN, 1, 55, 4, 0},
      {"band already worn: no second wear", false, 50, 45, 55, 4, 10, RULESMODE_OWN, 40, 55, 4, 0},
      {"next band wears 10 more", false, 50, 60, 55, 4, 10, RULESMODE_OWN, 40, 45, 12, 0},
      {"wear at reliability 25 or less stops", false, 50, 75, 25, 0, 10, RULESMODE_OWN, 40, 25, 0, 0},
      {"wear above damage 69 sounds with the earlier sound", false, 50, 75, 60, 0, 10, RULESMODE_EARLIERSOUND, 40, 50, 16, 25},
      {"the same wear is silent without it", false, 50, 75, 60, 0, 10, RULESMODE_EARLIER, 40, 50, 16, 0},
      {"damage 69 wears silently even with it", false, 50, 69, 60, 0, 10, RULESMODE_EARLIERSOUND, 40, 50, 8, 0},
      {"a starbase counts half of 37", true, 50, 0, 90, 0, 37, RULESMODE_OWN, 32, 90, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RouteMatch m;
    CLONESHIP& s = m.T();
    m.raiseDeflectors(s, 100, c.reserve);
    s.STARBASE = c.starbase ? VDTRUE : VDFALSE;
    s.CONDITION[DEFLECTORS].DAMAGE = c.damage;
    s.CONDITION[DEFLECTORS].RELIABILITY = c.reliability;
    s.DEFLECTOR.PENALTYBANDS = c.bands;
    m.game->RULESMODE = c.rulesMode;
    // Worked out before the damage call, because that call changes m.words in place. Rows with 0
    // draws therefore demand that the random state is not touched at all.
    const RANDOMWORDS expectedWords = afterSpeakerDraws(m.words, c.speakerDraws);
    // The outputs start at -1, a value no row expects, so a call that returns true without writing
    // them is caught.
    int64_t residual = -1, destroyed = -1, lastCode = -1;
    ASSERT_TRUE(GAMEAPPLYRANDOMINCOMINGDAMAGE(*m.game, m.target, c.points, m.words, residual, destroyed, lastCode));
    EXPECT_EQ(residual, 0);
    EXPECT_EQ(destroyed, 0);
    EXPECT_EQ(s.DEFLECTORRESERVE, c.reserveAfter);
    EXPECT_EQ(s.CONDITION[DEFLECTORS].RELIABILITY, c.reliabilityAfter);
    EXPECT_EQ(s.DEFLECTOR.PENALTYBANDS, c.bandsAfter);
    EXPECT_TRUE(sameWords(m.words, expectedWords));
  }
}

// With the deflectors kept from absorbing, the whole hit goes on to device
// damage and the reserve stays as it was.
TEST(IncomingDamage, SuppressedOrWreckedDeflectorsAbsorbNothing) {
  constexpr WORLDKIND NONEBULA = WORLDKIND_SHIP;  // a row with no nebula added
  struct Case { const char* what; WORLDKIND nebula; int64_t deflectorDamage; int64_t residual, reserveAfter; };
  const Case cases[] = {
      {"deflectors up absorb the hit",        NONEBULA, 0, 0, 90},
      {"inside a dampening nebula",           WORLDKIND_DAMPENINGNEBULA, 0, 10, 100},
      {"inside an ion nebula",                WORLDKIND_IONNEBULA, 0, 10, 100},
      {"inside a caustic nebula",             WORLDKIND_CAUSTICNEBULA, 0, 10, 100},
      {"a corrosive nebula leaves them up",   WORLDKIND_CORROSIVENEBULA, 0, 0, 90},
      {"deflector damage 100",                NONEBULA, 100, 10, 100},
      {"deflector damage 99 still absorbs",   NONEBULA, 99, 0, 90},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RouteMatch m;
    CLONESHIP& s = m.T();
    m.raiseDeflectors(s, 100, 100);
    s.CONDITION[DEFLECTORS].DAMAGE = c.deflectorDamage;
    // The damage was written straight into the condition record, so the repair roster is brought
    // into line with it before the hit is applied.
    ASSERT_TRUE(DEVICECONDITIONSYNCHRONIZEREPAIRROSTER(s.CONDITION, s.REPAIR));
    // The target stands at (500, 0), so a nebula added at the same point encloses it.
    if (c.nebula != NONEBULA) FIXTUREADDOBJECT(*m.game, c.nebula, 500, 0, "Nebula");
    int64_t residual = -1, destroyed = -1, lastCode = -1;
    ASSERT_TRUE(GAMEAPPLYRANDOMINCOMINGDAMAGE(*m.game, m.target, 10, m.words, residual, destroyed, lastCode));
    EXPECT_EQ(residual, c.residual);
    EXPECT_EQ(s.DEFLECTORRESERVE, c.reserveAfter);
    EXPECT_EQ(destroyed, 0);
    // Here code 7 goes with a hit the deflectors did not absorb. It is not a reliable sign of
    // leftover points, since a hit absorbed whole by masking also reports 7, with a residual of 0.
    EXPECT_EQ(lastCode, c.residual == 0 ? 0 : 7);
  }
}

// Masking takes strength percent of the hit, but no more than its remaining effect. At strength
// 50, a hit of 30 gives 15 to masking (effect 50 to 35) and 15 to the deflectors (reserve 40 to
// 25). At strength 100 with only 10 effect left, masking takes 10 and the deflectors take 20,
// leaving 20.
TEST(IncomingDamage, MaskingTakesItsShareFirst) {
  struct Case { const char* what; int64_t strength, effect, points; int64_t reserveAfter, effectAfter, lastCode; };
  const Case cases[] = {
      // Fully absorbed: code 7, and the deflectors are never asked.
      {"masking absorbs the whole hit",   100, 50, 30, 40, 20, 7},
      {"masking takes half, deflectors the rest", 50, 50, 30, 25, 35, 0},
      {"an effect used up absorbs its last points", 100, 10, 30, 20, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RouteMatch m;
    CLONESHIP& s = m.T();
    m.raiseDeflectors(s, 100, 40);
    // Damage 45 with reliability 60 makes deflector wear visible: 60 falls to 55 if they took
    // part, so an unchanged 60 shows that masking left them nothing to do.
    s.CONDITION[DEFLECTORS].DAMAGE = 45;
    s.CONDITION[DEFLECTORS].RELIABILITY = 60;
    m.raiseMasking(s, c.strength, c.effect);
    int64_t residual = -1, destroyed = -1, lastCode = -1;
    ASSERT_TRUE(GAMEAPPLYRANDOMINCOMINGDAMAGE(*m.game, m.target, c.points, m.words, residual, destroyed, lastCode));
    EXPECT_EQ(residual, 0);
    EXPECT_EQ(lastCode, c.lastCode);
    EXPECT_EQ(s.MASKING.EFFECT, c.effectAfter);
    EXPECT_EQ(s.DEFLECTORRESERVE, c.reserveAfter);
    // Deflector wear only when the deflectors took part and kept a reserve.
    EXPECT_EQ(s.CONDITION[DEFLECTORS].RELIABILITY, c.reserveAfter == 40 ? 60 : 55);
  }
}

TEST(IncomingDamage, RefusalsChangeNothing) {
  struct Case { const char* what; void (*spoil)(RouteMatch&); int64_t ship, points; };
  // Most rows sit just outside a limit: reliability and absorption stop at 100, and bands stop at
  // 31, which is all five low bits set (1 + 2 + 4 + 8 + 16). The literal ship 1 is the target, the
  // second ship added by RouteMatch. The lambdas capture nothing, which is what lets them convert
  // to plain function pointers.
  const Case cases[] = {
      {"ship index -1", [](RouteMatch&) {}, -1, 10},
      {"ship index beyond the match", [](RouteMatch&) {}, 30, 10},
      {"negative points", [](RouteMatch&) {}, 1, -1},
      {"ship out of play", [](RouteMatch& m) { m.game->WORLD.OBJECTS[m.TARGET()].ACTIVE = 0; }, 1, 10},
      {"masking bank outside the pool", [](RouteMatch& m) { m.raiseMasking(m.T(), 50, 10); m.T().MASKING.BANK = 64; }, 1, 10},
      {"masking without its device",
       [](RouteMatch& m) { m.raiseMasking(m.T(), 50, 10); m.T().CONDITION[SIGNALMASKING].INSTALLED = 0; }, 1, 10},
      {"deflector reliability 101", [](RouteMatch& m) { m.T().CONDITION[DEFLECTORS].RELIABILITY = 101; }, 1, 10},
      {"deflector bands beyond 31", [](RouteMatch& m) { m.T().DEFLECTOR.PENALTYBANDS = 32; }, 1, 10},
      {"absorption above 100", [](RouteMatch& m) { m.raiseDeflectors(m.T(), 101, 40); }, 1, 10},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RouteMatch m;
    c.spoil(m);
    // The snapshot is taken after the row has spoiled the state, so the comparison shows only what
    // the refused call itself changed.
    const auto before = std::make_unique<GAMESTATE>(*m.game);
    const RANDOMWORDS words = m.words;
    int64_t residual = -1, destroyed = -1, lastCode = -1;
    EXPECT_FALSE(GAMEAPPLYRANDOMINCOMINGDAMAGE(*m.game, c.ship, c.points, m.words, residual, destroyed, lastCode));
    // A refusal still writes its outputs: all three go from -1 to 0, so a caller that reads them
    // after a failure finds zeros and not stale values.
    EXPECT_EQ(residual, 0);
    EXPECT_EQ(destroyed, 0);
    EXPECT_EQ(lastCode, 0);
    EXPECT_TRUE(GAMESTATEEQUAL(*m.game, *before));
    EXPECT_TRUE(sameWords(m.words, words));
  }
}

TEST(WeaponDamage, ZeroPointsTouchNothing) {
  RouteMatch m;
  ASSERT_TRUE(m.T().CLASSCODE.SET("vdc-raider"));
  // Full masking with effect to spare would lose points to a real hit, so an unchanged snapshot
  // shows that the zero-point call stopped before reaching it.
  m.raiseMasking(m.T(), 100, 50);
  const auto before = std::make_unique<GAMESTATE>(*m.game);
  GAMEDAMAGEREPORT report;
  GAMEDAMAGEREPORTSTART(report);
  EXPECT_TRUE(GAMEAPPLYWEAPONDAMAGE(*m.game, m.target, 0, m.words, report, m.HUNTER()));
  EXPECT_TRUE(GAMEAPPLYWEAPONDAMAGE(*m.game, 30, 0, m.words, report, m.HUNTER()));  // checked only for a real hit
  EXPECT_TRUE(GAMESTATEEQUAL(*m.game, *before));
  // The same index 30 that passed with zero points is refused with 5, which shows that the zero
  // check comes before the range check.
  EXPECT_FALSE(GAMEAPPLYWEAPONDAMAGE(*m.game, 30, 5, m.words, report, m.HUNTER()));
  EXPECT_FALSE(GAMEAPPLYWEAPONDAMAGE(*m.game, -1, 5, m.words, report, m.HUNTER()));
  EXPECT_TRUE(GAMESTATEEQUAL(*m.game, *before));
}

// Three campaign opponents whose deflectors swallow every hit.
struct CampaignMatch : RouteMatch {
  int64_t second = -1, third = -1;
  // The base constructor has already begun operations with two ships by the time this body runs.
  // Two more are added here, so the phase is set back and operations begin a second time.
  CampaignMatch() {
    second = FIXTUREADDSHIP(*game, FIXTURESHIP::CRUISER, 1, 600, 0, "Picket");
    third = FIXTUREADDSHIP(*game, FIXTURESHIP::CRUISER, 2, 700, 0, "Escort");
    game->PHASE = PHASE_ALLOCATION;  // the schedule is laid out again for four ships
    EXPECT_TRUE(FIXTUREBEGINOPERATIONS(*game));
    EXPECT_TRUE(T().CLASSCODE.SET("vdc-raider"));
    EXPECT_TRUE(game->SHIPS[second].CLASSCODE.SET("vdc-picket"));
    EXPECT_TRUE(game->SHIPS[third].CLASSCODE.SET("vdc-escort"));
    // A reserve of 1000 against hits of 10 outlasts the few hits a test makes, so no device damage
    // disturbs the campaign counts.
    for (int64_t s : {target, second, third}) raiseDeflectors(game->SHIPS[s], 100, 1000);
  }
  // The victim is a ship index but the attacker is a world slot, or -1 for none. The report is
  // started afresh per call and dropped, as these tests look only at the campaign records.
  bool hit(int64_t ship, int64_t attacker) {
    GAMEDAMAGEREPORT report;
    GAMEDAMAGEREPORTSTART(report);
    return GAMEAPPLYWEAPONDAMAGE(*game, ship, 10, words, report, attacker);
  }
  int64_t slotOf(int64_t ship) const { return game->SHIPS[ship].WORLDOBJECT; }
};

// There are two records, each holding one victim and a count. Two hits on the target bring record
// 0 to 2, the first hit on the second ship opens record 1, and the third ship finds no room. That
// last hit still returns true, so a full table does not refuse damage.
TEST(WeaponDamage, CampaignHitSlotsOnePerVictim) {
  CampaignMatch m;
  const int64_t a = m.HUNTER();
  ASSERT_TRUE(m.hit(m.target, a));
  // The object entry routes a ship's slot to the same path.
  GAMEDAMAGEREPORT report;
  GAMEDAMAGEREPORTSTART(report);
  // This entry takes the target's world slot where hit() takes its ship index. Both must feed the
  // same record, which is why its count reaches 2.
  ASSERT_TRUE(GAMEAPPLYWEAPONDAMAGETOOBJECT(*m.game, m.TARGET(), 10, m.words, report, a));
  ASSERT_TRUE(m.hit(m.second, a));
  ASSERT_TRUE(m.hit(m.third, a));  // both slots taken by other victims: not recorded
  EXPECT_EQ(m.game->CAMPAIGNHITS[0].COUNT, 2);
  EXPECT_EQ(m.game->CAMPAIGNHITS[0].ATTACKER, a);
  EXPECT_EQ(m.game->CAMPAIGNHITS[0].VICTIM, m.TARGET());
  EXPECT_EQ(m.game->CAMPAIGNHITS[1].COUNT, 1);
  EXPECT_EQ(m.game->CAMPAIGNHITS[1].VICTIM, m.slotOf(m.second));
  // A full table still counts further hits on a victim that already has a record.
  ASSERT_TRUE(m.hit(m.second, a));
  EXPECT_EQ(m.game->CAMPAIGNHITS[1].COUNT, 2);
}

TEST(WeaponDamage, CampaignHitsOnlyFromHumanTeamZeroOnOpponents) {
  struct Case { const char* what; void (*spoil)(CampaignMatch&); int64_t attacker; bool recorded; };
  // The first row meets all the conditions, and each later row breaks just one of them. In the
  // attacker column 0 stands for the hunter and -1 for no attacker.
  const Case cases[] = {
      {"human team-0 hunter on an opponent", [](CampaignMatch&) {}, 0, true},
      {"robot hunter", [](CampaignMatch& m) { m.game->SHIPS[m.hunter].ROBOT = VDTRUE; }, 0, false},
      {"hunter on team 1", [](CampaignMatch& m) { m.game->TEAM[m.HUNTER()] = 1; }, 0, false},
      {"victim on team 0", [](CampaignMatch& m) { m.game->TEAM[m.TARGET()] = 0; }, 0, false},
      {"victim code in upper case is no opponent", [](CampaignMatch& m) { EXPECT_TRUE(m.T().CLASSCODE.SET("VDC-RAIDER")); }, 0, false},
      {"hunter out of play", [](CampaignMatch& m) { m.game->WORLD.OBJECTS[m.HUNTER()].ACTIVE = 0; }, 0, false},
      {"no attacker slot", [](CampaignMatch&) {}, -1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CampaignMatch m;
    c.spoil(m);
    // The hit must succeed in each row, even with the hunter out of play or no attacker given. The
    // conditions decide only whether it is recorded.
    ASSERT_TRUE(m.hit(m.target, c.attacker < 0 ? -1 : m.HUNTER()));
    EXPECT_EQ(m.game->CAMPAIGNHITS[0].COUNT, c.recorded ? 1 : 0);
    EXPECT_EQ(m.game->CAMPAIGNHITS[1].COUNT, 0);
  }
}

// A terrain slot at (100, 100) beside the two ships.
static int64_t addTerrain(GAMESTATE& game, WORLDKIND kind, int64_t classChar, int64_t erosion) {
  const int64_t slot = FIXTUREADDOBJECT(game, kind, 100, 100, "Rock");
  TERRAINDAMAGEINITIALIZE(game.TERRAIN[slot], kind);
  // Erosion is written after the initialize call so that the row's value is the one that stands.
  game.TERRAIN[slot].EROSION = erosion;
  game.CLASSCHAR[slot] = classChar;
  return slot;
}

// A planet takes a quarter of the points: 40 gives 10. Class B halves first, so 40 becomes 20 and
// then 5, and 41 on class B rubble becomes 20. A planet at 95 that takes 4 gains 1, turns into an
// asteroid slot named Debris and stays in play. Rubble at 94 that takes 1 reaches 95 and leaves
// play.
TEST(WeaponDamage, TerrainRouting) {
  enum Attacker { HUMAN, ROBOT, TEAMONE };
  struct Case {
    const char* what; WORLDKIND kind; int64_t classChar, erosion, points; Attacker attacker;
    int64_t erosionAfter; WORLDKIND kindAfter; const char* nameAfter; bool activeAfter, killBit;
  };
  const Case cases[] = {
      {"planet counts a quarter",            WORLDKIND_PLANET, 'V', 0, 40, HUMAN, 10, WORLDKIND_PLANET, "Rock", true, false},
      {"class B planet: half, then quarter", WORLDKIND_PLANET, SHIPCLASSB, 0, 40, HUMAN, 5, WORLDKIND_PLANET, "Rock", true, false},
      {"rubble counts every point",          WORLDKIND_ASTEROIDS, 'V', 0, 40, HUMAN, 40, WORLDKIND_ASTEROIDS, "Rock", true, false},
      {"class B rubble counts half",         WORLDKIND_ASTEROIDS, SHIPCLASSB, 0, 41, HUMAN, 20, WORLDKIND_ASTEROIDS, "Rock", true, false},
      {"a planet breaks into debris",        WORLDKIND_PLANET, 'V', 95, 4, HUMAN, 1, WORLDKIND_ASTEROIDS, "Debris", true, true},
      {"debris made by a robot is no kill",  WORLDKIND_PLANET, 'V', 95, 4, ROBOT, 1, WORLDKIND_ASTEROIDS, "Debris", true, false},
      {"debris made by team 1 is no kill",   WORLDKIND_PLANET, 'V', 95, 4, TEAMONE, 1, WORLDKIND_ASTEROIDS, "Debris", true, false},
      {"rubble eroded away leaves play",     WORLDKIND_ASTEROIDS, 'V', 94, 1, HUMAN, 95, WORLDKIND_ASTEROIDS, "Rock", false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RouteMatch m;
    if (c.attacker == ROBOT) m.game->SHIPS[m.hunter].ROBOT = VDTRUE;
    if (c.attacker == TEAMONE) m.game->TEAM[m.HUNTER()] = 1;
    const int64_t slot = addTerrain(*m.game, c.kind, c.classChar, c.erosion);
    GAMEDAMAGEREPORT report;
    GAMEDAMAGEREPORTSTART(report);
    ASSERT_TRUE(GAMEAPPLYWEAPONDAMAGETOOBJECT(*m.game, slot, c.points, m.words, report, m.HUNTER()));
    EXPECT_EQ(m.game->TERRAIN[slot].EROSION, c.erosionAfter);
    EXPECT_EQ(m.game->WORLD.OBJECTS[slot].KIND, c.kindAfter);
    EXPECT_EQ(m.game->OBJECTNAME[slot].VIEW(), c.nameAfter);
    EXPECT_EQ(m.game->WORLD.OBJECTS[slot].ACTIVE != 0, c.activeAfter);
    // The kill mask holds one bit per world slot. A planet broken into debris sets it although the
    // slot is still active, but only when the attacker is a human ship on team 0.
    EXPECT_EQ((m.game->PLAYERKILLMASK >> slot) & 1, c.killBit ? 1 : 0);
  }
}

TEST(WeaponDamage, SlotsThatIgnoreOrRefuseDamage) {
  // The ok column tells whether the call accepts the request, not whether anything was harmed.
  // Stars, nebulas and inactive slots return true with no effect, while bad points or slots return
  // false.
  struct Case { const char* what; WORLDKIND kind; bool inactive; int64_t slotShift, points; bool ok; };
  const Case cases[] = {
      {"a star ignores weapon damage",        WORLDKIND_NEUTRONSTAR, false, 0, 50, true},
      {"a nebula ignores weapon damage",      WORLDKIND_CORROSIVENEBULA, false, 0, 50, true},
      {"a slot out of play takes nothing",    WORLDKIND_ASTEROIDS, true, 0, 50, true},
      {"negative points are refused",         WORLDKIND_ASTEROIDS, false, 0, -1, false},
      {"a slot beyond the world is refused",  WORLDKIND_ASTEROIDS, false, 1, 50, false},
      {"slot -1 is refused",                  WORLDKIND_ASTEROIDS, false, -100, 50, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RouteMatch m;
    const int64_t slot = addTerrain(*m.game, c.kind, 'V', 0);
    if (c.inactive) m.game->WORLD.OBJECTS[slot].ACTIVE = 0;
    const auto before = std::make_unique<GAMESTATE>(*m.game);
    GAMEDAMAGEREPORT report;
    GAMEDAMAGEREPORTSTART(report);
    // -100 is a marker for slot -1 and not a real shift. A shift of 1 aims just past the terrain,
    // which was the last object added, and so beyond the world.
    const int64_t aimed = c.slotShift == -100 ? -1 : slot + c.slotShift;
    EXPECT_EQ(GAMEAPPLYWEAPONDAMAGETOOBJECT(*m.game, aimed, c.points, m.words, report, m.HUNTER()), c.ok);
    EXPECT_TRUE(GAMESTATEEQUAL(*m.game, *before));
  }
}

// Four kinds but three record arrays: mines and pods both live in HAZARDS and differ by their
// hazard kind.
enum class PROJECTILE { DRONE, PLASMA, MINE, POD };

// A projectile slot at (50, 50) holding one record of the given kind.
static int64_t addProjectile(RouteMatch& m, PROJECTILE kind, int64_t owner, int64_t slotClass) {
  GAMESTATE& game = *m.game;
  const int64_t slot = FIXTUREADDOBJECT(game, WORLDKIND_PROJECTILE, 50, 50, "Projectile");
  // The slot's own class matters for mines, pods and projectiles without an owner. A drone fired
  // by a ship goes by the class of that ship instead, so its rows pass -1 here.
  game.CLASSCHAR[slot] = slotClass;
  switch (kind) {
    case PROJECTILE::DRONE:
      EXPECT_TRUE(DRONEPROJECTILERESTORE(game.DRONES[slot], owner, m.TARGET(), slot, 10, 10, 5, 0, 100));
      break;
    case PROJECTILE::PLASMA:
      EXPECT_TRUE(PLASMAPROJECTILERESTORE(game.PLASMAS[slot], owner, m.TARGET(), slot, 10, 10, 5, 0, 100));
      break;
    // Hazard records are configured without an owner, so the owner argument has no effect for
    // mines and pods.
    case PROJECTILE::MINE: EXPECT_TRUE(ENVIRONMENTALHAZARDCONFIGURE(game.HAZARDS[slot], HAZARDKINDMINE, 0, slot)); break;
    case PROJECTILE::POD: EXPECT_TRUE(ENVIRONMENTALHAZARDCONFIGURE(game.HAZARDS[slot], HAZARDKINDPOD, 0, slot)); break;
  }
  return slot;
}

static int64_t strengthOf(const GAMESTATE& game, int64_t slot) {
  // Adding the three works because a slot holds one kind of record and the unused ones contribute
  // zero.
  return game.DRONES[slot].STRENGTH + game.PLASMAS[slot].STRENGTH + game.HAZARDS[slot].STRENGTH;
}

TEST(ProjectileDamage, ByRecordAndClass) {
  struct Case {
    const char* what; PROJECTILE kind; bool ownerIsClassB; int64_t owner, slotClass, damage;
    int64_t strengthAfter; bool destroyed;
  };
  // Drones, plasmas and mines start at strength 10, and class B halves the damage rounding down: 5
  // becomes 2 and leaves 8, 9 becomes 4 and leaves 6, 19 becomes 9 and leaves 1. Strength stops at
  // 0 when the damage is greater, as in the pod row.
  const Case cases[] = {
      {"drone of a plain ship",                 PROJECTILE::DRONE, false, 0, -1, 4, 6, false},
      {"drone of a class B ship takes half",    PROJECTILE::DRONE, true, 0, -1, 5, 8, false},
      {"map plasma reads the slot's class B",   PROJECTILE::PLASMA, false, -1, SHIPCLASSB, 9, 6, false},
      {"map plasma destroyed",                  PROJECTILE::PLASMA, false, -1, 'V', 10, 0, true},
      {"mine reads the slot's class",           PROJECTILE::MINE, false, 0, 'K', 3, 7, false},
      {"class B mine survives 19",              PROJECTILE::MINE, false, 0, SHIPCLASSB, 19, 1, false},
      {"pod destroyed",                         PROJECTILE::POD, false, 0, 'K', 25, 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RouteMatch m;
    // The owner is a ship index here, so a row that sets this flag must not use owner -1.
    if (c.ownerIsClassB) m.game->SHIPS[c.owner].CLASSCHAR = SHIPCLASSB;
    const int64_t slot = addProjectile(m, c.kind, c.owner, c.slotClass);
    // Starts at 7, which matches neither outcome, so the call has to write the flag itself.
    int64_t destroyed = 7;
    ASSERT_TRUE(GAMEDAMAGEPROJECTILE(*m.game, slot, c.damage, destroyed));
    EXPECT_EQ(destroyed, c.destroyed ? VDTRUE : VDFALSE);
    EXPECT_EQ(strengthOf(*m.game, slot), c.strengthAfter);
    EXPECT_EQ(m.game->WORLD.OBJECTS[slot].ACTIVE != 0, !c.destroyed);
  }
}

TEST(ProjectileDamage, TheRouteSendsProjectileSlotsHere) {
  RouteMatch m;
  const int64_t slot = addProjectile(m, PROJECTILE::DRONE, 0, -1);
  GAMEDAMAGEREPORT report;
  GAMEDAMAGEREPORTSTART(report);
  ASSERT_TRUE(GAMEAPPLYWEAPONDAMAGETOOBJECT(*m.game, slot, 10, m.words, report, m.HUNTER()));
  EXPECT_EQ(m.game->WORLD.OBJECTS[slot].ACTIVE, 0);
  // Damage equal to the strength of 10 is enough to destroy, and it must clear both the world
  // object and the drone record. A drone record left active would still claim a slot that is out
  // of play.
  EXPECT_EQ(m.game->DRONES[slot].ACTIVE, 0);
}

// An object the damage takes out of play must leave every plan aimed at it;
// when a plan refuses to let go (a damaged round count), the damage fails
// and the caller restores its snapshot.
TEST(WeaponDamage, ARemovalThatFailsFailsTheDamage) {
  // Both point values are just enough to remove the object: 10 against a drone of strength 10, and
  // 1 on rubble at erosion 94. Anything less would leave it in play and never reach the plans. No
  // snapshot is compared, unlike in the refusal tests, because this failure comes after the damage
  // has begun.
  struct Case { const char* what; bool projectile; int64_t points; };
  const Case cases[] = {
      {"a drone destroyed by the hit", true, 10},
      {"rubble eroded away", false, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RouteMatch m;
    const int64_t slot = c.projectile ? addProjectile(m, PROJECTILE::DRONE, 0, -1)
                                      : addTerrain(*m.game, WORLDKIND_ASTEROIDS, 'V', 94);
    FIRECONTROLRECORD& plan = m.game->SHIPS[m.target].FIRECONTROL[FIRECONTROLPLAN_PULSER];
    // The target count must reach past the slot, or the plan would not cover it and the bad round
    // count below would go unseen.
    plan.TARGETCOUNT = slot + 1;
    plan.ROUNDS[slot] = -1;
    GAMEDAMAGEREPORT report;
    GAMEDAMAGEREPORTSTART(report);
    EXPECT_FALSE(GAMEAPPLYWEAPONDAMAGETOOBJECT(*m.game, slot, c.points, m.words, report, m.HUNTER()));
  }
}

TEST(ProjectileDamage, RefusalsChangeNothing) {
  struct Case { const char* what; void (*spoil)(GAMESTATE&, int64_t); int64_t damage; };
  // Each row spoils a valid drone owned by ship 0. With two ships in the match, owners 0 and 1 are
  // valid and -1 means no owner, so 2 and -2 are the nearest bad values on either side. A slot
  // must hold exactly one active record: both two and none are refused.
  const Case cases[] = {
      {"negative damage", [](GAMESTATE&, int64_t) {}, -1},
      {"two records in one slot",
       [](GAMESTATE& g, int64_t s) { EXPECT_TRUE(ENVIRONMENTALHAZARDCONFIGURE(g.HAZARDS[s], HAZARDKINDMINE, 0, s)); }, 5},
      {"no record at all", [](GAMESTATE& g, int64_t s) { g.DRONES[s].ACTIVE = 0; }, 5},
      {"owner beyond the ships", [](GAMESTATE& g, int64_t s) { g.DRONES[s].OWNER = 2; }, 5},
      {"owner below -1", [](GAMESTATE& g, int64_t s) { g.DRONES[s].OWNER = -2; }, 5},
      {"owner class outside a byte", [](GAMESTATE& g, int64_t) { g.SHIPS[0].CLASSCHAR = 256; }, 5},
      {"slot out of play", [](GAMESTATE& g, int64_t s) { g.WORLD.OBJECTS[s].ACTIVE = 0; }, 5},
      {"slot not a projectile", [](GAMESTATE& g, int64_t s) { g.WORLD.OBJECTS[s].KIND = WORLDKIND_ASTEROIDS; }, 5},
      {"spent drone strength", [](GAMESTATE& g, int64_t s) { g.DRONES[s].STRENGTH = 0; }, 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RouteMatch m;
    const int64_t slot = addProjectile(m, PROJECTILE::DRONE, 0, -1);
    c.spoil(*m.game, slot);
    const auto before = std::make_unique<GAMESTATE>(*m.game);
    int64_t destroyed = 7;
    EXPECT_FALSE(GAMEDAMAGEPROJECTILE(*m.game, slot, c.damage, destroyed));
    EXPECT_EQ(destroyed, 0);
    EXPECT_TRUE(GAMESTATEEQUAL(*m.game, *before));
  }
  RouteMatch m;
  int64_t destroyed = 7;
  EXPECT_FALSE(GAMEDAMAGEPROJECTILE(*m.game, -1, 5, destroyed));
  // WORLD.COUNT is the first index past the last slot, so this and -1 test both ends of the range.
  EXPECT_FALSE(GAMEDAMAGEPROJECTILE(*m.game, m.game->WORLD.COUNT, 5, destroyed));
}
