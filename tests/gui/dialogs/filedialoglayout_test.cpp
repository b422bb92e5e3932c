// The file dialog's layouts and per-frame work, driven through the GUI
// core's frames with the input test doubles: the desktop layout by window
// width, the layout cache, the preview's narrowing, header clicks, the touch
// layout in and out, the text boxes and the list noticed each frame, and the
// window's shortcut keys.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "filedialogfixture.h"
#include "gui/widgets/checkbox.h"
#include "gui/widgets/subwindow.h"
#include "support/guifixture.h"

namespace {

using Rows = std::vector<std::string>;

// Unlike open() in the base fixture, which uses the test builder, the helpers here create the
// dialog through its own creation call and then drive its layout by resizing the window, so the
// tests see the breakpoints and the clamping as the dialog applies them.
class FileDialogLayout : public FileDialogTest {
 protected:
  // The mock pointer outlives a test: every test starts with it released.
  void SetUp() override {
    FileDialogTest::SetUp();
    INPUT_MOCKMOUSE(0, 0, 0, 0);
  }
  // The pointer is released while the display and the registry still stand; the base fixture's
  // teardown resets both.
  void TearDown() override {
    INPUT_MOCKMOUSE(0, 0, 0, 0);
    FileDialogTest::TearDown();
  }
  // An ASSERT leaves just this helper, not the test that called it. Callers therefore wrap the
  // call in ASSERT_NO_FATAL_FAILURE; without that, a failed creation would go on to read through a
  // null d.
  void create(const std::string& folder, int64_t mode = FILEDIALOGMODEOPEN) {
    root = FILEDIALOG_CREATEMODEATPATH("dlg", 0, 0, folder, "", mode);
    ASSERT_NE(root, nullptr);
    d = static_cast<FILEDIALOGDATA*>(root->DATA);
  }
  // The size is a request: the window can come out larger than asked, so tests of the limits read
  // the result back from d->WINDOW.
  void resize(int64_t width, int64_t height = 480) {
    EXPECT_TRUE(GUI_SETBOUNDS(d->WINDOW, 0, 0, width, height));
    FILEDIALOG_LAYOUT(root);
  }
  // The widths of the columns in use, left to right. An empty result means the list is showing
  // plain rows with no table at all, which the preview and touch tests rely on.
  std::vector<int64_t> columns() const {
    const LISTBOXDATA* l = LISTBOX_DATA(d->LIST);
    return std::vector<int64_t>(l->TABLECOLUMNWIDTHS, l->TABLECOLUMNWIDTHS + l->TABLECOLUMNCOUNT);
  }
  // The header texts are copied into strings and include the sort mark, as in "Modified ^".
  std::vector<std::string> titles() const {
    const LISTBOXDATA* l = LISTBOX_DATA(d->LIST);
    std::vector<std::string> out;
    for (int64_t i = 0; i < l->TABLECOLUMNCOUNT; ++i) out.emplace_back(GUITEXT_VIEW(l->TABLECOLUMNTITLES[i]));
    return out;
  }
};

TEST_F(FileDialogLayout, DesktopLayoutByWidth) {
  ASSERT_NO_FATAL_FAILURE(create(base));
  struct Case { int64_t width; bool places, find; int64_t listx, listwidth; std::vector<int64_t> columns; };
  // With the places shown the list starts at 144 and is the width less 154 (720 gives 566);
  // without them it starts at 10 and is the width less 20 (599 gives 579). The columns add up to
  // the list's width less 16: 248 + 92 + 84 + 126 = 550 = 566 - 16. Name takes what the fixed
  // columns leave, so it grows from 212 at 600 to 345 at 599, where the places go.
  const Case cases[] = {
      {720, true, true, 144, 566, {248, 92, 84, 126}},
      {600, true, true, 144, 446, {212, 92, 126}},
      {599, false, true, 10, 579, {345, 92, 126}},
      {699, true, true, 144, 545, {311, 92, 126}},
      {539, false, true, 10, 519, {503}},
      {479, false, false, 10, 459, {443}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.width);
    resize(c.width);
    EXPECT_EQ(GUI_GETVISIBLE(d->PLACESLIST), c.places);
    EXPECT_EQ(GUI_GETVISIBLE(d->PLACESLABEL), c.places);
    EXPECT_EQ(GUI_GETVISIBLE(d->FINDFILESBUTTON), c.find);
    EXPECT_FALSE(GUI_GETVISIBLE(d->SEARCHPATHSBUTTON)) << "no support path";
    EXPECT_EQ(d->LIST->X, c.listx);
    EXPECT_EQ(d->LIST->WIDTH, c.listwidth);
    EXPECT_EQ(columns(), c.columns);
    // The OK button hangs from the right edge, whichever other controls the width hides.
    EXPECT_EQ(d->OKBUTTON->X, c.width - 186);
  }
  // Both sides are below the minimum here, and the window comes out at 360 x 300.
  resize(300, 200);
  EXPECT_EQ(d->WINDOW->WIDTH, 360);
  EXPECT_EQ(d->WINDOW->HEIGHT, 300);
  // Each of the two minimums alone.
  resize(359, 480);
  EXPECT_EQ(d->WINDOW->WIDTH, 360);
  EXPECT_EQ(d->WINDOW->HEIGHT, 480);
  resize(720, 299);
  EXPECT_EQ(d->WINDOW->WIDTH, 720);
  EXPECT_EQ(d->WINDOW->HEIGHT, 300);
}

// The desktop layout at 720 x 480, every control of its table where the
// layout rules put it: T is the top inset + 8, Y = T + 70, B = H - 118.
TEST_F(FileDialogLayout, DesktopLayoutEveryControlInItsPlace) {
  ASSERT_NO_FATAL_FAILURE(create(base));
  resize(720, 480);
  const int64_t W = d->WINDOW->WIDTH, H = d->WINDOW->HEIGHT;
  ASSERT_EQ(W, 720);
  ASSERT_EQ(H, 480);
  // The inset is read from the window rather than written as a number, so the table follows the
  // title bar's height. With H = 480, B is 362 and BH is 284 - T, which puts the list's bottom at
  // Y + BH = 354, 8 above the search row.
  const int64_t T = SUBWINDOW_GETCLIENTTOPINSET(d->WINDOW) + 8, Y = T + 70, B = H - 118, BH = H - Y - 126;
  struct Rect {
    int64_t x, y, w, h;
    bool operator==(const Rect&) const = default;
  };
  // Some entries depend on each other: the places list starts 24 lower than the file list and is
  // 24 shorter, so both end on the same line, and the name box ends at 258 + W - 268 = W - 10, the
  // right margin.
  const std::pair<WIDGET_STRUCT_*, Rect> placed[] = {
      {d->BACKBUTTON, {10, T, 48, 26}},           {d->FORWARDBUTTON, {62, T, 48, 26}},
      {d->UPBUTTON, {114, T, 48, 26}},            {d->REFRESHBUTTON, {166, T, 68, 26}},
      {d->FINDFILESBUTTON, {244, T, 100, 26}},    {d->NEWFOLDERBUTTON, {W - 112, T, 102, 26}},
      {d->PATHBOX, {10, T + 34, W - 74, 26}},     {d->GOBUTTON, {W - 58, T + 34, 48, 26}},
      {d->PLACESLABEL, {10, Y, 122, 20}},         {d->PLACESLIST, {10, Y + 24, 122, BH - 24}},
      {d->LIST, {144, Y, W - 144 - 10, BH}},      {d->SEARCHLABEL, {10, B + 5, 54, 20}},
      {d->SEARCHBOX, {66, B, W - 232, 24}},       {d->HIDDENCHECK, {W - 156, B + 3, 146, 20}},
      {d->FILTERLABEL, {10, B + 34, 54, 20}},     {d->FILTERBOX, {66, B + 29, 132, 24}},
      {d->NAMELABEL, {208, B + 34, 48, 20}},      {d->NAMEBOX, {258, B + 29, W - 268, 24}},
      {d->OPENFOLDERBUTTON, {10, H - 36, 112, 26}}, {d->OKBUTTON, {W - 186, H - 36, 82, 26}},
      {d->CANCELBUTTON, {W - 96, H - 36, 86, 26}},
  };
  // The parentheses around the braced Rect keep its commas from splitting the macro's arguments.
  // The control's name in the message tells which entry failed.
  for (const auto& [w, want] : placed)
    EXPECT_EQ((Rect{w->X, w->Y, w->WIDTH, w->HEIGHT}), want) << GUITEXT_VIEW(w->NAME);
}

TEST_F(FileDialogLayout, TheCacheLaysOutOnlyOnAChange) {
  ASSERT_NO_FATAL_FAILURE(create(base));
  resize(720);
  // The button is moved by hand as a probe: a layout that really runs puts it back at the width
  // less 186, so an X still at 1 shows that none ran.
  EXPECT_TRUE(GUI_SETBOUNDS(d->OKBUTTON, 1, 1, 10, 10));
  FILEDIALOG_LAYOUT(root);
  FILEDIALOG_WINDOWUPDATE(d->WINDOW);
  EXPECT_EQ(d->OKBUTTON->X, 1) << "the same size lays nothing out";
  resize(721);
  EXPECT_EQ(d->OKBUTTON->X, 721 - 186);
  EXPECT_TRUE(GUI_SETBOUNDS(d->OKBUTTON, 1, 1, 10, 10));
  // No window is -1 wide, so the remembered width cannot match and the next layout runs although
  // the size is the same.
  d->LAYOUTWIDTH = -1;
  FILEDIALOG_LAYOUT(root);
  EXPECT_EQ(d->OKBUTTON->X, 721 - 186) << "a forced layout";
}

TEST_F(FileDialogLayout, APreviewNarrowsTheListUntilItsColumnsGo) {
  ASSERT_NO_FATAL_FAILURE(create(base));
  WIDGET_STRUCT_* preview = GUI_CREATENAMEDWIDGET("preview", 0, 0, 10, 10);
  ASSERT_TRUE(FILEDIALOG_SETPREVIEWWIDGET(root, preview));
  // Checking the box does not turn the preview on by itself; the update that follows notices the
  // check and sets PREVIEWON, which the widths below depend on.
  EXPECT_TRUE(CHECKBOX_SETCHECKED(d->PREVIEWCHECK, -1));
  FILEDIALOG_UPDATE(root);
  ASSERT_NE(d->PREVIEWON, 0);
  struct Case { int64_t width; size_t columns; };
  // The edge lies between 741 and 742, where the list goes straight from no columns to four. The
  // preview stays 244 wide on both sides of it, so it is the list that gives way.
  const Case cases[] = {{700, 0}, {741, 0}, {742, 4}, {900, 4}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.width);
    resize(c.width);
    EXPECT_EQ(columns().size(), c.columns);
    EXPECT_TRUE(GUI_GETVISIBLE(preview));
    EXPECT_EQ(preview->WIDTH, 244);
  }
  // Below its own limit the preview goes altogether, and its checkbox with it, so the user is not
  // offered a switch that would show nothing.
  resize(659);
  EXPECT_FALSE(GUI_GETVISIBLE(preview));
  EXPECT_FALSE(GUI_GETVISIBLE(d->PREVIEWCHECK));
}

