// Contact classes, sensor radius, cover, scanning and the sensor report.
#include "rules/sensors.h"

#include <cmath>

#include "common/numeric.h"
#include "rules/energy.h"
#include "rules/hazards.h"
#include "rules/masking.h"
#include "rules/schedule.h"
#include "rules/status.h"
#include "rules/world.h"
#include "weapons/devices.h"

// Works out what a ship's sensors can make out and builds the report of a scanned ship. The sensor
// radius comes first, from the energy bank and the device's condition; GAMEGATHERTACTICALCONTACT
// joins it with distance, masking and cover, and SENSOREVALUATECONTACTQUALITY turns these into a
// contact class. GAMECANACTIVESHIPSCAN asks for a clear contact, or the acting ship itself, and
// both the nearest-target search and the report depend on it. The match is only read; results go
// into return values and the caller's structures.
static constexpr int64_t SENSORINSPECTACCURACY = 80;
// A radius is rounded to an integer for the damage arithmetic; one beyond any
// map is treated as no sensors rather than overflowing.
static constexpr int64_t SENSORLARGESTRADIUS = 1000000000000;

static int64_t slotsInUse(const GAMESTATE& game) {
  // A count out of range yields 0 instead of being clamped, so every slot of such a world is
  // invalid and the loops here do not run.
  if (game.WORLD.COUNT < 0 || game.WORLD.COUNT > GAMEMAXOBJECTS) return 0;
  return game.WORLD.COUNT;
}

static bool worldSlotIsValid(const GAMESTATE& game, int64_t slot) { return slot >= 0 && slot < slotsInUse(game); }

static bool bankIsValid(const ENERGYPOOL& pool, int64_t bank) {
  return pool.BANKCOUNT >= 0 && pool.BANKCOUNT <= GAMEMAXBANKS && bank >= 0 && bank < pool.BANKCOUNT;
}

static int64_t actingShip(const GAMESTATE& game) {
  const int64_t ship = OPERATIONSGETACTIVEPARTICIPANT(game.OPERATIONS, game);
  return GAMEISSHIPACTIVE(game, ship) ? ship : -1;
}

int64_t SENSOREVALUATECONTACT(double distance, double radius, int64_t flag) {
  if (distance < 0 || radius < 0) return CONTACT_NONE;
  // The flag outranks distance: a flagged contact is masked at any range. A contact exactly on the
  // radius is still clear.
  if (flag != 0) return CONTACT_MASKED;
  return distance <= radius ? CONTACT_CLEAR : CONTACT_BEYOND;
}

int64_t SENSOREVALUATECONTACTQUALITY(double distance, double radius, int64_t affected, int64_t accuracy,
                                     int64_t strength, int64_t covered) {
  // NaN is tested by name because it would slip through the comparisons. Unlike
  // SENSOREVALUATECONTACT, a radius of 0 gives no contact.
  if (std::isnan(distance) || std::isnan(radius) || distance < 0 || radius <= 0) return CONTACT_NONE;
  if (accuracy < 0 || accuracy > 100 || strength < 0 || strength > 100) return CONTACT_NONE;
  // Flags must be exactly 0 or -1; a 1 is refused as no contact.
  if ((affected != 0 && affected != -1) || (covered != 0 && covered != -1)) return CONTACT_NONE;
  // A fringe of one fifth lies beyond the radius: with radius 100, a plain contact is clear up to
  // 100, degraded up to 120 and gone after that. This comes before the masking test, so a masked
  // ship at 121 is no contact, not a masked one.
  if (distance > radius + radius / 5) return CONTACT_NONE;
  // A tie goes to the masking: against accuracy 80, strength 80 hides the contact, while 79 only
  // degrades it.
  if (affected != 0 && strength >= accuracy) return CONTACT_MASKED;
  if (affected != 0 || distance > radius || covered != 0) return CONTACT_DEGRADED;
  return CONTACT_CLEAR;
}

bool SENSORSHOWSMAPICON(int64_t contactClass) {
  return contactClass == CONTACT_BEYOND || contactClass == CONTACT_CLEAR || contactClass == CONTACT_DEGRADED;
}

