/*
 * Draws the queued combat effects on the operations map: blasts, flying shots, beams and particle
 * bursts. World positions become pixels through the map origin and scales held in OPERATIONSSTATE,
 * and colours come from a fixed palette or from the theme of the source's faction. Particles are
 * not stored: each drawing seeds a generator from the effect's WORD and repeats the same sequence,
 * so the number and order of random calls decide the picture. CLIENTDRAWTACTICALEFFECTS sets the
 * map clip, hands each effect to its drawing routine and lifts the clip again.
 */
#include "client/operations/tacticaleffects.h"

#include <cmath>

#include "client/operations/commandbar.h"
#include "client/clientshared.h"
#include "client/operations/operationsstate.h"
#include "client/operations/terrain.h"
#include "platform/draw.h"
#include "rules/rules.h"
#include "client/presentation/shiplook.h"
#include "client/presentation/vocabulary.h"

namespace {

constexpr uint32_t black = 0xFF000000;

// An index must lie within both the live count and the array before OBJECTS is read with it; a
// negative index for no object fails too.
bool isObject(const GAMESTATE& game, int64_t index) {
  return index >= 0 && index < game.WORLD.COUNT && index < GAMEMAXOBJECTS;
}

// Only the scaled offset is rounded, then added to the whole-pixel origin. Under the default
// rounding mode halves go to the even number: 5 * 2.5 = 12.5 becomes 12.
int64_t screenX(double worldX) {
  return OPERATIONSSTATE.OPERATIONSORIGINX +
         static_cast<int64_t>(std::nearbyint(worldX * OPERATIONSSTATE.OPERATIONSMAPXSCALE));
}
int64_t screenY(double worldY) {
  return OPERATIONSSTATE.OPERATIONSORIGINY +
         static_cast<int64_t>(std::nearbyint(worldY * OPERATIONSSTATE.OPERATIONSMAPYSCALE));
}

// The look of the faction that owns the effect's source, or the given one.
INTERFACETHEMEPROFILE sourceProfile(const GAMESTATE& game, const OPERATIONSTACTICALEFFECT& effect,
                                    const INTERFACETHEMEPROFILE& given) {
  // The given look stands when the source is not a ship, and is put back when building the
  // faction's look fails, so a partly changed profile is never returned.
  INTERFACETHEMEPROFILE profile = given;
  const int64_t ship = CLIENTFINDSHIPFORWORLDOBJECT(game, effect.SOURCE);
  if (ship >= 0 && !INTERFACETHEMEBUILDPROFILE(CLIENTSHIPLOOKFACTION(game, ship), profile)) profile = given;
  return profile;
}

// Splits the low 32 bits of WORD into two 16-bit seeds: 0x00020001 gives 1 and 2. Each call starts
// a new state, so the same effect repeats the same numbers in every frame.
RANDOMWORDS replayOf(const OPERATIONSTACTICALEFFECT& effect) {
  RANDOMWORDS state;
  const uint32_t word = static_cast<uint32_t>(effect.WORD);
  ORIGINALRANDOMSEEDWORDS(state, word & 0xFFFFu, word >> 16);
  return state;
}


}  // namespace

// A range of 0 yields 0 but still advances the generator, so later draws keep their place in the
// sequence. Ranges outside 0 to 200 are refused without a step.
bool CLIENTORIGINALBURSTRANDOM(RANDOMWORDS& state, int64_t n, int64_t& value) {
  if (n < 0 || n > 200) return false;
  if (n == 0) {
    ORIGINALRANDOMNEXT(state);
    value = 0;
    return true;
  }
  return ORIGINALRANDOMNEXTBOUNDED(state, n, value);
}

