// Fire control: the plan through which each of a ship's five weapons fires.
// A plan opens with the rounds the ship can fire now, takes rounds one at a
// time against world objects, and is then committed (fired, by the weapon's
// own rules) or cancelled. At most one plan of a ship is open at a time.
//
// Every refusal is false (or -1 for a query) and leaves every record as it
// was: each procedure makes all its tests before its one change, so none of
// them takes a snapshot.
#pragma once
#include <optional>

#include "rules/records.h"
// A plan is fired by its weapon's own commit; the five are reached here, so
// that a caller of the fire control (the operations screen outside campaigns
// and network matches) commits the plan it began.
#include "weapons/disruptor.h"
#include "weapons/drones.h"
#include "weapons/photon.h"
#include "weapons/plasma.h"
#include "weapons/pulser.h"

// One plan record.
[[nodiscard]] bool FIRECONTROLINITIALIZE(FIRECONTROLRECORD& record, int64_t rounds, int64_t targetCount);
[[nodiscard]] bool FIRECONTROLALLOCATEROUND(FIRECONTROLRECORD& record, int64_t slot, int64_t contactClass);
[[nodiscard]] bool FIRECONTROLDEALLOCATEROUND(FIRECONTROLRECORD& record, int64_t slot);
// Returns all of a slot's rounds; true also when it held none.
[[nodiscard]] bool FIRECONTROLREMOVETARGET(FIRECONTROLRECORD& record, int64_t slot);
int64_t FIRECONTROLASSIGNEDROUNDS(const FIRECONTROLRECORD& record);
// Returns every slot's rounds; the plan stays open or closed as it was.
void FIRECONTROLCANCEL(FIRECONTROLRECORD& record);

// True for a kind of the family: a kind copied in with a block may hold any
// number.
[[nodiscard]] bool WEAPONKINDISVALID(WEAPONKIND kind);
// Pulser and disruptor fire straight at their target.
[[nodiscard]] bool WEAPONREQUIRESDIRECTFIRE(WEAPONKIND kind);
// Pulser, drone and plasma engage clear contacts (class 2) only; disruptor
// and photon also degraded ones (4, and 1 wherever 4 is). Masked contacts
// (3) and no contact (0) are never engaged.
[[nodiscard]] bool WEAPONCANTARGETCONTACT(WEAPONKIND kind, int64_t contactClass);
// The index in CLONESHIP.FIRECONTROL of a weapon kind's plan, -1 for an
// invalid kind.
int64_t WEAPONFIRECONTROLPLAN(WEAPONKIND kind);
// The operations screen's weapon control of a weapon kind, and back: the
// one table between them. WEAPONCONTROL_NONE for an invalid kind; false,
// kind untouched, for WEAPONCONTROL_NONE (or what only a cast makes).
WEAPONCONTROL WEAPONCONTROLOFKIND(WEAPONKIND kind);
[[nodiscard]] bool WEAPONKINDOFCONTROL(WEAPONCONTROL control, WEAPONKIND& kind);

// May the ship's devices fire: its weapon values and its device condition.
[[nodiscard]] bool GAMEPULSERCONDITIONALLOWSFIRE(const CLONESHIP& ship);
[[nodiscard]] bool GAMEDISRUPTORCONDITIONALLOWSFIRE(const CLONESHIP& ship);
[[nodiscard]] bool GAMEDRONECONDITIONALLOWSFIRE(const CLONESHIP& ship);

// Rounds the ship can fire now; 0 for a ship not in play.
int64_t GAMEPULSERROUNDSAVAILABLE(const GAMESTATE& game, int64_t ship);
int64_t GAMEDISRUPTORROUNDSAVAILABLE(const GAMESTATE& game, int64_t ship);
int64_t GAMEPHOTONROUNDSAVAILABLE(const GAMESTATE& game, int64_t ship);
int64_t GAMEDRONEROUNDSAVAILABLE(const GAMESTATE& game, int64_t ship);
int64_t GAMEPLASMAROUNDSAVAILABLE(const GAMESTATE& game, int64_t ship);
// The same for a weapon kind, by the weapon table: 0 for an invalid kind.
int64_t GAMEWEAPONROUNDSAVAILABLE(const GAMESTATE& game, int64_t ship, WEAPONKIND kind);

