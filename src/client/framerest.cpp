// The resting frame's basis: what the last laid-out frame was drawn from,
// and whether a frame may rest on it.
#include <cstdint>
#include <cstring>
#include <string>

#include "client/clienthooks.h"
#include "client/clientstate.h"
#include "client/frameloopinternal.h"
#include "client/operations/operationsstate.h"
#include "client/presentation/presentationstate.h"
#include "gui/core/damage.h"
#include "gui/core/focus.h"
#include "gui/core/widget.h"
#include "gui/textbox/textbox.h"
#include "platform/clock.h"
#include "platform/display.h"
#include "platform/input.h"

using namespace frameloop;

// What the last laid-out frame was drawn from, besides the widgets (whose
// changes damage the GUI) and the input (whose activity the snapshot notes):
// the match, the status lines and the scalars the screens draw by. A frame
// that ends with all of it as it was, no input read, nothing damaged and the
// screen saying that nothing on it moves by itself leaves the next frame
// nothing new to show; that frame rests: it reads and handles input and
// keeps the pace, but neither lays out, clears, draws nor presents.
namespace {

// The scalars of the basis, each under the name of what it holds (a dialog
// or the focus by its address).
struct FRAMEBASISVALUES {
  int64_t CURRENTSCREEN = 0;
  int64_t SELECTEDCAMPAIGN = 0;
  int64_t SELECTEDSCENARIOINDEX = 0;
  int64_t SESSIONSAVEEXISTS = 0;
  int64_t QUITDIALOG = 0;
  int64_t RESTARTDIALOG = 0;
  int64_t COMMANDSEQUENCE = 0;
  int64_t MATCHRESULTSHOWN = 0;
  int64_t MATCHHASROBOTSHIPS = 0;
  int64_t OPERATIONSHALTED = 0;
  int64_t SCANTARGETING = 0;
  int64_t WEAPONCONTROLMODE = 0;
  int64_t SCENARIOEXITSTEP = 0;
  int64_t CAMPAIGNACTIONSOPEN = 0;
  int64_t ENERGYSHIPINDEX = 0;
  int64_t SELFDESTRUCTPROMPTSHIP = 0;
  int64_t SELFDESTRUCTRESULT = 0;
  int64_t ENERGYWIDGETSRESHOW = 0;
  int64_t ENERGYFROMBRIEFING = 0;
  int64_t ENERGYPHONEPAGE = 0;
  int64_t ENERGYPHONEPAGEKEY = 0;
  int64_t LOBBYPAGEROW = 0;
  int64_t EDITORSELECTEDOBJECT = 0;
  int64_t EDITORPALETTEINDEX = 0;
  int64_t EDITORSHOWSPROPERTIES = 0;
  int64_t CAMPAIGNACTIVE = 0;
  int64_t BRIDGEMAPONLY = 0;
  int64_t MULTIPLAYERDISCONNECTPEER = 0;
  int64_t FOCUS = 0;
  int64_t KEYBOARDFOCUSVISIBLE = 0;
  int64_t WINDOWHASFOCUS = 0;
  int64_t SHELLBACKGROUND = 0;
  bool operator==(const FRAMEBASISVALUES&) const = default;
};

struct FRAMEBASIS {
  GAMESTATE MATCH;
  std::string OPERATIONSSTATUS, MAINMENUSTATUS, CHARTSTATUS;
  FRAMEBASISVALUES VALUES;
  bool CARETSHOWN = false;
};

FRAMEBASIS BASIS;

int64_t address(const void* p) { return static_cast<int64_t>(reinterpret_cast<intptr_t>(p)); }

FRAMEBASISVALUES basisValues() {
  const CLIENTSTATE& c = CLIENT;
  FRAMEBASISVALUES v;
  v.CURRENTSCREEN = c.CURRENTSCREEN;
  v.SELECTEDCAMPAIGN = c.SELECTEDCAMPAIGN;
  v.SELECTEDSCENARIOINDEX = c.SELECTEDSCENARIOINDEX;
  v.SESSIONSAVEEXISTS = c.SESSIONSAVEEXISTS;
  v.QUITDIALOG = address(c.QUITDIALOG);
  v.RESTARTDIALOG = address(c.RESTARTDIALOG);
  v.COMMANDSEQUENCE = OPERATIONSSTATE.COMMANDSEQUENCE;
  v.MATCHRESULTSHOWN = OPERATIONSSTATE.MATCHRESULTSHOWN;
  v.MATCHHASROBOTSHIPS = c.MATCHHASROBOTSHIPS;
  v.OPERATIONSHALTED = OPERATIONSSTATE.OPERATIONSHALTED;
  v.SCANTARGETING = OPERATIONSSTATE.SCANTARGETING;
  v.WEAPONCONTROLMODE = OPERATIONSSTATE.WEAPONCONTROLMODE;
  v.SCENARIOEXITSTEP = c.SCENARIOEXITSTEP;
  v.CAMPAIGNACTIONSOPEN = c.CAMPAIGNACTIONSOPEN;
  v.ENERGYSHIPINDEX = c.ENERGYSHIPINDEX;
  v.SELFDESTRUCTPROMPTSHIP = c.SELFDESTRUCTPROMPTSHIP;
  v.SELFDESTRUCTRESULT = c.SELFDESTRUCTRESULT;
  v.ENERGYWIDGETSRESHOW = c.ENERGYWIDGETSRESHOW;
  v.ENERGYFROMBRIEFING = c.ENERGYFROMBRIEFING;
  v.ENERGYPHONEPAGE = c.ENERGYPHONEPAGE;
  v.ENERGYPHONEPAGEKEY = c.ENERGYPHONEPAGEKEY;
  v.LOBBYPAGEROW = c.LOBBYPAGEROW;
  v.EDITORSELECTEDOBJECT = c.EDITORSELECTEDOBJECT;
  v.EDITORPALETTEINDEX = c.EDITORPALETTEINDEX;
  v.EDITORSHOWSPROPERTIES = c.EDITORSHOWSPROPERTIES;
  v.CAMPAIGNACTIVE = PRESENTATION.CAMPAIGNACTIVE;
  v.BRIDGEMAPONLY = PRESENTATION.BRIDGEMAPONLY;
  v.MULTIPLAYERDISCONNECTPEER = OPERATIONSSTATE.MULTIPLAYERDISCONNECTPEER;
  v.FOCUS = address(WIDGET_FOCUS);
  v.KEYBOARDFOCUSVISIBLE = GUI_KEYBOARDFOCUSVISIBLE;
  v.WINDOWHASFOCUS = INPUT_WINDOWHASFOCUS();
  v.SHELLBACKGROUND = c.SHELLTHEMEPROFILE.BACKGROUND;
  return v;
}

// A focused text box blinks its caret: the phase it shows is part of the page.
bool caretShown() {
  return WIDGET_FOCUS && WIDGET_FOCUS->EFFECTIVEVISIBLE && TEXTBOX_DATA(WIDGET_FOCUS) &&
         GUI_CARETBLINKVISIBLE(BACKEND_CLOCK());
}

}  // namespace

