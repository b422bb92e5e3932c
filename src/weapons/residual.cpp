// Residual damage resolution: the record steps and the ship-level steps.
#include "weapons/residual.h"
#include "weapons/residualreference.h"

#include <cstring>

#include "rules/commands.h"
#include "rules/gamestate.h"
#include "rules/random.h"
#include "rules/removal.h"
#include "rules/status.h"
#include "weapons/criticals.h"
#include "weapons/criticalsinternal.h"
#include "weapons/devices.h"
#include "weapons/effects.h"

// Primary codes by the highest roll that gives them: 0 critical, 5 secondary,
// 14 no device, the rest one device each.
static constexpr int64_t PRIMARYBANDTOP[] = {1, 5, 10, 13, 20, 27, 34, 40, 49, 62, 67, 72, 77, 90, 98};
static constexpr int64_t PRIMARYCRITICAL = 0;
static constexpr int64_t PRIMARYSECONDARY = 5;
static constexpr int64_t PRIMARYNODEVICE = 14;
// Secondary rolls 0..3: photon torpedoes, disruptors, plasma torpedoes, sensors.
static constexpr int64_t SECONDARYCODES[] = {15, 16, 17, 2};
// One past the last entry of PRIMARYBANDTOP (98). The table search has no bounds check of its own,
// so this bound and the table must change together.
static constexpr int64_t PRIMARYBOUND = 99;
static constexpr int64_t DELTABOUND = 10;
static constexpr int64_t SECONDARYBOUND = 4;
static constexpr int64_t DELTAOFFSET = 5;
// The highest code in SECONDARYCODES. The primary codes end at 14, so LASTTARGET runs from -1
// (nothing rolled yet) to 17.
static constexpr int64_t LASTTARGETHIGHEST = 17;
static constexpr int64_t LASTKINDHIGHEST = 15;
static constexpr int64_t SPEAKERDRAWS = 25;  // the earlier game beeped before each critical roll
static constexpr int64_t PHOTONCRITICAL = 0;  // history entry whose first critical also beeps

// Flags are compared with exactly 0 and VDTRUE, so a record holding another nonzero value is
// refused instead of being read as true.
static bool isFlag(int64_t value) { return value == 0 || value == VDTRUE; }

// Finds the first band whose top is not below the roll. Roll 1 stops at once with code 0, roll 2
// passes the top 1 and gives code 1, and roll 27 gives code 5, the secondary roll. The range check
// comes first because a roll of 99 would run past the end of the table.
bool RESIDUALDAMAGESELECTPRIMARY(int64_t roll, int64_t& code) {
  code = -1;
  if (roll < 0 || roll >= PRIMARYBOUND) return false;
  code = 0;
  while (roll > PRIMARYBANDTOP[code]) ++code;
  return true;
}

// An out-of-range roll gives -1, which the return value turns into a refusal. This works because
// no entry of SECONDARYCODES is negative.
bool RESIDUALDAMAGESELECTWEAPONGROUP(int64_t roll, int64_t& code) {
  code = roll >= 0 && roll < SECONDARYBOUND ? SECONDARYCODES[roll] : -1;
  return code >= 0;
}

// Shifts a roll of 0..9 to a spread of -5..4, so roll 0 gives -5 and roll 9 gives 4. A refused
// roll leaves 0, which is also the valid result of roll 5, so callers must test the return value.
bool RESIDUALDAMAGECALCULATEDELTA(int64_t roll, int64_t& delta) {
  delta = 0;
  if (roll < 0 || roll >= DELTABOUND) return false;
  delta = roll - DELTAOFFSET;
  return true;
}

void RESIDUALDAMAGERESOLUTIONCLEAR(RESIDUALRESOLUTION& record) {
  record = RESIDUALRESOLUTION{};
  // Zero is the code of a critical, so "no target yet" needs a value of its own.
  record.LASTTARGET = -1;
}

// A negative count is refused but still leaves a cleared record. Zero points start out COMPLETE,
// because the PRIMARY stage is valid only with at least one point remaining.
bool RESIDUALDAMAGERESOLUTIONINITIALIZE(RESIDUALRESOLUTION& record, int64_t points) {
  RESIDUALDAMAGERESOLUTIONCLEAR(record);
  if (points < 0) return false;
  record.TOTAL = points;
  record.REMAINING = points;
  record.STAGE = points == 0 ? RESIDUALSTAGE_COMPLETE : RESIDUALSTAGE_PRIMARY;
  return true;
}

