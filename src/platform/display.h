// The display: the one window of the program (or a screen without a window,
// or none), the logical canvas every other part draws on and reports pointer
// positions in, the block rule that maps it onto physical pixels, the draw
// batch, presentation at a fixed cadence and the clock it is paced by.
//
// The state is a set of program-wide variables, read freely by the drawing,
// text and input code. Truth values stored here are -1 and 0. Nothing here
// shows a message; the one failure a caller must see, a screen that could
// not be opened at all, is the result of BACKEND_INIT.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/clock.h"

// Logical display.
extern int64_t ZIBGUI_NAV_LOGICAL_W, ZIBGUI_NAV_LOGICAL_H;  // 2..32767; two by two before the first screen
extern int64_t ZIBGUI_NAV_VIEW_W, ZIBGUI_NAV_VIEW_H;        // physical view; one by one at first
extern int64_t ZIBGUI_NAV_OFFSET_X, ZIBGUI_NAV_OFFSET_Y;    // 0 whenever the display is created
extern int64_t ZIBGUI_NAV_DISPLAY_SCALE;                    // percent, 50..150; 100
extern int64_t ZIBGUI_NAV_FULLSCREEN;
extern int64_t ZIBGUI_NAV_TEXT_SCALE;                       // 1 or 2
extern int64_t ZIBGUI_NAV_CONTRAST;
extern int64_t BACKEND_LAYOUTHEIGHT;                        // drawing-area height under the on-screen keyboard; 0 = not cut

// Screen. The display modes (BACKEND_INIT's mode, BACKEND_HEADLESSACTIVE, a
// saved display state's MODE): a window, no screen at all, or a screen
// without a window.
enum : int64_t { BACKENDDISPLAYWINDOW = 0, BACKENDDISPLAYNOSCREEN = -1, BACKENDDISPLAYNOWINDOW = -2 };
extern int64_t BACKEND_HEADLESSACTIVE;  // BACKENDDISPLAY*
extern int64_t BACKEND_REQUESTEDWIDTH, BACKEND_REQUESTEDHEIGHT;
// The flags of a window request; the physical size is in device pixels.
enum : int64_t { BACKENDWINDOWRESIZABLE = 1, BACKENDWINDOWFULLSCREEN = 2, BACKENDWINDOWPHYSICALSIZE = 4 };
extern int64_t BACKEND_WINDOWFLAGS;     // a set of BACKENDWINDOW flags
extern int64_t BACKEND_COLORDEPTH;      // 1, 4, 8, 16 or 32; 0 = unknown
extern int64_t BACKEND_RESIZABLE, BACKEND_OPENGLACTIVE, BACKEND_DOUBLEBUFFERACTIVE;
extern int64_t BACKEND_GFXWORKPAGE, BACKEND_GFXVISIBLEPAGE;
// -1 while a screen is open (also display mode -1 after a successful open);
// 0 when BACKEND_INIT could not open one even at 32 bits.
extern int64_t BACKEND_SCREENACTIVE;

// Presentation.
extern int64_t BACKEND_FRAMELIMIT;                 // frames per second; 60; 0 = no pacing
extern double BACKEND_LASTPRESENTATIONCLOCK;       // seconds since midnight; 0 = none yet
extern int64_t BACKEND_GFX3DRAWBATCHDEPTH;
extern int64_t BACKEND_GFX3BATCHSCREENWIDTH, BACKEND_GFX3BATCHSCREENHEIGHT, BACKEND_GFX3BATCHSCREENDEPTH;
extern int64_t BACKEND_GFX3PIPELINEDFRAME, BACKEND_GFX3PRESENTATIONPENDING;
extern int64_t BACKEND_PAINTBATCHDEPTH;
extern int64_t BACKEND_FRAMEVIEWPORTACTIVE, BACKEND_FRAMEVIEWPORTVALID;
extern int64_t BACKEND_FRAMEVIEWPORTWIDTH, BACKEND_FRAMEVIEWPORTHEIGHT;

// The part of the page the canvas is shown on: the whole page unless the
// responsive display keeps the canvas smaller than the window (responsive.h).
// A box of width or height below 2 means the whole page.
void BACKEND_SETVIEWBOX(int64_t x, int64_t y, int64_t width, int64_t height);

// Opens the display; mode -1 (no screen) and -2 (no window) select the other
// display modes, anything else a window. True when a screen was opened (at
// the asked depth or, when that failed, at 32 bits). False means there is no
// screen at all: the start-up reports it and stops rather than run unseen.
[[nodiscard]] bool BACKEND_INIT(int64_t width, int64_t height, int64_t mode, int64_t flags, int64_t depth);
// True when the window BACKEND_INIT opened is seen by no one: without a
// display the graphics layer falls back on its own to a driver that draws
// off screen (or nowhere), and the window "opens" all the same. A driver the
// user chose through the graphics layer's own variable counts as meant.
// False in the display modes without a window and when no screen is open.
[[nodiscard]] bool BACKEND_WINDOWUNSEEN();
void BACKEND_EXIT();
[[nodiscard]] bool BACKEND_CREATESCREEN(int64_t width, int64_t height, int64_t flags, int64_t depth, bool opengl);
// Sets the logical size and turns width, height and flags into the physical
// window size and flags.
void BACKEND_NAVIGATIONCREATE(int64_t* width, int64_t* height, int64_t* flags);
void BACKEND_RECONCILESTARTUPRESIZE(int64_t width, int64_t height);

