// Vardane's program entry. Without arguments it runs the game: the game
// window with the main menu, until the player quits (the client main
// program, client/client.h). The game itself takes no command line; one
// option of ours, for the tests and the curious, plays a headless match of
// four robot ships on two teams through the command executor instead and
// prints it turn by turn: the ships still in play, the commands the turn took
// and the ships destroyed in it, then the outcome and the digest of the final
// match (SESSIONDIGEST: a digest of its whole session file). The same seed
// always plays the same match.
//
//   vardane                              the game
//   vardane --robot-match [--seed N]     the robot match; N from 0 to 4294967295, the default is fixed
//   vardane --help | -h                  the usage, on standard output
//
// Exit status of the game: 0 when the player quit, 1 when the game window
// could not be opened or start-up could not go on (one line on standard
// error says why). Of the robot match: 0 when the match was played out
// (decided, or undecided at the turn limit) and its report written; 1 when a
// command was refused, the match stalled, its final state has no digest or
// the report could not be written in full. 2 for bad arguments.
#include <cerrno>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "client/client.h"
#include "rules/matchrun.h"
#include "rules/rules.h"
#include "ships/sessiondigest.h"
#include "ships/setup.h"

namespace {

constexpr uint32_t DEFAULTSEED = 1999;
constexpr int64_t MATCHSHIPS = 4;
constexpr int64_t MATCHTEAMS = 2;
constexpr int64_t TURNLIMIT = 200;

constexpr const char* USAGE =
    "usage: vardane [--robot-match [--seed N]]\n"
    "Without options, opens the game window with the main menu.\n"
    "  --robot-match  play a headless match of four robot ships on two teams instead\n"
    "                 and print it turn by turn\n"
    "  --seed N       the robot match's seed, a whole number from 0 to 4294967295 (default 1999)\n"
    "  -h, --help     print this help and exit\n";

bool parseSeed(const char* text, uint32_t& seed) {
  if (text == nullptr || *text < '0' || *text > '9') return false;
  errno = 0;
  char* end = nullptr;
  const unsigned long long value = std::strtoull(text, &end, 10);
  if (errno != 0 || *end != '\0' || value > UINT32_MAX) return false;
  seed = static_cast<uint32_t>(value);
  return true;
}

// Reports a refused command line on standard error, with the usage.
int refuseArguments(const char* what, const char* argument) {
  std::fprintf(stderr, "vardane: %s: %s\n%s", what, argument, USAGE);
  return 2;
}

// What the command line asks for.
struct ARGUMENTS {
  uint32_t SEED = DEFAULTSEED;
  bool HELP = false;
  bool ROBOTMATCH = false;
};

// 0, or the exit status 2 once a refused command line has been reported. An
// option given twice is refused rather than letting the last one win
// unnoticed.
int parseArguments(int argc, char** argv, ARGUMENTS& arguments) {
  bool seedGiven = false;
  for (int i = 1; i < argc; ++i) {
    const char* option = argv[i];
    if (std::strcmp(option, "--help") == 0 || std::strcmp(option, "-h") == 0) {
      if (arguments.HELP) return refuseArguments("option given twice", option);
      arguments.HELP = true;
    } else if (std::strcmp(option, "--robot-match") == 0) {
      if (arguments.ROBOTMATCH) return refuseArguments("option given twice", option);
      arguments.ROBOTMATCH = true;
    } else if (std::strcmp(option, "--seed") == 0) {
      if (seedGiven) return refuseArguments("option given twice", option);
      if (i + 1 >= argc) return refuseArguments("a value is missing after", option);
      if (!parseSeed(argv[i + 1], arguments.SEED))
        return refuseArguments("not a whole number from 0 to 4294967295", argv[i + 1]);
      seedGiven = true;
      ++i;
    } else {
      return refuseArguments("unknown option", option);
    }
  }
  if (seedGiven && !arguments.ROBOTMATCH) return refuseArguments("only the robot match takes", "--seed");
  return 0;
}

// Flushes and closes standard output: a report that did not reach its
// destination in full (a full disk, a closed pipe or descriptor) must not
// end in success.
int finishOutput(int status) {
  bool written = std::ferror(stdout) == 0;
  int error = 0;
  if (std::fflush(stdout) != 0) {
    written = false;
    error = errno;
  }
  if (std::fclose(stdout) != 0) {
    written = false;
    if (error == 0) error = errno;
  }
  if (written) return status;
  if (error != 0)
    std::fprintf(stderr, "vardane: could not write to standard output: %s\n", std::strerror(error));
  else
    std::fprintf(stderr, "vardane: could not write to standard output\n");
  return status == 0 ? 1 : status;
}

void printTurn(const GAMESTATE& game, const MATCHRUN&, const MATCHTURNREPORT& report, void*) {
  if (report.COMMANDS == 0) return;  // a turn whose first command was refused
  std::printf("Turn %3" PRId64 ": %" PRId64 " ships active, %" PRId64 " commands, %" PRId64 " events",
              report.TURN, report.ACTIVESHIPS, report.COMMANDS, report.EVENTS);
  for (int64_t i = 0; i < game.SHIPCOUNT; ++i)
    if ((report.DESTROYED >> i) & 1u) std::printf("; %s destroyed", game.SHIPS[i].NAME.CSTR());
  std::printf("\n");
}

// Sets up the robot match of `seed`, plays it out and prints it; the exit
// status of the program.
int playMatch(uint32_t seed) {
  auto game = std::make_unique<GAMESTATE>();
  if (!MATCHSETUPROBOTSKIRMISH(*game, MATCHSHIPS, MATCHTEAMS, seed)) {
    std::fprintf(stderr, "Could not set up the robot match.\n");
    return 1;
  }
  std::printf("Vardane: robot match, %" PRId64 " ships on %" PRId64 " teams, seed %" PRIu32 "\n", game->SHIPCOUNT,
              MATCHTEAMS, seed);
  for (int64_t i = 0; i < game->SHIPCOUNT; ++i) {
    const CLONESHIP& ship = game->SHIPS[i];
    const WORLDOBJECT& object = game->WORLD.OBJECTS[ship.WORLDOBJECT];
    std::printf("  %-24s team %u at (%.0f, %.0f)\n", ship.NAME.CSTR(), game->TEAM[ship.WORLDOBJECT], object.X,
                object.Y);
  }

  MATCHRUN run;
  MATCHRUNINITIALIZE(run, *game, nullptr, nullptr);
  // Decided or not, the run's status and the match say how it ended below.
  (void)MATCHRUNTOOUTCOME(*game, run, TURNLIMIT, printTurn, nullptr);

  // The digest sees the whole match as its session file holds it; a match
  // that file cannot hold is a fault of the rules, not an outcome.
  uint64_t digest = 0;
  if ((run.STATUS == MATCHRUN_DECIDED || run.STATUS == MATCHRUN_TURNLIMIT) && !SESSIONDIGEST(*game, digest)) {
    std::fprintf(stderr, "Turn %" PRId64 ": the match cannot be written as a session, so it has no digest.\n",
                 run.TURN);
    return 1;
  }
  switch (run.STATUS) {
    case MATCHRUN_DECIDED:
      if (run.OUTCOME == MATCHOUTCOME_ONETEAM && run.WINNER >= 0) {
        const CLONESHIP& winner = game->SHIPS[run.WINNER];
        std::printf("Outcome: team %u wins in turn %" PRId64 "; first ship left: %s, combat score %" PRId64 "\n",
                    game->TEAM[winner.WORLDOBJECT], run.TURN, winner.NAME.CSTR(),
                    GAMEGETCOMBATSCOREFORSHIP(*game, run.WINNER));
      } else {
        std::printf("Outcome: a draw in turn %" PRId64 ", no ship is left\n", run.TURN);
      }
      std::printf("Commands: %" PRId64 "; match digest %016" PRIx64 "\n", run.SEQUENCE, digest);
      return 0;
    case MATCHRUN_REFUSED:
      std::fprintf(stderr, "Turn %" PRId64 ": command %" PRId64 " of kind %" PRId64 " for ship %" PRId64
                   " was refused (code %" PRId64 "): %s\n",
                   run.TURN, run.LASTCOMMAND.SEQUENCE, GAMECOMMANDKINDNUMBER(run.LASTCOMMAND.KIND), run.LASTCOMMAND.SHIP,
                   GAMERESULTCODENUMBER(run.LASTRESULT.CODE), run.LASTRESULT.MESSAGE.CSTR());
      return 1;
    case MATCHRUN_TURNLIMIT:
      std::printf("Outcome: undecided after %" PRId64 " turns, %" PRId64 " ships still in play\n", TURNLIMIT,
                  GAMEGETACTIVESHIPCOUNT(*game));
      std::printf("Commands: %" PRId64 "; match digest %016" PRIx64 "\n", run.SEQUENCE, digest);
      return 0;
    default:
      std::fprintf(stderr, "Turn %" PRId64 ": the match could not go on (no command moves it on).\n", run.TURN);
      return 1;
  }
}

}  // namespace

int main(int argc, char** argv) {
  ARGUMENTS arguments;
  if (const int refused = parseArguments(argc, argv, arguments); refused != 0) return refused;
  if (arguments.HELP) {
    std::fputs(USAGE, stdout);
    return finishOutput(0);
  }
  if (arguments.ROBOTMATCH) return finishOutput(playMatch(arguments.SEED));
  return CLIENTMAIN();
}
