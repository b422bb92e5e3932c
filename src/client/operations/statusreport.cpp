// The operations status report (see statusreport.h).
#include "client/operations/statusreport.h"

#include "rules/rules.h"

namespace {

// Main power first, the hull last; CIC is never listed.
constexpr int64_t SYSTEMORDER[OPERATIONSSTATUSSYSTEMROWS] = {2, 3, 0, 1, 4, 7, 11, 12, 13, 8, 14, 15, 6, 5, 16, 9};

// A device that draws its power from a bank is fitted only with that bank
// in the pool, and drones only with a launcher: the energy screen calls any
// other "not fitted", so the status list does not rate it as working. The
// transit drive is the exception, a ship that needs no power for it still
// has one.
bool fitted(const CLONESHIP& ship, int64_t kind) {
  // Drones go by the ship's own fitted mark and never reach the bank test.
  if (kind == DRONES) return ship.DRONEFITTED != 0;
  if (kind == MAINPOWER || kind == AUXILIARYPOWER || kind == HULLSTRUCTURE || kind == WARPDRIVE) return true;
  const int64_t bank = OPERATIONSSTATUSBANKINDEX(ship, kind);
  // Capping the count keeps the comparison within the bank array; a negative count leaves every
  // bank device unfitted.
  const int64_t banks = ship.ENERGY.BANKCOUNT < GAMEMAXBANKS ? ship.ENERGY.BANKCOUNT : GAMEMAXBANKS;
  return bank >= 0 && bank < banks;
}

}  // namespace

// Indices become -1, unlike the 0 of a new record, which would name the first ship. The dialog's
// range check therefore rejects a cleared report.
void OPERATIONSSTATUSCLEAR(OPERATIONSSTATUSREPORTRECORD& report) {
  report.SHIPINDEX = -1;
  report.WORLDOBJECTINDEX = -1;
  report.SHIPNAME.clear();
  report.COMBATSCORE = 0;
  report.SYSTEMROWCOUNT = 0;
  for (OPERATIONSSTATUSSYSTEM& row : report.SYSTEMROWS) row = OPERATIONSSTATUSSYSTEM{};
  report.SCOREROWCOUNT = 0;
  for (OPERATIONSSTATUSSCORE& row : report.SCOREROWS) {
    row.SHIPINDEX = -1;
    row.WORLDOBJECTINDEX = -1;
    row.SHIPNAME.clear();
    row.COMBATSCORE = 0;
  }
}

// Turns a display position into a device kind: position 0 gives kind 2 and position 15 gives kind
// 9. The output is untouched when the position is out of range.
bool OPERATIONSSTATUSKINDAT(int64_t position, int64_t& kind) {
  if (position < 0 || position >= OPERATIONSSTATUSSYSTEMROWS) return false;
  kind = SYSTEMORDER[position];
  return true;
}

int64_t OPERATIONSSTATUSBANKINDEX(const CLONESHIP& ship, int64_t kind) {
  // The same banks the sensor report reads.
  return GAMESENSORREPORTCONDITIONBANKINDEX(ship, kind);
}

// Main and auxiliary power give the output left after damage, drones their stock, the other
// devices the power allocated to their bank. On false the value is 0 and the row is shown without
// one, which is not an error for the report.
bool OPERATIONSSTATUSREADCURRENTVALUE(const CLONESHIP& ship, int64_t kind, int64_t& value) {
  value = 0;
  if (kind == MAINPOWER || kind == AUXILIARYPOWER) {
    const DEVICECONDITION& c = ship.CONDITION[kind];
    const int64_t source = kind == MAINPOWER ? ship.MAINPOWER : ship.AUXPOWER;
    int64_t available = 0;
    if (!ENERGYCALCULATEAVAILABLEPOWER(source, c.DAMAGE, c.INSTALLED, available)) return false;
    value = available;
    return true;
  }
  if (kind == DRONES) {
    if (ship.DRONEFITTED == 0) return false;
    value = ship.DRONESTOCK;
    return true;
  }
  // The hull has a condition but no current value.
  if (kind == HULLSTRUCTURE) return false;
  const int64_t bank = OPERATIONSSTATUSBANKINDEX(ship, kind);
  const ENERGYPOOL& pool = ship.ENERGY;
  // A transit drive without a bank ends here: it is listed with its percentage but with an empty
  // value.
  if (pool.BANKCOUNT < 0 || pool.BANKCOUNT > GAMEMAXBANKS || bank < 0 || bank >= pool.BANKCOUNT) return false;
  value = pool.BANKS[bank].ALLOCATED;
  return true;
}

