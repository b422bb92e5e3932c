// Command executor frame: the start of every command, the general checks, the
// dispatch to the kind's branch and the common completion of an accepted
// command; and the turn-driving kinds (movement, relinquish, skip, continue,
// the energy step and the end of an allocation). The action kinds live in
// executoractions.cpp. Refusals are coded results with the texts of
// EXECUTORMESSAGES; nothing here throws or allocates.
#include "rules/executor.h"

#include <cmath>

#include "rules/commands.h"
#include "rules/executorinternal.h"
#include "rules/movement.h"
#include "rules/movementinternal.h"
#include "rules/schedule.h"
#include "rules/status.h"
#include "rules/turncycle.h"
#include "rules/turncycleinternal.h"

// Below this a destination delta counts as zero.
static constexpr double ZERODELTA = 0.000001;

bool EXECUTORREFUSE(EXECUTORCOMMAND& c, GAMERESULTCODE code, EXECUTORMESSAGE message) {
  c.RESULT.ACCEPTED = 0;
  c.RESULT.CODE = code;
  (void)c.RESULT.MESSAGE.SET(EXECUTORMESSAGES[message]);  // every table message fits the 255 bytes
  return false;
}

void EXECUTORADDEVENT(EXECUTORCOMMAND& c, int64_t kind, int64_t ship, int64_t target, int64_t value1,
                      int64_t value2) {
  (void)GAMECOMMANDADDEVENT(c.EVENTS, kind, c.COMMAND, ship, target, value1, value2);
}

void GAMECLEARPERCOMMANDFIELDS(GAMESTATE& game) {
  GAMETACTICALEFFECTBATCHINITIALIZE(game.TACTICALEFFECTS);
  GAMECRITICALNOTICEBATCHINITIALIZE(game.CRITICALNOTICES);
  game.PLAYERKILLMASK = 0;
  game.PLAYERSELFDESTRUCTMASK = 0;
  // Attacker and victim stay: the campaign reads the last pair until a new hit.
  for (CAMPAIGNHIT& hit : game.CAMPAIGNHITS) hit.COUNT = 0;
}

bool GAMECOMMANDPHASEMATCHES(const GAMESTATE& game, const GAMECOMMAND& command) {
  return command.PHASE == PHASE_ANY || command.PHASE == game.PHASE;
}

bool GAMECOMMANDACTIVESHIPMATCHES(const GAMESTATE& game, const GAMECOMMAND& command) {
  const int64_t acting = OPERATIONSGETACTIVEPARTICIPANT(game.OPERATIONS, game);
  if (!EXECUTORSHIPINMATCH(game, acting) || !EXECUTORSHIPINMATCH(game, command.SHIP)) return false;
  return command.SHIP == acting && GAMEISSHIPACTIVE(game, command.SHIP);
}

bool EXECUTORISACTIVE(const EXECUTORCOMMAND& c) { return GAMECOMMANDACTIVESHIPMATCHES(c.GAME, c.COMMAND); }

int64_t GAMECOMMANDPLAYERTEAM(const GAMECOMMAND& command) {
  return command.SLOT >= 0 && command.SLOT < GAMEMAXTEAMS ? command.SLOT : -1;
}

// The length of a delta the range test has already bounded, rounded down.
static int64_t deltaLength(double x, double y) {
  const double length = std::floor(std::sqrt(x * x + y * y));
  return std::isfinite(length) && length >= 0 && length < 9.0e15 ? static_cast<int64_t>(length) : 0;
}

static bool isZeroDelta(double x, double y) { return std::fabs(x) < ZERODELTA && std::fabs(y) < ZERODELTA; }

