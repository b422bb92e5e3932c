// The picture box: creation, its border and colours, the image copy, the
// print grid, the pixel canvas kept fitted to the client area, the key
// handlers and the painting of the four layers.
#include "gui/extra/picturebox.h"

#include <cstring>
#include <new>

#include "gui/core/owncolour.h"
#include "gui/extra/extrawidget.h"
#include "imaging/rasterimage.h"
#include "platform/draw.h"
#include "platform/image.h"
#include "platform/text.h"
#include "platform/theme.h"

// One counter serves all picture boxes. While it is not zero PICTUREBOX_UPDATE returns at once, so
// no box is updated during that time.
int64_t PICTUREBOX_KEY_EVENT_DEPTH = 0;

namespace {

bool inRange(int64_t v, int64_t lo, int64_t hi) { return v >= lo && v <= hi; }

// A separate flag marks an own colour, so every 32-bit value, 0 included, can be one. Without it
// the theme is read at each call, and a theme change shows at the next painting.
uint32_t backColour(const PICTUREBOXDATA* d) { return d->BACKCOLORSET ? d->BACKCOLOR : CURRENT_THEME.FACE; }
uint32_t foreColour(const PICTUREBOXDATA* d) { return d->FORECOLORSET ? d->FORECOLOR : CURRENT_THEME.TEXT; }

// Until something has been painted there is no canvas to resize, and callers merely record the
// wanted size.
bool hasCanvas(const PICTUREBOXDATA* d) { return d->PIXELCANVAS.PIXELS && d->PIXELCANVAS.PAINTED; }

// An image buffer that can be copied: 32-bit pixels of the given size, rows
// of at least width x 4 bytes, all inside the buffer.
bool queryImage(const BACKENDIMAGE* image, int64_t width, int64_t height, BACKENDIMAGEINFO* info) {
  if (!image || IMAGE_QUERY(image, info) != 0) return false;
  // The declared size must match the buffer's real size, and rows may carry padding: 10 x 5 pixels
  // with a pitch of 48 need at least 240 bytes. The sides are bounded before 4 * width is
  // computed.
  return info->BYTESPERPIXEL == 4 && info->PIXELS && inRange(info->WIDTH, 1, PICTUREBOX_MAXIMAGESIDE) &&
         inRange(info->HEIGHT, 1, PICTUREBOX_MAXIMAGESIDE) && info->WIDTH == width && info->HEIGHT == height &&
         info->PITCH >= 4 * width && info->SIZE >= info->PITCH * height;
}

}  // namespace

// The range test relies on the border constants being consecutive from NONE to DOUBLE.
static bool PICTUREBOX_ISVALIDBORDERSTYLE(int64_t style) {
  return style >= PICTUREBOXBORDER_NONE && style <= PICTUREBOXBORDER_DOUBLE;
}

// The inset is the thickness PICTUREBOX_RENDER paints for the style: one ring for single, two for
// sunken and double. Both places must change together.
static int64_t PICTUREBOX_GETCLIENTINSET(int64_t style) {
  if (style == PICTUREBOXBORDER_SINGLE) return 1;
  if (style == PICTUREBOXBORDER_SUNKEN || style == PICTUREBOXBORDER_DOUBLE) return 2;
  return 0;
}

// Children are clipped to the area inside the border, with the same inset on all sides. This must
// run again whenever the style changes.
static void PICTUREBOX_APPLYCHILDCLIP(WIDGET_STRUCT_* w, const PICTUREBOXDATA* d) {
  w->CLIPCHILDREN = -1;
  for (int64_t& inset : w->CLIENTINSETS) inset = PICTUREBOX_GETCLIENTINSET(d->BORDERSTYLE);
}