// Each stage allows only the leftovers that belong to it: a spread is carried only in SECONDARY,
// and the critical flags are set only in CRITICAL, where a destroying result also needs the
// prepared flag. DESTROYED is the one finished stage that may still have points remaining.
bool RESIDUALDAMAGERESOLUTIONSTAGEISVALID(const RESIDUALRESOLUTION& r) {
  const bool noCritical = r.CRITICALPREPARED == 0 && r.CRITICALDESTROYS == 0;
  switch (r.STAGE) {
    case RESIDUALSTAGE_PRIMARY:
      return r.REMAINING >= 1 && r.CARRYDELTA == 0 && noCritical;
    case RESIDUALSTAGE_SECONDARY:
      return r.REMAINING >= 1 && noCritical && r.CARRYDELTA >= -DELTAOFFSET &&
             r.CARRYDELTA < DELTABOUND - DELTAOFFSET;
    case RESIDUALSTAGE_CRITICAL:
      return r.REMAINING >= 1 && r.CARRYDELTA == 0 && (r.CRITICALDESTROYS == 0 || r.CRITICALPREPARED != 0);
    case RESIDUALSTAGE_DESTROYED:
      return r.RETRIES == 0 && r.CARRYDELTA == 0 && noCritical;
    case RESIDUALSTAGE_COMPLETE:
      return r.REMAINING == 0 && r.RETRIES == 0 && r.CARRYDELTA == 0 && noCritical;
    default:
      return false;
  }
}

// Every finished point is either damaging or wasted. With TOTAL 10, REMAINING 4 and DAMAGING 5,
// WASTED must be 1. The checks on REMAINING come first so that the differences cannot go negative
// or overflow, and WASTED is compared with a difference so that no unchecked sum is formed.
bool RESIDUALDAMAGERESOLUTIONSTATEISVALID(const RESIDUALRESOLUTION& r) {
  if (r.REMAINING < 0 || r.TOTAL < r.REMAINING) return false;
  const int64_t finished = r.TOTAL - r.REMAINING;
  if (r.DAMAGING < 0 || r.WASTED < 0 || r.DAMAGING > finished || r.WASTED != finished - r.DAMAGING) return false;
  if (r.RETRIES < 0 || r.RETRIES >= RESIDUALMAXRETRIES) return false;
  if (!isFlag(r.LASTDAMAGED) || !isFlag(r.CRITICALPREPARED) || !isFlag(r.CRITICALDESTROYS)) return false;
  if (r.LASTTARGET < -1 || r.LASTTARGET > LASTTARGETHIGHEST) return false;
  if (r.LASTKIND < 0 || r.LASTKIND > LASTKINDHIGHEST) return false;
  return RESIDUALDAMAGERESOLUTIONSTAGEISVALID(r);
}

// A point is under way in stages 1 to 3; only then can it finish or fail.
static bool pointUnderWay(const RESIDUALRESOLUTION& r) {
  return RESIDUALDAMAGERESOLUTIONSTATEISVALID(r) && r.STAGE >= RESIDUALSTAGE_PRIMARY &&
         r.STAGE <= RESIDUALSTAGE_CRITICAL;
}

// The one place where a point is counted off. It works from any of the three open stages and
// returns COMPLETE for the last point whether or not that point did damage, so a caller that needs
// to know must read LASTDAMAGED.
int64_t RESIDUALDAMAGERESOLUTIONFINISHPOINT(RESIDUALRESOLUTION& r, int64_t damaged) {
  if (!pointUnderWay(r) || !isFlag(damaged)) return RESIDUALSTEP_FAILED;
  r.LASTDAMAGED = damaged;
  if (damaged != 0) {
    r.DAMAGING += 1;
  } else {
    r.WASTED += 1;
  }
  r.REMAINING -= 1;
  // Everything that belongs to the finished point is cleared before the stage changes. A leftover
  // spread or critical flag would make the record invalid in PRIMARY or COMPLETE, and the next
  // step would refuse it.
  r.RETRIES = 0;
  r.CARRYDELTA = 0;
  r.CRITICALPREPARED = 0;
  r.CRITICALDESTROYS = 0;
  if (r.REMAINING == 0) {
    r.STAGE = RESIDUALSTAGE_COMPLETE;
    return RESIDUALSTEP_COMPLETE;
  }
  r.STAGE = RESIDUALSTAGE_PRIMARY;
  return damaged != 0 ? RESIDUALSTEP_DAMAGED : RESIDUALSTEP_WASTED;
}

// One failed attempt of the current point: the 50th drops it, any earlier
// one leaves it in its stage with `stayCode`.
static int64_t failAttempt(RESIDUALRESOLUTION& r, int64_t stayCode) {
  if (!pointUnderWay(r)) return RESIDUALSTEP_FAILED;
  // RETRIES is reset only when a point finishes, so primary and secondary failures of one point
  // add up: 30 in the primary stage and 20 in the secondary stage drop it. The dropped point
  // counts as wasted, and the result is then WASTED or COMPLETE instead of `stayCode`.
  if (r.RETRIES + 1 >= RESIDUALMAXRETRIES) {
    return RESIDUALDAMAGERESOLUTIONFINISHPOINT(r, VDFALSE);
  }
  r.RETRIES += 1;
  return stayCode;
}

