// Match setup common steps: the resets every setup runs before it places
// anything, and the energy-bank and device-condition building blocks that the
// training ship and the scenario ships share.
#include "ships/setup.h"

namespace {

// The byte that reads back as -1 from the signed lock, hail and choice bytes.
constexpr int8_t SETUPFREE = -1;
constexpr uint8_t SETUPRESERVEDWORLDSLOTS = 6;
constexpr int64_t SETUPMAXBANKPRODUCT = 2147483647;

// One bank of one unit, filled at once: the utility banks of a training ship.
bool addFilledUnitBank(ENERGYPOOL& pool, int64_t requirement, int64_t& bank) {
  bank = ENERGYADDDEVICE(pool, requirement);
  if (bank < 0) return false;
  if (!ENERGYCONFIGURELIMITEDBANK(pool, bank, requirement, requirement)) return false;
  return ENERGYASSIGN(pool, bank, requirement);
}

}  // namespace

void GAMEINITIALIZEINTERACTION(GAMESTATE& state) {
  state.INTERACTIONBYTE = SETUPRESERVEDWORLDSLOTS;
  for (int slot = 0; slot < GAMEMAXOBJECTS; ++slot) {
    state.TEAM[slot] = 0;
    state.SCANLIMIT[slot] = 0;
    state.TOWLOCK[slot] = SETUPFREE;
    state.TRANSFERLOCK[slot] = SETUPFREE;
    state.DOCKLOCK[slot] = SETUPFREE;
    for (int team = 0; team < GAMEMAXTEAMS; ++team) state.SCANSTAGE[team * GAMEMAXOBJECTS + slot] = 0;
  }
  for (int team = 0; team < GAMEMAXTEAMS; ++team) {
    state.HAIL[team] = SETUPFREE;
    state.CHOICE[team] = SETUPFREE;
  }
}

void GAMEINITIALIZEWORLDMETADATA(GAMESTATE& state) {
  state.RULESMODE = RULESMODE_OWN;
  GAMEINITIALIZEINTERACTION(state);
  GAMEINITIALIZEENVIRONMENTALHAZARDS(state);
  GAMETACTICALEFFECTBATCHINITIALIZE(state.TACTICALEFFECTS);
  GAMECRITICALNOTICEBATCHINITIALIZE(state.CRITICALNOTICES);
  state.PLAYERKILLMASK = 0;
  state.PLAYERSELFDESTRUCTMASK = 0;
  for (int slot = 0; slot < GAMEMAXOBJECTS; ++slot) {
    state.OBJECTNAME[slot].CLEAR();
    state.CLASSCHAR[slot] = -1;
    state.COMBATSCORE[slot] = 0;
    TERRAINDAMAGEINITIALIZE(state.TERRAIN[slot], WORLDKIND_SHIP);
  }
}

void MATCHSETUPPREAMBLE(GAMESTATE& state, int64_t firstSeed, int64_t secondSeed) {
  SIMULATIONINITIALIZE(state);
  WORLDINITIALIZE(state.WORLD);
  GAMEINITIALIZEWORLDMETADATA(state);
  GAMEINITIALIZEDRONEPROJECTILES(state);
  GAMEINITIALIZEPLASMAPROJECTILES(state);
  state.SHIPCOUNT = 0;
  state.ALLOCATINGSHIP = 0;
  state.TURNCOMPLETE = VDFALSE;
  ORIGINALRANDOMSEEDWORDS(state.RANDOMWORDS, firstSeed, secondSeed);
}

bool MATCHSETUPCLOSE(GAMESTATE& state) {
  if (!SIMULATIONSETOBJECTCOUNT(state, state.WORLD.COUNT)) return false;
  return OPERATIONSINITIALIZE(state.OPERATIONS, state.SHIPCOUNT);
}

void GAMEINITIALIZEDRONEPROJECTILES(GAMESTATE& state) {
  for (DRONEPROJECTILERECORD& record : state.DRONES) DRONEPROJECTILEINITIALIZE(record);
}

void GAMEINITIALIZEPLASMAPROJECTILES(GAMESTATE& state) {
  for (PLASMAPROJECTILERECORD& record : state.PLASMAS) PLASMAPROJECTILEINITIALIZE(record);
}

void GAMEINITIALIZEENVIRONMENTALHAZARDS(GAMESTATE& state) {
  for (ENVIRONMENTALHAZARDRECORD& record : state.HAZARDS) ENVIRONMENTALHAZARDINITIALIZE(record);
}

bool GAMECONFIGUREMEASUREDENERGYBANK(ENERGYPOOL& pool, int64_t bank, int64_t step, int64_t units) {
  if (bank < 0 || bank >= pool.BANKCOUNT) return false;
  if (step < 1 || units < 1) return false;
  // Tested by division so that the product itself can never overflow: a
  // scenario's embedded profile may carry any value here.
  if (units > SETUPMAXBANKPRODUCT / step) return false;
  return ENERGYCONFIGURELIMITEDBANK(pool, bank, step, step * units);
}

