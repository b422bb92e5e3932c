// The map inspection overlay, the inspection transform and the editor map
// transform.
#include "maps/mapinspection.h"

#include <algorithm>
#include <cmath>

#include "common/ascii.h"
#include "common/numeric.h"
#include "rules/rules.h"

namespace {

// Works out where map points land on the screen and runs the key handling of an overlay laid over
// a list screen. The overlay goes from open to armed to dismissed, and a dismissal leaves a flag
// behind that makes the screen underneath ignore input until the key is let go. For a scenario
// world, a transform is built once and then applied point by point, with points outside the view
// refused. The editor map gets a separate transform with one scale per axis. Both fits gather
// their bounds through the same helper, and state flags are -1 for true and 0 for false.
constexpr size_t TAGLENGTH = 12;
constexpr std::string_view EMPTYTAG = "?";

// The editor keeps 28 pixels free on each side and shows at least 160 map
// units each way, so a lone ship is not blown up to fill the rectangle.
constexpr double EDITORINSET = 28;
constexpr double EDITORMINIMUMSPAN = 160;
// The earlier game's editor drew its 470 x 390 field at these fractions.
constexpr double COMPATIBILITYSCALEX = 0.55 / 470;
constexpr double COMPATIBILITYSCALEY = 0.5 / 390;

// Screen orientation: TOP is the smallest y and BOTTOM the largest.
struct BOUNDS {
  double LEFT, TOP, RIGHT, BOTTOM;
};

// The box only grows, so the caller must seed it with a real object's position first. A box left
// at zeros would pull the map origin into the fit.
void widen(BOUNDS& b, double x, double y, double r) {
  b.LEFT = std::min(b.LEFT, x - r);
  b.RIGHT = std::max(b.RIGHT, x + r);
  b.TOP = std::min(b.TOP, y - r);
  b.BOTTOM = std::max(b.BOTTOM, y + r);
}

}  // namespace

void SCENARIOMAPINSPECTIONINITIALIZE(SCENARIOMAPINSPECTIONSTATE& state) { state = SCENARIOMAPINSPECTIONSTATE{}; }

// Unlike a dismissal, this also clears CONSUMEINPUT, so nothing is swallowed afterwards.
void SCENARIOMAPINSPECTIONCLOSE(SCENARIOMAPINSPECTIONSTATE& state) { SCENARIOMAPINSPECTIONINITIALIZE(state); }

bool SCENARIOMAPINSPECTIONOPEN(SCENARIOMAPINSPECTIONSTATE& state, int64_t selected, int64_t entryCount,
                               int64_t objectCount, bool fixedFrame) {
  if (entryCount < 1 || selected < 0 || selected >= entryCount || objectCount < 1 ||
      objectCount > SCENARIOMAXOBJECTS) {
    // A refusal resets everything: an overlay that was already open closes, and a swallowing still
    // running ends.
    SCENARIOMAPINSPECTIONINITIALIZE(state);
    return false;
  }
  state.OPEN = -1;
  state.FIXEDFRAME = fixedFrame ? -1 : 0;
  state.ARMED = 0;
  state.SELECTED = selected;
  state.OBJECTCOUNT = objectCount;
  return true;
}

void SCENARIOMAPINSPECTIONDISMISS(SCENARIOMAPINSPECTIONSTATE& state) {
  state.OPEN = 0;
  state.FIXEDFRAME = 0;
  state.ARMED = 0;
  state.CONSUMEINPUT = -1;
  state.SELECTED = -1;
  state.OBJECTCOUNT = 0;
}

bool SCENARIOMAPINSPECTIONPROCESSDISMISSAL(SCENARIOMAPINSPECTIONSTATE& state, bool keyHeld) {
  if (state.OPEN == 0) return false;
  // Arming and dismissing can't happen in the same frame. With the key held, released and held
  // again, the three calls give false, false (now armed) and true.
  if (state.ARMED != 0 && keyHeld) {
    SCENARIOMAPINSPECTIONDISMISS(state);
    return true;
  }
  // The key that opened the overlay may still be down: it must be let go
  // before any key counts.
  if (state.ARMED == 0 && !keyHeld) state.ARMED = -1;
  return false;
}

bool SCENARIOMAPINSPECTIONCONSUMERETURNINPUT(SCENARIOMAPINSPECTIONSTATE& state, bool keyHeld) {
  if (state.CONSUMEINPUT == 0) return false;
  if (!keyHeld) state.CONSUMEINPUT = 0;
  return true;
}

