// Layout containers.
#include "gui/core/layout.h"

#include <algorithm>

namespace {
// Bounds that LAYOUT_ISVALID and the hint setters check before any arithmetic. They keep products
// such as free space times weight, at most about 2^31, well inside int64_t. MAXCELL is the last
// index of LAYOUT_MAXCHILDREN cells.
constexpr int64_t MAXSIZE = 32767, MAXWEIGHT = 65535, MAXCELL = 4095;

bool inRange(int64_t v, int64_t lo, int64_t hi) { return v >= lo && v <= hi; }

// A container is recognised by its DESTROY procedure, so DATA is cast only when LAYOUT_CREATE set
// it up; any other widget, or none, yields none.
LAYOUTDATA* dataOf(const WIDGET_STRUCT_* w) {
  return w && w->DESTROY == LAYOUT_DESTROY && w->DATA ? static_cast<LAYOUTDATA*>(w->DATA) : nullptr;
}

// A start of -1 asks for automatic placement, and a span of 0 is accepted because arrangeGrid
// reads it as 1. Start 4095 with span 1 ends at 4096 and passes; with span 2 it is refused.
bool cellValid(int64_t start, int64_t span) {
  return inRange(start, -1, MAXCELL) && inRange(span, 0, LAYOUT_MAXCHILDREN) &&
         (start < 0 || start + span <= LAYOUT_MAXCHILDREN);
}

// Row and row span are checked as a pair because arrangeGrid adds rows to hold them. The column
// count is fixed, so a column span running past the edge is clipped there instead.
bool hintsValid(const WIDGET_STRUCT_* c) {
  return inRange(c->PREFERREDWIDTH, 0, MAXSIZE) && inRange(c->PREFERREDHEIGHT, 0, MAXSIZE) &&
         inRange(c->MINIMUMWIDTH, 0, MAXSIZE) && inRange(c->MINIMUMHEIGHT, 0, MAXSIZE) &&
         inRange(c->LAYOUTWEIGHT, 0, MAXWEIGHT) && cellValid(c->GRIDROW, c->GRIDROWSPAN) &&
         inRange(c->GRIDCOLUMN, -1, MAXCELL) && inRange(c->GRIDCOLUMNSPAN, 0, LAYOUT_MAXCHILDREN);
}

// Two passes: the first sums what the visible children need along the main axis, the second places
// them and shares out the rest by weight. A row 320 wide with padding 10, spacing 10 and three
// children has 280 to give. If one is naturally 100, one has minimum 20 and weight 1, and one has
// minimum 0 and weight 3, 160 is free and the widths become 100, 60 and 120.
void arrangeStack(WIDGET_STRUCT_* box, LAYOUTDATA* d, bool row) {
  const int64_t n = LAYOUT_ACTIVECHILDCOUNT(box);
  if (n == 0) return;
  const int64_t mainsize = row ? box->WIDTH : box->HEIGHT, crosssize = row ? box->HEIGHT : box->WIDTH;
  const int64_t mainspace = std::max<int64_t>(0, mainsize - 2 * d->PADDING - d->SPACING * (n - 1));
  const int64_t crossspace = std::max<int64_t>(0, crosssize - 2 * d->PADDING);
  int64_t weights = 0, need = 0;
  for (WIDGET_STRUCT_* c = LAYOUT_FIRSTCHILD(box); c; c = LAYOUT_NEXTCHILD(box, c)) {
    if (!c->VISIBLE) continue;
    const int64_t minimum = row ? c->MINIMUMWIDTH : c->MINIMUMHEIGHT;
    const int64_t natural = row ? LAYOUT_CHILDWIDTH(c) : LAYOUT_CHILDHEIGHT(c);
    if (c->LAYOUTWEIGHT >= 1) weights += c->LAYOUTWEIGHT;
    // A weighted child asks only for its minimum here; its preferred size plays no part, since it
    // grows from the free space.
    need += c->LAYOUTWEIGHT >= 1 ? minimum : natural;
  }
  int64_t free = mainspace - need;
  // With too little room weighted children fall back to their minimum; a negative share would push
  // them below it.
  if (free < 0) {
    d->OVERFLOW = -1;
    free = 0;
  }
  int64_t position = d->PADDING;
  for (WIDGET_STRUCT_* c = LAYOUT_FIRSTCHILD(box); c; c = LAYOUT_NEXTCHILD(box, c)) {
    if (!c->VISIBLE) continue;
    int64_t main = row ? LAYOUT_CHILDWIDTH(c) : LAYOUT_CHILDHEIGHT(c);
    int64_t cross = row ? LAYOUT_CHILDHEIGHT(c) : LAYOUT_CHILDWIDTH(c);
    // The division rounds down, so a few units may stay unused at the end: 10 free among three
    // weights of 1 gives 3 each.
    if (c->LAYOUTWEIGHT > 0)
      main = (row ? c->MINIMUMWIDTH : c->MINIMUMHEIGHT) + (weights < 1 ? 0 : free * c->LAYOUTWEIGHT / weights);
    if (d->STRETCHCROSSAXIS) cross = crossspace;
    if (cross > crossspace) d->OVERFLOW = -1;
    if (row) {
      // Positions start at the padding and leave out the box's own X and Y, so they count from the
      // container's corner.
      c->X = position, c->Y = d->PADDING, c->WIDTH = main, c->HEIGHT = cross;
    } else {
      c->X = d->PADDING, c->Y = position, c->WIDTH = cross, c->HEIGHT = main;
    }
    position += main + d->SPACING;
  }
}

void arrangeGrid(WIDGET_STRUCT_* box, LAYOUTDATA* d) {
  const int64_t n = LAYOUT_ACTIVECHILDCOUNT(box);
  if (n == 0) return;
  const int64_t columns = std::max<int64_t>(1, d->COLUMNS);
  // Rounds up: 7 children in 3 columns need 3 rows. An explicit cell further down raises the
  // count, so row 4 with span 2 makes 6.
  int64_t rows = (n + columns - 1) / columns;
  for (WIDGET_STRUCT_* c = LAYOUT_FIRSTCHILD(box); c; c = LAYOUT_NEXTCHILD(box, c))
    if (c->VISIBLE && c->GRIDROW >= 0) rows = std::max(rows, c->GRIDROW + std::max<int64_t>(1, c->GRIDROWSPAN));
  rows = std::max<int64_t>(1, rows);
  // Padding and gaps come off before the division: width 320, padding 10, spacing 10 and 3 columns
  // leave 280, so cells are 93 wide and 1 is left over.
  int64_t cellw = box->WIDTH - 2 * d->PADDING - d->SPACING * (columns - 1);
  int64_t cellh = box->HEIGHT - 2 * d->PADDING - d->SPACING * (rows - 1);
  if (cellw < 0) d->OVERFLOW = -1, cellw = 0;
  if (cellh < 0) d->OVERFLOW = -1, cellh = 0;
  cellw /= columns;
  cellh /= rows;
  int64_t counter = 0;
  for (WIDGET_STRUCT_* c = LAYOUT_FIRSTCHILD(box); c; c = LAYOUT_NEXTCHILD(box, c)) {
    if (!c->VISIBLE) continue;
    int64_t row = c->GRIDROW, column = c->GRIDCOLUMN;
    // One negative coordinate makes both automatic, so a row given without a column is ignored
    // here.
    if (row < 0 || column < 0) {
      row = counter / columns;
      column = counter % columns;
    }
    int64_t rowspan = std::max<int64_t>(1, c->GRIDROWSPAN), colspan = std::max<int64_t>(1, c->GRIDCOLUMNSPAN);
    // The start is clamped before the span, which leaves a span of at least 1. In 3 columns,
    // column 2 with span 2 is cut to span 1 and flagged.
    if (column >= columns) d->OVERFLOW = -1, column = columns - 1;
    if (row >= rows) d->OVERFLOW = -1, row = rows - 1;
    if (column + colspan > columns) d->OVERFLOW = -1, colspan = columns - column;
    if (row + rowspan > rows) d->OVERFLOW = -1, rowspan = rows - row;
    c->X = d->PADDING + column * (cellw + d->SPACING);
    c->Y = d->PADDING + row * (cellh + d->SPACING);
    // A span also covers the gaps inside it: two cells of 93 with spacing 10 make 196.
    c->WIDTH = cellw * colspan + d->SPACING * (colspan - 1);
    c->HEIGHT = cellh * rowspan + d->SPACING * (rowspan - 1);
    // The minimum wins over the cell, so the child may reach beyond its cell; the flag reports it.
    if (c->WIDTH < c->MINIMUMWIDTH) c->WIDTH = c->MINIMUMWIDTH, d->OVERFLOW = -1;
    if (c->HEIGHT < c->MINIMUMHEIGHT) c->HEIGHT = c->MINIMUMHEIGHT, d->OVERFLOW = -1;
    // Explicitly placed children count too, so an automatic cell follows from the child's place
    // among all visible children.
    counter += 1;
  }
}
}  // namespace