int64_t RESIDUALDAMAGERESOLUTIONRETRYPRIMARY(RESIDUALRESOLUTION& record) {
  return failAttempt(record, RESIDUALSTEP_RETRY);
}

// Takes one pair of rolls for the current point. Both rolls are checked before the record or a
// condition is touched. The point then finishes on a damaged device, moves to the critical or
// secondary stage, or stays in PRIMARY for a new pair of rolls.
int64_t RESIDUALDAMAGERESOLUTIONADVANCEPRIMARY(RESIDUALRESOLUTION& r, DEVICECONDITION (&conditions)[GAMEDEVICEKINDS],
                                               int64_t primaryRoll, int64_t deltaRoll) {
  if (!RESIDUALDAMAGERESOLUTIONSTATEISVALID(r) || r.STAGE != RESIDUALSTAGE_PRIMARY) return RESIDUALSTEP_FAILED;
  int64_t code = -1, delta = 0;
  if (!RESIDUALDAMAGESELECTPRIMARY(primaryRoll, code) || !RESIDUALDAMAGECALCULATEDELTA(deltaRoll, delta))
    return RESIDUALSTEP_FAILED;
  // Cleared for every outcome that does no damage, since the ship-level steps read this flag to
  // decide whether the roster and deflectors need an update. FINISHPOINT sets it again on a hit.
  r.LASTDAMAGED = 0;
  if (code == PRIMARYCRITICAL) {
    r.LASTTARGET = code;
    r.STAGE = RESIDUALSTAGE_CRITICAL;
    return RESIDUALSTEP_CRITICAL;
  }
  if (code == PRIMARYSECONDARY) {
    r.LASTTARGET = code;
    r.CARRYDELTA = delta;  // the secondary hit takes this point's spread, however often it rolls
    r.STAGE = RESIDUALSTAGE_SECONDARY;
    return RESIDUALSTEP_SECONDARY;
  }
  if (code == PRIMARYNODEVICE) {
    r.LASTTARGET = code;
    // The delta roll of this attempt is discarded. The next attempt draws a new pair, unlike a
    // secondary hit, which keeps its spread.
    return RESIDUALDAMAGERESOLUTIONRETRYPRIMARY(r);
  }
  const int64_t hit = DEVICECONDITIONAPPLYRESIDUAL(conditions, code, delta);
  if (hit == DEVICEHIT_DAMAGED) {
    r.LASTTARGET = code;
    (void)DEVICECONDITIONMAPRESIDUALTARGET(code, r.LASTKIND);  // a damaged device came from a mapped code
    return RESIDUALDAMAGERESOLUTIONFINISHPOINT(r, VDTRUE);
  }
  if (hit == DEVICEHIT_NOTFITTED) {
    r.LASTTARGET = code;
    return RESIDUALDAMAGERESOLUTIONRETRYPRIMARY(r);
  }
  if (hit == DEVICEHIT_NODEVICE) {
    r.LASTTARGET = code;
    // Neither finishes the point nor counts a retry, so repeating the step could go on without an
    // end. The point loop treats this code as a failure of the whole hit.
    return RESIDUALSTEP_NODEVICE;
  }
  return RESIDUALSTEP_FAILED;
}

// Rolls one of the four secondary devices with the spread carried over from the primary roll. The
// device kind comes back from the condition step itself, so no separate mapping of the code is
// needed here.
int64_t RESIDUALDAMAGERESOLUTIONADVANCESECONDARY(RESIDUALRESOLUTION& r,
                                                 DEVICECONDITION (&conditions)[GAMEDEVICEKINDS],
                                                 int64_t secondaryRoll) {
  if (!RESIDUALDAMAGERESOLUTIONSTATEISVALID(r) || r.STAGE != RESIDUALSTAGE_SECONDARY) return RESIDUALSTEP_FAILED;
  int64_t code = -1;
  if (!RESIDUALDAMAGESELECTWEAPONGROUP(secondaryRoll, code)) return RESIDUALSTEP_FAILED;
  r.LASTDAMAGED = 0;
  int64_t kind = 0;
  const int64_t hit = DEVICECONDITIONAPPLYSECONDARYRESIDUAL(conditions, code, r.CARRYDELTA, kind);
  if (hit == DEVICEHIT_DAMAGED) {
    r.LASTTARGET = code;
    r.LASTKIND = kind;
    return RESIDUALDAMAGERESOLUTIONFINISHPOINT(r, VDTRUE);
  }
  if (hit == DEVICEHIT_NOTFITTED) {
    // Counted as a failed attempt: on a ship that has none of the four
    // secondary devices an uncounted re-roll would never end, and the whole
    // hit would fail at the step limit.
    r.LASTTARGET = code;
    return failAttempt(r, RESIDUALSTEP_SECONDARY);
  }
  if (hit == DEVICEHIT_NODEVICE) {
    r.LASTTARGET = code;
    return RESIDUALSTEP_NODEVICE;
  }
  return RESIDUALSTEP_FAILED;
}

