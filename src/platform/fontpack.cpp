// Font packs: "ZGF1" files of glyph records for any Unicode code points with
// their own line metrics, loaded into the font slots that the glyph lookup
// reads. The whole file is read into memory and checked completely before the
// slot is touched; a refused load (bad slot, unreadable file, size out of
// range, bad header or record, trailing bytes, no memory) keeps the slot's old
// pack and only counts a font generation. The system never writes the format.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "common/bytecodec.h"
#include "platform/text.h"

static constexpr int64_t HEADERSIZE = 20;
static constexpr int64_t RECORDHEAD = 14;
static constexpr int64_t MAXFILE = 67108864;       // 64 MiB
static constexpr int64_t MAXSTORAGE = 67108862;    // the bitmaps' in-memory bound
static constexpr int64_t MAXGLYPHS = 1111999;

// The reads below take bytes the loader has already bounds-checked.
int64_t BACKEND_FONTPACKREADU16(const uint8_t* bytes, int64_t* pos) {
  const int64_t v = BYTECODECLOADU16LE(bytes + *pos);
  *pos += 2;
  return v;
}

int64_t BACKEND_FONTPACKREADU32(const uint8_t* bytes, int64_t* pos) {
  const int64_t v = BYTECODECLOADU32LE(bytes + *pos);
  *pos += 4;
  return v;
}

int64_t BACKEND_FONTPACKREADS16(const uint8_t* bytes, int64_t* pos) {
  const int64_t v = BACKEND_FONTPACKREADU16(bytes, pos);
  return v >= 0x8000 ? v - 65536 : v;
}

static bool slotAcceptsPack(int64_t slot) { return slot >= 0 && slot < BACKEND_FONTSLOTCOUNT && slot != 5; }

static void freeSlot(FONTPACKSLOT& slot) {
  std::free(slot.GLYPHS);
  std::free(slot.BITMAPS);
  std::memset(&slot, 0, sizeof slot);
}

