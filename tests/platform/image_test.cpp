/*
 * Checks how pictures are made, filled, scaled, blitted and captured, by working on a headless
 * display and comparing single pixels with numbers worked out in the tests. A test usually opens a
 * screen with OPENVIEW or BACKEND_INIT, builds an image from known words, draws it, and then reads
 * the page through PIXEL, COUNT or PAGE_WORKPIXELS, or the image through IMAGE_QUERY. The page,
 * the clip and the BACKEND_ globals are shared state, so loops that change the screen call
 * BACKEND_EXIT before the next case, and a clip is reset once the draw it was set for is done.
 * Images belong to the test that made them and are destroyed by hand. The blend tests restate the
 * arithmetic byte by byte rather than calling a helper of the image layer, so a change in rounding
 * shows up as a mismatch.
 */
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include <sys/mman.h>

#include "support/headlessdisplay.h"
#include "platform/image.h"

using Images = HeadlessDisplay;

namespace {

// An image whose every 32-bit pixel is given, row by row.
BACKENDIMAGE* imageOf(int64_t w, int64_t h, const std::vector<uint32_t>& pixels) {
  // A refused size gives back null, which the caller has to check for. The pixels must hold at
  // least w * h words, since each row is copied from index y * w.
  BACKENDIMAGE* image = BACKEND_CREATEIMAGE(w, h, 0, 32);
  BACKENDIMAGEINFO info{};
  if (!image || IMAGE_QUERY(image, &info) != 0) return image;
  // Rows are placed by PITCH, the distance in bytes between row starts, and not by w * 4, so the
  // copy does not depend on rows being packed.
  for (int64_t y = 0; y < h; ++y) std::memcpy(info.PIXELS + y * info.PITCH, &pixels[y * w], w * 4);
  return image;
}

// Each pixel its own number, so a copy shows which source pixel it took.
BACKENDIMAGE* numberedImage(int64_t w, int64_t h) {
  std::vector<uint32_t> pixels(w * h);
  // Row-major numbering with full alpha: in a picture 100 wide, the pixel at (1, 1) holds
  // 0xFF000065, that is 101. An opaque alpha keeps the number unchanged by an alpha blit.
  for (int64_t i = 0; i < w * h; ++i) pixels[i] = 0xFF000000u | static_cast<uint32_t>(i);
  return imageOf(w, h, pixels);
}

// For 32-bit images only: it steps four bytes a pixel and reads a whole word. The coordinates are
// not checked, so they must lie inside the image.
uint32_t pixelOf(BACKENDIMAGE* image, int64_t x, int64_t y) {
  BACKENDIMAGEINFO info{};
  EXPECT_EQ(IMAGE_QUERY(image, &info), 0);
  uint32_t word = 0;
  std::memcpy(&word, info.PIXELS + y * info.PITCH + x * 4, 4);
  return word;
}

}  // namespace

TEST_F(Images, CreationSizesAndRefusals) {
  struct Case { const char* what; int64_t w, h, depth; bool made; int64_t bytes, pitch; };
  // Pitch is width times bytes per pixel, rounded up to a multiple of 4: 3 pixels of 3 bytes make
  // 9, so 12, and 3 pixels of 2 bytes make 6, so 8. In the last case each side is within the limit
  // for a side, but 8193 x 8193 is 67,125,249 pixels, so it is the area that refuses it.
  const Case cases[] = {
      {"32 bits: words, rows packed", 3, 2, 32, true, 4, 12},
      {"24 bits: rows padded to 4 bytes", 3, 2, 24, true, 3, 12},
      {"16 bits", 3, 2, 16, true, 2, 8},
      {"8 bits", 3, 2, 8, true, 1, 4},
      {"1 bit is a byte a pixel", 5, 1, 1, true, 1, 8},
      {"width 0", 0, 2, 32, false, 0, 0},
      {"height -1", 3, -1, 32, false, 0, 0},
      {"depth 0", 3, 2, 0, false, 0, 0},
      {"depth 33", 3, 2, 33, false, 0, 0},
      {"a side above 32,767", 32768, 1, 32, false, 0, 0},
      {"more than 67,108,864 pixels", 8193, 8193, 32, false, 0, 0},
  };
  // The unfilled and untouched images (32 bits only) are made and refused on
  // the same sizes, with the same description.
  for (int kind = 0; kind < 3; ++kind) {
    // The two other creators take no depth and give 32 bits, so cases of another depth, the
    // refused depths among them, are left to the first round.
    const bool unfilled = kind > 0;
    for (const Case& c : cases) {
      if (unfilled && c.depth != 32) continue;
      SCOPED_TRACE(std::string(kind == 1 ? "unfilled, " : kind == 2 ? "untouched, " : "") + c.what);
      BACKENDIMAGE* image = kind == 1   ? BACKEND_CREATEUNFILLEDIMAGE(c.w, c.h)
                            : kind == 2 ? BACKEND_CREATEUNTOUCHEDIMAGE(c.w, c.h)
                                        : BACKEND_CREATEIMAGE(c.w, c.h, 0xFF102030u, c.depth);
      ASSERT_EQ(image != nullptr, c.made);
      if (!image) continue;
      BACKENDIMAGEINFO info{};
      ASSERT_EQ(IMAGE_QUERY(image, &info), 0);
      EXPECT_EQ(info.WIDTH, c.w);
      EXPECT_EQ(info.HEIGHT, c.h);
      EXPECT_EQ(info.DEPTH, c.depth);
      EXPECT_EQ(info.BYTESPERPIXEL, c.bytes);
      EXPECT_EQ(info.PITCH, c.pitch);
      EXPECT_EQ(info.SIZE, c.pitch * c.h);
      EXPECT_NE(info.PIXELS, nullptr);
      BACKEND_DESTROYIMAGE(image);
    }
  }
  BACKENDIMAGEINFO untouched{};
  // The 77 is a marker: a query that fails returns 1 and must leave the caller's structure as it
  // was.
  untouched.WIDTH = 77;
  EXPECT_EQ(IMAGE_QUERY(nullptr, &untouched), 1);
  EXPECT_EQ(untouched.WIDTH, 77);
  BACKEND_DESTROYIMAGE(nullptr);
}

