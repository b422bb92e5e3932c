// The decoders over files written by outside encoders (ImageMagick, cjpeg),
// compared with outside decoders' output (ImageMagick, djpeg, giflib). The
// fixtures are drawn and written by tools/make-imaging-fixtures.sh as a
// build step.
#include <gif_lib.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "imaging/rasterimage.h"
#include "imaging/rastergifinternal.h"
#include "imaging/rasterjpeginternal.h"
#include "imagewriters.h"
#include "platform/clock.h"
#include "support/scratch.h"

using namespace imagewriters;

namespace {

// djpeg's transform is not this decoder's (line-exact rounding of s / 4 +
// 128 against its own integer or float DCT), and its colour conversion
// rounds in fixed point: measured over the fixture set, grey files differ
// by at most GREYTOLERANCE levels a sample and colour files by at most
// COLOURTOLERANCE a channel.
constexpr int GREYTOLERANCE = 1;
constexpr int COLOURTOLERANCE = 3;

const std::string DIR = VARDANE_IMAGING_FIXTURES;

struct Fixture {
  std::string file, kind, expectation;
};

std::vector<Fixture> manifest() {
  std::vector<Fixture> out;
  std::ifstream in(DIR + "/manifest.txt");
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream fields(line);
    Fixture f;
    if (fields >> f.file >> f.kind >> f.expectation) out.push_back(f);
  }
  return out;
}

Bytes readAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Raw RGBA bytes as the decoders' words; a fully transparent pixel is 0.
std::vector<uint32_t> referenceWords(const Bytes& rgba) {
  std::vector<uint32_t> out;
  for (size_t i = 0; i + 3 < rgba.size(); i += 4) {
    const uint32_t a = rgba[i + 3];
    out.push_back(a == 0 ? 0 : a << 24 | uint32_t(rgba[i]) << 16 | uint32_t(rgba[i + 1]) << 8 | rgba[i + 2]);
  }
  return out;
}

int channelDifference(uint32_t a, uint32_t b) {
  int worst = 0;
  for (int shift = 0; shift < 32; shift += 8)
    worst = std::max(worst, std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)));
  return worst;
}

// What the icon's first entry is, read from the file itself.
const char* iconExpectation(const Bytes& b) {
  const uint32_t offset = uint32_t(b[18]) | uint32_t(b[19]) << 8 | uint32_t(b[20]) << 16 | uint32_t(b[21]) << 24;
  if (b[offset] == 0x89) return "ICO requires a 40-byte uncompressed bitmap header";
  const int bits = b[offset + 14];
  if (bits == 32) return "ICO bitmap depth is not supported (expected 1, 4, 8, or 24 bits)";
  return nullptr;
}

int readFromMemory(GifFileType* gif, GifByteType* buffer, int size) {
  auto* source = static_cast<std::pair<const Bytes*, size_t>*>(gif->UserData);
  const size_t n = std::min<size_t>(size_t(size), source->first->size() - source->second);
  std::memcpy(buffer, source->first->data() + source->second, n);
  source->second += n;
  return int(n);
}

// giflib's first frame painted by the canvas rule: background when no
// transparent index applies and the index is in the global table, else 0.
std::vector<uint32_t> giflibCanvas(const Bytes& bytes, int* width, int* height) {
  std::pair<const Bytes*, size_t> source{&bytes, 0};
  int error = 0;
  GifFileType* gif = DGifOpen(&source, readFromMemory, &error);
  std::vector<uint32_t> canvas;
  if (!gif) return canvas;
  if (DGifSlurp(gif) != GIF_OK || gif->ImageCount < 1) {
    DGifCloseFile(gif, &error);
    return canvas;
  }
  const SavedImage& frame = gif->SavedImages[0];
  GraphicsControlBlock control{};
  control.TransparentColor = NO_TRANSPARENT_COLOR;
  for (int i = 0; i < frame.ExtensionBlockCount; ++i)
    if (frame.ExtensionBlocks[i].Function == GRAPHICS_EXT_FUNC_CODE)
      DGifExtensionToGCB(frame.ExtensionBlocks[i].ByteCount, frame.ExtensionBlocks[i].Bytes, &control);
  const ColorMapObject* global = gif->SColorMap;
  const ColorMapObject* active = frame.ImageDesc.ColorMap ? frame.ImageDesc.ColorMap : global;
  auto word = [](const GifColorType& c) { return 0xFF000000u | uint32_t(c.Red) << 16 | uint32_t(c.Green) << 8 | c.Blue; };
  uint32_t fill = 0;
  if (control.TransparentColor == NO_TRANSPARENT_COLOR && global && gif->SBackGroundColor < global->ColorCount)
    fill = word(global->Colors[gif->SBackGroundColor]);
  *width = gif->SWidth;
  *height = gif->SHeight;
  canvas.assign(size_t(gif->SWidth) * gif->SHeight, fill);
  const GifImageDesc& d = frame.ImageDesc;
  for (int y = 0; y < d.Height; ++y)
    for (int x = 0; x < d.Width; ++x) {
      const int index = frame.RasterBits[size_t(y) * d.Width + x];  // giflib de-interlaces
      canvas[size_t(d.Top + y) * gif->SWidth + d.Left + x] =
          index == control.TransparentColor ? 0 : word(active->Colors[index]);
    }
  DGifCloseFile(gif, &error);
  return canvas;
}

