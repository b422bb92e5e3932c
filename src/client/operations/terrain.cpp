/*
 * Draws the tactical map's terrain cells, mine and pod markers, dashed range rings and nebulae,
 * and picks their colours. World positions go through a CLIENTMAPVIEW to canvas pixels, except
 * where a caller already passes pixel coordinates. The nebula path is the involved one:
 * CLIENTDRAWNEBULAFIELDS has the cloud image drawn first, then strokes the outlines on top. The
 * cloud image is computed per pixel from layered noise, so it is cached in OPERATIONSSTATE
 * together with the key it was built for. A changed key means releasing the old image before
 * building the next, unless only a pan separates the two keys.
 */
#include "client/operations/terrain.h"

#include <cmath>
#include <cstring>

#include "client/clientshared.h"
#include "client/operations/operationsstate.h"
#include "client/operations/shipsymbol.h"
#include "client/presentation/shiplook.h"
#include "client/presentation/vocabulary.h"
#include "scenarioworld/scenarioworld.h"
#include "platform/display.h"
#include "platform/draw.h"
#include "platform/image.h"
#include "rules/rules.h"
#include "ships/interfacetheme.h"

uint32_t CLIENTVGAPALETTECOLOR(int64_t index) {
  static constexpr uint32_t palette[15] = {0xFF000000, 0xFF0000AA, 0xFF00AA00, 0xFF00AAAA, 0xFFAA0000,
                                           0xFFAA00AA, 0xFFAA5500, 0xFFAAAAAA, 0xFF555555, 0xFF5555FF,
                                           0xFF55FF55, 0xFF55FFFF, 0xFFFF5555, 0xFFFF55FF, 0xFFFFFF55};
  // The table holds indexes 0 to 14 and white comes from the fallback, so 14 gives 0xFFFFFF55 and
  // 15 gives 0xFFFFFFFF. The range test runs before the read, so a negative index does not reach
  // the array.
  return index >= 0 && index < 15 ? palette[index] : 0xFFFFFFFF;
}

int64_t CLIENTFINDSHIPFORWORLDOBJECT(const GAMESTATE& game, int64_t object) {
  // Turning away a negative object first also keeps it from matching a ship whose WORLDOBJECT is
  // itself negative. Both limits count: COUNT is the match's, GAMEMAXOBJECTS the upper bound for
  // any index.
  if (object < 0 || object >= game.WORLD.COUNT || object >= GAMEMAXOBJECTS) return -1;
  const int64_t ships = game.SHIPCOUNT < GAMEMAXSHIPS ? game.SHIPCOUNT : GAMEMAXSHIPS;
  for (int64_t i = 0; i < ships; ++i)
    if (game.SHIPS[i].WORLDOBJECT == object) return i;
  return -1;
}

// With own content the class character selects a ship profile, and planets take its secondary
// colour where everything else takes the primary. With the earlier game's data the planet test
// comes first, so a planet's class character has no effect: 'B' and 'K' planets are both
// 0xFFFF5A5A.
uint32_t CLIENTTERRAINCELLCOLOR(int64_t classChar, WORLDKIND kind) {
  if (!CLIENTUSESORIGINALDATA()) {
    SHIPVISUALPROFILE profile;
    (void)SHIPVISUALBUILDPROFILE("", classChar, 0, false, profile);  // only its colours are read, not its outline
    return kind == WORLDKIND_PLANET ? SHIPVISUALSECONDARYCOLOR(profile) : SHIPVISUALPRIMARYCOLOR(profile);
  }
  if (kind == WORLDKIND_PLANET) return 0xFFFF5A5A;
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
      // Cells are stored row by row, 15 to a row, and a zero cell is left undrawn so that whatever
      // lies behind shows through.
      if (image[(r - 1) * 15 + (c - 1)] == 0) continue;
      // Cell 8 of 15 is the middle one and starts exactly at (x, y). With x = 100 and scale 2 the
      // first column starts at 86, the eighth at 100 and the last at 114.
      const int64_t px = x + (c - 8) * scale, py = y + (r - 8) * scale;
      if (scale == 1)
        BACKEND_PSET(px, py, colour);
      else
        BACKEND_RECT(px, py, scale, scale, colour, true);
    }
}

