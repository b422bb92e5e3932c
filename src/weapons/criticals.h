// Critical hits: the table of the fourteen critical targets (twelve devices,
// a cosmetic hit, the reactor), the ship's critical-damage history that lets
// each device take its critical only once per match, the rules that decide
// the outcome of one roll, and the effects of a device critical. The step
// that draws the roll and runs these rules in order belongs to the residual
// damage resolution.
//
// Every procedure refuses out-of-range input with false (or outcome 0); the
// resolution step works on a snapshot and rejects the whole attempt then.
#pragma once
#include "rules/records.h"

constexpr int64_t CRITICALTARGETS = 14;  // the roll's bound: targets 0..13
constexpr int64_t CRITICALCOSMETIC = 12;
constexpr int64_t CRITICALREACTOR = 13;

// Energy effect codes of the targets.
enum CRITICALENERGYEFFECT : int64_t {
  CRITICALENERGY_EMPTIED = 0,      // the bank's allocation drops to 0
  CRITICALENERGY_REQUIREMENT = 1,  // the bank keeps its requirement when it holds more, else 0
  CRITICALENERGY_COSMETIC = 2,
  CRITICALENERGY_REACTOR = 3,
};

// Outcomes of one roll.
enum CRITICALOUTCOME : int64_t {
  CRITICALOUTCOME_INVALID = 0,    // the critical is rejected
  CRITICALOUTCOME_NOEFFECT = 1,   // it stays pending and the resolution rolls again
  CRITICALOUTCOME_DEVICE = 2,     // apply GAMEAPPLYCRITICALDEVICE
  CRITICALOUTCOME_COSMETIC = 3,
  CRITICALOUTCOME_CONTAINED = 4,  // reactor breach contained
  CRITICALOUTCOME_DESTROYED = 5,  // reactor breach destroys the ship
};

// Damage of the ship's core systems (0 for a device not fitted), in the order
// the earlier game summed them.
struct GAMECRITICALAGGREGATE {
  int64_t HULLSTRUCTURE = 0;
  int64_t SENSORS = 0;
  int64_t AUXILIARYPOWER = 0;
  int64_t MAINPOWER = 0;
  int64_t PULSERS = 0;
  int64_t IMPULSEENGINES = 0;
  int64_t WARPDRIVE = 0;
};

// What a roll selected; constructed in its cleared form.
struct GAMECRITICALSELECTION {
  int64_t TARGET = -1;   // 0..13, -1 none
  int64_t EFFECT = -1;   // energy effect code, -1 none
  int64_t DESTROYS = 0;  // reactor only: -1 the breach destroys the ship
};

[[nodiscard]] bool CRITICALDAMAGETARGETFROMROLL(int64_t roll, int64_t& target);
[[nodiscard]] bool CRITICALDAMAGETARGETEFFECT(int64_t target, int64_t& effect);
[[nodiscard]] bool CRITICALDAMAGEPERCENTISVALID(int64_t value);
[[nodiscard]] bool CRITICALDAMAGEFLAGISVALID(int64_t value);
[[nodiscard]] bool CRITICALDAMAGEAGGREGATEISVALID(const GAMECRITICALAGGREGATE& aggregate);
// A ship whose seven core values sum above 500 is doomed at its first critical.
[[nodiscard]] bool CRITICALDAMAGEPRESELECTIONDESTROYS(const GAMECRITICALAGGREGATE& aggregate, int64_t& flag);
// Containment fails when the six values other than the pulsers sum above 335.
[[nodiscard]] bool CRITICALDAMAGECONTAINMENTDESTROYS(const GAMECRITICALAGGREGATE& aggregate, int64_t& flag);
// The devices a starbase cannot lose to a critical: 3, 6, 10, 11.
[[nodiscard]] bool CRITICALDAMAGECLASSBEXCLUDES(int64_t target);
void CRITICALDAMAGECLEARSELECTION(GAMECRITICALSELECTION& selection);
// The outcome (CRITICALOUTCOME) of a roll for the candidate device.
int64_t CRITICALDAMAGESELECT(int64_t roll, int64_t hasCandidate, int64_t deviceDamage, int64_t alreadyHit,
                             int64_t starbase, const GAMECRITICALAGGREGATE& aggregate,
                             GAMECRITICALSELECTION& selection);
[[nodiscard]] bool CRITICALDAMAGEAPPLYENERGY(int64_t effect, int64_t allocated, int64_t required, int64_t& newAllocation);

void CRITICALDAMAGEHISTORYINITIALIZE(int64_t (&history)[GAMECRITICALTARGETS]);
[[nodiscard]] bool CRITICALDAMAGEHISTORYISVALID(const int64_t (&history)[GAMECRITICALTARGETS]);
[[nodiscard]] bool CRITICALDAMAGEHISTORYMARK(int64_t (&history)[GAMECRITICALTARGETS], int64_t target);

// The critical's preparation damage to CIC, wrapped to a signed byte.
[[nodiscard]] bool CRITICALDAMAGECALCULATECRITICALCIC(int64_t damage, int64_t reliability, int64_t& out);
// The same under its earlier name; nothing calls it.
[[nodiscard]] bool CRITICALDAMAGECALCULATECOMMONDEVICE11(int64_t damage, int64_t reliability, int64_t& out);

// DAMAGE of an installed device kind 0..16, else 0.
int64_t GAMECRITICALCONDITIONDAMAGE(const CLONESHIP& ship, int64_t kind);
void GAMEBUILDCRITICALAGGREGATE(const CLONESHIP& ship, GAMECRITICALAGGREGATE& aggregate);
[[nodiscard]] bool GAMEAPPLYCRITICALPREPARATIONDAMAGE(CLONESHIP& ship);
// The device a target names on this ship, its damage, bank and the bank's
// requirement; false only for a target outside 0..13.
[[nodiscard]] bool GAMEBUILDCRITICALCANDIDATE(const CLONESHIP& ship, int64_t target, int64_t& hasCandidate, int64_t& damage,
                                int64_t& bank, int64_t& required);
// A device critical: the bank loses its energy for the turn, the history
// remembers the target, and the device's own effect follows.
[[nodiscard]] bool GAMEAPPLYCRITICALDEVICE(CLONESHIP& ship, const GAMECRITICALSELECTION& selection, int64_t bank, int64_t required);
// Which of the three cosmetic texts the screens show.
int64_t GAMECRITICALCOSMETICVARIANT(const CLONESHIP& ship);
