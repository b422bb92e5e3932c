// Guarded helpers on raw byte ranges (an address and a 64-bit length): they
// refuse, touching no memory, a null address, a negative length, a range that
// wraps around the address space and an overlapping copy.
#pragma once
#include <cstdint>

// True when both ranges hold the same bytes; a length of 0 is equal even for
// null addresses.
[[nodiscard]] bool ZIB_BYTESEQUAL(const void* a, const void* b, int64_t length);
// True when the bytes were copied (or the length is 0).
[[nodiscard]] bool ZIB_COPYBYTES(void* destination, const void* source, int64_t length);
// True when some byte of the range equals the value.
[[nodiscard]] bool ZIB_BYTESCONTAIN(const void* address, int64_t length, uint8_t value);
