// The comment and string states of the dialect highlighter, carried over a
// byte range.
#include <algorithm>

#include "gui/textbox/textboxinternal.h"

#include <cstring>

namespace {
bool isBreak(char c) { return c == '\n' || c == '\r'; }

constexpr uint64_t ONES = 0x0101010101010101ull, LOWS = 0x7F7F7F7F7F7F7F7Full;

// The 0x80 bit of every byte of the word that equals c (exact, also for
// bytes of 0x80 and more, which never match an ASCII c).
uint64_t bytesEqual(uint64_t word, char c) {
  const uint64_t x = word ^ (ONES * static_cast<unsigned char>(c));
  return ~(((x & LOWS) + LOWS) | x | LOWS);
}

// The first position from p below to whose byte is one of the marks, or
// the last eight bytes' start: the bytes passed are plain text in the state
// the caller is in, eight at a time.
int64_t skipPlain(std::string_view text, int64_t p, int64_t to, const char* marks, int count) {
  while (to - p >= 8) {
    uint64_t word;
    std::memcpy(&word, text.data() + p, 8);
    uint64_t hits = 0;
    for (int k = 0; k < count; ++k) hits |= bytesEqual(word, marks[k]);
    if (hits) break;
    p += 8;
  }
  return p;
}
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
  // The marks that can change each state; runs of other bytes are passed
  // over a word at a time.
  static const char outside[] = {'"', '\'', '/'}, inblock[] = {'\''}, instr[] = {'"', '\n', '\r'};
  int64_t p = from;
  while (p < to) {
    p = b ? skipPlain(text, p, to, inblock, 1) : s ? skipPlain(text, p, to, instr, 3) : skipPlain(text, p, to, outside, 3);
    if (p >= to) break;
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
      // a line comment: on to the line's end
      static const char breaks[] = {'\n', '\r'};
      p = skipPlain(text, p, to, breaks, 2);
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
