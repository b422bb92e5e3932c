/*
 * Turns a scenario world into pixels inside one clipped rectangle. It builds the fitting
 * transform, adjusts it when a camera is given, then paints from back to front: nebulae, site
 * rings, symbols, tags and, on a chart, the scale bar. Symbols must come before tags, because
 * their pass records where each object landed and reserves its room, and the tag pass reads both.
 * These records are locals of one call. A world of the earlier game takes a shorter path that
 * draws just its tags.
 */
#include "client/operations/scenariomap.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "client/operations/contacts.h"
#include "client/operations/shipsymbol.h"
#include "client/operations/terrain.h"
#include "client/presentation/inspectionfooter.h"
#include "client/presentation/textfit.h"
#include "common/ascii.h"
#include "scenarioworld/scenarioworld.h"
#include "platform/draw.h"
#include "platform/text.h"
#include "ships/interfacetheme.h"


namespace {

constexpr uint32_t black = 0xFF000000;

// Rounding comes before clamping, and halves go to the even integer under the default rounding
// mode: 12.5 gives 12.
int64_t roundedClamp(double v, int64_t low, int64_t high) {
  const int64_t r = static_cast<int64_t>(std::nearbyint(v));
  return r < low ? low : (r > high ? high : r);
}

// The range test runs before the array is read, so a site of -1 simply means no ring.
bool isActive(const SCENARIOWORLDSTATE& world, int64_t index, int64_t count) {
  return index >= 0 && index < count && world.WORLD.OBJECTS[index].ACTIVE != 0;
}

// Where each object of the inspection stands and what its tag says: the
// tags are placed clear of every symbol, so the symbols come first.
struct INSPECTIONMARKS {
  // Entries are indexed by object. Positions, text and tag places mean something only where this
  // flag is set; the symbol pass sets it and the tag pass skips the rest.
  bool DRAWN[SCENARIOMAXOBJECTS] = {};
  int64_t X[SCENARIOMAXOBJECTS] = {}, Y[SCENARIOMAXOBJECTS] = {};
  std::string TEXT[SCENARIOMAXOBJECTS];
  int64_t TAGX[SCENARIOMAXOBJECTS] = {}, TAGY[SCENARIOMAXOBJECTS] = {};
};

// The earlier game's maps show a tag per object, the first in yellow.
void drawEarlierTags(const SCENARIOWORLDSTATE& world, const SCENARIOMAPINSPECTIONTRANSFORM& t, const CLIENTRECT& r,
                     int64_t count) {
  for (int64_t i = 0; i < count; ++i) {
    int64_t x = 0, y = 0;
    const WORLDOBJECT& o = world.WORLD.OBJECTS[i];
    if (o.ACTIVE == 0 || !SCENARIOMAPINSPECTIONPROJECT(t, o.X, o.Y, x, y)) continue;
    // A tag beside an object near the right edge is drawn to its left,
    // inside the map, and one wider than the map ends in "..." there.
    const std::string text = CLIENTFITLINE(SCENARIOMAPINSPECTIONTAGTEXT(world.TEMPLATECODES[i]), r.WIDTH - 4, 0);
    const int64_t right = r.X + r.WIDTH - 2;
    // The right edge is applied first and the left edge last, so the left edge wins if both cannot
    // hold.
    x = std::max<int64_t>(r.X + 2, std::min<int64_t>(x, right - BACKEND_GETTEXTWIDTH(text)));
    BACKEND_PRINT(x, y, i == 0 ? 0xFFFFFF00 : 0xFF00FFFF, text);
  }
}

// Each active object's symbol at symbol size S (terrain at T pixels a
// cell), its room reserved against the tags.
void drawSymbols(const SCENARIOWORLDSTATE& world, const SCENARIOMAPINSPECTIONTRANSFORM& t,
                 const INTERFACETHEMEPROFILE& profile, int64_t selected, int64_t count, int64_t S, int64_t T,
                 OPERATIONSRESERVEDRECTANGLETABLE& reserved, INSPECTIONMARKS& marks) {
  for (int64_t i = 0; i < count; ++i) {
    const WORLDOBJECT& o = world.WORLD.OBJECTS[i];
    int64_t x = 0, y = 0;
    // Inactive objects and those that do not project stay unmarked, which also keeps them from
    // getting a tag or reserving room.
    if (o.ACTIVE == 0 || !SCENARIOMAPINSPECTIONPROJECT(t, o.X, o.Y, x, y)) continue;
    marks.DRAWN[i] = true;
    marks.X[i] = x;
    marks.Y[i] = y;
    switch (o.KIND) {
      case WORLDKIND_SHIP:
      case WORLDKIND_STARBASE:
        SHIPVISUALDRAW(x, y, S, world.TEMPLATECODES[i], world.CLASSCHARS[i], i, o.KIND == WORLDKIND_STARBASE, 0, false, i == selected);
        break;
      case WORLDKIND_ASTEROIDS:
      case WORLDKIND_PLANET:
        CLIENTDRAWSCENARIOTERRAIN(world, i, x, y, T);
        break;
      case WORLDKIND_NEUTRONSTAR:
        BACKEND_CIRCLE(x, y, S, 0xFFFF9B5F, false);
        BACKEND_LINE(x - S, y, x + S, y, 0xFFFF9B5F);
        BACKEND_LINE(x, y - S, x, y + S, 0xFFFF9B5F);
        break;
      default:
        // This range test relies on the nebula kinds having consecutive values between these two;
        // a kind added between them would be drawn as a hazard marker too. Other kinds become a
        // filled dot.
        if (o.KIND >= WORLDKIND_CORROSIVENEBULA && o.KIND <= WORLDKIND_CAUSTICNEBULA)
          CLIENTDRAWSTATICHAZARDMARKER(o.KIND, x, y, S);
        else
          BACKEND_CIRCLE(x, y, S / 2, profile.THEME.EMPHASIS, true);
        break;
    }
    // A square around the centre is kept free with six pixels to spare: S = 10 reserves 16 pixels
    // each way. The size is the same for terrain, although terrain is drawn at T.
    OPERATIONSRESERVELAYOUTRECTANGLE(reserved, x - S - 6, y - S - 6, x + S + 6, y + S + 6);
  }
}

// A drawn object's tag: its name, else its template code, in capitals; on
// the campaign chart an enemy's reads "HOSTILE" first.
std::string tagText(const SCENARIOWORLDSTATE& world, int64_t i, bool chart) {
  std::string text(VDTRIM(world.NAMES[i]));
  if (text.empty()) text = world.TEMPLATECODES[i];
  text = VDUPPER(VDTRIM(text));
  // The text is never empty from here on, so a nameless object without a code still gets a visible
  // "?" tag.
  if (text.empty()) text.assign(1, '?');
  if (chart && world.TEAMS[i] > 0) {
    std::string hostile = "HOSTILE ";
    hostile.append(text);
    text.swap(hostile);
  }
  return text;
}

// Every tag placed first, then every leader, then every tag on its black
// plate, which covers any leader that crosses it.
void drawTags(const SCENARIOWORLDSTATE& world, const CLIENTRECT& r, bool chart, const INTERFACETHEMEPROFILE& profile,
              int64_t count, int64_t S, OPERATIONSRESERVEDRECTANGLETABLE& reserved, INSPECTIONMARKS& marks) {
  const int64_t h = BACKEND_GETTEXTHEIGHT();
  for (int64_t i = 0; i < count; ++i) {
    if (!marks.DRAWN[i]) continue;
    std::string text = tagText(world, i, chart);
    // The table of reserved rectangles is shared by the whole loop and already holds every symbol,
    // so a tag is placed with knowledge of symbols that come later in the list.
    CLIENTPLACEMAPTAG(i, marks.X[i], marks.Y[i], text, reserved, marks.TAGX[i], marks.TAGY[i], r.X, r.Y, r.WIDTH,
                      r.HEIGHT);
    marks.TEXT[i] = text;
  }
  for (int64_t i = 0; i < count; ++i) {
    if (!marks.DRAWN[i] || marks.TEXT[i].empty()) continue;
    const int64_t w = BACKEND_GETTEXTWIDTH(marks.TEXT[i]);
    const int64_t tx = marks.TAGX[i], ty = marks.TAGY[i];
    // The leader ends on the plate's nearer side, at half the text height. A tag right of its
    // object is met at tx - 3, any other at tx + w + 3; these are the plate's two edges below, so
    // the paddings must change together.
    const int64_t ex = tx > marks.X[i] ? tx - 3 : tx + w + 3, ey = ty + h / 2;
    int64_t sx = 0, sy = 0;
    // The start is asked for at S + 2 from the centre, to leave the symbol itself uncrossed.
    CLIENTMAPTAGLEADERSTART(marks.X[i], marks.Y[i], ex, ey, S + 2, sx, sy);
    BACKEND_LINE(sx, sy, ex, ey, profile.SECONDARYTEXT);
  }
  for (int64_t i = 0; i < count; ++i) {
    if (!marks.DRAWN[i] || marks.TEXT[i].empty()) continue;
    const int64_t w = BACKEND_GETTEXTWIDTH(marks.TEXT[i]);
    BACKEND_RECT(marks.TAGX[i] - 3, marks.TAGY[i] - 2, w + 6, h + 4, black, true);
    BACKEND_PRINT(marks.TAGX[i], marks.TAGY[i], profile.BODYTEXT, marks.TEXT[i]);
  }
}

}  // namespace

