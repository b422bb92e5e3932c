/*
 * Turns the frame's map click, right press and deployment buttons into orders for the acting ship.
 * CLIENTOPERATIONSMAPTARGETING checks that orders may be given, handles the buttons, converts the
 * pointer into a world point and hands it to the handler of the first running sub-mode. The
 * handlers share OPERATIONSSTATE: they read the mode, look for a contact near the point, issue a
 * command and then end the mode or leave it waiting. It relies on frame values that the input
 * stage has filled earlier in the same frame.
 */
#include "client/operations/maptargeting.h"

#include <string>

#include "client/operations/availability.h"
#include "client/clientshared.h"
#include "client/operations/captions.h"
#include "client/operations/commandslots.h"
#include "client/operations/commandbar.h"
#include "client/operations/contacts.h"
#include "client/operations/mapbar.h"
#include "client/operations/framevalues.h"
#include "client/operations/mapcamera.h"
#include "client/operations/movementtargeting.h"
#include "client/operations/noticequeue.h"
#include "client/operations/operationsstate.h"
#include "client/operations/orderpath.h"
#include "client/operations/sensorreport.h"
#include "client/presentation/presentationstate.h"
#include "client/presentation/soundeffects.h"
#include "client/presentation/vocabulary.h"
#include "client/presentation/widgetaccess.h"
#include "gui/core/button.h"
#include "platform/input.h"
#include "rules/rules.h"

