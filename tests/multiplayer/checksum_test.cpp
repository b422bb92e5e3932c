// The game checksum: what it reads, what it leaves out, and its edges.
#include "multiplayer/checksum.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <cstring>
#include <functional>
#include <limits>
#include <string>

#include "matchtest.h"

namespace {

// Folds in a run of zero words. A zero is not neutral: the xor leaves the hash alone but the
// multiplication still changes it, so the number of words matters.
uint32_t mixZeros(uint32_t hash, int count) {
  for (int i = 0; i < count; ++i) hash = MULTIPLAYERCHECKSUMMIX(hash, 0);
  return hash;
}

TEST(GameChecksum, MixIsFnvOverWords) {
  // With a zero word the xor does nothing, and only the multiplication modulo 2^32 is left.
  EXPECT_EQ(MULTIPLAYERCHECKSUMMIX(MULTIPLAYERCHECKSUMBASIS, 0), 2166136261u * 16777619u);
  EXPECT_EQ(MULTIPLAYERCHECKSUMMIX(7, -1), (7u ^ 0xFFFFFFFFu) * 16777619u);
  // Only the low 32 bits of a word count, so 0x1'0000'0005 mixes as 5, just as -1 above mixes as
  // 0xFFFFFFFF.
  EXPECT_EQ(MULTIPLAYERCHECKSUMMIX(7, 0x1'0000'0005LL), MULTIPLAYERCHECKSUMMIX(7, 5));
}

TEST(GameChecksum, EmptyStateMixesTheFixedParts) {
  auto empty = std::make_unique<GAMESTATE>();
  // Steps 1, 3, 4, 5, 6, 8 and 9 of a zero state: 5 + 1 + 30 + 5 + 2 + 1 + 16 words.
  EXPECT_EQ(MULTIPLAYERGAMECHECKSUM(*empty), mixZeros(MULTIPLAYERCHECKSUMBASIS, 60));
  // A checksum that mixed nothing would hand back the basis itself.
  EXPECT_NE(MULTIPLAYERGAMECHECKSUM(*empty), MULTIPLAYERCHECKSUMBASIS);
}

TEST(GameChecksum, ScaledIsDefinedForEveryDouble) {
  const double inf = std::numeric_limits<double>::infinity();
  struct Row {
    double value;
    int64_t scaled;
  };
  // The value is multiplied by 1000 and rounded to the nearest integer, with ties going to the
  // even one. 0.0625 and 0.1875 are exact in binary, so they give exactly 62.5 and 187.5, which
  // become 62 and 188. NaN gives 0 and values out of range stop at the limits, because converting
  // such a double to an integer directly is undefined in C++.
  const Row rows[] = {
      {0.0625, 62},
      {0.1875, 188},
      {-0.0625, -62},
      {0.0004, 0},
      {std::numeric_limits<double>::quiet_NaN(), 0},
      {inf, INT64_MAX},
      {-inf, INT64_MIN},
      {1e300, INT64_MAX},
      {-1e300, INT64_MIN},
      {9223372036854775.808, INT64_MAX},  // 2^63 / 1000: the first value past the range
      {-9223372036854775.808, INT64_MIN},
      {std::numeric_limits<double>::denorm_min(), 0},
  };
  for (const Row& row : rows) EXPECT_EQ(MULTIPLAYERCHECKSUMSCALED(row.value), row.scaled) << row.value;
}

TEST(GameChecksum, TextsMixTheirLengthThenBytes) {
  EXPECT_EQ(MULTIPLAYERCHECKSUMMIXTEXT(5, "", 0, 80), MULTIPLAYERCHECKSUMMIX(5, 0));
  // A negative length, as a corrupt record holds it, mixes as no bytes.
  EXPECT_EQ(MULTIPLAYERCHECKSUMMIXTEXT(5, "A", -3, 80), MULTIPLAYERCHECKSUMMIX(5, 0));
  // The length of 3 is cut to the limit of 2 before it is mixed, so the first word is 2 and the Z
  // is left out. The byte 0xC3 must mix as 195, not as the negative number a signed char would
  // give.
  uint32_t expected = MULTIPLAYERCHECKSUMMIX(5, 2);
  expected = MULTIPLAYERCHECKSUMMIX(expected, 'A');
  expected = MULTIPLAYERCHECKSUMMIX(expected, 0xC3);
  EXPECT_EQ(MULTIPLAYERCHECKSUMMIXTEXT(5, "A\xC3Z", 3, 2), expected);
}

// Each test gets its own training match. The sum is worked out anew on every call, so a test takes
// it, changes a field in place and takes it again.
struct Checksum : ::testing::Test {
  std::unique_ptr<GAMESTATE> state = matchtest::trainingInOperations(3);
  // A fatal failure in SetUp keeps the test body from running, so no test dereferences a null
  // state.
  void SetUp() override { ASSERT_NE(state, nullptr); }
  uint32_t sum() const { return MULTIPLAYERGAMECHECKSUM(*state); }
};

TEST_F(Checksum, AnEightyOneByteNameContributesEighty) {
  CLONESHIP& ship = state->SHIPS[1];
  const std::string eighty(80, 'n');
  ASSERT_TRUE(ship.NAME.SET(eighty));
  const uint32_t atEighty = sum();
  ship.NAME.BYTES[80] = 'x';  // a corrupt record: one byte more than a name may hold
  ship.NAME.LENGTH = 81;
  // Both the length and the bytes stop at eighty; a length mixed as 81 would already change the
  // sum.
  EXPECT_EQ(sum(), atEighty);
  // Index 79 is the eightieth byte, the last one that counts.
  ship.NAME.BYTES[79] = 'm';
  EXPECT_NE(sum(), atEighty);
  // A world object's name counts to its eightieth byte too.
  ASSERT_TRUE(state->OBJECTNAME[2].SET(eighty));
  const uint32_t objectAtEighty = sum();
  state->OBJECTNAME[2].BYTES[79] = 'm';
  EXPECT_NE(sum(), objectAtEighty);
}

// An object number outside the world's table mixes nothing; the last one
// inside it mixes its record.
TEST_F(Checksum, OnlyObjectsInsideTheTableAreMixed) {
  // An object that mixes nothing hands the hash back, so 77 must come out as 77. These are the
  // nearest numbers on either side of the table, whose entries run from 0 to GAMEMAXOBJECTS - 1.
  for (const int64_t outside : {int64_t{-1}, int64_t{GAMEMAXOBJECTS}}) {
    SCOPED_TRACE(outside);
    EXPECT_EQ(MULTIPLAYERCHECKSUMMIXWORLDOBJECT(77, *state, outside), 77u);
  }
  EXPECT_NE(MULTIPLAYERCHECKSUMMIXWORLDOBJECT(77, *state, GAMEMAXOBJECTS - 1), 77u);
}

// A bank count past the table is mixed as a count, and no bank is read for
// it: what the banks hold then changes nothing.
TEST_F(Checksum, ABankCountPastTheTableReadsNoBank) {
  ENERGYPOOL& energy = state->SHIPS[1].ENERGY;
  // With no bank counted, the first change below would not reach the sum, so the set-up must give
  // this ship at least one.
  ASSERT_GE(energy.BANKCOUNT, 1);
  const uint32_t inside = sum();
  energy.BANKS[0].REQUIRED += 7;
  EXPECT_NE(sum(), inside) << "a bank below the count is mixed";
  // This count isn't clamped as the participant, object and ship counts are: one past the table
  // drops even bank 0, which was mixed a moment ago.
  energy.BANKCOUNT = GAMEMAXBANKS + 1;
  const uint32_t past = sum();
  energy.BANKS[0].REQUIRED += 7;
  EXPECT_EQ(sum(), past);
}

TEST_F(Checksum, MovesBelowHalfAThousandthAreNotSeen) {
  WORLDOBJECT& object = state->WORLD.OBJECTS[0];
  object.X = 100.0;
  const uint32_t before = sum();
  // Scaled by 1000, 100.0004 gives 100000.4, which rounds to the same 100000 as 100.0; 100.0006
  // gives 100000.6, which rounds to 100001.
  object.X = 100.0004;
  EXPECT_EQ(sum(), before);
  object.X = 100.0006;
  EXPECT_NE(sum(), before);
}

TEST_F(Checksum, CountsAreClampedForTheLoopsAndMixedAsTheyAre) {
  struct Row {
    const char* what;
    int64_t* count;
  };
  // The rows point at the counts themselves, so that one loop can set, test and restore each of
  // them in turn.
  const Row rows[] = {{"participants", &state->OPERATIONS.PARTICIPANTCOUNT},
                      {"world objects", &state->WORLD.COUNT},
                      {"ships", &state->SHIPCOUNT}};
  for (const Row& row : rows) {
    const int64_t kept = *row.count;
    *row.count = 30;
    // At 30 and at 31 the loops read the same entries, so the difference between the two sums
    // comes from the count's own word.
    const uint32_t at30 = sum();
    *row.count = 31;
    const uint32_t at31 = sum();
    *row.count = 1000000;
    // With a count this large, loops that followed it would run far beyond the tables.
    const uint32_t atMillion = sum();
    EXPECT_NE(at30, at31) << row.what;       // mixed as it is
    EXPECT_NE(at31, atMillion) << row.what;  // and the loops stop at 30
    *row.count = -4;
    // Neither -4 nor 0 lets a loop run, so these sums also differ only through the count's own
    // word.
    const uint32_t negative = sum();
    *row.count = 0;
    EXPECT_NE(negative, sum()) << row.what;
    *row.count = kept;
  }
  // With no ships counted, a ship's record is not read.
  state->SHIPCOUNT = -4;
  const uint32_t none = sum();
  state->SHIPS[0].DRONESTOCK += 1;
  EXPECT_EQ(sum(), none);
}

// Every mixed field, changed once, changes the checksum; the records a
// command gathers and the next one clears do not.
TEST_F(Checksum, EveryMixedFieldCountsAndThePresentationRecordsDoNot) {
  GAMESTATE& s = *state;
  CLONESHIP& ship = s.SHIPS[2];
  // These counts fix where each loop ends, so that the entries on either side of the end can be
  // tested. With three banks, bank 2 must count and bank 3 must not; with two roster entries,
  // entry 1 counts and entry 2 does not; with one target, only index 0 counts.
  ship.ENERGY.BANKCOUNT = 3;
  ship.REPAIR.ROSTERCOUNT = 2;
  ship.FIRECONTROL[4].TARGETCOUNT = 1;
  s.OPERATIONS.PARTICIPANTCOUNT = 3;
  s.WORLD.COUNT = 3;
  const uint32_t base = sum();
  // Each change is applied alone to the state behind the base sum. Flipping the lowest bit with
  // xor is sure to alter an integer whatever the set-up put there, enumerated fields swap between
  // two named values, and coordinates move by 0.001, one whole step after scaling. Indices such as
  // CRITICALHISTORY[11] and the last terrain cell show that the loops reach that far.
  // RECORDORDER[29] counts although there are only three participants, so that table isn't cut at
  // their count.
  std::vector<std::pair<std::string, std::function<void()>>> changes = {
      {"phase", [&] { s.PHASE = s.PHASE == PHASE_OPERATIONS ? PHASE_ALLOCATION : PHASE_OPERATIONS; }},
      {"sub-turn", [&] { s.SUBTURN += 1; }},
      {"object count", [&] { s.OBJECTCOUNT += 1; }},
      {"participant count", [&] { s.OPERATIONS.PARTICIPANTCOUNT = 2; }},
      {"active participant", [&] { s.OPERATIONS.ACTIVEPARTICIPANT += 1; }},
      {"order", [&] { s.OPERATIONS.ORDER[2] += 5; }},
      {"available", [&] { s.OPERATIONS.AVAILABLE[2] ^= 1; }},
      {"turn done", [&] { s.OPERATIONS.TURNDONE[0] ^= 1; }},
      {"sub-turn done", [&] { s.OPERATIONS.SUBTURNDONE[1] ^= 1; }},
      {"current record", [&] { s.OPERATIONS.CURRENTRECORD += 1; }},
      {"record order", [&] { s.OPERATIONS.RECORDORDER[29] += 1; }},
      {"world count", [&] { s.WORLD.COUNT = 2; }},
      {"ship count", [&] { s.SHIPCOUNT = 2; }},
      {"allocating ship", [&] { s.ALLOCATINGSHIP += 1; }},
      {"turn complete", [&] { s.TURNCOMPLETE ^= 1; }},
      {"rules mode", [&] { s.RULESMODE = s.RULESMODE == RULESMODE_OWN ? RULESMODE_EARLIER : RULESMODE_OWN; }},
      {"low random word", [&] { s.RANDOMWORDS.LOW ^= 1; }},
      {"high random word", [&] { s.RANDOMWORDS.HIGH ^= 0x8000; }},
      {"world active", [&] { s.WORLD.OBJECTS[2].ACTIVE ^= 1; }},
      {"world kind", [&] { s.WORLD.OBJECTS[2].KIND = s.WORLD.OBJECTS[2].KIND == WORLDKIND_PLANET ? WORLDKIND_ASTEROIDS : WORLDKIND_PLANET; }},
      {"world x", [&] { s.WORLD.OBJECTS[2].X += 0.001; }},
      {"world y", [&] { s.WORLD.OBJECTS[2].Y -= 0.001; }},
      {"world vx", [&] { s.WORLD.OBJECTS[2].VX += 1; }},
      {"world vy", [&] { s.WORLD.OBJECTS[2].VY += 1; }},
      {"object name", [&] { EXPECT_TRUE(s.OBJECTNAME[2].SET("Other")); }},
      {"class character", [&] { s.CLASSCHAR[2] += 1; }},
      {"score", [&] { s.COMBATSCORE[2] += 1; }},
      {"team", [&] { s.TEAM[2] ^= 1; }},
      {"scan limit", [&] { s.SCANLIMIT[2] ^= 1; }},
      {"tow lock", [&] { s.TOWLOCK[2] ^= 1; }},
      {"transfer lock", [&] { s.TRANSFERLOCK[2] ^= 1; }},
      {"dock lock", [&] { s.DOCKLOCK[2] ^= 1; }},
      {"scan stage of team 7", [&] { s.SCANSTAGE[7 * GAMEMAXOBJECTS + 2] ^= 1; }},
      {"terrain state", [&] { s.TERRAIN[2].STATE = s.TERRAIN[2].STATE == TERRAINSTATEPLANET ? TERRAINSTATERUBBLE : TERRAINSTATEPLANET; }},
      {"terrain erosion", [&] { s.TERRAIN[2].EROSION ^= 1; }},
      {"terrain debris", [&] { s.TERRAIN[2].DEBRIS ^= 1; }},
      {"last terrain cell", [&] { s.TERRAIN[2].CELLS[TERRAINCELLCOUNT - 1] ^= 1; }},
      {"drone range", [&] { s.DRONES[2].RANGE ^= 1; }},
      {"drone active", [&] { s.DRONES[0].ACTIVE ^= 1; }},
      {"plasma flown", [&] { s.PLASMAS[1].FLOWN ^= 1; }},
      {"hazard strength", [&] { s.HAZARDS[2].STRENGTH ^= 1; }},
      {"interaction byte", [&] { s.INTERACTIONBYTE ^= 1; }},
      {"hail of team 7", [&] { s.HAIL[7] ^= 1; }},
      {"choice of team 0", [&] { s.CHOICE[0] ^= 1; }},
      {"ship name", [&] { EXPECT_TRUE(ship.NAME.SET("Renamed")); }},
      {"class code", [&] { EXPECT_TRUE(ship.CLASSCODE.SET("ZZZ")); }},
      {"sensor radius", [&] { ship.SENSORRADIUS += 0.001; }},
      {"energy total", [&] { ship.ENERGY.TOTAL ^= 1; }},
      {"energy available", [&] { ship.ENERGY.AVAILABLE ^= 1; }},
      {"bank count", [&] { ship.ENERGY.BANKCOUNT = 2; }},
      {"bank required", [&] { ship.ENERGY.BANKS[2].REQUIRED ^= 1; }},
      {"bank allocated", [&] { ship.ENERGY.BANKS[2].ALLOCATED ^= 1; }},
      {"bank mode", [&] { ship.ENERGY.BANKS[0].MODE ^= 1; }},
      {"deflector requirement", [&] { ship.DEFLECTOR.REQUIREMENT ^= 1; }},
      {"deflector penalty", [&] { ship.DEFLECTOR.PENALTYBANDS ^= 1; }},
      {"speed", [&] { ship.MOVEMENT.SPEED ^= 1; }},
      {"moves left", [&] { ship.MOVEMENT.ACTIONSLEFT ^= 1; }},
      {"last warp", [&] { ship.MOVEMENT.LASTWARPSUBTURN ^= 1; }},
      {"last impulse", [&] { ship.MOVEMENT.LASTIMPULSESUBTURN ^= 1; }},
      {"repair budget", [&] { ship.REPAIR.BUDGET ^= 1; }},
      {"repair carried", [&] { ship.REPAIR.CARRIED ^= 1; }},
      {"roster count", [&] { ship.REPAIR.ROSTERCOUNT = 1; }},
      {"roster entry", [&] { ship.REPAIR.ROSTER[1] ^= 1; }},
      {"condition installed", [&] { ship.CONDITION[0].INSTALLED ^= 1; }},
      {"condition limit", [&] { ship.CONDITION[16].RELIABILITY ^= 1; }},
      {"condition damage", [&] { ship.CONDITION[8].DAMAGE ^= 1; }},
      {"condition roster", [&] { ship.CONDITION[16].ROSTERSLOT ^= 1; }},
      {"last critical history", [&] { ship.CRITICALHISTORY[11] ^= 1; }},
      {"first critical history", [&] { ship.CRITICALHISTORY[0] ^= 1; }},
      {"rounds left", [&] { ship.FIRECONTROL[0].ROUNDSLEFT ^= 1; }},
      {"target count", [&] { ship.FIRECONTROL[4].TARGETCOUNT = 0; }},
      {"rounds at a target", [&] { ship.FIRECONTROL[4].ROUNDS[0] ^= 1; }},
      {"contact class", [&] { ship.FIRECONTROL[4].CONTACTCLASS[0] ^= 1; }},
      {"open flag", [&] { ship.FIRECONTROL[3].OPEN ^= 1; }},
  };
  // The two runs of 64-bit fields, word by word.
  for (size_t offset = offsetof(CLONESHIP, DEFINED); offset < offsetof(CLONESHIP, SENSORRADIUS); offset += 8)
    changes.push_back({"ship word at " + std::to_string(offset), [&, offset] {
                         // Reached by offset, so no field is named here, and copied with memcpy
                         // because reading through a cast pointer could break the aliasing rules.
                         // The offset is captured by value, since the closure runs after the loop
                         // has ended.
                         int64_t value = 0;
                         std::memcpy(&value, reinterpret_cast<unsigned char*>(&ship) + offset, 8);
                         value ^= 1;
                         std::memcpy(reinterpret_cast<unsigned char*>(&ship) + offset, &value, 8);
                       }});
  // SENSORRADIUS lies between the two runs and is left out, because flipping its lowest bit would
  // be lost in the rounding to thousandths; it has its own row above. The step of 8 relies on
  // these runs holding nothing but 64-bit fields. A field added inside a run is tested without a
  // new row, and fails here by its offset if the checksum doesn't mix it.
  for (size_t offset = offsetof(CLONESHIP, SENSORACCURACY); offset < offsetof(CLONESHIP, FIRECONTROL); offset += 8)
    changes.push_back({"ship word at " + std::to_string(offset), [&, offset] {
                         int64_t value = 0;
                         std::memcpy(&value, reinterpret_cast<unsigned char*>(&ship) + offset, 8);
                         value ^= 1;
                         std::memcpy(reinterpret_cast<unsigned char*>(&ship) + offset, &value, 8);
                       }});
  // A copy of the whole state. Assigning it back restores the contents in place, so the ship
  // reference and the closures that use it stay valid.
  const GAMESTATE kept = s;
  for (const auto& [what, change] : changes) {
    change();
    EXPECT_NE(sum(), base) << what;
    s = kept;
  }
  // Stops here if the restored state doesn't give the base sum, since the comparisons below would
  // then prove nothing.
  ASSERT_EQ(sum(), base);
  // The later rows change the entry just past a count, such as target 1 when the count is 1, and
  // so show that the loops stop at the count and not at the size of the table.
  const std::pair<const char*, std::function<void()>> ignored[] = {
      {"tactical effects", [&] {
         // The count is raised together with an entry, so the sum would move if either of them
         // were mixed.
         s.TACTICALEFFECTS.COUNT = 3;
         s.TACTICALEFFECTS.EFFECTS[0].VALUE = 9;
       }},
      {"critical notices", [&] {
         s.CRITICALNOTICES.COUNT = 2;
         s.CRITICALNOTICES.NOTICES[1].DEVICE = 4;
       }},
      {"campaign hits", [&] { s.CAMPAIGNHITS[1].COUNT = 5; }},
      {"a bank past the count", [&] { ship.ENERGY.BANKS[3].ALLOCATED ^= 1; }},
      {"a roster entry past the count", [&] { ship.REPAIR.ROSTER[2] ^= 1; }},
      {"a target past the count", [&] { ship.FIRECONTROL[4].ROUNDS[1] ^= 1; }},
      {"an object past the world count", [&] { s.WORLD.OBJECTS[3].X += 50; }},
      {"a ship past the ship count", [&] { s.SHIPS[3].DRONESTOCK += 1; }},
      {"a participant past the count", [&] { s.OPERATIONS.ORDER[3] += 1; }},
  };
  for (const auto& [what, change] : ignored) {
    change();
    EXPECT_EQ(sum(), base) << what;
    s = kept;
  }
}

}  // namespace
