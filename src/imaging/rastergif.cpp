// The GIF decoder: the block walk, the sub-block gatherer and the LZW
// decompressor. All intermediate arrays are vectors, released on every path.
#include <cstring>

#include "imaging/rastergif.h"

#include "imaging/rastergifinternal.h"
#include "imaging/rasterimage.h"
#include "imaging/rasterplatform.h"

namespace {

const char* const MESSAGE_SCREEN = "GIF logical screen descriptor is truncated";
const char* const MESSAGE_GLOBALTABLE = "GIF global color table is truncated";
const char* const MESSAGE_LABEL = "GIF extension label is truncated";
const char* const MESSAGE_CONTROLTRUNCATED = "GIF graphics-control extension is truncated";
const char* const MESSAGE_CONTROLMALFORMED = "GIF graphics-control extension is malformed";
const char* const MESSAGE_CONTROLTERMINATOR = "GIF graphics-control terminator is missing";
const char* const MESSAGE_EXTENSIONLIST = "GIF extension sub-block list is truncated";
const char* const MESSAGE_EXTENSIONBLOCK = "GIF extension sub-block extends beyond the file";
const char* const MESSAGE_DESCRIPTOR = "GIF image descriptor is truncated";
const char* const MESSAGE_RECTANGLE = "GIF image rectangle lies outside its logical screen";
const char* const MESSAGE_LOCALTABLE = "GIF local color table is truncated";
const char* const MESSAGE_NOTABLE = "GIF image has no color table";
const char* const MESSAGE_CODESIZEMISSING = "GIF LZW code size is missing";
const char* const MESSAGE_DATALIST = "GIF data sub-block list is truncated";
const char* const MESSAGE_DATABLOCK = "GIF data sub-block extends beyond the file";
const char* const MESSAGE_NODATA = "GIF image has no compressed pixel data";
const char* const MESSAGE_CODESIZE = "GIF has an unsupported LZW minimum code size";
const char* const MESSAGE_CODESRANOUT = "GIF LZW stream ended before all pixels were decoded";
const char* const MESSAGE_FIRSTCODE = "GIF LZW stream begins with an invalid code";
const char* const MESSAGE_UNDEFINEDCODE = "GIF LZW stream references an undefined code";
const char* const MESSAGE_PIXELCOUNT = "GIF LZW stream produced the wrong pixel count";
const char* const MESSAGE_UNKNOWNBLOCK = "GIF contains an unknown top-level block";
const char* const MESSAGE_NOFRAME = "GIF contains no image frame";
const char* const MESSAGE_NOCANVAS = "unable to allocate the GIF pixel buffer";
const char* const MESSAGE_BADCANVAS = "the graphics layer returned an invalid GIF pixel buffer";
const char* const MESSAGE_MISSINGENTRY = "GIF pixel references a missing palette entry";

constexpr int64_t TABLESIZE = 4096;
constexpr int64_t NOTRANSPARENCY = -1;

bool fail(std::string* error, const char* message) {
  if (error) *error = message;
  return false;
}

int64_t readTable(const uint8_t* bytes, int64_t position, int64_t entries, uint32_t* palette) {
  for (int64_t i = 0; i < entries; ++i) {
    const uint8_t* rgb = bytes + position + 3 * i;
    palette[i] = 0xFF000000u | uint32_t(rgb[0]) << 16 | uint32_t(rgb[1]) << 8 | rgb[2];
  }
  return entries;
}

}  // namespace

int64_t RASTERGIF_READCODE(const uint8_t* data, int64_t length, int64_t* bitPosition, int64_t width) {
  const int64_t position = *bitPosition;
  if (width < 2 || width > 12 || position < 0 || length * 8 - position < width) return -1;
  const int64_t at = position / 8;
  uint32_t word = 0;
  for (int64_t i = 0; i < 3; ++i)
    if (at + i < length) word |= uint32_t(data[at + i]) << (8 * i);
  *bitPosition = position + width;
  return (word >> (position % 8)) & ((1u << width) - 1);
}

