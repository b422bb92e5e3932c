#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "rules/rules.h"
#include "ships/setup.h"
#include "support/executor_fixture.h"
#include "support/match_builder.h"

namespace {
using SETUP = std::function<void(GAMESTATE&, GAMECOMMAND&)>;

// One refusal: the command of `kind` from the acting Vega, changed by setup.
struct REFUSAL {
  const char* what;
  int64_t kind;
  SETUP setup;
  int64_t code;
  const char* message;
};

void runRefusals(const std::vector<REFUSAL>& rows) {
  for (const REFUSAL& r : rows) {
    SCOPED_TRACE(r.what);
    auto game = FIXTUREEXECUTORMATCH();
    GAMECOMMAND command = FIXTUREORDER(r.kind);
    r.setup(*game, command);
    FIXTUREEXPECTREFUSED(*game, command, r.code, r.message);
  }
}

void none(GAMESTATE&, GAMECOMMAND&) {}
}  // namespace

TEST(Executor, StartOfEveryCommandClearsTheGatheredFields) {
  auto game = FIXTUREEXECUTORMATCH();
  GAMERECORDTACTICALEFFECT(*game, 1, 0, 1, 5, 0, 0, 0);
  GAMERECORDCRITICALNOTICE(*game, 1, 0, 2, 3, 0);
  game->PLAYERKILLMASK = 5;
  game->PLAYERSELFDESTRUCTMASK = 6;
  game->CAMPAIGNHITS[0] = CAMPAIGNHIT{2, 4, 1};
  game->CAMPAIGNHITS[1] = CAMPAIGNHIT{3, 5, 2};
  GAMECOMMAND command = FIXTUREORDER(0);
  GAMECOMMANDRESULT result;
  GAMEEVENTBATCH events;
  EXPECT_FALSE(GAMEAPPLYCOMMAND(*game, command, result, events, 0));
  EXPECT_EQ(result.CODE, 1);
  EXPECT_EQ(events.COUNT, 0);
  EXPECT_EQ(game->TACTICALEFFECTS.COUNT, 0);
  EXPECT_EQ(game->TACTICALEFFECTS.EFFECTS[0].SOURCE, -1);
  EXPECT_EQ(game->CRITICALNOTICES.COUNT, 0);
  EXPECT_EQ(game->CRITICALNOTICES.NOTICES[0].OBJECT, -1);
  EXPECT_EQ(game->PLAYERKILLMASK, 0);
  EXPECT_EQ(game->PLAYERSELFDESTRUCTMASK, 0);
  EXPECT_EQ(game->CAMPAIGNHITS[0].COUNT, 0);
  EXPECT_EQ(game->CAMPAIGNHITS[1].COUNT, 0);
  EXPECT_EQ(game->CAMPAIGNHITS[0].ATTACKER, 4) << "attacker and victim stay for the campaign";
  EXPECT_EQ(game->CAMPAIGNHITS[1].VICTIM, 2);
}

TEST(Executor, GeneralChecks) {
  runRefusals({
      {"kind 0", 0, none, 1, "The command kind is not recognized."},
      {"kind 22", 22, none, 1, "The command kind is not recognized."},
      {"a huge kind", std::numeric_limits<int64_t>::max(), none, 1, "The command kind is not recognized."},
      {"seed marker 1", 6, [](GAMESTATE&, GAMECOMMAND& c) { c.SEEDMARKER = 1; }, 4,
       "The resolver random seed marker is invalid."},
      {"seed marker -2", 6, [](GAMESTATE&, GAMECOMMAND& c) { c.SEEDMARKER = -2; }, 4,
       "The resolver random seed marker is invalid."},
      {"seed marker -1 on an energy step", 5, [](GAMESTATE&, GAMECOMMAND& c) { c.SEEDMARKER = -1; }, 4,
       "This command does not use a resolver random seed."},
      {"seed marker -1 on a warp move", 1, [](GAMESTATE&, GAMECOMMAND& c) { c.SEEDMARKER = -1; }, 4,
       "This command does not use a resolver random seed."},
      {"slot 8", 6, [](GAMESTATE&, GAMECOMMAND& c) { c.SLOT = 8; }, 4,
       "The player slot is outside the bounded team range."},
      {"slot -1", 6, [](GAMESTATE&, GAMECOMMAND& c) { c.SLOT = -1; }, 4,
       "The player slot is outside the bounded team range."},
      {"stamped with the allocation phase during operations", 1, [](GAMESTATE&, GAMECOMMAND& c) { c.PHASE = 0; },
       2, "The command is not valid in the current phase."},
      {"stamped with phase 7", 6, [](GAMESTATE&, GAMECOMMAND& c) { c.PHASE = 7; }, 2,
       "The command is not valid in the current phase."},
  });
}

// Two faults in one command: the check that comes first decides.
TEST(Executor, ValidationOrder) {
  runRefusals({
      {"kind before seed marker", 0, [](GAMESTATE&, GAMECOMMAND& c) { c.SEEDMARKER = 1; }, 1,
       "The command kind is not recognized."},
      {"seed marker before slot", 6, [](GAMESTATE&, GAMECOMMAND& c) { c.SEEDMARKER = 1; c.SLOT = 8; }, 4,
       "The resolver random seed marker is invalid."},
      {"unused seed before slot", 6, [](GAMESTATE&, GAMECOMMAND& c) { c.SEEDMARKER = -1; c.SLOT = 8; }, 4,
       "This command does not use a resolver random seed."},
      {"slot before phase", 6, [](GAMESTATE&, GAMECOMMAND& c) { c.SLOT = 8; c.PHASE = 0; }, 4,
       "The player slot is outside the bounded team range."},
      {"command phase before the kind's phase", 1, [](GAMESTATE& g, GAMECOMMAND& c) { g.PHASE = 0; c.PHASE = 1; },
       2, "The command is not valid in the current phase."},
      {"the kind's phase before the ship", 1, [](GAMESTATE& g, GAMECOMMAND& c) { g.PHASE = 0; c.SHIP = 1; }, 2,
       "Movement requires Operations."},
      {"ship before the delta", 1, [](GAMESTATE&, GAMECOMMAND& c) { c.SHIP = 1; c.X = 0; }, 3,
       "The selected ship is not the active participant."},
      {"delta before range", 16, [](GAMESTATE& g, GAMECOMMAND& c) { c.X = 0; g.SHIPS[0].IMPULSEBANK = -1; }, 4,
       "Maneuver movement requires a non-zero destination delta."},
      {"scan target before range", 6, [](GAMESTATE&, GAMECOMMAND& c) { c.TARGET = 7; c.VALUE1 = 4; }, 4,
       "A scan requires a valid target and stage one through three."},
      {"scan range before power", 6,
       [](GAMESTATE& g, GAMECOMMAND& c) { c.TARGET = 6; g.SHIPS[0].SENSORBANK = -1; }, 4,
       "The survey target is outside array range."},
      {"scan power before order", 6,
       [](GAMESTATE& g, GAMECOMMAND& c) { c.VALUE1 = 3; g.SHIPS[0].SENSORBANK = -1; }, 6,
       "The survey array is not powered."},
      {"hail reach before choice bounds", 7, [](GAMESTATE&, GAMECOMMAND& c) { c.TARGET = 6; c.VALUE1 = 9; }, 6,
       "The communications array cannot reach that contact."},
      {"hail target before reach", 7, [](GAMESTATE&, GAMECOMMAND& c) { c.TARGET = 5; }, 4,
       "A hail requires a valid contact."},
      {"tow target before lock", 8, [](GAMESTATE&, GAMECOMMAND& c) { c.TARGET = 30; }, 4,
       "A tow requires a valid contact."},
      {"repair ship and points share a refusal", 10, [](GAMESTATE&, GAMECOMMAND& c) { c.SHIP = 2; c.VALUE2 = 9; }, 4,
       "A repair requires the active ship and positive points."},
      {"repair points before mode", 10, [](GAMESTATE&, GAMECOMMAND& c) { c.VALUE1 = 0; c.VALUE2 = 9; }, 4,
       "A repair requires the active ship and positive points."},
      {"weapon kind before the seed", 11, [](GAMESTATE&, GAMECOMMAND& c) { c.VALUE1 = 5; c.SEEDMARKER = -1; }, 4,
       "The weapon kind is not recognized."},
      {"weapon seed before the action", 11, [](GAMESTATE&, GAMECOMMAND& c) { c.VALUE2 = 7; c.SEEDMARKER = -1; },
       4, "The resolver seed does not apply to this weapon action."},
      {"dock ship before port kind", 12, [](GAMESTATE&, GAMECOMMAND& c) { c.SHIP = 1; c.TARGET = 3; }, 4,
       "Docking requires an active ship and valid port."},
      {"training hazard ship before points", 15, [](GAMESTATE&, GAMECOMMAND& c) { c.SHIP = 1; c.VALUE1 = 2; }, 4,
       "The training hazard must apply one point to the active ship."},
      {"deployment kind before the rules", 17, [](GAMESTATE& g, GAMECOMMAND& c) { c.VALUE1 = 3; g.SHIPS[0].DEPLOYSTOCK = 0; },
       4, "The environmental deployment kind is not recognized."},
      {"repair-team target before the rules", 18, [](GAMESTATE&, GAMECOMMAND& c) { c.VALUE1 = 0; }, 4,
       "Repair-team transfer requires a target and positive capacity."},
      {"sabotage ship before target", 19, [](GAMESTATE&, GAMECOMMAND& c) { c.SHIP = 1; c.TARGET = 8; }, 3,
       "The selected ship is not the active participant."},
      {"tractor target before destination", 20,
       [](GAMESTATE&, GAMECOMMAND& c) { c.TARGET = 8; c.X = std::nan(""); }, 4,
       "Tractor movement requires a valid contact."},
  });
}

