// The robot turn plan and the measurements the robot rules share.
#include "robots/plan.h"

#include <cmath>

#include "robots/relationships.h"
#include "robots/relationshipsinternal.h"
#include "robots/robotslots.h"
#include "rules/sensors.h"
#include "rules/status.h"
#include "rules/world.h"
#include "weapons/devices.h"
#include "weapons/shipbanks.h"

// Devices whose damage makes a robot feel hurt. Power, deflectors, damage
// control, hull, CIC and masking are left out on purpose.
static constexpr int64_t PLANNERDAMAGEKINDS[] = {WARPDRIVE,    SENSORS,         IMPULSEENGINES, TRACTORBEAM,
                                                 TRANSPORTERS, PULSERS,         PHOTONTORPEDOES, DISRUPTORS,
                                                 PLASMATORPEDOES, DRONES};
static constexpr int64_t PLANNERDAMAGEDPOSTURE = 50;      // total damage above this is engaged
static constexpr int64_t PLANNERTHREATBALANCE = 399;      // damage + 100 per threat - 100 per friend above this flees
static constexpr int64_t PLANNERTHREATWEIGHT = 100;
static constexpr double PLANNERCLOSECONTACT = 100;        // an armed contact nearer than this is met head on
static constexpr double PLANNERWEAPONWEIGHT = 20;         // per round of the contact's heavy weapons
static constexpr int64_t PLANNERPOORSENSORS = 49;         // sensor condition at or below this is near blind
static constexpr double GUIDEDNEARBY = 40;                // guided records nearer than this swarm a target
static constexpr int64_t GUIDEDLASTSLOT = 28;             // launches never take slot 29
static constexpr int64_t PRIMARYROUNDSMOST = 4;


// Base strategy by posture (rows 0..2) for B, K, F/R/Z, C/G/X and O.
static constexpr int64_t BASESTRATEGY[3][5] = {
    {STRATEGYCLOSE, STRATEGYCLOSE, STRATEGYCLOSE, STRATEGYSTANDOFF, STRATEGYCLOSE},
    {STRATEGYCLOSE, STRATEGYCLOSE, STRATEGYSTANDOFF, STRATEGYWITHDRAW, STRATEGYWITHDRAW},
    {STRATEGYCLOSE, STRATEGYNOTHREAT, STRATEGYNOTHREAT, STRATEGYNOTHREAT, STRATEGYNOTHREAT},
};

static int baseStrategyColumn(int64_t classChar) {
  switch (classChar) {
    case 'B': return 0;
    case 'K': return 1;
    case 'F': case 'R': case 'Z': return 2;
    case 'C': case 'G': case 'X': return 3;
    case 'O': return 4;
    default: return -1;
  }
}

static bool shipInRange(const GAMESTATE& game, int64_t ship) {
  return ship >= 0 && ship < game.SHIPCOUNT && ship < GAMEMAXSHIPS;
}

// A class character the plan can work with: a byte, and one of the nine.
static bool classIsKnown(int64_t classChar) {
  return classChar >= 0 && classChar <= 255 && ROBOTCLASSCODEISKNOWN(classChar);
}

static bool carriesGuidedOrHazard(const GAMESTATE& game, int64_t slot) {
  return game.DRONES[slot].ACTIVE != 0 || game.PLASMAS[slot].ACTIVE != 0 || game.HAZARDS[slot].ACTIVE != 0;
}

// Sums and differences of record values that a damaged file may push to the
// limits: they stop at the int64_t range instead of wrapping.
static int64_t saturatingAdd(int64_t a, int64_t b) {
  int64_t out = 0;
  if (__builtin_add_overflow(a, b, &out)) return b > 0 ? INT64_MAX : INT64_MIN;
  return out;
}

static int64_t saturatingSub(int64_t a, int64_t b) {
  int64_t out = 0;
  if (__builtin_sub_overflow(a, b, &out)) return b < 0 ? INT64_MAX : INT64_MIN;
  return out;
}

