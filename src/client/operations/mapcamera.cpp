/*
 * Keeps a zoomable map view's camera and turns touches into pans, pinches and taps. For a fit,
 * contacts are recorded into a box while FITPENDING is set, and CLIENTFITKNOWNMAPCONTACTS then
 * turns that box into a zoom and a centre and clears the request. For touches,
 * CLIENTREADMAPTOUCHES samples the fingers and passes them to CLIENTTRACKMAP, which moves the
 * camera through CLIENTMOVEMAP. The gesture lives in OPERATIONSSTATE between frames, so a
 * cancelled one stays void until the fingers are gone.
 */
#include "client/operations/mapcamera.h"

#include <cmath>

#include "client/operations/operationsstate.h"
#include "client/presentation/widgetaccess.h"
#include "gui/core/widget.h"
#include "platform/input.h"

// The centre limits are left as they are, so contacts already included stay within reach of a pan.
void CLIENTFITMAP(CLIENTMAPCAMERA& camera) {
  camera.ZOOM = 1.0;
  camera.CENTERX = 0.5;
  camera.CENTERY = 0.5;
  camera.FITPENDING = -1;
}

void CLIENTRESETMAPGESTURE(CLIENTMAPGESTURE& gesture) {
  gesture.TOUCHCOUNT = 0;
  gesture.CANCELLED = 0;
  gesture.DRAGGING = 0;
  gesture.FIRSTID = 0;
  gesture.SECONDID = 0;
  gesture.STARTX = 0;
  gesture.STARTY = 0;
  gesture.LASTX = 0.0;
  gesture.LASTY = 0.0;
  gesture.PINCHDISTANCE = 0.0;
}

int64_t CLIENTMAPCONTAINS(const CLIENTMAPRECTANGLE& r, int64_t x, int64_t y) {
  return (r.LEFT <= x && x < r.LEFT + r.WIDTH && r.TOP <= y && y < r.TOP + r.HEIGHT) ? -1 : 0;
}

double CLIENTCAMERALIMIT(double value, double low, double high) {
  if (low > value) return low;
  if (value > high) return high;
  return value;
}

// Must run before the contacts are recorded, or the box would still hold those of an earlier pass.
// Without a pending fit the old box is kept.
void CLIENTRESETMAPFITBOUNDS(CLIENTMAPCAMERA& camera) {
  if (!camera.FITPENDING) return;
  camera.FITMINX = camera.FITMINY = camera.FITMAXX = camera.FITMAXY = 0.0;
  camera.FITCOUNT = 0;
}

void CLIENTRECORDMAPFITCONTACT(CLIENTMAPCAMERA& camera, double u, double v) {
  if (!camera.FITPENDING) return;
  // The first contact sets all four edges. Growing the zeroed box instead would always pull the
  // point (0, 0) into the fit.
  if (camera.FITCOUNT == 0) {
    camera.FITMINX = camera.FITMAXX = u;
    camera.FITMINY = camera.FITMAXY = v;
  } else {
    if (u < camera.FITMINX) camera.FITMINX = u;
    if (u > camera.FITMAXX) camera.FITMAXX = u;
    if (v < camera.FITMINY) camera.FITMINY = v;
    if (v > camera.FITMAXY) camera.FITMAXY = v;
  }
  camera.FITCOUNT += 1;
}

void CLIENTFITKNOWNMAPCONTACTS(CLIENTMAPCAMERA& camera, const CLIENTMAPRECTANGLE& r) {
  // With no contact collected the request stays pending, so a later call can still answer it.
  if (!camera.FITPENDING || camera.FITCOUNT <= 0 || r.WIDTH < 1 || r.HEIGHT < 1) return;
  const double width = static_cast<double>(r.WIDTH), height = static_cast<double>(r.HEIGHT);
  const double spanx = width * (camera.FITMAXX - camera.FITMINX);
  const double spany = height * (camera.FITMAXY - camera.FITMINY);
  // The width cancels out, leaving 0.66 divided by the box's normalised size. Contacts from u 0.2
  // to 0.8 and v 0.4 to 0.6 give 1.1 and 3.3, and the smaller, 1.1, is used so both axes fit. A
  // single contact has no span and gets 4.0 instead of a division by zero.
  const double zoomx = spanx > 0.001 ? 0.66 * width / spanx : 4.0;
  const double zoomy = spany > 0.001 ? 0.66 * height / spany : 4.0;
  camera.ZOOM = CLIENTCAMERALIMIT(zoomx < zoomy ? zoomx : zoomy, 0.5, 4.0);
  camera.CENTERX = 0.5 * (camera.FITMINX + camera.FITMAXX);
  camera.CENTERY = 0.5 * (camera.FITMINY + camera.FITMAXY);
  camera.FITPENDING = 0;
}

