// The turn cycle: allocation, the start of operations, the hand-over of the
// action and the continue after a turn.
#include "rules/turncycle.h"

#include "scenarioworld/scenarioworld.h"
#include "rules/energy.h"
#include "rules/gamestate.h"
#include "rules/gamestateinternal.h"
#include "rules/masking.h"
#include "rules/movement.h"
#include "rules/recordwalk.h"
#include "rules/schedule.h"
#include "rules/scheduleinternal.h"
#include "rules/status.h"
#include "robots/allocation.h"
#include "robots/plan.h"
#include "rules/turncycleinternal.h"
#include "weapons/deflectors.h"
#include "weapons/destruction.h"
#include "weapons/devices.h"
#include "weapons/firecontrol.h"
#include "weapons/repair.h"
#include "weapons/repairinternal.h"
#include "weapons/shipbanks.h"

static constexpr int64_t TURNCYCLELARGESTCHARGE = 2147483647;
static constexpr int64_t TURNCYCLEMAXSPEED = 10;
static constexpr int64_t MASKINGCLASSB = SHIPCLASSB;  // its masking counts only part of its energy
static constexpr int64_t MASKINGCLASSX = SHIPCLASSX;  // its masking buys nothing

static int64_t bankAllocation(const CLONESHIP& ship, int64_t bank) { return ship.ENERGY.BANKS[bank].ALLOCATED; }

// The energy steps belong to the human ship allocating now and to no other.
static bool isAllocatingShip(const GAMESTATE& game, int64_t ship) {
  return ship >= 0 && ship == GAMEGETENERGYALLOCATIONSHIPINDEX(game);
}

bool GAMEASSIGNENERGY(GAMESTATE& game, int64_t ship, int64_t bank, int64_t amount) {
  if (!isAllocatingShip(game, ship)) return false;
  return ENERGYASSIGN(game.SHIPS[ship].ENERGY, bank, amount);
}

bool GAMEADJUSTENERGYBANK(GAMESTATE& game, int64_t ship, int64_t bank, int64_t direction) {
  if (!isAllocatingShip(game, ship)) return false;
  return ENERGYADJUSTCONFIGUREDBANK(game.SHIPS[ship].ENERGY, bank, direction);
}

bool GAMEASSIGNPLASMAENERGY(GAMESTATE& game, int64_t ship, int64_t amount) {
  if (!GAMEISSHIPACTIVE(game, ship)) return false;
  const CLONESHIP& s = game.SHIPS[ship];
  if (!WEAPONSSHIPHASBANK(s, s.PLASMABANK)) return false;
  const int64_t charge = s.PLASMAENERGY;
  const int64_t projectors = s.PLASMACOUNT;
  if (charge < 1 || projectors < 1 || TURNCYCLELARGESTCHARGE / charge < projectors) return false;
  const int64_t full = charge * projectors;
  const int64_t held = bankAllocation(s, s.PLASMABANK);
  if (held < 0 || held > full) return false;
  // Compared without forming held + amount or -amount, which an amount near
  // the limits would overflow.
  if (amount > 0 && amount > full - held) return false;
  if (amount < 0 && amount < -held) return false;
  if ((held + amount) % charge != 0) return false;
  return GAMEASSIGNENERGY(game, ship, s.PLASMABANK, amount);
}

bool GAMEASSIGNDAMCONENERGY(GAMESTATE& game, int64_t ship, int64_t amount) {
  if (!GAMEISSHIPACTIVE(game, ship)) return false;
  const CLONESHIP& s = game.SHIPS[ship];
  if (!WEAPONSSHIPHASBANK(s, s.DAMCONBANK)) return false;
  const int64_t held = bankAllocation(s, s.DAMCONBANK);
  // Capacity and allocation come from a record and may lie anywhere: a room
  // that does not fit 64 bits is refused, and -amount is never formed.
  int64_t room = 0;
  if (__builtin_sub_overflow(s.DAMCONCAPACITY, held, &room)) return false;
  if (amount > 0 && amount > room) return false;
  if (amount < 0 && (held < 0 || amount < -held)) return false;
  return GAMEASSIGNENERGY(game, ship, s.DAMCONBANK, amount);
}