namespace {

// In world units, not pixels, so the area a click catches on the screen grows as the map is zoomed
// in.
constexpr double TARGETRADIUS = 24.0;

// One frame's pointer as the handlers take it. A click already includes allowed but a right press
// does not, so a handler that wants right presses only over the map has to test both.
struct CLICK {
  bool click;       // a new left press or tap over the interactive map
  bool rightpress;  // the right button went down this frame
  bool allowed;     // the pointer is over the interactive map
  double wx, wy;    // the world point under the pointer
};

// Sends one command built from the shared game state, status text and command sequence. Callers
// pass -1 for a ship or target they do not name. What x and y mean depends on the command: a world
// point for a tractor or deployment order, an offset from the ship for a move.
bool send(GAMECOMMANDKIND kind, int64_t ship, double x, double y, int64_t target, int64_t value1) {
  CLIENTOPERATIONSSTATE& c = OPERATIONSSTATE;
  return APPLYCLIENTCOMMAND(c.CLIENTGAMESTATE, {kind, ship, x, y, target, value1, 0}, c.OPERATIONSSTATUSTEXT,
                            c.COMMANDSEQUENCE);
}

// Replaces the status line, so the last message of a frame is the one that remains. SOUNDCUENONE
// changes the text silently.
void say(const std::string& text, SOUNDCUE cue) {
  OPERATIONSSTATE.OPERATIONSSTATUSTEXT = text;
  if (cue != SOUNDCUENONE) SOUNDEFFECTSPLAYCUE(cue);
}

// Gives 0 when there is no acting ship or its index lies outside the ship table, so captions can
// be built without a check of their own.
int64_t activeStock(const GAMESTATE& g) {
  const int64_t ship = OPERATIONSGETACTIVEPARTICIPANT(g.OPERATIONS, g);
  return ship >= 0 && ship < g.SHIPCOUNT && ship < GAMEMAXSHIPS ? g.SHIPS[ship].DEPLOYSTOCK : 0;
}

int64_t campaignSearch(const CLICK& k) {
  return CAMPAIGNFINDNEARESTTARGETSHIP(OPERATIONSSTATE.CLIENTGAMESTATE, k.wx, k.wy, TARGETRADIUS);
}

// Shared by Escape and the right press, so both ways out leave the same state and message.
void cancelMovement() {
  CLIENTCLEARMOVEMENTTARGETING();
  say(CLIENTPRESENTATIONTERM("Movement destination cancelled.", "Select Destination cancelled."), SOUNDCUECANCEL);
}

// Works as a toggle: pressing the button of the running mode cancels it, while pressing the other
// deployment button goes on to switch modes. Movement targeting is dropped first, whatever the
// outcome.
void deploymentButton(OPERATIONSDEPLOYMENTSUBMODE mode, const char* cancel, const std::string& caption, const char* refusal) {
  CLIENTOPERATIONSSTATE& c = OPERATIONSSTATE;
  CLIENTCLEARMOVEMENTTARGETING();
  if (OPERATIONSSTATE.OPERATIONSDEPLOYMENTMODE == mode) {
    OPERATIONSSTATE.OPERATIONSDEPLOYMENTMODE = OPERATIONSDEPLOYMENTNONE;
    say(cancel, SOUNDCUECANCEL);
    return;
  }
  // These modes may hold a half-made choice, so the player has to end them first. A campaign
  // action is not listed because it is simply replaced below.
  if (c.WEAPONCONTROLMODE != WEAPONCONTROL_NONE || c.SCANTARGETING || OPERATIONSSTATE.OPERATIONSTRACTORMODE != OPERATIONSTRACTORNONE ||
      OPERATIONSSTATE.OPERATIONSTRANSPORTERTEAMMODE != OPERATIONSTEAMNONE) {
    say("Cancel the current targeting control before deployment.", SOUNDCUEREFUSED);
    return;
  }
  int64_t range = 0;
  if (GAMEGETACTIVETRANSPORTERDEPLOYMENTRANGE(c.CLIENTGAMESTATE, range)) {
    OPERATIONSSTATE.OPERATIONSDEPLOYMENTMODE = mode;
    // The dispatcher tests campaign actions before deployments, so one left running would take the
    // click meant for the mine or pod.
    OPERATIONSSTATE.CAMPAIGNACTIONMODE = CAMPAIGNACTIONNONE;
    say(caption + " ready. Range " + std::to_string(range) + ", shared stock " +
            std::to_string(activeStock(c.CLIENTGAMESTATE)) + ".",
        SOUNDCUEACKNOWLEDGE);
    return;
  }
  say(refusal, SOUNDCUEREFUSED);
}

// Takes two clicks: the first locks a contact, the second names where it should go. A right press
// over the map abandons either step and forgets the contact.
void tractorInput(const CLICK& k) {
  GAMESTATE& g = OPERATIONSSTATE.CLIENTGAMESTATE;
  if (k.rightpress && k.allowed) {
    OPERATIONSSTATE.OPERATIONSTRACTORMODE = OPERATIONSTRACTORNONE;
    OPERATIONSSTATE.OPERATIONSTRACTORTARGETOBJECTINDEX = -1;
    say(CLIENTPRESENTATIONTERM("Tow field movement cancelled.", "Tractor beam movement cancelled."), SOUNDCUECANCEL);
    return;
  }
  if (!k.click) return;
  if (OPERATIONSSTATE.OPERATIONSTRACTORMODE == OPERATIONSTRACTORCHOOSECONTACT) {
    const int64_t t = GAMEFINDNEARESTACTIVETRACTORTARGET(g, k.wx, k.wy, TARGETRADIUS);
    if (t < 0) {
      // A miss keeps the mode, so the player can simply click again. A contact that the rules
      // refuse ends it.
      say("No stable contact is close enough to that selection.", SOUNDCUEREFUSED);
    } else if (const int64_t code = GAMEEVALUATEACTIVETRACTORTARGET(g, t); code == TRACTOR_ALLOWED) {
      OPERATIONSSTATE.OPERATIONSTRACTORTARGETOBJECTINDEX = t;
      OPERATIONSSTATE.OPERATIONSTRACTORMODE = OPERATIONSTRACTORCHOOSEDESTINATION;
      say("Contact locked. Select a destination within forty units.", SOUNDCUEACKNOWLEDGE);
    } else {
      OPERATIONSSTATE.OPERATIONSTRACTORMODE = OPERATIONSTRACTORNONE;
      OPERATIONSSTATE.OPERATIONSTRACTORTARGETOBJECTINDEX = -1;
      say(GAMECOMMANDTRACTORFAILUREMESSAGE(code), SOUNDCUEREFUSED);  // the rule that refused the lock
    }
    return;
  }
  // The locked contact has to be sent before it is reset to -1. The mode ends whether or not the
  // command is accepted, so another attempt starts with a new lock.
  send(COMMAND_TRACTOR, -1, k.wx, k.wy, OPERATIONSSTATE.OPERATIONSTRACTORTARGETOBJECTINDEX, 0);
  OPERATIONSSTATE.OPERATIONSTRACTORMODE = OPERATIONSTRACTORNONE;
  OPERATIONSSTATE.OPERATIONSTRACTORTARGETOBJECTINDEX = -1;
}

// The acting ship's own contact when the click is on it, else -1.
int64_t ownShipUnder(const CLICK& k) {
  const GAMESTATE& g = OPERATIONSSTATE.CLIENTGAMESTATE;
  const int64_t ship = OPERATIONSGETACTIVEPARTICIPANT(g.OPERATIONS, g);
  if (ship < 0 || ship >= g.SHIPCOUNT || ship >= GAMEMAXSHIPS) return -1;
  const int64_t own = g.SHIPS[ship].WORLDOBJECT;
  if (own < 0 || own >= g.WORLD.COUNT || own >= GAMEMAXOBJECTS) return -1;
  // Squares are compared, with the edge included: an offset of (24, 0) gives 576 against 576 and
  // still hits.
  const double dx = g.WORLD.OBJECTS[own].X - k.wx, dy = CLIENTCONTACTPLOTY(g, own) - k.wy;
  return dx * dx + dy * dy <= TARGETRADIUS * TARGETRADIUS ? own : -1;
}

// Maps the chosen action to a command and a success message, clears the action, then sends. The
// message is written beforehand so that text set during the send replaces it.
void campaignActionInput(const CLICK& k) {
  GAMESTATE& g = OPERATIONSSTATE.CLIENTGAMESTATE;
  int64_t t = campaignSearch(k);
  // The search passes over the acting ship; a click on it is still an
  // answer the player gave, and the rules refuse a tow, a transfer or a
  // dock to the ship itself in their own words.
  const CAMPAIGNACTION mode = OPERATIONSSTATE.CAMPAIGNACTIONMODE;
  if (k.click && t < 0 && (mode == CAMPAIGNACTIONTOW || mode == CAMPAIGNACTIONTRANSFER || mode == CAMPAIGNACTIONDOCK))
    t = ownShipUnder(k);
  // A click on empty space leaves the action running for another try.
  if (!k.click || t < 0) return;
  const std::string name = GAMEGETWORLDOBJECTTARGETNAME(g, t);
  std::string& status = OPERATIONSSTATE.OPERATIONSSTATUSTEXT;
  GAMECOMMANDKIND kind = COMMAND_NONE;
  int64_t value = 0;
  switch (OPERATIONSSTATE.CAMPAIGNACTIONMODE) {
    case CAMPAIGNACTIONSCAN:
      kind = COMMAND_SCAN;
      // Asked before sending, because the value is both the stage to send and the yardstick for
      // judging the result afterwards.
      value = GAMECOMMANDNEXTSCANSTAGE(g, 0, t);
      status = "Survey stage " + std::to_string(value) + " recorded for " + name + ".";
      break;
    case CAMPAIGNACTIONHAIL:
      kind = COMMAND_HAIL;
      // Hail and reply are the same command, told apart only by this value: -1 opens the channel,
      // 1 answers.
      value = -1;
      status = "Channel open with " + name + ".";
      break;
    case CAMPAIGNACTIONREPLY:
      kind = COMMAND_HAIL;
      value = 1;
      status = "Reply sent to " + name + ".";
      break;
    case CAMPAIGNACTIONTOW:
      kind = COMMAND_TOW;
      status = "Tow secured to " + name + ".";
      break;
    case CAMPAIGNACTIONTRANSFER:
      kind = COMMAND_TRANSFER;
      status = "Crew transferred to " + name + ".";
      break;
    case CAMPAIGNACTIONDOCK:
      kind = COMMAND_DOCK;
      status = "Docked at " + name + ".";
      break;
    default:
      break;
  }
  const CAMPAIGNACTION action = OPERATIONSSTATE.CAMPAIGNACTIONMODE;
  // Cleared before the send, so one click on a contact uses up the action even when the command is
  // refused.
  OPERATIONSSTATE.CAMPAIGNACTIONMODE = CAMPAIGNACTIONNONE;
  if (kind == COMMAND_NONE) return;
  // A stage below 1 means there is nothing left to survey, so no command goes out.
  if (action == CAMPAIGNACTIONSCAN && value < 1) {
    status = "The survey of this contact is complete.";
    return;
  }
  const std::string sent = status;
  // The outcome is refined only while the text is still the one written above; any other message
  // from the command path is kept. After sending stage 2, a next stage of 0 means complete and 2
  // means the reading did not advance. A 3 leaves "Survey stage 2 recorded" standing.
  if (send(kind, -1, 0.0, 0.0, t, value) && action == CAMPAIGNACTIONSCAN && status == sent) {
    const int64_t s = GAMECOMMANDNEXTSCANSTAGE(g, 0, t);
    if (s == 0)
      status = "Survey complete for " + name + ".";
    else if (s == value)
      status = "Reading still open. Pass the watch to another ship.";
  }
}

// Sends a repair or sabotage team with the points chosen earlier. Mode and points are cleared only
// on acceptance, so after a refusal the player can pick another ship without setting the points
// again.
void transporterTeamInput(const CLICK& k) {
  const int64_t t = campaignSearch(k);
  const GAMECOMMANDKIND kind =
      OPERATIONSSTATE.OPERATIONSTRANSPORTERTEAMMODE == OPERATIONSTEAMREPAIR ? COMMAND_DAMCONTRANSFER : COMMAND_SABOTAGE;
  if (k.click && t >= 0) {
    if (send(kind, -1, 0.0, 0.0, t, OPERATIONSSTATE.OPERATIONSTRANSPORTERTEAMPOINTS)) {
      OPERATIONSSTATE.OPERATIONSTRANSPORTERTEAMMODE = OPERATIONSTEAMNONE;
      OPERATIONSSTATE.OPERATIONSTRANSPORTERTEAMPOINTS = 0;
    }
  } else if (k.rightpress && k.allowed) {
    OPERATIONSSTATE.OPERATIONSTRANSPORTERTEAMMODE = OPERATIONSTEAMNONE;
    OPERATIONSSTATE.OPERATIONSTRANSPORTERTEAMPOINTS = 0;
    say("Transport team targeting cancelled.", SOUNDCUECANCEL);
  }
}

// Deploys at the clicked world point without naming a target. A refused position keeps the mode
// running, and the right press over the map ends it.
void deploymentInput(const CLICK& k) {
  if (k.click) {
    const OPERATIONSDEPLOYMENTSUBMODE mode = OPERATIONSSTATE.OPERATIONSDEPLOYMENTMODE;
    if (send(COMMAND_DEPLOY, -1, k.wx, k.wy, -1, mode == OPERATIONSDEPLOYMENTMINE ? HAZARDKINDMINE : HAZARDKINDPOD)) {
      // In a multiplayer match the text left by the command path stands. Otherwise the stock is
      // read after the send, so the figure reflects the deployment.
      if (!PRESENTATION.MULTIPLAYERMATCHACTIVE)
        OPERATIONSSTATE.OPERATIONSSTATUSTEXT =
            std::string(mode == OPERATIONSDEPLOYMENTMINE ? "Mine deployed. " : "Countermeasure pod deployed. ") +
            "Shared stock " + std::to_string(activeStock(OPERATIONSSTATE.CLIENTGAMESTATE)) + ".";
      OPERATIONSSTATE.OPERATIONSDEPLOYMENTMODE = OPERATIONSDEPLOYMENTNONE;
    }
  } else if (k.rightpress && k.allowed) {
    OPERATIONSSTATE.OPERATIONSDEPLOYMENTMODE = OPERATIONSDEPLOYMENTNONE;
    say("Deployment cancelled.", SOUNDCUECANCEL);
  }
}

// Declared ahead because scanMissed needs it before its definition.
int64_t nearestContact(const GAMESTATE& g, double x, double y);

std::string unresolvedReport() {
  return CLIENTPRESENTATIONTERM("Unable to resolve a survey report for that contact.",
                                "Unable to resolve a sensor report for that contact.");
}

// A click that finds no ship to scan: why, when it fell on something the
// array cannot read (beyond its range, or no clear return); the scan keeps
// waiting for another choice.
void scanMissed(const CLICK& k) {
  const GAMESTATE& g = OPERATIONSSTATE.CLIENTGAMESTATE;
  const int64_t object = nearestContact(g, k.wx, k.wy);
  const int64_t ship = OPERATIONSGETACTIVEPARTICIPANT(g.OPERATIONS, g);
  // A click on empty space gets no message at all.
  if (object < 0 || ship < 0) return;
  // The distance and the radius as the sensors weigh the contact; a ship
  // whose sensors see nothing has no contact to weigh, and every contact
  // lies beyond them.
  TACTICALCONTACTINPUTS contact;
  // The order of the two tests matters: distance and radius are compared only when the contact
  // could be gathered. Both failures give the out-of-range message.
  if (!GAMEGATHERTACTICALCONTACT(g, ship, object, contact) || contact.DISTANCE > contact.RADIUS)
    say(CLIENTPRESENTATIONTERM("The survey target is outside array range.",
                               "The sensor target is outside sensor range."),
        SOUNDCUEREFUSED);
  else
    say(unresolvedReport(), SOUNDCUEREFUSED);
}

// Opens a report directly and sends no command from here.
void scanInput(const CLICK& k) {
  GAMESTATE& g = OPERATIONSSTATE.CLIENTGAMESTATE;
  const int64_t t = GAMEFINDNEARESTACTIVESCANTARGET(g, k.wx, k.wy, TARGETRADIUS);
  if (!k.click) return;
  if (t < 0) return scanMissed(k);
  if (SENSORREPORTOPEN(g, t)) {
    // The target serves as an index into the ship table. Outside it the name stays empty.
    const std::string ship = t < g.SHIPCOUNT && t < GAMEMAXSHIPS ? std::string(g.SHIPS[t].NAME.VIEW()) : "";
    say(CLIENTPRESENTATIONTERM("Tactical survey report opened for ", "Tactical sensor report opened for ") + ship + ".",
        SOUNDCUESCAN);
  } else {
    say(unresolvedReport(), SOUNDCUEREFUSED);
  }
  // Reached only when a ship was found, so the scan ends even if its report could not be opened. A
  // miss has already returned with the scan still waiting.
  OPERATIONSSTATE.SCANTARGETING = 0;
}

// The nearest active object to the point within the targeting radius that
// is not the acting ship itself nor a static hazard, whatever the sensors
// make of it; -1 when none.
int64_t nearestContact(const GAMESTATE& g, double x, double y) {
  const int64_t ship = OPERATIONSGETACTIVEPARTICIPANT(g.OPERATIONS, g);
  // Without a valid acting ship this is -1, which matches no index, so no object is left out on
  // that account.
  const int64_t own = ship >= 0 && ship < g.SHIPCOUNT && ship < GAMEMAXSHIPS ? g.SHIPS[ship].WORLDOBJECT : -1;
  int64_t best = -1;
  // The limit shrinks to each hit, so later objects have to be at least as close. Objects at
  // distances 10 and 6 bring it from 576 to 100 to 36. At equal distance the later one wins.
  double limit = TARGETRADIUS * TARGETRADIUS;
  for (int64_t i = 0; i < g.WORLD.COUNT && i < GAMEMAXOBJECTS; ++i) {
    const WORLDOBJECT& o = g.WORLD.OBJECTS[i];
    if (i == own || o.ACTIVE == 0 || WORLDSTATICHAZARDRADIUS(o.KIND) != 0) continue;
    const double d = (o.X - x) * (o.X - x) + (o.Y - y) * (o.Y - y);
    if (d <= limit) {
      limit = d;
      best = i;
    }
  }
  return best;
}

// A left click allocates a round to the contact and a right press over the map takes one back. The
// mode stays on afterwards, so several rounds can be placed in a row.
void weaponInput(const CLICK& k) {
  CLIENTOPERATIONSSTATE& c = OPERATIONSSTATE;
  GAMESTATE& g = c.CLIENTGAMESTATE;
  WEAPONKIND kind = WEAPON_PULSER;
  if (!WEAPONKINDOFCONTROL(c.WEAPONCONTROLMODE, kind)) return;
  const int64_t t = GAMEFINDNEARESTACTIVEWEAPONTARGETWORLDOBJECT(g, k.wx, k.wy, TARGETRADIUS, kind);
  const std::string name = t >= 0 ? GAMEGETWORLDOBJECTTARGETNAME(g, t) : std::string("Unknown");
  // Only in a game that is neither a multiplayer match nor a campaign does this handler replace a
  // refusal with its own words.
  const bool alone = PRESENTATION.MULTIPLAYERMATCHACTIVE == 0 && PRESENTATION.CAMPAIGNACTIVE == 0;
  // When both buttons go down in one frame the right one wins: allocate is false and the press
  // removes a round.
  const bool allocate = k.click && !k.rightpress, deallocate = !allocate && k.rightpress && k.allowed;
  if ((allocate || deallocate) && t < 0) {
    // A contact the weapon cannot engage is named with the reason (blind
    // sensors, reach, masking, cover); an empty point is not.
    const int64_t seen = nearestContact(g, k.wx, k.wy);
    const std::string seenname = seen >= 0 ? GAMEGETWORLDOBJECTTARGETNAME(g, seen) : std::string();
    if (seen < 0) {
      say("No target is close enough to that selection.", SOUNDCUEREFUSED);
    } else if (allocate) {
      const int64_t ship = OPERATIONSGETACTIVEPARTICIPANT(g.OPERATIONS, g);
      say(CLIENTWEAPONREFUSALSTATUS(kind, GAMEEVALUATEACTIVEWEAPONTARGET(g, seen, kind),
                                    GAMEGETSHIPSENSORSTATE(g, ship), seenname),
          SOUNDCUEREFUSED);
    } else {
      say("No round is allocated to " + seenname + ".", SOUNDCUEREFUSED);
    }
    return;
  }
  // A round is a weapon plan command, sounded by the command path either
  // way; a refusal says the executor's words, in a match of one program the
  // reason in the player's terms.
  if (allocate) {
    if (APPLYWEAPONPLANCOMMAND(g, kind, t, WEAPONACTION_ALLOCATE, c.OPERATIONSSTATUSTEXT, c.COMMANDSEQUENCE)) {
      if (!PRESENTATION.MULTIPLAYERMATCHACTIVE) c.OPERATIONSSTATUSTEXT = "Allocated weapon round to " + name;
    } else if (alone) {
      // Two causes are told apart: rounds are armed but all assigned, or the weapon has none to
      // give.
      c.OPERATIONSSTATUSTEXT = CLIENTACTIVESHIPWEAPONROUNDS(g, kind) > 0 ? "Every armed round already has a target."
                                                                         : CLIENTWEAPONUNAVAILABLESTATUS(kind);
    }
  } else if (deallocate) {
    if (APPLYWEAPONPLANCOMMAND(g, kind, t, WEAPONACTION_REMOVE, c.OPERATIONSSTATUSTEXT, c.COMMANDSEQUENCE)) {
      if (!PRESENTATION.MULTIPLAYERMATCHACTIVE) c.OPERATIONSSTATUSTEXT = "Removed weapon round from " + name;
    } else if (alone) {
      c.OPERATIONSSTATUSTEXT = "No round is allocated to " + name + ".";
    }
  }
}

// Chooses the drive from the distance clicked and sends the move as an offset from the ship.
void movementInput(const CLICK& k) {
  // Cancels wherever the pointer is, unlike the other handlers, which want a right press over the
  // map.
  if (k.rightpress) {
    cancelMovement();
    return;
  }
  if (!k.click) return;
  GAMESTATE& g = OPERATIONSSTATE.CLIENTGAMESTATE;
  const int64_t ship = OPERATIONSGETACTIVEPARTICIPANT(g.OPERATIONS, g);
  const int64_t object = ship >= 0 && ship < g.SHIPCOUNT && ship < GAMEMAXSHIPS ? g.SHIPS[ship].WORLDOBJECT : -1;
  if (object < 0 || object >= g.WORLD.COUNT || object >= GAMEMAXOBJECTS) {
    say("No active ship can accept a movement command.", SOUNDCUEREFUSED);
    return;
  }
  int64_t impulse = 0, action = 0;
  CLIENTGETMOVEMENTRANGES(g, impulse, action);
  double dx = 0.0, dy = 0.0;
  // The destination can be picked on the map or in the enlarged close-up drawn over it. Both
  // branches yield an offset from the ship in world units, so the range tests below are shared. In
  // the close-up, 30 pixels right of CENTREX at a scale of 3 means 10 units.
  const OPERATIONSMOVEMENTCLOSEUPRECORD& inset = OPERATIONSSTATE.OPERATIONSMOVEMENTCLOSEUP;
  const int64_t px = OPERATIONSSTATE.OPERATIONSFRAME.MAPPOINTERX, py = OPERATIONSSTATE.OPERATIONSFRAME.MAPPOINTERY;
  if (CLIENTMOVEMENTCLOSEUPCONTAINS(inset, px, py)) {
    dx = static_cast<double>(px - inset.CENTREX) / inset.SCALE;
    dy = static_cast<double>(py - inset.CENTREY) / inset.SCALE;
  } else {
    dx = k.wx - g.WORLD.OBJECTS[object].X;
    dy = k.wy - g.WORLD.OBJECTS[object].Y;
  }
  GAMECOMMANDKIND kind = COMMAND_NONE;
  // Impulse is tested first, so a destination within reach of both drives uses impulse.
  if (MOVEMENTDESTINATIONISINSIDERANGE(dx, dy, static_cast<double>(impulse)))
    kind = COMMAND_IMPULSE;
  else if (MOVEMENTDESTINATIONISINSIDERANGE(dx, dy, static_cast<double>(action)))
    kind = COMMAND_WARP;
  if (kind == COMMAND_NONE) {
    // Targeting stays on after a bad destination, so the next click can correct it.
    say("Select a non-zero destination inside a movement ring.", SOUNDCUEREFUSED);
    return;
  }
  // Targeting ends and the message is set before the send. The command path therefore has the last
  // word on the status line, but a refused move has to be started afresh.
  CLIENTCLEARMOVEMENTTARGETING();
  OPERATIONSSTATE.OPERATIONSSTATUSTEXT = kind == COMMAND_IMPULSE
                                    ? CLIENTPRESENTATIONTERM("Maneuver drive used.", "Impulse engines used.")
                                    : CLIENTPRESENTATIONTERM("Transit drive used.", "Warp drive used.");
  send(kind, ship, dx, dy, -1, 0);
}

}  // namespace

