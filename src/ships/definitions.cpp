// Built-in ship definitions: the built-in ship classes in one constant table in
// lookup order, and the setters that assemble a definition field by field.
// SHIPDEFINITIONFIND copies a row into the caller's record; nothing here
// keeps state.
#include "ships/definitions.h"

#include <array>
#include <string>

#include "common/ascii.h"
#include "weapons/devices.h"

namespace {

// One built-in ship class, its values in groups (core values, utilities,
// disruptor, drones, plasma, masking, reliabilities) so that a row reads
// column by column against the others. RELIABILITY is per device kind: a
// positive value is an installed device at that percentage, 0 no device, and a
// negative value a percentage kept for a device the ship does not install
// (a few earlier-game classes carry such values; play never reads them).
struct SHIPDEFINITIONROW {
  // Must be written in upper case and without outer blanks, because SHIPDEFINITIONFIND normalises
  // only the text it is given and then compares it with this literal as it stands.
  const char* CODE;
  // MAINPOWER AUXPOWER WARPSPEED WARPENERGY SENSORENERGY SENSORRADIUS SENSORRATING
  // IMPULSEENERGY IMPULSEMOVES DEFLECTORSTRENGTH DEFLECTORRESERVE DEFLECTORABSORPTION
  // DAMCONENERGY DAMCONCAPACITY
  int64_t CORE[14];
  // TRANSPORTERENERGY TRANSPORTERUSES TRANSPORTERCAPACITY TRACTORENERGY TRACTORSTEPS
  // PULSERENERGY PULSERDAMAGE PULSERROUNDS PHOTONENERGY PHOTONDAMAGE PHOTONROUNDS PHOTONACCURACY
  int64_t UTILITY[12];
  // A row writes {} for a group without values, and aggregate initialisation turns that into
  // zeros. The groups from here to MASKING say nothing about whether the device is fitted; that
  // comes from RELIABILITY alone. FFF, for example, fills its drone group and still has no drones
  // installed.
  int64_t DISRUPTOR[4];  // ENERGY DAMAGE ROUNDS ACCURACY
  int64_t DRONE[6];      // DAMAGE STRENGTH RATE STORE SPEED RANGE
  int64_t PLASMA[7];     // ENERGY DAMAGE STRENGTH CHARGES STORE SPEED RANGE
  // Last of the value groups here, although SHIPDEFINITION holds these three between the sensor
  // and impulse values. SHIPDEFINITIONFILL assigns by name, so the two orders need not agree.
  int64_t MASKING[3];    // ENERGY FACTOR STRENGTH
  // Indexed by device kind 0..16, so a value's position in the row decides which device it
  // describes. int8_t is wide enough for the marked range -100..100.
  int8_t RELIABILITY[GAMEDEVICEKINDS];
};

// The position of a row is its index for SHIPDEFINITIONCODEAT, so inserting or moving a row
// renumbers the ones after it. The array bound rejects a row too many. A row too few would leave a
// null CODE, which cannot be measured in the constant evaluation below, so that stops the build as
// well. Codes must differ from one another: the lookup stops at the first match, and a second row
// with the same code would never be reached.
constexpr SHIPDEFINITIONROW SHIPDEFINITIONTABLE[SHIPDEFINITIONCOUNT] = {
    {"SVC-CUTTER", {32, 8, 8, 2, 1, 300, 90, 1, 4, 4, 70, 94, 1, 7}, {2, 5, 6, 2, 5, 1, 7, 4, 3, 14, 3, 92},
     {}, {}, {}, {}, {94, 96, 94, 96, 96, 94, 96, 94, 96, 96, 94, 94, 94, 0, 90, 0, 0}},
    {"BST-TENDER", {28, 12, 6, 2, 1, 300, 90, 1, 4, 5, 100, 94, 1, 9}, {2, 9, 12, 2, 9, 1, 6, 3, 3, 16, 2, 92},
     {}, {}, {}, {}, {94, 96, 94, 96, 96, 94, 96, 94, 96, 96, 94, 94, 94, 0, 90, 0, 0}},
    {"KST-GUARD", {34, 6, 10, 3, 1, 300, 90, 1, 4, 4, 60, 94, 1, 5}, {2, 5, 4, 2, 5, 1, 10, 6, 3, 18, 4, 92},
     {2, 12, 3, 92}, {10, 6, 2, 12, 9, 260}, {}, {},
     {94, 96, 94, 96, 96, 94, 96, 94, 96, 96, 94, 94, 94, 94, 90, 92, 0}},
    {"RIM-RELAY", {48, 18, 0, 0, 1, 300, 90, 1, 4, 8, 180, 94, 1, 10}, {2, 5, 8, 2, 5, 1, 8, 8, 3, 20, 6, 92},
     {3, 18, 6, 94}, {}, {}, {4, 80, 90},
     {94, 96, 94, 96, 96, 94, 96, 94, 96, 96, 94, 94, 94, 96, 90, 0, 96}},
    {"FSB", {50, 30, 0, 0, 0, 0, 0, 2, 4, 10, 200, 95, 1, 10}, {2, 10, 50, 2, 6, 2, 20, 12, 4, 32, 8, 95},
     {}, {24, 10, 4, 40, 8, 200}, {}, {},
     {0, 95, 95, 95, 95, 90, 90, 95, 95, 98, 0, 95, 95, 0, 0, 85, 0}},
    {"FBB", {50, 10, 10, 4, 1, 300, 95, 1, 6, 5, 100, 98, 1, 8}, {2, 6, 10, 2, 4, 1, 10, 10, 4, 20, 12, 98},
     {}, {12, 12, 6, 60, 10, 400}, {}, {10, 96, 96},
     {95, 95, 95, 98, 95, 90, 90, 98, 95, 95, 0, 95, 95, 0, 0, 90, 90}},
    {"FCA", {35, 5, 8, 3, 0, 0, 0, 1, 4, 5, 60, 90, 1, 6}, {2, 4, 8, 2, 2, 1, 8, 6, 4, 16, 4, 95},
     {}, {}, {}, {}, {90, 90, 90, 90, 90, 90, 90, 90, 90, 95, 0, 90, 90, 0, 0, 0, 0}},
    {"FCX", {60, 20, 10, 4, 2, 350, 98, 4, 4, 5, 100, 95, 1, 8}, {2, 10, 10, 2, 6, 2, 12, 10, 4, 30, 6, 98},
     {}, {}, {}, {}, {98, 99, 97, 99, 97, 95, 99, 95, 97, 98, 97, 98, 97, 0, 0, 0, 0}},
    {"FDD", {20, 5, 8, 2, 0, 0, 0, 1, 4, 5, 60, 90, 1, 5}, {2, 2, 5, 2, 1, 1, 8, 6, 4, 16, 2, 90},
     {}, {8, 10, 2, 20, 10, 200}, {}, {},
     {90, 90, 90, 90, 90, 90, 90, 90, 90, 90, 0, 90, 90, 0, 0, 90, 0}},
    {"FFF", {20, 4, 8, 1, 0, 0, 0, 1, 4, 4, 50, 90, 1, 4}, {1, 1, 3, 2, 1, 1, 8, 5, 4, 16, 1, 90},
     {}, {8, 10, 2, 20, 10, 200}, {}, {},
     {90, 90, 90, 90, 90, 90, 90, 90, 90, 90, 0, 90, 90, 0, 0, -90, 0}},
    {"FXX", {90, 0, 10, 1, 1, 500, 99, 0, 0, 1, 500, 99, 1, 10}, {1, 10, 20, 1, 10, 1, 30, 50, 2, 50, 20, 99},
     {1, 40, 20, 99}, {40, 50, 20, 208, 10, 1000}, {5, 100, 100, 10, 232, 10, 1000}, {1, 500, 99},
     {99, 0, 99, 0, 99, 90, 90, 99, 99, 99, 0, 99, 99, 99, 99, 99, 99}},
    {"KFF", {20, 4, 6, 2, 0, 0, 0, 1, 4, 5, 50, 90, 1, 4}, {1, 1, 3, 2, 1, 1, 5, 5, 0, 0, 0, 0},
     {2, 12, 2, 90}, {12, 8, 2, 8, 8, 200}, {}, {},
     {80, 80, 80, 80, 80, 80, 80, 90, 90, 90, 0, 90, 0, 90, 0, 85, 0}},
    {"KBB", {50, 20, 10, 4, 1, 300, 90, 1, 6, 5, 120, 90, 0, 8}, {2, 4, 10, 2, 4, 1, 10, 12, 4, 16, 4, 90},
     {4, 24, 4, 90}, {12, 8, 12, 120, 8, 400}, {}, {},
     {90, 90, 90, 90, 90, 90, 80, 90, 90, 95, 0, 90, 90, 90, 0, 90, 0}},
    {"KBC", {30, 5, 6, 3, 1, 300, 90, 1, 4, 5, 50, 90, 0, 4}, {2, 4, 6, 2, 2, 1, 5, 9, 0, 0, 0, 0},
     {2, 12, 4, 90}, {12, 8, 2, 12, 8, 400}, {}, {},
     {90, 90, 85, 90, 85, 85, 85, 90, 90, 90, 0, 90, 0, 90, 0, 85, 0}},
    {"KCL", {25, 5, 6, 3, 1, 300, 90, 1, 4, 5, 50, 90, 0, 4}, {2, 2, 4, 2, 1, 1, 5, 7, 0, 0, 0, 0},
     {2, 12, 2, 90}, {12, 8, 2, 8, 8, 200}, {}, {},
     {80, 80, 80, 80, 80, 80, 80, 90, 90, 90, 0, 90, 0, 90, 0, 85, 0}},
    {"CML", {30, 5, 4, 3, 1, 300, 90, 0, 0, 3, 25, 80, 0, 3}, {2, 2, 50, 0, 0, 0, 0, 0, 0, 0, 0, 0},
     {}, {}, {}, {}, {85, 85, 80, 80, 80, 85, 90, 80, 80, 95, 0, 80, 0, 0, 0, 0, 0}},
    {"CMS", {20, 4, 4, 3, 1, 300, 90, 0, 0, 3, 20, 80, 0, 3}, {2, 1, 50, 0, 0, 0, 0, 0, 0, 0, 0, 0},
     {}, {}, {}, {}, {85, 85, 80, 80, 80, 85, 90, 80, 80, 95, 0, 80, 0, 0, 0, 0, 0}},
    {"OCL", {15, 5, 8, 1, 1, 300, 90, 0, 0, 5, 30, 90, 0, 4}, {1, 4, 5, 0, 0, 0, 0, 0, 4, 12, 1, 90},
     {}, {12, 4, 4, 16, 6, 400}, {}, {},
     {80, 80, 80, 80, 80, 90, 90, 90, 90, 90, 0, 80, 90, 0, 0, 80, 0}},
    {"OFF", {15, 4, 8, 1, 1, 300, 90, 0, 0, 4, 30, 90, 0, 4}, {1, 2, 3, 0, 0, 0, 0, 0, 4, 12, 1, 85},
     {}, {12, 8, 4, 16, 6, 400}, {}, {},
     {80, 85, 80, 80, 80, 90, 90, 90, 90, 90, 0, 85, 80, 0, 0, 80, 0}},
    {"RBC", {30, 10, 6, 3, 1, 300, 90, 1, 4, 5, 80, 90, 1, 5}, {2, 4, 8, 2, 2, 1, 5, 8, 0, 0, 0, 0},
     {}, {12, 4, 4, 16, 6, 400}, {10, 50, 25, 2, 50, 10, 200}, {20, 100, 85},
     {90, 90, 90, 90, 90, 90, 90, 90, 80, 90, 0, 90, 0, 0, 80, 80, 70}},
    {"RCL", {20, 5, 6, 1, 1, 300, 85, 0, 0, 2, 40, 90, 0, 4}, {1, 1, 5, 0, 0, 0, 0, 0, 0, 0, 0, 0},
     {}, {12, 4, 8, 8, 6, 400}, {10, 50, 25, 1, 20, 10, 200}, {10, 100, 85},
     {90, 90, 90, 90, 90, 0, 80, 90, 90, 90, 0, 90, 0, 0, 75, 80, 80}},
    {"RFF", {18, 4, 6, 1, 1, 200, 85, 0, 0, 2, 30, 90, 0, 4}, {1, 1, 3, 0, 0, 0, 0, 0, 0, 0, 0, 0},
     {}, {12, 4, 2, 8, 6, 400}, {}, {10, 100, 80},
     {90, 90, 90, 90, 90, 0, 80, 90, 90, 90, 0, 90, 0, 0, 70, 80, -75}},
    {"RSB", {60, 30, 0, 0, 1, 400, 98, 2, 4, 10, 200, 95, 1, 10}, {2, 6, 50, 2, 6, 2, 20, 8, 0, 0, 0, 0},
     {2, 12, 8, 90}, {24, 10, 8, 80, 8, 200}, {25, 100, 50, 2, 100, 10, 200}, {},
     {0, 95, 93, 95, 98, 90, 90, 95, 95, 98, 96, 95, 0, 90, 80, 90, 0}},
    {"ZCS", {30, 5, 8, 2, 1, 300, 90, 0, 0, 5, 50, 90, 0, 6}, {2, 4, 5, 0, 0, 0, 0, 0, 0, 0, 0, 0},
     {4, 24, 2, 90}, {12, 8, 8, 32, 8, 400}, {}, {},
     {90, 90, 90, 90, 90, 90, 90, 90, 90, 95, 0, 90, 0, 90, 0, 80, 0}},
    {"ZFF", {20, 4, 8, 1, 1, 300, 90, 0, 0, 4, 50, 90, 0, 5}, {1, 2, 3, 0, 0, 0, 0, 0, 4, 16, 1, 90},
     {}, {12, 8, 4, 16, 8, 400}, {}, {},
     {90, 90, 90, 90, 90, 90, 90, 90, 90, 90, 0, 90, -90, 0, 0, 90, 0}},
    {"ZI", {20, 5, 9, 1, 1, 300, 90, 1, 4, 2, 100, 95, 1, 4}, {0, 0, 0, 0, 0, 1, 8, 2, 4, 32, 4, 98},
     {}, {12, 10, 8, 80, 10, 200}, {}, {},
     {90, 90, 98, 90, 90, 0, 0, 95, 90, 99, 0, 98, 98, 0, 0, 90, 0}},
    {"BCU", {80, 20, 10, 4, 1, 300, 90, 0, 0, 5, 1000, 99, 0, 10}, {1, 10, 10, 0, 0, 0, 0, 0, 0, 0, 0, 0},
     {}, {}, {}, {}, {99, 0, 99, 99, 99, 99, 99, 99, 99, 99, 0, 99, 0, 0, 0, 0, 0}},
    {"KSB", {40, 20, 0, 0, 1, 300, 90, 0, 0, 10, 250, 95, 0, 10}, {2, 8, 50, 0, 0, 0, 0, 0, 0, 0, 0, 0},
     {4, 24, 12, 88}, {24, 10, 12, 96, 8, 200}, {}, {},
     {0, 95, 94, 98, 95, 85, 90, 95, 95, 97, 93, 94, 0, 88, 0, 85, 0}},
};

// A row's percentages must lie in 0..100 whichever way they are marked; a
// slip in the table stops the build rather than reaching a match.
constexpr bool SHIPDEFINITIONTABLEISSANE() {
  // Covers the percentages and the code lengths only. The energy, damage and other int64_t columns
  // are not examined, so a misplaced number there still compiles.
  for (const SHIPDEFINITIONROW& row : SHIPDEFINITIONTABLE) {
    for (int8_t r : row.RELIABILITY)
      if (r < -100 || r > 100) return false;
    // This is what allows SHIPDEFINITIONFILL to discard the result of CODE.SET: a code too long
    // for the record cannot get past the build.
    if (std::string_view(row.CODE).size() > SHIPDEFINITIONCODE::CAPACITY) return false;
  }
  return true;
}
// Evaluated by the compiler, so the check costs nothing at run time and needs no call from
// start-up code.
static_assert(SHIPDEFINITIONTABLEISSANE(), "built-in ship definition table out of range");

// Copies one table row into a definition, translating the row's column groups into named fields.
// It writes every field of the record, so nothing from an earlier use of d survives. The indexes
// below must follow the column order given in SHIPDEFINITIONROW; swapping two columns there
// without changing them here would compile and silently exchange values.
void SHIPDEFINITIONFILL(SHIPDEFINITION& d, const SHIPDEFINITIONROW& row) {
  (void)d.CODE.SET(row.CODE);  // the table's codes are checked at compile time
  // For SVC-CUTTER the entries 9 to 13 are 4, 70, 94, 1, 7: deflector strength 4, reserve 70,
  // absorption 94, then damage control energy 1 and capacity 7.
  const int64_t* c = row.CORE;
  d.MAINPOWER = c[0];
  d.AUXPOWER = c[1];
  d.WARPSPEED = c[2];
  d.WARPENERGY = c[3];
  d.SENSORENERGY = c[4];
  d.SENSORRADIUS = c[5];
  d.SENSORRATING = c[6];
  d.IMPULSEENERGY = c[7];
  d.IMPULSEMOVES = c[8];
  d.DEFLECTORSTRENGTH = c[9];
  d.DEFLECTORRESERVE = c[10];
  d.DEFLECTORABSORPTION = c[11];
  d.DAMCONENERGY = c[12];
  d.DAMCONCAPACITY = c[13];
  // For SVC-CUTTER this group starts 2, 5, 6, 2, 5: transporter energy 2, uses 5, capacity 6, then
  // tractor energy 2 and steps 5. The pulser and photon values follow from index 5.
  const int64_t* u = row.UTILITY;
  d.TRANSPORTERENERGY = u[0];
  d.TRANSPORTERUSES = u[1];
  d.TRANSPORTERCAPACITY = u[2];
  d.TRACTORENERGY = u[3];
  d.TRACTORSTEPS = u[4];
  d.PULSERENERGY = u[5];
  d.PULSERDAMAGE = u[6];
  d.PULSERROUNDS = u[7];
  d.PHOTONENERGY = u[8];
  d.PHOTONDAMAGE = u[9];
  d.PHOTONROUNDS = u[10];
  d.PHOTONACCURACY = u[11];
  d.DISRUPTORENERGY = row.DISRUPTOR[0];
  d.DISRUPTORDAMAGE = row.DISRUPTOR[1];
  d.DISRUPTORROUNDS = row.DISRUPTOR[2];
  d.DISRUPTORACCURACY = row.DISRUPTOR[3];
  // The table has no column for this field, so every built-in class gets 0.
  d.DRONELOCK = 0;
  d.DRONEDAMAGE = row.DRONE[0];
  d.DRONESTRENGTH = row.DRONE[1];
  d.DRONERATE = row.DRONE[2];
  d.DRONESTORE = row.DRONE[3];
  d.DRONESPEED = row.DRONE[4];
  d.DRONERANGE = row.DRONE[5];
  d.PLASMAENERGY = row.PLASMA[0];
  d.PLASMADAMAGE = row.PLASMA[1];
  d.PLASMASTRENGTH = row.PLASMA[2];
  d.PLASMACHARGES = row.PLASMA[3];
  d.PLASMASTORE = row.PLASMA[4];
  d.PLASMASPEED = row.PLASMA[5];
  d.PLASMARANGE = row.PLASMA[6];
  d.MASKINGENERGY = row.MASKING[0];
  d.MASKINGFACTOR = row.MASKING[1];
  d.MASKINGSTRENGTH = row.MASKING[2];
  d.DEFINED = VDTRUE;
  for (int k = 0; k < GAMEDEVICEKINDS; ++k) {
    // Widened to 64 bits before the sign is examined, so the negation below works on the type that
    // the record stores.
    const int64_t r = row.RELIABILITY[k];
    // Splits the marked percentage into a flag and a magnitude. RFF holds -75 for kind 16, which
    // becomes not installed with reliability 75; a 0 becomes not installed with reliability 0.
    // After this step no negative percentage is left in the definition.
    d.INSTALLED[k] = r > 0 ? VDTRUE : VDFALSE;
    d.RELIABILITY[k] = r < 0 ? -r : r;
  }
}

// The 47 values and DEFINED in declaration order, read by name rather than by
// address so that nothing depends on how the compiler lays the record out.
std::array<int64_t, 48> SHIPDEFINITIONINTEGERS(const SHIPDEFINITION& d) {
  // Feeds SHIPDEFINITIONEQUAL. A new integer field in SHIPDEFINITION must be added here and the
  // array size raised with it, or two definitions differing only in that field compare equal.
  // Raising the size alone would leave a trailing 0 on both sides, which hides the omission.
  return {d.MAINPOWER, d.AUXPOWER, d.WARPSPEED, d.WARPENERGY, d.SENSORENERGY, d.SENSORRADIUS,
          d.SENSORRATING, d.MASKINGENERGY, d.MASKINGFACTOR, d.MASKINGSTRENGTH, d.IMPULSEENERGY,
          d.IMPULSEMOVES, d.DEFLECTORSTRENGTH, d.DEFLECTORRESERVE, d.DEFLECTORABSORPTION,
          d.DAMCONENERGY, d.DAMCONCAPACITY, d.TRANSPORTERENERGY, d.TRANSPORTERUSES,
          d.TRANSPORTERCAPACITY, d.TRACTORENERGY, d.TRACTORSTEPS, d.PULSERENERGY, d.PULSERDAMAGE,
          d.PULSERROUNDS, d.DISRUPTORENERGY, d.DISRUPTORDAMAGE, d.DISRUPTORROUNDS,
          d.DISRUPTORACCURACY, d.DRONELOCK, d.DRONEDAMAGE, d.DRONESTRENGTH, d.DRONERATE,
          d.DRONESTORE, d.DRONESPEED, d.DRONERANGE, d.PLASMAENERGY, d.PLASMADAMAGE,
          d.PLASMASTRENGTH, d.PLASMACHARGES, d.PLASMASTORE, d.PLASMASPEED, d.PLASMARANGE,
          d.PHOTONENERGY, d.PHOTONDAMAGE, d.PHOTONROUNDS, d.PHOTONACCURACY, d.DEFINED};
}

}  // namespace

