/*
 * Runs the content library against real files: the names and paths of the content kinds, the
 * six-byte selection file with its backup, moves and removals, and the search for original files
 * and the game folder. Yes-or-no calls answer -1 for yes and 0 for no or failure. A fixture test
 * plants its input with writeFile, makes the call, then compares what is left on disk, often
 * through readFile. Output arguments start with a value the call should not give, so that an
 * untouched one can be told from a written one. The move tests share a hook and two globals, which
 * a case must set before its move and whose hook it clears afterwards.
 */
#include "campaign/contentlibrary.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>
#include <vector>

#include "support/scratch.h"

namespace {

// Makes missing parent folders first, because a stream does not create them. An older file is
// truncated, so a shorter second write leaves no tail. A failed open or write goes unreported and
// shows only in the expectations that follow.
void writeFile(const std::string& path, const std::string& bytes) {
  std::filesystem::path p(path);
  if (p.has_parent_path()) std::filesystem::create_directories(p.parent_path());
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// A missing file reads as an empty string, the same as an empty file, so tests that care about the
// difference ask for existence separately.
std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Builds a valid selection file: four magic bytes, version 1 at offset 4 and the kind as one raw
// byte at offset 5. The kind is not checked, so selection(2) makes a well-formed file with a bad
// kind.
std::string selection(uint8_t kind) { return std::string("VDCO\x01", 5) + static_cast<char>(kind); }

}  // namespace

// The tests use relative paths, reuse names such as "vardane.cfg" and expect no leftovers, so they
// count on the base class to start each one in an empty working folder.
class ContentLibrary : public ScratchTest {};

TEST(ContentLibraryNames, KindsRootsAndFixedPaths) {
  struct Case { int64_t kind; int64_t valid; const char* name; const char* root; };
  // Both neighbours of the valid range 0..1 are here, and the lowest 64-bit value. An invalid kind
  // gets a readable name but an empty root.
  const Case cases[] = {
      {0, -1, "Original Morvek Data", "Data"},
      {1, -1, "OpenData Release", "OpenData"},
      {2, 0, "Unavailable content", ""},
      {-1, 0, "Unavailable content", ""},
      {INT64_MIN, 0, "Unavailable content", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    EXPECT_EQ(CONTENTLIBRARYKINDISVALID(c.kind), c.valid);
    EXPECT_EQ(CONTENTLIBRARYDISPLAYNAME(c.kind), c.name);
    EXPECT_EQ(CONTENTLIBRARYROOT(c.kind), c.root);
  }
  // Starts at 0, itself a valid kind, so the 1 below can only come from the initializer.
  int64_t kind = 0;
  CONTENTLIBRARYINITIALIZE(kind);
  EXPECT_EQ(kind, 1);
  EXPECT_EQ(CONTENTLIBRARYORIGINALSCENARIOPATTERN(), "Data/*.MV");
  EXPECT_EQ(CONTENTLIBRARYCAMPAIGNCATALOGPATH(), "OpenData/campaign_catalog.vdc");
  EXPECT_EQ(CONTENTLIBRARYCAMPAIGNSCRIPTPATH(), "OpenData/campaign_scripts.vds");
  EXPECT_EQ(CONTENTLIBRARYOPENMAPDIRECTORY(), "OpenData/maps");
  // An empty map name gives the folder without a trailing slash, the same rule as in the join test
  // below.
  EXPECT_EQ(CONTENTLIBRARYOPENMAPPATH(""), "OpenData/maps");
  EXPECT_EQ(CONTENTLIBRARYOPENMAPPATH("CM0105.VDM"), "OpenData/maps/CM0105.VDM");
}

TEST(ContentLibraryNames, JoinAndDirectoryCharacters) {
  struct Case { const char* directory; const char* name; const char* joined; };
  // A slash goes in whenever both parts have text, without a look at how the directory ends:
  // "Data/" and "a.MV" give "Data//a.MV", which POSIX resolves like a single slash. If one part is
  // empty, the other comes back alone.
  const Case cases[] = {
      {"", "a.MV", "a.MV"}, {"Data", "", "Data"}, {"Data", "a.MV", "Data/a.MV"},
      {"Data/", "a.MV", "Data//a.MV"}, {"", "", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(CONTENTLIBRARYJOINPATH(c.directory, c.name), c.joined) << c.directory;
  EXPECT_EQ(CONTENTLIBRARYHASDIRECTORYCHARACTER("a/b"), -1);
  // Backslash and colon count as directory characters too, although a Linux file name may contain
  // them.
  EXPECT_EQ(CONTENTLIBRARYHASDIRECTORYCHARACTER("a\\b"), -1);
  EXPECT_EQ(CONTENTLIBRARYHASDIRECTORYCHARACTER("c:b"), -1);
  EXPECT_EQ(CONTENTLIBRARYHASDIRECTORYCHARACTER("plain.MV"), 0);
}

TEST_F(ContentLibrary, FileExistsMeansARegularFile) {
  writeFile("plain", "x");
  // Write permission plays no part in the answer: a file with mode 0444 still exists.
  writeFile("readonly", "x");
  ::chmod("readonly", 0444);
  std::filesystem::create_directories("folder");
  EXPECT_EQ(CONTENTLIBRARYFILEEXISTS("plain"), -1);
  EXPECT_EQ(CONTENTLIBRARYFILEEXISTS("readonly"), -1);
  EXPECT_EQ(CONTENTLIBRARYFILEEXISTS("folder"), 0);
  EXPECT_EQ(CONTENTLIBRARYFILEEXISTS("missing"), 0);
  EXPECT_EQ(CONTENTLIBRARYFILEEXISTS(""), 0);
}

// The main file decides while it is valid; a bad one hands over to ".bak",
// and with neither the kind is 1 and the load says so.
TEST_F(ContentLibrary, LoadFallsBackToTheBackup) {
  struct Case { const char* what; std::string main; std::string bak; int64_t result, kind; };
  // An empty main or bak means that file is not written. Most good files here hold kind 0 because
  // the fallback is 1, so a kind of 0 proves that a file was read. In the second row the backup
  // holds 1, so 0 can only come from the main file.
  const Case cases[] = {
      {"valid main file", selection(0), "", -1, 0},
      {"main beats a valid backup of another kind", selection(0), selection(1), -1, 0},
      {"five bytes, backup decides", std::string("VDCO\x01", 5), selection(0), -1, 0},
      {"seven bytes, backup decides", selection(0) + "x", selection(0), -1, 0},
      {"version 2, backup decides", std::string("VDCO\x02\x00", 6), selection(0), -1, 0},
      {"kind byte 2, backup decides", selection(2), selection(0), -1, 0},
      {"another magic, backup decides", std::string("VDCX\x01\x00", 6), selection(0), -1, 0},
      {"five bytes, no backup", std::string("VDCO\x01", 5), "", 0, 1},
      {"seven bytes, no backup", selection(0) + "x", "", 0, 1},
      {"version 2, no backup", std::string("VDCO\x02\x00", 6), "", 0, 1},
      {"kind byte 2, no backup", selection(2), "", 0, 1},
      {"both bad", selection(2), selection(3), 0, 1},
      {"only a backup", "", selection(0), -1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Both files go before each case, or a backup from the row before would answer for a row that
    // has none.
    std::filesystem::remove("vardane.cfg");
    std::filesystem::remove("vardane.cfg.bak");
    if (!c.main.empty()) writeFile("vardane.cfg", c.main);
    if (!c.bak.empty()) writeFile("vardane.cfg.bak", c.bak);
    // 7 is no valid kind, so a load that failed without setting the default would show.
    int64_t kind = 7;
    EXPECT_EQ(CONTENTLIBRARYLOADSELECTION(kind, "vardane.cfg"), c.result);
    EXPECT_EQ(kind, c.kind);
  }
}

// Each of the four magic bytes, the version and the kind decide alone: one
// byte off refuses the file; kind 1 is the largest a file holds.
TEST_F(ContentLibrary, EveryHeaderByteDecides) {
  // The expected kind stays 5 on refusal: reading a single file has no default, unlike the load
  // with its fallback to 1.
  struct Case { const char* what; size_t at; char byte; int64_t result, kind; };
  const Case cases[] = {
      {"magic byte 1", 0, 'X', 0, 5}, {"magic byte 2", 1, 'X', 0, 5}, {"magic byte 3", 2, 'X', 0, 5},
      {"magic byte 4", 3, 'X', 0, 5}, {"version 0", 4, '\x00', 0, 5}, {"kind 1", 5, '\x01', -1, 1},
      {"kind 2", 5, '\x02', 0, 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each row starts from a valid kind 0 file and changes one byte. Putting 1 at offset 5 gives a
    // valid kind 1 file, while 2 in the same place is refused.
    std::string bytes = selection(0);
    bytes[c.at] = c.byte;
    writeFile("one.cfg", bytes);
    int64_t kind = 5;
    EXPECT_EQ(CONTENTLIBRARYREADSELECTIONFILE(kind, "one.cfg"), c.result);
    EXPECT_EQ(kind, c.kind);
  }
}

TEST_F(ContentLibrary, ReadWritesTheKindOnlyOnSuccess) {
  writeFile("bad.cfg", selection(2));
  int64_t kind = 5;
  EXPECT_EQ(CONTENTLIBRARYREADSELECTIONFILE(kind, "bad.cfg"), 0);
  EXPECT_EQ(kind, 5);
  // Linux lets a folder be opened for reading and fails only at the read, so checking the open
  // alone would not catch this case.
  std::filesystem::create_directories("folder.cfg");
  EXPECT_EQ(CONTENTLIBRARYREADSELECTIONFILE(kind, "folder.cfg"), 0);
  EXPECT_EQ(CONTENTLIBRARYREADSELECTIONFILE(kind, ""), 0);
  EXPECT_EQ(kind, 5);
}

TEST_F(ContentLibrary, EmptyPathLoadsTheDefaultAndSavesNothing) {
  // Starts at 0 so that the default of 1 is seen to be written even though the load reports
  // failure.
  int64_t kind = 0;
  EXPECT_EQ(CONTENTLIBRARYLOADSELECTION(kind, ""), 0);
  EXPECT_EQ(kind, 1);
  const int64_t chosen = 0;
  EXPECT_EQ(CONTENTLIBRARYSAVESELECTION(chosen, ""), 0);
  // The whole folder must be empty, which would also reveal a stray ".tmp" or ".bak" made by
  // adding a suffix to the empty path.
  EXPECT_TRUE(std::filesystem::is_empty(scratchDir));
}

TEST_F(ContentLibrary, SaveCreatesThenKeepsThePreviousFileAsBackup) {
  const int64_t first = 0;
  ASSERT_EQ(CONTENTLIBRARYSAVESELECTION(first, "vardane.cfg"), -1);
  EXPECT_EQ(readFile("vardane.cfg"), selection(0));
  // The first save had nothing to replace, so there is no backup yet.
  EXPECT_FALSE(std::filesystem::exists("vardane.cfg.bak"));
  EXPECT_FALSE(std::filesystem::exists("vardane.cfg.tmp"));
  const int64_t second = 1;
  ASSERT_EQ(CONTENTLIBRARYSAVESELECTION(second, "vardane.cfg"), -1);
  EXPECT_EQ(second, 1);
  EXPECT_EQ(readFile("vardane.cfg"), selection(1));
  // The backup holds the choice just before the last save: kind 0 was in the main file when kind 1
  // replaced it.
  EXPECT_EQ(readFile("vardane.cfg.bak"), selection(0));
  EXPECT_FALSE(std::filesystem::exists("vardane.cfg.tmp"));
  // Starts at 0, which is also what the backup holds, so the 1 below must have been read from the
  // main file.
  int64_t kind = 0;
  EXPECT_EQ(CONTENTLIBRARYLOADSELECTION(kind, "vardane.cfg"), -1);
  EXPECT_EQ(kind, 1);
}

// A ".bak" without a main file is no backup of what the save replaced.
TEST_F(ContentLibrary, SaveRemovesAStaleTemporaryFirst) {
  // Longer than a selection file on purpose: a save that wrote over it without truncating would
  // leave a tail, and the six-byte comparison at the end would fail.
  writeFile("vardane.cfg.tmp", "left by a crash, far longer than six bytes");
  // Holds another kind than the one saved. If it stayed, a later load with a damaged main file
  // would bring back kind 1, which this save never replaced.
  writeFile("vardane.cfg.bak", selection(1));
  const int64_t kind = 0;
  ASSERT_EQ(CONTENTLIBRARYSAVESELECTION(kind, "vardane.cfg"), -1);
  EXPECT_FALSE(std::filesystem::exists("vardane.cfg.tmp"));
  EXPECT_FALSE(std::filesystem::exists("vardane.cfg.bak"));
  EXPECT_EQ(readFile("vardane.cfg"), selection(0));
}

TEST_F(ContentLibrary, SaveRefusesAnInvalidKindAndLeavesFilesAlone) {
  writeFile("vardane.cfg", selection(1));
  // The two values just outside the valid range 0..1. The refusal has to come before a file is
  // touched: the main file keeps kind 1 and neither a backup nor a temporary appears.
  for (const int64_t kind : {int64_t{2}, int64_t{-1}}) {
    EXPECT_EQ(CONTENTLIBRARYSAVESELECTION(kind, "vardane.cfg"), 0);
    EXPECT_EQ(readFile("vardane.cfg"), selection(1));
    EXPECT_FALSE(std::filesystem::exists("vardane.cfg.bak"));
    EXPECT_FALSE(std::filesystem::exists("vardane.cfg.tmp"));
  }
}

// A folder under the target name cannot give way to the new file, so the save must fail and take
// its temporary file away again.
TEST_F(ContentLibrary, SaveOverAFolderFailsWithNothingLeft) {
  std::filesystem::create_directories("vardane.cfg");
  const int64_t kind = 0;
  EXPECT_EQ(CONTENTLIBRARYSAVESELECTION(kind, "vardane.cfg"), 0);
  EXPECT_TRUE(std::filesystem::is_directory("vardane.cfg"));
  EXPECT_FALSE(std::filesystem::exists("vardane.cfg.tmp"));
}

TEST_F(ContentLibrary, MoveNeverReplacesAnExistingFile) {
  writeFile("from", "source");
  writeFile("to", "destination");
  // The contents are compared after the refusal, not just the existence, because a replaced
  // destination would still exist.
  EXPECT_EQ(CONTENTLIBRARYMOVEOWNEDFILE("from", "to"), 0);
  EXPECT_EQ(readFile("from"), "source");
  EXPECT_EQ(readFile("to"), "destination");
  EXPECT_EQ(CONTENTLIBRARYMOVEOWNEDFILE("from", "free"), -1);
  EXPECT_FALSE(std::filesystem::exists("from"));
  EXPECT_EQ(readFile("free"), "source");
  // From here on the source is missing or one of the names is empty. The earlier move left its
  // bytes at "free", which serves as the source for the remaining refusals.
  EXPECT_EQ(CONTENTLIBRARYMOVEOWNEDFILE("missing", "other"), 0);
  EXPECT_EQ(CONTENTLIBRARYMOVEOWNEDFILE("", "other"), 0);
  EXPECT_EQ(CONTENTLIBRARYMOVEOWNEDFILE("free", ""), 0);
  // A folder at the destination is in the way as well.
  std::filesystem::create_directories("dir");
  EXPECT_EQ(CONTENTLIBRARYMOVEOWNEDFILE("free", "dir"), 0);
  EXPECT_EQ(readFile("free"), "source");
}

namespace {

// The steps the move hook refuses, and with what; a destination it makes
// appear between the look and the rename, as another program might.
struct MoveRefusal {
  CONTENTLIBRARYMOVESTEP step;
  int error;
};
// The hook receives nothing but the step, so a case hands over its refusals and the race flag
// through these globals.
std::vector<MoveRefusal> moveRefusals;
bool moveRaceMakesDestination = false;

// Returns the errno value with which a step is to fail, or 0 to let it go ahead. The list is
// searched in order and the first entry for the step decides.
int refuseMoveStep(CONTENTLIBRARYMOVESTEP step) {
  if (step == CONTENTLIBRARYMOVESTEP::EXCLUSIVERENAME && moveRaceMakesDestination) {
    // The temporary stream closes at the end of this statement, so "raced" is on disk before the
    // move goes on. A hard link fails on an existing name, which is how the move then notices the
    // newcomer.
    std::ofstream("to") << "raced";
  }
  for (const MoveRefusal& r : moveRefusals)
    if (r.step == step) return r.error;
  return 0;
}

}  // namespace

// Where the file system has no rename that refuses an existing destination,
// a hard link and the removal of the source move the file instead; a link
// refused, or a source that cannot be removed, leaves the source as it was
// and no second copy; a destination that appeared on the way is never
// replaced; any other refusal of the rename moves nothing.
TEST_F(ContentLibrary, MoveByLinkWhereTheExclusiveRenameIsRefused) {
  using Step = CONTENTLIBRARYMOVESTEP;
  struct Case {
    const char* what;
    std::vector<MoveRefusal> refusals;
    bool race;
    int64_t result;
    const char* from;  // what is left at each name; nullptr for nothing
    const char* to;
  };
  // EINVAL and ENOSYS lead on to the hard link, while EACCES ends the move at once. With the
  // unlink refused, the link has already been made at "to" and must be taken back, or both names
  // would remain.
  const Case cases[] = {
      {"no such rename", {{Step::EXCLUSIVERENAME, EINVAL}}, false, -1, nullptr, "source"},
      {"no such system call", {{Step::EXCLUSIVERENAME, ENOSYS}}, false, -1, nullptr, "source"},
      {"the rename refused outright", {{Step::EXCLUSIVERENAME, EACCES}}, false, 0, "source", nullptr},
      {"the link refused", {{Step::EXCLUSIVERENAME, EINVAL}, {Step::LINK, EPERM}}, false, 0, "source", nullptr},
      {"the source kept", {{Step::EXCLUSIVERENAME, EINVAL}, {Step::UNLINK, EACCES}}, false, 0, "source", nullptr},
      {"a destination raced in", {{Step::EXCLUSIVERENAME, EINVAL}}, true, 0, "source", "raced"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A file left at "to" by an earlier case would block this move, and a successful case has used
    // up "from", so both are set up again.
    std::filesystem::remove("to");
    writeFile("from", "source");
    moveRefusals = c.refusals;
    moveRaceMakesDestination = c.race;
    CONTENTLIBRARYSETMOVEHOOK(refuseMoveStep);
    const int64_t result = CONTENTLIBRARYMOVEOWNEDFILE("from", "to");
    // Cleared straight after the call, so that later moves, in other tests too, run without
    // refusals.
    CONTENTLIBRARYSETMOVEHOOK(nullptr);
    EXPECT_EQ(result, c.result);
    EXPECT_EQ(std::filesystem::exists("from"), c.from != nullptr);
    if (c.from) {
      EXPECT_EQ(readFile("from"), c.from);
    }
    EXPECT_EQ(std::filesystem::exists("to"), c.to != nullptr);
    if (c.to) {
      EXPECT_EQ(readFile("to"), c.to);
    }
  }
}

TEST_F(ContentLibrary, RemoveOwnedFile) {
  writeFile("gone", "x");
  EXPECT_EQ(CONTENTLIBRARYREMOVEOWNEDFILE("gone"), -1);
  EXPECT_FALSE(std::filesystem::exists("gone"));
  // A file that is already absent counts as removed, since the wanted state is reached. An empty
  // path is refused.
  EXPECT_EQ(CONTENTLIBRARYREMOVEOWNEDFILE("never-was"), -1);
  EXPECT_EQ(CONTENTLIBRARYREMOVEOWNEDFILE(""), 0);
}

TEST_F(ContentLibrary, AvailabilityOfEachKind) {
  EXPECT_EQ(CONTENTLIBRARYISAVAILABLE(1), 0);
  writeFile("OpenData/campaign_catalog.vdc", "x");
  EXPECT_EQ(CONTENTLIBRARYISAVAILABLE(1), 0) << "the catalog alone";
  // Taken away again so that the scripts stand alone: kind 1 needs both files, and each half is
  // tried without the other.
  std::filesystem::remove("OpenData/campaign_catalog.vdc");
  writeFile("OpenData/campaign_scripts.vds", "x");
  EXPECT_EQ(CONTENTLIBRARYISAVAILABLE(1), 0) << "the scripts alone";
  writeFile("OpenData/campaign_catalog.vdc", "x");
  EXPECT_EQ(CONTENTLIBRARYISAVAILABLE(1), -1);

  EXPECT_EQ(CONTENTLIBRARYISAVAILABLE(0), 0);
  // Matches the *.MV pattern by name but is a folder, and only a regular file makes kind 0
  // available.
  std::filesystem::create_directories("Data/FOLDER.MV");
  writeFile("Data/readme.txt", "x");
  EXPECT_EQ(CONTENTLIBRARYISAVAILABLE(0), 0) << "a folder and another file do not count";
  writeFile("Data/one.mv", "x");
  EXPECT_EQ(CONTENTLIBRARYISAVAILABLE(0), -1) << "the extension in any case";
  // Removed first so that the next answer rests on the upper-case name alone.
  std::filesystem::remove("Data/one.mv");
  writeFile("Data/ONE.MV", "x");
  EXPECT_EQ(CONTENTLIBRARYISAVAILABLE(0), -1);
  EXPECT_EQ(CONTENTLIBRARYISAVAILABLE(2), 0);
  EXPECT_EQ(CONTENTLIBRARYISAVAILABLE(-1), 0);
}

TEST_F(ContentLibrary, ResolveOriginalFile) {
  // 252 letters and the three characters of ".MV" make 255, the longest name that resolves; the
  // next one has 256.
  const std::string name255 = std::string(252, 'a') + ".MV";
  const std::string name256 = std::string(253, 'a') + ".MV";
  writeFile("Data/ONLY.MV", "x");
  writeFile("HERE.MV", "x");
  writeFile("Data/sub/NESTED.MV", "x");
  writeFile("Data/" + name255, "x");
  // Linux file systems commonly stop at 255 bytes for a name, so this write usually creates
  // nothing, and writeFile stays silent about it.
  writeFile("Data/" + name256, "x");
  struct Case { std::string name; int64_t result; std::string resolved; };
  const Case cases[] = {
      {"ONLY.MV", -1, "Data/ONLY.MV"},
      {"HERE.MV", -1, "HERE.MV"},
      {"Data/ONLY.MV", -1, "Data/ONLY.MV"},
      {"sub/NESTED.MV", 0, ""},  // a folder part is never looked up under Data
      {"MISSING.MV", 0, ""},
      {name255, -1, "Data/" + name255},
      {name256, 0, ""},
      // 260 characters that name an existing file: the length alone refuses.
      {"Data/" + name255, 0, ""},
      {"", 0, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A refusal must empty the output, unlike the selection reader, which leaves its argument as
    // it was.
    std::string resolved = "stale";
    EXPECT_EQ(CONTENTLIBRARYRESOLVEORIGINALFILE(c.name, resolved), c.result);
    EXPECT_EQ(resolved, c.resolved);
  }
}

// The folder the game plays from: the working folder while it has content,
// else the program's folder or one above, else the folder it was built for.
TEST_F(ContentLibrary, TheGameFolderIsWhereTheContentIs) {
  // Outside the checkout, so that the walk up from the program meets no
  // content but the tree's own.
  char made[] = "/tmp/vardane-gamefolder-XXXXXX";
  // mkdtemp writes the final name into the array itself, so it has to be a writable copy and not a
  // pointer to a literal.
  ASSERT_NE(::mkdtemp(made), nullptr);
  const std::string root = made;
  writeFile(root + "/checkout/OpenData/campaign_catalog.vdc", "catalog");
  writeFile(root + "/install/bin/vardane", "program");
  writeFile(root + "/install/OpenData/campaign_catalog.vdc", "catalog");
  writeFile(root + "/elsewhere/notes.txt", "no content");
  // An empty Data folder is enough to be chosen as the game folder, whereas availability of kind 0
  // asks for an .MV file inside it.
  std::filesystem::create_directories(root + "/morvek/Data");
  // A folder named OpenData without the catalog is no content.
  std::filesystem::create_directories(root + "/empty/OpenData");
  const std::string checkout = root + "/checkout", elsewhere = root + "/elsewhere";
  const std::string program = root + "/install/bin/vardane";
  struct Case { const char* what; std::string working, builtFor, program, folder; };
  // In the third row the working folder has no content, so the walk goes up from install/bin to
  // install and stops there, although the built-for checkout would do as well. The last row shows
  // that an empty working folder gives no answer, whatever the other two hold.
  const Case cases[] = {
      {"the working folder has the own content", checkout, root + "/install", program, checkout},
      {"the working folder has the earlier game's Data", root + "/morvek", checkout, program, root + "/morvek"},
      {"started elsewhere: the content above the program, before the built-for tree", elsewhere, checkout,
       program, root + "/install"},
      {"nothing above the program: the folder it was built for", elsewhere, checkout, root + "/elsewhere/vardane",
       checkout},
      {"the built-for folder is gone: above the program", elsewhere, root + "/gone", program, root + "/install"},
      {"an OpenData folder without its catalog is passed over", root + "/empty", "", program, root + "/install"},
      {"nowhere", elsewhere, root + "/gone", root + "/elsewhere/vardane", ""},
      {"no program path", elsewhere, "", "", ""},
      {"no working folder", "", checkout, program, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(CONTENTLIBRARYFINDGAMEFOLDER(c.working, c.builtFor, c.program), c.folder);
  }
  std::error_code error;
  // This tree lies outside the scratch folder, so the test clears it itself. The error_code form
  // keeps a failed cleanup from throwing.
  std::filesystem::remove_all(root, error);
}