WIDGET_STRUCT_* LAYOUT_CREATE(std::string_view name, int64_t x, int64_t y, int64_t width, int64_t height,
                              int64_t kind, int64_t padding, int64_t spacing, int64_t columns) {
  // Columns must be in range for every kind, because LAYOUT_ISVALID checks them for rows and
  // columns of widgets as well.
  if (!inRange(width, 0, MAXSIZE) || !inRange(height, 0, MAXSIZE) || !inRange(padding, 0, MAXSIZE) ||
      !inRange(spacing, 0, MAXSIZE) || !inRange(columns, 1, LAYOUT_MAXCHILDREN))
    return nullptr;
  WIDGET_STRUCT_* w = GUI_CREATENAMEDWIDGET(name, x, y, width, height);
  if (!w) return nullptr;
  auto* d = static_cast<LAYOUTDATA*>(GUI_ALLOCATE(sizeof(LAYOUTDATA)));
  if (!d) {
    // The widget is not registered yet, so it is given back here and a failed creation leaves
    // nothing behind.
    GUI_FREEUNREGISTEREDWIDGET(w);
    return nullptr;
  }
  // An unknown kind becomes a column.
  d->KIND = (kind == LAYOUT_ROW || kind == LAYOUT_GRID) ? kind : LAYOUT_COLUMN;
  d->PADDING = padding;
  d->SPACING = spacing;
  d->COLUMNS = columns;
  d->STRETCHCROSSAXIS = -1;
  w->DESTROY = LAYOUT_DESTROY;
  w->DATA = d;
  return w;
}

