// Outside bytes as a standalone mission record (they arrive inside map files,
// also from a network host): no crash, no sanitizer report; a refused record
// leaves the open one exactly as it was, an accepted one is a slot of the
// installed catalog with a script of 1..32,768 bytes.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "campaign/standalone.h"
#include "campaigncatalog.h"
#include "decodemark.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  installFuzzCatalog();
  const int64_t faction = STANDALONEFACTION, mission = STANDALONEMISSION;
  const std::string script = STANDALONESCRIPT, design = STANDALONEDESIGN.LINE, title = STANDALONEDEFINITION.TITLE;
  int64_t f = -7, m = -7;
  const std::string_view record(reinterpret_cast<const char*>(data), size);
  if (!CAMPAIGNCATALOGOPENSTANDALONE(record, f, m)) {
    if (f != -7 || m != -7 || STANDALONEFACTION != faction || STANDALONEMISSION != mission ||
        STANDALONESCRIPT != script || STANDALONEDESIGN.LINE != design || STANDALONEDEFINITION.TITLE != title)
      std::abort();
    return 0;
  }
  FUZZNOTEDECODED();
  if (f != STANDALONEFACTION || m != STANDALONEMISSION || f < 0 || f >= PRODUCTIONCATALOG.FACTIONCOUNT || m < 0 ||
      m > 23)
    std::abort();
  if (STANDALONESCRIPT.empty() || STANDALONESCRIPT.size() > 32768 || f != static_cast<unsigned char>(data[0]))
    std::abort();
  return 0;
}
