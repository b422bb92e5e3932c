// The operations screen's campaign side panel or roster, the captions that
// follow the phone's campaign actions, and the end-of-turn states of the
// panels, prompts and scenario exit dialog (see operationsflow.h).
#include <string>

#include "client/campaign/sidepanel.h"
#include "client/clientstate.h"
#include "client/operations/commandbar.h"
#include "client/operations/operationsstate.h"
#include "client/operations/prompts.h"
#include "client/operations/roster.h"
#include "client/presentation/presentationstate.h"
#include "client/presentation/widgetaccess.h"
#include "client/screens/mainmenu.h"
#include "client/screens/operations.h"
#include "client/screens/operationsflow.h"
#include "gui/core/widget.h"
#include "platform/display.h"

void OPERATIONSCAMPAIGNPANELSTEP(const GAMESTATE& game) {
  OPERATIONSSTATE.OPERATIONSMISSIONPANELMEASURE = {};
  if (!PRESENTATION.CAMPAIGNACTIVE) {
    SETCAMPAIGNWIDGETSACTIVE(false);
    UPDATEOPERATIONSROSTERWIDGETS(game, CLIENT.SHELLTHEMEPROFILE);  // filled every frame, never shown
    return;
  }
  int64_t W = 0, H = 0;
  BACKEND_GETSIZE(&W, &H);
  const CLIENTFRAMEVALUES& f = CLIENT.FRAME;
  SETCAMPAIGNOBJECTIVEWIDGETSACTIVE(true);
  const bool compact = OPERATIONSSTATE.FRAME.OPERATIONSPHONELAYOUT != 0 || CLIENTOPSCOMPACT(W, H);
  UPDATECAMPAIGNOBJECTIVEWIDGETS(PRESENTATION.MISSIONRUNTIME, PRESENTATION.PLAYERCAMPAIGN, compact);
  CLIENTMEASUREOPSMISSION(W, H, OPERATIONSSTATE.OPERATIONSMISSIONPANELMEASURE, f.OPERATIONSPHONEWIDTH,
                          f.OPERATIONSLANDSCAPEWIDTH);
}

void OPERATIONSCAMPAIGNCAPTIONS() {
  const bool actions = CLIENT.FRAME.CAMPAIGNACTIONSAVAILABLE != 0;
  SETBUTTONCAPTION("ops_status", actions ? "Status" : "Status (F4)");
  if (!PRESENTATION.CAMPAIGNACTIVE) return;  // outside campaigns the halt keeps its caption
  const bool halted = OPERATIONSSTATE.OPERATIONSHALTED != 0;
  if (actions) SETBUTTONCAPTION("ops_halt", halted ? "Resume" : "Pause");
  else SETBUTTONCAPTION("ops_halt", halted ? "Continue (F1)" : "Halt (F1)");
  SETCAMPAIGNWIDGETLAYOUT(SCREENOPERATIONS, &OPERATIONSSTATE.OPERATIONSMISSIONPANELMEASURE, -1, false, 0);
}

void OPERATIONSTURNPANELS(bool over, bool turncomplete) {
  // The end of a turn or of the match clears both prompts.
  if (over || turncomplete) {
    OPERATIONSCONFIRMATIONINITIALIZE(OPERATIONSSTATE.OPERATIONSCONFIRMATION);
    SETOPERATIONSCONFIRMATIONWIDGETSACTIVE(false);
    OPERATIONSFEEDBACKINITIALIZE(OPERATIONSSTATE.OPERATIONSFEEDBACK);
    SETOPERATIONSFEEDBACKWIDGETSACTIVE(false);
    SETOPERATIONSACTIONWIDGETSACTIVE(false);
    SETOPERATIONSPRESENTATIONWIDGETSACTIVE(false);
  }
  // The mission actions show beside the map, or on a phone in the action
  // panel while it is open.
  const bool campaignactions = PRESENTATION.CAMPAIGNACTIVE && (!OPERATIONSSTATE.FRAME.OPERATIONSPHONELAYOUT ||
                                                               OPERATIONSSTATE.FRAME.FRAMESTARTCAMPAIGNACTIONS);
  const bool turnopen = !over && !turncomplete;
  if (turnopen) {
    SETOPERATIONSPRESENTATIONWIDGETSACTIVE(true);
    SETCAMPAIGNACTIONWIDGETSACTIVE(campaignactions);
  }
  // An open prompt holds the commands; the scenario exit dialog replaces them.
  if (OPERATIONSFEEDBACKISACTIVE(OPERATIONSSTATE.OPERATIONSFEEDBACK) ||
      OPERATIONSCONFIRMATIONISACTIVE(OPERATIONSSTATE.OPERATIONSCONFIRMATION)) {
    SETCAMPAIGNACTIONWIDGETSACTIVE(campaignactions);  // shown first: showing enables
    SETOPERATIONSACTIONWIDGETSENABLED(false);
    SETCAMPAIGNACTIONWIDGETSENABLED(false);
    SETSCENARIOEXITWIDGETSACTIVE(false);
  } else if (CLIENT.SCENARIOEXITSTEP == OPERATIONSEXITASKQUIT || CLIENT.SCENARIOEXITSTEP == OPERATIONSEXITASKSAVE) {
    SETOPERATIONSACTIONWIDGETSACTIVE(false);
    SETCAMPAIGNACTIONWIDGETSACTIVE(false);
    SETSCENARIOEXITWIDGETSACTIVE(true);
  } else {
    SETSCENARIOEXITWIDGETSACTIVE(false);
  }
  // The map's heading is drawn in place of the three panel headings, which
  // would otherwise stand over the map and the panel on a small canvas.
  for (const char* id : {"ops_view_heading", "ops_ship_heading", "ops_action_heading"}) SETWIDGETACTIVE(id, 0);
}