// Markers, nebula outlines and the bright part of the clouds all take their colour from here, so a
// change to one entry shows in all three.
uint32_t CLIENTSTATICHAZARDCOLOR(WORLDKIND kind) {
  switch (kind) {
    case WORLDKIND_CORROSIVENEBULA: return 0xFFDD8F50;
    case WORLDKIND_DAMPENINGNEBULA: return 0xFF63ACE7;
    case WORLDKIND_IONNEBULA: return 0xFFC67CEB;
    case WORLDKIND_BLACKHOLE: return 0xFFECCD8A;
    case WORLDKIND_QUANTUMSINGULARITY: return 0xFF73E2C6;
    case WORLDKIND_CAUSTICNEBULA: return 0xFFB6D95B;
    default: return 0xFFAABED7;
  }
}

// The colour a cloud tends to where its dust is thin. A kind without an entry gets its hazard
// colour back, which makes the mix in CLIENTNEBULAPIXEL the same hue at any dust value.
uint32_t CLIENTNEBULASHADOWCOLOR(WORLDKIND kind) {
  switch (kind) {
    case WORLDKIND_CORROSIVENEBULA: return 0xFF9D312F;
    case WORLDKIND_DAMPENINGNEBULA: return 0xFF5C44C1;
    case WORLDKIND_IONNEBULA: return 0xFF6133AE;
    case WORLDKIND_CAUSTICNEBULA: return 0xFF29885B;
    default: return CLIENTSTATICHAZARDCOLOR(kind);
  }
}

void CLIENTDRAWSTATICHAZARDMARKER(WORLDKIND kind, int64_t x, int64_t y, int64_t size) {
  const uint32_t c = CLIENTSTATICHAZARDCOLOR(kind);
  // Whole-number division: a size of 9 gives circles of radius 4. The three nebula circles sit
  // left, right and above the point at that same distance, so each passes through (x, y).
  const int64_t h = size / 2;
  if (kind == WORLDKIND_CORROSIVENEBULA || kind == WORLDKIND_DAMPENINGNEBULA || kind == WORLDKIND_IONNEBULA || kind == WORLDKIND_CAUSTICNEBULA) {
    BACKEND_CIRCLE(x - h, y, h, c, false);
    BACKEND_CIRCLE(x + h, y, h, c, false);
    BACKEND_CIRCLE(x, y - h, h, c, false);
  } else if (kind == WORLDKIND_BLACKHOLE || kind == WORLDKIND_QUANTUMSINGULARITY) {
    BACKEND_CIRCLE(x, y, size, c, false);
    BACKEND_CIRCLE(x, y, h, c, false);
    if (kind == WORLDKIND_QUANTUMSINGULARITY) BACKEND_CIRCLE(x, y, 2, c, true);
  }
}

namespace {

constexpr double pi = 3.14159265358979323846;

// Rounds to the nearest whole number, with halves going to the even neighbour in the default
// rounding mode: 2.5 gives 2 and 3.5 gives 4.
int64_t roundEven(double v) { return static_cast<int64_t>(std::nearbyint(v)); }

// One 8-bit part of an ARGB word: shift 16 is red, 8 green and 0 blue.
uint8_t channel(uint32_t colour, int shift) { return static_cast<uint8_t>((colour >> shift) & 0xFFu); }

}  // namespace

// A separate table from CLIENTTERRAINCELLCOLOR, and the two differ: 'C' is 0xFF0000AA here but
// 0xFF5A78FF for terrain cells. Class characters without a case share palette entry 6.
uint32_t CLIENTORIGINALRECORDCLASSCOLOR(int64_t classChar) {
  switch (classChar) {
    case '!': return CLIENTVGAPALETTECOLOR(0);
    case 'B': return CLIENTVGAPALETTECOLOR(7);
    case 'C': return CLIENTVGAPALETTECOLOR(1);
    case 'F': return CLIENTVGAPALETTECOLOR(15);
    case 'K': return CLIENTVGAPALETTECOLOR(8);
    case 'O': return CLIENTVGAPALETTECOLOR(5);
    case 'R': return CLIENTVGAPALETTECOLOR(2);
    case 'Z': return CLIENTVGAPALETTECOLOR(4);
    default: return CLIENTVGAPALETTECOLOR(6);
  }
}

