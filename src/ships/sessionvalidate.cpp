// What a consistent match state is. The session file saves only states that
// pass SESSIONGAMEISVALID and loads only files whose state passes it, so a
// rule added here narrows what every save, campaign embed and network
// snapshot can carry. Every procedure is pure and stops at the first rule
// that fails.
#include <cmath>

#include "common/numeric.h"
#include "robots/relationships.h"
#include "rules/energy.h"
#include "rules/hazards.h"
#include "rules/masking.h"
#include "rules/movement.h"
#include "rules/sensors.h"
#include "rules/terrain.h"
#include "rules/world.h"
#include "ships/session.h"
#include "weapons/criticals.h"
#include "weapons/deflectors.h"
#include "weapons/devices.h"
#include "weapons/firecontrol.h"
#include "weapons/repair.h"

// ---- Terms ----------------------------------------------------------------

bool SESSIONBINARYFLAGISVALID(int64_t value) { return value == 0 || value == VDTRUE; }

bool SESSIONVALIDINDEX(int64_t value, int64_t count) { return value >= -1 && value < count; }

bool SESSIONVALUEISFINITE(double value) { return !std::isnan(value) && value >= -1e12 && value <= 1e12; }

static bool inRange(int64_t value, int64_t lo, int64_t hi) { return value >= lo && value <= hi; }

// A mode copied in with a block may hold any number.
static bool rulesModeIsKnown(GAMERULESMODE mode) {
  GAMERULESMODE known = RULESMODE_OWN;
  return GAMERULESMODEFROMNUMBER(GAMERULESMODENUMBER(mode), known);
}

static bool knownClass(int64_t classChar) { return inRange(classChar, 0, 255) && ROBOTCLASSCODEISKNOWN(classChar); }

// ---- Header and schedule ------------------------------------------------------

bool SESSIONOPERATIONSSTATEISVALID(const GAMESTATE& s) {
  const OPERATIONSSCHEDULE& o = s.OPERATIONS;
  const int64_t ships = s.SHIPCOUNT;
  if (!inRange(ships, 1, GAMEMAXSHIPS)) return false;
  bool scheduled[GAMEMAXSHIPS] = {};
  int64_t available = 0;
  for (int64_t r = 0; r < ships; ++r) {
    if (!inRange(o.ORDER[r], 0, ships - 1) || scheduled[o.ORDER[r]]) return false;
    scheduled[o.ORDER[r]] = true;
    if (!SESSIONBINARYFLAGISVALID(o.AVAILABLE[r]) || !SESSIONBINARYFLAGISVALID(o.TURNDONE[r]) ||
        !SESSIONBINARYFLAGISVALID(o.SUBTURNDONE[r]))
      return false;
    if (o.AVAILABLE[r] != 0) available += 1;
  }
  bool seen[GAMEMAXOBJECTS] = {};
  for (int64_t record : o.RECORDORDER) {
    if (!inRange(record, 0, GAMEMAXOBJECTS - 1) || seen[record]) return false;
    seen[record] = true;
  }
  // Walking the records in acting order must meet the ships' world objects
  // in exactly the schedule's order, each ship once: the first ship holding
  // a record's object is the one that acts there, so a second ship on the
  // same object is never met and the count falls short.
  int64_t found = 0;
  for (int64_t record : o.RECORDORDER) {
    int64_t ship = -1;
    for (int64_t j = 0; j < ships && ship < 0; ++j)
      if (s.SHIPS[j].WORLDOBJECT == record) ship = j;
    if (ship < 0) continue;
    if (found >= ships || o.ORDER[found] != ship) return false;
    found += 1;
  }
  if (found != ships) return false;
  if (o.ADVANCING != 0) return false;
  if (available == 0) return o.ACTIVEPARTICIPANT == -1 && o.CURRENTRECORD == -1;
  if (s.PHASE == PHASE_OPERATIONS) {
    const int64_t acting = o.ACTIVEPARTICIPANT;
    if (!inRange(acting, 0, ships - 1) || o.AVAILABLE[acting] == 0) return false;
    if (!inRange(o.CURRENTRECORD, 0, GAMEMAXOBJECTS - 1)) return false;
    return o.RECORDORDER[o.CURRENTRECORD] == s.SHIPS[acting].WORLDOBJECT;
  }
  return o.CURRENTRECORD == -1;
}

