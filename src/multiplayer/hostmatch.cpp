// The host match: authority, rules, broadcast; checksum requests answered.
#include "multiplayer/hostmatch.h"

#include <chrono>
#include <memory>
#include <string>
#include <string_view>
#include <thread>

#include "multiplayer/checksum.h"
#include "multiplayer/disconnect.h"
#include "multiplayer/eventpayload.h"
#include "multiplayer/seats.h"
#include "multiplayer/snapshot.h"
#include "multiplayer/wire.h"
#include "rules/rules.h"
#include "ships/scenariosetup.h"
#include "ships/setup.h"

namespace {

// Returns false in every case, so a caller can refuse with "return fail(...)". RESULT.CODE is not
// touched here, so a caller that wants a code sets it before the call. A text of 300 characters
// keeps its first 255.
bool fail(MULTIPLAYERHOSTMATCH& match, const std::string& message) {
  (void)match.RESULT.MESSAGE.SET(message.size() > 255 ? message.substr(0, 255) : message);  // cut to fit
  return false;
}

// A peer bound anew, or unbound, has been answered nothing yet.
void forgetAnswers(MULTIPLAYERHOSTMATCH& match, int64_t peer) {
  // Clearing SENT is enough. alreadyAnswered tests SENT before it looks at SEQUENCE and CHECKSUM,
  // so the old values left in those two are not compared.
  match.SNAPSHOTANSWERED[peer].SENT = VDFALSE;
  match.REPORTANSWERED[peer].SENT = VDFALSE;
}

// Slot -1 fails validSlot, so an index that was never bound cannot be mistaken for the holder of
// slot 0.
void resetPeers(MULTIPLAYERHOSTMATCH& match) {
  for (int64_t i = 0; i < MULTIPLAYERMAXPEERS; ++i) {
    match.PEERBOUND[i] = VDFALSE;
    match.PEERSLOT[i] = -1;
    match.PEERDEPARTED[i] = VDFALSE;
    forgetAnswers(match, i);
  }
}

// Whether the peer was already given this answer for this very request: the
// match as it stands and the same checksum of its own state. A peer whose
// state went astray again after a snapshot asks with another checksum and is
// answered, or it would wait on a snapshot that never comes and could give no
// order while the match waits on it.
bool alreadyAnswered(const MULTIPLAYERHOSTMATCH& match, const MULTIPLAYERANSWEREDREQUEST& answer,
                     const MULTIPLAYERCHECKSUMREPORT& theirs) {
  // With an answer noted at sequence 12 for checksum 900, a request giving 900 while NEXTSEQUENCE
  // is still 12 counts as answered. Checksum 901, or the same 900 once NEXTSEQUENCE is 13, does
  // not.
  return answer.SENT != 0 && answer.SEQUENCE == match.AUTHORITY.NEXTSEQUENCE &&
         answer.CHECKSUM == static_cast<int64_t>(theirs.CHECKSUM);
}

// Called only after the whole reply has entered the queue. Noting it earlier would leave a peer
// whose reply failed to queue with silence when it asks again.
void noteAnswered(const MULTIPLAYERHOSTMATCH& match, MULTIPLAYERANSWEREDREQUEST& answer,
                  const MULTIPLAYERCHECKSUMREPORT& theirs) {
  answer.SENT = VDTRUE;
  answer.SEQUENCE = match.AUTHORITY.NEXTSEQUENCE;
  answer.CHECKSUM = static_cast<int64_t>(theirs.CHECKSUM);
}

// Computed from STATE at every call and not cached, so the report describes the state at that
// moment. Take it after the last change that the peers must be able to compare.
MULTIPLAYERCHECKSUMREPORT hostReport(const MULTIPLAYERHOSTMATCH& match) {
  return MULTIPLAYERCHECKSUMREPORT{match.AUTHORITY.TURN, MULTIPLAYERGAMECHECKSUM(match.STATE)};
}

// What follows an applied command: the events, then the report, to every
// peer. Failure texts go into RESULT when `texts` is set.
bool broadcast(MULTIPLAYERHOSTMATCH& match, MULTIPLAYERNETWORKWORKER& worker, bool texts) {
  std::vector<uint8_t> events;
  if (!MULTIPLAYEREVENTENCODE(match.EVENTS, events))
    return texts ? fail(match, "The authoritative event batch could not be encoded.") : false;
  // The events are queued before the report because the report gives the checksum of the state
  // after them. In the other order a peer would compare its copy before bringing it up to date.
  // Peer -1 addresses all of them.
  if (!MULTIPLAYERHOSTMATCHSENDQUEUED(worker, NETWIREKINDEVENTS, -1, events))
    return texts ? fail(match, "The authoritative event batch could not enter the network queue.") : false;
  const MULTIPLAYERCHECKSUMREPORT report = hostReport(match);
  std::vector<uint8_t> bytes;
  // Events already queued are not taken back when this or the next step fails. A false from here
  // can therefore mean that the peers get the events without the report.
  if (!MULTIPLAYERCHECKSUMREPORTENCODE(report, bytes))
    return texts ? fail(match, "The authoritative checksum could not be encoded (turn " + std::to_string(report.TURN) +
                                   ", value " + std::to_string(report.CHECKSUM) + ", bytes " +
                                   std::to_string(bytes.size()) + ").")
                 : false;
  if (!MULTIPLAYERHOSTMATCHSENDQUEUED(worker, NETWIREKINDCHECKSUMREPORT, -1, bytes))
    return texts ? fail(match, "The authoritative checksum could not enter the network queue.") : false;
  return true;
}

// The last step of both ways to set up a match. INITIALIZED is set at the very end, and both
// callers reset the match first, so a refused advance leaves a match that the other entry points
// turn away.
bool finishInitializing(MULTIPLAYERHOSTMATCH& match) {
  if (!MULTIPLAYERHOSTMATCHADVANCETOOPERATIONS(match.STATE)) return false;
  MULTIPLAYERAUTHORITYINITIALIZE(match.AUTHORITY, 1);
  resetPeers(match);
  match.INITIALIZED = VDTRUE;
  return true;
}

// Guards the arrays indexed by slot. An owner or binding of -1 fails here, as does a slot equal to
// MULTIPLAYERSEATS.
bool validSlot(int64_t slot) { return slot >= 0 && slot < MULTIPLAYERSEATS; }

constexpr std::string_view NOTSTARTED = "The match has not started: not every player has joined yet.";

// A match set up with the host player's ship; otherwise false with the
// reason in RESULT.
bool hostSeated(MULTIPLAYERHOSTMATCH& match) {
  // Tested before the host's seat because a reset clears both flags. A match never set up then
  // answers NOTNOW instead of WRONGSHIP.
  if (match.INITIALIZED == 0) {
    match.RESULT.CODE = GAMERESULT_NOTNOW;
    return fail(match, "The host match is not set up.");
  }
  if (match.LOCALSLOTASSIGNED == 0) {
    match.RESULT.CODE = GAMERESULT_WRONGSHIP;
    return fail(match, "The host player has no command slot.");
  }
  return true;
}

// An order before the start: refused with its reason, nothing applied.
bool refuseBeforeStart(MULTIPLAYERHOSTMATCH& match) {
  match.RESULT.CODE = GAMERESULT_NOTNOW;
  return fail(match, std::string(NOTSTARTED));
}
}  // namespace

