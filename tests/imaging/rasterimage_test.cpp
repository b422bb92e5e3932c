// The raster image kit, the graphics layer's BMP and PNG loading with its
// scratch directory, and the two loading entry points.
#include "imaging/rasterimage.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>

#include "imaging/rasterplatform.h"
#include "imagewriters.h"
#include "platform/clock.h"
#include "support/scratch.h"

using namespace imagewriters;

namespace {

// With an error code given, a directory that cannot be opened yields an empty list instead of an
// exception. A count of 0 therefore also fits a missing directory.
std::vector<std::string> entriesIn(const std::string& directory) {
  std::vector<std::string> names;
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(directory, error))
    names.push_back(entry.path().filename().string());
  return names;
}

// Restores the environment variables and the platform slots a test changed.
class RasterLoading : public ScratchTest {
 protected:
  // Removes the three variables so that a test sees only the bases it sets itself, whatever the
  // machine running it has. The base class goes first here and last in TearDown.
  void SetUp() override {
    ScratchTest::SetUp();
    for (const char* name : {"TMPDIR", "TEMP", "TMP"}) {
      const char* value = std::getenv(name);
      // The text is copied before the variable is unset, since the pointer from getenv may not
      // outlive that. The flag keeps a variable that was set but empty apart from one that was not
      // set.
      saved.push_back({name, value ? value : "", value != nullptr});
      ::unsetenv(name);
    }
  }
  // Runs after a failed ASSERT too, so tests may leave a platform, a clock or variables in place
  // when they return early.
  void TearDown() override {
    for (const Saved& s : saved) {
      if (s.set) ::setenv(s.name, s.value.c_str(), 1);
      else ::unsetenv(s.name);
    }
    RASTERIMAGE_SETPLATFORM(RASTERPLATFORM{});
    BACKEND_SETCLOCKSOURCE(nullptr, nullptr);
    ScratchTest::TearDown();
  }
  // The name can stay a bare pointer because it refers to a string literal.
  struct Saved {
    const char* name;
    std::string value;
    bool set;
  };
  std::vector<Saved> saved;
};

// Red grows with x, green with y, and blue alternates, so swapped axes, flipped rows or exchanged
// channels show up. Pixel (1, 0) is 0xFF2800FF. Keep w at 7 or less and h at 6 or less: x * 40 and
// y * 50 must fit in a byte, or they spill into the next channel.
std::vector<uint32_t> checker(int w, int h) {
  std::vector<uint32_t> p;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) p.push_back(0xFF000000u | uint32_t(x * 40) << 16 | uint32_t(y * 50) << 8 | uint32_t((x + y) & 1 ? 255 : 0));
  return p;
}

}  // namespace

