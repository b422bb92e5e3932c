// A scratch folder with the process-wide campaign records reset before and
// after each test, and the files a campaign test lays out: the catalog at the
// content library's path, player record files, any file by name.
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "campaign/catalog.h"
#include "campaign/contentlibrary.h"
#include "support/scratch.h"
#include "support/testcatalog.h"

class CampaignTest : public ScratchTest {
 protected:
  void SetUp() override {
    ScratchTest::SetUp();
    CAMPAIGNCATALOGRESETFORTESTS();
  }
  void TearDown() override {
    CAMPAIGNCATALOGRESETFORTESTS();
    ScratchTest::TearDown();
  }

  static void writeFile(const std::string& path, const std::string& bytes) {
    const std::filesystem::path p(path);
    if (p.has_parent_path()) std::filesystem::create_directories(p.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  }

  static std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }

  static void installCatalog(const std::string& text) { writeFile(CONTENTLIBRARYCAMPAIGNCATALOGPATH(), text); }
  static void installCatalog(const TESTCATALOGOPTIONS& options = {}) { installCatalog(TESTCATALOGTEXT(options)); }
};
