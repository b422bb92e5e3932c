// The game's own campaign content exports: every mission of every faction
// saves as a standalone mission map whose record reopens, and as a skirmish.
#include "maps/missionexport.h"

#include <filesystem>
#include <memory>
#include <vector>

#include "campaign/contentlibrary.h"
#include "campaign/factions.h"
#include "campaign/standalone.h"
#include "contentplay.h"
#include "maps/mapfile.h"

class ContentExport : public ContentTest {};

// Walks the 9 by 24 pairs itself instead of through forEveryMission, because exporting works from
// the faction and mission numbers and no match has to be prepared.
TEST_F(ContentExport, EveryMissionExportsBothKinds) {
  std::filesystem::create_directories(CONTENTLIBRARYOPENMAPDIRECTORY());
  for (int64_t f = 0; f < 9; ++f) {
    for (int64_t m = 0; m < 24; ++m) {
      SCOPED_TRACE(where(f, m));
      std::string fileName;
      ASSERT_EQ(CAMPAIGNMISSIONEXPORTMAP(f, m, 0, "Exported mission", "Briefing", fileName, VDTRUE), VDTRUE);
      // Exporting must leave no standalone mission open.
      EXPECT_EQ(STANDALONEFACTION, -1);
      std::vector<uint8_t> bytes;
      auto map = std::make_unique<VARDANEMAPSTATE>();
      ASSERT_TRUE(VARDANEMAPREADFILE(CONTENTLIBRARYOPENMAPPATH(fileName), bytes));
      ASSERT_TRUE(VARDANEMAPPARSE(*map, bytes));
      // -1 is no valid pair, so an open that succeeded without writing them would fail even for
      // faction 0 mission 0.
      int64_t openFaction = -1, openMission = -1;
      ASSERT_EQ(CAMPAIGNCATALOGOPENSTANDALONE(map->TRAILINGTEXT, openFaction, openMission), VDTRUE);
      EXPECT_EQ(openFaction, f);
      EXPECT_EQ(openMission, m);
      // Closed before the next pass, whose export is checked to leave STANDALONEFACTION at -1.
      CAMPAIGNCATALOGCLOSESTANDALONE();
      const int64_t fleet = CAMPAIGNGETFLEETCOUNTFORFACTION(f, m);
      EXPECT_EQ(CAMPAIGNMISSIONEXPORTMAP(f, m, fleet, "Exported skirmish", "Briefing", fileName, VDFALSE), VDTRUE);
    }
  }
}
