// The two- and three-line label splits (see labelwrap.h).
#include "client/operations/labelwrap.h"

#include "client/presentation/widgetaccess.h"
#include "gui/widgets/label.h"

static std::string_view trimSpaces(std::string_view s) {
  while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  return s;
}

// Where a line of a text longer than the width ends: at the last space
// within the width (from position 2 on, positions counting from 1), else
// after the last whole character that fits.
static size_t breakPosition(std::string_view work, int64_t width) {
  const size_t w = static_cast<size_t>(width);
  for (size_t p = w; p >= 2; --p)
    if (work[p - 1] == ' ') return p;
  const size_t cut = static_cast<size_t>(CLIENTCUTLENGTH(work, width));
  return cut == 0 ? w : cut;  // 0 only when the text starts with a sequence longer than the width
}

// The two pieces of a trimmed text longer than the width, before the second
// is cut to fit.
static void splitTwo(std::string_view work, int64_t width, std::string& first, std::string& second) {
  const size_t w = static_cast<size_t>(width);
  // Positions count from 1: the character at position p is work[p - 1].
  for (size_t p = w; p >= w / 2 + 1; --p) {
    if (work[p - 1] == '|') {
      first = trimSpaces(work.substr(0, p - 1));
      second = trimSpaces(work.substr(p));
      return;
    }
  }
  const size_t cut = breakPosition(work, width);
  first = trimSpaces(work.substr(0, cut));
  second = trimSpaces(work.substr(cut));
}

// The bytes of the longest front of the text, in whole characters, that
// fits the room in the face, with the space that may follow it.
static int64_t fittingBytes(std::string_view text, int64_t room, int64_t font, int64_t scale) {
  size_t fit = 0;
  for (size_t next = 1; next <= text.size(); ++next) {
    if (next < text.size() && (static_cast<unsigned char>(text[next]) & 0xC0) == 0x80) continue;
    if (LABEL_MEASURETEXTWIDTH(text.substr(0, next), font, scale) > room) break;
    fit = next;
  }
  // A space after what fits is a break, and takes no room.
  if (fit < text.size() && text[fit] == ' ') fit += 1;
  return static_cast<int64_t>(fit);
}

static std::string fitRoom(std::string line, int64_t room, int64_t font, int64_t scale) {
  if (LABEL_MEASURETEXTWIDTH(line, font, scale) <= room) return line;
  return LABEL_ELLIPSIZETEXT(line, room, font, scale);
}

void CLIENTWRAPLABELTEXT(std::string_view text, int64_t width, std::string& first, std::string& second) {
  first.clear();
  second.clear();
  if (width <= 3) return;
  const std::string_view work = trimSpaces(text);
  if (work.size() <= static_cast<size_t>(width)) {
    first = work;
    return;
  }
  splitTwo(work, width, first, second);
  if (second.size() > static_cast<size_t>(width)) second = CLIENTCUTTEXT(second, width - 3) + "...";
}

void CLIENTWRAPLABELTOROOM(std::string_view text, int64_t room, int64_t font, int64_t scale, std::string& first,
                           std::string& second) {
  first.clear();
  second.clear();
  const std::string_view work = trimSpaces(text);
  const int64_t width = fittingBytes(work, room, font, scale);
  if (width <= 3) return;
  if (work.size() <= static_cast<size_t>(width)) {
    first = work;
    return;
  }
  splitTwo(work, width, first, second);
  second = fitRoom(second, room, font, scale);
}

void CLIENTTAKEWRAPPEDLINE(std::string& text, int64_t limit, std::string& line) {
  line.clear();
  text = std::string(trimSpaces(text));
  if (limit <= 3 || text.empty()) return;
  const size_t w = static_cast<size_t>(limit);
  if (text.size() <= w) {
    line.swap(text);
    return;
  }
  const size_t cut = breakPosition(text, limit);
  line = trimSpaces(std::string_view(text).substr(0, cut));
  text = std::string(trimSpaces(std::string_view(text).substr(cut)));
}

void CLIENTWRAPTHREELABELTEXT(std::string text, int64_t width, std::string& first, std::string& second,
                              std::string& third) {
  CLIENTTAKEWRAPPEDLINE(text, width, first);
  CLIENTTAKEWRAPPEDLINE(text, width, second);
  CLIENTTAKEWRAPPEDLINE(text, width, third);
  if (!text.empty() && third.size() > 2) third = CLIENTCUTTEXT(third, width - 3) + "...";
}

void CLIENTWRAPTHREELABELTOROOM(std::string text, int64_t room, int64_t font, int64_t scale, std::string& first,
                                std::string& second, std::string& third) {
  std::string* lines[] = {&first, &second, &third};
  for (std::string* line : lines) {
    text = std::string(trimSpaces(text));
    CLIENTTAKEWRAPPEDLINE(text, fittingBytes(text, room, font, scale), *line);
  }
  if (!text.empty() && third.size() > 2) third = LABEL_ELLIPSIZETEXT(third, room, font, scale);
}
