/*
 * Tests of the campaign record and of the functions that change or rate it, from starting a
 * campaign through completing missions, checkpoints, the script banks and ranks to mission
 * difficulty. The functions that can refuse answer -1 for success and 0 for refusal. Refusal tests
 * keep a copy of the record or rebuild it, then compare every field after the call. Tests that
 * need missions or profiles use the fixture and install a catalog first. A lookup that found no
 * catalog has to be reset before a new one can load.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

#include "campaign/campaignstate.h"
#include "campaign/factions.h"
#include "campaignfixture.h"

namespace {

// A whole-record comparison, so that a refusal that changes any field fails.
bool sameState(const CAMPAIGNSTATE& a, const CAMPAIGNSTATE& b) {
  if (a.FACTION != b.FACTION || a.CALLSIGN != b.CALLSIGN || a.CURRENTMISSION != b.CURRENTMISSION ||
      a.CHECKPOINTMISSION != b.CHECKPOINTMISSION || a.RANKTIER != b.RANKTIER)
    return false;
  // The bounds are written out: 24 missions, 64 flags, 32 counters and 32 objectives. If a bank
  // grows, its bound here must follow, or a change in the new slots passes unseen.
  for (int i = 0; i < 24; ++i)
    if (a.MISSIONDONE[i] != b.MISSIONDONE[i]) return false;
  for (int i = 0; i < 64; ++i)
    if (a.FLAGS[i] != b.FLAGS[i]) return false;
  for (int i = 0; i < 32; ++i)
    if (a.COUNTERS[i] != b.COUNTERS[i] || a.OBJECTIVES[i] != b.OBJECTIVES[i]) return false;
  return true;
}

// Puts a value into every field and at least one slot of every bank, so that a reset or a partial
// write shows up against either this record or a fresh one.
CAMPAIGNSTATE dirtyState() {
  CAMPAIGNSTATE s;
  s.FACTION = 3;
  s.CALLSIGN = "Old";
  s.CURRENTMISSION = 7;
  s.CHECKPOINTMISSION = 6;
  s.RANKTIER = 1;
  s.MISSIONDONE[2] = -1;
  s.FLAGS[5] = -1;
  s.COUNTERS[4] = 9;
  s.OBJECTIVES[1] = 2;
  return s;
}

}  // namespace

TEST(CampaignState, Callsigns) {
  struct Case { const char* what; std::string text; int64_t valid; };
  // The length is counted in bytes and runs from 1 to 24; each byte must lie in 32..126. The edges
  // row holds 126, 32 and 33. The UTF-8 row fails because its bytes 0xc3 and 0xbc are above 126,
  // although the name is short enough.
  const Case cases[] = {
      {"empty", "", 0},
      {"one space", " ", -1},
      {"24 bytes", std::string(24, 'a'), -1},
      {"25 bytes", std::string(25, 'a'), 0},
      {"code 31", std::string("ab\x1f"), 0},
      {"code 127", std::string("ab\x7f"), 0},
      {"code 128", std::string("ab\x80"), 0},
      {"a UTF-8 letter", "J\xc3\xbcrgen", 0},
      {"printable edges", "~ !", -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(CAMPAIGNVALIDCALLSIGN(c.text), c.valid);
  }
}

TEST_F(CampaignTest, InitializeRefusalsLeaveTheRecordUntouched) {
  // With one faction installed, faction 1 is inside the valid range but has no profile, which
  // separates that refusal from the range checks on 9 and -1.
  installCatalog(TESTCATALOGOPTIONS{.VERSION = 4, .FACTIONS = 1});
  struct Case { const char* what; std::string callsign; int64_t faction; };
  const Case cases[] = {
      {"faction 9", "Vega", 9},
      {"faction -1", "Vega", -1},
      {"faction without a profile", "Vega", 1},
      {"bad callsign", "", 0},
      {"callsign of 25", std::string(25, 'x'), 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CAMPAIGNSTATE s = dirtyState();
    EXPECT_EQ(CAMPAIGNINITIALIZE(s, c.callsign, c.faction), 0);
    EXPECT_TRUE(sameState(s, dirtyState()));
  }
  CAMPAIGNSTATE s = dirtyState();
  ASSERT_EQ(CAMPAIGNINITIALIZE(s, "Vega", 0), -1);
  // A successful start must clear all the old progress: the result equals a default record in
  // everything except the callsign.
  CAMPAIGNSTATE fresh;
  fresh.CALLSIGN = "Vega";
  EXPECT_TRUE(sameState(s, fresh));
}

TEST_F(CampaignTest, CompletingMissionsAdvancesRankAndEndsAt24) {
  installCatalog();
  CAMPAIGNSTATE s;
  ASSERT_EQ(CAMPAIGNINITIALIZE(s, "Vega", 0), -1);
  struct Step { int64_t completes; int64_t current; int64_t rank; const char* caption; };
  const Step steps[] = {
      {5, 5, 0, "Cadet"},  {5, 6, 1, "Ensign"}, {11, 12, 2, "Lieutenant"}, {17, 18, 3, "Commander"},
      {20, 21, 4, "Captain"}, {22, 23, 5, "Commodore"},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.completes);
    // Row {11, 12} starts at mission 6 and completes 6 to 11, stopping at 12. In the first row the
    // second bound stops the loop at 5 with mission 5 still to do, so rank 0 is checked just
    // before the promotion. A refusal leaves the test through the ASSERT, so the loop cannot hang.
    while (s.CURRENTMISSION <= step.completes && s.CURRENTMISSION < step.current)
      ASSERT_EQ(CAMPAIGNCOMPLETECURRENTMISSION(s), -1);
    EXPECT_EQ(s.CURRENTMISSION, step.current);
    EXPECT_EQ(s.CHECKPOINTMISSION, step.current);
    EXPECT_EQ(s.RANKTIER, step.rank);
    EXPECT_EQ(CAMPAIGNGETRANKCAPTION(s.RANKTIER), step.caption);
  }
  EXPECT_EQ(s.MISSIONDONE[22], -1);
  EXPECT_EQ(s.MISSIONDONE[23], 0);
  ASSERT_EQ(CAMPAIGNCOMPLETECURRENTMISSION(s), -1);
  EXPECT_EQ(s.CURRENTMISSION, 24);
  EXPECT_EQ(s.CHECKPOINTMISSION, 24);
  EXPECT_EQ(s.RANKTIER, 5);
  EXPECT_EQ(s.MISSIONDONE[23], -1);
  EXPECT_EQ(CAMPAIGNISCOMPLETE(s), -1);
  const CAMPAIGNSTATE done = s;
  EXPECT_EQ(CAMPAIGNCOMPLETECURRENTMISSION(s), 0);
  EXPECT_EQ(CAMPAIGNSETCHECKPOINT(s), 0);
  EXPECT_EQ(CAMPAIGNRETRYCHECKPOINT(s), 0);
  EXPECT_TRUE(sameState(s, done));
}

TEST_F(CampaignTest, CompletingRefusesAMissingOrNegativeMission) {
  // Without a catalog no mission is available.
  CAMPAIGNSTATE s = dirtyState();
  EXPECT_EQ(CAMPAIGNCOMPLETECURRENTMISSION(s), 0);
  EXPECT_TRUE(sameState(s, dirtyState()));
  // The first lookup found no catalog; reset so that the next one loads.
  CAMPAIGNCATALOGRESETFORTESTS();
  installCatalog();
  // The catalog is loaded by now, so the refusal comes from the negative mission number and not
  // from missing content.
  s.CURRENTMISSION = -1;
  const CAMPAIGNSTATE before = s;
  EXPECT_EQ(CAMPAIGNCOMPLETECURRENTMISSION(s), 0);
  EXPECT_TRUE(sameState(s, before));
}

TEST(CampaignState, CheckpointAndRetry) {
  CAMPAIGNSTATE s;
  s.CURRENTMISSION = 9;
  s.CHECKPOINTMISSION = 4;
  s.FLAGS[3] = -1;
  ASSERT_EQ(CAMPAIGNRETRYCHECKPOINT(s), -1);
  EXPECT_EQ(s.CURRENTMISSION, 4);
  EXPECT_EQ(s.FLAGS[3], -1);
  s.CURRENTMISSION = 11;
  ASSERT_EQ(CAMPAIGNSETCHECKPOINT(s), -1);
  EXPECT_EQ(s.CHECKPOINTMISSION, 11);
  for (int64_t bad : {int64_t{-1}, int64_t{24}}) {
    CAMPAIGNSTATE t;
    t.CURRENTMISSION = bad;
    // Both fields hold the bad number because saving reads the current mission and retrying reads
    // the checkpoint; -1 and 24 are the neighbours of the range 0..23.
    t.CHECKPOINTMISSION = bad;
    const CAMPAIGNSTATE before = t;
    EXPECT_EQ(CAMPAIGNSETCHECKPOINT(t), 0) << bad;
    EXPECT_EQ(CAMPAIGNRETRYCHECKPOINT(t), 0) << bad;
    EXPECT_TRUE(sameState(t, before));
  }
}

TEST(CampaignState, ScriptBanks) {
  constexpr int64_t top = 2147483647;
  struct Case { const char* what; int op; int64_t index, value, start; int64_t ok, stored; };
  // op 0 set flag, 1 adjust counter, 2 set objective
  const Case cases[] = {
      {"flag 7 stores -1", 0, 3, 7, 0, -1, -1},
      {"flag 0 clears", 0, 3, 0, -1, -1, 0},
      {"flag 0, the first", 0, 0, 1, 0, -1, -1},
      {"flag 63", 0, 63, 1, 0, -1, -1},
      {"flag 64 refused", 0, 64, 1, 0, 0, 0},
      {"flag -1 refused", 0, -1, 1, 0, 0, 0},
      {"counter 2 below the top plus 5", 1, 4, 5, top - 2, -1, top},
      {"counter 7 above the bottom minus 10", 1, 4, -10, -top + 7, -1, -top},
      {"counter at the top plus the largest delta", 1, 4, std::numeric_limits<int64_t>::max(), top, -1, top},
      {"counter at the bottom minus the largest delta", 1, 4, std::numeric_limits<int64_t>::min(), -top, -1, -top},
      {"counter 0, the first", 1, 0, 2, 1, -1, 3},
      {"counter -1 refused", 1, -1, 1, 0, 0, 0},
      {"counter 31", 1, 31, -3, 1, -1, -2},
      {"counter 32 refused", 1, 32, 1, 0, 0, 0},
      {"objective 3", 2, 0, 3, 0, -1, 3},
      {"objective 31", 2, 31, 1, 0, -1, 1},
      {"objective value 0, the lowest", 2, 5, 0, 2, -1, 0},
      {"objective index -1 refused", 2, -1, 1, 0, 0, 0},
      {"objective value 4 refused", 2, 0, 4, 1, 0, 1},
      {"objective value -1 refused", 2, 0, -1, 1, 0, 1},
      {"objective index 32 refused", 2, 32, 1, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CAMPAIGNSTATE s;
    // An index outside the bank is replaced by 0 for the test's own setup, so that only the
    // function under test ever sees the bad index.
    const int64_t slot = c.index >= 0 && c.index < 32 ? c.index : 0;
    int64_t result = 0;
    int64_t stored = 0;
    if (c.op == 0) {
      s.FLAGS[c.index >= 0 && c.index < 64 ? c.index : 0] = c.start;
      const CAMPAIGNSTATE before = s;
      result = CAMPAIGNSETFLAG(s, c.index, c.value);
      if (!result) { EXPECT_TRUE(sameState(s, before)); }
      // 99 is stored by no row, so a getter that reports success without writing its output is
      // caught.
      int64_t read = 99;
      EXPECT_EQ(CAMPAIGNGETFLAG(s, c.index, read), result);
      stored = result ? read : 0;
    } else if (c.op == 1) {
      s.COUNTERS[slot] = c.start;
      const CAMPAIGNSTATE before = s;
      // Counters saturate at plus and minus 2147483647. From top - 2, adding 5 would give top + 3
      // and is held at top. The rows with the largest and smallest 64-bit delta would overflow a
      // plain addition, so the limit has to be applied without forming that sum.
      result = CAMPAIGNADJUSTCOUNTER(s, c.index, c.value);
      if (!result) { EXPECT_TRUE(sameState(s, before)); }
      stored = result ? s.COUNTERS[slot] : 0;
    } else {
      s.OBJECTIVES[slot] = c.start;
      const CAMPAIGNSTATE before = s;
      result = CAMPAIGNSETOBJECTIVE(s, c.index, c.value);
      if (!result) { EXPECT_TRUE(sameState(s, before)); }
      int64_t read = 99;
      // The getter is judged on its own result, not the setter's. After value 4 is refused at
      // index 0 the slot is still readable and gives its start value 1; for a bad index both
      // refuse and stored stays 0.
      const int64_t got = CAMPAIGNGETOBJECTIVE(s, c.index, read);
      stored = got ? read : 0;
    }
    EXPECT_EQ(result, c.ok);
    EXPECT_EQ(stored, c.stored);
  }
}

TEST(CampaignState, RanksAndCaptions) {
  struct Case { int64_t mission, rank; };
  // The pairs sit on both sides of each promotion, at missions 6, 12, 18, 21 and 23. Negative
  // numbers rank 0, and 24, the finished campaign, keeps rank 5.
  const Case ranks[] = {{-3, 0}, {0, 0}, {5, 0}, {6, 1}, {11, 1}, {12, 2}, {17, 2}, {18, 3},
                        {20, 3}, {21, 4}, {22, 4}, {23, 5}, {24, 5}, {std::numeric_limits<int64_t>::min(), 0}};
  for (const Case& c : ranks) EXPECT_EQ(CAMPAIGNGETMISSIONRANK(c.mission), c.rank) << c.mission;
  const char* const captions[] = {"Cadet", "Ensign", "Lieutenant", "Commander", "Captain", "Commodore"};
  for (int64_t t = 0; t < 6; ++t) EXPECT_EQ(CAMPAIGNGETRANKCAPTION(t), captions[t]);
  EXPECT_EQ(CAMPAIGNGETRANKCAPTION(6), "Unknown Rank");
  EXPECT_EQ(CAMPAIGNGETRANKCAPTION(-1), "Unknown Rank");
}

// The refusal tests depend on this: if a copy shared storage with its source, their saved record
// would change along with the one under test.
TEST(CampaignState, CopiesShareNothing) {
  CAMPAIGNSTATE a = dirtyState();
  CAMPAIGNSTATE b = a;
  b.CALLSIGN[0] = 'X';
  b.FLAGS[5] = 0;
  EXPECT_EQ(a.CALLSIGN, "Old");
  EXPECT_EQ(a.FLAGS[5], -1);
}

TEST_F(CampaignTest, Difficulty) {
  installCatalog();
  // The test edits PRODUCTIONCATALOG in place, so the load has to have happened before the first
  // edit.
  ASSERT_EQ(CAMPAIGNCATALOGENSUREPRODUCTION(), -1);
  // The worked example: faction 0's mission 0 with only mechanic 0, one ship.
  PRODUCTIONCATALOG.MISSIONS[CAMPAIGNCATALOGSLOT(0, 0)].MECHANICSMASK = 1;
  EXPECT_EQ(CAMPAIGNGETBASEMISSIONDIFFICULTY(0), 23);
  // Faction 2 has tier 3 and flies mission 0 with one ship.
  ASSERT_EQ(CAMPAIGNGETFACTIONDIFFICULTYTIER(2), 3);
  ASSERT_EQ(CAMPAIGNGETDOCTRINEFLEETCOUNT(2, 0), 1);
  // Tier 3 is two steps above the base, and each step adds 14 here: 23 + 2 * 14 = 51.
  EXPECT_EQ(CAMPAIGNGETMISSIONDIFFICULTYFORFACTION(2, 0), 51);
  // Tier 1 is the base itself.
  EXPECT_EQ(CAMPAIGNGETMISSIONDIFFICULTYFORFACTION(0, 0), 23);
  EXPECT_EQ(CAMPAIGNGETMISSIONDIFFICULTY(0), 23);
  // Bits above 8 are no mechanics; the stage bonus of mission 13 is 20 and
  // faction 0 flies it with two ships.
  PRODUCTIONCATALOG.MISSIONS[CAMPAIGNCATALOGSLOT(0, 13)].MECHANICSMASK = 0x3 | 0x200;
  EXPECT_EQ(CAMPAIGNGETBASEMISSIONDIFFICULTY(13), 130 + 24 + 2 + 20 + 10);
  // Faction 4 (tier 5), mission 13: stage 3, fleet 3.
  ASSERT_EQ(CAMPAIGNGETDOCTRINEFLEETCOUNT(4, 13), 3);
  // The base of 186 is still the one worked out for faction 0 with two ships; faction 4's own
  // fleet of three counts only in the tier step. The result is 186 + 4 * 26 = 290.
  EXPECT_EQ(CAMPAIGNGETMISSIONDIFFICULTYFORFACTION(4, 13), 186 + 4 * (12 + 6 + 8));
  for (int64_t tier : {int64_t{0}, int64_t{10}}) {
    PRODUCTIONCATALOG.PROFILES[2].TIER = tier;
    EXPECT_EQ(CAMPAIGNGETMISSIONDIFFICULTYFORFACTION(2, 0), 0) << tier;
  }
  // The stage bonus of every mission, with no mechanics: 0 for 0..5, 8 for
  // 6..11, 20 for 12..17, 36 for 18..20 and 52 for 21..23.
  const int64_t bonus[24] = {0, 0, 0, 0, 0, 0, 8, 8, 8, 8, 8, 8, 20, 20, 20, 20, 20, 20, 36, 36, 36, 52, 52, 52};
  for (int64_t m = 0; m < 24; ++m) {
    SCOPED_TRACE(m);
    PRODUCTIONCATALOG.MISSIONS[CAMPAIGNCATALOGSLOT(0, m)].MECHANICSMASK = 0;
    // Clearing the mask undoes the edits above. Mission 13 then gives 130 + 24 + 20 + 10 = 184,
    // which is 2 below the earlier figure because its two mechanics are gone.
    EXPECT_EQ(CAMPAIGNGETBASEMISSIONDIFFICULTY(m), 10 * m + 12 * CAMPAIGNGETFLEETCOUNT(m) + bonus[m] + 10);
  }
  EXPECT_EQ(CAMPAIGNGETBASEMISSIONDIFFICULTY(24), 0);
  EXPECT_EQ(CAMPAIGNGETBASEMISSIONDIFFICULTY(-1), 0);
  EXPECT_EQ(CAMPAIGNGETMISSIONDIFFICULTYFORFACTION(9, 0), 0);
}

TEST_F(CampaignTest, DifficultyWithoutCatalogIsZero) {
  EXPECT_EQ(CAMPAIGNGETBASEMISSIONDIFFICULTY(0), 0);
  EXPECT_EQ(CAMPAIGNGETMISSIONDIFFICULTY(3), 0);
}