bool MULTIPLAYERHOSTBATCHACCEPT(GAMESTATE&, GAMEEVENTBATCH&) { return true; }

// Both initialisers call this first, and it puts the default BATCHHOOK back, so a caller with a
// hook of its own must install it after initialising. STATE is not cleared here. The initialisers
// fill it, and INITIALIZED stays off until they succeed.
void MULTIPLAYERHOSTMATCHRESET(MULTIPLAYERHOSTMATCH& match) {
  match.INITIALIZED = VDFALSE;
  match.STARTED = VDFALSE;
  match.LOCALSLOTASSIGNED = VDFALSE;
  match.BATCHHOOK = MULTIPLAYERHOSTBATCHACCEPT;
  MULTIPLAYERAUTHORITYINITIALIZE(match.AUTHORITY, 0);
  GAMEOBJECTIDENTITYINITIALIZE(match.IDENTITIES);
  GAMEEVENTBATCHINITIALIZE(match.EVENTS);
  GAMECOMMANDRESULTINITIALIZE(match.RESULT);
  resetPeers(match);
  for (int64_t& cpu : match.SLOTCPU) cpu = VDFALSE;
}

bool MULTIPLAYERHOSTMATCHADVANCETOOPERATIONS(GAMESTATE& state) {
  // The bound of 31 steps ends the loop on a state that neither reaches operations nor refuses.
  // Any other answer means that one more step is tried, and running out of steps counts as a
  // failure.
  for (int step = 0; step < 31; ++step) {
    const GAMEALLOCATIONRESULT answer = GAMEADVANCEENERGYALLOCATION(state);
    if (answer == ALLOCATION_OPERATIONS) return true;
    if (answer == ALLOCATION_REFUSED) return false;
  }
  return false;
}

