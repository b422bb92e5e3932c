#include "client/operations/terrain.h"

uint32_t CLIENTVGAPALETTECOLOR(int64_t index) {
  static constexpr uint32_t palette[15] = {0xFF000000, 0xFF0000AA, 0xFF00AA00, 0xFF00AAAA, 0xFFAA0000,
                                           0xFFAA00AA, 0xFFAA5500, 0xFFAAAAAA, 0xFF555555, 0xFF5555FF,
                                           0xFF55FF55, 0xFF55FFFF, 0xFFFF5555, 0xFFFF55FF, 0xFFFFFF55};
  return index >= 0 && index < 15 ? palette[index] : 0xFFFFFFFF;
}

int64_t CLIENTFINDSHIPFORWORLDOBJECT(const GAMESTATE& game, int64_t object) {
  if (object < 0 || object >= game.WORLD.COUNT || object >= GAMEMAXOBJECTS) return -1;
  const int64_t ships = game.SHIPCOUNT < GAMEMAXSHIPS ? game.SHIPCOUNT : GAMEMAXSHIPS;
  for (int64_t i = 0; i < ships; ++i)
    if (game.SHIPS[i].WORLDOBJECT == object) return i;
  return -1;
}
