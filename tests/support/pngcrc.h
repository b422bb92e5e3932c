// The CRC-32 a PNG chunk carries over its type and data, for tests that
// write PNG files byte by byte.
#pragma once
#include <cstddef>
#include <cstdint>

inline uint32_t pngChunkCrc(const uint8_t* data, size_t size) {
  uint32_t crc = 0xFFFFFFFFu;
  for (size_t i = 0; i < size; ++i) {
    crc ^= data[i];
    for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1)));
  }
  return ~crc;
}