bool RASTERGIF_COLLECTSUBBLOCKS(const uint8_t* bytes, int64_t count, int64_t* position, std::vector<uint8_t>* data,
                                std::string* error) {
  int64_t at = *position, total = 0;
  for (;;) {
    if (at >= count) return fail(error, MESSAGE_DATALIST);
    const int64_t length = bytes[at++];
    if (length == 0) break;
    if (length > count - at) return fail(error, MESSAGE_DATABLOCK);
    at += length;
    total += length;
  }
  if (total == 0) return fail(error, MESSAGE_NODATA);
  data->clear();
  data->reserve(static_cast<size_t>(total));
  for (int64_t walk = *position;;) {
    const int64_t length = bytes[walk++];
    if (length == 0) break;
    data->insert(data->end(), bytes + walk, bytes + walk + length);
    walk += length;
  }
  *position = at;
  return true;
}

namespace {

bool referenceMode = false;

// The plain decompressor: each string walked onto a stack and popped
// into the output.
bool decodeLzwLiteral(const uint8_t* data, int64_t length, int64_t minimumCodeSize, int64_t pixelCount,
                      std::vector<uint8_t>* indices, std::string* error) {
  std::vector<uint16_t> prefix(TABLESIZE, 0);
  std::vector<uint8_t> suffix(TABLESIZE, 0), stack(TABLESIZE + 1, 0), out;
  out.reserve(static_cast<size_t>(pixelCount));
  const int64_t clear = int64_t(1) << minimumCodeSize, end = clear + 1;
  for (int64_t i = 0; i < clear; ++i) suffix[i] = static_cast<uint8_t>(i);
  int64_t width = minimumCodeSize + 1, limit = int64_t(1) << width, next = clear + 2, previous = -1;
  int64_t bit = 0;
  uint8_t first = 0;
  while (int64_t(out.size()) < pixelCount) {
    const int64_t code = RASTERGIF_READCODE(data, length, &bit, width);
    if (code < 0) return fail(error, MESSAGE_CODESRANOUT);
    if (code == clear) {
      next = clear + 2;
      width = minimumCodeSize + 1;
      limit = int64_t(1) << width;
      previous = -1;
      continue;
    }
    if (code == end) return fail(error, MESSAGE_PIXELCOUNT);
    if (previous < 0) {
      if (code >= clear) return fail(error, MESSAGE_FIRSTCODE);
      out.push_back(suffix[code]);
      first = suffix[code];
      previous = code;
      continue;
    }
    if (code > next) return fail(error, MESSAGE_UNDEFINEDCODE);
    int64_t depth = 0, walk = code;
    if (code == next) {
      stack[depth++] = first;
      walk = previous;
    }
    while (walk >= clear) {
      stack[depth++] = suffix[walk];
      walk = prefix[walk];
    }
    first = suffix[walk];
    stack[depth++] = first;
    while (depth > 0 && int64_t(out.size()) < pixelCount) out.push_back(stack[--depth]);
    if (next <= TABLESIZE - 1) {
      prefix[next] = static_cast<uint16_t>(previous);
      suffix[next] = first;
      ++next;
      if (next == limit && width < 12) {
        ++width;
        limit <<= 1;
      }
    }
    previous = code;
  }
  indices->swap(out);
  return true;
}

// The same decompressor copying each string from the output itself: an
// entry's string is its prefix's string followed by the first byte of the
// string decoded after it, and those lie side by side in the output, so an
// entry is kept as the place and length of its string there. Output past the
// pixel count is dropped just as the stack's tail is; the loop ends as soon
// as the count is reached, so no entry whose string was cut is ever used.
//
// The output is `Element` a pixel: the colour indices themselves, or the
// pixels they stand for (every string's copy is then a copy of pixels). A
// colour index is written as `root[index]`, and `unknown[index]` is gathered
// into *anyUnknown for every one written; every other element is a copy of
// one of those. `capacity` (at least pixelCount) is how many elements `o`
// holds: strings are copied eight elements at a time where the eight fit
// and lie apart from their source, and anything a copy writes past its
// string is overwritten by the strings that follow.
template <typename Element>
bool decodeLzwInto(const uint8_t* data, int64_t length, int64_t minimumCodeSize, int64_t pixelCount,
                   const Element* root, const uint8_t* unknown, Element* o, int64_t capacity, uint8_t* anyUnknown,
                   std::string* error) {
  constexpr int64_t CHUNK = 8;
  std::vector<uint32_t> starts(TABLESIZE, 0), lengths(TABLESIZE, 0);
  const int64_t clear = int64_t(1) << minimumCodeSize, end = clear + 1;
  int64_t width = minimumCodeSize + 1, limit = int64_t(1) << width, next = clear + 2, previous = -1;
  int64_t bit = 0, produced = 0, previousStart = 0, previousLength = 0;
  uint8_t seen = 0;
  const int64_t bits = length * 8;
  while (produced < pixelCount) {
    // RASTERGIF_READCODE, inline: up to 3 bytes from bit / 8, bytes past the
    // end counting as 0, and -1 when fewer than `width` bits are left.
    if (bits - bit < width) return fail(error, MESSAGE_CODESRANOUT);
    const int64_t at0 = bit >> 3;
    uint32_t word = data[at0];
    if (at0 + 1 < length) word |= uint32_t(data[at0 + 1]) << 8;
    if (at0 + 2 < length) word |= uint32_t(data[at0 + 2]) << 16;
    const int64_t code = (word >> (bit & 7)) & ((1u << width) - 1);
    bit += width;
    if (code == clear) {
      next = clear + 2;
      width = minimumCodeSize + 1;
      limit = int64_t(1) << width;
      previous = -1;
      continue;
    }
    if (code == end) return fail(error, MESSAGE_PIXELCOUNT);
    if (previous < 0) {
      if (code >= clear) return fail(error, MESSAGE_FIRSTCODE);
      o[produced] = root[code];
      seen |= unknown[code];
      previousStart = produced++;
      previousLength = 1;
      previous = code;
      continue;
    }
    if (code > next) return fail(error, MESSAGE_UNDEFINEDCODE);
    const int64_t start = produced;
    int64_t stringLength;
    if (code < clear) {
      o[produced] = root[code];
      seen |= unknown[code];
      stringLength = 1;
    } else {
      // An entry, or the code about to be defined: the previous string and
      // its own first element, which is where the copy begins.
      const int64_t source = code == next ? previousStart : int64_t(starts[size_t(code)]);
      stringLength = code == next ? previousLength + 1 : int64_t(lengths[size_t(code)]);
      const int64_t keep = stringLength < pixelCount - produced ? stringLength : pixelCount - produced;
      Element* to = o + produced;
      const Element* from = o + source;
      if (to - from >= CHUNK && produced + (keep + CHUNK - 1) / CHUNK * CHUNK <= capacity) {
        for (int64_t i = 0; i < keep; i += CHUNK) std::memcpy(to + i, from + i, CHUNK * sizeof(Element));
      } else {
        for (int64_t i = 0; i < keep; ++i) to[i] = from[i];
      }
    }
    const int64_t stop = produced + stringLength;
    produced = stop < pixelCount ? stop : pixelCount;
    if (next <= TABLESIZE - 1) {
      starts[size_t(next)] = uint32_t(previousStart);
      lengths[size_t(next)] = uint32_t(previousLength + 1);
      ++next;
      if (next == limit && width < 12) {
        ++width;
        limit <<= 1;
      }
    }
    previousStart = start;
    previousLength = stringLength;
    previous = code;
  }
  *anyUnknown = seen;
  return true;
}

// The direct decompressor into colour indices, with eight spare bytes.
bool decodeLzwDirect(const uint8_t* data, int64_t length, int64_t minimumCodeSize, int64_t pixelCount,
                     std::vector<uint8_t>* indices, std::string* error) {
  uint8_t identity[256], none[256] = {}, anyUnknown = 0;
  for (int64_t i = 0; i < 256; ++i) identity[i] = uint8_t(i);
  std::vector<uint8_t> out(static_cast<size_t>(pixelCount) + 8);
  if (!decodeLzwInto<uint8_t>(data, length, minimumCodeSize, pixelCount, identity, none, out.data(),
                              int64_t(out.size()), &anyUnknown, error))
    return false;
  out.resize(static_cast<size_t>(pixelCount));
  indices->swap(out);
  return true;
}

}  // namespace

