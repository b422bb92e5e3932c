// The sub-window: a movable framed window with a title bar, up to three
// title buttons (close, maximise, minimise), four border styles (0 none,
// 1 single, 2 single with resize grip, 3 double), three window states
// (0 normal, 1 minimised, 2 maximised), own client and title colours, an own
// theme and a character-cell text grid. Its content are its children.
// SUBWINDOW_CREATE answers an unregistered widget; the caller registers it.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "gui/core/widget.h"
#include "gui/widgets/textgrid.h"
#include "platform/theme.h"

using SUBWINDOWCLOSEPROC = void (*)(WIDGET_STRUCT_* w);

// The title is the first field, so a caption procedure may read or replace
// it through the widget's DATA. The record is never copied: the text grid's
// cells belong to one record only.
// A sub-window's frame; only the single frame with a grip can be resized.
enum : int64_t {
  SUBWINDOWBORDER_NONE = 0,
  SUBWINDOWBORDER_SINGLE = 1,
  SUBWINDOWBORDER_SIZABLE = 2,
  SUBWINDOWBORDER_DOUBLE = 3,
};

struct SUBWINDOWDATA {
  GUITEXT TITLE;
  int64_t DRAGGING;  // 1 while a title-bar drag is under way
  int64_t DRAGOFFSETX;
  int64_t DRAGOFFSETY;
  int64_t RESIZING;
  int64_t RESIZESTARTX;
  int64_t RESIZESTARTY;
  int64_t RESIZESTARTWIDTH;
  int64_t RESIZESTARTHEIGHT;
  int64_t CLOSEBUTTON;
  int64_t CLOSEREQUESTED;
  int64_t CLOSEARMED;
  int64_t MINBUTTON;
  int64_t MINARMED;
  int64_t MAXBUTTON;
  int64_t MAXARMED;
  SUBWINDOWCLOSEPROC CLOSEHANDLER;
  int64_t HASCLIENTCOLOR;
  uint32_t CLIENTCOLOR;
  int64_t BORDERSTYLE;  // a SUBWINDOWBORDER style
  int64_t HASTITLECOLORS;
  uint32_t TITLEBANDCOLOR;
  uint32_t TITLETEXTCOLOR;
  int64_t WINDOWSTATE;
  int64_t HASSAVEDGEOMETRY;
  int64_t SAVEDX, SAVEDY, SAVEDWIDTH, SAVEDHEIGHT;
  int64_t MOVEPARENT;
  int64_t TITLEBARHEIGHT;
  int64_t TITLETEXTX;
  int64_t TITLETEXTYOFFSET;
  TEXTSURFACE TEXTGRID;
  int64_t TEXTCOLUMNS, TEXTROWS, CELLWIDTH, CELLHEIGHT, TEXTPADDINGX, TEXTPADDINGY;
  THEMECOLORS OWNTHEME;

  SUBWINDOWDATA() = default;
  SUBWINDOWDATA(const SUBWINDOWDATA&) = delete;
  SUBWINDOWDATA& operator=(const SUBWINDOWDATA&) = delete;
};

constexpr int64_t SUBWINDOW_NORMAL = 0, SUBWINDOW_MINIMISED = 1, SUBWINDOW_MAXIMISED = 2;

[[nodiscard]] bool SUBWINDOW_ISSUBWINDOW(const WIDGET_STRUCT_* w);

WIDGET_STRUCT_* SUBWINDOW_CREATE(std::string_view name, std::string_view title, int64_t x, int64_t y, int64_t width,
                                 int64_t height, int64_t closable);
void SUBWINDOW_UPDATE(WIDGET_STRUCT_* w);
void SUBWINDOW_RENDER(WIDGET_STRUCT_* w);
void SUBWINDOW_CANCELINPUT(WIDGET_STRUCT_* w);
void SUBWINDOW_DESTROY(WIDGET_STRUCT_* w);
[[nodiscard]] bool SUBWINDOW_SETTITLE(WIDGET_STRUCT_* w, std::string_view text);
std::string SUBWINDOW_GETTITLE(const WIDGET_STRUCT_* w);

