// The compatibility scenario: editing, validity and its ".mvc" file.
#include "maps/clonescenario.h"

#include <gtest/gtest.h>

#include <cstring>
#include <sys/resource.h>

#include <cerrno>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <memory>

#include "common/atomicfile.h"
#include "common/ascii.h"
#include "maps/earlierdata.h"
#include "maps/earlierfile.h"

namespace {

using Scenario = std::unique_ptr<CLONESCENARIO>;

// Held on the heap through the alias above, and initialized before use, so every test starts from
// the same empty state.
Scenario emptyScenario() {
  auto s = std::make_unique<CLONESCENARIO>();
  CLONESCENARIOINITIALIZE(*s);
  return s;
}

// Three objects: a ship, a planet and a starbase.
Scenario threeObjects() {
  // The checks here are EXPECT and not ASSERT because gtest's ASSERT macros need a function that
  // returns void. The ship's code goes in as "fbb" and is stored as "FBB".
  Scenario s = emptyScenario();
  EXPECT_TRUE(CLONESCENARIOSETDESCRIPTION(*s, "Three"));
  EXPECT_EQ(CLONESCENARIOADDOBJECT(*s, "Valiant", "fbb", WORLDKIND_SHIP, 100, 200), 0);
  EXPECT_EQ(CLONESCENARIOADDOBJECT(*s, "Planet", "FP", WORLDKIND_PLANET, 300, 400), 1);
  EXPECT_EQ(CLONESCENARIOADDOBJECT(*s, "Outpost", "FSB", WORLDKIND_STARBASE, 500, 600), 2);
  return s;
}

bool sameObject(const CLONESCENARIOOBJECT& a, const CLONESCENARIOOBJECT& b) {
  return a.NAME == b.NAME && a.CODE == b.CODE && a.KIND == b.KIND && a.X == b.X && a.Y == b.Y;
}

bool same(const CLONESCENARIO& a, const CLONESCENARIO& b) {
  if (a.DESCRIPTION != b.DESCRIPTION || a.OBJECTCOUNT != b.OBJECTCOUNT) return false;
  // Compares every slot, also those past the count, so an object left behind after a remove or a
  // failed load makes two scenarios differ.
  for (int64_t i = 0; i < CLONESCENARIOMAXOBJECTS; ++i)
    if (!sameObject(a.OBJECTS[i], b.OBJECTS[i])) return false;
  return true;
}

bool isEmpty(const CLONESCENARIO& s) { return same(s, *emptyScenario()); }

TEST(CloneScenario, AddValidatesAndStoresTheCodeInUpperCase) {
  struct Case { const char* what; const char* name; const char* code; WORLDKIND kind; int64_t x, y; int64_t index; };
  // The index is the expected return value, with -1 for a refusal. Coordinates have no upper limit
  // of 65,535 at this stage: 70,000 is accepted here and refused when the scenario is saved.
  const Case cases[] = {
      {"lower-case code", "Valiant", "fsb", WORLDKIND_STARBASE, 0, 0, 0},
      {"20-character name", "ABCDEFGHIJKLMNOPQRST", "X", WORLDKIND_ASTEROIDS, 1, 1, 0},
      {"21-character name", "ABCDEFGHIJKLMNOPQRSTU", "X", WORLDKIND_ASTEROIDS, 1, 1, -1},
      {"empty name", "", "X", WORLDKIND_ASTEROIDS, 1, 1, -1},
      {"4-character code", "A", "ABCD", WORLDKIND_SHIP, 1, 1, -1},
      {"empty code", "A", "", WORLDKIND_SHIP, 1, 1, -1},
      {"a neutron star, the last kind of the earlier game", "A", "XN", WORLDKIND_NEUTRONSTAR, 1, 1, 0},
      {"a nebula, which the earlier game has not", "A", "XN", WORLDKIND_CORROSIVENEBULA, 1, 1, -1},
      {"negative x", "A", "XA", WORLDKIND_ASTEROIDS, -1, 1, -1},
      {"negative y", "A", "XA", WORLDKIND_ASTEROIDS, 1, -1, -1},
      {"x of 70,000", "A", "XA", WORLDKIND_ASTEROIDS, 70000, 1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case gets its own scenario, so an accepted object lands at index 0 and a refused one
    // must leave the scenario empty.
    Scenario s = emptyScenario();
    EXPECT_EQ(CLONESCENARIOADDOBJECT(*s, c.name, c.code, c.kind, c.x, c.y), c.index);
    if (c.index < 0) {
      EXPECT_TRUE(isEmpty(*s));
    } else {
      EXPECT_EQ(s->OBJECTS[0].CODE, VDUPPER(c.code));
      EXPECT_EQ(s->OBJECTCOUNT, 1);
    }
  }
  Scenario full = emptyScenario();
  // Fills all 30 slots, with i serving both as the position and as the index each call must
  // return.
  for (int64_t i = 0; i < 30; ++i) ASSERT_EQ(CLONESCENARIOADDOBJECT(*full, "Rock", "XA", WORLDKIND_ASTEROIDS, i, i), i);
  const CLONESCENARIO before = *full;
  // The object itself is valid, so the full list is the sole reason for the refusal.
  EXPECT_EQ(CLONESCENARIOADDOBJECT(*full, "Rock", "XA", WORLDKIND_ASTEROIDS, 0, 0), -1);
  EXPECT_TRUE(same(*full, before));
}

TEST(CloneScenario, DescriptionNameAndMove) {
  Scenario s = threeObjects();
  const std::string d45(45, 'd');
  EXPECT_TRUE(CLONESCENARIOSETDESCRIPTION(*s, d45));
  // Taken after the longest valid description of 45 characters is stored. The comparison below
  // then covers the six refused calls at once.
  const CLONESCENARIO before = *s;
  EXPECT_FALSE(CLONESCENARIOSETDESCRIPTION(*s, d45 + "d"));
  // With three objects, index 3 is the first one out of range.
  EXPECT_FALSE(CLONESCENARIOSETOBJECTNAME(*s, 3, "Ghost"));
  EXPECT_FALSE(CLONESCENARIOSETOBJECTNAME(*s, 0, ""));
  EXPECT_FALSE(CLONESCENARIOSETOBJECTNAME(*s, 0, std::string(21, 'n')));
  EXPECT_FALSE(CLONESCENARIOMOVEOBJECT(*s, 0, -1, 5));
  EXPECT_FALSE(CLONESCENARIOMOVEOBJECT(*s, -1, 5, 5));
  EXPECT_TRUE(same(*s, before));
  EXPECT_TRUE(CLONESCENARIOSETOBJECTNAME(*s, 1, "Tarsis"));
  EXPECT_EQ(s->OBJECTS[1].NAME, "Tarsis");
  // Moving follows the same rule as adding: a negative coordinate is refused, one too large for
  // the file is not.
  EXPECT_TRUE(CLONESCENARIOMOVEOBJECT(*s, 2, 70000, 9));
  EXPECT_EQ(s->OBJECTS[2].X, 70000);
  EXPECT_EQ(s->OBJECTS[2].Y, 9);
}

TEST(CloneScenario, RemoveMovesTheRestDown) {
  Scenario s = threeObjects();
  const CLONESCENARIO before = *s;
  EXPECT_FALSE(CLONESCENARIOREMOVEOBJECT(*s, 3));
  EXPECT_TRUE(same(*s, before));
  ASSERT_TRUE(CLONESCENARIOREMOVEOBJECT(*s, 0));
  EXPECT_EQ(s->OBJECTCOUNT, 2);
  // Objects 1 and 2 move down to 0 and 1, so the order of the rest is kept.
  EXPECT_TRUE(sameObject(s->OBJECTS[0], before.OBJECTS[1]));
  EXPECT_TRUE(sameObject(s->OBJECTS[1], before.OBJECTS[2]));
  // The freed slot goes back to a default object. Without that, a scenario with an object removed
  // would not equal one built without it, as same() also looks past the count.
  EXPECT_TRUE(sameObject(s->OBJECTS[2], CLONESCENARIOOBJECT{}));
}

TEST(CloneScenario, NearestObject) {
  Scenario s = emptyScenario();
  ASSERT_EQ(CLONESCENARIOADDOBJECT(*s, "East", "XA", WORLDKIND_ASTEROIDS, 110, 100), 0);
  ASSERT_EQ(CLONESCENARIOADDOBJECT(*s, "West", "XA", WORLDKIND_ASTEROIDS, 90, 100), 1);
  ASSERT_EQ(CLONESCENARIOADDOBJECT(*s, "Rim", "XA", WORLDKIND_ASTEROIDS, 100, 120), 2);
  struct Case { const char* what; int64_t x, y, radius, found; };
  // At (100,100) East and West are both 10 away and Rim is 20, outside the radius of 15, so index
  // 0 wins the tie. At (100,125) Rim is exactly 5 away, which still counts; at (100,126) it is 6
  // away and nothing is found. Radius 0 finds an object on the very point, while a negative radius
  // finds nothing even there.
  const Case cases[] = {
      {"two at equal distance: the lower index", 100, 100, 15, 0},
      {"the rim when nothing is nearer", 100, 125, 5, 2},
      {"just outside the radius", 100, 126, 5, -1},
      {"a nearer object beats the rim", 92, 100, 2, 1},
      {"radius 0 on the object", 90, 100, 0, 1},
      {"a negative radius", 90, 100, -1, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(CLONESCENARIOFINDNEARESTOBJECT(*s, c.x, c.y, c.radius), c.found);
  }
}

TEST(CloneScenario, RobotPrefix) {
  struct Case { const char* what; const char* name; bool robot; bool ok; const char* after; };
  // The prefix "Robot " has 6 characters and a name at most 20, so 14 characters still take it and
  // 15 would make 21. The prefix is recognized in any case and not added twice. Taking it off must
  // not leave an empty name, which is why "Robot " alone is refused.
  const Case cases[] = {
      {"14 characters take the prefix", "ABCDEFGHIJKLMN", true, true, "Robot ABCDEFGHIJKLMN"},
      {"15 characters cannot", "ABCDEFGHIJKLMNO", true, false, "ABCDEFGHIJKLMNO"},
      {"already a robot", "robot Vesh", true, true, "robot Vesh"},
      {"the prefix comes off", "ROBOT Vesh", false, true, "Vesh"},
      {"not a robot: nothing to take off", "Vesh", false, true, "Vesh"},
      {"exactly the prefix cannot lose it", "Robot ", false, false, "Robot "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Scenario s = emptyScenario();
    // Adding keeps the name as given: the trailing blank of "Robot " is stored, unlike in the
    // palette, which trims.
    ASSERT_EQ(CLONESCENARIOADDOBJECT(*s, c.name, "FBB", WORLDKIND_SHIP, 1, 1), 0);
    EXPECT_EQ(CLONESCENARIOSETOBJECTROBOTCONTROLLED(*s, 0, c.robot), c.ok);
    EXPECT_EQ(s->OBJECTS[0].NAME, c.after);
    // Works out the expected flag from the resulting name, since robot control is read from the
    // name's first six characters.
    EXPECT_EQ(CLONESCENARIOOBJECTISROBOTCONTROLLED(*s, 0), std::string(c.after).size() >= 6 &&
                                                             VDUPPER(std::string(c.after).substr(0, 6)) == "ROBOT ");
  }
  Scenario s = emptyScenario();
  // The scenario has no objects, so index 0 is out of range for both calls.
  EXPECT_FALSE(CLONESCENARIOSETOBJECTROBOTCONTROLLED(*s, 0, true));
  EXPECT_FALSE(CLONESCENARIOOBJECTISROBOTCONTROLLED(*s, 0));
}

TEST(CloneScenarioFile, CanRead) {
  struct Case { int64_t position, length, size; bool ok; };
  // Positions count from 1. Four bytes at position 1 of a 4-byte file end at byte 4 and fit; at
  // position 2 they would end at byte 5. A length of 0 is allowed right after the last byte, as in
  // position 5 of 4. In the last row, position plus length would overflow int64_t, so the answer
  // must be reached without that sum.
  const Case cases[] = {
      {1, 4, 4, true},  {2, 4, 4, false}, {0, 1, 4, false}, {1, -1, 4, false}, {1, 0, 0, true},
      {5, 0, 4, true},  {1, 5, 4, false}, {1, 1, -1, false}, {INT64_MAX, 2, INT64_MAX, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.position);
    EXPECT_EQ(CLONESCENARIOFILECANREAD(c.position, c.length, c.size), c.ok);
  }
}

// One object record (kind, x, y, code, name), read from the bytes in memory:
// a record the reader refuses moves the position nowhere and fills nothing,
// even where the scenario's own checks would refuse its code later.
TEST(CloneScenarioFile, AnObjectRecordIsReadWholeOrNotAtAll) {
  // Thirteen bytes: kind, x and y as two bytes each with the low byte first, then code and name,
  // each after its own length byte. So 0x34, 0x12 reads as 0x1234.
  const std::vector<uint8_t> good = {1, 0x34, 0x12, 0x01, 0x02, 2, 'x', 'a', 4, 'R', 'o', 'c', 'k'};
  // Copies the good record and changes a single byte, so each refusal has one cause. The offsets
  // used are 0 for the kind, 5 for the code length and 8 for the name length.
  auto with = [&](size_t at, uint8_t value) {
    std::vector<uint8_t> b = good;
    b[at] = value;
    return b;
  };
  // Keeps the first bytes only. A cut at 4 ends inside y, at 7 inside the code, and at 12 just
  // before the last letter of the name.
  auto cut = [&](size_t length) { return std::vector<uint8_t>(good.begin(), good.begin() + static_cast<long>(length)); };
  struct Case { const char* what; std::vector<uint8_t> bytes; bool ok; };
  const Case cases[] = {
      {"the record as written", good, true},
      {"kind 6", with(0, 6), false},
      {"code length 0", with(5, 0), false},
      {"code length 4", with(5, 4), false},
      {"the code cut short", cut(7), false},
      {"name length 0", with(8, 0), false},
      {"name length 21", with(8, 21), false},
      {"the name cut short", cut(12), false},
      {"the position cut short", cut(4), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The file service now reads from c.bytes, which has to stay alive until the file is closed.
    EARLIERFILEUSEMEMORY(c.bytes.data(), c.bytes.size());
    EARLIERFILE file;
    ASSERT_TRUE(EARLIERFILESERVICE.OPEN("record", file));
    // The starting values differ from everything in the record, so a field filled before a later
    // part is refused would show up.
    WORLDKIND kind = WORLDKIND_BLACKHOLE;
    int64_t position = 1, x = 9, y = 9;
    std::string code = "old", name = "old";
    EXPECT_EQ(CLONESCENARIOFILEREADOBJECT(file, static_cast<int64_t>(file.SIZE), position, kind, x, y, code, name),
              c.ok);
    EARLIERFILESERVICE.CLOSE(file);
    EARLIERFILESETSOURCE(nullptr);
    if (c.ok) {
      // The record took 13 bytes from position 1, so the next one would start at 14.
      EXPECT_EQ(position, 14);
      EXPECT_EQ(kind, WORLDKIND_ASTEROIDS);
      EXPECT_EQ(x, 0x1234);
      EXPECT_EQ(y, 0x0201);
      // The reader hands the code over as stored. Turning it into upper case is left to the
      // scenario when the file is loaded.
      EXPECT_EQ(code, "xa");
      EXPECT_EQ(name, "Rock");
    } else {
      EXPECT_EQ(position, 1);
      EXPECT_EQ(kind, WORLDKIND_BLACKHOLE);
      EXPECT_EQ(std::vector<int64_t>({x, y}), std::vector<int64_t>({9, 9}));
      EXPECT_EQ(code, "old");
      EXPECT_EQ(name, "old");
    }
  }
}

class CloneScenarioSave : public EarlierDataTest {
 protected:
  // Removes the fault hook even when a failed ASSERT has left a test early. Otherwise later tests
  // would meet the same artificial errors. The hook goes before the base class does its own
  // clean-up.
  void TearDown() override {
    ATOMICFILESETFAULTHOOK(nullptr);
    EarlierDataTest::TearDown();
  }
};

TEST_F(CloneScenarioSave, SavesAndLoadsTheSameScenario) {
  Scenario s = threeObjects();
  ASSERT_TRUE(CLONESCENARIOSETDESCRIPTION(*s, std::string(45, 'x')));
  ASSERT_TRUE(CLONESCENARIOSAVE(*s, "build/three.mvc"));  // "build" is made on the first save
  Scenario loaded = emptyScenario();
  ASSERT_TRUE(CLONESCENARIOLOAD(*loaded, "build/three.mvc"));
  EXPECT_TRUE(same(*loaded, *s));
  EXPECT_EQ(loaded->OBJECTS[0].CODE, "FBB");
  // The shortest code and the longest name read back too.
  ASSERT_EQ(CLONESCENARIOADDOBJECT(*s, "ABCDEFGHIJKLMNOPQRST", "x", WORLDKIND_ASTEROIDS, 0, 0), 3);
  ASSERT_TRUE(CLONESCENARIOSAVE(*s, "build/three.mvc"));
  ASSERT_TRUE(CLONESCENARIOLOAD(*loaded, "build/three.mvc"));
  EXPECT_TRUE(same(*loaded, *s));
  EXPECT_EQ(loaded->OBJECTS[3].CODE, "X");
  // The layout, byte by byte, for a scenario of one object.
  Scenario one = emptyScenario();
  ASSERT_TRUE(CLONESCENARIOSETDESCRIPTION(*one, "Hi"));
  ASSERT_EQ(CLONESCENARIOADDOBJECT(*one, "Rock", "xa", WORLDKIND_ASTEROIDS, 0x1234, 0x0201), 0);
  ASSERT_TRUE(CLONESCENARIOSAVE(*one, "build/one.mvc"));
  // Four bytes of magic, the version, the description after its length, the object count, then the
  // object record. The code was added as "xa" and is written in upper case.
  const std::vector<uint8_t> expected = {'M', 'V', 'C', '1', 1, 2, 'H', 'i', 1, 1, 0x34, 0x12, 0x01, 0x02,
                                         2,   'X', 'A', 4,   'R', 'o', 'c', 'k'};
  EXPECT_EQ(readBytes("build/one.mvc"), expected);
}

TEST_F(CloneScenarioSave, UnwritableScenariosWriteNothing) {
  struct Case { const char* what; void (*spoil)(CLONESCENARIO&); };
  // A coordinate takes two bytes in the file, so 65,536 is the first value that does not fit. The
  // last four cases set fields directly because the editing functions would refuse them. A count
  // of 31 goes past the 30 slots, so it has to be refused before the objects are walked.
  const Case cases[] = {
      {"x of 70,000", [](CLONESCENARIO& s) { ASSERT_TRUE(CLONESCENARIOMOVEOBJECT(s, 1, 70000, 5)); }},
      {"y of 65,536", [](CLONESCENARIO& s) { ASSERT_TRUE(CLONESCENARIOMOVEOBJECT(s, 1, 5, 65536)); }},
      {"46-character description", [](CLONESCENARIO& s) { s.DESCRIPTION = std::string(46, 'd'); }},
      {"31 objects", [](CLONESCENARIO& s) { s.OBJECTCOUNT = 31; }},
      {"an empty name", [](CLONESCENARIO& s) { s.OBJECTS[2].NAME.clear(); }},
      {"the first object alone spoilt", [](CLONESCENARIO& s) { s.OBJECTS[0].NAME.clear(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Scenario s = threeObjects();
    c.spoil(*s);
    EXPECT_FALSE(CLONESCENARIOSAVE(*s, "build/bad.mvc"));
    // The scenario is checked before anything is created at the target path, so a refusal leaves
    // no file behind.
    EXPECT_FALSE(std::filesystem::exists("build/bad.mvc"));
  }
  Scenario edge = threeObjects();
  // 65,535 is the largest value two bytes hold, and it is still written.
  ASSERT_TRUE(CLONESCENARIOMOVEOBJECT(*edge, 1, 65535, 65535));
  EXPECT_TRUE(CLONESCENARIOSAVE(*edge, "build/edge.mvc"));
  // The scenario was saved a line earlier, so the empty path alone is what gets refused.
  EXPECT_FALSE(CLONESCENARIOSAVE(*edge, ""));
}

TEST_F(CloneScenarioSave, AFailedSaveKeepsThePreviousFile) {
  Scenario old = threeObjects();
  ASSERT_TRUE(CLONESCENARIOSAVE(*old, "build/keep.mvc"));
  Scenario bigger = threeObjects();
  // Adds objects 3 to 29, which makes the second scenario clearly different from the one already
  // on disk.
  for (int64_t i = 3; i < 30; ++i) ASSERT_EQ(CLONESCENARIOADDOBJECT(*bigger, "Asteroid Field", "XA", WORLDKIND_ASTEROIDS, i, i), i);
  struct Case { const char* what; ATOMICFILESTEP step; int error; };
  const Case cases[] = {
      {"a full disk while writing", ATOMICFILESTEP::WRITE, ENOSPC},
      {"an I/O error while flushing", ATOMICFILESTEP::SYNC, EIO},
      {"the final rename refused", ATOMICFILESTEP::RENAME, EACCES},
  };
  // Static, so that the hook below can use them without a capture.
  static ATOMICFILESTEP failing;
  static int failingError;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    failing = c.step;
    failingError = c.error;
    // The hook returns an errno value for the chosen step, and 0 lets the other steps go ahead.
    ATOMICFILESETFAULTHOOK([](ATOMICFILESTEP step) { return step == failing ? failingError : 0; });
    std::string message;
    EXPECT_FALSE(CLONESCENARIOSAVE(*bigger, "build/keep.mvc", &message));
    ATOMICFILESETFAULTHOOK(nullptr);
    // The message names the target file first and then gives the system's text for the injected
    // error.
    EXPECT_NE(message.find("build/keep.mvc: "), std::string::npos) << message;
    EXPECT_NE(message.find(std::strerror(c.error)), std::string::npos) << message;
    Scenario loaded = emptyScenario();
    // The earlier file must survive a failure at the rename too, so the new contents may not touch
    // the target before that last step.
    ASSERT_TRUE(CLONESCENARIOLOAD(*loaded, "build/keep.mvc"));
    EXPECT_TRUE(same(*loaded, *old));
  }
}

TEST_F(CloneScenarioSave, AFullFileSystemKeepsThePreviousFile) {
  // A file-size limit stands for a small file system that is full: every
  // write past it fails as it would on a full disk.
  Scenario old = threeObjects();
  ASSERT_TRUE(CLONESCENARIOSAVE(*old, "build/keep.mvc"));
  Scenario bigger = threeObjects();
  for (int64_t i = 3; i < 30; ++i) ASSERT_EQ(CLONESCENARIOADDOBJECT(*bigger, "Asteroid Field", "XA", WORLDKIND_ASTEROIDS, i, i), i);
  rlimit before{};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &before), 0);
  // Lowers just the soft limit. The hard limit stays as it was, so the process may raise the soft
  // one again afterwards.
  rlimit small = before;
  // By the layout of the format the old file takes 61 bytes: 12 for the header with "Three", then
  // 17, 15 and 17 for its objects. The new one adds 27 records of 23 bytes and comes to 682.
  small.rlim_cur = 128;  // the old file fits, the new one does not
  // By default SIGXFSZ ends the process. Ignored, it lets the write fail with an error the save
  // can report.
  void (*previousSignal)(int) = std::signal(SIGXFSZ, SIG_IGN);
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
  // The result is kept and checked after the limit and the signal handler are back, since the
  // limit applies to every file the process writes, test output included.
  const bool saved = CLONESCENARIOSAVE(*bigger, "build/keep.mvc");
  ::setrlimit(RLIMIT_FSIZE, &before);
  std::signal(SIGXFSZ, previousSignal);
  EXPECT_FALSE(saved);
  Scenario loaded = emptyScenario();
  ASSERT_TRUE(CLONESCENARIOLOAD(*loaded, "build/keep.mvc"));
  EXPECT_TRUE(same(*loaded, *old));
}

TEST_F(CloneScenarioSave, LoadRefusesBadFilesAndLeavesTheScenarioEmpty) {
  // The offsets used below: 4 is the version, 5 the description length, 8 the object count, 9 the
  // kind, 14 the code length and 17 the name length. The whole file has 22 bytes.
  const std::vector<uint8_t> good = {'M', 'V', 'C', '1', 1, 2, 'H', 'i', 1, 1, 0x34, 0x12, 0x01, 0x02,
                                     2,   'x', 'a', 4,   'R', 'o', 'c', 'k'};
  struct Case { const char* what; std::vector<uint8_t> bytes; bool ok; };
  auto with = [&](size_t at, uint8_t value) {
    std::vector<uint8_t> b = good;
    b[at] = value;
    return b;
  };
  auto cut = [&](size_t length) { return std::vector<uint8_t>(good.begin(), good.begin() + static_cast<long>(length)); };
  std::vector<uint8_t> trailing = good;
  // Reading ends after as many records as the count says, so an extra byte at the end does no
  // harm.
  trailing.push_back(0xFF);
  // A length of 10 is within the limit of 45, so the refusal must come from the file ending too
  // soon.
  std::vector<uint8_t> shortDescription = {'M', 'V', 'C', '1', 1, 10, 'a', 'b', 'c', 'd', 'e'};
  const Case cases[] = {
      {"the file as written", good, true},
      {"bytes after the last record", trailing, true},
      {"version 2", with(4, 2), false},
      {"wrong magic", with(3, '2'), false},
      {"description length 10, five bytes left", shortDescription, false},
      {"description length 46", with(5, 46), false},
      {"count 31", with(8, 31), false},
      {"count 2 with one record", with(8, 2), false},
      {"kind 6", with(9, 6), false},
      {"code length 0", with(14, 0), false},
      {"code length 4", with(14, 4), false},
      {"name length 0", with(17, 0), false},
      {"name length 21", with(17, 21), false},
      {"the name cut short", cut(21), false},
      {"the record cut in its position", cut(12), false},
      {"nothing", {}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    writeBytes("in.mvc", c.bytes);
    // Starts with three objects, so a refused load has to clear the old contents and cannot just
    // leave them alone.
    Scenario s = threeObjects();
    EXPECT_EQ(CLONESCENARIOLOAD(*s, "in.mvc"), c.ok);
    if (c.ok) {
      EXPECT_EQ(s->DESCRIPTION, "Hi");
      ASSERT_EQ(s->OBJECTCOUNT, 1);
      EXPECT_EQ(s->OBJECTS[0].CODE, "XA");  // stored in lower case, loaded in upper
      EXPECT_EQ(s->OBJECTS[0].X, 0x1234);
      EXPECT_EQ(s->OBJECTS[0].Y, 0x0201);
      EXPECT_EQ(s->OBJECTS[0].NAME, "Rock");
    } else {
      EXPECT_TRUE(isEmpty(*s));
    }
  }
  Scenario s = threeObjects();
  // A file that cannot be opened empties the scenario just as a malformed one does.
  EXPECT_FALSE(CLONESCENARIOLOAD(*s, "missing.mvc"));
  EXPECT_TRUE(isEmpty(*s));
}

}  // namespace
