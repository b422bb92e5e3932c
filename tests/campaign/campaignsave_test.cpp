/*
 * Checks that a campaign save survives the trip to disk and back, and that damaged, out-of-range
 * or half-written saves are refused without losing the old one. Each test calls play() to build a
 * campaign, its match and a running mission, then saves, spoils or loads them and compares the
 * result. Save bytes come by two routes: the program's own encoder, and layoutSave(), which lays
 * out the fields by hand so that offsets and older versions can be tested apart from it. The
 * campaign calls answer -1 for success and 0 for refusal. A backup sits at the save's path plus
 * ".bak".
 */
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <random>
#include <memory>
#include <string>
#include <vector>

#include "campaign/campaignfleet.h"
#include "campaign/campaignsave.h"
#include "campaign/missionevents.h"
#include "common/atomicfile.h"
#include "missionbuild.h"
#include "rules/gamestate.h"
#include "ships/session.h"

namespace {

// A save written from the layout table, for any version 3..7, independent of
// the save writer: callsign, faction (from 6), the campaign fields, the
// mission block without the fields the version lacks, the session bytes and
// their checksum.
struct LayoutWriter {
  std::vector<uint8_t> out;
  // Four bytes, low byte first. The cast wraps negatives into two's complement, so -1 becomes FF
  // FF FF FF and 24 becomes 18 00 00 00.
  void i32(int64_t v) {
    const uint32_t u = static_cast<uint32_t>(v);
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(u >> (8 * i)));
  }
  // One length byte, then the characters with no terminator. The length is cut to 8 bits, so a
  // text must stay within 255 bytes; the longest used here is 192.
  void text(const std::string& t) {
    out.push_back(static_cast<uint8_t>(t.size()));
    out.insert(out.end(), t.begin(), t.end());
  }
};

// Appends the fields in the order the reader takes them. Nothing in the bytes marks where a field
// begins, so one put in or left out moves all that follow. The mission block is written as not
// captured, and the refusal rows further down start from that state and patch single fields. The
// session must already be encoded.
std::vector<uint8_t> layoutSave(int version, const CAMPAIGNSTATE& c, const std::vector<uint8_t>& session,
                                const std::string& dialogue = "") {
  LayoutWriter w;
  for (char ch : std::string("VDC1")) w.out.push_back(static_cast<uint8_t>(ch));
  w.out.push_back(static_cast<uint8_t>(version));
  w.text(c.CALLSIGN);
  // Versions 3 to 5 go straight from the callsign to the current mission, which puts the campaign
  // fields four bytes nearer the start than in version 6.
  if (version >= 6) w.i32(c.FACTION);
  w.i32(c.CURRENTMISSION);
  w.i32(c.CHECKPOINTMISSION);
  w.i32(c.RANKTIER);
  for (int64_t v : c.MISSIONDONE) w.i32(v);
  for (int64_t v : c.FLAGS) w.i32(v);
  for (int64_t v : c.COUNTERS) w.i32(v);
  for (int64_t v : c.OBJECTIVES) w.i32(v);
  w.i32(0);   // not captured
  w.i32(-1);  // no mission
  // The objective count. It has to be 0 while the block is not captured; the reader refuses a 1
  // here.
  w.i32(0);
  // 7 rather than 0, so that a reader that skips or misplaces these values is noticed: the version
  // test expects PROGRESS[3] to come back as 7.
  for (int i = 0; i < 4; ++i) w.i32(7);  // progress
  // The evidence values, one per objective. Versions 3 and 4 lack them, and the reader must then
  // supply 0.
  if (version >= 5)
    for (int i = 0; i < 4; ++i) w.i32(0);
  // One fired mark per script rule, then the count of actions run.
  for (int i = 0; i < 64; ++i) w.i32(0);
  w.i32(0);
  w.text(dialogue);
  // Unlocked controls, marker count, script complete, script failed, active, succeeded and failed,
  // in that order: 28 bytes.
  for (int i = 0; i < 7; ++i) w.i32(0);
  // The twelve performance counters with damage last, then the briefing acknowledgement: 52 bytes
  // that version 3 lacks.
  if (version >= 4) {
    for (int i = 0; i < 12; ++i) w.i32(0);
    w.i32(0);
  }
  // The design id, the last field before the session length.
  if (version >= 7) w.i32(0);
  w.i32(static_cast<int64_t>(session.size()));
  w.out.insert(w.out.end(), session.begin(), session.end());
  // Taken over the session bytes alone, so the fields before them can be patched without making
  // the checksum wrong. The refusal rows depend on this.
  w.i32(CAMPAIGNSAVECHECKSUM(session.data(), session.size()));
  return w.out;
}

// Every field of the campaign record and of the mission block.
void expectSameCampaign(const CAMPAIGNSTATE& a, const CAMPAIGNSTATE& b) {
  EXPECT_EQ(a.FACTION, b.FACTION);
  EXPECT_EQ(a.CALLSIGN, b.CALLSIGN);
  EXPECT_EQ(a.CURRENTMISSION, b.CURRENTMISSION);
  EXPECT_EQ(a.CHECKPOINTMISSION, b.CHECKPOINTMISSION);
  EXPECT_EQ(a.RANKTIER, b.RANKTIER);
  for (int i = 0; i < 24; ++i) EXPECT_EQ(a.MISSIONDONE[i], b.MISSIONDONE[i]) << "mission done " << i;
  for (int i = 0; i < CAMPAIGNFLAGCOUNT; ++i) EXPECT_EQ(a.FLAGS[i], b.FLAGS[i]) << "flag " << i;
  for (int i = 0; i < CAMPAIGNCOUNTERCOUNT; ++i) EXPECT_EQ(a.COUNTERS[i], b.COUNTERS[i]) << "counter " << i;
  for (int i = 0; i < CAMPAIGNOBJECTIVESTATECOUNT; ++i) EXPECT_EQ(a.OBJECTIVES[i], b.OBJECTIVES[i]) << "objective " << i;
}