bool SENSORCANUSEDIRECTFIRE(int64_t contactClass) { return contactClass == CONTACT_CLEAR; }

double GAMEGETSHIPSENSORRADIUS(const GAMESTATE& game, int64_t ship) {
  if (!GAMEISSHIPACTIVE(game, ship)) return 0;
  const CLONESHIP& s = game.SHIPS[ship];
  // The index has to be validated before ENERGYISOPERATIONAL is asked about the bank.
  if (!bankIsValid(s.ENERGY, s.SENSORBANK) || !ENERGYISOPERATIONAL(s.ENERGY, s.SENSORBANK)) return 0;
  double r = s.SENSORRADIUS;
  const DEVICECONDITION& c = s.CONDITION[SENSORS];
  // Without an installed sensor device no damage is taken off, and the radius stands as stored.
  if (c.INSTALLED != 0) {
    if (c.DAMAGE > c.RELIABILITY) return 0;
    int64_t whole = 0;
    int64_t loss = 0;
    // Only the loss is computed in whole numbers; the radius keeps its fraction. A radius of 250.4
    // with damage 15 loses 250 * 15 / 100 = 37 and leaves 213.4.
    if (!VDROUNDEVENCHECKED(r, -SENSORLARGESTRADIUS, SENSORLARGESTRADIUS, &whole)) return 0;
    if (!VDMULCHECKED(whole, c.DAMAGE, &loss)) return 0;
    r -= static_cast<double>(loss / 100);
  }
  // NaN is caught here as well, because the checked rounding is skipped when no device is
  // installed.
  return r < 0 || std::isnan(r) ? 0 : r;
}

SENSORSTATE GAMEGETSHIPSENSORSTATE(const GAMESTATE& game, int64_t ship) {
  // Everything after this line explains why the radius is 0, and the first cause found is
  // reported: a ship both unpowered and damaged shows as unpowered.
  if (GAMEGETSHIPSENSORRADIUS(game, ship) > 0) return SENSORS_WORKING;
  if (!GAMEISSHIPACTIVE(game, ship)) return SENSORS_ABSENT;
  const CLONESHIP& s = game.SHIPS[ship];
  // Written as a negation so that a NaN radius counts as absent too.
  if (!bankIsValid(s.ENERGY, s.SENSORBANK) || !(s.SENSORRADIUS > 0)) return SENSORS_ABSENT;
  if (!ENERGYISOPERATIONAL(s.ENERGY, s.SENSORBANK)) return SENSORS_UNPOWERED;
  const DEVICECONDITION& c = s.CONDITION[SENSORS];
  return c.INSTALLED != 0 && c.DAMAGE > 0 ? SENSORS_DAMAGED : SENSORS_ABSENT;
}

double GAMEGETACTIVESENSORRADIUS(const GAMESTATE& game) {
  const int64_t ship = OPERATIONSGETACTIVEPARTICIPANT(game.OPERATIONS, game);
  return GAMEGETSHIPSENSORRADIUS(game, ship);
}

bool GAMEWORLDOBJECTHASCOUNTERMEASUREMASK(const GAMESTATE& game, int64_t slot) {
  if (!worldSlotIsValid(game, slot)) return false;
  for (int64_t i = 0; i < slotsInUse(game); ++i) {
    const ENVIRONMENTALHAZARDRECORD& h = game.HAZARDS[i];
    // An active pod covers two slots, its own and that of its owner.
    if (h.ACTIVE != 0 && h.KIND == HAZARDKINDPOD && (i == slot || h.OWNER == slot)) return true;
  }
  return false;
}