bool MULTIPLAYERHOSTMATCHINITIALIZETRAINING(MULTIPLAYERHOSTMATCH& match, int64_t shipCount) {
  // Resetting first means that a failure in a later step leaves INITIALIZED off, even if the match
  // object held a running match before.
  MULTIPLAYERHOSTMATCHRESET(match);
  if (!GAMEINITIALIZEMULTIPLAYERFLEET(match.STATE, shipCount)) return false;
  // The identities are numbered from the world inside STATE, so the fleet has to be placed before
  // this call.
  if (!GAMEOBJECTIDENTITYBUILDSEQUENTIAL(match.IDENTITIES, match.STATE.WORLD)) return false;
  return finishInitializing(match);
}

bool MULTIPLAYERHOSTMATCHINITIALIZESCENARIO(MULTIPLAYERHOSTMATCH& match, const SCENARIOWORLDSTATE& world) {
  MULTIPLAYERHOSTMATCHRESET(match);
  if (!GAMEINITIALIZESCENARIO(match.STATE, world)) return false;
  // Here the identities come from the scenario's own world record and not from STATE.WORLD as in
  // training.
  if (!GAMEOBJECTIDENTITYBUILDSCENARIO(match.IDENTITIES, world)) return false;
  return finishInitializing(match);
}

bool MULTIPLAYERHOSTMATCHASSIGNLOCAL(MULTIPLAYERHOSTMATCH& match, int64_t slot, int64_t team, int64_t ship) {
  if (match.INITIALIZED == 0 || !MULTIPLAYERAUTHORITYASSIGNSHIP(match.AUTHORITY, slot, team, ship)) return false;
  // The authority may accept another slot, but only slot 0 is the host player's seat. Without it
  // hostSeated refuses both the start and the host's orders.
  if (slot == 0) match.LOCALSLOTASSIGNED = VDTRUE;
  return true;
}

bool MULTIPLAYERHOSTMATCHASSIGNCPU(MULTIPLAYERHOSTMATCH& match, int64_t slot, int64_t team, int64_t ship) {
  // The slot range is tested before the authority is asked, because the slot indexes SLOTCPU
  // below. A refusal at any of the three tests leaves SLOTCPU and the ship's ROBOT flag as they
  // were.
  if (match.INITIALIZED == 0 || !validSlot(slot) || !MULTIPLAYERAUTHORITYASSIGNSHIP(match.AUTHORITY, slot, team, ship))
    return false;
  // Two marks are set: SLOTCPU says who plays the slot, ROBOT who plays the ship. They can differ
  // after a departure during allocation, and PROCESSLOCALCOMMAND relies on that difference.
  match.SLOTCPU[slot] = VDTRUE;
  match.STATE.SHIPS[ship].ROBOT = VDTRUE;
  return true;
}

