// The authored maps committed in OpenData/maps: they are exactly what the
// writer makes of their tables, the catalog lists them, and each loads,
// builds a consistent scenario world, sets up a match the session file
// accepts and plays out between robots; together they cover the match kinds
// the custom game list and network play need.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "maps/mapcatalog.h"
#include "maps/mapeditor.h"
#include "maps/mapfixture.h"
#include "maps/maploader.h"
#include "scenarioworld/scenarioworld.h"
#include "rules/matchrun.h"
#include "rules/rules.h"
#include "ships/scenariosetup.h"
#include "ships/session.h"
#include "support/authoredmaps.h"
#include "support/scratch.h"

#ifndef VARDANE_OPENDATA_DIR
#error "VARDANE_OPENDATA_DIR names the source tree's OpenData folder; the test build defines it"
#endif

namespace {

std::string committedPath(const AUTHOREDMAP& authored) {
  return std::string(VARDANE_OPENDATA_DIR "/maps/") + authored.FILENAME;
}

bool participates(const SCENARIOWORLDSTATE& world, int64_t i) {
  const WORLDKIND kind = world.WORLD.OBJECTS[i].KIND;
  return world.NONPARTICIPANT[i] == 0 && (kind == WORLDKIND_SHIP || kind == WORLDKIND_STARBASE);
}

// The committed map as the game loads it, with the world it builds.
struct LOADEDMAP {
  std::unique_ptr<VARDANEMAPSTATE> MAP = std::make_unique<VARDANEMAPSTATE>();
  std::unique_ptr<SCENARIOWORLDSTATE> WORLD = std::make_unique<SCENARIOWORLDSTATE>();
};

LOADEDMAP loadCommitted(const AUTHOREDMAP& authored) {
  LOADEDMAP loaded;
  EXPECT_TRUE(VARDANEMAPLOAD(*loaded.MAP, committedPath(authored))) << "the committed map does not load";
  EXPECT_TRUE(VARDANEMAPBUILDSCENARIO(*loaded.MAP, *loaded.WORLD));
  return loaded;
}

}  // namespace

class AuthoredMaps : public ScratchTest {};

// The committed files are the writer's output for the tables, byte for byte,
// and the folder holds nothing else (no backup or temporary file).
TEST_F(AuthoredMaps, CommittedFilesAreWhatTheGeneratorWrites) {
  std::filesystem::create_directories("maps");
  std::string error;
  ASSERT_TRUE(AUTHOREDMAPSWRITE(scratchPath("maps"), error)) << error;
  std::set<std::string> expected;
  for (const AUTHOREDMAP& authored : AUTHOREDMAPS()) {
    SCOPED_TRACE(authored.FILENAME);
    expected.insert(authored.FILENAME);
    const std::vector<uint8_t> committed = readBytes(committedPath(authored));
    ASSERT_FALSE(committed.empty()) << "missing from OpenData/maps: run the regenerate_maps target";
    EXPECT_EQ(readBytes(scratchPath(std::string("maps/") + authored.FILENAME)), committed)
        << "the committed map differs from its table: run the regenerate_maps target";
  }
  std::set<std::string> present;
  for (const auto& entry : std::filesystem::directory_iterator(VARDANE_OPENDATA_DIR "/maps"))
    present.insert(entry.path().filename().string());
  EXPECT_EQ(present, expected);
}

