// The look a ship of the match is drawn with; see shiplook.h.
#include "client/presentation/shiplook.h"

#include "client/clientshared.h"
#include "client/presentation/presentationstate.h"
#include "ships/interfacetheme.h"

namespace {

bool shipInMatch(const GAMESTATE& match, int64_t ship) {
  return ship >= 0 && ship < match.SHIPCOUNT && ship < GAMEMAXSHIPS;
}

// Only a side whose match is set up knows which slot it plays.
bool networkMatchReady() {
  if (!PRESENTATION.MULTIPLAYERMATCHACTIVE) return false;
  return PRESENTATION.MULTIPLAYERHOSTROLE ? PRESENTATION.HOSTMATCH.INITIALIZED != 0
                                          : PRESENTATION.CLIENTMATCH.INITIALIZED != 0;
}

}  // namespace

int64_t CLIENTSHIPLOOKTEAM() {
  if (!networkMatchReady()) return -1;
  const MULTIPLAYERLOBBYSTATE& lobby = PRESENTATION.MULTIPLAYERLOBBY;
  if (lobby.MAPNAME != MULTIPLAYERLOBBYTRAININGMAP) return -1;
  // The lobby the match started with gave each slot's ship its team, on the
  // host and on every joined program alike.
  const int64_t slot = PRESENTATION.MULTIPLAYERHOSTROLE ? 0 : PRESENTATION.CLIENTMATCH.LOCALSLOT;
  if (slot < 0 || slot >= lobby.SLOTCOUNT || slot >= MULTIPLAYERSEATS) return -1;
  const int64_t team = lobby.SLOTTEAM[slot];
  return team >= 0 && team < GAMEMAXTEAMS ? team : -1;
}

int64_t CLIENTSHIPLOOKCLASS(const GAMESTATE& match, int64_t ship) {
  if (!shipInMatch(match, ship)) return 0;
  const int64_t team = CLIENTSHIPLOOKTEAM();
  const int64_t object = match.SHIPS[ship].WORLDOBJECT;
  if (team < 0 || object < 0 || object >= match.WORLD.COUNT || object >= GAMEMAXOBJECTS)
    return match.SHIPS[ship].CLASSCHAR;
  return match.TEAM[object] == team ? CLIENTFRIENDLOOKCLASS : CLIENTHOSTILELOOKCLASS;
}

int64_t CLIENTSHIPLOOKFACTION(const GAMESTATE& match, int64_t ship) {
  if (!shipInMatch(match, ship)) return INTERFACETHEMEFALLBACKFACTION;
  return INTERFACETHEMEFACTIONFORCLASS(CLIENTSHIPLOOKCLASS(match, ship));
}
