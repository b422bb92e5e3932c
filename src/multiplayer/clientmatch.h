// The client match: a copy of the host's match that changes only when the
// host sends its whole state as a snapshot. The client submits its player's
// orders (NETWIREKINDCOMMAND), takes the host's event batches
// (NETWIREKINDEVENTS) for presentation and to learn the next sequence number,
// and compares the host's checksum report (NETWIREKINDCHECKSUMREPORT) with its
// own copy's; when they differ it asks for a snapshot
// (NETWIREKINDCHECKSUMREQUEST) and refuses orders until the snapshot
// (NETWIREKINDSNAPSHOT) has come.
//
// Main thread only, under the run-time I/O lock.
#pragma once
#include <cstdint>
#include <vector>

#include "scenarioworld/scenarioworld.h"
#include "multiplayer/queue.h"
#include "multiplayer/worker.h"
#include "rules/rules.h"

// Called with each batch of events the host sends; may add to them (the
// campaign's mission progress). The slot always holds a procedure: a match
// is made (and set up) with MULTIPLAYERCLIENTBATCHACCEPT, which takes the
// batch as it is.
using MULTIPLAYERCLIENTBATCHHOOK = bool (*)(GAMEEVENTBATCH& events);
bool MULTIPLAYERCLIENTBATCHACCEPT(GAMEEVENTBATCH& events);

struct MULTIPLAYERCLIENTMATCH {
  int64_t INITIALIZED = 0;
  int64_t SNAPSHOTPENDING = 0;
  int64_t LOCALSLOT = 0;
  int64_t NEXTSEQUENCE = 0;
  int64_t TURN = 0;
  GAMEOBJECTIDENTITYTABLE IDENTITIES;
  GAMESTATE STATE;
  GAMEEVENTBATCH EVENTS;
  MULTIPLAYERCLIENTBATCHHOOK BATCHHOOK = MULTIPLAYERCLIENTBATCHACCEPT;
  int64_t REPORTTURN = 0;
  int64_t REPORTCHECKSUM = 0;
};

[[nodiscard]] bool MULTIPLAYERCLIENTMATCHADVANCETOOPERATIONS(GAMESTATE& state);
[[nodiscard]] bool MULTIPLAYERCLIENTMATCHINITIALIZETRAINING(MULTIPLAYERCLIENTMATCH& match, int64_t localSlot, int64_t shipCount);
[[nodiscard]] bool MULTIPLAYERCLIENTMATCHINITIALIZESCENARIO(MULTIPLAYERCLIENTMATCH& match, int64_t localSlot,
                                              const SCENARIOWORLDSTATE& world);
// Builds, encodes and queues one order (once, no retry); true when queued.
// plan and words may be null.
[[nodiscard]] bool MULTIPLAYERCLIENTMATCHSUBMITCOMMAND(MULTIPLAYERCLIENTMATCH& match, MULTIPLAYERNETWORKWORKER& worker, GAMECOMMANDKIND kind,
                                         int64_t ship, double x, double y, int64_t target, int64_t value1,
                                         int64_t value2, const GAMEREPAIRPLAN* plan, const RANDOMWORDS* words);
// One inbound message of kind NETWIREKINDEVENTS, NETWIREKINDSNAPSHOT or
// NETWIREKINDCHECKSUMREPORT; true when accepted.
[[nodiscard]] bool MULTIPLAYERCLIENTMATCHPROCESSMESSAGE(MULTIPLAYERCLIENTMATCH& match, MULTIPLAYERNETWORKWORKER& worker,
                                          const MULTIPLAYERQUEUEMESSAGE& message);
[[nodiscard]] bool MULTIPLAYERCLIENTMATCHREQUESTSNAPSHOT(MULTIPLAYERCLIENTMATCH& match, MULTIPLAYERNETWORKWORKER& worker);
