// The earlier-game fixture writers pinned against offsets typed here by hand
// from the layout tables of the scenario and ship files (never taken from the
// writer's own constants), so that the writer and the readers it serves
// cannot share one misreading unnoticed.
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "maps/clonepalette.h"
#include "rules/gamestate.h"
#include "rules/world.h"
#include "ships/definitions.h"
#include "ships/scenariosetup.h"
#include "support/earliergame.h"
#include "support/scratch.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Builds records in memory, turns them into file bytes and compares those with literal pairs of
// offset and value. The golden tests use one full profile and one scenario; the edge tests look up
// ready-made files by name and check the bytes that make them special. Later tests ask the ship
// definitions, the palette, the profile check and match setup whether they take the generated
// data, and the last two write to disk. A scenario is a 514-byte header, thirty 473-byte slots, a
// 120-byte tail and an optional two-byte sub-turn: 514 + 14190 + 120 + 2 = 14826.
struct BYTEAT { size_t at; int value; };

// A profile in which every field of the blocks the golden tables look at has
// its own value.
SCENARIOSHIPPROFILE goldenProfile() {
  SCENARIOSHIPPROFILE p;
  // A device block takes 10 bytes: installed 1, allocated, energy and units 2 each, then damage,
  // reliability and rating 1 each. The two bytes of a value differ, so a swapped order shows:
  // 0x1122 must land as 0x22, 0x11.
  p.DEVICES[0] = {1, 0x1122, -2, 0x0506, 7, 95, 0x33};
  // Pins the distance between blocks: the rating of device 11 belongs at 269 + 11 * 10 + 9 = 388
  // in the record, right before the weapons.
  p.DEVICES[11].RATING = 0x77;
  p.WEAPONS[0] = {1, 0x0A0B, 0x0C0D, 0x0E0F, 9, 93, 0x1516, 0x1718, 0x19};
  // Weapon blocks are 14 bytes long with the percent last, which puts this one at 389 + 2 * 14 +
  // 13 = 430 in the record.
  p.WEAPONS[2].PERCENT = 0x66;
  // Both launchers share one layout of 21 bytes, with three unread bytes between capacity and
  // speed. Separate value ranges, 0x21 to 0x31 and 0x41 to 0x51, tell the two apart if they are
  // swapped.
  p.PLASMA = {1, 0x2122, 0x2324, 0x2526, 0x2728, 0x29, 0x2A, 0x2B2C, 0x2D, 0x2E2F, 0x3031};
  p.SEEKER = {1, 0x4142, 0x4344, 0x4546, 0x4748, 0x49, 0x4A, 0x4B4C, 0x4D, 0x4E4F, 0x5051};
  return p;
}

// Two objects (a ship and a drone), a stale third slot and sub-turn 7.
EARLIERGAMESCENARIO goldenScenario() {
  EARLIERGAMESCENARIO s;
  s.DESCRIPTION = "Two";
  s.COUNT = 2;
  // Flags are -1 for yes and 0 for no. This one makes the writer append the two sub-turn bytes at
  // 14824.
  s.HASSUBTURN = -1;
  s.SUBTURN = 7;
  EARLIERGAMERECORD& ship = s.SLOTS[0];
  ship = EARLIERGAMERECORDMAKE("Ark", 'F', "BB", 0x1234, 0xFEDC);
  ship.SPEED = -3;
  // Cells run row by row, 15 to a row, with rows and columns counted from 1: (2 - 1) * 15 + (3 -
  // 1) = 17, stored at 514 + 36 + 17 = 567.
  ship.CELLS[17] = 1;  // row 2, column 3
  ship.CELLS[223] = 1;
  ship.CELLS[224] = 1;
  ship.PROFILE = goldenProfile();
  EARLIERGAMERECORD& drone = s.SLOTS[1];
  drone = EARLIERGAMERECORDMAKE("Dart", 'K', "dr", 5, 6);
  // Makes the writer store damage, strength, link, distance and range from record offset 259 on,
  // which a ship's record uses for its last cells.
  drone.TRANSIENT = -1;
  drone.DAMAGE = 0x0102;
  drone.STRENGTH = 0x0304;
  drone.LINK = -2;
  drone.DISTANCE = 5;
  drone.RANGE = 0x0708;
  // Cell 222 must survive as 9 at offset 1245, while cells 223 and 224 must give way to the damage
  // bytes 0x02 and 0x01 at 1246 and 1247.
  drone.CELLS[222] = 9;
  drone.CELLS[223] = 9;
  drone.CELLS[224] = 9;
  s.SLOTS[2] = EARLIERGAMERECORDMAKE("Old", 'R', "FF", 1, 1);
  return s;
}

