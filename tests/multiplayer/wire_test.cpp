/*
 * Pins down the packet format byte by byte: the fixed fields around a payload, their little-endian
 * order, the closing checksum and the hexadecimal text that carries a packet as a line. Most
 * packet tests start from a valid packet made by initialise and encode, damage one thing, and
 * expect the decode to refuse it and hand back a cleared packet. Where the checksum would hide the
 * damage under test, it is computed again first. The field readers, the checksum and the hex
 * functions are then tested on their own.
 */
#include "multiplayer/wire.h"

#include <gtest/gtest.h>

namespace {

// Takes ints so that a test can list numbers and characters without casts; each keeps its low
// eight bits.
std::vector<uint8_t> bytesOf(std::initializer_list<int> values) {
  std::vector<uint8_t> bytes;
  for (int v : values) bytes.push_back(static_cast<uint8_t>(v));
  return bytes;
}

// Uses EXPECT because ASSERT needs a function that returns void: a failure here is recorded and
// the calling test runs on with whatever bytes it got.
std::vector<uint8_t> encoded(NETWIREKIND kind, uint32_t sequence, const std::vector<uint8_t>& payload) {
  NETWIREPACKET packet;
  EXPECT_TRUE(NETWIREPACKETINITIALIZE(packet, kind, sequence, payload));
  std::vector<uint8_t> bytes;
  EXPECT_TRUE(NETWIREENCODE(packet, bytes));
  return bytes;
}

// The state a refused decode must leave, so that a caller can't mistake remains of an earlier
// packet for a new one.
void expectCleared(const NETWIREPACKET& packet) {
  EXPECT_EQ(packet.kind, NETWIREKINDNONE);
  EXPECT_EQ(packet.sequence, 0u);
  EXPECT_TRUE(packet.payload.empty());
}

}  // namespace

// The worked example of the line form: a discovery request, kind 1, sequence 0.
TEST(WirePacket, DiscoveryRequestLineByteForByte) {
  const std::vector<uint8_t> bytes = encoded(NETWIREKINDDISCOVERY, 0, bytesOf({6, 0, 0, 0, 0}));
  EXPECT_EQ(bytes.size(), 25u);
  // In order: four bytes of magic, version 6, kind 1, length 5, sequence 0, the five payload bytes
  // and the checksum. Numbers go low byte first, so the length reads 05000000. The fixed fields
  // take 20 bytes, hence 25 in all.
  EXPECT_EQ(MULTIPLAYERHEXENCODE(bytes), "56444E570600010005000000000000000600000000F835A7A6");
}

TEST(WirePacket, RoundTripsBySize) {
  struct Case { const char* what; size_t size; };
  const Case cases[] = {{"empty payload", 0}, {"one byte", 1}, {"largest payload", 262144}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<uint8_t> payload(c.size);
    // Seven is odd, so the pattern runs through all 256 byte values before it repeats, and a lost
    // or shifted byte shows.
    for (size_t i = 0; i < c.size; ++i) payload[i] = static_cast<uint8_t>(i * 7);
    // Four different bytes in the sequence reveal a wrong byte order.
    const std::vector<uint8_t> bytes = encoded(NETWIREKINDSNAPSHOT, 0xDEADBEEF, payload);
    EXPECT_EQ(bytes.size(), c.size + 20);
    NETWIREPACKET back;
    ASSERT_TRUE(NETWIREDECODE(bytes, back));
    EXPECT_EQ(back.kind, NETWIREKINDSNAPSHOT);
    EXPECT_EQ(back.sequence, 0xDEADBEEFu);
    EXPECT_EQ(back.payload, payload);
  }
}

TEST(WirePacket, OversizedPayloadRefusedByInitialiseAndEncode) {
  const std::vector<uint8_t> tooLong(262145, 1);
  NETWIREPACKET packet;
  ASSERT_TRUE(NETWIREPACKETINITIALIZE(packet, NETWIREKINDLOBBY, 9, bytesOf({1, 2})));
  // Unlike a refused decode, this refusal keeps the packet's earlier contents.
  EXPECT_FALSE(NETWIREPACKETINITIALIZE(packet, NETWIREKINDLOBBY, 10, tooLong));
  EXPECT_EQ(packet.kind, NETWIREKINDLOBBY);  // left as it was
  EXPECT_EQ(packet.sequence, 9u);
  EXPECT_EQ(packet.payload, bytesOf({1, 2}));
  packet.payload = tooLong;  // set behind initialise's back
  // Filled beforehand, so that the check below shows encode emptying it.
  std::vector<uint8_t> out = {1, 2, 3};
  EXPECT_FALSE(NETWIREENCODE(packet, out));
  EXPECT_TRUE(out.empty());
}

