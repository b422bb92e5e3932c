// The operations screen's two prompts in the frame: the feedback prompt and
// the confirmation that hands the acting ship's turn on, and the relinquish
// and skip orders that open the confirmation (see operationsflow.h).
#include <string>

#include "client/campaign/campaignpacing.h"
#include "client/clientstate.h"
#include "client/operations/availability.h"
#include "client/operations/commandslots.h"
#include "client/operations/display.h"
#include "client/operations/maptargeting.h"
#include "client/operations/movementtargeting.h"
#include "client/operations/operationsstate.h"
#include "client/operations/orderpath.h"
#include "client/operations/prompts.h"
#include "client/presentation/presentationstate.h"
#include "client/presentation/shiptheme.h"
#include "client/presentation/soundeffects.h"
#include "client/presentation/vocabulary.h"
#include "client/presentation/widgetaccess.h"
#include "client/screens/operations.h"
#include "client/screens/operationsflow.h"
#include "gui/core/button.h"
#include "gui/widgets/themeframe.h"
#include "ships/interfacetheme.h"
#include "platform/input.h"
#include "rules/rules.h"

namespace {


// True on each frame the key is down, not just the frame it went down, so the prompts' own state
// has to tell a fresh press from a key still held.
bool held(int64_t scancode) { return INPUT_KEYPRESSED(scancode) != 0; }

// Read from the client's game state at each call and never cached, so a caller that needs one ship
// for a whole step keeps the value in a local, as confirmationStep does.
int64_t activeShip() {
  const GAMESTATE& g = OPERATIONSSTATE.CLIENTGAMESTATE;
  return OPERATIONSGETACTIVEPARTICIPANT(g.OPERATIONS, g);
}

// Runs one frame of the open feedback prompt. Any result but OPERATIONSFEEDBACKNOTHING ends it:
// the state is reset, the widgets hidden and the status line emptied, and only the sound differs.
void feedbackStep() {
  const OPERATIONSFEEDBACKRESULT result = OPERATIONSFEEDBACKPROCESSINPUT(OPERATIONSSTATE.OPERATIONSFEEDBACK, activeShip(),
                                                        INPUT_ANYKEYPRESSED() != 0, INPUT_MOUSEBUTTONS());
  // A display key still held when the prompt closes is not a new press.
  OPERATIONSDISPLAYDISCARDPRESENTATIONSHORTCUTS(OPERATIONSSTATE.OPERATIONSDISPLAY, held(SCANCODE_F2), held(SCANCODE_F3),
                                                held(SCANCODE_F4));
  // The shortcut discard above has already run, so it happens on each frame the prompt is open and
  // not just on the closing one.
  if (result == OPERATIONSFEEDBACKNOTHING) return;
  OPERATIONSFEEDBACKINITIALIZE(OPERATIONSSTATE.OPERATIONSFEEDBACK);
  SETOPERATIONSFEEDBACKWIDGETSACTIVE(false);
  OPERATIONSSTATE.OPERATIONSSTATUSTEXT.clear();
  // Every ending other than a plain close gets the refused cue.
  SOUNDEFFECTSPLAYCUE(result == OPERATIONSFEEDBACKCLOSED ? SOUNDCUECANCEL : SOUNDCUEREFUSED);
}

// Runs one frame of the open confirmation. A cancelled or expired prompt ends with a status line
// and a sound; the remaining result is a yes, which must pass the command gate before anything is
// ordered.
void confirmationStep() {
  const int64_t ship = activeShip();
  // Both buttons are polled every open frame, so a click before arming is used up.
  const bool no = GUI_BUTTONPRESSED("ops_confirmation_no");
  const bool yes = GUI_BUTTONPRESSED("ops_confirmation_yes");
  const OPERATIONSCONFIRMATIONRESULT result = OPERATIONSCONFIRMATIONPROCESSINPUT(
      OPERATIONSSTATE.OPERATIONSCONFIRMATION, ship, CLIENTUSESORIGINALDATA(), INPUT_ANYKEYPRESSED() != 0,
      INPUT_MOUSEBUTTONS(), held(SCANCODE_Y), held(SCANCODE_N), held(SCANCODE_ESCAPE), yes, no);
  if (result == OPERATIONSCONFIRMATIONNOTHING) return;
  // Kind and ship are copied out before the reset below wipes them. From here on the order uses
  // promptship, the ship the question was asked for, and not a fresh read of the active ship.
  const OPERATIONSCONFIRMATIONKIND kind = OPERATIONSSTATE.OPERATIONSCONFIRMATION.KIND;
  const int64_t promptship = OPERATIONSSTATE.OPERATIONSCONFIRMATION.SHIP;
  // The prompt closes before the answer is carried out, so a yes that the gate or the command then
  // refuses does not leave it open; the player has to ask again.
  OPERATIONSCONFIRMATIONINITIALIZE(OPERATIONSSTATE.OPERATIONSCONFIRMATION);
  SETOPERATIONSCONFIRMATIONWIDGETSACTIVE(false);
  if (result == OPERATIONSCONFIRMATIONCANCELLED) {
    OPERATIONSSTATE.OPERATIONSSTATUSTEXT = "Command handoff cancelled.";
    SOUNDEFFECTSPLAYCUE(SOUNDCUECANCEL);
    return;
  }
  if (result == OPERATIONSCONFIRMATIONEXPIRED) {
    OPERATIONSSTATE.OPERATIONSSTATUSTEXT = "Command handoff expired because the active ship changed.";
    SOUNDEFFECTSPLAYCUE(SOUNDCUEREFUSED);
    return;
  }
  // The answer is an order for the prompt's ship, and passes the same gate
  // as the key and the button that asked.
  if (const std::string gate = CLIENTCOMMANDREFUSAL(OPERATIONSSTATE.CLIENTGAMESTATE, promptship); !gate.empty()) {
    // This return comes before any targeting is cleared, so a refused answer leaves the player's
    // targeting modes as they were.
    OPERATIONSSTATE.OPERATIONSSTATUSTEXT = gate;
    SOUNDEFFECTSPLAYCUE(SOUNDCUEREFUSED);
    return;
  }
  // Movement targeting ends for every answer that passes the gate, even if the command itself is
  // then refused. The deployment, tractor and team modes at the end are reset only once the
  // command is sent.
  CLIENTCLEARMOVEMENTTARGETING();
  if (kind == OPERATIONSPROMPTWATCH) {
    // The watch writes its own status line either way.
    (void)CLIENTADVANCECAMPAIGNWATCH(OPERATIONSSTATE.CLIENTGAMESTATE, OPERATIONSSTATE.OPERATIONSSTATUSTEXT,
                                     OPERATIONSSTATE.COMMANDSEQUENCE, false);
    return;
  }
  // The question ("Confirm ending this ship's current action.") is answered:
  // the command path writes its own texts over the empty line, and a local
  // handoff leaves it empty.
  OPERATIONSSTATE.OPERATIONSSTATUSTEXT.clear();
  // The kind test comes first because the command below turns everything but a relinquish into a
  // skip. A kind that is neither stops here, sends nothing and counts as not sent.
  const bool sent =
      (kind == OPERATIONSPROMPTRELINQUISH || kind == OPERATIONSPROMPTSKIP) &&
      APPLYCLIENTCOMMAND(OPERATIONSSTATE.CLIENTGAMESTATE,
                         {.KIND = kind == OPERATIONSPROMPTRELINQUISH ? COMMAND_RELINQUISH : COMMAND_SKIP,
                          .SHIP = promptship},
                         OPERATIONSSTATE.OPERATIONSSTATUSTEXT, OPERATIONSSTATE.COMMANDSEQUENCE);
  if (!sent) {
    SOUNDEFFECTSPLAYCUE(SOUNDCUEREFUSED);
    return;
  }
  // Applied, accepted or queued for the host: the targeting sub-modes end.
  OPERATIONSSTATE.OPERATIONSDEPLOYMENTMODE = OPERATIONSDEPLOYMENTNONE;
  OPERATIONSSTATE.OPERATIONSTRACTORMODE = OPERATIONSTRACTORNONE;
  // The target goes with its mode. No object is -1, since 0 is a valid object index.
  OPERATIONSSTATE.OPERATIONSTRACTORTARGETOBJECTINDEX = -1;
  OPERATIONSSTATE.OPERATIONSTRANSPORTERTEAMMODE = OPERATIONSTEAMNONE;
  OPERATIONSSTATE.OPERATIONSTRANSPORTERTEAMPOINTS = 0;
}

// The earlier game's look of both prompts: its compatibility profile with
// a red panel and a white border.
INTERFACETHEMEPROFILE promptLook(bool earlier, const INTERFACETHEMEPROFILE& profile) {
  // Works on a copy, so the caller's ship profile keeps its own colours.
  INTERFACETHEMEPROFILE look = profile;
  if (earlier) {
    INTERFACETHEMEBUILDCOMPATIBILITYPROFILE(look);
    // Set after the compatibility build so that the build cannot overwrite it. The bytes run
    // alpha, red, green, blue: FF is opaque, AA is red 170, and green and blue are 0.
    look.THEME.PANEL = 0xFFAA0000;   // word 8
    look.THEME.BORDER = 0xFFFFFFFF;  // word 7
  }
  return look;
}

// Colours a panel's two widgets, found by name: "ops_feedback_panel" gives
// "ops_feedback_panel_fill" and "ops_feedback_panel_border". One that is not found is skipped.
void framePanel(const char* stem, const INTERFACETHEMEPROFILE& look) {
  const std::string fill = std::string(stem) + "_fill", border = std::string(stem) + "_border";
  if (WIDGET_STRUCT_* w = GUI_FINDWIDGET(fill)) THEMEFRAME_SETCLASSICCOLOR(w, look.THEME.PANEL);
  if (WIDGET_STRUCT_* w = GUI_FINDWIDGET(border)) THEMEFRAME_SETCLASSICCOLOR(w, look.THEME.BORDER);
}

}  // namespace

