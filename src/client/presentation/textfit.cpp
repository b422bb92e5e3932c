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

namespace {

// A label whose caption is a kept message, with the room it was last
// fitted to.
struct CAUSELABEL {
  std::string ID, MESSAGE, FITTED;
  int64_t ROOM = -1, LINES = -1, FONT = -1, SCALE = -1;
  bool USED = false;
};
CAUSELABEL CAUSELABELS[CLIENTCAUSELABELCAPACITY];

// The room the label lays its caption out in: its wrap, or without one the
// canvas to the right of it on one line, where the label's own cut falls.
void roomOf(const WIDGET_STRUCT_* w, const LABELDATA& d, int64_t& room, int64_t& lines) {
  if (d.WORDWRAP && w->WIDTH > 0) {
    room = w->WIDTH;
    lines = d.MAXLINES >= 1 ? d.MAXLINES : LABEL_MAXLINES;
    return;
  }
  const WIDGET_STRUCT_* parent = w->PARENT;
  room = canvasWidth() - (w->X + (parent ? parent->ABSX + parent->CLIENTINSETS[0] : 0));
  lines = 1;
}

// Fits the entry's message to the label's room when the room changed (or
// `force`), and sets the caption when it differs from what is shown.
void refit(CAUSELABEL& e, const WIDGET_STRUCT_* w, bool force) {
  const LABELDATA& d = *static_cast<const LABELDATA*>(w->DATA);
  int64_t room = 0, lines = 0;
  roomOf(w, d, room, lines);
  if (force || room != e.ROOM || lines != e.LINES || d.FONT != e.FONT || d.SCALEPERCENT != e.SCALE) {
    e.ROOM = room, e.LINES = lines, e.FONT = d.FONT, e.SCALE = d.SCALEPERCENT;
    e.FITTED = fitCause(e.MESSAGE, room, lines, d.FONT, d.SCALEPERCENT);
  }
  if (GUITEXT_VIEW(d.TEXT) != e.FITTED) SETLABELCAPTION(e.ID, e.FITTED);
}

const WIDGET_STRUCT_* causeLabel(std::string_view id) {
  const WIDGET_STRUCT_* w = GUI_FINDWIDGET(id);
  return w && LABEL_ISLABEL(w) && w->DATA ? w : nullptr;
}

}  // namespace

void CLIENTFITLABELCAUSE(std::string_view id, std::string_view message) {
  const WIDGET_STRUCT_* w = causeLabel(id);
  if (!w) return;
  CAUSELABEL* free = nullptr;
  for (CAUSELABEL& e : CAUSELABELS) {
    if (e.USED && e.ID == id) {
      const bool changed = e.MESSAGE != message;
      if (changed) e.MESSAGE = message;
      refit(e, w, changed);
      return;
    }
    if (!e.USED && !free) free = &e;
  }
  if (!free) {
    // Every place is taken: fitted once, to the room it has now.
    int64_t room = 0, lines = 0;
    const LABELDATA& d = *static_cast<const LABELDATA*>(w->DATA);
    roomOf(w, d, room, lines);
    SETLABELCAPTION(id, fitCause(message, room, lines, d.FONT, d.SCALEPERCENT));
    return;
  }
  free->USED = true;
  free->ID = id;
  free->MESSAGE = message;
  refit(*free, w, true);
}

void CLIENTREFITLABELCAUSES() {
  for (CAUSELABEL& e : CAUSELABELS) {
    if (!e.USED) continue;
    const WIDGET_STRUCT_* w = causeLabel(e.ID);
    // A caption set since by other means (a screen clearing its status)
    // is the label's own again.
    if (!w || GUITEXT_VIEW(static_cast<const LABELDATA*>(w->DATA)->TEXT) != e.FITTED) {
      e = CAUSELABEL{};
      continue;
    }
    refit(e, w, false);
  }
}

int64_t CLIENTFITCAUSELINES(std::string_view message, int64_t room, int64_t font, std::string* lines, int64_t count) {
  for (int64_t i = 0; i < count; ++i) lines[i].clear();
  if (room <= 0 || count < 1 || message.empty()) return 0;
  const std::string fitted = fitCause(message, room, count, font, 100);
  // The label's own walk: a break at each line end, a wrap at the last
  // break character that fits, the spaces after a wrap skipped, and the
  // last line cut with "..." when text is left over.
  int64_t n = 0;
  std::string_view rest = fitted;
  while (!rest.empty() && n < count) {
    std::string_view line;
    LABEL_TAKELINE(&rest, &line);
    do {
      const int64_t k = std::max<int64_t>(1, LABEL_FITCHARACTERCOUNT(line, room, font, 100));
      std::string_view piece = line.substr(0, static_cast<size_t>(std::min<int64_t>(k, static_cast<int64_t>(line.size()))));
      std::string_view whole = line;
      line.remove_prefix(piece.size());
      while (!line.empty() && (line.front() == ' ' || line.front() == '\t')) line.remove_prefix(1);
      while (!piece.empty() && piece.back() == ' ') piece.remove_suffix(1);
      if (n + 1 == count && (!line.empty() || !rest.empty())) {
        lines[n++] = LABEL_ELLIPSIZETEXT(whole, room, font, 100);
        return n;
      }
      lines[n++] = std::string(piece);
    } while (!line.empty() && n < count);
  }
  return n;
}
