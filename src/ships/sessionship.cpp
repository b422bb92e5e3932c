// One ship record of the session file. The fields follow CLONESHIP's own
// order, except that the five fire controls come last; counted arrays (banks,
// roster entries, fire-control targets) carry only their used entries.
// Shortest record: 730 bytes plus the name and class code; longest: 3,050.
#include "ships/session.h"
#include "ships/sessionbytes.h"

// The used entries of a counted array; a valid record's count is always in
// range, the clamp only keeps a bad one inside the arrays.
static int64_t usedEntries(int64_t count, int64_t capacity) {
  // With a capacity of 64, a count of -3 gives 0, 70 gives 64 and 12 stays 12. The size functions
  // and the writers both clamp through here, so they agree on the number of entries even for a bad
  // count.
  return count < 0 ? 0 : (count > capacity ? capacity : count);
}

// Two longs for the rounds left and the target count, then two longs per used target: three
// targets take 8 + 3 * 8 = 32 bytes. The open flag is not counted here; a ship record has it in
// its fixed part.
size_t sessionFireControlBytes(const FIRECONTROLRECORD& record) {
  return SESSIONFIRECONTROLFIXEDBYTES + 8 * static_cast<size_t>(usedEntries(record.TARGETCOUNT, GAMEMAXOBJECTS));
}

// Must add up to exactly what sessionPutShip writes, because the output is grown by this number
// and a span left short or overrun marks the writer LOST. A field added to the ship record
// therefore has to change the fixed size, or a term here, together with the writer and the reader.
size_t sessionShipBytes(const CLONESHIP& s) {
  // The fixed part counts the two length bytes; the texts add what they hold.
  size_t bytes = SESSIONSHIPFIXEDBYTES + sessionTextBytes(s.NAME.VIEW()) - 1 + sessionTextBytes(s.CLASSCODE.VIEW()) - 1;
  // A bank is three longs, so two used banks add 24 bytes.
  bytes += 12 * static_cast<size_t>(usedEntries(s.ENERGY.BANKCOUNT, GAMEMAXBANKS));
  bytes += 4 * static_cast<size_t>(usedEntries(s.REPAIR.ROSTERCOUNT, GAMEMAXROSTER));
  // The fixed part of a ship already holds the 8 bytes of each fire control, so they are taken off
  // again and only the target pairs add up: two targets add 16.
  for (const FIRECONTROLRECORD& f : s.FIRECONTROL) bytes += sessionFireControlBytes(f) - SESSIONFIRECONTROLFIXEDBYTES;
  return bytes;
}

// Leaves the open flag to the caller, since SESSIONWRITEFIRECONTROL emits the record without it.
void sessionPutFireControl(SESSIONSPAN& w, const FIRECONTROLRECORD& record) {
  sessionPutLongs(w, {record.ROUNDSLEFT, record.TARGETCOUNT});
  const int64_t count = usedEntries(record.TARGETCOUNT, GAMEMAXOBJECTS);
  for (int64_t t = 0; t < count; ++t) sessionPutLongs(w, {record.ROUNDS[t], record.CONTACTCLASS[t]});
}

