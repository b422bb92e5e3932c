// The client match: orders out, events, reports and snapshots in.
#include "multiplayer/clientmatch.h"

#include "multiplayer/checksum.h"
#include "multiplayer/command.h"
#include "multiplayer/eventpayload.h"
#include "multiplayer/hostmatch.h"
#include "multiplayer/snapshot.h"
#include "multiplayer/wire.h"
#include "ships/scenariosetup.h"
#include "ships/setup.h"

// Keeps a client's side of a match. Set-up fills the local state, gives its objects identities and
// advances it to operations, and sets INITIALIZED only when all of that worked; until then orders
// and messages are refused. An order is queued to the worker without changing the local state.
// Inbound messages are sorted by kind, and SNAPSHOTPENDING ties them to the orders: a queued
// request sets it, and a matching checksum or a decoded snapshot clears it.
bool MULTIPLAYERCLIENTBATCHACCEPT(GAMEEVENTBATCH&) { return true; }

namespace {
void beginSetUp(MULTIPLAYERCLIENTMATCH& match, int64_t localSlot) {
  match.INITIALIZED = VDFALSE;
  match.BATCHHOOK = MULTIPLAYERCLIENTBATCHACCEPT;
  match.SNAPSHOTPENDING = VDFALSE;
  match.LOCALSLOT = localSlot;
  match.NEXTSEQUENCE = 0;
  match.TURN = 1;
  GAMEOBJECTIDENTITYINITIALIZE(match.IDENTITIES);
  GAMEEVENTBATCHINITIALIZE(match.EVENTS);
  match.REPORTTURN = -1;
  match.REPORTCHECKSUM = 0;
}

bool validSlot(int64_t slot) { return slot >= 0 && slot < MULTIPLAYERSEATS; }
}  // namespace

bool MULTIPLAYERCLIENTMATCHADVANCETOOPERATIONS(GAMESTATE& state) { return MULTIPLAYERHOSTMATCHADVANCETOOPERATIONS(state); }

bool MULTIPLAYERCLIENTMATCHINITIALIZETRAINING(MULTIPLAYERCLIENTMATCH& match, int64_t localSlot, int64_t shipCount) {
  beginSetUp(match, localSlot);
  // The order matters: the identities are built from the world the fleet set-up has just filled,
  // and the phase advance comes last. The first failure ends the chain with INITIALIZED still
  // clear.
  if (!validSlot(localSlot) || !GAMEINITIALIZEMULTIPLAYERFLEET(match.STATE, shipCount) ||
      !GAMEOBJECTIDENTITYBUILDSEQUENTIAL(match.IDENTITIES, match.STATE.WORLD) ||
      !MULTIPLAYERCLIENTMATCHADVANCETOOPERATIONS(match.STATE))
    return false;
  match.INITIALIZED = VDTRUE;
  return true;
}

bool MULTIPLAYERCLIENTMATCHINITIALIZESCENARIO(MULTIPLAYERCLIENTMATCH& match, int64_t localSlot,
                                              const SCENARIOWORLDSTATE& world) {
  beginSetUp(match, localSlot);
  if (!validSlot(localSlot) || !GAMEINITIALIZESCENARIO(match.STATE, world) ||
      !GAMEOBJECTIDENTITYBUILDSCENARIO(match.IDENTITIES, world) ||
      !MULTIPLAYERCLIENTMATCHADVANCETOOPERATIONS(match.STATE))
    return false;
  match.INITIALIZED = VDTRUE;
  return true;
}

