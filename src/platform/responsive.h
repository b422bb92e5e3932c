// The responsive display: the logical canvas recomputed at every GUI frame
// from the window's real size and pixel density (never below the minimum the
// client's layout asks for), the drawing area cut where an on-screen keyboard
// covers the window, the keyboard requests and queries, and a few device
// queries. On a desktop host nothing reports a density or a keyboard, so the
// canvas is the window's client size (or the minimum) and is never cut.
// A window larger than the maximum the client sets shows a canvas of at most
// that size, at the window's own scale, in the middle of the window: the
// view box (ZIBGUI_NAV_OFFSET_X/Y, ZIBGUI_NAV_VIEW_W/H) then covers only that
// part of the page, every drawing and every pointer position goes through
// it, and the rest of the page stays blank.
#pragma once
#include <cstdint>

extern int64_t BACKEND_RESPONSIVEDISPLAY;
extern int64_t BACKEND_MINIMUMLOGICALWIDTH, BACKEND_MINIMUMLOGICALHEIGHT;  // 0 = no minimum
extern int64_t BACKEND_MAXIMUMLOGICALWIDTH, BACKEND_MAXIMUMLOGICALHEIGHT;  // 0 = no maximum
extern int64_t BACKEND_KEYBOARDSHOWPENDING;

typedef void (*BACKENDKEYBOARDREQUESTPROC)(bool show);
extern BACKENDKEYBOARDREQUESTPROC BACKEND_KEYBOARDREQUESTHANDLER;

// The on-screen keyboard of a window's metrics.
enum : int64_t { BACKENDKEYBOARDHIDDEN = 0, BACKENDKEYBOARDSHOWN = -1, BACKENDKEYBOARDASPRESENTED = -2 };

// Filled by BACKEND_GETWINDOWMETRICS.
struct BACKENDWINDOWMETRICS {
  int64_t WIDTH;
  int64_t HEIGHT;
  int64_t DPI;
  int64_t FOURTH;
  int64_t KEYBOARDSTATE;      // a BACKENDKEYBOARD state; shown as presented: as the presentation mode says
  int64_t KEYBOARDAVAILABLE;
};

void BACKEND_SETRESPONSIVEDISPLAY(bool on);
void BACKEND_SETRESPONSIVEMINIMUMSIZE(int64_t width, int64_t height);
// The largest canvas, each way; a value outside 2..32767 is 0 (no maximum).
// The minimum wins where the two disagree.
void BACKEND_SETRESPONSIVEMAXIMUMSIZE(int64_t width, int64_t height);
// True when the logical size or the layout height changed.
bool BACKEND_POLLRESPONSIVEDISPLAY();

void BACKEND_SETSOFTKEYBOARD(bool show);
[[nodiscard]] bool BACKEND_SOFTKEYBOARDPENDING();
[[nodiscard]] bool BACKEND_SOFTKEYBOARDACTIVE();
[[nodiscard]] bool BACKEND_SOFTKEYBOARDMAYOVERLAP();
int64_t BACKEND_SOFTKEYBOARDOCCLUSIONTOP();
int64_t BACKEND_NORMALIZEKEYBOARDOCCLUSIONTOP(int64_t state, int64_t available, int64_t top, int64_t height,
                                              int64_t screenheight, int64_t logicalheight);
void BACKEND_SETSOFTKEYBOARDREQUESTHANDLER(BACKENDKEYBOARDREQUESTPROC handler);
// The text-entry rectangles the GUI publishes; they reach the window's host
// (the SDL host drops them) and nothing in the modes without a window.
void BACKEND_CLEARSOFTKEYBOARDREGIONS();
void BACKEND_CLEARTEXTINPUTREGIONS();
void BACKEND_SETSOFTKEYBOARDREGION(int64_t x, int64_t y, int64_t width, int64_t height);
void BACKEND_TEXTINPUTREGION(int64_t x, int64_t y, int64_t width, int64_t height);

// True when plausible metrics were obtained; the record is filled either way.
[[nodiscard]] bool BACKEND_GETWINDOWMETRICS(BACKENDWINDOWMETRICS& metrics);
[[nodiscard]] bool BACKEND_ISHANDHELD();
[[nodiscard]] bool BACKEND_DEVICEISHANDHELD();
int64_t BACKEND_DEVICECLASS();
