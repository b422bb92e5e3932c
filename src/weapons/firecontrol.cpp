// Fire control: the five plans of a ship, their begin, allocate, deallocate
// and cancel cycle, and the rounds each weapon can fire now.
#include "weapons/firecontrol.h"

#include "rules/hazards.h"
#include "rules/schedule.h"
#include "rules/sensors.h"
#include "rules/status.h"
#include "rules/world.h"
#include "weapons/devices.h"
#include "weapons/shipbanks.h"

#include "common/numeric.h"

// Keeps the fire control plans of the ships: a pool of unassigned rounds and, for each world
// object, the rounds assigned to it and the contact class they share. The GAME functions find the
// active ship and pass its plan to the FIRECONTROL functions, which move rounds between pool and
// slots. Beginning a plan checks the device and fills the pool from what energy, stock and
// launchers allow; allocating and deallocating need the plan open; cancelling empties and closes
// it. A table indexed by weapon kind ties each weapon to its plan, control and round counter.
// Energy and stock are only read here.
static constexpr int64_t CONTACTNONE = 0;

// Plan position and device kind of each weapon kind.
// The one table of the weapon kinds, by kind: the plan, the device, the
// operations screen's control and the count of rounds the ship can fire now.
struct WEAPONENTRY {
  int64_t PLAN, DEVICE;
  WEAPONCONTROL CONTROL;
  int64_t (*ROUNDS)(const GAMESTATE& game, int64_t ship);
};
// Rows are indexed directly by WEAPONKINDNUMBER, so their order must follow the kind numbers; a
// row out of place would give a weapon another one's plan and round counter.
static constexpr WEAPONENTRY WEAPONS[] = {
    {FIRECONTROLPLAN_PULSER, PULSERS, WEAPONCONTROL_PULSER, GAMEPULSERROUNDSAVAILABLE},
    {FIRECONTROLPLAN_DISRUPTOR, DISRUPTORS, WEAPONCONTROL_DISRUPTOR, GAMEDISRUPTORROUNDSAVAILABLE},
    {FIRECONTROLPLAN_PHOTON, PHOTONTORPEDOES, WEAPONCONTROL_PHOTON, GAMEPHOTONROUNDSAVAILABLE},
    {FIRECONTROLPLAN_DRONE, DRONES, WEAPONCONTROL_DRONE, GAMEDRONEROUNDSAVAILABLE},
    {FIRECONTROLPLAN_PLASMA, PLASMATORPEDOES, WEAPONCONTROL_PLASMA, GAMEPLASMAROUNDSAVAILABLE},
};

// A stored count beyond the array is read as the array's size.
static int64_t targetCount(const FIRECONTROLRECORD& record) {
  return record.TARGETCOUNT < 0 ? 0 : (record.TARGETCOUNT > GAMEMAXOBJECTS ? GAMEMAXOBJECTS : record.TARGETCOUNT);
}

// A slot is the index of a world object, since a plan opens with one slot per object. Testing
// against the clamped count also keeps the index inside the arrays.
static bool isTargetSlot(const FIRECONTROLRECORD& record, int64_t slot) {
  return slot >= 0 && slot < targetCount(record);
}

bool FIRECONTROLINITIALIZE(FIRECONTROLRECORD& record, int64_t rounds, int64_t count) {
  // Refuses before the first write, so a failed call leaves the record as it was.
  if (rounds < 0 || count < 0 || count > GAMEMAXOBJECTS) return false;
  record.ROUNDSLEFT = rounds;
  record.TARGETCOUNT = count;
  // Clears the whole array and not just the first count slots, so rounds of an earlier, larger
  // plan cannot reappear. OPEN is left to the caller.
  for (int i = 0; i < GAMEMAXOBJECTS; ++i) {
    record.ROUNDS[i] = 0;
    record.CONTACTCLASS[i] = CONTACTNONE;
  }
  return true;
}