TEST_F(FileDialogLayout, HeaderClicksSortAndMarkTheColumn) {
  makeFile("a.txt");
  ASSERT_NO_FATAL_FAILURE(create(base));
  // At 699 the size column is left out, so a header's position and its sort column differ: the
  // third header is the date here, while in the four-column table it is the size.
  resize(699);
  GUIFIXTUREFRAME();
  ASSERT_EQ(columns().size(), 3u);
  // The point is 311 + 92 + 10 = 413 from the list's left edge, 10 into the third column, and 5
  // down, in the header. The absolute position is read after a frame has run over the new layout.
  const int64_t x = d->LIST->ABSX + 311 + 92 + 10, y = d->LIST->ABSY + 5;
  GUIFIXTUREPOINTERFRAME(x, y, 1);
  EXPECT_EQ(d->SORTCOLUMN, FILEDIALOGSORTMODIFIED) << "the third of three columns is the date";
  EXPECT_EQ(d->SORTDESCENDING, 0);
  EXPECT_EQ(titles(), (std::vector<std::string>{"Name", "Type", "Modified ^"}));
  GUIFIXTUREPOINTERFRAME(x, y, 1);
  EXPECT_EQ(d->SORTDESCENDING, 0) << "a held press sorts once";
  // The release is needed before the next press can count as a new click, which then turns the
  // order round.
  GUIFIXTUREPOINTERFRAME(x, y, 0);
  GUIFIXTUREPOINTERFRAME(x, y, 1);
  EXPECT_NE(d->SORTDESCENDING, 0);
  EXPECT_EQ(titles(), (std::vector<std::string>{"Name", "Type", "Modified v"}));
  GUIFIXTUREPOINTERFRAME(x, y, 0);
  // The order was descending just before this click on Name, so a 0 afterwards shows that changing
  // the column resets it.
  GUIFIXTUREPOINTERFRAME(d->LIST->ABSX + 5, y, 1);
  EXPECT_EQ(d->SORTCOLUMN, FILEDIALOGSORTNAME);
  EXPECT_EQ(d->SORTDESCENDING, 0) << "a new column sorts ascending";
}

