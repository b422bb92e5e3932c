// The vertical scroll gesture: dragging inside a view with the primary button
// or a finger scrolls it. The caller owns the record and its scroll offset and
// calls the update once per frame; input comes from the masked readers, so a
// gesture only sees the pointer while its widget holds it.
#include "platform/input.h"

namespace {

constexpr int64_t DEFAULTTHRESHOLD = 6;

__extension__ typedef __int128 WIDEINT;

int64_t limit(int64_t v, int64_t maximum) { return v < 0 ? 0 : (v > maximum ? maximum : v); }

// Returns whether the gesture was dragging, for the procedures that end it.
int64_t endGesture(VERTICALSCROLLGESTURE* g) {
  const int64_t was = g->DRAGGING ? -1 : 0;
  INPUT_RESETVERTICALSCROLLGESTURE(g);
  return was;
}

bool inside(int64_t px, int64_t py, int64_t x, int64_t y, int64_t width, int64_t height) {
  // Subtractions, not sums: an area at the far end of the range cannot overflow.
  return px >= x && py >= y && px - x < width && py - y < height;
}

}  // namespace

void INPUT_RESETVERTICALSCROLLGESTURE(VERTICALSCROLLGESTURE* g) {
  if (g != nullptr) *g = VERTICALSCROLLGESTURE{0, 0, 0, 0, 0, -1, 0};
}

int64_t INPUT_UPDATEVERTICALSCROLLGESTURE(VERTICALSCROLLGESTURE* g, int64_t x, int64_t y, int64_t width, int64_t height,
                                          int64_t* scrolloffset, int64_t maximumoffset, int64_t startthreshold) {
  if (g == nullptr || scrolloffset == nullptr) return 0;
  const int64_t maximum = maximumoffset < 0 ? 0 : maximumoffset;
  if (width <= 0 || height <= 0 || maximum == 0) return endGesture(g);

  if (g->ACTIVE) {
    int64_t current = 0;
    if (g->DEVICE == INPUTDEVICETOUCH) {
      int64_t found = -1;
      const int64_t count = INPUT_TOUCHCOUNT();
      for (int64_t i = 0; i < count; ++i) {
        if (INPUT_TOUCHID(i) == g->TOUCHID) {
          found = i;
          break;
        }
      }
      if (found < 0) {
        const int64_t was = endGesture(g);
        // Another finger must not pick up the scroll mid-way: wait until all lift.
        if (count > 0) g->WAITFORRELEASE = -1;
        return was;
      }
      current = INPUT_TOUCHY(found);
    } else if (g->DEVICE == INPUTDEVICEMOUSE) {
      if ((INPUT_MOUSEBUTTONS() & MOUSEBUTTON_PRIMARY) == 0) return endGesture(g);
      current = INPUT_MOUSEY();
    } else {
      INPUT_RESETVERTICALSCROLLGESTURE(g);
      return 0;
    }
    // Wide arithmetic: the test doubles can feed any 64-bit position.
    const WIDEINT delta = static_cast<WIDEINT>(current) - g->STARTY;
    const int64_t threshold = startthreshold <= 0 ? DEFAULTTHRESHOLD : startthreshold;
    if (!g->DRAGGING) {
      const WIDEINT magnitude = delta < 0 ? -delta : delta;
      if (magnitude < threshold) return 0;
      g->DRAGGING = -1;
    }
    const WIDEINT offset = static_cast<WIDEINT>(g->STARTOFFSET) - delta;
    *scrolloffset = offset < 0 ? 0 : (offset > maximum ? maximum : static_cast<int64_t>(offset));
    return -1;
  }

  if (g->WAITFORRELEASE) {
    if (INPUT_TOUCHCOUNT() > 0) return 0;
    g->WAITFORRELEASE = 0;
  }
  const int64_t count = INPUT_TOUCHCOUNT();
  for (int64_t i = 0; i < count; ++i) {
    int64_t tx, ty, id;
    if (!INPUT_TOUCH(i, &tx, &ty, &id) || !inside(tx, ty, x, y, width, height)) continue;
    *scrolloffset = limit(*scrolloffset, maximum);
    *g = VERTICALSCROLLGESTURE{-1, 0, ty, *scrolloffset, INPUTDEVICETOUCH, id, 0};
    return 0;
  }
  if ((INPUT_MOUSEBUTTONS() & MOUSEBUTTON_PRIMARY) != 0 && inside(INPUT_MOUSEX(), INPUT_MOUSEY(), x, y, width, height)) {
    *scrolloffset = limit(*scrolloffset, maximum);
    *g = VERTICALSCROLLGESTURE{-1, 0, INPUT_MOUSEY(), *scrolloffset, INPUTDEVICEMOUSE, -1, 0};
  }
  return 0;
}

void INPUT_APPLYVERTICALSCROLLDELTA(VERTICALSCROLLGESTURE* g, int64_t* scrolloffset, int64_t delta,
                                    int64_t maximumoffset) {
  if (scrolloffset == nullptr) return;
  const int64_t maximum = maximumoffset < 0 ? 0 : maximumoffset;
  int64_t moved;
  // A huge external delta saturates rather than overflowing.
  if (__builtin_add_overflow(*scrolloffset, delta, &moved)) moved = delta < 0 ? 0 : maximum;
  *scrolloffset = limit(moved, maximum);
  if (g != nullptr && g->ACTIVE) {
    int64_t start;
    if (__builtin_add_overflow(g->STARTOFFSET, delta, &start)) start = delta < 0 ? 0 : maximum;
    g->STARTOFFSET = limit(start, maximum);
  }
}