int64_t GAMEROBOTPLANNERBASESTRATEGY(int64_t classChar, int64_t posture) {
  const int column = baseStrategyColumn(classChar);
  if (posture < POSTUREENGAGED || posture > POSTUREUNALERTED || column < 0) return 0;
  return BASESTRATEGY[posture][column];
}

int64_t GAMEROBOTPLANNERCONDITIONDAMAGE(const CLONESHIP& ship, int64_t kind) {
  if (!DEVICECONDITIONKINDISVALID(kind) || ship.CONDITION[kind].INSTALLED == 0) return 0;
  return ship.CONDITION[kind].DAMAGE;
}

int64_t GAMEROBOTPLANNERTOTALDAMAGE(const CLONESHIP& ship) {
  int64_t total = 0;
  for (int64_t kind : PLANNERDAMAGEKINDS) total = saturatingAdd(total, GAMEROBOTPLANNERCONDITIONDAMAGE(ship, kind));
  return total;
}

double GAMEROBOTPLANNERSENSORRADIUS(const CLONESHIP& ship) {
  const DEVICECONDITION& sensors = ship.CONDITION[SENSORS];
  if (sensors.INSTALLED == 0) return 0;
  const double r = ship.SENSORRADIUS - (static_cast<double>(sensors.DAMAGE) * ship.SENSORRADIUS) / 100.0;
  // A radius that is no number at all counts as no sensors.
  return std::isfinite(r) && r > 0 ? r : 0;
}

int64_t GAMEROBOTPLANNERPOTENTIALROUNDS(const CLONESHIP& ship, int64_t bank, int64_t energyPerRound, int64_t kind) {
  if (!WEAPONSSHIPHASBANK(ship, bank) || energyPerRound == 0 || !GAMEROBOTCONDITIONALLOWSALLOCATION(ship, kind))
    return 0;
  const int64_t allocated = ship.ENERGY.BANKS[bank].ALLOCATED;
  if (allocated <= 0) return 0;
  // Unsigned, so that the magnitude of the most negative cost is not an overflow.
  const uint64_t perRound = energyPerRound < 0 ? 0 - static_cast<uint64_t>(energyPerRound)
                                               : static_cast<uint64_t>(energyPerRound);
  return static_cast<int64_t>(static_cast<uint64_t>(allocated) / perRound);
}

int64_t GAMEROBOTPLANNERADDPOTENTIAL(int64_t potential, int64_t x) {
  if (x < 1 || potential == ROBOTPOTENTIALCAP) return potential;
  const int64_t sum = saturatingAdd(potential, x);
  return sum < ROBOTPOTENTIALCAP ? sum : ROBOTPOTENTIALCAP;
}

int64_t GAMEROBOTPLANNERPULSERPOTENTIAL(const CLONESHIP& ship) {
  if (ship.PULSERDAMAGE <= 0) return 0;
  return GAMEROBOTPLANNERPOTENTIALROUNDS(ship, ship.PULSERBANK, ship.PULSERENERGY, PULSERS);
}

// Launches still allowed this turn, never below 0.
static int64_t launchesLeft(int64_t perTurn, int64_t launched) {
  const int64_t left = saturatingSub(perTurn, launched);
  return left > 0 ? left : 0;
}