bool GAMESHIPHASMASKINGDEFLECTORCONFLICT(const GAMESTATE& game, int64_t ship) {
  if (!GAMEISSHIPACTIVE(game, ship)) return false;
  const CLONESHIP& s = game.SHIPS[ship];
  if (s.MASKING.CONFIGURED == 0) return false;
  if (!WEAPONSSHIPHASBANK(s, s.DEFLECTORBANK) || !WEAPONSSHIPHASBANK(s, s.MASKING.BANK)) return false;
  return bankAllocation(s, s.DEFLECTORBANK) > 0 &&
         SIGNALMASKINGISPOWERED(s.MASKING, bankAllocation(s, s.MASKING.BANK));
}

static int64_t shipsInUse(const GAMESTATE& game) {
  if (game.SHIPCOUNT < 0 || game.SHIPCOUNT > GAMEMAXSHIPS) return 0;
  return game.SHIPCOUNT;
}

static int64_t truth(bool value) { return value ? VDTRUE : VDFALSE; }

bool GAMERESETENERGYFORALLOCATION(GAMESTATE& game) {
  if (game.SHIPCOUNT < 0 || game.SHIPCOUNT > GAMEMAXSHIPS) return false;
  // Every output is computed before any pool is touched.
  int64_t output[GAMEMAXSHIPS] = {};
  bool active[GAMEMAXSHIPS] = {};
  bool anyActive = false;
  for (int64_t i = 0; i < game.SHIPCOUNT; ++i) {
    active[i] = GAMEISSHIPACTIVE(game, i);
    if (!active[i]) continue;
    const CLONESHIP& ship = game.SHIPS[i];
    if (ship.ENERGY.BANKCOUNT < 0 || ship.ENERGY.BANKCOUNT > GAMEMAXBANKS) return false;
    if (!GAMECALCULATESHIPAVAILABLEPOWER(ship, output[i])) return false;
    anyActive = true;
  }
  for (int64_t i = 0; i < game.SHIPCOUNT; ++i) {
    if (!active[i]) continue;
    CLONESHIP& ship = game.SHIPS[i];
    ship.ENERGY.TOTAL = output[i];
    ship.ENERGY.AVAILABLE = output[i];
    for (int64_t b = 0; b < ship.ENERGY.BANKCOUNT; ++b) ship.ENERGY.BANKS[b].ALLOCATED = 0;
    ship.DEFLECTORRESERVE = 0;
    ship.DEFLECTORRESERVESTART = 0;
    ship.DRONESLAUNCHED = 0;
    ship.PLASMASLAUNCHED = 0;
  }
  if (!anyActive) {
    game.ALLOCATINGSHIP = -1;
    return false;
  }
  game.ALLOCATINGSHIP = GAMEFINDFIRSTHUMANALLOCATIONSHIP(game);
  if (game.ALLOCATINGSHIP >= 0) return true;
  // Nobody to wait for: the robots allocate and operations begin at once.
  if (!GAMEALLOCATEALLROBOTENERGY(game)) return false;
  game.ALLOCATINGSHIP = -1;
  return GAMEBEGINOPERATIONS(game);
}

// The last human ship is done: the robots allocate and operations begin.
static bool startOperationsSteps(GAMESTATE& game) {
  GAMESTATE* snapshot = GAMESNAPSHOTTAKE(game);
  if (snapshot == nullptr) return false;
  if (!GAMEALLOCATEALLROBOTENERGY(game) || !GAMEBEGINOPERATIONS(game)) return GAMERESTORESNAPSHOT(game, snapshot);
  game.ALLOCATINGSHIP = -1;
  GAMESNAPSHOTRELEASE(snapshot);
  return true;
}