// Recomputes a fitted canvas from the current widget size and border, since either can change
// without the canvas being told. The offset counts on both sides: a box 100 x 80 with inset 2 and
// offsets of 4 gives 88 x 68. A canvas of fixed size is left alone and reported as success.
static bool PICTUREBOX_SYNCHRONIZEPIXELCANVAS(WIDGET_STRUCT_* w, PICTUREBOXDATA* d) {
  if (!d->CANVASFITSCLIENT) return true;
  const int64_t inset = PICTUREBOX_GETCLIENTINSET(d->BORDERSTYLE);
  const int64_t width = w->WIDTH - 2 * (inset + d->CANVASLEFT), height = w->HEIGHT - 2 * (inset + d->CANVASTOP);
  if (!inRange(width, 1, PIXELSURFACE_MAXSIDE) || !inRange(height, 1, PIXELSURFACE_MAXSIDE)) return false;
  // The pixels are resized before the new size is recorded, so a failure leaves the recorded size
  // matching the old canvas.
  if (hasCanvas(d) && !PIXELSURFACE_RESIZE(d->PIXELCANVAS, width, height)) return false;
  d->CANVASWIDTH = width;
  d->CANVASHEIGHT = height;
  return true;
}

// A box too small for its canvas is no error during an update; the canvas keeps its last size
// until it fits again.
static void PICTUREBOX_UPDATEBODY(WIDGET_STRUCT_* w) {
  if (PICTUREBOXDATA* d = PICTUREBOX_DATA(w)) (void)PICTUREBOX_SYNCHRONIZEPIXELCANVAS(w, d);
}

// The destroy slot identifies a picture box. Other widgets, and boxes already destroyed, yield
// null, which the public procedures turn into a refusal.
PICTUREBOXDATA* PICTUREBOX_DATA(const WIDGET_STRUCT_* w) {
  if (!w || w->DESTROY != PICTUREBOX_DESTROY || !w->DATA) return nullptr;
  return static_cast<PICTUREBOXDATA*>(w->DATA);
}

// ---- creation ----

WIDGET_STRUCT_* PICTUREBOX_CREATE(std::string_view name, std::string_view text, int64_t x, int64_t y, int64_t width,
                                  int64_t height, int64_t borderstyle) {
  if (!PICTUREBOX_ISVALIDBORDERSTYLE(borderstyle)) return nullptr;
  // Sizes that are too small are raised to the minimum, whereas a bad border style is refused.
  if (width < PICTUREBOX_MINSIDE) width = PICTUREBOX_MINSIDE;
  if (height < PICTUREBOX_MINSIDE) height = PICTUREBOX_MINSIDE;
  WIDGET_STRUCT_* w = extraCreateWidget(name, x, y, width, height, sizeof(PICTUREBOXDATA));
  if (!w) return nullptr;
  auto* d = static_cast<PICTUREBOXDATA*>(w->DATA);
  // The callback slots are not set yet, so PICTUREBOX_DESTROY would not recognise this widget; the
  // general discard has to undo the creation.
  if (!GUITEXT_ASSIGN(d->TEXT, text)) {
    extraDiscardWidget(w);
    return nullptr;
  }
  d->BORDERSTYLE = borderstyle;
  w->RENDER = PICTUREBOX_RENDER;
  w->UPDATE = PICTUREBOX_UPDATE;
  w->DESTROY = PICTUREBOX_DESTROY;
  PICTUREBOX_APPLYCHILDCLIP(w, d);
  return w;
}

// The box owns its grid, canvas, image copy and text, and they go before the record that points to
// them. Clearing DATA makes a second call do nothing.
void PICTUREBOX_DESTROY(WIDGET_STRUCT_* w) {
  PICTUREBOXDATA* d = PICTUREBOX_DATA(w);
  if (!d) return;
  TEXTSURFACE_RELEASE(d->PRINTGRID);
  PIXELSURFACE_RELEASE(d->PIXELCANVAS);
  RASTERIMAGE_DESTROY(d->IMAGE);
  GUITEXT_RELEASE(d->TEXT);
  GUI_RELEASE(d);
  w->DATA = nullptr;
}

void PICTUREBOX_UPDATE(WIDGET_STRUCT_* w) {
  if (PICTUREBOX_KEY_EVENT_DEPTH != 0) return;
  PICTUREBOXDATA* d = PICTUREBOX_DATA(w);
  if (!d) return;
  // Both handlers are read from the record at each update, and the canvas fitting is passed along
  // as the body of the update.
  CONTROL_UPDATEWITHKEYNOTIFICATIONS(w, d, d->KEYDOWNHANDLER, d->KEYUPHANDLER, PICTUREBOX_KEY_EVENT_DEPTH,
                                     PICTUREBOX_UPDATEBODY);
}

// ---- appearance ----

