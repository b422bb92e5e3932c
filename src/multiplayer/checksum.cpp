// The game checksum, field by field in record order.
#include "multiplayer/checksum.h"

#include <cmath>
#include <cstddef>
#include <cstring>

// The runs of 64-bit fields the ship's checksum reads as blocks. When a
// record changes, these fail the build, and the checksum must be revisited
// (every peer must agree on it).
static_assert(sizeof(SIGNALMASKINGRECORD) == 8 * 8, "the masking record is eight fields");
// MULTIPLAYERCHECKSUMMIXSHIP reads these eight fields as one run and stops before SENSORRADIUS,
// which it mixes scaled instead.
static_assert(offsetof(CLONESHIP, SENSORRADIUS) - offsetof(CLONESHIP, DEFINED) == 8 * 8,
              "eight fields run from DEFINED through SELFDESTRUCT");
static_assert(offsetof(CLONESHIP, SENSORACCURACY) == offsetof(CLONESHIP, SENSORRADIUS) + 8,
              "SENSORACCURACY follows the sensor radius");
// The second run of the ship, 504 bytes; a field added or removed in between would make the run
// end at the wrong place.
static_assert(offsetof(CLONESHIP, FIRECONTROL) - offsetof(CLONESHIP, SENSORACCURACY) == 63 * 8,
              "63 fields run from SENSORACCURACY through DEFLECTORREPAIRINDEX");
static_assert(offsetof(CLONESHIP, DEFLECTORREPAIRINDEX) + 8 == offsetof(CLONESHIP, FIRECONTROL),
              "DEFLECTORREPAIRINDEX is the last field before the fire-control records");
static_assert(sizeof(CLONESHIP::CRITICALHISTORY) == 12 * 8, "the ship ends with twelve fields");
static_assert(offsetof(CLONESHIP, CRITICALHISTORY) + 12 * 8 == sizeof(CLONESHIP),
              "the twelve critical-history fields end the ship record");
// The fire-control fields are mixed by name, so a new one would be left out silently; the size
// check makes such a change visible.
static_assert(sizeof(FIRECONTROLRECORD) == (2 + 2 * GAMEMAXOBJECTS + 1) * 8,
              "a fire-control record: rounds, count, two per-target tables, open flag");
// The movement fields are 32 bits wide, so they cannot go through mixRun, which steps eight bytes
// at a time.
static_assert(sizeof(DEFLECTORRECORD) == 4 * 8 && sizeof(MOVEMENT) == 4 * 4 && sizeof(DEVICECONDITION) == 4 * 8,
              "deflector, movement and device-condition records");
// These are the field counts that MULTIPLAYERCHECKSUMMIXWORLDOBJECT passes to mixRun: too large a
// count would read past the record, too small a one would skip its last fields.
static_assert(sizeof(DRONEPROJECTILERECORD) == 9 * 8 && sizeof(PLASMAPROJECTILERECORD) == 9 * 8 &&
                  sizeof(ENVIRONMENTALHAZARDRECORD) == 6 * 8,
              "drone and plasma records are nine fields, hazards six");
// The whole sizes also catch growth in parts that the checks above do not cover. Adjust the number
// only after deciding how the new field enters the checksum.
static_assert(sizeof(CLONESHIP) == 5992, "CLONESHIP changed: revisit the game checksum");
static_assert(sizeof(GAMESTATE) == 202440, "GAMESTATE changed: revisit the game checksum");

// Xor, then multiply modulo 2^32, so the order of the calls matters. Only the low 32 bits of the
// value count: -1 enters as 0xFFFFFFFF, and 2^32 + 5 mixes like 5.
uint32_t MULTIPLAYERCHECKSUMMIX(uint32_t hash, int64_t value) {
  const uint32_t low = static_cast<uint32_t>(static_cast<uint64_t>(value) & 0xFFFFFFFFu);
  return (hash ^ low) * MULTIPLAYERCHECKSUMPRIME;
}

// Turns a real number into whole thousandths, so differences that round to the same thousandth do
// not change the checksum. In the default rounding mode halves go to the even neighbour: 0.0625 is
// 62.5 thousandths and gives 62. NaN counts as 0.
int64_t MULTIPLAYERCHECKSUMSCALED(double value) {
  if (std::isnan(value)) return 0;
  const double scaled = std::nearbyint(value * 1000.0);  // infinities stay infinite
  // Casting a double outside the int64_t range is undefined, hence the limits first. 2^63 itself
  // no longer fits, so this test includes it, while -2^63 does fit and the next test leaves it
  // out.
  if (scaled >= 9223372036854775808.0) return INT64_MAX;
  if (scaled < -9223372036854775808.0) return INT64_MIN;
  return static_cast<int64_t>(scaled);
}

