// Embedded scenario ship profiles: the earlier game's ship record carried by
// a scenario object, checked, turned into a ship definition, and copied onto
// the ship built from it (device damage always, energy allocations when a
// scenario saved during operations resumes).
#include <string>

#include "common/ascii.h"
#include "rules/sensors.h"
#include "ships/scenariosetup.h"

namespace {

// Translates a saved ship record into the values the match rules work with, and refuses the record
// as a whole when one part does not fit. GAMEADDSCENARIOSHIP first has the definition built, which
// validates the record before any of its values is copied. The saved damage is laid over the
// ship's device conditions once these are configured. Allocations come last, from
// resumeOperations, because they are written into energy banks that must exist by then. Two tables
// turn record entries into device kinds for all these steps, while plasma and drones are handled
// by name. Both procedures that apply a whole profile work on a copy of the ship, so false leaves
// the caller's ship as it was.
constexpr int64_t PROFILEMAXPERCENT = 100;
constexpr int64_t PROFILEMAXALLOCATIONSUM = 2147483647;

// System entries 0..11 to device kinds; weapon entries follow from kind 11.
constexpr int64_t PROFILESYSTEMKIND[SCENARIOPROFILEDEVICES] = {WARPDRIVE,    IMPULSEENGINES, MAINPOWER,
                                                               AUXILIARYPOWER, SENSORS,      SIGNALMASKING,
                                                               TRACTORBEAM,  TRANSPORTERS,   DEFLECTORS,
                                                               DAMAGECONTROL, HULLSTRUCTURE, CIC};
constexpr int64_t PROFILEWEAPONKIND[SCENARIOPROFILEWEAPONS] = {PULSERS, PHOTONTORPEDOES, DISRUPTORS};

// The 16-bit fields the earlier game's record holds unsigned.
int64_t unsigned16(int16_t bits) { return static_cast<uint16_t>(bits); }

// The 16-bit value is widened before it is negated, so even -32768 gives 32768 without overflow.
int64_t cost(int16_t energy) { return GAMESCENARIOPROFILEENERGYCOST(energy); }

// Later code tests the byte only against 0, so any value other than 0 or 1 has to be refused here.
bool isFlag(uint8_t installed) { return installed == 0 || installed == 1; }

// Checks the entry's own fields first, then lets DEVICECONDITIONCONFIGURE judge reliability and
// damage by configuring the kind in `scratch`. No ship is touched.
bool systemEntryIsValid(const SCENARIOSHIPPROFILE& p, int64_t entry, DEVICECONDITION (&scratch)[GAMEDEVICEKINDS]) {
  const SCENARIOPROFILEDEVICE& e = p.DEVICES[entry];
  if (e.ALLOCATED < 0 || e.RELIABILITY > PROFILEMAXPERCENT || e.RATING > PROFILEMAXPERCENT || !isFlag(e.INSTALLED))
    return false;
  if (entry == SCENARIOPROFILEMAINPOWER || entry == SCENARIOPROFILEAUXPOWER) {
    // A power source's capacity stands twice in the record; both must agree.
    if (e.ENERGY < 0 || e.ENERGY != unsigned16(e.UNITS)) return false;
  } else if (e.ENERGY > 0) {
    // Outside the two power sources a system's energy is a cost, stored as a negative number. A
    // positive amount would later be read as a cost of 0, so it is refused rather than lost.
    return false;
  }
  int64_t damage = 0;
  (void)GAMESCENARIOPROFILECONDITIONDAMAGE(p, entry, damage);  // the entry is a system entry
  // The internal system is configured as fitted whatever its flag says, so its damage is judged
  // like that of a fitted device.
  const bool internal = entry == SCENARIOPROFILEINTERNAL;
  const int64_t fitted = (internal || e.INSTALLED != 0) ? VDTRUE : VDFALSE;
  if (!DEVICECONDITIONCONFIGURE(scratch, PROFILESYSTEMKIND[entry], fitted, e.RELIABILITY, damage)) return false;
  // A system that is not fitted can hold neither energy nor damage. The internal system is excused
  // from the damage half only: with its flag at 0 it may carry damage 2, but an allocation of 1
  // still refuses the record.
  if (e.INSTALLED == 0 && (e.ALLOCATED != 0 || (!internal && damage != 0))) return false;
  return true;
}

// The same rules as for a system entry, with the damage taken as stored and no exception for an
// unfitted weapon: it must have allocation 0 and damage 0.
bool weaponEntryIsValid(const SCENARIOPROFILEWEAPON& e, int64_t kind, DEVICECONDITION (&scratch)[GAMEDEVICEKINDS]) {
  if (e.ALLOCATED < 0 || e.ENERGY > 0 || e.RELIABILITY > PROFILEMAXPERCENT || e.PERCENT > PROFILEMAXPERCENT ||
      !isFlag(e.INSTALLED))
    return false;
  if (!DEVICECONDITIONCONFIGURE(scratch, kind, e.INSTALLED != 0 ? VDTRUE : VDFALSE, e.RELIABILITY, e.DAMAGE))
    return false;
  return e.INSTALLED != 0 || (e.ALLOCATED == 0 && e.DAMAGE == 0);
}

// Plasma and drones share this check. Store, speed, range and payload are not judged here;
// applyLauncherBlocks refuses unusable ones when the ship is built.
bool launcherEntryIsValid(const SCENARIOPROFILELAUNCHER& e, int64_t kind,
                          DEVICECONDITION (&scratch)[GAMEDEVICEKINDS]) {
  if (e.ALLOCATED < 0 || e.ENERGY > 0 || e.RELIABILITY > PROFILEMAXPERCENT || !isFlag(e.INSTALLED)) return false;
  if (!DEVICECONDITIONCONFIGURE(scratch, kind, e.INSTALLED != 0 ? VDTRUE : VDFALSE, e.RELIABILITY, e.DAMAGE))
    return false;
  return e.INSTALLED != 0 || (e.ALLOCATED == 0 && e.DAMAGE == 0);
}

}  // namespace

