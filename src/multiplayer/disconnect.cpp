// Disconnect decisions on the lobby and worker side; see disconnect.h.
#include "multiplayer/disconnect.h"

namespace {

constexpr int64_t LASTSLOTTEDPEER = 6;
constexpr std::string_view ANYADDRESS = "0.0.0.0";

}  // namespace

bool MULTIPLAYERDISCONNECTPEERSEATED(const MULTIPLAYERLOBBYSTATE& lobby, int64_t peer) {
  if (peer < 0 || peer > LASTSLOTTEDPEER) return false;
  const int64_t slot = peer + 1;
  return slot < lobby.SLOTCOUNT && lobby.SLOTACTIVE[slot] != 0;
}

bool MULTIPLAYERAPPLYDISCONNECTDECISION(MULTIPLAYERLOBBYSTATE& lobby, MULTIPLAYERNETWORKWORKER& worker, int64_t peer,
                                        int64_t decision) {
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
