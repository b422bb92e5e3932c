// The software mouse cursor.
#include "gui/core/cursor.h"

#include "gui/core/damage.h"
#include "gui/core/update.h"
#include "gui/core/widget.h"
#include "platform/display.h"
#include "platform/draw.h"
#include "platform/input.h"

// Decides each frame whether a cursor is painted or the host pointer shows, and draws the chosen
// shape from line tables. GUI_RENDERMOUSECURSOR asks GUI_RESOLVEMOUSECURSOR for position and
// style, which takes the override or else the nearest style set among the widget under the pointer
// and its ancestors, and hides or shows the host pointer to match. The globals hold that state
// between frames, with -1 for on. The style count lets a frame without styled widgets skip the hit
// test.
int64_t GUI_SOFTWAREMOUSECURSORENABLED = -1;
int64_t GUI_MOUSECURSOROVERRIDE = -1;
int64_t GUI_MOUSECURSORSTYLECOUNT = 0;
int64_t GUI_NATIVECURSORHIDDEN = 0;
// Set once the host refuses to hide its pointer; no further attempt is made until
// GUI_RESETCURSORSTATE clears it.
int64_t GUI_NATIVECURSORHIDEUNSUPPORTED = 0;

namespace {
constexpr uint32_t BLACK = 0xFF000000u, WHITE = 0xFFFFFFFFu;
constexpr int64_t LIMIT = 2147483647;

bool styleInRange(int64_t style) { return style >= GUI_CURSORINHERIT && style <= GUI_CURSORFOURWAYALSO; }

// The box at (x, y) stays inside the coordinate range the drawing takes.
bool boxFits(int64_t x, int64_t y) {
  // The far edge must fit too: with a box 32 wide, the largest x accepted is 2147483615.
  return x >= 0 && y >= 0 && x <= LIMIT - GUI_CURSORBOXWIDTH && y <= LIMIT - GUI_CURSORBOXHEIGHT;
}

struct SEGMENT {
  int64_t X1, Y1, X2, Y2;
};
// N is deduced from the table, so a shape can gain or lose segments without a count to maintain.
template <size_t N>
void edges(int64_t x, int64_t y, const SEGMENT (&list)[N]) {
  for (const SEGMENT& s : list) GUI_CURSOREDGE(x + s.X1, y + s.Y1, x + s.X2, y + s.Y2);
}
}  // namespace

void GUI_RESETCURSORSTATE() {
  (void)BACKEND_SETHOSTPOINTERVISIBLE(true);  // a host without a pointer of its own has none to show
  GUI_NATIVECURSORHIDDEN = 0;
  GUI_NATIVECURSORHIDEUNSUPPORTED = 0;
  GUI_MOUSECURSORSTYLECOUNT = 0;
  GUI_MOUSECURSOROVERRIDE = -1;
  GUI_SOFTWAREMOUSECURSORENABLED = -1;
  GUI_RETAINEDCURSORVALID = 0;
}

bool GUI_SETWIDGETMOUSECURSORSTYLE(WIDGET_STRUCT_* w, int64_t style) {
  if (!GUI_ISWIDGETREGISTERED(w) || !styleInRange(style)) return false;
  // The old style leaves the count before the new one joins it: arrow to text beam leaves it
  // unchanged, arrow to inherit lowers it by one. The test above zero matters after a reset, which
  // clears the count but not the widgets' own styles.
  if (w->MOUSECURSORSTYLE >= 1 && GUI_MOUSECURSORSTYLECOUNT > 0) GUI_MOUSECURSORSTYLECOUNT -= 1;
  if (style >= GUI_CURSORARROW) GUI_MOUSECURSORSTYLECOUNT += 1;
  w->MOUSECURSORSTYLE = style;
  GUI_INVALIDATEPOINTERDETAILSSNAPSHOT();
  return true;
}

