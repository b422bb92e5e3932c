// The text printers with their fast path against the same printers without
// it (TEXT_FASTPATHS false): one scene - a page size, a background, a clip
// stack, an open or closed draw batch, points already queued, the contrast
// switch and the text scale, then one to three printer calls - is drawn both
// ways from the same start and the whole pages are compared word for word.
// A scene is read from bytes, so the unit test feeds it a seeded generator
// and the fuzz target its input. Each call's drawing reaches the page before
// the next call starts (the queue is emptied between calls in both runs).
// Bad scenes cannot be made: every number read is cut to its range.
#pragma once
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "platform/display.h"
#include "platform/displaypage.h"
#include "platform/draw.h"
#include "platform/host.h"
#include "platform/text.h"
#include "platform/textinternal.h"
// Beside this file, so that the fuzz target finds it too.
#include "fontpackbuilder.h"

// The bytes a scene is read from; past the end every byte is 0.
struct TEXTDIFFBYTES {
  const uint8_t* DATA;
  size_t SIZE;
  size_t POS = 0;
  uint32_t BYTE() { return POS < SIZE ? DATA[POS++] : 0u; }
  uint32_t WORD() { return BYTE() | BYTE() << 8 | BYTE() << 16 | BYTE() << 24; }
  // A number in lo..hi.
  int64_t RANGE(int64_t lo, int64_t hi) {
    const uint64_t span = static_cast<uint64_t>(hi - lo) + 1;
    return lo + static_cast<int64_t>(WORD() % span);
  }
};

// Logical canvas and physical page of each scene's display: the game's
// canvas on its own size, on the reduced 1229 x 691 and on 2560 x 1440, then
// odd sizes smaller, larger, three times and not a whole multiple.
struct TEXTDIFFPAGE {
  int64_t LW, LH, PW, PH;
};
inline constexpr TEXTDIFFPAGE TEXTDIFF_PAGES[] = {
    {1280, 720, 1280, 720}, {1280, 720, 1229, 691}, {1280, 720, 2560, 1440}, {1280, 720, 997, 563},
    {1280, 720, 1283, 721}, {1000, 600, 1500, 900}, {1280, 720, 640, 360},   {1279, 719, 1279, 719},
    {640, 360, 1920, 1080}, {1280, 720, 1280, 700},
};
inline constexpr int64_t TEXTDIFF_PAGECOUNT = sizeof TEXTDIFF_PAGES / sizeof TEXTDIFF_PAGES[0];

struct TEXTDIFFCALL {
  int64_t KIND, X, Y, FONT, ALPHA, SX, SY, BW, BH, HA, VA, FLAGS, PERCENT;
  uint32_t COLOUR;
  bool ITALIC;
  std::string TEXT;
};

struct TEXTDIFFSCENE {
  int64_t PAGE = 0;
  uint32_t BACKGROUND = 0;
  bool CONTRAST = false;
  int64_t TEXTSCALE = 1, BATCH = 0, PACKS = 0;
  // -1: the fast run blends boxes two rows a pass where the processor can;
  // 0: row by row.
  int64_t WIDEBLEND = -1;
  std::vector<int64_t> CLIPS;              // x, y, w, h per clip
  std::vector<BACKENDALPHAPOINT> QUEUED;   // queued before the calls
  std::vector<TEXTDIFFCALL> CALLS;
};

// Synthetic glyphs for font 5 and the packs: blank, one pixel, a full block,
// a glyph 255 wide, zero-sized ones and random coverage with 254s and 255s.
struct TEXTDIFFFONTS {
  std::vector<std::vector<uint8_t>> BITMAPS;
  std::vector<FONTCHARDATA> GLYPHS;
  const FONTCHARDATA* TABLE[95] = {};
  std::vector<uint8_t> PACKA, PACKB;

