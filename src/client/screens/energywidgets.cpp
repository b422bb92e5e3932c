/*
 * Builds the widgets of the power allocation screen and its self-destruct question, then shows,
 * hides and tab-orders them purely by string id. Creation fixes the ids and a first position; the
 * later functions rebuild the same ids from the column prefixes, the summary stems and
 * CLIENTENERGYWIDGETSTEM, so a changed id has to change in both places. The screen is switched in
 * two halves, one for panels and text and one for buttons, and the question is a third group of
 * its own. Nothing here writes a live value: labels for those are created with an empty caption.
 */
#include "client/screens/energywidgets.h"

#include <string>

#include "client/presentation/backdrops.h"
#include "client/presentation/widgetaccess.h"
#include "client/screens/energylayout.h"
#include "client/screens/energymodel.h"
#include "gui/core/button.h"
#include "gui/core/widget.h"
#include "gui/widgets/themeframe.h"

// Holds each row from 0 to 11 exactly once, so a walk over it makes or switches one plus and one
// minus button per row. A repeated row would create the same two ids twice, and a dropped one
// would leave its row without buttons.
const int64_t ENERGYBUTTONROWORDER[12] = {0, 5, 6, 7, 11, 10, 3, 9, 8, 1, 2, 4};

namespace {

constexpr uint32_t PANELFILL = 0xFF141C2C, PANELBORDER = 0xFF5F7DA5, HEADING = 0xFF96BEFF, ROWTEXT = 0xFFDCE1EB;
// The colour of power not yet spent.
constexpr uint32_t FREEPOWER = 0xFF64FF8C;
constexpr uint32_t DIALOGFILL = 0xFF121826, DIALOGBORDER = 0xFF7D9BC3, BACKDROP = 0xFF080E18;

// The allocation table's columns: the heading is the prefix and "heading",
// a row's label the prefix and the row, both at the column's x.
struct TABLECOLUMN {
  const char* PREFIX;
  const char* HEADING;
  int64_t X;
};
// Not in left-to-right order: COST at 442 stands before ENERGY at 606 on screen. ENERGY lies
// between its row's buttons, minus spanning 530 to 574 and plus starting at 650.
constexpr TABLECOLUMN COLUMNS[5] = {{"energy_system_", "DEVICE", 60},
                                    {"energy_operational_", "% OP", 310},
                                    {"energy_quantity_", "NUM", 382},
                                    {"energy_allocated_", "ENERGY", 606},
                                    {"energy_required_", "COST", 442}};

// The power levels panel: a caption (stem "_label") and its value (stem
// "_value") a row.
struct SUMMARYROW {
  const char* STEM;
  const char* CAPTION;
  int64_t Y;
  uint32_t VALUECOLOUR;
};
constexpr SUMMARYROW SUMMARYROWS[4] = {{"energy_main", "MAIN", 148, ROWTEXT},
                                       {"energy_aux", "AUX", 176, ROWTEXT},
                                       {"energy_total", "TOTAL", 204, ROWTEXT},
                                       {"energy_available", "AVAIL", 232, FREEPOWER}};

}  // namespace

