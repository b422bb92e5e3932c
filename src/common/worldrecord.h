// The world record: the 30 object slots of a playing field and the kinds of
// object that stand in them. The match state holds one, and so does every
// scenario world a map source produces, which is why it lives below both the
// rules and the scenario-world record. Plain data: a constructed world is
// empty (every slot inactive, count 0).
#pragma once
#include <cstdint>

#include "common/codenumber.h"

constexpr int GAMEMAXOBJECTS = 30;     // world slots
constexpr int TERRAINCELLCOUNT = 225;  // 15 x 15

// WORLDOBJECT.KIND: what stands in a slot. A scoped type as wide as the
// field: a kind is a number only where bytes carry it (the session file, the
// map file, the wire, the checksum), through WORLDKINDFROMNUMBER and
// WORLDKINDNUMBER.
enum class WORLDKIND : int64_t {
  WORLDKIND_SHIP = 0,
  WORLDKIND_ASTEROIDS = 1,
  WORLDKIND_PROJECTILE = 2,
  WORLDKIND_PLANET = 3,
  WORLDKIND_STARBASE = 4,
  WORLDKIND_NEUTRONSTAR = 5,
  WORLDKIND_CORROSIVENEBULA = 6,
  WORLDKIND_DAMPENINGNEBULA = 7,
  WORLDKIND_IONNEBULA = 8,
  WORLDKIND_BLACKHOLE = 9,
  WORLDKIND_QUANTUMSINGULARITY = 10,
  WORLDKIND_CAUSTICNEBULA = 11,
};
using enum WORLDKIND;
static_assert(sizeof(WORLDKIND) == sizeof(int64_t));
// The kind a number read from bytes stands for: false, kind untouched, for a
// number no kind has.
[[nodiscard]] constexpr bool WORLDKINDFROMNUMBER(int64_t number, WORLDKIND& kind) {
  return CODEFROMNUMBER(number, WORLDKIND_SHIP, WORLDKIND_CAUSTICNEBULA, kind);
}
// The number bytes carry for a kind.
constexpr int64_t WORLDKINDNUMBER(WORLDKIND kind) { return CODENUMBER(kind); }
// Every kind in number order, for a walk over the family.
constexpr WORLDKIND WORLDKINDLIST[12] = {
    WORLDKIND_SHIP,      WORLDKIND_ASTEROIDS,          WORLDKIND_PROJECTILE,      WORLDKIND_PLANET,
    WORLDKIND_STARBASE,  WORLDKIND_NEUTRONSTAR,        WORLDKIND_CORROSIVENEBULA, WORLDKIND_DAMPENINGNEBULA,
    WORLDKIND_IONNEBULA, WORLDKIND_BLACKHOLE,          WORLDKIND_QUANTUMSINGULARITY, WORLDKIND_CAUSTICNEBULA,
};
// True for a kind of the family: a record copied in as a block may hold any
// number in its kind.
constexpr bool WORLDKINDISKNOWN(WORLDKIND kind) {
  WORLDKIND known = WORLDKIND_SHIP;
  return WORLDKINDFROMNUMBER(WORLDKINDNUMBER(kind), known);
}

struct WORLDOBJECT {
  int64_t ACTIVE = 0;
  WORLDKIND KIND = WORLDKIND_SHIP;
  double X = 0;
  double Y = 0;
  double VX = 0;
  double VY = 0;
};

struct WORLD {
  WORLDOBJECT OBJECTS[GAMEMAXOBJECTS] = {};
  int64_t COUNT = 0;  // high-water mark of slots in use, not a population
};
