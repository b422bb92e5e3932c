// The two- and three-line label splits (see labelwrap.h).
#include "client/operations/labelwrap.h"

#include "client/presentation/widgetaccess.h"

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

void CLIENTWRAPLABELTEXT(std::string_view text, int64_t width, std::string& first, std::string& second) {
  first.clear();
  second.clear();
  if (width <= 3) return;
  const std::string_view work = trimSpaces(text);
  const size_t w = static_cast<size_t>(width);
  if (work.size() <= w) {
    first = work;
    return;
  }
  bool split = false;
  // Positions count from 1: the character at position p is work[p - 1].
  for (size_t p = w; p >= w / 2 + 1; --p) {
    if (work[p - 1] == '|') {
      first = trimSpaces(work.substr(0, p - 1));
      second = trimSpaces(work.substr(p));
      split = true;
      break;
    }
  }
  if (!split) {
    const size_t cut = breakPosition(work, width);
    first = trimSpaces(work.substr(0, cut));
    second = trimSpaces(work.substr(cut));
  }
  if (second.size() > w) second = CLIENTCUTTEXT(second, width - 3) + "...";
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
