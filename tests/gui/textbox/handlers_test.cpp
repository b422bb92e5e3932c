// The hook setters of the text box and what each installed hook changes,
// by scripted frames through the GUI core's passes where keys are involved.
#include <cstring>
#include <string>
#include <vector>

#include "gui/core/focus.h"
#include "gui/widgets/label.h"
#include "platform/input.h"
#include "support/drawlog.h"
#include "textboxframes.h"

namespace {

using TextBoxHandlersTest = TextBoxFrameFixture;

// Hooks that only count their calls.
int64_t CALLS = 0;
void handlersKeyHook(WIDGET_STRUCT_*, int64_t&, int64_t&) { ++CALLS; }
void handlersPressHook(WIDGET_STRUCT_*, int64_t&) { ++CALLS; }
int64_t eventHook(WIDGET_STRUCT_*, int64_t, int64_t) { return 0; }
void typedHook(WIDGET_STRUCT_*, std::string_view) {}
int64_t keyOverride(WIDGET_STRUCT_*, int64_t) { return 0; }
void pointerHook(WIDGET_STRUCT_*, int64_t, int64_t) {}
void handlersLineHook(WIDGET_STRUCT_*, int64_t, int64_t) {}
// -1 leaves the character as it is in the text.
int64_t displayHook(std::string_view, int64_t, int64_t&) { return -1; }
uint32_t colourHook(std::string_view, int64_t, int64_t&) { return 0; }
int64_t handlersStyleHook(std::string_view, int64_t, int64_t&, TEXTBOXTEXTSTYLE&) { return 0; }
int64_t indicatorHook(WIDGET_STRUCT_*, int64_t, uint32_t&, int64_t&, int64_t&) { return 0; }
uint32_t markerHook(WIDGET_STRUCT_*, int64_t, int64_t) { return 0; }
int64_t markerStyleHook(WIDGET_STRUCT_*, int64_t, int64_t, uint32_t&, uint32_t&) { return 0; }
int64_t foldHook(WIDGET_STRUCT_*, int64_t, int64_t) { return 1; }
int64_t visibleHook(WIDGET_STRUCT_*, int64_t, int64_t) { return 1; }
int64_t renderStateHook(WIDGET_STRUCT_*, int64_t, int64_t&, int64_t&) { return 0; }
std::string stateHook(WIDGET_STRUCT_*) { return "s"; }

// Each setter fills its own slot, a null hook empties it, and no other slot moves.
TEST_F(TextBoxHandlersTest, EachSetterFillsItsOwnSlot) {
  using SLOT = TEXTBOXHANDLER TEXTBOXDATA::*;
  // The hooks have different signatures, so each setter is wrapped in a lambda without captures
  // that takes only a switch for hook or null. The slot is a pointer to member because each case
  // works on a new record.
  struct Case { const char* what; void (*install)(WIDGET_STRUCT_*, bool); SLOT slot; };
  const Case cases[] = {
      {"key down", [](WIDGET_STRUCT_* w, bool on) { EXPECT_TRUE(TEXTBOX_SETKEYDOWNHANDLER(w, on ? handlersKeyHook : nullptr)); },
       &TEXTBOXDATA::KEYDOWNHANDLER},
      {"key press", [](WIDGET_STRUCT_* w, bool on) { EXPECT_TRUE(TEXTBOX_SETKEYPRESSHANDLER(w, on ? handlersPressHook : nullptr)); },
       &TEXTBOXDATA::KEYPRESSHANDLER},
      {"key up", [](WIDGET_STRUCT_* w, bool on) { EXPECT_TRUE(TEXTBOX_SETKEYUPHANDLER(w, on ? handlersKeyHook : nullptr)); },
       &TEXTBOXDATA::KEYUPHANDLER},
      {"key event", [](WIDGET_STRUCT_* w, bool on) { TEXTBOX_SETKEYEVENTHANDLER(w, on ? eventHook : nullptr); },
       &TEXTBOXDATA::KEYEVENTHANDLER},
      {"typed text", [](WIDGET_STRUCT_* w, bool on) { TEXTBOX_SETTYPEDTEXTHANDLER(w, on ? typedHook : nullptr); },
       &TEXTBOXDATA::TYPEDTEXTHANDLER},
      {"navigation",
       [](WIDGET_STRUCT_* w, bool on) { TEXTBOX_SETNAVIGATIONHANDLER(w, on ? keyOverride : nullptr); },
       &TEXTBOXDATA::NAVIGATIONHANDLER},
      {"control shortcut",
       [](WIDGET_STRUCT_* w, bool on) { TEXTBOX_SETCONTROLSHORTCUTHANDLER(w, on ? keyOverride : nullptr); },
       &TEXTBOXDATA::CONTROLSHORTCUTHANDLER},
      {"context menu",
       [](WIDGET_STRUCT_* w, bool on) { TEXTBOX_SETCONTEXTMENUHANDLER(w, on ? pointerHook : nullptr); },
       &TEXTBOXDATA::CONTEXTMENUHANDLER},
      {"gutter click",
       [](WIDGET_STRUCT_* w, bool on) { TEXTBOX_SETGUTTERCLICKHANDLER(w, on ? handlersLineHook : nullptr); },
       &TEXTBOXDATA::GUTTERCLICKHANDLER},
      {"text colour",
       [](WIDGET_STRUCT_* w, bool on) { TEXTBOX_SETTEXTCOLORHANDLER(w, on ? colourHook : nullptr); },
       &TEXTBOXDATA::TEXTCOLORHANDLER},
      {"text style", [](WIDGET_STRUCT_* w, bool on) { TEXTBOX_SETTEXTSTYLEHANDLER(w, on ? handlersStyleHook : nullptr); },
       &TEXTBOXDATA::TEXTSTYLEHANDLER},
      {"text indicator",
       [](WIDGET_STRUCT_* w, bool on) { TEXTBOX_SETTEXTINDICATORHANDLER(w, on ? indicatorHook : nullptr); },
       &TEXTBOXDATA::TEXTINDICATORHANDLER},
      {"gutter marker",
       [](WIDGET_STRUCT_* w, bool on) { TEXTBOX_SETGUTTERMARKERHANDLER(w, on ? markerHook : nullptr); },
       &TEXTBOXDATA::GUTTERMARKERHANDLER},
      {"gutter marker style",
       [](WIDGET_STRUCT_* w, bool on) { TEXTBOX_SETGUTTERMARKERSTYLEHANDLER(w, on ? markerStyleHook : nullptr); },
       &TEXTBOXDATA::GUTTERMARKERSTYLEHANDLER},
      {"render state",
       [](WIDGET_STRUCT_* w, bool on) { TEXTBOX_SETRENDERSTATEHANDLER(w, on ? renderStateHook : nullptr); },
       &TEXTBOXDATA::RENDERSTATEHANDLER},
  };
  // Holds the slots of the cases plus the two fold slots, which one setter fills together and
  // which are therefore checked apart below. A new slot of this kind has to be added here, or a
  // setter that disturbs it goes unnoticed.
  const SLOT all[] = {&TEXTBOXDATA::KEYDOWNHANDLER,       &TEXTBOXDATA::KEYPRESSHANDLER,
                      &TEXTBOXDATA::KEYUPHANDLER,         &TEXTBOXDATA::KEYEVENTHANDLER,
                      &TEXTBOXDATA::TYPEDTEXTHANDLER,     &TEXTBOXDATA::NAVIGATIONHANDLER,
                      &TEXTBOXDATA::CONTROLSHORTCUTHANDLER, &TEXTBOXDATA::CONTEXTMENUHANDLER,
                      &TEXTBOXDATA::GUTTERCLICKHANDLER,   &TEXTBOXDATA::TEXTCOLORHANDLER,
                      &TEXTBOXDATA::TEXTSTYLEHANDLER,     &TEXTBOXDATA::TEXTINDICATORHANDLER,
                      &TEXTBOXDATA::GUTTERMARKERHANDLER,  &TEXTBOXDATA::GUTTERMARKERSTYLEHANDLER,
                      &TEXTBOXDATA::FOLDHANDLER,          &TEXTBOXDATA::FOLDCLICKHANDLER,
                      &TEXTBOXDATA::RENDERSTATEHANDLER};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A new box for each case, so that a slot left filled by one setter cannot show up in the
    // next.
    MAKE("abc");
    c.install(W, true);
    // Compares both ways: the case's own slot has to be filled and each other slot in the list has
    // to stay empty.
    for (SLOT s : all) EXPECT_EQ(D->*s != nullptr, s == c.slot);
    c.install(W, false);
    for (SLOT s : all) EXPECT_EQ(D->*s, nullptr);
  }
  MAKE("abc");
  TEXTBOX_SETFOLDGUTTER(W, 20, foldHook, handlersLineHook);
  EXPECT_NE(D->FOLDHANDLER, nullptr);
  EXPECT_NE(D->FOLDCLICKHANDLER, nullptr);
  TEXTBOX_SETFOLDCOLORS(W, 1, 2, 3);
  // Puts each colour on its own decimal place: 1 + 20 + 300 = 321. Swapping the first two would
  // give 312.
  EXPECT_EQ(D->FOLDCOLOR1 + D->FOLDCOLOR2 * 10 + D->FOLDCOLOR3 * 100, 321u);
  TEXTBOX_SETLINEVISIBILITYHANDLER(W, visibleHook);
  // These slots are compared with the hook itself, not merely with null.
  EXPECT_EQ(D->LINEVISIBILITYHANDLER, visibleHook);
  TEXTBOX_SETTEXTDISPLAYHANDLER(W, displayHook);
  EXPECT_EQ(D->TEXTDISPLAYHANDLER, displayHook);
  // Marked as measured by hand first, so that the 0 below can only come from the setter.
  D->METRICSVALID = -1;
  TEXTBOX_SETMETRICSSTATEHANDLER(W, stateHook);
  EXPECT_EQ(D->METRICSSTATEHANDLER, stateHook);
  EXPECT_EQ(D->METRICSVALID, 0) << "the next pass measures afresh";
}

