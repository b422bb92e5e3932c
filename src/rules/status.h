// Ship status and match outcome queries: read-only questions the rules, the
// client, the campaign and the network host ask about the ships of a match.
// None of them changes the match; out-of-range indices and inconsistent
// counts get the neutral answer (false, -1, 0 or code 2).
#pragma once
#include <string>

#include "common/codenumber.h"
#include "rules/records.h"
#include "rules/schedule.h"

// Damage-control availability codes: a scoped type; no bytes carry one.
enum class GAMEDAMAGECONTROLAVAILABILITY : int64_t {
  DAMAGECONTROL_OUTOFRANGE = 0,
  DAMAGECONTROL_AVAILABLE = 1,
  DAMAGECONTROL_NOTNOW = 2,
  DAMAGECONTROL_NONE = 3,
  DAMAGECONTROL_NOCAPACITY = 4,
  DAMAGECONTROL_TOODAMAGED = 5,
};
using enum GAMEDAMAGECONTROLAVAILABILITY;

// Match outcomes. A scoped type: no bytes carry an outcome, and no program
// reads one; where a line of text tells one it is GAMEMATCHOUTCOMENUMBER's.
enum class GAMEMATCHOUTCOME : int64_t {
  MATCHOUTCOME_UNDECIDED = 0,
  MATCHOUTCOME_ONETEAM = 1,
  MATCHOUTCOME_DRAW = 2,
};
using enum GAMEMATCHOUTCOME;
static_assert(sizeof(GAMEMATCHOUTCOME) == sizeof(int64_t));
// The number a test harness's text line gives an outcome.
constexpr int64_t GAMEMATCHOUTCOMENUMBER(GAMEMATCHOUTCOME outcome) { return CODENUMBER(outcome); }

// In play: a participant still available in a schedule that counts every
// ship, with an active world object. Defined here: nearly every rule asks it,
// dozens of times in one robot's sub-turn.
[[nodiscard]] inline bool GAMEISSHIPACTIVE(const GAMESTATE& game, int64_t ship) {
  if (ship < 0 || ship >= game.SHIPCOUNT || game.SHIPCOUNT > GAMEMAXSHIPS) return false;
  if (game.OPERATIONS.PARTICIPANTCOUNT != game.SHIPCOUNT) return false;
  if (!OPERATIONSPARTICIPANTISAVAILABLE(game.OPERATIONS, ship)) return false;
  const int64_t slot = game.SHIPS[ship].WORLDOBJECT;
  return slot >= 0 && slot < game.WORLD.COUNT && slot < GAMEMAXOBJECTS && game.WORLD.OBJECTS[slot].ACTIVE != 0;
}
int64_t GAMEFINDFIRSTACTIVESHIP(const GAMESTATE& game);
int64_t GAMEFINDFIRSTHUMANALLOCATIONSHIP(const GAMESTATE& game);
// The next active human ship above `after` (-1 for the first); never wraps.
int64_t GAMEFINDNEXTHUMANALLOCATIONSHIP(const GAMESTATE& game, int64_t after);
// -1 when the ship count is outside 0..30.
int64_t GAMEGETACTIVESHIPCOUNT(const GAMESTATE& game);
// The lowest ship on that world object, in play or not.
int64_t GAMEFINDSHIPBYWORLDOBJECT(const GAMESTATE& game, int64_t object);
int64_t GAMEFINDACTIVESHIPBYWORLDOBJECT(const GAMESTATE& game, int64_t object);
// Some ship's class code, trimmed, is not three characters long.
[[nodiscard]] bool GAMEUSESAUTHOREDMATCHTEAMS(const GAMESTATE& game);
// True when the class code, trimmed and upper-cased, has exactly three
// characters: the ship follows the earlier game's rules.
[[nodiscard]] bool GAMEISEARLIERGAMESHIP(const CLONESHIP& ship);
// The human ship allocating energy now, else -1.
int64_t GAMEGETENERGYALLOCATIONSHIPINDEX(const GAMESTATE& game);
GAMEDAMAGECONTROLAVAILABILITY GAMEGETDAMAGECONTROLAVAILABILITY(const GAMESTATE& game, int64_t ship);
GAMEMATCHOUTCOME GAMEGETMATCHOUTCOME(const GAMESTATE& game);
int64_t GAMEGETMATCHWINNERSHIPINDEX(const GAMESTATE& game);
// "Status: <name> | Warp <speed> | Move <actions> | Deflectors <percent>%",
// or "Status unavailable: no active ship."
std::string GAMEGETACTIVESHIPSTATUS(const GAMESTATE& game);
