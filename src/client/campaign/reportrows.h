// What the briefing, the debrief and the campaign side panel share when they
// fill their label rows: a caption set only when it changed, so that an
// unchanged report costs no text work, and the two- and three-row splits
// written into rows, by the pixels the rows have. Internal to the campaign screens' helpers.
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

// The face and scale a row label paints in (the default face for a missing
// one).
inline void faceOf(std::string_view id, int64_t& font, int64_t& scale) {
  font = 0, scale = 100;
  const WIDGET_STRUCT_* w = GUI_FINDWIDGET(id);
  if (!w || !w->DATA || !LABEL_ISLABEL(w)) return;
  const LABELDATA* d = static_cast<const LABELDATA*>(w->DATA);
  font = d->FONT, scale = d->SCALEPERCENT;
}

// The rows split to `room` pixels in the first row's face.
inline void setTwoRows(std::string_view first, std::string_view second, std::string_view text, int64_t room) {
  int64_t font = 0, scale = 100;
  faceOf(first, font, scale);
  std::string a, b;
  CLIENTWRAPLABELTOROOM(text, room, font, scale, a, b);
  setCaption(first, a);
  setCaption(second, b);
}

inline void setThreeRows(std::string_view first, std::string_view second, std::string_view third,
                         std::string_view text, int64_t room) {
  int64_t font = 0, scale = 100;
  faceOf(first, font, scale);
  std::string a, b, c;
  CLIENTWRAPTHREELABELTOROOM(std::string(text), room, font, scale, a, b, c);
  setCaption(first, a);
  setCaption(second, b);
  setCaption(third, c);
}

// The pixels a row label has from its left edge to the panel's inner edge
// (`margin` in from the panel's right side); 0 when either is missing.
inline int64_t roomIn(std::string_view label, std::string_view panel, int64_t margin) {
  const WIDGET_STRUCT_* w = GUI_FINDWIDGET(label);
  const WIDGET_STRUCT_* p = GUI_FINDWIDGET(panel);
  if (!w || !p) return 0;
  return p->X + p->WIDTH - margin - w->X;
}

// The room of a row in the report's detail panel.
inline int64_t detailRoom(std::string_view label) { return roomIn(label, "campaign_report_detail_fill", 12); }

}  // namespace campaignrows
