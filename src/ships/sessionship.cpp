// One ship record of the session file. The fields follow CLONESHIP's own
// order, except that the five fire controls come last; counted arrays (banks,
// roster entries, fire-control targets) carry only their used entries.
// Shortest record: 730 bytes plus the name and class code; longest: 3,050.
#include "ships/session.h"
#include "ships/sessionbytes.h"

static void writeLongs(SESSIONWRITER& w, std::initializer_list<int64_t> values) {
  for (int64_t v : values) SESSIONWRITELONG(w, v);
}

void SESSIONWRITEFIRECONTROL(SESSIONWRITER& w, const FIRECONTROLRECORD& record) {
  SESSIONWRITELONG(w, record.ROUNDSLEFT);
  SESSIONWRITELONG(w, record.TARGETCOUNT);
  // A valid record has 0..30 targets; the clamp only keeps a bad one inside the arrays.
  const int64_t count = record.TARGETCOUNT < 0 ? 0 : (record.TARGETCOUNT > GAMEMAXOBJECTS ? GAMEMAXOBJECTS : record.TARGETCOUNT);
  for (int64_t t = 0; t < count; ++t) {
    SESSIONWRITELONG(w, record.ROUNDS[t]);
    SESSIONWRITELONG(w, record.CONTACTCLASS[t]);
  }
}

void SESSIONWRITESHIP(SESSIONWRITER& w, const CLONESHIP& s) {
  SESSIONWRITETEXT(w, s.NAME.VIEW());
  SESSIONWRITETEXT(w, s.CLASSCODE.VIEW());
  writeLongs(w, {s.DEFINED, s.ROBOT, s.CLASSCHAR, s.POSTURE, s.STRATEGY, s.CONCEALED, s.STARBASE, s.SELFDESTRUCT});
  sessionWriteDouble(w, s.SENSORRADIUS);
  const SIGNALMASKINGRECORD& m = s.MASKING;
  writeLongs(w, {s.SENSORACCURACY, m.CONFIGURED, m.BANK, m.STEP, m.FACTOR, m.STRENGTH, m.EFFECT, m.EFFECTSTART,
                 m.PENALTYBANDS, s.MAINPOWER, s.AUXPOWER, s.SENSORBANK, s.IMPULSEBANK, s.IMPULSECOST,
                 s.TRANSPORTERBANK, s.TRANSPORTERCOST, s.DEPLOYSTOCK, s.TRACTORBANK, s.TRACTORCOST, s.PULSERBANK,
                 s.PULSERENERGY, s.PULSERDAMAGE, s.PULSERCOUNT, s.DISRUPTORBANK, s.DISRUPTORENERGY,
                 s.DISRUPTORDAMAGE, s.DISRUPTORCOUNT, s.DISRUPTORACCURACY, s.DRONEFITTED, s.DRONEHOLD,
                 s.DRONEDAMAGE, s.DRONESTRENGTH, s.DRONECOUNT, s.DRONESLAUNCHED, s.DRONESTOCKSTART, s.DRONESTOCK,
                 s.DRONESPEED, s.DRONERANGE, s.PLASMABANK, s.PLASMAENERGY, s.PLASMADAMAGE, s.PLASMASTRENGTH,
                 s.PLASMACOUNT, s.PLASMASLAUNCHED, s.PLASMASTOCKSTART, s.PLASMASTOCK, s.PLASMASPEED, s.PLASMARANGE,
                 s.WARPBANK, s.WARPCOST, s.WORLDOBJECT, s.DEFLECTORBANK, s.DEFLECTORCOUNT});
  writeLongs(w, {s.DEFLECTORABSORPTION, s.DEFLECTORRESERVE, s.DEFLECTORRESERVESTART, s.PHOTONBANK, s.PHOTONENERGY,
                 s.PHOTONDAMAGE, s.PHOTONACCURACY, s.DAMCONBANK, s.DAMCONCAPACITY, s.DEFLECTORREPAIRINDEX});

  const ENERGYPOOL& e = s.ENERGY;
  writeLongs(w, {e.TOTAL, e.AVAILABLE, e.BANKCOUNT});
  const int64_t banks = e.BANKCOUNT < 0 ? 0 : (e.BANKCOUNT > GAMEMAXBANKS ? GAMEMAXBANKS : e.BANKCOUNT);
  for (int64_t b = 0; b < banks; ++b) writeLongs(w, {e.BANKS[b].REQUIRED, e.BANKS[b].ALLOCATED, e.BANKS[b].MODE});

  writeLongs(w, {s.DEFLECTOR.REQUIREMENT, s.DEFLECTOR.ALLOCATION, s.DEFLECTOR.OPERATIONAL, s.DEFLECTOR.PENALTYBANDS});
  writeLongs(w, {s.MOVEMENT.SPEED, s.MOVEMENT.ACTIONSLEFT, s.MOVEMENT.LASTWARPSUBTURN, s.MOVEMENT.LASTIMPULSESUBTURN});
  writeLongs(w, {s.REPAIR.BUDGET, s.REPAIR.CARRIED, s.REPAIR.ROSTERCOUNT});
  const int64_t roster =
      s.REPAIR.ROSTERCOUNT < 0 ? 0 : (s.REPAIR.ROSTERCOUNT > GAMEMAXROSTER ? GAMEMAXROSTER : s.REPAIR.ROSTERCOUNT);
  for (int64_t i = 0; i < roster; ++i) SESSIONWRITELONG(w, s.REPAIR.ROSTER[i]);
  for (const DEVICECONDITION& c : s.CONDITION) writeLongs(w, {c.INSTALLED, c.RELIABILITY, c.DAMAGE, c.ROSTERSLOT});
  for (int64_t h : s.CRITICALHISTORY) SESSIONWRITELONG(w, h);
  for (const FIRECONTROLRECORD& f : s.FIRECONTROL) {
    SESSIONWRITEFIRECONTROL(w, f);
    SESSIONWRITELONG(w, f.OPEN);
  }
}

