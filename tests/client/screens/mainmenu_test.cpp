// The main menu: its widgets, entering it, the content library's variant,
// the campaign list and story panel, and its input.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "../campaign/reportfixture.h"
#include "campaign/campaignfleet.h"
#include "campaign/factions.h"
#include "campaign/missionruntime.h"
#include "client/campaign/campaigneditor.h"
#include "client/campaign/missionprep.h"
#include "client/clientseam.h"
#include "client/operations/operationsstate.h"
#include "client/presentation/presentationstate.h"
#include "client/presentation/vocabulary.h"
#include "client/presentation/widgetaccess.h"
#include "client/screens/mainmenu.h"
#include "client/screens/screenstate.h"
#include "ships/setup.h"
#include "gui/core/guialloc.h"
#include "gui/textbox/textbox.h"
#include "gui/widgets/confirmdialog.h"
#include "gui/widgets/themeframe.h"
#include "menufixture.h"
#include "platform/text.h"

namespace {

// Creates the folders above the file first, since an ofstream does not make them. The content is a
// single letter, so tests built on this can depend only on the file being there.
void touch(const std::string& path) {
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  std::ofstream(path) << "x";
}
void installOriginalLibrary() { touch("Data/SCEN1.MV"); }
// The player's own library takes two files, the catalog and the scripts; the other library above
// is marked by one scenario file.
void installOwnLibrary() {
  touch("OpenData/campaign_catalog.vdc");
  touch("OpenData/campaign_scripts.vds");
}

// The rows stand in creation order and are compared with MAINMENUWIDGETIDS index by index, so a
// new widget needs its row at the same position. Labels have a width and height of 0 because they
// are created without a size.
const std::vector<GOLDENWIDGET> MAINMENUGOLDEN = {
    {"main_campaign_panel_fill", 'F', 520, 180, 620, 390, "", 0xFF141C2C, -1},
    {"main_campaign_panel_border", 'F', 520, 180, 620, 390, "", 0xFF5F7DA5, 0},
    {"vdc_title", 'L', 96, 82, 0, 0, "Vardane Command", 0xFFEBEBEB, 0},
    {"vdc_subtitle", 'L', 96, 124, 0, 0, "Exploration, rescue, and command", 0xFFAFCDEB, 0},
    {"main_new_campaign", 'B', 96, 220, 360, 42, "New Campaign", 0, 0},
    {"main_continue_campaign", 'B', 96, 274, 360, 42, "Continue Campaign", 0, 0},
    {"main_campaign_editor", 'B', 96, 626, 174, 42, "Campaign Editor", 0, 0},
    {"main_campaign_edition", 'B', 282, 626, 174, 42, "Edition: Bundled", 0, 0},
    {"main_multiplayer", 'B', 96, 328, 360, 42, "Multiplayer", 0, 0},
    {"main_custom_game", 'B', 96, 400, 360, 42, "Custom Game", 0, 0},
    {"main_exit", 'B', 96, 454, 360, 42, "Exit", 0, 0},
    {"main_audio_toggle", 'B', 96, 500, 174, 28, "Sound effects: On", 0, 0},
    {"main_options", 'B', 282, 500, 174, 28, "Options", 0, 0},
    {"campaign_callsign_label", 'L', 96, 540, 0, 0, "Callsign (optional)", 0xFFCDD7E1, 0},
    {"campaign_callsign", 'T', 96, 568, 360, 34, "", 0, 0, "Wayfinder"},
    {"campaign_faction_label", 'L', 548, 194, 0, 0, "Choose a campaign", 0xFF96BEFF, 0},
    {"campaign_faction_list", 'S', 548, 218, 236, 162, "", 0, 0, std::nullopt, 46},
    {"main_campaign_intro", 'L', 812, 220, 0, 0, "", 0xFFBEDCFF, 0},
    {"main_campaign_instruction", 'L', 812, 250, 0, 0, "", 0xFFD7D7D7, 0},
    {"main_campaign_arc", 'L', 812, 294, 0, 0, "", 0xFF96BEFF, 0},
    {"main_campaign_missions", 'L', 812, 318, 0, 0, "", 0xFFDCDCDC, 0},
    {"main_campaign_features", 'L', 812, 342, 0, 0, "", 0xFFDCDCDC, 0},
    {"main_campaign_story", 'L', 812, 366, 0, 0, "", 0xFFDCDCDC, 0},
    {"main_campaign_backstory_4", 'L', 812, 390, 0, 0, "", 0xFFDCDCDC, 0},
    {"main_campaign_backstory_5", 'L', 812, 414, 0, 0, "", 0xFFDCDCDC, 0},
    {"main_campaign_backstory_6", 'L', 812, 438, 0, 0, "", 0xFFDCDCDC, 0},
    {"main_campaign_backstory_7", 'L', 812, 462, 0, 0, "", 0xFFDCDCDC, 0},
    {"main_campaign_backstory_8", 'L', 812, 486, 0, 0, "", 0xFFDCDCDC, 0},
    {"main_campaign_backstory_9", 'L', 812, 510, 0, 0, "", 0xFFDCDCDC, 0},
    {"main_custom_game_heading", 'L', 558, 478, 0, 0, "Custom Game", 0xFF96BEFF, 0},
    {"main_custom_game_detail", 'L', 558, 510, 0, 0, "Scenario tools remain available from the separate mode.",
     0xFFC8C8C8, 0},
    {"main_campaign_status", 'L', 520, 594, 0, 0, "", 0xFFFFDC78, 0},
    {"main_original_heading", 'L', 558, 224, 0, 0, "ORIGINAL DATA MODE", 0xFF96BEFF, 0},
    {"main_original_library", 'L', 558, 270, 0, 0, "Scenarios and ships from the installed Data folder.", 0xFFE1E1E1,
     0},
    {"main_original_scenarios", 'L', 558, 306, 0, 0, "Play six classic scenarios in Scenario Control.", 0xFFCDD7E1, 0},
    {"main_original_rules", 'L', 558, 342, 0, 0, "Original rules, terminology and pacing.", 0xFFCDD7E1, 0},
    {"main_original_boundary", 'L', 558, 378, 0, 0, "Switch libraries in Options to play OpenData campaigns.",
     0xFFBECDDC, 0},
};

// Adds nothing to the fixture: the tests call startClient themselves, since some must change the
// catalog or install screens before it and one does without it.
class MainMenu : public MenuTest {};

// Creation only: the widgets as the start-up group makes them, before any
// entry or layout touches them.
TEST_F(MainMenu, TheThirtySevenWidgetsAsCreated) {
  // The backend and the GUI are brought up by hand instead of through startClient, which would
  // also enter the menu and lay it out.
  ASSERT_TRUE(BACKEND_INIT(1280, 720, 0, 0, 32));
  GUI_INIT();
  MAINMENUCREATEWIDGETS();
  // A fatal check, because the loop after it uses the table's index on the id array as well.
  ASSERT_EQ(MAINMENUGOLDEN.size(), static_cast<size_t>(MAINMENUWIDGETCOUNT));
  for (size_t i = 0; i < MAINMENUGOLDEN.size(); ++i) EXPECT_EQ(MAINMENUWIDGETIDS[i], MAINMENUGOLDEN[i].ID);
  // A label keeps the rectangle it was made with; frames and lists are of
  // their kind.
  checkGoldenWidgets(MAINMENUGOLDEN, {.LABELBOUNDS = true, .KINDS = true});
  // The list is filled right after it is made, then the campaign editor's
  // widgets are made.
  WIDGET_STRUCT_* list = W("campaign_faction_list");
  ASSERT_EQ(LISTBOX_GETITEMCOUNT(list), 3);
  std::string row;
  // Rows are numbered from 1 and the test factions are named from 0, so index 2 reads "3.
  // Faction2".
  ASSERT_TRUE(LISTBOX_GETITEM(list, 2, &row));
  EXPECT_EQ(row, "3. Faction2");
  EXPECT_EQ(LISTBOX_GETSELECTEDINDEX(list), 0);
  const WIDGET_STRUCT_* editor = W("campaign_edit_title");
  ASSERT_NE(editor, nullptr);
  // Registry ids grow in order of creation. The editor's title lying between the list and the
  // intro label shows that the editor's widgets are made in the middle of the menu's own.
  EXPECT_GT(editor->REGISTRYID, list->REGISTRYID);
  EXPECT_LT(editor->REGISTRYID, W("main_campaign_intro")->REGISTRYID);
  // The editor takes down its own widgets first; the loop then removes whatever is left from the
  // head of the list until it is empty.
  CAMPAIGNEDITORDESTROY();
  while (WIDGET_LIST_HEAD) EXPECT_TRUE(GUI_REMOVEWIDGETPTR(WIDGET_LIST_HEAD));
}

TEST_F(MainMenu, StartUpWithoutACatalogHasNoRowsAndNoNewCampaign) {
  CLIENTSEAMRESET();  // the real catalog: there is none in the scratch folder
  startClient();
  // Without a catalog the list stays empty and New Campaign is disabled, yet the client still
  // reaches the menu and the entries that need no campaign stay usable.
  EXPECT_EQ(LISTBOX_GETITEMCOUNT(W("campaign_faction_list")), 0);
  EXPECT_FALSE(enabled("main_new_campaign"));
  EXPECT_EQ(CLIENT.CURRENTSCREEN, SCREENMAINMENU);
  EXPECT_TRUE(visible("main_campaign_editor"));
  EXPECT_TRUE(visible("main_multiplayer"));
  EXPECT_TRUE(visible("main_custom_game"));
  EXPECT_TRUE(visible("main_options"));
  EXPECT_TRUE(visible("main_exit"));
  frame();
  EXPECT_EQ(caption("main_campaign_intro"), "");
}

TEST_F(MainMenu, ShowingAndHidingTheThirtySeven) {
  startClient();
  SETMAINMENUWIDGETSACTIVE(false);
  // Hiding has to clear both flags, since a widget that is out of sight but still enabled would
  // fail here too.
  for (const char* id : MAINMENUWIDGETIDS) EXPECT_FALSE(shown(id) || enabled(id)) << id;
  SETMAINMENUWIDGETSACTIVE(true);
  for (const char* id : MAINMENUWIDGETIDS) EXPECT_TRUE(visible(id)) << id;
}

// Entering ends a standalone mission (its catalog closed, its network side
// stopped) and hides every other screen's groups, whatever the frame's own
// hiding would do later.
TEST_F(MainMenu, EnteringEndsAStandaloneMissionAndHidesTheOtherScreens) {
  CLIENTINSTALLSCREENS();
  MENUFAKES::INSTALL();
  startClient();
  const char* const others[] = {"campaign_panel_fill",        "campaign_scan",
                                "campaign_report_panel_fill", "multiplayer_host_button",
                                "multiplayer_disconnect_backdrop_fill", "map_inspection_return",
                                "start_training"};
  // Each widget must exist before the loop, or finding it hidden later would say nothing about the
  // entry.
  for (const char* id : others) ASSERT_NE(W(id), nullptr) << id;
  // Runs the four combinations. The standalone flag decides whether anything is ended; the network
  // flag matters only together with it. A network match outside standalone mode keeps its worker,
  // its match flag and the campaign flag.
  for (const bool standalone : {false, true})
    for (const bool network : {false, true}) {
      SCOPED_TRACE(std::to_string(standalone) + " " + std::to_string(network));
      MENUFAKES::CALLS.clear();
      PRESENTATION.STANDALONEACTIVE = standalone ? -1 : 0;
      PRESENTATION.CAMPAIGNACTIVE = -1;
      PRESENTATION.MULTIPLAYERMATCHACTIVE = network ? -1 : 0;
      OPERATIONSSTATE.MULTIPLAYERWORKER.running = -1;  // a worker as far as its record tells
      for (const char* id : others) SETWIDGETACTIVE(id, -1);
      // The three cameras, the action mode and the refresh flag are moved off their reset values,
      // so the checks after the entry can tell a reset from a value that was already right.
      OPERATIONSSTATE.BRIDGECAMERA.ZOOM = OPERATIONSSTATE.CHARTCAMERA.ZOOM = OPERATIONSSTATE.INSPECTIONCAMERA.ZOOM =
          3.0;
      OPERATIONSSTATE.BRIDGECAMERA.FITPENDING = OPERATIONSSTATE.CHARTCAMERA.FITPENDING =
          OPERATIONSSTATE.INSPECTIONCAMERA.FITPENDING = 0;
      OPERATIONSSTATE.CAMPAIGNACTIONMODE = CAMPAIGNACTIONTRANSFER;
      SCREENSTATE.CAMPAIGNMENUNEEDSREFRESH = 0;
      CLIENT.CURRENTSCREEN = SCREENOPTIONS;
      SETWIDGETACTIVE("options_back", -1);
      SETWIDGETACTIVE("main_continue_campaign", -1);
      ENTERMAINMENU(CLIENT.CURRENTSCREEN);
      // The whole call list is compared, so the entry may make no other recorded call either: one
      // catalog close for a standalone mission, and none otherwise.
      EXPECT_EQ(MENUFAKES::CALLS,
                standalone ? std::vector<std::string>{"CAMPAIGNCATALOGCLOSESTANDALONE"} : std::vector<std::string>{});
      EXPECT_EQ(OPERATIONSSTATE.MULTIPLAYERWORKER.running, standalone && network ? 0 : -1)
          << "only a standalone network match stops";
      for (const char* id : others) EXPECT_FALSE(shown(id)) << id;
      EXPECT_EQ(PRESENTATION.STANDALONEACTIVE, 0);
      EXPECT_EQ(PRESENTATION.CAMPAIGNACTIVE, standalone ? 0 : -1);
      // Read as (standalone or not network) ? 0 : -1. The flag survives only for a network match
      // without a standalone mission; in the other cases it was cleared now or was 0 from the
      // start.
      EXPECT_EQ(PRESENTATION.MULTIPLAYERMATCHACTIVE, standalone || !network ? 0 : -1);
      for (const CLIENTMAPCAMERA* camera :
           {&OPERATIONSSTATE.BRIDGECAMERA, &OPERATIONSSTATE.CHARTCAMERA, &OPERATIONSSTATE.INSPECTIONCAMERA}) {
        EXPECT_EQ(camera->ZOOM, 1.0);
        EXPECT_NE(camera->FITPENDING, 0);
      }
      EXPECT_EQ(OPERATIONSSTATE.CAMPAIGNACTIONMODE, CAMPAIGNACTIONNONE);
      // This flag makes the next selection update refill the panel even though the faction has not
      // changed.
      EXPECT_EQ(SCREENSTATE.CAMPAIGNMENUNEEDSREFRESH, -1);
      EXPECT_EQ(CLIENT.CURRENTSCREEN, SCREENMAINMENU);
      EXPECT_FALSE(shown("options_back"));
      EXPECT_FALSE(enabled("main_continue_campaign")) << "the next selection update decides";
      EXPECT_FALSE(shown("main_continue_campaign")) << "no save known: hidden until an update finds one";
      EXPECT_EQ(caption("main_audio_toggle"), "Sound effects: On");
    }
  // The flag was raised by hand with no worker started by this test, so it is lowered by hand as
  // well.
  OPERATIONSSTATE.MULTIPLAYERWORKER.running = 0;
  // The save the last update found keeps continue in view, disabled.
  SCREENSTATE.CAMPAIGNMENUHASSAVE = -1;
  ENTERMAINMENU(CLIENT.CURRENTSCREEN);
  EXPECT_TRUE(shown("main_continue_campaign"));
  EXPECT_FALSE(enabled("main_continue_campaign"));
  // The caption is written anew on entering, so a setting changed elsewhere shows up on the next
  // return to the menu.
  SOUNDEFFECTSSETENABLED(false);
  ENTERMAINMENU(CLIENT.CURRENTSCREEN);
  EXPECT_EQ(caption("main_audio_toggle"), "Sound effects: Off");
}

// One row of the library test. SELECTION 0 is the earlier game's data and 1 the player's own
// library. RETURN is the caption expected on both return buttons, and NEWCAMPAIGNENABLED is
// checked only for selection 1, where that button is shown.
struct LIBRARYCASE {
  int64_t SELECTION;
  bool ORIGINALINSTALLED, OWNINSTALLED;
  const char *TITLE, *HEADING, *SUBTITLE, *CUSTOMGAME, *RETURN;
  bool CUSTOMGAMEENABLED, NEWCAMPAIGNENABLED;
};

TEST_F(MainMenu, TheContentLibrarysVariant) {
  // The titles follow the selection, not what is installed. With selection 0 and its data absent,
  // Scenario Control is disabled. With selection 1 and its library absent, Custom Game stays
  // enabled and New Campaign is the one disabled.
  const LIBRARYCASE cases[] = {
      {0, true, false, "Morvek", "Morvek", "Version 1.3 data | compatibility mode", "Scenario Control",
       "Scenario Control", true, true},
      {0, false, true, "Morvek", "Morvek", "Version 1.3 data | compatibility mode", "Scenario Control",
       "Scenario Control", false, true},
      {1, false, true, "Vardane Command", "Vardane Command", "Exploration, rescue, and command", "Custom Game",
       "Return to Custom Game", true, true},
      {1, true, false, "Vardane Command", "Vardane Command", "Exploration, rescue, and command", "Custom Game",
       "Return to Custom Game", true, false},
  };
  startClient();
  // Entering the menu also captions these two return buttons, which are not among the menu's own
  // widgets. The test adds plain ones so that their captions can be read back.
  GUI_ADDWIDGET(BUTTON_CREATE("return_simcon", "", 0, 0, 10, 10, nullptr));
  GUI_ADDWIDGET(BUTTON_CREATE("match_result_return", "", 0, 0, 10, 10, nullptr));
  for (const LIBRARYCASE& c : cases) {
    SCOPED_TRACE(std::to_string(c.SELECTION) + " " + std::to_string(c.ORIGINALINSTALLED));
    // Both folders are cleared for each row, so exactly the files the row asks for are present and
    // nothing carries over from the row before.
    std::filesystem::remove_all("Data");
    std::filesystem::remove_all("OpenData");
    if (c.ORIGINALINSTALLED) installOriginalLibrary();
    if (c.OWNINSTALLED) installOwnLibrary();
    PRESENTATION.CONTENTSELECTION = c.SELECTION;
    ENTERMAINMENU(CLIENT.CURRENTSCREEN);
    EXPECT_EQ(BACKEND_WINDOWTITLE(), c.TITLE);
    EXPECT_EQ(caption("vdc_title"), c.HEADING);
    EXPECT_EQ(caption("vdc_subtitle"), c.SUBTITLE);
    EXPECT_EQ(caption("main_custom_game"), c.CUSTOMGAME);
    EXPECT_EQ(caption("return_simcon"), c.RETURN);
    EXPECT_EQ(caption("match_result_return"), c.RETURN);
    EXPECT_EQ(enabled("main_custom_game"), c.CUSTOMGAMEENABLED);
    const bool original = c.SELECTION == 0;
    // The two groups of widgets exclude each other: the five lines about the original data show
    // with selection 0, and the campaign widgets below show with selection 1.
    for (const char* id : {"main_original_heading", "main_original_library", "main_original_scenarios",
                           "main_original_rules", "main_original_boundary"})
      EXPECT_EQ(shown(id), original) << id;
    EXPECT_FALSE(shown("main_continue_campaign")) << "no save, or the earlier game's data";
    for (const char* id : {"main_new_campaign", "main_campaign_edition",
                           "campaign_callsign_label", "campaign_callsign", "campaign_faction_label",
                           "campaign_faction_list", "main_campaign_intro", "main_campaign_instruction",
                           "main_campaign_arc", "main_campaign_missions", "main_campaign_backstory_9",
                           "main_campaign_status"})
      EXPECT_EQ(shown(id), !original) << id;
    EXPECT_FALSE(shown("main_custom_game_heading"));
    EXPECT_FALSE(shown("main_custom_game_detail"));
    if (!original) {
      EXPECT_EQ(enabled("main_new_campaign"), c.NEWCAMPAIGNENABLED);
    }
  }
}

// Starts with the player's own library and one frame already run, so the refill that comes with
// start-up is over before a test begins to count.
class CampaignSelection : public MenuTest {
 protected:
  void SetUp() override {
    MenuTest::SetUp();
    PRESENTATION.CONTENTSELECTION = 1;
    startClient();
    frame();
  }
  // Counts the recorded calls that begin with "profile ". A refill reads one faction profile, so
  // this number tells how often the panel was refilled.
  static int64_t profileReads() {
    int64_t n = 0;
    for (const std::string& c : MENUFAKES::CALLS) n += c.rfind("profile ", 0) == 0;
    return n;
  }
  // Runs one selection update on the client's own fields. The update writes the chosen faction and
  // its save path back through the first two arguments, and the tests read them there.
  void update(bool force = false) {
    UPDATEMAINCAMPAIGNSELECTION(CLIENT.SELECTEDCAMPAIGN, OPERATIONSSTATE.CAMPAIGNSAVEPATH, force);
  }
};

TEST_F(CampaignSelection, NoSelectionOrOneAboveEightLeavesThePanelAlone) {
  SETLABELCAPTION("main_campaign_intro", "untouched");
  // The refresh is requested here and forced below as well, so a panel left alone can only be due
  // to the row.
  SCREENSTATE.CAMPAIGNMENUNEEDSREFRESH = -1;
  for (const int64_t row : {-1, 9}) {
    WIDGET_STRUCT_* list = W("campaign_faction_list");
    // The index is written straight into the list's data, because the list has only three rows and
    // row 9 does not exist in it.
    static_cast<LISTBOXDATA*>(list->DATA)->SELECTED = row;
    MENUFAKES::CALLS.clear();
    update(true);
    EXPECT_EQ(profileReads(), 0) << row;
    EXPECT_EQ(caption("main_campaign_intro"), "untouched");
  }
}

// A refill has three causes: another faction, the refresh flag set by entering the menu, and a
// forced update. The profile reads are counted to show that each cause works once and that plain
// frames cause none.
TEST_F(CampaignSelection, TheSameFactionRefillsOnlyOnEntryOrWhenForced) {
  selectFaction(1);
  update();
  EXPECT_EQ(caption("main_campaign_intro"), "Faction1: Tale");
  EXPECT_EQ(caption("main_campaign_instruction"), "Hero | Guild");
  EXPECT_EQ(caption("main_campaign_arc"), "Tier 2 | Plain | " + CAMPAIGNGETFACTIONDOCTRINENAME(1));
  EXPECT_EQ(CLIENT.SELECTEDCAMPAIGN, 1);
  // The save path is derived from the faction's index, which is why the save tests below write
  // save1.vdc for faction 1 and save2.vdc for faction 2.
  EXPECT_EQ(OPERATIONSSTATE.CAMPAIGNSAVEPATH, "save1.vdc");
  MENUFAKES::CALLS.clear();
  for (int i = 0; i < 5; ++i) frame();
  EXPECT_EQ(profileReads(), 0) << "the same faction every frame refills nothing";
  ENTERMAINMENU(CLIENT.CURRENTSCREEN);
  // Two frames follow the entry: the first refills and uses up the refresh request, and the second
  // must find nothing left to do.
  frame();
  frame();
  EXPECT_EQ(profileReads(), 1) << "entering the menu refills once";
  MENUFAKES::CALLS.clear();
  update(true);
  // The second update is not forced and sees the same faction, so the count stays at one.
  update();
  EXPECT_EQ(profileReads(), 1) << "a forced update refills once";
}

// The menu's line about one campaign goes when another is picked, and
// stays while the same campaign is shown again.
TEST_F(CampaignSelection, AnotherCampaignClearsTheLineAboutTheLast) {
  selectFaction(1);
  update();
  // Set only after the first update, since picking faction 1 is itself a change of campaign and
  // would clear the line.
  OPERATIONSSTATE.MAINMENUSTATUSTEXT = "Campaign saved before mission launch.";
  update(true);
  EXPECT_EQ(OPERATIONSSTATE.MAINMENUSTATUSTEXT, "Campaign saved before mission launch.") << "the same campaign, forced";
  selectFaction(2);
  update();
  EXPECT_EQ(OPERATIONSSTATE.MAINMENUSTATUSTEXT, "");
  frame();
  EXPECT_EQ(caption("main_campaign_status"), "");
}

// A regular file at the selected faction's save path turns New Campaign into "Start over" and
// brings Continue into view. Without one, Continue still gets its caption but stays hidden.
TEST_F(CampaignSelection, ASaveDecidesTheCaptionsAndTheContinueButton) {
  selectFaction(2);
  update();
  EXPECT_EQ(caption("main_new_campaign"), "Start Faction2");
  EXPECT_EQ(caption("main_continue_campaign"), "Resume Faction2");
  EXPECT_FALSE(shown("main_continue_campaign"));
  EXPECT_EQ(SCREENSTATE.CAMPAIGNMENUHASSAVE, 0);

  std::ofstream("save2.vdc") << "saved";
  // Forced because the faction is unchanged: an ordinary update would return without looking for
  // the new file.
  update(true);
  EXPECT_EQ(caption("main_new_campaign"), "Start over");
  EXPECT_EQ(caption("main_continue_campaign"), "Resume Faction2");
  EXPECT_TRUE(visible("main_continue_campaign"));
  EXPECT_EQ(SCREENSTATE.CAMPAIGNMENUHASSAVE, -1);

  // A folder of that name is no save.
  std::filesystem::remove("save2.vdc");
  std::filesystem::create_directory("save2.vdc");
  update(true);
  EXPECT_EQ(caption("main_new_campaign"), "Start Faction2");
  EXPECT_FALSE(shown("main_continue_campaign"));
}

TEST_F(CampaignSelection, WithTheEarlierGamesDataContinueStaysHidden) {
  std::ofstream("save2.vdc") << "saved";
  PRESENTATION.CONTENTSELECTION = 0;
  ENTERMAINMENU(CLIENT.CURRENTSCREEN);
  selectFaction(2);
  update(true);
  // The caption shows that the save was found, so Continue is hidden because of the selected
  // library and not for want of a save.
  EXPECT_EQ(caption("main_new_campaign"), "Start over");
  EXPECT_FALSE(shown("main_continue_campaign"));
}

// The story lines: the panel at its 1280 x 720 place, lines from x 812,
// so d = 520 + 620 - 812 - 16 = 312 pixels.
class Backstory : public CampaignSelection {
 protected:
  // Returns the nine story labels from top to bottom. The first three have ids of another kind but
  // carry story lines like the numbered ones. Index 0 sits at y 318 and index 8 at 318 + 8 * 24 =
  // 510.
  static std::vector<std::string> lines() {
    std::vector<std::string> all;
    for (const char* id : {"main_campaign_missions", "main_campaign_features", "main_campaign_story",
                           "main_campaign_backstory_4", "main_campaign_backstory_5", "main_campaign_backstory_6",
                           "main_campaign_backstory_7", "main_campaign_backstory_8", "main_campaign_backstory_9"})
      all.push_back(caption(id));
    return all;
  }
  // Fills only the two texts that make up the story; the other fields keep their defaults.
  static CAMPAIGNFACTIONPROFILE profile(const std::string& backstory, const std::string& specialization) {
    CAMPAIGNFACTIONPROFILE p;
    p.BACKSTORY = backstory;
    p.SPECIALIZATION = specialization;
    return p;
  }
};

TEST_F(Backstory, ShortTextOnTheFirstLineTheRestEmpty) {
  CLIENTUPDATECAMPAIGNBACKSTORY(profile("  A short story.", "Rescue.  "));
  // The outer blanks are gone and a single space joins the two texts, so the result fits on one
  // line.
  EXPECT_EQ(lines(), (std::vector<std::string>{"A short story. Rescue.", "", "", "", "", "", "", "", ""}));
}

TEST_F(Backstory, AWordWiderThanThePanelIsSplitInsideTheWord) {
  // One word without a single blank, far wider than the 312 pixels, so wrapping at spaces cannot
  // help.
  const std::string word(200, 'W');
  CLIENTUPDATECAMPAIGNBACKSTORY(profile(word, "end"));
  const std::vector<std::string> got = lines();
  const int64_t d = 312;
  ASSERT_FALSE(got[0].empty());
  EXPECT_LE(BACKEND_GETTEXTWIDTH(got[0]), d);
  // One more letter would pass the limit, so the line is filled as far as it goes and not cut at
  // some safe shorter length.
  EXPECT_GT(BACKEND_GETTEXTWIDTH(got[0] + "W"), d) << "the longest piece that fits";
  EXPECT_EQ(got[0], std::string(got[0].size(), 'W'));
  // The rest of the word goes on the next lines, then the specialization.
  std::string joined;
  for (const std::string& line : got) joined += line;
  // Blanks are dropped before comparing, since the one between the word and the specialization may
  // fall at a line break. What remains must be the 200 letters and "end", with nothing lost or
  // repeated at the cuts.
  std::erase(joined, ' ');
  EXPECT_EQ(joined, word + "end");
  EXPECT_NE(got[1], "") << "the word goes on on the next line";
}

TEST_F(Backstory, ALongTextEndsWithAnEllipsisOnTheLastFittingLine) {
  std::string text;
  for (int i = 0; i < 120; ++i) text += "word" + std::to_string(i) + " ";
  CLIENTUPDATECAMPAIGNBACKSTORY(profile(text, "tail"));
  const std::vector<std::string> got = lines();
  // At 1280 x 720 the bottom limit is 562: with the lines 24 apart from
  // y 318, the last fitting line depends on the font height.
  const int64_t h = BACKEND_GETTEXTHEIGHT();
  int64_t last = 8;
  while (last >= 0 && 562 < 318 + 24 * last + h) --last;
  ASSERT_GE(last, 0);
  for (int64_t j = 0; j < 9; ++j) {
    SCOPED_TRACE(j);
    // Lines before the last are plain wrapped text: filled, within the width, with no ellipsis and
    // no blank left at the break.
    if (j < last) {
      EXPECT_FALSE(got[j].empty());
      EXPECT_EQ(got[j].find("..."), std::string::npos);
      EXPECT_LE(BACKEND_GETTEXTWIDTH(got[j]), 312);
      EXPECT_NE(got[j].back(), ' ');
    } else if (j == last) {
      // Checked first and fatally, because size() - 3 on a shorter string would wrap around and
      // make substr throw.
      ASSERT_GE(got[j].size(), 3u);
      EXPECT_EQ(got[j].substr(got[j].size() - 3), "...");
      EXPECT_LE(BACKEND_GETTEXTWIDTH(got[j]), 312);
    } else {
      EXPECT_EQ(got[j], "");
    }
  }
}

TEST_F(Backstory, APanelTooLowForAnyLineLeavesAllNineEmpty) {
  CLIENTUPDATECAMPAIGNBACKSTORY(profile("something", "here"));
  // The panel must hold text first; otherwise the empty lines at the end would not show that old
  // text is cleared.
  ASSERT_EQ(lines()[0], "something here");
  // The panel ends above the first story line.
  SETWIDGETBOUNDS("main_campaign_panel_fill", 520, 180, 620, 100);
  // The panel's bottom is now 180 + 100 = 280 while the first line starts at 318, so not even one
  // line fits.
  CLIENTUPDATECAMPAIGNBACKSTORY(profile("something", "here"));
  EXPECT_EQ(lines(), std::vector<std::string>(9, ""));
}

// The menu's input on the test catalog as the player's own library: a new
// campaign's first mission is prepared from it.
class MainMenuInput : public MenuTest {
 protected:
  // The catalog is installed before the client starts, because the faction list is filled during
  // start-up. The last frame lets the selection update take up faction 1, and the two logs are
  // cleared at the end so that tests see only their own calls and cues.
  void SetUp() override {
    MenuTest::SetUp();
    PRESENTATION.CONTENTSELECTION = 1;
    installReportCatalog(4);
    startClient();
    frame();
    selectFaction(1);
    frame();
    MENUFAKES::CALLS.clear();
    CUERECORDER::PLAYED.clear();
  }
  // The fault hook and the catalog are global, so both are reset here, also for a test that
  // stopped at a fatal check, before the base fixture goes.
  void TearDown() override {
    CAMPAIGNMISSIONSETFAULTHOOK(nullptr);
    CAMPAIGNCATALOGRESETFORTESTS();
    MenuTest::TearDown();
  }
  // Puts the text straight into the field. The test of the length limit sends it as keyboard input
  // instead, since that is where the limit applies.
  static void type(std::string_view callsign) { SETTEXTBOXTEXT("campaign_callsign", callsign); }
  static void saveExists() { std::ofstream("save1.vdc") << "saved"; }
};

// The selected campaign's first mission is built into the live records
// before the checkpoint is saved: the match its catalog sets up, the running
// mission started, its start events kept for the briefing.
TEST_F(MainMenuInput, ANewCampaignPreparesItsFirstMissionBeforeTheCheckpoint) {
  type("Kite");
  // The press is left waiting and MAINMENUINPUT takes it up when called directly, so a test sees
  // the effect of this one step without running a whole frame.
  press("main_new_campaign");
  MAINMENUINPUT();
  ASSERT_EQ(CLIENT.CURRENTSCREEN, SCREENCAMPAIGNBRIEFING) << OPERATIONSSTATE.MAINMENUSTATUSTEXT;
  const CAMPAIGNMISSIONRUNTIME& runtime = PRESENTATION.MISSIONRUNTIME;
  EXPECT_EQ(runtime.FACTION, 1);
  EXPECT_EQ(runtime.MISSION, 0);
  EXPECT_NE(runtime.ACTIVE, 0) << "started";
  EXPECT_EQ(runtime.BRIEFINGACKNOWLEDGED, 0);
  // The same preparation on records of its own gives the live ones.
  CAMPAIGNSTATE state;
  // Same faction and mission as the menu's start, given to the same preparation function, so the
  // two results can be compared field by field.
  state.FACTION = 1;
  state.CURRENTMISSION = 0;
  auto match = std::make_unique<GAMESTATE>();
  CAMPAIGNMISSIONRUNTIME expected;
  GAMEEVENTBATCH events;
  GAMEEVENTBATCHINITIALIZE(events);
  ASSERT_TRUE(CLIENTPREPARECAMPAIGNMISSION(*match, state, expected, events));
  const GAMESTATE& live = OPERATIONSSTATE.CLIENTGAMESTATE;
  // A byte comparison, so the preparation has to be repeatable: anything in the world that
  // depended on time or on an earlier run would make it fail.
  EXPECT_EQ(std::memcmp(&live.WORLD, &match->WORLD, sizeof(live.WORLD)), 0);
  EXPECT_EQ(live.SHIPCOUNT, match->SHIPCOUNT);
  EXPECT_EQ(runtime.OBJECTIVECOUNT, expected.OBJECTIVECOUNT);
  // Fatal, because the loop reads both batches up to this count.
  ASSERT_EQ(CLIENT.MISSIONSTARTEVENTS.COUNT, events.COUNT);
  for (int64_t i = 0; i < events.COUNT; ++i) EXPECT_EQ(CLIENT.MISSIONSTARTEVENTS.EVENTS[i].KIND, events.EVENTS[i].KIND) << i;
  // The save fake notes the mission and the number of ships at the moment it is called. A
  // checkpoint taken before the preparation would have recorded other values, -1 being what a run
  // without a save leaves.
  EXPECT_EQ(MENUFAKES::SAVEDMISSION, 0) << "the checkpoint holds the prepared mission";
  EXPECT_EQ(MENUFAKES::SAVEDSHIPS, match->SHIPCOUNT);
  EXPECT_GT(MENUFAKES::SAVEDSHIPS, 0);
}

TEST_F(MainMenuInput, TheSoundToggleIsAudibleBothWays) {
  press("main_audio_toggle");
  MAINMENUINPUT();
  EXPECT_FALSE(SOUNDEFFECTSISENABLED());
  EXPECT_EQ(caption("main_audio_toggle"), "Sound effects: Off");
  EXPECT_EQ(CUERECORDER::PLAYED, CUERECORDER::OF(SOUNDCUECANCEL)) << "cue 3 plays before the sound stops";
  CUERECORDER::PLAYED.clear();
  press("main_audio_toggle");
  MAINMENUINPUT();
  EXPECT_TRUE(SOUNDEFFECTSISENABLED());
  EXPECT_EQ(caption("main_audio_toggle"), "Sound effects: On");
  EXPECT_EQ(CUERECORDER::PLAYED, CUERECORDER::OF(SOUNDCUEACKNOWLEDGE)) << "cue 1 plays once the sound is on";
  EXPECT_FALSE(std::filesystem::exists("vardane.cfg")) << "the setting is not stored";
}

TEST_F(MainMenuInput, ExitPlaysTheCancelCueAndEndsTheLoop) {
  press("main_exit");
  MAINMENUINPUT();
  EXPECT_EQ(CLIENT.CLIENTRUNNING, 0);
  EXPECT_EQ(CUERECORDER::PLAYED, CUERECORDER::OF(SOUNDCUECANCEL));
}

TEST_F(MainMenuInput, ABlankCallsignStartsAsWayfinder) {
  // An empty field and one of blanks alone count the same: the callsign is optional, and the
  // default stands in the campaign, not only as a hint in the field.
  for (const char* typed : {"", "    "}) {
    type(typed);
    press("main_new_campaign");
    MAINMENUINPUT();
    EXPECT_EQ(MENUFAKES::SEENCALLSIGN, "Wayfinder");
    EXPECT_EQ(OPERATIONSSTATE.MAINMENUSTATUSTEXT, "Starting Faction1 mission 1: First Light");
    EXPECT_EQ(PRESENTATION.CAMPAIGNACTIVE, -1);
    EXPECT_EQ(OPERATIONSSTATE.MATCHTITLE, "First Light");
    EXPECT_EQ(CLIENT.CURRENTSCREEN, SCREENCAMPAIGNBRIEFING);
    EXPECT_EQ(CUERECORDER::PLAYED, CUERECORDER::OF(SOUNDCUECOMPLETE));
    CUERECORDER::PLAYED.clear();
    // Put back by hand, without entering the menu, so that the second callsign starts from the
    // menu screen.
    CLIENT.CURRENTSCREEN = SCREENMAINMENU;
  }
}

TEST_F(MainMenuInput, ALineBreakOrABarInTheCallsignIsRefusedBeforeTheCampaignStarts) {
  // The refused characters are tried in the middle, at the end and alone. The menu checks them
  // itself, so the campaign's initialization is not called for any of them.
  for (const char* typed : {"Ace\nPilot", "Ace\r", "Ace|Pilot", "|"}) {
    SCOPED_TRACE(typed);
    MENUFAKES::CALLS.clear();
    OPERATIONSSTATE.MAINMENUSTATUSTEXT.clear();
    type(typed);
    press("main_new_campaign");
    MAINMENUINPUT();
    EXPECT_EQ(OPERATIONSSTATE.MAINMENUSTATUSTEXT, "Use 1 to 24 printable characters for the callsign.");
    EXPECT_TRUE(MENUFAKES::CALLS.empty()) << "nothing reaches the campaign";
    EXPECT_EQ(CLIENT.CURRENTSCREEN, SCREENMAINMENU);
    frame();
    EXPECT_EQ(caption("main_campaign_status"), "Use 1 to 24 printable characters for the callsign.");
  }
  // The campaign's own check stays behind it.
  type("Ace");
  // A callsign the menu accepts, but with the campaign told to refuse it. The single recorded call
  // shows that the start stops there, and the player reads the same sentence.
  MENUFAKES::INITIALIZE = false;
  press("main_new_campaign");
  MAINMENUINPUT();
  EXPECT_EQ(MENUFAKES::CALLS, std::vector<std::string>{"CAMPAIGNINITIALIZE"});
  EXPECT_EQ(OPERATIONSSTATE.MAINMENUSTATUSTEXT, "Use 1 to 24 printable characters for the callsign.");
}

// The callsign field stops at the length Start accepts: typing on past it
// adds nothing, so the field never shows a callsign Start would refuse.
TEST_F(MainMenuInput, TheCallsignFieldStopsAtTheLengthStartTakes) {
  WIDGET_STRUCT_* field = W("campaign_callsign");
  ASSERT_NE(field, nullptr);
  EXPECT_EQ(TEXTBOX_GETINPUTLIMIT(field), CAMPAIGNCALLSIGNLIMIT);
  type("");
  // Mocked text goes to the focused widget, so the field needs the focus before the frame that
  // delivers it.
  GUI_SETFOCUS(field);
  const std::string typed(54, 'W');
  INPUT_MOCKTEXT(typed);
  frame();
  // Of the 54 letters typed, the first 24 are kept and the other 30 dropped.
  EXPECT_EQ(GETTEXTBOXTEXT("campaign_callsign"), std::string(24, 'W'));
  press("main_new_campaign");
  MAINMENUINPUT();
  EXPECT_EQ(CLIENT.CAMPAIGNCALLSIGN, std::string(24, 'W')) << "what the field shows is what starts";
  EXPECT_EQ(CLIENT.CURRENTSCREEN, SCREENCAMPAIGNBRIEFING) << OPERATIONSSTATE.MAINMENUSTATUSTEXT;
}

TEST_F(MainMenuInput, ASaveAsksFirstAndKeepCampaignChangesNothing) {
  saveExists();
  // Keep comes first because it changes nothing, so the same save and menu serve the second round,
  // in which Start over really begins the campaign.
  for (const int64_t choice : {0, 1}) {
    SCOPED_TRACE(choice);
    MENUFAKES::CALLS.clear();
    press("main_new_campaign");
    MAINMENUINPUT();
    ASSERT_NE(CLIENT.RESTARTDIALOG, nullptr);
    EXPECT_TRUE(MENUFAKES::CALLS.empty());
    // The question is on screen; its keep choice is the first.
    WIDGET_STRUCT_* answer = CONFIRMDIALOG_GETACTIONBUTTON(CLIENT.RESTARTDIALOG, choice);
    ASSERT_NE(answer, nullptr);
    EXPECT_EQ(std::string(BUTTON_GETTEXT(answer)), choice == 0 ? "Keep campaign" : "Start over");
    frame();
    // Aims at the middle of the button, in absolute coordinates, since the button lies inside the
    // dialog's window.
    const int64_t x = answer->ABSX + answer->WIDTH / 2, y = answer->ABSY + answer->HEIGHT / 2;
    // A click needs two frames, one with the button down and one with it released. The dialog may
    // be taken down only in the frame after that, hence the extra one below.
    INPUT_MOCKMOUSE(x, y, MOUSEBUTTON_PRIMARY, 0);
    frame();
    INPUT_MOCKMOUSE(x, y, 0, 0);
    frame();
    if (CLIENT.RESTARTDIALOG) frame();
    EXPECT_EQ(CLIENT.RESTARTDIALOG, nullptr);
    if (choice == 0) {
      // Initialization is counted by name instead of comparing the whole list, because the frames
      // run here may record profile reads too.
      EXPECT_EQ(std::count(MENUFAKES::CALLS.begin(), MENUFAKES::CALLS.end(), "CAMPAIGNINITIALIZE"), 0)
          << "keep campaign changes nothing";
      EXPECT_EQ(PRESENTATION.CAMPAIGNACTIVE, 0);
      EXPECT_EQ(CLIENT.CURRENTSCREEN, SCREENMAINMENU);
    } else {
      EXPECT_EQ(std::count(MENUFAKES::CALLS.begin(), MENUFAKES::CALLS.end(), "CAMPAIGNINITIALIZE"), 1);
      EXPECT_EQ(CLIENT.CURRENTSCREEN, SCREENCAMPAIGNBRIEFING);
    }
    // Returns to the menu for the next choice; the frame lets the selection update run before the
    // next press.
    CLIENT.CURRENTSCREEN = SCREENMAINMENU;
    ENTERMAINMENU(CLIENT.CURRENTSCREEN);
    frame();
  }
}

TEST_F(MainMenuInput, TheRestartQuestionAppearsOnANarrowCanvas) {
  saveExists();
  canvas(300, 600);
  press("main_new_campaign");
  MAINMENUINPUT();
  ASSERT_NE(CLIENT.RESTARTDIALOG, nullptr);
  const WIDGET_STRUCT_* window = CONFIRMDIALOG_GETWINDOW(CLIENT.RESTARTDIALOG);
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(window->WIDTH, 320);
  // The canvas is 300 wide and the dialog 320, so centring would put it at (300 - 320) / 2 = -10.
  // It is held at 0, which keeps its left edge in view.
  EXPECT_EQ(window->X, 0);
  canvas(1280, 720);
}

// While set, the campaign refuses to build the running mission, as it would
// on content it cannot use.
static bool refuseMissionBuild = false;

// ANSWER points at the flag that makes one step fail and VALUE is what to write there. RESUME
// picks Continue instead of New Campaign.
struct FAILURECASE {
  const char* WHAT;
  bool* ANSWER;
  bool VALUE;
  bool RESUME;
  const char* MESSAGE;
};

TEST_F(MainMenuInput, EveryFailureHasItsMessageAndStaysOnTheMenu) {
  // The mission lookup fails in two rows with different messages, since a new campaign blames the
  // catalog and a resumed one the save. The "complete" row is not a failed step: a finished
  // campaign simply has nothing to resume.
  const FAILURECASE cases[] = {
      {"mission", &MENUFAKES::MISSION, false, false, "The selected campaign catalog could not be loaded."},
      {"prepare", &refuseMissionBuild, true, false, "The selected campaign content could not be initialized."},
      {"save", &MENUFAKES::SAVE, false, false, "The campaign checkpoint could not be written."},
      {"load", &MENUFAKES::LOAD, false, true, "The campaign save could not be loaded."},
      {"complete", &MENUFAKES::COMPLETE, true, true,
       "The campaign is complete. Start a new campaign to replay the arc."},
      {"saved mission", &MENUFAKES::MISSION, false, true, "The saved campaign mission is invalid."},
      {"repairs", &MENUFAKES::REPAIRS, false, true, "The saved mission's repair assignment could not be prepared."},
  };
  // Installed once for all rows. The hook ignores which step asks and answers from the flag, so it
  // refuses only in the row that raises it; TearDown removes it.
  CAMPAIGNMISSIONSETFAULTHOOK([](CAMPAIGNMISSIONSTEP) { return refuseMissionBuild; });
  for (const FAILURECASE& c : cases) {
    SCOPED_TRACE(c.WHAT);
    // Reset before the row's own flag is written, or the reset would undo it. The build flag is
    // not among the fakes and is cleared separately.
    MENUFAKES::RESET();
    refuseMissionBuild = false;
    PRESENTATION.PLAYERCAMPAIGN = CAMPAIGNSTATE{};  // what the last row's checkpoint left
    PRESENTATION.MISSIONRUNTIME = CAMPAIGNMISSIONRUNTIME{};
    *c.ANSWER = c.VALUE;
    PRESENTATION.CAMPAIGNACTIVE = 0;
    press(c.RESUME ? "main_continue_campaign" : "main_new_campaign");
    // No save file exists in these rows, so Continue would be hidden; it is switched on so that
    // the press counts.
    if (c.RESUME) SETWIDGETACTIVE("main_continue_campaign", -1);
    MAINMENUINPUT();
    EXPECT_EQ(OPERATIONSSTATE.MAINMENUSTATUSTEXT, c.MESSAGE);
    EXPECT_EQ(CLIENT.CURRENTSCREEN, SCREENMAINMENU);
    EXPECT_EQ(PRESENTATION.CAMPAIGNACTIVE, 0);
    EXPECT_TRUE(CUERECORDER::PLAYED.empty());
    // The build comes before the save, so a refused build must leave neither a running mission nor
    // a checkpoint.
    if (c.ANSWER == &refuseMissionBuild) {
      EXPECT_EQ(PRESENTATION.MISSIONRUNTIME.ACTIVE, 0) << "nothing started";
      EXPECT_EQ(MENUFAKES::SAVEDMISSION, -1) << "nothing saved";
    }
  }
  // A checkpoint the file system refused says why after the menu's sentence.
  MENUFAKES::RESET();
  MENUFAKES::SAVE = false;
  // The reason is added after the menu's sentence with one space between them; the "save" row
  // above, with no reason given, shows the sentence alone.
  MENUFAKES::SAVEREASON = "Could not write build/vardane_campaign.vdc: No space left on device.";
  press("main_new_campaign");
  MAINMENUINPUT();
  EXPECT_EQ(OPERATIONSSTATE.MAINMENUSTATUSTEXT, "The campaign checkpoint could not be written. Could not write "
                                       "build/vardane_campaign.vdc: No space left on device.");
  EXPECT_EQ(CLIENT.CURRENTSCREEN, SCREENMAINMENU);
  MENUFAKES::RESET();
  // The question that cannot be made.
  saveExists();
  press("main_new_campaign");
  // The hook makes every GUI allocation fail, so it is in place only around the call that builds
  // the dialog and is removed before anything else needs a widget.
  GUI_SETALLOCATIONHOOK([] { return false; });
  MAINMENUINPUT();
  GUI_SETALLOCATIONHOOK(nullptr);
  EXPECT_EQ(CLIENT.RESTARTDIALOG, nullptr);
  EXPECT_EQ(OPERATIONSSTATE.MAINMENUSTATUSTEXT, "Could not open the restart dialog.");
}

// One row of the resume test. The first row sets both flags, which shows that a completed mission
// takes precedence over an acknowledged briefing.
struct CONTINUECASE {
  const char* WHAT;
  bool MISSIONCOMPLETE, BRIEFED;
  CLIENTSCREEN SCREEN;
};

TEST_F(MainMenuInput, ContinueGoesToTheDebriefTheSessionOrTheBriefing) {
  const CONTINUECASE cases[] = {
      {"a completed mission opens its debrief", true, true, SCREENCAMPAIGNDEBRIEF},
      {"a briefed mission opens the screen its match needs", false, true, SCREENOPERATIONS},
      {"a mission not briefed yet opens its briefing", false, false, SCREENCAMPAIGNBRIEFING},
  };
  saveExists();
  for (const CONTINUECASE& c : cases) {
    SCOPED_TRACE(c.WHAT);
    MENUFAKES::CALLS.clear();
    MENUFAKES::MISSIONCOMPLETE = c.MISSIONCOMPLETE;
    PRESENTATION.MISSIONRUNTIME.BRIEFINGACKNOWLEDGED = c.BRIEFED ? -1 : 0;
    PRESENTATION.MISSIONRUNTIME.SUCCEEDED = 0;
    CLIENT.CURRENTSCREEN = SCREENMAINMENU;
    OPERATIONSSTATE.OPERATIONSSTATUSTEXT.clear();
    CUERECORDER::PLAYED.clear();
    // The saved match stands in its operations phase; its first order, a
    // scan of object 0 saved at stage 1, finds the match's stage ahead.
    ASSERT_TRUE(GAMEINITIALIZETRAINING(OPERATIONSSTATE.CLIENTGAMESTATE));
    OPERATIONSSTATE.CLIENTGAMESTATE.PHASE = PHASE_OPERATIONS;
    OPERATIONSSTATE.CLIENTGAMESTATE.SCANSTAGE[0] = 3;
    PRESENTATION.MISSIONRUNTIME.OBJECTIVECOUNT = 1;
    PRESENTATION.MISSIONRUNTIME.OBJECTIVES[0].EVENTKIND = GAMEEVENT_SCANSTAGE;
    PRESENTATION.MISSIONRUNTIME.OBJECTIVES[0].TARGET = 0;
    // The saved progress is 1 while the match stands at 3. Resuming an open order puts the match
    // back to 1; a completed mission keeps 3.
    PRESENTATION.MISSIONRUNTIME.PROGRESS[0] = 1;
    PRESENTATION.PLAYERCAMPAIGN.OBJECTIVES[0] = CAMPAIGNOBJECTIVEOPEN;
    SETWIDGETACTIVE("main_continue_campaign", -1);
    press("main_continue_campaign");
    MAINMENUINPUT();
    EXPECT_EQ(OPERATIONSSTATE.CLIENTGAMESTATE.SCANSTAGE[0], c.MISSIONCOMPLETE ? 3 : 1)
        << "the open order's contact is restored to its saved stage; a finished mission keeps its match";
    EXPECT_EQ(CLIENT.CURRENTSCREEN, c.SCREEN);
    EXPECT_EQ(PRESENTATION.CAMPAIGNACTIVE, -1);
    EXPECT_EQ(OPERATIONSSTATE.MATCHTITLE, "First Light");
    // Cleared above for each row, so -1 here was set by the resume itself.
    EXPECT_EQ(PRESENTATION.MISSIONRUNTIME.SUCCEEDED, c.MISSIONCOMPLETE ? -1 : 0);
    // Only the way straight into operations writes this line; the debrief and the briefing leave
    // it empty.
    EXPECT_EQ(OPERATIONSSTATE.OPERATIONSSTATUSTEXT,
              c.SCREEN == SCREENOPERATIONS ? "Resumed campaign mission: First Light" : "");
    EXPECT_EQ(CUERECORDER::PLAYED, CUERECORDER::OF(SOUNDCUEACKNOWLEDGE));
  }
}

// The line about the last campaign save stays only while it is so: the
// edition switch and a visit to the campaign editor save nothing.
TEST_F(MainMenuInput, TheSaveLineGoesWithTheEditionSwitchAndTheCampaignEditor) {
  // Both buttons drop the line at the press itself, before another frame runs.
  for (const char* id : {"main_campaign_edition", "main_campaign_editor"}) {
    SCOPED_TRACE(id);
    ENTERMAINMENU(CLIENT.CURRENTSCREEN);
    OPERATIONSSTATE.MAINMENUSTATUSTEXT = "Campaign saved before mission launch.";
    SETWIDGETACTIVE(id, -1);
    press(id);
    MAINMENUINPUT();
    EXPECT_EQ(OPERATIONSSTATE.MAINMENUSTATUSTEXT, "");
  }
  // Options and the way back keep it: nothing there changes a campaign.
  ENTERMAINMENU(CLIENT.CURRENTSCREEN);
  OPERATIONSSTATE.MAINMENUSTATUSTEXT = "Campaign saved before mission launch.";
  press("main_options");
  MAINMENUINPUT();
  // Read directly after the press. EveryReturnToTheMenuDecidesItsLine goes further, through frames
  // on the options screen and an entry back into the menu, and expects the line to be gone then.
  EXPECT_EQ(OPERATIONSSTATE.MAINMENUSTATUSTEXT, "Campaign saved before mission launch.");
}

TEST_F(MainMenuInput, TheOtherButtons) {
  // Checked first so that finding the button hidden after the press means the press hid it.
  ASSERT_TRUE(visible("main_custom_game"));
  press("main_custom_game");
  // The old line and the campaign flag are set so that the switch to Custom Game has something to
  // clear.
  OPERATIONSSTATE.MAINMENUSTATUSTEXT = "old";
  PRESENTATION.CAMPAIGNACTIVE = -1;
  MAINMENUINPUT();
  EXPECT_EQ(CLIENT.CURRENTSCREEN, SCREENCUSTOMGAME);
  // The library takes the canvas: the menu goes.
  EXPECT_FALSE(visible("main_custom_game"));
  EXPECT_EQ(OPERATIONSSTATE.MAINMENUSTATUSTEXT, "");
  EXPECT_EQ(PRESENTATION.CAMPAIGNACTIVE, 0);
  EXPECT_EQ(CUERECORDER::PLAYED, CUERECORDER::OF(SOUNDCUEACKNOWLEDGE));

  // The edition switch turns the player's edition on and refills at once.
  MENUFAKES::CALLS.clear();
  press("main_campaign_edition");
  // Custom Game has just hidden the menu's widgets, so this button is switched on by hand.
  SETWIDGETACTIVE("main_campaign_edition", -1);
  MAINMENUINPUT();
  EXPECT_EQ(MENUFAKES::PLAYEREDITION, -1);
  EXPECT_EQ(caption("main_campaign_edition"), "Edition: Player");
  // One profile read, for the selected faction 1, made within the input call itself with no frame
  // in between.
  EXPECT_EQ(MENUFAKES::CALLS, std::vector<std::string>{"profile 1"});

  ENTERMAINMENU(CLIENT.CURRENTSCREEN);
  press("main_options");
  MAINMENUINPUT();
  EXPECT_EQ(CLIENT.CURRENTSCREEN, SCREENOPTIONS);
}

}  // namespace