// Keeps clicks meant for something lying over the map from also becoming orders. The map buttons
// block at all times, the close-up's title strip and the movement panel only during movement
// targeting. The close-up's plot below its title stays clickable, since movementInput reads
// destinations there.
bool CLIENTOPERATIONSMAPCLICKALLOWED(int64_t x, int64_t y) {
  if (!CLIENTONBRIDGEPLOT(x, y) || OPERATIONSSTATE.FRAME.FRAMESTARTCAMPAIGNACTIONS) return false;
  if (CLIENTMAPBUTTONCONTAINS("map_fit", x, y) || CLIENTMAPBUTTONCONTAINS("ops_map_view", x, y)) return false;
  if (OPERATIONSSTATE.OPERATIONSMOVEMENTTARGETINGMODE == OPERATIONSMOVEMENTTARGETINGNONE) return true;
  const OPERATIONSMOVEMENTCLOSEUPRECORD& inset = OPERATIONSSTATE.OPERATIONSMOVEMENTCLOSEUP;
  // A scale of 0 means no close-up is laid out, so its old rectangle must not block clicks.
  const bool title = inset.SCALE > 0.0 && x >= inset.X && x < inset.X + inset.WIDTH && y >= inset.Y &&
                     y < inset.PLOTTOP;
  return !title && !CLIENTMAPBUTTONCONTAINS("movement_target_panel_fill", x, y);
}

