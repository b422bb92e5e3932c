// The briefing's and the debrief's decisions on the whole client (every
// screen installed, the test catalog and script bundle as the content): the
// entry captions, Begin through the chart under pacing and straight to the
// energy screen without it, the debrief's Continue, Retry and Exit, and the
// save failures that leave every live record as it was.
#include "client/screens/campaignreport.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <memory>

#include "../campaign/reportfixture.h"
#include "campaign/campaignsave.h"
#include "client/campaign/missionprep.h"
#include "client/clientstate.h"
#include "client/operations/operationsstate.h"
#include "client/presentation/presentationstate.h"
#include "client/clientseam.h"
#include "client/screens/customgame.h"
#include "client/screens/screenstate.h"
#include "maps/missionexport.h"
#include "campaign/standalone.h"
#include "client/presentation/widgetaccess.h"
#include "common/atomicfile.h"
#include "gui/core/button.h"
#include "gui/core/guialloc.h"
#include "gui/widgets/confirmdialog.h"
#include "platform/scancodes.h"

namespace {

int failEveryWrite(ATOMICFILESTEP step) { return step == ATOMICFILESTEP::CREATE ? ENOSPC : 0; }

class CampaignReport : public ClientTest {
 protected:
  void SetUp() override {
    ClientTest::SetUp();
    CLIENTINSTALLSCREENS();
    startClient();
    CAMPAIGNCATALOGRESETFORTESTS();
    installReportCatalog(4);
    OPERATIONSSTATE.CAMPAIGNSAVEPATH = "build/report_test_campaign.vdc";
    PRESENTATION.CAMPAIGNACTIVE = -1;
  }
  void TearDown() override {
    ATOMICFILESETFAULTHOOK(nullptr);
    PRESENTATION.CAMPAIGNACTIVE = PRESENTATION.STANDALONEACTIVE = 0;
    CAMPAIGNCATALOGRESETFORTESTS();
    ClientTest::TearDown();
  }
  // A campaign of faction 0 at mission m, prepared as New Campaign does.
  void campaignAt(int64_t m) {
    ASSERT_TRUE(CAMPAIGNINITIALIZE(PRESENTATION.PLAYERCAMPAIGN, "Kite", 0));
    PRESENTATION.PLAYERCAMPAIGN.CURRENTMISSION = PRESENTATION.PLAYERCAMPAIGN.CHECKPOINTMISSION = m;
    PRESENTATION.PLAYERCAMPAIGN.RANKTIER = CAMPAIGNGETMISSIONRANK(m);
    ASSERT_TRUE(CLIENTPREPARECAMPAIGNMISSION(OPERATIONSSTATE.CLIENTGAMESTATE, PRESENTATION.PLAYERCAMPAIGN,
                                             PRESENTATION.MISSIONRUNTIME, CLIENT.MISSIONSTARTEVENTS));
  }
  // The running mission done: every objective complete.
  static void missionDone() {
    PRESENTATION.MISSIONRUNTIME.SUCCEEDED = -1;
    for (int64_t i = 0; i < PRESENTATION.MISSIONRUNTIME.OBJECTIVECOUNT; ++i)
      PRESENTATION.PLAYERCAMPAIGN.OBJECTIVES[i] = CAMPAIGNOBJECTIVEDONE;
  }
  static void press(const char* id) {
    WIDGET_STRUCT_* w = GUI_FINDWIDGET(id);
    ASSERT_NE(w, nullptr) << id;
    static_cast<BUTTONDATA*>(w->DATA)->CLICKED = -1;
  }
  static void enter(int64_t kind) {
    ENTERCAMPAIGNREPORTSCREEN(PRESENTATION.CLIENTSCENARIOCATALOG, CLIENT.CURRENTSCREEN, kind);
  }
  static void briefingInput(bool forced = false) {
    HANDLECAMPAIGNBRIEFINGINPUT(OPERATIONSSTATE.CLIENTGAMESTATE, PRESENTATION.PLAYERCAMPAIGN,
                                PRESENTATION.MISSIONRUNTIME, OPERATIONSSTATE.CAMPAIGNSAVEPATH, CLIENT.CURRENTSCREEN,
                                PRESENTATION.CAMPAIGNACTIVE, OPERATIONSSTATE.MAINMENUSTATUSTEXT, forced);
  }
  static void debriefInput() {
    HANDLECAMPAIGNDEBRIEFINPUT(OPERATIONSSTATE.CLIENTGAMESTATE, PRESENTATION.PLAYERCAMPAIGN,
                               PRESENTATION.MISSIONRUNTIME, CLIENT.MISSIONSTARTEVENTS, OPERATIONSSTATE.CAMPAIGNSAVEPATH,
                               PRESENTATION.CLIENTSCENARIOCATALOG, CLIENT.CURRENTSCREEN, OPERATIONSSTATE.MATCHTITLE,
                               CLIENT.ENERGYSHIPINDEX, PRESENTATION.CAMPAIGNACTIVE, OPERATIONSSTATE.MAINMENUSTATUSTEXT);
  }
  static std::string caption(const char* id) { return ReportTestCaption(id); }
  static std::string ReportTestCaption(const char* id) {
    const WIDGET_STRUCT_* w = GUI_FINDWIDGET(id);
    if (!w) return "<none>";
    if (BUTTON_ISBUTTON(w)) return std::string(BUTTON_GETTEXT(w));
    return LABEL_ISLABEL(w) ? LABEL_GETTEXT(w) : "<kind>";
  }
  // The live records, to show that a refused decision changes none of them.
  struct LIVE {
    std::unique_ptr<GAMESTATE> MATCH = std::make_unique<GAMESTATE>(OPERATIONSSTATE.CLIENTGAMESTATE);
    CAMPAIGNSTATE STATE = PRESENTATION.PLAYERCAMPAIGN;
    CAMPAIGNMISSIONPERSISTEDSTATE MISSION;
    int64_t SCREEN = CLIENT.CURRENTSCREEN;
    LIVE() {
      EXPECT_TRUE(CAMPAIGNMISSIONCAPTURESTATE(PRESENTATION.MISSIONRUNTIME, PRESENTATION.PLAYERCAMPAIGN, MISSION));
    }
  };
  static void expectUnchanged(const LIVE& before) {
    EXPECT_EQ(std::memcmp(before.MATCH.get(), &OPERATIONSSTATE.CLIENTGAMESTATE, sizeof(GAMESTATE)), 0) << "match";
    EXPECT_EQ(std::memcmp(before.STATE.OBJECTIVES, PRESENTATION.PLAYERCAMPAIGN.OBJECTIVES,
                          sizeof(PRESENTATION.PLAYERCAMPAIGN.OBJECTIVES)),
              0);
    EXPECT_EQ(before.STATE.CURRENTMISSION, PRESENTATION.PLAYERCAMPAIGN.CURRENTMISSION);
    EXPECT_EQ(before.STATE.CHECKPOINTMISSION, PRESENTATION.PLAYERCAMPAIGN.CHECKPOINTMISSION);
    EXPECT_EQ(before.STATE.RANKTIER, PRESENTATION.PLAYERCAMPAIGN.RANKTIER);
    CAMPAIGNMISSIONPERSISTEDSTATE now;
    EXPECT_TRUE(CAMPAIGNMISSIONCAPTURESTATE(PRESENTATION.MISSIONRUNTIME, PRESENTATION.PLAYERCAMPAIGN, now));
    EXPECT_EQ(now.MISSION, before.MISSION.MISSION);
    EXPECT_EQ(now.SUCCEEDED, before.MISSION.SUCCEEDED);
    EXPECT_EQ(now.BRIEFINGACKNOWLEDGED, before.MISSION.BRIEFINGACKNOWLEDGED);
    EXPECT_EQ(std::memcmp(now.PROGRESS, before.MISSION.PROGRESS, sizeof(now.PROGRESS)), 0);
    EXPECT_EQ(CLIENT.CURRENTSCREEN, before.SCREEN);
  }
};

TEST_F(CampaignReport, TheBriefingsCaptionsFollowPacingAndStandalone) {
  struct Case {
    const char* what;
    int64_t standalone;
    const char* begin;
    const char* back;
  };
  const Case cases[] = {
      {"a campaign played alone", 0, "View Chart", "Save and Main Menu"},
      {"a standalone mission", -1, "Begin Mission", "Return to Custom Game"},
  };
  campaignAt(0);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PRESENTATION.STANDALONEACTIVE = c.standalone;
    SETLABELCAPTION("campaign_briefing_status", "old");
    OPERATIONSSTATE.CAMPAIGNACTIONMODE = CAMPAIGNACTIONTOW;
    enter(SCREENCAMPAIGNBRIEFING);
    EXPECT_EQ(CLIENT.CURRENTSCREEN, SCREENCAMPAIGNBRIEFING);
    EXPECT_EQ(OPERATIONSSTATE.CAMPAIGNACTIONMODE, CAMPAIGNACTIONNONE);
    EXPECT_EQ(caption("campaign_briefing_begin"), c.begin);
    EXPECT_EQ(caption("campaign_briefing_return"), c.back);
    EXPECT_EQ(caption("campaign_briefing_status"), "");
  }
  enter(42);
  EXPECT_EQ(CLIENT.CURRENTSCREEN, SCREENCAMPAIGNBRIEFING) << "another kind does nothing";
}