uint32_t CLIENTTACTICALEFFECTCOLOR(const GAMESTATE& game, const OPERATIONSTACTICALEFFECT& effect,
                                   const INTERFACETHEMEPROFILE& profile) {
  // With the original data the colour depends on the weapon, otherwise on who fired it.
  if (!CLIENTUSESORIGINALDATA()) return sourceProfile(game, effect, profile).THEME.EMPHASIS;
  switch (effect.KIND) {
    case GAMEEFFECT_PHOTONSHOT:
      return 0xFFFF5555;
    case GAMEEFFECT_DISRUPTORSHOT:
    case GAMEEFFECT_PULSERROUND:
    case GAMEEFFECT_CLASSBPULSERROUND:
      return 0xFF55FF55;
    default:
      return 0xFFFFFF00;
  }
}

uint32_t CLIENTPULSERIMPACTCOLOR(const GAMESTATE& game, const OPERATIONSTACTICALEFFECT& effect,
                                 const INTERFACETHEMEPROFILE& profile) {
  return !CLIENTUSESORIGINALDATA() ? sourceProfile(game, effect, profile).THEME.HIGHLIGHT : CLIENTVGAPALETTECOLOR(4);
}

// The beam changes colour from frame to frame: the sequence is replayed up to the current frame
// and the last number picks the colour. A frame outside the effect's run gets the plain emphasis
// colour.
uint32_t CLIENTCLASSBPULSERCOLOR(const GAMESTATE& game, const OPERATIONSTACTICALEFFECT& effect,
                                 const INTERFACETHEMEPROFILE& profile) {
  if (effect.FRAME < 0 || effect.FRAME >= effect.FRAMECOUNT) return profile.THEME.EMPHASIS;
  RANDOMWORDS state = replayOf(effect);
  // Frame 0 takes 1 draw, frame 1 takes 3 and frame 99 takes 199; from frame 100 on it stays at
  // 200.
  const int64_t n = effect.FRAME > 99 ? 200 : 2 * effect.FRAME + 1;
  int64_t c = 0;
  for (int64_t i = 0; i < n; ++i) {
    int64_t sound = 0;
    if (!CLIENTORIGINALBURSTRANDOM(state, 15, c)) return profile.THEME.EMPHASIS;
    if (game.RULESMODE == RULESMODE_EARLIERSOUND && !CLIENTORIGINALBURSTRANDOM(state, 1000, sound))
      return profile.THEME.EMPHASIS;
  }
  if (CLIENTUSESORIGINALDATA()) return CLIENTVGAPALETTECOLOR(c);
  const INTERFACETHEMEPROFILE source = sourceProfile(game, effect, profile);
  // Without the palette the number is reduced to three theme colours: 0 to 4, 5 to 9, and above.
  if (c <= 4) return source.THEME.HIGHLIGHT;
  if (c <= 9) return source.THEME.EMPHASIS;
  return source.HEADINGTEXT;
}

// Fills all three colours on either path, so the caller need not check a result.
void CLIENTORIGINALBURSTCOLORS(const GAMESTATE& game, const OPERATIONSTACTICALEFFECT& effect,
                               const INTERFACETHEMEPROFILE& profile, uint32_t& core, uint32_t& ring,
                               uint32_t& spark) {
  if (CLIENTUSESORIGINALDATA()) {
    core = CLIENTVGAPALETTECOLOR(11);
    ring = CLIENTVGAPALETTECOLOR(14);
    spark = CLIENTVGAPALETTECOLOR(12);
    return;
  }
  const INTERFACETHEMEPROFILE source = sourceProfile(game, effect, profile);
  core = source.THEME.EMPHASIS;
  ring = source.HEADINGTEXT;
  spark = source.THEME.HIGHLIGHT;
}

