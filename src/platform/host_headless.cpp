// The headless host: a window that is never shown. It serves the display
// modes without a window and every unit test; its answers are whatever
// HEADLESS_HOST holds, and it keeps a copy of the last presented page.
#include <cstring>
#include <vector>

#include "platform/host.h"

// Answers the HOSTDRIVER calls from plain fields and records the requests it receives, so a test
// sets fields before a call and reads the counters after it. Flags are written as -1, but any
// non-zero value counts as true. The last page lives beside the struct with its own size, and
// HEADLESS_RESET clears both together.
HEADLESSHOSTSTATE HEADLESS_HOST{};
static std::vector<uint32_t> HEADLESS_FRAME;
static int64_t HEADLESS_FRAMEW = 0, HEADLESS_FRAMEH = 0;

void HEADLESS_RESET() {
  HEADLESS_HOST = HEADLESSHOSTSTATE{};
  // Swapping with an empty vector gives the memory back, which clear() would not. Pointers from
  // HEADLESS_PRESENTEDPIXELS end here.
  std::vector<uint32_t>().swap(HEADLESS_FRAME);
  HEADLESS_FRAMEW = HEADLESS_FRAMEH = 0;
}

// The host keeps ownership; the pointer holds until the next presented page or reset. Before the
// first page it is null with size 0 x 0.
const uint32_t* HEADLESS_PRESENTEDPIXELS(int64_t* width, int64_t* height) {
  *width = HEADLESS_FRAMEW;
  *height = HEADLESS_FRAMEH;
  return HEADLESS_FRAME.empty() ? nullptr : HEADLESS_FRAME.data();
}

static bool headlessOpen(int64_t width, int64_t height, int64_t flags) {
  ++HEADLESS_HOST.OPENCALLS;
  HEADLESS_HOST.LASTOPENFLAGS = flags;
  // With OPENFAILURES at 2, two calls fail and the third succeeds, leaving OPENCALLS at 3. A
  // failed call leaves an already open window and its size as they were.
  if (HEADLESS_HOST.OPENFAILURES > 0) {
    --HEADLESS_HOST.OPENFAILURES;
    return false;
  }
  HEADLESS_HOST.CLIENTW = width;
  HEADLESS_HOST.CLIENTH = height;
  HEADLESS_HOST.OPEN = -1;
  return true;
}

static void headlessClose() { HEADLESS_HOST.OPEN = 0; }

static bool headlessDesktopSize(int64_t* width, int64_t* height) {
  // Both sides must be 0 to count as unknown; a single non-zero side is answered as it stands.
  if (HEADLESS_HOST.DESKTOPW == 0 && HEADLESS_HOST.DESKTOPH == 0) return false;
  *width = HEADLESS_HOST.DESKTOPW;
  *height = HEADLESS_HOST.DESKTOPH;
  return true;
}

static bool headlessClientSize(int64_t* width, int64_t* height) {
  if (!HEADLESS_HOST.OPEN) return false;
  *width = HEADLESS_HOST.CLIENTW;
  *height = HEADLESS_HOST.CLIENTH;
  return true;
}

static bool headlessPresent(const uint32_t* pixels, int64_t width, int64_t height) {
  if (!pixels || width < 1 || height < 1) return false;
  // Copies width * height words with no gap between rows, so the caller may reuse its buffer at
  // once. No open window is needed.
  HEADLESS_FRAME.assign(pixels, pixels + width * height);
  HEADLESS_FRAMEW = width;
  HEADLESS_FRAMEH = height;
  ++HEADLESS_HOST.PRESENTS;
  return true;
}

static void headlessWaitRetrace() { ++HEADLESS_HOST.RETRACEWAITS; }

static bool headlessMetrics(int64_t* width, int64_t* height, int64_t* dpi, int64_t* fourth) {
  const HEADLESSHOSTSTATE& h = HEADLESS_HOST;
  if (h.METRICSW == 0 && h.METRICSH == 0 && h.METRICSDPI == 0 && h.METRICSFOURTH == 0) return false;
  *width = h.METRICSW;
  *height = h.METRICSH;
  *dpi = h.METRICSDPI;
  *fourth = h.METRICSFOURTH;
  return true;
}