// Compares whole arrays, including the slots past OBJECTIVECOUNT, so entries the mission does not
// use must survive a save as well.
void expectSameMissionState(const CAMPAIGNMISSIONPERSISTEDSTATE& a, const CAMPAIGNMISSIONPERSISTEDSTATE& b) {
  EXPECT_EQ(a.CAPTURED, b.CAPTURED);
  EXPECT_EQ(a.MISSION, b.MISSION);
  EXPECT_EQ(a.OBJECTIVECOUNT, b.OBJECTIVECOUNT);
  for (int i = 0; i < CAMPAIGNMISSIONMAXOBJECTIVES; ++i) {
    EXPECT_EQ(a.PROGRESS[i], b.PROGRESS[i]) << "progress " << i;
    EXPECT_EQ(a.EVIDENCE[i], b.EVIDENCE[i]) << "evidence " << i;
  }
  for (int i = 0; i < MISSIONSCRIPTMAXRULES; ++i) EXPECT_EQ(a.FIRED[i], b.FIRED[i]) << "fired " << i;
  EXPECT_EQ(a.ACTIONSRUN, b.ACTIONSRUN);
  EXPECT_EQ(a.DIALOGUE, b.DIALOGUE);
  EXPECT_EQ(a.UNLOCKEDCONTROLS, b.UNLOCKEDCONTROLS);
  EXPECT_EQ(a.MARKERCOUNT, b.MARKERCOUNT);
  EXPECT_EQ(a.SCRIPTCOMPLETE, b.SCRIPTCOMPLETE);
  EXPECT_EQ(a.SCRIPTFAILED, b.SCRIPTFAILED);
  EXPECT_EQ(a.ACTIVE, b.ACTIVE);
  EXPECT_EQ(a.SUCCEEDED, b.SUCCEEDED);
  EXPECT_EQ(a.FAILED, b.FAILED);
  const CAMPAIGNMISSIONPERFORMANCE& p = a.PERFORMANCE;
  const CAMPAIGNMISSIONPERFORMANCE& q = b.PERFORMANCE;
  // Both arrays list the counters in the same order, so the index in a failure message tells which
  // one differs: 0 is ACCEPTED, 11 is DAMAGE. A counter added to the record needs the same place
  // in both arrays and a higher loop bound.
  const int64_t left[] = {p.ACCEPTED, p.MOVES, p.TURNCHANGES, p.ALLOCATIONS, p.SCANSTAGES, p.HAILS,
                          p.CHOICES,  p.TOWS,  p.TRANSFERS,   p.REPAIRS,     p.DOCKS,      p.DAMAGE};
  const int64_t right[] = {q.ACCEPTED, q.MOVES, q.TURNCHANGES, q.ALLOCATIONS, q.SCANSTAGES, q.HAILS,
                           q.CHOICES,  q.TOWS,  q.TRANSFERS,   q.REPAIRS,     q.DOCKS,      q.DAMAGE};
  for (int i = 0; i < 12; ++i) EXPECT_EQ(left[i], right[i]) << "performance counter " << i;
  EXPECT_EQ(a.BRIEFINGACKNOWLEDGED, b.BRIEFINGACKNOWLEDGED);
  EXPECT_EQ(a.DESIGNID, b.DESIGNID);
}

// The campaign, match and runtime belong together: play() fills them for one faction and mission,
// and a save takes all three. A test that changes one of them by hand changes what the next save
// holds.
class CampaignSaveTest : public MissionBuildTest {
 protected:
  CAMPAIGNSTATE campaign;
  std::unique_ptr<GAMESTATE> game = std::make_unique<GAMESTATE>();
  CAMPAIGNMISSIONRUNTIME runtime;
  // Relative to the working directory. The build folder must not exist when a test starts:
  // SaveRefusals checks that a refused save does not create it.
  const std::string path = "build/vardane_campaign.vdc";

  void SetUp() override {
    MissionBuildTest::SetUp();
    installCatalog();
  }
  // Faction f at mission m, built, set up and started.
  void play(int64_t f, int64_t m, const std::string& callsign = "Tester") {
    // The order matters. The mission numbers are set after the campaign is initialized, the
    // runtime is made from that campaign, and the fleet needs the runtime's FLEETCOUNT. A failed
    // ASSERT returns from play() only; the calling test goes on with whatever was set up so far.
    ASSERT_EQ(CAMPAIGNINITIALIZE(campaign, callsign, f), -1);
    campaign.CURRENTMISSION = m;
    campaign.CHECKPOINTMISSION = m;
    ASSERT_EQ(CAMPAIGNMISSIONINITIALIZE(runtime, campaign, m), -1);
    ASSERT_TRUE(GAMEINITIALIZECAMPAIGNFLEET(*game, runtime.FLEETCOUNT, m, f, true));
    // Takes the events of the mission's start. They are dropped here, as the tests look only at
    // the state left behind.
    GAMEEVENTBATCH batch;
    ASSERT_EQ(CAMPAIGNMISSIONSTART(runtime, campaign, batch), -1);
  }
  std::vector<uint8_t> session() const {
    std::vector<uint8_t> bytes;
    // EXPECT and not ASSERT, because the ASSERT macros return without a value and so compile only
    // in void functions.
    EXPECT_TRUE(SESSIONENCODE(*game, bytes));
    return bytes;
  }
  std::vector<uint8_t> bytesOf(const std::string& file) {
    const std::string text = readFile(file);
    return std::vector<uint8_t>(text.begin(), text.end());
  }
  void writeBytes(const std::string& file, const std::vector<uint8_t>& bytes) {
    writeFile(file, std::string(bytes.begin(), bytes.end()));
  }
};

}  // namespace

