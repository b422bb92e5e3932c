// Costs of the raster decoders beside outside libraries decoding the same
// bytes: baseline JPEG beside libjpeg-turbo and stb_image, GIF beside
// giflib's DGifSlurp from memory, scaling to fit beside stb_image_resize,
// and a PNG loaded from memory through the scratch directory beside the same
// file loaded directly and beside libpng decoding the bytes in memory.
#include <benchmark/benchmark.h>
#include <gif_lib.h>
#include <png.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include <jpeglib.h>

#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_JPEG
#include <stb/stb_image.h>
#define STB_IMAGE_RESIZE_IMPLEMENTATION
#include <stb/stb_image_resize.h>

#include "imaging/rasterimage.h"
#include "imaging/rastergif.h"
#include "imaging/rastergifinternal.h"
#include "imaging/rasterjpeg.h"
#include "imaging/rasterjpeginternal.h"
#include "platform/image.h"

namespace {

using Bytes = std::vector<uint8_t>;

// A picture with smooth areas, noise and hard edges, as RGB bytes.
std::vector<uint8_t> drawRgb(int w, int h) {
  std::vector<uint8_t> rgb(size_t(w) * h * 3);
  uint32_t seed = 45;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      seed = seed * 1103515245u + 12345u;
      const bool edge = ((x / 64) + (y / 64)) % 2 == 0;
      uint8_t* p = &rgb[(size_t(y) * w + x) * 3];
      p[0] = uint8_t(x * 255 / w);
      p[1] = uint8_t(edge ? 200 : 40);
      p[2] = uint8_t((y * 255 / h + (seed >> 28)) & 0xFF);
    }
  return rgb;
}

// Baseline JPEG at quality 85 with libjpeg, as cjpeg -baseline writes it.
// mode 0 grey, 1 4:4:4, 2 4:2:0.
Bytes encodeJpeg(int w, int h, int mode) {
  const std::vector<uint8_t> rgb = drawRgb(w, h);
  jpeg_compress_struct c{};
  jpeg_error_mgr e{};
  c.err = jpeg_std_error(&e);
  jpeg_create_compress(&c);
  unsigned char* out = nullptr;
  unsigned long size = 0;
  jpeg_mem_dest(&c, &out, &size);
  c.image_width = JDIMENSION(w);
  c.image_height = JDIMENSION(h);
  c.input_components = 3;
  c.in_color_space = JCS_RGB;
  jpeg_set_defaults(&c);
  jpeg_set_quality(&c, 85, TRUE);
  if (mode == 0) jpeg_set_colorspace(&c, JCS_GRAYSCALE);
  c.comp_info[0].h_samp_factor = c.comp_info[0].v_samp_factor = mode == 2 ? 2 : 1;
  jpeg_start_compress(&c, TRUE);
  while (c.next_scanline < c.image_height) {
    JSAMPROW row = const_cast<JSAMPROW>(&rgb[size_t(c.next_scanline) * w * 3]);
    jpeg_write_scanlines(&c, &row, 1);
  }
  jpeg_finish_compress(&c);
  jpeg_destroy_compress(&c);
  Bytes bytes(out, out + size);
  free(out);
  return bytes;
}

// The photo-like fixtures the build draws (tools/make-imaging-fixtures.sh),
// by the benchmark's kind 3 to 5 and its width.
const char* photoFixture(int64_t width, int64_t kind) {
  if (kind == 3) return width == 4000 ? "photo-4000-420.jpg" : "photo-1080-420.jpg";
  if (kind == 4) return "photo-1080-420-optimized.jpg";
  return "photo-1080-444.jpg";
}

Bytes readFixture(const char* name) {
  Bytes bytes;
  const std::string path = std::string(VARDANE_IMAGING_FIXTURES) + "/photos/" + name;
  if (std::FILE* file = std::fopen(path.c_str(), "rb")) {
    uint8_t chunk[65536];
    for (size_t n; (n = std::fread(chunk, 1, sizeof chunk, file)) > 0;) bytes.insert(bytes.end(), chunk, chunk + n);
    std::fclose(file);
  }
  return bytes;
}

// The benchmark's picture, made once; empty (and the benchmark skipped) when
// a photo fixture is missing.
const Bytes& jpegFor(benchmark::State& state) {
  static std::vector<std::pair<int64_t, Bytes>> cache;
  const int64_t key = state.range(0) * 100000 + state.range(1) * 10 + state.range(2);
  const Bytes* bytes = nullptr;
  for (auto& [k, b] : cache)
    if (k == key) bytes = &b;
  if (!bytes) {
    const int64_t kind = state.range(2);
    cache.push_back({key, kind <= 2 ? encodeJpeg(int(state.range(0)), int(state.range(1)), int(kind))
                                    : readFixture(photoFixture(state.range(0), kind))});
    bytes = &cache.back().second;
  }
  if (bytes->empty()) state.SkipWithError("the photo fixtures are missing: build imaging_fixtures");
  return *bytes;
}

