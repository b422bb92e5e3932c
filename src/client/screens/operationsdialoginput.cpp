// The operations dialogs in the frame (see operationsdialoginput.h).
#include "client/screens/operationsdialoginput.h"

#include <algorithm>
#include <string>

#include "client/clientstate.h"
#include "client/operations/availability.h"
#include "client/operations/commandslots.h"
#include "client/operations/damagecontrol.h"
#include "client/operations/dialogselect.h"
#include "client/operations/maptargeting.h"
#include "client/operations/operationsstate.h"
#include "client/operations/orderpath.h"
#include "client/operations/repairpoints.h"
#include "client/operations/sensorreport.h"
#include "client/operations/statusdialog.h"
#include "client/operations/statusreport.h"
#include "client/operations/transporterteam.h"
#include "client/presentation/presentationstate.h"
#include "client/presentation/soundeffects.h"
#include "client/presentation/vocabulary.h"
#include "client/presentation/widgetaccess.h"
#include "gui/core/button.h"
#include "platform/input.h"
#include "rules/rules.h"

namespace {


// Runs whichever operations dialog is open for one frame: button presses and keys become edits to
// shared OPERATIONSSTATE, a status line and a sound cue. One dialog at a time takes the input,
// with the status dialog first because it can stand over an open repair plan. Only the repair plan
// sends a game command from here; the transporter dialog just arms a team mode and its points for
// a later ship selection. The refresh works from the same modal flags in the same order, so the
// dialog shown is the one that answers.
bool anyInput() { return INPUT_ANYKEYPRESSED() != 0 || INPUT_MOUSEBUTTONS() != 0; }
void say(const std::string& text, SOUNDCUE cue) {
  OPERATIONSSTATE.OPERATIONSSTATUSTEXT = text;
  SOUNDEFFECTSPLAYCUE(cue);
}

// The status dialog: its close button at once; any key only after a
// frame without one, so the key that opened it does not close it.
void statusStep() {
  // Example: the opening key is still reported in frame 1, so nothing happens; frame 2 has no key
  // and arms the dismissal; a key in frame 3 closes. The close button skips this wait.
  const bool key = INPUT_ANYKEYPRESSED() != 0;
  // Read before the close, so the choice below does not depend on what closing does to the field.
  const OPERATIONSSTATUSRETURN mode = OPERATIONSSTATE.OPERATIONSSTATUSRETURNMODE;
  bool close = GUI_BUTTONPRESSED("operations_status_close");
  if (!close) {
    if (OPERATIONSSTATE.OPERATIONSSTATUSDISMISSARMED) close = key;
    else if (!key) OPERATIONSSTATE.OPERATIONSSTATUSDISMISSARMED = -1;
  }
  if (!close) return;
  OPERATIONSSTATUSCLOSE();
  // The repair plan's modal flag stayed set under the status dialog, so the plan takes input again
  // from the next frame.
  if (mode == OPERATIONSSTATUSRETURNREPAIRPLAN && OPERATIONSSTATE.DAMAGECONTROLMODALACTIVE) {
    OPERATIONSSTATE.DAMAGECONTROLRESUMEINPUTBLOCKED = -1;
    say("Returned to the repair plan.", SOUNDCUECANCEL);
  } else {
    say("Operations status closed.", SOUNDCUECANCEL);
  }
}

// The sensor report.
void sensorStep() {
  if (!GUI_BUTTONPRESSED("sensor_report_close") && !INPUT_KEYPRESSED(SCANCODE_ESCAPE)) return;
  SENSORREPORTCLOSE();
  say(CLIENTPRESENTATIONTERM("Tactical survey report closed.", "Tactical sensor report closed."), SOUNDCUECANCEL);
}

// The repair plan.
void damageControlStep() {
  // After a return from the status dialog the plan ignores everything until one frame has neither
  // key nor mouse button. Otherwise the Escape or click that closed the status could also cancel
  // or change the plan.
  if (OPERATIONSSTATE.DAMAGECONTROLRESUMEINPUTBLOCKED) {
    if (!anyInput()) OPERATIONSSTATE.DAMAGECONTROLRESUMEINPUTBLOCKED = 0;
    return;
  }
  GAMESTATE& g = OPERATIONSSTATE.CLIENTGAMESTATE;
  // Sixteen rows, matching the minus and plus buttons created for this dialog. Adjustments run
  // before the commit is tested, so the total below includes them.
  for (int64_t r = 0; r < 16; ++r) {
    if (GUI_BUTTONPRESSED(CLIENTROWID("damage_control_minus_", r))) DAMAGECONTROLADJUSTSELECTION(g, r, -1);
    if (GUI_BUTTONPRESSED(CLIENTROWID("damage_control_plus_", r))) DAMAGECONTROLADJUSTSELECTION(g, r, 1);
  }
  if (GUI_BUTTONPRESSED("damage_control_cancel") || INPUT_KEYPRESSED(SCANCODE_ESCAPE)) {
    DAMAGECONTROLCLOSE();
    say("Damage Control plan cancelled.", SOUNDCUECANCEL);
    return;
  }
  if (!GUI_BUTTONPRESSED("damage_control_commit")) return;
  const int64_t total = DAMAGECONTROLSELECTIONTOTAL();
  if (total <= 0) return;  // an empty plan: nothing sent, nothing said
  // The gate is asked about the ship the plan was opened for, not whichever ship is acting now.
  if (const std::string gate = CLIENTCOMMANDREFUSAL(g, OPERATIONSSTATE.DAMAGECONTROLSHIPINDEX); !gate.empty()) {
    say(gate, SOUNDCUEREFUSED);
    return;
  }
  // A local copy, so the command reads a plan that does not change if the shared state does while
  // it is applied.
  const GAMEREPAIRPLAN plan = OPERATIONSSTATE.DAMAGECONTROLPLAN;
  if (APPLYCLIENTCOMMAND(g,
                         {.KIND = COMMAND_REPAIR, .SHIP = OPERATIONSSTATE.DAMAGECONTROLSHIPINDEX, .VALUE1 = total,
                          .VALUE2 = -1},
                         OPERATIONSSTATE.OPERATIONSSTATUSTEXT, OPERATIONSSTATE.COMMANDSEQUENCE, &plan)) {
    // Reached only when the command is accepted; after a refusal the dialog and its assignments
    // stay for another try.
    DAMAGECONTROLCLOSE();
    OPERATIONSSTATE.OPERATIONSSTATUSTEXT = "Damage Control committed " + std::to_string(total) + " repair points.";
  }
}

// The transporter team dialog: cancel, or ready a repair team with its points
// or a sabotage team.
void transporterStep() {
  if (GUI_BUTTONPRESSED("transporter_team_cancel") || INPUT_KEYPRESSED(SCANCODE_ESCAPE)) {
    TRANSPORTERTEAMCLOSE();
    say("Transport team control cancelled.", SOUNDCUECANCEL);
    return;
  }
  if (GUI_BUTTONPRESSED("transporter_team_damcon")) {
    // The same reading as the dialog's button state.
    const int64_t points = CLIENTPARSEREPAIRPOINTS(GETTEXTBOXTEXT("transporter_team_points"));
    int64_t capacity = 0;
    // No transporter range: no capacity, so every count is refused below.
    if (!GAMEGETACTIVEDAMCONTRANSFERCAPACITY(OPERATIONSSTATE.CLIENTGAMESTATE, capacity)) capacity = 0;
    // With a capacity of 5, counts 1 to 5 pass while 0 and 6 are refused. A refusal leaves the
    // dialog open so the number can be corrected.
    if (points < 1 || points > capacity) {
      say("Repair points must be between 1 and " + std::to_string(capacity) + ".", SOUNDCUEREFUSED);
      return;
    }
    OPERATIONSSTATE.OPERATIONSTRANSPORTERTEAMPOINTS = points;
    OPERATIONSSTATE.OPERATIONSTRANSPORTERTEAMMODE = OPERATIONSTEAMREPAIR;
    TRANSPORTERTEAMCLOSE();
    say(CLIENTPRESENTATIONTERM("Repair crew ready: select an allied ship.", "DamCon team ready: select a ship."),
        SOUNDCUEACKNOWLEDGE);
    return;
  }
  if (GUI_BUTTONPRESSED("transporter_team_sabotage")) {
    // Sabotage carries no repair points; zero replaces a count left by an earlier repair team.
    OPERATIONSSTATE.OPERATIONSTRANSPORTERTEAMPOINTS = 0;
    OPERATIONSSTATE.OPERATIONSTRANSPORTERTEAMMODE = OPERATIONSTEAMSABOTAGE;
    TRANSPORTERTEAMCLOSE();
    say(CLIENTPRESENTATIONTERM("Boarding team ready: select a hostile ship.", "Sabotage team ready: select a ship."),
        SOUNDCUEACKNOWLEDGE);
  }
}

}  // namespace