TEST_F(FileDialogLayout, TouchLayoutInTwoViewports) {
  struct Case { int64_t vw, vh, x, y, w, h; bool shortwindow; };
  // The window keeps 8 from the viewport's edges and stops at 640 wide, centred: 800 gives x =
  // (800 - 640) / 2 = 80, and 480 gives 480 - 16 = 464. The second is 384 high, under 480, and so
  // is short.
  const Case cases[] = {{800, 600, 80, 8, 640, 584, false}, {480, 400, 8, 8, 464, 384, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.vw);
    // The display comes first because it resets the registry: a dialog made before it would be
    // gone, and root and d from the previous case are stale until create sets them again.
    ASSERT_NO_FATAL_FAILURE(display(c.vw, c.vh));
    ASSERT_NO_FATAL_FAILURE(create(base));
    FILEDIALOG_SETTOUCHLAYOUT(root, true);
    EXPECT_EQ(d->WINDOW->X, c.x);
    EXPECT_EQ(d->WINDOW->Y, c.y);
    EXPECT_EQ(d->WINDOW->WIDTH, c.w);
    EXPECT_EQ(d->WINDOW->HEIGHT, c.h);
    // The 36 is two margins of 10 and two gaps of 8. A width of 640 gives 604 / 3 = 201 with the
    // remainder dropped, so the buttons start at 10, 219 and 428.
    const int64_t BW = (c.w - 36) / 3;
    EXPECT_EQ(d->OKBUTTON->WIDTH, BW);
    EXPECT_EQ(d->OPENFOLDERBUTTON->X, 10);
    EXPECT_EQ(d->OKBUTTON->X, BW + 18);
    EXPECT_EQ(d->CANCELBUTTON->X, 2 * BW + 26);
    for (WIDGET_STRUCT_* w : {d->BACKBUTTON, d->UPBUTTON, d->NEWFOLDERBUTTON, d->NAMELABEL})
      EXPECT_EQ(GUI_GETVISIBLE(w), !c.shortwindow);
    const int64_t T = SUBWINDOW_GETCLIENTTOPINSET(d->WINDOW) + 8;
    EXPECT_EQ(d->PATHBOX->Y, c.shortwindow ? T : T + 56);
    EXPECT_FALSE(GUI_GETVISIBLE(d->SEARCHBOX));
    EXPECT_EQ(columns().size(), 0u);
  }
  EXPECT_EQ(BUTTON_GETTEXT(d->OKBUTTON), "Open");
}