// The first `cut` bytes decoded by the literal methods and by the fast
// ones: the same answer, message and pixels.
void sameInBothModes(const Bytes& bytes, size_t cut, void (*useReference)(bool)) {
  RASTERIMAGE *a = nullptr, *b = nullptr;
  std::string ea, eb;
  useReference(true);
  const bool okA = RASTERIMAGE_LOADMEMORY(bytes.data(), int64_t(cut), &a, &ea);
  useReference(false);
  const bool okB = RASTERIMAGE_LOADMEMORY(bytes.data(), int64_t(cut), &b, &eb);
  EXPECT_EQ(okA, okB) << cut;
  EXPECT_EQ(ea, eb) << cut;
  EXPECT_TRUE(pixelsOf(a) == pixelsOf(b)) << cut;
  RASTERIMAGE_DESTROY(a);
  RASTERIMAGE_DESTROY(b);
}

class Fixtures : public ScratchTest {};

}  // namespace

TEST_F(Fixtures, OutsideFilesDecodeLikeOutsideDecoders) {
  const auto fixtures = manifest();
  ASSERT_GT(fixtures.size(), 100u) << "the fixture build step did not run";
  int greyWorst = 0, colourWorst = 0, decoded = 0, refused = 0;
  for (const Fixture& f : fixtures) {
    SCOPED_TRACE(f.file);
    const std::string path = DIR + "/" + f.file;
    const Bytes bytes = readAll(path);
    RASTERIMAGE* image = nullptr;
    std::string error;
    if (f.expectation == "baseline") {
      EXPECT_FALSE(RASTERIMAGE_LOADFILE(path, &image, &error));
      EXPECT_EQ(error, "JPEG is not baseline sequential SOF0");
      EXPECT_EQ(image, nullptr);
      ++refused;
      continue;
    }
    if (f.kind == "ico") {
      if (const char* message = iconExpectation(bytes)) {
        EXPECT_FALSE(RASTERIMAGE_LOADFILE(path, &image, &error));
        EXPECT_EQ(error, message);
        ++refused;
        continue;
      }
    }
    ASSERT_TRUE(RASTERIMAGE_LOADFILE(path, &image, &error)) << error;
    const std::vector<uint32_t> pixels = pixelsOf(image);
    const std::vector<uint32_t> expected = referenceWords(readAll(path + ".rgba"));
    ASSERT_EQ(pixels.size(), expected.size());
    if (f.kind == "jpeg") {
      const bool grey = f.file.find("-grey-") != std::string::npos;
      int worst = 0;
      for (size_t i = 0; i < pixels.size(); ++i) worst = std::max(worst, channelDifference(pixels[i], expected[i]));
      EXPECT_LE(worst, grey ? GREYTOLERANCE : COLOURTOLERANCE);
      (grey ? greyWorst : colourWorst) = std::max(grey ? greyWorst : colourWorst, worst);
      // The literal methods give the very same pixels, whole and cut short.
      for (size_t cut : {bytes.size(), bytes.size() / 3, bytes.size() / 2, bytes.size() - 3})
        sameInBothModes(bytes, cut, rasterJpegUseReference);
    } else {
      EXPECT_TRUE(pixels == expected) << "pixels differ from the reference decode";
    }
    if (f.kind == "gif") {
      int w = 0, h = 0;
      const std::vector<uint32_t> giflib = giflibCanvas(bytes, &w, &h);
      EXPECT_EQ(w, image->WIDTH);
      EXPECT_EQ(h, image->HEIGHT);
      EXPECT_TRUE(giflib == pixels) << "pixels differ from giflib's";
      // The plain stack walk gives the very same pixels, whole and cut short.
      for (size_t cut : {bytes.size(), bytes.size() / 2, bytes.size() - 2})
        sameInBothModes(bytes, cut, rasterGifUseReference);
    }
    if (f.kind == "bmp" || f.kind == "png") {
      RASTERIMAGE* fromMemory = nullptr;
      ASSERT_TRUE(RASTERIMAGE_LOADMEMORY(bytes.data(), int64_t(bytes.size()), &fromMemory, &error)) << error;
      EXPECT_TRUE(pixelsOf(fromMemory) == pixels);
      RASTERIMAGE_DESTROY(fromMemory);
    }
    RASTERIMAGE_DESTROY(image);
    ++decoded;
  }
  std::printf("fixtures: %d decoded, %d refused; JPEG worst channel difference grey %d, colour %d\n", decoded, refused,
              greyWorst, colourWorst);
}