TEST_F(Images, FillColourInEveryFormat) {
  struct Case { int64_t depth; std::vector<uint8_t> first; };
  // Bytes are listed in memory order, lowest first, so the 32-bit colour 0x80102030 begins with
  // blue 0x30 and ends with alpha 0x80. At 24 bits the alpha is dropped. In 5-6-5 the word is 2 <<
  // 11 | 8 << 5 | 6 = 0x1106, stored as 06 11. At 8 bits the low byte of the colour is taken as it
  // stands, with no search for a near palette entry.
  const Case cases[] = {
      {32, {0x30, 0x20, 0x10, 0x80}},
      {24, {0x30, 0x20, 0x10}},
      {16, {0x06, 0x11}},  // 5-6-5: red 0x10 >> 3 = 2, green 0x20 >> 2 = 8, blue 0x30 >> 3 = 6
      {8, {0x30}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.depth);
    BACKENDIMAGE* image = BACKEND_CREATEIMAGE(3, 2, 0x80102030u, c.depth);
    ASSERT_NE(image, nullptr);
    BACKENDIMAGEINFO info{};
    ASSERT_EQ(IMAGE_QUERY(image, &info), 0);
    for (int64_t y = 0; y < 2; ++y)
      for (int64_t x = 0; x < 3; ++x)
        EXPECT_EQ(std::vector<uint8_t>(info.PIXELS + y * info.PITCH + x * info.BYTESPERPIXEL,
                                       info.PIXELS + y * info.PITCH + (x + 1) * info.BYTESPERPIXEL),
                  c.first);
    BACKEND_DESTROYIMAGE(image);
  }
}


// A picture of several MiB, whose pages are made present as it is made (its
// size no whole number of huge pages, so the last ones are partly its own),
// holds its colour in every word; an unfilled one, and an untouched one whose
// pages come in as they are written, take a pixel in every row.
TEST_F(Images, LargePicturesAreWholeFromTheFirstWordToTheLast) {
  // These sides give 1531 x 1103 x 4 = 6,754,772 bytes, a little over three huge pages of 2 MiB,
  // so the picture ends part of the way through one.
  const int64_t w = 1531, h = 1103;
  BACKENDIMAGE* image = BACKEND_CREATEIMAGE(w, h, 0x80102030u, 32);
  ASSERT_NE(image, nullptr);
  BACKENDIMAGEINFO info{};
  ASSERT_EQ(IMAGE_QUERY(image, &info), 0);
  ASSERT_EQ(info.SIZE, w * h * 4);
  int64_t wrong = 0;
  // The flat index is valid because SIZE was just asserted to be w * h * 4, which leaves no room
  // for padding between rows.
  for (int64_t i = 0; i < w * h; ++i) wrong += reinterpret_cast<const uint32_t*>(info.PIXELS)[i] != 0x80102030u;
  EXPECT_EQ(wrong, 0);
  BACKEND_DESTROYIMAGE(image);

  for (BACKENDIMAGE* unfilled : {BACKEND_CREATEUNFILLEDIMAGE(w, h), BACKEND_CREATEUNTOUCHEDIMAGE(w, h)}) {
    ASSERT_NE(unfilled, nullptr);
    ASSERT_EQ(IMAGE_QUERY(unfilled, &info), 0);
    ASSERT_EQ(info.SIZE, w * h * 4);
    // The last pixel of every row takes its row number, and reading starts only after all rows are
    // written. Rows that overlapped would then show a later row's number in an earlier row.
    for (int64_t y = 0; y < h; ++y) reinterpret_cast<uint32_t*>(info.PIXELS + y * info.PITCH)[w - 1] = uint32_t(y);
    for (int64_t y = 0; y < h; ++y)
      wrong += reinterpret_cast<const uint32_t*>(info.PIXELS + y * info.PITCH)[w - 1] != uint32_t(y);
    EXPECT_EQ(wrong, 0);
    BACKEND_DESTROYIMAGE(unfilled);
  }
}
// An untouched picture's rows are made present on asking, on to the end of
// the huge page the last of them ends in, keeping what was written in them;
// a picture made present at its creation, and a small one, answer with all
// their rows at once.
TEST_F(Images, AnUntouchedPicturesRowsComeInOnAsking) {
  const int64_t w = 1531, h = 1103;
  BACKENDIMAGE* image = BACKEND_CREATEUNTOUCHEDIMAGE(w, h);
  ASSERT_NE(image, nullptr);
  BACKENDIMAGEINFO info{};
  ASSERT_EQ(IMAGE_QUERY(image, &info), 0);
  EXPECT_EQ(BACKEND_PRESENTIMAGEROWS(image, 0), 0) << "nothing asked, nothing present yet";
  // Written before any rows are asked for, so the later reads prove that making pages present does
  // not clear or replace what they already hold.
  reinterpret_cast<uint32_t*>(info.PIXELS)[0] = 0x12345678u;
  // A row takes 6,124 bytes, so a 2 MiB huge page holds 342 whole rows. One row is added to the
  // bounds below because the asked row may end in the next huge page, whose end lies up to a full
  // huge page further on.
  const int64_t hugeRows = static_cast<int64_t>(size_t{1} << 21) / info.PITCH;
  const int64_t first = BACKEND_PRESENTIMAGEROWS(image, 1);
  EXPECT_GE(first, 1);
  EXPECT_LE(first, hugeRows + 1) << "no further than the huge page the row ends in";
  EXPECT_EQ(reinterpret_cast<const uint32_t*>(info.PIXELS)[0], 0x12345678u);
#if defined(MADV_POPULATE_WRITE)
  // mincore takes an address on a page boundary, so the start is rounded down to 4,096 bytes. It
  // writes one byte a page, hence the rounded-up size of the vector, and bit 0 of that byte says
  // whether the page is in memory.
  const uintptr_t begin = reinterpret_cast<uintptr_t>(info.PIXELS) & ~uintptr_t{4095};
  const uintptr_t end = reinterpret_cast<uintptr_t>(info.PIXELS) + static_cast<uintptr_t>(first * info.PITCH);
  std::vector<unsigned char> resident((end - begin + 4095) / 4096);
  ASSERT_EQ(mincore(reinterpret_cast<void*>(begin), end - begin, resident.data()), 0);
  EXPECT_EQ(std::count_if(resident.begin(), resident.end(), [](unsigned char r) { return (r & 1) == 0; }), 0)
      << "every page of the rows asked for is present";
#endif
  EXPECT_EQ(BACKEND_PRESENTIMAGEROWS(image, first), first) << "rows present already cost nothing more";
  // Asking for one row more than is present must move the count forward, again by no more than
  // about one huge page.
  const int64_t second = BACKEND_PRESENTIMAGEROWS(image, first + 1);
  EXPECT_GT(second, first);
  EXPECT_LE(second, first + hugeRows + 1);
  // A request past the last row is cut to the height. Once the rows are present, a smaller request
  // still answers with the full count, so the answer is what is present and not what was asked.
  EXPECT_EQ(BACKEND_PRESENTIMAGEROWS(image, h + 5), h);
  EXPECT_EQ(BACKEND_PRESENTIMAGEROWS(image, 1), h);
  EXPECT_EQ(reinterpret_cast<const uint32_t*>(info.PIXELS)[0], 0x12345678u);
  BACKEND_DESTROYIMAGE(image);
  BACKENDIMAGE* present = BACKEND_CREATEUNFILLEDIMAGE(w, h);
  BACKENDIMAGE* small = BACKEND_CREATEUNTOUCHEDIMAGE(4, 4);
  ASSERT_NE(present, nullptr);
  ASSERT_NE(small, nullptr);
  EXPECT_EQ(BACKEND_PRESENTIMAGEROWS(present, 0), h);
  EXPECT_EQ(BACKEND_PRESENTIMAGEROWS(small, 0), 4);
  EXPECT_EQ(BACKEND_PRESENTIMAGEROWS(nullptr, 3), 0);
  BACKEND_DESTROYIMAGE(present);
  BACKEND_DESTROYIMAGE(small);
}

