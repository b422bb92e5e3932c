// The earlier game's ship files, read from generated files in the test's own
// Data folder.
#include "maps/earliership.h"

#include <gtest/gtest.h>

#include "maps/earlierdata.h"

namespace {

// Counts the calls that pass through countingOpen. It lives at file scope, so a test has to set it
// to 0 before relying on it.
int opens = 0;
bool (*realOpen)(const std::string&, EARLIERFILE&) = nullptr;
// Has the shape of the service's OPEN entry so it can take its place there. It counts, then
// forwards, so files still open as usual. realOpen must hold the former entry before this is
// installed, or the forward would call a null pointer.
bool countingOpen(const std::string& path, EARLIERFILE& file) {
  ++opens;
  return realOpen(path, file);
}

// The base fixture is set up first, then the generated ship files are written for the test that
// follows.
class EarlierShip : public EarlierDataTest {
 protected:
  void SetUp() override {
    EarlierDataTest::SetUp();
    writeData(EARLIERGAMESHIPEDGES());
  }
};

TEST_F(EarlierShip, ClassCodeAndRefusals) {
  struct Case { const char* file; bool ok; const char* code; };
  const Case cases[] = {
      {"SHORT.SHP", false, ""}, {"FBB.SHP", true, "FBB"}, {"LONG.SHP", false, ""},
      {"BYTE19.SHP", false, ""}, {"CODE0.SHP", false, ""}, {"CODE3.SHP", false, ""},
      {"fsb.SHP", true, "FSB"},  {"fs.SHP", true, "FS"},   {"QZZ.SHP", true, "QZZ"},
      {"NONE.SHP", false, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    SHIPASSETMETADATA m;
    // The old text shows that a refused file clears the code: refused rows expect an empty string,
    // not "stale".
    m.CLASSCODE = "stale";
    EXPECT_EQ(SHIPASSETREADMETADATA(c.file, m), c.ok);
    EXPECT_EQ(m.CLASSCODE, c.code);
  }
  std::string path;
  EXPECT_TRUE(SHIPASSETRESOLVEPATH("FBB.SHP", path));
  EXPECT_EQ(path, "Data/FBB.SHP");
}

TEST_F(EarlierShip, StatsLeaveOutAllocationAndDamage) {
  // The generator's profile of seed 1, with an allocation and a damage of its
  // own in every block read here.
  const SCENARIOSHIPPROFILE p = EARLIERGAMEPROFILEMAKE(1);
  SCENARIOPROFILEDEVICE d;
  ASSERT_TRUE(SHIPASSETREADCOMMONDEVICESTATS("FBB.SHP", 0, d));  // warp: allocation 2
  EXPECT_EQ(d.INSTALLED, p.DEVICES[0].INSTALLED);
  EXPECT_EQ(d.ALLOCATED, 0);
  EXPECT_EQ(d.ENERGY, p.DEVICES[0].ENERGY);
  EXPECT_EQ(d.UNITS, p.DEVICES[0].UNITS);
  EXPECT_EQ(d.DAMAGE, 0);
  EXPECT_EQ(d.RELIABILITY, p.DEVICES[0].RELIABILITY);
  ASSERT_TRUE(SHIPASSETREADCOMMONDEVICESTATS("FBB.SHP", 4, d));  // sensors carry a rating
  EXPECT_EQ(d.RATING, p.DEVICES[4].RATING);
  SCENARIOPROFILEWEAPON w;
  ASSERT_TRUE(SHIPASSETREADCOMMONWEAPONSTATS("FBB.SHP", 1, w));
  EXPECT_EQ(w.ALLOCATED, 0);
  EXPECT_EQ(w.ENERGY, p.WEAPONS[1].ENERGY);
  EXPECT_EQ(w.FIRSTVALUE, p.WEAPONS[1].FIRSTVALUE);
  EXPECT_EQ(w.RELIABILITY, p.WEAPONS[1].RELIABILITY);
  EXPECT_EQ(w.UNITS, p.WEAPONS[1].UNITS);
  EXPECT_EQ(w.PERCENT, p.WEAPONS[1].PERCENT);
  // The first and the last weapon block are read; one past either end is refused.
  for (const int64_t index : {int64_t{0}, int64_t{SCENARIOPROFILEWEAPONS - 1}}) {
    SCOPED_TRACE(index);
    ASSERT_TRUE(SHIPASSETREADCOMMONWEAPONSTATS("FBB.SHP", index, w));
    EXPECT_EQ(w.ENERGY, p.WEAPONS[index].ENERGY);
    EXPECT_EQ(w.FIRSTVALUE, p.WEAPONS[index].FIRSTVALUE);
  }
  for (const int64_t index : {int64_t{-1}, int64_t{SCENARIOPROFILEWEAPONS}})
    EXPECT_FALSE(SHIPASSETREADCOMMONWEAPONSTATS("FBB.SHP", index, w)) << index;
  SCENARIOPROFILELAUNCHER l;
  ASSERT_TRUE(SHIPASSETREADSEEKERWEAPONSTATS("FBB.SHP", l));
  // Copying the generator's launcher and zeroing just the two dropped fields lets one comparison
  // of the whole record cover the rest.
  SCENARIOPROFILELAUNCHER expected = p.SEEKER;
  expected.ALLOCATED = 0;
  expected.DAMAGE = 0;
  EXPECT_TRUE(launchersEqual(l, expected));
  ASSERT_TRUE(SHIPASSETREADPLASMAWEAPONSTATS("FBB.SHP", l));
  EXPECT_EQ(l.INSTALLED, 0);  // no plasma projector
  // A file the metadata refuses gives no stats.
  l.ENERGY = 9;
  // The 9 put into ENERGY beforehand makes the check below prove that a refusal resets the record,
  // not merely that it was zero already.
  EXPECT_FALSE(SHIPASSETREADPLASMAWEAPONSTATS("BYTE19.SHP", l));
  EXPECT_EQ(l.ENERGY, 0);
}

bool (*realRead)(const EARLIERFILE&, uint64_t, size_t, uint8_t*) = nullptr;
// Reads the class code at the file's start as usual and fails every other
// read: a file that changed under the reader, or a read error past its head.
bool readOnlyTheHead(const EARLIERFILE& file, uint64_t offset, size_t size, uint8_t* out) {
  // A read starting at offset 22 still passes and one at 23 fails. The && stops before the real
  // read, so a failed call leaves the out buffer untouched.
  return offset <= 22 && realRead(file, offset, size, out);
}

TEST_F(EarlierShip, AReadThatFailsPastTheClassCodeGivesNoStats) {
  // The real reader is saved before the entry is replaced, since readOnlyTheHead calls it through
  // realRead.
  realRead = EARLIERFILESERVICE.READAT;
  EARLIERFILESERVICE.READAT = readOnlyTheHead;
  SHIPASSETMETADATA m;
  EXPECT_TRUE(SHIPASSETREADMETADATA("FBB.SHP", m)) << "the class code alone still reads";
  struct Case { const char* what; bool (*read)(SCENARIOPROFILELAUNCHER&); };
  const Case cases[] = {
      {"the plasma projector", [](SCENARIOPROFILELAUNCHER& l) { return SHIPASSETREADPLASMAWEAPONSTATS("FBB.SHP", l); }},
      {"the seeker launcher", [](SCENARIOPROFILELAUNCHER& l) { return SHIPASSETREADSEEKERWEAPONSTATS("FBB.SHP", l); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SCENARIOPROFILELAUNCHER l;
    l.ENERGY = 9;
    l.INSTALLED = 1;
    EXPECT_FALSE(c.read(l));
    // Comparing with a default launcher covers all that launchersEqual looks at, so both the 9 and
    // the 1 set above must be gone.
    EXPECT_TRUE(launchersEqual(l, SCENARIOPROFILELAUNCHER{}));
  }
  SCENARIOPROFILEDEVICE d;
  d.UNITS = 5;
  EXPECT_FALSE(SHIPASSETREADCOMMONDEVICESTATS("FBB.SHP", 0, d));
  EXPECT_EQ(d.UNITS, 0);
  SCENARIOPROFILEWEAPON w;
  w.UNITS = 5;
  EXPECT_FALSE(SHIPASSETREADCOMMONWEAPONSTATS("FBB.SHP", 1, w));
  EXPECT_EQ(w.UNITS, 0);
  // The checks above are EXPECTs, which carry on after a failure, so the real reader is put back
  // even when one of them fails.
  EARLIERFILESERVICE.READAT = realRead;
}

TEST_F(EarlierShip, BlockNumberRefusedBeforeTheFileIsOpened) {
  realOpen = EARLIERFILESERVICE.OPEN;
  EARLIERFILESERVICE.OPEN = countingOpen;
  opens = 0;
  SCENARIOPROFILEDEVICE d;
  d.UNITS = 5;
  SCENARIOPROFILEWEAPON w;
  w.UNITS = 5;
  // Device blocks run from 0 to 11 and weapon blocks from 0 to 2, so 12, -1 and 3 lie just
  // outside.
  EXPECT_FALSE(SHIPASSETREADCOMMONDEVICESTATS("FBB.SHP", 12, d));
  EXPECT_FALSE(SHIPASSETREADCOMMONDEVICESTATS("FBB.SHP", -1, d));
  EXPECT_FALSE(SHIPASSETREADCOMMONWEAPONSTATS("FBB.SHP", 3, w));
  // No open at all means the number was judged before any file access, yet the records are still
  // cleared.
  EXPECT_EQ(opens, 0);
  EXPECT_EQ(d.UNITS, 0);
  EXPECT_EQ(w.UNITS, 0);
  // Block 11 is the last valid one. Its read has to raise the counter, which proves countingOpen
  // was really in the path when the count above stayed at 0.
  EXPECT_TRUE(SHIPASSETREADCOMMONDEVICESTATS("FBB.SHP", 11, d));
  EXPECT_GT(opens, 0);
}

}  // namespace