// For the signatures the table has a match next to near misses: too few bytes, or one wrong byte.
// An icon needs six bytes to be recognised, although its signature is the first four.
TEST(RasterDetect, SignaturesInOrder) {
  struct Case {
    const char* what;
    Bytes bytes;
    int64_t count;  // -1: the bytes' own size
    int64_t format;
  };
  const Case cases[] = {
      {"PNG signature", {0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A}, -1, RASTERFORMAT_PNG},
      {"seven PNG bytes are not a PNG", {0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A}, -1, RASTERFORMAT_NONE},
      {"BM alone", {'B', 'M'}, -1, RASTERFORMAT_BMP},
      {"ICO in six bytes", {0, 0, 1, 0, 1, 0}, -1, RASTERFORMAT_ICO},
      {"ICO signature in five bytes", {0, 0, 1, 0, 1}, -1, RASTERFORMAT_NONE},
      {"GIF87a", {'G', 'I', 'F', '8', '7', 'a'}, -1, RASTERFORMAT_GIF},
      {"GIF89a", {'G', 'I', 'F', '8', '9', 'a'}, -1, RASTERFORMAT_GIF},
      {"GIF88a is not a GIF", {'G', 'I', 'F', '8', '8', 'a'}, -1, RASTERFORMAT_NONE},
      {"JPEG", {0xFF, 0xD8, 0xFF}, -1, RASTERFORMAT_JPEG},
      {"two JPEG bytes", {0xFF, 0xD8}, -1, RASTERFORMAT_NONE},
      {"count 0", {'B', 'M'}, 0, RASTERFORMAT_NONE},
      {"negative count", {'B', 'M'}, -3, RASTERFORMAT_NONE},
      {"BM counted as one byte", {'B', 'M'}, 1, RASTERFORMAT_NONE},
      {"nothing matches", {'x', 'y', 'z'}, -1, RASTERFORMAT_NONE},
      {"PNG with a wrong first byte", {0x88, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A}, -1, RASTERFORMAT_NONE},
      {"PNG with a wrong last byte", {0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0B}, -1, RASTERFORMAT_NONE},
      {"ICO with a wrong first byte", {1, 0, 1, 0, 1, 0}, -1, RASTERFORMAT_NONE},
      {"icon-like header with a non-zero fourth byte", {0, 0, 1, 1, 1, 0}, -1, RASTERFORMAT_NONE},
      {"GIF with a wrong first byte", {'H', 'I', 'F', '8', '9', 'a'}, -1, RASTERFORMAT_NONE},
      {"GIF89b", {'G', 'I', 'F', '8', '9', 'b'}, -1, RASTERFORMAT_NONE},
      {"JPEG with a wrong first byte", {0xFE, 0xD8, 0xFF}, -1, RASTERFORMAT_NONE},
      {"JPEG with a wrong third byte", {0xFF, 0xD8, 0xFE}, -1, RASTERFORMAT_NONE},
      {"BM with a wrong first byte", {'C', 'M'}, -1, RASTERFORMAT_NONE},
      {"B alone", {'B'}, -1, RASTERFORMAT_NONE},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Because -1 stands for the real size, the negative count in the table has to be another
    // value, -3.
    EXPECT_EQ(RASTERIMAGE_DETECTFORMAT(c.bytes.data(), c.count == -1 ? int64_t(c.bytes.size()) : c.count), c.format);
  }
  // A null pointer gives no format even though the count claims four bytes.
  EXPECT_EQ(RASTERIMAGE_DETECTFORMAT(nullptr, 4), RASTERFORMAT_NONE);
}

