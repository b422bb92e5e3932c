#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <limits>
#include <random>

#include "common/atomicfile.h"
#include "ships/session_fixture.h"
#include "support/scratch.h"

namespace fs = std::filesystem;

// Decodes `bytes` into a copy of `live` and checks the outcome; a refusal
// must leave the copy exactly as it was.
static void expectDecode(const std::vector<uint8_t>& bytes, bool accepted, const GAMESTATE& live) {
  auto target = std::make_unique<GAMESTATE>(live);
  EXPECT_EQ(SESSIONDECODE(*target, bytes.data(), bytes.size()), accepted);
  if (!accepted) {
    EXPECT_TRUE(GAMESTATEEQUAL(*target, live));
  }
}

TEST(SessionFormat, RoundTripKeepsEveryStoredField) {
  struct Case { const char* what; std::unique_ptr<GAMESTATE> game; };
  Case cases[] = {{"two ships", SESSIONFIXTURESMALL()}, {"every kind of record", SESSIONFIXTURERICH()},
                  {"thirty ships", SESSIONFIXTUREFLEET(30)}};
  for (Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_TRUE(SESSIONGAMEISVALID(*c.game));
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(SESSIONENCODE(*c.game, bytes));
    // The live state starts as a different match, so every stored field must
    // be overwritten and every other one cleared.
    auto live = SESSIONFIXTUREFLEET(5);
    live->TACTICALEFFECTS.COUNT = 3;
    live->PLAYERKILLMASK = 7;
    ASSERT_TRUE(SESSIONDECODE(*live, bytes.data(), bytes.size()));
    EXPECT_TRUE(GAMESTATEEQUAL(*live, *SESSIONFIXTURESTOREDPART(*c.game)));
    // Encoding the loaded state gives the same bytes again.
    std::vector<uint8_t> again;
    ASSERT_TRUE(SESSIONENCODE(*live, again));
    EXPECT_EQ(again, bytes);
  }
}

TEST(SessionFormat, PhaseOneStateSurvives) {
  auto game = SESSIONFIXTURESMALL();
  game->PHASE = PHASE_OPERATIONS;
  game->SUBTURN = 9;
  game->ALLOCATINGSHIP = -1;
  game->OPERATIONS.ACTIVEPARTICIPANT = 1;
  game->OPERATIONS.CURRENTRECORD = 1;
  game->OPERATIONS.SUBTURNDONE[0] = VDTRUE;
  game->SHIPS[1].MOVEMENT = MOVEMENT{10, 0, -1, 9};
  ASSERT_TRUE(SESSIONGAMEISVALID(*game));
  const std::vector<uint8_t> bytes = SESSIONFIXTUREBYTES(*game);
  auto live = std::make_unique<GAMESTATE>();
  ASSERT_TRUE(SESSIONDECODE(*live, bytes.data(), bytes.size()));
  EXPECT_TRUE(GAMESTATEEQUAL(*live, *SESSIONFIXTURESTOREDPART(*game)));
  EXPECT_EQ(live->SHIPS[1].MOVEMENT.LASTWARPSUBTURN, -1);
  EXPECT_EQ(live->SHIPS[1].MOVEMENT.LASTIMPULSESUBTURN, 9);
}

TEST(SessionFormat, HeaderAndLayout) {
  auto game = SESSIONFIXTURESMALL();
  const std::vector<uint8_t> bytes = SESSIONFIXTUREBYTES(*game);
  ASSERT_GE(bytes.size(), 5u);
  EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 4), "MVS1");
  EXPECT_EQ(bytes[4], 36);
  // Operations: 5 longs, 4 per ship, the current slot and 30 records; world
  // count 2 follows them.
  const size_t world = 5 + 4 * (5 + 4 * 2 + 1 + 30);
  EXPECT_EQ(bytes[world], 2);
  // Little-endian longs: the phase (0) then the sub-turn (0) then object count 2.
  EXPECT_EQ(bytes[5 + 8], 2);
  // The first object's x, 100.0, as raw binary64 after active and kind.
  double x = 0;
  std::memcpy(&x, bytes.data() + world + 4 + 8, 8);
  EXPECT_EQ(x, 100.0);
}

