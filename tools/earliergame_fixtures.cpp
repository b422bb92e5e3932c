// Writes the synthetic earlier-game scenario and ship files that the tests
// build for themselves (tests/support/earliergame.h) into a folder, one
// sub-folder per fixture set, for a look with a hex viewer or a manual run of
// compatibility mode ("Data" is the folder that mode reads).
//
//   earliergame_fixtures FOLDER
//   earliergame_fixtures --seeds FOLDER
//
// With --seeds it writes the seed corpora of the fuzz targets that read these
// files instead, one sub-folder per target (earlierscenario, clonescenario,
// earliership), so that no earlier-game file, synthetic or not, is kept in
// the repository.
//
// Exit status: 0 when every file was written (or after --help), 1 when one
// was not (the file is named), 2 for arguments it does not take (nothing is
// written).
#include <cstdio>
#include <string>
#include <vector>

#include "support/earliergame.h"
#include "toolcommandline.h"

namespace {

// A compatibility scenario file ("MVC1", version 1) of the given objects:
// kind, x, y, code and name each.
struct MVCOBJECT { uint8_t kind; uint16_t x, y; const char* code; const char* name; };
EARLIERGAMEFIXTURE mvcFixture(const std::string& file, const std::string& description,
                              const std::vector<MVCOBJECT>& objects) {
  EARLIERGAMEFIXTURE f{file, "compatibility scenario", {'M', 'V', 'C', '1', 1}};
  auto text = [&f](const std::string& t) {
    f.BYTES.push_back(static_cast<uint8_t>(t.size()));
    f.BYTES.insert(f.BYTES.end(), t.begin(), t.end());
  };
  text(description);
  f.BYTES.push_back(static_cast<uint8_t>(objects.size()));
  for (const MVCOBJECT& o : objects) {
    f.BYTES.push_back(o.kind);
    f.BYTES.push_back(static_cast<uint8_t>(o.x & 0xFF));
    f.BYTES.push_back(static_cast<uint8_t>(o.x >> 8));
    f.BYTES.push_back(static_cast<uint8_t>(o.y & 0xFF));
    f.BYTES.push_back(static_cast<uint8_t>(o.y >> 8));
    text(o.code);
    text(o.name);
  }
  return f;
}

int writeSeeds(const std::string& folder) {
  std::vector<EARLIERGAMEFIXTURE> scenarios = EARLIERGAMESCENARIOEDGES();
  for (const EARLIERGAMEFIXTURE& f : EARLIERGAMESCENARIOMANY(2)) scenarios.push_back(f);
  const std::vector<EARLIERGAMEFIXTURE> compatibility = {
      mvcFixture("empty.mvc", "", {}),
      mvcFixture("duel.mvc", "A duel", {{0, 1000, 1000, "FBB", "Valiant"}, {0, 3000, 1000, "kbb", "Robot Korak"}}),
      mvcFixture("mixed.mvc", "Planets and rocks",
                 {{3, 2000, 2000, "FP", "Planet"}, {1, 500, 65535, "XA", "Asteroid Field"},
                  {4, 0, 0, "FSB", "Outpost"}, {5, 9, 9, "XN", "Neutron Star"}, {2, 7, 7, "KDR", "Drone"}}),
  };
  std::vector<EARLIERGAMEFIXTURE> ships = EARLIERGAMESHIPEDGES();
  // The edges and the palette both hold an FBB.SHP and an fsb.SHP of other
  // bytes: the palette's take a prefix, or one seed of each would overwrite
  // the other.
  const size_t edges = ships.size();
  for (EARLIERGAMEFIXTURE f : EARLIERGAMEPALETTE()) {
    for (size_t k = 0; k < edges; ++k)
      if (ships[k].FILENAME == f.FILENAME) f.FILENAME = "palette-" + f.FILENAME;
    ships.push_back(f);
  }
  struct Set { const char* name; const std::vector<EARLIERGAMEFIXTURE>* files; };
  for (const Set& set : {Set{"earlierscenario", &scenarios}, Set{"clonescenario", &compatibility},
                         Set{"earliership", &ships}}) {
    std::string error;
    if (!EARLIERGAMEFIXTUREWRITE(folder + "/" + set.name, *set.files, error)) {
      std::fprintf(stderr, "earliergame_fixtures: %s\n", error.c_str());
      return 1;
    }
    std::printf("%s: %zu seeds\n", set.name, set.files->size());
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const char* usage =
      "usage: earliergame_fixtures FOLDER          writes every fixture set into FOLDER\n"
      "       earliergame_fixtures --seeds FOLDER  writes the seed corpora of the fuzz targets\n";
  if (const int status = toolCommandLine(argc, argv, "earliergame_fixtures", usage, {"--seeds"}); status >= 0)
    return status;
  if (argc == 3 && std::string(argv[1]) == "--seeds" && argv[2][0] != '-') return writeSeeds(argv[2]);
  if (argc != 2 || argv[1][0] == '-') {
    std::fputs(usage, stderr);
    return 2;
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
