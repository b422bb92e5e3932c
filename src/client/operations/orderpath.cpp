// The order path to the rules; see orderpath.h.
#include "client/operations/orderpath.h"

#include <cmath>
#include <cstdio>

#include "campaign/campaignsave.h"
#include "campaign/campaignwatch.h"
#include "campaign/missionbridge.h"
#include "client/clientseam.h"
#include "client/clientshared.h"
#include "client/operations/capture.h"
#include "client/operations/captions.h"
#include "client/operations/commandslots.h"
#include "client/operations/effectqueue.h"
#include "client/operations/noticequeue.h"
#include "client/operations/operationsstate.h"
#include "client/presentation/presentationstate.h"
#include "client/presentation/soundeffects.h"
#include "platform/clock.h"

namespace {
// The order path's own texts.
constexpr const char* TEXTHOSTACCEPTED = "Command accepted by the host authority.";
// For a joined player, whose own match stays unchanged when the order is sent.
constexpr const char* TEXTSENT = "Command sent. Waiting for the host authority.";
constexpr const char* TEXTNOTQUEUED = "The command could not be queued for the host.";
// Between a batch and the whole state that follows it the client holds no
// state to order from: the order is not sent, and the player is told why.
constexpr const char* TEXTSTATEPENDING = "The host's state is still arriving: give the order again.";
constexpr const char* TEXTMISSIONREFUSED = "The campaign mission could not consume the command event.";
constexpr const char* TEXTMISSIONFAILED = "Mission failed. Retry is available.";
constexpr const char* TEXTREPORTNOTSAVED = "The completed mission report could not be saved.";
constexpr const char* TEXTMISSIONCOMPLETE = "Mission complete. Debrief ready.";
constexpr const char* TEXTTOWOPEN = "Tow order still open. Check the assigned ships.";
constexpr const char* TEXTTRANSFEROPEN = "Transfer order still open. Check the assigned ships.";

// The two decimal digits at text[at], or -1 when they are not digits.
int64_t twoDigits(const std::string& text, size_t at) {
  // Reads two characters without a length check, so the caller must make sure that at + 1 lies
  // inside the text.
  const char a = text[at], b = text[at + 1];
  if (a < '0' || a > '9' || b < '0' || b > '9') return -1;
  return (a - '0') * 10 + (b - '0');
}

// Goes by the length of the class code without its outer spaces: "ABC " counts as three characters
// and passes, "AB " does not. CLIENTCOMMANDNEEDSRESOLVERRANDOMSEED uses the answer.
bool earlierGameClass(const CLONESHIP& ship) {
  std::string_view code = ship.CLASSCODE.VIEW();
  while (!code.empty() && code.front() == ' ') code.remove_prefix(1);
  while (!code.empty() && code.back() == ' ') code.remove_suffix(1);
  return code.size() == 3;
}

// Tests the fixed maximum as well as the current count, so a count that is too large cannot carry
// an index past the maximum. Callers test this before they index by object.
bool validWorldObject(const GAMESTATE& match, int64_t object) {
  return object >= 0 && object < GAMEMAXOBJECTS && object < match.WORLD.COUNT;
}

// A world object as a volley's line names it: its own name, a ship's name,
// else "the target".
std::string targetName(const GAMESTATE& match, int64_t object) {
  if (validWorldObject(match, object) && !match.OBJECTNAME[object].EMPTY()) return match.OBJECTNAME[object].STR();
  // Also reached with an object out of range; that does no harm here, because the number is only
  // compared and never used as an index.
  for (int64_t s = 0; s < match.SHIPCOUNT && s < GAMEMAXSHIPS; ++s)
    if (match.SHIPS[s].WORLDOBJECT == object && !match.SHIPS[s].NAME.EMPTY()) return match.SHIPS[s].NAME.STR();
  return "the target";
}

// What a committed volley did, said at once: the rounds it resolved, then
// each hostile ship it hit with its hits (and one it destroyed), or that it
// hit none; the mission counts hits on its hostile ships alone. Launched
// drones and plasma reach their targets later, so their line ends with the
// launch.
// "1 hit on " or "3 hits on "; nothing for no hit. Read from the count as
// written, which is a number of hits and no code of the event's.
std::string hitsOn(int64_t count) {
  const std::string written = std::to_string(count);
  // A negative count is treated like zero: "-2" starts with a minus sign and gives an empty
  // string.
  if (written == "0" || written.front() == '-') return {};
  return written + (written == "1" ? " hit on " : " hits on ");
}

// Joins the weapon's status and the hits into one sentence. Two counted events give the form
// "<status>: 3 hits on A, destroyed; 1 hit on B."
std::string volleyText(const GAMESTATE& match, const GAMECOMMAND& command, const GAMEEVENTBATCH& batch,
                       int64_t rounds) {
  // A weapon command's first value is its weapon; the executor read it as one
  // before it fired a round.
  WEAPONKIND weapon = WEAPON_PULSER;
  (void)WEAPONKINDFROMNUMBER(command.VALUE1, weapon);
  std::string text = CLIENTWEAPONRESOLVEDSTATUS(weapon, rounds);
  // The closing full stop comes off so that the hits can follow on; each return below puts one
  // back.
  if (!text.empty() && text.back() == '.') text.pop_back();
  std::string hits;
  for (int64_t i = 0; i < batch.COUNT && i < GAMEMAXEVENTS; ++i) {
    const GAMEEVENT& e = batch.EVENTS[i];
    // The hits event counts the volley's hits on the target and says
    // whether it was destroyed.
    const std::string counted = e.KIND == GAMEEVENT_CAMPAIGNHITS ? hitsOn(e.VALUE1) : std::string();
    // Skips events of other kinds and hit events with a count of zero alike, since both leave the
    // string empty.
    if (counted.empty()) continue;
    hits += (hits.empty() ? ": " : "; ") + counted + targetName(match, e.TARGET) + (e.VALUE2 != 0 ? ", destroyed" : "");
  }
  if (!hits.empty()) return text + hits + ".";
  const bool launched = weapon == WEAPON_DRONE || weapon == WEAPON_PLASMA;
  return text + (launched ? "." : ": no hostile ship hit.");
}

// Presentation queues as they were before a command's capture, so that a
// campaign refusal can take the command's effects and notices back.
struct QUEUESCOPY {
  // Both queues are held by value, so putting them back needs nothing but an assignment.
  OPERATIONSTACTICALEFFECTQUEUE EFFECTS;
  OPERATIONSCRITICALNOTICEQUEUE NOTICES;
};

// The campaign's books of one accepted local command, steps in order; the
// first that applies ends them (the volley only presets the text). Returns
// false when the mission could not take the command; cue is 0 when no
// campaign cue was chosen.
bool keepMissionBooks(const GAMECOMMAND& command, const GAMECOMMANDRESULT& result, GAMEEVENTBATCH& batch,
                      GAMESTATE& game, std::string& status, CAMPAIGNSTATE& campaign, CAMPAIGNMISSIONRUNTIME& mission,
                      const std::string& savepath, int64_t sceneBefore, SOUNDCUE& cue) {
  // Set before the first return, so the caller never reads a cue left from elsewhere. A step that
  // sets none leaves the sound to the caller.
  cue = SOUNDCUENONE;
  // Written first so that any later step can replace it; it stays on the status line when none of
  // them has something to say.
  if (command.KIND == COMMAND_WEAPON && command.VALUE2 == WEAPONACTION_COMMIT)
    status = volleyText(game, command, batch, result.ROUNDS);
  int64_t progressBefore[CAMPAIGNMISSIONMAXOBJECTIVES];
  // Has to be copied before the events are applied, because the loop at the end finds the order
  // that moved by comparing with these values.
  for (int64_t i = 0; i < CAMPAIGNMISSIONMAXOBJECTIVES; ++i) progressBefore[i] = mission.PROGRESS[i];
  // On refusal nothing is undone here. The caller restores the match and the queues and replaces
  // the status text.
  if (CAMPAIGNMISSIONAPPLYEVENTSTOGAME(mission, campaign, game, batch) == 0) return false;
  // Failure is tested before completion, so a mission that meets both conditions with the same
  // command counts as failed.
  if (mission.FAILED != 0) {
    status = TEXTMISSIONFAILED;
    cue = SOUNDCUEMISSIONFAILED;
    return true;
  }
  if (CAMPAIGNMISSIONISCOMPLETE(mission, campaign) != 0) {
    // Set ahead of the save, so that the runtime handed to it already carries the success.
    mission.SUCCEEDED = VDTRUE;
    std::string reason;
    // In a standalone match the first test ends the condition: no save is tried and the mission
    // goes straight to the completion text.
    if (PRESENTATION.STANDALONEACTIVE == 0 &&
        CLIENTSEAM.CAMPAIGNSAVERUNTIME(campaign, game, mission, savepath, &reason) == 0) {
      // The command and the mission stand; only the report waits for the
      // debrief's own save.
      status = CLIENTSAVEFAILURETEXT(TEXTREPORTNOTSAVED, reason);
      cue = SOUNDCUEREFUSED;
      return true;
    }
    status = TEXTMISSIONCOMPLETE;
    cue = SOUNDCUEMISSIONCOMPLETE;
    return true;
  }
  // Only the change from hidden to revealed counts. Without the earlier value the scene text would
  // come back with each later command.
  if (sceneBefore == 0 && CAMPAIGNMISSIONSCENEREVEALED(mission, campaign) != 0) {
    status = mission.SCENETEXT;
    cue = SOUNDCUECOMPLETE;
    return true;
  }
  const int64_t target = command.TARGET;
  // The tow command was accepted, but its target holds no lock (a negative entry), so the order is
  // still open. The object is checked first because it indexes TOWLOCK. No cue is chosen, which
  // leaves the ordinary command sound.
  if (command.KIND == COMMAND_TOW && validWorldObject(game, target) && game.TOWLOCK[target] < 0) {
    status = TEXTTOWOPEN;
    return true;
  }
  // The same test for a transfer, on its own lock table.
  if (command.KIND == COMMAND_TRANSFER && validWorldObject(game, target) && game.TRANSFERLOCK[target] < 0) {
    status = TEXTTRANSFEROPEN;
    return true;
  }
  // Without campaign pacing the progress of single orders is not told, and the status keeps what
  // it held.
  if (!CLIENTUSESCAMPAIGNPACING()) return true;
  // Held to 0..CAMPAIGNMISSIONMAXOBJECTIVES, because the count bounds reads of progressBefore,
  // which has exactly that many entries.
  const int64_t objectives = mission.OBJECTIVECOUNT < 0 ? 0
                             : mission.OBJECTIVECOUNT > CAMPAIGNMISSIONMAXOBJECTIVES ? CAMPAIGNMISSIONMAXOBJECTIVES
                                                                                    : mission.OBJECTIVECOUNT;
  for (int64_t i = 0; i < objectives; ++i) {
    // Only the first order that moved is reported; the break below ends the search, so one command
    // gives one line.
    if (mission.PROGRESS[i] == progressBefore[i]) continue;
    const std::string order = "Order " + std::to_string(i + 1);
    // Completion is read from the campaign and progress from the mission. If the second order
    // reaches 1 of 3, the line is "Order 2 progress 1/3."
    if (campaign.OBJECTIVES[i] == CAMPAIGNOBJECTIVEDONE) {
      status = order + " complete.";
      cue = SOUNDCUECOMPLETE;
    } else {
      status = order + " progress " + std::to_string(mission.PROGRESS[i]) + "/" +
               std::to_string(mission.OBJECTIVES[i].REQUIRED) + ".";
    }
    break;
  }
  return true;
}

// Runs a command on this machine's own match. With mission books it takes a snapshot, applies the
// command, copies the queues, captures the events and then asks the mission; a refusal there
// undoes the match and the queues together. The sequence, attention and rounds are written only
// once nothing can refuse any more.
bool applyLocally(GAMESTATE& match, const GAMECOMMAND& command, std::string& status, int64_t& sequence,
                  CAMPAIGNSTATE& campaign, CAMPAIGNMISSIONRUNTIME& mission, const std::string& savepath,
                  int64_t campaignactive, int64_t sceneBefore, int64_t* attention, int64_t* rounds) {
  // Both must be set: an active campaign without a running mission has no books to keep, so no
  // snapshot is taken either.
  const bool books = campaignactive != 0 && mission.ACTIVE != 0;
  // The mission and the match are one transaction: keep the match as it was
  // before the command for the case that the mission cannot take it.
  GAMESTATE* before = nullptr;
  if (books) {
    before = GAMESNAPSHOTTAKE(match);
    // Without a snapshot a later refusal could not be undone, so the command is turned down while
    // the match is still untouched.
    if (before == nullptr) {
      status = TEXTMISSIONREFUSED;
      SOUNDEFFECTSPLAYCUE(SOUNDCUEREFUSED);
      return false;
    }
  }
  GAMECOMMANDRESULT result;
  GAMECOMMANDRESULTINITIALIZE(result);
  GAMEEVENTBATCH batch;
  GAMEEVENTBATCHINITIALIZE(batch);
  // The last argument tells the rules whether mission books are kept for this command.
  if (!GAMEAPPLYCOMMAND(match, command, result, batch, books ? VDTRUE : 0)) {
    GAMESNAPSHOTRELEASE(before);
    // A refusal by the rules is told in their own words, unlike a refusal by the mission, which
    // has one fixed text.
    status = result.MESSAGE.STR();
    SOUNDEFFECTSPLAYCUE(SOUNDCUEREFUSED);
    return false;
  }
  QUEUESCOPY queues;
  // Copied before the capture adds this command's effects and notices. Only the books can refuse
  // after this point, so without them no copy is needed.
  if (books) queues = {OPERATIONSSTATE.OPERATIONSTACTICALEFFECTS, OPERATIONSSTATE.OPERATIONSCRITICALNOTICES};
  // Runs before the mission takes the batch, so effects and notices come from the events as the
  // rules reported them.
  CLIENTCAPTURETACTICALEVENTBATCH(match, batch);
  SOUNDCUE cue = SOUNDCUENONE;
  if (books) {
    if (!keepMissionBooks(command, result, batch, match, status, campaign, mission, savepath, sceneBefore, cue)) {
      // Match, effects and notices go back together; restoring only some of them would show hits
      // from a command that did not happen. The sequence needs no undoing because it has not moved
      // yet.
      GAMERESTORESNAPSHOT(match, before);
      OPERATIONSSTATE.OPERATIONSTACTICALEFFECTS = queues.EFFECTS;
      OPERATIONSSTATE.OPERATIONSCRITICALNOTICES = queues.NOTICES;
      status = TEXTMISSIONREFUSED;
      SOUNDEFFECTSPLAYCUE(SOUNDCUEREFUSED);
      return false;
    }
    GAMESNAPSHOTRELEASE(before);
  }
  // Written only when the caller asks for it, and read from the batch after the mission has
  // handled it.
  if (attention != nullptr) *attention = CAMPAIGNWATCHREQUIRESATTENTION(batch) ? VDTRUE : 0;
  if (rounds != nullptr) *rounds = result.ROUNDS;
  // One sound at most: a mission cue takes the place of the command's own sound. A caller that
  // asks for attention gets no command sound from here.
  if (cue != SOUNDCUENONE)
    SOUNDEFFECTSPLAYCUE(cue);
  else if (attention == nullptr)
    SOUNDEFFECTSPLAYCOMMANDRESULT(command, batch);
  // Only an accepted command uses up its number; after a refusal the next order carries the same
  // one.
  ++sequence;
  return true;
}

// Runs the hosting player's own order through the host match. Campaign and mission are only read
// here, to tell a newly revealed scene, so keepMissionBooks has no part in this path.
bool applyAsHost(GAMESTATE& match, const GAMECOMMAND& command, std::string& status, int64_t& sequence,
                 const CAMPAIGNSTATE& campaign, const CAMPAIGNMISSIONRUNTIME& mission, int64_t sceneBefore,
                 int64_t* rounds) {
  MULTIPLAYERHOSTMATCH& host = PRESENTATION.HOSTMATCH;
  // The host works on its own copy. The caller's match is replaced only after success, so a
  // refused order leaves it as it was.
  host.STATE = match;
  if (!CLIENTSEAM.MULTIPLAYERHOSTMATCHPROCESSLOCALCOMMAND(host, OPERATIONSSTATE.MULTIPLAYERWORKER, command)) {
    status = host.RESULT.MESSAGE.STR();
    SOUNDEFFECTSPLAYCUE(SOUNDCUEREFUSED);
    return false;
  }
  match = host.STATE;
  CLIENTCAPTURETACTICALEVENTBATCH(match, host.EVENTS);
  // The host's authority gives out the numbers, so the next one is taken from it and not counted
  // up here as in applyLocally.
  sequence = host.AUTHORITY.NEXTSEQUENCE;
  if (rounds != nullptr) *rounds = host.RESULT.ROUNDS;
  status = TEXTHOSTACCEPTED;
  // In a standalone match a scene revealed by this order replaces the plain acceptance text.
  if (PRESENTATION.STANDALONEACTIVE != 0 && sceneBefore == 0 && CAMPAIGNMISSIONSCENEREVEALED(mission, campaign) != 0)
    status = mission.SCENETEXT;
  SOUNDEFFECTSPLAYCOMMANDRESULT(command, host.EVENTS);
  return true;
}

// Sends the order and returns at once. True means only that it was queued: the match is not
// changed, and the caller's sequence, rounds and attention are not touched.
bool submitAsClient(const GAMESTATE& match, const GAMECOMMAND& command, std::string& status,
                    const GAMEREPAIRPLAN* plan, const RANDOMWORDS* words) {
  // The client match gets the state the player is ordering from before the order is built on it.
  PRESENTATION.CLIENTMATCH.STATE = match;
  if (!CLIENTSEAM.MULTIPLAYERCLIENTMATCHSUBMITCOMMAND(PRESENTATION.CLIENTMATCH, OPERATIONSSTATE.MULTIPLAYERWORKER,
                                                      command.KIND, command.SHIP, command.X, command.Y, command.TARGET,
                                                      command.VALUE1, command.VALUE2, plan, words)) {
    // Tells apart a state still on its way, where the player can simply order again, from a queue
    // that did not take the order.
    status = PRESENTATION.CLIENTMATCH.SNAPSHOTPENDING != 0 ? TEXTSTATEPENDING : TEXTNOTQUEUED;
    SOUNDEFFECTSPLAYCUE(SOUNDCUEREFUSED);
    return false;
  }
  status = TEXTSENT;
  // Acknowledges the sending only, since no events exist yet to choose a result sound from.
  SOUNDEFFECTSPLAYCUE(SOUNDCUEACKNOWLEDGE);
  return true;
}

}  // namespace

