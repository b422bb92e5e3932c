// Terrain images and terrain erosion.
#include "rules/terrain.h"

#include "rules/random.h"
#include "rules/world.h"

static constexpr int64_t TERRAINSIDE = 15;
static constexpr int64_t TERRAINCENTRE = 8;
// A planet may hold this much erosion and still be a planet; rubble this much
// and still be in play.
static constexpr int64_t TERRAINPLANETENDURANCE = 95;
static constexpr int64_t TERRAINRUBBLEENDURANCE = 94;
static constexpr int64_t TERRAINMAXEROSION = 100;
// Debris is carved from the centre 9 x 9 cells: a draw of 0..100 above this
// clears the cell.
static constexpr int64_t TERRAINCARVEFIRST = 4;
static constexpr int64_t TERRAINCARVELAST = 12;
static constexpr int64_t TERRAINCARVEBOUND = 100;
static constexpr int64_t TERRAINCARVEKEEP = 40;

// The hash constants of the default images; the images of stored scenarios
// were made with them, so they must never change.
static constexpr uint64_t TERRAINHASHSEED = 668265263u;
static constexpr uint64_t TERRAINHASHCOLUMN = 2246822519u;
static constexpr uint64_t TERRAINHASHROW = 3266489917u;

int64_t TERRAINCELLIMAGEINDEX(int64_t row, int64_t column) {
  if (row < 1 || row > TERRAINSIDE || column < 1 || column > TERRAINSIDE) return -1;
  return (row - 1) * TERRAINSIDE + (column - 1);
}

bool TERRAINCELLIMAGEREAD(const uint8_t* cells, int64_t row, int64_t column, int64_t& value) {
  value = 0;
  const int64_t index = TERRAINCELLIMAGEINDEX(row, column);
  if (index < 0) return false;
  value = cells[index];
  return true;
}

bool TERRAINCELLIMAGEWRITE(uint8_t* cells, int64_t row, int64_t column, int64_t value) {
  if (value != 0 && value != 1) return false;
  const int64_t index = TERRAINCELLIMAGEINDEX(row, column);
  if (index < 0) return false;
  cells[index] = static_cast<uint8_t>(value);
  return true;
}

int64_t TERRAINCELLIMAGEOCCUPIEDCOUNT(const uint8_t* cells) {
  int64_t count = 0;
  for (int i = 0; i < TERRAINCELLCOUNT; ++i)
    if (cells[i] != 0) count += 1;
  return count;
}

void TERRAINCELLIMAGEBUILDOPENDATA(uint8_t* cells, WORLDKIND worldKind, int64_t seed) {
  for (int i = 0; i < TERRAINCELLCOUNT; ++i) cells[i] = 0;
  if (worldKind != WORLDKIND_PLANET && worldKind != WORLDKIND_ASTEROIDS) return;
  for (int64_t r = 1; r <= TERRAINSIDE; ++r) {
    for (int64_t c = 1; c <= TERRAINSIDE; ++c) {
      const int64_t dx = c - TERRAINCENTRE;
      const int64_t dy = r - TERRAINCENTRE;
      const int64_t d = dx * dx + dy * dy;
      // Unsigned arithmetic: the hash wraps modulo 2^64 by design.
      const uint64_t h = static_cast<uint64_t>(seed) * TERRAINHASHSEED + static_cast<uint64_t>(c) * TERRAINHASHCOLUMN +
                         static_cast<uint64_t>(r) * TERRAINHASHROW + TERRAINHASHSEED;
      bool solid = false;
      if (worldKind == WORLDKIND_PLANET) {
        solid = d <= 30 || (d <= 38 && h % 5 != 0);
      } else {
        const bool core = (dx >= -2 && dx <= 2) && (dy >= -2 && dy <= 2);
        solid = d <= 44 && (h % 100 <= 53 || core);
      }
      if (solid) cells[TERRAINCELLIMAGEINDEX(r, c)] = 1;
    }
  }
}