// Costs are stored negative: -4 means a cost of 4. Zero and positive values both give 0, which is
// why the validation refuses positive energy for everything but the power sources.
int64_t GAMESCENARIOPROFILEENERGYCOST(int64_t energy) { return energy < 0 ? -energy : 0; }

// On false `kind` is 0, which the range checks on kinds elsewhere in this file accept, so the
// answer has to be tested and not the kind.
bool GAMESCENARIOPROFILECONDITIONKIND(int64_t entry, int64_t& kind) {
  kind = 0;
  if (entry < 0 || entry >= SCENARIOPROFILEDEVICES) return false;
  kind = PROFILESYSTEMKIND[entry];
  return true;
}

// Covers the table's three weapons only. Plasma and drones have no entry number here, and callers
// name their kinds directly.
bool GAMESCENARIOPROFILEWEAPONCONDITIONKIND(int64_t entry, int64_t& kind) {
  kind = 0;
  if (entry < 0 || entry >= SCENARIOPROFILEWEAPONS) return false;
  kind = PROFILEWEAPONKIND[entry];
  return true;
}

bool GAMESCENARIOPROFILECONDITIONDAMAGE(const SCENARIOSHIPPROFILE& profile, int64_t entry, int64_t& damage) {
  damage = 0;
  if (entry < 0 || entry >= SCENARIOPROFILEDEVICES) return false;
  const uint8_t byte = profile.DEVICES[entry].DAMAGE;
  // The sensors and the internal system keep a signed byte: a pod's
  // disruption may have left the sensors below zero.
  const bool signedByte = entry == SCENARIOPROFILESENSORS || entry == SCENARIOPROFILEINTERNAL;
  // The same byte reads differently by entry: 255 is -1 for the sensors and the internal system,
  // but 255 for any other system.
  damage = signedByte ? static_cast<int8_t>(byte) : byte;
  return true;
}