TEST_F(CampaignSaveTest, SavesAndLoadsTheRunningMission) {
  // 24 characters is the longest callsign a save carries; SaveRefusals shows 25 being refused.
  play(3, 12, std::string(24, 'c'));
  {
    // The same trip first in memory, one stage at a time, so that a failure points at the capture,
    // the validity check, the encoder or the decoder before any file is involved.
    CAMPAIGNMISSIONPERSISTEDSTATE captured;
    ASSERT_EQ(CAMPAIGNMISSIONCAPTURESTATE(runtime, campaign, captured), -1);
    std::vector<uint8_t> bytes;
    ASSERT_EQ(CAMPAIGNSAVESTATEISVALID(campaign), -1);
    ASSERT_EQ(CAMPAIGNSAVEENCODE(campaign, *game, captured, bytes), -1);
    CAMPAIGNSTATE back;
    auto backGame = std::make_unique<GAMESTATE>();
    CAMPAIGNMISSIONPERSISTEDSTATE backState;
    ASSERT_EQ(CAMPAIGNSAVEDECODE(bytes.data(), bytes.size(), back, *backGame, backState), -1) << "reads back";
  }
  runtime.PROGRESS[3] = 2;  // the fleet objective
  runtime.PERFORMANCE.MOVES = 5;
  // The running mission's own counts may pass what a save carries; the
  // capture bounds them, so the save still loads.
  runtime.SCRIPTSTATE.ACTIONSRUN = 40;
  runtime.SCRIPTSTATE.UNLOCKEDCONTROLS = 4;
  ASSERT_EQ(CAMPAIGNSAVERUNTIME(campaign, *game, runtime, path), -1);
  ASSERT_TRUE(std::filesystem::exists(path));
  CAMPAIGNSTATE loaded;
  auto loadedGame = std::make_unique<GAMESTATE>();
  CAMPAIGNMISSIONRUNTIME loadedRuntime;
  ASSERT_EQ(CAMPAIGNLOADRUNTIME(loaded, *loadedGame, loadedRuntime, path), -1);
  EXPECT_EQ(loaded.CALLSIGN, std::string(24, 'c'));
  EXPECT_EQ(loaded.FACTION, 3);
  EXPECT_EQ(loaded.CURRENTMISSION, 12);
  for (int i = 0; i < 32; ++i) EXPECT_EQ(loaded.OBJECTIVES[i], campaign.OBJECTIVES[i]);
  EXPECT_EQ(loadedRuntime.PROGRESS[3], 2);
  EXPECT_EQ(loadedRuntime.PERFORMANCE.MOVES, 5);
  EXPECT_EQ(loadedRuntime.ACTIVE, -1);
  // 40 was cut to the most a save carries, 32, and below it the 4 in UNLOCKEDCONTROLS became the
  // truth value -1.
  EXPECT_EQ(loadedRuntime.SCRIPTSTATE.ACTIONSRUN, 32);
  EXPECT_EQ(loadedRuntime.SCRIPTSTATE.UNLOCKEDCONTROLS, -1);
  // The match is compared through its encoded bytes, so a difference in anything the session
  // encoder writes fails the test.
  std::vector<uint8_t> before, after;
  ASSERT_TRUE(SESSIONENCODE(*game, before));
  ASSERT_TRUE(SESSIONENCODE(*loadedGame, after));
  EXPECT_EQ(before, after);
}

// The mission's outcome flags are truths, -1 or 0: a save that holds any
// other value in one of them is refused whole, not read up to it.
TEST_F(CampaignSaveTest, AnOutcomeFlagThatIsNoTruthRefusesTheSave) {
  play(3, 12);
  CAMPAIGNMISSIONPERSISTEDSTATE captured;
  ASSERT_EQ(CAMPAIGNMISSIONCAPTURESTATE(runtime, campaign, captured), -1);
  // A pointer to member lets one loop spoil a different flag in each row while the rest of the
  // captured state stays as it was.
  struct Case { const char* what; int64_t CAMPAIGNMISSIONPERSISTEDSTATE::*flag; };
  const Case cases[] = {
      {"script complete", &CAMPAIGNMISSIONPERSISTEDSTATE::SCRIPTCOMPLETE},
      {"script failed", &CAMPAIGNMISSIONPERSISTEDSTATE::SCRIPTFAILED},
      {"active", &CAMPAIGNMISSIONPERSISTEDSTATE::ACTIVE},
      {"succeeded", &CAMPAIGNMISSIONPERSISTEDSTATE::SUCCEEDED},
      {"failed", &CAMPAIGNMISSIONPERSISTEDSTATE::FAILED},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (const int64_t value : {int64_t{-1}, int64_t{0}, int64_t{1}}) {
      SCOPED_TRACE(value);
      CAMPAIGNMISSIONPERSISTEDSTATE spoiled = captured;
      spoiled.*c.flag = value;
      std::vector<uint8_t> bytes;
      // The encoder writes the 1 as given and still answers -1. Refusing it is the reader's part,
      // which the decode below checks: -1 and 0 load, 1 does not.
      ASSERT_EQ(CAMPAIGNSAVEENCODE(campaign, *game, spoiled, bytes), -1);
      CAMPAIGNSTATE back;
      auto backGame = std::make_unique<GAMESTATE>();
      CAMPAIGNMISSIONPERSISTEDSTATE backState;
      EXPECT_EQ(CAMPAIGNSAVEDECODE(bytes.data(), bytes.size(), back, *backGame, backState), value == 1 ? 0 : -1);
    }
  }
}

TEST_F(CampaignSaveTest, SaveRefusals) {
  play(0, 3);
  campaign.CALLSIGN = std::string(25, 'c');
  // Filled beforehand to show that a refusal clears the old text even when it has no message of
  // its own to give.
  std::string message = "left over";
  EXPECT_EQ(CAMPAIGNSAVERUNTIME(campaign, *game, runtime, path, &message), 0);
  EXPECT_EQ(message, "") << "the campaign's own fault is for the caller to word";
  EXPECT_FALSE(std::filesystem::exists("build")) << "refused before any file exists";
  // The encoder refuses on its own: a callsign no save carries, and a
  // dialogue line one past the longest.
  CAMPAIGNMISSIONPERSISTEDSTATE captured;
  ASSERT_EQ(CAMPAIGNMISSIONCAPTURESTATE(runtime, campaign, captured), -1);
  std::vector<uint8_t> bytes;
  EXPECT_EQ(CAMPAIGNSAVEENCODE(campaign, *game, captured, bytes), 0) << "a callsign of 25";
  // Put right before the dialogue cases, so that each refusal has a single cause.
  campaign.CALLSIGN = "Tester";
  captured.DIALOGUE = std::string(MISSIONSCRIPTMAXTEXT + 1, 'd');
  EXPECT_EQ(CAMPAIGNSAVEENCODE(campaign, *game, captured, bytes), 0) << "a dialogue past the longest";
  captured.DIALOGUE = std::string(MISSIONSCRIPTMAXTEXT, 'd');
  EXPECT_EQ(CAMPAIGNSAVEENCODE(campaign, *game, captured, bytes), -1) << "the longest dialogue";
  // An empty path is refused for saving and, below, for loading.
  EXPECT_EQ(CAMPAIGNSAVE(campaign, *game, ""), 0);
  CAMPAIGNSTATE loaded;
  auto loadedGame = std::make_unique<GAMESTATE>();
  CAMPAIGNMISSIONRUNTIME loadedRuntime;
  EXPECT_EQ(CAMPAIGNLOADRUNTIME(loaded, *loadedGame, loadedRuntime, ""), 0);
  EXPECT_EQ(CAMPAIGNSAVE(campaign, *game, "elsewhere/save.vdc", &message), 0) << "only a missing build folder is made";
  EXPECT_EQ(message, "Could not save elsewhere/save.vdc: its folder is missing.");
  EXPECT_FALSE(std::filesystem::exists("elsewhere"));
  // A file where the build folder should be is named as what it is.
  { std::ofstream("build") << "not a folder"; }
  EXPECT_EQ(CAMPAIGNSAVE(campaign, *game, path, &message), 0);
  EXPECT_EQ(message, "Could not save " + path + ": a file stands where a folder should be.");
  EXPECT_EQ(readFile("build"), "not a folder");
  // With the plain file gone, the same call that was just refused has to succeed and create the
  // folder.
  std::filesystem::remove("build");
  EXPECT_EQ(CAMPAIGNSAVE(campaign, *game, path, &message), -1) << "a missing build folder is made";
  EXPECT_TRUE(std::filesystem::is_directory("build"));
}

