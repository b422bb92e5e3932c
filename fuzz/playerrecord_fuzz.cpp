// Outside bytes as a player record file of a slot chosen by the first two
// bytes (also invalid slots): no crash, no sanitizer report; an accepted file
// splits into a line of at most 2,048 bytes without a line feed and a script
// of at most 32,768 bytes (none for a profile), and stores its record.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "campaign/playeredition.h"
#include "campaigncatalog.h"
#include "decodemark.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  installFuzzCatalog();
  static CAMPAIGNCONTENTCATALOG* scratch = new CAMPAIGNCONTENTCATALOG;
  if (size < 2) return 0;
  const int64_t faction = data[0] % 10;
  const int64_t mission = static_cast<int64_t>(data[1] % 26) - 1;
  CAMPAIGNCATALOGINITIALIZE(*scratch);
  std::string line, script;
  if (!CAMPAIGNEDITREADBYTES(*scratch, data + 2, size - 2, faction, mission, line, script)) return 0;
  FUZZNOTEDECODED();
  if (line.empty() || line.size() > 2048 || line.find('\n') != std::string::npos) std::abort();
  if (script.size() > 32768 || (mission < 0 && !script.empty())) std::abort();
  const int64_t present =
      mission < 0 ? scratch->PROFILEPRESENT[faction] : scratch->MISSIONPRESENT[CAMPAIGNCATALOGSLOT(faction, mission)];
  if (present != -1 || line + "\n" + script != std::string(reinterpret_cast<const char*>(data + 2), size - 2))
    std::abort();
  return 0;
}
