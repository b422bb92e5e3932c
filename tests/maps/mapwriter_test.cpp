/*
 * Tests saving a map: the rules it must pass, the serialiser that turns it into bytes and stamps
 * its hash, and the save that puts the bytes on disk and keeps the former file as a backup. The
 * in-memory tests edit a new fixture per case and check the bytes or parse them back. The disk
 * tests save into a scratch folder and then look at the path, its .bak and any temporaries after a
 * success, a refusal, a forced failure of one file step, or a kill in mid-save. Forced failures go
 * through a hook that must be taken off before the next ordinary save.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <random>

#include "common/atomicfile.h"
#include "maps/mapfixture.h"
#include "maps/maploader.h"
#include "support/scratch.h"

using Bytes = std::vector<uint8_t>;

TEST(MapWriterRules, RefuseWhatCannotBeSaved) {
  struct Case {
    const char* what;
    std::function<void(VARDANEMAPSTATE&)> edit;
    bool ok;
  };
  // Adds objects from index 4 on and leaves the fixture's four alone. Each is passed its own 100 +
  // i, 104 to 123 for 24 objects, so that the count is the only thing the 25-object case breaks.
  auto rocks = [](VARDANEMAPSTATE& m, int64_t count) {
    m.OBJECTCOUNT = count;
    for (int64_t i = 4; i < count; ++i) MAPFIXTURESETOBJECT(m.OBJECTS[i], 100 + i, WORLDKIND_ASTEROIDS, 0, 0, "Rock", "", i, 0);
  };
  // Each edit touches one rule on a fixture that can otherwise be saved, so a wrong verdict points
  // at that rule. Limits are often tried on both sides: ids 65,535 and 65,536, names of 32 and 33
  // characters, 24 and 25 objects. Object 1 is the asteroid, 2 a ship and 3 the starbase, and
  // slots refer to them by stable id, not by index.
  const Case cases[] = {
      {"the fixture", [](VARDANEMAPSTATE&) {}, true},
      {"24 objects", [&](VARDANEMAPSTATE& m) { rocks(m, 24); }, true},
      {"25 objects", [&](VARDANEMAPSTATE& m) { rocks(m, 25); }, false},
      {"no objects", [](VARDANEMAPSTATE& m) { m.OBJECTCOUNT = 0; }, false},
      {"version 0", [](VARDANEMAPSTATE& m) { m.VERSION = 0; }, false},
      {"version 1 with trailing text", [](VARDANEMAPSTATE& m) { m.TRAILINGTEXT = "M"; }, false},
      {"version 2 without trailing text", [](VARDANEMAPSTATE& m) { m.VERSION = 2; }, false},
      {"version 2 with trailing text", [](VARDANEMAPSTATE& m) { m.VERSION = 2; m.TRAILINGTEXT = "M"; }, true},
      {"no slots", [](VARDANEMAPSTATE& m) { m.SLOTCOUNT = 0; }, false},
      {"eight slots, the six more empty",
       [](VARDANEMAPSTATE& m) {
         m.SLOTCOUNT = 8;
         // The team of an empty slot is checked as well, as the "slot team 8" case shows, so the
         // six added slots are given one in range.
         for (int64_t s = 2; s < 8; ++s) m.SLOTTEAM[s] = 0;
       },
       true},
      {"nine slots", [](VARDANEMAPSTATE& m) { m.SLOTCOUNT = 9; }, false},
      {"empty name", [](VARDANEMAPSTATE& m) { m.NAME = ""; }, false},
      {"32-character name", [](VARDANEMAPSTATE& m) { m.NAME = std::string(32, 'N'); }, true},
      {"33-character name", [](VARDANEMAPSTATE& m) { m.NAME = std::string(33, 'N'); }, false},
      {"name with byte 31", [](VARDANEMAPSTATE& m) { m.NAME = "A\x1f"; }, false},
      {"name with byte 127", [](VARDANEMAPSTATE& m) { m.NAME = "A\x7f"; }, false},
      {"name with a tab", [](VARDANEMAPSTATE& m) { m.NAME = "A\tB"; }, false},
      {"name with byte 233", [](VARDANEMAPSTATE& m) { m.NAME = "caf\xc3\xa9"; }, false},
      {"name with space and tilde", [](VARDANEMAPSTATE& m) { m.NAME = " ~"; }, true},
      {"empty description", [](VARDANEMAPSTATE& m) { m.DESCRIPTION = ""; }, false},
      {"stable id 0", [](VARDANEMAPSTATE& m) { m.OBJECTS[1].STABLEID = 0; }, false},
      {"stable id 65,535", [](VARDANEMAPSTATE& m) { m.OBJECTS[1].STABLEID = 65535; }, true},
      {"stable id 65,536", [](VARDANEMAPSTATE& m) { m.OBJECTS[1].STABLEID = 65536; }, false},
      {"stable id repeated", [](VARDANEMAPSTATE& m) { m.OBJECTS[2].STABLEID = 11; }, false},
      {"team 8", [](VARDANEMAPSTATE& m) { m.OBJECTS[1].TEAM = 8; }, false},
      {"scan profile 4", [](VARDANEMAPSTATE& m) { m.OBJECTS[1].SCANPROFILE = 4; }, false},
      {"x at the 32-bit floor", [](VARDANEMAPSTATE& m) { m.OBJECTS[1].X = INT32_MIN; }, true},
      {"x below 32 bits", [](VARDANEMAPSTATE& m) { m.OBJECTS[1].X = int64_t{INT32_MIN} - 1; }, false},
      {"y above 32 bits", [](VARDANEMAPSTATE& m) { m.OBJECTS[1].Y = int64_t{INT32_MAX} + 1; }, false},
      {"empty object name", [](VARDANEMAPSTATE& m) { m.OBJECTS[1].NAME = ""; }, false},
      {"object name of 33", [](VARDANEMAPSTATE& m) { m.OBJECTS[1].NAME = std::string(33, 'o'); }, false},
      {"template of 17", [](VARDANEMAPSTATE& m) { m.OBJECTS[1].TEMPLATECODE = std::string(17, 'T'); }, false},
      {"unknown ship template", [](VARDANEMAPSTATE& m) { m.OBJECTS[2].TEMPLATECODE = "NO-SUCH"; }, false},
      {"ship without template", [](VARDANEMAPSTATE& m) { m.OBJECTS[2].TEMPLATECODE = ""; }, false},
      {"starbase with unknown template", [](VARDANEMAPSTATE& m) { m.OBJECTS[3].TEMPLATECODE = "X"; }, false},
      {"template in lower case", [](VARDANEMAPSTATE& m) { m.OBJECTS[2].TEMPLATECODE = "kst-guard"; }, true},
      {"earlier-game class code", [](VARDANEMAPSTATE& m) { m.OBJECTS[2].TEMPLATECODE = "FFF"; }, true},
      {"asteroid with a free template", [](VARDANEMAPSTATE& m) { m.OBJECTS[1].TEMPLATECODE = "ANY"; }, true},
      {"two slots on one ship",
       [](VARDANEMAPSTATE& m) { m.SLOTTEAM[1] = 0; m.SLOTSTABLEID[1] = 10; }, false},
      {"human slot on the asteroid", [](VARDANEMAPSTATE& m) { m.SLOTSTABLEID[0] = 11; }, false},
      {"slot on a ship of another team", [](VARDANEMAPSTATE& m) { m.SLOTSTABLEID[0] = 12; }, false},
      {"slot on a non-participant",
       [](VARDANEMAPSTATE& m) { m.OBJECTS[3].TAGS = VARDANEMAPNONPARTICIPANTTAG; }, false},
      {"slot naming no object", [](VARDANEMAPSTATE& m) { m.SLOTSTABLEID[0] = 99; }, false},
      {"empty slot with an id", [](VARDANEMAPSTATE& m) { m.SLOTCONTROLLER[0] = 0; }, false},
      {"empty slot", [](VARDANEMAPSTATE& m) { m.SLOTCONTROLLER[0] = 0; m.SLOTSTABLEID[0] = 0; }, true},
      {"slot team 8", [](VARDANEMAPSTATE& m) { m.SLOTCONTROLLER[0] = 0; m.SLOTSTABLEID[0] = 0; m.SLOTTEAM[0] = 8; },
       false},
      {"slot controller 3", [](VARDANEMAPSTATE& m) { m.SLOTCONTROLLER[1] = 3; }, false},
      {"slots beyond the count are not examined", [](VARDANEMAPSTATE& m) { m.SLOTCONTROLLER[5] = 9; }, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A new fixture for each case keeps one edit from reaching the next.
    auto map = MAPFIXTURE();
    c.edit(*map);
    EXPECT_EQ(VARDANEMAPVALIDATEFORSAVE(*map), c.ok);
  }
}

TEST(MapWriterBytes, AppendersAndTexts) {
  Bytes b;
  // Only the low byte is kept: 0x1FF goes out as 0xFF.
  VARDANEMAPWRITERAPPENDU8(b, 0x1FF);
  VARDANEMAPWRITERAPPENDU16(b, 0x1234);
  VARDANEMAPWRITERAPPENDU32(b, 0xA1B2C3D4u);
  VARDANEMAPWRITERAPPENDI32(b, -5);
  // A short text is padded with spaces, "AB" to four bytes, but a long one is not cut: "LONGER"
  // goes out whole despite its width of 3. A text too long for its field therefore has to be
  // refused before it is appended, or everything after it would shift.
  VARDANEMAPWRITERAPPENDTEXT(b, "AB", 4);
  VARDANEMAPWRITERAPPENDTEXT(b, "LONGER", 3);
  // Numbers go out low byte first, so 0x1234 becomes 34 12, and -5 becomes its two's complement
  // 0xFFFFFFFB, written FB FF FF FF.
  EXPECT_EQ(b, (Bytes{0xFF, 0x34, 0x12, 0xD4, 0xC3, 0xB2, 0xA1, 0xFB, 0xFF, 0xFF, 0xFF, 'A', 'B', ' ', ' ', 'L', 'O',
                      'N', 'G', 'E', 'R'}));
  EXPECT_EQ(VARDANEMAPWRITERU16TEXT(0xBEEF), std::string("\xEF\xBE"));
  // The length is given because a string made from the literal alone would end at the first NUL,
  // after one byte.
  EXPECT_EQ(VARDANEMAPWRITERU32TEXT(1), std::string("\x01\0\0\0", 4));
  EXPECT_TRUE(VARDANEMAPWRITERTEXTVALID("", 0, false));
  // With the last argument true an empty text is invalid, though it fits the width. The next line
  // shows that a negative width is refused as well.
  EXPECT_FALSE(VARDANEMAPWRITERTEXTVALID("", 5, true));
  EXPECT_FALSE(VARDANEMAPWRITERTEXTVALID("a", -1, false));
  // The lookup goes from stable id to index: 12 is found at index 2. An unknown id gives -1, which
  // a caller has to check before using it as an index.
  EXPECT_EQ(VARDANEMAPWRITEROBJECTINDEX(*MAPFIXTURE(), 12), 2);
  EXPECT_EQ(VARDANEMAPWRITEROBJECTINDEX(*MAPFIXTURE(), 99), -1);
}

TEST(MapWriterBytes, SerialiserRefusesTextsLongerThanTheirFieldsAndOversizedTails) {
  auto map = MAPFIXTURE();
  Bytes bytes;
  ASSERT_TRUE(VARDANEMAPWRITERSERIALIZE(*map, bytes));
  EXPECT_EQ(map->HASH, VARDANEMAPHASH(bytes));
  // The hash is stored in bytes 10 to 13, low byte first, and hashing the finished bytes, stored
  // hash and all, must give that same value. The last byte is made unsigned before the shift,
  // since a promoted int shifted by 24 could reach its sign bit.
  EXPECT_EQ(map->HASH, bytes[10] | bytes[11] << 8 | bytes[12] << 16 | static_cast<uint32_t>(bytes[13]) << 24);
  struct Case {
    const char* what;
    std::function<void(VARDANEMAPSTATE&)> edit;
    bool ok;
  };
  // The fixed part of 110 bytes and 66 for each of the four objects make 374. A tail of 65,162
  // bytes then fills the file to exactly 65,536, and one of 65,163 goes over.
  const size_t fixed = 110 + 66 * 4;
  const Case cases[] = {
      {"name of 33", [](VARDANEMAPSTATE& m) { m.NAME = std::string(33, 'x'); }, false},
      {"template of 17", [](VARDANEMAPSTATE& m) { m.OBJECTS[0].TEMPLATECODE = std::string(17, 'x'); }, false},
      {"tail up to 65,536 bytes", [=](VARDANEMAPSTATE& m) { m.VERSION = 2; m.TRAILINGTEXT.assign(65536 - fixed, 't'); },
       true},
      {"tail one byte longer",
       [=](VARDANEMAPSTATE& m) { m.VERSION = 2; m.TRAILINGTEXT.assign(65537 - fixed, 't'); }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto edited = MAPFIXTURE();
    c.edit(*edited);
    // A marker value: a refused serialisation has to leave the hash as it found it.
    edited->HASH = 7;
    EXPECT_EQ(VARDANEMAPWRITERSERIALIZE(*edited, bytes), c.ok);
    if (c.ok) {
      EXPECT_EQ(bytes.size(), 65536u);
      EXPECT_EQ(edited->HASH, VARDANEMAPHASH(bytes));
    } else {
      EXPECT_EQ(edited->HASH, 7u);
    }
  }
  // The counts the record can hold, from none to its capacity; one more is refused.
  struct Counts { int64_t objects, slots; bool ok; };
  // These are the limits of the layout, which are looser than the rules for saving: a map with no
  // objects or no slots cannot be saved, yet it serialises here.
  const Counts counts[] = {{0, 0, true}, {VARDANEMAPMAXOBJECTS, VARDANEMAPMAXSLOTS, true},
                           {VARDANEMAPMAXOBJECTS + 1, 2, false}, {4, VARDANEMAPMAXSLOTS + 1, false},
                           {-1, 2, false}, {4, -1, false}};
  for (const Counts& c : counts) {
    SCOPED_TRACE(std::to_string(c.objects) + " objects, " + std::to_string(c.slots) + " slots");
    auto edited = MAPFIXTURE();
    edited->OBJECTCOUNT = c.objects;
    edited->SLOTCOUNT = c.slots;
    ASSERT_EQ(VARDANEMAPWRITERSERIALIZE(*edited, bytes), c.ok);
    if (c.ok) {
      // The size follows from the object count alone. No slots and the full number of slots both
      // leave the fixed part at 110 bytes.
      EXPECT_EQ(bytes.size(), 110u + 66u * static_cast<size_t>(c.objects));
    }
  }
}

// Over random savable maps: the bytes parse back to the same map apart from
// trimmed texts, and the world they build keeps every producer's promise.
TEST(MapWriterProperties, SerialiseThenParseGivesTheSameMap) {
  // The fixed seed gives the same sequence on every run, so the round number in a failure's trace
  // is enough to find the map again.
  std::mt19937_64 random(44);
  for (int round = 0; round < 400; ++round) {
    SCOPED_TRACE(round);
    auto map = MAPFIXTURERANDOM(random);
    // Asserted first, so that a random map outside the rules is not mistaken for a failure of the
    // writer or the parser.
    ASSERT_TRUE(VARDANEMAPVALIDATEFORSAVE(*map));
    Bytes bytes;
    ASSERT_TRUE(VARDANEMAPWRITERSERIALIZE(*map, bytes));
    auto parsed = std::make_unique<VARDANEMAPSTATE>();
    ASSERT_TRUE(VARDANEMAPPARSE(*parsed, bytes));
    EXPECT_TRUE(MAPFIXTUREEQUAL(*parsed, *MAPFIXTURETRIMMED(*map)));
    auto world = std::make_unique<SCENARIOWORLDSTATE>();
    ASSERT_TRUE(VARDANEMAPBUILDSCENARIO(*parsed, *world));
    EXPECT_TRUE(SCENARIOWORLDISCONSISTENT(*world));
  }
}

class MapSave : public ScratchTest {
 protected:
  // Files beside the map that no save should leave: its temporaries.
  std::vector<std::string> temporaries() const {
    std::vector<std::string> found;
    // Looks only at the scratch folder itself, not at folders below it, so the maps under test
    // have to be saved directly in it.
    for (const auto& entry : std::filesystem::directory_iterator(scratchDir)) {
      const std::string name = entry.path().filename().string();
      // Matches ".tmp" anywhere in the name, so a temporary with more text after it is found too.
      if (name.find(".tmp") != std::string::npos) found.push_back(name);
    }
    return found;
  }

  // The map at `path` loads and has this hash.
  static bool holds(const std::string& path, uint32_t hash) {
    // Loads into a new state, so no hash from an earlier load can stand in for this one. The hash
    // is read only when the load succeeded.
    auto map = std::make_unique<VARDANEMAPSTATE>();
    return VARDANEMAPLOAD(*map, path) && map->HASH == hash;
  }
};

TEST_F(MapSave, SavesAndKeepsThePreviousFileAsBackup) {
  const std::string path = scratchPath("RIDGE.VDM");
  auto first = MAPFIXTURE();
  // The save also sets the hash in the map it is given, and holds() compares that value with the
  // file's.
  ASSERT_TRUE(VARDANEMAPSAVE(*first, path));
  EXPECT_TRUE(holds(path, first->HASH));
  EXPECT_FALSE(std::filesystem::exists(path + ".bak"));  // a new path makes no backup
  EXPECT_EQ(readBytes(path), MAPFIXTUREBYTES(*first));

  auto second = MAPFIXTURE();
  second->NAME = "RIDGE II";
  // From here on a save keeps the map it replaces under .bak, and only that one: after the third
  // save the backup is the second map and the first is gone.
  ASSERT_TRUE(VARDANEMAPSAVE(*second, path));
  EXPECT_TRUE(holds(path, second->HASH));
  EXPECT_TRUE(holds(path + ".bak", first->HASH));

  auto third = MAPFIXTURE();
  third->NAME = "RIDGE III";
  ASSERT_TRUE(VARDANEMAPSAVE(*third, path));
  EXPECT_TRUE(holds(path, third->HASH));
  EXPECT_TRUE(holds(path + ".bak", second->HASH));  // the older backup is replaced
  EXPECT_TRUE(temporaries().empty());

  // Every map the writer saves, the reader accepts, and it builds a world.
  std::mt19937_64 random(4404);
  // All thirty maps go to the same path, so each save also has to replace a map and a backup that
  // are already there.
  for (int round = 0; round < 30; ++round) {
    SCOPED_TRACE(round);
    auto map = MAPFIXTURERANDOM(random);
    map->NAME = "N" + std::to_string(round);  // the read-back compares the trimmed name
    ASSERT_TRUE(VARDANEMAPSAVE(*map, path));
    auto loaded = std::make_unique<VARDANEMAPSTATE>();
    ASSERT_TRUE(VARDANEMAPLOAD(*loaded, path));
    EXPECT_TRUE(MAPFIXTUREEQUAL(*loaded, *MAPFIXTURETRIMMED(*map)));
  }
}

TEST_F(MapSave, RefusedSavesLeaveThePreviousMapAndNoTemporaryFile) {
  const std::string path = scratchPath("RIDGE.VDM");
  auto previous = MAPFIXTURE();
  // Exactly one good save: it leaves a map to protect but no backup, so a .bak found below can
  // only come from a save that was refused.
  ASSERT_TRUE(VARDANEMAPSAVE(*previous, path));
  const Bytes before = readBytes(path);
  struct Case {
    const char* what;
    std::function<void(VARDANEMAPSTATE&)> edit;
  };
  const Case cases[] = {
      {"a trailing space passes the rules, not the read-back", [](VARDANEMAPSTATE& m) { m.NAME = "RIDGE "; }},
      {"a leading space too", [](VARDANEMAPSTATE& m) { m.NAME = " RIDGE"; }},
      {"25 objects", [](VARDANEMAPSTATE& m) {
         m.OBJECTCOUNT = 25;
         for (int i = 4; i < 25; ++i) MAPFIXTURESETOBJECT(m.OBJECTS[i], 100 + i, WORLDKIND_ASTEROIDS, 0, 0, "Rock", "", i, 0);
       }},
      {"unknown template", [](VARDANEMAPSTATE& m) { m.OBJECTS[0].TEMPLATECODE = "NO-SUCH"; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto map = MAPFIXTURE();
    c.edit(*map);
    EXPECT_FALSE(VARDANEMAPSAVE(*map, path));
    EXPECT_EQ(readBytes(path), before);
    EXPECT_TRUE(temporaries().empty());
    EXPECT_FALSE(std::filesystem::exists(path + ".bak"));
  }
  // A refused read-back on a new path leaves no file at all.
  auto spaced = MAPFIXTURE();
  // The name comes back from the file trimmed, as "RIDGE", and so no longer matches the map being
  // saved.
  spaced->NAME = "RIDGE ";
  EXPECT_FALSE(VARDANEMAPSAVE(*spaced, scratchPath("NEW.VDM")));
  EXPECT_FALSE(std::filesystem::exists(scratchPath("NEW.VDM")));
  EXPECT_TRUE(temporaries().empty());
  // Paths of 0 and 1,025 characters.
  EXPECT_FALSE(VARDANEMAPSAVE(*previous, ""));
  EXPECT_FALSE(VARDANEMAPSAVE(*previous, std::string(1025, 'p')));
}

// The longest path a save takes is 1,024 characters; one more is refused
// before anything is written. Both are real paths in folders that exist, so
// only the length tells them apart.
TEST_F(MapSave, APathOf1024SavesAndOf1025IsRefused) {
  std::string folder = scratchPath("");
  // Each pass adds 101 characters and the loop stops at 804 or more, so a folder that began
  // shorter ends between 804 and 904. At most 221 characters are left for the file name, under the
  // 255 that common file systems allow, so the name alone is never the reason for a refusal.
  while (folder.size() < 1024 - 220) {
    folder += std::string(100, 'd') + "/";
    std::filesystem::create_directory(folder);
  }
  ASSERT_TRUE(std::filesystem::is_directory(folder));
  struct Case {
    size_t length;
    bool saved;
  };
  const Case cases[] = {{1024, true}, {1025, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.length);
    // The name fills whatever the folder leaves: in a folder of 850 characters, 170 letters and
    // ".VDM" make 1,024.
    const std::string path = folder + std::string(c.length - folder.size() - 4, 'm') + ".VDM";
    ASSERT_EQ(path.size(), c.length);
    auto map = MAPFIXTURE();
    EXPECT_EQ(VARDANEMAPSAVE(*map, path), c.saved);
    EXPECT_EQ(std::filesystem::exists(path), c.saved);
  }
}

TEST_F(MapSave, RemovesALeftoverTemporaryOfTheOldName) {
  const std::string path = scratchPath("RIDGE.VDM");
  // The save did not create this file, yet it has to remove it along with its own temporary.
  writeBytes(path + ".tmp", Bytes{1, 2, 3});
  auto map = MAPFIXTURE();
  ASSERT_TRUE(VARDANEMAPSAVE(*map, path));
  EXPECT_TRUE(temporaries().empty());
}

// The hook is passed nothing but the step, so each case names the step that should fail through
// this variable.
static ATOMICFILESTEP failingStep;
// Answers for one step of a save: 0 lets it go ahead, and an errno value makes it fail with that
// error, here that of a full disk.
static int failStep(ATOMICFILESTEP step) {
  // A backup is a hard link or, where links are refused, a copy: both fail.
  if (step == failingStep || (failingStep == ATOMICFILESTEP::LINK && step == ATOMICFILESTEP::COPY)) return ENOSPC;
  return 0;
}

TEST_F(MapSave, AFailureAtAnyStepLeavesThePreviousMap) {
  const std::string path = scratchPath("RIDGE.VDM");
  auto previous = MAPFIXTURE();
  ASSERT_TRUE(VARDANEMAPSAVE(*previous, path));
  const Bytes before = readBytes(path);
  struct Case {
    const char* what;
    ATOMICFILESTEP step;
  };
  const Case cases[] = {
      {"removing a stale temporary", ATOMICFILESTEP::REMOVESTALE}, {"creating", ATOMICFILESTEP::CREATE},
      {"writing", ATOMICFILESTEP::WRITE},   {"flushing", ATOMICFILESTEP::SYNC},
      {"closing", ATOMICFILESTEP::CLOSE},   {"keeping the backup", ATOMICFILESTEP::LINK},
      {"renaming", ATOMICFILESTEP::RENAME},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto map = MAPFIXTURE();
    map->NAME = "NEWER";
    failingStep = c.step;
    // The stale temporary that cannot go must be there to be blamed.
    const bool stale = c.step == ATOMICFILESTEP::REMOVESTALE;
    if (stale) writeBytes(path + ".tmp", Bytes{1, 2, 3});
    ATOMICFILESETFAULTHOOK(failStep);
    std::string message;
    const bool saved = VARDANEMAPSAVE(*map, path, &message);
    // Taken off before any check, so that neither the reads below nor a later test runs with the
    // forced failure.
    ATOMICFILESETFAULTHOOK(nullptr);
    EXPECT_FALSE(saved);
    // The file system's refusal comes back as a sentence naming the map.
    EXPECT_NE(message.find(path), std::string::npos) << message;
    EXPECT_EQ(message.back(), '.') << message;
    // Compared byte for byte, because a file that merely loads could still be the new map.
    EXPECT_EQ(readBytes(path), before);
    // Removing this file was the step made to fail, so the test clears it; what is found after
    // that would be a temporary of the save's own.
    if (stale) std::filesystem::remove(path + ".tmp");
    EXPECT_TRUE(temporaries().empty());
    // The hash is set as soon as the map is serialised.
    EXPECT_EQ(map->HASH, VARDANEMAPHASH(MAPFIXTUREBYTES(*map)));
  }
  // The same edit saves once the hook is off, which shows that the failures above came from the
  // forced steps and not from the map.
  auto map = MAPFIXTURE();
  map->NAME = "NEWER";
  EXPECT_TRUE(VARDANEMAPSAVE(*map, path));
}

// A map that breaks a rule is the editor's to word; a path the file system
// refuses comes back as its reason.
TEST_F(MapSave, RefusalsSayWhetherTheFileSystemRefused) {
  const std::string path = scratchPath("RIDGE.VDM");
  auto map = MAPFIXTURE();
  ASSERT_TRUE(VARDANEMAPSAVE(*map, path));
  const Bytes before = readBytes(path);
  // Old text has to be cleared, because an empty message is how the caller learns that the map
  // broke a rule and the file system had no part in it.
  std::string message = "left over";
  auto broken = MAPFIXTURE();
  broken->NAME.clear();
  EXPECT_FALSE(VARDANEMAPSAVE(*broken, scratchPath("OTHER.VDM"), &message));
  EXPECT_EQ(message, "");
  // The path is a regular file, so nothing can be created below it.
  EXPECT_FALSE(VARDANEMAPSAVE(*map, path + "/INNER.VDM", &message));
  EXPECT_EQ(message, "Could not save " + path + "/INNER.VDM: a file stands where a folder should be.");
  // A missing folder is reported, not created.
  EXPECT_FALSE(VARDANEMAPSAVE(*map, scratchPath("missing/RIDGE.VDM"), &message));
  EXPECT_EQ(message, "Could not save " + scratchPath("missing/RIDGE.VDM") + ": its folder is missing.");
  EXPECT_EQ(readBytes(path), before);
}

// Saves killed at random moments: the path always holds the old map or the
// new one, whole, the backup is always there and whole too, and at most the
// temporary file of the save that was killed is left, which the next save
// removes. Each child saves the two maps in turn until it is killed.
TEST_F(MapSave, KilledSavesLeaveTheOldOrTheNewMap) {
  const std::string path = scratchPath("RIDGE.VDM");
  auto a = MAPFIXTURE();
  auto b = MAPFIXTURE();
  b->NAME = "OTHER";
  b->VERSION = 2;
  b->TRAILINGTEXT.assign(20000, 'm');
  // Two saves before the first kill put one map at the path and the other in the backup, and set
  // both hashes. A forked child saves from its own copy of memory, so the hashes compared below
  // have to be set here in the parent.
  ASSERT_TRUE(VARDANEMAPSAVE(*b, path));
  ASSERT_TRUE(VARDANEMAPSAVE(*a, path));
  // How long one save takes here, to spread the kills over a few saves.
  const auto start = std::chrono::steady_clock::now();
  // Begins with *b because *a is at the path, so each save replaces a different map.
  for (int i = 0; i < 10; ++i) ASSERT_TRUE(VARDANEMAPSAVE(i % 2 ? *a : *b, path));
  // At least 50 microseconds, so the modulus in the delay below is never zero. With a save of 400
  // microseconds, the kill falls somewhere in the first 2,000.
  const auto perSave = std::max<int64_t>(
      50, std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start).count() / 10);
  std::mt19937_64 random(9);
  const int rounds = 40;  // about five saves each: 200 saves in all
  for (int round = 0; round < rounds; ++round) {
    SCOPED_TRACE(round);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    // The child loops until it is killed, so it never returns into the test runner and never runs
    // the fixture's tear-down on the folder the parent is using.
    if (child == 0) {
      // Killed mid-save at a random moment: only the file it leaves is judged.
      for (int i = 0;; ++i) (void)VARDANEMAPSAVE(i % 2 ? *a : *b, path);
    }
    ::usleep(static_cast<useconds_t>(random() % static_cast<uint64_t>(perSave * 5)));
    ::kill(child, SIGKILL);
    int status = 0;
    // The files are read only once the child is gone; until then its save could still be changing
    // them.
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // Either hash is right, because the kill may fall before or after the moment the new map takes
    // the path.
    EXPECT_TRUE(holds(path, a->HASH) || holds(path, b->HASH));
    EXPECT_TRUE(holds(path + ".bak", a->HASH) || holds(path + ".bak", b->HASH));
    EXPECT_LE(leftoverTemporaries(path).size(), 1u);
  }
  ASSERT_TRUE(VARDANEMAPSAVE(*a, path));
  EXPECT_EQ(leftoverTemporaries(path), std::vector<std::string>{});
}

TEST_F(MapSave, OwnedFileHelpersNeverReplaceAFile) {
  const std::string a = scratchPath("A.VDM"), b = scratchPath("B.VDM"), c = scratchPath("C.VDM");
  writeBytes(a, Bytes{1});
  writeBytes(b, Bytes{2});
  EXPECT_FALSE(VARDANEMAPWRITERREMOVEOWNEDFILE(""));
  EXPECT_TRUE(VARDANEMAPWRITERREMOVEOWNEDFILE(scratchPath("NONE.VDM")));  // nothing there is success
  EXPECT_FALSE(VARDANEMAPWRITERMOVEOWNEDFILE("", b));
  EXPECT_FALSE(VARDANEMAPWRITERMOVEOWNEDFILE(a, ""));
  EXPECT_FALSE(VARDANEMAPWRITERMOVEOWNEDFILE(scratchPath("NONE.VDM"), c));
  // The target exists, so the move is refused and both files keep their bytes. A plain POSIX
  // rename would have replaced B.
  EXPECT_FALSE(VARDANEMAPWRITERMOVEOWNEDFILE(a, b));
  EXPECT_EQ(readBytes(a), Bytes{1});
  EXPECT_EQ(readBytes(b), Bytes{2});
  EXPECT_TRUE(VARDANEMAPWRITERMOVEOWNEDFILE(a, c));
  EXPECT_FALSE(std::filesystem::exists(a));
  EXPECT_EQ(readBytes(c), Bytes{1});
  EXPECT_TRUE(VARDANEMAPWRITERREMOVEOWNEDFILE(c));
  EXPECT_FALSE(std::filesystem::exists(c));
}
