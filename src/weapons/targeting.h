// Weapon targeting: may the active ship fire a weapon of a kind at an object
// or a ship now (the object active, not a static hazard, and its contact
// class one the weapon engages), and when not, why not; the nearest such
// target to a point, and the text under which an object is shown as a
// target. Queries only: they change nothing, and an index out of range is no
// target (or -1, or "Unknown").
#pragma once
#include <string>

#include "rules/records.h"

// Why the active ship may or may not fire a weapon of that kind at an object
// now, as the player would have to change it: the first cause found, the ship
// and the object first, then the weapon, the sensors, the reach, masking and
// cover (the values below but for the weapon's place).
enum WEAPONTARGETREFUSAL : int64_t {
  WEAPONTARGET_ALLOWED = 0,
  WEAPONTARGET_NOSHIP = 1,      // the acting participant is not an active ship
  WEAPONTARGET_NOWEAPON = 2,    // the weapon kind is not one of the five
  WEAPONTARGET_NOOBJECT = 3,    // no active object there, a static hazard, or the ship itself
  WEAPONTARGET_NOSENSORS = 4,   // the acting ship's sensors see nothing (GAMEGETSHIPSENSORSTATE says why)
  WEAPONTARGET_OUTOFRANGE = 5,  // beyond the reach the weapon needs: clear sensor range, or all sensor range
  WEAPONTARGET_MASKED = 6,      // the target's own masking hides or blurs the contact
  WEAPONTARGET_COVERED = 7,     // a countermeasure pod or a guided round blurs the contact
};
int64_t GAMEEVALUATEACTIVEWEAPONTARGET(const GAMESTATE& game, int64_t object, WEAPONKIND kind);

// May the active ship fire a weapon of that kind at the object (or ship) now.
[[nodiscard]] bool GAMECANACTIVESHIPTARGETWORLDOBJECT(const GAMESTATE& game, int64_t object, WEAPONKIND kind);
[[nodiscard]] bool GAMECANACTIVESHIPTARGET(const GAMESTATE& game, int64_t ship, WEAPONKIND kind);
// The nearest object (or ship) within the radius that the active ship may
// fire at; the lowest index on a tie, an object exactly on the radius counts;
// -1 when none.
int64_t GAMEFINDNEARESTACTIVEWEAPONTARGETWORLDOBJECT(const GAMESTATE& game, double x, double y, double radius,
                                                     WEAPONKIND kind);
int64_t GAMEFINDNEARESTACTIVEPHOTONTARGET(const GAMESTATE& game, double x, double y, double radius);
int64_t GAMEFINDNEARESTACTIVEPULSERTARGET(const GAMESTATE& game, double x, double y, double radius);
int64_t GAMEFINDNEARESTACTIVEDISRUPTORTARGET(const GAMESTATE& game, double x, double y, double radius);
int64_t GAMEFINDNEARESTACTIVEPLASMATARGET(const GAMESTATE& game, double x, double y, double radius);
int64_t GAMEFINDNEARESTACTIVEDRONETARGET(const GAMESTATE& game, double x, double y, double radius);

// The text under which an object is shown as a target.
std::string GAMEGETWORLDOBJECTTARGETNAME(const GAMESTATE& game, int64_t object);