TEST_F(TextBoxHandlersTest, OneMarkerHookAtATime) {
  MAKE("a");
  TEXTBOX_SETGUTTERMARKERHANDLER(W, markerHook);
  TEXTBOX_SETGUTTERMARKERSTYLEHANDLER(W, markerStyleHook);
  // Setting either marker hook empties the other's slot, so the painter never has two answers for
  // one line. The second half checks the same in the other direction.
  EXPECT_EQ(D->GUTTERMARKERHANDLER, nullptr);
  EXPECT_NE(D->GUTTERMARKERSTYLEHANDLER, nullptr);
  TEXTBOX_SETGUTTERMARKERHANDLER(W, markerHook);
  EXPECT_NE(D->GUTTERMARKERHANDLER, nullptr);
  EXPECT_EQ(D->GUTTERMARKERSTYLEHANDLER, nullptr);
}

TEST_F(TextBoxHandlersTest, KeyDownHookOnAWidgetThatIsNoTextBox) {
  MAKE("a");
  // Kept so that the box can have its record back once the setters have been tried without one.
  void* record = W->DATA;
  W->DATA = nullptr;
  EXPECT_FALSE(TEXTBOX_SETKEYDOWNHANDLER(W, handlersKeyHook)) << "no record";
  EXPECT_FALSE(TEXTBOX_SETKEYPRESSHANDLER(W, handlersPressHook));
  EXPECT_FALSE(TEXTBOX_SETKEYUPHANDLER(W, handlersKeyHook));
  W->DATA = record;
  EXPECT_FALSE(TEXTBOX_SETKEYDOWNHANDLER(nullptr, handlersKeyHook));
  // A label does have a record, so a setter that only tested DATA for null would go on and write
  // text box fields into it.
  WIDGET_STRUCT_* label = LABEL_CREATE("label", "caption", 0, 0, 0xFF000000u, 0);
  ASSERT_NE(label, nullptr);
  std::vector<unsigned char> before(sizeof(LABELDATA));
  // Most of the setters tried on the label return nothing, so a copy of the record's bytes is the
  // way to see that they left it alone.
  std::memcpy(before.data(), label->DATA, sizeof(LABELDATA));
  EXPECT_FALSE(TEXTBOX_SETKEYDOWNHANDLER(label, handlersKeyHook));
  EXPECT_FALSE(TEXTBOX_SETKEYUPHANDLER(label, handlersKeyHook));
  TEXTBOX_SETTEXTDISPLAYHANDLER(label, displayHook);
  TEXTBOX_SETFOLDGUTTER(label, 50, foldHook, nullptr);
  TEXTBOX_SETMETRICSSTATEHANDLER(label, stateHook);
  TEXTBOX_SETGUTTERMARKERHANDLER(label, markerHook);
  EXPECT_EQ(std::memcmp(before.data(), label->DATA, sizeof(LABELDATA)), 0) << "the label's record is untouched";
  // The label was never added to the registry, so it is freed here by hand.
  STANDARDWIDGETS_DISPOSE(label);
}