bool APPLYCLIENTCOMMAND(GAMESTATE& match, const ORDERPATHORDER& order, std::string& status,
                        int64_t& sequence, const GAMEREPAIRPLAN* plan, int64_t* attention, int64_t* rounds) {
  // Cleared before anything can refuse the order, so a caller never reads the values of an earlier
  // one. The network paths leave attention at 0.
  if (attention != nullptr) *attention = 0;
  if (rounds != nullptr) *rounds = 0;
  // Filled by position, so the values must stay in the order in which ORDERPATHBOOKS declares its
  // fields. Match and sequence are passed on for writing, which is how the result gets back to the
  // caller.
  const ORDERPATHBOOKS books{match,     sequence, PRESENTATION.PLAYERCAMPAIGN,
                             PRESENTATION.MISSIONRUNTIME, OPERATIONSSTATE.CAMPAIGNSAVEPATH,
                             PRESENTATION.CAMPAIGNACTIVE, plan,     attention, rounds};
  return CLIENTSEAM.ORDERPATHSEND(order, status, books);
}

// Builds the full command from the short order, then takes one of three ways: the host match, a
// joined player's submission, or the local rules. Only one of them runs for an order, and each
// writes its own status and sound.
bool ORDERPATHSEND(const ORDERPATHORDER& order, std::string& status, const ORDERPATHBOOKS& books) {
  GAMESTATE& match = books.MATCH;
  const GAMECOMMANDKIND kind = order.KIND;
  const int64_t ship = order.SHIP, value1 = order.VALUE1, value2 = order.VALUE2;
  const GAMEREPAIRPLAN* plan = books.PLAN;
  GAMECOMMAND command;
  GAMECOMMANDINITIALIZE(command, kind);
  command.SEQUENCE = books.SEQUENCE;
  // The continue command belongs to no ship; every other order without one is
  // the acting participant's.
  command.SHIP = ship < 0 && kind != COMMAND_CONTINUE ? OPERATIONSGETACTIVEPARTICIPANT(match.OPERATIONS, match) : ship;
  // The phase comes from the match as it stands now, not from the order.
  command.PHASE = match.PHASE;
  command.X = order.X;
  command.Y = order.Y;
  command.TARGET = order.TARGET;
  command.VALUE1 = value1;
  command.VALUE2 = value2;
  RANDOMWORDS words;
  bool haveWords = false;
  // Asks about command.SHIP and not the order's ship, because the order may name none and the
  // acting participant has been filled in by now. The clock is read only when the words are
  // needed.
  if (CLIENTCOMMANDNEEDSRESOLVERRANDOMSEED(match, kind, command.SHIP, value1, value2) &&
      CAPTUREHOSTCLOCKRANDOMSTATE(words)) {
    command.SEEDWORDS = words;
    // Marks the seed words as filled in. If the clock gives no usable reading, the order still
    // goes out, without words and without the mark.
    command.SEEDMARKER = -1;
    haveWords = true;
  }
  // The plan is copied into the command for the host and local paths; the joined path also gets
  // the pointer.
  if (plan != nullptr) command.REPAIRPLAN = *plan;
  // An order the host would refuse goes nowhere: the player hears and reads
  // why now, not never.
  if (PRESENTATION.MULTIPLAYERMATCHACTIVE != 0) {
    // Asked once the command is complete, since the check reads the command and not the order.
    const std::string refusal = CLIENTNETWORKORDERREFUSAL(match, command);
    if (!refusal.empty()) {
      status = refusal;
      SOUNDEFFECTSPLAYCUE(SOUNDCUEREFUSED);
      return false;
    }
  }
  // Must be read before any path applies the command, or a scene revealed by it could not be told
  // from an older one.
  const int64_t sceneBefore = CAMPAIGNMISSIONSCENEREVEALED(books.MISSION, books.CAMPAIGN);
  if (PRESENTATION.MULTIPLAYERMATCHACTIVE != 0 && PRESENTATION.MULTIPLAYERHOSTROLE != 0)
    return applyAsHost(match, command, status, books.SEQUENCE, books.CAMPAIGN, books.MISSION, sceneBefore,
                       books.ROUNDS);
  if (PRESENTATION.MULTIPLAYERMATCHACTIVE != 0)
    return submitAsClient(match, command, status, plan, haveWords ? &words : nullptr);
  return applyLocally(match, command, status, books.SEQUENCE, books.CAMPAIGN, books.MISSION, books.SAVEPATH,
                      books.CAMPAIGNACTIVE, sceneBefore, books.ATTENTION, books.ROUNDS);
}

