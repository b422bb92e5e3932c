// Mission export: the scratch match of a campaign mission written as a
// standalone mission ("CM") or a skirmish ("MS") map and saved in the
// open-data maps directory.
#include "maps/missionexport.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "campaign/campaignfleet.h"
#include "campaign/contentlibrary.h"
#include "campaign/factions.h"
#include "campaign/missionbuild.h"
#include "campaign/playeredition.h"
#include "campaign/standalone.h"
#include "common/atomicfile.h"
#include "maps/mapwriter.h"

namespace {

// What the set-up hook does to the scratch match; reset by the fixture.
int64_t shapeObjects = 0;  // fill the world up to this many active objects
// Needs shapeObjects set as well, because the extra ships take over the last of the filled
// objects.
int64_t shapeShips = 0;    // and make this many of them ships
// Class code given to the match's first ship; empty leaves the one it has.
std::string shapeClassCode;
// World indices start at 0, so -1 is what switches this shape and the next one off.
int64_t shapeStarbase = -1;  // world index turned into a starbase that is no ship
int64_t shapeGapBefore = -1;  // world index made inactive
// Position for the first ship, applied only when shapePosition is set, since 0, 0 is itself a
// position a test may want.
double shapeX = 0, shapeY = 0;
bool shapePosition = false;

// Sites written over the world after a fleet of two, each field different
// from its neighbours'; the nebula is a hazard, whose class letter is never
// written. The ships' scan limits come first.
struct ShapedSite { WORLDKIND kind; double x, y; const char* name; uint8_t scan; int64_t classChar; };
// The station's fractions are there to be rounded: 410.4 has to come out as 410 and 77.6 as 78.
// The scan limits 1, 2, 3 and 0 differ as well, so a value taken from the wrong index shows.
constexpr ShapedSite SHAPEDSITES[] = {
    {WORLDKIND_PLANET, 120, 340, "Tesk", 1, 'P'},
    {WORLDKIND_STARBASE, 410.4, 77.6, "Ordo Station", 2, 'S'},
    {WORLDKIND_IONNEBULA, 600, 20, "Veil", 3, 'N'},
    {WORLDKIND_ASTEROIDS, 5, 6, "Belt", 0, 'A'},
};
// Differ from each other, so that swapping the two ships' limits would be noticed.
constexpr uint8_t SHAPEDSHIPSCANS[2] = {3, 1};
bool shapeSites = false;

// Applies the shapes set by the test to the match before it is exported. The order matters: sites
// reset the object count, the fill starts from that count, the extra ships take over objects the
// fill made, and the single-object edits come last so that nothing overwrites them. With no shape
// set the match stays as it is.
void shapeMatch(GAMESTATE& match) {
  if (shapeSites) {
    // Indices 0 and 1 belong to the fleet of two, so this shape fits only an export with two
    // ships.
    int64_t i = 2;
    for (const ShapedSite& site : SHAPEDSITES) {
      match.WORLD.OBJECTS[i] = WORLDOBJECT{};
      match.WORLD.OBJECTS[i].ACTIVE = VDTRUE;
      match.WORLD.OBJECTS[i].KIND = site.kind;
      match.WORLD.OBJECTS[i].X = site.x;
      match.WORLD.OBJECTS[i].Y = site.y;
      (void)match.OBJECTNAME[i].SET(site.name);
      match.SCANLIMIT[i] = site.scan;
      match.CLASSCHAR[i] = site.classChar;
      ++i;
    }
    // The count ends right after the last site, at 6, which drops any further objects the mission
    // had.
    match.WORLD.COUNT = i;
    // Scan limits are kept by world index, so each ship's is reached through its WORLDOBJECT and
    // not through its place in SHIPS.
    for (int64_t s = 0; s < 2; ++s) match.SCANLIMIT[match.SHIPS[s].WORLDOBJECT] = SHAPEDSHIPSCANS[s];
  }
  if (shapeObjects > 0) {
    for (int64_t i = match.WORLD.COUNT; i < shapeObjects; ++i) {
      match.WORLD.OBJECTS[i] = WORLDOBJECT{};
      match.WORLD.OBJECTS[i].ACTIVE = VDTRUE;
      match.WORLD.OBJECTS[i].KIND = WORLDKIND_PLANET;
      // A different x for each filler, 10 times its index, keeps them apart on the map.
      match.WORLD.OBJECTS[i].X = static_cast<double>(10 * i);
      match.WORLD.OBJECTS[i].Y = 20;
      (void)match.OBJECTNAME[i].SET("Filler " + std::to_string(i));  // a short name always fits
    }
    // Set even when the world already held more, so the count is exactly what the test asked for.
    match.WORLD.COUNT = shapeObjects;
  }
  for (int64_t j = match.SHIPCOUNT; j < shapeShips; ++j) {
    // The extra ships take the last places in the world. With 20 objects, 8 ships and one ship in
    // the match, ship 1 gets object 13 and ship 7 gets object 19.
    const int64_t w = shapeObjects - shapeShips + j;
    // A copy of the first ship has a valid class and state; the world object and the name are then
    // replaced, since two ships must not share an object.
    match.SHIPS[j] = match.SHIPS[0];
    match.SHIPS[j].WORLDOBJECT = w;
    (void)match.SHIPS[j].NAME.SET("Extra " + std::to_string(j));
    match.WORLD.OBJECTS[w].KIND = WORLDKIND_SHIP;
  }
  // Raised only after the loop, which starts from the old count. A smaller shapeShips never takes
  // ships away.
  if (shapeShips > match.SHIPCOUNT) match.SHIPCOUNT = shapeShips;
  if (!shapeClassCode.empty()) (void)match.SHIPS[0].CLASSCODE.SET(shapeClassCode);
  // Only the kind changes. The object keeps its name and place and has no ship behind it.
  if (shapeStarbase >= 0) match.WORLD.OBJECTS[shapeStarbase].KIND = WORLDKIND_STARBASE;
  if (shapeGapBefore >= 0) match.WORLD.OBJECTS[shapeGapBefore].ACTIVE = 0;
  if (shapePosition) {
    const int64_t w = match.SHIPS[0].WORLDOBJECT;
    match.WORLD.OBJECTS[w].X = shapeX;
    match.WORLD.OBJECTS[w].Y = shapeY;
  }
}

// Chosen by the test before it installs the hook. The value here is only a start and is set again
// for each step tried.
ATOMICFILESTEP exportFailingStep = ATOMICFILESTEP::RENAME;
int exportFailStep(ATOMICFILESTEP step) { return step == exportFailingStep ? ENOSPC : 0; }

// The first two bytes of a standalone record: faction and mission as raw byte values, counted from
// 0. They are appended as characters because either may be 0, and a C string would end there.
std::string recordStart(int64_t f, int64_t m) {
  std::string s;
  s += static_cast<char>(f);
  s += static_cast<char>(m);
  return s;
}

}  // namespace