// Every control of the touch layout, on both sides of the two sizes where it
// changes: the window's width stops at 640 (a viewport 656 wide) and under 480
// high (a viewport under 496) the window is short, its top row and name label
// gone and the path box in their place.
TEST_F(FileDialogLayout, TouchLayoutEveryControlAtItsEdges) {
  struct Rect {
    int64_t x, y, w, h;  // a y below 0 counts from the client's top inset T
    bool operator==(const Rect&) const = default;
  };
  struct Case {
    int64_t vw, vh;
    Rect back, up, newfolder, path, go, list, namelabel, name, status, openfolder, ok, cancel;
  };
  // All zeros marks a control that must be hidden. Shown controls have a width, so no real place
  // can be mistaken for it.
  const Rect none{0, 0, 0, 0};
  // A y of -0 is plain zero and means T itself; -56 means T + 56. Positive values count from the
  // window's top and belong to the rows fixed at the bottom, such as 424 + 44 = 468, which is 12
  // above the bottom of a window 480 high.
  const Case cases[] = {
      {656, 496, {10, -0, 72, 44}, {90, -0, 56, 44}, {154, -0, 476, 44}, {10, -56, 556, 44}, {574, -56, 56, 44},
       {10, -112, 620, 196}, {10, 316, 620, 20}, {10, 336, 620, 44}, {10, 388, 620, 20}, {10, 424, 201, 44},
       {219, 424, 201, 44}, {428, 424, 201, 44}},
      {655, 495, none, none, none, {10, -0, 555, 44}, {573, -0, 56, 44}, {10, -56, 619, 283}, none,
       {10, 371, 619, 44}, {10, 343, 619, 20}, {10, 423, 201, 44}, {219, 423, 201, 44}, {428, 423, 201, 44}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.vw) + "x" + std::to_string(c.vh));
    ASSERT_NO_FATAL_FAILURE(display(c.vw, c.vh));
    ASSERT_NO_FATAL_FAILURE(create(base));
    FILEDIALOG_SETTOUCHLAYOUT(root, true);
    const int64_t T = SUBWINDOW_GETCLIENTTOPINSET(d->WINDOW) + 8;
    const std::pair<WIDGET_STRUCT_*, Rect> placed[] = {
        {d->BACKBUTTON, c.back},    {d->UPBUTTON, c.up},
        {d->NEWFOLDERBUTTON, c.newfolder}, {d->PATHBOX, c.path},
        {d->GOBUTTON, c.go},        {d->LIST, c.list},
        {d->NAMELABEL, c.namelabel}, {d->NAMEBOX, c.name},
        {d->STATUSLABEL, c.status}, {d->OPENFOLDERBUTTON, c.openfolder},
        {d->OKBUTTON, c.ok},        {d->CANCELBUTTON, c.cancel},
    };
    for (const auto& [w, want] : placed) {
      SCOPED_TRACE(std::string(GUITEXT_VIEW(w->NAME)));
      // Open Folder is placed in every mode and shown only when choosing a folder.
      if (w != d->OPENFOLDERBUTTON) {
        ASSERT_EQ(GUI_GETVISIBLE(w), !(want == none));
      }
      // This comes before the y is worked out, since a zero y would otherwise be read as T and a
      // hidden control's place would be checked.
      if (want == none) continue;
      // The list's height takes the top inset too: it ends where the window's
      // fixed rows begin.
      const int64_t y = want.y <= 0 ? T - want.y : want.y;
      // In the first case the list starts at T + 112 and is 196 - T high, so it ends at 308
      // whatever the inset is, 8 above the name label at 316.
      const int64_t h = w == d->LIST ? want.h - T : want.h;
      EXPECT_EQ((Rect{w->X, w->Y, w->WIDTH, w->HEIGHT}), (Rect{want.x, y, want.w, h}));
      EXPECT_LE(w->X + w->WIDTH, d->WINDOW->WIDTH - 10) << "inside the window's margin";
      EXPECT_LE(w->Y + w->HEIGHT, d->WINDOW->HEIGHT - 12);
    }
    for (WIDGET_STRUCT_* w : {d->FORWARDBUTTON, d->REFRESHBUTTON, d->PLACESLIST, d->PLACESLABEL, d->SEARCHBOX,
                              d->SEARCHLABEL, d->FILTERBOX, d->FILTERLABEL, d->HIDDENCHECK})
      EXPECT_FALSE(GUI_GETVISIBLE(w)) << GUITEXT_VIEW(w->NAME);
  }
}

