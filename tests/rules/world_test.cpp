/*
 * Builds small worlds by hand and checks how the rules hand out slots, measure hazards, pull
 * objects toward singularities and move them with time. Objects enter through WORLDADDOBJECT,
 * which returns the slot index that later checks use, so the order of the add calls decides which
 * object an index means. ACTIVE is -1 for an object in play and 0 for one taken out. Where a call
 * must refuse or do nothing, the world is compared with a copy taken just before it.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "rules/rulesinternal.h"

// Compares every byte, slots beyond COUNT included, so a stray write anywhere in the world shows.
// This needs WORLD to stay a plain block of values: a member such as std::string would make the
// byte compare meaningless.
static bool sameWorld(const WORLD& a, const WORLD& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// Leaves ACTIVE and the velocity at the defaults of WORLDOBJECT. Returns the new slot, or -1 when
// the world refuses the object; callers that drop the result rely on the order of their calls.
static int64_t add(WORLD& world, WORLDKIND kind, double x, double y) {
  WORLDOBJECT o;
  o.KIND = kind;
  o.X = x;
  o.Y = y;
  return WORLDADDOBJECT(world, o);
}

// A black hole and a quantum singularity have a hazard radius but a nebula radius of 0, so the two
// lookups cannot stand in for each other. Kinds that are no hazard give 0 for both and an empty
// caption.
TEST(World, KindTable) {
  struct Case { WORLDKIND kind; double radius, nebula; const char* caption; };
  const Case cases[] = {
      {WORLDKIND_SHIP, 0, 0, ""},       {WORLDKIND_ASTEROIDS, 0, 0, ""},  {WORLDKIND_PROJECTILE, 0, 0, ""},
      {WORLDKIND_PLANET, 0, 0, ""},     {WORLDKIND_STARBASE, 0, 0, ""},   {WORLDKIND_NEUTRONSTAR, 0, 0, ""},
      {WORLDKIND_CORROSIVENEBULA, 96, 96, "Corrosive Nebula"},   {WORLDKIND_DAMPENINGNEBULA, 110, 110, "Dampening Nebula"},
      {WORLDKIND_IONNEBULA, 125, 125, "Ion Nebula"},             {WORLDKIND_BLACKHOLE, 150, 0, "Black Hole"},
      {WORLDKIND_QUANTUMSINGULARITY, 800, 0, "Quantum Singularity"}, {WORLDKIND_CAUSTICNEBULA, 96, 96, "Caustic Nebula"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(WORLDKINDNUMBER(c.kind));
    EXPECT_EQ(WORLDSTATICHAZARDRADIUS(c.kind), c.radius);
    EXPECT_EQ(WORLDNEBULARADIUS(c.kind), c.nebula);
    EXPECT_EQ(WORLDSTATICHAZARDCAPTION(c.kind), c.caption);
  }
}

TEST(World, AddObjects) {
  WORLD world;
  WORLDINITIALIZE(world);
  WORLDOBJECT o;
  o.ACTIVE = 0;  // made active whatever the copy held
  o.KIND = WORLDKIND_PLANET;
  o.X = 5;
  EXPECT_EQ(WORLDADDOBJECT(world, o), 0);
  EXPECT_EQ(add(world, WORLDKIND_ASTEROIDS, 0, 0), 1);
  EXPECT_EQ(world.OBJECTS[0].ACTIVE, -1);
  EXPECT_EQ(world.OBJECTS[0].X, 5);
  EXPECT_EQ(world.COUNT, 2);
  // Fills slots 2 to 29, which brings the world to its limit of 30; each index returned must equal
  // the loop counter.
  for (int i = 2; i < 30; ++i) ASSERT_EQ(add(world, WORLDKIND_SHIP, i, 0), i);
  const WORLD full = world;
  EXPECT_EQ(add(world, WORLDKIND_SHIP, 0, 0), -1);
  EXPECT_TRUE(sameWorld(world, full));
  // A slot gone out of play still counts: the full world stays full.
  world.OBJECTS[7].ACTIVE = 0;
  // COUNT is 30 here although 29 objects are active. An add goes by COUNT and does not look for
  // gaps, so an index already handed out is not given to another object.
  const WORLD fullWithAGap = world;
  EXPECT_EQ(add(world, WORLDKIND_SHIP, 0, 0), -1);
  EXPECT_TRUE(sameWorld(world, fullWithAGap));
  WORLD damaged;
  // Taken as an index, a COUNT of -1 would write before the first slot, so it has to be refused
  // before anything is stored.
  damaged.COUNT = -1;
  const WORLD damagedBefore = damaged;
  EXPECT_EQ(add(damaged, WORLDKIND_SHIP, 0, 0), -1);
  EXPECT_TRUE(sameWorld(damaged, damagedBefore));
  EXPECT_EQ(WORLDDISTANCE(WORLDPOSITION{0, 0}, WORLDPOSITION{3, 4}), 5);
}

// The dampening nebulas lie along the x axis and reach 110 each; the other three nebulas stand
// thousands of units apart, each with one ship, so no group disturbs another.
TEST(World, HazardMembership) {
  WORLD world;
  WORLDINITIALIZE(world);
  const int64_t nebula = add(world, WORLDKIND_DAMPENINGNEBULA, 0, 0);
  const int64_t onRim = add(world, WORLDKIND_SHIP, 110, 0);
  // This ship is 110.001 from the first nebula but only 10.001 from the second one at x = 100.
  const int64_t outside = add(world, WORLDKIND_SHIP, 110.001, 0);
  const int64_t otherNebula = add(world, WORLDKIND_DAMPENINGNEBULA, 100, 0);
  const int64_t farNebula = add(world, WORLDKIND_DAMPENINGNEBULA, 1000, 0);
  const int64_t inCorrosive = add(world, WORLDKIND_SHIP, 5000, 0);
  add(world, WORLDKIND_CORROSIVENEBULA, 5000, 10);
  const int64_t inIon = add(world, WORLDKIND_SHIP, -3000, 0);
  add(world, WORLDKIND_IONNEBULA, -3000, 100);
  const int64_t inCaustic = add(world, WORLDKIND_SHIP, 3000, 3000);
  add(world, WORLDKIND_CAUSTICNEBULA, 3000, 3050);
  EXPECT_TRUE(WORLDOBJECTINHAZARD(world, onRim, WORLDKIND_DAMPENINGNEBULA)) << "the rim counts";
  EXPECT_TRUE(WORLDOBJECTINHAZARD(world, outside, WORLDKIND_DAMPENINGNEBULA)) << "inside the second nebula only";
  // The last argument is a slot to leave out of the search, or -1 for none. Without the second
  // nebula, the nearest centre is 110.001 away, just over the radius of 110.
  EXPECT_FALSE(WORLDPOSITIONINHAZARD(world, WORLDPOSITION{110.001, 0}, WORLDKIND_DAMPENINGNEBULA, otherNebula)) << "just past the rim";
  EXPECT_TRUE(WORLDOBJECTINHAZARD(world, nebula, WORLDKIND_DAMPENINGNEBULA)) << "inside the other nebula";
  // The other dampening nebulas are 900 and 1000 away, so only the nebula's own centre, at
  // distance 0, could wrongly make this true.
  EXPECT_FALSE(WORLDOBJECTINHAZARD(world, farNebula, WORLDKIND_DAMPENINGNEBULA)) << "never inside itself";
  // The ship is 10 from the corrosive centre and so well inside, yet keeps its shields: being in a
  // hazard is not enough. Ion, caustic and dampening nebulas do suppress them.
  EXPECT_FALSE(WORLDOBJECTSHIELDSSUPPRESSED(world, inCorrosive));
  EXPECT_TRUE(WORLDOBJECTINHAZARD(world, inCorrosive, WORLDKIND_CORROSIVENEBULA));
  EXPECT_TRUE(WORLDOBJECTSHIELDSSUPPRESSED(world, inIon));
  EXPECT_TRUE(WORLDOBJECTSHIELDSSUPPRESSED(world, inCaustic));
  EXPECT_TRUE(WORLDOBJECTSHIELDSSUPPRESSED(world, onRim));
  EXPECT_FALSE(WORLDOBJECTINHAZARD(world, 30, WORLDKIND_DAMPENINGNEBULA));
  EXPECT_FALSE(WORLDOBJECTINHAZARD(world, -1, WORLDKIND_DAMPENINGNEBULA));
  EXPECT_FALSE(WORLDPOSITIONINHAZARD(world, WORLDPOSITION{0, 0}, WORLDKIND_SHIP, -1)) << "kind without a radius";
  // A removed nebula is found by no hazard test; nor is a removed object inside one.
  world.OBJECTS[nebula].ACTIVE = 0;
  world.OBJECTS[otherNebula].ACTIVE = 0;
  EXPECT_FALSE(WORLDOBJECTINHAZARD(world, onRim, WORLDKIND_DAMPENINGNEBULA));
  // With the nebula back in play the ship's position is on its rim again, so the false answer
  // below comes from the ship's own ACTIVE flag.
  world.OBJECTS[nebula].ACTIVE = -1;
  world.OBJECTS[onRim].ACTIVE = 0;
  EXPECT_FALSE(WORLDOBJECTINHAZARD(world, onRim, WORLDKIND_DAMPENINGNEBULA));
  // The point tested is the very centre of an active nebula, but a COUNT above 30 makes the search
  // answer false instead of reading on past the last slot.
  world.COUNT = 31;
  EXPECT_FALSE(WORLDPOSITIONINHAZARD(world, WORLDPOSITION{0, 0}, WORLDKIND_DAMPENINGNEBULA, -1));

  // A full world of 30: the nebula in the last slot and the ship in slot 0
  // still meet; an empty world holds no hazard.
  WORLD full;
  WORLDINITIALIZE(full);
  const int64_t ship = add(full, WORLDKIND_SHIP, 0, 0);
  for (int i = 1; i < 29; ++i) ASSERT_EQ(add(full, WORLDKIND_ASTEROIDS, 1000 + i, 0), i);
  ASSERT_EQ(add(full, WORLDKIND_DAMPENINGNEBULA, 50, 0), 29);
  ASSERT_EQ(full.COUNT, 30);
  EXPECT_TRUE(WORLDOBJECTINHAZARD(full, ship, WORLDKIND_DAMPENINGNEBULA));
  EXPECT_FALSE(WORLDOBJECTINHAZARD(full, 29, WORLDKIND_DAMPENINGNEBULA)) << "never inside itself";
  WORLD empty;
  WORLDINITIALIZE(empty);
  EXPECT_FALSE(WORLDPOSITIONINHAZARD(empty, WORLDPOSITION{0, 0}, WORLDKIND_DAMPENINGNEBULA, -1));
  // Slot 0 exists in the array but is not below COUNT, so it names no object.
  EXPECT_FALSE(WORLDOBJECTINHAZARD(empty, 0, WORLDKIND_DAMPENINGNEBULA));
}

// The expected moves fit a pull of 360000 / d² for a singularity and 90000 / d² for a black hole.
// At 400 that gives 360000 / 160000 = 2.25; at 50 from a black hole it gives 36, which the cap
// cuts to 24. A pull longer than the distance left ends on the centre and does not overshoot, as
// from 10 or 0.5.
TEST(World, SingularityPull) {
  struct Case { const char* what; WORLDKIND holeKind; double x; double expectX; };
  const Case cases[] = {
      {"on the centre stays", WORLDKIND_QUANTUMSINGULARITY, 0, 0},
      {"10 from a singularity lands on the centre", WORLDKIND_QUANTUMSINGULARITY, 10, 0},
      {"half a unit from a singularity lands on the centre", WORLDKIND_QUANTUMSINGULARITY, 0.5, 0},
      {"400 from a singularity moves 2.25", WORLDKIND_QUANTUMSINGULARITY, 400, 400 - 2.25},
      {"on a singularity's rim moves 0.5625", WORLDKIND_QUANTUMSINGULARITY, 800, 800 - 0.5625},
      {"beyond the rim stays", WORLDKIND_QUANTUMSINGULARITY, 800.5, 800.5},
      {"on a black hole's rim moves 4", WORLDKIND_BLACKHOLE, 150, 146},
      {"close to a black hole is capped at 24", WORLDKIND_BLACKHOLE, 50, 26},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WORLD world;
    WORLDINITIALIZE(world);
    // The hole takes slot 0, which is why the last check of the loop reads OBJECTS[0].
    add(world, c.holeKind, 0, 0);
    const int64_t ship = add(world, WORLDKIND_SHIP, c.x, 0);
    WORLDAPPLYSINGULARITYPULL(world);
    EXPECT_DOUBLE_EQ(world.OBJECTS[ship].X, c.expectX);
    EXPECT_EQ(world.OBJECTS[ship].Y, 0);
    EXPECT_EQ(world.OBJECTS[0].X, 0);
  }
  // Two singularities add their pulls, both from the starting positions;
  // every non-hazard kind is pulled, hazards never are, removed objects neither.
  WORLD world;
  WORLDINITIALIZE(world);
  // Both stand 400 from the origin, one to the left and one above, so each adds 2.25 along its own
  // axis and the objects end at (-2.25, 2.25). Applying the second pull from an already moved
  // position would shift these values slightly.
  add(world, WORLDKIND_QUANTUMSINGULARITY, -400, 0);
  add(world, WORLDKIND_QUANTUMSINGULARITY, 0, 400);
  const WORLDKIND kinds[] = {WORLDKIND_SHIP,   WORLDKIND_ASTEROIDS, WORLDKIND_PROJECTILE,
                           WORLDKIND_PLANET, WORLDKIND_STARBASE,  WORLDKIND_NEUTRONSTAR};
  for (const WORLDKIND k : kinds) add(world, k, 0, 0);
  const int64_t nebula = add(world, WORLDKIND_DAMPENINGNEBULA, 0, 0);
  const int64_t removed = add(world, WORLDKIND_SHIP, 0, 0);
  world.OBJECTS[removed].ACTIVE = 0;
  WORLDAPPLYSINGULARITYPULL(world);
  // Slots 0 and 1 hold the singularities, so the six pulled kinds are in slots 2 to 7.
  for (int64_t slot = 2; slot < 8; ++slot) {
    EXPECT_DOUBLE_EQ(world.OBJECTS[slot].X, -2.25) << slot;
    EXPECT_DOUBLE_EQ(world.OBJECTS[slot].Y, 2.25) << slot;
  }
  EXPECT_EQ(world.OBJECTS[nebula].X, 0);
  EXPECT_EQ(world.OBJECTS[removed].X, 0);
  EXPECT_EQ(world.OBJECTS[0].X, -400);
  EXPECT_EQ(world.OBJECTS[1].Y, 400) << "singularities do not pull each other";
  // Not passed through WORLDINITIALIZE: even a world as constructed must come out with no byte
  // changed.
  WORLD empty;
  const WORLD emptyBefore = empty;
  WORLDAPPLYSINGULARITYPULL(empty);
  EXPECT_TRUE(sameWorld(empty, emptyBefore));

  // A full world of 30 is pulled too, down to its last slot: 400 from a
  // singularity moves 2.25.
  WORLD full;
  WORLDINITIALIZE(full);
  add(full, WORLDKIND_QUANTUMSINGULARITY, 0, 0);
  // All 29 ships share one position; they have no effect on each other, so each moves as if alone.
  for (int i = 1; i < 30; ++i) ASSERT_EQ(add(full, WORLDKIND_SHIP, 400, 0), i);
  WORLDAPPLYSINGULARITYPULL(full);
  EXPECT_DOUBLE_EQ(full.OBJECTS[1].X, 400 - 2.25);
  EXPECT_DOUBLE_EQ(full.OBJECTS[29].X, 400 - 2.25);
}

// Checks that a step adds velocity times time to the position, and that a refused time moves
// nothing.
TEST(World, Advance) {
  WORLD world;
  WORLDINITIALIZE(world);
  WORLDOBJECT ship;
  ship.KIND = WORLDKIND_SHIP;
  ship.VX = 2;
  ship.VY = -1;
  WORLDADDOBJECT(world, ship);
  WORLDOBJECT nebula;
  nebula.KIND = WORLDKIND_IONNEBULA;
  nebula.VX = 5;
  WORLDADDOBJECT(world, nebula);
  const WORLD before = world;
  EXPECT_FALSE(WORLDADVANCE(world, -1));
  // NaN fails every ordered comparison, so a check for time < 0 alone would let it through and
  // turn the positions into NaN.
  EXPECT_FALSE(WORLDADVANCE(world, std::nan("")));
  EXPECT_TRUE(sameWorld(world, before));
  ASSERT_TRUE(WORLDADVANCE(world, 3));
  EXPECT_EQ(world.OBJECTS[0].X, 6);
  EXPECT_EQ(world.OBJECTS[0].Y, -3);
  // With its velocity of 5 the nebula would be at 15 after 3 units of time if it were moved.
  EXPECT_EQ(world.OBJECTS[1].X, 0) << "hazards never drift";
}
