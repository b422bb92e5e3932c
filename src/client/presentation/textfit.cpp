// Fitting a text to its room: one-line cuts, a label's room, and a cause
// kept whole.
#include "client/presentation/textfit.h"

#include <algorithm>

#include "client/presentation/widgetaccess.h"
#include "gui/core/button.h"
#include "gui/core/widget.h"
#include "gui/widgets/label.h"
#include "platform/display.h"
#include "platform/text.h"

namespace {

// The line count the label's wrap makes, as the label lays its text out:
// a break at each line end, a wrap at the last break character that fits
// (or at a character), the spaces after a wrap skipped.
int64_t wrappedLines(std::string_view text, int64_t room, int64_t font, int64_t scale) {
  int64_t n = 0;
  std::string_view rest = text;
  while (!rest.empty()) {
    std::string_view line;
    LABEL_TAKELINE(&rest, &line);
    if (line.empty()) {
      ++n;
      continue;
    }
    while (!line.empty()) {
      const int64_t k = std::max<int64_t>(1, LABEL_FITCHARACTERCOUNT(line, room, font, scale));
      line.remove_prefix(static_cast<size_t>(std::min<int64_t>(k, static_cast<int64_t>(line.size()))));
      while (!line.empty() && (line.front() == ' ' || line.front() == '\t')) line.remove_prefix(1);
      ++n;
    }
  }
  return n;
}

bool fits(std::string_view text, int64_t room, int64_t lines, int64_t font, int64_t scale) {
  return wrappedLines(text, room, font, scale) <= lines &&
         (lines > 1 || LABEL_MEASURETEXTWIDTH(text, font, scale) <= room);
}

// The byte where the part before the cause may be cut back to: the words
// before the file (up to its last "/"), so that the file's own name stays
// with its reason as long as there is room for it.
size_t nameStart(std::string_view head) {
  const size_t slash = head.find_last_of("/\\");
  return slash == std::string_view::npos ? head.size() : slash + 1;
}

std::string fitCause(std::string_view message, int64_t room, int64_t lines, int64_t font, int64_t scale) {
  if (room <= 0 || lines < 1 || fits(message, room, lines, font, scale)) return std::string(message);
  const size_t colon = message.rfind(": ");
  if (colon == std::string_view::npos || colon == 0) return std::string(message);
  const std::string_view head = message.substr(0, colon), cause = message.substr(colon);
  // First the middle of the path goes, then the front of the file's name,
  // then everything but the cause: the reason is what the player must read.
  const size_t name = nameStart(head);
  const std::string_view tail = head.substr(name);
  for (int64_t keep = static_cast<int64_t>(name); keep >= 0; --keep) {
    std::string candidate = CLIENTCUTTEXT(head, keep) + "..." + std::string(tail) + std::string(cause);
    if (fits(candidate, room, lines, font, scale)) return candidate;
  }
  for (size_t drop = 1; drop <= tail.size(); ++drop) {
    std::string candidate = "..." + std::string(tail.substr(drop)) + std::string(cause);
    if (fits(candidate, room, lines, font, scale)) return candidate;
  }
  // Not even the reason fits: the label's own cut ends it in "...".
  return "..." + std::string(cause.substr(2));
}

int64_t canvasWidth() {
  int64_t w = 0, h = 0;
  BACKEND_GETSIZE(&w, &h);
  return w;
}

}  // namespace

std::string CLIENTFITLINE(std::string_view text, int64_t room, int64_t font) {
  if (room <= 0) return "";
  if (BACKEND_GETTEXTWIDTHFONT(text, font) <= room) return std::string(text);
  return LABEL_ELLIPSIZETEXT(text, room, font, 100);
}

int64_t CLIENTWRAPPEDLINECOUNT(std::string_view text, int64_t room, int64_t font) {
  return wrappedLines(text, room, font, 100);
}

void CLIENTFITBUTTONCAPTION(std::string_view id, std::string_view text) {
  WIDGET_STRUCT_* w = GUI_FINDWIDGET(id);
  if (!w || !BUTTON_ISBUTTON(w)) return;
  const std::string fitted = CLIENTFITLINE(text, w->WIDTH - 2 * CLIENTBUTTONCAPTIONINSET, 0);
  if (BUTTON_GETTEXT(w) != fitted) SETBUTTONCAPTION(id, fitted);
}

void CLIENTPLACEFITTEDLABEL(std::string_view id, int64_t x, int64_t y, int64_t room, int64_t lines) {
  WIDGET_STRUCT_* w = GUI_FINDWIDGET(id);
  if (!w || !LABEL_ISLABEL(w)) return;
  // Where on the canvas x falls: a label inside a panel is placed from the
  // panel's inside.
  const WIDGET_STRUCT_* parent = w->PARENT;
  const int64_t left = x + (parent ? parent->ABSX + parent->CLIENTINSETS[0] : 0);
  const int64_t W = canvasWidth();
  const int64_t edge = W - left - std::min<int64_t>(std::max<int64_t>(left, 0), 16);
  if (room <= 0 || room > W - left) room = edge;
  CLIENTPLACEWRAPPEDLABEL(id, x, y, std::max<int64_t>(room, 8), lines);
}

std::string CLIENTFITCAUSE(std::string_view message, int64_t room, int64_t lines, int64_t font) {
  return fitCause(message, room, lines, font, 100);
}

void CLIENTFITLABELCAUSE(std::string_view id, std::string_view message) {
  const WIDGET_STRUCT_* w = GUI_FINDWIDGET(id);
  if (!w || !LABEL_ISLABEL(w) || !w->DATA) return;
  const LABELDATA& d = *static_cast<const LABELDATA*>(w->DATA);
  // The status is set every frame: the fit is worked out again only when
  // the message or the room changes.
  static std::string lastMessage, lastFitted;
  static int64_t lastRoom = -1, lastLines = -1, lastFont = -1, lastScale = -1;
  const int64_t room = d.WORDWRAP ? w->WIDTH : 0, lines = d.WORDWRAP ? d.MAXLINES : 1;
  if (message != lastMessage || room != lastRoom || lines != lastLines || d.FONT != lastFont ||
      d.SCALEPERCENT != lastScale) {
    lastMessage = message;
    lastRoom = room, lastLines = lines, lastFont = d.FONT, lastScale = d.SCALEPERCENT;
    lastFitted = fitCause(message, room, lines, d.FONT, d.SCALEPERCENT);
  }
  SETLABELCAPTION(id, lastFitted);
}