bool SESSIONQUEUEDORDERSAREVALID(const GAMESTATE& s) {
  // A self-destruct is armed during allocation, so only ships that have
  // already allocated this turn can carry one; operations resolve it at once.
  for (int64_t j = 0; j < s.SHIPCOUNT && j < GAMEMAXSHIPS; ++j) {
    if (s.SHIPS[j].SELFDESTRUCT == 0) continue;
    if (s.PHASE != PHASE_ALLOCATION || j >= s.ALLOCATINGSHIP) return false;
  }
  return true;
}

bool SESSIONGAMEHEADERISVALID(const GAMESTATE& s) {
  const OPERATIONSSCHEDULE& o = s.OPERATIONS;
  if ((s.PHASE != PHASE_ALLOCATION && s.PHASE != PHASE_OPERATIONS) || !inRange(s.SUBTURN, 0, 9)) return false;
  if (!inRange(s.OBJECTCOUNT, 0, GAMEMAXOBJECTS) || !inRange(s.WORLD.COUNT, 0, GAMEMAXOBJECTS) ||
      s.OBJECTCOUNT != s.WORLD.COUNT)
    return false;
  if (!inRange(s.SHIPCOUNT, 1, GAMEMAXSHIPS) || o.PARTICIPANTCOUNT != s.SHIPCOUNT ||
      !SESSIONVALIDINDEX(o.ACTIVEPARTICIPANT, s.SHIPCOUNT))
    return false;
  if (!SESSIONVALIDINDEX(s.ALLOCATINGSHIP, s.SHIPCOUNT) || !SESSIONBINARYFLAGISVALID(s.TURNCOMPLETE) ||
      !rulesModeIsKnown(s.RULESMODE))
    return false;
  if (!SESSIONOPERATIONSSTATEISVALID(s) || !SESSIONQUEUEDORDERSAREVALID(s)) return false;
  if (s.TURNCOMPLETE != 0)
    return s.PHASE == PHASE_ALLOCATION && s.SUBTURN == 0 && o.ACTIVEPARTICIPANT == -1 && s.ALLOCATINGSHIP == -1;
  // Robots have their energy allocated by the rules; only a human ship can be
  // the one the allocation waits for.
  if (s.PHASE == PHASE_ALLOCATION)
    return s.ALLOCATINGSHIP >= 0 && o.AVAILABLE[s.ALLOCATINGSHIP] != 0 && s.SHIPS[s.ALLOCATINGSHIP].ROBOT == 0;
  return true;
}

// ---- World objects ----------------------------------------------------------

bool SESSIONWORLDRECORDISVALID(const GAMESTATE& s, int64_t slot) {
  if (!inRange(slot, 0, s.WORLD.COUNT - 1) || slot >= GAMEMAXOBJECTS) return false;
  const WORLDOBJECT& o = s.WORLD.OBJECTS[slot];
  if (!SESSIONBINARYFLAGISVALID(o.ACTIVE) || !WORLDKINDISKNOWN(o.KIND) || s.OBJECTNAME[slot].SIZE() > 80) return false;
  if (s.CLASSCHAR[slot] != -1 && !knownClass(s.CLASSCHAR[slot])) return false;
  if (!inRange(s.COMBATSCORE[slot], -30000, 30000)) return false;
  const TERRAINRECORD& terrain = s.TERRAIN[slot];
  if (!TERRAINDAMAGESTATEISVALID(terrain)) return false;
  // Planets and asteroid fields carry their own terrain; nothing else has any.
  if (o.KIND == WORLDKIND_PLANET) {
    if (terrain.STATE != TERRAINSTATEPLANET) return false;
  } else if (o.KIND == WORLDKIND_ASTEROIDS) {
    if (terrain.STATE != TERRAINSTATERUBBLE) return false;
    if (o.ACTIVE != 0 && terrain.EROSION > 94) return false;
  } else if (terrain.STATE != TERRAINSTATENONE) {
    return false;
  }
  return SESSIONVALUEISFINITE(o.X) && SESSIONVALUEISFINITE(o.Y) && SESSIONVALUEISFINITE(o.VX) &&
         SESSIONVALUEISFINITE(o.VY);
}

