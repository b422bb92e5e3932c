// Test-only: a whole match played by commands alone, shared by the
// whole-match tests and the golden replay that the clang build runs too (so
// it uses no test framework). A human cruiser and a robot cruiser of team 0
// face two robot cruisers of team 1, each pair 75 apart, within every
// pulser's reach. The human's orders come from a fixed script: in allocation
// it powers its sensors, raises its deflectors, then its pulsers, a step at a
// time, and finishes; in operations it fires every pulser round it has at
// the nearest enemy ship, once a sub-turn, and hands its sub-turn on. The
// match runner adds the continue of every turn and the robot command of
// every robot sub-turn. support/goldenmatch.h plays it and records every
// command applied, so the same list can be replayed on a fresh match.
#pragma once
#include <cmath>
#include <cstdint>
#include <memory>

#include "rules/rulesinternal.h"
#include "support/robotmatch.h"

constexpr uint32_t GOLDENREPLAYSEED = 0x07CF2A11u;
constexpr int64_t WHOLEMATCHTURNLIMIT = 150;

// The four cruisers, waiting for the continue of their first turn. Robots
// plan only for ships of a known class, so all four are of class K.
inline std::unique_ptr<GAMESTATE> WHOLEMATCHSETUP(uint32_t seed) {
  struct PLACE { double X, Y; int64_t TEAM; bool ROBOT; const char* NAME; };
  static const PLACE places[] = {
      {0, 0, 0, false, "Resolute"}, {0, 150, 0, true, "Vigilant"},
      {75, 0, 1, true, "Kestrel"},  {75, 150, 1, true, "Merlin"},
  };
  auto game = FIXTUREMATCH();
  for (const PLACE& p : places) {
    const int64_t ship = FIXTUREADDSHIP(*game, FIXTURESHIP::CRUISER, p.TEAM, p.X, p.Y, p.NAME);
    if (ship < 0) return nullptr;
    game->SHIPS[ship].ROBOT = p.ROBOT ? VDTRUE : VDFALSE;
    // The class is the ship's and its world slot's alike.
    game->SHIPS[ship].CLASSCHAR = 'K';
    game->CLASSCHAR[game->SHIPS[ship].WORLDOBJECT] = 'K';
  }
  if (!FIXTUREAWAITFIRSTTURN(*game, seed)) return nullptr;
  return game;
}

// A step up of the bank that the executor will accept: tried on a copy of
// the pool, which is all the step looks at.
inline bool WHOLEMATCHCANRAISE(const CLONESHIP& ship, int64_t bank, int64_t below) {
  if (bank < 0 || bank >= ship.ENERGY.BANKCOUNT || ship.ENERGY.BANKS[bank].ALLOCATED >= below) return false;
  ENERGYPOOL pool = ship.ENERGY;
  return ENERGYADJUSTCONFIGUREDBANK(pool, bank, 1);
}

// The world slot of the nearest enemy ship in play, -1 when none is left.
inline int64_t WHOLEMATCHNEARESTENEMY(const GAMESTATE& game, int64_t ship) {
  const WORLDOBJECT& own = game.WORLD.OBJECTS[game.SHIPS[ship].WORLDOBJECT];
  int64_t best = -1;
  double nearest = INFINITY;
  for (int64_t i = 0; i < game.SHIPCOUNT; ++i) {
    const int64_t slot = game.SHIPS[i].WORLDOBJECT;
    if (i == ship || !GAMEISSHIPACTIVE(game, i) || game.TEAM[slot] == game.TEAM[game.SHIPS[ship].WORLDOBJECT]) continue;
    const double d = WORLDDISTANCE(own, game.WORLD.OBJECTS[slot]);
    if (d < nearest) {
      nearest = d;
      best = slot;
    }
  }
  return best;
}

// What the script remembers: the sub-turn its pulsers last fired in (the
// pulsers fire once a sub-turn), forgotten in every allocation.
struct WHOLEMATCHSCRIPT {
  int64_t FIREDSUBTURN = -1;
};

// The human's script (a match-runner hook; the context is a WHOLEMATCHSCRIPT).
inline bool WHOLEMATCHHUMAN(const GAMESTATE& game, int64_t ship, void* context, GAMECOMMAND& command) {
  WHOLEMATCHSCRIPT& script = *static_cast<WHOLEMATCHSCRIPT*>(context);
  const CLONESHIP& s = game.SHIPS[ship];
  if (game.PHASE == PHASE_ALLOCATION) {
    script.FIREDSUBTURN = -1;
    command.KIND = COMMAND_ALLOCATE;
    command.VALUE2 = 1;
    if (WHOLEMATCHCANRAISE(s, s.SENSORBANK, 1)) {
      command.VALUE1 = s.SENSORBANK;
    } else if (WHOLEMATCHCANRAISE(s, s.DEFLECTORBANK, 6)) {
      command.VALUE1 = s.DEFLECTORBANK;
    } else if (WHOLEMATCHCANRAISE(s, s.PULSERBANK, 8)) {
      command.VALUE1 = s.PULSERBANK;
    } else {
      command.KIND = COMMAND_FINISHALLOCATION;
      command.VALUE1 = 0;
      command.VALUE2 = 0;
    }
    return true;
  }
  const FIRECONTROLRECORD& plan = s.FIRECONTROL[FIRECONTROLPLAN_PULSER];
  const int64_t enemy = WHOLEMATCHNEARESTENEMY(game, ship);
  command.KIND = COMMAND_WEAPON;
  command.VALUE1 = WEAPONKINDNUMBER(WEAPON_PULSER);
  if (plan.OPEN != 0) {
    // Every round at the enemy, then the commit.
    const bool more = enemy >= 0 && FIRECONTROLASSIGNEDROUNDS(plan) < GAMEPULSERROUNDSAVAILABLE(game, ship);
    command.TARGET = more ? enemy : -1;
    command.VALUE2 = more ? 1 : 0;
    if (!more) script.FIREDSUBTURN = game.SUBTURN;
    return true;
  }
  if (enemy >= 0 && GAMEPULSERROUNDSAVAILABLE(game, ship) > 0 && script.FIREDSUBTURN != game.SUBTURN) {
    command.VALUE2 = 2;  // begin
    return true;
  }
  command.KIND = COMMAND_RELINQUISH;
  command.VALUE1 = 0;
  return true;
}
