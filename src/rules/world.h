// World objects and static hazards: the 30 world slots of a map, the geometry
// every rule uses (distances, whether a position lies in a hazard), the table
// of static-hazard radii and captions, and the pull of black holes and
// quantum singularities. Queries answer false (0, "") for kinds outside 0..11,
// out-of-range slots and inactive objects, and never fail otherwise.
#pragma once
#include <string_view>

#include "rules/records.h"

// Bearings are whole degrees, turned from and into radians with the earlier
// game's 57.3 (not 57.29578), so that a robot and a pulser aim alike on
// every machine.
constexpr double DEGREESPERRADIAN = 57.3;

// A position on the map, as the world objects hold it.
struct WORLDPOSITION {
  double X = 0;
  double Y = 0;
};

// All 30 slots zeroed and COUNT 0.
void WORLDINITIALIZE(WORLD& world);
// A copy of object in the first inactive slot, made active; its slot, or -1
// (nothing changed) when COUNT is outside 0..29 or no slot is free.
int64_t WORLDADDOBJECT(WORLD& world, const WORLDOBJECT& object);
double WORLDDISTANCE(WORLDPOSITION a, WORLDPOSITION b);
// The same between the positions of two world objects.
double WORLDDISTANCE(const WORLDOBJECT& a, const WORLDOBJECT& b);
// Moves every active non-hazard object by its drift times t; false for a
// negative (or not finite) t.
[[nodiscard]] bool WORLDADVANCE(WORLD& world, double t);
double WORLDSTATICHAZARDRADIUS(WORLDKIND kind);
double WORLDNEBULARADIUS(WORLDKIND kind);
std::string_view WORLDSTATICHAZARDCAPTION(WORLDKIND kind);
// Inside (the rim counts) any active hazard of that kind but the excluded slot.
[[nodiscard]] bool WORLDPOSITIONINHAZARD(const WORLD& world, WORLDPOSITION position, WORLDKIND kind, int64_t excluded);
[[nodiscard]] bool WORLDOBJECTINHAZARD(const WORLD& world, int64_t slot, WORLDKIND kind);
// In a dampening, ion or caustic nebula.
[[nodiscard]] bool WORLDOBJECTSHIELDSSUPPRESSED(const WORLD& world, int64_t slot);
// One pass of pull from every black hole and quantum singularity, all
// computed from the positions before the pass.
void WORLDAPPLYSINGULARITYPULL(WORLD& world);
