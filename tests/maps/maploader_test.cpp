/*
 * Tests the way from a map's name to a world ready to play: resolving the name to a path, reading
 * and parsing the bytes into a map state, and building a scenario world from that state. The
 * loading tests lay files out in a scratch folder and go through the resolver, while the world
 * tests start from a fixture map. Much of the checking is about how each step fails. A refused
 * name leaves the caller's map alone, a file that cannot be found or parsed empties it, and a
 * refused build leaves the world as it was.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

#include "maps/mapfixture.h"
#include "maps/maploader.h"
#include "support/scratch.h"

using Bytes = std::vector<uint8_t>;

// The fields a map build writes, and those it must leave as initialised.
static bool worldsEqual(const SCENARIOWORLDSTATE& a, const SCENARIOWORLDSTATE& b) {
  if (a.OBJECTCOUNT != b.OBJECTCOUNT || a.WORLD.COUNT != b.WORLD.COUNT || a.HASSAVEDSUBTURN != b.HASSAVEDSUBTURN ||
      a.SAVEDSUBTURN != b.SAVEDSUBTURN)
    return false;
  // Every slot is compared, not just the first OBJECTCOUNT, so that something left in an unused
  // slot, such as a name at index 20 of a four-object world, makes the two worlds differ.
  for (int i = 0; i < SCENARIOMAXOBJECTS; ++i) {
    const WORLDOBJECT &x = a.WORLD.OBJECTS[i], &y = b.WORLD.OBJECTS[i];
    if (x.ACTIVE != y.ACTIVE || x.KIND != y.KIND || x.X != y.X || x.Y != y.Y || x.VX != y.VX || x.VY != y.VY)
      return false;
    if (a.NAMES[i] != b.NAMES[i] || a.TEMPLATECODES[i] != b.TEMPLATECODES[i] || a.CLASSCHARS[i] != b.CLASSCHARS[i] ||
        a.ROBOTCONTROLLED[i] != b.ROBOTCONTROLLED[i] || a.NONPARTICIPANT[i] != b.NONPARTICIPANT[i] ||
        a.STABLEIDS[i] != b.STABLEIDS[i] || a.TEAMS[i] != b.TEAMS[i] || a.TAGS[i] != b.TAGS[i] ||
        a.SCANPROFILES[i] != b.SCANPROFILES[i] || a.HASTERRAINCELLS[i] != b.HASTERRAINCELLS[i] ||
        a.HASSHIPPROFILE[i] != b.HASSHIPPROFILE[i] || a.SPEEDS[i] != b.SPEEDS[i] ||
        a.ORIGINALRECORD[i] != b.ORIGINALRECORD[i] || a.TEMPORARYRECORDS[i].KIND != b.TEMPORARYRECORDS[i].KIND ||
        std::memcmp(a.TERRAINCELLS[i], b.TERRAINCELLS[i], sizeof a.TERRAINCELLS[i]) != 0)
      return false;
  }
  return true;
}

TEST(MapNames, ResolveThroughTheNameRuleOnly) {
  struct Case {
    const char* what;
    std::string name;
    std::string path;  // empty: refused
  };
  // The limit of 31 characters counts an extension that was typed but not one that is added: 28
  // letters plus ".VDM" make 32 and are refused, while 31 letters pass and then gain four more.
  // The extension is added unless the name already ends in it, so "A.VDM.B" gets one, and ".."
  // turns into "...VDM", an ordinary file name.
  const Case cases[] = {
      {"spaces around, lower case", "  ridge-7 ", "OpenData/maps/RIDGE-7.VDM"},
      {"extension kept", "ridge.vdm", "OpenData/maps/RIDGE.VDM"},
      {"upper-case extension kept", "ALPHA.VDM", "OpenData/maps/ALPHA.VDM"},
      {"extension inside only", "A.VDM.B", "OpenData/maps/A.VDM.B.VDM"},
      {"underscore and digits", "map_01", "OpenData/maps/MAP_01.VDM"},
      {"31 characters", std::string(31, 'a'), "OpenData/maps/" + std::string(31, 'A') + ".VDM"},
      {"32 characters", std::string(32, 'A'), ""},
      {"32 characters ending .VDM", std::string(28, 'A') + ".VDM", ""},
      {"inner space", "ridge 7", ""},
      {"empty", "", ""},
      {"spaces only", "   ", ""},
      {"a tab is no space here", "\tridge", ""},
      {"parent folder", "../X", ""},
      {"parent folder with extension", "../X.VDM", ""},
      {"sub-folder", "A/B", ""},
      {"absolute path", "/etc/passwd", ""},
      {"back slash", "A\\B", ""},
      {"drive letter", "C:X", ""},
      {"NUL inside", std::string("A\0B", 3), ""},
      {"byte above 127", "caf\xc3\xa9", ""},
      {"dot dot alone stays a file name", "..", "OpenData/maps/...VDM"},
      {"dot alone stays a file name", ".", "OpenData/maps/..VDM"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Starts non-empty, so a refusal has to clear it to pass.
    std::string path = "old";
    const bool expected = !c.path.empty();
    ASSERT_EQ(VARDANEMAPRESOLVEPATH(c.name, path), expected);
    if (!expected) {
      EXPECT_EQ(path, "");
      continue;
    }
    EXPECT_EQ(path, c.path);
    // Whatever resolves is one file name directly inside the map folder.
    const std::string prefix = "OpenData/maps/";
    // Asserted rather than expected, because substr below throws when the path is shorter than the
    // prefix.
    ASSERT_EQ(path.compare(0, prefix.size(), prefix), 0);
    const std::string file = path.substr(prefix.size());
    EXPECT_EQ(file.find('/'), std::string::npos);
    EXPECT_NE(file, "..");
    EXPECT_NE(file, ".");
  }
}

class MapLoading : public ScratchTest {
 protected:
  // The base set-up runs first, since the folder is relative and lands in whatever directory is
  // current after it.
  void SetUp() override {
    ScratchTest::SetUp();
    std::filesystem::create_directories("OpenData/maps");
  }
};

TEST_F(MapLoading, NamesNeverOpenAFileOutsideTheMapFolder) {
  // Valid maps wait at every place a hostile name could point to.
  const Bytes bytes = MAPFIXTUREBYTES();
  // Seen from the map folder, "../X" would reach OpenData/X.VDM, "../../X" the X.VDM above that,
  // and "B/C" a real sub-folder. With valid maps there, a name that slipped through would load and
  // be noticed, instead of failing merely for want of a file.
  for (const char* p : {"X.VDM", "X", "OpenData/X.VDM", "OpenData/X", "OpenData/maps/B/C.VDM", "passwd.VDM"}) {
    // A bare name such as "X.VDM" has an empty parent path, which names no directory to create, so
    // "." takes its place.
    std::filesystem::create_directories(std::filesystem::path(p).parent_path().empty()
                                            ? std::filesystem::path(".")
                                            : std::filesystem::path(p).parent_path());
    writeBytes(p, bytes);
  }
  for (const char* name : {"../X", "../X.VDM", "../../X.VDM", "B/C", "B/C.VDM", "/etc/passwd", "..\\X", "C:X",
                           "../maps/../X"}) {
    SCOPED_TRACE(name);
    auto map = MAPFIXTURE();
    // A marker: a name that got past the rule would either load a map over it or, finding no file,
    // empty the map.
    map->NAME = "BEFORE";
    Bytes out = {1};
    EXPECT_FALSE(VARDANEMAPLOADBYNAME(*map, name));
    EXPECT_EQ(map->NAME, "BEFORE");
    EXPECT_FALSE(VARDANEMAPREADBYTESBYNAME(name, out));
  }
  // The same map inside the folder loads by name.
  writeBytes("OpenData/maps/X.VDM", bytes);
  auto map = std::make_unique<VARDANEMAPSTATE>();
  EXPECT_TRUE(VARDANEMAPLOADBYNAME(*map, " x "));
  Bytes out;
  EXPECT_TRUE(VARDANEMAPREADBYTESBYNAME("X.vdm", out));
  EXPECT_EQ(out, bytes);
}

TEST_F(MapLoading, LoadsAllOrNothing) {
  const Bytes bytes = MAPFIXTUREBYTES();
  writeBytes("OpenData/maps/RIDGE.VDM", bytes);
  auto empty = std::make_unique<VARDANEMAPSTATE>();
  // The reference for an emptied map: an initialised state, compared field by field with what a
  // failed load leaves.
  VARDANEMAPINITIALIZE(*empty);
  auto loaded = std::make_unique<VARDANEMAPSTATE>();
  ASSERT_TRUE(VARDANEMAPLOAD(*loaded, "OpenData/maps/RIDGE.VDM"));
  auto parsed = std::make_unique<VARDANEMAPSTATE>();
  ASSERT_TRUE(VARDANEMAPPARSE(*parsed, bytes));
  EXPECT_TRUE(MAPFIXTUREEQUAL(*loaded, *parsed));

  auto map = std::make_unique<VARDANEMAPSTATE>(*loaded);
  // A name that resolves but names no file empties the map.
  EXPECT_FALSE(VARDANEMAPLOADBYNAME(*map, "nowhere"));
  EXPECT_TRUE(MAPFIXTUREEQUAL(*map, *empty));

  // A name the rule refuses leaves the previous map.
  *map = *loaded;
  EXPECT_FALSE(VARDANEMAPLOADBYNAME(*map, "ridge 7"));
  EXPECT_TRUE(MAPFIXTUREEQUAL(*map, *loaded));

  // Bytes that fail the parse empty a map that held a valid one, even where
  // the failing check comes late (the slot cross-check).
  Bytes bad = bytes;
  bad[MAPFIXTURESLOT + 2] = 11;  // the human slot on the asteroid
  // The bytes were edited after they were made, so they are stamped again; the parse should get as
  // far as the slot check and fail there.
  MAPFIXTURERESTAMP(bad);
  EXPECT_FALSE(VARDANEMAPLOADBYTES(*map, bad));
  EXPECT_TRUE(MAPFIXTUREEQUAL(*map, *empty));

  *map = *loaded;
  writeBytes("OpenData/maps/BAD.VDM", bad);
  EXPECT_FALSE(VARDANEMAPLOADBYNAME(*map, "bad"));
  EXPECT_TRUE(MAPFIXTUREEQUAL(*map, *empty));

  *map = *loaded;
  // An empty path given to the loader itself empties the map, unlike a refused name given to the
  // by-name loader.
  EXPECT_FALSE(VARDANEMAPLOAD(*map, ""));
  EXPECT_TRUE(MAPFIXTUREEQUAL(*map, *empty));

  EXPECT_TRUE(VARDANEMAPLOADBYNAME(*map, "RIDGE"));
  EXPECT_TRUE(MAPFIXTUREEQUAL(*map, *loaded));
}

TEST(MapScenario, BuildsObjectIOfTheMapAsObjectIOfTheWorld) {
  auto map = MAPFIXTURE();
  map->OBJECTS[1].TAGS = 0x1234;
  map->OBJECTS[2].TAGS = 0x80000005u;  // enters the world, never a ship
  map->OBJECTS[2].SCANPROFILE = 3;
  auto world = std::make_unique<SCENARIOWORLDSTATE>();
  ASSERT_TRUE(VARDANEMAPBUILDSCENARIO(*map, *world));
  EXPECT_TRUE(SCENARIOWORLDISCONSISTENT(*world));
  EXPECT_EQ(world->OBJECTCOUNT, 4);
  EXPECT_EQ(world->WORLD.COUNT, 4);
  const int64_t robot[4] = {0, 0, 0, -1};  // slot 0 human on index 0, slot 1 robot on index 3, 2 in no slot
  // Flags are -1 for true. Object 2 has bit 31 set in its tags, which makes it a non-participant;
  // object 1 has 0x1234, with that bit clear, and takes part.
  const int64_t nonparticipant[4] = {0, 0, -1, 0};
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    const VARDANEMAPOBJECT& o = map->OBJECTS[i];
    EXPECT_EQ(world->WORLD.OBJECTS[i].ACTIVE, -1);
    EXPECT_EQ(world->WORLD.OBJECTS[i].KIND, o.KIND);
    EXPECT_EQ(world->WORLD.OBJECTS[i].X, static_cast<double>(o.X));
    EXPECT_EQ(world->WORLD.OBJECTS[i].Y, static_cast<double>(o.Y));
    EXPECT_EQ(world->NAMES[i], o.NAME);
    EXPECT_EQ(world->TEMPLATECODES[i], o.TEMPLATECODE);
    EXPECT_EQ(world->CLASSCHARS[i], o.CLASSCODE);
    EXPECT_EQ(world->ROBOTCONTROLLED[i], robot[i]);
    EXPECT_EQ(world->NONPARTICIPANT[i], nonparticipant[i]);
    EXPECT_EQ(world->STABLEIDS[i], o.STABLEID);
    EXPECT_EQ(world->TEAMS[i], o.TEAM);
    EXPECT_EQ(world->TAGS[i], o.TAGS);  // bit 31 included
    EXPECT_EQ(world->SCANPROFILES[i], o.SCANPROFILE);
  }
}

TEST(MapScenario, RefusedMapsLeaveTheWorldAsItWas) {
  auto fixture = MAPFIXTURE();
  auto before = std::make_unique<SCENARIOWORLDSTATE>();
  ASSERT_TRUE(VARDANEMAPBUILDSCENARIO(*fixture, *before));
  struct Case {
    const char* what;
    int64_t version, count;
  };
  const Case cases[] = {{"an empty map (version 0)", 0, 4}, {"version 3", 3, 4},
                        {"no objects", 1, 0},              {"31 objects", 1, 31}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto map = MAPFIXTURE();
    map->VERSION = c.version;
    map->OBJECTCOUNT = c.count;
    // Copied from a world with objects in it, so a build that cleared the world before refusing
    // the map would be caught.
    auto world = std::make_unique<SCENARIOWORLDSTATE>(*before);
    EXPECT_FALSE(VARDANEMAPBUILDSCENARIO(*map, *world));
    EXPECT_TRUE(worldsEqual(*world, *before));
  }
  auto empty = std::make_unique<VARDANEMAPSTATE>();
  VARDANEMAPINITIALIZE(*empty);
  auto world = std::make_unique<SCENARIOWORLDSTATE>(*before);
  EXPECT_FALSE(VARDANEMAPBUILDSCENARIO(*empty, *world));
  EXPECT_TRUE(worldsEqual(*world, *before));
}

TEST(MapScenario, VersionTwoBuildsLikeVersionOne) {
  auto one = MAPFIXTURE();
  auto two = MAPFIXTURE();
  two->VERSION = 2;
  two->TRAILINGTEXT = "MISSION|7";
  auto a = std::make_unique<SCENARIOWORLDSTATE>();
  auto b = std::make_unique<SCENARIOWORLDSTATE>();
  // A world that held something else is emptied first.
  ASSERT_TRUE(VARDANEMAPBUILDSCENARIO(*one, *a));
  // Index 20 lies beyond the four objects the build writes, so only a build that resets the whole
  // world removes this name.
  b->NAMES[20] = "left over";
  b->TEMPORARYRECORDS[5].KIND = 1;
  ASSERT_TRUE(VARDANEMAPBUILDSCENARIO(*two, *b));
  EXPECT_TRUE(worldsEqual(*a, *b));
  EXPECT_TRUE(SCENARIOWORLDISCONSISTENT(*b));
}