// A folder that cannot hold the save is refused in the campaign's own words,
// naming the cause, and nothing is written anywhere.
TEST_F(CampaignSaveTest, AFolderThatCannotHoldTheSaveIsNamed) {
  play(0, 3);
  struct Case {
    const char* what;
    const char* file;  // a plain file made first, or nullptr
    std::string path;
    std::string message;
  };
  const Case cases[] = {
      {"a missing folder", nullptr, "elsewhere/save.vdc", "Could not save elsewhere/save.vdc: its folder is missing."},
      {"a file at the folder's name", "elsewhere", "elsewhere/save.vdc",
       "Could not save elsewhere/save.vdc: a file stands where a folder should be."},
      {"a file further up", "notes", "notes/campaign/save.vdc",
       "Could not save notes/campaign/save.vdc: a file stands where a folder should be."},
  };
  // Lists the top level of the working directory. The names are sorted because directory_iterator
  // gives no fixed order, and two listings are compared as vectors.
  const auto listing = [] {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(".")) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Taken before the row's plain file is made. That file is removed again before the second
    // listing, so any extra name there was left by the refused save.
    const std::vector<std::string> before = listing();
    // The stream is a temporary that closes at the end of the statement, so the text is on disk
    // before the save is tried.
    if (c.file != nullptr) std::ofstream(c.file) << "kept";
    std::string message;
    EXPECT_EQ(CAMPAIGNSAVERUNTIME(campaign, *game, runtime, c.path, &message), 0);
    EXPECT_EQ(message, c.message);
    if (c.file != nullptr) {
      EXPECT_EQ(readFile(c.file), "kept");
      std::filesystem::remove(c.file);
    }
    EXPECT_EQ(listing(), before) << "nothing written beside the save";
  }
}

TEST_F(CampaignSaveTest, BadFilesFallBackToTheBackup) {
  play(0, 3);
  ASSERT_EQ(CAMPAIGNSAVERUNTIME(campaign, *game, runtime, path), -1);
  const std::vector<uint8_t> good = bytesOf(path);
  // A single save leaves no backup of an earlier one, so the good file is copied into that place
  // by hand.
  std::filesystem::copy_file(path, path + ".bak", std::filesystem::copy_options::overwrite_existing);
  campaign.RANKTIER = 3;  // the main file will differ from the backup
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
  };
  // Bytes 0 to 3 are the magic, byte 4 the version, byte 5 the callsign's length and byte 6 its
  // first letter. The last four bytes are the checksum, so size - 10 falls on the sixth byte from
  // the end of the session.
  std::vector<uint8_t> magic = good, v2 = good, v8 = good, sessionByte = good, callsignByte = good;
  magic[0] = 'X';
  v2[4] = 2;
  v8[4] = 8;
  sessionByte[good.size() - 10] ^= 1;
  callsignByte[6] = 'Z';
  const Case bad[] = {{"4 bytes", std::vector<uint8_t>(good.begin(), good.begin() + 4)},
                      {"wrong magic", magic},
                      {"version 2", v2},
                      {"version 8", v8},
                      {"a session byte changed", sessionByte}};
  for (const Case& c : bad) {
    SCOPED_TRACE(c.what);
    // Written directly and not through a save, which would move the spoiled file's predecessor
    // into the backup.
    writeBytes(path, c.bytes);
    CAMPAIGNSTATE loaded;
    auto loadedGame = std::make_unique<GAMESTATE>();
    EXPECT_EQ(CAMPAIGNLOAD(loaded, *loadedGame, path), -1) << "the backup loads";
    // Without a backup the same bad file has nothing to fall back on, so the load must fail and
    // leave the caller's record alone. The 4 set below shows whether it was touched.
    std::filesystem::remove(path + ".bak");
    CAMPAIGNSTATE untouched;
    untouched.RANKTIER = 4;
    EXPECT_EQ(CAMPAIGNLOAD(untouched, *loadedGame, path), 0);
    EXPECT_EQ(untouched.RANKTIER, 4) << "nothing changed";
    // Puts the good backup back for the next row.
    writeBytes(path + ".bak", good);
  }
  writeBytes(path, callsignByte);
  // Removed so that the load can only come from the changed main file; the backup would have given
  // "Tester".
  std::filesystem::remove(path + ".bak");
  CAMPAIGNSTATE loaded;
  auto loadedGame = std::make_unique<GAMESTATE>();
  ASSERT_EQ(CAMPAIGNLOAD(loaded, *loadedGame, path), -1) << "the checksum covers only the session";
  EXPECT_EQ(loaded.CALLSIGN, "Zester");
}

