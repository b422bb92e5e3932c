// The two- and three-line label splits (see labelwrap.h).
#include "client/operations/labelwrap.h"

#include "client/presentation/widgetaccess.h"

static std::string_view trimSpaces(std::string_view s) {
  while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  return s;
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
    size_t cut = 0;
    for (size_t p = w; p >= 2; --p) {
      if (work[p - 1] == ' ') {
        cut = p;
        break;
      }
    }
    // A first word longer than the width breaks after the last whole
    // character that fits.
    if (cut == 0) cut = static_cast<size_t>(CLIENTCUTLENGTH(work, width));
    if (cut == 0) cut = w;  // only when the text starts with a sequence longer than the width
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
  size_t cut = 0;
  for (size_t p = w; p >= 2; --p) {
    if (text[p - 1] == ' ') {
      cut = p;
      break;
    }
  }
  if (cut == 0) cut = static_cast<size_t>(CLIENTCUTLENGTH(text, limit));
  if (cut == 0) cut = w;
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
