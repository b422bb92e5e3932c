// Two decoration kinds without input: the rectangle widget paints one box,
// outlined or filled, in a colour fixed at creation (backdrops, bands,
// swatches); the themed frame paints a filled box in its own colour or, when
// not filled, an outline in the current theme's colours: an outer outline,
// an inset inner outline and accent corner brackets.
#pragma once
#include <cstdint>
#include <string_view>

#include "gui/core/widget.h"

struct RECTWIDGETDATA {
  uint32_t COLOR;
  int64_t FILLED;  // kept as given; non-zero paints a filled box
};

struct THEMEFRAMEDATA {
  uint32_t COLOR;  // painted only while filled
  int64_t FILLED;  // -1 filled box, 0 styled outline
};

WIDGET_STRUCT_* RECTWIDGET_CREATE(std::string_view name, int64_t x, int64_t y, int64_t width, int64_t height,
                                  uint32_t colour, int64_t filled);
void RECTWIDGET_RENDER(WIDGET_STRUCT_* w);
void RECTWIDGET_DESTROY(WIDGET_STRUCT_* w);

WIDGET_STRUCT_* THEMEFRAME_CREATE(std::string_view name, int64_t x, int64_t y, int64_t width, int64_t height,
                                  uint32_t colour, int64_t filled);
void THEMEFRAME_SETCLASSICCOLOR(WIDGET_STRUCT_* w, uint32_t colour);
void THEMEFRAME_RENDER(WIDGET_STRUCT_* w);
void THEMEFRAME_DESTROY(WIDGET_STRUCT_* w);
void THEMEFRAME_DRAWSTYLEDOUTLINE(WIDGET_STRUCT_* w);
// Left, top, right and bottom are inclusive pixel edges; each arm covers
// length + 1 pixels, the corner included.
void THEMEFRAME_DRAWCORNERBRACKETS(int64_t left, int64_t top, int64_t right, int64_t bottom, int64_t length,
                                   uint32_t colour);
// The bracket arm length of a frame of that size.
int64_t THEMEFRAME_ARMLENGTH(int64_t width, int64_t height);