TEST_F(TextBoxHandlersTest, FoldGutterWidth) {
  struct Case { int64_t numbers; int64_t width; int64_t stored; };
  // The gutter has to leave 24 pixels of the 100-pixel box: 100 - 24 = 76. With line numbers on,
  // their 19 pixels go as well, leaving 57. Negative widths become 0, and a width that fits, such
  // as 30, is kept.
  const Case cases[] = {{0, 100, 76}, {0, -5, 0}, {0, 30, 30}, {-1, 100, 100 - 19 - 24}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.width);
    MAKE("a\nb", -1, 0, 100);
    EXPECT_TRUE(TEXTBOX_SETLINENUMBERS(W, c.numbers));
    // Cleared because making the box or turning numbers on may have set it already; the -1 below
    // then belongs to the fold setter.
    D->LAYOUTDIRTY = 0;
    TEXTBOX_SETFOLDGUTTER(W, c.width, foldHook, nullptr);
    EXPECT_EQ(D->FOLDGUTTERWIDTH, c.stored);
    EXPECT_EQ(D->LAYOUTDIRTY, -1);
  }
  // width 0: no fold boxes
  MAKE("a\nb", -1, 0, 100);
  // The hook answers 1 for each line, so it is the width of 0 alone that keeps the boxes away.
  TEXTBOX_SETFOLDGUTTER(W, -5, foldHook, nullptr);
  TEXTBOX_SETFOLDCOLORS(W, 0xFF000001u, 0xFF000002u, 0xFF000003u);
  DRAWRECORD_START();
  TEXTBOX_RENDER(W);
  DRAWRECORD_STOP();
  // The third colour fills the fold boxes and the first fills the column, so neither part of the
  // gutter was painted.
  EXPECT_TRUE(DRAWLOGFILLS(DRAWRECORD_LOG(), 0xFF000003u).empty());
  EXPECT_TRUE(DRAWLOGFILLS(DRAWRECORD_LOG(), 0xFF000001u).empty());
}