  TEXTDIFFFONTS() {
    uint32_t seed = 12345;
    auto next = [&] {
      seed = seed * 1103515245u + 12345u;
      return (seed >> 16) & 0x7FFF;
    };
    auto coverage = [&](int64_t n, int64_t kind) {
      std::vector<uint8_t> c(static_cast<size_t>(n));
      for (auto& v : c) {
        const uint32_t r = next();
        v = kind == 0 ? 0 : kind == 1 ? 255 : static_cast<uint8_t>(r % 4 == 0 ? 0 : r % 4 == 1 ? 254 + (r >> 8) % 2 : r);
      }
      return c;
    };
    const int64_t sizes[][3] = {{7, 12, 2}, {1, 1, 1}, {0, 5, 2}, {5, 0, 2}, {255, 2, 2}, {9, 14, 0},
                                {3, 30, 2}, {12, 12, 1}, {2, 2, 2}};
    GLYPHS.reserve(95);
    BITMAPS.reserve(95);
    for (int64_t i = 0; i < 95; ++i) {
      const auto& s = sizes[i % 9];
      const int64_t w = i < 9 ? s[0] : 1 + next() % 14, h = i < 9 ? s[1] : 1 + next() % 16;
      BITMAPS.push_back(coverage(w * h, i < 9 ? s[2] : 2));
      GLYPHS.push_back(FONTCHARDATA{static_cast<uint8_t>(w), static_cast<uint8_t>(h), BITMAPS.back().data()});
    }
    for (int64_t i = 0; i < 95; ++i) TABLE[i] = (i % 13 == 7) ? nullptr : &GLYPHS[static_cast<size_t>(i)];
    // Pack A: a few ASCII letters, Latin-1, a zero-advance combining mark and
    // CJK, with bearings on both sides of the pen and the line. A pack lists
    // its code points in ascending order, or the loader refuses it.
    std::vector<PACKRECORD> a, b;
    const uint32_t cps[] = {'A', 'W', 'g', 0xE9, 0x301, 0x4E00, 0x1F600};
    for (uint32_t cp : cps) {
      const uint16_t w = static_cast<uint16_t>(2 + next() % 12), h = static_cast<uint16_t>(2 + next() % 18);
      const uint16_t adv = cp == 0x301 ? 0 : static_cast<uint16_t>(w + next() % 3);
      a.push_back(PACKRECORD{cp, w, h, adv, static_cast<int16_t>(static_cast<int>(next() % 7) - 3),
                             static_cast<int16_t>(static_cast<int>(next() % 9) - 2), coverage(w * h, 2)});
    }
    PACKA = PACKBYTES(a, PACKHEADER{1, 20, -1, 18, 14, 12});
    const uint32_t more[] = {'B', 'a', 0xE0, 0x301, 0x263A};
    for (uint32_t cp : more) {
      const uint16_t w = static_cast<uint16_t>(1 + next() % 10), h = static_cast<uint16_t>(1 + next() % 12);
      b.push_back(PACKRECORD{cp, w, h, static_cast<uint16_t>(cp == 0x301 ? 0 : w + 1),
                             static_cast<int16_t>(static_cast<int>(next() % 5) - 2),
                             static_cast<int16_t>(static_cast<int>(next() % 5) - 1), coverage(w * h, 2)});
    }
    PACKB = PACKBYTES(b, PACKHEADER{1, 20, -1, 13, 10, 10});
  }
};

// Text of ASCII, Latin-1, multi-byte, invalid UTF-8, control characters
// and code points nothing covers (the missing-glyph fallback).
inline std::string TEXTDIFFSTRING(TEXTDIFFBYTES& in) {
  static const char* const pieces[] = {"A",        "g",        "W",        " ",        "Hello",    "\xC3\xA9",
                                       "\xC3\xA0", "\xCC\x81", "\xE4\xB8\x80", "\xF0\x9F\x98\x80", "\xFF",
                                       "\x80",     "\xC3",     "\xED\xA0\x80", "\x01",    "\x7F",     "\xC2\xAD",
                                       "\xE2\x98\xBA", "{|}",  "\xC2\xA0"};
  std::string s;
  const int64_t n = in.RANGE(0, 24);
  for (int64_t i = 0; i < n; ++i) {
    const uint32_t b = in.BYTE();
    if (b < 128) s += static_cast<char>(32 + b % 95);
    else s += pieces[b % (sizeof pieces / sizeof pieces[0])];
  }
  return s;
}

inline int64_t TEXTDIFFCOORD(TEXTDIFFBYTES& in, int64_t extent) {
  const uint32_t b = in.BYTE();
  if (b < 8) return (b % 2 ? 1 : -1) * (int64_t{1} << (38 + b % 4));  // far off, near the pen limit
  return in.RANGE(-60, extent + 20);
}