// 16-bit PNGs give their samples rounded to the nearest 8-bit level: no
// gamma step brightens a file without colour chunks, and every row of an
// interlaced file is right. The fixtures are checked to be what their names
// say, so that a change in the encoder cannot empty the test.
TEST_F(Fixtures, SixteenBitPngsGiveTheirSamplesRounded) {
  const std::string gamma = "gAMA";
  int seen = 0;
  for (const Fixture& f : manifest()) {
    if (f.file.rfind("png16-", 0) != 0) continue;
    SCOPED_TRACE(f.file);
    const std::string path = DIR + "/" + f.file;
    const Bytes bytes = readAll(path);
    ASSERT_GT(bytes.size(), 33u);
    const bool interlaced = f.file.find("-interlaced-") != std::string::npos;
    const bool bare = f.file.find("-bare-") != std::string::npos;
    const int type = f.file.find("-rgba.") != std::string::npos ? 6 : f.file.find("-rgb.") != std::string::npos ? 2 : 0;
    EXPECT_EQ(bytes[24], 16) << "bit depth";
    EXPECT_EQ(bytes[25], type) << "colour type";
    EXPECT_EQ(bytes[28], interlaced ? 1 : 0) << "interlace method";
    EXPECT_EQ(std::search(bytes.begin(), bytes.end(), gamma.begin(), gamma.end()) != bytes.end(), !bare);
    RASTERIMAGE* image = nullptr;
    std::string error;
    ASSERT_TRUE(RASTERIMAGE_LOADFILE(path, &image, &error)) << error;
    const std::vector<uint32_t> pixels = pixelsOf(image);
    RASTERIMAGE_DESTROY(image);
    const std::vector<uint32_t> expected = referenceWords(readAll(path + ".rgba"));
    ASSERT_EQ(pixels.size(), expected.size());
    int worst = 0, wrong = 0;
    for (size_t i = 0; i < pixels.size(); ++i) {
      worst = std::max(worst, channelDifference(pixels[i], expected[i]));
      wrong += pixels[i] != expected[i];
    }
    EXPECT_EQ(wrong, 0) << "worst channel difference " << worst;
    ++seen;
  }
  EXPECT_EQ(seen, 12) << "plain and interlaced, with and without chunks, RGB, RGBA and grey";
}

// The MCU rows of a baseline JPEG file: its height over 8 times the largest
// vertical sampling of its frame (one component counts as 1); 0 without a
// frame.
int64_t jpegMcuRows(const Bytes& bytes) {
  for (size_t i = 2; i + 9 < bytes.size();) {
    if (bytes[i] != 0xFF) return 0;
    const int marker = bytes[i + 1];
    const size_t length = size_t(bytes[i + 2]) << 8 | bytes[i + 3];
    if (marker == 0xC0) {
      const int64_t height = int64_t(bytes[i + 5]) << 8 | bytes[i + 6];
      const int components = bytes[i + 9];
      int64_t vmax = 1;
      for (int c = 0; c < components && components > 1 && i + 11 + 3 * size_t(c) < bytes.size(); ++c)
        vmax = std::max<int64_t>(vmax, bytes[i + 11 + 3 * size_t(c)] & 15);
      return (height + 8 * vmax - 1) / (8 * vmax);
    }
    i += 2 + length;
  }
  return 0;
}

