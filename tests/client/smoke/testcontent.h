// The window runs' campaign content: a fresh folder of the run's own under
// the working folder, entered, with the test catalog and script bundle
// installed as its OpenData (the runs that use it link the test fixtures).
#pragma once
#include <filesystem>
#include <fstream>
#include <string>

#include "campaign/contentlibrary.h"
#include "support/testbundle.h"
#include "support/testcatalog.h"

namespace windowrun {

inline void installTestContent(const std::string& folderName) {
  const std::filesystem::path folder = std::filesystem::current_path() / folderName;
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  std::filesystem::current_path(folder);
  const std::filesystem::path catalog(CONTENTLIBRARYCAMPAIGNCATALOGPATH());
  std::filesystem::create_directories(catalog.parent_path());
  std::ofstream(catalog, std::ios::binary) << TESTCATALOGTEXT();
  std::ofstream(CONTENTLIBRARYCAMPAIGNSCRIPTPATH(), std::ios::binary) << TESTBUNDLETEXT();
}

}  // namespace windowrun
