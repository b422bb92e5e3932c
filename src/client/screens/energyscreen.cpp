#include "client/screens/energyscreen.h"

#include <memory>
#include <string>

#include "client/campaign/campaignpacing.h"
#include "client/campaign/reportbutton.h"
#include "client/campaign/sidepanel.h"
#include "client/clienthooks.h"
#include "client/clientstate.h"
#include "client/operations/capture.h"
#include "client/operations/commandslots.h"
#include "client/operations/departures.h"
#include "client/operations/effectqueue.h"
#include "client/operations/noticequeue.h"
#include "client/operations/networkstep.h"
#include "client/operations/operationsstate.h"
#include "client/operations/orderpath.h"
#include "client/presentation/backdrops.h"
#include "client/presentation/layoutfit.h"
#include "client/presentation/presentationstate.h"
#include "client/presentation/soundeffects.h"
#include "client/presentation/vocabulary.h"
#include "client/presentation/widgetaccess.h"
#include "client/presentation/disconnectdialog.h"
#include "client/screens/energylayout.h"
#include "client/screens/energymodel.h"
#include "client/screens/energywidgets.h"
#include "client/screens/leavematch.h"
#include "client/screens/mainmenu.h"
#include "client/screens/lobby.h"
#include "client/screens/matchstart.h"
#include "client/screens/operations.h"
#include "client/screens/screenstate.h"
#include "gui/core/button.h"
#include "gui/core/focus.h"
#include "gui/core/themes.h"
#include "gui/core/widget.h"
#include "multiplayer/command.h"
#include "multiplayer/disconnect.h"
#include "platform/display.h"
#include "platform/input.h"
#include "client/screens/operationsflow.h"

namespace {

void enterLoadedSession() {
  ENTERLOADEDSESSIONSCREEN(OPERATIONSSTATE.CLIENTGAMESTATE, CLIENT.CURRENTSCREEN, CLIENT.MATCHHASROBOTSHIPS,
                           OPERATIONSSTATE.WEAPONCONTROLMODE, OPERATIONSSTATE.SCANTARGETING,
                           OPERATIONSSTATE.OPERATIONSHALTED);
}

bool selfApplied() { return !PRESENTATION.MULTIPLAYERMATCHACTIVE || PRESENTATION.MULTIPLAYERHOSTROLE; }

const CLONESHIP* shipAt(const GAMESTATE& game, int64_t ship) {
  if (ship < 0 || ship >= game.SHIPCOUNT || ship >= GAMEMAXSHIPS) return nullptr;
  return &game.SHIPS[ship];
}

}  // namespace

const CLIENTNETWORKSTEPSCREEN ENERGYSCREENNETWORKSTEP = {
    "A player disconnected during allocation. Host decision required.",
    "Host accepted a network allocation command.",
    "Authoritative allocation state synchronized.",
    0,
    -1,
};