TEST_F(CampaignSaveTest, OlderVersionsFromTheLayoutTable) {
  play(0, 3);
  const std::vector<uint8_t> s = session();
  for (int version = 3; version <= 7; ++version) {
    SCOPED_TRACE("version " + std::to_string(version));
    // The campaign has faction 0, so one set of expectations fits all five versions, whether a
    // field was read as 0 or was absent and filled in as 0.
    const std::vector<uint8_t> bytes = layoutSave(version, campaign, s, "Hello");
    CAMPAIGNSTATE loaded;
    auto loadedGame = std::make_unique<GAMESTATE>();
    CAMPAIGNMISSIONPERSISTEDSTATE state;
    ASSERT_EQ(CAMPAIGNSAVEDECODE(bytes.data(), bytes.size(), loaded, *loadedGame, state), -1);
    EXPECT_EQ(loaded.FACTION, 0);
    EXPECT_EQ(state.DIALOGUE, "Hello");
    EXPECT_EQ(state.PROGRESS[3], 7);
    EXPECT_EQ(state.EVIDENCE[0], 0);
    EXPECT_EQ(state.PERFORMANCE.DAMAGE, 0);
    EXPECT_EQ(state.BRIEFINGACKNOWLEDGED, 0);
    EXPECT_EQ(state.DESIGNID, 0);
    // Truncation at every offset is refused: each byte through the fixed
    // fields, then in strides through the session bytes.
    const size_t fixed = bytes.size() - s.size() - 4;
    for (size_t cut = 0; cut < bytes.size(); cut += (cut <= fixed ? 1 : 97)) {
      EXPECT_EQ(CAMPAIGNSAVEDECODE(bytes.data(), cut, loaded, *loadedGame, state), 0) << cut;
    }
  }
  // Field refusals in a version-7 layout, a row for every field the reader
  // checks; each value is one step past the field's range.
  struct Case {
    const char* what;
    size_t offset;  // from the end of the callsign
    int64_t value;
  };
  // Magic 4, version 1, callsign length 1, then the callsign itself: 12 for "Tester". Row offsets
  // count from here.
  const size_t head = 6 + campaign.CALLSIGN.size();
  // Four single fields take 16 bytes and the 24 missions done take 96, so the flags begin at 112.
  // The objective states begin at 496 and take 32 * 4 = 128 bytes, which ends the campaign fields
  // at 624. A change to the number of flags, counters or objectives moves this and the offsets
  // after it.
  const size_t block = 624;  // the mission block
  // 12 for captured, mission and count, 16 for progress, 16 for evidence, 256 for fired marks, 4
  // for actions run, 1 for the dialogue's length and 28 for the seven fields after it make 333.
  // This holds only while the dialogue is empty.
  const size_t performance = block + 333;
  // The rows show the accepted ranges by their first bad value. The campaign's mission runs from 0
  // to 24, but the block's mission from -1 to 23. Fields holding a truth get a 1, since only 0 and
  // -1 pass. Two rows test a pair of fields: a captured block must name a mission, and one not
  // captured must have no objectives.
  const Case cases[] = {{"faction -1", 0, -1},
                        {"faction 9", 0, 9},
                        {"current mission -1", 4, -1},
                        {"current mission 25", 4, 25},
                        {"checkpoint -1", 8, -1},
                        {"checkpoint 25", 8, 25},
                        {"rank tier -1", 12, -1},
                        {"rank tier 6", 12, 6},
                        {"first mission done 1", 16, 1},
                        {"last mission done 1", 16 + 23 * 4, 1},
                        {"first objective state -1", 496, -1},
                        {"last objective state 4", 496 + 31 * 4, 4},
                        {"captured -1 with mission -1", block, -1},
                        {"captured 2", block, 2},
                        {"mission -2", block + 4, -2},
                        {"mission 24", block + 4, 24},
                        {"captured 0 with one objective", block + 8, 1},
                        {"objective count -1", block + 8, -1},
                        {"negative progress", block + 12, -1},
                        {"last progress negative", block + 24, -1},
                        {"evidence -1", block + 28, -1},
                        {"evidence 32", block + 28, 32},
                        {"last evidence 32", block + 40, 32},
                        {"first rule fired 1", block + 44, 1},
                        {"last rule fired 1", block + 44 + 63 * 4, 1},
                        {"actions run -1", block + 300, -1},
                        {"actions run 33", block + 300, 33},
                        {"unlocked controls 1", block + 305, 1},
                        {"marker count -1", block + 309, -1},
                        {"marker count 65", block + 309, 65},
                        {"script complete 1", block + 313, 1},
                        {"script failed 1", block + 317, 1},
                        {"active 1", block + 321, 1},
                        {"succeeded 1", block + 325, 1},
                        {"failed 1", block + 329, 1},
                        {"first performance counter -1", performance, -1},
                        {"last performance counter -1", performance + 44, -1},
                        {"damage past the limit", performance + 44, CAMPAIGNMISSIONPERFORMANCELIMIT + 1},
                        {"briefing acknowledged 1", block + 381, 1},
                        {"design id -1", block + 385, -1}};
  {
    // The layout with no patch must load; otherwise the refusals below would prove nothing about
    // the patched field.
    const std::vector<uint8_t> bytes = layoutSave(7, campaign, s);
    CAMPAIGNSTATE loaded;
    auto loadedGame = std::make_unique<GAMESTATE>();
    CAMPAIGNMISSIONPERSISTEDSTATE state;
    ASSERT_EQ(CAMPAIGNSAVEDECODE(bytes.data(), bytes.size(), loaded, *loadedGame, state), -1) << "unchanged";
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<uint8_t> bytes = layoutSave(7, campaign, s);
    LayoutWriter w;
    w.i32(c.value);
    // Overwrites four bytes in place. The length of the save, the later offsets and the checksum
    // stay right, so the patched value is the only fault.
    std::copy(w.out.begin(), w.out.end(), bytes.begin() + static_cast<std::ptrdiff_t>(head + c.offset));
    CAMPAIGNSTATE loaded;
    // A mark to catch a reader that fills the caller's record as it goes. The rank tier lies at
    // offset 12, so such a reader would have overwritten it before reaching the faults in later
    // fields.
    loaded.RANKTIER = 4;
    auto loadedGame = std::make_unique<GAMESTATE>();
    CAMPAIGNMISSIONPERSISTEDSTATE state;
    EXPECT_EQ(CAMPAIGNSAVEDECODE(bytes.data(), bytes.size(), loaded, *loadedGame, state), 0);
    EXPECT_EQ(loaded.RANKTIER, 4) << "nothing changed";
  }
  // A captured mission block holds at most four objectives: four load, five
  // are refused.
  for (const auto& [count, loads] : {std::pair<int64_t, int64_t>{4, -1}, std::pair<int64_t, int64_t>{5, 0}}) {
    SCOPED_TRACE(testing::Message() << count << " objectives");
    std::vector<uint8_t> bytes = layoutSave(7, campaign, s);
    // The three fields are patched together because a captured block is accepted only with a
    // mission, here 3.
    for (const auto& [offset, value] : {std::pair<size_t, int64_t>{block, -1}, std::pair<size_t, int64_t>{block + 4, 3},
                                        std::pair<size_t, int64_t>{block + 8, count}}) {
      LayoutWriter w;
      w.i32(value);
      std::copy(w.out.begin(), w.out.end(), bytes.begin() + static_cast<std::ptrdiff_t>(head + offset));
    }
    CAMPAIGNSTATE loaded;
    auto loadedGame = std::make_unique<GAMESTATE>();
    CAMPAIGNMISSIONPERSISTEDSTATE state;
    EXPECT_EQ(CAMPAIGNSAVEDECODE(bytes.data(), bytes.size(), loaded, *loadedGame, state), loads);
    if (loads != 0) {
      EXPECT_EQ(state.OBJECTIVECOUNT, count);
    }
  }
  std::vector<uint8_t> dialogue = layoutSave(7, campaign, s, std::string(192, 'd'));
  CAMPAIGNSTATE loaded;
  auto loadedGame = std::make_unique<GAMESTATE>();
  CAMPAIGNMISSIONPERSISTEDSTATE state;
  ASSERT_EQ(CAMPAIGNSAVEDECODE(dialogue.data(), dialogue.size(), loaded, *loadedGame, state), -1) << "192 bytes";
  // The dialogue's length byte, 304 bytes into the block, just after the actions run. It is raised
  // by one while the text keeps its 192 characters.
  dialogue[head + block + 12 + 16 + 16 + 256 + 4] = 193;
  EXPECT_EQ(CAMPAIGNSAVEDECODE(dialogue.data(), dialogue.size(), loaded, *loadedGame, state), 0) << "193 bytes";
  // Session lengths 0, 8,388,609 and past the end.
  const size_t lengthAt = head + block + 389;
  // The last length is only one too many: it would draw the first checksum byte into the session
  // and leave three bytes where four are needed.
  for (const int64_t length : {int64_t{0}, int64_t{8388609}, static_cast<int64_t>(s.size()) + 1}) {
    std::vector<uint8_t> bytes = layoutSave(7, campaign, s);
    LayoutWriter w;
    w.i32(length);
    std::copy(w.out.begin(), w.out.end(), bytes.begin() + static_cast<std::ptrdiff_t>(lengthAt));
    EXPECT_EQ(CAMPAIGNSAVEDECODE(bytes.data(), bytes.size(), loaded, *loadedGame, state), 0) << length;
  }
}

