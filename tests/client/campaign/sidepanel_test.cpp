// The campaign side panel on the real widgets the operations dialogs create:
// the objective rows' words and splits, the panel's places on the energy and
// operations screens in each window class, the phone pop-up, and the show,
// hide and enable procedures.
#include "client/campaign/sidepanel.h"

#include <gtest/gtest.h>

#include "client/clientstate.h"
#include "client/operations/commandbar.h"
#include "client/operations/energymetrics.h"
#include "client/operations/operationsstate.h"
#include "client/presentation/presentationstate.h"
#include "platform/text.h"
#include "client/screens/operations.h"
#include "gui/core/update.h"
#include "gui/widgets/label.h"
#include "platform/displaypage.h"
#include "reportfixture.h"
#include "rules/rules.h"
#include "support/goldenpage.h"

namespace {

class SidePanel : public ReportTest {
 protected:
  void SetUp() override {
    CLIENTHOOK = CLIENTHOOKSEMPTY();
    ClientTest::SetUp();
    CLIENTHOOK.CREATEWIDGETS[CLIENTCREATEOPERATIONSDIALOGS] = OPERATIONSCREATEDIALOGWIDGETS;
    startClient();
    CAMPAIGNCATALOGRESETFORTESTS();
    installCatalog();
    state.FACTION = 0;
    state.RANKTIER = 2;
    runtime.MISSION = 3;
    runtime.ACTIVE = -1;
    OPERATIONSSTATE.OPERATIONSMAPTOP = 60;
    OPERATIONSSTATE.OPERATIONSMAPWIDTH = 800;
    OPERATIONSSTATE.OPERATIONSMAPHEIGHT = 600;
  }
  void TearDown() override {
    OPERATIONSSTATE.OPERATIONSMAPTOP = OPERATIONSSTATE.OPERATIONSMAPWIDTH = OPERATIONSSTATE.OPERATIONSMAPHEIGHT = 0;
    PRESENTATION.CAMPAIGNACTIVE = 0;
    ReportTest::TearDown();
  }
  void objective(int64_t i, const std::string& text, int64_t st, int64_t progress, int64_t required) {
    runtime.OBJECTIVES[i].TEXT = text;
    runtime.OBJECTIVES[i].REQUIRED = required;
    runtime.PROGRESS[i] = progress;
    state.OBJECTIVES[i] = st;
    runtime.OBJECTIVECOUNT = std::max(runtime.OBJECTIVECOUNT, i + 1);
  }
  static int64_t x(const char* id) { return bounds(id).X; }
  static int64_t y(const char* id) { return bounds(id).Y; }
  CAMPAIGNMISSIONRUNTIME runtime;
  CAMPAIGNSTATE state;
};

TEST_F(SidePanel, ObjectiveRowsSayTheirState) {
  struct Case {
    int64_t state;
    const char* word;
  };
  for (const Case& c : {Case{0, "NEXT"}, Case{1, "OPEN"}, Case{2, "DONE"}, Case{3, "FAILED"}}) {
    objective(0, "Reach the buoy", c.state, 0, 3);
    UPDATECAMPAIGNOBJECTIVEWIDGETS(runtime, state, true);
    EXPECT_EQ(caption("campaign_objective_0"), std::string("1. ") + c.word + " 0/3 Reach the buoy");
  }
  EXPECT_EQ(caption("campaign_mission_title"), "Mission 4: Mission 0-3");
  EXPECT_EQ(caption("campaign_rank"), "Rank: Lieutenant");
  EXPECT_EQ(caption("campaign_objective_1"), "") << "no such objective";
  // Nothing changes without an active mission.
  runtime.ACTIVE = 0;
  objective(0, "Changed", 1, 1, 3);
  UPDATECAMPAIGNOBJECTIVEWIDGETS(runtime, state, true);
  EXPECT_EQ(caption("campaign_objective_0"), "1. FAILED 0/3 Reach the buoy");
}

// A row is split by the pixels its label has, not by a count of characters
// that filled half the panel.
TEST_F(SidePanel, DesktopOperationsSplitsLongRowsOverTwoLabels) {
  canvas(1280, 720);
  SETCAMPAIGNWIDGETLAYOUT(SCREENOPERATIONS, nullptr, -1, false, 0);
  const WIDGET_STRUCT_* label = GUI_FINDWIDGET("campaign_objective_1");
  ASSERT_NE(label, nullptr);
  const WIDGET_STRUCT_* panel = GUI_FINDWIDGET("campaign_panel_fill");
  ASSERT_NE(panel, nullptr);
  const int64_t room = panel->X + panel->WIDTH - 16 - label->X;
  ASSERT_EQ(room, 808 + 408 - 16 - 824);
  const std::string text = "Escort the damaged tender to the inner dock ring";
  objective(1, text, 1, 2, 4);
  UPDATECAMPAIGNOBJECTIVEWIDGETS(runtime, state, false);
  const std::string row = "2. OPEN 2/4 " + text;
  ASSERT_GT(row.size(), 44u);
  ASSERT_LE(BACKEND_GETTEXTWIDTH(row), room);
  EXPECT_EQ(caption("campaign_objective_1"), row) << "the whole row fits its label";
  EXPECT_EQ(caption("campaign_objective_detail_1"), "");
  // A row wider than the label breaks at the last word that fits.
  const std::string longer = text + " before the convoy from the outer beacons arrives";
  objective(1, longer, 1, 2, 4);
  UPDATECAMPAIGNOBJECTIVEWIDGETS(runtime, state, false);
  const std::string first = caption("campaign_objective_1"), second = caption("campaign_objective_detail_1");
  EXPECT_EQ(first + " " + second, "2. OPEN 2/4 " + longer);
  EXPECT_LE(BACKEND_GETTEXTWIDTH(first), room);
  EXPECT_GT(BACKEND_GETTEXTWIDTH(first + " " + second.substr(0, second.find(' '))), room);
  EXPECT_GT(first.size(), 44u);
  objective(1, text, 1, 2, 4);
  UPDATECAMPAIGNOBJECTIVEWIDGETS(runtime, state, false);
  // The authored 330 would put the last row of actions on the frame's line
  // (it ends at 388 of 390): the panel reaches 10 below it.
  EXPECT_EQ(bounds("campaign_panel_fill"), (REPORTRECT{808, 60, 408, 338}));
  EXPECT_EQ(bounds("campaign_panel_border"), (REPORTRECT{808, 60, 408, 338}));
  EXPECT_EQ(x("campaign_objective_1"), 824);
  EXPECT_EQ(y("campaign_objective_1"), 60 + 60 + 31);
  // The rank on its own row under the title, at the title's left.
  EXPECT_EQ(x("campaign_rank"), 824);
  EXPECT_EQ(y("campaign_rank"), 60 + 36);
  EXPECT_EQ(y("campaign_mission_title"), 60 + 14);
  EXPECT_EQ(y("campaign_objective_detail_1"), y("campaign_objective_1") + 14);
  // A 408-wide panel: two columns of 184-wide buttons, 8 apart, 44 rows.
  EXPECT_EQ(bounds("campaign_scan"), (REPORTRECT{824, 266, 184, 34}));
  EXPECT_EQ(bounds("campaign_hail"), (REPORTRECT{1016, 266, 184, 34}));
  EXPECT_EQ(bounds("campaign_tow"), (REPORTRECT{824, 310, 184, 34}));
  EXPECT_EQ(bounds("campaign_reply"), (REPORTRECT{1016, 354, 184, 34}));
  EXPECT_EQ(caption("campaign_actions_heading"), "MISSION ACTIONS");
  EXPECT_EQ(bounds("campaign_actions_heading").Y, 242);
  // Compact and phone: the whole row in one label, the detail empty.
  UPDATECAMPAIGNOBJECTIVEWIDGETS(runtime, state, true);
  EXPECT_EQ(caption("campaign_objective_1"), row);
  EXPECT_EQ(caption("campaign_objective_detail_1"), "");
}

// The head of the panel as its widgets paint it on the desktop operations
// screen: the frame, the mission title and the rank under it, compared with
// the stored page "campaign_panel_head", so that the rank's place, colour
// and face are all pinned.
TEST_F(SidePanel, TheDesktopPanelHeadIsTheStoredPage) {
  canvas(1280, 720);
  UPDATECAMPAIGNOBJECTIVEWIDGETS(runtime, state, false);
  SETCAMPAIGNWIDGETLAYOUT(SCREENOPERATIONS, nullptr, -1, false, 0);
  GUI_RESOLVELAYOUT();
  int64_t width = 0, height = 0, depth = 0;
  PAGE_INFO(&width, &height, &depth);
  ASSERT_GE(width, 1220);
  ASSERT_GE(height, 120);
  PAGE_FILLBOX(0, 0, width - 1, height - 1, 0xFF000000u);
  for (const char* id : {"campaign_panel_fill", "campaign_panel_border", "campaign_mission_title", "campaign_rank"}) {
    WIDGET_STRUCT_* w = GUI_FINDWIDGET(id);
    ASSERT_NE(w, nullptr) << id;
    ASSERT_NE(w->RENDER, nullptr) << id;
    w->RENDER(w);
  }
  const uint32_t* page = PAGE_WORKPIXELS();
  std::vector<uint32_t> head;
  for (int64_t y = 56; y < 120; ++y)
    for (int64_t x = 804; x < 1220; ++x) head.push_back(page[y * width + x]);
  EXPECT_TRUE(goldenpage::matchesStored("campaign_panel_head", 1220 - 804, 120 - 56, head));
}

TEST_F(SidePanel, CompactOperationsFollowsTheMeasure) {
  canvas(1000, 600);
  OPERATIONSMISSIONMEASURE m{};
  m.OBJECTIVEWIDTH = 328;
  m.OBJECTIVETOP = 30;
  m.OBJECTIVEOFFSET[1] = 20;
  m.OBJECTIVEOFFSET[2] = 50;
  m.ACTIONSTOP = 110;
  m.PANELHEIGHT = 196;
  m.RANKBESIDETITLE = -1;
  UPDATECAMPAIGNOBJECTIVEWIDGETS(runtime, state, true);
  SETCAMPAIGNWIDGETLAYOUT(SCREENOPERATIONS, &m, -1, false, 0);
  EXPECT_EQ(bounds("campaign_panel_fill"), (REPORTRECT{808, 60, 352, 196}));
  EXPECT_EQ(y("campaign_objective_2"), 60 + 30 + 50);
  EXPECT_EQ(bounds("campaign_objective_0").WIDTH, 328) << "wrapped at the measured width";
  for (int64_t n = 0; n < 4; ++n) {
    const WIDGET_STRUCT_* label = GUI_FINDWIDGET("campaign_objective_" + std::to_string(n));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(static_cast<const LABELDATA*>(label->DATA)->MAXLINES, 2) << "at most two lines, as measured";
  }
  EXPECT_EQ(caption("campaign_actions_heading"), "");
  // Three columns of 30-high buttons, 6 apart, rows 36 apart.
  const int64_t bw = (808 + 352 - 820 - 12 - 16) / 3;
  EXPECT_EQ(bounds("campaign_scan"), (REPORTRECT{820, 170, bw, 30}));
  EXPECT_EQ(bounds("campaign_tow"), (REPORTRECT{820 + 2 * (bw + 6), 170, bw, 30}));
  EXPECT_EQ(bounds("campaign_transfer"), (REPORTRECT{820, 206, bw, 30}));
  // The rank at the title row's right end.
  EXPECT_EQ(y("campaign_rank"), 70);
  EXPECT_EQ(x("campaign_rank"), 808 + 352 - BACKEND_GETTEXTWIDTH("Rank: Lieutenant") - 12);
}

TEST_F(SidePanel, ThePhonePopUpStaysBelowTheMapTop) {
  canvas(390, 844);
  OPERATIONSMISSIONMEASURE m{};
  m.PHONE = -1;
  m.OBJECTIVEWIDTH = 169;
  m.OBJECTIVETOP = 30;
  m.PANELHEIGHT = 90;
  UPDATECAMPAIGNOBJECTIVEWIDGETS(runtime, state, true);
  struct Case {
    int64_t mapheight;
    int64_t frameTop;
  };
  for (const Case& c : {Case{300, 60 + 300 + 8 - 114 - 8}, Case{50, 60}}) {
    OPERATIONSSTATE.OPERATIONSMAPHEIGHT = c.mapheight;
    SETCAMPAIGNWIDGETLAYOUT(SCREENOPERATIONS, &m, -1, false, 0);
    EXPECT_EQ(bounds("campaign_phone_actions_fill"), (REPORTRECT{8, c.frameTop, 374, 114})) << c.mapheight;
    EXPECT_EQ(bounds("campaign_phone_actions_border"), bounds("campaign_phone_actions_fill"));
    EXPECT_EQ(bounds("campaign_scan").Y, c.frameTop + 8);
    EXPECT_EQ(bounds("campaign_scan").HEIGHT, 46);
    EXPECT_EQ(bounds("campaign_transfer").Y, c.frameTop + 8 + 52);
  }
  EXPECT_EQ(bounds("campaign_panel_fill"), (REPORTRECT{8, 60 + 50 + 8, 374, 90}));
  EXPECT_EQ(x("campaign_objective_1"), 20 + 169 + 12) << "two columns";
}

TEST_F(SidePanel, TheEnergyScreenPlaces) {
  struct Case {
    const char* what;
    int64_t w, h, rows;
    bool stacked;
    int64_t page;
    REPORTRECT panel;
    int64_t titleX, objective1X, objective1Y, objective2Y;
    int64_t rankBelow;  // how far under the title the rank stands at its left; 0: beside it at the second column
  };
  const Case cases[] = {
      {"desktop 1600 wide: centred", 1600, 900, -1, false, 0, {920, 360, 480, 332}, 944, 944, 474, 508, 24},
      {"compact beside the table", 1000, 600, 7, false, 0, {704, 240, 284, 348}, 716, 716, 317, 346, 18},
      {"below the table on a phone page", 390, 844, 5, true, 500, {12, 508, 366, 108}, 24, 24 + 165 + 12, 542,
       542 + 32, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    canvas(c.w, c.h);
    SETCAMPAIGNWIDGETLAYOUT(SCREENENERGYALLOCATION, nullptr, c.rows, c.stacked, c.page);
    EXPECT_EQ(bounds("campaign_panel_fill"), c.panel);
    EXPECT_EQ(x("campaign_mission_title"), c.titleX);
    EXPECT_EQ(x("campaign_objective_1"), c.objective1X);
    EXPECT_EQ(y("campaign_objective_1"), c.objective1Y);
    EXPECT_EQ(y("campaign_objective_2"), c.objective2Y);
    EXPECT_EQ(x("campaign_rank"), c.rankBelow == 0 ? c.objective1X : c.titleX);
    EXPECT_EQ(y("campaign_rank"), y("campaign_mission_title") + c.rankBelow);
  }
  // Below the table without a page: under the stacked table's rows.
  canvas(700, 900);
  SETCAMPAIGNWIDGETLAYOUT(SCREENENERGYALLOCATION, nullptr, 6, true, 0);
  EXPECT_EQ(bounds("campaign_panel_fill").Y, CLIENTENERGYMISSIONTOP(900, 6));
}

TEST_F(SidePanel, ShowHideAndEnable) {
  PRESENTATION.CAMPAIGNACTIVE = -1;
  SETCAMPAIGNWIDGETSACTIVE(true);
  for (const char* id : {"campaign_panel_border", "campaign_rank", "campaign_objective_detail_3", "campaign_scan",
                         "campaign_actions_heading", "campaign_reply"})
    EXPECT_TRUE(shown(id) && enabled(id)) << id;
  EXPECT_EQ(caption("campaign_reply"), "Reply") << "under campaign pacing";
  PRESENTATION.STANDALONEACTIVE = -1;
  SETCAMPAIGNACTIONWIDGETSACTIVE(true);
  EXPECT_EQ(caption("campaign_reply"), "Reply to Target");
  // Tractor targeting and the like disable the six buttons and the toggle.
  SETCAMPAIGNACTIONWIDGETSENABLED(false);
  for (const char* id : {"campaign_actions_toggle", "campaign_scan", "campaign_hail", "campaign_reply", "campaign_tow",
                         "campaign_transfer", "campaign_dock"})
    EXPECT_FALSE(enabled(id)) << id;
  EXPECT_TRUE(shown("campaign_scan")) << "visibility untouched";
  SETCAMPAIGNOBJECTIVEWIDGETSACTIVE(false);
  EXPECT_FALSE(shown("campaign_objective_0"));
  EXPECT_TRUE(shown("campaign_hail"));
  SETCAMPAIGNWIDGETSACTIVE(false);
  EXPECT_FALSE(shown("campaign_dock"));
  EXPECT_FALSE(shown("campaign_actions_heading"));
}

}  // namespace
