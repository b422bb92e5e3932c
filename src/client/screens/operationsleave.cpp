// The operations screen's save, leave and return: the match as last saved,
// the return to the custom game, leaving the match and the loaded session
// entered (see operationsflow.h).
#include "client/screens/operationsflow.h"

#include "campaign/campaignsave.h"
#include "client/campaign/briefing.h"
#include "client/clientseam.h"
#include "client/clientstate.h"
#include "client/operations/orderpath.h"
#include "client/operations/transporterteam.h"
#include "client/screens/leavematch.h"
#include "client/presentation/scenariolibrary.h"
#include "client/presentation/widgetaccess.h"
#include "client/presentation/textfit.h"
#include "client/screens/customgame.h"
#include "client/screens/energywidgets.h"
#include "client/screens/lobby.h"
#include "client/screens/mainmenu.h"
#include "client/screens/operations.h"
#include "ships/session.h"
#include "client/screens/operationsflowshared.h"

using namespace operationsflow;

namespace operationsflow {

// The session goes to the game's "build" folder, which the first save makes
// (as the campaign's saves do), so a fresh install saves too. A save the file
// system refused leaves its reason, a full sentence naming the file.
bool saveSession(std::string& reason) {
  if (CAMPAIGNSAVEENSUREPARENTDIRECTORY(CLIENT.SESSIONSAVEPATH, &reason) == 0) return false;
  if (!CLONESESSIONSAVE(OPERATIONSSTATE.CLIENTGAMESTATE, CLIENT.SESSIONSAVEPATH, &reason)) return false;
  OPERATIONSNOTEMATCHSAVED();
  return true;
}

// The match as it was started, resumed or last saved (nothing but a command
// or a rules call changes it): with none noted yet the match counts as
// changed, so that the leave asks rather than loses it. Compared field by
// field, so that padding a copy did not carry never reads as a change.
std::unique_ptr<GAMESTATE> SAVEDMATCH;

bool matchChangedSinceSave() { return !SAVEDMATCH || !GAMESTATEEQUAL(*SAVEDMATCH, OPERATIONSSTATE.CLIENTGAMESTATE); }

// The status of a failed save: the file system's reason where it gave one,
// which names the file, else the screen's own words and the path.
std::string saveFailure(const char* words, const std::string& path, const std::string& reason) {
  return reason.empty() ? words + path : reason;
}

// The save of the turn completion dialog and of "ops_save": the campaign's
// checkpoint in a campaign, else the session file.
// The line the save leaves in the status is also its notice: the halt box
// and the turn completion dialog, which hide the status lines, show it in
// place of their own detail until they close.
bool saveMatchAs(const char* sessionword, std::string& reason) {
  bool saved = false;
  if (PRESENTATION.CAMPAIGNACTIVE) {
    saved = CLIENTSEAM.CAMPAIGNSAVERUNTIME(PRESENTATION.PLAYERCAMPAIGN, OPERATIONSSTATE.CLIENTGAMESTATE,
                                           PRESENTATION.MISSIONRUNTIME, OPERATIONSSTATE.CAMPAIGNSAVEPATH, &reason) != 0;
    OPERATIONSSTATE.OPERATIONSSTATUSTEXT =
        saved ? "Saved campaign checkpoint: " + OPERATIONSSTATE.CAMPAIGNSAVEPATH
              : saveFailure("Could not save campaign: ", OPERATIONSSTATE.CAMPAIGNSAVEPATH, reason);
  } else {
    saved = saveSession(reason);
    OPERATIONSSTATE.OPERATIONSSTATUSTEXT = saved ? sessionword + CLIENT.SESSIONSAVEPATH
                                        : saveFailure("Could not save session: ", CLIENT.SESSIONSAVEPATH, reason);
  }
  SCREENSTATE.OPERATIONSSAVENOTICE = OPERATIONSSTATE.OPERATIONSSTATUSTEXT;
  SCREENSTATE.OPERATIONSSAVEFAILED = !saved;
  if (OPERATIONSSTATE.OPERATIONSHALTED) CLIENTFITLABELCAUSE("ops_halt_detail", SCREENSTATE.OPERATIONSSAVENOTICE);
  return saved;
}

void saveMatch(const char* sessionword) {
  std::string reason;
  (void)saveMatchAs(sessionword, reason);  // the line it leaves says how it went
}

const char* const ACTIONWIDGETS[] = {"damage_active", "pulser_control", "plasma_control", "drone_control",
                                     "disruptor_control", "sensor_scan", "deploy_mine", "deploy_countermeasure",
                                     "tractor_control", "photon_commit", "repair_deflectors", "move_control",
                                     "relinquish", "skip_remaining", "return_simcon"};

}  // namespace operationsflow