inline TEXTDIFFSCENE TEXTDIFFREAD(TEXTDIFFBYTES& in) {
  TEXTDIFFSCENE s;
  // Opening another page size costs more than a scene, and the three pages
  // of two million pixels and more cost the most to fill and compare: three
  // scenes in four take the game's own page, one in sixteen a large one.
  static constexpr int64_t ordinary[] = {1, 3, 4, 6, 7, 9}, large[] = {2, 5, 8};
  const uint32_t pick = in.BYTE();
  s.PAGE = pick < 192 ? 0 : pick < 240 ? ordinary[pick % 6] : large[pick % 3];
  const TEXTDIFFPAGE& p = TEXTDIFF_PAGES[s.PAGE];
  s.BACKGROUND = in.WORD();
  const uint32_t flags = in.BYTE();
  s.CONTRAST = flags % 8 == 1;
  s.TEXTSCALE = flags % 16 == 2 ? 2 : 1;
  s.BATCH = (flags >> 4) % 3;
  s.PACKS = (flags >> 6) % 4;
  const int64_t clips = in.RANGE(0, 3);
  for (int64_t i = 0; i < clips; ++i) {
    s.CLIPS.push_back(in.RANGE(-40, p.LW));
    s.CLIPS.push_back(in.RANGE(-40, p.LH));
    s.CLIPS.push_back(in.RANGE(-5, p.LW));
    s.CLIPS.push_back(in.RANGE(-5, p.LH));
  }
  const int64_t queued = in.RANGE(0, 3) == 0 ? in.RANGE(1, 40) : 0;
  for (int64_t i = 0; i < queued; ++i)
    s.QUEUED.push_back(BACKENDALPHAPOINT{static_cast<int32_t>(in.RANGE(0, 300)), static_cast<int32_t>(in.RANGE(0, 120)),
                                         in.WORD(), static_cast<uint32_t>(in.RANGE(0, 255))});
  const int64_t calls = in.RANGE(1, 3);
  static const int64_t alphas[] = {255, 255, 255, 254, 253, 1, 0, -7, 300, 128};
  static const int64_t scales[] = {1, 1, 1, 1, 2, 3, 0, -2, 1, 5};
  for (int64_t i = 0; i < calls; ++i) {
    TEXTDIFFCALL c{};
    c.KIND = in.RANGE(0, 5);
    c.X = TEXTDIFFCOORD(in, p.LW);
    c.Y = TEXTDIFFCOORD(in, p.LH);
    const uint32_t f = in.BYTE();
    c.FONT = f < 200 ? f % 6 : f < 230 ? f % 43 : static_cast<int64_t>(f) * 1000 - 240000;
    const uint32_t a = in.BYTE();
    c.ALPHA = a < 160 ? alphas[a % 10] : static_cast<int64_t>(a) - 160;
    c.SX = scales[in.BYTE() % 10];
    c.SY = in.BYTE() % 3 == 0 ? scales[in.BYTE() % 10] : c.SX;
    if (in.BYTE() == 255) c.SX = c.SY = 40;  // blocks past the batched path's limit
    c.BW = in.RANGE(-10, 400);
    c.BH = in.RANGE(-10, 80);
    c.HA = in.RANGE(-1, 3);
    c.VA = in.RANGE(-1, 3);
    c.FLAGS = in.RANGE(-1, 16);
    // The percentage printer draws pixel by pixel in both runs, so a glyph
    // nine times its size costs eighty times the pixels: seven sizes in
    // eight stay at most two and a half times the face, one in eight takes
    // the whole range.
    const uint32_t percent = in.WORD();
    c.PERCENT = 10 + static_cast<int64_t>((percent >> 3) % (percent % 8 != 0 ? 241u : 941u));
    c.ITALIC = in.BYTE() % 2 == 1;
    c.COLOUR = in.WORD();
    c.TEXT = TEXTDIFFSTRING(in);
    s.CALLS.push_back(c);
  }
  // Last, so that the scenes read before it keep their meaning.
  s.WIDEBLEND = in.BYTE() % 2 == 0 ? -1 : 0;
  return s;
}

inline std::string TEXTDIFFDESCRIBE(const TEXTDIFFSCENE& s) {
  const TEXTDIFFPAGE& p = TEXTDIFF_PAGES[s.PAGE];
  std::string d = "canvas " + std::to_string(p.LW) + "x" + std::to_string(p.LH) + " page " + std::to_string(p.PW) +
                  "x" + std::to_string(p.PH) + " contrast " + std::to_string(s.CONTRAST) + " textscale " +
                  std::to_string(s.TEXTSCALE) + " batch " + std::to_string(s.BATCH) + " packs " +
                  std::to_string(s.PACKS) + " clips " + std::to_string(s.CLIPS.size() / 4) + " queued " +
                  std::to_string(s.QUEUED.size()) + (s.WIDEBLEND ? "" : " row by row");
  for (const TEXTDIFFCALL& c : s.CALLS) {
    d += "\n  kind " + std::to_string(c.KIND) + " at " + std::to_string(c.X) + "," + std::to_string(c.Y) + " font " +
         std::to_string(c.FONT) + " alpha " + std::to_string(c.ALPHA) + " scale " + std::to_string(c.SX) + "x" +
         std::to_string(c.SY) + " text bytes";
    for (unsigned char ch : c.TEXT) d += " " + std::to_string(ch);
  }
  return d;
}