TEST_F(CampaignReport, UnderPacingBeginOpensTheChartAndTheChartLaunches) {
  campaignAt(0);
  enter(SCREENCAMPAIGNBRIEFING);
  CLIENT.CAMPAIGNCHARTSTATUS = "stale";
  OPERATIONSSTATE.MAINMENUSTATUSTEXT = "Starting mission 1";
  press("campaign_briefing_begin");
  briefingInput();
  EXPECT_EQ(CLIENT.CURRENTSCREEN, SCREENCAMPAIGNCHART);
  EXPECT_EQ(SCREENSTATE.CAMPAIGNCHARTRETURNSCREEN, SCREENCAMPAIGNBRIEFING);
  EXPECT_EQ(CLIENT.CAMPAIGNCHARTSTATUS, "");
  EXPECT_EQ(PRESENTATION.MISSIONRUNTIME.BRIEFINGACKNOWLEDGED, 0) << "not until the chart launches";
  EXPECT_FALSE(std::filesystem::exists(OPERATIONSSTATE.CAMPAIGNSAVEPATH));
  EXPECT_EQ(OPERATIONSSTATE.MAINMENUSTATUSTEXT, "Starting mission 1") << "the chart launches nothing yet";
  // The chart's launch is a forced begin: acknowledged, saved, launched.
  OPERATIONSSTATE.CAMPAIGNACTIONMODE = CAMPAIGNACTIONSCAN;
  briefingInput(true);
  EXPECT_EQ(CLIENT.CURRENTSCREEN, SCREENENERGYALLOCATION);
  EXPECT_EQ(OPERATIONSSTATE.MAINMENUSTATUSTEXT, "") << "the menu's start line outlived the launch";
  EXPECT_EQ(OPERATIONSSTATE.CAMPAIGNACTIONMODE, CAMPAIGNACTIONNONE);
  EXPECT_NE(PRESENTATION.MISSIONRUNTIME.BRIEFINGACKNOWLEDGED, 0);
  EXPECT_TRUE(std::filesystem::exists(OPERATIONSSTATE.CAMPAIGNSAVEPATH));
  EXPECT_EQ(OPERATIONSSTATE.MATCHTITLE, "Mission 0-0");
  EXPECT_EQ(CLIENT.ENERGYSHIPINDEX, 0);
  EXPECT_TRUE(GUI_FINDWIDGET("campaign_panel_fill")->VISIBLE);
  EXPECT_FALSE(GUI_FINDWIDGET("campaign_scan")->VISIBLE);
  EXPECT_FALSE(GUI_FINDWIDGET("campaign_briefing_title")->VISIBLE);
}