bool FIRECONTROLALLOCATEROUND(FIRECONTROLRECORD& record, int64_t slot, int64_t contactClass) {
  if (!isTargetSlot(record, slot) || record.ROUNDSLEFT <= 0) return false;
  if (contactClass != CONTACT_BEYOND && contactClass != CONTACT_CLEAR && contactClass != CONTACT_DEGRADED)
    return false;
  // All rounds at one object share the class they were assigned with: the
  // commit sets the hit penalty from it.
  if (record.ROUNDS[slot] > 0 && record.CONTACTCLASS[slot] != contactClass) return false;
  // Pool and slot change together, so their total stays what the plan opened with: 5 left and 0
  // assigned become 4 left and 1 assigned.
  record.ROUNDS[slot] += 1;
  record.CONTACTCLASS[slot] = contactClass;
  record.ROUNDSLEFT -= 1;
  return true;
}

bool FIRECONTROLDEALLOCATEROUND(FIRECONTROLRECORD& record, int64_t slot) {
  if (!isTargetSlot(record, slot) || record.ROUNDS[slot] <= 0) return false;
  record.ROUNDS[slot] -= 1;
  record.ROUNDSLEFT += 1;
  // An emptied slot holds no class, and the next first round brings its own, which may differ from
  // the old one.
  if (record.ROUNDS[slot] == 0) record.CONTACTCLASS[slot] = CONTACTNONE;
  return true;
}

bool FIRECONTROLREMOVETARGET(FIRECONTROLRECORD& record, int64_t slot) {
  // An empty slot is accepted here and simply stays empty, while FIRECONTROLDEALLOCATEROUND
  // refuses one.
  if (!isTargetSlot(record, slot) || record.ROUNDS[slot] < 0 || record.ROUNDSLEFT < 0) return false;
  record.ROUNDSLEFT += record.ROUNDS[slot];
  record.ROUNDS[slot] = 0;
  record.CONTACTCLASS[slot] = CONTACTNONE;
  return true;
}

// A loaded plan can hold any 64-bit counts; the sums stop at the ends of the
// range instead of wrapping, and the commits refuse such a plan before firing.
static int64_t addSaturating(int64_t a, int64_t b) {
  int64_t sum = 0;
  if (VDADDCHECKED(a, b, &sum)) return sum;
  // A sum overflows only when both addends have the same sign, so the sign of b tells which end
  // was passed: INT64_MAX plus 1 stays INT64_MAX, and INT64_MIN plus -1 stays INT64_MIN.
  return b > 0 ? INT64_MAX : INT64_MIN;
}

int64_t FIRECONTROLASSIGNEDROUNDS(const FIRECONTROLRECORD& record) {
  int64_t sum = 0;
  for (int64_t i = 0; i < targetCount(record); ++i) sum = addSaturating(sum, record.ROUNDS[i]);
  return sum;
}

// Hands the rounds of every counted slot back to the pool; OPEN is not touched, so closing the
// plan is up to cancelWeapon.
void FIRECONTROLCANCEL(FIRECONTROLRECORD& record) {
  for (int64_t i = 0; i < targetCount(record); ++i) {
    record.ROUNDSLEFT = addSaturating(record.ROUNDSLEFT, record.ROUNDS[i]);
    record.ROUNDS[i] = 0;
    record.CONTACTCLASS[i] = CONTACTNONE;
  }
}

bool WEAPONKINDISVALID(WEAPONKIND kind) {
  // Converts the kind to its number and back, so a value outside the enumeration is caught before
  // it can index WEAPONS; known only receives the result.
  WEAPONKIND known = WEAPON_PULSER;
  return WEAPONKINDFROMNUMBER(WEAPONKINDNUMBER(kind), known);
}

// A valid kind's row of the table.
static const WEAPONENTRY& weaponRow(WEAPONKIND kind) { return WEAPONS[WEAPONKINDNUMBER(kind)]; }

bool WEAPONREQUIRESDIRECTFIRE(WEAPONKIND kind) { return kind == WEAPON_PULSER || kind == WEAPON_DISRUPTOR; }