// Warp (value1 0) and impulse (value1 1) share their checks; only the reach,
// the move and the texts differ.
static bool applyMove(EXECUTORCOMMAND& c, bool impulse) {
  const GAMECOMMAND& cmd = c.COMMAND;
  if (!EXECUTORINOPERATIONS(c)) return EXECUTORREFUSE(c, GAMERESULT_NOTNOW, impulse ? MSG_IMPULSEPHASE : MSG_WARPPHASE);
  if (!EXECUTORISACTIVE(c)) return EXECUTORREFUSE(c, GAMERESULT_WRONGSHIP, MSG_NOTACTIVE);
  if (isZeroDelta(cmd.X, cmd.Y))
    return EXECUTORREFUSE(c, GAMERESULT_BADARGUMENT, impulse ? MSG_IMPULSEZERO : MSG_WARPZERO);
  int64_t reach = 0;
  if (impulse) {
    if (!GAMEGETACTIVESHIPIMPULSEMAXIMUMDISTANCE(c.GAME, reach)) reach = 0;
  } else {
    reach = MOVEMENTMAXIMUMACTIONDISTANCE(c.GAME.SHIPS[cmd.SHIP].MOVEMENT);
  }
  if (!MOVEMENTDESTINATIONISINSIDERANGE(cmd.X, cmd.Y, static_cast<double>(reach)))
    return EXECUTORREFUSE(c, GAMERESULT_BADARGUMENT, impulse ? MSG_IMPULSERANGE : MSG_WARPRANGE);
  const bool moved = impulse ? GAMEIMPULSEMOVEACTIVESHIP(c.GAME, cmd.X, cmd.Y) : GAMEMOVEACTIVESHIP(c.GAME, cmd.X, cmd.Y);
  if (!moved) return EXECUTORREFUSE(c, GAMERESULT_REFUSED, impulse ? MSG_IMPULSEREJECTED : MSG_WARPREJECTED);
  EXECUTORADDEVENT(c, GAMEEVENT_MOVED, cmd.SHIP, -1, impulse ? 1 : 0, deltaLength(cmd.X, cmd.Y));
  return true;
}

// Relinquish and skip end the acting ship's action for the sub-turn or the turn.
static bool applyEndAction(EXECUTORCOMMAND& c, bool skip) {
  if (!EXECUTORINOPERATIONS(c)) return EXECUTORREFUSE(c, GAMERESULT_NOTNOW, skip ? MSG_SKIPPHASE : MSG_RELINQUISHPHASE);
  if (!EXECUTORISACTIVE(c)) return EXECUTORREFUSE(c, GAMERESULT_WRONGSHIP, MSG_NOTACTIVE);
  const bool done = skip ? GAMESKIPACTIVESHIPREMAINING(c.GAME) : GAMERELINQUISHACTIVESHIP(c.GAME);
  if (!done) return EXECUTORREFUSE(c, GAMERESULT_REFUSED, skip ? MSG_SKIPREJECTED : MSG_RELINQUISHREJECTED);
  EXECUTORADDEVENT(c, skip ? GAMEEVENT_SKIPPED : GAMEEVENT_RELINQUISHED, c.COMMAND.SHIP, -1, 0, 0);
  return true;
}

static bool applyContinue(EXECUTORCOMMAND& c) {
  if (c.GAME.TURNCOMPLETE == 0) return EXECUTORREFUSE(c, GAMERESULT_NOTNOW, MSG_NOCOMPLETEDTURN);
  if (!GAMECONTINUEAFTERTURN(c.GAME)) return EXECUTORREFUSE(c, GAMERESULT_REFUSED, MSG_CONTINUEREJECTED);
  EXECUTORADDEVENT(c, GAMEEVENT_CONTINUED, -1, -1, 0, 0);
  return true;
}

// A command for the allocating ship. With nobody allocating (-1) no command's
// ship is the allocating one, a fresh command's -1 included.
static bool isAllocatingShip(const EXECUTORCOMMAND& c) {
  return EXECUTORSHIPINMATCH(c.GAME, c.GAME.ALLOCATINGSHIP) && c.COMMAND.SHIP == c.GAME.ALLOCATINGSHIP;
}