// For orders that need only a kind and a ship, given on the operations screen's own match, status
// line and sequence.
bool APPLYOPERATIONSCOMMAND(GAMECOMMANDKIND kind, int64_t ship) {
  return APPLYCLIENTCOMMAND(OPERATIONSSTATE.CLIENTGAMESTATE, {.KIND = kind, .SHIP = ship},
                            OPERATIONSSTATE.OPERATIONSSTATUSTEXT, OPERATIONSSTATE.COMMANDSEQUENCE);
}

// The bank travels as the first value and the step as the second; repair plan, attention and
// rounds are not used.
bool APPLYENERGYALLOCATIONCOMMAND(GAMESTATE& match, int64_t ship, int64_t bank, int64_t step, std::string& status,
                                  int64_t& sequence) {
  return APPLYCLIENTCOMMAND(match, {.KIND = COMMAND_ALLOCATE, .SHIP = ship, .VALUE1 = bank, .VALUE2 = step}, status,
                            sequence);
}

// Carries the weapon as the first value and the action as the second. No ship is named, so that
// field keeps the order's default.
bool APPLYWEAPONPLANCOMMAND(GAMESTATE& match, WEAPONKIND weapon, int64_t target, int64_t action, std::string& status,
                            int64_t& sequence, int64_t* rounds) {
  // The two nulls are the repair plan and the attention flag. Because attention is null, the local
  // path plays the command's sound.
  return APPLYCLIENTCOMMAND(match, {.KIND = COMMAND_WEAPON, .TARGET = target, .VALUE1 = WEAPONKINDNUMBER(weapon), .VALUE2 = action},
                            status, sequence, nullptr, nullptr, rounds);
}

