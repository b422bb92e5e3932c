// The host seam: the few things the back end needs from whatever shows its
// pages. Everything above it (pages, primitives, the block rule, the cadence)
// is our own code; a host only opens a window, reports sizes and densities,
// puts a finished 32-bit ARGB page on the screen and answers the on-screen
// keyboard queries. Two hosts exist: the SDL host (a real window, its renderer
// and one streaming texture) and the headless host (nothing on screen; tests
// steer its answers). Internal to src/platform: nothing above the platform
// layer includes this file.
//
// A host that cannot answer a query returns false and leaves the outputs
// alone; the back end then uses its own neutral answer.
#pragma once
#include <cstdint>

// Bits of the flag word handed to HOSTDRIVER.OPEN.
enum : int64_t {
  HOST_RESIZABLE = 1,   // the user may resize the window
  HOST_FULLSCREEN = 2,  // cover the desktop
  HOST_FIXEDMODE = 4,   // the window may not switch between window and full screen
};

// The on-screen keyboard's states and the one presentation mode that counts.
enum : int64_t { HOSTKEYBOARDHIDDEN = 0, HOSTKEYBOARDSHOWN = -1, HOSTKEYBOARDSHOWNBYMODE = -2 };
enum : int64_t { HOSTKEYBOARDFLOATS = 2 };

struct HOSTDRIVER {
  const char* NAME;
  // Opens (or reopens) the window with a client area of width x height pixels.
  bool (*OPEN)(int64_t width, int64_t height, int64_t flags);
  void (*CLOSE)();
  // Size of the desktop the window lives on.
  bool (*DESKTOPSIZE)(int64_t* width, int64_t* height);
  // Current client size of the window in pixels (pointer units equal pixels).
  bool (*CLIENTSIZE)(int64_t* width, int64_t* height);
  // Shows a finished page: width x height 32-bit ARGB words, rows top to bottom.
  bool (*PRESENT)(const uint32_t* pixels, int64_t width, int64_t height);
  // Waits for the screen's vertical retrace (where the host has one).
  void (*WAITRETRACE)();
  // Window metrics: client width, height, pixel density and a fourth value.
  bool (*METRICS)(int64_t* width, int64_t* height, int64_t* dpi, int64_t* fourth);
  // On-screen keyboard: state (HOSTKEYBOARD*), whether the host reports
  // anything, its top edge and height; the mode query answers
  // HOSTKEYBOARDFLOATS for a keyboard over the window instead of shrinking it.
  bool (*KEYBOARDSTATE)(int64_t* state, int64_t* available, int64_t* top, int64_t* height);
  int64_t (*KEYBOARDMODE)();
  void (*SHOWKEYBOARD)(bool show);
  // Draws the last presented page into the renderer once more and reads that
  // back (the host's tests compare it with the page); it shows what the host
  // drew, not what reached the screen. False when the host cannot.
  bool (*READBACK)(uint32_t* pixels, int64_t width, int64_t height);
  // Brings the window to the front, restoring it first when it is minimised;
  // false when there is no window. Whether the window manager really let it
  // come forward is not reported.
  bool (*RAISE)();
  // Asks for the window to be maximised; false when there is no window.
  bool (*MAXIMIZE)();
  // The text-entry rectangles the GUI publishes for placing the on-screen
  // keyboard: forget them all, then one rectangle at a time.
  void (*CLEARKEYBOARDREGIONS)();
  void (*SETKEYBOARDREGION)(int64_t x, int64_t y, int64_t width, int64_t height);
  // Shows or hides the host's mouse pointer over the window, leaving its
  // position alone; false when the host refused.
  bool (*SHOWPOINTER)(bool show);
  // Sets the window's title bar text (UTF-8).
  void (*SETTITLE)(const char* title);
  // True when the open window is seen by no one: the host fell back on its
  // own to a video driver that draws off screen or nowhere. False without a
  // window, and for a driver the user chose.
  bool (*UNSEEN)();
};

// The rule behind the SDL host's UNSEEN: the video driver in use (`driver`)
// shows nothing ("offscreen", "dummy", in any case) and the user named no
// driver (`chosen`, the value of the driver variable, null or empty). A
// driver the user named is taken as meant, whatever it shows.
[[nodiscard]] bool HOST_DRIVERSHOWSNOTHING(const char* driver, const char* chosen);

extern const HOSTDRIVER HOST_SDL;
extern const HOSTDRIVER HOST_HEADLESS;

// The host that serves BACKENDDISPLAYWINDOW; the SDL host unless a test picks
// the headless one. BACKENDDISPLAYNOSCREEN and BACKENDDISPLAYNOWINDOW always
// use the headless host.
void HOST_SELECTWINDOWHOST(const HOSTDRIVER* host);
const HOSTDRIVER* HOST_WINDOWHOST();

// The render driver the SDL host asks for when it creates its renderer
// (SDL's render-driver hint). Without a name, or when the named one is
// unknown or fails, the host takes SDL's software renderer, and SDL's own
// choice only when that fails too: a driver wish never costs the window.
void HOST_SETRENDERDRIVER(const char* name);
const char* HOST_RENDERDRIVER();
// The name of the renderer the SDL host really got ("" before a window opened).
const char* HOST_SDLRENDERERNAME();

// Test controls of the headless host. Its desktop starts unknown (the query
// answers false), its client size follows what OPEN asked until a test
// "resizes" the window, and every presented page is kept for inspection.
struct HEADLESSHOSTSTATE {
  int64_t DESKTOPW, DESKTOPH;          // 0 = the desktop query answers nothing
  int64_t CLIENTW, CLIENTH;            // current client size
  int64_t OPENFAILURES;                // the next this many OPEN calls fail
  int64_t OPENCALLS;                   // OPEN calls seen, failed ones included
  int64_t LASTOPENFLAGS;
  int64_t OPEN;                        // -1 while a window is open
  uint64_t PRESENTS;                   // pages presented
  uint64_t RETRACEWAITS;               // vertical-retrace waits
  int64_t METRICSW, METRICSH, METRICSDPI, METRICSFOURTH;  // all 0 = no answer
  int64_t HASKEYBOARD;                 // -1: the keyboard query answers
  int64_t KEYSTATE, KEYAVAILABLE, KEYTOP, KEYHEIGHT, KEYMODE;
  int64_t KEYREQUESTS;                 // show/hide requests received
  int64_t LASTKEYREQUEST;              // -1 show, 0 hide
  int64_t MINIMIZED;                   // -1: the window is minimised (a raise restores it)
  int64_t RESTORES, RAISES, MAXIMIZES; // window requests received
  int64_t REGIONCLEARS, REGIONSETS;    // keyboard-region reports received
  int64_t LASTREGION[4];               // x, y, width, height of the last region set
  int64_t POINTERREFUSEHIDE;           // -1: a request to hide the pointer fails
  int64_t POINTERSHOWS, POINTERHIDES;  // pointer requests received, refused ones included
  int64_t POINTERHIDDEN;               // -1 while the pointer is hidden
  int64_t TITLESETS;                   // window titles received
  int64_t UNSEEN;                      // -1: the open window stands for one nobody sees
};
extern HEADLESSHOSTSTATE HEADLESS_HOST;
// Back to a fresh headless host (no desktop, nothing presented).
void HEADLESS_RESET();
// The last page the headless host was given (empty before the first).
const uint32_t* HEADLESS_PRESENTEDPIXELS(int64_t* width, int64_t* height);
