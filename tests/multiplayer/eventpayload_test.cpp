// Event batch and checksum report payloads.
#include "multiplayer/eventpayload.h"

#include <gtest/gtest.h>

namespace {

// Builds events that the encoder accepts for any count from 0 to 32, with fields at or near their
// limits. Tests that need a broken batch change one field afterwards.
GAMEEVENTBATCH batchOf(int64_t count) {
  GAMEEVENTBATCH batch;
  GAMEEVENTBATCHINITIALIZE(batch);
  batch.COUNT = count;
  for (int64_t i = 0; i < count; ++i) {
    GAMEEVENT& event = batch.EVENTS[i];
    // Kinds cycle through the valid 1 to 30: event 29 has kind 30 and event 30 has kind 1 again.
    event.KIND = 1 + i % 30;
    event.SEQUENCE = 1000 + i;
    event.SHIP = i - 1;
    event.TARGET = 32767 - i;
    event.VALUE1 = i;
    event.VALUE2 = -1;
    event.VALUE3 = -5 - i;
    event.VALUE4 = INT32_MAX - i;
    // The shift is done unsigned, then converted, so one bit walks from the sign bit in event 0
    // down to bit 0 in event 31.
    event.MASK = static_cast<int32_t>(0x80000000u >> (i % 32));
  }
  return batch;
}

TEST(EventPayload, EmptyBatchIsTwoZeroBytes) {
  std::vector<uint8_t> payload;
  ASSERT_TRUE(MULTIPLAYEREVENTENCODE(batchOf(0), payload));
  EXPECT_EQ(payload, (std::vector<uint8_t>{0, 0}));
  // Starts with three events so that decoding an empty batch has to clear old ones, seen in the
  // kind going from 1 to 0.
  GAMEEVENTBATCH back = batchOf(3);
  ASSERT_TRUE(MULTIPLAYEREVENTDECODE(payload, back));
  EXPECT_EQ(back.COUNT, 0);
  EXPECT_EQ(back.EVENTS[0].KIND, 0);
  EXPECT_EQ(back.EVENTS[0].SHIP, -1);
}

TEST(EventPayload, ThirtyTwoEventsRoundTripIn834Bytes) {
  const GAMEEVENTBATCH batch = batchOf(32);
  std::vector<uint8_t> payload;
  ASSERT_TRUE(MULTIPLAYEREVENTENCODE(batch, payload));
  // Two count bytes and 26 per event: 2 + 32 * 26 = 834.
  ASSERT_EQ(payload.size(), 834u);
  GAMEEVENTBATCH back;
  ASSERT_TRUE(MULTIPLAYEREVENTDECODE(payload, back));
  ASSERT_EQ(back.COUNT, 32);
  for (int i = 0; i < 32; ++i) {
    const GAMEEVENT& a = batch.EVENTS[i];
    const GAMEEVENT& b = back.EVENTS[i];
    EXPECT_EQ(a.KIND, b.KIND);
    EXPECT_EQ(a.SEQUENCE, b.SEQUENCE);
    EXPECT_EQ(a.SHIP, b.SHIP);
    EXPECT_EQ(a.TARGET, b.TARGET);
    EXPECT_EQ(a.VALUE1, b.VALUE1);
    EXPECT_EQ(a.VALUE2, b.VALUE2);
    EXPECT_EQ(a.VALUE3, b.VALUE3);
    EXPECT_EQ(a.VALUE4, b.VALUE4);
    EXPECT_EQ(a.MASK, b.MASK);
  }
  // Ship -1 of the first event as FF FF, its third value -5 as FB FF FF FF.
  EXPECT_EQ(payload[8], 0xFF);
  EXPECT_EQ(payload[9], 0xFF);
  // Offset 16 follows the count (2), kind (2), sequence (4), and ship, target and the first two
  // values (2 each). The third value takes four bytes, low byte first.
  EXPECT_EQ((std::vector<uint8_t>(payload.begin() + 16, payload.begin() + 20)),
            (std::vector<uint8_t>{0xFB, 0xFF, 0xFF, 0xFF}));
}

TEST(EventPayload, LostCountDoesNotTravel) {
  GAMEEVENTBATCH batch = batchOf(2);
  batch.LOST = 7;
  std::vector<uint8_t> payload;
  ASSERT_TRUE(MULTIPLAYEREVENTENCODE(batch, payload));
  // 2 + 2 * 26 = 54, so the lost count takes no room on the wire, and the decoder sets it to 0.
  EXPECT_EQ(payload.size(), 54u);
  GAMEEVENTBATCH back;
  ASSERT_TRUE(MULTIPLAYEREVENTDECODE(payload, back));
  EXPECT_EQ(back.LOST, 0);
}

TEST(EventPayload, EncoderRefusesBrokenBatches) {
  struct Row {
    const char* what;
    void (*change)(GAMEEVENTBATCH&);
  };
  // Each value lies just past a limit, except 40000, which is well beyond. Some faults sit in the
  // second or third event, so checking the first alone would not do.
  const Row rows[] = {
      {"count 33", [](GAMEEVENTBATCH& b) { b.COUNT = 33; }},
      {"count -1", [](GAMEEVENTBATCH& b) { b.COUNT = -1; }},
      {"kind 0", [](GAMEEVENTBATCH& b) { b.EVENTS[1].KIND = 0; }},
      {"kind 31", [](GAMEEVENTBATCH& b) { b.EVENTS[0].KIND = 31; }},
      {"negative issuer", [](GAMEEVENTBATCH& b) { b.EVENTS[0].SEQUENCE = -1; }},
      {"issuer past 31 bits", [](GAMEEVENTBATCH& b) { b.EVENTS[0].SEQUENCE = 2147483648LL; }},
      {"ship -2", [](GAMEEVENTBATCH& b) { b.EVENTS[2].SHIP = -2; }},
      {"target 32768", [](GAMEEVENTBATCH& b) { b.EVENTS[0].TARGET = 32768; }},
      {"first value -2", [](GAMEEVENTBATCH& b) { b.EVENTS[0].VALUE1 = -2; }},
      {"second value 40000", [](GAMEEVENTBATCH& b) { b.EVENTS[0].VALUE2 = 40000; }},
  };
  for (const Row& row : rows) {
    GAMEEVENTBATCH batch = batchOf(3);
    row.change(batch);
    std::vector<uint8_t> payload{9};
    EXPECT_FALSE(MULTIPLAYEREVENTENCODE(batch, payload)) << row.what;
    EXPECT_TRUE(payload.empty()) << row.what;
  }
}

TEST(EventPayload, DecoderRefusesMalformedPayloads) {
  std::vector<uint8_t> good;
  ASSERT_TRUE(MULTIPLAYEREVENTENCODE(batchOf(32), good));
  struct Row {
    const char* what;
    // Where bytes are written over the good payload, after it has been cut or zero-padded to
    // length.
    int64_t position;  // 1-based
    std::vector<uint8_t> bytes;
    int64_t length;
  };
  // The count 33 row has the matching length of 860 bytes, so the count itself must be refused.
  // Adding 26 * 31 to a position moves it to the last event. FE FF reads as -2, one below the
  // lowest value allowed.
  const Row rows[] = {
      {"empty", 1, {}, 0},
      {"one byte", 1, {}, 1},
      {"count 33", 1, {33, 0}, 2 + 26 * 33},
      {"length 835", 1, {}, 835},
      {"length 833", 1, {}, 833},
      {"kind 0", 3, {0, 0}, 834},
      {"kind 31", 3 + 26 * 31, {31, 0}, 834},
      {"issuer top bit", 5, {0, 0, 0, 0x80}, 834},
      {"ship FE FF", 9, {0xFE, 0xFF}, 834},
      {"target 8000", 11, {0x00, 0x80}, 834},
      {"first value FE FF", 13, {0xFE, 0xFF}, 834},
      {"second value FE FF of the last", 15 + 26 * 31, {0xFE, 0xFF}, 834},
  };
  for (const Row& row : rows) {
    std::vector<uint8_t> payload = good;
    payload.resize(static_cast<size_t>(row.length), 0);
    for (size_t i = 0; i < row.bytes.size(); ++i) payload[static_cast<size_t>(row.position - 1) + i] = row.bytes[i];
    GAMEEVENTBATCH batch;
    EXPECT_FALSE(MULTIPLAYEREVENTDECODE(payload, batch)) << row.what;
  }
  // The events before the broken one stay filled.
  std::vector<uint8_t> payload = good;
  // Offset 54 holds the low byte of the third event's kind, 3, whose high byte is already 0, so
  // the kind becomes 0.
  payload[2 + 26 * 2] = 0;  // kind of event 2
  GAMEEVENTBATCH batch;
  EXPECT_FALSE(MULTIPLAYEREVENTDECODE(payload, batch));
  // The decoder fills events as it goes, so a false return does not mean an empty batch.
  EXPECT_EQ(batch.EVENTS[1].SEQUENCE, 1001);
}

// Positions count from 1. In four bytes, a 32-bit write at 2 or a 16-bit write at 4 would need a
// fifth byte, and position 0 lies before the first.
TEST(EventPayload, WriteHelpersStayInside) {
  std::vector<uint8_t> bytes(4, 0);
  EXPECT_TRUE(MULTIPLAYEREVENTWRITEU32(bytes, 1, -2));
  EXPECT_EQ(bytes, (std::vector<uint8_t>{0xFE, 0xFF, 0xFF, 0xFF}));
  EXPECT_FALSE(MULTIPLAYEREVENTWRITEU32(bytes, 2, 0));
  EXPECT_FALSE(MULTIPLAYEREVENTWRITEU16(bytes, 4, 0));
  EXPECT_FALSE(MULTIPLAYEREVENTWRITEU16(bytes, 0, 0));
  EXPECT_TRUE(MULTIPLAYEREVENTWRITEU16(bytes, 3, 0x0102));
  EXPECT_EQ(bytes[2], 0x02);
  // 0xFFFFFFFB is 4294967291, and less 2^32 that is -5; the next line goes the other way.
  EXPECT_EQ(MULTIPLAYEREVENTSIGNED32(0xFFFFFFFB), -5);
  EXPECT_EQ(MULTIPLAYEREVENTUNSIGNED32(-5), 0xFFFFFFFBLL);
}

// The report is the turn and then the checksum, four bytes each, low byte first.
TEST(ChecksumReport, EightBytesOnly) {
  MULTIPLAYERCHECKSUMREPORT report{1, 0xDEADBEEF};
  std::vector<uint8_t> payload;
  ASSERT_TRUE(MULTIPLAYERCHECKSUMREPORTENCODE(report, payload));
  EXPECT_EQ(payload, (std::vector<uint8_t>{1, 0, 0, 0, 0xEF, 0xBE, 0xAD, 0xDE}));
  MULTIPLAYERCHECKSUMREPORT back;
  ASSERT_TRUE(MULTIPLAYERCHECKSUMREPORTDECODE(payload, back));
  EXPECT_EQ(back.TURN, 1);
  EXPECT_EQ(back.CHECKSUM, 0xDEADBEEF);
  for (const size_t size : {0u, 7u, 9u}) {
    std::vector<uint8_t> wrong(size, 1);
    // Reset on each pass so that -1 and 0 below must come from the failed decode.
    back = {5, 5};
    EXPECT_FALSE(MULTIPLAYERCHECKSUMREPORTDECODE(wrong, back)) << size;
    EXPECT_EQ(back.TURN, -1);
    EXPECT_EQ(back.CHECKSUM, 0u);
  }
  report.TURN = -1;
  EXPECT_FALSE(MULTIPLAYERCHECKSUMREPORTENCODE(report, payload));
  EXPECT_TRUE(payload.empty());
  // Turn 0, the first, is a turn like any other.
  report.TURN = 0;
  ASSERT_TRUE(MULTIPLAYERCHECKSUMREPORTENCODE(report, payload));
  EXPECT_EQ(payload, (std::vector<uint8_t>{0, 0, 0, 0, 0xEF, 0xBE, 0xAD, 0xDE}));
  // The turn comes back unsigned.
  report.TURN = 0xFFFFFFFFLL;
  ASSERT_TRUE(MULTIPLAYERCHECKSUMREPORTENCODE(report, payload));
  ASSERT_TRUE(MULTIPLAYERCHECKSUMREPORTDECODE(payload, back));
  EXPECT_EQ(back.TURN, 4294967295LL);
  // Negative turns become 0, while larger ones keep their low 32 bits: 0x100000002 gives 2.
  EXPECT_EQ(MULTIPLAYERCHECKSUMREPORTUNSIGNEDTURN(-3), 0);
  EXPECT_EQ(MULTIPLAYERCHECKSUMREPORTUNSIGNEDTURN(-1), 0) << "not the 32-bit pattern of -1";
  EXPECT_EQ(MULTIPLAYERCHECKSUMREPORTUNSIGNEDTURN(0x100000002LL), 2);
}

}  // namespace
