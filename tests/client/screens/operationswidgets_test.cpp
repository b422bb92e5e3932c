// The operations screen's widgets as start-up creates them, in both
// vocabularies, and the groups that show, hide and enable them.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "client/operations/contacts.h"
#include "client/operations/display.h"
#include "client/operations/maptargeting.h"
#include "client/operations/operationsstate.h"
#include "client/presentation/presentationstate.h"
#include "client/presentation/vocabulary.h"
#include "client/screens/operations.h"
#include "gui/widgets/label.h"
#include "gui/widgets/themeframe.h"
#include "platform/display.h"
#include "rules/rules.h"
#include "ships/setup.h"
#include "menufixture.h"

namespace {

using OPSGOLDEN = GOLDENWIDGET;

// Opaque colours written as alpha, red, green, blue. The first pair is the fill and border of the
// control and roster panels, the second that of the dialog panels; the critical notice has a
// border colour of its own in the table. TH is the value checkGolden hands over as the theme's
// colour.
constexpr uint32_t WIDGETPF = 0xFF141C2C, WIDGETPO = 0xFF5F7DA5, WIDGETDF = 0xFF121826, WIDGETDO = 0xFF7D9BC3, TH = 0xFFFFFFFF;

// Builds the expected widgets in three parts: the panels and roster heading, the eleven roster
// rows, and the rest. The two vocabularies share every id, place and colour; only the captions
// that go through term differ.
std::vector<OPSGOLDEN> goldenWidgets(bool earlier) {
  // Picks one of two captions, the own content's first and the earlier game's second. For
  // deploy_mine it gives "Deploy Mine" or, with earlier set, "Drop Mine".
  auto term = [earlier](const char* own, const char* old) { return std::string(earlier ? old : own); };
  // Each entry gives id, kind letter, X, Y, width, height, caption, colour and filled flag. The
  // flag is -1 for a panel's fill and 0 for its border. Labels are listed with no size, and
  // buttons with colour 0.
  std::vector<OPSGOLDEN> g = {
      {"ops_control_panel_fill", 'F', 0, 600, 1280, 120, "", WIDGETPF, -1},
      {"ops_control_panel_border", 'F', 0, 600, 1280, 120, "", WIDGETPO, 0},
      {"ops_roster_panel_fill", 'F', 820, 88, 420, 542, "", WIDGETPF, -1},
      {"ops_roster_panel_border", 'F', 820, 88, 420, 542, "", WIDGETPO, 0},
      {"ops_roster_heading", 'L', 844, 112, 0, 0, "TACTICAL ROSTER", 0xFF96BEFF, 0},
      {"ops_roster_summary", 'L', 844, 138, 0, 0, "", 0xFFDCDCDC, 0},
  };
  // Rows stand 38 pixels apart, each a name with its detail 16 lower and 16 further right. Row 3
  // has its name at 174 + 38 * 3 = 288 and its detail at 304. The last row, 10, ends with a detail
  // at 570, above the footer at 600.
  for (int64_t i = 0; i < 11; ++i) {
    g.push_back({"ops_roster_name_" + std::to_string(i), 'L', 844, 174 + 38 * i, 0, 0, "", 0xFFDCDCDC, 0});
    g.push_back({"ops_roster_detail_" + std::to_string(i), 'L', 860, 190 + 38 * i, 0, 0, "", 0xFFAFB9C3, 0});
  }
  // Some buttons share a place on purpose of the table: photon_commit and weapon_touch_remove both
  // stand at 520, 534, and relinquish and return_simcon both at 520, 598. Moving one of a pair
  // means changing its own entry alone, as nothing here ties them together.
  const std::vector<OPSGOLDEN> rest = {
      {"ops_roster_footer", 'L', 844, 600, 0, 0, "Stable ship IDs remain fixed through the match.", 0xFFAFB9C3, 0},
      {"ops_view_heading", 'L', 520, 98, 0, 0, "DISPLAY", 0xFF96BEFF, 0},
      {"ops_ship_heading", 'L', 520, 238, 0, 0, "ACTIVE SHIP", 0xFF96BEFF, 0},
      {"ops_action_heading", 'L', 520, 322, 0, 0, "COMMANDS", 0xFF96BEFF, 0},
      {"ops_movement", 'L', 520, 256, 0, 0, "", 0xFFEBB464, 0},
      {"ops_active_name", 'L', 520, 278, 0, 0, "", 0xFFEBEBEB, 0},
      {"ops_turn_speed", 'L', 520, 300, 0, 0, "", 0xFFEBEBEB, 0},
      {"ops_halt_panel_fill", 'F', 20, 125, 1240, 150, "", WIDGETDF, -1},
      {"ops_halt_panel_border", 'F', 20, 125, 1240, 150, "", WIDGETDO, 0},
      {"ops_halt_title", 'L', 40, 143, 0, 0, "TACTICAL PAUSE", 0xFFFFEB50, 0},
      {"ops_halt_detail", 'L', 40, 173, 0, 0, "Command input is paused. Choose how to proceed.", 0xFFEBEBEB, 0},
      {"ops_halt_continue", 'B', 40, 217, 118, 36, "Continue", 0, 0},
      {"ops_halt_save", 'B', 176, 217, 118, 36, "Save Session", 0, 0},
      {"ops_halt_exit", 'B', 312, 217, 118, 36, "Exit Match", 0, 0},
      {"movement_target_panel_fill", 'F', 54, 530, 1172, 56, "", WIDGETDF, -1},
      {"movement_target_panel_border", 'F', 54, 530, 1172, 56, "", WIDGETDO, 0},
      {"movement_target_prompt", 'L', 70, 541, 0, 0, "", TH, 0},
      {"movement_target_detail", 'L', 70, 563, 0, 0, "", 0xFFDCE1EB, 0},
      {"ops_confirmation_panel_fill", 'F', 30, 514, 1220, 72, "", WIDGETDF, -1},
      {"ops_confirmation_panel_border", 'F', 30, 514, 1220, 72, "", WIDGETDO, 0},
      {"ops_confirmation_prompt", 'L', 46, 526, 0, 0, "", TH, 0},
      {"ops_confirmation_yes", 'B', 46, 550, 106, 28, "CONFIRM (Y)", 0, 0},
      {"ops_confirmation_no", 'B', 1128, 550, 106, 28, "CANCEL (N)", 0, 0},
      {"ops_feedback_panel_fill", 'F', 10, 536, 1260, 54, "", WIDGETDF, -1},
      {"ops_feedback_panel_border", 'F', 10, 536, 1260, 54, "", WIDGETDO, 0},
      {"ops_feedback_message", 'L', 24, 545, 0, 0, "", TH, 0},
      {"ops_feedback_footer", 'L', 24, 567, 0, 0, "", 0xFFB4BECD, 0},
      {"ops_critical_panel_fill", 'F', 20, 246, 1240, 138, "", WIDGETDF, -1},
      {"ops_critical_panel_border", 'F', 20, 246, 1240, 138, "", 0xFFC85A46, 0},
      {"ops_critical_title", 'L', 38, 260, 0, 0, "CRITICAL DAMAGE", 0xFFFFAA64, 0},
      {"ops_critical_ship", 'L', 38, 284, 0, 0, "", 0xFFEBEBEB, 0},
      {"ops_critical_message_1", 'L', 38, 312, 0, 0, "", 0xFFEBEBEB, 0},
      {"ops_critical_message_2", 'L', 38, 332, 0, 0, "", 0xFFEBEBEB, 0},
      {"ops_critical_footer", 'L', 38, 358, 0, 0, "", 0xFFB4BECD, 0},
      {"damage_active", 'B', 520, 342, 130, 28, term("Burst Missiles", "Photon Torpedoes"), 0, 0},
      {"pulser_control", 'B', 660, 342, 130, 28, term("Pulse Cannons", "Pulsers"), 0, 0},
      {"sensor_scan", 'B', 660, 406, 130, 28, term("Survey Scan", "Sensor Scan"), 0, 0},
      {"plasma_control", 'B', 660, 374, 130, 28, term("Plasma Launcher", "Plasma Torpedoes"), 0, 0},
      {"disruptor_control", 'B', 520, 374, 130, 28, term("Arc Cannons", "Disruptors"), 0, 0},
      {"drone_control", 'B', 520, 406, 130, 28, term("Seeker Drones", "Drones"), 0, 0},
      {"deploy_mine", 'B', 520, 438, 130, 28, term("Deploy Mine", "Drop Mine"), 0, 0},
      {"deploy_countermeasure", 'B', 660, 438, 130, 28, term("Deploy CM Pod", "Drop EW Pod"), 0, 0},
      {"ops_tag", 'B', 520, 118, 130, 36, "ID Tag: Number", 0, 0},
      {"ops_grid", 'B', 660, 118, 130, 36, "Grid: Off", 0, 0},
      {"ops_status", 'B', 520, 158, 130, 36, "Status (F4)", 0, 0},
      {"ops_halt", 'B', 660, 158, 130, 36, "Halt (F1)", 0, 0},
      {"ops_save", 'B', 520, 198, 1260, 36, "Save Session", 0, 0},
      {"turn_backdrop_fill", 'R', 0, 0, 1280, 720, "", 0xFF080E18, -1},
      {"turn_panel_fill", 'F', 340, 250, 600, 170, "", WIDGETDF, -1},
      {"turn_panel_border", 'F', 340, 250, 600, 170, "", WIDGETDO, 0},
      {"turn_title", 'L', 484, 284, 0, 0, "Turn complete", 0xFFFFEB50, 0},
      {"turn_detail", 'L', 424, 312, 0, 0, "Continue to allocation, save the session, or exit the match.", 0xFFDCE1EB,
       0},
      {"turn_continue", 'B', 390, 346, 120, 38, "Continue (C)", 0, 0},
      {"turn_save", 'B', 580, 346, 120, 38, "Save (S)", 0, 0},
      {"turn_exit", 'B', 770, 346, 120, 38, "Exit (E)", 0, 0},
      {"move_control", 'B', 520, 470, 130, 28, "Move (M)", 0, 0},
      {"photon_commit", 'B', 520, 534, 130, 28, "Commit Fire", 0, 0},
      {"weapon_touch_remove", 'B', 520, 534, 130, 28, "Remove Round", 0, 0},
      {"repair_deflectors", 'B', 660, 534, 130, 28, term("Repair Systems", "Damage Control"), 0, 0},
      {"tractor_control", 'B', 520, 566, 270, 28, term("Tow Field Move", "Tractor Beam"), 0, 0},
      {"relinquish", 'B', 520, 598, 130, 28, "Relinquish", 0, 0},
      {"skip_remaining", 'B', 660, 598, 130, 28, "Skip Remaining", 0, 0},
      {"return_simcon", 'B', 520, 598, 130, 28, "Return to Custom Game", 0, 0},
  };
  g.insert(g.end(), rest.begin(), rest.end());
  return g;
}

// Tests the widgets on a bare back end through create(), or through the whole start-up in the one
// test that calls startClient(). Both ways end in the same TearDown.
class OperationsWidgets : public MenuTest {
 protected:
  // The operations state is global and outlives a test, so the display settings are put back to
  // their initial values before each one.
  void SetUp() override {
    MenuTest::SetUp();
    OPERATIONSDISPLAYINITIALIZE(OPERATIONSSTATE.OPERATIONSDISPLAY);
  }
  // The order matters: the back end gives the 1280 x 720 canvas the table's coordinates are
  // written for, the widget system starts on it, and only then are the widgets created. The
  // content selection has to be set before this call, as the captions follow it.
  void create() {
    ASSERT_TRUE(BACKEND_INIT(1280, 720, 0, 0, 32));
    GUI_INIT();
    OPERATIONSCREATEWIDGETS();
  }
  // Removes the list's head until the list is empty, so no widget reaches the next test; the loop
  // ends because each removal brings in a new head. The standalone flag is cleared here because
  // two tests finish with it still set.
  void TearDown() override {
    while (WIDGET_LIST_HEAD) EXPECT_TRUE(GUI_REMOVEWIDGETPTR(WIDGET_LIST_HEAD));
    PRESENTATION.STANDALONEACTIVE = 0;
    MenuTest::TearDown();
  }
  // Checks the table, then that the roster stops at row 10: a twelfth row would carry the number
  // 11 and is not in the table to be noticed.
  void checkGolden(bool earlier) {
    checkGoldenWidgets(goldenWidgets(earlier), {.THEMED = true, .THEMECOLOUR = TH});
    EXPECT_EQ(W("ops_roster_name_11"), nullptr);
    EXPECT_EQ(W("ops_roster_detail_11"), nullptr);
  }
};

TEST_F(OperationsWidgets, OwnContentGolden) {
  PRESENTATION.CONTENTSELECTION = 1;
  create();
  checkGolden(false);
}

TEST_F(OperationsWidgets, EarlierGameGolden) {
  PRESENTATION.CONTENTSELECTION = 0;
  create();
  checkGolden(true);
  // Own content is selected again, since the presentation state is shared and later tests may not
  // set it themselves.
  PRESENTATION.CONTENTSELECTION = 1;
}

// Pins the last row by plain numbers, apart from the table's formula: 174 + 380 = 554 and 190 +
// 380 = 570.
TEST_F(OperationsWidgets, TheLastRosterRowIsTen) {
  create();
  EXPECT_EQ(W("ops_roster_name_10")->Y, 554);
  EXPECT_EQ(W("ops_roster_detail_10")->Y, 570);
}

// Showing the presentation group brings up the panel, headings and display buttons but leaves the
// roster hidden. In a standalone mission it also leaves out the save button.
TEST_F(OperationsWidgets, PresentationGroupNeverShowsTheRoster) {
  create();
  SETOPERATIONSPRESENTATIONWIDGETSACTIVE(true);
  for (const char* id : {"ops_control_panel_fill", "ops_control_panel_border", "ops_view_heading",
                         "ops_ship_heading", "ops_action_heading", "ops_movement", "ops_active_name",
                         "ops_turn_speed", "ops_tag", "ops_grid", "ops_status", "ops_halt", "ops_save"})
    EXPECT_TRUE(visible(id)) << id;
  // The roster's ids are taken from the table by their prefix, so a roster widget added there is
  // covered here too. Searching backwards from position 0 can match only at the very start of the
  // id.
  for (const OPSGOLDEN& g : goldenWidgets(false))
    if (g.ID.rfind("ops_roster_", 0) == 0) {
      EXPECT_FALSE(shown(g.ID)) << g.ID;
    }
  // Flags in this state use -1 for true. The setter reads the flag when called, so it has to be
  // called again for the change to take effect.
  PRESENTATION.STANDALONEACTIVE = -1;
  SETOPERATIONSPRESENTATIONWIDGETSACTIVE(true);
  EXPECT_FALSE(shown("ops_save")) << "no session save in a standalone mission";
  EXPECT_TRUE(visible("ops_halt"));
  SETOPERATIONSPRESENTATIONWIDGETSACTIVE(false);
  EXPECT_FALSE(shown("ops_tag"));
  EXPECT_FALSE(shown("ops_control_panel_fill"));
}

// Showing and enabling are separate: one setter makes the command buttons visible, another greys
// them out or back, and neither check below stands for the other.
TEST_F(OperationsWidgets, ActionGroupAndItsEnables) {
  create();
  SETOPERATIONSACTIONWIDGETSACTIVE(true);
  for (const char* id : {"damage_active", "pulser_control", "plasma_control", "drone_control", "disruptor_control",
                         "sensor_scan", "deploy_mine", "deploy_countermeasure", "tractor_control", "move_control",
                         "photon_commit", "repair_deflectors", "relinquish", "skip_remaining", "return_simcon"})
    EXPECT_TRUE(visible(id)) << id;
  // The tag, grid and status buttons belong to the presentation group, yet the action group's
  // enabling reaches them. That group is shown as well so that they are tested while on screen.
  SETOPERATIONSPRESENTATIONWIDGETSACTIVE(true);
  SETOPERATIONSACTIONWIDGETSENABLED(false);
  for (const char* id : {"damage_active", "sensor_scan", "ops_tag", "ops_grid", "ops_status", "move_control",
                         "photon_commit", "repair_deflectors", "relinquish", "skip_remaining"})
    EXPECT_FALSE(enabled(id)) << id;
  // These three are enabled one by one by the turn flow.
  EXPECT_TRUE(enabled("ops_halt"));
  EXPECT_TRUE(enabled("ops_save"));
  EXPECT_TRUE(enabled("return_simcon"));
  // One button stands for the rest on the way back to enabled.
  SETOPERATIONSACTIONWIDGETSENABLED(true);
  EXPECT_TRUE(enabled("damage_active"));
  SETOPERATIONSACTIONWIDGETSACTIVE(false);
  EXPECT_FALSE(shown("relinquish"));
  EXPECT_FALSE(shown("return_simcon"));
}

// Each dialog has a setter that must show its own rows and touch no other dialog's. The last part
// checks the pause dialog in a standalone mission, where saving is not offered.
TEST_F(OperationsWidgets, PromptGroupsEachTheirOwnRows) {
  create();
  // Pairs a setter with the ids it owns. A dialog widget added to the screen has to be added here
  // to be covered.
  const struct {
    void (*set)(bool);
    std::vector<const char*> ids;
  } groups[] = {
      {SETOPERATIONSHALTWIDGETSACTIVE,
       {"ops_halt_panel_fill", "ops_halt_panel_border", "ops_halt_title", "ops_halt_detail", "ops_halt_continue",
        "ops_halt_save", "ops_halt_exit"}},
      {SETMOVEMENTTARGETWIDGETSACTIVE,
       {"movement_target_panel_fill", "movement_target_panel_border", "movement_target_prompt",
        "movement_target_detail"}},
      {SETOPERATIONSCONFIRMATIONWIDGETSACTIVE,
       {"ops_confirmation_panel_fill", "ops_confirmation_panel_border", "ops_confirmation_prompt",
        "ops_confirmation_yes", "ops_confirmation_no"}},
      {SETOPERATIONSFEEDBACKWIDGETSACTIVE,
       {"ops_feedback_panel_fill", "ops_feedback_panel_border", "ops_feedback_message", "ops_feedback_footer"}},
      {SETCRITICALNOTICEWIDGETSACTIVE,
       {"ops_critical_panel_fill", "ops_critical_panel_border", "ops_critical_title", "ops_critical_ship",
        "ops_critical_message_1", "ops_critical_message_2", "ops_critical_footer"}},
  };
  // Switches all groups off and one on, then looks at the ids of every group. An id has to be
  // visible exactly when it belongs to the group just shown, which is told by comparing addresses
  // within the one array.
  for (const auto& group : groups) {
    for (const auto& other : groups) other.set(false);
    group.set(true);
    for (const auto& other : groups)
      for (const char* id : other.ids) EXPECT_EQ(visible(id), &other == &group) << id;
  }
  for (const auto& g : groups) g.set(false);
  // The halt button belongs to the presentation group, so that group is hidden first; if the
  // button showed afterwards, the pause dialog's setter would have brought it up.
  SETOPERATIONSPRESENTATIONWIDGETSACTIVE(false);
  PRESENTATION.STANDALONEACTIVE = -1;
  SETOPERATIONSHALTWIDGETSACTIVE(true);
  EXPECT_TRUE(visible("ops_halt_continue"));
  EXPECT_FALSE(shown("ops_halt_save"));
  EXPECT_FALSE(shown("ops_halt")) << "the halt button is not part of the dialog";
}

// The setter chooses the captions from the game's state at the moment it shows the panel. Each
// case therefore hides the panel, changes the state and shows it again: standalone mission,
// computer ships alone, one human ship, then the campaign versions.
TEST_F(OperationsWidgets, TurnCompletionInAStandaloneMissionAndOutside) {
  create();
  PRESENTATION.STANDALONEACTIVE = -1;
  SETTURNCOMPLETIONWIDGETSACTIVE(true);
  EXPECT_TRUE(visible("turn_backdrop_fill"));
  EXPECT_TRUE(visible("turn_continue"));
  EXPECT_FALSE(shown("turn_save"));
  EXPECT_EQ(caption("turn_exit"), "Custom Game (E)");
  EXPECT_EQ(caption("turn_detail"), "Continue to power allocation or return to Custom Game.");
  SETTURNCOMPLETIONWIDGETSACTIVE(false);
  EXPECT_FALSE(shown("turn_backdrop_fill"));
  EXPECT_FALSE(shown("turn_continue"));
  EXPECT_EQ(WIDGET_MODAL_ROOT_STACK_COUNT, 0) << "hidden through GUI_SETVISIBLE: off the modal-root stack";
  PRESENTATION.STANDALONEACTIVE = 0;
  // The detail says what Continue does: a match with a human ship goes on to
  // allocation, a match of computer ships alone to the next turn.
  GAMESTATE& g = OPERATIONSSTATE.CLIENTGAMESTATE;
  ASSERT_TRUE(GAMEINITIALIZETRAINING(g));
  // A ROBOT flag of -1 marks a ship as run by the computer, 0 as run by a person.
  for (int64_t i = 0; i < g.SHIPCOUNT; ++i) g.SHIPS[i].ROBOT = -1;
  SETTURNCOMPLETIONWIDGETSACTIVE(true);
  EXPECT_EQ(caption("turn_detail"), "Continue to the next turn, save the session, or exit the match.");
  SETTURNCOMPLETIONWIDGETSACTIVE(false);
  // One human ship is enough to bring allocation back, and the last slot is used so that a check
  // of the first ship alone would fail.
  g.SHIPS[g.SHIPCOUNT - 1].ROBOT = 0;
  SETTURNCOMPLETIONWIDGETSACTIVE(true);
  EXPECT_TRUE(visible("turn_save"));
  EXPECT_EQ(caption("turn_exit"), "Exit (E)");
  EXPECT_EQ(caption("turn_detail"), "Continue to allocation, save the session, or exit the match.");
  SETTURNCOMPLETIONWIDGETSACTIVE(false);
  // In a campaign Save keeps the campaign, and the detail says so.
  PRESENTATION.CAMPAIGNACTIVE = -1;
  SETTURNCOMPLETIONWIDGETSACTIVE(true);
  EXPECT_EQ(caption("turn_detail"), "Continue to allocation, save the campaign, or exit the match.");
  SETTURNCOMPLETIONWIDGETSACTIVE(false);
  // All ships are computer-run again, so both conditions meet: the next turn instead of
  // allocation, and the campaign instead of the session.
  for (int64_t i = 0; i < g.SHIPCOUNT; ++i) g.SHIPS[i].ROBOT = -1;
  SETTURNCOMPLETIONWIDGETSACTIVE(true);
  EXPECT_EQ(caption("turn_detail"), "Continue to the next turn, save the campaign, or exit the match.");
  SETTURNCOMPLETIONWIDGETSACTIVE(false);
  PRESENTATION.CAMPAIGNACTIVE = 0;
  g.SHIPS[g.SHIPCOUNT - 1].ROBOT = 0;
  SETTURNCOMPLETIONWIDGETSACTIVE(true);
  // On the full canvas "Turn complete" stands centred in its panel, on its row.
  int64_t cw = 0, ch = 0;
  BACKEND_GETSIZE(&cw, &ch);
  // The placing below is checked on the full canvas only, so a smaller one stops the test here.
  ASSERT_TRUE(cw >= 1280 && ch >= 720) << "the full canvas";
  {
    const WIDGET_STRUCT_* panel = GUI_FINDWIDGET("turn_panel_fill");
    const WIDGET_STRUCT_* title = GUI_FINDWIDGET("turn_title");
    int64_t tw = 0, th = 0;
    ASSERT_TRUE(panel && title && LABEL_GETTEXTSIZE(title, &tw, &th));
    // The panel's centre is 340 + 600 / 2 = 640. The title's own centre may miss it by one pixel,
    // because halving an odd text width rounds down: a text 311 wide at X 484 has its centre at
    // 484 + 155 = 639.
    EXPECT_LE(std::abs((title->X + tw / 2) - (panel->X + panel->WIDTH / 2)), 1);
    // The row is the panel's top plus 34, so 250 + 34 = 284, as in the table.
    EXPECT_EQ(title->Y, panel->Y + 34);
  }
  SETTURNCOMPLETIONWIDGETSACTIVE(false);
}

// The map's team and campaign clicks find the other ship at its plotted
// place (a window run once found a boarding team's click on the robot
// naming nobody) and nothing away from it.
TEST_F(OperationsWidgets, TheMapClicksShipSearchFindsTheOtherShip) {
  const auto search = CAMPAIGNFINDNEARESTTARGETSHIP;
  GAMESTATE& g = OPERATIONSSTATE.CLIENTGAMESTATE;
  ASSERT_TRUE(GAMEINITIALIZETRAINING(g));
  g.PHASE = PHASE_OPERATIONS;
  const int64_t acting = OPERATIONSGETACTIVEPARTICIPANT(g.OPERATIONS, g);
  // Takes a ship other than the acting one: ship 1 if ship 0 acts, otherwise ship 0.
  const int64_t other = acting == 0 ? 1 : 0;
  const WORLDOBJECT& o = g.WORLD.OBJECTS[g.SHIPS[other].WORLDOBJECT];
  // Clicks 3 pixels to the side of where the ship is drawn, well within the reach of 24. The row
  // comes from the map's plotting function and not from the object's own Y, since the player
  // clicks on what is drawn.
  EXPECT_EQ(search(g, o.X + 3, CLIENTCONTACTPLOTY(g, g.SHIPS[other].WORLDOBJECT), 24), g.SHIPS[other].WORLDOBJECT);
  // A point 400 away on both axes lies far outside the reach, and -1 means no ship was found.
  EXPECT_EQ(search(g, o.X + 400, o.Y + 400, 24), -1);
}

// Start-up creates the screen's widgets in its group and leaves them hidden.
TEST_F(OperationsWidgets, StartUpCreatesThemInItsGroup) {
  // Goes through the real start-up instead of create(), so it also covers the screen being
  // registered and its widgets hidden. The screens and the fakes have to be in place before the
  // client starts.
  CLIENTINSTALLSCREENS();
  MENUFAKES::INSTALL();
  startClient();
  // These two show that the widgets exist at all; being hidden would prove little for widgets
  // never created.
  ASSERT_NE(W("return_simcon"), nullptr);
  ASSERT_NE(W("ops_roster_name_10"), nullptr);
  frame();
  for (const char* id : {"relinquish", "return_simcon", "ops_tag", "turn_continue", "ops_roster_name_0",
                         // the prompts' panels, which once stood over the menus until operations was visited
                         "ops_confirmation_panel_fill", "ops_confirmation_prompt", "ops_feedback_panel_fill",
                         "ops_feedback_message", "movement_target_panel_fill", "ops_halt_panel_fill",
                         "turn_panel_fill"})
    EXPECT_FALSE(shown(id)) << id;
}

}  // namespace

// The round-removal button takes the place of Commit Fire on screen, so it must start hidden while
// Commit Fire is showing.
TEST_F(OperationsWidgets, TheTouchRoundRemovalFollowsCommitFireAndStartsHidden) {
  create();
  WIDGET_STRUCT_* remove = W("weapon_touch_remove");
  ASSERT_NE(remove, nullptr);
  // Registry ids rise as widgets are created, so one more than Commit Fire's means it was created
  // directly after it. A widget inserted between the two breaks this.
  EXPECT_EQ(remove->REGISTRYID, W("photon_commit")->REGISTRYID + 1);
  EXPECT_EQ(remove->VISIBLE, 0);
  EXPECT_TRUE(visible("photon_commit"));
}