bool WEAPONCANTARGETCONTACT(WEAPONKIND kind, int64_t contactClass) {
  if (!WEAPONKINDISVALID(kind)) return false;
  // Disruptors and photons may be assigned at less than a clear contact; pulsers, drones and
  // plasma need a clear one.
  if (kind == WEAPON_DISRUPTOR || kind == WEAPON_PHOTON)
    return contactClass == CONTACT_BEYOND || contactClass == CONTACT_CLEAR || contactClass == CONTACT_DEGRADED;
  return contactClass == CONTACT_CLEAR;
}

// The -1 for an unknown kind is no usable index, so a caller must rule such a kind out before
// picking a plan with the result.
int64_t WEAPONFIRECONTROLPLAN(WEAPONKIND kind) { return WEAPONKINDISVALID(kind) ? weaponRow(kind).PLAN : -1; }

WEAPONCONTROL WEAPONCONTROLOFKIND(WEAPONKIND kind) {
  return WEAPONKINDISVALID(kind) ? weaponRow(kind).CONTROL : WEAPONCONTROL_NONE;
}

bool WEAPONKINDOFCONTROL(WEAPONCONTROL control, WEAPONKIND& kind) {
  // WEAPONCONTROL_NONE matches no weapon, and kind keeps its old value when nothing is found.
  for (const WEAPONKIND k : WEAPONKINDLIST)
    if (control != WEAPONCONTROL_NONE && weaponRow(k).CONTROL == control) {
      kind = k;
      return true;
    }
  return false;
}

bool GAMEPULSERCONDITIONALLOWSFIRE(const CLONESHIP& ship) {
  const DEVICECONDITION& c = ship.CONDITION[PULSERS];
  // Damage equal to the reliability still fires: with reliability 40, damage 40 passes and 41
  // fails. The disruptor and drone tests draw the same line.
  return ship.PULSERDAMAGE >= 1 && ship.PULSERCOUNT >= 1 && c.INSTALLED != 0 && c.DAMAGE >= 0 &&
         c.RELIABILITY >= c.DAMAGE;
}

bool GAMEDISRUPTORCONDITIONALLOWSFIRE(const CLONESHIP& ship) {
  const DEVICECONDITION& c = ship.CONDITION[DISRUPTORS];
  // The accuracy range is the one DISRUPTORCALCULATEMISSTHRESHOLD accepts, so a plan does not open
  // with an accuracy the hit roll would refuse.
  return ship.DISRUPTORDAMAGE >= 1 && ship.DISRUPTORACCURACY >= 0 && ship.DISRUPTORACCURACY <= 100 &&
         c.INSTALLED != 0 && c.DAMAGE >= 0 && c.DAMAGE <= c.RELIABILITY;
}

bool GAMEDRONECONDITIONALLOWSFIRE(const CLONESHIP& ship) {
  const DEVICECONDITION& c = ship.CONDITION[DRONES];
  // Tests the fittings and values of the launcher only. Stock and racks already used this turn are
  // counted by GAMEDRONEROUNDSAVAILABLE, so both must agree before a plan opens or launches.
  return ship.DRONEFITTED != 0 && ship.DRONEHOLD == 0 && ship.DRONEDAMAGE >= 0 && ship.DRONESTRENGTH >= 1 &&
         ship.DRONECOUNT >= 1 && ship.DRONESPEED >= 1 && ship.DRONESPEED <= 10 && ship.DRONERANGE >= 1 &&
         c.INSTALLED != 0 && c.DAMAGE >= 0 && c.DAMAGE <= c.RELIABILITY;
}

static int64_t atLeastZero(int64_t value) { return value < 0 ? 0 : value; }