int64_t SCENARIOMAPINSPECTIONMOVESELECTION(int64_t index, int64_t count, int64_t step) {
  if (count < 1) return -1;
  // This comes before the step is looked at, so index 9 in a list of 5 gives 0 even for step 2,
  // not the last entry.
  if (index < 0 || index >= count) return 0;
  if (step == 0) return index;
  if (step <= -2) return 0;
  if (step >= 2) return count - 1;
  const int64_t moved = index + step;
  if (moved < 0) return 0;
  if (moved >= count) return count - 1;
  return moved;
}

void SCENARIOMAPINSPECTIONRESETTRANSFORM(SCENARIOMAPINSPECTIONTRANSFORM& transform) {
  transform = SCENARIOMAPINSPECTIONTRANSFORM{};
}

bool SCENARIOMAPINSPECTIONBUILDTRANSFORM(const SCENARIOWORLDSTATE& world, bool fixedFrame, int64_t left,
                                         int64_t top, int64_t width, int64_t height, int64_t margin,
                                         SCENARIOMAPINSPECTIONTRANSFORM& transform) {
  SCENARIOMAPINSPECTIONRESETTRANSFORM(transform);
  // The margin is taken off both sides, so a margin of 40 needs a width and height above 80; at
  // exactly 80 no room would be left to scale into.
  if (world.OBJECTCOUNT < 1 || world.OBJECTCOUNT > SCENARIOMAXOBJECTS || width <= 0 || height <= 0 ||
      margin < 0 || 2 * margin >= width || 2 * margin >= height)
    return false;
  transform.LEFT = left;
  transform.TOP = top;
  transform.WIDTH = width;
  transform.HEIGHT = height;
  const double w = static_cast<double>(width);
  const double h = static_cast<double>(height);
  if (fixedFrame) {
    // The smaller ratio keeps the whole field visible. A 1280 x 720 view gives min(2, 2.36) = 2,
    // so OFFSETX is 0 and OFFSETY is (720 - 610) / 2 = 55. WORLDMINX and WORLDMINY stay 0 from the
    // reset.
    const double scale = std::min(w / SCENARIOMAPINSPECTIONFIXEDWIDTH, h / SCENARIOMAPINSPECTIONFIXEDHEIGHT);
    transform.SCALE = scale;
    transform.OFFSETX = (w - SCENARIOMAPINSPECTIONFIXEDWIDTH * scale) / 2;
    transform.OFFSETY = (h - SCENARIOMAPINSPECTIONFIXEDHEIGHT * scale) / 2;
    return scale > 0;
  }
  BOUNDS bounds{};
  bool found = false;
  for (int64_t i = 0; i < world.OBJECTCOUNT; ++i) {
    const WORLDOBJECT& object = world.WORLD.OBJECTS[i];
    if (object.ACTIVE == 0) continue;
    // The first active object seeds the box; inactive ones before it must not count.
    if (!found) bounds = {object.X, object.Y, object.X, object.Y};
    found = true;
    widen(bounds, object.X, object.Y, WORLDNEBULARADIUS(object.KIND));
  }
  if (!found) return false;
  // Objects on one line, or a single point, can have a span of 0, which would divide by zero
  // below.
  const double spanX = std::max(1.0, bounds.RIGHT - bounds.LEFT);
  const double spanY = std::max(1.0, bounds.BOTTOM - bounds.TOP);
  const double inner = static_cast<double>(2 * margin);
  // A 400 x 300 view with margin 40 and a span of 100 x 50 gives min(320 / 100, 220 / 50) = 3.2.
  // The offsets then become 40 and 70: the margin exactly on the tighter axis, more on the other.
  const double scale = std::min((w - inner) / spanX, (h - inner) / spanY);
  // Written as a negation so that a NaN, which fails every comparison, is refused as well.
  if (!(scale > 0)) {
    SCENARIOMAPINSPECTIONRESETTRANSFORM(transform);
    return false;
  }
  transform.SCALE = scale;
  transform.WORLDMINX = bounds.LEFT;
  transform.WORLDMINY = bounds.TOP;
  transform.OFFSETX = (w - spanX * scale) / 2;
  transform.OFFSETY = (h - spanY * scale) / 2;
  return true;
}

