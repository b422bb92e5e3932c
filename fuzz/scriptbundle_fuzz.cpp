// Script bundle bytes, as the open-data folder may hold them, through the
// bundle splitter for every mission number and the two past its ends: no
// crash, no sanitizer report; the same answer as a reference that reads the
// bundle as a list of lines (the first line that is the mission's marker
// with spaces around it opens the section, which runs up to the next line
// that begins with the marker prefix; a marker that no line feed follows,
// or whose line feed ends the bundle, opens none); a refusal leaves the text
// empty; and no section holds a line that begins with the marker prefix.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "campaign/catalogrecords.h"
#include "campaign/missiondesign.h"
#include "decodemark.h"

namespace {

constexpr std::string_view PREFIX = "# mission=";

struct LINE {
  std::string_view TEXT;  // without its line feed
  bool FED;               // a line feed follows it
};

std::vector<LINE> linesOf(std::string_view bundle) {
  std::vector<LINE> lines;
  size_t at = 0;
  while (at < bundle.size()) {
    const size_t feed = bundle.find('\n', at);
    if (feed == std::string_view::npos) {
      lines.push_back({bundle.substr(at), false});
      break;
    }
    lines.push_back({bundle.substr(at, feed - at), true});
    at = feed + 1;
  }
  return lines;
}

bool isMarker(std::string_view line, int64_t mission) {
  while (!line.empty() && line.front() == ' ') line.remove_prefix(1);
  while (!line.empty() && line.back() == ' ') line.remove_suffix(1);
  return line == std::string(PREFIX) + std::to_string(mission);
}

bool referenceSection(const std::vector<LINE>& lines, int64_t mission, std::string& text) {
  text.clear();
  if (mission < 0 || mission >= CAMPAIGNMISSIONCOUNT) return false;
  for (size_t i = 0; i < lines.size(); ++i) {
    if (!isMarker(lines[i].TEXT, mission)) continue;
    if (!lines[i].FED || i + 1 == lines.size()) return false;
    for (size_t j = i + 1; j < lines.size() && lines[j].TEXT.substr(0, PREFIX.size()) != PREFIX; ++j) {
      text.append(lines[j].TEXT);
      if (lines[j].FED) text.push_back('\n');
    }
    return true;
  }
  return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > static_cast<size_t>(CAMPAIGNSCRIPTBUNDLELIMIT)) return 0;
  const std::string_view bundle(reinterpret_cast<const char*>(data), size);
  const std::vector<LINE> lines = linesOf(bundle);
  for (int64_t mission = -1; mission <= CAMPAIGNMISSIONCOUNT; ++mission) {
    std::string text = "stale", expected;
    const int64_t found = CAMPAIGNMISSIONBUNDLESECTION(bundle, mission, text);
    const bool referenceFound = referenceSection(lines, mission, expected);
    if (found != (referenceFound ? -1 : 0) || text != expected) std::abort();
    if (found == 0) continue;
    FUZZNOTEDECODED();
    if (text.substr(0, PREFIX.size()) == PREFIX || text.find("\n" + std::string(PREFIX)) != std::string::npos)
      std::abort();
  }
  return 0;
}