// Rounds an energy bank pays for; 0 without a valid bank or a cost per round.
static int64_t roundsPaidFor(const CLONESHIP& ship, int64_t bank, int64_t energy) {
  // -1 marks an unusable bank or cost, as distinct from 0 for a valid bank that cannot pay for one
  // round. The cost test also keeps the division away from zero.
  if (!WEAPONSSHIPHASBANK(ship, bank) || energy <= 0) return -1;
  // Integer division drops the part of a round: 25 allocated at 10 a round pays for 2.
  return atLeastZero(ship.ENERGY.BANKS[bank].ALLOCATED / energy);
}

// Launchers left this turn; -1 when none (a stored negative count too).
static int64_t launchesLeft(int64_t count, int64_t launched) {
  // With 4 launchers and 1 launched, 3 are left; with all 4 launched the result is -1 and not 0,
  // so callers test for a negative value.
  if (count <= 0 || launched < 0 || count - launched <= 0) return -1;
  return count - launched;
}

int64_t GAMEPULSERROUNDSAVAILABLE(const GAMESTATE& game, int64_t ship) {
  if (!GAMEISSHIPACTIVE(game, ship)) return 0;
  const CLONESHIP& s = game.SHIPS[ship];
  const int64_t paid = roundsPaidFor(s, s.PULSERBANK, s.PULSERENERGY);
  if (paid < 0) return 0;
  // The smaller of mounts and paid rounds: 6 pulsers with energy for 4 rounds give 4.
  return atLeastZero(s.PULSERCOUNT < paid ? s.PULSERCOUNT : paid);
}

int64_t GAMEDISRUPTORROUNDSAVAILABLE(const GAMESTATE& game, int64_t ship) {
  if (!GAMEISSHIPACTIVE(game, ship)) return 0;
  const CLONESHIP& s = game.SHIPS[ship];
  // An unusable bank comes back as -1 and is turned into 0 here, so callers see no rounds in both
  // cases.
  return atLeastZero(roundsPaidFor(s, s.DISRUPTORBANK, s.DISRUPTORENERGY));  // no mount limit
}

int64_t GAMEPHOTONROUNDSAVAILABLE(const GAMESTATE& game, int64_t ship) {
  if (!GAMEISSHIPACTIVE(game, ship)) return 0;
  const CLONESHIP& s = game.SHIPS[ship];
  // Like the disruptor, limited by energy alone; no launcher count or stock is consulted.
  return atLeastZero(roundsPaidFor(s, s.PHOTONBANK, s.PHOTONENERGY));
}

int64_t GAMEDRONEROUNDSAVAILABLE(const GAMESTATE& game, int64_t ship) {
  if (!GAMEISSHIPACTIVE(game, ship)) return 0;
  const CLONESHIP& s = game.SHIPS[ship];
  if (s.DRONEFITTED == 0 || s.DRONEHOLD != 0 || s.DRONESTOCK <= 0) return 0;
  const int64_t racks = launchesLeft(s.DRONECOUNT, s.DRONESLAUNCHED);  // drones use no energy
  if (racks < 0) return 0;
  // A stock of 2 with 3 racks free gives 2.
  return s.DRONESTOCK < racks ? s.DRONESTOCK : racks;
}

int64_t GAMEPLASMAROUNDSAVAILABLE(const GAMESTATE& game, int64_t ship) {
  if (!GAMEISSHIPACTIVE(game, ship)) return 0;
  const CLONESHIP& s = game.SHIPS[ship];
  const int64_t paid = roundsPaidFor(s, s.PLASMABANK, s.PLASMAENERGY);
  if (paid < 0 || s.PLASMASTOCK <= 0) return 0;
  const int64_t projectors = launchesLeft(s.PLASMACOUNT, s.PLASMASLAUNCHED);
  if (projectors < 0) return 0;
  // Energy, free projectors and stock each set a limit and the lowest wins: 5 paid, 3 projectors
  // and a stock of 2 give 2.
  int64_t n = paid < projectors ? paid : projectors;
  if (s.PLASMASTOCK < n) n = s.PLASMASTOCK;
  return n;
}