static bool slotInteractionIsValid(const GAMESTATE& s, int64_t i) {
  if (s.TEAM[i] > 7 || s.SCANLIMIT[i] > 3) return false;
  if (!SESSIONVALIDINDEX(s.TOWLOCK[i], s.SHIPCOUNT) || !SESSIONVALIDINDEX(s.TRANSFERLOCK[i], s.SHIPCOUNT) ||
      !SESSIONVALIDINDEX(s.DOCKLOCK[i], s.SHIPCOUNT))
    return false;
  for (int t = 0; t < GAMEMAXTEAMS; ++t)
    if (s.SCANSTAGE[t * GAMEMAXOBJECTS + i] > 3) return false;
  return true;
}

// A guided record (drone or plasma torpedo) against the slot that carries it.
template <typename GUIDED>
static bool guidedRecordIsValid(const GAMESTATE& s, int64_t k, const GUIDED& g, int64_t maxSpeed) {
  const WORLDOBJECT& own = s.WORLD.OBJECTS[k];
  if (own.ACTIVE == 0 || own.KIND != WORLDKIND_PROJECTILE || g.SLOT != k) return false;
  // A projectile restored from an earlier-game scenario has no launcher (-1);
  // the flight rules handle one, so the file carries it too.
  if (g.OWNER != -1 && !inRange(g.OWNER, 0, s.SHIPCOUNT - 1)) return false;
  if (!inRange(g.TARGET, 0, s.WORLD.COUNT - 1) || g.TARGET == k || s.WORLD.OBJECTS[g.TARGET].ACTIVE == 0)
    return false;
  return g.DAMAGE >= 0 && g.STRENGTH >= 1 && inRange(g.SPEED, 1, maxSpeed) && g.FLOWN >= 0 && g.RANGE >= 1 &&
         g.FLOWN < g.RANGE;
}

static bool projectilesAreValid(const GAMESTATE& s, int64_t k) {
  if (!inRange(k, 0, s.WORLD.COUNT - 1) || k >= GAMEMAXOBJECTS) return false;
  const DRONEPROJECTILERECORD& drone = s.DRONES[k];
  const PLASMAPROJECTILERECORD& plasma = s.PLASMAS[k];
  const ENVIRONMENTALHAZARDRECORD& hazard = s.HAZARDS[k];
  if (!SESSIONBINARYFLAGISVALID(drone.ACTIVE) || !SESSIONBINARYFLAGISVALID(plasma.ACTIVE) ||
      !ENVIRONMENTALHAZARDSTATEISVALID(hazard))
    return false;
  const int active = (drone.ACTIVE != 0) + (plasma.ACTIVE != 0) + (hazard.ACTIVE != 0);
  if (active > 1) return false;
  if (drone.ACTIVE != 0) return guidedRecordIsValid(s, k, drone, 10);
  if (plasma.ACTIVE != 0) return guidedRecordIsValid(s, k, plasma, INT64_MAX);
  const WORLDOBJECT& own = s.WORLD.OBJECTS[k];
  // A projectile object exists only to carry one of the three records.
  if (hazard.ACTIVE == 0) return !(own.ACTIVE != 0 && own.KIND == WORLDKIND_PROJECTILE);
  if (own.ACTIVE == 0 || own.KIND != WORLDKIND_PROJECTILE || hazard.SLOT != k) return false;
  if (!inRange(hazard.OWNER, 0, s.WORLD.COUNT - 1) || s.WORLD.OBJECTS[hazard.OWNER].KIND == WORLDKIND_PROJECTILE) return false;
  return s.CLASSCHAR[k] == s.CLASSCHAR[hazard.OWNER];
}

// ---- Ships --------------------------------------------------------------------