// Frees only the layout record, not the widget or its children. Clearing DATA makes a second call
// do nothing.
void LAYOUT_DESTROY(WIDGET_STRUCT_* w) {
  if (!w || !w->DATA) return;
  GUI_RELEASE(w->DATA);
  w->DATA = nullptr;
}

// Continues from the child's own place in the registry list, so visiting all children takes one
// pass over the list. Only direct children match.
WIDGET_STRUCT_* LAYOUT_NEXTCHILD(WIDGET_STRUCT_* container, WIDGET_STRUCT_* child) {
  for (WIDGET_STRUCT_* q = child ? child->NEXT : nullptr; q; q = q->NEXT)
    if (q->PARENT == container) return q;
  return nullptr;
}

WIDGET_STRUCT_* LAYOUT_FIRSTCHILD(WIDGET_STRUCT_* container) {
  if (!container) return nullptr;
  for (WIDGET_STRUCT_* q = WIDGET_LIST_HEAD; q; q = q->NEXT)
    if (q->PARENT == container) return q;
  return nullptr;
}

int64_t LAYOUT_ACTIVECHILDCOUNT(WIDGET_STRUCT_* container) {
  int64_t n = 0;
  for (WIDGET_STRUCT_* c = LAYOUT_FIRSTCHILD(container); c; c = LAYOUT_NEXTCHILD(container, c))
    if (c->VISIBLE) ++n;
  return n;
}