// Kinds 0 to 2 are the drawn picture encoded here (grey, 4:4:4, 4:2:0);
// 3 to 5 the photo fixtures: 4:2:0 by ImageMagick, 4:2:0 through cjpeg
// -optimize, 4:4:4 by ImageMagick.
void jpegArgs(benchmark::internal::Benchmark* b) {
  for (int mode = 0; mode < 3; ++mode) {
    b->Args({1024, 768, mode});
    b->Args({4096, 4096, mode});
  }
  for (int kind = 3; kind < 6; ++kind) b->Args({1920, 1080, kind});
  b->Args({4000, 3000, 3});
  b->ArgNames({"w", "h", "grey0_444_1_420_2_photo420_3_optimized_4_photo444_5"})->Unit(benchmark::kMillisecond);
}

void BM_JpegDecode(benchmark::State& state) {
  const Bytes& bytes = jpegFor(state);
  if (bytes.empty()) return;
  for (auto _ : state) {
    RASTERIMAGE* image = nullptr;
    std::string error;
    if (!RASTERJPEG_DECODE(bytes.data(), int64_t(bytes.size()), &image, &error)) state.SkipWithError(error.c_str());
    RASTERIMAGE_DESTROY(image);
  }
}
BENCHMARK(BM_JpegDecode)->Apply(jpegArgs);

// The same in the AVX2 lanes (what a decode takes by default wherever the
// processor has them, AVX-512 or not) and in the portable forms; skipped
// where the processor lacks them.
void BM_JpegDecodeLanes(benchmark::State& state, int level) {
  if (!rasterJpegUseLanes(level)) {
    state.SkipWithError("the processor lacks these lanes");
    return;
  }
  BM_JpegDecode(state);
  (void)rasterJpegUseLanes(rasterJpegPreferredLanes());  // the lanes a decode takes by default
}
BENCHMARK_CAPTURE(BM_JpegDecodeLanes, avx2, 1)->Apply(jpegArgs);
BENCHMARK_CAPTURE(BM_JpegDecodeLanes, portable, 0)->Apply(jpegArgs);

// The literal methods the fast paths are held to: bit-at-a-time Huffman and
// every cosine evaluated where it is used.
void BM_JpegDecodeLiteral(benchmark::State& state) {
  rasterJpegUseReference(true);
  BM_JpegDecode(state);
  rasterJpegUseReference(false);
}
BENCHMARK(BM_JpegDecodeLiteral)->Apply(jpegArgs);

// Each decode into a picture of its own, as BM_JpegDecode and stb_image
// return one: the very buffer our decoder writes (an unfilled picture of the
// graphics layer, its memory asked for in huge pages) is taken fresh each
// time, so both sides pay alike for first touching its memory.
void BM_JpegDecodeLibjpegTurbo(benchmark::State& state) {
  const Bytes& bytes = jpegFor(state);
  if (bytes.empty()) return;
  for (auto _ : state) {
    jpeg_decompress_struct d{};
    jpeg_error_mgr e{};
    d.err = jpeg_std_error(&e);
    jpeg_create_decompress(&d);
    jpeg_mem_src(&d, bytes.data(), (unsigned long)bytes.size());
    jpeg_read_header(&d, TRUE);
    d.out_color_space = JCS_EXT_BGRA;
    jpeg_start_decompress(&d);
    BACKENDIMAGE* picture = BACKEND_CREATEUNFILLEDIMAGE(d.output_width, d.output_height);
    BACKENDIMAGEINFO info{};
    if (!picture || IMAGE_QUERY(picture, &info) != 0) std::abort();
    while (d.output_scanline < d.output_height) {
      JSAMPROW row = info.PIXELS + int64_t(d.output_scanline) * info.PITCH;
      jpeg_read_scanlines(&d, &row, 1);
    }
    jpeg_finish_decompress(&d);
    jpeg_destroy_decompress(&d);
    benchmark::DoNotOptimize(info.PIXELS);
    BACKEND_DESTROYIMAGE(picture);
  }
}
BENCHMARK(BM_JpegDecodeLibjpegTurbo)->Apply(jpegArgs);

void BM_JpegDecodeStbImage(benchmark::State& state) {
  const Bytes& bytes = jpegFor(state);
  if (bytes.empty()) return;
  for (auto _ : state) {
    int w = 0, h = 0, n = 0;
    stbi_uc* pixels = stbi_load_from_memory(bytes.data(), int(bytes.size()), &w, &h, &n, 4);
    benchmark::DoNotOptimize(pixels);
    stbi_image_free(pixels);
  }
}
BENCHMARK(BM_JpegDecodeStbImage)->Apply(jpegArgs);

