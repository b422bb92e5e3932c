/*
 * Drives keyboard focus through small widget trees and checks where it lands, what gets activated
 * and what is drawn. Tests build widgets with the fixture, run a frame or resolve the layout, then
 * move the focus by call or by mocked key. Results are read from WIDGET_FOCUS, from the activation
 * log and from the draw recorder. Windows must have been through a frame before they answer dialog
 * keys, so the dialog key cases run one frame first. The caption, scancode and caret tests are
 * plain tables and need no widgets.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "support/guitest.h"

namespace {

class Focus : public GuiTest {};

using NAMES = std::vector<std::string>;

std::string focusName() { return WIDGET_FOCUS ? GUIFIXTURENAME(WIDGET_FOCUS) : std::string(); }

TEST_F(Focus, TabFollowsExplicitOrdersThenListOrder) {
  GUIFIXTUREMAKE("A", 0, 0, 10, 10, nullptr, GUIFIXTURE_BUTTON);
  WIDGET_STRUCT_* b = GUIFIXTUREMAKE("B", 0, 20, 10, 10, nullptr, GUIFIXTURE_BUTTON);
  GUIFIXTUREMAKE("C", 0, 40, 10, 10, nullptr, GUIFIXTURE_BUTTON);
  // Only B gets an explicit order, which puts it ahead of A and C; these follow in the order they
  // were made. The fourth step wraps round to B.
  ASSERT_TRUE(GUI_SETTABORDER(b, 5));
  GUI_RESOLVELAYOUT();
  NAMES order;
  for (int i = 0; i < 4; ++i) {
    GUI_MOVEFOCUS(false);
    order.push_back(focusName());
  }
  EXPECT_EQ(order, (NAMES{"B", "A", "C", "B"}));
  // Without a focus, a backward move starts at the far end of the same sequence: C, A, B, and then
  // C again.
  GUI_SETFOCUS(nullptr);
  GUI_MOVEFOCUS(true);
  EXPECT_EQ(focusName(), "C");
  GUI_MOVEFOCUS(true);
  EXPECT_EQ(focusName(), "A");
  GUI_MOVEFOCUS(true);
  EXPECT_EQ(focusName(), "B");
  GUI_MOVEFOCUS(true);
  EXPECT_EQ(focusName(), "C");
  int64_t o = -1;
  EXPECT_TRUE(GUI_GETTABORDER(b, &o));
  EXPECT_EQ(o, 5);
  // A negative order is accepted and removes the explicit one: reading it back then returns false
  // and overwrites the 5 in o with 0.
  EXPECT_TRUE(GUI_SETTABORDER(b, -3));
  EXPECT_FALSE(GUI_GETTABORDER(b, &o));
  EXPECT_EQ(o, 0);
}

TEST_F(Focus, EqualOrdersKeepListOrderAndNoTabStopIsSkipped) {
  WIDGET_STRUCT_* p = GUIFIXTUREMAKE("P", 0, 0, 10, 10, nullptr, GUIFIXTURE_BUTTON);
  WIDGET_STRUCT_* q = GUIFIXTUREMAKE("Q", 0, 20, 10, 10, nullptr, GUIFIXTURE_BUTTON);
  WIDGET_STRUCT_* skip = GUIFIXTUREMAKE("S", 0, 40, 10, 10, nullptr, GUIFIXTURE_BUTTON);
  WIDGET_STRUCT_* r = GUIFIXTUREMAKE("R", 0, 60, 10, 10, nullptr, GUIFIXTURE_BUTTON);
  // Q gets its order before P, yet P comes first in the result: a tie is settled by the place in
  // the list, not by the order of these calls.
  EXPECT_TRUE(GUI_SETTABORDER(q, 2));
  EXPECT_TRUE(GUI_SETTABORDER(p, 2));
  EXPECT_TRUE(GUI_SETTABORDER(skip, 2));
  EXPECT_TRUE(GUI_SETTABORDER(r, 2));
  GUI_SETTABSTOP(skip, 0);
  EXPECT_FALSE(GUI_GETTABSTOP(skip));
  GUI_RESOLVELAYOUT();
  NAMES order;
  for (int i = 0; i < 4; ++i) {
    GUI_MOVEFOCUS(false);
    order.push_back(focusName());
  }
  EXPECT_EQ(order, (NAMES{"P", "Q", "R", "P"}));
  // A click still focuses it, and Tab from it goes to the next after it.
  GUIFIXTUREPOINTERFRAME(5, 45, 1);
  GUIFIXTUREPOINTERFRAME(5, 45, 0);
  EXPECT_EQ(focusName(), "S");
  GUIFIXTUREKEYFRAME(GUI_KEYTAB);
  EXPECT_EQ(focusName(), "R");
  GUI_SETFOCUS(skip);
  GUIFIXTUREKEYFRAME(GUI_KEYTAB, GUI_MODSHIFT);
  EXPECT_EQ(focusName(), "Q");
}

TEST_F(Focus, AModalRootConfinesTab) {
  GUIFIXTUREMAKE("outside", 0, 0, 10, 10, nullptr, GUIFIXTURE_BUTTON);
  WIDGET_STRUCT_* dialog = GUIFIXTUREMAKE("dialog", 100, 100, 200, 200, nullptr, GUIFIXTURE_WINDOW);
  GUIFIXTUREMAKE("one", 10, 10, 10, 10, dialog, GUIFIXTURE_BUTTON);
  GUIFIXTUREMAKE("two", 10, 30, 10, 10, dialog, GUIFIXTURE_BUTTON);
  GUIFIXTUREFRAME();
  GUI_SETFOCUS(GUI_FINDWIDGET("outside"));
  ASSERT_TRUE(GUI_TRYSETMODALROOT(dialog));
  // By the end of this frame the focus has moved from outside to the first button of the dialog.
  GUIFIXTUREFRAME();
  EXPECT_EQ(focusName(), "one");
  NAMES order;
  for (int i = 0; i < 3; ++i) {
    GUIFIXTUREKEYFRAME(GUI_KEYTAB);
    order.push_back(focusName());
  }
  EXPECT_EQ(order, (NAMES{"two", "one", "two"}));
}

TEST_F(Focus, NoCandidateClearsAndANonFocusableWidgetClears) {
  WIDGET_STRUCT_* button = GUIFIXTUREMAKE("button", 0, 0, 10, 10, nullptr, GUIFIXTURE_BUTTON);
  WIDGET_STRUCT_* plain = GUIFIXTUREMAKE("plain", 0, 0, 10, 10);
  GUI_RESOLVELAYOUT();
  GUI_SETFOCUS(button);
  EXPECT_NE(button->HASFOCUS, 0);
  // button is the one focusable widget here, so disabling it leaves the move without a candidate,
  // and the focus is dropped instead of staying on a disabled widget.
  button->ENABLED = 0;
  GUI_RESOLVELAYOUT();
  GUI_MOVEFOCUS(false);
  EXPECT_EQ(WIDGET_FOCUS, nullptr);
  EXPECT_EQ(button->HASFOCUS, 0);
  button->ENABLED = -1;
  GUI_SETFOCUS(button);
  GUI_SETFOCUS(plain);
  EXPECT_EQ(WIDGET_FOCUS, nullptr);
  EXPECT_EQ(button->HASFOCUS, 0);
  EXPECT_EQ(GUI_GETFOCUS(), nullptr);
}

TEST_F(Focus, FocusFollowsTheSoftKeyboardWish) {
  WIDGET_STRUCT_* field = GUIFIXTUREMAKE("field", 0, 0, 10, 10, nullptr, GUIFIXTURE_TEXTFIELD);
  WIDGET_STRUCT_* button = GUIFIXTUREMAKE("button", 0, 0, 10, 10, nullptr, GUIFIXTURE_BUTTON);
  HEADLESS_HOST.KEYREQUESTS = 0;
  GUI_SETFOCUS(field);
  // The host is asked for the soft keyboard with -1 when a text field gets the focus; 0 takes the
  // wish back when a button follows.
  EXPECT_EQ(HEADLESS_HOST.LASTKEYREQUEST, -1);
  GUI_SETFOCUS(button);
  EXPECT_EQ(HEADLESS_HOST.LASTKEYREQUEST, 0);
}

// The dialog keys as frames: a dialog with a default (OK) and a cancel
// button, and widgets of the push button's and the text box's flags.
struct HideDefault {
  // Only in the frame of the key, so that the default is still live when the
  // dialog keys are captured.
  static void STEP(WIDGET_STRUCT_*) {
    if (INPUT_KEYPRESSEVENT(GUI_KEYENTER)) GUI_FINDWIDGET("ok")->VISIBLE = 0;
  }
};

TEST_F(Focus, DialogKeys) {
  struct Key {
    int64_t code, modifiers;
  };
  struct Case {
    const char* what;
    const char* focus;  // "" for none
    std::vector<Key> keys;
    bool hideDefaultInCallback;
    NAMES activated;
  };
  // button consumes Enter but not Escape, which is why the pair of keys ends in cancel on it,
  // while in the field the Enter reaches ok and the Escape is then dropped.
  const Case cases[] = {
      {"Enter on a focused button does not reach the default", "button", {{GUI_KEYENTER, 0}}, false, {}},
      {"Enter in a single-line field triggers the default", "field", {{GUI_KEYENTER, 0}}, false, {"ok"}},
      {"Shift+Enter triggers nothing", "field", {{GUI_KEYENTER, GUI_MODSHIFT}}, false, {}},
      {"Escape triggers the cancel action", "field", {{GUI_KEYESCAPE, 0}}, false, {"cancel"}},
      {"Escape on a button that does not consume it cancels", "button", {{GUI_KEYESCAPE, 0}}, false, {"cancel"}},
      {"Enter and Escape in one frame run only the default", "field", {{GUI_KEYENTER, 0}, {GUI_KEYESCAPE, 0}}, false,
       {"ok"}},
      {"Enter with a consumed Enter and Escape: Escape still cancels", "button",
       {{GUI_KEYENTER, 0}, {GUI_KEYESCAPE, 0}}, false, {"cancel"}},
      {"a default hidden by a callback in the same frame does nothing", "field", {{GUI_KEYENTER, 0}}, true, {}},
      {"without focus the scope is the topmost window", "", {{GUI_KEYENTER, 0}}, false, {"ok"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    GUI_RESETFORTEST();
    GUIFIXTURECLEARLOGS();
    WIDGET_STRUCT_* dialog = GUIFIXTUREMAKE("dialog", 100, 100, 300, 200, nullptr, GUIFIXTURE_WINDOW);
    WIDGET_STRUCT_* field = GUIFIXTUREMAKE("field", 10, 10, 100, 20, dialog, GUIFIXTURE_TEXTFIELD);
    WIDGET_STRUCT_* button = GUIFIXTUREMAKE("button", 10, 40, 100, 20, dialog, GUIFIXTURE_BUTTON);
    WIDGET_STRUCT_* ok = GUIFIXTUREMAKE("ok", 10, 70, 100, 20, dialog, GUIFIXTURE_BUTTON);
    WIDGET_STRUCT_* cancel = GUIFIXTUREMAKE("cancel", 120, 70, 100, 20, dialog, GUIFIXTURE_BUTTON);
    ASSERT_TRUE(GUI_SETDEFAULTACTION(ok, -1));
    ASSERT_TRUE(GUI_SETCANCELACTION(cancel, -1));
    if (c.hideDefaultInCallback) GUIFIXTUREDATAOF(field)->ONUPDATE = HideDefault::STEP;
    // The dialog has to be drawn once before it answers keys; without this frame the expected
    // activations would not come.
    GUIFIXTUREFRAME();
    if (*c.focus) GUIFIXTURESHOWFOCUS(std::string(c.focus) == "field" ? field : button);
    // All keys are queued before the one frame that reads them, which is what makes Enter and
    // Escape meet in a single frame.
    for (const Key& k : c.keys) INPUT_MOCKKEYPRESS(k.code, k.modifiers);
    GUIFIXTUREFRAME();
    EXPECT_EQ(GUIFIXTURELOG::ACTIVATIONS, c.activated);
  }
}

TEST_F(Focus, DefaultOfTheTopmostWindowOrOfTheWholeRegistry) {
  WIDGET_STRUCT_* loose = GUIFIXTUREMAKE("loose", 0, 0, 10, 10, nullptr, GUIFIXTURE_BUTTON);
  EXPECT_TRUE(GUI_SETDEFAULTACTION(loose, -1));
  WIDGET_STRUCT_* w1 = GUIFIXTUREMAKE("w1", 0, 0, 100, 100, nullptr, GUIFIXTURE_WINDOW);
  WIDGET_STRUCT_* d1 = GUIFIXTUREMAKE("d1", 0, 0, 10, 10, w1, GUIFIXTURE_BUTTON);
  // w2 covers the same rectangle and is made later, so it is the topmost window and its default d2
  // wins over d1.
  WIDGET_STRUCT_* w2 = GUIFIXTUREMAKE("w2", 0, 0, 100, 100, nullptr, GUIFIXTURE_WINDOW);
  WIDGET_STRUCT_* d2 = GUIFIXTUREMAKE("d2", 0, 0, 10, 10, w2, GUIFIXTURE_BUTTON);
  EXPECT_TRUE(GUI_SETDEFAULTACTION(d1, -1));
  EXPECT_TRUE(GUI_SETDEFAULTACTION(d2, -1));
  // An Enter in the frame the windows are made answers nothing: they have
  // not been drawn yet.
  GUIFIXTUREKEYFRAME(GUI_KEYENTER);
  EXPECT_TRUE(GUIFIXTURELOG::ACTIVATIONS.empty());
  GUIFIXTUREKEYFRAME(GUI_KEYENTER);
  EXPECT_EQ(GUIFIXTURELOG::ACTIVATIONS, NAMES{"d2"});
  SETWIDGETACTIVE("w1", 0);
  SETWIDGETACTIVE("w2", 0);
  // With both windows inactive no window is left to search, so the default is looked up in the
  // whole registry; d1 and d2 sit inside inactive windows, which leaves loose.
  GUIFIXTUREFRAME();
  GUIFIXTURECLEARLOGS();
  GUIFIXTUREKEYFRAME(GUI_KEYENTER);
  EXPECT_EQ(GUIFIXTURELOG::ACTIVATIONS, NAMES{"loose"});
  // No default action without an activate callback.
  WIDGET_STRUCT_* mute = GUI_CREATEWIDGETBASE();
  EXPECT_FALSE(GUI_SETDEFAULTACTION(mute, -1));
  EXPECT_FALSE(GUI_SETCANCELACTION(mute, -1));
  EXPECT_EQ(mute->DEFAULTACTION, 0);
  // mute was never added to the registry, so the test releases it itself.
  GUI_RELEASE(mute);
}

TEST_F(Focus, CaptionSyntax) {
  struct Case {
    const char* caption;
    const char* display;
    int64_t scancode, position;
  };
  // A doubled ampersand gives a literal one, a single one marks the next letter or digit, and only
  // the first mark counts. In "&&&File" the first two give "&" and the third marks F: position 1
  // in the display text, scancode 30 + 3 = 33. An ampersand before a space or at the end is
  // dropped without marking anything.
  const Case cases[] = {
      {"&&&File", "&File", 33, 1},
      {"Save &As", "Save As", 30, 5},
      {"Fish && Chips", "Fish & Chips", 0, -1},
      {"Open &Other", "Open Other", 24, 5},
      {"Trailing&", "Trailing", 0, -1},
      {"& &Go", " Go", 34, 1},
      {"&1st &2nd", "1st 2nd", 2, 0},
      {"&x&y", "xy", 45, 0},
      {"", "", 0, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.caption);
    // The outputs start with values no case expects, so a field left unwritten would show, also
    // for captions without a mnemonic.
    std::string display = "junk";
    int64_t code = -5, position = -5;
    EXPECT_EQ(GUI_PARSEMNEMONICCAPTION(c.caption, &display, &code, &position), c.scancode != 0);
    EXPECT_EQ(display, c.display);
    EXPECT_EQ(code, c.scancode);
    EXPECT_EQ(position, c.position);
  }
}

TEST_F(Focus, MnemonicKeysFollowTheUsLayout) {
  const std::string row1 = "QWERTYUIOP", row2 = "ASDFGHJKL", row3 = "ZXCVBNM";
  for (size_t i = 0; i < row1.size(); ++i) EXPECT_EQ(GUI_MNEMONICSCANCODE(row1[i]), 16 + int64_t(i));
  // Adding 32 turns the ASCII capital into its small letter, so this row goes in lower case while
  // the others go in upper case; k, at index 7, gives 37.
  for (size_t i = 0; i < row2.size(); ++i) EXPECT_EQ(GUI_MNEMONICSCANCODE(row2[i] + 32), 30 + int64_t(i));
  for (size_t i = 0; i < row3.size(); ++i) EXPECT_EQ(GUI_MNEMONICSCANCODE(row3[i]), 44 + int64_t(i));
  EXPECT_EQ(GUI_MNEMONICSCANCODE('1'), 2);
  EXPECT_EQ(GUI_MNEMONICSCANCODE('9'), 10);
  EXPECT_EQ(GUI_MNEMONICSCANCODE('0'), 11);
  for (int64_t c : std::vector<int64_t>{' ', '&', '-', 0xC4, 0, -1, 256}) EXPECT_EQ(GUI_MNEMONICSCANCODE(c), 0) << c;
}

TEST_F(Focus, CaretBlink) {
  struct Case {
    double t;
    bool visible;
  };
  // The caret shows in the first half of each second: 12.25 is on, 12.75 off. Negative times are
  // off outright; wrapping -0.75 to a fraction of 0.25 would show it. At 2^52 = 4503599627370496
  // the answer is off as well, while one second less still counts as a whole second and is on.
  const Case cases[] = {{12.25, true}, {12.75, false}, {-0.25, false}, {-0.75, false}, {0.0, true}, {0.5, false},
                        {4503599627370496.0, false}, {4503599627370495.0, true}, {NAN, false}, {INFINITY, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.t);
    EXPECT_EQ(GUI_CARETBLINKVISIBLE(c.t), c.visible);
  }
}

TEST_F(Focus, MnemonicsActivateOrFocusTheirTarget) {
  WIDGET_STRUCT_* dialog = GUIFIXTUREMAKE("dialog", 0, 0, 300, 300, nullptr, GUIFIXTURE_WINDOW);
  WIDGET_STRUCT_* save = GUIFIXTUREMAKE("save", 0, 0, 50, 20, dialog, GUIFIXTURE_BUTTON);
  WIDGET_STRUCT_* label = GUIFIXTUREMAKE("label", 0, 30, 50, 20, dialog, GUIFIXTURE_LABEL);
  WIDGET_STRUCT_* field = GUIFIXTUREMAKE("field", 60, 30, 50, 20, dialog, GUIFIXTURE_TEXTFIELD);
  GUI_SETMNEMONIC(save, GUI_MNEMONICSCANCODE('S'));
  GUI_SETMNEMONIC(label, GUI_MNEMONICSCANCODE('N'));
  ASSERT_TRUE(GUI_SETMNEMONICTARGET(label, field));
  EXPECT_FALSE(GUI_SETMNEMONICTARGET(label, label));
  GUIFIXTUREFRAME();

  GUIFIXTUREKEYFRAME(GUI_MNEMONICSCANCODE('S'), GUI_MODALT);
  EXPECT_EQ(GUIFIXTURELOG::ACTIVATIONS, NAMES{"save"});
  EXPECT_EQ(WIDGET_FOCUS, save);
  EXPECT_TRUE(GUI_ISKEYBOARDNAVIGATIONACTIVE());

  GUIFIXTUREPOINTERFRAME(500, 500, 1);  // a press hides the cue
  GUIFIXTUREPOINTERFRAME(500, 500, 0);
  EXPECT_FALSE(GUI_ISKEYBOARDNAVIGATIONACTIVE());
  GUIFIXTUREKEYFRAME(GUI_MNEMONICSCANCODE('N'), GUI_MODALT);
  EXPECT_EQ(WIDGET_FOCUS, field);
  EXPECT_EQ(GUIFIXTURELOG::ACTIVATIONS, NAMES{"save"});  // the target is focused, not activated
  EXPECT_TRUE(GUI_ISKEYBOARDNAVIGATIONACTIVE());

  // Without Alt nothing happens; a stored value out of range is 0.
  GUI_SETFOCUS(nullptr);
  GUIFIXTUREKEYFRAME(GUI_MNEMONICSCANCODE('S'));
  EXPECT_EQ(WIDGET_FOCUS, nullptr);
  GUI_SETMNEMONIC(save, 300);
  EXPECT_EQ(save->MNEMONIC, 0);

  // A removed target is cleared.
  EXPECT_TRUE(GUI_REMOVEWIDGETPTR(field));
  EXPECT_EQ(GUI_GETMNEMONICTARGET(label), nullptr);
}

TEST_F(Focus, UnderlineDrawsBelowTheFirstMatchingLetter) {
  WIDGET_STRUCT_* w = GUIFIXTUREMAKE("w", 0, 0, 100, 20);
  GUI_SETMNEMONIC(w, GUI_MNEMONICSCANCODE('O'));
  // Four calls, one line: a line height of 2, an empty text and a text without an O draw nothing.
  DRAWRECORD_START();
  GUI_RENDERMNEMONICUNDERLINE(w, "Open Other", 100, 50, 14);
  GUI_RENDERMNEMONICUNDERLINE(w, "Open Other", 100, 50, 2);  // too low a line
  GUI_RENDERMNEMONICUNDERLINE(w, "", 100, 50, 14);
  GUI_RENDERMNEMONICUNDERLINE(w, "xyz", 100, 50, 14);
  DRAWRECORD_STOP();
  ASSERT_EQ(DRAWRECORD_LOG().size(), 1u);
  const DRAWRECORDENTRY& e = DRAWRECORD_LOG()[0];
  EXPECT_EQ(e.CALL, "BACKEND_LINE");
  // The mark is one 10-pixel character wide, 100 to 109, and sits at y 61, which is 50 + 14 - 3.
  // The O of "Open" is taken, not that of "Other" at 150.
  EXPECT_EQ(e.ARGS, (std::vector<int64_t>{100, 61, 109, 61, int64_t(THEME_GETCLASSICCOLOR(0))}));

  DRAWRECORD_START();
  GUI_SETMNEMONIC(w, GUI_MNEMONICSCANCODE('t'));
  GUI_RENDERMNEMONICUNDERLINE(w, "Open Other", 100, 50, 14);
  DRAWRECORD_STOP();
  ASSERT_EQ(DRAWRECORD_LOG().size(), 1u);
  EXPECT_EQ(DRAWRECORD_LOG()[0].ARGS[0], 160);  // six 10-pixel characters in
}

}  // namespace
