// Test-only: a robot match that fights to an outcome, for the robot match
// tests and the match benchmark. Four robot cruisers of class K (robots plan
// only for ships of a known class) on two teams at the corners of a square,
// ships 0 and 2 on team 0, under way at warp 6, waiting for the continue of
// their first turn. Null when the fixture cannot be built.
#pragma once
#include <cstdint>
#include <memory>

#include "rules/rules.h"
#include "support/match_builder.h"

inline std::unique_ptr<GAMESTATE> FIXTUREROBOTSQUARE(uint32_t seed, double side) {
  auto game = FIXTUREMATCH();
  const double corner[4][2] = {{0, 0}, {side, 0}, {side, side}, {0, side}};
  for (int64_t i = 0; i < 4; ++i) {
    const int64_t ship = FIXTUREADDSHIP(*game, FIXTURESHIP::CRUISER, i % 2, corner[i][0], corner[i][1], "Cruiser");
    if (ship < 0) return nullptr;
    CLONESHIP& s = game->SHIPS[ship];
    s.ROBOT = VDTRUE;
    s.CLASSCHAR = 'K';
    if (!MOVEMENTINITIALIZE(s.MOVEMENT, 6)) return nullptr;
  }
  if (!OPERATIONSINITIALIZE(game->OPERATIONS, game->SHIPCOUNT)) return nullptr;
  ORIGINALRANDOMSEEDWORDS(game->RANDOMWORDS, seed & 0xFFFF, seed >> 16);
  game->ALLOCATINGSHIP = -1;
  game->TURNCOMPLETE = VDTRUE;
  return game;
}