// The order of these calls is the file format: without tags, a field is known only by its place,
// so the SESSIONREADSHIP parts must take the fields in the same sequence.
void sessionPutShip(SESSIONSPAN& w, const CLONESHIP& s) {
  sessionPutText(w, s.NAME.VIEW());
  sessionPutText(w, s.CLASSCODE.VIEW());
  sessionPutLongs(w, {s.DEFINED, s.ROBOT, s.CLASSCHAR, s.POSTURE, s.STRATEGY, s.CONCEALED, s.STARBASE, s.SELFDESTRUCT});
  sessionPutDouble(w, s.SENSORRADIUS);
  const SIGNALMASKINGRECORD& m = s.MASKING;
  // How the longs are grouped into calls leaves no trace in the bytes. This list and the next hold
  // 53 + 10 = 63 longs, which the readers take as 11, 17, 10 and 25.
  sessionPutLongs(w, {s.SENSORACCURACY, m.CONFIGURED, m.BANK, m.STEP, m.FACTOR, m.STRENGTH, m.EFFECT, m.EFFECTSTART,
                      m.PENALTYBANDS, s.MAINPOWER, s.AUXPOWER, s.SENSORBANK, s.IMPULSEBANK, s.IMPULSECOST,
                      s.TRANSPORTERBANK, s.TRANSPORTERCOST, s.DEPLOYSTOCK, s.TRACTORBANK, s.TRACTORCOST, s.PULSERBANK,
                      s.PULSERENERGY, s.PULSERDAMAGE, s.PULSERCOUNT, s.DISRUPTORBANK, s.DISRUPTORENERGY,
                      s.DISRUPTORDAMAGE, s.DISRUPTORCOUNT, s.DISRUPTORACCURACY, s.DRONEFITTED, s.DRONEHOLD,
                      s.DRONEDAMAGE, s.DRONESTRENGTH, s.DRONECOUNT, s.DRONESLAUNCHED, s.DRONESTOCKSTART, s.DRONESTOCK,
                      s.DRONESPEED, s.DRONERANGE, s.PLASMABANK, s.PLASMAENERGY, s.PLASMADAMAGE, s.PLASMASTRENGTH,
                      s.PLASMACOUNT, s.PLASMASLAUNCHED, s.PLASMASTOCKSTART, s.PLASMASTOCK, s.PLASMASPEED, s.PLASMARANGE,
                      s.WARPBANK, s.WARPCOST, s.WORLDOBJECT, s.DEFLECTORBANK, s.DEFLECTORCOUNT});
  sessionPutLongs(w, {s.DEFLECTORABSORPTION, s.DEFLECTORRESERVE, s.DEFLECTORRESERVESTART, s.PHOTONBANK, s.PHOTONENERGY,
                      s.PHOTONDAMAGE, s.PHOTONACCURACY, s.DAMCONBANK, s.DAMCONCAPACITY, s.DEFLECTORREPAIRINDEX});

  const ENERGYPOOL& e = s.ENERGY;
  // The bank count goes out ahead of the banks because the reader needs it to know how many
  // triples follow.
  sessionPutLongs(w, {e.TOTAL, e.AVAILABLE, e.BANKCOUNT});
  const int64_t banks = usedEntries(e.BANKCOUNT, GAMEMAXBANKS);
  for (int64_t b = 0; b < banks; ++b) sessionPutLongs(w, {e.BANKS[b].REQUIRED, e.BANKS[b].ALLOCATED, e.BANKS[b].MODE});

  sessionPutLongs(w, {s.DEFLECTOR.REQUIREMENT, s.DEFLECTOR.ALLOCATION, s.DEFLECTOR.OPERATIONAL, s.DEFLECTOR.PENALTYBANDS});
  sessionPutLongs(w, {s.MOVEMENT.SPEED, s.MOVEMENT.ACTIONSLEFT, s.MOVEMENT.LASTWARPSUBTURN, s.MOVEMENT.LASTIMPULSESUBTURN});
  sessionPutLongs(w, {s.REPAIR.BUDGET, s.REPAIR.CARRIED, s.REPAIR.ROSTERCOUNT});
  const int64_t roster = usedEntries(s.REPAIR.ROSTERCOUNT, GAMEMAXROSTER);
  for (int64_t i = 0; i < roster; ++i) sessionPutLong(w, s.REPAIR.ROSTER[i]);
  // Conditions and critical history are written at their full array length without a count, so
  // resizing either array changes the file form and the fixed ship size.
  for (const DEVICECONDITION& c : s.CONDITION) sessionPutLongs(w, {c.INSTALLED, c.RELIABILITY, c.DAMAGE, c.ROSTERSLOT});
  for (int64_t h : s.CRITICALHISTORY) sessionPutLong(w, h);
  for (const FIRECONTROLRECORD& f : s.FIRECONTROL) {
    // The open flag follows the target pairs, so its offset within the record moves with the
    // target count.
    sessionPutFireControl(w, f);
    sessionPutLong(w, f.OPEN);
  }
}

// The appending forms grow the writer's bytes once by what the record takes
// and fill them in place.
static void appendFilled(SESSIONWRITER& w, const SESSIONSPAN& span) {
  // A span not filled to its end means the sizes above and the writers
  // disagree; the bytes would not be a record, so they count as lost.
  if (span.LOST || span.AT != span.END) w.LOST = true;
}

// The size is taken first because the span points into the grown buffer, and growing that buffer
// again would invalidate it. On a loss the added bytes stay in the buffer and only LOST tells the
// caller to discard them; a later good record does not clear it.
void SESSIONWRITEFIRECONTROL(SESSIONWRITER& w, const FIRECONTROLRECORD& record) {
  SESSIONSPAN span = sessionGrow(*w.BYTES, sessionFireControlBytes(record));
  sessionPutFireControl(span, record);
  appendFilled(w, span);
}

// Appends one record on its own, which lets SESSIONDIGESTPARTS digest each ship apart from the
// whole match.
void SESSIONWRITESHIP(SESSIONWRITER& w, const CLONESHIP& s) {
  SESSIONSPAN span = sessionGrow(*w.BYTES, sessionShipBytes(s));
  sessionPutShip(span, s);
  appendFilled(w, span);
}