void CLIENTDRAWSCENARIOTERRAIN(const SCENARIOWORLDSTATE& world, int64_t object, int64_t x, int64_t y,
                               int64_t scale) {
  if (object < 0 || object >= world.OBJECTCOUNT || object >= SCENARIOMAXOBJECTS) return;
  const WORLDKIND kind = world.WORLD.OBJECTS[object].KIND;
  uint8_t built[TERRAINCELLCOUNT] = {};
  const uint8_t* image = world.TERRAINCELLS[object];
  // Without stored cells the image is built anew into the local buffer on each call. `image` may
  // point at that buffer, which is why the drawing has to happen before the function returns.
  if (world.HASTERRAINCELLS[object] == 0) {
    TERRAINCELLIMAGEBUILDOPENDATA(built, kind, world.STABLEIDS[object]);
    image = built;
  }
  CLIENTDRAWTERRAINCELLIMAGE(image, x, y, scale, CLIENTTERRAINCELLCOLOR(world.CLASSCHARS[object], kind));
}

void CLIENTHAZARDOPENDATACOLORS(const GAMESTATE& game, int64_t object, const INTERFACETHEMEPROFILE& profile,
                                uint32_t& outline, uint32_t& fill) {
  // Both colours are set before any test, so every early return leaves the caller with the
  // profile's colours rather than unset ones.
  outline = profile.THEME.EMPHASIS;
  fill = profile.HEADINGTEXT;
  if (object < 0 || object >= game.WORLD.COUNT || object >= GAMEMAXOBJECTS) return;
  const ENVIRONMENTALHAZARDRECORD& hazard = game.HAZARDS[object];
  if (hazard.ACTIVE == 0) return;
  // OWNER is looked up as a world object index, not as a ship index, so it has to be translated
  // before the ship's faction can be asked for.
  const int64_t ship = CLIENTFINDSHIPFORWORLDOBJECT(game, hazard.OWNER);
  if (ship < 0) return;
  // The owner's profile is built into a copy. If the build fails, the colours already taken from
  // the caller's profile stand.
  INTERFACETHEMEPROFILE owner = profile;
  if (!INTERFACETHEMEBUILDPROFILE(CLIENTSHIPLOOKFACTION(game, ship), owner)) return;
  outline = owner.THEME.EMPHASIS;
  fill = owner.HEADINGTEXT;
}

void CLIENTDRAWENVIRONMENTALHAZARDMARKER(const GAMESTATE& game, int64_t object, int64_t x, int64_t y,
                                         const INTERFACETHEMEPROFILE& profile) {
  if (object < 0 || object >= game.WORLD.COUNT || object >= GAMEMAXOBJECTS) return;
  const ENVIRONMENTALHAZARDRECORD& hazard = game.HAZARDS[object];
  if (hazard.ACTIVE == 0) return;
  // With the earlier game's data mines and pods look alike: one point in the class character's
  // colour inside a black ring of radius 10, whose centre lies one pixel to the left of the point.
  // The kinds are told apart only in the branches below.
  if (CLIENTUSESORIGINALDATA()) {
    BACKEND_PSET(x, y, CLIENTORIGINALRECORDCLASSCOLOR(game.CLASSCHAR[object]));
    BACKEND_CIRCLE(x - 1, y, 10, CLIENTVGAPALETTECOLOR(0), false);
    return;
  }
  uint32_t outline = 0, fill = 0;
  CLIENTHAZARDOPENDATACOLORS(game, object, profile, outline, fill);
  // A mine is a diamond reaching 5 pixels from its centre. A pod is a ring of radius 6 with a
  // filled core and four ticks running from 6 to 9 pixels out. Another kind draws nothing.
  if (hazard.KIND == HAZARDKINDMINE) {
    BACKEND_LINE(x - 5, y, x, y - 5, outline);
    BACKEND_LINE(x, y - 5, x + 5, y, outline);
    BACKEND_LINE(x + 5, y, x, y + 5, outline);
    BACKEND_LINE(x, y + 5, x - 5, y, outline);
    BACKEND_PSET(x, y, fill);
  } else if (hazard.KIND == HAZARDKINDPOD) {
    BACKEND_CIRCLE(x, y, 6, outline, false);
    BACKEND_CIRCLE(x, y, 2, fill, true);
    BACKEND_LINE(x - 9, y, x - 6, y, fill);
    BACKEND_LINE(x + 6, y, x + 9, y, fill);
    BACKEND_LINE(x, y - 9, x, y - 6, fill);
    BACKEND_LINE(x, y + 6, x, y + 9, fill);
  }
}

