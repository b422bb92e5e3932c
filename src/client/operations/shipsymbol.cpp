/*
 * Draws a ship or station as a small line symbol around a centre point. A profile supplies the
 * outline, hull, faction and palette; the layers then go down in a fixed order: shield, outline,
 * hull detail, faction motif, engines and selection brackets. Most shapes are given in hundredths
 * of the symbol's size, while small details use pixel sizes with a lower limit so they survive at
 * small scales. Nothing is kept between calls, and an unusable profile draws nothing at all.
 */
#include "client/operations/shipsymbol.h"

#include "platform/draw.h"
#include "rules/rules.h"

namespace {

// Used for a weakened shield in both the plain and the faction form, so the warning looks the same
// whatever the faction's palette.
constexpr uint32_t shieldWeakColour = 0xFF5555FF;
constexpr uint32_t plainShieldColour = 0xFFAAAAAA;
constexpr uint32_t bracketColour = 0xFFFFEB00;

// Packs three bytes in the order red, green, blue under full opacity: 255, 170, 0 gives
// 0xFFFFAA00. The caller must pass at least three bytes.
uint32_t argb(const uint8_t* rgb) {
  return 0xFF000000u | (static_cast<uint32_t>(rgb[0]) << 16) | (static_cast<uint32_t>(rgb[1]) << 8) | rgb[2];
}

// A chain of lines through pixel offsets from (x, y).
void chain(int64_t x, int64_t y, const int64_t (*points)[2], int64_t count, uint32_t colour) {
  // A list of count points gives count - 1 lines, and nothing closes the shape. A closed figure
  // therefore repeats its first point at the end: the diamond passes 5 points for 4 sides.
  for (int64_t i = 0; i + 1 < count; ++i)
    BACKEND_LINE(x + points[i][0], y + points[i][1], x + points[i + 1][0], y + points[i + 1][1], colour);
}

void vertical(int64_t x, int64_t fromY, int64_t toY, uint32_t colour) { BACKEND_LINE(x, fromY, x, toY, colour); }

int64_t atLeast(int64_t value, int64_t floor) { return value < floor ? floor : value; }

}  // namespace

// The palette holds three colours of three bytes each, one after the other: primary at 0,
// secondary at 3, engine at 6.
uint32_t SHIPVISUALPRIMARYCOLOR(const SHIPVISUALPROFILE& profile) { return argb(profile.PALETTE); }
uint32_t SHIPVISUALSECONDARYCOLOR(const SHIPVISUALPROFILE& profile) { return argb(profile.PALETTE + 3); }
uint32_t SHIPVISUALENGINECOLOR(const SHIPVISUALPROFILE& profile) { return argb(profile.PALETTE + 6); }

// Multiplying before dividing keeps small sizes from collapsing to 0: 22 at size 18 is 396 / 100 =
// 3. Integer division cuts toward zero, so -22 gives -3 and mirrored shapes stay symmetrical.
int64_t SHIPVISUALSCALE(int64_t n, int64_t size) { return n * size / 100; }

// Both ends are scaled on their own from the same centre, so lines that share a point in
// hundredths also meet at the same pixel.
void SHIPVISUALLINENORMALIZED(int64_t x, int64_t y, int64_t size, int64_t nx1, int64_t ny1, int64_t nx2,
                              int64_t ny2, uint32_t colour) {
  BACKEND_LINE(x + SHIPVISUALSCALE(nx1, size), y + SHIPVISUALSCALE(ny1, size), x + SHIPVISUALSCALE(nx2, size),
               y + SHIPVISUALSCALE(ny2, size), colour);
}

void SHIPVISUALCURVENORMALIZED(int64_t x, int64_t y, int64_t size, int64_t nx1, int64_t ny1, int64_t ncx,
                               int64_t ncy, int64_t nx2, int64_t ny2, uint32_t colour) {
  BACKEND_CURVE(x + SHIPVISUALSCALE(nx1, size), y + SHIPVISUALSCALE(ny1, size), x + SHIPVISUALSCALE(ncx, size),
                y + SHIPVISUALSCALE(ncy, size), x + SHIPVISUALSCALE(nx2, size), y + SHIPVISUALSCALE(ny2, size),
                colour);
}

