// Scenario world matches: the world's objects copied into a match, one ship
// per ship or starbase object, and the choice between a fresh first turn and
// the resumption of a scenario saved during operations.
#include "ships/scenariosetup.h"

#include <string>

#include "common/ascii.h"
#include "robots/relationships.h"
#include "rules/gamestate.h"
#include "rules/recordwalk.h"
#include "rules/status.h"
#include "rules/turncycle.h"
#include "ships/session.h"

namespace {

constexpr int64_t SCENARIOMAXTEAM = 7;
constexpr int64_t SCENARIOMAXSCANPROFILE = 3;
constexpr size_t SCENARIOEARLIERCLASSCODELENGTH = 3;
constexpr int64_t SCENARIOMAXDRONESPEED = 10;

// The systems of a ship that neither a profile nor a built-in definition
// describes. Such a ship has no device conditions at all, so it carries no
// damage-control crews either: the turn cycle refuses energy for crews a ship
// does not have, and a crew bank here would leave a match that can never
// begin operations.
struct SCENARIOWORKINGVALUES {
  int64_t MAINPOWER = 15;
  int64_t AUXPOWER = 0;
  int64_t DEFLECTOR = 5;
  int64_t PHOTONENERGY = 4, PHOTONDAMAGE = 16, PHOTONACCURACY = 90;
  int64_t IMPULSE = 0, TRANSPORTER = 0, TRACTOR = 0;
  int64_t PULSERENERGY = 0, PULSERDAMAGE = 0, PULSERROUNDS = 0;
  int64_t DISRUPTORENERGY = 0, DISRUPTORDAMAGE = 0, DISRUPTORROUNDS = 0, DISRUPTORACCURACY = 0;
  int64_t PLASMAENERGY = 0, PLASMACHARGES = 0;
  int64_t WARPSPEED = 2, WARPENERGY = 0;
  int64_t DAMCONCAPACITY = 0;
  int64_t SENSORENERGY = 1, SENSORRADIUS = 1000, SENSORRATING = 100;
};

bool installed(const SHIPDEFINITION& d, int64_t kind) { return d.INSTALLED[kind] != 0; }

// The gated value: the definition's when the device is fitted, else 0.
int64_t gated(const SHIPDEFINITION& d, int64_t kind, int64_t value) { return installed(d, kind) ? value : 0; }

// The sensor values of a definition: refused when fitted sensors have no
// usable energy, radius or rating; all 0 for a ship without sensors.
bool applySensorValues(const SHIPDEFINITION& d, SCENARIOWORKINGVALUES& w) {
  if (!installed(d, SENSORS)) {
    w.SENSORENERGY = w.SENSORRADIUS = w.SENSORRATING = 0;
    return true;
  }
  if (d.SENSORENERGY < 1 || d.SENSORRADIUS < 1 || d.SENSORRATING < 0 || d.SENSORRATING > 100) return false;
  w.SENSORENERGY = d.SENSORENERGY;
  w.SENSORRADIUS = d.SENSORRADIUS;
  w.SENSORRATING = d.SENSORRATING;
  return true;
}

// The launcher blocks of a definition. A drone or plasma launcher that could
// fire must carry usable values: the session file holds every such ship to
// them, so a ship without them is refused here rather than left unsaveable.
bool applyLauncherBlocks(const SHIPDEFINITION& d, CLONESHIP& ship) {
  if (installed(d, PLASMATORPEDOES)) {
    ship.PLASMADAMAGE = d.PLASMADAMAGE;
    ship.PLASMASTRENGTH = d.PLASMASTRENGTH;
    ship.PLASMASTOCKSTART = d.PLASMASTORE;
    ship.PLASMASTOCK = d.PLASMASTORE;
    ship.PLASMASPEED = d.PLASMASPEED;
    ship.PLASMARANGE = d.PLASMARANGE;
    if (ship.PLASMAENERGY >= 1 && (d.PLASMASTRENGTH < 1 || d.PLASMACHARGES < 1 || d.PLASMASTORE < 1 ||
                                   d.PLASMASPEED < 1 || d.PLASMARANGE < 1))
      return false;
  }
  if (installed(d, DRONES)) {
    if (d.DRONERATE < 1 || d.DRONESTORE < 1 || d.DRONESPEED < 1 || d.DRONERANGE < 1) return false;
    // A drone flies at most speed 10 and needs some strength to fly at all.
    if (d.DRONESPEED > SCENARIOMAXDRONESPEED || d.DRONESTRENGTH < 1) return false;
    ship.DRONEFITTED = VDTRUE;
    // An embedded profile's drone cost is kept in its definition, but the
    // ship's launch lock stays 0: a lock would block every launch, and no
    // valid match carries one.
    ship.DRONEHOLD = 0;
    ship.DRONEDAMAGE = d.DRONEDAMAGE;
    ship.DRONESTRENGTH = d.DRONESTRENGTH;
    ship.DRONECOUNT = d.DRONERATE;
    ship.DRONESTOCKSTART = d.DRONESTORE;
    ship.DRONESTOCK = d.DRONESTORE;
    ship.DRONESPEED = d.DRONESPEED;
    ship.DRONERANGE = d.DRONERANGE;
  }
  return true;
}

// The ship fields of the scenario ship table, before any bank exists.
void writeShipFields(CLONESHIP& ship, const GAMESTATE& state, int64_t slot, bool hasDefinition,
                     const SHIPDEFINITION& d, const SCENARIOWORKINGVALUES& w, int64_t robot, int64_t classChar) {
  ship.DEFINED = hasDefinition ? VDTRUE : VDFALSE;
  ship.ROBOT = robot != 0 ? VDTRUE : VDFALSE;
  ship.CLASSCHAR = classChar;
  ship.POSTURE = POSTUREUNALERTED;
  ship.STRATEGY = STRATEGYUNPLANNED;
  ship.CONCEALED = VDFALSE;
  ship.STARBASE = state.WORLD.OBJECTS[slot].KIND == WORLDKIND_STARBASE ? VDTRUE : VDFALSE;
  ship.SELFDESTRUCT = VDFALSE;
  ship.SENSORRADIUS = static_cast<double>(w.SENSORRADIUS);
  ship.SENSORACCURACY = w.SENSORRATING;
  SIGNALMASKINGINITIALIZE(ship.MASKING);
  ship.MAINPOWER = w.MAINPOWER;
  ship.AUXPOWER = w.AUXPOWER;
  ship.IMPULSECOST = w.IMPULSE;
  ship.TRANSPORTERCOST = w.TRANSPORTER;
  ship.DEPLOYSTOCK = hasDefinition ? gated(d, TRANSPORTERS, d.TRANSPORTERCAPACITY) : 0;
  ship.TRACTORCOST = w.TRACTOR;
  ship.PULSERENERGY = w.PULSERENERGY;
  ship.PULSERDAMAGE = w.PULSERDAMAGE;
  ship.PULSERCOUNT = w.PULSERROUNDS;
  ship.DISRUPTORENERGY = w.DISRUPTORENERGY;
  ship.DISRUPTORDAMAGE = w.DISRUPTORDAMAGE;
  ship.DISRUPTORCOUNT = w.DISRUPTORROUNDS;
  ship.DISRUPTORACCURACY = w.DISRUPTORACCURACY;
  ship.PLASMAENERGY = w.PLASMAENERGY;
  ship.PLASMACOUNT = w.PLASMACHARGES;
  ship.WARPCOST = w.WARPENERGY;
  ship.PHOTONENERGY = w.PHOTONENERGY;
  ship.PHOTONDAMAGE = w.PHOTONDAMAGE;
  ship.PHOTONACCURACY = w.PHOTONACCURACY;
  ship.DEFLECTORCOUNT = 100;
  ship.DEFLECTORABSORPTION = 100;
  if (hasDefinition) {
    ship.DEFLECTORCOUNT = gated(d, DEFLECTORS, d.DEFLECTORRESERVE);
    ship.DEFLECTORABSORPTION = gated(d, DEFLECTORS, d.DEFLECTORABSORPTION);
  }
  ship.DEFLECTORRESERVE = 0;
  ship.DEFLECTORRESERVESTART = 0;
  // Every bank index stays -1 until its bank exists.
  ship.SENSORBANK = ship.IMPULSEBANK = ship.TRANSPORTERBANK = ship.TRACTORBANK = -1;
  ship.PULSERBANK = ship.DISRUPTORBANK = ship.PLASMABANK = ship.WARPBANK = -1;
  ship.DEFLECTORBANK = ship.PHOTONBANK = ship.DAMCONBANK = -1;
  ship.WORLDOBJECT = slot;
}

// The energy pool and every bank of a scenario ship, then its systems.
bool buildShipEnergyAndSystems(CLONESHIP& ship, bool hasDefinition, const SHIPDEFINITION& d,
                               const SCENARIOWORKINGVALUES& w, const SCENARIOSHIPPROFILE& profile,
                               int64_t embedded) {
  int64_t mainDamage = 0, auxDamage = 0;
  if (embedded != 0 && (!GAMESCENARIOPROFILECONDITIONDAMAGE(profile, SCENARIOPROFILEMAINPOWER, mainDamage) ||
                        !GAMESCENARIOPROFILECONDITIONDAMAGE(profile, SCENARIOPROFILEAUXPOWER, auxDamage)))
    return false;
  if (!ENERGYINITIALIZEFROMPOWERSOURCES(ship.ENERGY, w.MAINPOWER, mainDamage, w.MAINPOWER >= 1 ? VDTRUE : VDFALSE,
                                        w.AUXPOWER, auxDamage, w.AUXPOWER >= 1 ? VDTRUE : VDFALSE))
    return false;
  ENERGYPOOL& pool = ship.ENERGY;
  if (!GAMEADDOPTIONALENERGYDEVICE(pool, w.SENSORENERGY, ship.SENSORBANK)) return false;
  if (ship.SENSORBANK >= 0 &&
      !ENERGYCONFIGURELIMITEDBANK(pool, ship.SENSORBANK, w.SENSORENERGY, w.SENSORENERGY))
    return false;
  if (!GAMEINITIALIZESCENARIOSIGNALMASKING(ship, hasDefinition, d)) return false;
  const struct {
    int64_t requirement;
    int64_t* bank;
  } optional[] = {{w.IMPULSE, &ship.IMPULSEBANK},          {w.TRANSPORTER, &ship.TRANSPORTERBANK},
                  {w.TRACTOR, &ship.TRACTORBANK},          {w.PULSERENERGY, &ship.PULSERBANK},
                  {w.DISRUPTORENERGY, &ship.DISRUPTORBANK}, {w.PLASMAENERGY, &ship.PLASMABANK},
                  {w.WARPENERGY, &ship.WARPBANK}};
  for (const auto& o : optional)
    if (!GAMEADDOPTIONALENERGYDEVICE(pool, o.requirement, *o.bank)) return false;
  if (!GAMECONFIGURESCENARIOMEASUREDBANKS(ship, d, ship.IMPULSEBANK, ship.TRANSPORTERBANK, ship.TRACTORBANK,
                                          ship.PULSERBANK, ship.DISRUPTORBANK))
    return false;
  return GAMEINITIALIZESCENARIOSHIPSYSTEMS(ship, hasDefinition, d, profile, embedded, w.DEFLECTOR, w.PHOTONENERGY,
                                           w.DAMCONCAPACITY, w.WARPSPEED, 100, 0);
}

// The class character a world object keeps in the match: none for a static
// hazard, and none for any other object that is no ship when its byte is no
// faction letter (such objects have no class, and the session file holds
// every slot to the known letters). CLASSCHARREFUSED for a ship with an unknown class,
// which refuses the scenario.
constexpr int64_t CLASSCHARREFUSED = -2;
int64_t objectClassChar(const SCENARIOWORLDSTATE& world, int64_t i, bool becomesShip) {
  const WORLDKIND kind = world.WORLD.OBJECTS[i].KIND;
  if (WORLDSTATICHAZARDRADIUS(kind) != 0) return -1;
  const int64_t byte = world.CLASSCHARS[i];
  if (ROBOTCLASSCODEISKNOWN(byte)) return byte;
  return becomesShip ? CLASSCHARREFUSED : -1;
}

// Every ship carries a three-character class code: the earlier game's rules.
bool everyShipIsEarlierGameClass(const GAMESTATE& state) {
  for (int64_t j = 0; j < state.SHIPCOUNT; ++j)
    if (VDTRIM(state.SHIPS[j].CLASSCODE.VIEW()).size() != SCENARIOEARLIERCLASSCODELENGTH) return false;
  return true;
}

// Runs the resumption of an earlier-game scenario on a match whose ships,
// object count and schedule exist.
bool resumeOperations(GAMESTATE& state, const SCENARIOWORLDSTATE& world) {
  for (int64_t j = 0; j < state.SHIPCOUNT; ++j) {
    CLONESHIP& ship = state.SHIPS[j];
    if (ship.WORLDOBJECT < 0 || ship.WORLDOBJECT >= world.OBJECTCOUNT) return false;
    if (!GAMEAPPLYEMBEDDEDSCENARIOALLOCATIONS(ship, world.SHIPPROFILES[ship.WORLDOBJECT])) return false;
  }
  if (!GAMERESTORESCENARIOTEMPORARYRECORDS(state, world)) return false;
  if (!GAMEBEGINOPERATIONSINTERNAL(state, &world, 0)) return false;
  // The earlier game counts sub-turns down from 10.
  state.SUBTURN = 10 - world.SAVEDSUBTURN;
  if (!GAMEADVANCEOPERATIONSRECORDSUNTILACTIVE(state, 0)) return false;
  if (SIMULATIONGETORIGINALSUBTURNNUMBER(state) != world.SAVEDSUBTURN) return false;
  state.ALLOCATINGSHIP = -1;
  return true;
}

// The whole setup on the match it builds (a copy of the caller's); on false
// GAMEINITIALIZESCENARIO empties it and hands nothing over.
bool buildScenario(GAMESTATE& state, const SCENARIOWORLDSTATE& world) {
  MATCHSETUPPREAMBLE(state, 0, 0);
  state.WORLD = world.WORLD;
  const int64_t count = world.OBJECTCOUNT;
  for (int64_t i = 0; i < count; ++i) {
    const WORLDKIND kind = world.WORLD.OBJECTS[i].KIND;
    const bool becomesShip =
        world.NONPARTICIPANT[i] == 0 && (kind == WORLDKIND_SHIP || kind == WORLDKIND_STARBASE);
    if (!state.OBJECTNAME[i].SET(world.NAMES[i])) return false;
    const int64_t classChar = objectClassChar(world, i, becomesShip);
    if (classChar == CLASSCHARREFUSED) return false;
    state.CLASSCHAR[i] = classChar;
    // The rules index their eight-team tables with the team byte, and the
    // session file holds every scan limit to 0..3.
    if (world.TEAMS[i] < 0 || world.TEAMS[i] > SCENARIOMAXTEAM) return false;
    if (world.SCANPROFILES[i] < 0 || world.SCANPROFILES[i] > SCENARIOMAXSCANPROFILE) return false;
    state.TEAM[i] = static_cast<uint8_t>(world.TEAMS[i]);
    state.SCANLIMIT[i] = static_cast<uint8_t>(world.SCANPROFILES[i]);
    TERRAINRECORD& terrain = state.TERRAIN[i];
    TERRAINDAMAGEINITIALIZE(terrain, kind);
    if (terrain.STATE != TERRAINSTATENONE && world.HASTERRAINCELLS[i] != 0) {
      for (int c = 0; c < TERRAINCELLCOUNT; ++c) terrain.CELLS[c] = world.TERRAINCELLS[i][c];
    } else {
      TERRAINCELLIMAGEBUILDOPENDATA(terrain.CELLS, kind, world.STABLEIDS[i]);
    }
    if (becomesShip && !GAMEADDSCENARIOSHIP(state, i, world.NAMES[i], world.TEMPLATECODES[i],
                                            world.ROBOTCONTROLLED[i], classChar, world.SHIPPROFILES[i],
                                            world.HASSHIPPROFILE[i]))
      return false;
  }
  if (state.SHIPCOUNT >= 1 && everyShipIsEarlierGameClass(state)) state.RULESMODE = RULESMODE_EARLIER;
  if (state.SHIPCOUNT < 1 || !MATCHSETUPCLOSE(state)) return false;
  if (GAMECANRESUMEORIGINALOPERATIONS(state, world)) {
    if (!resumeOperations(state, world)) return false;
  } else {
    // Projectiles and hazards cannot exist outside a running operations phase.
    if (GAMESCENARIOHASTEMPORARYRECORDS(world)) return false;
    state.ALLOCATINGSHIP = GAMEFINDFIRSTHUMANALLOCATIONSHIP(state);
  }
  if (state.ALLOCATINGSHIP == -1 && state.PHASE == PHASE_ALLOCATION) {
    if (!GAMEALLOCATEALLROBOTENERGY(state) || !GAMEBEGINOPERATIONS(state)) return false;
  }
  // The match must be one the session file can save, embed and send; a
  // scenario whose values it could not carry is refused as a whole.
  return SESSIONGAMEISVALID(state);
}

}  // namespace

