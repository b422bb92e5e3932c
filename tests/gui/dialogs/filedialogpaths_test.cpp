// The file dialog's path algebra in this host's form, the safe names and
// filters, the filter match, the display form of a name, and the root, the
// status line and the pending overwrite of a dialog.
#include <gtest/gtest.h>

#include <string>

#include "filedialogfixture.h"
#include "gui/dialogs/filedialog.h"

namespace {

// The result counts the bytes of the leading root, so 0 marks a relative path. In this host's form
// only a forward slash makes a root, and a doubled one still counts 1. A backslash or a drive
// prefix gives 0.
TEST(FileDialogPaths, RootLengths) {
  struct Case { const char* path; int64_t length; };
  const Case cases[] = {{"/", 1}, {"/data/x", 1}, {"//data", 1}, {"x/y", 0}, {"", 0}, {"\\x", 0}, {"C:/x", 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(FILEDIALOG_ROOTLENGTH(c.path), c.length);
  }
}

// The root is its own parent, so a walk upwards has to stop when the path no longer changes. An
// ending separator is dropped before the last part: "/a/b/" gives "/a", not "/a/b". A lone
// relative name has the empty parent.
TEST(FileDialogPaths, ParentsAndJoins) {
  struct Case { const char* path; const char* parent; };
  const Case parents[] = {{"/a/b", "/a"}, {"/a", "/"}, {"/", "/"}, {"/a/b/", "/a"}, {"a/b", "a"}, {"a", ""}};
  for (const Case& c : parents) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(FILEDIALOG_GETPARENTPATH(c.path), c.parent);
  }
  struct Join { const char* folder; const char* name; const char* joined; };
  // A separator goes in only when the folder is not empty and does not already end in one. An
  // empty folder must leave the name relative, not turn "a" into "/a".
  const Join joins[] = {{"/", "a", "/a"}, {"/proj", "a", "/proj/a"}, {"", "a", "a"}, {"/proj/", "a", "/proj/a"}};
  for (const Join& c : joins) {
    SCOPED_TRACE(c.folder);
    EXPECT_EQ(FILEDIALOG_JOINPATH(c.folder, c.name), c.joined);
  }
}

// An empty result is how a refusal shows. The limit of 4,096 bytes applies to the joined path as
// well as to the text: 4,092 bytes of text pass alone, but "/proj" and a separator add 6 and make
// 4,098.
TEST(FileDialogPaths, ResolvesAgainstTheBase) {
  struct Case { const char* what; std::string text, base, resolved; };
  const Case cases[] = {
      {"a part and its undoing", "a/../b", "/proj", "/proj/b"},
      {"one level up", "..", "/proj", "/"},
      {"never above the root", "../../..", "/proj", "/"},
      {"doubled and ending separators", "/scratch//x/", "/proj", "/scratch/x"},
      {"a leading double slash is the root", "//srv/x", "/proj", "/srv/x"},
      {"the folder itself", ".", "/proj", "/proj"},
      {"spaces and case are kept", "My Docs/A b", "/proj", "/proj/My Docs/A b"},
      {"a backslash is a name byte", "a\\b", "/proj", "/proj/a\\b"},
      {"a colon second is a plain relative name", "a:b", "/proj", "/proj/a:b"},
      {"a tab byte is refused", "a\tb", "/proj", ""},
      {"empty is refused", "", "/proj", ""},
      {"4,097 bytes are refused", "/" + std::string(4096, 'a'), "/proj", ""},
      {"4,096 bytes are taken", "/" + std::string(4095, 'a'), "/proj", "/" + std::string(4095, 'a')},
      {"a join past 4,096 bytes is refused", std::string(4092, 'a'), "/proj", ""},
      {"a relative base gives a relative result", "x", "", "x"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(FILEDIALOG_RESOLVEPATH(c.text, c.base), c.resolved);
  }
}

TEST(FileDialogPaths, SafeNames) {
  struct Case { std::string name; bool safe; };
  // Device names are matched without regard to case, on the part before the dot and without its
  // ending spaces, so "CON .log" is refused while "CONSOLE", "COM0" and "LPT10" pass. The literal
  // with the control byte is split because the hex escape would otherwise take in the "b".
  const Case cases[] = {
      {"report.txt", true}, {"a:b", false}, {"name.", false}, {"name ", false}, {"PRN.txt", false},
      {"com9", false}, {"...", false}, {"COM0", true}, {"CONSOLE", true}, {"LPT10", true},
      {"AUXILIARY.TXT", true}, {"con.txt", false}, {"Nul", false}, {"CON .log", false}, {"lpt3.dat", false},
      {"", false}, {".", false}, {"..", false}, {"a\\b", false}, {"a/b", false}, {"a*b", false},
      {"a\x01" "b", false}, {"caf\xc3\xa9", true}, {std::string(4096, 'a'), true}, {std::string(4097, 'a'), false},
  };
  for (const Case& c : cases) {
    // The trace is cut to 16 bytes because the longest names here run to 4,097.
    SCOPED_TRACE(c.name.substr(0, 16));
    EXPECT_EQ(FILEDIALOG_ISSAFEFILENAME(c.name), c.safe);
  }
}

// Joins n copies of "*.a" with semicolons and needs n of at least 1, since the first copy is
// always there. Seventeen copies take 67 bytes, far below the 160-byte limit, so that case fails
// on the count alone.
std::string patterns(int n) {
  std::string out = "*.a";
  for (int i = 1; i < n; ++i) out += ";*.a";
  return out;
}

TEST(FileDialogPaths, SafeFilters) {
  struct Case { const char* what; std::string filter; bool safe; };
  const Case cases[] = {
      {"one star", "*", true},
      {"two extension patterns", "*.txt;*.md", true},
      {"a leading separator", ";*.txt", false},
      {"a trailing separator", "*.txt;", false},
      {"a doubled separator", "*.txt;;*.md", false},
      {"16 patterns", patterns(16), true},
      {"17 patterns", patterns(17), false},
      {"160 bytes", std::string(160, 'a'), true},
      {"161 bytes", std::string(161, 'a'), false},
      {"a colon", "c:*.txt", false},
      {"a slash", "a/*.txt", false},
      {"a backslash", "a\\*.txt", false},
      {"a control byte", "*.t\x1fxt", false},
      {"empty", "", false},
      {"spaces are not trimmed here, and allowed", " *.txt ", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(FILEDIALOG_ISSAFEFILTER(c.filter), c.safe);
  }
}

// A pattern must cover the whole name, and letter case is ignored. Filters that the safe-filter
// check refuses still get an answer here: a doubled separator or a seventeenth pattern only ends
// the scan, and earlier patterns count.
TEST(FileDialogPaths, FilterMatches) {
  struct Case { const char* name; std::string filter; bool matches; };
  const Case cases[] = {
      {"Report.TXT", "*.md;*.txt", true},
      {"a.txt.bak", "*.txt", false},
      {"a.txt", "", false},
      {"a.txt", "*.md;;*.txt", false},          // the scan stops at the empty pattern
      {"a.b", patterns(16) + ";*.b", false},    // and after the sixteenth
      {"a.a", patterns(16), true},
      {"a.txt", " *.txt", false},               // patterns are not trimmed
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(FILEDIALOG_FILTERMATCHES(c.name, c.filter), c.matches);
  }
}

TEST(FileDialogPaths, DisplayNameShowsControlBytes) {
  // Bytes below 0x20 each become one question mark, while 0x7F and the two UTF-8 bytes pass
  // unchanged. The length 8 counts bytes, not characters.
  EXPECT_EQ(FILEDIALOG_DISPLAYNAME(std::string("a\x01\tb\x1f\x7f\xc3\xa9", 8)), "a??b?\x7f\xc3\xa9");
}

class FileDialogRoot : public FileDialogTest {};

TEST_F(FileDialogRoot, FoundFromAnyControlAndGoneWithItsRecord) {
  ASSERT_NO_FATAL_FAILURE(open(base));
  EXPECT_EQ(FILEDIALOG_GETROOT(root), root);
  EXPECT_EQ(FILEDIALOG_GETROOT(d->OKBUTTON), root);
  EXPECT_EQ(FILEDIALOG_GETROOT(nullptr), nullptr);
  WIDGET_STRUCT_* stranger = GUI_CREATENAMEDWIDGET("stranger", 0, 0, 10, 10);
  GUI_ADDWIDGET(stranger);
  EXPECT_EQ(FILEDIALOG_GETROOT(stranger), nullptr);
  // A chain of 256 widgets from the button reaches no root beyond it.
  WIDGET_STRUCT_* chain[255];
  WIDGET_STRUCT_* parent = d->OKBUTTON;
  for (int i = 0; i < 255; ++i) {
    chain[i] = GUI_CREATENAMEDWIDGET("c" + std::to_string(i), 0, 0, 1, 1);
    // Only the upward link is set. The parent never lists these widgets as children, so the loop
    // below has to release them by hand.
    chain[i]->PARENT = parent;
    parent = chain[i];
  }
  EXPECT_EQ(FILEDIALOG_GETROOT(chain[254]), nullptr) << "the root is the 257th widget of this chain";
  EXPECT_EQ(FILEDIALOG_GETROOT(chain[253]), root) << "and the 256th of this one";
  for (int i = 0; i < 255; ++i) {
    // The name goes first, because it can't be read from the widget once that block is released.
    GUITEXT_RELEASE(chain[i]->NAME);
    GUI_RELEASE(chain[i]);
  }
  // The button is fetched now because d points at the record that the destroy call releases.
  WIDGET_STRUCT_* ok = d->OKBUTTON;
  const int64_t before = GUI_LIVEBLOCKS();
  FILEDIALOG_DESTROY(root);
  EXPECT_EQ(root->DATA, nullptr);
  EXPECT_LT(GUI_LIVEBLOCKS(), before);
  EXPECT_EQ(FILEDIALOG_GETROOT(ok), nullptr) << "a released record is no dialog";
  // The destroy has already been run by hand, so the callback is cleared to keep a later removal
  // of root from running it again.
  root->DESTROY = nullptr;
}

// Both modes start with the caption "Replace". Clearing empties the pending path in both, but only
// save mode gets its caption back; open mode keeps the text it had.
TEST_F(FileDialogRoot, ClearingAPendingReplaceRestoresTheSaveCaption) {
  struct Case { int64_t mode; const char* caption; };
  const Case cases[] = {{FILEDIALOGMODEOPEN, "Replace"}, {FILEDIALOGMODESAVE, "Save"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    GUI_RESETFORTEST();
    ASSERT_NO_FATAL_FAILURE(open(base, c.mode));
    d->REPLACEPATH = base + "/x";
    EXPECT_TRUE(BUTTON_SETTEXT(d->OKBUTTON, "Replace"));
    FILEDIALOG_CLEARREPLACE(d);
    EXPECT_EQ(d->REPLACEPATH, "");
    EXPECT_EQ(BUTTON_GETTEXT(d->OKBUTTON), c.caption);
  }
}

}  // namespace