// ---- Reading --------------------------------------------------------------

// Fields 1 to 22: name, class code, the flags, sensors, masking and power.
bool SESSIONREADSHIPIDENTITY(SESSIONREADER& r, CLONESHIP& s) {
  std::string_view text;
  // The view is stored in the name before the same variable is reused for the class code. The
  // field's capacity is passed as the longest length to accept.
  if (!SESSIONREADTEXT(r, OBJECTNAMETEXT::CAPACITY, text) || !s.NAME.SET(text)) return false;
  if (!SESSIONREADTEXT(r, CLASSCODETEXT::CAPACITY, text) || !s.CLASSCODE.SET(text)) return false;
  // When the bytes run out partway, the fields before the short one are already filled, so after a
  // false the ship must be discarded.
  if (!sessionReadLongs(r, {&s.DEFINED, &s.ROBOT, &s.CLASSCHAR, &s.POSTURE, &s.STRATEGY, &s.CONCEALED, &s.STARBASE,
                     &s.SELFDESTRUCT}))
    return false;
  if (!SESSIONREADDOUBLE(r, s.SENSORRADIUS)) return false;
  SIGNALMASKINGRECORD& m = s.MASKING;
  return sessionReadLongs(r, {&s.SENSORACCURACY, &m.CONFIGURED, &m.BANK, &m.STEP, &m.FACTOR, &m.STRENGTH, &m.EFFECT,
                       &m.EFFECTSTART, &m.PENALTYBANDS, &s.MAINPOWER, &s.AUXPOWER});
}

// Fields 40 to 49.
bool SESSIONREADSHIPDRONE(SESSIONREADER& r, CLONESHIP& s) {
  return sessionReadLongs(r, {&s.DRONEFITTED, &s.DRONEHOLD, &s.DRONEDAMAGE, &s.DRONESTRENGTH, &s.DRONECOUNT,
                       &s.DRONESLAUNCHED, &s.DRONESTOCKSTART, &s.DRONESTOCK, &s.DRONESPEED, &s.DRONERANGE});
}

// Fields 23 to 49: sensor, impulse, transporter, tractor, pulser, disruptor, drones.
bool SESSIONREADSHIPUTILITYBANKS(SESSIONREADER& r, CLONESHIP& s) {
  // The drone values continue straight on in the file and are read only once these 17 longs
  // succeeded; otherwise the position would move off the field that was short.
  return sessionReadLongs(r, {&s.SENSORBANK, &s.IMPULSEBANK, &s.IMPULSECOST, &s.TRANSPORTERBANK, &s.TRANSPORTERCOST,
                       &s.DEPLOYSTOCK, &s.TRACTORBANK, &s.TRACTORCOST, &s.PULSERBANK, &s.PULSERENERGY,
                       &s.PULSERDAMAGE, &s.PULSERCOUNT, &s.DISRUPTORBANK, &s.DISRUPTORENERGY, &s.DISRUPTORDAMAGE,
                       &s.DISRUPTORCOUNT, &s.DISRUPTORACCURACY}) &&
         SESSIONREADSHIPDRONE(r, s);
}

// Fields 50 to 74: plasma, warp, world object, deflector, photon, damage control.
bool SESSIONREADSHIPCOMBATBANKS(SESSIONREADER& r, CLONESHIP& s) {
  return sessionReadLongs(r, {&s.PLASMABANK, &s.PLASMAENERGY, &s.PLASMADAMAGE, &s.PLASMASTRENGTH, &s.PLASMACOUNT,
                       &s.PLASMASLAUNCHED, &s.PLASMASTOCKSTART, &s.PLASMASTOCK, &s.PLASMASPEED, &s.PLASMARANGE,
                       &s.WARPBANK, &s.WARPCOST, &s.WORLDOBJECT, &s.DEFLECTORBANK, &s.DEFLECTORCOUNT,
                       &s.DEFLECTORABSORPTION, &s.DEFLECTORRESERVE, &s.DEFLECTORRESERVESTART, &s.PHOTONBANK,
                       &s.PHOTONENERGY, &s.PHOTONDAMAGE, &s.PHOTONACCURACY, &s.DAMCONBANK, &s.DAMCONCAPACITY,
                       &s.DEFLECTORREPAIRINDEX});
}

