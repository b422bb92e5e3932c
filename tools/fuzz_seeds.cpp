// Writes the seed corpora of the match decoders' fuzz targets from today's
// savers, so that every seed decodes and the checks the targets make after a
// decode run from the first input: a duel, a nine-ship fleet and the session
// tests' match that holds every kind of record, each as a session file
// (fuzz/corpus/session) and as a network snapshot (fuzz/corpus/snapshot).
// Beside them, the duel's bytes changed so that each step of the decode
// refuses in turn (the magic, the version, the world cut short, the players
// cut short, a byte after the end, a match whose every section reads but
// which is not valid, a file one byte over the size limit), each seed
// checked to stop at exactly its step.
// Run it again whenever either format changes; the fuzz step fails while a
// decoding target has no seed that decodes.
//
//   fuzz_seeds CORPUS-FOLDER      (the project's is fuzz/corpus)
//
// Exit status: 0 when every seed was written and reads back (or after
// --help), 1 when one was not, 2 for a command line it does not take.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "multiplayer/snapshot.h"
#include "rules/gamestate.h"
#include "ships/session.h"
#include "ships/session_fixture.h"
#include "ships/setup.h"
#include "toolcommandline.h"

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
// The first step of the session decode that refuses the bytes, or "none".
std::string refusingStep(const std::vector<uint8_t>& bytes) {
  auto fresh = std::make_unique<GAMESTATE>();
  SESSIONREADER r{bytes.data(), bytes.size(), 0};
  if (!SESSIONREADHEADER(r)) return "header";
  if (!SESSIONREADOPERATIONSSTATE(r, *fresh)) return "operations";
  if (!SESSIONREADWORLDSTATE(r, *fresh)) return "world";
  if (!SESSIONREADPARTICIPANTS(r, *fresh)) return "participants";
  if (r.POSITION != r.SIZE) return "trailing";
  if (!SESSIONGAMEISVALID(*fresh)) return "validity";
  return "none";
}

// Where each section of a decodable match ends.
struct SECTIONENDS {
  size_t OPERATIONS = 0, WORLD = 0;
};

SECTIONENDS sectionEnds(const std::vector<uint8_t>& bytes) {
  auto fresh = std::make_unique<GAMESTATE>();
  SESSIONREADER r{bytes.data(), bytes.size(), 0};
  SECTIONENDS ends;
  if (SESSIONREADHEADER(r) && SESSIONREADOPERATIONSSTATE(r, *fresh)) ends.OPERATIONS = r.POSITION;
  if (ends.OPERATIONS != 0 && SESSIONREADWORLDSTATE(r, *fresh)) ends.WORLD = r.POSITION;
  return ends;
}

// The duel's bytes changed so that the decode refuses them at one step each;
// false when a change does not stop where it is meant to.
bool writeRefusedSeeds(const std::filesystem::path& corpus, const std::vector<uint8_t>& duel) {
  const SECTIONENDS ends = sectionEnds(duel);
  if (ends.OPERATIONS == 0 || ends.WORLD == 0) return false;
  std::vector<uint8_t> magic = duel, version = duel, phase = duel, trailing = duel;
  magic[0] ^= 0x20;
  version[4] += 1;
  // The phase is the first long after the header: read as it stands, refused
  // only by the match's validation.
  phase[SESSIONHEADERBYTES] = 7;
  trailing.push_back(0);
  const std::vector<uint8_t> world(duel.begin(), duel.begin() + static_cast<std::ptrdiff_t>(ends.OPERATIONS + 8));
  const std::vector<uint8_t> players(duel.begin(), duel.begin() + static_cast<std::ptrdiff_t>(ends.WORLD + 8));
  struct Refused { const char* name; const std::vector<uint8_t>* bytes; const char* step; };
  const Refused refused[] = {{"duel-wrong-magic", &magic, "header"},
                             {"duel-wrong-version", &version, "header"},
                             {"duel-world-cut-short", &world, "world"},
                             {"duel-players-cut-short", &players, "participants"},
                             {"duel-byte-after-the-end", &trailing, "trailing"},
                             {"duel-phase-7", &phase, "validity"}};
  auto back = std::make_unique<GAMESTATE>();
  for (const Refused& seed : refused) {
    if (refusingStep(*seed.bytes) != seed.step || SESSIONDECODE(*back, seed.bytes->data(), seed.bytes->size()) ||
        MULTIPLAYERSNAPSHOTDECODE(*seed.bytes, *back)) {
      std::fprintf(stderr, "fuzz_seeds: %s is not refused by the %s step\n", seed.name, seed.step);
      return false;
    }
    if (!writeSeed(corpus / "session", seed.name, *seed.bytes) || !writeSeed(corpus / "snapshot", seed.name, *seed.bytes))
      return false;
  }
  // One byte past the most a session file may hold: refused before a field
  // is read, by the snapshot too (whose payloads may be longer).
  std::vector<uint8_t> over = duel;
  over.resize(SESSIONMAXBYTES + 1, 0);
  if (!MULTIPLAYERSNAPSHOTPAYLOADVALID(over) || SESSIONDECODE(*back, over.data(), over.size()) ||
      !writeSeed(corpus / "session", "over-the-size-limit", over) ||
      !writeSeed(corpus / "snapshot", "over-the-session-size-limit", over))
    return false;
  // A payload shorter than a session header never reaches the session decode.
  const std::vector<uint8_t> cut(duel.begin(), duel.begin() + MULTIPLAYERSNAPSHOTMINBYTES - 1);
  if (MULTIPLAYERSNAPSHOTPAYLOADVALID(cut)) return false;
  return writeSeed(corpus / "snapshot", "shorter-than-a-header", cut);
}
}  // namespace

int main(int argc, char** argv) {
  const char* usage = "usage: fuzz_seeds CORPUS-FOLDER  writes the match decoders' seeds below CORPUS-FOLDER "
                      "(the project's is fuzz/corpus)\n";
  if (const int status = toolCommandLine(argc, argv, "fuzz_seeds", usage); status >= 0) return status;
  if (argc != 2) {
    std::fputs(usage, stderr);
    return 2;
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
    if (&seed == &seeds[0] && !writeRefusedSeeds(corpus, session)) return 1;
  }
  return 0;
}
