// The operations screen's frame (see operationsflow.h).
#include "client/screens/operationsflow.h"

#include <algorithm>
#include <memory>
#include <string>
#include <string_view>

#include "campaign/campaignsave.h"
#include "campaign/campaignwatch.h"
#include "campaign/missionruntime.h"
#include "client/campaign/campaignpacing.h"
#include "client/campaign/briefing.h"
#include "client/campaign/sidepanel.h"
#include "client/clienthooks.h"
#include "client/clientseam.h"
#include "client/clientstate.h"
#include "client/operations/availability.h"
#include "client/operations/capture.h"
#include "client/operations/commandbar.h"
#include "client/operations/commandslots.h"
#include "client/operations/criticalnotice.h"
#include "client/operations/departures.h"
#include "client/operations/dialogselect.h"
#include "client/operations/display.h"
#include "client/operations/mapbar.h"
#include "client/operations/mapcamera.h"
#include "client/operations/maptargeting.h"
#include "client/operations/effectqueue.h"
#include "client/operations/labelwrap.h"
#include "client/operations/movementtargeting.h"
#include "client/operations/networkstep.h"
#include "client/operations/noticequeue.h"
#include "client/operations/operationsstate.h"
#include "client/operations/orderpath.h"
#include "client/operations/overmap.h"
#include "client/operations/prompts.h"
#include "client/operations/roster.h"
#include "client/operations/tacticalmap.h"
#include "client/operations/transporterteam.h"
#include "client/presentation/backdrops.h"
#include "client/presentation/leaveconfirm.h"
#include "client/screens/leavematch.h"
#include "client/screens/lobby.h"
#include "client/presentation/presentationstate.h"
#include "client/presentation/shiptheme.h"
#include "client/presentation/scenariolibrary.h"
#include "client/presentation/soundeffects.h"
#include "client/presentation/vocabulary.h"
#include "client/presentation/textfit.h"
#include "client/presentation/widgetaccess.h"
#include "client/screens/customgame.h"
#include "client/screens/energywidgets.h"
#include "client/screens/lobby.h"
#include "client/screens/mainmenu.h"
#include "client/screens/matchstart.h"
#include "client/screens/operations.h"
#include "client/screens/operationsactions.h"
#include "client/screens/operationsdialoginput.h"
#include "client/screens/screenstate.h"
#include "gui/core/button.h"
#include "gui/core/widget.h"
#include "gui/widgets/confirmdialog.h"
#include "gui/widgets/label.h"
#include "multiplayer/disconnect.h"
#include "platform/display.h"
#include "platform/input.h"
#include "platform/text.h"
#include "rules/rules.h"
#include "ships/session.h"

