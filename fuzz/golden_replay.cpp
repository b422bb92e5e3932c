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

// Reads one committed file; false with a message when it cannot be read.
bool readCommitted(const char* file, std::vector<GOLDENMATCH>& matches) {
  std::string error;
  if (GOLDENREADFILE(std::string(GOLDENDATADIR) + "/" + file, matches, error)) return true;
  std::fprintf(stderr, "golden replay: %s\n", error.c_str());
  return false;
}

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
  std::vector<GOLDENMATCH> committed;
  if (!readCommitted(GOLDENWHOLEMATCHFILE, committed)) return false;
  if (committed.size() != 1 || committed[0].NAME != GOLDENWHOLEMATCHNAME) {
    std::fprintf(stderr, "golden replay: %s holds no single whole match\n", GOLDENWHOLEMATCHFILE);
    return false;
  }
  std::string error;
  auto game = WHOLEMATCHSETUP(GOLDENREPLAYSEED);
  GOLDENMATCH replayed, played;
  if (game == nullptr || !GOLDENREPLAY(*game, committed[0], replayed, error) ||
      !GOLDENPLAYWHOLEMATCH(played, error)) {
    std::fprintf(stderr, "golden replay: the whole match: %s\n", game == nullptr ? "no setup" : error.c_str());
    return false;
  }
  const bool replayOk = agrees(committed[0], replayed, "replayed");
  return agrees(committed[0], played, "played") && replayOk;
}

bool checkRobotMatches() {
  std::vector<GOLDENMATCH> committed;
  if (!readCommitted(GOLDENROBOTMATCHESFILE, committed)) return false;
  if (static_cast<int64_t>(committed.size()) != GOLDENROBOTMATCHCOUNT) {
    std::fprintf(stderr, "golden replay: %s holds %zu matches, the table %lld\n", GOLDENROBOTMATCHESFILE,
                 committed.size(), static_cast<long long>(GOLDENROBOTMATCHCOUNT));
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
