// Real text boxes driven end to end by scripted frames through the GUI
// core's passes: focus by a click, the dialog keys, Tab, directional focus,
// keyboard activity, hooks that take their own widget away, a nested frame
// inside a key-down hook, and a drag beyond an edge.
#include <string>
#include <vector>

#include "gui/core/focus.h"
#include "gui/core/navigation.h"
#include "gui/widgets/menu.h"
#include "platform/clipboard.h"
#include "platform/host.h"
#include "platform/input.h"
#include "textboxfixture.h"

namespace {

using NAMES = std::vector<std::string>;

class TextBoxFramesTest : public TextBoxFixture {
 protected:
  void SetUp() override {
    TextBoxFixture::SetUp();
    GUI_SETNAVIGATIONDEFAULTBUTTONSTYLE(false);
    // The local copy only: with the host's clipboard on, reads go to the
    // host, which is empty while the video is down.
    CLIPBOARD_SETHOSTENABLED(0);
    CLIPBOARD_CLEARLOCAL();
  }
  void TearDown() override {
    GUI_SETDIRECTIONALFOCUS(false);
    GUI_SETNAVIGATIONDEFAULTBUTTONSTYLE(true);
    CLIPBOARD_CLEARLOCAL();
    CLIPBOARD_SETHOSTENABLED(-1);
    HEADLESS_HOST.HASKEYBOARD = 0;
    HEADLESS_HOST.KEYSTATE = 0;
    HEADLESS_HOST.KEYAVAILABLE = 0;
    TextBoxFixture::TearDown();  // the boxes are freed with the registry
  }
  // A registered text box; coordinates are relative to the parent.
  static WIDGET_STRUCT_* BOX(std::string_view name, std::string_view text, int64_t x, int64_t y, int64_t width,
                             int64_t height, int64_t multiline, WIDGET_STRUCT_* parent = nullptr) {
    WIDGET_STRUCT_* w = TEXTBOX_CREATE(name, text, x, y, width, height, multiline, 0, 1);
    if (!w) return nullptr;
    w->PARENT = parent;
    GUI_ADDWIDGET(w);
    return w;
  }
  // A frame to lay the box out, the focus, and a frame in which it sees it.
  static void FOCUSED(WIDGET_STRUCT_* w) {
    GUIFIXTUREFRAME();
    GUI_SETFOCUS(w);
    GUIFIXTUREFRAME();
  }
  static std::string TEXTOF(const WIDGET_STRUCT_* w) { return std::string(TEXTBOX_TEXT(TEXTBOX_DATA(w))); }
  static std::string FOCUSNAME() { return WIDGET_FOCUS ? GUIFIXTURENAME(WIDGET_FOCUS) : std::string(); }
  // Keys held from one frame to the next: the double records the press and
  // the release events itself.
  static void HOLD(const std::vector<int64_t>& keys) {
    for (int64_t k : keys) INPUT_MOCKKEY(k, 1);
    GUIFIXTUREFRAME();
  }
  static void LETGO(const std::vector<int64_t>& keys) {
    for (int64_t k : keys) INPUT_MOCKKEY(k, 0);
    GUIFIXTUREFRAME();
  }
  static void TAP(const std::vector<int64_t>& keys) {
    HOLD(keys);
    LETGO(keys);
  }
  static void TYPE(const std::string& text) {
    INPUT_MOCKTEXT(text);
    GUIFIXTUREFRAME();
  }
  static void CLICK(int64_t x, int64_t y, int64_t button = 1) {
    GUIFIXTUREPOINTERFRAME(x, y, button);
    GUIFIXTUREPOINTERFRAME(x, y, 0);
  }
};


TEST_F(TextBoxFramesTest, ClickTypeBackspaceEnterReachesTheDefault) {
  WIDGET_STRUCT_* dialog = GUIFIXTUREMAKE("dialog", 100, 100, 400, 200, nullptr, GUIFIXTURE_WINDOW);
  WIDGET_STRUCT_* field = BOX("field", "", 10, 10, 200, 24, 0, dialog);
  WIDGET_STRUCT_* ok = GUIFIXTUREMAKE("ok", 10, 100, 80, 24, dialog, GUIFIXTURE_BUTTON);
  ASSERT_TRUE(GUI_SETDEFAULTACTION(ok, -1));
  GUIFIXTUREFRAME();
  ASSERT_EQ(WIDGET_FOCUS, nullptr);
  CLICK(field->ABSX + 20, field->ABSY + 10);
  ASSERT_EQ(WIDGET_FOCUS, field) << "the core's pointer pass gives a clicked field the focus";
  TYPE("abc");
  TAP({SCANCODE_BACKSPACE});
  EXPECT_EQ(TEXTOF(field), "ab");
  EXPECT_TRUE(GUIFIXTURELOG::ACTIVATIONS.empty());
  TAP({SCANCODE_ENTER});
  EXPECT_EQ(TEXTOF(field), "ab") << "a one-line field inserts no break";
  EXPECT_EQ(GUIFIXTURELOG::ACTIVATIONS, NAMES{"ok"}) << "the field does not consume Enter";
  EXPECT_EQ(WIDGET_FOCUS, field);
  TYPE("z");
  TAP({SCANCODE_BACKSPACE});
  EXPECT_EQ(TEXTOF(field), "ab") << "no keys after Enter until clicked";
  CLICK(field->ABSX + 20, field->ABSY + 10);
  TYPE("z");
  EXPECT_EQ(TEXTOF(field), "abz");
}

// The dialog-key cases of the core, run on real text boxes: a one-line
// field (Enter goes on to the default) and a multi-line memo (consumes it).
struct HideOk {
  static void STEP(WIDGET_STRUCT_*, int64_t&, int64_t&) { GUI_FINDWIDGET("ok")->VISIBLE = 0; }
};

TEST_F(TextBoxFramesTest, DialogKeysOnRealTextBoxes) {
  struct Case {
    const char* what;
    const char* focus;  // "" for none
    std::vector<int64_t> keys;
    bool hideOkInAHook;
    NAMES activated;
    const char* field;
    const char* memo;
  };
  const Case cases[] = {
      {"Enter in a one-line field reaches the default", "field", {SCANCODE_ENTER}, false, {"ok"}, "f", "m"},
      {"Enter in a multi-line box is its own", "memo", {SCANCODE_ENTER}, false, {}, "f", "m\n"},
      {"Shift+Enter triggers nothing", "field", {SCANCODE_LEFTSHIFT, SCANCODE_ENTER}, false, {}, "f", "m"},
      {"Escape in a field cancels", "field", {SCANCODE_ESCAPE}, false, {"cancel"}, "f", "m"},
      {"Escape in a multi-line box cancels", "memo", {SCANCODE_ESCAPE}, false, {"cancel"}, "f", "m"},
      {"Enter and Escape in a field run only the default",
       "field",
       {SCANCODE_ENTER, SCANCODE_ESCAPE},
       false,
       {"ok"},
       "f",
       "m"},
      {"Enter and Escape in a multi-line box: Escape still cancels",
       "memo",
       {SCANCODE_ENTER, SCANCODE_ESCAPE},
       false,
       {"cancel"},
       "f",
       "m\n"},
      {"a default hidden by the field's hook in the same frame does nothing",
       "field",
       {SCANCODE_ENTER},
       true,
       {},
       "f",
       "m"},
      {"without focus Enter goes to the topmost window's default", "", {SCANCODE_ENTER}, false, {"ok"}, "f", "m"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    GUI_RESETFORTEST();
    GUIFIXTURECLEARLOGS();
    WIDGET_STRUCT_* dialog = GUIFIXTUREMAKE("dialog", 100, 100, 400, 300, nullptr, GUIFIXTURE_WINDOW);
    WIDGET_STRUCT_* field = BOX("field", "f", 10, 10, 200, 24, 0, dialog);
    WIDGET_STRUCT_* memo = BOX("memo", "m", 10, 40, 200, 80, -1, dialog);
    WIDGET_STRUCT_* ok = GUIFIXTUREMAKE("ok", 10, 200, 80, 24, dialog, GUIFIXTURE_BUTTON);
    WIDGET_STRUCT_* cancel = GUIFIXTUREMAKE("cancel", 120, 200, 80, 24, dialog, GUIFIXTURE_BUTTON);
    ASSERT_TRUE(GUI_SETDEFAULTACTION(ok, -1));
    ASSERT_TRUE(GUI_SETCANCELACTION(cancel, -1));
    if (c.hideOkInAHook) TEXTBOX_DATA(field)->KEYDOWNHANDLER = reinterpret_cast<TEXTBOXHANDLER>(HideOk::STEP);
    GUIFIXTUREFRAME();
    if (*c.focus) GUI_SETFOCUS(std::string(c.focus) == "field" ? field : memo);
    GUIFIXTUREFRAME();  // the box sees its focus and becomes keyboard-active
    for (int64_t k : c.keys) INPUT_MOCKKEY(k, 1);
    GUIFIXTUREFRAME();
    for (int64_t k : c.keys) INPUT_MOCKKEY(k, 0);
    GUIFIXTUREFRAME();
    EXPECT_EQ(GUIFIXTURELOG::ACTIVATIONS, c.activated);
    EXPECT_EQ(TEXTOF(field), c.field);
    EXPECT_EQ(TEXTOF(memo), c.memo);
  }
}

// Tab moves the focus out of a box that does not take it; a multi-line box
// that accepts Tab keeps it and indents, and Shift+Tab and Ctrl+Tab still
// move the focus.
TEST_F(TextBoxFramesTest, TabThroughTextBoxes) {
  struct Case {
    const char* what;
    const char* from;
    bool memoAcceptsTab, memoReadOnly;
    std::vector<int64_t> keys;
    const char* focusAfter;
    const char* memo;
  };
  const Case cases[] = {
      {"Tab leaves a one-line field", "field", false, false, {SCANCODE_TAB}, "memo", "m"},
      {"Shift+Tab goes back", "memo", false, false, {SCANCODE_LEFTSHIFT, SCANCODE_TAB}, "field", "m"},
      {"Tab leaves a multi-line box that does not accept it", "memo", false, false, {SCANCODE_TAB}, "ok", "m"},
      {"a box that accepts Tab keeps the focus and indents", "memo", true, false, {SCANCODE_TAB}, "memo", "m   "},
      {"Shift+Tab is never taken", "memo", true, false, {SCANCODE_LEFTSHIFT, SCANCODE_TAB}, "field", "m"},
      {"Ctrl+Tab is never taken", "memo", true, false, {SCANCODE_CTRL, SCANCODE_TAB}, "ok", "m"},
      {"a read-only box gives Tab back", "memo", true, true, {SCANCODE_TAB}, "ok", "m"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    GUI_RESETFORTEST();
    WIDGET_STRUCT_* dialog = GUIFIXTUREMAKE("dialog", 100, 100, 400, 300, nullptr, GUIFIXTURE_WINDOW);
    WIDGET_STRUCT_* field = BOX("field", "f", 10, 10, 200, 24, 0, dialog);
    WIDGET_STRUCT_* memo = BOX("memo", "m", 10, 40, 200, 80, -1, dialog);
    GUIFIXTUREMAKE("ok", 10, 200, 80, 24, dialog, GUIFIXTURE_BUTTON);
    TEXTBOXDATA* m = TEXTBOX_DATA(memo);
    // As the option setters leave them: Tab is consumed only by a writable
    // box that accepts it, and a read-only box wants no soft keyboard.
    m->ACCEPTSTAB = c.memoAcceptsTab ? -1 : 0;
    m->READONLY = c.memoReadOnly ? -1 : 0;
    memo->CONSUMESTAB = c.memoAcceptsTab && !c.memoReadOnly ? -1 : 0;
    memo->WANTSSOFTKEYBOARD = c.memoReadOnly ? 0 : -1;
    TEXTBOX_COLLAPSESELECTION(m, 1);
    GUIFIXTUREFRAME();
    GUI_SETFOCUS(std::string(c.from) == "field" ? field : memo);
    GUIFIXTUREFRAME();
    TAP(c.keys);
    EXPECT_EQ(FOCUSNAME(), c.focusAfter);
    EXPECT_EQ(TEXTOF(memo), c.memo);
  }
}

// Directional focus leaves a focused text box alone: the arrows and the
// W, A, S, D keys are its own, and so is the pad.
TEST_F(TextBoxFramesTest, DirectionalFocusStaysInAFocusedTextBox) {
  WIDGET_STRUCT_* above = GUIFIXTUREMAKE("above", 10, 10, 80, 24, nullptr, GUIFIXTURE_BUTTON);
  WIDGET_STRUCT_* box = BOX("box", "ab\ncd", 10, 50, 200, 80, -1);
  WIDGET_STRUCT_* below = GUIFIXTUREMAKE("below", 10, 150, 80, 24, nullptr, GUIFIXTURE_BUTTON);
  GUI_SETFOCUSNEIGHBOR(above, 1, box);
  GUI_SETFOCUSNEIGHBOR(box, 0, above);
  GUI_SETFOCUSNEIGHBOR(box, 1, below);
  GUI_SETDIRECTIONALFOCUS(true);
  GUIFIXTUREFRAME();
  GUI_SETFOCUS(above);
  INPUT_MOCKGAMEPAD(0, 4, 0, 0);  // pad down: the button hands the focus on
  GUIFIXTUREFRAME();
  INPUT_MOCKGAMEPAD(0, 0, 0, 0);
  GUIFIXTUREFRAME();
  ASSERT_EQ(WIDGET_FOCUS, box);
  TEXTBOXDATA* d = TEXTBOX_DATA(box);
  TEXTBOX_COLLAPSESELECTION(d, 0);
  INPUT_MOCKGAMEPAD(0, 4, 0, 0);
  GUIFIXTUREFRAME();
  INPUT_MOCKGAMEPAD(0, 0, 0, 0);
  GUIFIXTUREFRAME();
  EXPECT_EQ(WIDGET_FOCUS, box) << "pad down";
  TAP({SCANCODE_DOWN});
  EXPECT_EQ(WIDGET_FOCUS, box) << "the Down key";
  EXPECT_EQ(d->CARET, 3) << "Down moved the caret instead";
  for (const auto& [key, text] : {std::pair<int64_t, const char*>{17, "w"}, {30, "a"}, {31, "s"}, {32, "d"}}) {
    INPUT_MOCKKEY(key, 1);
    INPUT_MOCKTEXT(text);
    GUIFIXTUREFRAME();
    LETGO({key});
  }
  EXPECT_EQ(WIDGET_FOCUS, box) << "W, A, S and D";
  EXPECT_EQ(TEXTOF(box), "ab\nwasdcd");
}

// A read-only box does not ask for the soft keyboard; while that keyboard is
// up for another field the core keeps the focus there at the press, and the
// read-only box takes it when the click is released inside it.
TEST_F(TextBoxFramesTest, AReadOnlyBoxTakesFocusOnRelease) {
  struct Case {
    const char* what;
    bool keyboardUp;
    bool releaseInside;
    const char* focusAtPress;
    const char* focusAfter;
  };
  const Case cases[] = {
      {"keyboard up, released inside", true, true, "field", "report"},
      {"keyboard up, released outside", true, false, "field", "field"},
      {"keyboard down: the core focuses at the press", false, true, "report", "report"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    GUI_RESETFORTEST();
    HEADLESS_HOST.HASKEYBOARD = c.keyboardUp ? -1 : 0;
    HEADLESS_HOST.KEYSTATE = c.keyboardUp ? 1 : 0;
    HEADLESS_HOST.KEYAVAILABLE = c.keyboardUp ? -1 : 0;
    WIDGET_STRUCT_* field = BOX("field", "", 10, 10, 200, 24, 0);
    WIDGET_STRUCT_* report = BOX("report", "line one\nline two", 10, 50, 300, 100, -1);
    TEXTBOX_DATA(report)->READONLY = -1;
    report->WANTSSOFTKEYBOARD = 0;
    FOCUSED(field);
    GUIFIXTUREPOINTERFRAME(report->ABSX + 30, report->ABSY + 10, 1);
    EXPECT_EQ(FOCUSNAME(), c.focusAtPress);
    const int64_t x = c.releaseInside ? report->ABSX + 40 : 900;
    GUIFIXTUREPOINTERFRAME(x, report->ABSY + 10, 0);
    EXPECT_EQ(FOCUSNAME(), c.focusAfter);
  }
}

// A box that went keyboard-inactive (Enter in a one-line box) takes no key
// although it keeps the focus; a click or a new focus wakes it.
TEST_F(TextBoxFramesTest, AKeyboardInactiveBoxTakesNoKeys) {
  WIDGET_STRUCT_* field = BOX("field", "abc", 10, 10, 200, 24, 0);
  WIDGET_STRUCT_* other = GUIFIXTUREMAKE("other", 10, 50, 80, 24, nullptr, GUIFIXTURE_BUTTON);
  TEXTBOXDATA* d = TEXTBOX_DATA(field);
  FOCUSED(field);
  TAP({SCANCODE_ENTER});
  ASSERT_EQ(WIDGET_FOCUS, field);
  ASSERT_EQ(d->ACTIVE, 0);
  const int64_t caret = d->CARET;
  TYPE("x");
  TAP({SCANCODE_BACKSPACE});
  TAP({SCANCODE_LEFT});
  TAP({SCANCODE_CTRL, SCANCODE_A});
  EXPECT_EQ(TEXTOF(field), "abc");
  EXPECT_EQ(d->CARET, caret);
  EXPECT_FALSE(TEXTBOX_HASSELECTIONDATA(d));
  EXPECT_EQ(WIDGET_FOCUS, field);
  // Focus lost and regained.
  GUI_SETFOCUS(other);
  FOCUSED(field);
  TYPE("x");
  EXPECT_EQ(TEXTOF(field), "abcx");
  // A click.
  TAP({SCANCODE_ENTER});
  ASSERT_EQ(d->ACTIVE, 0);
  CLICK(field->ABSX + 100, field->ABSY + 10);
  TYPE("y");
  EXPECT_EQ(TEXTOF(field), "abcxy");
}

// Every application hook that removes its own widget, or removes it and
// makes a new one under the same name, ends all access to the old record:
// ASan reports any later read or write, and the new box is left as made.
enum class GONE { REMOVE, RECREATE };
GONE GONEMODE = GONE::REMOVE;
int64_t GONECALLS = 0;
WIDGET_STRUCT_* FRESH = nullptr;
int64_t FRESHCARET = -1;

void takeAway(WIDGET_STRUCT_* w) {
  GONECALLS += 1;
  if (GONECALLS > 1) return;
  EXPECT_TRUE(GUI_REMOVEWIDGETPTR(w));
  if (GONEMODE == GONE::RECREATE) {
    FRESH = TEXTBOX_CREATE("box", "fresh", 100, 100, 300, 200, -1, 0, 1);
    GUI_ADDWIDGET(FRESH);
    FRESHCARET = TEXTBOX_DATA(FRESH)->CARET;
  }
}

struct HookSite {
  const char* what;
  void (*install)(TEXTBOXDATA*);
  void (*drive)(WIDGET_STRUCT_*);
};

void keyDownHook(WIDGET_STRUCT_* w, int64_t&, int64_t&) { takeAway(w); }
int64_t keyEventHook(WIDGET_STRUCT_* w, int64_t, int64_t) {
  takeAway(w);
  return 0;
}
void keyPressHook(WIDGET_STRUCT_* w, int64_t&) { takeAway(w); }
void typedTextHook(WIDGET_STRUCT_* w, std::string_view) { takeAway(w); }
int64_t keyHook(WIDGET_STRUCT_* w, int64_t) {
  takeAway(w);
  return 0;
}
void lineHook(WIDGET_STRUCT_* w, int64_t, int64_t) { takeAway(w); }

template <typename F>
TEXTBOXHANDLER slot(F f) {
  return reinterpret_cast<TEXTBOXHANDLER>(f);
}

void holdAndRelease(int64_t key) {
  INPUT_MOCKKEY(key, 1);
  GUIFIXTUREFRAME();
  INPUT_MOCKKEY(key, 0);
  GUIFIXTUREFRAME();
}
void typeOne(WIDGET_STRUCT_*) {
  INPUT_MOCKTEXT("q");
  GUIFIXTUREFRAME();
}
// The press and its release; the point is taken before the box may go.
void pressAt(int64_t x, int64_t y, int64_t button) {
  GUIFIXTUREPOINTERFRAME(x, y, button);
  GUIFIXTUREPOINTERFRAME(x, y, 0);
}
void pressGutter(WIDGET_STRUCT_* w, int64_t x) {
  pressAt(w->ABSX + x, w->ABSY + TEXTBOX_TEXTPADDING(TEXTBOX_DATA(w)) + 2, 1);
}

const HookSite HOOKSITES[] = {
    {"key down", [](TEXTBOXDATA* d) { d->KEYDOWNHANDLER = slot(keyDownHook); },
     [](WIDGET_STRUCT_*) { holdAndRelease(SCANCODE_A); }},
    {"key event", [](TEXTBOXDATA* d) { d->KEYEVENTHANDLER = slot(keyEventHook); },
     [](WIDGET_STRUCT_*) { holdAndRelease(SCANCODE_A); }},
    {"key press, typed byte", [](TEXTBOXDATA* d) { d->KEYPRESSHANDLER = slot(keyPressHook); }, typeOne},
    {"key press, Enter", [](TEXTBOXDATA* d) { d->KEYPRESSHANDLER = slot(keyPressHook); },
     [](WIDGET_STRUCT_*) { holdAndRelease(SCANCODE_ENTER); }},
    {"key press, Backspace", [](TEXTBOXDATA* d) { d->KEYPRESSHANDLER = slot(keyPressHook); },
     [](WIDGET_STRUCT_*) { holdAndRelease(SCANCODE_BACKSPACE); }},
    {"typed text", [](TEXTBOXDATA* d) { d->TYPEDTEXTHANDLER = slot(typedTextHook); }, typeOne},
    {"navigation, Enter", [](TEXTBOXDATA* d) { d->NAVIGATIONHANDLER = slot(keyHook); },
     [](WIDGET_STRUCT_*) { holdAndRelease(SCANCODE_ENTER); }},
    {"navigation, Left", [](TEXTBOXDATA* d) { d->NAVIGATIONHANDLER = slot(keyHook); },
     [](WIDGET_STRUCT_*) { holdAndRelease(SCANCODE_LEFT); }},
    {"control shortcut", [](TEXTBOXDATA* d) { d->CONTROLSHORTCUTHANDLER = slot(keyHook); },
     [](WIDGET_STRUCT_*) {
       INPUT_MOCKKEY(SCANCODE_CTRL, 1);
       holdAndRelease(SCANCODE_A);
       INPUT_MOCKKEY(SCANCODE_CTRL, 0);
       GUIFIXTUREFRAME();
     }},
    {"key up", [](TEXTBOXDATA* d) { d->KEYUPHANDLER = slot(keyDownHook); },
     [](WIDGET_STRUCT_*) { holdAndRelease(SCANCODE_A); }},
    {"gutter press",
     [](TEXTBOXDATA* d) {
       d->LINENUMBERS = -1;
       d->GUTTERCLICKHANDLER = slot(lineHook);
     },
     [](WIDGET_STRUCT_* w) { pressGutter(w, 2); }},
    {"fold press",
     [](TEXTBOXDATA* d) {
       d->LINENUMBERS = -1;
       d->FOLDGUTTERWIDTH = 12;
       d->FOLDCLICKHANDLER = slot(lineHook);
     },
     [](WIDGET_STRUCT_* w) { pressGutter(w, TEXTBOX_DATA(w)->LINENUMBERGUTTERWIDTH + 4); }},
    {"context menu", [](TEXTBOXDATA* d) { d->CONTEXTMENUHANDLER = slot(lineHook); },
     [](WIDGET_STRUCT_* w) { pressAt(w->ABSX + 60, w->ABSY + 20, 2); }},
};

TEST_F(TextBoxFramesTest, AHookThatTakesItsWidgetAwayEndsAllAccess) {
  for (GONE mode : {GONE::REMOVE, GONE::RECREATE}) {
    for (const HookSite& site : HOOKSITES) {
      SCOPED_TRACE(testing::Message() << site.what << (mode == GONE::REMOVE ? ", removed" : ", re-created"));
      GUI_RESETFORTEST();
      GONEMODE = mode;
      GONECALLS = 0;
      FRESH = nullptr;
      WIDGET_STRUCT_* box = BOX("box", "one\ntwo", 100, 100, 300, 200, -1);
      ASSERT_NE(box, nullptr);
      TEXTBOX_COLLAPSESELECTION(TEXTBOX_DATA(box), 3);
      site.install(TEXTBOX_DATA(box));
      FOCUSED(box);
      site.drive(box);
      EXPECT_EQ(GONECALLS, 1) << "the hook ran once";
      WIDGET_STRUCT_* now = GUI_FINDWIDGET("box");
      if (mode == GONE::REMOVE) {
        EXPECT_EQ(now, nullptr);
      } else {
        ASSERT_NE(now, nullptr);
        ASSERT_EQ(now, FRESH);
        EXPECT_EQ(TEXTOF(now), "fresh") << "nothing of the old frame reached the new box";
        EXPECT_EQ(TEXTBOX_DATA(now)->CARET, FRESHCARET);
      }
    }
  }
}

// A key-down hook that runs a nested frame: meanwhile every text box skips
// its keyboard step, the hook's own box and a box that took the focus alike.
int64_t NESTEDCALLS = 0;
int64_t DEPTHINSIDE = -1;
bool NESTEDMOVESFOCUS = false;
std::string BOXAINSIDE, BOXBINSIDE;

void nestingHook(WIDGET_STRUCT_*, int64_t&, int64_t&) {
  NESTEDCALLS += 1;
  if (NESTEDCALLS > 1) return;  // only a missing guard calls it again
  if (NESTEDMOVESFOCUS) GUI_SETFOCUS(GUI_FINDWIDGET("b"));
  DEPTHINSIDE = TEXTBOX_KEY_DOWN_DISPATCH_DEPTH;
  INPUT_MOCKKEY(SCANCODE_S, 1);
  INPUT_MOCKTEXT("n");
  GUIFIXTUREFRAME();
  BOXAINSIDE = std::string(TEXTBOX_TEXT(TEXTBOX_DATA(GUI_FINDWIDGET("a"))));
  BOXBINSIDE = std::string(TEXTBOX_TEXT(TEXTBOX_DATA(GUI_FINDWIDGET("b"))));
}

TEST_F(TextBoxFramesTest, ANestedFrameInAKeyDownHookSkipsEveryKeyboardStep) {
  for (bool movesFocus : {false, true}) {
    SCOPED_TRACE(movesFocus ? "the hook focuses the other box" : "the focus stays");
    GUI_RESETFORTEST();
    NESTEDCALLS = 0;
    DEPTHINSIDE = -1;
    NESTEDMOVESFOCUS = movesFocus;
    WIDGET_STRUCT_* a = BOX("a", "", 10, 10, 200, 60, -1);
    WIDGET_STRUCT_* b = BOX("b", "", 10, 100, 200, 60, -1);
    TEXTBOX_DATA(a)->KEYDOWNHANDLER = slot(nestingHook);
    GUIFIXTUREFRAME();
    GUI_SETFOCUS(b);
    GUIFIXTUREFRAME();  // b has been active once
    GUI_SETFOCUS(a);
    GUIFIXTUREFRAME();
    INPUT_MOCKKEY(SCANCODE_A, 1);
    INPUT_MOCKTEXT("a");
    GUIFIXTUREFRAME();
    EXPECT_EQ(NESTEDCALLS, 1);
    EXPECT_EQ(DEPTHINSIDE, 1);
    EXPECT_EQ(BOXAINSIDE, "") << "the hook's own box typed nothing in the nested frame";
    EXPECT_EQ(BOXBINSIDE, "") << "nor did any other box";
    EXPECT_EQ(TEXTBOX_KEY_DOWN_DISPATCH_DEPTH, 0);
    INPUT_MOCKKEY(SCANCODE_A, 0);
    INPUT_MOCKKEY(SCANCODE_S, 0);
    GUIFIXTUREFRAME();
    // Afterwards typing works again in whichever box holds the focus.
    TEXTBOX_DATA(a)->KEYDOWNHANDLER = nullptr;
    WIDGET_STRUCT_* focused = WIDGET_FOCUS;
    ASSERT_EQ(focused, movesFocus ? b : a);
    const std::string before = TEXTOF(focused);
    TYPE("k");
    EXPECT_EQ(TEXTOF(focused), before + "k");
  }
}

// A drag that leaves the box scrolls one row in every frame the pointer
// stays one row beyond the edge, and back the other way; there is no timer.
TEST_F(TextBoxFramesTest, ADragBeyondAnEdgeKeepsScrolling) {
  std::string text;
  for (int i = 0; i < 40; ++i) text += "line " + std::to_string(i) + "\n";
  WIDGET_STRUCT_* box = BOX("box", text, 100, 100, 300, 120, -1);
  TEXTBOXDATA* d = TEXTBOX_DATA(box);
  GUIFIXTUREFRAME();
  const int64_t x = box->ABSX + 40;
  const int64_t pad = TEXTBOX_TEXTPADDING(d), h = TEXTBOX_LINEHEIGHT(d);
  box->HEIGHT = 15 + 7 * h;  // seven whole rows and the padding
  TEXTBOX_COLLAPSESELECTION(d, 0);
  GUIFIXTUREFRAME();
  const int64_t rows = TEXTBOX_VISIBLELINECOUNT(box, d);
  ASSERT_EQ(rows, 7);
  const int64_t below = box->ABSY + box->HEIGHT + 1;  // past the edge, on the row under the view
  ASSERT_EQ((below - box->ABSY - pad) / h, rows);
  const int64_t above = box->ABSY + pad - h - 1;      // the row over it
  ASSERT_LT(above, box->ABSY);
  GUIFIXTUREPOINTERFRAME(x, box->ABSY + pad + 2, 1);
  ASSERT_EQ(WIDGET_FOCUS, box);
  ASSERT_EQ(d->SCROLLY, 0);
  std::vector<int64_t> scrolls;
  for (int i = 0; i < 4; ++i) {
    GUIFIXTUREPOINTERFRAME(x, below, 1);
    scrolls.push_back(d->SCROLLY);
  }
  EXPECT_EQ(scrolls, (std::vector<int64_t>{1, 2, 3, 4}));
  // 40 px in: the press fell before the fifth character of line 0, and the
  // caret follows the pointer's column on the row under the view.
  EXPECT_EQ(d->ANCHOR, 4) << "the drag selects from the press";
  EXPECT_EQ(d->CARET, TEXTBOX_LINESTARTBYINDEX(d, 3 + rows) + 4);
  GUIFIXTUREPOINTERFRAME(x, box->ABSY + pad + 2, 1);  // back inside: the view stays
  GUIFIXTUREPOINTERFRAME(x, box->ABSY + pad + 2, 1);
  EXPECT_EQ(d->SCROLLY, 4);
  GUIFIXTUREPOINTERFRAME(x, above, 1);
  EXPECT_EQ(d->SCROLLY, 3);
  GUIFIXTUREPOINTERFRAME(x, above, 1);
  EXPECT_EQ(d->SCROLLY, 2);
  GUIFIXTUREPOINTERFRAME(x, above, 0);
  GUIFIXTUREPOINTERFRAME(x, above, 0);
  EXPECT_EQ(d->SCROLLY, 2) << "released: no more scrolling";
}

// After a right click on box A the menu pastes into A, unless another box
// became the active one before the item was chosen.
TEST_F(TextBoxFramesTest, TheMenuPastesIntoTheLastActiveBox) {
  CLIPBOARD_SETTEXT("P");
  for (bool otherFirst : {false, true}) {
    SCOPED_TRACE(otherFirst ? "box b typed in first" : "straight to the menu");
    GUI_RESETFORTEST();
    WIDGET_STRUCT_* a = BOX("a", "aa", 10, 10, 200, 24, 0);
    WIDGET_STRUCT_* b = BOX("b", "bb", 10, 50, 200, 24, 0);
    GUIFIXTUREFRAME();
    CLICK(a->ABSX + 100, a->ABSY + 10, 2);
    ASSERT_EQ(ACTIVE_TEXTBOX, a);
    ASSERT_NE(TEXTBOX_CONTEXT_MENU, nullptr);
    ASSERT_NE(TEXTBOX_CONTEXT_MENU->VISIBLE, 0);
    if (otherFirst) {
      GUI_SETFOCUS(b);
      GUIFIXTUREFRAME();
      ASSERT_EQ(ACTIVE_TEXTBOX, b);
    }
    CTX_PASTE(3);
    EXPECT_EQ(TEXTOF(a), otherFirst ? "aa" : "aaP");
    EXPECT_EQ(TEXTOF(b), otherFirst ? "bbP" : "bb");
  }
}

}  // namespace

namespace {

class TextBoxHeldKeysTest : public TextBoxFramesTest {};

// The latch by scripted frames, with repeats of the kind the host delivers:
// repeat records for Left, press records for Enter.
TEST_F(TextBoxHeldKeysTest, HeldKeysThroughTheUpdate) {
  WIDGET_STRUCT_* box = BOX("box", "abcdef", 10, 10, 300, 100, -1);
  TEXTBOXDATA* d = TEXTBOX_DATA(box);
  FOCUSED(box);
  // Left: once at the press and once in each frame with a repeat record.
  INPUT_MOCKKEY(SCANCODE_LEFT, 1);
  GUIFIXTUREFRAME();
  EXPECT_EQ(d->CARET, 5);
  GUIFIXTUREFRAME();
  EXPECT_EQ(d->CARET, 5) << "held without a repeat";
  INPUT_MOCKKEYEVENT(KEYEVENT_REPEAT, SCANCODE_LEFT, 0, 0);
  GUIFIXTUREFRAME();
  INPUT_MOCKKEYEVENT(KEYEVENT_REPEAT, SCANCODE_LEFT, 0, 0);
  GUIFIXTUREFRAME();
  EXPECT_EQ(d->CARET, 3);
  LETGO({SCANCODE_LEFT});
  // Enter: its repeats arrive as presses and find the latch set.
  INPUT_MOCKKEY(SCANCODE_ENTER, 1);
  GUIFIXTUREFRAME();
  for (int i = 0; i < 3; ++i) {
    INPUT_MOCKKEYPRESS(SCANCODE_ENTER, 0);
    GUIFIXTUREFRAME();
  }
  LETGO({SCANCODE_ENTER});
  EXPECT_EQ(TEXTOF(box), "abc\ndef") << "one break";
  // Typed text bypasses the latch: the same character in consecutive frames.
  TYPE("x");
  TYPE("x");
  EXPECT_EQ(TEXTOF(box), "abc\nxxdef");
  // Ctrl+Z held undoes once; Ctrl again while Z stays down does nothing;
  // releasing Z rearms it.
  TEXTBOX_ENDEDITGROUP(box);
  TYPE("y");
  TEXTBOX_ENDEDITGROUP(box);
  ASSERT_EQ(TEXTOF(box), "abc\nxxydef");
  HOLD({SCANCODE_CTRL, SCANCODE_Z});
  EXPECT_EQ(TEXTOF(box), "abc\nxxdef");
  GUIFIXTUREFRAME();
  GUIFIXTUREFRAME();
  EXPECT_EQ(TEXTOF(box), "abc\nxxdef") << "held: once";
  LETGO({SCANCODE_CTRL});
  HOLD({SCANCODE_CTRL});
  EXPECT_EQ(TEXTOF(box), "abc\nxxdef") << "Ctrl again while Z stays down";
  LETGO({44});
  HOLD({44});
  EXPECT_EQ(TEXTOF(box), "abc\ndef") << "Z released rearms";
  LETGO({SCANCODE_CTRL, SCANCODE_Z});
}

// A key-event hook answering non-zero ends the keyboard step: shortcuts,
// Tab, typing, deletion and caret keys alike, and the bookkeeping waits.
int64_t consumeEvents(WIDGET_STRUCT_*, int64_t, int64_t) { return 1; }

TEST_F(TextBoxHeldKeysTest, AKeyEventHookStopsEveryKeyboardCommand) {
  struct Case {
    const char* what;
    std::vector<int64_t> keys;
    const char* typed;
    const char* textWithout;
    int64_t caretWithout;
  };
  const Case cases[] = {
      {"Ctrl+A", {SCANCODE_CTRL, SCANCODE_A}, "", "abcd", 4},
      {"Tab", {SCANCODE_TAB}, "", "ab  cd", 4},
      {"typing", {30}, "q", "abqcd", 3},
      {"Backspace", {SCANCODE_BACKSPACE}, "", "acd", 1},
      {"Left", {SCANCODE_LEFT}, "", "abcd", 1},
  };
  for (const Case& c : cases) {
    for (bool hooked : {false, true}) {
      SCOPED_TRACE(testing::Message() << c.what << (hooked ? ", hooked" : ", plain"));
      GUI_RESETFORTEST();
      WIDGET_STRUCT_* box = BOX("box", "abcd", 10, 10, 300, 100, -1);
      TEXTBOXDATA* d = TEXTBOX_DATA(box);
      d->ACCEPTSTAB = -1;
      box->CONSUMESTAB = -1;
      TEXTBOX_COLLAPSESELECTION(d, 2);
      FOCUSED(box);
      if (hooked) d->KEYEVENTHANDLER = slot(consumeEvents);
      for (int64_t k : c.keys) INPUT_MOCKKEY(k, 1);
      if (*c.typed) INPUT_MOCKTEXT(c.typed);
      GUIFIXTUREFRAME();
      if (hooked) {
        EXPECT_EQ(TEXTOF(box), "abcd");
        EXPECT_EQ(d->CARET, 2);
        EXPECT_FALSE(TEXTBOX_HASSELECTIONDATA(d));
      } else {
        EXPECT_EQ(TEXTOF(box), c.textWithout);
        EXPECT_EQ(d->CARET, c.caretWithout);
        EXPECT_EQ(d->LASTCARET, d->CARET) << "the bookkeeping ran";
      }
      LETGO(c.keys);
    }
  }
}

// The key-up stage stops after a hook that moved the focus, hid or disabled
// the box or ran a nested frame: a second release in that frame is not
// offered.
enum class KEYUP { NOTHING, FOCUS, HIDE, DISABLE, NESTED };
KEYUP KEYUPACTION = KEYUP::NOTHING;
int64_t KEYUPCALLS = 0;
void keyUpHook(WIDGET_STRUCT_* w, int64_t&, int64_t&) {
  if (++KEYUPCALLS > 1) return;
  switch (KEYUPACTION) {
    case KEYUP::NOTHING: break;
    case KEYUP::FOCUS: GUI_SETFOCUS(GUI_FINDWIDGET("other")); break;
    case KEYUP::HIDE: w->VISIBLE = 0; break;
    case KEYUP::DISABLE: w->ENABLED = 0; break;
    case KEYUP::NESTED: GUIFIXTUREFRAME(); break;
  }
}

TEST_F(TextBoxHeldKeysTest, TheKeyUpStageStopsWhenTheBoxIsNoLongerTheTarget) {
  struct Case {
    const char* what;
    KEYUP action;
    int64_t calls;
  };
  const Case cases[] = {{"nothing happens", KEYUP::NOTHING, 2}, {"focus moved", KEYUP::FOCUS, 1},
                        {"hidden", KEYUP::HIDE, 1},          {"disabled", KEYUP::DISABLE, 1},
                        {"a nested frame", KEYUP::NESTED, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    GUI_RESETFORTEST();
    KEYUPACTION = c.action;
    KEYUPCALLS = 0;
    WIDGET_STRUCT_* box = BOX("box", "abcd", 10, 10, 300, 100, -1);
    GUIFIXTUREMAKE("other", 10, 200, 80, 24, nullptr, GUIFIXTURE_BUTTON);
    TEXTBOX_DATA(box)->KEYUPHANDLER = slot(keyUpHook);
    FOCUSED(box);
    HOLD({30, 31});
    LETGO({30, 31});
    EXPECT_EQ(KEYUPCALLS, c.calls);
  }
}

}  // namespace

namespace {

// The shared menu by its own input: a right click opens it at the point, and
// a click on an item runs Copy, Cut or Paste on the right-clicked box.
TEST_F(TextBoxFramesTest, TheSharedMenuByItsOwnInput) {
  WIDGET_STRUCT_* box = BOX("box", "abcd", 10, 10, 300, 24, 0);
  TEXTBOXDATA* d = TEXTBOX_DATA(box);
  GUIFIXTUREFRAME();
  EXPECT_TRUE(TEXTBOX_SETSELECTIONRANGE(box, 1, 2));  // "bc"
  auto choose = [&](int64_t item) {
    const int64_t x = box->ABSX + 100, y = box->ABSY + 10;
    CLICK(x, y, 2);
    WIDGET_STRUCT_* menu = TEXTBOX_CONTEXT_MENU;
    ASSERT_NE(menu, nullptr);
    ASSERT_NE(menu->VISIBLE, 0);
    ASSERT_EQ(menu->ABSX, x);
    ASSERT_EQ(menu->ABSY, y);
    const MENUDATA* m = static_cast<const MENUDATA*>(menu->DATA);
    CLICK(menu->ABSX + 10, menu->ABSY + m->MARGIN + item * m->ITEMHEIGHT + m->ITEMHEIGHT / 2);
    EXPECT_EQ(menu->VISIBLE, 0) << "the choice closes the menu";
  };
  choose(0);
  EXPECT_EQ(CLIPBOARD_GETTEXT(), "bc") << "Copy";
  EXPECT_EQ(TEXTOF(box), "abcd");
  choose(1);
  EXPECT_EQ(TEXTOF(box), "ad") << "Cut";
  choose(2);
  EXPECT_EQ(TEXTOF(box), "abcd") << "Paste at the caret";
  EXPECT_EQ(d->CARET, 3);
  // Opened on this box, chosen after another box became the active one.
  WIDGET_STRUCT_* other = BOX("other", "xy", 10, 100, 300, 24, 0);
  GUIFIXTUREFRAME();
  CLICK(box->ABSX + 100, box->ABSY + 10, 2);
  WIDGET_STRUCT_* menu = TEXTBOX_CONTEXT_MENU;
  ASSERT_NE(menu->VISIBLE, 0);
  GUI_SETFOCUS(other);
  TYPE("z");
  ASSERT_EQ(ACTIVE_TEXTBOX, other);
  const MENUDATA* m = static_cast<const MENUDATA*>(menu->DATA);
  CLICK(menu->ABSX + 10, menu->ABSY + m->MARGIN + 2 * m->ITEMHEIGHT + m->ITEMHEIGHT / 2);
  EXPECT_EQ(TEXTOF(other), "xyzbc") << "Paste goes to the box made active last";
  EXPECT_EQ(TEXTOF(box), "abcd");
  // Once that box is gone the menu's items act on nothing.
  EXPECT_TRUE(GUI_REMOVEWIDGETPTR(other));
  GUIFIXTUREFRAME();
  ASSERT_EQ(ACTIVE_TEXTBOX, nullptr);
  CTX_PASTE(3);
  EXPECT_EQ(TEXTOF(box), "abcd");
}

}  // namespace

namespace {

// What the key hooks leave takes effect: a key-down hook's code becomes the
// key (one outside 0..255 ends the keyboard step), a changed 8 replaces
// Backspace's own action, and the typed-text hook sees the text as the
// input limit shortened it.
void leftIsRight(WIDGET_STRUCT_*, int64_t& code, int64_t&) {
  if (code == SCANCODE_LEFT) code = 77;
}
void outOfRange(WIDGET_STRUCT_*, int64_t& code, int64_t&) { code = 300; }
void backspaceTypes(WIDGET_STRUCT_*, int64_t& code) {
  if (code == 8) code = '!';
}
std::string TYPEDSEEN;
void noteTyped(WIDGET_STRUCT_*, std::string_view text) { TYPEDSEEN += std::string(text) + "|"; }

TEST_F(TextBoxHeldKeysTest, WhatTheKeyHooksLeaveTakesEffect) {
  WIDGET_STRUCT_* box = BOX("box", "abcd", 10, 10, 300, 100, -1);
  TEXTBOXDATA* d = TEXTBOX_DATA(box);
  FOCUSED(box);
  TEXTBOX_COLLAPSESELECTION(d, 2);
  d->KEYDOWNHANDLER = slot(leftIsRight);
  TAP({SCANCODE_LEFT});
  EXPECT_EQ(d->CARET, 3) << "Left read as Right";
  d->KEYDOWNHANDLER = slot(outOfRange);
  INPUT_MOCKKEY(SCANCODE_A, 1);
  INPUT_MOCKTEXT("q");
  GUIFIXTUREFRAME();
  LETGO({30});
  EXPECT_EQ(TEXTOF(box), "abcd") << "a code outside 0..255 ends the step";
  d->KEYDOWNHANDLER = nullptr;
  TAP({SCANCODE_LEFT});
  EXPECT_EQ(d->CARET, 2) << "no mapping is left behind";
  d->KEYPRESSHANDLER = slot(backspaceTypes);
  TAP({SCANCODE_BACKSPACE});
  EXPECT_EQ(TEXTOF(box), "ab!cd") << "the changed 8 is typed and Backspace does not delete";
  d->KEYPRESSHANDLER = nullptr;
  d->TYPEDTEXTHANDLER = slot(noteTyped);
  d->INPUTLIMIT = 7;
  TYPEDSEEN.clear();
  TYPE("xyz");
  TYPE("w");
  EXPECT_EQ(TEXTOF(box), "ab!xycd");
  EXPECT_EQ(TYPEDSEEN, "xy|") << "shortened to the limit; a refused text reaches no hook";
}

}  // namespace

namespace {

// Masking the box the shared menu acts on hides the menu, also once a click
// on the menu has taken the box's focus; a menu freed with the registry is
// not written to.
TEST_F(TextBoxFramesTest, MaskingTheMenusBoxHidesTheMenu) {
  WIDGET_STRUCT_* box = BOX("box", "secret", 10, 10, 300, 24, 0);
  GUIFIXTUREFRAME();
  CLICK(box->ABSX + 100, box->ABSY + 10, 2);
  WIDGET_STRUCT_* menu = TEXTBOX_CONTEXT_MENU;
  ASSERT_NE(menu->VISIBLE, 0);
  ASSERT_TRUE(TEXTBOX_SETPASSWORDCHAR(box, '*'));
  EXPECT_EQ(menu->VISIBLE, 0) << "masked while active";
  ASSERT_TRUE(TEXTBOX_SETPASSWORDCHAR(box, 0));
  CLICK(box->ABSX + 100, box->ABSY + 10, 2);
  ASSERT_NE(menu->VISIBLE, 0);
  GUIFIXTUREPOINTERFRAME(menu->ABSX + 200, menu->ABSY + 2, 0);  // beside the items
  GUI_SETFOCUS(menu);
  GUIFIXTUREFRAME();
  ASSERT_EQ(ACTIVE_TEXTBOX, nullptr) << "the box lost its focus to the menu";
  ASSERT_NE(menu->VISIBLE, 0);
  ASSERT_TRUE(TEXTBOX_SETPASSWORDCHAR(box, '*'));
  EXPECT_EQ(menu->VISIBLE, 0) << "masked while the menu has the focus";
  // The registry is reset: the menu is freed and the reference stale.
  GUI_RESETFORTEST();
  WIDGET_STRUCT_* other = BOX("other", "abc", 10, 10, 300, 24, 0);
  FOCUSED(other);
  ASSERT_EQ(ACTIVE_TEXTBOX, other);
  EXPECT_TRUE(TEXTBOX_SETPASSWORDCHAR(other, '*'));  // under ASan a write to the old menu is reported
  CLICK(other->ABSX + 100, other->ABSY + 10, 2);
  EXPECT_TRUE(TEXTBOX_CONTEXT_MENU == nullptr || GUI_ISWIDGETREGISTERED(TEXTBOX_CONTEXT_MENU));
}

}  // namespace

namespace {

// A label's mnemonic focuses a real text box: out of another box, and the
// typing then goes into the new one.
TEST_F(TextBoxFramesTest, AMnemonicFocusesATextBox) {
  WIDGET_STRUCT_* dialog = GUIFIXTUREMAKE("dialog", 100, 100, 400, 200, nullptr, GUIFIXTURE_WINDOW);
  WIDGET_STRUCT_* first = BOX("first", "", 10, 10, 200, 24, 0, dialog);
  WIDGET_STRUCT_* label = GUIFIXTUREMAKE("label", 10, 50, 60, 20, dialog, GUIFIXTURE_LABEL);
  WIDGET_STRUCT_* name = BOX("name", "", 80, 50, 200, 24, 0, dialog);
  GUI_SETMNEMONIC(label, GUI_MNEMONICSCANCODE('N'));
  ASSERT_TRUE(GUI_SETMNEMONICTARGET(label, name));
  FOCUSED(first);
  TYPE("a");
  HOLD({56, GUI_MNEMONICSCANCODE('N')});  // Alt+N
  LETGO({56, GUI_MNEMONICSCANCODE('N')});
  EXPECT_EQ(WIDGET_FOCUS, name);
  TYPE("b");
  EXPECT_EQ(TEXTOF(first), "a");
  EXPECT_EQ(TEXTOF(name), "b");
}

}  // namespace
