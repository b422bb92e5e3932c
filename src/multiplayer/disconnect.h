// What becomes of a departed player's slot, and where the host listens.
//
// When a peer's connection drops, the host decides: free the slot (1), give
// it to the computer (2) or end the match (3). Peer n (0..6) is the
// connection of lobby slot n + 1; peer 7 has no slot and is refused. Each
// side is all or nothing: a refused decision leaves the lobby, the worker and
// the host match as they were, so the host can pick another.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "multiplayer/lobby.h"
#include "multiplayer/worker.h"

// The host's decision on a departed player's slot; never written to bytes.
enum class MULTIPLAYERDECISION : int64_t {
  MULTIPLAYERDECISIONREMOVE = 1,
  MULTIPLAYERDECISIONCPU = 2,
  MULTIPLAYERDECISIONEND = 3,
};
using enum MULTIPLAYERDECISION;
static_assert(sizeof(MULTIPLAYERDECISION) == sizeof(int64_t));

// True when the peer (0..6) holds an active slot below the slot count: the
// one a decision can be taken on.
[[nodiscard]] bool MULTIPLAYERDISCONNECTPEERSEATED(const MULTIPLAYERLOBBYSTATE& lobby, int64_t peer);

// The lobby and worker side: the slot closed (1) or handed to the CPU with
// its team and value (2), the peer's connection removed; or the worker
// stopped once what was queued before is sent (3). A player removed (1, 2)
// while still connected is first sent the join refusal (discovery.h) saying
// it was removed, so that a player who fell silent learns why on waking. False, nothing changed, unless the peer is 0..6 and its slot
// is active below the slot count, or when the worker refuses the removal.
[[nodiscard]] bool MULTIPLAYERAPPLYDISCONNECTDECISION(MULTIPLAYERLOBBYSTATE& lobby, MULTIPLAYERNETWORKWORKER& worker,
                                                      int64_t peer, MULTIPLAYERDECISION decision);

// "0.0.0.0" for a network written with its prefix length, else the text.
std::string MULTIPLAYERLISTENADDRESS(std::string_view address);
