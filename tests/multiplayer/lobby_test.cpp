// The lobby record, its setters, its validity and ready rules and its
// 143-byte payload.
#include "multiplayer/lobby.h"

#include <gtest/gtest.h>

#include "support/lobbyequal.h"

namespace {

// Initialisation is a separate step from construction, so every lobby the tests edit starts here:
// a merely constructed record fails the validity rule and cannot be encoded.
MULTIPLAYERLOBBYSTATE defaultLobby() {
  MULTIPLAYERLOBBYSTATE lobby;
  MULTIPLAYERLOBBYINITIALIZE(lobby);
  return lobby;
}

// Host human ready on team 1, peer slot 1 human not ready on team 2, slot 3 CPU.
MULTIPLAYERLOBBYSTATE sampleLobby() {
  // The checks in this helper are EXPECT because ASSERT returns without a value and so does not
  // compile in a function that returns one. A refused setter is therefore reported, but the lobby
  // is still handed back.
  MULTIPLAYERLOBBYSTATE lobby = defaultLobby();
  EXPECT_TRUE(MULTIPLAYERLOBBYSETSLOT(lobby, 0, MULTIPLAYERLOBBYHUMAN, 1, -1, -1, 0));
  EXPECT_TRUE(MULTIPLAYERLOBBYSETSLOT(lobby, 1, MULTIPLAYERLOBBYHUMAN, 2, 0, -1, 7));
  // Setting slot 3 raises the slot count to 4. Slot 2 is left open inside the count and slots 4 to
  // 7 lie beyond it, and the validity and decode tables rely on both kinds of unused slot.
  EXPECT_TRUE(MULTIPLAYERLOBBYSETSLOT(lobby, 3, MULTIPLAYERLOBBYCPU, -1, 0, 0, 30));
  // Four different bytes make a wrong byte order visible in the payload. The map tag stays 0,
  // which the readiness rows count on.
  lobby.MAPHASH = 0xA1B2C3D4u;
  return lobby;
}

// A failed encode is only recorded here, and the caller goes on with whatever came back. Callers
// that index the bytes need a lobby known to be valid, or a size check first.
std::vector<uint8_t> encoded(const MULTIPLAYERLOBBYSTATE& lobby) {
  std::vector<uint8_t> bytes;
  EXPECT_TRUE(MULTIPLAYERLOBBYENCODE(lobby, bytes));
  return bytes;
}

// Overwrites one 32-byte text field in a payload, bypassing the setters. The position counts from
// 1, so 13 means index 12. The field is blanked first so that no tail of a longer old name
// survives, and an empty text leaves it all spaces. Text over 32 characters would run into the
// next field.
void putText(std::vector<uint8_t>& bytes, int position, const std::string& text) {
  for (int i = 0; i < 32; ++i) bytes[static_cast<size_t>(position - 1 + i)] = ' ';
  for (size_t i = 0; i < text.size(); ++i) bytes[static_cast<size_t>(position - 1) + i] = static_cast<uint8_t>(text[i]);
}

TEST(Lobby, DefaultLobby) {
  const MULTIPLAYERLOBBYSTATE lobby = defaultLobby();
  EXPECT_EQ(lobby.VERSION, 3);
  EXPECT_EQ(lobby.HOSTNAME, "Vardane Command");
  EXPECT_EQ(lobby.MAPNAME, "TRAINING");
  EXPECT_EQ(lobby.ASSIGNEDSLOT, -1);
  for (int i = 0; i < 8; ++i) EXPECT_EQ(lobby.SLOTTEAM[i], -1);
  EXPECT_TRUE(MULTIPLAYERLOBBYSTATEVALID(lobby));
  EXPECT_EQ(MULTIPLAYERLOBBYACTIVESLOTCOUNT(lobby), 0);
  // With no active slot there is no human to wait for, so an empty lobby counts as ready once hash
  // and tag match its own zeros. A caller that needs players must check the active count as well.
  EXPECT_TRUE(MULTIPLAYERLOBBYREADY(lobby, 0, 0));
  std::vector<uint8_t> bytes;
  EXPECT_TRUE(MULTIPLAYERLOBBYENCODE(lobby, bytes));
  EXPECT_EQ(bytes.size(), 143u);
  // A constructed record is not yet a lobby.
  EXPECT_FALSE(MULTIPLAYERLOBBYSTATEVALID(MULTIPLAYERLOBBYSTATE{}));
  // The vector still holds the 143 bytes of the encode above, so finding it empty afterwards
  // proves that a refused encode clears its output.
  EXPECT_FALSE(MULTIPLAYERLOBBYENCODE(MULTIPLAYERLOBBYSTATE{}, bytes));
  EXPECT_TRUE(bytes.empty());
}

TEST(Lobby, PayloadLayoutOfTheSample) {
  const std::vector<uint8_t> bytes = encoded(sampleLobby());
  ASSERT_EQ(bytes.size(), 143u);
  // Numbers are written low byte first: version 3 as 3, 0, then slot count 4 as 4, 0, then the
  // hash 0xA1B2C3D4 as D4 C3 B2 A1, then the zero tag in four bytes.
  const uint8_t head[] = {3, 0, 4, 0, 0xD4, 0xC3, 0xB2, 0xA1, 0, 0, 0, 0};
  for (size_t i = 0; i < sizeof head; ++i) EXPECT_EQ(bytes[i], head[i]) << "byte " << i + 1;
  // Names are padded with spaces to 32 bytes and carry no length or terminator: 15 characters
  // here, then 17 spaces.
  EXPECT_EQ(std::string(bytes.begin() + 12, bytes.begin() + 44), "Vardane Command                 ");
  EXPECT_EQ(std::string(bytes.begin() + 44, bytes.begin() + 76), "TRAINING                        ");
  EXPECT_EQ(bytes[76], 0);
  // An assigned slot of -1 travels as 255 in its single byte.
  EXPECT_EQ(bytes[77], 255);
  // Slot i starts at index 78 + 8 * i, so slot 1 is at 86. Its bytes are active, controller, team
  // in two bytes, ready, connected, then the value at offset 6. Flags that are -1 in memory travel
  // as 1.
  const uint8_t slot1[] = {1, 1, 2, 0, 0, 1, 7, 0};
  for (size_t i = 0; i < 8; ++i) EXPECT_EQ(bytes[78 + 8 + i], slot1[i]) << "slot 1 byte " << i;
  // The team of -1 takes both bytes as FF FF, and the CPU slot is active although its ready and
  // connected flags are 0.
  const uint8_t slot3[] = {1, 2, 0xFF, 0xFF, 0, 0, 30, 0};
  for (size_t i = 0; i < 8; ++i) EXPECT_EQ(bytes[78 + 24 + i], slot3[i]) << "slot 3 byte " << i;
  // An unset slot beyond the count is written too.
  const uint8_t slot7[] = {0, 0, 0xFF, 0xFF, 0, 0, 0, 0};
  for (size_t i = 0; i < 8; ++i) EXPECT_EQ(bytes[78 + 56 + i], slot7[i]) << "slot 7 byte " << i;
  // Eight slots of 8 bytes from index 78 end at 141, which leaves one closing byte, written as a
  // space.
  EXPECT_EQ(bytes[142], ' ');
  // A decode target needs no initialisation: a successful decode alone turns a constructed record
  // into a full lobby.
  MULTIPLAYERLOBBYSTATE back;
  ASSERT_TRUE(MULTIPLAYERLOBBYDECODE(bytes, back));
  EXPECT_TRUE(LOBBYSTATEEQUAL(back, sampleLobby()));
}

TEST(Lobby, HostNameOfThirtyTwoCharactersFillsItsField) {
  MULTIPLAYERLOBBYSTATE lobby = defaultLobby();
  const std::string name32(32, 'H');
  ASSERT_TRUE(MULTIPLAYERLOBBYSETHOSTNAME(lobby, name32));
  const std::vector<uint8_t> bytes = encoded(lobby);
  EXPECT_EQ(std::string(bytes.begin() + 12, bytes.begin() + 44), name32);
  EXPECT_EQ(bytes[44], 'T');  // the map name starts right behind it
  const MULTIPLAYERLOBBYSTATE before = lobby;
  EXPECT_FALSE(MULTIPLAYERLOBBYSETHOSTNAME(lobby, std::string(33, 'H')));
  EXPECT_FALSE(MULTIPLAYERLOBBYSETHOSTNAME(lobby, ""));
  EXPECT_TRUE(LOBBYSTATEEQUAL(lobby, before));
  // Assigning the field directly skips the setter, so the validity rule has to catch the length by
  // itself. A 33rd character would have no room in the payload.
  lobby.HOSTNAME = std::string(33, 'H');
  EXPECT_FALSE(MULTIPLAYERLOBBYSTATEVALID(lobby));
}

TEST(Lobby, MapNameSetter) {
  struct Case {
    const char* what;
    std::string text;
    bool ok;
    // For a refused row this is the upper-cased name set before the attempt, not anything taken
    // from the row's text.
    std::string stored;
  };
  // The last row holds the neighbours of the letter ranges in ASCII: the backquote and brace sit
  // just outside a to z, the at sign and bracket just outside A to Z. A range test that is off by
  // one would change one of them.
  const Case cases[] = {
      {"lower case is upper-cased", "ridge-7", true, "RIDGE-7"},
      {"spaces around are trimmed", "  Ridge ", true, "RIDGE"},
      {"32 characters fit", std::string(32, 'm'), true, std::string(32, 'M')},
      {"33 characters are refused", std::string(33, 'm'), false, "RIDGE"},
      {"an empty text is refused", "", false, "RIDGE"},
      {"spaces alone are refused and keep the name there was", "   ", false, "RIDGE"},
      {"every letter a to z is upper-cased", "abcdefghijklmnopqrstuvwxyz", true, "ABCDEFGHIJKLMNOPQRSTUVWXYZ"},
      {"the characters beside a and z stay", "`@[{", true, "`@[{"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A name other than the default one, so that a refusal that empties the
    // name or puts the default back is seen.
    MULTIPLAYERLOBBYSTATE lobby = defaultLobby();
    ASSERT_TRUE(MULTIPLAYERLOBBYSETMAPNAME(lobby, "ridge"));
    const MULTIPLAYERLOBBYSTATE before = lobby;
    EXPECT_EQ(MULTIPLAYERLOBBYSETMAPNAME(lobby, c.text), c.ok);
    EXPECT_EQ(lobby.MAPNAME, c.stored);
    if (!c.ok) {
      EXPECT_TRUE(LOBBYSTATEEQUAL(lobby, before));
    }
  }
}

TEST(Lobby, SlotSetter) {
  struct Case {
    const char* what;
    int64_t slot;
    MULTIPLAYERLOBBYCONTROLLER controller;
    // Ready and connected are flags held as 0 or -1, so a plain 1 is refused. Team may be -1 for
    // none, and the value may go up to 30.
    int64_t team, ready, connected, value;
    bool ok;
  };
  // A controller past the family reaches the setter only through a cast; it
  // refuses it all the same.
  const MULTIPLAYERLOBBYCONTROLLER three = static_cast<MULTIPLAYERLOBBYCONTROLLER>(3);
  const MULTIPLAYERLOBBYCONTROLLER human = MULTIPLAYERLOBBYHUMAN;
  const Case cases[] = {
      {"slot 8", 8, human, 0, 0, 0, 0, false},       {"slot -1", -1, human, 0, 0, 0, 0, false},
      {"controller 3", 2, three, 0, 0, 0, 0, false}, {"team 9", 2, human, 9, 0, 0, 0, false},
      {"team -2", 2, human, -2, 0, 0, 0, false},     {"ready 1", 2, human, 0, 1, 0, 0, false},
      {"connected 2", 2, human, 0, 0, 2, 0, false},  {"value 31", 2, human, 0, 0, 0, 31, false},
      {"value -1", 2, human, 0, 0, 0, -1, false},    {"team -1 value 30", 2, human, -1, -1, -1, 30, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    MULTIPLAYERLOBBYSTATE lobby = defaultLobby();
    const MULTIPLAYERLOBBYSTATE before = lobby;
    EXPECT_EQ(MULTIPLAYERLOBBYSETSLOT(lobby, c.slot, c.controller, c.team, c.ready, c.connected, c.value), c.ok);
    if (!c.ok) {
      EXPECT_TRUE(LOBBYSTATEEQUAL(lobby, before));
    }
  }
  MULTIPLAYERLOBBYSTATE lobby = defaultLobby();
  ASSERT_TRUE(MULTIPLAYERLOBBYSETSLOT(lobby, 1, MULTIPLAYERLOBBYHUMAN, 0, 0, 0, 0));
  // The count is one more than the highest slot set so far, so setting slot 1 gives 2 although
  // slot 0 was never set.
  EXPECT_EQ(lobby.SLOTCOUNT, 2);
  ASSERT_TRUE(MULTIPLAYERLOBBYSETSLOT(lobby, 5, MULTIPLAYERLOBBYCPU, 3, 0, 0, 0));
  EXPECT_EQ(lobby.SLOTCOUNT, 6);
  // The setter takes no active argument: it derives the flag from the controller, -1 for a CPU and
  // 0 for an open slot, which keeps the two in agreement.
  EXPECT_EQ(lobby.SLOTACTIVE[5], -1);
  ASSERT_TRUE(MULTIPLAYERLOBBYSETSLOT(lobby, 5, MULTIPLAYERLOBBYOPEN, -1, 0, 0, 0));
  EXPECT_EQ(lobby.SLOTACTIVE[5], 0);
  EXPECT_EQ(lobby.SLOTCOUNT, 6);  // closing a slot does not lower the count
  EXPECT_FALSE(MULTIPLAYERLOBBYSETASSIGNEDSLOT(lobby, 8));
  EXPECT_FALSE(MULTIPLAYERLOBBYSETASSIGNEDSLOT(lobby, -2));
  EXPECT_EQ(lobby.ASSIGNEDSLOT, -1);
  // Slot 7 is accepted while the slot count is 6: the limit is the eight slots of the record, not
  // the count.
  EXPECT_TRUE(MULTIPLAYERLOBBYSETASSIGNEDSLOT(lobby, 7));
  EXPECT_EQ(lobby.ASSIGNEDSLOT, 7);
}

TEST(Lobby, Readiness) {
  struct Case {
    const char* what;
    bool slot1Ready;
    uint32_t hash, tag;
    bool ready;
  };
  // In the last two rows everyone is ready and only the lowest bit of the hash or the tag differs,
  // so the refusal can come from nothing but the map comparison.
  const Case cases[] = {
      {"an unready human slot holds the start", false, 0xA1B2C3D4u, 0, false},
      {"every human ready, the CPU slot need not be", true, 0xA1B2C3D4u, 0, true},
      {"a differing map hash", true, 0xA1B2C3D5u, 0, false},
      {"a differing map tag", true, 0xA1B2C3D4u, 1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    MULTIPLAYERLOBBYSTATE lobby = sampleLobby();
    lobby.SLOTREADY[1] = c.slot1Ready ? -1 : 0;
    EXPECT_EQ(MULTIPLAYERLOBBYREADY(lobby, c.hash, c.tag), c.ready);
  }
  // Slots 0, 1 and 3 are active. The open slot 2 is inside the slot count of 4 but is not counted
  // here.
  EXPECT_EQ(MULTIPLAYERLOBBYACTIVESLOTCOUNT(sampleLobby()), 3);
}

TEST(Lobby, Validity) {
  struct Case {
    const char* what;
    void (*spoil)(MULTIPLAYERLOBBYSTATE&);
  };
  // Ranges hold for unused slots too, as the team row spoils the open slot 2. Active flag and
  // controller must agree in both directions, and a slot beyond the count must be both inactive
  // and open.
  const Case cases[] = {
      {"version 2", [](MULTIPLAYERLOBBYSTATE& l) { l.VERSION = 2; }},
      {"slot count 9", [](MULTIPLAYERLOBBYSTATE& l) { l.SLOTCOUNT = 9; }},
      {"an empty map name", [](MULTIPLAYERLOBBYSTATE& l) { l.MAPNAME.clear(); }},
      {"started 1", [](MULTIPLAYERLOBBYSTATE& l) { l.STARTED = 1; }},
      {"assigned slot 8", [](MULTIPLAYERLOBBYSTATE& l) { l.ASSIGNEDSLOT = 8; }},
      {"a team of 9", [](MULTIPLAYERLOBBYSTATE& l) { l.SLOTTEAM[2] = 9; }},
      {"a value of 31", [](MULTIPLAYERLOBBYSTATE& l) { l.SLOTVALUE[0] = 31; }},
      {"an active slot beyond the count", [](MULTIPLAYERLOBBYSTATE& l) { l.SLOTACTIVE[6] = -1; }},
      {"an active slot beyond the count, controller and all",
       [](MULTIPLAYERLOBBYSTATE& l) { l.SLOTACTIVE[4] = -1, l.SLOTCONTROLLER[4] = MULTIPLAYERLOBBYCPU; }},
      {"an active slot with an open controller", [](MULTIPLAYERLOBBYSTATE& l) { l.SLOTACTIVE[2] = -1; }},
      {"an inactive slot with a human", [](MULTIPLAYERLOBBYSTATE& l) { l.SLOTACTIVE[1] = 0; }},
      {"an inactive slot with a CPU", [](MULTIPLAYERLOBBYSTATE& l) { l.SLOTACTIVE[3] = 0; }},
      {"a human beyond the count, inactive",
       [](MULTIPLAYERLOBBYSTATE& l) { l.SLOTCONTROLLER[7] = MULTIPLAYERLOBBYHUMAN; }},
  };
  // The sample itself is valid: each row spoils one thing.
  ASSERT_TRUE(MULTIPLAYERLOBBYSTATEVALID(sampleLobby()));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    MULTIPLAYERLOBBYSTATE lobby = sampleLobby();
    c.spoil(lobby);
    EXPECT_FALSE(MULTIPLAYERLOBBYSTATEVALID(lobby));
    // The sample has three active slots, yet an invalid lobby reports 0. A caller cannot tell an
    // invalid lobby from an empty one by this number.
    EXPECT_EQ(MULTIPLAYERLOBBYACTIVESLOTCOUNT(lobby), 0);
    std::vector<uint8_t> bytes{1, 2, 3};
    EXPECT_FALSE(MULTIPLAYERLOBBYENCODE(lobby, bytes));
    EXPECT_TRUE(bytes.empty());
  }
}

TEST(Lobby, DecodeOfEditedPayloads) {
  struct Case {
    const char* what;
    void (*edit)(std::vector<uint8_t>&);
    bool ok;
    // Null when only the result matters. A refused row may carry a check as well, since decoding
    // can leave values behind.
    void (*check)(const MULTIPLAYERLOBBYSTATE&);
  };
  // Direct edits index the bytes from 0, while putText and the row titles count from 1: "byte 78"
  // is b[77].
  const Case cases[] = {
      {"trailing spaces of the host name vanish",
       [](std::vector<uint8_t>& b) { putText(b, 13, "Bridge   "); }, true,
       [](const MULTIPLAYERLOBBYSTATE& l) { EXPECT_EQ(l.HOSTNAME, "Bridge"); }},
      {"an all-space host name fails", [](std::vector<uint8_t>& b) { putText(b, 13, ""); }, false, nullptr},
      {"a lower-case, space-led map name arrives trimmed and upper-cased",
       [](std::vector<uint8_t>& b) { putText(b, 45, "  ridge"); }, true,
       [](const MULTIPLAYERLOBBYSTATE& l) { EXPECT_EQ(l.MAPNAME, "RIDGE"); }},
      {"team FF FF is -1", [](std::vector<uint8_t>& b) { b[80 + 8 * 2] = 0xFF, b[81 + 8 * 2] = 0xFF; }, true,
       [](const MULTIPLAYERLOBBYSTATE& l) { EXPECT_EQ(l.SLOTTEAM[2], -1); }},
      {"team 09 00 fails", [](std::vector<uint8_t>& b) { b[80 + 8 * 1] = 9, b[81 + 8 * 1] = 0; }, false,
       [](const MULTIPLAYERLOBBYSTATE& l) { EXPECT_EQ(l.SLOTTEAM[1], 9); }},
      {"byte 78 of 255 is no assigned slot", [](std::vector<uint8_t>& b) { b[77] = 255; }, true,
       [](const MULTIPLAYERLOBBYSTATE& l) { EXPECT_EQ(l.ASSIGNEDSLOT, -1); }},
      {"byte 78 of 7 is slot 7", [](std::vector<uint8_t>& b) { b[77] = 7; }, true,
       [](const MULTIPLAYERLOBBYSTATE& l) { EXPECT_EQ(l.ASSIGNEDSLOT, 7); }},
      {"byte 78 of 8 fails", [](std::vector<uint8_t>& b) { b[77] = 8; }, false, nullptr},
      {"byte 143 holds anything", [](std::vector<uint8_t>& b) { b[142] = 0x00; }, true, nullptr},
      {"142 bytes", [](std::vector<uint8_t>& b) { b.pop_back(); }, false, nullptr},
      {"144 bytes", [](std::vector<uint8_t>& b) { b.push_back(' '); }, false, nullptr},
      {"started 2 fails", [](std::vector<uint8_t>& b) { b[76] = 2; }, false, nullptr},
      {"started 1 is started", [](std::vector<uint8_t>& b) { b[76] = 1; }, true,
       [](const MULTIPLAYERLOBBYSTATE& l) { EXPECT_EQ(l.STARTED, -1); }},
      {"an active byte of 2 fails", [](std::vector<uint8_t>& b) { b[78] = 2; }, false, nullptr},
      {"controller 3 fails", [](std::vector<uint8_t>& b) { b[79] = 3; }, false, nullptr},
      {"ready 2 fails", [](std::vector<uint8_t>& b) { b[82] = 2; }, false, nullptr},
      {"value 31 fails", [](std::vector<uint8_t>& b) { b[84] = 31; }, false, nullptr},
      {"version 2 fails", [](std::vector<uint8_t>& b) { b[0] = 2; }, false, nullptr},
      {"an active slot beyond the count fails", [](std::vector<uint8_t>& b) { b[78 + 8 * 6] = 1; }, false, nullptr},
      {"an open slot marked active fails", [](std::vector<uint8_t>& b) { b[78 + 8 * 2] = 1; }, false, nullptr},
      {"a human slot marked inactive fails", [](std::vector<uint8_t>& b) { b[78 + 8 * 1] = 0; }, false, nullptr},
      {"a CPU slot marked inactive fails", [](std::vector<uint8_t>& b) { b[78 + 8 * 3] = 0; }, false, nullptr},
      {"slot count 8 with every slot active",
       [](std::vector<uint8_t>& b) {
         b[2] = 8;
         // Active and controller are set together, with 2 for a CPU, because either one alone
         // would break the agreement rule. The remaining bytes of each slot are already in range.
         for (int i = 0; i < 8; ++i) b[78 + 8 * i] = 1, b[79 + 8 * i] = 2;
       },
       true,
       [](const MULTIPLAYERLOBBYSTATE& l) {
         EXPECT_EQ(l.SLOTCOUNT, 8);
         EXPECT_EQ(MULTIPLAYERLOBBYACTIVESLOTCOUNT(l), 8);
       }},
      {"slot count 9 fails", [](std::vector<uint8_t>& b) { b[2] = 9; }, false, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<uint8_t> bytes = encoded(sampleLobby());
    c.edit(bytes);
    // The target starts out filled, with a host name that no payload carries, so decoding has to
    // overwrite old contents rather than rely on a blank record.
    MULTIPLAYERLOBBYSTATE lobby = sampleLobby();
    lobby.HOSTNAME = "stale";
    EXPECT_EQ(MULTIPLAYERLOBBYDECODE(bytes, lobby), c.ok);
    // This runs after refusals too. The team 9 row finds the 9 in the lobby although decoding
    // failed, so a refused decode does not restore its target.
    if (c.check) c.check(lobby);
  }
}

// A refused payload leaves a scratch lobby as the caller must expect, and the
// lobby it was decoded beside untouched.
TEST(Lobby, RefusedDecodeLeavesAnotherLobbyAlone) {
  const MULTIPLAYERLOBBYSTATE shown = sampleLobby();
  std::vector<uint8_t> bytes = encoded(shown);
  // Slot 2 is inside the count of 4, so the refusal comes from the open controller and not from
  // the slot's position.
  bytes[78 + 8 * 2] = 1;  // an open slot claims to be active
  MULTIPLAYERLOBBYSTATE scratch;
  EXPECT_FALSE(MULTIPLAYERLOBBYDECODE(bytes, scratch));
  EXPECT_EQ(MULTIPLAYERLOBBYACTIVESLOTCOUNT(scratch), 0);
  EXPECT_TRUE(LOBBYSTATEEQUAL(shown, sampleLobby()));
}

TEST(Lobby, ByteHelpers) {
  std::vector<uint8_t> bytes(6, 0);
  // Positions count from 1, so position 2 fills indices 1 to 4. Of 0x1122334455 the leading 11 is
  // dropped and the rest is stored low byte first as 55 44 33 22.
  MULTIPLAYERLOBBYWRITEU32(bytes, 2, 0x1122334455ull);  // the low 32 bits
  EXPECT_EQ(bytes, (std::vector<uint8_t>{0, 0x55, 0x44, 0x33, 0x22, 0}));
  MULTIPLAYERLOBBYWRITEU16(bytes, 6, 0xFFFF);  // does not fit: nothing written
  EXPECT_EQ(bytes[5], 0);
  MULTIPLAYERLOBBYWRITEU16(bytes, 0, 0xFFFF);  // before the first byte: nothing written
  EXPECT_EQ(bytes, (std::vector<uint8_t>{0, 0x55, 0x44, 0x33, 0x22, 0}));
  MULTIPLAYERLOBBYWRITEU16(bytes, 5, 0xBEEF);  // the last two bytes fit exactly
  EXPECT_EQ(bytes, (std::vector<uint8_t>{0, 0x55, 0x44, 0x33, 0xEF, 0xBE}));
  uint32_t last = 0;
  EXPECT_TRUE(MULTIPLAYERLOBBYREADU16(bytes, 5, last));
  EXPECT_EQ(last, 0xBEEFu);
  // Position 3 covers indices 2 to 5, which hold 44 33 EF BE, and so reads as 0xBEEF3344 across
  // the two earlier writes.
  EXPECT_TRUE(MULTIPLAYERLOBBYREADU32(bytes, 3, last));
  EXPECT_EQ(last, 0xBEEF3344u);
  MULTIPLAYERLOBBYWRITEU16(bytes, 5, 0x0022);  // back as it was
  uint32_t value = 99;
  EXPECT_TRUE(MULTIPLAYERLOBBYREADU16(bytes, 2, value));
  EXPECT_EQ(value, 0x4455u);
  EXPECT_TRUE(MULTIPLAYERLOBBYREADU32(bytes, 2, value));
  EXPECT_EQ(value, 0x22334455u);
  // The marker 99 shows that a refused read leaves its output alone. Four bytes from position 4
  // would need a seventh byte, and position 0 lies before the first.
  value = 99;
  EXPECT_FALSE(MULTIPLAYERLOBBYREADU32(bytes, 4, value));
  EXPECT_FALSE(MULTIPLAYERLOBBYREADU16(bytes, 0, value));
  EXPECT_EQ(value, 99u);
}

}  // namespace
