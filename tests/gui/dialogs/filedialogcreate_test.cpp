// The file dialog as an application opens it: placement on the drawing
// area, the places, the setters and their refusals, the results, and a
// creation that is all or nothing and a removal that leaves nothing.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "filedialogfixture.h"
#include "gui/textbox/textboxinternal.h"
#include "gui/widgets/checkbox.h"
#include "gui/widgets/subwindow.h"
#include "support/guifixture.h"

namespace {

// Opens file dialogs on the real folder that FileDialogTest keeps in base, and checks them through
// their handlers, getters and FILEDIALOGDATA record. create() leaves the newest dialog in root and
// d, which the tests then read; after GUI_RESETFORTEST both are stale until create() succeeds
// again. HOME and USERPROFILE are unset during a test, so the places list depends only on what the
// test sets up. The tests of refused creation compare the live blocks and the length of the global
// widget list, counted here along NEXT, with their values before the attempt.
int64_t registered() {
  int64_t n = 0;
  for (WIDGET_STRUCT_* q = WIDGET_LIST_HEAD; q; q = q->NEXT) ++n;
  return n;
}

class FileDialogCreation : public FileDialogTest {
 protected:
  void SetUp() override {
    FileDialogTest::SetUp();
    if (HasFatalFailure()) return;
    for (const char* v : {"HOME", "USERPROFILE"}) {
      // getenv gives null for an unset variable and an empty string for one set to nothing. The
      // text alone cannot tell these apart, so present records which it was.
      const char* value = std::getenv(v);
      saved.push_back(value ? value : "");
      present.push_back(value != nullptr);
    }
    // Without this the home folder of whoever runs the tests would add its own entries to the
    // places list.
    unsetenv("HOME");
    unsetenv("USERPROFILE");
  }
  void TearDown() override {
    // The order must match the loop in SetUp, because saved and present are indexed by position.
    const char* names[] = {"HOME", "USERPROFILE"};
    for (size_t i = 0; i < 2; ++i) {
      if (present[i]) setenv(names[i], saved[i].c_str(), 1);
      else unsetenv(names[i]);
    }
    FileDialogTest::TearDown();
  }
  // The name box starts with start.txt. When creation fails, root and d keep their old values, so
  // a test must assert the result before it reads either.
  WIDGET_STRUCT_* create(const std::string& folder, int64_t mode = FILEDIALOGMODEOPEN, int64_t x = 0, int64_t y = 0) {
    WIDGET_STRUCT_* w = FILEDIALOG_CREATEMODEATPATH("dlg", x, y, folder, "start.txt", mode);
    if (w) {
      root = w;
      d = static_cast<FILEDIALOGDATA*>(w->DATA);
    }
    return w;
  }
  // Reads the captions in list order, so a comparison checks the order as well as the content. The
  // row check is an EXPECT because a gtest ASSERT cannot be used in a function that returns a
  // value.
  std::vector<std::string> places() const {
    std::vector<std::string> out;
    for (int64_t k = 0; k < LISTBOX_GETITEMCOUNT(d->PLACESLIST); ++k) {
      std::string text;
      EXPECT_TRUE(LISTBOX_GETITEM(d->PLACESLIST, k, &text));
      out.push_back(text);
    }
    return out;
  }
  std::vector<std::string> saved;
  std::vector<bool> present;
};

TEST_F(FileDialogCreation, ABuiltDialogIsModalListedAndFocused) {
  makeFile("a.txt");
  ASSERT_NE(create(base), nullptr);
  EXPECT_TRUE(GUI_ISWIDGETREGISTERED(root));
  EXPECT_EQ(WIDGET_MODAL_ROOT, root);
  EXPECT_EQ(GUI_GETFOCUS(), d->LIST);
  // The root, its window and at least 28 widgets more; a lower bound, so that a control added
  // later does not break the test.
  EXPECT_GE(GUI_COUNTWIDGETSINTREE(root), 1 + 1 + 28);
  for (WIDGET_STRUCT_* c : {d->BACKBUTTON, d->LIST, d->PLACESLIST, d->NAMEBOX, d->STATUSLABEL, d->SAVEOPTIONCHECK}) {
    EXPECT_TRUE(GUI_ISWIDGETREGISTERED(c));
    EXPECT_EQ(c->PARENT, d->WINDOW);
  }
  EXPECT_EQ(d->WINDOW->PARENT, root);
  EXPECT_EQ(GUI_FINDWIDGET("dlg_save_option"), d->SAVEOPTIONCHECK) << "children keep their names";
  EXPECT_EQ(FILEDIALOG_GETWINDOW(root), d->WINDOW);
  EXPECT_EQ(SUBWINDOW_GETTITLE(d->WINDOW), "Open File");
  EXPECT_EQ(BUTTON_GETTEXT(d->OKBUTTON), "Open");
  EXPECT_EQ(TEXTBOX_GETTEXT(d->NAMEBOX), "start.txt");
  EXPECT_EQ(TEXTBOX_GETTEXT(d->PATHBOX), base);
  // The serial was recorded after creation had put start.txt in the box, so that first filling
  // does not look like a later edit.
  EXPECT_EQ(d->NAMESERIAL, TEXTBOX_GETCHANGESERIAL(d->NAMEBOX));
  // The parent row and a.txt.
  EXPECT_EQ(LISTBOX_GETITEMCOUNT(d->LIST), 2);
  EXPECT_EQ(FILEDIALOG_GETRESULTSTATE(root), GUI_DIALOGOPEN);
  // Nothing has been visited before the first folder, so there is nowhere to go back to.
  EXPECT_FALSE(GUI_GETENABLED(d->BACKBUTTON));
  EXPECT_FALSE(GUI_GETVISIBLE(d->OPENFOLDERBUTTON));
  // The optional controls wait until they are asked for.
  for (WIDGET_STRUCT_* optional :
       {d->OPTIONSBUTTON, d->READONLYCHECK, d->INITIALVIEWCHECK, d->SAVEOPTIONCHECK, d->PREVIEWCHECK})
    EXPECT_FALSE(GUI_GETVISIBLE(optional)) << GUITEXT_VIEW(optional->NAME);
}

// A path, a search, a filter and a name are each one line: no box takes a
// line break or wraps a long path onto a row it has no room to show.
TEST_F(FileDialogCreation, EveryTextBoxIsOneUnwrappedLine) {
  ASSERT_NE(create(base), nullptr);
  for (WIDGET_STRUCT_* box : {d->PATHBOX, d->SEARCHBOX, d->FILTERBOX, d->NAMEBOX}) {
    SCOPED_TRACE(GUITEXT_VIEW(box->NAME));
    // The record is read directly because the flags are checked as stored, not by their effect on
    // typed text.
    const TEXTBOXDATA* t = TEXTBOX_DATA(box);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->MULTILINE, 0);
    EXPECT_EQ(t->WORDWRAP, 0);
  }
}

