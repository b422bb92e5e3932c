// Transporter range, targets, damage-control transfer, sabotage and capture.
#include "rules/transporter.h"

#include "common/numeric.h"
#include "rules/energy.h"
#include "rules/gamestate.h"
#include "rules/random.h"
#include "rules/schedule.h"
#include "rules/sensors.h"
#include "rules/status.h"
#include "rules/transporterinternal.h"
#include "rules/world.h"
#include "robots/relationships.h"
#include "weapons/devices.h"
#include "weapons/repair.h"
#include "weapons/shipbanks.h"

static constexpr int64_t TRANSPORTERLARGESTDISTANCE = 32767;
static constexpr int64_t TRANSPORTERPOINTLIMIT = 2147483647;  // budgets and carried points stay in 31 bits
// The earlier game's ships never beam to a ship of this class.
static constexpr int64_t TRANSPORTERUNREACHABLECLASS = SHIPCLASSX;

// One band of the sabotage table: rolls up to LAST give OUTCOME, which hits
// device KIND (-1 for the outcomes that hit no device).
struct SABOTAGEBAND {
  int64_t LAST;
  int64_t OUTCOME;
  int64_t KIND;
};
static constexpr SABOTAGEBAND SABOTAGEBANDS[] = {
    {25, SABOTAGE_TEAMCAPTURED, -1}, {50, SABOTAGE_TEAMFAILED, -1},   {55, SABOTAGE_DISRUPTORS, DISRUPTORS},
    {60, SABOTAGE_PHOTONS, PHOTONTORPEDOES}, {65, SABOTAGE_PLASMA, PLASMATORPEDOES}, {70, SABOTAGE_DRONES, DRONES},
    {75, SABOTAGE_PULSERS, PULSERS},   {80, SABOTAGE_SENSORS, SENSORS}, {90, SABOTAGE_WARP, WARPDRIVE},
    {98, SABOTAGE_SHIPCAPTURED, -1},
};

static int64_t shipsInUse(const GAMESTATE& game) {
  if (game.SHIPCOUNT < 0 || game.SHIPCOUNT > GAMEMAXSHIPS) return 0;
  return game.SHIPCOUNT;
}

static bool worldSlotIsValid(const GAMESTATE& game, int64_t slot) {
  return slot >= 0 && slot < game.WORLD.COUNT && slot < GAMEMAXOBJECTS;
}

// The acting participant when it is an active ship, else -1.
static int64_t actingShip(const GAMESTATE& game) {
  const int64_t ship = OPERATIONSGETACTIVEPARTICIPANT(game.OPERATIONS, game);
  return GAMEISSHIPACTIVE(game, ship) ? ship : -1;
}

bool TRANSPORTERREACHESDISTANCE(double distance, int64_t range) {
  // The limit is tested on the unrounded distance, which also keeps a huge
  // or broken one away from the rounding.
  if (!(distance >= 0) || distance > static_cast<double>(TRANSPORTERLARGESTDISTANCE)) return false;
  return VDROUNDEVEN(distance) <= range;
}

bool GAMEGETACTIVETRANSPORTERRANGE(const GAMESTATE& game, int64_t& range) {
  range = 0;
  if (game.PHASE != PHASE_OPERATIONS) return false;
  const int64_t ship = actingShip(game);
  if (ship < 0) return false;
  const CLONESHIP& s = game.SHIPS[ship];
  if (s.TRANSPORTERCOST < 1 || !ENERGYISOPERATIONAL(s.ENERGY, s.TRANSPORTERBANK)) return false;
  if (s.ENERGY.BANKS[s.TRANSPORTERBANK].ALLOCATED < s.TRANSPORTERCOST) return false;
  if (!GAMECONDITIONALLOWSUSE(s, TRANSPORTERS)) return false;
  const int64_t accuracy = s.SENSORACCURACY;
  const int64_t damage = s.CONDITION[TRANSPORTERS].DAMAGE;
  if (accuracy < 0 || accuracy > 100 || damage < 0 || damage > 100) return false;
  range = accuracy - accuracy * damage / 100;
  return true;
}

bool GAMEACTIVETRANSPORTERHASCLEARCONTACT(const GAMESTATE& game, int64_t slot) {
  const int64_t ship = actingShip(game);
  if (ship < 0) return false;
  return GAMEEVALUATETACTICALCONTACT(game, ship, slot) == CONTACT_CLEAR;
}

