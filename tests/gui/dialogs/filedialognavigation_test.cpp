// The file dialog's commands on scratch trees: the history, typed paths,
// the two searches, new folders, and OK and Cancel in the three modes with
// the sentences the user reads.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <string>
#include <vector>

#include "filedialogfixture.h"

namespace {

using Rows = std::vector<std::string>;

// Adds nothing to FileDialogTest. The tests call the handlers directly with the widget they belong
// to, as a click would, and read the outcome from the fields of d and the status line.
class FileDialogCommands : public FileDialogTest {};

TEST_F(FileDialogCommands, FortyNavigationsKeepTheLastThirtyTwo) {
  for (int i = 0; i < 40; ++i) makeFolder("n" + std::to_string(i));
  ASSERT_NO_FATAL_FAILURE(open(base));
  EXPECT_FALSE(GUI_GETENABLED(d->BACKBUTTON));
  for (int i = 0; i < 40; ++i) {
    std::string path = base + "/n" + std::to_string(i);
    ASSERT_TRUE(FILEDIALOG_NAVIGATE(root, path, true));
  }
  // The first folder and 40 navigations make 41 visits. The oldest 9, base and n0 to n7, fall out,
  // so slot 0 holds n8 and slot 31 holds n39.
  EXPECT_EQ(d->HISTORYCOUNT, 32);
  EXPECT_EQ(d->HISTORYINDEX, 31);
  EXPECT_EQ(d->HISTORY[0], base + "/n8");
  EXPECT_FALSE(GUI_GETENABLED(d->FORWARDBUTTON));
  FILEDIALOG_ONHISTORY(d->FORWARDBUTTON);
  EXPECT_EQ(d->FOLDER, base + "/n39") << "Next at the last slot does nothing";
  int backs = 0;
  // The bound of 100 turns a button that stays enabled into a failed count instead of an endless
  // loop. From slot 31 down to slot 0 takes 31 steps.
  while (GUI_GETENABLED(d->BACKBUTTON) && backs < 100) {
    FILEDIALOG_ONHISTORY(d->BACKBUTTON);
    ++backs;
  }
  EXPECT_EQ(backs, 31);
  EXPECT_EQ(d->FOLDER, base + "/n8");
  // The serial grows with each folder read, so an equal value proves that nothing was listed
  // again, which the unchanged folder name alone could not show.
  const int64_t serial = d->LISTINGSERIAL;
  FILEDIALOG_ONHISTORY(d->BACKBUTTON);
  EXPECT_EQ(d->LISTINGSERIAL, serial) << "Back at the first slot does nothing";
  EXPECT_TRUE(GUI_GETENABLED(d->FORWARDBUTTON));
  FILEDIALOG_ONHISTORY(d->FORWARDBUTTON);
  EXPECT_EQ(d->FOLDER, base + "/n9");
  // A new folder from the middle of the history discards the later slots.
  std::string other = base + "/n0";
  ASSERT_TRUE(FILEDIALOG_NAVIGATE(root, other, true));
  // The dialog stood at n9 in slot 1. Slots 0 and 1 stay, n0 goes into slot 2, and n10 to n39 are
  // dropped, which leaves three slots and nothing to go forward to.
  EXPECT_EQ(d->HISTORYCOUNT, 3);
  EXPECT_FALSE(GUI_GETENABLED(d->FORWARDBUTTON));
  // The current folder again re-reads it without a new slot.
  ASSERT_TRUE(FILEDIALOG_NAVIGATE(root, other, true));
  EXPECT_EQ(d->HISTORYCOUNT, 3);
}

TEST_F(FileDialogCommands, AHistoryFolderThatWentAwayIsReported) {
  makeFolder("gone");
  ASSERT_NO_FATAL_FAILURE(open(base));
  std::string path = "gone";
  ASSERT_TRUE(FILEDIALOG_NAVIGATE(root, path, true));
  EXPECT_EQ(path, base + "/gone") << "the caller's path receives the resolved text";
  // The folder has to be left before it is removed, so that it is reached again through the
  // history alone. The slots are then base, gone, base, with the index at 2.
  FILEDIALOG_ONUP(d->UPBUTTON);
  ASSERT_EQ(rmdir((base + "/gone").c_str()), 0);
  EXPECT_EQ(d->HISTORYCOUNT, 3) << "Up adds the parent as a new slot";
  FILEDIALOG_ONHISTORY(d->BACKBUTTON);
  EXPECT_EQ(status(), "That history location is no longer available.");
  // A step back that fails must leave the index where it was; at 1 it would point to a folder
  // other than the one shown.
  EXPECT_EQ(d->HISTORYINDEX, 2);
  EXPECT_EQ(d->FOLDER, base);
}

TEST_F(FileDialogCommands, TypedPathsInThePathBox) {
  makeFolder("sub");
  makeFile("sub/file.txt");
  ASSERT_NO_FATAL_FAILURE(open(base + "/sub"));
  // Typed text is resolved against the folder shown, so ".." from sub leads to base, and the box
  // then shows the full path instead of what was typed.
  type(d->PATHBOX, "..");
  enter(d->PATHBOX);
  EXPECT_EQ(d->FOLDER, base);
  EXPECT_EQ(TEXTBOX_GETTEXT(d->PATHBOX), base);
  EXPECT_EQ(GUI_GETFOCUS(), d->LIST);
  // The file exists, but the path box takes folders only. The refusal leaves the folder and the
  // history alone, and the two slots are sub and base.
  type(d->PATHBOX, "sub/file.txt");
  enter(d->PATHBOX);
  EXPECT_EQ(status(), "Directory not found or unavailable. Check the location.");
  EXPECT_EQ(d->FOLDER, base);
  EXPECT_EQ(d->HISTORYCOUNT, 2);
  // Other keys, and Enter with a modifier, are the box's own.
  EXPECT_EQ(FILEDIALOG_TEXTKEY(d->PATHBOX, SCANCODE_A, 0), 0);
  EXPECT_EQ(FILEDIALOG_TEXTKEY(d->PATHBOX, SCANCODE_ENTER, 1), 0);
}

// On this host "\" and ":" are bytes of a name: a folder "a\b" is entered
// as itself, and a typed "c:d" is a relative folder, not a drive.
TEST_F(FileDialogCommands, BackslashesAndColonsAreNameBytes) {
  makeFolder("a\\b");
  makeFolder("c:d");
  makeFile("a\\b/inside.txt");
  ASSERT_NO_FATAL_FAILURE(open(base, FILEDIALOGMODEOPEN, 539));
  ASSERT_TRUE(selectRow("[a\\b]"));
  FILEDIALOG_ONOPENFOLDER(d->OPENFOLDERBUTTON);
  EXPECT_EQ(d->FOLDER, base + "/a\\b");
  EXPECT_EQ(rows(), (Rows{"..", "inside.txt"}));
  // The path is joined and cut at "/" alone. If the backslash were a separator too, Up from here
  // would lead to base + "/a" instead of base.
  EXPECT_EQ(FILEDIALOG_ENTRYPATH(d, 0), base + "/a\\b/inside.txt");
  FILEDIALOG_ONUP(d->UPBUTTON);
  EXPECT_EQ(d->FOLDER, base);
  type(d->PATHBOX, "c:d");
  enter(d->PATHBOX);
  EXPECT_EQ(d->FOLDER, base + "/c:d");
}

TEST_F(FileDialogCommands, UpAndOpenFolderFromTheList) {
  makeFolder("sub");
  makeFile("f.txt");
  ASSERT_NO_FATAL_FAILURE(open(base, FILEDIALOGMODEOPEN, 539));
  ASSERT_TRUE(selectRow("[sub]"));
  FILEDIALOG_ONOPENFOLDER(d->OPENFOLDERBUTTON);
  EXPECT_EQ(d->FOLDER, base + "/sub");
  // Open folder on the parent row acts like Up. That row has no entry behind it, so it has to be
  // told apart before the table is asked.
  ASSERT_TRUE(selectRow(".."));
  FILEDIALOG_ONOPENFOLDER(d->OPENFOLDERBUTTON);
  EXPECT_EQ(d->FOLDER, base);
  ASSERT_TRUE(selectRow("f.txt"));
  const int64_t serial = d->LISTINGSERIAL;
  FILEDIALOG_ONOPENFOLDER(d->OPENFOLDERBUTTON);
  EXPECT_EQ(d->LISTINGSERIAL, serial) << "a file row opens nothing";
  std::string slash = "/";
  ASSERT_TRUE(FILEDIALOG_NAVIGATE(root, slash, true));
  // The root is its own parent, so Up has to end there and not with an empty path.
  FILEDIALOG_ONUP(d->UPBUTTON);
  EXPECT_EQ(d->FOLDER, "/") << "Up at the root re-reads the root";
}

TEST_F(FileDialogCommands, FindFileNeedsTextAndOpenMode) {
  makeFile("report.txt");
  struct Case { const char* what; int64_t mode; const char* search; const char* status; };
  // The last two cases expect the status of the plain listing, because the handler must return
  // before it touches anything. In select-folder mode files are not even counted, so report.txt
  // gives "0 items shown" without an "of 1".
  const Case cases[] = {
      {"only spaces", FILEDIALOGMODEOPEN, "   ", "Enter filename text in Search before using Find File."},
      {"save mode", FILEDIALOGMODESAVE, "report", "1 items shown"},
      {"select-folder mode", FILEDIALOGMODESELECTFOLDER, "report", "0 items shown - no matching items"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    GUI_RESETFORTEST();
    ASSERT_NO_FATAL_FAILURE(open(base, c.mode));
    type(d->SEARCHBOX, c.search);
    const int64_t serial = d->LISTINGSERIAL;
    FILEDIALOG_ONFINDFILES(d->FINDFILESBUTTON);
    EXPECT_EQ(d->LISTINGSERIAL, serial);
    EXPECT_EQ(d->SEARCHRESULTS, 0);
    EXPECT_EQ(status(), c.status);
  }
  // Here d is still the dialog of the last case, in select-folder mode, where the refused search
  // must not move the focus. The blank text in open mode does move it, which a fresh dialog shows
  // below.
  EXPECT_NE(GUI_GETFOCUS(), d->SEARCHBOX);
  GUI_RESETFORTEST();
  ASSERT_NO_FATAL_FAILURE(open(base));
  type(d->SEARCHBOX, " ");
  FILEDIALOG_ONFINDFILES(d->FINDFILESBUTTON);
  EXPECT_EQ(GUI_GETFOCUS(), d->SEARCHBOX);
}

TEST_F(FileDialogCommands, FindFileSearchesBreadthFirstAndRefreshEndsIt) {
  makeFolder("a");
  makeFolder("a/deep");
  makeFolder(".hid");
  makeFile("Notes.txt");
  makeFile("a/notes.md");
  makeFile("a/deep/NOTES");
  makeFile(".hid/notes.txt");
  makeFile("a/other.txt");
  ASSERT_NO_FATAL_FAILURE(open(base, FILEDIALOGMODEOPEN, 539));
  type(d->SEARCHBOX, "  NOTES ");
  type(d->NAMEBOX, "typed");
  FILEDIALOG_ONFINDFILES(d->FINDFILESBUTTON);
  // The text is trimmed and stored in lower case once; names are compared by their lower-case
  // form, so NOTES, notes.md and Notes.txt all match.
  EXPECT_EQ(d->SEARCHTEXT, "notes");
  EXPECT_EQ(TEXTBOX_GETTEXT(d->NAMEBOX), "");
  // The results are sorted by name like any view, not by the order of finding: "notes" comes
  // before "notes.md" and "notes.txt", although it lies deepest.
  EXPECT_EQ(rows(), (Rows{"NOTES (" + base + "/a/deep)", "notes.md (" + base + "/a)", "Notes.txt (" + base + ")"}));
  EXPECT_EQ(status(), "Find File found 3 result(s) in 3 locations.") << "the hidden folder is not searched";
  EXPECT_EQ(GUI_GETFOCUS(), d->LIST);
  ASSERT_TRUE(selectRow("notes.md (" + base + "/a)"));
  FILEDIALOG_ONOK(d->OKBUTTON);
  EXPECT_EQ(d->RESULTSTATE, GUI_DIALOGACCEPTED) << "a search result is opened by its full path";
  EXPECT_EQ(d->SELECTEDPATH, base + "/a/notes.md");
  // Put back by hand, since a dialog that has a result ignores its handlers and the refresh below
  // would do nothing.
  d->RESULTSTATE = GUI_DIALOGOPEN;
  FILEDIALOG_ONREFRESH(d->REFRESHBUTTON);
  EXPECT_NE(d->SEARCHRESULTS, 0) << "Refresh repeats the search";
  // The function ends the search and lists the folder, while the Refresh button above repeated the
  // search. Code that wants the plain listing back has to call this one.
  FILEDIALOG_REFRESH(root);
  EXPECT_EQ(d->SEARCHRESULTS, 0);
  // The plain listing, still narrowed by the text left in the search box.
  EXPECT_EQ(rows(), (Rows{"..", "Notes.txt"}));
  // The table holds a, .hid and Notes.txt. The search text hides the folder a, and .hid is a
  // hidden name, so one entry is left in view.
  EXPECT_EQ(d->ENTRYCOUNT, 3);
}

TEST_F(FileDialogCommands, ASupportPathEqualToTheFolderIsSearchedOnce) {
  makeFile("one.txt");
  makeFolder("extra");
  makeFile("extra/one.md");
  ASSERT_NO_FATAL_FAILURE(open(base));
  // The same folder is given three times, as the folder shown, a support path and a place, and
  // must still be listed once. The missing path adds neither a listing nor a location.
  d->SUPPORTPATHS[0] = base;
  d->SUPPORTPATHS[1] = base + "/missing";
  d->SUPPORTPATHCOUNT = 2;
  d->PLACES[0] = base;
  d->PLACECOUNT = 1;
  type(d->SEARCHBOX, "one");
  const int64_t serial = d->LISTINGSERIAL;
  FILEDIALOG_ONFINDFILES(d->FINDFILESBUTTON);
  EXPECT_EQ(d->LISTINGSERIAL, serial + 2) << "the folder and its subfolder, each once";
  EXPECT_EQ(status(), "Find File found 2 result(s) in 2 locations.");
}

TEST_F(FileDialogCommands, ResultsOutOfViewStillCountAsFound) {
  makeFile(".env");
  makeFile("env.dat");
  ASSERT_NO_FATAL_FAILURE(open(base));
  ASSERT_TRUE(FILEDIALOG_SETFILTER(root, "*.txt"));
  type(d->SEARCHBOX, "env");
  FILEDIALOG_ONFINDFILES(d->FINDFILESBUTTON);
  // Both files match the text and enter the table, but .env is hidden and env.dat fails the
  // filter. The status counts the rows in view, 0, and keeps "no matching files" for an empty
  // table.
  EXPECT_EQ(d->ENTRYCOUNT, 2);
  EXPECT_EQ(status(), "Find File found 0 result(s) in 1 locations.");
  type(d->SEARCHBOX, "nothing");
  FILEDIALOG_ONFINDFILES(d->FINDFILESBUTTON);
  EXPECT_EQ(status(), "Find File found no matching files in 1 locations.");
}

TEST_F(FileDialogCommands, SearchPaths) {
  makeFolder("lib");
  makeFolder("lib/below");
  makeFile("lib/util.h");
  makeFile("lib/below/util.c");
  ASSERT_NO_FATAL_FAILURE(open(base, FILEDIALOGMODEOPEN, 539));
  type(d->SEARCHBOX, "util");
  FILEDIALOG_ONSEARCHPATHS(d->SEARCHPATHSBUTTON);
  EXPECT_EQ(status(), "Set support paths in Options before searching them.");
  d->SUPPORTPATHS[0] = base + "/lib";
  d->SUPPORTPATHS[1] = base + "/none";
  d->SUPPORTPATHCOUNT = 2;
  type(d->SEARCHBOX, "");
  FILEDIALOG_ONSEARCHPATHS(d->SEARCHPATHSBUTTON);
  EXPECT_EQ(status(), "Enter filename text in Search before searching support paths.");
  EXPECT_EQ(GUI_GETFOCUS(), d->SEARCHBOX);
  type(d->SEARCHBOX, "util");
  FILEDIALOG_ONSEARCHPATHS(d->SEARCHPATHSBUTTON);
  // Unlike Find File, this search does not go below the given folders, so util.c in lib/below is
  // not found. The folder "none" does not exist and is left out of the count of paths.
  EXPECT_EQ(rows(), Rows{"util.h (" + base + "/lib)"}) << "no subfolders";
  EXPECT_EQ(status(), "Search paths found 1 result(s) in 1 paths.");
  type(d->SEARCHBOX, "zzz");
  FILEDIALOG_ONSEARCHPATHS(d->SEARCHPATHSBUTTON);
  EXPECT_EQ(status(), "Search paths found no matching files in 1 paths.");
}

TEST_F(FileDialogCommands, SaveAddsTheDefaultExtensionToANameWithoutADot) {
  struct Case { const char* typed; const char* saved; };
  // The dot decides, not a known extension: "report.final" is kept as typed. Neither file exists,
  // so one OK is enough.
  const Case cases[] = {{"report", "report.txt"}, {"report.final", "report.final"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    GUI_RESETFORTEST();
    ASSERT_NO_FATAL_FAILURE(open(base, FILEDIALOGMODESAVE));
    d->DEFAULTEXTENSION = ".txt";
    type(d->NAMEBOX, c.typed);
    FILEDIALOG_ONOK(d->OKBUTTON);
    EXPECT_EQ(d->RESULTSTATE, GUI_DIALOGACCEPTED);
    EXPECT_EQ(d->SELECTEDPATH, base + "/" + c.saved);
  }
}

TEST_F(FileDialogCommands, OverwriteNeedsTwoOksOnOneName) {
  makeFile("old.txt");
  makeFile("other.txt");
  ASSERT_NO_FATAL_FAILURE(open(base, FILEDIALOGMODESAVE));
  type(d->NAMEBOX, "old.txt");
  // The first OK on an existing file only asks. The question holds for that one path, kept in
  // REPLACEPATH, and the button text tells the user what a second OK will do.
  FILEDIALOG_ONOK(d->OKBUTTON);
  EXPECT_EQ(d->RESULTSTATE, GUI_DIALOGOPEN);
  EXPECT_EQ(BUTTON_GETTEXT(d->OKBUTTON), "Replace");
  EXPECT_EQ(status(), "File exists. Click Replace to confirm, or edit the filename.");
  // An edit asks again, even for another existing file.
  type(d->NAMEBOX, "other.txt");
  // If the confirmation for old.txt still counted, this OK would overwrite other.txt unasked. It
  // asks anew and stores the new path, and the third OK accepts.
  FILEDIALOG_ONOK(d->OKBUTTON);
  EXPECT_EQ(d->RESULTSTATE, GUI_DIALOGOPEN);
  EXPECT_EQ(d->REPLACEPATH, base + "/other.txt");
  FILEDIALOG_ONOK(d->OKBUTTON);
  EXPECT_EQ(d->RESULTSTATE, GUI_DIALOGACCEPTED);
  EXPECT_EQ(d->SELECTEDPATH, base + "/other.txt");
  // The dialog has its result now, and neither Cancel nor another OK may change the path its
  // caller is going to read.
  FILEDIALOG_ONCANCEL(d->CANCELBUTTON);
  FILEDIALOG_ONOK(d->OKBUTTON);
  EXPECT_EQ(d->SELECTEDPATH, base + "/other.txt");
}

TEST_F(FileDialogCommands, RefusedNamesInSaveAndOpen) {
  makeFolder("sub");
  makeFile("here.txt");
  struct Case {
    const char* what;
    int64_t mode;
    std::string typed;
    const char* status;
    GUIDIALOGRESULT result;
  };
  // Device names are refused on this host too, in any folder. A typed text of 4,096 bytes is
  // treated as if nothing had been typed, hence the same sentence as for an empty box.
  const Case cases[] = {
      {"a device name", FILEDIALOGMODESAVE, "con", "Invalid filename or unavailable parent directory.", GUI_DIALOGOPEN},
      {"a missing parent", FILEDIALOGMODESAVE, "nope/a.txt", "Invalid filename or unavailable parent directory.",
       GUI_DIALOGOPEN},
      {"nothing typed", FILEDIALOGMODESAVE, "", "Enter a filename or select a file.", GUI_DIALOGOPEN},
      {"a missing file to open", FILEDIALOGMODEOPEN, "absent.txt",
       "File not found. Check the filename or refresh the list.", GUI_DIALOGOPEN},
      {"an existing file to open", FILEDIALOGMODEOPEN, "here.txt", "2 items shown", GUI_DIALOGACCEPTED},
      {"a typed path past 4,096 bytes", FILEDIALOGMODESAVE, std::string(4096, 'a'),
       "Enter a filename or select a file.", GUI_DIALOGOPEN},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    GUI_RESETFORTEST();
    ASSERT_NO_FATAL_FAILURE(open(base, c.mode));
    if (c.mode == FILEDIALOGMODEOPEN) {
      ASSERT_TRUE(FILEDIALOG_SETFILTER(root, "*.txt;*.md"));
    }
    type(d->NAMEBOX, c.typed);
    FILEDIALOG_ONOK(d->OKBUTTON);
    // An accepted open leaves the status of the listing, here sub and here.txt. The other cases
    // must show their own sentence, which replaces that status.
    EXPECT_EQ(status(), c.status);
    EXPECT_EQ(d->RESULTSTATE, c.result);
  }
}

TEST_F(FileDialogCommands, ThePathGrownByTheExtensionIsChecked) {
  ASSERT_NO_FATAL_FAILURE(open(base, FILEDIALOGMODESAVE));
  d->DEFAULTEXTENSION = ".txt";
  // The folder and the name make 4,094 bytes; the extension would pass 4,096.
  const std::string name(4094 - base.size() - 1, 'n');
  type(d->NAMEBOX, name);
  FILEDIALOG_ONOK(d->OKBUTTON);
  // 4,094 bytes and the 4 of ".txt" make 4,098. The length has to be checked again after the
  // extension is added, as the path typed was still within the limit.
  EXPECT_EQ(status(), "The complete pathname is too long.");
  EXPECT_EQ(d->RESULTSTATE, GUI_DIALOGOPEN);
  d->DEFAULTEXTENSION.clear();
  FILEDIALOG_ONOK(d->OKBUTTON);
  EXPECT_EQ(d->RESULTSTATE, GUI_DIALOGACCEPTED) << "without the extension the path fits";
  EXPECT_EQ(d->SELECTEDPATH.size(), 4094u);
}

TEST_F(FileDialogCommands, SelectFolderMode) {
  makeFolder("pick");
  ASSERT_NO_FATAL_FAILURE(open(base, FILEDIALOGMODESELECTFOLDER, 539));
  EXPECT_EQ(TEXTBOX_GETTEXT(d->NAMEBOX), base) << "the name box shows the folder";
  struct Case { const char* what; const char* row; std::string selected; };
  const Case cases[] = {
      {"no selection", nullptr, base},
      {"the parent row", "..", FILEDIALOG_GETPARENTPATH(base)},
      {"a folder row", "[pick]", base + "/pick"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    d->RESULTSTATE = GUI_DIALOGOPEN;
    // Clears the row left by the case before. Without this "no selection" would hold for the first
    // case only by chance.
    EXPECT_TRUE(LISTBOX_SETSELECTEDINDEX(d->LIST, -1));
    if (c.row) {
      ASSERT_TRUE(selectRow(c.row));
    }
    // With no row selected OK takes the folder shown; the parent row gives the parent's path, and
    // a folder row gives that folder without entering it.
    FILEDIALOG_ONOK(d->OKBUTTON);
    EXPECT_EQ(d->RESULTSTATE, GUI_DIALOGACCEPTED);
    EXPECT_EQ(d->SELECTEDPATH, c.selected);
  }
  d->RESULTSTATE = GUI_DIALOGOPEN;
  ASSERT_TRUE(selectRow("[pick]"));
  // The row stays on the list after the folder is gone, so OK has to ask the disk again and cannot
  // rely on the listing.
  ASSERT_EQ(rmdir((base + "/pick").c_str()), 0);
  FILEDIALOG_ONOK(d->OKBUTTON);
  EXPECT_EQ(d->RESULTSTATE, GUI_DIALOGOPEN);
  EXPECT_EQ(status(), "Selected folder is no longer available.");
}

TEST_F(FileDialogCommands, NewFolderTwiceCreatesAndEnters) {
  ASSERT_NO_FATAL_FAILURE(open(base, FILEDIALOGMODESAVE));
  // Naming a folder borrows the name box, so the text typed before it has to be kept aside and put
  // back afterwards.
  type(d->NAMEBOX, "draft.txt");
  FILEDIALOG_ONNEWFOLDER(d->NEWFOLDERBUTTON);
  EXPECT_EQ(TEXTBOX_GETTEXT(d->NAMEBOX), "New folder");
  EXPECT_EQ(BUTTON_GETTEXT(d->OKBUTTON), "Create");
  EXPECT_EQ(BUTTON_GETTEXT(d->NEWFOLDERBUTTON), "Create");
  EXPECT_EQ(status(), "Enter a new folder name. Escape returns to browsing.");
  EXPECT_EQ(GUI_GETFOCUS(), d->NAMEBOX);
  // The same button now creates: the first press started the naming and the second takes the name
  // in the box, here the suggested one.
  FILEDIALOG_ONNEWFOLDER(d->NEWFOLDERBUTTON);
  EXPECT_NE(SYSTEM_ISDIRECTORY(base + "/New folder"), 0);
  EXPECT_EQ(d->FOLDER, base + "/New folder");
  EXPECT_EQ(d->NEWFOLDERMODE, 0);
  EXPECT_EQ(BUTTON_GETTEXT(d->OKBUTTON), "Save");
  EXPECT_EQ(BUTTON_GETTEXT(d->NEWFOLDERBUTTON), "New folder");
  EXPECT_EQ(TEXTBOX_GETTEXT(d->NAMEBOX), "draft.txt");
  // Creating a folder enters it but gives the dialog no result; the user still has to save.
  EXPECT_EQ(d->RESULTSTATE, GUI_DIALOGOPEN);
}

TEST_F(FileDialogCommands, EscapeDuringNamingRestoresTheNameBox) {
  ASSERT_NO_FATAL_FAILURE(open(base, FILEDIALOGMODESELECTFOLDER));
  FILEDIALOG_ONNEWFOLDER(d->NEWFOLDERBUTTON);
  type(d->NAMEBOX, "half typed");
  // During naming Cancel steps back one level: it restores the name box and the button text and
  // creates nothing. The second Cancel, outside naming, closes the dialog.
  FILEDIALOG_ONCANCEL(d->CANCELBUTTON);
  EXPECT_EQ(d->RESULTSTATE, GUI_DIALOGOPEN) << "Cancel only ends the naming";
  EXPECT_EQ(d->NEWFOLDERMODE, 0);
  EXPECT_EQ(TEXTBOX_GETTEXT(d->NAMEBOX), base);
  EXPECT_EQ(BUTTON_GETTEXT(d->OKBUTTON), "Select");
  EXPECT_EQ(SYSTEM_PATHEXISTS(base + "/half typed"), 0);
  FILEDIALOG_ONCANCEL(d->CANCELBUTTON);
  EXPECT_EQ(d->RESULTSTATE, GUI_DIALOGCANCELLED);
}

TEST_F(FileDialogCommands, NewFolderRefusals) {
  makeFile("plain");
  ASSERT_NO_FATAL_FAILURE(open(base));
  struct Case { const char* what; std::string name; const char* status; };
  const Case cases[] = {
      {"a path is no name", "a/b", "Enter one valid folder name, without a path."},
      {"a device name", "NUL", "Enter one valid folder name, without a path."},
      {"an existing name", "plain", "Could not create the folder. Check its name and permissions."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Starts a new naming for each case. This works because the Cancel at the end of the round
    // left the mode; otherwise this press would try to create the folder.
    FILEDIALOG_ONNEWFOLDER(d->NEWFOLDERBUTTON);
    type(d->NAMEBOX, c.name);
    // While a folder is being named OK means Create, so it must not be taken for the answer to the
    // dialog.
    FILEDIALOG_ONOK(d->OKBUTTON);
    EXPECT_EQ(status(), c.status);
    EXPECT_NE(d->NEWFOLDERMODE, 0) << "the naming goes on";
    EXPECT_EQ(d->FOLDER, base);
    FILEDIALOG_ONCANCEL(d->CANCELBUTTON);
  }
  // A folder whose parent is a regular file cannot be made, even by root.
  d->FOLDER = base + "/plain/inner";
  FILEDIALOG_ONNEWFOLDER(d->NEWFOLDERBUTTON);
  FILEDIALOG_ONOK(d->OKBUTTON);
  EXPECT_EQ(status(), "Could not create the folder. Check its name and permissions.");
}

TEST_F(FileDialogCommands, EnterInTheFilterBox) {
  makeFile("a.txt");
  makeFile("b.md");
  ASSERT_NO_FATAL_FAILURE(open(base, FILEDIALOGMODEOPEN, 539));
  type(d->FILTERBOX, "*.md");
  enter(d->FILTERBOX);
  EXPECT_EQ(d->FILTER, "*.md");
  EXPECT_EQ(d->FILTERSERIAL, TEXTBOX_GETCHANGESERIAL(d->FILTERBOX));
  std::string seventeen = "*.a";
  // The text starts with one pattern and the loop adds 16, which makes 17, one more than allowed.
  for (int i = 1; i < 17; ++i) seventeen += ";*.a";
  type(d->FILTERBOX, seventeen);
  enter(d->FILTERBOX);
  // A refused text leaves the filter in force and the rows as they were; only the status changes.
  // The box and FILTER may therefore differ until the next accepted text.
  EXPECT_EQ(d->FILTER, "*.md");
  EXPECT_EQ(rows(), (Rows{"..", "b.md"}));
  EXPECT_EQ(status(), "Use up to 16 patterns separated by semicolons (for example *.txt;*.md).");
  type(d->SEARCHBOX, "x");
  enter(d->SEARCHBOX);
  EXPECT_EQ(GUI_GETFOCUS(), d->LIST);
}

TEST_F(FileDialogCommands, ATypedNameWinsOverASelectedRow) {
  makeFile("a.txt");
  makeFile("b.txt");
  ASSERT_NO_FATAL_FAILURE(open(base, FILEDIALOGMODEOPEN, 539));
  ASSERT_TRUE(selectRow("a.txt"));
  type(d->NAMEBOX, "b.txt");
  FILEDIALOG_ONOK(d->NAMEBOX);
  EXPECT_EQ(d->SELECTEDPATH, base + "/b.txt");
  // Once the typed name has won, the row is deselected, so that the list no longer points to a
  // file other than the one chosen.
  EXPECT_EQ(LISTBOX_GETSELECTEDINDEX(d->LIST), -1);
  // With the list focused, the selected row is taken over the old text.
  d->RESULTSTATE = GUI_DIALOGOPEN;
  ASSERT_TRUE(selectRow("a.txt"));
  // The name box still holds "b.txt" here, as no update has copied the new selection into it. The
  // focus on the list is what makes OK take the row.
  GUI_SETFOCUS(d->LIST);
  FILEDIALOG_ONOK(d->OKBUTTON);
  EXPECT_EQ(d->SELECTEDPATH, base + "/a.txt");
}

// A name that holds a line feed cannot be typed, but a file so named can be
// chosen from the list and opens, whether the list or the OK button has the
// focus; its row shows the line feed as "?".
TEST_F(FileDialogCommands, AFileWhoseNameHoldsALineFeedOpensFromTheList) {
  const std::string name = "line\nfeed.txt";
  makeFile(name);
  makeFile("plain.txt");
  for (const bool listFocused : {true, false}) {
    SCOPED_TRACE(listFocused ? "the list focused" : "OK pressed");
    GUI_RESETFORTEST();
    ASSERT_NO_FATAL_FAILURE(open(base, FILEDIALOGMODEOPEN, 539));
    ASSERT_TRUE(selectRow("line?feed.txt"));
    FILEDIALOG_UPDATE(root);  // the selection fills the name box
    if (listFocused) GUI_SETFOCUS(d->LIST);
    FILEDIALOG_ONOK(d->OKBUTTON);
    EXPECT_EQ(d->RESULTSTATE, GUI_DIALOGACCEPTED) << status();
    // The path holds the real line feed, so it comes from the entry in the table and not from the
    // row text with its "?".
    EXPECT_EQ(d->SELECTEDPATH, base + "/" + name);
  }
  // Typed, the same bytes are still refused.
  GUI_RESETFORTEST();
  ASSERT_NO_FATAL_FAILURE(open(base, FILEDIALOGMODEOPEN, 539));
  // The bytes are the same and the file exists; what differs is that no row is selected. The
  // exception is for a chosen entry, not for the name.
  type(d->NAMEBOX, name);
  FILEDIALOG_ONOK(d->OKBUTTON);
  EXPECT_EQ(d->RESULTSTATE, GUI_DIALOGOPEN);
}

TEST_F(FileDialogCommands, OptionsAreRequestedOnlyWhileOffered) {
  struct Case {
    int64_t mode, offered;
    GUIDIALOGRESULT result;
    bool requested;
  };
  // A request needs all three: open or save mode, the button offered, and a dialog still without a
  // result. Each of the last three cases breaks one of them.
  const Case cases[] = {{FILEDIALOGMODEOPEN, -1, GUI_DIALOGOPEN, true},
                        {FILEDIALOGMODESAVE, -1, GUI_DIALOGOPEN, true},
                        {FILEDIALOGMODESELECTFOLDER, -1, GUI_DIALOGOPEN, false},
                        {FILEDIALOGMODEOPEN, 0, GUI_DIALOGOPEN, false},
                        {FILEDIALOGMODEOPEN, -1, GUI_DIALOGCANCELLED, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode * 10 + c.offered + (c.result == GUI_DIALOGCANCELLED ? -1 : 0));
    GUI_RESETFORTEST();
    ASSERT_NO_FATAL_FAILURE(open(base, c.mode));
    // Set on the open dialog, because the handler reads these fields when it is pressed. Hiding
    // the button alone would not stop a direct call.
    d->SHOWOPTIONSBUTTON = c.offered;
    d->RESULTSTATE = c.result;
    FILEDIALOG_ONOPTIONS(d->OPTIONSBUTTON);
    EXPECT_EQ(d->OPTIONSREQUESTED != 0, c.requested);
  }
}

TEST_F(FileDialogCommands, HandlersOutsideADialogDoNothing) {
  ASSERT_NO_FATAL_FAILURE(open(base));
  // A handler receives a widget and has to find its dialog from there. This button lies in the
  // same GUI but outside the dialog, so the search must end without one.
  WIDGET_STRUCT_* stranger = BUTTON_CREATE("stranger", "x", 0, 0, 10, 10, nullptr);
  GUI_ADDWIDGET(stranger);
  for (WIDGETPROC handler : {FILEDIALOG_ONGO, FILEDIALOG_ONHISTORY, FILEDIALOG_ONUP, FILEDIALOG_ONREFRESH,
                             FILEDIALOG_ONFINDFILES, FILEDIALOG_ONSEARCHPATHS, FILEDIALOG_ONOPTIONS,
                             FILEDIALOG_ONOPENFOLDER, FILEDIALOG_ONNEWFOLDER, FILEDIALOG_ONOK, FILEDIALOG_ONCANCEL})
    handler(stranger);
  EXPECT_EQ(FILEDIALOG_TEXTKEY(stranger, SCANCODE_ENTER, 0), 0);
  EXPECT_EQ(d->RESULTSTATE, GUI_DIALOGOPEN);
  // Still 1, the listing made by open(): none of the handlers that navigate, refresh or search has
  // fallen back on the dialog that happens to be open.
  EXPECT_EQ(d->LISTINGSERIAL, 1);
  EXPECT_EQ(d->NEWFOLDERMODE, 0);
}

}  // namespace
