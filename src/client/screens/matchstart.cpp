// The match screens following the match (see matchstart.h).
#include "client/screens/matchstart.h"

#include "client/campaign/briefing.h"
#include "client/campaign/sidepanel.h"
#include "client/clientstate.h"
#include "client/operations/effectqueue.h"
#include "client/operations/networkstep.h"
#include "client/operations/noticequeue.h"
#include "client/operations/operationsstate.h"
#include "client/presentation/editorscreen.h"
#include "client/presentation/presentationstate.h"
#include "client/presentation/scenariolibrary.h"
#include "client/screens/mainmenu.h"
#include "client/screens/operations.h"
#include "client/screens/operationsflow.h"
#include "multiplayer/worker.h"

namespace {

void enterNeededScreen() {
  ENTERLOADEDSESSIONSCREEN(OPERATIONSSTATE.CLIENTGAMESTATE, CLIENT.CURRENTSCREEN, CLIENT.MATCHHASROBOTSHIPS,
                           OPERATIONSSTATE.WEAPONCONTROLMODE, OPERATIONSSTATE.SCANTARGETING,
                           OPERATIONSSTATE.OPERATIONSHALTED);
}

}  // namespace

int64_t CLIENTMATCHSCREEN(const GAMESTATE& match) {
  return match.TURNCOMPLETE != 0 || match.PHASE == PHASE_OPERATIONS ? SCREENOPERATIONS : SCREENENERGYALLOCATION;
}

bool CLIENTFOLLOWMATCH() {
  const int64_t shown = CLIENT.CURRENTSCREEN;
  if (shown != SCREENENERGYALLOCATION && shown != SCREENOPERATIONS) return false;
  if (CLIENTMATCHSCREEN(OPERATIONSSTATE.CLIENTGAMESTATE) == shown) return false;
  if (shown == SCREENOPERATIONS) {
    // The turn they belonged to is over: left queued they would play over
    // the allocation and hold the next turn's first frames; a notice shown
    // goes with its queue.
    OPERATIONSTACTICALEFFECTINITIALIZE(OPERATIONSSTATE.OPERATIONSTACTICALEFFECTS);
    OPERATIONSCRITICALNOTICEINITIALIZE(OPERATIONSSTATE.OPERATIONSCRITICALNOTICES);
    SETCRITICALNOTICEWIDGETSACTIVE(false);
  } else {
    // The question was about a ship the match no longer waits for.
    CLIENT.SELFDESTRUCTPROMPTSHIP = -1;
  }
  enterNeededScreen();
  if (CLIENT.CURRENTSCREEN == SCREENENERGYALLOCATION)
    OPERATIONSSTATE.OPERATIONSSTATUSTEXT = "Continuing to Energy Allocation.";
  return CLIENT.CURRENTSCREEN != shown;
}

void CLIENTLEAVEOTHERMATCHES() {
  // A local match started afterwards must not route its commands to a
  // network match left behind, nor report to a campaign.
  PRESENTATION.CAMPAIGNACTIVE = 0;
  PRESENTATION.MULTIPLAYERMATCHACTIVE = 0;
  PRESENTATION.MULTIPLAYERHOSTROLE = 0;
  CLIENT.MATCHFROMLOBBY = 0;
  MULTIPLAYERNETWORKWORKERSTOP(OPERATIONSSTATE.MULTIPLAYERWORKER);
  SETCAMPAIGNWIDGETSACTIVE(false);
}

void CLIENTSTARTMATCH(const std::string& title, int64_t kind) {
  if (kind == CLIENTMATCHOWN) CLIENTLEAVEOTHERMATCHES();
  OPERATIONSSTATE.MATCHTITLE = title;
  CLIENT.ENERGYSHIPINDEX = 0;
  CLIENT.SELFDESTRUCTPROMPTSHIP = -1;
  OPERATIONSSTATE.MATCHRESULTSHOWN = MATCHOUTCOME_UNDECIDED;
  OPERATIONSSTATE.OPERATIONSSTATUSTEXT.clear();
  OPERATIONSTACTICALEFFECTINITIALIZE(OPERATIONSSTATE.OPERATIONSTACTICALEFFECTS);
  OPERATIONSCRITICALNOTICEINITIALIZE(OPERATIONSSTATE.OPERATIONSCRITICALNOTICES);
  // Nothing of the screen the match was started from stays.
  SETMAINMENUWIDGETSACTIVE(false);
  SETSCENARIOLISTACTIVE(PRESENTATION.CLIENTSCENARIOCATALOG, false);
  SETOPENMAPLISTACTIVE(CLIENT.MAPCATALOG, false);
  SETEDITORPRESENTATIONWIDGETSACTIVE(false);
  SETCAMPAIGNREPORTWIDGETSACTIVE(false, false);
  SETCAMPAIGNWIDGETSACTIVE(PRESENTATION.CAMPAIGNACTIVE != 0);
  SETCAMPAIGNACTIONWIDGETSACTIVE(false);
  enterNeededScreen();
  OPERATIONSNOTEMATCHSAVED();
}

int64_t CLIENTMATCHNETWORKSTEP(const CLIENTNETWORKSTEPTEXTS& texts) {
  const int64_t result = CLIENTNETWORKSTEP(texts);
  if (result == CLIENTNETWORKHOSTLOST) ENTERMAINMENU(CLIENT.CURRENTSCREEN);
  return result;
}
