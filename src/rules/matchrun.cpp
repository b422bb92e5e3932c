// Match runner: the command loop that plays a match to its outcome through the
// executor, and the digest that tells two played matches apart.
#include "rules/matchrun.h"

#include <bit>

#include "rules/executor.h"
#include "rules/random.h"
#include "rules/schedule.h"
#include "rules/status.h"
#include "ships/setup.h"

namespace {

// Bit i set for every ship i in play.
uint32_t activeShipMask(const GAMESTATE& game) {
  uint32_t mask = 0;
  for (int64_t i = 0; i < game.SHIPCOUNT && i < GAMEMAXSHIPS; ++i)
    if (GAMEISSHIPACTIVE(game, i)) mask |= uint32_t{1} << i;
  return mask;
}

// A command addressed to `ship` from the player slot of its team.
void address(const GAMESTATE& game, const MATCHRUN& run, int64_t kind, int64_t ship, GAMECOMMAND& command) {
  GAMECOMMANDINITIALIZE(command, kind);
  command.SEQUENCE = run.SEQUENCE;
  command.SHIP = ship;
  command.TARGET = -1;
  command.PHASE = PHASE_ANY;
  const bool inMatch = ship >= 0 && ship < game.SHIPCOUNT && ship < GAMEMAXSHIPS;
  const int64_t object = inMatch ? game.SHIPS[ship].WORLDOBJECT : -1;
  command.SLOT = object >= 0 && object < GAMEMAXOBJECTS ? game.TEAM[object] : 0;
}

bool stop(MATCHRUN& run, int64_t status) {
  run.STATUS = status;
  return false;
}

struct DIGEST {
  uint64_t VALUE = 14695981039346656037ull;
  void BYTE(uint8_t b) {
    VALUE ^= b;
    VALUE *= 1099511628211ull;
  }
  void WORD(uint64_t w) {
    for (int i = 0; i < 8; ++i) BYTE(static_cast<uint8_t>(w >> (8 * i)));
  }
  void INT(int64_t v) { WORD(static_cast<uint64_t>(v)); }
  void REAL(double v) { WORD(std::bit_cast<uint64_t>(v)); }
};

void digestPool(DIGEST& d, const ENERGYPOOL& pool) {
  d.INT(pool.TOTAL);
  d.INT(pool.AVAILABLE);
  d.INT(pool.BANKCOUNT);
  for (const ENERGYBANK& bank : pool.BANKS) {
    d.INT(bank.REQUIRED);
    d.INT(bank.ALLOCATED);
    d.INT(bank.MODE);
  }
}

void digestPlan(DIGEST& d, const FIRECONTROLRECORD& plan) {
  d.INT(plan.OPEN);
  d.INT(plan.ROUNDSLEFT);
  d.INT(plan.TARGETCOUNT);
  for (int i = 0; i < GAMEMAXOBJECTS; ++i) {
    d.INT(plan.ROUNDS[i]);
    d.INT(plan.CONTACTCLASS[i]);
  }
}

void digestShip(DIGEST& d, const CLONESHIP& ship) {
  for (int64_t v : {ship.ROBOT, ship.CLASSCHAR, ship.POSTURE, ship.STRATEGY, ship.CONCEALED, ship.SELFDESTRUCT,
                    ship.WORLDOBJECT, ship.DEPLOYSTOCK, ship.DRONESLAUNCHED, ship.DRONESTOCK, ship.PLASMASLAUNCHED,
                    ship.PLASMASTOCK, ship.DEFLECTORRESERVE, ship.DEFLECTORRESERVESTART})
    d.INT(v);
  for (int64_t v : {ship.MASKING.CONFIGURED, ship.MASKING.STRENGTH, ship.MASKING.EFFECT, ship.MASKING.EFFECTSTART,
                    ship.MASKING.PENALTYBANDS})
    d.INT(v);
  digestPool(d, ship.ENERGY);
  for (const FIRECONTROLRECORD& plan : ship.FIRECONTROL) digestPlan(d, plan);
  for (int64_t v : {ship.DEFLECTOR.REQUIREMENT, ship.DEFLECTOR.ALLOCATION, ship.DEFLECTOR.OPERATIONAL,
                    ship.DEFLECTOR.PENALTYBANDS})
    d.INT(v);
  for (int32_t v : {ship.MOVEMENT.SPEED, ship.MOVEMENT.ACTIONSLEFT, ship.MOVEMENT.LASTWARPSUBTURN,
                    ship.MOVEMENT.LASTIMPULSESUBTURN})
    d.INT(v);
  d.INT(ship.REPAIR.BUDGET);
  d.INT(ship.REPAIR.CARRIED);
  for (const DEVICECONDITION& device : ship.CONDITION) {
    d.INT(device.INSTALLED);
    d.INT(device.RELIABILITY);
    d.INT(device.DAMAGE);
  }
  for (int64_t v : ship.CRITICALHISTORY) d.INT(v);
}

}  // namespace

