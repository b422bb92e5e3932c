// The world record: the 30 object slots of a playing field and the kinds of
// object that stand in them. The match state holds one, and so does every
// scenario world a map source produces, which is why it lives below both the
// rules and the scenario-world record. Plain data: a constructed world is
// empty (every slot inactive, count 0).
#pragma once
#include <cstdint>

constexpr int GAMEMAXOBJECTS = 30;     // world slots
constexpr int TERRAINCELLCOUNT = 225;  // 15 x 15

enum WORLDKIND : int64_t {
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

struct WORLDOBJECT {
  int64_t ACTIVE = 0;
  int64_t KIND = WORLDKIND_SHIP;
  double X = 0;
  double Y = 0;
  double VX = 0;
  double VY = 0;
};

struct WORLD {
  WORLDOBJECT OBJECTS[GAMEMAXOBJECTS] = {};
  int64_t COUNT = 0;  // high-water mark of slots in use, not a population
};
