// Vardane's program entry. Until the client and the robot driver exist, the
// program sets up an empty match, seeds it from the clock and prints a
// summary of the match state.
#include <cstdio>
#include <ctime>

#include "rules/rules.h"

int main() {
  GAMESTATE* game = new GAMESTATE;
  SIMULATIONINITIALIZE(*game);
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  GAMESEEDRANDOMDOSCLOCK(*game, local.tm_hour, local.tm_min, local.tm_sec, 0);
  std::printf("Vardane match state: %zu bytes, phase %lld, sub-turn %lld, %lld ships, %lld world objects\n",
              sizeof(GAMESTATE), static_cast<long long>(game->PHASE), static_cast<long long>(game->SUBTURN),
              static_cast<long long>(game->SHIPCOUNT), static_cast<long long>(game->WORLD.COUNT));
  std::printf("Random words: low %u, high %u\n", game->RANDOMWORDS.LOW, game->RANDOMWORDS.HIGH);
  delete game;
  return 0;
}
