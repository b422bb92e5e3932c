// Screen snapshots, read back byte by byte and through SDL's own BMP reader,
// which shares no code with the writer.
#include <SDL.h>

#include <cerrno>
#include <filesystem>
#include <string>
#include <vector>

#include "common/atomicfile.h"
#include "support/headlessdisplay.h"
#include "platform/snapshot.h"
#include "support/scratch.h"

using Snapshots = HeadlessDisplayOn<ScratchTest>;

namespace {

int64_t u32At(const std::vector<uint8_t>& b, size_t at) {
  return int64_t(b[at]) | int64_t(b[at + 1]) << 8 | int64_t(b[at + 2]) << 16 | int64_t(b[at + 3]) << 24;
}

// Each physical pixel its own colour, so every byte of a file says where it
// came from; the frame is flipped so that the drawn page is the shown one.
void paintNumbered() {
  uint32_t* page = PAGE_WORKPIXELS();
  int64_t w = 0, h = 0;
  PAGE_INFO(&w, &h, nullptr);
  for (int64_t y = 0; y < h; ++y)
    for (int64_t x = 0; x < w; ++x)
      page[y * w + x] = 0x7F000000u | static_cast<uint32_t>(x) << 12 | static_cast<uint32_t>(y);
  BACKEND_FLIP(false);
}

uint32_t numbered(int64_t x, int64_t y) { return static_cast<uint32_t>(x) << 12 | static_cast<uint32_t>(y); }

int failWrites(ATOMICFILESTEP step) { return step == ATOMICFILESTEP::WRITE ? ENOSPC : 0; }

// Writes of 5 bytes at most; a budget of them, then writes that take nothing.
int64_t snapshotWritesLeft = 0;
size_t shortWrites(size_t remaining) {
  if (snapshotWritesLeft-- <= 0) return 0;
  return remaining < 5 ? remaining : 5;
}

}  // namespace

TEST(SnapshotBytes, FieldsAreLittleEndian) {
  std::vector<uint8_t> file;
  BACKEND_WRITEBMPBYTE(file, 0x1FF);
  BACKEND_WRITEBMPU16(file, 0x1234);
  BACKEND_WRITEBMPU32(file, 0x12345678);
  EXPECT_EQ(file, (std::vector<uint8_t>{0xFF, 0x34, 0x12, 0x78, 0x56, 0x34, 0x12}));
}

TEST_F(Snapshots, SizesAndHeader) {
  struct Case { const char* what; int64_t pw, ph, x, y, w, h, width, height, row, size; };
  const Case cases[] = {
      {"3 x 2: rows of 9 + 3", 640, 480, 5, 6, 3, 2, 3, 2, 12, 78},
      {"4 x 2: rows of 12, no padding", 640, 480, 0, 0, 4, 2, 4, 2, 12, 78},
      {"5 x 1: rows of 15 + 1", 640, 480, 7, 9, 5, 1, 5, 1, 16, 70},
      {"the whole 1229 x 691 window", 1229, 691, 0, 0, 0, 0, 1229, 691, 3688, 54 + 3688 * 691},
      {"the bottom-right corner exactly", 640, 480, 638, 479, 2, 1, 2, 1, 8, 62},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    OPENVIEW(1280, 720, c.pw, c.ph);
    paintNumbered();
    const std::string path = scratchPath("shot.bmp");
    ASSERT_TRUE(BACKEND_SAVESNAPSHOTREGION(path.c_str(), c.x, c.y, c.w, c.h));
    const std::vector<uint8_t> b = readBytes(path);
    ASSERT_EQ(static_cast<int64_t>(b.size()), c.size);
    const std::vector<uint8_t> header = {'B', 'M'};
    EXPECT_EQ(std::vector<uint8_t>(b.begin(), b.begin() + 2), header);
    EXPECT_EQ(u32At(b, 2), c.size);
    EXPECT_EQ(u32At(b, 6), 0);
    EXPECT_EQ(u32At(b, 10), 54);
    EXPECT_EQ(u32At(b, 14), 40);
    EXPECT_EQ(u32At(b, 18), c.width);
    EXPECT_EQ(u32At(b, 22), c.height);
    EXPECT_EQ(u32At(b, 26), 1 | 24 << 16);  // planes, bits per pixel
    EXPECT_EQ(u32At(b, 30), 0);
    EXPECT_EQ(u32At(b, 34), c.row * c.height);
    EXPECT_EQ(u32At(b, 38), 2835);
    EXPECT_EQ(u32At(b, 42), 2835);
    EXPECT_EQ(u32At(b, 46), 0);
    EXPECT_EQ(u32At(b, 50), 0);
    // Rows bottom-up, blue, green, red, then zero padding.
    for (int64_t r = 0; r < c.height; ++r) {
      const int64_t sy = c.y + c.height - 1 - r;
      const size_t at = 54 + static_cast<size_t>(r * c.row);
      for (int64_t i = 0; i < c.width; ++i) {
        const uint32_t want = numbered(c.x + i, sy);
        ASSERT_EQ(b[at + 3 * i], want & 255u) << "row " << r << " pixel " << i;
        ASSERT_EQ(b[at + 3 * i + 1], (want >> 8) & 255u);
        ASSERT_EQ(b[at + 3 * i + 2], (want >> 16) & 255u);
      }
      for (int64_t p = 3 * c.width; p < c.row; ++p) ASSERT_EQ(b[at + p], 0u);
    }
    BACKEND_EXIT();
  }
}

