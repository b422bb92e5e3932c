/*
 * Checks how the map catalogue is loaded from OpenData/maps and how its entries are ordered. The
 * folder tests write small map files, load the catalogue and compare the first COUNT file names
 * with the expected list. An entry is spread over parallel arrays that share one index, so the
 * sort and swap tests fill those arrays by hand, without files, and check that the fields of an
 * entry move together. Order is by map name and then file name, both compared in upper case, with
 * ties left in listing order.
 */
#include <dirent.h>
#include <sys/stat.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "maps/mapcatalog.h"
#include "maps/mapfixture.h"
#include "support/scratch.h"

using Bytes = std::vector<uint8_t>;

class MapCatalog : public ScratchTest {
 protected:
  // The map folder is created under a relative path, after the base fixture has done its own
  // set-up.
  void SetUp() override {
    ScratchTest::SetUp();
    std::filesystem::create_directories("OpenData/maps");
    catalog = std::make_unique<VARDANEMAPCATALOG>();
  }

  // A valid map named after its file, so an entry shows which file it is.
  static void writeMap(const std::string& file, const std::string& mapName = "") {
    auto map = MAPFIXTURE();
    // A file name longer than 32 characters is cut, since 32 is the most a map's text may hold.
    map->NAME = mapName.empty() ? file.substr(0, 32) : mapName;
    writeBytes("OpenData/maps/" + file, MAPFIXTUREBYTES(*map));
  }

  // The names of the map folder in the order the file system lists them.
  static std::vector<std::string> listingOrder() {
    // Takes the raw readdir order, which the file system decides, so a test can't write it down in
    // advance. Dot files are skipped, which also drops "." and "..", but extensions are not looked
    // at, so callers put nothing but maps in the folder.
    std::vector<std::string> names;
    DIR* d = ::opendir("OpenData/maps");
    while (const dirent* e = ::readdir(d))
      if (e->d_name[0] != '.') names.emplace_back(e->d_name);
    ::closedir(d);
    return names;
  }

  std::vector<std::string> fileNames() const {
    // Entries past COUNT are not in use and are left out of the copy.
    return std::vector<std::string>(catalog->FILENAME, catalog->FILENAME + catalog->COUNT);
  }

  std::unique_ptr<VARDANEMAPCATALOG> catalog;
};

TEST_F(MapCatalog, ListsValidMapsSortedWithTheirListedCase) {
  writeMap("B.VDM");
  writeMap("a.vdm");
  writeMap("C.VDM", "Third");
  ASSERT_EQ(VARDANEMAPCATALOGLOAD(*catalog), 3);
  // As raw bytes "B" (66) comes before "a" (97). Getting a.vdm first shows that letters are
  // compared without regard to case while the listed spelling is kept.
  EXPECT_EQ(fileNames(), (std::vector<std::string>{"a.vdm", "B.VDM", "C.VDM"}));
  EXPECT_EQ(catalog->PATH[2], "OpenData/maps/C.VDM");
  EXPECT_EQ(catalog->MAPNAME[2], "Third");
  EXPECT_EQ(catalog->DESCRIPTION[2], "Two fleets at the ridge");
  EXPECT_EQ(catalog->OBJECTCOUNT[2], 4);
  EXPECT_EQ(catalog->SLOTCOUNT[2], 2);
  auto map = MAPFIXTURE();
  map->NAME = "Third";
  // The expected hash is taken over bytes rebuilt from the same fixture and name that writeMap
  // used.
  EXPECT_EQ(catalog->HASH[2], VARDANEMAPHASH(MAPFIXTUREBYTES(*map)));
}

TEST_F(MapCatalog, LeavesOutWhatDoesNotLoadOrIsNoMapFile) {
  writeMap("GOOD.VDM");
  Bytes bad = MAPFIXTUREBYTES();
  // Flipping one bit is enough to have the file left out, although its name and length are those
  // of a good map.
  bad[10] ^= 1;
  writeBytes("OpenData/maps/BADHASH.VDM", bad);
  const std::string text = "This is a text file, not a map, though its name ends in .VDM and it is long enough to be "
                           "read whole by the reader.\n";
  writeBytes("OpenData/maps/TEXT.VDM", Bytes(text.begin(), text.end()));
  // 25 objects read (only saving refuses them).
  auto big = MAPFIXTURE();
  big->NAME = "BIG";
  big->OBJECTCOUNT = 25;
  // The fixture already holds objects 0 to 3, so filling 4 to 24 gives 25, with ids 104 to 124.
  for (int i = 4; i < 25; ++i) MAPFIXTURESETOBJECT(big->OBJECTS[i], 100 + i, WORLDKIND_ASTEROIDS, 0, 0, "Rock", "", i, i);
  writeBytes("OpenData/maps/BIG.VDM", MAPFIXTUREBYTES(*big));
  writeMap(".HIDDEN.VDM");
  writeMap("OTHER.VDMX");
  writeMap("NOEXT");
  // The extension is matched in any case, but it has to be the whole extension: .VDMX and a bare
  // name are passed over.
  writeMap("MIXED.vDm");
  std::filesystem::create_directory("OpenData/maps/FOLDER.VDM");
  // Opening a FIFO for reading normally blocks until a writer appears, so a loader that opened
  // this entry like a plain file could hang here.
  ASSERT_EQ(::mkfifo("OpenData/maps/PIPE.VDM", 0600), 0);
  ASSERT_EQ(VARDANEMAPCATALOGLOAD(*catalog), 3);
  EXPECT_EQ(fileNames(), (std::vector<std::string>{"BIG.VDM", "GOOD.VDM", "MIXED.vDm"}));
  EXPECT_EQ(catalog->OBJECTCOUNT[0], 25);
}