int writeToBytes(GifFileType* gif, const GifByteType* data, int size) {
  auto* out = static_cast<Bytes*>(gif->UserData);
  out->insert(out->end(), data, data + size);
  return size;
}

// A 256-colour GIF of the picture's red and blue bits, written by giflib.
Bytes encodeGif(int w, int h, bool interlaced) {
  const std::vector<uint8_t> rgb = drawRgb(w, h);
  Bytes out;
  int error = 0;
  GifFileType* gif = EGifOpen(&out, writeToBytes, &error);
  ColorMapObject* map = GifMakeMapObject(256, nullptr);
  for (int i = 0; i < 256; ++i) map->Colors[i] = GifColorType{uint8_t(i & 0xF0), uint8_t(i * 7), uint8_t(i << 4)};
  EGifPutScreenDesc(gif, w, h, 8, 0, map);
  EGifPutImageDesc(gif, 0, 0, w, h, interlaced, nullptr);
  std::vector<GifPixelType> line(static_cast<size_t>(w));
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const uint8_t* p = &rgb[(size_t(y) * w + x) * 3];
      line[size_t(x)] = GifPixelType((p[0] & 0xF0) | (p[2] >> 4));
    }
    EGifPutLine(gif, line.data(), w);
  }
  EGifCloseFile(gif, &error);
  GifFreeMapObject(map);
  return out;
}

const Bytes& gifFor(const benchmark::State& state) {
  static Bytes large = encodeGif(4096, 4096, false), interlaced = encodeGif(640, 480, true);
  return state.range(0) == 4096 ? large : interlaced;
}

void gifArgs(benchmark::internal::Benchmark* b) {
  b->Args({4096, 4096, 0})->Args({640, 480, 1})->ArgNames({"w", "h", "interlaced"})->Unit(benchmark::kMillisecond);
}

void BM_GifDecode(benchmark::State& state) {
  const Bytes& bytes = gifFor(state);
  for (auto _ : state) {
    RASTERIMAGE* image = nullptr;
    std::string error;
    if (!RASTERGIF_DECODE(bytes.data(), int64_t(bytes.size()), &image, &error)) state.SkipWithError(error.c_str());
    RASTERIMAGE_DESTROY(image);
  }
}
BENCHMARK(BM_GifDecode)->Apply(gifArgs);

// The plain stack walk, which the direct decompressor is held to.
void BM_GifDecodeLiteral(benchmark::State& state) {
  rasterGifUseReference(true);
  BM_GifDecode(state);
  rasterGifUseReference(false);
}
BENCHMARK(BM_GifDecodeLiteral)->Apply(gifArgs);

int readFromBytes(GifFileType* gif, GifByteType* data, int size) {
  auto* source = static_cast<std::pair<const Bytes*, size_t>*>(gif->UserData);
  const size_t n = std::min(size_t(size), source->first->size() - source->second);
  std::memcpy(data, source->first->data() + source->second, n);
  source->second += n;
  return int(n);
}

void BM_GifDecodeGiflib(benchmark::State& state) {
  const Bytes& bytes = gifFor(state);
  for (auto _ : state) {
    std::pair<const Bytes*, size_t> source{&bytes, 0};
    int error = 0;
    GifFileType* gif = DGifOpen(&source, readFromBytes, &error);
    DGifSlurp(gif);
    benchmark::DoNotOptimize(gif->SavedImages);
    DGifCloseFile(gif, &error);
  }
}
BENCHMARK(BM_GifDecodeGiflib)->Apply(gifArgs);

RASTERIMAGE* bigImage() {
  const std::vector<uint8_t> rgb = drawRgb(4096, 4096);
  BACKENDIMAGE* buffer = BACKEND_CREATEIMAGE(4096, 4096, 0, 32);
  BACKENDIMAGEINFO info{};
  if (IMAGE_QUERY(buffer, &info) != 0) std::abort();  // a broken fixture is not measured
  for (int64_t y = 0; y < 4096; ++y)
    for (int64_t x = 0; x < 4096; ++x) {
      const uint8_t* p = &rgb[size_t(y * 4096 + x) * 3];
      reinterpret_cast<uint32_t*>(info.PIXELS + y * info.PITCH)[x] =
          0xFF000000u | uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | p[2];
    }
  RASTERIMAGE* image = nullptr;
  if (!RASTERIMAGE_NEWRECORD(buffer, 4096, 4096, RASTERFORMAT_PNG, -1, &image, nullptr)) std::abort();  // a broken fixture is not measured
  return image;
}

