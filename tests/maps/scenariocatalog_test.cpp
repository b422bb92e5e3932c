// The scenario catalog over generated scenario files in the test's own Data
// folder.
#include "maps/scenariocatalog.h"

#include <gtest/gtest.h>

#include <memory>

#include "maps/earlierdata.h"

namespace {

// Writes scenario files into a Data folder, loads them through the wildcard, then compares the
// return value and the catalog's parallel arrays. A load returns -1 when it completes, even with
// nothing to list, and 0 when a file is refused or there are too many. Each test gets a new
// fixture and so a new catalog, but loads within one test reuse it, so they also show what a
// reload clears.
class ScenarioCatalog : public EarlierDataTest {
 protected:
  std::unique_ptr<SCENARIOCATALOG> catalog = std::make_unique<SCENARIOCATALOG>();
  int64_t load() { return SCENARIOCATALOGLOAD(*catalog, "Data/*.MV"); }
  // Walks the full capacity, not just COUNT, so text left behind by an earlier load is caught. A
  // failed ASSERT leaves only this helper; the calling test carries on.
  void expectEmpty() {
    EXPECT_EQ(catalog->COUNT, 0);
    for (int64_t e = 0; e < SCENARIOCATALOGCAPACITY; ++e) {
      ASSERT_EQ(catalog->FILENAMES[e], "") << e;
      ASSERT_EQ(catalog->PATHS[e], "") << e;
      ASSERT_EQ(catalog->DESCRIPTIONS[e], "") << e;
    }
  }
};

// The real listing with its order replaced by a fixed one.
std::vector<std::string> fixedOrder;
// Clamps to the caller's limit, so three names with a limit of 2 yield the first two and the
// iterator never passes the end.
bool listFixed(const std::string&, int64_t limit, std::vector<std::string>& names) {
  names.assign(fixedOrder.begin(), fixedOrder.begin() + std::min<int64_t>(limit, static_cast<int64_t>(fixedOrder.size())));
  return true;
}

TEST_F(ScenarioCatalog, NoFileIsAnEmptyCatalog) {
  EXPECT_EQ(load(), -1);  // no Data folder at all
  expectEmpty();
  writeData(EARLIERGAMESHIPEDGES());  // ship files only
  // Plants leftovers so that the next load has to clear them itself, even though it finds no
  // scenario.
  catalog->COUNT = 3;
  catalog->FILENAMES[0] = "stale";
  EXPECT_EQ(load(), -1);
  expectEmpty();
  EXPECT_EQ(SCENARIOCATALOGLOAD(*catalog, ""), 0);
}

TEST_F(ScenarioCatalog, EntriesSortedByLowerCaseName) {
  writeData(EARLIERGAMECASENAMES());
  fixedOrder = {"b.mv", "A.MV", "c.Mv"};
  EARLIERFILESERVICE.LIST = listFixed;
  ASSERT_EQ(load(), -1);
  ASSERT_EQ(catalog->COUNT, 3);
  const char* const names[] = {"A.MV", "b.mv", "c.Mv"};
  const char* const descriptions[] = {"Upper", "Lower", "Mixed"};
  for (int64_t e = 0; e < 3; ++e) {
    SCOPED_TRACE(e);
    EXPECT_EQ(catalog->FILENAMES[e], names[e]);
    EXPECT_EQ(catalog->PATHS[e], std::string("Data/") + names[e]);
    EXPECT_EQ(catalog->DESCRIPTIONS[e], descriptions[e]);
    EXPECT_EQ(catalog->OBJECTCOUNT[e], 2);
  }
  // In lower case "_" sorts before the letters (the palette's upper case
  // puts it after them).
  fixedOrder = {"aXb.MV", "a_b.MV"};
  // The fixed listing is still installed and names aXb.MV first, so only sorting can put a_b.MV in
  // front: "_" is 95, below "x" at 120 but above "X" at 88.
  writeData({{"a_b.MV", "", EARLIERGAMESCENARIOMANY(1)[0].BYTES}, {"aXb.MV", "", EARLIERGAMESCENARIOMANY(1)[0].BYTES}});
  ASSERT_EQ(load(), -1);
  EXPECT_EQ(catalog->FILENAMES[0], "a_b.MV");
  EXPECT_EQ(catalog->FILENAMES[1], "aXb.MV");
}

TEST_F(ScenarioCatalog, ExtensionMatchesWithoutRegardToCase) {
  writeData(EARLIERGAMECASENAMES());
  ASSERT_EQ(load(), -1);
  ASSERT_EQ(catalog->COUNT, 3);  // b.mv, A.MV and c.Mv, no ship file
  EXPECT_EQ(catalog->FILENAMES[0], "A.MV");
  EXPECT_EQ(catalog->FILENAMES[1], "b.mv");
  EXPECT_EQ(catalog->FILENAMES[2], "c.Mv");
}

TEST_F(ScenarioCatalog, OneBadFileEmptiesTheCatalog) {
  for (const char* bad : {"BADSIG.MV", "CODE3.MV"}) {
    SCOPED_TRACE(bad);
    // Clears the previous pass's bad file, so each pass fails on its own file alone.
    std::filesystem::remove_all("Data");
    std::vector<EARLIERGAMEFIXTURE> files = EARLIERGAMESCENARIOMANY(10);
    for (const EARLIERGAMEFIXTURE& f : EARLIERGAMESCENARIOEDGES())
      if (f.FILENAME == bad) files.push_back(f);
    // Ten good files plus one bad; a count of 10 would mean no edge fixture had the name.
    ASSERT_EQ(files.size(), 11u);
    writeData(files);
    EXPECT_EQ(load(), 0);
    expectEmpty();
  }
}

// Every record is read, the first as much as the last: a scenario whose
// first record alone is damaged empties the catalog too.
TEST_F(ScenarioCatalog, AScenarioWhoseFirstRecordAloneIsDamaged) {
  writeData(EARLIERGAMESCENARIOMANY(3));
  EARLIERGAMESCENARIO s;
  s.COUNT = 2;
  s.SLOTS[0] = EARLIERGAMERECORDMAKE("Odd", 'F', "BB", 100, 100);
  s.SLOTS[0].CODELENGTH = 3;
  s.SLOTS[1] = EARLIERGAMERECORDMAKE("Even", 'K', "BB", 200, 200);
  writeScenario("FIRSTBAD.MV", s);
  EXPECT_EQ(load(), 0);
  expectEmpty();
  // Only the length changes, from 3 back to 2 for the two-letter code, which ties the refusal to
  // that field. The three good files plus this one then give 4.
  s.SLOTS[0].CODELENGTH = 2;
  writeScenario("FIRSTBAD.MV", s);
  EXPECT_EQ(load(), -1);
  EXPECT_EQ(catalog->COUNT, 4);
}

TEST_F(ScenarioCatalog, AZeroObjectScenarioIsListed) {
  std::vector<EARLIERGAMEFIXTURE> files;
  for (const EARLIERGAMEFIXTURE& f : EARLIERGAMESCENARIOEDGES())
    if (f.FILENAME == "EMPTY514.MV") files.push_back(f);
  writeData(files);
  ASSERT_EQ(load(), -1);
  ASSERT_EQ(catalog->COUNT, 1);
  EXPECT_EQ(catalog->OBJECTCOUNT[0], 0);
}

TEST_F(ScenarioCatalog, MoreThan128KeepsTheFirstInListingOrder) {
  writeData(EARLIERGAMESCENARIOMANY(129));
  std::vector<std::string> listed;
  // The limit of 200 exceeds the 129 files, so the reference listing is not cut short.
  ASSERT_TRUE(EARLIERFILESERVICE.LIST("Data/*.MV", 200, listed));
  ASSERT_EQ(listed.size(), 129u);
  // Unlike a damaged file, overflow returns 0 but keeps 128 entries.
  EXPECT_EQ(load(), 0);
  ASSERT_EQ(catalog->COUNT, 128);
  for (int64_t e = 0; e < 128; ++e) ASSERT_EQ(catalog->FILENAMES[e], listed[static_cast<size_t>(e)]) << e;
  EXPECT_EQ(catalog->FILENAMES[128], "");
  // Exactly 128 are a complete, sorted catalog.
  std::filesystem::remove("Data/" + listed.back());
  EXPECT_EQ(load(), -1);
  EXPECT_EQ(catalog->COUNT, 128);
  EXPECT_EQ(catalog->FILENAMES[0], "SCEN001.MV");
}

}  // namespace