// Opens the active ship's plan of a weapon with the rounds it can fire now.
// Pulser, disruptor and photon plans begin again when already open; drone
// and plasma plans refuse; any other open plan refuses.
[[nodiscard]] bool GAMEBEGINACTIVEPULSERFIRECONTROL(GAMESTATE& game);
[[nodiscard]] bool GAMEBEGINACTIVEDISRUPTORFIRECONTROL(GAMESTATE& game);
[[nodiscard]] bool GAMEBEGINACTIVEPHOTONFIRECONTROL(GAMESTATE& game);
[[nodiscard]] bool GAMEBEGINACTIVEDRONEFIRECONTROL(GAMESTATE& game);
[[nodiscard]] bool GAMEBEGINACTIVEPLASMAFIRECONTROL(GAMESTATE& game);

// Assigns one round of the active ship's open plan of that kind to the
// object, with the contact class the caller gives (the robots' form).
[[nodiscard]] bool GAMEALLOCATEACTIVEWEAPONROUNDWITHCONTACT(GAMESTATE& game, int64_t object, WEAPONKIND kind, int64_t contactClass);
// The same with the object's contact class as the active ship sees it now.
[[nodiscard]] bool GAMEALLOCATEACTIVEWEAPONROUND(GAMESTATE& game, int64_t object, WEAPONKIND kind);
// The same at an active ship's world object.
[[nodiscard]] bool GAMEALLOCATEACTIVEPULSERROUND(GAMESTATE& game, int64_t ship);
[[nodiscard]] bool GAMEALLOCATEACTIVEDISRUPTORROUND(GAMESTATE& game, int64_t ship);
[[nodiscard]] bool GAMEALLOCATEACTIVEPHOTONROUND(GAMESTATE& game, int64_t ship);
[[nodiscard]] bool GAMEALLOCATEACTIVEDRONEROUND(GAMESTATE& game, int64_t ship);
[[nodiscard]] bool GAMEALLOCATEACTIVEPLASMAROUND(GAMESTATE& game, int64_t ship);
// Takes one round back from the object; no contact or object test.
[[nodiscard]] bool GAMEDEALLOCATEACTIVEWEAPONROUND(GAMESTATE& game, int64_t object, WEAPONKIND kind);
// The same at an active ship's world object.
[[nodiscard]] bool GAMEDEALLOCATEACTIVEPULSERROUND(GAMESTATE& game, int64_t ship);
[[nodiscard]] bool GAMEDEALLOCATEACTIVEDISRUPTORROUND(GAMESTATE& game, int64_t ship);
[[nodiscard]] bool GAMEDEALLOCATEACTIVEPHOTONROUND(GAMESTATE& game, int64_t ship);
[[nodiscard]] bool GAMEDEALLOCATEACTIVEDRONEROUND(GAMESTATE& game, int64_t ship);
[[nodiscard]] bool GAMEDEALLOCATEACTIVEPLASMAROUND(GAMESTATE& game, int64_t ship);

// Closes the active ship's plan without firing; nothing when it is not open.
void GAMECANCELACTIVEPULSERFIRECONTROL(GAMESTATE& game);
void GAMECANCELACTIVEDISRUPTORFIRECONTROL(GAMESTATE& game);
void GAMECANCELACTIVEPHOTONFIRECONTROL(GAMESTATE& game);
void GAMECANCELACTIVEDRONEFIRECONTROL(GAMESTATE& game);
void GAMECANCELACTIVEPLASMAFIRECONTROL(GAMESTATE& game);

// The weapon kind of the active ship's one open plan; none when none is open
// and when (in a corrupted match) more than one is.
std::optional<WEAPONKIND> GAMEGETACTIVEFIRECONTROLWEAPON(const GAMESTATE& game);
