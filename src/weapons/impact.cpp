// The impact point of a round and its splash.
#include "weapons/impact.h"

#include <cmath>

#include "common/numeric.h"
#include "rules/random.h"
#include "rules/world.h"
#include "weapons/damageroute.h"
#include "weapons/disruptor.h"
#include "weapons/effects.h"

// The point where a round lands is worked out here, and damage is dealt to what stands around it.
// Callers first get the point from WEAPONSIMPACTPOINT and then pass it to WEAPONSAPPLYSPLASH. Both
// draw from the caller's random words, so the order of calls decides the results.
static constexpr double IMPACTLARGESTCOORDINATE = 1e12;  // the rules' map limit
static constexpr int64_t IMPACTSCATTERBOUND = 20;        // a draw 0..19, offset -10..9

// A real coordinate of the map as the integer an impact point uses.
static bool impactCoordinate(double coordinate, int64_t& out) {
  out = 0;
  return VDROUNDEVENCHECKED(coordinate, static_cast<int64_t>(-IMPACTLARGESTCOORDINATE),
                            static_cast<int64_t>(IMPACTLARGESTCOORDINATE), &out);
}

bool WEAPONSIMPACTPOINT(const WORLDOBJECT& met, bool hit, RANDOMWORDS& words, int64_t& x, int64_t& y) {
  if (!impactCoordinate(met.X, x) || !impactCoordinate(met.Y, y)) return false;
  // A hit uses no draws and a miss uses two. A miss on an object at x 100.5 rounds to 100, and a
  // draw of 3 then gives 100 + 3 - 10 = 93.
  if (hit) return true;
  int64_t draw = 0;
  if (!ORIGINALRANDOMNEXTBOUNDED(words, IMPACTSCATTERBOUND, draw)) return false;
  if (!DISRUPTORCALCULATESCATTERCOORDINATE(x, draw, x)) return false;
  if (!ORIGINALRANDOMNEXTBOUNDED(words, IMPACTSCATTERBOUND, draw)) return false;
  return DISRUPTORCALCULATESCATTERCOORDINATE(y, draw, y);
}

bool WEAPONSAPPLYSPLASH(GAMESTATE& game, int64_t struck, int64_t x, int64_t y, double radius, int64_t damage,
                        int64_t effectValue, RANDOMWORDS& words, GAMEDAMAGEREPORT& report, int64_t source) {
  const int64_t count = game.WORLD.COUNT < GAMEMAXOBJECTS ? game.WORLD.COUNT : GAMEMAXOBJECTS;
  for (int64_t o = 0; o < count; ++o) {
    const WORLDOBJECT& object = game.WORLD.OBJECTS[o];
    // ACTIVE is read at each object's turn, so one taken out of play by earlier splash damage is
    // skipped.
    if (o == struck || object.ACTIVE == 0 || WORLDSTATICHAZARDRADIUS(object.KIND) != 0) continue;
    const double dx = object.X - static_cast<double>(x);
    const double dy = object.Y - static_cast<double>(y);
    // The box test spares most distant objects the square root. With radius 20, an offset of 15 on
    // both axes passes it but fails the next test at about 21.2. Written as a negated "less than",
    // both tests also leave out a position that is not a number.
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