bool GAMEWORLDOBJECTHASGUIDEDCONTACTMASK(const GAMESTATE& game, int64_t slot) {
  if (!worldSlotIsValid(game, slot)) return false;
  for (int64_t i = 0; i < slotsInUse(game); ++i) {
    if (game.WORLD.OBJECTS[i].ACTIVE == 0) continue;
    const DRONEPROJECTILERECORD& drone = game.DRONES[i];
    if (drone.ACTIVE != 0) {
      // Cover works both ways: the projectile hides itself as well as the target it is closing on.
      if (drone.TARGET == slot || i == slot) return true;
      // An active drone record settles the slot, so its plasma record is not looked at.
      continue;
    }
    const PLASMAPROJECTILERECORD& plasma = game.PLASMAS[i];
    if (plasma.ACTIVE != 0 && (plasma.TARGET == slot || i == slot)) return true;
  }
  return false;
}

bool GAMEGATHERTACTICALCONTACT(const GAMESTATE& game, int64_t ship, int64_t slot, TACTICALCONTACTINPUTS& inputs) {
  // Cleared before any test, so a false result leaves default inputs and nothing from an earlier
  // contact.
  inputs = TACTICALCONTACTINPUTS{};
  if (!GAMEISSHIPACTIVE(game, ship)) return false;
  if (!worldSlotIsValid(game, slot) || game.WORLD.OBJECTS[slot].ACTIVE == 0) return false;
  const CLONESHIP& viewer = game.SHIPS[ship];
  // A ship is no contact to its own sensors; GAMECANACTIVESHIPSCAN therefore handles the acting
  // ship separately.
  if (!worldSlotIsValid(game, viewer.WORLDOBJECT) || viewer.WORLDOBJECT == slot) return false;
  const double radius = GAMEGETSHIPSENSORRADIUS(game, ship);
  if (!(radius > 0)) return false;
  int64_t affected = VDFALSE;
  int64_t strength = 0;
  const int64_t target = GAMEFINDACTIVESHIPBYWORLDOBJECT(game, slot);
  if (target >= 0) {
    const CLONESHIP& t = game.SHIPS[target];
    // Configured masking replaces the plain CONCEALED flag entirely, and that flag is then not
    // consulted even if the masking has no effect.
    if (t.MASKING.CONFIGURED != 0) {
      strength = t.MASKING.STRENGTH;
      const DEVICECONDITION& device = t.CONDITION[SIGNALMASKING];
      // Without an installed device the strength is still passed on, but affected stays false, so
      // it does not influence the contact class.
      if (device.INSTALLED != 0)
        affected = SIGNALMASKINGAFFECTSCONTACT(t.MASKING, device.DAMAGE, device.RELIABILITY) ? VDTRUE : VDFALSE;
    } else if (t.CONCEALED != 0) {
      affected = VDTRUE;
      // No accuracy in the range 0 to 100 exceeds this, so a concealed ship within sensor range
      // comes out masked for any viewer with a valid accuracy.
      strength = 100;
    }
  }
  // Cover alone cannot hide a contact; it lowers a clear one to degraded, which is enough to stop
  // scanning and direct fire.
  const bool covered = GAMEWORLDOBJECTHASCOUNTERMEASUREMASK(game, slot) || GAMEWORLDOBJECTHASGUIDEDCONTACTMASK(game, slot);
  inputs.DISTANCE = WORLDDISTANCE(game.WORLD.OBJECTS[viewer.WORLDOBJECT], game.WORLD.OBJECTS[slot]);
  inputs.RADIUS = radius;
  inputs.AFFECTED = affected;
  inputs.ACCURACY = viewer.SENSORACCURACY;
  inputs.STRENGTH = strength;
  inputs.COVERED = covered ? VDTRUE : VDFALSE;
  return true;
}

int64_t GAMEEVALUATETACTICALCONTACT(const GAMESTATE& game, int64_t ship, int64_t slot) {
  TACTICALCONTACTINPUTS c;
  if (!GAMEGATHERTACTICALCONTACT(game, ship, slot, c)) return CONTACT_NONE;
  return SENSOREVALUATECONTACTQUALITY(c.DISTANCE, c.RADIUS, c.AFFECTED, c.ACCURACY, c.STRENGTH, c.COVERED);
}