// Assigns a fresh value, so the result comes from the default member initialisers in the header; a
// field added there is reset here without further work.
void SHIPDEFINITIONINITIALIZE(SHIPDEFINITION& definition) { definition = SHIPDEFINITION{}; }

// Linear search over the 28 rows. The caller receives a copy, so later changes to the definition,
// such as those of SHIPDEFINITIONFINDFORPLAY, do not affect the table.
int64_t SHIPDEFINITIONFIND(std::string_view code, SHIPDEFINITION& definition) {
  // Done before the search, so an unknown code leaves a blank definition and not the previous
  // ship's values. It also means that code must not be a view into definition itself, since it is
  // read only after this reset.
  SHIPDEFINITIONINITIALIZE(definition);
  // Whole codes only: the trimmed, upper-cased text must equal a code exactly,
  // so "FS" or "FSB1" never finds FSB.
  const std::string wanted = VDUPPER(VDTRIM(code));
  for (const SHIPDEFINITIONROW& row : SHIPDEFINITIONTABLE) {
    if (wanted == row.CODE) {
      SHIPDEFINITIONFILL(definition, row);
      return 1;
    }
  }
  return 0;
}

// Keeps the results and the reset of SHIPDEFINITIONFIND, and changes at most one flag in the found
// definition.
int64_t SHIPDEFINITIONFINDFORPLAY(std::string_view code, SHIPDEFINITION& definition) {
  if (SHIPDEFINITIONFIND(code, definition) != 1) return 0;
  // All three values must be 0, so sensors with even one value stay fitted. FCA has 0, 0, 0 with a
  // sensor reliability of 90: its installed flag is cleared here, while RELIABILITY keeps the 90.
  // FSB, FDD, FFF and KFF are treated the same way.
  if (definition.INSTALLED[SENSORS] != 0 && definition.SENSORENERGY == 0 && definition.SENSORRADIUS == 0 &&
      definition.SENSORRATING == 0)
    definition.INSTALLED[SENSORS] = VDFALSE;
  return 1;
}

