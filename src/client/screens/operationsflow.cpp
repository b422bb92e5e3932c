// The operations screen's frame: its input stage (the network, robot and
// departure steps, then the stage the match is in), whether it rests, and
// the steps every stage shares (see operationsflow.h).
#include "client/screens/operationsflow.h"

#include "client/clientstate.h"
#include "client/operations/departures.h"
#include "client/operations/maptargeting.h"
#include "client/operations/orderpath.h"
#include "client/presentation/widgetaccess.h"
#include "client/screens/matchstart.h"
#include "client/screens/operations.h"
#include "platform/input.h"
#include "client/screens/operationsflowshared.h"

using namespace operationsflow;

namespace operationsflow {

void setActive(std::string_view id, bool flag) { SETWIDGETACTIVE(id, flag ? -1 : 0); }
void setEnabled(std::string_view id, bool flag) {
  if (WIDGET_STRUCT_* w = GUI_FINDWIDGET(id)) (void)GUI_SETENABLED(w, flag ? -1 : 0);  // found just before
}

// What holds the player's input this frame (OPERATIONSREADGATE). The
// prompt stands as it was after the robot's command, before the prompt's
// own input, so that a prompt answered this frame still holds the command
// bar; the rest is re-read after each step that can change it.
OPERATIONSGATE readGate() { return OPERATIONSREADGATE(CLIENT.SCENARIOEXITSTEP); }

// The same gate after a step, the prompt kept as it was first read.
void rereadGate(OPERATIONSGATE& g) {
  const int64_t prompt = g.PROMPTOPEN;
  g = readGate();
  g.PROMPTOPEN = prompt;
}

bool noticeQueued() { return readGate().NOTICEWAITING != 0; }
bool key(int64_t scancode) { return INPUT_KEYPRESSED(scancode) != 0; }

int64_t activeShip() {
  const GAMESTATE& g = OPERATIONSSTATE.CLIENTGAMESTATE;
  return OPERATIONSGETACTIVEPARTICIPANT(g.OPERATIONS, g);
}

// The tag button's caption as the command bar words it for the layout.
void tagCaption() {
  SETBUTTONCAPTION("ops_tag", CLIENTOPERATIONSTAGBUTTONCAPTION(OPERATIONSSTATE.OPERATIONSDISPLAY.TAGMODE,
                                                               OPERATIONSSTATE.FRAME.OPERATIONSPHONELAYOUT != 0,
                                                               PRESENTATION.CAMPAIGNACTIVE != 0));
}

void commandButtonsOff() {
  SETOPERATIONSACTIONWIDGETSENABLED(false);
  SETCAMPAIGNACTIONWIDGETSENABLED(false);
}

}  // namespace operationsflow

namespace operationsflow {

// What the screen draws by besides the match and the frame loop's values.
struct OPERATIONSLOOK {
  CLIENTMAPCAMERA CAMERA;
  OPERATIONSCONFIRMATIONSTATE CONFIRMATION;
  OPERATIONSFEEDBACKSTATE FEEDBACK;
  OPERATIONSDISPLAYSTATE DISPLAY;
  // The targeting sub-modes, the campaign action and the movement's ship.
  OPERATIONSDEPLOYMENTSUBMODE SHOWNDEPLOYMENT;
  OPERATIONSTEAMSUBMODE SHOWNTEAM;
  OPERATIONSTRACTORSUBMODE SHOWNTRACTOR;
  OPERATIONSMOVEMENTTARGETINGSUBMODE SHOWNMOVEMENT;
  CAMPAIGNACTION SHOWNACTION;
  int64_t SHOWNMOVEMENTSHIP;
};

OPERATIONSLOOK currentLook() {
  return OPERATIONSLOOK{OPERATIONSSTATE.BRIDGECAMERA,
                        OPERATIONSSTATE.OPERATIONSCONFIRMATION,
                        OPERATIONSSTATE.OPERATIONSFEEDBACK,
                        OPERATIONSSTATE.OPERATIONSDISPLAY,
                        OPERATIONSSTATE.OPERATIONSDEPLOYMENTMODE,
                        OPERATIONSSTATE.OPERATIONSTRANSPORTERTEAMMODE,
                        OPERATIONSSTATE.OPERATIONSTRACTORMODE,
                        OPERATIONSSTATE.OPERATIONSMOVEMENTTARGETINGMODE,
                        OPERATIONSSTATE.CAMPAIGNACTIONMODE,
                        OPERATIONSSTATE.OPERATIONSMOVEMENTTARGETSHIPINDEX};
}

bool sameLook(const OPERATIONSLOOK& a, const OPERATIONSLOOK& b) {
  const auto prompt = [](const auto& p, const auto& q) {
    return p.KIND == q.KIND && p.ARMED == q.ARMED && p.SHIP == q.SHIP;
  };
  const CLIENTMAPCAMERA &c = a.CAMERA, &d = b.CAMERA;
  const OPERATIONSDISPLAYSTATE &e = a.DISPLAY, &g = b.DISPLAY;
  return c.ZOOM == d.ZOOM && c.CENTERX == d.CENTERX && c.CENTERY == d.CENTERY && c.FITPENDING == d.FITPENDING &&
         prompt(a.CONFIRMATION, b.CONFIRMATION) && prompt(a.FEEDBACK, b.FEEDBACK) && e.TAGMODE == g.TAGMODE &&
         e.GRID == g.GRID && a.SHOWNDEPLOYMENT == b.SHOWNDEPLOYMENT && a.SHOWNTEAM == b.SHOWNTEAM &&
         a.SHOWNTRACTOR == b.SHOWNTRACTOR && a.SHOWNMOVEMENT == b.SHOWNMOVEMENT && a.SHOWNACTION == b.SHOWNACTION &&
         a.SHOWNMOVEMENTSHIP == b.SHOWNMOVEMENTSHIP;
}

OPERATIONSLOOK LASTLOOK;

}  // namespace operationsflow

