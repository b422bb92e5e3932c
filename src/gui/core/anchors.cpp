// Anchors and bounds.
#include "gui/core/anchors.h"

#include "gui/core/update.h"
#include "gui/core/wide.h"

int64_t GUI_LAYOUTGENERATION = 0;

// The size a widget's anchors are measured against: its parent's, or the
// viewport's for a top-level widget.
static void parentSize(const WIDGET_STRUCT_* w, int64_t* width, int64_t* height) {
  if (w->PARENT) {
    *width = w->PARENT->WIDTH;
    *height = w->PARENT->HEIGHT;
  } else {
    *width = GUI_VIEWPORTWIDTH;
    *height = GUI_VIEWPORTHEIGHT;
  }
}

// One axis: both edges stretch, the far edge alone moves by the whole change,
// neither edge keeps the widget centred (half the change, toward zero). The
// arithmetic is done wide so that no coordinate overflows.
static void applyAxis(bool nearEdge, bool farEdge, int64_t base, int64_t baseSize, int64_t change, int64_t* pos,
                      int64_t* size) {
  GUIWIDE p = base, s = baseSize;
  if (nearEdge && farEdge)
    s += change;
  else if (farEdge)
    p += change;
  else if (!nearEdge)
    p += change / 2;
  if (s < 1) s = 1;
  *pos = GUI_NARROW(p);
  *size = GUI_NARROW(s);
}

void GUI_ADVANCELAYOUTGENERATION() {
  if (GUI_LAYOUTGENERATION < GUI_LAYOUTGENERATIONLIMIT) {
    GUI_LAYOUTGENERATION += 1;
    return;
  }
  GUI_LAYOUTGENERATION = 1;
  for (WIDGET_STRUCT_* q = WIDGET_LIST_HEAD; q; q = q->NEXT) q->LAYOUTGENERATION = 0;
}

void GUI_APPLYWIDGETANCHORS(WIDGET_STRUCT_* w, int64_t depth) {
  if (!w || w->LAYOUTGENERATION == GUI_LAYOUTGENERATION) return;
  if (depth >= GUI_MAXPARENTWALK) {
    // A chain too deep to follow (or a cycle) cannot be laid out.
    w->VISIBLE = 0;
    w->ENABLED = 0;
    w->LAYOUTGENERATION = GUI_LAYOUTGENERATION;
    return;
  }
  if (w->PARENT) GUI_APPLYWIDGETANCHORS(w->PARENT, depth + 1);
  int64_t pw = 0, ph = 0;
  parentSize(w, &pw, &ph);
  if (w->ANCHORSSET) {
    const int64_t cx = GUI_NARROW(GUIWIDE(pw) - w->ANCHORPARENTWIDTH);
    const int64_t cy = GUI_NARROW(GUIWIDE(ph) - w->ANCHORPARENTHEIGHT);
    applyAxis(w->ANCHORS & GUI_ANCHORLEFT, w->ANCHORS & GUI_ANCHORRIGHT, w->ANCHORBASEX, w->ANCHORBASEWIDTH, cx, &w->X,
              &w->WIDTH);
    applyAxis(w->ANCHORS & GUI_ANCHORTOP, w->ANCHORS & GUI_ANCHORBOTTOM, w->ANCHORBASEY, w->ANCHORBASEHEIGHT, cy, &w->Y,
              &w->HEIGHT);
  }
  w->LAYOUTGENERATION = GUI_LAYOUTGENERATION;
}

void GUI_APPLYREACTIVELAYOUT() {
  GUI_ADVANCELAYOUTGENERATION();
  for (WIDGET_STRUCT_* q = WIDGET_LIST_HEAD; q; q = q->NEXT) GUI_APPLYWIDGETANCHORS(q, 0);
}

void GUI_REBASEWIDGETLAYOUT(WIDGET_STRUCT_* w) {
  if (!w || !w->ANCHORSSET) return;
  w->ANCHORBASEX = w->X;
  w->ANCHORBASEY = w->Y;
  w->ANCHORBASEWIDTH = w->WIDTH;
  w->ANCHORBASEHEIGHT = w->HEIGHT;
  parentSize(w, &w->ANCHORPARENTWIDTH, &w->ANCHORPARENTHEIGHT);
}

void GUI_SETANCHORS(WIDGET_STRUCT_* w, int64_t bits) {
  if (!w) return;
  w->ANCHORS = bits & 15;
  w->ANCHORSSET = -1;
  GUI_REBASEWIDGETLAYOUT(w);
  GUI_APPLYREACTIVELAYOUT();
}

void GUI_RESETANCHORS(WIDGET_STRUCT_* w) {
  if (!w) return;
  w->ANCHORS = 0;
  w->ANCHORSSET = 0;
  w->LAYOUTGENERATION = 0;
}

bool GUI_SETBOUNDS(WIDGET_STRUCT_* w, int64_t x, int64_t y, int64_t width, int64_t height) {
  if (!w || width < 1 || height < 1) return false;
  w->X = x;
  w->Y = y;
  w->WIDTH = width;
  w->HEIGHT = height;
  GUI_REBASEWIDGETLAYOUT(w);
  GUI_APPLYREACTIVELAYOUT();
  return true;
}