bool GAMESCENARIOPROFILEISVALID(const SCENARIOSHIPPROFILE& profile) {
  // A throwaway set of conditions, initialized once and shared by all the checks. It exists only
  // so that the condition rules can accept or refuse each value.
  DEVICECONDITION scratch[GAMEDEVICEKINDS];
  DEVICECONDITIONINITIALIZE(scratch);
  for (int64_t entry = 0; entry < SCENARIOPROFILEDEVICES; ++entry)
    if (!systemEntryIsValid(profile, entry, scratch)) return false;
  for (int64_t entry = 0; entry < SCENARIOPROFILEWEAPONS; ++entry)
    if (!weaponEntryIsValid(profile.WEAPONS[entry], PROFILEWEAPONKIND[entry], scratch)) return false;
  if (!launcherEntryIsValid(profile.PLASMA, PLASMATORPEDOES, scratch) ||
      !launcherEntryIsValid(profile.SEEKER, DRONES, scratch))
    return false;
  const SCENARIOPROFILEDEVICE& main = profile.DEVICES[SCENARIOPROFILEMAINPOWER];
  // A ship needs fitted main power of at least 1. Auxiliary power may be absent or 0.
  return main.INSTALLED != 0 && main.ENERGY >= 1;
}

// Writes only the kinds in the two tables, plasma and drones. Any other kind keeps what the
// definition already held, so the definition must be initialized beforehand.
void GAMESCENARIOPROFILESETCONDITIONRELIABILITY(const SCENARIOSHIPPROFILE& profile, SHIPDEFINITION& definition) {
  definition.DEFINED = VDTRUE;
  const auto set = [&](int64_t kind, uint8_t installedByte, uint8_t reliability) {
    definition.INSTALLED[kind] = installedByte != 0 ? VDTRUE : VDFALSE;
    definition.RELIABILITY[kind] = reliability;
  };
  for (int64_t entry = 0; entry < SCENARIOPROFILEDEVICES; ++entry)
    set(PROFILESYSTEMKIND[entry], profile.DEVICES[entry].INSTALLED, profile.DEVICES[entry].RELIABILITY);
  for (int64_t entry = 0; entry < SCENARIOPROFILEWEAPONS; ++entry)
    set(PROFILEWEAPONKIND[entry], profile.WEAPONS[entry].INSTALLED, profile.WEAPONS[entry].RELIABILITY);
  set(PLASMATORPEDOES, profile.PLASMA.INSTALLED, profile.PLASMA.RELIABILITY);
  set(DRONES, profile.SEEKER.INSTALLED, profile.SEEKER.RELIABILITY);
}