void rasterGifUseReference(bool on) { referenceMode = on; }

bool RASTERGIF_DECODELZW(const uint8_t* data, int64_t length, int64_t minimumCodeSize, int64_t pixelCount,
                         std::vector<uint8_t>* indices, std::string* error) {
  if (minimumCodeSize < 2 || minimumCodeSize > 8) return fail(error, MESSAGE_CODESIZE);
  return referenceMode ? decodeLzwLiteral(data, length, minimumCodeSize, pixelCount, indices, error)
                       : decodeLzwDirect(data, length, minimumCodeSize, pixelCount, indices, error);
}

namespace {

// A frame of whole rows that are not interlaced, its strings decompressed
// straight into the canvas as pixels, with no indices in between: its rows
// follow one another in the canvas as its indices do in the stream. Gives
// the same canvas or the same message as the indices painted row by row:
// the decompressor's own failures come first, then an index past the
// palette anywhere in the frame. *canvas is left null, and nothing said,
// where the canvas cannot be made, read or has padded rows: the indices
// path then takes the frame and meets those failures in its own order.
bool decodeIntoCanvas(const std::vector<uint8_t>& data, int64_t minimumCodeSize, int64_t top, int64_t height,
                      int64_t screenWidth, int64_t screenHeight, bool covers, uint32_t fill, const uint32_t colourOf[256],
                      const bool known[256], BACKENDIMAGE** canvas, std::string* error) {
  *canvas = nullptr;
  if (minimumCodeSize < 2 || minimumCodeSize > 8) return fail(error, MESSAGE_CODESIZE);
  BACKENDIMAGE* made = covers ? rasterCreateUnfilledImage(screenWidth, screenHeight, fill)
                              : rasterCreateImage(screenWidth, screenHeight, fill);
  if (!made) return true;
  BACKENDIMAGEINFO info{};
  if (!rasterQueryTarget(made, screenWidth, screenHeight, &info) || info.PITCH != 4 * screenWidth) {
    BACKEND_DESTROYIMAGE(made);
    return true;
  }
  uint8_t unknown[256], anyUnknown = 0;
  for (int64_t i = 0; i < 256; ++i) unknown[i] = known[i] ? 0 : 1;
  const int64_t pixelCount = screenWidth * height;
  uint32_t* const pixels = reinterpret_cast<uint32_t*>(info.PIXELS + top * info.PITCH);
  if (!decodeLzwInto<uint32_t>(data.data(), int64_t(data.size()), minimumCodeSize, pixelCount, colourOf, unknown,
                               pixels, pixelCount, &anyUnknown, error)) {
    BACKEND_DESTROYIMAGE(made);
    return false;
  }
  if (anyUnknown) {
    BACKEND_DESTROYIMAGE(made);
    return fail(error, MESSAGE_MISSINGENTRY);
  }
  *canvas = made;
  return true;
}

}  // namespace