// A file's decoding spread over calls gives what the whole load gives, pixel
// for pixel: with no time allowed each call decodes one row of a PNG (every
// pass of an interlaced one, 8 and 16 bits), a JPEG file has a call that
// reads its markers, one that takes its buffer and then one for each MCU
// row, and every other
// format comes in the first call. The outcome is handed over once.
TEST_F(Fixtures, ALoadJobGivesWhatTheWholeLoadGives) {
  int pngs = 0, interlaced = 0, jpegs = 0, spread = 0, others = 0;
  for (const Fixture& f : manifest()) {
    SCOPED_TRACE(f.file);
    const std::string path = DIR + "/" + f.file;
    RASTERIMAGE* whole = nullptr;
    std::string wholeError;
    const bool loaded = RASTERIMAGE_LOADFILE(path, &whole, &wholeError);
    RASTERLOADJOB* job = RASTERIMAGE_BEGINLOADJOB(path);
    ASSERT_NE(job, nullptr);
    int64_t calls = 1;
    while (!RASTERIMAGE_CONTINUELOADJOB(job, BACKEND_CLOCK(), 0)) ++calls;
    RASTERIMAGE* image = nullptr;
    std::string error;
    EXPECT_EQ(RASTERIMAGE_TAKELOADJOB(job, &image, &error), loaded);
    EXPECT_EQ(error, wholeError);
    ASSERT_EQ(image != nullptr, whole != nullptr);
    if (image) {
      EXPECT_EQ(image->WIDTH, whole->WIDTH);
      EXPECT_EQ(image->HEIGHT, whole->HEIGHT);
      EXPECT_EQ(image->FORMAT, whole->FORMAT);
      EXPECT_EQ(image->TRANSPARENCY, whole->TRANSPARENCY);
      EXPECT_TRUE(pixelsOf(image) == pixelsOf(whole));
      if (f.kind == "png") {
        const bool adam7 = f.file.find("interlaced") != std::string::npos;
        EXPECT_EQ(calls, int64_t(whole->HEIGHT) * (adam7 ? 7 : 1)) << "one row a call";
        ++pngs;
        interlaced += adam7;
      } else if (f.kind == "jpeg") {
        EXPECT_EQ(calls, 2 + jpegMcuRows(readAll(path))) << "the markers, the buffer, then one MCU row a call";
        ++jpegs;
        spread += calls > 10;
      } else {
        EXPECT_EQ(calls, 1);
        ++others;
      }
    }
    RASTERIMAGE* again = nullptr;
    EXPECT_FALSE(RASTERIMAGE_TAKELOADJOB(job, &again, &error));
    EXPECT_EQ(again, nullptr);
    RASTERIMAGE_DESTROYLOADJOB(job);
    RASTERIMAGE_DESTROY(image);
    RASTERIMAGE_DESTROY(whole);
  }
  EXPECT_EQ(pngs, 34);
  EXPECT_EQ(interlaced, 12);
  EXPECT_GT(jpegs, 50);
  EXPECT_GT(spread, 10) << "JPEG files spread over more than ten calls";
  EXPECT_GT(others, 10);
}

