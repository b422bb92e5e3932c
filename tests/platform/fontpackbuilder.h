// Builds "ZGF1" font pack bytes for the text tests: a header and records
// written field by field, so each test states exactly the bytes it feeds.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

struct PACKRECORD {
  uint32_t CODEPOINT;
  uint16_t WIDTH, HEIGHT, ADVANCE;
  int16_t BEARINGX, BEARINGY;
  std::vector<uint8_t> COVERAGE;  // WIDTH x HEIGHT bytes
};

inline void PACKPUT16(std::vector<uint8_t>& b, uint32_t v) {
  b.push_back(static_cast<uint8_t>(v & 0xFF));
  b.push_back(static_cast<uint8_t>((v >> 8) & 0xFF));
}
inline void PACKPUT32(std::vector<uint8_t>& b, uint32_t v) {
  PACKPUT16(b, v & 0xFFFF);
  PACKPUT16(b, v >> 16);
}

// Header fields in file order; count defaults to the number of records.
struct PACKHEADER {
  uint16_t VERSION = 1, HEADERSIZE = 20;
  int64_t COUNT = -1;
  uint16_t LINEHEIGHT = 16, ASCENT = 12, POINTSIZE = 11;
};

inline std::vector<uint8_t> PACKBYTES(const std::vector<PACKRECORD>& records, PACKHEADER h = {}) {
  std::vector<uint8_t> b = {'Z', 'G', 'F', '1'};
  PACKPUT16(b, h.VERSION);
  PACKPUT16(b, h.HEADERSIZE);
  PACKPUT32(b, static_cast<uint32_t>(h.COUNT < 0 ? static_cast<int64_t>(records.size()) : h.COUNT));
  PACKPUT16(b, h.LINEHEIGHT);
  PACKPUT16(b, h.ASCENT);
  PACKPUT16(b, h.POINTSIZE);
  PACKPUT16(b, 0);
  for (const PACKRECORD& r : records) {
    PACKPUT32(b, r.CODEPOINT);
    PACKPUT16(b, r.WIDTH);
    PACKPUT16(b, r.HEIGHT);
    PACKPUT16(b, r.ADVANCE);
    PACKPUT16(b, static_cast<uint16_t>(r.BEARINGX));
    PACKPUT16(b, static_cast<uint16_t>(r.BEARINGY));
    b.insert(b.end(), r.COVERAGE.begin(), r.COVERAGE.end());
  }
  return b;
}

// A w x h record filled with one coverage value.
inline PACKRECORD PACKGLYPH(uint32_t cp, uint16_t w, uint16_t h, uint16_t advance, int16_t bx = 0, int16_t by = 0,
                            uint8_t value = 255) {
  return PACKRECORD{cp, w, h, advance, bx, by, std::vector<uint8_t>(static_cast<size_t>(w) * h, value)};
}