// True means the kind was dealt with, not that a row was added: a device that is absent or not
// fitted is skipped with true. False stops the whole build.
bool OPERATIONSSTATUSADDSYSTEM(const CLONESHIP& ship, int64_t kind, OPERATIONSSTATUSREPORTRECORD& report) {
  if (report.SYSTEMROWCOUNT < 0 || report.SYSTEMROWCOUNT >= OPERATIONSSTATUSSYSTEMROWS) return false;
  if (kind < 0 || kind >= GAMEDEVICEKINDS) return false;
  if (ship.CONDITION[kind].INSTALLED == 0 || !fitted(ship, kind)) return true;
  int64_t percent = 0;
  if (!DEVICECONDITIONGETOPERATIONALPERCENT(ship.CONDITION, kind, percent)) return false;
  int64_t value = 0;
  const bool has = OPERATIONSSTATUSREADCURRENTVALUE(ship, kind, value);
  // The row is written at the old count and the count raised afterwards, so it covers finished
  // rows only.
  report.SYSTEMROWS[report.SYSTEMROWCOUNT] = OPERATIONSSTATUSSYSTEM{kind, percent, has ? -1 : 0, value};
  report.SYSTEMROWCOUNT += 1;
  return true;
}

// Clears the record first, so a failure cannot leave rows of an earlier report. Names and numbers
// are copied, and later changes in the match do not reach the open dialog.
bool OPERATIONSSTATUSBUILD(const GAMESTATE& match, OPERATIONSSTATUSREPORTRECORD& report) {
  OPERATIONSSTATUSCLEAR(report);
  if (match.SHIPCOUNT < 0 || match.SHIPCOUNT > GAMEMAXSHIPS) return false;
  const int64_t ship = OPERATIONSGETACTIVEPARTICIPANT(match.OPERATIONS, match);
  if (ship < 0 || ship >= match.SHIPCOUNT || !GAMEISSHIPACTIVE(match, ship)) return false;
  const CLONESHIP& s = match.SHIPS[ship];
  report.SHIPINDEX = ship;
  report.WORLDOBJECTINDEX = s.WORLDOBJECT;
  report.SHIPNAME = s.NAME.STR();
  report.COMBATSCORE = GAMEGETCOMBATSCOREFORSHIP(match, ship);
  // Each position adds at most one row, so the table cannot overflow from a cleared start.
  for (int64_t position = 0; position < OPERATIONSSTATUSSYSTEMROWS; ++position) {
    int64_t kind = 0;
    if (!OPERATIONSSTATUSKINDAT(position, kind) || !OPERATIONSSTATUSADDSYSTEM(s, kind, report)) return false;
  }
  // Ships that are no longer active are listed too, so score row j belongs to ship j.
  for (int64_t j = 0; j < match.SHIPCOUNT; ++j) {
    // Tested before the row is touched: the thirtieth ship takes index 29, and one more would fail
    // the build.
    if (report.SCOREROWCOUNT > OPERATIONSSTATUSSCOREROWS - 1) return false;
    const CLONESHIP& o = match.SHIPS[j];
    OPERATIONSSTATUSSCORE& row = report.SCOREROWS[report.SCOREROWCOUNT];
    row.SHIPINDEX = j;
    row.WORLDOBJECTINDEX = o.WORLDOBJECT;
    row.SHIPNAME = o.NAME.STR();
    row.COMBATSCORE = GAMEGETCOMBATSCOREFORSHIP(match, j);
    report.SCOREROWCOUNT += 1;
  }
  return true;
}