// Draws 20 inner and then 20 outer pixels, each taking its dx before its dy. The frame plays no
// part, so the cloud stands still while it is shown; swapping the loops or the two draws would
// move the pixels.
void CLIENTDRAWORIGINALBURSTPARTICLES(const OPERATIONSTACTICALEFFECT& effect, int64_t x, int64_t y, uint32_t inner,
                                      uint32_t outer) {
  const int64_t m = effect.MAGNITUDE;
  if (m < 0 || m > 8) return;
  RANDOMWORDS state = replayOf(effect);
  int64_t dx = 0, dy = 0;
  for (int i = 0; i < 20; ++i) {
    if (!CLIENTORIGINALBURSTRANDOM(state, m + 1, dx) || !CLIENTORIGINALBURSTRANDOM(state, m + 1, dy)) return;
    // Subtracting from half the size centres the cloud: with m = 8 a draw of 0 lands 4 pixels
    // right of the centre and a draw of 8 lands 4 left.
    BACKEND_PSET(x + m / 2 - dx, y + m / 2 - dy, inner);
  }
  for (int i = 0; i < 20; ++i) {
    if (!CLIENTORIGINALBURSTRANDOM(state, 2 * m, dx) || !CLIENTORIGINALBURSTRANDOM(state, 2 * m, dy)) return;
    // The outer cloud reaches about twice as far: with m = 8 a draw of 0 lands 8 pixels out.
    BACKEND_PSET(x + m - dx, y + m - dy, outer);
  }
}

// Runs through the burst by frame: a core disc in frames 0 to 2, then a smaller ring-coloured
// disc, particles from frame 13, and from frame 33 a black disc that grows over them.
void CLIENTDRAWORIGINALBURST(const GAMESTATE& game, const OPERATIONSTACTICALEFFECT& effect,
                             const INTERFACETHEMEPROFILE& profile, int64_t x, int64_t y) {
  const int64_t m = effect.MAGNITUDE, f = effect.FRAME;
  if (f < 0 || f > 62 || m < 0 || m > 8) return;
  uint32_t core = 0, ring = 0, spark = 0;
  CLIENTORIGINALBURSTCOLORS(game, effect, profile, core, ring, spark);
  if (f <= 2) {
    // Integer division makes this 6 for m = 8 and 0 for m = 1, where nothing is drawn.
    if (m * 3 / 4 >= 1) BACKEND_CIRCLE(x, y, m * 3 / 4, core, true);
    return;
  }
  if (m / 4 > 0) BACKEND_CIRCLE(x, y, m / 4, ring, true);
  if (f > 12) CLIENTDRAWORIGINALBURSTPARTICLES(effect, x, y, ring, spark);
  if (f >= 33) {
    // The division comes before the multiplication, so m = 7 gives radii 2, 3 and then 7. Below m
    // = 4 the first two are 0 and the black disc appears only from frame 53. It must be drawn last
    // to cover the rest.
    const int64_t radius = f <= 42 ? m / 4 * 2 : (f <= 52 ? m / 4 * 3 : m);
    if (radius >= 1) BACKEND_CIRCLE(x, y, radius, black, true);
  }
}

// A flash followed by a spreading cloud. As the replay is the same each time, earlier particles
// keep their places and each frame adds ten more.
void CLIENTDRAWORIGINALEXPLOSION(const GAMESTATE& game, const OPERATIONSTACTICALEFFECT& effect, int64_t x,
                                 int64_t y) {
  const int64_t m = effect.MAGNITUDE, f = effect.FRAME;
  if (f < 0 || f >= effect.FRAMECOUNT || m < 1 || m > 100) return;
  // The flash has a fixed radius of 10, whatever the magnitude.
  if (f <= 4) {
    BACKEND_CIRCLE(x, y, 10, CLIENTVGAPALETTECOLOR(11), true);
    return;
  }
  // Frame 5 draws 10 particles and frame 44 reaches 400; the cap is also the size of the array
  // below.
  const int64_t n = (f - 4) * 10 < 400 ? (f - 4) * 10 : 400;
  RANDOMWORDS state = replayOf(effect);
  // The particles are drawn together, in the order they are drawn, also
  // when the replay runs out part of the way.
  BACKENDPIXEL particles[400];
  int64_t drawn = 0;
  for (int64_t i = 1; i <= n; ++i) {
    // Later particles scatter wider: with m = 100, particle 4 has a range of 1 and particle 400 a
    // range of 100. The limit on m keeps this within what the random helper accepts.
    const int64_t len = i * m / 400;
    int64_t dx = 0, dy = 0, k = 0, sound = 0;
    // The order is dy, dx, then colour; drawing dx first would mirror the cloud.
    if (!CLIENTORIGINALBURSTRANDOM(state, len, dy) || !CLIENTORIGINALBURSTRANDOM(state, len, dx) ||
        !CLIENTORIGINALBURSTRANDOM(state, 3, k))
      break;
    // In this rules mode every odd particle uses up one more number. Its value is not drawn, but
    // leaving it out would shift all the particles after it.
    if (i % 2 == 1 && game.RULESMODE == RULESMODE_EARLIERSOUND && !CLIENTORIGINALBURSTRANDOM(state, 100, sound)) break;
    // Half the range, taken off to centre the particle: 50 for the last one at m = 100.
    const int64_t e = i * (m / 2) / 400;
    particles[drawn++] = BACKENDPIXEL{x + dx - e, y + dy - e, CLIENTVGAPALETTECOLOR(12 + k)};
  }
  BACKEND_PSETS(particles, drawn);
}