bool OPERATIONSKEEPCAMPAIGN(std::string& reason) {
  reason.clear();
  const bool saved = PRESENTATION.CAMPAIGNACTIVE && saveMatchAs("", reason);
  SCREENSTATE.CAMPAIGNLEAVELINE = OPERATIONSSTATE.OPERATIONSSTATUSTEXT;
  return saved;
}

bool OPERATIONSMATCHASSAVED() { return !matchChangedSinceSave(); }

void OPERATIONSNOTEMATCHSAVED() {
  if (!SAVEDMATCH) SAVEDMATCH = std::make_unique<GAMESTATE>();
  *SAVEDMATCH = OPERATIONSSTATE.CLIENTGAMESTATE;
}

void OPERATIONSFORGETMATCHSAVE() { SAVEDMATCH.reset(); }

void OPERATIONSCLEARPLAYMODES() {
  OPERATIONSSTATE.OPERATIONSMOVEMENTTARGETINGMODE = OPERATIONSMOVEMENTTARGETINGNONE;
  OPERATIONSSTATE.OPERATIONSMOVEMENTTARGETSHIPINDEX = -1;
  OPERATIONSSTATE.OPERATIONSDEPLOYMENTMODE = OPERATIONSDEPLOYMENTNONE;
  OPERATIONSSTATE.OPERATIONSTRACTORMODE = OPERATIONSTRACTORNONE;
  OPERATIONSSTATE.OPERATIONSTRACTORTARGETOBJECTINDEX = -1;
  OPERATIONSSTATE.OPERATIONSTRANSPORTERTEAMMODE = OPERATIONSTEAMNONE;
  OPERATIONSSTATE.CAMPAIGNACTIONMODE = CAMPAIGNACTIONNONE;
  OPERATIONSTACTICALEFFECTINITIALIZE(OPERATIONSSTATE.OPERATIONSTACTICALEFFECTS);
  OPERATIONSCRITICALNOTICEINITIALIZE(OPERATIONSSTATE.OPERATIONSCRITICALNOTICES);
  SCREENSTATE.OPERATIONSSAVENOTICE.clear();
}

void OPERATIONSRETURNTOCUSTOMGAME() {
  // Read before the network goes: where the leave leads and what the
  // Multiplayer screen tells.
  const CLIENTLEAVEKIND kind = CLIENTLEAVEMATCHKIND();
  const bool decided = CLIENTLEAVEMATCHDECIDED();
  // A network match's local side ends here, so that a local match started
  // afterwards does not route its commands to the network.
  if (PRESENTATION.MULTIPLAYERMATCHACTIVE) CLIENTLEAVENETWORK();
  PRESENTATION.MULTIPLAYERMATCHACTIVE = 0;
  PRESENTATION.MULTIPLAYERHOSTROLE = 0;
  CLIENT.MATCHFROMLOBBY = 0;
  switch (CLIENTLEAVEDESTINATION(kind)) {
    case LEAVETOMULTIPLAYER:
      // A match started in Multiplayer leads back there, which says what
      // became of the match (a shared bridge's mission closes with the
      // menu entered on the way).
      SCREENSTATE.OPERATIONSSAVENOTICE.clear();
      ENTERMULTIPLAYERMENU(CLIENT.CURRENTSCREEN, CLIENT.LOBBYSTATUSTEXT);
      CLIENT.LOBBYSTATUSTEXT = CLIENTLEFTMATCHTEXT(kind, decided);
      CLIENTFITLABELCAUSE("multiplayer_status", CLIENT.LOBBYSTATUSTEXT);
      return;
    case LEAVETOMISSIONS:
      // A standalone mission was started from Custom Game and is replayed there.
      SCREENSTATE.OPERATIONSSAVENOTICE.clear();
      LEAVESTANDALONEMISSION(CLIENT.CURRENTSCREEN);
      return;
    case LEAVETOMAINMENU:
      // A campaign was started or resumed from the main menu, which says how
      // its save on the way out went and offers to resume it.
      PRESENTATION.CAMPAIGNACTIVE = 0;
      OPERATIONSSTATE.MAINMENUSTATUSTEXT = SCREENSTATE.CAMPAIGNLEAVELINE;
      SCREENSTATE.CAMPAIGNLEAVELINE.clear();
      SCREENSTATE.OPERATIONSSAVENOTICE.clear();
      ENTERMAINMENU(CLIENT.CURRENTSCREEN);
      UPDATEMAINCAMPAIGNSELECTION(CLIENT.SELECTEDCAMPAIGN, OPERATIONSSTATE.CAMPAIGNSAVEPATH, false);
      return;
    default: break;
  }
  CLIENTENTERCUSTOMGAME();
  // The operations status line goes with the screen: a save made on the way
  // out (the scenario exit's, or one made in the halt or the turn completion
  // left from) is told on the custom game's action line, where the player
  // lands, in place of the line the entrance wrote.
  if (!SCREENSTATE.OPERATIONSSAVENOTICE.empty())
    CLIENTFITLABELCAUSE("simcon_action_detail", SCREENSTATE.OPERATIONSSAVENOTICE);
  SCREENSTATE.OPERATIONSSAVENOTICE.clear();
}

