// The character-cell text grid and the sub-window's grid.
#include "gui/widgets/textgrid.h"

#include <array>
#include <vector>

#include "gui/widgets/standardkinds.h"
#include "gui/widgets/subwindow.h"
#include "platform/draw.h"
#include "platform/drawrecord.h"
#include "support/guitest.h"

namespace {

// Exercises a resizable grid of character cells, first on its own and then inside a sub-window
// that holds one. Sizes and writes go in through the grid calls, and results are checked in the
// cells, in the recorded draw calls or in the painted pixels. The grid calls answer -1 when
// accepted and 0 when refused. The fixture's grid owns its cell block, so it is released before
// the base teardown; a grid starts empty and must be resized before a write can store anything.
class TextGridTest : public GuiTest {
 protected:
  void TearDown() override {
    TEXTSURFACE_RELEASE(GRID);
    GuiTest::TearDown();
  }
  TEXTSURFACE GRID{};
  // An out-of-range read fails the test here, so cases that expect a refusal call
  // TEXTSURFACE_READCELL directly.
  static TEXTSURFACECELL READ(const TEXTSURFACE& g, int64_t c, int64_t r) {
    TEXTSURFACECELL cell{};
    EXPECT_TRUE(TEXTSURFACE_READCELL(g, c, r, &cell));
    return cell;
  }
};

TEST_F(TextGridTest, ResizeBounds) {
  struct Case {
    int64_t columns, rows, answer, keptcolumns, keptrows;
  };
  // Each dimension may be 0 to 255. A zero in either one empties the whole grid, so 0 by 10 ends
  // as 0 by 0 with no block, but a negative value is refused even when the other is zero.
  for (const Case& c : {Case{256, 1, 0, 0, 0}, Case{1, -1, 0, 0, 0}, Case{255, 255, -1, 255, 255},
                        Case{0, 10, -1, 0, 0}, Case{-1, 0, 0, 0, 0}}) {
    // Starting each case from 3 by 3 lets a refusal be told apart from an accepted change.
    ASSERT_EQ(TEXTSURFACE_RESIZE(GRID, 3, 3), -1);
    const int64_t answer = TEXTSURFACE_RESIZE(GRID, c.columns, c.rows);
    EXPECT_EQ(answer, c.answer) << c.columns << " x " << c.rows;
    if (answer) {
      EXPECT_EQ(GRID.COLUMNS, c.keptcolumns);
      EXPECT_EQ(GRID.ROWS, c.keptrows);
      EXPECT_EQ(GRID.CELLS == nullptr, c.keptcolumns == 0);
    } else {
      EXPECT_EQ(GRID.COLUMNS, 3);  // unchanged
      EXPECT_NE(GRID.CELLS, nullptr);
    }
  }
}

TEST_F(TextGridTest, GrowingAndShrinkingKeepTheOverlap) {
  ASSERT_EQ(TEXTSURFACE_RESIZE(GRID, 3, 2), -1);
  // The last cell of a 3 by 2 grid shows whether cells keep their column and row when both
  // dimensions change, rather than just their place in the block.
  ASSERT_EQ(TEXTSURFACE_WRITEBYTE(GRID, 2, 1, 'z', 1, 2), -1);
  ASSERT_EQ(TEXTSURFACE_WRITEBYTE(GRID, 0, 0, 'a', 3, 4), -1);
  ASSERT_EQ(TEXTSURFACE_RESIZE(GRID, 5, 4), -1);
  EXPECT_EQ(READ(GRID, 2, 1).CHARACTER, 'z');
  EXPECT_EQ(READ(GRID, 2, 1).BACKGROUND, 2u);
  EXPECT_EQ(READ(GRID, 0, 0).CHARACTER, 'a');
  // Cells gained by growing start unwritten.
  EXPECT_EQ(READ(GRID, 4, 3).WRITTEN, 0);
  EXPECT_EQ(READ(GRID, 3, 1).WRITTEN, 0);
  ASSERT_EQ(TEXTSURFACE_RESIZE(GRID, 2, 2), -1);
  EXPECT_EQ(READ(GRID, 0, 0).CHARACTER, 'a');
  EXPECT_EQ(READ(GRID, 1, 1).WRITTEN, 0);
  TEXTSURFACECELL cell{};
  // Column 2 went away with the shrink to two columns, so the read is refused.
  EXPECT_EQ(TEXTSURFACE_READCELL(GRID, 2, 1, &cell), 0);
  // A refused allocation keeps the old grid.
  {
    // The very first allocation is refused, so the resize must not let go of the old block before
    // it has the new one.
    GUIFAILGUARD guard(0);
    EXPECT_EQ(TEXTSURFACE_RESIZE(GRID, 9, 9), 0);
  }
  EXPECT_EQ(GRID.COLUMNS, 2);
  EXPECT_EQ(READ(GRID, 0, 0).CHARACTER, 'a');
}

TEST_F(TextGridTest, WritesOutOfRange) {
  ASSERT_EQ(TEXTSURFACE_RESIZE(GRID, 4, 4), -1);
  // A character outside 0 to 255 is refused with 0, but a position outside the grid is accepted
  // with -1 and stores nothing. The loop over all 16 cells confirms that neither kind left a mark.
  EXPECT_EQ(TEXTSURFACE_WRITEBYTE(GRID, 0, 0, 256, 1, 1), 0);
  EXPECT_EQ(TEXTSURFACE_WRITEBYTE(GRID, 0, 0, -1, 1, 1), 0);
  EXPECT_EQ(TEXTSURFACE_WRITEBYTE(GRID, 300, 0, 'x', 1, 1), -1);
  EXPECT_EQ(TEXTSURFACE_WRITEBYTE(GRID, 0, -1, 'x', 1, 1), -1);
  for (int64_t i = 0; i < 16; ++i) EXPECT_EQ(GRID.CELLS[i].WRITTEN, 0);
  TEXTSURFACE empty{};
  // In an empty grid each position is outside, so a write still answers -1 while a read answers 0.
  EXPECT_EQ(TEXTSURFACE_WRITEBYTE(empty, 0, 0, 'x', 1, 1), -1);
  TEXTSURFACECELL cell{};
  EXPECT_EQ(TEXTSURFACE_READCELL(empty, 0, 0, &cell), 0);
}

TEST_F(TextGridTest, ClearPaintsNothingButKeepsTheCells) {
  ASSERT_EQ(TEXTSURFACE_RESIZE(GRID, 2, 2), -1);
  ASSERT_EQ(TEXTSURFACE_WRITEBYTE(GRID, 1, 0, 'Q', 0xFF0000FFu, 0xFF00FF00u), -1);
  DRAWRECORD_START();
  TEXTSURFACE_RENDER(GRID, 10, 20, 8, 8);
  DRAWRECORD_STOP();
  std::vector<std::string> calls;
  for (const DRAWRECORDENTRY& e : DRAWRECORD_LOG()) calls.push_back(e.CALL);
  EXPECT_EQ(calls, (std::vector<std::string>{"BACKEND_SETCLIP", "BACKEND_RECT", "BACKEND_PRINTBYTE",
                                             "BACKEND_RESETCLIP"}));
  // Only the written cell is painted: column 1 at 8 pixels a cell from origin 10 gives 18, filled
  // with the cell's background.
  EXPECT_EQ(DRAWRECORD_LOG()[1].ARGS, (std::vector<int64_t>{18, 20, 8, 8, 0xFF00FF00, 1}));
  TEXTSURFACE_CLEAR(GRID);
  DRAWRECORD_START();
  TEXTSURFACE_RENDER(GRID, 10, 20, 8, 8);
  DRAWRECORD_STOP();
  // With no cell marked written, not even the clip calls are made.
  EXPECT_TRUE(DRAWRECORD_LOG().empty());
  const TEXTSURFACECELL cell = READ(GRID, 1, 0);
  EXPECT_EQ(cell.CHARACTER, 'Q');
  EXPECT_EQ(cell.FOREGROUND, 0xFF0000FFu);
  EXPECT_EQ(cell.BACKGROUND, 0xFF00FF00u);
  // Clearing resets only this mark; character and colours stay readable.
  EXPECT_EQ(cell.WRITTEN, 0);
}

TEST_F(TextGridTest, SubWindowSizesItsGridAtTheFirstWrite) {
  WIDGET_STRUCT_* w = SUBWINDOW_CREATE("w", "T", 0, 0, 200, 100, -1);
  ASSERT_NE(w, nullptr);
  GUI_ADDWIDGET(w);
  auto* d = static_cast<SUBWINDOWDATA*>(w->DATA);
  ASSERT_TRUE(SUBWINDOW_SETTEXTGRID(w, 10, 2, 8, 8, 0, 0));
  // Setting the grid records its dimensions only; the block appears with the first write.
  EXPECT_EQ(d->TEXTGRID.CELLS, nullptr);
  EXPECT_EQ(SUBWINDOW_WRITETEXTBYTE(w, 9, 1, 'x', 1, 2), -1);
  EXPECT_EQ(d->TEXTGRID.COLUMNS, 10);
  EXPECT_EQ(d->TEXTGRID.ROWS, 2);
  {
    GUIFAILGUARD guard(0);
    // Column 10 is just past the last one, so the write is dropped but still answers -1, and it
    // must not set off a new sizing.
    EXPECT_EQ(SUBWINDOW_WRITETEXTBYTE(w, 10, 1, 'x', 1, 2), -1);
    EXPECT_EQ(SUBWINDOW_WRITETEXTBYTE(w, 0, 0, 'y', 1, 2), -1);  // already that size: nothing allocated
    EXPECT_EQ(GUIFAILGUARD::ALLOCATIONS, 0);
  }
  TEXTSURFACECELL cell{};
  EXPECT_EQ(SUBWINDOW_READTEXTCELL(w, 0, 0, &cell), -1);
  EXPECT_EQ(cell.CHARACTER, 'y');
  // Cell sizes must be 1 to 256 and the origin 0 to 65536; each case breaks one limit.
  for (auto [cw, ch, px, py] : {std::array<int64_t, 4>{0, 8, 0, 0}, {257, 8, 0, 0}, {8, 8, 65537, 0},
                                {8, 0, 0, 0}, {8, 8, 0, -1}})
    EXPECT_FALSE(SUBWINDOW_SETTEXTGRID(w, 10, 2, cw, ch, px, py));
  // The refused calls must leave the earlier cell size in place.
  EXPECT_EQ(d->CELLWIDTH, 8);
  EXPECT_TRUE(SUBWINDOW_SETTEXTGRID(w, 10, 2, 256, 256, 65536, 65536));
  // Zero columns is a valid request that gives up the cells at once, without waiting for a write.
  EXPECT_TRUE(SUBWINDOW_SETTEXTGRID(w, 0, 2, 8, 8, 0, 0));
  EXPECT_EQ(d->TEXTGRID.CELLS, nullptr);
  EXPECT_EQ(d->TEXTGRID.COLUMNS, 0);
}

TEST_F(TextGridTest, CellsAreCutAtTheClientArea) {
  // Insets 1, 20, 1, 1: the client area is (101, 120) .. (158, 138), the border at 159 and 139.
  WIDGET_STRUCT_* w = SUBWINDOW_CREATE("w", "", 100, 100, 60, 40, 0);
  ASSERT_NE(w, nullptr);
  GUI_ADDWIDGET(w);
  GUI_SYNCHRONIZELAYOUT();
  // Ten by five cells of 8 pixels need 80 by 40, more than the client area of 58 by 19, so the
  // grid overhangs to the right and below.
  ASSERT_TRUE(SUBWINDOW_SETTEXTGRID(w, 10, 5, 8, 8, 0, 0));
  constexpr uint32_t INK = 0xFFFF0000u, PAPER = 0xFF00FF00u;
  ASSERT_EQ(SUBWINDOW_WRITETEXTBYTE(w, 0, 0, 'H', INK, PAPER), -1);
  ASSERT_EQ(SUBWINDOW_WRITETEXTBYTE(w, 7, 0, 'H', INK, PAPER), -1);  // 157 .. 164: cut at 158
  ASSERT_EQ(SUBWINDOW_WRITETEXTBYTE(w, 0, 2, 'H', INK, PAPER), -1);  // 136 .. 143: cut at 138
  // The reference: one whole glyph printed elsewhere.
  BACKEND_RECT(400, 400, 8, 8, PAPER, true);
  // The reference is painted at 400, 400, clear of the window, so that rendering the window cannot
  // disturb it.
  BACKEND_PRINTBYTE(400, 400, INK, 'H');
  const auto cellpixels = [](int64_t x, int64_t y, int64_t w8, int64_t h8) {
    std::vector<uint32_t> out;
    for (int64_t yy = 0; yy < h8; ++yy)
      for (int64_t xx = 0; xx < w8; ++xx) out.push_back(PIXEL(x + xx, y + yy));
    return out;
  };
  const std::vector<uint32_t> whole = cellpixels(400, 400, 8, 8);
  int64_t ink = 0;
  for (uint32_t p : whole) ink += p == INK;
  // The glyph must contain a fair amount of ink, otherwise comparing the cut cells with it would
  // prove little.
  ASSERT_GT(ink, 8);
  SUBWINDOW_RENDER(w);
  EXPECT_EQ(cellpixels(101, 120, 8, 8), whole);
  // Column 7 starts at 101 + 7 * 8 = 157, leaving just pixels 157 and 158 inside.
  EXPECT_EQ(cellpixels(157, 120, 2, 8), cellpixels(400, 400, 2, 8));  // the first two columns only
  EXPECT_NE(PIXEL(159, 120), PAPER);                                  // the right border stays
  // Row 2 starts at 120 + 2 * 8 = 136, leaving rows 136 to 138 inside.
  EXPECT_EQ(cellpixels(101, 136, 8, 3), cellpixels(400, 400, 8, 3));  // the first three rows only
  EXPECT_NE(PIXEL(101, 139), PAPER);
  EXPECT_NE(PIXEL(101, 119), PAPER);  // the title bar is not painted over
}

}  // namespace