// Everything but the generation count: BACKEND_LOADFONTPACK counts once per
// call, whichever way the call ends.
static bool loadBytes(int64_t slotid, const uint8_t* bytes, int64_t size) {
  if (!slotAcceptsPack(slotid) || !bytes || size < HEADERSIZE || size > MAXFILE) return false;
  if (std::memcmp(bytes, "ZGF1", 4) != 0) return false;
  int64_t pos = 4;
  const int64_t version = BACKEND_FONTPACKREADU16(bytes, &pos);
  const int64_t headersize = BACKEND_FONTPACKREADU16(bytes, &pos);
  const int64_t count = BACKEND_FONTPACKREADU32(bytes, &pos);
  const int64_t lineheight = BACKEND_FONTPACKREADU16(bytes, &pos);
  const int64_t ascent = BACKEND_FONTPACKREADU16(bytes, &pos);
  const int64_t pointsize = BACKEND_FONTPACKREADU16(bytes, &pos);
  if (version != 1 || headersize != HEADERSIZE || count < 1 || count > MAXGLYPHS || lineheight < 1 ||
      lineheight > 1024 || ascent > 1024 || pointsize < 1 || pointsize > 255)
    return false;

  // Checking pass: every record whole, in range and in order, before any
  // memory is taken for the slot.
  int64_t storage = 0, coverage = 0, previous = -1;
  pos = headersize;
  for (int64_t i = 0; i < count; ++i) {
    if (size - pos < RECORDHEAD) return false;
    const int64_t cp = BACKEND_FONTPACKREADU32(bytes, &pos);
    const int64_t w = BACKEND_FONTPACKREADU16(bytes, &pos);
    const int64_t h = BACKEND_FONTPACKREADU16(bytes, &pos);
    pos += 6;  // advance and bearings: any value
    if (cp < 32 || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF) || (cp >= 127 && cp <= 159)) return false;
    if (w > 255 || h > 255 || (i > 0 && cp <= previous)) return false;
    const int64_t area = w * h;
    if (size - pos < area || area > MAXSTORAGE || storage + area > MAXSTORAGE) return false;
    storage += area + 2;
    coverage += area;
    previous = cp;
    pos += area;
  }
  if (pos != size) return false;

  // The bitmap buffer holds the glyph records first and their coverage after
  // them, so the records stay aligned and the slot takes two allocations.
  FONTPACKGLYPH* glyphs = static_cast<FONTPACKGLYPH*>(std::calloc(static_cast<size_t>(count), sizeof(FONTPACKGLYPH)));
  uint8_t* bitmaps = static_cast<uint8_t*>(
      std::calloc(static_cast<size_t>(count) * sizeof(FONTCHARDATA) + static_cast<size_t>(coverage) + 1, 1));
  if (!glyphs || !bitmaps) {
    std::free(glyphs);
    std::free(bitmaps);
    return false;
  }
  FONTCHARDATA* records = reinterpret_cast<FONTCHARDATA*>(bitmaps);
  uint8_t* pixels = bitmaps + static_cast<size_t>(count) * sizeof(FONTCHARDATA);
  const FONTPACKGLYPH* ascii[95] = {};
  pos = headersize;
  for (int64_t i = 0; i < count; ++i) {
    FONTPACKGLYPH& g = glyphs[i];
    g.CODEPOINT = BACKEND_FONTPACKREADU32(bytes, &pos);
    const int64_t w = BACKEND_FONTPACKREADU16(bytes, &pos);
    const int64_t h = BACKEND_FONTPACKREADU16(bytes, &pos);
    g.ADVANCE = BACKEND_FONTPACKREADU16(bytes, &pos);
    g.BEARINGX = BACKEND_FONTPACKREADS16(bytes, &pos);
    g.BEARINGY = BACKEND_FONTPACKREADS16(bytes, &pos);
    records[i].WIDTH = static_cast<uint8_t>(w);
    records[i].HEIGHT = static_cast<uint8_t>(h);
    records[i].COVERAGE = pixels;
    if (w * h > 0) std::memcpy(pixels, bytes + pos, static_cast<size_t>(w * h));
    pixels += w * h;
    pos += w * h;
    g.BITMAP = &records[i];
    if (g.CODEPOINT >= 32 && g.CODEPOINT <= 126) ascii[g.CODEPOINT - 32] = &g;
  }

  FONTPACKSLOT& slot = BACKEND_FONTPACKS[slotid];
  freeSlot(slot);
  slot.GLYPHS = glyphs;
  slot.BITMAPS = bitmaps;
  slot.GLYPHCOUNT = count;
  slot.LINEHEIGHT = lineheight;
  slot.ASCENT = ascent;
  slot.POINTSIZE = pointsize;
  for (int i = 0; i < 95; ++i) slot.ASCIIGLYPHS[i] = ascii[i];
  return true;
}

bool BACKEND_LOADFONTPACKBYTES(int64_t slot, const uint8_t* bytes, int64_t size) {
  ++BACKEND_FONTGENERATION;
  return loadBytes(slot, bytes, size);
}

bool BACKEND_LOADFONTPACK(int64_t slot, const char* path) {
  ++BACKEND_FONTGENERATION;
  if (!slotAcceptsPack(slot) || !path || !*path) return false;
  std::FILE* file = std::fopen(path, "rb");
  if (!file) return false;
  long size = -1;
  if (std::fseek(file, 0, SEEK_END) == 0) size = std::ftell(file);
  if (size < HEADERSIZE || size > MAXFILE || std::fseek(file, 0, SEEK_SET) != 0) {
    std::fclose(file);
    return false;
  }
  uint8_t* bytes = static_cast<uint8_t*>(std::calloc(static_cast<size_t>(size), 1));
  const bool read = bytes && std::fread(bytes, 1, static_cast<size_t>(size), file) == static_cast<size_t>(size);
  std::fclose(file);
  const bool loaded = read && loadBytes(slot, bytes, size);
  std::free(bytes);
  return loaded;
}

void BACKEND_CLEARFONTPACKS() {
  ++BACKEND_FONTGENERATION;
  for (FONTPACKSLOT& slot : BACKEND_FONTPACKS) freeSlot(slot);
}
