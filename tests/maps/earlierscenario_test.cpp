// The earlier game's scenario files, read from generated files in the test's
// own Data folder.
#include "maps/earlierscenario.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "maps/earlierdata.h"
#include "maps/earlierfile.h"
#include "rules/rules.h"
#include "ships/scenariosetup.h"

namespace {

// Loads generated scenario files through the readers and checks the results, from the header alone
// up to a game set up from a whole world. The fixture writes the edge-case set into the scratch
// folder before each of its tests; a test that needs another case builds a scenario and adds its
// own file. Single records are read as previews by an index from 0, while links, targets and
// owners count objects from 1, with 0 for no owner. Whole files go through SCENARIOWORLDLOAD, and
// two tests pass the loaded world on to match setup.
class EarlierScenario : public EarlierDataTest {
 protected:
  void SetUp() override {
    // Has to run first: it prepares the scratch folder that the relative path "Data" refers to and
    // resets the file source.
    EarlierDataTest::SetUp();
    writeData(EARLIERGAMESCENARIOEDGES());
  }
};

TEST_F(EarlierScenario, HeaderByLengthSignatureCountAndSubturn) {
  struct Case { const char* file; bool ok; const char* description; int count; int64_t has; int subturn; };
  // 513 bytes are one short of the 514-byte header. A sub-turn needs both of its bytes: 14825
  // holds one, so the file reads as having none. A count above the 30 slots, or a sub-turn of 11
  // or 0xFFFF, refuses the header.
  const Case cases[] = {
      {"SHORT513.MV", false, "", 0, 0, 0},
      {"EMPTY514.MV", true, "", 0, 0, 0},
      {"LEN14825.MV", true, "Cut before the sub-turn", 2, 0, 0},
      {"LEN14826.MV", true, "With a sub-turn", 2, -1, 5},
      {"BADSIG.MV", false, "", 0, 0, 0},
      {"COUNT31.MV", false, "", 0, 0, 0},
      {"TURN11.MV", false, "", 0, 0, 0},
      {"TURNFFFF.MV", false, "", 0, 0, 0},
      {"NOSUCH.MV", false, "", 0, 0, 0},
      // A name with a folder is taken as given.
      {"Data/FILLPLAIN.MV", true, "Fill", 2, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    SCENARIOMETADATA m;
    // Stale values show that a refusal clears the record instead of leaving it as it was.
    m.DESCRIPTION = "stale";
    m.OBJECTCOUNT = 9;
    EXPECT_EQ(SCENARIOREADMETADATA(c.file, m), c.ok);
    EXPECT_EQ(m.DESCRIPTION, c.description);
    EXPECT_EQ(m.OBJECTCOUNT, c.count);
    EXPECT_EQ(m.HASSAVEDSUBTURN, c.has);
    EXPECT_EQ(m.SAVEDSUBTURN, c.subturn);
  }
}

TEST_F(EarlierScenario, EmptyScenarioLoadsAndMatchSetupRefusesIt) {
  auto world = std::make_unique<SCENARIOWORLDSTATE>();
  ASSERT_TRUE(SCENARIOWORLDLOAD(*world, "EMPTY514.MV"));
  EXPECT_EQ(world->OBJECTCOUNT, 0);
  EXPECT_TRUE(SCENARIOWORLDISCONSISTENT(*world));
  auto game = std::make_unique<GAMESTATE>();
  // A world without objects passes the loader and the consistency check; setup is the step that
  // turns it down, so its result has to be checked as well.
  EXPECT_FALSE(GAMEINITIALIZESCENARIO(*game, *world));
}

TEST_F(EarlierScenario, RecordFields) {
  SCENARIOOBJECTPREVIEW p;
  // Index 2 is the third record. Class K and the stored code dr join to KDR, and the lower case of
  // the stored code is what makes the record a drone.
  ASSERT_TRUE(SCENARIOREADOBJECTPREVIEW("DRLOWER.MV", 2, p));
  EXPECT_EQ(p.NAME, "Drone");
  EXPECT_EQ(p.CLASSCHAR, 'K');
  EXPECT_EQ(p.TEMPLATECODE, "KDR");
  EXPECT_EQ(p.SPEED, 6);
  EXPECT_EQ(p.X, 2900);
  EXPECT_EQ(p.Y, 1400);
  EXPECT_EQ(p.TEMPORARY.KIND, SCENARIOTEMPORARY_DRONE);
  EXPECT_EQ(p.TEMPORARY.DAMAGE, 12);
  EXPECT_EQ(p.TEMPORARY.STRENGTH, 8);
  EXPECT_EQ(p.TEMPORARY.LINK, 1);
  EXPECT_EQ(p.TEMPORARY.TARGET, 1);
  EXPECT_EQ(p.TEMPORARY.OWNER, 0);
  EXPECT_EQ(p.TEMPORARY.DISTANCE, 2);
  EXPECT_EQ(p.TEMPORARY.RANGE, 30);
  EXPECT_EQ(SCENARIOWORLDKINDFORPREVIEW(p), WORLDKIND_PROJECTILE);

  // The preview still holds the drone, so the zero damage below also shows that a new read
  // replaces the temporary fields. In upper case the same letters are a ship's code.
  ASSERT_TRUE(SCENARIOREADOBJECTPREVIEW("DRUPPER.MV", 2, p));
  EXPECT_EQ(p.TEMPLATECODE, "FDR");
  EXPECT_EQ(p.TEMPORARY.KIND, SCENARIOTEMPORARY_NONE);
  EXPECT_EQ(p.TEMPORARY.DAMAGE, 0);
  EXPECT_EQ(SCENARIOWORLDKINDFORPREVIEW(p), WORLDKIND_SHIP);
  const SCENARIOSHIPPROFILE expected = EARLIERGAMEPROFILEMAKE(3);
  EXPECT_TRUE(profilesEqual(p.SHIPPROFILE, expected));

  // Four letters and sixteen blanks.
  ASSERT_TRUE(SCENARIOREADOBJECTPREVIEW("ROBOTS.MV", 3, p));
  EXPECT_EQ(p.NAME, "Kirk");
}

TEST_F(EarlierScenario, RecordRangeAndSlotForm) {
  SCENARIOOBJECTPREVIEW p;
  EXPECT_FALSE(SCENARIOREADOBJECTPREVIEW("FILLPLAIN.MV", 2, p));  // beyond the count of 2
  EXPECT_FALSE(SCENARIOREADOBJECTPREVIEW("FILLPLAIN.MV", -1, p));
  // The slot form is not bound by the count: it reaches the stale record at index 4 of a file with
  // two objects. Its limit is the table of 30 slots, so index 30 is refused and the name cleared.
  ASSERT_TRUE(SCENARIOREADOBJECTSLOTPREVIEW("FILLPLAIN.MV", 4, p));
  EXPECT_EQ(p.NAME, "Stale");
  EXPECT_FALSE(SCENARIOREADOBJECTSLOTPREVIEW("FILLPLAIN.MV", 30, p));
  EXPECT_EQ(p.NAME, "");
  // The third record's code length of 3.
  EXPECT_FALSE(SCENARIOREADOBJECTPREVIEW("CODE3.MV", 2, p));
  EXPECT_TRUE(SCENARIOREADOBJECTPREVIEW("CODE3.MV", 1, p));
}

// A name fills the 20 bytes before the class character: all of them are
// the name, the class character is not, and only trailing blanks go.
TEST_F(EarlierScenario, ANameThatFillsItsTwentyBytes) {
  struct Case { const char* what; const char* stored; const char* name; };
  const Case cases[] = {
      {"twenty letters", "ABCDEFGHIJKLMNOPQRST", "ABCDEFGHIJKLMNOPQRST"},
      {"nineteen letters and a blank", "ABCDEFGHIJKLMNOPQRS ", "ABCDEFGHIJKLMNOPQRS"},
      {"a blank first, nineteen letters", " BCDEFGHIJKLMNOPQRST", " BCDEFGHIJKLMNOPQRST"},
      {"one letter", "A", "A"},
      {"twenty blanks", "                    ", ""},
  };
  EARLIERGAMESCENARIO scenario;
  scenario.COUNT = 5;
  // Short names are padded with blanks to 20 bytes, so a trailing blank of the name itself cannot
  // be told from padding: nineteen letters and a blank come back as nineteen letters. A leading
  // blank stays.
  for (int i = 0; i < 5; ++i) scenario.SLOTS[i] = EARLIERGAMEWARSHIPMAKE(cases[i].stored, 'F', "BB", 100, 100, i);
  writeScenario("NAMES.MV", scenario);
  for (int i = 0; i < 5; ++i) {
    SCOPED_TRACE(cases[i].what);
    SCENARIOOBJECTPREVIEW p;
    ASSERT_TRUE(SCENARIOREADOBJECTPREVIEW("NAMES.MV", i, p));
    EXPECT_EQ(p.NAME, cases[i].name);
    EXPECT_EQ(p.CLASSCHAR, 'F');
    EXPECT_EQ(p.TEMPLATECODE, "FBB");
  }
}

// A refused record leaves nothing of the one read before it.
TEST_F(EarlierScenario, ARefusedRecordClearsThePreview) {
  SCENARIOOBJECTPREVIEW p;
  ASSERT_TRUE(SCENARIOREADOBJECTPREVIEW("DRLOWER.MV", 2, p));
  // If the speed were 0 already, the zero expected after the refusal would not show that it had
  // been cleared.
  ASSERT_NE(p.SPEED, 0);
  EXPECT_FALSE(SCENARIOREADOBJECTPREVIEW("DRLOWER.MV", -1, p));
  SCENARIOSHIPPROFILE cleared;
  SCENARIOSHIPPROFILEINITIALIZE(cleared);
  EXPECT_EQ(p.NAME, "");
  EXPECT_EQ(p.CLASSCHAR, 0);
  EXPECT_EQ(p.TEMPLATECODE, "");
  EXPECT_EQ(std::vector<int64_t>({p.SPEED, p.X, p.Y}), std::vector<int64_t>({0, 0, 0}));
  EXPECT_TRUE(profilesEqual(p.SHIPPROFILE, cleared));
  EXPECT_EQ(p.TEMPORARY.KIND, SCENARIOTEMPORARY_NONE);
  EXPECT_EQ(p.TEMPORARY.DAMAGE, 0);
}

// A block number outside its table is refused before anything is read, even
// where the bytes it would name are in the file.
TEST_F(EarlierScenario, ProfileBlocksOutsideTheirTablesAreRefused) {
  // These 4096 bytes are far more than a 473-byte record, so the block just past a table could be
  // read from the source; only a check of the block number can refuse it.
  const std::vector<uint8_t> bytes(4096, 7);
  EARLIERFILEUSEMEMORY(bytes.data(), bytes.size());
  EARLIERFILE file;
  ASSERT_TRUE(EARLIERFILESERVICE.OPEN("blocks", file));
  for (const int64_t j : {int64_t{-1}, int64_t{SCENARIOPROFILEDEVICES}}) {
    SCOPED_TRACE(j);
    SCENARIOPROFILEDEVICE d;
    d.UNITS = 5;
    EXPECT_FALSE(SCENARIOREADCOMMONDEVICEPROFILE(file, 0, j, d));
    EXPECT_EQ(d.UNITS, 0);
    EXPECT_EQ(d.INSTALLED, 0);
  }
  for (const int64_t w : {int64_t{-1}, int64_t{SCENARIOPROFILEWEAPONS}}) {
    SCOPED_TRACE(w);
    SCENARIOPROFILEWEAPON e;
    e.UNITS = 5;
    EXPECT_FALSE(SCENARIOREADCOMMONWEAPONPROFILE(file, 0, w, e));
    EXPECT_EQ(e.UNITS, 0);
    EXPECT_EQ(e.INSTALLED, 0);
  }
  SCENARIOPROFILEDEVICE last;
  // The highest valid number still reads, so the refusal of the next one comes from the range and
  // not from the source.
  EXPECT_TRUE(SCENARIOREADCOMMONDEVICEPROFILE(file, 0, SCENARIOPROFILEDEVICES - 1, last));
  EXPECT_EQ(last.INSTALLED, 7);
  EARLIERFILESERVICE.CLOSE(file);
}

TEST_F(EarlierScenario, RecordNeedsTwoBytesBeyondItsSlot) {
  EARLIERGAMESCENARIO s;
  s.COUNT = 1;
  s.SLOTS[0] = EARLIERGAMERECORDMAKE("Only", 'F', "BB", 1, 2);
  // Slot 0 ends at 514 + 473 = 987. A file cut at 988 has one byte after it and is refused; one of
  // 989 has two and is accepted.
  s.LENGTH = 514 + 473 + 1;
  writeScenario("CUT.MV", s);
  s.LENGTH = 514 + 473 + 2;
  writeScenario("FULL.MV", s);
  SCENARIOOBJECTPREVIEW p;
  EXPECT_FALSE(SCENARIOREADOBJECTPREVIEW("CUT.MV", 0, p));
  EXPECT_TRUE(SCENARIOREADOBJECTPREVIEW("FULL.MV", 0, p));
}

TEST_F(EarlierScenario, KindsAndRobotNames) {
  struct Case { const char* code; int64_t temporary; WORLDKIND kind; };
  const Case cases[] = {
      {"XA", 0, WORLDKIND_ASTEROIDS}, {"FP", 0, WORLDKIND_PLANET},    {"XP", 0, WORLDKIND_PLANET},
      {"KP", 0, WORLDKIND_PLANET},    {"XN", 0, WORLDKIND_NEUTRONSTAR}, {"FSB", 0, WORLDKIND_STARBASE},
      {"KSB", 0, WORLDKIND_STARBASE}, {"RSB", 0, WORLDKIND_STARBASE}, {"FBB", 0, WORLDKIND_SHIP},
      {"XA", 1, WORLDKIND_PROJECTILE},
  };
  // A temporary kind outranks the code: XA alone means asteroids, but XA with a temporary kind of
  // 1 is a projectile.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    SCENARIOOBJECTPREVIEW p;
    p.TEMPLATECODE = c.code;
    p.TEMPORARY.KIND = c.temporary;
    EXPECT_EQ(SCENARIOWORLDKINDFORPREVIEW(p), c.kind);
  }
  // The match needs lower case and the full length of 2, so DR, or dr with a length of 1, is no
  // temporary.
  EXPECT_EQ(SCENARIOTEMPORARYKINDFORCONFIGURATION("dr", 2), SCENARIOTEMPORARY_DRONE);
  EXPECT_EQ(SCENARIOTEMPORARYKINDFORCONFIGURATION("pl", 2), SCENARIOTEMPORARY_PLASMA);
  EXPECT_EQ(SCENARIOTEMPORARYKINDFORCONFIGURATION("mn", 2), SCENARIOTEMPORARY_MINE);
  EXPECT_EQ(SCENARIOTEMPORARYKINDFORCONFIGURATION("ew", 2), SCENARIOTEMPORARY_POD);
  EXPECT_EQ(SCENARIOTEMPORARYKINDFORCONFIGURATION("DR", 2), SCENARIOTEMPORARY_NONE);
  EXPECT_EQ(SCENARIOTEMPORARYKINDFORCONFIGURATION("dr", 1), SCENARIOTEMPORARY_NONE);

  auto world = std::make_unique<SCENARIOWORLDSTATE>();
  ASSERT_TRUE(SCENARIOWORLDLOAD(*world, "ROBOTS.MV"));
  EXPECT_EQ(world->ROBOTCONTROLLED[0], -1);  // "ROBOT Hunter"
  EXPECT_EQ(world->ROBOTCONTROLLED[1], 0);   // "Robotics Lab"
  EXPECT_EQ(world->ROBOTCONTROLLED[2], -1);  // "robot Vesh"
  EXPECT_EQ(world->ROBOTCONTROLLED[3], 0);
  // The mark is the word robot in any mix of case, followed by a blank, at the very start of the
  // name. "Robot " is enough by itself, while "Robots" or a leading blank does not count.
  const struct {
    const char* name;
    bool robot;
  } names[] = {{"Robot", false}, {"Robot ", true},  {"rObOt x", true},
               {"Robots", false}, {" Robot x", false}, {"", false}};
  for (const auto& n : names) EXPECT_EQ(SCENARIOWORLDNAMEMARKSROBOT(n.name), n.robot) << '"' << n.name << '"';
}

TEST_F(EarlierScenario, WholeFileFields) {
  auto world = std::make_unique<SCENARIOWORLDSTATE>();
  ASSERT_TRUE(SCENARIOWORLDLOAD(*world, "MINEOWNED.MV"));
  EXPECT_TRUE(SCENARIOWORLDISCONSISTENT(*world));
  ASSERT_EQ(world->OBJECTCOUNT, 5);
  EXPECT_EQ(world->HASSAVEDSUBTURN, 0);
  const WORLDKIND kinds[5] = {WORLDKIND_SHIP, WORLDKIND_SHIP, WORLDKIND_STARBASE, WORLDKIND_PROJECTILE,
                            WORLDKIND_PROJECTILE};
  // The first three objects, two ships and a starbase, have the profile flag at -1; the mine and
  // the pod have no profile. Stable ids are the index plus 1.
  for (int64_t i = 0; i < 5; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(world->WORLD.OBJECTS[i].KIND, kinds[i]);
    EXPECT_EQ(world->STABLEIDS[i], i + 1);
    EXPECT_EQ(world->ORIGINALRECORD[i], -1);
    EXPECT_EQ(world->HASSHIPPROFILE[i], i < 3 ? -1 : 0);
    EXPECT_EQ(world->TEAMS[i], 0);
    EXPECT_EQ(world->NONPARTICIPANT[i], 0);
  }
  EXPECT_TRUE(profilesEqual(world->SHIPPROFILES[0], EARLIERGAMEPROFILEMAKE(1)));
  EXPECT_TRUE(profilesEqual(world->SHIPPROFILES[2], EARLIERGAMEPROFILEMAKE(3)));
  EXPECT_EQ(world->NAMES[2], "Outpost");
  EXPECT_EQ(world->TEMPLATECODES[2], "FSB");
  EXPECT_EQ(world->WORLD.OBJECTS[2].X, 1900.0);
  // The mine of class F goes to the nearer F starbase (object 3), the pod of
  // class K to the K ship (object 2).
  EXPECT_EQ(world->TEMPORARYRECORDS[3].OWNER, 3);
  EXPECT_EQ(world->TEMPORARYRECORDS[4].OWNER, 2);
  // The world still holds five objects from the load above, so the zero count and the empty name
  // show that a refused load leaves nothing of them.
  EXPECT_FALSE(SCENARIOWORLDLOAD(*world, "MINEORPHAN.MV"));
  EXPECT_EQ(world->OBJECTCOUNT, 0);
  EXPECT_EQ(world->NAMES[0], "");
}

// A hazard's owner is the nearest ship or starbase of its class, the first
// object searched like any other; an index past the count is refused.
TEST(EarlierScenarioWorld, AHazardsOwnerIsSearchedFromTheFirstObject) {
  auto world = std::make_unique<SCENARIOWORLDSTATE>();
  SCENARIOWORLDINITIALIZE(*world);
  struct Placed { WORLDKIND kind; uint8_t classChar; double x; };
  const Placed placed[] = {{WORLDKIND_SHIP, 'F', 10}, {WORLDKIND_PROJECTILE, 'F', 12}, {WORLDKIND_STARBASE, 'F', 40}};
  for (const Placed& p : placed) {
    WORLDOBJECT o;
    o.KIND = p.kind;
    o.X = p.x;
    const int64_t i = WORLDADDOBJECT(world->WORLD, o);
    ASSERT_EQ(i, world->OBJECTCOUNT);
    world->CLASSCHARS[i] = p.classChar;
    world->OBJECTCOUNT += 1;
  }
  world->TEMPORARYRECORDS[1].KIND = SCENARIOTEMPORARY_MINE;
  // The mine at x 12 is 2 away from the ship at 10 and 28 from the starbase at 40. Index 0 is
  // stored as owner 1, which keeps it apart from 0, no owner.
  ASSERT_TRUE(SCENARIOWORLDINFERHAZARDOWNER(*world, 1));
  EXPECT_EQ(world->TEMPORARYRECORDS[1].OWNER, 1) << "the ship at index 0 is the nearer";
  // A slot past the count that would find an owner if it were searched.
  world->TEMPORARYRECORDS[3].KIND = SCENARIOTEMPORARY_MINE;
  world->CLASSCHARS[3] = 'F';
  EXPECT_FALSE(SCENARIOWORLDINFERHAZARDOWNER(*world, 3));
  EXPECT_FALSE(SCENARIOWORLDINFERHAZARDOWNER(*world, -1));
  EXPECT_EQ(world->TEMPORARYRECORDS[3].OWNER, 0);
}

TEST_F(EarlierScenario, TerrainOnlyForAsteroidsAndPlanets) {
  EARLIERGAMESCENARIO s;
  s.COUNT = 3;
  s.SLOTS[0] = EARLIERGAMERECORDMAKE("Rocks", 'X', "A", 10, 10);
  s.SLOTS[1] = EARLIERGAMERECORDMAKE("Valiant", 'F', "BB", 20, 20);
  s.SLOTS[2] = EARLIERGAMERECORDMAKE("Tarsis", 'F', "P", 30, 30);
  // Fills the slots alike, the ship's included, so a difference in the terrain flags below can
  // come only from the class and code.
  for (EARLIERGAMERECORD& r : s.SLOTS) {
    r.CELLS[0] = 7;
    r.CELLS[100] = 1;
  }
  writeScenario("CELLS.MV", s);
  auto world = std::make_unique<SCENARIOWORLDSTATE>();
  ASSERT_TRUE(SCENARIOWORLDLOAD(*world, "CELLS.MV"));
  EXPECT_EQ(world->HASTERRAINCELLS[0], -1);
  EXPECT_EQ(world->HASTERRAINCELLS[1], 0);
  EXPECT_EQ(world->HASTERRAINCELLS[2], -1);
  // Loaded cells are 0 or 1: the 7 stored in cell 0 becomes 1.
  EXPECT_EQ(world->TERRAINCELLS[0][0], 1);
  EXPECT_EQ(world->TERRAINCELLS[0][100], 1);
  EXPECT_EQ(world->TERRAINCELLS[0][1], 0);
}

TEST_F(EarlierScenario, LinkRepair) {
  struct Case { const char* file; bool ok; int16_t target; };
  const Case cases[] = {
      {"LINKIN.MV", true, 3},     // within the count: the slot is the object
      {"LINKSTALE.MV", true, 2},  // slot 7's stale record equals object 2 alone
      {"LINKTWICE.MV", false, 0}, // two objects equal it
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    auto world = std::make_unique<SCENARIOWORLDSTATE>();
    EXPECT_EQ(SCENARIOWORLDLOAD(*world, c.file), c.ok);
    if (c.ok) {
      EXPECT_EQ(world->TEMPORARYRECORDS[4].TARGET, c.target);
      // Repair sets the target and keeps the link as stored: LINKSTALE.MV ends with link 7 and
      // target 2, LINKIN.MV with 3 for both.
      EXPECT_EQ(world->TEMPORARYRECORDS[4].LINK, c.ok && c.target == 2 ? 7 : 3);
    } else {
      EXPECT_EQ(world->OBJECTCOUNT, 0);
    }
  }
}

// The damaged link may be the last record's or the first's alone.
TEST_F(EarlierScenario, LinkOutsideTheSlotsOrToNothing) {
  struct Case { int64_t record; int16_t link; bool ok; };
  // With a count of 2, the links 0, 31 and -1 name no slot, and 30 names a slot whose record
  // equals neither object. Link 1 is accepted for record 0 too, although it then names the
  // record's own slot.
  const Case cases[] = {{1, 0, false}, {1, 31, false}, {1, -1, false}, {1, 30, false}, {1, 1, true},
                        {0, 31, false}, {0, -1, false}, {0, 1, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.record) + " links " + std::to_string(c.link));
    EARLIERGAMESCENARIO s;
    s.COUNT = 2;
    s.SLOTS[1 - c.record] = EARLIERGAMERECORDMAKE("Valiant", 'F', "BB", 10, 10);
    s.SLOTS[c.record] = EARLIERGAMERECORDMAKE("Dart", 'K', "pl", 20, 20);
    s.SLOTS[c.record].TRANSIENT = -1;
    s.SLOTS[c.record].LINK = c.link;
    writeScenario("LINK.MV", s);
    auto world = std::make_unique<SCENARIOWORLDSTATE>();
    EXPECT_EQ(SCENARIOWORLDLOAD(*world, "LINK.MV"), c.ok);
  }
}