// On false `d` no longer holds what the caller passed in, because it is initialized before the
// checks; it must not be used then.
bool GAMEBUILDEMBEDDEDSCENARIODEFINITION(const SCENARIOSHIPPROFILE& profile, std::string_view classCode,
                                         SHIPDEFINITION& d) {
  SHIPDEFINITIONINITIALIZE(d);
  if (!GAMESCENARIOPROFILEISVALID(profile)) return false;
  if (!d.CODE.SET(VDUPPER(VDTRIM(classCode)))) return false;
  const SCENARIOPROFILEDEVICE* s = profile.DEVICES;
  const SCENARIOPROFILEWEAPON* w = profile.WEAPONS;
  // Power sources store what they supply as a positive number, so these two are copied directly
  // and not through cost().
  d.MAINPOWER = s[SCENARIOPROFILEMAINPOWER].ENERGY;
  d.AUXPOWER = s[SCENARIOPROFILEAUXPOWER].ENERGY;
  d.WARPSPEED = unsigned16(s[SCENARIOPROFILEWARP].UNITS);
  d.WARPENERGY = cost(s[SCENARIOPROFILEWARP].ENERGY);
  d.SENSORENERGY = cost(s[SCENARIOPROFILESENSORS].ENERGY);
  d.SENSORRADIUS = unsigned16(s[SCENARIOPROFILESENSORS].UNITS);
  d.SENSORRATING = s[SCENARIOPROFILESENSORS].RATING;
  d.MASKINGENERGY = cost(s[SCENARIOPROFILEMASKING].ENERGY);
  d.MASKINGFACTOR = unsigned16(s[SCENARIOPROFILEMASKING].UNITS);
  d.MASKINGSTRENGTH = s[SCENARIOPROFILEMASKING].RATING;
  d.IMPULSEENERGY = cost(s[SCENARIOPROFILEIMPULSE].ENERGY);
  d.IMPULSEMOVES = unsigned16(s[SCENARIOPROFILEIMPULSE].UNITS);
  // The deflectors' energy cost serves as their strength, and GAMEAPPLYSCENARIODEFINITION passes
  // it on as the requirement of the deflector bank.
  d.DEFLECTORSTRENGTH = cost(s[SCENARIOPROFILEDEFLECTORS].ENERGY);
  d.DEFLECTORRESERVE = unsigned16(s[SCENARIOPROFILEDEFLECTORS].UNITS);
  d.DEFLECTORABSORPTION = s[SCENARIOPROFILEDEFLECTORS].RATING;
  d.DAMCONENERGY = cost(s[SCENARIOPROFILEDAMCON].ENERGY);
  d.DAMCONCAPACITY = unsigned16(s[SCENARIOPROFILEDAMCON].UNITS);
  d.TRANSPORTERENERGY = cost(s[SCENARIOPROFILETRANSPORTER].ENERGY);
  d.TRANSPORTERUSES = unsigned16(s[SCENARIOPROFILETRANSPORTER].UNITS);
  d.TRANSPORTERCAPACITY = s[SCENARIOPROFILETRANSPORTER].RATING;
  d.TRACTORENERGY = cost(s[SCENARIOPROFILETRACTOR].ENERGY);
  d.TRACTORSTEPS = unsigned16(s[SCENARIOPROFILETRACTOR].UNITS);
  d.PULSERENERGY = cost(w[SCENARIOPROFILEPULSERS].ENERGY);
  d.PULSERDAMAGE = unsigned16(w[SCENARIOPROFILEPULSERS].FIRSTVALUE);
  d.PULSERROUNDS = unsigned16(w[SCENARIOPROFILEPULSERS].UNITS);
  d.DISRUPTORENERGY = cost(w[SCENARIOPROFILEDISRUPTORS].ENERGY);
  d.DISRUPTORDAMAGE = unsigned16(w[SCENARIOPROFILEDISRUPTORS].FIRSTVALUE);
  d.DISRUPTORROUNDS = unsigned16(w[SCENARIOPROFILEDISRUPTORS].UNITS);
  d.DISRUPTORACCURACY = w[SCENARIOPROFILEDISRUPTORS].PERCENT;
  const SCENARIOPROFILELAUNCHER& drone = profile.SEEKER;
  d.DRONELOCK = cost(drone.ENERGY);
  d.DRONEDAMAGE = unsigned16(drone.PAYLOADDAMAGE);
  d.DRONESTRENGTH = unsigned16(drone.PAYLOADSTRENGTH);
  d.DRONERATE = unsigned16(drone.UNITS);
  d.DRONESTORE = drone.CAPACITY;
  d.DRONESPEED = unsigned16(drone.SPEED);
  d.DRONERANGE = unsigned16(drone.ENDURANCE);
  const SCENARIOPROFILELAUNCHER& plasma = profile.PLASMA;
  d.PLASMAENERGY = cost(plasma.ENERGY);
  d.PLASMADAMAGE = unsigned16(plasma.PAYLOADDAMAGE);
  d.PLASMASTRENGTH = unsigned16(plasma.PAYLOADSTRENGTH);
  d.PLASMACHARGES = unsigned16(plasma.UNITS);
  d.PLASMASTORE = plasma.CAPACITY;
  d.PLASMASPEED = unsigned16(plasma.SPEED);
  d.PLASMARANGE = unsigned16(plasma.ENDURANCE);
  d.PHOTONENERGY = cost(w[SCENARIOPROFILEPHOTONS].ENERGY);
  d.PHOTONDAMAGE = unsigned16(w[SCENARIOPROFILEPHOTONS].FIRSTVALUE);
  d.PHOTONROUNDS = unsigned16(w[SCENARIOPROFILEPHOTONS].UNITS);
  d.PHOTONACCURACY = w[SCENARIOPROFILEPHOTONS].PERCENT;
  // The values above are copied even for devices that are not fitted. The INSTALLED flags set here
  // are what later lets gated() turn those values into 0.
  GAMESCENARIOPROFILESETCONDITIONRELIABILITY(profile, d);
  return true;
}