void GAMEAPPLYSCENARIODEFINITION(bool hasDefinition, const SHIPDEFINITION& d, int64_t& mainPower,
                                 int64_t& auxPower, int64_t& deflectorRequirement, int64_t& photonEnergy,
                                 int64_t& photonDamage, int64_t& photonAccuracy, int64_t& impulseEnergy,
                                 int64_t& transporterEnergy, int64_t& tractorEnergy, int64_t& pulserEnergy,
                                 int64_t& pulserDamage, int64_t& pulserRounds, int64_t& disruptorEnergy,
                                 int64_t& disruptorDamage, int64_t& disruptorRounds, int64_t& disruptorAccuracy,
                                 int64_t& plasmaEnergy, int64_t& plasmaCharges, int64_t& warpSpeed,
                                 int64_t& warpEnergy, int64_t& damconCapacity) {
  if (!hasDefinition) return;
  mainPower = gated(d, MAINPOWER, d.MAINPOWER);
  auxPower = gated(d, AUXILIARYPOWER, d.AUXPOWER);
  deflectorRequirement = gated(d, DEFLECTORS, d.DEFLECTORSTRENGTH);
  photonEnergy = gated(d, PHOTONTORPEDOES, d.PHOTONENERGY);
  photonDamage = gated(d, PHOTONTORPEDOES, d.PHOTONDAMAGE);
  photonAccuracy = gated(d, PHOTONTORPEDOES, d.PHOTONACCURACY);
  impulseEnergy = gated(d, IMPULSEENGINES, d.IMPULSEENERGY);
  transporterEnergy = gated(d, TRANSPORTERS, d.TRANSPORTERENERGY);
  tractorEnergy = gated(d, TRACTORBEAM, d.TRACTORENERGY);
  pulserEnergy = gated(d, PULSERS, d.PULSERENERGY);
  pulserDamage = gated(d, PULSERS, d.PULSERDAMAGE);
  pulserRounds = gated(d, PULSERS, d.PULSERROUNDS);
  disruptorEnergy = gated(d, DISRUPTORS, d.DISRUPTORENERGY);
  disruptorDamage = gated(d, DISRUPTORS, d.DISRUPTORDAMAGE);
  disruptorRounds = gated(d, DISRUPTORS, d.DISRUPTORROUNDS);
  disruptorAccuracy = gated(d, DISRUPTORS, d.DISRUPTORACCURACY);
  plasmaEnergy = gated(d, PLASMATORPEDOES, d.PLASMAENERGY);
  plasmaCharges = gated(d, PLASMATORPEDOES, d.PLASMACHARGES);
  warpSpeed = gated(d, WARPDRIVE, d.WARPSPEED);
  warpEnergy = gated(d, WARPDRIVE, d.WARPENERGY);
  damconCapacity = gated(d, DAMAGECONTROL, d.DAMCONCAPACITY);
}

