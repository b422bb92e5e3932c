// Byte codec: the one place where unsigned integers of 1 to 8 bytes are read
// from and written to byte strings, little-endian and big-endian. Every
// file, packet and archive reader of the game goes through it.
//
// - A cursor (`BYTECODECCURSOR`) walks a byte range and refuses to read past
//   its end: a refused read returns false and leaves the cursor and the out
//   value as they were.
// - `BYTECODECPEEK*` reads at an offset without a cursor, with the same
//   refusal.
// - `BYTECODECAPPEND*` grows a byte vector by one value; `BYTECODECSTORE*`
//   writes one value into bytes already there, refusing a place past the end
//   and then changing nothing.
// - `BYTECODECPUTLE` writes into bytes the caller has already bounds-checked,
//   for encoders that size their whole output once.
// - `BYTECODECLOAD*` decodes bytes the caller has already bounds-checked, for
//   decoders' inner loops that check a whole block once.
// A width outside 1..8 is refused like a read past the end (the loads, which
// cannot refuse, give 0; the appends append nothing). Values wider than the
// width are cut to the width on writing. Everything is inline: the compiler folds a constant width into one
// load, so a decoder loses nothing against its own shifts.
#pragma once
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

// A read position inside `SIZE` bytes at `BYTES`; `POSITION` never passes
// `SIZE` through the codec's reads.
struct BYTECODECCURSOR {
  const uint8_t* BYTES = nullptr;
  size_t SIZE = 0;
  size_t POSITION = 0;
};

// A cursor over `size` bytes, at `position` (clamped to `size`).
inline BYTECODECCURSOR BYTECODECOPEN(const uint8_t* bytes, size_t size, size_t position = 0) {
  BYTECODECCURSOR cursor;
  cursor.BYTES = bytes;
  cursor.SIZE = bytes == nullptr ? 0 : size;
  cursor.POSITION = position < cursor.SIZE ? position : cursor.SIZE;
  return cursor;
}

inline BYTECODECCURSOR BYTECODECOPEN(const std::vector<uint8_t>& bytes, size_t position = 0) {
  return BYTECODECOPEN(bytes.data(), bytes.size(), position);
}

// True when `width` (1 to 8) bytes at `offset` lie inside `size` bytes.
[[nodiscard]] inline bool BYTECODECFITS(size_t size, size_t offset, int width) {
  return width >= 1 && width <= 8 && offset <= size && size - offset >= static_cast<size_t>(width);
}

// Bytes left after the cursor.
inline size_t BYTECODECREMAINING(const BYTECODECCURSOR& cursor) { return cursor.SIZE - cursor.POSITION; }

// `width` bytes at `p`, least significant first; no bounds check.
inline uint64_t BYTECODECLOADLE(const uint8_t* p, int width) {
  if (width < 1 || width > 8) return 0;
  uint64_t value = 0;
  for (int k = width - 1; k >= 0; --k) value = value << 8 | p[k];
  return value;
}

// `width` bytes at `p`, most significant first; no bounds check.
inline uint64_t BYTECODECLOADBE(const uint8_t* p, int width) {
  if (width < 1 || width > 8) return 0;
  uint64_t value = 0;
  for (int k = 0; k < width; ++k) value = value << 8 | p[k];
  return value;
}

inline uint16_t BYTECODECLOADU16LE(const uint8_t* p) { return static_cast<uint16_t>(BYTECODECLOADLE(p, 2)); }
inline uint16_t BYTECODECLOADU16BE(const uint8_t* p) { return static_cast<uint16_t>(BYTECODECLOADBE(p, 2)); }
inline uint32_t BYTECODECLOADU32LE(const uint8_t* p) { return static_cast<uint32_t>(BYTECODECLOADLE(p, 4)); }
inline uint32_t BYTECODECLOADU32BE(const uint8_t* p) { return static_cast<uint32_t>(BYTECODECLOADBE(p, 4)); }

// Reads at `offset` without moving anything; false and `value` unchanged
// when the bytes are not all there.
[[nodiscard]] inline bool BYTECODECPEEKLE(const uint8_t* bytes, size_t size, size_t offset, int width, uint64_t& value) {
  if (bytes == nullptr || !BYTECODECFITS(size, offset, width)) return false;
  value = BYTECODECLOADLE(bytes + offset, width);
  return true;
}

[[nodiscard]] inline bool BYTECODECPEEKBE(const uint8_t* bytes, size_t size, size_t offset, int width, uint64_t& value) {
  if (bytes == nullptr || !BYTECODECFITS(size, offset, width)) return false;
  value = BYTECODECLOADBE(bytes + offset, width);
  return true;
}

