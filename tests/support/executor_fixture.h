// Test-only: a small operations match for command tests, the command each
// kind's tests start from, and the checks every executor test makes (a
// refusal leaves the match as it was apart from the per-command fields and
// adds no events; an accepted command ends with the closing event).
#pragma once
#include <gtest/gtest.h>

#include <memory>

#include "rules/rulesinternal.h"
#include "support/match_builder.h"
#include "support/wordsearch.h"

// Operations, sub-turn 0, Vega (ship 0, team 0, at the origin) acting:
//   slot 0 Vega     ship 0, team 0, sensors 1, tractor (limit 120) 4, transporter 4,
//                   impulse 4 (reach 20), warp 8 (two moves), pulsers 2, speed 10
//   slot 1 Altair   ship 1, team 1, at (60, 0)
//   slot 2 Rigel    ship 2, team 0, at (0, 50)
//   slot 3 an asteroid at (200, 0)
//   slot 4 a starbase of team 0 at (0, 300)
//   slot 5 an ion nebula at (500, 500)
//   slot 6 an asteroid at (1300, 0)
//   slot 7 an asteroid out of play at (20, 20)
inline std::unique_ptr<GAMESTATE> FIXTUREEXECUTORMATCH() {
  auto game = FIXTUREMATCH();
  FIXTUREADDSHIP(*game, FIXTURESHIP::CRUISER, 0, 0, 0, "Vega");
  FIXTUREADDSHIP(*game, FIXTURESHIP::CRUISER, 1, 60, 0, "Altair");
  FIXTUREADDSHIP(*game, FIXTURESHIP::CRUISER, 0, 0, 50, "Rigel");
  FIXTUREADDOBJECT(*game, WORLDKIND_ASTEROIDS, 200, 0, "Asteroids");
  FIXTUREADDOBJECT(*game, WORLDKIND_STARBASE, 0, 300, "Starbase");
  FIXTUREADDOBJECT(*game, WORLDKIND_IONNEBULA, 500, 500, "Ion Nebula");
  FIXTUREADDOBJECT(*game, WORLDKIND_ASTEROIDS, 1300, 0, "Far Asteroids");
  FIXTUREADDOBJECT(*game, WORLDKIND_ASTEROIDS, 20, 20, "Spent Asteroids");
  game->WORLD.OBJECTS[7].ACTIVE = 0;
  CLONESHIP& vega = game->SHIPS[0];
  EXPECT_TRUE(ENERGYASSIGN(vega.ENERGY, vega.SENSORBANK, 1));
  EXPECT_TRUE(ENERGYCONFIGURELIMITEDBANK(vega.ENERGY, vega.TRACTORBANK, vega.TRACTORCOST, 120));
  EXPECT_TRUE(ENERGYASSIGN(vega.ENERGY, vega.TRACTORBANK, 4));
  EXPECT_TRUE(ENERGYASSIGN(vega.ENERGY, vega.TRANSPORTERBANK, 4));
  EXPECT_TRUE(ENERGYASSIGN(vega.ENERGY, vega.IMPULSEBANK, 4));
  EXPECT_TRUE(ENERGYASSIGN(vega.ENERGY, vega.WARPBANK, 8));
  EXPECT_TRUE(ENERGYASSIGN(vega.ENERGY, vega.PULSERBANK, 2));
  EXPECT_TRUE(MOVEMENTINITIALIZE(vega.MOVEMENT, 10));
  EXPECT_TRUE(FIXTUREBEGINOPERATIONS(*game));
  return game;
}

// The same three ships in the allocation phase, Vega allocating.
inline std::unique_ptr<GAMESTATE> FIXTUREEXECUTORALLOCATION() {
  auto game = FIXTUREMATCH();
  FIXTUREADDSHIP(*game, FIXTURESHIP::CRUISER, 0, 0, 0, "Vega");
  FIXTUREADDSHIP(*game, FIXTURESHIP::CRUISER, 1, 60, 0, "Altair");
  FIXTUREADDSHIP(*game, FIXTURESHIP::CRUISER, 0, 0, 50, "Rigel");
  EXPECT_TRUE(OPERATIONSINITIALIZE(game->OPERATIONS, game->SHIPCOUNT));
  game->ALLOCATINGSHIP = 0;
  return game;
}

// Damage-control crews on Vega: 6 energy, a budget of 36, the warp drive at
// 40 and the deflectors at 30 percent damage.
inline void FIXTUREREPAIRCREW(GAMESTATE& game) {
  CLONESHIP& ship = game.SHIPS[0];
  ship.ENERGY.BANKS[ship.DAMCONBANK].ALLOCATED = 6;
  ship.REPAIR.BUDGET = 36;
  ship.CONDITION[WARPDRIVE].DAMAGE = 40;
  ship.CONDITION[DEFLECTORS].DAMAGE = 30;
  ship.DEFLECTOR.OPERATIONAL = 70;
  EXPECT_TRUE(DEVICECONDITIONSYNCHRONIZEREPAIRROSTER(ship.CONDITION, ship.REPAIR));
}

