// The match screens following the match (see matchstart.h).
#include "client/screens/matchstart.h"

#include "client/campaign/briefing.h"
#include "client/campaign/sidepanel.h"
#include "client/clientseam.h"
#include "client/clientstate.h"
#include "client/operations/departures.h"
#include "client/operations/effectqueue.h"
#include "client/operations/mapcamera.h"
#include "client/operations/networkstep.h"
#include "client/operations/noticequeue.h"
#include "client/operations/operationsstate.h"
#include "client/operations/orderpath.h"
#include "client/operations/overmap.h"
#include "client/presentation/editorscreen.h"
#include "client/presentation/presentationstate.h"
#include "client/presentation/scenariolibrary.h"
#include "client/screens/leavematch.h"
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

CLIENTSCREEN CLIENTMATCHSCREEN(const GAMESTATE& match) {
  if (CLIENTMATCHSHOWSRESULT(match)) return SCREENOPERATIONS;
  return match.TURNCOMPLETE != 0 || match.PHASE == PHASE_OPERATIONS ? SCREENOPERATIONS : SCREENENERGYALLOCATION;
}

bool CLIENTFOLLOWMATCH() {
  const CLIENTSCREEN shown = CLIENT.CURRENTSCREEN;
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

void CLIENTCLEARLASTMATCH(int64_t kind) {
  if (kind != CLIENTMATCHMISSION) {
    // A match started afterwards must not report to a campaign or a
    // standalone mission left behind, nor show its panel, objectives and
    // actions, nor save over its checkpoint.
    if (PRESENTATION.STANDALONEACTIVE) CLIENTSEAM.CAMPAIGNCATALOGCLOSESTANDALONE();
    PRESENTATION.STANDALONEACTIVE = 0;
    PRESENTATION.CAMPAIGNACTIVE = 0;
    SETCAMPAIGNWIDGETSACTIVE(false);
  }
  if (kind == CLIENTMATCHOWN) {
    // Nor route its commands to a network match left behind, nor return to
    // the Multiplayer screen.
    PRESENTATION.MULTIPLAYERMATCHACTIVE = 0;
    PRESENTATION.MULTIPLAYERHOSTROLE = 0;
    CLIENT.MATCHFROMLOBBY = 0;
    MULTIPLAYERNETWORKWORKERSTOP(OPERATIONSSTATE.MULTIPLAYERWORKER);
  }
  // Nor ask about the last match's departed players, nor tell of them. (A
  // lobby that waits on a departure holds its start until the host decided.)
  if (kind != CLIENTMATCHMISSION) CLIENTDEPARTURESCLEAR();
  // The match's own lines and records.
  OPERATIONSSTATE.MATCHTITLE = CLIENTTRAININGMATCHTITLE;
  OPERATIONSSTATE.OPERATIONSSTATUSTEXT.clear();
  SCREENSTATE.OPERATIONSSAVEFAILED = false;
  OPERATIONSFORGETMATCHSAVE();
  OPERATIONSSTATE.MATCHRESULTSHOWN = MATCHOUTCOME_UNDECIDED;
  SETMATCHRESULTWIDGETSACTIVE(false);
  // Its sub-modes, effects, notices and save line, as a loaded session's.
  OPERATIONSCLEARPLAYMODES();
  SETCRITICALNOTICEWIDGETSACTIVE(false);
  // Its questions, dialogs and modes.
  CLIENT.CAMPAIGNACTIONSOPEN = 0;
  SETCAMPAIGNACTIONWIDGETSACTIVE(false);
  CLIENTCLOSELEAVEQUESTION();
  CLIENT.SCENARIOEXITSTEP = OPERATIONSEXITCLOSED;
  SETSCENARIOEXITWIDGETSACTIVE(false);
  OPERATIONSCLOSEDIALOGS();
  OPERATIONSSTATE.OPERATIONSHALTED = 0;
  OPERATIONSSTATE.WEAPONCONTROLMODE = WEAPONCONTROL_NONE;
  OPERATIONSSTATE.SCANTARGETING = 0;
  CLIENT.ENERGYSHIPINDEX = 0;
  CLIENT.SELFDESTRUCTPROMPTSHIP = -1;
  CLIENT.ENERGYFROMBRIEFING = 0;
  CLIENT.ENERGYPHONEPAGE = 0;
  CLIENT.ENERGYPHONEPAGEKEY = -1;
  // Its view: the map shown whole with the controls, fitted afresh to the
  // new match's contacts (a camera left zoomed to the last match's contacts
  // can keep the new match's ships out of sight until "Fit map").
  PRESENTATION.BRIDGEMAPONLY = 0;
  CLIENTFITMAP(OPERATIONSSTATE.BRIDGECAMERA);
  CLIENTFITMAP(OPERATIONSSTATE.CHARTCAMERA);
}

void CLIENTSTARTMATCH(const std::string& title, int64_t kind) {
  CLIENTCLEARLASTMATCH(kind);
  OPERATIONSSTATE.MATCHTITLE = title;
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

int64_t CLIENTMATCHNETWORKSTEP(const CLIENTNETWORKSTEPSCREEN& screen) {
  const int64_t result = CLIENTNETWORKSTEP(screen);
  if (result == CLIENTNETWORKHOSTLOST) ENTERMAINMENU(CLIENT.CURRENTSCREEN);
  return result;
}
