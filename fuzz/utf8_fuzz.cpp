// The text decoder against an independent reference: a decoder written from
// the Unicode table of well-formed byte sequences (Table 3-7), which replaces
// each byte of an ill-formed sequence by one "?". Both must agree on every
// code point and every position.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "platform/text.h"

// Length of the well-formed sequence at p, 0 when the bytes there are not one.
static int REFERENCELENGTH(const uint8_t* p, size_t n) {
  struct Row { uint8_t lo0, hi0, lo1, hi1; int len; };
  static const Row rows[] = {
      {0x00, 0x7F, 0, 0, 1},       {0xC2, 0xDF, 0x80, 0xBF, 2}, {0xE0, 0xE0, 0xA0, 0xBF, 3},
      {0xE1, 0xEC, 0x80, 0xBF, 3}, {0xED, 0xED, 0x80, 0x9F, 3}, {0xEE, 0xEF, 0x80, 0xBF, 3},
      {0xF0, 0xF0, 0x90, 0xBF, 4}, {0xF1, 0xF3, 0x80, 0xBF, 4}, {0xF4, 0xF4, 0x80, 0x8F, 4},
  };
  for (const Row& r : rows) {
    if (p[0] < r.lo0 || p[0] > r.hi0) continue;
    if (static_cast<size_t>(r.len) > n) return 0;
    if (r.len == 1) return 1;
    if (p[1] < r.lo1 || p[1] > r.hi1) return 0;
    for (int i = 2; i < r.len; ++i)
      if (p[i] < 0x80 || p[i] > 0xBF) return 0;
    return r.len;
  }
  return 0;
}

static int64_t REFERENCEVALUE(const uint8_t* p, int len) {
  if (len == 1) return p[0];
  int64_t v = p[0] & (0xFF >> (len + 1));
  for (int i = 1; i < len; ++i) v = (v << 6) | (p[i] & 0x3F);
  return v;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  int64_t pos = 0;
  size_t ref = 0;
  while (ref < size) {
    const int len = REFERENCELENGTH(data + ref, size - ref);
    const int64_t expected = len ? REFERENCEVALUE(data + ref, len) : '?';
    const size_t next = ref + static_cast<size_t>(len ? len : 1);
    const int64_t got = BACKEND_READUTF8CODEPOINT(text, &pos);
    if (got != expected || pos != static_cast<int64_t>(next)) std::abort();
    ref = next;
  }
  int64_t end = pos;
  if (BACKEND_READUTF8CODEPOINT(text, &end) != 0 || end != pos) std::abort();
  return 0;
}