static bool headlessKeyboardState(int64_t* state, int64_t* available, int64_t* top, int64_t* height) {
  if (!HEADLESS_HOST.HASKEYBOARD) return false;
  *state = HEADLESS_HOST.KEYSTATE;
  *available = HEADLESS_HOST.KEYAVAILABLE;
  *top = HEADLESS_HOST.KEYTOP;
  *height = HEADLESS_HOST.KEYHEIGHT;
  return true;
}

static int64_t headlessKeyboardMode() { return HEADLESS_HOST.KEYMODE; }

static void headlessShowKeyboard(bool show) {
  ++HEADLESS_HOST.KEYREQUESTS;
  HEADLESS_HOST.LASTKEYREQUEST = show ? -1 : 0;
}

static bool headlessReadback(uint32_t* pixels, int64_t width, int64_t height) {
  // The exact size match keeps the copy within the caller's buffer: a 3 x 2 page copies 6 words,
  // 24 bytes.
  if (HEADLESS_FRAME.empty() || width != HEADLESS_FRAMEW || height != HEADLESS_FRAMEH) return false;
  std::memcpy(pixels, HEADLESS_FRAME.data(), HEADLESS_FRAME.size() * sizeof(uint32_t));
  return true;
}

static bool headlessRaise() {
  if (!HEADLESS_HOST.OPEN) return false;
  // Raising a minimised window counts in both RESTORES and RAISES; raising it again adds to RAISES
  // alone.
  if (HEADLESS_HOST.MINIMIZED) {
    ++HEADLESS_HOST.RESTORES;
    HEADLESS_HOST.MINIMIZED = 0;
  }
  ++HEADLESS_HOST.RAISES;
  return true;
}

static bool headlessMaximize() {
  if (!HEADLESS_HOST.OPEN) return false;
  ++HEADLESS_HOST.MAXIMIZES;
  return true;
}

static void headlessClearKeyboardRegions() { ++HEADLESS_HOST.REGIONCLEARS; }

static void headlessSetKeyboardRegion(int64_t x, int64_t y, int64_t width, int64_t height) {
  ++HEADLESS_HOST.REGIONSETS;
  HEADLESS_HOST.LASTREGION[0] = x;
  HEADLESS_HOST.LASTREGION[1] = y;
  HEADLESS_HOST.LASTREGION[2] = width;
  HEADLESS_HOST.LASTREGION[3] = height;
}

static bool headlessShowPointer(bool show) {
  if (show) {
    ++HEADLESS_HOST.POINTERSHOWS;
    HEADLESS_HOST.POINTERHIDDEN = 0;
    return true;
  }
  ++HEADLESS_HOST.POINTERHIDES;
  // The request is counted before the refusal, and POINTERHIDDEN keeps its value.
  if (HEADLESS_HOST.POINTERREFUSEHIDE) return false;
  HEADLESS_HOST.POINTERHIDDEN = -1;
  return true;
}

static void headlessSetTitle(const char*) { ++HEADLESS_HOST.TITLESETS; }

static bool headlessUnseen() { return HEADLESS_HOST.OPEN != 0 && HEADLESS_HOST.UNSEEN != 0; }

// Filled by position, so the order must follow HOSTDRIVER. Swapping two entries of the same
// signature, such as raise and maximise, would still compile.
const HOSTDRIVER HOST_HEADLESS = {
    "headless",          headlessOpen,         headlessClose,         headlessDesktopSize,
    headlessClientSize,  headlessPresent,      headlessWaitRetrace,   headlessMetrics,
    headlessKeyboardState, headlessKeyboardMode, headlessShowKeyboard, headlessReadback,
    headlessRaise,       headlessMaximize,     headlessClearKeyboardRegions, headlessSetKeyboardRegion,
    headlessShowPointer, headlessSetTitle,     headlessUnseen,
};
