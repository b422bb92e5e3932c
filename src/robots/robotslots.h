// Internal to the robot rules: the world-slot questions every robot action
// asks (is a slot in the world, is it active, how far apart are two, where
// does an active ship stand, whose class does a projectile fly for). A world
// count outside 0..30 reads as an empty world, so no rule indexes past it.
#pragma once
#include "rules/records.h"
#include "rules/status.h"
#include "rules/world.h"

inline int64_t ROBOTSLOTSINUSE(const GAMESTATE& game) {
  if (game.WORLD.COUNT < 0 || game.WORLD.COUNT > GAMEMAXOBJECTS) return 0;
  return game.WORLD.COUNT;
}

[[nodiscard]] inline bool ROBOTSLOTISVALID(const GAMESTATE& game, int64_t slot) { return slot >= 0 && slot < ROBOTSLOTSINUSE(game); }

[[nodiscard]] inline bool ROBOTSLOTISACTIVE(const GAMESTATE& game, int64_t slot) {
  return ROBOTSLOTISVALID(game, slot) && game.WORLD.OBJECTS[slot].ACTIVE != 0;
}

// The caller has checked both slots.
inline double ROBOTSLOTDISTANCE(const GAMESTATE& game, int64_t a, int64_t b) {
  return WORLDDISTANCE(game.WORLD.OBJECTS[a], game.WORLD.OBJECTS[b]);
}

// The world slot of an active ship standing on a valid one, else -1.
inline int64_t ROBOTOWNSLOT(const GAMESTATE& game, int64_t ship) {
  if (!GAMEISSHIPACTIVE(game, ship)) return -1;
  const int64_t own = game.SHIPS[ship].WORLDOBJECT;
  return ROBOTSLOTISVALID(game, own) ? own : -1;
}

// For each slot in use, the active ship standing on it as
// GAMEFINDACTIVESHIPBYWORLDOBJECT finds it (the lowest ship index on the
// slot, -1 when that ship is not in play or no ship stands there): a search
// over every slot looks each one up here instead of walking the ships again.
inline void ROBOTSHIPSBYSLOT(const GAMESTATE& game, int64_t (&ships)[GAMEMAXOBJECTS]) {
  const int64_t slots = ROBOTSLOTSINUSE(game);
  for (int64_t slot = 0; slot < slots; ++slot) ships[slot] = -1;
  const int64_t count = game.SHIPCOUNT >= 0 && game.SHIPCOUNT <= GAMEMAXSHIPS ? game.SHIPCOUNT : 0;
  for (int64_t ship = count - 1; ship >= 0; --ship) {
    const int64_t slot = game.SHIPS[ship].WORLDOBJECT;
    if (slot >= 0 && slot < slots) ships[slot] = ship;
  }
  for (int64_t slot = 0; slot < slots; ++slot)
    if (ships[slot] >= 0 && !GAMEISSHIPACTIVE(game, ships[slot])) ships[slot] = -1;
}

// The class character of the ship that launched the slot's active drone, else
// its active plasma torpedo; `fallback` when there is none or the launcher is
// no ship of the match. The slot must lie in 0..29.
inline int64_t ROBOTLAUNCHERCLASS(const GAMESTATE& game, int64_t slot, int64_t fallback) {
  int64_t launcher = -1;
  if (game.DRONES[slot].ACTIVE != 0)
    launcher = game.DRONES[slot].OWNER;
  else if (game.PLASMAS[slot].ACTIVE != 0)
    launcher = game.PLASMAS[slot].OWNER;
  if (launcher < 0 || launcher >= game.SHIPCOUNT || launcher >= GAMEMAXSHIPS) return fallback;
  return game.SHIPS[launcher].CLASSCHAR;
}