// Runs scenes; keeps the display open between scenes of the same page size.
// The pages are not filled, copied and compared whole for every scene: the
// old printers' run is compared with the background to find the rectangle
// where it drew, only that rectangle is kept and put back, and the fast run
// must match it there and the background everywhere else. Each pass reads
// the page once; the verdict is the whole-page comparison's all the same.
// Between scenes nothing but the runner draws on its display.
class TEXTDIFFRUNNER {
 public:
  TEXTDIFFFONTS FONTS;
  // Called after the fast run, before the comparison, with the page and the
  // inclusive rectangle the old printers changed (x1 < x0 when they changed
  // nothing): the runner's own test makes the fast run stray with it.
  std::function<void(uint32_t* page, int64_t width, int64_t height, int64_t x0, int64_t y0, int64_t x1, int64_t y1)>
      AFTERFAST;
  // Whether this processor blends two rows a pass at all.
  const bool WIDEUNIT = TEXT_WIDEBLEND;

  // Draws the scene the old way and the fast way; true when both pages are
  // identical. On a difference, *where says which pixel.
  bool SAME(const TEXTDIFFSCENE& s, std::string* where = nullptr) {
    if (!open(s.PAGE)) return true;
    installFonts(s.PACKS);
    PAGE_INFO(&width, &height, nullptr);
    prepareBackground(s.BACKGROUND);
    draw(s, false);
    const RECT drawn = changedRect();
    keepReference(drawn);
    restore(drawn);
    TEXT_WIDEBLEND = WIDEUNIT && s.WIDEBLEND != 0;
    draw(s, true);
    TEXT_FASTPATHS = true;
    TEXT_WIDEBLEND = WIDEUNIT;
    if (AFTERFAST) AFTERFAST(PAGE_WORKPIXELS(), width, height, drawn.x0, drawn.y0, drawn.x1, drawn.y1);
    if (matchesReference(drawn)) {
      restore(drawn);
      return true;
    }
    // Where the fast run strayed is not known: the next scene writes the
    // whole background again.
    clean = false;
    if (where) *where = firstDifference(drawn);
    return false;
  }

  void CLOSE() {
    BACKEND_SETCUSTOMFONT(nullptr);
    BACKEND_CLEARFONTPACKS();
    BACKEND_EXIT();
    opened = -1;
  }

 private:
  // Inclusive page rectangle; empty when x1 < x0.
  struct RECT {
    int64_t x0 = 0, y0 = 0, x1 = -1, y1 = -1;
  };
  int64_t opened = -1, packs = -1, width = 0, height = 0;
  // The background's first row twice over: every further row is that row
  // turned by a few words more, so row y is `width` words of it from
  // (y * 7) % width on, and neighbouring pixels and rows differ.
  std::vector<uint32_t> twice;
  uint32_t backgroundSeed = 0;
  // True while the page holds exactly the background of backgroundSeed.
  bool clean = false;
  // What the old printers drew inside the rectangle they changed, row by row.
  std::vector<uint32_t> reference;

  const uint32_t* backgroundRow(int64_t y) const { return twice.data() + (y * 7) % width; }
  uint32_t* pageRow(int64_t y) const { return PAGE_WORKPIXELS() + y * width; }
  bool rowIsBackground(int64_t y, int64_t from, int64_t to) const {
    return from > to || std::memcmp(pageRow(y) + from, backgroundRow(y) + from,
                                    static_cast<size_t>(to - from + 1) * sizeof(uint32_t)) == 0;
  }

  // The page set to the background drawn from the seed, written whole only
  // when it does not hold it already.
  void prepareBackground(uint32_t seed) {
    if (clean && seed == backgroundSeed && twice.size() == static_cast<size_t>(2 * width)) return;
    twice.resize(static_cast<size_t>(2 * width));
    uint32_t v = seed | 1u;
    for (int64_t i = 0; i < width; ++i) {
      v ^= v << 13;
      v ^= v >> 17;
      v ^= v << 5;
      twice[static_cast<size_t>(i)] = twice[static_cast<size_t>(i + width)] =
          (seed & 1u) ? v : (seed & 0xFF000000u) | ((static_cast<uint32_t>(i) * 2654435761u) >> 8);
    }
    for (int64_t y = 0; y < height; ++y)
      std::memcpy(pageRow(y), backgroundRow(y), static_cast<size_t>(width) * sizeof(uint32_t));
    backgroundSeed = seed;
    clean = true;
  }

