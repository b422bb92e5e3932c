// The operations screen's stages: the match result, the turn completion and
// the normal stage with its gate, the halt, the scenario exit dialog and the
// display and command shortcuts (see operationsflow.h).
#include "client/screens/operationsflow.h"

#include "client/clientstate.h"
#include "client/operations/maptargeting.h"
#include "client/operations/orderpath.h"
#include "client/screens/leavematch.h"
#include "client/presentation/soundeffects.h"
#include "client/presentation/vocabulary.h"
#include "client/presentation/widgetaccess.h"
#include "client/screens/mainmenu.h"
#include "client/screens/operations.h"
#include "client/screens/operationsactions.h"
#include "client/screens/operationsdialoginput.h"
#include "gui/core/button.h"
#include "platform/input.h"
#include "client/screens/operationsflowshared.h"

using namespace operationsflow;

bool OPERATIONSROBOTHALTSTYLE() {
  return CLIENTUSESORIGINALDATA() && !PRESENTATION.CAMPAIGNACTIVE && !PRESENTATION.MULTIPLAYERMATCHACTIVE;
}

void CONFIGUREOPERATIONSHALTWIDGETS(bool robotsequence, bool campaign) {
  if (robotsequence) {
    SETLABELCAPTION("ops_halt_title", "F1 - HALT");
    SETLABELCAPTION("ops_halt_detail", "Robot sequence interrupted. Choose C, S, or E.");
    SETBUTTONCAPTION("ops_halt_continue", "Continue (C)");
    SETBUTTONCAPTION("ops_halt_save", "Save (S)");
    SETBUTTONCAPTION("ops_halt_exit", "Exit (E)");
    return;
  }
  SETLABELCAPTION("ops_halt_title", "TACTICAL PAUSE");
  SETLABELCAPTION("ops_halt_detail", OPERATIONSHALTDETAIL);
  SETBUTTONCAPTION("ops_halt_continue", "Continue");
  SETBUTTONCAPTION("ops_halt_save", campaign ? "Checkpoint" : "Save Session");
  SETBUTTONCAPTION("ops_halt_exit", "Exit Match");
}