int64_t GAMEROBOTPLANNEROTHERWEAPONPOTENTIAL(const CLONESHIP& ship) {
  int64_t potential = 0;
  if (ship.PHOTONDAMAGE > 0)
    potential = GAMEROBOTPLANNERADDPOTENTIAL(
        potential, GAMEROBOTPLANNERPOTENTIALROUNDS(ship, ship.PHOTONBANK, ship.PHOTONENERGY, PHOTONTORPEDOES));
  if (ship.DISRUPTORDAMAGE > 0)
    potential = GAMEROBOTPLANNERADDPOTENTIAL(
        potential, GAMEROBOTPLANNERPOTENTIALROUNDS(ship, ship.DISRUPTORBANK, ship.DISRUPTORENERGY, DISRUPTORS));
  if (ship.PLASMASTRENGTH >= 1 && GAMEROBOTCONDITIONALLOWSALLOCATION(ship, PLASMATORPEDOES))
    potential = GAMEROBOTPLANNERADDPOTENTIAL(potential, launchesLeft(ship.PLASMACOUNT, ship.PLASMASLAUNCHED));
  if (ship.DRONEFITTED != 0 && ship.DRONESTOCK > 0 && GAMEROBOTCONDITIONALLOWSALLOCATION(ship, DRONES)) {
    const int64_t left = launchesLeft(ship.DRONECOUNT, ship.DRONESLAUNCHED);
    potential = GAMEROBOTPLANNERADDPOTENTIAL(potential, left < ship.DRONESTOCK ? left : ship.DRONESTOCK);
  }
  return potential;
}

int64_t GAMECOUNTINCOMINGROBOTGUIDEDRECORDS(const GAMESTATE& game, int64_t ship) {
  if (!shipInRange(game, ship)) return 0;
  const int64_t own = game.SHIPS[ship].WORLDOBJECT;
  if (!ROBOTSLOTISVALID(game, own)) return 0;
  int64_t count = 0;
  for (int64_t slot = 0; slot < ROBOTSLOTSINUSE(game); ++slot) {
    if (game.WORLD.OBJECTS[slot].ACTIVE == 0) continue;
    const bool homing = game.DRONES[slot].ACTIVE != 0 ? game.DRONES[slot].TARGET == own
                                                      : game.PLASMAS[slot].ACTIVE != 0 && game.PLASMAS[slot].TARGET == own;
    if (homing) ++count;
  }
  return count;
}

int64_t GAMEROBOTPLANNERINCOMINGPLASMACOUNT(const GAMESTATE& game, int64_t slot) {
  if (!ROBOTSLOTISVALID(game, slot)) return 0;
  int64_t count = 0;
  for (int64_t i = 0; i < ROBOTSLOTSINUSE(game); ++i)
    if (game.WORLD.OBJECTS[i].ACTIVE != 0 && game.PLASMAS[i].ACTIVE != 0 && game.PLASMAS[i].TARGET == slot) ++count;
  return count;
}

bool GAMEROBOTTARGETDETECTSGUIDEDRECORD(const GAMESTATE& game, int64_t target, int64_t record) {
  if (!ROBOTSLOTISACTIVE(game, target) || !ROBOTSLOTISACTIVE(game, record)) return false;
  const int64_t ship = GAMEFINDACTIVESHIPBYWORLDOBJECT(game, target);
  // A planet or a ship without sensors is not fooled by a record it cannot
  // track: the robots treat it as seeing everything.
  if (ship < 0 || !WEAPONSSHIPHASBANK(game.SHIPS[ship], game.SHIPS[ship].SENSORBANK)) return true;
  const double r = GAMEGETSHIPSENSORRADIUS(game, ship);
  return r + r / 5 >= ROBOTSLOTDISTANCE(game, target, record);
}

int64_t GAMECOUNTNEARBYINCOMINGROBOTGUIDEDRECORDS(const GAMESTATE& game, int64_t slot) {
  if (!ROBOTSLOTISACTIVE(game, slot)) return 0;
  int64_t count = 0;
  for (int64_t i = 0; i < ROBOTSLOTSINUSE(game); ++i) {
    if (game.WORLD.OBJECTS[i].ACTIVE == 0) continue;
    const bool homing = game.PLASMAS[i].ACTIVE != 0 ? game.PLASMAS[i].TARGET == slot
                                                    : game.DRONES[i].ACTIVE != 0 && game.DRONES[i].TARGET == slot;
    if (!homing || !(ROBOTSLOTDISTANCE(game, i, slot) < GUIDEDNEARBY)) continue;
    if (GAMEROBOTTARGETDETECTSGUIDEDRECORD(game, slot, i)) ++count;
  }
  return count;
}

