// The campaign side panel and the operations screen's four modal dialogs
// (status, sensor report, transporter team, damage control) as start-up
// creates them. Each dialog hangs under its full-canvas backdrop, which the
// backdrop attachment makes the parent of every id with the dialog's prefix.
#include <array>
#include <string>
#include <string_view>

#include "client/client.h"
#include "client/clienthooks.h"
#include "client/clientseam.h"
#include "client/presentation/vocabulary.h"
#include "client/presentation/widgetaccess.h"
#include "client/screens/operations.h"
#include "gui/core/widget.h"
#include "gui/widgets/listbox.h"
#include "gui/widgets/themeframe.h"

namespace {

constexpr uint32_t PANELFILL = 0xFF141C2C, PANELOUTLINE = 0xFF5F7DA5;
constexpr uint32_t DIALOGFILL = 0xFF121826, DIALOGOUTLINE = 0xFF7D9BC3;
constexpr uint32_t HEADING = 0xFF96BEFF, SHIPTEXT = 0xFFEBEBEB, DETAIL = 0xFFAFBED2, ROWTEXT = 0xFFE1E6EE;
constexpr uint32_t VALUE = 0xFFFFEB50, FOOTER = 0xFFAFB9C3, SUMMARY = 0xFFDCE1EB;

std::string row(std::string_view prefix, int64_t i) { return std::string(prefix) + std::to_string(i); }

// The backdrop and the panel every dialog starts with.
void dialogPanel(std::string_view prefix, int64_t x, int64_t y, int64_t w, int64_t h) {
  CLIENTADDWIDGET(RECTWIDGET_CREATE(std::string(prefix) + "backdrop", 0, 0, 1280, 720, 0xFF000000, -1));
  CLIENTADDPANEL(std::string(prefix) + "panel", x, y, w, h, DIALOGFILL, DIALOGOUTLINE);
}

void createCampaignPanel() {
  CLIENTADDPANEL("campaign_panel", 820, 88, 420, 380, PANELFILL, PANELOUTLINE);
  CLIENTADDLABEL("campaign_mission_title", 844, 112, "", 0xFFBEDCFF);
  CLIENTADDLABEL("campaign_rank", 844, 136, "", 0xFFDCDCDC);
  for (int64_t i = 0; i < 4; ++i) {
    CLIENTADDLABEL(row("campaign_objective_", i), 844, 172 + 34 * i, "", 0xFFD2DCCD);
    // The detail row carries the objective's wrapped end: it reads in the
    // objective's own colour.
    CLIENTADDLABEL(row("campaign_objective_detail_", i), 844, 186 + 34 * i, "", 0xFFD2DCCD);
  }
  CLIENTADDLABEL("campaign_actions_heading", 844, 306, "MISSION ACTIONS", HEADING);
  CLIENTADDPANEL("campaign_phone_actions", 0, 0, 0, 0, PANELFILL, PANELOUTLINE);
  CLIENTADDBUTTON("campaign_actions_toggle", 0, 0, 0, 0, "Mission");
  CLIENTADDBUTTON("campaign_scan", 844, 330, 160, 34, "Scan Target");
  CLIENTADDBUTTON("campaign_hail", 1020, 330, 160, 34, "Hail Target");
  CLIENTADDBUTTON("campaign_tow", 844, 374, 160, 34, "Tow Target");
  CLIENTADDBUTTON("campaign_transfer", 1020, 374, 160, 34, "Transfer Crew");
  CLIENTADDBUTTON("campaign_dock", 844, 418, 160, 34, "Dock Target");
  CLIENTADDBUTTON("campaign_reply", 1020, 418, 160, 34, "Reply to Target");
}

// A report's sixteen rows of a name, a condition and a value, 25 px apart.
void reportRows(const std::array<const char*, 3>& prefixes, const std::array<int64_t, 3>& columns) {
  for (int64_t i = 0; i < 16; ++i)
    for (size_t c = 0; c < 3; ++c)
      CLIENTADDLABEL(row(prefixes[c], i), columns[c], 182 + 25 * i, "", c == 2 ? VALUE : ROWTEXT);
}

void createStatusDialog() {
  dialogPanel("operations_status_", 92, 44, 1096, 632);
  CLIENTADDLABEL("operations_status_title", 128, 72, "MORVEK OPERATIONS STATUS", HEADING);
  CLIENTADDLABEL("operations_status_ship", 128, 101, "", SHIPTEXT);
  CLIENTADDLABEL("operations_status_active_score", 470, 101, "", VALUE);
  CLIENTADDLABEL("operations_status_detail", 128, 124, "", DETAIL);
  CLIENTADDLABEL("operations_status_system_heading", 128, 154, "DEVICE", HEADING);
  CLIENTADDLABEL("operations_status_condition_heading", 470, 154, "%OP", HEADING);
  CLIENTADDLABEL("operations_status_current_heading", 600, 154, "ON?", HEADING);
  CLIENTADDLABEL("operations_status_score_heading", 744, 101, "PLAYER SCORES", HEADING);
  CLIENTADDLABEL("operations_status_score_name_heading", 748, 124, "SHIP", DETAIL);
  CLIENTADDLABEL("operations_status_score_value_heading", 1040, 124, "SCORE", DETAIL);
  // The list stands clear of its column headings, its rows a finger high
  // (the navigation's own 40 would leave the list mostly empty).
  CLIENTADDWIDGET(LISTBOX_CREATE("operations_status_scores", 744, 144, 400, 412));
  LISTBOX_SETROWHEIGHT(GUI_FINDWIDGET("operations_status_scores"), 24);
  // The highlighted-row text is passed as -1, which the list paints opaque white.
  LISTBOX_SETCOLORS(GUI_FINDWIDGET("operations_status_scores"), DIALOGFILL, PANELOUTLINE, ROWTEXT, 0xFF284669,
                    static_cast<uint32_t>(-1));
  // A list that refuses its score column ends start-up before any further
  // widget exists.
  if (!OPERATIONSCONFIGURESCORECOLUMN()) CLIENTSEAM.FATALEXIT(CLIENTSCORECOLUMNMESSAGE);
  reportRows({"operations_status_name_", "operations_status_condition_", "operations_status_current_"}, {128, 470, 600});
  CLIENTADDLABEL("operations_status_footer", 128, 590, "", FOOTER);
  CLIENTADDBUTTON("operations_status_close", 986, 616, 158, 38, "Close");
}

void createSensorReport() {
  dialogPanel("sensor_report_", 230, 48, 820, 624);
  CLIENTADDLABEL("sensor_report_title", 266, 76, "TACTICAL SENSOR REPORT", HEADING);
  CLIENTADDLABEL("sensor_report_ship", 266, 102, "", SHIPTEXT);
  CLIENTADDLABEL("sensor_report_detail", 266, 126, "", DETAIL);
  CLIENTADDLABEL("sensor_report_system_heading", 266, 154, "SYSTEM", HEADING);
  CLIENTADDLABEL("sensor_report_condition_heading", 610, 154, "OPERATIONAL", HEADING);
  CLIENTADDLABEL("sensor_report_power_heading", 790, 154, "POWER", HEADING);
  reportRows({"sensor_report_name_", "sensor_report_condition_", "sensor_report_power_"}, {266, 610, 790});
  CLIENTADDLABEL("sensor_report_footer", 266, 590, "", FOOTER);
  CLIENTADDBUTTON("sensor_report_close", 860, 616, 158, 38, "Close");
}

void createTransporterTeam() {
  dialogPanel("transporter_team_", 330, 188, 620, 316);
  CLIENTADDLABEL("transporter_team_title", 370, 220,
                 CLIENTPRESENTATIONTERM("TRANSPORT TEAM CONTROL", "TRANSPORTER CONTROL"), HEADING);
  CLIENTADDLABEL("transporter_team_ship", 370, 250, "", SHIPTEXT);
  CLIENTADDLABEL("transporter_team_range", 370, 278, "", SUMMARY);
  CLIENTADDLABEL("transporter_team_guidance", 370, 312, "", 0xFFBEC8D7);
  CLIENTADDLABEL("transporter_team_points_label", 370, 356, "REPAIR POINTS", HEADING);
  CLIENTADDFIELD("transporter_team_points", 598, 344, 112, 36, "1");
  CLIENTADDBUTTON("transporter_team_damcon", 370, 424, 164, 40, "Transfer Repair");
  // The row keeps the panel's 40 of margin on the right as on the left,
  // clear of the frame's inner line.
  CLIENTADDBUTTON("transporter_team_sabotage", 558, 424, 164, 40, "Boarding Team");
  CLIENTADDBUTTON("transporter_team_cancel", 746, 424, 164, 40, "Cancel");
}

void createDamageControl() {
  dialogPanel("damage_control_", 230, 48, 820, 624);
  CLIENTADDLABEL("damage_control_title", 266, 76, CLIENTPRESENTATIONTERM("REPAIR SYSTEMS", "DAMAGE CONTROL"), HEADING);
  CLIENTADDLABEL("damage_control_ship", 266, 102, "", SHIPTEXT);
  CLIENTADDLABEL("damage_control_budget", 266, 124, "", SUMMARY);
  CLIENTADDLABEL("damage_control_assigned", 490, 124, "", SUMMARY);
  CLIENTADDLABEL("damage_control_remaining", 698, 124, "", SUMMARY);
  CLIENTADDLABEL("damage_control_system_heading", 266, 154, "SYSTEM", HEADING);
  CLIENTADDLABEL("damage_control_condition_heading", 596, 154, "CONDITION", HEADING);
  CLIENTADDLABEL("damage_control_assignment_heading", 748, 154, "ASSIGN", HEADING);
  // Shown and placed only when the layout splits the rows into two columns.
  CLIENTADDLABEL("damage_control_second_system_heading", 0, 0, "SYSTEM", HEADING);
  CLIENTADDLABEL("damage_control_second_condition_heading", 0, 0, "CONDITION", HEADING);
  CLIENTADDLABEL("damage_control_second_assignment_heading", 0, 0, "ASSIGN", HEADING);
  for (int64_t i = 0; i < 16; ++i) {
    CLIENTADDLABEL(row("damage_control_name_", i), 266, 186 + 24 * i, "", ROWTEXT);
    CLIENTADDLABEL(row("damage_control_condition_", i), 596, 186 + 24 * i, "", ROWTEXT);
    CLIENTADDBUTTON(row("damage_control_minus_", i), 748, 182 + 24 * i, 40, 23, "-");
    CLIENTADDLABEL(row("damage_control_points_", i), 806, 186 + 24 * i, "0", VALUE);
    CLIENTADDBUTTON(row("damage_control_plus_", i), 850, 182 + 24 * i, 40, 23, "+");
  }
  CLIENTADDLABEL("damage_control_footer", 266, 590, "", FOOTER);
  CLIENTADDBUTTON("damage_control_commit", 682, 616, 158, 38, "Commit 0");
  CLIENTADDBUTTON("damage_control_cancel", 860, 616, 158, 38, "Cancel");
}

}  // namespace

void OPERATIONSCREATEDIALOGWIDGETS() {
  createCampaignPanel();
  createStatusDialog();
  createSensorReport();
  createTransporterTeam();
  createDamageControl();
}

bool OPERATIONSCONFIGURESCORECOLUMN() {
  // Looked up again: a list that was never created refuses like a narrow one.
  return LISTBOX_SETRIGHTCOLUMN(GUI_FINDWIDGET("operations_status_scores"), 296);
}