void OPERATIONSLEAVE() {
  // An open weapon control is cancelled first (a cancel command in a
  // campaign or a network match).
  WEAPONKIND weapon = WEAPON_PULSER;
  if (WEAPONKINDOFCONTROL(OPERATIONSSTATE.WEAPONCONTROLMODE, weapon)) {
    // A refusal writes its own status line.
    (void)CANCELSELECTEDWEAPONCONTROL(OPERATIONSSTATE.CLIENTGAMESTATE, weapon, OPERATIONSSTATE.OPERATIONSSTATUSTEXT,
                                      OPERATIONSSTATE.COMMANDSEQUENCE);
    OPERATIONSSTATE.WEAPONCONTROLMODE = WEAPONCONTROL_NONE;
  }
  // Every sub-mode and the halt.
  OPERATIONSSTATE.SCANTARGETING = 0;
  OPERATIONSSTATE.OPERATIONSMOVEMENTTARGETINGMODE = OPERATIONSMOVEMENTTARGETINGNONE;
  OPERATIONSSTATE.OPERATIONSMOVEMENTTARGETSHIPINDEX = -1;
  SETMOVEMENTTARGETWIDGETSACTIVE(false);
  OPERATIONSSTATE.OPERATIONSDEPLOYMENTMODE = OPERATIONSDEPLOYMENTNONE;
  OPERATIONSSTATE.OPERATIONSTRACTORMODE = OPERATIONSTRACTORNONE;
  OPERATIONSSTATE.OPERATIONSTRACTORTARGETOBJECTINDEX = -1;
  OPERATIONSSTATE.OPERATIONSTRANSPORTERTEAMMODE = OPERATIONSTEAMNONE;
  OPERATIONSSTATE.OPERATIONSHALTED = 0;
  SETBUTTONCAPTION("ops_halt", "Halt (F1)");
  SETOPERATIONSHALTWIDGETSACTIVE(false);
  // The operations widgets give way to the custom game screen's.
  for (const char* id : {"sensor_scan", "deploy_mine", "deploy_countermeasure", "ops_tag", "ops_grid", "ops_status",
                         "ops_halt", "ops_save"})
    setActive(id, false);
  for (const char* id : ACTIONWIDGETS) setActive(id, false);
  SETTURNCOMPLETIONWIDGETSACTIVE(false);
  SETMATCHRESULTWIDGETSACTIVE(false);
  // The exit dialog and the leave question closed.
  CLIENTCLOSELEAVEQUESTION();
  CLIENT.SCENARIOEXITSTEP = OPERATIONSEXITCLOSED;
  SETSCENARIOEXITWIDGETSACTIVE(false);
  OPERATIONSRETURNTOCUSTOMGAME();
}

