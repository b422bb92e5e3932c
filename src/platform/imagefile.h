// The image-file loader under BACKEND_LOADIMAGEFILE: BMP through SDL's
// reader, PNG through libpng, both turned into 32-bit 0xAARRGGBB words, rows
// top to bottom. The file is read whole through the bounded reader (at most
// IMAGELOAD_MAXBYTES), and a header claiming a side above IMAGELOAD_MAXSIDE
// is refused before anything is decoded. Internal to src/platform.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

// Decodes the file; IMAGELOAD_OK with the picture's size and pixels, or one
// of the loader's errors (image.h) with the outputs unchanged.
[[nodiscard]] int64_t IMAGEFILE_DECODE(const char* path, int64_t* width, int64_t* height, std::vector<uint32_t>& pixels);
// The same over a file's bytes already in memory (at most IMAGELOAD_MAXBYTES).
[[nodiscard]] int64_t IMAGEFILE_DECODEBYTES(const std::vector<uint8_t>& bytes, int64_t* width, int64_t* height,
                              std::vector<uint32_t>& pixels);

// A PNG decoded a few rows at a time over bytes the caller keeps until
// IMAGEFILE_ENDPNG: IMAGELOAD_OK with the reader and the picture's size, or
// the error a whole decode of the same bytes gives at its header.
struct BACKENDPNGREAD;
[[nodiscard]] int64_t IMAGEFILE_BEGINPNG(const uint8_t* bytes, size_t count, BACKENDPNGREAD** reader, int64_t* width,
                                         int64_t* height);
// Decodes rows into the picture at `pixels` (rows `pitch` bytes apart), at
// least one a call, until `seconds` have passed since `start` (a clock
// reading) or the picture is done (`finished` -1). The rows come out as the
// whole decode gives them. IMAGELOAD_DAMAGED for a damaged or cut file, after
// which the reader only ends.
[[nodiscard]] int64_t IMAGEFILE_CONTINUEPNG(BACKENDPNGREAD* reader, uint8_t* pixels, int64_t pitch, double start,
                                            double seconds, int64_t* finished);
// The picture's size the reader was begun with; false for no reader.
[[nodiscard]] bool IMAGEFILE_PNGSIZE(const BACKENDPNGREAD* reader, int64_t* width, int64_t* height);
void IMAGEFILE_ENDPNG(BACKENDPNGREAD* reader);