bool BEGINSELECTEDWEAPONCONTROL(GAMESTATE& match, WEAPONKIND weapon, std::string& status, int64_t& sequence) {
  // Beginning needs no target yet, hence the -1.
  return APPLYWEAPONPLANCOMMAND(match, weapon, -1, WEAPONACTION_BEGIN, status, sequence);
}

bool CANCELSELECTEDWEAPONCONTROL(GAMESTATE& match, WEAPONKIND weapon, std::string& status, int64_t& sequence) {
  return APPLYWEAPONPLANCOMMAND(match, weapon, -1, WEAPONACTION_CANCEL, status, sequence);
}

// A weapon control goes before a scan: if both are on, one call ends the weapon control and scan
// targeting stays on for the next.
void CLIENTCANCELTARGETINGORSCAN(GAMESTATE& match, WEAPONCONTROL& weaponmode, int64_t& scantargeting, std::string& status,
                                 int64_t& sequence) {
  WEAPONKIND weapon = WEAPON_PULSER;
  // Also fills weapon, which both the cancel order and its text need.
  if (WEAPONKINDOFCONTROL(weaponmode, weapon)) {
    (void)CANCELSELECTEDWEAPONCONTROL(match, weapon, status, sequence);  // a refusal writes its own status line
    status = CLIENTWEAPONCANCELLEDSTATUS(weapon);
  } else if (scantargeting != 0) {
    scantargeting = 0;
    status = CLIENTSCANCANCELLEDSTATUS();
    // Played here because ending a scan sends no order that could bring its own sound.
    SOUNDEFFECTSPLAYCUE(SOUNDCUECANCEL);
  }
  // Cleared on every path, also when neither mode was on.
  weaponmode = WEAPONCONTROL_NONE;
}

