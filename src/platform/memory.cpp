// Huge-page advice for large blocks (see memory.h).
#include "platform/memory.h"

#include <cstdlib>
#include <sys/mman.h>

void MEMORY_ADVISEHUGEPAGES(const void* data, size_t bytes) {
  const uintptr_t first = reinterpret_cast<uintptr_t>(data);
  const uintptr_t start = (first + MEMORY_HUGEPAGEBYTES - 1) & ~uintptr_t{MEMORY_HUGEPAGEBYTES - 1};
  const uintptr_t end = (first + bytes) & ~uintptr_t{MEMORY_HUGEPAGEBYTES - 1};
  // Advice only: a system that declines leaves ordinary pages.
  if (end > start) (void)madvise(reinterpret_cast<void*>(start), end - start, MADV_HUGEPAGE);
}

uint32_t* MEMORY_HUGEPAGEWORDS(size_t words) {
  if (words == 0 || words > SIZE_MAX / sizeof(uint32_t) - MEMORY_HUGEPAGEBYTES) return nullptr;
  // Rounded up to whole huge pages, so that the last one is backed too.
  const size_t bytes = (words * sizeof(uint32_t) + MEMORY_HUGEPAGEBYTES - 1) & ~(MEMORY_HUGEPAGEBYTES - 1);
  void* block = std::aligned_alloc(MEMORY_HUGEPAGEBYTES, bytes);
  if (block) MEMORY_ADVISEHUGEPAGES(block, bytes);
  return static_cast<uint32_t*>(block);
}
