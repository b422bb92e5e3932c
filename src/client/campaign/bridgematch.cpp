// Network matches on authored maps and the report screens' network poll.
#include "client/campaign/bridgematch.h"

#include "campaign/standalone.h"
#include "client/campaign/sharedbridge.h"
#include "client/campaign/standaloneplay.h"
#include "client/clientstate.h"
#include "multiplayer/wire.h"

namespace {

constexpr int64_t STANDALONEMAPVERSION = 2;

void endStandalone() {
  CAMPAIGNCATALOGCLOSESTANDALONE();
  STANDALONEACTIVE = VDFALSE;
  CAMPAIGNACTIVE = VDFALSE;
}

// The map's identities name only what the export wrote; the mission's match
// adds the design's opponents after them. Both sides number the mission's
// world objects alike, so that an order at an opponent names it.
bool startMission(const VARDANEMAPSTATE& map, GAMESTATE& state, GAMEOBJECTIDENTITYTABLE& identities) {
  if (!CLIENTSTARTSTANDALONE(map, state)) return false;
  if (GAMEOBJECTIDENTITYBUILDSEQUENTIAL(identities, state.WORLD)) return true;
  endStandalone();
  return false;
}

bool prepareHost(const VARDANEMAPSTATE& map, const SCENARIOWORLDSTATE& world) {
  MULTIPLAYERHOSTMATCH& match = MULTIPLAYERHOSTMATCH_;
  if (!MULTIPLAYERHOSTMATCHINITIALIZESCENARIO(match, world)) return false;
  if (map.VERSION != STANDALONEMAPVERSION) return true;
  if (!startMission(map, match.STATE, match.IDENTITIES)) return false;
  match.AUTHORITY.SHAREDBRIDGE = VDTRUE;
  match.BATCHHOOK = CLIENTHOSTMISSIONEVENTS;
  return true;
}

bool prepareClient(const VARDANEMAPSTATE& map, const SCENARIOWORLDSTATE& world, int64_t slot) {
  MULTIPLAYERCLIENTMATCH& match = MULTIPLAYERCLIENTMATCH_;
  if (!MULTIPLAYERCLIENTMATCHINITIALIZESCENARIO(match, slot, world)) return false;
  if (map.VERSION != STANDALONEMAPVERSION) return true;
  if (!startMission(map, match.STATE, match.IDENTITIES)) return false;
  match.BATCHHOOK = CLIENTREADMISSIONEVENTS;
  return true;
}

}  // namespace

bool CLIENTPREPAREAUTHOREDMATCH(const VARDANEMAPSTATE& map, const SCENARIOWORLDSTATE& world, bool host,
                                int64_t slot) {
  return host ? prepareHost(map, world) : prepareClient(map, world, slot);
}

void CLIENTPOLLSTANDALONEREPORT(GAMESTATE& match, bool acceptCommands) {
  if (!STANDALONEACTIVE || !MULTIPLAYERMATCHACTIVE) return;
  MULTIPLAYERQUEUEMESSAGE message;
  if (!MULTIPLAYERNETWORKWORKERPOLL(MULTIPLAYERWORKER, message)) return;
  if (MULTIPLAYERHOSTROLE) {
    // A player whose connection closed is noted as departed even here: were
    // the notice dropped, the next connection on its index would be taken
    // for that player. The host's decision on the slot waits for the match
    // screens.
    if (message.kind == QUEUECONTROLPEERDISCONNECTED) {
      (void)MULTIPLAYERHOSTMATCHPROCESSMESSAGE(MULTIPLAYERHOSTMATCH_, MULTIPLAYERWORKER, message);  // false: no player
      return;
    }
    // On the debrief the mission is over: a late order must not change it,
    // but a client that fell behind still gets the match it ends on.
    const bool answered = message.kind == NETWIREKINDCHECKSUMREQUEST ||
                          (acceptCommands && message.kind == NETWIREKINDCOMMAND);
    if (answered && MULTIPLAYERHOSTMATCHPROCESSMESSAGE(MULTIPLAYERHOSTMATCH_, MULTIPLAYERWORKER, message))
      match = MULTIPLAYERHOSTMATCH_.STATE;
    return;
  }
  if (MULTIPLAYERCLIENTMATCHPROCESSMESSAGE(MULTIPLAYERCLIENTMATCH_, MULTIPLAYERWORKER, message))
    match = MULTIPLAYERCLIENTMATCH_.STATE;
}
