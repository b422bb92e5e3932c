#include "client/operations/scenariomap.h"

#include <cmath>
#include <string>

#include "client/operations/contacts.h"
#include "client/operations/shipsymbol.h"
#include "client/operations/terrain.h"
#include "client/presentation/inspectionfooter.h"
#include "common/ascii.h"
#include "maps/scenarioworld.h"
#include "platform/draw.h"
#include "platform/text.h"
#include "ships/interfacetheme.h"


namespace {

constexpr uint32_t black = 0xFF000000;

int64_t roundedClamp(double v, int64_t low, int64_t high) {
  const int64_t r = static_cast<int64_t>(std::nearbyint(v));
  return r < low ? low : (r > high ? high : r);
}

bool isActive(const SCENARIOWORLDSTATE& world, int64_t index, int64_t count) {
  return index >= 0 && index < count && world.WORLD.OBJECTS[index].ACTIVE != 0;
}

}  // namespace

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
  const int64_t h = BACKEND_GETTEXTHEIGHT();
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
    t.OFFSETX = z * t.OFFSETX + static_cast<double>(r.WIDTH) * (0.5 - camera->CENTERX * z);
    t.OFFSETY = z * t.OFFSETY + static_cast<double>(r.HEIGHT) * (0.5 - camera->CENTERY * z);
    t.SCALE = z * t.SCALE;
    CLIENTLAYOUTFITBUTTON(*viewOut, *camera);
  }
  const int64_t count = world.OBJECTCOUNT < 0 ? 0 : (world.OBJECTCOUNT > SCENARIOMAXOBJECTS ? SCENARIOMAXOBJECTS : world.OBJECTCOUNT);
  if (earlierGame) {
    for (int64_t i = 0; i < count; ++i) {
      int64_t x = 0, y = 0;
      const WORLDOBJECT& o = world.WORLD.OBJECTS[i];
      if (o.ACTIVE == 0 || !SCENARIOMAPINSPECTIONPROJECT(t, o.X, o.Y, x, y)) continue;
      BACKEND_PRINT(x, y, i == 0 ? 0xFFFFFF00 : 0xFF00FFFF, SCENARIOMAPINSPECTIONTAGTEXT(world.TEMPLATECODES[i]));
    }
    BACKEND_RESETCLIP();
    return;
  }

  const double scale = t.SCALE;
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

  const int64_t S = roundedClamp(scale * 7, 10, 18);
  const int64_t T = roundedClamp(scale, 1, 3);
  OPERATIONSRESERVEDRECTANGLETABLE reserved;
  bool drawn[SCENARIOMAXOBJECTS] = {};
  int64_t px[SCENARIOMAXOBJECTS] = {}, py[SCENARIOMAXOBJECTS] = {};
  for (int64_t i = 0; i < count; ++i) {
    const WORLDOBJECT& o = world.WORLD.OBJECTS[i];
    int64_t x = 0, y = 0;
    if (o.ACTIVE == 0 || !SCENARIOMAPINSPECTIONPROJECT(t, o.X, o.Y, x, y)) continue;
    drawn[i] = true;
    px[i] = x;
    py[i] = y;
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
        if (o.KIND >= WORLDKIND_CORROSIVENEBULA && o.KIND <= WORLDKIND_CAUSTICNEBULA)
          CLIENTDRAWSTATICHAZARDMARKER(o.KIND, x, y, S);
        else
          BACKEND_CIRCLE(x, y, S / 2, profile.THEME.EMPHASIS, true);
        break;
    }
    OPERATIONSRESERVELAYOUTRECTANGLE(reserved, x - S - 6, y - S - 6, x + S + 6, y + S + 6);
  }

  std::string texts[SCENARIOMAXOBJECTS];
  int64_t tx[SCENARIOMAXOBJECTS] = {}, ty[SCENARIOMAXOBJECTS] = {};
  for (int64_t i = 0; i < count; ++i) {
    if (!drawn[i]) continue;
    std::string text(VDTRIM(world.NAMES[i]));
    if (text.empty()) text = world.TEMPLATECODES[i];
    text = VDUPPER(VDTRIM(text));
    if (text.empty()) text.assign(1, '?');
    if (chart != nullptr && world.TEAMS[i] > 0) {
      std::string hostile = "HOSTILE ";
      hostile.append(text);
      text.swap(hostile);
    }
    CLIENTPLACEMAPTAG(i, px[i], py[i], text, reserved, tx[i], ty[i], r.X, r.Y, r.WIDTH, r.HEIGHT);
    texts[i] = text;
  }
  for (int64_t i = 0; i < count; ++i) {
    if (!drawn[i] || texts[i].empty()) continue;
    const int64_t w = BACKEND_GETTEXTWIDTH(texts[i]);
    const int64_t ex = tx[i] > px[i] ? tx[i] - 3 : tx[i] + w + 3, ey = ty[i] + h / 2;
    int64_t sx = 0, sy = 0;
    CLIENTMAPTAGLEADERSTART(px[i], py[i], ex, ey, S + 2, sx, sy);
    BACKEND_LINE(sx, sy, ex, ey, profile.SECONDARYTEXT);
  }
  for (int64_t i = 0; i < count; ++i) {
    if (!drawn[i] || texts[i].empty()) continue;
    const int64_t w = BACKEND_GETTEXTWIDTH(texts[i]);
    BACKEND_RECT(tx[i] - 3, ty[i] - 2, w + 6, h + 4, black, true);
    BACKEND_PRINT(tx[i], ty[i], profile.BODYTEXT, texts[i]);
  }
  if (chart != nullptr) CLIENTDRAWCAMPAIGNCHARTSCALE(r, scale, profile.SECONDARYTEXT);
  BACKEND_RESETCLIP();
}

void CLIENTDRAWCAMPAIGNCHARTSCALE(const CLIENTRECT& map, double scale, uint32_t colour) {
  if (!(scale > 0)) return;
  constexpr int64_t LONGEST = 132;  // the longest bar in pixels
  static const int64_t LENGTHS[14] = {1, 2, 5, 10, 20, 50, 100, 200, 500, 1000, 2000, 5000, 10000, 20000};
  int64_t bar = 0;
  for (int64_t length : LENGTHS) {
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
