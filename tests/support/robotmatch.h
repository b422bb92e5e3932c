// Test-only: robot matches that fight to an outcome, for the robot match
// tests and the robot benchmarks: robot cruisers of class K (robots plan only
// for ships of a known class), ship i on team i mod 2, under way at warp 6,
// waiting for the continue of their first turn. Null when the fixture cannot
// be built.
#pragma once
#include <cstdint>
#include <memory>

#include "rules/rulesinternal.h"
#include "support/match_builder.h"

struct FIXTUREPLACE {
  double X, Y;
};

// A fixture match as a new robot match stands before its first turn: closed
// as a setup closes it, then waiting for its first continue.
inline bool FIXTUREAWAITFIRSTTURN(GAMESTATE& game, uint32_t seed) {
  if (!MATCHSETUPCLOSE(game)) return false;
  MATCHSETUPAWAITFIRSTTURN(game, seed);
  return true;
}

// One cruiser at each of the `count` places, in order.
inline std::unique_ptr<GAMESTATE> FIXTUREROBOTCRUISERS(uint32_t seed, const FIXTUREPLACE* places, int64_t count) {
  auto game = FIXTUREMATCH();
  for (int64_t i = 0; i < count; ++i) {
    const int64_t ship = FIXTUREADDSHIP(*game, FIXTURESHIP::CRUISER, i % 2, places[i].X, places[i].Y, "Cruiser");
    if (ship < 0) return nullptr;
    CLONESHIP& s = game->SHIPS[ship];
    s.ROBOT = VDTRUE;
    // The class is the ship's and its world slot's alike, or the match could
    // not be saved.
    s.CLASSCHAR = 'K';
    game->CLASSCHAR[s.WORLDOBJECT] = 'K';
    if (!MOVEMENTINITIALIZE(s.MOVEMENT, 6)) return nullptr;
  }
  if (!FIXTUREAWAITFIRSTTURN(*game, seed)) return nullptr;
  return game;
}

// Four cruisers at the corners of a square, ships 0 and 2 on team 0.
inline std::unique_ptr<GAMESTATE> FIXTUREROBOTSQUARE(uint32_t seed, double side) {
  const FIXTUREPLACE corners[4] = {{0, 0}, {side, 0}, {side, side}, {0, side}};
  return FIXTUREROBOTCRUISERS(seed, corners, 4);
}
