// The input dialog: what creation refuses and defaults, where the options
// go, the answers by button and by Escape, and the readers' bounds.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "gui/core/button.h"
#include "gui/core/focus.h"
#include "gui/core/kinds.h"
#include "gui/dialogs/inputdialog.h"
#include "gui/textbox/textbox.h"
#include "gui/widgets/checkbox.h"
#include "gui/widgets/label.h"
#include "gui/widgets/standardkinds.h"
#include "gui/widgets/subwindow.h"
#include "platform/input.h"
#include "platform/scancodes.h"
#include "support/guifixture.h"
#include "support/headlessdisplay.h"

namespace {

class InputDialog : public HeadlessDisplayOn<> {
 protected:
  // Kinds are cleared before they are registered, so each test starts from the same set whatever
  // ran earlier. TearDown goes the other way: widgets go while their kinds and the display still
  // exist.
  void SetUp() override {
    HeadlessDisplayOn<>::SetUp();
    // A pointer or key another test left held would press into the dialog.
    INPUT_RESETFORTEST();
    OPENVIEW(1280, 720, 1280, 720);
    GUI_INIT();
    GUI_RESETFORTEST();
    GUI_CLEARKINDS();
    STANDARDWIDGETS_REGISTERKINDS();
    TEXTBOX_REGISTERKIND();
  }
  void TearDown() override {
    GUI_RESETFORTEST();
    GUI_CLEARKINDS();
    HeadlessDisplayOn<>::TearDown();
  }
  // The parameters are the parts that tests vary; the rest is fixed. The first prompt has spaces
  // around it and the first text has leading ones, to show which of them are kept. Option "One"
  // starts on, "Two" and "Three" start off.
  static WIDGET_STRUCT_* make(std::string_view prompt2, std::string_view accept = "", std::string_view alternate = "",
                              std::string_view title = "") {
    return INPUTDIALOG_CREATE("in", title, " Name ", "  keep spaces", prompt2, "second", "One", 1, "Two", 0, 5, 6,
                              accept, "Three", 0, alternate);
  }
  // The cast is unchecked, so pass only a widget that INPUTDIALOG_CREATE returned.
  static INPUTDIALOGDATA* record(WIDGET_STRUCT_* w) { return static_cast<INPUTDIALOGDATA*>(w->DATA); }
};

// A prompt of spaces alone counts as blank. The block count and the empty widget list show that
// the refusal leaves nothing allocated or linked.
TEST_F(InputDialog, ABlankFirstPromptCreatesNothing) {
  const int64_t blocks = GUI_LIVEBLOCKS();
  EXPECT_EQ(INPUTDIALOG_CREATE("in", "t", "   ", "", "", "", "", 0, "", 0, 0, 0, "", "", 0, ""), nullptr);
  EXPECT_EQ(GUI_LIVEBLOCKS(), blocks);
  EXPECT_EQ(WIDGET_LIST_HEAD, nullptr);
}

TEST_F(InputDialog, OptionsFollowTheFields) {
  struct Case { const char* prompt2; int64_t row; };
  // The second field takes 60 units of height, which moves the option row from 112 to 172. The
  // third option sits 28 below that row, at 140 or 200.
  const Case cases[] = {{"", 112}, {" Second ", 172}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.row);
    // Both rounds create a dialog named "in", so the first must be gone before the second is made.
    GUI_RESETFORTEST();
    WIDGET_STRUCT_* w = make(c.prompt2);
    ASSERT_NE(w, nullptr);
    const INPUTDIALOGDATA* d = record(w);
    EXPECT_EQ(d->OPTIONS[0]->X, 20);
    EXPECT_EQ(d->OPTIONS[0]->Y, c.row);
    EXPECT_EQ(d->OPTIONS[1]->X, 230);
    EXPECT_EQ(d->OPTIONS[1]->Y, c.row);
    EXPECT_EQ(d->OPTIONS[2]->Y, c.row + 28);
    EXPECT_EQ(d->FIELDS[1] != nullptr, *c.prompt2 != 0);
    // The fields by index, none past the two.
    EXPECT_EQ(INPUTDIALOG_GETFIELDWIDGET(w, 0), d->FIELDS[0]);
    EXPECT_EQ(INPUTDIALOG_GETFIELDWIDGET(w, 1), d->FIELDS[1]);
    EXPECT_EQ(INPUTDIALOG_GETFIELDWIDGET(w, 2), nullptr);
    EXPECT_EQ(INPUTDIALOG_GETFIELDWIDGET(w, -1), nullptr);
  }
}