TEST_F(CampaignSaveTest, BackupHoldsTheEarlierSave) {
  play(0, 3);
  ASSERT_EQ(CAMPAIGNSAVERUNTIME(campaign, *game, runtime, path), -1);
  const std::string first = readFile(path);
  // Makes the second save differ from the first, so the comparisons below can tell the main file
  // from its backup.
  runtime.PROGRESS[0] = 1;
  ASSERT_EQ(CAMPAIGNSAVERUNTIME(campaign, *game, runtime, path), -1);
  EXPECT_TRUE(readFile(path + ".bak") == first);
  EXPECT_TRUE(readFile(path) != first);
  for (const auto& entry : std::filesystem::directory_iterator("build"))
    EXPECT_EQ(entry.path().string().find(".tmp"), std::string::npos) << "no temporary file left";
  // What a save killed on the way left beside the file goes with the next one.
  const std::string killed = ATOMICFILEOWNTEMPORARYNAME(path, 0xabc123);
  writeFile(killed, "killed half-way");
  // A player's own file named like a temporary is no save's, and stays.
  writeFile(path + ".tmp-abc123", "the player's own");
  ASSERT_EQ(CAMPAIGNSAVERUNTIME(campaign, *game, runtime, path), -1);
  EXPECT_FALSE(std::filesystem::exists(killed));
  EXPECT_EQ(readFile(path + ".tmp-abc123"), "the player's own");
}

TEST_F(CampaignSaveTest, FinishedCampaignAndChangedDesign) {
  play(0, 3);
  // One past the last mission, 23: the campaign is over and there is no mission to restore.
  campaign.CURRENTMISSION = 24;
  campaign.CHECKPOINTMISSION = 24;
  ASSERT_EQ(CAMPAIGNSAVERUNTIME(campaign, *game, runtime, path), -1);
  CAMPAIGNSTATE loaded;
  auto loadedGame = std::make_unique<GAMESTATE>();
  CAMPAIGNMISSIONRUNTIME loadedRuntime;
  // A value left from before, so that the -1 expected after the load can only come from the reset.
  loadedRuntime.MISSION = 5;
  ASSERT_EQ(CAMPAIGNLOADRUNTIME(loaded, *loadedGame, loadedRuntime, path), -1);
  EXPECT_EQ(loadedRuntime.MISSION, -1) << "a reset runtime";

  // Mission 3 has a design: a save whose design id differs sets the match up
  // anew and restarts the mission.
  play(0, 3);
  // Progress and a moved object mark the saved state. If the load restored it, the progress would
  // be 1 and the object would still stand 33 further along.
  runtime.PROGRESS[0] = 1;
  game->WORLD.OBJECTS[0].X += 33;
  CAMPAIGNMISSIONPERSISTEDSTATE state;
  ASSERT_EQ(CAMPAIGNMISSIONCAPTURESTATE(runtime, campaign, state), -1);
  // Spoiled in the captured state and encoded by hand, because CAMPAIGNSAVERUNTIME captures the
  // state itself and would not take this one.
  state.DESIGNID = 12345;
  std::vector<uint8_t> bytes;
  ASSERT_EQ(CAMPAIGNSAVEENCODE(campaign, *game, state, bytes), -1);
  writeBytes(path, bytes);
  std::filesystem::remove(path + ".bak");
  ASSERT_EQ(CAMPAIGNLOADRUNTIME(loaded, *loadedGame, loadedRuntime, path), -1);
  EXPECT_EQ(loadedRuntime.PROGRESS[0], 0) << "restarted";
  // Taking the 33 off again gives the object's place in a newly built match, so setting up the
  // same mission and faction must place it the same way each time.
  EXPECT_EQ(loadedGame->WORLD.OBJECTS[0].X, game->WORLD.OBJECTS[0].X - 33) << "a fresh match";
}