// The minimum overrides a smaller preferred size: preferred 80 with minimum 100 gives 100.
int64_t LAYOUT_CHILDWIDTH(const WIDGET_STRUCT_* c) {
  return std::max<int64_t>(0, std::max(c->PREFERREDWIDTH, c->MINIMUMWIDTH));
}
int64_t LAYOUT_CHILDHEIGHT(const WIDGET_STRUCT_* c) {
  return std::max<int64_t>(0, std::max(c->PREFERREDHEIGHT, c->MINIMUMHEIGHT));
}

// Checks again what LAYOUT_CREATE and the setters check, since the fields can also be written
// directly. Hidden children count towards the limit and must hold valid hints too.
bool LAYOUT_ISVALID(WIDGET_STRUCT_* box) {
  const LAYOUTDATA* d = dataOf(box);
  if (!d || !inRange(box->WIDTH, 0, MAXSIZE) || !inRange(box->HEIGHT, 0, MAXSIZE) ||
      !inRange(d->PADDING, 0, MAXSIZE) || !inRange(d->SPACING, 0, MAXSIZE) ||
      !inRange(d->COLUMNS, 1, LAYOUT_MAXCHILDREN))
    return false;
  int64_t children = 0;
  for (WIDGET_STRUCT_* c = LAYOUT_FIRSTCHILD(box); c; c = LAYOUT_NEXTCHILD(box, c))
    if (++children > LAYOUT_MAXCHILDREN || !hintsValid(c)) return false;
  return true;
}

void LAYOUT_APPLY(WIDGET_STRUCT_* container) {
  LAYOUTDATA* d = dataOf(container);
  if (!d) return;
  // The flag describes the latest call only. An invalid container sets it and returns before any
  // child is moved.
  d->OVERFLOW = 0;
  if (!LAYOUT_ISVALID(container)) {
    d->OVERFLOW = -1;
    return;
  }
  if (d->KIND == LAYOUT_ROW)
    arrangeStack(container, d, true);
  else if (d->KIND == LAYOUT_COLUMN)
    arrangeStack(container, d, false);
  else if (d->KIND == LAYOUT_GRID)
    arrangeGrid(container, d);
}

bool LAYOUT_HASOVERFLOW(const WIDGET_STRUCT_* container) {
  const LAYOUTDATA* d = dataOf(container);
  return d && d->OVERFLOW;
}

void LAYOUT_SETSTRETCHCROSSAXIS(WIDGET_STRUCT_* container, int64_t flag) {
  if (LAYOUTDATA* d = dataOf(container)) d->STRETCHCROSSAXIS = flag ? -1 : 0;
}

void GUI_SETPREFERREDSIZE(WIDGET_STRUCT_* w, int64_t width, int64_t height) {
  // Both values must be in range, or neither is stored.
  if (!w || !inRange(width, 0, MAXSIZE) || !inRange(height, 0, MAXSIZE)) return;
  w->PREFERREDWIDTH = width;
  w->PREFERREDHEIGHT = height;
}

void GUI_SETMINIMUMSIZE(WIDGET_STRUCT_* w, int64_t width, int64_t height) {
  if (!w || !inRange(width, 0, MAXSIZE) || !inRange(height, 0, MAXSIZE)) return;
  w->MINIMUMWIDTH = width;
  w->MINIMUMHEIGHT = height;
}

void GUI_SETLAYOUTWEIGHT(WIDGET_STRUCT_* w, int64_t weight) {
  if (w && inRange(weight, 0, MAXWEIGHT)) w->LAYOUTWEIGHT = weight;
}

void GUI_SETGRIDCELL(WIDGET_STRUCT_* w, int64_t row, int64_t column, int64_t rowspan, int64_t columnspan) {
  // Stricter than cellValid alone, as a span of 0 is refused; a start of -1 still passes and
  // returns the child to automatic placement.
  if (!w || !cellValid(row, rowspan) || !cellValid(column, columnspan) || rowspan < 1 || columnspan < 1) return;
  w->GRIDROW = row;
  w->GRIDCOLUMN = column;
  w->GRIDROWSPAN = rowspan;
  w->GRIDCOLUMNSPAN = columnspan;
}