GAMEALLOCATIONRESULT GAMEADVANCEENERGYALLOCATION(GAMESTATE& game) {
  const int64_t ship = GAMEGETENERGYALLOCATIONSHIPINDEX(game);
  if (ship < 0 || GAMESHIPHASMASKINGDEFLECTORCONFLICT(game, ship)) return ALLOCATION_REFUSED;
  const int64_t next = GAMEFINDNEXTHUMANALLOCATIONSHIP(game, ship);
  if (next >= 0) {
    game.ALLOCATINGSHIP = next;
    return ALLOCATION_NEXTSHIP;
  }
  // The robots' plans and allocations and the start of operations are each
  // all-or-nothing; one copy serves them all.
  return withOneSnapshot(game, [&] { return startOperationsSteps(game); }) ? ALLOCATION_OPERATIONS
                                                                           : ALLOCATION_REFUSED;
}

static GAMEALLOCATIONRESULT confirmSelfDestructSteps(GAMESTATE& game, int64_t ship) {
  GAMESTATE* snapshot = GAMESNAPSHOTTAKE(game);
  if (snapshot == nullptr) return ALLOCATION_REFUSED;
  game.SHIPS[ship].SELFDESTRUCT = VDTRUE;
  const GAMEALLOCATIONRESULT result = GAMEADVANCEENERGYALLOCATION(game);
  if (result == ALLOCATION_REFUSED) {
    GAMERESTORESNAPSHOT(game, snapshot);
    return ALLOCATION_REFUSED;
  }
  GAMESNAPSHOTRELEASE(snapshot);
  return result;
}

GAMEALLOCATIONRESULT GAMECONFIRMCURRENTSHIPSELFDESTRUCT(GAMESTATE& game) {
  const int64_t ship = GAMEGETENERGYALLOCATIONSHIPINDEX(game);
  if (ship < 0 || game.SHIPS[ship].SELFDESTRUCT != 0) return ALLOCATION_REFUSED;
  // The arming and the allocation it may end share one copy of the match.
  GAMEALLOCATIONRESULT result = ALLOCATION_REFUSED;
  withOneSnapshot(game, [&] {
    result = confirmSelfDestructSteps(game, ship);
    return result != ALLOCATION_REFUSED;
  });
  return result;
}

bool GAMEALLOCATEALLROBOTENERGY(GAMESTATE& game) {
  GAMESTATE* snapshot = GAMESNAPSHOTTAKE(game);
  if (snapshot == nullptr) return false;
  const int64_t n = shipsInUse(game);
  for (int64_t i = 0; i < n; ++i) {
    if (!GAMEISSHIPACTIVE(game, i) || game.SHIPS[i].ROBOT == 0) continue;
    if (!GAMEPLANROBOTTACTICS(game, i) || !GAMEALLOCATEROBOTENERGY(game, i))
      return GAMERESTORESNAPSHOT(game, snapshot);
  }
  GAMESNAPSHOTRELEASE(snapshot);
  return true;
}

// The masking effect a ship's allocation buys for this turn.
static bool prepareMasking(CLONESHIP& ship) {
  int64_t energy = 0;
  int64_t damage = 0;
  if (ship.MASKING.CONFIGURED != 0) {
    if (!WEAPONSSHIPHASBANK(ship, ship.MASKING.BANK)) return false;
    energy = bankAllocation(ship, ship.MASKING.BANK);
    if (ship.CONDITION[SIGNALMASKING].INSTALLED != 0) damage = ship.CONDITION[SIGNALMASKING].DAMAGE;
  }
  return SIGNALMASKINGREFRESHEFFECT(ship.MASKING, energy, damage, truth(ship.CLASSCHAR == MASKINGCLASSB),
                                    truth(ship.CLASSCHAR == MASKINGCLASSX));
}

