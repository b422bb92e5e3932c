// The operations screen's widgets and their groups (see operations.h).
#include <string>
#include <string_view>

#include "client/clienthooks.h"
#include "client/clientstate.h"
#include "client/operations/captions.h"
#include "client/operations/contacts.h"
#include "client/operations/dialogselect.h"
#include "client/operations/display.h"
#include "client/operations/mapbar.h"
#include "client/operations/maptargeting.h"
#include "client/operations/operationsstate.h"
#include "client/presentation/layoutfit.h"
#include "client/presentation/backdrops.h"
#include "client/presentation/presentationstate.h"
#include "client/presentation/vocabulary.h"
#include "client/presentation/textfit.h"
#include "client/presentation/widgetaccess.h"
#include "client/screens/energywidgets.h"
#include "client/operations/networkstep.h"
#include "client/screens/leavematch.h"
#include "client/screens/mainmenu.h"
#include "client/screens/operations.h"
#include "client/screens/operationsdialoginput.h"
#include "client/screens/operationsflow.h"
#include "client/screens/screenstate.h"
#include "gui/core/widget.h"
#include "gui/widgets/label.h"
#include "gui/widgets/themeframe.h"
#include "platform/display.h"
#include "rules/rules.h"

namespace {

constexpr uint32_t PANELFILL = 0xFF141C2C, PANELOUTLINE = 0xFF5F7DA5;
constexpr uint32_t DIALOGFILL = 0xFF121826, DIALOGOUTLINE = 0xFF7D9BC3;
constexpr uint32_t BACKDROP = 0xFF080E18;
constexpr uint32_t HEADING = 0xFF96BEFF;
constexpr uint32_t THEMETEXT = 0xFFFFFFFF;  // -1: the theme's text colour


std::string rosterName(int64_t i) { return "ops_roster_name_" + std::to_string(i); }
std::string rosterDetail(int64_t i) { return "ops_roster_detail_" + std::to_string(i); }

void setActive(std::string_view id, bool flag) { SETWIDGETACTIVE(id, flag ? -1 : 0); }
bool standaloneMission() { return PRESENTATION.STANDALONEACTIVE != 0; }

const char* const PRESENTATIONIDS[] = {
    "ops_control_panel_fill", "ops_control_panel_border", "ops_view_heading", "ops_ship_heading",
    "ops_action_heading",     "ops_movement",             "ops_active_name",  "ops_turn_speed",
    "ops_tag",                "ops_grid",                 "ops_status",       "ops_halt",
};
const char* const ROSTERFIXEDIDS[] = {"ops_roster_panel_fill", "ops_roster_panel_border", "ops_roster_heading",
                                      "ops_roster_summary", "ops_roster_footer"};
const char* const HALTIDS[] = {"ops_halt_panel_fill", "ops_halt_panel_border", "ops_halt_title",
                               "ops_halt_detail",     "ops_halt_continue",     "ops_halt_exit"};
const char* const MOVEMENTIDS[] = {"movement_target_panel_fill", "movement_target_panel_border",
                                   "movement_target_prompt", "movement_target_detail"};
const char* const CONFIRMATIONIDS[] = {"ops_confirmation_panel_fill", "ops_confirmation_panel_border",
                                       "ops_confirmation_prompt", "ops_confirmation_yes", "ops_confirmation_no"};
const char* const FEEDBACKIDS[] = {"ops_feedback_panel_fill", "ops_feedback_panel_border", "ops_feedback_message",
                                   "ops_feedback_footer"};
const char* const CRITICALIDS[] = {"ops_critical_panel_fill", "ops_critical_panel_border", "ops_critical_title",
                                   "ops_critical_ship",       "ops_critical_message_1",    "ops_critical_message_2",
                                   "ops_critical_footer"};
const char* const TURNIDS[] = {"turn_panel_fill", "turn_panel_border", "turn_title",
                               "turn_detail",     "turn_continue",     "turn_exit"};

// The rows of the turn completion's title and detail below its panel's top.
constexpr int64_t TURNTITLEROW = 34, TURNDETAILROW = 62;
constexpr const char* TURNDETAIL = "Continue to allocation, save the session, or exit the match.";
// A match of computer ships alone allocates by itself: Continue goes on to
// the next turn's operations, and the detail says so.
constexpr const char* TURNDETAILNOALLOCATION = "Continue to the next turn, save the session, or exit the match.";
constexpr const char* TURNDETAILSTANDALONE = "Continue to power allocation or return to Custom Game.";
// In a campaign Save keeps the campaign, not a session.
constexpr const char* TURNDETAILCAMPAIGN = "Continue to allocation, save the campaign, or exit the match.";
constexpr const char* TURNDETAILCAMPAIGNNOALLOCATION = "Continue to the next turn, save the campaign, or exit the match.";

const char* turnDetail(bool standalone) {
  if (standalone) return TURNDETAILSTANDALONE;
  const bool allocation = GAMEFINDFIRSTHUMANALLOCATIONSHIP(OPERATIONSSTATE.CLIENTGAMESTATE) >= 0;
  if (PRESENTATION.CAMPAIGNACTIVE) return allocation ? TURNDETAILCAMPAIGN : TURNDETAILCAMPAIGNNOALLOCATION;
  return allocation ? TURNDETAIL : TURNDETAILNOALLOCATION;
}

template <size_t N>
void setAll(const char* const (&ids)[N], bool flag) {
  for (const char* id : ids) setActive(id, flag);
}

// A failed save's line stands in the alert colour, so that it never reads as
// a save that was made; the label's own colour comes back with its own text
// (a theme may have set that colour, so it is kept rather than assumed).
struct ALERTLABEL {
  const char* ID;
  bool ON;
  uint32_t KEPT;
};
ALERTLABEL ALERTLABELS[] = {{"turn_detail", false, 0}, {"ops_halt_detail", false, 0}};
constexpr uint32_t SAVEFAILEDCOLOUR = 0xFFFFAA64;  // the critical notice's alert

void alertWhile(ALERTLABEL& a, bool alert) {
  WIDGET_STRUCT_* w = GUI_FINDWIDGET(a.ID);
  if (!w || alert == a.ON) return;
  if (alert && !LABEL_GETTEXTCOLOR(w, &a.KEPT)) return;
  a.ON = alert;
  SETLABELCOLOR(a.ID, alert ? SAVEFAILEDCOLOUR : a.KEPT);
}

bool failedNoticeShown() { return SCREENSTATE.OPERATIONSSAVEFAILED && !SCREENSTATE.OPERATIONSSAVENOTICE.empty(); }

}  // namespace

