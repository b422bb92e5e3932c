// The production catalog: loaded once, answered from the first source that
// has a record.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "campaign/catalog.h"
#include "campaign/playeredition.h"
#include "campaignfixture.h"

// Adds nothing to the fixture; it gives these tests a suite name of their own.
class CatalogAccess : public CampaignTest {};

TEST_F(CatalogAccess, AMissingCatalogIsOpenedOnce) {
  CAMPAIGNFACTIONPROFILE profile;
  CAMPAIGNMISSIONDEFINITION definition;
  CAMPAIGNMISSIONDESIGN design;
  for (int round = 0; round < 2; ++round) {
    EXPECT_EQ(CAMPAIGNCATALOGGETPRODUCTIONPROFILE(0, profile), 0);
    EXPECT_EQ(CAMPAIGNCATALOGGETPRODUCTIONMISSION(0, 3, definition), 0);
    EXPECT_EQ(CAMPAIGNCATALOGMISSIONDESIGN(0, 3, design), 0);
    EXPECT_EQ(CAMPAIGNCATALOGINSTALLEDFACTIONCOUNT(), 0);
  }
  // Eight lookups through four different functions led to one attempt to open the file, so a
  // failed attempt is counted and remembered too.
  EXPECT_EQ(CAMPAIGNCATALOGFILEOPENS(), 1);
  // A catalog that appears later is not read: the failed load is final.
  installCatalog();
  EXPECT_EQ(CAMPAIGNCATALOGENSUREPRODUCTION(), 0);
  EXPECT_EQ(CAMPAIGNCATALOGFILEOPENS(), 1);
}

TEST_F(CatalogAccess, LoadedOnceAndServed) {
  installCatalog();
  EXPECT_EQ(CAMPAIGNCATALOGINSTALLEDFACTIONCOUNT(), 9);
  // With the file gone, the answers below can only come from memory.
  std::filesystem::remove(CONTENTLIBRARYCAMPAIGNCATALOGPATH());
  CAMPAIGNFACTIONPROFILE profile;
  ASSERT_EQ(CAMPAIGNCATALOGGETPRODUCTIONPROFILE(3, profile), -1);
  EXPECT_EQ(profile.KEY, "faction-3");
  EXPECT_EQ(profile.TIER, 4);
  CAMPAIGNMISSIONDEFINITION definition;
  ASSERT_EQ(CAMPAIGNCATALOGGETPRODUCTIONMISSION(8, 23, definition), -1);
  EXPECT_EQ(definition.KEY, "f8-m23");
  EXPECT_EQ(definition.FLEETCOUNT, 5);
  CAMPAIGNMISSIONDESIGN design;
  ASSERT_EQ(CAMPAIGNCATALOGMISSIONDESIGN(4, 16, design), -1);
  EXPECT_EQ(design.LINE, TESTCATALOGDESIGNLINE(4, 16));
  EXPECT_EQ(CAMPAIGNCATALOGFILEOPENS(), 1);

  // Each pair steps just outside one end of the range, factions 0..8 or missions 0..23, while the
  // other number stays valid.
  struct Refused { int64_t faction, mission; };
  for (const Refused r : {Refused{9, 0}, Refused{-1, 0}, Refused{0, 24}, Refused{0, -1}}) {
    SCOPED_TRACE(std::to_string(r.faction) + "/" + std::to_string(r.mission));
    CAMPAIGNMISSIONDEFINITION untouched;
    untouched.TITLE = "untouched";
    EXPECT_EQ(CAMPAIGNCATALOGGETPRODUCTIONMISSION(r.faction, r.mission, untouched), 0);
    EXPECT_EQ(untouched.TITLE, "untouched");
    EXPECT_EQ(CAMPAIGNCATALOGMISSIONDESIGN(r.faction, r.mission, design), 0);
  }
  EXPECT_EQ(CAMPAIGNCATALOGMISSIONDESIGN(0, 0, design), 0) << "a mission without a design";
  EXPECT_EQ(CAMPAIGNCATALOGGETPRODUCTIONPROFILE(9, profile), 0);
}