// Reads at the cursor and moves past the value; a refusal moves nothing.
[[nodiscard]] inline bool BYTECODECREADLE(BYTECODECCURSOR& cursor, int width, uint64_t& value) {
  if (!BYTECODECPEEKLE(cursor.BYTES, cursor.SIZE, cursor.POSITION, width, value)) return false;
  cursor.POSITION += static_cast<size_t>(width);
  return true;
}

[[nodiscard]] inline bool BYTECODECREADBE(BYTECODECCURSOR& cursor, int width, uint64_t& value) {
  if (!BYTECODECPEEKBE(cursor.BYTES, cursor.SIZE, cursor.POSITION, width, value)) return false;
  cursor.POSITION += static_cast<size_t>(width);
  return true;
}

namespace bytecodecdetail {
// A read of sizeof(T) bytes into a T, for the typed reads below.
template <typename T>
[[nodiscard]] inline bool readAs(BYTECODECCURSOR& cursor, bool little, T& value) {
  uint64_t v = 0;
  const int width = static_cast<int>(sizeof(T));
  if (!(little ? BYTECODECREADLE(cursor, width, v) : BYTECODECREADBE(cursor, width, v))) return false;
  value = static_cast<T>(v);
  return true;
}
}  // namespace bytecodecdetail

// The common widths with their own types.
[[nodiscard]] inline bool BYTECODECREADU8(BYTECODECCURSOR& cursor, uint8_t& value) {
  return bytecodecdetail::readAs(cursor, true, value);
}
[[nodiscard]] inline bool BYTECODECREADU16LE(BYTECODECCURSOR& cursor, uint16_t& value) {
  return bytecodecdetail::readAs(cursor, true, value);
}
[[nodiscard]] inline bool BYTECODECREADU32LE(BYTECODECCURSOR& cursor, uint32_t& value) {
  return bytecodecdetail::readAs(cursor, true, value);
}
[[nodiscard]] inline bool BYTECODECREADU64LE(BYTECODECCURSOR& cursor, uint64_t& value) {
  return bytecodecdetail::readAs(cursor, true, value);
}
[[nodiscard]] inline bool BYTECODECREADU16BE(BYTECODECCURSOR& cursor, uint16_t& value) {
  return bytecodecdetail::readAs(cursor, false, value);
}
[[nodiscard]] inline bool BYTECODECREADU32BE(BYTECODECCURSOR& cursor, uint32_t& value) {
  return bytecodecdetail::readAs(cursor, false, value);
}

// Appends the low `width` bytes of `value` (a width outside 1..8 appends
// nothing: the widths are the writers' constants, never outside input).
inline void BYTECODECAPPENDLE(std::vector<uint8_t>& out, uint64_t value, int width) {
  if (width < 1 || width > 8) return;
  for (int k = 0; k < width; ++k) out.push_back(static_cast<uint8_t>(value >> (8 * k)));
}

inline void BYTECODECAPPENDBE(std::vector<uint8_t>& out, uint64_t value, int width) {
  if (width < 1 || width > 8) return;
  for (int k = width - 1; k >= 0; --k) out.push_back(static_cast<uint8_t>(value >> (8 * k)));
}

// Writes the low `width` bytes of `value` at `p`, least significant first; no
// bounds check (a width outside 1..8 writes nothing).
inline void BYTECODECPUTLE(uint8_t* p, uint64_t value, int width) {
  if (width < 1 || width > 8) return;
  // On a little-endian host the low bytes of the value are already in file
  // order, and a copy of a constant width folds into one store.
  if constexpr (std::endian::native == std::endian::little) {
    std::memcpy(p, &value, static_cast<size_t>(width));
  } else {
    for (int k = 0; k < width; ++k) p[k] = static_cast<uint8_t>(value >> (8 * k));
  }
}

// Writes the low `width` bytes of `value` at `offset` of bytes already
// there; false and nothing written when they do not all fit.
[[nodiscard]] inline bool BYTECODECSTORELE(uint8_t* bytes, size_t size, size_t offset, uint64_t value, int width) {
  if (bytes == nullptr || !BYTECODECFITS(size, offset, width)) return false;
  for (int k = 0; k < width; ++k) bytes[offset + static_cast<size_t>(k)] = static_cast<uint8_t>(value >> (8 * k));
  return true;
}

[[nodiscard]] inline bool BYTECODECSTOREBE(uint8_t* bytes, size_t size, size_t offset, uint64_t value, int width) {
  if (bytes == nullptr || !BYTECODECFITS(size, offset, width)) return false;
  for (int k = 0; k < width; ++k)
    bytes[offset + static_cast<size_t>(k)] = static_cast<uint8_t>(value >> (8 * (width - 1 - k)));
  return true;
}
