// Command availability and the sub-modes' action widgets (see availability.h).
#include "client/operations/availability.h"

#include <string_view>

#include "client/clientshared.h"
#include "client/operations/captions.h"
#include "client/operations/commandslots.h"
#include "client/operations/operationsstate.h"
#include "client/operations/orderpath.h"
#include "client/presentation/presentationstate.h"
#include "client/presentation/vocabulary.h"
#include "client/presentation/widgetaccess.h"
#include "gui/core/widget.h"
#include "rules/rules.h"

namespace {

// Decides which command buttons the operations screen shows, what they say and whether they take a
// press. A refresh runs in two passes over the same widgets: the first resets captions and shows
// the buttons of the running sub-mode, or a broad set when none runs; the second narrows that set
// by what the rules allow the active ship. The passes share no variables, only the widgets' own
// state, so their order matters. Showing and enabling are separate switches, and a command counts
// as offered only when both are on.
void setActive(std::string_view id, bool flag) { SETWIDGETACTIVE(id, flag ? -1 : 0); }

// The command bar's buttons, and those the turn flow enables as one.
const char* const ACTIONIDS[] = {
    "damage_active",     "pulser_control", "plasma_control", "drone_control",     "disruptor_control",
    "sensor_scan",       "deploy_mine",    "deploy_countermeasure", "tractor_control", "move_control",
    "photon_commit",     "repair_deflectors", "relinquish",  "skip_remaining",    "return_simcon",
};
// Not the same set as ACTIONIDS: return_simcon is missing here, so disabling the commands leaves
// it as it was, while the ops_ buttons are enabled and disabled with the rest.
const char* const ENABLEDIDS[] = {
    "damage_active",   "pulser_control",    "plasma_control", "drone_control",  "disruptor_control",
    "sensor_scan",     "deploy_mine",       "deploy_countermeasure", "tractor_control", "ops_campaign_chart",
    "ops_decide",
    "ops_tag",         "ops_grid",          "ops_status",     "move_control",   "photon_commit",
    "repair_deflectors", "relinquish",      "skip_remaining",
};

// The weapon buttons by the rules' weapon kind (the control a mode names
// leads to its kind: WEAPONKINDOFCONTROL).
constexpr const char* WEAPONBUTTONOFKIND[5] = {"pulser_control", "disruptor_control", "damage_active",
                                               "drone_control", "plasma_control"};
// WEAPONBUTTONOFKIND is indexed by these numbers. Renumbering a kind without reordering the table
// would put the cancel caption on another weapon's button, so the build stops instead.
static_assert(WEAPONKINDNUMBER(WEAPON_PULSER) == 0 && WEAPONKINDNUMBER(WEAPON_DISRUPTOR) == 1 &&
              WEAPONKINDNUMBER(WEAPON_PHOTON) == 2 && WEAPONKINDNUMBER(WEAPON_DRONE) == 3 &&
              WEAPONKINDNUMBER(WEAPON_PLASMA) == 4);

}  // namespace

