// The scenario world record: its empty state and the layout check.
#include "scenarioworld/scenarioworld.h"

#include <cstring>

void SCENARIOSHIPPROFILEINITIALIZE(SCENARIOSHIPPROFILE& profile) { profile = SCENARIOSHIPPROFILE{}; }

// Clears the record in place, field by field. entryIsEmpty tests the same per-object fields
// against the same values, so a field added to one must be added to the other, or a fresh world
// could fail SCENARIOWORLDISCONSISTENT.
void SCENARIOWORLDINITIALIZE(SCENARIOWORLDSTATE& world) {
  world.WORLD = WORLD{};
  world.OBJECTCOUNT = 0;
  world.HASSAVEDSUBTURN = 0;
  world.SAVEDSUBTURN = 0;
  // Runs over every slot, not just those in use, because the consistency check also reads the
  // entries past OBJECTCOUNT.
  for (int64_t i = 0; i < SCENARIOMAXOBJECTS; ++i) {
    world.NAMES[i].clear();
    world.TEMPLATECODES[i].clear();
    world.CLASSCHARS[i] = 0;
    world.ROBOTCONTROLLED[i] = 0;
    world.NONPARTICIPANT[i] = 0;
    // A source that says nothing of identities still gives every object one
    // that no other object of the world shares.
    world.STABLEIDS[i] = i + 1;
    world.TEAMS[i] = 0;
    world.TAGS[i] = 0;
    world.SCANPROFILES[i] = 0;
    std::memset(world.TERRAINCELLS[i], 0, sizeof world.TERRAINCELLS[i]);
    world.HASTERRAINCELLS[i] = 0;
    SCENARIOSHIPPROFILEINITIALIZE(world.SHIPPROFILES[i]);
    world.HASSHIPPROFILE[i] = 0;
    world.SPEEDS[i] = 0;
    world.ORIGINALRECORD[i] = 0;
    world.TEMPORARYRECORDS[i] = SCENARIOTEMPORARYRECORD{};
  }
}

// The profile has padding between its narrow fields, so it is compared field
// by field, never as bytes.
static bool profileIsEmpty(const SCENARIOSHIPPROFILE& p) {
  for (const SCENARIOPROFILEDEVICE& d : p.DEVICES)
    if (d.INSTALLED || d.ALLOCATED || d.ENERGY || d.UNITS || d.DAMAGE || d.RELIABILITY || d.RATING) return false;
  for (const SCENARIOPROFILEWEAPON& w : p.WEAPONS)
    if (w.INSTALLED || w.ALLOCATED || w.ENERGY || w.FIRSTVALUE || w.DAMAGE || w.RELIABILITY || w.UNITS || w.SPARE ||
        w.PERCENT)
      return false;
  // Both launchers have the same type, so one loop over their addresses tests them without copying
  // either.
  for (const SCENARIOPROFILELAUNCHER* l : {&p.PLASMA, &p.SEEKER})
    if (l->INSTALLED || l->ALLOCATED || l->ENERGY || l->PAYLOADDAMAGE || l->PAYLOADSTRENGTH || l->DAMAGE ||
        l->RELIABILITY || l->UNITS || l->CAPACITY || l->SPEED || l->ENDURANCE)
      return false;
  return true;
}

static bool temporaryIsEmpty(const SCENARIOTEMPORARYRECORD& t) {
  return t.KIND == SCENARIOTEMPORARY_NONE && t.DAMAGE == 0 && t.STRENGTH == 0 && t.LINK == 0 && t.TARGET == 0 && t.OWNER == 0 &&
         t.DISTANCE == 0 && t.RANGE == 0;
}

// Taking the array by reference keeps its length in the type, so the loop covers exactly
// TERRAINCELLCOUNT cells.
static bool cellsAreEmpty(const uint8_t (&cells)[TERRAINCELLCOUNT]) {
  for (uint8_t c : cells)
    if (c != 0) return false;
  return true;
}

// Entry i as SCENARIOWORLDINITIALIZE leaves it (the world slot included).
static bool entryIsEmpty(const SCENARIOWORLDSTATE& w, int64_t i) {
  // Drift is not tested here: the caller has already refused a nonzero VX or VY for this slot.
  const WORLDOBJECT& o = w.WORLD.OBJECTS[i];
  if (o.ACTIVE != 0 || o.KIND != WORLDKIND_SHIP || o.X != 0 || o.Y != 0) return false;
  // The empty identity is i + 1, not 0: slot 4 must hold 5, so an entry that was merely zeroed
  // does not count as empty.
  return w.NAMES[i].empty() && w.TEMPLATECODES[i].empty() && w.CLASSCHARS[i] == 0 && w.ROBOTCONTROLLED[i] == 0 &&
         w.NONPARTICIPANT[i] == 0 && w.STABLEIDS[i] == i + 1 && w.TEAMS[i] == 0 && w.TAGS[i] == 0 &&
         w.SCANPROFILES[i] == 0 && cellsAreEmpty(w.TERRAINCELLS[i]) && w.HASTERRAINCELLS[i] == 0 &&
         profileIsEmpty(w.SHIPPROFILES[i]) && w.HASSHIPPROFILE[i] == 0 && w.SPEEDS[i] == 0 &&
         w.ORIGINALRECORD[i] == 0 && temporaryIsEmpty(w.TEMPORARYRECORDS[i]);
}

// Used entries must fill the front without gaps. With a count of 3, slots 0..2 must be active and
// of a known kind, and every slot from 3 on must be as initialized. Names, identities and profiles
// of used entries are not examined.
bool SCENARIOWORLDISCONSISTENT(const SCENARIOWORLDSTATE& world) {
  const int64_t count = world.OBJECTCOUNT;
  // The count is held twice, here and in the embedded world, and both must agree.
  if (count < 0 || count > SCENARIOMAXOBJECTS || count != world.WORLD.COUNT) return false;
  for (int64_t i = 0; i < SCENARIOMAXOBJECTS; ++i) {
    const WORLDOBJECT& o = world.WORLD.OBJECTS[i];
    // Applies to used and unused slots alike; a NaN drift also compares unequal to 0 and is
    // refused.
    if (o.VX != 0 || o.VY != 0) return false;
    if (i >= count) {
      if (!entryIsEmpty(world, i)) return false;
      continue;
    }
    if (o.ACTIVE == 0 || !WORLDKINDISKNOWN(o.KIND)) return false;
  }
  return true;
}