// The active ship's index, -1 when there is none in range.
static int64_t activeShip(const GAMESTATE& game) {
  const int64_t ship = OPERATIONSGETACTIVEPARTICIPANT(game.OPERATIONS, game);
  // Both bounds are needed: a stored SHIPCOUNT above GAMEMAXSHIPS must not let the index run past
  // the ship array.
  return ship >= 0 && ship < game.SHIPCOUNT && ship < GAMEMAXSHIPS ? ship : -1;
}

// The photon launcher opens with its values sound; a condition entry that is
// not fitted does not stop photons.
static bool photonMayBegin(const CLONESHIP& ship) {
  const DEVICECONDITION& c = ship.CONDITION[PHOTONTORPEDOES];
  return ship.PHOTONDAMAGE >= 1 && ship.PHOTONACCURACY >= 0 && ship.PHOTONACCURACY <= 100 &&
         (c.INSTALLED == 0 || c.DAMAGE <= c.RELIABILITY);
}

static bool plasmaMayBegin(const CLONESHIP& ship) {
  const DEVICECONDITION& c = ship.CONDITION[PLASMATORPEDOES];
  // Only fitting and damage are judged here; energy, stock and projectors enter through
  // GAMEPLASMAROUNDSAVAILABLE.
  return c.INSTALLED != 0 && c.DAMAGE <= c.RELIABILITY;
}

static bool weaponMayBegin(const CLONESHIP& ship, WEAPONKIND kind) {
  switch (kind) {
    case WEAPON_PULSER: return GAMEPULSERCONDITIONALLOWSFIRE(ship);
    case WEAPON_DISRUPTOR: return GAMEDISRUPTORCONDITIONALLOWSFIRE(ship);
    case WEAPON_PHOTON: return photonMayBegin(ship);
    case WEAPON_DRONE: return GAMEDRONECONDITIONALLOWSFIRE(ship);
    // Plasma takes the default branch, so a new weapon kind would be judged by the plasma test
    // until it gets its own case.
    default: return plasmaMayBegin(ship);
  }
}

int64_t GAMEWEAPONROUNDSAVAILABLE(const GAMESTATE& game, int64_t ship, WEAPONKIND kind) {
  return WEAPONKINDISVALID(kind) ? weaponRow(kind).ROUNDS(game, ship) : 0;
}

static bool beginWeapon(GAMESTATE& game, WEAPONKIND kind) {
  const int64_t ship = activeShip(game);
  if (ship < 0) return false;
  CLONESHIP& s = game.SHIPS[ship];
  const int64_t own = WEAPONFIRECONTROLPLAN(kind);
  // No other weapon's plan may be open. Pulser, disruptor and photon may begin again over their
  // own open plan, which drops its assignments and counts the rounds afresh.
  for (int64_t p = 0; p < GAMEFIRECONTROLPLANS; ++p) {
    if (s.FIRECONTROL[p].OPEN == 0) continue;
    // A launch plan holds rounds that were counted against the stock; it
    // must be committed or cancelled before it opens again.
    if (p != own || kind == WEAPON_DRONE || kind == WEAPON_PLASMA) return false;
  }
  if (!weaponMayBegin(s, kind)) return false;
  const int64_t rounds = GAMEWEAPONROUNDSAVAILABLE(game, ship, kind);
  if (rounds <= 0) return false;
  // All refusals come before the record is written, so a failed begin leaves the old plan intact.
  // The plan gets one slot for each world object present now.
  if (!FIRECONTROLINITIALIZE(s.FIRECONTROL[own], rounds, game.WORLD.COUNT)) return false;
  s.FIRECONTROL[own].OPEN = VDTRUE;
  return true;
}

bool GAMEBEGINACTIVEPULSERFIRECONTROL(GAMESTATE& game) { return beginWeapon(game, WEAPON_PULSER); }
bool GAMEBEGINACTIVEDISRUPTORFIRECONTROL(GAMESTATE& game) { return beginWeapon(game, WEAPON_DISRUPTOR); }
bool GAMEBEGINACTIVEPHOTONFIRECONTROL(GAMESTATE& game) { return beginWeapon(game, WEAPON_PHOTON); }
bool GAMEBEGINACTIVEDRONEFIRECONTROL(GAMESTATE& game) { return beginWeapon(game, WEAPON_DRONE); }
bool GAMEBEGINACTIVEPLASMAFIRECONTROL(GAMESTATE& game) { return beginWeapon(game, WEAPON_PLASMA); }