// The shape has a fixed pixel size and does not grow with the map scale.
void CLIENTDRAWPHOTONPROJECTILE(int64_t x, int64_t y, uint32_t colour) {
  BACKEND_CIRCLE(x, y, 6, colour, false);
  BACKEND_LINE(x - 4, y - 4, x + 4, y + 4, colour);
  BACKEND_LINE(x - 4, y + 4, x + 4, y - 4, colour);
  static constexpr int64_t pixels[][2] = {{0, 0},  {1, 0},  {2, 0},   {-1, 0},  {0, 1},  {0, -1},
                                          {1, 1},  {1, -1}, {-2, -2}, {-3, -3}, {-2, 2}, {-3, 3},
                                          {3, -2}, {4, -3}, {3, 2},   {4, 3}};
  for (const auto& p : pixels) BACKEND_PSET(x + p[0], y + p[1], colour);
}

// A flat bar 11 pixels wide with a thicker middle, also independent of the map scale.
void CLIENTDRAWDISRUPTORPROJECTILE(int64_t x, int64_t y, uint32_t colour) {
  BACKEND_LINE(x - 5, y, x + 5, y, colour);
  static constexpr int64_t pixels[][2] = {{0, 0}, {1, 0}, {2, 0}, {-1, 0}, {0, 1}, {0, -1}, {1, 1}, {1, -1}};
  for (const auto& p : pixels) BACKEND_PSET(x + p[0], y + p[1], colour);
}