void TERRAINDAMAGEINITIALIZE(TERRAINRECORD& record, WORLDKIND worldKind) {
  record.EROSION = 0;
  record.DEBRIS = 0;
  TERRAINCELLIMAGEBUILDOPENDATA(record.CELLS, worldKind, 0);
  if (worldKind == WORLDKIND_PLANET) {
    record.STATE = TERRAINSTATEPLANET;
  } else if (worldKind == WORLDKIND_ASTEROIDS) {
    record.STATE = TERRAINSTATERUBBLE;
  } else {
    record.STATE = TERRAINSTATENONE;
  }
}

bool TERRAINDAMAGESTATEISVALID(const TERRAINRECORD& record) {
  if (record.EROSION < 0 || record.EROSION > TERRAINMAXEROSION) return false;
  if (record.DEBRIS != 0 && record.DEBRIS != VDTRUE) return false;
  // One pass without early exit: every session save and load walks the
  // cells of every world slot here, and the branch-free form runs in blocks.
  uint8_t high = 0;
  for (int i = 0; i < TERRAINCELLCOUNT; ++i) high |= static_cast<uint8_t>(record.CELLS[i] & 0xFE);
  if (high != 0) return false;
  switch (record.STATE) {
    case TERRAINSTATENONE:
      return record.EROSION == 0 && record.DEBRIS == 0 && TERRAINCELLIMAGEOCCUPIEDCOUNT(record.CELLS) == 0;
    case TERRAINSTATEPLANET:
      return record.EROSION <= TERRAINPLANETENDURANCE && record.DEBRIS == 0;
    case TERRAINSTATERUBBLE:
      return true;
    default:
      return false;
  }
}

// Clears the centre of a planet that has just broken up, one draw per cell
// in row order; false when a draw fails.
static bool carveDebris(TERRAINRECORD& record, RANDOMWORDS& words, int64_t& draws) {
  for (int64_t r = TERRAINCARVEFIRST; r <= TERRAINCARVELAST; ++r) {
    for (int64_t c = TERRAINCARVEFIRST; c <= TERRAINCARVELAST; ++c) {
      int64_t roll = 0;
      if (!ORIGINALRANDOMNEXTBOUNDED(words, TERRAINCARVEBOUND, roll)) return false;
      draws += 1;
      if (roll > TERRAINCARVEKEEP) record.CELLS[TERRAINCELLIMAGEINDEX(r, c)] = 0;
    }
  }
  return true;
}

bool TERRAINDAMAGEAPPLY(TERRAINRECORD& record, int64_t points, bool halve, RANDOMWORDS& words,
                        TERRAINDAMAGERESULT& result) {
  result = TERRAINDAMAGERESULT{};
  if (!TERRAINDAMAGESTATEISVALID(record) || record.STATE == TERRAINSTATENONE || points < 0) return false;
  const TERRAINRECORD savedRecord = record;
  const RANDOMWORDS savedWords = words;

  int64_t p = halve ? points / 2 : points;
  if (record.STATE == TERRAINSTATEPLANET) p /= 4;  // a planet shrugs off three quarters of every hit
  result.POINTS = p;

  // The loop ends long before p runs out for a large hit: a planet breaks
  // within 96 counted points and rubble is gone within 95 more.
  for (int64_t i = 0; i < p; ++i) {
    if (record.STATE == TERRAINSTATEPLANET) {
      if (record.EROSION < TERRAINMAXEROSION) record.EROSION += 1;
      if (record.EROSION > TERRAINPLANETENDURANCE) {
        record.STATE = TERRAINSTATERUBBLE;
        record.EROSION = 0;
        record.DEBRIS = VDTRUE;
        result.BECAMEDEBRIS = VDTRUE;
        if (!carveDebris(record, words, result.DRAWS)) {
          record = savedRecord;
          words = savedWords;
          result.POINTS = 0;
          result.BECAMEDEBRIS = 0;
          result.DRAWS = 0;
          return false;
        }
      }
    }
    // The point that breaks a planet is also the debris's first.
    if (record.STATE == TERRAINSTATERUBBLE) {
      if (record.EROSION < TERRAINMAXEROSION) record.EROSION += 1;
      if (record.EROSION > TERRAINRUBBLEENDURANCE) {
        result.DESTROYED = VDTRUE;
        break;
      }
    }
  }
  return true;
}