bool SESSIONREADSHIPENERGY(SESSIONREADER& r, CLONESHIP& s) {
  ENERGYPOOL& e = s.ENERGY;
  if (!SESSIONREADLONG(r, e.TOTAL) || !SESSIONREADLONG(r, e.AVAILABLE)) return false;
  // The count is stored only if it is within the array, which keeps the loop below in bounds. A
  // count of 65 is refused with the position still on it, and a count of 0 reads no banks and
  // leaves them as the caller zeroed them.
  if (!sessionReadLongInRange(r, 0, GAMEMAXBANKS, e.BANKCOUNT)) return false;
  for (int64_t b = 0; b < e.BANKCOUNT; ++b)
    if (!sessionReadLongs(r, {&e.BANKS[b].REQUIRED, &e.BANKS[b].ALLOCATED, &e.BANKS[b].MODE})) return false;
  return true;
}

bool SESSIONREADSHIPOPERATIONALSTATE(SESSIONREADER& r, CLONESHIP& s) {
  DEFLECTORRECORD& d = s.DEFLECTOR;
  if (!sessionReadLongs(r, {&d.REQUIREMENT, &d.ALLOCATION, &d.OPERATIONAL, &d.PENALTYBANDS})) return false;
  MOVEMENT& m = s.MOVEMENT;
  // The movement fields are 32-bit, so they cannot join a sessionReadLongs list, which takes
  // pointers to 64-bit fields.
  if (!SESSIONREADMOVEMENTVALUE(r, m.SPEED) || !SESSIONREADMOVEMENTVALUE(r, m.ACTIONSLEFT) ||
      !SESSIONREADMOVEMENTVALUE(r, m.LASTWARPSUBTURN) || !SESSIONREADMOVEMENTVALUE(r, m.LASTIMPULSESUBTURN))
    return false;
  REPAIRRECORD& repair = s.REPAIR;
  if (!SESSIONREADLONG(r, repair.BUDGET) || !SESSIONREADLONG(r, repair.CARRIED)) return false;
  if (!sessionReadLongInRange(r, 0, GAMEMAXROSTER, repair.ROSTERCOUNT)) return false;
  // The range is checked entry by entry, so a roster value of 101 stops the read with the position
  // on that very entry.
  for (int64_t i = 0; i < repair.ROSTERCOUNT; ++i)
    if (!sessionReadLongInRange(r, 0, 100, repair.ROSTER[i])) return false;
  for (DEVICECONDITION& c : s.CONDITION)
    if (!sessionReadLongs(r, {&c.INSTALLED, &c.RELIABILITY, &c.DAMAGE, &c.ROSTERSLOT})) return false;
  for (int64_t& h : s.CRITICALHISTORY)
    if (!SESSIONREADLONG(r, h)) return false;
  return true;
}

bool SESSIONREADFIRECONTROL(SESSIONREADER& r, FIRECONTROLRECORD& record) {
  if (!SESSIONREADLONG(r, record.ROUNDSLEFT)) return false;
  // Bounding the count before the loop keeps the indexes into the two target arrays in range.
  if (!sessionReadLongInRange(r, 0, GAMEMAXOBJECTS, record.TARGETCOUNT)) return false;
  for (int64_t t = 0; t < record.TARGETCOUNT; ++t)
    if (!SESSIONREADLONG(r, record.ROUNDS[t]) || !SESSIONREADLONG(r, record.CONTACTCLASS[t])) return false;
  return true;
}

bool SESSIONREADSHIPFIRECONTROL(SESSIONREADER& r, CLONESHIP& s) {
  for (FIRECONTROLRECORD& f : s.FIRECONTROL) {
    const size_t start = r.POSITION;
    // The open flag is read before the rules are checked, so SESSIONFIRECONTROLISVALID sees the
    // complete record.
    if (!SESSIONREADFIRECONTROL(r, f) || !SESSIONREADLONG(r, f.OPEN)) return false;
    // A record that breaks the fire-control rules is refused as a whole, so
    // the reader points at its start.
    if (!SESSIONFIRECONTROLISVALID(f)) {
      // With two targets the record took 8 + 16 + 4 = 28 bytes, and the position goes back by
      // those 28. A read that fails for lack of bytes does not come here and keeps its position at
      // the short field.
      r.POSITION = start;
      return false;
    }
  }
  return true;
}

// The parts run in file order and the first refusal ends the chain, which preserves the position
// it left. True means the fields were read and the checks made along the way held; the ship's
// remaining rules are left to the validation of the whole state.
bool SESSIONREADSHIP(SESSIONREADER& r, CLONESHIP& s) {
  return SESSIONREADSHIPIDENTITY(r, s) && SESSIONREADSHIPUTILITYBANKS(r, s) && SESSIONREADSHIPCOMBATBANKS(r, s) &&
         SESSIONREADSHIPENERGY(r, s) && SESSIONREADSHIPOPERATIONALSTATE(r, s) && SESSIONREADSHIPFIRECONTROL(r, s);
}