// At fit means the plain whole-map view. A camera that a contact fit left at zoom 1.1 is not at
// fit, so the fit button shows.
int64_t CLIENTMAPATFIT(const CLIENTMAPCAMERA& camera) {
  return (std::fabs(camera.ZOOM - 1.0) < 1e-5 && std::fabs(camera.CENTERX - 0.5) < 1e-5 &&
          std::fabs(camera.CENTERY - 0.5) < 1e-5)
             ? -1
             : 0;
}

void CLIENTMOVEMAP(CLIENTMAPCAMERA& camera, const CLIENTMAPRECTANGLE& r, double fromx, double fromy, double tox,
                   double toy, double factor) {
  // Written as a negation so that a NaN factor is turned away along with zero and negative ones.
  if (r.WIDTH < 1 || r.HEIGHT < 1 || !(factor > 0.0)) return;
  const double width = static_cast<double>(r.WIDTH), height = static_cast<double>(r.HEIGHT);
  // The limited zoom is used for the new centre below, so the map point stays under the fingers
  // even when the zoom stops at 0.5 or 8.
  const double zoom = CLIENTCAMERALIMIT(camera.ZOOM * factor, 0.5, 8.0);
  const double sx = static_cast<double>(r.LEFT) + 0.5 * width;
  const double sy = static_cast<double>(r.TOP) + 0.5 * height;
  // The map point under the start position, taken with the old zoom. On a map 1000 wide at zoom 2,
  // a drag of 100 pixels to the right lowers CENTERX by 100 / 2000 = 0.05.
  const double u = camera.CENTERX + (fromx - sx) / (camera.ZOOM * width);
  const double v = camera.CENTERY + (fromy - sy) / (camera.ZOOM * height);
  camera.CENTERX = CLIENTCAMERALIMIT(u - (tox - sx) / (width * zoom), camera.MINCENTERX, camera.MAXCENTERX);
  camera.CENTERY = CLIENTCAMERALIMIT(v - (toy - sy) / (height * zoom), camera.MINCENTERY, camera.MAXCENTERY);
  camera.ZOOM = zoom;
}

void CLIENTINCLUDEBRIDGECONTACT(double x, double y) {
  // World to normalised coordinates: the point (1280, 800) becomes (1.5, 1.0), which raises
  // MAXCENTERX from its default 1.0 to 1.5. The limits only ever widen here.
  const double u = 1.5 * x / 1280.0, v = 0.75 * y / 600.0;
  CLIENTMAPCAMERA& c = OPERATIONSSTATE.BRIDGECAMERA;
  if (u < c.MINCENTERX) c.MINCENTERX = u;
  if (u > c.MAXCENTERX) c.MAXCENTERX = u;
  if (v < c.MINCENTERY) c.MINCENTERY = v;
  if (v > c.MAXCENTERY) c.MAXCENTERY = v;
  CLIENTRECORDMAPFITCONTACT(c, u, v);
}

void CLIENTLAYOUTFITBUTTON(const CLIENTMAPRECTANGLE& r, const CLIENTMAPCAMERA& camera) {
  if (CLIENTMAPATFIT(camera)) return;
  SETWIDGETACTIVE("map_fit", -1);
  SETWIDGETBOUNDS("map_fit", r.LEFT + r.WIDTH - MAPFITBUTTONINSET, r.TOP + MAPFITBUTTONTOP, 62, MAPFITBUTTONHEIGHT);
}

