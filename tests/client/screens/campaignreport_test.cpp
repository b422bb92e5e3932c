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
#include "client/campaign/reportlayout.h"
#include "client/presentation/textfit.h"
#include "client/presentation/widgetaccess.h"
#include "common/atomicfile.h"
#include "gui/core/button.h"
#include "gui/core/guialloc.h"
#include "client/screens/leavequestion.h"
#include "platform/input.h"
#include "gui/core/update.h"
#include "gui/core/render.h"
#include "gui/widgets/confirmdialog.h"
#include "gui/widgets/label.h"
#include "platform/scancodes.h"

namespace {

// A fault hook that makes an atomic write fail when it creates its file, as on a full disk; for
// the other steps it returns 0, which reports no fault. The errno value returned here is what puts
// "No space left on device" into the expected messages.
int failEveryWrite(ATOMICFILESTEP step) { return step == ATOMICFILESTEP::CREATE ? ENOSPC : 0; }

// Runs the briefing and debrief decisions on the client's global records, with the test catalog as
// content. Tests drive them in two ways. press followed by briefingInput or debriefInput runs a
// single handler, so its effect can be seen alone; frame, click and requestClose go through the
// whole client, as a player's input does.
class CampaignReport : public ClientTest {
 protected:
  void SetUp() override {
    ClientTest::SetUp();
    CLIENTINSTALLSCREENS();
    startClient();
    // The catalog is reset and filled after startClient, so the tests work on the report catalog
    // whatever the start has put there.
    CAMPAIGNCATALOGRESETFORTESTS();
    installReportCatalog(4);
    // The expected failure messages spell this path out, so changing it means changing those
    // strings as well.
    OPERATIONSSTATE.CAMPAIGNSAVEPATH = "build/report_test_campaign.vdc";
    PRESENTATION.CAMPAIGNACTIVE = -1;
  }
  void TearDown() override {
    // The hook is global. Clearing it here keeps a test that stopped early on a failed ASSERT from
    // making the writes of later tests fail.
    ATOMICFILESETFAULTHOOK(nullptr);
    PRESENTATION.CAMPAIGNACTIVE = PRESENTATION.STANDALONEACTIVE = 0;
    CAMPAIGNCATALOGRESETFORTESTS();
    ClientTest::TearDown();
  }
  // A campaign of faction 0 at mission m, prepared as New Campaign does.
  void campaignAt(int64_t m) {
    ASSERT_TRUE(CAMPAIGNINITIALIZE(PRESENTATION.PLAYERCAMPAIGN, "Kite", 0));
    // The mission, its checkpoint and the rank that belongs to it are set before the preparation
    // below, which builds the match and the mission runtime from this campaign state.
    PRESENTATION.PLAYERCAMPAIGN.CURRENTMISSION = PRESENTATION.PLAYERCAMPAIGN.CHECKPOINTMISSION = m;
    PRESENTATION.PLAYERCAMPAIGN.RANKTIER = CAMPAIGNGETMISSIONRANK(m);
    ASSERT_TRUE(CLIENTPREPARECAMPAIGNMISSION(OPERATIONSSTATE.CLIENTGAMESTATE, PRESENTATION.PLAYERCAMPAIGN,
                                             PRESENTATION.MISSIONRUNTIME, CLIENT.MISSIONSTARTEVENTS));
  }
  // The running mission done: every objective complete.
  static void missionDone() {
    // The outcome is written by hand in both places that hold it: the success flag in the runtime
    // and the objectives in the campaign state.
    PRESENTATION.MISSIONRUNTIME.SUCCEEDED = -1;
    for (int64_t i = 0; i < PRESENTATION.MISSIONRUNTIME.OBJECTIVECOUNT; ++i)
      PRESENTATION.PLAYERCAMPAIGN.OBJECTIVES[i] = CAMPAIGNOBJECTIVEDONE;
  }
  // Sets the button's CLICKED flag directly, with no mouse and no frame, for the next
  // briefingInput or debriefInput to find. It does not look at whether the button is visible or
  // enabled, so a test can also press one the player could not reach.
  static void press(const char* id) {
    WIDGET_STRUCT_* w = GUI_FINDWIDGET(id);
    ASSERT_NE(w, nullptr) << id;
    static_cast<BUTTONDATA*>(w->DATA)->CLICKED = -1;
  }
  static void enter(CLIENTSCREEN kind) {
    ENTERCAMPAIGNREPORTSCREEN(PRESENTATION.CLIENTSCENARIOCATALOG, CLIENT.CURRENTSCREEN, kind);
  }
  // With forced set, the handler begins the mission without any button having been pressed, which
  // is how the chart launches it.
  static void briefingInput(bool forced = false) {
    HANDLECAMPAIGNBRIEFINGINPUT(OPERATIONSSTATE.CLIENTGAMESTATE, PRESENTATION.PLAYERCAMPAIGN,
                                PRESENTATION.MISSIONRUNTIME, OPERATIONSSTATE.CAMPAIGNSAVEPATH, CLIENT.CURRENTSCREEN,
                                PRESENTATION.CAMPAIGNACTIVE, OPERATIONSSTATE.MAINMENUSTATUSTEXT, forced);
  }
  // Runs the debrief's input step once, outside a frame, so what changes afterwards is the work of
  // that step alone.
  static void debriefInput() {
    HANDLECAMPAIGNDEBRIEFINPUT(OPERATIONSSTATE.CLIENTGAMESTATE, PRESENTATION.PLAYERCAMPAIGN,
                               PRESENTATION.MISSIONRUNTIME, CLIENT.MISSIONSTARTEVENTS, OPERATIONSSTATE.CAMPAIGNSAVEPATH,
                               PRESENTATION.CLIENTSCENARIOCATALOG, CLIENT.CURRENTSCREEN, OPERATIONSSTATE.MATCHTITLE,
                               CLIENT.ENERGYSHIPINDEX, PRESENTATION.CAMPAIGNACTIVE, OPERATIONSSTATE.MAINMENUSTATUSTEXT);
  }
  static std::string caption(const char* id) { return ReportTestCaption(id); }
  // A report's status as the frame draws it: laid out at the canvas, then
  // fitted to the room the layout gave it.
  static std::string shownStatus(CLIENTSCREEN screen) {
    CLIENTLAYOUTCAMPAIGNREPORT(screen);
    CLIENTREFITLABELCAUSES();
    return caption(screen == SCREENCAMPAIGNBRIEFING ? "campaign_briefing_status" : "campaign_debrief_status");
  }
  static std::string ReportTestCaption(const char* id) {
    const WIDGET_STRUCT_* w = GUI_FINDWIDGET(id);
    if (!w) return "<none>";
    if (BUTTON_ISBUTTON(w)) return std::string(BUTTON_GETTEXT(w));
    return LABEL_ISLABEL(w) ? LABEL_GETTEXT(w) : "<kind>";
  }
  // The live records, to show that a refused decision changes none of them.
  struct LIVE {
    // These initialisers copy the globals at the moment a LIVE is made. It therefore has to be
    // declared after the screen is entered and before the press whose effect is tested.
    std::unique_ptr<GAMESTATE> MATCH = std::make_unique<GAMESTATE>(OPERATIONSSTATE.CLIENTGAMESTATE);
    CAMPAIGNSTATE STATE = PRESENTATION.PLAYERCAMPAIGN;
    CAMPAIGNMISSIONPERSISTEDSTATE MISSION;
    CLIENTSCREEN SCREEN = CLIENT.CURRENTSCREEN;
    // The mission runtime is kept in its persisted form, which expectUnchanged captures a second
    // time and compares.
    LIVE() {
      EXPECT_TRUE(CAMPAIGNMISSIONCAPTURESTATE(PRESENTATION.MISSIONRUNTIME, PRESENTATION.PLAYERCAMPAIGN, MISSION));
    }
  };
  static void expectUnchanged(const LIVE& before) {
    // The match is compared byte for byte, so a field added to GAMESTATE is covered without a
    // change here. The campaign and mission records are compared only in the members named below,
    // and a new member there needs a line of its own.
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
    // The old status text and the tow mode are planted so that entering the screen has something
    // to clear; without them the checks below could pass on untouched state.
    SETLABELCAPTION("campaign_briefing_status", "old");
    OPERATIONSSTATE.CAMPAIGNACTIONMODE = CAMPAIGNACTIONTOW;
    enter(SCREENCAMPAIGNBRIEFING);
    EXPECT_EQ(CLIENT.CURRENTSCREEN, SCREENCAMPAIGNBRIEFING);
    EXPECT_EQ(OPERATIONSSTATE.CAMPAIGNACTIONMODE, CAMPAIGNACTIONNONE);
    EXPECT_EQ(caption("campaign_briefing_begin"), c.begin);
    EXPECT_EQ(caption("campaign_briefing_return"), c.back);
    EXPECT_EQ(caption("campaign_briefing_status"), "");
  }
  enter(SCREENOPERATIONS);
  EXPECT_EQ(CLIENT.CURRENTSCREEN, SCREENCAMPAIGNBRIEFING) << "another screen does nothing";
}

TEST_F(CampaignReport, UnderPacingBeginOpensTheChartAndTheChartLaunches) {
  campaignAt(0);
  enter(SCREENCAMPAIGNBRIEFING);
  // Both texts are planted to show which one each step clears. Opening the chart empties the
  // chart's own status line, while the menu's line stays until the mission launches.
  CLIENT.CAMPAIGNCHARTSTATUS = "stale";
  OPERATIONSSTATE.MAINMENUSTATUSTEXT = "Starting mission 1";
  press("campaign_briefing_begin");
  briefingInput();
  EXPECT_EQ(CLIENT.CURRENTSCREEN, SCREENCAMPAIGNCHART);
  EXPECT_EQ(SCREENSTATE.CAMPAIGNCHARTRETURNSCREEN, SCREENCAMPAIGNBRIEFING);
  EXPECT_EQ(CLIENT.CAMPAIGNCHARTSTATUS, "");
  EXPECT_EQ(PRESENTATION.MISSIONRUNTIME.BRIEFINGACKNOWLEDGED, 0) << "not until the chart launches";
  // Under pacing the button only changes the screen. The checkpoint is written by the forced begin
  // further down.
  EXPECT_FALSE(std::filesystem::exists(OPERATIONSSTATE.CAMPAIGNSAVEPATH));
  EXPECT_EQ(OPERATIONSSTATE.MAINMENUSTATUSTEXT, "Starting mission 1") << "the chart launches nothing yet";
  // The chart's launch is a forced begin: acknowledged, saved, launched.
  OPERATIONSSTATE.CAMPAIGNACTIONMODE = CAMPAIGNACTIONSCAN;
  // No button is pressed this time; the forced flag alone carries the launch. The scan mode set
  // just before gives the launch an action mode to reset.
  briefingInput(true);
  EXPECT_EQ(CLIENT.CURRENTSCREEN, SCREENENERGYALLOCATION);
  EXPECT_EQ(OPERATIONSSTATE.MAINMENUSTATUSTEXT, "") << "the menu's start line outlived the launch";
  EXPECT_EQ(OPERATIONSSTATE.CAMPAIGNACTIONMODE, CAMPAIGNACTIONNONE);
  EXPECT_NE(PRESENTATION.MISSIONRUNTIME.BRIEFINGACKNOWLEDGED, 0);
  EXPECT_TRUE(std::filesystem::exists(OPERATIONSSTATE.CAMPAIGNSAVEPATH));
  // The title carries faction 0 and mission 0 from campaignAt(0); for mission 4 the continue test
  // below expects "Mission 0-4".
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
  // Unlike under pacing, an ordinary press is enough here: a standalone mission goes from its
  // briefing straight to the energy screen, with no chart between and no checkpoint file.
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
  // The map is static so that the lambdas given to CLIENTSEAM can use it without capturing
  // anything.
  static std::unique_ptr<VARDANEMAPSTATE> served;
  served = std::make_unique<VARDANEMAPSTATE>();
  std::string fileName;
  // Builds the map from faction 2's mission 5, the two numbers the checks after the first start
  // look for.
  ASSERT_EQ(CAMPAIGNMISSIONBUILDEXPORT(2, 5, 1, "Standalone", "Standalone", fileName, *served, VDTRUE), VDTRUE);
  // The library holds that one map.
  struct SEAMBACK {
    // A destructor does this so that it also happens when an ASSERT ends the test early. The seam
    // is reset before the map goes, because the seam's lambdas read that map.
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
  // The path is ignored, and each load copies served as it is at that moment. That is how the
  // second start gets to see the change made to the map between the two.
  CLIENTSEAM.VARDANEMAPLOAD = [](VARDANEMAPSTATE& map, std::string_view) {
    map = *served;
    return true;
  };
  PRESENTATION.CONTENTSELECTION = CONTENTLIBRARYOWN;
  PRESENTATION.CAMPAIGNACTIVE = 0;
  // A count of 0 and a selection of -1 take away what an earlier visit left, so entering the
  // screen has to read the catalog again and come out with entry 0 selected.
  const auto start = [] {
    CLIENT.MAPCATALOG.COUNT = 0;
    CLIENT.SELECTEDSCENARIOINDEX = -1;
    CLIENTENTERCUSTOMGAME();
    // A failed ASSERT here leaves only the lambda; the checks after start() would still run.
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

  // The first mission is closed by hand so that both flags and STANDALONEFACTION are clear again.
  // The refused start below must then leave them clear.
  CAMPAIGNCATALOGCLOSESTANDALONE();
  PRESENTATION.STANDALONEACTIVE = PRESENTATION.CAMPAIGNACTIVE = 0;
  // The mission's record travels in the map's trailing text. The version is untouched, so the map
  // is still listed and selected as a standalone one, and the start is refused only when the
  // record is needed.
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
  // A forced begin with failing writes: the mission is acknowledged first and saved second, and
  // only a successful save leads on to the energy screen.
  briefingInput(true);
  EXPECT_EQ(CLIENT.CURRENTSCREEN, SCREENCAMPAIGNBRIEFING);
  EXPECT_EQ(shownStatus(SCREENCAMPAIGNBRIEFING), "The launch checkpoint could not be saved."
            " Could not create a file beside build/report_test_campaign.vdc: No space left on device.");
  // The launch may have come from the chart, so the same sentence is put into the chart's status
  // as well as the briefing's.
  EXPECT_EQ(CLIENT.CAMPAIGNCHARTSTATUS, "The launch checkpoint could not be saved."
            " Could not create a file beside build/report_test_campaign.vdc: No space left on device.");
  // The failed save does not take the acknowledgement back, so the second begin runs with the flag
  // already set and must still save and launch.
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
  EXPECT_EQ(shownStatus(SCREENCAMPAIGNBRIEFING), "The campaign could not be saved."
            " Could not create a file beside build/report_test_campaign.vdc: No space left on device.");
  // The failed save must not close the campaign: it stays active, so the player can press the
  // button again.
  EXPECT_NE(PRESENTATION.CAMPAIGNACTIVE, 0);
  ATOMICFILESETFAULTHOOK(nullptr);
  press("campaign_briefing_return");
  briefingInput();
  EXPECT_EQ(CLIENT.CURRENTSCREEN, SCREENMAINMENU);
  EXPECT_EQ(PRESENTATION.CAMPAIGNACTIVE, 0);
  EXPECT_EQ(OPERATIONSSTATE.MAINMENUSTATUSTEXT, "Campaign saved before mission launch.");
  // With a save on disk, the main menu has to offer continuing the campaign.
  EXPECT_TRUE(GUI_FINDWIDGET("main_continue_campaign")->ENABLED);
}

TEST_F(CampaignReport, ContinueLeadsToTheNextBriefing) {
  campaignAt(3);
  // The outcome is set before the debrief is entered, so that the screen opens on a finished
  // mission.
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
  // The save is read into fresh records, so the mission number checked below can come only from
  // the file and not from the live campaign.
  auto match = std::make_unique<GAMESTATE>();
  CAMPAIGNMISSIONRUNTIME runtime;
  ASSERT_TRUE(CAMPAIGNLOADRUNTIME(loaded, *match, runtime, OPERATIONSSTATE.CAMPAIGNSAVEPATH));
  EXPECT_EQ(loaded.CURRENTMISSION, 4);
}

TEST_F(CampaignReport, ContinueAfterTheLastMissionCompletesTheCampaign) {
  // Mission 23 is the last index of a campaign of 24. Continue moves CURRENTMISSION to 24, one
  // past the end, and the save must hold that value too, since it marks the campaign as complete.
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
  // Taken after enter, because entering the debrief itself changes the current screen.
  const LIVE before;
  ATOMICFILESETFAULTHOOK(failEveryWrite);
  press("campaign_debrief_continue");
  debriefInput();
  EXPECT_EQ(shownStatus(SCREENCAMPAIGNDEBRIEF), "The next mission checkpoint could not be saved."
            " Could not create a file beside build/report_test_campaign.vdc: No space left on device.");
  expectUnchanged(before);
  ATOMICFILESETFAULTHOOK(nullptr);
  // The second press runs the whole step again from mission 3. The result must be 4 and not 5,
  // which shows that the failed attempt had not already advanced the campaign.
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
    // Each case prepares mission 2 anew, so the flags the previous retry left do not carry over.
    campaignAt(2);
    // Planted to show that a retry leaves the match title alone, whereas Continue sets the next
    // mission's title.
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
    // The retry prepares the mission again, so neither outcome flag may survive from the run
    // before.
    EXPECT_EQ(PRESENTATION.MISSIONRUNTIME.FAILED, 0);
    EXPECT_EQ(PRESENTATION.MISSIONRUNTIME.SUCCEEDED, 0);
    EXPECT_EQ(OPERATIONSSTATE.MATCHTITLE, "Kept");
  }
  // A failed retry save changes nothing.
  PRESENTATION.MISSIONRUNTIME.FAILED = -1;
  enter(SCREENCAMPAIGNDEBRIEF);
  // The copy is taken once FAILED is set again, after the retries above cleared it, and the
  // debrief is entered, so both are part of what the failed save must leave alone.
  const LIVE before;
  ATOMICFILESETFAULTHOOK(failEveryWrite);
  press("campaign_debrief_retry");
  debriefInput();
  EXPECT_EQ(shownStatus(SCREENCAMPAIGNDEBRIEF), "The retry checkpoint could not be saved."
            " Could not create a file beside build/report_test_campaign.vdc: No space left on device.");
  expectUnchanged(before);
}

TEST_F(CampaignReport, AStandaloneDebriefOnlyLeaves) {
  campaignAt(2);
  PRESENTATION.MISSIONRUNTIME.FAILED = -1;
  PRESENTATION.STANDALONEACTIVE = -1;
  enter(SCREENCAMPAIGNDEBRIEF);
  const LIVE before;
  // press puts the flag straight on the button. The handler itself must therefore turn a retry
  // down for a standalone mission, changing no record and writing no file.
  press("campaign_debrief_retry");
  debriefInput();
  expectUnchanged(before);
  EXPECT_FALSE(std::filesystem::exists(OPERATIONSSTATE.CAMPAIGNSAVEPATH));
  // Continue serves as the way out here: it closes the standalone mission and clears both flags
  // instead of advancing a campaign.
  press("campaign_debrief_continue");
  debriefInput();
  EXPECT_EQ(CLIENT.CURRENTSCREEN, SCREENCUSTOMGAME) << "back where the mission was started";
  EXPECT_EQ(PRESENTATION.STANDALONEACTIVE, 0);
  EXPECT_EQ(PRESENTATION.CAMPAIGNACTIVE, 0);
}

// A shared bridge's briefing and review are a network match's screens: their
// return reads "Return to Multiplayer", asks in the words of this program's
// part (and goes on asking over the frames it stays open), keeps playing
// on "Keep playing", and on the answer leads to Multiplayer, which says what
// became of the match. Driven by frames and clicks, as the player does.
TEST_F(CampaignReport, ASharedBridgesReportsLeaveAsANetworkMatch) {
  struct Case {
    const char* what;
    CLIENTSCREEN screen;
    const char* button;
    bool host;
    const char* question;
    const char* status;
  };
  const Case cases[] = {
      {"the host's briefing", SCREENCAMPAIGNBRIEFING, "campaign_briefing_return", true,
       "End the match for every player?", "You ended the match for every player. You are back in Multiplayer."},
      {"a joined player's briefing", SCREENCAMPAIGNBRIEFING, "campaign_briefing_return", false, "Leave the match?",
       "You left the match. You are back in Multiplayer."},
      {"the host's review", SCREENCAMPAIGNDEBRIEF, "campaign_debrief_continue", true,
       "End the match for every player?", "You ended the match for every player. You are back in Multiplayer."},
      {"a joined player's review", SCREENCAMPAIGNDEBRIEF, "campaign_debrief_continue", false, "Leave the match?",
       "You left the match. You are back in Multiplayer."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    campaignAt(0);
    PRESENTATION.STANDALONEACTIVE = -1;
    // In these flags -1 means true and 0 false. The host role decides both the question asked and
    // the sentence shown in the lobby afterwards.
    PRESENTATION.MULTIPLAYERMATCHACTIVE = -1;
    PRESENTATION.MULTIPLAYERHOSTROLE = c.host ? -1 : 0;
    CLIENT.MATCHFROMLOBBY = -1;
    // A review needs a mission that has ended; a failed one serves for both debrief cases.
    if (c.screen == SCREENCAMPAIGNDEBRIEF) PRESENTATION.MISSIONRUNTIME.FAILED = -1;
    enter(c.screen);
    // The frame lays the screen out, so that the click below finds the button in its place.
    frame();
    EXPECT_EQ(caption(c.button), "Return to Multiplayer");
    click(c.button);
    EXPECT_EQ(LEAVEQUESTION::TITLE(), c.question);
    for (int i = 0; i < 3; ++i) frame();
    EXPECT_EQ(LEAVEQUESTION::TITLE(), c.question) << "the question went with a frame";
    EXPECT_EQ(CLIENT.CURRENTSCREEN, c.screen);
    // Kept playing: the screen stays, its buttons take presses again.
    const WIDGET_STRUCT_* keep = LEAVEQUESTION::CHOICE(0);
    ASSERT_NE(keep, nullptr);
    clickAt(keep->ABSX + keep->WIDTH / 2, keep->ABSY + keep->HEIGHT / 2);
    EXPECT_EQ(LEAVEQUESTION::TITLE(), "");
    EXPECT_EQ(CLIENT.CURRENTSCREEN, c.screen);
    // Keeping on must leave the match running, and the same button must be able to ask again; the
    // next click depends on both.
    EXPECT_NE(PRESENTATION.MULTIPLAYERMATCHACTIVE, 0);
    click(c.button);
    const WIDGET_STRUCT_* leave = LEAVEQUESTION::CHOICE(1);
    ASSERT_NE(leave, nullptr);
    clickAt(leave->ABSX + leave->WIDTH / 2, leave->ABSY + leave->HEIGHT / 2);
    EXPECT_EQ(CLIENT.CURRENTSCREEN, SCREENMULTIPLAYERLOBBY);
    EXPECT_EQ(CLIENT.LOBBYSTATUSTEXT, c.status);
    EXPECT_EQ(PRESENTATION.MULTIPLAYERMATCHACTIVE, 0);
    EXPECT_EQ(PRESENTATION.STANDALONEACTIVE, 0) << "the mission closed with the match";
    // Set back for the next case: leaving closes the mission, and campaignAt does not set this
    // flag itself.
    PRESENTATION.CAMPAIGNACTIVE = -1;
  }
}

// Like failEveryWrite, but with the error of a read-only file system, whose wording the debrief
// must show to its end.
int readOnlyFolder(ATOMICFILESTEP step) { return step == ATOMICFILESTEP::CREATE ? EROFS : 0; }

// A read-only save folder and the player edition's long save name: the
// debrief's two saving ways out keep the player on the debrief, and the
// detail panel's line says the whole cause at every desktop size.
TEST_F(CampaignReport, AReadOnlyFolderIsSaidWholeOnTheDebrief) {
  // The long name makes the failure message long, so it has to wrap inside the detail panel at
  // each of the sizes below.
  OPERATIONSSTATE.CAMPAIGNSAVEPATH = "build/vardane_player_campaign_anchor_of_the_long_watch_5f3a9c1e.vdc";
  struct Case {
    const char* button;
    bool failed;  // the mission was failed: "exit" saves its report
  };
  // Exit is tried after a failed mission and Continue after a completed one, each at all four
  // sizes, which makes eight runs.
  for (const Case& c : {Case{"campaign_debrief_exit", true}, Case{"campaign_debrief_continue", false}}) {
    for (const auto& [w, h] : {std::pair<int64_t, int64_t>{1280, 800}, {1366, 768}, {1680, 1050}, {2048, 1536}}) {
      SCOPED_TRACE(testing::Message() << c.button << " at " << w << " x " << h);
      campaignAt(2);
      if (c.failed) {
        PRESENTATION.MISSIONRUNTIME.FAILED = -1;
      } else {
        missionDone();
      }
      // The view gets its size before the debrief is entered, so the entry and the layout made by
      // shownStatus both work at that size.
      OPENVIEW(w, h, w, h);
      enter(SCREENCAMPAIGNDEBRIEF);
      ATOMICFILESETFAULTHOOK(readOnlyFolder);
      press(c.button);
      debriefInput();
      // Cleared straight after the handler, so that only its save fails and an ASSERT below cannot
      // leave the hook set for the next run.
      ATOMICFILESETFAULTHOOK(nullptr);
      EXPECT_EQ(CLIENT.CURRENTSCREEN, SCREENCAMPAIGNDEBRIEF) << "kept on the debrief";
      const std::string shown = shownStatus(SCREENCAMPAIGNDEBRIEF);
      const std::string cause = "Read-only file system.";
      // Guards the subtraction below: sizes are unsigned, so a text shorter than the cause would
      // wrap round to a huge start position.
      ASSERT_GE(shown.size(), cause.size());
      // The cause stands last in the message, so finding it as the tail shows that the fitting has
      // not cut the end off.
      EXPECT_EQ(shown.substr(shown.size() - cause.size()), cause) << shown;
      const WIDGET_STRUCT_* label = GUI_FINDWIDGET("campaign_debrief_status");
      const WIDGET_STRUCT_* frame = GUI_FINDWIDGET("campaign_report_detail_border");
      ASSERT_NE(static_cast<const LABELDATA*>(label->DATA)->WORDWRAP, 0) << "wrapped in the panel, not run over it";
      EXPECT_GE(label->X, frame->X);
      EXPECT_LE(label->X + label->WIDTH, frame->X + frame->WIDTH) << "inside the detail panel";
      // The lines the text needs at the label's width must not exceed the lines the label may
      // draw, or the end would be missing on screen although the caption holds it.
      EXPECT_LE(CLIENTWRAPPEDLINECOUNT(shown, label->WIDTH, 0),
                static_cast<const LABELDATA*>(label->DATA)->MAXLINES) << shown;
      EXPECT_FALSE(std::filesystem::exists(OPERATIONSSTATE.CAMPAIGNSAVEPATH));
    }
  }
}

// Escape presses the debrief's last way out that shows: "exit" after a
// campaign's mission, "continue" after a standalone mission's, whose
// debrief hides "exit".
TEST_F(CampaignReport, EscapeTakesTheDebriefsWayOutThatShows) {
  struct Case {
    const char* what;
    int64_t standalone;
    const char *pressed, *other;
  };
  const Case cases[] = {
      {"a campaign's debrief", 0, "campaign_debrief_exit", "campaign_debrief_continue"},
      {"a standalone mission's debrief", -1, "campaign_debrief_continue", "campaign_debrief_exit"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    campaignAt(2);
    PRESENTATION.MISSIONRUNTIME.FAILED = -1;
    PRESENTATION.STANDALONEACTIVE = c.standalone;
    enter(SCREENCAMPAIGNDEBRIEF);
    frame();
    ASSERT_EQ(CLIENT.CURRENTSCREEN, SCREENCAMPAIGNDEBRIEF);
    GUI_RENDERALL();  // its keys act on what is drawn
    INPUT_MOCKKEYPRESS(SCANCODE_ESCAPE, 0);
    // The update pass is run by hand instead of through frame(), which would go on to act on the
    // press. This way the pressed state can still be read.
    GUI_PREPAREUPDATEFRAME();
    GUI_UPDATEALL(-1, 0, -1, 0);
    EXPECT_TRUE(GUI_BUTTONPRESSED(c.pressed));
    EXPECT_FALSE(GUI_BUTTONPRESSED(c.other));
  }
}

TEST_F(CampaignReport, ExitSavesTheReport) {
  campaignAt(2);
  PRESENTATION.MISSIONRUNTIME.FAILED = -1;
  enter(SCREENCAMPAIGNDEBRIEF);
  // The first press meets a failing write and must put the reason on the debrief. The second, with
  // the hook cleared, saves the report and leaves for the main menu.
  ATOMICFILESETFAULTHOOK(failEveryWrite);
  press("campaign_debrief_exit");
  debriefInput();
  EXPECT_EQ(shownStatus(SCREENCAMPAIGNDEBRIEF), "The mission report could not be saved."
            " Could not create a file beside build/report_test_campaign.vdc: No space left on device.");
  ATOMICFILESETFAULTHOOK(nullptr);
  press("campaign_debrief_exit");
  debriefInput();
  EXPECT_EQ(CLIENT.CURRENTSCREEN, SCREENMAINMENU);
  // The sentence speaks of a failed assignment because FAILED was set before the debrief was
  // entered.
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
  // The two causes arise differently. The full disk is imitated by the hook, while the missing
  // folder needs no hook, since nothing can be written at that path.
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
    // Cleared before the checks, so that the frames which close the question run without the
    // fault.
    ATOMICFILESETFAULTHOOK(nullptr);
    // CLIENTRUNNING is -1 while the program runs and 0 once it is to end, so the failed save has
    // only opened the question and not quit.
    EXPECT_EQ(CLIENT.CLIENTRUNNING, -1);
    ASSERT_NE(CLIENT.QUITDIALOG, nullptr);
    const WIDGET_STRUCT_* label = CONFIRMDIALOG_GETMESSAGELABEL(CLIENT.QUITDIALOG);
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(std::string(GUITEXT_VIEW(*static_cast<const GUITEXT*>(label->DATA))),
              std::string("Your current watch could not be saved. ") + c.reason);
    EXPECT_EQ(std::string(BUTTON_GETTEXT(CONFIRMDIALOG_GETACTIONBUTTON(CLIENT.QUITDIALOG, 1))),
              "Quit without saving");
    // Whatever the cause, the refused save must leave no file at the target path.
    EXPECT_FALSE(std::filesystem::exists(c.path));
    // Escape keeps playing.
    INPUT_MOCKKEYPRESS(SCANCODE_ESCAPE, 0);
    // Two frames pass between the key press and the check that the question is gone.
    frame();
    frame();
    // An ASSERT, because a question still open here would be taken for the one the next case has
    // to raise itself.
    ASSERT_EQ(CLIENT.QUITDIALOG, nullptr);
  }
  OPERATIONSSTATE.CAMPAIGNSAVEPATH = "build/report_test_campaign.vdc";
  // The same request with a path that can be written: the mission is saved and the program ends
  // without asking.
  requestClose();
  frame();
  EXPECT_EQ(CLIENT.QUITDIALOG, nullptr);
  EXPECT_EQ(CLIENT.CLIENTRUNNING, 0);
  EXPECT_TRUE(std::filesystem::exists(OPERATIONSSTATE.CAMPAIGNSAVEPATH));
}

TEST_F(CampaignReport, TheFrameEntersTheDebriefOnceWhenTheMissionEnds) {
  campaignAt(2);
  // An empty definition is enough to put the client on the energy screen, from where the frame has
  // to notice the end of the mission.
  ENTERCAMPAIGNTRAININGSESSION(CAMPAIGNMISSIONDEFINITION{});
  frame();
  EXPECT_EQ(CLIENT.CURRENTSCREEN, SCREENENERGYALLOCATION);
  PRESENTATION.MISSIONRUNTIME.FAILED = -1;
  // No handler is called here. The frame itself must see the FAILED flag and enter the debrief.
  frame();
  EXPECT_EQ(CLIENT.CURRENTSCREEN, SCREENCAMPAIGNDEBRIEF);
  // A failed campaign mission: the continue button is disabled before the
  // frame's input pass looks at it.
  EXPECT_FALSE(GUI_FINDWIDGET("campaign_debrief_continue")->ENABLED);
  EXPECT_EQ(caption("campaign_debrief_title"), "MISSION REVIEW");
  // Planted as a marker: if the next frame entered the debrief again, the text would not survive.
  SETLABELCAPTION("campaign_debrief_status", "kept");
  frame();
  EXPECT_EQ(caption("campaign_debrief_status"), "kept") << "not entered again while the debrief is current";
}

}  // namespace