TEST_F(FileDialogLayout, TouchOnAndOffRestoresTheDesktop) {
  ASSERT_NO_FATAL_FAILURE(create(base));
  FILEDIALOG_SETTOUCHLAYOUT(root, true);
  // The touch layout works by swapping the box's update function, so leaving it has to put the
  // text box's own function back, as checked below.
  EXPECT_EQ(d->PATHBOX->UPDATE, FILEDIALOG_TOUCHTEXTUPDATE);
  FILEDIALOG_SETTOUCHLAYOUT(root, false);
  EXPECT_EQ(d->WINDOW->WIDTH, 720);
  EXPECT_EQ(d->WINDOW->HEIGHT, 480);
  EXPECT_EQ(d->WINDOW->X, (1280 - 720) / 2);
  EXPECT_EQ(d->WINDOW->Y, (720 - 480) / 2);
  EXPECT_EQ(LISTBOX_ROWHEIGHT(LISTBOX_DATA(d->LIST)), 20);
  EXPECT_EQ(d->PATHBOX->UPDATE, TEXTBOX_UPDATE);
  for (WIDGET_STRUCT_* w : {d->FORWARDBUTTON, d->REFRESHBUTTON, d->SEARCHBOX, d->FILTERBOX, d->HIDDENCHECK})
    EXPECT_TRUE(GUI_GETVISIBLE(w));
  // The touch layout drops the table; four columns show that it was rebuilt for a width of 720.
  EXPECT_EQ(columns().size(), 4u);
}