bool GUI_SETSOFTWAREMOUSECURSORENABLED(bool on) {
  const int64_t value = on ? -1 : 0;
  if (value == GUI_SOFTWAREMOUSECURSORENABLED) return true;
  GUI_SOFTWAREMOUSECURSORENABLED = value;
  // Switching off gives the host pointer back at once; switching on leaves hiding it to the next
  // resolve.
  if (!on) {
    GUI_SHOWNATIVECURSOR();
    GUI_RETAINEDCURSORVALID = 0;
  }
  GUI_INVALIDATEPOINTERDETAILSSNAPSHOT();
  return true;
}

// -1 removes the override, while 0 is itself an override that forces the host pointer everywhere.
bool GUI_SETMOUSECURSOROVERRIDE(int64_t style) {
  if (!styleInRange(style)) return false;
  if (style != GUI_MOUSECURSOROVERRIDE) {
    GUI_MOUSECURSOROVERRIDE = style;
    GUI_INVALIDATEPOINTERDETAILSSNAPSHOT();
  }
  return true;
}

int64_t GUI_GETMOUSECURSOROVERRIDE() { return GUI_MOUSECURSOROVERRIDE; }

bool GUI_GETMOUSECURSORPAINTBOUNDS(int64_t x, int64_t y, int64_t* left, int64_t* top, int64_t* width,
                                   int64_t* height) {
  // The bounds are the whole 32 by 28 box whatever the style, and all zero on failure. Null
  // outputs are skipped.
  const bool ok = GUI_SOFTWAREMOUSECURSORENABLED && boxFits(x, y);
  if (left) *left = ok ? x : 0;
  if (top) *top = ok ? y : 0;
  if (width) *width = ok ? GUI_CURSORBOXWIDTH : 0;
  if (height) *height = ok ? GUI_CURSORBOXHEIGHT : 0;
  return ok;
}

int64_t GUI_GETMOUSECURSORSTYLEAT(int64_t x, int64_t y) {
  if (!GUI_SOFTWAREMOUSECURSORENABLED || x < 0 || y < 0) return 0;
  // The hit test depends on widget positions, so layout is settled first.
  GUI_RESOLVELAYOUT();
  return GUI_MOUSECURSORSTYLEFORWIDGET(GUI_FINDTOPMOSTCURSORWIDGET(x, y));
}

int64_t GUI_MOUSECURSORSTYLEFORWIDGET(WIDGET_STRUCT_* w) {
  if (!GUI_SOFTWAREMOUSECURSORENABLED) return 0;
  if (GUI_MOUSECURSOROVERRIDE != -1) return GUI_MOUSECURSOROVERRIDE;
  int64_t style = 0;
  GUI_WALKPARENTS(w, true, [&](WIDGET_STRUCT_* a) {
    if (!GUI_ISWIDGETREGISTERED(a)) return true;
    // Returning false moves on to the next ancestor. A button with -1 in a panel with 3 yields 3;
    // an explicit 0 also ends the walk, so a widget can keep the host pointer inside a styled
    // parent.
    if (a->MOUSECURSORSTYLE == GUI_CURSORINHERIT) return false;
    style = a->MOUSECURSORSTYLE;
    return true;
  });
  return style;
}

int64_t GUI_RESOLVEMOUSECURSOR(int64_t* x, int64_t* y) {
  // Starting at -1 makes boxFits fail when the position is not read.
  int64_t px = -1, py = -1;
  if (GUI_SOFTWAREMOUSECURSORENABLED) INPUT_GETPOINTERPOSITION(&px, &py);
  if (x) *x = px;
  if (y) *y = py;
  // With no styled widget and no override of 1 or more, the answer can only be the host pointer,
  // so the widget search is skipped.
  if (!GUI_SOFTWAREMOUSECURSORENABLED || !boxFits(px, py) ||
      (GUI_MOUSECURSORSTYLECOUNT == 0 && GUI_MOUSECURSOROVERRIDE < GUI_CURSORARROW)) {
    GUI_SHOWNATIVECURSOR();
    return GUI_CURSORNONE;
  }
  const int64_t style = GUI_GETMOUSECURSORSTYLEAT(px, py);
  if (style == GUI_CURSORNONE) {
    GUI_SHOWNATIVECURSOR();
    return GUI_CURSORNONE;
  }
  // If the host pointer cannot be hidden, nothing is painted, which avoids two cursors at once.
  return GUI_HIDENATIVECURSOR() ? style : GUI_CURSORNONE;
}

