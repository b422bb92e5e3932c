// Whole matches played as a new user would, under a virtual X server
// (xvfb-run), through the real window with the X server's own pointer and key
// events, in three window shapes (1280 x 720, 390 x 844 and 844 x 390).
// A training match against the robot ship from the main menu: power
// allocated, a move by the move button and a map click, burst missiles fired
// at the robot, the status by F4, a scan of the robot, damage control, a
// boarding team sent, relinquish and skip through their prompts, turns
// continued, and the match decided by the human ship's self-destruct on the
// energy screen, then "Return to Custom Game". Then a match of two fixture
// cruisers saved by the session save and loaded through the client's
// loaded-session entry: a repair planned and committed, pulse cannons and
// burst missiles fired, the match decided by a self-destruct. Then a local
// duel played for two turns. Between them a second fixture match given
// every order that has a key by its key, with a critical notice raised by a
// pulse cannon hit shown and dismissed, then saved from the halt dialog,
// left by Q and resumed by "Resume Saved Session"; the duel's first turn
// completion is saved, left and resumed the same way. A resumed match must
// be the saved one to the last bit (its session digest) and stand on the
// screen its phase names.
// Screenshots (binary PPM) of each prompt and dialog are saved under
// out/screenshots for review. Every step checks the state it changed.
// Exit code 0 when every step holds, 1 with a message otherwise.
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <utility>
#include <string>
#include <vector>

#include "client/clienthooks.h"
#include "client/operations/availability.h"
#include "client/operations/commandbar.h"
#include "client/operations/captions.h"
#include "client/operations/damagecontrol.h"
#include "client/operations/display.h"
#include "client/operations/effectqueue.h"
#include "client/operations/movementtargeting.h"
#include "client/operations/noticequeue.h"
#include "client/operations/operationsstate.h"
#include "client/operations/sensorreport.h"
#include "client/operations/statusdialog.h"
#include "client/operations/transporterteam.h"
#include "client/smoke/windowrun.h"
#include "client/presentation/vocabulary.h"
#include "gui/core/button.h"
#include "gui/widgets/label.h"
#include "rules/rules.h"
#include "rules/random.h"
#include "rules/status.h"
#include "ships/session.h"
#include "ships/sessiondigest.h"
#include "ships/setup.h"
#include "support/match_builder.h"
#include "weapons/firecontrol.h"
#include "weapons/pulser.h"