// In the touch layout a press on the path box selects its whole text, the
// held finger keeps that selection, and the box that kept the focus after
// the release places the caret on the next tap instead.
TEST_F(FileDialogLayout, ATouchPressSelectsTheWholePath) {
  ASSERT_NO_FATAL_FAILURE(create(base));
  FILEDIALOG_SETTOUCHLAYOUT(root, true);
  GUIFIXTUREFRAME();
  const int64_t x = d->PATHBOX->ABSX + 20, y = d->PATHBOX->ABSY + 20;
  GUIFIXTUREPOINTERFRAME(x, y, 1);
  EXPECT_EQ(d->TOUCHPRESSEDBOX, d->PATHBOX);
  EXPECT_EQ(TEXTBOX_GETSELECTIONLENGTH(d->PATHBOX), static_cast<int64_t>(base.size()));
  // A second frame with the pointer still down is where an ordinary text box would begin a drag
  // and lose the selection.
  GUIFIXTUREPOINTERFRAME(x, y, 1);
  EXPECT_EQ(TEXTBOX_GETSELECTIONLENGTH(d->PATHBOX), static_cast<int64_t>(base.size())) << "the held finger keeps it";
  GUIFIXTUREPOINTERFRAME(x, y, 0);
  EXPECT_EQ(d->TOUCHPRESSEDBOX, nullptr);
  // The pressed box is forgotten on release but the focused one is remembered, and that is how the
  // next press is told from a first one.
  EXPECT_EQ(d->TOUCHFOCUSBOX, d->PATHBOX);
  GUIFIXTUREPOINTERFRAME(x, y, 1);
  EXPECT_EQ(d->TOUCHPRESSEDBOX, nullptr) << "a tap on the focused box is the box's own";
}