// Changes only the damage of a fitted device, keeping its reliability. For a device that is not
// fitted, damage 0 succeeds without writing anything and any other damage is refused.
bool GAMEAPPLYEMBEDDEDSCENARIOCONDITIONVALUE(CLONESHIP& ship, int64_t kind, int64_t damage) {
  if (kind < 0 || kind >= GAMEDEVICEKINDS) return false;
  const DEVICECONDITION& c = ship.CONDITION[kind];
  if (c.INSTALLED == 0) return damage == 0;
  return DEVICECONDITIONCONFIGURE(ship.CONDITION, kind, c.INSTALLED, c.RELIABILITY, damage);
}

// Needs the ship's conditions to be configured already, since it reads the fitted flag and
// reliability from them. GAMEINITIALIZESCENARIOSHIPSYSTEMS therefore calls it after setting up the
// conditions and before building the repair roster.
bool GAMEAPPLYEMBEDDEDSCENARIOCONDITIONDAMAGE(CLONESHIP& ship, const SCENARIOSHIPPROFILE& profile) {
  CLONESHIP work = ship;
  for (int64_t entry = 0; entry < SCENARIOPROFILEDEVICES; ++entry) {
    int64_t damage = 0;
    (void)GAMESCENARIOPROFILECONDITIONDAMAGE(profile, entry, damage);  // the loop keeps to the system entries
    if (!GAMEAPPLYEMBEDDEDSCENARIOCONDITIONVALUE(work, PROFILESYSTEMKIND[entry], damage)) return false;
  }
  for (int64_t entry = 0; entry < SCENARIOPROFILEWEAPONS; ++entry)
    if (!GAMEAPPLYEMBEDDEDSCENARIOCONDITIONVALUE(work, PROFILEWEAPONKIND[entry], profile.WEAPONS[entry].DAMAGE))
      return false;
  if (!GAMEAPPLYEMBEDDEDSCENARIOCONDITIONVALUE(work, PLASMATORPEDOES, profile.PLASMA.DAMAGE) ||
      !GAMEAPPLYEMBEDDEDSCENARIOCONDITIONVALUE(work, DRONES, profile.SEEKER.DAMAGE))
    return false;
  ship = work;
  return true;
}

// A bank of -1 has two meanings: with false the entry is out of range, with true the device simply
// has no bank.
bool GAMEEMBEDDEDDEVICEALLOCATIONBANKINDEX(const CLONESHIP& ship, int64_t entry, int64_t& bank) {
  bank = -1;
  int64_t kind = 0;
  if (!GAMESCENARIOPROFILECONDITIONKIND(entry, kind)) return false;
  // Main and auxiliary power, the hull and the internal system draw nothing
  // (their kinds have no bank).
  bank = GAMESENSORREPORTCONDITIONBANKINDEX(ship, kind);
  return true;
}

bool GAMEEMBEDDEDWEAPONALLOCATIONBANKINDEX(const CLONESHIP& ship, int64_t entry, int64_t& bank) {
  bank = -1;
  int64_t kind = 0;
  if (!GAMESCENARIOPROFILEWEAPONCONDITIONKIND(entry, kind)) return false;
  bank = GAMESENSORREPORTCONDITIONBANKINDEX(ship, kind);
  return true;
}

