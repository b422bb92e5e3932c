// Display mode changes, page control and window services (see
// displaymode.h), all on the display state of display.cpp.
#include "platform/displaymode.h"

#include "platform/display.h"
#include "platform/displaypage.h"
#include "platform/host.h"

// Changes the running display by opening a whole new screen: a request is filled from the wanted
// values plus the current ones, and changeScreen or BACKEND_RESTOREDISPLAY goes back to the former
// screen when that fails. Capture and restore also carry the display mode, which lives in
// BACKEND_HEADLESSACTIVE and is therefore set before the screen is created. Leaving double
// buffering is lighter: it selects page 0 for both drawing and showing, with no new screen. The
// window services go through the host driver, whose entries may be null.
static constexpr int64_t DISPLAYMODE_MAXPIXELS = 16777216;
static constexpr int64_t DISPLAYMODE_MAXIDLEMS = 1000;

// The brace lists below fill this by position, so the order of the fields matters: two swapped
// int64_t fields would still compile.
struct SCREENREQUEST {
  int64_t WIDTH, HEIGHT, FLAGS, DEPTH;
  bool OPENGL;
};

// BACKEND_CREATESCREEN leaves the screen marked closed when it fails; a
// screen it opens again is marked open here, as BACKEND_INIT does.
static bool openScreen(const SCREENREQUEST& r) {
  const bool opened = BACKEND_CREATESCREEN(r.WIDTH, r.HEIGHT, r.FLAGS, r.DEPTH, r.OPENGL);
  if (opened) BACKEND_SCREENACTIVE = -1;
  return opened;
}

// Reopens the screen as asked; when that fails, reopens the screen that was
// there (when it had a size and a depth) and answers false.
static bool changeScreen(const SCREENREQUEST& wanted) {
  // Read before openScreen runs, so that the way back does not depend on what a failed attempt
  // leaves in these variables.
  const SCREENREQUEST old = {BACKEND_REQUESTEDWIDTH, BACKEND_REQUESTEDHEIGHT, BACKEND_WINDOWFLAGS,
                             BACKEND_GETCOLORDEPTH(), BACKEND_OPENGLACTIVE != 0};
  if (openScreen(wanted)) return true;
  if (old.WIDTH > 0 && old.HEIGHT > 0 && old.DEPTH > 0) openScreen(old);
  return false;
}

bool BACKEND_SETWINDOWMODE(int64_t width, int64_t height, int64_t flags) {
  // There is no early return for unchanged values here: asking for the present size and flags
  // still reopens the screen.
  return changeScreen({width, height, flags, BACKEND_GETCOLORDEPTH(), BACKEND_OPENGLACTIVE != 0});
}

bool BACKEND_SETCOLORDEPTH(int64_t depth) {
  if (!BACKEND_ISSUPPORTEDCOLORDEPTH(depth)) return false;
  if (depth == BACKEND_GETCOLORDEPTH()) return true;
  int64_t w = 0, h = 0;
  // The new screen takes the drawable size, while the fall-back in changeScreen takes the
  // requested size.
  BACKEND_GETDRAWABLESIZE(&w, &h);
  return changeScreen({w, h, BACKEND_WINDOWFLAGS, depth, BACKEND_OPENGLACTIVE != 0});
}

bool BACKEND_SETOPENGLMODE(int64_t width, int64_t height, int64_t flags, bool opengl) {
  if (width <= 0 || height <= 0) return false;
  // BACKEND_OPENGLACTIVE holds 0 or -1, so the bool is brought to that form; a plain true would
  // compare as 1 and not match.
  const int64_t wanted = opengl ? -1 : 0;
  // Depth is not compared: asking for no OpenGL on an 8-bit screen of the same size and flags
  // answers true and leaves it at 8 bits.
  if (wanted == BACKEND_OPENGLACTIVE && width == BACKEND_REQUESTEDWIDTH && height == BACKEND_REQUESTEDHEIGHT &&
      flags == BACKEND_WINDOWFLAGS)
    return true;
  return changeScreen({width, height, flags, 32, opengl});
}

bool BACKEND_ISOPENGLMODE() { return BACKEND_OPENGLACTIVE != 0; }
bool BACKEND_ISRESIZABLE() { return BACKEND_RESIZABLE != 0; }

bool BACKEND_VALIDDISPLAYSTATE(const BACKENDDISPLAYSTATE& s) {
  // Dividing the limit avoids a product that could overflow, and HEIGHT is known to be at least 1
  // by then. With HEIGHT 4096 the widest accepted WIDTH is 4096.
  if (s.WIDTH < 1 || s.HEIGHT < 1 || s.WIDTH > DISPLAYMODE_MAXPIXELS / s.HEIGHT) return false;
  if (!BACKEND_ISSUPPORTEDCOLORDEPTH(s.DEPTH)) return false;
  if (s.OPENGL != 0 && s.OPENGL != -1) return false;
  if (s.OPENGL != 0 && s.MODE != BACKENDDISPLAYWINDOW) return false;
  if (s.MODE != BACKENDDISPLAYWINDOW && s.MODE != BACKENDDISPLAYNOSCREEN && s.MODE != BACKENDDISPLAYNOWINDOW)
    return false;
  return s.FLAGS < 8;
}