// Draws only what the current stage needs: two numbers in PRIMARY, one in SECONDARY, none in the
// others. In CRITICAL it only reports the stage, because the critical roll is made by the
// ship-level step.
int64_t RESIDUALDAMAGERESOLUTIONADVANCERANDOM(RESIDUALRESOLUTION& r, DEVICECONDITION (&conditions)[GAMEDEVICEKINDS],
                                              RANDOMWORDS& words) {
  if (!RESIDUALDAMAGERESOLUTIONSTATEISVALID(r)) return RESIDUALSTEP_FAILED;
  switch (r.STAGE) {
    case RESIDUALSTAGE_CRITICAL:
      return RESIDUALSTEP_CRITICAL;
    case RESIDUALSTAGE_DESTROYED:
      return RESIDUALSTEP_DESTROYED;
    case RESIDUALSTAGE_COMPLETE:
      return RESIDUALSTEP_COMPLETE;
    default:
      break;
  }
  const RANDOMWORDS kept = words;
  int64_t result = RESIDUALSTEP_FAILED;
  if (r.STAGE == RESIDUALSTAGE_PRIMARY) {
    int64_t primary = 0, delta = 0;
    // The primary roll is drawn before the delta, and the delta is drawn even when the primary
    // roll turns out to be a critical or no device. Changing the order or skipping a draw would
    // shift every later random result.
    if (ORIGINALRANDOMNEXTBOUNDED(words, PRIMARYBOUND, primary) && ORIGINALRANDOMNEXTBOUNDED(words, DELTABOUND, delta))
      result = RESIDUALDAMAGERESOLUTIONADVANCEPRIMARY(r, conditions, primary, delta);
  } else {
    int64_t secondary = 0;
    if (ORIGINALRANDOMNEXTBOUNDED(words, SECONDARYBOUND, secondary))
      result = RESIDUALDAMAGERESOLUTIONADVANCESECONDARY(r, conditions, secondary);
  }
  // Only the random words are put back here. The record and the conditions are left to the caller.
  if (result == RESIDUALSTEP_FAILED) words = kept;
  return result;
}

// Accepted once per point. The flag stays set while the critical is rolled again and is cleared by
// FINISHPOINT, so the destroying result chosen at the first roll holds for all rolls of that
// point.
bool RESIDUALDAMAGERESOLUTIONPREPARECRITICAL(RESIDUALRESOLUTION& r, int64_t destroys) {
  if (!RESIDUALDAMAGERESOLUTIONSTATEISVALID(r) || r.STAGE != RESIDUALSTAGE_CRITICAL || !isFlag(destroys) ||
      r.CRITICALPREPARED != 0)
    return false;
  r.CRITICALPREPARED = VDTRUE;
  r.CRITICALDESTROYS = destroys;
  return true;
}

int64_t RESIDUALDAMAGERESOLUTIONCOMPLETECRITICAL(RESIDUALRESOLUTION& r, int64_t breach) {
  if (!RESIDUALDAMAGERESOLUTIONSTATEISVALID(r) || r.STAGE != RESIDUALSTAGE_CRITICAL || r.CRITICALPREPARED == 0 ||
      !isFlag(breach))
    return RESIDUALSTEP_FAILED;
  // Read before FINISHPOINT, which clears the flag.
  const int64_t destroys = r.CRITICALDESTROYS;
  const int64_t finished = RESIDUALDAMAGERESOLUTIONFINISHPOINT(r, VDTRUE);
  if (breach == 0 && destroys == 0) return finished;
  // Overrides the stage FINISHPOINT has just set. If the third of 5 points destroys the ship, the
  // record ends DESTROYED with 3 points finished and 2 remaining. Either a breach or the earlier
  // preselection is enough.
  r.STAGE = RESIDUALSTAGE_DESTROYED;
  return RESIDUALSTEP_DESTROYED;
}

// The deflector record reads its operational percent from the deflector
// condition; without this a worn deflector would absorb as if whole.
static void mirrorDeflectors(CLONESHIP& ship) {
  ship.DEFLECTOR.OPERATIONAL = DEVICECONDITIONOPERATIONALPERCENT(DEFLECTORS, ship.CONDITION[DEFLECTORS].DAMAGE);
}