// What the lobby, the editor and loading by name rely on: an upper-case file
// name that loading by the map's file stem finds, no clash with the lobby's
// built-in training fleet, editor templates with their class codes, and maps
// the editor could save.
TEST_F(AuthoredMaps, EachKeepsTheEditorsAndTheLobbysRules) {
  struct Template { const char* code; uint8_t classCode; WORLDKIND kind; };
  const Template templates[] = {
      {"SVC-CUTTER", 'F', WORLDKIND_SHIP},
      {"BST-TENDER", 'B', WORLDKIND_SHIP},
      {"KST-GUARD", 'K', WORLDKIND_SHIP},
      {"RIM-RELAY", 'R', WORLDKIND_STARBASE},
  };
  ASSERT_GE(AUTHOREDMAPS().size(), 4u);
  ASSERT_LE(AUTHOREDMAPS().size(), 6u);
  for (const AUTHOREDMAP& authored : AUTHOREDMAPS()) {
    SCOPED_TRACE(authored.FILENAME);
    LOADEDMAP loaded = loadCommitted(authored);
    const VARDANEMAPSTATE& map = *loaded.MAP;
    EXPECT_EQ(map.VERSION, 1);
    EXPECT_GE(map.OBJECTCOUNT, 1);
    EXPECT_LE(map.OBJECTCOUNT, 24);
    EXPECT_TRUE(VARDANEMAPVALIDATEFORSAVE(map));
    const std::string file = authored.FILENAME;
    EXPECT_TRUE(std::none_of(file.begin(), file.end(), [](char c) { return std::islower(static_cast<unsigned char>(c)); }));
    const std::string stem = file.substr(0, file.size() - 4);
    EXPECT_NE(stem, "TRAINING");
    std::string byName;
    ASSERT_TRUE(VARDANEMAPRESOLVEPATH(stem, byName));
    EXPECT_EQ(byName, "OpenData/maps/" + file);
    for (int64_t i = 0; i < map.OBJECTCOUNT; ++i) {
      const VARDANEMAPOBJECT& o = map.OBJECTS[i];
      EXPECT_EQ(o.STABLEID, i + 1) << "object " << i;
      if (o.KIND != WORLDKIND_SHIP && o.KIND != WORLDKIND_STARBASE) {
        EXPECT_EQ(o.TEMPLATECODE, "") << "object " << i;
        continue;
      }
      const Template* t = std::find_if(std::begin(templates), std::end(templates),
                                       [&](const Template& x) { return o.TEMPLATECODE == x.code; });
      ASSERT_NE(t, std::end(templates)) << "object " << i << " has no editor template";
      EXPECT_EQ(o.CLASSCODE, t->classCode) << "object " << i;
      EXPECT_EQ(o.KIND, t->kind) << "object " << i;
    }
    for (int64_t s = 0; s < map.SLOTCOUNT; ++s) {
      const int64_t object = VARDANEMAPWRITEROBJECTINDEX(map, map.SLOTSTABLEID[s]);
      ASSERT_GE(object, 0) << "slot " << s;
      EXPECT_EQ(map.SLOTTEAM[s], map.OBJECTS[object].TEAM) << "slot " << s;
    }
  }
}

// Between them the maps offer a duel, two against two, all eight slots, CPU
// slots, terrain of kinds 1, 3 and 5, every static hazard, a starbase slot and
// objects that enter the world without a ship.
TEST_F(AuthoredMaps, TogetherCoverTheMatchKinds) {
  bool duel = false, twoAgainstTwo = false, eightSlots = false, cpuSlot = false, starbaseSlot = false,
       nonParticipant = false;
  std::set<WORLDKIND> kinds;
  for (const AUTHOREDMAP& authored : AUTHOREDMAPS()) {
    LOADEDMAP loaded = loadCommitted(authored);
    const VARDANEMAPSTATE& map = *loaded.MAP;
    int64_t perTeam[8] = {};
    for (int64_t s = 0; s < map.SLOTCOUNT; ++s) {
      perTeam[map.SLOTTEAM[s]] += 1;
      cpuSlot = cpuSlot || map.SLOTCONTROLLER[s] == VARDANEMAPCONTROLLER_ROBOT;
      const int64_t object = VARDANEMAPWRITEROBJECTINDEX(map, map.SLOTSTABLEID[s]);
      starbaseSlot = starbaseSlot || (object >= 0 && map.OBJECTS[object].KIND == WORLDKIND_STARBASE);
    }
    const int64_t teams = std::count_if(std::begin(perTeam), std::end(perTeam), [](int64_t n) { return n > 0; });
    duel = duel || (map.SLOTCOUNT == 2 && teams == 2);
    twoAgainstTwo = twoAgainstTwo || (map.SLOTCOUNT == 4 && teams == 2 &&
                                      std::count(std::begin(perTeam), std::end(perTeam), 2) == 2);
    eightSlots = eightSlots || map.SLOTCOUNT == 8;
    for (int64_t i = 0; i < map.OBJECTCOUNT; ++i) {
      kinds.insert(map.OBJECTS[i].KIND);
      nonParticipant = nonParticipant || loaded.WORLD->NONPARTICIPANT[i] != 0;
    }
  }
  EXPECT_TRUE(duel);
  EXPECT_TRUE(twoAgainstTwo);
  EXPECT_TRUE(eightSlots);
  EXPECT_TRUE(cpuSlot);
  EXPECT_TRUE(starbaseSlot);
  EXPECT_TRUE(nonParticipant);
  for (const WORLDKIND kind : {WORLDKIND_ASTEROIDS, WORLDKIND_PLANET, WORLDKIND_NEUTRONSTAR, WORLDKIND_CORROSIVENEBULA,
                               WORLDKIND_DAMPENINGNEBULA, WORLDKIND_IONNEBULA, WORLDKIND_BLACKHOLE,
                               WORLDKIND_QUANTUMSINGULARITY, WORLDKIND_CAUSTICNEBULA})
    EXPECT_TRUE(kinds.count(kind)) << "no terrain of kind " << WORLDKINDNUMBER(kind);
}