// The length used goes in before the bytes, so "AB" followed by "C" feeds other values than "A"
// followed by "BC". A negative length counts as 0, and text past the limit has no effect: with
// limit 80, a 100-byte name enters as length 80 and its first 80 bytes.
uint32_t MULTIPLAYERCHECKSUMMIXTEXT(uint32_t hash, const char* bytes, int64_t length, int64_t limit) {
  const int64_t m = length < limit ? (length < 0 ? 0 : length) : limit;
  hash = MULTIPLAYERCHECKSUMMIX(hash, m);
  // The cast keeps the result independent of whether char is signed: byte 0xE9 enters as 233, not
  // -23.
  for (int64_t i = 0; i < m; ++i) hash = MULTIPLAYERCHECKSUMMIX(hash, static_cast<uint8_t>(bytes[i]));
  return hash;
}

namespace {
// Bytes behind the stored length stay out, so remains of an earlier, longer text do not make two
// peers differ.
template <size_t N>
uint32_t mixText(uint32_t hash, const FIXEDTEXT<N>& text, int64_t limit) {
  // The record's stored length, so that a corrupt length past the capacity
  // still reads only the record's own bytes.
  int64_t length = text.LENGTH;
  if (length > static_cast<int64_t>(sizeof text.BYTES)) length = sizeof text.BYTES;
  return MULTIPLAYERCHECKSUMMIXTEXT(hash, text.BYTES, length, limit);
}

// Bounds a loop over a fixed array; the callers mix the raw count separately, so a count out of
// range still shows in the checksum.
int64_t clampCount(int64_t count, int64_t high) { return count < 0 ? 0 : (count > high ? high : count); }

template <typename RECORD>
const unsigned char* bytesOf(const RECORD& record) {
  return reinterpret_cast<const unsigned char*>(&record);
}

// `count` 64-bit fields starting at `bytes`, in memory order.
uint32_t mixRun(uint32_t hash, const unsigned char* bytes, int64_t count) {
  for (int64_t i = 0; i < count; ++i) {
    int64_t value = 0;
    // For a 64-bit integer field this gives the same value as naming the field. A double would
    // enter by the low half of its bits, where 1.0 and 2.0 are both zero, so it needs
    // MULTIPLAYERCHECKSUMSCALED instead.
    std::memcpy(&value, bytes + 8 * i, sizeof value);
    hash = MULTIPLAYERCHECKSUMMIX(hash, value);
  }
  return hash;
}
}  // namespace

// Leaves out the OPEN flag, which MULTIPLAYERCHECKSUMMIXSHIP mixes right after this call.
uint32_t MULTIPLAYERCHECKSUMMIXFIRECONTROL(uint32_t hash, const FIRECONTROLRECORD& record) {
  hash = MULTIPLAYERCHECKSUMMIX(hash, record.ROUNDSLEFT);
  hash = MULTIPLAYERCHECKSUMMIX(hash, record.TARGETCOUNT);
  // A count out of range skips both tables altogether, unlike clampCount, which would still read
  // up to the limit. Entries past a valid count are not mixed.
  if (record.TARGETCOUNT >= 0 && record.TARGETCOUNT <= GAMEMAXOBJECTS)
    for (int64_t i = 0; i < record.TARGETCOUNT; ++i) {
      hash = MULTIPLAYERCHECKSUMMIX(hash, record.ROUNDS[i]);
      hash = MULTIPLAYERCHECKSUMMIX(hash, record.CONTACTCLASS[i]);
    }
  return hash;
}