void GUI_RENDERMOUSECURSOR() {
  int64_t x = 0, y = 0;
  // Resolved before the clip is looked at, so the host pointer is switched correctly even when
  // nothing gets painted.
  const int64_t style = GUI_RESOLVEMOUSECURSOR(&x, &y);
  if (style < GUI_CURSORARROW) return;
  int64_t cx = 0, cy = 0, cw = 0, ch = 0;
  BACKEND_GETCLIP(&cx, &cy, &cw, &ch);
  if (cw < 1 || ch < 1) return;
  // Edges that merely touch do not overlap: with a clip starting at 100, a cursor at x 68 ends at
  // 100 and is skipped, while one at 69 is drawn.
  if (x + GUI_CURSORBOXWIDTH <= cx || y + GUI_CURSORBOXHEIGHT <= cy || cx + cw <= x || cy + ch <= y) return;
  GUI_DRAWMOUSECURSOR(x, y, style);
}

void GUI_CURSOREDGE(int64_t x1, int64_t y1, int64_t x2, int64_t y2) {
  // Black goes first; the white line then covers its middle and leaves a dark rim that shows on
  // light backgrounds.
  BACKEND_LINEEX(x1, y1, x2, y2, BLACK, 3, 255);
  BACKEND_LINEEX(x1, y1, x2, y2, WHITE, 1, 255);
}

void GUI_DRAWCURSORARROW(int64_t x, int64_t y) {
  static constexpr SEGMENT arrow[] = {{0, 0, 0, 17},   {0, 0, 11, 10},  {11, 10, 7, 10}, {7, 10, 11, 17},
                                      {11, 17, 8, 19}, {8, 19, 4, 12},  {4, 12, 2, 17},  {2, 17, 0, 17}};
  edges(x, y, arrow);
}

void GUI_DRAWCURSORHOURGLASS(int64_t x, int64_t y) {
  static constexpr SEGMENT glass[] = {{2, 1, 14, 1}, {2, 1, 8, 8},   {14, 1, 8, 8},
                                      {8, 8, 2, 16}, {8, 8, 14, 16}, {2, 16, 14, 16}};
  edges(x, y, glass);
}

void GUI_DRAWCURSORRESIZE(int64_t style, int64_t x, int64_t y) {
  static constexpr SEGMENT rising[] = {{2, 16, 16, 2}, {16, 2, 12, 3}, {16, 2, 15, 6}, {2, 16, 6, 15}, {2, 16, 3, 12}};
  static constexpr SEGMENT vertical[] = {{9, 2, 9, 16}, {9, 2, 6, 6}, {9, 2, 12, 6}, {9, 16, 6, 12}, {9, 16, 12, 12}};
  static constexpr SEGMENT falling[] = {{2, 2, 16, 16}, {2, 2, 6, 3}, {2, 2, 3, 6}, {16, 16, 12, 15}, {16, 16, 15, 12}};
  static constexpr SEGMENT horizontal[] = {{2, 9, 16, 9}, {2, 9, 6, 6}, {2, 9, 6, 12}, {16, 9, 12, 6}, {16, 9, 12, 12}};
  switch (style) {
    case GUI_CURSORRESIZERISING: edges(x, y, rising); break;
    case GUI_CURSORRESIZEVERTICAL: edges(x, y, vertical); break;
    case GUI_CURSORRESIZEFALLING: edges(x, y, falling); break;
    case GUI_CURSORRESIZEHORIZONTAL: edges(x, y, horizontal); break;
    // The four-way shape is both straight arrows laid over each other, crossing at (9, 9).
    default:
      edges(x, y, vertical);
      edges(x, y, horizontal);
  }
}

