// Large blocks whose first touch should not cost a fault for every 4 KiB:
// the system is asked to back them with huge pages (2 MiB), so that writing
// a screen-sized block takes a handful of faults instead of about a thousand.
// Where the system has no such pages, or declines, the memory is ordinary.
#pragma once
#include <cstddef>
#include <cstdint>

// Bytes in one huge page.
constexpr size_t MEMORY_HUGEPAGEBYTES = size_t{1} << 21;

// Asks for huge pages under every whole huge page inside the range; the
// range itself is left as it is. Nothing for a range shorter than one.
void MEMORY_ADVISEHUGEPAGES(const void* data, size_t bytes);

// A block of `words` 32-bit words that starts on a huge-page boundary and
// has huge pages asked for, its content undefined; free it with std::free.
// Null when the memory cannot be had (or `words` is 0).
uint32_t* MEMORY_HUGEPAGEWORDS(size_t words);