bool MULTIPLAYERCLIENTMATCHSUBMITCOMMAND(MULTIPLAYERCLIENTMATCH& match, MULTIPLAYERNETWORKWORKER& worker, GAMECOMMANDKIND kind,
                                         int64_t ship, double x, double y, int64_t target, int64_t value1,
                                         int64_t value2, const GAMEREPAIRPLAN* plan, const RANDOMWORDS* words) {
  if (match.INITIALIZED == 0 || match.SNAPSHOTPENDING != 0) return false;
  MULTIPLAYERRUNTIMEIOHOLD hold;
  GAMECOMMAND command;
  GAMECOMMANDINITIALIZE(command, kind);
  // Sending does not use the number up; only an event batch moves NEXTSEQUENCE on. A second order
  // sent before that batch carries the same number.
  command.SEQUENCE = match.NEXTSEQUENCE;
  command.SLOT = match.LOCALSLOT;
  command.SHIP = ship;
  // A negative ship keeps the identity GAMECOMMANDINITIALIZE gave; an index for which no identity
  // is found stops the order.
  if (ship >= 0 && !GAMEOBJECTIDENTITYGETID(match.IDENTITIES, ship, command.SHIPIDENTITY)) return false;
  command.PHASE = match.STATE.PHASE;
  command.X = x;
  command.Y = y;
  command.TARGET = target;
  if (target >= 0 && !GAMEOBJECTIDENTITYGETID(match.IDENTITIES, target, command.TARGETIDENTITY)) return false;
  command.VALUE1 = value1;
  command.VALUE2 = value2;
  if (words != nullptr) {
    command.SEEDWORDS = *words;
    command.SEEDMARKER = VDTRUE;
  }
  if (plan != nullptr) command.REPAIRPLAN = *plan;
  std::vector<uint8_t> payload;
  if (!MULTIPLAYERCOMMANDENCODE(command, match.TURN, payload)) return false;
  return MULTIPLAYERNETWORKWORKERSEND(worker, NETWIREKINDCOMMAND, -1, payload);
}

bool MULTIPLAYERCLIENTMATCHREQUESTSNAPSHOT(MULTIPLAYERCLIENTMATCH& match, MULTIPLAYERNETWORKWORKER& worker) {
  MULTIPLAYERRUNTIMEIOHOLD hold;
  const MULTIPLAYERCHECKSUMREPORT report{match.TURN, MULTIPLAYERGAMECHECKSUM(match.STATE)};
  std::vector<uint8_t> payload;
  if (!MULTIPLAYERCHECKSUMREPORTENCODE(report, payload)) return false;
  if (!MULTIPLAYERNETWORKWORKERSEND(worker, NETWIREKINDCHECKSUMREQUEST, -1, payload)) return false;
  // Set only once the request is queued, so a failed send does not by itself block the player's
  // orders.
  match.SNAPSHOTPENDING = VDTRUE;
  return true;
}

bool MULTIPLAYERCLIENTMATCHPROCESSMESSAGE(MULTIPLAYERCLIENTMATCH& match, MULTIPLAYERNETWORKWORKER& worker,
                                          const MULTIPLAYERQUEUEMESSAGE& message) {
  if (match.INITIALIZED == 0) return false;
  MULTIPLAYERRUNTIMEIOHOLD hold;
  if (message.kind == NETWIREKINDEVENTS) {
    if (!MULTIPLAYEREVENTDECODE(message.payload, match.EVENTS)) return false;
    // Leaves NEXTSEQUENCE one past the highest sequence seen: from 4, events numbered 4, 4 and 5
    // give 5, 5 and 6, while a batch of older numbers changes nothing. It runs before the hook, so
    // events the hook adds do not count.
    for (int64_t i = 0; i < match.EVENTS.COUNT; ++i)
      if (match.EVENTS.EVENTS[i].SEQUENCE >= match.NEXTSEQUENCE) match.NEXTSEQUENCE = match.EVENTS.EVENTS[i].SEQUENCE + 1;
    return match.BATCHHOOK(match.EVENTS);
  }
  if (message.kind == NETWIREKINDCHECKSUMREPORT) {
    MULTIPLAYERCHECKSUMREPORT report;
    if (!MULTIPLAYERCHECKSUMREPORTDECODE(message.payload, report)) return false;
    match.REPORTTURN = report.TURN;
    match.REPORTCHECKSUM = report.CHECKSUM;
    // Taken before the comparison, so a request made below names the host's turn, as do later
    // orders.
    match.TURN = report.TURN;
    if (MULTIPLAYERGAMECHECKSUM(match.STATE) != report.CHECKSUM) return MULTIPLAYERCLIENTMATCHREQUESTSNAPSHOT(match, worker);
    match.SNAPSHOTPENDING = VDFALSE;
    return true;
  }
  if (message.kind == NETWIREKINDSNAPSHOT) {
    // A failed decode leaves the flag alone, so orders stay refused while a snapshot is awaited.
    // Only STATE is handed over; TURN, NEXTSEQUENCE and IDENTITIES keep their values.
    if (!MULTIPLAYERSNAPSHOTDECODE(message.payload, match.STATE)) return false;
    match.SNAPSHOTPENDING = VDFALSE;
    return true;
  }
  return false;
}
