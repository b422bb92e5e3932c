// The render pass: every effectively visible widget painted in list order,
// first the desktop layer (widgets outside every window), then the window
// layer, then the software cursor. Each widget paints under its clipping
// ancestors' clip with its effective theme installed as CURRENT_THEME, and
// the focused widget gets the focus ring while the focus cue shows (the
// pass notes it in GUI_DRAWNFOCUS, which the keys act on). A
// top-level window that reports the whole clip painted opaque hides the
// desktop layer and every widget before it. The pass allocates nothing and
// leaves the clip stack and CURRENT_THEME as it found them.
#pragma once
#include <cstdint>

#include "gui/core/widget.h"

void GUI_RENDERALL();
void GUI_RENDERALLRESOLVED();
void GUI_RENDERDESKTOP();
void GUI_RENDERWINDOWS();
// Layer 0 is the desktop layer; any other value the window layer.
void GUI_RENDERLAYER(int64_t layer);
WIDGET_STRUCT_* GUI_FINDOPAQUECOVER(int64_t cx, int64_t cy, int64_t cw, int64_t ch, int64_t width, int64_t height);
[[nodiscard]] bool GUI_GETWIDGETRENDERCLIP(WIDGET_STRUCT_* w, int64_t* x, int64_t* y, int64_t* width, int64_t* height,
                             int64_t areawidth, int64_t areaheight);
[[nodiscard]] bool GUI_GETRETAINEDPAINTBOUNDS(WIDGET_STRUCT_* w, int64_t* x, int64_t* y, int64_t* width, int64_t* height);
void GUI_SETRENDERBOUNDSHANDLER(WIDGET_STRUCT_* w, WIDGETBOUNDSPROC hook);
void GUI_SETOPAQUERENDERBOUNDSHANDLER(WIDGET_STRUCT_* w, WIDGETBOUNDSPROC hook);

void GUI_DRAWLINE(int64_t x1, int64_t y1, int64_t x2, int64_t y2, uint32_t colour);
void GUI_DRAWRECT(int64_t x, int64_t y, int64_t width, int64_t height, uint32_t colour, bool filled);
void GUI_DRAWCIRCLE(int64_t x, int64_t y, int64_t radius, uint32_t colour, bool filled);
void GUI_DRAWCURVE(int64_t x0, int64_t y0, int64_t cx, int64_t cy, int64_t x1, int64_t y1, uint32_t colour);