void CLIENTDRAWCAMPAIGNHAZARDRANGE(double worldX, double worldY, const CLIENTMAPVIEW& view, int64_t radius,
                                   bool workSite) {
  const uint32_t colour = workSite ? 0xFF88E6C1 : 0xFFFFAA62;
  const double cx = view.ORIGINX + view.SCALEX * worldX, cy = view.ORIGINY + view.SCALEY * worldY;
  // Each axis is scaled on its own, so a view with different SCALEX and SCALEY turns the ring into
  // an ellipse that still matches the world distance.
  const double rx = view.SCALEX * static_cast<double>(radius), ry = view.SCALEY * static_cast<double>(radius);
  const double step = 2.0 * pi / 96.0;
  // The circle is cut into 96 arcs of 3.75 degrees and every second one is drawn: the first dash
  // runs from 0 to 3.75 degrees, the next starts at 7.5.
  for (int64_t i = 0; i < 96; i += 2) {
    const double a = step * static_cast<double>(i), b = step * static_cast<double>(i + 1);
    BACKEND_LINEEX(roundEven(cx + std::cos(a) * rx), roundEven(cy + std::sin(a) * ry),
                   roundEven(cx + std::cos(b) * rx), roundEven(cy + std::sin(b) * ry), colour, 1, 230);
  }
}

// Hashes a lattice corner to a repeatable value, so neighbouring cells agree on the corners they
// share and the noise has no seams. The arithmetic is unsigned because the products are meant to
// wrap. The low 16 bits divided by 65535 give 0 to 1 with both ends possible; corner (0, 0) hashes
// to 0.
double CLIENTNEBULANOISECORNER(int32_t ix, int32_t iy) {
  uint32_t h = (static_cast<uint32_t>(ix) * 73856093u) ^ (static_cast<uint32_t>(iy) * 19349663u);
  h = ((h >> 13) ^ h) * 1274126177u;
  return static_cast<double>(h & 0xFFFFu) / 65535.0;
}

double CLIENTNEBULANOISE(double x, double y) {
  const double fxFloor = std::floor(x), fyFloor = std::floor(y);
  // Far outside the 32-bit lattice the corners wrap like the hash does.
  const int32_t ix = static_cast<int32_t>(static_cast<int64_t>(fxFloor));
  const int32_t iy = static_cast<int32_t>(static_cast<int64_t>(fyFloor));
  const double fx = x - fxFloor, fy = y - fyFloor;
  // Smoothstep weights: their slope is zero at both ends of a cell, so no crease shows along the
  // lattice lines. A fraction of 0.25 becomes 0.0625 * 2.5 = 0.15625, while 0.5 stays 0.5.
  const double sx = fx * fx * (3 - 2 * fx), sy = fy * fy * (3 - 2 * fy);
  // The neighbour is computed unsigned, because adding 1 to the largest int32_t would be a signed
  // overflow. It wraps to the smallest value instead.
  const int32_t ix1 = static_cast<int32_t>(static_cast<uint32_t>(ix) + 1u);
  const int32_t iy1 = static_cast<int32_t>(static_cast<uint32_t>(iy) + 1u);
  const double a = CLIENTNEBULANOISECORNER(ix, iy), b = CLIENTNEBULANOISECORNER(ix, iy1);
  const double c = CLIENTNEBULANOISECORNER(ix1, iy), d = CLIENTNEBULANOISECORNER(ix1, iy1);
  // The corners are named column by column: a and b lie on the left, c and d on the right.
  // Blending along x therefore pairs a with c and b with d, and the last step blends the two
  // results along y.
  const double top = a + (c - a) * sx, bottom = b + (d - b) * sx;
  return top + (bottom - top) * sy;
}