TEST_F(Snapshots, AnIndependentReaderSeesTheShownFrame) {
  OPENVIEW(1280, 720, 1229, 691);
  paintNumbered();
  // Drawn after the flip, on the work page: not in the snapshot.
  BACKEND_CLEAR(0xFFFFFFFFu);
  const std::string path = scratchPath("screen.bmp");
  BACKEND_SAVESNAPSHOT(path.c_str());
  SDL_Surface* loaded = SDL_LoadBMP(path.c_str());
  ASSERT_NE(loaded, nullptr) << SDL_GetError();
  SDL_Surface* argb = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
  SDL_FreeSurface(loaded);
  ASSERT_NE(argb, nullptr);
  ASSERT_EQ(argb->w, 1229);
  ASSERT_EQ(argb->h, 691);
  int64_t mismatches = 0;
  for (int y = 0; y < 691; ++y) {
    const uint8_t* bytes = static_cast<const uint8_t*>(argb->pixels) + y * argb->pitch;
    const uint32_t* row = reinterpret_cast<const uint32_t*>(bytes);
    for (int x = 0; x < 1229; ++x) mismatches += (row[x] & 0xFFFFFFu) != numbered(x, y);
  }
  EXPECT_EQ(mismatches, 0);
  // The top screen row is the file's last row.
  const std::vector<uint8_t> b = readBytes(path);
  EXPECT_EQ(b[b.size() - 3688], numbered(0, 0) & 255u);
  SDL_FreeSurface(argb);
}

TEST_F(Snapshots, RefusalsWriteNothing) {
  struct Case { const char* what; int64_t depth, mode, x, y, w, h; const char* path; };
  const Case cases[] = {
      {"an empty path", 32, 0, 0, 0, 0, 0, ""},
      {"one pixel past the right edge", 32, 0, 631, 0, 10, 1, "shot.bmp"},
      {"one pixel past the bottom edge", 32, 0, 0, 471, 1, 10, "shot.bmp"},
      {"negative x", 32, 0, -1, 0, 2, 2, "shot.bmp"},
      {"width 0 with a height", 32, 0, 0, 0, 0, 5, "shot.bmp"},
      {"a 16-bit screen", 16, 0, 0, 0, 0, 0, "shot.bmp"},
      {"an 8-bit screen", 8, 0, 0, 0, 0, 0, "shot.bmp"},
      {"no screen (display mode -1)", 32, -1, 0, 0, 0, 0, "shot.bmp"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_TRUE(BACKEND_INIT(640, 480, c.mode, 4, c.depth));
    EXPECT_FALSE(BACKEND_SAVESNAPSHOTREGION(c.path, c.x, c.y, c.w, c.h));
    EXPECT_FALSE(std::filesystem::exists(scratchPath("shot.bmp")));
    BACKEND_EXIT();
  }
  EXPECT_FALSE(BACKEND_SAVESNAPSHOTREGION(nullptr, 0, 0, 0, 0));
  EXPECT_TRUE(std::filesystem::is_empty(scratchDir));
}

TEST_F(Snapshots, AnOldSnapshotIsReplacedWholeOrKept) {
  OPENVIEW(1280, 720, 640, 480);
  paintNumbered();
  const std::string path = scratchPath("shot.bmp");
  const std::vector<uint8_t> old(5000, 0xAB);
  writeBytes(path, old);

  // A full disk: the old file stays, the answer is false and says why,
  // nothing is left over.
  ATOMICFILESETFAULTHOOK(failWrites);
  std::string message;
  EXPECT_FALSE(BACKEND_SAVESNAPSHOTREGION(path.c_str(), 0, 0, 3, 2, &message));
  ATOMICFILESETFAULTHOOK(nullptr);
  EXPECT_EQ(readBytes(path), old);
  EXPECT_EQ(message, "Could not write " + path + ": No space left on device.");
  // A file where the folder should be.
  EXPECT_FALSE(BACKEND_SAVESNAPSHOTREGION((path + "/shot.bmp").c_str(), 0, 0, 3, 2, &message));
  EXPECT_EQ(message, "Could not save " + path + "/shot.bmp: a file stands where a folder should be.");
  EXPECT_EQ(readBytes(path), old);
  // A refused rectangle is no file system's doing.
  EXPECT_FALSE(BACKEND_SAVESNAPSHOTREGION(path.c_str(), -1, 0, 3, 2, &message));
  EXPECT_EQ(message, "");

  ASSERT_TRUE(BACKEND_SAVESNAPSHOTREGION(path.c_str(), 0, 0, 3, 2));
  const std::vector<uint8_t> whole = readBytes(path);
  EXPECT_EQ(whole.size(), 78u);
  // Written five bytes at a time the snapshot is the same file; a write that
  // stops taking bytes half way fails the save and keeps the file.
  writeBytes(path, old);
  snapshotWritesLeft = 1000;
  ATOMICFILESETWRITEHOOK(shortWrites);
  EXPECT_TRUE(BACKEND_SAVESNAPSHOTREGION(path.c_str(), 0, 0, 3, 2));
  EXPECT_EQ(readBytes(path), whole);
  writeBytes(path, old);
  snapshotWritesLeft = 8;
  EXPECT_FALSE(BACKEND_SAVESNAPSHOTREGION(path.c_str(), 0, 0, 3, 2));
  ATOMICFILESETWRITEHOOK(nullptr);
  EXPECT_EQ(readBytes(path), old);
  ASSERT_TRUE(BACKEND_SAVESNAPSHOTREGION(path.c_str(), 0, 0, 3, 2));
  // A snapshot keeps no backup: the folder holds the one file.
  int64_t files = 0;
  for (const auto& entry : std::filesystem::directory_iterator(scratchDir)) {
    ++files;
    EXPECT_EQ(entry.path().filename(), "shot.bmp");
  }
  EXPECT_EQ(files, 1);
}