bool MULTIPLAYERHOSTMATCHASSIGNPEER(MULTIPLAYERHOSTMATCH& match, int64_t peer, int64_t slot, int64_t team,
                                    int64_t ship) {
  if (match.INITIALIZED == 0 || peer < 0 || peer >= MULTIPLAYERMAXPEERS) return false;
  if (match.AUTHORITY.SHAREDBRIDGE != 0) {
    // On a shared bridge slot 0 is not open to peers, and the team and ship arguments are ignored:
    // the peer joins the crew with team 0 and no ship owner is recorded.
    if (slot < 1 || slot >= MULTIPLAYERSEATS || match.AUTHORITY.ACTIVE == 0) return false;
    match.AUTHORITY.SLOTASSIGNED[slot] = VDTRUE;
    match.AUTHORITY.SLOTTEAM[slot] = 0;
    // The count only grows. Slot 3 with a count of 2 gives 4, while slot 1 with a count of 4
    // leaves it at 4.
    if (match.AUTHORITY.SLOTCOUNT < slot + 1) match.AUTHORITY.SLOTCOUNT = slot + 1;
  } else if (!MULTIPLAYERAUTHORITYASSIGNSHIP(match.AUTHORITY, slot, team, ship)) {
    return false;
  }
  match.PEERBOUND[peer] = VDTRUE;
  match.PEERSLOT[peer] = slot;
  match.PEERDEPARTED[peer] = VDFALSE;
  // An index can be used again by another connection. With the old records kept, a newcomer whose
  // request happened to match one would get no reply.
  forgetAnswers(match, peer);
  // A person now holds the slot, so PROCESSCPUTURN must no longer count it as the computer's.
  match.SLOTCPU[slot] = VDFALSE;
  return true;
}

bool MULTIPLAYERHOSTMATCHSTART(MULTIPLAYERHOSTMATCH& match) {
  // Cleared before the checks, so that after a refusal RESULT holds only the reason for this
  // attempt.
  GAMECOMMANDRESULTINITIALIZE(match.RESULT);
  if (!hostSeated(match)) return false;
  // On a shared bridge the players share the crew's ship and the mission's
  // opponents belong to no slot.
  if (match.AUTHORITY.SHAREDBRIDGE == 0)
    for (int64_t ship = 0; ship < match.STATE.SHIPCOUNT && ship < GAMEMAXSHIPS; ++ship)
      if (!validSlot(match.AUTHORITY.SHIPOWNER[ship])) {
        // One ship without a valid owner is enough to refuse. STARTED has not been set yet, so the
        // lobby can assign the ship and call again.
        match.RESULT.CODE = GAMERESULT_WRONGSHIP;
        return fail(match, "The match cannot start: a ship has no player.");
      }
  match.STARTED = VDTRUE;
  return true;
}

bool MULTIPLAYERHOSTMATCHRESOLVEOBJECTID(const MULTIPLAYERHOSTMATCH& match, int64_t identity, int64_t& index) {
  // An index found in the table still has to lie inside the present world. One at or beyond
  // WORLD.COUNT is treated as not found, and the caller sees -1 on every failure.
  index = GAMEOBJECTIDENTITYFINDINDEX(match.IDENTITIES, identity);
  if (index >= 0 && index < match.STATE.WORLD.COUNT) return true;
  index = -1;
  return false;
}

bool MULTIPLAYERHOSTMATCHPEERISPLAYER(const MULTIPLAYERHOSTMATCH& match, int64_t peer) {
  // The range is tested first because the peer indexes the arrays after it. A departed peer is
  // still bound, so both flags are needed to tell a player from a binding that waits for a
  // decision.
  if (peer < 0 || peer >= MULTIPLAYERMAXPEERS || match.PEERBOUND[peer] == 0 || match.PEERDEPARTED[peer] != 0)
    return false;
  const int64_t slot = match.PEERSLOT[peer];
  return validSlot(slot) && match.AUTHORITY.SLOTASSIGNED[slot] != 0;
}

bool MULTIPLAYERHOSTMATCHNOTEPEERDISCONNECTED(MULTIPLAYERHOSTMATCH& match, int64_t peer) {
  // A second disconnect for the same peer ends here, since PEERISPLAYER already answers false once
  // PEERDEPARTED is set. The host is thus asked once for each departure.
  if (match.INITIALIZED == 0 || !MULTIPLAYERHOSTMATCHPEERISPLAYER(match, peer)) return false;
  match.PEERDEPARTED[peer] = VDTRUE;
  return true;
}

