// Splash around an impact point.
#include "weapons/splash.h"

#include <cmath>

#include "common/numeric.h"
#include "rules/world.h"
#include "weapons/damageroute.h"
#include "weapons/effects.h"

bool WEAPONSAPPLYSPLASH(GAMESTATE& game, int64_t struck, int64_t x, int64_t y, double radius, int64_t damage,
                        int64_t effectValue, RANDOMWORDS& words, GAMEDAMAGEREPORT& report, int64_t source) {
  const int64_t count = game.WORLD.COUNT < GAMEMAXOBJECTS ? game.WORLD.COUNT : GAMEMAXOBJECTS;
  for (int64_t o = 0; o < count; ++o) {
    const WORLDOBJECT& object = game.WORLD.OBJECTS[o];
    // Activity is read when the slot comes up, so an object that an earlier victim's damage has
    // made inactive by then is passed over.
    if (o == struck || object.ACTIVE == 0 || WORLDSTATICHAZARDRADIUS(object.KIND) != 0) continue;
    const double dx = object.X - static_cast<double>(x);
    const double dy = object.Y - static_cast<double>(y);
    // Written as a negated less-than so that a not-a-number position is skipped too. With radius
    // 5, offsets of 4 and 4 pass this square but lie about 5.66 away, so the next test drops them.
    if (!(std::fabs(dx) < radius && std::fabs(dy) < radius)) continue;
    if (!(std::sqrt(dx * dx + dy * dy) < radius)) continue;
    // Within the radius of an integer point, so the rounding always fits.
    if (effectValue > 0)
      GAMERECORDTACTICALEFFECT(game, GAMEEFFECT_BLASTHIT, source, o, effectValue, VDROUNDEVEN(object.X),
                               VDROUNDEVEN(object.Y), 0);
    if (!GAMEAPPLYWEAPONDAMAGETOOBJECT(game, o, damage, words, report, source)) return false;
  }
  return true;
}