bool OPERATIONSRESTS() {
  const OPERATIONSLOOK look = currentLook();
  const bool same = sameLook(look, LASTLOOK);
  LASTLOOK = look;
  return same && OPERATIONSSTATE.OPERATIONSTACTICALEFFECTS.COUNT == 0 && !noticeQueued() &&
         !OPERATIONSSTATE.BRIDGECAMERA.FITPENDING;
}

void OPERATIONSINPUTSTAGE() {
  OPERATIONSSTATE.OPERATIONSFRAME = OPERATIONSFRAMEVALUES{};
  OPERATIONSSTATE.OPERATIONSFRAME.INPUTACTIVESHIP = -1;
  const bool sceneBefore = sceneRevealed();
  hostCpuStep();
  networkStep();
  if (CLIENT.CURRENTSCREEN != SCREENOPERATIONS) return;  // the host was lost
  // A state that left the operations screen behind (the next turn's
  // allocation after anyone's continue) takes the client there now.
  if (CLIENTFOLLOWMATCH()) return;
  // A standalone mission's hidden scene, revealed by this frame's state.
  if (PRESENTATION.STANDALONEACTIVE && !sceneBefore && sceneRevealed())
    OPERATIONSSTATE.OPERATIONSSTATUSTEXT = PRESENTATION.MISSIONRUNTIME.SCENETEXT;
  disconnectDecisions();
  if (CLIENT.CURRENTSCREEN != SCREENOPERATIONS) return;  // the host ended the match
  // A decided match needs no more departure decisions: those still waiting
  // are settled with it (their connections are already closed), and the
  // result, shown over the dialog, can be left.
  if (OPERATIONSSTATE.MULTIPLAYERDISCONNECTPEER >= 0 && OPERATIONSSTATE.MATCHRESULTSHOWN != MATCHOUTCOME_UNDECIDED)
    CLIENTDEPARTURESCLEAR();
  // The pointer.
  OPERATIONSFRAMEVALUES& f = OPERATIONSSTATE.OPERATIONSFRAME;
  f.MAPPOINTERX = INPUT_MOUSEX();
  f.MAPPOINTERY = INPUT_MOUSEY();
  f.MAPCLICK = (INPUT_MOUSEBUTTONS() & MOUSEBUTTON_PRIMARY) && !CLIENT.MOUSELEFTWASDOWN ? -1 : 0;
  // While touch drives the map its tap is the click, where the finger went down.
  if (CLIENT.FRAME.MAPTOUCHRESULT) {
    f.MAPCLICK = CLIENT.FRAME.MAPTOUCHTAP ? -1 : 0;
    if (f.MAPCLICK) {
      f.MAPPOINTERX = CLIENT.FRAME.MAPTOUCHTAPX;
      f.MAPPOINTERY = CLIENT.FRAME.MAPTOUCHTAPY;
    }
  }
  f.MAPCLICKALLOWED = CLIENTOPERATIONSMAPCLICKALLOWED(f.MAPPOINTERX, f.MAPPOINTERY) ? -1 : 0;
  if (OPERATIONSSTATE.MULTIPLAYERDISCONNECTPEER >= 0) {
    // Keys held through the decision are latched and do not act after it.
    OPERATIONSDISPLAYPROCESSCOMMANDSHORTCUTS(OPERATIONSSTATE.OPERATIONSDISPLAY, commandKeyMask());
    return;
  }
  if (leaveQuestionStep()) return;
  if (noticeQueued()) {
    commandButtonsOff();
    for (const char* id : {"ops_halt", "ops_save", "return_simcon"}) setEnabled(id, false);
    SETTURNCOMPLETIONWIDGETSACTIVE(false);
    return;
  }
  if (OPERATIONSSTATE.MATCHRESULTSHOWN != MATCHOUTCOME_UNDECIDED) {
    matchResultStage();
    return;
  }
  if (OPERATIONSSTATE.CLIENTGAMESTATE.TURNCOMPLETE) {
    turnCompleteStage();
    return;
  }
  normalStage();
}