// A job over a file the whole load refuses fails as it does, with its
// message: a PNG cut in its rows or in its header, damaged rows, a JPEG
// whose scan stops half way or whose frame is cut, a missing file; a job
// given up half way frees what it held.
TEST_F(Fixtures, ALoadJobRefusesWhatTheWholeLoadRefuses) {
  const Bytes png = readAll(DIR + "/png-rgb-gradient.png");
  ASSERT_GT(png.size(), 1000u);
  Bytes damaged = png;
  for (size_t i = png.size() / 2; i < png.size() / 2 + 64; ++i) damaged[i] ^= 0x5A;
  // A JPEG file whose scan stops half way (its data ends where a marker
  // stands), and one whose frame is cut.
  const Bytes jpeg = readAll(DIR + "/jpeg-gradient-2x2-q90.jpg");
  ASSERT_GT(jpeg.size(), 1000u);
  Bytes stopped(jpeg.begin(), jpeg.begin() + static_cast<long>(jpeg.size() / 2));
  stopped.push_back(0xFF);
  stopped.push_back(0xD9);
  const struct {
    const char* name;
    Bytes bytes;
  } cases[] = {
      {"rows-cut.png", Bytes(png.begin(), png.begin() + static_cast<long>(png.size() / 2))},
      {"header-cut.png", Bytes(png.begin(), png.begin() + 30)},
      {"damaged.png", damaged},
      {"scan-stopped.jpg", stopped},
      {"frame-cut.jpg", Bytes(jpeg.begin(), jpeg.begin() + 170)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = scratchPath(c.name);
    writeBytes(path, c.bytes);
    RASTERIMAGE* whole = nullptr;
    std::string wholeError;
    EXPECT_FALSE(RASTERIMAGE_LOADFILE(path, &whole, &wholeError));
    RASTERLOADJOB* job = RASTERIMAGE_BEGINLOADJOB(path);
    while (!RASTERIMAGE_CONTINUELOADJOB(job, BACKEND_CLOCK(), 0)) {
    }
    RASTERIMAGE* image = nullptr;
    std::string error;
    EXPECT_FALSE(RASTERIMAGE_TAKELOADJOB(job, &image, &error));
    EXPECT_EQ(image, nullptr);
    EXPECT_FALSE(wholeError.empty());
    EXPECT_EQ(error, wholeError);
    RASTERIMAGE_DESTROYLOADJOB(job);
  }
  RASTERLOADJOB* missing = RASTERIMAGE_BEGINLOADJOB(scratchPath("nothing.png"));
  EXPECT_TRUE(RASTERIMAGE_CONTINUELOADJOB(missing, BACKEND_CLOCK(), 1));
  RASTERIMAGE* image = nullptr;
  std::string error;
  EXPECT_FALSE(RASTERIMAGE_TAKELOADJOB(missing, &image, &error));
  EXPECT_EQ(error, "cannot open image file: " + scratchPath("nothing.png"));
  RASTERIMAGE_DESTROYLOADJOB(missing);
  for (const char* file : {"/png-rgb-gradient.png", "/jpeg-gradient-2x2-q90.jpg"}) {
    SCOPED_TRACE(file);
    RASTERLOADJOB* unfinished = RASTERIMAGE_BEGINLOADJOB(DIR + file);
    EXPECT_FALSE(RASTERIMAGE_CONTINUELOADJOB(unfinished, BACKEND_CLOCK(), 0));
    EXPECT_FALSE(RASTERIMAGE_CONTINUELOADJOB(unfinished, BACKEND_CLOCK(), 0));
    EXPECT_FALSE(RASTERIMAGE_LOADJOBREADY(unfinished));
    EXPECT_FALSE(RASTERIMAGE_TAKELOADJOB(unfinished, &image, &error));
    EXPECT_EQ(error, "");
    RASTERIMAGE_DESTROYLOADJOB(unfinished);
  }
}

// Given a budget, a job reads its file a piece of 256 KiB a call where the
// budget is spent (here from the start), then decodes it, and gives what the
// whole load gives; a file that grows while it is read fails as a failed
// read; a job given up while it reads closes its file.
TEST_F(Fixtures, ALoadJobReadsItsFileInPiecesWithinItsBudget) {
  const auto descriptors = [] {
    int64_t n = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) ++n;
    return n;
  };
  const std::string path = DIR + "/photos/photo-4000-420.jpg";
  const Bytes bytes = readAll(path);
  ASSERT_GT(bytes.size(), size_t{4} * RASTERIMAGE_FILEPIECEBYTES) << "the fixture build step did not draw the photo";
  const int64_t pieces = static_cast<int64_t>((bytes.size() + RASTERIMAGE_FILEPIECEBYTES - 1) / RASTERIMAGE_FILEPIECEBYTES);
  RASTERIMAGE* whole = nullptr;
  std::string error;
  ASSERT_TRUE(RASTERIMAGE_LOADFILE(path, &whole, &error)) << error;
  const int64_t before = descriptors();
  RASTERLOADJOB* job = RASTERIMAGE_BEGINLOADJOB(path);
  ASSERT_NE(job, nullptr);
  int64_t calls = 1, reading = 0;
  // A budget of half a second, spent a second before each call begins.
  while (!RASTERIMAGE_CONTINUELOADJOB(job, BACKEND_CLOCK() - 1.0, 0.5)) {
    ++calls;
    reading += descriptors() > before;
  }
  EXPECT_EQ(reading, pieces - 1) << "the file open over the calls of all its pieces but the last";
  EXPECT_EQ(descriptors(), before);
  EXPECT_GE(calls, pieces + 1 + jpegMcuRows(bytes));
  RASTERIMAGE* image = nullptr;
  ASSERT_TRUE(RASTERIMAGE_TAKELOADJOB(job, &image, &error)) << error;
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(image->WIDTH, whole->WIDTH);
  EXPECT_EQ(image->HEIGHT, whole->HEIGHT);
  EXPECT_TRUE(pixelsOf(image) == pixelsOf(whole));
  RASTERIMAGE_DESTROYLOADJOB(job);
  RASTERIMAGE_DESTROY(image);
  RASTERIMAGE_DESTROY(whole);

  const std::string growing = scratchPath("growing.jpg");
  writeBytes(growing, bytes);
  RASTERLOADJOB* grown = RASTERIMAGE_BEGINLOADJOB(growing);
  EXPECT_FALSE(RASTERIMAGE_CONTINUELOADJOB(grown, BACKEND_CLOCK() - 1.0, 0.5));
  {
    std::ofstream out(growing, std::ios::binary | std::ios::app);
    out << "more";
  }
  while (!RASTERIMAGE_CONTINUELOADJOB(grown, BACKEND_CLOCK() - 1.0, 0.5)) {
  }
  EXPECT_FALSE(RASTERIMAGE_TAKELOADJOB(grown, &image, &error));
  EXPECT_EQ(image, nullptr);
  EXPECT_EQ(error, "failed while reading image file: " + growing);
  RASTERIMAGE_DESTROYLOADJOB(grown);
  EXPECT_EQ(descriptors(), before);

  RASTERLOADJOB* abandoned = RASTERIMAGE_BEGINLOADJOB(path);
  EXPECT_FALSE(RASTERIMAGE_CONTINUELOADJOB(abandoned, BACKEND_CLOCK() - 1.0, 0.5));
  EXPECT_EQ(descriptors(), before + 1);
  RASTERIMAGE_DESTROYLOADJOB(abandoned);
  EXPECT_EQ(descriptors(), before);
}