// Runs its checks in a fixed order. Escape is handled before the command check, so movement
// targeting can be left even when the acting ship is not the player's to command.
void CLIENTOPERATIONSMAPTARGETING() {
  CLIENTOPERATIONSSTATE& c = OPERATIONSSTATE;
  const OPERATIONSFRAMEVALUES& f = OPERATIONSSTATE.OPERATIONSFRAME;
  // Nothing in a frame a robot acted, the halt was open or a critical
  // notice waits.
  if (c.OPERATIONSHALTED || f.HALTEDATKEYS || f.ROBOTCOMMANDISSUED ||
      OPERATIONSSTATE.OPERATIONSCRITICALNOTICES.COUNT != 0)
    return;
  // Escape ends movement targeting unless the phone action panel owns it.
  if (!c.FRAME.FRAMESTARTCAMPAIGNACTIONS && OPERATIONSSTATE.OPERATIONSMOVEMENTTARGETINGMODE != OPERATIONSMOVEMENTTARGETINGNONE &&
      INPUT_KEYPRESSED(SCANCODE_ESCAPE))
    cancelMovement();
  // The display buttons "ops_tag" and "ops_grid" are read by the
  // operations input stage, beside their keys, under the same gate.
  // Every order below is the acting ship's: for a ship the local player
  // does not command a deployment button or a click of a running sub-mode
  // says why and does nothing.
  const int64_t acting = OPERATIONSGETACTIVEPARTICIPANT(c.CLIENTGAMESTATE.OPERATIONS, c.CLIENTGAMESTATE);
  // An empty text means the ship may be commanded. Otherwise the text is the reason shown to the
  // player.
  if (const std::string gate = CLIENTCOMMANDREFUSAL(c.CLIENTGAMESTATE, acting); !gate.empty()) {
    const bool mine = GUI_BUTTONPRESSED("deploy_mine");
    const bool pod = GUI_BUTTONPRESSED("deploy_countermeasure");
    const bool submode =
        OPERATIONSSTATE.OPERATIONSTRACTORMODE != OPERATIONSTRACTORNONE || OPERATIONSSTATE.CAMPAIGNACTIONMODE != CAMPAIGNACTIONNONE ||
        OPERATIONSSTATE.OPERATIONSTRANSPORTERTEAMMODE != OPERATIONSTEAMNONE || OPERATIONSSTATE.OPERATIONSDEPLOYMENTMODE != OPERATIONSDEPLOYMENTNONE ||
        c.SCANTARGETING || c.WEAPONCONTROLMODE != WEAPONCONTROL_NONE || OPERATIONSSTATE.OPERATIONSMOVEMENTTARGETINGMODE != OPERATIONSMOVEMENTTARGETINGNONE;
    const bool rightpress = (INPUT_MOUSEBUTTONS() & MOUSEBUTTON_SECONDARY) != 0 && !c.MOUSERIGHTWASDOWN;
    const bool allowed = f.MAPCLICKALLOWED != 0;
    // A plain click on the map with no sub-mode running gives no order, so it draws no refusal.
    if (mine || pod || (submode && allowed && (f.MAPCLICK != 0 || rightpress))) say(gate, SOUNDCUEREFUSED);
    return;
  }
  // Deployment buttons.
  if (GUI_BUTTONPRESSED("deploy_mine"))
    deploymentButton(OPERATIONSDEPLOYMENTMINE, "Mine deployment cancelled.", CLIENTMINEDEPLOYMENTCAPTION(),
                     "Mine deployment requires powered transporters and shared stock.");
  if (GUI_BUTTONPRESSED("deploy_countermeasure"))
    deploymentButton(OPERATIONSDEPLOYMENTPOD, "Countermeasure deployment cancelled.",
                     CLIENTCOUNTERMEASUREDEPLOYMENTCAPTION(),
                     "Countermeasure deployment requires powered transporters and shared stock.");
  // The map click of the first running sub-mode.
  CLICK k;
  k.allowed = f.MAPCLICKALLOWED != 0;
  k.click = f.MAPCLICK != 0 && k.allowed;
  // True only on the frame the button goes down, judged against MOUSERIGHTWASDOWN. Holding it does
  // not cancel or remove anything a second time.
  k.rightpress = (INPUT_MOUSEBUTTONS() & MOUSEBUTTON_SECONDARY) != 0 && !c.MOUSERIGHTWASDOWN;
  // Undoes the map's drawing transform: with the origin at 200 and a scale of 2, a pointer at 300
  // lies at world x 50.
  k.wx = static_cast<double>(f.MAPPOINTERX - OPERATIONSSTATE.OPERATIONSORIGINX) / OPERATIONSSTATE.OPERATIONSMAPXSCALE;
  k.wy = static_cast<double>(f.MAPPOINTERY - OPERATIONSSTATE.OPERATIONSORIGINY) / OPERATIONSSTATE.OPERATIONSMAPYSCALE;
  // Only one handler runs per frame. If several modes were set, the earliest in this chain would
  // take the click.
  if (OPERATIONSSTATE.OPERATIONSTRACTORMODE != OPERATIONSTRACTORNONE)
    tractorInput(k);
  else if (OPERATIONSSTATE.CAMPAIGNACTIONMODE != CAMPAIGNACTIONNONE)
    campaignActionInput(k);
  else if (OPERATIONSSTATE.OPERATIONSTRANSPORTERTEAMMODE != OPERATIONSTEAMNONE)
    transporterTeamInput(k);
  else if (OPERATIONSSTATE.OPERATIONSDEPLOYMENTMODE != OPERATIONSDEPLOYMENTNONE)
    deploymentInput(k);
  else if (c.SCANTARGETING)
    scanInput(k);
  else if (c.WEAPONCONTROLMODE != WEAPONCONTROL_NONE)
    weaponInput(k);
  else if (OPERATIONSSTATE.OPERATIONSMOVEMENTTARGETINGMODE != OPERATIONSMOVEMENTTARGETINGNONE)
    movementInput(k);
}