namespace {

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

bool applyCommand(int64_t kind, int64_t ship) {
  return APPLYCLIENTCOMMAND(OPERATIONSSTATE.CLIENTGAMESTATE, kind, ship, 0, 0, OPERATIONSSTATE.OPERATIONSSTATUSTEXT,
                            OPERATIONSSTATE.COMMANDSEQUENCE, PRESENTATION.PLAYERCAMPAIGN, PRESENTATION.MISSIONRUNTIME,
                            OPERATIONSSTATE.CAMPAIGNSAVEPATH, PRESENTATION.CAMPAIGNACTIVE, -1, 0, 0, nullptr, nullptr);
}

int64_t activeShip() {
  const GAMESTATE& g = OPERATIONSSTATE.CLIENTGAMESTATE;
  return OPERATIONSGETACTIVEPARTICIPANT(g.OPERATIONS, g);
}

// The save of the turn completion dialog and of "ops_save": the campaign's
// checkpoint in a campaign, else the session file.
// The line the save leaves in the status is also its notice: the halt box
// and the turn completion dialog, which hide the status lines, show it in
// place of their own detail until they close.
void saveMatch(const char* sessionword) {
  std::string reason;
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
  if (OPERATIONSSTATE.OPERATIONSHALTED) SETLABELCAPTION("ops_halt_detail", SCREENSTATE.OPERATIONSSAVENOTICE);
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

const char* const ACTIONWIDGETS[] = {"damage_active", "pulser_control", "plasma_control", "drone_control",
                                     "disruptor_control", "sensor_scan", "deploy_mine", "deploy_countermeasure",
                                     "tractor_control", "photon_commit", "repair_deflectors", "move_control",
                                     "relinquish", "skip_remaining", "return_simcon"};

}  // namespace

bool OPERATIONSMATCHASSAVED() { return !matchChangedSinceSave(); }

void OPERATIONSNOTEMATCHSAVED() {
  if (!SAVEDMATCH) SAVEDMATCH = std::make_unique<GAMESTATE>();
  *SAVEDMATCH = OPERATIONSSTATE.CLIENTGAMESTATE;
}

bool OPERATIONSROBOTHALTSTYLE() {
  return CLIENTUSESORIGINALDATA() && !PRESENTATION.CAMPAIGNACTIVE && !PRESENTATION.MULTIPLAYERMATCHACTIVE;
}

void CONFIGUREOPERATIONSHALTWIDGETS(bool robotsequence, bool campaign) {
  if (robotsequence) {
    SETLABELCAPTION("ops_halt_title", "F1 - HALT");
    SETLABELCAPTION("ops_halt_detail", "Robot sequence interrupted. Choose C, S, or E.");
    SETBUTTONCAPTION("ops_halt_continue", "Continue (C)");
    SETBUTTONCAPTION("ops_halt_save", "Save (S)");
    SETBUTTONCAPTION("ops_halt_exit", "Exit (E)");
    return;
  }
  SETLABELCAPTION("ops_halt_title", "TACTICAL PAUSE");
  SETLABELCAPTION("ops_halt_detail", OPERATIONSHALTDETAIL);
  SETBUTTONCAPTION("ops_halt_continue", "Continue");
  SETBUTTONCAPTION("ops_halt_save", campaign ? "Checkpoint" : "Save Session");
  SETBUTTONCAPTION("ops_halt_exit", "Exit Match");
}

void UPDATEMATCHRESULTWIDGETS(const GAMESTATE& game, int64_t& outcome, std::string& status) {
  // A decided match outranks the turn completion dialog: a last ship lost at
  // the end of a turn (a confirmed self-destruct) would otherwise offer to
  // continue a match that is over.
  outcome = GAMEGETMATCHOUTCOME(game);
  std::string detail;
  outcome = CLIENTMATCHRESULTTEXT(game, outcome, outcome == MATCHOUTCOME_ONETEAM ? GAMEGETMATCHWINNERSHIPINDEX(game) : -1, detail);
  if (outcome != MATCHOUTCOME_UNDECIDED) {
    SETLABELCAPTION("match_result_detail", detail);
    status = "Match complete.";
  }
  SETMATCHRESULTWIDGETSACTIVE(outcome != MATCHOUTCOME_UNDECIDED);
  if (outcome != MATCHOUTCOME_UNDECIDED) CLIENTLAYOUTMATCHRESULT();
}

namespace {

int64_t teamOf(const GAMESTATE& game, int64_t ship) {
  const int64_t object = game.SHIPS[ship].WORLDOBJECT;
  return object >= 0 && object < GAMEMAXOBJECTS ? game.TEAM[object] : -1;
}

// A network match won by a team of several players' ships is told as the
// team's: "Team 2 wins the match: Vega and Rigel. Combat score: 9." (the
// team's ships and their scores together). False, with the detail left as
// it was, where one player's ships win alone.
bool teamWinText(const GAMESTATE& game, int64_t winner, std::string& detail) {
  const int64_t team = teamOf(game, winner);
  if (team < 0) return false;
  const int64_t ships = std::clamp<int64_t>(game.SHIPCOUNT, 0, GAMEMAXSHIPS);
  int64_t members[GAMEMAXSHIPS] = {};
  int64_t count = 0, firstslot = -1;
  bool several = false;
  for (int64_t ship = 0; ship < ships; ++ship) {
    if (teamOf(game, ship) != team) continue;
    members[count++] = ship;
    const int64_t slot = CLIENTNETWORKSHIPSLOT(ship);
    if (slot < 0) continue;
    if (firstslot < 0) firstslot = slot;
    else if (slot != firstslot) several = true;
  }
  if (!several) return false;
  std::string names;
  int64_t score = 0;
  for (int64_t i = 0; i < count; ++i) {
    if (i > 0) names += i + 1 == count ? " and " : ", ";
    names += game.SHIPS[members[i]].NAME.STR();
    score += GAMEGETCOMBATSCOREFORSHIP(game, members[i]);
  }
  detail = "Team " + std::to_string(team) + " wins the match: " + names + ". Combat score: " + std::to_string(score) + ".";
  return true;
}

}  // namespace

int64_t CLIENTMATCHRESULTTEXT(const GAMESTATE& game, int64_t outcome, int64_t winner, std::string& detail) {
  if (outcome != MATCHOUTCOME_ONETEAM && outcome != MATCHOUTCOME_DRAW) return MATCHOUTCOME_UNDECIDED;
  if (outcome == MATCHOUTCOME_ONETEAM && winner >= 0 && winner < std::clamp<int64_t>(game.SHIPCOUNT, 0, GAMEMAXSHIPS)) {
    if (!teamWinText(game, winner, detail))
      detail = game.SHIPS[winner].NAME.STR() + " wins the match. Combat score: " +
               std::to_string(GAMEGETCOMBATSCOREFORSHIP(game, winner)) + ".";
    return MATCHOUTCOME_ONETEAM;
  }
  detail = "No active ship remains. The match is a draw.";
  return MATCHOUTCOME_DRAW;
}

// The rows of the match result's title and detail below its panel's top.
constexpr int64_t MATCHRESULTTITLEROW = 30, MATCHRESULTDETAILROW = 66;

void CLIENTLAYOUTMATCHRESULT() {
  int64_t W = 0, H = 0;
  BACKEND_GETSIZE(&W, &H);
  if (W >= 1280 && H >= 720) {
    // The title and the detail stand centred in the panel, on their authored rows.
    CLIENTCENTRELABELOVER("match_result_title", "match_result_panel_fill", MATCHRESULTTITLEROW);
    CLIENTCENTRELABELOVER("match_result_detail", "match_result_panel_fill", MATCHRESULTDETAILROW);
    return;
  }
  int64_t x = 0, y = 0, w = 0;
  CLIENTPLACETACTICALPROMPT("match_result_panel", W, H, 0, 0, 0, 184, x, y, w);
  const int64_t L = x + 16, IW = w - 32;
  // Centred over the panel as on the full canvas and as the compact turn
  // completion's title is.
  CLIENTCENTRELABELOVER("match_result_title", "match_result_panel_fill", 18);
  CLIENTPLACEWRAPPEDLABEL("match_result_detail", L, y + 46, IW, 3);
  SETWIDGETBOUNDS("match_result_return", L, y + 120, IW, 46);
}

void OPERATIONSRETURNTOCUSTOMGAME() {
  // Read before the network goes: what the Multiplayer screen tells.
  const int64_t kind = CLIENTLEAVEMATCHKIND();
  const bool decided = CLIENTLEAVEMATCHDECIDED();
  // A network match's local side ends here, so that a local match started
  // afterwards does not route its commands to the network.
  if (PRESENTATION.MULTIPLAYERMATCHACTIVE) CLIENTLEAVENETWORK();
  PRESENTATION.MULTIPLAYERMATCHACTIVE = 0;
  PRESENTATION.MULTIPLAYERHOSTROLE = 0;
  if (CLIENT.MATCHFROMLOBBY) {
    // A match started in Multiplayer leads back there, which says what
    // became of the match.
    CLIENT.MATCHFROMLOBBY = 0;
    SCREENSTATE.OPERATIONSSAVENOTICE.clear();
    ENTERMULTIPLAYERMENU(CLIENT.CURRENTSCREEN, CLIENT.LOBBYSTATUSTEXT);
    CLIENT.LOBBYSTATUSTEXT = CLIENTLEFTMATCHTEXT(kind, decided);
    SETLABELCAPTION("multiplayer_status", CLIENT.LOBBYSTATUSTEXT);
    return;
  }
  CLIENTENTERCUSTOMGAME();
  // The operations status line goes with the screen: a save made on the way
  // out (the scenario exit's, or one made in the halt or the turn completion
  // left from) is told on the custom game's action line, where the player
  // lands, in place of the line the entrance wrote.
  if (!SCREENSTATE.OPERATIONSSAVENOTICE.empty())
    SETLABELCAPTION("simcon_action_detail", SCREENSTATE.OPERATIONSSAVENOTICE);
  SCREENSTATE.OPERATIONSSAVENOTICE.clear();
}

void OPERATIONSLEAVE() {
  // An open weapon control is cancelled first (a cancel command in a
  // campaign or a network match).
  int64_t weapon = 0;
  if (CLIENTWEAPONFORTARGETINGMODE(OPERATIONSSTATE.WEAPONCONTROLMODE, weapon)) {
    // A refusal writes its own status line.
    (void)CANCELSELECTEDWEAPONCONTROL(OPERATIONSSTATE.CLIENTGAMESTATE, weapon, OPERATIONSSTATE.OPERATIONSSTATUSTEXT,
                                      OPERATIONSSTATE.COMMANDSEQUENCE);
    OPERATIONSSTATE.WEAPONCONTROLMODE = CLIENTWEAPONMODENONE;
  }
  // Every sub-mode and the halt.
  OPERATIONSSTATE.SCANTARGETING = 0;
  OPERATIONSSTATE.OPERATIONSMOVEMENTTARGETINGMODE = 0;
  OPERATIONSSTATE.OPERATIONSMOVEMENTTARGETSHIPINDEX = -1;
  SETMOVEMENTTARGETWIDGETSACTIVE(false);
  OPERATIONSSTATE.OPERATIONSDEPLOYMENTMODE = 0;
  OPERATIONSSTATE.OPERATIONSTRACTORMODE = 0;
  OPERATIONSSTATE.OPERATIONSTRACTORTARGETOBJECTINDEX = -1;
  OPERATIONSSTATE.OPERATIONSTRANSPORTERTEAMMODE = 0;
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

namespace {

// The weapon the rules hold fire control open for, as the command bar's
// weapon mode (none when no ship acts or no weapon is open).
int64_t openFireControl(const GAMESTATE& match, int64_t ship) {
  if (ship < 0 || ship >= match.SHIPCOUNT) return CLIENTWEAPONMODENONE;
  switch (GAMEGETACTIVEFIRECONTROLWEAPON(match)) {
    case WEAPON_PHOTON: return CLIENTWEAPONMODEPHOTON;
    case WEAPON_PULSER: return CLIENTWEAPONMODEPULSER;
    case WEAPON_DISRUPTOR: return CLIENTWEAPONMODEDISRUPTOR;
    case WEAPON_PLASMA: return CLIENTWEAPONMODEPLASMA;
    case WEAPON_DRONE: return CLIENTWEAPONMODEDRONE;
    default: return CLIENTWEAPONMODENONE;
  }
}

// Nothing of the screen left behind shows or plays on in the session
// entered: no sub-mode, effect, notice, dialog or prompt, and none of the
// menus', the custom game's or the editor's widgets.
void clearForLoadedSession() {
  OPERATIONSSTATE.OPERATIONSMOVEMENTTARGETINGMODE = 0;
  OPERATIONSSTATE.OPERATIONSMOVEMENTTARGETSHIPINDEX = -1;
  OPERATIONSSTATE.OPERATIONSDEPLOYMENTMODE = 0;
  OPERATIONSSTATE.OPERATIONSTRACTORMODE = 0;
  OPERATIONSSTATE.OPERATIONSTRACTORTARGETOBJECTINDEX = -1;
  OPERATIONSSTATE.OPERATIONSTRANSPORTERTEAMMODE = 0;
  OPERATIONSSTATE.CAMPAIGNACTIONMODE = CAMPAIGNACTIONNONE;
  OPERATIONSTACTICALEFFECTINITIALIZE(OPERATIONSSTATE.OPERATIONSTACTICALEFFECTS);
  OPERATIONSCRITICALNOTICEINITIALIZE(OPERATIONSSTATE.OPERATIONSCRITICALNOTICES);
  SCREENSTATE.OPERATIONSSAVENOTICE.clear();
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
void enterLoadedOperations(const GAMESTATE& match, int64_t& weaponmode) {
  SETOPERATIONSPRESENTATIONWIDGETSACTIVE(true);
  const int64_t ship = OPERATIONSGETACTIVEPARTICIPANT(match.OPERATIONS, match);
  weaponmode = openFireControl(match, ship);
  SETENERGYALLOCATIONWIDGETSACTIVE(false);
  setActive("energy_begin_ops", false);
  setActive("energy_destruct", false);
  const int64_t m = weaponmode;
  const bool none = m == CLIENTWEAPONMODENONE;
  setActive("damage_active", none || m == CLIENTWEAPONMODEPHOTON);
  setActive("pulser_control", none || m == CLIENTWEAPONMODEPULSER);
  setActive("disruptor_control", none || m == CLIENTWEAPONMODEDISRUPTOR);
  setActive("plasma_control", none || m == CLIENTWEAPONMODEPLASMA);
  setActive("drone_control", none || m == CLIENTWEAPONMODEDRONE);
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

}  // namespace

void ENTERLOADEDSESSIONSCREEN(const GAMESTATE& match, int64_t& currentscreen, int64_t& robotships,
                              int64_t& weaponmode, int64_t& scantargeting, int64_t& halted) {
  weaponmode = CLIENTWEAPONMODENONE;
  scantargeting = 0;
  halted = 0;
  clearForLoadedSession();
  robotships = 0;
  for (int64_t i = 0; i < match.SHIPCOUNT; ++i)
    if (GAMEISSHIPACTIVE(match, i) && match.SHIPS[i].ROBOT) {
      robotships = -1;
      break;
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

bool CLIENTOPERATIONSSTATUSLINES(const std::string& text, bool phone, int64_t mapheight, std::string& first,
                                 std::string& second) {
  first.clear();
  second.clear();
  if (phone || mapheight < 140 || text.empty()) return false;
  CLIENTWRAPLABELTEXT(text, 56, first, second);
  return true;
}

// On one row with it, the ship's line keeps clear of a long movement line
// ("MOVE UNAVAILABLE THIS SUBTURN", "WAITING FOR PLAYER 2"), which keeps its
// own place.
static void keepShipLineClear() {
  const WIDGET_STRUCT_* movement = GUI_FINDWIDGET("ops_movement");
  WIDGET_STRUCT_* name = GUI_FINDWIDGET("ops_active_name");
  int64_t tw = 0, th = 0;
  if (!movement || !name || movement->Y != name->Y || name->X <= movement->X || !LABEL_GETTEXTSIZE(movement, &tw, &th) ||
      movement->X + tw + 12 <= name->X)
    return;
  // Moved right, the ship's line keeps its right end where its room ended.
  const int64_t shift = movement->X + tw + 12 - name->X;
  CLIENTPLACEFITTEDLABEL("ops_active_name", name->X + shift, name->Y, name->WIDTH > 0 ? name->WIDTH - shift : 0, 1);
}

void UPDATEOPERATIONSMOVEMENTPANEL(const GAMESTATE& game, bool turnopen) {
  const int64_t ship = OPERATIONSGETACTIVEPARTICIPANT(game.OPERATIONS, game);
  if (!turnopen || ship < 0 || ship >= game.SHIPCOUNT) {
    SETLABELCAPTION("ops_movement", "NO ACTIVE SHIP");
    SETLABELCOLOR("ops_movement", 0xFFEBB464);
    SETLABELCAPTION("ops_active_name", "");
    SETLABELCAPTION("ops_turn_speed", "");
    return;
  }
  SETLABELCAPTION("ops_active_name", "SHIP: " + game.SHIPS[ship].NAME.STR());
  SETLABELCAPTION("ops_turn_speed", "TURN: " + std::to_string(SIMULATIONGETORIGINALSUBTURNNUMBER(game)) +
                                        "  SPEED: " + std::to_string(game.SHIPS[ship].MOVEMENT.SPEED));
  if (!CLIENTLOCALCOMMANDSSHIP(game, ship)) {
    // Whose turn it is, in the panel's own capitals.
    const int64_t owner = CLIENTNETWORKSHIPSLOT(ship);
    const bool computer = owner < 0 || game.SHIPS[ship].ROBOT != 0;
    SETLABELCAPTION("ops_movement", computer ? "WAITING FOR THE COMPUTER"
                                             : "WAITING FOR PLAYER " + std::to_string(owner + 1));
    SETLABELCOLOR("ops_movement", 0xFFEBB464);
    keepShipLineClear();
    return;
  }
  // Ready only as far as the rules let the ship move this sub-turn, as Move
  // (M) finds it: a powered drive whose move is spent is not ready.
  int64_t impulse = 0, warp = 0;
  CLIENTGETMOVEMENTRANGES(game, impulse, warp);
  if (OPERATIONSSTATE.OPERATIONSMOVEMENTTARGETINGMODE) SETBUTTONCAPTION("move_control", "Cancel Move");
  else if (CLIENTUSESCAMPAIGNPACING() && !CAMPAIGNDRIVEREADY(game)) SETBUTTONCAPTION("move_control", "Next Move (M)");
  else SETBUTTONCAPTION("move_control", "Move (M)");
  // The first row that applies; a range query that gives nothing lets the
  // next row decide.
  std::string caption;
  uint32_t colour = 0xFFEBB464;
  int64_t range = 0;
  if (OPERATIONSSTATE.OPERATIONSTRACTORMODE == OPERATIONSTRACTORCHOOSECONTACT &&
      GAMEGETACTIVETRACTORRANGE(game, range)) {
    caption = "TRACTOR RANGE " + std::to_string(range), colour = 0xFF6EDCEB;
  } else if (OPERATIONSSTATE.OPERATIONSTRACTORMODE == OPERATIONSTRACTORCHOOSEDESTINATION) {
    caption = "TRACTOR DESTINATION 40", colour = 0xFF6EDCEB;
  } else if (OPERATIONSSTATE.OPERATIONSTRANSPORTERTEAMMODE != 0 && GAMEGETACTIVETRANSPORTERRANGE(game, range)) {
    caption = "TEAM RANGE " + std::to_string(range), colour = 0xFF5ADCBE;
  } else if (OPERATIONSSTATE.OPERATIONSDEPLOYMENTMODE != 0 && GAMEGETACTIVETRANSPORTERDEPLOYMENTRANGE(game, range)) {
    caption = "DEPLOY " + std::to_string(range) + "  STOCK " + std::to_string(game.SHIPS[ship].DEPLOYSTOCK);
  } else if (OPERATIONSSTATE.OPERATIONSMOVEMENTTARGETINGMODE) {
    caption = "SELECT DESTINATION", colour = CLIENTTHEMEACCENT(CLIENT.SHIPTHEMEPROFILE);
  } else if (impulse > 0 || warp > 0) {
    caption = "MOVEMENT READY", colour = 0xFF64FF8C;
  } else {
    caption = CLIENTPRESENTATIONTERM("MOVE UNAVAILABLE THIS SUBTURN", "NO MOVEMENT");
  }
  SETLABELCAPTION("ops_movement", caption);
  SETLABELCOLOR("ops_movement", colour);
  keepShipLineClear();
}

void OPERATIONSSHOWWIDGETS(bool current) {
  if (current) return;  // the layout block decides while the screen is current
  // A leave question outlives no match screen (the host ended the match
  // under it, say); it goes on asking from one match screen to the other.
  if (CLIENT.CURRENTSCREEN != SCREENENERGYALLOCATION) CLIENTCLOSELEAVEQUESTION();
  SETOPERATIONSPRESENTATIONWIDGETSACTIVE(false);
  SETOPERATIONSACTIONWIDGETSACTIVE(false);
  SETOPERATIONSHALTWIDGETSACTIVE(false);
  SCREENSTATE.OPERATIONSCOMMANDCOUNT = 0;
  SCREENSTATE.OPERATIONSCAPTIONWIDTH = 0;
  PRESENTATION.OPERATIONSPHONEMINIMUMHEIGHT = 0;
  PRESENTATION.OPERATIONSLANDSCAPEMINIMUMHEIGHT = 0;
}

namespace {

// The command bar's widgets for the frame's state: under a notice only the
// notice is refreshed, a completed turn or a decided match closes what the
// turn had open, else the sub-modes decide what shows and what is offered.
void commandWidgetsByState(const GAMESTATE& g, bool notice, bool turncomplete, bool over) {
  if (notice) {
    // Only the notice is refreshed; every command waits.
    commandButtonsOff();
    UPDATECRITICALNOTICEWIDGETS(g, CLIENTUSESORIGINALDATA(), CLIENT.SHIPTHEMEPROFILE);
  } else if (turncomplete) {
    OPERATIONSCLOSEDIALOGS();
    OPERATIONSSTATE.OPERATIONSTRANSPORTERTEAMMODE = 0;
    SETOPERATIONSACTIONWIDGETSACTIVE(false);
    SETCAMPAIGNACTIONWIDGETSACTIVE(false);
    SETMOVEMENTTARGETWIDGETSACTIVE(false);
    SETOPERATIONSCONFIRMATIONWIDGETSACTIVE(false);
    SETOPERATIONSFEEDBACKWIDGETSACTIVE(false);
  } else if (over) {
    OPERATIONSCLOSEDIALOGS();
    OPERATIONSSTATE.OPERATIONSTRANSPORTERTEAMMODE = 0;
    SETOPERATIONSACTIONWIDGETSACTIVE(false);
  } else {
    UPDATEOPERATIONSCOMMANDWIDGETS(g);
    if (readGate().DIALOGOPEN) commandButtonsOff();
  }
}

// The movement target, confirmation and feedback prompts over the map, each
// shown only while the map is free for the acting ship and no prompt after
// it in this list is up.
void mapPrompts(bool free, int64_t impulseRange, int64_t moveRange) {
  const bool feedbackopen = OPERATIONSFEEDBACKISACTIVE(OPERATIONSSTATE.OPERATIONSFEEDBACK);
  const bool confirmationopen = OPERATIONSCONFIRMATIONISACTIVE(OPERATIONSSTATE.OPERATIONSCONFIRMATION);
  if (free && OPERATIONSSTATE.OPERATIONSMOVEMENTTARGETINGMODE && !feedbackopen && !confirmationopen)
    UPDATEMOVEMENTTARGETWIDGETS(impulseRange, moveRange, CLIENTUSESORIGINALDATA(), CLIENT.SHIPTHEMEPROFILE,
                                OPERATIONSSTATE.FRAME.OPERATIONSPHONELAYOUT != 0);
  else SETMOVEMENTTARGETWIDGETSACTIVE(false);
  if (free && confirmationopen && !feedbackopen)
    UPDATEOPERATIONSCONFIRMATIONWIDGETS(OPERATIONSSTATE.OPERATIONSCONFIRMATION, CLIENTUSESORIGINALDATA(),
                                        CLIENT.SHIPTHEMEPROFILE);
  else SETOPERATIONSCONFIRMATIONWIDGETSACTIVE(false);
  if (free && feedbackopen)
    UPDATEOPERATIONSFEEDBACKWIDGETS(OPERATIONSSTATE.OPERATIONSFEEDBACK, CLIENTUSESORIGINALDATA(),
                                    CLIENT.SHIPTHEMEPROFILE);
  else SETOPERATIONSFEEDBACKWIDGETSACTIVE(false);
}

// The status text in two lines at the map's foot.
void statusLines() {
  std::string first, second;
  if (CLIENTOPERATIONSSTATUSLINES(OPERATIONSSTATE.OPERATIONSSTATUSTEXT,
                                  OPERATIONSSTATE.FRAME.OPERATIONSPHONELAYOUT != 0,
                                  OPERATIONSSTATE.OPERATIONSMAPHEIGHT, first, second)) {
    const int64_t bottom = OPERATIONSSTATE.OPERATIONSMAPTOP + OPERATIONSSTATE.OPERATIONSMAPHEIGHT;
    BACKEND_PRINT(36, bottom - 66, 0xFFB4DCB4, first);
    if (!second.empty()) BACKEND_PRINT(36, bottom - 48, 0xFFB4DCB4, second);
  }
}

}  // namespace

namespace {

// What the operations layout's steps share of one frame.
struct LAYOUTFRAME {
  bool TURNCOMPLETE = false, NOTICE = false, OVER = false;
  int64_t SHIP = -1;
  bool ACTING = false;
  int64_t IMPULSERANGE = 0, MOVERANGE = 0;
  bool playing() const { return !TURNCOMPLETE && !OVER; }
};

// The frame's facts, and what they settle before anything is laid out: the
// camera's limits, the match result, the command widgets, the dialogs, a
// movement targeting that can no longer go on.
LAYOUTFRAME layoutFacts(GAMESTATE& g) {
  LAYOUTFRAME fr;
  // The frame's contacts widen the bridge camera's limits and feed a pending fit.
  OPERATIONSSTATE.BRIDGECAMERA.MINCENTERX = OPERATIONSSTATE.BRIDGECAMERA.MINCENTERY = 0.0;
  OPERATIONSSTATE.BRIDGECAMERA.MAXCENTERX = OPERATIONSSTATE.BRIDGECAMERA.MAXCENTERY = 1.0;
  CLIENTRESETMAPFITBOUNDS(OPERATIONSSTATE.BRIDGECAMERA);
  fr.TURNCOMPLETE = g.TURNCOMPLETE != 0;
  fr.NOTICE = noticeQueued();
  const bool turncomplete = fr.TURNCOMPLETE, notice = fr.NOTICE;
  // The match result, outside campaigns, while nothing animates.
  if (!PRESENTATION.CAMPAIGNACTIVE) {
    if (OPERATIONSSTATE.OPERATIONSTACTICALEFFECTS.COUNT > 0 || notice) SETMATCHRESULTWIDGETSACTIVE(false);
    else UPDATEMATCHRESULTWIDGETS(g, OPERATIONSSTATE.MATCHRESULTSHOWN, OPERATIONSSTATE.OPERATIONSSTATUSTEXT);
  }
  fr.OVER = OPERATIONSSTATE.MATCHRESULTSHOWN != MATCHOUTCOME_UNDECIDED;
  const bool over = fr.OVER;
  SETOPERATIONSPRESENTATIONWIDGETSACTIVE(!turncomplete && OPERATIONSSTATE.MATCHRESULTSHOWN == MATCHOUTCOME_UNDECIDED);
  OPERATIONSCAMPAIGNPANELSTEP(g);
  const int64_t ship = fr.SHIP = activeShip();
  const bool acting = fr.ACTING = ship >= 0 && ship < g.SHIPCOUNT;
  commandWidgetsByState(g, notice, turncomplete, over);
  // The four dialogs: hidden under a notice, else the open one refreshed.
  if (!turncomplete && !over) OPERATIONSREFRESHDIALOGS(g, notice);
  // The acting ship's movement ranges; movement targeting for another ship
  // than the acting one, with no range at all, under a notice or once the
  // turn or match is over ends before anything is drawn.
  if (acting) CLIENTGETMOVEMENTRANGES(g, fr.IMPULSERANGE, fr.MOVERANGE);
  if (OPERATIONSSTATE.OPERATIONSMOVEMENTTARGETINGMODE &&
      (!acting || OPERATIONSSTATE.OPERATIONSMOVEMENTTARGETSHIPINDEX != ship ||
       (fr.IMPULSERANGE == 0 && fr.MOVERANGE == 0) || notice || turncomplete || over))
    CLIENTCLEARMOVEMENTTARGETING();
  return fr;
}

// The turn's own buttons, the halt box and the turn completion.
void turnWidgets(const GAMESTATE& g, const LAYOUTFRAME& fr) {
  const bool playing = fr.playing(), acting = fr.ACTING, notice = fr.NOTICE, turncomplete = fr.TURNCOMPLETE;
  const int64_t ship = fr.SHIP;
  // "relinquish" and "return_simcon" share a rectangle: never both. Another
  // player's ship is handed on by that player.
  const bool commanding = acting && CLIENTLOCALCOMMANDSSHIP(g, ship);
  setActive("relinquish", playing && commanding && !OPERATIONSSTATE.OPERATIONSMOVEMENTTARGETINGMODE);
  setActive("skip_remaining", playing && commanding && !OPERATIONSSTATE.OPERATIONSMOVEMENTTARGETINGMODE);
  setActive("return_simcon", playing && !commanding);
  // The returns say where they lead.
  const std::string back = CLIENTMATCHRETURNCAPTION();
  SETBUTTONCAPTION("return_simcon", back);
  SETBUTTONCAPTION("match_result_return", back);
  // The halt dialog while halted and no notice waits.
  SETOPERATIONSHALTWIDGETSACTIVE(OPERATIONSSTATE.OPERATIONSHALTED && !notice);
  SETTURNCOMPLETIONWIDGETSACTIVE(turncomplete && !notice && OPERATIONSSTATE.MATCHRESULTSHOWN == MATCHOUTCOME_UNDECIDED);
  // A save's notice lasts as long as the halt or the turn completion it was
  // made in.
  if (!turncomplete && !OPERATIONSSTATE.OPERATIONSHALTED) SCREENSTATE.OPERATIONSSAVENOTICE.clear();
}

// The command bar, held while anything else has the player's attention.
void arrangeCommandBar(const LAYOUTFRAME& fr) {
  // The gate as the turn's widgets left it (they close the dialogs at the
  // turn's end).
  const OPERATIONSGATE gate = readGate();
  const bool hold = fr.TURNCOMPLETE || fr.OVER || gate.HALTED || gate.EXITING || OPERATIONSSOMETHINGASKS(gate) ||
                    OPERATIONSSTATE.WEAPONCONTROLMODE || OPERATIONSSTATE.SCANTARGETING ||
                    OPERATIONSSTATE.OPERATIONSDEPLOYMENTMODE || OPERATIONSSTATE.OPERATIONSTRANSPORTERTEAMMODE ||
                    OPERATIONSSTATE.OPERATIONSTRACTORMODE || OPERATIONSSTATE.OPERATIONSMOVEMENTTARGETINGMODE ||
                    OPERATIONSSTATE.CAMPAIGNACTIONMODE;
  // Not while the phone's campaign action panel covers the map either.
  setActive("ops_campaign_chart",
            CLIENTUSESCAMPAIGNPACING() && !hold && !OPERATIONSSTATE.FRAME.FRAMESTARTCAMPAIGNACTIONS);
  CLIENTARRANGEOPERATIONSCOMMANDBAR(SCREENSTATE.OPERATIONSCOMMANDCOUNT, hold, SCREENSTATE.OPERATIONSCAPTIONWIDTH,
                                    OPERATIONSSTATE.OPERATIONSMISSIONPANELMEASURE.PANELHEIGHT,
                                    CLIENT.FRAME.OPERATIONSPHONEWIDTH, OPERATIONSSTATE.OPERATIONSDISPLAY.TAGMODE,
                                    CLIENT.FRAME.OPERATIONSLANDSCAPEWIDTH,
                                    PRESENTATION.BRIDGEMAPONLY && !gate.PROMPTOPEN);
  OPERATIONSCAMPAIGNCAPTIONS();
}

// The dialog on the map, laid out in the map the command bar left.
void mapDialogs(const LAYOUTFRAME& fr) {
  const bool notice = fr.NOTICE;
  // The halt while no notice waits, else the oldest critical notice while no
  // effect plays.
  if (OPERATIONSSTATE.OPERATIONSHALTED && !notice)
    CLIENTLAYOUTTACTICALPAUSE(!PRESENTATION.STANDALONEACTIVE, OPERATIONSSTATE.OPERATIONSMAPWIDTH,
                              OPERATIONSSTATE.OPERATIONSMAPTOP, OPERATIONSSTATE.OPERATIONSMAPHEIGHT);
  if (CLIENT.SCENARIOEXITSTEP == OPERATIONSEXITASKQUIT || CLIENT.SCENARIOEXITSTEP == OPERATIONSEXITASKSAVE)
    CLIENTLAYOUTSCENARIOEXIT();
  SETCRITICALNOTICEWIDGETSACTIVE(notice && OPERATIONSSTATE.OPERATIONSTACTICALEFFECTS.COUNT == 0);
  if (notice)
    CLIENTLAYOUTCRITICALNOTICE(OPERATIONSSTATE.OPERATIONSMAPWIDTH, OPERATIONSSTATE.OPERATIONSMAPTOP,
                               OPERATIONSSTATE.OPERATIONSMAPHEIGHT);
}

// The tactical map and what takes its touches; true when the status text
// waits to be shown in the status lines.
bool drawMap(const GAMESTATE& g, const LAYOUTFRAME& fr) {
  const bool playing = fr.playing(), notice = fr.NOTICE;
  // The tactical map, drawn in the rectangle and projection the command bar
  // fixed; its contacts feed the camera's limits and a pending fit.
  // The status text waits to be shown when nothing else speaks; on a phone
  // or a low map it goes into the map's heading instead of the status lines.
  const OPERATIONSGATE gate = readGate();
  const bool statuspending = playing && !gate.HALTED && !notice && !gate.PROMPTOPEN &&
                             !OPERATIONSSTATE.OPERATIONSMOVEMENTTARGETINGMODE &&
                             !OPERATIONSSTATE.OPERATIONSSTATUSTEXT.empty();
  const bool statuscompact =
      OPERATIONSSTATE.FRAME.OPERATIONSPHONELAYOUT != 0 || OPERATIONSSTATE.OPERATIONSMAPHEIGHT < 140;
  OPERATIONSMAPDRAWTACTICALMAP(g, CLIENT.SHELLTHEMEPROFILE, fr.ACTING ? fr.SHIP : -1, fr.IMPULSERANGE, fr.MOVERANGE,
                               statuscompact, statuspending);
  // The operations map takes the frame's touches unless the phone action
  // panel covers it; after the map, the deferred fit and the map buttons.
  const CLIENTMAPRECTANGLE map{0, OPERATIONSSTATE.OPERATIONSMAPTOP, OPERATIONSSTATE.OPERATIONSMAPWIDTH,
                               OPERATIONSSTATE.OPERATIONSMAPHEIGHT};
  CLIENT.FRAME.MAPTOUCHAREA = CLIENTRECT{map.LEFT, map.TOP, map.WIDTH, map.HEIGHT};
  CLIENT.FRAME.MAPTOUCHCAMERA =
      OPERATIONSSTATE.FRAME.FRAMESTARTCAMPAIGNACTIONS ? nullptr : &OPERATIONSSTATE.BRIDGECAMERA;
  if (!OPERATIONSSTATE.FRAME.FRAMESTARTCAMPAIGNACTIONS) {
    CLIENTFITKNOWNMAPCONTACTS(OPERATIONSSTATE.BRIDGECAMERA, map);
    int64_t W = 0, H = 0;
    BACKEND_GETSIZE(&W, &H);
    const bool maponly = PRESENTATION.BRIDGEMAPONLY != 0 && !gate.PROMPTOPEN;
    if (maponly) {
      SETCAMPAIGNOBJECTIVEWIDGETSACTIVE(false);
      SETCAMPAIGNACTIONWIDGETSACTIVE(false);
    }
    CLIENTLAYOUTMAPBAR(maponly, W, H, OPERATIONSSTATE.WEAPONCONTROLMODE != 0 && INPUT_LASTDEVICE() == INPUTDEVICETOUCH);
  }
  return statuspending;
}

}  // namespace

void OPERATIONSLAYOUTBLOCK() {
  GAMESTATE& g = OPERATIONSSTATE.CLIENTGAMESTATE;
  const LAYOUTFRAME fr = layoutFacts(g);
  turnWidgets(g, fr);
  arrangeCommandBar(fr);
  mapDialogs(fr);
  const bool statuspending = drawMap(g, fr);
  // The prompts over the map for the acting ship while nothing else holds
  // the map: the movement target prompt only while no other prompt is up.
  mapPrompts(fr.playing() && fr.ACTING && !fr.NOTICE && OPERATIONSSTATE.OPERATIONSTACTICALEFFECTS.COUNT == 0 &&
                 !OPERATIONSSTATE.OPERATIONSHALTED,
             fr.IMPULSERANGE, fr.MOVERANGE);
  // The panels: the movement panel, then the status lines at the map's foot.
  UPDATEOPERATIONSMOVEMENTPANEL(g, fr.playing());
  if (statuspending) statusLines();
  // The scenario exit dialog only while it asks, the command buttons giving
  // way to it; the end-of-turn states.
  OPERATIONSTURNPANELS(fr.OVER, fr.TURNCOMPLETE);
}

namespace {

void matchResultStage() {
  commandButtonsOff();
  SETOPERATIONSPRESENTATIONWIDGETSACTIVE(false);
  setActive("return_simcon", false);
  SETTURNCOMPLETIONWIDGETSACTIVE(false);
  // A decided match has nothing left to lose: the decision leaves at once.
  if (!GUI_BUTTONPRESSED("match_result_return") || CLIENTASKBEFORELEAVING(LEAVEWAYRESULT)) return;
  SETMATCHRESULTWIDGETSACTIVE(false);
  OPERATIONSSTATE.MATCHRESULTSHOWN = MATCHOUTCOME_UNDECIDED;
  OPERATIONSRETURNTOCUSTOMGAME();
}

void turnCompleteStage() {
  commandButtonsOff();
  SETOPERATIONSPRESENTATIONWIDGETSACTIVE(false);
  setActive("return_simcon", false);
  SETTURNCOMPLETIONWIDGETSACTIVE(true);
  if (GUI_BUTTONPRESSED("turn_continue") || key(SCANCODE_C)) {
    if (applyCommand(COMMAND_CONTINUE, -1)) {
      // A network client's continue is only sent: the dialog stays up with
      // the command's line until the host's next state, which the match
      // step follows to its screen (so does every program when another
      // player's continue came first).
      if (OPERATIONSSTATE.CLIENTGAMESTATE.TURNCOMPLETE) return;
      OPERATIONSTACTICALEFFECTINITIALIZE(OPERATIONSSTATE.OPERATIONSTACTICALEFFECTS);
      OPERATIONSCRITICALNOTICEINITIALIZE(OPERATIONSSTATE.OPERATIONSCRITICALNOTICES);
      OPERATIONSSTATE.OPERATIONSSTATUSTEXT = "Continuing to Energy Allocation.";
      ENTERLOADEDSESSIONSCREEN(OPERATIONSSTATE.CLIENTGAMESTATE, CLIENT.CURRENTSCREEN, CLIENT.MATCHHASROBOTSHIPS,
                               OPERATIONSSTATE.WEAPONCONTROLMODE, OPERATIONSSTATE.SCANTARGETING,
                               OPERATIONSSTATE.OPERATIONSHALTED);
      // When no ship has to allocate, the match goes straight on to
      // operations, where the line would not be true.
      if (CLIENT.CURRENTSCREEN != SCREENENERGYALLOCATION) OPERATIONSSTATE.OPERATIONSSTATUSTEXT.clear();
    } else {
      OPERATIONSSTATE.OPERATIONSSTATUSTEXT = "No active participant remains; save or exit the scenario.";
    }
    return;
  }
  if (!PRESENTATION.STANDALONEACTIVE && (GUI_BUTTONPRESSED("turn_save") || key(SCANCODE_S))) {
    saveMatch("Saved End of Turn session: ");
    return;
  }
  if (GUI_BUTTONPRESSED("turn_exit") || key(SCANCODE_E)) {
    // The turn's end is not a save: the leave asks where it would be lost.
    if (CLIENTASKBEFORELEAVING(LEAVEWAYTURNEXIT)) {
      SOUNDEFFECTSPLAYCUE(SOUNDCUEACKNOWLEDGE);
      return;
    }
    SETTURNCOMPLETIONWIDGETSACTIVE(false);
    if (PRESENTATION.STANDALONEACTIVE) {
      LEAVESTANDALONEMISSION(CLIENT.CURRENTSCREEN);
    } else {
      OPERATIONSLEAVE();
    }
  }
}

// The fourteen command keys: M or W, I, P, D, T, S, L, C, O, N, A, R, K, Q.
uint32_t commandKeyMask() {
  uint32_t mask = key(OPERATIONSSHORTCUTMOVEKEY2) ? 1u << (OPERATIONSSHORTCUTMOVE - 1) : 0u;
  for (int64_t bit = 0; bit < OPERATIONSSHORTCUTCOUNT; ++bit)
    if (key(OPERATIONSSHORTCUTKEYS[bit])) mask |= 1u << bit;
  return mask;
}

void scenarioExitStep() {
  OPERATIONSFRAMEVALUES& f = OPERATIONSSTATE.OPERATIONSFRAME;
  switch (CLIENT.SCENARIOEXITSTEP) {
    case OPERATIONSEXITASKQUIT:
      if (GUI_BUTTONPRESSED("scenario_exit_yes") || key(SCANCODE_Y)) {
        CLIENT.SCENARIOEXITSTEP = OPERATIONSEXITASKSAVE;
        SETLABELCAPTION("scenario_exit_title", "Save current scenario");
        SOUNDEFFECTSPLAYCUE(SOUNDCUEACKNOWLEDGE);
      } else if (GUI_BUTTONPRESSED("scenario_exit_no") || key(SCANCODE_N)) {
        CLIENT.SCENARIOEXITSTEP = OPERATIONSEXITCLOSED;
        SETSCENARIOEXITWIDGETSACTIVE(false);
        SOUNDEFFECTSPLAYCUE(SOUNDCUECANCEL);
      }
      return;
    case OPERATIONSEXITASKSAVE:
      if (GUI_BUTTONPRESSED("scenario_exit_yes") || key(SCANCODE_Y)) {
        std::string reason;
        if (saveSession(reason)) {
          // The screen is left at once: the line is also the notice the
          // custom game screen shows.
          OPERATIONSSTATE.OPERATIONSSTATUSTEXT = "Saved scenario: " + CLIENT.SESSIONSAVEPATH;
          SCREENSTATE.OPERATIONSSAVENOTICE = OPERATIONSSTATE.OPERATIONSSTATUSTEXT;
          SCREENSTATE.OPERATIONSSAVEFAILED = false;
          f.LEAVEREQUEST = -1;
        } else {
          // The match would be lost with the screen: stay on the question so
          // that the player can try again (Y) or leave without saving (N).
          OPERATIONSSTATE.OPERATIONSSTATUSTEXT =
              saveFailure("Could not save scenario: ", CLIENT.SESSIONSAVEPATH, reason);
          SOUNDEFFECTSPLAYCUE(SOUNDCUEREFUSED);
        }
      } else if (GUI_BUTTONPRESSED("scenario_exit_no") || key(SCANCODE_N)) {
        f.LEAVEREQUEST = -1;
      }
      return;
    case OPERATIONSEXITASKLEAVE:
      return;  // the leave question is answered before the stage's branches
    default:
      if (!(GUI_BUTTONPRESSED("return_simcon") || f.COMMANDSHORTCUT == OPERATIONSSHORTCUTRETURN)) return;
      OPERATIONSSTATE.OPERATIONSMOVEMENTTARGETINGMODE = 0;
      OPERATIONSSTATE.OPERATIONSMOVEMENTTARGETSHIPINDEX = -1;
      SETMOVEMENTTARGETWIDGETSACTIVE(false);
      if (CLIENTLEAVEDECISIONNOW(LEAVEWAYCOMMAND).STEP == LEAVESCENARIOEXIT) {
        CLIENT.SCENARIOEXITSTEP = OPERATIONSEXITASKQUIT;
        SETLABELCAPTION("scenario_exit_title", "CONFIRM Quit game");
        SETSCENARIOEXITWIDGETSACTIVE(true);
        SOUNDEFFECTSPLAYCUE(SOUNDCUECANCEL);
      } else if (CLIENTASKBEFORELEAVING(LEAVEWAYCOMMAND)) {
        SOUNDEFFECTSPLAYCUE(SOUNDCUEACKNOWLEDGE);
      } else {
        f.LEAVEREQUEST = -1;
      }
      return;
  }
}

// The halt keys and buttons, in a frame in which nothing else takes the input.
void haltStep(OPERATIONSFRAMEVALUES& f) {
  if (f.HALTEDATKEYS) {
    if (f.HALTKEYACTION == OPERATIONSHALTCONTINUE || GUI_BUTTONPRESSED("ops_halt_continue") || f.HALTBUTTONPRESSED) {
      OPERATIONSSTATE.OPERATIONSHALTED = 0;
      SETBUTTONCAPTION("ops_halt", "Halt (F1)");
      // A save made in the halt keeps its line in the status.
      if (SCREENSTATE.OPERATIONSSAVENOTICE.empty()) OPERATIONSSTATE.OPERATIONSSTATUSTEXT = "OPS resumed.";
      SCREENSTATE.OPERATIONSSAVENOTICE.clear();
      SOUNDEFFECTSPLAYCUE(SOUNDCUEACKNOWLEDGE);
    } else if (f.HALTKEYACTION == OPERATIONSHALTSAVE || GUI_BUTTONPRESSED("ops_halt_save")) {
      f.HALTSAVEREQUEST = -1;
    } else if (f.HALTKEYACTION == OPERATIONSHALTEXIT || GUI_BUTTONPRESSED("ops_halt_exit")) {
      // The halt stays under the leave question until it is answered.
      if (CLIENTASKBEFORELEAVING(LEAVEWAYHALT)) {
        SOUNDEFFECTSPLAYCUE(SOUNDCUEACKNOWLEDGE);
        return;
      }
      OPERATIONSSTATE.OPERATIONSHALTED = 0;
      SETBUTTONCAPTION("ops_halt", "Halt (F1)");
      f.LEAVEREQUEST = -1;
      SOUNDEFFECTSPLAYCUE(SOUNDCUECANCEL);
    }
  } else if ((f.HALTKEYACTION == OPERATIONSHALTOPEN || f.HALTBUTTONPRESSED) &&
             (!f.ROBOTHALTSTYLE || f.ROBOTCOMMANDISSUED)) {
    OPERATIONSSTATE.OPERATIONSHALTED = -1;
    SCREENSTATE.OPERATIONSSAVENOTICE.clear();
    CONFIGUREOPERATIONSHALTWIDGETS(f.ROBOTHALTSTYLE != 0, PRESENTATION.CAMPAIGNACTIVE != 0);
    SETBUTTONCAPTION("ops_halt", f.ROBOTHALTSTYLE ? "Continue (C)" : "Continue (F1)");
    OPERATIONSSTATE.OPERATIONSSTATUSTEXT =
        f.ROBOTHALTSTYLE ? "Robot sequence halted. C Continue, S Save, E Exit." : "Tactical command input paused.";
    SOUNDEFFECTSPLAYCUE(SOUNDCUECANCEL);
  }
}

// The display and status shortcuts; keys held through a dialog are only
// recorded.
void displayShortcuts(const OPERATIONSGATE& gate, const OPERATIONSFRAMEVALUES& f) {
  if (!OPERATIONSINPUTHELD(gate) && !OPERATIONSFRAMEPAUSED(gate, f)) {
    if (OPERATIONSDISPLAYPROCESSSHORTCUTS(OPERATIONSSTATE.OPERATIONSDISPLAY, key(SCANCODE_F2), key(SCANCODE_F3))) {
      tagCaption();
      SETBUTTONCAPTION("ops_grid", OPERATIONSDISPLAYGRIDCAPTION(OPERATIONSSTATE.OPERATIONSDISPLAY.GRID));
    }
    if (GUI_BUTTONPRESSED("ops_tag")) {
      OPERATIONSDISPLAYADVANCETAG(OPERATIONSSTATE.OPERATIONSDISPLAY);
      tagCaption();
    }
    if (GUI_BUTTONPRESSED("ops_grid")) {
      OPERATIONSDISPLAYTOGGLEGRID(OPERATIONSSTATE.OPERATIONSDISPLAY);
      SETBUTTONCAPTION("ops_grid", OPERATIONSDISPLAYGRIDCAPTION(OPERATIONSSTATE.OPERATIONSDISPLAY.GRID));
    }
    // The status dialog: F4 newly pressed, else its button.
    OPERATIONSSTATUSORDER(OPERATIONSDISPLAYSTATUSSHORTCUTPRESSED(OPERATIONSSTATE.OPERATIONSDISPLAY, key(SCANCODE_F4)));
  } else {
    // Over the open repair plan F4 still opens the status.
    if (!gate.HALTED && !f.ROBOTCOMMANDISSUED)
      OPERATIONSSTATUSOVERREPAIRPLAN(
          OPERATIONSDISPLAYSTATUSSHORTCUTPRESSED(OPERATIONSSTATE.OPERATIONSDISPLAY, key(SCANCODE_F4)));
    OPERATIONSDISPLAYDISCARDPRESENTATIONSHORTCUTS(OPERATIONSSTATE.OPERATIONSDISPLAY, key(SCANCODE_F2), key(SCANCODE_F3),
                                                  key(SCANCODE_F4));
  }
}

// The command bar's enabled state; the acting ship read afresh, after the
// robot's command.
void commandAvailability(const OPERATIONSGATE& gate) {
  const int64_t ship = activeShip();
  if (OPERATIONSINPUTHELD(gate) || gate.EXITING) {
    commandButtonsOff();
    for (const char* id : {"ops_halt", "ops_save", "return_simcon"}) setEnabled(id, false);
  } else if (gate.HALTED) {
    commandButtonsOff();
    for (const char* id : {"ops_halt", "ops_save", "return_simcon"}) setEnabled(id, true);
  } else if (ship < 0) {
    commandButtonsOff();
    setEnabled("ops_halt", true);
    setEnabled("return_simcon", true);  // "ops_save" keeps the previous frame's state
  } else {
    SETOPERATIONSACTIONWIDGETSENABLED(true);
    SETCAMPAIGNACTIONWIDGETSENABLED(PRESENTATION.CAMPAIGNACTIVE && OPERATIONSSTATE.OPERATIONSTRACTORMODE == 0 &&
                                    OPERATIONSSTATE.OPERATIONSTRANSPORTERTEAMMODE == 0);
    for (const char* id : {"ops_halt", "ops_save", "return_simcon"}) setEnabled(id, true);
  }
}

void normalStage() {
  OPERATIONSFRAMEVALUES& f = OPERATIONSSTATE.OPERATIONSFRAME;
  GAMESTATE& g = OPERATIONSSTATE.CLIENTGAMESTATE;
  OPERATIONSGATE gate = readGate();
  // One robot command a frame.
  f.INPUTACTIVESHIP = activeShip();
  // The leave question holds them, so that the match it asks about stays.
  if (!PRESENTATION.MULTIPLAYERMATCHACTIVE && OPERATIONSROBOTMAYACT(gate) && f.INPUTACTIVESHIP >= 0 && f.INPUTACTIVESHIP < g.SHIPCOUNT && g.SHIPS[f.INPUTACTIVESHIP].ROBOT) {
    commandButtonsOff();
    const std::string name = g.SHIPS[f.INPUTACTIVESHIP].NAME.STR();
    if (applyCommand(COMMAND_ROBOT, f.INPUTACTIVESHIP))
      OPERATIONSSTATE.OPERATIONSSTATUSTEXT = "CPU command completed for " + name + ".";
    f.ROBOTCOMMANDISSUED = -1;
  }
  // The robot's command may have queued a notice or raised a prompt; the
  // prompt counts as it stands now for the rest of the frame.
  gate = readGate();
  // Command shortcuts.
  f.COMMANDSHORTCUTKEYS = commandKeyMask();
  f.COMMANDSHORTCUT = OPERATIONSDISPLAYPROCESSCOMMANDSHORTCUTS(OPERATIONSSTATE.OPERATIONSDISPLAY,
                                                               static_cast<uint32_t>(f.COMMANDSHORTCUTKEYS));
  // Halt keys.
  f.HALTEDATKEYS = gate.HALTED;
  f.ROBOTHALTSTYLE = OPERATIONSROBOTHALTSTYLE() ? -1 : 0;
  f.HALTKEYACTION = OPERATIONSDISPLAYPROCESSHALTKEYS(OPERATIONSSTATE.OPERATIONSDISPLAY, f.HALTEDATKEYS,
                                                     f.ROBOTHALTSTYLE, f.ROBOTCOMMANDISSUED, key(SCANCODE_F1),
                                                     key(SCANCODE_C), key(SCANCODE_S), key(SCANCODE_E));
  // The halt button's click is taken every frame.
  f.HALTBUTTONPRESSED = GUI_BUTTONPRESSED("ops_halt") ? -1 : 0;
  if (!OPERATIONSINPUTHELD(gate)) haltStep(f);
  // The halt may have begun or ended.
  rereadGate(gate);
  // A shortcut counts only in a free frame.
  if (!OPERATIONSFRAMEFREE(gate, f)) f.COMMANDSHORTCUT = 0;
  displayShortcuts(gate, f);
  // F4 may have opened the status dialog.
  rereadGate(gate);
  // The map click of the running targeting sub-mode and the deployment
  // buttons, when no prompt or dialog is open (the map targeting keeps the
  // rest of the gate).
  if (OPERATIONSMAPTAKESCLICKS(gate)) CLIENTOPERATIONSMAPTARGETING();
  // A map click's command may have queued a notice.
  rereadGate(gate);
  // The save; no sound.
  if (OPERATIONSSAVEMAYRUN(gate) && (GUI_BUTTONPRESSED("ops_save") || f.HALTSAVEREQUEST)) {
    if (PRESENTATION.STANDALONEACTIVE)
      OPERATIONSSTATE.OPERATIONSSTATUSTEXT = "This mission can be replayed from Custom Game.";
    else saveMatch("Saved session: ");
  }
  // The open prompt takes the frame's input, then an open dialog; else, in a
  // free frame, the command bar's orders.
  if (!gate.NOTICEWAITING && !OPERATIONSPROMPTSINPUT() && !OPERATIONSDIALOGSINPUT()) {
    // The dialog's input may have closed it.
    rereadGate(gate);
    if (OPERATIONSORDERSMAYRUN(gate, f)) OPERATIONSACTIONBUTTONS();
  }
  if (CLIENT.CURRENTSCREEN != SCREENOPERATIONS) return;  // the mission chart took the screen
  // An order may have queued a notice, opened a dialog or asked to leave.
  rereadGate(gate);
  commandAvailability(gate);
  // The scenario exit dialog, then the leave (the halt's exit leaves in the
  // same frame).
  if (gate.NOTICEWAITING)
    OPERATIONSDISPLAYDISCARDPRESENTATIONSHORTCUTS(OPERATIONSSTATE.OPERATIONSDISPLAY, key(SCANCODE_F2), key(SCANCODE_F3),
                                                  key(SCANCODE_F4));
  scenarioExitStep();
  if (f.LEAVEREQUEST) OPERATIONSLEAVE();
}

}  // namespace

// Accepted batches feed the map's tactical effects.
const CLIENTNETWORKSTEPTEXTS OPERATIONSNETWORKTEXTS = {
    "A player disconnected. Host decision required.",
    "Host accepted a network command.",
    "Authoritative state synchronized.",
    -1,
    -1,
};

namespace {

void networkStep() { (void)CLIENTMATCHNETWORKSTEP(OPERATIONSNETWORKTEXTS); }

// The leave question, while it asks, takes the frame: nothing under it
// acts, and keys held through it are latched so that they do not act after
// it. True while it asks and in the frame it is answered.
bool leaveQuestionStep() {
  const int64_t answer = CLIENTLEAVEQUESTIONSTEP();
  if (answer == LEAVEQUESTIONNONE) return false;
  OPERATIONSDISPLAYPROCESSCOMMANDSHORTCUTS(OPERATIONSSTATE.OPERATIONSDISPLAY, commandKeyMask());
  commandButtonsOff();
  for (const char* id : {"ops_halt", "ops_save", "return_simcon"}) setEnabled(id, false);
  if (answer == LEAVEQUESTIONGO) {
    SOUNDEFFECTSPLAYCUE(SOUNDCUECANCEL);
    if (PRESENTATION.STANDALONEACTIVE) {
      SETTURNCOMPLETIONWIDGETSACTIVE(false);
      LEAVESTANDALONEMISSION(CLIENT.CURRENTSCREEN);
    } else {
      OPERATIONSLEAVE();
    }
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

// The host's answer to a disconnected player, one button a frame in this
// order; each only while the decision is still pending. No sound here. The
// next departure, when one waits, is asked about in the same dialog.
void disconnectDecisions() {
  if (!PRESENTATION.MULTIPLAYERMATCHACTIVE || !PRESENTATION.MULTIPLAYERHOSTROLE) return;
  CLIENTREFRESHDEPARTUREDIALOG();
  static const struct {
    const char* button;
    int64_t decision;
    const char *done, *failed;
  } DECISIONS[] = {
      {"multiplayer_disconnect_remove", MULTIPLAYERDECISIONREMOVE, "Player removed. The slot is closed.",
       "The player could not be removed safely."},
      {"multiplayer_disconnect_cpu", MULTIPLAYERDECISIONCPU, "Player transferred to CPU control.",
       "The player could not be transferred safely."},
      {"multiplayer_disconnect_end", MULTIPLAYERDECISIONEND, "Match ended by the host.", "The match could not be ended safely."},
  };
  for (const auto& d : DECISIONS) {
    if (OPERATIONSSTATE.MULTIPLAYERDISCONNECTPEER < 0 || !GUI_BUTTONPRESSED(d.button)) continue;
    if (!APPLYMULTIPLAYERDISCONNECTDECISION(d.decision)) {
      OPERATIONSSTATE.OPERATIONSSTATUSTEXT = d.failed;
      CLIENTDEPARTUREREFUSEDDECISION(d.failed);
      continue;
    }
    OPERATIONSSTATE.OPERATIONSSTATUSTEXT = d.done;
    if (d.decision == MULTIPLAYERDECISIONEND) {
      // The modal dialog closes with the end, every departure with it: left
      // up it would confine every click of the main menu.
      CLIENTDEPARTUREENDSMATCH(CLIENTENTERMAINMENU);
      return;
    }
    OPERATIONSSTATE.CLIENTGAMESTATE = PRESENTATION.HOSTMATCH.STATE;
    (void)CLIENTDEPARTUREDECIDED();
  }
}

}  // namespace

void OPERATIONSDISCONNECTDECISIONS() { disconnectDecisions(); }

namespace {

// What the screen draws by besides the match and the frame loop's values.
struct OPERATIONSLOOK {
  CLIENTMAPCAMERA CAMERA;
  OPERATIONSPROMPTSTATE CONFIRMATION, FEEDBACK;
  OPERATIONSDISPLAYSTATE DISPLAY;
  int64_t MODES[6];
};

OPERATIONSLOOK currentLook() {
  return OPERATIONSLOOK{OPERATIONSSTATE.BRIDGECAMERA,
                        OPERATIONSSTATE.OPERATIONSCONFIRMATION,
                        OPERATIONSSTATE.OPERATIONSFEEDBACK,
                        OPERATIONSSTATE.OPERATIONSDISPLAY,
                        {OPERATIONSSTATE.OPERATIONSDEPLOYMENTMODE, OPERATIONSSTATE.OPERATIONSTRANSPORTERTEAMMODE,
                         OPERATIONSSTATE.OPERATIONSTRACTORMODE, OPERATIONSSTATE.OPERATIONSMOVEMENTTARGETINGMODE,
                         OPERATIONSSTATE.CAMPAIGNACTIONMODE, OPERATIONSSTATE.OPERATIONSMOVEMENTTARGETSHIPINDEX}};
}

bool sameLook(const OPERATIONSLOOK& a, const OPERATIONSLOOK& b) {
  const auto prompt = [](const OPERATIONSPROMPTSTATE& p, const OPERATIONSPROMPTSTATE& q) {
    return p.KIND == q.KIND && p.ARMED == q.ARMED && p.SHIP == q.SHIP;
  };
  const CLIENTMAPCAMERA &c = a.CAMERA, &d = b.CAMERA;
  const OPERATIONSDISPLAYSTATE &e = a.DISPLAY, &g = b.DISPLAY;
  return c.ZOOM == d.ZOOM && c.CENTERX == d.CENTERX && c.CENTERY == d.CENTERY && c.FITPENDING == d.FITPENDING &&
         prompt(a.CONFIRMATION, b.CONFIRMATION) && prompt(a.FEEDBACK, b.FEEDBACK) && e.TAGMODE == g.TAGMODE &&
         e.GRID == g.GRID && std::equal(a.MODES, a.MODES + 6, b.MODES);
}

OPERATIONSLOOK LASTLOOK;

}  // namespace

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
