// Residual damage: the points of a hit that get through masking and
// deflectors, turned into device damage one point at a time. A primary roll
// picks a target code; most codes damage one device by an amount that its
// reliability and a second roll decide; one band sends the point to a
// secondary roll over the weapons and the sensors, one band to a critical hit
// that may destroy the ship, and one band (like an unfitted device) makes the
// point roll again, at most 50 times. Every roll comes from the earlier
// game's generator in a fixed order.
//
// The resolution of one hit is a small record driven by step procedures that
// return a step code. Refusals are step code 0 (or 8 for a target code that
// names no device), or false, without a message. A ship-level step whose
// roster synchronisation fails puts the ship's conditions, deflector and
// repair records, the resolution record and the generator words back; a
// rejected critical puts the whole match back; every other failure leaves
// what it wrote to the caller's snapshot. A hit whose resolution runs past
// 100,000 steps fails as a whole.
#pragma once
#include "rules/records.h"

// Resolution stages.
enum RESIDUALSTAGE : int64_t {
  RESIDUALSTAGE_PRIMARY = 1,
  RESIDUALSTAGE_SECONDARY = 2,
  RESIDUALSTAGE_CRITICAL = 3,
  RESIDUALSTAGE_DESTROYED = 4,
  RESIDUALSTAGE_COMPLETE = 5,
};

// Step codes returned by every advance.
enum RESIDUALSTEP : int64_t {
  RESIDUALSTEP_FAILED = 0,
  RESIDUALSTEP_RETRY = 1,      // the same point rolls again
  RESIDUALSTEP_SECONDARY = 2,  // the point waits for a secondary roll
  RESIDUALSTEP_DAMAGED = 3,    // point finished, a device damaged, points remain
  RESIDUALSTEP_WASTED = 4,     // point dropped after 50 failed attempts, points remain
  RESIDUALSTEP_CRITICAL = 5,
  RESIDUALSTEP_DESTROYED = 6,
  RESIDUALSTEP_COMPLETE = 7,   // all points finished
  RESIDUALSTEP_NODEVICE = 8,   // a target code without a device
};

constexpr int64_t RESIDUALMAXRETRIES = 50;
constexpr int64_t RESIDUALMAXSTEPS = 100000;

// The resolution of one hit; it lives only while the hit is resolved.
struct RESIDUALRESOLUTION {
  int64_t STAGE = 0;
  int64_t TOTAL = 0;
  int64_t REMAINING = 0;
  int64_t RETRIES = 0;           // failed attempts of the current point, 0..49
  int64_t DAMAGING = 0;          // finished points that damaged a device
  int64_t WASTED = 0;            // finished points dropped after 50 failed attempts
  int64_t CARRYDELTA = 0;        // -5..4, carried into the secondary stage
  int64_t CRITICALPREPARED = 0;  // -1: the current point's critical is prepared
  int64_t CRITICALDESTROYS = 0;  // -1: the prepared critical destroys the ship
  int64_t LASTDAMAGED = 0;       // -1: the last step damaged a device
  int64_t LASTTARGET = 0;        // target code of the last step, -1 none
  int64_t LASTKIND = 0;          // device kind the last damaging step hit
};

// The target code of a primary roll 0..98, of a secondary roll 0..3, and the
// spread of a delta roll 0..9 (roll - 5); false with -1 (delta 0) otherwise.
[[nodiscard]] bool RESIDUALDAMAGESELECTPRIMARY(int64_t roll, int64_t& code);
[[nodiscard]] bool RESIDUALDAMAGESELECTWEAPONGROUP(int64_t roll, int64_t& code);
[[nodiscard]] bool RESIDUALDAMAGECALCULATEDELTA(int64_t roll, int64_t& delta);

// Every field 0, LASTTARGET -1.
void RESIDUALDAMAGERESOLUTIONCLEAR(RESIDUALRESOLUTION& record);
// A resolution of `points` in stage 1 (stage 5 when there are none); false
// for a negative count.
[[nodiscard]] bool RESIDUALDAMAGERESOLUTIONINITIALIZE(RESIDUALRESOLUTION& record, int64_t points);
// The whole record, and the conditions of its stage alone.
[[nodiscard]] bool RESIDUALDAMAGERESOLUTIONSTATEISVALID(const RESIDUALRESOLUTION& record);
[[nodiscard]] bool RESIDUALDAMAGERESOLUTIONSTAGEISVALID(const RESIDUALRESOLUTION& record);