TEST_F(FileDialogCreation, TitlesAndCaptionsByMode) {
  struct Case { int64_t mode; const char* title; const char* ok; bool openfolder; };
  const Case cases[] = {{FILEDIALOGMODEOPEN, "Open File", "Open", false},
                        {FILEDIALOGMODESAVE, "Save File", "Save", false},
                        {FILEDIALOGMODESELECTFOLDER, "Select Folder", "Select", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title);
    GUI_RESETFORTEST();
    ASSERT_NE(create(base, c.mode), nullptr);
    EXPECT_EQ(SUBWINDOW_GETTITLE(d->WINDOW), c.title);
    EXPECT_EQ(BUTTON_GETTEXT(d->OKBUTTON), c.ok);
    EXPECT_EQ(GUI_GETVISIBLE(d->OPENFOLDERBUTTON), c.openfolder);
  }
  GUI_RESETFORTEST();
  // Taken after the reset, so the refused mode is measured against no dialog at all.
  const int64_t blocks = GUI_LIVEBLOCKS();
  EXPECT_EQ(create(base, 3), nullptr) << "only the three modes";
  EXPECT_EQ(GUI_LIVEBLOCKS(), blocks);
}

TEST_F(FileDialogCreation, PlacedOnTheDrawingArea) {
  struct Case { int64_t w, h, x, y, width, height, atx, aty; };
  // The view's size, the place asked for, then the size and place expected. On 1280 wide, x 2000
  // is pulled back to 1280 - 720 = 560. On 600 by 400 the window shrinks by 16 each way to 584 by
  // 384, and 100,100 becomes 16,16. On 300 by 250 it stops shrinking at 360 by 300, larger than
  // the view, and sits at 0,0. Negative places become 0.
  const Case cases[] = {{1280, 720, 2000, 0, 720, 480, 560, 0},
                        {600, 400, 100, 100, 584, 384, 16, 16},
                        {300, 250, 0, 0, 360, 300, 0, 0},
                        {1280, 720, -5, -7, 720, 480, 0, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
    GUI_RESETFORTEST();
    // The old view is closed before one of another size is opened, and the widgets are gone before
    // that.
    BACKEND_EXIT();
    OPENVIEW(c.w, c.h, c.w, c.h);
    ASSERT_NE(create(base, FILEDIALOGMODEOPEN, c.x, c.y), nullptr);
    EXPECT_EQ(d->WINDOW->WIDTH, c.width);
    EXPECT_EQ(d->WINDOW->HEIGHT, c.height);
    // The root carries the position and the window the size, so the two are checked on different
    // widgets.
    EXPECT_EQ(root->X, c.atx);
    EXPECT_EQ(root->Y, c.aty);
  }
}

TEST_F(FileDialogCreation, PlacesFromTheEnvironment) {
  makeFolder("home");
  makeFolder("home/Desktop");
  makeFolder("home/Documents");
  makeFolder("start");
  // For home and profile, null leaves the variable unset, an empty string sets it to nothing, and
  // other text names a folder under base.
  struct Case { const char* what; const char* home; const char* profile; std::string folder; std::vector<std::string> places; };
  const Case cases[] = {
      {"USERPROFILE stands in for HOME", nullptr, "home", base + "/start",
       {"Starting folder", "Home", "Desktop", "Documents", "Working folder"}},
      {"HOME first", "home", "start", base + "/start",
       {"Starting folder", "Home", "Desktop", "Documents", "Working folder"}},
      {"neither", "", "", base + "/start", {"Starting folder", "Working folder"}},
      {"the working folder is the starting folder", nullptr, nullptr, base, {"Starting folder"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    GUI_RESETFORTEST();
    // The prefix is added only to a name that is not empty: home becomes base/home, while an empty
    // one stays empty and must give no Home entry.
    if (c.home) setenv("HOME", (std::string(*c.home ? base + "/" : "") + c.home).c_str(), 1);
    else unsetenv("HOME");
    if (c.profile) setenv("USERPROFILE", (std::string(*c.profile ? base + "/" : "") + c.profile).c_str(), 1);
    else unsetenv("USERPROFILE");
    ASSERT_NE(create(c.folder), nullptr);
    EXPECT_EQ(places(), c.places);
    // The record's own count has to agree with the rows in the list.
    EXPECT_EQ(d->PLACECOUNT, static_cast<int64_t>(c.places.size()));
  }
  // Still the dialog of the last case, where base is both the starting and the working folder and
  // is listed once.
  EXPECT_EQ(d->PLACES[0], base);
}

TEST_F(FileDialogCreation, PlaceAndSupportPathLimits) {
  ASSERT_NE(create(base), nullptr);
  // Only the caption is too long, by one character. The refusal must not list the path, or the
  // next line could not add the same one.
  EXPECT_FALSE(FILEDIALOG_ADDPLACE(root, std::string(81, 'n'), "/"));
  EXPECT_TRUE(FILEDIALOG_ADDPLACE(root, std::string(80, 'n'), "/"));
  EXPECT_FALSE(FILEDIALOG_ADDPLACE(root, "again", "/")) << "a path already listed";
  EXPECT_FALSE(FILEDIALOG_ADDPLACE(root, "missing", base + "/none"));
  EXPECT_FALSE(FILEDIALOG_ADDPLACE(root, "", "/tmp"));
  // Runs on PLACECOUNT because creation has already listed some places. The caption p repeats on
  // purpose: only paths have to differ. The relative names are found under base.
  for (int i = 0; d->PLACECOUNT < FILEDIALOGMAXPLACES; ++i) {
    makeFolder("p" + std::to_string(i));
    ASSERT_TRUE(FILEDIALOG_ADDPLACE(root, "p", "p" + std::to_string(i)));
  }
  makeFolder("one-more");
  // The folder exists and is not listed yet, so the full list is the only ground for refusal.
  EXPECT_FALSE(FILEDIALOG_ADDPLACE(root, "65th", "one-more"));
  EXPECT_EQ(LISTBOX_GETITEMCOUNT(d->PLACESLIST), FILEDIALOGMAXPLACES);

  GUI_RESETFORTEST();
  ASSERT_NE(create(base), nullptr);
  // Makes base, the slash and the name 100 characters together. The subtraction is unsigned, so
  // base has to be shorter than 99.
  const std::string longfolder = std::string(100 - base.size() - 1, 'L');
  makeFolder(longfolder);
  ASSERT_TRUE(FILEDIALOG_ADDSUPPORTPATH(root, longfolder));
  // The 9 characters of the prefix and 71 of the path make 80, the longest caption that
  // FILEDIALOG_ADDPLACE takes.
  EXPECT_EQ(places().back(), "Support: " + (base + "/" + longfolder).substr(0, 71));
  EXPECT_FALSE(FILEDIALOG_ADDSUPPORTPATH(root, longfolder)) << "a path stored already";
  // Starts at 1 because the long folder already holds one of the slots.
  for (int i = 1; i < FILEDIALOGMAXSUPPORTPATHS; ++i) {
    makeFolder("s" + std::to_string(i));
    ASSERT_TRUE(FILEDIALOG_ADDSUPPORTPATH(root, "s" + std::to_string(i)));
  }
  makeFolder("s17");
  EXPECT_FALSE(FILEDIALOG_ADDSUPPORTPATH(root, "s17"));
  EXPECT_TRUE(GUI_GETVISIBLE(d->SEARCHPATHSBUTTON));
  for (int64_t mode : {FILEDIALOGMODESAVE, FILEDIALOGMODESELECTFOLDER}) {
    GUI_RESETFORTEST();
    ASSERT_NE(create(base, mode), nullptr);
    // The folder s1 is still on disk from the loop above, so the refusal comes from the mode and
    // not from a missing path.
    EXPECT_FALSE(FILEDIALOG_ADDSUPPORTPATH(root, "s1"));
  }
}

TEST_F(FileDialogCreation, DefaultExtensions) {
  ASSERT_NE(create(base, FILEDIALOGMODESAVE), nullptr);
  struct Case { std::string given; bool accepted; const char* stored; };
  // The cases share one dialog and their order matters: a refused one expects the extension stored
  // before it. A leading dot is optional, the limit of 32 does not count it, a dot further in is
  // refused, and empty text clears the extension.
  const Case cases[] = {
      {"txt", true, ".txt"},   {".txt", true, ".txt"},  {".", false, ".txt"},       {"a.b", false, ".txt"},
      {"a b", false, ".txt"},  {std::string(33, 'x'), false, ".txt"}, {std::string(32, 'x'), true, nullptr},
      {"tar-gz_2", true, ".tar-gz_2"}, {"..txt", false, ".tar-gz_2"}, {"", true, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.given);
    EXPECT_EQ(FILEDIALOG_SETDEFAULTEXTENSION(root, c.given), c.accepted);
    // A null stored means the dot and 32 x characters, which is too long to write in the table.
    EXPECT_EQ(d->DEFAULTEXTENSION, c.stored ? std::string(c.stored) : "." + std::string(32, 'x'));
  }
}

TEST_F(FileDialogCreation, SettersRefuseAndKeepTheDialog) {
  ASSERT_NE(create(base), nullptr);
  EXPECT_FALSE(FILEDIALOG_SETSORT(root, 4, false));
  EXPECT_FALSE(FILEDIALOG_SETSORT(root, -1, false));
  EXPECT_TRUE(FILEDIALOG_SETSORT(root, FILEDIALOGSORTSIZE, true));
  EXPECT_EQ(d->SORTCOLUMN, FILEDIALOGSORTSIZE);
  EXPECT_NE(d->SORTDESCENDING, 0);
  EXPECT_FALSE(FILEDIALOG_SETTITLE(root, ""));
  EXPECT_FALSE(FILEDIALOG_SETTITLE(root, std::string(256, 't')));
  EXPECT_TRUE(FILEDIALOG_SETTITLE(root, std::string(255, 't')));
  // The length is given so that the zero byte reaches the setter; the literal alone would end
  // after the a.
  EXPECT_FALSE(FILEDIALOG_SETTITLE(root, std::string("a\0b", 3)));
  // The window or a control in place of the dialog: refused, nothing changed.
  for (WIDGET_STRUCT_* other : {d->WINDOW, d->OKBUTTON, static_cast<WIDGET_STRUCT_*>(nullptr)}) {
    EXPECT_FALSE(FILEDIALOG_SETSORT(other, 0, false));
    EXPECT_FALSE(FILEDIALOG_SETFILTER(other, "*.txt"));
    EXPECT_FALSE(FILEDIALOG_SETDEFAULTEXTENSION(other, "txt"));
    EXPECT_FALSE(FILEDIALOG_ADDPLACE(other, "root", "/"));
    EXPECT_FALSE(FILEDIALOG_SETOPTIONSBUTTON(other, true));
    EXPECT_FALSE(FILEDIALOG_SETTITLE(other, "x"));
    // For a widget that is no dialog, null included, the state reads open, so open does not prove
    // that a dialog is there.
    EXPECT_EQ(FILEDIALOG_GETRESULTSTATE(other), GUI_DIALOGOPEN);
    EXPECT_EQ(FILEDIALOG_GETWINDOW(other), nullptr);
  }
  // These are the values set before the loop, or the defaults where nothing was set, which shows
  // that the refused calls did not reach the dialog that owns the window and the button.
  EXPECT_EQ(d->SORTCOLUMN, FILEDIALOGSORTSIZE);
  EXPECT_EQ(d->FILTER, "*");
  EXPECT_EQ(d->DEFAULTEXTENSION, "");
  EXPECT_EQ(SUBWINDOW_GETTITLE(d->WINDOW), std::string(255, 't'));
  EXPECT_TRUE(FILEDIALOG_SETFILTER(root, "  *.md  "));
  EXPECT_EQ(FILEDIALOG_GETFILTER(root), "*.md");
}

TEST_F(FileDialogCreation, OptionsByMode) {
  ASSERT_NE(create(base, FILEDIALOGMODESAVE), nullptr);
  EXPECT_FALSE(FILEDIALOG_SETREADONLYOPTION(root, true));
  EXPECT_FALSE(FILEDIALOG_SETSAVEOPTION(root, "", true, true));
  // One character over the limit of 64.
  EXPECT_FALSE(FILEDIALOG_SETSAVEOPTION(root, std::string(65, 'c'), true, true));
  EXPECT_TRUE(FILEDIALOG_SETSAVEOPTION(root, "Compressed", true, true));
  EXPECT_TRUE(FILEDIALOG_GETSAVEOPTION(root));
  EXPECT_EQ(CHECKBOX_GETTEXT(d->SAVEOPTIONCHECK), "Compressed");
  EXPECT_TRUE(GUI_GETVISIBLE(d->SAVEOPTIONCHECK));
  EXPECT_TRUE(FILEDIALOG_SETOPTIONSBUTTON(root, true));
  EXPECT_TRUE(GUI_GETVISIBLE(d->OPTIONSBUTTON));
  FILEDIALOG_ONOPTIONS(d->OPTIONSBUTTON);
  EXPECT_TRUE(FILEDIALOG_OPTIONSREQUESTED(root));
  // Reading the request also clears it, so a caller that polls sees each press once.
  EXPECT_FALSE(FILEDIALOG_OPTIONSREQUESTED(root)) << "once per press";
  GUI_RESETFORTEST();
  ASSERT_NE(create(base), nullptr);
  EXPECT_TRUE(FILEDIALOG_SETREADONLYOPTION(root, true));
  EXPECT_TRUE(FILEDIALOG_SETINITIALVIEWOPTION(root, true));
  // Offering the option does not tick it; the getter turns true only after the box is checked.
  EXPECT_FALSE(FILEDIALOG_GETREADONLYOPTION(root));
  EXPECT_TRUE(CHECKBOX_SETCHECKED(d->READONLYCHECK, -1));
  EXPECT_TRUE(FILEDIALOG_GETREADONLYOPTION(root));
  EXPECT_EQ(d->STATUSLABEL->X, 342) << "the status line follows both options";
  EXPECT_TRUE(FILEDIALOG_SETREADONLYOPTION(root, false));
  EXPECT_FALSE(FILEDIALOG_GETREADONLYOPTION(root)) << "an option no longer offered is unchecked";
  EXPECT_FALSE(FILEDIALOG_SETSAVEOPTION(root, "x", true, true));
  GUI_RESETFORTEST();
  ASSERT_NE(create(base, FILEDIALOGMODESELECTFOLDER), nullptr);
  // The options button is refused only for choosing a folder; save mode took it above.
  EXPECT_FALSE(FILEDIALOG_SETOPTIONSBUTTON(root, true));
}

TEST_F(FileDialogCreation, ResultsAndTheHighlightedFile) {
  makeFile("a.txt");
  makeFolder("sub");
  ASSERT_NE(create(base), nullptr);
  EXPECT_EQ(FILEDIALOG_GETSELECTEDFILE(root), "");
  ASSERT_TRUE(selectRow("a.txt"));
  // No frame runs in this test, so the update that copies the selected row into the name box is
  // called by hand.
  FILEDIALOG_UPDATE(root);
  // The list is passed in place of the root: this getter finds its dialog from a control, unlike
  // the setters, which refuse one.
  EXPECT_EQ(FILEDIALOG_GETHIGHLIGHTEDFILE(d->LIST), base + "/a.txt");
  EXPECT_EQ(TEXTBOX_GETTEXT(d->NAMEBOX), "a.txt") << "a selected file's name is copied";
  ASSERT_TRUE(selectRow("[sub]"));
  FILEDIALOG_UPDATE(root);
  EXPECT_EQ(FILEDIALOG_GETHIGHLIGHTEDFILE(root), "");
  EXPECT_EQ(TEXTBOX_GETTEXT(d->NAMEBOX), "a.txt") << "a folder leaves the name box alone";
  ASSERT_TRUE(selectRow(".."));
  FILEDIALOG_UPDATE(root);
  EXPECT_EQ(FILEDIALOG_GETHIGHLIGHTEDFILE(root), "");
  // With the parent row selected, OK changes the folder instead of accepting, although a.txt is
  // still in the name box.
  FILEDIALOG_ONOK(d->NAMEBOX);
  EXPECT_EQ(FILEDIALOG_GETRESULTSTATE(root), GUI_DIALOGOPEN) << "the parent row went up";
  // The name is now looked up in the parent of base, where there is no such file, so OK must not
  // close the dialog.
  type(d->NAMEBOX, "a.txt");
  FILEDIALOG_ONOK(d->NAMEBOX);
  EXPECT_EQ(FILEDIALOG_GETRESULTSTATE(root), GUI_DIALOGOPEN) << "a.txt is not in the parent";
  GUI_RESETFORTEST();
  ASSERT_NE(create(base), nullptr);
  ASSERT_TRUE(selectRow("a.txt"));
  FILEDIALOG_UPDATE(root);
  EXPECT_EQ(FILEDIALOG_GETSELECTEDFILE(root), "") << "a highlighted file is not yet chosen";
  // Only OK turns the highlighted file into a result, given as the full path.
  FILEDIALOG_ONOK(d->OKBUTTON);
  EXPECT_EQ(FILEDIALOG_GETRESULTSTATE(root), GUI_DIALOGACCEPTED);
  EXPECT_EQ(FILEDIALOG_GETSELECTEDFILE(root), base + "/a.txt");
  GUI_RESETFORTEST();
  ASSERT_NE(create(base), nullptr);
  FILEDIALOG_ONCANCEL(d->CANCELBUTTON);
  EXPECT_EQ(FILEDIALOG_GETRESULTSTATE(root), GUI_DIALOGCANCELLED);
  EXPECT_EQ(FILEDIALOG_GETSELECTEDFILE(root), "");
  for (int64_t mode : {FILEDIALOGMODESAVE, FILEDIALOGMODESELECTFOLDER}) {
    GUI_RESETFORTEST();
    ASSERT_NE(create(base, mode), nullptr);
    // selectRow runs in both modes, but its failure counts only when saving, since a folder
    // chooser need not list files.
    ASSERT_TRUE(selectRow("a.txt") || mode == FILEDIALOGMODESELECTFOLDER);
    FILEDIALOG_UPDATE(root);
    // Even with a.txt selected and the update run, save mode reports no highlighted file; only
    // open mode does.
    EXPECT_EQ(FILEDIALOG_GETHIGHLIGHTEDFILE(root), "");
  }
}

// The dialog's colours reach every label of it, the text and the ground
// both; a widget that is no file dialog is refused.
TEST_F(FileDialogCreation, ColoursReachEveryLabel) {
  ASSERT_NE(create(base), nullptr);
  // The two values differ from each other and from the zeros the readers start with, so swapped
  // colours or a reader that writes nothing would show.
  constexpr uint32_t TEXT = 0xFF102030u, GROUND = 0xFFE0D0C0u;
  ASSERT_TRUE(FILEDIALOG_SETCOLORS(root, TEXT, GROUND));
  for (WIDGET_STRUCT_* label : {d->NAMELABEL, d->FILTERLABEL, d->SEARCHLABEL, d->PLACESLABEL, d->STATUSLABEL}) {
    SCOPED_TRACE(GUITEXT_VIEW(label->NAME));
    uint32_t text = 0, ground = 0;
    ASSERT_TRUE(LABEL_GETTEXTCOLOR(label, &text));
    ASSERT_TRUE(LABEL_GETBACKGROUNDCOLOR(label, &ground));
    EXPECT_EQ(text, TEXT);
    EXPECT_EQ(ground, GROUND);
  }
  EXPECT_FALSE(FILEDIALOG_SETCOLORS(d->NAMELABEL, TEXT, GROUND));
}

TEST_F(FileDialogCreation, APreviewWidgetIsAttachedOnce) {
  ASSERT_NE(create(base), nullptr);
  WIDGET_STRUCT_* first = GUI_CREATENAMEDWIDGET("preview", 0, 0, 10, 10);
  WIDGET_STRUCT_* second = GUI_CREATENAMEDWIDGET("other", 0, 0, 10, 10);
  EXPECT_FALSE(FILEDIALOG_SETPREVIEWWIDGET(root, nullptr));
  EXPECT_TRUE(FILEDIALOG_SETPREVIEWWIDGET(root, first));
  // Attaching the same widget again succeeds and changes nothing, while a second one is refused
  // and stays with its caller.
  EXPECT_TRUE(FILEDIALOG_SETPREVIEWWIDGET(root, first));
  EXPECT_FALSE(FILEDIALOG_SETPREVIEWWIDGET(root, second));
  // From here the dialog's tree holds the preview, so the test must not release it; removing the
  // root does.
  EXPECT_EQ(first->PARENT, d->WINDOW);
  EXPECT_TRUE(GUI_GETVISIBLE(d->PREVIEWCHECK));
  GUITEXT_RELEASE(second->NAME);  // never registered: the test frees it
  GUI_RELEASE(second);
  EXPECT_TRUE(GUI_REMOVEWIDGETPTR(root));
  EXPECT_FALSE(GUI_ISREGISTEREDWIDGET(first)) << "the preview goes with the dialog";
}

// Creation with each of its allocations refused in turn: every refusal
// leaves nothing registered and nothing allocated, and the removal of the
// dialog made at last gives every block back.
int64_t createAllowed = 0;
// Grants createAllowed calls and then refuses for good: starting at 1, the first call passes, the
// second sees 0 and fails, and the rest see negative counts.
bool createAllowSome() { return createAllowed-- > 0; }

TEST_F(FileDialogCreation, AllOrNothing) {
  const int64_t blocks = GUI_LIVEBLOCKS();
  WIDGET_STRUCT_* made = nullptr;
  int64_t attempts = 0;
  for (int64_t n = 0; !made && n < 2000; ++n, ++attempts) {
    createAllowed = n;
    GUI_SETALLOCATIONHOOK(createAllowSome);
    // Called directly and not through create(), so the only pointer to the result is made, and the
    // name box starts empty.
    made = FILEDIALOG_CREATEMODEATPATH("dlg", 0, 0, base, "", FILEDIALOGMODEOPEN);
    GUI_SETALLOCATIONHOOK(nullptr);
    if (!made) {
      // Stops at the first leak, because a lost block would make each later comparison fail as
      // well.
      ASSERT_EQ(GUI_LIVEBLOCKS(), blocks) << "refused after " << n << " allocations";
      ASSERT_EQ(WIDGET_LIST_HEAD, nullptr);
    }
  }
  ASSERT_NE(made, nullptr);
  // If creation never asked the hook, the first pass would succeed and attempts would be 1, so
  // this shows that refusals really took place.
  EXPECT_GT(attempts, 30);
  EXPECT_TRUE(GUI_REMOVEWIDGETPTR(made));
  EXPECT_EQ(GUI_LIVEBLOCKS(), blocks);
  EXPECT_EQ(WIDGET_LIST_HEAD, nullptr);
}

TEST_F(FileDialogCreation, AFullModalStackRefusesTheDialog) {
  std::vector<WIDGET_STRUCT_*> roots;
  for (int64_t i = 0; i < GUI_MODALROOTCAPACITY; ++i) {
    WIDGET_STRUCT_* w = GUI_CREATENAMEDWIDGET("m" + std::to_string(i), 0, 0, 1, 1);
    GUI_ADDWIDGET(w);
    ASSERT_TRUE(GUI_TRYSETMODALROOT(w));
  }
  const int64_t blocks = GUI_LIVEBLOCKS();
  // Counted with the fillers registered, so even one widget left over from the refused dialog
  // would show.
  const int64_t widgets = registered();
  EXPECT_EQ(create(base), nullptr);
  EXPECT_EQ(GUI_LIVEBLOCKS(), blocks);
  EXPECT_EQ(registered(), widgets);
  EXPECT_EQ(GUI_FINDWIDGET("dlg_lst"), nullptr);
}

TEST_F(FileDialogCreation, TwoDialogsUnderOneNameEachWorkAndGoWhole) {
  makeFolder("one");
  makeFolder("two");
  // Both dialogs give their controls the same names, so a lookup by name could not tell them
  // apart; the test goes through each record instead.
  WIDGET_STRUCT_* a = FILEDIALOG_CREATEATPATH("same", 0, 0, base + "/one");
  WIDGET_STRUCT_* b = FILEDIALOG_CREATEATPATH("same", 0, 0, base + "/two");
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  auto* da = static_cast<FILEDIALOGDATA*>(a->DATA);
  auto* db = static_cast<FILEDIALOGDATA*>(b->DATA);
  FILEDIALOG_ONUP(db->UPBUTTON);
  EXPECT_EQ(db->FOLDER, base);
  EXPECT_EQ(da->FOLDER, base + "/one") << "each handler finds its own dialog";
  // The first dialog is cancelled while the second, made later, is still open, and only the first
  // may change its state.
  FILEDIALOG_ONCANCEL(da->CANCELBUTTON);
  EXPECT_EQ(FILEDIALOG_GETRESULTSTATE(a), GUI_DIALOGCANCELLED);
  EXPECT_EQ(FILEDIALOG_GETRESULTSTATE(b), GUI_DIALOGOPEN);
  const int64_t inb = GUI_COUNTWIDGETSINTREE(b);
  const int64_t all = registered();
  EXPECT_TRUE(GUI_REMOVEWIDGETPTR(a));
  // Holds because both dialogs were built alike and have equally many widgets: only these two are
  // registered, so taking away a tree of that size leaves all - inb.
  EXPECT_EQ(registered(), all - inb) << "the first went whole";
  // The first dialog had a list of the same name; its removal must go by the tree and not by the
  // name.
  EXPECT_TRUE(GUI_ISWIDGETREGISTERED(db->LIST));
  EXPECT_TRUE(GUI_REMOVEWIDGETPTR(b));
  EXPECT_EQ(WIDGET_LIST_HEAD, nullptr);
}

}  // namespace
