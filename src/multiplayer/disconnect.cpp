// Disconnect decisions on the lobby and worker side; see disconnect.h.
#include "multiplayer/disconnect.h"

#include <vector>

#include "multiplayer/discovery.h"
#include "multiplayer/seats.h"

namespace {

constexpr std::string_view ANYADDRESS = "0.0.0.0";
constexpr std::string_view REMOVEDTOLD = "You were removed from the match; your ship is out of play.";
constexpr std::string_view COMPUTERTOLD = "You were removed from the match; the computer has your ship.";

// A player decided on while still connected (one that fell silent) reads
// why its connection closes (in the 64 characters a refusal carries) once
// it answers again: the refusal goes out ahead of the removal, and only when the queue has room for both, so that
// a player is never told of a removal that did not happen.
void tellRemoved(MULTIPLAYERNETWORKWORKER& worker, int64_t peer, MULTIPLAYERDECISION decision) {
  if (!MULTIPLAYERNETWORKWORKERPEERCONNECTED(worker, peer) ||
      MULTIPLAYERMESSAGEQUEUECOUNT(worker.outbound) > MULTIPLAYERQUEUECAPACITY - 2)
    return;
  std::vector<uint8_t> refusal;
  if (!MULTIPLAYERDISCOVERYENCODEREFUSAL(decision == MULTIPLAYERDECISIONCPU ? COMPUTERTOLD : REMOVEDTOLD, refusal))
    return;
  (void)MULTIPLAYERNETWORKWORKERSEND(worker, NETWIREKINDDISCOVERY, peer, refusal);  // untold, it still leaves
}

}  // namespace

bool MULTIPLAYERDISCONNECTPEERSEATED(const MULTIPLAYERLOBBYSTATE& lobby, int64_t peer) {
  if (peer < 0 || peer > MULTIPLAYERLASTSEATEDPEER) return false;
  const int64_t slot = peer + 1;
  return slot < lobby.SLOTCOUNT && lobby.SLOTACTIVE[slot] != 0;
}

bool MULTIPLAYERAPPLYDISCONNECTDECISION(MULTIPLAYERLOBBYSTATE& lobby, MULTIPLAYERNETWORKWORKER& worker, int64_t peer,
                                        MULTIPLAYERDECISION decision) {
  if (!MULTIPLAYERDISCONNECTPEERSEATED(lobby, peer)) return false;
  const int64_t slot = peer + 1;
  if (decision == MULTIPLAYERDECISIONEND) {
    // The host's last words to the players go out before the connections close.
    MULTIPLAYERNETWORKWORKERFINISH(worker);
    return true;
  }
  if (decision != MULTIPLAYERDECISIONREMOVE && decision != MULTIPLAYERDECISIONCPU) return false;
  const MULTIPLAYERLOBBYSTATE before = lobby;
  const bool changed =
      decision == MULTIPLAYERDECISIONREMOVE
          ? MULTIPLAYERLOBBYSETSLOT(lobby, slot, MULTIPLAYERLOBBYOPEN, -1, 0, 0, 0)
          : MULTIPLAYERLOBBYSETSLOT(lobby, slot, MULTIPLAYERLOBBYCPU, lobby.SLOTTEAM[slot], 0, 0, lobby.SLOTVALUE[slot]);
  if (!changed) return false;
  tellRemoved(worker, peer, decision);
  // A worker that cannot take the removal leaves the slot as it was: a slot
  // freed while its connection stays would be taken by nobody and held by it.
  if (!MULTIPLAYERNETWORKWORKERREMOVEPEER(worker, peer)) {
    lobby = before;
    return false;
  }
  return true;
}

std::string MULTIPLAYERLISTENADDRESS(std::string_view address) {
  if (address.find('/') != std::string_view::npos) return std::string(ANYADDRESS);
  return std::string(address);
}