TEST_F(InputDialog, DefaultsAndTheMissingAlternate) {
  // Accept caption, alternate caption and title are all spaces here, which counts as not given.
  // The first two then differ: accept falls back to "OK", while a blank alternate means no button
  // at all.
  WIDGET_STRUCT_* w = make("", "  ", "   ", "  ");
  ASSERT_NE(w, nullptr);
  const INPUTDIALOGDATA* d = record(w);
  EXPECT_EQ(BUTTON_GETTEXT(d->ACCEPTBUTTON), "OK");
  EXPECT_EQ(SUBWINDOW_GETTITLE(d->WINDOW), "Input");
  EXPECT_EQ(d->ALTERNATEBUTTON, nullptr);
  EXPECT_EQ(GUI_FINDWIDGET("in_alternate"), nullptr);
  for (int64_t i : {-1, 2, 3}) EXPECT_EQ(INPUTDIALOG_GETACTIONBUTTON(w, i), nullptr) << i;
  EXPECT_EQ(INPUTDIALOG_GETACTIONBUTTON(w, 0), d->ACCEPTBUTTON);
  EXPECT_EQ(INPUTDIALOG_GETACTIONBUTTON(w, 1), d->CANCELBUTTON);
  EXPECT_EQ(INPUTDIALOG_GETTEXT(w, 0), "  keep spaces") << "initial texts keep their spaces";
  // The text "second" was passed at creation, but without a second prompt there is no field to
  // hold it. The reader then answers with an empty string, as it does for an index out of range.
  EXPECT_EQ(INPUTDIALOG_GETTEXT(w, 1), "");
  EXPECT_EQ(INPUTDIALOG_GETTEXT(w, 2), "");
  EXPECT_EQ(INPUTDIALOG_GETTEXT(w, -1), "");
  EXPECT_TRUE(INPUTDIALOG_GETOPTION(w, 0));
  EXPECT_FALSE(INPUTDIALOG_GETOPTION(w, 1));
  EXPECT_FALSE(INPUTDIALOG_GETOPTION(w, 3));
  EXPECT_FALSE(INPUTDIALOG_GETOPTION(w, -1));
  // Creation itself gives the first field the focus, so the user can type at once.
  EXPECT_EQ(GUI_GETFOCUS(), d->FIELDS[0]);
  EXPECT_TRUE(INPUTDIALOG_SETCOLORS(w, 0xFF000000, 0xFFFFFFFF));
}

// The colours reach every part a player sees: the window, both prompts and
// both fields (the second as well as the first), the status line, the options
// and the buttons.
TEST_F(InputDialog, ColoursReachEveryPart) {
  // The second prompt and the alternate caption are given so that the optional parts exist and can
  // be checked too.
  WIDGET_STRUCT_* w = make(" Second ", "Go", "Other");
  ASSERT_NE(w, nullptr);
  const INPUTDIALOGDATA* d = record(w);
  ASSERT_NE(d->FIELDS[1], nullptr);
  ASSERT_NE(d->ALTERNATEBUTTON, nullptr);
  // The two colours differ in every channel but alpha, so a swapped pair would show.
  constexpr uint32_t text = 0xFF102030u, background = 0xFFA0B0C0u;
  ASSERT_TRUE(INPUTDIALOG_SETCOLORS(w, text, background));
  uint32_t a = 0, b = 0;
  ASSERT_TRUE(SUBWINDOW_GETCLIENTCOLOR(d->WINDOW, &a));
  EXPECT_EQ(a, background);
  // The title getter hands back the background first and the text colour second.
  ASSERT_TRUE(SUBWINDOW_GETTITLECOLORS(d->WINDOW, &a, &b));
  EXPECT_EQ(a, background);
  EXPECT_EQ(b, text);
  for (int64_t i = 0; i < 2; ++i) {
    SCOPED_TRACE(testing::Message() << "prompt and field " << i);
    ASSERT_TRUE(LABEL_GETTEXTCOLOR(d->PROMPTLABELS[i], &a));
    ASSERT_TRUE(LABEL_GETBACKGROUNDCOLOR(d->PROMPTLABELS[i], &b));
    EXPECT_EQ(a, text);
    EXPECT_EQ(b, background);
    ASSERT_TRUE(TEXTBOX_GETFOREGROUNDCOLOR(d->FIELDS[i], &a));
    ASSERT_TRUE(TEXTBOX_GETBACKGROUNDCOLOR(d->FIELDS[i], &b));
    EXPECT_EQ(a, text);
    EXPECT_EQ(b, background);
  }
  ASSERT_TRUE(LABEL_GETTEXTCOLOR(d->STATUSLABEL, &a));
  ASSERT_TRUE(LABEL_GETBACKGROUNDCOLOR(d->STATUSLABEL, &b));
  EXPECT_EQ(a, text) << "the status line";
  EXPECT_EQ(b, background) << "the status line";
  for (WIDGET_STRUCT_* o : d->OPTIONS) {
    ASSERT_NE(o, nullptr);
    SCOPED_TRACE(CHECKBOX_GETTEXT(o));
    ASSERT_TRUE(CHECKBOX_GETFOREGROUNDCOLOR(o, &a));
    ASSERT_TRUE(CHECKBOX_GETBACKGROUNDCOLOR(o, &b));
    EXPECT_EQ(a, text);
    EXPECT_EQ(b, background);
  }
  for (WIDGET_STRUCT_* button : {d->ACCEPTBUTTON, d->ALTERNATEBUTTON, d->CANCELBUTTON}) {
    SCOPED_TRACE(BUTTON_GETTEXT(button));
    ASSERT_TRUE(BUTTON_GETBACKGROUNDCOLOR(button, &b));
    EXPECT_EQ(b, background);
  }
}