namespace {

// A message after which the match needs the operations screen (its
// operations phase, or the turn's end) takes the client there; the rest of
// this frame still runs.
void networkStep() {
  if (CLIENTMATCHNETWORKSTEP(ENERGYSCREENNETWORKSTEP) != CLIENTNETWORKTAKEN) return;
  if (CLIENTMATCHSCREEN(OPERATIONSSTATE.CLIENTGAMESTATE) != SCREENENERGYALLOCATION) {
    CLIENT.SELFDESTRUCTPROMPTSHIP = -1;
    enterLoadedSession();
  }
}

void fillRows(const CLONESHIP& ship) {
  for (int64_t row = 0; row < ENERGYROWCOUNT; ++row) {
    const std::string r = std::to_string(row);
    const std::string stem = CLIENTENERGYWIDGETSTEM(row);
    const ENERGYROWFIELDS fields = CLIENTENERGYROWFIELDSOF(ship, row);
    if (!CLIENTENERGYBANKFITTED(ship.ENERGY, fields.BANK)) {
      SETWIDGETACTIVE(stem + "_plus", 0);
      SETWIDGETACTIVE(stem + "_minus", 0);
      SETLABELCAPTION("energy_system_" + r, CLIENTENERGYROWNOTFITTEDCAPTION(row));
      continue;
    }
    SETWIDGETACTIVE(stem + "_plus", -1);
    SETWIDGETACTIVE(stem + "_minus", -1);
    CLIENTENABLEENERGYADJUSTMENT(stem, ship.ENERGY, fields.BANK);
    SETLABELCAPTION("energy_system_" + r, CLIENTENERGYROWCAPTION(row));
    SETLABELCAPTION("energy_operational_" + r, CLIENTENERGYOPERATIONALTEXT(ship, CLIENTENERGYROWDEVICEKIND(row)));
    SETLABELCAPTION("energy_quantity_" + r, CLIENTENERGYBANKQUANTITYTEXT(ship, fields.BANK, fields.QUANTITY));
    SETLABELCAPTION("energy_allocated_" + r, std::to_string(ship.ENERGY.BANKS[fields.BANK].ALLOCATED));
    SETLABELCAPTION("energy_required_" + r, CLIENTENERGYCOSTTEXT(fields.COST));
  }
}

// A control of another player's ship is drawn as not this player's: a
// disabled button only greys its caption, which on a side's bright face
// still reads as live, so it stands on the colour of the panel under it.
// The player's own controls keep their face, disabled ones too.
void showOthersControl(std::string_view id, bool others) {
  WIDGET_STRUCT_* w = GUI_FINDWIDGET(id);
  if (!w) return;
  THEMECOLORS theme{};
  if (others && GUI_GETEFFECTIVEWIDGETTHEME(w, &theme))
    (void)BUTTON_SETBACKGROUNDCOLOR(w, theme.PANEL);  // a button found just before
  else
    (void)BUTTON_CLEARBACKGROUNDCOLOR(w);
}

// The allocation's controls only for a ship of the local player's slot;
// for another player's ship the subtitle says whose turn it is, and the
// table shows that ship's allocation as the host confirms it.
void localControls() {
  const int64_t ship = CLIENT.ENERGYSHIPINDEX;
  const bool mine = ship < 0 || CLIENTLOCALCOMMANDSSHIP(OPERATIONSSTATE.CLIENTGAMESTATE, ship);
  // The host waiting on a player's allocation may decide on that player at
  // any time: "Decide (D)" stands where Self-Destruct stands for its own.
  if (PRESENTATION.MULTIPLAYERMATCHACTIVE && PRESENTATION.MULTIPLAYERHOSTROLE) {
    const WIDGET_STRUCT_* done = GUI_FINDWIDGET("energy_begin_ops");
    const bool controls = done && done->VISIBLE;
    const bool decide = !mine && CLIENTWAITEDPEER() >= 0;
    SETWIDGETACTIVE("energy_destruct", controls && !decide ? -1 : 0);
    SETWIDGETACTIVE("energy_decide", controls && decide ? -1 : 0);
  }
  for (const char* id : {"energy_begin_ops", "energy_destruct", "energy_mission_power"}) {
    SETWIDGETENABLED(id, mine ? -1 : 0);
    showOthersControl(id, !mine);
  }
  // A network match off a shared bridge takes no self-destruct: the button
  // is not offered where the host could only refuse it.
  if (!CLIENTSELFDESTRUCTOFFERED()) SETWIDGETENABLED("energy_destruct", 0);
  for (int64_t row = 0; row < ENERGYROWCOUNT; ++row) {
    const std::string stem = CLIENTENERGYWIDGETSTEM(row);
    showOthersControl(stem + "_plus", !mine);
    showOthersControl(stem + "_minus", !mine);
  }
  // The host finishes the allocation of a ship handed to the computer during
  // it: the subtitle says why the departed player's ship is the host's now.
  const int64_t owner = CLIENTNETWORKSHIPSLOT(ship);
  if (mine && PRESENTATION.MULTIPLAYERHOSTROLE && owner >= 1 && owner != CLIENTNETWORKLOCALSLOT())
    SETLABELCAPTION("energy_subtitle", "Player " + std::to_string(owner + 1) +
                                           " left: finish this allocation; the computer then takes over their ship.");
  if (mine) return;
  for (int64_t row = 0; row < ENERGYROWCOUNT; ++row) {
    const std::string stem = CLIENTENERGYWIDGETSTEM(row);
    SETWIDGETENABLED(stem + "_plus", 0);
    SETWIDGETENABLED(stem + "_minus", 0);
  }
  SETLABELCAPTION("energy_subtitle", CLIENTNETWORKWAITINGTEXT(OPERATIONSSTATE.CLIENTGAMESTATE, ship));
}

// The gate of every allocation control: the ship allocating now must be
// one the local player commands; a refused control says why.
bool mayAllocate(int64_t ship = CLIENT.ENERGYSHIPINDEX) {
  const std::string gate = CLIENTCOMMANDREFUSAL(OPERATIONSSTATE.CLIENTGAMESTATE, ship);
  if (gate.empty()) return true;
  OPERATIONSSTATE.OPERATIONSSTATUSTEXT = gate;
  SOUNDEFFECTSPLAYCUE(SOUNDCUEREFUSED);
  return false;
}

void resetValues() {
  SETLABELCAPTION("energy_ship", "No ship is awaiting allocation.");
  for (const char* id : {"energy_unallocated_value", "energy_main_value", "energy_aux_value", "energy_total_value",
                         "energy_available_value"})
    SETLABELCAPTION(id, "--");
  for (int64_t row = 0; row < ENERGYROWCOUNT; ++row) {
    const std::string r = std::to_string(row);
    SETLABELCAPTION("energy_system_" + r, "");
    for (const char* prefix : {"energy_operational_", "energy_quantity_", "energy_allocated_", "energy_required_"})
      SETLABELCAPTION(prefix + r, "--");
  }
}

std::string shipLine(const CLONESHIP& ship) {
  return ship.STARBASE ? ship.NAME.STR() : "Ship " + ship.NAME.STR();
}

void enterOperationsWidgets() {
  CLIENT.CURRENTSCREEN = SCREENOPERATIONS;
  SETENERGYALLOCATIONWIDGETSACTIVE(false);
  SETWIDGETACTIVE("damage_active", -1);
  SETWIDGETACTIVE("pulser_control", -1);
  SETWIDGETACTIVE("photon_commit", 0);
  for (const char* id : {"repair_deflectors", "move_control", "relinquish", "skip_remaining", "return_simcon"})
    SETWIDGETACTIVE(id, -1);
  for (const char* id : {"ops_tag", "ops_grid", "ops_status"}) SETWIDGETACTIVE(id, 0);
}

void selfDestruct() {
  if (CLIENT.SELFDESTRUCTPROMPTSHIP < 0) {
    if (!GUI_BUTTONPRESSED("energy_destruct")) return;
    CLIENT.ENERGYSHIPINDEX = GAMEGETENERGYALLOCATIONSHIPINDEX(OPERATIONSSTATE.CLIENTGAMESTATE);
    if (!mayAllocate()) return;
    if (!CLIENTSELFDESTRUCTOFFERED()) {
      // A press that reached here all the same meets the host's own answer.
      OPERATIONSSTATE.OPERATIONSSTATUSTEXT = MULTIPLAYERSELFDESTRUCTREFUSEDTEXT;
      SOUNDEFFECTSPLAYCUE(SOUNDCUEREFUSED);
      return;
    }
    const CLONESHIP* ship = shipAt(OPERATIONSSTATE.CLIENTGAMESTATE, CLIENT.ENERGYSHIPINDEX);
    if (!ship) return;
    CLIENT.SELFDESTRUCTPROMPTSHIP = CLIENT.ENERGYSHIPINDEX;
    SETENERGYALLOCATIONWIDGETSACTIVE(false);
    SETLABELCAPTION("energy_confirm_ship", ship->NAME.VIEW());
    SETENERGYCONFIRMATIONWIDGETSACTIVE(true);
    // The question opens on its harmless answer.
    GUI_SETFOCUS(GUI_FINDWIDGET("energy_destruct_no"));
    return;
  }
  // A departure dialog over the prompt takes the keys as well as the clicks.
  if (CLIENTDEPARTUREDIALOGSHOWN()) return;
  // The no test comes first: N and Y held together cancel.
  if (GUI_BUTTONPRESSED("energy_destruct_no") || INPUT_KEYPRESSED(SCANCODE_N) || INPUT_KEYPRESSED(SCANCODE_ESCAPE)) {
    CLIENT.SELFDESTRUCTPROMPTSHIP = -1;
    CLIENT.ENERGYWIDGETSRESHOW = -1;
    SETENERGYCONFIRMATIONWIDGETSACTIVE(false);
    return;
  }
  if (!GUI_BUTTONPRESSED("energy_destruct_yes") && !INPUT_KEYPRESSED(SCANCODE_Y)) return;
  if (!mayAllocate(CLIENT.SELFDESTRUCTPROMPTSHIP)) {
    // The question was about a ship the local player no longer commands.
    CLIENT.SELFDESTRUCTPROMPTSHIP = -1;
    CLIENT.ENERGYWIDGETSRESHOW = -1;
    SETENERGYCONFIRMATIONWIDGETSACTIVE(false);
    return;
  }
  if (PRESENTATION.CAMPAIGNACTIVE || PRESENTATION.MULTIPLAYERMATCHACTIVE) {
    // A network match takes the command through the order path too: on a
    // client the host decides, and the host's authority broadcasts it.
    CLIENT.SELFDESTRUCTRESULT = ALLOCATION_REFUSED;
    if (APPLYOPERATIONSCOMMAND(COMMAND_FINISHSELFDESTRUCT, CLIENT.SELFDESTRUCTPROMPTSHIP) && selfApplied() &&
        OPERATIONSSTATE.CLIENTGAMESTATE.PHASE == PHASE_OPERATIONS)
      CLIENT.SELFDESTRUCTRESULT = ALLOCATION_OPERATIONS;
  } else {
    CLIENT.SELFDESTRUCTRESULT = GAMECONFIRMCURRENTSHIPSELFDESTRUCT(OPERATIONSSTATE.CLIENTGAMESTATE);
    CLIENTCAPTURESIMULATIONTACTICALEFFECTS(OPERATIONSSTATE.CLIENTGAMESTATE,
                                           OPERATIONSSTATE.CLIENTGAMESTATE.TACTICALEFFECTS);
    CLIENTCAPTURESIMULATIONCRITICALNOTICES(OPERATIONSSTATE.CLIENTGAMESTATE.CRITICALNOTICES);
    if (OPERATIONSSTATE.CLIENTGAMESTATE.CRITICALNOTICES.COUNT > 0) SOUNDEFFECTSPLAYCUE(SOUNDCUECRITICAL);
  }
  CLIENT.SELFDESTRUCTPROMPTSHIP = -1;
  SETENERGYCONFIRMATIONWIDGETSACTIVE(false);
  if (CLIENT.SELFDESTRUCTRESULT == ALLOCATION_OPERATIONS) {
    // The blast belongs to the operations it hands on to: the entry's fresh
    // start would drop the effects and notices this confirmation queued.
    const auto effects = std::make_unique<OPERATIONSTACTICALEFFECTQUEUE>(OPERATIONSSTATE.OPERATIONSTACTICALEFFECTS);
    const auto notices = std::make_unique<OPERATIONSCRITICALNOTICEQUEUE>(OPERATIONSSTATE.OPERATIONSCRITICALNOTICES);
    enterLoadedSession();
    OPERATIONSSTATE.OPERATIONSTACTICALEFFECTS = *effects;
    OPERATIONSSTATE.OPERATIONSCRITICALNOTICES = *notices;
  } else {
    CLIENT.ENERGYWIDGETSRESHOW = -1;
  }
}

}  // namespace