namespace operationsflow {

// The weapon the rules hold fire control open for, as the command bar's
// weapon mode (none when no ship acts or no weapon is open).
WEAPONCONTROL openFireControl(const GAMESTATE& match, int64_t ship) {
  if (ship < 0 || ship >= match.SHIPCOUNT) return WEAPONCONTROL_NONE;
  const std::optional<WEAPONKIND> open = GAMEGETACTIVEFIRECONTROLWEAPON(match);
  return open ? WEAPONCONTROLOFKIND(*open) : WEAPONCONTROL_NONE;
}

// Nothing of the screen left behind shows or plays on in the session
// entered: no sub-mode, effect, notice, dialog or prompt, and none of the
// menus', the custom game's or the editor's widgets.
void clearForLoadedSession() {
  OPERATIONSCLEARPLAYMODES();
  SETBUTTONCAPTION("ops_halt", "Halt (F1)");
  SETOPERATIONSHALTWIDGETSACTIVE(false);
  SETMOVEMENTTARGETWIDGETSACTIVE(false);
  SETOPERATIONSCONFIRMATIONWIDGETSACTIVE(false);
  SETOPERATIONSFEEDBACKWIDGETSACTIVE(false);
  if (OPERATIONSSTATE.TRANSPORTERTEAMMODALACTIVE) TRANSPORTERTEAMCLOSE();
  OPERATIONSSTATE.OPERATIONSTRANSPORTERTEAMPOINTS = 0;
  SETTURNCOMPLETIONWIDGETSACTIVE(false);
  SETCAMPAIGNREPORTWIDGETSACTIVE(false, false);
  SETMAINMENUWIDGETSACTIVE(false);
  SETMULTIPLAYERWIDGETSACTIVE(false);
  SETSCENARIOLISTACTIVE(PRESENTATION.CLIENTSCENARIOCATALOG, false);
  for (const char* id : {"simcon_title", "simcon_instructions", "open_editor", "edit_selected_copy",
                         "start_selected_scenario", "start_duel", "start_training", "resume_session",
                         "editor_add_ship", "editor_add_asteroid", "editor_move_east", "editor_remove", "editor_save",
                         "editor_load", "editor_return", "editor_play"})
    setActive(id, false);
}

// Operations: back into the fire control the rules hold open, only that
// weapon's control shown beside the commit.
void enterLoadedOperations(const GAMESTATE& match, WEAPONCONTROL& weaponmode) {
  SETOPERATIONSPRESENTATIONWIDGETSACTIVE(true);
  const int64_t ship = OPERATIONSGETACTIVEPARTICIPANT(match.OPERATIONS, match);
  weaponmode = openFireControl(match, ship);
  SETENERGYALLOCATIONWIDGETSACTIVE(false);
  setActive("energy_begin_ops", false);
  setActive("energy_destruct", false);
  const WEAPONCONTROL m = weaponmode;
  const bool none = m == WEAPONCONTROL_NONE;
  setActive("damage_active", none || m == WEAPONCONTROL_PHOTON);
  setActive("pulser_control", none || m == WEAPONCONTROL_PULSER);
  setActive("disruptor_control", none || m == WEAPONCONTROL_DISRUPTOR);
  setActive("plasma_control", none || m == WEAPONCONTROL_PLASMA);
  setActive("drone_control", none || m == WEAPONCONTROL_DRONE);
  for (const char* id : {"sensor_scan", "deploy_mine", "deploy_countermeasure", "tractor_control"})
    setActive(id, none);
  setActive("photon_commit", !none);
  for (const char* id : {"repair_deflectors", "move_control"}) setActive(id, true);
  // "relinquish" and "return_simcon" share a rectangle: one or the other.
  const bool acting = ship >= 0 && ship < match.SHIPCOUNT;
  setActive("relinquish", acting);
  setActive("skip_remaining", acting);
  setActive("return_simcon", !acting);
}

}  // namespace operationsflow

bool CLIENTMATCHSHOWSRESULT(const GAMESTATE& match) {
  return !PRESENTATION.CAMPAIGNACTIVE && GAMEGETMATCHOUTCOME(match) != MATCHOUTCOME_UNDECIDED;
}

void ENTERLOADEDSESSIONSCREEN(const GAMESTATE& match, CLIENTSCREEN& currentscreen, int64_t& robotships,
                              WEAPONCONTROL& weaponmode, int64_t& scantargeting, int64_t& halted) {
  weaponmode = WEAPONCONTROL_NONE;
  scantargeting = 0;
  halted = 0;
  clearForLoadedSession();
  robotships = 0;
  for (int64_t i = 0; i < match.SHIPCOUNT; ++i)
    if (GAMEISSHIPACTIVE(match, i) && match.SHIPS[i].ROBOT) {
      robotships = -1;
      break;
    }
  // Decided: the operations screen, whose layout shows the result (a ship
  // that would allocate next has nothing left to play for).
  if (CLIENTMATCHSHOWSRESULT(match)) {
    currentscreen = SCREENOPERATIONS;
    SETENERGYALLOCATIONWIDGETSACTIVE(false);
    setActive("energy_begin_ops", false);
    setActive("energy_destruct", false);
    for (const char* id : ACTIONWIDGETS) setActive(id, false);
    SETOPERATIONSPRESENTATIONWIDGETSACTIVE(true);
    return;
  }
  // Turn complete: the dialog over the operations screen.
  if (match.TURNCOMPLETE) {
    currentscreen = SCREENOPERATIONS;
    SETENERGYALLOCATIONWIDGETSACTIVE(false);
    SETOPERATIONSPRESENTATIONWIDGETSACTIVE(false);
    for (const char* id : ACTIONWIDGETS) setActive(id, false);
    SETTURNCOMPLETIONWIDGETSACTIVE(true);
    return;
  }
  if (match.PHASE == PHASE_OPERATIONS) {
    currentscreen = SCREENOPERATIONS;
    enterLoadedOperations(match, weaponmode);
    return;
  }
  // Allocation.
  currentscreen = SCREENENERGYALLOCATION;
  for (const char* id : ACTIONWIDGETS) setActive(id, false);
  setActive("energy_begin_ops", true);
  setActive("energy_destruct", true);
  SETENERGYALLOCATIONWIDGETSACTIVE(true);
}

// On one row with it, the ship's line keeps clear of a long movement line
// ("MOVE UNAVAILABLE THIS SUBTURN", "WAITING FOR PLAYER 2"), which keeps its
// own place.