// Answers the character code to show, or -1 to keep the one in the text: 'a' is 97 and 97 - 32 =
// 65 is 'A'. Digits and capitals fall outside the range and stay.
int64_t upperHook(std::string_view line, int64_t index, int64_t&) {
  const char c = line[static_cast<size_t>(index)];
  return c >= 'a' && c <= 'z' ? c - 32 : -1;
}

TEST_F(TextBoxHandlersTest, DisplayHookAndItsCache) {
  MAKE("ab\ncd");
  TEXTBOX_SETTEXTDISPLAYHANDLER(W, displayHook);
  EXPECT_EQ(TEXTBOX_VISUALTEXT(D), "ab\ncd") << "answering -1 everywhere shows the text";
  TEXTBOX_SETTEXTDISPLAYHANDLER(W, upperHook);
  EXPECT_EQ(TEXTBOX_VISUALTEXT(D), "AB\nCD");
  // The next check depends on this: only with a valid cached display can a setter that forgets to
  // drop it be caught still showing "AB" and "CD".
  ASSERT_NE(D->DISPLAYTEXTVALID, 0) << "cached";
  TEXTBOX_SETTEXTDISPLAYHANDLER(W, displayHook);
  EXPECT_EQ(TEXTBOX_VISUALTEXT(D), "ab\ncd") << "rebuilt with the new hook, not the cached display";
  TEXTBOX_SETTEXTDISPLAYHANDLER(W, nullptr);
  EXPECT_EQ(TEXTBOX_VISUALTEXT(D), "ab\ncd");
  // Without a hook the text itself is shown, and no separate display copy is kept.
  EXPECT_EQ(D->DISPLAYTEXTLENGTH, 0);
}

