/*
 * Checks how anchored widgets move and stretch when their parent or the viewport changes size.
 * Setting anchors or bounds records a base, the widget's geometry with the parent's size, and a
 * layout pass works from that base, so changes do not add up over passes. The tests write the
 * parent's size directly and then call GUI_APPLYREACTIVELAYOUT, while GUI_SETVIEWPORTSIZE lays out
 * by itself. Later tests cover the generation stamp that marks a widget as done and the limit on
 * climbing parent links.
 */
#include <gtest/gtest.h>

#include <string>

#include "support/guitest.h"

namespace {

class Anchors : public GuiTest {};

TEST_F(Anchors, FollowTheParentsWidth) {
  struct Case {
    const char* what;
    int64_t bits;
    int64_t parentWidth;  // the parent's new width; it was 300
    int64_t x, width;
  };
  // The widget starts at x 10 with width 100. Growing the parent from 300 to 350 gives 100 + 50 =
  // 150; shrinking it to 150 would give -50, so 1. Odd changes are halved toward zero: -5 moves x
  // by -2 to 8, where rounding down would give 7.
  const Case cases[] = {
      {"left and right stretch with the parent", GUI_ANCHORLEFT | GUI_ANCHORRIGHT, 350, 10, 150},
      {"left and right never shrink below 1", GUI_ANCHORLEFT | GUI_ANCHORRIGHT, 150, 10, 1},
      {"right only moves by the whole change", GUI_ANCHORRIGHT, 350, 60, 100},
      {"left only stays", GUI_ANCHORLEFT, 350, 10, 100},
      {"neither moves by half a growth, toward zero", 0, 305, 12, 100},
      {"neither moves by half a shrink, toward zero", 0, 295, 8, 100},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    GUI_RESETFORTEST();
    WIDGET_STRUCT_* parent = GUIFIXTUREMAKE("parent", 0, 0, 300, 200);
    WIDGET_STRUCT_* w = GUIFIXTUREMAKE("w", 10, 20, 100, 30, parent);
    // Must come before the width changes, since the base is taken with the parent at 300.
    GUI_SETANCHORS(w, c.bits | GUI_ANCHORTOP);
    parent->WIDTH = c.parentWidth;
    GUI_APPLYREACTIVELAYOUT();
    EXPECT_EQ(w->X, c.x);
    EXPECT_EQ(w->WIDTH, c.width);
    EXPECT_EQ(w->Y, 20);
    EXPECT_EQ(w->HEIGHT, 30);
    // The base is not changed by applying: going back restores the widget.
    parent->WIDTH = 300;
    GUI_APPLYREACTIVELAYOUT();
    EXPECT_EQ(w->X, 10);
    EXPECT_EQ(w->WIDTH, 100);
  }
}

TEST_F(Anchors, VerticalAxisAndCentring) {
  WIDGET_STRUCT_* parent = GUIFIXTUREMAKE("parent", 0, 0, 300, 200);
  WIDGET_STRUCT_* both = GUIFIXTUREMAKE("both", 10, 20, 100, 30, parent);
  WIDGET_STRUCT_* bottom = GUIFIXTUREMAKE("bottom", 10, 20, 100, 30, parent);
  WIDGET_STRUCT_* centred = GUIFIXTUREMAKE("centred", 10, 20, 100, 30, parent);
  GUI_SETANCHORS(both, GUI_ANCHORTOP | GUI_ANCHORBOTTOM | GUI_ANCHORLEFT);
  GUI_SETANCHORS(bottom, GUI_ANCHORBOTTOM | GUI_ANCHORLEFT);
  GUI_SETANCHORS(centred, 0);
  parent->WIDTH = 311;
  parent->HEIGHT = 240;
  GUI_APPLYREACTIVELAYOUT();
  // The parent grew by 40 in height: the stretched widget becomes 30 + 40 = 70 high, the bottom
  // one moves to 20 + 40 = 60 and the centred one moves by half, to 40. Its x moves by 11 / 2 = 5.
  EXPECT_EQ(both->Y, 20);
  EXPECT_EQ(both->HEIGHT, 70);
  EXPECT_EQ(bottom->Y, 60);
  EXPECT_EQ(bottom->HEIGHT, 30);
  EXPECT_EQ(centred->X, 15);
  EXPECT_EQ(centred->Y, 40);
  EXPECT_EQ(centred->WIDTH, 100);
  parent->HEIGHT = 100;
  GUI_APPLYREACTIVELAYOUT();
  EXPECT_EQ(both->HEIGHT, 1);
}

TEST_F(Anchors, ATopLevelWidgetFollowsTheViewport) {
  GUI_SETVIEWPORTSIZE(1000, 700);
  WIDGET_STRUCT_* w = GUIFIXTUREMAKE("w", 900, 600, 50, 50);
  GUI_SETANCHORS(w, GUI_ANCHORRIGHT | GUI_ANCHORBOTTOM);
  GUI_SETVIEWPORTSIZE(1200, 650);
  EXPECT_EQ(w->X, 1100);
  EXPECT_EQ(w->Y, 550);
  // Sizes below 1 are raised to 1.
  GUI_SETVIEWPORTSIZE(0, -5);
  EXPECT_EQ(GUI_VIEWPORTWIDTH, 1);
  EXPECT_EQ(GUI_VIEWPORTHEIGHT, 1);
}

TEST_F(Anchors, SetBoundsMakesTheNewBase) {
  WIDGET_STRUCT_* parent = GUIFIXTUREMAKE("parent", 0, 0, 300, 200);
  WIDGET_STRUCT_* w = GUIFIXTUREMAKE("w", 10, 20, 100, 30, parent);
  GUI_SETANCHORS(w, GUI_ANCHORLEFT | GUI_ANCHORRIGHT);
  parent->WIDTH = 400;
  EXPECT_TRUE(GUI_SETBOUNDS(w, 5, 6, 50, 60));
  EXPECT_EQ(w->ANCHORBASEX, 5);
  EXPECT_EQ(w->ANCHORPARENTWIDTH, 400);
  parent->WIDTH = 420;
  GUI_APPLYREACTIVELAYOUT();
  // Only the 20 gained since GUI_SETBOUNDS counts, 50 + 20; against the first base of 300 the
  // width would be 170.
  EXPECT_EQ(w->WIDTH, 70);

  const int64_t before[] = {w->X, w->Y, w->WIDTH, w->HEIGHT, w->ANCHORBASEWIDTH};
  EXPECT_FALSE(GUI_SETBOUNDS(w, 1, 1, 0, 10));
  EXPECT_FALSE(GUI_SETBOUNDS(w, 1, 1, 10, 0));
  EXPECT_FALSE(GUI_SETBOUNDS(nullptr, 1, 1, 10, 10));
  const int64_t after[] = {w->X, w->Y, w->WIDTH, w->HEIGHT, w->ANCHORBASEWIDTH};
  EXPECT_EQ(std::vector<int64_t>(std::begin(before), std::end(before)),
            std::vector<int64_t>(std::begin(after), std::end(after)));
}

TEST_F(Anchors, ResetAnchorsKeepsTheGeometry) {
  WIDGET_STRUCT_* w = GUIFIXTUREMAKE("w", 10, 20, 100, 30);
  GUI_SETANCHORS(w, 31);
  // Bits above the four sides are dropped: 31 becomes 15.
  EXPECT_EQ(w->ANCHORS, 15);
  GUI_RESETANCHORS(w);
  EXPECT_EQ(w->ANCHORS, 0);
  EXPECT_EQ(w->ANCHORSSET, 0);
  EXPECT_EQ(w->LAYOUTGENERATION, 0);
  GUI_SETVIEWPORTSIZE(GUI_VIEWPORTWIDTH + 100, GUI_VIEWPORTHEIGHT);
  // A widget whose anchors were reset stays put; one with anchors set to 0 would have moved by
  // half the growth, to 60.
  EXPECT_EQ(w->X, 10);
}

TEST_F(Anchors, TheGenerationRestartsAtOneAndAppliesEveryWidgetAgain) {
  WIDGET_STRUCT_* parent = GUIFIXTUREMAKE("parent", 0, 0, 300, 200);
  WIDGET_STRUCT_* w = GUIFIXTUREMAKE("w", 10, 20, 100, 30, parent);
  GUI_SETANCHORS(w, GUI_ANCHORRIGHT);
  GUI_LAYOUTGENERATION = GUI_LAYOUTGENERATIONLIMIT - 1;
  GUI_APPLYREACTIVELAYOUT();
  EXPECT_EQ(GUI_LAYOUTGENERATION, GUI_LAYOUTGENERATIONLIMIT);
  EXPECT_EQ(w->LAYOUTGENERATION, GUI_LAYOUTGENERATIONLIMIT);
  // A widget stamped 1 long ago would be skipped without the clearing.
  w->LAYOUTGENERATION = 1;
  parent->WIDTH = 320;
  // Passing the limit restarts the count at 1, not at 0, the stamp of a reset widget.
  GUI_APPLYREACTIVELAYOUT();
  EXPECT_EQ(GUI_LAYOUTGENERATION, 1);
  EXPECT_EQ(w->X, 30);
  EXPECT_EQ(w->LAYOUTGENERATION, 1);
}

TEST_F(Anchors, TooDeepChainsHideTheWidgetFoundBeyondTheWalk) {
  struct Case {
    const char* what;
    int64_t ancestors;
    bool topHidden;
  };
  // The deepest widget is applied first (it comes first in the list), so the
  // walk up reaches the top of the chain at depth = ancestors.
  const Case cases[] = {
      {"63 ancestors reach the top at depth 63", 63, false},
      {"64 ancestors reach it at depth 64", 64, true},
      {"65 ancestors stop one short of it", 65, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    GUI_RESETFORTEST();
    std::vector<WIDGET_STRUCT_*> links;
    for (int64_t i = 0; i <= c.ancestors; ++i) links.push_back(GUIFIXTUREMAKE("n" + std::to_string(i), 0, 0, 10, 10));
    for (int64_t i = 0; i < c.ancestors; ++i) links[i]->PARENT = links[i + 1];
    // With 65 ancestors the walk from links[0] ends at links[64]; the top is links[65], so it
    // stays visible.
    GUI_APPLYREACTIVELAYOUT();
    EXPECT_EQ(links.back()->VISIBLE == 0, c.topHidden);
    EXPECT_EQ(links.front()->VISIBLE, -1);
  }
}

}  // namespace