// Skips the work when the last step damaged nothing. The deflector record is refreshed only after
// the roster has accepted the conditions, so a refusal leaves it unchanged.
bool GAMESYNCHRONIZERESIDUALRESOLUTION(CLONESHIP& ship, const RESIDUALRESOLUTION& record) {
  if (record.LASTDAMAGED == 0) return true;
  if (!DEVICECONDITIONSYNCHRONIZEREPAIRROSTER(ship.CONDITION, ship.REPAIR)) return false;
  if (record.LASTKIND == DEFLECTORS) mirrorDeflectors(ship);
  return true;
}

// What a ship-level step keeps to put back when its synchronisation fails.
struct SHIPSTEPCOPY {
  DEVICECONDITION CONDITION[GAMEDEVICEKINDS];
  DEFLECTORRECORD DEFLECTOR;
  REPAIRRECORD REPAIR;
  RESIDUALRESOLUTION RECORD;
  RANDOMWORDS WORDS;
};

// One ship-level step around the record step `advance`; words may be null
// for the given-roll forms.
template <typename ADVANCE>
static int64_t shipStep(GAMESTATE& game, int64_t ship, RESIDUALRESOLUTION& record, RANDOMWORDS* words,
                        ADVANCE advance) {
  if (!GAMEISSHIPACTIVE(game, ship)) return RESIDUALSTEP_FAILED;
  CLONESHIP& s = game.SHIPS[ship];
  // Conditions and roster must agree before the step, so that a later refusal to synchronise can
  // be answered by going back to a valid copy.
  if (!DEVICECONDITIONSTATEISVALID(s.CONDITION, s.REPAIR)) return RESIDUALSTEP_FAILED;
  SHIPSTEPCOPY copy;
  std::memcpy(copy.CONDITION, s.CONDITION, sizeof copy.CONDITION);
  copy.DEFLECTOR = s.DEFLECTOR;
  copy.REPAIR = s.REPAIR;
  copy.RECORD = record;
  copy.WORDS = words != nullptr ? *words : RANDOMWORDS{};
  // The step works directly on the ship's conditions and, through the lambda's captures, on the
  // same record and random words that were copied above.
  const int64_t result = advance(s.CONDITION);
  // A failed record step is left to the caller's snapshot.
  if (result == RESIDUALSTEP_FAILED) return result;
  if (!GAMESYNCHRONIZERESIDUALRESOLUTION(s, record)) {
    std::memcpy(s.CONDITION, copy.CONDITION, sizeof copy.CONDITION);
    s.DEFLECTOR = copy.DEFLECTOR;
    s.REPAIR = copy.REPAIR;
    record = copy.RECORD;
    if (words != nullptr) *words = copy.WORDS;
    return RESIDUALSTEP_FAILED;
  }
  return result;
}

int64_t GAMEADVANCERESIDUALDAMAGERANDOM(GAMESTATE& game, int64_t ship, RESIDUALRESOLUTION& record,
                                        RANDOMWORDS& words) {
  return shipStep(game, ship, record, &words, [&](DEVICECONDITION (&conditions)[GAMEDEVICEKINDS]) {
    return RESIDUALDAMAGERESOLUTIONADVANCERANDOM(record, conditions, words);
  });
}

int64_t GAMEADVANCERESIDUALDAMAGEPRIMARY(GAMESTATE& game, int64_t ship, RESIDUALRESOLUTION& record,
                                         int64_t primaryRoll, int64_t deltaRoll) {
  return shipStep(game, ship, record, nullptr, [&](DEVICECONDITION (&conditions)[GAMEDEVICEKINDS]) {
    return RESIDUALDAMAGERESOLUTIONADVANCEPRIMARY(record, conditions, primaryRoll, deltaRoll);
  });
}

int64_t GAMEADVANCERESIDUALDAMAGESECONDARY(GAMESTATE& game, int64_t ship, RESIDUALRESOLUTION& record,
                                           int64_t secondaryRoll) {
  return shipStep(game, ship, record, nullptr, [&](DEVICECONDITION (&conditions)[GAMEDEVICEKINDS]) {
    return RESIDUALDAMAGERESOLUTIONADVANCESECONDARY(record, conditions, secondaryRoll);
  });
}

