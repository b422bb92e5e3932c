// The icon decoder: checks the whole icon directory and decodes its first
// image, an uncompressed bitmap of 1, 4, 8 or 24 bits with an AND mask, into
// 32-bit pixels with transparency (a masked pixel is 0). PNG-compressed and
// 32-bit entries are refused, and so is a masked pixel that is not black,
// whose look would depend on what it is drawn over.
#pragma once
#include <cstdint>
#include <string>

struct RASTERIMAGE;

[[nodiscard]] bool RASTERICO_DECODE(const uint8_t* bytes, int64_t count, RASTERIMAGE** image, std::string* error);
