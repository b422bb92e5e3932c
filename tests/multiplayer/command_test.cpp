// The command payload and the host authority's twelve checks.
#include "multiplayer/command.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "matchtest.h"

namespace {

// Gives every payload test the same starting command: a warp order with its fields as the
// initialiser sets them. The encoder accepts it unchanged, so when a test alters one field and the
// encoder then refuses, that field is the reason.
GAMECOMMAND plainCommand() {
  GAMECOMMAND command;
  GAMECOMMANDINITIALIZE(command, COMMAND_WARP);
  return command;
}

// Reads four bytes at a 1-based position, the counting used by the read helpers, and folds the
// unsigned word back to a signed one. The read is checked with EXPECT because gtest's fatal ASSERT
// macros work only in functions that return void; a failed read marks the test and carries on.
int64_t word32At(const std::vector<uint8_t>& payload, int64_t position) {
  int64_t word = 0;
  EXPECT_TRUE(MULTIPLAYERREADU32(payload, position, word));
  return MULTIPLAYERSIGNED32(word);
}

// A coordinate travels as a signed 32-bit count of thousandths. Ties go to the even neighbour:
// 0.0625 gives 62.5 and is sent as 62, while 0.1875 gives 187.5 and is sent as 188. A value whose
// rounded count does not fit, or that is not finite, makes the whole encode fail.
TEST(CommandPayload, CoordinatesRoundHalvesToEvenAndMustFit32Bits) {
  struct Row {
    double x;
    bool encodes;
    int64_t wire;
  };
  // NaN compares false with both range limits, so a range test written as "too small or too large"
  // would let it through. Its row keeps that case covered, apart from the infinities.
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  const Row rows[] = {
      {0.0625, true, 62},         {0.1875, true, 188},       {-0.0625, true, -62},
      {0.0005, true, 0},          {0.0015, true, 2},         {2147483.647, true, 2147483647},
      {-2147483.648, true, -2147483648LL}, {2147483.648, false, 0}, {-2147483.649, false, 0},
      {1e300, false, 0},          {nan, false, 0},           {inf, false, 0},
  };
  for (const Row& row : rows) {
    GAMECOMMAND command = plainCommand();
    // The row's number goes into Y, which is why the wire word is read at position 31 below.
    command.Y = row.x;
    std::vector<uint8_t> payload;
    EXPECT_EQ(MULTIPLAYERCOMMANDENCODE(command, 1, payload), row.encodes) << row.x;
    if (!row.encodes) {
      // A refused encode must leave no bytes behind, so a caller cannot send half a payload.
      EXPECT_TRUE(payload.empty());
      continue;
    }
    ASSERT_EQ(payload.size(), 78u);
    EXPECT_EQ(word32At(payload, 31), row.wire) << row.x;
    GAMECOMMAND back;
    int64_t turn = 0;
    ASSERT_TRUE(MULTIPLAYERCOMMANDDECODE(payload, back, turn));
    // Exact equality is right here although these are doubles: the expected value is the same
    // division of the same integer by 1000 that the decoder has to make.
    EXPECT_EQ(back.Y, static_cast<double>(row.wire) / 1000.0);
  }
  GAMECOMMAND command = plainCommand();
  command.X = 0.0625;
  GAMECOMMAND back;
  int64_t turn = 0;
  ASSERT_TRUE(MULTIPLAYERCOMMANDDECODE(matchtest::payloadOf(command), back, turn));
  // X follows the same rule as Y, and the round trip is lossy by design of the format: 0.0625 is
  // sent as 62 thousandths and comes back as 0.062. Code that compares a decoded coordinate with
  // the one before sending must allow for this.
  EXPECT_DOUBLE_EQ(back.X, 0.062);
}

// Pins the 78-byte layout by giving the fields values that can be told apart, then checking both
// raw bytes and the decoded copy. The raw checks matter because an encoder and decoder that shared
// the same wrong offset would still agree with each other.
TEST(CommandPayload, EveryFieldTravelsAtItsPlace) {
  GAMECOMMAND command;
  GAMECOMMANDINITIALIZE(command, COMMAND_FINISHSELFDESTRUCT);
  command.SEQUENCE = 0x01020304;
  command.SLOT = -1;
  command.SHIP = -1;
  // This identity has its top bit set and must come back as the same positive number. Identities
  // are therefore read as unsigned words, unlike coordinates, which are read as signed ones.
  command.SHIPIDENTITY = 0xA1B2C3D4;
  command.TARGET = -1;
  command.TARGETIDENTITY = 7;
  command.PHASE = PHASE_ANY;
  // The two values are the ends of the signed 16-bit range. The refusal table in the next test
  // holds the first numbers past them, 32768 and -32769.
  command.VALUE1 = -32768;
  command.VALUE2 = 32767;
  command.SEEDMARKER = VDTRUE;
  command.SEEDWORDS.LOW = 0xBEEF;
  command.SEEDWORDS.HIGH = 0x1234;
  // Each plan entry gets a different value, so a shifted or swapped entry shows up in the
  // comparison at the end of the test.
  for (int i = 0; i < GAMEDEVICEKINDS; ++i) command.REPAIRPLAN.POINTS[i] = i * 100;
  std::vector<uint8_t> payload;
  ASSERT_TRUE(MULTIPLAYERCOMMANDENCODE(command, 9, payload));
  ASSERT_EQ(payload.size(), 78u);
  EXPECT_EQ(payload[0], 21);
  EXPECT_EQ(payload[1], 0);
  // The sequence 0x01020304 starts at index 2 with its low byte first: 04, 03, 02, 01. Checking
  // the first and last of the four bytes is enough to fix the byte order.
  EXPECT_EQ(payload[2], 0x04);
  EXPECT_EQ(payload[5], 0x01);
  // These are the 1-based positions of SLOT, SHIP, TARGET and PHASE, each two bytes wide. Index
  // position - 1 is the first byte and index position the second, and -1 fills both with 0xFF.
  for (const int position : {7, 9, 15, 21}) {
    EXPECT_EQ(payload[position - 1], 0xFF) << position;
    EXPECT_EQ(payload[position], 0xFF) << position;
  }
  EXPECT_EQ(payload[38], 1);  // the marker travels as 1
  // The low seed word sits at 1-based position 41, index 40, and 0xBEEF puts its low byte 0xEF
  // there.
  EXPECT_EQ(payload[40], 0xEF);
  EXPECT_EQ(word32At(payload, 35), 9);
  GAMECOMMAND back;
  int64_t turn = 0;
  ASSERT_TRUE(MULTIPLAYERCOMMANDDECODE(payload, back, turn));
  EXPECT_EQ(turn, 9);
  EXPECT_EQ(back.KIND, command.KIND);
  EXPECT_EQ(back.SEQUENCE, command.SEQUENCE);
  EXPECT_EQ(back.SLOT, -1);
  EXPECT_EQ(back.SHIP, -1);
  EXPECT_EQ(back.TARGET, -1);
  EXPECT_EQ(back.PHASE, PHASE_ANY);
  EXPECT_EQ(back.SHIPIDENTITY, 0xA1B2C3D4);
  EXPECT_EQ(back.TARGETIDENTITY, 7);
  EXPECT_EQ(back.VALUE1, -32768);
  EXPECT_EQ(back.VALUE2, 32767);
  EXPECT_EQ(back.SEEDMARKER, VDTRUE);
  EXPECT_EQ(back.SEEDWORDS.LOW, 0xBEEF);
  EXPECT_EQ(back.SEEDWORDS.HIGH, 0x1234);
  for (int i = 0; i < GAMEDEVICEKINDS; ++i) EXPECT_EQ(back.REPAIRPLAN.POINTS[i], i * 100);
}

// Each row breaks one field of a command that otherwise encodes, by a value just outside what is
// allowed where the field has a range. Add a row here when a field gets a new limit. For SLOT and
// TARGET, -1 is still accepted and -2 is the first refusal.
TEST(CommandPayload, EncoderRefusesWhatItsPlaceCannotCarry) {
  struct Row {
    const char* what;
    // The lambdas in the table capture nothing, so they convert to plain function pointers. The
    // negative-turn row leaves the command alone because the turn is a separate argument of the
    // encoder.
    void (*change)(GAMECOMMAND&);
    int64_t turn;
  };
  const Row rows[] = {
      {"kind 0", [](GAMECOMMAND& c) { c.KIND = COMMAND_NONE; }, 1},
      {"kind 22 (only a cast makes it)", [](GAMECOMMAND& c) { c.KIND = static_cast<GAMECOMMANDKIND>(22); }, 1},
      {"negative sequence", [](GAMECOMMAND& c) { c.SEQUENCE = -1; }, 1},
      {"sequence past 31 bits", [](GAMECOMMAND& c) { c.SEQUENCE = 2147483648LL; }, 1},
      {"team -2", [](GAMECOMMAND& c) { c.SLOT = -2; }, 1},
      {"ship 32768", [](GAMECOMMAND& c) { c.SHIP = 32768; }, 1},
      {"target -2", [](GAMECOMMAND& c) { c.TARGET = -2; }, 1},
      {"phase -2 (only a cast makes it)", [](GAMECOMMAND& c) { c.PHASE = static_cast<GAMEPHASE>(-2); }, 1},
      {"phase 2 (only a cast makes it)", [](GAMECOMMAND& c) { c.PHASE = static_cast<GAMEPHASE>(2); }, 1},
      {"first integer 32768", [](GAMECOMMAND& c) { c.VALUE1 = 32768; }, 1},
      {"second integer -32769", [](GAMECOMMAND& c) { c.VALUE2 = -32769; }, 1},
      {"negative turn", [](GAMECOMMAND&) {}, -1},
      {"marker 1", [](GAMECOMMAND& c) { c.SEEDMARKER = 1; }, 1},
      {"negative plan entry", [](GAMECOMMAND& c) { c.REPAIRPLAN.POINTS[16] = -1; }, 1},
      {"plan entry 32768", [](GAMECOMMAND& c) { c.REPAIRPLAN.POINTS[0] = 32768; }, 1},
  };
  for (const Row& row : rows) {
    GAMECOMMAND command = plainCommand();
    row.change(command);
    // The output starts with three old bytes, so finding it empty proves that the encoder clears
    // it even when it refuses.
    std::vector<uint8_t> payload{1, 2, 3};
    EXPECT_FALSE(MULTIPLAYERCOMMANDENCODE(command, row.turn, payload)) << row.what;
    EXPECT_TRUE(payload.empty()) << row.what;
  }
}

// Damages a good payload one place at a time. The decoder has to repeat the encoder's limits on
// its own, since the bytes it gets need not come from that encoder.
TEST(CommandPayload, DecoderRefusesMalformedPayloads) {
  const std::vector<uint8_t> good = matchtest::payloadOf(plainCommand());
  ASSERT_EQ(good.size(), 78u);
  struct Row {
    const char* what;
    int64_t position;  // 1-based, 0 for a length change
    std::vector<uint8_t> bytes;
    int64_t length;
  };
  // Multi-byte values are written low byte first: {0, 0, 0, 0x80} is 0x80000000, one past the
  // largest accepted sequence, and {0, 0x80} is -32768 as a signed 16-bit entry. The last plan
  // entry starts at 77 and ends the payload at 78.
  const Row rows[] = {
      {"77 bytes", 0, {}, 77},
      {"79 bytes", 0, {}, 79},
      {"kind 0", 1, {0, 0}, 78},
      {"kind 22", 1, {22, 0}, 78},
      {"sequence with its top bit", 3, {0, 0, 0, 0x80}, 78},
      {"negative turn", 35, {0xFF, 0xFF, 0xFF, 0xFF}, 78},
      {"marker 2", 39, {2, 0}, 78},
      {"negative first plan entry", 45, {0xFF, 0xFF}, 78},
      {"negative last plan entry", 77, {0, 0x80}, 78},
  };
  for (const Row& row : rows) {
    std::vector<uint8_t> payload = good;
    // For the two length rows this drops the last byte or adds a zero one; for the others the size
    // stays 78. Length rows have no patch bytes, so the loop below does not run and their position
    // 0 is not turned into an index.
    payload.resize(static_cast<size_t>(row.length), 0);
    for (size_t i = 0; i < row.bytes.size(); ++i) payload[static_cast<size_t>(row.position - 1) + i] = row.bytes[i];
    GAMECOMMAND command;
    int64_t turn = 5;
    EXPECT_FALSE(MULTIPLAYERCOMMANDDECODE(payload, command, turn)) << row.what;
  }
  GAMECOMMAND command;
  // The command and the turn start with values other than the reset ones, so the checks below can
  // tell a reset from outputs that were left alone. After a failed decode neither still holds data
  // from an earlier command.
  command.KIND = COMMAND_TRANSFER;
  int64_t turn = 5;
  EXPECT_FALSE(MULTIPLAYERCOMMANDDECODE({}, command, turn));
  EXPECT_EQ(command.KIND, COMMAND_NONE);  // reset first
  EXPECT_EQ(turn, -1);
}

// The helpers wrap by two's complement: 65535 becomes 65535 - 65536 = -1, and 0xFFFFFFFB becomes
// -5. Appending keeps only the low bits, so 0x12345 loses its leading 1 and is stored as 45 23.
TEST(CommandPayload, ByteHelpers) {
  EXPECT_EQ(MULTIPLAYERSIGNED16(32768), -32768);
  EXPECT_EQ(MULTIPLAYERSIGNED16(65535), -1);
  EXPECT_EQ(MULTIPLAYERSIGNED16(32767), 32767);
  EXPECT_EQ(MULTIPLAYERSIGNED32(0xFFFFFFFB), -5);
  EXPECT_EQ(MULTIPLAYERUNSIGNED32(-1), 4294967295LL);
  EXPECT_EQ(MULTIPLAYERUNSIGNED32(5), 5);
  std::vector<uint8_t> bytes;
  MULTIPLAYERAPPENDU16(bytes, 0x12345);
  MULTIPLAYERAPPENDU32(bytes, -2);
  EXPECT_EQ(bytes, (std::vector<uint8_t>{0x45, 0x23, 0xFE, 0xFF, 0xFF, 0xFF}));
  int64_t out = 0;
  // The buffer holds six bytes. A 32-bit read at position 4 would need bytes 4 to 7 and is
  // refused; a 16-bit read at position 5 takes bytes 5 and 6 and just fits. Position 0 is refused
  // because positions start at 1.
  EXPECT_FALSE(MULTIPLAYERREADU32(bytes, 4, out));
  EXPECT_FALSE(MULTIPLAYERREADU16(bytes, 0, out));
  EXPECT_TRUE(MULTIPLAYERREADU16(bytes, 5, out));
  EXPECT_EQ(out, 0xFFFF);
  EXPECT_FALSE(MULTIPLAYERCOMMANDKINDVALID(0));
  EXPECT_TRUE(MULTIPLAYERCOMMANDKINDVALID(21));
  EXPECT_FALSE(MULTIPLAYERCOMMANDKINDVALID(22));
}

// An authority over a four-ship training match: slot i owns ship i.
struct Authority : ::testing::Test {
  std::unique_ptr<GAMESTATE> state = matchtest::trainingInOperations(4);
  MULTIPLAYERAUTHORITYSTATE authority;
  GAMEOBJECTIDENTITYTABLE identities;
  GAMECOMMANDRESULT result;
  GAMEEVENTBATCH batch;

