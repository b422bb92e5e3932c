// The local route under random orders: commands drawn from what the screens
// send (each caller's kind and argument pattern), applied one after another
// to real training, duel and robot fleet matches.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <random>

#include "client/operations/effectqueue.h"
#include "client/operations/noticequeue.h"
#include "client/operations/operationsstate.h"
#include "orderpathfakes.h"
#include "rules/rulesinternal.h"
#include "ships/setup.h"

namespace {

// One order as a screen would send it.
struct SCREENORDER {
  GAMECOMMANDKIND KIND = COMMAND_NONE;
  int64_t SHIP = -1, TARGET = -1, VALUE1 = 0, VALUE2 = 0;
  double X = 0, Y = 0;
  bool PLAN = false;
  GAMEREPAIRPLAN REPAIRPLAN;
};

constexpr size_t ORDERBYTES = 8;

// The screens' argument table, row by row, from a few bytes: mostly the
// acting or allocating ship and world objects of the match, now and then
// one out of range as a stale screen might send.
SCREENORDER decodeOrder(const GAMESTATE& game, const uint8_t* b) {
  SCREENORDER o;
  const int64_t acting = OPERATIONSGETACTIVEPARTICIPANT(game.OPERATIONS, game);
  const int64_t allocating = game.ALLOCATINGSHIP;
  const int64_t objects = game.WORLD.COUNT > 0 ? game.WORLD.COUNT : 1;
  const int64_t object = b[2] % 16 == 0 ? static_cast<int64_t>(b[2] / 16) - 2 : b[2] % objects;
  const int64_t someShip = b[3] % 8 == 0 ? game.SHIPCOUNT : b[3] % (game.SHIPCOUNT > 0 ? game.SHIPCOUNT : 1);
  // The rules take a move as the step from the ship, a click near it.
  const double x = (static_cast<double>(b[4]) - 128) / 4, y = (static_cast<double>(b[5]) - 128) / 4;
  switch (b[0] % 14) {
    case 0:  // movement click
      o.KIND = b[1] % 2 ? COMMAND_WARP : COMMAND_IMPULSE;
      o.SHIP = b[3] % 4 ? acting : someShip;
      o.X = x;
      o.Y = y;
      break;
    case 1:  // confirmation prompt
      o.KIND = b[1] % 2 ? COMMAND_RELINQUISH : COMMAND_SKIP;
      o.SHIP = b[3] % 4 ? acting : someShip;
      break;
    case 2: o.KIND = COMMAND_CONTINUE; break;  // turn completion
    case 3:                                     // energy screen
    case 4:
      o.KIND = COMMAND_ALLOCATE;
      o.SHIP = b[3] % 4 ? allocating : someShip;
      o.VALUE1 = b[6] % 20 - 1;
      o.VALUE2 = b[7] % 2 ? 1 : -1;
      break;
    case 5: {  // campaign action click
      static constexpr GAMECOMMANDKIND KINDS[] = {COMMAND_SCAN, COMMAND_HAIL, COMMAND_TOW, COMMAND_TRANSFER, COMMAND_DOCK};
      o.KIND = KINDS[b[1] % 5];
      o.TARGET = object;
      if (o.KIND == COMMAND_SCAN) o.VALUE1 = b[6] % 4;
      if (o.KIND == COMMAND_HAIL) o.VALUE1 = b[6] % 2 ? -1 : 1;
      break;
    }
    case 6: {  // damage control dialog
      o.KIND = COMMAND_REPAIR;
      o.SHIP = b[3] % 4 ? acting : someShip;
      o.PLAN = true;
      o.REPAIRPLAN.POINTS[b[6] % GAMEDEVICEKINDS] = b[7] % 4;
      o.VALUE1 = b[7] % 4 + (b[1] % 8 == 0 ? 1 : 0);  // now and then a total the plan does not add up to
      o.VALUE2 = REPAIR_BYPLAN;
      break;
    }
    case 7:  // weapon buttons and map clicks
    case 8:
      o.KIND = COMMAND_WEAPON;
      o.TARGET = b[1] % 3 ? object : -1;
      o.VALUE1 = b[6] % 6;  // 5 now and then
      o.VALUE2 = static_cast<int64_t>(b[7] % 5) - 1;
      break;
    case 9:
      o.KIND = COMMAND_FINISHALLOCATION;
      o.SHIP = b[3] % 4 ? allocating : someShip;
      break;
    case 10:  // the frame loop's robot turn
      o.KIND = COMMAND_ROBOT;
      o.SHIP = acting;
      break;
    case 11:  // deployment click
      o.KIND = COMMAND_DEPLOY;
      o.X = x;
      o.Y = y;
      o.VALUE1 = b[6] % 2 ? 1 : 2;
      break;
    case 12:  // transporter team click, tractor destination click
      o.KIND = b[1] % 3 == 0 ? COMMAND_TRACTOR : (b[1] % 3 == 1 ? COMMAND_DAMCONTRANSFER : COMMAND_SABOTAGE);
      o.TARGET = object;
      o.VALUE1 = o.KIND == COMMAND_TRACTOR ? 0 : b[6] % 4;
      o.X = x;
      o.Y = y;
      break;
    default:  // the energy screen's self-destruct, campaigns only, but the rules decide
      o.KIND = COMMAND_FINISHSELFDESTRUCT;
      o.SHIP = b[3] % 4 ? allocating : someShip;
      break;
  }
  return o;
}

std::unique_ptr<GAMESTATE> startingMatch(int which) {
  auto game = std::make_unique<GAMESTATE>();
  switch (which) {
    case 0: EXPECT_TRUE(GAMEINITIALIZETRAINING(*game)); break;
    case 1: EXPECT_TRUE(GAMEINITIALIZELOCALDUEL(*game)); break;
    case 2: {  // the duel put into operations with power in the first ship's drives
      EXPECT_TRUE(GAMEINITIALIZELOCALDUEL(*game));
      CLONESHIP& one = game->SHIPS[0];
      for (const int64_t bank : {one.SENSORBANK, one.WARPBANK, one.IMPULSEBANK})
        if (bank >= 0) {
          EXPECT_TRUE(ENERGYASSIGN(one.ENERGY, bank, one.ENERGY.BANKS[bank].REQUIRED * 2));
        }
      EXPECT_TRUE(MOVEMENTINITIALIZE(one.MOVEMENT, 10));
      EXPECT_TRUE(OPERATIONSBEGIN(game->OPERATIONS, *game));
      break;
    }
    case 3:  // the duel with earlier-game class codes: seeded commits and robot turns
      EXPECT_TRUE(GAMEINITIALIZELOCALDUEL(*game));
      for (int64_t s = 0; s < game->SHIPCOUNT; ++s) EXPECT_TRUE(game->SHIPS[s].CLASSCODE.SET("FBB"));
      EXPECT_TRUE(OPERATIONSBEGIN(game->OPERATIONS, *game));
      break;
    default: EXPECT_TRUE(MATCHSETUPROBOTFLEET(*game, 4, 2, 77)); break;
  }
  return game;
}

class OrderPathProperty : public OrderPathTest {};

TEST_F(OrderPathProperty, RefusalsChangeNothingAndAcceptancesCountOnce) {
  std::mt19937 bytes(20261216);
  int64_t accepted = 0, refused = 0;
  bool kindsAccepted[GAMECOMMANDKINDNUMBER(GAMECOMMANDKINDS) + 1] = {};
  for (int run = 0; run < 100; ++run) {
    auto game = startingMatch(run % 5);
    OPERATIONSPRESENTATIONQUEUESCLEAR();
    sequence = run;
    for (int step = 0; step < 60; ++step) {
      uint8_t b[ORDERBYTES];
      for (uint8_t& x : b) x = static_cast<uint8_t>(bytes());
      ORDERPATHFAKES::NOW = b[4] * 300.0 + b[5] / 256.0;  // a different time of day for every order
      const SCREENORDER o = decodeOrder(*game, b);
      auto expected = std::make_unique<GAMESTATE>(*game);
      GAMECLEARPERCOMMANDFIELDS(*expected);
      const OPERATIONSTACTICALEFFECTQUEUE effects = OPERATIONSSTATE.OPERATIONSTACTICALEFFECTS;
      const OPERATIONSCRITICALNOTICEQUEUE notices = OPERATIONSSTATE.OPERATIONSCRITICALNOTICES;
      const int64_t before = sequence;
      status = "unchanged";
      const bool ok = APPLYCLIENTCOMMAND(*game, {o.KIND, o.SHIP, o.X, o.Y, o.TARGET, o.VALUE1, o.VALUE2}, status,
                                         sequence, o.PLAN ? &o.REPAIRPLAN : nullptr);
      SCOPED_TRACE(::testing::Message() << "run " << run << ", step " << step << ", kind " << GAMECOMMANDKINDNUMBER(o.KIND) << ": "
                                        << status);
      if (ok) {
        ++accepted;
        kindsAccepted[GAMECOMMANDKINDNUMBER(o.KIND)] = true;
        ASSERT_EQ(sequence, before + 1);
        ASSERT_EQ(status, "unchanged");  // outside a campaign the caller writes its own texts
      } else {
        ++refused;
        ASSERT_EQ(sequence, before);
        ASSERT_NE(status, "unchanged");  // the rules' message
        ASSERT_EQ(std::memcmp(&effects, &OPERATIONSSTATE.OPERATIONSTACTICALEFFECTS, sizeof effects), 0);
        ASSERT_EQ(std::memcmp(&notices, &OPERATIONSSTATE.OPERATIONSCRITICALNOTICES, sizeof notices), 0);
        // A robot keeps the actions it completed before the one that failed.
        if (o.KIND != COMMAND_ROBOT) {
          ASSERT_TRUE(GAMESTATEEQUAL(*game, *expected));
        }
      }
      ASSERT_TRUE(OPERATIONSSTATE.OPERATIONSTACTICALEFFECTS.COUNT >= 0 &&
                  OPERATIONSSTATE.OPERATIONSTACTICALEFFECTS.COUNT <= 30);
      ASSERT_TRUE(OPERATIONSSTATE.OPERATIONSCRITICALNOTICES.COUNT >= 0 &&
                  OPERATIONSSTATE.OPERATIONSCRITICALNOTICES.COUNT <= 30);
    }
  }
  // The orders must reach the rules' branches, not stop at the first checks.
  EXPECT_GT(accepted, 300);
  EXPECT_GT(refused, 300);
  for (const GAMECOMMANDKIND kind :
       {COMMAND_WARP, COMMAND_RELINQUISH, COMMAND_SKIP, COMMAND_CONTINUE, COMMAND_ALLOCATE, COMMAND_SCAN, COMMAND_HAIL,
        COMMAND_WEAPON, COMMAND_FINISHALLOCATION, COMMAND_ROBOT, COMMAND_IMPULSE, COMMAND_DEPLOY,
        COMMAND_FINISHSELFDESTRUCT})
    EXPECT_TRUE(kindsAccepted[GAMECOMMANDKINDNUMBER(kind)])
        << "no order of kind " << GAMECOMMANDKINDNUMBER(kind) << " was accepted";
}

}  // namespace