bool SESSIONSHIPSTATICVALUESAREVALID(const CLONESHIP& p) {
  if (p.NAME.EMPTY() || p.NAME.SIZE() > 80 || p.CLASSCODE.SIZE() > 16) return false;
  for (int64_t flag : {p.ROBOT, p.CONCEALED, p.STARBASE, p.SELFDESTRUCT, p.DRONEFITTED})
    if (!SESSIONBINARYFLAGISVALID(flag)) return false;
  if (!knownClass(p.CLASSCHAR)) return false;
  if (!ROBOTTACTICALPOSTUREISVALID(p.POSTURE) || !ROBOTMOVEMENTSTRATEGYISVALID(p.STRATEGY)) return false;
  if (!SESSIONVALUEISFINITE(p.SENSORRADIUS) || p.SENSORRADIUS < 0) return false;
  if (!inRange(p.SENSORACCURACY, 0, 100) || p.MAINPOWER < 0 || p.AUXPOWER < 0) return false;
  for (int64_t cost : {p.IMPULSECOST, p.TRANSPORTERCOST, p.TRACTORCOST, p.PULSERENERGY, p.DISRUPTORENERGY, p.WARPCOST})
    if (cost < 0) return false;
  if (!inRange(p.DEPLOYSTOCK, 0, 127)) return false;
  if (!SIGNALMASKINGSTATEISVALID(p.MASKING, p.ENERGY.BANKCOUNT)) return false;
  if (p.MASKING.CONFIGURED != 0 && p.CONDITION[SIGNALMASKING].INSTALLED == 0) return false;
  if (p.PULSERDAMAGE < 0 || p.PULSERCOUNT < 0 || p.DISRUPTORDAMAGE < 0 || p.DISRUPTORCOUNT < 0) return false;
  if (!inRange(p.DISRUPTORACCURACY, 0, 100)) return false;
  // A launch lock blocks every drone launch; no match is ever meant to carry
  // one, so match setup writes 0 and the file refuses anything else.
  if (p.DRONEHOLD != 0) return false;
  for (int64_t v : {p.DRONEDAMAGE, p.DRONESTRENGTH, p.DRONECOUNT, p.DRONESLAUNCHED, p.DRONESTOCKSTART, p.DRONESTOCK,
                    p.DRONERANGE})
    if (v < 0) return false;
  if (p.DRONESLAUNCHED > p.DRONECOUNT || p.DRONESTOCK > p.DRONESTOCKSTART || !inRange(p.DRONESPEED, 0, 10))
    return false;
  if (p.DRONEFITTED != 0 && (p.DRONESTRENGTH < 1 || p.DRONECOUNT < 1 || p.DRONESTOCKSTART < 1 || p.DRONESPEED < 1 ||
                             p.DRONERANGE < 1))
    return false;
  for (int64_t v : {p.PLASMAENERGY, p.PLASMADAMAGE, p.PLASMASTRENGTH, p.PLASMACOUNT, p.PLASMASLAUNCHED,
                    p.PLASMASTOCKSTART, p.PLASMASTOCK, p.PLASMASPEED, p.PLASMARANGE})
    if (v < 0) return false;
  if (p.PLASMASLAUNCHED > p.PLASMACOUNT || p.PLASMASTOCK > p.PLASMASTOCKSTART) return false;
  if (p.PLASMAENERGY >= 1 && (p.PLASMASTRENGTH < 1 || p.PLASMACOUNT < 1 || p.PLASMASTOCKSTART < 1 ||
                              p.PLASMASPEED < 1 || p.PLASMARANGE < 1))
    return false;
  if (p.PHOTONENERGY < 0 || p.PHOTONDAMAGE < 0 || !inRange(p.PHOTONACCURACY, 0, 100)) return false;
  if (p.DAMCONCAPACITY < 0 || p.DEFLECTORCOUNT < 0 || !inRange(p.DEFLECTORABSORPTION, 0, 100)) return false;
  return p.DEFLECTORRESERVE >= 0 && p.DEFLECTORRESERVESTART >= 0 && p.DEFLECTORRESERVE <= p.DEFLECTORRESERVESTART;
}