TEST_F(CampaignReport, AStandaloneBeginLaunchesWithoutSaving) {
  campaignAt(0);
  PRESENTATION.STANDALONEACTIVE = -1;
  enter(SCREENCAMPAIGNBRIEFING);
  press("campaign_briefing_begin");
  briefingInput();
  EXPECT_EQ(CLIENT.CURRENTSCREEN, SCREENENERGYALLOCATION);
  EXPECT_FALSE(std::filesystem::exists(OPERATIONSSTATE.CAMPAIGNSAVEPATH));
}

// The custom game screen starts the mission of a selected standalone mission
// map and opens on its briefing; once the map's record is gone the start is
// refused in the screen's words and nothing of a mission opens.
TEST_F(CampaignReport, CustomGameStartsAStandaloneMap) {
  installReportCatalog(4);
  static std::unique_ptr<VARDANEMAPSTATE> served;
  served = std::make_unique<VARDANEMAPSTATE>();
  std::string fileName;
  ASSERT_EQ(CAMPAIGNMISSIONBUILDEXPORT(2, 5, 1, "Standalone", "Standalone", fileName, *served, VDTRUE), VDTRUE);
  // The library holds that one map.
  struct SEAMBACK {
    ~SEAMBACK() {
      CLIENTSEAMRESET();
      served.reset();
    }
  } seamBack;
  CLIENTSEAM.VARDANEMAPCATALOGLOAD = [](VARDANEMAPCATALOG& catalog) -> int64_t {
    catalog.COUNT = 1;
    catalog.PATH[0] = "OpenData/maps/STANDALONE.VDM";
    catalog.MAPNAME[0] = served->NAME;
    return 1;
  };
  CLIENTSEAM.VARDANEMAPLOAD = [](VARDANEMAPSTATE& map, std::string_view) {
    map = *served;
    return true;
  };
  PRESENTATION.CONTENTSELECTION = CONTENTLIBRARYOWN;
  PRESENTATION.CAMPAIGNACTIVE = 0;
  const auto start = [] {
    CLIENT.MAPCATALOG.COUNT = 0;
    CLIENT.SELECTEDSCENARIOINDEX = -1;
    CLIENTENTERCUSTOMGAME();
    ASSERT_EQ(CLIENT.SELECTEDSCENARIOINDEX, 0);
    ASSERT_EQ(CLIENT.SELECTEDMAP.VERSION, VARDANEMAPVERSIONSTANDALONE);
    press("start_selected_scenario");
    CUSTOMGAMEINPUT();
  };

  start();
  EXPECT_EQ(CLIENT.CURRENTSCREEN, SCREENCAMPAIGNBRIEFING);
  EXPECT_EQ(PRESENTATION.STANDALONEACTIVE, VDTRUE);
  EXPECT_EQ(PRESENTATION.CAMPAIGNACTIVE, VDTRUE);
  EXPECT_EQ(STANDALONEFACTION, 2);
  EXPECT_EQ(PRESENTATION.PLAYERCAMPAIGN.CURRENTMISSION, 5);
  EXPECT_EQ(PRESENTATION.PLAYERCAMPAIGN.CALLSIGN, "Bridge");
  EXPECT_EQ(caption("campaign_briefing_return"), "Return to Custom Game");
  EXPECT_GT(OPERATIONSSTATE.CLIENTGAMESTATE.SHIPCOUNT, 0) << "the mission's match is prepared";

  CAMPAIGNCATALOGCLOSESTANDALONE();
  PRESENTATION.STANDALONEACTIVE = PRESENTATION.CAMPAIGNACTIVE = 0;
  served->TRAILINGTEXT.clear();
  start();
  EXPECT_EQ(CLIENT.CURRENTSCREEN, SCREENCUSTOMGAME);
  EXPECT_EQ(caption("simcon_action_detail"), "Could not load the mission records or rules.");
  EXPECT_EQ(PRESENTATION.STANDALONEACTIVE, 0);
  EXPECT_EQ(PRESENTATION.CAMPAIGNACTIVE, 0);
  EXPECT_EQ(STANDALONEFACTION, -1);
}