// The bounds check comes before the access, since indexing past the end of a vector is undefined.
// A failed ASSERT_LT leaves this helper only; the calling test goes on.
void expectBytes(const Bytes& bytes, const std::vector<BYTEAT>& expected) {
  for (const BYTEAT& e : expected) {
    ASSERT_LT(e.at, bytes.size()) << "offset " << e.at;
    EXPECT_EQ(bytes[e.at], e.value) << "offset " << e.at;
  }
}

TEST(EarlierGameFixture, GoldenScenarioFile) {
  Bytes bytes;
  ASSERT_TRUE(EARLIERGAMESCENARIOBYTES(goldenScenario(), bytes));
  ASSERT_EQ(bytes.size(), 14826u);
  // Offsets from 0: header, slot 0 at 514, slot 1 at 987, slot 2 at 1460.
  expectBytes(bytes, {
      {0, 0x10}, {1, 'M'}, {2, 'V'}, {3, ' '}, {4, 'S'}, {12, ' '}, {13, 'F'}, {16, 'e'}, {17, 0}, {255, 0},
      {256, 3}, {257, 'T'}, {258, 'w'}, {259, 'o'}, {260, 0}, {511, 0}, {512, 2}, {513, 0},
      // slot 0, the ship
      {514, 0}, {515, 0}, {516, 'A'}, {517, 'r'}, {518, 'k'}, {519, ' '}, {535, ' '},
      {536, 'F'}, {537, 2}, {538, 'B'}, {539, 'B'}, {540, 0xFD}, {541, 0xFF},
      {542, 0x34}, {543, 0x12}, {544, 0xDC}, {545, 0xFE}, {546, 0}, {549, 0},
      {550, 0}, {567, 1}, {568, 0}, {773, 1}, {774, 1}, {775, 0}, {776, 0},
      {783, 1}, {784, 0x22}, {785, 0x11}, {786, 0xFE}, {787, 0xFF}, {788, 0x06}, {789, 0x05},
      {790, 7}, {791, 95}, {792, 0x33}, {902, 0x77},
      {903, 1}, {904, 0x0B}, {905, 0x0A}, {906, 0x0D}, {907, 0x0C}, {908, 0x0F}, {909, 0x0E},
      {910, 9}, {911, 93}, {912, 0x16}, {913, 0x15}, {914, 0x18}, {915, 0x17}, {916, 0x19}, {944, 0x66},
      {945, 1}, {946, 0x22}, {947, 0x21}, {948, 0x24}, {949, 0x23}, {950, 0x26}, {951, 0x25},
      {952, 0x28}, {953, 0x27}, {954, 0x29}, {955, 0x2A}, {956, 0x2C}, {957, 0x2B}, {958, 0x2D},
      {959, 0}, {961, 0}, {962, 0x2F}, {963, 0x2E}, {964, 0x31}, {965, 0x30},
      {966, 1}, {967, 0x42}, {968, 0x41}, {969, 0x44}, {970, 0x43}, {971, 0x46}, {972, 0x45},
      {973, 0x48}, {974, 0x47}, {975, 0x49}, {976, 0x4A}, {977, 0x4C}, {978, 0x4B}, {979, 0x4D},
      {980, 0}, {982, 0}, {983, 0x4F}, {984, 0x4E}, {985, 0x51}, {986, 0x50},
      // slot 1, the drone: its damage lies over the last two cells
      {987, 0}, {988, 0}, {989, 'D'}, {992, 't'}, {993, ' '}, {1009, 'K'}, {1010, 2}, {1011, 'd'}, {1012, 'r'},
      {1013, 0}, {1015, 5}, {1016, 0}, {1017, 6}, {1245, 9},
      {1246, 0x02}, {1247, 0x01}, {1248, 0x04}, {1249, 0x03}, {1250, 0xFE}, {1251, 0xFF},
      {1252, 5}, {1253, 0}, {1254, 0x08}, {1255, 0x07},
      // slot 2, stale beyond the count
      {1462, 'O'}, {1463, 'l'}, {1464, 'd'}, {1465, ' '}, {1482, 'R'}, {1483, 2}, {1484, 'F'}, {1485, 'F'},
      // the unread tail and the sub-turn
      {14704, 0}, {14823, 0}, {14824, 7}, {14825, 0},
  });
  // Without a sub-turn the file stops before it.
  EARLIERGAMESCENARIO s = goldenScenario();
  // Only the two sub-turn bytes go; the unread tail stays. The vector still holds the longer file,
  // so the writer has to replace its content, not append to it.
  s.HASSUBTURN = 0;
  ASSERT_TRUE(EARLIERGAMESCENARIOBYTES(s, bytes));
  EXPECT_EQ(bytes.size(), 14824u);
}

