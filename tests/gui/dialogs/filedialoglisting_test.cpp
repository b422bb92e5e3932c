// The file dialog's listing on scratch trees: the rows and the status line,
// the filter, hidden entries, the folders-first sort, the columns by width,
// the size, type and date texts, and the serials and counters that every
// change the dialog makes itself must store at once.
#include <gtest/gtest.h>

#include <sys/time.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "filedialogfixture.h"

namespace {

using Rows = std::vector<std::string>;

// Adds nothing to FileDialogTest and gives these tests a suite name of their own. Where rows
// should come from disk, the files are made below base before open(), since open() makes the
// listing that fills the table.
class FileDialogListing : public FileDialogTest {};

TEST_F(FileDialogListing, AnEmptyFolderShowsOnlyTheParentRow) {
  ASSERT_NO_FATAL_FAILURE(open(base));
  EXPECT_EQ(rows(), Rows{".."});
  // Starts at -5, so that the 0 expected next must have been written by the list box: 0 is the
  // value the parent row carries, and an entry's row carries its index plus one.
  int64_t value = -5;
  EXPECT_TRUE(LISTBOX_GETITEMDATA(d->LIST, 0, &value));
  EXPECT_EQ(value, 0);
  EXPECT_EQ(status(), "0 items shown - no matching items");
  EXPECT_EQ(TEXTBOX_GETTEXT(d->PATHBOX), base);
  EXPECT_EQ(d->LISTINGSERIAL, 1);
}

// A folder that cannot be read is not shown as an empty one. Mode bits stop
// nothing for root, where CI runs, so a file and a missing name stand for
// it beside a folder without permissions.
TEST_F(FileDialogListing, AFolderThatCannotBeListedSaysSo) {
  makeFile("plain.txt");
  makeFolder("locked");
  makeFile("locked/inside.txt");
  ASSERT_EQ(chmod((base + "/locked").c_str(), 0), 0);
  // Asks the system whether mode 0 really stops this process. Where it does not, the folder lists
  // as usual, and inside.txt beside the parent row gives "1 items shown" and two rows.
  const bool modesHold = access((base + "/locked").c_str(), R_OK) != 0;
  struct Case { const char* what; std::string folder; bool unreadable; };
  const Case cases[] = {
      {"no folder", "", true},
      {"a file", base + "/plain.txt", true},
      {"a missing folder", base + "/missing", true},
      {"a folder without permissions", base + "/locked", modesHold},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    GUI_RESETFORTEST();
    ASSERT_NO_FATAL_FAILURE(open(c.folder));
    EXPECT_EQ(status(), c.unreadable ? "Could not read this directory." : "1 items shown");
    EXPECT_EQ(rows().size(), c.unreadable ? 1u : 2u);
  }
  // Gives the permissions back, so that a process without root rights can again remove inside.txt
  // and the folder.
  ASSERT_EQ(chmod((base + "/locked").c_str(), 0700), 0);
}

TEST_F(FileDialogListing, RowsCarryTheirEntryAndFoldersComeFirst) {
  makeFile("b.txt");
  makeFile("A.md");
  makeFolder("zdir");
  // At 539 a row is the name alone, because the further columns start at 540. That lets rows() be
  // compared with plain names.
  ASSERT_NO_FATAL_FAILURE(open(base, FILEDIALOGMODEOPEN, 539));
  EXPECT_EQ(rows(), (Rows{"..", "[zdir]", "A.md", "b.txt"}));
  for (int64_t row = 1; row < 4; ++row) {
    int64_t value = 0;
    ASSERT_TRUE(LISTBOX_GETITEMDATA(d->LIST, row, &value));
    // Sorting orders the rows and not the table, so a row finds its entry through its value: a row
    // with value 3 shows ENTRIES[2]. Row 0 is left out because its value of 0 would give index -1.
    EXPECT_EQ(FILEDIALOG_ROWTEXT(d, value - 1), rows()[static_cast<size_t>(row)]);
  }
  EXPECT_EQ(status(), "3 items shown");
}

TEST_F(FileDialogListing, TheFilterKeepsFoldersAndMatchesWithoutCase) {
  makeFile("notes.TXT");
  makeFile("a.txt");
  makeFile("b.doc");
  makeFolder("sub.doc");
  ASSERT_NO_FATAL_FAILURE(open(base, FILEDIALOGMODEOPEN, 539));
  ASSERT_TRUE(FILEDIALOG_SETFILTER(root, "  *.txt "));
  EXPECT_EQ(FILEDIALOG_GETFILTER(root), "*.txt");
  EXPECT_EQ(TEXTBOX_GETTEXT(d->FILTERBOX), "*.txt");
  // The folder sub.doc stays although "*.txt" does not match it, since otherwise a filter would
  // bar the way into folders. b.doc alone drops out, which makes 3 shown of 4.
  EXPECT_EQ(rows(), (Rows{"..", "[sub.doc]", "a.txt", "notes.TXT"}));
  EXPECT_EQ(status(), "3 items shown of 4");
  // A refused filter changes nothing, and so does a widget that is no dialog.
  EXPECT_FALSE(FILEDIALOG_SETFILTER(root, "   "));
  // The two semicolons leave an empty pattern between them, and the whole text is refused for it
  // instead of the two good patterns being kept.
  EXPECT_FALSE(FILEDIALOG_SETFILTER(root, "*.a;;*.b"));
  EXPECT_FALSE(FILEDIALOG_SETFILTER(d->LIST, "*"));
  EXPECT_EQ(FILEDIALOG_GETFILTER(d->LIST), "");
  EXPECT_EQ(FILEDIALOG_GETFILTER(root), "*.txt");
}

TEST_F(FileDialogListing, AFilterThatHidesEverythingCountsTheRest) {
  for (int i = 0; i < 40; ++i) makeFile("f" + std::to_string(i) + ".dat");
  ASSERT_NO_FATAL_FAILURE(open(base));
  ASSERT_TRUE(FILEDIALOG_SETFILTER(root, "*.none"));
  EXPECT_EQ(rows(), Rows{".."});
  // The parent row is no item: one row is on the list while the status counts 0 of 40.
  EXPECT_EQ(status(), "0 items shown of 40 - no matching items");
}

TEST_F(FileDialogListing, HiddenEntriesWaitForTheSwitchButCount) {
  makeFile(".env");
  makeFile("seen.txt");
  makeFolder(".cache");
  ASSERT_NO_FATAL_FAILURE(open(base, FILEDIALOGMODEOPEN, 539));
  EXPECT_EQ(rows(), (Rows{"..", "seen.txt"}));
  EXPECT_EQ(status(), "1 items shown of 3");
  // The switch is a plain field that takes effect with the next rebuild. No new listing is needed,
  // because the table already holds the hidden entries, as the "of 3" above shows.
  d->SHOWHIDDEN = -1;
  FILEDIALOG_REBUILDVIEW(root);
  EXPECT_EQ(rows(), (Rows{"..", "[.cache]", ".env", "seen.txt"}));
  EXPECT_EQ(status(), "3 items shown");
  // The hidden bit alone hides an entry too.
  d->SHOWHIDDEN = 0;
  d->ENTRIES[0].ATTRIBUTES |= FILEDIALOGATTRIBUTEHIDDEN;
  d->ENTRIES[0].NAME = d->ENTRIES[0].LOWERNAME = "plain";
  FILEDIALOG_REBUILDVIEW(root);
  EXPECT_EQ(LISTBOX_GETITEMCOUNT(d->LIST), 2) << "only seen.txt and the parent row stay";
}

// Sizes from a fake details source: each name's size is in the table.
int64_t fakeSize(const std::string& path) {
  const std::string name = path.substr(path.rfind('/') + 1);
  // Three names share the size 100, so that their order under a size sort has to come from the
  // second key, the name. The folders of the test fall through to -1, the value for an unknown
  // size.
  if (name == "big") return 300;
  if (name == "b" || name == "A" || name == "c") return 100;
  if (name == "tiny") return 1;
  return -1;
}
// Stands in for the disk, where the sizes would not differ as the test needs. The date is the same
// for every path.
void fakeDetails(const std::string& path, int64_t* size, double* date) {
  *size = fakeSize(path);
  *date = 45000.5;
}

TEST_F(FileDialogListing, SizeOrderKeepsFoldersFirstInBothDirections) {
  for (const char* f : {"big", "b", "A", "c", "tiny"}) makeFile(f);
  makeFolder("m");
  makeFolder("K");
  // Set before the dialog opens, because an entry's details are read once: a real size stored
  // first would not be replaced by the fake one.
  FILEDIALOG_SETDETAILSSOURCE(fakeDetails);
  ASSERT_NO_FATAL_FAILURE(open(base, FILEDIALOGMODEOPEN, 539));
  struct Case { const char* what; int64_t column, descending; Rows rows; };
  // Descending turns the ties round as well: A, b, c at 100 bytes each become c, b, A between big
  // (300) and tiny (1). The folders are reversed among themselves, [m] before [K], but stay above
  // the files.
  const Case cases[] = {
      {"by name", FILEDIALOGSORTNAME, 0, {"..", "[K]", "[m]", "A", "b", "big", "c", "tiny"}},
      {"by size, equal sizes by lower-case name", FILEDIALOGSORTSIZE, 0, {"..", "[K]", "[m]", "tiny", "A", "b", "c", "big"}},
      {"by size descending reverses all but the folders' place", FILEDIALOGSORTSIZE, -1,
       {"..", "[m]", "[K]", "big", "c", "b", "A", "tiny"}},
      {"by name descending", FILEDIALOGSORTNAME, -1, {"..", "[m]", "[K]", "tiny", "c", "big", "b", "A"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    d->SORTCOLUMN = c.column;
    d->SORTDESCENDING = c.descending;
    FILEDIALOG_REBUILDVIEW(root);
    EXPECT_EQ(rows(), c.rows);
  }
}

TEST_F(FileDialogListing, TypeAndDateOrders) {
  ASSERT_NO_FATAL_FAILURE(open(base, FILEDIALOGMODEOPEN, 539));
  struct Entry { const char* name; double modified; };
  const Entry entries[] = {{"z.txt", 3.0}, {"a.zip", 1.0}, {"m.txt", 2.0}, {"Readme", 4.0}};
  for (const Entry& e : entries) {
    // Calls the enumeration callback directly, with the dialog data passed as its integer user
    // value. The entries then need no files on disk, and 0 is the answer that lets an enumeration
    // go on.
    ASSERT_EQ(FILEDIALOG_ADDENTRY(e.name, 0, reinterpret_cast<int64_t>(d)), 0);
    FILEDIALOGENTRY& added = d->ENTRIES[d->ENTRYCOUNT - 1];
    added.MODIFIED = e.modified;
    // Marks the details as read. Without it a rebuild that sorts by date could ask the disk about
    // files that do not exist and replace the date set above.
    added.DETAILSLOADED = -1;
  }
  d->SORTCOLUMN = FILEDIALOGSORTTYPE;
  FILEDIALOG_REBUILDVIEW(root);
  EXPECT_EQ(rows(), (Rows{"..", "Readme", "m.txt", "z.txt", "a.zip"})) << "File < TXT file < ZIP file, then by name";
  d->SORTCOLUMN = FILEDIALOGSORTMODIFIED;
  FILEDIALOG_REBUILDVIEW(root);
  EXPECT_EQ(rows(), (Rows{"..", "a.zip", "m.txt", "z.txt", "Readme"}));
}

TEST_F(FileDialogListing, ColumnsFollowTheLayoutWidth) {
  makeFile("notes.txt", "12345");
  makeFolder("sub");
  ASSERT_NO_FATAL_FAILURE(open(base));
  FILEDIALOG_LOADDETAILS(d, 0);
  FILEDIALOG_LOADDETAILS(d, 1);
  // The file system may list the two entries in either order. With exactly two of them, 1 - file
  // is always the folder's index.
  const int64_t file = d->ENTRIES[0].NAME == "notes.txt" ? 0 : 1;
  const std::string date = d->ENTRIES[file].MODIFIEDTEXT;
  ASSERT_EQ(date.size(), 16u);
  struct Case { int64_t width, touch; std::string filerow, folderrow; };
  // Type and date come in at 540, and the size comes between them at 700. The touch layout shows
  // the name alone even at 900, so it outranks the width.
  const Case cases[] = {
      {539, 0, "notes.txt", "[sub]"},
      {540, 0, "notes.txt\tTXT file\t" + date, "[sub]\tFolder\t" + d->ENTRIES[1 - file].MODIFIEDTEXT},
      {699, 0, "notes.txt\tTXT file\t" + date, "[sub]\tFolder\t" + d->ENTRIES[1 - file].MODIFIEDTEXT},
      {700, 0, "notes.txt\tTXT file\t5 B\t" + date, "[sub]\tFolder\t-\t" + d->ENTRIES[1 - file].MODIFIEDTEXT},
      {900, -1, "notes.txt", "[sub]"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.width);
    d->LAYOUTWIDTH = c.width;
    d->TOUCHLAYOUT = c.touch;
    EXPECT_EQ(FILEDIALOG_ROWTEXT(d, file), c.filerow);
    EXPECT_EQ(FILEDIALOG_ROWTEXT(d, 1 - file), c.folderrow);
  }
}

TEST_F(FileDialogListing, ASearchResultRowNamesItsFolder) {
  ASSERT_NO_FATAL_FAILURE(open(base, FILEDIALOGMODEOPEN, 539));
  // These three fields must be set before the entry is added: in search mode ADDENTRY builds
  // FULLPATH from SEARCHDIRECTORY and the name at that moment. SEARCHTEXT is given in lower case,
  // the form a search stores it in.
  d->SEARCHRESULTS = -1;
  d->SEARCHTEXT = "notes";
  d->SEARCHDIRECTORY = "/proj/a";
  ASSERT_EQ(FILEDIALOG_ADDENTRY("notes.txt", 0, reinterpret_cast<int64_t>(d)), 0);
  EXPECT_EQ(d->ENTRIES[0].FULLPATH, "/proj/a/notes.txt");
  EXPECT_EQ(FILEDIALOG_ENTRYPATH(d, 0), "/proj/a/notes.txt");
  EXPECT_EQ(FILEDIALOG_ROWTEXT(d, 0), "notes.txt (/proj/a)");
  FILEDIALOG_REBUILDVIEW(root);
  EXPECT_EQ(rows(), Rows{"notes.txt (/proj/a)"}) << "search results have no parent row";
}

TEST_F(FileDialogListing, AControlByteShowsAsAQuestionMark) {
  makeFile("a\tb.txt");
  ASSERT_NO_FATAL_FAILURE(open(base, FILEDIALOGMODEOPEN, 539));
  // The replacement is for display only. Tabs separate the columns of a row text, so a raw tab
  // would look like a column break, while NAME and the path must keep the real byte to reach the
  // file.
  EXPECT_EQ(rows(), (Rows{"..", "a?b.txt"}));
  EXPECT_EQ(d->ENTRIES[0].NAME, "a\tb.txt");
  EXPECT_EQ(FILEDIALOG_ENTRYPATH(d, 0), base + "/a\tb.txt");
}

TEST_F(FileDialogListing, TypeTexts) {
  ASSERT_NO_FATAL_FAILURE(open(base));
  struct Case { const char* name; int64_t attributes; const char* type; };
  // A dot counts as the start of an extension only with something on both sides, so ".profile" and
  // "name." are plain files. The last dot decides for "a.tar.gz", and a folder ignores its dot.
  const Case cases[] = {{"Readme", 0, "File"},          {".profile", 0, "File"},   {"name.", 0, "File"},
                        {"notes.txt", 0, "TXT file"},   {"a.tar.gz", 0, "GZ file"}, {"pic.JpEg", 0, "JPEG file"},
                        {"src.d", FILEDIALOGATTRIBUTEFOLDER, "Folder"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_EQ(FILEDIALOG_ADDENTRY(c.name, c.attributes, reinterpret_cast<int64_t>(d)), 0);
    const FILEDIALOGENTRY& e = d->ENTRIES[d->ENTRYCOUNT - 1];
    EXPECT_EQ(e.TYPETEXT, c.type);
    EXPECT_EQ(e.SIZE, -1);
    EXPECT_EQ(e.SIZETEXT, "-");
    // Adding an entry reads no details; size and date wait for FILEDIALOG_LOADDETAILS, which keeps
    // a long listing cheap.
    EXPECT_EQ(e.DETAILSLOADED, 0);
  }
  EXPECT_EQ(d->ENTRIES[3].LOWERNAME, "notes.txt");
  // The lengths of the seven names in the order added, 49 in all. Lower-case copies and
  // terminators do not count towards the budget.
  EXPECT_EQ(d->NAMEBYTES, 6 + 8 + 5 + 9 + 8 + 8 + 5);
}

// A global, because the details source is a plain function that receives no user value.
int64_t fakeBytes = 0;
void bytesDetails(const std::string&, int64_t* size, double* date) {
  *size = fakeBytes;
  *date = 0.0;
}

TEST_F(FileDialogListing, SizeTexts) {
  FILEDIALOG_SETDETAILSSOURCE(bytesDetails);
  ASSERT_NO_FATAL_FAILURE(open(base));
  struct Case { int64_t bytes; const char* text; };
  // The unit is chosen before rounding: 1048575 is still below 1 MiB, and 1048575 / 1024 =
  // 1023.999 prints as "1024.0 KiB". TiB is the largest unit, so 5 << 50 bytes read 5120.0 TiB.
  const Case cases[] = {
      {0, "0 B"},          {1023, "1023 B"},           {1024, "1.0 KiB"},
      {1536, "1.5 KiB"},   {1048575, "1024.0 KiB"},    {1048576, "1.0 MiB"},
      {int64_t{3} << 30, "3.0 GiB"}, {int64_t{5} << 50, "5120.0 TiB"}, {-1, "-"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bytes);
    fakeBytes = c.bytes;
    ASSERT_EQ(FILEDIALOG_ADDENTRY("f", 0, reinterpret_cast<int64_t>(d)), 0);
    FILEDIALOG_LOADDETAILS(d, d->ENTRYCOUNT - 1);
    const FILEDIALOGENTRY& e = d->ENTRIES[d->ENTRYCOUNT - 1];
    EXPECT_EQ(e.SIZETEXT, c.text);
    EXPECT_EQ(e.SIZE, c.bytes);
    EXPECT_EQ(e.MODIFIEDTEXT, "-");
    // A second load with another size in the source must leave the entry as it is.
    fakeBytes = 7;
    FILEDIALOG_LOADDETAILS(d, d->ENTRYCOUNT - 1);
    EXPECT_EQ(e.SIZETEXT, c.text) << "details are read once";
  }
  fakeBytes = 10;
  ASSERT_EQ(FILEDIALOG_ADDENTRY("dir", FILEDIALOGATTRIBUTEFOLDER, reinterpret_cast<int64_t>(d)), 0);
  FILEDIALOG_LOADDETAILS(d, d->ENTRYCOUNT - 1);
  EXPECT_EQ(d->ENTRIES[d->ENTRYCOUNT - 1].SIZETEXT, "-") << "a folder shows no size";
}

TEST_F(FileDialogListing, DatesInLocalTime) {
  const char* old = std::getenv("TZ");
  // A copy is needed, because the setenv below may overwrite or free the text that getenv pointed
  // to.
  const std::string saved = old ? old : "";
  setenv("TZ", "UTC", 1);
  tzset();
  makeFile("dated");
  // 29 February 2024, 18:05:59 UTC.
  const timeval times[2] = {{1709229959, 0}, {1709229959, 0}};
  ASSERT_EQ(utimes((base + "/dated").c_str(), times), 0);
  ASSERT_NO_FATAL_FAILURE(open(base));
  FILEDIALOG_LOADDETAILS(d, 0);
  // The 59 seconds are cut off, not rounded up to 18:06.
  EXPECT_EQ(d->ENTRIES[0].MODIFIEDTEXT, "2024-02-29 18:05");
  EXPECT_EQ(d->ENTRIES[0].SIZETEXT, "1 B");
  FILEDIALOG_LOADDETAILS(d, 5);  // out of range: nothing
  // Tests the pointer and not the copy, which could not tell an unset variable from an empty one.
  if (old) setenv("TZ", saved.c_str(), 1);
  else unsetenv("TZ");
  tzset();
}

// Every change the dialog makes itself stores the serial or counter it
// causes at once, so that the next frame sees no edit by the user.
TEST_F(FileDialogListing, ProgramChangesStoreTheirSerials) {
  makeFile("a.txt");
  makeFile("b.txt");
  makeFolder("sub");
  ASSERT_NO_FATAL_FAILURE(open(base));
  struct Case { const char* what; void (*change)(WIDGET_STRUCT_* root, FILEDIALOGDATA* d); };
  // The cases run in this order on one dialog and build on each other: the navigation enters sub,
  // and the search first goes back up by "..". At the end the text "a" finds a.txt in two searched
  // folders.
  const Case cases[] = {
      {"a filter", [](WIDGET_STRUCT_* r, FILEDIALOGDATA*) { ASSERT_TRUE(FILEDIALOG_SETFILTER(r, "*.txt")); }},
      {"a rebuild with a selection",
       [](WIDGET_STRUCT_* r, FILEDIALOGDATA* dd) {
         EXPECT_TRUE(LISTBOX_SETSELECTEDINDEX(dd->LIST, 2));
         // The selection made here by the test would pass for the user's. Storing its count leaves
         // the rebuild as the one change under test; the text serials below are stored for the
         // same reason.
         dd->SELECTIONCHANGESEEN = LISTBOX_GETSELECTIONCHANGECOUNT(dd->LIST);
         dd->SORTDESCENDING = -1;
         FILEDIALOG_REBUILDVIEW(r);
       }},
      {"a refresh", [](WIDGET_STRUCT_* r, FILEDIALOGDATA*) { FILEDIALOG_REFRESH(r); }},
      {"a navigation",
       [](WIDGET_STRUCT_* r, FILEDIALOGDATA* dd) {
         TEXTBOX_SETTEXT(dd->SEARCHBOX, "left over", false);
         dd->SEARCHSERIAL = TEXTBOX_GETCHANGESERIAL(dd->SEARCHBOX);
         std::string p = "sub";
         ASSERT_TRUE(FILEDIALOG_NAVIGATE(r, p, true));
       }},
      {"a search",
       [](WIDGET_STRUCT_* r, FILEDIALOGDATA* dd) {
         std::string p = "..";
         ASSERT_TRUE(FILEDIALOG_NAVIGATE(r, p, true));
         TEXTBOX_SETTEXT(dd->SEARCHBOX, "a", false);
         TEXTBOX_SETTEXT(dd->NAMEBOX, "typed", false);
         dd->SEARCHSERIAL = TEXTBOX_GETCHANGESERIAL(dd->SEARCHBOX);
         dd->NAMESERIAL = TEXTBOX_GETCHANGESERIAL(dd->NAMEBOX);
         FILEDIALOG_ONFINDFILES(dd->FINDFILESBUTTON);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // No frame runs between the change and the checks, so a serial that is stored only by the next
    // update shows up as a difference.
    c.change(root, d);
    EXPECT_EQ(d->SEARCHSERIAL, TEXTBOX_GETCHANGESERIAL(d->SEARCHBOX));
    EXPECT_EQ(d->FILTERSERIAL, TEXTBOX_GETCHANGESERIAL(d->FILTERBOX));
    EXPECT_EQ(d->NAMESERIAL, TEXTBOX_GETCHANGESERIAL(d->NAMEBOX));
    EXPECT_EQ(d->SELECTIONCHANGESEEN, LISTBOX_GETSELECTIONCHANGECOUNT(d->LIST));
    EXPECT_EQ(d->DOUBLEACTIVATIONSEEN, LISTBOX_GETDOUBLEACTIVATIONCOUNT(d->LIST));
    EXPECT_EQ(d->KEYBOARDACTIVATIONSEEN, LISTBOX_GETKEYBOARDACTIVATIONCOUNT(d->LIST));
    EXPECT_EQ(d->SELECTEDENTRYSEEN, FILEDIALOG_SELECTEDENTRY(d));
  }
  EXPECT_NE(d->SEARCHRESULTS, 0);
  EXPECT_EQ(status(), "Find File found 1 result(s) in 2 locations.");
}

TEST_F(FileDialogListing, ARebuildKeepsTheSelectedEntry) {
  makeFile("a.txt");
  makeFile("b.txt");
  ASSERT_NO_FATAL_FAILURE(open(base, FILEDIALOGMODEOPEN, 539));
  ASSERT_TRUE(selectRow("b.txt"));
  // This is the index in the table, which a rebuild leaves alone; b.txt moves from row 2 to row 1
  // and keeps it.
  const int64_t entry = FILEDIALOG_SELECTEDENTRY(d);
  ASSERT_GE(entry, 0);
  d->SORTDESCENDING = -1;
  FILEDIALOG_REBUILDVIEW(root);
  EXPECT_EQ(rows(), (Rows{"..", "b.txt", "a.txt"}));
  EXPECT_EQ(LISTBOX_GETSELECTEDINDEX(d->LIST), 1);
  EXPECT_EQ(FILEDIALOG_SELECTEDENTRY(d), entry);
  ASSERT_TRUE(LISTBOX_SETSELECTEDINDEX(d->LIST, 0));
  EXPECT_EQ(FILEDIALOG_SELECTEDENTRY(d), FILEDIALOGPARENTROW);
  // 99 would mean entry 98, far past the two in the table, so the value has to be checked before
  // it is used as an index.
  ASSERT_TRUE(LISTBOX_SETITEMDATA(d->LIST, 0, 99));
  EXPECT_EQ(FILEDIALOG_SELECTEDENTRY(d), FILEDIALOGNOSELECTION) << "a row without a valid value";
}

}  // namespace