TEST_F(FileDialogLayout, TheUpdateNoticesTheUsersEdits) {
  makeFile("a.txt");
  makeFile("b.md");
  makeFolder("sub");
  ASSERT_NO_FATAL_FAILURE(create(base));
  // At 539 the list has a single column, so a row's text is just the name and the rows can be
  // compared whole.
  resize(539);
  // Typing a name clears the selection.
  ASSERT_TRUE(selectRow("a.txt"));
  // This update takes in the selection first, so that the next one finds the typed name as the
  // newer change.
  FILEDIALOG_UPDATE(root);
  type(d->NAMEBOX, "typed");
  FILEDIALOG_UPDATE(root);
  EXPECT_EQ(LISTBOX_GETSELECTEDINDEX(d->LIST), -1);
  // A filter typed in the box: applied when valid, refused with a sentence.
  type(d->FILTERBOX, "*.md");
  FILEDIALOG_UPDATE(root);
  EXPECT_EQ(d->FILTER, "*.md");
  EXPECT_EQ(rows(), (Rows{"..", "[sub]", "b.md"}));
  // The trailing semicolon makes the filter invalid. The box keeps the typed text while the dialog
  // goes on using the last good filter.
  type(d->FILTERBOX, "*.md;");
  FILEDIALOG_UPDATE(root);
  EXPECT_EQ(d->FILTER, "*.md");
  EXPECT_EQ(status(), "Invalid filter; the last valid filter remains active.");
  // Search as you type, case folded.
  type(d->FILTERBOX, "*");
  // "A.T" is found inside "a.txt" and not in "b.md" or "sub". The parent row stays whatever is
  // searched for.
  type(d->SEARCHBOX, "A.T");
  FILEDIALOG_UPDATE(root);
  EXPECT_EQ(rows(), (Rows{"..", "a.txt"}));
  // Frames after program changes do nothing.
  const int64_t serial = d->LISTINGSERIAL;
  const Rows before = rows();
  FILEDIALOG_UPDATE(root);
  FILEDIALOG_UPDATE(root);
  EXPECT_EQ(d->LISTINGSERIAL, serial);
  EXPECT_EQ(rows(), before);
  // A double activation on a folder opens it.
  type(d->SEARCHBOX, "");
  FILEDIALOG_UPDATE(root);
  ASSERT_TRUE(selectRow("[sub]"));
  // The activation is left on the list and acted on by the next update; the places list works the
  // same way.
  ASSERT_TRUE(LISTBOX_DOUBLEACTIVATESELECTED(d->LIST));
  FILEDIALOG_UPDATE(root);
  EXPECT_EQ(d->FOLDER, base + "/sub");
  EXPECT_FALSE(TEXTBOX_CANUNDO(d->SEARCHBOX)) << "another folder's search starts afresh, with nothing to undo";
  // A place's activation goes there.
  ASSERT_TRUE(LISTBOX_SETSELECTEDINDEX(d->PLACESLIST, 0));
  ASSERT_TRUE(LISTBOX_ACTIVATESELECTED(d->PLACESLIST));
  FILEDIALOG_UPDATE(root);
  EXPECT_EQ(d->FOLDER, base);
  // Once the dialog has its answer, its update reads nothing more.
  d->RESULTSTATE = GUI_DIALOGCANCELLED;
  type(d->SEARCHBOX, "B.M");
  FILEDIALOG_UPDATE(root);
  EXPECT_EQ(d->SEARCHTEXT, "");
}

TEST_F(FileDialogLayout, DetailsLoadAFewRowsAFrame) {
  // Thirty files are well over one frame's share, so the count of 8 below is the limit and not the
  // end of the folder.
  for (int i = 0; i < 30; ++i) makeFile("f" + std::to_string(100 + i), "abc");
  ASSERT_NO_FATAL_FAILURE(create(base));
  int64_t loaded = 0;
  for (int64_t i = 0; i < d->ENTRYCOUNT; ++i) loaded += d->ENTRIES[i].DETAILSLOADED != 0;
  EXPECT_EQ(loaded, 0);
  FILEDIALOG_UPDATE(root);
  loaded = 0;
  for (int64_t i = 0; i < d->ENTRYCOUNT; ++i) loaded += d->ENTRIES[i].DETAILSLOADED != 0;
  EXPECT_EQ(loaded, 8);
  std::string first;
  // Row 0 is the parent folder, so row 1 is the first file. Its 3 bytes show as "3 B", which means
  // the row's text was renewed in the same update that loaded its details.
  ASSERT_TRUE(LISTBOX_GETITEM(d->LIST, 1, &first));
  EXPECT_NE(first.find("\t3 B\t"), std::string::npos) << first;
}