std::string_view SHIPDEFINITIONCODEAT(int64_t index) {
  // Both ends are tested before indexing because the index is signed. The empty result lets a
  // caller walk upward from 0 until no code comes back.
  if (index < 0 || index >= SHIPDEFINITIONCOUNT) return {};
  // The view refers to a string literal, so it stays valid for the whole run of the program. Index
  // 0 gives SVC-CUTTER and 27 gives KSB.
  return SHIPDEFINITIONTABLE[index].CODE;
}

bool SHIPDEFINITIONSETCOREGAMEPLAY(SHIPDEFINITION& definition, std::string_view code, int64_t mainPower,
                                   int64_t auxPower, int64_t warpSpeed, int64_t warpEnergy,
                                   int64_t deflectorStrength, int64_t deflectorReserve,
                                   int64_t deflectorAbsorption, int64_t damconCapacity, int64_t photonEnergy,
                                   int64_t photonDamage, int64_t photonRounds, int64_t photonAccuracy) {
  // The code goes first because it is the only step that can be refused; a code that is too long
  // returns before any number has changed.
  if (!definition.CODE.SET(code)) return false;
  definition.MAINPOWER = mainPower;
  definition.AUXPOWER = auxPower;
  definition.WARPSPEED = warpSpeed;
  definition.WARPENERGY = warpEnergy;
  definition.DEFLECTORSTRENGTH = deflectorStrength;
  definition.DEFLECTORRESERVE = deflectorReserve;
  definition.DEFLECTORABSORPTION = deflectorAbsorption;
  definition.DAMCONCAPACITY = damconCapacity;
  definition.PHOTONENERGY = photonEnergy;
  definition.PHOTONDAMAGE = photonDamage;
  definition.PHOTONROUNDS = photonRounds;
  definition.PHOTONACCURACY = photonAccuracy;
  // The sensor values are fixed here and not passed in. Only the values are set: whether sensors
  // are installed is decided by SHIPDEFINITIONSETCONDITIONRELIABILITY.
  definition.SENSORENERGY = 1;
  definition.SENSORRADIUS = 300;
  definition.SENSORRATING = 90;
  return true;
}