static bool shownWidget(const char* id) {
  const WIDGET_STRUCT_* w = GUI_FINDWIDGET(id);
  return w && w->EFFECTIVEVISIBLE && w->EFFECTIVEENABLED;
}

void CLIENTENERGYSCREENSHOWWIDGETS(bool current) {
  if (current) return;  // the presentation shows what the screen needs
  SETENERGYALLOCATIONPRESENTATIONWIDGETSACTIVE(false, ENERGYALLROWS);
  SETENERGYALLOCATIONWIDGETSACTIVE(false);
  SETENERGYCONFIRMATIONWIDGETSACTIVE(false);
}

void CLIENTENERGYSCREENPRESENT() {
  CLIENTFRAMEVALUES& f = CLIENT.FRAME;
  const bool pacing = CLIENTUSESCAMPAIGNPACING();
  SETLABELCAPTION("energy_title",
                  CLIENTPRESENTATIONTITLE() + " - " + CLIENTPRESENTATIONTERM("Power Allocation", "Energy Allocation"));
  std::string subtitle = CLIENTPRESENTATIONTERM("Balance available power across the ship before beginning operations.",
                                                "Allocate available energy, then select DONE to begin operations.");
  if (f.ENERGYPHONELAYOUT) subtitle = "Allocate power before beginning operations.";
  if (pacing) subtitle = "Auto power readies this ship for its orders.";
  SETLABELCAPTION("energy_subtitle", subtitle);
  const int64_t pacingshown = pacing && CLIENT.SELFDESTRUCTPROMPTSHIP < 0 ? -1 : 0;
  SETWIDGETACTIVE("energy_mission_power", pacingshown);
  SETWIDGETACTIVE("energy_campaign_chart", pacingshown);

  networkStep();

  SETWIDGETACTIVE("resume_session", 0);
  for (const char* id : {"plasma_control", "drone_control", "disruptor_control"}) SETWIDGETACTIVE(id, 0);
  if (CLIENT.ENERGYWIDGETSRESHOW) {
    SETENERGYALLOCATIONWIDGETSACTIVE(true);
    CLIENT.ENERGYWIDGETSRESHOW = 0;
  }

  int64_t mask = ENERGYALLROWS, rows = -1, width = 0, height = 0;
  BACKEND_GETSIZE(&width, &height);
  const bool stacked = f.ENERGYCOMPACTLAYOUT != 0;
  const bool compact = !f.FRAMESTARTSELFDESTRUCTPROMPT && CLIENTENERGYCOMPACT(width, height, stacked);
  const bool paged = compact && f.ENERGYPHONELAYOUT;
  const int64_t allocating = GAMEGETENERGYALLOCATIONSHIPINDEX(OPERATIONSSTATE.CLIENTGAMESTATE);
  if (compact) {
    mask = CLIENTENERGYALLOCATIONROWS(OPERATIONSSTATE.CLIENTGAMESTATE);
    if (paged) {
      if (allocating != CLIENT.ENERGYPHONEPAGEKEY) {
        CLIENT.ENERGYPHONEPAGEKEY = allocating;
        CLIENT.ENERGYPHONEPAGE = 0;
      }
      CLIENTMEASUREENERGYPHONEPAGE(height, mask, PRESENTATION.CAMPAIGNACTIVE != 0, CLIENT.ENERGYPHONEPAGE,
                                   f.ENERGYPHONEPAGEMEASURE);
      CLIENT.ENERGYPHONEPAGE = f.ENERGYPHONEPAGEMEASURE.FIRSTROW;
      mask = f.ENERGYPHONEPAGEMEASURE.VISIBLEROWS;
    }
    rows = CLIENTENERGYROWCOUNT(mask);
  }
  // The campaign side panel below or beside the compact table, in the
  // design place on the desktop; one label per row once it is compact.
  SETCAMPAIGNWIDGETLAYOUT(SCREENENERGYALLOCATION, nullptr, rows, stacked, paged ? f.ENERGYPHONEPAGEMEASURE.HEIGHT : 0);
  if (PRESENTATION.CAMPAIGNACTIVE) {
    SETCAMPAIGNOBJECTIVEWIDGETSACTIVE(true);
    SETCAMPAIGNACTIONWIDGETSACTIVE(false);
    UPDATECAMPAIGNOBJECTIVEWIDGETS(PRESENTATION.MISSIONRUNTIME, PRESENTATION.PLAYERCAMPAIGN, rows >= 0);
  } else {
    SETCAMPAIGNWIDGETSACTIVE(false);
  }
  SETENERGYALLOCATIONPRESENTATIONWIDGETSACTIVE(true, mask);
  if (f.FRAMESTARTSELFDESTRUCTPROMPT)
    CLIENTLAYOUTENERGYCONFIRMATION();
  else
    CLIENTLAYOUTENERGYALLOCATION(mask, PRESENTATION.CAMPAIGNACTIVE != 0, stacked,
                                 paged ? &f.ENERGYPHONEPAGEMEASURE : nullptr);
  CLIENTSETCAMPAIGNREPORTBUTTONCAPTION("energy_destruct", "Self-Destruct", "Destruct");

  resetValues();
  CLIENT.ENERGYSHIPINDEX = GAMEGETENERGYALLOCATIONSHIPINDEX(OPERATIONSSTATE.CLIENTGAMESTATE);
  if (const CLONESHIP* ship = shipAt(OPERATIONSSTATE.CLIENTGAMESTATE, CLIENT.ENERGYSHIPINDEX)) {
    SETLABELCAPTION("energy_ship", shipLine(*ship));
    SETLABELCAPTION("energy_unallocated_value", std::to_string(ship->ENERGY.AVAILABLE));
    fillRows(*ship);
    SETLABELCAPTION("energy_main_value", std::to_string(ship->MAINPOWER));
    SETLABELCAPTION("energy_aux_value", std::to_string(ship->AUXPOWER));
    SETLABELCAPTION("energy_total_value", std::to_string(ship->ENERGY.TOTAL));
    SETLABELCAPTION("energy_available_value", std::to_string(ship->ENERGY.AVAILABLE));
  }
  if (paged) CLIENTAPPLYPHONEENERGYROWS(mask);
  localControls();
  // What the player must be told of the others stands over the screen's own
  // words, the waiting line among them.
  if (const std::string notice = CLIENTMATCHNOTICEOR(""); !notice.empty()) SETLABELCAPTION("energy_subtitle", notice);

  if (CLIENT.SELFDESTRUCTPROMPTSHIP < 0) {
    SETENERGYCONFIRMATIONWIDGETSACTIVE(false);
  } else {
    SETENERGYALLOCATIONWIDGETSACTIVE(false);
    SETENERGYCONFIRMATIONWIDGETSACTIVE(true);
    if (const CLONESHIP* ship = shipAt(OPERATIONSSTATE.CLIENTGAMESTATE, CLIENT.SELFDESTRUCTPROMPTSHIP))
      SETLABELCAPTION("energy_confirm_ship", ship->NAME.VIEW());
  }
}

