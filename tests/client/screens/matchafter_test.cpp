// A match starts clean: each kind of match started on this machine (solo,
// hot-seat, earlier content, a campaign's mission, a standalone mission)
// after each kind of match (those and a hosted or joined network match),
// left by each way out, reads nothing the first one left: its campaign,
// mission, network, save target, title, lines, notices, departures, modes
// or map view. The network starts are held to the same in the lobby's
// tests.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "client/campaign/sidepanel.h"
#include "client/clientseam.h"
#include "client/screens/campaignreport.h"
#include "client/screens/customgame.h"
#include "client/screens/mainmenu.h"
#include "client/screens/matchstart.h"
#include "client/screens/operationsflow.h"
#include "../campaign/reportfixture.h"
#include "lastmatch.h"
#include "menufixture.h"

namespace {

class MatchAfterMatch : public MenuTest {
 protected:
  void TearDown() override {
    LASTMATCH::LEAVEBEHIND(LASTMATCH::SOLO);
    PRESENTATION.CAMPAIGNACTIVE = PRESENTATION.MULTIPLAYERMATCHACTIVE = PRESENTATION.MULTIPLAYERHOSTROLE = 0;
    CLIENTDEPARTURESCLEAR();
    CLIENTSEAMRESET();
    CAMPAIGNCATALOGRESETFORTESTS();
    PRESENTATION.CONTENTSELECTION = 1;
    MenuTest::TearDown();
  }
  void start() {
    CLIENTINSTALLSCREENS();
    MENUFAKES::INSTALL();
    startClient();
    std::filesystem::create_directories("build");
    // The own content is installed, so that a campaign can be started.
    std::filesystem::create_directories("OpenData");
    for (const char* file : {"OpenData/campaign_catalog.vdc", "OpenData/campaign_scripts.vds"})
      std::ofstream(file) << "x";
    installReportCatalog(4);
    OPERATIONSSTATE.CAMPAIGNSAVEPATH = "build/next_campaign.vdc";  // none saved: the start asks nothing
  }

  // The ways out of a match, as the procedures they end in: the leave
  // (Q, the command bar's return, the halt's and the turn completion's
  // exits), the match result's return, and the main menu entered under the
  // match (the host lost or ended it, the briefing's and debrief's way
  // back).
  enum WAY : int64_t { WAYLEAVE, WAYRESULT, WAYMENU, WAYS };
  static const char* wayName(int64_t way) {
    return way == WAYLEAVE ? "the leave" : way == WAYRESULT ? "the result's return" : "the main menu";
  }
  static void leaveBy(int64_t way) {
    if (way == WAYLEAVE) OPERATIONSLEAVE();
    else if (way == WAYRESULT) OPERATIONSRETURNTOCUSTOMGAME();
    else ENTERMAINMENU(CLIENT.CURRENTSCREEN);
  }

  // The next match of `kind` started from its own screen, as the player
  // starts it; its title and its first status line.
  struct STARTED {
    std::string TITLE, STATUS;
  };
  STARTED startNext(int64_t kind) {
    PRESENTATION.CONTENTSELECTION = kind == LASTMATCH::EARLIER ? 0 : 1;
    switch (kind) {
      case LASTMATCH::SOLO:
      case LASTMATCH::EARLIER:
      case LASTMATCH::HOTSEAT: {
        CLIENTENTERCUSTOMGAME();
        frame();
        const bool duel = kind == LASTMATCH::HOTSEAT;
        EXPECT_EQ(CLIENT.CURRENTSCREEN, SCREENCUSTOMGAME);
        EXPECT_TRUE(visible(duel ? "start_duel" : "start_training"));
        click(duel ? "start_duel" : "start_training");
        return {duel ? "Local Duel" : "Training", ""};
      }
      case LASTMATCH::CAMPAIGN: {
        ENTERMAINMENU(CLIENT.CURRENTSCREEN);
        frame();
        click("main_new_campaign");
        EXPECT_EQ(CLIENT.CURRENTSCREEN, SCREENCAMPAIGNBRIEFING) << OPERATIONSSTATE.MAINMENUSTATUSTEXT;
        CAMPAIGNMISSIONDEFINITION mission;
        mission.TITLE = "First Light";
        ENTERCAMPAIGNTRAININGSESSION(mission);  // the briefing's launch
        return {"First Light", ""};
      }
      case LASTMATCH::STANDALONE:
      default: {
        // Custom Game's start of a mission map clears the last match, then
        // opens the mission's record (which sets the mission's flags) and
        // its briefing, whose launch starts the match.
        CLIENTENTERCUSTOMGAME();
        CLIENTCLEARLASTMATCH(CLIENTMATCHOWN);
        PRESENTATION.STANDALONEACTIVE = PRESENTATION.CAMPAIGNACTIVE = -1;
        CAMPAIGNMISSIONDEFINITION mission;
        mission.TITLE = "Standalone";
        ENTERCAMPAIGNTRAININGSESSION(mission);
        return {"Standalone", ""};
      }
    }
  }
};

TEST_F(MatchAfterMatch, NothingOfTheLastMatchRemains) {
  const int64_t nextkinds[] = {LASTMATCH::SOLO, LASTMATCH::HOTSEAT, LASTMATCH::EARLIER, LASTMATCH::CAMPAIGN,
                               LASTMATCH::STANDALONE};
  for (int64_t first = 0; first < LASTMATCH::KINDS; ++first) {
    for (int64_t way = 0; way < WAYS; ++way) {
      for (const int64_t next : nextkinds) {
        SCOPED_TRACE(std::string(LASTMATCH::NAME(next)) + " after " + LASTMATCH::NAME(first) + " left by " +
                     wayName(way));
        start();
        ASSERT_TRUE(GAMEINITIALIZETRAINING(OPERATIONSSTATE.CLIENTGAMESTATE));
        CLIENT.CURRENTSCREEN = SCREENOPERATIONS;
        LASTMATCH::LEAVEBEHIND(first);
        leaveBy(way);
        const STARTED s = startNext(next);
        ASSERT_TRUE(CLIENT.CURRENTSCREEN == SCREENENERGYALLOCATION || CLIENT.CURRENTSCREEN == SCREENOPERATIONS)
            << "the next match is on " << CLIENTSCREENNUMBER(CLIENT.CURRENTSCREEN);
        LASTMATCH::NONEOF(next, s.TITLE, s.STATUS);
        // Its save goes where its own kind saves.
        const bool mission = next == LASTMATCH::CAMPAIGN || next == LASTMATCH::STANDALONE;
        EXPECT_EQ(shown("campaign_panel_fill"), mission) << "the side panel";
        shutDown();
        CLIENTHOOK = CLIENTHOOKSEMPTY();
        if (HasFailure()) return;  // one combination's faults are enough to read
      }
    }
  }
}

}  // namespace