// Brings the confirmation's widgets in line with the given state. It changes widgets only, so it
// can be called again for the same state.
void UPDATEOPERATIONSCONFIRMATIONWIDGETS(const OPERATIONSCONFIRMATIONSTATE& state, bool earlier,
                                         const INTERFACETHEMEPROFILE& profile) {
  // The text is empty when no prompt is active or when the kind has no wording, and both cases
  // hide the widgets.
  const std::string text = OPERATIONSCONFIRMATIONISACTIVE(state) ? OPERATIONSCONFIRMATIONPROMPT(state.KIND, earlier) : "";
  if (text.empty()) {
    SETOPERATIONSCONFIRMATIONWIDGETSACTIVE(false);
    return;
  }
  const INTERFACETHEMEPROFILE look = promptLook(earlier, profile);
  SETBUTTONCAPTION("ops_confirmation_yes", earlier ? "[ YES ]" : "CONFIRM (Y)");
  SETBUTTONCAPTION("ops_confirmation_no", earlier ? "[ NO ]" : "CANCEL (N)");
  SETLABELCOLOR("ops_confirmation_prompt", earlier ? 0xFFFFFFFF : CLIENTTHEMEACCENT(profile));
  framePanel("ops_confirmation_panel", look);
  for (const char* id : {"ops_confirmation_panel_fill", "ops_confirmation_panel_border", "ops_confirmation_prompt",
                         "ops_confirmation_yes", "ops_confirmation_no"})
    CLIENTSETWIDGETTHEME(id, look);
  SETLABELCAPTION("ops_confirmation_prompt", text);
  // Shown last, once the captions, colours and theme belong to this prompt.
  SETOPERATIONSCONFIRMATIONWIDGETSACTIVE(true);
}