void OPERATIONSCREATEWIDGETS() {
  // Control panel and ship roster.
  CLIENTADDPANEL("ops_control_panel", 0, 600, 1280, 120, PANELFILL, PANELOUTLINE);
  CLIENTADDPANEL("ops_roster_panel", 820, 88, 420, 542, PANELFILL, PANELOUTLINE);
  CLIENTADDLABEL("ops_roster_heading", 844, 112, "TACTICAL ROSTER", HEADING);
  CLIENTADDLABEL("ops_roster_summary", 844, 138, "", 0xFFDCDCDC);
  for (int64_t i = 0; i < OPERATIONSROSTERROWS; ++i) {
    CLIENTADDLABEL(rosterName(i), 844, 174 + 38 * i, "", 0xFFDCDCDC);
    CLIENTADDLABEL(rosterDetail(i), 860, 190 + 38 * i, "", 0xFFAFB9C3);
  }
  CLIENTADDLABEL("ops_roster_footer", 844, 600, "Stable ship IDs remain fixed through the match.", 0xFFAFB9C3);
  // Headings and the active ship's lines.
  CLIENTADDLABEL("ops_view_heading", 520, 98, "DISPLAY", HEADING);
  CLIENTADDLABEL("ops_ship_heading", 520, 238, "ACTIVE SHIP", HEADING);
  CLIENTADDLABEL("ops_action_heading", 520, 322, "COMMANDS", HEADING);
  CLIENTADDLABEL("ops_movement", 520, 256, "", 0xFFEBB464);
  CLIENTADDLABEL("ops_active_name", 520, 278, "", 0xFFEBEBEB);
  CLIENTADDLABEL("ops_turn_speed", 520, 300, "", 0xFFEBEBEB);
  // The tactical pause, with the shade that covers the window behind it on
  // the smaller canvases.
  CLIENTADDWIDGET(RECTWIDGET_CREATE("ops_halt_shade", 0, 0, 1280, 720, BACKDROP, -1));
  SETWIDGETACTIVE("ops_halt_shade", 0);
  CLIENTADDPANEL("ops_halt_panel", 20, 125, 1240, 150, DIALOGFILL, DIALOGOUTLINE);
  CLIENTADDLABEL("ops_halt_title", 40, 143, "TACTICAL PAUSE", 0xFFFFEB50);
  CLIENTADDLABEL("ops_halt_detail", 40, 173, "Command input is paused. Choose how to proceed.", 0xFFEBEBEB);
  CLIENTADDBUTTON("ops_halt_continue", 40, 217, 118, 36, "Continue");
  CLIENTADDBUTTON("ops_halt_save", 176, 217, 118, 36, "Save Session");
  CLIENTADDBUTTON("ops_halt_exit", 312, 217, 118, 36, "Exit Match");
  // The movement target, confirmation and feedback prompts.
  CLIENTADDPANEL("movement_target_panel", 54, 530, 1172, 56, DIALOGFILL, DIALOGOUTLINE);
  CLIENTADDLABEL("movement_target_prompt", 70, 541, "", THEMETEXT);
  CLIENTADDLABEL("movement_target_detail", 70, 563, "", 0xFFDCE1EB);
  CLIENTADDPANEL("ops_confirmation_panel", 30, 514, 1220, 72, DIALOGFILL, DIALOGOUTLINE);
  CLIENTADDLABEL("ops_confirmation_prompt", 46, 526, "", THEMETEXT);
  CLIENTADDBUTTON("ops_confirmation_yes", 46, 550, 106, 28, "CONFIRM (Y)");
  CLIENTADDBUTTON("ops_confirmation_no", 1128, 550, 106, 28, "CANCEL (N)");
  CLIENTADDPANEL("ops_feedback_panel", 10, 536, 1260, 54, DIALOGFILL, DIALOGOUTLINE);
  CLIENTADDLABEL("ops_feedback_message", 24, 545, "", THEMETEXT);
  CLIENTADDLABEL("ops_feedback_footer", 24, 567, "", 0xFFB4BECD);
  // The critical damage notice.
  CLIENTADDPANEL("ops_critical_panel", 20, 246, 1240, 138, DIALOGFILL, 0xFFC85A46);
  CLIENTADDLABEL("ops_critical_title", 38, 260, "CRITICAL DAMAGE", 0xFFFFAA64);
  CLIENTADDLABEL("ops_critical_ship", 38, 284, "", 0xFFEBEBEB);
  CLIENTADDLABEL("ops_critical_message_1", 38, 312, "", 0xFFEBEBEB);
  CLIENTADDLABEL("ops_critical_message_2", 38, 332, "", 0xFFEBEBEB);
  CLIENTADDLABEL("ops_critical_footer", 38, 358, "", 0xFFB4BECD);
  // The command bar's first group, in the vocabulary chosen at start-up.
  CLIENTADDBUTTON("damage_active", 520, 342, 130, 28, CLIENTWEAPONCAPTION(WEAPON_PHOTON));
  CLIENTADDBUTTON("pulser_control", 660, 342, 130, 28, CLIENTWEAPONCAPTION(WEAPON_PULSER));
  CLIENTADDBUTTON("sensor_scan", 660, 406, 130, 28, CLIENTSCANCAPTION());
  CLIENTADDBUTTON("plasma_control", 660, 374, 130, 28, CLIENTWEAPONCAPTION(WEAPON_PLASMA));
  CLIENTADDBUTTON("disruptor_control", 520, 374, 130, 28, CLIENTWEAPONCAPTION(WEAPON_DISRUPTOR));
  CLIENTADDBUTTON("drone_control", 520, 406, 130, 28, CLIENTWEAPONCAPTION(WEAPON_DRONE));
  CLIENTADDBUTTON("deploy_mine", 520, 438, 130, 28, CLIENTMINEDEPLOYMENTCAPTION());
  CLIENTADDBUTTON("deploy_countermeasure", 660, 438, 130, 28, CLIENTCOUNTERMEASUREDEPLOYMENTCAPTION());
  CLIENTADDBUTTON("ops_tag", 520, 118, 130, 36, OPERATIONSDISPLAYTAGCAPTION(OPERATIONSSTATE.OPERATIONSDISPLAY.TAGMODE));
  CLIENTADDBUTTON("ops_grid", 660, 118, 130, 36, OPERATIONSDISPLAYGRIDCAPTION(OPERATIONSSTATE.OPERATIONSDISPLAY.GRID));
  CLIENTADDBUTTON("ops_status", 520, 158, 130, 36, "Status (F4)");
  CLIENTADDBUTTON("ops_halt", 660, 158, 130, 36, "Halt (F1)");
  CLIENTADDBUTTON("ops_save", 520, 198, 1260, 36, "Save Session");
  // The turn completion dialog.
  CLIENTADDWIDGET(RECTWIDGET_CREATE("turn_backdrop_fill", 0, 0, 1280, 720, 0xFF080E18, -1));
  CLIENTADDPANEL("turn_panel", 340, 250, 600, 170, DIALOGFILL, DIALOGOUTLINE);
  CLIENTADDLABEL("turn_title", 484, 284, "Turn complete", 0xFFFFEB50);
  CLIENTADDLABEL("turn_detail", 424, 312, TURNDETAIL, 0xFFDCE1EB);
  CLIENTADDBUTTON("turn_continue", 390, 346, 120, 38, "Continue (C)");
  CLIENTADDBUTTON("turn_save", 580, 346, 120, 38, "Save (S)");
  CLIENTADDBUTTON("turn_exit", 770, 346, 120, 38, "Exit (E)");
  // The command bar's second group.
  CLIENTADDBUTTON("move_control", 520, 470, 130, 28, "Move (M)");
  CLIENTADDBUTTON("photon_commit", 520, 534, 130, 28, "Commit Fire");
  // The map-only bar's round removal while a weapon is aimed by touch; no
  // step shows it yet, so it stays hidden from start-up.
  CLIENTADDBUTTON("weapon_touch_remove", 520, 534, 130, 28, "Remove Round");
  SETWIDGETACTIVE("weapon_touch_remove", 0);
  CLIENTADDBUTTON("repair_deflectors", 660, 534, 130, 28, CLIENTPRESENTATIONTERM("Repair Systems", "Damage Control"));
  CLIENTADDBUTTON("tractor_control", 520, 566, 270, 28, CLIENTPRESENTATIONTERM("Tow Field Move", "Tractor Beam"));
  CLIENTADDBUTTON("relinquish", 520, 598, 130, 28, "Relinquish");
  CLIENTADDBUTTON("skip_remaining", 660, 598, 130, 28, "Skip Remaining");
  CLIENTADDBUTTON("return_simcon", 520, 598, 130, 28, "Return to Custom Game");
  // The host waiting on another player's orders decides on that player.
  CLIENTADDBUTTON("ops_decide", 660, 598, 130, 28, "Decide");
  SETWIDGETACTIVE("ops_decide", 0);
  // The chart's button on the command bar, shown only under campaign pacing.
  CLIENTADDBUTTON("ops_campaign_chart", 0, 0, 0, 0, "Mission chart");
  SETWIDGETACTIVE("ops_campaign_chart", 0);
}