int64_t CLIENTMAPBUTTONCONTAINS(const char* widgetid, int64_t x, int64_t y) {
  const WIDGET_STRUCT_* w = GUI_FINDWIDGET(widgetid);
  if (w == nullptr || !w->EFFECTIVEVISIBLE) return 0;
  return (w->ABSX <= x && x < w->ABSX + w->WIDTH && w->ABSY <= y && y < w->ABSY + w->HEIGHT) ? -1 : 0;
}

namespace {

bool sameRectangle(const CLIENTMAPRECTANGLE& a, const CLIENTMAPRECTANGLE& b) {
  return a.LEFT == b.LEFT && a.TOP == b.TOP && a.WIDTH == b.WIDTH && a.HEIGHT == b.HEIGHT;
}

}  // namespace

int64_t CLIENTREADMAPTOUCHES(CLIENTMAPCAMERA* camera, const CLIENTMAPRECTANGLE& rectangle, int64_t* tap,
                             int64_t* tapx, int64_t* tapy) {
  CLIENTMAPGESTURE& g = OPERATIONSSTATE.GESTURE;
  const int64_t n = INPUT_TOUCHCOUNT();
  // Lost focus voids the gesture, so a finger lifted meanwhile does not count as a tap.
  if (!INPUT_WINDOWHASFOCUS()) g.CANCELLED = -1;
  // A gesture begun on one view must not go on moving another, or the same one after its rectangle
  // changed.
  if (camera != g.LASTCAMERA || !sameRectangle(rectangle, g.LASTRECT)) {
    if (g.TOUCHCOUNT != 0) g.CANCELLED = -1;
    g.LASTCAMERA = camera;
    g.LASTRECT = rectangle;
  }
  CLIENTMAPTOUCHSAMPLE samples[2];
  int64_t k = 0;
  for (int64_t i = 0; i < n; ++i) {
    const int64_t phase = INPUT_TOUCHPHASE(i);
    if (phase == TOUCHPHASE_CANCELLED) g.CANCELLED = -1;
    // A lifted finger is left out of k but still counts in n, so the frame of the lift still
    // belongs to the map.
    if (phase == TOUCHPHASE_ENDED) continue;
    int64_t x = 0, y = 0, id = 0;
    if (!INPUT_TOUCH(i, &x, &y, &id)) continue;
    // A touch that starts on a map button is meant for the button and must not also pan or tap the
    // map.
    if (phase == TOUCHPHASE_BEGAN && (CLIENTMAPBUTTONCONTAINS("map_fit", x, y) || CLIENTMAPBUTTONCONTAINS("ops_map_view", x, y)))
      g.CANCELLED = -1;
    // Further fingers are counted but not stored. CLIENTTRACKMAP cancels on a count above 2 before
    // it reads a sample.
    if (k < 2) samples[k] = CLIENTMAPTOUCHSAMPLE{id, x, y, phase == TOUCHPHASE_BEGAN ? -1 : 0};
    ++k;
  }
  // Taken before the tracker runs, because the tracker clears TOUCHCOUNT and CANCELLED when the
  // last finger lifts.
  const int64_t result = (n > 0 || k > 0 || g.TOUCHCOUNT != 0 || g.CANCELLED) ? -1 : 0;
  if (camera == nullptr) {
    CLIENTRESETMAPGESTURE(g);
    // Fingers still down stay void, so they cannot start a pan if a camera appears before they
    // lift.
    g.CANCELLED = k > 0 ? -1 : 0;
    return result;
  }
  int64_t dummyx = 0, dummyy = 0;
  const int64_t tapped =
      CLIENTTRACKMAP(g, *camera, rectangle, samples, k, tapx != nullptr ? tapx : &dummyx, tapy != nullptr ? tapy : &dummyy);
  if (tap != nullptr) *tap = tapped;
  return result;
}

