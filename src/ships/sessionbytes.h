// The session file's byte helpers that its readers and writers share and no
// other subsystem calls. Internal to src/ships.
//
// Writing goes into bytes the caller has already allocated: the writer of a
// whole match knows its exact size from the counts and text lengths, grows
// the output once and fills it through a SESSIONSPAN, so no field builds or
// grows anything of its own. A write that would pass the span's end writes
// nothing and marks it LOST, which the callers treat like a value that did
// not fit.
//
// Reading checks a run of fixed-width fields against the end once and then
// decodes them without further checks; a run that does not fit falls back to
// field-by-field reads, so a refusal leaves the position at the field that
// was short, as a single read would.
#pragma once
#include <bit>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string_view>
#include <vector>

#include "common/bytecodec.h"
#include "ships/session.h"

// Fixed parts of the records, in bytes: a world object without its name, a
// ship without its name, class code, banks, roster entries and fire-control
// targets, and one fire control without its targets.
constexpr size_t SESSIONWORLDOBJECTFIXEDBYTES = 1109;
constexpr size_t SESSIONSHIPFIXEDBYTES = 730;
constexpr size_t SESSIONFIRECONTROLFIXEDBYTES = 8;

// A place to write inside bytes already allocated.
struct SESSIONSPAN {
  uint8_t* AT = nullptr;
  uint8_t* END = nullptr;
  bool LOST = false;
};

// A span over the `count` bytes by which `bytes` has just been grown.
inline SESSIONSPAN sessionGrow(std::vector<uint8_t>& bytes, size_t count) {
  const size_t start = bytes.size();
  bytes.resize(start + count);
  return SESSIONSPAN{bytes.data() + start, bytes.data() + start + count, false};
}

[[nodiscard]] inline bool sessionRoom(SESSIONSPAN& span, size_t count) {
  if (static_cast<size_t>(span.END - span.AT) >= count) return true;
  span.LOST = true;
  return false;
}

inline void sessionPutLong(SESSIONSPAN& span, int64_t value) {
  // A long carries 32 bits; a wider value would be read back as another one,
  // so the span notes the loss and the encoder refuses the match.
  if (value < INT32_MIN || value > INT32_MAX) span.LOST = true;
  if (!sessionRoom(span, 4)) return;
  BYTECODECPUTLE(span.AT, static_cast<uint64_t>(value), 4);
  span.AT += 4;
}

inline void sessionPutLongs(SESSIONSPAN& span, std::initializer_list<int64_t> values) {
  if (!sessionRoom(span, 4 * values.size())) return;
  for (int64_t v : values) {
    if (v < INT32_MIN || v > INT32_MAX) span.LOST = true;
    BYTECODECPUTLE(span.AT, static_cast<uint64_t>(v), 4);
    span.AT += 4;
  }
}

// The 8 bytes of a binary64, little-endian, as they are.
inline void sessionPutDouble(SESSIONSPAN& span, double value) {
  if (!sessionRoom(span, 8)) return;
  BYTECODECPUTLE(span.AT, std::bit_cast<uint64_t>(value), 8);
  span.AT += 8;
}

// The bytes a text takes: its length byte and at most 255 bytes of it.
inline size_t sessionTextBytes(std::string_view text) { return 1 + (text.size() > 255 ? 255 : text.size()); }

inline void sessionPutText(SESSIONSPAN& span, std::string_view text) {
  // The length byte holds at most 255; a longer text cannot be stored whole.
  if (text.size() > 255) {
    span.LOST = true;
    text = text.substr(0, 255);
  }
  if (!sessionRoom(span, 1 + text.size())) return;
  *span.AT++ = static_cast<uint8_t>(text.size());
  for (char c : text) *span.AT++ = static_cast<uint8_t>(c);
}

// The bytes a fire control or a whole ship record takes in the file.
size_t sessionFireControlBytes(const FIRECONTROLRECORD& record);
size_t sessionShipBytes(const CLONESHIP& ship);
void sessionPutFireControl(SESSIONSPAN& span, const FIRECONTROLRECORD& record);
void sessionPutShip(SESSIONSPAN& span, const CLONESHIP& ship);

// One long at the reader's position; false, with nothing moved, when the 4
// bytes are not all there.
[[nodiscard]] inline bool sessionReadLong(SESSIONREADER& reader, int64_t& value) {
  if (!SESSIONCANREAD(reader.POSITION, 4, reader.SIZE)) return false;
  value = static_cast<int32_t>(BYTECODECLOADU32LE(reader.BYTES + reader.POSITION));
  reader.POSITION += 4;
  return true;
}

// One long into each of the fields, in order; stops at the first that fails,
// with the position at that field.
[[nodiscard]] inline bool sessionReadLongs(SESSIONREADER& reader, std::initializer_list<int64_t*> fields) {
  if (SESSIONCANREAD(reader.POSITION, 4 * fields.size(), reader.SIZE)) {
    const uint8_t* p = reader.BYTES + reader.POSITION;
    for (int64_t* field : fields) {
      *field = static_cast<int32_t>(BYTECODECLOADU32LE(p));
      p += 4;
    }
    reader.POSITION += 4 * fields.size();
    return true;
  }
  for (int64_t* field : fields)
    if (!sessionReadLong(reader, *field)) return false;
  return true;
}

// A long that must lie in lo..hi; the position advances only when it does.
[[nodiscard]] inline bool sessionReadLongInRange(SESSIONREADER& reader, int64_t lo, int64_t hi, int64_t& value) {
  if (!SESSIONCANREAD(reader.POSITION, 4, reader.SIZE)) return false;
  const int64_t v = static_cast<int32_t>(BYTECODECLOADU32LE(reader.BYTES + reader.POSITION));
  if (v < lo || v > hi) return false;
  value = v;
  reader.POSITION += 4;
  return true;
}