int64_t HIDDENLINE = 1;
std::string STATE = "one";
// Answers 0 for the hidden line; HIDDENLINE counts from 0, so -1 hides none.
int64_t hideHook(WIDGET_STRUCT_*, int64_t line, int64_t) { return line == HIDDENLINE ? 0 : 1; }
std::string stateOf(WIDGET_STRUCT_*) { return STATE; }

TEST_F(TextBoxHandlersTest, MetricsStateKeepsTheMetricsUntilItChanges) {
  MAKE("a\nb\nc");
  // Both globals are set again here because their starting values may have been changed by an
  // earlier run.
  HIDDENLINE = 1;
  STATE = "one";
  TEXTBOX_SETLINEVISIBILITYHANDLER(W, hideHook);
  TEXTBOX_SETMETRICSSTATEHANDLER(W, stateOf);
  TEXTBOX_UPDATESCROLLMETRICS(W, D);
  // Three lines less the hidden one.
  EXPECT_EQ(D->VISUALLINECOUNT, 2);
  HIDDENLINE = -1;  // nothing hidden now, but the string says nothing changed
  TEXTBOX_UPDATESCROLLMETRICS(W, D);
  // The state string stands for whatever the visibility hook depends on. While it is the same the
  // hook's new answers have no effect, so an owner has to change the string along with them.
  EXPECT_EQ(D->VISUALLINECOUNT, 2) << "the old metrics stay";
  STATE = "two";
  TEXTBOX_UPDATESCROLLMETRICS(W, D);
  EXPECT_EQ(D->VISUALLINECOUNT, 3);
  HIDDENLINE = 1;
}

// An answer other than 0 takes the key away from the box; 28 is the scancode of Enter.
int64_t takeEnter(WIDGET_STRUCT_*, int64_t scancode) { return scancode == 28 ? -1 : 0; }

TEST_F(TextBoxHandlersTest, NavigationHookTakesEnter) {
  PLACE("", -1);
  TYPE("ab");
  TEXTBOX_SETNAVIGATIONHANDLER(W, takeEnter);
  KEY(SCANCODE_ENTER);
  EXPECT_EQ(TEXT(), "ab") << "no line break";
  TEXTBOX_SETNAVIGATIONHANDLER(W, nullptr);
  KEY(SCANCODE_ENTER);
  // The same key breaks the line again once the hook is gone, so it was the hook that held it back
  // before.
  EXPECT_EQ(TEXT(), "ab\n");
}

std::vector<std::pair<int64_t, int64_t>> MENUASKED;
void menuHook(WIDGET_STRUCT_*, int64_t x, int64_t y) { MENUASKED.push_back({x, y}); }

TEST_F(TextBoxHandlersTest, ContextMenuHookKeepsTheSharedMenuAway) {
  MAKE("abc");
  // The pointer is shared between boxes, so it has to start out null for the check after the
  // clicks to say anything about this one.
  TEXTBOX_CONTEXT_MENU = nullptr;  // the registry was emptied for this test
  MENUASKED.clear();
  TEXTBOX_SETCONTEXTMENUHANDLER(W, menuHook);
  for (int64_t x : {20, 30}) {
    // A press of button 2 followed by a release. The release makes the next press count as a new
    // one, so two clicks give two entries.
    TEXTBOX_HANDLEMOUSEINPUT(W, D, x, 8, 2);
    TEXTBOX_HANDLEMOUSEINPUT(W, D, x, 8, 0);
  }
  EXPECT_EQ(TEXTBOX_CONTEXT_MENU, nullptr) << "never made by this box";
  EXPECT_EQ(MENUASKED, (std::vector<std::pair<int64_t, int64_t>>{{20, 8}, {30, 8}}));
  TEXTBOX_SETCONTEXTMENUHANDLER(W, nullptr);
  // The loop ended with a release, so this is again a new press, now with no hook to take it.
  TEXTBOX_HANDLEMOUSEINPUT(W, D, 20, 8, 2);
  EXPECT_NE(TEXTBOX_CONTEXT_MENU, nullptr) << "without the hook the shared menu opens";
}

std::vector<std::pair<int64_t, int64_t>> GUTTERASKED;
void gutterHook(WIDGET_STRUCT_*, int64_t line, int64_t linestart) { GUTTERASKED.push_back({line, linestart}); }