bool GAMESHIPCONCEALSMAPICON(const GAMESTATE& game, int64_t ship) {
  if (!GAMEISSHIPACTIVE(game, ship)) return false;
  const CLONESHIP& s = game.SHIPS[ship];
  // As in gathering a contact, configured masking decides alone and CONCEALED counts only without
  // it.
  if (s.MASKING.CONFIGURED != 0) return SIGNALMASKINGCONCEALSMAPICON(s.MASKING);
  return s.CONCEALED != 0;
}

bool GAMEROBOTMAYATTACKSHIP(const GAMESTATE& game, int64_t ship) {
  if (!GAMEISSHIPACTIVE(game, ship)) return false;
  const CLONESHIP& s = game.SHIPS[ship];
  if (s.MASKING.CONFIGURED != 0) return SIGNALMASKINGCPUMAYDIRECTATTACK(s.MASKING);
  return s.CONCEALED == 0;
}

bool GAMECANACTIVESHIPINSPECTALLOCATIONS(const GAMESTATE& game) {
  const int64_t ship = actingShip(game);
  if (ship < 0) return false;
  return GAMEGETSHIPSENSORRADIUS(game, ship) > 0 && game.SHIPS[ship].SENSORACCURACY >= SENSORINSPECTACCURACY;
}

bool GAMECANACTIVESHIPSCAN(const GAMESTATE& game, int64_t ship) {
  const int64_t self = actingShip(game);
  if (self < 0 || ship < 0 || ship >= game.SHIPCOUNT || !GAMEISSHIPACTIVE(game, ship)) return false;
  if (!worldSlotIsValid(game, game.SHIPS[self].WORLDOBJECT) || !worldSlotIsValid(game, game.SHIPS[ship].WORLDOBJECT))
    return false;
  // Tested before the shortcut for the own ship: without working sensors a ship cannot scan even
  // itself.
  if (!(GAMEGETACTIVESENSORRADIUS(game) > 0)) return false;
  if (ship == self) return true;
  return GAMEEVALUATETACTICALCONTACT(game, self, game.SHIPS[ship].WORLDOBJECT) == CONTACT_CLEAR;
}

int64_t GAMEFINDNEARESTACTIVESCANTARGET(const GAMESTATE& game, double x, double y, double maximum) {
  // The negated test refuses NaN along with negative distances.
  if (!(maximum >= 0)) return -1;
  int64_t best = -1;
  // Distances are compared squared, which avoids the root: a maximum of 5 gives a limit of 25. The
  // limit shrinks with each ship taken, and the first one is accepted even exactly at the maximum.
  double limit = maximum * maximum;
  const int64_t ships = game.SHIPCOUNT < 0 ? 0 : (game.SHIPCOUNT > GAMEMAXSHIPS ? GAMEMAXSHIPS : game.SHIPCOUNT);
  for (int64_t i = 0; i < ships; ++i) {
    if (!GAMECANACTIVESHIPSCAN(game, i)) continue;
    const int64_t slot = game.SHIPS[i].WORLDOBJECT;
    if (!worldSlotIsValid(game, slot)) continue;
    const double dx = game.WORLD.OBJECTS[slot].X - x;
    const double dy = game.WORLD.OBJECTS[slot].Y - y;
    const double d2 = dx * dx + dy * dy;
    // Strictly nearer replaces: a tie keeps the lower ship index.
    if (d2 <= limit && (d2 < limit || best == -1)) {
      best = i;
      limit = d2;
    }
  }
  return best;
}

void GAMECLEARSENSORREPORT(GAMESENSORREPORT& report) { report = GAMESENSORREPORT{}; }

// Kinds without an energy bank return -1, which bankIsValid then rejects, so the caller needs no
// special case for them.
int64_t GAMESENSORREPORTCONDITIONBANKINDEX(const CLONESHIP& ship, int64_t kind) {
  switch (kind) {
    case WARPDRIVE: return ship.WARPBANK;
    case IMPULSEENGINES: return ship.IMPULSEBANK;
    case SENSORS: return ship.SENSORBANK;
    case TRACTORBEAM: return ship.TRACTORBANK;
    case TRANSPORTERS: return ship.TRANSPORTERBANK;
    case DEFLECTORS: return ship.DEFLECTORBANK;
    case DAMAGECONTROL: return ship.DAMCONBANK;
    case PULSERS: return ship.PULSERBANK;
    case PHOTONTORPEDOES: return ship.PHOTONBANK;
    case DISRUPTORS: return ship.DISRUPTORBANK;
    case PLASMATORPEDOES: return ship.PLASMABANK;
    case SIGNALMASKING: return ship.MASKING.BANK;
    default: return -1;
  }
}

