// Starting a standalone mission map: the record opened, a fresh campaign
// under the player's callsign (or "Bridge") at the record's mission, the mission prepared
// on the match; every refusal leaves no record open and no mission running.
#include "client/campaign/standaloneplay.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "campaign/campaignstate.h"
#include "campaign/standalone.h"
#include "client/presentation/presentationstate.h"
#include "gui/textbox/textbox.h"
#include "maps/missionexport.h"
#include "reportfixture.h"

namespace {

class StandalonePlay : public ReportTest {
 protected:
  void SetUp() override {
    ReportTest::SetUp();
    installCatalog();
    PRESENTATION.STANDALONEACTIVE = 0;
    PRESENTATION.CAMPAIGNACTIVE = 0;
  }
  void TearDown() override {
    PRESENTATION.STANDALONEACTIVE = 0;
    PRESENTATION.CAMPAIGNACTIVE = 0;
    CAMPAIGNCATALOGCLOSESTANDALONE();
    ReportTest::TearDown();
  }
  // Faction f's mission m as a standalone mission map.
  static std::unique_ptr<VARDANEMAPSTATE> exported(int64_t f, int64_t m) {
    auto map = std::make_unique<VARDANEMAPSTATE>();
    std::string fileName;
    EXPECT_EQ(CAMPAIGNMISSIONBUILDEXPORT(f, m, 1, "Standalone", "Standalone", fileName, *map, VDTRUE), VDTRUE);
    return map;
  }
  std::unique_ptr<GAMESTATE> match = std::make_unique<GAMESTATE>();
};

TEST_F(StandalonePlay, StartsTheRecordsMissionUnderTheBridgeCallsign) {
  auto map = exported(2, 5);
  PRESENTATION.PLAYERCAMPAIGN.CALLSIGN = "Earlier";
  ASSERT_TRUE(CLIENTSTARTSTANDALONE(*map, *match));
  EXPECT_EQ(PRESENTATION.STANDALONEACTIVE, VDTRUE);
  EXPECT_EQ(PRESENTATION.CAMPAIGNACTIVE, VDTRUE);
  EXPECT_EQ(STANDALONEFACTION, 2);
  EXPECT_EQ(STANDALONEMISSION, 5);
  EXPECT_EQ(PRESENTATION.PLAYERCAMPAIGN.CALLSIGN, "Bridge");
  EXPECT_EQ(PRESENTATION.PLAYERCAMPAIGN.FACTION, 2);
  EXPECT_EQ(PRESENTATION.PLAYERCAMPAIGN.CURRENTMISSION, 5);
  EXPECT_EQ(PRESENTATION.PLAYERCAMPAIGN.CHECKPOINTMISSION, 5);
  EXPECT_EQ(PRESENTATION.PLAYERCAMPAIGN.RANKTIER, CAMPAIGNGETMISSIONRANK(5));
  // The match is the campaign's, with the design's opponents the export
  // left out.
  EXPECT_GE(match->SHIPCOUNT, map->SLOTCOUNT);
  EXPECT_NE(PRESENTATION.MISSIONRUNTIME.DESIGNID, 0);
}

// The briefing greets the player by the callsign typed on the main menu;
// "Bridge" stands in where the field holds none a campaign could take.
TEST_F(StandalonePlay, TheMainMenusCallsignIsThePlayers) {
  struct Case { const char* what; const char* typed; const char* callsign; };
  const Case cases[] = {
      {"a callsign typed", "  Nightjar  ", "Nightjar"},
      {"an empty field", "", "Bridge"},
      {"a field separator", "Night|jar", "Bridge"},
      {"longer than 24 bytes", "Nightjar Nightjar Nightjar", "Bridge"},
      {"no field at all", nullptr, "Bridge"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    GUI_RESETFORTEST();
    if (c.typed) {
      WIDGET_STRUCT_* box = TEXTBOX_CREATE("campaign_callsign", c.typed, 96, 568, 360, 34, 0, 0, 0);
      ASSERT_NE(box, nullptr);
      GUI_ADDWIDGET(box);
    }
    auto map = exported(2, 5);
    ASSERT_TRUE(CLIENTSTARTSTANDALONE(*map, *match));
    EXPECT_EQ(PRESENTATION.PLAYERCAMPAIGN.CALLSIGN, c.callsign);
    CAMPAIGNCATALOGCLOSESTANDALONE();
    PRESENTATION.STANDALONEACTIVE = PRESENTATION.CAMPAIGNACTIVE = 0;
  }
}

TEST_F(StandalonePlay, RefusalsLeaveNoRecordOpen) {
  struct Case { const char* what; std::string record; bool oneFactionCatalog; };
  auto good = exported(3, 4);
  std::string ruleless = good->TRAILINGTEXT;
  const size_t scriptAt = ruleless.find("\n", ruleless.find("\n") + 1) + 1;
  ruleless = ruleless.substr(0, scriptAt) + "# no rule here\n";
  const Case cases[] = {
      {"no record", "", false},
      {"a faction the catalog lacks", good->TRAILINGTEXT, true},
      {"a script without a rule", ruleless, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TESTCATALOGOPTIONS options;
    options.FACTIONS = c.oneFactionCatalog ? 1 : 9;
    std::ofstream(CONTENTLIBRARYCAMPAIGNCATALOGPATH(), std::ios::binary | std::ios::trunc) << TESTCATALOGTEXT(options);
    CAMPAIGNCATALOGRESETFORTESTS();
    auto map = std::make_unique<VARDANEMAPSTATE>(*good);
    map->TRAILINGTEXT = c.record;
    EXPECT_FALSE(CLIENTSTARTSTANDALONE(*map, *match));
    EXPECT_EQ(STANDALONEFACTION, -1);
    EXPECT_EQ(PRESENTATION.STANDALONEACTIVE, 0);
    EXPECT_EQ(PRESENTATION.CAMPAIGNACTIVE, 0);
  }
}

}  // namespace