// The nearest other active object that the ship regards as hostile and may
// attack; with a finite `reach` only objects no farther than it.
static int64_t nearestHostile(const GAMESTATE& game, int64_t ship, bool filter, bool ordinaryOnly, double reach) {
  const int64_t own = game.SHIPS[ship].WORLDOBJECT;
  ROBOTVIEW view;
  ROBOTVIEWREAD(view, game, ship);
  int64_t ships[GAMEMAXOBJECTS];
  ROBOTSHIPSBYSLOT(game, ships);
  int64_t best = -1;
  double bestDistance = 0;
  for (int64_t slot = 0; slot < ROBOTSLOTSINUSE(game); ++slot) {
    if (slot == own || game.WORLD.OBJECTS[slot].ACTIVE == 0) continue;
    if (ordinaryOnly && carriesGuidedOrHazard(game, slot)) continue;
    const int64_t other = ships[slot];
    if (other >= 0 && !GAMEROBOTMAYATTACKSHIP(game, other)) continue;
    if (ROBOTVIEWRELATIONSHIP(view, game, slot) != ROBOTHOSTILE) continue;
    if (filter && GAMECOUNTNEARBYINCOMINGROBOTGUIDEDRECORDS(game, slot) > 1) continue;
    const double d = ROBOTSLOTDISTANCE(game, own, slot);
    if (!(d <= reach)) continue;  // also passes over a distance or a reach that is no number
    if (best < 0 || d < bestDistance) {
      best = slot;
      bestDistance = d;
    }
  }
  return best;
}

int64_t GAMEFINDNEARESTHOSTILEROBOTWORLDOBJECTFILTERED(const GAMESTATE& game, int64_t ship, bool filter) {
  if (!GAMEISSHIPACTIVE(game, ship)) return -1;
  const CLONESHIP& s = game.SHIPS[ship];
  if (!classIsKnown(s.CLASSCHAR) || !ROBOTSLOTISVALID(game, s.WORLDOBJECT)) return -1;
  // The full radius: damage to the sensors does not shrink how far a robot looks for prey.
  return nearestHostile(game, ship, filter, false, s.SENSORRADIUS);
}

int64_t GAMEFINDNEARESTHOSTILEROBOTWORLDOBJECT(const GAMESTATE& game, int64_t ship) {
  return GAMEFINDNEARESTHOSTILEROBOTWORLDOBJECTFILTERED(game, ship, false);
}

int64_t GAMEFINDNEARESTHOSTILEROBOTORDINARYOBJECTFILTERED(const GAMESTATE& game, int64_t ship, bool filter) {
  if (!shipInRange(game, ship)) return -1;
  const CLONESHIP& s = game.SHIPS[ship];
  if (GAMEISEARLIERGAMESHIP(s) && (s.CLASSCHAR < 0 || s.CLASSCHAR > 255)) return -1;
  if (!ROBOTSLOTISVALID(game, s.WORLDOBJECT)) return -1;
  return nearestHostile(game, ship, filter, true, INFINITY);
}

int64_t GAMEROBOTPLANNERORDINARYCONTACT(const GAMESTATE& game, int64_t ship, double& distance) {
  distance = 0;
  if (!GAMEISSHIPACTIVE(game, ship) || !ROBOTSLOTISVALID(game, game.SHIPS[ship].WORLDOBJECT)) return -1;
  const int64_t contact = GAMEFINDNEARESTHOSTILEROBOTORDINARYOBJECTFILTERED(game, ship, false);
  if (contact < 0) return -1;
  const double d = ROBOTSLOTDISTANCE(game, game.SHIPS[ship].WORLDOBJECT, contact);
  // Judged with no masking, so any distance counts: the sensor radius only
  // decides between a contact inside and one beyond it.
  if (SENSOREVALUATECONTACT(d, GAMEROBOTPLANNERSENSORRADIUS(game.SHIPS[ship]), VDFALSE) == CONTACT_NONE) return -1;
  distance = d;
  return contact;
}