bool MULTIPLAYERHOSTMATCHAPPLYDISCONNECTSTATE(MULTIPLAYERHOSTMATCH& match, int64_t peer, MULTIPLAYERDECISION decision) {
  // PEERISPLAYER cannot serve as the test here: it is false for a departed peer, which is the one
  // a decision is about. The binding itself is tested instead.
  if (match.INITIALIZED == 0 || peer < 0 || peer > MULTIPLAYERLASTSEATEDPEER || match.PEERBOUND[peer] == 0) return false;
  const int64_t slot = match.PEERSLOT[peer];
  if (!validSlot(slot) ||
      (decision != MULTIPLAYERDECISIONREMOVE && decision != MULTIPLAYERDECISIONCPU && decision != MULTIPLAYERDECISIONEND))
    return false;
  if (decision == MULTIPLAYERDECISIONEND) {
    // With INITIALIZED off, later messages, orders and computer turns are refused. STATE and
    // AUTHORITY keep their contents, and the peer is still unbound below.
    match.INITIALIZED = VDFALSE;
    match.STARTED = VDFALSE;
  } else if (match.AUTHORITY.SHAREDBRIDGE != 0) {
    // Removing the player and handing over to the computer come to the same on a shared bridge:
    // the seat is freed and the crew's ship stays in play. Neither needs the operations phase.
    match.AUTHORITY.SLOTASSIGNED[slot] = VDFALSE;
  } else if (decision == MULTIPLAYERDECISIONCPU) {
    GAMESTATE& state = match.STATE;
    for (int64_t ship = 0; ship < state.SHIPCOUNT && ship < GAMEMAXSHIPS; ++ship) {
      if (match.AUTHORITY.SHIPOWNER[ship] != slot) continue;
      // The ship allocating now stays with the host, who finishes its
      // allocation; the computer takes it from the next turn on.
      const bool allocatingNow = state.PHASE == PHASE_ALLOCATION && state.ALLOCATINGSHIP == ship;
      // A ship left with ROBOT off in a slot marked SLOTCPU is how PROCESSLOCALCOMMAND knows that
      // the host may finish its allocation. PROCESSCPUTURN switches ROBOT on when the ship's turn
      // comes in operations.
      state.SHIPS[ship].ROBOT = allocatingNow ? VDFALSE : VDTRUE;
    }
    // SLOTASSIGNED stays set, unlike on removal, because the slot goes on giving commands through
    // the computer.
    match.SLOTCPU[slot] = VDTRUE;
  } else {
    // Nothing has been changed at this point, so the refusal leaves the peer bound and the host
    // can decide again.
    if (match.STATE.PHASE != PHASE_OPERATIONS) return false;
    // Taken out of play on a copy: a refusal halfway leaves no ship of the
    // slot half removed.
    auto scratch = std::make_unique<GAMESTATE>(match.STATE);
    int64_t removed = 0;
    for (int64_t ship = 0; ship < scratch->SHIPCOUNT && ship < GAMEMAXSHIPS; ++ship) {
      // Ships already out of play are passed over and not counted. If a slot owns three ships and
      // one is inactive, removed ends at 2.
      if (match.AUTHORITY.SHIPOWNER[ship] != slot || !GAMEISSHIPACTIVE(*scratch, ship)) continue;
      if (!GAMEDEACTIVATESHIP(*scratch, ship)) return false;
      ++removed;
    }
    // A slot with no active ship left has nothing to remove, and the decision is refused with the
    // binding kept.
    if (removed == 0) return false;
    // The only write to the real state on this path, made once every ship has been taken out of
    // the copy.
    match.STATE = *scratch;
    match.AUTHORITY.SLOTASSIGNED[slot] = VDFALSE;
    match.SLOTCPU[slot] = VDFALSE;
  }
  // Shared by all decisions that were carried out. The refusals above return before it, so a
  // binding is given up only together with its decision.
  match.PEERBOUND[peer] = VDFALSE;
  match.PEERSLOT[peer] = -1;
  match.PEERDEPARTED[peer] = VDFALSE;
  forgetAnswers(match, peer);
  return true;
}