TEST_F(CampaignReport, AFailedCheckpointSaveKeepsTheBriefingUntilBeginAgain) {
  campaignAt(0);
  enter(SCREENCAMPAIGNBRIEFING);
  ATOMICFILESETFAULTHOOK(failEveryWrite);
  briefingInput(true);
  EXPECT_EQ(CLIENT.CURRENTSCREEN, SCREENCAMPAIGNBRIEFING);
  EXPECT_EQ(caption("campaign_briefing_status"), "The launch checkpoint could not be saved."
            " Could not create a file beside build/report_test_campaign.vdc: No space left on device.");
  EXPECT_EQ(CLIENT.CAMPAIGNCHARTSTATUS, "The launch checkpoint could not be saved."
            " Could not create a file beside build/report_test_campaign.vdc: No space left on device.");
  EXPECT_NE(PRESENTATION.MISSIONRUNTIME.BRIEFINGACKNOWLEDGED, 0) << "stays acknowledged";
  ATOMICFILESETFAULTHOOK(nullptr);
  briefingInput(true);
  EXPECT_EQ(CLIENT.CURRENTSCREEN, SCREENENERGYALLOCATION) << "acknowledged again without harm";
  EXPECT_TRUE(std::filesystem::exists(OPERATIONSSTATE.CAMPAIGNSAVEPATH));
}