int64_t CLIENTACTIVESHIPWEAPONROUNDS(const GAMESTATE& match, WEAPONKIND weapon) {
  const int64_t ship = OPERATIONSGETACTIVEPARTICIPANT(match.OPERATIONS, match);
  // Without an acting ship the answer is 0, which CLIENTACTIVESHIPCANFIREWEAPON takes as unable to
  // fire.
  if (ship < 0 || ship >= match.SHIPCOUNT || ship >= GAMEMAXSHIPS) return 0;
  return GAMEWEAPONROUNDSAVAILABLE(match, ship, weapon);
}

// True when the acting ship has a round and at least one world object is a legal target. The
// rounds come first because they spare the search through the objects.
bool CLIENTACTIVESHIPCANFIREWEAPON(const GAMESTATE& match, WEAPONKIND weapon) {
  if (CLIENTACTIVESHIPWEAPONROUNDS(match, weapon) <= 0) return false;
  for (int64_t object = 0; object < match.WORLD.COUNT && object < GAMEMAXOBJECTS; ++object)
    if (GAMECANACTIVESHIPTARGETWORLDOBJECT(match, object, weapon)) return true;
  return false;
}

// Stops at the first ship that can be scanned, since the caller learns only whether there is one.
bool CLIENTACTIVESHIPCANSCAN(const GAMESTATE& match) {
  for (int64_t ship = 0; ship < match.SHIPCOUNT && ship < GAMEMAXSHIPS; ++ship)
    if (GAMECANACTIVESHIPSCAN(match, ship)) return true;
  return false;
}

