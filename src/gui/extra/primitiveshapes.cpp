// The line, circle and curve widgets: creation, painting, destruction.
#include "gui/extra/primitiveshapes.h"

#include "gui/extra/extrawidget.h"
#include "platform/draw.h"

namespace {

// The record of a widget whose destroy callback is `destroy`, or none.
template <typename RECORD>
RECORD* recordOf(const WIDGET_STRUCT_* w, WIDGETPROC destroy) {
  // The destroy callback doubles as the type tag, so the cast happens only for a widget of the
  // expected kind. A widget whose record is already released has null DATA and yields none as
  // well.
  return w && w->DESTROY == destroy && w->DATA ? static_cast<RECORD*>(w->DATA) : nullptr;
}

// A widget of the kind with its record, not registered.
template <typename RECORD>
WIDGET_STRUCT_* makeShape(std::string_view name, int64_t x, int64_t y, int64_t width, int64_t height,
                          WIDGETPROC render, WIDGETPROC destroy, RECORD** record) {
  WIDGET_STRUCT_* w = extraCreateWidget(name, x, y, width, height, sizeof(RECORD));
  if (!w) return nullptr;
  // The two callbacks give the widget its kind: until DESTROY is set, recordOf finds no record in
  // it. The record pointer is written only on success, so creators test the widget before using
  // it.
  w->RENDER = render;
  w->DESTROY = destroy;
  *record = static_cast<RECORD*>(w->DATA);
  return w;
}

void releaseRecord(WIDGET_STRUCT_* w) {
  // Clearing DATA after the release makes recordOf return none from then on, so a second destroy
  // or a late render does nothing. The widget itself is not freed here.
  GUI_RELEASE(w->DATA);
  w->DATA = nullptr;
}

}  // namespace

WIDGET_STRUCT_* LINEWIDGET_CREATE(std::string_view name, int64_t x1, int64_t y1, int64_t x2, int64_t y2,
                                  uint32_t colour) {
  LINEWIDGETDATA* d = nullptr;
  // The size is a signed offset: a line from (10, 20) to (4, 50) is stored as WIDTH -6 and HEIGHT
  // 30, and rendering adds them back to reach the end point.
  WIDGET_STRUCT_* w = makeShape(name, x1, y1, x2 - x1, y2 - y1, LINEWIDGET_RENDER, LINEWIDGET_DESTROY, &d);
  if (w) d->COLOR = colour;
  return w;
}

WIDGET_STRUCT_* CIRCLEWIDGET_CREATE(std::string_view name, int64_t x, int64_t y, int64_t radius, uint32_t colour,
                                    int64_t filled) {
  CIRCLEWIDGETDATA* d = nullptr;
  WIDGET_STRUCT_* w = makeShape(name, x, y, 2 * radius, 2 * radius, CIRCLEWIDGET_RENDER, CIRCLEWIDGET_DESTROY, &d);
  if (!w) return nullptr;
  d->RADIUS = radius;
  d->COLOR = colour;
  // Any non-zero flag is stored as -1; rendering tests only for non-zero.
  d->FILLED = filled ? -1 : 0;
  return w;
}

WIDGET_STRUCT_* CURVEWIDGET_CREATE(std::string_view name, int64_t x1, int64_t y1, int64_t controlx,
                                   int64_t controly, int64_t x2, int64_t y2, uint32_t colour) {
  CURVEWIDGETDATA* d = nullptr;
  WIDGET_STRUCT_* w = makeShape(name, x1, y1, x2 - x1, y2 - y1, CURVEWIDGET_RENDER, CURVEWIDGET_DESTROY, &d);
  if (!w) return nullptr;
  // An offset, not a position, so the control point follows when the widget moves: start x 10 and
  // control x 25 store 15.
  d->CONTROLDX = controlx - x1;
  d->CONTROLDY = controly - y1;
  d->COLOR = colour;
  return w;
}

void LINEWIDGET_RENDER(WIDGET_STRUCT_* w) {
  if (const auto* d = recordOf<LINEWIDGETDATA>(w, LINEWIDGET_DESTROY))
    BACKEND_LINE(w->ABSX, w->ABSY, w->ABSX + w->WIDTH, w->ABSY + w->HEIGHT, d->COLOR);
}

void CIRCLEWIDGET_RENDER(WIDGET_STRUCT_* w) {
  // The centre lies one radius in from the top-left corner: radius 5 at (10, 20) is drawn around
  // (15, 25). The radius comes from the record, so changing WIDTH or HEIGHT alone does not resize
  // the circle.
  if (const auto* d = recordOf<CIRCLEWIDGETDATA>(w, CIRCLEWIDGET_DESTROY))
    BACKEND_CIRCLE(w->ABSX + d->RADIUS, w->ABSY + d->RADIUS, d->RADIUS, d->COLOR, d->FILLED != 0);
}

void CURVEWIDGET_RENDER(WIDGET_STRUCT_* w) {
  if (const auto* d = recordOf<CURVEWIDGETDATA>(w, CURVEWIDGET_DESTROY))
    BACKEND_CURVE(w->ABSX, w->ABSY, w->ABSX + d->CONTROLDX, w->ABSY + d->CONTROLDY, w->ABSX + w->WIDTH,
                  w->ABSY + w->HEIGHT, d->COLOR);
}

void LINEWIDGET_DESTROY(WIDGET_STRUCT_* w) {
  if (recordOf<LINEWIDGETDATA>(w, LINEWIDGET_DESTROY)) releaseRecord(w);
}

void CIRCLEWIDGET_DESTROY(WIDGET_STRUCT_* w) {
  if (recordOf<CIRCLEWIDGETDATA>(w, CIRCLEWIDGET_DESTROY)) releaseRecord(w);
}

void CURVEWIDGET_DESTROY(WIDGET_STRUCT_* w) {
  if (recordOf<CURVEWIDGETDATA>(w, CURVEWIDGET_DESTROY)) releaseRecord(w);
}
