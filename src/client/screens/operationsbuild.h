// The creation steps the operations screen's widget files share: each
// widget is created at its design position and registered at once.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "gui/core/button.h"
#include "gui/core/widget.h"
#include "gui/widgets/label.h"
#include "gui/widgets/themeframe.h"

namespace operationsbuild {

inline void addWidget(WIDGET_STRUCT_* w) {
  if (w) GUI_ADDWIDGET(w);
}
// A filled frame and its outline over one rectangle: prefix + "_fill" and "_border".
inline void frame(std::string_view prefix, int64_t x, int64_t y, int64_t w, int64_t h, uint32_t fill,
                  uint32_t outline) {
  addWidget(THEMEFRAME_CREATE(std::string(prefix) + "_fill", x, y, w, h, fill, -1));
  addWidget(THEMEFRAME_CREATE(std::string(prefix) + "_border", x, y, w, h, outline, 0));
}
inline void label(std::string_view id, int64_t x, int64_t y, std::string_view text, uint32_t colour) {
  addWidget(LABEL_CREATE(id, text, x, y, colour, 0));
}
inline void button(std::string_view id, int64_t x, int64_t y, int64_t w, int64_t h, std::string_view caption) {
  addWidget(BUTTON_CREATE(id, caption, x, y, w, h, nullptr));
}

}  // namespace operationsbuild