bool MULTIPLAYERHOSTMATCHSENDQUEUED(MULTIPLAYERNETWORKWORKER& worker, NETWIREKIND kind, int64_t peer,
                                    const std::vector<uint8_t>& payload) {
  // The first attempt is made without waiting. With 2,000 attempts and a pause of at least 1 ms
  // after each failed one, a queue that stays full holds the caller for two seconds or more before
  // false is returned.
  for (int64_t attempt = 0; attempt < MULTIPLAYERSENDATTEMPTS; ++attempt) {
    if (MULTIPLAYERNETWORKWORKERSEND(worker, kind, peer, payload)) return true;
    // The worker takes the run-time I/O lock to pop the outbound queue: give
    // it up while waiting, or the queue could never drain.
    const int64_t levels = MULTIPLAYERRUNTIMEIOSUSPEND();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
    MULTIPLAYERRUNTIMEIORESUME(levels);
  }
  return false;
}

bool MULTIPLAYERHOSTMATCHAPPLYPAYLOAD(MULTIPLAYERHOSTMATCH& match, MULTIPLAYERNETWORKWORKER& worker,
                                      const std::vector<uint8_t>& payload, int64_t slot, int64_t trusted) {
  // A refused command sends nothing to the peers, and RESULT is left as the authority filled it.
  if (!MULTIPLAYERAUTHORITYAPPLYCOMMANDWITHIDENTITY(match.AUTHORITY, match.STATE, match.IDENTITIES, payload, slot,
                                                    match.RESULT, match.EVENTS, trusted))
    return false;
  // A refusing hook leaves the command applied; the peers still get the
  // events and the checksum, or they would fall behind and never learn the
  // next sequence number.
  const bool hooked = match.BATCHHOOK(match.STATE, match.EVENTS);
  // The hook has run by now, so events it added are in the batch and its changes to the state are
  // in the checksum. The command stays applied when this fails, so a false from this method does
  // not prove that the state is unchanged.
  if (!broadcast(match, worker, true)) return false;
  if (!hooked) return fail(match, "The match's batch hook refused the authoritative event batch.");
  return true;
}

bool MULTIPLAYERHOSTMATCHSENDSTATE(MULTIPLAYERHOSTMATCH& match, MULTIPLAYERNETWORKWORKER& worker) {
  if (match.INITIALIZED == 0) return false;
  // Held until the return. SENDQUEUED gives it up during its waits, so holding it here does not
  // stop the queue from draining.
  MULTIPLAYERRUNTIMEIOHOLD hold;
  std::vector<uint8_t> bytes;
  return MULTIPLAYERCHECKSUMREPORTENCODE(hostReport(match), bytes) &&
         MULTIPLAYERHOSTMATCHSENDQUEUED(worker, NETWIREKINDCHECKSUMREPORT, -1, bytes);
}

