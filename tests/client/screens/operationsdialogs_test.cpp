// The campaign side panel and the operations screen's four dialogs as
// start-up creates them, in both vocabularies, and the score column check.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

#include <string>
#include <utility>
#include <vector>

#include "client/clienthooks.h"
#include "client/presentation/presentationstate.h"
#include "client/presentation/widgetaccess.h"
#include "client/screens/operations.h"
#include "gui/textbox/textbox.h"
#include "gui/widgets/listbox.h"
#include "gui/widgets/themeframe.h"
#include "menufixture.h"

namespace {

using DIALOGGOLDEN = GOLDENWIDGET;

// PF and PO are the fill and border of the campaign panel, DF and DO those of the four dialogs,
// and HD colours the dialogs' titles. These are expected values written out by hand, so a colour
// changed in the screen has to be changed here too.
constexpr uint32_t PF = 0xFF141C2C, PO = 0xFF5F7DA5, DF = 0xFF121826, DO = 0xFF7D9BC3, HD = 0xFF96BEFF;
// SH is for the ship lines, DT for detail lines and the two score column headings, RW for row
// names and conditions, VL for the values beside them, FT for footers and SM for the transporter
// range and the repair budget line.
constexpr uint32_t SH = 0xFFEBEBEB, DT = 0xFFAFBED2, RW = 0xFFE1E6EE, VL = 0xFFFFEB50, FT = 0xFFAFB9C3,
                   SM = 0xFFDCE1EB;

// Joins without a separator, so the prefix brings its own underscore: n("campaign_objective_", 3)
// gives "campaign_objective_3".
std::string n(const char* prefix, int64_t i) { return prefix + std::to_string(i); }

// Appends the three rows that begin each dialog. Only the panel takes the given rectangle; the
// backdrop spans the 1280 x 720 canvas whatever the panel's size.
void dialog(std::vector<DIALOGGOLDEN>& g, const std::string& prefix, int64_t x, int64_t y, int64_t w, int64_t h) {
  g.push_back({prefix + "backdrop", 'R', 0, 0, 1280, 720, "", 0xFF000000, -1});
  // Fill and border share one rectangle; the last field tells them apart, -1 for the filled one
  // and 0 for the outline.
  g.push_back({prefix + "panel_fill", 'F', x, y, w, h, "", DF, -1});
  g.push_back({prefix + "panel_border", 'F', x, y, w, h, "", DO, 0});
}

// Builds the expected table for the canvas create() opens, with the values widgets have right
// after creation, before any frame. The flag changes just two entries, the titles of the
// transporter and damage control dialogs; positions and colours are the same in both vocabularies.
std::vector<DIALOGGOLDEN> golden(bool earlier) {
  std::vector<DIALOGGOLDEN> g = {
      {"campaign_panel_fill", 'F', 820, 88, 420, 380, "", PF, -1},
      {"campaign_panel_border", 'F', 820, 88, 420, 380, "", PO, 0},
      {"campaign_mission_title", 'L', 844, 112, 0, 0, "", 0xFFBEDCFF, 0},
      {"campaign_rank", 'L', 844, 136, 0, 0, "", 0xFFDCDCDC, 0},
  };
  // Objectives are 34 apart with the detail 14 below its order: the last pair stands at 274 and
  // 288, clear of the actions heading at 306.
  for (int64_t i = 0; i < 4; ++i) {
    g.push_back({n("campaign_objective_", i), 'L', 844, 172 + 34 * i, 0, 0, "", 0xFFD2DCCD, 0});
    g.push_back({n("campaign_objective_detail_", i), 'L', 844, 186 + 34 * i, 0, 0, "", 0xFFD2DCCD, 0});
  }
  // The phone's action panel and its toggle are expected with zero bounds at creation. The six
  // desktop buttons form two columns, 844 and 1020, with 16 between them; the last row ends at
  // 452, inside the panel's bottom edge at 468.
  std::vector<DIALOGGOLDEN> more = {
      {"campaign_actions_heading", 'L', 844, 306, 0, 0, "MISSION ACTIONS", HD, 0},
      {"campaign_phone_actions_fill", 'F', 0, 0, 0, 0, "", PF, -1},
      {"campaign_phone_actions_border", 'F', 0, 0, 0, 0, "", PO, 0},
      {"campaign_actions_toggle", 'B', 0, 0, 0, 0, "Mission", 0, 0},
      {"campaign_scan", 'B', 844, 330, 160, 34, "Scan Target", 0, 0},
      {"campaign_hail", 'B', 1020, 330, 160, 34, "Hail Target", 0, 0},
      {"campaign_tow", 'B', 844, 374, 160, 34, "Tow Target", 0, 0},
      {"campaign_transfer", 'B', 1020, 374, 160, 34, "Transfer Crew", 0, 0},
      {"campaign_dock", 'B', 844, 418, 160, 34, "Dock Target", 0, 0},
      {"campaign_reply", 'B', 1020, 418, 160, 34, "Reply to Target", 0, 0},
  };
  // The vector "more" is reused for each block, so its rows must be appended before the next
  // assignment replaces them.
  g.insert(g.end(), more.begin(), more.end());

  dialog(g, "operations_status_", 92, 44, 1096, 632);
  more = {
      {"operations_status_title", 'L', 128, 72, 0, 0, "MORVEK OPERATIONS STATUS", HD, 0},
      {"operations_status_ship", 'L', 128, 101, 0, 0, "", SH, 0},
      {"operations_status_active_score", 'L', 470, 101, 0, 0, "", VL, 0},
      {"operations_status_detail", 'L', 128, 124, 0, 0, "", DT, 0},
      {"operations_status_system_heading", 'L', 128, 154, 0, 0, "DEVICE", HD, 0},
      {"operations_status_condition_heading", 'L', 470, 154, 0, 0, "%OP", HD, 0},
      {"operations_status_current_heading", 'L', 600, 154, 0, 0, "ON?", HD, 0},
      {"operations_status_score_heading", 'L', 744, 101, 0, 0, "PLAYER SCORES", HD, 0},
      {"operations_status_score_name_heading", 'L', 748, 124, 0, 0, "SHIP", DT, 0},
      {"operations_status_score_value_heading", 'L', 1040, 124, 0, 0, "SCORE", DT, 0},
      {"operations_status_scores", 'S', 744, 144, 400, 412, "", 0, 0},
  };
  g.insert(g.end(), more.begin(), more.end());
  // Sixteen device rows, 25 apart: row 15 stands at 182 + 375 = 557, above the footer at 590. A
  // larger pitch or more rows would soon run into the footer.
  for (int64_t i = 0; i < 16; ++i) {
    g.push_back({n("operations_status_name_", i), 'L', 128, 182 + 25 * i, 0, 0, "", RW, 0});
    g.push_back({n("operations_status_condition_", i), 'L', 470, 182 + 25 * i, 0, 0, "", RW, 0});
    g.push_back({n("operations_status_current_", i), 'L', 600, 182 + 25 * i, 0, 0, "", VL, 0});
  }
  g.push_back({"operations_status_footer", 'L', 128, 590, 0, 0, "", FT, 0});
  g.push_back({"operations_status_close", 'B', 986, 616, 158, 38, "Close", 0, 0});

  dialog(g, "sensor_report_", 230, 48, 820, 624);
  more = {
      {"sensor_report_title", 'L', 266, 76, 0, 0, "TACTICAL SENSOR REPORT", HD, 0},
      {"sensor_report_ship", 'L', 266, 102, 0, 0, "", SH, 0},
      {"sensor_report_detail", 'L', 266, 126, 0, 0, "", DT, 0},
      {"sensor_report_system_heading", 'L', 266, 154, 0, 0, "SYSTEM", HD, 0},
      {"sensor_report_condition_heading", 'L', 610, 154, 0, 0, "OPERATIONAL", HD, 0},
      {"sensor_report_power_heading", 'L', 790, 154, 0, 0, "POWER", HD, 0},
  };
  g.insert(g.end(), more.begin(), more.end());
  // The sensor report keeps the status dialog's row positions, so both tables end at 557; only the
  // columns differ.
  for (int64_t i = 0; i < 16; ++i) {
    g.push_back({n("sensor_report_name_", i), 'L', 266, 182 + 25 * i, 0, 0, "", RW, 0});
    g.push_back({n("sensor_report_condition_", i), 'L', 610, 182 + 25 * i, 0, 0, "", RW, 0});
    g.push_back({n("sensor_report_power_", i), 'L', 790, 182 + 25 * i, 0, 0, "", VL, 0});
  }
  g.push_back({"sensor_report_footer", 'L', 266, 590, 0, 0, "", FT, 0});
  g.push_back({"sensor_report_close", 'B', 860, 616, 158, 38, "Close", 0, 0});

  // Centred across the canvas but not down it: 188 is left above and 216 below. The three buttons
  // start 188 apart and the last ends at 910, leaving the same 40 to the panel's right edge as the
  // first has on the left.
  dialog(g, "transporter_team_", 330, 188, 620, 316);
  more = {
      {"transporter_team_title", 'L', 370, 220, 0, 0, earlier ? "TRANSPORTER CONTROL" : "TRANSPORT TEAM CONTROL", HD,
       0},
      {"transporter_team_ship", 'L', 370, 250, 0, 0, "", SH, 0},
      {"transporter_team_range", 'L', 370, 278, 0, 0, "", SM, 0},
      {"transporter_team_guidance", 'L', 370, 312, 0, 0, "", 0xFFBEC8D7, 0},
      {"transporter_team_points_label", 'L', 370, 356, 0, 0, "REPAIR POINTS", HD, 0},
      {"transporter_team_points", 'T', 598, 344, 112, 36, "1", 0, 0},
      {"transporter_team_damcon", 'B', 370, 424, 164, 40, "Transfer Repair", 0, 0},
      {"transporter_team_sabotage", 'B', 558, 424, 164, 40, "Boarding Team", 0, 0},
      {"transporter_team_cancel", 'B', 746, 424, 164, 40, "Cancel", 0, 0},
  };
  g.insert(g.end(), more.begin(), more.end());

  dialog(g, "damage_control_", 230, 48, 820, 624);
  // The three "second" headings are expected at 0, 0 on creation; only the first set stands over
  // the columns.
  more = {
      {"damage_control_title", 'L', 266, 76, 0, 0, earlier ? "DAMAGE CONTROL" : "REPAIR SYSTEMS", HD, 0},
      {"damage_control_ship", 'L', 266, 102, 0, 0, "", SH, 0},
      {"damage_control_budget", 'L', 266, 124, 0, 0, "", SM, 0},
      {"damage_control_assigned", 'L', 490, 124, 0, 0, "", SM, 0},
      {"damage_control_remaining", 'L', 698, 124, 0, 0, "", SM, 0},
      {"damage_control_system_heading", 'L', 266, 154, 0, 0, "SYSTEM", HD, 0},
      {"damage_control_condition_heading", 'L', 596, 154, 0, 0, "CONDITION", HD, 0},
      {"damage_control_assignment_heading", 'L', 748, 154, 0, 0, "ASSIGN", HD, 0},
      {"damage_control_second_system_heading", 'L', 0, 0, 0, 0, "SYSTEM", HD, 0},
      {"damage_control_second_condition_heading", 'L', 0, 0, 0, 0, "CONDITION", HD, 0},
      {"damage_control_second_assignment_heading", 'L', 0, 0, 0, 0, "ASSIGN", HD, 0},
  };
  g.insert(g.end(), more.begin(), more.end());
  // The buttons start 4 above their row's text and are 23 high in a pitch of 24, so neighbouring
  // rows stay one pixel apart. The last pair ends at 542 + 23 = 565, above the footer.
  for (int64_t i = 0; i < 16; ++i) {
    g.push_back({n("damage_control_name_", i), 'L', 266, 186 + 24 * i, 0, 0, "", RW, 0});
    g.push_back({n("damage_control_condition_", i), 'L', 596, 186 + 24 * i, 0, 0, "", RW, 0});
    g.push_back({n("damage_control_minus_", i), 'B', 748, 182 + 24 * i, 40, 23, "-", 0, 0});
    g.push_back({n("damage_control_points_", i), 'L', 806, 186 + 24 * i, 0, 0, "0", VL, 0});
    g.push_back({n("damage_control_plus_", i), 'B', 850, 182 + 24 * i, 40, 23, "+", 0, 0});
  }
  g.push_back({"damage_control_footer", 'L', 266, 590, 0, 0, "", FT, 0});
  // The number in the caption agrees with the "0" that every row's points start with.
  g.push_back({"damage_control_commit", 'B', 682, 616, 158, 38, "Commit 0", 0, 0});
  g.push_back({"damage_control_cancel", 'B', 860, 616, 158, 38, "Cancel", 0, 0});
  return g;
}

// Holds the steps the tests share. Creation is a separate call and not part of SetUp, so that a
// test can first choose the content or, as the start-up test does, let the client create the
// widgets.
class OperationsDialogs : public MenuTest {
 protected:
  // Backend, then GUI, then widgets. The content selection must already be set, because the
  // dialogs' titles are expected to follow it.
  void create() {
    ASSERT_TRUE(BACKEND_INIT(1280, 720, 0, 0, 32));
    GUI_INIT();
    OPERATIONSCREATEDIALOGWIDGETS();
  }
  void TearDown() override {
    while (WIDGET_LIST_HEAD) EXPECT_TRUE(GUI_REMOVEWIDGETPTR(WIDGET_LIST_HEAD));
    // The selection is global and one test sets it to 0; without this the next test would inherit
    // that vocabulary.
    PRESENTATION.CONTENTSELECTION = 1;
    MenuTest::TearDown();
  }
  void checkGolden(bool earlier) {
    checkGoldenWidgets(golden(earlier));
    // The first index past each run: rows go from 0 to 15 and objectives from 0 to 3. Looking them
    // up by name catches a loop that creates one too many.
    for (const char* id : {"operations_status_name_16", "sensor_report_name_16", "damage_control_plus_16",
                           "campaign_objective_4"})
      EXPECT_EQ(W(id), nullptr) << id;
  }
};

TEST_F(OperationsDialogs, OwnContentGolden) {
  PRESENTATION.CONTENTSELECTION = 1;
  create();
  checkGolden(false);
}

TEST_F(OperationsDialogs, EarlierGameGolden) {
  PRESENTATION.CONTENTSELECTION = 0;
  create();
  checkGolden(true);
}

// The score list's colours, and the right-hand column at 296 that the
// 400-wide list accepts (it takes 0 to 371).
TEST_F(OperationsDialogs, ScoreListColoursAndRightColumn) {
  create();
  WIDGET_STRUCT_* list = W("operations_status_scores");
  ASSERT_NE(list, nullptr);
  // This points at the list's live data, so the column set further down can be read through it
  // without asking again.
  const LISTBOXDATA* d = LISTBOX_DATA(list);
  // The golden table carries 0 as the list's colour, so its real colours are checked here.
  // Background, border and text equal DF, PO and RW.
  EXPECT_EQ(d->BACKGROUNDCOLOR, 0xFF121826u);
  EXPECT_EQ(d->BORDERCOLOR, 0xFF5F7DA5u);
  EXPECT_EQ(d->TEXTCOLOR, 0xFFE1E6EEu);
  EXPECT_EQ(d->SELECTIONCOLOR, 0xFF284669u);
  EXPECT_EQ(d->SELECTEDTEXTCOLOR, 0xFFFFFFFFu);
  // Rows 24 apart, not the navigation's 40, below headings that end above it.
  EXPECT_EQ(LISTBOX_ROWHEIGHT(d), 24);
  for (const char* heading : {"operations_status_score_name_heading", "operations_status_score_value_heading"}) {
    int64_t tw = 0, th = 0;
    ASSERT_TRUE(LABEL_GETTEXTSIZE(W(heading), &tw, &th));
    // The headings start at 124 and the list at 144, and the comparison is strict, so the text may
    // be at most 19 high.
    EXPECT_LT(W(heading)->Y + th, list->Y) << heading;
  }
  EXPECT_TRUE(OPERATIONSCONFIGURESCORECOLUMN());
  EXPECT_EQ(d->RIGHTCOLUMN, 296);
  // Both edges are tried from each side. These calls work on the same list, so they come after the
  // check that start-up's own offset is 296.
  const struct {
    int64_t OFFSET;
    bool ACCEPTED;
  } cases[] = {{-1, false}, {0, true}, {296, true}, {371, true}, {372, false}};
  for (const auto& c : cases) EXPECT_EQ(LISTBOX_SETRIGHTCOLUMN(list, c.OFFSET), c.ACCEPTED) << c.OFFSET;
  // Without the list there is nothing to configure.
  EXPECT_TRUE(GUI_REMOVEWIDGETPTR(list));
  EXPECT_FALSE(OPERATIONSCONFIGURESCORECOLUMN());
}

// A refused score column ends the process right after the list exists,
// before any further widget, with the one line and code 1. The column is
// refused here because a label already holds the list's name: the list is
// registered under another, and the name finds no list. What exists at the
// end is told by a handler the exit runs.
using OperationsDialogsDeathTest = OperationsDialogs;
TEST_F(OperationsDialogsDeathTest, RefusedScoreColumnEndsBeforeTheRows) {
  // The "threadsafe" style runs the test binary again for the child process, so the child builds
  // its widgets from a fresh start and the parent gets none of them.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const auto refusedCreate = [] {
    // Returning without an exit makes EXPECT_EXIT fail, so a backend that does not start cannot
    // pass for the refused column.
    if (!BACKEND_INIT(1280, 720, 0, 0, 32)) return;
    GUI_INIT();
    CLIENTADDLABEL("operations_status_scores", 0, 0, "", 0xFFFFFFFF);
    // Registered before the creation call, which is expected never to return. The lambda captures
    // nothing because atexit takes a plain function pointer.
    std::atexit([] {
      // The suffix "_1" is the name the list gets when its own is taken. The first device row
      // stands for everything created after the list.
      std::fprintf(stderr, "list made: %d, rows made: %d\n", GUI_FINDWIDGET("operations_status_scores_1") != nullptr,
                   GUI_FINDWIDGET("operations_status_name_0") != nullptr);
    });
    OPERATIONSCREATEDIALOGWIDGETS();
  };
  // Both lines are looked for in the child's error output, in either order, along with the exit
  // code.
  EXPECT_EXIT(refusedCreate(), ::testing::ExitedWithCode(1),
              ::testing::AllOf(::testing::HasSubstr("list made: 1, rows made: 0\n"),
                               ::testing::HasSubstr("Unable to configure the Operations Status score column.\n")));
}

