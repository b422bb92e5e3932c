// The map file's 32-bit FNV-1a, shared by the reader and the writer of the
// maps folder (not a public header).
#pragma once
#include <cstdint>
#include <span>

constexpr uint32_t MAPHASHBASIS = 2166136261u;
constexpr uint32_t MAPHASHPRIME = 16777619u;
constexpr size_t MAPHASHFIELD = 10;  // offset of the stored hash, 4 bytes

// FNV-1a of every byte; with `skipField` the four bytes at offsets 10 to 13
// count as 0, as they do when the stored hash is checked.
inline uint32_t mapHashSkippingField(std::span<const uint8_t> bytes, bool skipField) {
  uint32_t hash = MAPHASHBASIS;
  size_t i = 0;
  if (skipField) {
    for (; i < bytes.size() && i < MAPHASHFIELD; ++i) hash = (hash ^ bytes[i]) * MAPHASHPRIME;
    for (; i < bytes.size() && i < MAPHASHFIELD + 4; ++i) hash = hash * MAPHASHPRIME;  // (hash ^ 0) * prime
  }
  for (; i < bytes.size(); ++i) hash = (hash ^ bytes[i]) * MAPHASHPRIME;
  return hash;
}
