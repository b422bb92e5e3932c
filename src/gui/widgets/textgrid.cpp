// The character-cell text grid.
#include "gui/widgets/textgrid.h"

#include <algorithm>

#include "gui/core/guialloc.h"
#include "gui/core/wide.h"
#include "platform/draw.h"
#include "platform/text.h"

namespace {

// Bounds the origin so that the sums in TEXTSURFACE_RENDER stay small: 255 cells of at most 256
// pixels add 65280, so no cell edge lies further than 1065280 from zero.
constexpr int64_t ORIGINLIMIT = 1000000;

// A released grid has no cells and so answers false for every position.
bool inGrid(const TEXTSURFACE& g, int64_t column, int64_t row) {
  return g.CELLS && column >= 0 && column < g.COLUMNS && row >= 0 && row < g.ROWS;
}

}  // namespace

// The counts go to 0 with the pointer, so later writes are dropped and reads answer 0 until the
// next resize.
void TEXTSURFACE_RELEASE(TEXTSURFACE& grid) {
  GUI_RELEASE(grid.CELLS);
  grid.CELLS = nullptr;
  grid.COLUMNS = 0;
  grid.ROWS = 0;
}

// Answers -1 on success and 0 on failure, and a failure leaves the old grid as it was. A zero
// count in either direction releases the cells and counts as success.
int64_t TEXTSURFACE_RESIZE(TEXTSURFACE& grid, int64_t columns, int64_t rows) {
  if (columns < 0 || columns > TEXTSURFACE_MAXCOUNT || rows < 0 || rows > TEXTSURFACE_MAXCOUNT) return 0;
  if (columns == 0 || rows == 0) {
    TEXTSURFACE_RELEASE(grid);
    return -1;
  }
  if (grid.CELLS && columns == grid.COLUMNS && rows == grid.ROWS) return -1;
  // The counts are checked first, so the product is at most 65025 cells. Added cells are not
  // cleared here: they count as unwritten only through the zero fill of GUI_ALLOCATE.
  auto* cells = static_cast<TEXTSURFACECELL*>(GUI_ALLOCATE(sizeof(TEXTSURFACECELL) * columns * rows));
  if (!cells) return 0;
  if (grid.CELLS) {
    const int64_t keepc = std::min(grid.COLUMNS, columns), keepr = std::min(grid.ROWS, rows);
    // Each side uses its own row stride: going from 3 to 5 columns, the cell at column 1, row 2
    // moves from index 7 to index 11.
    for (int64_t r = 0; r < keepr; ++r)
      for (int64_t c = 0; c < keepc; ++c) cells[c + r * columns] = grid.CELLS[c + r * grid.COLUMNS];
    GUI_RELEASE(grid.CELLS);
  }
  grid.CELLS = cells;
  grid.COLUMNS = columns;
  grid.ROWS = rows;
  return -1;
}

// Only the flag is cleared; TEXTSURFACE_READCELL still hands out the old character and colours,
// with WRITTEN 0.
void TEXTSURFACE_CLEAR(TEXTSURFACE& grid) {
  if (!grid.CELLS) return;
  for (int64_t i = 0; i < grid.COLUMNS * grid.ROWS; ++i) grid.CELLS[i].WRITTEN = 0;
}

// Answers 0 only for a character outside 0 to 255. A position outside the grid is dropped and
// still answers -1, so text may run over the edge.
int64_t TEXTSURFACE_WRITEBYTE(TEXTSURFACE& grid, int64_t column, int64_t row, int64_t character, uint32_t foreground,
                              uint32_t background) {
  if (character < 0 || character > 255) return 0;
  if (!inGrid(grid, column, row)) return -1;
  TEXTSURFACECELL& cell = grid.CELLS[column + row * grid.COLUMNS];
  cell.FOREGROUND = foreground;
  cell.BACKGROUND = background;
  cell.CHARACTER = static_cast<uint8_t>(character);
  cell.WRITTEN = 1;
  return -1;
}

int64_t TEXTSURFACE_READCELL(const TEXTSURFACE& grid, int64_t column, int64_t row, TEXTSURFACECELL* cell) {
  if (!inGrid(grid, column, row)) return 0;
  *cell = grid.CELLS[column + row * grid.COLUMNS];
  return -1;
}

void TEXTSURFACE_RENDER(const TEXTSURFACE& grid, int64_t x, int64_t y, int64_t cellwidth, int64_t cellheight) {
  if (!grid.CELLS || cellwidth < 1 || cellwidth > 256 || cellheight < 1 || cellheight > 256) return;
  if (x < -ORIGINLIMIT || x > ORIGINLIMIT || y < -ORIGINLIMIT || y > ORIGINLIMIT) return;
  int64_t cx = 0, cy = 0, cw = 0, ch = 0;
  BACKEND_GETCLIP(&cx, &cy, &cw, &ch);
  if (cw < 1 || ch < 1) return;
  // The clip's far edges are summed in the wide type, since its position and size come from
  // outside and are not bounded here.
  const GUIWIDE right = static_cast<GUIWIDE>(cx) + cw, bottom = static_cast<GUIWIDE>(cy) + ch;
  for (int64_t r = 0; r < grid.ROWS; ++r) {
    const int64_t top = y + cellheight * r;
    // Rows run downwards, so the first one below the clip ends the painting, while one above it is
    // only skipped.
    if (top >= bottom) break;
    if (top + cellheight <= cy) continue;
    for (int64_t c = 0; c < grid.COLUMNS; ++c) {
      const TEXTSURFACECELL& cell = grid.CELLS[c + r * grid.COLUMNS];
      if (!cell.WRITTEN) continue;
      const int64_t left = x + cellwidth * c;
      if (left >= right || left + cellwidth <= cx) continue;
      // The box pushed as clip, intersected with the clip below.
      const int64_t bl = std::max(left, cx), bt = std::max(top, cy);
      // A cell 8 pixels wide at 96, in a clip that ends at 100, gets a box from 96 to 100, 4
      // pixels wide.
      const int64_t br = GUI_NARROW(std::min<GUIWIDE>(left + cellwidth, right));
      const int64_t bb = GUI_NARROW(std::min<GUIWIDE>(top + cellheight, bottom));
      // The box keeps the 8 x 8 glyph from spilling out of a smaller cell. It must be undone for
      // each cell, before the next one sets its own.
      BACKEND_SETCLIP(bl, bt, br - bl, bb - bt);
      BACKEND_RECT(left, top, cellwidth, cellheight, cell.BACKGROUND, true);
      BACKEND_PRINTBYTE(left, top, cell.FOREGROUND, cell.CHARACTER);
      BACKEND_RESETCLIP();
    }
  }
}