TEST_F(InputDialog, AMissingThirdOptionReadsFalse) {
  // An empty caption leaves its option out. The third one is passed with a starting state of 1,
  // yet must read false because no checkbox exists to hold it.
  WIDGET_STRUCT_* w = INPUTDIALOG_CREATE("in", "", "P", "", "", "", "", 0, "B", 1, 0, 0, "Go", "", 1, "Skip");
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(record(w)->OPTIONS[0], nullptr);
  EXPECT_EQ(record(w)->OPTIONS[1]->X, 230) << "an option keeps its place without the one before";
  EXPECT_FALSE(INPUTDIALOG_GETOPTION(w, 2));
  EXPECT_TRUE(INPUTDIALOG_GETOPTION(w, 1));
  EXPECT_EQ(BUTTON_GETTEXT(record(w)->ALTERNATEBUTTON), "Skip");
  // The three buttons side by side, 84 x 30 each, 10 apart.
  const auto rect = [](const WIDGET_STRUCT_* b) { return std::vector<int64_t>{b->X, b->Y, b->WIDTH, b->HEIGHT}; };
  // Each x is the one before plus 84 of width and 10 of gap: 166, 260, 354.
  EXPECT_EQ(rect(record(w)->ALTERNATEBUTTON), (std::vector<int64_t>{166, 238, 84, 30}));
  EXPECT_EQ(rect(record(w)->ACCEPTBUTTON), (std::vector<int64_t>{260, 238, 84, 30}));
  EXPECT_EQ(rect(record(w)->CANCELBUTTON), (std::vector<int64_t>{354, 238, 84, 30}));
  // The status line sits empty under the buttons, inside the window.
  const WIDGET_STRUCT_* status = record(w)->STATUSLABEL;
  ASSERT_NE(status, nullptr);
  EXPECT_EQ(LABEL_GETTEXT(status), "");
  EXPECT_EQ(status->PARENT, record(w)->WINDOW);
  // The buttons end at 238 + 30 = 268, so the status line starts 6 below them.
  EXPECT_EQ(status->Y, 274);
  EXPECT_EQ(record(w)->WINDOW->HEIGHT, 326);
  // The handlers are called directly with the button, as a click would do, and have to find the
  // dialog from it. A second answer overwrites the first.
  INPUTDIALOG_ONALTERNATE(record(w)->ALTERNATEBUTTON);
  EXPECT_EQ(INPUTDIALOG_GETRESULTSTATE(w), GUI_DIALOGALTERNATE);
  INPUTDIALOG_ONACCEPT(record(w)->ACCEPTBUTTON);
  EXPECT_EQ(INPUTDIALOG_GETRESULTSTATE(w), GUI_DIALOGACCEPTED) << "the last answer wins";
}