void SETOPERATIONSPRESENTATIONWIDGETSACTIVE(bool flag) {
  setAll(PRESENTATIONIDS, flag);
  setActive("ops_save", flag && !standaloneMission());
  setAll(ROSTERFIXEDIDS, false);
  for (int64_t i = 0; i < OPERATIONSROSTERROWS; ++i) {
    setActive(rosterName(i), false);
    setActive(rosterDetail(i), false);
  }
}

void SETOPERATIONSHALTWIDGETSACTIVE(bool flag) {
  // The halt hangs under a transparent dialog, shown without a modal root.
  CLIENTSETBACKDROPDIALOGACTIVE("ops_halt_backdrop_fill", flag, false);
  setAll(HALTIDS, flag);
  setActive("ops_halt_save", flag && !standaloneMission());
  alertWhile(ALERTLABELS[1], flag && failedNoticeShown());
  // In a network match the pause tells what the others did, as every
  // screen of the match does; a save's line stands over both.
  if (flag && PRESENTATION.MULTIPLAYERMATCHACTIVE && SCREENSTATE.OPERATIONSSAVENOTICE.empty())
    SETLABELCAPTION("ops_halt_detail", CLIENTMATCHNOTICEOR(OPERATIONSHALTDETAIL));
}

void SETMOVEMENTTARGETWIDGETSACTIVE(bool flag) { setAll(MOVEMENTIDS, flag); }
void SETOPERATIONSCONFIRMATIONWIDGETSACTIVE(bool flag) { setAll(CONFIRMATIONIDS, flag); }
void SETOPERATIONSFEEDBACKWIDGETSACTIVE(bool flag) { setAll(FEEDBACKIDS, flag); }
void SETCRITICALNOTICEWIDGETSACTIVE(bool flag) {
  CLIENTSETBACKDROPDIALOGACTIVE("ops_critical_backdrop_fill", flag, false);
  setAll(CRITICALIDS, flag);
}

