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
// the match, the status lines and the records of values the screens draw by
// (CLIENTDRAWNVALUES and its peers on the lower floors). A frame
// that ends with all of it as it was, no input read, nothing damaged and the
// screen saying that nothing on it moves by itself leaves the next frame
// nothing new to show; that frame rests: it reads and handles input and
// keeps the pace, but neither lays out, clears, draws nor presents.
namespace {

// What the page shows besides the client's records: the focus (by its
// address), whether it is shown, whether the window has it, and the colour
// the page is cleared to.
struct FRAMEPAGEVALUES {
  const WIDGET_STRUCT_* FOCUS = nullptr;
  int64_t KEYBOARDFOCUSVISIBLE = 0;
  int64_t WINDOWHASFOCUS = 0;
  int64_t SHELLBACKGROUND = 0;
  bool operator==(const FRAMEPAGEVALUES&) const = default;
};

// The records the screens draw by are compared whole: a value added to one
// of them is part of the basis without a word here.
struct FRAMEBASIS {
  GAMESTATE MATCH;
  std::string OPERATIONSSTATUS, MAINMENUSTATUS, CHARTSTATUS;
  CLIENTDRAWNVALUES CLIENTVALUES;
  CLIENTOPERATIONSDRAWNVALUES OPERATIONSVALUES;
  CLIENTPRESENTATIONDRAWNVALUES PRESENTATIONVALUES;
  FRAMEPAGEVALUES PAGE;
  bool CARETSHOWN = false;
};

FRAMEBASIS BASIS;

const CLIENTDRAWNVALUES& clientValues() { return CLIENT; }
const CLIENTOPERATIONSDRAWNVALUES& operationsValues() { return OPERATIONSSTATE; }
const CLIENTPRESENTATIONDRAWNVALUES& presentationValues() { return PRESENTATION; }

FRAMEPAGEVALUES pageValues() {
  FRAMEPAGEVALUES v;
  v.FOCUS = WIDGET_FOCUS;
  v.KEYBOARDFOCUSVISIBLE = GUI_KEYBOARDFOCUSVISIBLE;
  v.WINDOWHASFOCUS = INPUT_WINDOWHASFOCUS();
  v.SHELLBACKGROUND = CLIENT.SHELLTHEMEPROFILE.BACKGROUND;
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
  BASIS.CLIENTVALUES = clientValues();
  BASIS.OPERATIONSVALUES = operationsValues();
  BASIS.PRESENTATIONVALUES = presentationValues();
  BASIS.PAGE = pageValues();
  BASIS.CARETSHOWN = caretShown();
}

namespace {

bool basisHolds() {
  return clientValues() == BASIS.CLIENTVALUES && operationsValues() == BASIS.OPERATIONSVALUES &&
         presentationValues() == BASIS.PRESENTATIONVALUES && pageValues() == BASIS.PAGE &&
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
// A screen outside the twelve (none) has no hooks and never rests.
bool frameloop::frameLeftNothingNew() {
  const CLIENTSCREEN id = CLIENT.CURRENTSCREEN;
  if (!CLIENTSCREENISSCREEN(id) || !CLIENT.CLIENTRUNNING) return false;
  const CLIENTSCREENHOOKS& screen = CLIENTHOOK.SCREENS[CLIENTSCREENINDEX(id)];
  return !INPUT_FRAMEACTIVITY() && !navigationActive() && !GUI_DAMAGEPENDING() && screen.RESTS(CLIENTROOTKEY()) &&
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
