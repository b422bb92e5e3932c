// The GIF decoder: the first image of a GIF87a or GIF89a file, painted onto
// a canvas of the file's logical screen size, with its transparent colour
// index, interlacing and local colour table. Animation is not played: the
// walk stops at the first image and never looks at the rest of the file.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

struct RASTERIMAGE;

[[nodiscard]] bool RASTERGIF_DECODE(const uint8_t* bytes, int64_t count, RASTERIMAGE** image, std::string* error);

// The steps, for the tests.
// Joins the data sub-blocks that start at *position into `data`; on success
// *position is just past the terminating zero length.
[[nodiscard]] bool RASTERGIF_COLLECTSUBBLOCKS(const uint8_t* bytes, int64_t count, int64_t* position, std::vector<uint8_t>* data,
                                std::string* error);
// Decompresses exactly pixelCount colour indices; codes after the last pixel
// (the end code included) are never read.
[[nodiscard]] bool RASTERGIF_DECODELZW(const uint8_t* data, int64_t length, int64_t minimumCodeSize, int64_t pixelCount,
                         std::vector<uint8_t>* indices, std::string* error);
// One code of `width` bits (2..12), least significant bit first; -1 when too
// few bits are left.
int64_t RASTERGIF_READCODE(const uint8_t* data, int64_t length, int64_t* bitPosition, int64_t width);