// The result reflects the state on entry: a dialog that closes during its step still returns true,
// so the input that closed it counts as taken.
bool OPERATIONSDIALOGSINPUT() {
  if (OPERATIONSSTATE.OPERATIONSSTATUSMODALACTIVE) statusStep();
  else if (OPERATIONSSTATE.SENSORREPORTMODALACTIVE) sensorStep();
  else if (OPERATIONSSTATE.DAMAGECONTROLMODALACTIVE) damageControlStep();
  else if (OPERATIONSSTATE.TRANSPORTERTEAMMODALACTIVE) transporterStep();
  else return false;
  return true;
}

void OPERATIONSSTATUSORDER(bool f4) {
  if (!f4 && !GUI_BUTTONPRESSED("ops_status")) return;
  if (OPERATIONSSTATUSOPEN(OPERATIONSSTATE.CLIENTGAMESTATE, OPERATIONSSTATUSRETURNOPERATIONS))
    say("Operations status opened.", SOUNDCUEACKNOWLEDGE);
  else say("Operations status unavailable.", SOUNDCUEREFUSED);
}

void OPERATIONSSTATUSOVERREPAIRPLAN(bool f4) {
  if (OPERATIONSSTATE.OPERATIONSSTATUSMODALACTIVE || OPERATIONSSTATE.SENSORREPORTMODALACTIVE ||
      !OPERATIONSSTATE.DAMAGECONTROLMODALACTIVE || OPERATIONSSTATE.DAMAGECONTROLRESUMEINPUTBLOCKED ||
      OPERATIONSSTATE.TRANSPORTERTEAMMODALACTIVE || !f4)
    return;
  // With original data the status replaces the repair plan; otherwise it opens over the plan and
  // closing it leads back there.
  const OPERATIONSSTATUSRETURN mode = CLIENTUSESORIGINALDATA() ? OPERATIONSSTATUSRETURNOPERATIONS : OPERATIONSSTATUSRETURNREPAIRPLAN;
  // Opened before the plan is touched, so a failure leaves the plan open and unchanged.
  if (!OPERATIONSSTATUSOPEN(OPERATIONSSTATE.CLIENTGAMESTATE, mode)) {
    say("Operations status unavailable.", SOUNDCUEREFUSED);
    return;
  }
  if (mode == OPERATIONSSTATUSRETURNREPAIRPLAN) {
    say("Status opened over the repair plan.", SOUNDCUEACKNOWLEDGE);
  } else {
    DAMAGECONTROLCLOSE();
    say("Status opened; Damage Control plan abandoned.", SOUNDCUEACKNOWLEDGE);
  }
}