  // The smallest rectangle outside which the page is still the background.
  // A row is compared whole; of a changed row only the words left of the
  // columns found so far and right of them are looked at, a block at a time.
  RECT changedRect() const {
    RECT r;
    constexpr int64_t block = 64;
    for (int64_t y = 0; y < height; ++y) {
      if (rowIsBackground(y, 0, width - 1)) continue;
      if (r.x1 < r.x0) {
        r.x0 = width;
        r.x1 = -1;
        r.y0 = y;
      }
      r.y1 = y;
      const uint32_t* page = pageRow(y);
      const uint32_t* back = backgroundRow(y);
      for (int64_t x = 0; x < r.x0; x += block) {
        const int64_t end = std::min(x + block, r.x0) - 1;
        if (rowIsBackground(y, x, end)) continue;
        while (page[x] == back[x]) ++x;
        r.x0 = x;
      }
      for (int64_t x = width - 1; x > r.x1; x -= block) {
        const int64_t begin = std::max(x - block + 1, r.x1 + 1);
        if (rowIsBackground(y, begin, x)) continue;
        while (page[x] == back[x]) --x;
        r.x1 = x;
      }
    }
    return r;
  }

  void keepReference(const RECT& r) {
    const int64_t w = r.x1 - r.x0 + 1;
    if (w <= 0) return;
    reference.resize(static_cast<size_t>(w * (r.y1 - r.y0 + 1)));
    for (int64_t y = r.y0; y <= r.y1; ++y)
      std::memcpy(reference.data() + (y - r.y0) * w, pageRow(y) + r.x0, static_cast<size_t>(w) * sizeof(uint32_t));
  }

  // The background back inside the rectangle.
  void restore(const RECT& r) const {
    const int64_t w = r.x1 - r.x0 + 1;
    for (int64_t y = r.y0; w > 0 && y <= r.y1; ++y)
      std::memcpy(pageRow(y) + r.x0, backgroundRow(y) + r.x0, static_cast<size_t>(w) * sizeof(uint32_t));
  }

  // The old printers' page at one pixel: what they drew inside the
  // rectangle, the background outside it.
  uint32_t referencePixel(const RECT& r, int64_t x, int64_t y) const {
    if (x < r.x0 || x > r.x1 || y < r.y0 || y > r.y1) return backgroundRow(y)[x];
    return reference[static_cast<size_t>((y - r.y0) * (r.x1 - r.x0 + 1) + (x - r.x0))];
  }

  bool matchesReference(const RECT& r) const {
    const int64_t w = r.x1 - r.x0 + 1;
    for (int64_t y = 0; y < height; ++y) {
      if (w <= 0 || y < r.y0 || y > r.y1) {
        if (!rowIsBackground(y, 0, width - 1)) return false;
        continue;
      }
      if (!rowIsBackground(y, 0, r.x0 - 1) || !rowIsBackground(y, r.x1 + 1, width - 1)) return false;
      if (std::memcmp(pageRow(y) + r.x0, reference.data() + (y - r.y0) * w, static_cast<size_t>(w) * sizeof(uint32_t)))
        return false;
    }
    return true;
  }

  std::string firstDifference(const RECT& r) const {
    for (int64_t y = 0; y < height; ++y)
      for (int64_t x = 0; x < width; ++x) {
        const uint32_t want = referencePixel(r, x, y), drawn = pageRow(y)[x];
        if (want == drawn) continue;
        char buf[160];
        std::snprintf(buf, sizeof buf, "first difference at page pixel %lld,%lld: %08X drawn %08X",
                      static_cast<long long>(x), static_cast<long long>(y), want, drawn);
        return buf;
      }
    return "";
  }

  bool open(int64_t page) {
    if (opened == page) return true;
    const TEXTDIFFPAGE& p = TEXTDIFF_PAGES[page];
    BACKEND_EXIT();
    HOST_SELECTWINDOWHOST(&HOST_HEADLESS);
    if (!BACKEND_INIT(p.PW, p.PH, 0, 0, 32)) return false;
    ZIBGUI_NAV_LOGICAL_W = p.LW;
    ZIBGUI_NAV_LOGICAL_H = p.LH;
    BACKEND_NAVIGATIONCLIP(0, 0, p.LW - 1, p.LH - 1);
    opened = page;
    packs = -1;
    clean = false;
    return true;
  }

