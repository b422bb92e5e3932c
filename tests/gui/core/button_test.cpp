/*
 * Drives buttons through mocked pointer and key frames and checks what they report, store and
 * draw. An activation runs the on-click, which appends the widget's name to the shared CLICKS
 * list, and also latches the press until GUI_BUTTONPRESSED takes it. Drawing is checked in two
 * ways: by recording the backend calls of a render and reading their arguments, and by reading
 * pixels back from the page. The contrast tests compare the colour functions with luminance
 * formulas written out here. The widgets and CLICKS outlive a single case, so cases that start
 * afresh reset the GUI and clear the list themselves.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "gui/core/button.h"
#include "gui/core/navigation.h"
#include "platform/displaypage.h"
#include "platform/draw.h"
#include "support/guitest.h"

namespace {

using NAMES = std::vector<std::string>;

// Buttons keep the look they are made with, as in the game.
class Button : public GuiTest {
 protected:
  // The base set-up runs first and its tear-down last, so the style flag and the theme are changed
  // and put back while the base fixture stands. Both are global and would otherwise carry over
  // into later tests.
  void SetUp() override {
    GuiTest::SetUp();
    GUI_SETNAVIGATIONDEFAULTBUTTONSTYLE(false);
    CLICKS.clear();
    THEME_INITCLASSIC();
  }
  void TearDown() override {
    GUI_SETNAVIGATIONDEFAULTBUTTONSTYLE(true);
    THEME_INITCLASSIC();
    GuiTest::TearDown();
  }
  static inline NAMES CLICKS;
  static void ONCLICK(WIDGET_STRUCT_* w) { CLICKS.push_back(GUIFIXTURENAME(w)); }
  // Coordinates count from the parent when there is one, and the parent is linked before the
  // widget joins the list. A failed creation returns null instead of adding anything.
  static WIDGET_STRUCT_* make(const char* name, int64_t x, int64_t y, int64_t width, int64_t height,
                              WIDGET_STRUCT_* parent = nullptr, const char* caption = "Go") {
    WIDGET_STRUCT_* w = BUTTON_CREATE(name, caption, x, y, width, height, ONCLICK);
    if (!w) return nullptr;
    w->PARENT = parent;
    GUI_ADDWIDGET(w);
    return w;
  }
  // Unchecked cast: call it only on widgets from make, since another kind's DATA is not a
  // BUTTONDATA.
  static BUTTONDATA* data(WIDGET_STRUCT_* w) { return static_cast<BUTTONDATA*>(w->DATA); }
  // The first frame rests the pointer on the spot with nothing held, so the second is a fresh
  // press and the third its release.
  static void click(int64_t x, int64_t y) {
    GUIFIXTUREPOINTERFRAME(x, y, 0);
    GUIFIXTUREPOINTERFRAME(x, y, 1);
    GUIFIXTUREPOINTERFRAME(x, y, 0);
  }
};

TEST_F(Button, CreationFillsTheRecord) {
  WIDGET_STRUCT_* w = make("ok", 10, 20, 80, 24);
  ASSERT_NE(w, nullptr);
  EXPECT_TRUE(BUTTON_ISBUTTON(w));
  // Flags in the records hold -1 for true and 0 for false, even where a setter is given 1.
  EXPECT_EQ(w->FOCUSABLE, -1);
  EXPECT_EQ(w->CONSUMESENTER, -1);
  EXPECT_EQ(data(w)->DEFAULTOUTLINE, -1);
  EXPECT_EQ(data(w)->FLAT, 0);
  EXPECT_EQ(BUTTON_GETTEXT(w), "Go");
  EXPECT_TRUE(BUTTON_SETTEXT(w, "Launch"));
  EXPECT_EQ(BUTTON_GETTEXT(w), "Launch");
  // Either allocation failing leaves nothing behind.
  for (int64_t allowed = 0; allowed < 3; ++allowed) {
    GUIFAILGUARD guard(allowed);
    EXPECT_EQ(BUTTON_CREATE("x", "Caption", 0, 0, 10, 10, nullptr), nullptr) << allowed;
  }
}

TEST_F(Button, APollAnswersAClickOnce) {
  make("ok", 100, 100, 80, 24);
  click(110, 110);
  // The click both runs the on-click and sets the latch. The first poll takes the latch, so the
  // second finds nothing, while CLICKS still holds its one entry.
  EXPECT_TRUE(GUI_BUTTONPRESSED("ok"));
  EXPECT_FALSE(GUI_BUTTONPRESSED("ok"));
  EXPECT_EQ(CLICKS, NAMES{"ok"});
  // Another case finds the button when no widget has the exact name.
  click(110, 110);
  EXPECT_TRUE(GUI_BUTTONPRESSED("OK"));
  EXPECT_FALSE(GUI_BUTTONPRESSED("nobody"));
  // A widget that is not a button is never pressed.
  GUIFIXTUREMAKE("plain", 0, 0, 10, 10, nullptr, GUIFIXTURE_BUTTON);
  EXPECT_FALSE(GUI_BUTTONPRESSED("plain"));
}

TEST_F(Button, AClickOnAButtonHiddenBeforeThePollIsLost) {
  for (const bool hide : {true, false}) {
    SCOPED_TRACE(hide ? "parent hidden" : "parent disabled");
    GUI_RESETFORTEST();
    WIDGET_STRUCT_* panel = GUIFIXTUREMAKE("panel", 50, 50, 300, 200);
    make("ok", 10, 10, 80, 24, panel);
    // The panel lies at 50, 50 and the button at 10, 10 in it, so the button starts at 60, 60 on
    // screen and 70, 70 hits it.
    click(70, 70);
    if (hide)
      EXPECT_TRUE(GUI_SETVISIBLE(panel, 0));
    else
      EXPECT_TRUE(GUI_SETENABLED(panel, 0));
    // Polling a button that cannot be reached answers false and also throws the waiting click
    // away, so the second poll, with the panel back, finds nothing.
    EXPECT_FALSE(GUI_BUTTONPRESSED("ok"));
    EXPECT_TRUE(GUI_SETVISIBLE(panel, 1));
    EXPECT_TRUE(GUI_SETENABLED(panel, 1));
    EXPECT_FALSE(GUI_BUTTONPRESSED("ok"));
  }
}

TEST_F(Button, PressAndReleaseMustBothBeInside) {
  struct Case {
    const char* what;
    std::vector<std::vector<int64_t>> frames;  // x, y, buttons
    int64_t activations;
  };
  // The button spans 100 to 180 across and 100 to 124 down, so 300, 300 is well outside. What
  // counts is where the press began and where the release falls; leaving in between while held
  // does not cancel it.
  const Case cases[] = {
      {"press inside, release inside", {{110, 110, 0}, {110, 110, 1}, {110, 110, 0}}, 1},
      {"press inside, move out, release outside", {{110, 110, 0}, {110, 110, 1}, {300, 300, 1}, {300, 300, 0}}, 0},
      {"press inside, out and back in, release inside",
       {{110, 110, 0}, {110, 110, 1}, {300, 300, 1}, {120, 110, 1}, {120, 110, 0}},
       1},
      {"hover only", {{110, 110, 0}, {111, 110, 0}}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    GUI_RESETFORTEST();
    CLICKS.clear();
    make("ok", 100, 100, 80, 24);
    for (const auto& f : c.frames) GUIFIXTUREPOINTERFRAME(f[0], f[1], f[2]);
    EXPECT_EQ(static_cast<int64_t>(CLICKS.size()), c.activations);
  }
}

TEST_F(Button, EnterAndSpaceActivateTheFocusedButtonAndNotTheDefault) {
  for (const int64_t key : {GUI_KEYENTER, GUI_KEYSPACE}) {
    SCOPED_TRACE(key);
    GUI_RESETFORTEST();
    CLICKS.clear();
    WIDGET_STRUCT_* dialog = GUIFIXTUREMAKE("dialog", 100, 100, 300, 200, nullptr, GUIFIXTURE_WINDOW);
    WIDGET_STRUCT_* apply = make("apply", 10, 10, 80, 24, dialog);
    WIDGET_STRUCT_* ok = make("ok", 10, 40, 80, 24, dialog);
    BUTTON_SETDEFAULT(ok, 1);
    EXPECT_EQ(ok->DEFAULTACTION, -1);
    GUIFIXTUREFRAME();
    GUIFIXTURESHOWFOCUS(apply);
    GUIFIXTUREKEYFRAME(key);
    EXPECT_EQ(CLICKS, NAMES{"apply"});
    EXPECT_TRUE(GUI_BUTTONPRESSED("apply"));
    EXPECT_FALSE(GUI_BUTTONPRESSED("ok"));
  }
}

// Enter and Space press only a button drawn focused: a focus given and not
// yet drawn (a question opened this frame), or held while the focus cue is
// off (since a click), presses nothing; the key shows the ring instead, and
// the next press acts on what it shows. A focus drawn on a button that has
// since lost it presses nothing either.
TEST_F(Button, EnterAndSpacePressOnlyAButtonDrawnFocused) {
  struct Case {
    const char* what;
    bool cue;     // the focus cue on before the key
    bool drawn;   // a frame drawn between the focus and the key
    bool moved;   // the focus moved to another button after the drawing
    NAMES first;  // pressed by the first key
  };
  const Case cases[] = {
      {"drawn focused", true, true, false, {"apply"}},
      {"focused in the key's own frame", true, false, false, {}},
      {"focused with the cue off", false, true, false, {}},
      {"the ring drawn on a button that lost the focus", true, true, true, {}},
  };
  for (const int64_t key : {GUI_KEYENTER, GUI_KEYSPACE}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.what) + (key == GUI_KEYENTER ? ", Enter" : ", Space"));
      GUI_RESETFORTEST();
      CLICKS.clear();
      WIDGET_STRUCT_* apply = make("apply", 10, 10, 80, 24);
      WIDGET_STRUCT_* other = make("other", 10, 40, 80, 24);
      GUIFIXTUREFRAME();
      GUI_SETFOCUS(apply);
      GUI_KEYBOARDFOCUSVISIBLE = c.cue ? -1 : 0;
      // A draw settles which button is seen as focused. Without it the focus is as new as the key;
      // moving the focus after it leaves the drawn ring on apply while other holds the focus.
      if (c.drawn) GUI_RENDERALL();
      if (c.moved) GUI_SETFOCUS(other);
      GUIFIXTUREKEYFRAME(key);
      EXPECT_EQ(CLICKS, c.first);
      // The key showed the focus where it is; the next press acts on it.
      CLICKS.clear();
      GUIFIXTUREKEYFRAME(key);
      // In the moved case the first key presses neither button and the second presses other. In
      // the first case the ring was already right, so both keys press apply.
      EXPECT_EQ(CLICKS, NAMES{c.moved ? "other" : "apply"});
    }
  }
}

// The dialog-key cases of the core, on real buttons.
TEST_F(Button, DialogKeysOnRealButtons) {
  struct Case {
    const char* what;
    bool focusbutton;
    std::vector<int64_t> keys;
    NAMES clicked;
  };
  const Case cases[] = {
      {"Enter on a focused button reaches only it", true, {GUI_KEYENTER}, {"button"}},
      {"Enter without focus runs the default", false, {GUI_KEYENTER}, {"ok"}},
      {"Escape runs the cancel action", false, {GUI_KEYESCAPE}, {"cancel"}},
      {"Escape on a focused button cancels", true, {GUI_KEYESCAPE}, {"cancel"}},
      {"Enter and Escape in one frame without focus: the default only", false, {GUI_KEYENTER, GUI_KEYESCAPE},
       {"ok"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    GUI_RESETFORTEST();
    CLICKS.clear();
    WIDGET_STRUCT_* dialog = GUIFIXTUREMAKE("dialog", 100, 100, 300, 200, nullptr, GUIFIXTURE_WINDOW);
    WIDGET_STRUCT_* button = make("button", 10, 40, 80, 20, dialog);
    WIDGET_STRUCT_* ok = make("ok", 10, 70, 80, 20, dialog);
    WIDGET_STRUCT_* cancel = make("cancel", 120, 70, 80, 20, dialog);
    ASSERT_TRUE(GUI_SETDEFAULTBUTTON(ok));
    ASSERT_TRUE(GUI_SETCANCELBUTTON(cancel));
    GUIFIXTUREFRAME();
    if (c.focusbutton) GUIFIXTURESHOWFOCUS(button);
    // The keys are queued before the single frame, so Enter and Escape arrive together; then the
    // default runs and the cancel action does not.
    for (int64_t k : c.keys) INPUT_MOCKKEYPRESS(k, 0);
    GUIFIXTUREFRAME();
    EXPECT_EQ(CLICKS, c.clicked);
  }
}

struct PRESSER {
  static inline int64_t CALLS = 0;
  // Called once for each typed character with a pointer to its code. Writing 13 turns whatever was
  // typed into Enter, which activates the button.
  static void ALLACTIVATE(WIDGET_STRUCT_*, int64_t* code) {
    ++CALLS;
    *code = 13;
  }
};

TEST_F(Button, TheLatchAndTheKeyPressHandler) {
  WIDGET_STRUCT_* w = make("ok", 100, 100, 80, 24);
  GUI_RESOLVELAYOUT();
  BUTTON_ACTIVATE(w);
  // The latch from the first call is still waiting, so the second runs no on-click. The poll below
  // takes it, and the typed characters start from an unlatched button.
  BUTTON_ACTIVATE(w);
  EXPECT_EQ(CLICKS, NAMES{"ok"});
  EXPECT_TRUE(GUI_BUTTONPRESSED("ok"));
  // Three activating characters in one frame: three calls of the on-click.
  CLICKS.clear();
  ASSERT_TRUE(BUTTON_SETKEYPRESSHANDLER(w, PRESSER::ALLACTIVATE));
  GUIFIXTURESHOWFOCUS(w);
  INPUT_MOCKTEXT("abc");
  GUIFIXTUREFRAME();
  EXPECT_EQ(PRESSER::CALLS, 3);
  EXPECT_EQ(CLICKS, (NAMES{"ok", "ok", "ok"}));
  EXPECT_FALSE(BUTTON_SETKEYPRESSHANDLER(GUIFIXTUREMAKE("p", 0, 0, 1, 1), PRESSER::ALLACTIVATE));
}

struct SWALLOWENTER {
  static void STEP(WIDGET_STRUCT_*, int64_t* code) {
    if (*code == 13) *code = 0;
  }
};

TEST_F(Button, AKeyPressHandlerSwallowsEnter) {
  WIDGET_STRUCT_* w = make("ok", 100, 100, 80, 24);
  EXPECT_TRUE(BUTTON_SETKEYPRESSHANDLER(w, SWALLOWENTER::STEP));
  GUIFIXTUREFRAME();
  GUI_SETFOCUS(w);
  GUIFIXTUREKEYFRAME(GUI_KEYENTER);
  EXPECT_TRUE(CLICKS.empty());
}

// The calls of one render of the widget, with its resolved layout.
void recordRender(WIDGET_STRUCT_* w) {
  GUI_RESOLVELAYOUT();
  DRAWRECORD_START();
  BUTTON_RENDER(w);
  DRAWRECORD_STOP();
}

// The last recorded call of the given name.
const DRAWRECORDENTRY* lastCall(const char* call) {
  // Stays null when the call was not made, which the underline check uses as a result. Otherwise
  // the pointer goes into the log, so read it before the next recording.
  const DRAWRECORDENTRY* found = nullptr;
  for (const DRAWRECORDENTRY& e : DRAWRECORD_LOG())
    if (e.CALL == call) found = &e;
  return found;
}

TEST_F(Button, ASelectedFlatButtonKeepsItsActiveColoursUnderThePointer) {
  WIDGET_STRUCT_* w = make("ok", 100, 100, 80, 24);
  // Three pairs of face and text colours: 1 and 2 at rest, 3 and 4 under the pointer, 5 and 6 when
  // selected. Each text colour is its face plus 1, so one case value checks both.
  BUTTON_SETFLATSTYLE(w, 0xFF000001, 0xFF000002, 0xFF000003, 0xFF000004, 0xFF000005, 0xFF000006);
  struct Case {
    bool selected;
    int64_t px;
    uint32_t face;
  };
  // Selection wins over hover: at 110 a plain button shows face 3 and a selected one keeps face 5.
  // A px of -1 puts the pointer off the button.
  const Case cases[] = {{false, -1, 0xFF000001}, {false, 110, 0xFF000003}, {true, 110, 0xFF000005},
                        {true, -1, 0xFF000005}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.face);
    BUTTON_SETSELECTED(w, c.selected);
    INPUT_MOCKMOUSE(c.px, c.px, 0, 0);
    GUI_PREPAREUPDATEFRAME();
    GUI_UPDATEALL(-1, 0, -1, 0);
    DRAWRECORD_START();
    GUI_RENDERALL();
    DRAWRECORD_STOP();
    const DRAWRECORDENTRY* fill = nullptr;
    for (const DRAWRECORDENTRY& e : DRAWRECORD_LOG())
      if (e.CALL == "BACKEND_RECT" && e.ARGS.size() == 6 && e.ARGS[5] == 1 && !fill) fill = &e;
    ASSERT_NE(fill, nullptr);
    EXPECT_EQ(static_cast<uint32_t>(fill->ARGS[4]), c.face);
    const DRAWRECORDENTRY* print = lastCall("BACKEND_PRINTALIGNEDALPHA");
    ASSERT_NE(print, nullptr);
    EXPECT_EQ(static_cast<uint32_t>(print->ARGS[4]), c.face + 1);  // its text colour is the face's pair
  }
}

TEST_F(Button, ADisabledRoundedButtonDrawsItsCaptionAtAlpha140WithoutUnderline) {
  CURRENT_THEME.STYLE = 1;
  WIDGET_STRUCT_* w = make("ok", 100, 100, 80, 24, nullptr, "Okay");
  // The mnemonic gives the caption an underline, so its absence in the second pass comes from the
  // button being disabled.
  GUI_SETMNEMONIC(w, GUI_MNEMONICSCANCODE('O'));
  for (const bool enabled : {true, false}) {
    SCOPED_TRACE(enabled);
    EXPECT_TRUE(GUI_SETENABLED(w, enabled));
    recordRender(w);
    const DRAWRECORDENTRY* print = lastCall("BACKEND_PRINTALIGNEDALPHA");
    ASSERT_NE(print, nullptr);
    EXPECT_EQ(print->ARGS.back(), enabled ? 255 : 140);
    EXPECT_EQ(lastCall("BACKEND_LINE") != nullptr, enabled);  // the underline
    const DRAWRECORDENTRY* face = nullptr;
    for (const DRAWRECORDENTRY& e : DRAWRECORD_LOG())
      if (e.CALL == "BACKEND_ROUNDRECT" && !face) face = &e;
    ASSERT_NE(face, nullptr);
    EXPECT_EQ(static_cast<uint32_t>(face->ARGS[5]), enabled ? CURRENT_THEME.FLATFACE : CURRENT_THEME.FACE);
  }
}

TEST_F(Button, SettersKeepTheirRules) {
  WIDGET_STRUCT_* w = make("ok", 100, 100, 80, 24);
  BUTTON_SETARROW(w, BUTTONARROW_DOWN);
  // 2 is not an arrow direction, so the call is ignored and the arrow set before stays.
  BUTTON_SETARROW(w, 2);
  EXPECT_EQ(data(w)->ARROW, BUTTONARROW_DOWN);
  BUTTON_SETARROW(w, BUTTONARROW_UP);
  EXPECT_EQ(data(w)->ARROW, BUTTONARROW_UP);
  uint32_t colour = 7;
  // With no background set the getter answers false but still writes: colour goes from 7 to 0, so
  // the caller is not left with an old value.
  EXPECT_FALSE(BUTTON_GETBACKGROUNDCOLOR(w, &colour));
  EXPECT_EQ(colour, 0u);
  EXPECT_TRUE(BUTTON_SETBACKGROUNDCOLOR(w, 0xFF123456));
  EXPECT_TRUE(BUTTON_GETBACKGROUNDCOLOR(w, &colour));
  EXPECT_EQ(colour, 0xFF123456u);
  EXPECT_TRUE(BUTTON_CLEARBACKGROUNDCOLOR(w));
  EXPECT_FALSE(BUTTON_GETBACKGROUNDCOLOR(w, &colour));
  BUTTON_SETDEFAULTOUTLINE(w, 0);
  EXPECT_EQ(data(w)->DEFAULTOUTLINE, 0);
  // The spaces around the text are dropped and its first letter is kept, in upper case.
  BUTTON_SETKEYBOARDSHORTCUT(w, "  quit ");
  EXPECT_EQ(GUITEXT_VIEW(w->SHORTCUTKEY), "Q");
  BUTTON_SETKEYBOARDSELECTED(w, 5);
  EXPECT_EQ(data(w)->SELECTED, -1);
}

// Another kind's record is never written by the button setters (run under
// ASan: a record smaller than a button's is written past its end otherwise).
TEST_F(Button, SettersRefuseOtherKinds) {
  struct SMALLRECORD {
    int64_t VALUE;
  };
  WIDGET_STRUCT_* label = GUIFIXTUREMAKE("label", 0, 0, 50, 10, nullptr, GUIFIXTURE_LABEL);
  WIDGET_STRUCT_* list = GUI_CREATEWIDGETBASE();
  ASSERT_NE(list, nullptr);
  EXPECT_TRUE(GUI_SETWIDGETNAME(list, "list"));
  list->DATA = GUI_ALLOCATE(sizeof(SMALLRECORD));
  list->DESTROY = GUIFIXTURENOTHINGDESTROY;
  GUI_ADDWIDGET(list);
  for (WIDGET_STRUCT_* w : {label, list}) {
    SCOPED_TRACE(GUIFIXTURENAME(w));
    std::vector<unsigned char> before(static_cast<unsigned char*>(w->DATA),
                                      static_cast<unsigned char*>(w->DATA) + sizeof(SMALLRECORD));
    const int64_t defaultaction = w->DEFAULTACTION;
    BUTTON_SETFLATSTYLE(w, 1, 2, 3, 4, 5, 6);
    BUTTON_SETSELECTED(w, 1);
    BUTTON_SETKEYBOARDSELECTED(w, 1);
    BUTTON_SETDEFAULT(w, 1);
    BUTTON_SETARROW(w, BUTTONARROW_DOWN);
    EXPECT_FALSE(BUTTON_SETBACKGROUNDCOLOR(w, 0xFF00FF00));
    EXPECT_FALSE(BUTTON_CLEARBACKGROUNDCOLOR(w));
    uint32_t colour = 9;
    EXPECT_FALSE(BUTTON_GETBACKGROUNDCOLOR(w, &colour));
    EXPECT_EQ(colour, 0u);
    EXPECT_FALSE(BUTTON_SETTEXT(w, "x"));
    EXPECT_EQ(BUTTON_GETTEXT(w), "");
    BUTTON_SETKEYBOARDSHORTCUT(w, "q");
    EXPECT_EQ(GUITEXT_VIEW(w->SHORTCUTKEY), "");
    EXPECT_EQ(w->DEFAULTACTION, defaultaction);
    EXPECT_EQ(0, std::memcmp(before.data(), w->DATA, before.size()));
  }
}

// Contrast.

double linear(double c) {
  // Undoes the sRGB encoding of one channel: the darkest values lie on a straight line, the rest
  // on a power curve. 0 gives 0 and 255 gives 1.
  const double v = c / 255.0;
  return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
}
// The shifts take red, green and blue and leave alpha out. The weights add up to 1, so white has
// luminance 1.
double luminance(uint32_t c) {
  return 0.2126 * linear((c >> 16) & 255) + 0.7152 * linear((c >> 8) & 255) + 0.0722 * linear(c & 255);
}
// Solves the contrast ratio, (lighter + 0.05) / (darker + 0.05), for 5. On a face that contrasts
// at least as well with black, the grey is darker: (f + 0.05) / 5 - 0.05. Otherwise it is lighter:
// 5 * (f + 0.05) - 0.05, which is 5 * f + 0.2. For 0xFFD4D0C8 f is about 0.633, the target about
// 0.087 and the grey about 83 of 255.
uint32_t greyOfContrastFive(uint32_t face) {
  const double f = luminance(face);
  const bool black = (f + 0.05) / 0.05 >= 1.05 / (f + 0.05);
  double target = black ? (f + 0.05) / 5 - 0.05 : 5 * f + 0.2;
  // Some mid-tone faces cannot reach 5 at all: f = 0.19 asks for -0.002 and f = 0.17 for 1.05.
  // These become black and white.
  target = std::min(1.0, std::max(0.0, target));
  const double s = target <= 0.0031308 ? 12.92 * target : 1.055 * std::pow(target, 1 / 2.4) - 0.055;
  const uint32_t g = static_cast<uint32_t>(std::floor(255 * s + 0.5));
  return 0xFF000000u + g * 0x010101u;
}

TEST_F(Button, LinearChannelThresholds) {
  // 10/255 = 0.0392 is below 0.04045, 11/255 = 0.0431 above.
  EXPECT_DOUBLE_EQ(BUTTON_LINEARCOLORCHANNEL(10), 10.0 / 255.0 / 12.92);
  EXPECT_DOUBLE_EQ(BUTTON_LINEARCOLORCHANNEL(11), std::pow((11.0 / 255.0 + 0.055) / 1.055, 2.4));
  EXPECT_DOUBLE_EQ(BUTTON_LINEARCOLORCHANNEL(255), 1.0);
  // 0.0031308 still lies on the straight part and 0.0031309 on the curve, so this check and the
  // next pin the switch between the two formulas.
  EXPECT_EQ(BUTTON_COLORCHANNELFROMLINEAR(0.0031308), static_cast<int64_t>(std::floor(255 * 12.92 * 0.0031308 + 0.5)));
  EXPECT_EQ(BUTTON_COLORCHANNELFROMLINEAR(0.0031309),
            static_cast<int64_t>(std::floor(255 * (1.055 * std::pow(0.0031309, 1 / 2.4) - 0.055) + 0.5)));
  EXPECT_EQ(BUTTON_COLORCHANNELFROMLINEAR(-1), 0);
  EXPECT_EQ(BUTTON_COLORCHANNELFROMLINEAR(2), 255);
  EXPECT_NEAR(BUTTON_LUMINANCECONTRAST(1, 0), 21.0, 1e-12);
  EXPECT_DOUBLE_EQ(BUTTON_RELATIVELUMINANCE(0xFF00FF00), 0.7152);
  EXPECT_DOUBLE_EQ(BUTTON_RELATIVELUMINANCE(0x00FFFFFF), 1.0);  // alpha ignored
}

TEST_F(Button, ReadableCaptionColours) {
  struct Case {
    const char* what;
    bool disabled;
    uint32_t text, face, expected;
  };
  // A caption that reads well enough on its face keeps its colour. Otherwise an enabled one turns
  // black or white, whichever contrasts more: on 0xFF909090 black gives about 6.6 to 1 and white
  // 3.2. A disabled one turns to the grey with a contrast of about 5.
  const Case cases[] = {
      {"black on the normal face stays", false, 0xFF000000, 0xFFD4D0C8, 0xFF000000},
      {"grey on grey turns black", false, 0xFF808080, 0xFF909090, 0xFF000000},
      {"grey on dark turns white", false, 0xFF404040, 0xFF202020, 0xFFFFFFFF},
      {"a readable colour stays", false, 0xFFFFFF00, 0xFF000080, 0xFFFFFF00},
      {"disabled on the normal face", true, 0xFF808080, 0xFFD4D0C8, greyOfContrastFive(0xFFD4D0C8)},
      {"disabled on the dark face", true, 0xFF141414, 0xFF2D2D30, greyOfContrastFive(0xFF2D2D30)},
      {"disabled and readable stays", true, 0xFF000000, 0xFFD4D0C8, 0xFF000000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const uint32_t got =
        c.disabled ? BUTTON_READABLEDISABLEDTEXTCOLOR(c.text, c.face) : BUTTON_READABLETEXTCOLOR(c.text, c.face);
    EXPECT_EQ(got, c.expected);
  }
  EXPECT_NEAR(BUTTON_LUMINANCECONTRAST(luminance(0xFF808080), luminance(0xFFD4D0C8)), 2.57, 0.01);
  // The normal face's grey is dark, the dark face's light.
  EXPECT_LT(greyOfContrastFive(0xFFD4D0C8) & 0xFF, 0x80u);
  EXPECT_GT(greyOfContrastFive(0xFF2D2D30) & 0xFF, 0x80u);
  // A tie goes to black: the face whose luminance makes both contrasts equal.
  const double tie = std::sqrt(0.05 * 1.05) - 0.05;
  // The tie solves (t + 0.05) / 0.05 = 1.05 / (t + 0.05), so t is about 0.179 and both ratios are
  // about 4.58.
  EXPECT_NEAR(BUTTON_LUMINANCECONTRAST(0, tie), BUTTON_LUMINANCECONTRAST(1, tie), 1e-12);
}

TEST_F(Button, TheClassicLookPaintsTheReadableCaption) {
  WIDGET_STRUCT_* w = make("ok", 100, 100, 80, 24, nullptr, "Okay");
  for (const bool enabled : {true, false}) {
    SCOPED_TRACE(enabled);
    EXPECT_TRUE(GUI_SETENABLED(w, enabled));
    recordRender(w);
    const DRAWRECORDENTRY* print = lastCall("BACKEND_PRINTALIGNED");
    ASSERT_NE(print, nullptr);
    const uint32_t face = CURRENT_THEME.FACE;
    // The expected colours come from the button's own functions, checked above; what is tested
    // here is that painting uses them, with classic colour 3 for enabled and 4 for disabled
    // captions.
    const uint32_t expected = enabled ? BUTTON_READABLETEXTCOLOR(THEME_GETCLASSICCOLOR(3), face)
                                      : BUTTON_READABLEDISABLEDTEXTCOLOR(THEME_GETCLASSICCOLOR(4), face);
    EXPECT_EQ(static_cast<uint32_t>(print->ARGS[4]), expected);
    EXPECT_EQ(print->TEXT, "Okay");
  }
}

// The default button's outline lies 3 pixels inside its edge, on a button
// more than 8 pixels across and high.
TEST_F(Button, TheDefaultOutlineLiesThreePixelsInside) {
  struct Case { int64_t width, height; bool outlined; };
  // Both sides must exceed 8: at 9 x 9 the inner outline is still 9 - 6 = 3 pixels each way, while
  // 8 on one side alone is enough to drop it.
  for (const Case& c : {Case{80, 24, true}, Case{9, 9, true}, Case{8, 24, false}, Case{80, 8, false}}) {
    SCOPED_TRACE(testing::Message() << c.width << " x " << c.height);
    GUI_RESETFORTEST();
    WIDGET_STRUCT_* w = make("ok", 100, 50, c.width, c.height);
    BUTTON_SETDEFAULT(w, 1);
    ASSERT_EQ(w->DEFAULTACTION, -1);
    recordRender(w);
    const auto border = static_cast<int64_t>(CURRENT_THEME.BORDER);
    std::vector<std::vector<int64_t>> outlines;
    for (const DRAWRECORDENTRY& e : DRAWRECORD_LOG())
      if (e.CALL == "BACKEND_RECT" && e.ARGS[4] == border && e.ARGS[5] == 0) outlines.push_back(e.ARGS);
    std::vector<std::vector<int64_t>> expected = {{100, 50, c.width, c.height, border, 0}};
    if (c.outlined) expected.push_back({103, 53, c.width - 6, c.height - 6, border, 0});
    EXPECT_EQ(outlines, expected);
  }
}

// Golden pixels of the three looks and both chevrons.
TEST_F(Button, GoldenPixelsOfTheLooksAndChevrons) {
  WIDGET_STRUCT_* w = make("ok", 100, 100, 40, 20);
  GUI_RESOLVELAYOUT();
  const uint32_t ink = 0xFF0000FF;
  BUTTON_SETFLATSTYLE(w, 0xFF101010, ink, 0xFF202020, ink, 0xFF303030, ink);
  // The sign of a flips the heights: for 1 the chevron's ends lie at y 108 and its point at 112,
  // for -1 the other way round. The page is cleared each time so that ink of the first chevron
  // cannot answer for the second.
  for (const int64_t a : {1, -1}) {
    SCOPED_TRACE(a);
    BACKEND_CLEAR(0xFFFFFFFF);
    BUTTON_SETARROW(w, a);
    BUTTON_RENDER(w);
    const int64_t cx = 120, cy = 110;
    EXPECT_EQ(PAGE_GETPIXEL(cx - 4, cy - 2 * a), ink);
    EXPECT_EQ(PAGE_GETPIXEL(cx, cy + 2 * a), ink);
    EXPECT_EQ(PAGE_GETPIXEL(cx + 4, cy - 2 * a), ink);
    EXPECT_EQ(PAGE_GETPIXEL(cx, cy - 2 * a), 0xFF101010u);  // the face inside the chevron
    EXPECT_EQ(PAGE_GETPIXEL(100, 100), CURRENT_THEME.BORDER);
  }
  // Classic: border, bevel light and dark, face.
  data(w)->FLAT = 0;
  BACKEND_CLEAR(0xFFFFFFFF);
  BUTTON_RENDER(w);
  EXPECT_EQ(PAGE_GETPIXEL(100, 100), CURRENT_THEME.BORDER);
  // The bevel is checked only when the classic theme is three-dimensional. x 138 is the pixel just
  // inside the right border, which is at 139.
  if (THEME_GETCLASSICTHREED()) {
    EXPECT_EQ(PAGE_GETPIXEL(101, 101), CURRENT_THEME.WINDOW);
    EXPECT_EQ(PAGE_GETPIXEL(138, 110), CURRENT_THEME.SHADOW);
  }
  EXPECT_EQ(PAGE_GETPIXEL(103, 103), CURRENT_THEME.FACE);
  // Rounded: the face of the flat dialog look inside.
  CURRENT_THEME.STYLE = 1;
  BACKEND_CLEAR(0xFFFFFFFF);
  BUTTON_RENDER(w);
  // FLAT is still 0, so the theme's style picks the look. Halfway down the left side the pixel is
  // clear of the rounded corners.
  EXPECT_EQ(PAGE_GETPIXEL(103, 110), CURRENT_THEME.FLATFACE);
}

}  // namespace

namespace {

// A caption wider than the button is painted cut with "..." inside it, in
// every look, while the record keeps what the caller set.
TEST_F(Button, ACaptionTooWideForTheButtonIsPaintedCut) {
  // Widths 104 and 103 mark the edge: one pixel less turns the whole ten-letter caption into six
  // letters and the dots. At 30 not even three dots fit, so one is painted.
  struct CASE {
    const char* what;
    const char* caption;
    int64_t width;
    const char* painted;
  } cases[] = {
      {"a caption clear of the frame is whole", "ABCDEFGHIJ", 104, "ABCDEFGHIJ"},
      {"a caption that would touch the frame is cut with air", "ABCDEFGHIJ", 103, "ABCDEF..."},
      {"a one-word name keeps what fits of itself", "WWWWWWWWWWWWWWWWWWWWWWWW", 120, "WWWWWWW..."},
      {"too narrow even for the dots keeps one", "ABCDEFGHIJ", 30, "."},
  };
  for (const CASE& c : cases) {
    SCOPED_TRACE(c.what);
    for (const bool flat : {false, true}) {
      WIDGET_STRUCT_* w = make("cut", 100, 100, c.width, 28, nullptr, c.caption);
      ASSERT_NE(w, nullptr);
      if (flat) BUTTON_SETFLATSTYLE(w, 0xFF000001, 0xFF000002, 0xFF000003, 0xFF000004, 0xFF000005, 0xFF000006);
      recordRender(w);
      const DRAWRECORDENTRY* print = lastCall(flat ? "BACKEND_PRINTALIGNEDALPHA" : "BACKEND_PRINTALIGNED");
      ASSERT_NE(print, nullptr);
      EXPECT_EQ(print->TEXT, c.painted);
      EXPECT_EQ(BUTTON_SHOWNCAPTION(w), c.painted);
      EXPECT_EQ(BUTTON_GETTEXT(w), c.caption);
      // The painted text must leave at least 4 pixels of the width free: on the button 104 wide it
      // may take 100.
      EXPECT_LE(BACKEND_GETTEXTWIDTH(print->TEXT), std::max<int64_t>(c.width - 4, 10));
      EXPECT_TRUE(GUI_REMOVEWIDGETPTR(w));
    }
  }
}

}  // namespace