void MATCHRUNINITIALIZE(MATCHRUN& run, const GAMESTATE& game, MATCHHUMANPROC human, void* context) {
  run = MATCHRUN{};
  run.TURN = game.TURNCOMPLETE != 0 ? 0 : 1;
  run.HUMAN = human;
  run.HUMANCONTEXT = context;
  run.OUTCOME = GAMEGETMATCHOUTCOME(game);
  run.WINNER = GAMEGETMATCHWINNERSHIPINDEX(game);
  GAMECOMMANDINITIALIZE(run.LASTCOMMAND, 0);
  GAMECOMMANDRESULTINITIALIZE(run.LASTRESULT);
}

bool MATCHNEXTCOMMAND(const GAMESTATE& game, const MATCHRUN& run, GAMECOMMAND& command, bool& human) {
  human = false;
  if (game.TURNCOMPLETE != 0) {
    address(game, run, COMMAND_CONTINUE, -1, command);
    command.SLOT = 0;
    return true;
  }
  int64_t ship = -1;
  if (game.PHASE == PHASE_OPERATIONS) {
    ship = OPERATIONSGETACTIVEPARTICIPANT(game.OPERATIONS, game);
    if (ship < 0 || ship >= game.SHIPCOUNT || ship >= GAMEMAXSHIPS) return false;
    if (game.SHIPS[ship].ROBOT != 0) {
      address(game, run, COMMAND_ROBOT, ship, command);
      return true;
    }
  } else {
    // Robots never allocate by command: the turn cycle allocates for them
    // once the last human ship is done.
    ship = GAMEGETENERGYALLOCATIONSHIPINDEX(game);
    if (ship < 0) return false;
  }
  human = true;
  if (run.HUMAN == nullptr) return false;
  address(game, run, 0, ship, command);
  return run.HUMAN(game, ship, run.HUMANCONTEXT, command);
}

bool MATCHRUNSTEP(GAMESTATE& game, MATCHRUN& run, GAMEEVENTBATCH& events) {
  GAMEEVENTBATCHINITIALIZE(events);
  if (run.STATUS != MATCHRUN_PLAYING) return false;
  if (run.OUTCOME != 0) return stop(run, MATCHRUN_DECIDED);
  if (run.TURNCOMMANDS >= MATCHTURNCOMMANDLIMIT) return stop(run, MATCHRUN_STALLED);
  bool human = false;
  if (!MATCHNEXTCOMMAND(game, run, run.LASTCOMMAND, human))
    return stop(run, human ? MATCHRUN_NOHUMAN : MATCHRUN_STALLED);
  if (!GAMEAPPLYCOMMAND(game, run.LASTCOMMAND, run.LASTRESULT, events, VDFALSE))
    return stop(run, MATCHRUN_REFUSED);
  run.SEQUENCE += 1;
  if (run.LASTCOMMAND.KIND == COMMAND_CONTINUE) {
    run.TURN += 1;
    run.TURNCOMMANDS = 0;
  }
  run.TURNCOMMANDS += 1;
  if (human) run.HUMANCOMMANDS += 1;
  if (run.LASTCOMMAND.KIND == COMMAND_ROBOT) run.ROBOTCOMMANDS += 1;
  run.OUTCOME = GAMEGETMATCHOUTCOME(game);
  run.WINNER = GAMEGETMATCHWINNERSHIPINDEX(game);
  if (run.OUTCOME != 0) return stop(run, MATCHRUN_DECIDED);
  return true;
}

bool MATCHRUNTURN(GAMESTATE& game, MATCHRUN& run, MATCHTURNREPORT& report) {
  report = MATCHTURNREPORT{};
  GAMEEVENTBATCH events;
  bool going = run.STATUS == MATCHRUN_PLAYING;
  // A match that awaits its continue starts the turn with it; the turn is
  // then played until it is complete again.
  bool first = true;
  while (going && (first || game.TURNCOMPLETE == 0)) {
    first = false;
    const uint32_t before = activeShipMask(game);
    const int64_t robots = run.ROBOTCOMMANDS;
    going = MATCHRUNSTEP(game, run, events);
    if (run.STATUS == MATCHRUN_PLAYING || run.STATUS == MATCHRUN_DECIDED) {
      report.COMMANDS += 1;
      report.ROBOTCOMMANDS += run.ROBOTCOMMANDS - robots;
      report.EVENTS += events.COUNT;
    }
    report.DESTROYED |= before & ~activeShipMask(game);
  }
  report.TURN = run.TURN;
  report.ACTIVESHIPS = GAMEGETACTIVESHIPCOUNT(game);
  return going;
}