// Makes one critical roll for a record in the CRITICAL stage. The first roll of a point also does
// the preparation damage and fixes whether the ship is destroyed. A roll without effect returns
// CRITICAL and leaves the stage open; any other accepted outcome finishes the point.
int64_t GAMEADVANCERESIDUALDAMAGECRITICAL(GAMESTATE& game, int64_t ship, RESIDUALRESOLUTION& record, int64_t roll) {
  if (!GAMEISSHIPACTIVE(game, ship)) return RESIDUALSTEP_FAILED;
  CLONESHIP& s = game.SHIPS[ship];
  if (!RESIDUALDAMAGERESOLUTIONSTATEISVALID(record) || record.STAGE != RESIDUALSTAGE_CRITICAL) return RESIDUALSTEP_FAILED;
  if (!DEVICECONDITIONSTATEISVALID(s.CONDITION, s.REPAIR) || !CRITICALDAMAGEHISTORYISVALID(s.CRITICALHISTORY))
    return RESIDUALSTEP_FAILED;
  int64_t target = -1, hasCandidate = 0, damage = 0, bank = -1, required = 0;
  if (!CRITICALDAMAGETARGETFROMROLL(roll, target)) return RESIDUALSTEP_FAILED;
  if (!GAMEBUILDCRITICALCANDIDATE(s, target, hasCandidate, damage, bank, required)) return RESIDUALSTEP_FAILED;
  const int64_t victim = s.WORLDOBJECT;
  const bool first = record.CRITICALPREPARED == 0;

  // The checks above refuse before anything is changed. From here on the ship, the record and the
  // notices may change, so every refusal goes through GAMEREJECTCRITICALATTEMPT with the snapshot
  // and the saved record.
  GAMESTATE* snapshot = GAMESNAPSHOTTAKE(game);
  if (snapshot == nullptr) return RESIDUALSTEP_FAILED;
  const RESIDUALRESOLUTION saved = record;

  // Built before the preparation damage, so both the preselection and the selection below judge
  // the ship as it stood before this roll.
  GAMECRITICALAGGREGATE aggregate;
  GAMEBUILDCRITICALAGGREGATE(s, aggregate);
  if (first) {
    // Once per point, however often its critical rolls nothing.
    int64_t destroys = 0;
    if (!CRITICALDAMAGEPRESELECTIONDESTROYS(aggregate, destroys) || !GAMEAPPLYCRITICALPREPARATIONDAMAGE(s) ||
        !RESIDUALDAMAGERESOLUTIONPREPARECRITICAL(record, destroys))
      return GAMEREJECTCRITICALATTEMPT(game, record, snapshot, saved);
  }
  // Only targets below GAMECRITICALTARGETS have a history entry; the others count as not yet hit.
  const int64_t alreadyHit = target < GAMECRITICALTARGETS ? s.CRITICALHISTORY[target] : 0;
  GAMECRITICALSELECTION selection;
  const int64_t outcome = CRITICALDAMAGESELECT(roll, hasCandidate, damage, alreadyHit, s.STARBASE, aggregate, selection);
  if (outcome == CRITICALOUTCOME_INVALID) return GAMEREJECTCRITICALATTEMPT(game, record, snapshot, saved);
  if (outcome == CRITICALOUTCOME_NOEFFECT) {
    // The preparation damage is kept although this roll did nothing, so its notice is recorded
    // here. The next roll finds CRITICALPREPARED set and repeats neither.
    if (first) GAMERECORDCRITICALNOTICE(game, GAMENOTICE_SECONDARYEXPLOSION, victim, -1, 0, 0);
    GAMESNAPSHOTRELEASE(snapshot);
    return RESIDUALSTEP_CRITICAL;
  }
  if (outcome == CRITICALOUTCOME_DEVICE && !GAMEAPPLYCRITICALDEVICE(s, selection, bank, required))
    return GAMEREJECTCRITICALATTEMPT(game, record, snapshot, saved);
  const int64_t breach = outcome == CRITICALOUTCOME_DESTROYED ? VDTRUE : VDFALSE;
  const int64_t completed = RESIDUALDAMAGERESOLUTIONCOMPLETECRITICAL(record, breach);
  if (completed == RESIDUALSTEP_FAILED) return GAMEREJECTCRITICALATTEMPT(game, record, snapshot, saved);

  if (first) GAMERECORDCRITICALNOTICE(game, GAMENOTICE_SECONDARYEXPLOSION, victim, -1, 0, 0);
  if (outcome == CRITICALOUTCOME_DEVICE) {
    GAMERECORDCRITICALNOTICE(game, GAMENOTICE_DEVICEHIT, victim, target, s.ENERGY.BANKS[bank].ALLOCATED, 0);
  } else if (outcome == CRITICALOUTCOME_COSMETIC) {
    GAMERECORDCRITICALNOTICE(game, GAMENOTICE_COSMETICHIT, victim, CRITICALCOSMETIC, 0,
                             GAMECRITICALCOSMETICVARIANT(s));
  } else if (outcome == CRITICALOUTCOME_DESTROYED) {
    GAMERECORDCRITICALNOTICE(game, GAMENOTICE_CONTAINMENTBREACH, victim, CRITICALREACTOR, 0, 0);
  }
  // The result can be DESTROYED after a device or cosmetic hit too, when the preselection had
  // already decided it. The test is therefore on the completed record and not on the outcome.
  if (completed == RESIDUALSTEP_DESTROYED && !GAMEDEACTIVATESHIP(game, ship))
    return GAMEREJECTCRITICALATTEMPT(game, record, snapshot, saved);
  GAMESNAPSHOTRELEASE(snapshot);
  return completed;
}