// A ship file is one record with the field offsets of a scenario slot, but it starts with 1 and 20
// where the golden slots have zeros. Subtract 514 from a slot 0 offset to get the one here: 783
// becomes 269.
TEST(EarlierGameFixture, GoldenShipFile) {
  EARLIERGAMERECORD r = EARLIERGAMERECORDMAKE("Valiant", 'F', "BB", 0, 0);
  r.PROFILE = goldenProfile();
  Bytes bytes;
  ASSERT_TRUE(EARLIERGAMESHIPBYTES(r, bytes));
  ASSERT_EQ(bytes.size(), 473u);
  expectBytes(bytes, {
      {0, 1}, {1, 20}, {2, 'V'}, {8, 't'}, {9, ' '}, {21, ' '}, {22, 'F'}, {23, 2}, {24, 'B'}, {25, 'B'},
      {269, 1}, {270, 0x22}, {271, 0x11}, {272, 0xFE}, {277, 95}, {278, 0x33}, {388, 0x77},
      {389, 1}, {390, 0x0B}, {396, 9}, {397, 93}, {402, 0x19}, {430, 0x66},
      {431, 1}, {441, 0x2A}, {442, 0x2C}, {444, 0x2D}, {448, 0x2F}, {450, 0x31}, {451, 0x30},
      {452, 1}, {462, 0x4A}, {463, 0x4C}, {465, 0x4D}, {469, 0x4F}, {471, 0x51}, {472, 0x50},
  });
}