bool SCENARIOMAPINSPECTIONPROJECT(const SCENARIOMAPINSPECTIONTRANSFORM& transform, double x, double y,
                                  int64_t& screenX, int64_t& screenY) {
  screenX = 0;
  screenY = 0;
  if (transform.WIDTH < 1 || transform.HEIGHT < 1 || !(transform.SCALE > 0)) return false;
  const double sx = transform.SCALE * (x - transform.WORLDMINX) + (static_cast<double>(transform.LEFT) + transform.OFFSETX);
  const double sy = transform.SCALE * (y - transform.WORLDMINY) + (static_cast<double>(transform.TOP) + transform.OFFSETY);
  int64_t px = 0, py = 0;
  if (!VDROUNDEVENCHECKED(sx, INT32_MIN, INT32_MAX, &px) || !VDROUNDEVENCHECKED(sy, INT32_MIN, INT32_MAX, &py))
    return false;
  // The rounded pixel is tested, not the exact position. With LEFT 0 and WIDTH 100, 99.4 becomes
  // 99 and is inside, while 99.6 becomes 100 and is outside.
  if (px < transform.LEFT || px >= transform.LEFT + transform.WIDTH || py < transform.TOP ||
      py >= transform.TOP + transform.HEIGHT)
    return false;
  screenX = px;
  screenY = py;
  return true;
}

std::string SCENARIOMAPINSPECTIONTAGTEXT(std::string_view text) {
  // Trimming comes before the empty test and the cut, so a name of spaces only also gives "?" and
  // leading spaces use up none of the twelve characters.
  const std::string tag = VDUPPER(VARDANEMAPTRIMSPACES(text));
  if (tag.empty()) return std::string(EMPTYTAG);
  return tag.substr(0, TAGLENGTH);
}

bool BUILDEDITORMAPTRANSFORM(const VARDANEMAPSTATE& map, bool fit, const EDITORMAPRECT& rectangle,
                             EDITORMAPTRANSFORM& transform) {
  transform = EDITORMAPTRANSFORM{};
  if (rectangle.WIDTH < 1 || rectangle.HEIGHT < 1) return false;
  const double left = static_cast<double>(rectangle.LEFT);
  const double top = static_cast<double>(rectangle.TOP);
  const double width = static_cast<double>(rectangle.WIDTH);
  const double height = static_cast<double>(rectangle.HEIGHT);
  if (!fit) {
    // The axes scale separately: a 940 x 780 rectangle gives 1.1 across and 1.0 down.
    transform = {left, top, COMPATIBILITYSCALEX * width, COMPATIBILITYSCALEY * height};
    return true;
  }
  if (map.OBJECTCOUNT < 1) {
    transform = {left + width / 2, top + height / 2, 1, 1};
    return true;
  }
  const double innerWidth = width - 2 * EDITORINSET;
  const double innerHeight = height - 2 * EDITORINSET;
  if (innerWidth <= 0 || innerHeight <= 0) return false;
  // The clamp keeps the loop inside the OBJECTS array even when the count is too large.
  const int64_t count = std::min<int64_t>(map.OBJECTCOUNT, VARDANEMAPMAXOBJECTS);
  const double x0 = static_cast<double>(map.OBJECTS[0].X);
  const double y0 = static_cast<double>(map.OBJECTS[0].Y);
  BOUNDS bounds{x0, y0, x0, y0};
  for (int64_t i = 0; i < count; ++i) {
    const VARDANEMAPOBJECT& o = map.OBJECTS[i];
    widen(bounds, static_cast<double>(o.X), static_cast<double>(o.Y), WORLDNEBULARADIUS(o.KIND));
  }
  double spanX = bounds.RIGHT - bounds.LEFT;
  double spanY = bounds.BOTTOM - bounds.TOP;
  // The missing span is split evenly on both sides. A lone point at x 100 gets LEFT 20 and span
  // 160, so it stays in the middle. RIGHT and BOTTOM are left alone because only LEFT, TOP and the
  // spans are read from here on.
  if (spanX < EDITORMINIMUMSPAN) {
    bounds.LEFT -= (EDITORMINIMUMSPAN - spanX) / 2;
    spanX = EDITORMINIMUMSPAN;
  }
  if (spanY < EDITORMINIMUMSPAN) {
    bounds.TOP -= (EDITORMINIMUMSPAN - spanY) / 2;
    spanY = EDITORMINIMUMSPAN;
  }
  const double scale = std::min(innerWidth / spanX, innerHeight / spanY);
  transform.SCALEX = scale;
  transform.SCALEY = scale;
  // Solved so that bounds.LEFT lands on the inset plus half the unused width. With left 0, width
  // 376, bounds.LEFT 20, span 160 and scale 2, the origin is 28 + 0 - 40 = -12, and x 100 is drawn
  // at 188, the middle.
  transform.ORIGINX = left + EDITORINSET + (innerWidth - scale * spanX) / 2 - bounds.LEFT * scale;
  transform.ORIGINY = top + EDITORINSET + (innerHeight - scale * spanY) / 2 - bounds.TOP * scale;
  return true;
}