// Later entries are painted over earlier ones. The empty queue returns before the clip is set, and
// every break below leaves only the switch, so the clip is always lifted at the end.
void CLIENTDRAWTACTICALEFFECTS(const GAMESTATE& game, const OPERATIONSTACTICALEFFECTQUEUE& queue,
                               const INTERFACETHEMEPROFILE& profile) {
  if (queue.COUNT <= 0) return;
  BACKEND_SETCLIP(0, OPERATIONSSTATE.OPERATIONSMAPTOP, OPERATIONSSTATE.OPERATIONSMAPWIDTH,
                  OPERATIONSSTATE.OPERATIONSMAPHEIGHT);
  const int64_t count = queue.COUNT < OPERATIONSMAXTACTICALEFFECTS ? queue.COUNT : OPERATIONSMAXTACTICALEFFECTS;
  for (int64_t i = 0; i < count; ++i) {
    const OPERATIONSTACTICALEFFECT& effect = queue.EFFECTS[i];
    // Every kind needs a valid target, even those drawn at the effect's own point.
    if (!isObject(game, effect.TARGET)) continue;
    const uint32_t colour = CLIENTTACTICALEFFECTCOLOR(game, effect, profile);
    const WORLDOBJECT& target = game.WORLD.OBJECTS[effect.TARGET];
    // This is the point stored in the effect, which beams, shots and bursts aim at; explosions and
    // blast hits use the target's present position instead.
    const int64_t px = screenX(static_cast<double>(effect.X)), py = screenY(static_cast<double>(effect.Y));
    switch (effect.KIND) {
      case GAMEEFFECT_EXPLOSION:
      case GAMEEFFECT_BLASTHIT: {
        const int64_t r = OPERATIONSTACTICALEFFECTPROJECTEDRADIUS(effect, OPERATIONSSTATE.OPERATIONSMAPXSCALE);
        if (r < 1) break;
        const int64_t x = screenX(target.X), y = screenY(target.Y);
        BACKEND_CIRCLE(x, y, r, colour, false);
        // A small circle has no room for detail; from radius 3 on the inner ring is at least 1.
        if (r > 2) {
          if (effect.KIND == GAMEEFFECT_EXPLOSION) {
            BACKEND_LINE(x - r, y, x + r, y, colour);
            BACKEND_LINE(x, y - r, x, y + r, colour);
          } else {
            BACKEND_CIRCLE(x, y, r - 2, colour, false);
          }
        }
        break;
      }
      case GAMEEFFECT_PHOTONSHOT:
      case GAMEEFFECT_DISRUPTORSHOT: {
        if (!isObject(game, effect.SOURCE)) break;
        const WORLDOBJECT& source = game.WORLD.OBJECTS[effect.SOURCE];
        const int64_t sx = screenX(source.X), sy = screenY(source.Y);
        // The projectile moves along the line from the source's present position to the stored
        // point: from 100 to 200 with a progress of 0.25 it is drawn at 125.
        const double t = OPERATIONSTACTICALEFFECTPROGRESS(effect);
        const int64_t x = sx + static_cast<int64_t>(std::nearbyint(static_cast<double>(px - sx) * t));
        const int64_t y = sy + static_cast<int64_t>(std::nearbyint(static_cast<double>(py - sy) * t));
        if (effect.KIND == GAMEEFFECT_PHOTONSHOT)
          CLIENTDRAWPHOTONPROJECTILE(x, y, colour);
        else
          CLIENTDRAWDISRUPTORPROJECTILE(x, y, colour);
        break;
      }
      case GAMEEFFECT_PULSERROUND:
      case GAMEEFFECT_CLASSBPULSERROUND: {
        if (!isObject(game, effect.SOURCE)) break;
        const WORLDOBJECT& source = game.WORLD.OBJECTS[effect.SOURCE];
        const int64_t sx = screenX(source.X), sy = screenY(source.Y);
        // This kind is a beam only and leaves before the impact disc.
        if (effect.KIND == GAMEEFFECT_CLASSBPULSERROUND) {
          BACKEND_LINE(sx, sy, px, py, CLIENTCLASSBPULSERCOLOR(game, effect, profile));
          break;
        }
        BACKEND_LINE(sx, sy, px, py, colour);
        int64_t radius = static_cast<int64_t>(
            std::nearbyint(static_cast<double>(effect.MAGNITUDE) * OPERATIONSSTATE.OPERATIONSMAPXSCALE));
        // Keeps a hit visible when the map is zoomed out: a magnitude of 3 at scale 0.1 rounds to
        // 0 and is raised to 1. A magnitude of 0 gets no disc.
        if (effect.MAGNITUDE >= 1 && radius < 1) radius = 1;
        if (radius > 0) BACKEND_CIRCLE(px, py, radius, CLIENTPULSERIMPACTCOLOR(game, effect, profile), true);
        break;
      }
      case GAMEEFFECT_IMPACTBURST:
        if (effect.FRAME < 0) break;
        CLIENTDRAWORIGINALBURST(game, effect, profile, px, py);
        break;
      case GAMEEFFECT_ORIGINALEXPLOSION:
        CLIENTDRAWORIGINALEXPLOSION(game, effect, screenX(target.X), screenY(target.Y));
        break;
      default:
        break;
    }
  }
  BACKEND_RESETCLIP();
}
