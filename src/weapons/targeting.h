// Weapon targeting: may the active ship fire a weapon of a kind at an object
// or a ship now (the object active, not a static hazard, and its contact
// class one the weapon engages), the nearest such target to a point, and the
// text under which an object is shown as a target. Queries only: they change
// nothing, and an index out of range is no target (or -1, or "Unknown").
#pragma once
#include <string>

#include "rules/records.h"

// May the active ship fire a weapon of that kind at the object (or ship) now.
[[nodiscard]] bool GAMECANACTIVESHIPTARGETWORLDOBJECT(const GAMESTATE& game, int64_t object, int64_t kind);
[[nodiscard]] bool GAMECANACTIVESHIPTARGET(const GAMESTATE& game, int64_t ship, int64_t kind);
// The nearest object (or ship) within the radius that the active ship may
// fire at; the lowest index on a tie, an object exactly on the radius counts;
// -1 when none.
int64_t GAMEFINDNEARESTACTIVEWEAPONTARGETWORLDOBJECT(const GAMESTATE& game, double x, double y, double radius,
                                                     int64_t kind);
int64_t GAMEFINDNEARESTACTIVEPHOTONTARGET(const GAMESTATE& game, double x, double y, double radius);
int64_t GAMEFINDNEARESTACTIVEPULSERTARGET(const GAMESTATE& game, double x, double y, double radius);
int64_t GAMEFINDNEARESTACTIVEDISRUPTORTARGET(const GAMESTATE& game, double x, double y, double radius);
int64_t GAMEFINDNEARESTACTIVEPLASMATARGET(const GAMESTATE& game, double x, double y, double radius);
int64_t GAMEFINDNEARESTACTIVEDRONETARGET(const GAMESTATE& game, double x, double y, double radius);

// The text under which an object is shown as a target.
std::string GAMEGETWORLDOBJECTTARGETNAME(const GAMESTATE& game, int64_t object);