void CLIENTCREATEENERGYWIDGETS() {
  CLIENTADDPANEL("energy_allocation_panel", 36, 88, 700, 510, PANELFILL, PANELBORDER);
  CLIENTADDPANEL("energy_summary_panel", 760, 88, 480, 258, PANELFILL, PANELBORDER);
  CLIENTADDPANEL("energy_help_panel", 36, 620, 700, 64, PANELFILL, PANELBORDER);
  CLIENTADDLABEL("energy_title", 36, 28, "Vardane Command - Power Allocation", 0xFFEBEBEB);
  CLIENTADDLABEL("energy_subtitle", 36, 54, "Balance available power across the ship before beginning operations.",
                 0xFFCDD2DC);
  CLIENTADDLABEL("energy_ship", 60, 104, "", 0xFFBEDCFF);
  for (const TABLECOLUMN& c : COLUMNS) CLIENTADDLABEL(std::string(c.PREFIX) + "heading", c.X, 124, c.HEADING, HEADING);
  CLIENTADDLABEL("energy_unallocated_label", 60, 148, "Unallocated reserve", ROWTEXT);
  CLIENTADDLABEL("energy_unallocated_value", 310, 148, "", FREEPOWER);
  // Rows are 31 apart. Row 3 has its labels at y 182 + 93 = 275, with ids such as
  // "energy_system_3", and its buttons start 8 higher at 267; the two formulas must keep the same
  // pitch or the buttons drift from their text.
  for (int64_t row = 0; row < ENERGYROWCOUNT; ++row)
    for (const TABLECOLUMN& c : COLUMNS)
      CLIENTADDLABEL(c.PREFIX + std::to_string(row), c.X, 182 + 31 * row, "", ROWTEXT);
  CLIENTADDLABEL("energy_summary_heading", 784, 112, "POWER LEVELS", HEADING);
  for (const SUMMARYROW& r : SUMMARYROWS) {
    CLIENTADDLABEL(std::string(r.STEM) + "_label", 784, r.Y, r.CAPTION, ROWTEXT);
    CLIENTADDLABEL(std::string(r.STEM) + "_value", 1110, r.Y, "", r.VALUECOLOUR);
  }
  CLIENTADDLABEL("energy_help_heading", 60, 634, "ALLOCATION GUIDE", HEADING);
  CLIENTADDLABEL("energy_help_detail", 60, 652,
                 "Click - or + to decrease or increase each system's ENERGY allocation.", 0xFFD7DCE6);
  // The height comes from the row number, not from the place in this order: the second pair made
  // is row 5, at y 174 + 155 = 329.
  for (const int64_t row : ENERGYBUTTONROWORDER) {
    const std::string stem = CLIENTENERGYWIDGETSTEM(row);
    CLIENTADDBUTTON(stem + "_plus", 650, 174 + 31 * row, 44, 28, "+");
    CLIENTADDBUTTON(stem + "_minus", 530, 174 + 31 * row, 44, 28, "-");
  }
  CLIENTADDBUTTON("energy_begin_ops", 784, 270, 200, 44, "DONE");
  // Takes exactly the rectangle of DONE, so it starts inactive and the two do not overlap at
  // start-up.
  CLIENTADDBUTTON("energy_mission_power", 784, 270, 200, 44, "Auto power");
  SETWIDGETACTIVE("energy_mission_power", 0);
  // The pager's widgets are made with no position or size and need a layout to place them before
  // they can be used.
  CLIENTADDBUTTON("energy_page_previous", 0, 0, 0, 0, "Previous");
  CLIENTADDBUTTON("energy_page_next", 0, 0, 0, 0, "Next");
  CLIENTADDLABEL("energy_page_status", 0, 0, "", 0xFFB9DBF1);
  CLIENTADDBUTTON("energy_destruct", 1010, 270, 200, 44, "Self-Destruct");
  // The host waiting on a player's allocation decides on that player from
  // here; shown in Self-Destruct's place only then.
  CLIENTADDBUTTON("energy_decide", 1010, 270, 200, 44, "Decide (D)");
  SETWIDGETACTIVE("energy_decide", 0);
  // Shown only under campaign pacing, where it opens the mission chart.
  CLIENTADDBUTTON("energy_campaign_chart", 0, 0, 0, 0, "Chart");
  SETWIDGETACTIVE("energy_campaign_chart", 0);
}

void CLIENTENERGYTABINREADINGORDER() {
  // The buttons are made in the polling order, which is not the rows' order
  // on screen; the rows are placed by row number, the table's reading order.
  std::string ids[2 * ENERGYROWCOUNT];
  std::string_view views[2 * ENERGYROWCOUNT];
  for (int64_t row = 0; row < ENERGYROWCOUNT; ++row) {
    const std::string stem = CLIENTENERGYWIDGETSTEM(row);
    // Row 3 fills slots 6 and 7, minus first, which gives the tab order along a row.
    ids[2 * row] = stem + "_minus";
    ids[2 * row + 1] = stem + "_plus";
  }
  // The views point into the strings, so they are taken only once every id is final; assigning to
  // an id afterwards could leave its view dangling.
  for (int64_t i = 0; i < 2 * ENERGYROWCOUNT; ++i) views[i] = ids[i];
  // Numbering starts at 1, and each call's result is the starting number of the next, so the three
  // groups follow one another without a clash.
  int64_t order = CLIENTTABINREADINGORDER(views, 2 * ENERGYROWCOUNT, 1);
  static constexpr std::string_view PAGER[] = {"energy_page_previous", "energy_page_next"};
  order = CLIENTTABINREADINGORDER(PAGER, 2, order);
  static constexpr std::string_view ACTIONS[] = {"energy_begin_ops", "energy_mission_power", "energy_campaign_chart",
                                                 "energy_destruct"};
  (void)CLIENTTABINREADINGORDER(ACTIONS, 4, order);
}