int64_t GAMEADVANCERESIDUALDAMAGECRITICALRANDOM(GAMESTATE& game, int64_t ship, RESIDUALRESOLUTION& record,
                                                RANDOMWORDS& words) {
  const RANDOMWORDS kept = words;
  int64_t roll = 0;
  if (!ORIGINALRANDOMNEXTBOUNDED(words, CRITICALTARGETS, roll)) return RESIDUALSTEP_FAILED;
  // The history is read before the ship-level step has checked the index, so the range must be
  // checked here.
  const bool shipInRange = ship >= 0 && ship < GAMEMAXSHIPS;
  const int64_t photonBefore = shipInRange ? game.SHIPS[ship].CRITICALHISTORY[PHOTONCRITICAL] : 0;
  const int64_t result = GAMEADVANCERESIDUALDAMAGECRITICAL(game, ship, record, roll);
  if (result == RESIDUALSTEP_FAILED) {
    words = kept;
    return result;
  }
  // Only the change from 0 to nonzero counts, so a later hit on the same entry uses no further
  // speaker draws.
  const bool photonHit = shipInRange && photonBefore == 0 && game.SHIPS[ship].CRITICALHISTORY[PHOTONCRITICAL] != 0;
  if (photonHit && GAMEORIGINALSOUNDISENABLED(game) &&
      !GAMECONSUMEORIGINALSPEAKERDRAWS(words, SPEAKERDRAWS, SPEAKERBOUND)) {
    words = kept;
    return RESIDUALSTEP_FAILED;
  }
  return result;
}

// The random ship-level step without the copy it keeps: a ship that is
// active with valid conditions can never have its synchronisation refused,
// since a random step moves one device's damage only, always to a value its
// kind allows (the condition arithmetic stops at the kind's maximum, CIC
// wraps within a signed byte), and leaves the fitted flags and roster slots,
// all that the synchronisation checks, as they were. For the same reason the
// ship stays active and valid, so after a successful step (`checked`) the
// next one needs no checks either, and of a roster in step only the damaged
// device's entry can change.
static int64_t checkedShipStep(GAMESTATE& game, int64_t ship, RESIDUALRESOLUTION& record, RANDOMWORDS& words,
                               bool checked) {
  if (!checked && !GAMEISSHIPACTIVE(game, ship)) return RESIDUALSTEP_FAILED;
  CLONESHIP& s = game.SHIPS[ship];
  if (!checked && !DEVICECONDITIONSTATEISVALID(s.CONDITION, s.REPAIR)) return RESIDUALSTEP_FAILED;
  const int64_t result = RESIDUALDAMAGERESOLUTIONADVANCERANDOM(record, s.CONDITION, words);
  if (result == RESIDUALSTEP_FAILED || record.LASTDAMAGED == 0) return result;
  const int64_t kind = record.LASTKIND;
  const DEVICECONDITION& c = s.CONDITION[kind];
  // Updates the single roster entry that the damage can have changed. Devices without a roster
  // slot are skipped, since ROSTERSLOT is used as an index.
  if (c.INSTALLED != 0 && DEVICECONDITIONKINDISREPAIRABLE(kind))
    s.REPAIR.ROSTER[c.ROSTERSLOT] = DEVICECONDITIONOPERATIONALPERCENT(kind, c.DAMAGE);
  if (kind == DEFLECTORS) mirrorDeflectors(s);
  return result;
}