TEST_F(CampaignReport, SaveAndMainMenuFromTheBriefing) {
  campaignAt(0);
  enter(SCREENCAMPAIGNBRIEFING);
  ATOMICFILESETFAULTHOOK(failEveryWrite);
  press("campaign_briefing_return");
  briefingInput();
  EXPECT_EQ(caption("campaign_briefing_status"), "The campaign could not be saved."
            " Could not create a file beside build/report_test_campaign.vdc: No space left on device.");
  EXPECT_NE(PRESENTATION.CAMPAIGNACTIVE, 0);
  ATOMICFILESETFAULTHOOK(nullptr);
  press("campaign_briefing_return");
  briefingInput();
  EXPECT_EQ(CLIENT.CURRENTSCREEN, SCREENMAINMENU);
  EXPECT_EQ(PRESENTATION.CAMPAIGNACTIVE, 0);
  EXPECT_EQ(OPERATIONSSTATE.MAINMENUSTATUSTEXT, "Campaign saved before mission launch.");
  EXPECT_TRUE(GUI_FINDWIDGET("main_continue_campaign")->ENABLED);
}

TEST_F(CampaignReport, ContinueLeadsToTheNextBriefing) {
  campaignAt(3);
  missionDone();
  enter(SCREENCAMPAIGNDEBRIEF);
  press("campaign_debrief_continue");
  debriefInput();
  EXPECT_EQ(CLIENT.CURRENTSCREEN, SCREENCAMPAIGNBRIEFING);
  EXPECT_EQ(PRESENTATION.PLAYERCAMPAIGN.CURRENTMISSION, 4);
  EXPECT_EQ(PRESENTATION.MISSIONRUNTIME.MISSION, 4);
  EXPECT_NE(PRESENTATION.MISSIONRUNTIME.ACTIVE, 0);
  EXPECT_EQ(OPERATIONSSTATE.MATCHTITLE, "Mission 0-4");
  // The save holds the next mission's checkpoint.
  CAMPAIGNSTATE loaded;
  auto match = std::make_unique<GAMESTATE>();
  CAMPAIGNMISSIONRUNTIME runtime;
  ASSERT_TRUE(CAMPAIGNLOADRUNTIME(loaded, *match, runtime, OPERATIONSSTATE.CAMPAIGNSAVEPATH));
  EXPECT_EQ(loaded.CURRENTMISSION, 4);
}

TEST_F(CampaignReport, ContinueAfterTheLastMissionCompletesTheCampaign) {
  campaignAt(23);
  missionDone();
  enter(SCREENCAMPAIGNDEBRIEF);
  press("campaign_debrief_continue");
  debriefInput();
  EXPECT_EQ(CLIENT.CURRENTSCREEN, SCREENMAINMENU);
  EXPECT_EQ(PRESENTATION.CAMPAIGNACTIVE, 0);
  EXPECT_EQ(OPERATIONSSTATE.MAINMENUSTATUSTEXT, "Campaign complete for Campaign 0.");
  EXPECT_EQ(PRESENTATION.PLAYERCAMPAIGN.CURRENTMISSION, 24);
  CAMPAIGNSTATE loaded;
  auto match = std::make_unique<GAMESTATE>();
  ASSERT_TRUE(CAMPAIGNLOAD(loaded, *match, OPERATIONSSTATE.CAMPAIGNSAVEPATH));
  EXPECT_EQ(loaded.CURRENTMISSION, 24);
}