bool GAMEGETTRANSPORTERTARGETDEFLECTORRESERVE(const GAMESTATE& game, int64_t ship, int64_t& reserve) {
  reserve = 0;
  if (ship < 0 || ship >= shipsInUse(game)) return false;
  const CLONESHIP& s = game.SHIPS[ship];
  if (WORLDOBJECTSHIELDSSUPPRESSED(game.WORLD, s.WORLDOBJECT) || s.DEFLECTORBANK < 0) return true;
  if (!WEAPONSSHIPHASBANK(s, s.DEFLECTORBANK)) return false;
  const int64_t allocated = s.ENERGY.BANKS[s.DEFLECTORBANK].ALLOCATED;
  if (allocated < 0) return false;
  if (allocated == 0) return true;
  reserve = s.DEFLECTORRESERVE < 0 ? 0 : s.DEFLECTORRESERVE;
  return true;
}

int64_t GAMEGETACTIVETRANSPORTERTARGETSHIP(const GAMESTATE& game, int64_t slot, int64_t largestReserve,
                                           int64_t relation) {
  int64_t range = 0;
  if (largestReserve < 0 || !GAMEGETACTIVETRANSPORTERRANGE(game, range)) return -1;
  if (!worldSlotIsValid(game, slot)) return -1;
  const int64_t self = actingShip(game);
  const int64_t target = GAMEFINDACTIVESHIPBYWORLDOBJECT(game, slot);
  if (target < 0 || target == self) return -1;
  const CLONESHIP& s = game.SHIPS[self];
  const bool ownRules = GAMEROBOTUSESAUTHOREDTRANSPORTERRULES(s);
  if (!ownRules && game.SHIPS[target].CLASSCHAR == TRANSPORTERUNREACHABLECLASS) return -1;
  const double distance = WORLDDISTANCE(game.WORLD.OBJECTS[s.WORLDOBJECT], game.WORLD.OBJECTS[slot]);
  if (!TRANSPORTERREACHESDISTANCE(distance, range)) return -1;
  if (!GAMEACTIVETRANSPORTERHASCLEARCONTACT(game, slot)) return -1;
  int64_t reserve = 0;
  if (!GAMEGETTRANSPORTERTARGETDEFLECTORRESERVE(game, target, reserve) || reserve > largestReserve) return -1;
  // The earlier game's ships beam to friend and foe alike.
  if (!ownRules) return target;
  if (relation == ROBOTHOSTILE) return GAMEROBOTSHIPSAREHOSTILE(game, self, target) ? target : -1;
  if (relation == ROBOTFRIENDLY) return GAMEROBOTSHIPSAREFRIENDLY(game, self, target) ? target : -1;
  return -1;
}

bool GAMEROBOTGETDAMCONTRANSFERCAPACITY(const CLONESHIP& ship, int64_t& capacity) {
  capacity = 0;
  const int64_t carried = ship.REPAIR.CARRIED;
  if (carried < 0) return false;
  if (ship.DAMCONBANK < 0) {
    capacity = carried;
    return true;
  }
  if (!WEAPONSSHIPHASBANK(ship, ship.DAMCONBANK)) return false;
  const DEVICECONDITION& crews = ship.CONDITION[DAMAGECONTROL];
  if (crews.INSTALLED == 0 || crews.DAMAGE < 0 || crews.DAMAGE > 100) return false;
  return REPAIRCALCULATECAPACITY(ship.ENERGY.BANKS[ship.DAMCONBANK].ALLOCATED, ship.DAMCONCAPACITY,
                                 100 - crews.DAMAGE, carried, capacity);
}

bool GAMEGETACTIVEDAMCONTRANSFERCAPACITY(const GAMESTATE& game, int64_t& capacity) {
  capacity = 0;
  int64_t range = 0;
  if (!GAMEGETACTIVETRANSPORTERRANGE(game, range)) return false;
  const int64_t ship = actingShip(game);
  if (ship < 0) return false;
  return GAMEROBOTGETDAMCONTRANSFERCAPACITY(game.SHIPS[ship], capacity);
}

// The giver's damage-control allocation once amount of its capacity c has
// left, from its allocation f. An own-rules giver hands over carried points
// first and scales its allocation by what is left of its own crews' share; an
// earlier-game giver scales by what is left of the whole capacity. The
// giver's CARRIED is lowered here; false when its own crews cannot cover the
// rest.
static bool reducedDamconAllocation(CLONESHIP& giver, int64_t f, int64_t c, int64_t amount, int64_t& allocation) {
  allocation = 0;
  int64_t product = 0;
  if (GAMEROBOTUSESAUTHOREDTRANSPORTERRULES(giver)) {
    const int64_t carried = giver.REPAIR.CARRIED;
    const int64_t l = carried < amount ? carried : amount;
    const int64_t m = c - carried;
    if (m < amount - l) return false;
    giver.REPAIR.CARRIED = carried - l;
    if (m < 1) return true;
    if (!VDMULCHECKED(f, m + l - amount, &product)) return false;
    allocation = product / m;
    return true;
  }
  if (c < 1 || !VDMULCHECKED(f, c - amount, &product)) return false;
  allocation = product / c;
  return true;
}