bool GAMEINITIALIZESCENARIOSIGNALMASKING(CLONESHIP& ship, bool hasDefinition, const SHIPDEFINITION& d) {
  if (!hasDefinition || !installed(d, SIGNALMASKING)) return true;
  if (d.MASKINGENERGY < 1) return false;
  ENERGYPOOL pool = ship.ENERGY;
  const int64_t bank = ENERGYADDDEVICE(pool, d.MASKINGENERGY);
  if (bank < 0 || !ENERGYCONFIGUREWHOLESTEPBANK(pool, bank, d.MASKINGENERGY)) return false;
  SIGNALMASKINGRECORD masking;
  SIGNALMASKINGINITIALIZE(masking);
  if (!SIGNALMASKINGCONFIGURE(masking, bank, d.MASKINGENERGY, d.MASKINGFACTOR, d.MASKINGSTRENGTH)) return false;
  ship.ENERGY = pool;
  ship.MASKING = masking;
  return true;
}

bool GAMECONFIGURESCENARIOMEASUREDBANKS(CLONESHIP& ship, const SHIPDEFINITION& d, int64_t impulseBank,
                                        int64_t transporterBank, int64_t tractorBank, int64_t pulserBank,
                                        int64_t disruptorBank) {
  if (ship.DEFINED == 0) return true;
  const struct {
    int64_t bank, step, units;
  } measured[] = {{impulseBank, d.IMPULSEENERGY, d.IMPULSEMOVES},
                  {transporterBank, d.TRANSPORTERENERGY, d.TRANSPORTERUSES},
                  {tractorBank, d.TRACTORENERGY, d.TRACTORSTEPS},
                  {pulserBank, d.PULSERENERGY, d.PULSERROUNDS},
                  {disruptorBank, d.DISRUPTORENERGY, d.DISRUPTORROUNDS},
                  {ship.PLASMABANK, d.PLASMAENERGY, d.PLASMACHARGES},
                  {ship.WARPBANK, d.WARPENERGY, d.WARPSPEED}};
  ENERGYPOOL pool = ship.ENERGY;
  for (const auto& m : measured)
    if (m.bank != -1 && !GAMECONFIGUREMEASUREDENERGYBANK(pool, m.bank, m.step, m.units)) return false;
  ship.ENERGY = pool;
  return true;
}

