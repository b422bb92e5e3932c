// The compatibility palette over generated ship files in the test's own Data
// folder.
#include "maps/clonepalette.h"

#include <gtest/gtest.h>

#include <memory>

#include "maps/earlierdata.h"
#include "maps/earlierfile.h"

namespace {

// Fixture for the tests that need ship files on disk. Each test gets a fresh palette on the heap
// and works in the folder EarlierDataTest prepares, where writeData puts the chosen fixtures under
// "Data". The usual order is write files, load the palette, then inspect its entries.
class ClonePalette : public EarlierDataTest {
 protected:
  std::unique_ptr<CLONESCENARIOPALETTE> palette = std::make_unique<CLONESCENARIOPALETTE>();
  // A palette that must be emptied by a failed build.
  void spoil() {
    // Leaves a count and a code behind, so a failed load that returned false without clearing
    // would be caught by expectEmpty.
    palette->COUNT = 1;
    palette->ENTRIES[0].CODE = "OLD";
  }
  void expectEmpty() {
    EXPECT_EQ(palette->COUNT, 0);
    // Walks every slot and not just those under COUNT, since a count of 0 alone would hide a stale
    // code. ASSERT_EQ stops at the first slot that is not empty.
    for (const CLONESCENARIOPALETTEENTRY& e : palette->ENTRIES) ASSERT_EQ(e.CODE, "");
  }
  // Finds a fixture by its exact file name, so "fsb.SHP" has to be asked for in that case. A
  // missing name is recorded as a failure and gives an empty fixture, as ADD_FAILURE does not
  // leave the function.
  static EARLIERGAMEFIXTURE pick(const std::vector<EARLIERGAMEFIXTURE>& set, const std::string& file) {
    for (const EARLIERGAMEFIXTURE& f : set)
      if (f.FILENAME == file) return f;
    ADD_FAILURE() << "no fixture " << file;
    return {};
  }
};

TEST_F(ClonePalette, BuiltInUpperCaseOrderOfTheFileNames) {
  writeData(EARLIERGAMEPALETTE());
  ASSERT_TRUE(CLONESCENARIOPALETTELOADORIGINAL(*palette));
  struct Row { const char* code; WORLDKIND kind; const char* name; int64_t needs; const char* caption; };
  // The rows follow the file names compared in upper case: fsb.SHP counts as FSB and stands
  // between FP and KBB, where a plain byte comparison would put it last. A needs value of -1 means
  // the user must type a name, and goes with an empty default name; 0 goes with a fixed one.
  const Row rows[] = {
      {"FBB", WORLDKIND_SHIP, "", -1, "FBB  Ship"},
      {"FP", WORLDKIND_PLANET, "Planet", 0, "FP  Planet"},
      {"FSB", WORLDKIND_STARBASE, "", -1, "FSB  Starbase"},  // from fsb.SHP, its code bytes in lower case
      {"KBB", WORLDKIND_SHIP, "", -1, "KBB  Ship"},
      {"KP", WORLDKIND_PLANET, "Planet", 0, "KP  Planet"},
      {"KSB", WORLDKIND_STARBASE, "", -1, "KSB  Starbase"},
      {"RSB", WORLDKIND_STARBASE, "", -1, "RSB  Starbase"},
      {"XA", WORLDKIND_ASTEROIDS, "Asteroid Field", 0, "XA  Asteroid field"},
      {"XN", WORLDKIND_NEUTRONSTAR, "Neutron Star", 0, "XN  Neutron star"},
      {"XP", WORLDKIND_PLANET, "Planet", 0, "XP  Planet"},
  };
  ASSERT_EQ(palette->COUNT, 10);
  for (int64_t i = 0; i < 10; ++i) {
    SCOPED_TRACE(rows[i].code);
    const CLONESCENARIOPALETTEENTRY& e = palette->ENTRIES[i];
    EXPECT_EQ(e.CODE, rows[i].code);
    EXPECT_EQ(e.KIND, rows[i].kind);
    EXPECT_EQ(e.DEFAULTNAME, rows[i].name);
    EXPECT_EQ(e.NEEDSNAME, rows[i].needs);
    EXPECT_EQ(CLONESCENARIOPALETTEENTRYCAPTION(*palette, i), rows[i].caption);
  }
  // Ten entries have the indexes 0 to 9, so 10 is the first one past the end. Indexes outside that
  // range give an empty caption.
  EXPECT_EQ(CLONESCENARIOPALETTEENTRYCAPTION(*palette, 10), "");
  EXPECT_EQ(CLONESCENARIOPALETTEENTRYCAPTION(*palette, -1), "");
  // Lookup ignores case. KSB is the sixth row above, hence index 5.
  EXPECT_EQ(CLONESCENARIOPALETTEFINDASSET(*palette, "ksb"), 5);
  EXPECT_TRUE(CLONESCENARIOPALETTEHASASSET(*palette, "Xa"));
  EXPECT_FALSE(CLONESCENARIOPALETTEHASASSET(*palette, "QZZ"));
}

TEST_F(ClonePalette, TwoFilesInUpperCaseOrder) {
  const std::vector<EARLIERGAMEFIXTURE> all = EARLIERGAMEPALETTE();
  // Written in the reverse of the expected order, so the result cannot simply follow the order of
  // writing.
  writeData({pick(all, "fsb.SHP"), pick(all, "FP.SHP")});
  ASSERT_TRUE(CLONESCENARIOPALETTELOADORIGINAL(*palette));
  ASSERT_EQ(palette->COUNT, 2);
  EXPECT_EQ(palette->ENTRIES[0].CODE, "FP");
  EXPECT_EQ(palette->ENTRIES[1].CODE, "FSB");
  // "_" sorts after the letters in upper case.
  std::vector<EARLIERGAMEFIXTURE> named = {pick(all, "FP.SHP"), pick(all, "XA.SHP")};
  // Only the file name changes, and the entry's code still comes from the file's contents: a_p.SHP
  // yields FP. Upper-cased, "A_P" and "AXA" differ at "_" (0x5F) against "X" (0x58), so AXa.SHP
  // comes first. Folding to lower case would reverse them, as "x" is 0x78.
  named[0].FILENAME = "a_p.SHP";
  named[1].FILENAME = "AXa.SHP";
  // Clears the first two files away, so that the folder holds just the renamed pair.
  std::filesystem::remove_all("Data");
  writeData(named);
  ASSERT_TRUE(CLONESCENARIOPALETTELOADORIGINAL(*palette));
  EXPECT_EQ(palette->ENTRIES[0].CODE, "XA");
  EXPECT_EQ(palette->ENTRIES[1].CODE, "FP");
}

TEST_F(ClonePalette, AnyBadFileEmptiesThePalette) {
  const std::vector<EARLIERGAMEFIXTURE> edges = EARLIERGAMESHIPEDGES();
  const std::vector<EARLIERGAMEFIXTURE> all = EARLIERGAMEPALETTE();
  struct Case { const char* what; std::vector<EARLIERGAMEFIXTURE> files; };
  // Where FP.SHP is present it sorts before the bad file, so a good entry can already be in place
  // when the load fails. It must not survive either.
  const Case cases[] = {
      {"no ship file", {}},
      {"two files of one class code", EARLIERGAMESHIPMANY(0)},
      {"a ship class without a built-in definition", {pick(all, "FP.SHP"), pick(edges, "QZZ.SHP")}},
      {"a file of 472 bytes", {pick(all, "FP.SHP"), pick(edges, "SHORT.SHP")}},
      {"byte 1 of 19", {pick(edges, "BYTE19.SHP")}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove_all("Data");
    // For the case without files nothing is written, so the load runs with the Data folder gone.
    if (!c.files.empty()) writeData(c.files);
    spoil();
    EXPECT_FALSE(CLONESCENARIOPALETTELOADORIGINAL(*palette));
    expectEmpty();
  }
  // A planet needs no built-in definition.
  std::filesystem::remove_all("Data");
  // The same FP.SHP that was part of the refused sets loads on its own, which puts the blame for
  // those refusals on the other file.
  writeData({pick(all, "FP.SHP")});
  EXPECT_TRUE(CLONESCENARIOPALETTELOADORIGINAL(*palette));
  EXPECT_EQ(palette->COUNT, 1);
}

// The real file system's source, counting the files the build opens.
EARLIERFILESOURCE PALETTEREALFILES;
// The counting function has no object to keep state in, so the counter and the saved source live
// outside it.
int64_t PALETTEOPENED = 0;
// Counts before passing the call on, so an attempt that fails is counted as well. The reading
// itself is left to the saved source.
bool paletteCountingOpen(const std::string& path, EARLIERFILE& file) {
  ++PALETTEOPENED;
  return PALETTEREALFILES.OPEN(path, file);
}

// At most 32 names are taken: a 33rd listed ends the build before any file
// is read. No more than 29 distinct class codes are valid in a palette, so a
// set of 32 always fails on a file; what tells it from a set of 33 is that
// its files are read.
TEST_F(ClonePalette, ThirtyTwoNamesAtMost) {
  // Puts the default source back first, so that the copy taken next is the real one and not one a
  // previous test installed.
  EARLIERFILESETSOURCE(nullptr);
  PALETTEREALFILES = EARLIERFILESERVICE;
  EARLIERFILESOURCE counting = PALETTEREALFILES;
  counting.OPEN = paletteCountingOpen;
  struct Case { const char* what; int count; bool loads; int64_t entries, opened; };
  // The number of opened files tells the two refusals apart. With 32 names each known class is
  // opened, then the first unknown one ends the build: if the constant is 29, that makes 30 opens.
  // With 33 names the count stays 0.
  const Case cases[] = {
      {"every class code a palette takes", EARLIERGAMEPALETTECODES, true, EARLIERGAMEPALETTECODES,
       EARLIERGAMEPALETTECODES},
      {"32 names are read up to the first unknown class", 32, false, 0, EARLIERGAMEPALETTECODES + 1},
      {"33 names: refused unread", 33, false, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove_all("Data");
    writeData(EARLIERGAMESHIPMANY(c.count));
    spoil();
    // The counting source is in place just for the load. It is a local variable, so the default
    // source is put back before the ASSERT_EQ below can leave the test.
    EARLIERFILESETSOURCE(&counting);
    PALETTEOPENED = 0;
    EXPECT_EQ(CLONESCENARIOPALETTELOADORIGINAL(*palette), c.loads);
    EARLIERFILESETSOURCE(nullptr);
    EXPECT_EQ(PALETTEOPENED, c.opened);
    ASSERT_EQ(palette->COUNT, c.entries);
    if (c.loads) {
      // Looks at the last index in use, which an off-by-one in the loop over the files would leave
      // out.
      EXPECT_EQ(palette->ENTRIES[c.entries - 1].CODE, "XN") << "the last file is not left out";
    } else {
      expectEmpty();
    }
  }
}

TEST_F(ClonePalette, ExtensionMatchesWithoutRegardToCase) {
  writeData(EARLIERGAMECASENAMES());  // c.Shp, d.shp, E.SHP beside three scenarios
  ASSERT_TRUE(CLONESCENARIOPALETTELOADORIGINAL(*palette));
  ASSERT_EQ(palette->COUNT, 3);
  // The codes come out as FBB, KBB, FP because the files sort as C, D, E. Comparing raw bytes
  // would put E.SHP first, and sorting by code would put FP second.
  EXPECT_EQ(palette->ENTRIES[0].CODE, "FBB");
  EXPECT_EQ(palette->ENTRIES[1].CODE, "KBB");
  EXPECT_EQ(palette->ENTRIES[2].CODE, "FP");
}

TEST_F(ClonePalette, PlacingAnEntry) {
  writeData(EARLIERGAMEPALETTE());
  ASSERT_TRUE(CLONESCENARIOPALETTELOADORIGINAL(*palette));
  auto s = std::make_unique<CLONESCENARIO>();
  CLONESCENARIOINITIALIZE(*s);
  const int64_t planet = CLONESCENARIOPALETTEFINDASSET(*palette, "FP");
  const int64_t ship = CLONESCENARIOPALETTEFINDASSET(*palette, "FBB");
  // A planet has a fixed name, so the typed one is ignored. The return value is the new object's
  // index in the scenario.
  ASSERT_EQ(CLONESCENARIOPALETTEADDOBJECT(*palette, planet, *s, "Typed name", 50, 50), 0);
  EXPECT_EQ(s->OBJECTS[0].NAME, "Planet");
  EXPECT_EQ(s->OBJECTS[0].KIND, WORLDKIND_PLANET);
  EXPECT_EQ(s->OBJECTS[0].CODE, "FP");
  // A ship needs the typed name, which is stored without the blanks around it.
  ASSERT_EQ(CLONESCENARIOPALETTEADDOBJECT(*palette, ship, *s, "  Valiant ", 60, 70), 1);
  EXPECT_EQ(s->OBJECTS[1].NAME, "Valiant");
  EXPECT_EQ(s->OBJECTS[1].X, 60);
  const CLONESCENARIO before = *s;
  // Three refusals: a name that is empty once trimmed, one of 21 characters where 20 is the limit,
  // and the palette index just past the last entry.
  EXPECT_EQ(CLONESCENARIOPALETTEADDOBJECT(*palette, ship, *s, "    ", 50, 50), -1);
  EXPECT_EQ(CLONESCENARIOPALETTEADDOBJECT(*palette, ship, *s, std::string(21, 'n'), 50, 50), -1);
  EXPECT_EQ(CLONESCENARIOPALETTEADDOBJECT(*palette, palette->COUNT, *s, "Valiant", 50, 50), -1);
  EXPECT_EQ(s->OBJECTCOUNT, before.OBJECTCOUNT);
  // Slot 2 is the one the next object would take. Its empty name shows that no refused call wrote
  // to it before giving up.
  EXPECT_EQ(s->OBJECTS[2].NAME, "");
}

TEST(ClonePaletteTables, FindLooksOnlyAtTheEntriesInUse) {
  // Two entries in use and a stale one past the count, as a palette shrunk
  // by hand leaves it; the empty entries after it must not match "" either.
  auto palette = std::make_unique<CLONESCENARIOPALETTE>();
  CLONESCENARIOPALETTEINITIALIZE(*palette);
  palette->ENTRIES[0].CODE = "FP";
  palette->ENTRIES[1].CODE = "XA";
  palette->ENTRIES[2].CODE = "OLD";
  palette->COUNT = 2;
  struct Case { const char* code; int64_t index; };
  // "OLD" sits at index 2, outside a count of 2, so it is not found. "F" and "FPX" show that the
  // whole code is compared and not a prefix.
  const Case cases[] = {{"fp", 0}, {"Xa", 1}, {"OLD", -1}, {"", -1}, {"F", -1}, {"FPX", -1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    EXPECT_EQ(CLONESCENARIOPALETTEFINDASSET(*palette, c.code), c.index);
    EXPECT_EQ(CLONESCENARIOPALETTEHASASSET(*palette, c.code), c.index >= 0);
  }
}

TEST(ClonePaletteTables, KindsAndDefaultNames) {
  struct Case { const char* code; WORLDKIND kind; };
  // Codes match in either case. A code that is not in the table, such as "X" or the empty one,
  // falls through to a ship.
  const Case cases[] = {{"xa", WORLDKIND_ASTEROIDS}, {"FP", WORLDKIND_PLANET},     {"xp", WORLDKIND_PLANET},
                        {"KP", WORLDKIND_PLANET},    {"XN", WORLDKIND_NEUTRONSTAR}, {"fsb", WORLDKIND_STARBASE},
                        {"KSB", WORLDKIND_STARBASE}, {"RSB", WORLDKIND_STARBASE},   {"FBB", WORLDKIND_SHIP},
                        {"X", WORLDKIND_SHIP},       {"", WORLDKIND_SHIP}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    EXPECT_EQ(CLONESCENARIOPALETTEKINDFORASSET(c.code), c.kind);
  }
  // These kinds have no fixed name. For ships and starbases that agrees with the needs value of -1
  // in the loaded palette.
  EXPECT_EQ(CLONESCENARIOPALETTEDEFAULTNAME(WORLDKIND_SHIP), "");
  EXPECT_EQ(CLONESCENARIOPALETTEDEFAULTNAME(WORLDKIND_STARBASE), "");
  EXPECT_EQ(CLONESCENARIOPALETTEDEFAULTNAME(WORLDKIND_PROJECTILE), "");
}

}  // namespace