TEST(RasterKit, DimensionCheck) {
  struct Case {
    int64_t width, height;
    bool ok;
    const char* message;
  };
  // The limit itself is allowed and 4,097 is refused on either side. The last two rows break both
  // rules at once and show the order: the positive check comes before the size limit.
  const Case cases[] = {
      {4096, 4096, true, ""},
      {1, 1, true, ""},
      {4097, 1, false, "image dimension exceeds the 4,096 pixel safety limit"},
      {1, 4097, false, "image dimension exceeds the 4,096 pixel safety limit"},
      {0, 5000, false, "image dimensions must be positive"},
      {5000, -1, false, "image dimensions must be positive"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
    std::string error;
    EXPECT_EQ(RASTERIMAGE_VALIDATEDIMENSIONS(c.width, c.height, &error), c.ok);
    EXPECT_EQ(error, c.message);
  }
}

TEST(RasterKit, BoundedReaders) {
  // The bytes are all different, so a value reveals both where the read began and its byte order:
  // four bytes from position 1, lowest first, give 0x05040302.
  const uint8_t b[5] = {0x01, 0x02, 0x03, 0x04, 0x05};
  struct Case {
    const char* what;
    bool (*read)(const uint8_t*, int64_t, int64_t, uint32_t*);
    int64_t position;
    bool ok;
    uint32_t value;
  };
  // A read succeeds only if all its bytes lie within the count of 5. Two bytes from position 4
  // would need byte 5, and so would four bytes from position 2. Positions below 0 or past the end
  // fail too.
  const Case cases[] = {
      {"u16 le", RASTERIMAGE_READU16LE, 0, true, 0x0201},
      {"u16 be", RASTERIMAGE_READU16BE, 3, true, 0x0405},
      {"u32 le", RASTERIMAGE_READU32LE, 1, true, 0x05040302},
      {"u32 be", RASTERIMAGE_READU32BE, 0, true, 0x01020304},
      {"u16 at the last byte", RASTERIMAGE_READU16LE, 4, false, 0xDEAD},
      {"u32 one short", RASTERIMAGE_READU32BE, 2, false, 0xDEAD},
      {"negative position", RASTERIMAGE_READU16LE, -1, false, 0xDEAD},
      {"past the count", RASTERIMAGE_READU16LE, 6, false, 0xDEAD},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A value none of the reads can produce from these bytes, so finding it afterwards proves that
    // a failed read left the output alone.
    uint32_t value = 0xDEAD;
    EXPECT_EQ(c.read(b, 5, c.position, &value), c.ok);
    EXPECT_EQ(value, c.value);
  }
}

TEST(RasterKit, DestroyIgnoresNullAndFreesABareRecord) {
  RASTERIMAGE_DESTROY(nullptr);
  // A record that never got a pixel buffer must be destroyable as well.
  RASTERIMAGE_DESTROY(new RASTERIMAGE{});  // LeakSanitizer checks the record is gone
  RASTERIMAGE* image = nullptr;
  std::string error;
  // The new buffer is handed straight to the record and no other handle is kept, so destroying the
  // record is the one chance to release both.
  ASSERT_TRUE(RASTERIMAGE_NEWRECORD(BACKEND_CREATEIMAGE(2, 3, 0, 32), 2, 3, RASTERFORMAT_GIF, -1, &image, &error));
  EXPECT_EQ(image->WIDTH, 2);
  EXPECT_EQ(image->HEIGHT, 3);
  EXPECT_EQ(image->FORMAT, RASTERFORMAT_GIF);
  EXPECT_EQ(image->TRANSPARENCY, -1);
  RASTERIMAGE_DESTROY(image);
}

TEST(RasterPaths, JoinUsesTheSlash) {
  struct Case {
    const char* directory;
    const char* joined;
  };
  // Blanks around the directory are dropped, and a slash is added unless one is already there. A
  // backslash is an ordinary character here, so it still gets a slash after it. An empty or blank
  // directory gives the bare name and not "/n", which would point at the root.
  const Case cases[] = {
      {"/scratch", "/scratch/n"},     {"/scratch/", "/scratch/n"},     {"  /scratch  ", "/scratch/n"},
      {"/scratch\\", "/scratch\\/n"}, {"", "n"},                       {"   ", "n"},
      {"/", "/n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.directory);
    EXPECT_EQ(RASTERIMAGE_JOINPATH(c.directory, "n"), c.joined);
  }
}

static double fixedClock() { return 3600.0 + 0.0005; }  // 3,600,000.5 ms: ties to even, 3,600,000

TEST_F(RasterLoading, ScratchDirectoryTakesTheFirstUsableBase) {
  // The folder name contains the clock's milliseconds, so the clock is frozen to make the name
  // predictable and to force the clash further down.
  BACKEND_SETCLOCKSOURCE(fixedClock, nullptr);
  const std::string temp = scratchPath("temp");
  std::filesystem::create_directory(temp);
  ::setenv("TEMP", temp.c_str(), 1);
  std::string directory, error;
  ASSERT_TRUE(RASTERIMAGE_CREATESCRATCHDIRECTORY(&directory, &error)) << error;
  // 0036EE80 is 3,600,000 in hexadecimal. 01 is the number of the base, TEMP, as TMPDIR is not
  // set, and 00 is the first try.
  EXPECT_EQ(directory, temp + "/zibgui-raster-0036EE80-01-00");
  struct stat st{};
  ASSERT_EQ(::stat(directory.c_str(), &st), 0);
  // Only the owner may enter the folder or list it; the mask leaves out the file type bits of
  // st_mode.
  EXPECT_EQ(st.st_mode & 0777, 0700u);
  // The name is taken now, so the next call tries the next number.
  std::string second;
  ASSERT_TRUE(RASTERIMAGE_CREATESCRATCHDIRECTORY(&second, &error));
  EXPECT_EQ(second, temp + "/zibgui-raster-0036EE80-01-01");
  ::rmdir(directory.c_str());
  ::rmdir(second.c_str());
}

// The bases in their order: TMPDIR, TEMP, TMP, then the current folder; the
// first set and usable one is taken, each alone too. The base's number is in
// the folder's name.
TEST_F(RasterLoading, ScratchBaseOrder) {
  BACKEND_SETCLOCKSOURCE(fixedClock, nullptr);
  // The three flags say which variables are set in a round. An empty `taken` means the current
  // folder.
  struct Case { const char* what; bool tmpdir, temp, tmp; const char* taken; const char* number; };
  const Case cases[] = {
      {"TMPDIR alone", true, false, false, "tmpdir", "00"},
      {"TEMP alone", false, true, false, "temp", "01"},
      {"TMP alone", false, false, true, "tmp", "02"},
      {"none: the current folder", false, false, false, "", "03"},
      {"TMPDIR before TEMP and TMP", true, true, true, "tmpdir", "00"},
      {"TEMP before TMP", false, true, true, "temp", "01"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string tmpdir = scratchPath("tmpdir"), temp = scratchPath("temp"), tmp = scratchPath("tmp");
    // All three folders exist in each round, so the choice depends on the variables alone and not
    // on which folder is missing.
    for (const std::string& folder : {tmpdir, temp, tmp}) std::filesystem::create_directories(folder);
    if (c.tmpdir) ::setenv("TMPDIR", tmpdir.c_str(), 1);
    if (c.temp) ::setenv("TEMP", temp.c_str(), 1);
    if (c.tmp) ::setenv("TMP", tmp.c_str(), 1);
    std::string directory, error;
    ASSERT_TRUE(RASTERIMAGE_CREATESCRATCHDIRECTORY(&directory, &error)) << error;
    const std::string base = *c.taken == 0 ? std::filesystem::current_path().string() : scratchPath(c.taken);
    EXPECT_EQ(directory, base + "/zibgui-raster-0036EE80-" + c.number + "-00");
    // The clock stands still, so a folder left here would make a later round with the same base
    // end in -01. TMPDIR is taken in two of the rounds.
    std::filesystem::remove(directory);
    // Otherwise the next round would inherit the variables of this one.
    for (const char* name : {"TMPDIR", "TEMP", "TMP"}) ::unsetenv(name);
  }
}

TEST_F(RasterLoading, ScratchBaseLengthLimit) {
  BACKEND_SETCLOCKSOURCE(fixedClock, nullptr);
  // A base of 768 characters is used and one of 769 skipped; neither needs
  // to exist for the length rule, so the 768 one is padded with "/" runs of
  // a real directory.
  std::string base = scratchPath("b");
  std::filesystem::create_directory(base);
  std::string padded = base;
  while (padded.size() < 767) padded += "/.";
  // The loop adds two characters at a time and so stops at 767 or 768, depending on the length it
  // began with. One more leading slash makes up the odd case without changing the folder meant.
  if (padded.size() == 767) padded = "/" + padded;
  ASSERT_EQ(padded.size(), 768u);
  ::setenv("TMPDIR", (padded + "/").c_str(), 1);  // 769: skipped
  ::setenv("TEMP", padded.c_str(), 1);             // 768: used
  std::string directory, error;
  ASSERT_TRUE(RASTERIMAGE_CREATESCRATCHDIRECTORY(&directory, &error)) << error;
  // The base number 01 is TEMP, which proves that the longer TMPDIR was passed over.
  EXPECT_NE(directory.find("-01-00"), std::string::npos) << directory;
  // The padded path leads back to the real folder, so the new directory must appear there.
  EXPECT_EQ(entriesIn(base).size(), 1u);
  ::rmdir(directory.c_str());
}

// Each base is tried 256 times (numbers 00 to FF) before the next is; the
// fault refuses the first `refused` tries.
int SCRATCHREFUSALS = 0;
// A fault hook returns 0 to let a step go ahead, or an errno value to make it fail. It is a plain
// function pointer and cannot carry state, which is why the counter is global. Steps other than
// creating the directory pass without using up a refusal.
int refuseScratchTries(RASTERSTAGESTEP step) {
  if (step != RASTERSTAGESTEP::CREATEDIRECTORY || SCRATCHREFUSALS == 0) return 0;
  --SCRATCHREFUSALS;
  // The error a name that is already taken would give, so the loop moves on to the next number.
  return EEXIST;
}

TEST_F(RasterLoading, ScratchTriesPerBase) {
  BACKEND_SETCLOCKSOURCE(fixedClock, nullptr);
  RASTERPLATFORM platform;
  platform.FAULT = refuseScratchTries;
  RASTERIMAGE_SETPLATFORM(platform);
  const std::string tmpdir = scratchPath("tmpdir"), temp = scratchPath("temp");
  std::filesystem::create_directories(tmpdir);
  std::filesystem::create_directories(temp);
  ::setenv("TMPDIR", tmpdir.c_str(), 1);
  ::setenv("TEMP", temp.c_str(), 1);
  struct Case { int refused; std::string directory; };
  // 255 refusals use up the numbers 00 to FE, and the last try on the first base succeeds with FF.
  // One more refusal exhausts that base, and the next one starts again at 00.
  const Case cases[] = {
      {255, tmpdir + "/zibgui-raster-0036EE80-00-FF"},
      {256, temp + "/zibgui-raster-0036EE80-01-00"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.refused);
    SCRATCHREFUSALS = c.refused;
    std::string directory, error;
    ASSERT_TRUE(RASTERIMAGE_CREATESCRATCHDIRECTORY(&directory, &error)) << error;
    EXPECT_EQ(directory, c.directory);
    std::filesystem::remove(directory);
  }
}

TEST_F(RasterLoading, NoScratchDirectoryAfterEveryTry) {
  RASTERPLATFORM platform;
  // Refuses every attempt on every base, including the current folder at the end of the list.
  platform.FAULT = [](RASTERSTAGESTEP step) { return step == RASTERSTAGESTEP::CREATEDIRECTORY ? EACCES : 0; };
  RASTERIMAGE_SETPLATFORM(platform);
  // Starts non-empty to show that failure clears the output, so a caller cannot go on with an old
  // path.
  std::string directory = "stale", error;
  EXPECT_FALSE(RASTERIMAGE_CREATESCRATCHDIRECTORY(&directory, &error));
  EXPECT_EQ(directory, "");
  EXPECT_EQ(error, "no exclusive scratch directory could be made for the graphics layer's file loader");
}

TEST_F(RasterLoading, BmpAndPngFromMemoryAndFromFile) {
  ::setenv("TMPDIR", scratchDir.c_str(), 1);
  const std::vector<uint32_t> pixels = checker(5, 3);
  struct Case {
    const char* what;
    Bytes bytes;
    int64_t format, transparency;
  };
  std::vector<uint32_t> alpha = pixels;
  // Index 4 is the end of the top row and index 5 the start of the second. Partial alpha must come
  // through unchanged, while a fully transparent pixel loses its colour.
  alpha[4] = 0x80112233;
  alpha[5] = 0x00445566;  // stored under alpha 0: the record holds 0
  std::vector<uint32_t> alphaDecoded = alpha;
  alphaDecoded[5] = 0;
  // Both BMP row orders must give the same pixels, top row first; a negative height marks the
  // top-down one.
  const Case cases[] = {
      {"bottom-up BMP", bmp24(5, 3, pixels), RASTERFORMAT_BMP, 0},
      {"top-down BMP", bmp24(5, -3, pixels), RASTERFORMAT_BMP, 0},
      {"RGBA PNG", pngRgba(5, 3, alpha), RASTERFORMAT_PNG, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::vector<uint32_t>& expected = c.format == RASTERFORMAT_PNG ? alphaDecoded : pixels;
    RASTERIMAGE* image = nullptr;
    std::string error;
    ASSERT_TRUE(RASTERIMAGE_LOADMEMORY(c.bytes.data(), int64_t(c.bytes.size()), &image, &error)) << error;
    EXPECT_EQ(image->WIDTH, 5);
    EXPECT_EQ(image->HEIGHT, 3);
    EXPECT_EQ(image->FORMAT, c.format);
    EXPECT_EQ(image->TRANSPARENCY, c.transparency);
    EXPECT_EQ(pixelsOf(image), expected);
    RASTERIMAGE_DESTROY(image);
    // Loading from memory goes through a temporary file, and neither that file nor its folder may
    // remain. This has to be checked before the picture is written into the same directory below.
    EXPECT_EQ(entriesIn(scratchDir.string()).size(), 0u) << "the scratch directory stays behind";

    const std::string path = scratchPath("picture");
    writeBytes(path, c.bytes);
    ::setenv("TMPDIR", "/nonexistent-base", 1);  // a file load needs no scratch directory
    ::setenv("TEMP", "/nonexistent-base", 1);
    ::setenv("TMP", "/nonexistent-base", 1);
    RASTERPLATFORM platform;
    // Every staging step would fail now, so a successful load proves that a file is read in place
    // and not copied first.
    platform.FAULT = [](RASTERSTAGESTEP) { return EACCES; };
    RASTERIMAGE_SETPLATFORM(platform);
    ASSERT_TRUE(RASTERIMAGE_LOADFILE(path, &image, &error)) << error;
    EXPECT_EQ(pixelsOf(image), expected);
    RASTERIMAGE_DESTROY(image);
    RASTERIMAGE_SETPLATFORM(RASTERPLATFORM{});
    // Must be gone before the next case, whose check for an empty scratch directory would
    // otherwise count it.
    std::filesystem::remove(path);
    ::setenv("TMPDIR", scratchDir.c_str(), 1);
  }
}

TEST_F(RasterLoading, HeaderFailures) {
  ::setenv("TMPDIR", scratchDir.c_str(), 1);
  Bytes bmp = bmp24(4, -300, std::vector<uint32_t>(1200, 0xFF00FF00u));
  // The height occupies bytes 22 to 25, so 26 bytes are the least that can hold both dimensions.
  Bytes bmp25(bmp.begin(), bmp.begin() + 25);
  Bytes bmpMin = bmp;
  // Little-endian 0x80000000. A negative height is negated to get the row count, and this is the
  // one 32-bit value whose negation does not fit.
  bmpMin[22] = 0, bmpMin[23] = 0, bmpMin[24] = 0, bmpMin[25] = 0x80;
  Bytes bmpWide = bmp;
  // The low two bytes of the width become 0x1001 = 4,097; the upper two are already 0 because the
  // width was 4.
  bmpWide[18] = 0x01, bmpWide[19] = 0x10;  // 4,097
  // An OS/2 core bitmap, 2 x 2 at 24 bits: a 12-byte header whose 16-bit
  // width and height read together as 131,074 where a 40-byte header keeps
  // its width.
  const Bytes os2 = {'B', 'M', 42, 0,   0,   0,   0, 0, 0,   0, 26, 0,   0,   0,   12,  0, 0, 0, 2, 0, 2,
                     0,   1,   0,  24,  0,   0,   0, 0, 255, 255, 0, 0, 0,   0,   255, 0,   0, 0, 0, 0, 255};
  Bytes header39 = bmp;
  // Byte 14 is the low byte of the information header's size, which was 40.
  header39[14] = 39;
  Bytes png = pngRgba(2, 2, std::vector<uint32_t>(4, 0xFFFFFFFFu));
  // A PNG's width and height occupy bytes 16 to 23, so this cut removes the last byte of the
  // height.
  Bytes png23(png.begin(), png.begin() + 23);
  Bytes pngTop = pngRgba(2, 2, std::vector<uint32_t>(4, 0xFFFFFFFFu), 0x80000000u);
  Bytes pngZero = pngRgba(2, 2, std::vector<uint32_t>(4, 0xFFFFFFFFu));
  // PNG numbers are big-endian, so byte 19 is the lowest byte of the width and the only one that
  // was not 0.
  pngZero[19] = 0;  // width 0
  struct Case {
    const char* what;
    Bytes bytes;
    const char* message;
  };
  const Case cases[] = {
      {"25-byte BMP", bmp25, "BMP dimensions are truncated"},
      {"BM alone", {'B', 'M'}, "BMP dimensions are truncated"},
      {"BMP height -2,147,483,648", bmpMin, "BMP height cannot be represented safely"},
      {"BMP 4,097 wide", bmpWide, "image dimension exceeds the 4,096 pixel safety limit"},
      {"OS/2 core bitmap", os2, "BMP information header is shorter than 40 bytes (OS/2 core bitmaps are not supported)"},
      {"39-byte information header", header39,
       "BMP information header is shorter than 40 bytes (OS/2 core bitmaps are not supported)"},
      {"23-byte PNG", png23, "PNG dimensions are truncated or out of range"},
      {"PNG width 2,147,483,648", pngTop, "PNG dimensions are truncated or out of range"},
      {"PNG width 0", pngZero, "image dimensions must be positive"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RASTERIMAGE* image = reinterpret_cast<RASTERIMAGE*>(1);
    std::string error;
    EXPECT_FALSE(RASTERIMAGE_LOADMEMORY(c.bytes.data(), int64_t(c.bytes.size()), &image, &error));
    EXPECT_EQ(image, nullptr);
    EXPECT_EQ(error, c.message);
    // A file refused for its header must not leave a scratch directory behind either.
    EXPECT_EQ(entriesIn(scratchDir.string()).size(), 0u);
  }
  RASTERIMAGE* image = nullptr;
  std::string error;
  // The untouched bitmap loads, so the BMP failures above come from the edits and not from the
  // base file.
  ASSERT_TRUE(RASTERIMAGE_LOADMEMORY(bmp.data(), int64_t(bmp.size()), &image, &error)) << error;
  EXPECT_EQ(image->HEIGHT, 300) << "a negative height is a top-down bitmap";
  RASTERIMAGE_DESTROY(image);
}

TEST_F(RasterLoading, GraphicsLayerFailures) {
  ::setenv("TMPDIR", scratchDir.c_str(), 1);
  const Bytes bmp = bmp24(2, 2, checker(2, 2));
  Bytes damaged = bmp;
  damaged[28] = 7;  // 7 bits per pixel: the loader refuses it
  struct Case {
    const char* what;
    Bytes bytes;
    RASTERPLATFORM platform;
    const char* message;
  };
  // Each platform breaks one thing, so a message can be traced to a single step.
  RASTERPLATFORM noBuffer, writeFault, closeFault, createFault, removeFault, rmdirFault;
  noBuffer.CREATEIMAGE = [](int64_t, int64_t, uint32_t, int64_t) -> BACKENDIMAGE* { return nullptr; };
  writeFault.FAULT = [](RASTERSTAGESTEP s) { return s == RASTERSTAGESTEP::WRITE ? ENOSPC : 0; };
  closeFault.FAULT = [](RASTERSTAGESTEP s) { return s == RASTERSTAGESTEP::CLOSE ? EIO : 0; };
  createFault.FAULT = [](RASTERSTAGESTEP s) { return s == RASTERSTAGESTEP::CREATEFILE ? EACCES : 0; };
  removeFault.FAULT = [](RASTERSTAGESTEP s) { return s == RASTERSTAGESTEP::REMOVEFILE ? EBUSY : 0; };
  rmdirFault.FAULT = [](RASTERSTAGESTEP s) { return s == RASTERSTAGESTEP::REMOVEDIRECTORY ? EBUSY : 0; };
  // Creating, writing and closing the file share one message, and the two removals share another.
  // A refused removal fails the whole load, and the image is null even though nothing is wrong
  // with the picture.
  const Case cases[] = {
      {"the loader refuses the file", damaged, {}, "the graphics layer could not decode the BMP or PNG file"},
      {"no buffer", bmp, noBuffer, "the graphics layer could not allocate an image buffer"},
      {"write fails", bmp, writeFault, "the graphics layer's transient image file could not be written"},
      {"close fails", bmp, closeFault, "the graphics layer's transient image file could not be written"},
      {"create fails", bmp, createFault, "the graphics layer's transient image file could not be written"},
      {"file not removed", bmp, removeFault, "the graphics layer's transient image file could not be removed"},
      {"directory not removed", bmp, rmdirFault, "the graphics layer's transient image file could not be removed"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RASTERIMAGE_SETPLATFORM(c.platform);
    RASTERIMAGE* image = reinterpret_cast<RASTERIMAGE*>(1);
    std::string error;
    EXPECT_FALSE(RASTERIMAGE_LOADMEMORY(c.bytes.data(), int64_t(c.bytes.size()), &image, &error));
    EXPECT_EQ(image, nullptr);
    EXPECT_EQ(error, c.message);
    RASTERIMAGE_SETPLATFORM(RASTERPLATFORM{});
    // Only a refused removal may leave anything, and then we tidy it here.
    const auto left = entriesIn(scratchDir.string());
    // The hooks are function pointers, so comparing them tells which case is running. One entry is
    // left in both: the folder with the file still in it, or the empty folder. remove_all handles
    // either.
    if (c.platform.FAULT == removeFault.FAULT || c.platform.FAULT == rmdirFault.FAULT) {
      ASSERT_EQ(left.size(), 1u);
      std::filesystem::remove_all(scratchDir / left[0]);
    } else {
      EXPECT_EQ(left.size(), 0u);
    }
  }
}

// A file replaced between the header read and the graphics layer's read:
// the loader sees a picture of another size and refuses it.
TEST_F(RasterLoading, FileSwappedBetweenTheTwoReads) {
  // Static, because the hook below must be a lambda without captures to become a function pointer,
  // and such a lambda can still use static variables.
  static std::string swapPath;
  static Bytes swapBytes;
  swapPath = scratchPath("swap.bmp");
  swapBytes = bmp24(40, 40, std::vector<uint32_t>(1600, 0xFF123456u));
  writeBytes(swapPath, bmp24(2, 2, checker(2, 2)));
  RASTERPLATFORM platform;
  // By the time this slot is called the header has been read as 2 x 2. The file is replaced first
  // and the real loader runs afterwards, so it meets a 40 x 40 picture that does not fit the
  // buffer made for the old size.
  platform.LOADIMAGEFILE = [](const char* path, BACKENDIMAGE* image) {
    writeBytes(swapPath, swapBytes);
    return BACKEND_LOADIMAGEFILE(path, image);
  };
  RASTERIMAGE_SETPLATFORM(platform);
  RASTERIMAGE* image = nullptr;
  std::string error;
  EXPECT_FALSE(RASTERIMAGE_LOADFILE(swapPath, &image, &error));
  EXPECT_EQ(image, nullptr);
  EXPECT_EQ(error, "the graphics layer could not decode the BMP or PNG file");
}

TEST_F(RasterLoading, EntryPointLimitsAndMessages) {
  ::setenv("TMPDIR", scratchDir.c_str(), 1);
  // Exactly 32 MiB is taken (and fails later, in the decoder); one byte more
  // is refused before anything is detected.
  Bytes big(size_t(RASTERIMAGE_MAXBYTES) + 1, 0);
  // A GIF signature followed by zeros: it is recognised, and its width and height read as 0. The
  // message about positive dimensions thus proves that the data passed the size check and reached
  // the decoder.
  big[0] = 'G', big[1] = 'I', big[2] = 'F', big[3] = '8', big[4] = '9', big[5] = 'a';
  RASTERIMAGE* image = nullptr;
  std::string error;
  EXPECT_FALSE(RASTERIMAGE_LOADMEMORY(big.data(), int64_t(big.size()), &image, &error));
  EXPECT_EQ(error, "image byte count is empty or exceeds the 32 MiB limit");
  EXPECT_FALSE(RASTERIMAGE_LOADMEMORY(big.data(), RASTERIMAGE_MAXBYTES, &image, &error));
  EXPECT_EQ(error, "image dimensions must be positive");
  EXPECT_FALSE(RASTERIMAGE_LOADMEMORY(big.data(), 0, &image, &error));
  EXPECT_EQ(error, "image byte count is empty or exceeds the 32 MiB limit");
  const Bytes unknown{'n', 'o', 'p', 'e'};
  EXPECT_FALSE(RASTERIMAGE_LOADMEMORY(unknown.data(), 4, &image, &error));
  EXPECT_EQ(error, "unrecognized raster image signature");
  // One byte is not empty: it is judged by its signature.
  EXPECT_FALSE(RASTERIMAGE_LOADMEMORY(unknown.data(), 1, &image, &error));
  EXPECT_EQ(error, "unrecognized raster image signature");

  // Without its last byte the data is exactly at the limit.
  writeBytes(scratchPath("exact"), Bytes(big.begin(), big.end() - 1));
  writeBytes(scratchPath("over"), big);
  writeBytes(scratchPath("empty"), {});
  writeBytes(scratchPath("unknown"), unknown);
  writeBytes(scratchPath("  spaced"), unknown);
  // Nothing ever writes to this pipe, so an ordinary blocking open would hang the test. The loader
  // has to give up on it at once.
  ASSERT_EQ(::mkfifo(scratchPath("fifo").c_str(), 0600), 0);
  struct Case {
    std::string path;
    std::string message;
  };
  // The pipe, the device and the directory exist but are not regular files, and they get the same
  // message as a missing one. A path of blanks counts as empty, yet leading blanks in any other
  // path are kept, both for opening and in the message.
  const Case cases[] = {
      {scratchPath("exact"), "image dimensions must be positive"},
      {scratchPath("over"), "image file is empty or exceeds the 32 MiB limit"},
      {scratchPath("empty"), "image file is empty or exceeds the 32 MiB limit"},
      {scratchPath("unknown"), "unrecognized raster image signature"},
      {scratchPath("missing"), "cannot open image file: " + scratchPath("missing")},
      {scratchPath("fifo"), "cannot open image file: " + scratchPath("fifo")},
      {"/dev/zero", "cannot open image file: /dev/zero"},
      {scratchDir.string(), "cannot open image file: " + scratchDir.string()},
      {"   ", "image file path is empty"},
      {"", "image file path is empty"},
      {"  spaced", "unrecognized raster image signature"},  // relative to the scratch folder, opened as given
      {"  missing", "cannot open image file:   missing"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    // The marker is set again for each case, since the previous failure has already made the
    // pointer null. The message is not reset, so a failure must replace the old text and not add
    // to it.
    image = reinterpret_cast<RASTERIMAGE*>(1);
    EXPECT_FALSE(RASTERIMAGE_LOADFILE(c.path, &image, &error));
    EXPECT_EQ(image, nullptr);
    EXPECT_EQ(error, c.message);
  }
}
