// Match runner: the command loop that plays a match to its outcome through the
// executor.
#include "rules/matchrun.h"

#include "rules/executor.h"
#include "rules/schedule.h"
#include "rules/status.h"

namespace {

// Bit i set for every ship i in play.
uint32_t activeShipMask(const GAMESTATE& game) {
  uint32_t mask = 0;
  for (int64_t i = 0; i < game.SHIPCOUNT && i < GAMEMAXSHIPS; ++i)
    if (GAMEISSHIPACTIVE(game, i)) mask |= uint32_t{1} << i;
  return mask;
}

// A command addressed to `ship` from the player slot of its team.
void address(const GAMESTATE& game, const MATCHRUN& run, GAMECOMMANDKIND kind, int64_t ship, GAMECOMMAND& command) {
  GAMECOMMANDINITIALIZE(command, kind);
  command.SEQUENCE = run.SEQUENCE;
  command.SHIP = ship;
  command.TARGET = -1;
  command.PHASE = PHASE_ANY;
  const bool inMatch = ship >= 0 && ship < game.SHIPCOUNT && ship < GAMEMAXSHIPS;
  const int64_t object = inMatch ? game.SHIPS[ship].WORLDOBJECT : -1;
  command.SLOT = object >= 0 && object < GAMEMAXOBJECTS ? game.TEAM[object] : 0;
}

bool stop(MATCHRUN& run, MATCHRUNSTATUS status) {
  run.STATUS = status;
  return false;
}

}  // namespace

void MATCHRUNINITIALIZE(MATCHRUN& run, const GAMESTATE& game, MATCHHUMANPROC human, void* context) {
  run = MATCHRUN{};
  run.TURN = game.TURNCOMPLETE != 0 ? 0 : 1;
  run.HUMAN = human;
  run.HUMANCONTEXT = context;
  run.OUTCOME = GAMEGETMATCHOUTCOME(game);
  run.WINNER = GAMEGETMATCHWINNERSHIPINDEX(game);
  GAMECOMMANDINITIALIZE(run.LASTCOMMAND, COMMAND_NONE);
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
  address(game, run, COMMAND_NONE, ship, command);
  return run.HUMAN(game, ship, run.HUMANCONTEXT, command);
}

bool MATCHRUNSTEP(GAMESTATE& game, MATCHRUN& run, GAMEEVENTBATCH& events) {
  GAMEEVENTBATCHINITIALIZE(events);
  if (run.STATUS != MATCHRUN_PLAYING) return false;
  if (run.OUTCOME != MATCHOUTCOME_UNDECIDED) return stop(run, MATCHRUN_DECIDED);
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
  if (run.OUTCOME != MATCHOUTCOME_UNDECIDED) return stop(run, MATCHRUN_DECIDED);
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
    // A turn that did not complete stops the run through its status.
    (void)MATCHRUNTURN(game, run, report);
    if (turnProc != nullptr) turnProc(game, run, report, context);
  }
  return run.STATUS == MATCHRUN_DECIDED;
}