TEST_F(TextBoxHandlersTest, GutterClickHook) {
  MAKE("ab\ncd\nef");
  EXPECT_TRUE(TEXTBOX_SETLINENUMBERS(W, -1));
  // Works out the gutter width and the rows before the click, which is judged by both.
  TEXTBOX_UPDATESCROLLMETRICS(W, D);
  GUTTERASKED.clear();
  TEXTBOX_SETGUTTERCLICKHANDLER(W, gutterHook);
  const int64_t caret = D->CARET;
  TEXTBOX_HANDLEMOUSEINPUT(W, D, W->ABSX + 5, W->ABSY + 5 + 14 + 3, 1);
  TEXTBOX_HANDLEMOUSEINPUT(W, D, W->ABSX + 5, W->ABSY + 5 + 14 + 3, 0);
  // One entry for press and release together, so the release does not call the hook again.
  EXPECT_EQ(GUTTERASKED, (std::vector<std::pair<int64_t, int64_t>>{{1, 3}}));
  EXPECT_EQ(D->CARET, caret) << "the press does not move the caret";
}

std::string TYPED;
// The bar closes each call, so "ab|c|" tells two calls from one call with "abc".
void recordTyped(WIDGET_STRUCT_*, std::string_view text) { TYPED += std::string(text) + "|"; }
std::vector<int64_t> RELEASED;
void recordRelease(WIDGET_STRUCT_*, int64_t& scancode, int64_t&) { RELEASED.push_back(scancode); }

TEST_F(TextBoxHandlersTest, TypedTextAndKeyUpHooks) {
  PLACE("", -1);
  TYPED.clear();
  RELEASED.clear();
  TEXTBOX_SETTYPEDTEXTHANDLER(W, recordTyped);
  ASSERT_TRUE(TEXTBOX_SETKEYUPHANDLER(W, recordRelease));
  TYPE("ab");
  TYPE("c");
  EXPECT_EQ(TYPED, "ab|c|");
  // A release is seen as a change between two frames: the first runs with the key down, the second
  // with it up.
  INPUT_MOCKKEY(SCANCODE_A, 1);
  INPUT_MOCKKEYPRESS(SCANCODE_A, 0);
  GUIFIXTUREFRAME();
  INPUT_MOCKKEY(SCANCODE_A, 0);
  GUIFIXTUREFRAME();
  // Just the one release, of scancode 30. The log was not cleared after the TYPE calls, so these
  // reported none.
  EXPECT_EQ(RELEASED, (std::vector<int64_t>{30}));
}

// The file dialog's hook on its fields: a plain Enter runs the field's action
// and the box does nothing more with the key.
int64_t ACTIONS = 0;
// Answers 1 to keep the key from the box and 0 to let it through. Any modifier makes it another
// key for this hook, so both values are tested.
int64_t dialogEnter(WIDGET_STRUCT_*, int64_t scancode, int64_t modifiers) {
  if (scancode != 28 || modifiers != 0) return 0;
  ++ACTIONS;
  return 1;
}

TEST_F(TextBoxHandlersTest, FileDialogTakesAPlainEnter) {
  PLACE("", 0);
  ACTIONS = 0;
  TEXTBOX_SETKEYEVENTHANDLER(W, dialogEnter);
  TYPE("save1");
  KEY(SCANCODE_ENTER);
  EXPECT_EQ(ACTIONS, 1);
  // ACTIVE is -1 while the field takes keys, and the box's own Enter would set it to 0, as the
  // last check shows.
  EXPECT_EQ(D->ACTIVE, -1) << "the field keeps taking keys: its own Enter did not run";
  TYPE("x");
  EXPECT_EQ(TEXT(), "save1x");
  // Shift is given both as a held key and as a modifier of the Enter, so the two sources agree. It
  // is let go afterwards so that it is not still held in later input.
  INPUT_MOCKKEY(SCANCODE_LEFTSHIFT, 1);
  KEY(SCANCODE_ENTER, KEYMODIFIER_SHIFT);
  INPUT_MOCKKEY(SCANCODE_LEFTSHIFT, 0);
  EXPECT_EQ(ACTIONS, 1) << "Shift+Enter is not the dialog's";
  // The hook answered 0 this time, so the key went on to the box. This also proves that the
  // earlier -1 was the hook's doing.
  EXPECT_EQ(D->ACTIVE, 0) << "the field's own Enter ends typing";
}

}  // namespace