static bool applyAllocate(EXECUTORCOMMAND& c) {
  const GAMECOMMAND& cmd = c.COMMAND;
  if (c.GAME.PHASE != PHASE_ALLOCATION) return EXECUTORREFUSE(c, GAMERESULT_NOTNOW, MSG_ALLOCATIONPHASE);
  if (!isAllocatingShip(c)) return EXECUTORREFUSE(c, GAMERESULT_WRONGSHIP, MSG_NOTALLOCATING);
  if (!GAMEADJUSTENERGYBANK(c.GAME, cmd.SHIP, cmd.VALUE1, cmd.VALUE2))
    return EXECUTORREFUSE(c, GAMERESULT_REFUSED, MSG_ALLOCATIONREJECTED);
  EXECUTORADDEVENT(c, GAMEEVENT_ENERGYALLOCATED, cmd.SHIP, -1, cmd.VALUE1, cmd.VALUE2);
  return true;
}

static bool applyFinishAllocation(EXECUTORCOMMAND& c, bool selfDestruct) {
  const GAMECOMMAND& cmd = c.COMMAND;
  if (c.GAME.PHASE != PHASE_ALLOCATION) return EXECUTORREFUSE(c, GAMERESULT_NOTNOW, MSG_FINISHPHASE);
  if (!isAllocatingShip(c)) return EXECUTORREFUSE(c, GAMERESULT_WRONGSHIP, MSG_NOTALLOCATING);
  const GAMEALLOCATIONRESULT r =
      selfDestruct ? GAMECONFIRMCURRENTSHIPSELFDESTRUCT(c.GAME) : GAMEADVANCEENERGYALLOCATION(c.GAME);
  if (r == ALLOCATION_REFUSED) {
    const bool conflict = GAMESHIPHASMASKINGDEFLECTORCONFLICT(c.GAME, cmd.SHIP);
    return EXECUTORREFUSE(c, GAMERESULT_REFUSED, conflict ? MSG_MASKINGCONFLICT : MSG_FINISHREJECTED);
  }
  EXECUTORADDEVENT(c, GAMEEVENT_ALLOCATIONFINISHED, cmd.SHIP, -1, GAMEALLOCATIONRESULTNUMBER(r), 0);
  return true;
}

static bool dispatch(EXECUTORCOMMAND& c) {
  switch (c.COMMAND.KIND) {
    case COMMAND_WARP: return applyMove(c, false);
    case COMMAND_RELINQUISH: return applyEndAction(c, false);
    case COMMAND_SKIP: return applyEndAction(c, true);
    case COMMAND_CONTINUE: return applyContinue(c);
    case COMMAND_ALLOCATE: return applyAllocate(c);
    case COMMAND_SCAN: return EXECUTORSCAN(c);
    case COMMAND_HAIL: return EXECUTORHAIL(c);
    case COMMAND_TOW: return EXECUTORTOW(c);
    case COMMAND_TRANSFER: return EXECUTORTRANSFER(c);
    case COMMAND_REPAIR: return EXECUTORREPAIR(c);
    case COMMAND_WEAPON: return EXECUTORWEAPON(c);
    case COMMAND_DOCK: return EXECUTORDOCK(c);
    case COMMAND_ROBOT: return EXECUTORROBOT(c);
    case COMMAND_FINISHALLOCATION: return applyFinishAllocation(c, false);
    case COMMAND_TRAININGHAZARD: return EXECUTORTRAININGHAZARD(c);
    case COMMAND_IMPULSE: return applyMove(c, true);
    case COMMAND_DEPLOY: return EXECUTORDEPLOY(c);
    case COMMAND_DAMCONTRANSFER: return EXECUTORDAMCONTRANSFER(c);
    case COMMAND_SABOTAGE: return EXECUTORSABOTAGE(c);
    case COMMAND_TRACTOR: return EXECUTORTRACTOR(c);
    case COMMAND_FINISHSELFDESTRUCT: return applyFinishAllocation(c, true);
    default: return EXECUTORREFUSE(c, GAMERESULT_BADKIND, MSG_BADKIND);
  }
}

