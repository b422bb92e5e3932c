// Three decorative widget kinds that each draw one primitive in a fixed
// colour: a straight line, a circle or disc, and a quadratic curve. The
// widget's rectangle holds the geometry, relative to its parent, so moving
// the widget moves the whole figure; a tiny record holds the rest. They
// take no input and no focus.
//
//   line   X, Y the start; WIDTH, HEIGHT the end minus the start (any sign)
//   circle X, Y the bounding square's top-left; WIDTH = HEIGHT = 2 x radius
//   curve  X, Y the start; WIDTH, HEIGHT the end minus the start; the
//          control point kept relative to the start
//
// Each kind is known by its destroy callback. Creation out of memory
// returns none with nothing left allocated.
#pragma once
#include <cstdint>
#include <string_view>

#include "gui/core/widget.h"

struct LINEWIDGETDATA {
  uint32_t COLOR;
};

struct CIRCLEWIDGETDATA {
  int64_t RADIUS;
  uint32_t COLOR;
  int64_t FILLED;
};

struct CURVEWIDGETDATA {
  int64_t CONTROLDX;
  int64_t CONTROLDY;
  uint32_t COLOR;
};

WIDGET_STRUCT_* LINEWIDGET_CREATE(std::string_view name, int64_t x1, int64_t y1, int64_t x2, int64_t y2,
                                  uint32_t colour);
WIDGET_STRUCT_* CIRCLEWIDGET_CREATE(std::string_view name, int64_t x, int64_t y, int64_t radius, uint32_t colour,
                                    int64_t filled);
WIDGET_STRUCT_* CURVEWIDGET_CREATE(std::string_view name, int64_t x1, int64_t y1, int64_t controlx,
                                   int64_t controly, int64_t x2, int64_t y2, uint32_t colour);
void LINEWIDGET_RENDER(WIDGET_STRUCT_* w);
void CIRCLEWIDGET_RENDER(WIDGET_STRUCT_* w);
void CURVEWIDGET_RENDER(WIDGET_STRUCT_* w);
void LINEWIDGET_DESTROY(WIDGET_STRUCT_* w);
void CIRCLEWIDGET_DESTROY(WIDGET_STRUCT_* w);
void CURVEWIDGET_DESTROY(WIDGET_STRUCT_* w);