// An index out of range returns the hash unchanged. There is no test of ACTIVE, so the data of an
// inactive object counts too.
uint32_t MULTIPLAYERCHECKSUMMIXWORLDOBJECT(uint32_t hash, const GAMESTATE& state, int64_t object) {
  if (object < 0 || object >= GAMEMAXOBJECTS) return hash;
  const WORLDOBJECT& world = state.WORLD.OBJECTS[object];
  hash = MULTIPLAYERCHECKSUMMIX(hash, world.ACTIVE);
  hash = MULTIPLAYERCHECKSUMMIX(hash, WORLDKINDNUMBER(world.KIND));
  for (const double value : {world.X, world.Y, world.VX, world.VY})
    hash = MULTIPLAYERCHECKSUMMIX(hash, MULTIPLAYERCHECKSUMSCALED(value));
  hash = mixText(hash, state.OBJECTNAME[object], 80);
  hash = MULTIPLAYERCHECKSUMMIX(hash, state.CLASSCHAR[object]);
  hash = MULTIPLAYERCHECKSUMMIX(hash, state.COMBATSCORE[object]);
  hash = MULTIPLAYERCHECKSUMMIX(hash, state.TEAM[object]);
  hash = MULTIPLAYERCHECKSUMMIX(hash, state.SCANLIMIT[object]);
  hash = MULTIPLAYERCHECKSUMMIX(hash, state.TOWLOCK[object]);
  hash = MULTIPLAYERCHECKSUMMIX(hash, state.TRANSFERLOCK[object]);
  hash = MULTIPLAYERCHECKSUMMIX(hash, state.DOCKLOCK[object]);
  // SCANSTAGE holds one row of GAMEMAXOBJECTS entries per team, so this picks the object's column:
  // for team 1 and object 3, entry GAMEMAXOBJECTS + 3.
  for (int64_t team = 0; team < GAMEMAXTEAMS; ++team)
    hash = MULTIPLAYERCHECKSUMMIX(hash, state.SCANSTAGE[team * GAMEMAXOBJECTS + object]);
  const TERRAINRECORD& terrain = state.TERRAIN[object];
  hash = MULTIPLAYERCHECKSUMMIX(hash, TERRAINSTATENUMBER(terrain.STATE));
  hash = MULTIPLAYERCHECKSUMMIX(hash, terrain.EROSION);
  hash = MULTIPLAYERCHECKSUMMIX(hash, terrain.DEBRIS);
  for (const uint8_t cell : terrain.CELLS) hash = MULTIPLAYERCHECKSUMMIX(hash, cell);
  // These three records are mixed whatever the object's kind, so peers must agree on them even
  // where the kind does not use them.
  hash = mixRun(hash, bytesOf(state.DRONES[object]), 9);
  hash = mixRun(hash, bytesOf(state.PLASMAS[object]), 9);
  hash = mixRun(hash, bytesOf(state.HAZARDS[object]), 6);
  return hash;
}

uint32_t MULTIPLAYERCHECKSUMMIXSHIP(uint32_t hash, const CLONESHIP& ship) {
  hash = mixText(hash, ship.NAME, 80);
  hash = mixText(hash, ship.CLASSCODE, 16);
  hash = mixRun(hash, bytesOf(ship) + offsetof(CLONESHIP, DEFINED), 8);
  hash = MULTIPLAYERCHECKSUMMIX(hash, MULTIPLAYERCHECKSUMSCALED(ship.SENSORRADIUS));
  hash = mixRun(hash, bytesOf(ship) + offsetof(CLONESHIP, SENSORACCURACY), 63);
  hash = MULTIPLAYERCHECKSUMMIX(hash, ship.ENERGY.TOTAL);
  hash = MULTIPLAYERCHECKSUMMIX(hash, ship.ENERGY.AVAILABLE);
  hash = MULTIPLAYERCHECKSUMMIX(hash, ship.ENERGY.BANKCOUNT);
  // As with the fire-control tables, a count out of range is mixed itself but its banks are not
  // read.
  if (ship.ENERGY.BANKCOUNT >= 0 && ship.ENERGY.BANKCOUNT <= GAMEMAXBANKS)
    for (int64_t i = 0; i < ship.ENERGY.BANKCOUNT; ++i) {
      const ENERGYBANK& bank = ship.ENERGY.BANKS[i];
      hash = MULTIPLAYERCHECKSUMMIX(hash, bank.REQUIRED);
      hash = MULTIPLAYERCHECKSUMMIX(hash, bank.ALLOCATED);
      hash = MULTIPLAYERCHECKSUMMIX(hash, bank.MODE);
    }
  hash = mixRun(hash, bytesOf(ship.DEFLECTOR), 4);
  for (const int32_t value : {ship.MOVEMENT.SPEED, ship.MOVEMENT.ACTIONSLEFT, ship.MOVEMENT.LASTWARPSUBTURN,
                              ship.MOVEMENT.LASTIMPULSESUBTURN})
    hash = MULTIPLAYERCHECKSUMMIX(hash, value);
  hash = MULTIPLAYERCHECKSUMMIX(hash, ship.REPAIR.BUDGET);
  hash = MULTIPLAYERCHECKSUMMIX(hash, ship.REPAIR.CARRIED);
  hash = MULTIPLAYERCHECKSUMMIX(hash, ship.REPAIR.ROSTERCOUNT);
  // The count is passed as a number of 64-bit fields, so this relies on a roster entry being
  // exactly one such field.
  if (ship.REPAIR.ROSTERCOUNT >= 0 && ship.REPAIR.ROSTERCOUNT <= GAMEMAXROSTER)
    hash = mixRun(hash, bytesOf(ship.REPAIR.ROSTER), ship.REPAIR.ROSTERCOUNT);
  for (const DEVICECONDITION& condition : ship.CONDITION) hash = mixRun(hash, bytesOf(condition), 4);
  // Mixed before the fire-control records although it lies behind them in memory; the order of
  // these statements, not the layout, defines the checksum.
  hash = mixRun(hash, bytesOf(ship.CRITICALHISTORY), GAMECRITICALTARGETS);
  for (const FIRECONTROLRECORD& record : ship.FIRECONTROL) {
    hash = MULTIPLAYERCHECKSUMMIXFIRECONTROL(hash, record);
    hash = MULTIPLAYERCHECKSUMMIX(hash, record.OPEN);
  }
  return hash;
}

