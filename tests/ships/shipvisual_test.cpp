// Ship visual profiles: faction and hull from class character and template
// code, the palettes, and the outlines with their clamping, cap and scaling.
#include <gtest/gtest.h>

#include <string>

#include "ships/shipvisual.h"

namespace {

// Pins the ship visual functions to literal numbers: the class letter or template code picks a
// faction, the template or seed picks a hull, and the two together decide palette and outline.
// Some tests run SHIPVISUALBUILDPROFILE from end to end. Others reset a profile, set FACTION or
// HULL by hand and call a single step, so the reset has to come first. Each test owns its profile,
// and ExpectPalette compares the nine palette bytes one at a time so that a failure names the
// byte.
void ExpectPalette(const SHIPVISUALPROFILE& p, const uint8_t (&expected)[9]) {
  for (int i = 0; i < 9; ++i) EXPECT_EQ(p.PALETTE[i], expected[i]) << "palette byte " << i;
}

constexpr uint8_t DEFAULTPALETTE[9] = {180, 190, 205, 235, 240, 245, 100, 180, 255};

}  // namespace

TEST(ShipVisual, FactionOfClassAndTemplate) {
  // The position in this string is the faction number less one: F stands third, so it must give 3.
  // Reordering the letters changes what the test demands.
  const char letters[] = "BCFGKORXZ";
  for (int64_t f = 1; f <= 9; ++f) {
    EXPECT_EQ(SHIPVISUALFACTIONFORCLASS(letters[f - 1]), f);
    // Adding 32 turns an ASCII capital into its small letter, so B (66) becomes b (98) and "bxx"
    // must still come back as B.
    EXPECT_EQ(SHIPVISUALCLASSCODEFORTEMPLATE(std::string(1, static_cast<char>(letters[f - 1] + 32)) + "xx"),
              letters[f - 1]);
  }
  // The class lookup does not fold case, so b gives 0. The value B + 256 has the low byte of B,
  // and would give faction 1 if the lookup narrowed its argument to a character.
  for (int64_t other : {int64_t{0}, int64_t{-1}, int64_t{'b'}, int64_t{'A'}, int64_t{'B' + 256}, int64_t{1000}})
    EXPECT_EQ(SHIPVISUALFACTIONFORCLASS(other), 0) << other;
  EXPECT_EQ(SHIPVISUALCLASSCODEFORTEMPLATE(""), 0);
  EXPECT_EQ(SHIPVISUALCLASSCODEFORTEMPLATE("   "), 0);
  // Leading blanks are skipped before the letter is taken. Here that letter is S, which belongs to
  // no faction, so the result is 0 and not a later letter of the code.
  EXPECT_EQ(SHIPVISUALCLASSCODEFORTEMPLATE("  svc-cutter"), 0);
  EXPECT_EQ(SHIPVISUALCLASSCODEFORTEMPLATE(" kst-guard "), 'K');
}