TEST_F(Images, TemporaryScreenInDisplayModeMinusOne) {
  ASSERT_TRUE(BACKEND_INIT(640, 480, -1, 0, 32));
  ASSERT_FALSE(PAGE_ISOPEN());
  // The three globals are set away from zero on purpose, so that the zeros expected below can only
  // come from the begin and end calls.
  BACKEND_FRAMEVIEWPORTVALID = -1;
  BACKEND_DOUBLEBUFFERACTIVE = -1;
  BACKEND_GFXWORKPAGE = 1;
  ASSERT_TRUE(BACKEND_BEGINTEMPORARYIMAGEMODE());
  int64_t w = 0, h = 0, d = 0;
  PAGE_INFO(&w, &h, &d);
  EXPECT_EQ(w, 640);
  EXPECT_EQ(h, 480);
  EXPECT_EQ(d, 32);
  EXPECT_EQ(BACKEND_FRAMEVIEWPORTVALID, 0);
  // Set again because the begin call has already cleared it; the zero after the end call then
  // shows that ending clears it too.
  BACKEND_FRAMEVIEWPORTVALID = -1;
  BACKEND_ENDTEMPORARYIMAGEMODE();
  EXPECT_FALSE(PAGE_ISOPEN());
  EXPECT_EQ(BACKEND_FRAMEVIEWPORTVALID, 0);
  EXPECT_EQ(BACKEND_DOUBLEBUFFERACTIVE, 0);
  EXPECT_EQ(BACKEND_GFXWORKPAGE, 0);
  EXPECT_EQ(BACKEND_GFXVISIBLEPAGE, 0);

  // Making an image in mode -1 works with no page open and leaves none open behind it.
  BACKENDIMAGE* image = BACKEND_CREATEIMAGE(4, 4, 0xFFFFFFFFu, 32);
  EXPECT_NE(image, nullptr);
  EXPECT_FALSE(PAGE_ISOPEN());
  // Nothing is drawn without pages.
  BACKEND_DRAWIMAGE(0, 0, image, false, false);
  EXPECT_FALSE(PAGE_ISOPEN());
  BACKEND_DESTROYIMAGE(image);
}