// The clip is set right after the background, and each way out resets it; a new early return must
// do the same or later drawing stays cut to this rectangle. The camera has to be applied before
// anything is projected, because symbols, rings, nebulae and the scale bar all use the same
// transform.
void CLIENTDRAWSCENARIOMAPINSPECTION(const SCENARIOWORLDSTATE& world, bool earlierGame,
                                     const INTERFACETHEMEPROFILE& profile, const CLIENTRECT* chart, int64_t selected,
                                     int64_t hazardSite, int64_t workSite, int64_t workRadius,
                                     const CLIENTMAPCAMERA* camera, CLIENTMAPRECTANGLE* viewOut,
                                     int64_t secondWorkSite) {
  CLIENTRECT r;
  if (chart != nullptr)
    r = *chart;
  else
    CLIENTLAYOUTSCENARIOINSPECTION(r, earlierGame);
  BACKEND_RECT(r.X, r.Y, r.WIDTH, r.HEIGHT, black, true);
  BACKEND_SETCLIP(r.X, r.Y, r.WIDTH, r.HEIGHT);

  SCENARIOMAPINSPECTIONTRANSFORM t;
  if (!SCENARIOMAPINSPECTIONBUILDTRANSFORM(world, earlierGame, r.X, r.Y, r.WIDTH, r.HEIGHT, 40, t)) {
    BACKEND_PRINT(36, 36, 0xFFFF7878, "The selected map could not be projected safely.");
    BACKEND_RESETCLIP();
    return;
  }
  if (camera != nullptr && viewOut != nullptr) {
    *viewOut = CLIENTMAPRECTANGLE{r.X, r.Y, r.WIDTH, r.HEIGHT};
    const double z = camera->ZOOM;
    // The camera centre is a fraction of the view, and that point is moved to the middle. With a
    // width of 800, ZOOM 2 and CENTERX 0.25, a point at pixel 200 of the fit goes to 400 + 800 *
    // (0.5 - 0.5) = 400. ZOOM 1 with centre 0.5 changes nothing. The offsets are computed from the
    // old values, so each is read and written once.
    t.OFFSETX = z * t.OFFSETX + static_cast<double>(r.WIDTH) * (0.5 - camera->CENTERX * z);
    t.OFFSETY = z * t.OFFSETY + static_cast<double>(r.HEIGHT) * (0.5 - camera->CENTERY * z);
    t.SCALE = z * t.SCALE;
    CLIENTLAYOUTFITBUTTON(*viewOut, *camera);
  }
  // Clamped to the size of the arrays, since every loop below indexes them up to this count.
  const int64_t count = world.OBJECTCOUNT < 0 ? 0 : (world.OBJECTCOUNT > SCENARIOMAXOBJECTS ? SCENARIOMAXOBJECTS : world.OBJECTCOUNT);
  if (earlierGame) {
    drawEarlierTags(world, t, r, count);
    BACKEND_RESETCLIP();
    return;
  }

  const double scale = t.SCALE;
  // The world's minimum is folded into the origin here, so the origin is the pixel of world
  // position 0, 0.
  const CLIENTMAPVIEW view{static_cast<double>(r.X) + t.OFFSETX - scale * t.WORLDMINX,
                           static_cast<double>(r.Y) + t.OFFSETY - scale * t.WORLDMINY, scale, scale};
  CLIENTDRAWNEBULAFIELDS(world.WORLD, view);
  if (isActive(world, hazardSite, count))
    CLIENTDRAWCAMPAIGNHAZARDRANGE(world.WORLD.OBJECTS[hazardSite].X, world.WORLD.OBJECTS[hazardSite].Y, view, 300,
                                  false);
  for (const int64_t site : {workSite, secondWorkSite})
    if (isActive(world, site, count))
      CLIENTDRAWCAMPAIGNHAZARDRANGE(world.WORLD.OBJECTS[site].X, world.WORLD.OBJECTS[site].Y, view, workRadius,
                                    true);

  // Symbols grow with the zoom but stay readable: scale 1 gives 7, raised to 10; scale 2 gives 14;
  // scale 3 gives 21, lowered to 18.
  const int64_t S = roundedClamp(scale * 7, 10, 18);
  const int64_t T = roundedClamp(scale, 1, 3);
  OPERATIONSRESERVEDRECTANGLETABLE reserved;
  INSPECTIONMARKS marks;
  drawSymbols(world, t, profile, selected, count, S, T, reserved, marks);
  drawTags(world, r, chart != nullptr, profile, count, S, reserved, marks);
  if (chart != nullptr) CLIENTDRAWCAMPAIGNCHARTSCALE(r, scale, profile.SECONDARYTEXT);
  BACKEND_RESETCLIP();
}