// The captions are rewritten on each call because a sub-mode overwrites some of them; without the
// reset a cancel caption would outlive its mode. The branches form one chain, so if several modes
// were set at once, the first in the order tractor, deployment, team, scan, weapon would win.
void UPDATEOPERATIONSMODEWIDGETVISIBILITY(WEAPONCONTROL weaponmode, bool scantargeting, OPERATIONSDEPLOYMENTSUBMODE deploymentmode,
                                          OPERATIONSTEAMSUBMODE transporterteammode, OPERATIONSTRACTORSUBMODE tractormode) {
  // Captions.
  SETBUTTONCAPTION("damage_active", CLIENTWEAPONCAPTION(WEAPON_PHOTON));
  SETBUTTONCAPTION("pulser_control", CLIENTWEAPONCAPTION(WEAPON_PULSER));
  SETBUTTONCAPTION("disruptor_control", CLIENTWEAPONCAPTION(WEAPON_DISRUPTOR));
  SETBUTTONCAPTION("plasma_control", CLIENTWEAPONCAPTION(WEAPON_PLASMA));
  SETBUTTONCAPTION("drone_control", CLIENTWEAPONCAPTION(WEAPON_DRONE));
  SETBUTTONCAPTION("sensor_scan", CLIENTSCANCAPTION());
  SETBUTTONCAPTION("deploy_mine", CLIENTMINEDEPLOYMENTCAPTION());
  SETBUTTONCAPTION("deploy_countermeasure", CLIENTCOUNTERMEASUREDEPLOYMENTCAPTION());
  SETBUTTONCAPTION("tractor_control", CLIENTPRESENTATIONTERM("Tow Field Move", "Tractor Beam"));
  // This button serves two commands: it stands for the transporter teams here and becomes the fire
  // commit while a weapon mode runs.
  SETBUTTONCAPTION("photon_commit", "Transport Teams");
  SETBUTTONCAPTION("repair_deflectors", CLIENTPRESENTATIONTERM("Repair Systems", "Damage Control"));
  // Every sub-mode button hidden, damage control shown.
  for (const char* id : {"damage_active", "pulser_control", "disruptor_control", "plasma_control", "drone_control",
                         "sensor_scan", "move_control", "deploy_mine", "deploy_countermeasure", "tractor_control",
                         "photon_commit"})
    setActive(id, false);
  // Shown by default; the branches that must not offer it hide it again, while scan targeting and
  // the idle case leave it.
  setActive("repair_deflectors", true);
  // The running sub-mode's buttons.
  if (tractormode != OPERATIONSTRACTORNONE) {
    SETBUTTONCAPTION("tractor_control", CLIENTPRESENTATIONTERM("Cancel Tow Move", "Cancel Tractor"));
    setActive("tractor_control", true);
    setActive("repair_deflectors", false);
  } else if (deploymentmode == OPERATIONSDEPLOYMENTMINE || deploymentmode == OPERATIONSDEPLOYMENTPOD) {
    const char* id = deploymentmode == OPERATIONSDEPLOYMENTMINE ? "deploy_mine" : "deploy_countermeasure";
    SETBUTTONCAPTION(id, CLIENTDEPLOYMENTCANCELCAPTION());
    setActive(id, true);
    setActive("repair_deflectors", false);
  } else if (transporterteammode != OPERATIONSTEAMNONE) {
    SETBUTTONCAPTION("photon_commit", "Cancel Team");
    setActive("photon_commit", true);
    setActive("repair_deflectors", false);
  } else if (scantargeting) {
    SETBUTTONCAPTION("sensor_scan", CLIENTSCANCANCELCAPTION());
    setActive("sensor_scan", true);
  } else if (WEAPONKIND kind = WEAPON_PULSER; WEAPONKINDOFCONTROL(weaponmode, kind)) {
    // The condition above has filled in kind; its starting value is only a placeholder. For
    // WEAPON_DRONE the number is 3, so drone_control turns into the cancel button and stands
    // beside "Commit Fire".
    const char* id = WEAPONBUTTONOFKIND[WEAPONKINDNUMBER(kind)];
    SETBUTTONCAPTION("photon_commit", "Commit Fire");
    SETBUTTONCAPTION(id, CLIENTWEAPONCANCELCAPTION(kind));
    setActive("photon_commit", true);
    setActive(id, true);
    setActive("repair_deflectors", false);
  } else {
    // A provisional set, cut down by UPDATEOPERATIONSCOMMANDAVAILABILITY. The move button is not
    // in it and stays hidden until that function shows it.
    for (const char* id : {"damage_active", "pulser_control", "disruptor_control", "plasma_control", "drone_control",
                           "sensor_scan", "deploy_mine", "deploy_countermeasure", "photon_commit", "tractor_control"})
      setActive(id, true);
  }
}

void SETOPERATIONSACTIONWIDGETSACTIVE(bool flag) {
  for (const char* id : ACTIONIDS) setActive(id, flag);
  // These two are only ever hidden here; passing true does not bring them back, so whoever wants
  // them must show them separately.
  if (!flag) setActive("ops_campaign_chart", false);
  if (!flag) setActive("ops_decide", false);
}

// Changes only whether the buttons respond, not whether they show. An id without a widget is
// skipped.
void SETOPERATIONSACTIONWIDGETSENABLED(bool flag) {
  for (const char* id : ENABLEDIDS)
    if (WIDGET_STRUCT_* w = GUI_FINDWIDGET(id)) (void)GUI_SETENABLED(w, flag ? -1 : 0);  // found just before
}

// False for an id that has no widget, and for a button that is shown but disabled.
bool CLIENTCOMMANDBAROFFERS(std::string_view id) {
  const WIDGET_STRUCT_* w = GUI_FINDWIDGET(id);
  return w && w->VISIBLE && w->ENABLED;
}

