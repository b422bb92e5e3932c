/*
 * Builds row, column and grid containers, gives their children size hints and checks the
 * rectangles and the overflow flag that LAYOUT_APPLY leaves behind. Tests set the hints first and
 * then apply the layout, which also works out the flag anew, so it can go back to false. Hints out
 * of range are refused by the setters, and a bad value written straight into a field stops the
 * layout without moving a child.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gui/core/layout.h"
#include "support/guitest.h"

namespace {

class Layout : public GuiTest {
 protected:
  static WIDGET_STRUCT_* container(int64_t kind, int64_t width, int64_t height, int64_t padding, int64_t spacing,
                                   int64_t columns = 1) {
    WIDGET_STRUCT_* box = LAYOUT_CREATE("box", 0, 0, width, height, kind, padding, spacing, columns);
    if (box) GUI_ADDWIDGET(box);
    return box;
  }
  static std::vector<WIDGET_STRUCT_*> children(WIDGET_STRUCT_* box, int64_t n) {
    std::vector<WIDGET_STRUCT_*> out;
    for (int64_t i = 0; i < n; ++i) out.push_back(GUIFIXTUREMAKE("c" + std::to_string(i), 0, 0, 1, 1, box));
    return out;
  }
  using GEOMETRY = std::vector<std::vector<int64_t>>;
  static GEOMETRY geometry(const std::vector<WIDGET_STRUCT_*>& kids) {
    GEOMETRY g;
    for (const WIDGET_STRUCT_* c : kids) g.push_back({c->X, c->Y, c->WIDTH, c->HEIGHT});
    return g;
  }
};

TEST_F(Layout, CreationChecksItsArguments) {
  EXPECT_EQ(LAYOUT_CREATE("x", 0, 0, 32768, 10, 1, 0, 0, 1), nullptr);
  EXPECT_EQ(LAYOUT_CREATE("x", 0, 0, 10, 10, 1, -1, 0, 1), nullptr);
  EXPECT_EQ(LAYOUT_CREATE("x", 0, 0, 10, 10, 1, 0, 32768, 1), nullptr);
  EXPECT_EQ(LAYOUT_CREATE("x", 0, 0, 10, 10, 3, 0, 0, 0), nullptr);
  EXPECT_EQ(LAYOUT_CREATE("x", 0, 0, 10, 10, 3, 0, 0, 4097), nullptr);
  // With 0, 1 or 2 allocations let through, creation still fails as a whole and returns null, so
  // it needs at least three.
  for (int64_t allowed = 0; allowed < 3; ++allowed) {
    GUIFAILGUARD guard(allowed);
    EXPECT_EQ(LAYOUT_CREATE("x", 0, 0, 10, 10, 1, 0, 0, 1), nullptr) << allowed;
  }
  WIDGET_STRUCT_* odd = container(7, 10, 10, 0, 0);
  ASSERT_NE(odd, nullptr);
  EXPECT_EQ(static_cast<LAYOUTDATA*>(odd->DATA)->KIND, LAYOUT_COLUMN);
  EXPECT_EQ(static_cast<LAYOUTDATA*>(odd->DATA)->STRETCHCROSSAXIS, -1);
  EXPECT_EQ(odd->RENDER, nullptr);
  EXPECT_EQ(odd->UPDATE, nullptr);
  // Another kind is never a container.
  WIDGET_STRUCT_* plain = GUIFIXTUREMAKE("plain", 0, 0, 10, 10);
  LAYOUT_APPLY(plain);
  LAYOUT_SETSTRETCHCROSSAXIS(plain, 0);
  EXPECT_FALSE(LAYOUT_HASOVERFLOW(plain));
  EXPECT_FALSE(LAYOUT_HASOVERFLOW(nullptr));
}

TEST_F(Layout, ARowOfNaturalWidths) {
  WIDGET_STRUCT_* box = container(LAYOUT_ROW, 300, 40, 10, 5);
  auto kids = children(box, 3);
  for (auto* c : kids) GUI_SETPREFERREDSIZE(c, 50, 10);
  LAYOUT_APPLY(box);
  // Each x is the previous one plus width 50 and spacing 5, from padding 10: 10, 65, 120. The
  // height is 40 - 2 * 10 = 20, since stretching overrides the preferred 10.
  EXPECT_EQ(geometry(kids), (GEOMETRY{{10, 10, 50, 20}, {65, 10, 50, 20}, {120, 10, 50, 20}}));
  EXPECT_FALSE(LAYOUT_HASOVERFLOW(box));
  // A hidden child keeps its rectangle and takes no place.
  kids[1]->X = 999;
  EXPECT_TRUE(GUI_SETVISIBLE(kids[1], 0));
  LAYOUT_APPLY(box);
  EXPECT_EQ(kids[1]->X, 999);
  EXPECT_EQ(kids[2]->X, 65);
}

TEST_F(Layout, WeightsShareTheFreeSpace) {
  WIDGET_STRUCT_* box = container(LAYOUT_ROW, 300, 40, 10, 5);
  auto kids = children(box, 3);
  const int64_t weights[3] = {1, 2, 0}, minimums[3] = {20, 20, 50};
  for (int i = 0; i < 3; ++i) {
    GUI_SETLAYOUTWEIGHT(kids[i], weights[i]);
    GUI_SETMINIMUMSIZE(kids[i], minimums[i], 0);
  }
  // Space is 300 - 2 * 10 - 2 * 5 = 270. The free 180 goes 1:2 on top of the minimums: 20 + 60 =
  // 80 and 20 + 120 = 140; weight 0 stays at 50.
  LAYOUT_APPLY(box);  // space 270, need 90, free 180
  EXPECT_EQ(kids[0]->WIDTH, 80);
  EXPECT_EQ(kids[1]->WIDTH, 140);
  EXPECT_EQ(kids[2]->WIDTH, 50);
  EXPECT_EQ(kids[1]->X, 95);
  EXPECT_FALSE(LAYOUT_HASOVERFLOW(box));
  // More need than space: overflow, weighted children at their minimum.
  GUI_SETMINIMUMSIZE(kids[2], 300, 0);
  LAYOUT_APPLY(box);
  EXPECT_TRUE(LAYOUT_HASOVERFLOW(box));
  EXPECT_EQ(kids[0]->WIDTH, 20);
  EXPECT_EQ(kids[1]->WIDTH, 20);
  EXPECT_EQ(kids[2]->WIDTH, 300);
}

TEST_F(Layout, ColumnsAndTheCrossAxis) {
  WIDGET_STRUCT_* box = container(LAYOUT_COLUMN, 100, 200, 4, 2);
  auto kids = children(box, 2);
  GUI_SETPREFERREDSIZE(kids[0], 30, 20);
  GUI_SETPREFERREDSIZE(kids[1], 200, 20);
  LAYOUT_APPLY(box);
  // Stretched children take 100 - 2 * 4 = 92, even the one that prefers 200, so nothing sticks
  // out. The second starts at 4 + 20 + 2 = 26.
  EXPECT_EQ(geometry(kids), (GEOMETRY{{4, 4, 92, 20}, {4, 26, 92, 20}}));
  EXPECT_FALSE(LAYOUT_HASOVERFLOW(box));
  LAYOUT_SETSTRETCHCROSSAXIS(box, 0);
  LAYOUT_APPLY(box);
  EXPECT_EQ(kids[0]->WIDTH, 30);
  EXPECT_EQ(kids[1]->WIDTH, 200);  // kept, and the flag set
  EXPECT_TRUE(LAYOUT_HASOVERFLOW(box));
}

TEST_F(Layout, GridPlacement) {
  WIDGET_STRUCT_* box = container(LAYOUT_GRID, 210, 320, 0, 10, 2);
  auto kids = children(box, 5);
  // -1 for row and column asks for the next cell, filled row by row; five children in two columns
  // make three rows.
  for (auto* c : kids) GUI_SETGRIDCELL(c, -1, -1, 1, 1);
  LAYOUT_APPLY(box);  // 3 rows: cells 100 x 100
  EXPECT_EQ(geometry(kids), (GEOMETRY{{0, 0, 100, 100},
                                      {110, 0, 100, 100},
                                      {0, 110, 100, 100},
                                      {110, 110, 100, 100},
                                      {0, 220, 100, 100}}));
  EXPECT_FALSE(LAYOUT_HASOVERFLOW(box));
  // Children whose cell was never set overlap in the first cell.
  GUI_RESETFORTEST();
  box = container(LAYOUT_GRID, 210, 320, 0, 10, 2);
  kids = children(box, 3);
  // Three children make two rows by count, (320 - 10) / 2 = 155 each, although all of them sit in
  // one cell.
  LAYOUT_APPLY(box);  // 2 rows: cells 100 x 155
  EXPECT_EQ(geometry(kids), (GEOMETRY{{0, 0, 100, 155}, {0, 0, 100, 155}, {0, 0, 100, 155}}));
  EXPECT_FALSE(LAYOUT_HASOVERFLOW(box));
  // Column 3 of a 2-column grid moves to column 1.
  GUI_SETGRIDCELL(kids[0], 0, 3, 1, 1);
  LAYOUT_APPLY(box);
  EXPECT_EQ(kids[0]->X, 110);
  EXPECT_TRUE(LAYOUT_HASOVERFLOW(box));
  // A span past the last column is cut.
  GUI_SETGRIDCELL(kids[0], 0, 1, 1, 2);
  LAYOUT_APPLY(box);
  EXPECT_EQ(kids[0]->WIDTH, 100);
  EXPECT_TRUE(LAYOUT_HASOVERFLOW(box));
  // A minimum above the cell wins and overflows.
  GUI_SETGRIDCELL(kids[0], 0, 0, 1, 1);
  // kids[0] is back in a valid cell first, so that the flag can come only from the minimum of 150
  // in a 100 wide cell.
  GUI_SETMINIMUMSIZE(kids[1], 150, 0);
  LAYOUT_APPLY(box);
  EXPECT_EQ(kids[1]->WIDTH, 150);
  EXPECT_TRUE(LAYOUT_HASOVERFLOW(box));
}

TEST_F(Layout, TooManyChildrenMoveNothing) {
  WIDGET_STRUCT_* box = container(LAYOUT_ROW, 300, 40, 0, 0);
  auto kids = children(box, 4097);
  kids[0]->X = 77;
  LAYOUT_APPLY(box);
  EXPECT_TRUE(LAYOUT_HASOVERFLOW(box));
  EXPECT_EQ(kids[0]->X, 77);
  // A hint written past its range directly makes the container invalid too.
  EXPECT_TRUE(GUI_REMOVEWIDGETPTR(kids[4096]));
  kids[1]->LAYOUTWEIGHT = 65536;
  LAYOUT_APPLY(box);
  EXPECT_TRUE(LAYOUT_HASOVERFLOW(box));
  EXPECT_EQ(kids[0]->X, 77);
  // With the bad weight gone the 4096 remaining children are laid out. They carry no size hint, so
  // they need no room and 300 pixels do not overflow.
  kids[1]->LAYOUTWEIGHT = 0;
  LAYOUT_APPLY(box);
  EXPECT_FALSE(LAYOUT_HASOVERFLOW(box));
  EXPECT_EQ(kids[0]->X, 0);
}

TEST_F(Layout, HintSettersRefuseOutOfRange) {
  WIDGET_STRUCT_* w = GUIFIXTUREMAKE("w", 0, 0, 10, 10);
  // Row 4095 with a span of 2 would end at 4097, past the limit of 4096; with a span of 1 it just
  // fits.
  GUI_SETGRIDCELL(w, 4095, 0, 2, 1);
  EXPECT_EQ(w->GRIDROW, 0);
  EXPECT_EQ(w->GRIDROWSPAN, 0);
  GUI_SETGRIDCELL(w, 4095, 0, 1, 1);
  EXPECT_EQ(w->GRIDROW, 4095);
  GUI_SETGRIDCELL(w, 0, 4096, 1, 1);
  EXPECT_EQ(w->GRIDCOLUMN, 0);
  GUI_SETGRIDCELL(w, -2, 0, 1, 1);
  EXPECT_EQ(w->GRIDROW, 4095);
  GUI_SETPREFERREDSIZE(w, 32768, 5);
  GUI_SETMINIMUMSIZE(w, 5, -1);
  GUI_SETLAYOUTWEIGHT(w, 65536);
  // One value out of range refuses the pair: the 5 that would fit is not stored either.
  EXPECT_EQ(w->PREFERREDWIDTH + w->PREFERREDHEIGHT + w->MINIMUMWIDTH + w->MINIMUMHEIGHT + w->LAYOUTWEIGHT, 0);
  GUI_SETLAYOUTWEIGHT(w, 65535);
  EXPECT_EQ(w->LAYOUTWEIGHT, 65535);
}

}  // namespace