[[nodiscard]] bool SUBWINDOW_SETCONTROLBOX(WIDGET_STRUCT_* w, int64_t flag);
[[nodiscard]] bool SUBWINDOW_SETCLOSABLE(WIDGET_STRUCT_* w, int64_t flag);
[[nodiscard]] bool SUBWINDOW_GETCONTROLBOX(const WIDGET_STRUCT_* w, int64_t* flag);
[[nodiscard]] bool SUBWINDOW_SETMINBUTTON(WIDGET_STRUCT_* w, int64_t flag);
[[nodiscard]] bool SUBWINDOW_SETMAXBUTTON(WIDGET_STRUCT_* w, int64_t flag);
[[nodiscard]] bool SUBWINDOW_GETMINBUTTON(const WIDGET_STRUCT_* w, int64_t* flag);
[[nodiscard]] bool SUBWINDOW_GETMAXBUTTON(const WIDGET_STRUCT_* w, int64_t* flag);
void SUBWINDOW_SETCLOSEHANDLER(WIDGET_STRUCT_* w, SUBWINDOWCLOSEPROC handler);
int64_t SUBWINDOW_CLOSEREQUESTED(const WIDGET_STRUCT_* w);
void SUBWINDOW_REOPEN(WIDGET_STRUCT_* w);
[[nodiscard]] bool SUBWINDOW_SETBORDERSTYLE(WIDGET_STRUCT_* w, int64_t style);
[[nodiscard]] bool SUBWINDOW_GETBORDERSTYLE(const WIDGET_STRUCT_* w, int64_t* style);
void SUBWINDOW_SETTITLEBAR(WIDGET_STRUCT_* w, int64_t height, int64_t textx);
[[nodiscard]] bool SUBWINDOW_SETTITLETEXTYOFFSET(WIDGET_STRUCT_* w, int64_t offset);
int64_t SUBWINDOW_GETCLIENTTOPINSET(const WIDGET_STRUCT_* w);
void SUBWINDOW_SETDIALOGSTYLE(WIDGET_STRUCT_* w);
void SUBWINDOW_SETTHEME(WIDGET_STRUCT_* w, const THEMECOLORS& theme);
void SUBWINDOW_SETMOVEPARENT(WIDGET_STRUCT_* w, int64_t flag);

[[nodiscard]] bool SUBWINDOW_SETCLIENTCOLOR(WIDGET_STRUCT_* w, uint32_t colour);
[[nodiscard]] bool SUBWINDOW_CLEARCLIENTCOLOR(WIDGET_STRUCT_* w);
[[nodiscard]] bool SUBWINDOW_GETCLIENTCOLOR(const WIDGET_STRUCT_* w, uint32_t* colour);
[[nodiscard]] bool SUBWINDOW_SETTITLECOLORS(WIDGET_STRUCT_* w, uint32_t band, uint32_t text);
[[nodiscard]] bool SUBWINDOW_CLEARTITLECOLORS(WIDGET_STRUCT_* w);
[[nodiscard]] bool SUBWINDOW_GETTITLECOLORS(const WIDGET_STRUCT_* w, uint32_t* band, uint32_t* text);

[[nodiscard]] bool SUBWINDOW_SETWINDOWSTATE(WIDGET_STRUCT_* w, int64_t state);
[[nodiscard]] bool SUBWINDOW_GETWINDOWSTATE(const WIDGET_STRUCT_* w, int64_t* state);
int64_t SUBWINDOW_ISRESIZING(const WIDGET_STRUCT_* w);

// Title buttons: kind 1 close, 2 maximise, 3 minimise; false when absent.
[[nodiscard]] bool SUBWINDOW_GETTITLEBUTTONRECTANGLE(const WIDGET_STRUCT_* w, int64_t kind, int64_t* x, int64_t* y);

// The text grid (its columns and rows are the size the storage is given).
[[nodiscard]] bool SUBWINDOW_SETTEXTGRID(WIDGET_STRUCT_* w, int64_t columns, int64_t rows, int64_t cellwidth, int64_t cellheight,
                           int64_t paddingx, int64_t paddingy);
int64_t SUBWINDOW_WRITETEXTBYTE(WIDGET_STRUCT_* w, int64_t column, int64_t row, int64_t character,
                                uint32_t foreground, uint32_t background);
int64_t SUBWINDOW_READTEXTCELL(const WIDGET_STRUCT_* w, int64_t column, int64_t row, TEXTSURFACECELL* cell);
void SUBWINDOW_CLEARTEXT(WIDGET_STRUCT_* w);
void SUBWINDOW_RENDERTEXT(WIDGET_STRUCT_* w, const SUBWINDOWDATA* d);
