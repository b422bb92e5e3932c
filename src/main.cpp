// Vardane's program entry. Until the client exists, the program plays a
// headless match of four robot ships on two teams through the command
// executor and prints it turn by turn: the ships still in play, the commands
// the turn took and the ships destroyed in it, then the outcome and the digest
// of the final match. The same seed always plays the same match.
//
//   vardane [--seed N]     N from 0 to 4294967295; the default is fixed
//
// Exit status: 0 when the match was played out (decided, or undecided at the
// turn limit); 1 when a command was refused or the match stalled; 2 for bad
// arguments.
#include <cerrno>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "rules/matchrun.h"
#include "rules/rules.h"

namespace {

constexpr uint32_t DEFAULTSEED = 1999;
constexpr int64_t MATCHSHIPS = 4;
constexpr int64_t MATCHTEAMS = 2;
constexpr int64_t TURNLIMIT = 200;

bool parseSeed(const char* text, uint32_t& seed) {
  if (text == nullptr || *text < '0' || *text > '9') return false;
  errno = 0;
  char* end = nullptr;
  const unsigned long long value = std::strtoull(text, &end, 10);
  if (errno != 0 || *end != '\0' || value > UINT32_MAX) return false;
  seed = static_cast<uint32_t>(value);
  return true;
}

void printTurn(const GAMESTATE& game, const MATCHRUN&, const MATCHTURNREPORT& report, void*) {
  if (report.COMMANDS == 0) return;  // a turn whose first command was refused
  std::printf("Turn %3" PRId64 ": %" PRId64 " ships active, %" PRId64 " commands, %" PRId64 " events",
              report.TURN, report.ACTIVESHIPS, report.COMMANDS, report.EVENTS);
  for (int64_t i = 0; i < game.SHIPCOUNT; ++i)
    if ((report.DESTROYED >> i) & 1u) std::printf("; %s destroyed", game.SHIPS[i].NAME.CSTR());
  std::printf("\n");
}

int64_t activeShips(const GAMESTATE& game) {
  int64_t n = 0;
  for (int64_t i = 0; i < game.SHIPCOUNT; ++i) n += GAMEISSHIPACTIVE(game, i) ? 1 : 0;
  return n;
}

}  // namespace

int main(int argc, char** argv) {
  uint32_t seed = DEFAULTSEED;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--seed") == 0 && i + 1 < argc && parseSeed(argv[i + 1], seed)) {
      ++i;
      continue;
    }
    std::fprintf(stderr, "usage: vardane [--seed N]   (N a whole number from 0 to 4294967295)\n");
    return 2;
  }

  auto game = std::make_unique<GAMESTATE>();
  if (!MATCHSETUPROBOTFLEET(*game, MATCHSHIPS, MATCHTEAMS, seed)) {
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
  MATCHRUNTOOUTCOME(*game, run, TURNLIMIT, printTurn, nullptr);

  const uint64_t digest = MATCHCHECKSUM(*game);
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
                   run.TURN, run.LASTCOMMAND.SEQUENCE, run.LASTCOMMAND.KIND, run.LASTCOMMAND.SHIP,
                   run.LASTRESULT.CODE, run.LASTRESULT.MESSAGE.CSTR());
      return 1;
    case MATCHRUN_TURNLIMIT:
      std::printf("Outcome: undecided after %" PRId64 " turns, %" PRId64 " ships still in play\n", TURNLIMIT,
                  activeShips(*game));
      std::printf("Commands: %" PRId64 "; match digest %016" PRIx64 "\n", run.SEQUENCE, digest);
      return 0;
    default:
      std::fprintf(stderr, "Turn %" PRId64 ": the match could not go on (no command moves it on).\n", run.TURN);
      return 1;
  }
}