// A command of that kind from Vega at Altair that the fixture match accepts
// as it stands (the kinds of the allocation phase and the robot's aside).
inline GAMECOMMAND FIXTUREORDER(GAMECOMMANDKIND kind) {
  GAMECOMMAND c;
  GAMECOMMANDINITIALIZE(c, kind);
  c.SEQUENCE = 41;
  c.SHIP = 0;
  c.TARGET = 1;
  switch (kind) {
    case COMMAND_WARP: case COMMAND_IMPULSE: c.X = 10; break;
    case COMMAND_SCAN: c.VALUE1 = 1; break;
    case COMMAND_HAIL: c.VALUE1 = -1; break;
    case COMMAND_REPAIR: c.VALUE1 = 5; c.VALUE2 = REPAIR_DEFLECTORS; break;
    case COMMAND_WEAPON: c.VALUE1 = WEAPONKINDNUMBER(WEAPON_PULSER); c.VALUE2 = WEAPONACTION_BEGIN; break;
    case COMMAND_TRAININGHAZARD: c.VALUE1 = 1; break;
    case COMMAND_DEPLOY: c.VALUE1 = HAZARDKINDMINE; c.X = 30; c.Y = 40; break;
    case COMMAND_DAMCONTRANSFER: c.TARGET = 2; c.VALUE1 = 5; break;
    case COMMAND_TRACTOR: c.X = 70; c.Y = 10; break;
    default: break;
  }
  return c;
}

// The refusal leaves the match as it was but for the per-command fields, the
// result unaccepted with that code and message, and no event.
inline void FIXTUREEXPECTREFUSED(GAMESTATE& game, const GAMECOMMAND& command, GAMERESULTCODE code, const char* message,
                                 bool fromPeer = false) {
  auto expected = std::make_unique<GAMESTATE>(game);
  GAMECLEARPERCOMMANDFIELDS(*expected);
  GAMECOMMANDRESULT result;
  GAMEEVENTBATCH events;
  const bool accepted = fromPeer ? GAMEAPPLYCOMMANDFROMPEER(game, command, result, events, 0)
                                 : GAMEAPPLYCOMMAND(game, command, result, events, 0);
  EXPECT_FALSE(accepted);
  EXPECT_EQ(result.ACCEPTED, 0);
  EXPECT_EQ(result.CODE, code);
  EXPECT_EQ(result.MESSAGE.STR(), message);
  EXPECT_EQ(events.COUNT, 0);
  EXPECT_TRUE(GAMESTATEEQUAL(game, *expected)) << "a refused command changed the match";
}

// Accepted with that message; the batch ends with the closing event of the
// command's ship and target.
inline void FIXTUREEXPECTACCEPTED(GAMESTATE& game, const GAMECOMMAND& command, const char* message,
                                  GAMEEVENTBATCH& events, bool fromPeer = false) {
  GAMECOMMANDRESULT result;
  const bool accepted = fromPeer ? GAMEAPPLYCOMMANDFROMPEER(game, command, result, events, 0)
                                 : GAMEAPPLYCOMMAND(game, command, result, events, 0);
  EXPECT_TRUE(accepted) << result.MESSAGE.STR();
  EXPECT_EQ(result.ACCEPTED, 1);
  EXPECT_EQ(result.CODE, GAMERESULT_ACCEPTED);
  EXPECT_EQ(result.MESSAGE.STR(), message);
  ASSERT_GE(events.COUNT, 1);
  const GAMEEVENT& closing = events.EVENTS[events.COUNT - 1];
  EXPECT_EQ(closing.KIND, GAMEEVENT_COMMAND);
  EXPECT_EQ(closing.SHIP, command.SHIP);
  EXPECT_EQ(closing.TARGET, command.TARGET);
  EXPECT_EQ(closing.VALUE1, 0);
  EXPECT_EQ(closing.VALUE2, 0);
  EXPECT_EQ(closing.VALUE3, 0);
  for (int64_t i = 0; i < events.COUNT; ++i) EXPECT_EQ(events.EVENTS[i].SEQUENCE, command.SEQUENCE) << i;
}

inline void FIXTUREEXPECTEVENT(const GAMEEVENT& e, int64_t kind, int64_t ship, int64_t target, int64_t value1,
                               int64_t value2) {
  EXPECT_EQ(e.KIND, kind);
  EXPECT_EQ(e.SHIP, ship);
  EXPECT_EQ(e.TARGET, target);
  EXPECT_EQ(e.VALUE1, value1);
  EXPECT_EQ(e.VALUE2, value2);
}