// Fixture for the export tests: a test catalog, an existing map directory, and the hook that lets
// a test reshape the scratch match. The shapes are globals, so a test sets them first and then
// builds.
class MissionExport : public MissionBuildTest {
 protected:
  void SetUp() override {
    MissionBuildTest::SetUp();
    installCatalog();
    std::filesystem::create_directories(CONTENTLIBRARYOPENMAPDIRECTORY());
    // The shapes outlive a test, so they go back to their off values here; otherwise one test's
    // starbase or gap would turn up in the next.
    shapeObjects = 0;
    shapeShips = 0;
    shapeClassCode.clear();
    shapeStarbase = -1;
    shapeGapBefore = -1;
    shapePosition = false;
    shapeSites = false;
    CAMPAIGNMISSIONEXPORTSETSETUPHOOK(shapeMatch);
  }
  void TearDown() override {
    // Both hooks come off before the base tear-down, also when an assertion ended the test early
    // with a forced failure still installed.
    CAMPAIGNMISSIONEXPORTSETSETUPHOOK(nullptr);
    ATOMICFILESETFAULTHOOK(nullptr);
    MissionBuildTest::TearDown();
  }

  // Builds the map in memory and writes no file. The description is fixed, so that a test can tell
  // it from the text a standalone map gets; standalone moves from fourth place here to last in the
  // call.
  static int64_t build(int64_t f, int64_t m, int64_t fleet, int64_t standalone, VARDANEMAPSTATE& map,
                       std::string& fileName, const std::string& name = "Export name") {
    return CAMPAIGNMISSIONBUILDEXPORT(f, m, fleet, name, "Export description", fileName, map, standalone);
  }

  // Reads and parses in two steps, so it tells only whether the saved file is a valid map, without
  // the name rule of the by-name loader.
  static bool load(const std::string& path, VARDANEMAPSTATE& map) {
    std::vector<uint8_t> bytes;
    return VARDANEMAPREADFILE(path, bytes) && VARDANEMAPPARSE(map, bytes);
  }
};

