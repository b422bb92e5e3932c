#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "common/atomicfile.h"
#include "support/scratch.h"

namespace fs = std::filesystem;

namespace {
class AtomicFile : public ScratchTest {
 protected:
  void SetUp() override {
    ScratchTest::SetUp();
    dir = scratchDir;
    path = scratchPath("save.dat");
  }
  void TearDown() override {
    ATOMICFILESETFAULTHOOK(nullptr);
    ScratchTest::TearDown();
  }
  static std::string contents(const std::string& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  static bool save(const std::string& p, const std::string& text, std::string* message = nullptr) {
    return ATOMICFILEWRITE(p, reinterpret_cast<const uint8_t*>(text.data()), text.size(), message);
  }
  size_t entries() const {
    return static_cast<size_t>(std::distance(fs::directory_iterator(dir), fs::directory_iterator()));
  }
  fs::path dir;
  std::string path;
};

ATOMICFILESTEP failingStep;
bool failAt(ATOMICFILESTEP step) { return step == failingStep; }
}  // namespace

TEST_F(AtomicFile, WritesAndKeepsTheEarlierFileAsBackup) {
  ASSERT_TRUE(save(path, "first"));
  EXPECT_EQ(contents(path), "first");
  EXPECT_EQ(entries(), 1u);
  ASSERT_TRUE(save(path, "second, longer"));
  EXPECT_EQ(contents(path), "second, longer");
  EXPECT_EQ(contents(path + ".bak"), "first");
  ASSERT_TRUE(save(path, ""));
  EXPECT_EQ(contents(path), "");
  EXPECT_EQ(contents(path + ".bak"), "second, longer");
  EXPECT_EQ(entries(), 2u);
}

TEST_F(AtomicFile, EveryFailedStepLeavesTheOldFileWhole) {
  struct Case { const char* what; ATOMICFILESTEP step; };
  const Case cases[] = {{"create", ATOMICFILESTEP::CREATE}, {"write (full disk)", ATOMICFILESTEP::WRITE},
                        {"flush", ATOMICFILESTEP::SYNC},    {"close", ATOMICFILESTEP::CLOSE},
                        {"backup", ATOMICFILESTEP::BACKUP}, {"rename", ATOMICFILESTEP::RENAME}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ATOMICFILESETFAULTHOOK(nullptr);
    fs::remove(path + ".bak");
    ASSERT_TRUE(save(path, "old save"));
    fs::remove(path + ".bak");
    failingStep = c.step;
    ATOMICFILESETFAULTHOOK(failAt);
    std::string message;
    EXPECT_FALSE(save(path, "new save", &message));
    EXPECT_EQ(contents(path), "old save");
    EXPECT_NE(message.find(path), std::string::npos) << message;
    EXPECT_NE(message.find("No space left on device"), std::string::npos) << message;
    // No temporary file is left behind (a backup may be, holding the old save).
    for (const auto& entry : fs::directory_iterator(dir)) {
      const std::string name = entry.path().filename().string();
      EXPECT_TRUE(name == "save.dat" || name == "save.dat.bak") << name;
      if (name == "save.dat.bak") {
        EXPECT_EQ(contents(entry.path().string()), "old save");
      }
    }
  }
}

TEST_F(AtomicFile, RefusesWhatItCannotWrite) {
  std::string message;
  EXPECT_FALSE(save("", "x", &message));
  EXPECT_EQ(message, "The file name is empty.");
  EXPECT_FALSE(save((dir / "missing" / "save.dat").string(), "x", &message));
  EXPECT_NE(message.find("missing"), std::string::npos);
  // A directory in the way is not replaced.
  fs::create_directories(dir / "taken");
  EXPECT_FALSE(save((dir / "taken").string(), "x", &message));
  EXPECT_TRUE(fs::is_directory(dir / "taken"));
  EXPECT_EQ(entries(), 1u);
}

TEST_F(AtomicFile, BoundedRead) {
  ASSERT_TRUE(save(path, "0123456789"));
  struct Case { const char* what; std::string file; size_t limit; bool ok; };
  const Case cases[] = {
      {"exactly the limit", path, 10, true},
      {"above the limit", path, 9, false},
      {"missing file", (dir / "absent").string(), 100, false},
      {"a directory", dir.string(), 100, false},
      {"empty path", "", 100, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<uint8_t> out = {7};
    std::string message;
    EXPECT_EQ(ATOMICFILEREAD(c.file, c.limit, out, &message), c.ok);
    if (c.ok) {
      EXPECT_EQ(std::string(out.begin(), out.end()), "0123456789");
    } else {
      EXPECT_EQ(out, std::vector<uint8_t>{7});
      EXPECT_FALSE(message.empty());
    }
  }
}
