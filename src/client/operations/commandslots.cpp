// Who commands which ship in a network match; see commandslots.h.
#include "client/operations/commandslots.h"

#include <memory>

#include "client/clientshared.h"
#include "client/presentation/presentationstate.h"

namespace {

bool sharedBridgeMatch() {
  if (PRESENTATION.MULTIPLAYERHOSTROLE) return PRESENTATION.HOSTMATCH.AUTHORITY.SHAREDBRIDGE != 0;
  return PRESENTATION.STANDALONEACTIVE != 0;
}

// Only a side whose match is set up knows who owns what.
bool ownersKnown() {
  if (!PRESENTATION.MULTIPLAYERMATCHACTIVE) return false;
  return PRESENTATION.MULTIPLAYERHOSTROLE ? PRESENTATION.HOSTMATCH.INITIALIZED != 0
                                          : PRESENTATION.CLIENTMATCH.INITIALIZED != 0;
}

bool shipInMatch(const GAMESTATE& match, int64_t ship) {
  return ship >= 0 && ship < match.SHIPCOUNT && ship < GAMEMAXSHIPS;
}

// A rules refusal is tried on a copy: the order must leave the match as the
// host's next batch finds it.
struct ORDERTRIAL {
  GAMESTATE STATE;
  GAMECOMMANDRESULT RESULT;
  GAMEEVENTBATCH EVENTS;
};

}  // namespace

int64_t CLIENTLOBBYSLOTSHIP(const MULTIPLAYERLOBBYSTATE& lobby, int64_t slot) {
  if (slot == 0) return 0;
  if (slot < 0 || slot >= lobby.SLOTCOUNT || slot >= MULTIPLAYERSEATS) return -1;
  int64_t next = 1;
  for (int64_t i = 1; i < slot; ++i)
    if (lobby.SLOTACTIVE[i] && (lobby.SLOTCONTROLLER[i] == MULTIPLAYERLOBBYCPU || lobby.SLOTCONNECTED[i])) ++next;
  const bool seated = lobby.SLOTACTIVE[slot] &&
                      (lobby.SLOTCONTROLLER[slot] == MULTIPLAYERLOBBYCPU || lobby.SLOTCONNECTED[slot]);
  return seated ? next : -1;
}

int64_t CLIENTNETWORKSHIPSLOT(int64_t ship) {
  if (!PRESENTATION.MULTIPLAYERMATCHACTIVE || ship < 0 || ship >= GAMEMAXSHIPS) return -1;
  if (PRESENTATION.MULTIPLAYERHOSTROLE) return PRESENTATION.HOSTMATCH.AUTHORITY.SHIPOWNER[ship];
  for (int64_t slot = 0; slot < MULTIPLAYERSEATS; ++slot)
    if (CLIENTLOBBYSLOTSHIP(PRESENTATION.MULTIPLAYERLOBBY, slot) == ship) return slot;
  return -1;
}

bool CLIENTSELFDESTRUCTOFFERED() { return !PRESENTATION.MULTIPLAYERMATCHACTIVE || sharedBridgeMatch(); }

int64_t CLIENTNETWORKLOCALSLOT() { return PRESENTATION.MULTIPLAYERHOSTROLE ? 0 : PRESENTATION.CLIENTMATCH.LOCALSLOT; }

bool CLIENTLOCALCOMMANDSSHIP(const GAMESTATE& match, int64_t ship) {
  // A local match: every ship but the robots', which play themselves.
  if (!ownersKnown()) return !shipInMatch(match, ship) || match.SHIPS[ship].ROBOT == 0;
  if (!shipInMatch(match, ship)) return false;
  if (sharedBridgeMatch()) return match.SHIPS[ship].ROBOT == 0;
  const int64_t owner = CLIENTNETWORKSHIPSLOT(ship);
  if (owner >= 0 && owner == CLIENTNETWORKLOCALSLOT()) return true;
  // The host finishes the allocation of a ship whose player it handed to
  // the computer during that allocation; the computer plays it from then on.
  const MULTIPLAYERHOSTMATCH& host = PRESENTATION.HOSTMATCH;
  return PRESENTATION.MULTIPLAYERHOSTROLE && match.PHASE == PHASE_ALLOCATION && owner >= 1 &&
         owner < MULTIPLAYERSEATS && host.SLOTCPU[owner] != 0 && match.SHIPS[ship].ROBOT == 0;
}

std::string CLIENTNETWORKWAITINGTEXT(const GAMESTATE& match, int64_t ship) {
  const int64_t owner = CLIENTNETWORKSHIPSLOT(ship);
  const bool robot = shipInMatch(match, ship) && match.SHIPS[ship].ROBOT != 0;
  if (owner < 0 || robot) return "Waiting for the computer.";
  const std::string player = "Player " + std::to_string(owner + 1);
  return match.PHASE == PHASE_ALLOCATION ? "Waiting for " + player + " to allocate."
                                         : "Waiting for " + player + " to give orders.";
}

std::string CLIENTCOMMANDREFUSAL(const GAMESTATE& match, int64_t ship) {
  if (ship < 0 || CLIENTLOCALCOMMANDSSHIP(match, ship)) return {};
  const int64_t owner = CLIENTNETWORKSHIPSLOT(ship);
  if (owner < 0 || (shipInMatch(match, ship) && match.SHIPS[ship].ROBOT != 0)) return "The computer commands that ship.";
  return "That ship belongs to Player " + std::to_string(owner + 1) + ".";
}

std::string CLIENTNETWORKORDERREFUSAL(const GAMESTATE& match, const GAMECOMMAND& command) {
  // Without a match set up on this side the route answers for itself: a
  // local robot's own command travels this road too.
  if (!ownersKnown()) return {};
  if (std::string refusal = CLIENTCOMMANDREFUSAL(match, command.SHIP); !refusal.empty()) return refusal;
  // The host's own orders meet its authority, which refuses with the rules'
  // words and sends nothing; a joined player's would travel first.
  if (PRESENTATION.MULTIPLAYERHOSTROLE) return {};
  auto trial = std::make_unique<ORDERTRIAL>();
  trial->STATE = match;
  GAMECOMMAND tried = command;
  tried.SLOT = sharedBridgeMatch() ? 0 : CLIENTNETWORKLOCALSLOT();
  if (GAMEAPPLYCOMMANDFROMPEER(trial->STATE, tried, trial->RESULT, trial->EVENTS, sharedBridgeMatch() ? VDTRUE : VDFALSE))
    return {};
  // Only the refusals of the moment (the wrong phase, a ship that is not
  // acting) are said here; the host answers every other one itself.
  const GAMERESULTCODE code = trial->RESULT.CODE;
  if (code != GAMERESULT_NOTNOW && code != GAMERESULT_WRONGSHIP) return {};
  return trial->RESULT.MESSAGE.STR();
}