TEST(WirePacket, InvalidKindsRefusedEverywhere) {
  const std::vector<uint8_t> valid = encoded(NETWIREKINDCOMMAND, 1, bytesOf({5}));
  // Numbers no packet carries: none, past the last kind, a queue control and
  // the widest a header holds.
  for (int64_t number : {int64_t{0}, int64_t{9}, int64_t{-1}, int64_t{65535}}) {
    SCOPED_TRACE(number);
    NETWIREKIND kind = NETWIREKINDLOBBY;
    EXPECT_FALSE(NETWIREKINDFROMNUMBER(number, kind));
    EXPECT_EQ(kind, NETWIREKINDLOBBY) << "a refused number leaves the kind as it was";
    // The same number written into an otherwise valid packet, checksum mended.
    std::vector<uint8_t> bytes(valid.begin(), valid.end() - 4);
    // The kind sits at offsets 6 and 7, low byte first: 9 is written as 09 00, while -1 and 65535
    // both become FF FF.
    bytes[6] = static_cast<uint8_t>(number);
    bytes[7] = static_cast<uint8_t>(number >> 8);
    // Without a fresh checksum the decode would fail on that alone and say nothing about the kind.
    NETWIREAPPENDU32(bytes, NETWIRECHECKSUM(bytes));
    NETWIREPACKET back;
    EXPECT_FALSE(NETWIREDECODE(bytes, back));
    expectCleared(back);
  }
  // Kinds a message may have that never travel: the cleared kind and the
  // queue's own controls.
  for (NETWIREKIND kind : {NETWIREKINDNONE, QUEUECONTROLSTOP, QUEUECONTROLPEERHEARD}) {
    SCOPED_TRACE(NETWIREKINDNUMBER(kind));
    EXPECT_FALSE(NETWIREVALIDMESSAGEKIND(kind));
    NETWIREPACKET packet;
    EXPECT_FALSE(NETWIREPACKETINITIALIZE(packet, kind, 0, {}));
    expectCleared(packet);
    // Set directly, past initialise, so that encode has to refuse the kind by itself.
    packet.kind = kind;
    std::vector<uint8_t> out;
    EXPECT_FALSE(NETWIREENCODE(packet, out));
    EXPECT_TRUE(out.empty());
  }
  // Together with the refused 0 and 9 above, this fixes both ends of the range of kinds.
  for (int64_t number = 1; number <= 8; ++number) {
    SCOPED_TRACE(number);
    NETWIREKIND kind = NETWIREKINDNONE;
    ASSERT_TRUE(NETWIREKINDFROMNUMBER(number, kind));
    EXPECT_TRUE(NETWIREVALIDMESSAGEKIND(kind));
    EXPECT_EQ(NETWIREKINDNUMBER(kind), number);
  }
}

