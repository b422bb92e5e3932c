// The comment and string states of the dialect highlighter, carried over a
// byte range.
#include <algorithm>

#include "gui/textbox/textboxinternal.h"

namespace {
bool isBreak(char c) { return c == '\n' || c == '\r'; }
}  // namespace

int64_t TEXTBOX_VELMARSYNTAXSTATERANGE(std::string_view text, int64_t from, int64_t to, int64_t block,
                                       int64_t& instring) {
  const int64_t n = static_cast<int64_t>(text.size());
  from = std::clamp<int64_t>(from, 0, n);
  to = std::clamp<int64_t>(to, from, n);
  auto at = [&](int64_t i) { return text[static_cast<size_t>(i)]; };
  bool b = block != 0;
  // A string never outlives its line, so a range that begins a line begins
  // outside any string whatever it is handed.
  bool s = instring != 0 && !(from == 0 || isBreak(at(from - 1)));
  int64_t p = from;
  while (p < to) {
    const char c = at(p);
    if (b) {
      if (c == '\'' && p + 1 < to && at(p + 1) == '/') {
        b = false;
        p += 2;
      } else {
        ++p;
      }
    } else if (s) {
      if (c == '"' && p + 1 < to && at(p + 1) == '"') {
        p += 2;
      } else {
        if (c == '"' || isBreak(c)) s = false;
        ++p;
      }
    } else if (c == '"') {
      s = true;
      ++p;
    } else if (c == '\'') {
      while (p < to && !isBreak(at(p))) ++p;
    } else if (c == '/' && p + 1 < to && at(p + 1) == '\'') {
      b = true;
      p += 2;
    } else {
      ++p;
    }
  }
  instring = s ? -1 : 0;
  return b ? -1 : 0;
}

int64_t TEXTBOX_VELMARBLOCKCOMMENTRANGE(std::string_view text, int64_t from, int64_t to, int64_t block) {
  int64_t instring = 0;
  return TEXTBOX_VELMARSYNTAXSTATERANGE(text, from, to, block, instring);
}

int64_t TEXTBOX_VELMARBLOCKCOMMENTBEFORE(std::string_view text, int64_t position, int64_t block) {
  return TEXTBOX_VELMARBLOCKCOMMENTRANGE(text, 0, position, block);
}