bool PICTUREBOX_SETTEXT(WIDGET_STRUCT_* w, std::string_view text) {
  PICTUREBOXDATA* d = PICTUREBOX_DATA(w);
  return d && GUITEXT_ASSIGN(d->TEXT, text);
}

// A new style changes the client area. Child clipping follows here, while a fitted canvas follows
// at the next synchronisation.
bool PICTUREBOX_SETBORDERSTYLE(WIDGET_STRUCT_* w, int64_t style) {
  PICTUREBOXDATA* d = PICTUREBOX_DATA(w);
  if (!d || !PICTUREBOX_ISVALIDBORDERSTYLE(style)) return false;
  d->BORDERSTYLE = style;
  PICTUREBOX_APPLYCHILDCLIP(w, d);
  return true;
}

// The record is passed on even when it is null, so refusing a wrong widget is left to the shared
// colour helper. The same holds for the colour procedures below.
bool PICTUREBOX_SETBACKGROUNDCOLOR(WIDGET_STRUCT_* w, uint32_t colour) {
  return ownColourSet(PICTUREBOX_DATA(w), &PICTUREBOXDATA::BACKCOLORSET, &PICTUREBOXDATA::BACKCOLOR, colour);
}

bool PICTUREBOX_SETFOREGROUNDCOLOR(WIDGET_STRUCT_* w, uint32_t colour) {
  return ownColourSet(PICTUREBOX_DATA(w), &PICTUREBOXDATA::FORECOLORSET, &PICTUREBOXDATA::FORECOLOR, colour);
}

// Only the flag member is passed; once it is unset, backColour falls back to the theme.
bool PICTUREBOX_CLEARBACKGROUNDCOLOR(WIDGET_STRUCT_* w) {
  return ownColourClear(PICTUREBOX_DATA(w), &PICTUREBOXDATA::BACKCOLORSET);
}

bool PICTUREBOX_CLEARFOREGROUNDCOLOR(WIDGET_STRUCT_* w) {
  return ownColourClear(PICTUREBOX_DATA(w), &PICTUREBOXDATA::FORECOLORSET);
}

bool PICTUREBOX_GETBACKGROUNDCOLOR(const WIDGET_STRUCT_* w, uint32_t* colour) {
  return ownColourGet(PICTUREBOX_DATA(w), &PICTUREBOXDATA::BACKCOLORSET, &PICTUREBOXDATA::BACKCOLOR, colour);
}

bool PICTUREBOX_GETFOREGROUNDCOLOR(const WIDGET_STRUCT_* w, uint32_t* colour) {
  return ownColourGet(PICTUREBOX_DATA(w), &PICTUREBOXDATA::FORECOLORSET, &PICTUREBOXDATA::FORECOLOR, colour);
}

// The box stores its own copy of the pixels, so the caller keeps ownership of the image. The copy
// is completed before the old picture is released: every failure leaves the old one showing, and
// passing the box's current image also works.
bool PICTUREBOX_SETIMAGE(WIDGET_STRUCT_* w, const RASTERIMAGE* image) {
  PICTUREBOXDATA* d = PICTUREBOX_DATA(w);
  // A box whose render slot has been replaced refuses images, since PICTUREBOX_RENDER is what
  // paints them here.
  if (!d || w->RENDER != PICTUREBOX_RENDER) return false;
  // A null image removes the picture and counts as success.
  if (!image) {
    RASTERIMAGE_DESTROY(d->IMAGE);
    d->IMAGE = nullptr;
    return true;
  }
  BACKENDIMAGEINFO from{};
  if (!queryImage(image->IMAGE, image->WIDTH, image->HEIGHT, &from)) return false;
  auto* copy = new (std::nothrow) RASTERIMAGE{};
  if (!copy) return false;
  copy->IMAGE = BACKEND_CREATEIMAGE(from.WIDTH, from.HEIGHT, 0, 32);
  BACKENDIMAGEINFO to{};
  // This query also catches a failed creation, because queryImage refuses a null buffer.
  if (!queryImage(copy->IMAGE, from.WIDTH, from.HEIGHT, &to)) {
    RASTERIMAGE_DESTROY(copy);
    return false;
  }
  // Rows are copied one by one because the two pitches may differ. For a width of 10, 40 bytes are
  // copied per row whether the pitch is 48 or 64.
  for (int64_t row = 0; row < from.HEIGHT; ++row)
    std::memcpy(to.PIXELS + row * to.PITCH, from.PIXELS + row * from.PITCH, static_cast<size_t>(from.WIDTH * 4));
  copy->WIDTH = image->WIDTH;
  copy->HEIGHT = image->HEIGHT;
  copy->FORMAT = image->FORMAT;
  copy->TRANSPARENCY = image->TRANSPARENCY;
  RASTERIMAGE_DESTROY(d->IMAGE);
  d->IMAGE = copy;
  return true;
}