// The events every accepted command ends with: campaign hits, notices,
// effects, then the closing event.
static void complete(EXECUTORCOMMAND& c) {
  GAMESTATE& game = c.GAME;
  for (const CAMPAIGNHIT& hit : game.CAMPAIGNHITS) {
    if (hit.COUNT == 0) continue;
    // A victim slot outside the world is not claimed as a kill.
    const bool gone = hit.VICTIM >= 0 && hit.VICTIM < GAMEMAXOBJECTS && game.WORLD.OBJECTS[hit.VICTIM].ACTIVE == 0;
    EXECUTORADDEVENT(c, GAMEEVENT_CAMPAIGNHITS, hit.ATTACKER, hit.VICTIM, hit.COUNT, gone ? 1 : 0);
  }
  GAMECOMMANDADDCRITICALNOTICES(game, c.COMMAND, c.EVENTS);
  GAMECOMMANDADDTACTICALEFFECTS(game, c.COMMAND, c.EVENTS);
  c.RESULT.ACCEPTED = 1;
  c.RESULT.CODE = GAMERESULT_ACCEPTED;
  if (c.RESULT.MESSAGE.EMPTY()) (void)c.RESULT.MESSAGE.SET(EXECUTORMESSAGES[MSG_ACCEPTED]);  // fits, as every table text
  EXECUTORADDEVENT(c, GAMEEVENT_COMMAND, c.COMMAND.SHIP, c.COMMAND.TARGET, 0, 0);
}

static bool applyCommand(GAMESTATE& game, const GAMECOMMAND& command, GAMECOMMANDRESULT& result,
                         GAMEEVENTBATCH& events, int64_t bridge, bool seedTrusted) {
  GAMECOMMANDRESULTINITIALIZE(result);
  GAMEEVENTBATCHINITIALIZE(events);
  GAMECLEARPERCOMMANDFIELDS(game);
  EXECUTORCOMMAND c{game, command, result, events, bridge, seedTrusted};
  if (command.KIND < COMMAND_WARP || command.KIND > GAMECOMMANDKINDS) return EXECUTORREFUSE(c, GAMERESULT_BADKIND, MSG_BADKIND);
  if (command.SEEDMARKER != 0 && command.SEEDMARKER != -1)
    return EXECUTORREFUSE(c, GAMERESULT_BADARGUMENT, MSG_BADSEEDMARKER);
  if (command.SEEDMARKER == -1 && command.KIND != COMMAND_WEAPON && command.KIND != COMMAND_ROBOT)
    return EXECUTORREFUSE(c, GAMERESULT_BADARGUMENT, MSG_SEEDNOTUSED);
  if (GAMECOMMANDPLAYERTEAM(command) < 0) return EXECUTORREFUSE(c, GAMERESULT_BADARGUMENT, MSG_BADSLOT);
  if (!GAMECOMMANDPHASEMATCHES(game, command)) return EXECUTORREFUSE(c, GAMERESULT_NOTNOW, MSG_WRONGPHASE);
  if (!dispatch(c)) return false;
  complete(c);
  return true;
}

bool GAMEAPPLYCOMMAND(GAMESTATE& game, const GAMECOMMAND& command, GAMECOMMANDRESULT& result,
                      GAMEEVENTBATCH& events, int64_t bridge) {
  return applyCommand(game, command, result, events, bridge, true);
}

bool GAMEAPPLYCOMMANDFROMPEER(GAMESTATE& game, const GAMECOMMAND& command, GAMECOMMANDRESULT& result,
                              GAMEEVENTBATCH& events, int64_t bridge) {
  return applyCommand(game, command, result, events, bridge, false);
}