bool SESSIONSHIPOPERATIONALSTATEISVALID(const CLONESHIP& p) {
  const DEFLECTORRECORD& d = p.DEFLECTOR;
  if (d.REQUIREMENT < 0 || d.ALLOCATION < 0 || !inRange(d.OPERATIONAL, 0, 100) || !inRange(d.PENALTYBANDS, 0, 31))
    return false;
  const MOVEMENT& m = p.MOVEMENT;
  if (!inRange(m.SPEED, 0, 10) || !inRange(m.ACTIONSLEFT, 0, 10) || !inRange(m.LASTWARPSUBTURN, -1, 9) ||
      !inRange(m.LASTIMPULSESUBTURN, -1, 9))
    return false;
  return p.REPAIR.BUDGET >= 0 && p.REPAIR.CARRIED >= 0 && inRange(p.REPAIR.ROSTERCOUNT, 0, GAMEMAXROSTER);
}

bool SESSIONSHIPENERGYBANKINDICESAREVALID(const CLONESHIP& p) {
  const int64_t banks = p.ENERGY.BANKCOUNT;
  for (int64_t bank : {p.SENSORBANK, p.IMPULSEBANK, p.TRANSPORTERBANK, p.TRACTORBANK, p.PULSERBANK, p.DISRUPTORBANK,
                       p.PLASMABANK, p.WARPBANK, p.DEFLECTORBANK, p.PHOTONBANK, p.DAMCONBANK})
    if (!SESSIONVALIDINDEX(bank, banks)) return false;
  return SESSIONVALIDINDEX(p.DEFLECTORREPAIRINDEX, p.REPAIR.ROSTERCOUNT);
}

bool SESSIONFIRECONTROLSTATESAREEXCLUSIVE(const CLONESHIP& p) {
  int open = 0;
  for (const FIRECONTROLRECORD& f : p.FIRECONTROL) {
    if (!SESSIONBINARYFLAGISVALID(f.OPEN)) return false;
    if (f.OPEN != 0) open += 1;
  }
  return open <= 1;
}

bool SESSIONENERGYISVALID(const ENERGYPOOL& e) {
  if (e.TOTAL < 0 || e.AVAILABLE < 0 || e.AVAILABLE > e.TOTAL || !inRange(e.BANKCOUNT, 0, GAMEMAXBANKS)) return false;
  int64_t spent = e.AVAILABLE;
  for (int64_t b = 0; b < e.BANKCOUNT; ++b) {
    const ENERGYBANK& bank = e.BANKS[b];
    if (bank.REQUIRED < 0 || bank.ALLOCATED < 0) return false;
    if (bank.MODE == ENERGYMODEWHOLESTEP) {
      if (bank.REQUIRED < 1 || bank.ALLOCATED % bank.REQUIRED != 0) return false;
    } else if (bank.MODE == ENERGYMODEDEFLECTOR) {
      if (bank.REQUIRED < 1 || (bank.ALLOCATED != 0 && bank.ALLOCATED < bank.REQUIRED)) return false;
    } else if (bank.MODE > 0) {
      if (bank.REQUIRED < 1 || bank.MODE < bank.REQUIRED || bank.MODE % bank.REQUIRED != 0 ||
          bank.ALLOCATED > bank.MODE || bank.ALLOCATED % bank.REQUIRED != 0)
        return false;
    } else if (bank.MODE != ENERGYMODEPLAIN) {
      return false;
    }
    // A sum past the 64-bit range cannot be covered by any total either.
    if (!VDADDCHECKED(spent, bank.ALLOCATED, &spent)) return false;
  }
  return e.TOTAL >= spent;
}

bool SESSIONFIRECONTROLISVALID(const FIRECONTROLRECORD& f) {
  if (f.ROUNDSLEFT < 0 || !inRange(f.TARGETCOUNT, 0, GAMEMAXOBJECTS)) return false;
  for (int64_t t = 0; t < f.TARGETCOUNT; ++t) {
    const int64_t rounds = f.ROUNDS[t];
    const int64_t contact = f.CONTACTCLASS[t];
    if (rounds < 0) return false;
    if (rounds > 0 ? !(contact == CONTACT_BEYOND || contact == CONTACT_CLEAR || contact == CONTACT_DEGRADED)
                   : contact != CONTACT_NONE)
      return false;
  }
  return true;
}

