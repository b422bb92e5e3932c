// The further widget kinds' shared creation step.
#include "gui/extra/extrawidget.h"

// Creates a widget and its record as one step: the caller gets both or null, and sets RENDER and
// DESTROY itself.
WIDGET_STRUCT_* extraCreateWidget(std::string_view name, int64_t x, int64_t y, int64_t width, int64_t height,
                                  size_t recordbytes) {
  WIDGET_STRUCT_* w = GUI_CREATENAMEDWIDGET(name, x, y, width, height);
  void* record = w ? GUI_ALLOCATE(recordbytes) : nullptr;
  if (!record) {
    // Here w is null when the widget itself failed; the discard accepts that.
    extraDiscardWidget(w);
    return nullptr;
  }
  w->DATA = record;
  w->VISIBLE = -1;
  w->ENABLED = -1;
  return w;
}

void extraDiscardWidget(WIDGET_STRUCT_* w) {
  if (!w) return;
  GUI_RELEASE(w->DATA);
  GUI_FREEUNREGISTEREDWIDGET(w);
}