// The menu's line tells only of what led to it now: the clean start, and
// every return to the menu, decide it. A line from an earlier return (the
// host ended the match, a campaign's checkpoint) is gone once the menu is
// left for another screen; the way back writes the line the menu then shows.
TEST_F(MainMenuInput, EveryReturnToTheMenuDecidesItsLine) {
  const char* const earlier[] = {"The host ended the match.", "Saved campaign checkpoint: build/save1.vdc"};
  // Three ways off the menu, each with the screen it leads to, so the rule does not depend on
  // which one was taken.
  const struct {
    const char* button;
    CLIENTSCREEN screen;
  } aways[] = {{"main_multiplayer", SCREENMULTIPLAYERLOBBY}, {"main_custom_game", SCREENCUSTOMGAME},
               {"main_options", SCREENOPTIONS}};
  for (const char* line : earlier) {
    for (const auto& away : aways) {
      SCOPED_TRACE(std::string(line) + " then " + away.button);
      // Written before the entry, as a return to the menu does it. The entry must keep a line that
      // is new and drop one that has been shown and left behind.
      OPERATIONSSTATE.MAINMENUSTATUSTEXT = line;
      ENTERMAINMENU(CLIENT.CURRENTSCREEN);
      frame();
      // A second frame shows that the line stays up, and is not wiped by the update after the
      // first.
      frame();
      EXPECT_EQ(caption("main_campaign_status"), line) << "said on the return it tells of";
      // The click goes through the normal frame handling, unlike press with a direct
      // MAINMENUINPUT, so the change of screen happens as it does in play.
      click(away.button);
      ASSERT_EQ(CLIENT.CURRENTSCREEN, away.screen);
      frame();
      // Back without a word: the menu says nothing of the earlier return.
      ENTERMAINMENU(CLIENT.CURRENTSCREEN);
      frame();
      frame();
      // Both the stored text and the label are checked, since clearing the label alone would let
      // the line return with a later frame.
      EXPECT_EQ(OPERATIONSSTATE.MAINMENUSTATUSTEXT, "");
      EXPECT_EQ(caption("main_campaign_status"), "");
      // Back with a word: the way back's own line is shown.
      click(away.button);
      frame();
      // The order matters: the new line is written after the menu was left and before it is
      // entered again. Written before leaving, it would be dropped like the earlier one.
      OPERATIONSSTATE.MAINMENUSTATUSTEXT = "The match was ended.";
      ENTERMAINMENU(CLIENT.CURRENTSCREEN);
      frame();
      frame();
      EXPECT_EQ(caption("main_campaign_status"), "The match was ended.");
    }
  }
}