// Expects UPDATEOPERATIONSMODEWIDGETVISIBILITY to have run just before, since with a sub-mode
// running it returns without touching that function's choice.
void UPDATEOPERATIONSCOMMANDAVAILABILITY(const GAMESTATE& match, WEAPONCONTROL weaponmode, bool scantargeting,
                                         OPERATIONSDEPLOYMENTSUBMODE deploymentmode, OPERATIONSTEAMSUBMODE transporterteammode, OPERATIONSTRACTORSUBMODE tractormode,
                                         OPERATIONSMOVEMENTTARGETINGSUBMODE movementtargeting) {
  // The range check comes first because the index is used on match.SHIPS further down; a negative
  // value or one equal to SHIPCOUNT ends in the hidden bar.
  const int64_t ship = OPERATIONSGETACTIVEPARTICIPANT(match.OPERATIONS, match);
  // Another player's ship gets no command of this program's.
  if (ship < 0 || ship >= match.SHIPCOUNT || !CLIENTLOCALCOMMANDSSHIP(match, ship)) {
    SETOPERATIONSACTIONWIDGETSACTIVE(false);
    return;
  }
  // Tested before the other sub-modes, which the visibility pass knows but this one it does not:
  // that pass has just shown the idle set, so everything is hidden again except the move button.
  if (movementtargeting != OPERATIONSMOVEMENTTARGETINGNONE) {
    SETOPERATIONSACTIONWIDGETSACTIVE(false);
    setActive("move_control", true);
    return;
  }
  if (weaponmode != WEAPONCONTROL_NONE || scantargeting || deploymentmode != OPERATIONSDEPLOYMENTNONE || transporterteammode != OPERATIONSTEAMNONE || tractormode != OPERATIONSTRACTORNONE) return;
  // With campaign pacing the button shows without asking the rules; otherwise either kind of move
  // is enough.
  setActive("move_control",
            CLIENTUSESCAMPAIGNPACING() || GAMECANACTIVESHIPIMPULSEMOVE(match) || GAMECANACTIVESHIPMOVE(match));
  setActive("damage_active", CLIENTACTIVESHIPCANFIREWEAPON(match, WEAPON_PHOTON));
  setActive("pulser_control", CLIENTACTIVESHIPCANFIREWEAPON(match, WEAPON_PULSER));
  setActive("disruptor_control", CLIENTACTIVESHIPCANFIREWEAPON(match, WEAPON_DISRUPTOR));
  setActive("plasma_control", CLIENTACTIVESHIPCANFIREWEAPON(match, WEAPON_PLASMA));
  setActive("drone_control", CLIENTACTIVESHIPCANFIREWEAPON(match, WEAPON_DRONE));
  setActive("sensor_scan", CLIENTACTIVESHIPCANSCAN(match));
  setActive("tractor_control", CLIENTACTIVESHIPCANTRACTOR(match));
  setActive("repair_deflectors", GAMEGETDAMAGECONTROLAVAILABILITY(match, ship) == DAMAGECONTROL_AVAILABLE);
  int64_t range = 0;
  // The call both answers and fills in range, and both must agree: a true answer with range 0
  // still hides the button.
  setActive("photon_commit", GAMEGETACTIVETRANSPORTERRANGE(match, range) && range > 0);
  // Cleared so that the teams' range cannot pass for a deployment range.
  range = 0;
  // Mines and countermeasures draw on one stock, so they appear and vanish together: range 3 with
  // a stock of 1 shows both, a stock of 0 hides both.
  const bool deploy = GAMEGETACTIVETRANSPORTERDEPLOYMENTRANGE(match, range) && range > 0 &&
                      match.SHIPS[ship].DEPLOYSTOCK > 0;
  setActive("deploy_mine", deploy);
  setActive("deploy_countermeasure", deploy);
}

// The order is fixed: run the other way round, the visibility pass would show commands again that
// the rules had just ruled out.
void UPDATEOPERATIONSCOMMANDWIDGETS(const GAMESTATE& match) {
  const CLIENTOPERATIONSSTATE& o = OPERATIONSSTATE;
  UPDATEOPERATIONSMODEWIDGETVISIBILITY(o.WEAPONCONTROLMODE, o.SCANTARGETING != 0, o.OPERATIONSDEPLOYMENTMODE,
                                       o.OPERATIONSTRANSPORTERTEAMMODE, o.OPERATIONSTRACTORMODE);
  UPDATEOPERATIONSCOMMANDAVAILABILITY(match, o.WEAPONCONTROLMODE, o.SCANTARGETING != 0, o.OPERATIONSDEPLOYMENTMODE,
                                      o.OPERATIONSTRANSPORTERTEAMMODE, o.OPERATIONSTRACTORMODE,
                                      o.OPERATIONSMOVEMENTTARGETINGMODE);
}