// The parameter is a reference to an array of exactly 14, so a list of another length does not
// compile.
void SHIPDEFINITIONSETCONDITIONRELIABILITY(SHIPDEFINITION& definition, const int64_t (&reliability)[14]) {
  // The fourteenth value belongs to the plasma torpedoes (kind 14); the
  // disruptor (13) has a setter of its own.
  for (int i = 0; i < 14; ++i) {
    // Indexes 0 to 12 are the device kinds themselves; index 13 is moved on to kind 14, so the
    // disruptor's slot is skipped and not overwritten with the plasma percentage.
    const int kind = i < 13 ? i : 14;
    // Stored as given, without the sign convention of the table: a negative value would stay
    // negative here, with the device marked as not installed.
    definition.RELIABILITY[kind] = reliability[i];
    definition.INSTALLED[kind] = reliability[i] > 0 ? VDTRUE : VDFALSE;
  }
  // The setters for disruptor, drone, plasma and masking leave DEFINED alone, so a definition
  // assembled by hand is marked as defined only through this call.
  definition.DEFINED = VDTRUE;
}

void SHIPDEFINITIONSETDISRUPTOR(SHIPDEFINITION& definition, int64_t energy, int64_t damage, int64_t rounds,
                                int64_t accuracy, int64_t reliability) {
  definition.DISRUPTORENERGY = energy;
  definition.DISRUPTORDAMAGE = damage;
  definition.DISRUPTORROUNDS = rounds;
  definition.DISRUPTORACCURACY = accuracy;
  // Installed whatever the reliability, even 0, unlike the table and
  // SHIPDEFINITIONSETCONDITIONRELIABILITY, where the percentage decides. To leave the device out,
  // do not call the setter. The drone, plasma and masking setters behave the same way.
  definition.INSTALLED[DISRUPTORS] = VDTRUE;
  definition.RELIABILITY[DISRUPTORS] = reliability;
}