bool CLIENTACTIVESHIPCANTRACTOR(const GAMESTATE& match) {
  int64_t range = 0;
  // A range below 1 reaches nothing, so the objects are not searched even when the rules report a
  // range.
  if (!GAMEGETACTIVETRACTORRANGE(match, range) || range < 1) return false;
  for (int64_t object = 0; object < match.WORLD.COUNT && object < GAMEMAXOBJECTS; ++object)
    if (GAMECANACTIVESHIPTRACTORTARGET(match, object)) return true;
  return false;
}

std::string CLIENTTIMEOFDAYTEXT(double clock) {
  // Written as a negated range so that a NaN is refused too: each comparison with it is false, and
  // the negation makes the test true.
  if (!(clock >= 0 && clock < BACKEND_DAYSECONDS)) return "";
  // Fractions are cut off, not rounded: 3725.9 gives 3725 seconds and the text 01:02:05.
  const int64_t seconds = static_cast<int64_t>(std::floor(clock));
  char text[16];
  std::snprintf(text, sizeof text, "%02d:%02d:%02d", static_cast<int>(seconds / 3600),
                static_cast<int>(seconds / 60 % 60), static_cast<int>(seconds % 60));
  return text;
}

bool CAPTUREHOSTCLOCKRANDOMSTATE(RANDOMWORDS& words) {
  // One reading serves both words: the text is made from its whole seconds.
  const double clock = BACKEND_CLOCK();
  // A clock outside the day gives an empty text, which the next function refuses as too short, so
  // this returns false.
  return CLIENTCLOCKTEXTRANDOMWORDS(CLIENTTIMEOFDAYTEXT(clock), clock, words);
}

