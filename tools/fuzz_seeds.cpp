// Writes the seed corpora of the match decoders' fuzz targets from today's
// savers, so that every seed decodes and the checks the targets make after a
// decode run from the first input: a duel, a nine-ship fleet and the session
// tests' match that holds every kind of record, each as a session file
// (fuzz/corpus/session) and as a network snapshot (fuzz/corpus/snapshot).
// Run it again whenever either format changes; the fuzz step fails while a
// decoding target has no seed that decodes.
//
//   fuzz_seeds CORPUS-FOLDER      (the project's is fuzz/corpus)
//
// Exit status: 0 when every seed was written and reads back, 1 otherwise.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "multiplayer/snapshot.h"
#include "ships/session.h"
#include "ships/session_fixture.h"
#include "ships/setup.h"

namespace {
bool writeSeed(const std::filesystem::path& folder, const std::string& name, const std::vector<uint8_t>& bytes) {
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  const std::filesystem::path path = folder / name;
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  out.close();
  if (error || !out) {
    std::fprintf(stderr, "fuzz_seeds: could not write %s\n", path.string().c_str());
    return false;
  }
  std::printf("%s: %zu bytes\n", path.string().c_str(), bytes.size());
  return true;
}
}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: fuzz_seeds CORPUS-FOLDER\n");
    return 1;
  }
  const std::filesystem::path corpus = argv[1];
  struct Seed { const char* name; std::unique_ptr<GAMESTATE> game; };
  Seed seeds[] = {{"duel", std::make_unique<GAMESTATE>()},
                  {"fleet-9", std::make_unique<GAMESTATE>()},
                  {"every-record", SESSIONFIXTURERICH()}};
  if (!GAMEINITIALIZELOCALDUEL(*seeds[0].game) || !GAMEINITIALIZEMULTIPLAYERFLEET(*seeds[1].game, 9)) {
    std::fprintf(stderr, "fuzz_seeds: a match setup refused\n");
    return 1;
  }
  for (const Seed& seed : seeds) {
    std::vector<uint8_t> session, snapshot;
    auto back = std::make_unique<GAMESTATE>();
    if (!SESSIONGAMEISVALID(*seed.game) || !SESSIONENCODE(*seed.game, session) ||
        !SESSIONDECODE(*back, session.data(), session.size()) || !MULTIPLAYERSNAPSHOTENCODE(*seed.game, snapshot) ||
        !MULTIPLAYERSNAPSHOTDECODE(snapshot, *back)) {
      std::fprintf(stderr, "fuzz_seeds: the %s match does not save and read back\n", seed.name);
      return 1;
    }
    if (!writeSeed(corpus / "session", seed.name, session) || !writeSeed(corpus / "snapshot", seed.name, snapshot))
      return 1;
  }
  return 0;
}
