// The operations control panel, the map rectangle and projection, and the
// layout helpers, over the worked examples.
#include "client/operations/commandbar.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "client/clientstate.h"
#include "client/operations/display.h"
#include "client/operations/operationsstate.h"
#include "client/presentation/presentationstate.h"
#include "client/presentation/widgetaccess.h"
#include "client/screens/operations.h"
#include "gui/widgets/label.h"
#include "platform/text.h"
#include "opsfixture.h"
#include "support/goldenpage.h"

#include <cstdio>
#include <vector>

namespace {

// Lays out the operations control panel, the map and the campaign mission panel on canvases of
// chosen sizes, then compares the resulting widget rectangles, captions and global map figures
// with numbers worked out by hand. Each test sets flags and captions first, sets the canvas, runs
// one layout function and reads the results back from the widgets, OPERATIONSSTATE and
// PRESENTATION. The later fixtures build on this one, so they inherit its widgets and its cleanup.
// The last test of the command bar compares a whole matrix of canvases and command sets with a
// stored page instead of single figures.
class CommandBar : public OperationsWidgetTest {
 protected:
  void SetUp() override {
    OperationsWidgetTest::SetUp();
    // The mission chart comes with the energy screen's group.
    GUI_ADDWIDGET(BUTTON_CREATE("ops_campaign_chart", "Mission chart", 0, 0, 130, 28, nullptr));
    // OPERATIONSSTATE is global, so the camera is put back to its default here; the scales and
    // origins expected below are worked out for that camera.
    OPERATIONSSTATE.BRIDGECAMERA = CLIENTMAPCAMERA{};
    SETOPERATIONSACTIONWIDGETSACTIVE(true);
    SETWIDGETACTIVE("ops_campaign_chart", -1);
  }
  void TearDown() override {
    // The arrangement writes these two minimum heights into the global PRESENTATION, so they are
    // cleared before the base fixture tears down and cannot reach the next test.
    PRESENTATION.OPERATIONSPHONEMINIMUMHEIGHT = PRESENTATION.OPERATIONSLANDSCAPEMINIMUMHEIGHT = 0;
    OperationsWidgetTest::TearDown();
  }
  // Sets the canvas, then arranges the bar on it. The zero between phonewidth and landscapewidth
  // is the same in every call made here; missionheight is the room asked for by the campaign's
  // mission panel, zero for none.
  void arrange(int64_t w, int64_t h, int64_t phonewidth, int64_t landscapewidth, bool hold = false,
               bool maponly = false, int64_t missionheight = 0) {
    canvas(w, h);
    CLIENTARRANGEOPERATIONSCOMMANDBAR(count, hold, captionwidth, missionheight, phonewidth, 0, landscapewidth,
                                      maponly);
  }
  // Handed to every arrangement and written by it. They live in the fixture so that a call with
  // hold set receives the count and caption width of the call before, which is what a held layout
  // is built from.
  int64_t count = 0, captionwidth = 0;
};

TEST_F(CommandBar, SlotNames) {
  EXPECT_EQ(CLIENTOPERATIONSCOMMANDNAME(0), "move_control");
  EXPECT_EQ(CLIENTOPERATIONSCOMMANDNAME(3), "damage_active");
  EXPECT_EQ(CLIENTOPERATIONSCOMMANDNAME(15), "ops_campaign_chart");
  EXPECT_EQ(CLIENTOPERATIONSCOMMANDNAME(16), "ops_decide");
  // Slot 16 is the last name. The empty string past it is what a loop over the slots can stop at,
  // as the stored page's test does.
  EXPECT_EQ(CLIENTOPERATIONSCOMMANDNAME(17), "");
  EXPECT_EQ(CLIENTOPERATIONSCOMMANDNAME(-1), "");
}

TEST_F(CommandBar, WorkedExampleAt1280By720) {
  // Sixteen commands make two rows of eight. The width is (1280 - 16 - 7 * 6) / 8 = 152 after
  // rounding down, so columns start 158 apart; a row takes 28 and a gap of 6, so the second starts
  // at 674.
  arrange(1280, 720, 0, 1280);
  EXPECT_EQ(count, 16);
  // Eight columns of 152, two rows of 28 from 40 below the panel top.
  EXPECT_EQ(bounds("move_control"), (MENURECT{8, 640, 152, 28}));
  EXPECT_EQ(bounds("pulser_control"), (MENURECT{166, 640, 152, 28}));
  // Slot 6, the seventh column of the first row; slot 8 opens the second row and slot 15 closes
  // it.
  EXPECT_EQ(bounds("repair_deflectors"), (MENURECT{8 + 6 * 158, 640, 152, 28}));
  EXPECT_EQ(bounds("photon_commit"), (MENURECT{8, 674, 152, 28}));
  EXPECT_EQ(bounds("ops_campaign_chart"), (MENURECT{8 + 7 * 158, 674, 152, 28}));
  // Panel 116 raised to 120.
  EXPECT_EQ(bounds("ops_control_panel_fill"), (MENURECT{0, 600, 1280, 120}));
  // Fill and border are separate widgets that have to share one rectangle.
  EXPECT_EQ(bounds("ops_control_panel_border"), (MENURECT{0, 600, 1280, 120}));
  EXPECT_EQ(PRESENTATION.OPERATIONSLANDSCAPEMINIMUMHEIGHT, 284);
  EXPECT_EQ(PRESENTATION.OPERATIONSPHONEMINIMUMHEIGHT, 0);
  EXPECT_EQ(OPERATIONSSTATE.OPERATIONSMAPTOP, 56);
  EXPECT_EQ(OPERATIONSSTATE.OPERATIONSMAPWIDTH, 1280);
  // The map runs from its top at 56 to the panel's top at 600, which leaves 544. The scales follow
  // from a world 2560 / 3 wide and 800 high: 1280 / 853.33 = 1.5 and 544 / 800 = 0.68.
  EXPECT_EQ(OPERATIONSSTATE.OPERATIONSMAPHEIGHT, 544);
  EXPECT_DOUBLE_EQ(OPERATIONSSTATE.OPERATIONSMAPXSCALE, 1.5);
  EXPECT_DOUBLE_EQ(OPERATIONSSTATE.OPERATIONSMAPYSCALE, 0.68);
  EXPECT_EQ(OPERATIONSSTATE.OPERATIONSORIGINX, 0);
  EXPECT_EQ(OPERATIONSSTATE.OPERATIONSORIGINY, 56);
  // Projecting the world's far corner has to land on the map's right and bottom edges. The product
  // is rounded because 2560 / 3 has no exact double.
  EXPECT_EQ(OPERATIONSSTATE.OPERATIONSORIGINX + std::nearbyint((2560.0 / 3.0) * OPERATIONSSTATE.OPERATIONSMAPXSCALE),
            1280);
  EXPECT_EQ(OPERATIONSSTATE.OPERATIONSORIGINY + std::nearbyint(800.0 * OPERATIONSSTATE.OPERATIONSMAPYSCALE), 600);
  // The fixed display row and the status lines.
  EXPECT_EQ(bounds("ops_halt"), (MENURECT{8, 607, 86, 26}));
  EXPECT_EQ(bounds("ops_tag"), (MENURECT{102, 607, 100, 26}));
  EXPECT_EQ(bounds("ops_grid"), (MENURECT{210, 607, 100, 26}));
  EXPECT_EQ(bounds("ops_status"), (MENURECT{318, 607, 110, 26}));
  EXPECT_EQ(bounds("ops_save"), (MENURECT{436, 607, 122, 26}));
  // The display row ends at 436 + 122 = 558, and the movement line starts 16 further on.
  EXPECT_EQ(W("ops_movement")->X, 574);
  EXPECT_EQ(W("ops_movement")->Y, 612);
  EXPECT_EQ(W("ops_active_name")->X, 800);
  EXPECT_EQ(W("ops_turn_speed")->X, 1050);
  EXPECT_EQ(caption("skip_remaining"), "Skip Remaining");
  EXPECT_EQ(caption("ops_save"), "Save Session");
  EXPECT_EQ(caption("ops_tag"), "ID Tag: Number");
  // The prompts sit above the map's bottom.
  EXPECT_EQ(bounds("movement_target_panel_fill"), (MENURECT{54, 530, 1172, 56}));
  EXPECT_EQ(bounds("ops_confirmation_panel_fill"), (MENURECT{30, 514, 1220, 72}));
  // The button is inset in its panel: its right edge, 1234, is 16 inside 1250, and its bottom,
  // 578, is 8 above 586.
  EXPECT_EQ(bounds("ops_confirmation_no"), (MENURECT{1128, 550, 106, 28}));
  EXPECT_EQ(bounds("ops_feedback_panel_fill"), (MENURECT{10, 536, 1260, 54}));
}

TEST_F(CommandBar, DisplayRowCompactBelow566) {
  // The fixed display row ends at 558 and needs a margin of 8, so 566 is the narrowest canvas that
  // holds it. One pixel less switches to the compact form.
  arrange(565, 400, 0, 0);
  // Compact: the display buttons take the command width, min(columns, 5) a row.
  const MENURECT halt = bounds("ops_halt");
  EXPECT_NE(halt.WIDTH, 86);
  EXPECT_EQ(halt.WIDTH, bounds("move_control").WIDTH);
  // In the compact form the movement line goes back to the left margin instead of following the
  // buttons.
  EXPECT_EQ(W("ops_movement")->X, 8);
  arrange(566, 400, 0, 0);
  EXPECT_EQ(bounds("ops_halt").WIDTH, 86);
  EXPECT_EQ(bounds("ops_save").X, 436);
}

TEST_F(CommandBar, PhoneChartUnderCampaignPacing) {
  // The flags are integers used as truth values, with -1 for true. The campaign's pacing is what
  // turns the skip button's caption into "End Watch".
  PRESENTATION.CAMPAIGNACTIVE = -1;
  arrange(380, 800, 380, 0);
  EXPECT_EQ(caption("ops_campaign_chart"), "Chart");
  EXPECT_EQ(caption("skip_remaining"), "End Watch");
  EXPECT_EQ(bounds("ops_campaign_chart").Y, bounds("ops_halt").Y) << "in the display row";
  // Sixteen commands are shown, but the chart is placed beside the halt button, so the grid lays
  // out one fewer.
  EXPECT_EQ(count, 15) << "the chart leaves the grid";
  EXPECT_EQ(caption("ops_save"), "Save");
  EXPECT_EQ(caption("ops_tag"), "ID: Num");
  EXPECT_EQ(OPERATIONSSTATE.OPERATIONSMAPTOP, 66);
  EXPECT_GT(PRESENTATION.OPERATIONSPHONEMINIMUMHEIGHT, 178);
  // Seven pixels narrower, with the same phone width asked for, the chart keeps its long caption
  // and goes back to the grid, which counts 16 again.
  arrange(373, 800, 380, 0);
  EXPECT_EQ(caption("ops_campaign_chart"), "Mission chart");
  EXPECT_EQ(count, 16);
}

TEST_F(CommandBar, ShortCaptions) {
  // The arrangement rewrites captions in the widgets themselves, so a test that depends on the
  // long form has to set it before the call.
  SETBUTTONCAPTION("repair_deflectors", "Repair Systems");
  SETBUTTONCAPTION("deploy_countermeasure", "Deploy CM Pod");
  arrange(700, 500, 0, 700);
  EXPECT_EQ(caption("repair_deflectors"), "Repair");
  EXPECT_EQ(caption("deploy_countermeasure"), "Deploy CM");
  EXPECT_EQ(caption("skip_remaining"), "Skip Rest");
  // Shortening goes by the caption and not by the slot: "Damage Control" on the same button is
  // left as it is.
  SETBUTTONCAPTION("repair_deflectors", "Damage Control");
  arrange(700, 500, 0, 700);
  EXPECT_EQ(caption("repair_deflectors"), "Damage Control");
  // The caption width handed back is that of the widest command caption, here one of these two,
  // whichever the font makes wider.
  EXPECT_EQ(captionwidth, BACKEND_GETTEXTWIDTH("Return to Custom Game") > BACKEND_GETTEXTWIDTH("Damage Control")
                              ? BACKEND_GETTEXTWIDTH("Return to Custom Game")
                              : BACKEND_GETTEXTWIDTH("Damage Control"));
}

// Every command button is as wide as its caption and a margin of 4 on each
// side, at every size the layouts meet: with the widest caption shown
// ("Return to Custom Game") the bar takes fewer, wider columns.
TEST_F(CommandBar, EveryCaptionFitsItsButton) {
  struct Size { int64_t w, h, phonewidth, landscapewidth; };
  const Size sizes[] = {{1280, 720, 0, 1280}, {844, 390, 0, 844}, {1024, 600, 0, 1024},
                        {700, 500, 0, 700},   {390, 844, 390, 0}, {600, 900, 0, 0},
                        {220, 600, 0, 0}};  // too narrow for two columns: one
  for (const Size& size : sizes) {
    SCOPED_TRACE(testing::Message() << size.w << " x " << size.h);
    arrange(size.w, size.h, size.phonewidth, size.landscapewidth);
    int64_t checked = 0;
    for (int64_t slot = 0; slot < 16; ++slot) {
      const std::string id = CLIENTOPERATIONSCOMMANDNAME(slot);
      // A hidden command is given no place by the layout, so its bounds say nothing about the fit.
      if (!shown(id)) continue;
      SCOPED_TRACE(id);
      EXPECT_GE(bounds(id).WIDTH, BACKEND_GETTEXTWIDTH(caption(id)) + 8);
      ++checked;
    }
    // Without this the loop could pass by skipping every slot.
    EXPECT_GT(checked, 0);
    // This button carries the widest caption, so the sizes above prove little unless it is shown.
    EXPECT_TRUE(shown("return_simcon"));
  }
}

TEST_F(CommandBar, LayoutHoldKeepsTheRows) {
  arrange(1280, 720, 0, 1280);
  const MENURECT panel = bounds("ops_control_panel_fill");
  const int64_t map = OPERATIONSSTATE.OPERATIONSMAPHEIGHT;
  // One command is left, which would need a single row; the held calls must go on laying out for
  // the 16 counted by the first arrangement.
  SETOPERATIONSACTIONWIDGETSACTIVE(false);
  SETWIDGETACTIVE("move_control", -1);
  arrange(1280, 1000, 0, 1280, true);
  EXPECT_EQ(count, 16);
  EXPECT_EQ(bounds("ops_control_panel_fill").HEIGHT, panel.HEIGHT);
  arrange(1280, 720, 0, 1280, true);
  EXPECT_EQ(OPERATIONSSTATE.OPERATIONSMAPHEIGHT, map);
  // With the hold released the bar counts again and finds one command. The panel is 120 high
  // either way, so the count is what shows the difference: 40 + 34 + 8 = 82 is raised to 120, and
  // so is the 116 of two rows.
  arrange(1280, 1000, 0, 1280, false);
  EXPECT_EQ(count, 1);
  EXPECT_EQ(bounds("ops_control_panel_fill").HEIGHT, 120) << "one row: 82, raised to 120";
}

TEST_F(CommandBar, ACanvasTooLowShrinksTheRows) {
  arrange(1280, 200, 0, 1280);
  // The smallest row is the text height and 6 pixels. Rows shrink to this before the map is given
  // up.
  const int64_t row = BACKEND_GETTEXTHEIGHT() + 6;
  EXPECT_EQ(bounds("move_control").HEIGHT, row);
  const MENURECT panel = bounds("ops_control_panel_fill");
  // The same sum as on a full canvas, 40 above, a gap of 6 after each row and 8 below, but not
  // raised to 120, since the canvas has no room for it.
  EXPECT_EQ(panel.HEIGHT, 40 + 2 * (row + 6) + 8);
  EXPECT_LT(panel.HEIGHT, 200);
  EXPECT_GE(OPERATIONSSTATE.OPERATIONSMAPHEIGHT, 1);
  // So low that even the shrunk panel does not fit: at most H - 1.
  arrange(1280, 60, 0, 1280);
  // The panel is cut to 60 - 1 = 59, and the map still gets one pixel. A map height of zero would
  // make the vertical scale zero as well.
  EXPECT_EQ(bounds("ops_control_panel_fill"), (MENURECT{0, 1, 1280, 59}));
  EXPECT_EQ(OPERATIONSSTATE.OPERATIONSMAPHEIGHT, 1);
}

TEST_F(CommandBar, MapOnlyAndACampaignPanel) {
  PRESENTATION.CAMPAIGNACTIVE = -1;
  PRESENTATION.STANDALONEACTIVE = -1;  // no pacing
  arrange(1280, 720, 0, 1280, false, false, 200);
  // Side by side, the mission panel takes its width of 408 and 16 of spacing from the map, which
  // leaves 856.
  EXPECT_EQ(OPERATIONSSTATE.OPERATIONSMAPWIDTH, 1280 - 408 - 16);
  // With the map alone the mission height is ignored: the map takes the full width, and 28 above
  // and 54 below make up the 82 taken from the height.
  arrange(1280, 720, 0, 1280, false, true, 200);
  EXPECT_EQ(OPERATIONSSTATE.OPERATIONSMAPWIDTH, 1280);
  EXPECT_EQ(OPERATIONSSTATE.OPERATIONSMAPTOP, 28);
  EXPECT_EQ(OPERATIONSSTATE.OPERATIONSMAPHEIGHT, 720 - 82);
  // Stacked: the map bottom rises over the mission panel.
  arrange(700, 1200, 0, 0, false, false, 200);
  EXPECT_EQ(OPERATIONSSTATE.OPERATIONSMAPWIDTH, 700);
  // A canvas of 700 by 1200 stacks the panels, so the mission panel costs height instead of width:
  // its 200 and 16 of spacing.
  EXPECT_EQ(OPERATIONSSTATE.OPERATIONSMAPTOP + OPERATIONSSTATE.OPERATIONSMAPHEIGHT,
            bounds("ops_control_panel_fill").Y - 216);
}

// In a campaign the bar's save keeps the campaign's checkpoint and says so,
// as the halt's button does; a phone's short caption serves both.
TEST_F(CommandBar, TheSaveButtonNamesWhatItSaves) {
  struct Case { int64_t campaign, width, height, phonewidth, landscapewidth; const char* caption; };
  const Case cases[] = {{0, 1280, 720, 0, 1280, "Save Session"},
                        {-1, 1280, 720, 0, 1280, "Checkpoint"},
                        {-1, 390, 844, 390, 0, "Save"},
                        {0, 390, 844, 390, 0, "Save"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.campaign << " " << c.width);
    PRESENTATION.CAMPAIGNACTIVE = c.campaign;
    arrange(c.width, c.height, c.phonewidth, c.landscapewidth);
    EXPECT_EQ(caption("ops_save"), c.caption);
  }
}

TEST_F(CommandBar, TooSmallACanvasChangesNothing) {
  arrange(1280, 720, 0, 1280);
  // A width of zero, and a height too low for both a panel and a map. The call has to return
  // before it writes anything, so the figures of the 1280 by 720 layout are still in place.
  for (const auto& size : {std::pair<int64_t, int64_t>{0, 720}, {1280, 1}}) {
    canvas(size.first, size.second);
    CLIENTARRANGEOPERATIONSCOMMANDBAR(count, false, captionwidth, 0, 0, 0, 0, false);
    EXPECT_EQ(OPERATIONSSTATE.OPERATIONSMAPHEIGHT, 544);
    EXPECT_EQ(OPERATIONSSTATE.OPERATIONSORIGINY, 56);
    EXPECT_EQ(bounds("ops_control_panel_fill"), (MENURECT{0, 600, 1280, 120}));
  }
}

TEST(OperationsLayoutHelpers, StackedAndCompact) {
  // The rows stand one pixel to either side of the limits, width 1280 and height 720. The last one
  // shows that a width under 1280 does not stack by itself: 844 by 390 is wider than high and is
  // compact without being stacked.
  const struct {
    int64_t w, h;
    bool stacked, compact;
  } rows[] = {{1279, 2000, true, true}, {1280, 719, false, true}, {1280, 720, false, false}, {390, 844, true, true},
              {844, 390, false, true}};
  for (const auto& r : rows) {
    EXPECT_EQ(CLIENTOPSSTACKED(r.w, r.h), r.stacked) << r.w << "x" << r.h;
    EXPECT_EQ(CLIENTOPSCOMPACT(r.w, r.h), r.compact) << r.w << "x" << r.h;
  }
}

TEST(OperationsLayoutHelpers, MissionWidth) {
  // These compact figures agree with half the width less 16, held to 352 at most: 600 gives 284,
  // and 740 gives 354, cut to 352. A width of 30 would give -1 and gets 352 instead. A full canvas
  // has the fixed 408.
  EXPECT_EQ(CLIENTOPSMISSIONWIDTH(600, 400), 284);
  EXPECT_EQ(CLIENTOPSMISSIONWIDTH(740, 400), 352);
  EXPECT_EQ(CLIENTOPSMISSIONWIDTH(30, 400), 352);
  EXPECT_EQ(CLIENTOPSMISSIONWIDTH(1280, 720), 408);
}

// Tests of the movement inset and the heading. They write the map's figures into OPERATIONSSTATE
// by hand instead of arranging a bar, so each case controls size and scale separately.
class CloseUp : public CommandBar {};

TEST_F(CloseUp, AbsentWhenTheRingsAreBigEnoughOrTheMapTooNarrow) {
  // The rings would be small here, 10 * 0.3 = 3 pixels, so it is the width of 311 that rules the
  // inset out.
  OPERATIONSSTATE.OPERATIONSMAPTOP = 56, OPERATIONSSTATE.OPERATIONSMAPWIDTH = 311,
  OPERATIONSSTATE.OPERATIONSMAPHEIGHT = 400;
  OPERATIONSSTATE.OPERATIONSMAPXSCALE = 0.3, OPERATIONSSTATE.OPERATIONSMAPYSCALE = 0.3,
  OPERATIONSSTATE.OPERATIONSORIGINX = 0;
  OPERATIONSMOVEMENTCLOSEUPRECORD c = {};
  CLIENTPLACEMOVEMENTCLOSEUP(c, 100.0, 10, 0, 0);
  // A scale of zero is the mark for no inset, and the hit test must then refuse even the record's
  // own corner.
  EXPECT_EQ(c.SCALE, 0.0);
  EXPECT_FALSE(CLIENTMOVEMENTCLOSEUPCONTAINS(c, c.X, c.Y));
  OPERATIONSSTATE.OPERATIONSMAPWIDTH = 1280;
  OPERATIONSSTATE.OPERATIONSMAPXSCALE = OPERATIONSSTATE.OPERATIONSMAPYSCALE = 1.8;
  CLIENTPLACEMOVEMENTCLOSEUP(c, 100.0, 10, 0, 0);
  EXPECT_EQ(c.SCALE, 0.0) << "18 pixels each way";
  CLIENTPLACEMOVEMENTCLOSEUP(c, 100.0, 0, 0, 0);
  EXPECT_EQ(c.SCALE, 0.0) << "no range";
  // Small rings: the inset, away from the ship.
  OPERATIONSSTATE.OPERATIONSMAPXSCALE = OPERATIONSSTATE.OPERATIONSMAPYSCALE = 0.5;
  // At half scale a range of 8 is 4 pixels, too small to read. The ship at 100 is drawn at 50, in
  // the left half, so the inset goes to the right: 1280 - 150 leaves a margin of 6 beside a width
  // of 144.
  CLIENTPLACEMOVEMENTCLOSEUP(c, 100.0, 0, 8, 0);
  ASSERT_GT(c.SCALE, 0.0);
  EXPECT_EQ(c.X, 1280 - 150);
  EXPECT_EQ(c.Y, 62);
  EXPECT_EQ(c.WIDTH, 144);
  EXPECT_EQ(c.HEIGHT, 118);
  EXPECT_DOUBLE_EQ(c.SCALE, 32.0 / 8.0);
  EXPECT_TRUE(CLIENTMOVEMENTCLOSEUPCONTAINS(c, c.X, c.Y));
  // The right edge is exclusive: the rectangle starts at X and ends before X + WIDTH.
  EXPECT_FALSE(CLIENTMOVEMENTCLOSEUPCONTAINS(c, c.X + c.WIDTH, c.Y));
  // At half scale 2000 is drawn at 1000, right of the middle at 640, so the inset moves to the
  // left margin.
  CLIENTPLACEMOVEMENTCLOSEUP(c, 2000.0, 0, 8, 0);
  EXPECT_EQ(c.X, 6);
}

// The top of the map's right side kept free (for "Fit map"): only an inset
// on the right stands lower, and on a low map it is shorter by as much.
TEST_F(CloseUp, KeepsTheTopRightClearWhenAsked) {
  OPERATIONSSTATE.OPERATIONSMAPTOP = 56, OPERATIONSSTATE.OPERATIONSMAPWIDTH = 1280,
  OPERATIONSSTATE.OPERATIONSMAPHEIGHT = 400;
  OPERATIONSSTATE.OPERATIONSMAPXSCALE = OPERATIONSSTATE.OPERATIONSMAPYSCALE = 0.5,
  OPERATIONSSTATE.OPERATIONSORIGINX = 0;
  const int64_t th = BACKEND_GETTEXTHEIGHT();
  struct Row {
    double shipx;
    int64_t mapheight, clear;
    int64_t x, y, height;
  };
  struct WideRow {
    int64_t mapwidth;
    Row row;
  };
  // The inset stays beside the button as long as it keeps to its own half: at 432 its left edge is
  // 432 - 216 = 216, exactly the middle, while at 431 it would be 215 and cross it. Beside the
  // button the height is at most the map's less 12, so 112 gives 100; below it, less 62, so 180
  // gives 118 and 179 gives 117.
  const WideRow rows[] = {
      // Wide maps: at the top, just left of the button.
      {1280, {100.0, 400, 50, 1280 - 66 - 150, 56 + 6, 118}},
      {1280, {100.0, 400, 0, 1130, 56 + 6, 118}},
      {1280, {2000.0, 400, 50, 6, 56 + 6, 118}},  // on the left the corner is not in the way
      {1280, {100.0, 112, 50, 1280 - 66 - 150, 56 + 6, 100}},
      {432, {100.0, 201, 50, 432 - 66 - 150, 56 + 6, 118}},
      // Narrower maps: below the button, shorter when the map is low.
      {431, {100.0, 400, 50, 431 - 150, 56 + 56, 118}},
      {431, {100.0, 180, 50, 431 - 150, 56 + 56, 118}},  // just room for the whole inset
      {431, {100.0, 179, 50, 431 - 150, 56 + 56, 117}},
      {431, {100.0, 112, 50, 431 - 150, 56 + 56, 50}},
      {431, {100.0, 400, 0, 431 - 150, 56 + 6, 118}},
  };
  for (const WideRow& w : rows) {
    const Row& r = w.row;
    SCOPED_TRACE(std::to_string(w.mapwidth) + " " + std::to_string(r.shipx) + " " + std::to_string(r.mapheight) +
                 " " + std::to_string(r.clear));
    OPERATIONSSTATE.OPERATIONSMAPWIDTH = w.mapwidth;
    OPERATIONSSTATE.OPERATIONSMAPHEIGHT = r.mapheight;
    OPERATIONSMOVEMENTCLOSEUPRECORD c = {};
    CLIENTPLACEMOVEMENTCLOSEUP(c, r.shipx, 0, 8, r.clear);
    ASSERT_GT(c.SCALE, 0.0);
    EXPECT_EQ(c.X, r.x);
    EXPECT_EQ(c.Y, r.y);
    EXPECT_EQ(c.HEIGHT, r.height);
    // The inset's heading takes one line of text and 12 pixels, and the plot fills what is left
    // below it.
    EXPECT_EQ(c.PLOTTOP, r.y + th + 12);
    const int64_t plot = r.height - th - 12;
    EXPECT_EQ(c.CENTREY, c.PLOTTOP + plot / 2);
    // The outer ring's radius is half the plot less 12, at most 32 pixels, and the range of 8 is
    // spread over it. With text 16 high, an inset of 50 leaves a plot of 22 and a radius of 5, so
    // the scale is 0.625.
    EXPECT_DOUBLE_EQ(c.SCALE, static_cast<double>(std::min<int64_t>((plot - 12) / 2, 32)) / 8.0);
    EXPECT_LE(c.Y + c.HEIGHT, OPERATIONSSTATE.OPERATIONSMAPTOP + OPERATIONSSTATE.OPERATIONSMAPHEIGHT - 6)
        << "inside the map";
    if (r.clear > 0 && r.shipx < 1000.0) {
      // The button's rectangle, 4 in from the map's top right corner. Its bottom is 4 + 46 = 50
      // below the map's top, which is the clear height the rows ask for.
      const int64_t bx = w.mapwidth - 66, by = OPERATIONSSTATE.OPERATIONSMAPTOP + 4, bw = 62, bh = 46;
      // Two rectangles are apart when one ends before the other begins on at least one axis;
      // touching edges count as apart.
      EXPECT_TRUE(c.X + c.WIDTH <= bx || bx + bw <= c.X || c.Y + c.HEIGHT <= by || by + bh <= c.Y)
          << "the inset and the button apart";
      EXPECT_GE(c.X, w.mapwidth / 2) << "in the half away from the ship";
    }
  }
}

TEST_F(CloseUp, TextPrefixAndHeading) {
  const int64_t w = BACKEND_GETTEXTWIDTH("Heading");
  EXPECT_EQ(CLIENTOPSTEXTPREFIX("Heading", w), "Heading");
  EXPECT_EQ(CLIENTOPSTEXTPREFIX("Heading", w - 1), "Headin");
  EXPECT_EQ(CLIENTOPSTEXTPREFIX("Heading", 0), "");
  // Each of these characters is two bytes in UTF-8, so the cut has to fall between characters. A
  // cut by bytes could leave half of one.
  EXPECT_EQ(CLIENTOPSTEXTPREFIX("\xC3\xA9\xC3\xA9", BACKEND_GETTEXTWIDTH("\xC3\xA9")), "\xC3\xA9");
  // Too narrow for "..." alone: nothing.
  const int64_t e = BACKEND_GETTEXTWIDTH("...");
  // The desktop heading loses 36 on each side, 72 in all. Room for exactly the dots is still too
  // little; one pixel more and it is drawn.
  EXPECT_FALSE(CLIENTFITOPERATIONSHEADING("Heading", "x", 72 + e, false).DRAWN);
  EXPECT_TRUE(CLIENTFITOPERATIONSHEADING("Heading", "x", 72 + e + 1, false).DRAWN);
  const OPERATIONSHEADINGLINES cut = CLIENTFITOPERATIONSHEADING("A long heading for a narrow map", "", 72 + w, false);
  EXPECT_EQ(cut.HEADING.substr(cut.HEADING.size() - 3), "...");
  EXPECT_LE(BACKEND_GETTEXTWIDTH(cut.HEADING), w);
  // A phone instruction without blanks breaks inside the word.
  const std::string word = "Abcdefghijklmnopqrstuvwxyz";
  const int64_t inner = BACKEND_GETTEXTWIDTH("Abcdefghij");
  // A phone's margins are 12 on each side, so the canvas is the text's width and 24.
  const OPERATIONSHEADINGLINES phone = CLIENTFITOPERATIONSHEADING("H", word, inner + 24, true);
  EXPECT_EQ(phone.LINE1, "Abcdefghij");
  EXPECT_EQ(phone.LINE2.substr(0, 3), "klm");
  EXPECT_EQ(phone.LINE1Y, 34);
  // With blanks it breaks after the last one that fits.
  const OPERATIONSHEADINGLINES words = CLIENTFITOPERATIONSHEADING("H", "Abc def ghij", inner + 24, true);
  // The blank at the break is dropped: it neither ends the first line nor begins the second.
  EXPECT_EQ(words.LINE1, "Abc def");
  EXPECT_EQ(words.LINE2, "ghij");
}

// A message whose point is its cause keeps the cause whole on the phone's
// two lines, as on the desktop's one: the file's path gives way first.
TEST_F(CloseUp, AHeadingsCauseIsWhole) {
  const std::string message = "build/vardane_campaign_freewing.vdc: Read-only file system";
  const std::string cause = ": Read-only file system";
  struct Case {
    const char* what;
    int64_t inner;
    bool phone;
  } cases[] = {
      {"a phone", BACKEND_GETTEXTWIDTH("build/vardane_campaign_"), true},
      {"a narrow phone", BACKEND_GETTEXTWIDTH("Read-only file system") + 8, true},
      {"a narrow desktop", BACKEND_GETTEXTWIDTH("build/vardane: Read-only file system"), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const int64_t margin = c.phone ? 12 : 36;
    // The cases give the room for the text itself, so the margins, 12 on a phone and 36 on a
    // desktop, are added back to get the canvas.
    const OPERATIONSHEADINGLINES lines = CLIENTFITOPERATIONSHEADING("H", message, c.inner + 2 * margin, c.phone);
    ASSERT_TRUE(lines.DRAWN);
    // A break at a blank drops that blank, so it is put back here before the ending is compared.
    const std::string shown = lines.LINE2.empty() ? lines.LINE1 : lines.LINE1 + " " + lines.LINE2;
    EXPECT_LE(BACKEND_GETTEXTWIDTH(lines.LINE1), c.inner);
    EXPECT_LE(BACKEND_GETTEXTWIDTH(lines.LINE2), c.inner);
    // Checked first because the subtraction below is unsigned and would wrap around on a shorter
    // text.
    ASSERT_GE(shown.size(), cause.size());
    EXPECT_EQ(shown.substr(shown.size() - std::string("Read-only file system").size()), "Read-only file system")
        << "shown: " << lines.LINE1 << " | " << lines.LINE2;
  }
}

// Every place the bar gives, at every canvas the fitting chooses and for the
// command sets a ship, a campaign and the held layout give, is the stored
// page's: the page was taken from the arrangement the players have, so that
// a change of the code that moves one button by one pixel shows. A widget
// the call does not place is "-" (it keeps the mark set before the call).
TEST_F(CommandBar, EveryPlaceIsTheStoredOne) {
  const char* const singles[] = {"campaign_actions_toggle", "ops_movement", "ops_active_name", "ops_turn_speed",
                                 "ops_control_panel_fill", "movement_target_panel_fill", "movement_target_detail",
                                 "ops_confirmation_panel_fill", "ops_confirmation_yes", "ops_confirmation_no",
                                 "ops_feedback_panel_fill"};
  const char* const display[] = {"ops_halt", "ops_tag", "ops_grid", "ops_status", "ops_save"};
  std::vector<std::string> commands;
  for (int64_t slot = 0; !CLIENTOPERATIONSCOMMANDNAME(slot).empty(); ++slot)
    commands.push_back(CLIENTOPERATIONSCOMMANDNAME(slot));
  // The phone's campaign actions toggle comes with the campaign panel.
  GUI_ADDWIDGET(BUTTON_CREATE("campaign_actions_toggle", "Actions", 0, 0, 100, 28, nullptr));
  std::vector<std::string> ids(std::begin(singles), std::end(singles));
  ids.insert(ids.end(), std::begin(display), std::end(display));
  ids.insert(ids.end(), commands.begin(), commands.end());
  const auto place = [](std::string_view id) {
    const WIDGET_STRUCT_* w = GUI_FINDWIDGET(id);
    // The mark is the pair of values written before each arrangement. A widget whose X and WIDTH
    // both still hold them was not placed.
    if (w->X == -9999 && w->WIDTH == -1) return std::string("-");
    return std::to_string(w->X) + " " + std::to_string(w->Y) + " " + std::to_string(w->WIDTH) + " " +
           std::to_string(w->HEIGHT);
  };
  struct Canvas {
    int64_t w, h, phonewidth, landscapewidth;
  };
  const Canvas canvases[] = {{1280, 720, 0, 1280}, {1280, 720, 0, 0},   {390, 844, 390, 0},  {844, 390, 0, 844},
                             {640, 360, 0, 640},   {640, 360, 0, 0},    {1000, 1000, 0, 0},  {565, 400, 0, 0},
                             {450, 800, 0, 0},     {1280, 200, 0, 1280}, {2560, 1440, 0, 2560}};
  // The order has to match variantNames, which is indexed by these values, and MAPONLY has to stay
  // last, since the loop ends on it.
  enum : int64_t { EVERYCOMMAND, FEWCOMMANDS, CAMPAIGN, STANDALONE, HELD, MAPONLY };
  const char* const variantNames[] = {"every command", "few commands", "campaign", "standalone mission", "held",
                                      "map only"};
  std::string page;
  for (const Canvas& c : canvases)
    for (int64_t variant = EVERYCOMMAND; variant <= MAPONLY; ++variant) {
      // Everything an earlier round may have changed is put back first: it may have hidden
      // commands, and its layout may have shortened captions in the widgets.
      SETOPERATIONSACTIONWIDGETSACTIVE(true);
      SETWIDGETACTIVE("ops_campaign_chart", -1);
      SETBUTTONCAPTION("repair_deflectors", "Repair Systems");
      SETBUTTONCAPTION("deploy_countermeasure", "Deploy CM Pod");
      // The held round hides the same commands as the round with few, so a difference between the
      // two comes from the count and caption width carried in.
      if (variant == FEWCOMMANDS || variant == HELD)
        for (const char* id : {"pulser_control", "plasma_control", "drone_control", "photon_commit", "tractor_control",
                               "deploy_mine", "deploy_countermeasure"})
          SETWIDGETACTIVE(id, 0);
      PRESENTATION.CAMPAIGNACTIVE = variant == CAMPAIGN || variant == STANDALONE ? -1 : 0;
      PRESENTATION.STANDALONEACTIVE = variant == STANDALONE ? -1 : 0;
      for (const std::string& id : ids) {
        WIDGET_STRUCT_* w = GUI_FINDWIDGET(id);
        ASSERT_NE(w, nullptr) << id;
        w->X = w->Y = -9999;
        w->WIDTH = w->HEIGHT = -1;
      }
      PRESENTATION.OPERATIONSPHONEMINIMUMHEIGHT = PRESENTATION.OPERATIONSLANDSCAPEMINIMUMHEIGHT = 0;
      // A held layout takes these as the earlier layout's results, so plausible ones are supplied;
      // the other rounds start from zero and let the call fill them in.
      count = variant == HELD ? 16 : 0;
      captionwidth = variant == HELD ? 300 : 0;
      arrange(c.w, c.h, c.phonewidth, c.landscapewidth, variant == HELD, variant == MAPONLY,
              variant == CAMPAIGN || variant == STANDALONE ? 150 : 0);
      // The text is the key of each section and the map's figures. The doubles are printed with 17
      // significant digits, enough to tell any two apart, so a change in the last bit of a scale
      // shows on the page.
      char head[400];
      std::snprintf(head, sizeof head,
                    "# %lldx%lld phone %lld landscape %lld, %s\ncount %lld caption width %lld map %lld %lld %lld "
                    "scale %.17g %.17g origin %lld %lld minimum %lld %lld\n",
                    static_cast<long long>(c.w), static_cast<long long>(c.h), static_cast<long long>(c.phonewidth),
                    static_cast<long long>(c.landscapewidth), variantNames[variant], static_cast<long long>(count),
                    static_cast<long long>(captionwidth), static_cast<long long>(OPERATIONSSTATE.OPERATIONSMAPTOP),
                    static_cast<long long>(OPERATIONSSTATE.OPERATIONSMAPWIDTH),
                    static_cast<long long>(OPERATIONSSTATE.OPERATIONSMAPHEIGHT), OPERATIONSSTATE.OPERATIONSMAPXSCALE,
                    OPERATIONSSTATE.OPERATIONSMAPYSCALE, static_cast<long long>(OPERATIONSSTATE.OPERATIONSORIGINX),
                    static_cast<long long>(OPERATIONSSTATE.OPERATIONSORIGINY),
                    static_cast<long long>(PRESENTATION.OPERATIONSPHONEMINIMUMHEIGHT),
                    static_cast<long long>(PRESENTATION.OPERATIONSLANDSCAPEMINIMUMHEIGHT));
      page += head;
      page += "captions";
      for (const char* id : {"ops_campaign_chart", "skip_remaining", "ops_tag", "ops_save", "repair_deflectors",
                             "deploy_countermeasure"})
        page += std::string(" | ") + caption(id);
      page += "\n";
      for (const char* id : singles) page += std::string(id) + " " + place(id) + "\n";
      page += "display";
      for (const char* id : display) page += std::string(id == display[0] ? " " : " | ") + place(id);
      page += "\ncommands";
      for (const std::string& id : commands) page += (id == commands[0] ? " " : " | ") + place(id);
      page += "\n";
      // The border is not on the page and gets no mark, so it is compared directly with the fill
      // that is.
      EXPECT_EQ(place("ops_control_panel_border"), place("ops_control_panel_fill"));
    }
  // Cleared before the comparison, because the flags are global and the last rounds should leave
  // nothing set.
  PRESENTATION.CAMPAIGNACTIVE = PRESENTATION.STANDALONEACTIVE = 0;
  EXPECT_TRUE(goldenpage::matchesStoredLines("command_bar_places", page));
}

}  // namespace

namespace {

// The campaign mission panel's measurement on the side panel's own labels.
class MissionPanel : public CommandBar {
 protected:
  void SetUp() override {
    CommandBar::SetUp();
    // The labels have to exist before their captions can be set, so the dialogs are created first.
    OPERATIONSCREATEDIALOGWIDGETS();
    SETLABELCAPTION("campaign_mission_title", "Patrol");
    SETLABELCAPTION("campaign_rank", "Ensign");
  }
  // Measures a line with the label's own font and scale, so that the heights expected below follow
  // the font instead of fixing a number.
  static int64_t lineHeight(int64_t objective) {
    const WIDGET_STRUCT_* w = W("campaign_objective_" + std::to_string(objective));
    const LABELDATA* d = static_cast<const LABELDATA*>(w->DATA);
    return LABEL_MEASURETEXTHEIGHT(d->FONT, d->SCALEPERCENT);
  }
  OPERATIONSMISSIONMEASURE measure(int64_t w, int64_t h, int64_t phonewidth, int64_t landscapewidth) {
    OPERATIONSMISSIONMEASURE layout{};
    CLIENTMEASUREOPSMISSION(w, h, layout, phonewidth, landscapewidth);
    return layout;
  }
};

TEST_F(MissionPanel, NothingOnAFullScreenWithoutAPhone) {
  SETLABELCAPTION("campaign_objective_0", "Scan the relay.");
  const OPERATIONSMISSIONMEASURE layout = measure(1280, 720, 0, 1280);
  // The zeros hold although an objective has text: a full canvas has no need of this measurement
  // unless a phone width is given.
  EXPECT_EQ(layout.PANELHEIGHT, 0);
  EXPECT_EQ(layout.OBJECTIVEWIDTH, 0);
  EXPECT_EQ(layout.OBJECTIVETOP, 0);
}

// Two one-line objectives on a compact landscape: the title beside the rank,
// the actions four pixels below the last objective, two button rows of 30.
TEST_F(MissionPanel, CompactLandscapeWithTheTitleBesideTheRank) {
  SETLABELCAPTION("campaign_objective_0", "Scan the relay.");
  SETLABELCAPTION("campaign_objective_2", "Hail the freighter.");
  const int64_t th = lineHeight(0);
  const OPERATIONSMISSIONMEASURE layout = measure(1000, 600, 0, 1000);
  EXPECT_EQ(layout.PHONE, 0);
  EXPECT_NE(layout.RANKBESIDETITLE, 0);
  // The compact panel is 352 wide, and the text keeps 12 clear on each side.
  EXPECT_EQ(layout.OBJECTIVEWIDTH, 352 - 24);
  EXPECT_EQ(layout.OBJECTIVETOP, 30);
  // Objective 1 is empty and takes no room.
  EXPECT_EQ(layout.OBJECTIVEOFFSET[0], 0);
  // Offsets are measured from the first objective's top, and each line takes its height and 2.
  // Entries 1 and 2 are equal because objective 1 is empty, and the last entry is where the list
  // ends.
  EXPECT_EQ(layout.OBJECTIVEOFFSET[1], th + 2);
  EXPECT_EQ(layout.OBJECTIVEOFFSET[2], th + 2);
  EXPECT_EQ(layout.OBJECTIVEOFFSET[3], 2 * th + 4);
  EXPECT_EQ(layout.ACTIONSTOP, 30 + 2 * th + 4 + 4);
  EXPECT_EQ(layout.PANELHEIGHT, layout.ACTIONSTOP + 2 * 30 + 14);
  // Wrapped at the text width, two lines at most.
  EXPECT_EQ(W("campaign_objective_0")->WIDTH, layout.OBJECTIVEWIDTH);
}

// A title too long to share the line, and a smaller landscape width that
// narrows the text; a long objective fills two lines and no more.
TEST_F(MissionPanel, ALongTitleAndALongObjective) {
  SETLABELCAPTION("campaign_mission_title", "Escort the convoy through the Thessaly nebula and back");
  SETLABELCAPTION("campaign_objective_0", std::string(40, 'x') + " " + std::string(40, 'y') + " " +
                                              std::string(40, 'z') + " " + std::string(40, 'w'));
  const int64_t th = lineHeight(0);
  const OPERATIONSMISSIONMEASURE layout = measure(1200, 700, 0, 600);
  EXPECT_EQ(layout.RANKBESIDETITLE, 0);
  // The rank gets a line of its own, so the objectives start 15 lower than the 30 of the shared
  // line.
  EXPECT_EQ(layout.OBJECTIVETOP, 45);
  EXPECT_EQ(layout.OBJECTIVEWIDTH, 284 - 24) << "measured on the landscape width";
  // The text would need more than two lines at a width of 260, but it is counted as two, each with
  // its gap of 2.
  EXPECT_EQ(layout.OBJECTIVEOFFSET[1], 2 * (th + 2));
  EXPECT_EQ(layout.ACTIONSTOP, 45 + 2 * (th + 2) + 4);
}

// Stacked under a tall map: the actions sit at 43 with gaps of 46.
TEST_F(MissionPanel, StackedUnderATallMap) {
  SETLABELCAPTION("campaign_objective_0", "Scan the relay.");
  const int64_t th = lineHeight(0);
  const OPERATIONSMISSIONMEASURE layout = measure(700, 900, 0, 700);
  EXPECT_EQ(layout.RANKBESIDETITLE, 0);
  EXPECT_EQ(layout.OBJECTIVETOP, 52);
  EXPECT_EQ(layout.OBJECTIVEWIDTH, 700 / 2 - 28);
  EXPECT_EQ(layout.ACTIONSTOP, 43);
  // The taller of two columns decides: the buttons need 43 + 92 + 14 = 149, the single objective
  // 62 and its line height.
  EXPECT_EQ(layout.PANELHEIGHT, std::max<int64_t>(43 + 2 * 46 + 14, 52 + th + 2 + 8));
}

// On a phone the objectives pair up, 0 with 1 and 2 with 3; a row of two
// empty objectives adds nothing, and the panel ends 8 below the last row.
TEST_F(MissionPanel, APhonePairsTheObjectives) {
  SETLABELCAPTION("campaign_objective_0", "Scan the relay.");
  SETLABELCAPTION("campaign_objective_1", "Hail the freighter.");
  const int64_t th = lineHeight(0);
  const OPERATIONSMISSIONMEASURE layout = measure(390, 844, 390, 0);
  EXPECT_NE(layout.PHONE, 0);
  EXPECT_EQ(layout.OBJECTIVETOP, 30);
  // The two columns share what is left of 390 after 52 for margins and the gap: 169 each.
  EXPECT_EQ(layout.OBJECTIVEWIDTH, (390 - 52) / 2);
  EXPECT_EQ(layout.OBJECTIVEOFFSET[0], 0);
  EXPECT_EQ(layout.OBJECTIVEOFFSET[1], 0);
  // Both objectives of a pair start at the same height, and the second pair follows one line and 2
  // below.
  EXPECT_EQ(layout.OBJECTIVEOFFSET[2], th + 2);
  EXPECT_EQ(layout.OBJECTIVEOFFSET[3], th + 2);
  EXPECT_EQ(layout.PANELHEIGHT, 30 + th + 2 + 8);
}

}  // namespace

