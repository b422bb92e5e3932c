// The operations screen's network, CPU and departure steps: the network
// step's texts, the leave question's answer, the host's CPU turn and the
// host's decisions on departed players (see operationsflow.h).
#include "client/screens/operationsflow.h"

#include "client/clientseam.h"
#include "client/clientstate.h"
#include "client/operations/capture.h"
#include "client/operations/departures.h"
#include "client/screens/leavematch.h"
#include "client/presentation/soundeffects.h"
#include "client/screens/lobby.h"
#include "client/screens/mainmenu.h"
#include "client/screens/matchstart.h"
#include "client/screens/operations.h"
#include "gui/core/button.h"
#include "multiplayer/disconnect.h"
#include "client/screens/operationsflowshared.h"

using namespace operationsflow;

// Accepted batches feed the map's tactical effects.
const CLIENTNETWORKSTEPSCREEN OPERATIONSNETWORKSTEP = {
    "A player disconnected. Host decision required.",
    "Host accepted a network command.",
    "Authoritative state synchronized.",
    -1,
    -1,
};

namespace operationsflow {

void networkStep() { (void)CLIENTMATCHNETWORKSTEP(OPERATIONSNETWORKSTEP); }

// The leave question, while it asks, takes the frame: nothing under it
// acts, and keys held through it are latched so that they do not act after
// it. True while it asks and in the frame it is answered.
bool leaveQuestionStep() {
  const CLIENTLEAVEANSWER answer = CLIENTLEAVEQUESTIONSTEP();
  if (answer == LEAVEQUESTIONNONE) return false;
  OPERATIONSDISPLAYPROCESSCOMMANDSHORTCUTS(OPERATIONSSTATE.OPERATIONSDISPLAY, commandKeyMask());
  commandButtonsOff();
  for (const char* id : {"ops_halt", "ops_save", "return_simcon"}) setEnabled(id, false);
  if (answer == LEAVEQUESTIONGO) {
    SOUNDEFFECTSPLAYCUE(SOUNDCUECANCEL);
    OPERATIONSLEAVE();
  } else if (answer == LEAVEQUESTIONKEEP) {
    SOUNDEFFECTSPLAYCUE(SOUNDCUECANCEL);
  }
  return true;
}

// The host plays one step of a CPU-controlled slot's ship a frame; neither
// a halt nor a dialog holds it, only a queued critical notice.
void hostCpuStep() {
  if (!PRESENTATION.MULTIPLAYERMATCHACTIVE || !PRESENTATION.MULTIPLAYERHOSTROLE || noticeQueued()) return;
  if (!CLIENTSEAM.MULTIPLAYERHOSTMATCHPROCESSCPUTURN(PRESENTATION.HOSTMATCH, OPERATIONSSTATE.MULTIPLAYERWORKER)) return;
  OPERATIONSSTATE.CLIENTGAMESTATE = PRESENTATION.HOSTMATCH.STATE;
  CLIENTCAPTURETACTICALEVENTBATCH(OPERATIONSSTATE.CLIENTGAMESTATE, PRESENTATION.HOSTMATCH.EVENTS);
  OPERATIONSSTATE.OPERATIONSSTATUSTEXT = "CPU command accepted by the host authority.";
  SOUNDEFFECTSPLAYEVENTBATCH(PRESENTATION.HOSTMATCH.EVENTS);
}

bool sceneRevealed() {
  return CAMPAIGNMISSIONSCENEREVEALED(PRESENTATION.MISSIONRUNTIME, PRESENTATION.PLAYERCAMPAIGN) != 0;
}

// The host's "Decide" on the player its match waits on: the departure
// dialog asks about that player (and answers itself, whatever screen).
void disconnectDecisions() {
  if (!PRESENTATION.MULTIPLAYERMATCHACTIVE || !PRESENTATION.MULTIPLAYERHOSTROLE) return;
  if (GUI_BUTTONPRESSED("ops_decide") && CLIENTDECIDEONWAITEDPLAYER()) SOUNDEFFECTSPLAYCUE(SOUNDCUEACKNOWLEDGE);
}

}  // namespace operationsflow