  // 0: the built-in faces and font 5; 1: pack A in slot 12 and pack B as
  // the supplement in slot 7; 2: pack A in slot 0 as well; 3: as 1, loaded
  // anew (a new font generation with the same glyph shapes).
  // Below 0: the fonts as the caller installed them.
  void installFonts(int64_t which) {
    if (which < 0 || (which == packs && which != 3)) {
      if (which < 0) packs = -1;
      return;
    }
    BACKEND_CLEARFONTPACKS();
    BACKEND_SETCUSTOMFONT(FONTS.TABLE);
    // The packs are built by this file: one refused is a broken fixture, for
    // the tests and the fuzz target alike.
    const bool loaded =
        which < 1 || (BACKEND_LOADFONTPACKBYTES(12, FONTS.PACKA.data(), static_cast<int64_t>(FONTS.PACKA.size())) &&
                      BACKEND_LOADFONTPACKBYTES(7, FONTS.PACKB.data(), static_cast<int64_t>(FONTS.PACKB.size())) &&
                      (which != 2 ||
                       BACKEND_LOADFONTPACKBYTES(0, FONTS.PACKA.data(), static_cast<int64_t>(FONTS.PACKA.size()))));
    if (!loaded) std::abort();
    packs = which;
  }

  static void call(const TEXTDIFFCALL& c) {
    switch (c.KIND) {
      case 0: BACKEND_PRINTFONTALPHA(c.X, c.Y, c.COLOUR, c.TEXT, c.FONT, c.ALPHA); break;
      case 1: BACKEND_PRINTSCALEDFONTALPHA(c.X, c.Y, c.COLOUR, c.TEXT, c.FONT, c.SX, c.SY, c.ALPHA); break;
      case 2:
        BACKEND_PRINTALIGNEDSCALEDALPHA(c.X, c.Y, c.BW, c.BH, c.COLOUR, c.TEXT, c.FONT, c.HA, c.VA, c.SX, c.SY,
                                        c.ALPHA);
        break;
      case 3: BACKEND_PRINT(c.X, c.Y, c.COLOUR, c.TEXT); break;
      case 4: BACKEND_PRINTSTYLED(c.X, c.Y, c.COLOUR, c.TEXT, c.FLAGS, c.FONT); break;
      default: BACKEND_PRINTPERCENTSTYLED(c.X, c.Y, c.COLOUR, c.TEXT, c.FONT, c.PERCENT, c.ITALIC); break;
    }
  }

  void draw(const TEXTDIFFSCENE& s, bool fast) {
    TEXT_FASTPATHS = fast;
    BACKEND_SETHIGHCONTRAST(s.CONTRAST);
    BACKEND_SETTEXTSCALE(s.TEXTSCALE);
    for (size_t i = 0; i + 3 < s.CLIPS.size(); i += 4) BACKEND_SETCLIP(s.CLIPS[i], s.CLIPS[i + 1], s.CLIPS[i + 2], s.CLIPS[i + 3]);
    for (int64_t i = 0; i < s.BATCH; ++i) BACKEND_BEGINDRAWBATCH();
    for (const BACKENDALPHAPOINT& p : s.QUEUED) BACKEND_GFX3QUEUEPIXEL(p.X, p.Y, p.COLOUR, p.WEIGHT);
    for (const TEXTDIFFCALL& c : s.CALLS) {
      // Points queued before a call reach the page before its glyphs. The
      // old printers keep that only on their batched paths (an alpha pixel
      // goes past the queue), so their run empties the queue first; the
      // fast run must keep the order by itself. The styled and percentage
      // printers have no fast path: both runs empty the queue for them.
      if (!fast || c.KIND >= 4) BACKEND_GFX3FLUSHPENDINGPOINTS();
      call(c);
      BACKEND_GFX3FLUSHPENDINGPOINTS();
    }
    for (int64_t i = 0; i < s.BATCH; ++i) BACKEND_ENDDRAWBATCH();
    for (size_t i = 0; i + 3 < s.CLIPS.size(); i += 4) BACKEND_RESETCLIP();
    BACKEND_SETHIGHCONTRAST(false);
    BACKEND_SETTEXTSCALE(1);
  }
};