bool PICTUREBOX_SETKEYDOWNHANDLER(WIDGET_STRUCT_* w, CONTROLKEYHANDLER handler) {
  PICTUREBOXDATA* d = PICTUREBOX_DATA(w);
  if (!d) return false;
  d->KEYDOWNHANDLER = handler;
  return true;
}

bool PICTUREBOX_SETKEYUPHANDLER(WIDGET_STRUCT_* w, CONTROLKEYHANDLER handler) {
  PICTUREBOXDATA* d = PICTUREBOX_DATA(w);
  if (!d) return false;
  d->KEYUPHANDLER = handler;
  return true;
}

// ---- the print grid ----

bool PICTUREBOX_SETPRINTGRID(WIDGET_STRUCT_* w, int64_t columns, int64_t rows, int64_t cellwidth, int64_t cellheight,
                             int64_t left, int64_t top) {
  PICTUREBOXDATA* d = PICTUREBOX_DATA(w);
  // Zero columns or rows are allowed and give a grid that takes no text, but a cell is at least
  // one pixel each way.
  if (!d || !inRange(columns, 0, TEXTSURFACE_MAXCOUNT) || !inRange(rows, 0, TEXTSURFACE_MAXCOUNT) ||
      !inRange(cellwidth, 1, PICTUREBOX_MAXCELL) || !inRange(cellheight, 1, PICTUREBOX_MAXCELL) ||
      !inRange(left, 0, PICTUREBOX_MAXOFFSET) || !inRange(top, 0, PICTUREBOX_MAXOFFSET))
    return false;
  // Only an existing grid is resized, and before the fields change, so a failure keeps the old
  // layout. Otherwise the first write allocates the cells.
  if (d->PRINTGRID.CELLS && !TEXTSURFACE_RESIZE(d->PRINTGRID, columns, rows)) return false;
  d->PRINTCOLUMNS = columns;
  d->PRINTROWS = rows;
  d->CELLWIDTH = cellwidth;
  d->CELLHEIGHT = cellheight;
  d->PRINTLEFT = left;
  d->PRINTTOP = top;
  return true;
}

bool PICTUREBOX_WRITEBYTE(WIDGET_STRUCT_* w, int64_t column, int64_t row, int64_t byte) {
  PICTUREBOXDATA* d = PICTUREBOX_DATA(w);
  if (!d || !inRange(byte, 0, 255)) return false;
  // A position outside the grid is ignored and reported as success. With zero columns the range is
  // 0 to -1, so nothing is ever written or allocated.
  if (!inRange(column, 0, d->PRINTCOLUMNS - 1) || !inRange(row, 0, d->PRINTROWS - 1)) return true;
  TEXTSURFACE& grid = d->PRINTGRID;
  // The cells are made at the first write that lands inside the grid, or remade when their size
  // differs from the recorded layout.
  if ((!grid.CELLS || grid.COLUMNS != d->PRINTCOLUMNS || grid.ROWS != d->PRINTROWS) &&
      !TEXTSURFACE_RESIZE(grid, d->PRINTCOLUMNS, d->PRINTROWS))
    return false;
  // The own or theme colours are resolved at the moment of writing.
  return TEXTSURFACE_WRITEBYTE(grid, column, row, byte, foreColour(d), backColour(d)) != 0;
}

bool PICTUREBOX_READPRINTCELL(const WIDGET_STRUCT_* w, int64_t column, int64_t row, TEXTSURFACECELL* cell) {
  const PICTUREBOXDATA* d = PICTUREBOX_DATA(w);
  return d && TEXTSURFACE_READCELL(d->PRINTGRID, column, row, cell) != 0;
}