void frameloop::takeBasis() {
  // The match is flat: its bytes are what a later frame compares.
  std::memcpy(static_cast<void*>(&BASIS.MATCH), &OPERATIONSSTATE.CLIENTGAMESTATE, sizeof(GAMESTATE));
  BASIS.OPERATIONSSTATUS = OPERATIONSSTATE.OPERATIONSSTATUSTEXT;
  BASIS.MAINMENUSTATUS = OPERATIONSSTATE.MAINMENUSTATUSTEXT;
  BASIS.CHARTSTATUS = CLIENT.CAMPAIGNCHARTSTATUS;
  BASIS.VALUES = basisValues();
  BASIS.CARETSHOWN = caretShown();
}

namespace {

bool basisHolds() {
  return basisValues() == BASIS.VALUES &&
         BASIS.OPERATIONSSTATUS == OPERATIONSSTATE.OPERATIONSSTATUSTEXT &&
         BASIS.MAINMENUSTATUS == OPERATIONSSTATE.MAINMENUSTATUSTEXT &&
         BASIS.CHARTSTATUS == CLIENT.CAMPAIGNCHARTSTATUS &&
         std::memcmp(static_cast<const void*>(&BASIS.MATCH), &OPERATIONSSTATE.CLIENTGAMESTATE, sizeof(GAMESTATE)) == 0;
}

bool navigationActive() {
  for (int64_t action = 0; action < INPUTNAVIGATIONACTIONCOUNT; ++action)
    if (INPUT_ACTIONPRESSED(action) || INPUT_ACTIONHELD(action)) return true;
  return false;
}

}  // namespace

// Asked at the end of a frame that was not cut short by a change of screen.
// A screen id outside the twelve has no hooks and never rests.
bool frameloop::frameLeftNothingNew() {
  const int64_t id = CLIENT.CURRENTSCREEN;
  if (id < 0 || id >= CLIENTSCREENCOUNT || !CLIENT.CLIENTRUNNING) return false;
  const CLIENTSCREENHOOKS& screen = CLIENTHOOK.SCREENS[id];
  return !INPUT_FRAMEACTIVITY() && !navigationActive() && !GUI_DAMAGEPENDING() && screen.RESTS() &&
         basisHolds();
}

// Asked at the start of a frame: what changed between the frames (the
// window, the caret's blink, and whatever the program did outside the loop).
bool frameloop::frameMayRest() {
  if (!CLIENT.RESTNEXTFRAME || !BACKEND_PRESENTATIONCURRENT() || GUI_DAMAGEPENDING()) return false;
  // The operations screen's animations move by themselves.
  const OPERATIONSGATE gate = overMap();
  return !gate.EFFECTWAITING && !gate.NOTICEWAITING && caretShown() == BASIS.CARETSHOWN && basisHolds();
}