bool RASTERGIF_DECODE(const uint8_t* bytes, int64_t count, RASTERIMAGE** image, std::string* error) {
  *image = nullptr;
  uint32_t screenWidth = 0, screenHeight = 0;
  if (!bytes || count < 13) return fail(error, MESSAGE_SCREEN);
  if (!RASTERIMAGE_READU16LE(bytes, count, 6, &screenWidth) || !RASTERIMAGE_READU16LE(bytes, count, 8, &screenHeight))
    return fail(error, MESSAGE_SCREEN);
  if (!RASTERIMAGE_VALIDATEDIMENSIONS(screenWidth, screenHeight, error)) return false;
  const uint8_t screenFlags = bytes[10], background = bytes[11];
  uint32_t global[256], active[256];
  int64_t globalEntries = 0, activeEntries = 0, position = 13;
  if (screenFlags & 0x80) {
    const int64_t entries = int64_t(1) << ((screenFlags & 7) + 1);
    if (3 * entries > count - position) return fail(error, MESSAGE_GLOBALTABLE);
    globalEntries = readTable(bytes, position, entries, global);
    position += 3 * entries;
  }

  int64_t transparent = NOTRANSPARENCY;
  bool decoded = false, interlaced = false;
  int64_t left = 0, top = 0, width = 0, height = 0, minimumCodeSize = 0;
  std::vector<uint8_t> indices, data;
  while (position < count && !decoded) {
    const uint8_t block = bytes[position++];
    if (block == 0x3B) break;
    if (block == 0x21) {
      if (position >= count) return fail(error, MESSAGE_LABEL);
      const uint8_t label = bytes[position++];
      if (label == 0xF9) {
        if (position >= count) return fail(error, MESSAGE_CONTROLTRUNCATED);
        const uint8_t size = bytes[position++];
        if (size != 4 || count - position < 4) return fail(error, MESSAGE_CONTROLMALFORMED);
        transparent = (bytes[position] & 1) ? bytes[position + 3] : NOTRANSPARENCY;
        position += 4;
        if (position >= count || bytes[position] != 0) return fail(error, MESSAGE_CONTROLTERMINATOR);
        ++position;
      } else {
        for (;;) {
          if (position >= count) return fail(error, MESSAGE_EXTENSIONLIST);
          const int64_t length = bytes[position++];
          if (length == 0) break;
          if (length > count - position) return fail(error, MESSAGE_EXTENSIONBLOCK);
          position += length;
        }
      }
      continue;
    }
    if (block != 0x2C) return fail(error, MESSAGE_UNKNOWNBLOCK);
    if (count - position < 9) return fail(error, MESSAGE_DESCRIPTOR);
    uint32_t l = 0, t = 0, w = 0, h = 0;
    if (!RASTERIMAGE_READU16LE(bytes, count, position, &l) || !RASTERIMAGE_READU16LE(bytes, count, position + 2, &t) ||
        !RASTERIMAGE_READU16LE(bytes, count, position + 4, &w) || !RASTERIMAGE_READU16LE(bytes, count, position + 6, &h))
      return fail(error, MESSAGE_DESCRIPTOR);
    const uint8_t flags = bytes[position + 8];
    position += 9;
    left = l, top = t, width = w, height = h;
    if (!RASTERIMAGE_VALIDATEDIMENSIONS(width, height, error)) return false;
    if (left > screenWidth || top > screenHeight || width > screenWidth - left || height > screenHeight - top)
      return fail(error, MESSAGE_RECTANGLE);
    for (int64_t i = 0; i < globalEntries; ++i) active[i] = global[i];
    activeEntries = globalEntries;
    if (flags & 0x80) {
      const int64_t entries = int64_t(1) << ((flags & 7) + 1);
      if (3 * entries > count - position) return fail(error, MESSAGE_LOCALTABLE);
      activeEntries = readTable(bytes, position, entries, active);
      position += 3 * entries;
    }
    if (activeEntries == 0) return fail(error, MESSAGE_NOTABLE);
    if (position >= count) return fail(error, MESSAGE_CODESIZEMISSING);
    minimumCodeSize = bytes[position++];
    if (!RASTERGIF_COLLECTSUBBLOCKS(bytes, count, &position, &data, error)) return false;
    interlaced = (flags & 0x40) != 0;
    decoded = true;
  }
  if (!decoded) return fail(error, MESSAGE_NOFRAME);

  const bool transparentApplies = transparent != NOTRANSPARENCY;
  const uint32_t fill = !transparentApplies && background < globalEntries ? global[background] : 0;
  // A frame that covers the whole screen writes every pixel (or the canvas
  // is given up), so its canvas need not be filled first.
  const bool covers = left == 0 && top == 0 && width == screenWidth && height == screenHeight;
  // Each index's pixel: 0 for the transparent one, a palette colour, or
  // none (an index past the palette).
  uint32_t colourOf[256];
  bool known[256];
  for (int64_t i = 0; i < 256; ++i) {
    known[i] = i == transparent || i < activeEntries;
    colourOf[i] = i == transparent ? 0 : i < activeEntries ? active[i] : 0;
  }
  const int64_t transparency = transparentApplies ? -1 : 0;
  if (!referenceMode && !interlaced && left == 0 && width == screenWidth) {
    BACKENDIMAGE* painted = nullptr;
    if (!decodeIntoCanvas(data, minimumCodeSize, top, height, screenWidth, screenHeight, covers, fill, colourOf, known,
                          &painted, error))
      return false;
    if (painted)
      return RASTERIMAGE_NEWRECORD(painted, int32_t(screenWidth), int32_t(screenHeight), RASTERFORMAT_GIF,
                                   transparency, image, error);
  }
  if (!RASTERGIF_DECODELZW(data.data(), int64_t(data.size()), minimumCodeSize, width * height, &indices, error))
    return false;
  BACKENDIMAGE* canvas = covers ? rasterCreateUnfilledImage(screenWidth, screenHeight, fill)
                                : rasterCreateImage(screenWidth, screenHeight, fill);
  if (!canvas) return fail(error, MESSAGE_NOCANVAS);
  BACKENDIMAGEINFO info{};
  if (!rasterQueryTarget(canvas, screenWidth, screenHeight, &info)) {
    BACKEND_DESTROYIMAGE(canvas);
    return fail(error, MESSAGE_BADCANVAS);
  }
  // An index past the palette anywhere gives the frame up whole, so it is
  // looked for before any pixel is written (not at all when every index has
  // a colour), and the rows are then painted without a test per pixel.
  bool allKnown = true;
  for (int64_t i = 0; i < 256; ++i) allKnown = allKnown && known[i];
  if (!allKnown) {
    const uint8_t* const at = indices.data();
    const int64_t total = width * height;
    bool missing = false;
    for (int64_t i = 0; i < total; ++i) missing |= !known[at[i]];
    if (missing) {
      BACKEND_DESTROYIMAGE(canvas);
      return fail(error, MESSAGE_MISSINGENTRY);
    }
  }
  static const int64_t passStart[4] = {0, 4, 2, 1}, passStep[4] = {8, 8, 4, 2};
  const uint8_t* from = indices.data();
  for (int64_t pass = 0; pass < (interlaced ? 4 : 1); ++pass) {
    const int64_t start = interlaced ? passStart[pass] : 0, step = interlaced ? passStep[pass] : 1;
    for (int64_t y = start; y < height; y += step) {
      uint32_t* row = reinterpret_cast<uint32_t*>(info.PIXELS + (top + y) * info.PITCH) + left;
      for (int64_t x = 0; x < width; ++x) row[x] = colourOf[from[x]];
      from += width;
    }
  }
  return RASTERIMAGE_NEWRECORD(canvas, int32_t(screenWidth), int32_t(screenHeight), RASTERFORMAT_GIF, transparency,
                               image, error);
}