// The repair budget and roster of the turn; a robot spends its budget at
// once on the device it most wants repaired.
static bool prepareRepair(GAMESTATE& game, int64_t index) {
  CLONESHIP& ship = game.SHIPS[index];
  int64_t energy = 0;
  int64_t damage = 0;
  const DEVICECONDITION& crews = ship.CONDITION[DAMAGECONTROL];
  if (crews.INSTALLED != 0) {
    if (!WEAPONSSHIPHASBANK(ship, ship.DAMCONBANK)) return false;
    if (crews.DAMAGE < 0 || crews.DAMAGE > 100) return false;
    energy = bankAllocation(ship, ship.DAMCONBANK);
    damage = crews.DAMAGE;
  } else if (ship.DAMCONBANK != -1 || ship.DAMCONCAPACITY != 0) {
    return false;
  }
  if (!REPAIRPREPAREOPERATIONALBUDGET(ship.REPAIR, energy, ship.DAMCONCAPACITY, 100 - damage)) return false;
  if (!GAMEBUILDREPAIRROSTER(ship)) return false;
  if (ship.ROBOT == 0 || ship.REPAIR.BUDGET <= 0) return true;
  // Best effort: a budget of carried points alone, with no device the robot
  // wants repaired, or a repair that takes nothing, stays unspent. Refusing
  // here would refuse every later attempt too, since nothing in the
  // allocation phase changes a robot's repair state, and the match could
  // never go on.
  const int64_t kind = GAMEROBOTSELECTREPAIRCONDITION(ship);
  if (kind < 0) return true;
  GAMEREPAIRSHIPDEVICE(game, index, kind, ship.REPAIR.BUDGET);
  return true;
}

static bool prepareDeflectors(CLONESHIP& ship) {
  int64_t allocation = 0;
  if (ship.DEFLECTORBANK != -1) {
    if (!WEAPONSSHIPHASBANK(ship, ship.DEFLECTORBANK)) return false;
    allocation = bankAllocation(ship, ship.DEFLECTORBANK);
  }
  return DEFLECTORSETALLOCATION(ship.DEFLECTOR, allocation) && GAMEPREPAREDEFLECTORRESERVE(ship);
}

// The warp speed of the turn: the warp allocation in whole speed steps, the
// speed the ship had when it has no warp drive, or the speed a resumed
// scenario saved for its world object.
static bool prepareSpeed(CLONESHIP& ship, const SCENARIOWORLDSTATE* world) {
  int64_t speed = ship.MOVEMENT.SPEED;
  if (ship.WARPBANK >= 0) {
    if (!WEAPONSSHIPHASBANK(ship, ship.WARPBANK) || ship.WARPCOST < 1) return false;
    speed = bankAllocation(ship, ship.WARPBANK) / ship.WARPCOST;
  }
  if (world != nullptr) {
    const int64_t slot = ship.WORLDOBJECT;
    if (slot < 0 || slot >= world->OBJECTCOUNT || slot >= SCENARIOMAXOBJECTS) return false;
    if (world->ORIGINALRECORD[slot] == 0) return false;
    const int64_t saved = world->SPEEDS[slot];
    if (saved < 0 || saved > TURNCYCLEMAXSPEED) return false;
    speed = saved;
  }
  return MOVEMENTINITIALIZE(ship.MOVEMENT, speed);
}

static bool prepareShip(GAMESTATE& game, int64_t index, const SCENARIOWORLDSTATE* world) {
  if (GAMESHIPHASMASKINGDEFLECTORCONFLICT(game, index)) return false;
  CLONESHIP& ship = game.SHIPS[index];
  return prepareMasking(ship) && prepareRepair(game, index) && prepareDeflectors(ship) && prepareSpeed(ship, world);
}

