#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <memory>

#include "platform/displaypage.h"
#include "platform/memory.h"

namespace {

struct FREE {
  void operator()(uint32_t* block) const { std::free(block); }
};

}  // namespace

// A block starts on a huge-page boundary and holds every word asked for, the
// first and the last writable; sizes below, at and past one huge page.
TEST(Memory, HugePageWordsAreAlignedAndWholeLength) {
  const size_t perPage = MEMORY_HUGEPAGEBYTES / sizeof(uint32_t);
  for (const size_t words : {size_t{2}, perPage - 1, perPage, perPage + 1, size_t{1280 * 720}}) {
    std::unique_ptr<uint32_t[], FREE> block(MEMORY_HUGEPAGEWORDS(words));
    ASSERT_NE(block, nullptr) << words;
    EXPECT_EQ(reinterpret_cast<uintptr_t>(block.get()) % MEMORY_HUGEPAGEBYTES, 0u) << words;
    block[0] = 0xA5A5A5A5u;
    block[words - 1] = 0x5A5A5A5Au;
    EXPECT_EQ(block[0], 0xA5A5A5A5u) << words;
    EXPECT_EQ(block[words - 1], 0x5A5A5A5Au) << words;
  }
}

TEST(Memory, HugePageWordsRefuseNothingAndOverflow) {
  EXPECT_EQ(MEMORY_HUGEPAGEWORDS(0), nullptr);
  EXPECT_EQ(MEMORY_HUGEPAGEWORDS(SIZE_MAX / sizeof(uint32_t)), nullptr);
  EXPECT_EQ(MEMORY_HUGEPAGEWORDS(SIZE_MAX), nullptr);
}

// The pages are zero whenever a screen opens or resizes, whether their block
// is new (larger than before) or the one a written page left behind.
TEST(Memory, PagesOpenZeroInNewAndReusedBlocks) {
  struct Case {
    const char* what;
    int64_t width, height;
  };
  const Case cases[] = {
      {"first open", 640, 360},
      {"smaller: the old blocks", 64, 48},
      {"larger than one huge page: new blocks", 1280, 720},
      {"the same size again", 1280, 720},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(PAGE_OPEN(c.width, c.height, 32, 2)) << c.what;
    const size_t n = static_cast<size_t>(c.width * c.height);
    for (int64_t page = 0; page < 2; ++page) {
      PAGE_SELECT(page, page);
      const uint32_t* pixels = PAGE_VISIBLEPIXELS();
      ASSERT_NE(pixels, nullptr) << c.what;
      size_t nonzero = 0;
      for (size_t i = 0; i < n; ++i) nonzero += pixels[i] != 0;
      EXPECT_EQ(nonzero, 0u) << c.what << ", page " << page;
      // Written end to end, so that the next case meets a used block.
      uint32_t* work = PAGE_WORKPIXELS();
      for (size_t i = 0; i < n; ++i) work[i] = 0xFF000000u | static_cast<uint32_t>(i);
    }
    PAGE_CLOSE();
  }
  // A resize clears the pages too.
  ASSERT_TRUE(PAGE_OPEN(320, 200, 32, 1));
  PAGE_WORKPIXELS()[7] = 1;
  ASSERT_TRUE(PAGE_RESIZE(1024, 1024));
  size_t nonzero = 0;
  for (size_t i = 0; i < size_t{1024 * 1024}; ++i) nonzero += PAGE_WORKPIXELS()[i] != 0;
  EXPECT_EQ(nonzero, 0u);
  PAGE_CLOSE();
}