TEST(SessionFormat, ShipRecordSizes) {
  struct Case { const char* what; bool full; size_t name, code, expected; };
  const Case cases[] = {
      {"empty arrays, one-byte texts", false, 1, 1, 732},
      {"empty arrays, no texts", false, 0, 0, 730},
      {"full arrays, longest texts", true, 80, 16, 3050},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CLONESHIP ship{};
    EXPECT_TRUE(ship.NAME.SET(std::string(c.name, 'N')));
    EXPECT_TRUE(ship.CLASSCODE.SET(std::string(c.code, 'C')));
    if (c.full) {
      ship.ENERGY.BANKCOUNT = 64;
      ship.REPAIR.ROSTERCOUNT = 64;
      for (FIRECONTROLRECORD& f : ship.FIRECONTROL) f.TARGETCOUNT = 30;
    }
    std::vector<uint8_t> bytes;
    SESSIONWRITER w{&bytes, false};
    SESSIONWRITESHIP(w, ship);
    EXPECT_EQ(bytes.size(), c.expected);
    EXPECT_FALSE(w.LOST);
    // And it reads back to the same record, consuming every byte.
    CLONESHIP back{};
    SESSIONREADER r{bytes.data(), bytes.size(), 0};
    EXPECT_TRUE(SESSIONREADSHIP(r, back));
    EXPECT_EQ(r.POSITION, bytes.size());
  }
}

TEST(SessionFormat, TruncationAtEveryOffsetIsRefused) {
  auto game = SESSIONFIXTURERICH();
  const std::vector<uint8_t> bytes = SESSIONFIXTUREBYTES(*game);
  auto live = SESSIONFIXTUREFLEET(3);
  auto before = std::make_unique<GAMESTATE>(*live);
  for (size_t n = 0; n < bytes.size(); ++n) {
    if (SESSIONDECODE(*live, bytes.data(), n)) {
      ADD_FAILURE() << "accepted a file cut to " << n << " bytes";
    }
  }
  EXPECT_TRUE(GAMESTATEEQUAL(*live, *before));
  std::vector<uint8_t> longer = bytes;
  longer.push_back(0);
  expectDecode(longer, false, *live);
  expectDecode(bytes, true, *live);
}