void SHIPDEFINITIONSETDRONE(SHIPDEFINITION& definition, int64_t damage, int64_t strength, int64_t rate,
                            int64_t store, int64_t speed, int64_t range, int64_t reliability) {
  definition.DRONELOCK = 0;
  definition.DRONEDAMAGE = damage;
  definition.DRONESTRENGTH = strength;
  definition.DRONERATE = rate;
  definition.DRONESTORE = store;
  definition.DRONESPEED = speed;
  definition.DRONERANGE = range;
  definition.INSTALLED[DRONES] = VDTRUE;
  definition.RELIABILITY[DRONES] = reliability;
}

void SHIPDEFINITIONSETPLASMA(SHIPDEFINITION& definition, int64_t energy, int64_t damage, int64_t strength,
                             int64_t charges, int64_t store, int64_t speed, int64_t range, int64_t reliability) {
  definition.PLASMAENERGY = energy;
  definition.PLASMADAMAGE = damage;
  definition.PLASMASTRENGTH = strength;
  definition.PLASMACHARGES = charges;
  definition.PLASMASTORE = store;
  definition.PLASMASPEED = speed;
  definition.PLASMARANGE = range;
  // SHIPDEFINITIONSETCONDITIONRELIABILITY writes this flag and percentage too, so the later of the
  // two calls wins. Call this setter after it, or its fourteenth value replaces the reliability
  // given here; the seven plasma values are not affected.
  definition.INSTALLED[PLASMATORPEDOES] = VDTRUE;
  definition.RELIABILITY[PLASMATORPEDOES] = reliability;
}