TEST_F(CatalogAccess, OneFactionCatalogInstallsFactionZeroOnly) {
  TESTCATALOGOPTIONS options;
  options.FACTIONS = 1;
  installCatalog(options);
  EXPECT_EQ(CAMPAIGNCATALOGINSTALLEDFACTIONCOUNT(), 1);
  CAMPAIGNFACTIONPROFILE profile;
  EXPECT_EQ(CAMPAIGNCATALOGGETPRODUCTIONPROFILE(0, profile), -1);
  EXPECT_EQ(CAMPAIGNCATALOGGETPRODUCTIONPROFILE(1, profile), 0);
  CAMPAIGNMISSIONDESIGN design;
  EXPECT_EQ(CAMPAIGNCATALOGMISSIONDESIGN(1, 3, design), 0);
  EXPECT_EQ(CAMPAIGNCATALOGMISSIONDESIGN(0, 3, design), -1);
}

TEST_F(CatalogAccess, OlderVersionsServeNoDesigns) {
  for (const int64_t version : {2, 3}) {
    SCOPED_TRACE(version);
    // The loaded catalog is kept between rounds. Without the reset, the second round would still
    // be answered from the version 2 file and version 3 would go untested.
    CAMPAIGNCATALOGRESETFORTESTS();
    TESTCATALOGOPTIONS options;
    options.VERSION = version;
    installCatalog(options);
    ASSERT_EQ(CAMPAIGNCATALOGINSTALLEDFACTIONCOUNT(), 9);
    CAMPAIGNMISSIONDESIGN design;
    int64_t served = 0;
    for (int64_t f = 0; f < 9; ++f)
      for (int64_t m = 0; m < 24; ++m) served += CAMPAIGNCATALOGMISSIONDESIGN(f, m, design) != 0;
    EXPECT_EQ(served, 0);
  }
}

TEST_F(CatalogAccess, FileSizeLimitAndFileKinds) {
  struct Case { const char* what; size_t size; int64_t ok; };
  const Case cases[] = {{"131,072 bytes", 131072, -1}, {"131,073 bytes", 131073, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TESTCATALOGOPTIONS options;
    options.PADTO = c.size;
    const std::string text = TESTCATALOGTEXT(options);
    // Confirms that the padding hit the exact size. 131,072 is 128 * 1024, and one byte more must
    // be refused both from a file and from memory.
    ASSERT_EQ(text.size(), c.size);
    writeFile("catalog.vdc", text);
    auto catalog = std::make_unique<CAMPAIGNCONTENTCATALOG>();
    EXPECT_EQ(CAMPAIGNCATALOGLOAD(*catalog, "catalog.vdc"), c.ok);
    EXPECT_EQ(CAMPAIGNCATALOGLOADBYTES(*catalog, reinterpret_cast<const uint8_t*>(text.data()), text.size()), c.ok);
  }
  auto catalog = std::make_unique<CAMPAIGNCONTENTCATALOG>();
  writeFile("empty.vdc", "");
  EXPECT_EQ(CAMPAIGNCATALOGLOAD(*catalog, "empty.vdc"), 0);
  EXPECT_EQ(CAMPAIGNCATALOGLOAD(*catalog, ""), 0);
  std::filesystem::create_directories("folder.vdc");
  EXPECT_EQ(CAMPAIGNCATALOGLOAD(*catalog, "folder.vdc"), 0);
  // A catalog path that names a folder leaves the game without a campaign.
  std::filesystem::create_directories(CONTENTLIBRARYCAMPAIGNCATALOGPATH());
  // This is the first use of the production catalog in the test; the loads above filled a local
  // one from explicit paths. The lookup therefore really tries the folder instead of repeating a
  // remembered result.
  EXPECT_EQ(CAMPAIGNCATALOGINSTALLEDFACTIONCOUNT(), 0);
}