// Steps on the record and the ship's 17 conditions; each returns a step code.
// An unfitted secondary target counts as a failed attempt of the point like
// an unfitted primary one, so a ship without any of the four secondary
// devices wastes the point after 50 rolls instead of rolling for ever.
[[nodiscard]] int64_t RESIDUALDAMAGERESOLUTIONADVANCEPRIMARY(RESIDUALRESOLUTION& record,
                                               DEVICECONDITION (&conditions)[GAMEDEVICEKINDS], int64_t primaryRoll,
                                               int64_t deltaRoll);
[[nodiscard]] int64_t RESIDUALDAMAGERESOLUTIONADVANCESECONDARY(RESIDUALRESOLUTION& record,
                                                 DEVICECONDITION (&conditions)[GAMEDEVICEKINDS],
                                                 int64_t secondaryRoll);
// Draws what the stage needs (primary: bound 99 then bound 10; secondary:
// bound 4; later stages nothing) and advances; the words are put back on 0.
[[nodiscard]] int64_t RESIDUALDAMAGERESOLUTIONADVANCERANDOM(RESIDUALRESOLUTION& record,
                                              DEVICECONDITION (&conditions)[GAMEDEVICEKINDS], RANDOMWORDS& words);
[[nodiscard]] int64_t RESIDUALDAMAGERESOLUTIONFINISHPOINT(RESIDUALRESOLUTION& record, int64_t damaged);
[[nodiscard]] int64_t RESIDUALDAMAGERESOLUTIONRETRYPRIMARY(RESIDUALRESOLUTION& record);
[[nodiscard]] bool RESIDUALDAMAGERESOLUTIONPREPARECRITICAL(RESIDUALRESOLUTION& record, int64_t destroys);
// Finishes the critical point as damaging; a breach or a prepared destroying
// critical ends the resolution in stage 4 with code 6.
[[nodiscard]] int64_t RESIDUALDAMAGERESOLUTIONCOMPLETECRITICAL(RESIDUALRESOLUTION& record, int64_t breach);

// Resolves every residual point of one hit on an active ship with the
// caller's generator words. True with lastCode 7 when all points were
// resolved, true with destroyed -1 and lastCode 6 when the ship was
// destroyed (and removed from play), false otherwise. No points: true with
// no draw.
[[nodiscard]] bool GAMERESOLVERANDOMRESIDUALPOINTS(GAMESTATE& game, int64_t ship, int64_t points, RANDOMWORDS& words,
                                     int64_t& destroyed, int64_t& lastCode);

// One ship-level step with its own draws, or with given rolls (no rule calls
// the two given-roll forms); the repair roster and the deflector record
// follow a damaging step.
[[nodiscard]] int64_t GAMEADVANCERESIDUALDAMAGERANDOM(GAMESTATE& game, int64_t ship, RESIDUALRESOLUTION& record,
                                        RANDOMWORDS& words);
[[nodiscard]] int64_t GAMEADVANCERESIDUALDAMAGEPRIMARY(GAMESTATE& game, int64_t ship, RESIDUALRESOLUTION& record,
                                         int64_t primaryRoll, int64_t deltaRoll);
[[nodiscard]] int64_t GAMEADVANCERESIDUALDAMAGESECONDARY(GAMESTATE& game, int64_t ship, RESIDUALRESOLUTION& record,
                                           int64_t secondaryRoll);

// The critical step with a roll 0..13, inside a copy of the whole match that
// a rejection puts back; and its random form (one draw of bound 14, plus 25
// speaker draws when the step gave the photon launcher its critical and the
// earlier game's sound is on).
[[nodiscard]] int64_t GAMEADVANCERESIDUALDAMAGECRITICAL(GAMESTATE& game, int64_t ship, RESIDUALRESOLUTION& record, int64_t roll);
[[nodiscard]] int64_t GAMEADVANCERESIDUALDAMAGECRITICALRANDOM(GAMESTATE& game, int64_t ship, RESIDUALRESOLUTION& record,
                                                RANDOMWORDS& words);

// After a damaging step: the repair roster follows the conditions, and the
// deflector record's operational percent follows a hit on the deflectors.
[[nodiscard]] bool GAMESYNCHRONIZERESIDUALRESOLUTION(CLONESHIP& ship, const RESIDUALRESOLUTION& record);

// One primary or secondary target applied to an active ship, with the
// roster and deflector follow-up of a damaging hit; results as the device
// hit (DEVICEHITRESULT), 0 when the follow-up fails (the conditions are then
// put back). No rule calls them.
[[nodiscard]] int64_t GAMEAPPLYRESIDUALDAMAGE(GAMESTATE& game, int64_t ship, int64_t code, int64_t delta);
[[nodiscard]] int64_t GAMEAPPLYSECONDARYRESIDUALDAMAGE(GAMESTATE& game, int64_t ship, int64_t code, int64_t delta, int64_t& kind);
