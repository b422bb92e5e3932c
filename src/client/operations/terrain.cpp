#include "client/operations/terrain.h"

#include "client/clientstate.h"
#include "client/operations/shipsymbol.h"
#include "platform/draw.h"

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

uint32_t CLIENTTERRAINCELLCOLOR(int64_t classChar, int64_t kind) {
  if (CONTENTSELECTION != 0) {
    SHIPVISUALPROFILE profile;
    SHIPVISUALBUILDPROFILE("", classChar, 0, false, profile);
    return kind == 3 ? SHIPVISUALSECONDARYCOLOR(profile) : SHIPVISUALPRIMARYCOLOR(profile);
  }
  if (kind == 3) return 0xFFFF5A5A;
  switch (classChar) {
    case 'B': return 0xFFC3C3C3;
    case 'C': return 0xFF5A78FF;
    case 'F': return 0xFFFFFFFF;
    case 'K': return 0xFF707070;
    case 'O': return 0xFFDC5AD2;
    case 'R': return 0xFF50DC64;
    case 'Z': return 0xFFEB5046;
    default: return 0xFFDCB94B;
  }
}

void CLIENTDRAWTERRAINCELLIMAGE(const uint8_t* image, int64_t x, int64_t y, int64_t scale, uint32_t colour) {
  if (image == nullptr || scale < 1 || scale > 4) return;
  for (int64_t r = 1; r <= 15; ++r)
    for (int64_t c = 1; c <= 15; ++c) {
      if (image[(r - 1) * 15 + (c - 1)] == 0) continue;
      const int64_t px = x + (c - 8) * scale, py = y + (r - 8) * scale;
      if (scale == 1)
        BACKEND_PSET(px, py, colour);
      else
        BACKEND_RECT(px, py, scale, scale, colour, true);
    }
}

uint32_t CLIENTSTATICHAZARDCOLOR(int64_t kind) {
  switch (kind) {
    case 6: return 0xFFDD8F50;
    case 7: return 0xFF63ACE7;
    case 8: return 0xFFC67CEB;
    case 9: return 0xFFECCD8A;
    case 10: return 0xFF73E2C6;
    case 11: return 0xFFB6D95B;
    default: return 0xFFAABED7;
  }
}

uint32_t CLIENTNEBULASHADOWCOLOR(int64_t kind) {
  switch (kind) {
    case 6: return 0xFF9D312F;
    case 7: return 0xFF5C44C1;
    case 8: return 0xFF6133AE;
    case 11: return 0xFF29885B;
    default: return CLIENTSTATICHAZARDCOLOR(kind);
  }
}

void CLIENTDRAWSTATICHAZARDMARKER(int64_t kind, int64_t x, int64_t y, int64_t size) {
  const uint32_t c = CLIENTSTATICHAZARDCOLOR(kind);
  const int64_t h = size / 2;
  if (kind == 6 || kind == 7 || kind == 8 || kind == 11) {
    BACKEND_CIRCLE(x - h, y, h, c, false);
    BACKEND_CIRCLE(x + h, y, h, c, false);
    BACKEND_CIRCLE(x, y - h, h, c, false);
  } else if (kind == 9 || kind == 10) {
    BACKEND_CIRCLE(x, y, size, c, false);
    BACKEND_CIRCLE(x, y, h, c, false);
    if (kind == 10) BACKEND_CIRCLE(x, y, 2, c, true);
  }
}