double CLIENTNEBULADUST(double x, double y) {
  // A broad first noise that shifts the sample points of the three finer layers, which bends their
  // pattern into wisps instead of leaving it aligned with the lattice.
  const double w = CLIENTNEBULANOISE(x / 94, y / 81);
  const double d1 = CLIENTNEBULANOISE(x / 103 + y / 210 + w, y / 60 + 1.6 * w);
  const double d2 = CLIENTNEBULANOISE(x / 52 - y / 145 - 0.9 * w, y / 24 + 2.8 * w);
  const double d3 = CLIENTNEBULANOISE(x / 12 + w, y / 9 - w);
  // The weights 0.48, 0.34 and 0.18 add up to 1, so the sum lies within 0 to 1. The rescaling
  // stretches the middle of that range: 0.18 and below become 0, 0.5 stays 0.5, and 0.82 and above
  // become 1 after the clamp.
  const double dust = (0.48 * d1 + 0.34 * d2 + 0.18 * d3 - 0.18) / 0.64;
  return dust < 0 ? 0 : (dust > 1 ? 1 : dust);
}

uint32_t CLIENTNEBULAPIXEL(const CLIENTNEBULATEXTUREKEYRECORD& key, double wx, double wy) {
  double total = 0, largest = 0, hazard[3] = {}, shadow[3] = {};
  const int64_t count = key.FIELDCOUNT < 0 ? 0 : (key.FIELDCOUNT > CLIENTNEBULAMAXFIELDS ? CLIENTNEBULAMAXFIELDS : key.FIELDCOUNT);
  for (int64_t i = 0; i < count; ++i) {
    const CLIENTNEBULAFIELD& f = key.FIELDS[i];
    // Also keeps the division by the radius below from dividing by zero.
    if (f.RADIUS <= 0) continue;
    const double r = static_cast<double>(f.RADIUS);
    const double dx = (wx - f.CENTERX) / r, dy = (wy - f.CENTERY) / r;
    // The weight is 1 at the field's centre and falls to 0 at its radius; points beyond it are
    // skipped. Where fields overlap, the weights blend their colours, while the largest single
    // weight decides how far the point counts as being from an edge.
    const double weight = 1 - dx * dx - dy * dy;
    if (weight <= 0) continue;
    total += weight;
    if (weight > largest) largest = weight;
    for (int c = 0; c < 3; ++c) {
      hazard[c] += weight * channel(f.HAZARDCOLOR, 16 - 8 * c);
      shadow[c] += weight * channel(f.SHADOWCOLOR, 16 - 8 * c);
    }
  }
  if (total <= 0) return 0;
  // Fades the cloud out towards its rim. A largest weight of 0.42 or more, which is within about
  // 76 percent of the radius, gives full strength; a weight of 0.21 gives e = 0.5 and an edge
  // factor of 0.5.
  const double e = largest / 0.42 < 1 ? largest / 0.42 : 1;
  const double edge = e * e * (3 - 2 * e);
  const double dust = CLIENTNEBULADUST(wx, wy);
  // Dividing by the total turns the weighted sums into averages, so overlapping fields do not add
  // up to more than 255 a channel. The rest dims thin dust to 56 percent brightness.
  const double gain = (0.56 + 0.44 * dust) / total;
  uint32_t word = 0;
  for (int c = 0; c < 3; ++c) {
    const uint32_t v = static_cast<uint32_t>(roundEven((shadow[c] + (hazard[c] - shadow[c]) * dust) * gain)) & 0xFFu;
    word |= v << (16 - 8 * c);
  }
  // Away from the rim the opacity runs from 50 without dust to 221 at full dust; dust of 0.5 gives
  // 50 + 42.75, rounded to 93. Near the rim the edge factor takes it down to 0.
  int64_t alpha = roundEven((50 + 171 * dust * dust) * edge);
  if (alpha > 221) alpha = 221;
  return word | (static_cast<uint32_t>(alpha) << 24);
}