int64_t CLIENTTRACKMAP(CLIENTMAPGESTURE& g, CLIENTMAPCAMERA& camera, const CLIENTMAPRECTANGLE& r,
                       const CLIENTMAPTOUCHSAMPLE* samples, int64_t k, int64_t* tapx, int64_t* tapy) {
  if (k == 0) {
    // LASTX and LASTY still hold the landing point here, since small movements return before
    // updating them. The tap is reported where the finger came down.
    const bool wastap = g.TOUCHCOUNT == 1 && !g.CANCELLED && !g.DRAGGING;
    const int64_t x = static_cast<int64_t>(std::nearbyint(g.LASTX));
    const int64_t y = static_cast<int64_t>(std::nearbyint(g.LASTY));
    if (tapx != nullptr) *tapx = x;
    if (tapy != nullptr) *tapy = y;
    CLIENTRESETMAPGESTURE(g);
    return (wastap && CLIENTMAPCONTAINS(r, x, y)) ? -1 : 0;
  }
  if (k > 2 || r.WIDTH < 1 || r.HEIGHT < 1) g.CANCELLED = -1;
  if (g.CANCELLED) return 0;
  CLIENTMAPTOUCHSAMPLE first = samples[0], second{};
  if (k == 2) {
    second = samples[1];
    // Ordering by ID keeps a mere swap in the sample order from looking like a new set of touches.
    if (second.ID < first.ID) {
      const CLIENTMAPTOUCHSAMPLE t = first;
      first = second;
      second = t;
    }
  }
  const bool changed = k != g.TOUCHCOUNT || first.ID != g.FIRSTID || (k == 2 && second.ID != g.SECONDID);
  if (changed) {
    // SECONDID is compared only while two touches are followed, as it keeps its old value after
    // one of them lifts.
    const auto isNew = [&g](const CLIENTMAPTOUCHSAMPLE& s) {
      return g.TOUCHCOUNT == 0 || !(s.ID == g.FIRSTID || (g.TOUCHCOUNT >= 2 && s.ID == g.SECONDID));
    };
    const auto beganInside = [&r](const CLIENTMAPTOUCHSAMPLE& s) {
      return s.BEGAN && CLIENTMAPCONTAINS(r, s.X, s.Y);
    };
    if ((isNew(first) && !beganInside(first)) || (k == 2 && isNew(second) && !beganInside(second))) {
      g.CANCELLED = -1;
      return 0;
    }
    if (g.TOUCHCOUNT > 0 || k > 1) g.DRAGGING = -1;
    g.TOUCHCOUNT = k;
    g.FIRSTID = first.ID;
    // A changed set only takes a new reference point and moves nothing. Otherwise the map would
    // jump from the middle of two fingers to the one that remains.
    g.LASTX = static_cast<double>(first.X);
    g.LASTY = static_cast<double>(first.Y);
    g.STARTX = first.X;
    g.STARTY = first.Y;
    if (k == 2) {
      g.SECONDID = second.ID;
      g.LASTX = 0.5 * static_cast<double>(first.X + second.X);
      g.LASTY = 0.5 * static_cast<double>(first.Y + second.Y);
      g.PINCHDISTANCE = std::hypot(static_cast<double>(second.X - first.X), static_cast<double>(second.Y - first.Y));
    }
    return 0;
  }
  double px = static_cast<double>(first.X), py = static_cast<double>(first.Y), factor = 1.0;
  if (k == 2) {
    const double d = std::hypot(static_cast<double>(second.X - first.X), static_cast<double>(second.Y - first.Y));
    // Below 6 pixels the ratio would swing wildly, so the zoom is left alone. Fingers going from
    // 100 to 150 pixels apart give a factor of 1.5.
    if (d >= 6.0 && g.PINCHDISTANCE >= 6.0) factor = d / g.PINCHDISTANCE;
    g.PINCHDISTANCE = d;
    px = 0.5 * static_cast<double>(first.X + second.X);
    py = 0.5 * static_cast<double>(first.Y + second.Y);
  } else if (!g.DRAGGING) {
    const int64_t dx = first.X - g.STARTX, dy = first.Y - g.STARTY;
    // A finger must travel 7 pixels before it pans: (5, 4) gives 41 and may still be a tap, (5, 5)
    // gives 50 and drags. The first move then starts from the landing point, so no distance is
    // lost.
    if (dx * dx + dy * dy < 49) return 0;
    g.DRAGGING = -1;
  }
  CLIENTMOVEMAP(camera, r, g.LASTX, g.LASTY, px, py, factor);
  g.LASTX = px;
  g.LASTY = py;
  return 0;
}