TEST_F(EarlierScenario, OwnerTieGoesToTheLowerIndex) {
  EARLIERGAMESCENARIO s;
  s.COUNT = 4;
  s.SLOTS[0] = EARLIERGAMERECORDMAKE("Far", 'F', "BB", 0, 0);
  s.SLOTS[1] = EARLIERGAMERECORDMAKE("West", 'F', "BB", 90, 100);
  s.SLOTS[2] = EARLIERGAMERECORDMAKE("East", 'F', "SB", 110, 100);
  // West and East are both 10 away from this mine, and Far about 141. Index 1 wins, stored as
  // owner 2; being a starbase gives East no preference.
  s.SLOTS[3] = EARLIERGAMERECORDMAKE("Mine", 'F', "mn", 100, 100);
  s.SLOTS[3].TRANSIENT = -1;
  writeScenario("TIE.MV", s);
  auto world = std::make_unique<SCENARIOWORLDSTATE>();
  ASSERT_TRUE(SCENARIOWORLDLOAD(*world, "TIE.MV"));
  EXPECT_EQ(world->TEMPORARYRECORDS[3].OWNER, 2);
}

TEST_F(EarlierScenario, UnreadRegionsChangeNothing) {
  auto plain = std::make_unique<SCENARIOWORLDSTATE>();
  auto noise = std::make_unique<SCENARIOWORLDSTATE>();
  ASSERT_TRUE(SCENARIOWORLDLOAD(*plain, "FILLPLAIN.MV"));
  ASSERT_TRUE(SCENARIOWORLDLOAD(*noise, "FILLNOISE.MV"));
  // Both files hold two objects and differ only in bytes outside the fields, as
  // FillTouchesOnlyUnreadBytes checks. A difference here would mean that a reader had used such a
  // byte.
  for (int64_t i = 0; i < 2; ++i) {
    EXPECT_EQ(plain->NAMES[i], noise->NAMES[i]);
    EXPECT_EQ(plain->TEMPLATECODES[i], noise->TEMPLATECODES[i]);
    EXPECT_TRUE(profilesEqual(plain->SHIPPROFILES[i], noise->SHIPPROFILES[i]));
    EXPECT_EQ(std::memcmp(plain->TERRAINCELLS[i], noise->TERRAINCELLS[i], TERRAINCELLCOUNT), 0);
  }
}

