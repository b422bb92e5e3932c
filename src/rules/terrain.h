// Terrain: the 15 x 15 cell images of planets and asteroids and the erosion
// that weapon damage wears into them. A planet that has taken enough damage
// breaks into debris with its centre carved out at random; rubble that has
// taken enough is eroded away. The caller (the weapon-damage route) renames
// the debris and takes eroded rubble out of play; these procedures only keep
// the record. Every refusal is false with the record unchanged.
#pragma once
#include "rules/records.h"

// The result of one erosion call.
struct TERRAINDAMAGERESULT {
  int64_t POINTS = 0;        // points counted after halving and quartering
  int64_t BECAMEDEBRIS = 0;  // -1: the planet broke into debris during the call
  int64_t DESTROYED = 0;     // -1: the rubble is eroded away
  int64_t DRAWS = 0;         // random draws spent carving the debris
};

// The byte index of row and column 1..15; -1 when either is outside.
int64_t TERRAINCELLIMAGEINDEX(int64_t row, int64_t column);
// out value 0; false for a position outside the image, else the cell and true.
[[nodiscard]] bool TERRAINCELLIMAGEREAD(const uint8_t* cells, int64_t row, int64_t column, int64_t& value);
// False for a value other than 0 or 1 or a position outside the image.
[[nodiscard]] bool TERRAINCELLIMAGEWRITE(uint8_t* cells, int64_t row, int64_t column, int64_t value);
// The number of solid cells.
int64_t TERRAINCELLIMAGEOCCUPIEDCOUNT(const uint8_t* cells);
// The default image of a planet (WORLDKIND_PLANET) or asteroid
// (WORLDKIND_ASTEROIDS) built from a seed; every other kind gets an empty
// image.
void TERRAINCELLIMAGEBUILDOPENDATA(uint8_t* cells, WORLDKIND worldKind, int64_t seed);

// The starting record of a slot of the given world kind: a planet or rubble
// with the seed-0 image, or no terrain at all for any other kind.
void TERRAINDAMAGEINITIALIZE(TERRAINRECORD& record, WORLDKIND worldKind);
[[nodiscard]] bool TERRAINDAMAGESTATEISVALID(const TERRAINRECORD& record);

// Erodes the record by points (halved first when halve is set, a planet
// counting a quarter of them). The words are the generator words of the
// operation; they advance only while a planet's centre is carved.
[[nodiscard]] bool TERRAINDAMAGEAPPLY(TERRAINRECORD& record, int64_t points, bool halve, RANDOMWORDS& words,
                        TERRAINDAMAGERESULT& result);