void CLIENTENERGYSCREENINPUT() {
  CLIENTFRAMEVALUES& f = CLIENT.FRAME;
  if (CLIENT.CURRENTSCREEN != SCREENENERGYALLOCATION) return;  // the host ended the match
  // The leave question, while it asks, takes the screen's input; its keys
  // are let go before they count again.
  const CLIENTLEAVEANSWER answer = CLIENTLEAVEQUESTIONSTEP();
  if (answer != LEAVEQUESTIONNONE) {
    SCREENSTATE.ENERGYLEAVEARMED = 0;
    if (answer == LEAVEQUESTIONGO) OPERATIONSLEAVE();
    if (answer != LEAVEQUESTIONOPEN) SOUNDEFFECTSPLAYCUE(SOUNDCUECANCEL);
    return;
  }
  // Every match, a campaign's mission too, is left from here as from
  // operations, by the one decision that asks where something would be
  // lost (a campaign is saved first). Escape belongs to
  // the self-destruct question while it is open, and a key still held from
  // the question, or from the screen before, is let go first: it must not
  // travel on and leave the match.
  // The host decides on the player it waits on, by the button or D.
  const bool decideKey = INPUT_KEYPRESSED(SCANCODE_D);
  if (GUI_BUTTONPRESSED("energy_decide") || (decideKey && SCREENSTATE.ENERGYDECIDEARMED != 0 && shownWidget("energy_decide"))) {
    SCREENSTATE.ENERGYDECIDEARMED = 0;
    if (CLIENTDECIDEONWAITEDPLAYER()) SOUNDEFFECTSPLAYCUE(SOUNDCUEACKNOWLEDGE);
    return;
  }
  if (!decideKey) SCREENSTATE.ENERGYDECIDEARMED = VDTRUE;
  const bool leaveKey = INPUT_KEYPRESSED(SCANCODE_ESCAPE) || INPUT_KEYPRESSED(SCANCODE_Q);
  if (!leaveKey) SCREENSTATE.ENERGYLEAVEARMED = VDTRUE;
  if (CLIENT.SELFDESTRUCTPROMPTSHIP >= 0) SCREENSTATE.ENERGYLEAVEARMED = 0;
  if (SCREENSTATE.ENERGYLEAVEARMED != 0 && leaveKey) {
    SCREENSTATE.ENERGYLEAVEARMED = 0;
    if (!CLIENTLEAVEASKED(LEAVEWAYKEY)) OPERATIONSLEAVE();
    return;
  }

  CLIENT.ENERGYSHIPINDEX = GAMEGETENERGYALLOCATIONSHIPINDEX(OPERATIONSSTATE.CLIENTGAMESTATE);
  if (const CLONESHIP* ship = shipAt(OPERATIONSSTATE.CLIENTGAMESTATE, CLIENT.ENERGYSHIPINDEX)) {
    int64_t banks[ENERGYROWCOUNT];
    for (int64_t row = 0; row < ENERGYROWCOUNT; ++row) banks[row] = CLIENTENERGYROWFIELDSOF(*ship, row).BANK;
    const ENERGYPOOL& pool = ship->ENERGY;
    const bool fitted[ENERGYROWCOUNT] = {
        CLIENTENERGYBANKFITTED(pool, banks[0]), CLIENTENERGYBANKFITTED(pool, banks[1]),
        CLIENTENERGYBANKFITTED(pool, banks[2]), CLIENTENERGYBANKFITTED(pool, banks[3]),
        CLIENTENERGYBANKFITTED(pool, banks[4]), CLIENTENERGYBANKFITTED(pool, banks[5]),
        CLIENTENERGYBANKFITTED(pool, banks[6]), CLIENTENERGYBANKFITTED(pool, banks[7]),
        CLIENTENERGYBANKFITTED(pool, banks[8]), CLIENTENERGYBANKFITTED(pool, banks[9]),
        CLIENTENERGYBANKFITTED(pool, banks[10]), CLIENTENERGYBANKFITTED(pool, banks[11])};
    const int64_t shipindex = CLIENT.ENERGYSHIPINDEX;
    for (const int64_t row : ENERGYBUTTONROWORDER) {
      if (!fitted[row]) continue;
      const std::string stem = CLIENTENERGYWIDGETSTEM(row);
      // A refused step writes its own status line.
      if (GUI_BUTTONPRESSED(stem + "_plus") && mayAllocate())
        (void)APPLYENERGYALLOCATIONCOMMAND(OPERATIONSSTATE.CLIENTGAMESTATE, shipindex, banks[row], 1,
                                           OPERATIONSSTATE.OPERATIONSSTATUSTEXT, OPERATIONSSTATE.COMMANDSEQUENCE);
      if (GUI_BUTTONPRESSED(stem + "_minus") && mayAllocate())
        (void)APPLYENERGYALLOCATIONCOMMAND(OPERATIONSSTATE.CLIENTGAMESTATE, shipindex, banks[row], -1,
                                           OPERATIONSSTATE.OPERATIONSSTATUSTEXT, OPERATIONSSTATE.COMMANDSEQUENCE);
    }
  }

  if (f.ENERGYPHONELAYOUT) {
    const int64_t perpage = f.ENERGYPHONEPAGEMEASURE.ROWSPERPAGE;
    if (GUI_BUTTONPRESSED("energy_page_previous"))
      CLIENT.ENERGYPHONEPAGE -= perpage;
    else if (GUI_BUTTONPRESSED("energy_page_next"))
      CLIENT.ENERGYPHONEPAGE += perpage;
  }

  const bool pacing = CLIENTUSESCAMPAIGNPACING();
  bool autolaunch = CLIENT.ENERGYFROMBRIEFING && pacing && CLIENT.ENERGYSHIPINDEX >= 0 &&
                    CLIENT.SELFDESTRUCTPROMPTSHIP < 0;
  if (!autolaunch) CLIENT.ENERGYFROMBRIEFING = 0;
  if (pacing && CLIENT.ENERGYSHIPINDEX >= 0 && CLIENT.SELFDESTRUCTPROMPTSHIP < 0 &&
      (autolaunch || GUI_BUTTONPRESSED("energy_mission_power"))) {
    if (!CLIENTAPPLYMISSIONPOWER(OPERATIONSSTATE.CLIENTGAMESTATE, CLIENT.ENERGYSHIPINDEX,
                                 OPERATIONSSTATE.OPERATIONSSTATUSTEXT, OPERATIONSSTATE.COMMANDSEQUENCE)) {
      CLIENT.ENERGYFROMBRIEFING = 0;
      autolaunch = false;
    }
  }
  bool chart = false;
  if (pacing && CLIENT.SELFDESTRUCTPROMPTSHIP < 0 && GUI_BUTTONPRESSED("energy_campaign_chart")) {
    SCREENSTATE.CAMPAIGNCHARTRETURNSCREEN = SCREENENERGYALLOCATION;
    CLIENT.CAMPAIGNCHARTSTATUS.clear();
    CLIENT.CURRENTSCREEN = SCREENCAMPAIGNCHART;
    chart = true;
  }
  if (!chart && (autolaunch || GUI_BUTTONPRESSED("energy_begin_ops")) && mayAllocate()) {
    // The allocation's line ("Continuing to Energy Allocation.") ends with it;
    // left standing it would stay through the ships' turns that follow. The
    // command path still writes its own texts over the empty line.
    OPERATIONSSTATE.OPERATIONSSTATUSTEXT.clear();
    const bool accepted = APPLYOPERATIONSCOMMAND(COMMAND_FINISHALLOCATION, CLIENT.ENERGYSHIPINDEX);
    if (!accepted || GAMEGETENERGYALLOCATIONSHIPINDEX(OPERATIONSSTATE.CLIENTGAMESTATE) == CLIENT.ENERGYSHIPINDEX)
      CLIENT.ENERGYFROMBRIEFING = 0;
    if (accepted && selfApplied() && OPERATIONSSTATE.CLIENTGAMESTATE.PHASE == PHASE_OPERATIONS)
      enterOperationsWidgets();
    else if (accepted)
      OPERATIONSSTATE.OPERATIONSSTATUSTEXT = "Allocation sent. Waiting for host confirmation.";
  }

  selfDestruct();
}

