// Test-only: two lobby records equal in every field, for the lobby tests
// and the fuzz targets that compare a lobby before and after a step.
#pragma once
#include <cstdint>

#include "multiplayer/lobby.h"

inline bool LOBBYSTATEEQUAL(const MULTIPLAYERLOBBYSTATE& a, const MULTIPLAYERLOBBYSTATE& b) {
  if (a.VERSION != b.VERSION || a.SLOTCOUNT != b.SLOTCOUNT || a.MAPHASH != b.MAPHASH || a.MAPTAG != b.MAPTAG ||
      a.STARTED != b.STARTED || a.ASSIGNEDSLOT != b.ASSIGNEDSLOT || a.HOSTNAME != b.HOSTNAME || a.MAPNAME != b.MAPNAME)
    return false;
  for (int64_t i = 0; i < MULTIPLAYERSEATS; ++i)
    if (a.SLOTACTIVE[i] != b.SLOTACTIVE[i] || a.SLOTCONTROLLER[i] != b.SLOTCONTROLLER[i] ||
        a.SLOTTEAM[i] != b.SLOTTEAM[i] || a.SLOTREADY[i] != b.SLOTREADY[i] ||
        a.SLOTCONNECTED[i] != b.SLOTCONNECTED[i] || a.SLOTVALUE[i] != b.SLOTVALUE[i])
      return false;
  return true;
}
