// Directory listings, path tests and file details over a scratch directory.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "platform/files.h"
#include "support/scratch.h"

namespace {

struct LISTING {
  std::vector<std::string> names;
  std::vector<int64_t> attributes;
  // A negative value lets the listing run to its end; otherwise the handler asks to stop once this
  // many names are held.
  int64_t stopafter = -1;
};

// A path holding a NUL byte between two parts.
std::string withnul(const std::string& before, const std::string& after) { return before + std::string(1, '\0') + after; }

// Listing handler: user carries the address of a LISTING as an integer, so that object must
// outlive the listing call. The name is stored before the limit is tested, so with stopafter 1 the
// first entry is kept and the return value 1 ends the listing.
int64_t collect(const std::string& name, int64_t attributes, int64_t user) {
  LISTING* l = reinterpret_cast<LISTING*>(user);
  l->names.push_back(name);
  l->attributes.push_back(attributes);
  return (l->stopafter >= 0 && static_cast<int64_t>(l->names.size()) >= l->stopafter) ? 1 : 0;
}

// Pairs each name with its attributes in a set, since a folder's entries come in no fixed order. A
// set would merge repeated entries, so the callers also check the returned count.
std::set<std::pair<std::string, int64_t>> namesWithAttributes(const LISTING& l) {
  std::set<std::pair<std::string, int64_t>> out;
  for (size_t i = 0; i < l.names.size(); ++i) out.insert({l.names[i], l.attributes[i]});
  return out;
}

// The test's own scratch folder holds two files and one folder.
class Files : public ScratchTest {
 protected:
  std::string root;
  void SetUp() override {
    ScratchTest::SetUp();
    // A fatal failure in the base SetUp only returns from that function. Without this test the
    // lines below would go on with a scratch folder that was never made.
    if (HasFatalFailure()) return;
    root = scratchDir.string();
    ASSERT_EQ(mkdir((root + "/sub").c_str(), 0700), 0);
    // The temporary streams are destroyed at the end of each statement, which flushes and closes
    // the files before a test looks at them.
    std::ofstream(root + "/a.txt") << "hello";
    std::ofstream(root + "/b.bin") << std::string(1000, 'b');
  }
  // The kinds value works as bits in these tests: 1 lists files, 2 lists folders, 3 lists both and
  // 0 lists nothing.
  int64_t list(const std::string& path, int64_t kinds, LISTING* l) {
    return SYSTEM_ENUMERATEDIRECTORY(path, kinds, collect, reinterpret_cast<int64_t>(l));
  }
};

TEST_F(Files, ListingsByKindWithAndWithoutATrailingSeparator) {
  struct Case {
    const char* what;
    std::string suffix;
    int64_t kinds, count;
    std::set<std::string> names;
  };
  // The count includes "." and ".." when folders are asked for, but the handler is not given them.
  // Kinds 3 therefore returns 2 files + 1 folder + 2 dot entries = 5 while only three names
  // arrive. A refused path returns -1, which differs from the 0 of a listing that found nothing.
  const Case cases[] = {
      {"files", "", 1, 2, {"a.txt", "b.bin"}},
      {"files, trailing slash", "/", 1, 2, {"a.txt", "b.bin"}},
      {"a trailing backslash names another folder", "\\", 1, -1, {}},
      {"directories count . and ..", "", 2, 3, {"sub"}},
      {"both", "/", 3, 5, {"a.txt", "b.bin", "sub"}},
      {"no kinds", "", 0, 0, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    LISTING l;
    EXPECT_EQ(list(root + c.suffix, c.kinds, &l), c.count);
    EXPECT_EQ(std::set<std::string>(l.names.begin(), l.names.end()), c.names);
    for (size_t i = 0; i < l.names.size(); ++i) {
      EXPECT_EQ(l.attributes[i], l.names[i] == "sub" ? SYSTEMATTRIBUTEDIRECTORY : SYSTEMATTRIBUTENORMAL);
    }
  }
}

// A backslash is a byte of a name here: the folder "odd\" is not "odd", and the
// listing of either shows its own entries.
TEST_F(Files, ABackslashIsPartOfAName) {
  ASSERT_EQ(mkdir((root + "/odd").c_str(), 0700), 0);
  // In the source "\\" is one backslash byte, so this makes a second folder beside "odd". Reading
  // that byte as a separator would list plain.txt for both.
  ASSERT_EQ(mkdir((root + "/odd\\").c_str(), 0700), 0);
  std::ofstream(root + "/odd/plain.txt") << "p";
  std::ofstream(root + "/odd\\/slashed.txt") << "s";
  LISTING plain, slashed;
  EXPECT_EQ(list(root + "/odd", 1, &plain), 1);
  EXPECT_EQ(list(root + "/odd\\", 1, &slashed), 1);
  EXPECT_EQ(plain.names, std::vector<std::string>{"plain.txt"});
  EXPECT_EQ(slashed.names, std::vector<std::string>{"slashed.txt"});
}

TEST_F(Files, AttributesOfReadOnlyAndHiddenEntries) {
  std::ofstream(root + "/.hidden") << "h";
  std::ofstream(root + "/locked") << "l";
  // Mode 0444 clears every write bit. The read-only attribute is expected even for root, for whom
  // a trial write would succeed.
  ASSERT_EQ(chmod((root + "/locked").c_str(), 0444), 0);
  ASSERT_EQ(mkdir((root + "/.dir").c_str(), 0700), 0);
  LISTING l;
  // Four files, two folders and the two dot entries make 8.
  EXPECT_EQ(list(root, 3, &l), 8);
  const std::set<std::pair<std::string, int64_t>> got = namesWithAttributes(l);
  const std::set<std::pair<std::string, int64_t>> expected = {
      {"a.txt", SYSTEMATTRIBUTENORMAL},
      {"b.bin", SYSTEMATTRIBUTENORMAL},
      {"sub", SYSTEMATTRIBUTEDIRECTORY},
      {".hidden", SYSTEMATTRIBUTEHIDDEN},
      {"locked", SYSTEMATTRIBUTEREADONLY},
      {".dir", SYSTEMATTRIBUTEDIRECTORY | SYSTEMATTRIBUTEHIDDEN},
  };
  // The normal attribute stands alone: an entry that is hidden, read-only or a folder carries
  // those bits without it.
  EXPECT_EQ(got, expected);
}

TEST(FilesJoin, SlashJoinsAndEndsAPath) {
  struct Case { const char* what; std::string directory, name, joined; };
  const Case cases[] = {
      {"empty directory gives the name", "", "a.txt", "a.txt"},
      {"a slash is added", "dir", "a.txt", "dir/a.txt"},
      {"an ending slash is kept single", "dir/", "a.txt", "dir/a.txt"},
      {"the root", "/", "etc", "/etc"},
      {"a backslash is no separator", "dir\\", "a.txt", "dir\\/a.txt"},
      {"nothing is trimmed", " dir ", " a", " dir / a"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(SYSTEM_JOINPATH(c.directory, c.name), c.joined);
  }
}

// A link of any kind carries the reparse bit beside what it leads to, so
// that a tree walk can tell it from a real folder; a FIFO lists as a file
// and its listing opens nothing.
TEST_F(Files, LinksCarryTheReparseBit) {
  // Relative link targets resolve from the folder that holds the link, so "sub" and "a.txt" are
  // the fixture's own entries, while "nowhere" leads to nothing.
  ASSERT_EQ(symlink("sub", (root + "/tosub").c_str()), 0);
  ASSERT_EQ(symlink("a.txt", (root + "/toa").c_str()), 0);
  ASSERT_EQ(symlink("nowhere", (root + "/dangling").c_str()), 0);
  // Opening a FIFO for reading normally blocks until a writer appears, so a listing that opened
  // its entries would hang here.
  ASSERT_EQ(mkfifo((root + "/pipe").c_str(), 0600), 0);
  LISTING l;
  // The fixture's three entries, the four made here and the two dot entries make 9. The dangling
  // link is counted too, as a file.
  EXPECT_EQ(list(root, 3, &l), 9);
  const std::set<std::pair<std::string, int64_t>> got = namesWithAttributes(l);
  const std::set<std::pair<std::string, int64_t>> expected = {
      {"a.txt", SYSTEMATTRIBUTENORMAL},
      {"b.bin", SYSTEMATTRIBUTENORMAL},
      {"sub", SYSTEMATTRIBUTEDIRECTORY},
      {"tosub", SYSTEMATTRIBUTEDIRECTORY | SYSTEMATTRIBUTEREPARSEPOINT},
      {"toa", SYSTEMATTRIBUTEREPARSEPOINT},
      {"dangling", SYSTEMATTRIBUTEREPARSEPOINT},
      {"pipe", SYSTEMATTRIBUTENORMAL},
  };
  EXPECT_EQ(got, expected);
}

TEST(FilesRoots, RootLengthAndParent) {
  struct Case { const char* what; std::string path; int64_t root; std::string parent; };
  // The parent of a root is the root itself, and a single relative part has an empty parent, so
  // code that climbs a path must end on both. For "/data/x//" the ending slashes go first, leaving
  // "/data/x", whose parent is "/data".
  const Case cases[] = {
      {"the root", "/", 1, "/"},
      {"a doubled root is the root", "//", 1, "/"},
      {"below a doubled root", "//a", 1, "/"},
      {"one level", "/data", 1, "/"},
      {"two levels", "/data/x", 1, "/data"},
      {"ending separators are dropped first", "/data/x//", 1, "/data"},
      {"relative", "x/y", 0, "x"},
      {"a relative name of one part", "x", 0, ""},
      {"empty", "", 0, ""},
      {"a backslash is a name byte", "/a\\b", 1, "/"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(SYSTEM_ROOTLENGTH(c.path), c.root);
    EXPECT_EQ(SYSTEM_GETPARENTPATH(c.path), c.parent);
  }
}

// Runs as root in CI, where mode bits stop nothing: a parent that is a
// regular file is what makes a folder impossible to create.
TEST_F(Files, CreatesOneFolderOnly) {
  struct Case { const char* what; std::string path; bool created; };
  // An existing folder gives false as well, so false does not mean that the folder is absent. A
  // caller that only needs the folder to be there has to test for it separately.
  const Case cases[] = {
      {"a new folder", root + "/made", true},
      {"an existing folder", root + "/sub", false},
      {"no parents are made", root + "/x/y", false},
      {"a parent that is a file", root + "/a.txt/inner", false},
      {"empty", "", false},
      {"a NUL", withnul(root + "/n", "ul"), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(SYSTEM_CREATEDIRECTORY(c.path), c.created);
  }
  EXPECT_NE(SYSTEM_ISDIRECTORY(root + "/made"), 0);
  // A refused call must leave nothing behind: "/x" would show that a parent was made, and "/n"
  // that the path was cut at its NUL byte and then created.
  EXPECT_EQ(SYSTEM_PATHEXISTS(root + "/x"), 0);
  EXPECT_EQ(SYSTEM_PATHEXISTS(root + "/n"), 0);
}

TEST_F(Files, RefusedListings) {
  LISTING l;
  EXPECT_EQ(list("", 3, &l), -1);
  // Cut at the NUL byte, this path would be the scratch folder itself and would return 5 instead
  // of -1.
  EXPECT_EQ(list(withnul(root, "/sub"), 3, &l), -1);
  EXPECT_EQ(SYSTEM_ENUMERATEDIRECTORY(root, 3, nullptr, 0), -1);
  EXPECT_TRUE(l.names.empty());
}

// A folder that cannot be opened is told from an empty one, which still
// counts its "." and "..". Mode bits stop nothing for root, where CI runs,
// so a file and a missing name stand for the folder that cannot be read;
// a folder without permissions is tried where the mode bits hold.
TEST_F(Files, AFolderThatCannotBeOpenedIsToldFromAnEmptyOne) {
  ASSERT_EQ(mkdir((root + "/empty").c_str(), 0700), 0);
  ASSERT_EQ(mkdir((root + "/locked").c_str(), 0700), 0);
  std::ofstream(root + "/locked/inside.txt") << "x";
  ASSERT_EQ(chmod((root + "/locked").c_str(), 0), 0);
  // Asks the system whether mode 0 really blocks this user. Root passes the check in spite of the
  // mode, and the last row then expects a normal listing: inside.txt and two dot entries, 3 in
  // all.
  const bool modesHold = access((root + "/locked").c_str(), R_OK) != 0;
  struct Case { const char* what; std::string path; int64_t count; };
  const Case cases[] = {
      {"an empty folder", root + "/empty", 2},
      {"a missing folder", root + "/missing", -1},
      {"a file", root + "/a.txt", -1},
      {"a file with an ending slash", root + "/a.txt/", -1},
      {"a folder without permissions", root + "/locked", modesHold ? -1 : 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    LISTING l;
    EXPECT_EQ(list(c.path, 3, &l), c.count);
    // Only the readable "locked" folder has an entry to hand over; an empty folder counts 2 yet
    // delivers no name.
    EXPECT_EQ(l.names.size(), c.count == 3 ? 1u : 0u);
  }
  // Without its permissions back, a user other than root could not remove inside.txt and the
  // folder afterwards.
  ASSERT_EQ(chmod((root + "/locked").c_str(), 0700), 0);
}

TEST_F(Files, AHandlerThatStopsEndsTheListing) {
  LISTING l;
  l.stopafter = 1;
  // The entry on which the handler stops is counted, so the result is 1 although the folder holds
  // two files.
  EXPECT_EQ(list(root, 1, &l), 1);
  EXPECT_EQ(l.names.size(), 1u);
}

TEST_F(Files, EmitSkipsTheDotEntries) {
  LISTING l;
  const int64_t user = reinterpret_cast<int64_t>(&l);
  // An empty name and the dot names return 0, which means carry on, without calling the handler.
  // Any call would have left a name in the listing.
  EXPECT_EQ(SYSTEM_EMITENTRY("", 0, collect, user), 0);
  EXPECT_EQ(SYSTEM_EMITENTRY(".", 0x10, collect, user), 0);
  EXPECT_EQ(SYSTEM_EMITENTRY("..", 0x10, collect, user), 0);
  EXPECT_TRUE(l.names.empty());
  // With this limit collect returns 1 on its first call, which shows that the emitter passes the
  // handler's result back to its caller.
  l.stopafter = 1;
  EXPECT_EQ(SYSTEM_EMITENTRY(".hidden", 0x80, collect, user), 1);
}

TEST_F(Files, PathTests) {
  struct Case {
    const char* what;
    std::string path;
    bool exists, directory;
  };
  // In the NUL row the part before the NUL names a real folder. Code that passed the bytes on as a
  // C string would report true for both tests.
  const Case cases[] = {
      {"empty", "", false, false},
      {"a directory", root + "/sub", true, true},
      {"a file", root + "/a.txt", true, false},
      {"missing", root + "/nope", false, false},
      {"a NUL hides another path", withnul(root + "/sub", "x"), false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(SYSTEM_PATHEXISTS(c.path) != 0, c.exists);
    EXPECT_EQ(SYSTEM_ISDIRECTORY(c.path) != 0, c.directory);
  }
}

TEST_F(Files, DetailsGiveSizeAndADaySerial) {
  // The serial counts days from 30 December 1899 in local time: 1970-01-01
  // 00:00 is 25,569. Each row sets the file's time and the time zone.
  struct Case {
    const char* what;
    const char* zone;
    int64_t unixtime, day, seconds;
  };
  // In the first row 129600 s is 1 day and 43200 s, giving 25569 + 1 = 25570 and half a day.
  // Before 1970 the day must round down, not towards zero: -64800 s is day -1 plus 21600 s, hence
  // 25568. POSIX zone strings count westward, so "EET-2" is two hours ahead of UTC and 23:00
  // becomes 01:00, 3600 s into the next day.
  const Case cases[] = {
      {"noon of 2 January 1970", "UTC0", 129600, 25570, 43200},
      {"the evening before 1970", "UTC0", -64800, 25568, 21600},
      {"the day after 29 February 2000", "UTC0", 951868800, 36586, 0},
      {"29 February 2024, 18:00", "UTC0", 1709229600, 45351, 64800},
      {"two hours east of UTC turns 23:00 into the next day", "EET-2", 1709247600, 45352, 3600},
      {"past the 32-bit second count", "UTC0", 2147487240, 50424, 15240},
      {"2100 is no leap year", "UTC0", 4107542400, 73110, 0},
  };
  const char* oldtz = std::getenv("TZ");
  // Copies the text at once, because the setenv calls below may invalidate the pointer from
  // getenv. The pointer itself is used later only to tell an unset TZ from an empty one.
  const std::string saved = oldtz != nullptr ? oldtz : "";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    setenv("TZ", c.zone, 1);
    // Makes the C library read the new TZ value; not every local time function does so by itself.
    tzset();
    // The two entries are the access and modification times; both get the same value, so either
    // would give the expected date.
    const timeval times[2] = {{static_cast<time_t>(c.unixtime), 0}, {static_cast<time_t>(c.unixtime), 0}};
    ASSERT_EQ(utimes((root + "/b.bin").c_str(), times), 0);
    int64_t size = 0;
    double date = 0.0;
    SYSTEM_GETFILEDETAILS(root + "/b.bin", &size, &date);
    EXPECT_EQ(size, 1000);
    // The time of day is the fraction of the serial, so noon adds 43200 / 86400 = 0.5.
    EXPECT_DOUBLE_EQ(date, static_cast<double>(c.day) + static_cast<double>(c.seconds) / 86400.0);
  }
  if (oldtz != nullptr) setenv("TZ", saved.c_str(), 1);
  else unsetenv("TZ");
  tzset();
}

TEST_F(Files, DetailsOfWhatCannotBeReadAreEmpty) {
  int64_t size = 0;
  // Starts at a value other than the expected 0.0, so that an output left unwritten would be
  // noticed. The size is reset to 5 for the same reason before later calls.
  double date = 1.0;
  SYSTEM_GETFILEDETAILS(root + "/missing", &size, &date);
  EXPECT_EQ(size, -1);
  EXPECT_EQ(date, 0.0);
  size = 5;
  SYSTEM_GETFILEDETAILS("", &size, &date);
  EXPECT_EQ(size, -1);
  size = 5;
  // The path is the real file's name plus one NUL byte; dropping that byte would give size 1000.
  SYSTEM_GETFILEDETAILS(withnul(root + "/b.bin", ""), &size, &date);
  EXPECT_EQ(size, -1);
  SYSTEM_GETFILEDETAILS(root + "/sub", &size, &date);
  EXPECT_EQ(size, 0);  // a folder has no size of its own
}

TEST(SystemPathQuery, CopiesWhole) {
  const SYSTEMPATHQUERY a{"dir/file", 42};
  SYSTEMPATHQUERY b;
  SYSTEMPATHQUERY_COPY(a, &b);
  EXPECT_EQ(b.PATH, "dir/file");
  EXPECT_EQ(b.VALUE, 42);
}

}  // namespace
