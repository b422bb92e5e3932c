// The file-system list boxes on temporary trees: the refusals in their
// order, one pattern against a list of them, exclusion, the 4,096-name
// capacity, the sort, and the drive rules through a fake probe.
#include <sys/stat.h>

#include <fstream>
#include <string>
#include <vector>

#include "gui/core/kinds.h"
#include "gui/extra/combobox.h"
#include "gui/extra/filesystemlistbox.h"
#include "gui/widgets/checkbox.h"
#include "gui/widgets/listbox.h"
#include "gui/widgets/standardkinds.h"
#include "platform/files.h"
#include "support/guifixture.h"
#include "support/headlessdisplay.h"
#include "support/scratch.h"

namespace {

// The tests fill real list boxes from a small tree under the scratch directory and compare the
// rows shown with the expected names. The drive tests replace the host's answers with a fake
// probe, which TearDown takes out again.
class FileListTest : public HeadlessDisplayOn<ScratchTest> {
 protected:
  void SetUp() override {
    HeadlessDisplayOn<ScratchTest>::SetUp();
    // A fatal failure in the base SetUp only returns from that function. Without this check the
    // rest would run on a display that was never set up.
    if (HasFatalFailure()) return;
    OPENVIEW(1280, 720, 1280, 720);
    GUI_INIT();
    GUI_RESETFORTEST();
    // Cleared before registering, so that the standard kinds are registered afresh for every test.
    GUI_CLEARKINDS();
    STANDARDWIDGETS_REGISTERKINDS();
    root = scratchPath("tree");
    ASSERT_EQ(mkdir(root.c_str(), 0700), 0);
    // Each name serves a rule: upper-case letters for matching and sorting without case, a ";"
    // inside a name for one pattern against a list, and a leading dot for hidden entries.
    for (const char* f : {"a.txt", "B.TXT", "c.doc", "x;y.txt", ".hid.txt", "ro.txt", "d.bin"})
      std::ofstream(root + "/" + f) << f;
    // Taking away every write permission makes this the read-only entry that mask 1 leaves out.
    ASSERT_EQ(chmod((root + "/ro.txt").c_str(), 0444), 0);
    // The directory sub.txt matches "*.txt", which shows that a file listing leaves directories
    // out even when the name fits.
    for (const char* d : {"sub.txt", "Adir", "bdir", ".hdir"}) ASSERT_EQ(mkdir((root + "/" + d).c_str(), 0700), 0);
  }
  void TearDown() override {
    // The probe is shared by all list boxes. Resetting it here, and not at the end of the drive
    // test, also covers a test that stops early.
    FILESYSTEMLISTBOX_SETDRIVEPROBE(nullptr);
    GUI_RESETFORTEST();
    GUI_CLEARKINDS();
    HeadlessDisplayOn<ScratchTest>::TearDown();
  }
  // A registered list box that already shows one row, selected.
  static WIDGET_STRUCT_* oldList() {
    WIDGET_STRUCT_* w = LISTBOX_CREATE("files", 0, 0, 200, 200);
    EXPECT_NE(w, nullptr);
    GUI_ADDWIDGET(w);
    EXPECT_TRUE(LISTBOX_ADDITEM(w, "old"));
    // The selected old row tells the outcomes apart: a successful refresh leaves no selection, a
    // refused one leaves row 0 selected.
    EXPECT_TRUE(LISTBOX_SETSELECTEDINDEX(w, 0));
    return w;
  }
  // Reads the rows back through the public getters, in display order.
  static std::vector<std::string> items(const WIDGET_STRUCT_* w) {
    std::vector<std::string> out;
    for (int64_t k = 0; k < LISTBOX_GETITEMCOUNT(w); ++k) {
      std::string text;
      EXPECT_TRUE(LISTBOX_GETITEM(w, k, &text));
      out.push_back(text);
    }
    return out;
  }
  std::string root;
};

enum Road { DIRS, ONE, LIST, EXCLUDING };

// Sends a table row to the function under test. DIRS uses neither the pattern nor the mask, and
// only EXCLUDING uses the mask.
int64_t refresh(Road road, WIDGET_STRUCT_* w, const std::string& path, const std::string& pattern, int64_t mask) {
  switch (road) {
    case DIRS: return DIRECTORYLISTBOX_TRYREFRESH(w, path);
    case ONE: return FILELISTBOX_TRYREFRESH(w, path, pattern);
    case LIST: return FILELISTBOX_TRYREFRESHPATTERNS(w, path, pattern);
    case EXCLUDING: return FILELISTBOX_TRYREFRESHPATTERNSEXCLUDING(w, path, pattern, mask);
  }
  // No case expects -1, so a road missing from the switch would fail its row instead of passing
  // unseen.
  return -1;
}

// The codes in the table are 0 for a filled list, 2 for a refused path, 3 for a refused pattern
// and 5 for a refused mask. Every refusal has to leave the old row and its selection in place, so
// the checks come before the list is touched.
TEST_F(FileListTest, RefreshTable) {
  // The directory test comes after the pattern test, so an unsafe pattern
  // shows whether the path's length passed (the host itself cannot open a
  // path of 4,096 bytes).
  const std::string longest = root + std::string(4096 - root.size(), '/');
  // One byte more than the longest path. With the same bad pattern the code changes from 3 to 2,
  // which shows that the length of the path is tested before the pattern.
  const std::string tooLong = longest + "/";
  const std::vector<std::string> allFiles = {".hid.txt", "a.txt", "B.TXT", "c.doc", "d.bin", "ro.txt", "x;y.txt"};
  const std::vector<std::string> unchanged = {"old"};
  struct Case {
    const char* what;
    Road road;
    std::string path, pattern;
    int64_t mask, code;
    std::vector<std::string> shown;
  };
  // The text "*;*.txt" shows the difference between the roads: as one pattern its ";" must occur
  // in the name, so only x;y.txt fits, while as a list its first piece "*" takes every file. The
  // pattern of 1,024 stars also needs a matcher that does not try every way of sharing a name out
  // among the stars.
  const Case cases[] = {
      {"directories, no dot entries", DIRS, root, "", 0, 0, {".hdir", "Adir", "bdir", "sub.txt"}},
      {"files only, never a matching directory", ONE, root, "*.txt", 0, 0, {".hid.txt", "a.txt", "B.TXT", "ro.txt", "x;y.txt"}},
      {"*.* lists every file", ONE, root, "*.*", 0, 0, allFiles},
      {"a trailing / is accepted", ONE, root + "/", "*.doc", 0, 0, {"c.doc"}},
      {"/ separators inside the path", ONE, root + "/../tree", "*.doc", 0, 0, {"c.doc"}},
      {"; is a byte of one pattern", ONE, root, "*;*.txt", 0, 0, {"x;y.txt"}},
      {"a single pattern is not trimmed", ONE, root, " *.doc", 0, 0, {}},
      {"a list is split and trimmed", LIST, root, " *.doc ; d.*", 0, 0, {"c.doc", "d.bin"}},
      {"the same text as a list", LIST, root, "*;*.txt", 0, 0, allFiles},
      {"mask 6 leaves hidden entries out", EXCLUDING, root, "*.txt", 6, 0, {"a.txt", "B.TXT", "ro.txt", "x;y.txt"}},
      {"mask 1 leaves read-only entries out", EXCLUDING, root, "*.txt", 1, 0, {".hid.txt", "a.txt", "B.TXT", "x;y.txt"}},
      {"4,096-byte path passes the length test", ONE, longest, "a/b", 0, 3, unchanged},
      {"4,097-byte path", ONE, tooLong, "a/b", 0, 2, unchanged},
      {"blank path", ONE, "   ", "*", 0, 2, unchanged},
      {"empty path", DIRS, "", "", 0, 2, unchanged},
      {"path with *", ONE, root + "/*", "*", 0, 2, unchanged},
      {"path with ?", ONE, root + "?", "*", 0, 2, unchanged},
      {"path with NUL", ONE, root + std::string(1, '\0'), "*", 0, 2, unchanged},
      {"path names a file", ONE, root + "/a.txt", "*", 0, 2, unchanged},
      {"path missing", ONE, root + "/none", "*", 0, 2, unchanged},
      {"trailing backslash is another name", ONE, root + "\\", "*", 0, 2, unchanged},
      {"trailing ; leaves an empty piece", LIST, root, "*.txt;", 0, 3, unchanged},
      {"doubled ;", LIST, root, "*.txt;;*.doc", 0, 3, unchanged},
      {"blank piece", LIST, root, "*.txt; ", 0, 3, unchanged},
      {"pattern with :", ONE, root, "c:*", 0, 3, unchanged},
      {"pattern with backslash", ONE, root, "..\\*", 0, 3, unchanged},
      {"pattern with /", LIST, root, "*.doc;../*", 0, 3, unchanged},
      {"blank pattern", ONE, root, "  ", 0, 3, unchanged},
      {"pattern of 1,024 bytes, the longest", ONE, root, std::string(1024, '*'), 0, 0, allFiles},
      {"pattern of 1,025 bytes", ONE, root, std::string(1025, '*'), 0, 3, unchanged},
      {"mask 16", EXCLUDING, root, "*", 16, 5, unchanged},
      {"negative mask", EXCLUDING, root, "*", -1, 5, unchanged},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case gets a new list with the old row, and the removal at the end of the loop frees the
    // name "files" for the next one.
    WIDGET_STRUCT_* w = oldList();
    EXPECT_EQ(refresh(c.road, w, c.path, c.pattern, c.mask), c.code);
    EXPECT_EQ(items(w), c.shown);
    EXPECT_EQ(LISTBOX_GETSELECTEDINDEX(w), c.code == 0 ? -1 : 0);
    EXPECT_TRUE(GUI_REMOVEWIDGETPTR(w));
  }
}

// Null and a widget of another kind get the same answer. The functions with TRY in their name give
// the reason as a code; the plain ones say only true or false.
TEST_F(FileListTest, OnlyAListBoxIsFilled) {
  EXPECT_EQ(FILELISTBOX_TRYREFRESH(nullptr, root, "*"), FILESYSTEMLIST_NOTALISTBOX);
  WIDGET_STRUCT_* box = CHECKBOX_CREATE("box", "Box", 0, 0, 0);
  ASSERT_NE(box, nullptr);
  GUI_ADDWIDGET(box);
  EXPECT_EQ(DIRECTORYLISTBOX_TRYREFRESH(box, root), FILESYSTEMLIST_NOTALISTBOX);
  EXPECT_FALSE(DRIVELISTBOX_REFRESH(box));
  EXPECT_FALSE(FILELISTBOX_REFRESH(box, root, "*"));
}

TEST_F(FileListTest, CreationFillsOnceAndKeepsAFailedList) {
  WIDGET_STRUCT_* files = FILELISTBOX_CREATE("files", 0, 0, 100, 100, root, "*.doc");
  WIDGET_STRUCT_* dirs = DIRECTORYLISTBOX_CREATE("dirs", 0, 0, 100, 100, root + "/Adir");
  // A pattern with a trailing ";" still yields a list box, just without rows, so the caller gets a
  // widget it can refresh later. The list for Adir is empty for a different reason: that folder
  // has no directories in it.
  WIDGET_STRUCT_* refused = FILELISTBOX_CREATE("refused", 0, 0, 100, 100, root, "*.txt;");
  for (WIDGET_STRUCT_* w : {files, dirs, refused}) {
    ASSERT_NE(w, nullptr);
    // The result is an ordinary list box by its destroy procedure, so the list box functions
    // accept it.
    EXPECT_EQ(w->DESTROY, LISTBOX_DESTROY);
    GUI_ADDWIDGET(w);
  }
  EXPECT_EQ(items(files), std::vector<std::string>{"c.doc"});
  EXPECT_TRUE(items(dirs).empty());
  EXPECT_TRUE(items(refused).empty());
}

// Each allocation refused in turn: creation gives null or a list box that
// is empty or whole, a refresh never a part of the folder reported as done.
TEST_F(FileListTest, AllocationFailuresLeaveNoPartialList) {
  const std::vector<std::string> whole = {".hid.txt", "a.txt", "B.TXT", "ro.txt", "x;y.txt"};
  bool created = false, filled = false;
  // The budget n grows until the list comes out whole, and 64 merely keeps a creation that never
  // succeeds from looping for ever.
  for (int64_t n = 0; n < 64 && !filled; ++n) {
    SCOPED_TRACE(n);
    WIDGET_STRUCT_* w = nullptr;
    {
      // The inner block ends the guard before the widget is registered and read, so that the
      // refused allocations fall on the creation alone.
      GUIFAILGUARD guard(n);
      w = FILELISTBOX_CREATE("files", 0, 0, 100, 100, root, "*.txt");
    }
    if (w == nullptr) {
      // More allowed allocations can only help: once some budget has given a widget, a larger one
      // must not give null.
      EXPECT_FALSE(created) << "creation failed after a smaller budget succeeded";
      continue;
    }
    created = true;
    GUI_ADDWIDGET(w);
    const std::vector<std::string> shown = items(w);
    // Nothing between the two is allowed, as a list with some of the names would look complete to
    // the user.
    EXPECT_TRUE(shown.empty() || shown == whole);
    filled = shown == whole;
    EXPECT_TRUE(GUI_REMOVEWIDGETPTR(w));
  }
  EXPECT_TRUE(filled);
  WIDGET_STRUCT_* w = oldList();
  // Five names need more than four allocations, so each budget from 0 to 4 has to run out during
  // the refresh.
  for (int64_t n = 0; n < static_cast<int64_t>(whole.size()); ++n) {
    SCOPED_TRACE(n);
    int64_t code = 0;
    {
      GUIFAILGUARD guard(n);
      code = FILELISTBOX_TRYREFRESH(w, root, "*.txt");
    }
    EXPECT_EQ(code, FILESYSTEMLIST_TOOMANY);
    // Here the old rows are gone, unlike after a refusal for too many names: the list had already
    // been cleared when storing the new rows failed, and the part stored is cleared again.
    EXPECT_TRUE(items(w).empty());
  }
  // The same list box fills normally once allocations succeed, so the failures left it usable.
  EXPECT_EQ(FILELISTBOX_TRYREFRESH(w, root, "*.txt"), FILESYSTEMLIST_DONE);
  EXPECT_EQ(items(w), whole);
}

// 4,096 names fill the list exactly; one more keeps what was shown.
TEST_F(FileListTest, CapacityOfFourThousandNinetySixNames) {
  const std::string many = scratchPath("many");
  ASSERT_EQ(mkdir(many.c_str(), 0700), 0);
  // Counting from 10000 gives every name five digits, so the order of the bytes is also the order
  // of the numbers, f10000 to f14095.
  for (int k = 0; k < 4096; ++k) std::ofstream(many + "/f" + std::to_string(10000 + k));
  WIDGET_STRUCT_* w = oldList();
  EXPECT_EQ(FILELISTBOX_TRYREFRESH(w, many, "f*"), FILESYSTEMLIST_DONE);
  ASSERT_EQ(LISTBOX_GETITEMCOUNT(w), 4096);
  const std::vector<std::string> full = items(w);
  EXPECT_EQ(full.front(), "f10000");
  EXPECT_EQ(full.back(), "f14095");
  // This is name 4,097 for the pattern "f*". It does not begin with "f1", so the narrower pattern
  // below leaves it out again.
  std::ofstream(many + "/f2");
  EXPECT_EQ(FILELISTBOX_TRYREFRESH(w, many, "f*"), FILESYSTEMLIST_TOOMANY);
  EXPECT_EQ(items(w), full);
  // A pattern that leaves one out fits again.
  EXPECT_EQ(FILELISTBOX_TRYREFRESHPATTERNS(w, many, "f1*; x*"), FILESYSTEMLIST_DONE);
  EXPECT_EQ(LISTBOX_GETITEMCOUNT(w), 4096);
}

// Names equal after lower-casing keep the host's listing order; otherwise
// the lower-cased bytes decide as unsigned values, a prefix first.
TEST_F(FileListTest, SortKeepsTheListingOrderOfCaseEqualNames) {
  const std::string mixed = scratchPath("mixed");
  ASSERT_EQ(mkdir(mixed.c_str(), 0700), 0);
  for (const char* f : {"Case", "case", "CASE", "b", "A", "ab", "\xC3\xA9", "_"}) std::ofstream(mixed + "/" + f);
  std::vector<std::string> listed;
  // A host lists a directory in an order of its own, so the test asks for that order first and
  // builds its expectation from it. The vector travels through the callback's integer argument as
  // a pointer.
  SYSTEM_ENUMERATEDIRECTORY(
      mixed, 1,
      [](const std::string& name, int64_t, int64_t user) -> int64_t {
        reinterpret_cast<std::vector<std::string>*>(user)->push_back(name);
        return 0;
      },
      reinterpret_cast<int64_t>(&listed));
  // Only the three spellings of "case" are four bytes long, so the size picks them out in the
  // order they were listed.
  std::vector<std::string> cases;
  for (const std::string& n : listed)
    if (n.size() == 4) cases.push_back(n);
  // Three separate files need a file system that tells upper from lower case; on another they
  // would be one file and the test stops here.
  ASSERT_EQ(cases.size(), 3u);
  // "_" (0x5F) sorts before the lower-cased "a" (0x61).
  std::vector<std::string> expected = {"_", "A", "ab", "b"};
  expected.insert(expected.end(), cases.begin(), cases.end());
  // The first byte, 0xC3, is 195 as an unsigned value and sorts after every ASCII letter. Compared
  // as a signed char it would be negative and come first.
  expected.push_back("\xC3\xA9");
  WIDGET_STRUCT_* w = oldList();
  EXPECT_EQ(FILELISTBOX_TRYREFRESH(w, mixed, "*"), FILESYSTEMLIST_DONE);
  const std::vector<std::string> got = items(w);
  EXPECT_EQ(got, expected);
}

// The probe consists of plain function pointers, so the fakes read their answers from these
// variables, which each case sets before the refresh.
std::string currentDirectory;
std::vector<std::string> existing;
std::string fakeCurrent() { return currentDirectory; }
bool fakeExists(std::string_view drive) {
  for (const std::string& d : existing)
    if (d == drive) return true;
  return false;
}
// The list boxes are given a pointer to this object, so it lives at namespace scope and outlasts
// every test that installs it.
const FILESYSTEMDRIVEPROBE FAKEDRIVES = {fakeCurrent, fakeExists};

TEST_F(FileListTest, DriveRules) {
  // The row selected in the list box and the choice in the combo box are separate columns because
  // they differ without a current drive: the list box falls back to row 0, the combo box to no
  // choice.
  struct Case {
    const char* what;
    std::string current;
    std::vector<std::string> exist;
    bool ok;
    std::vector<std::string> shown;
    int64_t selected, comboChoice;
  };
  // For "d:\work" the letter is raised to D:, and the drives sort to C:, D:, Z:, so row 1 is
  // selected. E: is listed although the probe does not report it, because the current directory is
  // on it.
  const Case cases[] = {
      {"current drive selected, in letter order", "d:\\work", {"Z:", "C:", "D:"}, true, {"C:", "D:", "Z:"}, 1, 1},
      {"the current drive is listed unprobed", "E:\\", {"C:"}, true, {"C:", "E:"}, 1, 1},
      {"a share has no current drive: row 0", "\\\\server\\share", {"C:", "D:"}, true, {"C:", "D:"}, 0, -1},
      {"no drive: false, list untouched", "/home", {}, false, {"old"}, 0, 0},
  };
  FILESYSTEMLISTBOX_SETDRIVEPROBE(&FAKEDRIVES);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    currentDirectory = c.current;
    existing = c.exist;
    WIDGET_STRUCT_* w = oldList();
    EXPECT_EQ(DRIVELISTBOX_REFRESH(w), c.ok);
    EXPECT_EQ(items(w), c.shown);
    EXPECT_EQ(LISTBOX_GETSELECTEDINDEX(w), c.selected);
    EXPECT_TRUE(GUI_REMOVEWIDGETPTR(w));
    // The combo box gets the same drives; an untouched one keeps "old".
    WIDGET_STRUCT_* box = COMBOBOX_CREATE("drives", 0, 0, 100, 20, 8, nullptr);
    ASSERT_NE(box, nullptr);
    GUI_ADDWIDGET(box);
    ASSERT_TRUE(COMBOBOX_ADDITEM(box, "old"));
    ASSERT_TRUE(COMBOBOX_SETSELECTEDINDEX(box, 0));
    EXPECT_EQ(FILESYSTEMLISTBOX_LOADDRIVECOMBO(box), c.ok);
    std::vector<std::string> shown;
    for (int64_t k = 0; k < COMBOBOX_GETITEMCOUNT(box); ++k) {
      std::string text;
      EXPECT_TRUE(COMBOBOX_GETITEM(box, k, &text));
      shown.push_back(text);
    }
    EXPECT_EQ(shown, c.shown);
    // When no drive is found, the combo box keeps its old choice 0 along with its old item.
    EXPECT_EQ(COMBOBOX_GETSELECTEDINDEX(box), c.comboChoice);
    EXPECT_TRUE(GUI_REMOVEWIDGETPTR(box));
  }
  WIDGET_STRUCT_* list = oldList();
  EXPECT_FALSE(FILESYSTEMLISTBOX_LOADDRIVECOMBO(list));
  EXPECT_EQ(items(list), std::vector<std::string>{"old"});
}

// This host has no drives: a folder named "C:" in the working directory is
// a folder, not drive C.
TEST_F(FileListTest, TheHostHasNoDrives) {
  ASSERT_EQ(mkdir("C:", 0700), 0);
  // On this host a backslash is an ordinary byte of a name, so this is a second folder beside
  // "C:". Both spellings exist on disk, and a plain test for existence would take them for a
  // drive.
  ASSERT_EQ(mkdir("C:\\", 0700), 0);
  WIDGET_STRUCT_* w = oldList();
  EXPECT_FALSE(DRIVELISTBOX_REFRESH(w));
  EXPECT_EQ(items(w), std::vector<std::string>{"old"});
  // Creation succeeds even where there are no drives and gives an empty list box.
  WIDGET_STRUCT_* drives = DRIVELISTBOX_CREATE("drives", 0, 0, 100, 100);
  ASSERT_NE(drives, nullptr);
  GUI_ADDWIDGET(drives);
  EXPECT_EQ(LISTBOX_GETITEMCOUNT(drives), 0);
}

}  // namespace