void SETTURNCOMPLETIONWIDGETSACTIVE(bool flag) {
  if (flag) {
    const bool standalone = standaloneMission();
    SETBUTTONCAPTION("turn_exit", standalone ? "Custom Game (E)" : "Exit (E)");
    // A save's line stands in place of the detail, laid out as the detail
    // is, its cause kept whole in the room the layout gives it.
    if (SCREENSTATE.OPERATIONSSAVENOTICE.empty())
      SETLABELCAPTION("turn_detail", CLIENTMATCHNOTICEOR(turnDetail(standalone)));
    else
      CLIENTFITLABELCAUSE("turn_detail", SCREENSTATE.OPERATIONSSAVENOTICE);
    CLIENTSETBACKDROPDIALOGACTIVE("turn_backdrop_fill", true, true);
    setAll(TURNIDS, true);
    setActive("turn_save", !standalone);
    if (!CLIENTLAYOUTTURNEND(!standalone)) {
      // The full canvas: the buttons on the authored panel, two of them centred.
      if (const WIDGET_STRUCT_* panel = GUI_FINDWIDGET("turn_panel_fill")) {
        const int64_t X = panel->X, Y = panel->Y;
        SETWIDGETBOUNDS("turn_continue", X - 340 + (standalone ? 508 : 390), Y + 96, 120, 38);
        SETWIDGETBOUNDS("turn_exit", X - 340 + (standalone ? 652 : 770), Y + 96, 120, 38);
        // The title and the detail stand centred over the buttons, on their
        // authored rows.
        CLIENTCENTRELABELOVER("turn_title", "turn_panel_fill", TURNTITLEROW);
        CLIENTCENTRELABELOVER("turn_detail", "turn_panel_fill", TURNDETAILROW);
      }
    }
    alertWhile(ALERTLABELS[0], failedNoticeShown());
    return;
  }
  alertWhile(ALERTLABELS[0], false);
  setAll(TURNIDS, false);
  setActive("turn_save", false);
  // The backdrop leaves through GUI_SETVISIBLE, which also takes it off the
  // modal-root stack.
  CLIENTSETBACKDROPDIALOGACTIVE("turn_backdrop_fill", false, true);
  if (WIDGET_STRUCT_* w = GUI_FINDWIDGET("turn_backdrop_fill")) (void)GUI_SETENABLED(w, 0);  // found just before
}

