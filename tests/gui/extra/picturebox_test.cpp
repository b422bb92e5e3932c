// The picture box: creation and its borders, the canvas fitted to the
// client area, the print grid's refusals and colours, the image copy, the
// key handlers, painting on the page, and what destruction gives back.
#include <cstring>
#include <utility>

#include "gui/core/navigation.h"
#include "gui/extra/picturebox.h"
#include "gui/widgets/label.h"
#include "imaging/rasterimage.h"
#include "platform/image.h"
#include "platform/scancodes.h"
#include "gui/extra/creationfixture.h"
#include "support/drawlog.h"
#include "support/guitest.h"

namespace {

constexpr uint32_t PICTURERED = 0xFFFF0000u, PICTUREBLUE = 0xFF0000FFu, PICTUREGREEN = 0xFF00FF00u;

// Helpers shared by the tests: a registered box at a fixed place, its record, a source image, and
// a query that tells a painted canvas pixel from an empty one.
class PictureBoxTest : public GuiTest {
 protected:
  // The box sits at (10, 20), so an expected screen position is that corner plus the border inset
  // plus any margin. The two coordinates differ, so a mix-up of x and y shows.
  static WIDGET_STRUCT_* BOX(int64_t w, int64_t h, int64_t style, std::string_view text = {}) {
    WIDGET_STRUCT_* b = PICTUREBOX_CREATE("picture", text, 10, 20, w, h, style);
    // An ASSERT cannot be used here, since it returns without a value; hence the EXPECT and the
    // separate null return.
    EXPECT_NE(b, nullptr);
    if (!b) return nullptr;
    GUI_ADDWIDGET(b);
    // Settles the layout now, so a test can render or read positions without running a frame
    // first.
    GUI_SYNCHRONIZELAYOUT();
    return b;
  }
  static PICTUREBOXDATA* D(WIDGET_STRUCT_* w) { return PICTUREBOX_DATA(w); }
  // A decoded-image record over a fresh buffer of one colour.
  static RASTERIMAGE* IMAGE(int64_t w, int64_t h, uint32_t colour, int32_t recordwidth) {
    auto* r = new RASTERIMAGE{};
    r->IMAGE = BACKEND_CREATEIMAGE(w, h, colour, 32);
    r->WIDTH = recordwidth;
    r->HEIGHT = static_cast<int32_t>(h);
    r->FORMAT = RASTERFORMAT_BMP;
    return r;
  }
  // False both for a pixel never drawn and for a read that fails, such as one from an empty
  // canvas, so callers can add up the results without checking each read.
  static bool PAINTED(WIDGET_STRUCT_* w, int64_t x, int64_t y) {
    uint32_t c = 0;
    bool p = false;
    return PICTUREBOX_READPIXEL(w, x, y, &c, &p) && p;
  }
};

// Styles outside 0..3 create nothing, and a size that is too small is raised to 4 x 4 rather than
// refused.
TEST_F(PictureBoxTest, CreationBordersAndChildClip) {
  EXPECT_EQ(PICTUREBOX_CREATE("p", "", 0, 0, 50, 50, 4), nullptr);
  EXPECT_EQ(PICTUREBOX_CREATE("p", "", 0, 0, 50, 50, -1), nullptr);
  WIDGET_STRUCT_* small = BOX(2, 1, 0);
  EXPECT_EQ(small->WIDTH, 4);
  EXPECT_EQ(small->HEIGHT, 4);
  EXPECT_FALSE(small->FOCUSABLE);
  struct Case { int64_t style, inset; };
  // The inset is the same on all four sides: none for style 0, one pixel for style 1, two for
  // styles 2 and 3.
  const Case cases[] = {{0, 0}, {1, 1}, {2, 2}, {3, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.style);
    ASSERT_TRUE(PICTUREBOX_SETBORDERSTYLE(small, c.style));
    EXPECT_TRUE(small->CLIPCHILDREN);
    for (int64_t inset : small->CLIENTINSETS) EXPECT_EQ(inset, c.inset);
  }
  EXPECT_FALSE(PICTUREBOX_SETBORDERSTYLE(small, 4));
  // The refused style 4 leaves 3, the last one the loop set.
  EXPECT_EQ(D(small)->BORDERSTYLE, 3);
}

// Creation is made to fail at each allocation in turn; leak stays -1 when no attempt left anything
// behind. The count is part of the check, so a further allocation during creation has to be added
// to it.
TEST_F(PictureBoxTest, CreationOutOfMemoryLeavesNothing) {
  int64_t leak = -1;
  const int64_t failures = FAILEACHCREATION([] { return PICTUREBOX_CREATE("p", "caption", 0, 0, 40, 40, 1); }, &leak);
  EXPECT_EQ(leak, -1);
  EXPECT_EQ(failures, 4) << "the widget, its name, the record and the caption";
}

// A canvas tied to the client area has the box's size less the border inset and the margin on both
// sides: 100 - 2 x 2 - 2 x 3 = 90 wide and 60 - 4 - 6 = 50 high. It is fitted again at the next
// update, not when the border changes.
TEST_F(PictureBoxTest, CanvasFollowsTheClientArea) {
  WIDGET_STRUCT_* b = BOX(100, 60, PICTUREBOXBORDER_SUNKEN);
  ASSERT_TRUE(PICTUREBOX_SETPIXELCANVASTOCLIENT(b, 3, 3));
  EXPECT_EQ(D(b)->CANVASWIDTH, 90);
  EXPECT_EQ(D(b)->CANVASHEIGHT, 50);
  // The two opposite corners are painted so that the later growth can show that old pixels keep
  // their coordinates.
  ASSERT_TRUE(PICTUREBOX_SETPIXEL(b, 0, 0, PICTURERED));
  ASSERT_TRUE(PICTUREBOX_SETPIXEL(b, 89, 49, PICTUREBLUE));
  EXPECT_EQ(D(b)->PIXELCANVAS.WIDTH, 90);
  ASSERT_TRUE(PICTUREBOX_SETBORDERSTYLE(b, PICTUREBOXBORDER_NONE));
  EXPECT_EQ(D(b)->PIXELCANVAS.WIDTH, 90) << "until the next update";
  GUIFIXTUREFRAME();
  // Without the border the two pixels per side come back: 90 + 4 = 94 and 50 + 4 = 54.
  EXPECT_EQ(D(b)->CANVASWIDTH, 94);
  EXPECT_EQ(D(b)->CANVASHEIGHT, 54);
  EXPECT_EQ(D(b)->PIXELCANVAS.WIDTH, 94);
  EXPECT_TRUE(PAINTED(b, 0, 0));
  EXPECT_TRUE(PAINTED(b, 89, 49));
  // The far corner exists only since the canvas grew, and new pixels start unpainted.
  EXPECT_FALSE(PAINTED(b, 93, 53));

  // Margins too large for the widget: refused, the canvas as it was.
  PICTUREBOXDATA before = *D(b);
  // Margins of 50 on both sides use up the whole width: 100 - 2 x 50 = 0.
  EXPECT_FALSE(PICTUREBOX_SETPIXELCANVASTOCLIENT(b, 50, 0));
  EXPECT_FALSE(PICTUREBOX_SETPIXELCANVASTOCLIENT(b, 65537, 0));
  // Comparing the whole record covers its pointers as well, so a refusal that replaced the pixel
  // buffer and kept the sizes would also be caught.
  EXPECT_EQ(std::memcmp(&before, D(b), sizeof before), 0);
  // A width of 2049 is over the limit, and a negative offset is refused as well; both must leave
  // the canvas tied to the client area as it was.
  EXPECT_FALSE(PICTUREBOX_SETPIXELCANVAS(b, 2049, 1, 0, 0));
  EXPECT_FALSE(PICTUREBOX_SETPIXELCANVAS(b, 10, 10, -1, 0));
  EXPECT_EQ(std::memcmp(&before, D(b), sizeof before), 0);
}

// When the box shrinks below its margins, drawing a line reports the failure, while single pixels
// go on in the old canvas.
TEST_F(PictureBoxTest, ACanvasThatNoLongerFitsKeepsItsSize) {
  WIDGET_STRUCT_* b = BOX(40, 40, PICTUREBOXBORDER_NONE);
  // The canvas is 40 - 2 x 5 = 30 wide, so x = 29 is its last column.
  ASSERT_TRUE(PICTUREBOX_SETPIXELCANVASTOCLIENT(b, 5, 5));
  ASSERT_TRUE(PICTUREBOX_DRAWLINE(b, 0, 0, 29, 0, PICTURERED));
  // Now 8 - 2 x 5 is negative, so no canvas fits the client's width.
  ASSERT_TRUE(GUI_SETBOUNDS(b, 10, 20, 8, 40));
  EXPECT_FALSE(PICTUREBOX_DRAWLINE(b, 0, 1, 29, 1, PICTURERED)) << "the client is too narrow";
  EXPECT_TRUE(PICTUREBOX_SETPIXEL(b, 2, 2, PICTUREBLUE)) << "single pixels go on with the last size";
  EXPECT_TRUE(PAINTED(b, 2, 2));
  EXPECT_EQ(D(b)->CANVASWIDTH, 30);
}

// Clearing drops the pixels but keeps the canvas settings, so the next drawing call starts again
// on an empty canvas of the same size.
TEST_F(PictureBoxTest, ClearedPixelsStartAFreshCanvas) {
  WIDGET_STRUCT_* b = BOX(50, 50, PICTUREBOXBORDER_SINGLE);
  ASSERT_TRUE(PICTUREBOX_SETPIXELCANVAS(b, 20, 20, 0, 0));
  ASSERT_TRUE(PICTUREBOX_DRAWRECTANGLE(b, 0, 0, 19, 19, PICTURERED, true));
  ASSERT_TRUE(PICTUREBOX_CLEARPIXELS(b));
  // Both result pointers may be null when only the outcome of the read matters.
  EXPECT_FALSE(PICTUREBOX_READPIXEL(b, 0, 0, nullptr, nullptr)) << "empty until drawn";
  ASSERT_TRUE(PICTUREBOX_DRAWLINE(b, 0, 5, 19, 5, PICTUREBLUE));
  int64_t painted = 0;
  for (int64_t y = 0; y < 20; ++y)
    for (int64_t x = 0; x < 20; ++x) painted += PAINTED(b, x, y);
  // The line across row 5 covers 20 pixels. Any more would be left over from the filled rectangle,
  // which had painted all 400.
  EXPECT_EQ(painted, 20);
  EXPECT_TRUE(PICTUREBOX_SETPIXEL(b, 20, 0, PICTURERED)) << "outside the canvas: nothing, and true";
  // No canvas, or one of no width or no height: nothing to draw, and true.
  for (const auto& [width, height] : {std::pair{0, 0}, std::pair{0, 5}, std::pair{5, 0}}) {
    // A size of 0 is accepted, unlike a negative offset or a size over the limit.
    ASSERT_TRUE(PICTUREBOX_SETPIXELCANVAS(b, width, height, 0, 0));
    EXPECT_TRUE(PICTUREBOX_DRAWCIRCLE(b, 1, 1, 1, PICTURERED)) << width << " x " << height;
    // A canvas with no area must not allocate pixels even when it is drawn on.
    EXPECT_EQ(D(b)->PIXELCANVAS.PIXELS, nullptr) << width << " x " << height;
  }
}

TEST_F(PictureBoxTest, PrintGridRefusals) {
  WIDGET_STRUCT_* b = BOX(50, 50, 0);
  // A valid grid is set first, so each refusal has something to preserve. The refused calls pass 0
  // for the left and top margins that are 2 here, or a value out of range, so a call applied
  // halfway would show in the comparison.
  ASSERT_TRUE(PICTUREBOX_SETPRINTGRID(b, 10, 4, 8, 8, 2, 2));
  struct Case { const char* what; int64_t columns, rows, cw, ch, left, top; };
  // Each row spoils one argument only, so each limit is tried by itself.
  const Case cases[] = {
      {"cell width 0", 10, 4, 0, 8, 0, 0},       {"cell width 257", 10, 4, 257, 8, 0, 0},
      {"left 65,537", 10, 4, 8, 8, 65537, 0},     {"256 columns", 256, 4, 8, 8, 0, 0},
      {"negative rows", 10, -1, 8, 8, 0, 0},      {"cell height 0", 10, 4, 8, 0, 0, 0},
  };
  const PICTUREBOXDATA before = *D(b);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_FALSE(PICTUREBOX_SETPRINTGRID(b, c.columns, c.rows, c.cw, c.ch, c.left, c.top));
    EXPECT_EQ(std::memcmp(&before, D(b), sizeof before), 0);
  }
  // Columns run from 0 to 9, so 10 is the first one outside. Such a position is ignored with true,
  // while a value that is no byte is refused with false.
  EXPECT_TRUE(PICTUREBOX_WRITEBYTE(b, 10, 0, 'A')) << "outside the grid: true, nothing written";
  // The cells are allocated by the first write that lands in the grid, so setting the grid up and
  // missing it leaves no buffer.
  EXPECT_EQ(D(b)->PRINTGRID.CELLS, nullptr);
  EXPECT_FALSE(PICTUREBOX_WRITEBYTE(b, 0, 0, 256));
  EXPECT_FALSE(PICTUREBOX_WRITEBYTE(b, 0, 0, -1));
  // The last cell of the 10 x 4 grid, so a limit that is off by one would lose the write.
  ASSERT_TRUE(PICTUREBOX_WRITEBYTE(b, 9, 3, 'Z'));
  TEXTSURFACECELL cell{};
  ASSERT_TRUE(PICTUREBOX_READPRINTCELL(b, 9, 3, &cell));
  EXPECT_EQ(cell.CHARACTER, 'Z');
  EXPECT_TRUE(cell.WRITTEN);
  // Cells exist by now, so the new size reaches them in this call; a pixel canvas tied to the
  // client area waits for the next update instead.
  ASSERT_TRUE(PICTUREBOX_SETPRINTGRID(b, 12, 2, 8, 8, 0, 0));
  EXPECT_EQ(D(b)->PRINTGRID.COLUMNS, 12) << "existing cells are resized at once";
  ASSERT_TRUE(PICTUREBOX_CLEARPRINT(b));
  EXPECT_FALSE(PICTUREBOX_READPRINTCELL(b, 0, 0, &cell));
  // PRINTCOLUMNS is the size asked for, PRINTGRID the cells in use. Clearing gives up the cells,
  // and a later write can build them again from the setting.
  EXPECT_EQ(D(b)->PRINTCOLUMNS, 12) << "the configuration stays";
}

