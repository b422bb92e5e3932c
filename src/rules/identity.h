// Object identity table: the stable, non-zero identity of each world slot
// that host and clients of a network match name objects by, since a slot
// index means something only inside one copy of a match. The table is built
// once when the match starts, either numbering the world's objects 1 to n or
// taking the identities a scenario world carries, and is not updated later:
// slots at or beyond COUNT have no identity.
//
// A table is valid when COUNT is 0..30 and every identity in use is non-zero
// and unlike every earlier one. Every lookup checks the whole table first, so
// a corrupt table answers nothing rather than a wrong slot. Refusals leave the
// table as it was, except a scenario build whose identities are not valid,
// which leaves it cleared.
#pragma once
#include <cstdint>

#include "scenarioworld/scenarioworld.h"
#include "rules/records.h"

struct GAMEOBJECTIDENTITYTABLE {
  int64_t COUNT = 0;
  int64_t IDS[GAMEMAXOBJECTS] = {};
  uint32_t TAGS[GAMEMAXOBJECTS] = {};  // the scenario object's tag word, kept with the table; 0 when numbered
};

// COUNT 0, every identity and tag 0.
void GAMEOBJECTIDENTITYINITIALIZE(GAMEOBJECTIDENTITYTABLE& table);
[[nodiscard]] bool GAMEOBJECTIDENTITYVALIDATE(const GAMEOBJECTIDENTITYTABLE& table);
// Identities 1..n for the world's n objects; false (table untouched) when
// the world's count is outside 0..30.
[[nodiscard]] bool GAMEOBJECTIDENTITYBUILDSEQUENTIAL(GAMEOBJECTIDENTITYTABLE& table, const WORLD& world);
// The scenario's stable ids and tags of objects 0..OBJECTCOUNT-1. False with
// the table untouched when OBJECTCOUNT is outside 0..30 or differs from the
// scenario world's own count; false with the table cleared when an identity
// is 0 or repeated.
[[nodiscard]] bool GAMEOBJECTIDENTITYBUILDSCENARIO(GAMEOBJECTIDENTITYTABLE& table, const SCENARIOWORLDSTATE& scenario);
// The first slot with that identity; -1 for identity 0, an identity not in
// the table, or an invalid table.
int64_t GAMEOBJECTIDENTITYFINDINDEX(const GAMEOBJECTIDENTITYTABLE& table, int64_t identity);
// out is 0 first; false for an invalid table or an index outside 0..COUNT-1.
[[nodiscard]] bool GAMEOBJECTIDENTITYGETID(const GAMEOBJECTIDENTITYTABLE& table, int64_t index, int64_t& out);