int64_t GAMETRANSFERACTIVEDAMCON(GAMESTATE& game, int64_t slot, int64_t amount) {
  int64_t capacity = 0;
  if (amount < 1 || !GAMEGETACTIVEDAMCONTRANSFERCAPACITY(game, capacity) || capacity < amount) return 0;
  const int64_t receiver =
      GAMEGETACTIVETRANSPORTERTARGETSHIP(game, slot, TRANSPORTERTRANSFERRESERVE, ROBOTFRIENDLY);
  if (receiver < 0) return 0;
  const REPAIRRECORD& taker = game.SHIPS[receiver].REPAIR;
  if (taker.BUDGET < 0 || taker.CARRIED < 0) return 0;
  if (taker.BUDGET > TRANSPORTERPOINTLIMIT - amount || taker.CARRIED > TRANSPORTERPOINTLIMIT - amount) return 0;
  const int64_t giverIndex = actingShip(game);
  GAMESTATE* snapshot = GAMESNAPSHOTTAKE(game);
  if (snapshot == nullptr) return 0;
  game.SHIPS[receiver].REPAIR.BUDGET += amount;
  game.SHIPS[receiver].REPAIR.CARRIED += amount;
  CLONESHIP& giver = game.SHIPS[giverIndex];
  const bool hasBank = WEAPONSSHIPHASBANK(giver, giver.DAMCONBANK);
  const int64_t f = hasBank ? giver.ENERGY.BANKS[giver.DAMCONBANK].ALLOCATED : 0;
  int64_t allocation = 0;
  if (!reducedDamconAllocation(giver, f, capacity, amount, allocation)) return GAMERESTORESNAPSHOT(game, snapshot);
  // The energy the crews took with them is gone, not back in the pool.
  if (hasBank)
    giver.ENERGY.BANKS[giver.DAMCONBANK].ALLOCATED = allocation;
  else if (allocation != 0)
    return GAMERESTORESNAPSHOT(game, snapshot);
  int64_t budget = 0;
  if (!GAMEROBOTGETDAMCONTRANSFERCAPACITY(giver, budget)) return GAMERESTORESNAPSHOT(game, snapshot);
  giver.REPAIR.BUDGET = budget;
  if (!ENERGYUSE(giver.ENERGY, giver.TRANSPORTERBANK, giver.TRANSPORTERCOST)) return GAMERESTORESNAPSHOT(game, snapshot);
  GAMESNAPSHOTRELEASE(snapshot);
  return amount;
}

bool GAMESABOTAGEACTIVESHIP(GAMESTATE& game, int64_t slot, int64_t& outcome) {
  outcome = SABOTAGE_NONE;
  const int64_t target =
      GAMEGETACTIVETRANSPORTERTARGETSHIP(game, slot, TRANSPORTERSABOTAGERESERVE, ROBOTHOSTILE);
  if (target < 0) return false;
  const int64_t attacker = actingShip(game);
  GAMESTATE* snapshot = GAMESNAPSHOTTAKE(game);
  if (snapshot == nullptr) return false;
  int64_t roll = 0;
  CLONESHIP& s = game.SHIPS[attacker];
  // The roll comes from the match's own words; a refused attempt puts them
  // back with the rest of the match.
  if (!ORIGINALRANDOMNEXTBOUNDED(game.RANDOMWORDS, SABOTAGEROLLBOUND, roll) ||
      !GAMEAPPLYTRANSPORTERSABOTAGEROLL(game, attacker, target, roll, outcome) ||
      !ENERGYUSE(s.ENERGY, s.TRANSPORTERBANK, s.TRANSPORTERCOST)) {
    outcome = SABOTAGE_NONE;
    return GAMERESTORESNAPSHOT(game, snapshot);
  }
  GAMESNAPSHOTRELEASE(snapshot);
  return true;
}