void CLIENTCREATEMAPBUTTONWIDGETS() {
  CLIENTADDBUTTON("ops_map_view", 0, 0, 0, 0, "Map view");
  CLIENTADDBUTTON("map_fit", 0, 0, 0, 0, "Fit map");
  SETWIDGETACTIVE("ops_map_view", 0);
  SETWIDGETACTIVE("map_fit", 0);
  CLIENTCREATEENERGYCONFIRMATIONWIDGETS();
  CLIENTADDPANEL("scenario_exit", 36, 500, 470, 84, DIALOGFILL, DIALOGOUTLINE);
  CLIENTADDLABEL("scenario_exit_title", 56, 512, "CONFIRM Quit game", 0xFFFFDC78);
  CLIENTADDBUTTON("scenario_exit_yes", 210, 542, 108, 32, "[ YES ]");
  CLIENTADDBUTTON("scenario_exit_no", 338, 542, 108, 32, "[ NO ]");
  // A plain panel, not a backdrop: hidden until the operations screen opens it.
  SETSCENARIOEXITWIDGETSACTIVE(false);
  CLIENTADDWIDGET(RECTWIDGET_CREATE("match_result_backdrop_fill", 0, 0, 1280, 720, BACKDROP, -1));
  CLIENTADDPANEL("match_result_panel", 356, 250, 568, 184, DIALOGFILL, DIALOGOUTLINE);
  CLIENTADDLABEL("match_result_title", 486, 280, "MATCH COMPLETE", 0xFFFFEB50);
  CLIENTADDLABEL("match_result_detail", 424, 316, "", 0xFFEBEBEB);
  CLIENTADDBUTTON("match_result_return", 546, 364, 188, 38, "Return to Custom Game");

  CLIENTATTACHBACKDROPDIALOG("turn_backdrop_fill", "turn_", "");
  CLIENTATTACHBACKDROPDIALOG("energy_confirm_backdrop_fill", "energy_confirm_", "energy_destruct_");
  CLIENTATTACHBACKDROPDIALOG("match_result_backdrop_fill", "match_result_", "");
  CLIENTATTACHBACKDROPDIALOG("operations_status_backdrop", "operations_status_", "");
  CLIENTATTACHBACKDROPDIALOG("sensor_report_backdrop", "sensor_report_", "");
  CLIENTATTACHBACKDROPDIALOG("transporter_team_backdrop", "transporter_team_", "");
  CLIENTATTACHBACKDROPDIALOG("damage_control_backdrop", "damage_control_", "");
}

