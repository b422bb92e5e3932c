// The picture box: a rectangle with one of four borders (none, single,
// sunken, double) that shows, layered in its client area, its own copy of a
// decoded image, an application-drawn pixel canvas, a caption and a
// character print grid. It takes no pointer input; its update keeps the
// canvas fitted to the client area when asked to and runs optional key
// handlers. It can hold children, which the GUI core clips to the client
// area.
//
// A widget is a picture box when its destroy callback is PICTUREBOX_DESTROY;
// every procedure here checks that and refuses any other widget (false, or
// the stated value) with nothing changed. The grid and the canvas are made
// at their first use; PICTUREBOX_DESTROY releases the grid, the canvas and
// the image copy.
#pragma once
#include <cstdint>
#include <string_view>

#include "gui/core/controlkeys.h"
#include "gui/core/widget.h"
#include "gui/extra/pixelsurface.h"
#include "gui/widgets/textgrid.h"

struct RASTERIMAGE;

enum : int64_t {
  PICTUREBOXBORDER_NONE = 0,
  PICTUREBOXBORDER_SINGLE = 1,
  PICTUREBOXBORDER_SUNKEN = 2,
  PICTUREBOXBORDER_DOUBLE = 3,
};

constexpr int64_t PICTUREBOX_MINSIDE = 4;
constexpr int64_t PICTUREBOX_MAXOFFSET = 65536;
constexpr int64_t PICTUREBOX_MAXCELL = 256;
constexpr int64_t PICTUREBOX_MAXIMAGESIDE = 4096;

struct PICTUREBOXDATA {
  GUITEXT TEXT;
  int64_t BORDERSTYLE;
  int64_t BACKCOLORSET;
  uint32_t BACKCOLOR;
  int64_t FORECOLORSET;
  uint32_t FORECOLOR;
  TEXTSURFACE PRINTGRID;
  int64_t PRINTCOLUMNS, PRINTROWS;
  int64_t CELLWIDTH, CELLHEIGHT;
  int64_t PRINTLEFT, PRINTTOP;
  PIXELSURFACE PIXELCANVAS;
  int64_t CANVASWIDTH, CANVASHEIGHT;
  int64_t CANVASLEFT, CANVASTOP;  // margins inside the border, on both sides of each axis
  int64_t CANVASFITSCLIENT;
  RASTERIMAGE* IMAGE;
  CONTROLKEYHANDLER KEYDOWNHANDLER;
  CONTROLKEYHANDLER KEYUPHANDLER;
};

// Raised around every call of a picture box's key handler: while it is not
// 0 no picture box updates.
extern int64_t PICTUREBOX_KEY_EVENT_DEPTH;

// Border style 0..3, else none; sides below 4 are raised to 4; none too
// when memory runs out (nothing is left allocated then).
WIDGET_STRUCT_* PICTUREBOX_CREATE(std::string_view name, std::string_view text, int64_t x, int64_t y, int64_t width,
                                  int64_t height, int64_t borderstyle);
void PICTUREBOX_DESTROY(WIDGET_STRUCT_* w);
void PICTUREBOX_RENDER(WIDGET_STRUCT_* w);
void PICTUREBOX_UPDATE(WIDGET_STRUCT_* w);
PICTUREBOXDATA* PICTUREBOX_DATA(const WIDGET_STRUCT_* w);