bool GAMEAPPLYTRANSPORTERSABOTAGEROLL(GAMESTATE& game, int64_t attacker, int64_t target, int64_t roll,
                                      int64_t& outcome) {
  outcome = SABOTAGE_NONE;
  if (roll < 0 || roll >= SABOTAGEROLLBOUND) return false;
  const SABOTAGEBAND* band = SABOTAGEBANDS;
  while (roll > band->LAST) ++band;
  outcome = band->OUTCOME;
  if (outcome == SABOTAGE_TEAMCAPTURED || outcome == SABOTAGE_TEAMFAILED) return true;
  if (outcome == SABOTAGE_SHIPCAPTURED) return GAMECAPTURESHIPFROMTRANSPORTER(game, attacker, target);
  if (target < 0 || target >= shipsInUse(game)) return false;
  return GAMETRANSPORTERSABOTAGEDEVICE(game.SHIPS[target], band->KIND);
}

bool GAMETRANSPORTERSABOTAGEDEVICEISINSTALLED(const CLONESHIP& ship, int64_t kind, int64_t& bank, int64_t& hasBank) {
  bank = -1;
  hasBank = VDTRUE;
  switch (kind) {
    case WARPDRIVE:
    case SENSORS:
    case PULSERS:
    case PHOTONTORPEDOES:
    case DISRUPTORS:
    case PLASMATORPEDOES:
      bank = GAMESENSORREPORTCONDITIONBANKINDEX(ship, kind);
      return ship.CONDITION[kind].INSTALLED != 0 && WEAPONSSHIPHASBANK(ship, bank);
    case DRONES:
      hasBank = VDFALSE;
      return ship.DRONEFITTED != 0 && ship.CONDITION[DRONES].INSTALLED != 0;
    default:
      return false;
  }
}

bool GAMETRANSPORTERSABOTAGEDEVICE(CLONESHIP& ship, int64_t kind) {
  int64_t bank = -1;
  int64_t hasBank = VDTRUE;
  // The earlier game reported a device the ship does not carry as sabotaged;
  // the boarding party's report is kept as it was.
  if (!GAMETRANSPORTERSABOTAGEDEVICEISINSTALLED(ship, kind, bank, hasBank)) return true;
  DEVICECONDITION& device = ship.CONDITION[kind];
  if (device.DAMAGE < 0 || device.DAMAGE > 100) return false;
  if (device.DAMAGE == 100) return true;
  const int64_t oldDamage = device.DAMAGE;
  const int64_t oldAllocation = hasBank != 0 ? ship.ENERGY.BANKS[bank].ALLOCATED : 0;
  const int32_t oldSpeed = ship.MOVEMENT.SPEED;
  device.DAMAGE = 100;
  if (hasBank != 0) ship.ENERGY.BANKS[bank].ALLOCATED = 0;  // lost, not returned to the pool
  if (kind == WARPDRIVE) ship.MOVEMENT.SPEED = 0;
  if (DEVICECONDITIONSYNCHRONIZEREPAIRROSTER(ship.CONDITION, ship.REPAIR)) return true;
  device.DAMAGE = oldDamage;
  if (hasBank != 0) ship.ENERGY.BANKS[bank].ALLOCATED = oldAllocation;
  ship.MOVEMENT.SPEED = oldSpeed;
  return false;
}

bool GAMECAPTURESHIPFROMTRANSPORTER(GAMESTATE& game, int64_t captor, int64_t target) {
  if (captor == target || !GAMEISSHIPACTIVE(game, captor) || !GAMEISSHIPACTIVE(game, target)) return false;
  const CLONESHIP& by = game.SHIPS[captor];
  CLONESHIP& taken = game.SHIPS[target];
  const int64_t from = by.WORLDOBJECT;
  const int64_t into = taken.WORLDOBJECT;
  if (!worldSlotIsValid(game, from) || !worldSlotIsValid(game, into)) return false;
  if (GAMEROBOTUSESAUTHOREDTRANSPORTERRULES(by)) {
    game.TEAM[into] = game.TEAM[from];
    return true;
  }
  const int64_t classChar = by.CLASSCHAR;
  if (classChar < 1 || classChar > 255) return false;
  taken.CLASSCHAR = classChar;
  game.CLASSCHAR[into] = classChar;
  if (!taken.CLASSCODE.EMPTY()) taken.CLASSCODE.BYTES[0] = static_cast<char>(classChar);
  // Mines and pods the captured ship laid carry their owner's class; they
  // change sides with it, or the match would hold hazards that disown their
  // owner and no longer pass the session check.
  const int64_t slots = game.WORLD.COUNT < GAMEMAXOBJECTS ? game.WORLD.COUNT : GAMEMAXOBJECTS;
  for (int64_t i = 0; i < slots; ++i)
    if (game.HAZARDS[i].ACTIVE != 0 && game.HAZARDS[i].OWNER == into) game.CLASSCHAR[i] = classChar;
  return true;
}