namespace {

// Compares only the entries in use, in order, so leftovers past FIELDCOUNT do not matter. The same
// nebulae in a different order count as different.
bool sameFields(const CLIENTNEBULATEXTUREKEYRECORD& a, const CLIENTNEBULATEXTUREKEYRECORD& b) {
  if (a.FIELDCOUNT != b.FIELDCOUNT) return false;
  const int64_t count = a.FIELDCOUNT < 0 ? 0 : (a.FIELDCOUNT > CLIENTNEBULAMAXFIELDS ? CLIENTNEBULAMAXFIELDS : a.FIELDCOUNT);
  for (int64_t i = 0; i < count; ++i) {
    const CLIENTNEBULAFIELD &f = a.FIELDS[i], &g = b.FIELDS[i];
    if (f.CENTERX != g.CENTERX || f.CENTERY != g.CENTERY || f.RADIUS != g.RADIUS ||
        f.HAZARDCOLOR != g.HAZARDCOLOR || f.SHADOWCOLOR != g.SHADOWCOLOR)
      return false;
  }
  return true;
}

// The build reads the rectangle only through its place relative to the view's
// origin, so two keys that differ only by moving both together (a pan that
// keeps every visible nebula inside the clip) give the same pixels, word for
// word.
bool sameTexture(const CLIENTNEBULATEXTUREKEYRECORD& a, const CLIENTNEBULATEXTUREKEYRECORD& b) {
  // LEFT 100 with ORIGINX 40 equals LEFT 130 with ORIGINX 70, since both differ by 60. The
  // comparison is exact; if rounding makes equal offsets differ, the cost is one extra rebuild and
  // not a wrong picture.
  return a.WIDTH == b.WIDTH && a.HEIGHT == b.HEIGHT && a.SCALEX == b.SCALEX && a.SCALEY == b.SCALEY &&
         static_cast<double>(a.LEFT) - a.ORIGINX == static_cast<double>(b.LEFT) - b.ORIGINX &&
         static_cast<double>(a.TOP) - a.ORIGINY == static_cast<double>(b.TOP) - b.ORIGINY && sameFields(a, b);
}

}  // namespace

// The strict test, with the screen place included. A key that fails it may still pass sameTexture,
// in which case the image stays and only the stored key is replaced.
bool CLIENTNEBULATEXTUREMATCHES(const CLIENTNEBULATEXTUREKEYRECORD& a, const CLIENTNEBULATEXTUREKEYRECORD& b) {
  if (a.FIELDCOUNT != b.FIELDCOUNT || a.LEFT != b.LEFT || a.TOP != b.TOP || a.WIDTH != b.WIDTH ||
      a.HEIGHT != b.HEIGHT)
    return false;
  if (a.ORIGINX != b.ORIGINX || a.ORIGINY != b.ORIGINY || a.SCALEX != b.SCALEX || a.SCALEY != b.SCALEY) return false;
  return sameFields(a, b);
}

void CLIENTRELEASENEBULATEXTURE() {
  if (OPERATIONSSTATE.CLIENTNEBULATEXTURE != nullptr) BACKEND_DESTROYIMAGE(OPERATIONSSTATE.CLIENTNEBULATEXTURE);
  // Clearing the pointer makes a second call do nothing and keeps the drawing from using a
  // destroyed image.
  OPERATIONSSTATE.CLIENTNEBULATEXTURE = nullptr;
}

