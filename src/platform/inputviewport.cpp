// The input viewport: where the view sits in the window and the logical size
// it shows, so that pointer and touch positions in window pixels become
// logical pixels (and back, for warping the pointer). Without a viewport the
// display's own block rule maps them. Positions outside the view map to -1.
#include "platform/display.h"
#include "platform/inputstate.h"

namespace {

// The right and bottom edges of a viewport reach at most this window pixel.
constexpr int64_t VIEWPORTLIMIT = 1073741823;

// 128-bit products for the viewport: its logical size has no bound of its own.
__extension__ typedef __int128 WIDEINT;

WIDEINT clamp128(WIDEINT v, WIDEINT hi) { return v > hi ? hi : v; }

}  // namespace

int64_t INPUT_SETLOGICALVIEWPORT(int64_t left, int64_t top, int64_t physicalwidth, int64_t physicalheight,
                                 int64_t logicalwidth, int64_t logicalheight) {
  if (left < 0 || top < 0 || physicalwidth < 1 || physicalheight < 1 || logicalwidth < 1 || logicalheight < 1) return 0;
  if (physicalwidth > VIEWPORTLIMIT - left || physicalheight > VIEWPORTLIMIT - top) return 0;
  INPUTSNAPSHOTSTATE& s = INPUTSTATE;
  s.INPUTLOGICALMAPPINGACTIVE = -1;
  s.INPUTPHYSICALLEFT = left;
  s.INPUTPHYSICALTOP = top;
  s.INPUTPHYSICALWIDTH = physicalwidth;
  s.INPUTPHYSICALHEIGHT = physicalheight;
  s.INPUTLOGICALWIDTH = logicalwidth;
  s.INPUTLOGICALHEIGHT = logicalheight;
  return -1;
}

void INPUT_CLEARLOGICALVIEWPORT() {
  INPUTSNAPSHOTSTATE& s = INPUTSTATE;
  s.INPUTLOGICALMAPPINGACTIVE = 0;
  s.INPUTPHYSICALLEFT = s.INPUTPHYSICALTOP = s.INPUTPHYSICALWIDTH = s.INPUTPHYSICALHEIGHT = 0;
  s.INPUTLOGICALWIDTH = s.INPUTLOGICALHEIGHT = 0;
}

int64_t INPUT_MAPNATIVETOLOGICAL(int64_t* x, int64_t* y) {
  const INPUTSNAPSHOTSTATE& s = INPUTSTATE;
  if (x == nullptr || y == nullptr) return 0;
  if (!s.INPUTLOGICALMAPPINGACTIVE) return -1;
  const int64_t qx = *x - s.INPUTPHYSICALLEFT, qy = *y - s.INPUTPHYSICALTOP;
  if (*x < s.INPUTPHYSICALLEFT || *y < s.INPUTPHYSICALTOP || qx >= s.INPUTPHYSICALWIDTH || qy >= s.INPUTPHYSICALHEIGHT) {
    *x = -1;
    *y = -1;
    return 0;
  }
  *x = static_cast<int64_t>(clamp128(static_cast<WIDEINT>(qx) * s.INPUTLOGICALWIDTH / s.INPUTPHYSICALWIDTH, s.INPUTLOGICALWIDTH - 1));
  *y = static_cast<int64_t>(clamp128(static_cast<WIDEINT>(qy) * s.INPUTLOGICALHEIGHT / s.INPUTPHYSICALHEIGHT, s.INPUTLOGICALHEIGHT - 1));
  return -1;
}

int64_t INPUT_MAPLOGICALTONATIVE(int64_t* x, int64_t* y) {
  const INPUTSNAPSHOTSTATE& s = INPUTSTATE;
  if (x == nullptr || y == nullptr) return 0;
  if (!s.INPUTLOGICALMAPPINGACTIVE) return -1;
  if (*x < 0 || *y < 0 || *x >= s.INPUTLOGICALWIDTH || *y >= s.INPUTLOGICALHEIGHT) return 0;
  const WIDEINT nx = (static_cast<WIDEINT>(*x) * s.INPUTPHYSICALWIDTH + s.INPUTLOGICALWIDTH / 2) / s.INPUTLOGICALWIDTH;
  const WIDEINT ny = (static_cast<WIDEINT>(*y) * s.INPUTPHYSICALHEIGHT + s.INPUTLOGICALHEIGHT / 2) / s.INPUTLOGICALHEIGHT;
  *x = s.INPUTPHYSICALLEFT + static_cast<int64_t>(clamp128(nx, s.INPUTPHYSICALWIDTH - 1));
  *y = s.INPUTPHYSICALTOP + static_cast<int64_t>(clamp128(ny, s.INPUTPHYSICALHEIGHT - 1));
  return -1;
}


// Window pixels to logical pixels through the display's block rule.
int64_t INPUT_BACKENDLOGICALX(int64_t x) { return BACKEND_PHYSICALTOLOGICALX(x); }
int64_t INPUT_BACKENDLOGICALY(int64_t y) { return BACKEND_PHYSICALTOLOGICALY(y); }