TEST_F(Images, TemporaryScreenThatCannotOpenRefusesImages) {
  // A requested size the pages refuse (more than 67,108,864 pixels).
  ASSERT_TRUE(BACKEND_INIT(32767, 32767, -1, 0, 32));
  // Initialising succeeds at this size because mode -1 opens no pages. The refusal comes when the
  // temporary screen needs them, and it reaches all three ways of creating an image, although 4 x
  // 4 itself is a small size.
  EXPECT_FALSE(BACKEND_BEGINTEMPORARYIMAGEMODE());
  EXPECT_EQ(BACKEND_CREATEIMAGE(4, 4, 0, 32), nullptr);
  EXPECT_EQ(BACKEND_CREATEUNFILLEDIMAGE(4, 4), nullptr);
  EXPECT_EQ(BACKEND_CREATEUNTOUCHEDIMAGE(4, 4), nullptr);
  BACKEND_EXIT();
  // An image can't be made while the temporary screen is refused, so the one to load into is made
  // in mode -2 at a modest size. It is kept across BACKEND_EXIT and then handed to the loader
  // under the oversized mode -1 screen.
  ASSERT_TRUE(BACKEND_INIT(64, 64, -2, 0, 32));
  BACKENDIMAGE* image = BACKEND_CREATEIMAGE(1, 1, 0, 32);
  ASSERT_NE(image, nullptr);
  BACKEND_EXIT();
  ASSERT_TRUE(BACKEND_INIT(32767, 32767, -1, 0, 32));
  EXPECT_EQ(BACKEND_LOADIMAGEFILE("picture.png", image), IMAGELOAD_REFUSED);
  BACKEND_DESTROYIMAGE(image);
}

TEST_F(Images, OutsideModeMinusOneTheTemporaryScreenDoesNothing) {
  OPENVIEW(1280, 720, 1280, 720);
  // The begin call still reports success, so a caller may pair begin and end without looking at
  // the mode. The open page and its double buffering must come through the pair unchanged.
  EXPECT_TRUE(BACKEND_BEGINTEMPORARYIMAGEMODE());
  BACKEND_ENDTEMPORARYIMAGEMODE();
  EXPECT_TRUE(PAGE_ISOPEN());
  EXPECT_EQ(BACKEND_DOUBLEBUFFERACTIVE, -1);
  EXPECT_EQ(BACKEND_GFXWORKPAGE, 1);
}

