// The real pages the HTML tests read: the HTML documentation that Debian's
// debian-reference-en, debian-policy and developers-reference packages
// install (tools/install-deps.sh installs them), sorted; none when the
// packages are missing.
#pragma once
#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

inline const char* const HTMLDEBIANFOLDERS[] = {"/usr/share/debian-reference", "/usr/share/doc/debian-policy",
                                                "/usr/share/developers-reference"};

inline std::vector<std::string> debianPages() {
  std::vector<std::string> pages;
  for (const char* folder : HTMLDEBIANFOLDERS) {
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
      const std::string path = entry.path().string();
      // Only the English pages of the reference; the index.html there is a
      // language chooser.
      if (entry.path().extension() != ".html" || !entry.is_regular_file()) continue;
      if (std::string(folder) == HTMLDEBIANFOLDERS[0] && path.find(".en.html") == std::string::npos) continue;
      pages.push_back(path);
    }
  }
  std::sort(pages.begin(), pages.end());
  return pages;
}
