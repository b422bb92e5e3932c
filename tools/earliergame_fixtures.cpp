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

// A scenario of three ships, a planet and a drone (or plasma) in slot 5
// aimed at `link`, with slot 7 holding `stale`: the record a link past the
// count is matched against.
EARLIERGAMEFIXTURE linkFixture(const std::string& file, const std::string& code, int16_t link,
                               const EARLIERGAMERECORD& stale) {
  EARLIERGAMESCENARIO s;
  s.DESCRIPTION = "Links";
  s.COUNT = 5;
  const char classes[3] = {'F', 'K', 'R'};
  for (int k = 0; k < 3; ++k)
    s.SLOTS[k] = EARLIERGAMEWARSHIPMAKE("Ship " + std::to_string(k + 1), classes[k], "BB",
                                        static_cast<uint16_t>(1000 + 1000 * k), 1000, k + 1);
  s.SLOTS[3] = EARLIERGAMERECORDMAKE("Tarsis", 'F', "P", 4000, 4000);
  s.SLOTS[4] = EARLIERGAMETRANSIENTMAKE("Drone", 'K', code, 2100, 1100, link);
  s.SLOTS[6] = stale;
  EARLIERGAMEFIXTURE f{file, "a " + code + " linking slot " + std::to_string(link), {}};
  if (!EARLIERGAMESCENARIOBYTES(s, f.BYTES)) std::fprintf(stderr, "earliergame_fixtures: %s cannot be written\n", file.c_str());
  return f;
}

int writeSeeds(const std::string& folder) {
  std::vector<EARLIERGAMEFIXTURE> scenarios = EARLIERGAMESCENARIOEDGES();
  for (const EARLIERGAMEFIXTURE& f : EARLIERGAMESCENARIOMANY(2)) scenarios.push_back(f);
  // The drone's link at each end of the slots and past them, and stale
  // records that match no object: the same name moved, of another class, or
  // no record at all.
  const EARLIERGAMERECORD ship2 = EARLIERGAMEWARSHIPMAKE("Ship 2", 'K', "BB", 2000, 1000, 2);
  EARLIERGAMERECORD moved = ship2;
  moved.X = 2500;
  EARLIERGAMERECORD recoloured = ship2;
  recoloured.CLASSCHAR = 'R';
  const EARLIERGAMERECORD none;
  scenarios.push_back(linkFixture("LINK0.MV", "dr", 0, ship2));
  scenarios.push_back(linkFixture("LINK1.MV", "dr", 1, ship2));
  scenarios.push_back(linkFixture("LINK30.MV", "dr", 30, ship2));
  scenarios.push_back(linkFixture("LINK31.MV", "dr", 31, ship2));
  scenarios.push_back(linkFixture("PLASMA.MV", "pl", 2, ship2));
  scenarios.push_back(linkFixture("PLASMASTALE.MV", "pl", 7, ship2));
  scenarios.push_back(linkFixture("LINKMOVED.MV", "dr", 7, moved));
  scenarios.push_back(linkFixture("LINKCLASS.MV", "dr", 7, recoloured));
  scenarios.push_back(linkFixture("LINKBLANK.MV", "dr", 7, none));
  std::vector<EARLIERGAMEFIXTURE> compatibility = {
      mvcFixture("empty.mvc", "", {}),
      mvcFixture("duel.mvc", "A duel", {{0, 1000, 1000, "FBB", "Valiant"}, {0, 3000, 1000, "kbb", "Robot Korak"}}),
      mvcFixture("mixed.mvc", "Planets and rocks",
                 {{3, 2000, 2000, "FP", "Planet"}, {1, 500, 65535, "XA", "Asteroid Field"},
                  {4, 0, 0, "FSB", "Outpost"}, {5, 9, 9, "XN", "Neutron Star"}, {2, 7, 7, "KDR", "Drone"}}),
  };
  // The loader's limits, each at the limit (loaded) and one past it
  // (refused), and the file's own marks and lengths broken one at a time.
  const MVCOBJECT ship{0, 1000, 1000, "FBB", "Valiant"};
  compatibility.push_back(mvcFixture("description-45.mvc", std::string(45, 'd'), {ship}));
  compatibility.push_back(mvcFixture("description-46.mvc", std::string(46, 'd'), {ship}));
  compatibility.push_back(mvcFixture("objects-30.mvc", "Thirty", std::vector<MVCOBJECT>(30, ship)));
  compatibility.push_back(mvcFixture("objects-31.mvc", "Thirty-one", std::vector<MVCOBJECT>(31, ship)));
  compatibility.push_back(mvcFixture("name-20.mvc", "", {{0, 1, 1, "F", "Twenty letters named"}}));
  compatibility.push_back(mvcFixture("name-21.mvc", "", {{0, 1, 1, "F", "Twenty-one letters na"}}));
  compatibility.push_back(mvcFixture("name-empty.mvc", "", {{0, 1, 1, "F", ""}}));
  compatibility.push_back(mvcFixture("code-empty.mvc", "", {{0, 1, 1, "", "Nameless code"}}));
  compatibility.push_back(mvcFixture("code-4.mvc", "", {{0, 1, 1, "FBBX", "Long code"}}));
  compatibility.push_back(mvcFixture("kind-6.mvc", "", {{6, 1, 1, "FBB", "Unknown kind"}}));
  compatibility.push_back(mvcFixture("code-past-z.mvc", "", {{0, 1, 1, "x{~", "Braces"}}));
  EARLIERGAMEFIXTURE magic = mvcFixture("magic-mvc2.mvc", "", {ship});
  magic.BYTES[3] = '2';
  EARLIERGAMEFIXTURE version = mvcFixture("version-2.mvc", "", {ship});
  version.BYTES[4] = 2;
  EARLIERGAMEFIXTURE cut = mvcFixture("cut-in-the-last-name.mvc", "", {ship});
  cut.BYTES.pop_back();
  EARLIERGAMEFIXTURE head = mvcFixture("cut-in-the-head.mvc", "", {});
  head.BYTES.resize(4);
  EARLIERGAMEFIXTURE description = mvcFixture("cut-in-the-description.mvc", "Cut short", {});
  description.BYTES.resize(8);
  EARLIERGAMEFIXTURE count = mvcFixture("no-count.mvc", "", {});
  count.BYTES.pop_back();
  for (EARLIERGAMEFIXTURE* f : {&magic, &version, &cut, &head, &description, &count}) compatibility.push_back(*f);
  // The file cut after its head (5 bytes), in an object's head (kind, x, y,
  // code length: 6 bytes after the description's length and the count), in
  // its code and before its name's length.
  struct Cut { const char* name; size_t length; };
  for (const Cut& c : {Cut{"cut-after-the-head.mvc", 5}, Cut{"cut-in-an-object-head.mvc", 10},
                       Cut{"cut-in-a-code.mvc", 14}, Cut{"cut-before-a-name-length.mvc", 16}}) {
    EARLIERGAMEFIXTURE f = mvcFixture(c.name, "", {ship});
    f.BYTES.resize(c.length);
    compatibility.push_back(f);
  }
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