// Follows the same steps as the confirmation's update, with a footer line in place of the buttons:
// feedbackStep takes any key or mouse button, not a named answer.
void UPDATEOPERATIONSFEEDBACKWIDGETS(const OPERATIONSFEEDBACKSTATE& state, bool earlier,
                                     const INTERFACETHEMEPROFILE& profile) {
  const std::string message = OPERATIONSFEEDBACKISACTIVE(state) ? OPERATIONSFEEDBACKMESSAGE(state.KIND, earlier) : "";
  if (message.empty()) {
    SETOPERATIONSFEEDBACKWIDGETSACTIVE(false);
    return;
  }
  const INTERFACETHEMEPROFILE look = promptLook(earlier, profile);
  SETLABELCOLOR("ops_feedback_message", earlier ? 0xFFFFFFFF : CLIENTTHEMEACCENT(profile));
  SETLABELCOLOR("ops_feedback_footer", earlier ? 0xFFFFFFFF : profile.SECONDARYTEXT);
  framePanel("ops_feedback_panel", look);
  for (const char* id : {"ops_feedback_panel_fill", "ops_feedback_panel_border", "ops_feedback_message",
                         "ops_feedback_footer"})
    CLIENTSETWIDGETTHEME(id, look);
  SETLABELCAPTION("ops_feedback_message", message);
  SETLABELCAPTION("ops_feedback_footer", OPERATIONSFEEDBACKFOOTER(earlier));
  SETOPERATIONSFEEDBACKWIDGETSACTIVE(true);
}