// A cell stores the box's colours at the moment of writing, so changing them later does not
// recolour text already printed.
TEST_F(PictureBoxTest, ColoursAreTakenWhenACellIsWritten) {
  WIDGET_STRUCT_* b = BOX(80, 40, 0);
  ASSERT_TRUE(PICTUREBOX_SETPRINTGRID(b, 4, 2, 10, 10, 0, 0));
  ASSERT_TRUE(PICTUREBOX_WRITEBYTE(b, 0, 0, 'a'));
  ASSERT_TRUE(PICTUREBOX_SETBACKGROUNDCOLOR(b, PICTUREGREEN));
  ASSERT_TRUE(PICTUREBOX_SETFOREGROUNDCOLOR(b, PICTUREBLUE));
  ASSERT_TRUE(PICTUREBOX_WRITEBYTE(b, 1, 0, 'b'));
  TEXTSURFACECELL early{}, late{};
  ASSERT_TRUE(PICTUREBOX_READPRINTCELL(b, 0, 0, &early));
  ASSERT_TRUE(PICTUREBOX_READPRINTCELL(b, 1, 0, &late));
  // The first cell was written before any colour was set, so it holds the theme's face and text
  // colours, and it keeps them after both setters ran.
  EXPECT_EQ(early.BACKGROUND, CURRENT_THEME.FACE);
  EXPECT_EQ(early.FOREGROUND, CURRENT_THEME.TEXT);
  EXPECT_EQ(late.BACKGROUND, PICTUREGREEN);
  EXPECT_EQ(late.FOREGROUND, PICTUREBLUE);
  // The screen is cleared first, so a pixel left by an earlier drawing cannot pass for this one.
  BACKEND_CLEAR(0);
  PICTUREBOX_RENDER(b);
  // The cells cover 40 x 20 pixels from (10, 20), so this point lies in the box but beyond them
  // and shows the box's own background.
  EXPECT_EQ(PIXEL(75, 35), PICTUREGREEN) << "the box takes the new background";
  uint32_t colour = 1;
  EXPECT_TRUE(PICTUREBOX_GETBACKGROUNDCOLOR(b, &colour));
  EXPECT_EQ(colour, PICTUREGREEN);
  ASSERT_TRUE(PICTUREBOX_CLEARBACKGROUNDCOLOR(b));
  // Without a colour of its own the getter returns false and also writes 0, so the value from the
  // call before does not linger.
  EXPECT_FALSE(PICTUREBOX_GETBACKGROUNDCOLOR(b, &colour));
  EXPECT_EQ(colour, 0u);
}