// The step that failAt refuses. The hook receives only the step being tried, so the test passes
// its choice through this variable.
ATOMICFILESTEP failingStep = ATOMICFILESTEP::CREATE;
// A hook's answer is an error number, and 0 lets the step go ahead.
int failAt(ATOMICFILESTEP step) { return step == failingStep ? 28 : 0; }  // ENOSPC

// The shared writer's failures at each step leave the old save and its
// backup loading.
TEST_F(CampaignSaveTest, InjectedFailuresKeepTheOldSave) {
  play(0, 3);
  ASSERT_EQ(CAMPAIGNSAVERUNTIME(campaign, *game, runtime, path), -1);
  // Two saves are needed before the faults begin: the first makes the main file, and the second
  // turns it into the backup.
  runtime.PROGRESS[0] = 1;
  ASSERT_EQ(CAMPAIGNSAVERUNTIME(campaign, *game, runtime, path), -1);
  std::string main = readFile(path);
  // The save about to fail would hold other bytes than the main file, so an overwrite would be
  // seen.
  runtime.PROGRESS[0] = 0;
  for (const ATOMICFILESTEP step : {ATOMICFILESTEP::CREATE, ATOMICFILESTEP::WRITE, ATOMICFILESTEP::SYNC,
                                    ATOMICFILESTEP::CLOSE, ATOMICFILESTEP::LINK, ATOMICFILESTEP::RENAME}) {
    SCOPED_TRACE(static_cast<int>(step));
    failingStep = step;
    ATOMICFILESETFAULTHOOK(failAt);
    std::string message;
    const int64_t saved = CAMPAIGNSAVERUNTIME(campaign, *game, runtime, path, &message);
    // Taken off before any check, so that no later save runs with the fault still in place.
    ATOMICFILESETFAULTHOOK(nullptr);
    // A refused hard link is made up for by a copy of the old save.
    EXPECT_EQ(saved, step == ATOMICFILESTEP::LINK ? -1 : 0);
    // A failure says why, in full, naming the file.
    EXPECT_EQ(message.empty(), saved != 0) << message;
    if (saved == 0) {
      EXPECT_NE(message.find(path), std::string::npos) << message;
      EXPECT_NE(message.find("No space left on device."), std::string::npos) << message;
    }
    if (saved != 0) {
      CAMPAIGNSTATE loaded;
      auto loadedGame = std::make_unique<GAMESTATE>();
      EXPECT_EQ(CAMPAIGNLOAD(loaded, *loadedGame, path + ".bak"), -1);
      // The save went through at the LINK step, so the main file is new. The RENAME step that
      // follows must be compared with this one.
      main = readFile(path);
      continue;
    }
    EXPECT_TRUE(readFile(path) == main) << "the old save stays";
    CAMPAIGNSTATE loaded;
    auto loadedGame = std::make_unique<GAMESTATE>();
    EXPECT_EQ(CAMPAIGNLOAD(loaded, *loadedGame, path), -1);
    CAMPAIGNSTATE fromBackup;
    EXPECT_EQ(CAMPAIGNLOAD(fromBackup, *loadedGame, path + ".bak"), -1) << "the backup loads too";
  }
}

// A saving process killed at random points of 200 saves leaves a save and a
// backup that both load, and at most the one temporary file of the save it
// was making, which the next save removes.
TEST_F(CampaignSaveTest, KilledWhileSavingLeavesALoadableSave) {
  play(0, 3);
  ASSERT_EQ(CAMPAIGNSAVERUNTIME(campaign, *game, runtime, path), -1);
  ASSERT_EQ(CAMPAIGNSAVERUNTIME(campaign, *game, runtime, path), -1);  // and its backup
  // A fixed seed repeats the same delays in each run, though where in a save the kill lands still
  // depends on the machine.
  std::mt19937 random(43);
  for (int round = 0; round < 24; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      for (int i = 0; i < 200; ++i) {
        // The child has its own copy of memory, so the counter changes in the files it writes but
        // not in the parent's campaign.
        campaign.COUNTERS[0] = i;
        // Killed mid-save at a random moment: only the file it leaves is judged.
        (void)CAMPAIGNSAVERUNTIME(campaign, *game, runtime, path);
      }
      ::_exit(0);
    }
    ::usleep(static_cast<useconds_t>(random() % 30000));
    ::kill(child, SIGKILL);
    // The wait below returns only once the child has ended, so no save is under way while its
    // files are judged. A child that finished before the kill is collected here in the same way.
    int status = 0;
    ::waitpid(child, &status, 0);
    CAMPAIGNSTATE loaded;
    auto loadedGame = std::make_unique<GAMESTATE>();
    EXPECT_EQ(CAMPAIGNLOAD(loaded, *loadedGame, path), -1);
    CAMPAIGNSTATE fromBackup;
    EXPECT_EQ(CAMPAIGNLOAD(fromBackup, *loadedGame, path + ".bak"), -1) << "the backup is always there";
    // One and not zero, because the kill may land while a temporary file is still open. Leftovers
    // must not add up over the rounds, since a save clears what the previous one left.
    EXPECT_LE(leftoverTemporaries(path).size(), 1u);
  }
  ASSERT_EQ(CAMPAIGNSAVERUNTIME(campaign, *game, runtime, path), -1);
  EXPECT_EQ(leftoverTemporaries(path), std::vector<std::string>{});
}