int64_t GAMEFINDNEARESTINCOMINGROBOTPROJECTILE(const GAMESTATE& game, int64_t ship, bool drones) {
  if (!shipInRange(game, ship)) return -1;
  const int64_t own = game.SHIPS[ship].WORLDOBJECT;
  if (!ROBOTSLOTISVALID(game, own)) return -1;
  int64_t best = -1;
  double bestDistance = 0;
  for (int64_t slot = 0; slot < ROBOTSLOTSINUSE(game); ++slot) {
    if (game.WORLD.OBJECTS[slot].ACTIVE == 0) continue;
    const bool homing = game.PLASMAS[slot].ACTIVE != 0
                            ? game.PLASMAS[slot].TARGET == own
                            : drones && game.DRONES[slot].ACTIVE != 0 && game.DRONES[slot].TARGET == own;
    if (!homing) continue;
    const double d = ROBOTSLOTDISTANCE(game, own, slot);
    if (std::isnan(d)) continue;
    if (best < 0 || d < bestDistance) {
      best = slot;
      bestDistance = d;
    }
  }
  return best;
}

int64_t GAMECOUNTFREEGUIDEDRECORDS(const GAMESTATE& game) {
  int64_t count = 0;
  for (int64_t slot = 0; slot <= GUIDEDLASTSLOT; ++slot) {
    if (slot >= game.WORLD.COUNT) {
      ++count;
      continue;
    }
    const WORLDOBJECT& o = game.WORLD.OBJECTS[slot];
    if (o.ACTIVE == 0 && o.KIND == WORLDKIND_PROJECTILE && !carriesGuidedOrHazard(game, slot)) ++count;
  }
  return count;
}

int64_t GAMEROBOTPRIMARYTARGETROUNDS(int64_t rounds) {
  if (rounds < 1) return 0;
  // rounds / 2 + rounds % 2 is (rounds + 1) / 2 without the overflow at the top.
  const int64_t half = rounds / 2 + rounds % 2;
  return half < PRIMARYROUNDSMOST ? half : PRIMARYROUNDSMOST;
}

static int64_t smaller(int64_t a, int64_t b) { return a < b ? a : b; }

void GAMELIMITROBOTGUIDEDTARGETPLAN(int64_t primary, int64_t& primaryRounds, int64_t secondary,
                                    int64_t& secondaryRounds, int64_t freeSlots) {
  if (freeSlots <= 0) {
    primaryRounds = 0;
    secondaryRounds = 0;
    return;
  }
  if (secondaryRounds <= 0 || primary <= secondary) {
    primaryRounds = smaller(primaryRounds, freeSlots);
    secondaryRounds = smaller(secondaryRounds, saturatingSub(freeSlots, primaryRounds));
  } else {
    secondaryRounds = smaller(secondaryRounds, freeSlots);
    primaryRounds = smaller(primaryRounds, saturatingSub(freeSlots, secondaryRounds));
  }
}

// Hostile ships that are armed and whose sensors reach the robot, less the
// friends around it (the robot itself among them unless its class is
// neutral to itself), in hundreds.
static int64_t threatBalance(const GAMESTATE& game, int64_t ship) {
  const int64_t own = game.SHIPS[ship].WORLDOBJECT;
  int64_t friends = 0;
  int64_t threats = 0;
  for (int64_t slot = 0; slot < ROBOTSLOTSINUSE(game); ++slot) {
    if (game.WORLD.OBJECTS[slot].ACTIVE == 0) continue;
    const int64_t relation = GAMEROBOTRELATIONSHIPFOROBJECT(game, ship, slot);
    if (relation == ROBOTFRIENDLY) {
      ++friends;
      continue;
    }
    if (relation != ROBOTHOSTILE) continue;
    const int64_t h = GAMEFINDACTIVESHIPBYWORLDOBJECT(game, slot);
    if (h < 0) continue;
    const CLONESHIP& hostile = game.SHIPS[h];
    const int64_t armed = GAMEROBOTPLANNERADDPOTENTIAL(GAMEROBOTPLANNERPULSERPOTENTIAL(hostile),
                                                       GAMEROBOTPLANNEROTHERWEAPONPOTENTIAL(hostile));
    if (armed >= 1 && GAMEROBOTPLANNERSENSORRADIUS(hostile) >= ROBOTSLOTDISTANCE(game, slot, own)) ++threats;
  }
  return PLANNERTHREATWEIGHT * (threats - friends);
}