void CLIENTBUILDNEBULATEXTURE(const CLIENTNEBULATEXTUREKEYRECORD& key) {
  // The pointer is dropped without destroying its image, hence the need for a release beforehand.
  // It is set again only after the last pixel is written, so each early return leaves no texture
  // and the map shows just the outlines.
  OPERATIONSSTATE.CLIENTNEBULATEXTURE = nullptr;
  if (key.WIDTH <= 0 || key.HEIGHT <= 0 || key.WIDTH * key.HEIGHT > 2073600) return;
  BACKENDIMAGE* image = BACKEND_CREATEIMAGE(key.WIDTH, key.HEIGHT, 0, 32);
  if (image == nullptr) return;
  BACKENDIMAGEINFO info{};
  // The loops below write straight into the pixel memory, so size, pixel width and pitch must be
  // as assumed. The pitch may exceed WIDTH * 4, which is why rows are stepped by PITCH.
  if (IMAGE_QUERY(image, &info) != 0 || info.PIXELS == nullptr || info.WIDTH != key.WIDTH ||
      info.HEIGHT != key.HEIGHT || info.BYTESPERPIXEL != 4 || info.PITCH < key.WIDTH * 4) {
    BACKEND_DESTROYIMAGE(image);
    return;
  }
  // Undoes the view's projection for the top left pixel. With LEFT 100, ORIGINX 40 and SCALEX 2
  // the world x is 30, and each further pixel adds 0.5. Both scales must be nonzero, which
  // CLIENTDRAWNEBULATEXTURE checks before it makes a key.
  const double x0 = (static_cast<double>(key.LEFT) - key.ORIGINX) / key.SCALEX;
  const double y0 = (static_cast<double>(key.TOP) - key.ORIGINY) / key.SCALEY;
  for (int64_t i = 0; i < key.HEIGHT; ++i) {
    uint8_t* row = info.PIXELS + i * info.PITCH;
    const double wy = y0 + static_cast<double>(i) / key.SCALEY;
    for (int64_t j = 0; j < key.WIDTH; ++j) {
      const uint32_t word = CLIENTNEBULAPIXEL(key, x0 + static_cast<double>(j) / key.SCALEX, wy);
      std::memcpy(row + j * 4, &word, 4);
    }
  }
  OPERATIONSSTATE.CLIENTNEBULATEXTURE = image;
}

void CLIENTDRAWNEBULATEXTURE(const WORLD& world, const CLIENTMAPVIEW& view) {
  // Written as !(scale > 0) so that a NaN scale is turned away as well.
  if (world.COUNT < 1 || world.COUNT > GAMEMAXOBJECTS || !(view.SCALEX > 0) || !(view.SCALEY > 0)) return;
  if (BACKEND_GETCOLORDEPTH() != 32) return;
  int64_t cx = 0, cy = 0, cw = 0, ch = 0;
  BACKEND_GETCLIP(&cx, &cy, &cw, &ch);
  if (cw <= 0 || ch <= 0) return;
  const double clipLeft = static_cast<double>(cx), clipTop = static_cast<double>(cy);
  const double clipRight = static_cast<double>(cx + cw), clipBottom = static_cast<double>(cy + ch);
  // Starts inside out, with left at the clip's right edge and so on, so the first visible nebula
  // sets all four sides and later ones only widen them.
  double left = clipRight, top = clipBottom, right = clipLeft, bottom = clipTop;
  CLIENTNEBULATEXTUREKEYRECORD key;
  for (int64_t i = 0; i < world.COUNT; ++i) {
    const WORLDOBJECT& o = world.OBJECTS[i];
    const double r = WORLDNEBULARADIUS(o.KIND);
    if (o.ACTIVE == 0 || r <= 0) continue;
    double bl = view.SCALEX * (o.X - r) + view.ORIGINX, bt = view.SCALEY * (o.Y - r) + view.ORIGINY;
    double br = view.SCALEX * (o.X + r) + view.ORIGINX, bb = view.SCALEY * (o.Y + r) + view.ORIGINY;
    if (br <= clipLeft || bl >= clipRight || bb <= clipTop || bt >= clipBottom) continue;
    // Each nebula's box is cut to the clip before it joins the rectangle, so the image is no
    // larger than the visible map however far a nebula reaches. The clip edges are whole numbers,
    // so floor and ceil cannot push past them.
    bl = bl < clipLeft ? clipLeft : bl;
    bt = bt < clipTop ? clipTop : bt;
    br = br > clipRight ? clipRight : br;
    bb = bb > clipBottom ? clipBottom : bb;
    left = std::floor(bl) < left ? std::floor(bl) : left;
    top = std::floor(bt) < top ? std::floor(bt) : top;
    right = std::ceil(br) > right ? std::ceil(br) : right;
    bottom = std::ceil(bb) > bottom ? std::ceil(bb) : bottom;
    // The rectangle has already grown by this point. Once the key holds CLIENTNEBULAMAXFIELDS
    // nebulae, further ones add no cloud but still get an outline from CLIENTDRAWNEBULAFIELDS.
    if (key.FIELDCOUNT < CLIENTNEBULAMAXFIELDS)
      key.FIELDS[key.FIELDCOUNT++] = CLIENTNEBULAFIELD{o.X, o.Y, static_cast<int64_t>(r),
                                                       CLIENTSTATICHAZARDCOLOR(o.KIND), CLIENTNEBULASHADOWCOLOR(o.KIND)};
  }
  if (key.FIELDCOUNT == 0) return;
  key.ORIGINX = view.ORIGINX, key.ORIGINY = view.ORIGINY, key.SCALEX = view.SCALEX, key.SCALEY = view.SCALEY;
  key.LEFT = static_cast<int64_t>(left), key.TOP = static_cast<int64_t>(top);
  key.WIDTH = static_cast<int64_t>(right - left), key.HEIGHT = static_cast<int64_t>(bottom - top);
  if (!CLIENTNEBULATEXTUREMATCHES(key, OPERATIONSSTATE.CLIENTNEBULATEXTUREKEY)) {
    // A pan that carries the nebulae's rectangle along keeps the image: only
    // its place changes.
    const bool keep =
        OPERATIONSSTATE.CLIENTNEBULATEXTURE != nullptr && sameTexture(key, OPERATIONSSTATE.CLIENTNEBULATEXTUREKEY);
    if (!keep) CLIENTRELEASENEBULATEXTURE();
    // The key is stored even when the build then fails, so a texture that cannot be made is not
    // tried again each frame, only once the key changes.
    OPERATIONSSTATE.CLIENTNEBULATEXTUREKEY = key;
    if (!keep) CLIENTBUILDNEBULATEXTURE(key);
  }
  if (OPERATIONSSTATE.CLIENTNEBULATEXTURE != nullptr)
    BACKEND_DRAWIMAGE(key.LEFT, key.TOP, OPERATIONSSTATE.CLIENTNEBULATEXTURE, true, false);
}

