// The residual points resolved by the literal ship-level step alone, every
// step checking the ship and its conditions and keeping a copy to put back:
// the method that GAMERESOLVERANDOMRESIDUALPOINTS must match field for field.
// For tests and the benchmarks only.
#pragma once
#include "weapons/residual.h"

// GAMERESOLVERANDOMRESIDUALPOINTS by GAMEADVANCERESIDUALDAMAGERANDOM at every
// step; same arguments and results.
[[nodiscard]] bool GAMERESOLVERANDOMRESIDUALPOINTSREFERENCE(GAMESTATE& game, int64_t ship, int64_t points,
                                                            RANDOMWORDS& words, int64_t& destroyed, int64_t& lastCode);
