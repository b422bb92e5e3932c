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
// the caller is in, eight at a time. The marks are fixed for each state, so
// each state's test of a word is compiled on its own, without a loop.
template <char... MARKS>
int64_t skipPlain(const char* bytes, int64_t p, int64_t to) {
  while (to - p >= 8) {
    uint64_t word;
    std::memcpy(&word, bytes + p, 8);
    if ((bytesEqual(word, MARKS) | ...)) break;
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
  // the range's bytes are read in place: a scan passes every byte of a
  // full metrics pass, and a call for each would cost more than the test
  const char* bytes = text.data();
  bool b = block != 0;
  // A string never outlives its line, so a range that begins a line begins
  // outside any string whatever it is handed.
  bool s = instring != 0 && !(from == 0 || isBreak(bytes[from - 1]));
  // Only the marks that can change each state stop the scan; runs of other
  // bytes are passed over a word at a time.
  int64_t p = from;
  while (p < to) {
    p = b   ? skipPlain<'\''>(bytes, p, to)
        : s ? skipPlain<'"', '\n', '\r'>(bytes, p, to)
            : skipPlain<'"', '\'', '/'>(bytes, p, to);
    if (p >= to) break;
    const char c = bytes[p];
    if (b) {
      if (c == '\'' && p + 1 < to && bytes[p + 1] == '/') {
        b = false;
        p += 2;
      } else {
        ++p;
      }
    } else if (s) {
      if (c == '"' && p + 1 < to && bytes[p + 1] == '"') {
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
      p = skipPlain<'\n', '\r'>(bytes, p, to);
      while (p < to && !isBreak(bytes[p])) ++p;
    } else if (c == '/' && p + 1 < to && bytes[p + 1] == '\'') {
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
