#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "common/atomicfile.h"
#include "support/scratch.h"

namespace fs = std::filesystem;

namespace {
std::string contents(const std::string& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// The hook's view of one save: which steps fail with which errno, and what
// the caller's file held each time a step was about to run.
struct HOOKPLAN {
  ATOMICFILESTEP failing[2];
  int count = 0;
  int error = 0;
  std::string watched;
  std::vector<std::string> seen;
};
HOOKPLAN plan;

int plannedFault(ATOMICFILESTEP step) {
  if (!plan.watched.empty()) plan.seen.push_back(fs::exists(plan.watched) ? contents(plan.watched) : "<missing>");
  for (int i = 0; i < plan.count; ++i)
    if (plan.failing[i] == step) return plan.error;
  return 0;
}

class AtomicFile : public ScratchTest {
 protected:
  void SetUp() override {
    ScratchTest::SetUp();
    dir = scratchDir;
    path = scratchPath("save.dat");
    plan = HOOKPLAN{};
  }
  void TearDown() override {
    ATOMICFILESETFAULTHOOK(nullptr);
    ScratchTest::TearDown();
  }
  static bool save(const std::string& p, const std::string& text, std::string* message = nullptr) {
    return ATOMICFILEWRITE(p, reinterpret_cast<const uint8_t*>(text.data()), text.size(), message);
  }
  // The names in the folder, sorted.
  std::vector<std::string> names() const {
    std::vector<std::string> out;
    for (const auto& entry : fs::directory_iterator(dir)) out.push_back(entry.path().filename().string());
    std::sort(out.begin(), out.end());
    return out;
  }
  fs::path dir;
  std::string path;
};
}  // namespace

TEST_F(AtomicFile, WritesAndKeepsTheEarlierFileAsBackup) {
  ASSERT_TRUE(save(path, "first"));
  EXPECT_EQ(contents(path), "first");
  EXPECT_EQ(names(), (std::vector<std::string>{"save.dat"}));
  ASSERT_TRUE(save(path, "second, longer"));
  EXPECT_EQ(contents(path), "second, longer");
  EXPECT_EQ(contents(path + ".bak"), "first");
  ASSERT_TRUE(save(path, ""));
  EXPECT_EQ(contents(path), "");
  EXPECT_EQ(contents(path + ".bak"), "second, longer");
  EXPECT_EQ(names(), (std::vector<std::string>{"save.dat", "save.dat.bak"}));
}

TEST_F(AtomicFile, EveryFailedStepLeavesTheOldFileWhole) {
  struct Case { const char* what; ATOMICFILESTEP steps[2]; int count, error; const char* words; bool stale = false; };
  const Case cases[] = {
      {"a stale temporary file that cannot go", {ATOMICFILESTEP::REMOVESTALE}, 1, EBUSY,
       "Could not remove the temporary file an earlier save left beside ", true},
      {"a read-only file system, no stale file there", {ATOMICFILESTEP::REMOVESTALE, ATOMICFILESTEP::CREATE}, 2, EROFS,
       ": Read-only file system."},
      {"a read-only file system and a stale file", {ATOMICFILESTEP::REMOVESTALE, ATOMICFILESTEP::CREATE}, 2, EROFS,
       "Could not remove the temporary file an earlier save left beside ", true},
      {"create (full disk)", {ATOMICFILESTEP::CREATE}, 1, ENOSPC, "No space left on device"},
      {"create in a folder that cannot be written", {ATOMICFILESTEP::CREATE}, 1, EACCES,
       ": Permission denied."},
      {"create on a read-only disk", {ATOMICFILESTEP::CREATE}, 1, EROFS, "Could not save "},
      {"write (full disk)", {ATOMICFILESTEP::WRITE}, 1, ENOSPC, "Could not write "},
      {"flush", {ATOMICFILESTEP::SYNC}, 1, EIO, "Could not flush "},
      {"close", {ATOMICFILESTEP::CLOSE}, 1, ENOSPC, "Could not close "},
      {"link refused and copy failing", {ATOMICFILESTEP::LINK, ATOMICFILESTEP::COPY}, 2, ENOSPC,
       "Could not keep a backup of "},
      {"rename", {ATOMICFILESTEP::RENAME}, 1, ENOSPC, "Could not move the new file into place at "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ATOMICFILESETFAULTHOOK(nullptr);
    fs::remove(path + ".bak");
    ASSERT_TRUE(save(path, "old save"));
    fs::remove(path + ".bak");
    if (c.stale) std::ofstream(path + ".tmp") << "half a save";
    plan = HOOKPLAN{{c.steps[0], c.steps[1]}, c.count, c.error, {}, {}};
    ATOMICFILESETFAULTHOOK(plannedFault);
    std::string message;
    EXPECT_FALSE(save(path, "new save", &message));
    EXPECT_EQ(contents(path), "old save");
    EXPECT_NE(message.find(path), std::string::npos) << message;
    EXPECT_NE(message.find(c.words), std::string::npos) << message;
    // Only a stale file that is really there is blamed.
    if (!c.stale) {
      EXPECT_EQ(message.find("temporary"), std::string::npos) << message;
    }
    fs::remove(path + ".tmp");
    // No temporary file is left behind, and a backup, if any, is whole.
    for (const std::string& name : names()) {
      EXPECT_TRUE(name == "save.dat" || name == "save.dat.bak") << name;
      if (name == "save.dat.bak") {
        EXPECT_EQ(contents(path + ".bak"), "old save");
      }
    }
  }
}

// Where the file system refuses hard links the backup is a copy, and the
// caller's file holds the old save at every step until the one rename.
namespace {
// Each write takes at most this many bytes; after `writesBeforeStall` writes
// a write takes none. A save that writes on past any sensible count stalls
// too, so a writer that loops fails the test at once instead of hanging it.
size_t writeStep = 7;
int writesBeforeStall = -1;
int writeCalls = 0;
size_t cutWrite(size_t remaining) {
  if (writesBeforeStall == 0 || ++writeCalls > 100000) return 0;
  if (writesBeforeStall > 0) --writesBeforeStall;
  return std::min(remaining, writeStep);
}
}  // namespace

// Writes cut short, of the new file and of a backup copied where links are
// refused, go on until every byte is written; a write that takes nothing
// fails the save and leaves the old file and no temporary file.
TEST_F(AtomicFile, ShortWritesGoOnAndAStalledWriteFails) {
  std::string old(20000, 'o'), fresh(10000, 'n');
  for (size_t i = 0; i < fresh.size(); ++i) fresh[i] = static_cast<char>('a' + i % 26);
  for (size_t i = 0; i < old.size(); ++i) old[i] = static_cast<char>('A' + i % 26);
  ASSERT_TRUE(save(path, old));
  plan.failing[0] = ATOMICFILESTEP::LINK;
  plan.count = 1;
  plan.error = EPERM;
  ATOMICFILESETFAULTHOOK(plannedFault);
  writeStep = 7;
  writesBeforeStall = -1;
  writeCalls = 0;
  ATOMICFILESETWRITEHOOK(cutWrite);
  std::string message;
  const bool saved = save(path, fresh, &message);
  ATOMICFILESETWRITEHOOK(nullptr);
  ATOMICFILESETFAULTHOOK(nullptr);
  ASSERT_TRUE(saved) << message;
  EXPECT_EQ(contents(path), fresh);
  EXPECT_EQ(contents(path + ".bak"), old) << "the backup copy is whole";

  writeStep = 4096;
  writesBeforeStall = 1;
  ATOMICFILESETWRITEHOOK(cutWrite);
  const bool stalled = save(path, old, &message);
  ATOMICFILESETWRITEHOOK(nullptr);
  EXPECT_FALSE(stalled);
  EXPECT_EQ(message, "Could not write " + path + ": " + std::strerror(EIO) + ".");
  EXPECT_EQ(contents(path), fresh);
  EXPECT_EQ(names(), (std::vector<std::string>{"save.dat", "save.dat.bak"}));
}

TEST_F(AtomicFile, TheFileStandsAtEveryStep) {
  struct Case { const char* what; int count; };
  const Case cases[] = {{"hard links allowed", 0}, {"hard links refused", 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ATOMICFILESETFAULTHOOK(nullptr);
    ASSERT_TRUE(save(path, "old save"));
    plan = HOOKPLAN{{ATOMICFILESTEP::LINK}, c.count, EPERM, path, {}};
    ATOMICFILESETFAULTHOOK(plannedFault);
    ASSERT_TRUE(save(path, "new save"));
    ATOMICFILESETFAULTHOOK(nullptr);
    // Remove stale, create, write, flush, close, link (and copy), rename.
    EXPECT_EQ(plan.seen.size(), 7u + static_cast<size_t>(c.count));
    for (const std::string& held : plan.seen) EXPECT_EQ(held, "old save");
    EXPECT_EQ(contents(path), "new save");
    EXPECT_EQ(contents(path + ".bak"), "old save");
    EXPECT_EQ(names(), (std::vector<std::string>{"save.dat", "save.dat.bak"}));
  }
}

// An interrupted save leaves "<path>.tmp"; the next save takes the same name
// and so never adds a second one.
TEST_F(AtomicFile, AStaleTemporaryFileIsReplaced) {
  ASSERT_TRUE(save(path, "old save"));
  std::ofstream(path + ".tmp") << "half a save";
  ASSERT_TRUE(save(path, "new save"));
  EXPECT_EQ(contents(path), "new save");
  EXPECT_EQ(names(), (std::vector<std::string>{"save.dat", "save.dat.bak"}));
  // A stale one of a first save too, and a failing write removes its own.
  std::ofstream(scratchPath("other.dat.tmp")) << "half";
  plan = HOOKPLAN{{ATOMICFILESTEP::WRITE}, 1, ENOSPC, {}, {}};
  ATOMICFILESETFAULTHOOK(plannedFault);
  EXPECT_FALSE(save(scratchPath("other.dat"), "x"));
  EXPECT_EQ(names(), (std::vector<std::string>{"save.dat", "save.dat.bak"}));
}

TEST_F(AtomicFile, SavingThroughALinkReplacesItsTarget) {
  fs::create_directories(dir / "real");
  ASSERT_TRUE(save((dir / "real" / "save.dat").string(), "old save"));
  fs::create_symlink("real/save.dat", dir / "link.dat");
  fs::create_symlink("link.dat", dir / "chain.dat");
  ASSERT_TRUE(save((dir / "chain.dat").string(), "new save"));
  EXPECT_TRUE(fs::is_symlink(dir / "link.dat"));
  EXPECT_TRUE(fs::is_symlink(dir / "chain.dat"));
  EXPECT_EQ(contents((dir / "real" / "save.dat").string()), "new save");
  EXPECT_EQ(contents((dir / "real" / "save.dat.bak").string()), "old save");
  EXPECT_FALSE(fs::exists(dir / "link.dat.bak"));
  // A link to a file not yet there creates it, as writing by name does.
  fs::create_symlink("real/later.dat", dir / "later.dat");
  ASSERT_TRUE(save((dir / "later.dat").string(), "first"));
  EXPECT_EQ(contents((dir / "real" / "later.dat").string()), "first");
  // A loop of links is refused with a message and writes nothing.
  fs::create_symlink("loop-b", dir / "loop-a");
  fs::create_symlink("loop-a", dir / "loop-b");
  std::string message;
  EXPECT_FALSE(save((dir / "loop-a").string(), "x", &message));
  EXPECT_NE(message.find("Could not follow the link "), std::string::npos) << message;
  EXPECT_FALSE(fs::exists(dir / "loop-a.tmp"));
}

TEST_F(AtomicFile, KeepsThePermissionsOfTheOldFile) {
  ASSERT_TRUE(save(path, "old save"));
  fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  ASSERT_TRUE(save(path, "new save"));
  EXPECT_EQ(fs::status(path).permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
}

TEST_F(AtomicFile, RefusesWhatItCannotWrite) {
  std::string message;
  EXPECT_FALSE(save("", "x", &message));
  EXPECT_EQ(message, "The file name is empty.");
  EXPECT_FALSE(save((dir / "missing" / "save.dat").string(), "x", &message));
  EXPECT_EQ(message, "Could not save " + (dir / "missing" / "save.dat").string() + ": its folder is missing.");
  // A file where a folder of the path should be is named as such, not as a
  // link that could not be followed, and the file stays as it was.
  ASSERT_TRUE(save((dir / "plain").string(), "a file"));
  EXPECT_FALSE(save((dir / "plain" / "save.dat").string(), "x", &message));
  EXPECT_EQ(message,
            "Could not save " + (dir / "plain" / "save.dat").string() + ": a file stands where a folder should be.");
  EXPECT_EQ(contents((dir / "plain").string()), "a file");
  fs::remove(dir / "plain");
  // A folder without write permission (root writes there all the same, so
  // the case is only tried where the permission holds).
  fs::create_directories(dir / "locked");
  ASSERT_TRUE(save((dir / "locked" / "save.dat").string(), "old save"));
  fs::permissions(dir / "locked", fs::perms::owner_read | fs::perms::owner_exec);
  const bool permissionHolds = ::access((dir / "locked").c_str(), W_OK) != 0;
  if (permissionHolds) {
    EXPECT_FALSE(save((dir / "locked" / "save.dat").string(), "new save", &message));
    EXPECT_EQ(message, "Could not save " + (dir / "locked" / "save.dat").string() + ": Permission denied.");
    EXPECT_EQ(contents((dir / "locked" / "save.dat").string()), "old save");
  }
  fs::permissions(dir / "locked", fs::perms::owner_all);
  fs::remove_all(dir / "locked");
  // A folder in the way, of the file or of its temporary, is not replaced,
  // and the message says what is in the way and what to do; so does a pipe.
  fs::create_directories(dir / "taken");
  EXPECT_FALSE(save((dir / "taken").string(), "x", &message));
  EXPECT_EQ(message, "Could not save " + (dir / "taken").string() +
                         ": a folder of that name is in the way. Move or rename it.");
  EXPECT_TRUE(fs::is_directory(dir / "taken"));
  ASSERT_EQ(::mkfifo(scratchPath("piped").c_str(), 0600), 0);
  EXPECT_FALSE(save(scratchPath("piped"), "x", &message));
  EXPECT_EQ(message, "Could not save " + scratchPath("piped") +
                         ": a named pipe of that name is in the way. Move or rename it.");
  fs::remove(dir / "piped");
  for (bool unique : {false, true}) {
    SCOPED_TRACE(unique ? "unique temporary" : "fixed temporary");
    ATOMICFILEOPTIONS options;
    options.UNIQUETEMPORARY = unique;
    fs::create_directories(path + ".tmp");
    EXPECT_FALSE(ATOMICFILEWRITEWITH(path, reinterpret_cast<const uint8_t*>("x"), 1, options, &message));
    EXPECT_EQ(message, "Could not save " + path + ": a folder named " + path +
                           ".tmp is in the way. Move or rename it.");
    EXPECT_TRUE(fs::is_directory(path + ".tmp"));
    EXPECT_FALSE(fs::exists(path));
    fs::remove(path + ".tmp");
  }
  // So does a folder under the backup's name, once there is a file to keep
  // a backup of: the file stays as it was. A save that keeps no backup has
  // nothing in its way.
  ASSERT_TRUE(save(path, "old save"));
  fs::create_directories(path + ".bak");
  for (bool unique : {false, true}) {
    SCOPED_TRACE(unique ? "unique temporary" : "fixed temporary");
    ATOMICFILEOPTIONS options;
    options.UNIQUETEMPORARY = unique;
    EXPECT_FALSE(ATOMICFILEWRITEWITH(path, reinterpret_cast<const uint8_t*>("x"), 1, options, &message));
    EXPECT_EQ(message, "Could not save " + path + ": a folder named " + path +
                           ".bak is in the way. Move or rename it.");
    EXPECT_EQ(contents(path), "old save");
    EXPECT_TRUE(fs::is_directory(path + ".bak"));
  }
  ATOMICFILEOPTIONS plain;
  plain.KEEPBACKUP = false;
  EXPECT_TRUE(ATOMICFILEWRITEWITH(path, reinterpret_cast<const uint8_t*>("new"), 3, plain, &message)) << message;
  EXPECT_EQ(contents(path), "new");
  fs::remove(path + ".bak");
  fs::remove(path);
  EXPECT_EQ(names(), (std::vector<std::string>{"taken"}));
}

TEST_F(AtomicFile, BoundedRead) {
  ASSERT_TRUE(save(path, "0123456789"));
  fs::create_symlink("save.dat", dir / "link.dat");
  ASSERT_EQ(::mkfifo(scratchPath("pipe").c_str(), 0600), 0);
  struct Case { const char* what; std::string file; size_t limit; bool ok; const char* words; };
  const Case cases[] = {
      {"exactly the limit", path, 10, true, ""},
      {"through a link", scratchPath("link.dat"), 10, true, ""},
      {"above the limit", path, 9, false, "The file is too large: "},
      {"missing file", (dir / "absent").string(), 100, false, "Could not open "},
      {"a directory", dir.string(), 100, false, "This is not a file that can be loaded: "},
      // Opening either for reading would wait for a writer or never end.
      {"a named pipe", scratchPath("pipe"), 100, false, "This is not a file that can be loaded: "},
      {"a device", "/dev/zero", 100, false, "This is not a file that can be loaded: /dev/zero."},
      {"empty path", "", 100, false, "The file name is empty."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<uint8_t> out = {7};
    std::string message;
    EXPECT_EQ(ATOMICFILEREAD(c.file, c.limit, out, &message), c.ok);
    if (c.ok) {
      EXPECT_EQ(std::string(out.begin(), out.end()), "0123456789");
    } else {
      EXPECT_EQ(out, std::vector<uint8_t>{7});
      EXPECT_NE(message.find(c.words), std::string::npos) << message;
    }
  }
}

namespace {
// A read-back check that records what the temporary file held and answers as
// the test asks.
struct CHECKPLAN {
  bool answer = true;
  std::string seenPath;
  std::string seenBytes;
};
bool plannedCheck(const std::string& temporaryPath, void* context) {
  auto* check = static_cast<CHECKPLAN*>(context);
  check->seenPath = temporaryPath;
  check->seenBytes = contents(temporaryPath);
  return check->answer;
}
bool saveWith(const std::string& p, const std::string& text, const ATOMICFILEOPTIONS& options,
              std::string* message = nullptr) {
  return ATOMICFILEWRITEWITH(p, reinterpret_cast<const uint8_t*>(text.data()), text.size(), options, message);
}
}  // namespace

TEST_F(AtomicFile, WithoutBackupTheOldBackupStaysAsItWas) {
  ASSERT_TRUE(save(path, "first"));
  ASSERT_TRUE(save(path, "second"));
  ATOMICFILEOPTIONS options;
  options.KEEPBACKUP = false;
  ASSERT_TRUE(saveWith(path, "third", options));
  EXPECT_EQ(contents(path), "third");
  EXPECT_EQ(contents(path + ".bak"), "first");
  // A first save without backup makes none.
  ASSERT_TRUE(saveWith(scratchPath("shot.bmp"), "picture", options));
  EXPECT_EQ(names(), (std::vector<std::string>{"save.dat", "save.dat.bak", "shot.bmp"}));
}

TEST_F(AtomicFile, UniqueTemporaryNamesLeaveNothingBehind) {
  ASSERT_TRUE(save(path, "old save"));
  std::ofstream(path + ".tmp") << "left by an older save";
  CHECKPLAN check;
  ATOMICFILEOPTIONS options;
  options.UNIQUETEMPORARY = true;
  options.CHECK = plannedCheck;
  options.CHECKCONTEXT = &check;
  ASSERT_TRUE(saveWith(path, "new save", options));
  EXPECT_EQ(check.seenPath.rfind(path + ".tmp-", 0), 0u) << check.seenPath;
  ASSERT_EQ(check.seenPath.size(), path.size() + 21);
  // Its own name: the random half checked by the other.
  const uint32_t random = static_cast<uint32_t>(std::stoul(check.seenPath.substr(path.size() + 5, 8), nullptr, 16));
  EXPECT_EQ(check.seenPath, ATOMICFILEOWNTEMPORARYNAME(path, random));
  EXPECT_EQ(check.seenBytes, "new save");
  EXPECT_EQ(contents(path), "new save");
  EXPECT_EQ(contents(path + ".bak"), "old save");
  EXPECT_EQ(names(), (std::vector<std::string>{"save.dat", "save.dat.bak"}));
  // A first save with a unique name gets the permissions of any new file.
  const mode_t mask = ::umask(022);
  ASSERT_TRUE(saveWith(scratchPath("new.dat"), "x", options));
  ::umask(mask);
  EXPECT_EQ(fs::status(scratchPath("new.dat")).permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read | fs::perms::others_read);
  // Every failing step removes the unique temporary file too.
  for (ATOMICFILESTEP step : {ATOMICFILESTEP::WRITE, ATOMICFILESTEP::SYNC, ATOMICFILESTEP::CLOSE,
                              ATOMICFILESTEP::RENAME}) {
    plan = HOOKPLAN{{step}, 1, ENOSPC, {}, {}};
    ATOMICFILESETFAULTHOOK(plannedFault);
    EXPECT_FALSE(saveWith(path, "newer save", options));
    ATOMICFILESETFAULTHOOK(nullptr);
    EXPECT_EQ(contents(path), "new save");
    EXPECT_EQ(names(), (std::vector<std::string>{"new.dat", "save.dat", "save.dat.bak"}));
  }
}

// A second save of the same file that starts while the first one's closed
// temporary waits to be put in place finds it locked and leaves it: both
// saves succeed, the later to finish standing.
namespace {
struct NESTEDSAVE {
  std::string path;
  bool saved = false;
  std::string message;
};
bool saveAgainInside(const std::string&, void* context) {
  auto* nested = static_cast<NESTEDSAVE*>(context);
  ATOMICFILEOPTIONS options;
  options.UNIQUETEMPORARY = true;
  nested->saved = saveWith(nested->path, "inner save", options, &nested->message);
  return true;
}
}  // namespace

TEST_F(AtomicFile, AUniqueSaveLeavesTheTemporaryOfASaveStillRunning) {
  ASSERT_TRUE(save(path, "old save"));
  NESTEDSAVE nested;
  nested.path = path;
  ATOMICFILEOPTIONS options;
  options.UNIQUETEMPORARY = true;
  options.CHECK = saveAgainInside;
  options.CHECKCONTEXT = &nested;
  std::string message;
  EXPECT_TRUE(saveWith(path, "outer save", options, &message)) << message;
  EXPECT_TRUE(nested.saved) << nested.message;
  EXPECT_EQ(contents(path), "outer save");
  EXPECT_EQ(contents(path + ".bak"), "inner save");
  EXPECT_EQ(names(), (std::vector<std::string>{"save.dat", "save.dat.bak"}));
}

// What killed saves left under their own names goes with the file's next
// save, of either kind; a temporary a running save holds (locked) stays, and
// so does every name this program would not make: a player's own files
// named like temporaries are never removed.
TEST_F(AtomicFile, ASaveRemovesOnlyWhatKilledSavesLeft) {
  // The shape, worked by hand: FNV-1a of "save.dat", a zero byte and the
  // random digits.
  EXPECT_EQ(ATOMICFILEOWNTEMPORARYNAME(path, 0xabcd), path + ".tmp-0000abcdf79a753d");
  const std::string own = "save.dat.tmp-0000abcdf79a753d";
  const std::string held = fs::path(ATOMICFILEOWNTEMPORARYNAME(path, 0x1234)).filename().string();
  const std::string orphan = fs::path(ATOMICFILEOWNTEMPORARYNAME(path, 0x5678)).filename().string() + ".bak";
  const std::vector<std::string> stale = {own, own + ".bak", orphan};
  const std::vector<std::string> kept = {
      "save.dat.tmp-backup", "save.dat.tmp-backup.bak", "save.dat.tmp-abc123", "save.dat.tmp-abc123.bak",
      "save.dat.tmp-ZZZZZZ.bak", "save.dat.tmp.bak", "save.dat.tmp-0000abcdf79a753e", "save.dat.tmp-0000ABCDF79A753D",
      "other.dat.tmp-0000abcdf79a753d", "save.dat.bak2", held};
  for (bool unique : {true, false}) {
    SCOPED_TRACE(unique ? "unique temporary" : "fixed temporary");
    ASSERT_TRUE(save(path, "old save"));
    for (const std::string& name : stale) std::ofstream(scratchPath(name)) << "left";
    for (const std::string& name : kept) std::ofstream(scratchPath(name)) << "kept";
    const int holding = ::open(scratchPath(held).c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(holding, 0);
    ASSERT_EQ(::flock(holding, LOCK_EX), 0);
    ATOMICFILEOPTIONS options;
    options.UNIQUETEMPORARY = unique;
    ASSERT_TRUE(saveWith(path, "new save", options));
    ::close(holding);
    std::vector<std::string> expected = kept;
    expected.push_back("save.dat");
    expected.push_back("save.dat.bak");
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(names(), expected);
    for (const std::string& name : kept) {
      if (name == held) continue;
      EXPECT_EQ(contents(scratchPath(name)), "kept") << name;
    }
    EXPECT_EQ(contents(path), "new save");
    EXPECT_EQ(contents(path + ".bak"), "old save");
    // Once no save holds it, the next save removes it too.
    ASSERT_TRUE(saveWith(path, "newer save", options));
    EXPECT_FALSE(fs::exists(scratchPath(held)));
    EXPECT_EQ(contents(path + ".bak"), "new save");
    for (const auto& entry : fs::directory_iterator(dir)) fs::remove(entry.path());
  }
}

TEST_F(AtomicFile, ARefusedReadBackChangesNothing) {
  ASSERT_TRUE(save(path, "first"));
  ASSERT_TRUE(save(path, "second"));
  for (bool unique : {false, true}) {
    SCOPED_TRACE(unique ? "unique temporary" : "fixed temporary");
    CHECKPLAN check;
    check.answer = false;
    ATOMICFILEOPTIONS options;
    options.UNIQUETEMPORARY = unique;
    options.CHECK = plannedCheck;
    options.CHECKCONTEXT = &check;
    std::string message;
    EXPECT_FALSE(saveWith(path, "broken", options, &message));
    EXPECT_EQ(check.seenBytes, "broken");
    EXPECT_EQ(message, "The saved file did not read back: " + path + ".");
    EXPECT_EQ(contents(path), "second");
    EXPECT_EQ(contents(path + ".bak"), "first");
    EXPECT_EQ(names(), (std::vector<std::string>{"save.dat", "save.dat.bak"}));
  }
}

TEST_F(AtomicFile, ReadFailuresNameTheirStep) {
  ASSERT_TRUE(save(path, "0123456789"));
  ASSERT_EQ(::mkfifo(scratchPath("pipe").c_str(), 0600), 0);
  struct Case { const char* what; std::string file; size_t limit; ATOMICFILEREADFAILURE failure; };
  const Case cases[] = {
      {"read whole", path, 10, ATOMICFILEREADFAILURE::NONE},
      {"empty path", "", 10, ATOMICFILEREADFAILURE::OPEN},
      {"missing", scratchPath("absent"), 10, ATOMICFILEREADFAILURE::OPEN},
      {"a pipe", scratchPath("pipe"), 10, ATOMICFILEREADFAILURE::NOTAFILE},
      {"a folder", dir.string(), 10, ATOMICFILEREADFAILURE::NOTAFILE},
      {"too large", path, 9, ATOMICFILEREADFAILURE::SIZE},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<uint8_t> out;
    ATOMICFILEREADFAILURE failure = ATOMICFILEREADFAILURE::READ;
    EXPECT_EQ(ATOMICFILEREAD(c.file, c.limit, out, nullptr, &failure), c.failure == ATOMICFILEREADFAILURE::NONE);
    EXPECT_EQ(failure, c.failure);
  }
}

TEST_F(AtomicFile, PositionedReads) {
  ASSERT_TRUE(save(path, "0123456789"));
  ATOMICFILEREADER reader;
  ASSERT_TRUE(ATOMICFILEOPENREAD(path, reader));
  EXPECT_EQ(reader.SIZE, 10u);
  struct Case { uint64_t offset; size_t size; bool ok; const char* bytes; };
  const Case cases[] = {
      {0, 10, true, "0123456789"}, {7, 3, true, "789"}, {7, 4, false, ""},
      {10, 0, true, ""},           {11, 1, false, ""},  {UINT64_MAX - 1, 4, false, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.offset << "+" << c.size);
    std::string out(c.size, '.');
    EXPECT_EQ(ATOMICFILEREADAT(reader, c.offset, c.size, reinterpret_cast<uint8_t*>(out.data())), c.ok);
    if (c.ok) {
      EXPECT_EQ(out, c.bytes);
    }
  }
  // A part: what the file holds of it, 0 at its end, -1 on a failure.
  struct Part { uint64_t offset; size_t size; int64_t count; const char* bytes; };
  const Part parts[] = {
      {0, 4, 4, "0123"}, {7, 8, 3, "789"}, {10, 1, 0, ""}, {20, 1, 0, ""}, {3, 0, 0, ""}, {UINT64_MAX - 1, 4, -1, ""},
  };
  for (const Part& c : parts) {
    SCOPED_TRACE(testing::Message() << "part " << c.offset << "+" << c.size);
    std::string out(c.size, '.');
    ASSERT_EQ(ATOMICFILEREADPART(reader, c.offset, c.size, reinterpret_cast<uint8_t*>(out.data())), c.count);
    EXPECT_EQ(out.substr(0, size_t(c.count < 0 ? 0 : c.count)), c.bytes);
  }
  ATOMICFILECLOSEREAD(reader);
  EXPECT_EQ(reader.FD, -1);
  uint8_t byte = 0;
  EXPECT_FALSE(ATOMICFILEREADAT(reader, 0, 1, &byte));
  EXPECT_EQ(ATOMICFILEREADPART(reader, 0, 1, &byte), -1);
  ATOMICFILECLOSEREAD(reader);
  // A file that cannot be read where it says it ends: a failure, not an end.
  ASSERT_TRUE(ATOMICFILEOPENREAD("/proc/self/mem", reader));
  EXPECT_EQ(ATOMICFILEREADPART(reader, 0, 1, &byte), -1);
  ATOMICFILECLOSEREAD(reader);
  // A pipe is refused at once, without waiting for a writer.
  ASSERT_EQ(::mkfifo(scratchPath("pipe").c_str(), 0600), 0);
  ATOMICFILEREADFAILURE failure = ATOMICFILEREADFAILURE::NONE;
  std::string message;
  EXPECT_FALSE(ATOMICFILEOPENREAD(scratchPath("pipe"), reader, &message, &failure));
  EXPECT_EQ(failure, ATOMICFILEREADFAILURE::NOTAFILE);
  EXPECT_EQ(reader.FD, -1);
  EXPECT_NE(message.find("This is not a file that can be loaded: "), std::string::npos);
}