TEST_F(CampaignReport, AFailedContinueSaveLeavesEverythingAndAPressRepeatsIt) {
  campaignAt(3);
  missionDone();
  enter(SCREENCAMPAIGNDEBRIEF);
  const LIVE before;
  ATOMICFILESETFAULTHOOK(failEveryWrite);
  press("campaign_debrief_continue");
  debriefInput();
  EXPECT_EQ(caption("campaign_debrief_status"), "The next mission checkpoint could not be saved."
            " Could not create a file beside build/report_test_campaign.vdc: No space left on device.");
  expectUnchanged(before);
  ATOMICFILESETFAULTHOOK(nullptr);
  press("campaign_debrief_continue");
  debriefInput();
  EXPECT_EQ(PRESENTATION.PLAYERCAMPAIGN.CURRENTMISSION, 4) << "the whole step again";
  EXPECT_EQ(CLIENT.CURRENTSCREEN, SCREENCAMPAIGNBRIEFING);
}

TEST_F(CampaignReport, RetryReplaysTheSameMission) {
  struct Case {
    const char* what;
    bool failed;
  };
  for (const Case& c : {Case{"after a failed mission", true}, Case{"after a completed one", false}}) {
    SCOPED_TRACE(c.what);
    campaignAt(2);
    OPERATIONSSTATE.MATCHTITLE = "Kept";
    if (c.failed)
      PRESENTATION.MISSIONRUNTIME.FAILED = -1;
    else
      missionDone();
    enter(SCREENCAMPAIGNDEBRIEF);
    press("campaign_debrief_retry");
    debriefInput();
    EXPECT_EQ(CLIENT.CURRENTSCREEN, SCREENCAMPAIGNBRIEFING);
    EXPECT_EQ(PRESENTATION.PLAYERCAMPAIGN.CURRENTMISSION, 2);
    EXPECT_EQ(PRESENTATION.MISSIONRUNTIME.MISSION, 2);
    EXPECT_EQ(PRESENTATION.MISSIONRUNTIME.FAILED, 0);
    EXPECT_EQ(PRESENTATION.MISSIONRUNTIME.SUCCEEDED, 0);
    EXPECT_EQ(OPERATIONSSTATE.MATCHTITLE, "Kept");
  }
  // A failed retry save changes nothing.
  PRESENTATION.MISSIONRUNTIME.FAILED = -1;
  enter(SCREENCAMPAIGNDEBRIEF);
  const LIVE before;
  ATOMICFILESETFAULTHOOK(failEveryWrite);
  press("campaign_debrief_retry");
  debriefInput();
  EXPECT_EQ(caption("campaign_debrief_status"), "The retry checkpoint could not be saved."
            " Could not create a file beside build/report_test_campaign.vdc: No space left on device.");
  expectUnchanged(before);
}

TEST_F(CampaignReport, AStandaloneDebriefOnlyLeaves) {
  campaignAt(2);
  PRESENTATION.MISSIONRUNTIME.FAILED = -1;
  PRESENTATION.STANDALONEACTIVE = -1;
  enter(SCREENCAMPAIGNDEBRIEF);
  const LIVE before;
  press("campaign_debrief_retry");
  debriefInput();
  expectUnchanged(before);
  EXPECT_FALSE(std::filesystem::exists(OPERATIONSSTATE.CAMPAIGNSAVEPATH));
  press("campaign_debrief_continue");
  debriefInput();
  EXPECT_EQ(CLIENT.CURRENTSCREEN, SCREENCUSTOMGAME) << "back where the mission was started";
  EXPECT_EQ(PRESENTATION.STANDALONEACTIVE, 0);
  EXPECT_EQ(PRESENTATION.CAMPAIGNACTIVE, 0);
}