TEST(WirePacket, DecodeRefusesMalformedBytes) {
  const std::vector<uint8_t> valid = encoded(NETWIREKINDEVENTS, 3, bytesOf({1, 2, 3}));
  // Replaces the last four bytes with a checksum over the rest, so that the checksum matches and
  // the altered field is what the decode meets.
  auto resealed = [](std::vector<uint8_t> bytes) {
    bytes.erase(bytes.end() - 4, bytes.end());
    NETWIREAPPENDU32(bytes, NETWIRECHECKSUM(bytes));
    return bytes;
  };
  std::vector<uint8_t> version5 = valid, version7 = valid, longLength = valid, extra = valid, badMagic = valid;
  // Valid packets carry version 6; its neighbours on both sides are refused, so the version must
  // match exactly.
  version5[4] = 5;
  version7[4] = 7;
  // The length starts at offset 8, low byte first: 01 00 04 and an untouched 00 give 1 + 4 * 65536
  // = 262145, one above the largest payload.
  longLength[8] = 0x01, longLength[9] = 0x00, longLength[10] = 0x04;  // 262,145
  extra.push_back(0);  // n + 21 bytes
  badMagic[0] = 'X';
  struct Case { const char* what; std::vector<uint8_t> bytes; };
  // An empty packet takes 20 bytes, so 19 can't hold even the fixed fields. The extra byte makes
  // 24 where a payload of 3 calls for 23.
  const Case cases[] = {
      {"19 bytes", std::vector<uint8_t>(valid.begin(), valid.begin() + 19)},
      {"version 5", resealed(version5)},
      {"version 7", resealed(version7)},
      {"length beyond the largest payload", resealed(longLength)},
      {"n + 21 bytes", extra},
      {"magic", resealed(badMagic)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    NETWIREPACKET back;
    // Filled with an earlier packet's contents, so that the decode itself has to clear them.
    back.kind = NETWIREKINDSNAPSHOT;
    back.payload = {1};
    EXPECT_FALSE(NETWIREDECODE(c.bytes, back));
    expectCleared(back);
  }
}

TEST(WirePacket, AnySingleByteChangeFailsTheDecode) {
  const std::vector<uint8_t> valid = encoded(NETWIREKINDCHECKSUMREPORT, 77, bytesOf({0, 1, 2, 250, 9}));
  for (size_t i = 0; i < valid.size(); ++i) {
    // The lowest bit, the highest bit and all eight, at every offset, the checksum's own four
    // bytes included.
    for (int flip : {0x01, 0x80, 0xFF}) {
      std::vector<uint8_t> bytes = valid;
      bytes[i] = static_cast<uint8_t>(bytes[i] ^ flip);
      NETWIREPACKET back;
      EXPECT_FALSE(NETWIREDECODE(bytes, back)) << "byte " << i << " xor " << flip;
    }
  }
}

TEST(WireChecksum, Fnv1a) {
  // With no bytes to hash, the result is the starting value of 32-bit FNV-1a.
  EXPECT_EQ(NETWIRECHECKSUM(std::vector<uint8_t>{}), 2166136261u);
  EXPECT_EQ(NETWIRECHECKSUM(bytesOf({'a'})), 0xE40C292Cu);  // the published FNV-1a of "a"
}

TEST(WireFields, LittleEndianReadsAndBounds) {
  std::vector<uint8_t> bytes;
  NETWIREAPPENDU16(bytes, 0x12345);  // the low 16 bits
  // The value is wider than 32 bits; its leading 1 is dropped and AABBCCDD is stored, low byte
  // first.
  NETWIREAPPENDU32(bytes, 0x1AABBCCDDull);
  EXPECT_EQ(bytes, bytesOf({0x45, 0x23, 0xDD, 0xCC, 0xBB, 0xAA}));
  struct Case { const char* what; int64_t position; bool ok16; uint16_t v16; bool ok32; uint32_t v32; };
  // Positions count from 1, so 0 is refused. Position 3 takes DD CC BB AA, the last four of the
  // six bytes, and gives 0xAABBCCDD; from position 4 only a 16-bit read still fits. The 7 in
  // refused rows is the value set before the call, which a refused read must leave alone.
  const Case cases[] = {
      {"position 0", 0, false, 7, false, 7},
      {"first byte", 1, true, 0x2345, true, 0xCCDD2345},
      {"32-bit value ends on the last byte", 3, true, 0xCCDD, true, 0xAABBCCDD},
      {"fourth byte beyond the end", 4, true, 0xBBCC, false, 7},
      {"16-bit second byte beyond the end", 6, false, 7, false, 7},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    uint16_t v16 = 7;
    uint32_t v32 = 7;
    EXPECT_EQ(NETWIREREADU16(bytes, c.position, v16), c.ok16);
    EXPECT_EQ(v16, c.v16);
    EXPECT_EQ(NETWIREREADU32(bytes, c.position, v32), c.ok32);
    EXPECT_EQ(v32, c.v32);
  }
}

TEST(WireHex, DigitsAndLines) {
  struct Case { const char* text; bool ok; std::vector<uint8_t> bytes; };
  // Digits of either case are accepted and an empty text gives no bytes. An odd count is refused,
  // as is any character that is no digit, a space included; the last row has an even length, so
  // only its characters can fail it.
  const Case cases[] = {
      {"0a", true, {10}}, {"0A", true, {10}}, {"", true, {}}, {"FFff00", true, {255, 255, 0}},
      {"0G", false, {}},  {"ABC", false, {}}, {"0 ", false, {}}, {"\xC3\xA9", false, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    std::vector<uint8_t> out;
    EXPECT_EQ(MULTIPLAYERHEXDECODE(c.text, out), c.ok);
    // The output is compared for accepted texts only; what a refusal leaves in it is not fixed
    // here.
    if (c.ok) {
      EXPECT_EQ(out, c.bytes);
    }
  }
  // Encoding writes capitals and two digits a byte, so 10 keeps its leading zero.
  EXPECT_EQ(MULTIPLAYERHEXENCODE({10}), "0A");
  // Read as a C string, the text stops where its length does: nothing is
  // written past its last digit.
  const std::string two = MULTIPLAYERHEXENCODE({10, 0xFF});
  EXPECT_STREQ(two.c_str(), "0AFF");
  EXPECT_EQ(MULTIPLAYERHEXVALUE('f'), 15);
  EXPECT_EQ(MULTIPLAYERHEXVALUE('G'), -1);
  EXPECT_EQ(MULTIPLAYERHEXVALUE(0xE9), -1);
}