// Every save the writer makes, the reader accepts: random campaign values
// over every faction and mission of the test catalog.
TEST_F(CampaignSaveTest, WrittenSavesReadBack) {
  // The fixed seed makes the same values come up in each run, so a failing faction and mission can
  // be reproduced. There are 9 * 24 = 216 saves in all.
  std::mt19937_64 random(7);
  for (int64_t f = 0; f < 9; ++f) {
    for (int64_t m = 0; m < 24; ++m) {
      SCOPED_TRACE(std::to_string(f) + "/" + std::to_string(m));
      // Starts everything afresh for each pair, with a callsign of 1 to 24 letters, the full range
      // a save carries.
      play(f, m, std::string(1 + random() % 24, static_cast<char>('a' + random() % 26)));
      for (int64_t& v : campaign.FLAGS) v = random() % 2 == 0 ? 0 : -1;
      for (int64_t& v : campaign.COUNTERS) v = static_cast<int64_t>(random() % 4000001) - 2000000;
      campaign.RANKTIER = static_cast<int64_t>(random() % 6);
      // Progress is drawn from 0 to REQUIRED - 1, so no objective reaches its goal. REQUIRED must
      // be above 0 for the remainder to be defined.
      for (int64_t i = 0; i < runtime.OBJECTIVECOUNT; ++i)
        runtime.PROGRESS[i] = static_cast<int64_t>(random() % static_cast<uint64_t>(runtime.OBJECTIVES[i].REQUIRED));
      runtime.PERFORMANCE.DAMAGE = static_cast<int64_t>(random() % 1000001);
      runtime.SCRIPTSTATE.DIALOGUE = std::string(random() % 193, 'd');
      for (int64_t& v : campaign.MISSIONDONE) v = random() % 2 == 0 ? 0 : -1;
      for (int64_t& v : campaign.OBJECTIVES) v = static_cast<int64_t>(random() % 4);
      CAMPAIGNMISSIONPERSISTEDSTATE state;
      // Carries the progress, damage and dialogue set above from the runtime into the state. The
      // fields below are set after it, directly in the state, because a capture would replace
      // them.
      ASSERT_EQ(CAMPAIGNMISSIONCAPTURESTATE(runtime, campaign, state), -1);
      // Every field of the mission block within the reader's range.
      const auto truthValue = [&random] { return random() % 2 == 0 ? int64_t{0} : int64_t{-1}; };
      for (int64_t& v : state.EVIDENCE) v = static_cast<int64_t>(random() % 32);
      for (int64_t& v : state.FIRED) v = truthValue();
      state.ACTIONSRUN = static_cast<int64_t>(random() % 33);
      state.MARKERCOUNT = static_cast<int64_t>(random() % 65);
      for (int64_t* v : {&state.UNLOCKEDCONTROLS, &state.SCRIPTCOMPLETE, &state.SCRIPTFAILED, &state.ACTIVE,
                         &state.SUCCEEDED, &state.FAILED, &state.BRIEFINGACKNOWLEDGED})
        *v = truthValue();
      CAMPAIGNMISSIONPERFORMANCE& p = state.PERFORMANCE;
      // DAMAGE is left out because it already came through the capture.
      for (int64_t* v : {&p.ACCEPTED, &p.MOVES, &p.TURNCHANGES, &p.ALLOCATIONS, &p.SCANSTAGES, &p.HAILS, &p.CHOICES,
                         &p.TOWS, &p.TRANSFERS, &p.REPAIRS, &p.DOCKS})
        *v = static_cast<int64_t>(random() % 1000001);
      std::vector<uint8_t> bytes;
      ASSERT_EQ(CAMPAIGNSAVEENCODE(campaign, *game, state, bytes), -1);
      CAMPAIGNSTATE back;
      auto backGame = std::make_unique<GAMESTATE>();
      CAMPAIGNMISSIONPERSISTEDSTATE backState;
      ASSERT_EQ(CAMPAIGNSAVEDECODE(bytes.data(), bytes.size(), back, *backGame, backState), -1);
      expectSameCampaign(back, campaign);
      expectSameMissionState(backState, state);
      std::vector<uint8_t> sessionBack;
      ASSERT_TRUE(SESSIONENCODE(*backGame, sessionBack));
      EXPECT_EQ(sessionBack, session());
    }
  }
}

TEST_F(CampaignSaveTest, TheMissionsOutcomeSurvivesASaveAndRestore) {
  struct Case {
    const char* what;
    // The lambdas in the table capture nothing, which lets them convert to this plain function
    // pointer.
    void (*change)(CAMPAIGNMISSIONRUNTIME&);
  };
  const Case cases[] = {
      {"a running mission", [](CAMPAIGNMISSIONRUNTIME&) {}},
      {"a failed mission",
       [](CAMPAIGNMISSIONRUNTIME& r) {
         // The outcome is held both in the runtime and in its script state, and the save has a
         // field for each, so both are set.
         r.FAILED = -1;
         r.SCRIPTSTATE.FAILED = -1;
       }},
      {"a succeeded mission",
       [](CAMPAIGNMISSIONRUNTIME& r) {
         r.SUCCEEDED = -1;
         r.SCRIPTSTATE.COMPLETE = -1;
       }},
      {"an inactive mission", [](CAMPAIGNMISSIONRUNTIME& r) { r.ACTIVE = 0; }},
      {"the briefing acknowledged", [](CAMPAIGNMISSIONRUNTIME& r) { r.BRIEFINGACKNOWLEDGED = -1; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Builds a new mission for each row, so the flags set by one change do not reach the next.
    play(0, 3);
    // Progress that a restart would set back to 0, so a mission started anew instead of restored
    // fails the comparison.
    runtime.PROGRESS[0] = 1;
    c.change(runtime);
    CAMPAIGNMISSIONPERSISTEDSTATE saved;
    ASSERT_EQ(CAMPAIGNMISSIONCAPTURESTATE(runtime, campaign, saved), -1);
    ASSERT_EQ(CAMPAIGNSAVERUNTIME(campaign, *game, runtime, path), -1);
    CAMPAIGNSTATE loaded;
    auto loadedGame = std::make_unique<GAMESTATE>();
    CAMPAIGNMISSIONRUNTIME loadedRuntime;
    ASSERT_EQ(CAMPAIGNLOADRUNTIME(loaded, *loadedGame, loadedRuntime, path), -1);
    expectSameCampaign(loaded, campaign);
    CAMPAIGNMISSIONPERSISTEDSTATE restored;
    // The loaded runtime is captured again and compared with the capture taken before saving. Both
    // sides have then passed through the same bounding, and a difference comes from the save or
    // the restore.
    ASSERT_EQ(CAMPAIGNMISSIONCAPTURESTATE(loadedRuntime, loaded, restored), -1);
    expectSameMissionState(restored, saved);
  }
}