void SHIPDEFINITIONSETSIGNALMASKING(SHIPDEFINITION& definition, int64_t energy, int64_t factor, int64_t strength,
                                    int64_t reliability) {
  definition.MASKINGENERGY = energy;
  definition.MASKINGFACTOR = factor;
  definition.MASKINGSTRENGTH = strength;
  definition.INSTALLED[SIGNALMASKING] = VDTRUE;
  definition.RELIABILITY[SIGNALMASKING] = reliability;
}

// Builds on the core setter and the reliability setter. Kinds 13, 15 and 16 and the disruptor,
// drone, plasma and masking values are not touched, so start from an initialised definition unless
// older values are meant to remain.
bool SHIPDEFINITIONSETOPENPROFILE(SHIPDEFINITION& definition, std::string_view code, int64_t mainPower,
                                  int64_t auxPower, int64_t warpSpeed, int64_t warpEnergy,
                                  int64_t deflectorStrength, int64_t deflectorReserve, int64_t damconCapacity,
                                  int64_t pulserDamage, int64_t pulserRounds, int64_t photonDamage,
                                  int64_t photonRounds) {
  // The literals are absorption 94, photon energy 3 and photon accuracy 92. A refused code ends
  // the procedure here, before any of the fixed values are written.
  if (!SHIPDEFINITIONSETCOREGAMEPLAY(definition, code, mainPower, auxPower, warpSpeed, warpEnergy,
                                     deflectorStrength, deflectorReserve, 94, damconCapacity, 3, photonDamage,
                                     photonRounds, 92))
    return false;
  definition.IMPULSEENERGY = 1;
  definition.IMPULSEMOVES = 4;
  definition.DAMCONENERGY = 1;
  // These five transporter and tractor values match the SVC-CUTTER row. BST-TENDER has 9 uses,
  // capacity 12 and 9 tractor steps in the table, so a caller rebuilding that template has to
  // overwrite them afterwards.
  definition.TRANSPORTERENERGY = 2;
  definition.TRANSPORTERUSES = 5;
  definition.TRANSPORTERCAPACITY = 6;
  definition.TRACTORENERGY = 2;
  definition.TRACTORSTEPS = 5;
  definition.PULSERENERGY = 1;
  definition.PULSERDAMAGE = pulserDamage;
  definition.PULSERROUNDS = pulserRounds;
  // The last value, 90, is for plasma and not for the disruptor. With the SVC-CUTTER numbers (32,
  // 8, 8, 2, deflector 4 and 70, damage control 7, pulser 7 and 4, photon 14 and 3) a fresh
  // definition ends up equal to the one found in the table.
  const int64_t reliability[14] = {94, 96, 94, 96, 96, 94, 96, 94, 96, 96, 94, 94, 94, 90};
  SHIPDEFINITIONSETCONDITIONRELIABILITY(definition, reliability);
  return true;
}

// Compares everything the record holds, including DEFINED and the percentages of devices that are
// not installed. The FCA from SHIPDEFINITIONFIND and the one from SHIPDEFINITIONFINDFORPLAY are
// therefore unequal, as their sensor flags differ.
bool SHIPDEFINITIONEQUAL(const SHIPDEFINITION& a, const SHIPDEFINITION& b) {
  if (!(a.CODE == b.CODE)) return false;
  const std::array<int64_t, 48> av = SHIPDEFINITIONINTEGERS(a), bv = SHIPDEFINITIONINTEGERS(b);
  if (av != bv) return false;
  for (int k = 0; k < GAMEDEVICEKINDS; ++k)
    if (a.INSTALLED[k] != b.INSTALLED[k] || a.RELIABILITY[k] != b.RELIABILITY[k]) return false;
  return true;
}
