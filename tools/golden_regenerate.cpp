// Regenerates the committed golden matches (tests/data): plays the scripted
// whole match and every seeded robot match of tests/support/goldenmatch.h,
// says for each what changed against the committed record (the first turn and
// the part of the match that differ, the first command, the outcome), and
// writes the files anew when anything did. Nothing is written when a match
// cannot be played to its end or a state has no digest. The tests only read
// these files; a change of rules or setups that changes a match is committed
// together with the new data and says why.
//
//   golden_regenerate [FOLDER]     FOLDER defaults to the source tree's tests/data
//
// Exit status: 0 when the data is current (written or unchanged) or after
// --help, 1 when it is not, 2 for a command line it does not take.
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "common/atomicfile.h"
#include "support/goldenmatch.h"
#include "toolcommandline.h"

namespace {

const std::vector<std::string> WHOLEMATCHHEADER = {
    "The scripted whole match of tests/support/wholematch.h: every command applied, the digest of the",
    "whole match state after every turn, and the outcome. The tests only read this file; regenerate it",
    "with `cmake --build --preset release --target regenerate_golden`, which says what changed.",
};

const std::vector<std::string> ROBOTMATCHESHEADER = {
    "The seeded robot matches of tests/support/goldenmatch.h: the digest of the whole match state after",
    "every turn, and the outcome. The tests only read this file; regenerate it with",
    "`cmake --build --preset release --target regenerate_golden`, which says what changed.",
};

// The committed matches of a file, none when there is no file yet.
std::vector<GOLDENMATCH> committedMatches(const std::string& path) {
  std::vector<GOLDENMATCH> matches;
  std::error_code error;
  if (!std::filesystem::exists(path, error)) return matches;
  std::string problem;
  if (!GOLDENREADFILE(path, matches, problem)) std::printf("  the committed file is unreadable (%s)\n", problem.c_str());
  return matches;
}

// Prints what changed in each match; true when anything did.
bool reportChanges(const std::vector<GOLDENMATCH>& committed, const std::vector<GOLDENMATCH>& played) {
  bool changed = committed.size() != played.size();
  for (const GOLDENMATCH& match : played) {
    const GOLDENMATCH* before = nullptr;
    for (const GOLDENMATCH& c : committed)
      if (c.NAME == match.NAME) before = &c;
    std::string difference;
    if (before == nullptr) {
      std::printf("  %s: new, %s\n", match.NAME.c_str(), GOLDENDESCRIBEOUTCOME(match.OUTCOME).c_str());
      changed = true;
    } else if (!GOLDENCOMPARE(*before, match, difference)) {
      std::printf("  %s\n", difference.c_str());
      changed = true;
    } else {
      std::printf("  %s: unchanged, %s\n", match.NAME.c_str(), GOLDENDESCRIBEOUTCOME(match.OUTCOME).c_str());
    }
  }
  for (const GOLDENMATCH& c : committed) {
    bool kept = false;
    for (const GOLDENMATCH& match : played) kept = kept || match.NAME == c.NAME;
    if (!kept) std::printf("  %s: no longer played, dropped\n", c.NAME.c_str());
  }
  return changed;
}

bool writeData(const std::string& path, const std::string& text) {
  std::string message;
  if (!ATOMICFILEWRITE(path, reinterpret_cast<const uint8_t*>(text.data()), text.size(), &message)) {
    std::fprintf(stderr, "golden_regenerate: %s\n", message.c_str());
    return false;
  }
  // The earlier data is in version control; a backup beside it would only be
  // committed by mistake.
  std::error_code error;
  std::filesystem::remove(path + ".bak", error);
  return true;
}

// Plays one file's matches, reports and writes them; false on any failure.
bool regenerate(const std::string& path, const std::vector<GOLDENMATCH>& played,
                const std::vector<std::string>& header) {
  std::printf("%s\n", path.c_str());
  const std::vector<GOLDENMATCH> committed = committedMatches(path);
  if (!reportChanges(committed, played)) {
    std::printf("  nothing changed\n");
    return true;
  }
  if (!writeData(path, GOLDENWRITE(played, header))) return false;
  std::printf("  written\n");
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  const char* usage = "usage: golden_regenerate [FOLDER]  plays the golden matches and rewrites them in FOLDER "
                      "(by default " VARDANE_GOLDEN_DATA_DIR ")\n";
  if (const int status = toolCommandLine(argc, argv, "golden_regenerate", usage); status >= 0) return status;
  if (argc > 2) {
    std::fputs(usage, stderr);
    return 2;
  }
  const std::string folder = argc == 2 ? argv[1] : GOLDENDATADIR;
  std::string error;
  std::vector<GOLDENMATCH> whole(1);
  if (!GOLDENPLAYWHOLEMATCH(whole[0], error)) {
    std::fprintf(stderr, "golden_regenerate: the whole match: %s; nothing written\n", error.c_str());
    return 1;
  }
  std::vector<GOLDENMATCH> robots(GOLDENROBOTMATCHCOUNT);
  for (int64_t i = 0; i < GOLDENROBOTMATCHCOUNT; ++i) {
    if (!GOLDENPLAYROBOTMATCH(GOLDENROBOTMATCHES[i], robots[i], error)) {
      std::fprintf(stderr, "golden_regenerate: %s; nothing written\n", error.c_str());
      return 1;
    }
  }
  const bool ok = regenerate(folder + "/" + GOLDENWHOLEMATCHFILE, whole, WHOLEMATCHHEADER) &&
                  regenerate(folder + "/" + GOLDENROBOTMATCHESFILE, robots, ROBOTMATCHESHEADER);
  return ok ? 0 : 1;
}
