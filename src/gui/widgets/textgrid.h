// A character-cell text grid: at most 255 x 255 cells, each one byte with
// its own foreground and background colour and a written flag. Painting
// draws only the written cells, each cut to its own box, in the graphics
// layer's 8 x 8 byte font.
#pragma once
#include <cstdint>

constexpr int64_t TEXTSURFACE_MAXCOUNT = 255;

struct TEXTSURFACECELL {
  uint32_t FOREGROUND;
  uint32_t BACKGROUND;
  uint8_t CHARACTER;
  uint8_t WRITTEN;
};

// Row-major: the cell of column c and row r is CELLS[c + r * COLUMNS].
struct TEXTSURFACE {
  TEXTSURFACECELL* CELLS;
  int64_t COLUMNS;
  int64_t ROWS;
};

void TEXTSURFACE_RELEASE(TEXTSURFACE& grid);
int64_t TEXTSURFACE_RESIZE(TEXTSURFACE& grid, int64_t columns, int64_t rows);
void TEXTSURFACE_CLEAR(TEXTSURFACE& grid);
int64_t TEXTSURFACE_WRITEBYTE(TEXTSURFACE& grid, int64_t column, int64_t row, int64_t character, uint32_t foreground,
                              uint32_t background);
int64_t TEXTSURFACE_READCELL(const TEXTSURFACE& grid, int64_t column, int64_t row, TEXTSURFACECELL* cell);
void TEXTSURFACE_RENDER(const TEXTSURFACE& grid, int64_t x, int64_t y, int64_t cellwidth, int64_t cellheight);