void CLIENTINSTALLENERGYSCREEN() {
  CLIENTHOOK.CREATEWIDGETS[CLIENTCREATEENERGY] = CLIENTCREATEENERGYWIDGETS;
  CLIENTHOOK.CREATEWIDGETS[CLIENTCREATEMAPBUTTONS] = CLIENTCREATEMAPBUTTONWIDGETS;
  CLIENTHOOK.CREATETACTICALPROMPTS = CLIENTCREATETACTICALPROMPTS;
  CLIENTHOOK.SCREENS[CLIENTSCREENINDEX(SCREENENERGYALLOCATION)].SHOWWIDGETS = CLIENTENERGYSCREENSHOWWIDGETS;
  CLIENTHOOK.SCREENS[CLIENTSCREENINDEX(SCREENENERGYALLOCATION)].LAYOUT = CLIENTENERGYSCREENPRESENT;
  CLIENTHOOK.SCREENS[CLIENTSCREENINDEX(SCREENENERGYALLOCATION)].INPUT = CLIENTENERGYSCREENINPUT;
  CLIENTHOOK.SCREENS[CLIENTSCREENINDEX(SCREENENERGYALLOCATION)].QUITLOSS = CLIENTMATCHQUITLOSS;
  // The network step runs in the presentation: during a network match the
  // screen is laid out every frame so that the host's messages are taken.
  CLIENTHOOK.SCREENS[CLIENTSCREENINDEX(SCREENENERGYALLOCATION)].RESTS = [] { return !PRESENTATION.MULTIPLAYERMATCHACTIVE; };
}
