// Ship status and match outcome queries.
#include "rules/status.h"

#include "common/ascii.h"
#include "rules/energy.h"
#include "rules/schedule.h"
#include "weapons/devices.h"

// Answers questions about a match from a const GAMESTATE: which ships are in play, who allocates
// energy, whether damage control can be used, how the match stands, and a one-line status text.
// Nothing is cached, so each call reads the state afresh, with GAMEISSHIPACTIVE from the header as
// the shared test of being in play. The ship count is range-checked before it bounds a loop, so a
// damaged count yields a neutral answer. The winner query rests on the outcome query, which in
// turn rests on the active count and the class-code test.
static constexpr const char* STATUSUNAVAILABLE = "Status unavailable: no active ship.";
static constexpr const char* STATUSPREFIX = "Status: ";
static constexpr const char* STATUSWARP = " | Warp ";
static constexpr const char* STATUSMOVE = " | Move ";
static constexpr const char* STATUSDEFLECTORS = " | Deflectors ";
static constexpr const char* STATUSPERCENT = "%";

// Ships 0..SHIPCOUNT-1, or none when the count is damaged.
static int64_t shipsInUse(const GAMESTATE& game) {
  if (game.SHIPCOUNT < 0 || game.SHIPCOUNT > GAMEMAXSHIPS) return 0;
  return game.SHIPCOUNT;
}

// Tests the fixed bound as well as the count, so an oversized WORLD.COUNT cannot let a slot reach
// GAMEMAXOBJECTS.
static bool worldSlotIsValid(const GAMESTATE& game, int64_t slot) {
  return slot >= 0 && slot < game.WORLD.COUNT && slot < GAMEMAXOBJECTS;
}

static bool isActiveHuman(const GAMESTATE& game, int64_t ship) {
  return GAMEISSHIPACTIVE(game, ship) && game.SHIPS[ship].ROBOT == 0;
}

int64_t GAMEFINDFIRSTACTIVESHIP(const GAMESTATE& game) {
  for (int64_t i = 0; i < shipsInUse(game); ++i)
    if (GAMEISSHIPACTIVE(game, i)) return i;
  return -1;
}

int64_t GAMEFINDFIRSTHUMANALLOCATIONSHIP(const GAMESTATE& game) { return GAMEFINDNEXTHUMANALLOCATIONSHIP(game, -1); }

int64_t GAMEFINDNEXTHUMANALLOCATIONSHIP(const GAMESTATE& game, int64_t after) {
  // The last ship's index is accepted and simply finds nothing. With 4 ships, after = 1 tests
  // ships 2 and 3, while after = 3 tests none.
  if (after < -1 || after >= game.SHIPCOUNT) return -1;
  for (int64_t i = after + 1; i < shipsInUse(game); ++i)
    if (isActiveHuman(game, i)) return i;
  return -1;
}

int64_t GAMEGETACTIVESHIPCOUNT(const GAMESTATE& game) {
  // A damaged count gives -1 rather than 0, so the match outcome can tell it from a match with no
  // survivors, which may be a draw.
  if (game.SHIPCOUNT < 0 || game.SHIPCOUNT > GAMEMAXSHIPS) return -1;
  int64_t n = 0;
  for (int64_t i = 0; i < game.SHIPCOUNT; ++i)
    if (GAMEISSHIPACTIVE(game, i)) n += 1;
  return n;
}

int64_t GAMEFINDSHIPBYWORLDOBJECT(const GAMESTATE& game, int64_t object) {
  if (!worldSlotIsValid(game, object)) return -1;
  for (int64_t i = 0; i < shipsInUse(game); ++i)
    if (game.SHIPS[i].WORLDOBJECT == object) return i;
  return -1;
}

// Only the lowest ship on the object is considered; if that one is out of play the answer is -1.
int64_t GAMEFINDACTIVESHIPBYWORLDOBJECT(const GAMESTATE& game, int64_t object) {
  const int64_t ship = GAMEFINDSHIPBYWORLDOBJECT(game, object);
  return ship >= 0 && GAMEISSHIPACTIVE(game, ship) ? ship : -1;
}

// Ships out of play count too, so the answer does not shift as ships are lost. One code of another
// length is enough, and a match without ships gives false.
bool GAMEUSESAUTHOREDMATCHTEAMS(const GAMESTATE& game) {
  if (game.SHIPCOUNT < 0 || game.SHIPCOUNT > GAMEMAXSHIPS) return false;
  for (int64_t i = 0; i < game.SHIPCOUNT; ++i)
    if (VDTRIM(game.SHIPS[i].CLASSCODE.VIEW()).size() != 3) return true;
  return false;
}

bool GAMEISEARLIERGAMESHIP(const CLONESHIP& ship) {
  // Upper-casing, byte for byte, never changes the length, so only the
  // trimmed length decides and no upper-cased copy is made: the robots ask
  // this for every weapon and target.
  return VDTRIM(ship.CLASSCODE.VIEW()).size() == 3;
}

int64_t GAMEGETENERGYALLOCATIONSHIPINDEX(const GAMESTATE& game) {
  if (game.PHASE != PHASE_ALLOCATION || game.TURNCOMPLETE != 0) return -1;
  return isActiveHuman(game, game.ALLOCATINGSHIP) ? game.ALLOCATINGSHIP : -1;
}

