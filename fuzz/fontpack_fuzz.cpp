// The font pack loader over arbitrary bytes: it must refuse or load without
// a fault, a refusal must leave the slot exactly as it was, and a loaded pack
// must answer lookups for every glyph it holds inside its own buffers, each
// glyph's bitmap the bytes its record has in the file.
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "platform/text.h"
#include "decodemark.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static bool ready = false;
  if (!ready) {
    FONT_INIT_POINTERS();
    ready = true;
  }
  BACKEND_CLEARFONTPACKS();
  // Slots 0 and 7 have second roles in the lookup; 12 is a plain face. Each
  // holds a one-glyph pack first, so a refusal has something to keep.
  static const int64_t slots[3] = {0, 7, 12};
  const int64_t slot = slots[size % 3];
  static const uint8_t old[35] = {'Z', 'G', 'F', '1', 1, 0, 20, 0, 1, 0, 0, 0, 16, 0, 12, 0, 11, 0, 0, 0,
                                  'A', 0, 0, 0, 1, 0, 1, 0, 5, 0, 0, 0, 0, 0, 200};
  if (!BACKEND_LOADFONTPACKBYTES(slot, old, sizeof old)) std::abort();
  FONTPACKSLOT before;
  std::memcpy(&before, &BACKEND_FONTPACKS[slot], sizeof before);
  const bool loaded = BACKEND_LOADFONTPACKBYTES(slot, data, static_cast<int64_t>(size));
  if (!loaded) {
    if (std::memcmp(&before, &BACKEND_FONTPACKS[slot], sizeof before) != 0) std::abort();
    if (BACKEND_FONTGLYPH(slot, 'A')->COVERAGE[0] != 200) std::abort();
    return 0;
  }
  FUZZNOTEDECODED();
  const FONTPACKSLOT& s = BACKEND_FONTPACKS[slot];
  // Each glyph's bitmap is read whole (inside its buffer) and holds its
  // record's coverage bytes of the file, the records in file order after
  // the 20-byte header, each a 14-byte head and then its bitmap, up to the
  // file's end.
  size_t at = 20;
  for (int64_t i = 0; i < s.GLYPHCOUNT; ++i) {
    const FONTPACKGLYPH& g = s.GLYPHS[i];
    if (BACKEND_FONTPACKFIND(slot, g.CODEPOINT) != &g) std::abort();
    const FONTCHARDATA* b = g.BITMAP;
    const size_t area = static_cast<size_t>(b->WIDTH) * static_cast<size_t>(b->HEIGHT);
    at += 14;
    if (at > size || area > size - at || (area > 0 && std::memcmp(b->COVERAGE, data + at, area) != 0)) std::abort();
    at += area;
    int64_t advance, bx, by;
    BACKEND_GETFONTGLYPH(slot, g.CODEPOINT, &advance, &bx, &by);
  }
  if (at != size) std::abort();
  BACKEND_GETTEXTWIDTHFONT(std::string_view(reinterpret_cast<const char*>(data), size), slot);
  return 0;
}