TEST(EarlierGameFixture, WritersRefuseOverlongTexts) {
  // The ok column is the scenario writer's result. A ship file has no description, so the row with
  // 256 characters fails as a scenario and still gives a ship of 473 bytes.
  struct Case { const char* what; size_t name, description; bool ok; };
  const Case cases[] = {
      {"a name of 20 characters fills the field", 20, 0, true},
      {"a name of 21 characters does not fit", 21, 0, false},
      {"a description of 255 characters fits its length byte", 3, 255, true},
      {"a description of 256 characters does not", 3, 256, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EARLIERGAMESCENARIO s;
    s.COUNT = 1;
    s.SLOTS[0] = EARLIERGAMERECORDMAKE(std::string(c.name, 'N'), 'F', "BB", 0, 0);
    s.DESCRIPTION = std::string(c.description, 'd');
    // Old content shows that a refusal empties the output instead of leaving earlier bytes in it.
    Bytes scenario{1, 2, 3};
    EXPECT_EQ(EARLIERGAMESCENARIOBYTES(s, scenario), c.ok);
    EXPECT_EQ(scenario.empty(), !c.ok);
    Bytes ship{1, 2, 3};
    EXPECT_EQ(EARLIERGAMESHIPBYTES(s.SLOTS[0], ship), c.name <= 20);
    EXPECT_EQ(ship.size(), c.name <= 20 ? 473u : 0u);
  }
}

// The second fill changes every byte no reader looks at, and nothing else.
TEST(EarlierGameFixture, FillTouchesOnlyUnreadBytes) {
  const std::vector<EARLIERGAMEFIXTURE> edges = EARLIERGAMESCENARIOEDGES();
  const Bytes* plain = nullptr;
  const Bytes* noise = nullptr;
  for (const EARLIERGAMEFIXTURE& f : edges) {
    if (f.FILENAME == "FILLPLAIN.MV") plain = &f.BYTES;
    if (f.FILENAME == "FILLNOISE.MV") noise = &f.BYTES;
  }
  ASSERT_NE(plain, nullptr);
  ASSERT_NE(noise, nullptr);
  ASSERT_EQ(plain->size(), 14824u);
  ASSERT_EQ(noise->size(), plain->size());
  // Tells whether an offset belongs to no field. The tail is tested before the slot arithmetic,
  // which would take 14704 for the start of a 31st slot, and offsets below 514 return before the
  // subtraction, which would wrap round in size_t.
  auto unread = [](size_t at) {
    if ((at >= 17 && at < 256) || (at >= 261 && at < 512) || at >= 14704) return true;  // description "Fill"
    if (at < 514) return false;
    // The position within whichever slot this is: offset 1019 gives (1019 - 514) % 473 = 32, the
    // first of the four unread bytes after the coordinates.
    const size_t r = (at - 514) % 473;
    return r < 2 || (r >= 32 && r < 36) || (r >= 445 && r < 448) || (r >= 466 && r < 469);
  };
  size_t changed = 0;
  for (size_t at = 0; at < plain->size(); ++at) {
    if (unread(at)) {
      EXPECT_EQ((*plain)[at], 0) << "offset " << at;
      EXPECT_NE((*noise)[at], 0) << "offset " << at;
    } else {
      EXPECT_EQ((*noise)[at], (*plain)[at]) << "offset " << at;
    }
    changed += (*noise)[at] != (*plain)[at];
  }
  // The gaps 17 to 255, 261 to 511 and 14704 to 14823 hold 239, 251 and 120 bytes, and each of the
  // 30 slots has 2 + 4 + 3 + 3 = 12 unread ones: 970 in total.
  EXPECT_EQ(changed, 239u + 251u + 120u + 30u * 12u);
}

// One expected run of bytes, starting at offset at, in a file of exactly size bytes. The run must
// end within that size, because expectEdges does not check the end of it.
struct EDGE { const char* file; size_t size; size_t at; std::vector<int> bytes; };

// Looks each file up by its exact name; if two shared a name, the later one would be used. A
// missing file or a wrong size ends the helper, so the rows after it go unchecked.
void expectEdges(const std::vector<EARLIERGAMEFIXTURE>& set, const std::vector<EDGE>& edges) {
  for (const EDGE& e : edges) {
    SCOPED_TRACE(e.file);
    const EARLIERGAMEFIXTURE* found = nullptr;
    for (const EARLIERGAMEFIXTURE& f : set)
      if (f.FILENAME == e.file) found = &f;
    ASSERT_NE(found, nullptr);
    ASSERT_EQ(found->BYTES.size(), e.size);
    for (size_t k = 0; k < e.bytes.size(); ++k) EXPECT_EQ(found->BYTES[e.at + k], e.bytes[k]) << "offset " << e.at + k;
  }
}

// Each edge-case file carries its case where the layout puts it: slot i at
// 514 + 473 i, a record's name at 2, class 22, code length 23, code 24,
// speed 26, link 263.
TEST(EarlierGameFixture, ScenarioEdgeCasesSitWhereTheLayoutSays) {
  // Offsets split into slot and field: 2669 = 514 + 4 * 473 + 263 is the link in slot index 4.
  // Links count slots from 1, so the 7 in LINKSTALE.MV means slot index 6, at 3352, beyond that
  // file's count of 5.
  const std::vector<EARLIERGAMEFIXTURE> set = EARLIERGAMESCENARIOEDGES();
  expectEdges(set, {
      {"SHORT513.MV", 513, 0, {0x10, 'M', 'V'}},
      {"EMPTY514.MV", 514, 256, {0}},
      {"EMPTY514.MV", 514, 512, {0, 0}},
      {"LEN14825.MV", 14825, 14824, {5}},
      {"LEN14826.MV", 14826, 14824, {5, 0}},
      {"BADSIG.MV", 14824, 13, {'F', 'i', 'l', 'E'}},
      {"COUNT31.MV", 14824, 512, {31, 0}},
      {"TURN11.MV", 14826, 14824, {11, 0}},
      {"TURNFFFF.MV", 14826, 14824, {255, 255}},
      {"CODE3.MV", 14824, 512, {3, 0}},
      {"CODE3.MV", 14824, 1482, {'F', 3, 'B', 'B'}},
      {"DRUPPER.MV", 14824, 1482, {'F', 2, 'D', 'R'}},
      {"DRLOWER.MV", 14824, 1482, {'K', 2, 'd', 'r'}},
      {"ROBOTS.MV", 14824, 516, {'R', 'O', 'B', 'O', 'T', ' ', 'H'}},
      {"ROBOTS.MV", 14824, 989, {'R', 'o', 'b', 'o', 't', 'i', 'c', 's'}},
      {"ROBOTS.MV", 14824, 1462, {'r', 'o', 'b', 'o', 't', ' '}},
      {"ROBOTS.MV", 14824, 1935, {'K', 'i', 'r', 'k', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', 'F'}},
      {"LINKIN.MV", 14824, 512, {5, 0}},
      {"LINKIN.MV", 14824, 2430, {'d', 'r'}},
      {"LINKIN.MV", 14824, 2669, {3, 0}},
      {"LINKSTALE.MV", 14824, 512, {5, 0}},
      {"LINKSTALE.MV", 14824, 2669, {7, 0}},
      {"LINKSTALE.MV", 14824, 3354, {'K', 'o', 'r', 'a', 'k', ' '}},
      {"LINKSTALE.MV", 14824, 2881, {'G', 'o', 'n', 'e'}},
      {"LINKTWICE.MV", 14824, 512, {6, 0}},
      {"LINKTWICE.MV", 14824, 2881, {'K', 'o', 'r', 'a', 'k', ' '}},
      {"MINEOWNED.MV", 14824, 1482, {'F', 2, 'S', 'B'}},
      {"MINEOWNED.MV", 14824, 1955, {'F', 2, 'm', 'n'}},
      {"MINEOWNED.MV", 14824, 2428, {'K', 2, 'e', 'w'}},
      {"MINEORPHAN.MV", 14824, 1955, {'R', 2, 'm', 'n'}},
      {"RESUME.MV", 14826, 14824, {3, 0}},
      {"RESUME.MV", 14826, 540, {6, 0}},
      {"RESUME.MV", 14826, 1013, {0, 0}},
      {"RESUME.MV", 14826, 1482, {'K', 2, 'd', 'r', 6, 0}},
      {"RESUME.MV", 14826, 1723, {1, 0}},
  });
  // Names must be unique because the files are looked up by name and written to one folder under
  // it; insert returns false for a repeated one.
  std::set<std::string> names;
  for (const EARLIERGAMEFIXTURE& f : set) EXPECT_TRUE(names.insert(f.FILENAME).second) << f.FILENAME;
}

// The two stale-link scenarios differ from the in-count one only where the
// link and the slots it names say so: slot 7 holds object 2's record.
TEST(EarlierGameFixture, StaleSlotRepeatsItsTarget) {
  const std::vector<EARLIERGAMEFIXTURE> set = EARLIERGAMESCENARIOEDGES();
  const Bytes* stale = nullptr;
  for (const EARLIERGAMEFIXTURE& f : set)
    if (f.FILENAME == "LINKSTALE.MV") stale = &f.BYTES;
  ASSERT_NE(stale, nullptr);
  // Object 2 has index 1, so it starts at 514 + 473 = 987; slot 7 has index 6 and starts at 514 +
  // 6 * 473 = 3352. All 473 bytes must agree, since link repair looks for an object equal to the
  // stale record.
  const Bytes object2(stale->begin() + 987, stale->begin() + 987 + 473);
  const Bytes slot7(stale->begin() + 3352, stale->begin() + 3352 + 473);
  EXPECT_EQ(slot7, object2);
}

TEST(EarlierGameFixture, ShipEdgeCasesSitWhereTheLayoutSays) {
  // Lengths 472 and 474 lie one byte to either side of the valid 473. In fs.SHP the code length is
  // 1 although two characters are stored, so the length has to decide what the code is.
  expectEdges(EARLIERGAMESHIPEDGES(), {
      {"SHORT.SHP", 472, 0, {1, 20}},
      {"FBB.SHP", 473, 0, {1, 20}},
      {"FBB.SHP", 473, 22, {'F', 2, 'B', 'B'}},
      {"LONG.SHP", 474, 22, {'F', 2, 'B', 'B'}},
      {"BYTE19.SHP", 473, 0, {1, 19}},
      {"CODE0.SHP", 473, 22, {'F', 0}},
      {"CODE3.SHP", 473, 22, {'F', 3}},
      {"fsb.SHP", 473, 22, {'F', 2, 's', 'b'}},
      {"fs.SHP", 473, 22, {'F', 1, 's', 'b'}},
      {"QZZ.SHP", 473, 22, {'Q', 2, 'Z', 'Z'}},
  });
}

// The class code a ship file stands for: the class character and the code
// characters its length counts, in upper case.
std::string classCode(const Bytes& bytes) {
  std::string code(1, static_cast<char>(bytes[22]));
  // A length of 3 still adds just two characters, and a length of 1 with s and b stored after
  // class F gives FS. The bytes are unsigned, so toupper never gets a negative value, which could
  // be undefined.
  for (int k = 0; k < bytes[23] && k < 2; ++k) code += static_cast<char>(std::toupper(bytes[24 + k]));
  return code;
}

TEST(EarlierGameFixture, PaletteCodesAreKnownOrNeedNoDefinition) {
  // Planets, asteroids and the neutron star, which pass without a ship definition.
  const std::set<std::string> codeless = {"FP", "XP", "KP", "XA", "XN"};
  std::set<std::string> codes;
  for (const EARLIERGAMEFIXTURE& f : EARLIERGAMEPALETTE()) {
    SCOPED_TRACE(f.FILENAME);
    ASSERT_EQ(f.BYTES.size(), 473u);
    const std::string code = classCode(f.BYTES);
    EXPECT_TRUE(codes.insert(code).second) << code;
    SHIPDEFINITION definition;
    EXPECT_TRUE(codeless.count(code) == 1 || SHIPDEFINITIONFIND(code, definition) == 1) << code;
  }
  EXPECT_EQ(codes, (std::set<std::string>{"FBB", "KBB", "RSB", "KSB", "FSB", "FP", "XP", "KP", "XA", "XN"}));
  SHIPDEFINITION definition;
  // An unknown code has to fail, or the successful lookups above would prove nothing.
  EXPECT_EQ(SHIPDEFINITIONFIND("QZZ", definition), 0);
}

TEST(EarlierGameFixture, ManyAndDuplicateShipFiles) {
  const std::vector<EARLIERGAMEFIXTURE> many = EARLIERGAMESHIPMANY(33);
  ASSERT_EQ(many.size(), 33u);
  std::set<std::string> codes, files;
  for (const EARLIERGAMEFIXTURE& f : many) {
    ASSERT_EQ(f.BYTES.size(), 473u);
    codes.insert(classCode(f.BYTES));
    files.insert(f.FILENAME);
  }
  EXPECT_EQ(codes.size(), 33u);
  EXPECT_EQ(files.size(), 33u);
  // The first codes are those a palette takes, the rest none it does.
  for (size_t k = 0; k < many.size(); ++k) {
    const std::string code = classCode(many[k].BYTES);
    SHIPDEFINITION definition;
    // Ships and starbases are taken only when their code has a definition, other kinds without
    // one. The result must be true below index EARLIERGAMEPALETTECODES and false from there on.
    const WORLDKIND kind = CLONESCENARIOPALETTEKINDFORASSET(code);
    const bool named = kind == WORLDKIND_SHIP || kind == WORLDKIND_STARBASE;
    const bool takes = !named || SHIPDEFINITIONFIND(code, definition) == 1;
    EXPECT_EQ(takes, k < static_cast<size_t>(EARLIERGAMEPALETTECODES)) << code;
  }
  // A count of 0 asks for the duplicate case, not for an empty set: two file names with one class
  // code.
  const std::vector<EARLIERGAMEFIXTURE> twins = EARLIERGAMESHIPMANY(0);
  ASSERT_EQ(twins.size(), 2u);
  EXPECT_NE(twins[0].FILENAME, twins[1].FILENAME);
  EXPECT_EQ(classCode(twins[0].BYTES), classCode(twins[1].BYTES));
}

TEST(EarlierGameFixture, ManyScenariosInListingOrder) {
  const std::vector<EARLIERGAMEFIXTURE> many = EARLIERGAMESCENARIOMANY(129);
  ASSERT_EQ(many.size(), 129u);
  EXPECT_EQ(many.front().FILENAME, "SCEN001.MV");
  EXPECT_EQ(many.back().FILENAME, "SCEN129.MV");
  for (const EARLIERGAMEFIXTURE& f : many) {
    ASSERT_EQ(f.BYTES.size(), 14824u) << f.FILENAME;
    EXPECT_EQ(f.BYTES[512], 2) << f.FILENAME;
  }
}

TEST(EarlierGameFixture, ProfilesAreOnesMatchSetupAccepts) {
  for (int seed = 0; seed < 7; ++seed) {
    SCOPED_TRACE(seed);
    EXPECT_TRUE(GAMESCENARIOPROFILEISVALID(EARLIERGAMEPROFILEMAKE(seed)));
  }
}

// The resumable scenario's records, taken into a world by hand the way an
// earlier-game file's objects enter one (ships with their profiles, the drone
// as a projectile aimed at its link), resume in operations at the saved
// sub-turn.
TEST(EarlierGameFixture, ResumableScenarioResumes) {
  const EARLIERGAMESCENARIO s = EARLIERGAMERESUMABLE();
  ASSERT_EQ(s.COUNT, 3);
  auto world = std::make_unique<SCENARIOWORLDSTATE>();
  SCENARIOWORLDINITIALIZE(*world);
  const WORLDKIND kinds[] = {WORLDKIND_SHIP, WORLDKIND_SHIP, WORLDKIND_PROJECTILE};
  const char* codes[] = {"FBB", "KBB", "KDR"};
  for (int i = 0; i < 3; ++i) {
    const EARLIERGAMERECORD& r = s.SLOTS[i];
    WORLDOBJECT object;
    object.KIND = kinds[i];
    object.X = r.X;
    object.Y = r.Y;
    // The index must match the slot number, because names, codes, speeds, profiles and temporary
    // records sit in parallel arrays under it.
    ASSERT_EQ(WORLDADDOBJECT(world->WORLD, object), i);
    world->NAMES[i] = r.NAME;
    world->TEMPLATECODES[i] = codes[i];
    world->CLASSCHARS[i] = r.CLASSCHAR;
    // Searching with rfind at position 0 can match only at the start, so this is a prefix test.
    world->ROBOTCONTROLLED[i] = r.NAME.rfind("ROBOT ", 0) == 0 ? -1 : 0;
    world->SPEEDS[i] = r.SPEED;
    world->ORIGINALRECORD[i] = -1;
    if (kinds[i] == WORLDKIND_SHIP) {
      world->SHIPPROFILES[i] = r.PROFILE;
      world->HASSHIPPROFILE[i] = -1;
    } else {
      ASSERT_NE(r.TRANSIENT, 0);
      world->TEMPORARYRECORDS[i] = {SCENARIOTEMPORARY_DRONE, r.DAMAGE, r.STRENGTH, r.LINK, r.LINK, 0, r.DISTANCE,
                                    r.RANGE};
    }
    // WORLDADDOBJECT is given the inner world only, so the scenario's own count has to be raised
    // along with it.
    world->OBJECTCOUNT += 1;
  }
  // Setup refuses a world that holds a drone but no saved sub-turn, so both fields must be set
  // before the call.
  world->HASSAVEDSUBTURN = s.HASSUBTURN;
  world->SAVEDSUBTURN = s.SUBTURN;
  auto game = std::make_unique<GAMESTATE>();
  ASSERT_TRUE(GAMEINITIALIZESCENARIO(*game, *world));
  EXPECT_EQ(game->PHASE, PHASE_OPERATIONS);
  EXPECT_EQ(SIMULATIONGETORIGINALSUBTURNNUMBER(*game), 3);
  EXPECT_EQ(game->DRONES[2].ACTIVE, -1);
}

class EarlierGameFixtureFolder : public ScratchTest {};

// Files whose names differ in case only stay apart on disk, and every file
// lands with exactly its bytes in the test's own Data folder.
TEST_F(EarlierGameFixtureFolder, WritesEveryFileIntoData) {
  const std::vector<EARLIERGAMEFIXTURE> set = EARLIERGAMECASENAMES();
  std::string error;
  ASSERT_TRUE(EARLIERGAMEFIXTUREWRITE("Data", set, error)) << error;
  EXPECT_EQ(error, "");
  const std::vector<std::string> expected = {"b.mv", "A.MV", "c.Mv", "c.Shp", "d.shp", "E.SHP"};
  ASSERT_EQ(set.size(), expected.size());
  for (size_t k = 0; k < set.size(); ++k) {
    SCOPED_TRACE(expected[k]);
    EXPECT_EQ(set[k].FILENAME, expected[k]);
    EXPECT_EQ(readBytes(scratchPath("Data/" + expected[k])), set[k].BYTES);
  }
  size_t files = 0;
  // Each regular file adds 1. The total shows that the writer left nothing else in the folder,
  // which the comparison by name cannot tell.
  for (const auto& entry : std::filesystem::directory_iterator(scratchPath("Data"))) files += entry.is_regular_file();
  EXPECT_EQ(files, expected.size());
}

TEST_F(EarlierGameFixtureFolder, NamesTheFileItCannotWrite) {
  writeBytes(scratchPath("Data"), {1});  // a file where the folder should be
  std::string error;
  EXPECT_FALSE(EARLIERGAMEFIXTUREWRITE("Data", EARLIERGAMECASENAMES(), error));
  EXPECT_EQ(error, "cannot write Data/b.mv");
}

}  // namespace