// Draws a shield for the up and weakened modes and nothing for any other. The plain form is one
// circle for all factions; otherwise the faction chooses the shape and the secondary colour is
// used unless the shield is weakened.
void SHIPVISUALDRAWSHIELD(int64_t x, int64_t y, int64_t size, const SHIPVISUALPROFILE& profile,
                          int64_t shieldMode, bool plainShield) {
  if (shieldMode != DEFLECTORDISPLAY_UP && shieldMode != DEFLECTORDISPLAY_WEAKENED) return;
  // The shield lies three pixels beyond a hull point at 100 hundredths, and the selection brackets
  // at size + 5 lie two pixels further out. H is the half step used for cut corners and narrow
  // shapes.
  const int64_t R = size + 3;
  const int64_t H = R / 2;
  if (plainShield) {
    BACKEND_CIRCLE(x - 1, y, R, shieldMode == DEFLECTORDISPLAY_WEAKENED ? shieldWeakColour : plainShieldColour, false);
    return;
  }
  const uint32_t c = shieldMode == DEFLECTORDISPLAY_WEAKENED ? shieldWeakColour : SHIPVISUALSECONDARYCOLOR(profile);
  switch (profile.FACTION) {
    case SHIPVISUALFACTIONBASTION:
      BACKEND_RECT(x - R, y - R, 2 * R, 2 * R, c, false);
      return;
    case SHIPVISUALFACTIONCAIRN: {
      const int64_t p[][2] = {{0, -R}, {R, 0}, {0, R}, {-R, 0}, {0, -R}};
      chain(x, y, p, 5, c);
      return;
    }
    case SHIPVISUALFACTIONGALE:
      BACKEND_CIRCLE(x, y, R, c, false);
      return;
    case SHIPVISUALFACTIONKESTREL: {
      const int64_t p[][2] = {{0, -R}, {R, -H}, {H, R}, {0, H}, {-H, R}, {-R, -H}, {0, -R}};
      chain(x, y, p, 7, c);
      return;
    }
    case SHIPVISUALFACTIONORISON:
      BACKEND_CIRCLE(x, y, R, c, false);
      // The inner ring is left out below size 7 (R = 10), where two rings so close together would
      // crowd the symbol.
      if (R > 9) BACKEND_CIRCLE(x, y, R - 2, c, false);
      return;
    case SHIPVISUALFACTIONRIME: {
      const int64_t p[][2] = {{0, -R}, {H, 0}, {0, R}, {-H, 0}, {0, -R}};
      chain(x, y, p, 5, c);
      return;
    }
    case SHIPVISUALFACTIONANOMALY:
      // The four sides stop at H and leave the corners open; single pixels then mark two opposite
      // corners.
      BACKEND_LINE(x - H, y - R, x + H, y - R, c);
      BACKEND_LINE(x + R, y - H, x + R, y + H, c);
      BACKEND_LINE(x + H, y + R, x - H, y + R, c);
      BACKEND_LINE(x - R, y + H, x - R, y - H, c);
      BACKEND_PSET(x + R, y - R, c);
      BACKEND_PSET(x - R, y + R, c);
      return;
    case SHIPVISUALFACTIONZEPHYR: {
      const int64_t p[][2] = {{-R, -H}, {R, -H}, {R, H}, {H, R}, {-H, R}, {-R, H}, {-R, -H}};
      chain(x, y, p, 7, c);
      return;
    }
    default: {
      // A square with its corners cut off: eight sides from nine points, the last repeating the
      // first. It also serves a faction without a case of its own.
      const int64_t p[][2] = {{-H, -R}, {H, -R}, {R, -H}, {R, H}, {H, R}, {-H, R}, {-R, H}, {-R, -H}, {-H, -R}};
      chain(x, y, p, 9, c);
      return;
    }
  }
}

// Joins the profile's points in order. The count is not checked here, so a direct caller must keep
// it within the arrays; SHIPVISUALDRAWPROFILE does this before it calls.
void SHIPVISUALDRAWOUTLINE(int64_t x, int64_t y, int64_t size, const SHIPVISUALPROFILE& profile) {
  const uint32_t c = SHIPVISUALPRIMARYCOLOR(profile);
  const int64_t n = profile.POINTCOUNT;
  for (int64_t i = 0; i < n; ++i) {
    // The last point connects back to the first, so the profile need not repeat it.
    const int64_t j = i + 1 < n ? i + 1 : 0;
    SHIPVISUALLINENORMALIZED(x, y, size, profile.OUTLINEX[i], profile.OUTLINEY[i], profile.OUTLINEX[j],
                             profile.OUTLINEY[j], c);
  }
}

