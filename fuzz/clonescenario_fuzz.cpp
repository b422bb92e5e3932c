// Compatibility scenario files (".mvc") through the loader, read from memory
// through the readers' byte source: no crash, no sanitizer report; a refused
// file leaves the empty scenario; an accepted one passes the writer's own
// rules and builds a consistent scenario world. Seeds: earliergame_fixtures
// --seeds.
#include <cstdint>
#include <cstdlib>

#include "maps/clonescenario.h"
#include "maps/earlierfile.h"
#include "decodemark.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static CLONESCENARIO* scenario = new CLONESCENARIO;
  static SCENARIOWORLDSTATE* world = new SCENARIOWORLDSTATE;
  EARLIERFILEUSEMEMORY(data, size);
  if (!CLONESCENARIOLOAD(*scenario, "fuzz.mvc")) {
    if (scenario->OBJECTCOUNT != 0 || !scenario->DESCRIPTION.empty()) std::abort();
    for (const CLONESCENARIOOBJECT& o : scenario->OBJECTS)
      if (!o.NAME.empty() || !o.CODE.empty() || o.KIND != WORLDKIND_SHIP || o.X != 0 || o.Y != 0) std::abort();
    return 0;
  }
  FUZZNOTEDECODED();
  if (!CLONESCENARIOFILESCENARIOISWRITABLE(*scenario)) std::abort();
  for (int64_t i = 0; i < scenario->OBJECTCOUNT; ++i)
    for (char c : scenario->OBJECTS[i].CODE)
      if (c >= 'a' && c <= 'z') std::abort();
  if (!CLONESCENARIOBUILDWORLD(*scenario, *world) || !SCENARIOWORLDISCONSISTENT(*world)) std::abort();
  if (world->OBJECTCOUNT != scenario->OBJECTCOUNT) std::abort();
  return 0;
}
