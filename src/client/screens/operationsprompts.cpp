// The operations screen's two prompts in the frame: the feedback prompt and
// the confirmation that hands the acting ship's turn on, and the relinquish
// and skip orders that open the confirmation (see operationsflow.h).
#include <string>

#include "client/clientstate.h"
#include "client/operations/availability.h"
#include "client/operations/display.h"
#include "client/operations/maptargeting.h"
#include "client/operations/movementtargeting.h"
#include "client/operations/orderpath.h"
#include "client/operations/prompts.h"
#include "client/presentation/soundeffects.h"
#include "client/presentation/vocabulary.h"
#include "client/presentation/widgetaccess.h"
#include "client/screens/operations.h"
#include "client/screens/operationsflow.h"
#include "gui/core/button.h"
#include "platform/input.h"
#include "rules/rules.h"

namespace {

constexpr int64_t CUEDONE = 1, CUEREFUSED = 2, CUECANCEL = 3;
constexpr int64_t KEYESC = 1, KEYY = 21, KEYN = 49, KEYF2 = 60, KEYF3 = 61, KEYF4 = 62;

bool held(int64_t scancode) { return INPUT_KEYPRESSED(scancode) != 0; }

int64_t activeShip() {
  const GAMESTATE& g = CLIENT.CLIENTGAMESTATE;
  return OPERATIONSGETACTIVEPARTICIPANT(g.OPERATIONS, g);
}

void feedbackStep() {
  const int64_t result = OPERATIONSFEEDBACKPROCESSINPUT(OPERATIONSFEEDBACK, activeShip(), INPUT_ANYKEYPRESSED() != 0,
                                                        INPUT_MOUSEBUTTONS());
  // A display key still held when the prompt closes is not a new press.
  OPERATIONSDISPLAYDISCARDPRESENTATIONSHORTCUTS(OPERATIONSDISPLAY, held(KEYF2), held(KEYF3), held(KEYF4));
  if (result == OPERATIONSFEEDBACKNOTHING) return;
  OPERATIONSFEEDBACKINITIALIZE(OPERATIONSFEEDBACK);
  SETOPERATIONSFEEDBACKWIDGETSACTIVE(false);
  CLIENT.OPERATIONSSTATUSTEXT.clear();
  SOUNDEFFECTSPLAYCUE(result == OPERATIONSFEEDBACKCLOSED ? CUECANCEL : CUEREFUSED);
}

void confirmationStep() {
  const int64_t ship = activeShip();
  // Both buttons are polled every open frame, so a click before arming is used up.
  const bool no = GUI_BUTTONPRESSED("ops_confirmation_no");
  const bool yes = GUI_BUTTONPRESSED("ops_confirmation_yes");
  const int64_t result = OPERATIONSCONFIRMATIONPROCESSINPUT(
      OPERATIONSCONFIRMATION, ship, CLIENTUSESORIGINALDATA(), INPUT_ANYKEYPRESSED() != 0, INPUT_MOUSEBUTTONS(),
      held(KEYY), held(KEYN), held(KEYESC), yes, no);
  if (result == OPERATIONSCONFIRMATIONNOTHING) return;
  const int64_t kind = OPERATIONSCONFIRMATION.KIND;
  const int64_t promptship = OPERATIONSCONFIRMATION.SHIP;
  OPERATIONSCONFIRMATIONINITIALIZE(OPERATIONSCONFIRMATION);
  SETOPERATIONSCONFIRMATIONWIDGETSACTIVE(false);
  if (result == OPERATIONSCONFIRMATIONCANCELLED) {
    CLIENT.OPERATIONSSTATUSTEXT = "Command handoff cancelled.";
    SOUNDEFFECTSPLAYCUE(CUECANCEL);
    return;
  }
  if (result == OPERATIONSCONFIRMATIONEXPIRED) {
    CLIENT.OPERATIONSSTATUSTEXT = "Command handoff expired because the active ship changed.";
    SOUNDEFFECTSPLAYCUE(CUEREFUSED);
    return;
  }
  CLIENTCLEARMOVEMENTTARGETING();
  const bool sent = (kind == 1 || kind == 2) &&
                    APPLYCLIENTCOMMAND(CLIENT.CLIENTGAMESTATE, kind == 1 ? COMMAND_RELINQUISH : COMMAND_SKIP,
                                       promptship, 0, 0, CLIENT.OPERATIONSSTATUSTEXT, CLIENT.COMMANDSEQUENCE,
                                       CAMPAIGNSTATE_, CAMPAIGNMISSIONRUNTIME_, CAMPAIGNSAVEPATH, CAMPAIGNACTIVE, -1,
                                       0, 0, nullptr, nullptr);
  if (!sent) {
    SOUNDEFFECTSPLAYCUE(CUEREFUSED);
    return;
  }
  // Applied, accepted or queued for the host: the targeting sub-modes end.
  OPERATIONSDEPLOYMENTMODE = 0;
  OPERATIONSTRACTORMODE = 0;
  OPERATIONSTRACTORTARGETOBJECTINDEX = -1;
  OPERATIONSTRANSPORTERTEAMMODE = 0;
  OPERATIONSTRANSPORTERTEAMPOINTS = 0;
}

// Shows the confirmation's prompt text over the map.
void showConfirmation() {
  SETLABELCAPTION("ops_confirmation_prompt",
                  OPERATIONSCONFIRMATIONPROMPT(OPERATIONSCONFIRMATION.KIND, CLIENTUSESORIGINALDATA()));
  const bool earlier = CLIENTUSESORIGINALDATA();
  SETBUTTONCAPTION("ops_confirmation_yes", earlier ? "[ YES ]" : "CONFIRM (Y)");
  SETBUTTONCAPTION("ops_confirmation_no", earlier ? "[ NO ]" : "CANCEL (N)");
  SETOPERATIONSCONFIRMATIONWIDGETSACTIVE(true);
}

}  // namespace

bool OPERATIONSPROMPTOPEN() {
  return OPERATIONSFEEDBACKISACTIVE(OPERATIONSFEEDBACK) || OPERATIONSCONFIRMATIONISACTIVE(OPERATIONSCONFIRMATION);
}

bool OPERATIONSPROMPTSINPUT() {
  if (OPERATIONSFEEDBACKISACTIVE(OPERATIONSFEEDBACK)) {
    feedbackStep();
    return true;
  }
  if (OPERATIONSCONFIRMATIONISACTIVE(OPERATIONSCONFIRMATION)) {
    confirmationStep();
    return true;
  }
  return false;
}

void OPERATIONSHANDOFFORDER(int64_t kind) {
  if (OPERATIONSCONFIRMATIONOPEN(OPERATIONSCONFIRMATION, kind, activeShip())) {
    CLIENT.OPERATIONSSTATUSTEXT =
        kind == 1 ? CLIENTPRESENTATIONTERM("Confirm ending this ship's current action.", "CONFIRM Relinquish Ops")
                  : CLIENTPRESENTATIONTERM("Confirm skipping this ship's remaining turn.",
                                           "CONFIRM Skip remainder of turn");
    showConfirmation();
    SOUNDEFFECTSPLAYCUE(CUEDONE);
    return;
  }
  CLIENT.OPERATIONSSTATUSTEXT = kind == 1 ? "Relinquish confirmation is unavailable for this ship."
                                          : "Skip confirmation is unavailable for this ship.";
  SOUNDEFFECTSPLAYCUE(CUEREFUSED);
}
