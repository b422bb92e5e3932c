// The object identity table: building it from a world or a scenario world,
// validating it, and the lookups in both directions.
#include "rules/identity.h"

static bool countIsValid(int64_t count) { return count >= 0 && count <= GAMEMAXOBJECTS; }

void GAMEOBJECTIDENTITYINITIALIZE(GAMEOBJECTIDENTITYTABLE& table) { table = GAMEOBJECTIDENTITYTABLE{}; }

bool GAMEOBJECTIDENTITYVALIDATE(const GAMEOBJECTIDENTITYTABLE& table) {
  if (!countIsValid(table.COUNT)) return false;
  for (int64_t i = 0; i < table.COUNT; ++i) {
    if (table.IDS[i] == 0) return false;
    for (int64_t j = 0; j < i; ++j)
      if (table.IDS[j] == table.IDS[i]) return false;
  }
  return true;
}

bool GAMEOBJECTIDENTITYBUILDSEQUENTIAL(GAMEOBJECTIDENTITYTABLE& table, const WORLD& world) {
  if (!countIsValid(world.COUNT)) return false;
  GAMEOBJECTIDENTITYINITIALIZE(table);
  table.COUNT = world.COUNT;
  for (int64_t i = 0; i < world.COUNT; ++i) table.IDS[i] = i + 1;
  return GAMEOBJECTIDENTITYVALIDATE(table);
}

bool GAMEOBJECTIDENTITYBUILDSCENARIO(GAMEOBJECTIDENTITYTABLE& table, const SCENARIOWORLDSTATE& scenario) {
  const int64_t count = scenario.OBJECTCOUNT;
  if (!countIsValid(count) || count != scenario.WORLD.COUNT) return false;
  GAMEOBJECTIDENTITYINITIALIZE(table);
  table.COUNT = count;
  for (int64_t i = 0; i < count; ++i) {
    table.IDS[i] = scenario.STABLEIDS[i];
    table.TAGS[i] = scenario.TAGS[i];
  }
  if (GAMEOBJECTIDENTITYVALIDATE(table)) return true;
  // Half a table would name some objects and not others: host and clients
  // must agree on all of them or on none.
  GAMEOBJECTIDENTITYINITIALIZE(table);
  return false;
}

int64_t GAMEOBJECTIDENTITYFINDINDEX(const GAMEOBJECTIDENTITYTABLE& table, int64_t identity) {
  if (identity == 0 || !GAMEOBJECTIDENTITYVALIDATE(table)) return -1;
  for (int64_t i = 0; i < table.COUNT; ++i)
    if (table.IDS[i] == identity) return i;
  return -1;
}

bool GAMEOBJECTIDENTITYGETID(const GAMEOBJECTIDENTITYTABLE& table, int64_t index, int64_t& out) {
  out = 0;
  if (!GAMEOBJECTIDENTITYVALIDATE(table) || index < 0 || index >= table.COUNT) return false;
  out = table.IDS[index];
  return true;
}