namespace operationsflow {

void matchResultStage() {
  commandButtonsOff();
  SETOPERATIONSPRESENTATIONWIDGETSACTIVE(false);
  setActive("return_simcon", false);
  SETTURNCOMPLETIONWIDGETSACTIVE(false);
  // Escape and Q, the ways out of every other match screen, do what the
  // return does. Only a press of this frame counts: a key held from the
  // screen before (a dialog closed by Escape as the match ended) would
  // otherwise pass the result by unseen.
  const bool leave = GUI_BUTTONPRESSED("match_result_return") || INPUT_KEYPRESSEVENT(SCANCODE_ESCAPE) ||
                     INPUT_KEYPRESSEVENT(SCANCODE_Q);
  // A decided match has nothing left to lose: the decision leaves at once.
  if (!leave || CLIENTASKBEFORELEAVING(LEAVEWAYRESULT)) return;
  SETMATCHRESULTWIDGETSACTIVE(false);
  OPERATIONSSTATE.MATCHRESULTSHOWN = MATCHOUTCOME_UNDECIDED;
  OPERATIONSRETURNTOCUSTOMGAME();
}

void turnCompleteStage() {
  commandButtonsOff();
  SETOPERATIONSPRESENTATIONWIDGETSACTIVE(false);
  setActive("return_simcon", false);
  SETTURNCOMPLETIONWIDGETSACTIVE(true);
  if (GUI_BUTTONPRESSED("turn_continue") || key(SCANCODE_C)) {
    if (APPLYOPERATIONSCOMMAND(COMMAND_CONTINUE, -1)) {
      // A network client's continue is only sent: the dialog stays up with
      // the command's line until the host's next state, which the match
      // step follows to its screen (so does every program when another
      // player's continue came first).
      if (OPERATIONSSTATE.CLIENTGAMESTATE.TURNCOMPLETE) return;
      OPERATIONSTACTICALEFFECTINITIALIZE(OPERATIONSSTATE.OPERATIONSTACTICALEFFECTS);
      OPERATIONSCRITICALNOTICEINITIALIZE(OPERATIONSSTATE.OPERATIONSCRITICALNOTICES);
      OPERATIONSSTATE.OPERATIONSSTATUSTEXT = "Continuing to Energy Allocation.";
      ENTERLOADEDSESSIONSCREEN(OPERATIONSSTATE.CLIENTGAMESTATE, CLIENT.CURRENTSCREEN, CLIENT.MATCHHASROBOTSHIPS,
                               OPERATIONSSTATE.WEAPONCONTROLMODE, OPERATIONSSTATE.SCANTARGETING,
                               OPERATIONSSTATE.OPERATIONSHALTED);
      // When no ship has to allocate, the match goes straight on to
      // operations, where the line would not be true.
      if (CLIENT.CURRENTSCREEN != SCREENENERGYALLOCATION) OPERATIONSSTATE.OPERATIONSSTATUSTEXT.clear();
    } else {
      OPERATIONSSTATE.OPERATIONSSTATUSTEXT = "No active participant remains; save or exit the scenario.";
    }
    return;
  }
  if (!PRESENTATION.STANDALONEACTIVE && (GUI_BUTTONPRESSED("turn_save") || key(SCANCODE_S))) {
    saveMatch("Saved End of Turn session: ");
    return;
  }
  if (GUI_BUTTONPRESSED("turn_exit") || key(SCANCODE_E)) {
    // The turn's end is not a save: the leave asks where it would be lost.
    if (CLIENTLEAVEASKED(LEAVEWAYTURNEXIT)) return;
    SETTURNCOMPLETIONWIDGETSACTIVE(false);
    OPERATIONSLEAVE();
  }
}

// The fourteen command keys: M or W, I, P, D, T, S, L, C, O, N, A, R, K, Q.
uint32_t commandKeyMask() {
  uint32_t mask = key(OPERATIONSSHORTCUTMOVEKEY2) ? 1u << (OPERATIONSSHORTCUTMOVE - 1) : 0u;
  for (int64_t bit = 0; bit < OPERATIONSSHORTCUTCOUNT; ++bit)
    if (key(OPERATIONSSHORTCUTKEYS[bit])) mask |= 1u << bit;
  return mask;
}

void scenarioExitStep() {
  OPERATIONSFRAMEVALUES& f = OPERATIONSSTATE.OPERATIONSFRAME;
  switch (CLIENT.SCENARIOEXITSTEP) {
    case OPERATIONSEXITASKQUIT:
      if (GUI_BUTTONPRESSED("scenario_exit_yes") || key(SCANCODE_Y)) {
        CLIENT.SCENARIOEXITSTEP = OPERATIONSEXITASKSAVE;
        SETLABELCAPTION("scenario_exit_title", "Save current scenario");
        SOUNDEFFECTSPLAYCUE(SOUNDCUEACKNOWLEDGE);
      } else if (GUI_BUTTONPRESSED("scenario_exit_no") || key(SCANCODE_N)) {
        CLIENT.SCENARIOEXITSTEP = OPERATIONSEXITCLOSED;
        SETSCENARIOEXITWIDGETSACTIVE(false);
        SOUNDEFFECTSPLAYCUE(SOUNDCUECANCEL);
      }
      return;
    case OPERATIONSEXITASKSAVE:
      if (GUI_BUTTONPRESSED("scenario_exit_yes") || key(SCANCODE_Y)) {
        std::string reason;
        if (saveSession(reason)) {
          // The screen is left at once: the line is also the notice the
          // custom game screen shows.
          OPERATIONSSTATE.OPERATIONSSTATUSTEXT = "Saved scenario: " + CLIENT.SESSIONSAVEPATH;
          SCREENSTATE.OPERATIONSSAVENOTICE = OPERATIONSSTATE.OPERATIONSSTATUSTEXT;
          SCREENSTATE.OPERATIONSSAVEFAILED = false;
          f.LEAVEREQUEST = -1;
        } else {
          // The match would be lost with the screen: stay on the question so
          // that the player can try again (Y) or leave without saving (N).
          OPERATIONSSTATE.OPERATIONSSTATUSTEXT =
              saveFailure("Could not save scenario: ", CLIENT.SESSIONSAVEPATH, reason);
          SOUNDEFFECTSPLAYCUE(SOUNDCUEREFUSED);
        }
      } else if (GUI_BUTTONPRESSED("scenario_exit_no") || key(SCANCODE_N)) {
        f.LEAVEREQUEST = -1;
      }
      return;
    case OPERATIONSEXITASKLEAVE:
      return;  // the leave question is answered before the stage's branches
    default:
      if (!(GUI_BUTTONPRESSED("return_simcon") || f.COMMANDSHORTCUT == OPERATIONSSHORTCUTRETURN)) return;
      OPERATIONSSTATE.OPERATIONSMOVEMENTTARGETINGMODE = OPERATIONSMOVEMENTTARGETINGNONE;
      OPERATIONSSTATE.OPERATIONSMOVEMENTTARGETSHIPINDEX = -1;
      SETMOVEMENTTARGETWIDGETSACTIVE(false);
      if (CLIENTLEAVEDECISIONNOW(LEAVEWAYCOMMAND).STEP == LEAVESCENARIOEXIT) {
        CLIENT.SCENARIOEXITSTEP = OPERATIONSEXITASKQUIT;
        SETLABELCAPTION("scenario_exit_title", "CONFIRM Quit game");
        SETSCENARIOEXITWIDGETSACTIVE(true);
        SOUNDEFFECTSPLAYCUE(SOUNDCUECANCEL);
      } else if (!CLIENTLEAVEASKED(LEAVEWAYCOMMAND)) {
        f.LEAVEREQUEST = -1;
      }
      return;
  }
}

// The halt keys and buttons, in a frame in which nothing else takes the input.
void haltStep(OPERATIONSFRAMEVALUES& f) {
  if (f.HALTEDATKEYS) {
    if (f.HALTKEYACTION == OPERATIONSHALTCONTINUE || GUI_BUTTONPRESSED("ops_halt_continue") || f.HALTBUTTONPRESSED) {
      OPERATIONSSTATE.OPERATIONSHALTED = 0;
      SETBUTTONCAPTION("ops_halt", "Halt (F1)");
      // A save made in the halt keeps its line in the status.
      if (SCREENSTATE.OPERATIONSSAVENOTICE.empty()) OPERATIONSSTATE.OPERATIONSSTATUSTEXT = "OPS resumed.";
      SCREENSTATE.OPERATIONSSAVENOTICE.clear();
      SOUNDEFFECTSPLAYCUE(SOUNDCUEACKNOWLEDGE);
    } else if (f.HALTKEYACTION == OPERATIONSHALTSAVE || GUI_BUTTONPRESSED("ops_halt_save")) {
      f.HALTSAVEREQUEST = -1;
    } else if (f.HALTKEYACTION == OPERATIONSHALTEXIT || GUI_BUTTONPRESSED("ops_halt_exit")) {
      // The halt stays under the leave question until it is answered.
      if (CLIENTLEAVEASKED(LEAVEWAYHALT)) return;
      OPERATIONSSTATE.OPERATIONSHALTED = 0;
      SETBUTTONCAPTION("ops_halt", "Halt (F1)");
      f.LEAVEREQUEST = -1;
      SOUNDEFFECTSPLAYCUE(SOUNDCUECANCEL);
    }
  } else if ((f.HALTKEYACTION == OPERATIONSHALTOPEN || f.HALTBUTTONPRESSED) &&
             (!f.ROBOTHALTSTYLE || f.ROBOTCOMMANDISSUED)) {
    OPERATIONSSTATE.OPERATIONSHALTED = -1;
    SCREENSTATE.OPERATIONSSAVENOTICE.clear();
    CONFIGUREOPERATIONSHALTWIDGETS(f.ROBOTHALTSTYLE != 0, PRESENTATION.CAMPAIGNACTIVE != 0);
    SETBUTTONCAPTION("ops_halt", f.ROBOTHALTSTYLE ? "Continue (C)" : "Continue (F1)");
    OPERATIONSSTATE.OPERATIONSSTATUSTEXT =
        f.ROBOTHALTSTYLE ? "Robot sequence halted. C Continue, S Save, E Exit." : "Tactical command input paused.";
    SOUNDEFFECTSPLAYCUE(SOUNDCUECANCEL);
  }
}

// The display and status shortcuts; keys held through a dialog are only
// recorded.
void displayShortcuts(const OPERATIONSGATE& gate, const OPERATIONSFRAMEVALUES& f) {
  if (!OPERATIONSINPUTHELD(gate) && !OPERATIONSFRAMEPAUSED(gate, f)) {
    if (OPERATIONSDISPLAYPROCESSSHORTCUTS(OPERATIONSSTATE.OPERATIONSDISPLAY, key(SCANCODE_F2), key(SCANCODE_F3))) {
      tagCaption();
      SETBUTTONCAPTION("ops_grid", OPERATIONSDISPLAYGRIDCAPTION(OPERATIONSSTATE.OPERATIONSDISPLAY.GRID));
    }
    if (GUI_BUTTONPRESSED("ops_tag")) {
      OPERATIONSDISPLAYADVANCETAG(OPERATIONSSTATE.OPERATIONSDISPLAY);
      tagCaption();
    }
    if (GUI_BUTTONPRESSED("ops_grid")) {
      OPERATIONSDISPLAYTOGGLEGRID(OPERATIONSSTATE.OPERATIONSDISPLAY);
      SETBUTTONCAPTION("ops_grid", OPERATIONSDISPLAYGRIDCAPTION(OPERATIONSSTATE.OPERATIONSDISPLAY.GRID));
    }
    // The status dialog: F4 newly pressed, else its button.
    OPERATIONSSTATUSORDER(OPERATIONSDISPLAYSTATUSSHORTCUTPRESSED(OPERATIONSSTATE.OPERATIONSDISPLAY, key(SCANCODE_F4)));
  } else {
    // Over the open repair plan F4 still opens the status.
    if (!gate.HALTED && !f.ROBOTCOMMANDISSUED)
      OPERATIONSSTATUSOVERREPAIRPLAN(
          OPERATIONSDISPLAYSTATUSSHORTCUTPRESSED(OPERATIONSSTATE.OPERATIONSDISPLAY, key(SCANCODE_F4)));
    OPERATIONSDISPLAYDISCARDPRESENTATIONSHORTCUTS(OPERATIONSSTATE.OPERATIONSDISPLAY, key(SCANCODE_F2), key(SCANCODE_F3),
                                                  key(SCANCODE_F4));
  }
}

// The command bar's enabled state; the acting ship read afresh, after the
// robot's command.
void commandAvailability(const OPERATIONSGATE& gate) {
  const int64_t ship = activeShip();
  if (OPERATIONSINPUTHELD(gate) || gate.EXITING) {
    commandButtonsOff();
    for (const char* id : {"ops_halt", "ops_save", "return_simcon"}) setEnabled(id, false);
  } else if (gate.HALTED) {
    commandButtonsOff();
    for (const char* id : {"ops_halt", "ops_save", "return_simcon"}) setEnabled(id, true);
  } else if (ship < 0) {
    commandButtonsOff();
    setEnabled("ops_halt", true);
    setEnabled("return_simcon", true);  // "ops_save" keeps the previous frame's state
  } else {
    SETOPERATIONSACTIONWIDGETSENABLED(true);
    SETCAMPAIGNACTIONWIDGETSENABLED(PRESENTATION.CAMPAIGNACTIVE && OPERATIONSSTATE.OPERATIONSTRACTORMODE == OPERATIONSTRACTORNONE &&
                                    OPERATIONSSTATE.OPERATIONSTRANSPORTERTEAMMODE == OPERATIONSTEAMNONE);
    for (const char* id : {"ops_halt", "ops_save", "return_simcon"}) setEnabled(id, true);
  }
}

void normalStage() {
  OPERATIONSFRAMEVALUES& f = OPERATIONSSTATE.OPERATIONSFRAME;
  GAMESTATE& g = OPERATIONSSTATE.CLIENTGAMESTATE;
  OPERATIONSGATE gate = readGate();
  // One robot command a frame.
  f.INPUTACTIVESHIP = activeShip();
  // The leave question holds them, so that the match it asks about stays.
  if (!PRESENTATION.MULTIPLAYERMATCHACTIVE && OPERATIONSROBOTMAYACT(gate) && f.INPUTACTIVESHIP >= 0 && f.INPUTACTIVESHIP < g.SHIPCOUNT && g.SHIPS[f.INPUTACTIVESHIP].ROBOT) {
    commandButtonsOff();
    const std::string name = g.SHIPS[f.INPUTACTIVESHIP].NAME.STR();
    if (APPLYOPERATIONSCOMMAND(COMMAND_ROBOT, f.INPUTACTIVESHIP))
      OPERATIONSSTATE.OPERATIONSSTATUSTEXT = "CPU command completed for " + name + ".";
    f.ROBOTCOMMANDISSUED = -1;
  }
  // The robot's command may have queued a notice or raised a prompt; the
  // prompt counts as it stands now for the rest of the frame.
  gate = readGate();
  // Command shortcuts.
  f.COMMANDSHORTCUTKEYS = commandKeyMask();
  f.COMMANDSHORTCUT = OPERATIONSDISPLAYPROCESSCOMMANDSHORTCUTS(OPERATIONSSTATE.OPERATIONSDISPLAY,
                                                               static_cast<uint32_t>(f.COMMANDSHORTCUTKEYS));
  // Halt keys.
  f.HALTEDATKEYS = gate.HALTED;
  f.ROBOTHALTSTYLE = OPERATIONSROBOTHALTSTYLE() ? -1 : 0;
  f.HALTKEYACTION = OPERATIONSDISPLAYPROCESSHALTKEYS(OPERATIONSSTATE.OPERATIONSDISPLAY, f.HALTEDATKEYS,
                                                     f.ROBOTHALTSTYLE, f.ROBOTCOMMANDISSUED, key(SCANCODE_F1),
                                                     key(SCANCODE_C), key(SCANCODE_S), key(SCANCODE_E));
  // The halt button's click is taken every frame.
  f.HALTBUTTONPRESSED = GUI_BUTTONPRESSED("ops_halt") ? -1 : 0;
  if (!OPERATIONSINPUTHELD(gate)) haltStep(f);
  // The halt may have begun or ended.
  rereadGate(gate);
  // A shortcut counts only in a free frame.
  if (!OPERATIONSFRAMEFREE(gate, f)) f.COMMANDSHORTCUT = 0;
  displayShortcuts(gate, f);
  // F4 may have opened the status dialog.
  rereadGate(gate);
  // The map click of the running targeting sub-mode and the deployment
  // buttons, when no prompt or dialog is open (the map targeting keeps the
  // rest of the gate).
  if (OPERATIONSMAPTAKESCLICKS(gate)) CLIENTOPERATIONSMAPTARGETING();
  // A map click's command may have queued a notice.
  rereadGate(gate);
  // The save; no sound.
  if (OPERATIONSSAVEMAYRUN(gate) && (GUI_BUTTONPRESSED("ops_save") || f.HALTSAVEREQUEST)) {
    if (PRESENTATION.STANDALONEACTIVE)
      OPERATIONSSTATE.OPERATIONSSTATUSTEXT = "This mission can be replayed from Custom Game.";
    else saveMatch("Saved session: ");
  }
  // The open prompt takes the frame's input, then an open dialog; else, in a
  // free frame, the command bar's orders.
  if (!gate.NOTICEWAITING && !OPERATIONSPROMPTSINPUT() && !OPERATIONSDIALOGSINPUT()) {
    // The dialog's input may have closed it.
    rereadGate(gate);
    if (OPERATIONSORDERSMAYRUN(gate, f)) OPERATIONSACTIONBUTTONS();
  }
  if (CLIENT.CURRENTSCREEN != SCREENOPERATIONS) return;  // the mission chart took the screen
  // An order may have queued a notice, opened a dialog or asked to leave.
  rereadGate(gate);
  commandAvailability(gate);
  // The scenario exit dialog, then the leave (the halt's exit leaves in the
  // same frame).
  if (gate.NOTICEWAITING)
    OPERATIONSDISPLAYDISCARDPRESENTATIONSHORTCUTS(OPERATIONSSTATE.OPERATIONSDISPLAY, key(SCANCODE_F2), key(SCANCODE_F3),
                                                  key(SCANCODE_F4));
  scenarioExitStep();
  if (f.LEAVEREQUEST) OPERATIONSLEAVE();
}

}  // namespace operationsflow