bool CLIENTCLOCKTEXTRANDOMWORDS(const std::string& text, double clock, RANDOMWORDS& words) {
  // Eight characters are needed, because the seconds are read at positions 6 and 7. The separators
  // at 2 and 5 are not looked at.
  if (text.size() <= 7 || !std::isfinite(clock)) return false;
  const int64_t hour = twoDigits(text, 0), minute = twoDigits(text, 3), second = twoDigits(text, 6);
  if (hour < 0 || minute < 0 || second < 0) return false;
  double fraction = clock - std::floor(clock);
  if (fraction < 0) fraction = 0;
  // Whole hundredths of the running second: a clock of 3725.25 gives 25.
  const int64_t hundredths = static_cast<int64_t>(std::floor(fraction * 100));
  return ORIGINALRANDOMSEEDDOSCLOCK(words, hour, minute, second, hundredths);
}

// Says whether an order must carry clock words: a robot order, or the commit of a weapon that
// takes them, and in both cases only for a ship whose class code has three characters.
bool CLIENTCOMMANDNEEDSRESOLVERRANDOMSEED(const GAMESTATE& match, GAMECOMMANDKIND kind, int64_t ship, int64_t value1,
                                          int64_t value2) {
  // Comes before the class test because the ship number indexes SHIPS there.
  if (ship < 0 || ship >= match.SHIPCOUNT || ship >= GAMEMAXSHIPS) return false;
  if (!earlierGameClass(match.SHIPS[ship])) return false;
  if (kind == COMMAND_ROBOT) return true;
  WEAPONKIND weapon = WEAPON_DRONE;
  // Beginning or cancelling weapon control needs no words. The number has to be turned into a
  // weapon before the last test can ask about it.
  return kind == COMMAND_WEAPON && value2 == WEAPONACTION_COMMIT && WEAPONKINDFROMNUMBER(value1, weapon) &&
         WEAPONKINDTAKESRESOLVERWORDS(weapon);
}

bool SEEDGAMERANDOMFROMHOSTCLOCK(GAMESTATE& match) {
  RANDOMWORDS words;
  words.LOW = 0;
  words.HIGH = 0;
  // The match is left alone when the clock gives no words.
  if (!CAPTUREHOSTCLOCKRANDOMSTATE(words)) return false;
  // Each word is handed over as two bytes, the high one first: a LOW of 4660 goes in as 18 and 52.
  return GAMESEEDRANDOMDOSCLOCK(match, words.LOW >> 8, words.LOW & 255, words.HIGH >> 8, words.HIGH & 255);
}