TEST_F(CampaignReport, ExitSavesTheReport) {
  campaignAt(2);
  PRESENTATION.MISSIONRUNTIME.FAILED = -1;
  enter(SCREENCAMPAIGNDEBRIEF);
  ATOMICFILESETFAULTHOOK(failEveryWrite);
  press("campaign_debrief_exit");
  debriefInput();
  EXPECT_EQ(caption("campaign_debrief_status"), "The mission report could not be saved."
            " Could not create a file beside build/report_test_campaign.vdc: No space left on device.");
  ATOMICFILESETFAULTHOOK(nullptr);
  press("campaign_debrief_exit");
  debriefInput();
  EXPECT_EQ(CLIENT.CURRENTSCREEN, SCREENMAINMENU);
  EXPECT_EQ(OPERATIONSSTATE.MAINMENUSTATUSTEXT, "Failed assignment saved for review.");
}

// A close request over a campaign mission saves it first; a save that fails
// asks before quitting and says why after the question's own sentence: a
// full disk, and a folder that is not there. Saved, the program ends.
TEST_F(CampaignReport, AWatchThatCannotBeSavedOnCloseSaysWhy) {
  struct Case {
    const char* what;
    const char* path;
    bool full;
    const char* reason;
  };
  const Case cases[] = {
      {"a full disk", "build/report_test_campaign.vdc", true,
       "Could not create a file beside build/report_test_campaign.vdc: No space left on device."},
      {"a missing folder", "build/report_test_missing/campaign.vdc", false,
       "Could not save build/report_test_missing/campaign.vdc: its folder is missing."},
  };
  campaignAt(0);
  enter(SCREENCAMPAIGNBRIEFING);
  frame();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    OPERATIONSSTATE.CAMPAIGNSAVEPATH = c.path;
    ATOMICFILESETFAULTHOOK(c.full ? failEveryWrite : nullptr);
    requestClose();
    frame();
    ATOMICFILESETFAULTHOOK(nullptr);
    EXPECT_EQ(CLIENT.CLIENTRUNNING, -1);
    ASSERT_NE(CLIENT.QUITDIALOG, nullptr);
    const WIDGET_STRUCT_* label = CONFIRMDIALOG_GETMESSAGELABEL(CLIENT.QUITDIALOG);
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(std::string(GUITEXT_VIEW(*static_cast<const GUITEXT*>(label->DATA))),
              std::string("Your current watch could not be saved. ") + c.reason);
    EXPECT_EQ(std::string(BUTTON_GETTEXT(CONFIRMDIALOG_GETACTIONBUTTON(CLIENT.QUITDIALOG, 1))),
              "Quit without saving");
    EXPECT_FALSE(std::filesystem::exists(c.path));
    // Escape keeps playing.
    INPUT_MOCKKEYPRESS(SCANCODE_ESCAPE, 0);
    frame();
    frame();
    ASSERT_EQ(CLIENT.QUITDIALOG, nullptr);
  }
  OPERATIONSSTATE.CAMPAIGNSAVEPATH = "build/report_test_campaign.vdc";
  requestClose();
  frame();
  EXPECT_EQ(CLIENT.QUITDIALOG, nullptr);
  EXPECT_EQ(CLIENT.CLIENTRUNNING, 0);
  EXPECT_TRUE(std::filesystem::exists(OPERATIONSSTATE.CAMPAIGNSAVEPATH));
}

TEST_F(CampaignReport, TheFrameEntersTheDebriefOnceWhenTheMissionEnds) {
  campaignAt(2);
  ENTERCAMPAIGNTRAININGSESSION(CAMPAIGNMISSIONDEFINITION{});
  frame();
  EXPECT_EQ(CLIENT.CURRENTSCREEN, SCREENENERGYALLOCATION);
  PRESENTATION.MISSIONRUNTIME.FAILED = -1;
  frame();
  EXPECT_EQ(CLIENT.CURRENTSCREEN, SCREENCAMPAIGNDEBRIEF);
  // A failed campaign mission: the continue button is disabled before the
  // frame's input pass looks at it.
  EXPECT_FALSE(GUI_FINDWIDGET("campaign_debrief_continue")->ENABLED);
  EXPECT_EQ(caption("campaign_debrief_title"), "MISSION REVIEW");
  SETLABELCAPTION("campaign_debrief_status", "kept");
  frame();
  EXPECT_EQ(caption("campaign_debrief_status"), "kept") << "not entered again while the debrief is current";
}

}  // namespace
