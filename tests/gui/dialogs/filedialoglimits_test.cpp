// Each limit of the file dialog's listing and search reached on synthetic
// trees: 4,095 entries, 1 MiB of names and full paths, full paths over 4,096
// bytes, 2,048 queued folders, depth 32 and 50,000 names met; a link loop
// under a search root and a FIFO in a listed folder end within them and
// block nothing. The trees take some 55,000 files, so they are made once in
// the build tree's scratch folder and kept there for every later run: each
// test runs in a process of its own, and a tree is built under a name of
// its own and renamed into place whole, so processes side by side never
// see half a tree.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "filedialogfixture.h"

namespace {

// Bump the version when the trees change.
std::string treesRoot() { return std::string(VARDANE_SCRATCH_ROOT) + "/filedialogtrees.v3"; }

bool touch(const std::string& path) {
  const int fd = ::open(path.c_str(), O_CREAT | O_WRONLY, 0600);
  if (fd < 0) return false;
  ::close(fd);
  return true;
}

bool fillFolder(const std::string& folder, int count, const std::string& prefix) {
  if (mkdir(folder.c_str(), 0700) != 0) return false;
  for (int i = 0; i < count; ++i)
    if (!touch(folder + "/" + prefix + std::to_string(i))) return false;
  return true;
}

// A chain of folders whose path is close to 4,096 bytes, made relative to
// each folder so that no single call sees the whole path; its deepest
// folder, returned, holds a short and a long match. The chain ends between
// 3,883 and 4,083 bytes deep, wherever the tree stands, so that the long
// name below fits the 255 bytes a name may have.
bool deepPathTree(const std::string& top, std::string* deepest) {
  if (mkdir(top.c_str(), 0700) != 0) return false;
  std::string path = top;
  int fd = ::open(top.c_str(), O_RDONLY | O_DIRECTORY);
  while (fd >= 0 && path.size() + 1 + 200 < 4084) {
    const std::string part(200, 'p');
    if (mkdirat(fd, part.c_str(), 0700) != 0) break;
    const int next = openat(fd, part.c_str(), O_RDONLY | O_DIRECTORY);
    ::close(fd);
    fd = next;
    path += "/" + part;
  }
  if (fd < 0) return false;
  // The long name passes 4,096 bytes by 40, so that the rename of the tree
  // into place, which shortens every path, leaves it too long.
  const std::string longname = "kk" + std::string(4096 - path.size() + 40, 'x');
  bool made = true;
  for (const std::string& name : {std::string("kk.txt"), longname}) {
    const int f = openat(fd, name.c_str(), O_CREAT | O_WRONLY, 0600);
    made = made && f >= 0;
    if (f >= 0) ::close(f);
  }
  ::close(fd);
  *deepest = path;
  return made;
}

class FileDialogLimits : public FileDialogTest {
 protected:
  static bool buildTrees(const std::string& t) {
    std::string ignored;
    bool made = mkdir(t.c_str(), 0700) == 0 && fillFolder(t + "/five", 5000, "f") && fillFolder(t + "/names", FILEDIALOGMAXSEARCHNAMES + 1, "n") &&
           mkdir((t + "/wide").c_str(), 0700) == 0 && mkdir((t + "/deep").c_str(), 0700) == 0 &&
           mkdir((t + "/long").c_str(), 0700) == 0 && deepPathTree(t + "/path", &ignored) &&
           fillFolder(t + "/mixed", 20000, "m");
    for (int i = 0; made && i < 50; ++i) made = mkdir((t + "/mixed/sub" + std::to_string(i)).c_str(), 0700) == 0;
    for (int i = 0; made && i < FILEDIALOGMAXQUEUE + 50; ++i)
      made = mkdir((t + "/wide/w" + std::to_string(i)).c_str(), 0700) == 0;
    std::string at = t + "/deep";
    for (int i = 0; made && i < FILEDIALOGMAXSEARCHDEPTH + 2; ++i) {
      at += "/d";
      made = mkdir(at.c_str(), 0700) == 0 && touch(at + "/found" + std::to_string(i));
    }
    for (int i = 0; made && i < 2000; ++i) made = touch(t + "/long/k" + std::to_string(i) + std::string(240, 'l'));
    return made;
  }
  static void SetUpTestSuite() {
    std::error_code error;
    if (!std::filesystem::is_directory(treesRoot(), error)) {
      const std::string building = treesRoot() + ".building." + std::to_string(static_cast<long long>(::getpid()));
      std::filesystem::remove_all(building, error);
      // A rename that fails finds the tree another process put in place first.
      if (!buildTrees(building) || std::rename(building.c_str(), treesRoot().c_str()) != 0)
        std::filesystem::remove_all(building, error);
    }
    deepest = treesRoot() + "/path";
    while (std::filesystem::is_directory(deepest + "/" + std::string(200, 'p'), error))
      deepest += "/" + std::string(200, 'p');
    made = std::filesystem::is_directory(treesRoot() + "/names", error) && deepest.size() > 3700;
  }
  void SetUp() override {
    FileDialogTest::SetUp();
    ASSERT_TRUE(made) << "the synthetic trees could not be made below " << treesRoot();
  }
  void find(const std::string& folder, const std::string& text) {
    ASSERT_NO_FATAL_FAILURE(open(folder));
    type(d->SEARCHBOX, text);
    FILEDIALOG_ONFINDFILES(d->FINDFILESBUTTON);
  }
  static inline bool made = false;
  static inline std::string deepest;
};

int64_t collectName(const std::string& name, int64_t, int64_t user) {
  reinterpret_cast<std::vector<std::string>*>(user)->push_back(name);
  return 0;
}

TEST_F(FileDialogLimits, AListingStopsAt4095EntriesInEnumerationOrder) {
  const std::string folder = treesRoot() + "/five";
  ASSERT_NO_FATAL_FAILURE(open(folder));
  std::vector<std::string> order;
  SYSTEM_ENUMERATEDIRECTORY(folder, 3, collectName, reinterpret_cast<int64_t>(&order));
  ASSERT_EQ(order.size(), 5000u);
  ASSERT_EQ(d->ENTRYCOUNT, FILEDIALOGMAXENTRIES);
  for (int64_t i = 0; i < d->ENTRYCOUNT; ++i) ASSERT_EQ(d->ENTRIES[i].NAME, order[static_cast<size_t>(i)]) << i;
  EXPECT_EQ(LISTBOX_GETITEMCOUNT(d->LIST), 4096) << "the parent row and every entry";
  EXPECT_EQ(status(), "4095 items shown (listing limit reached; use a narrower folder)");
}

// A folder of 20,000 files and 50 sub-folders: the full table takes every
// sub-folder, wherever the file system lists it, in place of files, and the
// files it keeps are the first ones met; the status still says that the
// limit was reached.
TEST_F(FileDialogLimits, AFullTableStillTakesEverySubfolder) {
  const std::string folder = treesRoot() + "/mixed";
  std::vector<std::string> order;
  SYSTEM_ENUMERATEDIRECTORY(folder, 3, collectName, reinterpret_cast<int64_t>(&order));
  ASSERT_EQ(order.size(), 20050u);
  std::vector<std::string> files, lateFolders;
  for (size_t i = 0; i < order.size(); ++i) {
    if (order[i].rfind("sub", 0) != 0)
      files.push_back(order[i]);
    else if (i >= static_cast<size_t>(FILEDIALOGMAXENTRIES))
      lateFolders.push_back(order[i]);
  }
  ASSERT_FALSE(lateFolders.empty()) << "every sub-folder is listed early; the tree no longer shows the limit";
  ASSERT_NO_FATAL_FAILURE(open(folder, FILEDIALOGMODEOPEN, 539));
  ASSERT_EQ(d->ENTRYCOUNT, FILEDIALOGMAXENTRIES);
  std::set<std::string> folders, kept;
  int64_t bytes = 0;
  for (int64_t i = 0; i < d->ENTRYCOUNT; ++i) {
    const FILEDIALOGENTRY& e = d->ENTRIES[i];
    bytes += static_cast<int64_t>(e.NAME.size());
    if ((e.ATTRIBUTES & FILEDIALOGATTRIBUTEFOLDER) != 0) {
      EXPECT_EQ(e.TYPETEXT, "Folder");
      folders.insert(e.NAME);
    } else {
      EXPECT_EQ(e.TYPETEXT, "File");
      kept.insert(e.NAME);
    }
  }
  EXPECT_EQ(folders.size(), 50u);
  EXPECT_EQ(bytes, d->NAMEBYTES);
  EXPECT_EQ(kept, std::set<std::string>(files.begin(), files.begin() + (FILEDIALOGMAXENTRIES - 50)));
  const std::vector<std::string> shown = rows();
  ASSERT_EQ(shown.size(), 4096u);
  for (const std::string& late : lateFolders)
    EXPECT_NE(std::find(shown.begin(), shown.begin() + 51, "[" + late + "]"), shown.begin() + 51) << late;
  EXPECT_EQ(status(), "4095 items shown (listing limit reached; use a narrower folder)");
  // A late sub-folder can be entered.
  ASSERT_TRUE(selectRow("[" + lateFolders.front() + "]"));
  FILEDIALOG_ONOPENFOLDER(root);
  EXPECT_EQ(d->FOLDER, folder + "/" + lateFolders.front());
  EXPECT_EQ(status(), "0 items shown - no matching items");
}

TEST_F(FileDialogLimits, ASearchStopsAtOneMebibyteOfNamesAndPaths) {
  find(treesRoot() + "/long", "k");
  EXPECT_NE(d->LISTINGTRUNCATED, 0);
  EXPECT_LT(d->ENTRYCOUNT, 2000);
  EXPECT_LE(d->NAMEBYTES, FILEDIALOGMAXNAMEBYTES);
  const int64_t each = static_cast<int64_t>(d->ENTRIES[0].NAME.size() + d->ENTRIES[0].FULLPATH.size());
  EXPECT_GT(d->NAMEBYTES + each, FILEDIALOGMAXNAMEBYTES) << "the next entry would have passed the budget";
  EXPECT_EQ(status(), "Find File stopped at the search limit. Narrow the search and try again.");
  EXPECT_EQ(LISTBOX_GETITEMCOUNT(d->LIST), d->ENTRYCOUNT) << "what was found stays listed";
}

TEST_F(FileDialogLimits, FullPathsOver4096BytesAreSkippedSilently) {
  find(treesRoot() + "/path", "kk");
  EXPECT_EQ(d->LISTINGTRUNCATED, 0);
  ASSERT_EQ(d->ENTRYCOUNT, 1);
  EXPECT_EQ(d->ENTRIES[0].FULLPATH, deepest + "/kk.txt");
  EXPECT_EQ(status().rfind("Find File found 1 result(s) in ", 0), 0u) << status();
}

TEST_F(FileDialogLimits, TheQueueHolds2048Folders) {
  find(treesRoot() + "/wide", "w");
  EXPECT_EQ(d->SEARCHQUEUECOUNT, FILEDIALOGMAXQUEUE);
  EXPECT_NE(d->LISTINGTRUNCATED, 0);
  EXPECT_EQ(d->LISTINGSERIAL, 2) << "the queue filled while the root was listed";
  EXPECT_EQ(status(), "Find File stopped at the search limit. Narrow the search and try again.");
  // A folder already queued, visited or not, is queued once.
  EXPECT_TRUE(FILEDIALOG_QUEUESEARCHDIRECTORY(d, treesRoot() + "/wide", 0));
  EXPECT_FALSE(FILEDIALOG_QUEUESEARCHDIRECTORY(d, treesRoot() + "/other", 0));
  EXPECT_TRUE(FILEDIALOG_QUEUESEARCHDIRECTORY(d, "", 0));
  EXPECT_TRUE(FILEDIALOG_QUEUESEARCHDIRECTORY(d, "/" + std::string(4096, 'q'), 0));
  EXPECT_EQ(d->SEARCHQUEUECOUNT, FILEDIALOGMAXQUEUE);
}

TEST_F(FileDialogLimits, TheSearchGoesDownThirtyTwoLevels) {
  find(treesRoot() + "/deep", "found");
  EXPECT_NE(d->LISTINGTRUNCATED, 0);
  EXPECT_EQ(d->LISTINGSERIAL, 1 + 1 + FILEDIALOGMAXSEARCHDEPTH) << "the listing, then depths 0 to 32";
  EXPECT_EQ(d->ENTRYCOUNT, FILEDIALOGMAXSEARCHDEPTH) << "found0..found31 lie at depths 1 to 32";
  EXPECT_EQ(status(), "Find File stopped at the search limit. Narrow the search and try again.");
}

TEST_F(FileDialogLimits, ASearchMeetsAtMost50000Names) {
  find(treesRoot() + "/names", "n");
  EXPECT_NE(d->LISTINGTRUNCATED, 0);
  EXPECT_LE(d->SEARCHVISITED, FILEDIALOGMAXSEARCHNAMES + 1);
  EXPECT_EQ(d->ENTRYCOUNT, FILEDIALOGMAXENTRIES) << "the table filled first";
  // With a text no name holds, the name count is what stops the search.
  type(d->SEARCHBOX, "zzz");
  FILEDIALOG_ONFINDFILES(d->FINDFILESBUTTON);
  EXPECT_EQ(d->SEARCHVISITED, FILEDIALOGMAXSEARCHNAMES + 1);
  EXPECT_EQ(d->ENTRYCOUNT, 0);
  EXPECT_EQ(status(), "Find File stopped at the search limit. Narrow the search and try again.");
}

TEST_F(FileDialogLimits, ALinkLoopIsNeverFollowed) {
  makeFolder("a");
  makeFile("a/hit.txt");
  ASSERT_EQ(symlink("..", (base + "/a/up").c_str()), 0);
  ASSERT_EQ(symlink(".", (base + "/a/self").c_str()), 0);
  ASSERT_EQ(symlink("a", (base + "/alias").c_str()), 0);
  find(base, "hit");
  EXPECT_EQ(d->LISTINGTRUNCATED, 0);
  EXPECT_EQ(status(), "Find File found 1 result(s) in 2 locations.");
}

TEST_F(FileDialogLimits, AFifoBlocksNothing) {
  ASSERT_EQ(mkfifo((base + "/pipe.txt").c_str(), 0600), 0);
  makeFile("plain.txt");
  ASSERT_NO_FATAL_FAILURE(open(base, FILEDIALOGMODEOPEN, 700));
  d->SORTCOLUMN = FILEDIALOGSORTSIZE;
  FILEDIALOG_REBUILDVIEW(root);
  EXPECT_EQ(status(), "2 items shown");
  for (int64_t i = 0; i < d->ENTRYCOUNT; ++i) {
    EXPECT_EQ(d->ENTRIES[i].TYPETEXT, "TXT file");
    EXPECT_NE(d->ENTRIES[i].DETAILSLOADED, 0);
  }
  type(d->SEARCHBOX, "pipe");
  FILEDIALOG_ONFINDFILES(d->FINDFILESBUTTON);
  EXPECT_EQ(status(), "Find File found 1 result(s) in 1 locations.");
}

}  // namespace