// The custom game list: the catalog of a folder holding the committed maps
// lists every one, sorted by file name, with the name and counts it shows.
TEST_F(AuthoredMaps, TheCatalogListsEveryMap) {
  std::filesystem::create_directories("OpenData/maps");
  std::vector<std::string> files;
  for (const AUTHOREDMAP& authored : AUTHOREDMAPS()) {
    std::filesystem::copy_file(committedPath(authored), std::string("OpenData/maps/") + authored.FILENAME);
    files.push_back(authored.FILENAME);
  }
  std::sort(files.begin(), files.end());
  auto catalog = std::make_unique<VARDANEMAPCATALOG>();
  ASSERT_EQ(VARDANEMAPCATALOGLOAD(*catalog), static_cast<int64_t>(files.size()));
  for (int64_t e = 0; e < catalog->COUNT; ++e) {
    SCOPED_TRACE(files[e]);
    EXPECT_EQ(catalog->FILENAME[e], files[e]);
    const AUTHOREDMAP& authored = *std::find_if(AUTHOREDMAPS().begin(), AUTHOREDMAPS().end(),
                                                [&](const AUTHOREDMAP& a) { return files[e] == a.FILENAME; });
    auto map = AUTHOREDMAPSTATE(authored);
    EXPECT_EQ(catalog->MAPNAME[e], authored.NAME);
    EXPECT_EQ(catalog->DESCRIPTION[e], authored.DESCRIPTION);
    EXPECT_EQ(catalog->OBJECTCOUNT[e], map->OBJECTCOUNT);
    EXPECT_EQ(catalog->SLOTCOUNT[e], map->SLOTCOUNT);
    EXPECT_EQ(catalog->HASH[e], VARDANEMAPHASH(readBytes(committedPath(authored))));
  }
}

// Each map's world is consistent and sets up a match the session file
// accepts: a ship for every participating object, robots where the slots say
// so, the rest of the objects in the world without a ship.
TEST_F(AuthoredMaps, EachSetsUpAValidMatch) {
  for (const AUTHOREDMAP& authored : AUTHOREDMAPS()) {
    SCOPED_TRACE(authored.FILENAME);
    LOADEDMAP loaded = loadCommitted(authored);
    const SCENARIOWORLDSTATE& world = *loaded.WORLD;
    ASSERT_TRUE(SCENARIOWORLDISCONSISTENT(world));
    auto game = std::make_unique<GAMESTATE>();
    ASSERT_TRUE(GAMEINITIALIZESCENARIO(*game, world));
    EXPECT_TRUE(SESSIONGAMEISVALID(*game));
    std::vector<int64_t> ships;
    for (int64_t i = 0; i < world.OBJECTCOUNT; ++i)
      if (participates(world, i)) ships.push_back(i);
    ASSERT_EQ(game->SHIPCOUNT, static_cast<int64_t>(ships.size()));
    for (int64_t s = 0; s < game->SHIPCOUNT; ++s) {
      EXPECT_EQ(game->SHIPS[s].WORLDOBJECT, ships[s]) << "ship " << s;
      EXPECT_EQ(game->SHIPS[s].ROBOT != 0, world.ROBOTCONTROLLED[ships[s]] != 0) << "ship " << s;
      EXPECT_TRUE(GAMEISSHIPACTIVE(*game, s)) << "ship " << s;
    }
  }
}

