// The energy screen's widgets and the shared dialogs as created at start-up,
// and the groups that show and hide them.
#include <gtest/gtest.h>

#include <vector>

#include "client/presentation/backdrops.h"
#include "client/screens/energymodel.h"
#include "client/screens/operations.h"
#include "energyfixture.h"
#include "client/campaign/reportbutton.h"
#include "gui/core/anchors.h"
#include "gui/core/update.h"
#include "gui/core/guialloc.h"
#include "gui/widgets/themeframe.h"
#include "platform/text.h"

namespace {

using EnergyWidgets = EnergyScreenTest;

// Starts the client on the energy screen and checks the widgets it registers against literal
// tables of ids, positions, sizes and captions, then drives the functions that show, hide,
// recaption and resize them. Widgets are looked up by id, while checks of creation order walk the
// linked widget list into a vector of names and compare positions in it. Hooks that add to
// start-up have to be installed before start-up runs, because the widgets are created there. The
// tests that refuse allocations put the hook back to null right after the call under test.
std::vector<std::string> registryNames() {
  std::vector<std::string> names;
  // The name is copied by its LENGTH, so it needs no terminator. A widget with null BYTES still
  // adds an empty entry, which keeps each index equal to the widget's place in the list.
  for (WIDGET_STRUCT_* w = WIDGET_LIST_HEAD; w; w = w->NEXT)
    names.emplace_back(w->NAME.BYTES ? std::string(w->NAME.BYTES, static_cast<size_t>(w->NAME.LENGTH)) : "");
  return names;
}

// Gives the position of the first entry equal to the id, or -1 when there is none. Since -1 is
// below every real position, a caller that compares positions should also know that the widget
// exists.
int64_t indexOf(const std::vector<std::string>& names, std::string_view id) {
  for (size_t i = 0; i < names.size(); ++i)
    if (names[i] == id) return static_cast<int64_t>(i);
  return -1;
}

TEST_F(EnergyWidgets, SixtyRowLabelsAtTheirRows) {
  startEnergy();
  // Prefixes and xs are paired by index and stand in creation order, not left to right: the
  // allocated column at 606 is created before the required column at 442.
  const char* const prefixes[5] = {"energy_system_", "energy_operational_", "energy_quantity_", "energy_allocated_",
                                   "energy_required_"};
  const int64_t xs[5] = {60, 310, 382, 606, 442};
  const auto names = registryNames();
  // Starting at -1 lets the very first label pass the order check even if it is at position 0 of
  // the list.
  int64_t previous = -1;
  for (int64_t r = 0; r < 12; ++r)
    for (int c = 0; c < 5; ++c) {
      const std::string id = prefixes[c] + std::to_string(r);
      const WIDGET_STRUCT_* w = widget(id);
      ASSERT_NE(w, nullptr) << id;
      EXPECT_TRUE(LABEL_ISLABEL(w)) << id;
      EXPECT_EQ(w->X, xs[c]) << id;
      // Rows are 31 apart: row 0 is at 182 and row 11 at 182 + 341 = 523.
      EXPECT_EQ(w->Y, 182 + 31 * r) << id;
      // Counting over the whole list catches a second widget with the same id, which a lookup by
      // id would not reveal.
      EXPECT_EQ(std::count(names.begin(), names.end(), id), 1) << id;
      const int64_t at = indexOf(names, id);
      EXPECT_GT(at, previous) << id;  // row by row, five labels each
      previous = at;
    }
  // Row numbers are written without padding and ids must match whole, so neither a leading zero
  // nor an extra digit may find a row's label.
  EXPECT_EQ(widget("energy_system_012"), nullptr);
  EXPECT_EQ(widget("energy_system_00"), nullptr);
}

// The buttons are created in a different order from the rows they stand in, so the test keeps two
// arrays: order holds the stems as created, and rows the screen row of each.
TEST_F(EnergyWidgets, TwentyFourButtonsPlusFirstInTheirOrder) {
  startEnergy();
  const char* const order[12] = {"impulse", "transporter", "tractor", "pulser",  "disruptor", "plasma",
                                 "deflector", "warp",     "photon",  "sensor", "masking",   "damcon"};
  const int64_t rows[12] = {0, 5, 6, 7, 11, 10, 3, 9, 8, 1, 2, 4};
  const auto names = registryNames();
  int64_t previous = -1;
  for (int i = 0; i < 12; ++i) {
    const std::string stem = std::string("energy_") + order[i];
    // The two lookups are checked as a round trip: entry i gives a row, and that row gives back
    // the stem. For i = 1 the row is 5 and the stem "energy_transporter", so its buttons are at Y
    // 174 + 155 = 329.
    EXPECT_EQ(ENERGYBUTTONROWORDER[i], rows[i]);
    EXPECT_EQ(CLIENTENERGYWIDGETSTEM(rows[i]), stem);
    for (const char* suffix : {"_plus", "_minus"}) {
      const std::string id = stem + suffix;
      const WIDGET_STRUCT_* w = widget(id);
      ASSERT_NE(w, nullptr) << id;
      // The character after the underscore tells the two suffixes apart: 'p' is the plus at 650,
      // otherwise it is the minus at 530.
      EXPECT_EQ(w->X, suffix[1] == 'p' ? 650 : 530) << id;
      EXPECT_EQ(w->Y, 174 + 31 * rows[i]) << id;
      EXPECT_EQ(w->WIDTH, 44);
      EXPECT_EQ(w->HEIGHT, 28);
      EXPECT_EQ(text(id), suffix[1] == 'p' ? "+" : "-");
      const int64_t at = indexOf(names, id);
      // Plus, then its minus, pair after pair.
      if (previous >= 0) {
        // This is stricter than the check on the labels: the 24 buttons must be direct neighbours
        // in the list, so a widget registered between any two of them fails here. The first button
        // has no predecessor and is skipped.
        EXPECT_EQ(at, previous + 1) << id;
      }
      previous = at;
    }
  }
}

// One expected widget. A negative w leaves both width and height unchecked, and a null caption
// leaves the text unchecked. Zero sizes and an empty caption are real expectations and are
// compared.
struct Placed {
  const char* id;
  int64_t x, y, w, h;
  const char* caption;
};

TEST_F(EnergyWidgets, TheRestOfTheScreenAndTheSharedDialogs) {
  startEnergy();
  const Placed table[] = {
      {"energy_allocation_panel_fill", 36, 88, 700, 510, nullptr},
      {"energy_summary_panel_border", 760, 88, 480, 258, nullptr},
      {"energy_help_panel_fill", 36, 620, 700, 64, nullptr},
      {"energy_title", 36, 28, -1, -1, "Vardane Command - Power Allocation"},
      {"energy_operational_heading", 310, 124, -1, -1, "% OP"},
      {"energy_required_heading", 442, 124, -1, -1, "COST"},
      {"energy_unallocated_label", 60, 148, -1, -1, "Unallocated reserve"},
      {"energy_available_value", 1110, 232, -1, -1, ""},
      {"energy_help_detail", 60, 652, -1, -1,
       "Click - or + to decrease or increase each system's ENERGY allocation."},
      {"energy_begin_ops", 784, 270, 200, 44, "DONE"},
      {"energy_mission_power", 784, 270, 200, 44, "Auto power"},
      {"energy_page_previous", 0, 0, 0, 0, "Previous"},
      {"energy_destruct", 1010, 270, 200, 44, "Self-Destruct"},
      {"ops_map_view", 0, 0, 0, 0, "Map view"},
      {"map_fit", 0, 0, 0, 0, "Fit map"},
      {"energy_confirm_backdrop_fill", 0, 0, 1280, 720, nullptr},
      {"energy_confirm_fill", 390, 238, 500, 184, nullptr},
      {"energy_confirm_title", 462, 272, -1, -1, "Confirm self-destruct sequence?"},
      {"energy_destruct_yes", 478, 344, 124, 36, "YES (Y)"},
      {"energy_destruct_no", 678, 344, 124, 36, "NO (N)"},
      {"scenario_exit_title", 56, 512, -1, -1, "CONFIRM Quit game"},
      {"scenario_exit_yes", 210, 542, 108, 32, "[ YES ]"},
      {"scenario_exit_no", 338, 542, 108, 32, "[ NO ]"},
      {"match_result_panel_fill", 356, 250, 568, 184, nullptr},
      {"match_result_title", 486, 280, -1, -1, "MATCH COMPLETE"},
      {"match_result_return", 546, 364, 188, 38, "Return to Custom Game"},
  };
  for (const Placed& p : table) {
    const WIDGET_STRUCT_* w = widget(p.id);
    ASSERT_NE(w, nullptr) << p.id;
    EXPECT_EQ(w->X, p.x) << p.id;
    EXPECT_EQ(w->Y, p.y) << p.id;
    // Only w decides whether the size is checked, so a row that gives a width must give its height
    // as well.
    if (p.w >= 0) {
      EXPECT_EQ(w->WIDTH, p.w) << p.id;
      EXPECT_EQ(w->HEIGHT, p.h) << p.id;
    }
    // The test is on the pointer, not the text: "energy_available_value" has the caption "" and so
    // must really be empty after start-up.
    if (p.caption) {
      EXPECT_EQ(text(p.id), p.caption) << p.id;
    }
  }
  // The mission power button shares DONE's rectangle and is hidden at once;
  // the map buttons and the chart button are hidden too.
  EXPECT_FALSE(visibleFlag("energy_mission_power"));
  EXPECT_FALSE(visibleFlag("ops_map_view"));
  EXPECT_FALSE(visibleFlag("map_fit"));
  EXPECT_FALSE(visibleFlag("energy_campaign_chart"));
  EXPECT_FALSE(visibleFlag("scenario_exit_fill"));
  EXPECT_FALSE(visibleFlag("scenario_exit_yes"));
  // The map buttons' group comes last: after every energy widget.
  const auto names = registryNames();
  EXPECT_GT(indexOf(names, "ops_map_view"), indexOf(names, "energy_destruct"));
  // The shared dialogs are registered ahead of the transparent ones, here shown by the last button
  // of the match result against the halt dialog.
  EXPECT_LT(indexOf(names, "match_result_return"), indexOf(names, "ops_halt_backdrop_fill"));
}

// The self-destruct prompt's members are direct children of its backdrop;
// the energy screen's own "energy_destruct" is not.
TEST_F(EnergyWidgets, TheBackdropsGatherTheirDialogs) {
  startEnergy();
  WIDGET_STRUCT_* confirm = widget("energy_confirm_backdrop_fill");
  for (const char* id : {"energy_confirm_fill", "energy_confirm_border", "energy_confirm_title", "energy_confirm_ship",
                         "energy_destruct_yes", "energy_destruct_no"})
    EXPECT_EQ(widget(id)->PARENT, confirm) << id;
  EXPECT_EQ(widget("energy_destruct")->PARENT, nullptr);
  EXPECT_EQ(confirm->PARENT, nullptr);
  // The dialog exists from start-up on but stays hidden until it is made active.
  EXPECT_FALSE(confirm->VISIBLE);
  WIDGET_STRUCT_* result = widget("match_result_backdrop_fill");
  for (const char* id : {"match_result_panel_fill", "match_result_title", "match_result_detail", "match_result_return"})
    EXPECT_EQ(widget(id)->PARENT, result) << id;
  // The scenario exit panel is no backdrop dialog.
  EXPECT_EQ(widget("scenario_exit_yes")->PARENT, nullptr);
  // The transparent dialogs: not their own children, anchored to all edges.
  WIDGET_STRUCT_* halt = widget("ops_halt_backdrop_fill");
  ASSERT_NE(halt, nullptr);
  EXPECT_EQ(halt->PARENT, nullptr);
  EXPECT_EQ(halt->ANCHORS, 15);
  EXPECT_EQ(halt->WIDTH, 1280);
  EXPECT_EQ(halt->HEIGHT, 720);
  // Without a render function the halt dialog's root paints nothing itself, although it spans the
  // whole 1280 x 720 canvas.
  EXPECT_EQ(halt->RENDER, nullptr);
  EXPECT_FALSE(halt->VISIBLE);
  ASSERT_NE(widget("ops_critical_backdrop_fill"), nullptr);
}

TEST_F(EnergyWidgets, AWidgetInsideAPanelEndsUpADirectChildOfItsBackdrop) {
  // Static because the lambda captures nothing and can still name a local of static storage.
  static WIDGET_STRUCT_* panel;
  // Has to be set before startEnergy(), which runs the creation hooks and then leaves the parents
  // as checked below.
  CLIENTHOOK.CREATEWIDGETS[CLIENTCREATEOPERATIONS] = [] {
    WIDGET_STRUCT_* backdrop = RECTWIDGET_CREATE("turn_backdrop_fill", 0, 0, 1280, 720, 0xFF080E18, -1);
    GUI_ADDWIDGET(backdrop);
    panel = THEMEFRAME_CREATE("turn_frame", 300, 200, 400, 200, 0xFF121826, -1);
    GUI_ADDWIDGET(panel);
    WIDGET_STRUCT_* inside = THEMEFRAME_CREATE("turn_panel_fill", 10, 10, 100, 50, 0xFF121826, -1);
    GUI_ADDWIDGET(inside);
    // The nested parent is set on purpose: start-up must replace it with the backdrop, so that the
    // frame and the widget inside it end up as siblings.
    GUI_SETPARENT(inside, panel);
    // Created by another screen's hook, this label must still be gathered by the halt dialog,
    // whose id shares the "ops_halt_" prefix.
    GUI_ADDWIDGET(LABEL_CREATE("ops_halt_title", "Halted", 500, 300, 0xFFFFFFFF, 0));
  };
  startEnergy();
  EXPECT_EQ(widget("turn_panel_fill")->PARENT, widget("turn_backdrop_fill"));
  EXPECT_EQ(widget("turn_frame")->PARENT, widget("turn_backdrop_fill"));
  EXPECT_EQ(widget("ops_halt_title")->PARENT, widget("ops_halt_backdrop_fill"));
  // A gathered member has no anchors, while the backdrop itself is anchored to all four edges.
  EXPECT_EQ(widget("ops_halt_title")->ANCHORS, 0);
  EXPECT_EQ(widget("turn_backdrop_fill")->ANCHORS, 15);
}

TEST_F(EnergyWidgets, ShowingAVisibleDialogAgainNeitherRaisesNorStacks) {
  startEnergy();
  CLIENTSETBACKDROPDIALOGACTIVE("energy_confirm_backdrop_fill", true, true);
  EXPECT_EQ(WIDGET_MODAL_ROOT_STACK_COUNT, 1);
  CLIENTSETBACKDROPDIALOGACTIVE("match_result_backdrop_fill", true, true);
  EXPECT_EQ(WIDGET_MODAL_ROOT_STACK_COUNT, 2);
  // The list order is compared as a whole, so any raising of a widget shows up as a difference,
  // not only a change in the stack count.
  const auto before = registryNames();
  CLIENTSETBACKDROPDIALOGACTIVE("energy_confirm_backdrop_fill", true, true);
  EXPECT_EQ(WIDGET_MODAL_ROOT_STACK_COUNT, 2);
  EXPECT_EQ(registryNames(), before);  // not raised over the match result
  // The dialog being hidden is the one shown first, beneath the match result. Its root must leave
  // the stack from there, and the match result's root remains as the one counted.
  CLIENTSETBACKDROPDIALOGACTIVE("energy_confirm_backdrop_fill", false, true);
  EXPECT_EQ(WIDGET_MODAL_ROOT_STACK_COUNT, 1);
  EXPECT_FALSE(visibleFlag("energy_confirm_backdrop_fill"));
  // The transparent dialogs are shown without a modal root.
  CLIENTSETBACKDROPDIALOGACTIVE("ops_halt_backdrop_fill", true, false);
  EXPECT_EQ(WIDGET_MODAL_ROOT_STACK_COUNT, 1);
  EXPECT_TRUE(visibleFlag("ops_halt_backdrop_fill"));
  // An unknown id must leave the modal stack as it was.
  CLIENTSETBACKDROPDIALOGACTIVE("no_such_dialog", true, true);
  EXPECT_EQ(WIDGET_MODAL_ROOT_STACK_COUNT, 1);
}

// On a 1920 x 1080 canvas each shown backdrop covers it and its panel keeps
// its size, centred.
TEST_F(EnergyWidgets, AResizedCanvasKeepsTheDialogsCentred) {
  startEnergy();
  CLIENTSETBACKDROPDIALOGACTIVE("match_result_backdrop_fill", true, true);
  setCanvas(1920, 1080);
  GUI_SETVIEWPORTSIZE(1920, 1080);  // as the frame does from the canvas
  const WIDGET_STRUCT_* backdrop = widget("match_result_backdrop_fill");
  EXPECT_EQ(backdrop->X, 0);
  EXPECT_EQ(backdrop->Y, 0);
  EXPECT_EQ(backdrop->WIDTH, 1920);
  EXPECT_EQ(backdrop->HEIGHT, 1080);
  const WIDGET_STRUCT_* panel = widget("match_result_panel_fill");
  EXPECT_EQ(panel->WIDTH, 568);
  EXPECT_EQ(panel->HEIGHT, 184);
  // Half of the added canvas goes to each side: (1920 - 1280) / 2 = 320 and (1080 - 720) / 2 =
  // 180, which puts the panel at 676, 430.
  EXPECT_EQ(panel->X, 356 + 320);
  EXPECT_EQ(panel->Y, 250 + 180);
}

// The first transparent dialog refused its record: start-up ends.
TEST_F(EnergyWidgets, ARefusedTransparentDialogEndsStartUp) {
  // The statement runs in a child process, since start-up is expected to exit with code 1. The
  // message is matched against what the child writes to stderr.
  EXPECT_EXIT(
      {
        CLIENTINSTALLENERGYSCREEN();
        CLIENTHOOK.CREATETACTICALPROMPTS = [] {
          // Allocation is refused only around the tactical prompts, so that everything created
          // earlier in start-up succeeds and the exit can be traced to this step.
          GUI_SETALLOCATIONHOOK([] { return false; });
          const bool made = CLIENTCREATETACTICALPROMPTS();
          GUI_SETALLOCATIONHOOK(nullptr);
          return made;
        };
        CLIENTSTARTUP();
      },
      ::testing::ExitedWithCode(1), "Could not create tactical prompt widgets.");
}

TEST_F(EnergyWidgets, ARefusedRecordRegistersNothing) {
  startEnergy();
  // Set only after startEnergy(), whose own widgets need their records.
  GUI_SETALLOCATIONHOOK([] { return false; });
  const bool made = CLIENTADDTRANSPARENTDIALOG("ops_spare_backdrop_fill", "ops_spare_", 1280, 720);
  GUI_SETALLOCATIONHOOK(nullptr);
  EXPECT_FALSE(made);
  EXPECT_EQ(widget("ops_spare_backdrop_fill"), nullptr);
}

TEST_F(EnergyWidgets, ThePresentationGroup) {
  startEnergy();
  // The second argument is a mask with one bit per row: 4095 is twelve set bits, rows 0 to 11.
  // Showing everything first makes the hiding in the next call a real change.
  SETENERGYALLOCATIONPRESENTATIONWIDGETSACTIVE(true, 4095);
  // Inactive wins over the mask: 5 names rows 0 and 2, yet they must be hidden with the rest.
  SETENERGYALLOCATIONPRESENTATIONWIDGETSACTIVE(false, 5);
  for (int r = 0; r < 12; ++r) EXPECT_FALSE(visibleFlag("energy_system_" + std::to_string(r))) << r;
  EXPECT_FALSE(visibleFlag("energy_title"));
  // An empty mask hides the row labels only; panels, headings and the summary values do not depend
  // on it.
  SETENERGYALLOCATIONPRESENTATIONWIDGETSACTIVE(true, 0);
  for (int r = 0; r < 12; ++r) {
    EXPECT_FALSE(visibleFlag("energy_system_" + std::to_string(r))) << r;
    EXPECT_FALSE(visibleFlag("energy_required_" + std::to_string(r))) << r;
  }
  for (const char* id : {"energy_allocation_panel_fill", "energy_summary_heading", "energy_main_value",
                         "energy_system_heading", "energy_help_detail", "energy_unallocated_value"})
    EXPECT_TRUE(visibleFlag(id)) << id;
  // The mask is 8, so row 3 is shown and its neighbour, row 4, is not.
  SETENERGYALLOCATIONPRESENTATIONWIDGETSACTIVE(true, 1 << 3);
  EXPECT_TRUE(visibleFlag("energy_allocated_3"));
  EXPECT_FALSE(visibleFlag("energy_allocated_4"));
}

TEST_F(EnergyWidgets, TheAllocationGroup) {
  startEnergy();
  // These five are made active first, so that finding them hidden afterwards proves that the group
  // call did it.
  for (const char* id : {"energy_page_previous", "energy_page_next", "energy_page_status", "energy_mission_power",
                         "energy_campaign_chart"})
    SETWIDGETACTIVE(id, -1);
  SETENERGYALLOCATIONWIDGETSACTIVE(false);
  for (const char* id : {"energy_page_previous", "energy_page_next", "energy_page_status", "energy_mission_power",
                         "energy_campaign_chart", "energy_begin_ops", "energy_destruct", "energy_damcon_minus"})
    EXPECT_FALSE(visibleFlag(id)) << id;
  // Activating the group is not the reverse of hiding it: the ordinary buttons return, but these
  // five stay hidden.
  SETENERGYALLOCATIONWIDGETSACTIVE(true);
  for (const char* id : {"energy_page_previous", "energy_page_next", "energy_page_status", "energy_mission_power",
                         "energy_campaign_chart"})
    EXPECT_FALSE(visibleFlag(id)) << id;
  for (const char* id : {"energy_begin_ops", "energy_destruct", "energy_impulse_plus", "energy_damcon_minus"})
    EXPECT_TRUE(visibleFlag(id)) << id;
}

TEST_F(EnergyWidgets, TheDestructCaptionFallsBackWhereItDoesNotFit) {
  startEnergy();
  SETWIDGETBOUNDS("energy_destruct", 0, 0, 200, 44);
  CLIENTSETCAMPAIGNREPORTBUTTONCAPTION("energy_destruct", "Self-Destruct", "Destruct");
  EXPECT_EQ(text("energy_destruct"), "Self-Destruct");
  // The narrowest width that still takes the long caption is its text width plus 12. If the text
  // measured 100, a button of 112 would keep it and one of 111 would get the short caption.
  const int64_t width = BACKEND_GETTEXTWIDTH("Self-Destruct") + 12;
  SETWIDGETBOUNDS("energy_destruct", 0, 0, width, 44);
  CLIENTSETCAMPAIGNREPORTBUTTONCAPTION("energy_destruct", "Self-Destruct", "Destruct");
  EXPECT_EQ(text("energy_destruct"), "Self-Destruct");
  SETWIDGETBOUNDS("energy_destruct", 0, 0, width - 1, 44);
  CLIENTSETCAMPAIGNREPORTBUTTONCAPTION("energy_destruct", "Self-Destruct", "Destruct");
  EXPECT_EQ(text("energy_destruct"), "Destruct");
  SETWIDGETBOUNDS("energy_destruct", 0, 0, 0, 0);  // no size yet: the long caption
  CLIENTSETCAMPAIGNREPORTBUTTONCAPTION("energy_destruct", "Self-Destruct", "Destruct");
  EXPECT_EQ(text("energy_destruct"), "Self-Destruct");
  SETWIDGETBOUNDS("energy_destruct", 0, 0, 1, 44);  // the narrowest size there is
  CLIENTSETCAMPAIGNREPORTBUTTONCAPTION("energy_destruct", "Self-Destruct", "Destruct");
  EXPECT_EQ(text("energy_destruct"), "Destruct");
}

}  // namespace