bool GAMEADDOPTIONALENERGYDEVICE(ENERGYPOOL& pool, int64_t requirement, int64_t& bank) {
  bank = -1;
  if (requirement < 1) return true;
  bank = ENERGYADDDEVICE(pool, requirement);
  return bank >= 0;
}

bool GAMECONFIGURECONDITION(CLONESHIP& ship, const SHIPDEFINITION& definition, int64_t kind, int64_t installed,
                            int64_t damage) {
  if (!installed) return true;
  if (kind < 0 || kind >= GAMEDEVICEKINDS) return false;
  return DEVICECONDITIONCONFIGURE(ship.CONDITION, kind, installed, definition.RELIABILITY[kind], damage);
}

bool GAMEINITIALIZESCENARIODEVICECONDITIONS(CLONESHIP& ship, bool hasDefinition, const SHIPDEFINITION& definition,
                                            int64_t damage) {
  // Built on a copy of the conditions so that a damage one kind refuses does
  // not leave half a ship configured.
  DEVICECONDITION saved[GAMEDEVICEKINDS];
  for (int k = 0; k < GAMEDEVICEKINDS; ++k) saved[k] = ship.CONDITION[k];
  DEVICECONDITIONINITIALIZE(ship.CONDITION);
  if (!hasDefinition || !definition.DEFINED) return true;
  for (int64_t k = 0; k < GAMEDEVICEKINDS; ++k) {
    // Every ship built from a definition has the internal system, even when
    // the definition's own flag says otherwise.
    const int64_t installed = k == CIC ? VDTRUE : definition.INSTALLED[k];
    if (!GAMECONFIGURECONDITION(ship, definition, k, installed, damage)) {
      for (int j = 0; j < GAMEDEVICEKINDS; ++j) ship.CONDITION[j] = saved[j];
      return false;
    }
  }
  return true;
}

bool GAMEINITIALIZETRAININGENERGY(CLONESHIP& ship, int64_t powerDamage, int64_t sensorRequirement,
                                  int64_t utilityRequirement, int64_t deflectorRequirement,
                                  int64_t photonRequirement, int64_t& deflectorBank) {
  if (utilityRequirement < 1) return false;
  // Only the main power counts, and it carries the damage; the auxiliary
  // source is named but never usable for a training ship.
  ENERGYPOOL pool;
  if (!ENERGYINITIALIZEFROMPOWERSOURCES(pool, ship.MAINPOWER, powerDamage, VDTRUE, ship.AUXPOWER, powerDamage,
                                        VDFALSE))
    return false;
  int64_t sensor, transporter, tractor;
  if (!addFilledUnitBank(pool, sensorRequirement, sensor)) return false;
  if (!addFilledUnitBank(pool, utilityRequirement, transporter)) return false;
  if (!addFilledUnitBank(pool, utilityRequirement, tractor)) return false;
  const int64_t deflector = ENERGYADDDEVICE(pool, deflectorRequirement);
  if (deflector < 0) return false;
  if (!ENERGYCONFIGUREDEFLECTORBANK(pool, deflector, deflectorRequirement)) return false;
  if (!ENERGYASSIGN(pool, deflector, deflectorRequirement)) return false;
  const int64_t photon = ENERGYADDDEVICE(pool, photonRequirement);
  if (photon < 0) return false;
  // Nothing is written to the ship before every bank stands.
  ship.ENERGY = pool;
  ship.SENSORBANK = sensor;
  ship.TRANSPORTERBANK = transporter;
  ship.TRACTORBANK = tractor;
  ship.DEFLECTORBANK = deflector;
  ship.PHOTONBANK = photon;
  deflectorBank = deflector;
  return true;
}

bool GAMEADDCAMPAIGNCONTACT(GAMESTATE& state, std::string_view name, WORLDKIND kind, double x, double y,
                            int64_t classChar) {
  if (state.WORLD.COUNT < 0 || state.WORLD.COUNT >= GAMEMAXOBJECTS) return false;
  if (name.size() > OBJECTNAMETEXT::CAPACITY) return false;
  WORLDOBJECT object;
  object.KIND = kind;
  object.X = x;
  object.Y = y;
  const int64_t slot = WORLDADDOBJECT(state.WORLD, object);
  if (slot < 0) return false;
  (void)state.OBJECTNAME[slot].SET(name);  // its length was checked above
  // Kept as given, not cut to a byte: -1 is a contact without a class.
  state.CLASSCHAR[slot] = classChar;
  state.SCANLIMIT[slot] = 3;
  TERRAINDAMAGEINITIALIZE(state.TERRAIN[slot], kind);
  // Seeded by the slot so that two planets of one match do not share an outline.
  TERRAINCELLIMAGEBUILDOPENDATA(state.TERRAIN[slot].CELLS, kind, slot + 1);
  return true;
}