TEST_F(MapCatalog, EmptyOrMissingFolderGivesNoEntries) {
  // Leftover entries from an earlier load must be wiped, even when the new load finds nothing.
  catalog->COUNT = 3;
  catalog->FILENAME[0] = "stale";
  EXPECT_EQ(VARDANEMAPCATALOGLOAD(*catalog), 0);
  EXPECT_EQ(catalog->FILENAME[0], "");
  std::filesystem::remove_all("OpenData");
  EXPECT_EQ(VARDANEMAPCATALOGLOAD(*catalog), 0);
}

TEST_F(MapCatalog, KeepsTheFirst512InListingOrderThenSorts) {
  // 7919 shares no factor with 1000, so the 600 products give 600 different names, written out of
  // order: M0, M919, M838 and so on.
  for (int i = 0; i < 600; ++i) writeMap("M" + std::to_string((i * 7919) % 1000) + ".VDM");
  std::vector<std::string> expected = listingOrder();
  ASSERT_EQ(expected.size(), 600u);
  // The cut to 512 comes before the sort. Sorting all 600 first would keep a different set of
  // files.
  expected.resize(512);
  std::stable_sort(expected.begin(), expected.end());  // these names are upper case already
  ASSERT_EQ(VARDANEMAPCATALOGLOAD(*catalog), 512);
  EXPECT_EQ(fileNames(), expected);
}

TEST_F(MapCatalog, NamesDifferingOnlyInCaseKeepTheirListingOrder) {
  for (const char* name : {"a.vdm", "A.VDM", "A.vdm", "a.VDM", "B.VDM"}) writeMap(name);
  std::vector<std::string> expected;
  // The four spellings of a.vdm have equal keys once in upper case, so a stable sort must leave
  // them as listed. B.VDM follows them wherever it was listed. The test needs a file system that
  // tells the cases apart.
  for (const std::string& name : listingOrder())
    if (name != "B.VDM") expected.push_back(name);
  expected.push_back("B.VDM");
  ASSERT_EQ(VARDANEMAPCATALOGLOAD(*catalog), 5);
  EXPECT_EQ(fileNames(), expected);
}

TEST(MapCatalogSort, SwapTakesTheFirstAndTheLastEntry) {
  auto catalog = std::make_unique<VARDANEMAPCATALOG>();
  VARDANEMAPCATALOGINITIALIZE(*catalog);
  const int64_t last = VARDANEMAPCATALOGCAPACITY - 1;
  // Each field gets its own offset from the index, so entry 0 holds 1, 2 and 3 in its numeric
  // fields. A field that was missed or mixed up with another would show.
  for (const int64_t i : {int64_t{0}, last}) {
    catalog->FILENAME[i] = "F" + std::to_string(i);
    catalog->PATH[i] = "p" + std::to_string(i);
    catalog->MAPNAME[i] = "M" + std::to_string(i);
    catalog->DESCRIPTION[i] = "d" + std::to_string(i);
    catalog->OBJECTCOUNT[i] = i + 1;
    catalog->SLOTCOUNT[i] = i + 2;
    catalog->HASH[i] = static_cast<uint32_t>(i) + 3;
  }
  VARDANEMAPCATALOGSWAP(*catalog, 0, last);
  // Each pair is a place and the index its content must have come from, so both directions of the
  // swap are read.
  for (const auto& [at, from] : {std::pair{int64_t{0}, last}, std::pair{last, int64_t{0}}}) {
    SCOPED_TRACE(at);
    EXPECT_EQ(catalog->FILENAME[at], "F" + std::to_string(from));
    EXPECT_EQ(catalog->PATH[at], "p" + std::to_string(from));
    EXPECT_EQ(catalog->MAPNAME[at], "M" + std::to_string(from));
    EXPECT_EQ(catalog->DESCRIPTION[at], "d" + std::to_string(from));
    EXPECT_EQ(catalog->OBJECTCOUNT[at], from + 1);
    EXPECT_EQ(catalog->SLOTCOUNT[at], from + 2);
    EXPECT_EQ(catalog->HASH[at], static_cast<uint32_t>(from) + 3);
  }
  // An index outside the catalog changes nothing.
  for (const auto& [a, b] : {std::pair{int64_t{-1}, int64_t{0}}, std::pair{int64_t{0}, VARDANEMAPCATALOGCAPACITY},
                             std::pair{VARDANEMAPCATALOGCAPACITY, last}, std::pair{last, int64_t{-1}}}) {
    SCOPED_TRACE(std::to_string(a) + " " + std::to_string(b));
    VARDANEMAPCATALOGSWAP(*catalog, a, b);
    // Entry 0 still holds what the one valid swap brought from the far end, so the refused calls
    // moved nothing.
    EXPECT_EQ(catalog->FILENAME[0], "F" + std::to_string(last));
    EXPECT_EQ(catalog->FILENAME[last], "F0");
  }
}