// Adds the marks that tell hull types apart inside the outline. Lines scale in hundredths, but
// boxes and circles are sized by u in pixels.
void SHIPVISUALDRAWHULLSTRUCTURE(int64_t x, int64_t y, int64_t s, const SHIPVISUALPROFILE& profile) {
  const uint32_t c = SHIPVISUALSECONDARYCOLOR(profile);
  // At least 2, so that u / 2 is still 1 and the boxes keep some size: s = 4 gives 2, s = 18 gives
  // 4.
  const int64_t u = atLeast(s / 4, 2);
  auto line = [&](int64_t a, int64_t b, int64_t d, int64_t e) { SHIPVISUALLINENORMALIZED(x, y, s, a, b, d, e, c); };
  switch (profile.HULL) {
    case SHIPVISUALHULLSHUTTLE:
      line(-22, 18, 22, 18);
      line(0, -42, 0, 42);
      return;
    case SHIPVISUALHULLSCOUT:
      line(0, -66, 0, 58);
      BACKEND_CIRCLE(x, y - s / 4, 1, c, true);
      return;
    case SHIPVISUALHULLSURVEYFRIGATE:
      line(-28, 22, 28, 22);
      line(0, -55, 0, 54);
      BACKEND_CIRCLE(x, y, u, c, false);
      return;
    case SHIPVISUALHULLESCORT:
      line(-30, 24, 0, -48);
      line(30, 24, 0, -48);
      line(-24, 38, 24, 38);
      return;
    case SHIPVISUALHULLCRUISER:
      line(-28, -24, 28, -24);
      line(-30, 34, 30, 34);
      BACKEND_RECT(x - u / 2, y - u / 2, u, u, c, false);
      return;
    case SHIPVISUALHULLTENDER:
      // The first box spans -2u to -u and the second u to 2u, which leaves equal room on both
      // sides of the centre.
      BACKEND_RECT(x - 2 * u, y, u, u, c, false);
      BACKEND_RECT(x + u, y, u, u, c, false);
      line(-30, -25, 30, -25);
      return;
    case SHIPVISUALHULLCARRIER:
      line(-24, -48, -24, 56);
      line(24, -48, 24, 56);
      line(-20, 15, 20, 15);
      return;
    case SHIPVISUALHULLCOMMANDSHIP:
      line(-30, -28, 0, -58);
      line(0, -58, 30, -28);
      line(-28, 42, 28, 42);
      return;
    case SHIPVISUALSTATIONHULL:
      BACKEND_RECT(x - u / 2, y - u / 2, u, u, c, false);
      line(-35, 0, 35, 0);
      line(0, -35, 0, 35);
      return;
    // An unlisted hull keeps its outline without inner marks.
    default:
      return;
  }
}