// Starts from the fixed basis and only reads the state. Peers get equal sums only if they mix the
// same fields in the same order, so adding, dropping or moving a line here changes the result for
// everyone.
uint32_t MULTIPLAYERGAMECHECKSUM(const GAMESTATE& state) {
  const OPERATIONSSCHEDULE& schedule = state.OPERATIONS;
  uint32_t hash = MULTIPLAYERCHECKSUMBASIS;
  hash = MULTIPLAYERCHECKSUMMIX(hash, GAMEPHASENUMBER(state.PHASE));
  hash = MULTIPLAYERCHECKSUMMIX(hash, state.SUBTURN);
  hash = MULTIPLAYERCHECKSUMMIX(hash, state.OBJECTCOUNT);
  hash = MULTIPLAYERCHECKSUMMIX(hash, schedule.PARTICIPANTCOUNT);
  hash = MULTIPLAYERCHECKSUMMIX(hash, schedule.ACTIVEPARTICIPANT);
  const int64_t participants = clampCount(schedule.PARTICIPANTCOUNT, GAMEMAXSHIPS);
  for (int64_t i = 0; i < participants; ++i) {
    hash = MULTIPLAYERCHECKSUMMIX(hash, schedule.ORDER[i]);
    hash = MULTIPLAYERCHECKSUMMIX(hash, schedule.AVAILABLE[i]);
    hash = MULTIPLAYERCHECKSUMMIX(hash, schedule.TURNDONE[i]);
    hash = MULTIPLAYERCHECKSUMMIX(hash, schedule.SUBTURNDONE[i]);
  }
  hash = MULTIPLAYERCHECKSUMMIX(hash, schedule.CURRENTRECORD);
  // The whole array is mixed, not just the part in use, so its unused entries must match between
  // peers too.
  hash = mixRun(hash, bytesOf(schedule.RECORDORDER), GAMEMAXOBJECTS);
  hash = MULTIPLAYERCHECKSUMMIX(hash, state.WORLD.COUNT);
  hash = MULTIPLAYERCHECKSUMMIX(hash, state.SHIPCOUNT);
  hash = MULTIPLAYERCHECKSUMMIX(hash, state.ALLOCATINGSHIP);
  hash = MULTIPLAYERCHECKSUMMIX(hash, state.TURNCOMPLETE);
  hash = MULTIPLAYERCHECKSUMMIX(hash, GAMERULESMODENUMBER(state.RULESMODE));
  // With the random state included, peers whose generators have drifted apart feed different
  // values even while their boards still look the same.
  hash = MULTIPLAYERCHECKSUMMIX(hash, state.RANDOMWORDS.LOW);
  hash = MULTIPLAYERCHECKSUMMIX(hash, state.RANDOMWORDS.HIGH);
  const int64_t objects = clampCount(state.WORLD.COUNT, GAMEMAXOBJECTS);
  for (int64_t j = 0; j < objects; ++j) hash = MULTIPLAYERCHECKSUMMIXWORLDOBJECT(hash, state, j);
  hash = MULTIPLAYERCHECKSUMMIX(hash, state.INTERACTIONBYTE);
  for (int64_t team = 0; team < GAMEMAXTEAMS; ++team) {
    hash = MULTIPLAYERCHECKSUMMIX(hash, state.HAIL[team]);
    hash = MULTIPLAYERCHECKSUMMIX(hash, state.CHOICE[team]);
  }
  const int64_t ships = clampCount(state.SHIPCOUNT, GAMEMAXSHIPS);
  for (int64_t k = 0; k < ships; ++k) hash = MULTIPLAYERCHECKSUMMIXSHIP(hash, state.SHIPS[k]);
  return hash;
}