// Only the cells go. The layout stays recorded, so the next write builds a grid of the same size.
bool PICTUREBOX_CLEARPRINT(WIDGET_STRUCT_* w) {
  PICTUREBOXDATA* d = PICTUREBOX_DATA(w);
  if (!d) return false;
  TEXTSURFACE_RELEASE(d->PRINTGRID);
  return true;
}

// ---- the pixel canvas ----

bool PICTUREBOX_SETPIXELCANVAS(WIDGET_STRUCT_* w, int64_t width, int64_t height, int64_t left, int64_t top) {
  PICTUREBOXDATA* d = PICTUREBOX_DATA(w);
  if (!d || !PIXELSURFACE_ISVALIDSIZE(width, height) || !inRange(left, 0, PICTUREBOX_MAXOFFSET) ||
      !inRange(top, 0, PICTUREBOX_MAXOFFSET))
    return false;
  // As with the grid, an existing canvas is resized first and a failure changes nothing; without
  // one only the numbers are stored.
  if (hasCanvas(d) && !PIXELSURFACE_RESIZE(d->PIXELCANVAS, width, height)) return false;
  d->CANVASWIDTH = width;
  d->CANVASHEIGHT = height;
  d->CANVASLEFT = left;
  d->CANVASTOP = top;
  // An explicit size ends the fitting, or the next synchronisation would overwrite it.
  d->CANVASFITSCLIENT = 0;
  return true;
}

bool PICTUREBOX_SETPIXELCANVASTOCLIENT(WIDGET_STRUCT_* w, int64_t left, int64_t top) {
  PICTUREBOXDATA* d = PICTUREBOX_DATA(w);
  if (!d || !inRange(left, 0, PICTUREBOX_MAXOFFSET) || !inRange(top, 0, PICTUREBOX_MAXOFFSET)) return false;
  const int64_t inset = PICTUREBOX_GETCLIENTINSET(d->BORDERSTYLE);
  // With a single border, a box of 100 x 80 and offsets 5 and 3 give 100 - 10 - 2 = 88 by 80 - 6 -
  // 2 = 72.
  const int64_t width = w->WIDTH - 2 * left - 2 * inset, height = w->HEIGHT - 2 * top - 2 * inset;
  if (!inRange(width, 1, PIXELSURFACE_MAXSIDE) || !inRange(height, 1, PIXELSURFACE_MAXSIDE)) return false;
  if (!PICTUREBOX_SETPIXELCANVAS(w, width, height, left, top)) return false;
  // The flag is set last because PICTUREBOX_SETPIXELCANVAS has just cleared it.
  d->CANVASFITSCLIENT = -1;
  return true;
}

// The canvas fitted and sized for a drawing; false when the drawing fails
// here, true in *skip when there is nothing to draw on.
static bool canvasForDrawing(WIDGET_STRUCT_* w, PICTUREBOXDATA* d, bool* skip) {
  *skip = false;
  // A fitted canvas that no longer fits makes the drawing fail, unlike in PICTUREBOX_SETPIXEL.
  if (!PICTUREBOX_SYNCHRONIZEPIXELCANVAS(w, d)) return false;
  // No canvas size was ever set, so the drawing is dropped and counts as success.
  if (d->CANVASWIDTH < 1 || d->CANVASHEIGHT < 1) {
    *skip = true;
    return true;
  }
  // The first drawing gets its pixel buffer here.
  return PIXELSURFACE_RESIZE(d->PIXELCANVAS, d->CANVASWIDTH, d->CANVASHEIGHT);
}

// Runs one forwarded drawing on the prepared canvas.
template <typename DRAW>
static bool forwardDrawing(WIDGET_STRUCT_* w, DRAW draw) {
  PICTUREBOXDATA* d = PICTUREBOX_DATA(w);
  if (!d) return false;
  bool skip = false;
  if (!canvasForDrawing(w, d, &skip)) return false;
  // When skipping, the test stops before the drawing is called, so it never runs on an unprepared
  // canvas.
  return skip || draw(d->PIXELCANVAS);
}

