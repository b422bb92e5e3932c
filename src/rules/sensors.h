// Sensors and contacts: what one ship knows about another object, as a
// contact class computed afresh from the viewer's sensor radius, the
// distance, the target's signal masking and its countermeasure and guided
// cover; scanning permission; the sensor report a scan shows; and the scan
// target under the pointer. Nothing here changes the match.
//
// Sensors compare damage with reliability by <= (a device at exactly its
// reliability still sees), unlike the strict test of device usability.
#pragma once
#include "rules/records.h"

enum CONTACTCLASS : int64_t {
  CONTACT_NONE = 0,
  CONTACT_BEYOND = 1,
  CONTACT_CLEAR = 2,
  CONTACT_MASKED = 3,
  CONTACT_DEGRADED = 4,
};

constexpr int GAMESENSORREPORTSYSTEMS = 16;

struct GAMESENSORREPORTSYSTEM {
  int64_t KIND = 0;
  int64_t PERCENT = 0;
  int64_t HASENERGY = 0;
  int64_t ENERGY = 0;
};

// What a scan shows: the scanned ship's installed systems in repair order.
struct GAMESENSORREPORT {
  int64_t SHIP = -1;
  int64_t OBJECT = -1;
  double DISTANCE = 0;
  int64_t ALLOCATIONSSHOWN = 0;
  int64_t COUNT = 0;
  GAMESENSORREPORTSYSTEM SYSTEMS[GAMESENSORREPORTSYSTEMS] = {};
};

// CONTACT_NONE for a negative distance or radius, CONTACT_MASKED when flag, CONTACT_CLEAR within the
// radius, else CONTACT_BEYOND.
int64_t SENSOREVALUATECONTACT(double distance, double radius, int64_t flag);
int64_t SENSOREVALUATECONTACTQUALITY(double distance, double radius, int64_t affected, int64_t accuracy,
                                     int64_t strength, int64_t covered);
[[nodiscard]] bool SENSORSHOWSMAPICON(int64_t contactClass);
[[nodiscard]] bool SENSORCANUSEDIRECTFIRE(int64_t contactClass);

double GAMEGETSHIPSENSORRADIUS(const GAMESTATE& game, int64_t ship);
double GAMEGETACTIVESENSORRADIUS(const GAMESTATE& game);

// Why a ship's sensors see (or do not): working while its radius is above 0;
// otherwise unpowered while the bank's allocation is short of its need
// (checked first: power is what the player changes first), damaged while the
// device's damage takes the radius away, absent for a ship without a sensor
// bank or radius (and for an index that is no active ship). A scoped type:
// no bytes carry it.
enum class SENSORSTATE : int64_t {
  SENSORS_WORKING = 0,
  SENSORS_UNPOWERED = 1,
  SENSORS_DAMAGED = 2,
  SENSORS_ABSENT = 3,
};
using enum SENSORSTATE;
SENSORSTATE GAMEGETSHIPSENSORSTATE(const GAMESTATE& game, int64_t ship);
int64_t GAMEEVALUATETACTICALCONTACT(const GAMESTATE& game, int64_t ship, int64_t slot);
// What the ship's contact with the slot is judged from, as the contact class
// above measures it; false (the record cleared) where the class is 0 before
// any of it is weighed: no active ship or slot, the ship's own object, or no
// sensor radius. A caller that must say why a contact is degraded reads the
// distance, the radius and the cover here rather than measuring them again.
struct TACTICALCONTACTINPUTS {
  double DISTANCE = 0;
  double RADIUS = 0;
  int64_t AFFECTED = 0;
  int64_t ACCURACY = 0;
  int64_t STRENGTH = 0;
  int64_t COVERED = 0;
};
[[nodiscard]] bool GAMEGATHERTACTICALCONTACT(const GAMESTATE& game, int64_t ship, int64_t slot,
                                             TACTICALCONTACTINPUTS& inputs);
[[nodiscard]] bool GAMEWORLDOBJECTHASCOUNTERMEASUREMASK(const GAMESTATE& game, int64_t slot);
[[nodiscard]] bool GAMEWORLDOBJECTHASGUIDEDCONTACTMASK(const GAMESTATE& game, int64_t slot);
[[nodiscard]] bool GAMESHIPCONCEALSMAPICON(const GAMESTATE& game, int64_t ship);
[[nodiscard]] bool GAMEROBOTMAYATTACKSHIP(const GAMESTATE& game, int64_t ship);
[[nodiscard]] bool GAMECANACTIVESHIPINSPECTALLOCATIONS(const GAMESTATE& game);
[[nodiscard]] bool GAMECANACTIVESHIPSCAN(const GAMESTATE& game, int64_t ship);
// The scannable ship nearest (x, y) within maximum; ties keep the lower index.
int64_t GAMEFINDNEARESTACTIVESCANTARGET(const GAMESTATE& game, double x, double y, double maximum);

void GAMECLEARSENSORREPORT(GAMESENSORREPORT& report);
[[nodiscard]] bool GAMEBUILDACTIVESENSORREPORT(const GAMESTATE& game, int64_t ship, GAMESENSORREPORT& report);
[[nodiscard]] bool GAMESENSORREPORTADDSYSTEM(const CLONESHIP& ship, int64_t kind, int64_t showEnergy, GAMESENSORREPORT& report);
// The energy bank that feeds a device kind, -1 for kinds without one.
int64_t GAMESENSORREPORTCONDITIONBANKINDEX(const CLONESHIP& ship, int64_t kind);