bool GAMESENSORREPORTADDSYSTEM(const CLONESHIP& ship, int64_t kind, int64_t showEnergy, GAMESENSORREPORT& report) {
  if (report.COUNT < 0 || report.COUNT >= GAMESENSORREPORTSYSTEMS) return false;
  int64_t percent = 0;
  if (!DEVICECONDITIONGETOPERATIONALPERCENT(ship.CONDITION, kind, percent)) return false;
  // The entry is filled in a local copy and stored last, so a failure adds no half-filled row and
  // leaves COUNT as it was.
  GAMESENSORREPORTSYSTEM entry{kind, percent, VDFALSE, 0};
  if (showEnergy != 0) {
    // The two power sources do not draw on a bank; their figure is the output left after damage,
    // not an allocation.
    if (kind == MAINPOWER || kind == AUXILIARYPOWER) {
      const int64_t power = kind == MAINPOWER ? ship.MAINPOWER : ship.AUXPOWER;
      const DEVICECONDITION& c = ship.CONDITION[kind];
      if (!ENERGYCALCULATEAVAILABLEPOWER(power, c.DAMAGE, c.INSTALLED, entry.ENERGY)) return false;
      entry.HASENERGY = VDTRUE;
    } else {
      const int64_t bank = GAMESENSORREPORTCONDITIONBANKINDEX(ship, kind);
      // A system without a valid bank is still listed, only with HASENERGY unset; this is not a
      // failure.
      if (bankIsValid(ship.ENERGY, bank)) {
        entry.ENERGY = ship.ENERGY.BANKS[bank].ALLOCATED;
        entry.HASENERGY = VDTRUE;
      }
    }
  }
  report.SYSTEMS[report.COUNT] = entry;
  report.COUNT += 1;
  return true;
}

bool GAMEBUILDACTIVESENSORREPORT(const GAMESTATE& game, int64_t ship, GAMESENSORREPORT& report) {
  GAMECLEARSENSORREPORT(report);
  if (!GAMECANACTIVESHIPSCAN(game, ship)) return false;
  // Cannot be -1 here: the scan test just passed, and it needs an acting ship and valid world
  // slots for both ships. The indexing below relies on that.
  const int64_t self = actingShip(game);
  const CLONESHIP& scanned = game.SHIPS[ship];
  GAMESENSORREPORT built;
  built.SHIP = ship;
  built.OBJECT = scanned.WORLDOBJECT;
  built.DISTANCE = WORLDDISTANCE(game.WORLD.OBJECTS[game.SHIPS[self].WORLDOBJECT], game.WORLD.OBJECTS[scanned.WORLDOBJECT]);
  // A ship sees its own allocations whatever its accuracy; for others SENSORINSPECTACCURACY must
  // be reached.
  built.ALLOCATIONSSHOWN = (ship == self || GAMECANACTIVESHIPINSPECTALLOCATIONS(game)) ? VDTRUE : VDFALSE;
  // The rows follow the repair order, and systems that are not installed leave no gap in the
  // report.
  for (int64_t position = 0; position < DEVICEREPAIRORDERLENGTH; ++position) {
    int64_t kind = 0;
    if (!DEVICECONDITIONGETREPAIRORDERKIND(position, kind)) return false;
    if (scanned.CONDITION[kind].INSTALLED == 0) continue;
    if (!GAMESENSORREPORTADDSYSTEM(scanned, kind, built.ALLOCATIONSSHOWN, built)) return false;
  }
  // Written only once complete: a failure leaves the cleared report.
  report = built;
  return true;
}