// The block rule.
void BACKEND_NAVIGATIONCLIP(int64_t x1, int64_t y1, int64_t x2, int64_t y2);
[[nodiscard]] bool BACKEND_NAVIGATIONBOUNDS(int64_t x1, int64_t y1, int64_t x2, int64_t y2, int64_t* px1, int64_t* py1, int64_t* px2,
                              int64_t* py2);
int64_t BACKEND_PHYSICALTOLOGICALX(int64_t p);
int64_t BACKEND_PHYSICALTOLOGICALY(int64_t p);

// Sizes.
void BACKEND_GETSIZE(int64_t* width, int64_t* height);
// Shows or hides the host's mouse pointer over the window; false when the
// host refused (or cannot).
[[nodiscard]] bool BACKEND_SETHOSTPOINTERVISIBLE(bool visible);
void BACKEND_GETCANVASSIZE(int64_t* width, int64_t* height);
void BACKEND_READVIEWPORTSIZE(int64_t* width, int64_t* height);
void BACKEND_GETDRAWABLESIZE(int64_t* width, int64_t* height);
int64_t BACKEND_GETCOLORDEPTH();
int64_t BACKEND_CURRENTCOLORDEPTH();
void BACKEND_GETDRAWSCREENINFO(int64_t* width, int64_t* height, int64_t* depth);
[[nodiscard]] bool BACKEND_ISSUPPORTEDCOLORDEPTH(int64_t depth);
void BACKEND_CONFIGUREINDEXEDPALETTE(int64_t depth);
void BACKEND_GET16COLORPALETTEENTRY(int64_t index, int64_t* red, int64_t* green, int64_t* blue);
// Colour of a page word at the current depth (palette indices resolved).
uint32_t BACKEND_PALETTECOLOR(uint32_t word);

// Draw batch and presentation.
void BACKEND_BEGINDRAWBATCH();
void BACKEND_ENDDRAWBATCH();
void BACKEND_FLIP(bool pace);
void BACKEND_SYNCPRESENTATION();
// A flip hands the host a page only when it differs from the one the host
// was last given; this makes the next flip hand it over anyway (the window
// was uncovered and must be painted again).
void BACKEND_INVALIDATEPRESENTATION();
// True while the host still shows the page it was last given and the window
// keeps the pages' size: a frame that would draw that page again need not be
// drawn. False when nothing was shown yet, the window lost what it showed or
// was resized, and when no screen is open.
bool BACKEND_PRESENTATIONCURRENT();
void BACKEND_WAITFORPRESENTATIONCADENCE();
double BACKEND_PRESENTATIONELAPSEDSECONDS(double earlier, double later);
void BACKEND_SETFRAMELIMIT(int64_t fps);
[[nodiscard]] bool BACKEND_WINDOWCLOSEREQUESTED();
// A termination signal (SIGTERM, SIGINT, SIGHUP: a logout, a shutdown, a
// kill) is noted and nothing more; the program ends in order when its frame
// loop takes the note. The program that owns the window asks for the watch
// after BACKEND_INIT; a screen opened without it (a test program, a tool)
// keeps the signals' default end, so a stuck run can still be ended.
void BACKEND_WATCHTERMINATIONSIGNALS();
// Hands each signal back the action it had before the watch; BACKEND_EXIT
// does this, and it does nothing when no watch is in place.
void BACKEND_RESTORETERMINATIONSIGNALS();
// True once for each noted termination signal, which it clears.
[[nodiscard]] bool BACKEND_TAKETERMINATIONREQUEST();
// The window's title: kept here and handed to the window, now and whenever
// the window is opened again.
void BACKEND_SETWINDOWTITLE(std::string_view title);
std::string BACKEND_WINDOWTITLE();

// Frame size cache and paint lock.
void BACKEND_BEGINFRAME();
void BACKEND_ENDFRAME();
void BACKEND_BEGINPAINT();
void BACKEND_ENDPAINT();
void BACKEND_RESETPAINTBATCH();

// Options.
void BACKEND_SETDISPLAYOPTIONS(bool fullscreen, int64_t scale);
void BACKEND_SETTEXTSCALE(int64_t factor);
int64_t BACKEND_GETTEXTSCALE();
void BACKEND_SETHIGHCONTRAST(bool on);

// The graphics driver the window's renderer asks for. The start-up passes the
// value of its driver-selection variable (SDL_RENDER_DRIVER, may be null):
// an empty value asks for "vulkan", anything else is used as given. The name
// is only a wish: a renderer that does not exist falls back to the default.
const char* BACKEND_STARTUPRENDERDRIVER(const char* variable);
void BACKEND_SETRENDERDRIVER(const char* name);