static bool isActiveObject(const GAMESTATE& game, int64_t object) {
  return object >= 0 && object < game.WORLD.COUNT && object < GAMEMAXOBJECTS &&
         game.WORLD.OBJECTS[object].ACTIVE != 0;
}

bool GAMEALLOCATEACTIVEWEAPONROUNDWITHCONTACT(GAMESTATE& game, int64_t object, WEAPONKIND kind, int64_t contactClass) {
  const int64_t ship = activeShip(game);
  if (ship < 0) return false;
  if (!isActiveObject(game, object)) return false;
  if (WORLDSTATICHAZARDRADIUS(game.WORLD.OBJECTS[object].KIND) != 0) return false;  // hazards are not targets
  // This also refuses an unknown kind, so it must stay ahead of the plan lookup below, where -1
  // would index outside the array.
  if (!WEAPONCANTARGETCONTACT(kind, contactClass)) return false;
  FIRECONTROLRECORD& plan = game.SHIPS[ship].FIRECONTROL[WEAPONFIRECONTROLPLAN(kind)];
  if (plan.OPEN == 0) return false;
  // The object index serves as the slot. An object added to the world after the plan opened lies
  // beyond its target count and is refused.
  return FIRECONTROLALLOCATEROUND(plan, object, contactClass);
}

bool GAMEALLOCATEACTIVEWEAPONROUND(GAMESTATE& game, int64_t object, WEAPONKIND kind) {
  const int64_t ship = activeShip(game);
  if (ship < 0) return false;
  // The class of the moment of allocation is kept with the round; the commit
  // does not look again.
  const int64_t contactClass = GAMEEVALUATETACTICALCONTACT(game, ship, object);
  return GAMEALLOCATEACTIVEWEAPONROUNDWITHCONTACT(game, object, kind, contactClass);
}

// The ship given here is the target; the shooter is always the active participant. Only the
// target's world object is passed on.
static bool allocateAtShip(GAMESTATE& game, int64_t ship, WEAPONKIND kind) {
  if (!GAMEISSHIPACTIVE(game, ship)) return false;
  return GAMEALLOCATEACTIVEWEAPONROUND(game, game.SHIPS[ship].WORLDOBJECT, kind);
}

bool GAMEALLOCATEACTIVEPULSERROUND(GAMESTATE& game, int64_t ship) { return allocateAtShip(game, ship, WEAPON_PULSER); }
bool GAMEALLOCATEACTIVEDISRUPTORROUND(GAMESTATE& game, int64_t ship) { return allocateAtShip(game, ship, WEAPON_DISRUPTOR); }
bool GAMEALLOCATEACTIVEPHOTONROUND(GAMESTATE& game, int64_t ship) { return allocateAtShip(game, ship, WEAPON_PHOTON); }
bool GAMEALLOCATEACTIVEDRONEROUND(GAMESTATE& game, int64_t ship) { return allocateAtShip(game, ship, WEAPON_DRONE); }
bool GAMEALLOCATEACTIVEPLASMAROUND(GAMESTATE& game, int64_t ship) { return allocateAtShip(game, ship, WEAPON_PLASMA); }

bool GAMEDEALLOCATEACTIVEWEAPONROUND(GAMESTATE& game, int64_t object, WEAPONKIND kind) {
  const int64_t ship = activeShip(game);
  // The object's state is not tested, so rounds can still be taken back from one that has gone
  // inactive. The ship-indexed forms below do require an active target.
  if (ship < 0 || !WEAPONKINDISVALID(kind)) return false;
  FIRECONTROLRECORD& plan = game.SHIPS[ship].FIRECONTROL[WEAPONFIRECONTROLPLAN(kind)];
  if (plan.OPEN == 0) return false;
  return FIRECONTROLDEALLOCATEROUND(plan, object);
}

