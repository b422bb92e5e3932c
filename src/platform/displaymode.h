// Display services for after the display is open: changing the running
// screen's size and flags, colour depth or OpenGL mode with a fall-back to
// the screen that was there, saving the whole display configuration and
// restoring it, leaving double buffering, page queries, raising and
// maximising the window, the desktop size and idling.
//
// Every change reopens the screen through BACKEND_CREATESCREEN. When it fails
// the previous screen is reopened and the answer is false; when that fails too
// there is no screen, as after a failed BACKEND_INIT. None of them changes the
// logical canvas: its mapping follows the new screen at the next clip change.
// This back end has no OpenGL screens, so asking for one always falls back.
#pragma once
#include <cstdint>

// A saved display configuration.
struct BACKENDDISPLAYSTATE {
  int64_t WIDTH, HEIGHT;  // physical pixels
  int64_t DEPTH;          // 1, 4, 8, 16 or 32
  int64_t MODE;           // BACKENDDISPLAY* of platform/display.h
  int64_t FLAGS;          // window flags word, below 8
  int64_t OPENGL;         // 0 or -1
};

[[nodiscard]] bool BACKEND_SETWINDOWMODE(int64_t width, int64_t height, int64_t flags);
// False for an unsupported depth; true at once for the current one.
[[nodiscard]] bool BACKEND_SETCOLORDEPTH(int64_t depth);
// OpenGL screens and the screens that leave OpenGL are always 32 bits.
[[nodiscard]] bool BACKEND_SETOPENGLMODE(int64_t width, int64_t height, int64_t flags, bool opengl);
[[nodiscard]] bool BACKEND_ISOPENGLMODE();
[[nodiscard]] bool BACKEND_ISRESIZABLE();

// At most 16,777,216 pixels, a supported depth, a display mode of 0, -1 or
// -2, flags below 8, and no OpenGL outside a window.
[[nodiscard]] bool BACKEND_VALIDDISPLAYSTATE(const BACKENDDISPLAYSTATE& state);
// False (state unchanged) when there is no screen outside display mode -1,
// or when what is current would not be a valid state.
[[nodiscard]] bool BACKEND_CAPTUREDISPLAY(BACKENDDISPLAYSTATE* state);
[[nodiscard]] bool BACKEND_RESTOREDISPLAY(const BACKENDDISPLAYSTATE& state);

// The page being drawn; 0 with OpenGL, in display mode -1 or with one page.
int64_t BACKEND_GETWORKPAGE();
[[nodiscard]] bool BACKEND_ISDOUBLEBUFFERED();
// Switches to drawing on the shown page: what is drawn stays on the screen
// between frames. False with OpenGL or without double buffering.
[[nodiscard]] bool BACKEND_USERETAINEDPAGE();

// True when a window exists and was asked to come to the front (restored
// first when minimised); whether the window manager let it is not known.
[[nodiscard]] bool BACKEND_RAISEWINDOW();
// True when a window exists and a maximise was asked for.
[[nodiscard]] bool BACKEND_MAXIMIZEWINDOW();
// The desktop's size, or else the screen's; true when the size is positive.
[[nodiscard]] bool BACKEND_GETDESKTOPSIZE(int64_t* width, int64_t* height);
// Sleeps min(ms, 1000) milliseconds; nothing below 1. Key presses do not cut
// it short.
void BACKEND_IDLE(int64_t milliseconds);