bool MULTIPLAYERHOSTMATCHPROCESSMESSAGE(MULTIPLAYERHOSTMATCH& match, MULTIPLAYERNETWORKWORKER& worker,
                                        const MULTIPLAYERQUEUEMESSAGE& message) {
  MULTIPLAYERRUNTIMEIOHOLD hold;
  // RESULT and EVENTS are cleared before any test, so even an early false leaves no text or events
  // from the message before.
  GAMECOMMANDRESULTINITIALIZE(match.RESULT);
  GAMEEVENTBATCHINITIALIZE(match.EVENTS);
  if (match.INITIALIZED == 0 || message.peer < 0 || message.peer >= MULTIPLAYERMAXPEERS) return false;
  // Handled before the player test below, so that a dropped connection that was never bound gives
  // a plain false and not the WRONGSHIP text.
  if (message.kind == QUEUECONTROLPEERDISCONNECTED) return MULTIPLAYERHOSTMATCHNOTEPEERDISCONNECTED(match, message.peer);
  if (!MULTIPLAYERHOSTMATCHPEERISPLAYER(match, message.peer)) {
    match.RESULT.CODE = GAMERESULT_WRONGSHIP;
    return fail(match, "The peer has no assigned command slot.");
  }
  // Taken once, so the turn and checksum compared with the peer's are the same ones sent back in
  // the reply.
  const MULTIPLAYERCHECKSUMREPORT report = hostReport(match);
  if (message.kind == NETWIREKINDCHECKSUMREQUEST) {
    MULTIPLAYERCHECKSUMREPORT theirs;
    if (!MULTIPLAYERCHECKSUMREPORTDECODE(message.payload, theirs))
      return fail(match, "The checksum request was malformed.");
    std::vector<uint8_t> reply;
    const int64_t peer = message.peer;
    // Both values must agree. An equal checksum with another turn number still leads to the
    // snapshot.
    if (theirs.TURN == report.TURN && theirs.CHECKSUM == report.CHECKSUM) {
      // True although nothing is sent: a repeated request counts as handled.
      if (alreadyAnswered(match, match.REPORTANSWERED[peer], theirs)) return true;
      if (!MULTIPLAYERCHECKSUMREPORTENCODE(report, reply)) return fail(match, "The checksum response could not be encoded.");
      if (!MULTIPLAYERHOSTMATCHSENDQUEUED(worker, NETWIREKINDCHECKSUMREPORT, peer, reply))
        return fail(match, "The checksum response could not enter the network queue.");
      noteAnswered(match, match.REPORTANSWERED[peer], theirs);
      return true;
    }
    if (alreadyAnswered(match, match.SNAPSHOTANSWERED[peer], theirs)) return true;
    std::vector<uint8_t> snapshot;
    if (!MULTIPLAYERSNAPSHOTENCODE(match.STATE, snapshot))
      return fail(match, "The authoritative snapshot could not be encoded.");
    // The snapshot goes ahead of its checksum, so that the peer has the new state when the report
    // to compare it with arrives.
    if (!MULTIPLAYERHOSTMATCHSENDQUEUED(worker, NETWIREKINDSNAPSHOT, peer, snapshot))
      return fail(match, "The authoritative snapshot could not enter the network queue.");
    if (!MULTIPLAYERCHECKSUMREPORTENCODE(report, reply)) return fail(match, "The snapshot checksum could not be encoded.");
    if (!MULTIPLAYERHOSTMATCHSENDQUEUED(worker, NETWIREKINDCHECKSUMREPORT, peer, reply))
      return fail(match, "The snapshot checksum could not enter the network queue.");
    // Noted only when both parts are queued. If the snapshot went in but the checksum did not, the
    // same request later sends both again.
    noteAnswered(match, match.SNAPSHOTANSWERED[peer], theirs);
    return true;
  }
  if (message.kind != NETWIREKINDCOMMAND) return false;
  // Only commands wait for the start. Checksum requests were dealt with above, so a player seated
  // early can already bring its copy into line.
  if (match.STARTED == 0) return refuseBeforeStart(match);
  // The slot comes from the peer's binding and not from the payload, and the command is passed on
  // as untrusted, since a peer built it.
  return MULTIPLAYERHOSTMATCHAPPLYPAYLOAD(match, worker, message.payload, match.PEERSLOT[message.peer], VDFALSE);
}