void CLIENTDRAWNEBULAFIELDS(const WORLD& world, const CLIENTMAPVIEW& view) {
  if (!(view.SCALEX > 0) || !(view.SCALEY > 0)) return;
  CLIENTDRAWNEBULATEXTURE(world, view);
  int64_t W = 0, H = 0;
  BACKEND_GETSIZE(&W, &H);
  const int64_t count = world.COUNT < GAMEMAXOBJECTS ? world.COUNT : GAMEMAXOBJECTS;
  const double step = 2.0 * pi / 128.0;
  for (int64_t i = 0; i < count; ++i) {
    const WORLDOBJECT& o = world.OBJECTS[i];
    const double r = WORLDNEBULARADIUS(o.KIND);
    if (o.ACTIVE == 0 || r <= 0) continue;
    const double cx = view.SCALEX * o.X + view.ORIGINX, cy = view.SCALEY * o.Y + view.ORIGINY;
    const double rx = view.SCALEX * r, ry = view.SCALEY * r;
    // Skips nebulae wholly outside the canvas before the 128 containment tests that each outline
    // costs.
    if (cx + rx < 0 || cx - rx >= static_cast<double>(W) || cy + ry < 0 || cy - ry >= static_cast<double>(H)) continue;
    const uint32_t colour = CLIENTSTATICHAZARDCOLOR(o.KIND);
    int64_t px = roundEven(cx + rx), py = roundEven(cy);
    for (int64_t j = 1; j <= 128; ++j) {
      const double a = step * static_cast<double>(j);
      const int64_t qx = roundEven(std::cos(a) * rx + cx), qy = roundEven(std::sin(a) * ry + cy);
      const double mid = a - step / 2;
      // Tests the middle of the segment, moved 0.01 world units outside the nebula's own radius so
      // that its own edge does not count. If that point lies in a hazard of the same kind, the
      // segment is interior and left out, which merges overlapping outlines.
      const WORLDPOSITION edge{o.X + std::cos(mid) * (r + 0.01), o.Y + std::sin(mid) * (r + 0.01)};
      if (!WORLDPOSITIONINHAZARD(world, edge, o.KIND, i)) BACKEND_LINEEX(px, py, qx, qy, colour, 1, 150);
      // Moves on even when the segment was left out; otherwise the next drawn one would start at
      // the old point and cut across the gap.
      px = qx;
      py = qy;
    }
  }
}
