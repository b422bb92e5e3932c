/*
 * Sends commands to the rules executor and checks what comes back: acceptance, result code,
 * message text, emitted events and the change in the match. A test takes a match from a builder,
 * fills in a command with FIXTUREORDER, alters one or both, then goes through the shared accept
 * and refuse helpers or calls GAMEAPPLYCOMMAND itself. Accepted commands are expected to report
 * their own event first and a closing event last, and refused ones no events. Where outcomes
 * depend on the rules or on random draws, a second copy of the match is run through the rules
 * directly and the two are compared. The later tests drive whole turns and withhold snapshots, to
 * show that a refused command leaves the match as it was.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "rules/gamestateinternal.h"
#include "rules/rulesinternal.h"
#include "ships/setup.h"
#include "support/executor_fixture.h"
#include "support/match_builder.h"

namespace {
using SETUP = std::function<void(GAMESTATE&, GAMECOMMAND&)>;

// One refusal: the command of `kind` from the acting Vega, changed by setup.
struct REFUSAL {
  // Label for SCOPED_TRACE, so a failure raised inside a shared helper still names the row it came
  // from.
  const char* what;
  GAMECOMMANDKIND kind;
  // May change the match, the command or both. It gets them after the builders have filled in
  // their defaults, so a row states just what differs from an order the executor would otherwise
  // look at normally.
  SETUP setup;
  GAMERESULTCODE code;
  // Compared as text along with the code. Many different checks share GAMERESULT_BADARGUMENT, and
  // then the wording is what tells which check did the refusing.
  const char* message;
};

// Runs the rows independently: the match and the command are built anew for each one, so a change
// made by one setup cannot reach the next row, and rows may be added, removed or reordered freely.
void runRefusals(const std::vector<REFUSAL>& rows) {
  for (const REFUSAL& r : rows) {
    SCOPED_TRACE(r.what);
    auto game = FIXTUREEXECUTORMATCH();
    GAMECOMMAND command = FIXTUREORDER(r.kind);
    // The setup has to come after FIXTUREORDER, because the order it builds would otherwise
    // overwrite the row's changes.
    r.setup(*game, command);
    FIXTUREEXPECTREFUSED(*game, command, r.code, r.message);
  }
}

// Setup for rows whose unaltered order is already refused, such as an unknown kind or docking at
// the default target, which is a ship.
void none(GAMESTATE&, GAMECOMMAND&) {}
}  // namespace

// Fills the per-command fields with leftovers, then sends a command that fails at the kind check.
// The fields must come out empty even so, which shows that the clearing happens before validation
// and does not depend on acceptance.
TEST(Executor, StartOfEveryCommandClearsTheGatheredFields) {
  auto game = FIXTUREEXECUTORMATCH();
  // The leftovers matter: on a fresh match these fields may be empty already, and the checks below
  // would then pass without any clearing.
  GAMERECORDTACTICALEFFECT(*game, 1, 0, 1, 5, 0, 0, 0);
  GAMERECORDCRITICALNOTICE(*game, 1, 0, 2, 3, 0);
  game->PLAYERKILLMASK = 5;
  game->PLAYERSELFDESTRUCTMASK = 6;
  // The fields are count, attacker and victim in that order. From {2, 4, 1} the count 2 must drop
  // to 0 while attacker 4 stays; from {3, 5, 2} the count 3 drops and victim 2 stays.
  game->CAMPAIGNHITS[0] = CAMPAIGNHIT{2, 4, 1};
  game->CAMPAIGNHITS[1] = CAMPAIGNHIT{3, 5, 2};
  GAMECOMMAND command = FIXTUREORDER(COMMAND_NONE);  // no command has kind 0
  GAMECOMMANDRESULT result;
  GAMEEVENTBATCH events;
  EXPECT_FALSE(GAMEAPPLYCOMMAND(*game, command, result, events, 0));
  EXPECT_EQ(result.CODE, GAMERESULT_BADKIND);
  EXPECT_EQ(events.COUNT, 0);
  EXPECT_EQ(game->TACTICALEFFECTS.COUNT, 0);
  // Checks the entry itself and not just the count. It goes back to -1 because 0 would name a real
  // world slot.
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

// Covers the checks made before a command's own branch is reached. A seed marker may be 0 or -1,
// so 1 and -2 are invalid outright, while -1 is valid in itself but refused for kinds that draw
// nothing from a seed. Slots -1 and 8 lie just outside the range 0 to 7. A command stamped with a
// phase must match the phase of the match.
TEST(Executor, GeneralChecks) {
  runRefusals({
      {"kind 0", COMMAND_NONE, none, GAMERESULT_BADKIND, "The command kind is not recognized."},
      // Kinds no command has, made by a cast as only bytes could bring them.
      {"a kind beyond the last", static_cast<GAMECOMMANDKIND>(GAMECOMMANDKINDNUMBER(GAMECOMMANDKINDS) + 1), none,
       GAMERESULT_BADKIND, "The command kind is not recognized."},
      {"a huge kind", static_cast<GAMECOMMANDKIND>(std::numeric_limits<int64_t>::max()), none, GAMERESULT_BADKIND,
       "The command kind is not recognized."},
      {"seed marker 1", COMMAND_SCAN, [](GAMESTATE&, GAMECOMMAND& c) { c.SEEDMARKER = 1; }, GAMERESULT_BADARGUMENT,
       "The resolver random seed marker is invalid."},
      {"seed marker -2", COMMAND_SCAN, [](GAMESTATE&, GAMECOMMAND& c) { c.SEEDMARKER = -2; }, GAMERESULT_BADARGUMENT,
       "The resolver random seed marker is invalid."},
      {"seed marker -1 on an energy step", COMMAND_ALLOCATE, [](GAMESTATE&, GAMECOMMAND& c) { c.SEEDMARKER = -1; }, GAMERESULT_BADARGUMENT,
       "This command does not use a resolver random seed."},
      {"seed marker -1 on a warp move", COMMAND_WARP, [](GAMESTATE&, GAMECOMMAND& c) { c.SEEDMARKER = -1; }, GAMERESULT_BADARGUMENT,
       "This command does not use a resolver random seed."},
      {"slot 8", COMMAND_SCAN, [](GAMESTATE&, GAMECOMMAND& c) { c.SLOT = 8; }, GAMERESULT_BADARGUMENT,
       "The player slot is outside the bounded team range."},
      {"slot -1", COMMAND_SCAN, [](GAMESTATE&, GAMECOMMAND& c) { c.SLOT = -1; }, GAMERESULT_BADARGUMENT,
       "The player slot is outside the bounded team range."},
      {"stamped with the allocation phase during operations", COMMAND_WARP, [](GAMESTATE&, GAMECOMMAND& c) { c.PHASE = PHASE_ALLOCATION; },
       GAMERESULT_NOTNOW, "The command is not valid in the current phase."},
      {"stamped with phase 7", COMMAND_SCAN, [](GAMESTATE&, GAMECOMMAND& c) { c.PHASE = static_cast<GAMEPHASE>(7); }, GAMERESULT_NOTNOW,
       "The command is not valid in the current phase."},
  });
}

// Two faults in one command: the check that comes first decides.
TEST(Executor, ValidationOrder) {
  // Both faults in a row would be refused alone, so the answer shows which check ran first. With
  // marker 1 and slot 8 the code is GAMERESULT_BADARGUMENT either way, and just the marker's
  // message proves the order. With the match in allocation and a warp stamped for operations, the
  // stamp's general message must win over "Movement requires Operations." Moving a check in the
  // executor changes what players are told, and shows up here.
  runRefusals({
      {"kind before seed marker", COMMAND_NONE, [](GAMESTATE&, GAMECOMMAND& c) { c.SEEDMARKER = 1; }, GAMERESULT_BADKIND,
       "The command kind is not recognized."},
      {"seed marker before slot", COMMAND_SCAN, [](GAMESTATE&, GAMECOMMAND& c) { c.SEEDMARKER = 1; c.SLOT = 8; }, GAMERESULT_BADARGUMENT,
       "The resolver random seed marker is invalid."},
      {"unused seed before slot", COMMAND_SCAN, [](GAMESTATE&, GAMECOMMAND& c) { c.SEEDMARKER = -1; c.SLOT = 8; }, GAMERESULT_BADARGUMENT,
       "This command does not use a resolver random seed."},
      {"slot before phase", COMMAND_SCAN, [](GAMESTATE&, GAMECOMMAND& c) { c.SLOT = 8; c.PHASE = PHASE_ALLOCATION; }, GAMERESULT_BADARGUMENT,
       "The player slot is outside the bounded team range."},
      {"command phase before the kind's phase", COMMAND_WARP, [](GAMESTATE& g, GAMECOMMAND& c) { g.PHASE = PHASE_ALLOCATION; c.PHASE = PHASE_OPERATIONS; },
       GAMERESULT_NOTNOW, "The command is not valid in the current phase."},
      {"the kind's phase before the ship", COMMAND_WARP, [](GAMESTATE& g, GAMECOMMAND& c) { g.PHASE = PHASE_ALLOCATION; c.SHIP = 1; }, GAMERESULT_NOTNOW,
       "Movement requires Operations."},
      {"ship before the delta", COMMAND_WARP, [](GAMESTATE&, GAMECOMMAND& c) { c.SHIP = 1; c.X = 0; }, GAMERESULT_WRONGSHIP,
       "The selected ship is not the active participant."},
      {"delta before range", COMMAND_IMPULSE, [](GAMESTATE& g, GAMECOMMAND& c) { c.X = 0; g.SHIPS[0].IMPULSEBANK = -1; }, GAMERESULT_BADARGUMENT,
       "Maneuver movement requires a non-zero destination delta."},
      {"scan target before range", COMMAND_SCAN, [](GAMESTATE&, GAMECOMMAND& c) { c.TARGET = 7; c.VALUE1 = 4; }, GAMERESULT_BADARGUMENT,
       "A scan requires a valid target and stage one through three."},
      {"scan range before power", COMMAND_SCAN,
       [](GAMESTATE& g, GAMECOMMAND& c) { c.TARGET = 6; g.SHIPS[0].SENSORBANK = -1; }, GAMERESULT_BADARGUMENT,
       "The survey target is outside array range."},
      {"scan power before order", COMMAND_SCAN,
       [](GAMESTATE& g, GAMECOMMAND& c) { c.VALUE1 = 3; g.SHIPS[0].SENSORBANK = -1; }, GAMERESULT_REFUSED,
       "The survey array is not powered."},
      {"hail reach before choice bounds", COMMAND_HAIL, [](GAMESTATE&, GAMECOMMAND& c) { c.TARGET = 6; c.VALUE1 = 9; }, GAMERESULT_REFUSED,
       "The communications array cannot reach that contact."},
      {"hail target before reach", COMMAND_HAIL, [](GAMESTATE&, GAMECOMMAND& c) { c.TARGET = 5; }, GAMERESULT_BADARGUMENT,
       "A hail requires a valid contact."},
      {"tow target before lock", COMMAND_TOW, [](GAMESTATE&, GAMECOMMAND& c) { c.TARGET = 30; }, GAMERESULT_BADARGUMENT,
       "A tow requires a valid contact."},
      {"repair ship and points share a refusal", COMMAND_REPAIR, [](GAMESTATE&, GAMECOMMAND& c) { c.SHIP = 2; c.VALUE2 = 9; }, GAMERESULT_BADARGUMENT,
       "A repair requires the active ship and positive points."},
      {"repair points before mode", COMMAND_REPAIR, [](GAMESTATE&, GAMECOMMAND& c) { c.VALUE1 = 0; c.VALUE2 = 9; }, GAMERESULT_BADARGUMENT,
       "A repair requires the active ship and positive points."},
      {"weapon kind before the seed", COMMAND_WEAPON, [](GAMESTATE&, GAMECOMMAND& c) { c.VALUE1 = 5; c.SEEDMARKER = -1; }, GAMERESULT_BADARGUMENT,
       "The weapon kind is not recognized."},
      {"weapon seed before the action", COMMAND_WEAPON, [](GAMESTATE&, GAMECOMMAND& c) { c.VALUE2 = 7; c.SEEDMARKER = -1; },
       GAMERESULT_BADARGUMENT, "The resolver seed does not apply to this weapon action."},
      {"dock ship before port kind", COMMAND_DOCK, [](GAMESTATE&, GAMECOMMAND& c) { c.SHIP = 1; c.TARGET = 3; }, GAMERESULT_BADARGUMENT,
       "Docking requires an active ship and valid port."},
      {"training hazard ship before points", COMMAND_TRAININGHAZARD, [](GAMESTATE&, GAMECOMMAND& c) { c.SHIP = 1; c.VALUE1 = 2; }, GAMERESULT_BADARGUMENT,
       "The training hazard must apply one point to the active ship."},
      {"deployment kind before the rules", COMMAND_DEPLOY, [](GAMESTATE& g, GAMECOMMAND& c) { c.VALUE1 = 3; g.SHIPS[0].DEPLOYSTOCK = 0; },
       GAMERESULT_BADARGUMENT, "The environmental deployment kind is not recognized."},
      {"repair-team target before the rules", COMMAND_DAMCONTRANSFER, [](GAMESTATE&, GAMECOMMAND& c) { c.VALUE1 = 0; }, GAMERESULT_BADARGUMENT,
       "Repair-team transfer requires a target and positive capacity."},
      {"sabotage ship before target", COMMAND_SABOTAGE, [](GAMESTATE&, GAMECOMMAND& c) { c.SHIP = 1; c.TARGET = 8; }, GAMERESULT_WRONGSHIP,
       "The selected ship is not the active participant."},
      {"tractor target before destination", COMMAND_TRACTOR,
       [](GAMESTATE&, GAMECOMMAND& c) { c.TARGET = 8; c.X = std::nan(""); }, GAMERESULT_BADARGUMENT,
       "Tractor movement requires a valid contact."},
  });
}

// Puts the operations kinds through the same five situations: one match in the wrong phase and
// four in which the named ship may not act. A new kind that belongs to operations needs its own
// row here.
TEST(Executor, PhaseAndShipOfEveryOperationsKind) {
  // The ship refusal has its own code and text per row because repair, docking and the training
  // hazard test the ship together with their other arguments. They answer GAMERESULT_BADARGUMENT
  // with a combined message, where the other kinds answer GAMERESULT_WRONGSHIP.
  struct Case { GAMECOMMANDKIND kind; const char* phase; GAMERESULTCODE notActiveCode; const char* notActive; };
  const Case cases[] = {
      {COMMAND_WARP, "Movement requires Operations.", GAMERESULT_WRONGSHIP, "The selected ship is not the active participant."},
      {COMMAND_SCAN, "Science scans require Operations.", GAMERESULT_WRONGSHIP, "The selected ship is not the active participant."},
      {COMMAND_HAIL, "Communications require Operations.", GAMERESULT_WRONGSHIP, "The selected ship is not the active participant."},
      {COMMAND_TOW, "Towing requires Operations.", GAMERESULT_WRONGSHIP, "The selected ship is not the active participant."},
      {COMMAND_TRANSFER, "Transfers require Operations.", GAMERESULT_WRONGSHIP, "The selected ship is not the active participant."},
      {COMMAND_REPAIR, "Repairs require Operations.", GAMERESULT_BADARGUMENT, "A repair requires the active ship and positive points."},
      {COMMAND_WEAPON, "Weapon planning requires Operations.", GAMERESULT_WRONGSHIP, "The selected ship is not the active participant."},
      {COMMAND_DOCK, "Docking requires Operations.", GAMERESULT_BADARGUMENT, "Docking requires an active ship and valid port."},
      {COMMAND_TRAININGHAZARD, "Hazard resolution requires Operations.", GAMERESULT_BADARGUMENT, "The training hazard must apply one point to the active ship."},
      {COMMAND_IMPULSE, "Maneuver movement requires Operations.", GAMERESULT_WRONGSHIP, "The selected ship is not the active participant."},
      {COMMAND_DEPLOY, "Environmental deployment requires Operations.", GAMERESULT_WRONGSHIP, "The selected ship is not the active participant."},
      {COMMAND_DAMCONTRANSFER, "Repair-team transfer requires Operations.", GAMERESULT_WRONGSHIP, "The selected ship is not the active participant."},
      {COMMAND_SABOTAGE, "Transporter sabotage requires Operations.", GAMERESULT_WRONGSHIP, "The selected ship is not the active participant."},
      {COMMAND_TRACTOR, "Tractor movement requires Operations.", GAMERESULT_WRONGSHIP, "The selected ship is not the active participant."},
  };
  // The kind's number serves as the label, since the rows have no description of their own.
  for (const Case& c : cases) {
    SCOPED_TRACE(GAMECOMMANDKINDNUMBER(c.kind));
    {
      auto game = FIXTUREEXECUTORMATCH();
      game->PHASE = PHASE_ALLOCATION;  // a command of phase -1 reaches the kind's own test
      FIXTUREEXPECTREFUSED(*game, FIXTUREORDER(c.kind), GAMERESULT_NOTNOW, c.phase);
    }
    // Four ways to fail the active-ship test. The first three put a wrong number in the command.
    // The last leaves the number right and takes the ship's world object out of play, so matching
    // the active participant is not enough by itself.
    const std::function<void(GAMESTATE&, GAMECOMMAND&)> notActive[] = {
        [](GAMESTATE&, GAMECOMMAND& o) { o.SHIP = 1; },   // in play but not acting
        [](GAMESTATE&, GAMECOMMAND& o) { o.SHIP = -1; },  // a fresh command's ship
        [](GAMESTATE&, GAMECOMMAND& o) { o.SHIP = 30; },
        [](GAMESTATE& g, GAMECOMMAND&) { g.WORLD.OBJECTS[0].ACTIVE = 0; },  // acting, but out of play
    };
    // A new match per change is needed here, since the last change alters the match and not just
    // the command.
    for (const auto& change : notActive) {
      auto game = FIXTUREEXECUTORMATCH();
      GAMECOMMAND command = FIXTUREORDER(c.kind);
      change(*game, command);
      FIXTUREEXPECTREFUSED(*game, command, c.notActiveCode, c.notActive);
    }
  }
}

// Checks the edges of both kinds of movement: the smallest delta that counts, the longest reach,
// and the distance reported in the event.
TEST(Executor, WarpAndImpulseMovement) {
  struct Case {
    const char* what;
    GAMECOMMANDKIND kind;
    double x, y;
    bool ok;
    GAMERESULTCODE code;
    const char* message;
    // Whole units expected in the moved event, with the fraction cut off and not rounded: a move
    // of 39.9 reports 39. It stays 0 in refused rows, where it is not read.
    int64_t distance;
  };
  // The diagonal warp is exactly 40 long, as 24 squared plus 32 squared is 1600, so the limit
  // itself is allowed. The row without an impulse delta shows that the axes are tested one by one:
  // -0.0000009 and 0.0000009 together make a length of about 0.00000127, which a test of the
  // length against 0.000001 would let through.
  const Case cases[] = {
      {"a warp of length 39.9 reports 39", COMMAND_WARP, 39.9, 0, true, GAMERESULT_ACCEPTED, "Command accepted.", 39},
      {"a diagonal warp of exactly 40", COMMAND_WARP, 24, -32, true, GAMERESULT_ACCEPTED, "Command accepted.", 40},
      {"Y of 0.0000005 is no delta", COMMAND_WARP, 0, 0.0000005, false, GAMERESULT_BADARGUMENT, "Movement requires a non-zero destination delta.", 0},
      {"Y of 0.000001 is a delta", COMMAND_WARP, 0, 0.000001, true, GAMERESULT_ACCEPTED, "Command accepted.", 0},
      {"beyond the step of 40", COMMAND_WARP, 40.5, 0, false, GAMERESULT_BADARGUMENT, "The movement destination is outside the available range.", 0},
      {"not a number", COMMAND_WARP, std::nan(""), 0, false, GAMERESULT_BADARGUMENT, "The movement destination is outside the available range.", 0},
      {"an impulse of 20", COMMAND_IMPULSE, 0, -20, true, GAMERESULT_ACCEPTED, "Command accepted.", 20},
      {"an impulse beyond its reach of 20", COMMAND_IMPULSE, 0, 20.5, false, GAMERESULT_BADARGUMENT,
       "The maneuver destination is outside the available range.", 0},
      {"no impulse delta", COMMAND_IMPULSE, -0.0000009, 0.0000009, false, GAMERESULT_BADARGUMENT,
       "Maneuver movement requires a non-zero destination delta.", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto game = FIXTUREEXECUTORMATCH();
    GAMECOMMAND command = FIXTUREORDER(c.kind);
    command.X = c.x;
    command.Y = c.y;
    // Refused rows end here, because the events and the new position below exist just for accepted
    // moves.
    if (!c.ok) {
      FIXTUREEXPECTREFUSED(*game, command, c.code, c.message);
      continue;
    }
    GAMEEVENTBATCH events;
    FIXTUREEXPECTACCEPTED(*game, command, "Command accepted.", events);
    // Two events: the move's own, then the closing one.
    ASSERT_EQ(events.COUNT, 2);
    // The first value tells the two movements apart, 1 for an impulse and 0 for a warp; the second
    // is the distance.
    FIXTUREEXPECTEVENT(events.EVENTS[0], GAMEEVENT_MOVED, 0, -1, c.kind == COMMAND_IMPULSE ? 1 : 0, c.distance);
    // The command carries a delta, not a position. Comparing the new X with the delta works
    // because the ship starts at X 0 in this match.
    EXPECT_DOUBLE_EQ(game->WORLD.OBJECTS[0].X, c.x);
  }
}

// Shows two levels of refusal. With no action left or no impulse bank there is no reach at all, so
// the destination counts as out of range and the argument is blamed. A second move in the same
// sub-turn has reach enough and is turned down by the movement rules, with GAMERESULT_REFUSED.
TEST(Executor, MovementTheRulesRefuse) {
  runRefusals({
      {"no warp action left", COMMAND_WARP, [](GAMESTATE& g, GAMECOMMAND&) { g.SHIPS[0].MOVEMENT.ACTIONSLEFT = 0; }, GAMERESULT_BADARGUMENT,
       "The movement destination is outside the available range."},
      {"a warp already made this sub-turn", COMMAND_WARP,
       [](GAMESTATE& g, GAMECOMMAND&) { g.SHIPS[0].MOVEMENT.LASTWARPSUBTURN = g.SUBTURN; }, GAMERESULT_REFUSED,
       "The simulation rejected the movement."},
      {"no impulse bank", COMMAND_IMPULSE, [](GAMESTATE& g, GAMECOMMAND&) { g.SHIPS[0].IMPULSEBANK = -1; }, GAMERESULT_BADARGUMENT,
       "The maneuver destination is outside the available range."},
      {"an impulse already made this sub-turn", COMMAND_IMPULSE,
       [](GAMESTATE& g, GAMECOMMAND&) { g.SHIPS[0].MOVEMENT.LASTIMPULSESUBTURN = g.SUBTURN; }, GAMERESULT_REFUSED,
       "The simulation rejected the maneuver movement."},
  });
}

// One accepted energy step, then five faulty variants of that same step, each on a match of its
// own.
TEST(Executor, EnergyStep) {
  auto game = FIXTUREEXECUTORALLOCATION();
  GAMECOMMAND step = FIXTUREORDER(COMMAND_ALLOCATE);
  // For this kind VALUE1 is the bank and VALUE2 the number of units to add, here one unit for the
  // sensor bank.
  step.VALUE1 = game->SHIPS[0].SENSORBANK;
  step.VALUE2 = 1;
  GAMEEVENTBATCH events;
  FIXTUREEXPECTACCEPTED(*game, step, "Command accepted.", events);
  ASSERT_EQ(events.COUNT, 2);
  FIXTUREEXPECTEVENT(events.EVENTS[0], GAMEEVENT_ENERGYALLOCATED, 0, -1, step.VALUE1, 1);
  EXPECT_EQ(game->SHIPS[0].ENERGY.BANKS[step.VALUE1].ALLOCATED, 1);

  // Index i here goes with index i in the codes and messages below, so the three arrays must be
  // changed together. The third fault sets both the allocating ship and the command's ship to -1:
  // the two are equal, but that must not pass as a match. The last two faults get as far as the
  // energy rules, with a bank of 63 and a step of two units.
  const std::function<void(GAMESTATE&, GAMECOMMAND&)> faults[] = {
      [](GAMESTATE& g, GAMECOMMAND&) { g.PHASE = PHASE_OPERATIONS; },
      [](GAMESTATE&, GAMECOMMAND& c) { c.SHIP = 1; },
      [](GAMESTATE& g, GAMECOMMAND& c) { g.ALLOCATINGSHIP = -1; c.SHIP = -1; },  // nobody allocates
      [](GAMESTATE&, GAMECOMMAND& c) { c.VALUE1 = 63; },
      [](GAMESTATE&, GAMECOMMAND& c) { c.VALUE2 = 2; },
  };
  const GAMERESULTCODE codes[] = {GAMERESULT_NOTNOW, GAMERESULT_WRONGSHIP, GAMERESULT_WRONGSHIP, GAMERESULT_REFUSED, GAMERESULT_REFUSED};
  const char* messages[] = {"Energy allocation requires the allocation phase.",
                            "The selected ship is not allocating energy.",
                            "The selected ship is not allocating energy.",
                            "The simulation rejected the energy allocation.",
                            "The simulation rejected the energy allocation."};
  // The bound is written out and has to follow the length of the three arrays above.
  for (int i = 0; i < 5; ++i) {
    SCOPED_TRACE(i);
    auto fresh = FIXTUREEXECUTORALLOCATION();
    // Starts from the accepted step, so the fault is the one thing wrong with it. The bank number
    // read from the first match still fits, as both matches come from the same builder.
    GAMECOMMAND command = step;
    faults[i](*fresh, command);
    FIXTUREEXPECTREFUSED(*fresh, command, codes[i], messages[i]);
  }
}

// Walks one contact through its three scan stages, and tries a stage too early and a stage too
// late.
TEST(Executor, ScanStagesAdvanceInOrder) {
  auto game = FIXTUREEXECUTORMATCH();
  // A limit of 3 makes stage 3 the completing one; a lower limit would end the scan sooner and
  // change the event counts below.
  game->SCANLIMIT[1] = 3;
  GAMECOMMAND scan = FIXTUREORDER(COMMAND_SCAN);
  scan.SLOT = 3;  // the stages are the team's own
  // Stage 2 before stage 1. The refusal must also leave the stage as it was, or the loop below
  // could not begin at 1.
  scan.VALUE1 = 2;
  FIXTUREEXPECTREFUSED(*game, scan, GAMERESULT_BADARGUMENT, "Scan stages must advance in order.");
  for (int64_t stage = 1; stage <= 3; ++stage) {
    SCOPED_TRACE(stage);
    scan.VALUE1 = stage;
    GAMEEVENTBATCH events;
    FIXTUREEXPECTACCEPTED(*game, scan, "Command accepted.", events);
    // Stages are kept in one flat array with a row of GAMEMAXOBJECTS entries per team, so team 3
    // and object 1 are found at 3 * GAMEMAXOBJECTS + 1.
    EXPECT_EQ(game->SCANSTAGE[3 * GAMEMAXOBJECTS + 1], stage);
    // The same contact in team 0's row stays at 0, even though the scanning ship is Vega. The
    // progress belongs to the slot in the command.
    EXPECT_EQ(game->SCANSTAGE[0 * GAMEMAXOBJECTS + 1], 0);
    FIXTUREEXPECTEVENT(events.EVENTS[0], GAMEEVENT_SCANSTAGE, 0, 1, stage, 0);
    if (stage < 3) {
      EXPECT_EQ(events.COUNT, 2);
    } else {
      // The completing stage adds an event between the stage event and the closing one, which
      // makes three.
      ASSERT_EQ(events.COUNT, 3);
      FIXTUREEXPECTEVENT(events.EVENTS[1], GAMEEVENT_SCANCOMPLETE, 0, 1, 3, 0);
    }
  }
  // The command still holds stage 3 from the last round of the loop, so this repeats a stage
  // already done.
  FIXTUREEXPECTREFUSED(*game, scan, GAMERESULT_BADARGUMENT, "Scan stages must advance in order.");
  // The bank must be powered for a scan, but its one unit is still there after three scans.
  EXPECT_EQ(game->SHIPS[0].ENERGY.BANKS[game->SHIPS[0].SENSORBANK].ALLOCATED, 1) << "a scan uses no energy";
}

// Checks the scan limit, the range and the valid targets separately from the order of the stages.
TEST(Executor, ScanLimitsAndRange) {
  struct Case { const char* what; int64_t limit; double distance; int64_t stage; bool ok; bool complete; const char* message; };
  // The limit is brought into 1 to 3 before it is used. A limit of 0 acts as 1, so the first stage
  // completes the scan; a limit of 7 acts as 3, so the first stage does not. The range includes
  // its edge: 1200 passes and 1200.001 does not.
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
    // Moving the contact along X alone sets its distance from the scanning ship, which stands at X
    // 0.
    game->WORLD.OBJECTS[3].X = c.distance;
    GAMECOMMAND scan = FIXTUREORDER(COMMAND_SCAN);
    scan.TARGET = 3;
    scan.VALUE1 = c.stage;
    if (!c.ok) {
      FIXTUREEXPECTREFUSED(*game, scan, GAMERESULT_BADARGUMENT, c.message);
      continue;
    }
    GAMEEVENTBATCH events;
    FIXTUREEXPECTACCEPTED(*game, scan, c.message, events);
    // Three events when the stage completes the scan, two otherwise. This is how the effect of the
    // limit shows from outside.
    EXPECT_EQ(events.COUNT, c.complete ? 3 : 2);
  }
  // The three bad targets share one message: a static hazard, an inactive slot inside the world
  // and a slot past its end are equally no contact. The power row fails later in the chain, and
  // with another code.
  runRefusals({
      {"an unpowered sensor bank", COMMAND_SCAN,
       [](GAMESTATE& g, GAMECOMMAND&) { g.SHIPS[0].ENERGY.BANKS[g.SHIPS[0].SENSORBANK].ALLOCATED = 0; }, GAMERESULT_REFUSED,
       "The survey array is not powered."},
      {"a static hazard", COMMAND_SCAN, [](GAMESTATE&, GAMECOMMAND& c) { c.TARGET = 5; }, GAMERESULT_BADARGUMENT,
       "A scan requires a valid target and stage one through three."},
      {"an inactive slot", COMMAND_SCAN, [](GAMESTATE&, GAMECOMMAND& c) { c.TARGET = 7; }, GAMERESULT_BADARGUMENT,
       "A scan requires a valid target and stage one through three."},
      {"a slot beyond the world count", COMMAND_SCAN, [](GAMESTATE&, GAMECOMMAND& c) { c.TARGET = 8; }, GAMERESULT_BADARGUMENT,
       "A scan requires a valid target and stage one through three."},
  });
}

// One command kind serves both to open a session and to answer in it. VALUE1 of -1 hails; other
// values are dialogue choices and need a session already open with the same contact.
TEST(Executor, HailsAndDialogueChoices) {
  auto game = FIXTUREEXECUTORMATCH();
  GAMECOMMAND choice = FIXTUREORDER(COMMAND_HAIL);
  choice.SLOT = 2;
  choice.VALUE1 = 2;
  // No session exists yet, so even a choice within the range is refused.
  FIXTUREEXPECTREFUSED(*game, choice, GAMERESULT_REFUSED, "A dialogue choice requires an open session with that contact.");
  // Copied from the choice, so both carry slot 2 and name the same contact; the session opened
  // here is the one the choice then needs.
  GAMECOMMAND hail = choice;
  hail.VALUE1 = -1;
  GAMEEVENTBATCH events;
  FIXTUREEXPECTACCEPTED(*game, hail, "Command accepted.", events);
  // The session is stored per slot as the number of the contact, here 1, so a slot holds one
  // session at a time.
  EXPECT_EQ(game->HAIL[2], 1);
  ASSERT_EQ(events.COUNT, 2);
  FIXTUREEXPECTEVENT(events.EVENTS[0], GAMEEVENT_HAIL, 0, 1, 1, 0);
  FIXTUREEXPECTACCEPTED(*game, choice, "Command accepted.", events);
  EXPECT_EQ(game->CHOICE[2], 2);
  // The value in this event is the choice made, 2, where the hail's event above carried 1.
  FIXTUREEXPECTEVENT(events.EVENTS[0], GAMEEVENT_CHOICE, 0, 1, 2, 0);
  // Hailing another contact replaces the session.
  hail.TARGET = 3;
  FIXTUREEXPECTACCEPTED(*game, hail, "Command accepted.", events);
  EXPECT_EQ(game->HAIL[2], 3);
  // The choice still names contact 1 while the session is now with contact 3. An open session is
  // not enough; it has to be with the contact in the command.
  FIXTUREEXPECTREFUSED(*game, choice, GAMERESULT_REFUSED, "A dialogue choice requires an open session with that contact.");
  // The choices 4 and -2 lie outside the range on either side. The value -1 is missing from these
  // rows because it is the hail itself. A sensor bank of -1 gives the same answer as a bank
  // without energy.
  runRefusals({
      {"a choice of 4", COMMAND_HAIL, [](GAMESTATE&, GAMECOMMAND& c) { c.VALUE1 = 4; }, GAMERESULT_BADARGUMENT,
       "The dialogue choice is outside the bounded range."},
      {"a choice of -2", COMMAND_HAIL, [](GAMESTATE&, GAMECOMMAND& c) { c.VALUE1 = -2; }, GAMERESULT_BADARGUMENT,
       "The dialogue choice is outside the bounded range."},
      {"a contact 1300 units away", COMMAND_HAIL, [](GAMESTATE&, GAMECOMMAND& c) { c.TARGET = 6; }, GAMERESULT_REFUSED,
       "The communications array cannot reach that contact."},
      {"an unpowered array", COMMAND_HAIL,
       [](GAMESTATE& g, GAMECOMMAND&) { g.SHIPS[0].ENERGY.BANKS[g.SHIPS[0].SENSORBANK].ALLOCATED = 0; }, GAMERESULT_REFUSED,
       "The communications array is not powered."},
      {"no sensor bank", COMMAND_HAIL, [](GAMESTATE& g, GAMECOMMAND&) { g.SHIPS[0].SENSORBANK = -1; }, GAMERESULT_REFUSED,
       "The communications array is not powered."},
  });
}

// A tow and a transfer work alike: both record the holder's ship number under the target's slot,
// and both refuse a target that is already held.
TEST(Executor, TowAndTransferLocks) {
  {
    auto game = FIXTUREEXECUTORMATCH();
    game->WORLD.OBJECTS[3].X = 600;  // the asteroid right at the edge of the field
    GAMECOMMAND tow = FIXTUREORDER(COMMAND_TOW);
    tow.TARGET = 3;
    GAMEEVENTBATCH events;
    // Remembered before the tow, to show below that the field needs a powered bank but takes
    // nothing from it.
    const int64_t tractorEnergy = game->SHIPS[0].ENERGY.BANKS[game->SHIPS[0].TRACTORBANK].ALLOCATED;
    FIXTUREEXPECTACCEPTED(*game, tow, "Command accepted.", events);
    // The lock holds the number of the towing ship, and 0 is Vega. A test for "held" therefore
    // cannot treat 0 as free.
    EXPECT_EQ(game->TOWLOCK[3], 0);
    FIXTUREEXPECTEVENT(events.EVENTS[0], GAMEEVENT_TOWLOCK, 0, 3, 1, 0);
    EXPECT_EQ(game->SHIPS[0].ENERGY.BANKS[game->SHIPS[0].TRACTORBANK].ALLOCATED, tractorEnergy);
    // Refused although the holder is the same ship: a repeated tow is not taken as a renewal.
    FIXTUREEXPECTREFUSED(*game, tow, GAMERESULT_REFUSED, "That target is already held by a tow field.");  // now held
    GAMECOMMAND transfer = FIXTUREORDER(COMMAND_TRANSFER);
    // Slot 4 is the starbase. A transfer may go there, while a tow of it is refused in the rows
    // below.
    transfer.TARGET = 4;
    FIXTUREEXPECTACCEPTED(*game, transfer, "Command accepted.", events);
    EXPECT_EQ(game->TRANSFERLOCK[4], 0);
    FIXTUREEXPECTEVENT(events.EVENTS[0], GAMEEVENT_TRANSFERLOCK, 0, 4, 1, 0);
    FIXTUREEXPECTREFUSED(*game, transfer, GAMERESULT_REFUSED, "That target is already held by a transfer.");
  }
  // Some edges to note: 600 is within the tow's reach, as shown above, and 600.01 is not. One unit
  // in the tractor bank is too little to count as powered. A transporter bank number of 40, beyond
  // the ship's banks, must read as unpowered and not as an index to follow.
  runRefusals({
      {"tow of a planet", COMMAND_TOW, [](GAMESTATE& g, GAMECOMMAND& c) { c.TARGET = 3; g.WORLD.OBJECTS[3].KIND = WORLDKIND_PLANET; }, GAMERESULT_REFUSED,
       "The tow field holds only ships and asteroids."},
      {"tow of a starbase", COMMAND_TOW, [](GAMESTATE&, GAMECOMMAND& c) { c.TARGET = 4; }, GAMERESULT_REFUSED,
       "The tow field holds only ships and asteroids."},
      {"tow of the ship's own slot", COMMAND_TOW, [](GAMESTATE&, GAMECOMMAND& c) { c.TARGET = 0; }, GAMERESULT_REFUSED,
       "The tow field cannot lock onto its own ship."},
      {"tow of a ship another ship tows", COMMAND_TOW, [](GAMESTATE& g, GAMECOMMAND&) { g.TOWLOCK[1] = 2; }, GAMERESULT_REFUSED,
       "That target is already held by a tow field."},
      {"tow beyond 600", COMMAND_TOW, [](GAMESTATE& g, GAMECOMMAND& c) { c.TARGET = 3; g.WORLD.OBJECTS[3].X = 600.01; }, GAMERESULT_REFUSED,
       "That target is beyond the tow field's reach."},
      {"tow without tractor power", COMMAND_TOW,
       [](GAMESTATE& g, GAMECOMMAND&) { g.SHIPS[0].ENERGY.BANKS[g.SHIPS[0].TRACTORBANK].ALLOCATED = 1; }, GAMERESULT_REFUSED,
       "The tow field is not powered."},
      {"tow of a static hazard", COMMAND_TOW, [](GAMESTATE&, GAMECOMMAND& c) { c.TARGET = 5; }, GAMERESULT_BADARGUMENT,
       "A tow requires a valid contact."},
      {"transfer to the own slot", COMMAND_TRANSFER, [](GAMESTATE&, GAMECOMMAND& c) { c.TARGET = 0; }, GAMERESULT_REFUSED,
       "The transfer shuttle cannot go to its own ship."},
      {"transfer beyond 600", COMMAND_TRANSFER, [](GAMESTATE&, GAMECOMMAND& c) { c.TARGET = 6; }, GAMERESULT_REFUSED,
       "The transfer shuttle cannot reach that target."},
      {"transfer without transporter power", COMMAND_TRANSFER, [](GAMESTATE& g, GAMECOMMAND&) { g.SHIPS[0].TRANSPORTERBANK = 40; },
       GAMERESULT_REFUSED, "The transfer shuttle is not powered."},
      {"transfer to a held lock", COMMAND_TRANSFER, [](GAMESTATE& g, GAMECOMMAND&) { g.TRANSFERLOCK[1] = 0; }, GAMERESULT_REFUSED,
       "That target is already held by a transfer."},
      {"transfer to nothing", COMMAND_TRANSFER, [](GAMESTATE&, GAMECOMMAND& c) { c.TARGET = -1; }, GAMERESULT_BADARGUMENT,
       "A transfer requires a valid contact."},
  });
}

// Docks at a starbase that another ship holds already, then tries targets that cannot be docked
// at.
TEST(Executor, Docking) {
  auto game = FIXTUREEXECUTORMATCH();
  game->DOCKLOCK[4] = 2;  // another ship already docked here
  GAMECOMMAND dock = FIXTUREORDER(COMMAND_DOCK);
  dock.TARGET = 4;
  GAMEEVENTBATCH events;
  FIXTUREEXPECTACCEPTED(*game, dock, "Command accepted.", events);
  // The new ship's number replaces the 2 put there before. Unlike a tow or transfer lock, a dock
  // lock does not keep others away; it records the latest ship to dock.
  EXPECT_EQ(game->DOCKLOCK[4], 0);
  FIXTUREEXPECTEVENT(events.EVENTS[0], GAMEEVENT_DOCKED, 0, 4, 1, 0);
  // In the row for the ship's own slot the object is turned into a starbase first, so a missing
  // docking port cannot be the reason for the refusal.
  runRefusals({
      {"a ship is no port", COMMAND_DOCK, none, GAMERESULT_REFUSED,
       "The selected object has no docking port: only a starbase has one."},
      {"a port beyond 600", COMMAND_DOCK, [](GAMESTATE& g, GAMECOMMAND& c) { c.TARGET = 4; g.WORLD.OBJECTS[4].X = 601; }, GAMERESULT_REFUSED,
       "The starbase is beyond docking reach."},
      {"the own slot as a port", COMMAND_DOCK, [](GAMESTATE& g, GAMECOMMAND& c) { c.TARGET = 0; g.WORLD.OBJECTS[0].KIND = WORLDKIND_STARBASE; },
       GAMERESULT_REFUSED, "A ship cannot dock with itself."},
      {"no port", COMMAND_DOCK, [](GAMESTATE&, GAMECOMMAND& c) { c.TARGET = 29; }, GAMERESULT_BADARGUMENT,
       "Docking requires an active ship and valid port."},
  });
}

// Covers both ways to spend repair points, by a plan over several devices and on the deflectors
// alone, then the smallest repair and the refusals.
TEST(Executor, Repair) {
  {
    auto game = FIXTUREEXECUTORMATCH();
    FIXTUREREPAIRCREW(*game);
    GAMECOMMAND repair = FIXTUREORDER(COMMAND_REPAIR);
    // For a repair VALUE1 is the total and VALUE2 the mode. In plan mode the total has to equal
    // the sum of the plan, here 8 + 4 = 12.
    repair.VALUE1 = 12;
    repair.VALUE2 = REPAIR_BYPLAN;
    repair.REPAIRPLAN.POINTS[WARPDRIVE] = 8;
    repair.REPAIRPLAN.POINTS[DEFLECTORS] = 4;
    GAMEEVENTBATCH events;
    FIXTUREEXPECTACCEPTED(*game, repair, "Command accepted.", events);
    // A point takes away one point of damage, so 32 left after 8 points means the drive started at
    // 40.
    EXPECT_EQ(game->SHIPS[0].CONDITION[WARPDRIVE].DAMAGE, 32);
    ASSERT_EQ(events.COUNT, 2);
    // The event carries the total and the mode: -1 for a plan here, 0 for the deflectors below.
    FIXTUREEXPECTEVENT(events.EVENTS[0], GAMEEVENT_REPAIRED, 0, -1, 12, -1);
    // The mode is left as the builder sets it, which is the deflector repair, as the 0 in its
    // event shows.
    GAMECOMMAND deflectors = FIXTUREORDER(COMMAND_REPAIR);
    deflectors.VALUE1 = 5;
    FIXTUREEXPECTACCEPTED(*game, deflectors, "Command accepted.", events);
    // Both repairs count here: 4 points from the plan and 5 from this command bring the damage
    // from 30 to 21.
    EXPECT_EQ(game->SHIPS[0].CONDITION[DEFLECTORS].DAMAGE, 21);
    FIXTUREEXPECTEVENT(events.EVENTS[0], GAMEEVENT_REPAIRED, 0, -1, 5, 0);
  }
  // The smallest repair the game takes, one point, by plan and on the
  // deflectors: accepted, told and applied.
  struct One { const char* what; int64_t mode, device; };
  for (const One& o : {One{"one point by plan", REPAIR_BYPLAN, WARPDRIVE},
                       One{"one point of the deflectors", REPAIR_DEFLECTORS, DEFLECTORS}}) {
    SCOPED_TRACE(o.what);
    auto game = FIXTUREEXECUTORMATCH();
    FIXTUREREPAIRCREW(*game);
    // Read from the match and not written as a number, because the two rows repair different
    // devices with different damage.
    const int64_t before = game->SHIPS[0].CONDITION[o.device].DAMAGE;
    GAMECOMMAND repair = FIXTUREORDER(COMMAND_REPAIR);
    repair.VALUE1 = 1;
    repair.VALUE2 = o.mode;
    // Just the plan mode needs an entry; its total of 1 must match VALUE1. In deflector mode the
    // device follows from the mode.
    if (o.mode == REPAIR_BYPLAN) repair.REPAIRPLAN.POINTS[o.device] = 1;
    GAMEEVENTBATCH events;
    FIXTUREEXPECTACCEPTED(*game, repair, "Command accepted.", events);
    EXPECT_EQ(game->SHIPS[0].CONDITION[o.device].DAMAGE, before - 1);
    ASSERT_EQ(events.COUNT, 2);
    FIXTUREEXPECTEVENT(events.EVENTS[0], GAMEEVENT_REPAIRED, 0, -1, 1, o.mode);
  }
  // Prepares a repair whose plan is one point short of its total, 9 against 10. One row below uses
  // it as it is and the others change it further.
  const auto crew = [](GAMESTATE& g, GAMECOMMAND& c) {
    FIXTUREREPAIRCREW(g);
    c.VALUE1 = 10;
    c.VALUE2 = REPAIR_BYPLAN;
    c.REPAIRPLAN.POINTS[WARPDRIVE] = 9;
  };
  // The negative entry is paired with 11 points on the drive, so the sum is still 10 and the sign
  // alone is at fault. The row without a budget lowers the total to 9 to agree with the plan, so
  // that the command passes the argument checks and is refused by the repair rules. Capturing crew
  // by reference is fine, as the rows are run before this call returns.
  runRefusals({
      {"a plan of 9 for 10 points", COMMAND_REPAIR, crew, GAMERESULT_BADARGUMENT, "The repair plan total does not match its command."},
      {"a plan with a negative entry", COMMAND_REPAIR,
       [&](GAMESTATE& g, GAMECOMMAND& c) { crew(g, c); c.REPAIRPLAN.POINTS[SENSORS] = -1; c.REPAIRPLAN.POINTS[WARPDRIVE] = 11; },
       GAMERESULT_BADARGUMENT, "The repair plan total does not match its command."},
      {"mode 1", COMMAND_REPAIR, [&](GAMESTATE& g, GAMECOMMAND& c) { crew(g, c); c.VALUE2 = 1; }, GAMERESULT_BADARGUMENT,
       "The repair command mode is invalid."},
      {"no budget", COMMAND_REPAIR, [&](GAMESTATE& g, GAMECOMMAND& c) { crew(g, c); c.VALUE1 = 9; g.SHIPS[0].REPAIR.BUDGET = 0; }, GAMERESULT_REFUSED,
       "The simulation rejected the repair."},
      {"undamaged deflectors", COMMAND_REPAIR, [](GAMESTATE&, GAMECOMMAND& c) { c.VALUE1 = 3; }, GAMERESULT_REFUSED,
       "The simulation rejected the repair."},
  });
}

// The hazard applies exactly one point to the acting ship's deflectors, and nothing else is
// accepted.
TEST(Executor, TrainingHazard) {
  auto game = FIXTUREEXECUTORMATCH();
  GAMECOMMAND hazard = FIXTUREORDER(COMMAND_TRAININGHAZARD);
  GAMEEVENTBATCH events;
  FIXTUREEXPECTACCEPTED(*game, hazard, "Command accepted.", events);
  ASSERT_EQ(events.COUNT, 2);
  FIXTUREEXPECTEVENT(events.EVENTS[0], GAMEEVENT_TRAININGHAZARD, 0, -1, 1, 0);
  // One point off a full 100.
  EXPECT_EQ(game->SHIPS[0].DEFLECTOR.OPERATIONAL, 99);
  // Two points fail the argument check. Wrecked deflectors pass it, but the rules have nothing
  // left to take a point from, hence the different code.
  runRefusals({
      {"two points", COMMAND_TRAININGHAZARD, [](GAMESTATE&, GAMECOMMAND& c) { c.VALUE1 = 2; }, GAMERESULT_BADARGUMENT,
       "The training hazard must apply one point to the active ship."},
      {"wrecked deflectors", COMMAND_TRAININGHAZARD, [](GAMESTATE& g, GAMECOMMAND&) { g.SHIPS[0].DEFLECTOR.OPERATIONAL = 0; }, GAMERESULT_REFUSED,
       "The simulation rejected the hazard."},
  });
}

// Deploys one pod and follows it into the world, then checks the kind, the stock and the reach.
TEST(Executor, MineAndPodDeployment) {
  auto game = FIXTUREEXECUTORMATCH();
  // The stock has to be given here: the acting ship starts without any, and one of the rows below
  // relies on that.
  game->SHIPS[0].DEPLOYSTOCK = 2;
  GAMECOMMAND deploy = FIXTUREORDER(COMMAND_DEPLOY);
  deploy.VALUE1 = HAZARDKINDPOD;
  // The point (30, 40) is 50 units from the ship's starting place, inside the transporter's reach
  // of 80.
  deploy.X = 30;
  deploy.Y = 40;
  GAMEEVENTBATCH events;
  // Read before the command, because the new object takes the next free slot, whose number is the
  // old count. Afterwards the count would point one past it.
  const int64_t slot = game->WORLD.COUNT;
  FIXTUREEXPECTACCEPTED(*game, deploy, "Command accepted.", events);
  ASSERT_EQ(events.COUNT, 2);
  // The last value is the stock that remains, 2 - 1 = 1.
  FIXTUREEXPECTEVENT(events.EVENTS[0], GAMEEVENT_DEPLOYED, 0, slot, HAZARDKINDPOD, 1);
  EXPECT_EQ(game->HAZARDS[slot].KIND, HAZARDKINDPOD);
  // The rows for kinds 3 and 0 supply stock, so an empty store cannot be what refuses them. The
  // row with nothing left keeps the starting stock and uses a valid kind. An X of 81 is one unit
  // past the reach.
  runRefusals({
      {"kind 3", COMMAND_DEPLOY, [](GAMESTATE& g, GAMECOMMAND& c) { g.SHIPS[0].DEPLOYSTOCK = 2; c.VALUE1 = 3; }, GAMERESULT_BADARGUMENT,
       "The environmental deployment kind is not recognized."},
      {"kind 0", COMMAND_DEPLOY, [](GAMESTATE& g, GAMECOMMAND& c) { g.SHIPS[0].DEPLOYSTOCK = 2; c.VALUE1 = 0; }, GAMERESULT_BADARGUMENT,
       "The environmental deployment kind is not recognized."},
      {"nothing left to deploy", COMMAND_DEPLOY, [](GAMESTATE&, GAMECOMMAND& c) { c.VALUE1 = HAZARDKINDMINE; }, GAMERESULT_REFUSED,
       "The simulation rejected the environmental deployment."},
      {"beyond the transporter", COMMAND_DEPLOY,
       [](GAMESTATE& g, GAMECOMMAND& c) { g.SHIPS[0].DEPLOYSTOCK = 2; c.VALUE1 = HAZARDKINDMINE; c.X = 81; }, GAMERESULT_REFUSED,
       "The simulation rejected the environmental deployment."},
  });
}

// Sends repair capacity from Vega to a ship of its own team, then tries a hostile ship, too much
// capacity, none at all, and no target.
TEST(Executor, RepairTeamTransfer) {
  auto game = FIXTUREEXECUTORMATCH();
  FIXTUREREPAIRCREW(*game);
  GAMECOMMAND transfer = FIXTUREORDER(COMMAND_DAMCONTRANSFER);
  transfer.TARGET = 2;  // Rigel, on Vega's team
  transfer.VALUE1 = 10;
  GAMEEVENTBATCH events;
  // The accepted message is built with the amount in it, unlike the plain "Command accepted." of
  // most kinds.
  FIXTUREEXPECTACCEPTED(*game, transfer, "Repair capacity transferred: 10.", events);
  ASSERT_EQ(events.COUNT, 2);
  FIXTUREEXPECTEVENT(events.EVENTS[0], GAMEEVENT_TEAMSTRANSFERRED, 0, 2, 10, 0);
  // A single point of capacity is a transfer like any other.
  transfer.VALUE1 = 1;
  // The second transfer runs on the same match, so it draws on what the first one left over.
  FIXTUREEXPECTACCEPTED(*game, transfer, "Repair capacity transferred: 1.", events);
  // A hostile target and an amount of 1000 are matters for the transporter rules and come back as
  // GAMERESULT_REFUSED. A zero amount and an inactive slot are stopped before that as bad
  // arguments, so those rows need no repair crew.
  runRefusals({
      {"to a hostile ship", COMMAND_DAMCONTRANSFER, [](GAMESTATE& g, GAMECOMMAND& c) { FIXTUREREPAIRCREW(g); c.TARGET = 1; c.VALUE1 = 5; },
       GAMERESULT_REFUSED, "The transporter rejected the repair-team transfer."},
      {"more than the crews hold", COMMAND_DAMCONTRANSFER,
       [](GAMESTATE& g, GAMECOMMAND& c) { FIXTUREREPAIRCREW(g); c.TARGET = 2; c.VALUE1 = 1000; }, GAMERESULT_REFUSED,
       "The transporter rejected the repair-team transfer."},
      {"no capacity", COMMAND_DAMCONTRANSFER, [](GAMESTATE&, GAMECOMMAND& c) { c.TARGET = 2; c.VALUE1 = 0; }, GAMERESULT_BADARGUMENT,
       "Repair-team transfer requires a target and positive capacity."},
      {"no target", COMMAND_DAMCONTRANSFER, [](GAMESTATE&, GAMECOMMAND& c) { c.TARGET = 7; c.VALUE1 = 3; }, GAMERESULT_BADARGUMENT,
       "Repair-team transfer requires a target and positive capacity."},
  });
}

// Checks the two message tables directly, including numbers they do not know, without having to
// bring about each outcome in a match.
TEST(Executor, MessagesOfSabotageAndTractor) {
  // Indexed by outcome number, so the order of these lines is part of the check. Entries 0 and 11
  // have the same general text.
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
  // A number below the range must get the general text too, and not be used as an index.
  EXPECT_STREQ(GAMECOMMANDSABOTAGEMESSAGE(-1), "Transporter sabotage failed.");
  struct Tractor { int64_t result; const char* message; GAMERESULTCODE code; };
  // A missing contact and an invalid point are faults of the command and map to
  // GAMERESULT_BADARGUMENT; the other rows are GAMERESULT_REFUSED. The numbers 11 and 0 stand for
  // no named failure and must fall back to the general message.
  const Tractor tractor[] = {
      {TRACTOR_NOSHIP, "Tractor control has no active ship.", GAMERESULT_REFUSED},
      {TRACTOR_NORANGE, "The tractor system is not powered and operational.", GAMERESULT_REFUSED},
      {TRACTOR_NOCONTACT, "Tractor control requires a valid contact.", GAMERESULT_BADARGUMENT},
      {TRACTOR_OUTOFRANGE, "The selected contact is outside tractor range.", GAMERESULT_REFUSED},
      {TRACTOR_NOTCLEAR, "The selected contact does not have a clear survey return.", GAMERESULT_REFUSED},
      {TRACTOR_DEFLECTORS, "The selected contact has too much shield reserve.", GAMERESULT_REFUSED},
      {TRACTOR_IMMOVABLE, "The selected contact cannot be moved by a tractor field.", GAMERESULT_REFUSED},
      {TRACTOR_BADPOINT, "The tractor destination is invalid.", GAMERESULT_BADARGUMENT},
      {TRACTOR_TOOFAR, "The tractor destination is more than forty units away.", GAMERESULT_REFUSED},
      {11, "The simulation rejected the tractor move.", GAMERESULT_REFUSED},
      {0, "The simulation rejected the tractor move.", GAMERESULT_REFUSED},
  };
  for (const Tractor& t : tractor) {
    SCOPED_TRACE(t.result);
    EXPECT_STREQ(GAMECOMMANDTRACTORFAILUREMESSAGE(t.result), t.message);
    EXPECT_EQ(GAMECOMMANDTRACTORFAILURECODE(t.result), t.code);
  }
}

// The expected outcome is not written down. It is obtained by running the sabotage rules on a copy
// of the same match, so the test follows the rules if their odds change.
TEST(Executor, Sabotage) {
  // The outcome is the transporter rules' own; the executor's part is the
  // message and the events that go with it, for a low and the top roll.
  for (const int64_t roll : {0, 50, 98}) {
    SCOPED_TRACE(roll);
    auto game = FIXTUREEXECUTORMATCH();
    // Set before the copy below is made, so that the copy and the match draw the same numbers and
    // reach the same outcome.
    game->RANDOMWORDS = FIXTUREWORDSDRAWING(99, roll);
    auto probe = std::make_unique<GAMESTATE>(*game);
    int64_t expected = 0;
    // Runs on the copy alone. It yields both the outcome number and the state the executor has to
    // arrive at.
    ASSERT_TRUE(GAMESABOTAGEACTIVESHIP(*probe, 1, expected));
    GAMEEVENTBATCH events;
    FIXTUREEXPECTACCEPTED(*game, FIXTUREORDER(COMMAND_SABOTAGE), GAMECOMMANDSABOTAGEMESSAGE(expected), events);
    FIXTUREEXPECTEVENT(events.EVENTS[0], GAMEEVENT_SABOTAGE, 0, 1, expected, 0);
    // Outcome 10 is the captured ship in the message table. It puts a capture event between the
    // sabotage event and the closing one.
    if (expected == 10) {
      ASSERT_EQ(events.COUNT, 3);
      FIXTUREEXPECTEVENT(events.EVENTS[1], GAMEEVENT_CAPTURED, 0, 1, 1, 0);
    } else {
      EXPECT_EQ(events.COUNT, 2);
    }
    // Compares the whole match, including the random words, so an extra draw made by the executor
    // would show here.
    EXPECT_TRUE(GAMESTATEEQUAL(*game, *probe)) << "the executor adds nothing of its own to the rules' sabotage";
  }
  // A target at X 81 passes the checks for a valid ship and fails in the transporter rules. Slot 5
  // is no ship at all and does not get that far.
  runRefusals({
      {"beyond the transporter", COMMAND_SABOTAGE, [](GAMESTATE& g, GAMECOMMAND&) { g.WORLD.OBJECTS[1].X = 81; }, GAMERESULT_REFUSED,
       "The transporter rejected the sabotage attempt."},
      {"no target", COMMAND_SABOTAGE, [](GAMESTATE&, GAMECOMMAND& c) { c.TARGET = 5; }, GAMERESULT_BADARGUMENT,
       "Transporter sabotage requires a valid target ship."},
  });
}

// With a campaign bridge present, sabotage between two ships of team 0 is announced and left to
// the bridge instead of being resolved here. The rows take the conditions away one at a time.
TEST(Executor, SabotageHandedToTheCampaignBridge) {
  struct Case { const char* what; int64_t bridge; int64_t target; int64_t robot; int64_t ownTeam; bool handed; };
  // The first two rows show that the bridge argument is a flag: -1 and 1 do the same. The other
  // rows break a single condition each, namely the bridge, a human crew, the acting ship's team or
  // the target's team.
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
    // Rigel has to be within reach, so that distance is not what decides the rows that are not
    // handed over.
    game->WORLD.OBJECTS[2].X = 40;  // within the transporter's 80
    game->WORLD.OBJECTS[2].Y = 0;
    GAMECOMMAND sabotage = FIXTUREORDER(COMMAND_SABOTAGE);
    sabotage.TARGET = c.target;
    GAMECOMMANDRESULT result;
    GAMEEVENTBATCH events;
    // Copied after the setup and before the command, as the state a handed-over command must leave
    // behind.
    auto before = std::make_unique<GAMESTATE>(*game);
    const bool accepted = GAMEAPPLYCOMMAND(*game, sabotage, result, events, c.bridge);
    // These rows do not fix the outcome, since it may depend on a roll. They just check that an
    // accepted command reports a real sabotage event and a refused one reports none.
    if (!c.handed) {
      // Resolved by the transporter: refused for a friendly ship, a roll for a hostile one.
      if (accepted) {
        EXPECT_EQ(events.EVENTS[0].KIND, GAMEEVENT_SABOTAGE);
      } else {
        EXPECT_EQ(result.CODE, GAMERESULT_REFUSED);
        EXPECT_EQ(events.COUNT, 0);
      }
      continue;
    }
    EXPECT_TRUE(accepted);
    EXPECT_EQ(result.MESSAGE, "Command accepted.");
    ASSERT_EQ(events.COUNT, 2);
    FIXTUREEXPECTEVENT(events.EVENTS[0], GAMEEVENT_COMMAND, 0, 2, 0, 0);
    // Both events are of the same kind with the same leading values. The command's number in
    // VALUE3 marks the first as the handover; the closing event has 0 there.
    EXPECT_EQ(events.EVENTS[0].VALUE3, GAMECOMMANDKINDNUMBER(COMMAND_SABOTAGE));
    FIXTUREEXPECTEVENT(events.EVENTS[1], GAMEEVENT_COMMAND, 0, 2, 0, 0);
    EXPECT_EQ(events.EVENTS[1].VALUE3, 0);
    // The executor clears the gathered fields at the start of a command, so the copy needs the
    // same clearing before the two can be compared in full.
    GAMECLEARPERCOMMANDFIELDS(*before);
    EXPECT_TRUE(GAMESTATEEQUAL(*game, *before)) << "nothing is resolved and no energy is used";
  }
}

// One successful move of Altair, then a failure from several of the tractor checks.
TEST(Executor, TractorMove) {
  auto game = FIXTUREEXECUTORMATCH();
  GAMECOMMAND tractor = FIXTUREORDER(COMMAND_TRACTOR);
  tractor.X = 70;
  tractor.Y = 10;
  GAMEEVENTBATCH events;
  // A successful move has its own text instead of the general one.
  FIXTUREEXPECTACCEPTED(*game, tractor, "Tractor move completed.", events);
  ASSERT_EQ(events.COUNT, 2);
  FIXTUREEXPECTEVENT(events.EVENTS[0], GAMEEVENT_TRACTORED, 0, 1, 1, 0);
  // The coordinates in a tractor command are the destination itself, not a delta as in a warp.
  EXPECT_DOUBLE_EQ(game->WORLD.OBJECTS[1].X, 70);
  // In the range row both the contact and the destination are moved out, 500 to 510, so the step
  // along X is a mere ten units and the forty-unit limit is not what refuses it.
  runRefusals({
      {"an invalid destination", COMMAND_TRACTOR, [](GAMESTATE&, GAMECOMMAND& c) { c.X = std::nan(""); }, GAMERESULT_BADARGUMENT,
       "The tractor destination is invalid."},
      {"a contact beyond the tractor's range", COMMAND_TRACTOR,
       [](GAMESTATE& g, GAMECOMMAND& c) { g.WORLD.OBJECTS[1].X = 500; c.X = 510; }, GAMERESULT_REFUSED,
       "The selected contact is outside tractor range."},
      {"more than forty units", COMMAND_TRACTOR, [](GAMESTATE&, GAMECOMMAND& c) { c.X = 101; }, GAMERESULT_REFUSED,
       "The tractor destination is more than forty units away."},
      {"a static hazard", COMMAND_TRACTOR, [](GAMESTATE&, GAMECOMMAND& c) { c.TARGET = 5; }, GAMERESULT_BADARGUMENT,
       "Tractor movement requires a valid contact."},
  });
}

// A number outside 0..4 is no weapon: the command that carries it opens,
// fires and closes nothing, and an open plan of another kind (here the
// pulser's) stays as it is.
TEST(Executor, WeaponDispatchRefusesAnUnknownKind) {
  // One below the range, one just past the highest kind, and the largest number the field can
  // hold.
  const int64_t unknown[] = {-1, WEAPONKINDNUMBER(WEAPON_PLASMA) + 1, std::numeric_limits<int64_t>::max()};
  // Runs 2 x 3 x 3 = 18 combinations: with and without an open plan, three unknown numbers and
  // three actions, each on a new match.
  for (const bool pulserOpen : {false, true}) {
    for (const int64_t number : unknown) {
      for (const int64_t action : {WEAPONACTION_BEGIN, WEAPONACTION_COMMIT, WEAPONACTION_CANCEL}) {
        SCOPED_TRACE(std::to_string(number) + " action " + std::to_string(action) +
                     (pulserOpen ? " with the pulser plan open" : ""));
        auto game = FIXTUREEXECUTORMATCH();
        if (pulserOpen) {
          // Opened through the dispatch directly, so the command under test is the first one this
          // match sees.
          ASSERT_TRUE(GAMECOMMANDBEGINWEAPON(*game, WEAPON_PULSER));
        }
        GAMECOMMAND order = FIXTUREORDER(COMMAND_WEAPON);
        order.VALUE1 = number;
        order.VALUE2 = action;
        FIXTUREEXPECTREFUSED(*game, order, GAMERESULT_BADARGUMENT, "The weapon kind is not recognized.");
        // The plan must be as it was before the command. If an unknown number fell through to some
        // default kind, a begin could open a plan here and a cancel could close one.
        EXPECT_EQ(game->SHIPS[0].FIRECONTROL[FIRECONTROLPLAN_PULSER].OPEN, pulserOpen ? VDTRUE : VDFALSE);
        // Plasma has the highest kind number, so it is the plan a number just past the end would
        // reach if it were pulled back into the range.
        EXPECT_EQ(game->SHIPS[0].FIRECONTROL[FIRECONTROLPLAN_PLASMA].OPEN, VDFALSE);
      }
    }
  }
}

// Takes one pulser plan through begin, allocate, remove and cancel. The steps share a match, and
// each depends on the one before it.
TEST(Executor, WeaponPlanning) {
  auto game = FIXTUREEXECUTORMATCH();
  GAMECOMMAND order = FIXTUREORDER(COMMAND_WEAPON);
  order.VALUE1 = WEAPONKINDNUMBER(WEAPON_PULSER);
  order.VALUE2 = WEAPONACTION_BEGIN;
  GAMEEVENTBATCH events;
  FIXTUREEXPECTACCEPTED(*game, order, "Command accepted.", events);
  ASSERT_EQ(events.COUNT, 2);
  // For the planning actions the event carries the weapon kind and the action. A commit reports
  // differently, as WeaponCommitReportsItsAim shows.
  FIXTUREEXPECTEVENT(events.EVENTS[0], GAMEEVENT_COMMAND, 0, 1, WEAPONKINDNUMBER(WEAPON_PULSER), WEAPONACTION_BEGIN);
  EXPECT_EQ(events.EVENTS[0].VALUE3, 0) << "only a commit is marked";
  EXPECT_EQ(game->SHIPS[0].FIRECONTROL[FIRECONTROLPLAN_PULSER].OPEN, VDTRUE);
  order.VALUE2 = WEAPONACTION_ALLOCATE;
  FIXTUREEXPECTACCEPTED(*game, order, "Command accepted.", events);
  // Rounds are counted per world slot, so entry 1 is the number of rounds meant for Altair.
  EXPECT_EQ(game->SHIPS[0].FIRECONTROL[FIRECONTROLPLAN_PULSER].ROUNDS[1], 1);
  FIXTUREEXPECTEVENT(events.EVENTS[0], GAMEEVENT_COMMAND, 0, 1, WEAPONKINDNUMBER(WEAPON_PULSER), WEAPONACTION_ALLOCATE);
  order.VALUE2 = WEAPONACTION_REMOVE;
  FIXTUREEXPECTACCEPTED(*game, order, "Command accepted.", events);
  EXPECT_EQ(game->SHIPS[0].FIRECONTROL[FIRECONTROLPLAN_PULSER].ROUNDS[1], 0);
  FIXTUREEXPECTREFUSED(*game, order, GAMERESULT_REFUSED, "The simulation rejected the weapon plan.");  // nothing left to remove
  order.VALUE2 = WEAPONACTION_CANCEL;
  FIXTUREEXPECTACCEPTED(*game, order, "Command accepted.", events);
  // Cancelling closes the plan although it no longer holds any rounds.
  EXPECT_EQ(game->SHIPS[0].FIRECONTROL[FIRECONTROLPLAN_PULSER].OPEN, VDFALSE);

  // The rows fall into three groups: unknown numbers, targets that are no contact, and plans or
  // seeds that do not fit the action. A seed marker is refused for a drone even on a commit, for a
  // photon if the ship's class has four characters, and for a begin even if the class would
  // qualify.
  runRefusals({
      {"cancel of a plan never opened is accepted, so this row is the kind", COMMAND_WEAPON,
       [](GAMESTATE&, GAMECOMMAND& c) { c.VALUE1 = -1; c.VALUE2 = WEAPONACTION_CANCEL; }, GAMERESULT_BADARGUMENT, "The weapon kind is not recognized."},
      {"weapon kind 5", COMMAND_WEAPON, [](GAMESTATE&, GAMECOMMAND& c) { c.VALUE1 = 5; }, GAMERESULT_BADARGUMENT, "The weapon kind is not recognized."},
      {"action 4", COMMAND_WEAPON, [](GAMESTATE&, GAMECOMMAND& c) { c.VALUE2 = 4; }, GAMERESULT_BADARGUMENT,
       "The weapon planning action is not recognized."},
      {"allocate at a static hazard", COMMAND_WEAPON, [](GAMESTATE&, GAMECOMMAND& c) { c.VALUE2 = WEAPONACTION_ALLOCATE; c.TARGET = 5; }, GAMERESULT_BADARGUMENT,
       "Weapon allocation requires a valid target."},
      {"remove at nothing", COMMAND_WEAPON, [](GAMESTATE&, GAMECOMMAND& c) { c.VALUE2 = WEAPONACTION_REMOVE; c.TARGET = -1; }, GAMERESULT_BADARGUMENT,
       "Weapon removal requires a valid target."},
      {"allocate without an open plan", COMMAND_WEAPON, [](GAMESTATE&, GAMECOMMAND& c) { c.VALUE2 = WEAPONACTION_ALLOCATE; }, GAMERESULT_REFUSED,
       "The simulation rejected the weapon plan."},
      {"commit without an open plan", COMMAND_WEAPON, [](GAMESTATE&, GAMECOMMAND& c) { c.VALUE1 = WEAPONKINDNUMBER(WEAPON_DRONE); c.VALUE2 = WEAPONACTION_COMMIT; }, GAMERESULT_REFUSED,
       "The simulation rejected the weapon plan."},
      {"a seeded drone commit", COMMAND_WEAPON,
       [](GAMESTATE&, GAMECOMMAND& c) { c.VALUE1 = WEAPONKINDNUMBER(WEAPON_DRONE); c.VALUE2 = WEAPONACTION_COMMIT; c.SEEDMARKER = -1; }, GAMERESULT_BADARGUMENT,
       "The resolver seed does not apply to this weapon action."},
      {"a seeded photon commit of a four-character class", COMMAND_WEAPON,
       [](GAMESTATE& g, GAMECOMMAND& c) {
         // Wrapped in an expectation because setting the class can fail; if it did, the row would
         // be testing whatever class the ship had before.
         EXPECT_TRUE(g.SHIPS[0].CLASSCODE.SET("KBBX"));
         c.VALUE1 = WEAPONKINDNUMBER(WEAPON_PHOTON);
         c.VALUE2 = WEAPONACTION_COMMIT;
         c.SEEDMARKER = -1;
       },
       GAMERESULT_BADARGUMENT, "The resolver seed does not apply to this weapon action."},
      {"a seeded begin", COMMAND_WEAPON,
       [](GAMESTATE& g, GAMECOMMAND& c) { EXPECT_TRUE(g.SHIPS[0].CLASSCODE.SET(" kbb ")); c.VALUE2 = WEAPONACTION_BEGIN; c.SEEDMARKER = -1; }, GAMERESULT_BADARGUMENT,
       "The resolver seed does not apply to this weapon action."},
  });
  // A plan that was never opened cancels all the same.
  auto fresh = FIXTUREEXECUTORMATCH();
  // A fresh match and another weapon kind, so that no earlier step can have opened this plan.
  GAMECOMMAND cancel = FIXTUREORDER(COMMAND_WEAPON);
  cancel.VALUE1 = WEAPONKINDNUMBER(WEAPON_PLASMA);
  cancel.VALUE2 = WEAPONACTION_CANCEL;
  FIXTUREEXPECTACCEPTED(*fresh, cancel, "Command accepted.", events);
  FIXTUREEXPECTEVENT(events.EVENTS[0], GAMEEVENT_COMMAND, 0, 1, WEAPONKINDNUMBER(WEAPON_PLASMA), WEAPONACTION_CANCEL);
}

// Checks the two bit masks read from a weapon plan: the slots it aims at, and those among them
// that are friendly.
TEST(Executor, AimMasks) {
  struct Case {
    const char* what;
    std::function<void(GAMESTATE&)> setup;
    // Bit n stands for world slot n. Rounds at slots 1, 2 and 4 give 0x02 + 0x04 + 0x10 = 0x16.
    // Slots 2 and 4 are on Vega's team, which gives 0x04 + 0x10 = 0x14.
    uint32_t aimed, friendly;
  };
  // Vega's pulser plan gives rounds to slots 2 (Rigel, its own team) and 4
  // (a friendly starbase) and 1 (Altair, hostile).
  const Case cases[] = {
      {"rounds at three slots", [](GAMESTATE&) {}, 0x16u, 0x14u},
      {"an inactive slot is not aimed at", [](GAMESTATE& g) { g.WORLD.OBJECTS[4].ACTIVE = 0; }, 0x06u, 0x04u},
      {"an asteroid of the own team is not friendly", [](GAMESTATE& g) { g.WORLD.OBJECTS[4].KIND = WORLDKIND_ASTEROIDS; }, 0x16u, 0x04u},
      {"a planet of the own team is", [](GAMESTATE& g) { g.WORLD.OBJECTS[4].KIND = WORLDKIND_PLANET; }, 0x16u, 0x14u},
      {"a plan reaching beyond the world", [](GAMESTATE& g) { g.SHIPS[0].FIRECONTROL[1].TARGETCOUNT = 10; }, 0, 0},
      {"a plan of no slots", [](GAMESTATE& g) { g.SHIPS[0].FIRECONTROL[1].TARGETCOUNT = 0; }, 0, 0},
      {"an own slot outside the world", [](GAMESTATE& g) { g.SHIPS[0].WORLDOBJECT = 30; }, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto game = FIXTUREEXECUTORMATCH();
    // The rows reach this same plan as FIRECONTROL[1]. They would miss it if the pulser's place in
    // the array changed.
    FIRECONTROLRECORD& plan = game->SHIPS[0].FIRECONTROL[FIRECONTROLPLAN_PULSER];
    // The plan has to cover the slots in use and no more than the world holds. The row with a
    // count of 10 goes past the world's end, and then nothing is read from the plan at all.
    plan.TARGETCOUNT = game->WORLD.COUNT;
    plan.ROUNDS[1] = 1;
    plan.ROUNDS[2] = 2;
    plan.ROUNDS[4] = 1;
    // Has to follow the lines above, since some rows overwrite the target count just set.
    c.setup(*game);
    uint32_t aimed = 0x80000000u;  // the masks only gain bits
    uint32_t friendly = 0;
    GAMECOMMANDREADAIM(*game, 0, WEAPON_PULSER, aimed, friendly);
    // The high bit was there before the call and must still be there, so the function adds to the
    // caller's masks and does not start them over. A caller wanting one plan's aim has to pass
    // zeros.
    EXPECT_EQ(aimed, c.aimed | 0x80000000u);
    EXPECT_EQ(friendly, c.friendly);
  }
  uint32_t aimed = 0;
  uint32_t friendly = 0;
  auto game = FIXTUREEXECUTORMATCH();
  // A ship number outside the match leaves both masks untouched.
  GAMECOMMANDREADAIM(*game, 31, WEAPON_PULSER, aimed, friendly);
  EXPECT_EQ(aimed, 0u);
  EXPECT_EQ(friendly, 0u);
  // Compares addresses: the function hands back the ship's own plan, not a copy of it, so changes
  // made through the pointer reach the ship.
  EXPECT_EQ(GAMECOMMANDFIREPLAN(game->SHIPS[0], WEAPON_PHOTON), &game->SHIPS[0].FIRECONTROL[FIRECONTROLPLAN_PHOTON]);
}

// Index 0 is a real slot, not "none": Altair acts and names Vega's slot 0,
// Vega's sensor array sits on bank 0, or ship 0 holds a lock. A check that
// read 0 as no slot, no bank or no holder would refuse these or let them by.
TEST(Executor, SlotZeroIsARealTarget) {
  // Makes Altair the acting ship and gives its sensor, tractor and transporter banks the energy
  // the four command kinds need. Without that power the commands would be refused before slot 0
  // was looked at.
  const auto altairActs = [](GAMESTATE& g, GAMECOMMAND& c) {
    CLONESHIP& altair = g.SHIPS[1];
    EXPECT_TRUE(ENERGYASSIGN(altair.ENERGY, altair.SENSORBANK, 1));
    // The bank is set up with its cost and limit first, as the four units assigned next depend on
    // it.
    EXPECT_TRUE(ENERGYCONFIGURELIMITEDBANK(altair.ENERGY, altair.TRACTORBANK, altair.TRACTORCOST, 120));
    EXPECT_TRUE(ENERGYASSIGN(altair.ENERGY, altair.TRACTORBANK, 4));
    EXPECT_TRUE(ENERGYASSIGN(altair.ENERGY, altair.TRANSPORTERBANK, 4));
    g.SCANLIMIT[0] = 3;  // a first-stage scan of Vega is not yet complete
    // The active participant and the command's ship must agree, so both become 1. The slot becomes
    // 1 as well, which is where the scan stage and the hail are then stored.
    g.OPERATIONS.ACTIVEPARTICIPANT = 1;
    c.SHIP = 1;
    c.SLOT = 1;
    c.TARGET = 0;
  };
  // Only the array's bank matters to a scan or a hail, so the two banks trade places.
  const auto sensorsOnBankZero = [](GAMESTATE& g, GAMECOMMAND&) {
    CLONESHIP& vega = g.SHIPS[0];
    // The energy has to move along with the number. Setting SENSORBANK to 0 alone would make the
    // array use whatever bank 0 held before.
    std::swap(vega.ENERGY.BANKS[0], vega.ENERGY.BANKS[vega.SENSORBANK]);
    vega.SENSORBANK = 0;
    g.SCANLIMIT[1] = 3;  // a first-stage scan of Altair is not yet complete
  };
  struct Case {
    const char* what;
    GAMECOMMANDKIND kind;
    SETUP setup;
    // The first event as expected: its kind, the acting ship, the target and the first value. The
    // second value is 0 in these rows and is passed as a constant below.
    int64_t event, ship, target, value1;
    std::function<int64_t(const GAMESTATE&)> read;  // the field the command sets
    // What the field holds afterwards: the stage for a scan, the contact's slot for a hail, the
    // holder's ship for a lock. In the row where Altair hails slot 0 the right answer is therefore
    // 0.
    int64_t after;
  };
  // The first four rows name slot 0 as the target, the last two use bank 0 for the array, so both
  // readings of the number 0 are covered.
  const Case cases[] = {
      {"Altair scans slot 0", COMMAND_SCAN, altairActs, GAMEEVENT_SCANSTAGE, 1, 0, 1,
       [](const GAMESTATE& g) { return int64_t{g.SCANSTAGE[1 * GAMEMAXOBJECTS + 0]}; }, 1},
      {"Altair hails slot 0", COMMAND_HAIL, altairActs, GAMEEVENT_HAIL, 1, 0, 1,
       [](const GAMESTATE& g) { return int64_t{g.HAIL[1]}; }, 0},
      {"Altair tows slot 0", COMMAND_TOW, altairActs, GAMEEVENT_TOWLOCK, 1, 0, 1,
       [](const GAMESTATE& g) { return int64_t{g.TOWLOCK[0]}; }, 1},
      {"Altair's shuttle reaches slot 0", COMMAND_TRANSFER, altairActs, GAMEEVENT_TRANSFERLOCK, 1, 0, 1,
       [](const GAMESTATE& g) { return int64_t{g.TRANSFERLOCK[0]}; }, 1},
      {"Vega scans on bank 0", COMMAND_SCAN, sensorsOnBankZero, GAMEEVENT_SCANSTAGE, 0, 1, 1,
       [](const GAMESTATE& g) { return int64_t{g.SCANSTAGE[0 * GAMEMAXOBJECTS + 1]}; }, 1},
      {"Vega hails on bank 0", COMMAND_HAIL, sensorsOnBankZero, GAMEEVENT_HAIL, 0, 1, 1,
       [](const GAMESTATE& g) { return int64_t{g.HAIL[0]}; }, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto game = FIXTUREEXECUTORMATCH();
    GAMECOMMAND command = FIXTUREORDER(c.kind);
    c.setup(*game, command);
    GAMEEVENTBATCH events;
    FIXTUREEXPECTACCEPTED(*game, command, "Command accepted.", events);
    // The count of two relies on the scan limits of 3 set above; a completed scan would add a
    // third event.
    ASSERT_EQ(events.COUNT, 2);
    FIXTUREEXPECTEVENT(events.EVENTS[0], c.event, c.ship, c.target, c.value1, 0);
    EXPECT_EQ(c.read(*game), c.after);
  }
  // Ship 0 as the holder: the lock's value is 0 and must still count as held.
  runRefusals({
      {"a tow of a contact ship 0 holds", COMMAND_TOW, [](GAMESTATE& g, GAMECOMMAND&) { g.TOWLOCK[1] = 0; }, GAMERESULT_REFUSED,
       "That target is already held by a tow field."},
  });
  // Altair's pulser rounds at slot 0 (Vega) and slot 2 (Rigel), both of
  // team 0; turned to Altair's team, Vega is a friendly ship.
  for (const int64_t vegaTeam : {0, 1}) {
    SCOPED_TRACE(vegaTeam);
    auto game = FIXTUREEXECUTORMATCH();
    // This changes the team of the world object in slot 0, which is what decides whether Vega
    // counts as friendly to Altair.
    game->TEAM[0] = static_cast<uint8_t>(vegaTeam);
    FIRECONTROLRECORD& plan = game->SHIPS[1].FIRECONTROL[FIRECONTROLPLAN_PULSER];
    plan.TARGETCOUNT = game->WORLD.COUNT;
    plan.ROUNDS[0] = 1;
    plan.ROUNDS[2] = 1;
    uint32_t aimed = 0;
    uint32_t friendly = 0;
    GAMECOMMANDREADAIM(*game, 1, WEAPON_PULSER, aimed, friendly);
    // Bits 0 and 2, 0x01 + 0x04, whichever team Vega is on: the aim does not depend on friendship.
    EXPECT_EQ(aimed, 0x05u);
    // Just bit 0 can become friendly, when Vega joins team 1. Rigel stays on team 0 and its bit
    // stays out.
    EXPECT_EQ(friendly, vegaTeam == 1 ? 0x01u : 0u);
  }
}
// Calls the small query functions one after another on a single match and command that keep
// changing, so a line here relies on what the lines above it set.
TEST(Executor, SharedQueries) {
  auto game = FIXTUREEXECUTORMATCH();
  GAMECOMMAND c = FIXTUREORDER(COMMAND_SCAN);
  EXPECT_EQ(GAMECOMMANDPLAYERTEAM(c), 0);
  c.SLOT = 7;
  EXPECT_EQ(GAMECOMMANDPLAYERTEAM(c), 7);
  c.SLOT = 8;
  // A slot past the last team gives -1, which callers must not use as an index.
  EXPECT_EQ(GAMECOMMANDPLAYERTEAM(c), -1);
  c.PHASE = PHASE_OPERATIONS;
  EXPECT_TRUE(GAMECOMMANDPHASEMATCHES(*game, c));
  c.PHASE = PHASE_ALLOCATION;
  EXPECT_FALSE(GAMECOMMANDPHASEMATCHES(*game, c));
  c.SHIP = 0;
  EXPECT_TRUE(GAMECOMMANDACTIVESHIPMATCHES(*game, c));
  // The ship number still matches; the phase alone turns the answer to false.
  game->PHASE = PHASE_ALLOCATION;
  EXPECT_FALSE(GAMECOMMANDACTIVESHIPMATCHES(*game, c)) << "nobody acts during allocation";
  game->PHASE = PHASE_OPERATIONS;
  c.TARGET = 6;
  // The contact in slot 6 is exactly 1300 units away, and the range includes its edge: 1299.999
  // fails and 1300 passes.
  EXPECT_FALSE(GAMECOMMANDTARGETINRANGE(*game, c, 1299.999));
  EXPECT_TRUE(GAMECOMMANDTARGETINRANGE(*game, c, 1300));
  // The huge range rules out distance as the reason, so the false answer comes from the ship
  // number.
  c.SHIP = 3;
  EXPECT_FALSE(GAMECOMMANDTARGETINRANGE(*game, c, 1e9)) << "no ship 3";
  // The ship is valid this time, but it points at a world slot past the count, so there is no
  // position to measure from.
  game->SHIPS[0].WORLDOBJECT = 9;
  c.SHIP = 0;
  EXPECT_FALSE(GAMECOMMANDTARGETINRANGE(*game, c, 1e9)) << "a world slot beyond the count";
  // Banks are checked on both sides: -1 is below the first, and BANKCOUNT is one past the last.
  // The third call names a ship that is not in the match.
  EXPECT_FALSE(GAMECOMMANDUTILITYOPERATIONAL(*game, 0, -1));
  EXPECT_FALSE(GAMECOMMANDUTILITYOPERATIONAL(*game, 0, game->SHIPS[0].ENERGY.BANKCOUNT));
  EXPECT_FALSE(GAMECOMMANDUTILITYOPERATIONAL(*game, 5, 0));
  // True even though the ship's world slot was made invalid above: this query depends on the
  // ship's energy and not on its place in the world.
  EXPECT_TRUE(GAMECOMMANDUTILITYOPERATIONAL(*game, 0, game->SHIPS[0].SENSORBANK));
  // The result 1 is the next stage to scan. The value 0 in the calls below means there is none,
  // whether the team or the object is at fault.
  EXPECT_EQ(GAMECOMMANDNEXTSCANSTAGE(*game, 0, 1), 1);
  EXPECT_EQ(GAMECOMMANDNEXTSCANSTAGE(*game, 8, 1), 0);
  EXPECT_EQ(GAMECOMMANDNEXTSCANSTAGE(*game, 0, 7), 0) << "inactive";
  EXPECT_EQ(GAMECOMMANDNEXTSCANSTAGE(*game, 0, 8), 0) << "beyond the world";
  EXPECT_EQ(GAMECOMMANDNEXTSCANSTAGE(*game, -1, 1), 0);
}

// Checks when the seed words in a command are used: the marker must be set, the ship must be in
// the match, and its class must be one that takes a seed.
TEST(Executor, ResolverSeed) {
  struct Case { const char* what; const char* classCode; int64_t marker; int64_t ship; bool words; };
  // The class is compared after trimming blanks and ignoring case, so " kbb " counts like "KBB",
  // while one character more rules it out. Ship 3 is one past the last of the three ships.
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
    EXPECT_TRUE(game->SHIPS[0].CLASSCODE.SET(c.classCode));
    GAMECOMMAND command = FIXTUREORDER(COMMAND_WEAPON);
    command.SEEDMARKER = c.marker;
    command.SHIP = c.ship;
    ORIGINALRANDOMSEEDWORDS(command.SEEDWORDS, 1234, 5678);
    // Recognisable values that differ from the seed, so the checks below can tell "left alone"
    // from "filled in".
    RANDOMWORDS words{7, 9};
    EXPECT_EQ(GAMECOMMANDRESOLVERRANDOMSEED(*game, command, words), c.words);
    // On success the caller's words become the command's 1234 and 5678; otherwise they stay 7 and
    // 9. A caller can thus pass in its own words and keep them when no seed applies.
    EXPECT_EQ(words.LOW, c.words ? 1234 : 7);
    EXPECT_EQ(words.HIGH, c.words ? 5678 : 9);
  }
}

// A peer's command is checked exactly like a local one.
TEST(Executor, PeerCommandsAreCheckedTheSame) {
  // Four refused commands and an accepted one. The first three break the seed rules in different
  // ways, the fourth gives a seed to an allocation on a class that would qualify, and the last is
  // a plain begin.
  const std::function<void(GAMESTATE&, GAMECOMMAND&)> changes[] = {
      [](GAMESTATE&, GAMECOMMAND& c) { c.SEEDMARKER = 3; },
      [](GAMESTATE&, GAMECOMMAND& c) { c.KIND = COMMAND_SCAN; c.SEEDMARKER = -1; },
      [](GAMESTATE&, GAMECOMMAND& c) { c.VALUE1 = WEAPONKINDNUMBER(WEAPON_DRONE); c.VALUE2 = WEAPONACTION_COMMIT; c.SEEDMARKER = -1; },
      [](GAMESTATE& g, GAMECOMMAND& c) { EXPECT_TRUE(g.SHIPS[0].CLASSCODE.SET("KBB")); c.VALUE2 = WEAPONACTION_ALLOCATE; c.SEEDMARKER = -1; },
      [](GAMESTATE&, GAMECOMMAND& c) { c.VALUE2 = WEAPONACTION_BEGIN; },
  };
  for (const auto& change : changes) {
    auto local = FIXTUREEXECUTORMATCH();
    auto peer = FIXTUREEXECUTORMATCH();
    GAMECOMMAND command = FIXTUREORDER(COMMAND_WEAPON);
    change(*local, command);
    // Applied twice to the same command, once per match. This works because the changes assign
    // fixed values; one that added to a field would give the second match a different command.
    change(*peer, command);
    GAMECOMMANDRESULT localResult;
    GAMECOMMANDRESULT peerResult;
    GAMEEVENTBATCH localEvents;
    GAMEEVENTBATCH peerEvents;
    // Both paths run on equal matches, so the return values can be compared directly without
    // writing down an expected answer per row.
    EXPECT_EQ(GAMEAPPLYCOMMAND(*local, command, localResult, localEvents, 0),
              GAMEAPPLYCOMMANDFROMPEER(*peer, command, peerResult, peerEvents, 0));
    EXPECT_EQ(localResult.CODE, peerResult.CODE);
    EXPECT_EQ(localResult.MESSAGE, peerResult.MESSAGE);
    EXPECT_EQ(localEvents.COUNT, peerEvents.COUNT);
    // Covers the refused commands as well: both paths must leave the match in the same state, not
    // merely give the same reply.
    EXPECT_TRUE(GAMESTATEEQUAL(*local, *peer));
  }
}

// Vega's pulsers at Altair, turned to team 1 slot 2 (Rigel), and a starbase
// of its own team in slot 5 (the nebula's slot), both within pulser reach.
static std::unique_ptr<GAMESTATE> commitMatch() {
  auto game = FIXTUREEXECUTORMATCH();
  // With Rigel hostile and the starbase below friendly, the plan aims at one slot of each sort, so
  // the mask of aimed slots and the mask of friendly ones differ.
  game->TEAM[2] = 1;
  WORLDOBJECT& base = game->WORLD.OBJECTS[5];
  base.KIND = WORLDKIND_STARBASE;
  base.X = 0;
  base.Y = -40;
  game->TEAM[5] = 0;
  // The weapon order as built already begins a pulser plan, so it needs no further fields.
  GAMECOMMAND begin = FIXTUREORDER(COMMAND_WEAPON);
  GAMEEVENTBATCH events;
  FIXTUREEXPECTACCEPTED(*game, begin, "Command accepted.", events);
  // One round each for slots 2 and 5, entered through the rules directly. The tests that use this
  // match count on exactly two rounds and on these slots.
  EXPECT_TRUE(GAMEALLOCATEACTIVEWEAPONROUNDWITHCONTACT(*game, 2, WEAPON_PULSER, CONTACT_CLEAR));
  EXPECT_TRUE(GAMEALLOCATEACTIVEWEAPONROUNDWITHCONTACT(*game, 5, WEAPON_PULSER, CONTACT_CLEAR));
  return game;
}

// Checks the events of an accepted commit, from the aim it reports to the order of what the fire
// caused.
TEST(Executor, WeaponCommitReportsItsAim) {
  auto game = commitMatch();
  GAMECOMMAND commit = FIXTUREORDER(COMMAND_WEAPON);
  commit.VALUE2 = WEAPONACTION_COMMIT;
  GAMEEVENTBATCH events;
  FIXTUREEXPECTACCEPTED(*game, commit, "Command accepted.", events);
  ASSERT_GE(events.COUNT, 2);
  // The command's target is still slot 1, although no round was meant for it. The slots really
  // fired at are in the mask below.
  FIXTUREEXPECTEVENT(events.EVENTS[0], GAMEEVENT_COMMAND, 0, 1, WEAPONKINDNUMBER(WEAPON_PULSER), 0);
  // VALUE3 marks a commit with the command's number; the planning actions leave it 0.
  EXPECT_EQ(events.EVENTS[0].VALUE3, GAMECOMMANDKINDNUMBER(COMMAND_WEAPON));
  // Slots 2 and 5 give 4 + 32 = 36. VALUE4 holds the friendly part of the same aim, here just slot
  // 5, which is 32.
  EXPECT_EQ(events.EVENTS[0].MASK, (1 << 2) | (1 << 5));
  EXPECT_EQ(events.EVENTS[0].VALUE4, 1 << 5);
  EXPECT_EQ(game->SHIPS[0].FIRECONTROL[FIRECONTROLPLAN_PULSER].OPEN, VDFALSE);
  // After the branch's own event: campaign hits, then notices, then effects,
  // then the closing event; every gathered effect is carried.
  int64_t stage = 0;
  int64_t effects = 0;
  // Starts after the commit's own event and stops before the last one, which is the closing event
  // and has no place in this order.
  for (int64_t i = 1; i + 1 < events.COUNT; ++i) {
    const int64_t kind = events.EVENTS[i].KIND;
    // Turns the event kind into its rank. A kind that belongs to none of the three groups gets -1,
    // which is below every stage and so fails the next check.
    const int64_t order = kind == GAMEEVENT_CAMPAIGNHITS ? 0 : (kind == GAMEEVENT_CRITICALNOTICE ? 1 : (kind == GAMEEVENT_TACTICALEFFECT ? 2 : -1));
    // Equal ranks are allowed, as a group may hold several events, but a rank lower than one
    // already seen means the groups are mixed.
    ASSERT_GE(order, stage) << "event " << i << " of kind " << kind;
    stage = order;
    if (kind == GAMEEVENT_TACTICALEFFECT) effects += 1;
  }
  // The match still holds the effects gathered by this command, so the events can be counted
  // against them. The next command would clear them.
  EXPECT_EQ(effects, game->TACTICALEFFECTS.COUNT);
  EXPECT_GE(effects, 2) << "each pulser round leaves its effect";
}

// An accepted commit's result carries the rounds it fired, the count the one
// weapon dispatch gives for the same fire on the same match; the command
// after it, refused or accepted, carries none.
TEST(Executor, ACommitsResultCarriesTheRoundsItFired) {
  // What follows the commit: a refused command in one row and an accepted one in the other, since
  // both must reset the count.
  struct Row {
    const char* what;
    GAMECOMMANDKIND kind;
    int64_t action;
    bool accepted;
  };
  const Row rows[] = {
      {"the same commit again, nothing left to fire", COMMAND_WEAPON, WEAPONACTION_COMMIT, false},
      {"a scan", COMMAND_SCAN, 0, true},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    auto game = commitMatch();
    auto direct = std::make_unique<GAMESTATE>(*game);
    // The command does this clearing itself before it fires. The copy fired directly needs it too,
    // or the two matches could differ in leftovers from the setup.
    GAMECLEARPERCOMMANDFIELDS(*direct);
    const int64_t fired = GAMECOMMANDCOMMITWEAPON(*direct, WEAPON_PULSER, nullptr);
    // The two rounds that commitMatch allocated.
    ASSERT_EQ(fired, 2);
    GAMECOMMAND commit = FIXTUREORDER(COMMAND_WEAPON);
    commit.VALUE2 = WEAPONACTION_COMMIT;
    GAMECOMMANDRESULT result;
    GAMEEVENTBATCH events;
    ASSERT_TRUE(GAMEAPPLYCOMMAND(*game, commit, result, events, 0)) << result.MESSAGE.STR();
    EXPECT_EQ(result.ROUNDS, fired);
    EXPECT_TRUE(GAMESTATEEQUAL(*game, *direct)) << "the command fired what the dispatch fires";
    GAMECOMMAND next = FIXTUREORDER(row.kind);
    // Just the weapon row sets an action; the scan keeps the values it was built with.
    if (row.kind == COMMAND_WEAPON) next.VALUE2 = row.action;
    // The result object is the one the commit filled, so it still says 2 rounds at this point. A
    // count that was not reset would be seen in the next line.
    EXPECT_EQ(GAMEAPPLYCOMMAND(*game, next, result, events, 0), row.accepted) << result.MESSAGE.STR();
    EXPECT_EQ(result.ROUNDS, 0);
  }
}

// A trusted caller's seed words start an earlier-game ship's commit; a peer's
// command is applied all the same, from the match's own words.
TEST(Executor, SeedWordsOnlyFromTrustedCallers) {
  const RANDOMWORDS seed{4242, 999};
  // Kept beyond the loop so that the two outcomes can be compared with each other at the end.
  std::unique_ptr<GAMESTATE> results[2];
  for (int peer = 0; peer < 2; ++peer) {
    SCOPED_TRACE(peer ? "from a peer" : "local");
    auto game = commitMatch();
    // The class has to be one that takes a seed, or the words would be ignored for the local
    // command too.
    EXPECT_TRUE(game->SHIPS[0].CLASSCODE.SET("KBB"));
    // The match's own words differ from the seed, so it matters which of the two the fire starts
    // from.
    game->RANDOMWORDS = RANDOMWORDS{17, 23};
    auto expected = std::make_unique<GAMESTATE>(*game);
    GAMECLEARPERCOMMANDFIELDS(*expected);
    // The expected state comes from the pulser rules directly: with the seed for the local run,
    // and with a null pointer, meaning the match's own words, for the peer.
    ASSERT_EQ(GAMECOMMITACTIVEPULSERFIRECONTROL(*expected, peer ? nullptr : &seed), 2);
    GAMECOMMAND commit = FIXTUREORDER(COMMAND_WEAPON);
    commit.VALUE2 = WEAPONACTION_COMMIT;
    commit.SEEDMARKER = -1;
    commit.SEEDWORDS = seed;
    GAMEEVENTBATCH events;
    // The last argument picks the path, and both runs send the same seeded command. The peer's is
    // accepted, not refused; its words are just not used.
    FIXTUREEXPECTACCEPTED(*game, commit, "Command accepted.", events, peer != 0);
    EXPECT_TRUE(GAMESTATEEQUAL(*game, *expected));
    results[peer] = std::move(game);
  }
  // Without this line the test could pass even if the seed had no effect, because both runs would
  // then agree with their expected states.
  EXPECT_FALSE(FIXTURESAMEWORDS(results[0]->RANDOMWORDS, results[1]->RANDOMWORDS))
      << "the seed words made a difference";
}


// Begin, allocate and commit of the disruptor and the photon through commands.
TEST(Executor, CommitsThroughTheWeaponTable) {
  // The plan's place in the fire control array and the energy its round needs: two units for the
  // disruptor, four for the photon.
  struct Case { WEAPONKIND kind; int64_t plan, energy; };
  const Case cases[] = {{WEAPON_DISRUPTOR, FIRECONTROLPLAN_DISRUPTOR, 2}, {WEAPON_PHOTON, FIRECONTROLPLAN_PHOTON, 4}};
  for (const Case& c : cases) {
    SCOPED_TRACE(WEAPONKINDNUMBER(c.kind));
    auto game = FIXTUREEXECUTORMATCH();
    CLONESHIP& vega = game->SHIPS[0];
    const int64_t bank = c.kind == WEAPON_PHOTON ? vega.PHOTONBANK : vega.DISRUPTORBANK;
    // Eight units are taken off the warp bank before the weapon's bank is filled, so that there is
    // energy to give it.
    ASSERT_TRUE(ENERGYASSIGN(vega.ENERGY, vega.WARPBANK, -8));
    ASSERT_TRUE(ENERGYASSIGN(vega.ENERGY, bank, c.energy));
    GAMECOMMAND order = FIXTUREORDER(COMMAND_WEAPON);
    order.VALUE1 = WEAPONKINDNUMBER(c.kind);
    GAMEEVENTBATCH events;
    // The batch is reused for the three commands, so after the loop it holds the events of the
    // commit.
    for (const int64_t action : {WEAPONACTION_BEGIN, WEAPONACTION_ALLOCATE, WEAPONACTION_COMMIT}) {
      order.VALUE2 = action;
      FIXTUREEXPECTACCEPTED(*game, order, "Command accepted.", events);
    }
    FIXTUREEXPECTEVENT(events.EVENTS[0], GAMEEVENT_COMMAND, 0, 1, WEAPONKINDNUMBER(c.kind), 0);
    EXPECT_EQ(events.EVENTS[0].VALUE3, GAMECOMMANDKINDNUMBER(COMMAND_WEAPON));
    // One round at Altair: bit 1 for slot 1. The friendly mask in VALUE4 is 0 because Altair is
    // hostile.
    EXPECT_EQ(events.EVENTS[0].MASK, 1 << 1);
    EXPECT_EQ(events.EVENTS[0].VALUE4, 0);
    EXPECT_EQ(game->SHIPS[0].FIRECONTROL[c.plan].OPEN, VDFALSE);
  }
}

// Finishes the allocations of the duel's first `count` ships by commands;
// each finish reports 1 (the next ship allocates) or 2 (operations began).
static void finishDuelAllocations(GAMESTATE& game, int64_t count) {
  GAMEEVENTBATCH events;
  // Goes from ship 0 upwards, the order in which the duel allocates; another order would be
  // refused. A count of 0 leaves the match as it is, 1 leaves ship 1 allocating, and 2 puts the
  // match into operations.
  for (int64_t ship = 0; ship < count; ++ship) {
    GAMECOMMAND finish = FIXTUREORDER(COMMAND_FINISHALLOCATION);
    finish.SHIP = ship;
    finish.TARGET = -1;
    FIXTUREEXPECTACCEPTED(game, finish, "Command accepted.", events);
    // The value is ship + 1. Finishing ship 0 reports 1, as ship 1 follows; finishing ship 1
    // reports 2, as operations begin.
    FIXTUREEXPECTEVENT(events.EVENTS[0], GAMEEVENT_ALLOCATIONFINISHED, ship, -1, ship + 1, 0);
  }
}

// The duel as match setup builds it, both allocations finished by commands,
// then the acting ship relinquishes or skips.
TEST(Executor, TurnDrivingThroughCommands) {
  // Both kinds end the acting ship's part and share the steps here; they differ in their event and
  // in their message when sent in the wrong phase.
  for (const GAMECOMMANDKIND kind : {COMMAND_RELINQUISH, COMMAND_SKIP}) {
    SCOPED_TRACE(GAMECOMMANDKINDNUMBER(kind));
    auto game = std::make_unique<GAMESTATE>();
    ASSERT_TRUE(GAMEINITIALIZELOCALDUEL(*game));
    // A new duel is still allocating, so there is no completed turn to continue from.
    FIXTUREEXPECTREFUSED(*game, FIXTUREORDER(COMMAND_CONTINUE), GAMERESULT_NOTNOW, "There is no completed turn awaiting continuation.");
    GAMECOMMAND other = FIXTUREORDER(COMMAND_FINISHALLOCATION);
    // The allocation belongs to ship 0 at this point, so ship 1 may not finish yet.
    other.SHIP = 1;
    FIXTUREEXPECTREFUSED(*game, other, GAMERESULT_WRONGSHIP, "The selected ship is not allocating energy.");
    FIXTUREEXPECTREFUSED(*game, FIXTUREORDER(kind), GAMERESULT_NOTNOW, kind == COMMAND_RELINQUISH ? "Relinquish requires Operations." : "Skipping requires Operations.");
    finishDuelAllocations(*game, 2);
    ASSERT_EQ(game->PHASE, PHASE_OPERATIONS);
    GAMEEVENTBATCH events;
    // The self-destruct finish uses the same phase message as the plain finish.
    FIXTUREEXPECTREFUSED(*game, FIXTUREORDER(COMMAND_FINISHSELFDESTRUCT), GAMERESULT_NOTNOW, "Finishing allocation requires the allocation phase.");
    GAMECOMMAND end = FIXTUREORDER(kind);
    // Read from the match, as the order of the ships in operations need not follow their numbers.
    end.SHIP = game->OPERATIONS.ACTIVEPARTICIPANT;
    FIXTUREEXPECTACCEPTED(*game, end, "Command accepted.", events);
    FIXTUREEXPECTEVENT(events.EVENTS[0], kind == COMMAND_RELINQUISH ? GAMEEVENT_RELINQUISHED : GAMEEVENT_SKIPPED, end.SHIP, -1, 0, 0);
    // The same command once more. The turn has passed on to another ship, so the one that just
    // ended is no longer the active participant.
    FIXTUREEXPECTREFUSED(*game, end, GAMERESULT_WRONGSHIP, "The selected ship is not the active participant.");
  }
}

// Finishing an allocation is refused while the deflectors and the signal
// masking are both powered, with the message that says how to mend it;
// finishing with self-destruct arms the ship and hands allocation on.
TEST(Executor, FinishingAllocationConflictAndSelfDestruct) {
  auto game = std::make_unique<GAMESTATE>();
  ASSERT_TRUE(GAMEINITIALIZELOCALDUEL(*game));
  CLONESHIP& ship = game->SHIPS[0];
  // Adds a bank for the masking device, as the masking set up on the next line has to draw its
  // energy from one.
  const int64_t bank = ENERGYADDDEVICE(ship.ENERGY, 2);
  ASSERT_TRUE(SIGNALMASKINGCONFIGURE(ship.MASKING, bank, 2, 3, 50));
  // Both the masking and the deflectors must hold energy to bring about the conflict; either one
  // alone is no reason to refuse.
  ASSERT_TRUE(ENERGYASSIGN(ship.ENERGY, ship.MASKING.BANK, 2));
  ASSERT_TRUE(ENERGYASSIGN(ship.ENERGY, ship.DEFLECTORBANK, 5));
  GAMECOMMAND finish = FIXTUREORDER(COMMAND_FINISHALLOCATION);
  finish.TARGET = -1;
  // The same command is sent as both kinds of finish. A refusal leaves the allocation open, so the
  // second attempt meets the same conflict.
  for (const GAMECOMMANDKIND kind : {COMMAND_FINISHALLOCATION, COMMAND_FINISHSELFDESTRUCT}) {
    finish.KIND = kind;
    FIXTUREEXPECTREFUSED(*game, finish, GAMERESULT_REFUSED, "Shields cancel signal masking. Set one allocation to zero.");
  }
  ASSERT_TRUE(ENERGYASSIGN(ship.ENERGY, ship.MASKING.BANK, -2));  // the masking unpowered
  GAMEEVENTBATCH events;
  // The loop left the command's kind at COMMAND_FINISHSELFDESTRUCT, so this accepted finish is the
  // one with self-destruct. Changing the order of the kinds above would break the check of
  // SELFDESTRUCT below.
  FIXTUREEXPECTACCEPTED(*game, finish, "Command accepted.", events);
  ASSERT_EQ(events.COUNT, 2);
  // The value 1 means that the next ship allocates, the same as for a plain finish.
  FIXTUREEXPECTEVENT(events.EVENTS[0], GAMEEVENT_ALLOCATIONFINISHED, 0, -1, 1, 0);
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
  // The guard ends the loop after four skips, so a turn that does not complete fails at the
  // assertion below instead of running forever.
  for (int guard = 0; game->TURNCOMPLETE == 0 && guard < 4; ++guard) {
    GAMECOMMAND skip = FIXTUREORDER(COMMAND_SKIP);
    // Looked up before each skip, because the active ship changes with it.
    skip.SHIP = game->OPERATIONS.ACTIVEPARTICIPANT;
    skip.TARGET = -1;
    FIXTUREEXPECTACCEPTED(*game, skip, "Command accepted.", events);
  }
  ASSERT_NE(game->TURNCOMPLETE, 0);
  GAMECOMMAND next = FIXTUREORDER(COMMAND_CONTINUE);
  // Continuing belongs to no ship, so ship and target are -1, and the event carries the same
  // values.
  next.SHIP = -1;
  next.TARGET = -1;
  FIXTUREEXPECTACCEPTED(*game, next, "Command accepted.", events);
  ASSERT_EQ(events.COUNT, 2);
  FIXTUREEXPECTEVENT(events.EVENTS[0], GAMEEVENT_CONTINUED, -1, -1, 0, 0);
  EXPECT_EQ(game->TURNCOMPLETE, 0);
  EXPECT_EQ(game->PHASE, PHASE_ALLOCATION);
  // The first continue used up the completed turn; sending the command again finds none waiting.
  FIXTUREEXPECTREFUSED(*game, next, GAMERESULT_NOTNOW, "There is no completed turn awaiting continuation.");
}

// When the turn cycle itself refuses (here because its snapshot cannot be
// taken) each turn-driving kind reports code 6 with its own message, and the
// match is as it was.
TEST(Executor, TurnDrivingRulesRefusals) {
  struct Case {
    GAMECOMMANDKIND kind;
    // Picks the phase and the ship for the row. In the row with 1, ship 0 has finished and the
    // command under test is the last finish.
    int64_t finished;  // allocations finished first: 2 puts the duel into operations
    const char* message;
  };
  const Case cases[] = {
      {COMMAND_RELINQUISH, 2, "The simulation rejected relinquishing the active ship."},
      {COMMAND_SKIP, 2, "The simulation rejected skipping the active ship."},
      {COMMAND_FINISHALLOCATION, 1, "The simulation rejected finishing energy allocation."},  // the last finish begins operations
      {COMMAND_FINISHSELFDESTRUCT, 0, "The simulation rejected finishing energy allocation."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(GAMECOMMANDKINDNUMBER(c.kind));
    auto game = std::make_unique<GAMESTATE>();
    ASSERT_TRUE(GAMEINITIALIZELOCALDUEL(*game));
    finishDuelAllocations(*game, c.finished);
    GAMECOMMAND command = FIXTUREORDER(c.kind);
    // The command has to pass its ship check to reach the turn cycle, and which ship that is
    // depends on the phase: the active participant in operations, the allocating ship before that.
    command.SHIP = c.finished == 2 ? game->OPERATIONS.ACTIVEPARTICIPANT : game->ALLOCATINGSHIP;
    // Grants no snapshot at all for the rest of this round. It comes after the setup, whose own
    // finish commands need snapshots to be accepted.
    SNAPSHOTFAILGUARD noSnapshots(0);
    FIXTUREEXPECTREFUSED(*game, command, GAMERESULT_REFUSED, c.message);
  }
  // The continue of a completed turn.
  auto game = std::make_unique<GAMESTATE>();
  // A robot fleet is used because its match starts out waiting for a continue, so no turn has to
  // be played first.
  ASSERT_TRUE(MATCHSETUPROBOTFLEET(*game, 2, 2, 5));
  GAMECOMMAND next = FIXTUREORDER(COMMAND_CONTINUE);
  next.SHIP = -1;
  SNAPSHOTFAILGUARD noSnapshots(0);
  FIXTUREEXPECTREFUSED(*game, next, GAMERESULT_REFUSED, "The simulation rejected continuing the turn.");
}

// Commands that drive the turn or fire, each running several all-or-nothing
// steps: the last finish allocates the robots and begins operations, the
// self-destruct finish arms the ship and hands the allocation on, the robots'
// continue plans, allocates and begins operations, and a commit resolves
// every round.
struct TURNDRIVINGCASE {
  const char* what;
  // Returns the match ready for the command and fills in the command to send. It is a plain
  // function pointer, so the lambdas in the table cannot capture anything. A null result means the
  // match could not be set up.
  std::unique_ptr<GAMESTATE> (*build)(GAMECOMMAND&);
  // The phase expected after the command is accepted, to show that it ran through to its end.
  GAMEPHASE phaseAfter;
};

static std::unique_ptr<GAMESTATE> duelFinish(int64_t finished, GAMECOMMANDKIND kind, GAMECOMMAND& command) {
  auto game = std::make_unique<GAMESTATE>();
  // Null instead of an assertion, because gtest's ASSERT macros need a function that returns void.
  // The callers check for it.
  if (!GAMEINITIALIZELOCALDUEL(*game)) return nullptr;
  finishDuelAllocations(*game, finished);
  command = FIXTUREORDER(kind);
  // Read after the finishes above, so it names the ship whose allocation is open now: ship 1 after
  // one finish, ship 0 after none.
  command.SHIP = game->ALLOCATINGSHIP;
  command.TARGET = -1;
  return game;
}

// Shared by the two tests below. The lambdas run when a test calls them, not when the table is set
// up, so their expectations are made inside a running test.
static const TURNDRIVINGCASE TURNDRIVINGCASES[] = {
    {"the last finish", [](GAMECOMMAND& c) { return duelFinish(1, COMMAND_FINISHALLOCATION, c); }, PHASE_OPERATIONS},
    {"a self-destruct finish", [](GAMECOMMAND& c) { return duelFinish(0, COMMAND_FINISHSELFDESTRUCT, c); },
     PHASE_ALLOCATION},
    {"the last finish with self-destruct",
     [](GAMECOMMAND& c) { return duelFinish(1, COMMAND_FINISHSELFDESTRUCT, c); }, PHASE_OPERATIONS},
    {"the continue of a robot fleet",
     [](GAMECOMMAND& c) {
       auto game = std::make_unique<GAMESTATE>();
       // The empty pointer is written with its full type because both returns of the lambda must
       // have the same type; a bare nullptr would not agree with the one below.
       if (!MATCHSETUPROBOTFLEET(*game, 4, 2, 5)) return std::unique_ptr<GAMESTATE>();
       c = FIXTUREORDER(COMMAND_CONTINUE);
       c.SHIP = -1;
       return game;
     },
     PHASE_OPERATIONS},
    {"a pulser commit",
     [](GAMECOMMAND& c) {
       // The plan is already open and loaded with two rounds, so the command needs nothing but the
       // commit action.
       auto game = commitMatch();
       c = FIXTUREORDER(COMMAND_WEAPON);
       c.VALUE2 = WEAPONACTION_COMMIT;
       return game;
     },
     PHASE_OPERATIONS},
};

// The bytes of a match that the copy a command holds carries: the record
// without the ship slots beyond the ship count.
static int64_t heldCopyBytes(const GAMESTATE& game) {
  // Adds three parts: the bytes before SHIPS, the ships in use, and the bytes from TACTICALEFFECTS
  // to the end. This counts the record correctly as long as TACTICALEFFECTS is the member right
  // after SHIPS; a member placed between the two would be left out. A match of two ships saves
  // GAMEMAXSHIPS - 2 ship records.
  return static_cast<int64_t>(offsetof(GAMESTATE, SHIPS) + sizeof(CLONESHIP) * static_cast<size_t>(game.SHIPCOUNT) +
                              sizeof(GAMESTATE) - offsetof(GAMESTATE, TACTICALEFFECTS));
}

// Marks the ship slots a match does not use, so that a whole-match compare
// sees whether a refusal left them as they were.
static void markUnusedShipSlots(GAMESTATE& game) {
  // The values differ from slot to slot, so slot 5 would get 1005. Slots cleared, overwritten or
  // swapped by a command would then fail the comparison.
  for (int64_t i = game.SHIPCOUNT; i < GAMEMAXSHIPS; ++i) game.SHIPS[i].CLASSCHAR = 1000 + i;
}

// Each of them copies the match once, however many steps it runs, and that
// copy leaves out the ship slots the match does not use.
TEST(Executor, TurnDrivingCommandsCopyTheMatchOnce) {
  for (const TURNDRIVINGCASE& c : TURNDRIVINGCASES) {
    SCOPED_TRACE(c.what);
    GAMECOMMAND command;
    auto game = c.build(command);
    ASSERT_NE(game, nullptr);
    // If a match filled its ship slots there would be nothing to leave out, and the comparison of
    // bytes below would prove nothing.
    ASSERT_LT(game->SHIPCOUNT, GAMEMAXSHIPS);
    GAMEEVENTBATCH events;
    // The counters run on from earlier work, and building the match may have taken snapshots too.
    // Just the difference across the one command is compared.
    const int64_t before = snapshotCopyCount();
    const int64_t bytesBefore = snapshotCopyBytes();
    // Worked out before the command, from the ship count the match has when the copy is made.
    const int64_t held = heldCopyBytes(*game);
    FIXTUREEXPECTACCEPTED(*game, command, "Command accepted.", events);
    EXPECT_EQ(snapshotCopyCount() - before, 1);
    EXPECT_EQ(snapshotCopyBytes() - bytesBefore, held);
    // Guards the point of the shorter copy: it must be less than half of the full record, not just
    // a few bytes smaller.
    EXPECT_LT(held, static_cast<int64_t>(sizeof(GAMESTATE)) / 2);
    EXPECT_EQ(game->PHASE, c.phaseAfter);
  }
}

// A snapshot refused at any point of such a command, the shared copy's own
// or one a step inside asks for, leaves the match bit-identical when the
// command is refused (the ship slots it does not use included), and a command
// that is accepted all the same ends as the same command does with every
// snapshot granted.
TEST(Executor, TurnDrivingCommandsRefusedAtEverySnapshot) {
  for (const TURNDRIVINGCASE& c : TURNDRIVINGCASES) {
    SCOPED_TRACE(c.what);
    GAMECOMMAND command;
    auto granted = c.build(command);
    ASSERT_NE(granted, nullptr);
    // Marked before the starting copy is taken, so the matches compared below carry the same
    // marks.
    markUnusedShipSlots(*granted);
    auto start = std::make_unique<GAMESTATE>(*granted);
    GAMECOMMANDRESULT result;
    GAMEEVENTBATCH events;
    int asked = 0;
    {
      // The allowance is far more than a command asks for, so nothing is refused here; the guard
      // serves to count the requests.
      SNAPSHOTFAILGUARD count(1 << 20);
      ASSERT_TRUE(GAMEAPPLYCOMMAND(*granted, command, result, events, 0)) << result.MESSAGE.STR();
      // Read while the guard still exists, as the count belongs to the run under it.
      asked = SNAPSHOTFAILGUARD::ALLOCATIONS;
    }
    // Without at least one request the loop below would not run, and the test would pass without
    // checking anything.
    ASSERT_GE(asked, 1);
    // Grants 0, 1, 2 and so on up to one fewer than the command asked for, so that the refusal
    // falls on each request in turn.
    for (int allowed = 0; allowed < asked; ++allowed) {
      SCOPED_TRACE(allowed);
      auto game = std::make_unique<GAMESTATE>(*start);
      auto expected = std::make_unique<GAMESTATE>(*start);
      // Even a refused command clears the gathered fields, so that is the one difference from the
      // starting match it may leave.
      GAMECLEARPERCOMMANDFIELDS(*expected);
      // Comes after the two copies and covers just the command that follows.
      SNAPSHOTFAILGUARD fail(allowed);
      // Both answers are allowed, since a command may get by without a snapshot that one of its
      // steps asked for. What is checked is that it ends in one of two states: the complete
      // result, or the starting match with its gathered fields cleared.
      if (GAMEAPPLYCOMMAND(*game, command, result, events, 0)) {
        EXPECT_TRUE(GAMESTATEEQUAL(*game, *granted)) << "accepted, yet the match differs";
      } else {
        EXPECT_EQ(result.CODE, GAMERESULT_REFUSED);
        EXPECT_EQ(events.COUNT, 0);
        EXPECT_TRUE(GAMESTATEEQUAL(*game, *expected)) << "a refused command changed the match";
      }
    }
  }
}
