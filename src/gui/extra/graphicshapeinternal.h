// What the graphic shape's three files share: the drawing of one shape from
// its record, used by the render callback and by drawing without a widget.
#pragma once
#include <cstdint>
#include <string_view>

#include "gui/extra/graphicshape.h"

// Draws the shape of the record in the box (x, y, w, h); `text` stands for
// the record's TEXT and `focused` says whether the focus mark and caret may
// show.
void graphicShapeDraw(int64_t x, int64_t y, int64_t w, int64_t h, const GRAPHICSHAPEDATA& d, std::string_view text,
                      bool focused);