void CLIENTCREATEENERGYCONFIRMATIONWIDGETS() {
  // Made before the rest of the question because later widgets draw over earlier ones; created
  // last, it would cover the panel and its buttons.
  CLIENTADDWIDGET(RECTWIDGET_CREATE("energy_confirm_backdrop_fill", 0, 0, 1280, 720, BACKDROP, -1));
  CLIENTADDPANEL("energy_confirm", 390, 238, 500, 184, DIALOGFILL, DIALOGBORDER);
  CLIENTADDLABEL("energy_confirm_title", 462, 272, "Confirm self-destruct sequence?", 0xFFFFDC78);
  CLIENTADDLABEL("energy_confirm_ship", 462, 296, "", 0xFFEBEBEB);
  CLIENTADDBUTTON("energy_destruct_yes", 478, 344, 124, 36, "YES (Y)");
  CLIENTADDBUTTON("energy_destruct_no", 678, 344, 124, 36, "NO (N)");
}

// Bit n of the mask shows row n's five cells, so a mask of 5 shows rows 0 and 2. Headings, the
// reserve line and the summary ignore the mask, and the plus and minus buttons are not touched
// here.
void SETENERGYALLOCATIONPRESENTATIONWIDGETSACTIVE(bool active, int64_t mask) {
  // The pager goes off even when the group is being shown, so a caller that needs pages turns it
  // on after this call.
  CLIENTSETENERGYPAGERACTIVE(false);
  const int64_t value = active ? -1 : 0;
  // A panel is switched through two ids, its created name with "_fill" and with "_border".
  for (const char* id : {"energy_allocation_panel_fill", "energy_allocation_panel_border", "energy_summary_panel_fill",
                         "energy_summary_panel_border", "energy_help_panel_fill", "energy_help_panel_border",
                         "energy_title", "energy_subtitle", "energy_ship", "energy_unallocated_label",
                         "energy_unallocated_value", "energy_summary_heading", "energy_help_heading",
                         "energy_help_detail"})
    SETWIDGETACTIVE(id, value);
  for (const TABLECOLUMN& c : COLUMNS) SETWIDGETACTIVE(std::string(c.PREFIX) + "heading", value);
  for (int64_t row = 0; row < ENERGYROWCOUNT; ++row) {
    const int64_t shown = active && (mask & (int64_t{1} << row)) ? -1 : 0;
    const std::string r = std::to_string(row);
    for (const TABLECOLUMN& c : COLUMNS) SETWIDGETACTIVE(c.PREFIX + r, shown);
  }
  for (const SUMMARYROW& row : SUMMARYROWS) {
    SETWIDGETACTIVE(std::string(row.STEM) + "_label", value);
    SETWIDGETACTIVE(std::string(row.STEM) + "_value", value);
  }
}

void SETENERGYALLOCATIONWIDGETSACTIVE(bool active) {
  // These widgets appear only under certain conditions, so hiding clears them all while showing
  // leaves them as they are.
  if (!active) {
    CLIENTSETENERGYPAGERACTIVE(false);
    SETWIDGETACTIVE("energy_decide", 0);
    SETWIDGETACTIVE("energy_mission_power", 0);
    SETWIDGETACTIVE("energy_campaign_chart", 0);
  }
  const int64_t value = active ? -1 : 0;
  // Switches the buttons of every row, with no mask; a caller showing only some rows has to hide
  // the others' buttons afterwards.
  for (const int64_t row : ENERGYBUTTONROWORDER) {
    const std::string stem = CLIENTENERGYWIDGETSTEM(row);
    SETWIDGETACTIVE(stem + "_plus", value);
    SETWIDGETACTIVE(stem + "_minus", value);
  }
  SETWIDGETACTIVE("energy_begin_ops", value);
  SETWIDGETACTIVE("energy_destruct", value);
}

void SETENERGYCONFIRMATIONWIDGETSACTIVE(bool active) {
  // Only the backdrop's id is passed, standing for the whole question.
  CLIENTSETBACKDROPDIALOGACTIVE("energy_confirm_backdrop_fill", active, true);
}
