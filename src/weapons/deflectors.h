// Deflectors and the arithmetic of one hit on a ship: the halving of points
// for a starbase and the quartering for a planet, the share of each hit that
// the deflectors absorb out of a reserve prepared once per turn, and the wear
// of the deflectors' reliability once per damage band. The route that carries
// a hit through a ship's defences uses these; it is not here.
//
// Every procedure refuses out-of-range arguments with false (or 0). A refusal
// may leave what a procedure had already written: the callers that change the
// match work on a snapshot and restore it.
#pragma once
#include "rules/records.h"

// The deterministic part of one hit, in the field widths the route keeps.
struct DAMAGEIMPACT {
  int32_t ADJUSTED = 0;  // points after halving and quartering
  int32_t ABSORBED = 0;  // reserve consumed by the deflectors
  int32_t RESIDUAL = 0;  // points left for residual damage
};

// Display codes of the deflectors on the tactical map.
enum DEFLECTORDISPLAYSTATE : int64_t {
  DEFLECTORDISPLAY_DOWN = 0,
  DEFLECTORDISPLAY_UP = 1,
  DEFLECTORDISPLAY_WEAKENED = 2,
};

[[nodiscard]] bool DEFLECTORINITIALIZE(DEFLECTORRECORD& record, int64_t requirement, int64_t operational);
[[nodiscard]] bool DEFLECTORSETALLOCATION(DEFLECTORRECORD& record, int64_t allocation);
// Up: operational and given at least their requirement.
[[nodiscard]] bool DEFLECTORISACTIVE(const DEFLECTORRECORD& record);
// The allocation above the requirement while up, else 0.
int64_t DEFLECTORREINFORCEMENTENERGY(const DEFLECTORRECORD& record);
// The map's code for a ship with `remaining` of the `start` reserve left.
int64_t DEFLECTORGETDISPLAYSTATE(const DEFLECTORRECORD& record, int64_t remaining, int64_t start);

// The reliability amount (0, 5 or 10) of the damage band, and the band's bit
// (0 when the band costs nothing).
int64_t DEFLECTORRELIABILITYADJUSTMENT(int64_t damage, int64_t& bandBit);
// Wears reliability by the damage's band, each band once per ship and never
// once reliability is 25 or less; out amount is what was taken.
[[nodiscard]] bool DEFLECTORAPPLYRELIABILITYPENALTY(DEFLECTORRECORD& record, int64_t damage, int64_t& reliability, int64_t& amount);
// A repair's counterpart: gives back the band's amount (never above 100)
// unless reliability is above 94; the band bits stay as they are.
[[nodiscard]] bool DEFLECTORRESTORERELIABILITYFORREPAIR(int64_t damage, int64_t& reliability, int64_t& amount);

// Takes up to points off an operational percent; the points taken, 0 when
// refused.
int64_t DAMAGEAPPLYOPERATIONAL(int64_t& percent, int64_t points);
int64_t DAMAGEAPPLYDEFLECTOR(DEFLECTORRECORD& record, int64_t points);

// points, halved when halve is set, then quartered when quarter is set.
[[nodiscard]] bool DAMAGECALCULATETARGETADJUSTED(int64_t points, bool halve, bool quarter, int64_t& out);
// Absorbs percent of points out of the reserve (never more than it holds).
[[nodiscard]] bool DAMAGECALCULATEDEFLECTORABSORPTION(int64_t points, int64_t percent, int64_t& reserve, int64_t& residual);
// The whole deterministic part of a hit. Points that do not fit the impact's
// 32-bit fields are refused rather than cut short.
[[nodiscard]] bool DAMAGERESOLVEDETERMINISTICIMPACT(int64_t points, bool halve, bool quarter, bool deflect, int64_t percent,
                                      int64_t& reserve, DAMAGEIMPACT& impact);
// The reserve that an allocation buys: count at the requirement, in
// proportion above it, nothing below it, less by the deflector damage.
[[nodiscard]] bool DAMAGECALCULATEDEFLECTORRESERVE(int64_t count, int64_t allocation, int64_t requirement, int64_t damage,
                                     bool starbase, int64_t& counted, int64_t& reserve);

// Prepares the ship's reserve for the turn from its deflector bank; false
// makes the start of operations fail.
[[nodiscard]] bool GAMEPREPAREDEFLECTORRESERVE(CLONESHIP& ship);
// Takes points straight off an active ship's deflectors and keeps the device
// condition and the repair roster in step; the points taken (1..100), or 0
// with the ship unchanged.
int64_t GAMEDAMAGESHIPDEFLECTORS(GAMESTATE& game, int64_t ship, int64_t points);
