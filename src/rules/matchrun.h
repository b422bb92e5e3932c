// Match runner: plays a match forward through the command executor alone, one
// command at a time: the continue that starts every turn, the robot command
// for every robot sub-turn, and whatever the caller's human hook answers when
// a human ship has to act. The headless program, the whole-match tests and
// the match benchmark all play through it, so the match they see is the one a
// client issuing the same commands would get.
//
// The runner changes the match only through GAMEAPPLYCOMMAND. It stops, and
// says why in MATCHRUN.STATUS, when the match is decided, when a command is
// refused (the command and the executor's result are kept), when the human
// hook gives no command, when a turn takes more commands than any turn can
// need (a stall), and when the caller's turn limit is reached. A stopped run
// applies nothing more until it is initialised again.
#pragma once
#include <cstdint>

#include "common/codenumber.h"
#include "rules/commands.h"
#include "rules/records.h"
#include "rules/status.h"

// Where a run stands (MATCHRUN.STATUS): a scoped type as wide as the field,
// a number only where a record of the run is read or written, through
// MATCHRUNSTATUSFROMNUMBER and MATCHRUNSTATUSNUMBER.
enum class MATCHRUNSTATUS : int64_t {
  MATCHRUN_PLAYING = 0,
  MATCHRUN_DECIDED = 1,    // GAMEGETMATCHOUTCOME is no longer undecided
  MATCHRUN_REFUSED = 2,    // the executor refused LASTCOMMAND; LASTRESULT says why
  MATCHRUN_NOHUMAN = 3,    // a human ship had to act and the hook gave no command
  MATCHRUN_STALLED = 4,    // a turn took more than MATCHTURNCOMMANDLIMIT commands
  MATCHRUN_TURNLIMIT = 5,  // the caller's turn limit was reached undecided
};
using enum MATCHRUNSTATUS;
static_assert(sizeof(MATCHRUNSTATUS) == sizeof(int64_t));
// The status a number read back stands for: false, status untouched, for a
// number no status has.
[[nodiscard]] constexpr bool MATCHRUNSTATUSFROMNUMBER(int64_t number, MATCHRUNSTATUS& status) {
  return CODEFROMNUMBER(number, MATCHRUN_PLAYING, MATCHRUN_TURNLIMIT, status);
}
// The number a record of the run carries for a status.
constexpr int64_t MATCHRUNSTATUSNUMBER(MATCHRUNSTATUS status) { return CODENUMBER(status); }

// Commands one turn may take before the runner calls it a stall: the
// continue, and for each of the ten sub-turns an action by every ship with a
// generous allowance for a human's orders within it.
constexpr int64_t MATCHTURNCOMMANDLIMIT = 1 + 10 * GAMEMAXSHIPS * 8;

// The caller's answer for the human ship `ship` that must act now (it is the
// allocating ship during allocation, the acting participant during
// operations). It fills in the kind, target and values of `command`, whose
// ship, slot, sequence and phase the runner has already set; false when it
// has nothing to issue.
using MATCHHUMANPROC = bool (*)(const GAMESTATE& game, int64_t ship, void* context, GAMECOMMAND& command);

struct MATCHRUN {
  MATCHRUNSTATUS STATUS = MATCHRUN_PLAYING;
  int64_t TURN = 0;      // the turn being played, counting from 1; 0 before its continue
  int64_t SEQUENCE = 0;  // commands applied so far; also the next command's sequence number
  int64_t ROBOTCOMMANDS = 0;
  int64_t HUMANCOMMANDS = 0;
  int64_t TURNCOMMANDS = 0;  // commands applied in the turn being played
  GAMEMATCHOUTCOME OUTCOME = MATCHOUTCOME_UNDECIDED;  // GAMEGETMATCHOUTCOME after the last command
  int64_t WINNER = -1;       // GAMEGETMATCHWINNERSHIPINDEX after the last command
  MATCHHUMANPROC HUMAN = nullptr;
  void* HUMANCONTEXT = nullptr;
  GAMECOMMAND LASTCOMMAND;
  GAMECOMMANDRESULT LASTRESULT;
};

// What one turn did, for a line of the match's log.
struct MATCHTURNREPORT {
  int64_t TURN = 0;
  int64_t COMMANDS = 0;
  int64_t ROBOTCOMMANDS = 0;
  int64_t EVENTS = 0;          // events of the turn's accepted batches, closing events included
  int64_t ACTIVESHIPS = 0;     // after the turn
  uint32_t DESTROYED = 0;      // bit i: ship i left play during the turn
};

// A fresh run over `game`: status playing, counts 0, the turn 0 when the
// match awaits its continue and 1 otherwise, outcome and winner as the match
// stands. `human` may be nullptr for a match without human ships.
void MATCHRUNINITIALIZE(MATCHRUN& run, const GAMESTATE& game, MATCHHUMANPROC human, void* context);

// The command the match needs next, addressed as the executor expects (ship,
// slot = the ship's team, phase -1, the run's sequence): continue after a
// completed turn; the robot command for an acting robot; for a human ship to
// act, whatever the hook gives. False, with `human` telling the two apart,
// when a human must act and the hook gave nothing (human true), or when the
// match is in no state a command can move on (human false).
[[nodiscard]] bool MATCHNEXTCOMMAND(const GAMESTATE& game, const MATCHRUN& run, GAMECOMMAND& command, bool& human);

// Applies the next command. True when it was accepted and the run goes on;
// false when the run has stopped (see MATCHRUN.STATUS), including a run that
// had stopped before. `events` holds the batch of the command applied.
[[nodiscard]] bool MATCHRUNSTEP(GAMESTATE& game, MATCHRUN& run, GAMEEVENTBATCH& events);

// Plays until the turn being played is complete (and, for a match that
// awaits it, through the continue that starts the next one first), or the
// run stops. True when the turn completed and the run goes on.
[[nodiscard]] bool MATCHRUNTURN(GAMESTATE& game, MATCHRUN& run, MATCHTURNREPORT& report);

// Told after every turn MATCHRUNTOOUTCOME plays, the last one (decided or
// stopped) included.
using MATCHTURNPROC = void (*)(const GAMESTATE& game, const MATCHRUN& run, const MATCHTURNREPORT& report,
                               void* context);

// Plays turns until the match is decided, the run stops, or `turnLimit`
// turns have been played (status MATCHRUN_TURNLIMIT). True when decided.
// `turnProc` may be nullptr.
[[nodiscard]] bool MATCHRUNTOOUTCOME(GAMESTATE& game, MATCHRUN& run, int64_t turnLimit, MATCHTURNPROC turnProc, void* context);