TEST_F(MissionExport, FileNamesCarryKindFactionAndMission) {
  struct Case { const char* what; int64_t f, m, standalone; const char* name; };
  // The digits count from 1 while the arguments count from 0: faction 0, mission 4 gives 01 and
  // 05, and faction 8, mission 23 gives 09 and 24. "CM" is the standalone kind, "MS" the skirmish.
  const Case cases[] = {
      {"standalone, faction 0 mission 4", 0, 4, VDTRUE, "CM0105.VDM"},
      {"skirmish, faction 8 mission 23", 8, 23, VDFALSE, "MS0924.VDM"},
      {"standalone academy mission", 0, 0, VDTRUE, "CM0101.VDM"},
      {"skirmish, faction 3 mission 11", 3, 11, VDFALSE, "MS0412.VDM"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto map = std::make_unique<VARDANEMAPSTATE>();
    std::string fileName;
    ASSERT_EQ(build(c.f, c.m, 2, c.standalone, *map, fileName), VDTRUE);
    EXPECT_EQ(fileName, c.name);
    // A standalone map needs version 2 because it carries a record as trailing text, which version
    // 1 may not have. Its description is a set phrase, whatever description the caller passes.
    EXPECT_EQ(map->VERSION, c.standalone ? 2 : 1);
    EXPECT_EQ(map->DESCRIPTION, c.standalone ? "Standalone mission" : "Export description");
  }
}

TEST_F(MissionExport, AcademyMissionIsTheShuttleAndTheNextIsTheFleet) {
  // The reference matches, set up directly: the academy shuttle beside its
  // starbase, and faction 0's mission 1 fleet without opponents.
  auto shuttle = std::make_unique<GAMESTATE>();
  ASSERT_TRUE(GAMEINITIALIZEACADEMYSHUTTLE(*shuttle, CAMPAIGNFLEETLOOKUPS().CONTACTNAME));
  auto fleet = std::make_unique<GAMESTATE>();
  // The fleet size is the campaign's own count for faction 0, mission 1, which the standalone
  // export has to use in place of its argument.
  ASSERT_TRUE(GAMEINITIALIZECAMPAIGNFLEET(*fleet, CAMPAIGNGETFLEETCOUNTFORFACTION(0, 1), 1, 0, false));
  struct Case { const char* what; int64_t m; const GAMESTATE* reference; };
  const Case cases[] = {{"mission 0: academy shuttle", 0, shuttle.get()}, {"mission 1: campaign fleet", 1, fleet.get()}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto map = std::make_unique<VARDANEMAPSTATE>();
    std::string fileName;
    // The fleet count argument of 5 is not the record's and must not count.
    ASSERT_EQ(build(0, c.m, 5, VDTRUE, *map, fileName), VDTRUE);
    // One slot for each ship of the match and no more: a standalone map gets no rival patrol.
    EXPECT_EQ(map->SLOTCOUNT, c.reference->SHIPCOUNT);
    std::vector<std::string> expected, written;
    std::vector<int64_t> expectedX, writtenX;
    for (int64_t i = 0; i < c.reference->WORLD.COUNT; ++i)
      if (c.reference->WORLD.OBJECTS[i].ACTIVE) {
        // Inactive objects are left out, and names are cut to the 32 bytes a map name can hold.
        expected.push_back(c.reference->OBJECTNAME[i].STR().substr(0, 32));
        expectedX.push_back(static_cast<int64_t>(c.reference->WORLD.OBJECTS[i].X));
      }
    // An object that belongs to a ship is exported under the ship's name, not its own object name.
    // Using the world index here relies on no inactive object coming before a ship, since those
    // were skipped above.
    for (int64_t j = 0; j < c.reference->SHIPCOUNT; ++j)
      expected[c.reference->SHIPS[j].WORLDOBJECT] = c.reference->SHIPS[j].NAME.STR().substr(0, 32);
    for (int64_t i = 0; i < map->OBJECTCOUNT; ++i) {
      written.push_back(map->OBJECTS[i].NAME);
      writtenX.push_back(map->OBJECTS[i].X);
    }
    EXPECT_EQ(written, expected);
    EXPECT_EQ(writtenX, expectedX);
    EXPECT_EQ(map->TRAILINGTEXT.substr(0, 2), recordStart(0, c.m));
  }
  // The two references differ, so each case tells the set-ups apart.
  EXPECT_NE(shuttle->OBJECTNAME[1].STR(), fleet->OBJECTNAME[1].STR());
  EXPECT_NE(shuttle->WORLD.OBJECTS[1].X, fleet->WORLD.OBJECTS[1].X);
  // "SVC-SHUTTLE" is no built-in template: the faction's default stands in.
  auto map = std::make_unique<VARDANEMAPSTATE>();
  std::string fileName;
  ASSERT_EQ(build(0, 0, 1, VDTRUE, *map, fileName), VDTRUE);
  EXPECT_EQ(map->OBJECTS[shuttle->SHIPS[0].WORLDOBJECT].TEMPLATECODE, "SVC-CUTTER");
}

TEST_F(MissionExport, RecordReopensAndCarriesTheDesignOnlyWithTheDefaultScript) {
  // Faction 2's mission 5 has a design in the test catalog.
  const std::string design = TESTCATALOGDESIGNLINE(2, 5);
  // Without a design line in the catalog, the two halves of this test could not be told apart.
  ASSERT_FALSE(design.empty());
  auto map = std::make_unique<VARDANEMAPSTATE>();
  std::string fileName;
  ASSERT_EQ(build(2, 5, 1, VDTRUE, *map, fileName), VDTRUE);
  // The record is the two index bytes, then the profile line, the mission line, the design line
  // and the mission's section of the script, with a line break between each of the four texts.
  const std::string expected = recordStart(2, 5) + TESTCATALOGPROFILELINE(2) + "\n" + TESTCATALOGMISSIONLINE(2, 5) +
                               "\n" + design + "\n" + TESTBUNDLESECTION(5);
  EXPECT_EQ(map->TRAILINGTEXT, expected);
  // Begin at -1, so the values checked below can only have come from the record.
  int64_t f = -1, m = -1;
  ASSERT_EQ(CAMPAIGNCATALOGOPENSTANDALONE(map->TRAILINGTEXT, f, m), VDTRUE);
  EXPECT_EQ(f, 2);
  EXPECT_EQ(m, 5);
  // An open record is shared state that the catalog goes on using, so it is closed before the next
  // edit and build.
  CAMPAIGNCATALOGCLOSESTANDALONE();

  // With a saved edited script the record carries that script and no design.
  CAMPAIGNCATALOGUSEPLAYEREDITION(VDTRUE);
  // The added line break makes the edited text differ from the shipped section, and it has to
  // travel in the record exactly as saved.
  const std::string edited = TESTBUNDLESECTION(5) + "\n";
  ASSERT_EQ(CAMPAIGNCATALOGEDITSAVE(2, 5, TESTCATALOGMISSIONLINE(2, 5), edited), VDTRUE);
  ASSERT_EQ(build(2, 5, 1, VDTRUE, *map, fileName), VDTRUE);
  EXPECT_EQ(map->TRAILINGTEXT,
            recordStart(2, 5) + TESTCATALOGPROFILELINE(2) + "\n" + TESTCATALOGMISSIONLINE(2, 5) + "\n" + edited);
  // A design line begins with "D|", so its absence is checked on its own and not only through the
  // comparison above.
  EXPECT_EQ(map->TRAILINGTEXT.find("\nD|"), std::string::npos);
  ASSERT_EQ(CAMPAIGNCATALOGOPENSTANDALONE(map->TRAILINGTEXT, f, m), VDTRUE);
  CAMPAIGNCATALOGCLOSESTANDALONE();

  // A script of a single rule is the shortest that travels.
  const std::string oneRule = "idle|mission_start|0|dialogue|0|0|Go\n";
  ASSERT_EQ(CAMPAIGNCATALOGEDITSAVE(2, 5, TESTCATALOGMISSIONLINE(2, 5), oneRule), VDTRUE);
  ASSERT_EQ(build(2, 5, 1, VDTRUE, *map, fileName), VDTRUE);
  EXPECT_EQ(map->TRAILINGTEXT,
            recordStart(2, 5) + TESTCATALOGPROFILELINE(2) + "\n" + TESTCATALOGMISSIONLINE(2, 5) + "\n" + oneRule);
}

TEST_F(MissionExport, ObjectsAndShipsTakeTheMatchValues) {
  // A fleet of two on faction 3's mission 12, then its sites.
  auto map = std::make_unique<VARDANEMAPSTATE>();
  std::string fileName;
  ASSERT_EQ(build(3, 12, 2, VDFALSE, *map, fileName), VDTRUE);
  ASSERT_GE(map->OBJECTCOUNT, 3);
  // Two slots for the fleet and a third for the rival patrol that a skirmish adds.
  ASSERT_EQ(map->SLOTCOUNT, 3);
  for (int64_t s = 0; s < 2; ++s) {
    SCOPED_TRACE(s);
    EXPECT_EQ(map->SLOTTEAM[s], 0);
    EXPECT_EQ(map->SLOTCONTROLLER[s], VARDANEMAPCONTROLLER_HUMAN);
    // Slots name their object by stable id, so the index has to be looked up, and checked, before
    // it is used.
    const int64_t i = VARDANEMAPWRITEROBJECTINDEX(*map, map->SLOTSTABLEID[s]);
    ASSERT_GE(i, 0);
    EXPECT_EQ(map->OBJECTS[i].TAGS, 0u);
    EXPECT_EQ(map->OBJECTS[i].KIND, WORLDKIND_SHIP);
  }
  // Stops before the last object, which is the rival and belongs to the other team. Stable ids are
  // the index plus 1, because a map may not use the id 0.
  for (int64_t i = 0; i < map->OBJECTCOUNT - 1; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(map->OBJECTS[i].TEAM, 0);
    EXPECT_EQ(map->OBJECTS[i].STABLEID, i + 1);
    // Indices 0 and 1 are the fleet; from 2 on come the mission's sites, which are tagged so that
    // they take no side in the match.
    if (i >= 2) {
      EXPECT_EQ(map->OBJECTS[i].TAGS, VARDANEMAPNONPARTICIPANTTAG);
    }
  }
  // The rival is appended after the match's own objects, so it is the last one and its id equals
  // the object count.
  const VARDANEMAPOBJECT& rival = map->OBJECTS[map->OBJECTCOUNT - 1];
  EXPECT_EQ(rival.STABLEID, map->OBJECTCOUNT);
  EXPECT_EQ(rival.KIND, WORLDKIND_SHIP);
  EXPECT_EQ(rival.CLASSCODE, 'K');
  EXPECT_EQ(rival.TEAM, 1);
  EXPECT_EQ(rival.TAGS, 0u);
  EXPECT_EQ(rival.X, 650);
  EXPECT_EQ(rival.Y, 400);
  EXPECT_EQ(rival.NAME, "Rival Patrol");
  EXPECT_EQ(rival.TEMPLATECODE, "KST-GUARD");
  EXPECT_EQ(map->SLOTTEAM[2], 1);
  EXPECT_EQ(map->SLOTCONTROLLER[2], VARDANEMAPCONTROLLER_ROBOT);
  EXPECT_EQ(map->SLOTSTABLEID[2], rival.STABLEID);
  // Only a standalone map carries a record, and a version 1 map with trailing text could not be
  // saved.
  EXPECT_TRUE(map->TRAILINGTEXT.empty());
}

TEST_F(MissionExport, SitesCarryTheirWorldFieldsAndScanLimits) {
  shapeSites = true;
  auto map = std::make_unique<VARDANEMAPSTATE>();
  std::string fileName;
  ASSERT_EQ(build(3, 12, 2, VDFALSE, *map, fileName), VDTRUE);
  // The fleet, the four sites and the rival patrol.
  ASSERT_EQ(map->OBJECTCOUNT, 7);
  for (int64_t s = 0; s < 2; ++s) {
    SCOPED_TRACE(s);
    const int64_t i = VARDANEMAPWRITEROBJECTINDEX(*map, map->SLOTSTABLEID[s]);
    ASSERT_GE(i, 0);
    EXPECT_EQ(map->OBJECTS[i].SCANPROFILE, SHAPEDSHIPSCANS[s]);
  }
  struct Expected { int64_t classCode, x, y; const char* templateCode; };
  // The match gives the nebula the class letter 'N', but the map must hold 0. The starbase is the
  // only site that gets a template, and its position is rounded from 410.4 and 77.6.
  const Expected expected[] = {{'P', 120, 340, ""}, {'S', 410, 78, "RIM-RELAY"}, {0, 600, 20, ""}, {'A', 5, 6, ""}};
  for (int64_t k = 0; k < 4; ++k) {
    SCOPED_TRACE(SHAPEDSITES[k].name);
    // The sites follow the two ships, so site k is object 2 + k with stable id 3 + k.
    const VARDANEMAPOBJECT& o = map->OBJECTS[2 + k];
    EXPECT_EQ(o.STABLEID, 3 + k);
    EXPECT_EQ(o.KIND, SHAPEDSITES[k].kind);
    EXPECT_EQ(o.NAME, SHAPEDSITES[k].name);
    EXPECT_EQ(o.SCANPROFILE, SHAPEDSITES[k].scan);
    EXPECT_EQ(o.CLASSCODE, expected[k].classCode);
    EXPECT_EQ(o.X, expected[k].x);
    EXPECT_EQ(o.Y, expected[k].y);
    EXPECT_EQ(o.TEMPLATECODE, expected[k].templateCode);
  }
  // Object 6 is the rival patrol, which has no limit in the match to take and so gets 0.
  EXPECT_EQ(map->OBJECTS[6].SCANPROFILE, 0);
}

TEST_F(MissionExport, PlainStarbaseGetsTheRelayTemplateAndItsTag) {
  shapeStarbase = 2;  // the first site, after a fleet of two
  auto map = std::make_unique<VARDANEMAPSTATE>();
  std::string fileName;
  ASSERT_EQ(build(3, 12, 2, VDFALSE, *map, fileName), VDTRUE);
  const VARDANEMAPOBJECT& site = map->OBJECTS[2];
  EXPECT_EQ(site.KIND, WORLDKIND_STARBASE);
  EXPECT_EQ(site.TEMPLATECODE, "RIM-RELAY");
  EXPECT_EQ(site.TAGS, VARDANEMAPNONPARTICIPANTTAG);
  // The whole export goes through the saver, so this also shows that the relay template is one it
  // accepts for a starbase.
  EXPECT_EQ(CAMPAIGNMISSIONEXPORTMAP(3, 12, 2, "Relay map", "With a relay", fileName, VDFALSE), VDTRUE);
}

TEST_F(MissionExport, UnknownClassTakesTheFactionsDefaultTemplate) {
  struct Case { const char* what; int64_t f; const char* code; const char* expected; };
  const Case cases[] = {
      {"faction 1 tender", 1, "ZZZ-NOPE", "BST-TENDER"},
      {"faction 4 guard", 4, "ZZZ-NOPE", "KST-GUARD"},
      {"faction 2 cutter", 2, "ZZZ-NOPE", "SVC-CUTTER"},
      {"faction 7 cutter", 7, "ZZZ-NOPE", "SVC-CUTTER"},
      {"a built-in class stays", 2, "KST-GUARD", "KST-GUARD"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    shapeClassCode = c.code;
    auto map = std::make_unique<VARDANEMAPSTATE>();
    std::string fileName;
    ASSERT_EQ(build(c.f, 3, 1, VDFALSE, *map, fileName), VDTRUE);
    // Only the first ship's class is shaped, and with a fleet of one it is the ship in slot 0.
    const int64_t i = VARDANEMAPWRITEROBJECTINDEX(*map, map->SLOTSTABLEID[0]);
    ASSERT_GE(i, 0);
    EXPECT_EQ(map->OBJECTS[i].TEMPLATECODE, c.expected);
  }
}

TEST_F(MissionExport, PositionsRoundHalvesToEven) {
  struct Case { double x, y; int64_t ex, ey; };
  // 100.5 and 101.5 go to 100 and 102, where rounding halves up would give 101 and 102. The
  // negative pair does the same below zero: -0.5 goes to 0 and -1.5 to -2. The other values are
  // not halves and go to the nearest whole number.
  const Case cases[] = {{100.5, 101.5, 100, 102}, {2.4, 2.6, 2, 3}, {-0.5, -1.5, 0, -2}, {7.0, 0.49, 7, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.x);
    shapePosition = true;
    shapeX = c.x;
    shapeY = c.y;
    auto map = std::make_unique<VARDANEMAPSTATE>();
    std::string fileName;
    ASSERT_EQ(build(2, 3, 1, VDFALSE, *map, fileName), VDTRUE);
    const int64_t i = VARDANEMAPWRITEROBJECTINDEX(*map, map->SLOTSTABLEID[0]);
    ASSERT_GE(i, 0);
    EXPECT_EQ(map->OBJECTS[i].X, c.ex);
    EXPECT_EQ(map->OBJECTS[i].Y, c.ey);
  }
}

// A standalone map's name is the title as it fits the map's 32 bytes: cut
// once, after its last whole word, with "...", never inside a character.
TEST_F(MissionExport, StandaloneNamesAreCutOnceWithAnEllipsis) {
  struct Case { const char* what; std::string name, kept; };
  // The three dots leave 29 bytes for the title. "The Long Watch Over the Anchor Gate" has 35, and
  // byte 29 falls inside "Anchor", so the cut goes back to "the". With 28 letters before it, a
  // two-byte character would end at byte 30, so it is dropped whole and the name is 31 bytes long.
  const Case cases[] = {
      {"32 bytes stand whole", std::string(32, 'N'), std::string(32, 'N')},
      {"one word too long is cut before a character", std::string(40, 'N'), std::string(29, 'N') + "..."},
      {"the cut falls after the last whole word", "The Long Watch Over the Anchor Gate", "The Long Watch Over the..."},
      {"a two-byte character at the cut is left out", std::string(28, 'N') + "\xC3\xA9" + "tail",
       std::string(28, 'N') + "..."},
      {"a three-byte character at the cut is left out", std::string(27, 'N') + "\xE2\x80\xA6" + "tail",
       std::string(27, 'N') + "..."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto map = std::make_unique<VARDANEMAPSTATE>();
    std::string fileName;
    ASSERT_EQ(CAMPAIGNMISSIONBUILDEXPORT(2, 3, 1, c.name, c.name, fileName, *map, VDTRUE), VDTRUE);
    EXPECT_EQ(map->NAME, c.kept);
    EXPECT_LE(map->NAME.size(), VARDANEMAPTEXTWIDTH);
  }
}

// A contact named after the mission's title keeps its role whole on the
// map, the title cut once with "..." to leave it room, by the rule of every
// contact name the game makes; a skirmish of an edited mission names its
// contact after the edit, as its map does, never after the title shipped.
TEST_F(MissionExport, ContactNamesKeepTheirRoleAndTakeTheEditedTitle) {
  // With a script of its own the mission is served without its design,
  // whose site would give the contact a name of its own.
  CAMPAIGNCATALOGUSEPLAYEREDITION(VDTRUE);
  const std::string script = TESTBUNDLESECTION(3) + "\n";
  const std::string role = " Distress Beacon";
  // The mission's own line is the pattern for the edited one, so every field but the title stays
  // valid.
  const std::string shipped = TESTCATALOGMISSIONLINE(2, 3);
  struct Case { const char* what; std::string title, standalone, skirmish, contact; };
  // The role takes 16 of the 32 bytes, leaving 16 for the title: 13 letters and the dots, which is
  // exactly "Hold the Gate...". The suffix " (Skirmish)" takes 11 and leaves 21, so 18 letters and
  // the dots; "Hold the Gate While" would need 19 and loses its last word.
  const Case cases[] = {
      {"a 64-character title of words", "Hold the Gate While the Convoy Crosses the Outer Rim at Dawnfall",
       "Hold the Gate While the...", "Hold the Gate... (Skirmish)", "Hold the Gate..." + role},
      {"a 64-character title of one word", std::string(64, 'W'), std::string(29, 'W') + "...",
       std::string(18, 'W') + "... (Skirmish)", std::string(13, 'W') + "..." + role},
      {"a title that leaves the role room", "Gate Run", "Gate Run", "Gate Run (Skirmish)", "Gate Run" + role},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string line;
    size_t start = 0;
    // Steps over four separators, so start ends on the first character of the fifth field, the
    // title. The next line swaps that field for the case's title and keeps the rest of the line.
    for (int64_t field = 0; field < 4; ++field) start = shipped.find('|', start) + 1;
    line = shipped.substr(0, start) + c.title + shipped.substr(shipped.find('|', start));
    ASSERT_EQ(CAMPAIGNCATALOGEDITSAVE(2, 3, line, script), VDTRUE);
    // Makes sure the mission still gives its contact this role; with another, the search below
    // would find nothing and blame the name.
    ASSERT_EQ(" " + CAMPAIGNGETMISSIONCONTACTROLE(3, 0, 2), role);
    for (const int64_t standalone : {VDTRUE, VDFALSE}) {
      SCOPED_TRACE(standalone ? "standalone" : "skirmish");
      auto map = std::make_unique<VARDANEMAPSTATE>();
      std::string fileName;
      ASSERT_EQ(build(2, 3, 1, standalone, *map, fileName, c.title), VDTRUE);
      EXPECT_EQ(map->NAME, standalone ? c.standalone : c.skirmish);
      std::vector<std::string> contacts;
      for (int64_t i = 0; i < map->OBJECTCOUNT; ++i) {
        const std::string& name = map->OBJECTS[i].NAME;
        EXPECT_LE(name.size(), VARDANEMAPTEXTWIDTH) << name;
        EXPECT_EQ(name.find("Mission 2-3"), std::string::npos) << "named after the shipped title: " << name;
        // The sizes are compared first, because the subtraction is unsigned and would wrap for a
        // name shorter than the role.
        if (name.size() >= role.size() && name.compare(name.size() - role.size(), role.size(), role) == 0)
          contacts.push_back(name);
      }
      // Comparing the whole list also requires that exactly one object bears the role.
      EXPECT_EQ(contacts, std::vector<std::string>{c.contact});
    }
  }
}

// The skirmish's description is the briefing: a briefing longer than the
// map's 32 bytes ends after its last whole word, with "...", and never in
// the middle of a character.
TEST_F(MissionExport, SkirmishDescriptionEndsAfterAWholeWord) {
  struct Case { const char* what; std::string briefing, description; };
  // As with titles, 29 bytes remain beside the dots. "Hold the line, then fall back" is exactly 29
  // and stays whole. In "Hold position, extraordinarily so" the limit falls inside the long word,
  // so the cut goes back to "position," and drops the comma as well.
  const Case cases[] = {
      {"the academy briefing", "Take the Academy Shuttle out to the relay and back.", "Take the Academy Shuttle out..."},
      {"32 bytes stand whole", std::string(32, 'D'), std::string(32, 'D')},
      {"the cut falls on a space", "Hold the line, then fall back to the gate", "Hold the line, then fall back..."},
      {"a comma before the cut is left out", "Hold position, extraordinarily so", "Hold position..."},
      {"one word too long is cut before a character", std::string(33, 'D'), std::string(29, 'D') + "..."},
      {"never inside a character", std::string(28, 'N') + "\xC3\xA9" + "tail", std::string(28, 'N') + "..."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto map = std::make_unique<VARDANEMAPSTATE>();
    std::string fileName;
    ASSERT_EQ(CAMPAIGNMISSIONBUILDEXPORT(2, 3, 1, "Export name", c.briefing, fileName, *map, VDFALSE), VDTRUE);
    EXPECT_EQ(map->DESCRIPTION, c.description);
    EXPECT_LE(map->DESCRIPTION.size(), VARDANEMAPTEXTWIDTH);
  }
}

// The two exports of one mission read apart in Custom Game's list: the
// standalone mission keeps the title, the skirmish is named a skirmish, its
// title cut after a whole word to leave the room.
TEST_F(MissionExport, SkirmishAndStandaloneNamesDiffer) {
  struct Case { const char* what; std::string title, standalone, skirmish; };
  // The suffix takes 11 bytes, so a title of up to 21 stands whole beside it. "The Long Patrol
  // Beyond the Rim" has 30: it fits the standalone map, but the skirmish has 18 left before the
  // dots and keeps only "The Long Patrol".
  const Case cases[] = {
      {"a short title", "Academy Shakedown", "Academy Shakedown", "Academy Shakedown (Skirmish)"},
      {"a title too long beside the suffix", "The Long Patrol Beyond the Rim", "The Long Patrol Beyond the Rim",
       "The Long Patrol... (Skirmish)"},
      {"one long word", std::string(40, 'N'), std::string(29, 'N') + "...", std::string(18, 'N') + "... (Skirmish)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto map = std::make_unique<VARDANEMAPSTATE>();
    std::string fileName;
    ASSERT_EQ(CAMPAIGNMISSIONBUILDEXPORT(2, 3, 1, c.title, "Briefing", fileName, *map, VDTRUE), VDTRUE);
    EXPECT_EQ(map->NAME, c.standalone);
    ASSERT_EQ(CAMPAIGNMISSIONBUILDEXPORT(2, 3, 1, c.title, "Briefing", fileName, *map, VDFALSE), VDTRUE);
    EXPECT_EQ(map->NAME, c.skirmish);
    EXPECT_LE(map->NAME.size(), VARDANEMAPTEXTWIDTH);
  }
}

TEST_F(MissionExport, CapacitiesOfTheSkirmishAndTheSaver) {
  struct Case { const char* what; int64_t objects, ships, standalone, built, saved; };
  // A skirmish adds the rival, one object and one slot, so the match may have at most 23 objects
  // and 7 ships to stay within 24 and 8. A standalone map adds nothing. Its build refuses a ninth
  // ship, but 25 objects pass the build and are refused only by the save, which is why built and
  // saved are separate columns.
  const Case cases[] = {
      {"skirmish of 23 objects and 7 ships", 23, 7, VDFALSE, VDTRUE, VDTRUE},
      {"skirmish of 24 objects", 24, 1, VDFALSE, VDFALSE, VDFALSE},
      {"skirmish of 8 ships", 20, 8, VDFALSE, VDFALSE, VDFALSE},
      {"standalone of 8 ships", 20, 8, VDTRUE, VDTRUE, VDTRUE},
      {"standalone of 9 ships", 20, 9, VDTRUE, VDFALSE, VDFALSE},
      {"standalone of 24 objects", 24, 1, VDTRUE, VDTRUE, VDTRUE},
      {"standalone of 25 objects", 25, 1, VDTRUE, VDTRUE, VDFALSE},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    shapeObjects = c.objects;
    shapeShips = c.ships;
    auto map = std::make_unique<VARDANEMAPSTATE>();
    std::string fileName;
    ASSERT_EQ(build(2, 3, 1, c.standalone, *map, fileName), c.built);
    if (c.built && !c.standalone) {
      // One more than the match in both counts, for the rival; its slot comes last, so the slots
      // before it are all human.
      EXPECT_EQ(map->OBJECTCOUNT, c.objects + 1);
      EXPECT_EQ(map->SLOTCOUNT, c.ships + 1);
      for (int64_t s = 0; s < c.ships; ++s) EXPECT_EQ(map->SLOTCONTROLLER[s], VARDANEMAPCONTROLLER_HUMAN);
    }
    if (c.built && c.standalone) {
      EXPECT_EQ(map->SLOTCOUNT, c.ships);
    }
    // Cases of one kind share a file name, so the file of an earlier case has to go or it would
    // pass for this one's.
    std::filesystem::remove(CONTENTLIBRARYOPENMAPPATH(c.standalone ? "CM0304.VDM" : "MS0304.VDM"));
    EXPECT_EQ(CAMPAIGNMISSIONEXPORTMAP(2, 3, 1, "Capacity", "Capacity", fileName, c.standalone), c.saved);
    EXPECT_EQ(CONTENTLIBRARYFILEEXISTS(CONTENTLIBRARYOPENMAPPATH(fileName)), c.saved);
  }
}

TEST_F(MissionExport, FailuresWriteNothing) {
  struct Case { const char* what; int64_t f, m, fleet, standalone; int64_t gap; bool dropBundle; const char* editedScript; };
  // Each row spoils one input. Factions and missions count from 0, so 9 and 24 are the first
  // values past the end. The gap of 0 in the last row makes world object 0 inactive ahead of a
  // ship.
  const Case cases[] = {
      {"faction outside the catalog", 9, 3, 1, VDTRUE, -1, false, nullptr},
      {"mission outside 0..23", 2, 24, 1, VDTRUE, -1, false, nullptr},
      {"skirmish fleet of 0", 2, 3, 0, VDFALSE, -1, false, nullptr},
      {"skirmish fleet of 6", 2, 3, 6, VDFALSE, -1, false, nullptr},
      {"default script missing", 2, 3, 1, VDTRUE, -1, true, nullptr},
      {"edited script refused", 2, 3, 1, VDTRUE, -1, false, "this is no rule"},
      {"ship after an inactive object", 2, 12, 2, VDFALSE, 0, false, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Starts each case from a new catalog, so that a removed bundle or an edited script does not
    // carry over into the next.
    CAMPAIGNCATALOGRESETFORTESTS();
    installCatalog();
    installBundle(c.dropBundle ? "" : TESTBUNDLETEXT());
    if (c.dropBundle) std::filesystem::remove(CONTENTLIBRARYCAMPAIGNSCRIPTPATH());
    if (c.editedScript != nullptr) {
      CAMPAIGNCATALOGUSEPLAYEREDITION(VDTRUE);
      // Saving an edit does not judge its rules, so this succeeds even for a text that is no rule;
      // the refusal has to come from the export.
      ASSERT_EQ(CAMPAIGNCATALOGEDITSAVE(c.f, c.m, TESTCATALOGMISSIONLINE(c.f, c.m), c.editedScript), VDTRUE);
    }
    shapeGapBefore = c.gap;
    std::string fileName;
    EXPECT_EQ(CAMPAIGNMISSIONEXPORTMAP(c.f, c.m, c.fleet, "Failing", "Failing", fileName, c.standalone), VDFALSE);
    // The directory is empty at the start and no case may add to it, so a single check covers
    // maps, backups and temporaries.
    EXPECT_TRUE(std::filesystem::is_empty(CONTENTLIBRARYOPENMAPDIRECTORY()));
    // -1 means no record is open: a failed export has to close the one it set the match up from.
    EXPECT_EQ(STANDALONEFACTION, -1);
  }
}

TEST_F(MissionExport, SavedStandaloneMapLoadsWithItsRecord) {
  std::string fileName;
  ASSERT_EQ(CAMPAIGNMISSIONEXPORTMAP(0, 4, 1, "Fourth mission", "Briefing", fileName, VDTRUE), VDTRUE);
  // A second build with the same mission and name, kept in memory, is what the loaded file is
  // compared with.
  auto built = std::make_unique<VARDANEMAPSTATE>();
  std::string builtName;
  ASSERT_EQ(build(0, 4, 1, VDTRUE, *built, builtName, "Fourth mission"), VDTRUE);
  auto loaded = std::make_unique<VARDANEMAPSTATE>();
  ASSERT_TRUE(load(CONTENTLIBRARYOPENMAPPATH("CM0105.VDM"), *loaded));
  EXPECT_EQ(loaded->VERSION, 2);
  EXPECT_EQ(loaded->NAME, "Fourth mission");
  // The "Briefing" passed to the export does not appear, because a standalone map's description is
  // the set phrase.
  EXPECT_EQ(loaded->DESCRIPTION, "Standalone mission");
  EXPECT_EQ(loaded->TRAILINGTEXT, built->TRAILINGTEXT);
  EXPECT_EQ(loaded->OBJECTCOUNT, built->OBJECTCOUNT);
  EXPECT_EQ(loaded->SLOTCOUNT, built->SLOTCOUNT);
}

TEST_F(MissionExport, FailedSecondSaveKeepsTheFirstFile) {
  std::string fileName;
  ASSERT_EQ(CAMPAIGNMISSIONEXPORTMAP(2, 3, 1, "First", "First", fileName, VDFALSE), VDTRUE);
  const std::string path = CONTENTLIBRARYOPENMAPPATH(fileName);
  const std::string first = readFile(path);
  ASSERT_FALSE(first.empty());
  // A step before the data is written, the writing itself, and the rename that would put the new
  // map in place.
  for (ATOMICFILESTEP step : {ATOMICFILESTEP::CREATE, ATOMICFILESTEP::WRITE, ATOMICFILESTEP::RENAME}) {
    exportFailingStep = step;
    ATOMICFILESETFAULTHOOK(exportFailStep);
    std::string message;
    EXPECT_EQ(CAMPAIGNMISSIONEXPORTMAP(2, 3, 1, "Second", "Second", fileName, VDFALSE, &message), VDFALSE);
    // Taken off before the file is read back and before the next case chooses its step.
    ATOMICFILESETFAULTHOOK(nullptr);
    EXPECT_EQ(readFile(path), first);
    // The saver's reason comes through, naming the map file.
    EXPECT_NE(message.find(path), std::string::npos) << message;
  }
  {
    // A match the export refuses is no file system's doing.
    std::string message = "left over";
    // A skirmish fleet of 9 is refused before the saver is reached, so the old text is cleared and
    // no reason takes its place.
    EXPECT_EQ(CAMPAIGNMISSIONEXPORTMAP(2, 3, 9, "Second", "Second", fileName, VDFALSE, &message), VDFALSE);
    EXPECT_EQ(message, "");
  }
  // With the hook off the same export goes through, so the failed attempts left nothing behind
  // that blocks a later save.
  ASSERT_EQ(CAMPAIGNMISSIONEXPORTMAP(2, 3, 1, "Second", "Second", fileName, VDFALSE), VDTRUE);
  auto loaded = std::make_unique<VARDANEMAPSTATE>();
  ASSERT_TRUE(load(path, *loaded));
  EXPECT_EQ(loaded->NAME, "Second (Skirmish)");
}

TEST_F(MissionExport, NoRecordStaysOpenAfterAnExport) {
  struct Case { const char* what; int64_t m, standalone; bool dropBundle; };
  const Case cases[] = {
      {"a standalone export", 5, VDTRUE, false},
      {"a standalone export that fails", 5, VDTRUE, true},
      {"a skirmish export, set up from the mission's record too", 5, VDFALSE, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.dropBundle) std::filesystem::remove(CONTENTLIBRARYCAMPAIGNSCRIPTPATH());
    // A record of another slot open before the export.
    int64_t f = -1, m = -1;
    // A record put together by hand for faction 4, mission 7, with no design line, which a record
    // may leave out.
    const std::string before = recordStart(4, 7) + TESTCATALOGPROFILELINE(4) + "\n" + TESTCATALOGMISSIONLINE(4, 7) +
                               "\n" + TESTBUNDLESECTION(7);
    ASSERT_EQ(CAMPAIGNCATALOGOPENSTANDALONE(before, f, m), VDTRUE);
    // Confirms that a record really is open; otherwise the -1 checked after the export would prove
    // nothing.
    ASSERT_EQ(STANDALONEFACTION, 4);
    auto map = std::make_unique<VARDANEMAPSTATE>();
    std::string fileName;
    EXPECT_EQ(build(2, c.m, 1, c.standalone, *map, fileName), c.dropBundle ? VDFALSE : VDTRUE);
    // The export does not bring the earlier record back: whether it succeeds or fails, both
    // indices end at -1.
    EXPECT_EQ(STANDALONEFACTION, -1);
    EXPECT_EQ(STANDALONEMISSION, -1);
  }
}