TEST(SessionFormat, HeaderIsChecked) {
  auto game = SESSIONFIXTURESMALL();
  const std::vector<uint8_t> good = SESSIONFIXTUREBYTES(*game);
  struct Case { const char* what; size_t at; uint8_t value; };
  const Case cases[] = {{"magic M", 0, 'm'}, {"magic V", 1, 'W'}, {"magic S", 2, 's'}, {"magic 1", 3, '2'},
                        {"version 35", 4, 35}, {"version 37", 4, 37}, {"version 0", 4, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<uint8_t> bytes = good;
    bytes[c.at] = c.value;
    expectDecode(bytes, false, *game);
  }
  expectDecode(std::vector<uint8_t>(good.begin(), good.begin() + 5), false, *game);
  expectDecode({}, false, *game);
}

// Single-field edits of an encoded file at the boundaries of what a read
// accepts. Offsets are found from the texts around them, so the table holds
// the layout of the format, not magic numbers.
TEST(SessionFormat, ReadBoundaries) {
  auto game = SESSIONFIXTURERICH();
  const std::vector<uint8_t> good = SESSIONFIXTUREBYTES(*game);
  const int64_t kestrelObject = SESSIONFIXTUREFINDTEXT(good, "Kestrel");       // first world object's name
  const int64_t planetName = SESSIONFIXTUREFINDTEXT(good, "Morvek Prime");
  const int64_t ship0 = SESSIONFIXTUREFINDTEXT(std::vector<uint8_t>(good.begin() + planetName, good.end()), "Kestrel") +
                        planetName;  // the first ship record
  ASSERT_GT(kestrelObject, 0);
  ASSERT_GT(planetName, 0);
  ASSERT_GT(ship0, planetName);
  const int64_t planetAfterName = planetName + 1 + 12;  // class character follows the name
  const int64_t x0 = kestrelObject - 32;
  // Ship record: name, code, 8 longs, radius, 53 longs, 10 longs, total, available, bank count.
  const int64_t shipCode = ship0 + 1 + 7;
  const int64_t bankCount = shipCode + 1 + 11 + 32 + 8 + 212 + 40 + 8;
  const int64_t banks = game->SHIPS[0].ENERGY.BANKCOUNT;
  const int64_t rosterCount = bankCount + 4 + 12 * banks + 16 + 16 + 8;
  const int64_t roster = game->SHIPS[0].REPAIR.ROSTERCOUNT;
  ASSERT_GE(roster, 1);
  const int64_t photonTargets = rosterCount + 4 + 4 * roster + 272 + 48 + 4;
  const int64_t randomWord1 = ship0 - 8;
  struct Case { const char* what; int64_t at; int kind; double value; bool accepted; };
  // kind 0: a long; 1: a double.
  const Case cases[] = {
      {"x of 1e12", x0, 1, 1e12, true},
      {"x of -1e12", x0, 1, -1e12, true},
      {"x of 1.0000001e12", x0, 1, 1.0000001e12, false},
      {"x of +inf", x0, 1, std::numeric_limits<double>::infinity(), false},
      {"x of -inf", x0, 1, -std::numeric_limits<double>::infinity(), false},
      {"x of NaN", x0, 1, std::numeric_limits<double>::quiet_NaN(), false},
      {"team 7", planetAfterName + 8, 0, 7, true},
      {"team 8", planetAfterName + 8, 0, 8, false},
      {"scan limit 4", planetAfterName + 12, 0, 4, false},
      {"tow lock -1", planetAfterName + 16, 0, -1, true},
      {"tow lock 30", planetAfterName + 16, 0, 30, false},
      {"tow lock -2", planetAfterName + 16, 0, -2, false},
      {"dock lock 30", planetAfterName + 24, 0, 30, false},
      {"scan stage 3", planetAfterName + 28, 0, 3, true},
      {"scan stage 4", planetAfterName + 28, 0, 4, false},
      {"planet cell 1", planetAfterName + 28 + 32 + 12, 0, 1, true},
      {"planet cell 2", planetAfterName + 28 + 32 + 12, 0, 2, false},
      {"random word 65535", randomWord1, 0, 65535, true},
      {"random word 0", randomWord1 + 4, 0, 0, true},
      {"random word 65536", randomWord1, 0, 65536, false},
      {"random word -1", randomWord1 + 4, 0, -1, false},
      {"rules mode 3", randomWord1 - 4, 0, 3, false},
      {"bank count 65", bankCount, 0, 65, false},
      {"roster count 65", rosterCount, 0, 65, false},
      {"roster entry as stored", rosterCount + 4, 0, static_cast<double>(game->SHIPS[0].REPAIR.ROSTER[0]), true},
      {"roster entry 101", rosterCount + 4, 0, 101, false},
      {"roster entry -1", rosterCount + 4, 0, -1, false},
      {"target count 31", photonTargets, 0, 31, false},
      {"participant count 0", 5 + 12, 0, 0, false},
      {"participant count 31", 5 + 12, 0, 31, false},
      {"world count 31", 5 + 4 * (36 + 4 * 3), 0, 31, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<uint8_t> bytes = good;
    if (c.kind == 0) SESSIONFIXTUREPUTLONG(bytes, c.at, static_cast<int64_t>(c.value));
    else SESSIONFIXTUREPUTDOUBLE(bytes, c.at, c.value);
    expectDecode(bytes, c.accepted, *SESSIONFIXTURESMALL());
  }
}

TEST(SessionFormat, TextLengthLimits) {
  struct Case { const char* what; size_t objectName, classCode; bool accepted; };
  const Case cases[] = {
      {"80-byte name, 16-byte code", 80, 16, true},
      {"81-byte name", 81, 16, false},
      {"17-byte code", 80, 17, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto game = SESSIONFIXTURESMALL();
    const std::string name(80, 'n');
    const std::string code(16, 'C');
    EXPECT_TRUE(game->OBJECTNAME[0].SET(name));
    EXPECT_TRUE(game->SHIPS[1].CLASSCODE.SET(code));
    std::vector<uint8_t> bytes = SESSIONFIXTUREBYTES(*game);
    ASSERT_FALSE(bytes.empty());
    // Lengthen a text in place: raise its length byte and add the byte it now counts.
    if (c.objectName > 80) {
      const int64_t at = SESSIONFIXTUREFINDTEXT(bytes, name);
      bytes[static_cast<size_t>(at)] = 81;
      bytes.insert(bytes.begin() + at + 1, 'n');
    }
    if (c.classCode > 16) {
      const int64_t at = SESSIONFIXTUREFINDTEXT(bytes, code);
      bytes[static_cast<size_t>(at)] = 17;
      bytes.insert(bytes.begin() + at + 1, 'C');
    }
    expectDecode(bytes, c.accepted, *SESSIONFIXTUREFLEET(2));
  }
}

TEST(SessionFormat, FireControlIsCheckedWhileReading) {
  // Rook's closed pulser control holds 3 rounds against slot 0 with class 2.
  auto game = SESSIONFIXTURERICH();
  const std::vector<uint8_t> good = SESSIONFIXTUREBYTES(*game);
  const FIRECONTROLRECORD& pulser = game->SHIPS[1].FIRECONTROL[FIRECONTROLPLAN_PULSER];
  ASSERT_EQ(pulser.TARGETCOUNT, 2);
  // Find the pulser record: rounds left 0, count 2, (3, 2), (0, 0).
  const uint8_t pattern[] = {0, 0, 0, 0, 2, 0, 0, 0, 3, 0, 0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
  auto at = std::search(good.begin(), good.end(), std::begin(pattern), std::end(pattern));
  ASSERT_NE(at, good.end());
  const int64_t record = at - good.begin();
  struct Case { const char* what; int64_t offset, value; bool accepted; };
  const Case cases[] = {
      {"3 rounds with class 3", 12, 3, false},
      {"3 rounds with class 0", 12, 0, false},
      {"3 rounds with class 4", 12, 4, true},
      {"0 rounds with class 0", 8, 0, true},  // the pair (0, 2) after it
      {"negative rounds left", 0, -1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<uint8_t> bytes = good;
    SESSIONFIXTUREPUTLONG(bytes, record + c.offset, c.value);
    if (c.offset == 8) SESSIONFIXTUREPUTLONG(bytes, record + 12, 0);
    expectDecode(bytes, c.accepted, *game);
  }
}

TEST(SessionFormat, EncoderRefusesWhatCannotComeBack) {
  struct Case { const char* what; void (*mutate)(GAMESTATE&); };
  const Case cases[] = {
      {"invalid state", [](GAMESTATE& g) { g.SHIPS[0].NAME.CLEAR(); }},
      {"energy beyond 32 bits", [](GAMESTATE& g) { g.SHIPS[0].ENERGY.TOTAL = 4294967401; g.SHIPS[0].ENERGY.AVAILABLE = 4294967301; }},
      {"pulser damage beyond 32 bits", [](GAMESTATE& g) { g.SHIPS[0].PULSERDAMAGE = 3000000000; }},
      {"hailed object out of reading range", [](GAMESTATE& g) { g.HAIL[2] = 30; }},
      {"dialogue choice out of reading range", [](GAMESTATE& g) { g.CHOICE[2] = 4; }},
      {"roster entry out of reading range", [](GAMESTATE& g) { g.SHIPS[0].REPAIR.ROSTER[0] = 101; }},
      {"roster entry below reading range", [](GAMESTATE& g) { g.SHIPS[0].REPAIR.ROSTER[0] = -1; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto game = SESSIONFIXTURERICH();
    c.mutate(*game);
    std::vector<uint8_t> bytes = {1, 2, 3};
    EXPECT_FALSE(SESSIONENCODE(*game, bytes));
    EXPECT_EQ(bytes, (std::vector<uint8_t>{1, 2, 3}));
  }
  // The largest value a long carries still goes through.
  auto game = SESSIONFIXTURERICH();
  game->SHIPS[0].PULSERDAMAGE = 2147483647;
  std::vector<uint8_t> bytes = {9};
  ASSERT_TRUE(SESSIONENCODE(*game, bytes));
  EXPECT_EQ(bytes[0], 9);  // appended after what the caller already had
  bytes.erase(bytes.begin());
  auto live = std::make_unique<GAMESTATE>();
  ASSERT_TRUE(SESSIONDECODE(*live, bytes.data(), bytes.size()));
  EXPECT_EQ(live->SHIPS[0].PULSERDAMAGE, 2147483647);
  // A roster entry at either end of its range goes through too.
  for (const int64_t entry : {0, 100}) {
    SCOPED_TRACE(entry);
    auto ends = SESSIONFIXTURERICH();
    // The roster shows what the device in its first slot has left.
    for (DEVICECONDITION& device : ends->SHIPS[0].CONDITION)
      if (device.INSTALLED != 0 && device.ROSTERSLOT == 0) device.DAMAGE = 100 - entry;
    ends->SHIPS[0].REPAIR.ROSTER[0] = entry;
    std::vector<uint8_t> encoded;
    ASSERT_TRUE(SESSIONENCODE(*ends, encoded));
    auto back = std::make_unique<GAMESTATE>();
    ASSERT_TRUE(SESSIONDECODE(*back, encoded.data(), encoded.size()));
    EXPECT_EQ(back->SHIPS[0].REPAIR.ROSTER[0], entry);
  }
}

TEST(SessionFormat, InvalidDecodedStateIsRefused) {
  // A file whose fields all read but whose match is inconsistent: Kestrel's
  // name emptied in the bytes (length 0, and the seven bytes dropped).
  auto game = SESSIONFIXTURESMALL();
  std::vector<uint8_t> bytes = SESSIONFIXTUREBYTES(*game);
  const int64_t object = SESSIONFIXTUREFINDTEXT(bytes, "Kestrel");
  const int64_t ship = SESSIONFIXTUREFINDTEXT(std::vector<uint8_t>(bytes.begin() + object + 8, bytes.end()), "Kestrel") +
                       object + 8;
  bytes[static_cast<size_t>(ship)] = 0;
  bytes.erase(bytes.begin() + ship + 1, bytes.begin() + ship + 8);
  expectDecode(bytes, false, *SESSIONFIXTUREFLEET(4));
}

TEST(SessionFormat, FailedAllocationReportsFailure) {
  auto game = SESSIONFIXTURESMALL();
  const std::vector<uint8_t> bytes = SESSIONFIXTUREBYTES(*game);
  auto live = SESSIONFIXTUREFLEET(4);
  auto before = std::make_unique<GAMESTATE>(*live);
  {
    SNAPSHOTFAILGUARD guard(0);
    EXPECT_FALSE(SESSIONDECODE(*live, bytes.data(), bytes.size()));
    EXPECT_GE(SNAPSHOTFAILGUARD::ALLOCATIONS, 1);
  }
  EXPECT_TRUE(GAMESTATEEQUAL(*live, *before));
  EXPECT_TRUE(SESSIONDECODE(*live, bytes.data(), bytes.size()));
}

// ---- Files ----------------------------------------------------------------

namespace {
class SessionFile : public ScratchTest {
 protected:
  void SetUp() override {
    ScratchTest::SetUp();
    dir = scratchDir;
  }
  void TearDown() override {
    ATOMICFILESETFAULTHOOK(nullptr);
    ScratchTest::TearDown();
  }
  static std::string read(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  static size_t entries(const fs::path& p) {
    return static_cast<size_t>(std::distance(fs::directory_iterator(p), fs::directory_iterator()));
  }
  fs::path dir;
};

int failingWrite(ATOMICFILESTEP step) { return step == ATOMICFILESTEP::WRITE ? ENOSPC : 0; }
}  // namespace

TEST_F(SessionFile, SaveAndLoad) {
  auto game = SESSIONFIXTURERICH();
  const std::string path = scratchPath("match.mvs");
  ASSERT_TRUE(CLONESESSIONSAVE(*game, path));
  const std::vector<uint8_t> bytes = SESSIONFIXTUREBYTES(*game);
  EXPECT_EQ(read(path), std::string(bytes.begin(), bytes.end()));
  EXPECT_EQ(entries(dir), 1u);  // no temporary file left behind, no backup of nothing
  auto live = SESSIONFIXTUREFLEET(2);
  ASSERT_TRUE(CLONESESSIONLOAD(*live, path));
  EXPECT_TRUE(GAMESTATEEQUAL(*live, *SESSIONFIXTURESTOREDPART(*game)));
}

TEST_F(SessionFile, TheDefaultPathIsRelativeToTheWorkingFolder) {
  fs::create_directories("build");
  ASSERT_TRUE(CLONESESSIONSAVE(*SESSIONFIXTURESMALL(), SESSIONDEFAULTPATH));
  EXPECT_TRUE(fs::is_regular_file(dir / "build" / "morvek_session.mvs"));
  auto live = std::make_unique<GAMESTATE>();
  EXPECT_TRUE(CLONESESSIONLOAD(*live, SESSIONDEFAULTPATH));
}

TEST_F(SessionFile, SecondSaveKeepsTheFirstAsBackup) {
  const std::string path = scratchPath("match.mvs");
  auto first = SESSIONFIXTURESMALL();
  auto second = SESSIONFIXTUREFLEET(3);
  ASSERT_TRUE(CLONESESSIONSAVE(*first, path));
  const std::string firstBytes = read(path);
  ASSERT_TRUE(CLONESESSIONSAVE(*second, path));
  EXPECT_EQ(read(path + ".bak"), firstBytes);
  auto live = std::make_unique<GAMESTATE>();
  ASSERT_TRUE(CLONESESSIONLOAD(*live, path + ".bak"));
  EXPECT_TRUE(GAMESTATEEQUAL(*live, *SESSIONFIXTURESTOREDPART(*first)));
}

TEST_F(SessionFile, RefusedSavesLeaveTheFileAlone) {
  const std::string path = scratchPath("match.mvs");
  auto game = SESSIONFIXTURESMALL();
  ASSERT_TRUE(CLONESESSIONSAVE(*game, path));
  const std::string before = read(path);
  auto invalid = SESSIONFIXTURESMALL();
  invalid->TURNCOMPLETE = VDTRUE;  // with ship 0 still allocating
  std::string message = "left over";
  EXPECT_FALSE(CLONESESSIONSAVE(*invalid, path, &message));
  EXPECT_EQ(message, "");  // the state was refused, not the disk
  EXPECT_EQ(read(path), before);
  EXPECT_EQ(entries(dir), 1u);
  EXPECT_FALSE(CLONESESSIONSAVE(*game, ""));
  EXPECT_EQ(entries(dir), 1u);
  // The file system's refusals come back as the reason, and the earlier save
  // stays whole.
  ATOMICFILESETFAULTHOOK(failingWrite);
  EXPECT_FALSE(CLONESESSIONSAVE(*SESSIONFIXTURERICH(), path, &message));
  ATOMICFILESETFAULTHOOK(nullptr);
  EXPECT_EQ(message, "Could not write " + path + ": No space left on device.");
  EXPECT_EQ(read(path), before);
  EXPECT_EQ(entries(dir), 1u);
  EXPECT_FALSE(CLONESESSIONSAVE(*game, scratchPath("missing/match.mvs"), &message));
  EXPECT_EQ(message, "Could not save " + scratchPath("missing/match.mvs") + ": its folder is missing.");
  EXPECT_FALSE(CLONESESSIONSAVE(*game, path + "/match.mvs", &message));
  EXPECT_EQ(message, "Could not save " + path + "/match.mvs: a file stands where a folder should be.");
  EXPECT_EQ(read(path), before);
}

TEST_F(SessionFile, RefusedLoadsLeaveTheStateAlone) {
  auto live = SESSIONFIXTURERICH();
  auto before = std::make_unique<GAMESTATE>(*live);
  const std::string big = scratchPath("big.mvs");
  {
    // A valid file followed by enough bytes to exceed the largest possible one.
    std::vector<uint8_t> bytes = SESSIONFIXTUREBYTES(*SESSIONFIXTURESMALL());
    bytes.resize(SESSIONMAXBYTES + 1);
    std::ofstream(big, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                static_cast<std::streamsize>(bytes.size()));
  }
  // A named pipe would make the load wait for a writer that never comes.
  ASSERT_EQ(::mkfifo(scratchPath("pipe.mvs").c_str(), 0600), 0);
  const std::string damaged = scratchPath("damaged.mvs");
  {
    std::vector<uint8_t> bytes = SESSIONFIXTUREBYTES(*SESSIONFIXTURESMALL());
    bytes.resize(40);
    std::ofstream(damaged, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                    static_cast<std::streamsize>(bytes.size()));
  }
  // Each refusal says why in a few words for the sentence that names the
  // file: the file system's own words, or the loader's.
  const struct {
    std::string path;
    const char* reason;
  } cases[] = {
      {"", "no file is named"},
      {scratchPath("absent.mvs"), "No such file or directory"},
      {dir.string(), "it is not a file"},
      {big, "the file is larger than any saved session"},
      {scratchPath("pipe.mvs"), "it is not a file"},
      {"/dev/zero", "it is not a file"},
      {damaged, "the file is damaged or is no saved session"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    std::string reason = "stale";
    EXPECT_FALSE(CLONESESSIONLOAD(*live, c.path, &reason));
    EXPECT_EQ(reason, c.reason);
    EXPECT_FALSE(CLONESESSIONLOAD(*live, c.path)) << "the reason is optional";
  }
  EXPECT_TRUE(GAMESTATEEQUAL(*live, *before));
}

// A child process saves two matches in turn as fast as it can and is killed
// at a random moment, again and again: whatever moment the kill hits, the
// session file loads (the one match or the other) and no more than one
// temporary file is left in the folder.
TEST_F(SessionFile, KilledSavesLeaveALoadableFileAndOneTemporaryFileAtMost) {
  const std::string path = scratchPath("match.mvs");
  auto first = SESSIONFIXTURESMALL();
  auto second = SESSIONFIXTURERICH();
  ASSERT_TRUE(CLONESESSIONSAVE(*first, path));
  const auto firstStored = SESSIONFIXTURESTOREDPART(*first);
  const auto secondStored = SESSIONFIXTURESTOREDPART(*second);
  std::mt19937 random(18);  // a fixed seed, so a failure repeats
  std::uniform_int_distribution<int> delay(0, 4000);
  int kills = 0;
  for (int round = 0; round < 150; ++round) {
    SCOPED_TRACE(round);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      // Killed mid-save at a random moment: only the file it leaves is judged.
      for (int i = 0;; ++i) (void)CLONESESSIONSAVE(i % 2 == 0 ? *second : *first, path);
    }
    ::usleep(static_cast<useconds_t>(delay(random)));
    ASSERT_EQ(::kill(child, SIGKILL), 0);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
    kills += 1;
    auto loaded = std::make_unique<GAMESTATE>();
    ASSERT_TRUE(CLONESESSIONLOAD(*loaded, path));
    EXPECT_TRUE(GAMESTATEEQUAL(*loaded, *firstStored) || GAMESTATEEQUAL(*loaded, *secondStored));
    size_t temporary = 0;
    for (const auto& entry : fs::directory_iterator(dir)) {
      const std::string name = entry.path().filename().string();
      if (name.find(".tmp") != std::string::npos) temporary += 1;
      EXPECT_TRUE(name == "match.mvs" || name == "match.mvs.bak" || name == "match.mvs.tmp") << name;
    }
    ASSERT_LE(temporary, 1u);
  }
  EXPECT_EQ(kills, 150);
}

// A read may end exactly at the end of the bytes, never past it, however
// near the limits of a size the position and count come.
TEST(SessionFormat, ReadsMayEndAtTheEndOfTheBytes) {
  struct Case { size_t position, count, size; bool fits; };
  const Case cases[] = {
      {0, 8, 8, true},  {1, 7, 8, true},  {8, 0, 8, true},  {0, 0, 0, true},
      {1, 8, 8, false}, {0, 9, 8, false}, {9, 0, 8, false}, {SIZE_MAX, 2, 8, false},
      {2, SIZE_MAX, 8, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.position << " + " << c.count << " of " << c.size);
    EXPECT_EQ(SESSIONCANREAD(c.position, c.count, c.size), c.fits);
  }
}

// A text is its length byte and that many bytes, and may end the file; its
// length may reach the reader's maximum and no further.
TEST(SessionFormat, TextsAtTheEndOfTheBytesAndAtTheirMaximum) {
  const uint8_t bytes[] = {3, 'a', 'b', 'c'};
  struct Case { const char* what; size_t size; int64_t maximum; bool ok; };
  const Case cases[] = {
      {"ending the bytes", 4, 3, true},
      {"one byte short", 3, 3, false},
      {"a length past the maximum", 4, 2, false},
      {"no length byte", 0, 3, false},
      {"a negative maximum", 4, -1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SESSIONREADER r{bytes, c.size, 0};
    std::string_view text = "unchanged";
    EXPECT_EQ(SESSIONREADTEXT(r, c.maximum, text), c.ok);
    EXPECT_EQ(text, c.ok ? "abc" : "unchanged");
    EXPECT_EQ(r.POSITION, c.ok ? 4u : 0u);
  }
}

// No bytes at all with a size is refused before anything is read.
TEST(SessionFormat, NoBytesWithASizeIsRefused) {
  auto live = SESSIONFIXTURESMALL();
  auto before = std::make_unique<GAMESTATE>(*live);
  EXPECT_FALSE(SESSIONDECODE(*live, nullptr, 1));
  EXPECT_FALSE(SESSIONDECODE(*live, nullptr, 0));
  EXPECT_TRUE(GAMESTATEEQUAL(*live, *before));
}

// A loaded state replaces the live one whole, but every name and class code
// comes clean: what lay past a text's length in the loaded block is not
// carried, and a length word past the capacity reads as the capacity.
TEST(SessionFormat, ReplacedStatesGetCleanTexts) {
  auto loaded = SESSIONFIXTURESMALL();
  auto live = SESSIONFIXTUREFLEET(2);
  loaded->SUBTURN = 7;
  auto dirty = [](auto& text, uint16_t length) {
    ASSERT_TRUE(text.SET("ab"));
    std::memset(text.BYTES + 2, 'x', sizeof text.BYTES - 2);
    text.LENGTH = length;
  };
  auto expectClean = [](const auto& text, size_t length) {
    EXPECT_EQ(text.LENGTH, length);
    for (size_t i = length; i < sizeof text.BYTES; ++i) ASSERT_EQ(text.BYTES[i], 0) << "byte " << i;
  };
  dirty(loaded->OBJECTNAME[0], 2);
  dirty(loaded->OBJECTNAME[GAMEMAXOBJECTS - 1], 2);
  dirty(loaded->SHIPS[0].NAME, 2);
  dirty(loaded->SHIPS[GAMEMAXSHIPS - 1].NAME, 65535);
  dirty(loaded->SHIPS[0].CLASSCODE, 65535);
  dirty(loaded->SHIPS[GAMEMAXSHIPS - 1].CLASSCODE, 2);
  SESSIONREPLACEGAMESTATE(*live, *loaded);
  EXPECT_EQ(live->SUBTURN, 7);
  {
    SCOPED_TRACE("the first object's name");
    expectClean(live->OBJECTNAME[0], 2);
  }
  {
    SCOPED_TRACE("the last object's name");
    expectClean(live->OBJECTNAME[GAMEMAXOBJECTS - 1], 2);
  }
  {
    SCOPED_TRACE("the first ship's name");
    expectClean(live->SHIPS[0].NAME, 2);
  }
  {
    SCOPED_TRACE("the last ship's name, its length past the capacity");
    expectClean(live->SHIPS[GAMEMAXSHIPS - 1].NAME, OBJECTNAMETEXT::CAPACITY);
  }
  {
    SCOPED_TRACE("the first ship's class code, its length past the capacity");
    expectClean(live->SHIPS[0].CLASSCODE, CLASSCODETEXT::CAPACITY);
  }
  {
    SCOPED_TRACE("the last ship's class code");
    expectClean(live->SHIPS[GAMEMAXSHIPS - 1].CLASSCODE, 2);
  }
  EXPECT_EQ(live->SHIPS[0].CLASSCODE.VIEW(), "abxxxxxxxxxxxxxx");
}
