/*
 * Checks the built-in ship table and the functions around it: lookup by code, clearing, comparison
 * and the setters that fill a record group by group. The golden rows are parsed from text into 47
 * integers and 17 device kinds, then compared through member pointers with what the lookup
 * returns. Later tests use looked-up records as known starting points, so when the golden test
 * fails, failures further down may have the same cause. Each test builds its own records and
 * shares only the constant tables, so the tests can run in any order.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "ships/definitions.h"

namespace {

// The expected values, typed a second time and laid out differently from the
// table in definitions.cpp: every row lists the 47 integers in the record's
// declaration order, in groups separated by "|" ("-" for a group of zeros),
// and the reliabilities in the built-in ship classes' own notation ("-"
// absent, "(n)" kept but not installed).
struct GoldenRow {
  // Upper-case code as the lookup returns it. It serves as search key, as expected CODE and as
  // trace text in failures.
  const char* code;
  // Thirteen groups that expand to 47 integers. In the SVC-CUTTER row the ninth group "1 7 4"
  // lands at indexes 22 to 24, which are PULSERENERGY, PULSERDAMAGE and PULSERROUNDS.
  const char* values;
  // Seventeen words, one for each device kind, so the position of a word is the index into
  // INSTALLED and RELIABILITY. An absent device still needs its "-", or the words after it would
  // shift to the wrong kinds.
  const char* reliability;
};

// warp 4 | sensors 3 | masking 3 | impulse 2 | deflector 3 | damage control 2 |
// transporter 3 | tractor 2 | pulser 3 | disruptor 4 | drone 7 (lock first) |
// plasma 7 | photon 4
const int kGroupSizes[] = {4, 3, 3, 2, 3, 2, 3, 2, 3, 4, 7, 7, 4};

// The row order is checked too: row i must carry the code that SHIPDEFINITIONCODEAT(i) returns. A
// new ship class therefore needs its row at the same position as in the table, and
// SHIPDEFINITIONCOUNT must equal the number of rows. Long rows rely on adjacent string literals
// being joined, so a literal that ends in the middle of the row must end with its "|".
const GoldenRow kGolden[] = {
    {"SVC-CUTTER", "32 8 8 2|1 300 90|-|1 4|4 70 94|1 7|2 5 6|2 5|1 7 4|-|-|-|3 14 3 92",
     "94 96 94 96 96 94 96 94 96 96 94 94 94 - 90 - -"},
    {"BST-TENDER", "28 12 6 2|1 300 90|-|1 4|5 100 94|1 9|2 9 12|2 9|1 6 3|-|-|-|3 16 2 92",
     "94 96 94 96 96 94 96 94 96 96 94 94 94 - 90 - -"},
    {"KST-GUARD", "34 6 10 3|1 300 90|-|1 4|4 60 94|1 5|2 5 4|2 5|1 10 6|2 12 3 92|0 10 6 2 12 9 260|-|3 18 4 92",
     "94 96 94 96 96 94 96 94 96 96 94 94 94 94 90 92 -"},
    {"RIM-RELAY", "48 18 0 0|1 300 90|4 80 90|1 4|8 180 94|1 10|2 5 8|2 5|1 8 8|3 18 6 94|-|-|3 20 6 92",
     "94 96 94 96 96 94 96 94 96 96 94 94 94 96 90 - 96"},
    {"FSB", "50 30 0 0|-|-|2 4|10 200 95|1 10|2 10 50|2 6|2 20 12|-|0 24 10 4 40 8 200|-|4 32 8 95",
     "- 95 95 95 95 90 90 95 95 98 - 95 95 - - 85 -"},
    {"FBB", "50 10 10 4|1 300 95|10 96 96|1 6|5 100 98|1 8|2 6 10|2 4|1 10 10|-|0 12 12 6 60 10 400|-|4 20 12 98",
     "95 95 95 98 95 90 90 98 95 95 - 95 95 - - 90 90"},
    {"FCA", "35 5 8 3|-|-|1 4|5 60 90|1 6|2 4 8|2 2|1 8 6|-|-|-|4 16 4 95",
     "90 90 90 90 90 90 90 90 90 95 - 90 90 - - - -"},
    {"FCX", "60 20 10 4|2 350 98|-|4 4|5 100 95|1 8|2 10 10|2 6|2 12 10|-|-|-|4 30 6 98",
     "98 99 97 99 97 95 99 95 97 98 97 98 97 - - - -"},
    {"FDD", "20 5 8 2|-|-|1 4|5 60 90|1 5|2 2 5|2 1|1 8 6|-|0 8 10 2 20 10 200|-|4 16 2 90",
     "90 90 90 90 90 90 90 90 90 90 - 90 90 - - 90 -"},
    {"FFF", "20 4 8 1|-|-|1 4|4 50 90|1 4|1 1 3|2 1|1 8 5|-|0 8 10 2 20 10 200|-|4 16 1 90",
     "90 90 90 90 90 90 90 90 90 90 - 90 90 - - (90) -"},
    {"FXX",
     "90 0 10 1|1 500 99|1 500 99|0 0|1 500 99|1 10|1 10 20|1 10|1 30 50|1 40 20 99|0 40 50 20 208 10 1000|"
     "5 100 100 10 232 10 1000|2 50 20 99",
     "99 - 99 - 99 90 90 99 99 99 - 99 99 99 99 99 99"},
    {"KFF", "20 4 6 2|-|-|1 4|5 50 90|1 4|1 1 3|2 1|1 5 5|2 12 2 90|0 12 8 2 8 8 200|-|-",
     "80 80 80 80 80 80 80 90 90 90 - 90 - 90 - 85 -"},
    {"KBB", "50 20 10 4|1 300 90|-|1 6|5 120 90|0 8|2 4 10|2 4|1 10 12|4 24 4 90|0 12 8 12 120 8 400|-|4 16 4 90",
     "90 90 90 90 90 90 80 90 90 95 - 90 90 90 - 90 -"},
    {"KBC", "30 5 6 3|1 300 90|-|1 4|5 50 90|0 4|2 4 6|2 2|1 5 9|2 12 4 90|0 12 8 2 12 8 400|-|-",
     "90 90 85 90 85 85 85 90 90 90 - 90 - 90 - 85 -"},
    {"KCL", "25 5 6 3|1 300 90|-|1 4|5 50 90|0 4|2 2 4|2 1|1 5 7|2 12 2 90|0 12 8 2 8 8 200|-|-",
     "80 80 80 80 80 80 80 90 90 90 - 90 - 90 - 85 -"},
    {"CML", "30 5 4 3|1 300 90|-|0 0|3 25 80|0 3|2 2 50|-|-|-|-|-|-",
     "85 85 80 80 80 85 90 80 80 95 - 80 - - - - -"},
    {"CMS", "20 4 4 3|1 300 90|-|0 0|3 20 80|0 3|2 1 50|-|-|-|-|-|-",
     "85 85 80 80 80 85 90 80 80 95 - 80 - - - - -"},
    {"OCL", "15 5 8 1|1 300 90|-|-|5 30 90|0 4|1 4 5|-|-|-|0 12 4 4 16 6 400|-|4 12 1 90",
     "80 80 80 80 80 90 90 90 90 90 - 80 90 - - 80 -"},
    {"OFF", "15 4 8 1|1 300 90|-|-|4 30 90|0 4|1 2 3|-|-|-|0 12 8 4 16 6 400|-|4 12 1 85",
     "80 85 80 80 80 90 90 90 90 90 - 85 80 - - 80 -"},
    {"RBC",
     "30 10 6 3|1 300 90|20 100 85|1 4|5 80 90|1 5|2 4 8|2 2|1 5 8|-|0 12 4 4 16 6 400|10 50 25 2 50 10 200|-",
     "90 90 90 90 90 90 90 90 80 90 - 90 - - 80 80 70"},
    {"RCL", "20 5 6 1|1 300 85|10 100 85|-|2 40 90|0 4|1 1 5|-|-|-|0 12 4 8 8 6 400|10 50 25 1 20 10 200|-",
     "90 90 90 90 90 - 80 90 90 90 - 90 - - 75 80 80"},
    {"RFF", "18 4 6 1|1 200 85|10 100 80|-|2 30 90|0 4|1 1 3|-|-|-|0 12 4 2 8 6 400|-|-",
     "90 90 90 90 90 - 80 90 90 90 - 90 - - 70 80 (75)"},
    {"RSB",
     "60 30 0 0|1 400 98|-|2 4|10 200 95|1 10|2 6 50|2 6|2 20 8|2 12 8 90|0 24 10 8 80 8 200|"
     "25 100 50 2 100 10 200|-",
     "- 95 93 95 98 90 90 95 95 98 96 95 - 90 80 90 -"},
    {"ZCS", "30 5 8 2|1 300 90|-|-|5 50 90|0 6|2 4 5|-|-|4 24 2 90|0 12 8 8 32 8 400|-|-",
     "90 90 90 90 90 90 90 90 90 95 - 90 - 90 - 80 -"},
    {"ZFF", "20 4 8 1|1 300 90|-|-|4 50 90|0 5|1 2 3|-|-|-|0 12 8 4 16 8 400|-|4 16 1 90",
     "90 90 90 90 90 90 90 90 90 90 - 90 (90) - - 90 -"},
    {"ZI", "20 5 9 1|1 300 90|-|1 4|2 100 95|1 4|-|-|1 8 2|-|0 12 10 8 80 10 200|-|4 32 4 98",
     "90 90 98 90 90 - - 95 90 99 - 98 98 - - 90 -"},
    {"BCU", "80 20 10 4|1 300 90|-|-|5 1000 99|0 10|1 10 10|-|-|-|-|-|-",
     "99 - 99 99 99 99 99 99 99 99 - 99 - - - - -"},
    {"KSB", "40 20 0 0|1 300 90|-|-|10 250 95|0 10|2 8 50|-|-|4 24 12 88|0 24 10 12 96 8 200|-|-",
     "- 95 94 98 95 85 90 95 95 97 93 94 - 88 - 85 -"},
};

// Pairs a name for failure messages with a pointer to the member, so that one loop can read or
// change any of the integers.
struct Field { const char* name; int64_t SHIPDEFINITION::*member; };
// The order matters: entry f is compared with the f-th number of a golden row. Swapping two
// entries here would compare values with the wrong fields, and a new integer field needs an entry
// here, a number in the rows and a new group size.
const Field kFields[] = {
    {"MAINPOWER", &SHIPDEFINITION::MAINPOWER}, {"AUXPOWER", &SHIPDEFINITION::AUXPOWER},
    {"WARPSPEED", &SHIPDEFINITION::WARPSPEED}, {"WARPENERGY", &SHIPDEFINITION::WARPENERGY},
    {"SENSORENERGY", &SHIPDEFINITION::SENSORENERGY}, {"SENSORRADIUS", &SHIPDEFINITION::SENSORRADIUS},
    {"SENSORRATING", &SHIPDEFINITION::SENSORRATING}, {"MASKINGENERGY", &SHIPDEFINITION::MASKINGENERGY},
    {"MASKINGFACTOR", &SHIPDEFINITION::MASKINGFACTOR}, {"MASKINGSTRENGTH", &SHIPDEFINITION::MASKINGSTRENGTH},
    {"IMPULSEENERGY", &SHIPDEFINITION::IMPULSEENERGY}, {"IMPULSEMOVES", &SHIPDEFINITION::IMPULSEMOVES},
    {"DEFLECTORSTRENGTH", &SHIPDEFINITION::DEFLECTORSTRENGTH},
    {"DEFLECTORRESERVE", &SHIPDEFINITION::DEFLECTORRESERVE},
    {"DEFLECTORABSORPTION", &SHIPDEFINITION::DEFLECTORABSORPTION},
    {"DAMCONENERGY", &SHIPDEFINITION::DAMCONENERGY}, {"DAMCONCAPACITY", &SHIPDEFINITION::DAMCONCAPACITY},
    {"TRANSPORTERENERGY", &SHIPDEFINITION::TRANSPORTERENERGY},
    {"TRANSPORTERUSES", &SHIPDEFINITION::TRANSPORTERUSES},
    {"TRANSPORTERCAPACITY", &SHIPDEFINITION::TRANSPORTERCAPACITY},
    {"TRACTORENERGY", &SHIPDEFINITION::TRACTORENERGY}, {"TRACTORSTEPS", &SHIPDEFINITION::TRACTORSTEPS},
    {"PULSERENERGY", &SHIPDEFINITION::PULSERENERGY}, {"PULSERDAMAGE", &SHIPDEFINITION::PULSERDAMAGE},
    {"PULSERROUNDS", &SHIPDEFINITION::PULSERROUNDS}, {"DISRUPTORENERGY", &SHIPDEFINITION::DISRUPTORENERGY},
    {"DISRUPTORDAMAGE", &SHIPDEFINITION::DISRUPTORDAMAGE}, {"DISRUPTORROUNDS", &SHIPDEFINITION::DISRUPTORROUNDS},
    {"DISRUPTORACCURACY", &SHIPDEFINITION::DISRUPTORACCURACY}, {"DRONELOCK", &SHIPDEFINITION::DRONELOCK},
    {"DRONEDAMAGE", &SHIPDEFINITION::DRONEDAMAGE}, {"DRONESTRENGTH", &SHIPDEFINITION::DRONESTRENGTH},
    {"DRONERATE", &SHIPDEFINITION::DRONERATE}, {"DRONESTORE", &SHIPDEFINITION::DRONESTORE},
    {"DRONESPEED", &SHIPDEFINITION::DRONESPEED}, {"DRONERANGE", &SHIPDEFINITION::DRONERANGE},
    {"PLASMAENERGY", &SHIPDEFINITION::PLASMAENERGY}, {"PLASMADAMAGE", &SHIPDEFINITION::PLASMADAMAGE},
    {"PLASMASTRENGTH", &SHIPDEFINITION::PLASMASTRENGTH}, {"PLASMACHARGES", &SHIPDEFINITION::PLASMACHARGES},
    {"PLASMASTORE", &SHIPDEFINITION::PLASMASTORE}, {"PLASMASPEED", &SHIPDEFINITION::PLASMASPEED},
    {"PLASMARANGE", &SHIPDEFINITION::PLASMARANGE}, {"PHOTONENERGY", &SHIPDEFINITION::PHOTONENERGY},
    {"PHOTONDAMAGE", &SHIPDEFINITION::PHOTONDAMAGE}, {"PHOTONROUNDS", &SHIPDEFINITION::PHOTONROUNDS},
    {"PHOTONACCURACY", &SHIPDEFINITION::PHOTONACCURACY},
};

// Turns the text of a golden row into a flat list in the order of kFields. Mistakes in the text
// are reported with EXPECT because ASSERT needs a void function, and this one returns the list. A
// row with too few groups passes the checks in here and is caught by the caller, which asks for
// exactly 47 values.
std::vector<int64_t> ParseValues(const std::string& text) {
  std::vector<int64_t> out;
  std::stringstream groups(text);
  std::string group;
  size_t g = 0;
  while (std::getline(groups, group, '|')) {
    EXPECT_LT(g, std::size(kGroupSizes)) << "too many groups in " << text;
    // EXPECT only records the failure and carries on, so this break is what keeps g inside
    // kGroupSizes.
    if (g >= std::size(kGroupSizes)) break;
    // Remembers the length before the group, so that the check below counts only the numbers this
    // group added.
    const size_t before = out.size();
    // A lone "-" stands for the whole group: as the drone group it adds seven zeros, as the
    // impulse group two. This keeps the later groups at their fixed indexes.
    if (group == "-") {
      out.insert(out.end(), static_cast<size_t>(kGroupSizes[g]), 0);
    } else {
      std::stringstream numbers(group);
      int64_t v;
      while (numbers >> v) out.push_back(v);
    }
    // Checked for each group rather than only in total, since one number too many in one group and
    // one too few in the next would still add up to 47.
    EXPECT_EQ(out.size() - before, static_cast<size_t>(kGroupSizes[g])) << "group " << g << " of " << text;
    ++g;
  }
  return out;
}

// installed flag and reliability per kind from that notation.
void ParseReliability(const std::string& text, int64_t (&installed)[17], int64_t (&reliability)[17]) {
  std::stringstream words(text);
  std::string w;
  int k = 0;
  while (words >> w) {
    // Must come before the writes below, as an eighteenth word would otherwise be stored past the
    // end of both arrays.
    ASSERT_LT(k, 17) << text;
    if (w == "-") {
      installed[k] = 0;
      // An absent device must have reliability 0 as well as a cleared flag, which sets it apart
      // from one that is kept but not installed.
      reliability[k] = 0;
    } else if (w.front() == '(') {
      installed[k] = 0;
      // Drops the two brackets: "(90)" has four characters, so substr(1, 2) gives "90". In the FFF
      // row this is word 15, counted from 0, which expects INSTALLED[15] to be 0 and
      // RELIABILITY[15] to be 90.
      reliability[k] = std::stoll(w.substr(1, w.size() - 2));
    } else {
      // Set flags are -1 in these records, not 1, and the test compares the exact value.
      installed[k] = -1;
      reliability[k] = std::stoll(w);
    }
    ++k;
  }
  // Too few words would leave the last kinds unset, so the count has to be exact.
  ASSERT_EQ(k, 17) << text;
}

}  // namespace

TEST(ShipDefinitions, GoldenTableEveryFieldOfEveryRow) {
  // Both sizes are checked before the loop, because kGolden is indexed up to SHIPDEFINITIONCOUNT
  // and kFields up to 47.
  ASSERT_EQ(std::size(kFields), 47u);
  ASSERT_EQ(std::size(kGolden), static_cast<size_t>(SHIPDEFINITIONCOUNT));
  for (int64_t i = 0; i < SHIPDEFINITIONCOUNT; ++i) {
    const GoldenRow& row = kGolden[i];
    SCOPED_TRACE(row.code);
    // The lookup order is the order of the built-in ship classes.
    EXPECT_EQ(SHIPDEFINITIONCODEAT(i), row.code);
    SHIPDEFINITION d;
    ASSERT_EQ(SHIPDEFINITIONFIND(row.code, d), 1);
    EXPECT_EQ(d.CODE, row.code);
    EXPECT_EQ(d.DEFINED, -1);
    const std::vector<int64_t> values = ParseValues(row.values);
    ASSERT_EQ(values.size(), 47u);
    // EXPECT lets the loop go on, so one run lists every wrong field of a row by name.
    for (size_t f = 0; f < 47; ++f) EXPECT_EQ(d.*kFields[f].member, values[f]) << kFields[f].name;
    int64_t installed[17], reliability[17];
    ParseReliability(row.reliability, installed, reliability);
    for (int k = 0; k < 17; ++k) {
      EXPECT_EQ(d.INSTALLED[k], installed[k]) << "installed flag of device kind " << k;
      EXPECT_EQ(d.RELIABILITY[k], reliability[k]) << "reliability of device kind " << k;
    }
  }
  // Both neighbours of the valid range 0 to 27 must give an empty code.
  EXPECT_TRUE(SHIPDEFINITIONCODEAT(-1).empty());
  EXPECT_TRUE(SHIPDEFINITIONCODEAT(28).empty());
}

// Blanks, tabs and line ends are dropped only at the two ends of the code, and letter case is
// ignored. What is left must equal a whole code: "FS" does not find FSB, and the inner blank of "K
// BB" is not removed.
TEST(ShipDefinitions, FindTrimsFoldsCaseAndMatchesWholeCodes) {
  struct Case { const char* what; const char* code; int64_t result; const char* found; };
  const Case cases[] = {
      {"blanks around lower case", " kbb ", 1, "KBB"},
      {"lower-case template code", "svc-cutter", 1, "SVC-CUTTER"},
      {"mixed case, tab and line end", "\tRim-Relay\r\n", 1, "RIM-RELAY"},
      {"two-letter class", "zi", 1, "ZI"},
      {"last entry", "KSB", 1, "KSB"},
      {"blank in place of the hyphen", "SVC CUTTER", 0, ""},
      {"prefix of a code", "FS", 0, ""},
      {"code with a further character", "FSB1", 0, ""},
      {"blank inside a code", "K BB", 0, ""},
      {"empty code", "", 0, ""},
      {"only blanks", "   ", 0, ""},
      {"campaign opponent template is not built in", "vdc-picket", 0, ""},
  };
  // One loop serves hits and misses. A miss must return 0 and leave a record equal to a fresh one,
  // with an empty CODE and DEFINED 0, while a hit gives the code in upper case and DEFINED -1.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SHIPDEFINITION d;
    EXPECT_EQ(SHIPDEFINITIONFIND(c.code, d), c.result);
    EXPECT_EQ(d.CODE, c.found);
    EXPECT_EQ(d.DEFINED, c.result == 1 ? -1 : 0);
    // Holds for the hits as well, since every drone group in the golden rows starts with lock 0.
    EXPECT_EQ(d.DRONELOCK, 0);
    if (c.result == 0) {
      EXPECT_TRUE(SHIPDEFINITIONEQUAL(d, SHIPDEFINITION{}));
    }
  }
}

// A failed lookup must not leave the previous ship's values behind, or a
// scenario ship with a mistyped code would silently fly as the last one found.
TEST(ShipDefinitions, UnknownCodeAfterKnownOneClearsTheRecord) {
  SHIPDEFINITION d;
  // The record has to be filled first, as a fresh one would look cleared even if the failed lookup
  // never touched it. FXY differs from FXX only in its last letter.
  ASSERT_EQ(SHIPDEFINITIONFIND("FXX", d), 1);
  EXPECT_EQ(SHIPDEFINITIONFIND("FXY", d), 0);
  EXPECT_TRUE(SHIPDEFINITIONEQUAL(d, SHIPDEFINITION{}));
}

// The two classes share many values, such as 5 for AUXPOWER and 6 for WARPSPEED, so only fields
// that differ are compared: main power 30 against 25, pulser rounds 9 against 7, disruptor rounds
// 4 against 2, drone store 12 against 8.
TEST(ShipDefinitions, KbcAndKclAreDistinctEntries) {
  SHIPDEFINITION kbc, kcl;
  ASSERT_EQ(SHIPDEFINITIONFIND("KBC", kbc), 1);
  ASSERT_EQ(SHIPDEFINITIONFIND("KCL", kcl), 1);
  EXPECT_NE(kbc.MAINPOWER, kcl.MAINPOWER);
  EXPECT_NE(kbc.PULSERROUNDS, kcl.PULSERROUNDS);
  EXPECT_NE(kbc.DISRUPTORROUNDS, kcl.DISRUPTORROUNDS);
  EXPECT_NE(kbc.DRONESTORE, kcl.DRONESTORE);
  EXPECT_NE(kbc.RELIABILITY[0], kcl.RELIABILITY[0]);
}

TEST(ShipDefinitions, InitializeClearsEverything) {
  SHIPDEFINITION d;
  // Starts from a filled record, so that the clearing has something to remove.
  ASSERT_EQ(SHIPDEFINITIONFIND("RSB", d), 1);
  SHIPDEFINITIONINITIALIZE(d);
  EXPECT_TRUE(SHIPDEFINITIONEQUAL(d, SHIPDEFINITION{}));
  EXPECT_TRUE(d.CODE.EMPTY());
}

TEST(ShipDefinitions, EqualityNoticesEachKindOfField) {
  SHIPDEFINITION a;
  // FBB is a fitting start because its device kind 16 is installed with reliability 90, so both
  // changes to index 16 below really alter the record.
  ASSERT_EQ(SHIPDEFINITIONFIND("FBB", a), 1);
  // The changes are lambdas without captures, which convert to plain function pointers.
  struct Case { const char* what; void (*change)(SHIPDEFINITION&); };
  const Case cases[] = {
      {"code", [](SHIPDEFINITION& d) { EXPECT_TRUE(d.CODE.SET("FBC")); }},
      {"first integer", [](SHIPDEFINITION& d) { d.MAINPOWER += 1; }},
      {"last integer", [](SHIPDEFINITION& d) { d.PHOTONACCURACY += 1; }},
      {"defined flag", [](SHIPDEFINITION& d) { d.DEFINED = 0; }},
      {"installed flag", [](SHIPDEFINITION& d) { d.INSTALLED[16] = 0; }},
      {"reliability", [](SHIPDEFINITION& d) { d.RELIABILITY[16] = 1; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SHIPDEFINITION b = a;
    // Shows that the copy is equal before the change, so the inequality after it can only come
    // from that change.
    EXPECT_TRUE(SHIPDEFINITIONEQUAL(a, b));
    c.change(b);
    EXPECT_FALSE(SHIPDEFINITIONEQUAL(a, b));
  }
  // Each of the 47 integers on its own, so that none is left out of the comparison.
  for (const Field& f : kFields) {
    SCOPED_TRACE(f.name);
    // A new copy for each field, or the first difference would remain and hide a later field that
    // the comparison skips.
    SHIPDEFINITION b = a;
    b.*f.member += 1;
    EXPECT_FALSE(SHIPDEFINITIONEQUAL(a, b));
  }
}

// The setters rebuild the own templates exactly: each template is the common
// profile plus its optional weapons, so the setters and the table must agree.
TEST(ShipDefinitions, SettersRebuildTheOwnTemplates) {
  struct Case {
    const char* code;
    int64_t main, aux, warp, warpEnergy, deflector, reserve, damcon, pulserDamage, pulserRounds, photonDamage,
        photonRounds;
    void (*extras)(SHIPDEFINITION&);
  };
  // SVC-CUTTER adds nothing, so the common profile alone must supply its 5 transporter uses,
  // capacity 6 and 5 tractor steps. The other templates override only what differs from that.
  const Case cases[] = {
      {"SVC-CUTTER", 32, 8, 8, 2, 4, 70, 7, 7, 4, 14, 3, [](SHIPDEFINITION&) {}},
      {"BST-TENDER", 28, 12, 6, 2, 5, 100, 9, 6, 3, 16, 2,
       [](SHIPDEFINITION& d) {
         d.TRANSPORTERUSES = 9;
         d.TRANSPORTERCAPACITY = 12;
         d.TRACTORSTEPS = 9;
       }},
      {"KST-GUARD", 34, 6, 10, 3, 4, 60, 5, 10, 6, 18, 4,
       [](SHIPDEFINITION& d) {
         d.TRANSPORTERCAPACITY = 4;
         // The arguments are energy, damage, rounds, accuracy and then reliability, giving the
         // group "2 12 3 92" and 94 for device kind 13.
         SHIPDEFINITIONSETDISRUPTOR(d, 2, 12, 3, 92, 94);
         // The lock is not among the arguments: the six values after it in the group come first,
         // from damage 10 to range 260, then the reliability 92 for kind 15.
         SHIPDEFINITIONSETDRONE(d, 10, 6, 2, 12, 9, 260, 92);
       }},
      {"RIM-RELAY", 48, 18, 0, 0, 8, 180, 10, 8, 8, 20, 6,
       [](SHIPDEFINITION& d) {
         d.TRANSPORTERCAPACITY = 8;
         SHIPDEFINITIONSETDISRUPTOR(d, 3, 18, 6, 94, 96);
         SHIPDEFINITIONSETSIGNALMASKING(d, 4, 80, 90, 96);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    SHIPDEFINITION built;
    ASSERT_TRUE(SHIPDEFINITIONSETOPENPROFILE(built, c.code, c.main, c.aux, c.warp, c.warpEnergy, c.deflector,
                                             c.reserve, c.damcon, c.pulserDamage, c.pulserRounds, c.photonDamage,
                                             c.photonRounds));
    // Has to follow the profile, which fills the same transporter and tractor fields and would
    // overwrite the overrides.
    c.extras(built);
    SHIPDEFINITION found;
    ASSERT_EQ(SHIPDEFINITIONFIND(c.code, found), 1);
    EXPECT_TRUE(SHIPDEFINITIONEQUAL(built, found));
  }
  // The drone setter clears a lock left by a loaded profile.
  SHIPDEFINITION locked;
  // A lock other than 0 is needed here, because a fresh record already holds 0 and would not show
  // whether the setter writes it.
  locked.DRONELOCK = 3;
  SHIPDEFINITIONSETDRONE(locked, 10, 6, 2, 12, 9, 260, 92);
  EXPECT_EQ(locked.DRONELOCK, 0);
}

// The plasma setter fills its group and marks kind 14 alone: a built-in class
// with its plasma group cleared is rebuilt whole. RCL and FXX together have no
// two plasma values that are equal in both.
TEST(ShipDefinitions, PlasmaSetterRebuildsTheGroup) {
  struct Case { const char* code; int64_t energy, damage, strength, charges, store, speed, range, reliability; };
  // Two rows are needed to notice swapped arguments. RCL has 10 for both energy and speed, but FXX
  // has 5 and 10; FXX has 100 for both damage and strength, but RCL has 50 and 25.
  const Case cases[] = {
      {"RCL", 10, 50, 25, 1, 20, 10, 200, 75},
      {"FXX", 5, 100, 100, 10, 232, 10, 1000, 99},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    SHIPDEFINITION found;
    ASSERT_EQ(SHIPDEFINITIONFIND(c.code, found), 1);
    SHIPDEFINITION built = found;
    // Only the plasma group and kind 14 are cleared. Everything else stays as found, so a setter
    // that wrote elsewhere would also fail the comparison.
    built.PLASMAENERGY = built.PLASMADAMAGE = built.PLASMASTRENGTH = built.PLASMACHARGES = 0;
    built.PLASMASTORE = built.PLASMASPEED = built.PLASMARANGE = 0;
    built.INSTALLED[14] = 0;
    built.RELIABILITY[14] = 0;
    SHIPDEFINITIONSETPLASMA(built, c.energy, c.damage, c.strength, c.charges, c.store, c.speed, c.range,
                            c.reliability);
    EXPECT_TRUE(SHIPDEFINITIONEQUAL(built, found));
  }
}

TEST(ShipDefinitions, SettersWriteOnlyTheirFields) {
  SHIPDEFINITION d;
  // FXX carries disruptor, drone and masking devices, so a setter that touched one of them would
  // show.
  ASSERT_EQ(SHIPDEFINITIONFIND("FXX", d), 1);
  SHIPDEFINITION expected = d;
  // The 14 values do not line up with the 17 kinds: indexes 0 to 12 go to the kinds of the same
  // number, and index 13 goes to kind 14. The one value that is not 0 sits at kind 1, which FXX
  // lacks, so its flag must turn from 0 to -1 while the others turn to 0.
  const int64_t reliability[14] = {0, 50, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
  SHIPDEFINITIONSETCONDITIONRELIABILITY(d, reliability);
  // Disruptor, drone and masking stay as they were; plasma takes the 14th value.
  for (int k = 0; k < 17; ++k) {
    if (k == 13 || k == 15 || k == 16) continue;
    expected.INSTALLED[k] = k == 1 ? -1 : 0;
    expected.RELIABILITY[k] = k == 1 ? 50 : 0;
  }
  EXPECT_TRUE(SHIPDEFINITIONEQUAL(d, expected));
}

// The limit is 16 characters, tested from both sides: 17 are refused by both setters and 16 are
// accepted. A refusal must come before any field is written, since the record still has to equal
// the KBB copy afterwards.
TEST(ShipDefinitions, CodeLongerThanTheShipRecordHoldsIsRefused) {
  SHIPDEFINITION d;
  ASSERT_EQ(SHIPDEFINITIONFIND("KBB", d), 1);
  const SHIPDEFINITION before = d;
  EXPECT_FALSE(SHIPDEFINITIONSETCOREGAMEPLAY(d, "SEVENTEEN-LETTERS", 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1));
  EXPECT_FALSE(SHIPDEFINITIONSETOPENPROFILE(d, "SEVENTEEN-LETTERS", 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1));
  EXPECT_TRUE(SHIPDEFINITIONEQUAL(d, before));
  EXPECT_TRUE(SHIPDEFINITIONSETCOREGAMEPLAY(d, "SIXTEEN-LETTERS!", 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1));
  EXPECT_EQ(d.CODE, "SIXTEEN-LETTERS!");
}