// What the turn cycle needs of a ship to reset its energy after a turn and
// to prepare it for operations; a state that breaks one of these would load
// and then refuse its next continue or the end of its allocation. Checked
// against the most energy a bank could hold in any turn (the larger of the
// pool's total and the ship's power), so no later allocation can break them.
static bool turnCycleAccepts(const CLONESHIP& p) {
  int64_t power = 0;
  if (!GAMECALCULATESHIPAVAILABLEPOWER(p, power)) return false;
  const int64_t most = p.ENERGY.TOTAL > power ? p.ENERGY.TOTAL : power;
  // Each device draws on a bank of its own: two on one bank would each count
  // the same energy.
  bool used[GAMEMAXBANKS] = {};
  for (int64_t bank : {p.SENSORBANK, p.IMPULSEBANK, p.TRANSPORTERBANK, p.TRACTORBANK, p.PULSERBANK, p.DISRUPTORBANK,
                       p.PLASMABANK, p.WARPBANK, p.DEFLECTORBANK, p.PHOTONBANK, p.DAMCONBANK, p.MASKING.BANK}) {
    if (bank < 0) continue;
    if (bank >= GAMEMAXBANKS || used[bank]) return false;
    used[bank] = true;
  }
  // The warp bank buys speed in steps of the warp cost.
  if (p.WARPBANK >= 0 && (p.WARPCOST < 1 || p.ENERGY.BANKS[p.WARPBANK].ALLOCATED / p.WARPCOST > 10)) return false;
  const DEVICECONDITION& crews = p.CONDITION[DAMAGECONTROL];
  if (crews.INSTALLED == 0) {
    if (p.DAMCONBANK != -1 || p.DAMCONCAPACITY != 0) return false;
  } else {
    // The crews take at most their capacity; at that much the repair points
    // must stay within what the rules can count.
    int64_t points = 0;
    if (p.DAMCONBANK < 0 || p.ENERGY.BANKS[p.DAMCONBANK].ALLOCATED > p.DAMCONCAPACITY ||
        !REPAIRCALCULATECAPACITY(p.DAMCONCAPACITY, p.DAMCONCAPACITY, 100, p.REPAIR.CARRIED, points))
      return false;
  }
  if (p.DEFLECTORBANK < 0)
    return p.CONDITION[DEFLECTORS].INSTALLED == 0 && p.DEFLECTORCOUNT == 0 && p.DEFLECTORABSORPTION == 0;
  int64_t counted = 0;
  int64_t reserve = 0;
  return p.DEFLECTOR.REQUIREMENT >= 1 &&
         DAMAGECALCULATEDEFLECTORRESERVE(p.DEFLECTORCOUNT, most, p.DEFLECTOR.REQUIREMENT, 0, p.STARBASE != 0, counted,
                                         reserve);
}

bool SESSIONSHIPISVALID(const CLONESHIP& p, int64_t worldCount, int64_t shipCount) {
  (void)shipCount;  // the ship's own rules need only the world; kept for the callers' symmetry
  if (!SESSIONSHIPSTATICVALUESAREVALID(p)) return false;
  if (!SESSIONVALIDINDEX(p.WORLDOBJECT, worldCount)) return false;
  if (!SESSIONSHIPOPERATIONALSTATEISVALID(p) || !SESSIONSHIPENERGYBANKINDICESAREVALID(p)) return false;
  if (!SESSIONFIRECONTROLSTATESAREEXCLUSIVE(p) || !SESSIONENERGYISVALID(p.ENERGY)) return false;
  if (!DEVICECONDITIONSTATEISVALID(p.CONDITION, p.REPAIR) || !CRITICALDAMAGEHISTORYISVALID(p.CRITICALHISTORY)) return false;
  for (const FIRECONTROLRECORD& f : p.FIRECONTROL)
    if (!SESSIONFIRECONTROLISVALID(f)) return false;
  if (p.FIRECONTROL[FIRECONTROLPLAN_PHOTON].OPEN != 0 &&
      (p.PHOTONENERGY < 1 || p.PHOTONDAMAGE < 1 || !inRange(p.PHOTONACCURACY, 0, 100)))
    return false;
  if (p.FIRECONTROL[FIRECONTROLPLAN_PULSER].OPEN != 0 &&
      (p.PULSERENERGY < 1 || p.PULSERDAMAGE < 1 || p.PULSERCOUNT < 1))
    return false;
  if (p.FIRECONTROL[FIRECONTROLPLAN_DRONE].OPEN != 0 && p.DRONEFITTED == 0) return false;
  return turnCycleAccepts(p);
}

