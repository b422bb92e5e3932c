// Writes the game's own campaign content into a source tree's OpenData
// folder: the campaign catalog and the default mission scripts.
//
//   campaign_content SOURCEFOLDER
//
// The briefings' orders and the mechanics masks come from building every
// mission over a draft, in a scratch folder of its own below the system's
// temporary folder, removed afterwards.
// Exit status: 0 when both files were written (or after --help), 1 when they
// were not (said why), 2 for arguments it does not take (nothing is written).
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "tools/campaigncontent/campaigncontent.h"
#include "tools/toolcommandline.h"

namespace {

bool writeFile(const std::filesystem::path& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(text.data(), static_cast<std::streamsize>(text.size()));
  return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv) {
  const char* usage = "usage: campaign_content SOURCEFOLDER  writes the campaign catalog and mission scripts into "
                      "SOURCEFOLDER/OpenData\n";
  if (const int status = toolCommandLine(argc, argv, "campaign_content", usage); status >= 0) return status;
  if (argc != 2) {
    std::fputs(usage, stderr);
    return 2;
  }
  const std::filesystem::path target = std::filesystem::absolute(argv[1]) / "OpenData";
  std::error_code failed;
  const std::filesystem::path scratch =
      std::filesystem::temp_directory_path() / ("vardane_campaign_content." + std::to_string(::getpid()));
  std::filesystem::create_directories(scratch, failed);
  std::filesystem::current_path(scratch, failed);
  if (failed) {
    std::fprintf(stderr, "campaign_content: the scratch folder %s cannot be used.\n", scratch.c_str());
    return 1;
  }
  std::string catalog;
  std::string error;
  if (!CONTENTCATALOG(0, catalog, error)) {
    std::fprintf(stderr, "campaign_content: %s\n", error.c_str());
    return 1;
  }
  std::filesystem::create_directories(target, failed);
  if (!writeFile(target / "campaign_catalog.vdc", catalog) ||
      !writeFile(target / "campaign_scripts.vds", CONTENTSCRIPTBUNDLE())) {
    std::fprintf(stderr, "campaign_content: the files cannot be written into %s.\n", target.c_str());
    return 1;
  }
  std::printf("campaign_catalog.vdc: %zu bytes\ncampaign_scripts.vds: %zu bytes\n", catalog.size(),
              CONTENTSCRIPTBUNDLE().size());
  std::filesystem::current_path(target, failed);
  std::filesystem::remove_all(scratch, failed);
  return 0;
}
