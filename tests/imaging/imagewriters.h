// Small encoders the imaging tests build their pictures with: BMP, PNG
// (stored deflate blocks), ICO, GIF (LZW with clears before the code width
// would grow) and baseline JPEG (canonical Huffman over given coefficients),
// plus a reader of a decoded record's pixels. Each writes exactly what the
// test asks, malformed fields included.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "imaging/rasterimage.h"
#include "imaging/rasterplatform.h"
#include "platform/image.h"
#include "support/pngcrc.h"

namespace imagewriters {

using Bytes = std::vector<uint8_t>;

inline void put16le(Bytes& b, uint32_t v) {
  b.push_back(uint8_t(v));
  b.push_back(uint8_t(v >> 8));
}
inline void put32le(Bytes& b, uint32_t v) {
  put16le(b, v & 0xFFFF);
  put16le(b, v >> 16);
}
inline void put16be(Bytes& b, uint32_t v) {
  b.push_back(uint8_t(v >> 8));
  b.push_back(uint8_t(v));
}
inline void put32be(Bytes& b, uint32_t v) {
  put16be(b, v >> 16);
  put16be(b, v & 0xFFFF);
}

// The pixels of a decoded record, row by row, leaving out the `padding`
// pixels at the end of each row.
inline std::vector<uint32_t> pixelsOf(const RASTERIMAGE* image, int64_t padding = 0) {
  std::vector<uint32_t> out;
  BACKENDIMAGEINFO info{};
  if (!image || IMAGE_QUERY(image->IMAGE, &info) != 0) return out;
  for (int64_t y = 0; y < info.HEIGHT; ++y) {
    const uint32_t* row = reinterpret_cast<const uint32_t*>(info.PIXELS + y * info.PITCH);
    out.insert(out.end(), row, row + info.WIDTH - padding);
  }
  return out;
}

// A buffer maker whose rows are PADDEDEXTRA pixels wider than asked, with a
// query that reports the asked width and the padded pitch: a decoder must step
// from row to row by the pitch it is given, never by 4 x width.
constexpr int64_t PADDEDEXTRA = 5;
inline RASTERPLATFORM paddedPlatform() {
  RASTERPLATFORM platform;
  platform.CREATEIMAGE = [](int64_t width, int64_t height, uint32_t fill, int64_t depth) {
    return BACKEND_CREATEIMAGE(width + PADDEDEXTRA, height, fill, depth);
  };
  platform.QUERYIMAGE = [](const BACKENDIMAGE* image, BACKENDIMAGEINFO* info) {
    const int64_t status = IMAGE_QUERY(image, info);
    info->WIDTH -= PADDEDEXTRA;
    return status;
  };
  return platform;
}

// A 24-bit BMP (BI_RGB), rows as
// given top to bottom; a negative height stores them top-down.
inline Bytes bmp24(int32_t width, int32_t height, const std::vector<uint32_t>& pixels) {
  const int32_t rows = height < 0 ? -height : height;
  const uint32_t stride = (uint32_t(width) * 3 + 3) & ~3u;
  Bytes b{'B', 'M'};
  put32le(b, 54 + stride * rows);
  put32le(b, 0);
  put32le(b, 54);
  put32le(b, 40);
  put32le(b, uint32_t(width));
  put32le(b, uint32_t(height));
  put16le(b, 1);
  put16le(b, 24);
  for (int i = 0; i < 6; ++i) put32le(b, 0);
  for (int32_t r = 0; r < rows; ++r) {
    const int32_t y = height < 0 ? r : rows - 1 - r;
    for (int32_t x = 0; x < width; ++x) {
      const uint32_t p = pixels[size_t(y) * width + x];
      b.push_back(uint8_t(p));
      b.push_back(uint8_t(p >> 8));
      b.push_back(uint8_t(p >> 16));
    }
    for (uint32_t pad = uint32_t(width) * 3; pad < stride; ++pad) b.push_back(0);
  }
  return b;
}

inline void chunk(Bytes& png, const char* type, const Bytes& data) {
  put32be(png, uint32_t(data.size()));
  Bytes body(type, type + 4);
  body.insert(body.end(), data.begin(), data.end());
  png.insert(png.end(), body.begin(), body.end());
  put32be(png, pngChunkCrc(body.data(), body.size()));
}

// An 8-bit RGBA PNG; `declaredWidth` overrides the header's width when set.
inline Bytes pngRgba(uint32_t width, uint32_t height, const std::vector<uint32_t>& pixels,
                     uint32_t declaredWidth = 0) {
  Bytes png{0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A};
  Bytes header;
  put32be(header, declaredWidth ? declaredWidth : width);
  put32be(header, height);
  header.insert(header.end(), {8, 6, 0, 0, 0});
  chunk(png, "IHDR", header);
  Bytes raw;
  for (uint32_t y = 0; y < height; ++y) {
    raw.push_back(0);
    for (uint32_t x = 0; x < width; ++x) {
      const uint32_t p = pixels[size_t(y) * width + x];
      raw.insert(raw.end(), {uint8_t(p >> 16), uint8_t(p >> 8), uint8_t(p), uint8_t(p >> 24)});
    }
  }
  Bytes z{0x78, 0x01};
  size_t at = 0;
  do {
    const size_t n = std::min<size_t>(65535, raw.size() - at);
    z.push_back(at + n == raw.size() ? 1 : 0);
    put16le(z, uint32_t(n));
    put16le(z, uint32_t(~n & 0xFFFF));
    z.insert(z.end(), raw.begin() + at, raw.begin() + at + n);
    at += n;
  } while (at < raw.size());
  uint32_t a = 1, b = 0;
  for (uint8_t c : raw) {
    a = (a + c) % 65521;
    b = (b + a) % 65521;
  }
  put32be(z, b << 16 | a);
  chunk(png, "IDAT", z);
  chunk(png, "IEND", {});
  return png;
}

// One icon image: its directory bytes and bitmap. `indices` (or `colours`
// for 24 bits) and `mask` are given top row first, as the picture shows.
struct IconImage {
  int width = 2, height = 2;   // the picture (256 is written as 0 in the directory)
  int bits = 8;
  uint32_t coloursUsed = 0;
  std::vector<uint32_t> palette;   // 0x00RRGGBB
  std::vector<uint32_t> pixels;    // palette indices, or 0x00RRGGBB for 24 bits
  std::vector<uint8_t> mask;       // 1 = transparent
  uint32_t headerSize = 40, planes = 1, compression = 0;
  int64_t bitmapWidth = -1, bitmapHeight = -1;  // -1: the consistent values
  uint8_t reserved = 0;
  int64_t resourceAdjust = 0;   // added to the bytes in resource
};

inline Bytes iconBitmap(const IconImage& icon) {
  Bytes b;
  put32le(b, icon.headerSize);
  put32le(b, uint32_t(icon.bitmapWidth >= 0 ? icon.bitmapWidth : icon.width));
  put32le(b, uint32_t(icon.bitmapHeight >= 0 ? icon.bitmapHeight : 2 * icon.height));
  put16le(b, icon.planes);
  put16le(b, uint32_t(icon.bits));
  put32le(b, icon.compression);
  for (int i = 0; i < 3; ++i) put32le(b, 0);
  put32le(b, icon.coloursUsed);
  put32le(b, 0);
  for (uint32_t c : icon.palette) put32le(b, c & 0xFFFFFF);
  const size_t xorStride = ((size_t(icon.width) * icon.bits + 31) / 32) * 4;
  const size_t andStride = ((size_t(icon.width) + 31) / 32) * 4;
  for (int r = icon.height - 1; r >= 0; --r) {
    Bytes row(xorStride, 0);
    for (int x = 0; x < icon.width; ++x) {
      const uint32_t v = icon.pixels.empty() ? 0 : icon.pixels[size_t(r) * icon.width + x];
      if (icon.bits == 24) {
        row[3 * x] = uint8_t(v);
        row[3 * x + 1] = uint8_t(v >> 8);
        row[3 * x + 2] = uint8_t(v >> 16);
      } else if (icon.bits <= 8) {
        const size_t p = size_t(x) * icon.bits;
        row[p / 8] |= uint8_t(v << (8 - p % 8 - icon.bits));
      }  // other depths: the rows stay zero
    }
    b.insert(b.end(), row.begin(), row.end());
  }
  for (int r = icon.height - 1; r >= 0; --r) {
    Bytes row(andStride, 0);
    for (int x = 0; x < icon.width; ++x)
      if (!icon.mask.empty() && icon.mask[size_t(r) * icon.width + x]) row[x / 8] |= uint8_t(0x80 >> (x % 8));
    b.insert(b.end(), row.begin(), row.end());
  }
  return b;
}

// An icon file of the images (raw resource bytes given for entries whose
// bitmap is not wanted, e.g. a PNG).
inline Bytes icoFile(const std::vector<IconImage>& images, const std::vector<Bytes>& raw = {}) {
  std::vector<Bytes> bodies;
  for (const IconImage& i : images) bodies.push_back(iconBitmap(i));
  for (const Bytes& r : raw) bodies.push_back(r);
  Bytes b;
  put16le(b, 0);
  put16le(b, 1);
  put16le(b, uint32_t(bodies.size()));
  uint32_t offset = 6 + 16 * uint32_t(bodies.size());
  for (size_t i = 0; i < bodies.size(); ++i) {
    const IconImage* icon = i < images.size() ? &images[i] : nullptr;
    b.push_back(uint8_t(icon ? icon->width & 0xFF : 16));
    b.push_back(uint8_t(icon ? icon->height & 0xFF : 16));
    b.push_back(0);
    b.push_back(icon ? icon->reserved : 0);
    put16le(b, 1);
    put16le(b, icon ? uint32_t(icon->bits) : 32);
    put32le(b, uint32_t(int64_t(bodies[i].size()) + (icon ? icon->resourceAdjust : 0)));
    put32le(b, offset);
    offset += uint32_t(bodies[i].size());
  }
  for (const Bytes& body : bodies) b.insert(b.end(), body.begin(), body.end());
  return b;
}

// LZW codes of the indices: width m + 1 throughout, a clear code first and
// again before the table would reach the next width, the end code last.
struct CodeWriter {
  Bytes data;
  uint64_t buffer = 0;
  int bits = 0;
  void put(uint32_t code, int width) {
    buffer |= uint64_t(code) << bits;
    bits += width;
    while (bits >= 8) {
      data.push_back(uint8_t(buffer));
      buffer >>= 8;
      bits -= 8;
    }
  }
  Bytes finish() {
    if (bits > 0) data.push_back(uint8_t(buffer));
    bits = 0;
    return data;
  }
};

inline Bytes lzwCodes(const std::vector<uint8_t>& indices, int m, bool endCode = true) {
  CodeWriter w;
  const uint32_t clear = 1u << m;
  const int width = m + 1;
  size_t sinceClear = 0;
  w.put(clear, width);
  for (uint8_t index : indices) {
    if (sinceClear == clear - 2) {
      w.put(clear, width);
      sinceClear = 0;
    }
    w.put(index, width);
    ++sinceClear;
  }
  if (endCode) w.put(clear + 1, width);
  return w.finish();
}

inline void subBlocks(Bytes& b, const Bytes& data) {
  for (size_t at = 0; at < data.size(); at += 255) {
    const size_t n = std::min<size_t>(255, data.size() - at);
    b.push_back(uint8_t(n));
    b.insert(b.end(), data.begin() + at, data.begin() + at + n);
  }
  b.push_back(0);
}

struct GifFrame {
  int left = 0, top = 0, width = 1, height = 1;
  bool interlaced = false;
  std::vector<uint32_t> localTable;  // 0x00RRGGBB; power of two entries
  std::vector<uint8_t> indices;      // in stream order
  int minimumCodeSize = 2;
  int transparent = -1;              // a graphics-control extension when >= 0 (or -2: one without)
};

inline void colourTable(Bytes& b, const std::vector<uint32_t>& table) {
  for (uint32_t c : table) b.insert(b.end(), {uint8_t(c >> 16), uint8_t(c >> 8), uint8_t(c)});
}

inline int sizeCode(size_t entries) {
  int s = 0;
  while ((size_t(2) << s) < entries) ++s;
  return s;
}

// A GIF89a header, logical screen and global table (none when empty).
inline Bytes gifHeader(int width, int height, const std::vector<uint32_t>& global, int background = 0) {
  Bytes b{'G', 'I', 'F', '8', '9', 'a'};
  put16le(b, uint32_t(width));
  put16le(b, uint32_t(height));
  b.push_back(uint8_t(global.empty() ? 0 : 0x80 | sizeCode(global.size())));
  b.push_back(uint8_t(background));
  b.push_back(0);
  colourTable(b, global);
  return b;
}

inline void graphicsControl(Bytes& b, int transparent) {
  b.insert(b.end(), {0x21, 0xF9, 4, uint8_t(transparent >= 0 ? 1 : 0), 0, 0, uint8_t(transparent >= 0 ? transparent : 0), 0});
}

inline void gifFrame(Bytes& b, const GifFrame& f) {
  if (f.transparent != -1) graphicsControl(b, f.transparent);
  b.push_back(0x2C);
  put16le(b, uint32_t(f.left));
  put16le(b, uint32_t(f.top));
  put16le(b, uint32_t(f.width));
  put16le(b, uint32_t(f.height));
  uint8_t flags = f.interlaced ? 0x40 : 0;
  if (!f.localTable.empty()) flags |= uint8_t(0x80 | sizeCode(f.localTable.size()));
  b.push_back(flags);
  colourTable(b, f.localTable);
  b.push_back(uint8_t(f.minimumCodeSize));
  subBlocks(b, lzwCodes(f.indices, f.minimumCodeSize));
}

inline Bytes gifFile(int width, int height, const std::vector<uint32_t>& global, const GifFrame& frame,
                     int background = 0) {
  Bytes b = gifHeader(width, height, global, background);
  gifFrame(b, frame);
  b.push_back(0x3B);
  return b;
}

// A canonical Huffman code as T.81 builds it from the counts and symbols.
struct HuffmanCode {
  uint8_t counts[16] = {};
  std::vector<uint8_t> symbols;
  uint32_t code[256] = {};
  int length[256] = {};
  void build() {
    uint32_t c = 0;
    size_t k = 0;
    for (int l = 1; l <= 16; ++l) {
      for (int i = 0; i < counts[l - 1]; ++i, ++k) {
        code[symbols[k]] = c++;
        length[symbols[k]] = l;
      }
      c <<= 1;
    }
  }
};

// The first 15 symbols at length 4, up to 31 more at length 9.
inline HuffmanCode flatCode(const std::vector<uint8_t>& symbols) {
  HuffmanCode h;
  const size_t short4 = std::min<size_t>(15, symbols.size());
  h.counts[3] = uint8_t(short4);
  if (symbols.size() > short4) h.counts[8] = uint8_t(symbols.size() - short4);
  h.symbols = symbols;
  h.build();
  return h;
}

struct BitWriter {
  Bytes data;
  uint32_t buffer = 0;
  int bits = 0;
  void put(uint32_t value, int n) {
    for (int i = n - 1; i >= 0; --i) {
      buffer = (buffer << 1) | ((value >> i) & 1);
      if (++bits == 8) flushByte();
    }
  }
  void flushByte() {
    data.push_back(uint8_t(buffer));
    if (uint8_t(buffer) == 0xFF) data.push_back(0);
    buffer = 0;
    bits = 0;
  }
  void pad() {
    while (bits != 0) put(1, 1);
  }
};

inline int category(int64_t v) {
  int s = 0;
  for (int64_t a = v < 0 ? -v : v; a; a >>= 1) ++s;
  return s;
}

inline void putValue(BitWriter& w, int64_t v, int s) {
  w.put(uint32_t(v < 0 ? v + (int64_t(1) << s) - 1 : v), s);
}

// One block of quantised coefficients in zig-zag order: the DC difference,
// then AC runs (F0 for 16 zeros) and end of block.
inline void encodeBlock(BitWriter& w, const HuffmanCode& dc, const HuffmanCode& ac, const int32_t zz[64],
                        int64_t& predictor) {
  const int64_t diff = zz[0] - predictor;
  predictor = zz[0];
  const int s = category(diff);
  w.put(dc.code[s], dc.length[s]);
  putValue(w, diff, s);
  int run = 0;
  int last = 0;
  for (int k = 1; k < 64; ++k)
    if (zz[k]) last = k;
  for (int k = 1; k <= last; ++k) {
    if (zz[k] == 0) {
      ++run;
      continue;
    }
    while (run >= 16) {
      w.put(ac.code[0xF0], ac.length[0xF0]);
      run -= 16;
    }
    const int sk = category(zz[k]);
    const int rs = run << 4 | sk;
    w.put(ac.code[rs], ac.length[rs]);
    putValue(w, zz[k], sk);
    run = 0;
  }
  if (last < 63) w.put(ac.code[0], ac.length[0]);
}

struct JpegComponent {
  int id = 1, h = 1, v = 1, quant = 0, dcTable = 0, acTable = 0;
};

// The segments of a baseline file up to the scan header (the entropy data
// and the end marker are the caller's).
struct JpegHeader {
  int width = 8, height = 8;
  std::vector<JpegComponent> components{JpegComponent{}};
  uint16_t quant[64];
  bool sixteenBit = false;
  HuffmanCode dc, ac;
  int restartInterval = 0;
  int frameMarker = 0xC0;
  JpegHeader() {
    for (uint16_t& q : quant) q = 1;
  }
};

inline void segment(Bytes& b, uint8_t marker, const Bytes& payload) {
  b.push_back(0xFF);
  b.push_back(marker);
  put16be(b, uint32_t(payload.size() + 2));
  b.insert(b.end(), payload.begin(), payload.end());
}

inline Bytes huffmanPayload(int tableClass, int number, const HuffmanCode& h) {
  Bytes p{uint8_t(tableClass << 4 | number)};
  p.insert(p.end(), h.counts, h.counts + 16);
  p.insert(p.end(), h.symbols.begin(), h.symbols.end());
  return p;
}

inline Bytes jpegTables(const JpegHeader& j) {
  Bytes b;
  Bytes q{uint8_t(j.sixteenBit ? 0x10 : 0x00)};
  for (uint16_t v : j.quant) {
    if (j.sixteenBit) q.push_back(uint8_t(v >> 8));
    q.push_back(uint8_t(v));
  }
  segment(b, 0xDB, q);
  segment(b, 0xC4, huffmanPayload(0, 0, j.dc));
  segment(b, 0xC4, huffmanPayload(1, 0, j.ac));
  return b;
}

inline Bytes jpegFrame(const JpegHeader& j) {
  Bytes f{8};
  put16be(f, uint32_t(j.height));
  put16be(f, uint32_t(j.width));
  f.push_back(uint8_t(j.components.size()));
  for (const JpegComponent& c : j.components) f.insert(f.end(), {uint8_t(c.id), uint8_t(c.h << 4 | c.v), uint8_t(c.quant)});
  Bytes b;
  segment(b, uint8_t(j.frameMarker), f);
  if (j.restartInterval) {
    Bytes r;
    put16be(r, uint32_t(j.restartInterval));
    segment(b, 0xDD, r);
  }
  return b;
}

inline Bytes jpegScanHeader(const JpegHeader& j) {
  Bytes s{uint8_t(j.components.size())};
  for (const JpegComponent& c : j.components) s.insert(s.end(), {uint8_t(c.id), uint8_t(c.dcTable << 4 | c.acTable)});
  s.insert(s.end(), {0, 63, 0});
  Bytes b;
  segment(b, 0xDA, s);
  return b;
}

inline Bytes jpegStart(const JpegHeader& j) {
  Bytes b{0xFF, 0xD8};
  const Bytes t = jpegTables(j), f = jpegFrame(j), s = jpegScanHeader(j);
  b.insert(b.end(), t.begin(), t.end());
  b.insert(b.end(), f.begin(), f.end());
  b.insert(b.end(), s.begin(), s.end());
  return b;
}

// The default tables: DC categories 0..15, AC end of block, F0 and runs 0..3
// of categories 1..11.
inline JpegHeader defaultJpeg() {
  JpegHeader j;
  std::vector<uint8_t> dcSymbols;
  for (int i = 0; i < 16; ++i) dcSymbols.push_back(uint8_t(i));
  std::vector<uint8_t> acSymbols{0x00, 0xF0};
  for (int r = 0; r < 4; ++r)
    for (int s = 1; s <= 11 && acSymbols.size() < 46; ++s) acSymbols.push_back(uint8_t(r << 4 | s));
  j.dc = flatCode(dcSymbols);
  j.ac = flatCode(acSymbols);
  return j;
}

// A whole file: blocks in decoding order (zig-zag coefficients), with
// restart markers every `restartInterval` MCUs of `blocksPerMcu` blocks.
inline Bytes jpegFile(const JpegHeader& j, const std::vector<std::vector<int32_t>>& blocks, int blocksPerMcu) {
  Bytes b = jpegStart(j);
  BitWriter w;
  std::vector<int64_t> predictors(j.components.size(), 0);
  std::vector<int> blockComponent;
  for (size_t c = 0; c < j.components.size(); ++c)
    for (int k = 0; k < (j.components.size() == 1 ? 1 : j.components[c].h * j.components[c].v); ++k)
      blockComponent.push_back(int(c));
  const size_t mcus = blocks.size() / size_t(blocksPerMcu);
  for (size_t m = 0; m < mcus; ++m) {
    for (int k = 0; k < blocksPerMcu; ++k) {
      const int c = blockComponent[size_t(k) % blockComponent.size()];
      encodeBlock(w, j.dc, j.ac, blocks[m * blocksPerMcu + k].data(), predictors[size_t(c)]);
    }
    if (j.restartInterval && (m + 1) % size_t(j.restartInterval) == 0 && m + 1 < mcus) {
      w.pad();
      w.data.push_back(0xFF);
      w.data.push_back(uint8_t(0xD0 + ((m + 1) / j.restartInterval - 1) % 8));
      for (int64_t& p : predictors) p = 0;
    }
  }
  w.pad();
  b.insert(b.end(), w.data.begin(), w.data.end());
  b.push_back(0xFF);
  b.push_back(0xD9);
  return b;
}

}  // namespace imagewriters