void CLIENTDRAWCAMPAIGNCHARTSCALE(const CLIENTRECT& map, double scale, uint32_t colour) {
  // Written as a negation so that a NaN scale is refused as well.
  if (!(scale > 0)) return;
  constexpr int64_t LONGEST = 132;  // the longest bar in pixels
  static const int64_t LENGTHS[14] = {1, 2, 5, 10, 20, 50, 100, 200, 500, 1000, 2000, 5000, 10000, 20000};
  int64_t bar = 0;
  for (int64_t length : LENGTHS) {
    // The lengths ascend, so the first that is too long ends the search. At scale 2, 50 units take
    // 100 pixels and fit, 100 units would take 200, and the bar stands for 50.
    if (static_cast<double>(length) * scale > LONGEST) break;
    bar = length;
  }
  if (bar == 0) return;
  const int64_t x0 = map.X + 14;
  const int64_t x1 = x0 + static_cast<int64_t>(std::nearbyint(static_cast<double>(bar) * scale));
  const int64_t y = map.Y + map.HEIGHT - 14;
  BACKEND_LINE(x0, y, x1, y, colour);
  BACKEND_LINE(x0, y - 4, x0, y + 4, colour);
  BACKEND_LINE(x1, y - 4, x1, y + 4, colour);
  BACKEND_PRINT(x0, y - BACKEND_GETTEXTHEIGHT() - 4, colour, std::to_string(bar) + " units");
}