static bool deallocateAtShip(GAMESTATE& game, int64_t ship, WEAPONKIND kind) {
  if (!GAMEISSHIPACTIVE(game, ship)) return false;
  return GAMEDEALLOCATEACTIVEWEAPONROUND(game, game.SHIPS[ship].WORLDOBJECT, kind);
}

bool GAMEDEALLOCATEACTIVEPULSERROUND(GAMESTATE& game, int64_t ship) { return deallocateAtShip(game, ship, WEAPON_PULSER); }
bool GAMEDEALLOCATEACTIVEDISRUPTORROUND(GAMESTATE& game, int64_t ship) {
  return deallocateAtShip(game, ship, WEAPON_DISRUPTOR);
}
bool GAMEDEALLOCATEACTIVEPHOTONROUND(GAMESTATE& game, int64_t ship) { return deallocateAtShip(game, ship, WEAPON_PHOTON); }
bool GAMEDEALLOCATEACTIVEDRONEROUND(GAMESTATE& game, int64_t ship) { return deallocateAtShip(game, ship, WEAPON_DRONE); }
bool GAMEDEALLOCATEACTIVEPLASMAROUND(GAMESTATE& game, int64_t ship) { return deallocateAtShip(game, ship, WEAPON_PLASMA); }

static void cancelWeapon(GAMESTATE& game, WEAPONKIND kind) {
  const int64_t ship = activeShip(game);
  if (ship < 0) return;
  FIRECONTROLRECORD& plan = game.SHIPS[ship].FIRECONTROL[WEAPONFIRECONTROLPLAN(kind)];
  if (plan.OPEN == 0) return;
  // Rounds only return to the plan's own pool. The ship needs no refund, since beginning and
  // allocating took nothing from its energy or stock.
  FIRECONTROLCANCEL(plan);
  plan.OPEN = 0;
}

void GAMECANCELACTIVEPULSERFIRECONTROL(GAMESTATE& game) { cancelWeapon(game, WEAPON_PULSER); }
void GAMECANCELACTIVEDISRUPTORFIRECONTROL(GAMESTATE& game) { cancelWeapon(game, WEAPON_DISRUPTOR); }
void GAMECANCELACTIVEPHOTONFIRECONTROL(GAMESTATE& game) { cancelWeapon(game, WEAPON_PHOTON); }
void GAMECANCELACTIVEDRONEFIRECONTROL(GAMESTATE& game) { cancelWeapon(game, WEAPON_DRONE); }
void GAMECANCELACTIVEPLASMAFIRECONTROL(GAMESTATE& game) { cancelWeapon(game, WEAPON_PLASMA); }

std::optional<WEAPONKIND> GAMEGETACTIVEFIRECONTROLWEAPON(const GAMESTATE& game) {
  const int64_t ship = activeShip(game);
  if (ship < 0) return std::nullopt;
  // Record order: photon, pulser, disruptor, drone, plasma.
  static constexpr WEAPONKIND KINDBYPLAN[GAMEFIRECONTROLPLANS] = {WEAPON_PHOTON, WEAPON_PULSER, WEAPON_DISRUPTOR,
                                                                WEAPON_DRONE, WEAPON_PLASMA};
  std::optional<WEAPONKIND> open;
  for (int64_t p = 0; p < GAMEFIRECONTROLPLANS; ++p) {
    if (game.SHIPS[ship].FIRECONTROL[p].OPEN == 0) continue;
    // A second open plan makes the answer ambiguous, so it gives the same empty result as no open
    // plan at all.
    if (open) return std::nullopt;
    // KINDBYPLAN runs from plan to kind, the reverse of the PLAN column in WEAPONS; the two must
    // be changed together.
    open = KINDBYPLAN[p];
  }
  return open;
}