// The points one ship-level step at a time: the literal step, or with
// `CHECKED` the step above, which checks the ship only where the step before
// it may have changed it.
template <bool CHECKED>
static bool resolvePoints(GAMESTATE& game, int64_t ship, int64_t points, RANDOMWORDS& words, int64_t& destroyed,
                          int64_t& lastCode) {
  destroyed = VDFALSE;
  lastCode = RESIDUALSTEP_FAILED;
  if (points < 0) return false;
  // Zero points succeed without a draw and leave `lastCode` at FAILED, so success must be read
  // from the return value.
  if (points == 0) return true;
  RESIDUALRESOLUTION record;
  if (!RESIDUALDAMAGERESOLUTIONINITIALIZE(record, points)) return false;
  bool checked = false;
  for (int64_t step = 1; step <= RESIDUALMAXSTEPS; ++step) {
    int64_t code = CHECKED ? checkedShipStep(game, ship, record, words, checked)
                           : GAMEADVANCERESIDUALDAMAGERANDOM(game, ship, record, words);
    checked = code != RESIDUALSTEP_FAILED;
    lastCode = code;
    if (code == RESIDUALSTEP_CRITICAL) {
      // A critical may change anything on the ship: the next step checks again.
      checked = false;
      // These draws come before each critical roll, including repeats for the same point, because
      // a roll without effect brings the loop back here. They depend on the sound setting, which
      // therefore changes the random results that follow.
      if (GAMEORIGINALSOUNDISENABLED(game) && !GAMECONSUMEORIGINALSPEAKERDRAWS(words, SPEAKERDRAWS, SPEAKERBOUND))
        return false;
      code = GAMEADVANCERESIDUALDAMAGECRITICALRANDOM(game, ship, record, words);
      lastCode = code;
      if (code == RESIDUALSTEP_FAILED || code == RESIDUALSTEP_NODEVICE) return false;
      if (code == RESIDUALSTEP_DESTROYED) {
        destroyed = VDTRUE;
        return true;
      }
      // A critical that finished the last point also continues: the next step finds the record
      // COMPLETE, draws nothing and ends the loop.
      continue;
    }
    if (code == RESIDUALSTEP_DESTROYED) {
      destroyed = VDTRUE;
      return true;
    }
    if (code == RESIDUALSTEP_COMPLETE) return true;
    if (code == RESIDUALSTEP_FAILED || code == RESIDUALSTEP_NODEVICE) return false;
  }
  // The step limit ends a hit whose criticals keep rolling without effect, since those rolls are
  // not counted as retries.
  return false;
}

bool GAMERESOLVERANDOMRESIDUALPOINTS(GAMESTATE& game, int64_t ship, int64_t points, RANDOMWORDS& words,
                                     int64_t& destroyed, int64_t& lastCode) {
  return resolvePoints<true>(game, ship, points, words, destroyed, lastCode);
}

bool GAMERESOLVERANDOMRESIDUALPOINTSREFERENCE(GAMESTATE& game, int64_t ship, int64_t points, RANDOMWORDS& words,
                                              int64_t& destroyed, int64_t& lastCode) {
  return resolvePoints<false>(game, ship, points, words, destroyed, lastCode);
}

// Shared by the two single-target forms: the roster and deflector follow-up
// of a damaging hit, with the conditions put back when the roster refuses.
static int64_t applyToShip(GAMESTATE& game, int64_t ship, int64_t& kind,
                           int64_t (*hit)(DEVICECONDITION (&)[GAMEDEVICEKINDS], int64_t, int64_t, int64_t&),
                           int64_t code, int64_t delta) {
  kind = 0;
  if (!GAMEISSHIPACTIVE(game, ship)) return DEVICEHIT_REFUSED;
  CLONESHIP& s = game.SHIPS[ship];
  DEVICECONDITION kept[GAMEDEVICEKINDS];
  std::memcpy(kept, s.CONDITION, sizeof kept);
  const int64_t result = hit(s.CONDITION, code, delta, kind);
  // Only a damaging hit needs the follow-up; the other results are passed on as they are.
  if (result != DEVICEHIT_DAMAGED) return result;
  if (!DEVICECONDITIONSYNCHRONIZEREPAIRROSTER(s.CONDITION, s.REPAIR)) {
    std::memcpy(s.CONDITION, kept, sizeof kept);
    kind = 0;
    return DEVICEHIT_REFUSED;
  }
  if (kind == DEFLECTORS) mirrorDeflectors(s);
  return result;
}

// Gives the primary step the same signature as the secondary one, which reports the kind itself,
// so that applyToShip can call either.
static int64_t primaryHit(DEVICECONDITION (&conditions)[GAMEDEVICEKINDS], int64_t code, int64_t delta, int64_t& kind) {
  const int64_t result = DEVICECONDITIONAPPLYRESIDUAL(conditions, code, delta);
  // A damaged device came from a mapped code.
  if (result == DEVICEHIT_DAMAGED) (void)DEVICECONDITIONMAPRESIDUALTARGET(code, kind);
  return result;
}

int64_t GAMEAPPLYRESIDUALDAMAGE(GAMESTATE& game, int64_t ship, int64_t code, int64_t delta) {
  int64_t kind = 0;
  return applyToShip(game, ship, kind, primaryHit, code, delta);
}

int64_t GAMEAPPLYSECONDARYRESIDUALDAMAGE(GAMESTATE& game, int64_t ship, int64_t code, int64_t delta, int64_t& kind) {
  return applyToShip(game, ship, kind, DEVICECONDITIONAPPLYSECONDARYRESIDUAL, code, delta);
}