// The box keeps a private copy of the image: the caller's record can go at once, and a refused
// image leaves the current one in place.
TEST_F(PictureBoxTest, ImageCopies) {
  WIDGET_STRUCT_* b = BOX(40, 30, PICTUREBOXBORDER_SINGLE);
  RASTERIMAGE* good = IMAGE(4, 3, PICTURERED, 4);
  ASSERT_TRUE(PICTUREBOX_SETIMAGE(b, good));
  // Kept to show that a refused image does not swap the copy for another.
  RASTERIMAGE* held = D(b)->IMAGE;
  ASSERT_NE(held, nullptr);
  EXPECT_NE(held, good);
  EXPECT_NE(held->IMAGE, good->IMAGE) << "a buffer of its own";
  EXPECT_EQ(held->FORMAT, RASTERFORMAT_BMP);
  // Destroyed before the box is rendered, so the drawing below can only come from the copy.
  RASTERIMAGE_DESTROY(good);
  // The buffer is 4 wide while the record says 5. Trusting the record would read past the end of
  // each row.
  RASTERIMAGE* wrong = IMAGE(4, 3, PICTUREBLUE, 5);
  EXPECT_FALSE(PICTUREBOX_SETIMAGE(b, wrong)) << "the record's width is not its buffer's";
  EXPECT_EQ(D(b)->IMAGE, held);
  RASTERIMAGE_DESTROY(wrong);
  // A record with no buffer is refused; only a null pointer stands for "no image".
  RASTERIMAGE none{};
  EXPECT_FALSE(PICTUREBOX_SETIMAGE(b, &none));
  BACKEND_CLEAR(0);
  PICTUREBOX_RENDER(b);
  // The client starts one pixel inside the single border, at (11, 21). The image is 4 wide and
  // covers columns 11 to 14, so column 15 shows the background.
  EXPECT_EQ(PIXEL(11, 21), PICTURERED) << "the image at the client's top-left";
  EXPECT_EQ(PIXEL(15, 21), CURRENT_THEME.FACE);
  EXPECT_EQ(PIXEL(10, 20), CURRENT_THEME.BORDER);
  ASSERT_TRUE(PICTUREBOX_SETIMAGE(b, nullptr));
  EXPECT_EQ(D(b)->IMAGE, nullptr);
  // A widget of another kind holds a different record, so each of the box's functions has to check
  // the kind before it touches the data.
  WIDGET_STRUCT_* label = LABEL_CREATE("label", "x", 0, 0, 0xFF000000u, 0);
  GUI_ADDWIDGET(label);
  EXPECT_FALSE(PICTUREBOX_SETIMAGE(label, nullptr));
  EXPECT_FALSE(PICTUREBOX_SETKEYDOWNHANDLER(label, nullptr));
  EXPECT_FALSE(PICTUREBOX_WRITEBYTE(label, 0, 0, 'a'));
  EXPECT_FALSE(PICTUREBOX_SETPIXELCANVAS(label, 1, 1, 0, 0));
}