// Adds the faction's pattern over the hull marks in the same secondary colour. As with the hull,
// lines scale freely while m and k hold the pixel sizes of boxes, circles and discs up to a
// minimum.
void SHIPVISUALDRAWFACTIONMOTIF(int64_t x, int64_t y, int64_t s, const SHIPVISUALPROFILE& profile) {
  const uint32_t c = SHIPVISUALSECONDARYCOLOR(profile);
  const int64_t m = atLeast(s / 3, 2);
  const int64_t k = atLeast(s / 7, 1);
  auto line = [&](int64_t a, int64_t b, int64_t d, int64_t e) { SHIPVISUALLINENORMALIZED(x, y, s, a, b, d, e, c); };
  auto disc = [&](int64_t nx, int64_t ny) {
    BACKEND_CIRCLE(x + SHIPVISUALSCALE(nx, s), y + SHIPVISUALSCALE(ny, s), k, c, true);
  };
  switch (profile.FACTION) {
    case SHIPVISUALFACTIONBASTION:
      BACKEND_RECT(x - m, y - m / 2, 2 * m, m, c, false);
      line(-62, -38, 62, -38);
      line(-68, 42, 68, 42);
      // The small blocks are skipped below size 10, where there is little room for them beside the
      // central box.
      if (s >= 10) {
        BACKEND_RECT(x - (2 * s) / 3, y - 1, 2 * k, 2 * k, c, true);
        // A rectangle is placed by its left edge, so the right block is moved in by its own width
        // 2k. At s = 18, k is 2 and the blocks span -12 to -8 and 8 to 12.
        BACKEND_RECT(x + (2 * s) / 3 - 2 * k, y - 1, 2 * k, 2 * k, c, true);
      }
      return;
    case SHIPVISUALFACTIONCAIRN:
      // Two diamonds stacked on the shared point (0, -14), followed by a line through both from
      // top to bottom.
      line(0, -70, 25, -42);
      line(25, -42, 0, -14);
      line(0, -14, -25, -42);
      line(-25, -42, 0, -70);
      line(0, -14, 30, 16);
      line(30, 16, 0, 48);
      line(0, 48, -30, 16);
      line(-30, 16, 0, -14);
      line(0, -82, 0, 72);
      return;
    case SHIPVISUALFACTIONSERVICE:
      line(0, -72, 0, 58);
      line(-48, 30, 0, 2);
      line(0, 2, 48, 30);
      if (s >= 10) {
        BACKEND_RECT(x - m, y - k, 2 * k, 2 * k, c, false);
        BACKEND_RECT(x + m - 2 * k, y - k, 2 * k, 2 * k, c, false);
      }
      return;
    case SHIPVISUALFACTIONGALE:
      SHIPVISUALCURVENORMALIZED(x, y, s, -62, 35, -8, -62, 72, -8, c);
      SHIPVISUALCURVENORMALIZED(x, y, s, -48, 58, 8, -8, 62, 34, c);
      BACKEND_CIRCLE(x - m / 2, y - m / 2, k + 1, c, false);
      return;
    case SHIPVISUALFACTIONKESTREL:
      line(-64, -18, 0, 42);
      line(0, 42, 64, -18);
      line(-34, -45, 0, -14);
      line(0, -14, 34, -45);
      line(-32, 15, 0, 58);
      line(0, 58, 32, 15);
      return;
    case SHIPVISUALFACTIONORISON:
      BACKEND_CIRCLE(x, y, m, c, false);
      // At size 10, m is 3 and the inner circle has radius 1; below that it is omitted.
      if (s >= 10) BACKEND_CIRCLE(x, y, m / 2, c, false);
      line(0, -62, 0, 62);
      line(-54, 34, 54, -34);
      line(-54, -34, 54, 34);
      return;
    case SHIPVISUALFACTIONRIME:
      line(0, -78, -22, -18);
      line(0, -78, 22, -18);
      line(-22, -18, 0, 55);
      line(22, -18, 0, 55);
      line(-30, 35, 30, 35);
      return;
    case SHIPVISUALFACTIONANOMALY:
      line(-48, -42, 18, -12);
      line(18, -12, -12, 42);
      line(-12, 42, 52, 18);
      // The discs sit on three of the four points of the broken line above, so they must be moved
      // along with it.
      disc(18, -12);
      disc(-48, -42);
      disc(52, 18);
      return;
    case SHIPVISUALFACTIONZEPHYR:
      line(0, -76, 0, 58);
      line(-78, -40, 78, -40);
      line(-70, 8, 70, 8);
      line(-78, -40, -35, 8);
      line(78, -40, 35, 8);
      return;
    // An unlisted faction gets a plain cross, unlike an unlisted hull, which gets nothing.
    default:
      line(-30, 0, 30, 0);
      line(0, -30, 0, 30);
      return;
  }
}

// Marks the engines near the lower end of the symbol. Their sideways places follow the size, but
// the strokes have fixed pixel lengths, so they stay visible on small symbols and look relatively
// shorter on large ones.
void SHIPVISUALDRAWENGINES(int64_t x, int64_t y, int64_t s, const SHIPVISUALPROFILE& profile) {
  const uint32_t c = SHIPVISUALENGINECOLOR(profile);
  const int64_t t = s / 3;
  // Three quarters of the size below the centre, as y grows downward: s = 18 gives 54 / 4 = 13,
  // with t = 6 to the side.
  const int64_t e = y + (3 * s) / 4;
  const int64_t r = atLeast(s / 8, 1);
  switch (profile.FACTION) {
    case SHIPVISUALFACTIONBASTION:
      for (const int64_t dx : {-2 * t, -t, t, 2 * t}) vertical(x + dx, e - 1, e + 3, c);
      return;
    case SHIPVISUALFACTIONCAIRN:
      vertical(x, e - 3, e + 5, c);
      BACKEND_PSET(x - t, e + 1, c);
      BACKEND_PSET(x + t, e + 1, c);
      return;
    case SHIPVISUALFACTIONSERVICE:
      vertical(x - t, e - 2, e + 3, c);
      vertical(x + t, e - 2, e + 3, c);
      return;
    case SHIPVISUALFACTIONGALE:
      BACKEND_LINE(x - t, e - 2, x - t - 2, e + 3, c);
      BACKEND_LINE(x + t, e - 2, x + t + 2, e + 3, c);
      return;
    case SHIPVISUALFACTIONKESTREL:
      vertical(x, e - 2, e + 4, c);
      vertical(x - 2 * t, e - 2, e + 3, c);
      vertical(x + 2 * t, e - 2, e + 3, c);
      return;
    case SHIPVISUALFACTIONORISON:
      BACKEND_CIRCLE(x - t, e, r, c, true);
      BACKEND_CIRCLE(x + t, e, r, c, true);
      return;
    case SHIPVISUALFACTIONRIME:
      // One long stroke with a shorter one on each side makes a flame three pixels wide.
      vertical(x, e - 3, e + 5, c);
      vertical(x - 1, e, e + 3, c);
      vertical(x + 1, e, e + 3, c);
      return;
    case SHIPVISUALFACTIONANOMALY:
      BACKEND_CIRCLE(x + t, e - 1, r, c, true);
      BACKEND_PSET(x - t, e + 3, c);
      return;
    case SHIPVISUALFACTIONZEPHYR:
      BACKEND_PSET(x - 2 * t, e, c);
      BACKEND_PSET(x + 2 * t, e, c);
      vertical(x, e - 2, e + 4, c);
      return;
    default:
      vertical(x, e - 2, e + 2, c);
      return;
  }
}

