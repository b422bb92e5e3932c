// The four tactical dialogs' contents and layouts: the status dialog (score
// captions, current values, hidden rows, the phone layout and its reset,
// when it lays out again), the sensor report (range, power columns, captions,
// layouts), the transporter team dialog (default points, the guidance and
// the repair button, its layout) and the damage control plan (rows, limits,
// footer, commit caption, one or two columns).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/operations/damagecontrol.h"
#include "client/operations/dialogselect.h"
#include "client/operations/operationsstate.h"
#include "client/operations/sensorreport.h"
#include "client/operations/statusdialog.h"
#include "client/operations/statusreport.h"
#include "client/presentation/presentationstate.h"
#include "client/screens/energymodel.h"
#include "common/ascii.h"
#include "client/operations/transporterteam.h"
#include "client/presentation/widgetaccess.h"
#include "dialogsfixture.h"
#include "gui/core/anchors.h"
#include "gui/widgets/label.h"
#include "gui/widgets/listbox.h"
#include "platform/display.h"

namespace {

// Looks the widget up at each call, so a test reads the list's present data after every layout or
// update.
const LISTBOXDATA* scores() { return LISTBOX_DATA(GUI_FINDWIDGET("operations_status_scores")); }
// A missing item fails the calling test but does not stop it; the returned text is whatever the
// list left in it.
std::string item(int64_t i) {
  std::string text;
  EXPECT_TRUE(LISTBOX_GETITEM(GUI_FINDWIDGET("operations_status_scores"), i, &text));
  return text;
}
// The label's wrap width, 0 when it does not wrap.
int64_t wrap(std::string_view id) {
  const WIDGET_STRUCT_* w = GUI_FINDWIDGET(id);
  return static_cast<const LABELDATA*>(w->DATA)->WORDWRAP ? w->WIDTH : 0;
}

// ---- the status dialog ----

using StatusDialog = DialogsTest;

// Names up to 42 bytes stay whole. Longer ones keep at most 39 bytes and get three dots, which
// again makes 42. The tab parts the name from the score, which the list shows in its right column.
TEST_F(StatusDialog, ScoreCaptionCutsLongNamesBetweenCharacters) {
  struct CASE {
    std::string name, shown;
  };
  // The 43-letter name is the shortest one that is cut: 39 letters and "..." remain. The 42-letter
  // name beside it is the longest that is not.
  const std::string a39(39, 'a');
  const std::vector<CASE> cases = {
      {std::string(43, 'a'), a39 + "..."},
      {std::string(42, 'b'), std::string(42, 'b')},
      // 38 letters and a two-byte letter straddling byte 39: cut before it.
      {std::string(38, 'c') + "\xC3\xA9" + "xxxx", std::string(38, 'c') + "..."},
  };
  for (const CASE& c : cases) {
    OPERATIONSSTATUSSCORE row;
    row.SHIPNAME = c.name;
    row.COMBATSCORE = -5;
    EXPECT_EQ(OPERATIONSSTATUSSCORECAPTION(row), c.shown + "\t-5") << c.name;
  }
}

TEST_F(StatusDialog, OpenFillsTheListAndTheUpdateTheRows) {
  // 100 at 25 % damage leaves 75, expected below as "+75" with a sign because it is power
  // supplied. The deflector bank's 12 is power used and has no sign.
  ship().MAINPOWER = 100;
  ship().CONDITION[MAINPOWER].DAMAGE = 25;
  ship().ENERGY.BANKS[ship().DEFLECTORBANK].ALLOCATED = 12;
  ASSERT_TRUE(OPERATIONSSTATUSOPEN(game(), OPERATIONSSTATUSRETURNOPERATIONS));
  EXPECT_EQ(OPERATIONSSTATE.OPERATIONSSTATUSMODALACTIVE, -1);
  EXPECT_EQ(OPERATIONSSTATE.OPERATIONSSTATUSDISMISSARMED, 0);
  // The score list is already filled when the open returns, before any update has run; the system
  // rows get their captions from the update below.
  ASSERT_EQ(LISTBOX_GETITEMCOUNT(GUI_FINDWIDGET("operations_status_scores")), 2);
  EXPECT_EQ(item(0), "Resolute\t" + std::to_string(GAMEGETCOMBATSCOREFORSHIP(game(), 0)));
  EXPECT_EQ(item(1).substr(0, 6), "Vigil\t");
  UPDATEOPERATIONSSTATUSWIDGETS(game(), CLIENT.SHELLTHEMEPROFILE);
  EXPECT_TRUE(shown("operations_status_backdrop"));
  EXPECT_EQ(caption("operations_status_title"), "OPERATIONS STATUS");
  EXPECT_EQ(caption("operations_status_ship"), "Ship: Resolute");
  EXPECT_EQ(caption("operations_status_footer"), "Press any key to return to Operations.");
  EXPECT_EQ(caption("operations_status_name_0"), "Main Reactor");
  EXPECT_EQ(caption("operations_status_condition_0"), "75%");
  EXPECT_EQ(caption("operations_status_current_0"), "+75");
  // Row 5, not device kind 5: the shields are kind 7 and come sixth in the report's fixed order.
  EXPECT_EQ(caption("operations_status_name_5"), "Shields");
  EXPECT_EQ(caption("operations_status_current_5"), "12");
  EXPECT_EQ(caption("operations_status_name_15"), "Hull Structure");
  // The hull has a condition but no current value, so its label is empty and not "0".
  EXPECT_EQ(caption("operations_status_current_15"), "");
  // The own content's list colours are the shell profile's theme words.
  EXPECT_EQ(scores()->BACKGROUNDCOLOR, CLIENT.SHELLTHEMEPROFILE.THEME.PANEL);
  EXPECT_EQ(scores()->SELECTEDTEXTCOLOR, CLIENT.SHELLTHEMEPROFILE.THEME.HIGHLIGHTTEXT);
  // The earlier game's wording and colours.
  PRESENTATION.CONTENTSELECTION = 0;
  // The dialog is not opened again. The wording and the list colours follow CONTENTSELECTION at
  // each update, while the report stays the same.
  UPDATEOPERATIONSSTATUSWIDGETS(game(), CLIENT.SHELLTHEMEPROFILE);
  EXPECT_EQ(caption("operations_status_title"), "MORVEK OPERATIONS STATUS");
  EXPECT_EQ(caption("operations_status_system_heading"), "DEVICE");
  EXPECT_EQ(caption("operations_status_current_heading"), "ON?");
  EXPECT_EQ(caption("operations_status_footer"), "Strike any key to return to Operations.");
  EXPECT_EQ(caption("operations_status_name_0"), "Main Power");
  // The earlier wording uses fixed colour words here in place of the shell profile's theme.
  EXPECT_EQ(scores()->BACKGROUNDCOLOR, 0xFF121826u);
  EXPECT_EQ(scores()->BORDERCOLOR, 0xFF5F7DA5u);
  EXPECT_EQ(scores()->SELECTIONCOLOR, 0xFF284669u);
}

TEST_F(StatusDialog, FiveRowsHideTheRest) {
  // Kinds 2 and 3, the main and auxiliary power, are left out of this list and stay installed, so
  // two rows remain. Kind 10 has no row in any case.
  for (int64_t k : {0, 1, 4, 5, 6, 7, 8, 9, 11, 12, 13, 14, 15, 16}) ship().CONDITION[k].INSTALLED = 0;
  ASSERT_TRUE(OPERATIONSSTATUSOPEN(game(), OPERATIONSSTATUSRETURNOPERATIONS));
  ASSERT_EQ(OPERATIONSSTATE.OPERATIONSSTATUSREPORT.SYSTEMROWCOUNT, 2);
  // Bringing back kinds 0, 1 and 4 makes 2 + 3 = 5 rows. The report is a snapshot, so it takes
  // another open to rebuild it.
  ship().CONDITION[0].INSTALLED = ship().CONDITION[1].INSTALLED = ship().CONDITION[4].INSTALLED = 1;
  ASSERT_TRUE(OPERATIONSSTATUSOPEN(game(), OPERATIONSSTATUSRETURNOPERATIONS));
  ASSERT_EQ(OPERATIONSSTATE.OPERATIONSSTATUSREPORT.SYSTEMROWCOUNT, 5);
  UPDATEOPERATIONSSTATUSWIDGETS(game(), CLIENT.SHELLTHEMEPROFILE);
  // There are 16 sets of row labels whatever the report holds; the update has to hide sets 5 to
  // 15, or text from a longer report could stay visible.
  for (int64_t i = 0; i < 16; ++i) {
    EXPECT_EQ(shown("operations_status_name_" + std::to_string(i)), i < 5) << i;
    EXPECT_EQ(shown("operations_status_current_" + std::to_string(i)), i < 5) << i;
  }
}

TEST_F(StatusDialog, OpenRefusals) {
  EXPECT_FALSE(OPERATIONSSTATUSOPEN(game(), OPERATIONSSTATUSRETURNREPAIRPLAN)) << "the return to the repair plan needs the open repair plan";
  // The repair plan must be open before the status dialog can name it as the place to return to.
  ASSERT_TRUE(DAMAGECONTROLOPEN(game(), 0));
  EXPECT_TRUE(OPERATIONSSTATUSOPEN(game(), OPERATIONSSTATUSRETURNREPAIRPLAN));
  UPDATEOPERATIONSSTATUSWIDGETS(game(), CLIENT.SHELLTHEMEPROFILE);
  EXPECT_EQ(caption("operations_status_footer"), "Press any key to return to the repair plan.");
  // Closing clears the report and hides the widgets at once, without waiting for an update.
  OPERATIONSSTATUSCLOSE();
  EXPECT_EQ(OPERATIONSSTATE.OPERATIONSSTATUSREPORT.SHIPINDEX, -1);
  EXPECT_FALSE(shown("operations_status_backdrop"));
  game().PHASE = PHASE_ALLOCATION;
  // As in the report's own test, no available ship in this phase means no acting ship, and the
  // open must fail without marking the dialog active.
  for (int64_t i = 0; i < game().SHIPCOUNT; ++i) game().OPERATIONS.AVAILABLE[i] = 0;
  EXPECT_FALSE(OPERATIONSSTATUSOPEN(game(), OPERATIONSSTATUSRETURNOPERATIONS));
  EXPECT_EQ(OPERATIONSSTATE.OPERATIONSSTATUSMODALACTIVE, 0);
}

TEST_F(StatusDialog, AShipNoLongerActiveClosesItAtTheNextUpdate) {
  ASSERT_TRUE(OPERATIONSSTATUSOPEN(game(), OPERATIONSSTATUSRETURNOPERATIONS));
  // This update runs with the ship still active, so the closing seen below can only come from the
  // update after the flag is cleared.
  UPDATEOPERATIONSSTATUSWIDGETS(game(), CLIENT.SHELLTHEMEPROFILE);
  game().WORLD.OBJECTS[ship().WORLDOBJECT].ACTIVE = 0;
  UPDATEOPERATIONSSTATUSWIDGETS(game(), CLIENT.SHELLTHEMEPROFILE);
  EXPECT_EQ(OPERATIONSSTATE.OPERATIONSSTATUSMODALACTIVE, 0);
  EXPECT_EQ(OPERATIONSSTATE.OPERATIONSSTATUSREPORT.SHIPINDEX, -1);
  EXPECT_FALSE(shown("operations_status_backdrop"));
}

TEST_F(StatusDialog, PhoneLayoutAndItsResetOnTheFullCanvas) {
  canvas(380, 600);
  // The argument is the number of system rows. Ten rows of 18 from y 118 end at 298, and the score
  // heading follows 10 below, at 308.
  CLIENTLAYOUTOPERATIONSSTATUS(10);
  EXPECT_EQ(bounds("operations_status_panel_fill"), (MENURECT{10, 10, 360, 580}));
  EXPECT_EQ(at("operations_status_title"), (MENURECT{20, 20, 0, 0}));
  EXPECT_EQ(at("operations_status_name_9"), (MENURECT{20, 118 + 9 * 18, 0, 0}));
  EXPECT_EQ(at("operations_status_condition_0"), (MENURECT{190, 118, 0, 0}));
  EXPECT_EQ(at("operations_status_score_heading"), (MENURECT{20, 308, 0, 0}));
  EXPECT_EQ(at("operations_status_score_value_heading"), (MENURECT{20 + 244, 330, 0, 0}));
  // F is the top of the close button: 600 - 20 - 44 = 536. The score list runs from 346 to 10
  // above it, so it is 180 high and takes whatever height the rows leave.
  const int64_t F = 600 - 20 - 44;
  EXPECT_EQ(bounds("operations_status_scores"), (MENURECT{20, 346, 340, F - 10 - 346}));
  // The right column is an offset from the list's left edge. The value heading above uses the same
  // 244 from x 20, and the two must change together.
  EXPECT_EQ(scores()->RIGHTCOLUMN, 244);
  EXPECT_EQ(scores()->ROWHEIGHT, 24);
  EXPECT_EQ(bounds("operations_status_close"), (MENURECT{380 - 20 - 158, F, 158, 44}));
  // 380 * 77 / 100 is 292 in whole numbers, so the wrap width is 262 and the line, which starts at
  // 20, ends at 282.
  EXPECT_EQ(wrap("operations_status_ship"), 380 * 77 / 100 - 20 - 10);
  // From x 20 a width of 172 ends at 192, which is 10 before the close button at 202.
  EXPECT_EQ(wrap("operations_status_footer"), 380 - 50 - 158);
  canvas(1280, 720);
  // Going back to the full canvas must undo what the phone layout set on the same widgets: the
  // column offset and the wrapping.
  CLIENTLAYOUTOPERATIONSSTATUS(10);
  EXPECT_EQ(scores()->RIGHTCOLUMN, 296);
  EXPECT_EQ(scores()->ROWHEIGHT, 24);
  for (const char* id : {"operations_status_detail", "operations_status_footer"}) EXPECT_EQ(wrap(id), 0) << id;
  // The ship's line still ends before the score, the full canvas's margin
  // short of it (the anchor pass, which puts both back, does not run here).
  EXPECT_EQ(wrap("operations_status_ship"),
            GUI_FINDWIDGET("operations_status_active_score")->X - GUI_FINDWIDGET("operations_status_ship")->X - 16);
}

TEST_F(StatusDialog, LaysOutAgainOnlyWhenSomethingChanged) {
  canvas(1000, 600);
  // Sixteen rows at 1000 x 600. The title's place is kept in a variable as the reference for the
  // checks on laying out again.
  CLIENTLAYOUTOPERATIONSSTATUS(16);
  const MENURECT title = at("operations_status_title");
  EXPECT_EQ(title, (MENURECT{32, 32, 0, 0}));
  EXPECT_EQ(at("operations_status_score_heading"), (MENURECT{1000 - 32 - 356, 56, 0, 0}));
  // Landscape: the panel 16 in from every edge, the scores beside the rows.
  const int64_t F = 600 - 32 - 44;
  // Here F is 600 - 32 - 44 = 524, so the list goes from 94 to 508 and is 414 high, 16 above the
  // button.
  EXPECT_EQ(bounds("operations_status_panel_fill"), (MENURECT{16, 16, 968, 568}));
  EXPECT_EQ(bounds("operations_status_scores"), (MENURECT{612, 94, 356, F - 16 - 94}));
  EXPECT_EQ(bounds("operations_status_close"), (MENURECT{1000 - 32 - 158, F, 158, 44}));
  // The title is moved by hand as a marker. It stays at (1, 1) if the next layout call does
  // nothing and returns to its place if the layout runs.
  SETWIDGETBOUNDS("operations_status_title", 1, 1, 0, 0);
  CLIENTLAYOUTOPERATIONSSTATUS(16);
  EXPECT_EQ(at("operations_status_title"), (MENURECT{1, 1, 0, 0})) << "an unchanged frame moves nothing";
  canvas(1001, 600);
  CLIENTLAYOUTOPERATIONSSTATUS(16);
  EXPECT_EQ(at("operations_status_title"), title) << "one pixel wider lays out again";
  SETWIDGETBOUNDS("operations_status_title", 1, 1, 0, 0);
  // The canvas and the row count are unchanged this time, so the raised generation alone must
  // cause the new layout. Otherwise places set by an anchor pass would stay.
  GUI_FINDWIDGET("operations_status_panel_fill")->LAYOUTGENERATION += 1;  // a new anchor pass
  CLIENTLAYOUTOPERATIONSSTATUS(16);
  EXPECT_EQ(at("operations_status_title"), title);
  // Stacked: W at least 560 and below H.
  canvas(600, 800);
  CLIENTLAYOUTOPERATIONSSTATUS(4);
  // In the stacked shape the condition column is at 54 % of the canvas: 600 * 54 / 100 = 324.
  EXPECT_EQ(at("operations_status_condition_0"), (MENURECT{600 * 54 / 100, 128, 0, 0}));
  // Four rows of 22 from y 128 end at 216, and the score heading is 16 below, at 232.
  EXPECT_EQ(at("operations_status_score_heading"), (MENURECT{32, 4 * 22 + 128 + 16, 0, 0}));
  const int64_t stackedF = 800 - 32 - 44;
  EXPECT_EQ(bounds("operations_status_panel_fill"), (MENURECT{16, 16, 568, 768}));
  // stackedF is 800 - 32 - 44 = 724, so the list, which starts at 270, is 438 high and spans the
  // full inner width of 600 - 64 = 536.
  EXPECT_EQ(bounds("operations_status_scores"), (MENURECT{32, 270, 536, stackedF - 16 - 270}));
  EXPECT_EQ(bounds("operations_status_close"), (MENURECT{600 - 32 - 158, stackedF, 158, 44}));
  // 559 wide is the phone's, 560 the stacked desktop's.
  canvas(559, 800);
  CLIENTLAYOUTOPERATIONSSTATUS(4);
  // The phone panel is 10 in from each edge, 559 - 20 = 539. One pixel wider it is 16 in, 560 - 32
  // = 528, and the list's row height goes from 24 to 16.
  EXPECT_EQ(bounds("operations_status_panel_fill"), (MENURECT{10, 10, 539, 780}));
  EXPECT_EQ(scores()->ROWHEIGHT, 24);
  canvas(560, 800);
  CLIENTLAYOUTOPERATIONSSTATUS(4);
  EXPECT_EQ(bounds("operations_status_panel_fill"), (MENURECT{16, 16, 528, 768}));
  EXPECT_EQ(scores()->ROWHEIGHT, 16);
}

// On every smaller canvas the "SCORE" heading stands over the scores and
// ends before the scroll bar.
TEST_F(StatusDialog, TheScoreColumnFitsItsListAtEveryShape) {
  ASSERT_TRUE(OPERATIONSSTATUSOPEN(game(), OPERATIONSSTATUSRETURNOPERATIONS));
  // The sizes include wide, upright and phone-wide canvases, so that each way of placing the
  // scores is measured against the real text width.
  const struct { int64_t w, h; } shapes[] = {{844, 390}, {1216, 562}, {1000, 600}, {640, 360}, {600, 800}, {380, 600}};
  for (const auto& c : shapes) {
    SCOPED_TRACE(std::to_string(c.w) + " x " + std::to_string(c.h));
    canvas(c.w, c.h);
    // This update is given the dialog already open and lays it out for the new canvas; no separate
    // layout call is made.
    UPDATEOPERATIONSSTATUSWIDGETS(game(), CLIENT.SHELLTHEMEPROFILE);
    const WIDGET_STRUCT_* list = W("operations_status_scores");
    const WIDGET_STRUCT_* heading = W("operations_status_score_value_heading");
    ASSERT_NE(list, nullptr);
    ASSERT_NE(heading, nullptr);
    EXPECT_EQ(heading->X, list->X + scores()->RIGHTCOLUMN);
    // The right limit is the list's edge less the scroll bar. A heading that passes it would stand
    // over the bar and not over the numbers.
    EXPECT_LE(heading->X + BACKEND_GETTEXTWIDTH(caption("operations_status_score_value_heading")),
              list->X + list->WIDTH - LISTBOX_SCROLLBARSIZE);
  }
  OPERATIONSSTATUSCLOSE();
}

// ---- the sensor report ----

using SensorReport = DialogsTest;

TEST_F(SensorReport, CaptionsInBothWordings) {
  struct CASE {
    int64_t kind;
    const char *own, *earlier;
  };
  // Indexed by device kind. Kind 10 and the numbers on either side of the range, -1 and 17, must
  // give the fallback caption instead of reading past a table.
  const std::vector<CASE> cases = {
      {0, "Transit Drive", "Warp Drive"},         {1, "Maneuver Drive", "Impulse Engines"},
      {2, "Main Reactor", "Main Power"},          {3, "Auxiliary Reactor", "Auxiliary Power"},
      {4, "Survey Array", "Sensors"},             {5, "Tow Field", "Tractor Beam"},
      {6, "Transfer Shuttles", "Transporters"},   {7, "Shields", "Deflectors"},
      {8, "Repair Crews", "Damage Control"},      {9, "Hull Structure", "Hull Structure"},
      {10, "Unknown System", "Unknown System"},   {11, "Pulse Cannons", "Pulsers"},
      {12, "Burst Missiles", "Photon Torpedoes"}, {13, "Arc Cannons", "Disruptors"},
      {14, "Plasma Launcher", "Plasma Torpedoes"}, {15, "Seeker Drones", "Drones"},
      {16, "Signal Masking", "Cloak"},            {-1, "Unknown System", "Unknown System"},
      {17, "Unknown System", "Unknown System"},
  };
  for (const CASE& c : cases) {
    PRESENTATION.CONTENTSELECTION = 1;
    EXPECT_EQ(CLIENTDEVICECONDITIONCAPTION(c.kind), c.own) << c.kind;
    PRESENTATION.CONTENTSELECTION = 0;
    EXPECT_EQ(CLIENTDEVICECONDITIONCAPTION(c.kind), c.earlier) << c.kind;
  }
}

// A system the energy screen allocates to reads the same in the reports,
// in both wordings, but for the reports' capital letters.
TEST_F(SensorReport, SystemsAreNamedAsTheEnergyScreenNamesThem) {
  // Raises the first letter and each letter after a space, so "transit drive" becomes "Transit
  // Drive"; the other letters stay, and a real difference in wording still fails.
  const auto titled = [](std::string text) {
    for (size_t i = 0; i < text.size(); ++i)
      if (i == 0 || text[i - 1] == ' ') text[i] = static_cast<char>(VDASCIIUPPER(text[i]));
    return text;
  };
  for (const int64_t selection : {1, 0}) {
    PRESENTATION.CONTENTSELECTION = selection;
    for (int64_t row = 0; row < ENERGYROWCOUNT; ++row) {
      SCOPED_TRACE(CLIENTENERGYROWCAPTION(row));
      // Goes through the row's device kind, because energy rows and device kinds are numbered
      // differently.
      EXPECT_EQ(CLIENTDEVICECONDITIONCAPTION(CLIENTENERGYROWDEVICEKIND(row)), titled(CLIENTENERGYROWCAPTION(row)));
    }
  }
  // Leaves the own wording selected, since the loop ends on the earlier one.
  PRESENTATION.CONTENTSELECTION = 1;
}

TEST_F(SensorReport, RangeRoundsHalvesToEven) {
  struct CASE {
    double x;
    const char* range;
  };
  // The texts fit distances of 12.5, 13.5 and 12.4. The first two tell the roundings apart: halves
  // to even give 12 and 14, while halves upward would give 13 and 14.
  for (const CASE& c : {CASE{112.5, "12"}, CASE{113.5, "14"}, CASE{112.4, "12"}}) {
    game().WORLD.OBJECTS[ship(1).WORLDOBJECT].X = c.x;
    ASSERT_TRUE(SENSORREPORTOPEN(game(), 1)) << c.x;
    UPDATESENSORREPORTWIDGETS(game());
    EXPECT_EQ(caption("sensor_report_ship"), std::string("Contact: Vigil    Range ") + c.range);
  }
}

TEST_F(SensorReport, PowerColumnWithAndWithoutAnalysis) {
  // A system without a bank is to read "N/A", which differs from a bank with nothing allocated.
  // The pulse cannons get 2 so that a real number can be checked too.
  ship(1).TRANSPORTERBANK = -1;
  ship(1).ENERGY.BANKS[ship(1).PULSERBANK].ALLOCATED = 2;
  ASSERT_TRUE(SENSORREPORTOPEN(game(), 1));
  UPDATESENSORREPORTWIDGETS(game());
  EXPECT_EQ(caption("sensor_report_title"), "TACTICAL SURVEY REPORT");
  std::vector<std::string> power;
  for (int64_t i = 0; i < OPERATIONSSTATE.SENSORREPORTSTATE.COUNT; ++i) {
    const std::string name = caption("sensor_report_name_" + std::to_string(i));
    power.push_back(caption("sensor_report_power_" + std::to_string(i)));
    // The named checks below make sense only when allocations are shown. If they were not, the
    // loop would check nothing, which is why the assertion after it requires them.
    if (OPERATIONSSTATE.SENSORREPORTSTATE.ALLOCATIONSSHOWN == 0) continue;
    if (name == "Transfer Shuttles") {
      EXPECT_EQ(power.back(), "N/A");
    }
    if (name == "Pulse Cannons") {
      EXPECT_EQ(power.back(), "2");
    }
  }
  ASSERT_NE(OPERATIONSSTATE.SENSORREPORTSTATE.ALLOCATIONSSHOWN, 0) << "accuracy 80 reads allocations";
  EXPECT_EQ(caption("sensor_report_detail"), "Showing remaining reactor output and allocated power.");
  EXPECT_EQ(caption("sensor_report_footer"), "N/A means the system has no energy bank.");
  // Without analysis every power reads "--", banks or not.
  ship().SENSORACCURACY = 60;
  // Opened again so that the report is made with the lowered accuracy; 60 is under the 80 that the
  // power analysis needs.
  ASSERT_TRUE(SENSORREPORTOPEN(game(), 1));
  ASSERT_EQ(OPERATIONSSTATE.SENSORREPORTSTATE.ALLOCATIONSSHOWN, 0);
  PRESENTATION.CONTENTSELECTION = 0;
  UPDATESENSORREPORTWIDGETS(game());
  EXPECT_EQ(caption("sensor_report_title"), "TACTICAL SENSOR REPORT");
  EXPECT_EQ(caption("sensor_report_detail"), "Power analysis requires sensor accuracy 80.");
  EXPECT_EQ(caption("sensor_report_footer"), "System condition is confirmed. Power is unresolved.");
  // Without this check a report with no rows would let the following loop pass without testing a
  // single label.
  ASSERT_GT(OPERATIONSSTATE.SENSORREPORTSTATE.COUNT, 0);
  for (int64_t i = 0; i < OPERATIONSSTATE.SENSORREPORTSTATE.COUNT; ++i)
    EXPECT_EQ(caption("sensor_report_power_" + std::to_string(i)), "--") << i;
  PRESENTATION.CONTENTSELECTION = 1;
  // Another update of the same open report: the own wording says "survey accuracy" where the
  // earlier one says "sensor accuracy".
  UPDATESENSORREPORTWIDGETS(game());
  EXPECT_EQ(caption("sensor_report_detail"), "Power analysis requires survey accuracy 80.");
}

TEST_F(SensorReport, NoInstalledDevicesAndTheDestroyedTarget) {
  // A contact with nothing installed still gives a report that opens, with no rows, and is not
  // treated as a failure.
  for (DEVICECONDITION& c : ship(1).CONDITION) c.INSTALLED = 0;
  ASSERT_TRUE(SENSORREPORTOPEN(game(), 1));
  EXPECT_EQ(OPERATIONSSTATE.SENSORREPORTSTATE.COUNT, 0);
  canvas(1000, 600);
  UPDATESENSORREPORTWIDGETS(game());
  // With no rows the panel keeps its fixed parts only: 100 above the rows and 68 below them.
  EXPECT_EQ(bounds("sensor_report_panel_fill").HEIGHT, 168);
  EXPECT_FALSE(shown("sensor_report_name_0"));
  EXPECT_TRUE(shown("sensor_report_close"));
  game().WORLD.OBJECTS[ship(1).WORLDOBJECT].ACTIVE = 0;
  // The open report notices the lost target at its next update, closes itself and clears both the
  // ship and the object it named.
  UPDATESENSORREPORTWIDGETS(game());
  EXPECT_EQ(OPERATIONSSTATE.SENSORREPORTMODALACTIVE, 0);
  EXPECT_EQ(OPERATIONSSTATE.SENSORREPORTSTATE.SHIP, -1);
  EXPECT_EQ(OPERATIONSSTATE.SENSORREPORTSTATE.OBJECT, -1) << "a closed report names no object";
  EXPECT_FALSE(shown("sensor_report_backdrop"));
  EXPECT_FALSE(SENSORREPORTOPEN(game(), 1)) << "a destroyed ship cannot be scanned";
}

TEST_F(SensorReport, PhoneLayoutWithSixteenRows) {
  canvas(380, 560);
  CLIENTLAYOUTSENSORREPORT(16);
  // The width is 380 - 24 = 356. The height is 114 above the rows, 16 * 20 for them and 68 below,
  // 502 in all, and (560 - 502) / 2 puts the top at 29.
  EXPECT_EQ(bounds("sensor_report_panel_fill"), (MENURECT{12, 29, 356, 502}));
  // The phone's columns are at 50 % and 80 % of the panel, in whole numbers: 12 + 178 = 190 and 12
  // + 284 = 296.
  EXPECT_EQ(at("sensor_report_condition_heading"), (MENURECT{190, 29 + 114 - 21, 0, 0}));
  EXPECT_EQ(at("sensor_report_power_heading"), (MENURECT{296, 29 + 114 - 21, 0, 0}));
  EXPECT_EQ(at("sensor_report_name_15"), (MENURECT{24, 29 + 114 + 300, 0, 0}));
  // 170 is the button's 158 and a margin of 12, so its right edge is 12 inside the panel.
  EXPECT_EQ(bounds("sensor_report_close"), (MENURECT{12 + 356 - 170, 29 + 502 - 48, 158, 42}));
  EXPECT_EQ(wrap("sensor_report_ship"), 356 - 24);
  canvas(1280, 720);
  CLIENTLAYOUTSENSORREPORT(16);
  EXPECT_EQ(wrap("sensor_report_ship"), 0) << "the phone's wrapping is switched off";
  // Exactly 499 wide is still a phone, and the desktop switches it off again.
  canvas(499, 700);
  CLIENTLAYOUTSENSORREPORT(10);
  // 499 - 24 = 475 wide, and 114 + 10 * 20 + 68 = 382 high, centred at (700 - 382) / 2 = 159.
  EXPECT_EQ(bounds("sensor_report_panel_fill"), (MENURECT{12, 159, 475, 382}));
  EXPECT_EQ(at("sensor_report_condition_heading"), (MENURECT{12 + 475 * 50 / 100, 159 + 114 - 21, 0, 0}));
  EXPECT_EQ(wrap("sensor_report_ship"), 475 - 24);
  canvas(1280, 720);
  CLIENTLAYOUTSENSORREPORT(10);
  EXPECT_EQ(wrap("sensor_report_ship"), 0) << "from 499 wide back to the desktop";
}

TEST_F(SensorReport, MidSizeLayout) {
  // 1000 x 600 with ten rows: the panel 820 wide (its cap) and 20 x 10 + 100
  // + 68 high, centred; columns at 56 % and 80 % of the panel.
  canvas(1000, 600);
  CLIENTLAYOUTSENSORREPORT(10);
  EXPECT_EQ(bounds("sensor_report_panel_fill"), (MENURECT{90, 116, 820, 368}));
  EXPECT_EQ(at("sensor_report_title"), (MENURECT{102, 128, 0, 0}));
  EXPECT_EQ(at("sensor_report_detail"), (MENURECT{102, 116 + 100 - 45, 0, 0}));
  // 820 * 56 / 100 is 459.2 and is cut to 459; 820 * 80 / 100 is exactly 656.
  EXPECT_EQ(at("sensor_report_condition_heading"), (MENURECT{90 + 459, 116 + 79, 0, 0}));
  EXPECT_EQ(at("sensor_report_power_heading"), (MENURECT{90 + 656, 116 + 79, 0, 0}));
  EXPECT_EQ(at("sensor_report_name_0"), (MENURECT{102, 216, 0, 0}));
  // The last of ten rows, nine steps of 20 below the first at 216, so at 396.
  EXPECT_EQ(at("sensor_report_power_9"), (MENURECT{746, 216 + 180, 0, 0}));
  EXPECT_EQ(at("sensor_report_footer"), (MENURECT{102, 116 + 368 - 68, 0, 0}));
  EXPECT_EQ(bounds("sensor_report_close"), (MENURECT{90 + 820 - 170, 116 + 368 - 48, 158, 42}));
  // The contact's line ends inside the panel, on one line.
  EXPECT_EQ(wrap("sensor_report_ship"), 820 - 24);
  // One pixel past the phone's width: the wider columns, the line still
  // ending inside the narrower panel.
  canvas(500, 700);
  CLIENTLAYOUTSENSORREPORT(10);
  // The part above the rows is 100 here and not the phone's 114, so ten rows need 368 instead of
  // 382 and the panel starts at 166.
  EXPECT_EQ(bounds("sensor_report_panel_fill"), (MENURECT{12, 166, 476, 368}));
  EXPECT_EQ(at("sensor_report_condition_heading"), (MENURECT{12 + 476 * 56 / 100, 166 + 79, 0, 0}));
  EXPECT_EQ(wrap("sensor_report_ship"), 476 - 24);
}

// ---- the transporter team dialog ----

using TransporterTeam = DialogsTest;

TEST_F(TransporterTeam, DefaultPointsByCapacity) {
  struct CASE {
    int64_t capacity;
    const char* text;
  };
  // The default is half the capacity, rounded down, but at least 1 when there is any: 7 gives 3, 2
  // gives 1, 1 gives 1 and not 0, and 0 stays 0.
  for (const CASE& c : {CASE{7, "3"}, CASE{1, "1"}, CASE{0, "0"}, CASE{2, "1"}}) {
    // Set before the open, because the open is what writes the default into the text box.
    transferCapacity(c.capacity);
    ASSERT_TRUE(TRANSPORTERTEAMOPEN(game())) << c.capacity;
    EXPECT_EQ(GETTEXTBOXTEXT("transporter_team_points"), c.text) << c.capacity;
  }
}

TEST_F(TransporterTeam, NoCapacityHidesThePointsAndDisablesTheRepairTeam) {
  transferCapacity(0);
  ASSERT_TRUE(TRANSPORTERTEAMOPEN(game()));
  canvas(1000, 600);
  UPDATETRANSPORTERTEAMWIDGETS(game());
  EXPECT_FALSE(shown("transporter_team_points"));
  EXPECT_FALSE(shown("transporter_team_points_label"));
  // Only the repair team carries points, so it alone is disabled; sabotage and cancel do not
  // depend on the capacity.
  EXPECT_FALSE(enabled("transporter_team_damcon"));
  EXPECT_TRUE(enabled("transporter_team_sabotage"));
  EXPECT_TRUE(enabled("transporter_team_cancel"));
  // The panel is 44 lower than the 244 it has with the points field.
  EXPECT_EQ(bounds("transporter_team_panel_fill").HEIGHT, 200);
  EXPECT_EQ(caption("transporter_team_guidance"), "No repair points are available to transfer.");
  EXPECT_EQ(caption("transporter_team_range"), "Range 80   Repair capacity 0");
  EXPECT_EQ(caption("transporter_team_ship"), "Active ship: Resolute");
  EXPECT_EQ(caption("transporter_team_title"), "TRANSPORT TEAM CONTROL");
}

TEST_F(TransporterTeam, TheTypedPointsDecideTheRepairButton) {
  transferCapacity(7);
  ASSERT_TRUE(TRANSPORTERTEAMOPEN(game()));
  struct CASE {
    const char* text;
    bool valid;
  };
  // The capacity is 7, so 1 and 7 are the accepted ends and 0 and 8 the first refused values.
  // Spaces and a line end around the number are ignored, but a line break or a bar inside it makes
  // the text invalid.
  const std::vector<CASE> cases = {{"0", false},    {"abc", false},  {"8", false}, {" 5 ", true},
                                   {"5\r\n", true}, {"4\n2", false}, {"4|2", false}, {"7", true},
                                   {"1", true},     {"-3", false},   {"", false}};
  for (const CASE& c : cases) {
    SETTEXTBOXTEXT("transporter_team_points", c.text);
    // The text is read again at each update, so the button and the guidance follow the typing
    // without a new open.
    UPDATETRANSPORTERTEAMWIDGETS(game());
    EXPECT_EQ(enabled("transporter_team_damcon"), c.valid) << c.text;
    EXPECT_EQ(caption("transporter_team_guidance"), c.valid ? "Choose a team, then select a destination on the map."
                                                            : "Enter between 1 and 7 repair points.")
        << c.text;
    // A wrong entry must not hide the field, or the player could not correct it; only a missing
    // capacity does that.
    EXPECT_TRUE(shown("transporter_team_points"));
  }
  PRESENTATION.CONTENTSELECTION = 0;
  UPDATETRANSPORTERTEAMWIDGETS(game());
  EXPECT_EQ(caption("transporter_team_title"), "TRANSPORTER CONTROL");
  EXPECT_EQ(caption("transporter_team_damcon"), "DamCon Team");
  EXPECT_EQ(caption("transporter_team_sabotage"), "Sabotage Team");
}

TEST_F(TransporterTeam, PhoneLayoutWithPoints) {
  transferCapacity(7);
  ASSERT_TRUE(TRANSPORTERTEAMOPEN(game()));
  canvas(380, 600);
  UPDATETRANSPORTERTEAMWIDGETS(game());
  // 16 in from each side gives 380 - 32 = 348, and (600 - 244) / 2 = 178 centres it. The offsets
  // below are written from that 178.
  EXPECT_EQ(bounds("transporter_team_panel_fill"), (MENURECT{16, 178, 348, 244}));
  EXPECT_EQ(at("transporter_team_title"), (MENURECT{34, 194, 0, 0}));
  EXPECT_EQ(at("transporter_team_ship"), (MENURECT{34, 178 + 42, 0, 0}));
  EXPECT_EQ(at("transporter_team_range"), (MENURECT{34, 178 + 77, 0, 0}));
  EXPECT_EQ(at("transporter_team_guidance"), (MENURECT{34, 178 + 100, 0, 0}));
  EXPECT_EQ(at("transporter_team_points_label"), (MENURECT{34, 178 + 146, 0, 0}));
  EXPECT_EQ(wrap("transporter_team_ship"), 348 - 36);
  EXPECT_EQ(bounds("transporter_team_points"), (MENURECT{34 + 125, 178 + 136, 112, 38}));
  // Three equal buttons share the inner 348 - 36 = 312 with two gaps of 8: 296 / 3 is cut to 98.
  // Each starts 106 after the one before: 34, 140, 246.
  EXPECT_EQ(bounds("transporter_team_damcon"), (MENURECT{34, 358, 98, 46}));
  EXPECT_EQ(bounds("transporter_team_sabotage"), (MENURECT{140, 358, 98, 46}));
  EXPECT_EQ(bounds("transporter_team_cancel"), (MENURECT{246, 358, 98, 46}));
  EXPECT_EQ(wrap("transporter_team_guidance"), 348 - 36);
  canvas(1280, 720);
  UPDATETRANSPORTERTEAMWIDGETS(game());
  // The update on the full canvas must switch off the wrapping that the phone layout turned on.
  EXPECT_EQ(wrap("transporter_team_guidance"), 0);
}

TEST_F(TransporterTeam, AnUnusableTransporterRefusesOrCloses) {
  // With no power in its bank the transporter cannot be used and the dialog refuses to open. With
  // 2 it opens, and a drop to 1 while it is open closes it at the next update.
  ship().ENERGY.BANKS[ship().TRANSPORTERBANK].ALLOCATED = 0;
  EXPECT_FALSE(TRANSPORTERTEAMOPEN(game()));
  ship().ENERGY.BANKS[ship().TRANSPORTERBANK].ALLOCATED = 2;
  ASSERT_TRUE(TRANSPORTERTEAMOPEN(game()));
  ship().ENERGY.BANKS[ship().TRANSPORTERBANK].ALLOCATED = 1;
  UPDATETRANSPORTERTEAMWIDGETS(game());
  EXPECT_EQ(OPERATIONSSTATE.TRANSPORTERTEAMMODALACTIVE, 0);
  EXPECT_FALSE(shown("transporter_team_backdrop"));
}

// ---- damage control ----

class DamageControl : public DialogsTest {
 protected:
  // The roster percent of a device kind.
  int64_t& percent(int64_t kind) { return ship().REPAIR.ROSTER[ship().CONDITION[kind].ROSTERSLOT]; }
  // Turns a device kind into the row that shows it, as the adjusting calls take rows and not
  // kinds. Gives -1 for a kind that is not listed, so tests check the result before using it.
  int64_t rowOf(int64_t kind) {
    for (int64_t r = 0; r < 16; ++r)
      if (OPERATIONSSTATE.DAMAGECONTROLROWKINDS[r] == kind) return r;
    return -1;
  }
  void update() { UPDATEDAMAGECONTROLWIDGETS(game()); }
  bool plusEnabled(int64_t r) { return enabled("damage_control_plus_" + std::to_string(r)); }
};

TEST_F(DamageControl, AllAtFullStrengthListsRowsWithEveryPlusDisabled) {
  // There are 5 points to give, so the disabled plus buttons are due to the systems being at 100 %
  // and not to a lack of capacity.
  ship().REPAIR.BUDGET = 5;
  ASSERT_TRUE(DAMAGECONTROLOPEN(game(), 0));
  update();
  EXPECT_EQ(caption("damage_control_footer"), "All installed systems are fully operational.");
  EXPECT_EQ(caption("damage_control_title"), "REPAIR SYSTEMS");
  EXPECT_EQ(caption("damage_control_ship"), "Active ship: " + ship().NAME.STR());
  EXPECT_EQ(caption("damage_control_budget"), "Capacity 5");
  EXPECT_EQ(caption("damage_control_assigned"), "Assigned 0");
  EXPECT_EQ(caption("damage_control_remaining"), "Remaining 5");
  EXPECT_EQ(caption("damage_control_commit"), "Commit 0");
  EXPECT_FALSE(enabled("damage_control_commit"));
  int64_t rows = 0;
  for (int64_t r = 0; r < 16; ++r)
    if (OPERATIONSSTATE.DAMAGECONTROLROWKINDS[r] >= 0) {
      ++rows;
      EXPECT_FALSE(plusEnabled(r)) << r;
      EXPECT_FALSE(enabled("damage_control_minus_" + std::to_string(r))) << r;
      EXPECT_EQ(caption("damage_control_condition_" + std::to_string(r)), "100%");
    }
  // Unused rows hold a negative kind, so the rows counted in the loop must be exactly as many as
  // the ship's roster entries.
  EXPECT_EQ(rows, ship().REPAIR.ROSTERCOUNT);
  EXPECT_GT(rows, 0);
  EXPECT_EQ(caption("damage_control_name_0"), "Main Reactor") << "repair order starts with main power";
  PRESENTATION.CONTENTSELECTION = 0;
  update();
  EXPECT_EQ(caption("damage_control_title"), "DAMAGE CONTROL");
}

TEST_F(DamageControl, NoRepairableInstalledSystems) {
  // The damage control itself stays installed and the dialog can still be opened.
  for (int64_t k = 0; k < GAMEDEVICEKINDS; ++k)
    if (k != DAMAGECONTROL) ship().CONDITION[k].INSTALLED = 0;
  // Without a roster slot the last installed device has no row either, which leaves the whole list
  // empty.
  ship().CONDITION[DAMAGECONTROL].ROSTERSLOT = -1;
  ASSERT_TRUE(DAMAGECONTROLOPEN(game(), 0));
  update();
  EXPECT_EQ(caption("damage_control_footer"), "This ship has no repairable installed systems.");
  for (int64_t r = 0; r < 16; ++r) {
    EXPECT_EQ(OPERATIONSSTATE.DAMAGECONTROLROWKINDS[r], -1);
    EXPECT_FALSE(shown("damage_control_name_" + std::to_string(r)));
  }
}

TEST_F(DamageControl, CapacityLimitsEveryPlusAndAMissingThreePercentTakesThree) {
  // Three points for two damaged systems: the sensors could take 50 and the pulsers 3, so at first
  // the capacity is the tighter limit.
  ship().REPAIR.BUDGET = 3;
  percent(SENSORS) = 50;
  percent(PULSERS) = 97;
  ASSERT_TRUE(DAMAGECONTROLOPEN(game(), 0));
  update();
  const int64_t sensors = rowOf(SENSORS), pulsers = rowOf(PULSERS);
  ASSERT_GE(sensors, 0);
  ASSERT_GE(pulsers, 0);
  EXPECT_EQ(caption("damage_control_footer"), "Use + to assign repair points.");
  for (int i = 0; i < 3; ++i) DAMAGECONTROLADJUSTSELECTION(game(), sensors, 1);
  update();
  EXPECT_EQ(DAMAGECONTROLSELECTIONTOTAL(), 3);
  // The sensors still lack far more than the 3 assigned points, so this button and the pulsers'
  // are off because nothing remains to assign.
  EXPECT_FALSE(plusEnabled(sensors));
  EXPECT_FALSE(plusEnabled(pulsers));
  EXPECT_EQ(caption("damage_control_assigned"), "Assigned 3");
  EXPECT_EQ(caption("damage_control_remaining"), "Remaining 0");
  EXPECT_EQ(caption("damage_control_commit"), "Commit 3");
  EXPECT_TRUE(enabled("damage_control_commit"));
  EXPECT_EQ(caption("damage_control_footer"), "Commit to apply the assigned repairs.");
  // Calls the adjustment directly, past the disabled button, to show that it checks the capacity
  // itself and does not rely on the widget.
  DAMAGECONTROLADJUSTSELECTION(game(), pulsers, 1);
  EXPECT_EQ(OPERATIONSSTATE.DAMAGECONTROLPLAN.POINTS[PULSERS], 0) << "no capacity left";
  // Taking one point back frees capacity for every damaged system, not just for the one that gave
  // it up.
  DAMAGECONTROLADJUSTSELECTION(game(), sensors, -1);
  update();
  EXPECT_TRUE(plusEnabled(sensors));
  EXPECT_TRUE(plusEnabled(pulsers));
  // A device at 97 % takes at most three points.
  ship().REPAIR.BUDGET = 10;
  // The sensors hold 2 of the 10 points, so 8 are free for these six attempts. They stop at 3
  // because 97 + 3 = 100.
  for (int i = 0; i < 6; ++i) DAMAGECONTROLADJUSTSELECTION(game(), pulsers, 1);
  EXPECT_EQ(OPERATIONSSTATE.DAMAGECONTROLPLAN.POINTS[PULSERS], 3);
  update();
  EXPECT_FALSE(plusEnabled(pulsers));
  EXPECT_EQ(caption("damage_control_points_" + std::to_string(pulsers)), "3");
}

TEST_F(DamageControl, AdjustmentsOutsideTheLimitsChangeNothing) {
  ship().REPAIR.BUDGET = 5;
  ship().CONDITION[SIGNALMASKING].INSTALLED = 0;
  percent(SENSORS) = 50;
  ASSERT_TRUE(DAMAGECONTROLOPEN(game(), 0));
  update();
  const int64_t sensors = rowOf(SENSORS);
  // A copy of the whole plan, so that the checks also notice a refused call that changes some
  // other device.
  const GAMEREPAIRPLAN before = OPERATIONSSTATE.DAMAGECONTROLPLAN;
  auto same = [&] {
    for (int64_t k = 0; k < GAMEDEVICEKINDS; ++k)
      if (OPERATIONSSTATE.DAMAGECONTROLPLAN.POINTS[k] != before.POINTS[k]) return false;
    return true;
  };
  DAMAGECONTROLADJUSTSELECTION(game(), sensors, -1);
  EXPECT_TRUE(same()) << "minus at 0 points";
  // Rows run from 0 to 15; 16 and -1 are the nearest numbers outside and must not be used as an
  // index.
  DAMAGECONTROLADJUSTSELECTION(game(), 16, 1);
  EXPECT_TRUE(same()) << "row 16";
  DAMAGECONTROLADJUSTSELECTION(game(), -1, 1);
  EXPECT_TRUE(same()) << "row -1";
  DAMAGECONTROLADJUSTSELECTION(game(), sensors, 0);
  EXPECT_TRUE(same()) << "delta 0";
  const int64_t rows = 15;  // the masking uninstalled
  // Makes sure that row 15 really is empty, since otherwise the next call would be an ordinary
  // assignment.
  ASSERT_EQ(OPERATIONSSTATE.DAMAGECONTROLROWKINDS[rows], -1);
  DAMAGECONTROLADJUSTSELECTION(game(), rows, 1);
  EXPECT_TRUE(same()) << "a row without a device";
  DAMAGECONTROLCLOSE();
  // Uses a row that was valid a moment ago, so what refuses it is the closed dialog, whose ship
  // index is now -1.
  DAMAGECONTROLADJUSTSELECTION(game(), sensors, 1);
  EXPECT_EQ(DAMAGECONTROLSELECTIONTOTAL(), 0) << "a closed dialog";
  EXPECT_EQ(OPERATIONSSTATE.DAMAGECONTROLSHIPINDEX, -1);
}

TEST_F(DamageControl, OpenFollowsTheAvailabilityAndTheFeedbackKinds) {
  struct CASE {
    GAMEDAMAGECONTROLAVAILABILITY availability;
    OPERATIONSFEEDBACKKIND kind;
  };
  // Three of the availabilities mean a refusal the player is told about, and each has its own
  // message. The others, a value outside the enumeration included, give no feedback.
  const CASE cases[] = {{DAMAGECONTROL_OUTOFRANGE, OPERATIONSPROMPTNOFEEDBACK},
                        {DAMAGECONTROL_AVAILABLE, OPERATIONSPROMPTNOFEEDBACK},
                        {DAMAGECONTROL_NOTNOW, OPERATIONSPROMPTNOFEEDBACK},
                        {DAMAGECONTROL_NONE, OPERATIONSPROMPTNOREPAIRCONTROL},
                        {DAMAGECONTROL_NOCAPACITY, OPERATIONSPROMPTNOREPAIRCAPACITY},
                        {DAMAGECONTROL_TOODAMAGED, OPERATIONSPROMPTREPAIRDAMAGED},
                        {static_cast<GAMEDAMAGECONTROLAVAILABILITY>(6), OPERATIONSPROMPTNOFEEDBACK}};  // only a cast makes it
  for (const CASE& c : cases)
    EXPECT_EQ(CLIENTDAMAGECONTROLFEEDBACKKIND(c.availability), c.kind) << static_cast<int64_t>(c.availability);
  EXPECT_FALSE(DAMAGECONTROLOPEN(game(), 1)) << "not the acting ship";
  // The capacity has two sources, the power in the bank and the carried points, so both have to be
  // 0.
  ship().ENERGY.BANKS[ship().DAMCONBANK].ALLOCATED = 0;
  ship().REPAIR.CARRIED = 0;
  // Confirms the reason first, so that the refused open below is known to come from the missing
  // capacity.
  ASSERT_EQ(GAMEGETDAMAGECONTROLAVAILABILITY(game(), 0), DAMAGECONTROL_NOCAPACITY);
  EXPECT_FALSE(DAMAGECONTROLOPEN(game(), 0));
  EXPECT_EQ(OPERATIONSSTATE.DAMAGECONTROLMODALACTIVE, 0);
  EXPECT_EQ(OPERATIONSSTATE.DAMAGECONTROLSHIPINDEX, -1);
}

TEST_F(DamageControl, CompactLayoutOneOrTwoColumns) {
  ASSERT_TRUE(DAMAGECONTROLOPEN(game(), 0));
  canvas(1000, 600);
  // The column choice counts 32 a row and 192 besides: 12 rows need 576 and fit in 600, while 14
  // need 640 and do not.
  CLIENTLAYOUTREPAIRSYSTEMS(12);
  EXPECT_FALSE(shown("damage_control_second_system_heading")) << "576 is not above 600: one column";
  // The drawn rows are 45 apart, which would need 12 * 45 + 168 = 708. The panel is held to 600 -
  // 24 = 576 and so starts at y 12.
  const int64_t ph = std::min<int64_t>(12 * 45 + 168, 576), py = (600 - ph) / 2;
  EXPECT_EQ(bounds("damage_control_panel_fill"), (MENURECT{90, py, 820, ph}));
  CLIENTLAYOUTREPAIRSYSTEMS(14);
  EXPECT_TRUE(shown("damage_control_second_system_heading")) << "640 is above 600: two columns of 7";
  // Seven rows a column: 315 + 168 = 483 high, and 117 / 2 is cut to 58. The inner edges are 102
  // and 898.
  const int64_t ph2 = 7 * 45 + 168, py2 = (600 - ph2) / 2, left = 90 + 12, right = 90 + 820 - 12;
  // Two columns and a gap of 20 fill the 796 between the edges: (796 - 20) / 2 = 388. The first
  // spans 102 to 490, the second 510 to 898.
  const int64_t cw = (right - left + 20 - 40) / 2;
  EXPECT_EQ(bounds("damage_control_panel_fill"), (MENURECT{90, py2, 820, ph2}));
  // Row 7 is the first of the second column, so it starts at x 510 and at the same height as row
  // 0.
  EXPECT_EQ(at("damage_control_name_7"), (MENURECT{left + cw + 20, py2 + 100 + (45 - 15) / 2, 0, 0}));
  // Row 6 ends the first column: its button is at 490 - 48 = 442, and 158 + 6 * 45 = 428.
  EXPECT_EQ(bounds("damage_control_plus_6"), (MENURECT{left + cw - 48, py2 + 100 + 6 * 45, 48, 42}));
  EXPECT_EQ(at("damage_control_second_assignment_heading"), (MENURECT{left + cw + 20 + cw - 138, py2 + 78, 0, 0}));
  EXPECT_EQ(bounds("damage_control_commit"), (MENURECT{right - 328, py2 + ph2 - 68 + 20, 158, 42}));
  // Every other widget of the two columns' layout, as placed: the panel at
  // (90, 58) 820 x 483, rows 45 apart from y 158, columns 388 wide.
  const struct {
    const char* id;
    MENURECT rect;
  } places[] = {
      {"damage_control_title", {102, 70, 0, 0}},
      {"damage_control_ship", {102, 92, 0, 0}},
      {"damage_control_budget", {102, 113, 0, 0}},
      {"damage_control_assigned", {375, 113, 0, 0}},
      {"damage_control_remaining", {792, 113, 0, 0}},
      {"damage_control_system_heading", {102, 136, 0, 0}},
      {"damage_control_condition_heading", {277, 136, 0, 0}},
      {"damage_control_assignment_heading", {352, 136, 0, 0}},
      {"damage_control_second_system_heading", {510, 136, 0, 0}},
      {"damage_control_second_condition_heading", {685, 136, 0, 0}},
      {"damage_control_name_0", {102, 173, 0, 0}},
      {"damage_control_condition_0", {277, 173, 0, 0}},
      {"damage_control_minus_0", {352, 158, 48, 42}},
      {"damage_control_points_0", {415, 173, 0, 0}},
      {"damage_control_plus_0", {442, 158, 48, 42}},
      {"damage_control_condition_13", {685, 443, 0, 0}},
      {"damage_control_minus_13", {760, 428, 48, 42}},
      {"damage_control_points_13", {823, 443, 0, 0}},
      {"damage_control_plus_13", {850, 428, 48, 42}},
      {"damage_control_footer", {102, 476, 0, 0}},
      {"damage_control_cancel", {740, 493, 158, 42}},
  };
  for (const auto& p : places) {
    // A width of 0 in the table marks a label of which only the position is checked; buttons are
    // compared with their size as well.
    const bool sized = p.rect.WIDTH != 0;
    EXPECT_EQ(sized ? bounds(p.id) : at(p.id), p.rect) << p.id;
  }
}

// The dialog selection's fitted size and the layout choose the same column
// count around the boundary.
TEST_F(DamageControl, FittedSizeAndLayoutAgreeOnTheColumns) {
  struct WINDOW {
    int64_t width, height, rows;
  };
  // Most sizes stand in pairs around a limit: 12 rows need 576, so 575 is too low; 16 need 704, so
  // 703 is; two columns need a width of 790, so 789 is too narrow; 2 rows need 256, so 255 is too
  // low.
  const std::vector<WINDOW> windows = {{1000, 600, 12}, {1000, 600, 13}, {1000, 575, 12}, {1000, 576, 12},
                                       {790, 600, 14},  {789, 600, 14},  {791, 400, 16},  {1279, 704, 16},
                                       {1279, 703, 16}, {800, 224, 1},   {800, 255, 2},   {1200, 300, 2}};
  for (const WINDOW& w : windows) {
    SCOPED_TRACE(std::to_string(w.width) + " x " + std::to_string(w.height) + ", " + std::to_string(w.rows));
    // Sets the roster count directly to reach each row number without damaging or removing
    // devices.
    ship().REPAIR.ROSTERCOUNT = w.rows;
    ASSERT_TRUE(DAMAGECONTROLOPEN(game(), 0));
    int64_t fw = 0, fh = 0;
    CLIENTOPERATIONSDIALOGMINIMUMSIZE(OPERATIONSDIALOGDAMAGECONTROL, w.width, w.height, game(), fw, fh);
    canvas(w.width, w.height);
    CLIENTLAYOUTREPAIRSYSTEMS(w.rows);
    // A fitted width of 790 means that two columns were chosen, and the second heading is visible
    // only then. If the two calculations parted, the window would be fitted for a layout that is
    // not drawn.
    EXPECT_EQ(fw == 790, shown("damage_control_second_system_heading"));
  }
}

TEST_F(DamageControl, MinimumSizesReadTheRosterRows) {
  int64_t w = 0, h = 0;
  // No dialog has been opened yet, so there is no ship to count rows for and the size is that of
  // an empty list: 192 and no rows.
  CLIENTOPERATIONSDIALOGMINIMUMSIZE(OPERATIONSDIALOGDAMAGECONTROL, 1280, 600, game(), w, h);
  EXPECT_EQ((MENURECT{w, h, 0, 0}), (MENURECT{380, 192, 0, 0})) << "ship -1";
  ship().REPAIR.ROSTERCOUNT = 16;
  ASSERT_TRUE(DAMAGECONTROLOPEN(game(), 0));
  CLIENTOPERATIONSDIALOGMINIMUMSIZE(OPERATIONSDIALOGDAMAGECONTROL, 1280, 600, game(), w, h);
  // One column of 16 would need 16 * 32 + 192 = 704, more than 600. Two columns of 8 need 448 and
  // the greater width of 790.
  EXPECT_EQ((MENURECT{w, h, 0, 0}), (MENURECT{790, 448, 0, 0}));
  ship().REPAIR.ROSTERCOUNT = 1;
  // The dialog stays open while the count changes, so the size is taken from the roster at each
  // call: 32 + 192 = 224.
  CLIENTOPERATIONSDIALOGMINIMUMSIZE(OPERATIONSDIALOGDAMAGECONTROL, 1280, 600, game(), w, h);
  EXPECT_EQ((MENURECT{w, h, 0, 0}), (MENURECT{380, 224, 0, 0}));
  // The status report's 16 rows on a phone-wide window, the sensor report's none.
  ASSERT_TRUE(OPERATIONSSTATUSOPEN(game(), OPERATIONSSTATUSRETURNOPERATIONS));
  ASSERT_EQ(OPERATIONSSTATE.OPERATIONSSTATUSREPORT.SYSTEMROWCOUNT, 16);
  CLIENTOPERATIONSDIALOGMINIMUMSIZE(OPERATIONSDIALOGSTATUS, 500, 900, game(), w, h);
  EXPECT_EQ((MENURECT{w, h, 0, 0}), (MENURECT{380, 576, 0, 0}));
  for (DEVICECONDITION& c : ship(1).CONDITION) c.INSTALLED = 0;
  ASSERT_TRUE(SENSORREPORTOPEN(game(), 1));
  CLIENTOPERATIONSDIALOGMINIMUMSIZE(OPERATIONSDIALOGSENSORREPORT, 1000, 600, game(), w, h);
  // An empty sensor report is 168 high, and 12 of margin above and below make 192.
  EXPECT_EQ((MENURECT{w, h, 0, 0}), (MENURECT{380, 192, 0, 0}));
  CLIENTOPERATIONSDIALOGMINIMUMSIZE(OPERATIONSDIALOGSENSORREPORT, 499, 600, game(), w, h);
  // At 499 the phone's taller upper part counts: 114 + 68 + 24 = 206.
  EXPECT_EQ((MENURECT{w, h, 0, 0}), (MENURECT{380, 206, 0, 0}));
}

}  // namespace