// ---- Reading --------------------------------------------------------------

// Fields 1 to 22: name, class code, the flags, sensors, masking and power.
bool SESSIONREADSHIPIDENTITY(SESSIONREADER& r, CLONESHIP& s) {
  std::string_view text;
  if (!SESSIONREADTEXT(r, OBJECTNAMETEXT::CAPACITY, text) || !s.NAME.SET(text)) return false;
  if (!SESSIONREADTEXT(r, CLASSCODETEXT::CAPACITY, text) || !s.CLASSCODE.SET(text)) return false;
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
  if (!sessionReadLongInRange(r, 0, GAMEMAXBANKS, e.BANKCOUNT)) return false;
  for (int64_t b = 0; b < e.BANKCOUNT; ++b)
    if (!sessionReadLongs(r, {&e.BANKS[b].REQUIRED, &e.BANKS[b].ALLOCATED, &e.BANKS[b].MODE})) return false;
  return true;
}

bool SESSIONREADSHIPOPERATIONALSTATE(SESSIONREADER& r, CLONESHIP& s) {
  DEFLECTORRECORD& d = s.DEFLECTOR;
  if (!sessionReadLongs(r, {&d.REQUIREMENT, &d.ALLOCATION, &d.OPERATIONAL, &d.PENALTYBANDS})) return false;
  MOVEMENT& m = s.MOVEMENT;
  if (!SESSIONREADMOVEMENTVALUE(r, m.SPEED) || !SESSIONREADMOVEMENTVALUE(r, m.ACTIONSLEFT) ||
      !SESSIONREADMOVEMENTVALUE(r, m.LASTWARPSUBTURN) || !SESSIONREADMOVEMENTVALUE(r, m.LASTIMPULSESUBTURN))
    return false;
  REPAIRRECORD& repair = s.REPAIR;
  if (!SESSIONREADLONG(r, repair.BUDGET) || !SESSIONREADLONG(r, repair.CARRIED)) return false;
  if (!sessionReadLongInRange(r, 0, GAMEMAXROSTER, repair.ROSTERCOUNT)) return false;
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
  if (!sessionReadLongInRange(r, 0, GAMEMAXOBJECTS, record.TARGETCOUNT)) return false;
  for (int64_t t = 0; t < record.TARGETCOUNT; ++t)
    if (!SESSIONREADLONG(r, record.ROUNDS[t]) || !SESSIONREADLONG(r, record.CONTACTCLASS[t])) return false;
  return true;
}

bool SESSIONREADSHIPFIRECONTROL(SESSIONREADER& r, CLONESHIP& s) {
  for (FIRECONTROLRECORD& f : s.FIRECONTROL) {
    const size_t start = r.POSITION;
    if (!SESSIONREADFIRECONTROL(r, f) || !SESSIONREADLONG(r, f.OPEN)) return false;
    // A record that breaks the fire-control rules is refused as a whole, so
    // the reader points at its start.
    if (!SESSIONFIRECONTROLISVALID(f)) {
      r.POSITION = start;
      return false;
    }
  }
  return true;
}

bool SESSIONREADSHIP(SESSIONREADER& r, CLONESHIP& s) {
  return SESSIONREADSHIPIDENTITY(r, s) && SESSIONREADSHIPUTILITYBANKS(r, s) && SESSIONREADSHIPCOMBATBANKS(r, s) &&
         SESSIONREADSHIPENERGY(r, s) && SESSIONREADSHIPOPERATIONALSTATE(r, s) && SESSIONREADSHIPFIRECONTROL(r, s);
}