bool BACKEND_CAPTUREDISPLAY(BACKENDDISPLAYSTATE* state) {
  if (!PAGE_ISOPEN() && BACKEND_HEADLESSACTIVE != BACKENDDISPLAYNOSCREEN) return false;
  BACKENDDISPLAYSTATE s{};
  BACKEND_GETDRAWABLESIZE(&s.WIDTH, &s.HEIGHT);
  s.DEPTH = BACKEND_COLORDEPTH;
  s.MODE = BACKEND_HEADLESSACTIVE;
  s.FLAGS = BACKEND_WINDOWFLAGS;
  s.OPENGL = BACKEND_OPENGLACTIVE;
  if (!BACKEND_VALIDDISPLAYSTATE(s)) return false;
  *state = s;
  return true;
}

bool BACKEND_RESTOREDISPLAY(const BACKENDDISPLAYSTATE& state) {
  if (!BACKEND_VALIDDISPLAYSTATE(state)) return false;
  BACKENDDISPLAYSTATE current{};
  // Has to come before the next line, which overwrites the mode that the capture records.
  const bool captured = BACKEND_CAPTUREDISPLAY(&current);
  BACKEND_HEADLESSACTIVE = state.MODE;
  if (openScreen({state.WIDTH, state.HEIGHT, state.FLAGS, state.DEPTH, state.OPENGL != 0})) return true;
  // Without a capture there is nothing to reopen, and the new mode stays set.
  if (captured) {
    BACKEND_HEADLESSACTIVE = current.MODE;
    openScreen({current.WIDTH, current.HEIGHT, current.FLAGS, current.DEPTH, current.OPENGL != 0});
  }
  return false;
}

int64_t BACKEND_GETWORKPAGE() {
  if (BACKEND_OPENGLACTIVE || BACKEND_HEADLESSACTIVE == BACKENDDISPLAYNOSCREEN || !BACKEND_DOUBLEBUFFERACTIVE) return 0;
  return BACKEND_GFXWORKPAGE;
}

bool BACKEND_ISDOUBLEBUFFERED() { return BACKEND_DOUBLEBUFFERACTIVE != 0; }

bool BACKEND_USERETAINEDPAGE() {
  if (BACKEND_OPENGLACTIVE || !BACKEND_DOUBLEBUFFERACTIVE) return false;
  // Finishes a pending presentation, clears both presentation flags and
  // flushes the point queue.
  BACKEND_SYNCPRESENTATION();
  // PAGE_SELECT first writes any held-back clear to the old work page. The two variables below
  // repeat its choice and must change along with it.
  PAGE_SELECT(0, 0);
  BACKEND_GFXWORKPAGE = BACKEND_GFXVISIBLEPAGE = 0;
  BACKEND_DOUBLEBUFFERACTIVE = 0;
  return true;
}

// The window host, while BACKENDDISPLAYWINDOW has a screen open; else none.
static const HOSTDRIVER* windowHost() {
  if (BACKEND_HEADLESSACTIVE != BACKENDDISPLAYWINDOW || !PAGE_ISOPEN()) return nullptr;
  return HOST_WINDOWHOST();
}

bool BACKEND_RAISEWINDOW() {
  const HOSTDRIVER* host = windowHost();
  return host && host->RAISE && host->RAISE();
}

bool BACKEND_MAXIMIZEWINDOW() {
  const HOSTDRIVER* host = windowHost();
  return host && host->MAXIMIZE && host->MAXIMIZE();
}

bool BACKEND_GETDESKTOPSIZE(int64_t* width, int64_t* height) {
  const HOSTDRIVER* host = BACKEND_HEADLESSACTIVE == BACKENDDISPLAYWINDOW ? HOST_WINDOWHOST() : &HOST_HEADLESS;
  int64_t w = 0, h = 0;
  // Locals take the driver's answer, so the caller's variables are not touched by a size that is
  // then rejected.
  if (host->DESKTOPSIZE && host->DESKTOPSIZE(&w, &h) && w >= 1 && h > 0) {
    *width = w;
    *height = h;
    return true;
  }
  // With no page open this stores zeros, so both outputs are set even when the answer is false.
  PAGE_INFO(width, height, nullptr);
  return *width >= 1 && *height > 0;
}

void BACKEND_IDLE(int64_t milliseconds) {
  if (milliseconds < 1) return;
  BACKEND_SLEEPMS(milliseconds < DISPLAYMODE_MAXIDLEMS ? milliseconds : DISPLAYMODE_MAXIDLEMS);
}