TEST(Executor, PhaseAndShipOfEveryOperationsKind) {
  struct Case { int64_t kind; const char* phase; int64_t notActiveCode; const char* notActive; };
  const Case cases[] = {
      {1, "Movement requires Operations.", 3, "The selected ship is not the active participant."},
      {6, "Science scans require Operations.", 3, "The selected ship is not the active participant."},
      {7, "Communications require Operations.", 3, "The selected ship is not the active participant."},
      {8, "Towing requires Operations.", 3, "The selected ship is not the active participant."},
      {9, "Transfers require Operations.", 3, "The selected ship is not the active participant."},
      {10, "Repairs require Operations.", 4, "A repair requires the active ship and positive points."},
      {11, "Weapon planning requires Operations.", 3, "The selected ship is not the active participant."},
      {12, "Docking requires Operations.", 4, "Docking requires an active ship and valid port."},
      {15, "Hazard resolution requires Operations.", 4, "The training hazard must apply one point to the active ship."},
      {16, "Maneuver movement requires Operations.", 3, "The selected ship is not the active participant."},
      {17, "Environmental deployment requires Operations.", 3, "The selected ship is not the active participant."},
      {18, "Repair-team transfer requires Operations.", 3, "The selected ship is not the active participant."},
      {19, "Transporter sabotage requires Operations.", 3, "The selected ship is not the active participant."},
      {20, "Tractor movement requires Operations.", 3, "The selected ship is not the active participant."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    {
      auto game = FIXTUREEXECUTORMATCH();
      game->PHASE = 0;  // a command of phase -1 reaches the kind's own test
      FIXTUREEXPECTREFUSED(*game, FIXTUREORDER(c.kind), 2, c.phase);
    }
    const std::function<void(GAMESTATE&, GAMECOMMAND&)> notActive[] = {
        [](GAMESTATE&, GAMECOMMAND& o) { o.SHIP = 1; },   // in play but not acting
        [](GAMESTATE&, GAMECOMMAND& o) { o.SHIP = -1; },  // a fresh command's ship
        [](GAMESTATE&, GAMECOMMAND& o) { o.SHIP = 30; },
        [](GAMESTATE& g, GAMECOMMAND&) { g.WORLD.OBJECTS[0].ACTIVE = 0; },  // acting, but out of play
    };
    for (const auto& change : notActive) {
      auto game = FIXTUREEXECUTORMATCH();
      GAMECOMMAND command = FIXTUREORDER(c.kind);
      change(*game, command);
      FIXTUREEXPECTREFUSED(*game, command, c.notActiveCode, c.notActive);
    }
  }
}

TEST(Executor, WarpAndImpulseMovement) {
  struct Case {
    const char* what;
    int64_t kind;
    double x, y;
    bool ok;
    int64_t code;
    const char* message;
    int64_t distance;
  };
  const Case cases[] = {
      {"a warp of length 39.9 reports 39", 1, 39.9, 0, true, 0, "Command accepted.", 39},
      {"a diagonal warp of exactly 40", 1, 24, -32, true, 0, "Command accepted.", 40},
      {"Y of 0.0000005 is no delta", 1, 0, 0.0000005, false, 4, "Movement requires a non-zero destination delta.", 0},
      {"Y of 0.000001 is a delta", 1, 0, 0.000001, true, 0, "Command accepted.", 0},
      {"beyond the step of 40", 1, 40.5, 0, false, 4, "The movement destination is outside the available range.", 0},
      {"not a number", 1, std::nan(""), 0, false, 4, "The movement destination is outside the available range.", 0},
      {"an impulse of 20", 16, 0, -20, true, 0, "Command accepted.", 20},
      {"an impulse beyond its reach of 20", 16, 0, 20.5, false, 4,
       "The maneuver destination is outside the available range.", 0},
      {"no impulse delta", 16, -0.0000009, 0.0000009, false, 4,
       "Maneuver movement requires a non-zero destination delta.", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto game = FIXTUREEXECUTORMATCH();
    GAMECOMMAND command = FIXTUREORDER(c.kind);
    command.X = c.x;
    command.Y = c.y;
    if (!c.ok) {
      FIXTUREEXPECTREFUSED(*game, command, c.code, c.message);
      continue;
    }
    GAMEEVENTBATCH events;
    FIXTUREEXPECTACCEPTED(*game, command, "Command accepted.", events);
    ASSERT_EQ(events.COUNT, 2);
    FIXTUREEXPECTEVENT(events.EVENTS[0], 2, 0, -1, c.kind == 16 ? 1 : 0, c.distance);
    EXPECT_DOUBLE_EQ(game->WORLD.OBJECTS[0].X, c.x);
  }
}

TEST(Executor, MovementTheRulesRefuse) {
  runRefusals({
      {"no warp action left", 1, [](GAMESTATE& g, GAMECOMMAND&) { g.SHIPS[0].MOVEMENT.ACTIONSLEFT = 0; }, 4,
       "The movement destination is outside the available range."},
      {"a warp already made this sub-turn", 1,
       [](GAMESTATE& g, GAMECOMMAND&) { g.SHIPS[0].MOVEMENT.LASTWARPSUBTURN = g.SUBTURN; }, 6,
       "The simulation rejected the movement."},
      {"no impulse bank", 16, [](GAMESTATE& g, GAMECOMMAND&) { g.SHIPS[0].IMPULSEBANK = -1; }, 4,
       "The maneuver destination is outside the available range."},
      {"an impulse already made this sub-turn", 16,
       [](GAMESTATE& g, GAMECOMMAND&) { g.SHIPS[0].MOVEMENT.LASTIMPULSESUBTURN = g.SUBTURN; }, 6,
       "The simulation rejected the maneuver movement."},
  });
}

TEST(Executor, EnergyStep) {
  auto game = FIXTUREEXECUTORALLOCATION();
  GAMECOMMAND step = FIXTUREORDER(5);
  step.VALUE1 = game->SHIPS[0].SENSORBANK;
  step.VALUE2 = 1;
  GAMEEVENTBATCH events;
  FIXTUREEXPECTACCEPTED(*game, step, "Command accepted.", events);
  ASSERT_EQ(events.COUNT, 2);
  FIXTUREEXPECTEVENT(events.EVENTS[0], 17, 0, -1, step.VALUE1, 1);
  EXPECT_EQ(game->SHIPS[0].ENERGY.BANKS[step.VALUE1].ALLOCATED, 1);

  const std::function<void(GAMESTATE&, GAMECOMMAND&)> faults[] = {
      [](GAMESTATE& g, GAMECOMMAND&) { g.PHASE = 1; },
      [](GAMESTATE&, GAMECOMMAND& c) { c.SHIP = 1; },
      [](GAMESTATE& g, GAMECOMMAND& c) { g.ALLOCATINGSHIP = -1; c.SHIP = -1; },  // nobody allocates
      [](GAMESTATE&, GAMECOMMAND& c) { c.VALUE1 = 63; },
      [](GAMESTATE&, GAMECOMMAND& c) { c.VALUE2 = 2; },
  };
  const int64_t codes[] = {2, 3, 3, 6, 6};
  const char* messages[] = {"Energy allocation requires the allocation phase.",
                            "The selected ship is not allocating energy.",
                            "The selected ship is not allocating energy.",
                            "The simulation rejected the energy allocation.",
                            "The simulation rejected the energy allocation."};
  for (int i = 0; i < 5; ++i) {
    SCOPED_TRACE(i);
    auto fresh = FIXTUREEXECUTORALLOCATION();
    GAMECOMMAND command = step;
    faults[i](*fresh, command);
    FIXTUREEXPECTREFUSED(*fresh, command, codes[i], messages[i]);
  }
}

TEST(Executor, ScanStagesAdvanceInOrder) {
  auto game = FIXTUREEXECUTORMATCH();
  game->SCANLIMIT[1] = 3;
  GAMECOMMAND scan = FIXTUREORDER(6);
  scan.SLOT = 3;  // the stages are the team's own
  scan.VALUE1 = 2;
  FIXTUREEXPECTREFUSED(*game, scan, 4, "Scan stages must advance in order.");
  for (int64_t stage = 1; stage <= 3; ++stage) {
    SCOPED_TRACE(stage);
    scan.VALUE1 = stage;
    GAMEEVENTBATCH events;
    FIXTUREEXPECTACCEPTED(*game, scan, "Command accepted.", events);
    EXPECT_EQ(game->SCANSTAGE[3 * GAMEMAXOBJECTS + 1], stage);
    EXPECT_EQ(game->SCANSTAGE[0 * GAMEMAXOBJECTS + 1], 0);
    FIXTUREEXPECTEVENT(events.EVENTS[0], 6, 0, 1, stage, 0);
    if (stage < 3) {
      EXPECT_EQ(events.COUNT, 2);
    } else {
      ASSERT_EQ(events.COUNT, 3);
      FIXTUREEXPECTEVENT(events.EVENTS[1], 7, 0, 1, 3, 0);
    }
  }
  FIXTUREEXPECTREFUSED(*game, scan, 4, "Scan stages must advance in order.");
  EXPECT_EQ(game->SHIPS[0].ENERGY.BANKS[game->SHIPS[0].SENSORBANK].ALLOCATED, 1) << "a scan uses no energy";
}

TEST(Executor, ScanLimitsAndRange) {
  struct Case { const char* what; int64_t limit; double distance; int64_t stage; bool ok; bool complete; const char* message; };
  const Case cases[] = {
      {"limit 0 completes at stage 1", 0, 100, 1, true, true, "Command accepted."},
      {"limit 7 counts as 3", 7, 100, 1, true, false, "Command accepted."},
      {"exactly 1200 units is in range", 2, 1200, 1, true, false, "Command accepted."},
      {"1200.001 units is not", 2, 1200.001, 1, false, false, "The survey target is outside array range."},
      {"stage 0", 2, 100, 0, false, false, "A scan requires a valid target and stage one through three."},
      {"stage 4", 2, 100, 4, false, false, "A scan requires a valid target and stage one through three."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto game = FIXTUREEXECUTORMATCH();
    game->SCANLIMIT[3] = static_cast<uint8_t>(c.limit);
    game->WORLD.OBJECTS[3].X = c.distance;
    GAMECOMMAND scan = FIXTUREORDER(6);
    scan.TARGET = 3;
    scan.VALUE1 = c.stage;
    if (!c.ok) {
      FIXTUREEXPECTREFUSED(*game, scan, 4, c.message);
      continue;
    }
    GAMEEVENTBATCH events;
    FIXTUREEXPECTACCEPTED(*game, scan, c.message, events);
    EXPECT_EQ(events.COUNT, c.complete ? 3 : 2);
  }
  runRefusals({
      {"an unpowered sensor bank", 6,
       [](GAMESTATE& g, GAMECOMMAND&) { g.SHIPS[0].ENERGY.BANKS[g.SHIPS[0].SENSORBANK].ALLOCATED = 0; }, 6,
       "The survey array is not powered."},
      {"a static hazard", 6, [](GAMESTATE&, GAMECOMMAND& c) { c.TARGET = 5; }, 4,
       "A scan requires a valid target and stage one through three."},
      {"an inactive slot", 6, [](GAMESTATE&, GAMECOMMAND& c) { c.TARGET = 7; }, 4,
       "A scan requires a valid target and stage one through three."},
      {"a slot beyond the world count", 6, [](GAMESTATE&, GAMECOMMAND& c) { c.TARGET = 8; }, 4,
       "A scan requires a valid target and stage one through three."},
      {"a kind outside the table", 6, [](GAMESTATE& g, GAMECOMMAND&) { g.WORLD.OBJECTS[1].KIND = 12; }, 4,
       "A scan requires a valid target and stage one through three."},
  });
}

TEST(Executor, HailsAndDialogueChoices) {
  auto game = FIXTUREEXECUTORMATCH();
  GAMECOMMAND choice = FIXTUREORDER(7);
  choice.SLOT = 2;
  choice.VALUE1 = 2;
  FIXTUREEXPECTREFUSED(*game, choice, 6, "A dialogue choice requires an open session with that contact.");
  GAMECOMMAND hail = choice;
  hail.VALUE1 = -1;
  GAMEEVENTBATCH events;
  FIXTUREEXPECTACCEPTED(*game, hail, "Command accepted.", events);
  EXPECT_EQ(game->HAIL[2], 1);
  ASSERT_EQ(events.COUNT, 2);
  FIXTUREEXPECTEVENT(events.EVENTS[0], 8, 0, 1, 1, 0);
  FIXTUREEXPECTACCEPTED(*game, choice, "Command accepted.", events);
  EXPECT_EQ(game->CHOICE[2], 2);
  FIXTUREEXPECTEVENT(events.EVENTS[0], 9, 0, 1, 2, 0);
  // Hailing another contact replaces the session.
  hail.TARGET = 3;
  FIXTUREEXPECTACCEPTED(*game, hail, "Command accepted.", events);
  EXPECT_EQ(game->HAIL[2], 3);
  FIXTUREEXPECTREFUSED(*game, choice, 6, "A dialogue choice requires an open session with that contact.");
  runRefusals({
      {"a choice of 4", 7, [](GAMESTATE&, GAMECOMMAND& c) { c.VALUE1 = 4; }, 4,
       "The dialogue choice is outside the bounded range."},
      {"a choice of -2", 7, [](GAMESTATE&, GAMECOMMAND& c) { c.VALUE1 = -2; }, 4,
       "The dialogue choice is outside the bounded range."},
      {"a contact 1300 units away", 7, [](GAMESTATE&, GAMECOMMAND& c) { c.TARGET = 6; }, 6,
       "The communications array cannot reach that contact."},
      {"an unpowered array", 7,
       [](GAMESTATE& g, GAMECOMMAND&) { g.SHIPS[0].ENERGY.BANKS[g.SHIPS[0].SENSORBANK].ALLOCATED = 0; }, 6,
       "The communications array cannot reach that contact."},
      {"no sensor bank", 7, [](GAMESTATE& g, GAMECOMMAND&) { g.SHIPS[0].SENSORBANK = -1; }, 6,
       "The communications array cannot reach that contact."},
  });
}

TEST(Executor, TowAndTransferLocks) {
  {
    auto game = FIXTUREEXECUTORMATCH();
    game->WORLD.OBJECTS[3].X = 600;  // the asteroid right at the edge of the field
    GAMECOMMAND tow = FIXTUREORDER(8);
    tow.TARGET = 3;
    GAMEEVENTBATCH events;
    const int64_t tractorEnergy = game->SHIPS[0].ENERGY.BANKS[game->SHIPS[0].TRACTORBANK].ALLOCATED;
    FIXTUREEXPECTACCEPTED(*game, tow, "Command accepted.", events);
    EXPECT_EQ(game->TOWLOCK[3], 0);
    FIXTUREEXPECTEVENT(events.EVENTS[0], 10, 0, 3, 1, 0);
    EXPECT_EQ(game->SHIPS[0].ENERGY.BANKS[game->SHIPS[0].TRACTORBANK].ALLOCATED, tractorEnergy);
    FIXTUREEXPECTREFUSED(*game, tow, 6, "The tow field cannot lock that target.");  // now held
    GAMECOMMAND transfer = FIXTUREORDER(9);
    transfer.TARGET = 4;
    FIXTUREEXPECTACCEPTED(*game, transfer, "Command accepted.", events);
    EXPECT_EQ(game->TRANSFERLOCK[4], 0);
    FIXTUREEXPECTEVENT(events.EVENTS[0], 11, 0, 4, 1, 0);
    FIXTUREEXPECTREFUSED(*game, transfer, 6, "The transfer shuttle cannot reach that target.");
  }
  runRefusals({
      {"tow of a planet", 8, [](GAMESTATE& g, GAMECOMMAND& c) { c.TARGET = 3; g.WORLD.OBJECTS[3].KIND = 3; }, 6,
       "The tow field cannot lock that target."},
      {"tow of a starbase", 8, [](GAMESTATE&, GAMECOMMAND& c) { c.TARGET = 4; }, 6,
       "The tow field cannot lock that target."},
      {"tow of the ship's own slot", 8, [](GAMESTATE&, GAMECOMMAND& c) { c.TARGET = 0; }, 6,
       "The tow field cannot lock that target."},
      {"tow of a ship another ship tows", 8, [](GAMESTATE& g, GAMECOMMAND&) { g.TOWLOCK[1] = 2; }, 6,
       "The tow field cannot lock that target."},
      {"tow beyond 600", 8, [](GAMESTATE& g, GAMECOMMAND& c) { c.TARGET = 3; g.WORLD.OBJECTS[3].X = 600.01; }, 6,
       "The tow field cannot lock that target."},
      {"tow without tractor power", 8,
       [](GAMESTATE& g, GAMECOMMAND&) { g.SHIPS[0].ENERGY.BANKS[g.SHIPS[0].TRACTORBANK].ALLOCATED = 1; }, 6,
       "The tow field cannot lock that target."},
      {"tow of a static hazard", 8, [](GAMESTATE&, GAMECOMMAND& c) { c.TARGET = 5; }, 4,
       "A tow requires a valid contact."},
      {"transfer to the own slot", 9, [](GAMESTATE&, GAMECOMMAND& c) { c.TARGET = 0; }, 6,
       "The transfer shuttle cannot reach that target."},
      {"transfer beyond 600", 9, [](GAMESTATE&, GAMECOMMAND& c) { c.TARGET = 6; }, 6,
       "The transfer shuttle cannot reach that target."},
      {"transfer without transporter power", 9, [](GAMESTATE& g, GAMECOMMAND&) { g.SHIPS[0].TRANSPORTERBANK = 40; },
       6, "The transfer shuttle cannot reach that target."},
      {"transfer to a held lock", 9, [](GAMESTATE& g, GAMECOMMAND&) { g.TRANSFERLOCK[1] = 0; }, 6,
       "The transfer shuttle cannot reach that target."},
      {"transfer to nothing", 9, [](GAMESTATE&, GAMECOMMAND& c) { c.TARGET = -1; }, 4,
       "A transfer requires a valid contact."},
  });
}

TEST(Executor, Docking) {
  auto game = FIXTUREEXECUTORMATCH();
  game->DOCKLOCK[4] = 2;  // another ship already docked here
  GAMECOMMAND dock = FIXTUREORDER(12);
  dock.TARGET = 4;
  GAMEEVENTBATCH events;
  FIXTUREEXPECTACCEPTED(*game, dock, "Command accepted.", events);
  EXPECT_EQ(game->DOCKLOCK[4], 0);
  FIXTUREEXPECTEVENT(events.EVENTS[0], 19, 0, 4, 1, 0);
  runRefusals({
      {"a ship is no port", 12, none, 6, "The selected object is not a reachable docking port."},
      {"a port beyond 600", 12, [](GAMESTATE& g, GAMECOMMAND& c) { c.TARGET = 4; g.WORLD.OBJECTS[4].X = 601; }, 6,
       "The selected object is not a reachable docking port."},
      {"the own slot as a port", 12, [](GAMESTATE& g, GAMECOMMAND& c) { c.TARGET = 0; g.WORLD.OBJECTS[0].KIND = 4; },
       6, "The selected object is not a reachable docking port."},
      {"no port", 12, [](GAMESTATE&, GAMECOMMAND& c) { c.TARGET = 29; }, 4,
       "Docking requires an active ship and valid port."},
  });
}

TEST(Executor, Repair) {
  {
    auto game = FIXTUREEXECUTORMATCH();
    FIXTUREREPAIRCREW(*game);
    GAMECOMMAND repair = FIXTUREORDER(10);
    repair.VALUE1 = 12;
    repair.VALUE2 = -1;
    repair.REPAIRPLAN.POINTS[WARPDRIVE] = 8;
    repair.REPAIRPLAN.POINTS[DEFLECTORS] = 4;
    GAMEEVENTBATCH events;
    FIXTUREEXPECTACCEPTED(*game, repair, "Command accepted.", events);
    EXPECT_EQ(game->SHIPS[0].CONDITION[WARPDRIVE].DAMAGE, 32);
    ASSERT_EQ(events.COUNT, 2);
    FIXTUREEXPECTEVENT(events.EVENTS[0], 18, 0, -1, 12, -1);
    GAMECOMMAND deflectors = FIXTUREORDER(10);
    deflectors.VALUE1 = 5;
    FIXTUREEXPECTACCEPTED(*game, deflectors, "Command accepted.", events);
    EXPECT_EQ(game->SHIPS[0].CONDITION[DEFLECTORS].DAMAGE, 21);
    FIXTUREEXPECTEVENT(events.EVENTS[0], 18, 0, -1, 5, 0);
  }
  const auto crew = [](GAMESTATE& g, GAMECOMMAND& c) {
    FIXTUREREPAIRCREW(g);
    c.VALUE1 = 10;
    c.VALUE2 = -1;
    c.REPAIRPLAN.POINTS[WARPDRIVE] = 9;
  };
  runRefusals({
      {"a plan of 9 for 10 points", 10, crew, 4, "The repair plan total does not match its command."},
      {"a plan with a negative entry", 10,
       [&](GAMESTATE& g, GAMECOMMAND& c) { crew(g, c); c.REPAIRPLAN.POINTS[SENSORS] = -1; c.REPAIRPLAN.POINTS[WARPDRIVE] = 11; },
       4, "The repair plan total does not match its command."},
      {"mode 1", 10, [&](GAMESTATE& g, GAMECOMMAND& c) { crew(g, c); c.VALUE2 = 1; }, 4,
       "The repair command mode is invalid."},
      {"no budget", 10, [&](GAMESTATE& g, GAMECOMMAND& c) { crew(g, c); c.VALUE1 = 9; g.SHIPS[0].REPAIR.BUDGET = 0; }, 6,
       "The simulation rejected the repair."},
      {"undamaged deflectors", 10, [](GAMESTATE&, GAMECOMMAND& c) { c.VALUE1 = 3; }, 6,
       "The simulation rejected the repair."},
  });
}

TEST(Executor, TrainingHazard) {
  auto game = FIXTUREEXECUTORMATCH();
  GAMECOMMAND hazard = FIXTUREORDER(15);
  GAMEEVENTBATCH events;
  FIXTUREEXPECTACCEPTED(*game, hazard, "Command accepted.", events);
  ASSERT_EQ(events.COUNT, 2);
  FIXTUREEXPECTEVENT(events.EVENTS[0], 12, 0, -1, 1, 0);
  EXPECT_EQ(game->SHIPS[0].DEFLECTOR.OPERATIONAL, 99);
  runRefusals({
      {"two points", 15, [](GAMESTATE&, GAMECOMMAND& c) { c.VALUE1 = 2; }, 4,
       "The training hazard must apply one point to the active ship."},
      {"wrecked deflectors", 15, [](GAMESTATE& g, GAMECOMMAND&) { g.SHIPS[0].DEFLECTOR.OPERATIONAL = 0; }, 6,
       "The simulation rejected the hazard."},
  });
}

TEST(Executor, MineAndPodDeployment) {
  auto game = FIXTUREEXECUTORMATCH();
  game->SHIPS[0].DEPLOYSTOCK = 2;
  GAMECOMMAND deploy = FIXTUREORDER(17);
  deploy.VALUE1 = 2;
  deploy.X = 30;
  deploy.Y = 40;
  GAMEEVENTBATCH events;
  const int64_t slot = game->WORLD.COUNT;
  FIXTUREEXPECTACCEPTED(*game, deploy, "Command accepted.", events);
  ASSERT_EQ(events.COUNT, 2);
  FIXTUREEXPECTEVENT(events.EVENTS[0], 21, 0, slot, 2, 1);
  EXPECT_EQ(game->HAZARDS[slot].KIND, 2);
  runRefusals({
      {"kind 3", 17, [](GAMESTATE& g, GAMECOMMAND& c) { g.SHIPS[0].DEPLOYSTOCK = 2; c.VALUE1 = 3; }, 4,
       "The environmental deployment kind is not recognized."},
      {"kind 0", 17, [](GAMESTATE& g, GAMECOMMAND& c) { g.SHIPS[0].DEPLOYSTOCK = 2; c.VALUE1 = 0; }, 4,
       "The environmental deployment kind is not recognized."},
      {"nothing left to deploy", 17, [](GAMESTATE&, GAMECOMMAND& c) { c.VALUE1 = 1; }, 6,
       "The simulation rejected the environmental deployment."},
      {"beyond the transporter", 17,
       [](GAMESTATE& g, GAMECOMMAND& c) { g.SHIPS[0].DEPLOYSTOCK = 2; c.VALUE1 = 1; c.X = 81; }, 6,
       "The simulation rejected the environmental deployment."},
  });
}

TEST(Executor, RepairTeamTransfer) {
  auto game = FIXTUREEXECUTORMATCH();
  FIXTUREREPAIRCREW(*game);
  GAMECOMMAND transfer = FIXTUREORDER(18);
  transfer.TARGET = 2;  // Rigel, on Vega's team
  transfer.VALUE1 = 10;
  GAMEEVENTBATCH events;
  FIXTUREEXPECTACCEPTED(*game, transfer, "Repair capacity transferred: 10.", events);
  ASSERT_EQ(events.COUNT, 2);
  FIXTUREEXPECTEVENT(events.EVENTS[0], 25, 0, 2, 10, 0);
  runRefusals({
      {"to a hostile ship", 18, [](GAMESTATE& g, GAMECOMMAND& c) { FIXTUREREPAIRCREW(g); c.TARGET = 1; c.VALUE1 = 5; },
       6, "The transporter rejected the repair-team transfer."},
      {"more than the crews hold", 18,
       [](GAMESTATE& g, GAMECOMMAND& c) { FIXTUREREPAIRCREW(g); c.TARGET = 2; c.VALUE1 = 1000; }, 6,
       "The transporter rejected the repair-team transfer."},
      {"no capacity", 18, [](GAMESTATE&, GAMECOMMAND& c) { c.TARGET = 2; c.VALUE1 = 0; }, 4,
       "Repair-team transfer requires a target and positive capacity."},
      {"no target", 18, [](GAMESTATE&, GAMECOMMAND& c) { c.TARGET = 7; c.VALUE1 = 3; }, 4,
       "Repair-team transfer requires a target and positive capacity."},
  });
}

TEST(Executor, MessagesOfSabotageAndTractor) {
  const char* sabotage[] = {"Transporter sabotage failed.",
                            "Boarding team captured.",
                            "Boarding team failed.",
                            "Target arc-cannon systems sabotaged.",
                            "Target burst-missile systems sabotaged.",
                            "Target plasma systems sabotaged.",
                            "Target seeker-drone racks sabotaged.",
                            "Target pulse-cannon systems sabotaged.",
                            "Target survey arrays sabotaged.",
                            "Target transit drive sabotaged.",
                            "Target ship captured.",
                            "Transporter sabotage failed."};
  for (int64_t outcome = 0; outcome <= 11; ++outcome)
    EXPECT_STREQ(GAMECOMMANDSABOTAGEMESSAGE(outcome), sabotage[outcome]) << outcome;
  EXPECT_STREQ(GAMECOMMANDSABOTAGEMESSAGE(-1), "Transporter sabotage failed.");
  struct Tractor { int64_t result; const char* message; int64_t code; };
  const Tractor tractor[] = {
      {2, "Tractor control has no active ship.", 6},
      {3, "The tractor system is not powered and operational.", 6},
      {4, "Tractor control requires a valid contact.", 4},
      {5, "The selected contact is outside tractor range.", 6},
      {6, "The selected contact does not have a clear survey return.", 6},
      {7, "The selected contact has too much shield reserve.", 6},
      {8, "The selected contact cannot be moved by a tractor field.", 6},
      {9, "The tractor destination is invalid.", 4},
      {10, "The tractor destination is more than forty units away.", 6},
      {11, "The simulation rejected the tractor move.", 6},
      {0, "The simulation rejected the tractor move.", 6},
  };
  for (const Tractor& t : tractor) {
    SCOPED_TRACE(t.result);
    EXPECT_STREQ(GAMECOMMANDTRACTORFAILUREMESSAGE(t.result), t.message);
    EXPECT_EQ(GAMECOMMANDTRACTORFAILURECODE(t.result), t.code);
  }
}

TEST(Executor, Sabotage) {
  // The outcome is the transporter rules' own; the executor's part is the
  // message and the events that go with it, for a low and the top roll.
  for (const int64_t roll : {0, 50, 98}) {
    SCOPED_TRACE(roll);
    auto game = FIXTUREEXECUTORMATCH();
    game->RANDOMWORDS = FIXTUREWORDSDRAWING(99, roll);
    auto probe = std::make_unique<GAMESTATE>(*game);
    int64_t expected = 0;
    ASSERT_TRUE(GAMESABOTAGEACTIVESHIP(*probe, 1, expected));
    GAMEEVENTBATCH events;
    FIXTUREEXPECTACCEPTED(*game, FIXTUREORDER(19), GAMECOMMANDSABOTAGEMESSAGE(expected), events);
    FIXTUREEXPECTEVENT(events.EVENTS[0], 26, 0, 1, expected, 0);
    if (expected == 10) {
      ASSERT_EQ(events.COUNT, 3);
      FIXTUREEXPECTEVENT(events.EVENTS[1], 22, 0, 1, 1, 0);
    } else {
      EXPECT_EQ(events.COUNT, 2);
    }
    EXPECT_TRUE(GAMESTATEEQUAL(*game, *probe)) << "the executor adds nothing of its own to the rules' sabotage";
  }
  runRefusals({
      {"beyond the transporter", 19, [](GAMESTATE& g, GAMECOMMAND&) { g.WORLD.OBJECTS[1].X = 81; }, 6,
       "The transporter rejected the sabotage attempt."},
      {"no target", 19, [](GAMESTATE&, GAMECOMMAND& c) { c.TARGET = 5; }, 4,
       "Transporter sabotage requires a valid target ship."},
  });
}

TEST(Executor, SabotageHandedToTheCampaignBridge) {
  struct Case { const char* what; int64_t bridge; int64_t target; int64_t robot; int64_t ownTeam; bool handed; };
  const Case cases[] = {
      {"two human team-0 ships", -1, 2, 0, 0, true},
      {"any non-zero bridge flag", 1, 2, 0, 0, true},
      {"no bridge", 0, 2, 0, 0, false},
      {"a robot boards", -1, 2, -1, 0, false},
      {"the acting ship on team 1", -1, 2, 0, 1, false},
      {"a hostile target", -1, 1, 0, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto game = FIXTUREEXECUTORMATCH();
    game->SHIPS[0].ROBOT = c.robot;
    game->TEAM[0] = static_cast<uint8_t>(c.ownTeam);
    game->WORLD.OBJECTS[2].X = 40;  // within the transporter's 80
    game->WORLD.OBJECTS[2].Y = 0;
    GAMECOMMAND sabotage = FIXTUREORDER(19);
    sabotage.TARGET = c.target;
    GAMECOMMANDRESULT result;
    GAMEEVENTBATCH events;
    auto before = std::make_unique<GAMESTATE>(*game);
    const bool accepted = GAMEAPPLYCOMMAND(*game, sabotage, result, events, c.bridge);
    if (!c.handed) {
      // Resolved by the transporter: refused for a friendly ship, a roll for a hostile one.
      if (accepted) {
        EXPECT_EQ(events.EVENTS[0].KIND, 26);
      } else {
        EXPECT_EQ(result.CODE, 6);
        EXPECT_EQ(events.COUNT, 0);
      }
      continue;
    }
    EXPECT_TRUE(accepted);
    EXPECT_EQ(result.MESSAGE, "Command accepted.");
    ASSERT_EQ(events.COUNT, 2);
    FIXTUREEXPECTEVENT(events.EVENTS[0], 1, 0, 2, 0, 0);
    EXPECT_EQ(events.EVENTS[0].VALUE3, 19);
    FIXTUREEXPECTEVENT(events.EVENTS[1], 1, 0, 2, 0, 0);
    EXPECT_EQ(events.EVENTS[1].VALUE3, 0);
    GAMECLEARPERCOMMANDFIELDS(*before);
    EXPECT_TRUE(GAMESTATEEQUAL(*game, *before)) << "nothing is resolved and no energy is used";
  }
}

TEST(Executor, TractorMove) {
  auto game = FIXTUREEXECUTORMATCH();
  GAMECOMMAND tractor = FIXTUREORDER(20);
  tractor.X = 70;
  tractor.Y = 10;
  GAMEEVENTBATCH events;
  FIXTUREEXPECTACCEPTED(*game, tractor, "Tractor move completed.", events);
  ASSERT_EQ(events.COUNT, 2);
  FIXTUREEXPECTEVENT(events.EVENTS[0], 28, 0, 1, 1, 0);
  EXPECT_DOUBLE_EQ(game->WORLD.OBJECTS[1].X, 70);
  runRefusals({
      {"an invalid destination", 20, [](GAMESTATE&, GAMECOMMAND& c) { c.X = std::nan(""); }, 4,
       "The tractor destination is invalid."},
      {"a contact beyond the tractor's range", 20,
       [](GAMESTATE& g, GAMECOMMAND& c) { g.WORLD.OBJECTS[1].X = 500; c.X = 510; }, 6,
       "The selected contact is outside tractor range."},
      {"more than forty units", 20, [](GAMESTATE&, GAMECOMMAND& c) { c.X = 101; }, 6,
       "The tractor destination is more than forty units away."},
      {"a static hazard", 20, [](GAMESTATE&, GAMECOMMAND& c) { c.TARGET = 5; }, 4,
       "Tractor movement requires a valid contact."},
  });
}

TEST(Executor, WeaponPlanning) {
  auto game = FIXTUREEXECUTORMATCH();
  GAMECOMMAND order = FIXTUREORDER(11);
  order.VALUE1 = WEAPON_PULSER;
  order.VALUE2 = 2;
  GAMEEVENTBATCH events;
  FIXTUREEXPECTACCEPTED(*game, order, "Command accepted.", events);
  ASSERT_EQ(events.COUNT, 2);
  FIXTUREEXPECTEVENT(events.EVENTS[0], 1, 0, 1, 0, 2);
  EXPECT_EQ(events.EVENTS[0].VALUE3, 0) << "only a commit is marked";
  EXPECT_EQ(game->SHIPS[0].FIRECONTROL[FIRECONTROLPLAN_PULSER].OPEN, VDTRUE);
  order.VALUE2 = 1;
  FIXTUREEXPECTACCEPTED(*game, order, "Command accepted.", events);
  EXPECT_EQ(game->SHIPS[0].FIRECONTROL[FIRECONTROLPLAN_PULSER].ROUNDS[1], 1);
  FIXTUREEXPECTEVENT(events.EVENTS[0], 1, 0, 1, 0, 1);
  order.VALUE2 = -1;
  FIXTUREEXPECTACCEPTED(*game, order, "Command accepted.", events);
  EXPECT_EQ(game->SHIPS[0].FIRECONTROL[FIRECONTROLPLAN_PULSER].ROUNDS[1], 0);
  FIXTUREEXPECTREFUSED(*game, order, 6, "The simulation rejected the weapon plan.");  // nothing left to remove
  order.VALUE2 = 3;
  FIXTUREEXPECTACCEPTED(*game, order, "Command accepted.", events);
  EXPECT_EQ(game->SHIPS[0].FIRECONTROL[FIRECONTROLPLAN_PULSER].OPEN, VDFALSE);

  runRefusals({
      {"cancel of a plan never opened is accepted, so this row is the kind", 11,
       [](GAMESTATE&, GAMECOMMAND& c) { c.VALUE1 = -1; c.VALUE2 = 3; }, 4, "The weapon kind is not recognized."},
      {"weapon kind 5", 11, [](GAMESTATE&, GAMECOMMAND& c) { c.VALUE1 = 5; }, 4, "The weapon kind is not recognized."},
      {"action 4", 11, [](GAMESTATE&, GAMECOMMAND& c) { c.VALUE2 = 4; }, 4,
       "The weapon planning action is not recognized."},
      {"allocate at a static hazard", 11, [](GAMESTATE&, GAMECOMMAND& c) { c.VALUE2 = 1; c.TARGET = 5; }, 4,
       "Weapon allocation requires a valid target."},
      {"remove at nothing", 11, [](GAMESTATE&, GAMECOMMAND& c) { c.VALUE2 = -1; c.TARGET = -1; }, 4,
       "Weapon removal requires a valid target."},
      {"allocate without an open plan", 11, [](GAMESTATE&, GAMECOMMAND& c) { c.VALUE2 = 1; }, 6,
       "The simulation rejected the weapon plan."},
      {"commit without an open plan", 11, [](GAMESTATE&, GAMECOMMAND& c) { c.VALUE1 = WEAPON_DRONE; c.VALUE2 = 0; }, 6,
       "The simulation rejected the weapon plan."},
      {"a seeded drone commit", 11,
       [](GAMESTATE&, GAMECOMMAND& c) { c.VALUE1 = WEAPON_DRONE; c.VALUE2 = 0; c.SEEDMARKER = -1; }, 4,
       "The resolver seed does not apply to this weapon action."},
      {"a seeded photon commit of a four-character class", 11,
       [](GAMESTATE& g, GAMECOMMAND& c) {
         g.SHIPS[0].CLASSCODE.SET("KBBX");
         c.VALUE1 = WEAPON_PHOTON;
         c.VALUE2 = 0;
         c.SEEDMARKER = -1;
       },
       4, "The resolver seed does not apply to this weapon action."},
      {"a seeded begin", 11,
       [](GAMESTATE& g, GAMECOMMAND& c) { g.SHIPS[0].CLASSCODE.SET(" kbb "); c.VALUE2 = 2; c.SEEDMARKER = -1; }, 4,
       "The resolver seed does not apply to this weapon action."},
  });
  // A plan that was never opened cancels all the same.
  auto fresh = FIXTUREEXECUTORMATCH();
  GAMECOMMAND cancel = FIXTUREORDER(11);
  cancel.VALUE1 = WEAPON_PLASMA;
  cancel.VALUE2 = 3;
  FIXTUREEXPECTACCEPTED(*fresh, cancel, "Command accepted.", events);
  FIXTUREEXPECTEVENT(events.EVENTS[0], 1, 0, 1, 4, 3);
}

TEST(Executor, AimMasks) {
  struct Case {
    const char* what;
    std::function<void(GAMESTATE&)> setup;
    uint32_t aimed, friendly;
  };
  // Vega's pulser plan gives rounds to slots 2 (Rigel, its own team) and 4
  // (a friendly starbase) and 1 (Altair, hostile).
  const Case cases[] = {
      {"rounds at three slots", [](GAMESTATE&) {}, 0x16u, 0x14u},
      {"an inactive slot is not aimed at", [](GAMESTATE& g) { g.WORLD.OBJECTS[4].ACTIVE = 0; }, 0x06u, 0x04u},
      {"an asteroid of the own team is not friendly", [](GAMESTATE& g) { g.WORLD.OBJECTS[4].KIND = 1; }, 0x16u, 0x04u},
      {"a planet of the own team is", [](GAMESTATE& g) { g.WORLD.OBJECTS[4].KIND = 3; }, 0x16u, 0x14u},
      {"a plan reaching beyond the world", [](GAMESTATE& g) { g.SHIPS[0].FIRECONTROL[1].TARGETCOUNT = 10; }, 0, 0},
      {"a plan of no slots", [](GAMESTATE& g) { g.SHIPS[0].FIRECONTROL[1].TARGETCOUNT = 0; }, 0, 0},
      {"an own slot outside the world", [](GAMESTATE& g) { g.SHIPS[0].WORLDOBJECT = 30; }, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto game = FIXTUREEXECUTORMATCH();
    FIRECONTROLRECORD& plan = game->SHIPS[0].FIRECONTROL[FIRECONTROLPLAN_PULSER];
    plan.TARGETCOUNT = game->WORLD.COUNT;
    plan.ROUNDS[1] = 1;
    plan.ROUNDS[2] = 2;
    plan.ROUNDS[4] = 1;
    c.setup(*game);
    uint32_t aimed = 0x80000000u;  // the masks only gain bits
    uint32_t friendly = 0;
    GAMECOMMANDREADAIM(*game, 0, WEAPON_PULSER, aimed, friendly);
    EXPECT_EQ(aimed, c.aimed | 0x80000000u);
    EXPECT_EQ(friendly, c.friendly);
  }
  uint32_t aimed = 0;
  uint32_t friendly = 0;
  auto game = FIXTUREEXECUTORMATCH();
  GAMECOMMANDREADAIM(*game, 0, 5, aimed, friendly);
  GAMECOMMANDREADAIM(*game, 31, WEAPON_PULSER, aimed, friendly);
  EXPECT_EQ(aimed, 0u);
  EXPECT_EQ(friendly, 0u);
  EXPECT_EQ(GAMECOMMANDFIREPLAN(game->SHIPS[0], WEAPON_PHOTON), &game->SHIPS[0].FIRECONTROL[FIRECONTROLPLAN_PHOTON]);
  EXPECT_EQ(GAMECOMMANDFIREPLAN(game->SHIPS[0], -1), nullptr);
}

TEST(Executor, SharedQueries) {
  auto game = FIXTUREEXECUTORMATCH();
  GAMECOMMAND c = FIXTUREORDER(6);
  EXPECT_EQ(GAMECOMMANDPLAYERTEAM(c), 0);
  c.SLOT = 7;
  EXPECT_EQ(GAMECOMMANDPLAYERTEAM(c), 7);
  c.SLOT = 8;
  EXPECT_EQ(GAMECOMMANDPLAYERTEAM(c), -1);
  c.PHASE = 1;
  EXPECT_TRUE(GAMECOMMANDPHASEMATCHES(*game, c));
  c.PHASE = 0;
  EXPECT_FALSE(GAMECOMMANDPHASEMATCHES(*game, c));
  c.SHIP = 0;
  EXPECT_TRUE(GAMECOMMANDACTIVESHIPMATCHES(*game, c));
  game->PHASE = 0;
  EXPECT_FALSE(GAMECOMMANDACTIVESHIPMATCHES(*game, c)) << "nobody acts during allocation";
  game->PHASE = 1;
  c.TARGET = 6;
  EXPECT_FALSE(GAMECOMMANDTARGETINRANGE(*game, c, 1299.999));
  EXPECT_TRUE(GAMECOMMANDTARGETINRANGE(*game, c, 1300));
  c.SHIP = 3;
  EXPECT_FALSE(GAMECOMMANDTARGETINRANGE(*game, c, 1e9)) << "no ship 3";
  game->SHIPS[0].WORLDOBJECT = 9;
  c.SHIP = 0;
  EXPECT_FALSE(GAMECOMMANDTARGETINRANGE(*game, c, 1e9)) << "a world slot beyond the count";
  EXPECT_FALSE(GAMECOMMANDUTILITYOPERATIONAL(*game, 0, -1));
  EXPECT_FALSE(GAMECOMMANDUTILITYOPERATIONAL(*game, 0, game->SHIPS[0].ENERGY.BANKCOUNT));
  EXPECT_FALSE(GAMECOMMANDUTILITYOPERATIONAL(*game, 5, 0));
  EXPECT_TRUE(GAMECOMMANDUTILITYOPERATIONAL(*game, 0, game->SHIPS[0].SENSORBANK));
  EXPECT_EQ(GAMECOMMANDNEXTSCANSTAGE(*game, 0, 1), 1);
  EXPECT_EQ(GAMECOMMANDNEXTSCANSTAGE(*game, 8, 1), 0);
  EXPECT_EQ(GAMECOMMANDNEXTSCANSTAGE(*game, 0, 7), 0) << "inactive";
  EXPECT_EQ(GAMECOMMANDNEXTSCANSTAGE(*game, 0, 8), 0) << "beyond the world";
  EXPECT_EQ(GAMECOMMANDNEXTSCANSTAGE(*game, -1, 1), 0);
}

TEST(Executor, ResolverSeed) {
  struct Case { const char* what; const char* classCode; int64_t marker; int64_t ship; bool words; };
  const Case cases[] = {
      {"an earlier-game class with a marker", "KBB", -1, 0, true},
      {"blanks and case do not count", " kbb ", -1, 0, true},
      {"no marker", "KBB", 0, 0, false},
      {"a four-character class", "KBBX", -1, 0, false},
      {"this game's class", "VDC-CRUISER", -1, 0, false},
      {"a ship outside the match", "KBB", -1, 3, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto game = FIXTUREEXECUTORMATCH();
    game->SHIPS[0].CLASSCODE.SET(c.classCode);
    GAMECOMMAND command = FIXTUREORDER(11);
    command.SEEDMARKER = c.marker;
    command.SHIP = c.ship;
    ORIGINALRANDOMSEEDWORDS(command.SEEDWORDS, 1234, 5678);
    RANDOMWORDS words{7, 9};
    EXPECT_EQ(GAMECOMMANDRESOLVERRANDOMSEED(*game, command, words), c.words);
    EXPECT_EQ(words.LOW, c.words ? 1234 : 7);
    EXPECT_EQ(words.HIGH, c.words ? 5678 : 9);
  }
}

// A peer's command is checked exactly like a local one.
TEST(Executor, PeerCommandsAreCheckedTheSame) {
  const std::function<void(GAMESTATE&, GAMECOMMAND&)> changes[] = {
      [](GAMESTATE&, GAMECOMMAND& c) { c.SEEDMARKER = 3; },
      [](GAMESTATE&, GAMECOMMAND& c) { c.KIND = 6; c.SEEDMARKER = -1; },
      [](GAMESTATE&, GAMECOMMAND& c) { c.VALUE1 = WEAPON_DRONE; c.VALUE2 = 0; c.SEEDMARKER = -1; },
      [](GAMESTATE& g, GAMECOMMAND& c) { g.SHIPS[0].CLASSCODE.SET("KBB"); c.VALUE2 = 1; c.SEEDMARKER = -1; },
      [](GAMESTATE&, GAMECOMMAND& c) { c.VALUE2 = 2; },
  };
  for (const auto& change : changes) {
    auto local = FIXTUREEXECUTORMATCH();
    auto peer = FIXTUREEXECUTORMATCH();
    GAMECOMMAND command = FIXTUREORDER(11);
    change(*local, command);
    change(*peer, command);
    GAMECOMMANDRESULT localResult;
    GAMECOMMANDRESULT peerResult;
    GAMEEVENTBATCH localEvents;
    GAMEEVENTBATCH peerEvents;
    EXPECT_EQ(GAMEAPPLYCOMMAND(*local, command, localResult, localEvents, 0),
              GAMEAPPLYCOMMANDFROMPEER(*peer, command, peerResult, peerEvents, 0));
    EXPECT_EQ(localResult.CODE, peerResult.CODE);
    EXPECT_EQ(localResult.MESSAGE, peerResult.MESSAGE);
    EXPECT_EQ(localEvents.COUNT, peerEvents.COUNT);
    EXPECT_TRUE(GAMESTATEEQUAL(*local, *peer));
  }
}

// Vega's pulsers at Altair, turned to team 1 slot 2 (Rigel), and a starbase
// of its own team in slot 5 (the nebula's slot), both within pulser reach.
static std::unique_ptr<GAMESTATE> commitMatch() {
  auto game = FIXTUREEXECUTORMATCH();
  game->TEAM[2] = 1;
  WORLDOBJECT& base = game->WORLD.OBJECTS[5];
  base.KIND = WORLDKIND_STARBASE;
  base.X = 0;
  base.Y = -40;
  game->TEAM[5] = 0;
  GAMECOMMAND begin = FIXTUREORDER(11);
  GAMEEVENTBATCH events;
  FIXTUREEXPECTACCEPTED(*game, begin, "Command accepted.", events);
  EXPECT_TRUE(GAMEALLOCATEACTIVEWEAPONROUNDWITHCONTACT(*game, 2, WEAPON_PULSER, 2));
  EXPECT_TRUE(GAMEALLOCATEACTIVEWEAPONROUNDWITHCONTACT(*game, 5, WEAPON_PULSER, 2));
  return game;
}

TEST(Executor, WeaponCommitReportsItsAim) {
  auto game = commitMatch();
  GAMECOMMAND commit = FIXTUREORDER(11);
  commit.VALUE2 = 0;
  GAMEEVENTBATCH events;
  FIXTUREEXPECTACCEPTED(*game, commit, "Command accepted.", events);
  ASSERT_GE(events.COUNT, 2);
  FIXTUREEXPECTEVENT(events.EVENTS[0], 1, 0, 1, WEAPON_PULSER, 0);
  EXPECT_EQ(events.EVENTS[0].VALUE3, 11);
  EXPECT_EQ(events.EVENTS[0].MASK, (1 << 2) | (1 << 5));
  EXPECT_EQ(events.EVENTS[0].VALUE4, 1 << 5);
  EXPECT_EQ(game->SHIPS[0].FIRECONTROL[FIRECONTROLPLAN_PULSER].OPEN, VDFALSE);
  // After the branch's own event: campaign hits, then notices, then effects,
  // then the closing event; every gathered effect is carried.
  int64_t stage = 0;
  int64_t effects = 0;
  for (int64_t i = 1; i + 1 < events.COUNT; ++i) {
    const int64_t kind = events.EVENTS[i].KIND;
    const int64_t order = kind == 30 ? 0 : (kind == 29 ? 1 : (kind == 27 ? 2 : -1));
    ASSERT_GE(order, stage) << "event " << i << " of kind " << kind;
    stage = order;
    if (kind == 27) effects += 1;
  }
  EXPECT_EQ(effects, game->TACTICALEFFECTS.COUNT);
  EXPECT_GE(effects, 2) << "each pulser round leaves its effect";
}

// A trusted caller's seed words start an earlier-game ship's commit; a peer's
// command is applied all the same, from the match's own words.
TEST(Executor, SeedWordsOnlyFromTrustedCallers) {
  const RANDOMWORDS seed{4242, 999};
  std::unique_ptr<GAMESTATE> results[2];
  for (int peer = 0; peer < 2; ++peer) {
    SCOPED_TRACE(peer ? "from a peer" : "local");
    auto game = commitMatch();
    game->SHIPS[0].CLASSCODE.SET("KBB");
    game->RANDOMWORDS = RANDOMWORDS{17, 23};
    auto expected = std::make_unique<GAMESTATE>(*game);
    GAMECLEARPERCOMMANDFIELDS(*expected);
    ASSERT_EQ(GAMECOMMITACTIVEPULSERFIRECONTROL(*expected, peer ? nullptr : &seed), 2);
    GAMECOMMAND commit = FIXTUREORDER(11);
    commit.VALUE2 = 0;
    commit.SEEDMARKER = -1;
    commit.SEEDWORDS = seed;
    GAMEEVENTBATCH events;
    FIXTUREEXPECTACCEPTED(*game, commit, "Command accepted.", events, peer != 0);
    EXPECT_TRUE(GAMESTATEEQUAL(*game, *expected));
    results[peer] = std::move(game);
  }
  EXPECT_FALSE(FIXTURESAMEWORDS(results[0]->RANDOMWORDS, results[1]->RANDOMWORDS))
      << "the seed words made a difference";
}


// Begin, allocate and commit of the disruptor and the photon through commands.
TEST(Executor, CommitsThroughTheWeaponTable) {
  struct Case { int64_t kind, plan, energy; };
  const Case cases[] = {{WEAPON_DISRUPTOR, FIRECONTROLPLAN_DISRUPTOR, 2}, {WEAPON_PHOTON, FIRECONTROLPLAN_PHOTON, 4}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    auto game = FIXTUREEXECUTORMATCH();
    CLONESHIP& vega = game->SHIPS[0];
    const int64_t bank = c.kind == WEAPON_PHOTON ? vega.PHOTONBANK : vega.DISRUPTORBANK;
    ASSERT_TRUE(ENERGYASSIGN(vega.ENERGY, vega.WARPBANK, -8));
    ASSERT_TRUE(ENERGYASSIGN(vega.ENERGY, bank, c.energy));
    GAMECOMMAND order = FIXTUREORDER(11);
    order.VALUE1 = c.kind;
    GAMEEVENTBATCH events;
    for (const int64_t action : {2, 1, 0}) {
      order.VALUE2 = action;
      FIXTUREEXPECTACCEPTED(*game, order, "Command accepted.", events);
    }
    FIXTUREEXPECTEVENT(events.EVENTS[0], 1, 0, 1, c.kind, 0);
    EXPECT_EQ(events.EVENTS[0].VALUE3, 11);
    EXPECT_EQ(events.EVENTS[0].MASK, 1 << 1);
    EXPECT_EQ(events.EVENTS[0].VALUE4, 0);
    EXPECT_EQ(game->SHIPS[0].FIRECONTROL[c.plan].OPEN, VDFALSE);
  }
}

// Finishes the allocations of the duel's first `count` ships by commands;
// each finish reports 1 (the next ship allocates) or 2 (operations began).
static void finishDuelAllocations(GAMESTATE& game, int64_t count) {
  GAMEEVENTBATCH events;
  for (int64_t ship = 0; ship < count; ++ship) {
    GAMECOMMAND finish = FIXTUREORDER(13);
    finish.SHIP = ship;
    finish.TARGET = -1;
    FIXTUREEXPECTACCEPTED(game, finish, "Command accepted.", events);
    FIXTUREEXPECTEVENT(events.EVENTS[0], 23, ship, -1, ship + 1, 0);
  }
}

// The duel as match setup builds it, both allocations finished by commands,
// then the acting ship relinquishes or skips.
TEST(Executor, TurnDrivingThroughCommands) {
  for (const int64_t kind : {2, 3}) {
    SCOPED_TRACE(kind);
    auto game = std::make_unique<GAMESTATE>();
    ASSERT_TRUE(GAMEINITIALIZELOCALDUEL(*game));
    FIXTUREEXPECTREFUSED(*game, FIXTUREORDER(4), 2, "There is no completed turn awaiting continuation.");
    GAMECOMMAND other = FIXTUREORDER(13);
    other.SHIP = 1;
    FIXTUREEXPECTREFUSED(*game, other, 3, "The selected ship is not allocating energy.");
    FIXTUREEXPECTREFUSED(*game, FIXTUREORDER(kind), 2, kind == 2 ? "Relinquish requires Operations." : "Skipping requires Operations.");
    finishDuelAllocations(*game, 2);
    ASSERT_EQ(game->PHASE, 1);
    GAMEEVENTBATCH events;
    FIXTUREEXPECTREFUSED(*game, FIXTUREORDER(21), 2, "Finishing allocation requires the allocation phase.");
    GAMECOMMAND end = FIXTUREORDER(kind);
    end.SHIP = game->OPERATIONS.ACTIVEPARTICIPANT;
    FIXTUREEXPECTACCEPTED(*game, end, "Command accepted.", events);
    FIXTUREEXPECTEVENT(events.EVENTS[0], kind == 2 ? 3 : 4, end.SHIP, -1, 0, 0);
    FIXTUREEXPECTREFUSED(*game, end, 3, "The selected ship is not the active participant.");
  }
}

// Finishing an allocation is refused while the deflectors and the signal
// masking are both powered, with the message that says how to mend it;
// finishing with self-destruct arms the ship and hands allocation on.
TEST(Executor, FinishingAllocationConflictAndSelfDestruct) {
  auto game = std::make_unique<GAMESTATE>();
  ASSERT_TRUE(GAMEINITIALIZELOCALDUEL(*game));
  CLONESHIP& ship = game->SHIPS[0];
  const int64_t bank = ENERGYADDDEVICE(ship.ENERGY, 2);
  ASSERT_TRUE(SIGNALMASKINGCONFIGURE(ship.MASKING, bank, 2, 3, 50));
  ASSERT_TRUE(ENERGYASSIGN(ship.ENERGY, ship.MASKING.BANK, 2));
  ASSERT_TRUE(ENERGYASSIGN(ship.ENERGY, ship.DEFLECTORBANK, 5));
  GAMECOMMAND finish = FIXTUREORDER(13);
  finish.TARGET = -1;
  for (const int64_t kind : {13, 21}) {
    finish.KIND = kind;
    FIXTUREEXPECTREFUSED(*game, finish, 6, "Shields cancel signal masking. Set one allocation to zero.");
  }
  ASSERT_TRUE(ENERGYASSIGN(ship.ENERGY, ship.MASKING.BANK, -2));  // the masking unpowered
  GAMEEVENTBATCH events;
  FIXTUREEXPECTACCEPTED(*game, finish, "Command accepted.", events);
  ASSERT_EQ(events.COUNT, 2);
  FIXTUREEXPECTEVENT(events.EVENTS[0], 23, 0, -1, 1, 0);
  EXPECT_EQ(game->SHIPS[0].SELFDESTRUCT, VDTRUE);
  EXPECT_EQ(game->ALLOCATINGSHIP, 1);
}

// Both ships skip the rest of the turn; the completed turn then waits for
// the continue, which takes the match into the next allocation.
TEST(Executor, ContinueAfterACompletedTurn) {
  auto game = std::make_unique<GAMESTATE>();
  ASSERT_TRUE(GAMEINITIALIZELOCALDUEL(*game));
  finishDuelAllocations(*game, 2);
  GAMEEVENTBATCH events;
  for (int guard = 0; game->TURNCOMPLETE == 0 && guard < 4; ++guard) {
    GAMECOMMAND skip = FIXTUREORDER(3);
    skip.SHIP = game->OPERATIONS.ACTIVEPARTICIPANT;
    skip.TARGET = -1;
    FIXTUREEXPECTACCEPTED(*game, skip, "Command accepted.", events);
  }
  ASSERT_NE(game->TURNCOMPLETE, 0);
  GAMECOMMAND next = FIXTUREORDER(4);
  next.SHIP = -1;
  next.TARGET = -1;
  FIXTUREEXPECTACCEPTED(*game, next, "Command accepted.", events);
  ASSERT_EQ(events.COUNT, 2);
  FIXTUREEXPECTEVENT(events.EVENTS[0], 5, -1, -1, 0, 0);
  EXPECT_EQ(game->TURNCOMPLETE, 0);
  EXPECT_EQ(game->PHASE, 0);
  FIXTUREEXPECTREFUSED(*game, next, 2, "There is no completed turn awaiting continuation.");
}

// When the turn cycle itself refuses (here because its snapshot cannot be
// taken) each turn-driving kind reports code 6 with its own message, and the
// match is as it was.
TEST(Executor, TurnDrivingRulesRefusals) {
  struct Case {
    int64_t kind;
    int64_t finished;  // allocations finished first: 2 puts the duel into operations
    const char* message;
  };
  const Case cases[] = {
      {2, 2, "The simulation rejected relinquishing the active ship."},
      {3, 2, "The simulation rejected skipping the active ship."},
      {13, 1, "The simulation rejected finishing energy allocation."},  // the last finish begins operations
      {21, 0, "The simulation rejected finishing energy allocation."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    auto game = std::make_unique<GAMESTATE>();
    ASSERT_TRUE(GAMEINITIALIZELOCALDUEL(*game));
    finishDuelAllocations(*game, c.finished);
    GAMECOMMAND command = FIXTUREORDER(c.kind);
    command.SHIP = c.finished == 2 ? game->OPERATIONS.ACTIVEPARTICIPANT : game->ALLOCATINGSHIP;
    SNAPSHOTFAILGUARD noSnapshots(0);
    FIXTUREEXPECTREFUSED(*game, command, 6, c.message);
  }
  // The continue of a completed turn.
  auto game = std::make_unique<GAMESTATE>();
  ASSERT_TRUE(MATCHSETUPROBOTFLEET(*game, 2, 2, 5));
  GAMECOMMAND next = FIXTUREORDER(4);
  next.SHIP = -1;
  SNAPSHOTFAILGUARD noSnapshots(0);
  FIXTUREEXPECTREFUSED(*game, next, 6, "The simulation rejected continuing the turn.");
}
