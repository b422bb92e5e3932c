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

// The colour of an asteroid's or a planet's cells: the class character's
// faction colours with own content, the earlier game's fixed ones otherwise.
uint32_t CLIENTTERRAINCELLCOLOR(int64_t classChar, int64_t kind);
// A 15 x 15 cell image centred on (x, y); nothing for a scale outside 1..4.
void CLIENTDRAWTERRAINCELLIMAGE(const uint8_t* image, int64_t x, int64_t y, int64_t scale, uint32_t colour);
uint32_t CLIENTSTATICHAZARDCOLOR(int64_t kind);
uint32_t CLIENTNEBULASHADOWCOLOR(int64_t kind);
// Nebulae: three small circles; black holes and singularities: two rings
// (a singularity also a dot); any other kind nothing.
void CLIENTDRAWSTATICHAZARDMARKER(int64_t kind, int64_t x, int64_t y, int64_t size);
