// The real pages the HTML tests read: the HTML documentation that Debian's
// debian-reference-en, debian-policy and developers-reference packages
// install (tools/install-deps.sh installs them), sorted; none when the
// packages are missing; the Node.js API pages, where the nodejs package has
// installed them; and the check every laid-out real page passes: no text
// item is drawn over another of its line.
#pragma once
#include <algorithm>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "gui/viewers/htmlview.h"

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

inline const char* const HTMLNODEAPIFOLDER = "/usr/share/doc/nodejs/api";

// The Node.js API pages, sorted; none when they are not installed.
inline std::vector<std::string> nodeApiPages() {
  std::vector<std::string> pages;
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(HTMLNODEAPIFOLDER, error))
    if (entry.path().extension() == ".html" && entry.is_regular_file()) pages.push_back(entry.path().string());
  std::sort(pages.begin(), pages.end());
  return pages;
}

// The first two text items of one line that overlap, with their places;
// empty when none do. The items of a line share their Y.
inline std::string overlappingItems(const HTMLVIEWDATA* d) {
  std::map<int64_t, std::vector<const HTMLVIEWITEM*>> lines;
  for (const HTMLVIEWITEM* i = d->FIRSTITEM; i; i = i->NEXT)
    if (i->KIND == HTMLVIEW_ITEMTEXT && i->WIDTH > 0) lines[i->Y].push_back(i);
  for (auto& [y, items] : lines) {
    std::stable_sort(items.begin(), items.end(), [](const HTMLVIEWITEM* a, const HTMLVIEWITEM* b) { return a->X < b->X; });
    for (size_t k = 1; k < items.size(); ++k) {
      const HTMLVIEWITEM* a = items[k - 1];
      const HTMLVIEWITEM* b = items[k];
      if (b->X < a->X + a->WIDTH)
        return "at y " + std::to_string(y) + ": \"" + b->TEXT + "\" at x " + std::to_string(b->X) + " over \"" +
               a->TEXT + "\" at x " + std::to_string(a->X) + ".." + std::to_string(a->X + a->WIDTH);
    }
  }
  return "";
}
