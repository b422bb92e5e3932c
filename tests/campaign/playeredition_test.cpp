// Player record files: checked against the catalog, saved safely with their
// backup rules, read with the ".bak" fallback, cached until a reset.
#include "campaign/playeredition.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "campaign/catalog.h"
#include "campaign/standalone.h"
#include "common/atomicfile.h"
#include "campaignfixture.h"

namespace {

// Replaces the first occurrence only and works on its own copy of the line. The searched text must
// be present: otherwise find gives npos and replace throws std::out_of_range, which fails the test
// at once instead of letting it pass on an unchanged line.
std::string swapped(std::string s, const std::string& from, const std::string& to) {
  return s.replace(s.find(from), from.size(), to);
}

}  // namespace

// Fixture for the tests that need a catalog. Each one starts with a freshly installed and loaded
// catalog, against which edited records are checked.
class PlayerEdition : public CampaignTest {
 protected:
  void SetUp() override {
    CampaignTest::SetUp();
    installCatalog();
    ASSERT_EQ(CAMPAIGNCATALOGENSUREPRODUCTION(), -1);
  }
  // Changes the title and nothing else. The key, such as f2-m5, stays as the catalog has it, so
  // the line is a valid edit and "Edited" marks where a definition came from.
  static std::string editedMission(int64_t f, int64_t m) {
    return swapped(TESTCATALOGMISSIONLINE(f, m), "Mission " + std::to_string(f) + "-" + std::to_string(m), "Edited");
  }
};

// Mission -1 stands for the faction's profile. It gets a shorter prefix, but in the path the
// number is printed as it is, which explains the double dash in "3--1". No catalog is needed, so
// this is a plain TEST without the fixture.
TEST(PlayerEditionNames, PrefixesAndPaths) {
  EXPECT_EQ(CAMPAIGNEDITPREFIX(3, -1), "P|3|");
  EXPECT_EQ(CAMPAIGNEDITPREFIX(3, 12), "M|3|12|");
  EXPECT_EQ(CAMPAIGNEDITPATH(3, -1), "build/campaign-player-3--1.vdc");
  EXPECT_EQ(CAMPAIGNEDITPATH(0, 23), "build/campaign-player-0-23.vdc");
}

TEST_F(PlayerEdition, SlotsAndBaseRecords) {
  // The corners of the valid range: factions 0 to 8 and missions -1 to 23. The four calls after
  // these two each step one past an edge.
  EXPECT_EQ(CAMPAIGNEDITSLOTISVALID(8, -1), -1);
  EXPECT_EQ(CAMPAIGNEDITSLOTISVALID(8, 23), -1);
  EXPECT_EQ(CAMPAIGNEDITSLOTISVALID(9, 0), 0);
  EXPECT_EQ(CAMPAIGNEDITSLOTISVALID(-1, 0), 0);
  EXPECT_EQ(CAMPAIGNEDITSLOTISVALID(0, -2), 0);
  EXPECT_EQ(CAMPAIGNEDITSLOTISVALID(0, 24), 0);
  // The base record is the catalog's own line, put together again byte for byte, and is what a
  // player's edit starts from.
  EXPECT_EQ(CAMPAIGNEDITBASERECORD(3, -1), TESTCATALOGPROFILELINE(3));
  EXPECT_EQ(CAMPAIGNEDITBASERECORD(3, 7), TESTCATALOGMISSIONLINE(3, 7));
  // A version-2 catalog rebuilds eleven-field mission lines.
  CAMPAIGNCATALOGRESETFORTESTS();
  TESTCATALOGOPTIONS options;
  // The reset above drops the version 3 catalog still in memory, or the newly installed file would
  // not be read. The last argument, 2, asks the helper for the older line format.
  options.VERSION = 2;
  installCatalog(options);
  EXPECT_EQ(CAMPAIGNEDITBASERECORD(3, 7), TESTCATALOGMISSIONLINE(3, 7, 2));
}