// Shapes are placed by offsets from (x, y), and GUI_GETMOUSECURSORPAINTBOUNDS reports a fixed box,
// so a new shape must stay within 32 by 28. An unknown style draws nothing.
void GUI_DRAWMOUSECURSOR(int64_t x, int64_t y, int64_t style) {
  switch (style) {
    case GUI_CURSORARROW: GUI_DRAWCURSORARROW(x, y); break;
    case GUI_CURSORCROSSHAIR: {
      static constexpr SEGMENT cross[] = {{1, 9, 17, 9}, {9, 1, 9, 17}};
      edges(x, y, cross);
      BACKEND_CIRCLE(x + 9, y + 9, 2, BLACK, false);
      BACKEND_CIRCLE(x + 9, y + 9, 1, WHITE, false);
      break;
    }
    case GUI_CURSORTEXTBEAM: {
      static constexpr SEGMENT beam[] = {{9, 2, 9, 17}, {4, 2, 14, 2}, {4, 17, 14, 17}};
      edges(x, y, beam);
      break;
    }
    case GUI_CURSORBOXEDDOT:
      BACKEND_RECTEX(x + 2, y + 2, 14, 14, BLACK, false, 3, 255);
      BACKEND_RECTEX(x + 2, y + 2, 14, 14, WHITE, false, 1, 255);
      BACKEND_CIRCLE(x + 9, y + 9, 2, WHITE, true);
      break;
    case GUI_CURSORFOURWAY:
    // Both values are passed on as GUI_CURSORFOURWAY, which has no case of its own in
    // GUI_DRAWCURSORRESIZE and reaches its default.
    case GUI_CURSORFOURWAYALSO: GUI_DRAWCURSORRESIZE(GUI_CURSORFOURWAY, x, y); break;
    case GUI_CURSORRESIZERISING:
    case GUI_CURSORRESIZEVERTICAL:
    case GUI_CURSORRESIZEFALLING:
    case GUI_CURSORRESIZEHORIZONTAL: GUI_DRAWCURSORRESIZE(style, x, y); break;
    case GUI_CURSORUPARROW: {
      static constexpr SEGMENT up[] = {{9, 17, 9, 2}, {9, 2, 3, 8}, {9, 2, 15, 8}, {3, 8, 15, 8}};
      edges(x, y, up);
      break;
    }
    case GUI_CURSORHOURGLASS: GUI_DRAWCURSORHOURGLASS(x, y); break;
    case GUI_CURSORFORBIDDEN: {
      BACKEND_CIRCLE(x + 9, y + 9, 8, BLACK, false);
      // Radius 6 inside radius 8 keeps the white ring apart from the black one.
      BACKEND_CIRCLE(x + 9, y + 9, 6, WHITE, false);
      static constexpr SEGMENT bar[] = {{3, 15, 15, 3}};
      edges(x, y, bar);
      break;
    }
    case GUI_CURSORARROWHOURGLASS:
      GUI_DRAWCURSORARROW(x, y);
      // The offset puts the hourglass at x + 14 to x + 26, clear of the arrow's tip at x + 11, and
      // down to y + 23, still inside the box.
      GUI_DRAWCURSORHOURGLASS(x + 12, y + 7);
      break;
    case GUI_CURSORARROWQUESTION: {
      GUI_DRAWCURSORARROW(x, y);
      static constexpr SEGMENT question[] = {{15, 5, 18, 3}, {18, 3, 20, 5}, {20, 5, 18, 8}, {18, 8, 18, 10}};
      edges(x, y, question);
      BACKEND_CIRCLE(x + 18, y + 13, 1, BLACK, true);
      break;
    }
    default: break;
  }
}

void GUI_SHOWNATIVECURSOR() {
  if (!GUI_NATIVECURSORHIDDEN) return;
  // The flag is cleared only when the host agrees, so a failed show is tried again on the next
  // call.
  if (BACKEND_SETHOSTPOINTERVISIBLE(true)) GUI_NATIVECURSORHIDDEN = 0;
}

bool GUI_HIDENATIVECURSOR() {
  if (GUI_NATIVECURSORHIDEUNSUPPORTED) return false;
  // Already hidden, so the host is not asked again every frame.
  if (GUI_NATIVECURSORHIDDEN) return true;
  if (!BACKEND_SETHOSTPOINTERVISIBLE(false)) {
    GUI_NATIVECURSORHIDEUNSUPPORTED = -1;
    return false;
  }
  GUI_NATIVECURSORHIDDEN = -1;
  return true;
}
