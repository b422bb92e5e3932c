// Fire control: the plan through which each of a ship's five weapons fires.
// A plan opens with the rounds the ship can fire now, takes rounds one at a
// time against world objects, and is then committed (fired, by the weapon's
// own rules) or cancelled. At most one plan of a ship is open at a time.
//
// Every refusal is false (or -1 for a query) and leaves every record as it
// was: each procedure makes all its tests before its one change, so none of
// them takes a snapshot.
#pragma once
#include <string>

#include "rules/records.h"

// Weapon kinds, the weapon argument of every procedure here and of the weapon
// command. Their plans lie in CLONESHIP.FIRECONTROL in another order
// (FIRECONTROLPLAN).
enum WEAPONKIND : int64_t {
  WEAPON_PULSER = 0,
  WEAPON_DISRUPTOR = 1,
  WEAPON_PHOTON = 2,
  WEAPON_DRONE = 3,
  WEAPON_PLASMA = 4,
};

// One plan record.
bool FIRECONTROLINITIALIZE(FIRECONTROLRECORD& record, int64_t rounds, int64_t targetCount);
bool FIRECONTROLALLOCATEROUND(FIRECONTROLRECORD& record, int64_t slot, int64_t contactClass);
bool FIRECONTROLDEALLOCATEROUND(FIRECONTROLRECORD& record, int64_t slot);
// Returns all of a slot's rounds; true also when it held none.
bool FIRECONTROLREMOVETARGET(FIRECONTROLRECORD& record, int64_t slot);
int64_t FIRECONTROLASSIGNEDROUNDS(const FIRECONTROLRECORD& record);
// Returns every slot's rounds; the plan stays open or closed as it was.
void FIRECONTROLCANCEL(FIRECONTROLRECORD& record);

bool WEAPONKINDISVALID(int64_t kind);
// Pulser and disruptor fire straight at their target.
bool WEAPONREQUIRESDIRECTFIRE(int64_t kind);
// Pulser, drone and plasma engage clear contacts (class 2) only; disruptor
// and photon also degraded ones (4, and 1 wherever 4 is). Masked contacts
// (3) and no contact (0) are never engaged.
bool WEAPONCANTARGETCONTACT(int64_t kind, int64_t contactClass);
// The index in CLONESHIP.FIRECONTROL of a weapon kind's plan, -1 for an
// invalid kind.
int64_t WEAPONFIRECONTROLPLAN(int64_t kind);

// May the ship's devices fire: its weapon values and its device condition.
bool GAMEPULSERCONDITIONALLOWSFIRE(const CLONESHIP& ship);
bool GAMEDISRUPTORCONDITIONALLOWSFIRE(const CLONESHIP& ship);
bool GAMEDRONECONDITIONALLOWSFIRE(const CLONESHIP& ship);