namespace {

using namespace windowrun;

std::string shape;

GAMESTATE& game() { return OPERATIONSSTATE.CLIENTGAMESTATE; }

std::string status() { return " (status: \"" + OPERATIONSSTATE.OPERATIONSSTATUSTEXT + "\")"; }

int64_t actingShip() {
  const GAMESTATE& g = game();
  return OPERATIONSGETACTIVEPARTICIPANT(g.OPERATIONS, g);
}

bool humanActing() {
  const int64_t s = actingShip();
  return CLIENT.CURRENTSCREEN == SCREENOPERATIONS && s >= 0 && s < game().SHIPCOUNT && !game().SHIPS[s].ROBOT &&
         game().TURNCOMPLETE == 0 && OPERATIONSSTATE.MATCHRESULTSHOWN == MATCHOUTCOME_UNDECIDED;
}

const WORLDOBJECT& objectOf(int64_t ship) { return game().WORLD.OBJECTS[game().SHIPS[ship].WORLDOBJECT]; }

// A click on the map at a point of the world.
void clickWorld(double x, double y) {
  clickAt(
      OPERATIONSSTATE.OPERATIONSORIGINX + static_cast<int64_t>(std::nearbyint(x * OPERATIONSSTATE.OPERATIONSMAPXSCALE)),
      OPERATIONSSTATE.OPERATIONSORIGINY +
          static_cast<int64_t>(std::nearbyint(y * OPERATIONSSTATE.OPERATIONSMAPYSCALE)));
}

void clickShip(int64_t ship) { clickWorld(objectOf(ship).X, objectOf(ship).Y); }

int64_t robotShip() {
  for (int64_t s = 0; s < game().SHIPCOUNT; ++s)
    if (game().SHIPS[s].ROBOT) return s;
  return -1;
}

// Frames until the effects and critical notices have played (each advances
// on its own frame by frame).
void settle() {
  for (int i = 0; i < 900 && (OPERATIONSSTATE.OPERATIONSTACTICALEFFECTS.COUNT > 0 ||
                              OPERATIONSSTATE.OPERATIONSCRITICALNOTICES.COUNT > 0);
       ++i)
    frames(1);
  frames(2);
}

int64_t allocated(int64_t ship, int64_t bank) { return game().SHIPS[ship].ENERGY.BANKS[bank].ALLOCATED; }

// Main menu, Custom Game, Start Training: the energy screen.
bool startTraining() {
  if (!check(CLIENT.CURRENTSCREEN == SCREENMAINMENU, "Start-up did not enter the main menu.")) return false;
  if (!check(click("main_custom_game", true) && CLIENT.CURRENTSCREEN == SCREENCUSTOMGAME, "Custom Game did not open."))
    return false;
  return check(click("start_training", true) && CLIENT.CURRENTSCREEN == SCREENENERGYALLOCATION,
               "Start Training did not open the energy screen.");
}

// Power by the plus buttons: sensors, transporters and damage control each
// powered where the screen left them without energy, burst missiles by
// three clicks, then impulse click by click as far as the reserve goes.
bool allocatePower(int64_t ship) {
  const CLONESHIP& s = game().SHIPS[ship];
  const struct {
    const char* button;
    int64_t bank;
  } rows[] = {{"energy_sensor_plus", s.SENSORBANK},
              {"energy_transporter_plus", s.TRANSPORTERBANK},
              {"energy_damcon_plus", s.DAMCONBANK}};
  for (const auto& r : rows) {
    if (allocated(ship, r.bank) == 0) click(r.button, true);
    if (!check(allocated(ship, r.bank) > 0, std::string("A click on ") + r.button + " did not power its bank."))
      return false;
  }
  // A round of burst missiles paid for.
  for (int n = 0; n < 12 && allocated(ship, s.PHOTONBANK) < s.PHOTONENERGY; ++n)
    click("energy_photon_plus", true);
  for (int n = 0; n < 12; ++n) {
    const int64_t before = allocated(ship, s.IMPULSEBANK);
    click("energy_impulse_plus", true);
    if (allocated(ship, s.IMPULSEBANK) == before) break;
  }
  return check(allocated(ship, s.IMPULSEBANK) > 0 && allocated(ship, s.PHOTONBANK) >= s.PHOTONENERGY,
               "The plus clicks did not power the impulse and burst missile banks.");
}

// With movement targeting begun: a click toward `target`, well inside the
// impulse ring (or inside the close-up where the ring is too small on the
// map); false when the acting ship has no movement range.
bool clickToward(int64_t ship, int64_t target) {
  const double x0 = objectOf(ship).X, y0 = objectOf(ship).Y;
  int64_t impulse = 0, action = 0;
  CLIENTGETMOVEMENTRANGES(game(), impulse, action);
  if (!check(impulse > 0 || action > 0, "The acting ship has no movement range.")) return false;
  const double reach = static_cast<double>(impulse > 0 ? impulse : action) * 0.6;
  const double ax = objectOf(target).X - x0, ay = objectOf(target).Y - y0, d = std::hypot(ax, ay);
  const double ux = d > 0 ? ax / d : 1, uy = d > 0 ? ay / d : 0;
  const OPERATIONSMOVEMENTCLOSEUPRECORD closeup = OPERATIONSSTATE.OPERATIONSMOVEMENTCLOSEUP;
  if (closeup.SCALE > 0)
    clickAt(closeup.CENTREX + static_cast<int64_t>(std::nearbyint(reach * ux * closeup.SCALE)),
            closeup.CENTREY + static_cast<int64_t>(std::nearbyint(reach * uy * closeup.SCALE)));
  else
    clickWorld(x0 + reach * ux, y0 + reach * uy);
  return true;
}

// The move button, then a map click inside the impulse ring (or inside the
// close-up where the ring is too small on the map): the ship moves there.
bool moveByTheMap() {
  const int64_t ship = actingShip();
  const double x0 = objectOf(ship).X, y0 = objectOf(ship).Y;
  if (!check(click("move_control", true) && OPERATIONSSTATE.OPERATIONSMOVEMENTTARGETINGMODE != OPERATIONSMOVEMENTTARGETINGNONE,
             "The move button did not start movement targeting" + status()))
    return false;
  frames(2);
  if (!clickToward(ship, robotShip())) return false;
  const double moved = std::hypot(objectOf(ship).X - x0, objectOf(ship).Y - y0);
  return check(moved > 0.5 && OPERATIONSSTATE.OPERATIONSMOVEMENTTARGETINGMODE == OPERATIONSMOVEMENTTARGETINGNONE,
               "The map click did not move the ship (moved " + std::to_string(moved) + ")" + status());
}

// Burst missiles: their control, a click on the robot, the commit.
bool fireBurstMissiles(int64_t target) {
  const int64_t ship = actingShip();
  if (!check(click("damage_active", true) && OPERATIONSSTATE.WEAPONCONTROLMODE == WEAPONCONTROL_PHOTON,
             "The burst missile control did not start" + status()))
    return false;
  clickShip(target);
  if (!check(OPERATIONSSTATE.OPERATIONSSTATUSTEXT.rfind("Allocated weapon round to", 0) == 0,
             "A click on the robot did not allocate a round" + status()))
    return false;
  screenshot("match_" + shape + "_burst_missiles_planned");
  const int64_t rounds = game().SHIPS[ship].ENERGY.BANKS[game().SHIPS[ship].PHOTONBANK].ALLOCATED;
  click("photon_commit", true);
  const bool resolved = OPERATIONSSTATE.OPERATIONSSTATUSTEXT.find("resolved") != std::string::npos;
  check(resolved && OPERATIONSSTATE.WEAPONCONTROLMODE == WEAPONCONTROL_NONE, "The commit did not resolve the missiles" + status());
  check(OPERATIONSSTATE.OPERATIONSTACTICALEFFECTS.COUNT > 0 || rounds == 0, "The player's own fire queued no effect.");
  settle();
  return resolved;
}

bool statusByF4() {
  key(XK_F4);
  frames(2);
  if (!check(OPERATIONSSTATE.OPERATIONSSTATUSMODALACTIVE != 0 && shown("operations_status_close"),
             "F4 did not open the status."))
    return false;
  screenshot("match_" + shape + "_status");
  key(XK_x);
  return check(OPERATIONSSTATE.OPERATIONSSTATUSMODALACTIVE == 0 && !shown("operations_status_close"),
               "A key did not close the status.");
}

// A dialog just opened: shown with its close button, its screenshot, closed
// by that button.
bool dialogShotAndClosed(const int64_t& modal, const char* close, const std::string& shot, const std::string& notOpen) {
  frames(2);
  if (!check(modal != 0 && shown(close), notOpen + status())) return false;
  screenshot(shot);
  click(close, true);
  return check(modal == 0 && !shown(close), shot + ": the dialog did not close by its button.");
}

bool scanTheRobot(int64_t target) {
  if (!check(click("sensor_scan", true) && OPERATIONSSTATE.SCANTARGETING != 0,
             "The scan button did not start the scan" + status()))
    return false;
  clickShip(target);
  return dialogShotAndClosed(OPERATIONSSTATE.SENSORREPORTMODALACTIVE, "sensor_report_close",
                             "match_" + shape + "_sensor_report",
                             "A click on the robot did not open its sensor report");
}

bool damageControl() {
  if (!check(click("repair_deflectors", true) && OPERATIONSSTATE.DAMAGECONTROLMODALACTIVE != 0,
             "The damage control button did not open damage control" + status()))
    return false;
  frames(2);
  screenshot("match_" + shape + "_damage_control");
  key(XK_Escape);
  return check(OPERATIONSSTATE.DAMAGECONTROLMODALACTIVE == 0, "Escape did not close damage control.");
}

// The commit button without a weapon opens the transporter team; the
// boarding team, then a click on the robot sends it. The robot's deflectors
// are up (a training ship's reserve is rebuilt every turn) and it may be out
// of the transporter's reach, so the rules turn the team back and the team
// stays ready: its "Cancel Team" ends it.
bool boardingTeam(int64_t target) {
  if (!check(click("photon_commit", true) && OPERATIONSSTATE.TRANSPORTERTEAMMODALACTIVE != 0,
             "The commit button did not open the transporter team" + status()))
    return false;
  frames(2);
  screenshot("match_" + shape + "_transporter_team");
  if (!check(click("transporter_team_sabotage", true) && OPERATIONSSTATE.OPERATIONSTRANSPORTERTEAMMODE == OPERATIONSTEAMSABOTAGE,
             "The boarding team was not made ready" + status()))
    return false;
  clickShip(target);
  if (OPERATIONSSTATE.OPERATIONSTRANSPORTERTEAMMODE == OPERATIONSTEAMNONE) return true;
  if (!check(OPERATIONSSTATE.OPERATIONSSTATUSTEXT == "The transporter rejected the sabotage attempt.",
             "A click on the robot did not send the boarding team" + status()))
    return false;
  click("photon_commit", true);
  return check(OPERATIONSSTATE.OPERATIONSTRANSPORTERTEAMMODE == OPERATIONSTEAMNONE &&
                   OPERATIONSSTATE.OPERATIONSSTATUSTEXT == "Transport team targeting cancelled.",
               "\"Cancel Team\" did not end the boarding team" + status());
}

// The acting ship's action is over: another ship acts, a later subturn has
// begun (the robot acted in between) or the turn is complete.
bool handedOn(int64_t ship, int64_t subturn) {
  return actingShip() != ship || game().SUBTURN != subturn || game().TURNCOMPLETE != 0 ||
         CLIENT.CURRENTSCREEN != SCREENOPERATIONS;
}

// Relinquish and CONFIRM, without a screenshot.
bool relinquish() {
  const int64_t ship = actingShip(), subturn = game().SUBTURN;
  click("relinquish", true);
  click("ops_confirmation_yes", true);
  return check(handedOn(ship, subturn), "Relinquishing did not hand the turn on" + status());
}

// One step of waiting in operations: the turn completion continued, or a
// frame while no human ship acts; false when a human ship acts.
bool waiting() {
  if (shown("turn_continue")) {
    click("turn_continue", true);
    return true;
  }
  if (humanActing()) return false;
  frames(1);
  return true;
}

// One step of waiting, or the effects played: true when a human ship is
// to act now.
bool humanToAct() {
  if (waiting()) return false;
  settle();
  return humanActing();
}

// A hand-off order by its button: the prompt, its screenshot, CONFIRM.
bool handOff(const char* button, const char* shot) {
  const int64_t ship = actingShip(), subturn = game().SUBTURN;
  if (!check(click(button, true) && shown("ops_confirmation_yes"),
             std::string("The ") + button + " button did not ask to confirm" + status()))
    return false;
  screenshot("match_" + shape + "_" + shot);
  click("ops_confirmation_yes", true);
  frames(2);
  return check(!shown("ops_confirmation_yes") && handedOn(ship, subturn),
               std::string("Confirming ") + button + " did not hand the turn on" + status());
}

// What the training match has shown so far, order by order.
struct ORDERS {
  bool MOVE = false, FIRE = false, STATUS = false, SCAN = false, DAMAGE = false, BOARD = false, RELINQUISH = false,
       SKIP = false;
  bool all() const { return MOVE && FIRE && STATUS && SCAN && DAMAGE && BOARD && RELINQUISH && SKIP; }
  std::string missing() const {
    std::string m;
    for (const auto& [done, name] : {std::pair{MOVE, "move"}, {FIRE, "fire"}, {STATUS, "status"}, {SCAN, "scan"},
                                     {DAMAGE, "damage control"}, {BOARD, "boarding team"},
                                     {RELINQUISH, "relinquish"}, {SKIP, "skip"}})
      if (!done) m += std::string(" ") + name;
    return m;
  }
};

// One order of the human ship's: the first of the run's orders not yet
// given that the command bar offers now; relinquish when none is left for
// this action, skip once relinquish has been shown.
bool oneOrder(ORDERS& o, int64_t robot) {
  if (!o.STATUS) return o.STATUS = statusByF4();
  if (!o.DAMAGE && shown("repair_deflectors")) return o.DAMAGE = damageControl();
  if (!o.SCAN && shown("sensor_scan")) return o.SCAN = scanTheRobot(robot);
  if (!o.FIRE && shown("damage_active")) return o.FIRE = fireBurstMissiles(robot);
  if (!o.BOARD && shown("photon_commit")) return o.BOARD = boardingTeam(robot);
  if (shown("move_control") && (!o.MOVE || !o.FIRE || !o.BOARD)) {
    if (!moveByTheMap()) return false;
    o.MOVE = true;
    return true;
  }
  if (!o.RELINQUISH) return o.RELINQUISH = handOff("relinquish", "relinquish_prompt");
  if (!o.SKIP) return o.SKIP = handOff("skip_remaining", "skip_prompt");
  // Later actions are relinquished without their screenshot.
  return relinquish();
}

// The energy screen's self-destruct, confirmed: the match shows its result.
bool selfDestructToTheResult(const std::string& match) {
  if (!check(click("energy_destruct", true) && shown("energy_destruct_yes"), "The self-destruct did not ask to confirm."))
    return false;
  screenshot("match_" + shape + "_" + match + "_self_destruct_prompt");
  click("energy_destruct_yes", true);
  // The explosion plays, and its notice waits for a key; a ship still to
  // allocate hands its turn on first.
  for (int i = 0; i < 900 && OPERATIONSSTATE.MATCHRESULTSHOWN == MATCHOUTCOME_UNDECIDED; ++i) {
    if (CLIENT.CURRENTSCREEN == SCREENENERGYALLOCATION && shown("energy_begin_ops")) click("energy_begin_ops");
    frames(1);
    if (i % 120 == 119 && CLIENT.CURRENTSCREEN == SCREENOPERATIONS &&
        OPERATIONSSTATE.MATCHRESULTSHOWN == MATCHOUTCOME_UNDECIDED)
      key(XK_space);
  }
  frames(2);
  return check(OPERATIONSSTATE.MATCHRESULTSHOWN != MATCHOUTCOME_UNDECIDED && shown("match_result_return"),
               "The self-destruct did not bring the " + match + " match to its result.");
}

bool training() {
  if (!startTraining()) return false;
  const int64_t human = GAMEGETENERGYALLOCATIONSHIPINDEX(game());
  if (!check(human >= 0 && !game().SHIPS[human].ROBOT, "The energy screen shows no human ship.")) return false;
  const int64_t robot = robotShip();
  if (!check(robot >= 0, "The training match has no robot ship.")) return false;
  ORDERS o;
  bool first = true;
  // Turn by turn: power allocated on the energy screen, orders given as the
  // command bar offers them, the turn completion continued.
  for (int step = 0; step < 20000 && failure.empty(); ++step) {
    if (OPERATIONSSTATE.MATCHRESULTSHOWN != MATCHOUTCOME_UNDECIDED)
      return check(false, "The training match ended before the self-destruct.");
    if (CLIENT.CURRENTSCREEN == SCREENENERGYALLOCATION) {
      if (o.all()) break;
      if (!allocatePower(human)) return false;
      if (!check(click("energy_begin_ops", true) && CLIENT.CURRENTSCREEN == SCREENOPERATIONS,
                 "DONE did not hand the match to operations."))
        return false;
      continue;
    }
    if (waiting()) continue;
    settle();
    if (first) screenshot("match_" + shape + "_training");
    first = false;
    if (!oneOrder(o, robot)) return false;
  }
  if (!check(o.all() && CLIENT.CURRENTSCREEN == SCREENENERGYALLOCATION,
             "The training match did not give every order within its turns; missing:" + o.missing()))
    return false;

  if (!selfDestructToTheResult("training")) return false;
  screenshot("match_" + shape + "_training_result");
  click("match_result_return", true);
  return check(CLIENT.CURRENTSCREEN == SCREENCUSTOMGAME && OPERATIONSSTATE.MATCHRESULTSHOWN == MATCHOUTCOME_UNDECIDED,
               "\"Return to Custom Game\" did not lead back to the custom game screen.");
}

// Two fixture cruisers 12 units apart, the second's deflectors unpowered
// and its sensors damaged by 40; saved by the session save to a temporary
// path and loaded through the client's loaded-session entry.
bool loadFixtureMatch(bool everyWeapon = false) {
  auto m = FIXTURECRUISERPAIR(400.0, 400.0, 12.0);
  if (!check(m != nullptr, "The fixture match could not be set up.")) return false;
  for (int64_t i = 0; i < 2; ++i) {
    CLONESHIP& s = m->SHIPS[i];
    // A class letter, as every saved ship carries (the builder leaves none).
    s.CLASSCHAR = i == 0 ? 'K' : 'R';
    m->CLASSCHAR[s.WORLDOBJECT] = s.CLASSCHAR;
    s.POSTURE = POSTUREUNALERTED;
    ENERGYPOOL& e = s.ENERGY;
    const bool powered = ENERGYASSIGN(e, s.DEFLECTORBANK, -e.BANKS[s.DEFLECTORBANK].ALLOCATED) &&
                         ENERGYASSIGN(e, s.SENSORBANK, 1) && ENERGYASSIGN(e, s.DAMCONBANK, 2) && ENERGYASSIGN(e, s.PULSERBANK, 2 * s.PULSERENERGY) &&
                         ENERGYASSIGN(e, s.PHOTONBANK, s.PHOTONENERGY);
    if (!check(powered, "The fixture cruisers' banks could not be powered.")) return false;
    // For the keys: the transporters, then the tractor, arc cannons and
    // plasma as far as the reserve goes (each key is checked by what it did).
    if (everyWeapon) {
      if (!check(ENERGYASSIGN(e, s.TRANSPORTERBANK, s.TRANSPORTERCOST), "The transporters could not be powered."))
        return false;
      (void)ENERGYASSIGN(e, s.TRACTORBANK, s.TRACTORCOST);
      (void)ENERGYASSIGN(e, s.DISRUPTORBANK, s.DISRUPTORENERGY);
      (void)ENERGYASSIGN(e, s.PLASMABANK, s.PLASMAENERGY);
    }
    s.CONDITION[SENSORS].DAMAGE = 40;
    s.REPAIR.ROSTER[s.CONDITION[SENSORS].ROSTERSLOT] = 60;
    s.REPAIR.BUDGET = 3;
  }
  // The acting order walks the world's records in slot order, as a saved
  // schedule does.
  OPERATIONSSCHEDULE& o = m->OPERATIONS;
  for (int64_t r = 0; r < GAMEMAXOBJECTS; ++r) o.RECORDORDER[r] = r;
  o.CURRENTRECORD = m->SHIPS[o.ACTIVEPARTICIPANT].WORLDOBJECT;
  const std::string path =
      (std::filesystem::temp_directory_path() / ("vardane_match_run_" + shape + ".session")).string();
  if (!check(CLONESESSIONSAVE(*m, path), "The session save refused the fixture match.")) return false;
  GAMESTATE& g = game();
  const bool loaded = CLONESESSIONLOAD(g, path);
  std::error_code ignored;
  std::filesystem::remove(path, ignored);
  if (!check(loaded && g.SHIPCOUNT == 2 && g.SHIPS[1].CONDITION[SENSORS].DAMAGE == 40,
             "The saved fixture match did not load back as it was."))
    return false;
  enter();
  frames(3);
  return check(CLIENT.CURRENTSCREEN == SCREENOPERATIONS && humanActing(),
               "The loaded fixture match did not open on the operations screen with a ship to act.");
}

// Four clicks on the other ship give it every paid round; a click past the
// last round says so.
bool allocateEvery(int64_t target, const std::string& what) {
  bool allocated = false;
  for (int n = 0; n < 4; ++n) {
    clickShip(target);
    allocated = allocated || OPERATIONSSTATE.OPERATIONSSTATUSTEXT.rfind("Allocated weapon round to", 0) == 0;
  }
  if (!check(allocated, "A click on the other cruiser did not allocate " + what + status())) return false;
  return check(OPERATIONSSTATE.OPERATIONSSTATUSTEXT.rfind("Allocated weapon round to", 0) == 0 ||
                   OPERATIONSSTATE.OPERATIONSSTATUSTEXT == "Every armed round already has a target.",
               "A click past the last " + what + " round did not say why" + status());
}

// One weapon's control by its button, every paid round on the other ship,
// the commit; its rounds resolved.
bool fireAt(const char* button, WEAPONCONTROL mode, int64_t target, const char* what) {
  if (!check(click(button, true) && OPERATIONSSTATE.WEAPONCONTROLMODE == mode,
             std::string("The ") + what + " control did not start" + status()))
    return false;
  if (!allocateEvery(target, what)) return false;
  click("photon_commit", true);
  return check(OPERATIONSSTATE.OPERATIONSSTATUSTEXT.find("resolved") != std::string::npos &&
                   OPERATIONSSTATE.WEAPONCONTROLMODE == WEAPONCONTROL_NONE,
               std::string("The commit did not resolve the ") + what + status());
}

// Damage control on the acting ship: one point on the sensors, committed;
// the sensors mend by it.
bool repairSensors() {
  const int64_t ship = actingShip();
  const int64_t before = game().SHIPS[ship].CONDITION[SENSORS].DAMAGE;
  if (!check(click("repair_deflectors", true) && OPERATIONSSTATE.DAMAGECONTROLMODALACTIVE != 0,
             "The damage control button did not open damage control" + status()))
    return false;
  frames(2);
  int64_t row = -1;
  for (int64_t r = 0; r < 16; ++r)
    if (OPERATIONSSTATE.DAMAGECONTROLROWKINDS[r] == SENSORS) row = r;
  const std::string plus = "damage_control_plus_" + std::to_string(row);
  if (!check(row >= 0 && click(plus.c_str()), "The sensors' plus could not be clicked.")) return false;
  frames(2);
  screenshot("match_" + shape + "_repair_plan");
  click("damage_control_commit", true);
  return check(OPERATIONSSTATE.DAMAGECONTROLMODALACTIVE == 0 && game().SHIPS[ship].CONDITION[SENSORS].DAMAGE < before,
               "The committed repair did not mend the sensors" + status());
}

// The fixture match: a repair planned and committed, pulse cannons and
// burst missiles fired and resolved, then the match decided on the next
// energy screen by a self-destruct.
bool fixtureMatch() {
  if (!loadFixtureMatch()) return false;
  bool repaired = false, pulsers = false, missiles = false;
  int turns = 0;
  for (int step = 0; step < 20000 && failure.empty() && OPERATIONSSTATE.MATCHRESULTSHOWN == MATCHOUTCOME_UNDECIDED;
       ++step) {
    if (CLIENT.CURRENTSCREEN == SCREENENERGYALLOCATION) {
      if ((repaired && pulsers && missiles) || ++turns > 4) break;
      // The next turn: every ship's allocation as the screen leaves it.
      click("energy_begin_ops", true);
      continue;
    }
    if (!humanToAct()) continue;
    const int64_t target = 1 - actingShip();
    if (!repaired && shown("repair_deflectors")) {
      if (!repairSensors()) return false;
      repaired = true;
    } else if (shown("pulser_control")) {
      if (!fireAt("pulser_control", WEAPONCONTROL_PULSER, target, "pulse cannons")) return false;
      pulsers = true;
    } else if (shown("damage_active")) {
      if (!fireAt("damage_active", WEAPONCONTROL_PHOTON, target, "burst missiles")) return false;
      missiles = true;
    } else if (!relinquish()) {
      return false;
    }
  }
  if (!check(repaired && pulsers && missiles, "The fixture cruisers did not repair and fire both weapons (repaired " +
                       std::to_string(repaired) + ", pulse cannons " + std::to_string(pulsers) +
                       ", burst missiles " + std::to_string(missiles) + ", turns " + std::to_string(turns) + ")" +
                       status()))
    return false;
  if (OPERATIONSSTATE.MATCHRESULTSHOWN == MATCHOUTCOME_UNDECIDED && !selfDestructToTheResult("fixture")) return false;
  screenshot("match_" + shape + "_fixture_result");
  click("match_result_return", true);
  return check(CLIENT.CURRENTSCREEN == SCREENCUSTOMGAME, "The fixture match's result did not lead to the custom game.");
}

// ---- A match saved, left and resumed from the custom game screen.

// The screen a match's phase names: a completed turn and operations are
// shown on the operations screen, allocation on the energy screen.
CLIENTSCREEN phaseScreen(const GAMESTATE& g) {
  return g.TURNCOMPLETE != 0 || g.PHASE == PHASE_OPERATIONS ? SCREENOPERATIONS : SCREENENERGYALLOCATION;
}

// The digest of the session file's bytes; false when it cannot be read.
bool fileDigest(uint64_t& digest) {
  std::ifstream in(CLIENT.SESSIONSAVEPATH, std::ios::binary);
  if (!in) return false;
  const std::vector<char> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  digest = SESSIONDIGESTBYTES(SESSIONDIGESTBASIS, reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
  return !bytes.empty();
}

// Just saved by `how`: the session file holds the match as the memory
// holds it (digest `before`), and its status line says so.
bool savedAs(uint64_t before, const std::string& word, const std::string& how) {
  uint64_t onDisk = 0;
  if (!check(OPERATIONSSTATE.OPERATIONSSTATUSTEXT == word + CLIENT.SESSIONSAVEPATH,
             how + " did not save the session" + status()))
    return false;
  return check(fileDigest(onDisk) && onDisk == before, how + ": the session file is not the match on the screen.");
}

// On the custom game screen after leaving the match whose digest was
// `before`: "Resume Saved Session" brings back the same match on the screen
// its phase names, with nothing of the custom game left over it.
bool resumed(uint64_t before, const std::string& shot) {
  if (!check(CLIENT.CURRENTSCREEN == SCREENCUSTOMGAME, "Leaving the saved match did not lead to the custom game."))
    return false;
  frames(2);
  if (!check(click("resume_session", true), "\"Resume Saved Session\" was not offered after the save.")) return false;
  frames(2);
  uint64_t after = 0;
  if (!check(SESSIONDIGEST(game(), after) && after == before, "The resumed match is not the saved one" + status()))
    return false;
  const CLIENTSCREEN screen = phaseScreen(game());
  if (!check(CLIENT.CURRENTSCREEN == screen, "The resumed match is on the " + screenlook::screenName(CLIENT.CURRENTSCREEN) +
                                                 " screen, not the " + screenlook::screenName(screen) + " screen."))
    return false;
  if (!check(!shown("resume_session") && OPERATIONSSTATE.OPERATIONSHALTED == 0,
             "The custom game's buttons or the halt outlived the resume" + status()))
    return false;
  return screenshot("resume_" + shape + "_" + shot);
}

// In operations with a human ship to act: F1's halt dialog, its save, its
// Continue, Q to the custom game, and the resume.
bool haltSaveAndResume() {
  key(XK_F1);
  frames(2);
  if (!check(OPERATIONSSTATE.OPERATIONSHALTED != 0 && shown("ops_halt_save"),
             "F1 did not open the halt dialog" + status()))
    return false;
  uint64_t before = 0;
  if (!check(SESSIONDIGEST(game(), before), "The halted match has no digest.")) return false;
  click("ops_halt_save", true);
  if (!savedAs(before, "Saved session: ", "The halt dialog's save")) return false;
  screenshot("resume_" + shape + "_halt_saved");
  click("ops_halt_continue", true);
  if (!check(OPERATIONSSTATE.OPERATIONSHALTED == 0, "The halt dialog's Continue did not end the halt" + status()))
    return false;
  key(XK_q);
  frames(3);
  if (!resumed(before, "operations")) return false;
  return check(humanActing(), "The resumed match has no human ship to act" + status());
}

// At a turn's completion: the dialog's save, its exit to the custom game,
// and the resume, which shows the dialog again.
bool turnSaveAndResume() {
  uint64_t before = 0;
  if (!check(SESSIONDIGEST(game(), before), "The completed turn has no digest.")) return false;
  click("turn_save", true);
  if (!savedAs(before, "Saved End of Turn session: ", "The turn completion's save")) return false;
  click("turn_exit", true);
  if (!resumed(before, "turn_complete")) return false;
  return check(shown("turn_continue"), "The resumed completed turn does not show its dialog.");
}

// A local duel from the custom game screen for two turns: each player's
// DONE on the energy screen, each ship's actions relinquished, each turn
// completion continued; both ships acted in both turns.
bool localDuel() {
  if (!check(click("start_duel", true) && CLIENT.CURRENTSCREEN == SCREENENERGYALLOCATION,
             "Start Local Duel did not open the energy screen."))
    return false;
  int completed = 0;
  bool acted[2][2] = {};
  for (int step = 0; step < 20000 && failure.empty() && completed < 2; ++step) {
    if (CLIENT.CURRENTSCREEN == SCREENENERGYALLOCATION) {
      click("energy_begin_ops", true);
      continue;
    }
    if (shown("turn_continue")) {
      if (completed == 0 && !turnSaveAndResume()) return false;
      click("turn_continue", true);
      completed += 1;
      continue;
    }
    if (!humanActing()) {
      frames(1);
      continue;
    }
    settle();
    if (!humanActing()) continue;
    const int64_t ship = actingShip();
    if (ship >= 0 && ship < 2) acted[completed][ship] = true;
    if (!relinquish()) return false;
  }
  return check(completed == 2 && acted[0][0] && acted[0][1] && acted[1][0] && acted[1][1],
               "The local duel did not play two turns with both ships acting (turns " + std::to_string(completed) +
                   ").");
}

// ---- Every order that has a key, given by its key, on a fixture match.

// A key that begins a control and, pressed again, ends it: `on` says the
// control runs. A weapon the rules cannot begin says so in the status.
bool toggleByKey(KeySym sym, const char* what, bool (*on)(), const std::string& refused) {
  key(sym);
  frames(2);
  if (!on()) return check(!refused.empty() && OPERATIONSSTATE.OPERATIONSSTATUSTEXT == refused,
                          std::string("The key for ") + what + " began nothing" + status());
  key(sym);
  frames(2);
  return check(!on(), std::string("The key for ") + what + " pressed again did not end it" + status());
}

WEAPONCONTROL keyMode = WEAPONCONTROL_NONE;
bool weaponRuns() { return OPERATIONSSTATE.WEAPONCONTROLMODE == keyMode; }
bool scanRuns() { return OPERATIONSSTATE.SCANTARGETING != 0; }
bool tractorRuns() { return OPERATIONSSTATE.OPERATIONSTRACTORMODE != OPERATIONSTRACTORNONE; }
bool moveRuns() { return OPERATIONSSTATE.OPERATIONSMOVEMENTTARGETINGMODE != OPERATIONSMOVEMENTTARGETINGNONE; }

// The keys that open, toggle or begin something and hand nothing on.
bool keysInPlace() {
  // F4 the status, any key closes it.
  key(XK_F4);
  frames(2);
  if (!check(OPERATIONSSTATE.OPERATIONSSTATUSMODALACTIVE != 0 && shown("operations_status_close"),
             "F4 did not open the status."))
    return false;
  key(XK_x);
  if (!check(OPERATIONSSTATE.OPERATIONSSTATUSMODALACTIVE == 0, "A key did not close the status opened by F4."))
    return false;
  // F2 the next tag mode, F3 the grid.
  const int64_t tag = OPERATIONSSTATE.OPERATIONSDISPLAY.TAGMODE, grid = OPERATIONSSTATE.OPERATIONSDISPLAY.GRID;
  key(XK_F2);
  if (!check(OPERATIONSSTATE.OPERATIONSDISPLAY.TAGMODE == OPERATIONSDISPLAYNEXTTAGMODE(tag),
             "F2 did not advance the tags."))
    return false;
  key(XK_F3);
  if (!check(OPERATIONSSTATE.OPERATIONSDISPLAY.GRID != grid, "F3 did not toggle the grid.")) return false;
  key(XK_F3);
  // F1 halts, F1 again resumes.
  key(XK_F1);
  frames(2);
  if (!check(OPERATIONSSTATE.OPERATIONSHALTED != 0, "F1 did not halt the tactical input" + status())) return false;
  screenshot("keys_" + shape + "_halt");
  key(XK_F1);
  frames(2);
  if (!check(OPERATIONSSTATE.OPERATIONSHALTED == 0 && OPERATIONSSTATE.OPERATIONSSTATUSTEXT == "OPS resumed.",
             "F1 did not resume the halted input" + status()))
    return false;
  // C damage control, Escape closes it.
  key(XK_c);
  frames(2);
  if (!check(OPERATIONSSTATE.DAMAGECONTROLMODALACTIVE != 0, "C did not open damage control" + status())) return false;
  screenshot("keys_" + shape + "_damage_control");
  key(XK_Escape);
  if (!check(OPERATIONSSTATE.DAMAGECONTROLMODALACTIVE == 0, "Escape did not close damage control opened by C."))
    return false;
  // S the scan; the weapon keys; A the tractor.
  if (!toggleByKey(XK_s, "the scan", scanRuns, "")) return false;
  const struct {
    KeySym SYM;
    WEAPONCONTROL MODE;
    WEAPONKIND KIND;
    const char* NAME;
  } weapons[] = {{XK_t, WEAPONCONTROL_PHOTON, WEAPON_PHOTON, "burst missiles"},
                 {XK_d, WEAPONCONTROL_DISRUPTOR, WEAPON_DISRUPTOR, "arc cannons"},
                 {XK_l, WEAPONCONTROL_PLASMA, WEAPON_PLASMA, "plasma"},
                 {XK_o, WEAPONCONTROL_DRONE, WEAPON_DRONE, "drones"}};
  for (const auto& w : weapons) {
    keyMode = w.MODE;
    if (!toggleByKey(w.SYM, w.NAME, weaponRuns, CLIENTWEAPONUNAVAILABLESTATUS(w.KIND))) return false;
  }
  if (!toggleByKey(XK_a, "the tractor", tractorRuns, CLIENTPRESENTATIONTERM("The tow field is not powered and operational.",
                                                                           "The tractor beam is not powered and operational.")))
    return false;
  // N without a weapon control: the transporter team; its Cancel closes it.
  key(XK_n);
  return dialogShotAndClosed(OPERATIONSSTATE.TRANSPORTERTEAMMODALACTIVE, "transporter_team_cancel",
                             "keys_" + shape + "_transporter_team", "N did not open the transporter team");
}

// Critical hits come of the residual damage's rolls, which the match's
// random words give: the words under which the pulse cannons' four rounds on
// `target` are sure to raise a critical notice (and leave it in the match),
// found on copies of the match as it stands, set in the match itself.
bool seedForACritical(int64_t target) {
  for (int64_t seed = 1; seed < 3000; ++seed) {
    auto copy = std::make_unique<GAMESTATE>(game());
    ORIGINALRANDOMSEEDWORDS(copy->RANDOMWORDS, seed, 0x5A17);
    const RANDOMWORDS words = copy->RANDOMWORDS;
    if (!GAMEBEGINACTIVEPULSERFIRECONTROL(*copy)) return check(false, "The pulse cannons cannot begin on the copy.");
    for (int n = 0; n < 4; ++n) (void)GAMEALLOCATEACTIVEWEAPONROUND(*copy, copy->SHIPS[target].WORLDOBJECT, WEAPON_PULSER);
    const int64_t before = copy->CRITICALNOTICES.COUNT;
    if (GAMECOMMITACTIVEPULSERFIRECONTROL(*copy, nullptr) > 0 && copy->CRITICALNOTICES.COUNT > before &&
        GAMEISSHIPACTIVE(*copy, target)) {
      game().RANDOMWORDS = words;
      return true;
    }
  }
  return check(false, "No random words give the pulse cannons a critical hit.");
}

bool enabled(const char* id) {
  const WIDGET_STRUCT_* w = GUI_FINDWIDGET(id);
  return w && w->EFFECTIVEVISIBLE && w->EFFECTIVEENABLED;
}

std::string labelText(const char* id) {
  const WIDGET_STRUCT_* w = GUI_FINDWIDGET(id);
  return w ? LABEL_GETTEXT(w) : std::string();
}

std::string withoutBlanks(std::string text) {
  std::erase(text, ' ');
  return text;
}

// The critical notice over the map: shown with its texts, then gone on its
// own, the commands back.
bool criticalNoticeShown(int64_t target) {
  frames(1);
  if (!check(OPERATIONSSTATE.OPERATIONSCRITICALNOTICES.COUNT > 0,
             "The pulse cannons' commit queued no critical notice."))
    return false;
  for (int i = 0; i < 900 && OPERATIONSSTATE.OPERATIONSTACTICALEFFECTS.COUNT > 0; ++i) frames(1);
  frames(1);
  if (!check(OPERATIONSSTATE.OPERATIONSCRITICALNOTICES.COUNT > 0 && shown("ops_critical_title") &&
                 shown("ops_critical_message_1"),
             "The critical notice was not shown over the map (queued " +
                 std::to_string(OPERATIONSSTATE.OPERATIONSCRITICALNOTICES.COUNT) + ", title shown " +
                 std::to_string(shown("ops_critical_title")) + ", first line shown " +
                 std::to_string(shown("ops_critical_message_1")) + ")."))
    return false;
  const OPERATIONSCRITICALNOTICE cue = OPERATIONSSTATE.OPERATIONSCRITICALNOTICES.CUES[0];
  const std::string message = OPERATIONSCRITICALNOTICEMESSAGE(cue, labelText("ops_critical_title") == "CRITICAL DAMAGE");
  const std::string footer = labelText("ops_critical_footer");
  const bool texts = labelText("ops_critical_title").rfind("CRITICAL DAMAGE", 0) == 0 &&
                     labelText("ops_critical_ship") == "CONTACT: " + game().SHIPS[target].NAME.STR() &&
                     !message.empty() && !labelText("ops_critical_message_1").empty() &&
                     withoutBlanks(labelText("ops_critical_message_1") + labelText("ops_critical_message_2")) ==
                         withoutBlanks(message) &&
                     (footer == "COMMAND INPUT HELD FOR ORIGINAL ALERT TIMING" ||
                      footer == "COMMAND INPUT PAUSED WHILE ALERT IS DISPLAYED");
  if (!check(texts, "The critical notice's texts are wrong: \"" + labelText("ops_critical_title") + "\" / \"" +
                        labelText("ops_critical_ship") + "\" / \"" + labelText("ops_critical_message_1") + "\" / \"" +
                        labelText("ops_critical_footer") + "\" for \"" + message + "\"."))
    return false;
  if (!check(!enabled("relinquish"), "The commands stayed enabled under the critical notice.")) return false;
  screenshot("keys_" + shape + "_critical_notice");
  for (int i = 0; i < 3000 && OPERATIONSSTATE.OPERATIONSCRITICALNOTICES.COUNT > 0; ++i) frames(1);
  frames(2);
  return check(
      OPERATIONSSTATE.OPERATIONSCRITICALNOTICES.COUNT == 0 && !shown("ops_critical_title") && enabled("relinquish"),
      "The critical notice was not dismissed in its time, the commands back.");
}

// P the pulse cannons, clicks on the other cruiser, N refused, the commit;
// the hit raises a critical notice.
bool pulseByKeys(int64_t target) {
  if (!seedForACritical(target)) return false;
  keyMode = WEAPONCONTROL_PULSER;
  key(XK_p);
  frames(2);
  if (!check(weaponRuns(), "P did not begin the pulse cannons" + status())) return false;
  if (!allocateEvery(target, "a pulse cannon round")) return false;
  // N is the transporter teams' key only while no weapon control runs: it
  // neither commits nor opens the team now. The commit has no key.
  key(XK_n);
  if (!check(weaponRuns() && OPERATIONSSTATE.TRANSPORTERTEAMMODALACTIVE == 0,
             "N acted while the pulse cannons ran" + status()))
    return false;
  click("photon_commit", true);
  if (!check(OPERATIONSSTATE.OPERATIONSSTATUSTEXT.find("resolved") != std::string::npos &&
                 OPERATIONSSTATE.WEAPONCONTROLMODE == WEAPONCONTROL_NONE,
             "The commit did not resolve the pulse cannons" + status()))
    return false;
  return criticalNoticeShown(target);
}

// R or K: the prompt, its screenshot, CONFIRM; the action handed on.
bool handOffByKey(KeySym sym, const char* what, const char* shot) {
  const int64_t ship = actingShip(), subturn = game().SUBTURN;
  key(sym);
  frames(2);
  if (!check(shown("ops_confirmation_yes"), std::string("The key for ") + what + " did not ask to confirm" + status()))
    return false;
  if (shot != nullptr) screenshot("keys_" + shape + "_" + shot);
  click("ops_confirmation_yes", true);
  frames(2);
  return check(!shown("ops_confirmation_yes") && handedOn(ship, subturn),
               std::string("Confirming ") + what + " did not hand the action on" + status());
}

// M begins the move, a map click moves the ship; I and W begin it too and
// end it pressed again.
bool moveByKeys(int64_t target) {
  const int64_t ship = actingShip();
  const double x0 = objectOf(ship).X, y0 = objectOf(ship).Y;
  key(XK_m);
  frames(2);
  if (!check(moveRuns(), "M did not begin the move" + status()) || !clickToward(ship, target)) return false;
  const double moved = std::hypot(objectOf(ship).X - x0, objectOf(ship).Y - y0);
  if (!check(moved > 0.5 && !moveRuns(), "The map click after M did not move the ship" + status())) return false;
  // The same action, if it can still move, or else only the refusal.
  for (KeySym sym : {XK_i, XK_w}) {
    key(sym);
    frames(2);
    if (!moveRuns()) continue;
    key(sym);
    frames(2);
    if (!check(!moveRuns() && OPERATIONSSTATE.OPERATIONSSTATUSTEXT == "Movement destination cancelled.",
               "A second I or W did not cancel the move" + status()))
      return false;
  }
  return true;
}

// Two fixture cruisers, every order given by its key over their actions:
// the keys in place and P on the first action, R on it, K on the next,
// M with a map click (and I, W) where a move is offered; Q leaves the match.
bool keysMatch() {
  if (!loadFixtureMatch(true)) return false;
  bool inPlace = false, pulsed = false, relinquished = false, skipped = false, moved = false, refused = false;
  int turns = 0;
  for (int step = 0; step < 20000 && failure.empty() && OPERATIONSSTATE.MATCHRESULTSHOWN == MATCHOUTCOME_UNDECIDED;
       ++step) {
    if (CLIENT.CURRENTSCREEN == SCREENENERGYALLOCATION) {
      if (++turns > 6) break;
      // Warp and impulse by their plus for the move (a cruiser's action move
      // needs its warp cost paid, the speed comes of the impulse).
      for (const char* plus : {"energy_warp_plus", "energy_impulse_plus"})
        for (int n = 0; n < 12 && click(plus); ++n) {
        }
      click("energy_begin_ops", true);
      continue;
    }
    if (!humanToAct()) continue;
    const int64_t target = 1 - actingShip();
    if (!inPlace) {
      if (!keysInPlace()) return false;
      inPlace = true;
    } else if (!pulsed) {
      if (!pulseByKeys(target)) return false;
      pulsed = true;
      settle();
    } else if (!relinquished) {
      if (!handOffByKey(XK_r, "relinquish", "relinquish_prompt")) return false;
      relinquished = true;
    } else if (!skipped) {
      if (!handOffByKey(XK_k, "skip", "skip_prompt")) return false;
      skipped = true;
    } else if (!moved && shown("move_control")) {
      if (!moveByKeys(target)) return false;
      moved = true;
    } else if (moved || (refused && turns > 2)) {
      break;
    } else {
      // Where no move is offered, M begins nothing and says why.
      if (!refused) {
        key(XK_m);
        frames(2);
        if (!check(!moveRuns() && OPERATIONSSTATE.OPERATIONSSTATUSTEXT == "No movement is available this subturn.",
                   "M began a move that the command bar did not offer" + status()))
          return false;
        refused = true;
      }
      if (!handOffByKey(XK_r, "relinquish", nullptr)) return false;
    }
  }
  if (!moved) std::printf("%s: no move was offered to the fixture cruisers; M checked by its refusal\n", shape.c_str());
  if (!check(inPlace && pulsed && relinquished && skipped && (moved || refused) && humanActing(),
             "The keys match did not give every order by its key within " + std::to_string(turns) + " turns" +
                 status()))
    return false;
  if (!haltSaveAndResume()) return false;
  key(XK_q);
  frames(3);
  return check(CLIENT.CURRENTSCREEN == SCREENCUSTOMGAME, "Q did not leave the match for the custom game.");
}

bool run(int64_t width, int64_t height) {
  shape = std::to_string(width) + "x" + std::to_string(height);
  if (!open(width, height)) return false;
  // The session save and resume use a file of this run's own.
  CLIENT.SESSIONSAVEPATH = (std::filesystem::temp_directory_path() / ("vardane_resume_" + shape + ".mvs")).string();
  std::error_code ignored;
  std::filesystem::remove(CLIENT.SESSIONSAVEPATH, ignored);
  frames(5);
  if (!training()) return false;
  if (!fixtureMatch()) return false;
  if (!keysMatch()) return false;
  if (!localDuel()) return false;
  std::filesystem::remove(CLIENT.SESSIONSAVEPATH, ignored);
  CLIENTSHUTDOWN();
  return failure.empty();
}

}  // namespace

int main() { return windowrun::runShapes(run, "the match run held in all three window shapes"); }