TEST(MapCatalogSort, IsAStableInsertionSortOnUpperCaseBytes) {
  struct Case {
    const char* what;
    std::vector<std::string> names;
    std::vector<int> order;  // original indices after the sort
  };
  // In the first row the keys become B, A, A, B, A: the A entries 1, 2 and 4 come first, then 0
  // and 3. "_" (95) lies between "A" (65) and "a" (97), so folding to lower case would reverse the
  // third row. The fourth needs unsigned bytes, where 0xc3 is 195 and not negative.
  const Case cases[] = {
      {"equal keys keep their order", {"b", "A", "a", "B", "a"}, {1, 2, 4, 0, 3}},
      {"a prefix sorts first", {"ABC", "ab", "A"}, {2, 1, 0}},
      {"upper case before the underscore", {"_X", "a"}, {1, 0}},
      {"bytes above 127 sort last", {"\xc3\xa9", "z"}, {1, 0}},
      {"one entry", {"x"}, {0}},
  };
  // Every entry above has one map name, so the file names decide; the map
  // names lead where they differ.
  const struct {
    const char* what;
    std::vector<std::string> maps, files;
    std::vector<int> order;
  } named[] = {
      {"the shown name leads the file name", {"Zeta Run", "alpha Belt", "Mid Field"}, {"A.VDM", "B.VDM", "C.VDM"},
       {1, 2, 0}},
      {"one name: the file name decides", {"Rim", "Rim", "rim"}, {"MS0101.VDM", "CM0101.VDM", "AB.VDM"}, {2, 1, 0}},
      {"a mission before its skirmish", {"Shakedown (Skirmish)", "Shakedown"}, {"CM0101.VDM", "MS0101.VDM"}, {1, 0}},
  };
  // "Shakedown" is the start of "Shakedown (Skirmish)" and sorts first, even though its file name
  // MS0101.VDM is the later one. With "Rim" and "rim" equal, AB, CM0101 and MS0101 decide.
  for (const auto& c : named) {
    SCOPED_TRACE(c.what);
    auto catalog = std::make_unique<VARDANEMAPCATALOG>();
    VARDANEMAPCATALOGINITIALIZE(*catalog);
    catalog->COUNT = static_cast<int64_t>(c.maps.size());
    for (size_t i = 0; i < c.maps.size(); ++i) {
      catalog->MAPNAME[i] = c.maps[i];
      catalog->FILENAME[i] = c.files[i];
    }
    VARDANEMAPCATALOGSORT(*catalog);
    for (size_t k = 0; k < c.order.size(); ++k) {
      EXPECT_EQ(catalog->MAPNAME[k], c.maps[static_cast<size_t>(c.order[k])]) << k;
      EXPECT_EQ(catalog->FILENAME[k], c.files[static_cast<size_t>(c.order[k])]) << k;
    }
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto catalog = std::make_unique<VARDANEMAPCATALOG>();
    VARDANEMAPCATALOGINITIALIZE(*catalog);
    catalog->COUNT = static_cast<int64_t>(c.names.size());
    for (size_t i = 0; i < c.names.size(); ++i) {
      catalog->FILENAME[i] = c.names[i];
      catalog->PATH[i] = "p" + std::to_string(i);
      // One shared map name makes the first key a tie, which leaves the order to the file names.
      catalog->MAPNAME[i] = "Ridge";
      catalog->DESCRIPTION[i] = "d" + std::to_string(i);
      catalog->OBJECTCOUNT[i] = static_cast<int64_t>(i);
      catalog->SLOTCOUNT[i] = static_cast<int64_t>(i) + 10;
      catalog->HASH[i] = static_cast<uint32_t>(i) + 100;
    }
    VARDANEMAPCATALOGSORT(*catalog);
    for (size_t k = 0; k < c.order.size(); ++k) {
      // order[k] is where the entry now at place k stood before the sort. The other fields were
      // built from that index, so they tell which entry they belong to.
      const auto i = static_cast<size_t>(c.order[k]);
      EXPECT_EQ(catalog->FILENAME[k], c.names[i]) << k;
      // Every field travels with its entry.
      EXPECT_EQ(catalog->PATH[k], "p" + std::to_string(i));
      EXPECT_EQ(catalog->DESCRIPTION[k], "d" + std::to_string(i));
      EXPECT_EQ(catalog->OBJECTCOUNT[k], static_cast<int64_t>(i));
      EXPECT_EQ(catalog->SLOTCOUNT[k], static_cast<int64_t>(i) + 10);
      EXPECT_EQ(catalog->HASH[k], static_cast<uint32_t>(i) + 100);
    }
  }
}