TEST_F(Images, ScaledCopyFollowsTheBlockRule) {
  struct Case {
    const char* what;
    int64_t pw, ph, iw, ih, x, y;
    bool itself, drawn;
    int64_t px, py, cw, ch;
    std::vector<uint32_t> firstRow;  // number of the source pixel of each copied pixel of row 0
  };
  // A logical column x covers the device columns from floor(x * scale) up to floor((x + 1) *
  // scale). At 1229 / 1280, column 0 covers none, column 1 covers device column 0, and column 2
  // covers device column 1. Row 0 vanishes in the same way, so the first copied pixel is number 1
  // * 100 + 1 = 101. In the last case the scale is 3.2, and 4096 x 2304 = 9,437,184 pixels is over
  // the limit for a copy.
  const Case cases[] = {
      {"one to one: the image itself at (10, 20)", 1280, 720, 3, 2, 10, 20, true, true, 10, 20, 3, 2, {}},
      {"2x view: a 6 x 4 copy at (2, 2)", 2560, 1440, 3, 2, 1, 1, false, true, 2, 2, 6, 4, {0, 0, 1, 1, 2, 2}},
      {"1229 view: 96 wide, first column 1 (of row 1)", 1229, 691, 100, 2, 0, 0, false, true, 0, 0, 96, 1,
       {101, 102, 103}},
      {"entirely left of the canvas", 2560, 1440, 3, 2, -3, 0, false, false, 0, 0, 0, 0, {}},
      {"partly left: only the visible columns", 2560, 1440, 3, 1, -1, 0, false, true, 0, 0, 4, 2, {1, 1, 2, 2}},
      {"copy above 8,388,608 pixels", 4096, 2304, 1280, 720, 0, 0, false, false, 0, 0, 0, 0, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    OPENVIEW(1280, 720, c.pw, c.ph);
    BACKENDIMAGE* image = numberedImage(c.iw, c.ih);
    ASSERT_NE(image, nullptr);
    int64_t px = -99, py = -99;
    BACKENDIMAGE* drawn = BACKEND_NAVIGATIONIMAGE(image, c.x, c.y, &px, &py);
    EXPECT_EQ(drawn != nullptr, c.drawn);
    EXPECT_EQ(drawn == image, c.itself);
    if (drawn) {
      EXPECT_EQ(px, c.px);
      EXPECT_EQ(py, c.py);
      BACKENDIMAGEINFO info{};
      ASSERT_EQ(IMAGE_QUERY(drawn, &info), 0);
      EXPECT_EQ(info.WIDTH, c.cw);
      EXPECT_EQ(info.HEIGHT, c.ch);
      for (size_t j = 0; j < c.firstRow.size(); ++j)
        EXPECT_EQ(pixelOf(drawn, static_cast<int64_t>(j), 0), 0xFF000000u | c.firstRow[j]) << "column " << j;
      // At one to one the result is the caller's own image, not a copy. Destroying it here as well
      // would free it twice, since the source is destroyed just below.
      if (drawn != image) BACKEND_DESTROYIMAGE(drawn);
    }
    BACKEND_DESTROYIMAGE(image);
    BACKEND_EXIT();
  }
}

TEST_F(Images, DoubledImageCoversItsLogicalBlocks) {
  OPENVIEW(1280, 720, 2560, 1440);
  BACKEND_CLEAR(0xFF000000u);
  BACKENDIMAGE* image = numberedImage(3, 2);
  BACKEND_DRAWIMAGE(1, 1, image, false, false);
  for (int64_t y = 0; y < 8; ++y)
    for (int64_t x = 0; x < 10; ++x) {
      const bool inside = x >= 2 && x < 8 && y >= 2 && y < 6;
      // Undoes the scaling: take off the origin (2, 2), then halve. The last covered pixel, (7,
      // 5), gives 3 / 2 * 3 + 5 / 2 = 5, the last of the six source pixels.
      const uint32_t want = inside ? 0xFF000000u | static_cast<uint32_t>((y - 2) / 2 * 3 + (x - 2) / 2) : 0xFF000000u;
      EXPECT_EQ(PIXEL(x, y), want) << x << "," << y;
    }
  // A box at the same logical place covers exactly the same pixels.
  BACKEND_RECT(1, 1, 3, 2, 0xFFFFFFFFu, true);
  // Three by two logical pixels, each two by two on the page, make 24.
  EXPECT_EQ(COUNT(0xFFFFFFFFu), 24);
  BACKEND_DESTROYIMAGE(image);
}

TEST_F(Images, OversizeCopyIsNotDrawn) {
  OPENVIEW(1280, 720, 4096, 2304);
  BACKEND_CLEAR(0xFF000000u);
  BACKENDIMAGE* image = BACKEND_CREATEIMAGE(1280, 720, 0xFFFFFFFFu, 32);
  BACKEND_DRAWIMAGE(0, 0, image, true, true);
  // The count is that of the whole page, so the image must be left out entirely and not drawn in
  // part.
  EXPECT_EQ(COUNT(0xFF000000u), 4096 * 2304);
  BACKEND_DESTROYIMAGE(image);
}

TEST_F(Images, BlendProcedure) {
  struct Case { const char* what; uint32_t src, dst, want; };
  // In the third case a colour byte is (255 x 129 + 0 x 127) div 256 = 128, and the alpha is (128
  // x 129 + 255 x 127) div 256 = 191. The alpha byte goes through the same formula as the colours,
  // so blending over an opaque pixel can give one that is not opaque.
  const Case cases[] = {
      {"fully transparent keeps the destination", 0x00FFFFFFu, 0xFF123456u, 0xFF123456u},
      {"opaque takes the source", 0xFF654321u, 0xFF123456u, 0xFF654321u},
      {"white at 128 over black: 128 and alpha 191", 0x80FFFFFFu, 0xFF000000u, 0xBF808080u},
      {"alpha 1: (s x 2 + d x 254) div 256", 0x01FF0000u, 0x000000FFu, 0x000100FDu},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(BACKEND_BLENDIMAGEPIXEL(c.src, c.dst, nullptr), c.want);
  }
  // Every alpha against the rule byte by byte, with the extreme bytes that
  // would show a carry from one byte into the next.
  const uint32_t colours[] = {0x00FFFFFFu, 0x00000000u, 0x00FF00FFu, 0x0000FF00u, 0x00123456u, 0x00FEDCBAu};
  const uint32_t destinations[] = {0xFFFFFFFFu, 0x00000000u, 0xFF00FF00u, 0x00FF00FFu, 0x80C0E0F0u};
  // Alpha 0 and 255 are left out because they do not follow the formula: at 0 a destination byte
  // of 255 would come out as 254 under a black source, while the procedure returns the destination
  // as it is.
  for (uint32_t a = 1; a < 255; ++a)
    for (uint32_t colour : colours)
      for (uint32_t d : destinations) {
        const uint32_t src = a << 24 | colour;
        uint32_t want = 0;
        for (int shift = 0; shift < 32; shift += 8)
          want |= ((((src >> shift) & 255u) * (a + 1) + ((d >> shift) & 255u) * (255 - a)) / 256) << shift;
        ASSERT_EQ(BACKEND_BLENDIMAGEPIXEL(src, d, nullptr), want) << std::hex << src << " over " << d;
      }
}

TEST_F(Images, BlitModes) {
  struct Case { const char* what; int64_t depth; bool alpha, custom; uint32_t want; };
  // One source pixel, white at alpha 128 over opaque black, tells the paths apart. The plain alpha
  // blit rounds by 255 and keeps the page opaque, 128 + 127 = 255, while the blend procedure
  // leaves alpha 191. At 16 bits the request for the procedure has no effect and the plain result
  // is expected.
  const Case cases[] = {
      {"opaque copies alpha and all", 32, false, false, 0x80FFFFFFu},
      {"per-pixel alpha", 32, true, false, 0xFF808080u},
      {"through the blend procedure", 32, true, true, 0xBF808080u},
      {"blend procedure only at 32 bits", 16, true, true, 0xFF808080u},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    OPENVIEW(1280, 720, 1280, 720, c.depth);
    BACKEND_CLEAR(0xFF000000u);
    BACKENDIMAGE* image = imageOf(2, 1, {0x80FFFFFFu, 0x00FFFFFFu});
    BACKEND_DRAWIMAGE(5, 6, image, c.alpha, c.custom);
    EXPECT_EQ(PIXEL(5, 6), c.want);
    // A transparent pixel changes nothing but in the opaque blit.
    EXPECT_EQ(PIXEL(6, 6), c.alpha ? 0xFF000000u : 0x00FFFFFFu);
    EXPECT_EQ(PIXEL(4, 6), 0xFF000000u);
    BACKEND_DESTROYIMAGE(image);
    BACKEND_EXIT();
  }
}

// The per-pixel alpha blit against its rule byte by byte, for every alpha
// over destinations with extreme and uneven bytes: each colour byte
// (s x a + d x (255 - a) + 127) div 255, the alpha a + (da x (255 - a) + 127)
// div 255; alpha 0 leaves the page, 255 takes the source.
TEST_F(Images, AlphaBlitFollowsTheByteRuleForEveryAlpha) {
  const uint32_t colours[] = {0x00FFFFFFu, 0x00000000u, 0x00FF00FFu, 0x0000FF00u, 0x00123456u, 0x00FEDCBAu};
  const uint32_t destinations[] = {0xFFFFFFFFu, 0xFF000000u, 0xFF00FF00u, 0xFFFF00FFu, 0xFFC0E0F0u, 0xFF0A0B0Cu};
  OPENVIEW(1280, 720, 1280, 720);
  for (uint32_t colour : colours)
    for (uint32_t d : destinations) {
      std::vector<uint32_t> pixels(256);
      // Column a has alpha a, so one blit covers all 256 values and the column of a mismatch gives
      // its alpha.
      for (uint32_t a = 0; a < 256; ++a) pixels[a] = a << 24 | colour;
      BACKENDIMAGE* image = imageOf(256, 1, pixels);
      ASSERT_NE(image, nullptr);
      BACKEND_CLEAR(d);
      BACKEND_DRAWIMAGE(7, 3, image, true, false);
      for (uint32_t a = 0; a < 256; ++a) {
        const uint32_t src = pixels[a], inv = 255 - a;
        uint32_t want = a == 0 ? d : src;
        if (a != 0 && a != 255) {
          // The destinations here are all opaque, so this comes to a + (255 - a) = 255 for every
          // alpha. Destinations with other alphas are covered by the next test.
          want = (a + ((d >> 24) * inv + 127) / 255) << 24;
          for (int shift = 0; shift < 24; shift += 8)
            want |= ((((src >> shift) & 255u) * a + ((d >> shift) & 255u) * inv + 127) / 255) << shift;
        }
        ASSERT_EQ(PIXEL(7 + a, 3), want) << std::hex << src << " over " << d;
      }
      // The pixels just before and just after the image must keep the background, which catches a
      // blit that writes past either end of its row.
      EXPECT_EQ(PIXEL(6, 3), d);
      EXPECT_EQ(PIXEL(7 + 256, 3), d);
      BACKEND_DESTROYIMAGE(image);
    }
  BACKEND_EXIT();
}

// The same rule for every source byte, destination byte and alpha (the red
// byte runs through all of them, green and blue through their complements
// and a pattern), in rows long enough for the blit's four-pixel steps and
// its single pixels both.
TEST_F(Images, AlphaBlitFollowsTheByteRuleForEveryByteAndAlpha) {
  OPENVIEW(1280, 720, 1280, 720);
  BACKEND_CLEAR(0xFF000000u);
  std::vector<uint32_t> pixels(257);
  BACKENDIMAGE* image = imageOf(257, 1, pixels);
  ASSERT_NE(image, nullptr);
  BACKENDIMAGEINFO info{};
  ASSERT_EQ(IMAGE_QUERY(image, &info), 0);
  // Fetched once for the whole test, which relies on the page staying in place while images are
  // drawn.
  uint32_t* page = PAGE_WORKPIXELS();
  const auto rule = [](uint32_t s, uint32_t d, uint32_t a, int shift) {
    return (((s >> shift) & 255u) * a + ((d >> shift) & 255u) * (255 - a) + 127) / 255;
  };
  for (uint32_t c = 0; c < 256; ++c) {
    for (uint32_t a = 0; a < 257; ++a) pixels[a] = (a & 255u) << 24 | c << 16 | (255 - c) << 8 | (c ^ 0x5A);
    // The image is refilled in place for each source byte. A single row needs no care about pitch.
    std::memcpy(info.PIXELS, pixels.data(), pixels.size() * 4);
    for (uint32_t o = 0; o < 256; ++o) {
      const uint32_t d = (o ^ 0x3C) << 24 | o << 16 | (255 - o) << 8 | (o * 7 & 255u);
      // The row is painted afresh before each draw, since the previous blit has changed it. The
      // index is that of pixel (5 + x, 3) on a page 1280 words wide.
      for (int64_t x = 0; x < 257; ++x) page[3 * 1280 + 5 + x] = d;
      BACKEND_DRAWIMAGE(5, 3, image, true, false);
      for (uint32_t k = 0; k < 257; ++k) {
        // The 257th pixel wraps round to alpha 0 again, so the alpha is taken from the low eight
        // bits of k.
        const uint32_t a = k & 255u, s = pixels[k];
        const uint32_t want = a == 0 ? d : a == 255 ? s
            : (a + ((d >> 24) * (255 - a) + 127) / 255) << 24 | rule(s, d, a, 16) << 16 | rule(s, d, a, 8) << 8 | rule(s, d, a, 0);
        ASSERT_EQ(page[3 * 1280 + 5 + k], want) << std::hex << s << " over " << d;
      }
    }
  }
  BACKEND_DESTROYIMAGE(image);
  BACKEND_EXIT();
}

// The same rule over runs of clear, opaque and translucent pixels of every
// length, starting at every place of the blit's four-pixel steps, on a row
// of uneven destination words and cut by the clip at both ends.
TEST_F(Images, AlphaBlitFollowsTheByteRuleOverClearAndOpaqueRuns) {
  OPENVIEW(1280, 720, 1280, 720);
  constexpr int64_t N = 1100;
  std::vector<uint32_t> pixels(N);
  // A fixed seed makes the sequence the same on every run, so a failure can be repeated.
  uint32_t s = 99;
  auto next = [&s] {
    s = s * 1664525u + 1013904223u;
    return s;
  };
  for (int64_t i = 0; i < N;) {
    // Runs are 1 to 11 pixels long. The shift drops the lowest bits, which repeat after short
    // periods in a generator of this kind.
    const int64_t run = 1 + static_cast<int64_t>(next() >> 8) % 11;
    // The top two bits choose the run: 0 is clear, 1 is opaque, and 2 and 3 are both translucent,
    // with a new alpha for each pixel. Clear pixels still get a random colour, so one that is
    // wrongly drawn can be seen.
    const uint32_t kind = next() >> 30;
    for (int64_t k = 0; k < run && i < N; ++k, ++i) {
      const uint32_t a = kind == 0 ? 0u : kind == 1 ? 255u : (next() >> 24);
      pixels[static_cast<size_t>(i)] = a << 24 | (next() & 0xFFFFFFu);
    }
  }
  BACKENDIMAGE* image = imageOf(N, 1, pixels);
  ASSERT_NE(image, nullptr);
  const auto rule = [](uint32_t src, uint32_t d, uint32_t a, int shift) {
    return (((src >> shift) & 255u) * a + ((d >> shift) & 255u) * (255 - a) + 127) / 255;
  };
  for (int64_t at = 0; at < 4; ++at) {
    SCOPED_TRACE(at);
    uint32_t* page = PAGE_WORKPIXELS();
    std::vector<uint32_t> before(1280);
    for (int64_t x = 0; x < 1280; ++x) page[5 * 1280 + x] = before[static_cast<size_t>(x)] = next();
    // The clip moves along with the image, so drawing begins at source column 9 each time, while
    // its page column runs from 9 to 12 and so takes each remainder by 4 once.
    BACKEND_SETCLIP(at + 9, 0, 1200, 720);
    BACKEND_DRAWIMAGE(at, 5, image, true, false);
    BACKEND_RESETCLIP();
    // Fetched again after drawing, so the comparison reads whatever page is current at that point.
    page = PAGE_WORKPIXELS();
    for (int64_t x = 0; x < 1280; ++x) {
      const uint32_t d = before[static_cast<size_t>(x)];
      uint32_t want = d;
      if (x >= at + 9 && x < at + N && x < at + 9 + 1200) {
        const uint32_t src = pixels[static_cast<size_t>(x - at)], a = src >> 24;
        want = a == 0 ? d : a == 255 ? src
            : (a + ((d >> 24) * (255 - a) + 127) / 255) << 24 | rule(src, d, a, 16) << 16 | rule(src, d, a, 8) << 8 |
                  rule(src, d, a, 0);
      }
      // The clamp is for the message alone: x also runs over columns outside the image, where x -
      // at would be no valid index.
      ASSERT_EQ(page[5 * 1280 + x], want) << x << ": " << std::hex << pixels[static_cast<size_t>(std::clamp<int64_t>(x - at, 0, N - 1))];
    }
  }
  BACKEND_DESTROYIMAGE(image);
  BACKEND_EXIT();
}

TEST_F(Images, OnAnIndexedScreenColoursBecomePaletteIndices) {
  OPENVIEW(1280, 720, 1280, 720, 8);
  BACKEND_CLEAR(0xFF000000u);
  const uint32_t black = PIXEL(0, 0);
  ASSERT_EQ(black, 216u);  // the first grey of the 8-bit palette
  BACKENDIMAGE* image = imageOf(3, 1, {0xFFFFFFFFu, 0x80FFFFFFu, 0x7FFFFFFFu});
  // On an indexed page there is no mixing: a pixel is either drawn as its palette index or
  // skipped, with the line between alpha 127 and 128. The opaque draw further down ignores alpha,
  // so there the third pixel turns white too.
  BACKEND_DRAWIMAGE(0, 0, image, true, true);
  EXPECT_EQ(PIXEL(0, 0), 255u);   // white
  EXPECT_EQ(PIXEL(1, 0), 255u);   // alpha 128: drawn
  EXPECT_EQ(PIXEL(2, 0), black);  // alpha 127: left alone
  BACKEND_DRAWIMAGE(0, 1, image, false, false);
  EXPECT_EQ(PIXEL(2, 1), 255u);
  // An 8-bit image already holds indices.
  BACKENDIMAGE* indices = BACKEND_CREATEIMAGE(1, 1, 7, 8);
  // The fill value 7 must arrive as 7, without being matched against the palette as a colour.
  BACKEND_DRAWIMAGE(5, 5, indices, false, false);
  EXPECT_EQ(PIXEL(5, 5), 7u);
  BACKEND_DESTROYIMAGE(image);
  BACKEND_DESTROYIMAGE(indices);
}

TEST_F(Images, BlitHonoursTheClipAndLandsOverQueuedPoints) {
  OPENVIEW(1280, 720, 1280, 720);
  BACKEND_CLEAR(0xFF000000u);
  BACKENDIMAGE* image = BACKEND_CREATEIMAGE(4, 4, 0xFFFF0000u, 32);
  BACKEND_SETCLIP(1, 1, 2, 2);
  BACKEND_DRAWIMAGE(0, 0, image, false, false);
  BACKEND_RESETCLIP();
  // Of the 16 pixels of the image, only the 2 x 2 inside the clip may land.
  EXPECT_EQ(COUNT(0xFFFF0000u), 4);
  EXPECT_EQ(PIXEL(1, 1), 0xFFFF0000u);
  EXPECT_EQ(PIXEL(0, 0), 0xFF000000u);
  // A point queued before the image is drawn under it, not over it.
  BACKEND_BEGINDRAWBATCH();
  BACKEND_GFX3QUEUEPIXEL(10, 10, 0xFFFFFFFFu, 255);
  BACKEND_DRAWIMAGE(10, 10, image, true, true);
  BACKEND_ENDDRAWBATCH();
  EXPECT_EQ(PIXEL(10, 10), 0xFFFF0000u);
  BACKEND_DESTROYIMAGE(image);
}

TEST_F(Images, CaptureChecksAndCopies) {
  OPENVIEW(1280, 720, 1280, 720);
  BACKEND_CLEAR(0xFF000000u);
  BACKEND_RECT(20, 30, 2, 1, 0xFF0000FFu, true);
  BACKENDIMAGE* image = BACKEND_CREATEIMAGE(10, 10, 0x11111111u, 32);
  BACKENDIMAGE* small = BACKEND_CREATEIMAGE(4, 4, 0, 32);
  BACKENDIMAGE* deep = BACKEND_CREATEIMAGE(10, 10, 0, 24);
  struct Case { const char* what; int64_t x, y, w, h; BACKENDIMAGE* image; bool ok; };
  // The order matters, as the accepted captures write to the same image. The 10 x 10 one fills it
  // with black, and the last one then overwrites only four pixels of the top row. The edges are
  // exact: 1275 + 10 = 1285 is past the width of 1280, while 710 + 10 = 720 just fits.
  const Case cases[] = {
      {"no image", 0, 0, 2, 2, nullptr, false},
      {"width 0", 0, 0, 0, 2, image, false},
      {"10 x 10 at (1275, 0) on a 1280-wide area", 1275, 0, 10, 10, image, false},
      {"negative y", 0, -1, 2, 2, image, false},
      {"reaching the bottom edge exactly", 0, 710, 10, 10, image, true},
      {"image smaller than the area", 0, 0, 5, 5, small, false},
      {"24-bit image on a 32-bit screen", 0, 0, 2, 2, deep, false},
      {"the blue pair", 19, 30, 4, 1, image, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(BACKEND_CAPTUREIMAGE(c.x, c.y, c.w, c.h, c.image), c.ok);
  }
  EXPECT_EQ(pixelOf(image, 0, 0), 0xFF000000u);
  // The capture starts at x = 19, one pixel before the blue box at 20 and 21, so blue lands in
  // columns 1 and 2 with black on both sides.
  EXPECT_EQ(pixelOf(image, 1, 0), 0xFF0000FFu);
  EXPECT_EQ(pixelOf(image, 2, 0), 0xFF0000FFu);
  EXPECT_EQ(pixelOf(image, 3, 0), 0xFF000000u);
  EXPECT_EQ(pixelOf(image, 4, 0), 0xFF000000u);  // from the capture at (0, 710)
  EXPECT_EQ(pixelOf(image, 4, 1), 0xFF000000u);
  BACKEND_DESTROYIMAGE(image);
  BACKEND_DESTROYIMAGE(small);
  BACKEND_DESTROYIMAGE(deep);
}

TEST_F(Images, CaptureOnA16BitScreenTakesA16BitImage) {
  OPENVIEW(1280, 720, 1280, 720, 16);
  BACKEND_CLEAR(0xFFFF0000u);
  BACKENDIMAGE* wide = BACKEND_CREATEIMAGE(2, 2, 0, 32);
  BACKENDIMAGE* narrow = BACKEND_CREATEIMAGE(2, 2, 0, 16);
  // The image must have the depth of the screen; nothing is converted, so the 32-bit image is
  // turned down although its size fits.
  EXPECT_FALSE(BACKEND_CAPTUREIMAGE(0, 0, 2, 2, wide));
  ASSERT_TRUE(BACKEND_CAPTUREIMAGE(0, 0, 2, 2, narrow));
  BACKENDIMAGEINFO info{};
  ASSERT_EQ(IMAGE_QUERY(narrow, &info), 0);
  // Pure red is 0xF800 in 5-6-5, and the low byte comes first in memory.
  EXPECT_EQ(info.PIXELS[0], 0x00);
  EXPECT_EQ(info.PIXELS[1], 0xF8);  // pure red in 5-6-5
  // Drawn back, it is red again.
  BACKEND_CLEAR(0xFF000000u);
  BACKEND_DRAWIMAGE(0, 0, narrow, false, false);
  EXPECT_EQ(PIXEL(1, 1), 0xFFFF0000u);
  BACKEND_DESTROYIMAGE(wide);
  BACKEND_DESTROYIMAGE(narrow);
}

TEST_F(Images, SurfacesAndAcceleratedPathsAreRefused) {
  OPENVIEW(1280, 720, 1280, 720);
  // A surface is refused even at an ordinary size and depth, so null is what callers get here. The
  // draw and capture calls are therefore tried with null and must answer false, and destroying
  // null must do no harm.
  EXPECT_EQ(BACKEND_CREATEGPUSURFACE(64, 64, 32), nullptr);
  EXPECT_EQ(BACKEND_CREATEGPUSURFACE(0, 64, 32), nullptr);
  EXPECT_FALSE(BACKEND_DRAWGPUSURFACE(nullptr, 0, 0, 10, 10));
  EXPECT_FALSE(BACKEND_DRAWGPUSURFACERECT(nullptr, 0, 0, 10, 10, 0, 0));
  EXPECT_FALSE(BACKEND_DRAWGPUSURFACESCALED(nullptr, 10, 10, 0, 0, 20, 20));
  EXPECT_FALSE(BACKEND_DRAWGPUSURFACERECTSCALED(nullptr, 0, 0, 10, 10, 0, 0));
  EXPECT_FALSE(BACKEND_CAPTUREGPUSURFACE(nullptr, 0, 0, 0));
  BACKEND_DESTROYGPUSURFACE(nullptr);
  const uint8_t buffer[4] = {};
  // These three report 0 whatever the arguments, which is their way of saying that nothing was
  // drawn.
  EXPECT_EQ(BACKEND_DRAWHORIZONTALSPANS(buffer, 1, 2, 3), 0);
  EXPECT_EQ(BACKEND_DRAWALPHAMASK(buffer, 1, 2, 3), 0);
  EXPECT_EQ(BACKEND_DRAWIMAGESCALED(buffer, 1, 2, 3), 0);
}
