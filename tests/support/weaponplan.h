// Test-only: the operations phase with ship 0 acting and one weapon plan of
// it open with rounds assigned, as a player's begin and allocate orders leave it.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>

#include "rules/rulesinternal.h"
#include "support/match_builder.h"

struct FIXTUREROUNDS {
  int64_t OBJECT, ROUNDS, CONTACTCLASS;
};

// Begins operations, opens ship 0's plan of the weapon kind and assigns the
// rounds; false (with a test failure) when any step is refused.
inline bool FIXTUREOPENWEAPONPLAN(GAMESTATE& game, WEAPONKIND kind, std::initializer_list<FIXTUREROUNDS> rounds) {
  if (!FIXTUREBEGINOPERATIONS(game)) {
    ADD_FAILURE() << "operations refused";
    return false;
  }
  bool begun = false;
  switch (kind) {
    case WEAPON_PULSER: begun = GAMEBEGINACTIVEPULSERFIRECONTROL(game); break;
    case WEAPON_DISRUPTOR: begun = GAMEBEGINACTIVEDISRUPTORFIRECONTROL(game); break;
    case WEAPON_PHOTON: begun = GAMEBEGINACTIVEPHOTONFIRECONTROL(game); break;
    case WEAPON_DRONE: begun = GAMEBEGINACTIVEDRONEFIRECONTROL(game); break;
    default: begun = GAMEBEGINACTIVEPLASMAFIRECONTROL(game); break;
  }
  if (!begun) {
    ADD_FAILURE() << "the plan did not open";
    return false;
  }
  for (const FIXTUREROUNDS& r : rounds)
    for (int64_t i = 0; i < r.ROUNDS; ++i)
      if (!GAMEALLOCATEACTIVEWEAPONROUNDWITHCONTACT(game, r.OBJECT, kind, r.CONTACTCLASS)) {
        ADD_FAILURE() << "round " << i << " at object " << r.OBJECT << " refused";
        return false;
      }
  return true;
}