bool GAMEPLANROBOTTACTICS(GAMESTATE& game, int64_t ship) {
  if (!GAMEISSHIPACTIVE(game, ship)) return false;
  const CLONESHIP& s = game.SHIPS[ship];
  if (s.ROBOT == 0 || !classIsKnown(s.CLASSCHAR) || !ROBOTSLOTISVALID(game, s.WORLDOBJECT)) return false;

  // In floating point: a damaged file may hold any sensor damage.
  const double sensorCondition = 100.0 - static_cast<double>(GAMEROBOTPLANNERCONDITIONDAMAGE(s, SENSORS));
  const double radius = GAMEROBOTPLANNERSENSORRADIUS(s);
  const int64_t damage = GAMEROBOTPLANNERTOTALDAMAGE(s);
  const int64_t guided = GAMECOUNTINCOMINGROBOTGUIDEDRECORDS(game, ship);
  const int64_t plasma = GAMEROBOTPLANNERINCOMINGPLASMACOUNT(game, s.WORLDOBJECT);
  const int64_t pulser = GAMEROBOTPLANNERPULSERPOTENTIAL(s);
  const int64_t heavy = GAMEROBOTPLANNEROTHERWEAPONPOTENTIAL(s);

  // A ship of the same class with an enemy in view alerts the whole class.
  int64_t posture = POSTUREUNALERTED;
  for (int64_t i = 0; i < game.SHIPCOUNT && i < GAMEMAXSHIPS; ++i) {
    double ignored = 0;
    if (!GAMEISSHIPACTIVE(game, i) || game.SHIPS[i].CLASSCHAR != s.CLASSCHAR) continue;
    if (GAMEROBOTPLANNERORDINARYCONTACT(game, i, ignored) >= 0) {
      posture = POSTUREALERTED;
      break;
    }
  }
  double contactDistance = 0;
  const int64_t contact = GAMEROBOTPLANNERORDINARYCONTACT(game, ship, contactDistance);
  if (damage > PLANNERDAMAGEDPOSTURE || guided > 0 || (contact >= 0 && radius > contactDistance))
    posture = POSTUREENGAGED;

  // Each rule below overrides the ones before it.
  int64_t strategy = GAMEROBOTPLANNERBASESTRATEGY(s.CLASSCHAR, posture);
  if (damage > PLANNERTHREATBALANCE - threatBalance(game, ship)) strategy = STRATEGYWITHDRAW;
  if (contact >= 0 && contactDistance < PLANNERCLOSECONTACT) {
    const int64_t h = GAMEFINDACTIVESHIPBYWORLDOBJECT(game, contact);
    if (h >= 0 &&
        PLANNERWEAPONWEIGHT * static_cast<double>(GAMEROBOTPLANNEROTHERWEAPONPOTENTIAL(game.SHIPS[h])) > sensorCondition)
      strategy = STRATEGYSTANDOFF;
  }
  if (sensorCondition <= PLANNERPOORSENSORS) {
    if (GAMEROBOTPLANNERADDPOTENTIAL(pulser, heavy) < guided - plasma) strategy = STRATEGYSTANDOFF;
    if (heavy / 2 < plasma) strategy = STRATEGYCLOSE;
  }
  if (s.CLASSCHAR == SHIPCLASSB) strategy = STRATEGYCLOSE;

  if (!ROBOTTACTICALPOSTUREISVALID(posture) || !ROBOTMOVEMENTSTRATEGYISVALID(strategy)) return false;
  CLONESHIP& planned = game.SHIPS[ship];
  planned.POSTURE = posture;
  planned.STRATEGY = strategy;
  return true;
}