// Appearance.
[[nodiscard]] bool PICTUREBOX_SETTEXT(WIDGET_STRUCT_* w, std::string_view text);
[[nodiscard]] bool PICTUREBOX_SETBORDERSTYLE(WIDGET_STRUCT_* w, int64_t style);
[[nodiscard]] bool PICTUREBOX_SETBACKGROUNDCOLOR(WIDGET_STRUCT_* w, uint32_t colour);
[[nodiscard]] bool PICTUREBOX_SETFOREGROUNDCOLOR(WIDGET_STRUCT_* w, uint32_t colour);
[[nodiscard]] bool PICTUREBOX_CLEARBACKGROUNDCOLOR(WIDGET_STRUCT_* w);
[[nodiscard]] bool PICTUREBOX_CLEARFOREGROUNDCOLOR(WIDGET_STRUCT_* w);
[[nodiscard]] bool PICTUREBOX_GETBACKGROUNDCOLOR(const WIDGET_STRUCT_* w, uint32_t* colour);
[[nodiscard]] bool PICTUREBOX_GETFOREGROUNDCOLOR(const WIDGET_STRUCT_* w, uint32_t* colour);
// Keeps a copy of the image (the caller keeps its own); none removes it. A
// refused or failed copy keeps the image shown before.
[[nodiscard]] bool PICTUREBOX_SETIMAGE(WIDGET_STRUCT_* w, const RASTERIMAGE* image);
bool PICTUREBOX_SETKEYDOWNHANDLER(WIDGET_STRUCT_* w, CONTROLKEYHANDLER handler);
[[nodiscard]] bool PICTUREBOX_SETKEYUPHANDLER(WIDGET_STRUCT_* w, CONTROLKEYHANDLER handler);

// The print grid: columns and rows 0..255, cells 1..256 pixels, the origin
// 0..65,536 pixels from the widget's left and top edges.
[[nodiscard]] bool PICTUREBOX_SETPRINTGRID(WIDGET_STRUCT_* w, int64_t columns, int64_t rows, int64_t cellwidth, int64_t cellheight,
                             int64_t left, int64_t top);
[[nodiscard]] bool PICTUREBOX_WRITEBYTE(WIDGET_STRUCT_* w, int64_t column, int64_t row, int64_t byte);
[[nodiscard]] bool PICTUREBOX_READPRINTCELL(const WIDGET_STRUCT_* w, int64_t column, int64_t row, TEXTSURFACECELL* cell);
[[nodiscard]] bool PICTUREBOX_CLEARPRINT(WIDGET_STRUCT_* w);

// The pixel canvas, in canvas pixels.
[[nodiscard]] bool PICTUREBOX_SETPIXELCANVAS(WIDGET_STRUCT_* w, int64_t width, int64_t height, int64_t left, int64_t top);
[[nodiscard]] bool PICTUREBOX_SETPIXELCANVASTOCLIENT(WIDGET_STRUCT_* w, int64_t left, int64_t top);
[[nodiscard]] bool PICTUREBOX_SETPIXEL(WIDGET_STRUCT_* w, int64_t x, int64_t y, uint32_t colour);
[[nodiscard]] bool PICTUREBOX_DRAWLINE(WIDGET_STRUCT_* w, int64_t x1, int64_t y1, int64_t x2, int64_t y2, uint32_t colour);
[[nodiscard]] bool PICTUREBOX_DRAWSTYLEDLINE(WIDGET_STRUCT_* w, int64_t x1, int64_t y1, int64_t x2, int64_t y2, uint32_t colour,
                               int64_t style);
[[nodiscard]] bool PICTUREBOX_DRAWRECTANGLE(WIDGET_STRUCT_* w, int64_t x1, int64_t y1, int64_t x2, int64_t y2, uint32_t colour,
                              bool filled);
[[nodiscard]] bool PICTUREBOX_DRAWSTYLEDRECTANGLE(WIDGET_STRUCT_* w, int64_t x1, int64_t y1, int64_t x2, int64_t y2,
                                    uint32_t colour, bool filled, int64_t style);
[[nodiscard]] bool PICTUREBOX_DRAWCIRCLE(WIDGET_STRUCT_* w, int64_t cx, int64_t cy, int64_t radius, uint32_t colour);
[[nodiscard]] bool PICTUREBOX_DRAWELLIPSE(WIDGET_STRUCT_* w, int64_t cx, int64_t cy, int64_t radius, double aspect, double start,
                            double end, bool filled, uint32_t colour);
[[nodiscard]] bool PICTUREBOX_READPIXEL(WIDGET_STRUCT_* w, int64_t x, int64_t y, uint32_t* colour, bool* painted);
[[nodiscard]] bool PICTUREBOX_CLEARPIXELS(WIDGET_STRUCT_* w);
