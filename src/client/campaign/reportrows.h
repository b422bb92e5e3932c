// What the briefing, the debrief and the campaign side panel share when they
// fill their label rows: a caption set only when it changed, so that an
// unchanged report costs no text work, and the two- and three-row splits
// written into rows. Internal to the campaign screens' helpers.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "client/operations/labelwrap.h"
#include "client/presentation/widgetaccess.h"
#include "gui/core/widget.h"
#include "gui/widgets/label.h"

namespace campaignrows {

// SETLABELCAPTION, skipped when the label already shows the text.
inline void setCaption(std::string_view id, std::string_view text) {
  const WIDGET_STRUCT_* w = GUI_FINDWIDGET(id);
  if (!w || (LABEL_ISLABEL(w) && LABEL_GETTEXT(w) == text)) return;
  SETLABELCAPTION(id, text);
}

inline void setTwoRows(std::string_view first, std::string_view second, std::string_view text, int64_t width) {
  std::string a, b;
  CLIENTWRAPLABELTEXT(text, width, a, b);
  setCaption(first, a);
  setCaption(second, b);
}

inline void setThreeRows(std::string_view first, std::string_view second, std::string_view third,
                         std::string_view text, int64_t width) {
  std::string a, b, c;
  CLIENTWRAPTHREELABELTEXT(std::string(text), width, a, b, c);
  setCaption(first, a);
  setCaption(second, b);
  setCaption(third, c);
}

}  // namespace campaignrows