bool SESSIONSHIPAVAILABILITYISVALID(const GAMESTATE& s, int64_t j) {
  if (!inRange(j, 0, s.SHIPCOUNT - 1) || j >= GAMEMAXSHIPS) return false;
  const CLONESHIP& p = s.SHIPS[j];
  if (!inRange(p.WORLDOBJECT, 0, s.WORLD.COUNT - 1)) return false;
  const bool active = s.WORLD.OBJECTS[p.WORLDOBJECT].ACTIVE != 0;
  if (s.OPERATIONS.AVAILABLE[j] != 0) return active;
  // A ship out of the schedule is gone from the map and can do nothing more.
  if (active || p.SELFDESTRUCT != 0) return false;
  for (const FIRECONTROLRECORD& f : p.FIRECONTROL)
    if (f.OPEN != 0) return false;
  return true;
}

bool SESSIONACTIVEFIRECONTROLTARGETSAREVALID(const GAMESTATE& s, int64_t j) {
  if (!inRange(j, 0, s.SHIPCOUNT - 1) || j >= GAMEMAXSHIPS) return false;
  const CLONESHIP& p = s.SHIPS[j];
  // The plans in the order they are tried, with the weapon kind of each.
  struct PLAN { int plan; WEAPONKIND weapon; };
  static constexpr PLAN plans[] = {{FIRECONTROLPLAN_PHOTON, WEAPON_PHOTON}, {FIRECONTROLPLAN_PULSER, WEAPON_PULSER},
                                   {FIRECONTROLPLAN_DISRUPTOR, WEAPON_DISRUPTOR}, {FIRECONTROLPLAN_DRONE, WEAPON_DRONE},
                                   {FIRECONTROLPLAN_PLASMA, WEAPON_PLASMA}};
  for (const PLAN& plan : plans) {
    const FIRECONTROLRECORD& f = p.FIRECONTROL[plan.plan];
    if (f.OPEN == 0) continue;
    if (f.TARGETCOUNT != s.WORLD.COUNT) return false;
    for (int64_t i = 0; i < f.TARGETCOUNT; ++i) {
      if (f.ROUNDS[i] <= 0) continue;
      if (i == p.WORLDOBJECT || s.WORLD.OBJECTS[i].ACTIVE == 0) return false;
      if (!WEAPONCANTARGETCONTACT(plan.weapon, f.CONTACTCLASS[i])) return false;
    }
    return true;
  }
  return true;
}

bool SESSIONGAMEISVALID(const GAMESTATE& s) {
  if (!SESSIONGAMEHEADERISVALID(s)) return false;
  if (s.INTERACTIONBYTE > 29) return false;
  // The rules read these bytes for any slot a new object may take, so every
  // entry must hold, not only those below the world count.
  for (int64_t i = 0; i < GAMEMAXOBJECTS; ++i)
    if (!slotInteractionIsValid(s, i)) return false;
  for (int t = 0; t < GAMEMAXTEAMS; ++t)
    if (!inRange(s.HAIL[t], -1, GAMEMAXOBJECTS - 1) || !inRange(s.CHOICE[t], -1, 3)) return false;
  const int64_t worlds = s.WORLD.COUNT;
  for (int64_t i = 0; i < worlds; ++i)
    if (!SESSIONWORLDRECORDISVALID(s, i)) return false;
  for (int64_t j = 0; j < s.SHIPCOUNT; ++j) {
    if (!SESSIONSHIPISVALID(s.SHIPS[j], worlds, s.SHIPCOUNT) || !SESSIONSHIPAVAILABILITYISVALID(s, j) ||
        !SESSIONACTIVEFIRECONTROLTARGETSAREVALID(s, j))
      return false;
  }
  for (int64_t k = 0; k < worlds; ++k)
    if (!projectilesAreValid(s, k)) return false;
  return true;
}