bool MULTIPLAYERHOSTMATCHPROCESSLOCALCOMMAND(MULTIPLAYERHOSTMATCH& match, MULTIPLAYERNETWORKWORKER& worker,
                                             GAMECOMMAND command) {
  // A refusal before the authority must not leave the last command's message
  // standing, or the screen would show an old answer for this order.
  GAMECOMMANDRESULTINITIALIZE(match.RESULT);
  GAMEEVENTBATCHINITIALIZE(match.EVENTS);
  if (!hostSeated(match)) return false;
  if (match.STARTED == 0) return refuseBeforeStart(match);
  MULTIPLAYERRUNTIMEIOHOLD hold;
  // Slot 0 is the host's own seat and holds for every order except the takeover case below.
  int64_t slot = 0;
  if (match.STATE.PHASE == PHASE_ALLOCATION && command.SHIP >= 0 && command.SHIP < GAMEMAXSHIPS) {
    // A ship the CPU took over during allocation keeps its owner's slot.
    const int64_t owner = match.AUTHORITY.SHIPOWNER[command.SHIP];
    // Say slot 2 was handed to the computer while its ship 4 was allocating: SLOTCPU[2] is on and
    // ROBOT is off for ship 4, so the host's order for ship 4 goes in under slot 2. Once ROBOT is
    // on, the same order would go in under slot 0.
    if (owner >= 1 && owner < MULTIPLAYERSEATS && match.SLOTCPU[owner] != 0 &&
        match.STATE.SHIPS[command.SHIP].ROBOT == 0)
      slot = owner;
  }
  // Whatever slot and sequence the caller put in the command are overwritten. It was passed by
  // value, so the caller's copy does not change.
  command.SLOT = slot;
  command.SEQUENCE = match.AUTHORITY.NEXTSEQUENCE;
  std::vector<uint8_t> payload;
  // The host's order is encoded like a peer's, so that both go through the same authority call and
  // checks.
  if (!MULTIPLAYERCOMMANDENCODE(command, match.AUTHORITY.TURN, payload)) {
    match.RESULT.CODE = GAMERESULT_BADARGUMENT;
    return fail(match, "The order does not fit the command payload.");
  }
  return MULTIPLAYERHOSTMATCHAPPLYPAYLOAD(match, worker, payload, slot, VDTRUE);
}

bool MULTIPLAYERHOSTMATCHPROCESSCPUTURN(MULTIPLAYERHOSTMATCH& match, MULTIPLAYERNETWORKWORKER& worker) {
  // False covers both a failure and the ordinary case that it is not the computer's turn, and no
  // text is written here for either.
  if (match.INITIALIZED == 0 || match.STARTED == 0 || match.STATE.PHASE != PHASE_OPERATIONS) return false;
  MULTIPLAYERRUNTIMEIOHOLD hold;
  const int64_t ship = OPERATIONSGETACTIVEPARTICIPANT(match.STATE.OPERATIONS, match.STATE);
  if (ship < 0 || ship >= match.STATE.SHIPCOUNT || ship >= GAMEMAXSHIPS) return false;
  const int64_t owner = match.AUTHORITY.SHIPOWNER[ship];
  // The owner is tested for range first because a ship without an owner must not index SLOTCPU.
  const bool cpuSlot = validSlot(owner) && match.SLOTCPU[owner] != 0;
  // No slot owns a standalone mission's opponents: on a shared bridge the
  // host plays every robot ship for the crew, or the mission would wait on
  // them for ever.
  const bool bridgeRobot = match.AUTHORITY.SHAREDBRIDGE != 0 && match.STATE.SHIPS[ship].ROBOT != 0;
  if (!cpuSlot && !bridgeRobot) return false;
  // A robot ship on a shared bridge that no computer slot owns is played under slot 0, the host's.
  const int64_t slot = cpuSlot ? owner : 0;
  // Needed for a ship taken over while it was allocating, whose ROBOT flag was left off so that
  // the host could finish.
  match.STATE.SHIPS[ship].ROBOT = VDTRUE;
  GAMECOMMAND command;
  GAMECOMMANDINITIALIZE(command, COMMAND_ROBOT);
  command.SEQUENCE = match.AUTHORITY.NEXTSEQUENCE;
  command.SLOT = slot;
  command.SHIP = ship;
  command.PHASE = PHASE_OPERATIONS;
  std::vector<uint8_t> payload;
  if (!MULTIPLAYERCOMMANDENCODE(command, match.AUTHORITY.TURN, payload)) return false;
  // The authority is called directly and not through APPLYPAYLOAD, so BATCHHOOK does not run for a
  // computer's turn.
  if (!MULTIPLAYERAUTHORITYAPPLYCOMMANDWITHIDENTITY(match.AUTHORITY, match.STATE, match.IDENTITIES, payload, slot,
                                                    match.RESULT, match.EVENTS, VDTRUE))
    return false;
  // With texts off, a failed broadcast gives false and leaves RESULT as the authority wrote it.
  return broadcast(match, worker, false);
}
