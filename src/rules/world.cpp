// The world record, its geometry, the static-hazard table and the pull.
#include "rules/world.h"

#include <cmath>

struct WORLDHAZARDKIND {
  double RADIUS;
  std::string_view CAPTION;
  double PULL;  // 0 for kinds that pull nothing
};

// Indexed by world kind 0..11.
static constexpr WORLDHAZARDKIND WORLDKINDS[12] = {
    {0, "", 0},
    {0, "", 0},
    {0, "", 0},
    {0, "", 0},
    {0, "", 0},
    {0, "", 0},
    {96, "Corrosive Nebula", 0},
    {110, "Dampening Nebula", 0},
    {125, "Ion Nebula", 0},
    {150, "Black Hole", 90000},
    {800, "Quantum Singularity", 360000},
    {96, "Caustic Nebula", 0},
};

// The pull never moves an object more than this in one pass.
static constexpr double WORLDPULLCAP = 24;

// A kind's row of the table; a kind the table does not hold (a record
// copied in from damaged bytes) has the empty row.
static const WORLDHAZARDKIND& kindRow(WORLDKIND kind) {
  static constexpr WORLDHAZARDKIND none = {0, "", 0};
  return WORLDKINDISKNOWN(kind) ? WORLDKINDS[WORLDKINDNUMBER(kind)] : none;
}

// The slots the rules look at: 0..COUNT-1, and none when COUNT is damaged.
static int64_t slotsInUse(const WORLD& world) {
  if (world.COUNT < 0 || world.COUNT > GAMEMAXOBJECTS) return 0;
  return world.COUNT;
}

void WORLDINITIALIZE(WORLD& world) { world = WORLD{}; }

int64_t WORLDADDOBJECT(WORLD& world, const WORLDOBJECT& object) {
  if (world.COUNT < 0 || world.COUNT >= GAMEMAXOBJECTS) return -1;
  for (int64_t slot = 0; slot < GAMEMAXOBJECTS; ++slot) {
    if (world.OBJECTS[slot].ACTIVE != 0) continue;
    world.OBJECTS[slot] = object;
    world.OBJECTS[slot].ACTIVE = VDTRUE;
    world.COUNT += 1;
    return slot;
  }
  return -1;
}

double WORLDDISTANCE(WORLDPOSITION a, WORLDPOSITION b) {
  const double dy = b.Y - a.Y;
  const double dx = b.X - a.X;
  return std::sqrt(dy * dy + dx * dx);
}

double WORLDDISTANCE(const WORLDOBJECT& a, const WORLDOBJECT& b) {
  return WORLDDISTANCE(WORLDPOSITION{a.X, a.Y}, WORLDPOSITION{b.X, b.Y});
}

bool WORLDADVANCE(WORLD& world, double t) {
  if (!(t >= 0) || !std::isfinite(t)) return false;
  for (WORLDOBJECT& o : world.OBJECTS) {
    if (o.ACTIVE == 0 || WORLDSTATICHAZARDRADIUS(o.KIND) != 0) continue;
    o.X = o.VX * t + o.X;
    o.Y = o.VY * t + o.Y;
  }
  return true;
}

double WORLDSTATICHAZARDRADIUS(WORLDKIND kind) { return kindRow(kind).RADIUS; }

double WORLDNEBULARADIUS(WORLDKIND kind) {
  const bool nebula = kind == WORLDKIND_CORROSIVENEBULA || kind == WORLDKIND_DAMPENINGNEBULA ||
                      kind == WORLDKIND_IONNEBULA || kind == WORLDKIND_CAUSTICNEBULA;
  return nebula ? WORLDSTATICHAZARDRADIUS(kind) : 0;
}

std::string_view WORLDSTATICHAZARDCAPTION(WORLDKIND kind) { return kindRow(kind).CAPTION; }

bool WORLDPOSITIONINHAZARD(const WORLD& world, WORLDPOSITION position, WORLDKIND kind, int64_t excluded) {
  const double r = WORLDSTATICHAZARDRADIUS(kind);
  if (r == 0 || world.COUNT > GAMEMAXOBJECTS) return false;
  const double r2 = r * r;
  for (int64_t i = 0; i < slotsInUse(world); ++i) {
    const WORLDOBJECT& o = world.OBJECTS[i];
    if (i == excluded || o.ACTIVE == 0 || o.KIND != kind) continue;
    const double dx = position.X - o.X;
    const double dy = position.Y - o.Y;
    if (dx * dx + dy * dy <= r2) return true;  // the rim counts as inside
  }
  return false;
}

bool WORLDOBJECTINHAZARD(const WORLD& world, int64_t slot, WORLDKIND kind) {
  if (slot < 0 || slot >= slotsInUse(world)) return false;
  const WORLDOBJECT& o = world.OBJECTS[slot];
  if (o.ACTIVE == 0) return false;
  return WORLDPOSITIONINHAZARD(world, WORLDPOSITION{o.X, o.Y}, kind, slot);
}

bool WORLDOBJECTSHIELDSSUPPRESSED(const WORLD& world, int64_t slot) {
  return WORLDOBJECTINHAZARD(world, slot, WORLDKIND_DAMPENINGNEBULA) ||
         WORLDOBJECTINHAZARD(world, slot, WORLDKIND_IONNEBULA) ||
         WORLDOBJECTINHAZARD(world, slot, WORLDKIND_CAUSTICNEBULA);
}

void WORLDAPPLYSINGULARITYPULL(WORLD& world) {
  if (world.COUNT < 1 || world.COUNT > GAMEMAXOBJECTS) return;
  const int64_t count = world.COUNT;
  double dx[GAMEMAXOBJECTS] = {};
  double dy[GAMEMAXOBJECTS] = {};
  for (int64_t i = 0; i < count; ++i) {
    const WORLDOBJECT& hole = world.OBJECTS[i];
    if (hole.ACTIVE == 0 || kindRow(hole.KIND).PULL == 0) continue;
    const double strength = kindRow(hole.KIND).PULL;
    const double radius = kindRow(hole.KIND).RADIUS;
    for (int64_t j = 0; j < count; ++j) {
      const WORLDOBJECT& o = world.OBJECTS[j];
      if (o.ACTIVE == 0 || WORLDSTATICHAZARDRADIUS(o.KIND) != 0) continue;
      const double ex = hole.X - o.X;
      const double ey = hole.Y - o.Y;
      const double d2 = ex * ex + ey * ey;
      // An object on the centre is not pulled: it has no direction to go.
      if (!(d2 > 0 && d2 <= radius * radius)) continue;
      const double d = std::sqrt(d2);
      double pull = strength / d2;
      if (pull > WORLDPULLCAP) pull = WORLDPULLCAP;
      if (pull > d) pull = d;  // never past the centre
      dx[j] += ex / d * pull;
      dy[j] += ey / d * pull;
    }
  }
  for (int64_t j = 0; j < count; ++j) {
    if (dx[j] != 0) world.OBJECTS[j].X += dx[j];
    if (dy[j] != 0) world.OBJECTS[j].Y += dy[j];
  }
}