bool CLIENTCREATETACTICALPROMPTS() {
  return CLIENTADDTRANSPARENTDIALOG("ops_halt_backdrop_fill", "ops_halt_", 1280, 720) &&
         CLIENTADDTRANSPARENTDIALOG("ops_critical_backdrop_fill", "ops_critical_", 1280, 720);
}

void SETSCENARIOEXITWIDGETSACTIVE(bool active) {
  const int64_t value = active ? -1 : 0;
  for (const char* id :
       {"scenario_exit_fill", "scenario_exit_border", "scenario_exit_title", "scenario_exit_yes", "scenario_exit_no"})
    SETWIDGETACTIVE(id, value);
}

void SETMATCHRESULTWIDGETSACTIVE(bool active) {
  CLIENTSETBACKDROPDIALOGACTIVE("match_result_backdrop_fill", active, true);
}

void OPERATIONSLAYOUTDESIGN(OPERATIONSDIALOGKIND dialog, int64_t width, int64_t height, CLIENTLAYOUTFITDESIGNS& designs) {
  designs.DIALOGOPEN = dialog != OPERATIONSDIALOGNONE ? -1 : 0;
  designs.DIALOGSIZED =
      dialog != OPERATIONSDIALOGNONE && dialog != OPERATIONSDIALOGCRITICALNOTICE && dialog != OPERATIONSDIALOGHALT
          ? -1
          : 0;
  CLIENTOPERATIONSDIALOGMINIMUMSIZE(dialog, width, height, OPERATIONSSTATE.CLIENTGAMESTATE, designs.DIALOGWIDTH,
                                    designs.DIALOGHEIGHT);
}

void OPERATIONSINSTALL() {
  CLIENTHOOK.CREATEWIDGETS[CLIENTCREATEOPERATIONS] = OPERATIONSCREATEWIDGETS;
  CLIENTHOOK.CREATEWIDGETS[CLIENTCREATEOPERATIONSDIALOGS] = OPERATIONSCREATEDIALOGWIDGETS;
  CLIENTHOOK.CURRENTOPERATIONSDIALOG = CLIENTCURRENTOPERATIONSDIALOG;
  CLIENTHOOK.SCREENS[CLIENTSCREENINDEX(SCREENOPERATIONS)] = {OPERATIONSSHOWWIDGETS, OPERATIONSLAYOUTBLOCK, OPERATIONSINPUTSTAGE,
                                          OPERATIONSRESTS, CLIENTMATCHQUITLOSS};
}
