// A fresh folder for each test that touches files, under the build tree's
// scratch folder and never in the source checkout. The folder's name carries
// the test's name and the process id, so two runs of one test program in the
// same build tree (ctest -j beside a hand-run program) never share or remove
// each other's files. The test runs inside it,
// so relative paths such as "build/..." land there too; the folder of a test
// that passed is removed afterwards, the folder of a failed one is kept for a
// look at what it left.
//
//   class SessionFile : public ScratchTest {};
//   TEST_F(SessionFile, SaveAndLoad) { const std::string p = scratchPath("match.mvs"); ... }
#pragma once
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>
#include <vector>

#ifndef VARDANE_SCRATCH_ROOT
#error "VARDANE_SCRATCH_ROOT names the build tree's scratch folder; the test build defines it"
#endif

// The scratch folder for `name` in this process.
inline std::filesystem::path scratchFolderFor(const std::string& name) {
  return std::filesystem::path(VARDANE_SCRATCH_ROOT) / (name + "." + std::to_string(static_cast<long long>(::getpid())));
}

class ScratchTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(info->test_suite_name()) + "." + info->name();
    for (char& c : name)
      if (c == '/') c = '_';  // parameterised tests carry a slash in their names
    scratchDir = scratchFolderFor(name);
    std::error_code error;
    std::filesystem::remove_all(scratchDir, error);
    std::filesystem::create_directories(scratchDir, error);
    ASSERT_FALSE(error) << "cannot create the scratch folder " << scratchDir << ": " << error.message();
    previousDir = std::filesystem::current_path();
    std::filesystem::current_path(scratchDir, error);
    ASSERT_FALSE(error) << "cannot enter the scratch folder " << scratchDir;
  }

  void TearDown() override {
    std::error_code error;
    std::filesystem::current_path(previousDir, error);
    if (!HasFailure()) std::filesystem::remove_all(scratchDir, error);
  }

  // The absolute path of `name` inside this test's folder.
  std::string scratchPath(const std::string& name) const { return (scratchDir / name).string(); }

  // The whole of a file (empty when it cannot be read), and a file written
  // with exactly these bytes.
  static std::vector<uint8_t> readBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  static void writeBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }

  // The temporary files a save of `path` left beside it ("<name>.tmp",
  // "<name>.tmp-XXXXXX" and the backups they were linking), sorted.
  static std::vector<std::string> leftoverTemporaries(const std::string& path) {
    const std::filesystem::path file(path);
    const std::string prefix = file.filename().string() + ".tmp";
    std::vector<std::string> out;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(file.parent_path(), error)) {
      const std::string name = entry.path().filename().string();
      if (name.rfind(prefix, 0) == 0) out.push_back(name);
    }
    std::sort(out.begin(), out.end());
    return out;
  }

  std::filesystem::path scratchDir;

 private:
  std::filesystem::path previousDir;
};
