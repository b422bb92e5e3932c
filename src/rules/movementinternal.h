// Included only by the rules, weapons and robots themselves and by their tests:
// the warp and impulse moves of the acting ship, which a screen orders through
// the command executor and the robot driver makes for a robot ship.
#pragma once
#include <cstdint>

#include "rules/records.h"

[[nodiscard]] bool GAMEMOVEACTIVESHIPMEASURED(GAMESTATE& game, double dx, double dy, double measured);
[[nodiscard]] bool GAMEMOVEACTIVESHIP(GAMESTATE& game, double dx, double dy);
[[nodiscard]] bool GAMEMOVEACTIVESHIPTOWARD(GAMESTATE& game, double x, double y);

[[nodiscard]] bool GAMEIMPULSEMOVEACTIVESHIP(GAMESTATE& game, double dx, double dy);
[[nodiscard]] bool GAMEIMPULSEMOVEACTIVESHIPTOWARD(GAMESTATE& game, double x, double y);
