// The byte source under the earlier-game readers: the bytes-in-memory source,
// the file system's refusals and the little-endian reader on top of both.
#include "maps/earlierfile.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "maps/earlierdata.h"

namespace {

class EarlierFile : public EarlierDataTest {
 protected:
  const std::vector<uint8_t> bytes = {0x11, 0x22, 0x33, 0x44, 0x55};
};

TEST_F(EarlierFile, MemorySourceReadsExactlyTheBytesItHolds) {
  EARLIERFILEUSEMEMORY(bytes.data(), bytes.size());
  std::string path = "stale";
  EXPECT_FALSE(EARLIERFILESERVICE.RESOLVE("", path));
  ASSERT_TRUE(EARLIERFILESERVICE.RESOLVE("any name", path));
  EXPECT_EQ(path, "any name");
  EARLIERFILE file;
  ASSERT_TRUE(EARLIERFILESERVICE.OPEN(path, file));
  EXPECT_EQ(file.HANDLE, 0);
  EXPECT_EQ(file.SIZE, 5u);
  struct Case { uint64_t offset; size_t size; bool reads; std::vector<uint8_t> expected; };
  const Case cases[] = {
      {0, 1, true, {0x11}},
      {3, 2, true, {0x44, 0x55}},  // the last two bytes
      {4, 2, false, {}},           // one past the end
      {5, 0, true, {}},            // nothing, at the end
      {6, 0, false, {}},           // an offset past the end
      {0, 5, true, bytes},
      {0, 6, false, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.offset << "+" << c.size);
    std::vector<uint8_t> out(c.size, 0xEE);
    EXPECT_EQ(EARLIERFILESERVICE.READAT(file, c.offset, c.size, out.data()), c.reads);
    if (c.reads) {
      EXPECT_EQ(out, c.expected);
    }
  }
  std::vector<std::string> names = {"left over"};
  EXPECT_TRUE(EARLIERFILESERVICE.LIST("Data/*.SCN", 10, names));
  EXPECT_TRUE(names.empty());
  EARLIERFILESERVICE.CLOSE(file);
  EXPECT_EQ(file.HANDLE, -1);
  EXPECT_EQ(file.SIZE, 0u);
  uint8_t one = 0;
  EXPECT_FALSE(EARLIERFILESERVICE.READAT(file, 0, 1, &one));
  // No bytes at all is an empty file, whatever size comes with them.
  EARLIERFILEUSEMEMORY(nullptr, 5);
  ASSERT_TRUE(EARLIERFILESERVICE.OPEN(path, file));
  EXPECT_EQ(file.SIZE, 0u);
  EXPECT_FALSE(EARLIERFILESERVICE.READAT(file, 0, 1, &one));
}

// A failed open leaves the file closed, also a record that held a file before.
TEST_F(EarlierFile, FailedOpenLeavesTheFileClosed) {
  struct Case { const char* what; bool memory; const char* path; };
  const Case cases[] = {{"memory, no name", true, ""}, {"file system, no such file", false, "Data/NOFILE.SCN"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.memory)
      EARLIERFILEUSEMEMORY(bytes.data(), bytes.size());
    else
      EARLIERFILESETSOURCE(nullptr);
    EARLIERFILE file;
    file.HANDLE = 0;
    file.SIZE = 9;
    EXPECT_FALSE(EARLIERFILESERVICE.OPEN(c.path, file));
    EXPECT_EQ(file.HANDLE, -1);
    EXPECT_EQ(file.SIZE, 0u);
  }
}

TEST_F(EarlierFile, ReadsLittleEndianValuesOfOneOrTwoBytes) {
  EARLIERFILEUSEMEMORY(bytes.data(), bytes.size());
  EARLIERFILE file;
  ASSERT_TRUE(EARLIERFILESERVICE.OPEN("values", file));
  struct Case { uint64_t offset; int width; bool reads; uint64_t value; };
  const Case cases[] = {
      {0, 1, true, 0x11},   {4, 1, true, 0x55},  {0, 2, true, 0x2211}, {3, 2, true, 0x5544},
      {4, 2, false, 7},     {5, 1, false, 7},    {0, 0, false, 7},     {0, 3, false, 7},
      {0, -1, false, 7},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.offset << " width " << c.width);
    uint64_t value = 7;
    EXPECT_EQ(EARLIERFILEREADU(file, c.offset, c.width, value), c.reads);
    EXPECT_EQ(value, c.value);
  }
  EARLIERFILESERVICE.CLOSE(file);
}

}  // namespace
