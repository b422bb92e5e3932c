// Vardane's program entry. Until the client and the robot driver exist, the
// program sets up a local duel, seeds it from the clock and prints a summary
// of the match: its ships, their places and the state of the turn.
#include <cstdio>
#include <ctime>
#include <memory>

#include "rules/rules.h"
#include "rules/status.h"
#include "ships/setup.h"

int main() {
  auto game = std::make_unique<GAMESTATE>();
  if (!GAMEINITIALIZELOCALDUEL(*game)) {
    std::fprintf(stderr, "Could not set up the local duel.\n");
    return 1;
  }
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  GAMESEEDRANDOMDOSCLOCK(*game, local.tm_hour, local.tm_min, local.tm_sec, 0);
  std::printf("Vardane: local duel, %lld ships, %lld world objects, phase %lld\n",
              static_cast<long long>(game->SHIPCOUNT), static_cast<long long>(game->WORLD.COUNT),
              static_cast<long long>(game->PHASE));
  for (int64_t i = 0; i < game->SHIPCOUNT; ++i) {
    const CLONESHIP& ship = game->SHIPS[i];
    const WORLDOBJECT& object = game->WORLD.OBJECTS[ship.WORLDOBJECT];
    std::printf("  %-24s %-16s team %u at (%.0f, %.0f)%s\n", ship.NAME.CSTR(), ship.CLASSCODE.CSTR(),
                game->TEAM[ship.WORLDOBJECT], object.X, object.Y, ship.ROBOT != 0 ? "  robot" : "");
  }
  std::printf("Active ships: %lld; allocating ship: %lld\n", static_cast<long long>(GAMEGETACTIVESHIPCOUNT(*game)),
              static_cast<long long>(game->ALLOCATINGSHIP));
  std::printf("Random words: low %u, high %u\n", game->RANDOMWORDS.LOW, game->RANDOMWORDS.HIGH);
  return 0;
}