  void SetUp() override {
    // A missing state must stop the set-up here, because the next line dereferences it.
    ASSERT_NE(state, nullptr);
    ASSERT_TRUE(GAMEOBJECTIDENTITYBUILDSEQUENTIAL(identities, state->WORLD));
    MULTIPLAYERAUTHORITYINITIALIZE(authority, 1);
    for (int64_t slot = 0; slot < 4; ++slot) ASSERT_TRUE(MULTIPLAYERAUTHORITYASSIGNSHIP(authority, slot, 0, slot));
    // The tests send their first command from slot 0 and expect it to be taken, which holds only
    // while ship 0 is the one to act.
    ASSERT_EQ(matchtest::activeShip(*state), 0);
  }

  // Sends a payload as if it came from the connection in the given slot. That slot is separate
  // from the SLOT inside the command, and the authority compares the two. Each call reuses the
  // fixture's result and batch, so check them before the next call.
  bool apply(const std::vector<uint8_t>& payload, int64_t slot) {
    return MULTIPLAYERAUTHORITYAPPLYCOMMANDWITHIDENTITY(authority, *state, identities, payload, slot, result, batch);
  }
  // Reads the expected sequence at the moment of the call. A command built before another one is
  // accepted carries an old sequence and will be refused, so build it just before sending.
  GAMECOMMAND relinquish(int64_t slot = 0) const { return matchtest::relinquish(*state, slot, authority.NEXTSEQUENCE); }
};

// Covers the limits of assignment: slots 0 to 7, ships 0 to 29, and a third argument up to 8. A
// negative turn leaves the authority inactive, and an inactive authority accepts no assignment
// even with good numbers.
TEST_F(Authority, InitialisedAndAssigned) {
  MULTIPLAYERAUTHORITYSTATE fresh;
  MULTIPLAYERAUTHORITYINITIALIZE(fresh, -1);
  EXPECT_EQ(fresh.ACTIVE, 0);
  EXPECT_FALSE(MULTIPLAYERAUTHORITYASSIGNSHIP(fresh, 0, 0, 0));
  MULTIPLAYERAUTHORITYINITIALIZE(fresh, 1);
  EXPECT_EQ(fresh.ACTIVE, VDTRUE);
  EXPECT_EQ(fresh.SLOTTEAM[7], -1);
  EXPECT_EQ(fresh.SHIPOWNER[29], -1);
  EXPECT_FALSE(MULTIPLAYERAUTHORITYASSIGNSHIP(fresh, 8, 0, 0));
  EXPECT_FALSE(MULTIPLAYERAUTHORITYASSIGNSHIP(fresh, 0, 9, 0));
  EXPECT_FALSE(MULTIPLAYERAUTHORITYASSIGNSHIP(fresh, 0, 0, 30));
  EXPECT_TRUE(MULTIPLAYERAUTHORITYASSIGNSHIP(fresh, 5, 8, 29));
  // SLOTCOUNT follows the highest assigned slot and does not count assignments: slot 5 makes it 6
  // although only one slot is taken, and assigning slot 2 afterwards leaves it at 6.
  EXPECT_EQ(fresh.SLOTCOUNT, 6);
  EXPECT_EQ(fresh.SHIPOWNER[29], 5);
  EXPECT_TRUE(MULTIPLAYERAUTHORITYASSIGNSHIP(fresh, 2, 1, 3));
  EXPECT_EQ(fresh.SLOTCOUNT, 6);
}

TEST_F(Authority, AcceptsTheNextCommandAndCountsIt) {
  EXPECT_TRUE(apply(matchtest::payloadOf(relinquish()), 0)) << result.MESSAGE.STR();
  EXPECT_EQ(authority.NEXTSEQUENCE, 1);
  EXPECT_GT(batch.COUNT, 0);
  // The event carries the number of the command that caused it, 0, and not the counter's new value
  // of 1.
  EXPECT_EQ(batch.EVENTS[0].SEQUENCE, 0);
}

// One row per check: the command that fails it, its code and its message; and
// the match and the sequence stay as they were.
TEST_F(Authority, EachStepRefusesWithItsCodeAndMessage) {
  struct Row {
    const char* what;
    // An arrangement can change the authority through the fixture, the command before it is
    // encoded, the finished payload, or the connection's slot. Each row uses only what it needs to
    // trip its own check.
    void (*arrange)(Authority&, GAMECOMMAND&, std::vector<uint8_t>&, int64_t&);
    GAMERESULTCODE code;
    std::string message;
  };
  const Row rows[] = {
      {"authority inactive", [](Authority& f, GAMECOMMAND&, std::vector<uint8_t>&, int64_t&) { f.authority.ACTIVE = 0; }, GAMERESULT_NOTNOW,
       "The host authority is not accepting commands."},
      {"connection slot 8", [](Authority&, GAMECOMMAND&, std::vector<uint8_t>&, int64_t& slot) { slot = 8; }, GAMERESULT_WRONGSHIP,
       "The connection has no command slot."},
      {"connection slot -1", [](Authority&, GAMECOMMAND&, std::vector<uint8_t>&, int64_t& slot) { slot = -1; }, GAMERESULT_WRONGSHIP,
       "The connection has no command slot."},
      {"malformed payload", [](Authority&, GAMECOMMAND& c, std::vector<uint8_t>& p, int64_t&) {
         // Cuts the encoded command from 78 bytes to 77, so the decoder refuses it.
         p = matchtest::payloadOf(c);
         p.pop_back();
       }, GAMERESULT_BADARGUMENT,
       "The command payload is malformed."},
      {"team is not the connection slot", [](Authority&, GAMECOMMAND& c, std::vector<uint8_t>&, int64_t&) { c.SLOT = 1; }, GAMERESULT_WRONGSHIP,
       "The command slot is not assigned to this connection."},
      {"turn 2", [](Authority&, GAMECOMMAND& c, std::vector<uint8_t>& p, int64_t&) { p = matchtest::payloadOf(c, 2); },
       GAMERESULT_NOTNOW, "The command turn is no longer current."},
      {"unknown ship identity", [](Authority&, GAMECOMMAND& c, std::vector<uint8_t>&, int64_t&) { c.SHIPIDENTITY = 99; }, GAMERESULT_BADARGUMENT,
       "The active stable object identity is invalid."},
      {"ship identity and index differ",
       [](Authority&, GAMECOMMAND& c, std::vector<uint8_t>&, int64_t&) { c.SHIPIDENTITY = 2; }, GAMERESULT_BADARGUMENT,
       "The active stable object identity is invalid."},
      {"unknown target identity", [](Authority&, GAMECOMMAND& c, std::vector<uint8_t>&, int64_t&) { c.TARGETIDENTITY = 31; },
       GAMERESULT_BADARGUMENT, "The target stable object identity is invalid."},
      {"sequence not the next", [](Authority&, GAMECOMMAND& c, std::vector<uint8_t>&, int64_t&) { c.SEQUENCE = 1; }, GAMERESULT_BADARGUMENT,
       "The command sequence is not the next host sequence."},
      {"ship of another slot", [](Authority&, GAMECOMMAND& c, std::vector<uint8_t>&, int64_t&) { c.SHIP = 1; }, GAMERESULT_WRONGSHIP,
       "The selected ship is owned by another slot."},
      {"ship 30", [](Authority&, GAMECOMMAND& c, std::vector<uint8_t>&, int64_t&) { c.SHIP = 30; }, GAMERESULT_WRONGSHIP,
       "The selected ship is owned by another slot."},
      {"shared bridge, slot unassigned",
       [](Authority& f, GAMECOMMAND& c, std::vector<uint8_t>&, int64_t& slot) {
         // The connection slot and the command's SLOT are both 5, so the check that they agree
         // passes. Only slots 0 to 3 were assigned, which leaves the missing place on the bridge
         // as the single fault.
         f.authority.SHAREDBRIDGE = VDTRUE;
         slot = 5;
         c.SLOT = 5;
       },
       GAMERESULT_WRONGSHIP, "The command slot has no place on the shared bridge."},
      {"self-destruct without a shared bridge", [](Authority&, GAMECOMMAND& c, std::vector<uint8_t>&, int64_t&) { c.KIND = COMMAND_FINISHSELFDESTRUCT; }, GAMERESULT_RESERVED,
       "Self-destruct orders require a shared campaign bridge."},
      {"the executor refuses", [](Authority&, GAMECOMMAND& c, std::vector<uint8_t>&, int64_t&) { c.PHASE = PHASE_ALLOCATION; },
       GAMERESULT_NOTNOW, "(executor)"},
  };
  const std::vector<uint8_t> before = matchtest::sessionBytes(*state);
  // An empty encoding would equal another empty one, and the unchanged-match check at the end of
  // each row would then prove nothing.
  ASSERT_FALSE(before.empty());
  for (const Row& row : rows) {
    // Rows may switch the authority off or turn on the shared bridge, so each one starts from a
    // newly initialised authority with the same four ships.
    MULTIPLAYERAUTHORITYINITIALIZE(authority, 1);
    for (int64_t slot = 0; slot < 4; ++slot) ASSERT_TRUE(MULTIPLAYERAUTHORITYASSIGNSHIP(authority, slot, 0, slot));
    GAMECOMMAND command = relinquish();
    std::vector<uint8_t> payload;
    int64_t slot = 0;
    // The arrangement may change the command (encoded afterwards) or the payload.
    std::vector<uint8_t> marker;
    row.arrange(*this, command, marker, slot);
    // If the row filled the payload itself, those bytes are sent; otherwise the command, with
    // whatever the row changed in it, is encoded now.
    payload = marker.empty() ? matchtest::payloadOf(command) : marker;
    EXPECT_FALSE(apply(payload, slot)) << row.what;
    EXPECT_EQ(result.ACCEPTED, 0) << row.what;
    EXPECT_EQ(result.CODE, row.code) << row.what;
    // "(executor)" is a marker of this table and not a real message. The rules choose the wording
    // in that case, so the row only asks that some message is given.
    if (row.message == "(executor)")
      EXPECT_FALSE(result.MESSAGE.EMPTY()) << row.what;
    else
      EXPECT_EQ(result.MESSAGE.STR(), row.message) << row.what;
    EXPECT_EQ(batch.COUNT, 0) << row.what;
    EXPECT_EQ(authority.NEXTSEQUENCE, 0) << row.what;
    EXPECT_EQ(matchtest::sessionBytes(*state), before) << row.what;
  }
}

// Commands with two faults: the earlier step decides.
TEST_F(Authority, TheEarlierStepWins) {
  struct Row {
    const char* what;
    void (*fault)(GAMECOMMAND&);
    int64_t turn;
    GAMERESULTCODE code;
    const char* message;
  };
  // Neighbouring rows share a fault, so together they fix the whole order: team, turn, ship
  // identity, target identity, sequence, owner, self-destruct. Moving a check in the authority
  // changes which message a sender gets and makes one of these rows fail.
  const Row rows[] = {
      {"team and turn", [](GAMECOMMAND& c) { c.SLOT = 2; }, 2, GAMERESULT_WRONGSHIP, "The command slot is not assigned to this connection."},
      {"turn and identity", [](GAMECOMMAND& c) { c.SHIPIDENTITY = 77; }, 2, GAMERESULT_NOTNOW, "The command turn is no longer current."},
      {"ship and target identity",
       [](GAMECOMMAND& c) {
         c.SHIPIDENTITY = 77;
         c.TARGETIDENTITY = 78;
       },
       1, GAMERESULT_BADARGUMENT, "The active stable object identity is invalid."},
      {"target identity and sequence",
       [](GAMECOMMAND& c) {
         c.TARGETIDENTITY = 78;
         c.SEQUENCE = 5;
       },
       1, GAMERESULT_BADARGUMENT, "The target stable object identity is invalid."},
      {"sequence and owner",
       [](GAMECOMMAND& c) {
         c.SEQUENCE = 5;
         c.SHIP = 2;
       },
       1, GAMERESULT_BADARGUMENT, "The command sequence is not the next host sequence."},
      {"owner and self-destruct",
       [](GAMECOMMAND& c) {
         c.SHIP = 2;
         c.KIND = COMMAND_FINISHSELFDESTRUCT;
       },
       1, GAMERESULT_WRONGSHIP, "The selected ship is owned by another slot."},
  };
  for (const Row& row : rows) {
    // No new set-up is needed between rows: all of them are refused, so the expected sequence
    // stays at 0 and the authority keeps its assignments.
    GAMECOMMAND command = relinquish();
    row.fault(command);
    EXPECT_FALSE(apply(matchtest::payloadOf(command, row.turn), 0)) << row.what;
    EXPECT_EQ(result.CODE, row.code) << row.what;
    EXPECT_EQ(result.MESSAGE.STR(), row.message) << row.what;
  }
}

TEST_F(Authority, IdentitiesNameTheShipAndTarget) {
  // Identity 0 keeps the index as sent.
  GAMECOMMAND command = relinquish();
  command.SHIPIDENTITY = 0;
  EXPECT_TRUE(apply(matchtest::payloadOf(command), 0)) << result.MESSAGE.STR();
  // A non-zero identity not in the table is refused even with a valid index.
  command = relinquish(matchtest::activeShip(*state));
  // The first command was accepted and the turn to act may have passed on, so this one is built
  // for whichever ship is active now.
  command.SHIPIDENTITY = 1000;
  EXPECT_FALSE(apply(matchtest::payloadOf(command), command.SLOT));
  EXPECT_EQ(result.CODE, GAMERESULT_BADARGUMENT);
  // An identity without an index names the ship.
  command.SHIPIDENTITY = 0;
  // Looks up the identity of the ship's world object, then sends it with index -1, so the
  // authority has to find the ship from the identity alone. The refusal above used up no sequence
  // number, so the command still carries the right one.
  ASSERT_TRUE(GAMEOBJECTIDENTITYGETID(identities, state->SHIPS[command.SHIP].WORLDOBJECT, command.SHIPIDENTITY));
  const int64_t ship = command.SHIP;
  command.SHIP = -1;
  EXPECT_TRUE(apply(matchtest::payloadOf(command), command.SLOT)) << result.MESSAGE.STR();
  EXPECT_EQ(authority.NEXTSEQUENCE, 2);
  EXPECT_GE(ship, 0);
}

// The table's first identity names object 0, an index like any other.
TEST_F(Authority, TheFirstObjectsIdentityNamesIndexZero) {
  GAMECOMMAND command = relinquish();
  // With TARGET at -1, the authority must turn this identity into index 0. Code that took 0 to
  // mean "not found" would refuse the command here.
  command.TARGETIDENTITY = identities.IDS[0];
  command.TARGET = -1;
  EXPECT_TRUE(apply(matchtest::payloadOf(command), 0)) << result.MESSAGE.STR();
  EXPECT_EQ(authority.NEXTSEQUENCE, 1) << "the command was taken";
}

// Sends the same hail twice. Off a shared bridge the ownership check stops it; on one, slot 2 may
// act for a ship of slot 0. Because the refusal leaves the sequence at 0, the second try needs no
// new command.
TEST_F(Authority, SlotTwoForSlotThreesShipPassesOnlyOnASharedBridgeAsTeamZero) {
  // Both entries are cleared first, so the checks at the end show which team's entry the hail was
  // written to.
  state->HAIL[0] = -1;
  state->HAIL[2] = -1;
  GAMECOMMAND hail;
  GAMECOMMANDINITIALIZE(hail, COMMAND_HAIL);
  hail.SEQUENCE = 0;
  hail.SLOT = 2;
  hail.SHIP = 0;  // the acting ship, owned by slot 0
  // The target is an index into the world's objects and not a ship number, so it is taken from the
  // ship's record.
  hail.TARGET = state->SHIPS[1].WORLDOBJECT;
  hail.VALUE1 = -1;
  hail.PHASE = PHASE_OPERATIONS;
  EXPECT_FALSE(apply(matchtest::payloadOf(hail), 2));
  EXPECT_EQ(result.CODE, GAMERESULT_WRONGSHIP);
  EXPECT_EQ(result.MESSAGE.STR(), "The selected ship is owned by another slot.");
  authority.SHAREDBRIDGE = VDTRUE;
  EXPECT_TRUE(apply(matchtest::payloadOf(hail), 2)) << result.MESSAGE.STR();
  EXPECT_EQ(state->HAIL[0], hail.TARGET);  // executed as team 0
  EXPECT_EQ(state->HAIL[2], -1);
}

// A self-destruct the rules would take (the allocating ship's own player,
// in its allocation) is refused off a shared bridge, from the host itself
// as from a connection, and the match stays as it was; a shared bridge
// lets the same order arm the ship.
TEST_F(Authority, ASelfDestructOffASharedBridgeIsRefusedBeforeTheRules) {
  auto fleet = std::make_unique<GAMESTATE>();
  ASSERT_TRUE(GAMEINITIALIZEMULTIPLAYERFLEET(*fleet, 4));
  ASSERT_EQ(fleet->PHASE, PHASE_ALLOCATION);
  const int64_t ship = GAMEGETENERGYALLOCATIONSHIPINDEX(*fleet);
  ASSERT_GE(ship, 0);
  GAMECOMMAND destruct;
  GAMECOMMANDINITIALIZE(destruct, COMMAND_FINISHSELFDESTRUCT);
  // Relies on the fixture's assignment of ship i to slot i. It makes the order pass the ownership
  // check, so the missing shared bridge is what refuses it.
  destruct.SLOT = ship;  // slot i owns ship i
  destruct.SHIP = ship;
  destruct.PHASE = PHASE_ALLOCATION;
  destruct.SEQUENCE = 0;
  *state = *fleet;
  const std::vector<uint8_t> before = matchtest::sessionBytes(*state);
  // The authority's last argument says whether the order is the host's own. Both values must give
  // the same refusal, so the flag does not get round the shared-bridge rule.
  for (const int64_t trusted : {VDTRUE, VDFALSE}) {
    SCOPED_TRACE(trusted != 0 ? "the host's own order" : "a connection's order");
    EXPECT_FALSE(MULTIPLAYERAUTHORITYAPPLYCOMMANDWITHIDENTITY(authority, *state, identities,
                                                              matchtest::payloadOf(destruct), ship, result, batch,
                                                              trusted));
    EXPECT_EQ(result.CODE, GAMERESULT_RESERVED);
    EXPECT_EQ(result.MESSAGE.STR(), "Self-destruct orders require a shared campaign bridge.");
    EXPECT_EQ(batch.COUNT, 0);
    EXPECT_EQ(authority.NEXTSEQUENCE, 0);
    EXPECT_EQ(state->SHIPS[ship].SELFDESTRUCT, 0);
    EXPECT_EQ(matchtest::sessionBytes(*state), before);
  }
  authority.SHAREDBRIDGE = VDTRUE;
  // The very same order, still with sequence 0, is now taken, as neither refusal counted it.
  EXPECT_TRUE(apply(matchtest::payloadOf(destruct), ship)) << result.MESSAGE.STR();
  EXPECT_NE(state->SHIPS[ship].SELFDESTRUCT, 0);
  EXPECT_EQ(authority.NEXTSEQUENCE, 1);
}

TEST_F(Authority, TheSameSequenceTwiceRefusesTheSecond) {
  const GAMECOMMAND first = relinquish();
  ASSERT_TRUE(apply(matchtest::payloadOf(first), 0)) << result.MESSAGE.STR();
  // Everything but the sequence is right in this second command: it comes from the ship that is
  // active now and from its own slot. Only the reused 0 can cause the refusal.
  GAMECOMMAND second = matchtest::relinquish(*state, matchtest::activeShip(*state), 0);
  EXPECT_FALSE(apply(matchtest::payloadOf(second), second.SLOT));
  EXPECT_EQ(result.MESSAGE.STR(), "The command sequence is not the next host sequence.");
  EXPECT_EQ(authority.NEXTSEQUENCE, 1);
}

// This variant takes no identity table from the caller and makes one from the match's world for
// the call. When that fails, the command is refused before any event is recorded.
TEST_F(Authority, SequentialTableVariant) {
  EXPECT_TRUE(MULTIPLAYERAUTHORITYAPPLYCOMMAND(authority, *state, matchtest::payloadOf(relinquish()), 0, result, batch));
  state->WORLD.COUNT = 31;  // no table can be built
  // The code starts as a refusal so that the reset can be seen. After this failure the code reads
  // as accepted although the call returned false, so callers must go by the return value.
  result.CODE = GAMERESULT_REFUSED;
  EXPECT_FALSE(MULTIPLAYERAUTHORITYAPPLYCOMMAND(authority, *state, matchtest::payloadOf(relinquish()), 0, result, batch));
  EXPECT_EQ(result.CODE, GAMERESULT_ACCEPTED);
  EXPECT_EQ(batch.COUNT, 0);
}

}  // namespace