TEST(ShipVisual, HullOfTemplate) {
  struct Case { const char* code; int64_t seed; bool station; int64_t hull; };
  // The rows also fix which rule wins. ESCORT-SB is 8 and not 3, so the SB ending beats a word;
  // SHUTTLE CARRIER is 0 and not 6; and the station flag turns FBB into 8. Seeds repeat every
  // seven: 0 and 7 both give 4, while -1 and -8 both give 7, as seed 6 does, so negative
  // remainders are brought back into 0..6.
  const Case cases[] = {
      {"KSB", 0, false, 8},          {"STATION-7", 0, false, 8},   {"FBB", 0, true, 8},
      {"sb", 0, false, 8},           {"ESCORT-SB", 0, false, 8},   {"Academy Shuttle", 0, false, 0},
      {"SVC-CUTTER", 0, false, 1},   {"deep scout", 0, false, 1},  {"SURVEY-FF", 0, false, 2},
      {"ESCORT", 0, false, 3},       {"bst-tender", 0, false, 5},  {"CARRIER", 0, false, 6},
      {"COMMAND", 0, false, 7},      {"SHUTTLE CARRIER", 0, false, 0},
      {"FFF", 0, false, 2},          {"FDD", 0, false, 3},         {"CML", 0, false, 5},
      {"CMS", 0, false, 1},          {"KBB", 0, false, 6},         {"KBC", 0, false, 7},
      {"FCA", 0, false, 4},          {"KCL", 0, false, 4},         {"ZCS", 0, false, 4},
      {"BCU", 0, false, 4},          {" fca ", 0, false, 4},
      // No word and no suffix: the seed decides, never 0 or 8.
      {"XYZ", 0, false, 4},          {"XYZ", 1, false, 3},         {"XYZ", 2, false, 1},
      {"XYZ", 3, false, 2},          {"XYZ", 4, false, 5},         {"XYZ", 5, false, 6},
      {"XYZ", 6, false, 7},          {"XYZ", 7, false, 4},         {"Q", -1, false, 7},
      {"", -8, false, 7},            {"", -7, false, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    // Several rows share the code XYZ or the empty code, so the seed is traced too, to tell them
    // apart in a failure.
    SCOPED_TRACE(c.seed);
    EXPECT_EQ(SHIPVISUALHULLFORTEMPLATE(c.code, c.seed, c.station), c.hull);
  }
}

TEST(ShipVisual, Names) {
  EXPECT_EQ(SHIPVISUALFACTIONNAME(1), "Bastion");
  EXPECT_EQ(SHIPVISUALFACTIONNAME(3), "Vardane Service");
  EXPECT_EQ(SHIPVISUALFACTIONNAME(9), "Zephyr");
  EXPECT_EQ(SHIPVISUALFACTIONNAME(0), "Unidentified");
  // Ten is the first number past Zephyr at 9, so together with 0 it fixes both ends of the named
  // range.
  EXPECT_EQ(SHIPVISUALFACTIONNAME(10), "Unidentified");
  EXPECT_EQ(SHIPVISUALFACTIONDESIGNNAME(8), "negotiated cluster");
  EXPECT_EQ(SHIPVISUALFACTIONDESIGNNAME(-1), "neutral contact");
  EXPECT_EQ(SHIPVISUALHULLNAME(7), "Command Ship");
  EXPECT_EQ(SHIPVISUALHULLNAME(9), "Unknown Hull");
  // Hull 9 lies just past the station at 8, and hull -1 just below the shuttle at 0. Both must
  // yield a usable percentage, since a zero would collapse the outline.
  EXPECT_EQ(SHIPVISUALHULLWIDTHPERCENTAGE(9), 84);
  EXPECT_EQ(SHIPVISUALHULLLENGTHPERCENTAGE(-1), 90);
}

// Each named faction and hull is the one its class letter and its name
// give: a name moved onto another number draws another ship.
TEST(ShipVisual, NamedCodesReadTheirOwnRows) {
  struct Faction { int64_t faction; int64_t letter; const char* name; };
  // The row with A stands for no faction: A is not among the nine letters, so the lookup must give
  // SHIPVISUALFACTIONNONE.
  const Faction factions[] = {
      {SHIPVISUALFACTIONBASTION, 'B', "Bastion"}, {SHIPVISUALFACTIONCAIRN, 'C', "Cairn"},
      {SHIPVISUALFACTIONSERVICE, 'F', "Vardane Service"}, {SHIPVISUALFACTIONGALE, 'G', "Gale"},
      {SHIPVISUALFACTIONKESTREL, 'K', "Kestrel"}, {SHIPVISUALFACTIONORISON, 'O', "Orison"},
      {SHIPVISUALFACTIONRIME, 'R', "Rime"}, {SHIPVISUALFACTIONANOMALY, 'X', "Anomaly"},
      {SHIPVISUALFACTIONZEPHYR, 'Z', "Zephyr"}, {SHIPVISUALFACTIONNONE, 'A', "Unidentified"},
  };
  for (const Faction& f : factions) {
    SCOPED_TRACE(f.name);
    EXPECT_EQ(SHIPVISUALFACTIONFORCLASS(f.letter), f.faction);
    EXPECT_EQ(SHIPVISUALFACTIONNAME(f.faction), f.name);
  }
  struct Hull { int64_t hull; const char* code; const char* name; };
  const Hull hulls[] = {
      {SHIPVISUALHULLSHUTTLE, "SHUTTLE", "Shuttle"},       {SHIPVISUALHULLSCOUT, "SCOUT", "Scout"},
      {SHIPVISUALHULLSURVEYFRIGATE, "FF", "Survey Frigate"}, {SHIPVISUALHULLESCORT, "DD", "Escort"},
      {SHIPVISUALHULLCRUISER, "CA", "Cruiser"},          {SHIPVISUALHULLTENDER, "TENDER", "Tender"},
      {SHIPVISUALHULLCARRIER, "CARRIER", "Carrier"},     {SHIPVISUALHULLCOMMANDSHIP, "BC", "Command Ship"},
      {SHIPVISUALSTATIONHULL, "SB", "Station"},
  };
  for (const Hull& h : hulls) {
    SCOPED_TRACE(h.name);
    // Seed 0 by itself selects hull 4, so a row whose word or ending was no longer recognised
    // would come back as the cruiser.
    EXPECT_EQ(SHIPVISUALHULLFORTEMPLATE(h.code, 0, false), h.hull);
    EXPECT_EQ(SHIPVISUALHULLNAME(h.hull), h.name);
  }
}

TEST(ShipVisual, TenderOfTheBastion) {
  SHIPVISUALPROFILE p;
  // Class character 0 names no faction, so the B of the padded template decides. The word TENDER
  // gives hull 5, although seed 3 alone would give 2.
  ASSERT_TRUE(SHIPVISUALBUILDPROFILE("  BST-TENDER  ", 0, 3, false, p));
  EXPECT_EQ(p.FACTION, 1);
  EXPECT_EQ(p.HULL, 5);
  ExpectPalette(p, {225, 82, 54, 255, 184, 72, 255, 64, 32});
  // The Bastion outline at 100 % width and 80 % length.
  const int64_t x[12] = {-44, 44, 78, 100, 94, 55, 24, -24, -55, -94, -100, -78};
  const int64_t y[12] = {-82, -82, -54, -8, 70, 88, 70, 70, 88, 70, -8, -54};
  // This stops the test if the count is wrong, because the loop below reads twelve points and
  // would otherwise compare entries that were never added.
  ASSERT_EQ(p.POINTCOUNT, 12);
  for (int i = 0; i < 12; ++i) {
    EXPECT_EQ(p.OUTLINEX[i], x[i]) << i;
    EXPECT_EQ(p.OUTLINEY[i], y[i] * 80 / 100) << i;
  }
  EXPECT_EQ(p.OUTLINEY[0], -65);  // -82 * 80 / 100 = -65.6, truncated
}

TEST(ShipVisual, ClassCharacterWinsOverTheTemplate) {
  SHIPVISUALPROFILE p;
  // The template's own letter X would give faction 8, but K overrides it. The hull still comes
  // from the template and seed: XYZ with seed 0 is 4.
  ASSERT_TRUE(SHIPVISUALBUILDPROFILE("XYZ", 'K', 0, false, p));
  EXPECT_EQ(p.FACTION, 5);
  EXPECT_EQ(p.HULL, 4);
  ASSERT_TRUE(SHIPVISUALBUILDPROFILE("XYZ", 'q', 0, false, p));
  EXPECT_EQ(p.FACTION, 8);  // the template's X, since q is no faction
}

TEST(ShipVisual, ScalingTruncatesTowardZero) {
  SHIPVISUALPROFILE p;
  SHIPVISUALRESETPROFILE(p);
  p.HULL = 0;  // 62 % wide, 72 % long
  SHIPVISUALADDOUTLINEPOINT(p, -44, -82);
  SHIPVISUALADDOUTLINEPOINT(p, 44, 99);
  // Multiplying comes before the integer division by 100, so 99 * 72 / 100 is 7128 / 100 = 71.
  // Rounding down instead of toward zero would move only the negative coordinates and make the
  // outline lopsided.
  SHIPVISUALSCALEFACTIONOUTLINEFORHULL(p);
  EXPECT_EQ(p.OUTLINEX[0], -27);  // -27.28, not -28
  EXPECT_EQ(p.OUTLINEY[0], -59);  // -59.04
  EXPECT_EQ(p.OUTLINEX[1], 27);
  EXPECT_EQ(p.OUTLINEY[1], 71);   // 71.28
  // Faction 3 on a scout: 50 % across, 100 % along.
  SHIPVISUALRESETPROFILE(p);
  p.FACTION = 3;
  p.HULL = 1;
  SHIPVISUALBUILDFACTIONOUTLINE(p);
  ASSERT_EQ(p.POINTCOUNT, 12);
  EXPECT_EQ(p.OUTLINEX[2], 34);   // (68, -28)
  EXPECT_EQ(p.OUTLINEY[2], -28);
  // Built again on the same profile, the outline replaces the one there.
  SHIPVISUALBUILDFACTIONOUTLINE(p);
  // Had the second build appended its points, the count would have run on to the cap of 16, so 12
  // shows that it starts over.
  EXPECT_EQ(p.POINTCOUNT, 12);
  EXPECT_EQ(p.OUTLINEX[2], 34);
}

TEST(ShipVisual, NeutralShipGetsTheHullOutline) {
  SHIPVISUALPROFILE p;
  // Y is no faction letter, so the profile stays neutral and keeps the default palette, while the
  // word CARRIER still selects hull 6.
  ASSERT_TRUE(SHIPVISUALBUILDPROFILE("Y-CARRIER", 0, 0, false, p));
  EXPECT_EQ(p.FACTION, 0);
  EXPECT_EQ(p.HULL, 6);
  ExpectPalette(p, DEFAULTPALETTE);
  const int64_t x[12] = {0, 22, 38, 88, 88, 38, 20, -20, -38, -88, -88, -38};
  const int64_t y[12] = {-95, -65, -65, -15, 75, 75, 45, 45, 75, 75, -15, -65};
  ASSERT_EQ(p.POINTCOUNT, 12);
  for (int i = 0; i < 12; ++i) {
    EXPECT_EQ(p.OUTLINEX[i], x[i]) << i;
    EXPECT_EQ(p.OUTLINEY[i], y[i]) << i;
  }
}

TEST(ShipVisual, PointsAreClampedAndCapped) {
  SHIPVISUALPROFILE p;
  SHIPVISUALRESETPROFILE(p);
  EXPECT_EQ(p.FACTION, 0);
  EXPECT_EQ(p.POINTCOUNT, 0);
  ExpectPalette(p, DEFAULTPALETTE);
  // Each axis is clamped on its own to -100..100, so the point is moved to the edge and not
  // rejected.
  SHIPVISUALADDOUTLINEPOINT(p, 150, -300);
  EXPECT_EQ(p.OUTLINEX[0], 100);
  EXPECT_EQ(p.OUTLINEY[0], -100);
  // With the clamped point at index 0, these fifteen fill indexes 1 to 15, and each holds its own
  // index as x.
  for (int i = 1; i < 16; ++i) SHIPVISUALADDOUTLINEPOINT(p, i, -i);
  ASSERT_EQ(p.POINTCOUNT, 16);
  // A point past the cap is dropped without disturbing the last one, which must still read 15 and
  // not 7.
  SHIPVISUALADDOUTLINEPOINT(p, 7, 7);  // the seventeenth point
  EXPECT_EQ(p.POINTCOUNT, 16);
  EXPECT_EQ(p.OUTLINEX[15], 15);
  // Used as an index, a negative count would write in front of the arrays. The call must leave it
  // as it is, not reset it to zero.
  p.POINTCOUNT = -3;  // a damaged count takes no point either
  SHIPVISUALADDOUTLINEPOINT(p, 1, 1);
  EXPECT_EQ(p.POINTCOUNT, -3);
}

TEST(ShipVisual, PaletteOfEveryFaction) {
  SHIPVISUALPROFILE p;
  SHIPVISUALRESETPROFILE(p);
  // Recognisable values that match no faction's colours, so any write to the palette shows up.
  SHIPVISUALSETPALETTE(p, 1, 2, 3, 4, 5, 6, 7, 8, 9);
  p.FACTION = 0;
  SHIPVISUALAPPLYFACTIONPALETTE(p);
  ExpectPalette(p, {1, 2, 3, 4, 5, 6, 7, 8, 9});  // no faction keeps its palette
  p.FACTION = 9;
  SHIPVISUALAPPLYFACTIONPALETTE(p);
  ExpectPalette(p, {54, 232, 205, 255, 220, 112, 56, 166, 255});
  p.FACTION = 7;
  SHIPVISUALAPPLYFACTIONPALETTE(p);
  ExpectPalette(p, {92, 148, 255, 210, 236, 255, 72, 232, 255});
}

TEST(ShipVisual, EveryFactionAndHullBuildsAnOutline) {
  for (int64_t f = 0; f <= 9; ++f) {
    for (int64_t h = 0; h <= 8; ++h) {
      SHIPVISUALPROFILE p;
      SHIPVISUALRESETPROFILE(p);
      p.FACTION = f;
      p.HULL = h;
      SHIPVISUALBUILDFACTIONOUTLINE(p);
      // Fewer than three points enclose no area and could not be drawn as a shape.
      EXPECT_GE(p.POINTCOUNT, 3) << f << "/" << h;
      for (int i = 0; i < p.POINTCOUNT; ++i) {
        EXPECT_LE(p.OUTLINEX[i], 100);
        EXPECT_GE(p.OUTLINEY[i], -100);
      }
    }
  }
  // An unknown hull without faction has no outline, and the build says so.
  SHIPVISUALPROFILE p;
  SHIPVISUALRESETPROFILE(p);
  // Nine is one past the last hull. The reset has left FACTION at 0, so there is no faction
  // outline to use in its place.
  p.HULL = 9;
  SHIPVISUALBUILDFACTIONOUTLINE(p);
  EXPECT_EQ(p.POINTCOUNT, 0);
}