bool GAMEBEGINOPERATIONSINTERNAL(GAMESTATE& game, const SCENARIOWORLDSTATE* world, int64_t advance) {
  if (game.TURNCOMPLETE != 0 || (advance != 0 && advance != VDTRUE)) return false;
  if (world != nullptr &&
      (world->OBJECTCOUNT != game.WORLD.COUNT || world->OBJECTCOUNT < 1 || world->OBJECTCOUNT > GAMEMAXOBJECTS))
    return false;
  GAMESTATE* snapshot = GAMESNAPSHOTTAKE(game);
  if (snapshot == nullptr) return false;
  const int64_t n = shipsInUse(game);
  for (int64_t i = 0; i < n; ++i) {
    if (GAMEISSHIPACTIVE(game, i) && !prepareShip(game, i, world)) return GAMERESTORESNAPSHOT(game, snapshot);
  }
  if (!GAMECONFIGUREOPERATIONSSCHEDULE(game) || !OPERATIONSBEGIN(game.OPERATIONS, game))
    return GAMERESTORESNAPSHOT(game, snapshot);
  // The armed ships blow up before anyone acts; that may already remove
  // ships and even end the phase.
  if (!GAMERESOLVEQUEUEDSELFDESTRUCTS(game)) return GAMERESTORESNAPSHOT(game, snapshot);
  if (advance != 0 && game.PHASE == PHASE_OPERATIONS && !GAMEADVANCEOPERATIONSRECORDSUNTILACTIVE(game, 0))
    return GAMERESTORESNAPSHOT(game, snapshot);
  GAMESNAPSHOTRELEASE(snapshot);
  return true;
}

bool GAMEBEGINOPERATIONS(GAMESTATE& game) { return GAMEBEGINOPERATIONSINTERNAL(game, nullptr, VDTRUE); }

// Relinquish and skip: the acting ship's open plans are cancelled, the
// schedule hands the action on, and the record walk follows it.
static bool endActionSteps(GAMESTATE& game, bool skip) {
  GAMESTATE* snapshot = GAMESNAPSHOTTAKE(game);
  if (snapshot == nullptr) return false;
  const int64_t subturn = game.SUBTURN;
  const int64_t record = game.OPERATIONS.CURRENTRECORD;
  const int64_t acting = OPERATIONSGETACTIVEPARTICIPANT(game.OPERATIONS, game);
  if (acting >= 0 && acting < shipsInUse(game)) {
    GAMECANCELACTIVEPHOTONFIRECONTROL(game);
    GAMECANCELACTIVEPULSERFIRECONTROL(game);
    GAMECANCELACTIVEDISRUPTORFIRECONTROL(game);
    GAMECANCELACTIVEDRONEFIRECONTROL(game);
    GAMECANCELACTIVEPLASMAFIRECONTROL(game);
  }
  const bool handedOn = skip ? OPERATIONSSKIPREMAINING(game.OPERATIONS, game)
                             : OPERATIONSRELINQUISH(game.OPERATIONS, game);
  if (!handedOn) return GAMERESTORESNAPSHOT(game, snapshot);
  if (!GAMECOMPLETEOPERATIONSRECORDTRANSITION(game, record, subturn, game.PHASE, game.SUBTURN, truth(skip)))
    return GAMERESTORESNAPSHOT(game, snapshot);
  if (game.PHASE == PHASE_ALLOCATION) {
    game.TURNCOMPLETE = VDTRUE;
    game.ALLOCATINGSHIP = -1;
  }
  GAMESNAPSHOTRELEASE(snapshot);
  return true;
}

// The hand-over, the record walk and the turn's end each take a snapshot of
// their own; one copy serves them all.
static bool endAction(GAMESTATE& game, bool skip) {
  return withOneSnapshot(game, [&] { return endActionSteps(game, skip); });
}

bool GAMERELINQUISHACTIVESHIP(GAMESTATE& game) { return endAction(game, false); }

bool GAMESKIPACTIVESHIPREMAINING(GAMESTATE& game) { return endAction(game, true); }

static bool continueSteps(GAMESTATE& game) {
  GAMESTATE* snapshot = GAMESNAPSHOTTAKE(game);
  if (snapshot == nullptr) return false;
  game.TURNCOMPLETE = VDFALSE;
  if (!GAMERESETENERGYFORALLOCATION(game)) return GAMERESTORESNAPSHOT(game, snapshot);
  GAMESNAPSHOTRELEASE(snapshot);
  return true;
}

// With robots only, the new turn runs their plans, their allocation and the
// start of operations at once, each all-or-nothing; one copy serves them all.
bool GAMECONTINUEAFTERTURN(GAMESTATE& game) {
  if (game.TURNCOMPLETE == 0 || game.PHASE != PHASE_ALLOCATION) return false;
  return withOneSnapshot(game, [&] { return continueSteps(game); });
}