void BM_ScaleToFit(benchmark::State& state) {
  const bool smooth = state.range(0) != 0;
  RASTERIMAGE* source = bigImage();
  BACKENDIMAGEINFO info{};
  if (IMAGE_QUERY(source->IMAGE, &info) != 0) std::abort();  // a broken fixture is not measured
  for (auto _ : state) {
    state.PauseTiming();
    RASTERIMAGE* image = nullptr;
    BACKENDIMAGE* copy = BACKEND_CREATEIMAGE(4096, 4096, 0, 32);
    BACKENDIMAGEINFO copyInfo{};
    if (IMAGE_QUERY(copy, &copyInfo) != 0) std::abort();  // a broken fixture is not measured
    std::memcpy(copyInfo.PIXELS, info.PIXELS, size_t(info.SIZE));
    if (!RASTERIMAGE_NEWRECORD(copy, 4096, 4096, RASTERFORMAT_PNG, -1, &image, nullptr)) std::abort();  // a broken fixture is not measured
    state.ResumeTiming();
    std::string error;
    if (!RASTERIMAGE_SCALETOFIT(image, 1024, 0, &error, false, smooth)) std::abort();  // nothing was measured
    RASTERIMAGE_DESTROY(image);
  }
  RASTERIMAGE_DESTROY(source);
}
BENCHMARK(BM_ScaleToFit)->Arg(0)->Arg(1)->ArgNames({"smooth"})->Unit(benchmark::kMillisecond);

void BM_ScaleToFitStbImageResize(benchmark::State& state) {
  RASTERIMAGE* source = bigImage();
  BACKENDIMAGEINFO info{};
  if (IMAGE_QUERY(source->IMAGE, &info) != 0) std::abort();  // a broken fixture is not measured
  std::vector<uint8_t> out(1024 * 1024 * 4);
  for (auto _ : state) {
    stbir_resize_uint8(info.PIXELS, 4096, 4096, int(info.PITCH), out.data(), 1024, 1024, 0, 4);
    benchmark::DoNotOptimize(out.data());
  }
  RASTERIMAGE_DESTROY(source);
}
BENCHMARK(BM_ScaleToFitStbImageResize)->Unit(benchmark::kMillisecond);

Bytes encodePng() {
  const std::vector<uint8_t> rgb = drawRgb(1024, 1024);
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = 1024;
  image.height = 1024;
  image.format = PNG_FORMAT_RGB;
  png_alloc_size_t size = 0;
  png_image_write_to_memory(&image, nullptr, &size, 0, rgb.data(), 0, nullptr);
  Bytes out(size);
  png_image_write_to_memory(&image, out.data(), &size, 0, rgb.data(), 0, nullptr);
  out.resize(size);
  return out;
}

const Bytes& pngBytes() {
  static Bytes png = encodePng();
  return png;
}

void BM_LoadMemoryPng(benchmark::State& state) {
  const Bytes& png = pngBytes();
  for (auto _ : state) {
    RASTERIMAGE* image = nullptr;
    std::string error;
    if (!RASTERIMAGE_LOADMEMORY(png.data(), int64_t(png.size()), &image, &error)) state.SkipWithError(error.c_str());
    RASTERIMAGE_DESTROY(image);
  }
}
BENCHMARK(BM_LoadMemoryPng)->Unit(benchmark::kMillisecond);

void BM_LoadFilePng(benchmark::State& state) {
  const Bytes& png = pngBytes();
  const std::string path = (std::filesystem::temp_directory_path() / "vardane-bench-load.png").string();
  FILE* f = std::fopen(path.c_str(), "wb");
  std::fwrite(png.data(), 1, png.size(), f);
  std::fclose(f);
  for (auto _ : state) {
    RASTERIMAGE* image = nullptr;
    std::string error;
    if (!RASTERIMAGE_LOADFILE(path, &image, &error)) state.SkipWithError(error.c_str());
    RASTERIMAGE_DESTROY(image);
  }
  std::filesystem::remove(path);
}
BENCHMARK(BM_LoadFilePng)->Unit(benchmark::kMillisecond);

void BM_LoadMemoryPngLibpng(benchmark::State& state) {
  const Bytes& png = pngBytes();
  std::vector<uint8_t> out(1024 * 1024 * 4);
  for (auto _ : state) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    png_image_begin_read_from_memory(&image, png.data(), png.size());
    image.format = PNG_FORMAT_BGRA;
    png_image_finish_read(&image, nullptr, out.data(), 0, nullptr);
    png_image_free(&image);
    benchmark::DoNotOptimize(out.data());
  }
}
BENCHMARK(BM_LoadMemoryPngLibpng)->Unit(benchmark::kMillisecond);

}  // namespace