// Writes one saved amount into one bank. Without a bank (-1) only 0 is accepted, so a saved
// allocation is never dropped silently.
bool GAMEAPPLYEMBEDDEDALLOCATIONVALUE(CLONESHIP& ship, int64_t kind, int64_t bank, int64_t value) {
  if (value < 0 || kind < 0 || kind >= GAMEDEVICEKINDS) return false;
  if (bank == -1) return value == 0;
  if (bank < 0 || bank >= ship.ENERGY.BANKCOUNT || bank >= GAMEMAXBANKS) return false;
  ENERGYBANK& b = ship.ENERGY.BANKS[bank];
  // The bank must still be empty, so a second amount cannot overwrite a first one. A device that
  // is not fitted may pass only with 0.
  if (b.ALLOCATED != 0 || (value >= 1 && ship.CONDITION[kind].INSTALLED == 0) || b.REQUIRED < 0) return false;
  // A scenario saved during operations holds what the ship has left after
  // spending: a warp bank of step 2 that moved once holds an odd amount, a
  // deflector bank that took hits holds less than its requirement. Those are
  // resumed as they stand (the turn's reset clears them before the next
  // allocation); only a value no bank of the mode can hold is refused.
  if (b.MODE == ENERGYMODEPLAIN) {
  } else if (b.MODE == ENERGYMODEWHOLESTEP || b.MODE == ENERGYMODEDEFLECTOR) {
    if (b.REQUIRED < 1) return false;
  } else if (b.MODE >= 1) {
    // Any other positive mode is itself the bank's upper limit: a mode of 6 accepts 0 to 6 and
    // refuses 7.
    if (b.REQUIRED < 1 || value > b.MODE) return false;
  } else {
    return false;
  }
  b.ALLOCATED = value;
  return true;
}

// Expects a ship whose banks exist and hold nothing where an amount is to be written;
// resumeOperations calls it after the match setup is closed and before operations begin.
bool GAMEAPPLYEMBEDDEDSCENARIOALLOCATIONS(CLONESHIP& ship, const SCENARIOSHIPPROFILE& profile) {
  CLONESHIP work = ship;
  for (int64_t entry = 0; entry < SCENARIOPROFILEDEVICES; ++entry) {
    int64_t bank = -1;
    (void)GAMEEMBEDDEDDEVICEALLOCATIONBANKINDEX(work, entry, bank);  // the loop keeps to the entries
    if (!GAMEAPPLYEMBEDDEDALLOCATIONVALUE(work, PROFILESYSTEMKIND[entry], bank, profile.DEVICES[entry].ALLOCATED))
      return false;
  }
  for (int64_t entry = 0; entry < SCENARIOPROFILEWEAPONS; ++entry) {
    int64_t bank = -1;
    (void)GAMEEMBEDDEDWEAPONALLOCATIONBANKINDEX(work, entry, bank);  // the loop keeps to the entries
    if (!GAMEAPPLYEMBEDDEDALLOCATIONVALUE(work, PROFILEWEAPONKIND[entry], bank, profile.WEAPONS[entry].ALLOCATED))
      return false;
  }
  // Drones draw no energy: they have no bank, so any allocation refuses.
  if (!GAMEAPPLYEMBEDDEDALLOCATIONVALUE(work, PLASMATORPEDOES, work.PLASMABANK, profile.PLASMA.ALLOCATED) ||
      !GAMEAPPLYEMBEDDEDALLOCATIONVALUE(work, DRONES, -1, profile.SEEKER.ALLOCATED))
    return false;
  ENERGYPOOL& pool = work.ENERGY;
  int64_t sum = 0;
  // Adds up the banks as they now stand, not the record's values, so energy in a bank that no
  // entry wrote to is counted too.
  for (int64_t b = 0; b < pool.BANKCOUNT && b < GAMEMAXBANKS; ++b) {
    const int64_t allocated = pool.BANKS[b].ALLOCATED;
    // Compares with the room left instead of adding first, so the sum cannot pass the limit: at
    // 2147483000 there is room for 647, and 648 is refused.
    if (allocated < 0 || allocated > PROFILEMAXALLOCATIONSUM - sum) return false;
    sum += allocated;
  }
  // The total is raised when the saved allocations exceed it, which keeps the available energy
  // from going below 0. A total of 15 with 18 allocated becomes 18 with 0 available; with 12
  // allocated it stays 15 with 3 available.
  if (pool.TOTAL < sum) pool.TOTAL = sum;
  pool.AVAILABLE = pool.TOTAL - sum;
  ship = work;
  return true;
}