// Robots alone play every map to an outcome through the command executor.
TEST_F(AuthoredMaps, RobotsPlayEachToAnOutcome) {
  for (const AUTHOREDMAP& authored : AUTHOREDMAPS()) {
    SCOPED_TRACE(authored.FILENAME);
    LOADEDMAP loaded = loadCommitted(authored);
    for (int64_t i = 0; i < loaded.WORLD->OBJECTCOUNT; ++i)
      if (participates(*loaded.WORLD, i)) loaded.WORLD->ROBOTCONTROLLED[i] = -1;
    auto game = std::make_unique<GAMESTATE>();
    ASSERT_TRUE(GAMEINITIALIZESCENARIO(*game, *loaded.WORLD));
    MATCHRUN run;
    MATCHRUNINITIALIZE(run, *game, nullptr, nullptr);
    ASSERT_TRUE(MATCHRUNTOOUTCOME(*game, run, 400, nullptr, nullptr))
        << "status " << MATCHRUNSTATUSNUMBER(run.STATUS) << " in turn " << run.TURN << ": " << run.LASTRESULT.MESSAGE.CSTR();
    EXPECT_EQ(run.HUMANCOMMANDS, 0);
    EXPECT_NE(GAMEGETMATCHOUTCOME(*game), MATCHOUTCOME_UNDECIDED);
    EXPECT_TRUE(SESSIONGAMEISVALID(*game));
  }
}

// A network match hands the world's participating ships, in object order, to
// the lobby's active slots in slot order; for the lobby of a map's own slot
// table that gives every ship the slot the map gives it, with its team and
// controller, so host, clients and a local match agree.
TEST_F(AuthoredMaps, ParticipantsInObjectOrderAreTheSlotsInOrder) {
  for (const AUTHOREDMAP& authored : AUTHOREDMAPS()) {
    SCOPED_TRACE(authored.FILENAME);
    LOADEDMAP loaded = loadCommitted(authored);
    const VARDANEMAPSTATE& map = *loaded.MAP;
    const SCENARIOWORLDSTATE& world = *loaded.WORLD;
    int64_t slot = 0;
    for (int64_t i = 0; i < world.OBJECTCOUNT; ++i) {
      if (!participates(world, i)) continue;
      ASSERT_LT(slot, map.SLOTCOUNT) << "object " << i << " would find no slot";
      EXPECT_EQ(map.SLOTSTABLEID[slot], world.STABLEIDS[i]) << "slot " << slot;
      EXPECT_EQ(map.SLOTTEAM[slot], world.TEAMS[i]) << "slot " << slot;
      EXPECT_EQ(map.SLOTCONTROLLER[slot] == VARDANEMAPCONTROLLER_ROBOT, world.ROBOTCONTROLLED[i] != 0);
      slot += 1;
    }
    EXPECT_EQ(slot, map.SLOTCOUNT) << "a slot would be left without a ship";
  }
}

// Loading by name finds every map, the map editor opens it, would save it
// under the file name it has, and a save without changes writes the same
// bytes (the previous file kept as the backup).
TEST_F(AuthoredMaps, TheEditorReopensAndResavesEachUnchanged) {
  std::filesystem::create_directories("OpenData/maps");
  for (const AUTHOREDMAP& authored : AUTHOREDMAPS()) {
    SCOPED_TRACE(authored.FILENAME);
    const std::string path = std::string("OpenData/maps/") + authored.FILENAME;
    std::filesystem::copy_file(committedPath(authored), path);
    // Loading by name finds the upper-case file whatever case the name is
    // given in, on a case-sensitive file system too.
    std::string stem = authored.FILENAME;
    stem.resize(stem.size() - 4);
    for (char& c : stem) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    auto byName = std::make_unique<VARDANEMAPSTATE>();
    ASSERT_TRUE(VARDANEMAPLOADBYNAME(*byName, stem));
    EXPECT_EQ(byName->NAME, authored.NAME);
    auto editor = std::make_unique<VARDANEMAPEDITORSTATE>();
    ASSERT_TRUE(VARDANEMAPEDITORLOAD(*editor, path));
    std::string savePath;
    ASSERT_TRUE(VARDANEMAPEDITORRESOLVESAVEPATH(*editor, savePath));
    EXPECT_EQ(savePath, path);
    ASSERT_TRUE(VARDANEMAPEDITORSAVE(*editor));
    EXPECT_EQ(readBytes(path), readBytes(committedPath(authored)));
    EXPECT_EQ(readBytes(path + ".bak"), readBytes(committedPath(authored)));
  }
}
