// The tactical map's terrain, nebulae and hazards, and the lookups every map
// drawing shares: the earlier game's 16-colour palette and the ship that owns
// a world object.
#pragma once
#include <cstdint>

#include "rules/records.h"

// The 16 colours of the earlier game's text-mode palette; 15 and any other
// index are white.
uint32_t CLIENTVGAPALETTECOLOR(int64_t index);
// The lowest ship whose world object is `object`; -1 when none, or the
// index lies outside the match's world objects.
int64_t CLIENTFINDSHIPFORWORLDOBJECT(const GAMESTATE& game, int64_t object);
