/*
 * Tests for reading a map from bytes and from files. Most tests start from a fresh byte copy of
 * one fixture map, change a few bytes, store a new hash where the change would otherwise be caught
 * by the hash alone, and then check whether the parser takes the result and what fields it yields.
 * Other tests call the slot check, the byte readers, the hash and the file reader directly. The
 * last one runs the seed files of the fuzz target through the file reader and then the parser.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <unordered_map>

#include "maps/mapfixture.h"
#include "support/scratch.h"

using Bytes = std::vector<uint8_t>;

// Every call parses into a new map object, so no case can pass or fail on what an earlier one left
// behind.
static bool parses(const Bytes& bytes) {
  auto map = std::make_unique<VARDANEMAPSTATE>();
  return VARDANEMAPPARSE(*map, bytes);
}

// Appends five bytes behind a version 2 file so that the whole file, with the
// hash field taken as 0, hashes to exactly 0: three bytes forward from the
// prefix's state meet one of the 65,536 states that two last bytes lead back
// to 0 from (FNV-1a's multiply by an odd prime can be undone).
static bool appendZeroHashTail(Bytes& bytes) {
  // Multiplying by this undoes one FNV-1a multiply, which lets the table below be built backwards
  // from 0.
  const uint32_t inverse = [] {
    uint32_t x = 16777619u;  // Newton's iteration for the inverse mod 2^32
    // Each round doubles the number of correct low bits. An odd number times itself is 1 mod 8, so
    // x starts with 3 bits right and goes to 6, 12, 24, 48: past 32 before the loop ends. Unsigned
    // wraparound is the mod 2^32.
    for (int i = 0; i < 5; ++i) x *= 2 - 16777619u * x;
    return x;
  }();
  std::unordered_map<uint32_t, uint16_t> back;  // state before the last two bytes -> those bytes
  // The last step (h ^ last) * prime is 0 only if h equals last. One step earlier, (h ^ before) *
  // prime must equal last, so h is (last * inverse) ^ before. The pair is kept with the earlier
  // byte in the high half.
  for (uint32_t last = 0; last < 256; ++last)
    for (uint32_t before = 0; before < 256; ++before) back.emplace((last * inverse) ^ before, (before << 8) | last);
  // FNV-1a has no closing step, so the hash of the prefix is also the running state from which
  // further bytes continue. The version byte must already be set here, since changing it later
  // would change this state.
  const uint32_t start = VARDANEMAPHASH(bytes);
  // A random state is in the table about once in 65,536 tries, so 2^24 tries should give some 256
  // hits and the search normally ends early.
  for (uint32_t t = 0; t < (1u << 24); ++t) {
    uint32_t h = start;
    // The low byte of t is hashed first, and the bytes must be appended in this same order.
    for (int k = 0; k < 3; ++k) h = (h ^ ((t >> (8 * k)) & 0xFF)) * 16777619u;
    const auto found = back.find(h);
    if (found == back.end()) continue;
    for (int k = 0; k < 3; ++k) bytes.push_back(static_cast<uint8_t>(t >> (8 * k)));
    // The high half goes first: it holds the byte that is hashed before the last one.
    bytes.push_back(static_cast<uint8_t>(found->second >> 8));
    bytes.push_back(static_cast<uint8_t>(found->second & 0xFF));
    return true;
  }
  return false;
}

TEST(MapReader, FixtureParsesToItsOwnFields) {
  auto expected = MAPFIXTURE();
  const Bytes bytes = MAPFIXTUREBYTES(*expected);
  // A header of 110 bytes and four records of 66 make 374.
  ASSERT_EQ(bytes.size(), 110u + 66u * 4u);
  auto map = std::make_unique<VARDANEMAPSTATE>();
  ASSERT_TRUE(VARDANEMAPPARSE(*map, bytes));
  EXPECT_EQ(map->VERSION, 1);
  // The hash can be recomputed over the complete file, stored hash included, because those four
  // bytes count as 0.
  EXPECT_EQ(map->HASH, VARDANEMAPHASH(bytes));
  EXPECT_NE(map->HASH, 0u);
  EXPECT_EQ(map->NAME, "RIDGE");
  EXPECT_EQ(map->DESCRIPTION, "Two fleets at the ridge");
  EXPECT_EQ(map->SLOTCOUNT, 2);
  EXPECT_EQ(map->SLOTTEAM[1], 1);
  EXPECT_EQ(map->SLOTCONTROLLER[1], VARDANEMAPCONTROLLER_ROBOT);
  EXPECT_EQ(map->SLOTSTABLEID[1], 13);
  // Slots past the count read as team -1, which keeps them apart from team 0, a real team.
  for (int s = 2; s < 8; ++s) EXPECT_EQ(map->SLOTTEAM[s], -1) << s;
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(map->OBJECTS[i].STABLEID, expected->OBJECTS[i].STABLEID);
    EXPECT_EQ(map->OBJECTS[i].KIND, expected->OBJECTS[i].KIND);
    EXPECT_EQ(map->OBJECTS[i].CLASSCODE, expected->OBJECTS[i].CLASSCODE);
    EXPECT_EQ(map->OBJECTS[i].TEAM, expected->OBJECTS[i].TEAM);
    EXPECT_EQ(map->OBJECTS[i].X, expected->OBJECTS[i].X);
    EXPECT_EQ(map->OBJECTS[i].Y, expected->OBJECTS[i].Y);
    EXPECT_EQ(map->OBJECTS[i].NAME, expected->OBJECTS[i].NAME);
    EXPECT_EQ(map->OBJECTS[i].TEMPLATECODE, expected->OBJECTS[i].TEMPLATECODE);
  }
}

TEST(MapReader, RefusesEveryBrokenLayout) {
  struct Case {
    const char* what;
    // Offsets into the bytes count from 0, and most edits set only the low byte of a little-endian
    // field.
    std::function<void(Bytes&)> edit;
    // Where this is false, the hash itself is what the case tests, or the bytes are unchanged.
    // Elsewhere a stale hash would get the file refused and hide whether the intended rule works.
    bool restamp;  // store the hash the edited bytes have
    bool ok;
  };
  // Object i starts at 110 + 66 * i. Within a record the id is at 0, kind at 2, class code at 3,
  // team at 4, the top byte of the tag at 8, scan profile at 9, name at 18 and template at 50.
  const size_t ship0 = MAPFIXTUREOBJECTAT(0), asteroid = MAPFIXTUREOBJECTAT(1), ship2 = MAPFIXTUREOBJECTAT(2);
  // The fixture's four objects and copies of its asteroid with ids of their
  // own up to `count` objects in all: every record good, only the count decides.
  const auto asteroids = [=](size_t count) {
    // Captures are copies because the returned function outlives this call and its count
    // parameter.
    return [=](Bytes& b) {
      // The record is copied out first: inserting into b can move its storage and leave iterators
      // into it invalid.
      const Bytes record(b.begin() + static_cast<std::ptrdiff_t>(asteroid),
                         b.begin() + static_cast<std::ptrdiff_t>(asteroid + 66));
      for (size_t i = 4; i < count; ++i) {
        b.insert(b.begin() + static_cast<std::ptrdiff_t>(MAPFIXTUREOBJECTAT(i)), record.begin(), record.end());
        // The new ids run from 104 up to 130 for 31 objects, so they fit the low byte and stay
        // clear of the fixture's 10 to 13.
        b[MAPFIXTUREOBJECTAT(i)] = static_cast<uint8_t>(100 + i);
      }
      b[6] = static_cast<uint8_t>(count);
    };
  };
  // A slot takes four bytes: team, controller and a two-byte id. So +4 to +7 is slot 1, and +8
  // starts slot 2, the first unused one. Limits are tested from both sides (30 and 31 objects,
  // 65,536 and 65,537 bytes, 8 and 9 slots), and the accepted cases catch a parser grown too
  // strict. The case that puts slot 1 on the ship of slot 0 also changes its team to 0, so that
  // the shared ship, not a team mismatch, is what gets refused.
  const Case cases[] = {
      {"30 objects", asteroids(30), true, true},
      {"31 good objects", asteroids(31), true, false},
      {"the fixture itself", [](Bytes&) {}, false, true},
      {"only the header (110 bytes)", [](Bytes& b) { b.resize(110); }, true, false},
      {"wrong magic", [](Bytes& b) { b[3] = '2'; }, true, false},
      {"version 1 with one extra byte", [](Bytes& b) { b.push_back('M'); }, true, false},
      {"version 2 with one extra byte", [](Bytes& b) { b.push_back('M'); b[4] = 2; }, true, true},
      {"version 2 without trailing text", [](Bytes& b) { b[4] = 2; }, true, false},
      {"version 2 of 65,537 bytes", [](Bytes& b) { b[4] = 2; b.resize(65537, 'x'); }, true, false},
      {"version 2 of 65,536 bytes", [](Bytes& b) { b[4] = 2; b.resize(65536, 'x'); }, true, true},
      {"version 0", [](Bytes& b) { b[4] = 0; }, true, false},
      {"version 3", [](Bytes& b) { b[4] = 3; }, true, false},
      {"version 257 (high byte)", [](Bytes& b) { b[5] = 1; }, true, false},
      {"object count 0", [](Bytes& b) { b[6] = 0; b.resize(110); }, true, false},
      {"object count 31", [](Bytes& b) { b[6] = 31; b.resize(110 + 66 * 31, 0); }, true, false},
      {"object count 3 with four records", [](Bytes& b) { b[6] = 3; }, true, false},
      {"slot count 0", [](Bytes& b) { b[8] = 0; }, true, false},
      {"slot count 8, the six more empty", [](Bytes& b) { b[8] = 8; }, true, true},
      {"slot count 9", [](Bytes& b) { b[8] = 9; }, true, false},
      {"reserved byte 9 set", [](Bytes& b) { b[9] = 1; }, true, false},
      {"hash one off", [](Bytes& b) { b[10] ^= 1; }, false, false},
      {"a byte changed without a new hash", [](Bytes& b) { b[20] ^= 1; }, false, false},
      {"stored hash 0", [](Bytes& b) { MAPFIXTUREPUTU32(b, 10, 0); }, false, false},
      {"slot team 8", [](Bytes& b) { b[MAPFIXTURESLOT] = 8; }, true, false},
      {"slot controller 3", [](Bytes& b) { b[MAPFIXTURESLOT + 1] = 3; }, true, false},
      {"slot beyond the count with team 1", [](Bytes& b) { b[MAPFIXTURESLOT + 8] = 1; }, true, false},
      {"slot beyond the count with controller 1", [](Bytes& b) { b[MAPFIXTURESLOT + 9] = 1; }, true, false},
      {"slot beyond the count with an id", [](Bytes& b) { b[MAPFIXTURESLOT + 11] = 1; }, true, false},
      {"slot without controller naming a ship",
       [](Bytes& b) { b[MAPFIXTURESLOT + 5] = 0; }, true, false},
      {"slot without controller and id 0",
       [](Bytes& b) { b[MAPFIXTURESLOT + 5] = 0; b[MAPFIXTURESLOT + 6] = 0; }, true, true},
      {"stable id 0", [=](Bytes& b) { b[asteroid] = 0; }, true, false},
      {"stable id repeated", [=](Bytes& b) { b[asteroid] = 10; }, true, false},
      {"stable id repeated by the last object, which nothing else names",
       [=](Bytes& b) { asteroids(5)(b); b[MAPFIXTUREOBJECTAT(4)] = b[asteroid]; }, true, false},
      {"kind 12", [=](Bytes& b) { b[asteroid + 2] = 12; }, true, false},
      {"team 8", [=](Bytes& b) { b[asteroid + 4] = 8; }, true, false},
      {"scan profile 4", [=](Bytes& b) { b[asteroid + 9] = 4; }, true, false},
      {"any class code is taken", [=](Bytes& b) { b[asteroid + 3] = 255; }, true, true},
      {"ship template of spaces", [=](Bytes& b) { MAPFIXTUREPUTTEXT(b, ship2 + 50, 16, ""); }, true, false},
      {"ship template of NULs", [=](Bytes& b) { std::memset(b.data() + ship2 + 50, 0, 16); }, true, false},
      {"starbase template of spaces",
       [=](Bytes& b) { MAPFIXTUREPUTTEXT(b, MAPFIXTUREOBJECTAT(3) + 50, 16, ""); }, true, false},
      {"asteroid without template is fine", [](Bytes&) {}, false, true},
      {"unknown template is the writer's concern",
       [=](Bytes& b) { MAPFIXTUREPUTTEXT(b, ship2 + 50, 16, "NO-SUCH"); }, true, true},
      {"human slot on the asteroid",
       [=](Bytes& b) { b[MAPFIXTURESLOT + 2] = 11; }, true, false},
      {"human slot on a ship of another team",
       [=](Bytes& b) { b[MAPFIXTURESLOT + 2] = 12; }, true, false},
      {"robot slot on a ship with tag bit 31",
       [=](Bytes& b) { b[MAPFIXTUREOBJECTAT(3) + 8] = 0x80; }, true, false},
      {"tag bit 31 on a ship no slot names", [=](Bytes& b) { b[ship2 + 8] = 0x80; }, true, true},
      {"robot slot on the ship of slot 0",
       [=](Bytes& b) { b[MAPFIXTURESLOT + 4] = 0; b[MAPFIXTURESLOT + 6] = 10; }, true, false},
      {"slot naming no object", [=](Bytes& b) { b[MAPFIXTURESLOT + 2] = 99; }, true, false},
      {"slot naming a ship of its team", [=](Bytes& b) { (void)ship0; b[MAPFIXTURESLOT + 6] = 12; }, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Bytes bytes = MAPFIXTUREBYTES();
    c.edit(bytes);
    // This has to follow the edit, since the hash covers the edited bytes.
    if (c.restamp) MAPFIXTURERESTAMP(bytes);
    EXPECT_EQ(parses(bytes), c.ok);
  }
}

// In an ordinary file a stored 0 is refused anyway as a mismatch. Only a file whose true hash is 0
// shows that 0 is refused for itself.
TEST(MapReader, StoredHashZeroIsRefusedEvenWhenTheFileHashesToZero) {
  Bytes bytes = MAPFIXTUREBYTES();
  // Version 2 is needed because version 1 allows no bytes after the last record.
  bytes[4] = 2;
  MAPFIXTUREPUTU32(bytes, 10, 0);
  ASSERT_TRUE(appendZeroHashTail(bytes));
  // Stored and computed hash now agree, so a mismatch cannot explain the refusal below.
  ASSERT_EQ(VARDANEMAPHASH(bytes), 0u);
  EXPECT_FALSE(parses(bytes));
}

TEST(MapReader, VersionTwoCarriesItsTrailingTextWhole) {
  Bytes bytes = MAPFIXTUREBYTES();
  bytes[4] = 2;
  // The explicit length keeps the NUL and what follows it; a plain C string would end after "M|1".
  const std::string tail("M|1\0\xff|", 6);
  bytes.insert(bytes.end(), tail.begin(), tail.end());
  MAPFIXTURERESTAMP(bytes);
  auto map = std::make_unique<VARDANEMAPSTATE>();
  ASSERT_TRUE(VARDANEMAPPARSE(*map, bytes));
  EXPECT_EQ(map->VERSION, 2);
  EXPECT_EQ(map->TRAILINGTEXT, tail);
}

TEST(MapReader, TextFieldsAreCutAtNulAndTrimmedOfSpacesOnly) {
  struct Case {
    const char* what;
    std::string field;  // padded to 32 with spaces
    std::string expected;
  };
  const Case cases[] = {
      {"ALPHA, NUL, other bytes", std::string("ALPHA\0xyz", 9), "ALPHA"},
      {"spaces around", "  ALPHA  ", "ALPHA"},
      {"only spaces", "", ""},
      {"a tab stays", "\tALPHA ", "\tALPHA"},
      {"CR and LF stay", "ALPHA\r\n", "ALPHA\r\n"},
      {"inner spaces stay", " A  B ", "A  B"},
      {"bytes above 127 pass", "\xc3\xa9t\xff", "\xc3\xa9t\xff"},
      {"NUL first", std::string("\0ALPHA", 6), ""},
      {"all 32 bytes used", std::string(32, 'Z'), std::string(32, 'Z')},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Bytes bytes = MAPFIXTUREBYTES();
    // The same text goes into the map name and an object name, so both fields are held to the same
    // rule: cut at the first NUL, then trim spaces at both ends. "ALPHA", NUL, "xyz" and 23 spaces
    // gives "ALPHA".
    MAPFIXTUREPUTTEXT(bytes, 14, 32, c.field);
    MAPFIXTUREPUTTEXT(bytes, MAPFIXTUREOBJECTAT(1) + 18, 32, c.field);
    MAPFIXTURERESTAMP(bytes);
    auto map = std::make_unique<VARDANEMAPSTATE>();
    ASSERT_TRUE(VARDANEMAPPARSE(*map, bytes));
    EXPECT_EQ(map->NAME, c.expected);
    EXPECT_EQ(map->OBJECTS[1].NAME, c.expected);
  }
}

// A slot's ship is looked for among the counted objects only: a record past
// the count, however whole, is no ship of the map.
TEST(MapReader, ASlotsShipIsAmongTheCountedObjects) {
  auto map = MAPFIXTURE();
  ASSERT_TRUE(VARDANEMAPVALIDATESLOTS(*map));
  // The copy below is written just past the counted objects, so the array must have a free place
  // there.
  ASSERT_LT(map->OBJECTCOUNT, VARDANEMAPMAXOBJECTS);
  int64_t ship = 0;
  while (ship < map->OBJECTCOUNT && map->OBJECTS[ship].STABLEID != map->SLOTSTABLEID[0]) ++ship;
  ASSERT_LT(ship, map->OBJECTCOUNT);
  // The copy keeps the kind and team of a ship that slot 0 may name. A search running past the
  // count would find it and accept the slot.
  map->OBJECTS[map->OBJECTCOUNT] = map->OBJECTS[ship];
  // The copy needs an id of its own, or the slot would still find the counted original.
  map->OBJECTS[map->OBJECTCOUNT].STABLEID = 999;
  map->SLOTSTABLEID[0] = 999;
  EXPECT_FALSE(VARDANEMAPVALIDATESLOTS(*map));
}

TEST(MapReader, ByteReadersAreLittleEndianAndBounded) {
  const Bytes b = {0xFB, 0xFF, 0xFF, 0xFF, 0x34, 0x12};
  int64_t v = 77;
  uint32_t u = 77;
  // Positions in these readers count from 1, so position 1 is b[0]. The bytes FB FF FF FF are
  // 0xFFFFFFFB, which is -5 when signed.
  EXPECT_TRUE(VARDANEMAPREADI32(b, 1, v));
  EXPECT_EQ(v, -5);
  EXPECT_TRUE(VARDANEMAPREADU32(b, 1, u));
  EXPECT_EQ(u, 0xFFFFFFFBu);
  EXPECT_TRUE(VARDANEMAPREADU16(b, 5, v));
  EXPECT_EQ(v, 0x1234);
  EXPECT_TRUE(VARDANEMAPREADU8(b, 6, v));
  EXPECT_EQ(v, 0x12);
  // The value 77 is a marker: a refused number read must leave its output as it was.
  v = 77;
  u = 77;
  EXPECT_FALSE(VARDANEMAPREADU8(b, 0, v));
  EXPECT_FALSE(VARDANEMAPREADU8(b, 7, v));
  // Two bytes from position 6 would need a seventh, and b has six. The four-byte read from
  // position 4 also ends at 7.
  EXPECT_FALSE(VARDANEMAPREADU16(b, 6, v));
  EXPECT_FALSE(VARDANEMAPREADI32(b, 4, v));
  EXPECT_FALSE(VARDANEMAPREADU32(b, -3, u));
  EXPECT_EQ(v, 77);
  EXPECT_EQ(u, 77u);
  std::string text = "old";
  // Unlike the number readers, a refused text read empties its output. A length of 0 is refused
  // too.
  EXPECT_FALSE(VARDANEMAPREADTEXT(b, 1, 0, text));
  EXPECT_EQ(text, "");
  text = "old";
  EXPECT_FALSE(VARDANEMAPREADTEXT(b, 3, 5, text));
  EXPECT_EQ(text, "");
  // A field of one byte, the narrowest, at the last byte.
  const Bytes letters = {'a', 'b', 'c'};
  EXPECT_TRUE(VARDANEMAPREADTEXT(letters, 3, 1, text));
  EXPECT_EQ(text, "c");

  // x = -5 in an object record reads as -5.
  Bytes bytes = MAPFIXTUREBYTES();
  // This offset counts from 0, unlike the reader positions above; x is at byte 10 of the record.
  MAPFIXTUREPUTU32(bytes, MAPFIXTUREOBJECTAT(1) + 10, 0xFFFFFFFBu);
  MAPFIXTURERESTAMP(bytes);
  auto map = std::make_unique<VARDANEMAPSTATE>();
  ASSERT_TRUE(VARDANEMAPPARSE(*map, bytes));
  EXPECT_EQ(map->OBJECTS[1].X, -5);
}

TEST(MapReader, HashTakesTheStoredFieldAsZero) {
  // FNV-1a of "VDM1" alone, worked by hand from the basis: a reference value.
  const Bytes magic = {'V', 'D', 'M', '1'};
  uint32_t h = 2166136261u;
  for (uint8_t c : magic) h = (h ^ c) * 16777619u;
  // Four bytes are too short to hold the hash field, so all of them are hashed as they are. The
  // reader's and the writer's hash must agree, or written maps would be refused.
  EXPECT_EQ(VARDANEMAPHASH(magic), h);
  EXPECT_EQ(VARDANEMAPWRITERHASH(magic), h);
  Bytes a = MAPFIXTUREBYTES(), b = a;
  MAPFIXTUREPUTU32(b, 10, 0x12345678u);
  EXPECT_EQ(VARDANEMAPHASH(a), VARDANEMAPHASH(b));
  // Byte 14 is the first one after the hash field, so this checks that the zeroed range stops at
  // 13. The hashes are certain to differ: each FNV-1a step can be undone, so two unequal states
  // stay unequal over the same remaining bytes.
  b[14] ^= 1;
  EXPECT_NE(VARDANEMAPHASH(a), VARDANEMAPHASH(b));
}

class MapReadFile : public ScratchTest {};

TEST_F(MapReadFile, ReadsWholeFilesOf110To65536Bytes) {
  struct Case {
    const char* what;
    size_t size;
    bool ok;
  };
  const Case cases[] = {
      {"empty", 0, false}, {"109 bytes", 109, false}, {"110 bytes", 110, true},
      {"65,536 bytes", 65536, true}, {"65,537 bytes", 65537, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The filler is no valid map: the file reader judges the size and leaves the content to the
    // parser.
    const Bytes written(c.size, 0x5A);
    writeBytes(scratchPath("m.vdm"), written);
    // Old content must be gone afterwards, both when the file is read and when it is refused.
    Bytes out = {1, 2, 3};
    EXPECT_EQ(VARDANEMAPREADFILE(scratchPath("m.vdm"), out), c.ok);
    EXPECT_EQ(out, c.ok ? written : Bytes{});
  }
  // A 110-byte file reads but does not parse: one object needs 176 bytes.
  Bytes header = MAPFIXTUREBYTES();
  header.resize(110);
  writeBytes(scratchPath("short.vdm"), header);
  Bytes out;
  ASSERT_TRUE(VARDANEMAPREADFILE(scratchPath("short.vdm"), out));
  EXPECT_FALSE(parses(out));

  out = {9};
  EXPECT_FALSE(VARDANEMAPREADFILE("", out));
  EXPECT_TRUE(out.empty());
  EXPECT_FALSE(VARDANEMAPREADFILE(scratchPath("missing.vdm"), out));
  std::filesystem::create_directory(scratchPath("folder.vdm"));
  EXPECT_FALSE(VARDANEMAPREADFILE(scratchPath("folder.vdm"), out));
  // Opening a pipe for reading normally blocks until a writer comes, and none ever does here, so a
  // reader that simply opened it would hang the test.
  ASSERT_EQ(::mkfifo(scratchPath("pipe.vdm").c_str(), 0600), 0);
  EXPECT_FALSE(VARDANEMAPREADFILE(scratchPath("pipe.vdm"), out));  // refused, never waits
}

// The fuzz target's seeds: the valid maps its runs start from are accepted,
// and every other seed is one of the reader's refusals (named by what is
// wrong with it), so that a seed meant to be refused that the reader takes
// fails here.
TEST(MapReader, FuzzSeedsAreAcceptedOrRefusedAsNamed) {
  const std::filesystem::path seeds = std::filesystem::path(VARDANE_GOLDEN_DATA_DIR) / ".." / ".." / "fuzz" /
                                      "corpus" / "mapparse";
  const std::set<std::string> valid = {"full", "hazards", "nonparticipant", "ridge_v1", "ridge_v2"};
  int accepted = 0, refused = 0;
  for (const auto& entry : std::filesystem::directory_iterator(seeds)) {
    SCOPED_TRACE(entry.path().string());
    Bytes bytes;
    const bool read = VARDANEMAPREADFILE(entry.path().string(), bytes);
    // A seed can be refused at either stage, by the file reader for its size or by the parser, and
    // both count as refused.
    const bool ok = read && parses(bytes);
    const bool meant = valid.count(entry.path().filename().string()) != 0;
    EXPECT_EQ(ok, meant);
    ++(ok ? accepted : refused);
  }
  // The loop sees only files that exist, so this count is what notices a missing valid seed.
  EXPECT_EQ(accepted, static_cast<int>(valid.size()));
  // Without this, a folder holding nothing but the valid seeds would pass.
  EXPECT_GE(refused, 1);
}
