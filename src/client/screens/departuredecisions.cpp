// The departure dialog's answer over every screen; see departuredecisions.h.
#include "client/screens/departuredecisions.h"

#include <string>
#include <string_view>

#include "client/clientstate.h"
#include "client/operations/departures.h"
#include "client/operations/networkstep.h"
#include "client/operations/operationsstate.h"
#include "client/presentation/disconnectdialog.h"
#include "client/presentation/presentationstate.h"
#include "client/presentation/widgetaccess.h"
#include "client/screens/lobby.h"
#include "client/screens/mainmenu.h"
#include "client/screens/operationsflow.h"
#include "gui/core/button.h"
#include "multiplayer/disconnect.h"

namespace {

struct DEPARTUREDECISION {
  const char* BUTTON;
  MULTIPLAYERDECISION DECISION;
  const char* DONE;
  const char* FAILED;
};

constexpr DEPARTUREDECISION REMOVE{"multiplayer_disconnect_remove", MULTIPLAYERDECISIONREMOVE,
                                   "Player removed. The slot is closed.", "The player could not be removed safely."};
constexpr DEPARTUREDECISION COMPUTER{"multiplayer_disconnect_cpu", MULTIPLAYERDECISIONCPU,
                                     "Player transferred to CPU control.",
                                     "The player could not be transferred safely."};
constexpr DEPARTUREDECISION END{"multiplayer_disconnect_end", MULTIPLAYERDECISIONEND, "Match ended by the host.",
                                "The match could not be ended safely."};

// The decision's line, where the screen under the dialog says how things
// went.
void sayOnScreen(std::string_view text) {
  switch (CLIENT.CURRENTSCREEN) {
    case SCREENMULTIPLAYERLOBBY:
      CLIENT.LOBBYSTATUSTEXT = text;
      SETLABELCAPTION("multiplayer_status", CLIENT.LOBBYSTATUSTEXT);
      break;
    case SCREENCAMPAIGNBRIEFING: SETLABELCAPTION("campaign_briefing_status", text); break;
    case SCREENCAMPAIGNDEBRIEF: SETLABELCAPTION("campaign_debrief_status", text); break;
    case SCREENCAMPAIGNCHART: CLIENT.CAMPAIGNCHARTSTATUS = text; break;
    default: OPERATIONSSTATE.OPERATIONSSTATUSTEXT = text; break;
  }
}

void enterMainMenu() { ENTERMAINMENU(CLIENT.CURRENTSCREEN); }

// A hosted lobby whose match has not begun: its slots are the lobby's.
bool inLobby() { return !PRESENTATION.MULTIPLAYERMATCHACTIVE; }

void endMatch() {
  if (!inLobby()) {
    // As every other way the host ends a running match.
    CLIENTDEPARTUREENDSMATCH(OPERATIONSLEAVE);
    return;
  }
  if (!APPLYMULTIPLAYERDISCONNECTDECISION(END.DECISION)) {
    sayOnScreen(END.FAILED);
    CLIENTDEPARTUREREFUSEDDECISION(END.FAILED);
    return;
  }
  sayOnScreen(END.DONE);
  CLIENTDEPARTUREENDSMATCH(enterMainMenu);
  OPERATIONSSTATE.MAINMENUSTATUSTEXT = "The match was ended.";
}

void decide(const DEPARTUREDECISION& d) {
  if (!APPLYMULTIPLAYERDISCONNECTDECISION(d.DECISION)) {
    sayOnScreen(d.FAILED);
    CLIENTDEPARTUREREFUSEDDECISION(d.FAILED);
    return;
  }
  sayOnScreen(d.DONE);
  if (!inLobby()) {
    OPERATIONSSTATE.CLIENTGAMESTATE = PRESENTATION.HOSTMATCH.STATE;
    (void)CLIENTDEPARTUREDECIDED();  // the next departure, if one waits, is asked about now
    return;
  }
  MULTIPLAYERAPPLYLOBBYWIDGETS(PRESENTATION.MULTIPLAYERLOBBY);
  MULTIPLAYERSENDLOBBYTOPEERS(OPERATIONSSTATE.MULTIPLAYERWORKER, PRESENTATION.MULTIPLAYERLOBBY);
  // The lobby's controls come back after the last departure.
  if (CLIENTDEPARTUREDECIDED()) return;
  SETMULTIPLAYERLOBBYCONTROLSENABLED(true);
  SETMULTIPLAYERDISCONNECTWIDGETSACTIVE(false);
}

}  // namespace

void CLIENTDEPARTUREDIALOGSTEP() {
  if (!CLIENTDEPARTUREDIALOGSHOWN()) return;
  // A joined player's own question about its silent host.
  if (CLIENTHOSTSILENCESTEP() == CLIENTNETWORKHOSTLOST) {
    ENTERMAINMENU(CLIENT.CURRENTSCREEN);
    return;
  }
  // Kept waiting for the host: the line says so on the screen under it.
  if (!CLIENTDEPARTUREDIALOGSHOWN()) {
    const std::string line = OPERATIONSSTATE.OPERATIONSSTATUSTEXT;
    sayOnScreen(line);
    return;
  }
  if (OPERATIONSSTATE.MULTIPLAYERDISCONNECTPEER < 0) return;
  // Every choice is read this frame, so that a press left unread cannot
  // decide on the player asked about next.
  const bool remove = GUI_BUTTONPRESSED(REMOVE.BUTTON);
  const bool computer = GUI_BUTTONPRESSED(COMPUTER.BUTTON);
  const bool end = GUI_BUTTONPRESSED(END.BUTTON);
  // "Keep Waiting", and the dialog's offer and detail brought up to date;
  // once the host keeps waiting, the press was about nobody asked now.
  const int64_t asked = OPERATIONSSTATE.MULTIPLAYERDISCONNECTPEER;
  CLIENTREFRESHDEPARTUREDIALOG();
  if (OPERATIONSSTATE.MULTIPLAYERDISCONNECTPEER != asked) return;
  if (end)
    endMatch();
  else if (computer)
    decide(COMPUTER);
  else if (remove)
    decide(REMOVE);
}