TEST_F(InputDialog, EscapeCancelsAndEnterDoesNotAccept) {
  WIDGET_STRUCT_* w = make("Second");
  ASSERT_NE(w, nullptr);
  GUIFIXTUREFRAME();
  ASSERT_EQ(GUI_GETFOCUS(), record(w)->FIELDS[0]);
  // The texts are kept from before the key presses, so a line break added by Enter in either field
  // would show.
  const std::string first = INPUTDIALOG_GETTEXT(w, 0), second = INPUTDIALOG_GETTEXT(w, 1);
  GUIFIXTUREKEYFRAME(SCANCODE_ENTER);
  EXPECT_EQ(INPUTDIALOG_GETRESULTSTATE(w), GUI_DIALOGOPEN);
  GUI_SETFOCUS(record(w)->FIELDS[1]);
  GUIFIXTUREKEYFRAME(SCANCODE_ENTER);
  EXPECT_EQ(INPUTDIALOG_GETRESULTSTATE(w), GUI_DIALOGOPEN);
  EXPECT_EQ(INPUTDIALOG_GETTEXT(w, 0), first) << "each field is one line: Enter adds no line break";
  EXPECT_EQ(INPUTDIALOG_GETTEXT(w, 1), second);
  GUIFIXTUREKEYFRAME(SCANCODE_ESCAPE);
  EXPECT_EQ(INPUTDIALOG_GETRESULTSTATE(w), GUI_DIALOGCANCELLED);
  // Cancelling records the answer but leaves the dialog and its texts readable.
  EXPECT_EQ(INPUTDIALOG_GETTEXT(w, 1), "second");
}

TEST_F(InputDialog, OtherWidgetsAreRefused) {
  WIDGET_STRUCT_* box = TEXTBOX_CREATE("box", "text", 0, 0, 100, 20, 0, 0, 0);
  ASSERT_NE(box, nullptr);
  GUI_ADDWIDGET(box);
  // The bytes an input dialog's record would cover stay as they were.
  std::vector<unsigned char> before(sizeof(INPUTDIALOGDATA));
  std::memcpy(before.data(), box->DATA, before.size());
  // A refused widget reads as open, the same value an unanswered dialog gives.
  EXPECT_EQ(INPUTDIALOG_GETRESULTSTATE(box), GUI_DIALOGOPEN);
  EXPECT_EQ(INPUTDIALOG_GETTEXT(box, 0), "");
  EXPECT_FALSE(INPUTDIALOG_GETOPTION(box, 0));
  EXPECT_FALSE(INPUTDIALOG_SETCOLORS(box, 0, 0));
  EXPECT_EQ(INPUTDIALOG_GETFIELDWIDGET(box, 0), nullptr);
  // The handlers return nothing, so the byte comparison at the end is what shows that they wrote
  // no answer into the text box's record.
  INPUTDIALOG_ONACCEPT(box);
  INPUTDIALOG_ONCANCEL(box);
  EXPECT_EQ(TEXTBOX_GETTEXT(box), "text");
  EXPECT_EQ(std::memcmp(before.data(), box->DATA, before.size()), 0);
}

int64_t inputAllowed = 0;
// Allows the first inputAllowed calls and refuses each one after. With 2 it answers true, true,
// false; the counter then goes on below zero and the answer stays false.
bool inputAllowSome() { return inputAllowed-- > 0; }

TEST_F(InputDialog, AllOrNothingAndAFullModalStack) {
  const int64_t blocks = GUI_LIVEBLOCKS();
  WIDGET_STRUCT_* made = nullptr;
  // Each round allows one more allocation than the last, so creation fails at each of its
  // allocations in turn until one round succeeds. The bound of 500 ends the loop if none does, and
  // the assertion after it then fails.
  for (int64_t n = 0; !made && n < 500; ++n) {
    inputAllowed = n;
    GUI_SETALLOCATIONHOOK(inputAllowSome);
    made = make("Second", "", "Alt");
    // The hook comes off before the assertions, since a failing one leaves the test at once and
    // would keep the hook installed.
    GUI_SETALLOCATIONHOOK(nullptr);
    if (!made) {
      ASSERT_EQ(GUI_LIVEBLOCKS(), blocks) << n;
      ASSERT_EQ(WIDGET_LIST_HEAD, nullptr) << n;
    }
  }
  ASSERT_NE(made, nullptr);
  EXPECT_TRUE(GUI_REMOVEWIDGETPTR(made));
  EXPECT_EQ(GUI_LIVEBLOCKS(), blocks);
  // Fills every modal slot, so the dialog's own request must fail when the rest of it could be
  // built.
  for (int64_t i = 0; i < GUI_MODALROOTCAPACITY; ++i) {
    WIDGET_STRUCT_* w = GUI_CREATENAMEDWIDGET("m" + std::to_string(i), 0, 0, 1, 1);
    GUI_ADDWIDGET(w);
    ASSERT_TRUE(GUI_TRYSETMODALROOT(w));
  }
  // The filler widgets hold blocks of their own, so the count is taken again before the refused
  // creation.
  const int64_t full = GUI_LIVEBLOCKS();
  EXPECT_EQ(make(""), nullptr);
  EXPECT_EQ(GUI_LIVEBLOCKS(), full);
  EXPECT_EQ(GUI_FINDWIDGET("in_window"), nullptr);
}

}  // namespace