bool GAMEINITIALIZESCENARIOSHIPSYSTEMS(CLONESHIP& ship, bool hasDefinition, const SHIPDEFINITION& d,
                                       const SCENARIOSHIPPROFILE& profile, int64_t embedded,
                                       int64_t deflectorRequirement, int64_t photonEnergy, int64_t damconCapacity,
                                       int64_t warpSpeed, int64_t deflectorReliability, int64_t damage) {
  // Built on a copy: a refusal leaves the ship as it was.
  CLONESHIP work = ship;
  ENERGYPOOL& pool = work.ENERGY;
  work.DEFLECTORBANK = -1;
  int64_t reliability = deflectorReliability;
  if (deflectorRequirement >= 1) {
    work.DEFLECTORBANK = ENERGYADDDEVICE(pool, deflectorRequirement);
    if (work.DEFLECTORBANK < 0 || !ENERGYCONFIGUREDEFLECTORBANK(pool, work.DEFLECTORBANK, deflectorRequirement))
      return false;
  } else {
    reliability = 0;
  }
  if (!GAMEADDOPTIONALENERGYDEVICE(pool, photonEnergy, work.PHOTONBANK)) return false;
  if (work.PHOTONBANK >= 0 && hasDefinition &&
      (d.PHOTONENERGY < 1 || d.PHOTONROUNDS < 1 ||
       !GAMECONFIGUREMEASUREDENERGYBANK(pool, work.PHOTONBANK, d.PHOTONENERGY, d.PHOTONROUNDS)))
    return false;
  for (FIRECONTROLRECORD& plan : work.FIRECONTROL) {
    plan.OPEN = VDFALSE;
    if (!FIRECONTROLINITIALIZE(plan, 0, 0)) return false;
  }
  work.DAMCONCAPACITY = 0;
  work.DAMCONBANK = -1;
  if (damconCapacity > 0) {
    const int64_t step = hasDefinition && d.DAMCONENERGY > 0 ? d.DAMCONENERGY : 1;
    work.DAMCONBANK = ENERGYADDDEVICE(pool, step);
    if (work.DAMCONBANK < 0 || !GAMECONFIGUREMEASUREDENERGYBANK(pool, work.DAMCONBANK, step, damconCapacity))
      return false;
    work.DAMCONCAPACITY = damconCapacity;
  }
  if (!DEFLECTORINITIALIZE(work.DEFLECTOR, deflectorRequirement, reliability)) return false;
  if (work.DEFLECTORBANK >= 0 &&
      !DEFLECTORSETALLOCATION(work.DEFLECTOR, pool.BANKS[work.DEFLECTORBANK].ALLOCATED))
    return false;
  if (!MOVEMENTINITIALIZE(work.MOVEMENT, warpSpeed)) return false;
  if (!REPAIRINITIALIZE(work.REPAIR, damage, damconCapacity)) return false;
  if (!GAMEINITIALIZESCENARIODEVICECONDITIONS(work, hasDefinition, d, damage)) return false;
  if (embedded != 0 && !GAMEAPPLYEMBEDDEDSCENARIOCONDITIONDAMAGE(work, profile)) return false;
  if (!GAMEBUILDREPAIRROSTER(work)) return false;
  ship = work;
  return true;
}