TEST_F(FileDialogLayout, ShortcutKeys) {
  makeFile(".hidden");
  makeFolder("sub");
  ASSERT_NO_FATAL_FAILURE(create(base));
  GUIFIXTUREFRAME();
  // The parent row and the folder; the hidden file is not counted until the first shortcut shows
  // it.
  EXPECT_EQ(LISTBOX_GETITEMCOUNT(d->LIST), 2);
  GUIFIXTUREKEYFRAME(SCANCODE_H, 1);
  EXPECT_NE(CHECKBOX_GETCHECKED(d->HIDDENCHECK), 0);
  EXPECT_EQ(LISTBOX_GETITEMCOUNT(d->LIST), 3) << "rebuilt in the same frame";
  const int64_t serial = d->LISTINGSERIAL;
  // The second argument holds the modifiers: 4 is Shift and 2 is Alt, as the messages here say,
  // and the letter shortcuts use 1.
  GUIFIXTUREKEYFRAME(SCANCODE_F5, 4);
  EXPECT_EQ(d->LISTINGSERIAL, serial) << "F5 with Shift does nothing";
  GUIFIXTUREKEYFRAME(SCANCODE_F5, 0);
  EXPECT_EQ(d->LISTINGSERIAL, serial + 1);
  GUIFIXTUREKEYFRAME(SCANCODE_LEFT, 2);
  EXPECT_EQ(d->FOLDER, base) << "Alt+Left at the history's start";
  GUIFIXTUREKEYFRAME(SCANCODE_UP, 2);
  EXPECT_EQ(d->FOLDER, FILEDIALOG_GETPARENTPATH(base));
  GUIFIXTUREKEYFRAME(SCANCODE_LEFT, 2);
  EXPECT_EQ(d->FOLDER, base);
  GUIFIXTUREKEYFRAME(SCANCODE_RIGHT, 2);
  EXPECT_EQ(d->FOLDER, FILEDIALOG_GETPARENTPATH(base));
  // Going back to the scratch folder makes the path box hold base again, which the selection
  // length below is compared with.
  GUIFIXTUREKEYFRAME(SCANCODE_LEFT, 2);
  GUIFIXTUREKEYFRAME(SCANCODE_L, 1);
  EXPECT_EQ(GUI_GETFOCUS(), d->PATHBOX);
  EXPECT_EQ(TEXTBOX_GETSELECTIONLENGTH(d->PATHBOX), static_cast<int64_t>(base.size()));
  GUIFIXTUREKEYFRAME(SCANCODE_F, 1);
  EXPECT_EQ(GUI_GETFOCUS(), d->SEARCHBOX);
  FILEDIALOG_ONCANCEL(d->CANCELBUTTON);
  GUIFIXTUREKEYFRAME(SCANCODE_F5, 0);
  // The five are one from the plain F5 and four from the folder changes: up, back, forward and
  // back. Alt+Left at the start of the history and the F5 after the cancel add nothing.
  EXPECT_EQ(d->LISTINGSERIAL, serial + 5) << "after a result the keys stop";
}

TEST_F(FileDialogLayout, SearchResultsGetTheirRowTextOnEveryLayout) {
  makeFile("needle.txt");
  ASSERT_NO_FATAL_FAILURE(create(base));
  type(d->SEARCHBOX, "needle");
  // Marking the typed text as already seen keeps it from being taken as a fresh edit, which would
  // start the search as you type over the results of the file search.
  d->SEARCHSERIAL = TEXTBOX_GETCHANGESERIAL(d->SEARCHBOX);
  FILEDIALOG_ONFINDFILES(d->FINDFILESBUTTON);
  resize(539);
  EXPECT_EQ(rows(), Rows{"needle.txt (" + base + ")"});
  // With the table back, the row carries further cells after tabs, so only the part before the
  // first tab is compared. A result's name cell keeps its folder in parentheses in both layouts.
  resize(720);
  EXPECT_EQ(rows()[0].substr(0, rows()[0].find('\t')), "needle.txt (" + base + ")");
  EXPECT_NE(rows()[0].find("\tTXT file\t"), std::string::npos);
}

}  // namespace
