// One line of text fitted to a width with "...".
#include "gui/core/fittext.h"

#include <vector>

#include "gui/core/wide.h"
#include "platform/text.h"

std::string GUI_FITTEXT(std::string_view text, int64_t width) {
  if (width <= 0) return std::string();
  GUIWIDE textwidth = BACKEND_GETTEXTWIDTH(text);
  if (textwidth <= width) return std::string(text);
  std::string_view ellipsis = "...";
  while (!ellipsis.empty() && BACKEND_GETTEXTWIDTH(ellipsis) > width) ellipsis.remove_suffix(1);
  const GUIWIDE ellipsiswidth = BACKEND_GETTEXTWIDTH(ellipsis);
  // Where each character begins, so that whole characters are dropped from
  // the end; a text's width is the sum of its characters' advances.
  std::vector<int64_t> starts;
  for (int64_t pos = 0; pos < static_cast<int64_t>(text.size());) {
    starts.push_back(pos);
    const int64_t before = pos;
    BACKEND_READUTF8CODEPOINT(text, &pos);
    if (pos <= before) pos = before + 1;
  }
  std::string_view kept = text;
  while (!kept.empty() && textwidth + ellipsiswidth > width) {
    const int64_t from = starts.back();
    starts.pop_back();
    textwidth -= BACKEND_GETTEXTWIDTH(kept.substr(static_cast<size_t>(from)));
    kept = kept.substr(0, static_cast<size_t>(from));
  }
  std::string out(kept);
  out += ellipsis;
  return out;
}
