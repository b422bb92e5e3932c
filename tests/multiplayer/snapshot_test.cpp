// Snapshots: the session bytes of a match, bounded and checked.
#include "multiplayer/snapshot.h"

#include <gtest/gtest.h>

#include <cstring>

#include "matchtest.h"
#include "multiplayer/checksum.h"
#include "multiplayer/queue.h"

namespace {

// Builds a payload of exactly the given size: the prefix MVS1, then zeros. Below four bytes the
// prefix is cut to fit, so the copy stays inside the vector.
std::vector<uint8_t> prefixed(size_t size) {
  std::vector<uint8_t> bytes(size, 0);
  if (size > 0) std::memcpy(bytes.data(), "MVS1", size < 4 ? size : 4);
  return bytes;
}

TEST(Snapshot, PayloadBounds) {
  struct Row {
    size_t size;
    bool valid;
  };
  // The prefix alone, 4 bytes, is refused; one byte more is the smallest accepted size and 262144
  // the largest. Only prefix and size count here: the body is all zeros.
  const Row rows[] = {{0, false}, {4, false}, {5, true}, {262144, true}, {262145, false}};
  for (const Row& row : rows) EXPECT_EQ(MULTIPLAYERSNAPSHOTPAYLOADVALID(prefixed(row.size)), row.valid) << row.size;
  std::vector<uint8_t> wrong = prefixed(64);
  // The size of 64 is in range, so only the prefix can cause the refusal.
  wrong[3] = '2';
  EXPECT_FALSE(MULTIPLAYERSNAPSHOTPAYLOADVALID(wrong));
}

TEST(Snapshot, RoundTripReplacesTheState) {
  auto host = matchtest::trainingInOperations(5);
  ASSERT_NE(host, nullptr);
  std::vector<uint8_t> payload;
  ASSERT_TRUE(MULTIPLAYERSNAPSHOTENCODE(*host, payload));
  // The payload is the session bytes themselves, with nothing added around them.
  EXPECT_EQ(payload, matchtest::sessionBytes(*host));
  auto client = matchtest::trainingInOperations(5);
  // The states must differ before the decode, or equal checksums after it would prove nothing.
  client->WORLD.OBJECTS[0].X += 40;
  ASSERT_NE(MULTIPLAYERGAMECHECKSUM(*client), MULTIPLAYERGAMECHECKSUM(*host));
  ASSERT_TRUE(MULTIPLAYERSNAPSHOTDECODE(payload, *client));
  EXPECT_EQ(MULTIPLAYERGAMECHECKSUM(*client), MULTIPLAYERGAMECHECKSUM(*host));
  EXPECT_EQ(matchtest::sessionBytes(*client), payload);
}

TEST(Snapshot, RefusedPayloadsLeaveTheStateUntouched) {
  auto host = matchtest::trainingInOperations(3);
  ASSERT_NE(host, nullptr);
  std::vector<uint8_t> good;
  ASSERT_TRUE(MULTIPLAYERSNAPSHOTENCODE(*host, good));
  std::vector<uint8_t> notMagic = good;
  notMagic[0] = 'X';
  std::vector<uint8_t> truncated(good.begin(), good.end() - 1);
  std::vector<uint8_t> longer = good;
  longer.push_back(0);
  std::vector<uint8_t> flipped = good;
  // Index 5 lies past the four-byte prefix and the length is unchanged, so the refusal must come
  // from a check of the content.
  flipped[5] ^= 0xFF;
  const std::vector<uint8_t> rows[] = {prefixed(4), prefixed(262145), prefixed(262144), notMagic, truncated, longer,
                                       flipped};
  auto client = matchtest::trainingInOperations(4);
  const std::vector<uint8_t> before = matchtest::sessionBytes(*client);
  for (const auto& payload : rows) {
    EXPECT_FALSE(MULTIPLAYERSNAPSHOTDECODE(payload, *client)) << payload.size();
    // Compared after each row, so a partly applied payload shows at the row that caused it.
    EXPECT_EQ(matchtest::sessionBytes(*client), before) << payload.size();
  }
}

TEST(Snapshot, AStateTheSessionFileRefusesIsNotSent) {
  auto state = std::make_unique<GAMESTATE>();  // no ships: not a valid session
  // Starts filled, so that finding it empty shows that a failed encode clears its output.
  std::vector<uint8_t> payload{1, 2, 3};
  EXPECT_FALSE(MULTIPLAYERSNAPSHOTENCODE(*state, payload));
  EXPECT_TRUE(payload.empty());
}

// The match records call the codec while they hold the run-time I/O lock:
// it takes the lock again and leaves it as it found it.
TEST(Snapshot, ReentersTheRunTimeLock) {
  auto host = matchtest::trainingInOperations(2);
  ASSERT_NE(host, nullptr);
  // Entered twice, so a codec that leaves once too often or too rarely gives a count other than 2.
  MULTIPLAYERRUNTIMEIOENTER();
  MULTIPLAYERRUNTIMEIOENTER();
  std::vector<uint8_t> payload;
  EXPECT_TRUE(MULTIPLAYERSNAPSHOTENCODE(*host, payload));
  EXPECT_EQ(MULTIPLAYERRUNTIMEIOLEVELS(), 2);
  EXPECT_TRUE(MULTIPLAYERSNAPSHOTDECODE(payload, *host));
  EXPECT_EQ(MULTIPLAYERRUNTIMEIOLEVELS(), 2);
  MULTIPLAYERRUNTIMEIOLEAVE();
  MULTIPLAYERRUNTIMEIOLEAVE();
  EXPECT_EQ(MULTIPLAYERRUNTIMEIOLEVELS(), 0);
}

}  // namespace
