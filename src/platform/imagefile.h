// The image-file loader under BACKEND_LOADIMAGEFILE: BMP through SDL's
// reader, PNG through libpng, both turned into 32-bit 0xAARRGGBB words, rows
// top to bottom. The file is read whole through the bounded reader (at most
// IMAGELOAD_MAXBYTES), and a header claiming a side above IMAGELOAD_MAXSIDE
// is refused before anything is decoded. Internal to src/platform.
#pragma once
#include <cstdint>
#include <vector>

// Decodes the file; IMAGELOAD_OK with the picture's size and pixels, or one
// of the loader's errors (image.h) with the outputs unchanged.
[[nodiscard]] int64_t IMAGEFILE_DECODE(const char* path, int64_t* width, int64_t* height, std::vector<uint32_t>& pixels);
// The same over a file's bytes already in memory (at most IMAGELOAD_MAXBYTES).
[[nodiscard]] int64_t IMAGEFILE_DECODEBYTES(const std::vector<uint8_t>& bytes, int64_t* width, int64_t* height,
                              std::vector<uint32_t>& pixels);