TEST_F(EarlierScenario, ResumableScenarioResumesAtItsSubturn) {
  auto world = std::make_unique<SCENARIOWORLDSTATE>();
  ASSERT_TRUE(SCENARIOWORLDLOAD(*world, "RESUME.MV"));
  EXPECT_EQ(world->HASSAVEDSUBTURN, -1);
  EXPECT_EQ(world->SAVEDSUBTURN, 3);
  EXPECT_EQ(world->ROBOTCONTROLLED[1], -1);
  EXPECT_EQ(world->TEMPORARYRECORDS[2].TARGET, 1);
  auto game = std::make_unique<GAMESTATE>();
  ASSERT_TRUE(GAMEINITIALIZESCENARIO(*game, *world));
  // The saved sub-turn lets setup start in operations with the drone in flight; the second half of
  // the test takes it away.
  EXPECT_EQ(game->PHASE, PHASE_OPERATIONS);
  EXPECT_EQ(SIMULATIONGETORIGINALSUBTURNNUMBER(*game), 3);

  // The same world without its sub-turn still holds a drone: refused.
  EARLIERGAMESCENARIO s = EARLIERGAMERESUMABLE();
  s.HASSUBTURN = 0;
  writeScenario("NOTURN.MV", s);
  // The loader accepts a drone without a sub-turn and leaves the refusal to setup. Loading into
  // the same world also checks that the saved sub-turn of the first file is cleared.
  ASSERT_TRUE(SCENARIOWORLDLOAD(*world, "NOTURN.MV"));
  EXPECT_EQ(world->HASSAVEDSUBTURN, 0);
  EXPECT_FALSE(GAMEINITIALIZESCENARIO(*game, *world));
}

TEST_F(EarlierScenario, ReadsThroughTheMemorySource) {
  EARLIERGAMESCENARIO s = EARLIERGAMERESUMABLE();
  std::vector<uint8_t> bytes;
  ASSERT_TRUE(EARLIERGAMESCENARIOBYTES(s, bytes));
  // Until TearDown resets the source, opens are answered from these bytes whatever the name, so
  // the name below needs no file.
  EARLIERFILEUSEMEMORY(bytes.data(), bytes.size());
  auto world = std::make_unique<SCENARIOWORLDSTATE>();
  ASSERT_TRUE(SCENARIOWORLDLOAD(*world, "anything"));
  EXPECT_EQ(world->OBJECTCOUNT, 3);
  EXPECT_EQ(world->NAMES[1], "ROBOT Korak");
}

}  // namespace