// Draws four corner brackets, each of two arms running inward from its corner, so the symbol
// between them stays uncovered.
void SHIPVISUALDRAWSELECTION(int64_t x, int64_t y, int64_t s) {
  const int64_t E = s + 5;
  // The arms are half the size but never under 3 pixels: s = 4 gives 3, s = 18 gives 9.
  const int64_t a = s / 2 <= 2 ? 3 : s / 2;
  const uint32_t c = bracketColour;
  BACKEND_LINE(x - E, y - E, x - E + a, y - E, c);
  BACKEND_LINE(x - E, y - E, x - E, y - E + a, c);
  BACKEND_LINE(x + E, y - E, x + E - a, y - E, c);
  BACKEND_LINE(x + E, y - E, x + E, y - E + a, c);
  BACKEND_LINE(x - E, y + E, x - E + a, y + E, c);
  BACKEND_LINE(x - E, y + E, x - E, y + E - a, c);
  BACKEND_LINE(x + E, y + E, x + E - a, y + E, c);
  BACKEND_LINE(x + E, y + E, x + E, y + E - a, c);
}

// Draws a finished profile layer by layer. Later layers cover earlier ones where they cross, so
// the brackets come last and stay whole.
void SHIPVISUALDRAWPROFILE(int64_t x, int64_t y, int64_t size, const SHIPVISUALPROFILE& profile,
                           int64_t shieldMode, bool plainShield, bool selected) {
  // Fewer than three points make no closed outline, and more than the maximum would run past the
  // point arrays. The test precedes all drawing, so no half symbol appears.
  if (profile.POINTCOUNT < 3 || profile.POINTCOUNT > SHIPVISUALMAXPOINTS) return;
  // Every layer gets this clamped size, not the caller's, so shield and brackets keep their
  // distance from the hull: 2 is drawn as 4 and 50 as 32.
  const int64_t s = size < 4 ? 4 : (size > 32 ? 32 : size);
  SHIPVISUALDRAWSHIELD(x, y, s, profile, shieldMode, plainShield);
  SHIPVISUALDRAWOUTLINE(x, y, s, profile);
  SHIPVISUALDRAWHULLSTRUCTURE(x, y, s, profile);
  SHIPVISUALDRAWFACTIONMOTIF(x, y, s, profile);
  if (profile.HULL != SHIPVISUALSTATIONHULL) SHIPVISUALDRAWENGINES(x, y, s, profile);
  if (selected) SHIPVISUALDRAWSELECTION(x, y, s);
}

// Builds the profile from the template code, class character, object index and station flag, then
// draws it. If no profile can be built, nothing appears, not even the selection brackets.
void SHIPVISUALDRAW(int64_t x, int64_t y, int64_t size, std::string_view templateCode, int64_t classChar,
                    int64_t objectIndex, bool station, int64_t shieldMode, bool plainShield, bool selected) {
  SHIPVISUALPROFILE profile;
  if (!SHIPVISUALBUILDPROFILE(templateCode, classChar, objectIndex, station, profile)) return;
  SHIPVISUALDRAWPROFILE(x, y, size, profile, shieldMode, plainShield, selected);
}
