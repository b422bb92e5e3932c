// Measure equals paint for the label, over a byte stream that chooses the
// text, the wrap width, the line limit, the border and the alignment: the
// runs the render callback prints (the drawing record) must be as many as
// LABEL_GETRENDEREDLINECOUNT says, never more than the limit, and as wide and
// high as LABEL_GETTEXTSIZE says. Shared by the property test and the label
// fuzz target; it needs the 10-pixel fixed font in face 0.
#pragma once
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "gui/widgets/label.h"
#include "gui/widgets/standardkinds.h"
#include "platform/drawrecord.h"

// Empty when every check held, else what failed.
inline std::string LABELPROPERTYRUN(const uint8_t* data, size_t size) {
  if (size < 5) return {};
  // A line limit of 7 asks for 257, one past the most the label keeps.
  const int64_t width = data[0] % 160, lines = data[1] % 8 == 7 ? LABEL_MAXLINES + 1 : data[1] % 8,
                border = data[2] % 3;
  const bool wrap = data[3] % 4 != 0, aligned = data[4] % 3 == 0;
  const int64_t halign = data[4] % 9 / 3;
  const std::string text(reinterpret_cast<const char*>(data + 5), std::min<size_t>(size - 5, 4096));
  WIDGET_STRUCT_* w = LABEL_CREATEWITHCOLOR("label", text, 0, 0, 0xFF112233u, 0);
  if (!w) return "no label";
  LABEL_SETWORDWRAP(w, wrap ? width : 0, lines);
  (void)LABEL_SETBORDERSTYLE(w, border);  // random styles may be refused: the property compares what follows
  if (border) w->WIDTH = width;
  w->HEIGHT = 1000;
  // Random styles may be refused: the property compares what follows.
  if (aligned) (void)LABEL_SETALIGNMENT(w, halign, 0);
  const auto* d = static_cast<const LABELDATA*>(w->DATA);
  const std::string stored(GUITEXT_VIEW(d->TEXT));
  const int64_t count = LABEL_GETRENDEREDLINECOUNT(w);
  int64_t tw = 0, th = 0;
  const bool sized = LABEL_GETTEXTSIZE(w, &tw, &th);
  DRAWRECORD_START();
  LABEL_RENDER(w);
  DRAWRECORD_STOP();
  std::vector<std::string> printed;
  for (const DRAWRECORDENTRY& e : DRAWRECORD_LOG())
    if (e.CALL.rfind("BACKEND_PRINT", 0) == 0) printed.push_back(e.TEXT);
  // Wrapped text keeps a limit of 1..256 lines; unwrapped text has none.
  const int64_t limit = d->MAXLINES >= 1 ? d->MAXLINES : LABEL_MAXLINES;
  // The height is 1000: a border is painted when the width leaves room inside it.
  const bool painted = !border || w->WIDTH > 4;
  std::string fault;
  if (d->MAXLINES < 0 || d->MAXLINES > LABEL_MAXLINES) fault = "a line limit past the most the label keeps";
  else if (count > limit) fault = "more lines than the limit";
  // An empty text is one empty run on the single-run path and no line.
  if (fault.empty() && painted && !(d->ALIGNED && w->WIDTH < 1) && !stored.empty()) {
    if (static_cast<int64_t>(printed.size()) != count) fault = "painted runs differ from the line count";
    int64_t widest = 0;
    for (const std::string& line : printed) widest = std::max(widest, LABEL_MEASURETEXTWIDTH(line, 0, 100));
    const int64_t inset = border ? 2 : 0;
    // A painted text always has room inside its border, so it has a size.
    if (fault.empty() && !sized) fault = "a painted text has no size";
    if (fault.empty() && tw != widest + 2 * inset) fault = "measured width differs from the painted width";
    if (fault.empty() && th != 16 * std::max<int64_t>(count, 1) + 2 * inset - 2)
      fault = "measured height differs from the painted lines";
  }
  STANDARDWIDGETS_DISPOSE(w);
  return fault;
}
