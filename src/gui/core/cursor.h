// The software mouse cursor: a shape the GUI paints itself in place of the
// host's pointer, chosen per widget (inherited from the ancestors) unless a
// program-wide override is set. While a painted shape is in use the host
// pointer is hidden; whenever none applies it is shown again. The render
// pass paints the cursor last.
#pragma once
#include <cstdint>

struct WIDGET_STRUCT_;

extern int64_t GUI_SOFTWAREMOUSECURSORENABLED;
extern int64_t GUI_MOUSECURSOROVERRIDE;
// Registered widgets whose own style is GUI_CURSORARROW or above.
extern int64_t GUI_MOUSECURSORSTYLECOUNT;
extern int64_t GUI_NATIVECURSORHIDDEN;
extern int64_t GUI_NATIVECURSORHIDEUNSUPPORTED;

constexpr int64_t GUI_CURSORBOXWIDTH = 32, GUI_CURSORBOXHEIGHT = 28;

// The cursor styles. A widget's style of -1 inherits its parent's;
// GUI_CURSORNONE shows the host pointer.
enum : int64_t {
  GUI_CURSORINHERIT = -1,
  GUI_CURSORNONE = 0,
  GUI_CURSORARROW = 1,
  GUI_CURSORCROSSHAIR = 2,
  GUI_CURSORTEXTBEAM = 3,
  GUI_CURSORBOXEDDOT = 4,
  GUI_CURSORFOURWAY = 5,
  GUI_CURSORRESIZERISING = 6,    // lower left to upper right
  GUI_CURSORRESIZEVERTICAL = 7,
  GUI_CURSORRESIZEFALLING = 8,   // upper left to lower right
  GUI_CURSORRESIZEHORIZONTAL = 9,
  GUI_CURSORUPARROW = 10,
  GUI_CURSORHOURGLASS = 11,
  GUI_CURSORFORBIDDEN = 12,
  GUI_CURSORARROWHOURGLASS = 13,
  GUI_CURSORARROWQUESTION = 14,
  GUI_CURSORFOURWAYALSO = 15,    // drawn as GUI_CURSORFOURWAY
};

// Back to the start state: host pointer shown, hiding it supported, no
// widget style, no override, painted cursor on, retained record invalid.
void GUI_RESETCURSORSTATE();

[[nodiscard]] bool GUI_SETWIDGETMOUSECURSORSTYLE(WIDGET_STRUCT_* w, int64_t style);
[[nodiscard]] bool GUI_SETSOFTWAREMOUSECURSORENABLED(bool on);
[[nodiscard]] bool GUI_SETMOUSECURSOROVERRIDE(int64_t style);
int64_t GUI_GETMOUSECURSOROVERRIDE();
[[nodiscard]] bool GUI_GETMOUSECURSORPAINTBOUNDS(int64_t x, int64_t y, int64_t* left, int64_t* top, int64_t* width,
                                   int64_t* height);
int64_t GUI_GETMOUSECURSORSTYLEAT(int64_t x, int64_t y);
int64_t GUI_MOUSECURSORSTYLEFORWIDGET(WIDGET_STRUCT_* w);
// The cursor of this frame: its position and style (GUI_CURSORNONE: the host
// pointer).
int64_t GUI_RESOLVEMOUSECURSOR(int64_t* x, int64_t* y);
void GUI_RENDERMOUSECURSOR();

void GUI_DRAWMOUSECURSOR(int64_t x, int64_t y, int64_t style);
void GUI_DRAWCURSORARROW(int64_t x, int64_t y);
void GUI_DRAWCURSORRESIZE(int64_t style, int64_t x, int64_t y);
void GUI_DRAWCURSORHOURGLASS(int64_t x, int64_t y);
// A black line 3 pixels thick under a white one.
void GUI_CURSOREDGE(int64_t x1, int64_t y1, int64_t x2, int64_t y2);

void GUI_SHOWNATIVECURSOR();
[[nodiscard]] bool GUI_HIDENATIVECURSOR();
