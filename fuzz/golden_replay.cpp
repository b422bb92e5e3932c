// The golden replay in the clang build: plays the scripted whole match,
// replays its command list on a fresh match, and checks both digests against
// the one the gcc builds' test holds. Exit status 0 when all agree.
#include <cinttypes>
#include <cstdio>

#include "support/wholematch.h"

int main() {
  auto game = WHOLEMATCHSETUP(GOLDENREPLAYSEED);
  auto replayed = WHOLEMATCHSETUP(GOLDENREPLAYSEED);
  if (game == nullptr || replayed == nullptr) {
    std::fprintf(stderr, "golden replay: the match could not be set up\n");
    return 1;
  }
  WHOLEMATCHRESULT played;
  WHOLEMATCHPLAY(*game, played);
  const bool replayAccepted = WHOLEMATCHREPLAY(*replayed, played.COMMANDS);
  const uint64_t replayDigest = MATCHCHECKSUM(*replayed);
  std::printf("golden replay: %zu commands, digest %016" PRIx64 ", replayed %016" PRIx64 ", expected %016" PRIx64 "\n",
              played.COMMANDS.size(), played.CHECKSUM, replayDigest, GOLDENREPLAYCHECKSUM);
  return replayAccepted && played.CHECKSUM == GOLDENREPLAYCHECKSUM && replayDigest == GOLDENREPLAYCHECKSUM ? 0 : 1;
}
