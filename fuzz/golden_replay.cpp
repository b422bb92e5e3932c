// The golden matches in the clang build: replays the committed whole match's
// commands, plays the scripted whole match and every seeded robot match
// anew, and checks each turn against the digests committed under tests/data,
// the same data the gcc builds' tests check. Prints the first difference of
// each match that disagrees; exit status 0 when all agree.
#include <cstdio>
#include <string>
#include <vector>

#include "support/goldenmatch.h"
#include "support/wholematch.h"

namespace {

// Compares and says how it went; true when they agree.
bool agrees(const GOLDENMATCH& committed, const GOLDENMATCH& played, const char* how) {
  std::string difference;
  if (GOLDENCOMPARE(committed, played, difference)) {
    std::printf("golden replay: %s %s agrees in %zu turns: %s\n", how, committed.NAME.c_str(), played.TURNS.size(),
                GOLDENDESCRIBEOUTCOME(played.OUTCOME).c_str());
    return true;
  }
  std::fprintf(stderr, "golden replay: %s %s\n", how, difference.c_str());
  return false;
}

bool checkWholeMatch() {
  GOLDENMATCH committed;
  std::string error;
  if (!GOLDENREADWHOLEMATCH(committed, error)) {
    std::fprintf(stderr, "golden replay: %s\n", error.c_str());
    return false;
  }
  auto game = WHOLEMATCHSETUP(GOLDENREPLAYSEED);
  GOLDENMATCH replayed, played;
  if (game == nullptr || !GOLDENREPLAY(*game, committed, replayed, error) ||
      !GOLDENPLAYWHOLEMATCH(played, error)) {
    std::fprintf(stderr, "golden replay: the whole match: %s\n", game == nullptr ? "no setup" : error.c_str());
    return false;
  }
  const bool replayOk = agrees(committed, replayed, "replayed");
  return agrees(committed, played, "played") && replayOk;
}

bool checkRobotMatches() {
  std::vector<GOLDENMATCH> committed;
  std::string readError;
  if (!GOLDENREADROBOTMATCHES(committed, readError)) {
    std::fprintf(stderr, "golden replay: %s\n", readError.c_str());
    return false;
  }
  bool ok = true;
  for (int64_t i = 0; i < GOLDENROBOTMATCHCOUNT; ++i) {
    std::string error;
    GOLDENMATCH played;
    if (!GOLDENPLAYROBOTMATCH(GOLDENROBOTMATCHES[i], played, error)) {
      std::fprintf(stderr, "golden replay: %s\n", error.c_str());
      ok = false;
      continue;
    }
    ok = agrees(committed[i], played, "played") && ok;
  }
  return ok;
}

}  // namespace

int main() {
  const bool whole = checkWholeMatch();
  const bool robots = checkRobotMatches();
  return whole && robots ? 0 : 1;
}
