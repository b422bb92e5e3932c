// Byte range helpers (see bytes.h).
#include "platform/bytes.h"

#include <cstring>

bool ZIB_BYTESEQUAL(const void* a, const void* b, int64_t length) {
  if (length < 0) return false;
  if (length == 0) return true;
  if (!a || !b) return false;
  return std::memcmp(a, b, static_cast<size_t>(length)) == 0;
}

bool ZIB_COPYBYTES(void* destination, const void* source, int64_t length) {
  if (length < 0) return false;
  // This comes before the null test, so an empty copy succeeds even with null addresses.
  if (length == 0) return true;
  if (!destination || !source) return false;
  const uint64_t d = reinterpret_cast<uintptr_t>(destination), s = reinterpret_cast<uintptr_t>(source);
  const uint64_t n = static_cast<uint64_t>(length);
  uint64_t end = 0;
  if (__builtin_add_overflow(d, n, &end) || __builtin_add_overflow(s, n, &end)) return false;
  // Equal-length ranges overlap exactly when their starts lie closer than that length, which
  // memcpy forbids: with n = 8, starts 100 and 108 only touch and are copied, 100 and 107 are
  // refused.
  const uint64_t distance = d > s ? d - s : s - d;
  if (distance < n) return false;
  std::memcpy(destination, source, static_cast<size_t>(length));
  return true;
}

bool ZIB_BYTESCONTAIN(const void* address, int64_t length, uint8_t value) {
  // Unlike the other two helpers, length 0 gives false: an empty range holds no match.
  if (!address || length <= 0) return false;
  return std::memchr(address, value, static_cast<size_t>(length)) != nullptr;
}
