// The energy screen's four layouts, its design sizes, the phone page and
// the self-destruct prompt's layout, as tables.
#include <gtest/gtest.h>

#include <memory>

#include "client/clientstate.h"
#include "client/operations/operationsstate.h"
#include "client/presentation/layoutfit.h"
#include "client/presentation/presentationstate.h"
#include "client/screens/energylayout.h"
#include "client/screens/energymodel.h"
#include "client/clienthooks.h"
#include "client/screens/mainmenu.h"
#include "energyfixture.h"
#include "platform/display.h"
#include "gui/core/update.h"
#include "support/focuswalk.h"

namespace {

// Checks where the energy screen puts its widgets and which of them it shows. The first tests are
// tables over the measuring calls: compact or not, row step, design size, phone page. Later ones
// start the client, set a canvas size, run a layout call and read the bounds back by widget id.
// The layout remembers the mask, flags and canvas it last placed and moves nothing when they
// repeat, so that memory is dropped before each test. Client state, game state and canvas size are
// globals, so a test sets what it depends on before laying out or drawing a frame.
class EnergyLayout : public EnergyScreenTest {
 protected:
  void SetUp() override {
    EnergyScreenTest::SetUp();
    CLIENTENERGYLAYOUTFORGET();
  }
  // These four use the looked-up pointer unchecked, so the id must name a widget that exists: call
  // them after startEnergy() has created the screen.
  static int64_t x(std::string_view id) { return widget(id)->X; }
  static int64_t y(std::string_view id) { return widget(id)->Y; }
  static int64_t w(std::string_view id) { return widget(id)->WIDTH; }
  static int64_t h(std::string_view id) { return widget(id)->HEIGHT; }
};

TEST_F(EnergyLayout, CompactOnlyBelowTheDesignOrWhenStacked) {
  // Both edges have to be reached: 1280 x 720 itself is still the full layout, while one pixel
  // less in either direction is compact. Stacking makes the layout compact whatever the size.
  const struct {
    int64_t width, height;
    bool stacked, compact;
  } cases[] = {{1280, 720, false, false}, {1279, 720, false, true}, {1280, 719, false, true},
               {2000, 900, false, false}, {1280, 720, true, true}};
  for (const auto& c : cases)
    EXPECT_EQ(CLIENTENERGYCOMPACT(c.width, c.height, c.stacked), c.compact) << c.width << "x" << c.height;
}

TEST_F(EnergyLayout, RowStepsAndHeights) {
  const struct {
    int64_t height;
    bool stacked;
    int64_t rows;
    bool campaign;
    int64_t step;
  } cases[] = {
      {430, false, 12, false, 34},  // (430 - 12 - 56 - 55) \ 12 = 25, raised
      {430, false, 2, false, 50},   // 153, lowered
      {430, false, 0, false, 34},
      {430, false, 1, false, 50},   // one row: 307, lowered
      {603, false, 12, false, 40},  // (603 - 12 - 56 - 55) \ 12, in range
      {735, false, 12, false, 50},  // 51, lowered
      {519, false, 12, false, 34},  // 33, raised
      {543, false, 12, false, 35},  // 35 kept
      {500, true, 7, false, (500 - 70 - 96 - 55) / 7},
      {600, true, 7, true, (600 - 186 - 96 - 55) / 7},
      {720, true, 7, false, 50},
  };
  for (const auto& c : cases)
    EXPECT_EQ(CLIENTENERGYROWSTEP(c.height, c.stacked, c.rows, c.campaign), c.step) << c.height << " " << c.rows;
  EXPECT_EQ(CLIENTENERGYTABLEHEIGHT(12, 34), 12 * 34 + 55);
  EXPECT_EQ(CLIENTENERGYFOOTERSPACE(true), 186);
  EXPECT_EQ(CLIENTENERGYFOOTERSPACE(false), 70);
  EXPECT_EQ(CLIENTENERGYTABLETOP(true), 96);
  EXPECT_EQ(CLIENTENERGYTABLETOP(false), 56);
  EXPECT_EQ(CLIENTENERGYMISSIONTOP(600, 7), 7 * 37 + 55 + 104);
}

// Two designs compete for the window. The narrow one is 520 wide and as high as its rows need:
// five rows give 170 + 55 + 70 + 96 = 391. The wide one is 800 wide and at least 420 high: five
// rows would need 170 + 55 + 68 = 293 and get 420, twelve need 531 and get it. At 400 x 800 the
// narrow design scales to 400 / 520 = 0.77 and the wide one to 0.5, so the narrow one is taken.
TEST_F(EnergyLayout, TheDesignSizes) {
  const struct {
    int64_t width, height, rows;
    bool narrow;
    int64_t designwidth, designheight;
  } cases[] = {
      {1000, 1000, 5, true, 520, 5 * 34 + 55 + 70 + 96},  // a tie at scale 1: 8W < 9H
      {1125, 1000, 5, false, 800, 420},                   // 8W = 9H: the wide design
      {1200, 1000, 5, false, 800, 420},
      {400, 800, 5, true, 520, 391},                       // the narrow design fits better
      {1280, 720, 12, false, 800, 12 * 34 + 55 + 68},
  };
  for (const auto& c : cases) {
    bool narrow = false;
    int64_t dw = 0, dh = 0;
    CLIENTFITENERGYALLOCATION(c.width, c.height, c.rows, false, narrow, dw, dh);
    EXPECT_EQ(narrow, c.narrow) << c.width << "x" << c.height;
    EXPECT_EQ(dw, c.designwidth) << c.width << "x" << c.height;
    EXPECT_EQ(dh, c.designheight) << c.width << "x" << c.height;
  }
}

// The frame's fit takes the energy screen's design by the allocating ship's
// fitted rows (training: seven).
TEST_F(EnergyLayout, TheScreenFitTakesTheEnergyDesign) {
  ASSERT_TRUE(GAMEINITIALIZETRAINING(OPERATIONSSTATE.CLIENTGAMESTATE));
  const int64_t rows = CLIENTENERGYROWCOUNT(CLIENTENERGYALLOCATIONROWS(OPERATIONSSTATE.CLIENTGAMESTATE));
  // The table below is written for seven rows: stacked, the height is 238 + 55 + 70 + 96 = 459,
  // while the wide design stays at its minimum of 420. Another row count would make the later
  // failures hard to read, so the test stops here.
  ASSERT_EQ(rows, 7);
  const int64_t campaign = PRESENTATION.CAMPAIGNACTIVE;
  const struct {
    const char* what;
    int64_t width, height, campaign, designwidth, designheight, stacked;
  } cases[] = {
      {"a square window stacks the table over its footer", 1000, 1000, 0, 520, rows * 34 + 55 + 70 + 96, -1},
      {"a campaign's wide design", 1280, 720, -1, 800, 420, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The frame's fit measures the real window rather than the canvas variables, so the backend is
    // closed and opened again at the size of the case.
    BACKEND_EXIT();
    ASSERT_TRUE(BACKEND_INIT(c.width, c.height, 0, 0, 32));
    PRESENTATION.CAMPAIGNACTIVE = c.campaign;
    // Cleared so that the stacked flag read below was set by this fit and is not left from the
    // case before.
    CLIENT.FRAME = CLIENTFRAMEVALUES{};
    CLIENTFITFRAMELAYOUT(SCREENENERGYALLOCATION, OPERATIONSDIALOGNONE, 0);
    int64_t dw = 0, dh = 0;
    CLIENTLASTDESIGNSIZE(dw, dh);
    EXPECT_EQ(dw, c.designwidth);
    EXPECT_EQ(dh, c.designheight);
    // The flag follows the convention of -1 for true and 0 for false, so it is compared as a
    // number.
    EXPECT_EQ(CLIENT.FRAME.ENERGYCOMPACTLAYOUT, c.stacked);
  }
  PRESENTATION.CAMPAIGNACTIVE = campaign;
}

// A height of 430 has room for four rows of 48. With more rows than fit, the pager takes the place
// of one, leaving three a page and a height of 3 * 48 + 48 + 136 = 328. When everything fits there
// is no pager, so five rows on 1000 need 5 * 48 + 136. A campaign leaves room for one row and the
// pager, 232 in all.
TEST_F(EnergyLayout, ThePhonePage) {
  const struct {
    const char* what;
    int64_t height, mask;
    bool campaign;
    // The first row asked for, counted among the fitted rows and not as a row number. It is
    // rounded down to a page start and held in range: 4 becomes 3, 40 becomes 9 and -5 becomes 0.
    int64_t requested;
    // VISIBLEROWS is a mask of real row numbers, while FIRSTROW is a position among the fitted
    // ones. In the sparse case rows 0, 2, 4, 6 and 8 are fitted, so the page from position 3 shows
    // rows 6 and 8, which is 0b101000000.
    ENERGYPHONEPAGE page;
  } cases[] = {
      {"first page", 430, 4095, false, 0, {0b111, 0, 3, 12, 328}},
      {"second page", 430, 4095, false, 3, {0b111000, 3, 3, 12, 328}},
      {"aligned down", 430, 4095, false, 4, {0b111000, 3, 3, 12, 328}},
      {"beyond the last row", 430, 4095, false, 40, {0b111000000000, 9, 3, 12, 328}},
      {"negative", 430, 4095, false, -5, {0b111, 0, 3, 12, 328}},
      {"sparse rows", 430, 0b101010101, false, 3, {0b101000000, 3, 3, 5, 328}},
      {"one page", 1000, 0b11111, false, 0, {0b11111, 0, 16, 5, 5 * 48 + 136}},
      {"with a campaign", 430, 4095, true, 0, {1, 0, 1, 12, 2 * 48 + 136}},
      {"no rows", 430, 0, false, 2, {0, 0, 4, 0, 136}},
  };
  for (const auto& c : cases) {
    ENERGYPHONEPAGE page;
    CLIENTMEASUREENERGYPHONEPAGE(c.height, c.mask, c.campaign, c.requested, page);
    EXPECT_EQ(page.VISIBLEROWS, c.page.VISIBLEROWS) << c.what;
    EXPECT_EQ(page.FIRSTROW, c.page.FIRSTROW) << c.what;
    EXPECT_EQ(page.ROWSPERPAGE, c.page.ROWSPERPAGE) << c.what;
    EXPECT_EQ(page.ROWCOUNT, c.page.ROWCOUNT) << c.what;
    EXPECT_EQ(page.HEIGHT, c.page.HEIGHT) << c.what;
  }
}

TEST_F(EnergyLayout, ThePager) {
  startEnergy();
  ENERGYPHONEPAGE page;
  CLIENTMEASUREENERGYPHONEPAGE(430, 4095, false, 3, page);
  // The pager is hidden first, so the visible flag checked below can come from nothing but the
  // layout call.
  CLIENTSETENERGYPAGERACTIVE(false);
  CLIENTLAYOUTENERGYPAGER(380, page);
  // Right under the page's three rows: they start at 128 and take 3 * 48, which makes 272. Both
  // buttons keep 20 from the canvas edge, since 380 - 116 + 96 = 360.
  EXPECT_EQ(y("energy_page_previous"), 272);
  EXPECT_EQ(x("energy_page_previous"), 20);
  EXPECT_EQ(x("energy_page_next"), 380 - 116);
  EXPECT_EQ(w("energy_page_next"), 96);
  EXPECT_EQ(text("energy_page_status"), "Page 2 of 4");
  EXPECT_TRUE(visibleFlag("energy_page_status"));
  EXPECT_TRUE(enabled("energy_page_previous"));
  EXPECT_TRUE(enabled("energy_page_next"));
  // Row 11 is rounded down to 9, the start of the last page: 9 / 3 + 1 = 4, so there is nothing
  // for "Next" to reach.
  CLIENTMEASUREENERGYPHONEPAGE(430, 4095, false, 11, page);
  CLIENTLAYOUTENERGYPAGER(380, page);
  EXPECT_EQ(text("energy_page_status"), "Page 4 of 4");
  EXPECT_FALSE(enabled("energy_page_next"));
  // All rows on one page: no pager.
  CLIENTSETENERGYPAGERACTIVE(false);
  CLIENTMEASUREENERGYPHONEPAGE(1000, 0b11111, false, 0, page);
  CLIENTLAYOUTENERGYPAGER(380, page);
  EXPECT_FALSE(visibleFlag("energy_page_previous"));
}

TEST_F(EnergyLayout, TheDesktopShiftsOnAWideCanvas) {
  startEnergy();
  for (const int64_t width : {1280, 2000}) {
    // The 1280 wide design is centred, so the offset is 0 on the first pass and 360 on the second.
    // The vertical places are the same on both, as the canvas height does not change.
    const int64_t off = (width - 1280) / 2;
    setCanvas(width, 900);
    CLIENTLAYOUTENERGYALLOCATION(4095, false, false, nullptr);
    EXPECT_EQ(x("energy_impulse_plus"), off + 650);
    EXPECT_EQ(y("energy_impulse_plus"), 174);
    EXPECT_EQ(x("energy_disruptor_minus"), off + 530);
    // Rows are 31 apart on the desktop, and with all twelve fitted the disruptor row is the
    // twelfth: 174 + 341 = 515.
    EXPECT_EQ(y("energy_disruptor_minus"), 174 + 31 * 11);
    EXPECT_EQ(x("energy_system_0"), off + 60);
    EXPECT_EQ(y("energy_system_0"), 182);
    EXPECT_EQ(x("energy_required_5"), off + 442);
    EXPECT_EQ(x("energy_title"), off + 36);
    EXPECT_EQ(y("energy_title"), 28);
    EXPECT_EQ(x("energy_subtitle"), off + 36);
    EXPECT_EQ(y("energy_subtitle"), 54);
    EXPECT_EQ(x("energy_begin_ops"), off + 784);
    EXPECT_EQ(x("energy_destruct"), off + 1010);
    EXPECT_EQ(x("energy_summary_panel_fill"), off + 760);
    EXPECT_EQ(x("energy_main_value"), off + 760 + 350);
    EXPECT_EQ(y("energy_available_value"), 88 + 60 + 28 * 3);
    EXPECT_EQ(x("energy_help_panel_border"), off + 36);
  }
  EXPECT_TRUE(visibleFlag("energy_help_detail"));
}

// The table and the summary share the width: on 1000 the table runs from 12 to 692 and the summary
// starts at 704, 12 further on. The "+" buttons end 12 inside the table, at x 628, and the "-"
// buttons stand at 518. The number columns are measured back from the "-" button, so they move
// along with it.
TEST_F(EnergyLayout, CompactSideBySide) {
  startEnergy();
  setCanvas(1000, 430);
  CLIENTLAYOUTENERGYALLOCATION(4095, false, false, nullptr);
  // 12 rows on 430: step 34; buttons 52 x 30 from the table's right edge.
  const int64_t plus = 12 + (1000 - 320) - 12 - 52, minus = plus - 52 - 58;
  EXPECT_EQ(x("energy_impulse_plus"), plus);
  EXPECT_EQ(x("energy_impulse_minus"), minus);
  EXPECT_EQ(y("energy_impulse_plus"), 56 + 47);
  EXPECT_EQ(y("energy_sensor_plus"), 56 + 47 + 34);
  EXPECT_EQ(h("energy_impulse_plus"), 30);
  EXPECT_EQ(w("energy_allocation_panel_fill"), 1000 - 320);
  EXPECT_EQ(h("energy_allocation_panel_fill"), 12 * 34 + 55);
  EXPECT_EQ(x("energy_operational_0"), minus - 136);
  EXPECT_EQ(x("energy_quantity_0"), minus - 87);
  EXPECT_EQ(x("energy_required_0"), minus - 42);
  EXPECT_EQ(x("energy_summary_panel_fill"), 1000 - 296);
  EXPECT_EQ(x("energy_begin_ops"), 1000 - 284);
  EXPECT_EQ(x("energy_destruct"), 1000 - 284 + 124 + 12);
  EXPECT_EQ(h("energy_begin_ops"), 46);
  EXPECT_EQ(x("energy_title"), 12);
  EXPECT_EQ(y("energy_title"), 10);
  EXPECT_EQ(x("energy_subtitle"), 12);
  EXPECT_EQ(y("energy_subtitle"), 30);
  // Compact drops the help detail and the unallocated line, but side by side it keeps the summary
  // heading, which the stacked layout hides.
  EXPECT_FALSE(visibleFlag("energy_help_detail"));
  EXPECT_FALSE(visibleFlag("energy_unallocated_label"));
  EXPECT_TRUE(visibleFlag("energy_summary_heading"));
}

TEST_F(EnergyLayout, OnlyTheMaskedRowsAreMovedAndStackedHidesTheHeading) {
  startEnergy();
  setCanvas(520, 700);
  // Odd bounds that no layout would choose: if they survive, the sensor row was left untouched.
  SETWIDGETBOUNDS("energy_sensor_plus", 1, 2, 3, 4);
  CLIENTLAYOUTENERGYALLOCATION(0b101, false, true, nullptr);
  EXPECT_EQ(y("energy_impulse_plus"), 96 + 47);
  const int64_t step = CLIENTENERGYROWSTEP(700, true, 2, false);
  EXPECT_EQ(y("energy_masking_plus"), 96 + 47 + step);
  EXPECT_EQ(x("energy_sensor_plus"), 1);  // row 1 is not in the mask
  EXPECT_EQ(w("energy_allocation_panel_fill"), 520 - 24);
  EXPECT_EQ(y("energy_begin_ops"), 700 - 58);
  // Two buttons share the width with three gaps of 12: (520 - 36) / 2 = 242.
  EXPECT_EQ(w("energy_begin_ops"), (520 - 36) / 2);
  EXPECT_FALSE(visibleFlag("energy_summary_heading"));
}

TEST_F(EnergyLayout, ThePhoneLayout) {
  startEnergy();
  setCanvas(380, 430);
  ENERGYPHONEPAGE page;
  CLIENTMEASUREENERGYPHONEPAGE(430, 4095, false, 0, page);
  // The page's own mask is passed along with the page, so the three rows on it are the ones
  // placed. On the phone a row is 48 high and takes two lines: the system name 4 below its top,
  // the numbers 25 below.
  CLIENTLAYOUTENERGYALLOCATION(page.VISIBLEROWS, false, true, &page);
  EXPECT_EQ(x("energy_impulse_plus"), 380 - 66);
  EXPECT_EQ(x("energy_impulse_minus"), 380 - 160);
  EXPECT_EQ(w("energy_impulse_plus"), 46);
  EXPECT_EQ(y("energy_impulse_plus"), 128);
  EXPECT_EQ(y("energy_sensor_plus"), 128 + 48);
  EXPECT_EQ(y("energy_operational_0"), 128 + 25);
  EXPECT_EQ(x("energy_quantity_0"), 79);
  EXPECT_EQ(y("energy_system_0"), 128 + 4);
  // The page height of 328 includes the 96 above the table, so the panel behind the rows gets the
  // remaining 232.
  EXPECT_EQ(h("energy_allocation_panel_fill"), 328 - 96);
  EXPECT_EQ(y("energy_page_previous"), 272);
  EXPECT_FALSE(visibleFlag("energy_system_heading"));
  EXPECT_EQ(x("energy_aux_label"), 12 + 12 + (380 - 24 - 24) / 4);
  EXPECT_EQ(x("energy_aux_value"), x("energy_aux_label") + 44);
}

TEST_F(EnergyLayout, ASecondIdenticalFramePlacesNothing) {
  startEnergy();
  setCanvas(1280, 720);
  CLIENTLAYOUTENERGYALLOCATION(4095, false, false, nullptr);
  // Both widgets are put out of place by hand: a second call that did lay out would move them
  // back, so finding them still at 1 proves it was skipped.
  SETWIDGETBOUNDS("energy_impulse_plus", 1, 1, 1, 1);
  SETWIDGETBOUNDS("energy_title", 1, 1, 0, 0);
  CLIENTLAYOUTENERGYALLOCATION(4095, false, false, nullptr);
  EXPECT_EQ(x("energy_impulse_plus"), 1);
  EXPECT_EQ(x("energy_title"), 1);
  // Each key placed afresh: the mask, the campaign flag, the size.
  CLIENTLAYOUTENERGYALLOCATION(4094, false, false, nullptr);
  EXPECT_EQ(x("energy_title"), 36);
  // Moved away again before each key is changed, since the title would otherwise still stand at 36
  // from the call before and the check would pass without a new layout.
  SETWIDGETBOUNDS("energy_title", 1, 1, 0, 0);
  CLIENTLAYOUTENERGYALLOCATION(4094, true, false, nullptr);
  EXPECT_EQ(x("energy_title"), 36);
  SETWIDGETBOUNDS("energy_title", 1, 1, 0, 0);
  setCanvas(1300, 720);
  CLIENTLAYOUTENERGYALLOCATION(4094, true, false, nullptr);
  // The canvas is 20 wider than the design, so the offset is 10 and the title lands at 10 + 36.
  EXPECT_EQ(x("energy_title"), 46);
}

// A client started again in the same process creates its widgets at their
// design places: the first layout on the canvas of the run before must place
// them again, not take them for laid out.
TEST_F(EnergyLayout, AClientStartedAgainLaysTheScreenOutAfresh) {
  startEnergy();
  setCanvas(1000, 430);
  CLIENTLAYOUTENERGYALLOCATION(4095, false, false, nullptr);
  const int64_t plus = x("energy_impulse_plus"), title = x("energy_title");
  // The second run repeats the canvas, mask and flags of the first exactly, so a memory that
  // outlived the shutdown would match and the layout would be skipped.
  shutDown();
  startEnergy();
  setCanvas(1000, 430);
  // Without this difference the last two checks would pass even if the second layout placed
  // nothing.
  ASSERT_NE(x("energy_impulse_plus"), plus) << "created at its design place";
  ASSERT_NE(x("energy_title"), title);
  CLIENTLAYOUTENERGYALLOCATION(4095, false, false, nullptr);
  EXPECT_EQ(x("energy_impulse_plus"), plus);
  EXPECT_EQ(x("energy_title"), title);
}

TEST_F(EnergyLayout, ThePromptLayout) {
  startEnergy();
  const struct {
    int64_t width, height;
    int64_t panelx, panely, panelw, yesx, yesy, yesw, yesh;
  } cases[] = {
      {1280, 720, 390, 238, 500, 478, 344, 124, 36},
      {1920, 1080, 710, 418, 500, 798, 524, 124, 36},
      {1000, 600, 250, 208, 500, 338, 314, 124, 46},  // centred, taller buttons
      {390, 844, 16, 330, 358, 32, 452, 159, 46},     // narrow: W - 32 below 500
      {531, 400, 16, 108, 499, 32, 230, 229, 46},
  };
  for (const auto& c : cases) {
    setCanvas(c.width, c.height);
    CLIENTLAYOUTENERGYCONFIRMATION();
    EXPECT_EQ(x("energy_confirm_fill"), c.panelx) << c.width;
    EXPECT_EQ(y("energy_confirm_border"), c.panely) << c.width;
    EXPECT_EQ(w("energy_confirm_fill"), c.panelw) << c.width;
    EXPECT_EQ(h("energy_confirm_fill"), 184) << c.width;
    EXPECT_EQ(x("energy_destruct_yes"), c.yesx) << c.width;
    EXPECT_EQ(y("energy_destruct_yes"), c.yesy) << c.width;
    EXPECT_EQ(w("energy_destruct_no"), c.yesw) << c.width;
    EXPECT_EQ(h("energy_destruct_no"), c.yesh) << c.width;
    EXPECT_EQ(w("energy_confirm_backdrop_fill"), c.width);
    EXPECT_EQ(h("energy_confirm_backdrop_fill"), c.height);
  }
}

TEST_F(EnergyLayout, PhoneRowsArePrefixedAndRowsOffThePageLoseTheirButtons) {
  startEnergy();
  // Every button is made visible first, so the sensor pair can be hidden by nothing but the call
  // under test.
  SETENERGYALLOCATIONWIDGETSACTIVE(true);
  SETLABELCAPTION("energy_operational_0", "90%");
  SETLABELCAPTION("energy_quantity_0", "3");
  SETLABELCAPTION("energy_required_0", "-4");
  SETLABELCAPTION("energy_allocated_0", "8");
  // The mask has row 0 alone. The call adds its prefixes to the texts the labels already hold,
  // which is why they are set first; the allocated number is left bare.
  CLIENTAPPLYPHONEENERGYROWS(1);
  EXPECT_EQ(text("energy_operational_0"), "Op 90%");
  EXPECT_EQ(text("energy_quantity_0"), "Qty 3");
  EXPECT_EQ(text("energy_required_0"), "Cost -4");
  EXPECT_EQ(text("energy_allocated_0"), "8");
  EXPECT_FALSE(visibleFlag("energy_sensor_plus"));
  EXPECT_FALSE(visibleFlag("energy_sensor_minus"));
  EXPECT_TRUE(visibleFlag("energy_impulse_plus"));
}

// The phone screen in the frame: twelve rows, three a page, and "Next". The
// headless window stays 1280 x 720, so the canvas and the phone layout are
// set where the screen fit would set them, at the start of the screen's
// layout block (after the frame's own fit, which sees the desktop window).
TEST_F(EnergyLayout, ThePhoneScreenPagesWithNext) {
  startEnergy();
  // Replaces the screen's layout step with one that forces the phone flags and canvas, then runs
  // the screen's own code, so all but the fit is the real path.
  CLIENTHOOK.SCREENS[CLIENTSCREENINDEX(SCREENENERGYALLOCATION)].LAYOUT = [] {
    CLIENT.FRAME.ENERGYPHONELAYOUT = -1;
    CLIENT.FRAME.ENERGYCOMPACTLAYOUT = -1;
    setCanvas(380, 430);
    CLIENTENERGYSCREENPRESENT();
  };
  enterCruiserMatch();
  frame();
  EXPECT_EQ(text("energy_page_status"), "Page 1 of 4");
  EXPECT_EQ(text("energy_subtitle"), "Allocate power before beginning operations.");
  EXPECT_TRUE(visibleFlag("energy_impulse_plus"));
  EXPECT_FALSE(visibleFlag("energy_deflector_plus"));  // row 3: the second page
  EXPECT_FALSE(enabled("energy_page_previous"));
  EXPECT_EQ(text("energy_operational_0").rfind("Op ", 0), 0u) << text("energy_operational_0");
  // A press of "Next" as the input block sees it after the GUI's pass.
  BUTTON_ACTIVATE(widget("energy_page_next"));
  CLIENTENERGYSCREENINPUT();
  // The stored value is the first row of the page, not the page number: three rows a page make the
  // second page 3.
  EXPECT_EQ(CLIENT.ENERGYPHONEPAGE, 3);
  frame();
  EXPECT_EQ(text("energy_page_status"), "Page 2 of 4");
  EXPECT_TRUE(visibleFlag("energy_deflector_plus"));
  EXPECT_FALSE(visibleFlag("energy_impulse_plus"));
  EXPECT_TRUE(enabled("energy_page_previous"));
  // Another ship starts on the first page.
  CLIENT.ENERGYPHONEPAGEKEY = 5;
  // The stored key no longer matches the one for the ship that is allocating, so the frame drops
  // the stored first row 3 and starts from 0.
  frame();
  EXPECT_EQ(text("energy_page_status"), "Page 1 of 4");
}

}  // namespace

namespace {

// Tab follows the table's rows from the top down ("-" before "+" along a
// row), on every layout, and reaches the screen's actions after them.
TEST_F(EnergyLayout, TabFollowsTheRowsFromTheTopDown) {
  struct Case { const char* what; int64_t width, height; bool phone; };
  const Case cases[] = {
      {"desktop", 1280, 720, false},
      {"compact side by side", 844, 390, false},
      {"phone page", 390, 844, true},
  };
  startEnergy();
  enterCruiserMatch();  // every row fitted, the buttons shown
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CLIENTENERGYLAYOUTFORGET();
    setCanvas(c.width, c.height);
    ENERGYPHONEPAGE page;
    CLIENTMEASUREENERGYPHONEPAGE(c.height, 4095, false, 0, page);
    // The three calls differ in what they pass: the phone gives the page and its mask with
    // stacking on, the other two give all twelve rows and no page.
    CLIENTLAYOUTENERGYALLOCATION(c.phone ? page.VISIBLEROWS : 4095, false, c.phone, c.phone ? &page : nullptr);
    GUI_PREPAREUPDATEFRAME();  // the pass that makes the shown widgets live
    GUI_UPDATEALL(-1, 0, -1, 0);
    std::vector<int64_t> rows;  // 2 * row, plus one for "+"
    int64_t done = -1, at = 0;
    for (const WIDGET_STRUCT_* w : focusCycle(80)) {
      const std::string id(GUITEXT_VIEW(w->NAME));
      for (int64_t row = 0; row < ENERGYROWCOUNT; ++row) {
        const std::string stem = CLIENTENERGYWIDGETSTEM(row);
        if (id == stem + "_minus") rows.push_back(2 * row);
        if (id == stem + "_plus") rows.push_back(2 * row + 1);
      }
      if (id == "energy_begin_ops") done = at;
      ++at;
    }
    // With fewer than four stops the order check below would prove next to nothing, so an almost
    // empty cycle fails here.
    ASSERT_GE(rows.size(), 4u);
    // Row 0 gives 0 and 1, row 1 gives 2 and 3, and so on. The strict comparison also fails if one
    // button is met twice in the cycle.
    for (size_t i = 1; i < rows.size(); ++i) EXPECT_LT(rows[i - 1], rows[i]) << "stop " << i;
    EXPECT_EQ(rows[0] % 2, 0) << "the first row's \"-\" first";
    // The position counts all stops, the other widgets included, so at least as many stops as
    // there are row buttons come before this one. It stays -1, and fails, if the cycle does not
    // reach the button.
    EXPECT_GE(done, static_cast<int64_t>(rows.size())) << "DONE after the rows";
  }
}

}  // namespace