// Photo-like pictures, full of long codes and many coefficients a block,
// decode in every group of lanes the processor has exactly as by the literal
// methods, whole and cut off in the middle of the scan.
TEST_F(Fixtures, PhotosDecodeAsTheLiteralMethodsDo) {
  for (const char* name : {"photo-1080-420.jpg", "photo-1080-420-optimized.jpg", "photo-1080-444.jpg"}) {
    SCOPED_TRACE(name);
    const Bytes bytes = readAll(DIR + "/photos/" + name);
    ASSERT_GT(bytes.size(), 100000u) << "the fixture build step did not draw the photos";
    for (size_t cut : {bytes.size(), bytes.size() / 2}) {
      SCOPED_TRACE(cut);
      RASTERIMAGE* literal = nullptr;
      std::string literalError;
      rasterJpegUseReference(true);
      const bool literalOk = RASTERIMAGE_LOADMEMORY(bytes.data(), int64_t(cut), &literal, &literalError);
      rasterJpegUseReference(false);
      EXPECT_EQ(literalOk, cut == bytes.size()) << literalError;
      const std::vector<uint32_t> expected = pixelsOf(literal);
      RASTERIMAGE_DESTROY(literal);
      for (int level = 0; level <= rasterJpegWidestLanes(); ++level) {
        SCOPED_TRACE(level);
        ASSERT_TRUE(rasterJpegUseLanes(level));
        RASTERIMAGE* fast = nullptr;
        std::string fastError;
        EXPECT_EQ(RASTERIMAGE_LOADMEMORY(bytes.data(), int64_t(cut), &fast, &fastError), literalOk);
        EXPECT_EQ(fastError, literalError);
        EXPECT_TRUE(pixelsOf(fast) == expected);
        RASTERIMAGE_DESTROY(fast);
      }
      EXPECT_TRUE(rasterJpegUseLanes(rasterJpegWidestLanes()));
    }
  }
}