void OPERATIONSREFRESHDIALOGS(const GAMESTATE& match, bool noticequeued) {
  // Only the widgets are hidden. The modal flags stay set, so the open dialog is filled again on
  // the first refresh without a queued notice.
  if (noticequeued) {
    SETOPERATIONSSTATUSWIDGETSACTIVE(false);
    SETSENSORREPORTWIDGETSACTIVE(false);
    SETDAMAGECONTROLWIDGETSACTIVE(false);
    SETTRANSPORTERTEAMWIDGETSACTIVE(false);
    return;
  }
  // The status dialog may stand over the open repair plan, which waits hidden.
  if (OPERATIONSSTATE.OPERATIONSSTATUSMODALACTIVE) {
    SETDAMAGECONTROLWIDGETSACTIVE(false);
    UPDATEOPERATIONSSTATUSWIDGETS(match, CLIENT.SHELLTHEMEPROFILE);
  } else if (OPERATIONSSTATE.SENSORREPORTMODALACTIVE) {
    UPDATESENSORREPORTWIDGETS(match);
  } else if (OPERATIONSSTATE.DAMAGECONTROLMODALACTIVE) {
    UPDATEDAMAGECONTROLWIDGETS(match);
  } else if (OPERATIONSSTATE.TRANSPORTERTEAMMODALACTIVE) {
    UPDATETRANSPORTERTEAMWIDGETS(match);
  }
}