bool GAMEADDSCENARIOSHIP(GAMESTATE& state, int64_t slot, std::string_view name, std::string_view templateCode,
                         int64_t robot, int64_t classChar, const SCENARIOSHIPPROFILE& profile, int64_t embedded) {
  if (state.SHIPCOUNT < 0 || state.SHIPCOUNT >= GAMEMAXSHIPS) return false;
  if (slot < 0 || slot >= state.WORLD.COUNT || slot >= GAMEMAXOBJECTS) return false;
  const WORLDKIND kind = state.WORLD.OBJECTS[slot].KIND;
  if (kind != WORLDKIND_SHIP && kind != WORLDKIND_STARBASE) return false;
  // The session file holds every ship to a name and a faction letter.
  if (name.empty() || !ROBOTCLASSCODEISKNOWN(classChar) || classChar < 0 || classChar > 255) return false;

  CLONESHIP ship;
  CRITICALDAMAGEHISTORYINITIALIZE(ship.CRITICALHISTORY);
  if (!ship.NAME.SET(name)) return false;
  const std::string code = VDUPPER(VDTRIM(templateCode));
  if (!ship.CLASSCODE.SET(code)) return false;

  SHIPDEFINITION definition;
  bool hasDefinition;
  if (embedded != 0) {
    if (!GAMEBUILDEMBEDDEDSCENARIODEFINITION(profile, code, definition)) return false;
    hasDefinition = true;
  } else {
    hasDefinition = SHIPDEFINITIONFINDFORPLAY(code, definition) == 1;
  }
  ship.DEFINED = hasDefinition ? VDTRUE : VDFALSE;

  SCENARIOWORKINGVALUES w;
  GAMEAPPLYSCENARIODEFINITION(hasDefinition, definition, w.MAINPOWER, w.AUXPOWER, w.DEFLECTOR, w.PHOTONENERGY,
                              w.PHOTONDAMAGE, w.PHOTONACCURACY, w.IMPULSE, w.TRANSPORTER, w.TRACTOR,
                              w.PULSERENERGY, w.PULSERDAMAGE, w.PULSERROUNDS, w.DISRUPTORENERGY, w.DISRUPTORDAMAGE,
                              w.DISRUPTORROUNDS, w.DISRUPTORACCURACY, w.PLASMAENERGY, w.PLASMACHARGES, w.WARPSPEED,
                              w.WARPENERGY, w.DAMCONCAPACITY);
  if (hasDefinition && !applySensorValues(definition, w)) return false;
  // Fitted crews need a capacity: the turn cycle draws their energy from a
  // bank that a capacity of 0 never gets.
  if (hasDefinition && installed(definition, DAMAGECONTROL) && w.DAMCONCAPACITY < 1) return false;

  writeShipFields(ship, state, slot, hasDefinition, definition, w, robot, classChar);
  if (hasDefinition && !applyLauncherBlocks(definition, ship)) return false;
  if (!buildShipEnergyAndSystems(ship, hasDefinition, definition, w, profile, embedded)) return false;

  state.SHIPS[state.SHIPCOUNT] = ship;
  state.WORLD.OBJECTS[slot].ACTIVE = VDTRUE;
  state.SHIPCOUNT += 1;
  return true;
}

bool GAMEINITIALIZESCENARIO(GAMESTATE& state, const SCENARIOWORLDSTATE& world) {
  if (world.OBJECTCOUNT < 1 || world.OBJECTCOUNT > SCENARIOMAXOBJECTS || world.OBJECTCOUNT != world.WORLD.COUNT)
    return false;
  GAMESTATE* work = GAMESNAPSHOTTAKE(state);
  if (work == nullptr) return false;
  const bool ok = buildScenario(*work, world);
  if (ok) {
    state = *work;
  } else {
    // What a refused setup leaves of the match it built; the caller's own
    // match is not touched.
    WORLDINITIALIZE(work->WORLD);
    work->SHIPCOUNT = 0;
  }
  GAMESNAPSHOTRELEASE(work);
  return ok;
}
