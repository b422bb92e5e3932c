/*
 * Pins the ship symbols down to single drawing calls. A test builds a profile with known faction,
 * hull, palette and outline, records what one drawing function sends to the backend and compares
 * the list with golden coordinates, order included. The parts are first tested alone (engines,
 * shield, hull structure, motif, selection) and then together, where their order matters too.
 * Sizes are chosen at the limits and around the steps at which integer division or a minimum
 * changes the shape. The last test reads pixels back instead, to catch bars that land one row off
 * at sizes the golden lists skip.
 */
#include "client/operations/shipsymbol.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/drawrecord.h"
#include "support/headlessdisplay.h"

namespace {

// One recorded backend call, by function name and arguments in call order.
struct CALL {
  std::string name;
  std::vector<int64_t> args;
  // Lets whole lists be compared at once; name, number of arguments, every value and the order of
  // calls must agree.
  bool operator==(const CALL&) const = default;
};

// Makes a failed comparison print calls such as BACKEND_LINE(1, 2, 3, 4, 5) instead of raw bytes.
std::ostream& operator<<(std::ostream& os, const CALL& c) {
  os << c.name << "(";
  for (size_t i = 0; i < c.args.size(); ++i) os << (i ? ", " : "") << c.args[i];
  return os << ")";
}

// Opaque colours made of the palette numbers 1 to 9 that profileOf sets: outline, detail and
// engine colour. All differ, so a part drawn in the wrong one fails.
constexpr int64_t P = 0xFF010203, S = 0xFF040506, E = 0xFF070809;

// These builders keep the golden lists short. Their arguments stand in the order of the recorded
// call, so a change in a backend signature has to be followed here.
CALL L(int64_t a, int64_t b, int64_t c, int64_t d, int64_t colour) { return {"BACKEND_LINE", {a, b, c, d, colour}}; }
CALL C(int64_t x, int64_t y, int64_t r, int64_t colour, int64_t filled) {
  return {"BACKEND_CIRCLE", {x, y, r, colour, filled}};
}
CALL R(int64_t x, int64_t y, int64_t w, int64_t h, int64_t colour, int64_t filled) {
  return {"BACKEND_RECT", {x, y, w, h, colour, filled}};
}
CALL PS(int64_t x, int64_t y, int64_t colour) { return {"BACKEND_PSET", {x, y, colour}}; }
// Three points as x and y pairs, then the colour.
CALL CV(int64_t a, int64_t b, int64_t c, int64_t d, int64_t e, int64_t f, int64_t colour) {
  return {"BACKEND_CURVE", {a, b, c, d, e, f, colour}};
}

// Lines through a chain of absolute points.
std::vector<CALL> chainOf(std::vector<std::pair<int64_t, int64_t>> points, int64_t colour) {
  std::vector<CALL> out;
  // Joins neighbours, so n points give n - 1 lines; a closed shape repeats its first point at the
  // end. Writing i + 1 < size instead of i < size - 1 keeps an empty list from wrapping round.
  for (size_t i = 0; i + 1 < points.size(); ++i)
    out.push_back(L(points[i].first, points[i].second, points[i + 1].first, points[i + 1].second, colour));
  return out;
}

// The smallest profile that draws: a triangle of three points, given in hundredths of the symbol
// size. At size 10 about (100, 100) the point (0, -100) lands on (100, 90) and (50, 50) on (105,
// 105).
SHIPVISUALPROFILE profileOf(int64_t faction, int64_t hull) {
  SHIPVISUALPROFILE p;
  // Comes first, because faction, hull, palette and outline are then set on top of the reset
  // profile.
  SHIPVISUALRESETPROFILE(p);
  p.FACTION = faction;
  p.HULL = hull;
  SHIPVISUALSETPALETTE(p, 1, 2, 3, 4, 5, 6, 7, 8, 9);
  SHIPVISUALADDOUTLINEPOINT(p, 0, -100);
  SHIPVISUALADDOUTLINEPOINT(p, 50, 50);
  SHIPVISUALADDOUTLINEPOINT(p, -50, 50);
  return p;
}

// Opens a view to draw into and records calls. Most tests draw about (100, 100), so an expected
// value is read as an offset from 100.
class ShipSymbols : public HeadlessDisplay {
 protected:
  void SetUp() override {
    HeadlessDisplay::SetUp();
    OPENVIEW(320, 200, 320, 200);
  }
  void TearDown() override {
    DRAWRECORD_STOP();
    HeadlessDisplay::TearDown();
  }
  // Runs `draw` with the recorder on and returns its calls. Only name and arguments are kept; clip
  // and text of an entry play no part in these comparisons.
  static std::vector<CALL> record(const std::function<void()>& draw) {
    DRAWRECORD_START();
    draw();
    DRAWRECORD_STOP();
    std::vector<CALL> out;
    for (const DRAWRECORDENTRY& e : DRAWRECORD_LOG()) out.push_back({e.CALL, e.ARGS});
    return out;
  }
};

TEST_F(ShipSymbols, EnginesOfEveryFactionAtSizeTwelve) {
  // t = 4, e = 109, r = 1 about (100, 100).
  const std::vector<std::vector<CALL>> golden = {
      {L(100, 107, 100, 111, E)},
      {L(92, 108, 92, 112, E), L(96, 108, 96, 112, E), L(104, 108, 104, 112, E), L(108, 108, 108, 112, E)},
      {L(100, 106, 100, 114, E), PS(96, 110, E), PS(104, 110, E)},
      {L(96, 107, 96, 112, E), L(104, 107, 104, 112, E)},
      {L(96, 107, 94, 112, E), L(104, 107, 106, 112, E)},
      {L(100, 107, 100, 113, E), L(92, 107, 92, 112, E), L(108, 107, 108, 112, E)},
      {C(96, 109, 1, E, 1), C(104, 109, 1, E, 1)},
      {L(100, 106, 100, 114, E), L(99, 109, 99, 112, E), L(101, 109, 101, 112, E)},
      {C(104, 108, 1, E, 1), PS(96, 112, E)},
      {PS(92, 109, E), PS(108, 109, E), L(100, 107, 100, 113, E)},
  };
  // Row f of the table belongs to faction f, so a new faction needs a row of its own before this
  // limit can be raised.
  for (int64_t f = 0; f <= 9; ++f) {
    const SHIPVISUALPROFILE p = profileOf(f, 0);
    EXPECT_EQ(record([&] { SHIPVISUALDRAWENGINES(100, 100, 12, p); }), golden[f]) << "faction " << f;
  }
  // A faction number without a design of its own falls back to the engines of faction 0.
  const SHIPVISUALPROFILE unknown = profileOf(12, 0);
  EXPECT_EQ(record([&] { SHIPVISUALDRAWENGINES(100, 100, 12, unknown); }), golden[0]);
}

TEST_F(ShipSymbols, ShieldsOfEveryFactionAtSizeSeven) {
  // R = 10, H = 5 about (100, 100), mode 1 in the secondary colour.
  const std::vector<CALL> octagon = chainOf(
      {{95, 90}, {105, 90}, {110, 95}, {110, 105}, {105, 110}, {95, 110}, {90, 105}, {90, 95}, {95, 90}}, S);
  // By faction. R is the size plus 3 and H half of that, rounded down, so size 7 gives 10 and 5.
  // Factions 0 and 3 share the octagon, which is why it is built once above.
  const std::vector<std::vector<CALL>> golden = {
      octagon,
      {R(90, 90, 20, 20, S, 0)},
      chainOf({{100, 90}, {110, 100}, {100, 110}, {90, 100}, {100, 90}}, S),
      octagon,
      {C(100, 100, 10, S, 0)},
      chainOf({{100, 90}, {110, 95}, {105, 110}, {100, 105}, {95, 110}, {90, 95}, {100, 90}}, S),
      {C(100, 100, 10, S, 0), C(100, 100, 8, S, 0)},
      chainOf({{100, 90}, {105, 100}, {100, 110}, {95, 100}, {100, 90}}, S),
      {L(95, 90, 105, 90, S), L(110, 95, 110, 105, S), L(105, 110, 95, 110, S), L(90, 105, 90, 95, S),
       PS(110, 90, S), PS(90, 110, S)},
      chainOf({{90, 95}, {110, 95}, {110, 105}, {105, 110}, {95, 110}, {90, 105}, {90, 95}}, S),
  };
  for (int64_t f = 0; f <= 9; ++f) {
    const SHIPVISUALPROFILE p = profileOf(f, 0);
    EXPECT_EQ(record([&] { SHIPVISUALDRAWSHIELD(100, 100, 7, p, 1, false); }), golden[f]) << "faction " << f;
  }
  // Faction 6's inner ring needs R > 9: absent at size 6.
  const SHIPVISUALPROFILE orison = profileOf(6, 0);
  // R is 6 + 3 = 9 here, just short of the condition, so the outer ring stands alone.
  EXPECT_EQ(record([&] { SHIPVISUALDRAWSHIELD(100, 100, 6, orison, 1, false); }),
            (std::vector<CALL>{C(100, 100, 9, S, 0)}));
}

// Mode 1 draws in the profile's secondary colour and mode 2 in a fixed blue; other values draw
// nothing. The plain shield ignores the faction and is one circle, its centre a pixel left of the
// ship's.
TEST_F(ShipSymbols, ShieldModesAndThePlainShield) {
  for (int64_t f = 0; f <= 9; ++f) {
    const SHIPVISUALPROFILE p = profileOf(f, 0);
    for (const int64_t mode : {0, 3, -1})
      EXPECT_TRUE(record([&] { SHIPVISUALDRAWSHIELD(100, 100, 7, p, mode, false); }).empty()) << f << " " << mode;
    // The place of the colour differs by call: third for a point, fourth for a circle, fifth for a
    // rectangle or a line. A new kind of call in a shield needs its own case in this index.
    for (const CALL& c : record([&] { SHIPVISUALDRAWSHIELD(100, 100, 7, p, 2, false); }))
      EXPECT_EQ(c.args[c.name == "BACKEND_PSET" ? 2 : (c.name == "BACKEND_RECT" ? 4 : c.name == "BACKEND_CIRCLE" ? 3 : 4)],
                0xFF5555FF)
          << "faction " << f << " " << c;
    EXPECT_EQ(record([&] { SHIPVISUALDRAWSHIELD(100, 100, 7, p, 1, true); }),
              (std::vector<CALL>{C(99, 100, 10, 0xFFAAAAAA, 0)}));
    EXPECT_EQ(record([&] { SHIPVISUALDRAWSHIELD(100, 100, 7, p, 2, true); }),
              (std::vector<CALL>{C(99, 100, 10, 0xFF5555FF, 0)}));
  }
}

// Here u is the size divided by 4 and sets the boxes and the ring of hull 2, while the lines scale
// by hundredths of the size. The dot of hull 1 keeps radius 1 at every size tested.
TEST_F(ShipSymbols, HullStructuresAtSizeTwenty) {
  // u = 5 about (100, 100).
  const std::vector<std::vector<CALL>> golden = {
      {L(96, 103, 104, 103, S), L(100, 92, 100, 108, S)},
      {L(100, 87, 100, 111, S), C(100, 95, 1, S, 1)},
      {L(95, 104, 105, 104, S), L(100, 89, 100, 110, S), C(100, 100, 5, S, 0)},
      {L(94, 104, 100, 91, S), L(106, 104, 100, 91, S), L(96, 107, 104, 107, S)},
      {L(95, 96, 105, 96, S), L(94, 106, 106, 106, S), R(98, 98, 5, 5, S, 0)},
      {R(90, 100, 5, 5, S, 0), R(105, 100, 5, 5, S, 0), L(94, 95, 106, 95, S)},
      {L(96, 91, 96, 111, S), L(104, 91, 104, 111, S), L(96, 103, 104, 103, S)},
      {L(94, 95, 100, 89, S), L(100, 89, 106, 95, S), L(95, 108, 105, 108, S)},
      {R(98, 98, 5, 5, S, 0), L(93, 100, 107, 100, S), L(100, 93, 100, 107, S)},
      {},
  };
  // Hull 9 has an empty row: a kind without a structure draws nothing and is no error.
  for (int64_t h = 0; h <= 9; ++h) {
    const SHIPVISUALPROFILE p = profileOf(0, h);
    EXPECT_EQ(record([&] { SHIPVISUALDRAWHULLSTRUCTURE(100, 100, 20, p); }), golden[h]) << "hull " << h;
  }
  // u is raised to 2 at size 4: the cruiser's box is 2 by 2 at (99, 99).
  const SHIPVISUALPROFILE cruiser = profileOf(0, 4);
  EXPECT_EQ(record([&] { SHIPVISUALDRAWHULLSTRUCTURE(100, 100, 4, cruiser); }).back(), R(99, 99, 2, 2, S, 0));
}

// Sizes 9 and 10 stand on either side of the step. Faction 1 gains its two filled squares, faction
// 3 its two boxes and faction 6 its inner circle; the remaining lines only grow with the size.
TEST_F(ShipSymbols, MotifDetailsAppearFromSizeTen) {
  struct Row {
    int64_t faction, size;
    std::vector<CALL> golden;
  };
  const Row rows[] = {
      {1, 9, {R(97, 99, 6, 3, S, 0), L(95, 97, 105, 97, S), L(94, 103, 106, 103, S)}},
      {1, 10,
       {R(97, 99, 6, 3, S, 0), L(94, 97, 106, 97, S), L(94, 104, 106, 104, S), R(94, 99, 2, 2, S, 1),
        R(104, 99, 2, 2, S, 1)}},
      {3, 9, {L(100, 94, 100, 105, S), L(96, 102, 100, 100, S), L(100, 100, 104, 102, S)}},
      {3, 10,
       {L(100, 93, 100, 105, S), L(96, 103, 100, 100, S), L(100, 100, 104, 103, S), R(97, 99, 2, 2, S, 0),
        R(101, 99, 2, 2, S, 0)}},
      {6, 9, {C(100, 100, 3, S, 0), L(100, 95, 100, 105, S), L(96, 103, 104, 97, S), L(96, 97, 104, 103, S)}},
      {6, 10,
       {C(100, 100, 3, S, 0), C(100, 100, 1, S, 0), L(100, 94, 100, 106, S), L(95, 103, 105, 97, S),
        L(95, 97, 105, 103, S)}},
      {0, 10, {L(97, 100, 103, 100, S), L(100, 97, 100, 103, S)}},
      {4, 12, {CV(93, 104, 100, 93, 108, 100, S), CV(95, 106, 100, 100, 107, 104, S), C(98, 98, 2, S, 0)}},
      // The other factions at size 10 (m = 3, k = 1; offsets n / 10 truncated).
      {2, 10,
       {L(100, 93, 102, 96, S), L(102, 96, 100, 99, S), L(100, 99, 98, 96, S), L(98, 96, 100, 93, S),
        L(100, 99, 103, 101, S), L(103, 101, 100, 104, S), L(100, 104, 97, 101, S), L(97, 101, 100, 99, S),
        L(100, 92, 100, 107, S)}},
      {4, 10, {CV(94, 103, 100, 94, 107, 100, S), CV(96, 105, 100, 100, 106, 103, S), C(99, 99, 2, S, 0)}},
      {5, 10,
       {L(94, 99, 100, 104, S), L(100, 104, 106, 99, S), L(97, 96, 100, 99, S), L(100, 99, 103, 96, S),
        L(97, 101, 100, 105, S), L(100, 105, 103, 101, S)}},
      {7, 10,
       {L(100, 93, 98, 99, S), L(100, 93, 102, 99, S), L(98, 99, 100, 105, S), L(102, 99, 100, 105, S),
        L(97, 103, 103, 103, S)}},
      {8, 10,
       {L(96, 96, 101, 99, S), L(101, 99, 99, 104, S), L(99, 104, 105, 101, S), C(101, 99, 1, S, 1),
        C(96, 96, 1, S, 1), C(105, 101, 1, S, 1)}},
      {9, 10,
       {L(100, 93, 100, 105, S), L(93, 96, 107, 96, S), L(93, 100, 107, 100, S), L(93, 96, 97, 100, S),
        L(107, 96, 103, 100, S)}},
      {12, 10, {L(97, 100, 103, 100, S), L(100, 97, 100, 103, S)}},
  };
  for (const Row& row : rows) {
    const SHIPVISUALPROFILE p = profileOf(row.faction, 0);
    EXPECT_EQ(record([&] { SHIPVISUALDRAWFACTIONMOTIF(100, 100, row.size, p); }), row.golden)
        << "faction " << row.faction << " size " << row.size;
  }
}

// Two lines at each of four corners, in a fixed yellow that does not come from the palette.
TEST_F(ShipSymbols, SelectionBrackets) {
  constexpr int64_t Y = 0xFFFFEB00;
  // Size 4: E = 9 and a = 2, raised to 3.
  EXPECT_EQ(record([] { SHIPVISUALDRAWSELECTION(100, 100, 4); }),
            (std::vector<CALL>{L(91, 91, 94, 91, Y), L(91, 91, 91, 94, Y), L(109, 91, 106, 91, Y),
                               L(109, 91, 109, 94, Y), L(91, 109, 94, 109, Y), L(91, 109, 91, 106, Y),
                               L(109, 109, 106, 109, Y), L(109, 109, 109, 106, Y)}));
  const std::vector<CALL> big = record([] { SHIPVISUALDRAWSELECTION(100, 100, 10); });
  ASSERT_EQ(big.size(), 8u);
  EXPECT_EQ(big[0], L(85, 85, 90, 85, Y));
}

// The order is part of the result, since later calls paint over earlier ones: shield, outline,
// structure, motif, engines and finally the selection.
TEST_F(ShipSymbols, TheWholeSymbolInOrder) {
  const SHIPVISUALPROFILE p = profileOf(0, 0);
  // The shield in mode 1 at size 10: R = 13 and H = 6, hence 87 to 113 with the corners at 94 and
  // 106.
  std::vector<CALL> golden = chainOf(
      {{94, 87}, {106, 87}, {113, 94}, {113, 106}, {106, 113}, {94, 113}, {87, 106}, {87, 94}, {94, 87}}, S);
  for (const CALL& c : std::vector<CALL>{
           L(100, 90, 105, 105, P), L(105, 105, 95, 105, P), L(95, 105, 100, 90, P),  // outline
           L(98, 101, 102, 101, S), L(100, 96, 100, 104, S),                          // structure
           L(97, 100, 103, 100, S), L(100, 97, 100, 103, S),                          // plus motif
           L(100, 105, 100, 109, E),                                                  // one engine line
           L(85, 85, 90, 85, 0xFFFFEB00), L(85, 85, 85, 90, 0xFFFFEB00), L(115, 85, 110, 85, 0xFFFFEB00),
           L(115, 85, 115, 90, 0xFFFFEB00), L(85, 115, 90, 115, 0xFFFFEB00), L(85, 115, 85, 110, 0xFFFFEB00),
           L(115, 115, 110, 115, 0xFFFFEB00), L(115, 115, 115, 110, 0xFFFFEB00)})
    golden.push_back(c);
  // Compared as one list, so a part that is right in itself but drawn too early or too late fails
  // as well.
  EXPECT_EQ(record([&] { SHIPVISUALDRAWPROFILE(100, 100, 10, p, 1, false, true); }), golden);
}

// Hull 8 is a station. Faction 1 is used with it because its four engine lines would be easy to
// find.
TEST_F(ShipSymbols, StationsHaveNoEngines) {
  const SHIPVISUALPROFILE p = profileOf(1, 8);
  // No shield and no selection, which leaves the motif as the last part if the engines are left
  // out.
  const std::vector<CALL> all = record([&] { SHIPVISUALDRAWPROFILE(100, 100, 12, p, 0, false, false); });
  const std::vector<CALL> engines = record([&] { SHIPVISUALDRAWENGINES(100, 100, 12, p); });
  const std::vector<CALL> motif = record([&] { SHIPVISUALDRAWFACTIONMOTIF(100, 100, 12, p); });
  ASSERT_FALSE(all.empty());
  // Engines would follow the motif, so a list that ends with the motif has none after it.
  EXPECT_EQ(std::vector<CALL>(all.end() - static_cast<ptrdiff_t>(motif.size()), all.end()), motif);
  // And no engine line may turn up anywhere earlier in the list.
  for (const CALL& c : all)
    for (const CALL& e : engines) EXPECT_NE(c, e);
}

// Sizes are brought into 4 to 32 before anything is computed, so 0 and 3 draw exactly what 4
// draws, and 40 what 32 draws.
TEST_F(ShipSymbols, SizesAreClampedAndBadOutlinesDrawNothing) {
  const SHIPVISUALPROFILE p = profileOf(6, 3);
  const auto at = [&](int64_t size) { return record([&] { SHIPVISUALDRAWPROFILE(50, 60, size, p, 1, false, true); }); };
  EXPECT_EQ(at(0), at(4));
  EXPECT_EQ(at(3), at(4));
  EXPECT_EQ(at(40), at(32));
  // Shows that the upper limit does not take hold one size too early.
  EXPECT_NE(at(31), at(32));
  // Two points enclose nothing and 17 is more than an outline may have. The whole symbol is
  // dropped then, shield and selection included, not just the outline.
  for (const int64_t count : {0, 2, 17}) {
    SHIPVISUALPROFILE bad = p;
    // Set directly, because the count itself is what the drawing has to check before it reads the
    // points.
    bad.POINTCOUNT = count;
    EXPECT_TRUE(record([&] { SHIPVISUALDRAWPROFILE(50, 60, 12, bad, 2, false, true); }).empty()) << count;
  }
}

// The short form must equal building a profile and drawing it. The rows vary the code, the class
// letter, the index and the station flag, so an argument passed in the wrong place makes the two
// lists differ.
TEST_F(ShipSymbols, DrawBuildsTheProfileOfTheObject) {
  struct Row {
    const char* code;
    int64_t classChar, index;
    bool station;
  };
  const Row rows[] = {{"", 'B', 0, false}, {"OR-7", 0, 3, false}, {"", 'Q', 5, false}, {"", 'K', 2, true}};
  for (const Row& row : rows) {
    SHIPVISUALPROFILE built;
    ASSERT_TRUE(SHIPVISUALBUILDPROFILE(row.code, row.classChar, row.index, row.station, built));
    const std::vector<CALL> direct = record([&] { SHIPVISUALDRAWPROFILE(70, 80, 15, built, 1, false, true); });
    // Two empty lists would be equal too, so the comparison below needs a symbol that really
    // draws.
    EXPECT_FALSE(direct.empty());
    EXPECT_EQ(record([&] { SHIPVISUALDRAW(70, 80, 15, row.code, row.classChar, row.index, row.station, 1, false, true); }),
              direct)
        << row.code << " " << row.classChar;
  }
}

TEST_F(ShipSymbols, EnginesOfEveryFactionAtTheSmallestAndLargestSizes) {
  struct Row {
    int64_t size;
    std::vector<std::vector<CALL>> golden;
  };
  const Row rows[] = {
      // Size 4: t = 1, e = 103, r = 1.
      {4,
       {{L(100, 101, 100, 105, E)},
        {L(98, 102, 98, 106, E), L(99, 102, 99, 106, E), L(101, 102, 101, 106, E), L(102, 102, 102, 106, E)},
        {L(100, 100, 100, 108, E), PS(99, 104, E), PS(101, 104, E)},
        {L(99, 101, 99, 106, E), L(101, 101, 101, 106, E)},
        {L(99, 101, 97, 106, E), L(101, 101, 103, 106, E)},
        {L(100, 101, 100, 107, E), L(98, 101, 98, 106, E), L(102, 101, 102, 106, E)},
        {C(99, 103, 1, E, 1), C(101, 103, 1, E, 1)},
        {L(100, 100, 100, 108, E), L(99, 103, 99, 106, E), L(101, 103, 101, 106, E)},
        {C(101, 102, 1, E, 1), PS(99, 106, E)},
        {PS(98, 103, E), PS(102, 103, E), L(100, 101, 100, 107, E)}}},
      // Size 32: t = 10, e = 124, r = 4.
      {32,
       {{L(100, 122, 100, 126, E)},
        {L(80, 123, 80, 127, E), L(90, 123, 90, 127, E), L(110, 123, 110, 127, E), L(120, 123, 120, 127, E)},
        {L(100, 121, 100, 129, E), PS(90, 125, E), PS(110, 125, E)},
        {L(90, 122, 90, 127, E), L(110, 122, 110, 127, E)},
        {L(90, 122, 88, 127, E), L(110, 122, 112, 127, E)},
        {L(100, 122, 100, 128, E), L(80, 122, 80, 127, E), L(120, 122, 120, 127, E)},
        {C(90, 124, 4, E, 1), C(110, 124, 4, E, 1)},
        {L(100, 121, 100, 129, E), L(99, 124, 99, 127, E), L(101, 124, 101, 127, E)},
        {C(110, 123, 4, E, 1), PS(90, 127, E)},
        {PS(80, 124, E), PS(120, 124, E), L(100, 122, 100, 128, E)}}},
  };
  for (const Row& row : rows)
    for (int64_t f = 0; f <= 9; ++f) {
      const SHIPVISUALPROFILE p = profileOf(f, 0);
      EXPECT_EQ(record([&] { SHIPVISUALDRAWENGINES(100, 100, row.size, p); }), row.golden[f])
          << "faction " << f << " size " << row.size;
    }
}

// At this size many offsets shrink to 0. The calls are still made, so hull 0 has a line from a
// point to itself and hull 6 draws the same column twice; skipping such lines would change these
// lists.
TEST_F(ShipSymbols, HullStructuresAtSizeFour) {
  // u = 4 \ 4 = 1, raised to 2; every normalised offset truncated toward 0.
  const std::vector<std::vector<CALL>> golden = {
      {L(100, 100, 100, 100, S), L(100, 99, 100, 101, S)},
      {L(100, 98, 100, 102, S), C(100, 99, 1, S, 1)},
      {L(99, 100, 101, 100, S), L(100, 98, 100, 102, S), C(100, 100, 2, S, 0)},
      {L(99, 100, 100, 99, S), L(101, 100, 100, 99, S), L(100, 101, 100, 101, S)},
      {L(99, 100, 101, 100, S), L(99, 101, 101, 101, S), R(99, 99, 2, 2, S, 0)},
      {R(96, 100, 2, 2, S, 0), R(102, 100, 2, 2, S, 0), L(99, 99, 101, 99, S)},
      {L(100, 99, 100, 102, S), L(100, 99, 100, 102, S), L(100, 100, 100, 100, S)},
      {L(99, 99, 100, 98, S), L(100, 98, 101, 99, S), L(99, 101, 101, 101, S)},
      {R(99, 99, 2, 2, S, 0), L(99, 100, 101, 100, S), L(100, 99, 100, 101, S)},
  };
  // Stops at 8, as the table has nine rows; the empty hull 9 is covered at the other sizes.
  for (int64_t h = 0; h <= 8; ++h) {
    const SHIPVISUALPROFILE p = profileOf(0, h);
    EXPECT_EQ(record([&] { SHIPVISUALDRAWHULLSTRUCTURE(100, 100, 4, p); }), golden[h]) << "hull " << h;
  }
}

TEST_F(ShipSymbols, HullStructuresAtSizesNineTenAndThirtyTwo) {
  // u = 2, 2 and 8; normalised offsets n * s / 100 truncated toward 0.
  struct Row {
    int64_t size;
    std::vector<std::vector<CALL>> golden;  // hull kinds 0 to 9
  };
  // Sizes 9 and 10 share u = 2, so their boxes are equal, as with hull 5, while the scaled lines
  // already move by a pixel. A mix-up of the two ways of scaling shows between these rows.
  const Row rows[] = {
      {9,
       {{L(99, 101, 101, 101, S), L(100, 97, 100, 103, S)},
        {L(100, 95, 100, 105, S), C(100, 98, 1, S, 1)},
        {L(98, 101, 102, 101, S), L(100, 96, 100, 104, S), C(100, 100, 2, S, 0)},
        {L(98, 102, 100, 96, S), L(102, 102, 100, 96, S), L(98, 103, 102, 103, S)},
        {L(98, 98, 102, 98, S), L(98, 103, 102, 103, S), R(99, 99, 2, 2, S, 0)},
        {R(96, 100, 2, 2, S, 0), R(102, 100, 2, 2, S, 0), L(98, 98, 102, 98, S)},
        {L(98, 96, 98, 105, S), L(102, 96, 102, 105, S), L(99, 101, 101, 101, S)},
        {L(98, 98, 100, 95, S), L(100, 95, 102, 98, S), L(98, 103, 102, 103, S)},
        {R(99, 99, 2, 2, S, 0), L(97, 100, 103, 100, S), L(100, 97, 100, 103, S)},
        {}}},
      {10,
       {{L(98, 101, 102, 101, S), L(100, 96, 100, 104, S)},
        {L(100, 94, 100, 105, S), C(100, 98, 1, S, 1)},
        {L(98, 102, 102, 102, S), L(100, 95, 100, 105, S), C(100, 100, 2, S, 0)},
        {L(97, 102, 100, 96, S), L(103, 102, 100, 96, S), L(98, 103, 102, 103, S)},
        {L(98, 98, 102, 98, S), L(97, 103, 103, 103, S), R(99, 99, 2, 2, S, 0)},
        {R(96, 100, 2, 2, S, 0), R(102, 100, 2, 2, S, 0), L(97, 98, 103, 98, S)},
        {L(98, 96, 98, 105, S), L(102, 96, 102, 105, S), L(98, 101, 102, 101, S)},
        {L(97, 98, 100, 95, S), L(100, 95, 103, 98, S), L(98, 104, 102, 104, S)},
        {R(99, 99, 2, 2, S, 0), L(97, 100, 103, 100, S), L(100, 97, 100, 103, S)},
        {}}},
      {32,
       {{L(93, 105, 107, 105, S), L(100, 87, 100, 113, S)},
        {L(100, 79, 100, 118, S), C(100, 92, 1, S, 1)},
        {L(92, 107, 108, 107, S), L(100, 83, 100, 117, S), C(100, 100, 8, S, 0)},
        {L(91, 107, 100, 85, S), L(109, 107, 100, 85, S), L(93, 112, 107, 112, S)},
        {L(92, 93, 108, 93, S), L(91, 110, 109, 110, S), R(96, 96, 8, 8, S, 0)},
        {R(84, 100, 8, 8, S, 0), R(108, 100, 8, 8, S, 0), L(91, 92, 109, 92, S)},
        {L(93, 85, 93, 117, S), L(107, 85, 107, 117, S), L(94, 104, 106, 104, S)},
        {L(91, 92, 100, 82, S), L(100, 82, 109, 92, S), L(92, 113, 108, 113, S)},
        {R(96, 96, 8, 8, S, 0), L(89, 100, 111, 100, S), L(100, 89, 100, 111, S)},
        {}}},
  };
  for (const Row& row : rows)
    for (int64_t h = 0; h <= 9; ++h) {
      const SHIPVISUALPROFILE p = profileOf(0, h);
      EXPECT_EQ(record([&] { SHIPVISUALDRAWHULLSTRUCTURE(100, 100, row.size, p); }), row.golden[h])
          << "hull " << h << " size " << row.size;
    }
}

TEST_F(ShipSymbols, MotifsOfEveryFactionAtTheSmallestAndLargestSizes) {
  // Size 4: m = 2 (raised), k = 1 (raised), no size-10 details. Size 32:
  // m = 10, k = 4, (2s)\3 = 21.
  struct Row {
    int64_t size;
    std::vector<std::vector<CALL>> golden;  // factions 0 to 9
  };
  // At size 32 the squares of faction 1 start at 100 - 21 = 79 and at 100 + 21 - 8 = 113, so the
  // outer edges lie 21 pixels from the centre on both sides. At size 4 the squares are missing, as
  // are the boxes of faction 3 and the inner circle of faction 6.
  const Row rows[] = {
      {4,
       {{L(99, 100, 101, 100, S), L(100, 99, 100, 101, S)},
        {R(98, 99, 4, 2, S, 0), L(98, 99, 102, 99, S), L(98, 101, 102, 101, S)},
        {L(100, 98, 101, 99, S), L(101, 99, 100, 100, S), L(100, 100, 99, 99, S), L(99, 99, 100, 98, S),
         L(100, 100, 101, 100, S), L(101, 100, 100, 101, S), L(100, 101, 99, 100, S), L(99, 100, 100, 100, S),
         L(100, 97, 100, 102, S)},
        {L(100, 98, 100, 102, S), L(99, 101, 100, 100, S), L(100, 100, 101, 101, S)},
        {CV(98, 101, 100, 98, 102, 100, S), CV(99, 102, 100, 100, 102, 101, S), C(99, 99, 2, S, 0)},
        {L(98, 100, 100, 101, S), L(100, 101, 102, 100, S), L(99, 99, 100, 100, S), L(100, 100, 101, 99, S),
         L(99, 100, 100, 102, S), L(100, 102, 101, 100, S)},
        {C(100, 100, 2, S, 0), L(100, 98, 100, 102, S), L(98, 101, 102, 99, S), L(98, 99, 102, 101, S)},
        {L(100, 97, 100, 100, S), L(100, 97, 100, 100, S), L(100, 100, 100, 102, S), L(100, 100, 100, 102, S),
         L(99, 101, 101, 101, S)},
        {L(99, 99, 100, 100, S), L(100, 100, 100, 101, S), L(100, 101, 102, 100, S), C(100, 100, 1, S, 1),
         C(99, 99, 1, S, 1), C(102, 100, 1, S, 1)},
        {L(100, 97, 100, 102, S), L(97, 99, 103, 99, S), L(98, 100, 102, 100, S), L(97, 99, 99, 100, S),
         L(103, 99, 101, 100, S)}}},
      {32,
       {{L(91, 100, 109, 100, S), L(100, 91, 100, 109, S)},
        {R(90, 95, 20, 10, S, 0), L(81, 88, 119, 88, S), L(79, 113, 121, 113, S), R(79, 99, 8, 8, S, 1),
         R(113, 99, 8, 8, S, 1)},
        {L(100, 78, 108, 87, S), L(108, 87, 100, 96, S), L(100, 96, 92, 87, S), L(92, 87, 100, 78, S),
         L(100, 96, 109, 105, S), L(109, 105, 100, 115, S), L(100, 115, 91, 105, S), L(91, 105, 100, 96, S),
         L(100, 74, 100, 123, S)},
        {L(100, 77, 100, 118, S), L(85, 109, 100, 100, S), L(100, 100, 115, 109, S), R(90, 96, 8, 8, S, 0),
         R(102, 96, 8, 8, S, 0)},
        {CV(81, 111, 98, 81, 123, 98, S), CV(85, 118, 102, 98, 119, 110, S), C(95, 95, 5, S, 0)},
        {L(80, 95, 100, 113, S), L(100, 113, 120, 95, S), L(90, 86, 100, 96, S), L(100, 96, 110, 86, S),
         L(90, 104, 100, 118, S), L(100, 118, 110, 104, S)},
        {C(100, 100, 10, S, 0), C(100, 100, 5, S, 0), L(100, 81, 100, 119, S), L(83, 110, 117, 90, S),
         L(83, 90, 117, 110, S)},
        {L(100, 76, 93, 95, S), L(100, 76, 107, 95, S), L(93, 95, 100, 117, S), L(107, 95, 100, 117, S),
         L(91, 111, 109, 111, S)},
        {L(85, 87, 105, 97, S), L(105, 97, 97, 113, S), L(97, 113, 116, 105, S), C(105, 97, 4, S, 1),
         C(85, 87, 4, S, 1), C(116, 105, 4, S, 1)},
        {L(100, 76, 100, 118, S), L(76, 88, 124, 88, S), L(78, 102, 122, 102, S), L(76, 88, 89, 102, S),
         L(124, 88, 111, 102, S)}}},
  };
  for (const Row& row : rows)
    for (int64_t f = 0; f <= 9; ++f) {
      const SHIPVISUALPROFILE p = profileOf(f, 0);
      EXPECT_EQ(record([&] { SHIPVISUALDRAWFACTIONMOTIF(100, 100, row.size, p); }), row.golden[f])
          << "faction " << f << " size " << row.size;
    }
}

// The Bastion motif drawn onto the page at sizes where its two bars fall on
// rows of their own: the lit pixels are exactly the design's shapes. The
// bars (-62, -38)-(62, -38) and (-68, 42)-(68, 42) land n·s/100 truncated
// toward zero from the centre, the frame is 2m by m from (x - m, y - m\2)
// and the squares 2k by 2k from (x - (2s)\3, y - 1) and (x + (2s)\3 - 2k,
// y - 1). At these sizes -38·s/100 falls just short of a whole row (-9.88
// at 26), so a bar moved by one unit crosses onto the next row, which the
// golden sizes 4, 9, 10, 20 and 32 never show.
TEST_F(ShipSymbols, TheBastionMotifIsItsDesignAtSizesBetweenTheGoldenOnes) {
  struct BOX {
    // Inclusive edges: a frame 2m wide ends at left + 2m - 1. For m = 4 that is 96 to 103, and 98
    // to 101 in height.
    int64_t left, top, right, bottom;  // inclusive
    // False means that just the border is lit. A bar is one row high, so top and bottom are equal.
    bool filled;
  };
  struct Row {
    int64_t size;
    std::vector<BOX> shapes;  // frame, upper bar, lower bar, left and right square
  };
  // For size 13 the left square starts at 100 - 8 = 92 and the right one at 100 + 8 - 2 = 106,
  // each 2 by 2 from row 99.
  const Row rows[] = {
      // m = 4, k = 1, (2s)\3 = 8; bars at -4.94 -> -4 (x -8.06 -> -8) and
      // 5.46 -> 5 (x -8.84 -> -8).
      {13,
       {{96, 98, 103, 101, false}, {92, 96, 108, 96, true}, {92, 105, 108, 105, true}, {92, 99, 93, 100, true},
        {106, 99, 107, 100, true}}},
      // m = 7, k = 3, (2s)\3 = 14; bars at -7.98 -> -7 (x -13.02 -> -13) and
      // 8.82 -> 8 (x -14.28 -> -14).
      {21,
       {{93, 97, 106, 103, false}, {87, 93, 113, 93, true}, {86, 108, 114, 108, true}, {86, 99, 91, 104, true},
        {108, 99, 113, 104, true}}},
      // m = 8, k = 3, (2s)\3 = 17; bars at -9.88 -> -9 (x -16.12 -> -16) and
      // 10.92 -> 10 (x -17.68 -> -17).
      {26,
       {{92, 96, 107, 103, false}, {84, 91, 116, 91, true}, {83, 110, 117, 110, true}, {83, 99, 88, 104, true},
        {111, 99, 116, 104, true}}},
  };
  const SHIPVISUALPROFILE p = profileOf(SHIPVISUALFACTIONBASTION, 0);
  for (const Row& row : rows) {
    SCOPED_TRACE(::testing::Message() << "size " << row.size);
    // Wipes the page for each size; otherwise lit pixels of the previous row would be counted as
    // wrong.
    BACKEND_CLEAR(0xFF000000);
    // Read back from a corner the motif does not reach, so the comparison does not depend on how
    // the page stores the clear colour.
    const uint32_t dark = PIXEL(0, 0);
    SHIPVISUALDRAWFACTIONMOTIF(100, 100, row.size, p);
    std::string wrong;
    int64_t wrongcount = 0;
    // Covers 40 pixels before the centre and 39 after it. The widest motif here reaches 17, so
    // stray pixels well outside the design are found too.
    for (int64_t y = 60; y < 140; ++y)
      for (int64_t x = 60; x < 140; ++x) {
        bool lit = false;
        for (const BOX& b : row.shapes) {
          const bool inside = x >= b.left && x <= b.right && y >= b.top && y <= b.bottom;
          // True along the whole extended line of an edge, so it counts only together with
          // `inside`.
          const bool edge = x == b.left || x == b.right || y == b.top || y == b.bottom;
          // Shapes may overlap or touch; a pixel is expected to be lit as soon as one of them
          // covers it.
          lit = lit || (inside && (b.filled || edge));
        }
        if ((PIXEL(x, y) != dark) == lit) continue;
        // Lists the first eight wrong pixels to keep the message short, while the count goes on.
        // In the list, unlit means that the design wants the pixel and the drawing left it dark.
        if (++wrongcount <= 8)
          wrong += " (" + std::to_string(x) + ", " + std::to_string(y) + (lit ? " unlit)" : " lit)");
      }
    EXPECT_EQ(wrongcount, 0) << "pixels against the design:" << wrong;
  }
}

}  // namespace