// True means a prompt had this frame's input, even on the frame that closes it. normalStage then
// skips the dialogs and the command bar, so the closing press cannot also trigger an order. With
// both prompts active the feedback goes first and the confirmation waits, its buttons not polled.
bool OPERATIONSPROMPTSINPUT() {
  if (OPERATIONSFEEDBACKISACTIVE(OPERATIONSSTATE.OPERATIONSFEEDBACK)) {
    feedbackStep();
    return true;
  }
  if (OPERATIONSCONFIRMATIONISACTIVE(OPERATIONSSTATE.OPERATIONSCONFIRMATION)) {
    confirmationStep();
    return true;
  }
  return false;
}

// Only asks the question. The order itself is given by confirmationStep after a yes, so a caller
// must not take the turn as handed on when this returns.
void OPERATIONSHANDOFFORDER(OPERATIONSCONFIRMATIONKIND kind) {
  if (OPERATIONSCONFIRMATIONOPEN(OPERATIONSSTATE.OPERATIONSCONFIRMATION, kind, activeShip())) {
    OPERATIONSSTATE.OPERATIONSSTATUSTEXT =
        kind == OPERATIONSPROMPTRELINQUISH
            ? CLIENTPRESENTATIONTERM("Confirm ending this ship's current action.", "CONFIRM Relinquish Ops")
        : kind == OPERATIONSPROMPTWATCH
            ? std::string("Confirm ending the watch: every ship gives up the rest of its turn.")
            : CLIENTPRESENTATIONTERM("Confirm skipping this ship's remaining turn.", "CONFIRM Skip remainder of turn");
    // The widgets are filled at once, with the same CLIENTUSESORIGINALDATA choice that
    // confirmationStep passes to the input, so the look and the accepted answers agree.
    UPDATEOPERATIONSCONFIRMATIONWIDGETS(OPERATIONSSTATE.OPERATIONSCONFIRMATION, CLIENTUSESORIGINALDATA(),
                                        CLIENT.SHIPTHEMEPROFILE);
    SOUNDEFFECTSPLAYCUE(SOUNDCUEACKNOWLEDGE);
    return;
  }
  // The prompt did not open, so its widgets are left alone and only the status line and the sound
  // tell the player.
  OPERATIONSSTATE.OPERATIONSSTATUSTEXT = kind == OPERATIONSPROMPTRELINQUISH ? "Relinquish confirmation is unavailable for this ship."
                                        : kind == OPERATIONSPROMPTWATCH ? "The watch cannot be ended for this ship."
                                                                        : "Skip confirmation is unavailable for this ship.";
  SOUNDEFFECTSPLAYCUE(SOUNDCUEREFUSED);
}
