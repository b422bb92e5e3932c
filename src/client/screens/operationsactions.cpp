// The operations command bar's orders (see operationsactions.h).
#include "client/screens/operationsactions.h"

#include <algorithm>
#include <string>
#include <string_view>

#include "client/campaign/campaignpacing.h"
#include "client/clientstate.h"
#include "client/operations/availability.h"
#include "client/operations/captions.h"
#include "client/operations/commandbar.h"
#include "client/operations/commandslots.h"
#include "client/operations/capture.h"
#include "client/operations/damagecontrol.h"
#include "client/operations/maptargeting.h"
#include "client/operations/movementtargeting.h"
#include "client/operations/operationsstate.h"
#include "client/operations/orderpath.h"
#include "client/operations/prompts.h"
#include "client/operations/transporterteam.h"
#include "client/presentation/presentationstate.h"
#include "client/presentation/soundeffects.h"
#include "client/presentation/vocabulary.h"
#include "client/presentation/widgetaccess.h"
#include "client/screens/operations.h"
#include "client/screens/operationsflow.h"
#include "client/screens/screenstate.h"
#include "gui/core/button.h"
#include "platform/input.h"
#include "rules/rules.h"

namespace {


// The five weapon controls, in the order their buttons are tested; the
// control mode each one opens is the rules' (WEAPONCONTROLOFKIND).
struct WEAPONORDER {
  const char* ID;
  int64_t SHORTCUT;
  WEAPONKIND KIND;  // the rules' weapon kind
};
constexpr WEAPONORDER WEAPONORDERS[5] = {
    {"damage_active", OPERATIONSSHORTCUTPHOTON, WEAPON_PHOTON},
    {"pulser_control", OPERATIONSSHORTCUTPULSER, WEAPON_PULSER},
    {"disruptor_control", OPERATIONSSHORTCUTDISRUPTOR, WEAPON_DISRUPTOR},
    {"plasma_control", OPERATIONSSHORTCUTPLASMA, WEAPON_PLASMA},
    {"drone_control", OPERATIONSSHORTCUTDRONE, WEAPON_DRONE},
};
constexpr const char* WEAPONBUTTONS[5] = {"damage_active", "pulser_control", "plasma_control", "drone_control",
                                          "disruptor_control"};

void setActive(const char* id, bool flag) { SETWIDGETACTIVE(id, flag ? -1 : 0); }
void showWeaponButtons(bool flag) {
  for (const char* id : WEAPONBUTTONS) setActive(id, flag);
}

GAMESTATE& match() { return OPERATIONSSTATE.CLIENTGAMESTATE; }
std::string& status() { return OPERATIONSSTATE.OPERATIONSSTATUSTEXT; }
int64_t activeShip() { return OPERATIONSGETACTIVEPARTICIPANT(match().OPERATIONS, match()); }

bool weaponActive() { return OPERATIONSSTATE.WEAPONCONTROLMODE != WEAPONCONTROL_NONE; }
bool scanActive() { return OPERATIONSSTATE.SCANTARGETING != 0; }

void refuse(const std::string& text) {
  status() = text;
  SOUNDEFFECTSPLAYCUE(SOUNDCUEREFUSED);
}

bool answeredByOrder(std::string_view id) {
  return id == "repair_deflectors" || id == "relinquish" || id == "skip_remaining";
}

bool anySubMode() {
  return weaponActive() || scanActive() || OPERATIONSSTATE.OPERATIONSDEPLOYMENTMODE != OPERATIONSDEPLOYMENTNONE ||
         OPERATIONSSTATE.OPERATIONSTRACTORMODE != OPERATIONSTRACTORNONE || OPERATIONSSTATE.OPERATIONSTRANSPORTERTEAMMODE != OPERATIONSTEAMNONE ||
         OPERATIONSSTATE.OPERATIONSMOVEMENTTARGETINGMODE != OPERATIONSMOVEMENTTARGETINGNONE ||
         OPERATIONSSTATE.CAMPAIGNACTIONMODE != CAMPAIGNACTIONNONE;
}

// Why the command bar does not offer a key's button while no targeting
// control runs, said as the missing button would have said it: no acting
// ship, or what the order itself lacks.
void refuseKey(std::string_view id) {
  if (activeShip() < 0) return refuse("No ship is acting now.");
  // Sensors that see nothing leave every weapon and the scan without a
  // contact: that, not the distance, is what the player must change.
  const SENSORSTATE sensors = GAMEGETSHIPSENSORSTATE(match(), activeShip());
  for (const WEAPONORDER& w : WEAPONORDERS)
    if (id == w.ID) {
      if (CLIENTACTIVESHIPWEAPONROUNDS(match(), w.KIND) <= 0) return refuse(CLIENTWEAPONUNAVAILABLESTATUS(w.KIND));
      return refuse(sensors != SENSORS_WORKING
                        ? CLIENTWEAPONREFUSALSTATUS(w.KIND, WEAPONTARGET_NOSENSORS, sensors, std::string())
                        : CLIENTWEAPONNOTARGETSTATUS(w.KIND));
    }
  int64_t range = 0;
  if (id == "move_control") return refuse("No movement is available this subturn.");
  if (id == "sensor_scan" && sensors != SENSORS_WORKING) return refuse(CLIENTSENSORSTATESTATUS(sensors));
  if (id == "sensor_scan")
    return refuse(CLIENTPRESENTATIONTERM("No contact is within array range.", "No contact is within sensor range."));
  if (id == "tractor_control" && GAMEGETACTIVETRACTORRANGE(match(), range))
    return refuse(CLIENTPRESENTATIONTERM("No stable contact is within range of the tow field.",
                                         "No stable contact is within range of the tractor beam."));
  if (id == "tractor_control")
    return refuse(CLIENTPRESENTATIONTERM("The tow field is not powered and operational.",
                                         "The tractor beam is not powered and operational."));
  if (id == "photon_commit") return refuse("Transport teams require a powered, functioning transporter.");
  refuse("That order is not available now.");
}

// A button fires when it was clicked or its shortcut came this frame, and
// only for a ship the local player commands (the gate's words say why not).
// A key stands for its button: while no targeting control runs it acts only
// when the command bar offers that button; while one runs the orders' own
// exclusions answer it, as they answer the buttons that control leaves. The
// click is taken either way, so that it does not wait for a later frame.
bool fires(const char* id, int64_t shortcut) {
  const bool pressed = GUI_BUTTONPRESSED(id);
  if (!pressed && (shortcut == OPERATIONSSHORTCUTNONE || OPERATIONSSTATE.OPERATIONSFRAME.COMMANDSHORTCUT != shortcut))
    return false;
  if (const std::string gate = CLIENTCOMMANDREFUSAL(match(), activeShip()); !gate.empty()) {
    refuse(gate);
    return false;
  }
  // Damage control and the handoffs open nothing the bar does not offer:
  // their own refusals answer for a ship that cannot use them.
  if (pressed || anySubMode() || CLIENTCOMMANDBAROFFERS(id) || answeredByOrder(id)) return true;
  refuseKey(id);
  return false;
}

// Tractor.
void tractorOrder() {
  if (!fires("tractor_control", OPERATIONSSHORTCUTTRACTOR)) return;
  CLIENTCLEARMOVEMENTTARGETING();
  int64_t range = 0;
  if (OPERATIONSSTATE.OPERATIONSTRACTORMODE != OPERATIONSTRACTORNONE) {
    OPERATIONSSTATE.OPERATIONSTRACTORMODE = OPERATIONSTRACTORNONE;
    OPERATIONSSTATE.OPERATIONSTRACTORTARGETOBJECTINDEX = -1;
    status() = CLIENTPRESENTATIONTERM("Tow field movement cancelled.", "Tractor beam movement cancelled.");
    SOUNDEFFECTSPLAYCUE(SOUNDCUECANCEL);
  } else if (weaponActive() || scanActive() || OPERATIONSSTATE.OPERATIONSDEPLOYMENTMODE != OPERATIONSDEPLOYMENTNONE ||
             OPERATIONSSTATE.OPERATIONSTRANSPORTERTEAMMODE != OPERATIONSTEAMNONE) {
    status() = "Cancel the current targeting control before using the tractor.";
    SOUNDEFFECTSPLAYCUE(SOUNDCUEREFUSED);
  } else if (GAMEGETACTIVETRACTORRANGE(match(), range)) {
    OPERATIONSSTATE.OPERATIONSTRACTORMODE = OPERATIONSTRACTORCHOOSECONTACT;
    OPERATIONSSTATE.OPERATIONSTRACTORTARGETOBJECTINDEX = -1;
    OPERATIONSSTATE.CAMPAIGNACTIONMODE = CAMPAIGNACTIONNONE;
    status() = CLIENTPRESENTATIONTERM("Tow field ready. Select a contact within range ",
                                      "Tractor beam ready. Select a contact within range ") +
               std::to_string(range) + ".";
    SOUNDEFFECTSPLAYCUE(SOUNDCUEACKNOWLEDGE);
  } else {
    status() = CLIENTPRESENTATIONTERM("The tow field is not powered and operational.",
                                      "The tractor beam is not powered and operational.");
    SOUNDEFFECTSPLAYCUE(SOUNDCUEREFUSED);
  }
}

// Sensor scan; no cue either way.
void scanOrder() {
  if (!fires("sensor_scan", OPERATIONSSHORTCUTSCAN)) return;
  CLIENTCLEARMOVEMENTTARGETING();
  if (!scanActive() && !weaponActive() && OPERATIONSSTATE.OPERATIONSTRACTORMODE == OPERATIONSTRACTORNONE) {
    OPERATIONSSTATE.SCANTARGETING = -1;
    status() = CLIENTSCANACTIVESTATUS();
    showWeaponButtons(false);
    setActive("photon_commit", false);
  } else {
    // A weapon control or a tractor keeps running: only the scan is reported.
    OPERATIONSSTATE.SCANTARGETING = 0;
    status() = CLIENTSCANCANCELLEDSTATUS();
    showWeaponButtons(true);
  }
}

// Campaign actions, while a campaign's turn is open. Every button is
// polled in every frame, so that a click never waits for a later one.
void campaignOrders() {
  const bool chart = GUI_BUTTONPRESSED("ops_campaign_chart");
  const bool toggle = GUI_BUTTONPRESSED("campaign_actions_toggle");
  const bool scan = GUI_BUTTONPRESSED("campaign_scan");
  const bool hail = GUI_BUTTONPRESSED("campaign_hail");
  const bool reply = GUI_BUTTONPRESSED("campaign_reply");
  const bool tow = GUI_BUTTONPRESSED("campaign_tow");
  const bool transfer = GUI_BUTTONPRESSED("campaign_transfer");
  const bool dock = GUI_BUTTONPRESSED("campaign_dock");
  if (!PRESENTATION.CAMPAIGNACTIVE || match().TURNCOMPLETE) return;
  if (const std::string gate = CLIENTCOMMANDREFUSAL(match(), activeShip());
      !gate.empty() && (scan || hail || reply || tow || transfer || dock)) {
    refuse(gate);
    return;
  }
  const bool paced = CLIENTUSESCAMPAIGNPACING();
  CAMPAIGNACTION action = CAMPAIGNACTIONNONE;
  if (chart && paced) {
    SCREENSTATE.CAMPAIGNCHARTRETURNSCREEN = SCREENOPERATIONS;
    CLIENT.CAMPAIGNCHARTSTATUS.clear();
    CLIENT.CURRENTSCREEN = SCREENCAMPAIGNCHART;
  } else if (toggle) {
    CLIENT.CAMPAIGNACTIONSOPEN = OPERATIONSSTATE.FRAME.FRAMESTARTCAMPAIGNACTIONS ? 0 : -1;
  } else if (OPERATIONSSTATE.FRAME.FRAMESTARTCAMPAIGNACTIONS && INPUT_KEYPRESSED(SCANCODE_ESCAPE)) {
    CLIENT.CAMPAIGNACTIONSOPEN = 0;
  } else if (scan) {
    action = CAMPAIGNACTIONSCAN;
    status() = "Campaign scan ready: select a contact on the map.";
  } else if (hail) {
    action = CAMPAIGNACTIONHAIL;
    status() = "Hail ready: select a contact on the map.";
  } else if (reply && paced) {
    CLIENT.CAMPAIGNACTIONSOPEN = 0;
    OPERATIONSSTATE.CAMPAIGNACTIONMODE = CAMPAIGNACTIONNONE;
    // A refusal sounds its cue and writes its status line.
    (void)CLIENTREPLYONCAMPAIGNCHANNEL(match(), status(), OPERATIONSSTATE.COMMANDSEQUENCE);
  } else if (reply) {
    action = CAMPAIGNACTIONREPLY;
    status() = "Select the contact on the open channel.";
  } else if (tow) {
    action = CAMPAIGNACTIONTOW;
    status() = "Tow ready: select a contact on the map.";
  } else if (transfer) {
    action = CAMPAIGNACTIONTRANSFER;
    status() = "Transfer ready: select a contact on the map.";
  } else if (dock) {
    action = CAMPAIGNACTIONDOCK;
    status() = "Dock ready: select a contact on the map.";
  }
  if (action == CAMPAIGNACTIONNONE) return;
  // Weapon control, scan and transporter team targeting stay as they are.
  CLIENT.CAMPAIGNACTIONSOPEN = 0;
  CLIENTCLEARMOVEMENTTARGETING();
  OPERATIONSSTATE.OPERATIONSDEPLOYMENTMODE = OPERATIONSDEPLOYMENTNONE;
  OPERATIONSSTATE.OPERATIONSTRACTORMODE = OPERATIONSTRACTORNONE;
  OPERATIONSSTATE.OPERATIONSTRACTORTARGETOBJECTINDEX = -1;
  OPERATIONSSTATE.CAMPAIGNACTIONMODE = action;
}

// The five weapon controls: begin one, or cancel what runs.
void weaponOrders() {
  for (const WEAPONORDER& w : WEAPONORDERS) {
    if (!fires(w.ID, w.SHORTCUT)) continue;
    CLIENTCLEARMOVEMENTTARGETING();
    if (!scanActive() && !weaponActive() && OPERATIONSSTATE.OPERATIONSTRACTORMODE == OPERATIONSTRACTORNONE) {
      if (BEGINSELECTEDWEAPONCONTROL(match(), w.KIND, status(), OPERATIONSSTATE.COMMANDSEQUENCE)) {
        OPERATIONSSTATE.WEAPONCONTROLMODE = WEAPONCONTROLOFKIND(w.KIND);
        status() = CLIENTWEAPONACTIVESTATUS(w.KIND);
        for (const char* id : WEAPONBUTTONS)
          if (std::string(id) != w.ID) setActive(id, false);
        setActive("repair_deflectors", false);
        setActive("photon_commit", true);
      } else {
        status() = CLIENTWEAPONUNAVAILABLESTATUS(w.KIND);
      }
    } else {
      // Whichever weapon control runs ends (or else the scan); none starts.
      CLIENTCANCELTARGETINGORSCAN(match(), OPERATIONSSTATE.WEAPONCONTROLMODE, OPERATIONSSTATE.SCANTARGETING, status(),
                                  OPERATIONSSTATE.COMMANDSEQUENCE);
      setActive("photon_commit", false);
      for (const char* id : WEAPONBUTTONS)
        if (std::string(id) != w.ID) setActive(id, true);
      setActive("repair_deflectors", true);
    }
  }
}

// Commits the fire of the running weapon control.
void commitFire() {
  WEAPONKIND kind = WEAPON_PULSER;
  const bool controlled = WEAPONKINDOFCONTROL(OPERATIONSSTATE.WEAPONCONTROLMODE, kind);
  const bool network = PRESENTATION.MULTIPLAYERMATCHACTIVE != 0;
  const bool campaign = PRESENTATION.CAMPAIGNACTIVE != 0;
  // A joined player's commit is only submitted: the rounds are the host's
  // to count, and the command path's "sent" text stays until the host's
  // state arrives. Where the commit was applied (here or by the host's
  // authority) the executor counted what it fired.
  const bool submitted = network && PRESENTATION.MULTIPLAYERHOSTROLE == 0;
  int64_t rounds = 0;
  // A mode no control has leaves no weapon: the command goes with a number
  // no weapon has, which the executor refuses in its own words.
  const bool accepted =
      controlled ? APPLYWEAPONPLANCOMMAND(match(), kind, -1, WEAPONACTION_COMMIT, status(), OPERATIONSSTATE.COMMANDSEQUENCE,
                                          &rounds)
                 : APPLYCLIENTCOMMAND(match(), {.KIND = COMMAND_WEAPON, .TARGET = -1, .VALUE1 = -1, .VALUE2 = WEAPONACTION_COMMIT},
                                      status(), OPERATIONSSTATE.COMMANDSEQUENCE, nullptr, nullptr, &rounds);
  if (accepted && submitted) rounds = 1;
  if (rounds < 1) {
    // A refusal was sounded on the command path already.
    status() = "Allocate at least one weapon round before committing.";
    if (accepted) SOUNDEFFECTSPLAYCUE(SOUNDCUEREFUSED);
    return;
  }
  // In a campaign the command path's text stays.
  if (!campaign && !submitted) status() = CLIENTWEAPONRESOLVEDSTATUS(kind, rounds);
  OPERATIONSSTATE.WEAPONCONTROLMODE = WEAPONCONTROL_NONE;
  setActive("photon_commit", false);
  showWeaponButtons(true);
  setActive("repair_deflectors", true);
}

// The commit button: the running weapon control's fire, or else the
// transporter teams' control (opened, or cancelled when it runs).
void commitOrTeamOrder() {
  // The transporter teams' key stands for the button only while no weapon
  // control runs.
  if (!fires("photon_commit", weaponActive() ? OPERATIONSSHORTCUTNONE : OPERATIONSSHORTCUTTRANSPORTER)) return;
  CLIENTCLEARMOVEMENTTARGETING();
  if (weaponActive()) {
    commitFire();
  } else if (OPERATIONSSTATE.OPERATIONSTRANSPORTERTEAMMODE != OPERATIONSTEAMNONE) {
    OPERATIONSSTATE.OPERATIONSTRANSPORTERTEAMMODE = OPERATIONSTEAMNONE;
    OPERATIONSSTATE.OPERATIONSTRANSPORTERTEAMPOINTS = 0;
    status() = "Transport team targeting cancelled.";
    SOUNDEFFECTSPLAYCUE(SOUNDCUECANCEL);
  } else if (TRANSPORTERTEAMOPEN(match())) {
    OPERATIONSSTATE.OPERATIONSDEPLOYMENTMODE = OPERATIONSDEPLOYMENTNONE;
    OPERATIONSSTATE.CAMPAIGNACTIONMODE = CAMPAIGNACTIONNONE;
    OPERATIONSSTATE.SCANTARGETING = 0;
    status() = "Transport team control ready. Choose a team.";
    SOUNDEFFECTSPLAYCUE(SOUNDCUEACKNOWLEDGE);
  } else {
    status() = "Transport teams require a powered, functioning transporter.";
    SOUNDEFFECTSPLAYCUE(SOUNDCUEREFUSED);
  }
}

// Movement: begin choosing a destination, or cancel the one being chosen.
void moveOrder() {
  if (!fires("move_control", OPERATIONSSHORTCUTMOVE) && !fires("move_control", OPERATIONSSHORTCUTIMPULSE)) return;
  if (OPERATIONSSTATE.OPERATIONSMOVEMENTTARGETINGMODE != OPERATIONSMOVEMENTTARGETINGNONE) {
    CLIENTCLEARMOVEMENTTARGETING();
    status() = "Movement destination cancelled.";
    SOUNDEFFECTSPLAYCUE(SOUNDCUECANCEL);
    return;
  }
  if (weaponActive() || scanActive() || OPERATIONSSTATE.OPERATIONSDEPLOYMENTMODE != OPERATIONSDEPLOYMENTNONE ||
      OPERATIONSSTATE.OPERATIONSTRACTORMODE != OPERATIONSTRACTORNONE || OPERATIONSSTATE.OPERATIONSTRANSPORTERTEAMMODE != OPERATIONSTEAMNONE ||
      OPERATIONSSTATE.CAMPAIGNACTIONMODE != CAMPAIGNACTIONNONE) {
    status() = "Cancel the current targeting control before moving.";
    SOUNDEFFECTSPLAYCUE(SOUNDCUEREFUSED);
    return;
  }
  if (!CLIENTADVANCECAMPAIGNWATCH(match(), status(), OPERATIONSSTATE.COMMANDSEQUENCE, true)) return;
  SOUNDEFFECTSPLAYCUE(CLIENTBEGINMOVEMENTTARGETING(match(), status()) ? SOUNDCUEACKNOWLEDGE : SOUNDCUEREFUSED);
}

// Damage control: open the repair plan, or say why the ship cannot repair.
void damageControlOrder() {
  if (!fires("repair_deflectors", OPERATIONSSHORTCUTDAMAGECONTROL)) return;
  CLIENTCLEARMOVEMENTTARGETING();
  const int64_t ship = activeShip();
  const GAMEDAMAGECONTROLAVAILABILITY availability = GAMEGETDAMAGECONTROLAVAILABILITY(match(), ship);
  if (availability == DAMAGECONTROL_AVAILABLE && DAMAGECONTROLOPEN(match(), ship)) {
    OPERATIONSFEEDBACKINITIALIZE(OPERATIONSSTATE.OPERATIONSFEEDBACK);
    SETOPERATIONSFEEDBACKWIDGETSACTIVE(false);
    TRANSPORTERTEAMCLOSE();
    OPERATIONSSTATE.OPERATIONSDEPLOYMENTMODE = OPERATIONSDEPLOYMENTNONE;
    OPERATIONSSTATE.OPERATIONSTRACTORMODE = OPERATIONSTRACTORNONE;
    OPERATIONSSTATE.OPERATIONSTRACTORTARGETOBJECTINDEX = -1;
    OPERATIONSSTATE.OPERATIONSTRANSPORTERTEAMMODE = OPERATIONSTEAMNONE;
    OPERATIONSSTATE.OPERATIONSTRANSPORTERTEAMPOINTS = 0;
    OPERATIONSSTATE.CAMPAIGNACTIONMODE = CAMPAIGNACTIONNONE;
    status() = "Damage Control ready. Assign capacity across installed systems.";
    SOUNDEFFECTSPLAYCUE(SOUNDCUEACKNOWLEDGE);
    return;
  }
  const OPERATIONSFEEDBACKKIND kind = CLIENTDAMAGECONTROLFEEDBACKKIND(availability);
  if (kind != OPERATIONSPROMPTNOFEEDBACK && OPERATIONSFEEDBACKOPEN(OPERATIONSSTATE.OPERATIONSFEEDBACK, kind, ship))
    status() = OPERATIONSFEEDBACKMESSAGE(kind, CLIENTUSESORIGINALDATA());
  else
    status() = "Damage Control is unavailable for this ship.";
  SOUNDEFFECTSPLAYCUE(SOUNDCUEREFUSED);
}

// Relinquish, and skip the rest of the turn (under campaign pacing the watch
// finishes the turn of every ship instead, asking first when that gives up
// another ship's turn).
void handoffOrders() {
  if (fires("relinquish", OPERATIONSSHORTCUTRELINQUISH)) OPERATIONSHANDOFFORDER(OPERATIONSPROMPTRELINQUISH);
  if (!fires("skip_remaining", OPERATIONSSHORTCUTSKIP)) return;
  if (!CLIENTUSESCAMPAIGNPACING()) {
    OPERATIONSHANDOFFORDER(OPERATIONSPROMPTSKIP);
    return;
  }
  if (CLIENTWATCHENDSOTHERSTURNS(match(), activeShip())) {
    OPERATIONSHANDOFFORDER(OPERATIONSPROMPTWATCH);
    return;
  }
  CLIENTCLEARMOVEMENTTARGETING();
  // The watch writes its status line either way.
  (void)CLIENTADVANCECAMPAIGNWATCH(match(), status(), OPERATIONSSTATE.COMMANDSEQUENCE, false);
}

}  // namespace

void OPERATIONSACTIONBUTTONS() {
  tractorOrder();
  scanOrder();
  campaignOrders();
  if (CLIENT.CURRENTSCREEN != SCREENOPERATIONS) return;  // the chart took the screen
  weaponOrders();
  commitOrTeamOrder();
  moveOrder();
  damageControlOrder();
  handoffOrders();
}