// Start-up creates them in the dialog group and leaves every dialog and the
// side panel hidden before the first frame.
TEST_F(OperationsDialogs, StartUpCreatesThemHidden) {
  // No create() here: the client's own start has to make the widgets. The fakes go in after the
  // screens and before the start.
  CLIENTINSTALLSCREENS();
  MENUFAKES::INSTALL();
  startClient();
  for (const char* id : {"campaign_reply", "operations_status_close", "sensor_report_close",
                         "transporter_team_cancel", "damage_control_cancel"})
    ASSERT_NE(W(id), nullptr) << id;
  // Nothing in this test configures the column, so 296 shows that start-up did it.
  EXPECT_EQ(LISTBOX_DATA(W("operations_status_scores"))->RIGHTCOLUMN, 296);
  frame();
  for (const char* id : {"operations_status_backdrop", "sensor_report_backdrop", "transporter_team_backdrop",
                         "damage_control_backdrop", "campaign_panel_fill", "campaign_scan", "campaign_objective_3"})
    EXPECT_FALSE(shown(id)) << id;
  // Each dialog's widgets hang under its hidden backdrop.
  for (const auto& [child, backdrop] :
       {std::pair{"damage_control_plus_0", "damage_control_backdrop"},
        std::pair{"operations_status_scores", "operations_status_backdrop"},
        std::pair{"sensor_report_close", "sensor_report_backdrop"},
        std::pair{"transporter_team_points", "transporter_team_backdrop"}})
    EXPECT_EQ(W(child)->PARENT, W(backdrop)) << child;
}

// The seven action buttons are enabled and disabled together.
TEST_F(OperationsDialogs, CampaignActionsEnableTogether) {
  create();
  // Disabling is checked on all seven buttons, enabling on one of them.
  SETCAMPAIGNACTIONWIDGETSENABLED(false);
  for (const char* id : {"campaign_actions_toggle", "campaign_scan", "campaign_hail", "campaign_reply", "campaign_tow",
                         "campaign_transfer", "campaign_dock"}) {
    EXPECT_FALSE(enabled(id)) << id;
  }
  SETCAMPAIGNACTIONWIDGETSENABLED(true);
  EXPECT_TRUE(enabled("campaign_dock"));
  // Showing is separate from enabling: this call shows or hides the panel's labels and buttons
  // together, with the last objective's detail standing for the labels and the reply button for
  // the buttons.
  SETCAMPAIGNWIDGETSACTIVE(true);
  EXPECT_TRUE(shown("campaign_objective_detail_3"));
  SETCAMPAIGNWIDGETSACTIVE(false);
  EXPECT_FALSE(shown("campaign_objective_detail_3"));
  EXPECT_FALSE(shown("campaign_reply"));
}

}  // namespace