// An image larger than the box fills the client area to its last pixel on
// every side and never paints over the border, whatever its width; a box
// with no room inside its border draws no image.
TEST_F(PictureBoxTest, AnImageStaysInsideTheBorder) {
  struct Case { const char* what; int64_t style, w, h, inset; bool drawn; };
  // The insets take their width from both sides: 5 - 2 x 2 leaves one pixel to draw, 4 - 2 x 2
  // leaves none, and there drawn is false.
  const Case cases[] = {
      {"no border", PICTUREBOXBORDER_NONE, 12, 10, 0, true},
      {"single", PICTUREBOXBORDER_SINGLE, 12, 10, 1, true},
      {"sunken", PICTUREBOXBORDER_SUNKEN, 12, 10, 2, true},
      {"double", PICTUREBOXBORDER_DOUBLE, 12, 10, 2, true},
      {"double, one pixel inside", PICTUREBOXBORDER_DOUBLE, 5, 5, 2, true},
      {"double, nothing inside", PICTUREBOXBORDER_DOUBLE, 4, 12, 2, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WIDGET_STRUCT_* b = BOX(c.w, c.h, c.style);
    // Larger than the client area of each case, so only the clip can keep the image off the
    // border.
    RASTERIMAGE* image = IMAGE(30, 30, PICTURERED, 30);
    ASSERT_TRUE(PICTUREBOX_SETIMAGE(b, image));
    RASTERIMAGE_DESTROY(image);
    BACKEND_CLEAR(0);
    DRAWRECORD_START();
    PICTUREBOX_RENDER(b);
    DRAWRECORD_STOP();
    // The image is drawn inside a clip of the client area, and only there.
    const auto clips = DRAWLOGCALLS(DRAWRECORD_LOG(), "BACKEND_SETCLIP");
    // The corners are inclusive, hence the - 1. For the single border at 12 x 10: left 11, top 21,
    // right 10 + 12 - 1 - 1 = 20 and bottom 20 + 10 - 1 - 1 = 28.
    const int64_t i = c.inset, left = 10 + i, top = 20 + i, right = 10 + c.w - 1 - i, bottom = 20 + c.h - 1 - i;
    if (!c.drawn) {
      // With no room inside, not even a clip may be set, and no pixel of the whole box may take
      // the image's colour.
      EXPECT_TRUE(clips.empty());
      for (int64_t y = 20; y < 20 + c.h; ++y)
        for (int64_t x = 10; x < 10 + c.w; ++x) EXPECT_NE(PIXEL(x, y), PICTURERED) << x << ", " << y;
      // Each case uses the same place and name, so its box has to go before the next one is made,
      // on this early way out too.
      EXPECT_TRUE(GUI_REMOVEWIDGETPTR(b));
      continue;
    }
    ASSERT_EQ(clips.size(), 1u);
    EXPECT_EQ(clips[0].ARGS, (std::vector<int64_t>{left, top, c.w - 2 * i, c.h - 2 * i}));
    EXPECT_EQ(PIXEL(left, top), PICTURERED);
    EXPECT_EQ(PIXEL(right, bottom), PICTURERED);
    EXPECT_EQ(PIXEL(right, top), PICTURERED);
    EXPECT_EQ(PIXEL(left, bottom), PICTURERED);
    // Without a border the client area starts at the box's own edge, so there is no border pixel
    // on these two sides to look at.
    if (i > 0) {
      EXPECT_NE(PIXEL(left - 1, top), PICTURERED) << "the left border";
      EXPECT_NE(PIXEL(left, top - 1), PICTURERED) << "the top border";
    }
    EXPECT_NE(PIXEL(right + 1, bottom), PICTURERED) << "the right border or beside the box";
    EXPECT_NE(PIXEL(right, bottom + 1), PICTURERED) << "the bottom border or below the box";
    EXPECT_TRUE(GUI_REMOVEWIDGETPTR(b));
  }
}

// An image whose every pixel differs, copied into a bordered box: each
// pixel of the client area shows the image's pixel at the same offset from
// the client area's corner, so a read shifted by a row or a column shows.
TEST_F(PictureBoxTest, AnImageIsDrawnFromItsFirstPixelAtTheClientCorner) {
  // Column and row go into separate colour bytes, so a wrong pixel tells where it was read from:
  // column 3, row 2 gives 0xFF030240. One byte each is enough for 30 columns and 20 rows.
  const auto colourAt = [](int64_t column, int64_t row) {
    return 0xFF000040u | static_cast<uint32_t>(column) << 16 | static_cast<uint32_t>(row) << 8;
  };
  struct Case { const char* what; int64_t style, inset; };
  const Case cases[] = {{"single", PICTUREBOXBORDER_SINGLE, 1}, {"double", PICTUREBOXBORDER_DOUBLE, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WIDGET_STRUCT_* b = BOX(12, 10, c.style);
    RASTERIMAGE* image = IMAGE(30, 20, 0, 30);
    BACKENDIMAGEINFO info{};
    ASSERT_EQ(IMAGE_QUERY(image->IMAGE, &info), 0);
    for (int64_t row = 0; row < 20; ++row)
      for (int64_t column = 0; column < 30; ++column) {
        const uint32_t v = colourAt(column, row);
        // Rows are PITCH bytes apart, which need not be 30 x 4, so the offset uses the queried
        // value; within a row each pixel takes 4 bytes.
        std::memcpy(info.PIXELS + row * info.PITCH + column * 4, &v, 4);
      }
    ASSERT_TRUE(PICTUREBOX_SETIMAGE(b, image));
    RASTERIMAGE_DESTROY(image);
    BACKEND_CLEAR(0);
    PICTUREBOX_RENDER(b);
    const int64_t i = c.inset;
    // The client area is 10 x 8 for the single border and 8 x 6 for the double one. With the
    // single border, screen pixel (11, 21) must show the image's column 0, row 0. The ASSERT stops
    // at the first mismatch, which spares a report for each pixel.
    for (int64_t row = 0; row < 10 - 2 * i; ++row)
      for (int64_t column = 0; column < 12 - 2 * i; ++column)
        ASSERT_EQ(PIXEL(10 + i + column, 20 + i + row), colourAt(column, row)) << "column " << column << ", row " << row;
    EXPECT_TRUE(GUI_REMOVEWIDGETPTR(b));
  }
}

// The caption's box lies 4 pixels inside the client area: it is printed
// while one pixel of it is left either way, and not at all at none.
TEST_F(PictureBoxTest, TheCaptionNeedsOnePixelOfItsBox) {
  struct Case { const char* what; int64_t style, w, h; std::vector<int64_t> box; };
  // The box starts at the corner plus inset plus 4 and loses twice that from its size: for the
  // single border at 40 x 11 that is x = 10 + 1 + 4 = 15, width 40 - 2 - 8 = 30 and height 11 - 2
  // - 8 = 1. An empty box means that no print is expected.
  const Case cases[] = {
      {"no border, one row left", PICTUREBOXBORDER_NONE, 40, 9, {14, 24, 32, 1}},
      {"no border, none left", PICTUREBOXBORDER_NONE, 40, 8, {}},
      {"single, one row left", PICTUREBOXBORDER_SINGLE, 40, 11, {15, 25, 30, 1}},
      {"single, no row left", PICTUREBOXBORDER_SINGLE, 40, 10, {}},
      {"single, one column left", PICTUREBOXBORDER_SINGLE, 11, 30, {15, 25, 1, 20}},
      {"single, no column left", PICTUREBOXBORDER_SINGLE, 10, 30, {}},
      {"double, one row left", PICTUREBOXBORDER_DOUBLE, 40, 13, {16, 26, 28, 1}},
      {"double, no row left", PICTUREBOXBORDER_DOUBLE, 40, 12, {}},
      {"sunken, one column left", PICTUREBOXBORDER_SUNKEN, 13, 40, {16, 26, 1, 28}},
      {"sunken, no column left", PICTUREBOXBORDER_SUNKEN, 12, 40, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WIDGET_STRUCT_* b = BOX(c.w, c.h, c.style, "Cap");
    DRAWRECORD_START();
    PICTUREBOX_RENDER(b);
    DRAWRECORD_STOP();
    const auto caption = DRAWLOGPRINTS(DRAWRECORD_LOG(), "Cap");
    if (c.box.empty()) {
      EXPECT_TRUE(caption.empty());
    } else {
      ASSERT_EQ(caption.size(), 1u);
      std::vector<int64_t> box = c.box;
      // The recorded print carries its colour and three more arguments after the box; adding them
      // here lets the whole call be compared.
      box.insert(box.end(), {CURRENT_THEME.TEXT, 0, 0, 0});
      EXPECT_EQ(caption[0].ARGS, box);
    }
    EXPECT_TRUE(GUI_REMOVEWIDGETPTR(b));
  }
}

// Goes through the log by position, so the order is fixed: background, sunken edges, inner
// outline, then the canvas clip and its pixels. An added or moved drawing call shifts these
// indices.
TEST_F(PictureBoxTest, PaintingOrderAndBorders) {
  WIDGET_STRUCT_* b = BOX(60, 40, PICTUREBOXBORDER_SUNKEN, "Cap");
  ASSERT_TRUE(PICTUREBOX_SETPIXELCANVAS(b, 10, 10, 1, 1));
  ASSERT_TRUE(PICTUREBOX_SETPIXEL(b, 0, 0, PICTURERED));
  // A left margin of 30 is taken from both sides and leaves 60 - 60 = 0 pixels, so the written
  // cell must not be drawn.
  ASSERT_TRUE(PICTUREBOX_SETPRINTGRID(b, 2, 1, 10, 14, 30, 0));
  ASSERT_TRUE(PICTUREBOX_WRITEBYTE(b, 0, 0, 'x'));
  DRAWRECORD_START();
  PICTUREBOX_RENDER(b);
  DRAWRECORD_STOP();
  const auto log = DRAWRECORD_LOG();
  std::vector<std::string> calls;
  for (const DRAWRECORDENTRY& e : log) calls.push_back(e.CALL);
  // Checked before the entries are read by index below, so a short log fails here instead of being
  // read past its end.
  ASSERT_GE(calls.size(), 10u);
  EXPECT_EQ(log[0].ARGS, (std::vector<int64_t>{10, 20, 60, 40, CURRENT_THEME.FACE, 1}));
  EXPECT_EQ(log[1].ARGS, (std::vector<int64_t>{10, 20, 69, 20, CURRENT_THEME.SHADOW}));
  EXPECT_EQ(log[3].ARGS, (std::vector<int64_t>{10, 59, 69, 59, CURRENT_THEME.WINDOW}));
  EXPECT_EQ(log[5].ARGS, (std::vector<int64_t>{11, 21, 58, 38, CURRENT_THEME.BORDER, 0}));
  EXPECT_EQ(log[6].CALL, "BACKEND_SETCLIP");
  // Inset 2 and margin 1 put the canvas at 10 + 3 = 13 and 20 + 3 = 23, with 60 - 6 = 54 by 40 - 6
  // = 34 of room.
  EXPECT_EQ(log[6].ARGS, (std::vector<int64_t>{13, 23, 54, 34})) << "the canvas inside inset and margin";
  // Canvas pixel (0, 0) lands on the clip's first pixel.
  EXPECT_EQ(log[7].ARGS, (std::vector<int64_t>{13, 23, PICTURERED}));
  const auto caption = DRAWLOGPRINTS(log, "Cap");
  ASSERT_EQ(caption.size(), 1u);
  EXPECT_EQ(caption[0].ARGS, (std::vector<int64_t>{16, 26, 48, 28, CURRENT_THEME.TEXT, 0, 0, 0}));
  EXPECT_EQ(DRAWLOGCALLS(log, "BACKEND_SETCLIP").size(), 1u) << "no grid: 60 - 2 x 30 leaves no room";
  // One less on each side leaves 60 - 58 = 2 pixels, enough for the grid to be drawn.
  ASSERT_TRUE(PICTUREBOX_SETPRINTGRID(b, 2, 1, 10, 14, 29, 0));
  DRAWRECORD_START();
  PICTUREBOX_RENDER(b);
  DRAWRECORD_STOP();
  const auto clips = DRAWLOGCALLS(DRAWRECORD_LOG(), "BACKEND_SETCLIP");
  ASSERT_GE(clips.size(), 2u);
  // The margins count from the box's edge: x = 10 + 29 = 39, while y and height are the box's own
  // 20 and 40, with no inset taken off.
  EXPECT_EQ(clips[1].ARGS, (std::vector<int64_t>{39, 20, 2, 40})) << "the grid ignores the border";
}

// The double border's second outline sits one pixel inside the first, and
// only from 3 x 3 up; a print area of one pixel either way is still drawn.
TEST_F(PictureBoxTest, DoubleBorderAndTheSmallestPrintArea) {
  struct Case { const char* what; int64_t w, h; std::vector<std::vector<int64_t>> outlines; };
  const Case cases[] = {
      {"both outlines", 20, 10,
       {{10, 20, 20, 10, CURRENT_THEME.BORDER, 0}, {11, 21, 18, 8, CURRENT_THEME.BORDER, 0}}},
      {"3 x 3 still has room for the inner one", 3, 3,
       {{10, 20, 3, 3, CURRENT_THEME.BORDER, 0}, {11, 21, 1, 1, CURRENT_THEME.BORDER, 0}}},
      {"2 high has none", 20, 2, {{10, 20, 20, 2, CURRENT_THEME.BORDER, 0}}},
      {"2 wide has none", 2, 20, {{10, 20, 2, 20, CURRENT_THEME.BORDER, 0}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WIDGET_STRUCT_* b = BOX(40, 40, PICTUREBOXBORDER_DOUBLE);
    // The size is set straight on the widget, because creation raises it to at least 4 and the
    // cases need 2 and 3.
    b->WIDTH = c.w;
    b->HEIGHT = c.h;
    DRAWRECORD_START();
    PICTUREBOX_RENDER(b);
    DRAWRECORD_STOP();
    std::vector<std::vector<int64_t>> outlines;
    // The last argument tells a filled rectangle (1) from an outline (0); only the outlines are
    // kept, in the order drawn.
    for (const DRAWRECORDENTRY& e : DRAWLOGCALLS(DRAWRECORD_LOG(), "BACKEND_RECT"))
      if (e.ARGS.size() == 6 && e.ARGS[5] == 0) outlines.push_back(e.ARGS);
    EXPECT_EQ(outlines, c.outlines);
    EXPECT_TRUE(GUI_REMOVEWIDGETPTR(b));
  }
  struct Grid { const char* what; int64_t left, top; std::vector<int64_t> clip; };
  // At 59 x 39 the margins of 29 and 19 leave 59 - 58 = 1 column or 39 - 38 = 1 row, the smallest
  // area that is still printed.
  const Grid grids[] = {
      {"one pixel wide", 29, 0, {39, 20, 1, 39}},
      {"one pixel high", 0, 19, {10, 39, 59, 1}},
  };
  for (const Grid& g : grids) {
    SCOPED_TRACE(g.what);
    WIDGET_STRUCT_* b = BOX(59, 39, PICTUREBOXBORDER_NONE);
    ASSERT_TRUE(PICTUREBOX_SETPRINTGRID(b, 2, 1, 10, 14, g.left, g.top));
    ASSERT_TRUE(PICTUREBOX_WRITEBYTE(b, 0, 0, 'x'));
    DRAWRECORD_START();
    PICTUREBOX_RENDER(b);
    DRAWRECORD_STOP();
    const auto clips = DRAWLOGCALLS(DRAWRECORD_LOG(), "BACKEND_SETCLIP");
    ASSERT_GE(clips.size(), 1u) << "the grid's area is clipped to before its cells";
    EXPECT_EQ(clips[0].ARGS, g.clip);
    EXPECT_TRUE(GUI_REMOVEWIDGETPTR(b));
  }
}

TEST_F(PictureBoxTest, KeyHandlersRunWhileFocused) {
  // Static, so that the handler, a lambda without captures, can write to them. The depth starts at
  // -1, a value the test does not expect from the handler.
  static int64_t downs = 0, depth = -1;
  downs = 0;
  WIDGET_STRUCT_* b = BOX(40, 40, 0);
  // A box is created unable to take the focus, so this has to come before GUI_SETFOCUS.
  GUI_SETFOCUSABLE(b, -1);
  ASSERT_TRUE(PICTUREBOX_SETKEYDOWNHANDLER(b, [](WIDGET_STRUCT_*, int64_t*, int64_t*) {
    ++downs;
    depth = PICTUREBOX_KEY_EVENT_DEPTH;
  }));
  GUIFIXTUREKEYFRAME(SCANCODE_A);
  EXPECT_EQ(downs, 0) << "not focused";
  GUI_SETFOCUS(b);
  GUIFIXTUREKEYFRAME(SCANCODE_A);
  EXPECT_EQ(downs, 1);
  EXPECT_EQ(depth, 1) << "the counter is raised around the handler";
  // Back to 0 after the frame: the raised count must not outlive the handler's call.
  EXPECT_EQ(PICTUREBOX_KEY_EVENT_DEPTH, 0);
}

// Gives the box one of each thing it can own (caption, print cells, canvas pixels, image copy) and
// expects the count of live blocks to return to where it was.
TEST_F(PictureBoxTest, DestroyReleasesEverything) {
  // Taken before the box exists, so its widget, name and record are part of the balance too.
  const int64_t blocks = GUI_LIVEBLOCKS();
  WIDGET_STRUCT_* b = BOX(40, 40, 0, "x");
  ASSERT_TRUE(PICTUREBOX_SETPRINTGRID(b, 3, 3, 8, 8, 0, 0));
  // Needed to make the grid allocate, since setting it up alone creates no cells; the line below
  // does the same for the canvas.
  ASSERT_TRUE(PICTUREBOX_WRITEBYTE(b, 1, 1, 'q'));
  ASSERT_TRUE(PICTUREBOX_SETPIXELCANVAS(b, 8, 8, 0, 0));
  ASSERT_TRUE(PICTUREBOX_DRAWLINE(b, 0, 0, 7, 7, PICTURERED));
  RASTERIMAGE* image = IMAGE(2, 2, PICTURERED, 2);
  ASSERT_TRUE(PICTUREBOX_SETIMAGE(b, image));
  // The caller's own image is released here, since removing the box frees only its copy.
  RASTERIMAGE_DESTROY(image);
  ASSERT_TRUE(GUI_REMOVEWIDGETPTR(b));
  EXPECT_EQ(GUI_LIVEBLOCKS(), blocks) << "the image copy is left to LeakSanitizer";
}

}  // namespace
