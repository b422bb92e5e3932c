// Writes the synthetic earlier-game scenario and ship files that the tests
// build for themselves (tests/support/earliergame.h) into a folder, one
// sub-folder per fixture set, for a look with a hex viewer or a manual run of
// compatibility mode ("Data" is the folder that mode reads).
//
//   earliergame_fixtures FOLDER
//
// Exit status: 0 when every file was written, 1 otherwise (the file is named).
#include <cstdio>
#include <string>
#include <vector>

#include "support/earliergame.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: earliergame_fixtures FOLDER\n");
    return 1;
  }
  const std::string folder = argv[1];
  struct Set { const char* name; std::vector<EARLIERGAMEFIXTURE> files; };
  const Set sets[] = {
      {"scenario-edges", EARLIERGAMESCENARIOEDGES()},
      {"ship-edges", EARLIERGAMESHIPEDGES()},
      {"palette", EARLIERGAMEPALETTE()},
      {"ships-33", EARLIERGAMESHIPMANY(33)},
      {"ships-duplicate", EARLIERGAMESHIPMANY(0)},
      {"scenarios-129", EARLIERGAMESCENARIOMANY(129)},
      {"case-names", EARLIERGAMECASENAMES()},
  };
  for (const Set& set : sets) {
    std::string error;
    if (!EARLIERGAMEFIXTUREWRITE(folder + "/" + set.name, set.files, error)) {
      std::fprintf(stderr, "earliergame_fixtures: %s\n", error.c_str());
      return 1;
    }
    std::printf("%s: %zu files\n", set.name, set.files.size());
  }
  return 0;
}