bool PICTUREBOX_SETPIXEL(WIDGET_STRUCT_* w, int64_t x, int64_t y, uint32_t colour) {
  PICTUREBOXDATA* d = PICTUREBOX_DATA(w);
  if (!d) return false;
  // A canvas that no longer fits keeps its last size for single pixels.
  (void)PICTUREBOX_SYNCHRONIZEPIXELCANVAS(w, d);
  // Points outside are dropped before the resize, so they never cause a canvas to be allocated.
  if (!inRange(x, 0, d->CANVASWIDTH - 1) || !inRange(y, 0, d->CANVASHEIGHT - 1)) return true;
  if (!PIXELSURFACE_RESIZE(d->PIXELCANVAS, d->CANVASWIDTH, d->CANVASHEIGHT)) return false;
  return PIXELSURFACE_SETPIXEL(d->PIXELCANVAS, x, y, colour);
}

// Coordinates are passed on unchecked, here and in the other shapes, and what lies outside is left
// to the pixel surface. Capturing by reference works because the drawing runs before this call
// returns.
bool PICTUREBOX_DRAWLINE(WIDGET_STRUCT_* w, int64_t x1, int64_t y1, int64_t x2, int64_t y2, uint32_t colour) {
  return forwardDrawing(w, [&](PIXELSURFACE& s) { return PIXELSURFACE_DRAWLINE(s, x1, y1, x2, y2, colour); });
}

bool PICTUREBOX_DRAWSTYLEDLINE(WIDGET_STRUCT_* w, int64_t x1, int64_t y1, int64_t x2, int64_t y2, uint32_t colour,
                               int64_t style) {
  return forwardDrawing(w, [&](PIXELSURFACE& s) { return PIXELSURFACE_DRAWSTYLEDLINE(s, x1, y1, x2, y2, colour, style); });
}

bool PICTUREBOX_DRAWRECTANGLE(WIDGET_STRUCT_* w, int64_t x1, int64_t y1, int64_t x2, int64_t y2, uint32_t colour,
                              bool filled) {
  return forwardDrawing(w, [&](PIXELSURFACE& s) { return PIXELSURFACE_DRAWRECTANGLE(s, x1, y1, x2, y2, colour, filled); });
}

bool PICTUREBOX_DRAWSTYLEDRECTANGLE(WIDGET_STRUCT_* w, int64_t x1, int64_t y1, int64_t x2, int64_t y2,
                                    uint32_t colour, bool filled, int64_t style) {
  return forwardDrawing(w, [&](PIXELSURFACE& s) {
    return PIXELSURFACE_DRAWSTYLEDRECTANGLE(s, x1, y1, x2, y2, colour, filled, style);
  });
}

bool PICTUREBOX_DRAWCIRCLE(WIDGET_STRUCT_* w, int64_t cx, int64_t cy, int64_t radius, uint32_t colour) {
  return forwardDrawing(w, [&](PIXELSURFACE& s) { return PIXELSURFACE_DRAWCIRCLE(s, cx, cy, radius, colour); });
}

bool PICTUREBOX_DRAWELLIPSE(WIDGET_STRUCT_* w, int64_t cx, int64_t cy, int64_t radius, double aspect, double start,
                            double end, bool filled, uint32_t colour) {
  return forwardDrawing(w, [&](PIXELSURFACE& s) {
    return PIXELSURFACE_DRAWELLIPSE(s, cx, cy, radius, aspect, start, end, filled, colour);
  });
}

bool PICTUREBOX_READPIXEL(WIDGET_STRUCT_* w, int64_t x, int64_t y, uint32_t* colour, bool* painted) {
  // The results are cleared first, so a caller sees colour 0 and not painted even when the widget
  // is refused.
  if (colour) *colour = 0;
  if (painted) *painted = false;
  PICTUREBOXDATA* d = PICTUREBOX_DATA(w);
  if (!d) return false;
  (void)PICTUREBOX_SYNCHRONIZEPIXELCANVAS(w, d);
  // Reading creates no canvas, unlike setting a pixel.
  return PIXELSURFACE_READPIXEL(d->PIXELCANVAS, x, y, colour, painted);
}

// Size, offsets and fitting survive, so the next drawing starts on a new canvas with the same
// placement.
bool PICTUREBOX_CLEARPIXELS(WIDGET_STRUCT_* w) {
  PICTUREBOXDATA* d = PICTUREBOX_DATA(w);
  if (!d) return false;
  PIXELSURFACE_RELEASE(d->PIXELCANVAS);
  return true;
}