// The first failing test decides the code, so the order matters: turn and phase come before the
// ship's equipment, and missing equipment before lack of power or damage.
GAMEDAMAGECONTROLAVAILABILITY GAMEGETDAMAGECONTROLAVAILABILITY(const GAMESTATE& game, int64_t ship) {
  if (ship < 0 || ship >= shipsInUse(game)) return DAMAGECONTROL_OUTOFRANGE;
  if (!GAMEISSHIPACTIVE(game, ship)) return DAMAGECONTROL_NOTNOW;
  if (game.PHASE != PHASE_OPERATIONS || game.TURNCOMPLETE != 0) return DAMAGECONTROL_NOTNOW;
  const CLONESHIP& s = game.SHIPS[ship];
  if (OPERATIONSGETACTIVEPARTICIPANT(game.OPERATIONS, game) != ship || s.ROBOT != 0) return DAMAGECONTROL_NOTNOW;
  if (s.REPAIR.BUDGET < 0 || s.REPAIR.CARRIED < 0 || s.DAMCONCAPACITY < 0) return DAMAGECONTROL_OUTOFRANGE;
  const DEVICECONDITION& device = s.CONDITION[DAMAGECONTROL];
  // A ship whose DEFINED is 0 passes without an installed device; it is then judged by its bank
  // alone, as the damage test below is skipped.
  if (device.INSTALLED == 0 && s.DEFINED != 0) return DAMAGECONTROL_NONE;
  if (s.DAMCONBANK < 0 || s.DAMCONCAPACITY == 0) return DAMAGECONTROL_NONE;
  if (s.DAMCONBANK >= s.ENERGY.BANKCOUNT || s.DAMCONBANK >= GAMEMAXBANKS) return DAMAGECONTROL_OUTOFRANGE;
  const ENERGYBANK& bank = s.ENERGY.BANKS[s.DAMCONBANK];
  if (bank.REQUIRED < 1 || bank.ALLOCATED < 0) return DAMAGECONTROL_OUTOFRANGE;
  // Carried repair of at least 1 keeps damage control available even when its bank is not
  // operational.
  if (!ENERGYISOPERATIONAL(s.ENERGY, s.DAMCONBANK) && s.REPAIR.CARRIED < 1) return DAMAGECONTROL_NOCAPACITY;
  if (device.INSTALLED != 0) {
    if (device.DAMAGE < 0 || device.DAMAGE > 100 || device.RELIABILITY < 0 || device.RELIABILITY > 100)
      return DAMAGECONTROL_OUTOFRANGE;
    // Damage equal to reliability still works: 40 against 40 is available, 41 against 40 is too
    // damaged.
    if (device.DAMAGE > device.RELIABILITY) return DAMAGECONTROL_TOODAMAGED;
  }
  return DAMAGECONTROL_AVAILABLE;
}

GAMEMATCHOUTCOME GAMEGETMATCHOUTCOME(const GAMESTATE& game) {
  if (game.SHIPCOUNT <= 1) return MATCHOUTCOME_UNDECIDED;
  const int64_t n = GAMEGETACTIVESHIPCOUNT(game);
  // While no ship has been lost the match stays undecided, even if all ships share one team.
  if (n == -1 || n == game.SHIPCOUNT) return MATCHOUTCOME_UNDECIDED;
  // Matches of earlier-game ships only are decided by their own rules.
  if (!GAMEUSESAUTHOREDMATCHTEAMS(game)) return MATCHOUTCOME_UNDECIDED;
  // Must precede the loop: with no survivors the loop would find no opposing teams and report one
  // team.
  if (n == 0) return MATCHOUTCOME_DRAW;
  int64_t team = -1;
  for (int64_t i = 0; i < game.SHIPCOUNT; ++i) {
    if (!GAMEISSHIPACTIVE(game, i)) continue;
    const int64_t slot = game.SHIPS[i].WORLDOBJECT;
    if (!worldSlotIsValid(game, slot)) return MATCHOUTCOME_UNDECIDED;
    // The first survivor sets the team the others must match: teams 2 and 2 give one team, 2 and 3
    // leave the match undecided.
    if (team < 0) team = game.TEAM[slot];
    if (game.TEAM[slot] != team) return MATCHOUTCOME_UNDECIDED;
  }
  return MATCHOUTCOME_ONETEAM;
}

int64_t GAMEGETMATCHWINNERSHIPINDEX(const GAMESTATE& game) {
  // All survivors share a team here, so the lowest active index stands for the winning side.
  return GAMEGETMATCHOUTCOME(game) == MATCHOUTCOME_ONETEAM ? GAMEFINDFIRSTACTIVESHIP(game) : -1;
}

std::string GAMEGETACTIVESHIPSTATUS(const GAMESTATE& game) {
  const int64_t ship = OPERATIONSGETACTIVEPARTICIPANT(game.OPERATIONS, game);
  if (ship < 0 || ship >= game.SHIPCOUNT || ship >= GAMEMAXSHIPS) return STATUSUNAVAILABLE;
  const CLONESHIP& s = game.SHIPS[ship];
  std::string text = STATUSPREFIX;
  text += s.NAME.VIEW();
  text += STATUSWARP;
  text += std::to_string(s.MOVEMENT.SPEED);
  text += STATUSMOVE;
  text += std::to_string(s.MOVEMENT.ACTIONSLEFT);
  text += STATUSDEFLECTORS;
  text += std::to_string(s.DEFLECTOR.OPERATIONAL);
  text += STATUSPERCENT;
  return text;
}