TEST_F(PlayerEdition, ParseKeepsTheKeys) {
  struct Case { const char* what; int64_t faction, mission; std::string line; int64_t ok; };
  const std::string p3 = TESTCATALOGPROFILELINE(3);
  const std::string m7 = TESTCATALOGMISSIONLINE(3, 7);
  // Keys are compared whole and with case, so a suffix or capitals are enough for a refusal. Some
  // numbers are fixed too: the tier and the fleet count may not change, while the mask may. The
  // line limit of 2,048 bytes is tested on both sides.
  const Case cases[] = {
      {"profile edited", 3, -1, swapped(p3, "Campaign 3", "Renamed"), -1},
      {"profile with another key", 3, -1, swapped(p3, "faction-3", "faction-X"), 0},
      {"profile key in capitals", 3, -1, swapped(p3, "faction-3", "FACTION-3"), 0},
      {"profile for another slot", 4, -1, p3, 0},
      {"profile with a changed tier", 3, -1, swapped(p3, "|4|", "|5|"), 0},
      {"mission edited", 3, 7, swapped(m7, "Mission 3-7", "Edited"), -1},
      {"mission with another key", 3, 7, swapped(m7, "f3-m7", "f3-m8"), 0},
      {"mission key with a suffix", 3, 7, swapped(m7, "f3-m7", "f3-m7x"), 0},
      {"mission for another slot", 3, 8, m7, 0},
      {"mission with empty tails", 3, 7, swapped(swapped(m7, "Debrief 3-7", ""), "Radio 3-7", ""), -1},
      {"mission of eleven fields", 3, 7, TESTCATALOGMISSIONLINE(3, 7, 2), -1},
      {"mission with a changed mask", 3, 7, swapped(m7, "|3|0|", "|5|0|"), -1},
      {"mission with a changed fleet count", 3, 7, swapped(m7, "|1|1|3|0|", "|2|1|3|0|"), 0},
      {"mission line of 2,048 bytes", 3, 7, TESTCATALOGMISSIONLINEOFSIZE(3, 7, 2048), -1},
      {"mission line of 2,049 bytes", 3, 7, TESTCATALOGMISSIONLINEOFSIZE(3, 7, 2049), 0},
      {"a profile line in a mission slot", 3, 7, p3, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A new catalog for each case, so that a record accepted earlier cannot leave its present mark
    // behind and hide a refusal.
    auto catalog = std::make_unique<CAMPAIGNCONTENTCATALOG>();
    EXPECT_EQ(CAMPAIGNEDITPARSE(*catalog, c.faction, c.mission, c.line), c.ok);
    // An accepted line must be stored as well as approved. Presence uses the same -1 and 0 as the
    // parse result, which is why both are compared with ok; profiles are indexed by faction and
    // missions by their combined slot.
    const int64_t present = c.mission < 0 ? catalog->PROFILEPRESENT[c.faction]
                                          : catalog->MISSIONPRESENT[CAMPAIGNCATALOGSLOT(c.faction, c.mission)];
    EXPECT_EQ(present, c.ok);
  }
}

// The field rule the editor checks each field by agrees with the save's own
// check of the whole line, for every field a player edits and texts at and
// past their edges.
TEST_F(PlayerEdition, TheFieldRuleAgreesWithTheSave) {
  // Field numbers count from 0 at the record letter. The gaps are fields a player may not change,
  // such as number 7 of a profile, the tier.
  const int64_t profileFields[] = {3, 4, 5, 6, 8, 9, 10};
  const int64_t missionFields[] = {4, 5, 6, 9, 11, 12};
  // The first two texts are exactly at the limit and one past it. The others try an empty text,
  // the separator itself, a control character, bytes outside ASCII, and numbers that only some
  // fields accept.
  const auto probes = [](int64_t limit) {
    return std::vector<std::string>{std::string(static_cast<size_t>(limit), 'W'),
                                    std::string(static_cast<size_t>(limit + 1), 'W'),
                                    "", "a|b", "tab\there", "caf\xC3\xA9", "0", "1", "2", "511", "513", "-1", "x"};
  };
  // Copies the line bar by bar and puts the text in place of the part at the index. For "M|3|7",
  // index 1 and "9" it gives "M|9|7". Empty parts are kept, and a text holding a bar adds a field,
  // which the whole-line check then has to notice.
  const auto field = [](const std::string& line, int64_t index, const std::string& text) {
    std::string out;
    int64_t at = 0;
    size_t start = 0;
    for (;;) {
      const size_t bar = line.find('|', start);
      const std::string part = line.substr(start, bar == std::string::npos ? std::string::npos : bar - start);
      out += at == index ? text : part;
      if (bar == std::string::npos) break;
      out += '|';
      start = bar + 1;
      ++at;
    }
    return out;
  };
  for (const bool mission : {false, true}) {
    const std::string base = mission ? TESTCATALOGMISSIONLINE(3, 7) : TESTCATALOGPROFILELINE(3);
    for (const int64_t f : mission ? std::vector<int64_t>(std::begin(missionFields), std::end(missionFields))
                                   : std::vector<int64_t>(std::begin(profileFields), std::end(profileFields))) {
      // Mission field 9 has no entry used from the text limits, so 3 stands in to size its two
      // long probes.
      const int64_t limit = mission ? (f == 9 ? 3 : CAMPAIGNMISSIONTEXTLIMIT[f]) : CAMPAIGNPROFILETEXTLIMIT[f];
      for (const std::string& text : probes(limit)) {
        SCOPED_TRACE(testing::Message() << (mission ? "mission" : "profile") << " field " << f << " \"" << text << "\"");
        const std::string line = field(base, f, text);
        if (line.size() > CAMPAIGNCATALOGLINELIMIT) continue;  // the line's own limit, not the field's
        auto catalog = std::make_unique<CAMPAIGNCONTENTCATALOG>();
        // Neither answer is written down here. The test asks only that both checks agree, so a
        // rule changed in one of them and not in the other shows up with the field and text named
        // in the trace.
        EXPECT_EQ(CAMPAIGNEDITFIELDISVALID(mission ? 7 : -1, f, text), CAMPAIGNEDITPARSE(*catalog, 3, mission ? 7 : -1, line));
      }
    }
  }
  // Fields that hold no free text, and fields past the line, are no field.
  EXPECT_EQ(CAMPAIGNEDITFIELDISVALID(-1, 7, "4"), 0);
  // Profile fields end at 10 and mission fields at 12, so 11 and 13 are the first numbers past
  // each line.
  EXPECT_EQ(CAMPAIGNEDITFIELDISVALID(-1, 11, "x"), 0);
  EXPECT_EQ(CAMPAIGNEDITFIELDISVALID(7, 8, "1"), 0);
  EXPECT_EQ(CAMPAIGNEDITFIELDISVALID(7, 13, "x"), 0);
}

TEST_F(PlayerEdition, ReadingRecordFiles) {
  const std::string line = editedMission(0, 7);
  struct Case { const char* what; int64_t mission; std::string bytes; int64_t ok; };
  // A record is the line, a line feed and then the script, which may be empty; the line feed
  // itself is required. The largest file is 2,048 + 1 + 32,768 = 34,817 bytes. The script has its
  // own limit too, so a short line does not make room for a longer script. The zero byte case
  // gives its length explicitly, or the string would end at the zero.
  const Case cases[] = {
      {"line and script", 7, line + "\nscript text", -1},
      {"line without a script", 7, line + "\n", -1},
      {"no line feed", 7, line, 0},
      {"a line feed first", 7, "\n" + line, 0},
      {"empty", 7, "", 0},
      {"34,817 bytes", 7, TESTCATALOGMISSIONLINEOFSIZE(0, 7, 2048) + "\n" + std::string(32768, 's'), -1},
      {"34,818 bytes", 7, TESTCATALOGMISSIONLINEOFSIZE(0, 7, 2048) + "\n" + std::string(32769, 's'), 0},
      {"a script of 32,769 bytes", 7, line + "\n" + std::string(32769, 's'), 0},
      {"a profile with a script", -1, TESTCATALOGPROFILELINE(0) + "\nscript", 0},
      {"a profile without one", -1, TESTCATALOGPROFILELINE(0) + "\n", -1},
      {"a zero byte in the script", 7, line + "\n" + std::string("a\0b", 3), -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    writeFile("record.vdc", c.bytes);
    auto catalog = std::make_unique<CAMPAIGNCONTENTCATALOG>();
    std::string readLine, readScript;
    EXPECT_EQ(CAMPAIGNEDITREADFILE(*catalog, "record.vdc", 0, c.mission, readLine, readScript), c.ok);
    if (c.ok) {
      // Joining the two parts again must give the file's exact bytes, so nothing may be trimmed or
      // converted while reading, not even a zero byte in the script.
      EXPECT_EQ(readLine + "\n" + readScript, c.bytes);
    }
  }
  // A folder named like a record file is no file: the catalog answers.
  std::filesystem::create_directories(CAMPAIGNEDITPATH(0, 7));
  // Switching the edition on also forgets what was read before, so the next request really goes to
  // the disk and meets the folder.
  CAMPAIGNCATALOGUSEPLAYEREDITION(-1);
  CAMPAIGNMISSIONDEFINITION definition;
  ASSERT_EQ(CAMPAIGNCATALOGGETPRODUCTIONMISSION(0, 7, definition), -1);
  EXPECT_EQ(definition.TITLE, "Mission 0-7");
  // The value 1 records that a read was tried and gave no edit. It keeps later requests from going
  // back to the disk.
  EXPECT_EQ(EDITEDMISSIONS[CAMPAIGNCATALOGSLOT(0, 7)], 1);
  // So is a profile's, and a read that failed is not tried again: a record
  // written behind the edition's back is first seen once the edition is
  // switched on anew.
  std::filesystem::create_directories(CAMPAIGNEDITPATH(0, -1));
  CAMPAIGNFACTIONPROFILE profile;
  ASSERT_EQ(CAMPAIGNCATALOGGETPRODUCTIONPROFILE(0, profile), -1);
  EXPECT_EQ(profile.CAMPAIGNNAME, "Campaign 0");
  EXPECT_EQ(EDITEDPROFILES[0], 1);
  std::filesystem::remove(CAMPAIGNEDITPATH(0, -1));
  writeFile(CAMPAIGNEDITPATH(0, -1), swapped(TESTCATALOGPROFILELINE(0), "Campaign 0", "Renamed") + "\n");
  // The record on disk is valid by now, but the failed read is still remembered and the catalog's
  // name comes back.
  ASSERT_EQ(CAMPAIGNCATALOGGETPRODUCTIONPROFILE(0, profile), -1);
  EXPECT_EQ(profile.CAMPAIGNNAME, "Campaign 0");
  CAMPAIGNCATALOGUSEPLAYEREDITION(-1);
  ASSERT_EQ(CAMPAIGNCATALOGGETPRODUCTIONPROFILE(0, profile), -1);
  EXPECT_EQ(profile.CAMPAIGNNAME, "Renamed");
}

// The first and the last mission are edited like any other.
TEST_F(PlayerEdition, TheFirstAndTheLastMissionAreServedEdited) {
  for (int64_t mission : {0, 23}) ASSERT_EQ(CAMPAIGNCATALOGEDITSAVE(2, mission, editedMission(2, mission), "rule"), -1);
  // Any of the tests' nonzero values, 1 or -1, switches the edition on.
  CAMPAIGNCATALOGUSEPLAYEREDITION(1);
  for (int64_t mission : {0, 23}) {
    SCOPED_TRACE(mission);
    CAMPAIGNMISSIONDEFINITION definition;
    ASSERT_EQ(CAMPAIGNCATALOGGETPRODUCTIONMISSION(2, mission, definition), -1);
    EXPECT_EQ(definition.TITLE, "Edited");
  }
  // One before the first and one past the last are no mission, though the
  // slots beside them (the last of faction 1, the first of faction 3) are edited.
  ASSERT_EQ(CAMPAIGNCATALOGEDITSAVE(1, 23, editedMission(1, 23), "rule"), -1);
  ASSERT_EQ(CAMPAIGNCATALOGEDITSAVE(3, 0, editedMission(3, 0), "rule"), -1);
  // First makes sure that the neighbouring edits really are served. Without that, the refusals
  // below would prove little, since there would be no edited title to pick up by mistake.
  for (const auto& [faction, mission] : {std::pair<int64_t, int64_t>{1, 23}, std::pair<int64_t, int64_t>{3, 0}}) {
    CAMPAIGNMISSIONDEFINITION neighbour;
    ASSERT_EQ(CAMPAIGNCATALOGGETPRODUCTIONMISSION(faction, mission, neighbour), -1);
    EXPECT_EQ(neighbour.TITLE, "Edited");
  }
  // With 24 missions to a faction, an unchecked 24 for faction 2 would land on mission 0 of
  // faction 3, and -1 on mission 23 of faction 1. Both hold the title "Edited", so such a slip
  // would show.
  for (int64_t mission : {-1, 24}) {
    SCOPED_TRACE(mission);
    CAMPAIGNMISSIONDEFINITION definition;
    EXPECT_EQ(CAMPAIGNCATALOGGETPRODUCTIONMISSION(2, mission, definition), 0);
    EXPECT_NE(definition.TITLE, "Edited");
  }
}

TEST_F(PlayerEdition, SavedRecordsAreServedOnlyWithTheEdition) {
  ASSERT_EQ(CAMPAIGNCATALOGEDITSAVE(2, 5, editedMission(2, 5), "rule text"), -1);
  // The save writes line, line feed and script with nothing added at the end, the same layout the
  // reader expects.
  EXPECT_EQ(readFile(CAMPAIGNEDITPATH(2, 5)), editedMission(2, 5) + "\nrule text");
  CAMPAIGNMISSIONDEFINITION definition;
  ASSERT_EQ(CAMPAIGNCATALOGGETPRODUCTIONMISSION(2, 5, definition), -1);
  EXPECT_EQ(definition.TITLE, "Mission 2-5") << "the edition is off";
  CAMPAIGNMISSIONDESIGN design;
  EXPECT_EQ(CAMPAIGNCATALOGMISSIONDESIGN(2, 5, design), -1);

  CAMPAIGNCATALOGUSEPLAYEREDITION(1);
  EXPECT_EQ(CAMPAIGNCATALOGUSINGPLAYEREDITION(), -1);
  ASSERT_EQ(CAMPAIGNCATALOGGETPRODUCTIONMISSION(2, 5, definition), -1);
  EXPECT_EQ(definition.TITLE, "Edited");
  // The design belongs to the catalog's mission, so it is withheld once the player's own script
  // takes over. Mission 4 has no edit and keeps its design, which shows that the rule works by
  // mission and not by faction.
  EXPECT_EQ(CAMPAIGNCATALOGMISSIONDESIGN(2, 5, design), 0) << "an edited script withholds the design";
  EXPECT_EQ(CAMPAIGNCATALOGMISSIONDESIGN(2, 4, design), -1);

  // A profile edit is served the same way.
  ASSERT_EQ(CAMPAIGNCATALOGEDITSAVE(2, -1, swapped(TESTCATALOGPROFILELINE(2), "Campaign 2", "Renamed"), ""), -1);
  CAMPAIGNFACTIONPROFILE profile;
  ASSERT_EQ(CAMPAIGNCATALOGGETPRODUCTIONPROFILE(2, profile), -1);
  EXPECT_EQ(profile.CAMPAIGNNAME, "Renamed");
  ASSERT_EQ(CAMPAIGNCATALOGGETPRODUCTIONPROFILE(3, profile), -1);
  EXPECT_EQ(profile.CAMPAIGNNAME, "Campaign 3");

  std::string line, script;
  ASSERT_EQ(CAMPAIGNCATALOGEDITREAD(2, 5, -1, line, script), -1);
  EXPECT_EQ(line, editedMission(2, 5));
  EXPECT_EQ(script, "rule text");
  // The fourth argument chooses the source: -1 reads the player's record and 0 the catalog's own
  // line, which comes with an empty script even though an edited one exists.
  ASSERT_EQ(CAMPAIGNCATALOGEDITREAD(2, 5, 0, line, script), -1);
  EXPECT_EQ(line, TESTCATALOGMISSIONLINE(2, 5));
  EXPECT_EQ(script, "");
  EXPECT_EQ(CAMPAIGNCATALOGEDITREAD(9, 5, -1, line, script), 0);
}

TEST_F(PlayerEdition, SaveRefusals) {
  struct Case { const char* what; int64_t faction, mission; std::string line, script; };
  const Case cases[] = {
      {"a profile with a script", 1, -1, TESTCATALOGPROFILELINE(1), "script"},
      {"another key", 1, 4, swapped(TESTCATALOGMISSIONLINE(1, 4), "f1-m4", "f1-mX"), ""},
      {"a script of 32,769 bytes", 1, 4, TESTCATALOGMISSIONLINE(1, 4), std::string(32769, 's')},
      {"an invalid slot", 9, 4, TESTCATALOGMISSIONLINE(1, 4), ""},
      {"a line that breaks the format", 1, 4, TESTCATALOGMISSIONLINE(1, 4) + "|extra", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(CAMPAIGNCATALOGEDITSAVE(c.faction, c.mission, c.line, c.script), 0);
    // A refused draft must not leave a record at its path, since a later read would take it for a
    // saved edit.
    EXPECT_FALSE(std::filesystem::exists(CAMPAIGNEDITPATH(c.faction, c.mission)));
  }
  // No other file may be left behind either, such as a temporary one. The folder may be missing
  // altogether, because nothing was saved in this test.
  EXPECT_TRUE(!std::filesystem::exists("build") || std::filesystem::is_empty("build"));
}

// A save that fails for a reason outside the draft says that reason, and the
// earlier record stays; the draft's own faults say nothing here (the editor
// points the player at the fields).
TEST_F(PlayerEdition, FailuresOutsideTheDraftSayWhy) {
  const std::string path = CAMPAIGNEDITPATH(0, 9);
  ASSERT_EQ(CAMPAIGNCATALOGEDITSAVE(0, 9, editedMission(0, 9), "first"), -1);
  const std::string first = readFile(path);
  // Filled with old text so that the next check proves the save clears the message, and does not
  // merely leave it untouched.
  std::string message = "left over";
  EXPECT_EQ(CAMPAIGNCATALOGEDITSAVE(0, 9, editedMission(0, 9) + "|extra", "", &message), 0);
  EXPECT_EQ(message, "");
  // Makes the write step report a full disk and lets the other steps run normally. The hook stays
  // set for every later save, so it is taken out right after this one; the check in between is an
  // EXPECT, which does not leave the test early.
  ATOMICFILESETFAULTHOOK([](ATOMICFILESTEP step) { return step == ATOMICFILESTEP::WRITE ? ENOSPC : 0; });
  EXPECT_EQ(CAMPAIGNCATALOGEDITSAVE(0, 9, editedMission(0, 9), "second", &message), 0);
  ATOMICFILESETFAULTHOOK(nullptr);
  EXPECT_EQ(message, "Could not write " + path + ": No space left on device.");
  // The earlier record must survive a failed write whole, so the new bytes may not go straight
  // into the existing file.
  EXPECT_EQ(readFile(path), first);
  // A file where the player folder should be.
  std::filesystem::remove_all("build");
  writeFile("build", "not a folder");
  EXPECT_EQ(CAMPAIGNCATALOGEDITSAVE(0, 9, editedMission(0, 9), "second", &message), 0);
  EXPECT_EQ(message, "Could not save " + path + ": a file stands where a folder should be.");
  EXPECT_EQ(readFile("build"), "not a folder");
  // Clears this obstacle away, so that the next failure has one cause only, the absent catalog.
  std::filesystem::remove("build");
  // No campaign content to check the draft against.
  std::filesystem::remove(CONTENTLIBRARYCAMPAIGNCATALOGPATH());
  // The catalog is already in memory, so deleting its file is not enough; the reset forces the
  // next save to load it again and fail.
  CAMPAIGNCATALOGRESETFORTESTS();
  EXPECT_EQ(CAMPAIGNCATALOGEDITSAVE(0, 9, editedMission(0, 9), "second", &message), 0);
  EXPECT_EQ(message, "The campaign content could not be loaded, so nothing was saved.");
}

TEST_F(PlayerEdition, BackupRules) {
  const std::string path = CAMPAIGNEDITPATH(0, 9);
  const std::string first = editedMission(0, 9) + "\nfirst";
  // The first save finds no older file, so there is nothing to back up and no ".bak" may appear.
  ASSERT_EQ(CAMPAIGNCATALOGEDITSAVE(0, 9, editedMission(0, 9), "first"), -1);
  EXPECT_FALSE(std::filesystem::exists(path + ".bak"));
  ASSERT_EQ(CAMPAIGNCATALOGEDITSAVE(0, 9, editedMission(0, 9), "second"), -1);
  EXPECT_EQ(readFile(path + ".bak"), first) << "a valid older file becomes the backup";
  // An invalid file in its place is replaced and never becomes the backup.
  writeFile(path, "not a record");
  ASSERT_EQ(CAMPAIGNCATALOGEDITSAVE(0, 9, editedMission(0, 9), "third"), -1);
  EXPECT_EQ(readFile(path), editedMission(0, 9) + "\nthird");
  // The backup still holds the first script. Had the broken file been copied over it, the last
  // good record would be gone.
  EXPECT_EQ(readFile(path + ".bak"), first);
  for (const auto& entry : std::filesystem::directory_iterator("build"))
    EXPECT_EQ(entry.path().string().find(".tmp"), std::string::npos) << entry.path();
  // With the main file broken, the backup is read.
  writeFile(path, "broken");
  // Drops cached records so that the script is read from disk. The main file is broken, so the
  // answer is the backup's "first" and not "third", which was never backed up.
  CAMPAIGNCATALOGUSEPLAYEREDITION(-1);
  std::string script;
  ASSERT_EQ(CAMPAIGNCATALOGPLAYERSCRIPT(0, 9, script), -1);
  EXPECT_EQ(script, "first");
  // What a save killed on the way left beside the file goes with the next one.
  const std::string killed = ATOMICFILEOWNTEMPORARYNAME(path, 0xabc123);
  writeFile(killed, "killed half-way");
  // A player's own file named like a temporary is no save's, and stays.
  writeFile(path + ".tmp-abc123", "the player's own");
  // One save checks three things: the killed save's file is removed, the player's file is kept,
  // and the broken main file is replaced.
  ASSERT_EQ(CAMPAIGNCATALOGEDITSAVE(0, 9, editedMission(0, 9), "fourth"), -1);
  EXPECT_FALSE(std::filesystem::exists(killed));
  EXPECT_EQ(readFile(path + ".tmp-abc123"), "the player's own");
  EXPECT_EQ(readFile(path), editedMission(0, 9) + "\nfourth");
}

TEST_F(PlayerEdition, CachesAreReadAgainOnlyAfterAReset) {
  CAMPAIGNCATALOGUSEPLAYEREDITION(-1);
  ASSERT_EQ(CAMPAIGNCATALOGEDITSAVE(1, 3, editedMission(1, 3), ""), -1);
  CAMPAIGNMISSIONDEFINITION definition;
  ASSERT_EQ(CAMPAIGNCATALOGGETPRODUCTIONMISSION(1, 3, definition), -1);
  EXPECT_EQ(definition.TITLE, "Edited");
  // Written straight to disk, past the save function, so the cache gets no notice of the change.
  writeFile(CAMPAIGNEDITPATH(1, 3), swapped(TESTCATALOGMISSIONLINE(1, 3), "Mission 1-3", "Changed on disk") + "\n");
  ASSERT_EQ(CAMPAIGNCATALOGGETPRODUCTIONMISSION(1, 3, definition), -1);
  EXPECT_EQ(definition.TITLE, "Edited") << "the cache holds until a reset";
  // The edition is already on, but calling this again still counts as a reset and drops the cached
  // records.
  CAMPAIGNCATALOGUSEPLAYEREDITION(-1);
  ASSERT_EQ(CAMPAIGNCATALOGGETPRODUCTIONMISSION(1, 3, definition), -1);
  EXPECT_EQ(definition.TITLE, "Changed on disk");
}

TEST_F(PlayerEdition, RulesKey) {
  EXPECT_EQ(CAMPAIGNCATALOGPLAYERRULESKEY(0), "");
  // The line is the catalog's own and only the script is new, which is enough to give the faction
  // a key.
  ASSERT_EQ(CAMPAIGNCATALOGEDITSAVE(3, 0, TESTCATALOGMISSIONLINE(3, 0), "abc"), -1);
  EXPECT_EQ(CAMPAIGNCATALOGPLAYERRULESKEY(3), "") << "the edition is off";
  CAMPAIGNCATALOGUSEPLAYEREDITION(-1);
  EXPECT_EQ(CAMPAIGNCATALOGPLAYERRULESKEY(3), "_CE2401AE");
  EXPECT_EQ(CAMPAIGNCATALOGPLAYERRULESKEY(4), "") << "no edited scripts";
  EXPECT_EQ(CAMPAIGNCATALOGPLAYERRULESKEY(9), "");
  // An edited record without a script leaves the key as it was.
  ASSERT_EQ(CAMPAIGNCATALOGEDITSAVE(3, 1, editedMission(3, 1), ""), -1);
  // The key follows the scripts and not the lines, so changing a title does not alter it.
  EXPECT_EQ(CAMPAIGNCATALOGPLAYERRULESKEY(3), "_CE2401AE");
  ASSERT_EQ(CAMPAIGNCATALOGEDITSAVE(3, 2, TESTCATALOGMISSIONLINE(3, 2), "abc"), -1);
  // The second script has the same text as the first, yet the key changes: another mission with a
  // script counts, not only new wording. The length stays at 9, an underscore and eight digits,
  // however many scripts go into it.
  EXPECT_NE(CAMPAIGNCATALOGPLAYERRULESKEY(3), "_CE2401AE");
  EXPECT_EQ(CAMPAIGNCATALOGPLAYERRULESKEY(3).size(), 9u);
}