bool MATCHRUNTOOUTCOME(GAMESTATE& game, MATCHRUN& run, int64_t turnLimit, MATCHTURNPROC turnProc, void* context) {
  MATCHTURNREPORT report;
  while (run.STATUS == MATCHRUN_PLAYING) {
    if (run.TURN >= turnLimit && game.TURNCOMPLETE != 0) {
      run.STATUS = MATCHRUN_TURNLIMIT;
      break;
    }
    MATCHRUNTURN(game, run, report);
    if (turnProc != nullptr) turnProc(game, run, report, context);
  }
  return run.STATUS == MATCHRUN_DECIDED;
}

bool MATCHSETUPROBOTFLEET(GAMESTATE& game, int64_t ships, int64_t teams, uint32_t seed) {
  if (ships < 2 || ships > GAMEMAXSHIPS || teams < 2 || teams > GAMEMAXTEAMS) return false;
  if (!GAMEINITIALIZEMULTIPLAYERFLEET(game, ships)) return false;
  for (int64_t i = 0; i < game.SHIPCOUNT; ++i) {
    game.SHIPS[i].ROBOT = VDTRUE;
    game.TEAM[game.SHIPS[i].WORLDOBJECT] = static_cast<uint8_t>(i % teams);
  }
  ORIGINALRANDOMSEEDWORDS(game.RANDOMWORDS, seed & 0xFFFF, seed >> 16);
  // With no human ship nobody allocates by command. The match waits as a
  // completed turn does: its continue lets the robots plan and allocate and
  // begins operations, as the turn cycle does for every later turn.
  game.ALLOCATINGSHIP = -1;
  game.TURNCOMPLETE = VDTRUE;
  return true;
}

uint64_t MATCHCHECKSUM(const GAMESTATE& game) {
  DIGEST d;
  for (int64_t v : {game.PHASE, game.SUBTURN, game.OBJECTCOUNT, game.SHIPCOUNT, game.ALLOCATINGSHIP,
                    game.TURNCOMPLETE, game.RULESMODE})
    d.INT(v);
  d.INT(game.RANDOMWORDS.LOW);
  d.INT(game.RANDOMWORDS.HIGH);
  const OPERATIONSSCHEDULE& s = game.OPERATIONS;
  d.INT(s.PARTICIPANTCOUNT);
  d.INT(s.ACTIVEPARTICIPANT);
  d.INT(s.CURRENTRECORD);
  d.INT(s.ADVANCING);
  for (int i = 0; i < GAMEMAXSHIPS; ++i)
    for (int64_t v : {s.ORDER[i], s.AVAILABLE[i], s.TURNDONE[i], s.SUBTURNDONE[i]}) d.INT(v);
  for (int64_t v : s.RECORDORDER) d.INT(v);
  d.INT(game.WORLD.COUNT);
  for (int i = 0; i < GAMEMAXOBJECTS; ++i) {
    const WORLDOBJECT& o = game.WORLD.OBJECTS[i];
    d.INT(o.ACTIVE);
    d.INT(o.KIND);
    for (double v : {o.X, o.Y, o.VX, o.VY}) d.REAL(v);
    d.INT(game.TEAM[i]);
    d.INT(game.COMBATSCORE[i]);
    d.INT(game.TOWLOCK[i]);
    d.INT(game.TRANSFERLOCK[i]);
    d.INT(game.DOCKLOCK[i]);
    const DRONEPROJECTILERECORD& drone = game.DRONES[i];
    for (int64_t v : {drone.ACTIVE, drone.OWNER, drone.TARGET, drone.SLOT, drone.DAMAGE, drone.STRENGTH, drone.SPEED,
                      drone.FLOWN, drone.RANGE})
      d.INT(v);
    const PLASMAPROJECTILERECORD& plasma = game.PLASMAS[i];
    for (int64_t v : {plasma.ACTIVE, plasma.OWNER, plasma.TARGET, plasma.SLOT, plasma.DAMAGE, plasma.STRENGTH,
                      plasma.SPEED, plasma.FLOWN, plasma.RANGE})
      d.INT(v);
    const ENVIRONMENTALHAZARDRECORD& hazard = game.HAZARDS[i];
    for (int64_t v : {hazard.ACTIVE, hazard.KIND, hazard.OWNER, hazard.SLOT, hazard.DAMAGE, hazard.STRENGTH}) d.INT(v);
    const TERRAINRECORD& terrain = game.TERRAIN[i];
    d.INT(terrain.STATE);
    d.INT(terrain.EROSION);
    d.INT(terrain.DEBRIS);
  }
  for (int64_t i = 0; i < game.SHIPCOUNT && i < GAMEMAXSHIPS; ++i) digestShip(d, game.SHIPS[i]);
  return d.VALUE;
}
