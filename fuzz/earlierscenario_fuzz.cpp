// Earlier-game scenario bytes, as a player's Data folder may hold them,
// through the header and record readers and the whole-file load, read from
// memory through the readers' byte source: no crash, no sanitizer report; a
// refused file leaves the cleared header and an empty world; an accepted
// world keeps every producer's promise, and its links and owners point at
// objects of the world. Seeds: earliergame_fixtures --seeds.
#include <cstdint>
#include <cstdlib>
#include <memory>

#include "maps/earlierfile.h"
#include "maps/earlierscenario.h"
#include "decodemark.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static SCENARIOWORLDSTATE* world = new SCENARIOWORLDSTATE;
  EARLIERFILEUSEMEMORY(data, size);
  SCENARIOMETADATA metadata;
  const bool header = SCENARIOREADMETADATA("fuzz.MV", metadata);
  if (!header && (!metadata.DESCRIPTION.empty() || metadata.OBJECTCOUNT != 0 || metadata.HASSAVEDSUBTURN != 0))
    std::abort();
  if (header && (metadata.OBJECTCOUNT > 30 || metadata.SAVEDSUBTURN > 10)) std::abort();
  SCENARIOOBJECTPREVIEW preview;
  for (int64_t i = 0; i < 30; ++i) {
    if (SCENARIOREADOBJECTSLOTPREVIEW("fuzz.MV", i, preview)) {
      if (!header || preview.NAME.size() > 20 || preview.TEMPLATECODE.size() < 2 || preview.TEMPLATECODE.size() > 3)
        std::abort();
    } else if (!preview.NAME.empty() || !preview.TEMPLATECODE.empty() || preview.X != 0) {
      std::abort();
    }
  }
  if (!SCENARIOWORLDLOAD(*world, "fuzz.MV")) {
    if (world->OBJECTCOUNT != 0 || world->WORLD.COUNT != 0 || !SCENARIOWORLDISCONSISTENT(*world)) std::abort();
    return 0;
  }
  FUZZNOTEDECODED();
  if (!header || world->OBJECTCOUNT != metadata.OBJECTCOUNT || !SCENARIOWORLDISCONSISTENT(*world)) std::abort();
  for (int64_t i = 0; i < world->OBJECTCOUNT; ++i) {
    const SCENARIOTEMPORARYRECORD& t = world->TEMPORARYRECORDS[i];
    // The earlier game's files hold the first six kinds only.
    if (WORLDKINDNUMBER(world->WORLD.OBJECTS[i].KIND) > WORLDKINDNUMBER(WORLDKIND_NEUTRONSTAR)) std::abort();
    if ((t.KIND == SCENARIOTEMPORARY_DRONE || t.KIND == SCENARIOTEMPORARY_PLASMA) &&
        (t.TARGET < 1 || t.TARGET > world->OBJECTCOUNT))
      std::abort();
    if (t.KIND == SCENARIOTEMPORARY_MINE || t.KIND == SCENARIOTEMPORARY_POD) {
      if (t.OWNER < 1 || t.OWNER > world->OBJECTCOUNT) std::abort();
      const int64_t owner = t.OWNER - 1;
      const WORLDKIND ownerKind = world->WORLD.OBJECTS[owner].KIND;
      if ((ownerKind != WORLDKIND_SHIP && ownerKind != WORLDKIND_STARBASE) || world->CLASSCHARS[owner] != world->CLASSCHARS[i]) std::abort();
    }
  }
  return 0;
}