// ---- painting ----

void PICTUREBOX_RENDER(WIDGET_STRUCT_* w) {
  PICTUREBOXDATA* d = PICTUREBOX_DATA(w);
  if (!d) return;
  const int64_t x = w->ABSX, y = w->ABSY, W = w->WIDTH, H = w->HEIGHT;
  const int64_t i = PICTUREBOX_GETCLIENTINSET(d->BORDERSTYLE);
  const THEMECOLORS& theme = CURRENT_THEME;
  BACKEND_RECT(x, y, W, H, backColour(d), true);
  if (d->BORDERSTYLE == PICTUREBOXBORDER_SINGLE || d->BORDERSTYLE == PICTUREBOXBORDER_DOUBLE) {
    BACKEND_RECT(x, y, W, H, theme.BORDER, false);
    // The inner ring needs at least one pixel of its own, hence the minimum of 3 on each side.
    if (d->BORDERSTYLE == PICTUREBOXBORDER_DOUBLE && W >= 3 && H >= 3)
      BACKEND_RECT(x + 1, y + 1, W - 2, H - 2, theme.BORDER, false);
  } else if (d->BORDERSTYLE == PICTUREBOXBORDER_SUNKEN) {
    // Dark top and left edges with light bottom and right ones make the box look sunken. The light
    // lines come later and so take the corners they share with the dark ones.
    BACKEND_LINE(x, y, x + W - 1, y, theme.SHADOW);
    BACKEND_LINE(x, y, x, y + H - 1, theme.SHADOW);
    BACKEND_LINE(x, y + H - 1, x + W - 1, y + H - 1, theme.WINDOW);
    BACKEND_LINE(x + W - 1, y, x + W - 1, y + H - 1, theme.WINDOW);
    BACKEND_RECT(x + 1, y + 1, W - 2, H - 2, theme.BORDER, false);
  }
  // The clip rectangle must not be empty: with an inset of 2, a side of 4 leaves nothing. Clipping
  // keeps a large image off the border.
  if (d->IMAGE && 2 * i < W && 2 * i < H) {
    BACKEND_SETCLIP(x + i, y + i, W - 2 * i, H - 2 * i);
    BACKEND_DRAWIMAGE(x + i, y + i, d->IMAGE->IMAGE, d->IMAGE->TRANSPARENCY != 0, false);
    BACKEND_RESETCLIP();
  }
  (void)PICTUREBOX_SYNCHRONIZEPIXELCANVAS(w, d);
  const int64_t L = d->CANVASLEFT, T = d->CANVASTOP;
  // The canvas may be larger than the room left when fitting failed or its size is fixed, so it is
  // clipped with equal margins on opposite sides. A width of 100, offset 5 and inset 1 leave 88
  // pixels starting at 6.
  if (W - 2 * (L + i) >= 1 && H - 2 * (T + i) >= 1 && hasCanvas(d)) {
    BACKEND_SETCLIP(x + i + L, y + i + T, W - 2 * (L + i), H - 2 * (T + i));
    PIXELSURFACE_RENDER(d->PIXELCANVAS, x + i + L, y + i + T);
    BACKEND_RESETCLIP();
  }
  // The text keeps 4 pixels from the border on every side, so with an inset of 2 the box must be
  // more than 12 wide and high.
  if (d->TEXT.LENGTH > 0 && W - 2 * i - 8 > 0 && H - 2 * i - 8 > 0)
    BACKEND_PRINTALIGNED(x + i + 4, y + i + 4, W - 2 * i - 8, H - 2 * i - 8, foreColour(d), GUITEXT_VIEW(d->TEXT), 0,
                         0, 0);
  const int64_t PL = d->PRINTLEFT, PT = d->PRINTTOP;
  // Print offsets count from the outer edge without the border inset, so a grid at offset 0 paints
  // over the border.
  if (W - 2 * PL >= 1 && H - 2 * PT >= 1 && d->PRINTGRID.CELLS) {
    BACKEND_SETCLIP(x + PL, y + PT, W - 2 * PL, H - 2 * PT);
    TEXTSURFACE_RENDER(d->PRINTGRID, x + PL, y + PT, d->CELLWIDTH, d->CELLHEIGHT);
    BACKEND_RESETCLIP();
  }
}
