/*
 * Checks the layer that turns controller buttons, directions and typed shortcuts into focus moves,
 * list steps and activations. SetUp registers list callbacks, and makeList puts the same update
 * and destroy functions on its widgets, so the layer reads a list through listState and writes its
 * choice through listSelect. A test mocks a press, runs a frame and reads WIDGET_FOCUS, the list
 * record or the activation log. Tests that press more than once run a frame with the pad released
 * in between. The scope tests cover which widgets input may reach at all.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gui/core/button.h"
#include "gui/core/kinds.h"
#include "gui/core/navigation.h"
#include "support/guitest.h"

namespace {

using NAMES = std::vector<std::string>;

// A list kind made known through the kind seam, as the list box registers
// itself: the layer's stepping arithmetic is tested on it. The list box's
// own cases run with the standard widgets.
struct LISTRECORD {
  // SELECTED is a zero-based row, or -1 for no choice; DROPDOWN is nonzero for a drop-down list.
  // POINTERCANCELS counts calls, so a test can see that a cancel arrived.
  int64_t COUNT, SELECTED, ROWHEIGHT, DROPDOWN, POINTERCANCELS;
};
void listUpdate(WIDGET_STRUCT_*) {}
void listDestroy(WIDGET_STRUCT_* w) {
  GUI_RELEASE(w->DATA);
  w->DATA = nullptr;
}
void listRowHeight(WIDGET_STRUCT_* w, int64_t h) { static_cast<LISTRECORD*>(w->DATA)->ROWHEIGHT = h; }
bool listSelect(WIDGET_STRUCT_* w, int64_t i) {
  static_cast<LISTRECORD*>(w->DATA)->SELECTED = i;
  return true;
}
bool listState(WIDGET_STRUCT_* w, int64_t* count, int64_t* selected, int64_t* rowheight, int64_t* dropdown) {
  const auto* r = static_cast<LISTRECORD*>(w->DATA);
  *count = r->COUNT;
  *selected = r->SELECTED;
  *rowheight = r->ROWHEIGHT;
  *dropdown = r->DROPDOWN;
  return true;
}
void listCancelPointer(WIDGET_STRUCT_* w) { static_cast<LISTRECORD*>(w->DATA)->POINTERCANCELS += 1; }

class Navigation : public GuiTest {
 protected:
  // Registration has to come before makeList, because a list gets its row height while it is being
  // added. The button style is off so that buttons added by a test keep the look they were created
  // with.
  void SetUp() override {
    GuiTest::SetUp();
    GUI_SETNAVIGATIONDEFAULTBUTTONSTYLE(false);
    GUI_REGISTERSTANDARDKINDS(nullptr, listDestroy, listUpdate, listRowHeight, listSelect);
    GUI_REGISTERLISTBOXNAVIGATION(listState, listCancelPointer);
  }
  void TearDown() override {
    GUI_SETNAVIGATIONDEFAULTBUTTONSTYLE(true);
    GuiTest::TearDown();
  }
  static WIDGET_STRUCT_* makeList(int64_t count, int64_t height, int64_t dropdown = 0) {
    WIDGET_STRUCT_* w = GUI_CREATENAMEDWIDGET("list", 10, 10, 200, height);
    auto* r = static_cast<LISTRECORD*>(GUI_ALLOCATE(sizeof(LISTRECORD)));
    // ROWHEIGHT and POINTERCANCELS are not set here: the tests count on the allocated block being
    // zeroed.
    r->COUNT = count;
    r->SELECTED = -1;
    r->DROPDOWN = dropdown;
    w->DATA = r;
    w->FOCUSABLE = -1;
    w->UPDATE = listUpdate;
    w->DESTROY = listDestroy;
    // Adding the list calls listRowHeight at once, which writes through DATA, so the record must
    // be in place by then.
    GUI_ADDWIDGET(w);
    return w;
  }
  static LISTRECORD* rec(WIDGET_STRUCT_* w) { return static_cast<LISTRECORD*>(w->DATA); }
  // A frame with the pad held, then one with it released.
  static void padPress(int64_t buttons, int64_t dpad) {
    INPUT_MOCKGAMEPAD(buttons, dpad, 0, 0);
    GUIFIXTUREFRAME();
    // The released state is seen only in the next frame. Callers run padRelease before pressing
    // again, or the pad would look held instead of newly pressed.
    INPUT_MOCKGAMEPAD(0, 0, 0, 0);
  }
  static void padRelease() { GUIFIXTUREFRAME(); }
};

// Only the address matters: a widget whose UPDATE is this function counts as a text box once it is
// registered.
void TEXTBOXUPDATE(WIDGET_STRUCT_*) {}

constexpr int64_t NAVPADACCEPT = 1, NAVPADBACK = 2, NAVPADPAGEUP = 16, NAVPADPAGEDOWN = 32, NAVDPADUP = 1, NAVDPADDOWN = 4;

TEST_F(Navigation, AFocusedListStepsAndPages) {
  WIDGET_STRUCT_* list = makeList(10, 200);
  EXPECT_EQ(rec(list)->ROWHEIGHT, 40);
  GUIFIXTUREFRAME();
  GUI_SETFOCUS(list);
  struct Step {
    int64_t from, buttons, dpad, expected;
  };
  // A height of 200 over rows of 40 gives pages of 5. Pages stop at the ends, 8 + 5 giving 9 and 4
  // - 5 giving 0, while single steps wrap, 9 to 0 and 0 to 9. From no choice, a page down gives -1
  // + 5 = 4, a page up gives 0 and a step up gives the last row.
  const Step steps[] = {{3, NAVPADPAGEDOWN, 0, 8}, {8, NAVPADPAGEDOWN, 0, 9}, {9, NAVPADPAGEUP, 0, 4},
                        {9, 0, NAVDPADDOWN, 0},    {-1, 0, NAVDPADUP, 9},      {0, 0, NAVDPADUP, 9},
                        {-1, NAVPADPAGEUP, 0, 0},  {-1, NAVPADPAGEDOWN, 0, 4},
                        // A page of 5 from the last rows: onto the end, past it by 1 and by 2.
                        {4, NAVPADPAGEDOWN, 0, 9}, {5, NAVPADPAGEDOWN, 0, 9}, {6, NAVPADPAGEDOWN, 0, 9},
                        {5, NAVPADPAGEUP, 0, 0},   {4, NAVPADPAGEUP, 0, 0},   {8, 0, NAVDPADDOWN, 9},
                        {1, 0, NAVDPADUP, 0}};
  for (const Step& s : steps) {
    SCOPED_TRACE(testing::Message() << s.from << " -> " << s.expected);
    rec(list)->SELECTED = s.from;
    padPress(s.buttons, s.dpad);
    EXPECT_EQ(rec(list)->SELECTED, s.expected);
    padRelease();
  }
  // Rows per page never fall below 1.
  rec(list)->ROWHEIGHT = 500;
  // 200 / 500 is 0 rows, which would make paging stand still; taken as 1, it goes from 2 to 3.
  rec(list)->SELECTED = 2;
  padPress(NAVPADPAGEDOWN, 0);
  EXPECT_EQ(rec(list)->SELECTED, 3);
}

TEST_F(Navigation, AHeldKeyIsTheListsOwnAndTabDoesNotPage) {
  WIDGET_STRUCT_* list = makeList(10, 200);
  GUIFIXTUREFRAME();
  GUI_SETFOCUS(list);
  rec(list)->SELECTED = 3;
  // The arrow key is left to the list box's own update, which is empty here, so the choice stays
  // at 3.
  INPUT_MOCKKEY(GUI_KEYDOWN, 1);
  GUIFIXTUREFRAME();
  EXPECT_EQ(rec(list)->SELECTED, 3);
  INPUT_MOCKKEY(GUI_KEYDOWN, 0);
  GUIFIXTUREFRAME();
  // S also stands for down, but the list does not handle it, so here the layer does the step from
  // 3 to 4.
  INPUT_MOCKKEY(SCANCODE_S, 1);
  GUIFIXTUREFRAME();
  EXPECT_EQ(rec(list)->SELECTED, 4);
  INPUT_MOCKKEY(SCANCODE_S, 0);
  GUIFIXTUREFRAME();
  WIDGET_STRUCT_* other = GUIFIXTUREMAKE("other", 0, 300, 10, 10, nullptr, GUIFIXTURE_BUTTON);
  (void)other;
  INPUT_MOCKKEY(GUI_KEYTAB, 1);
  GUIFIXTUREFRAME();
  EXPECT_EQ(rec(list)->SELECTED, 4);
  EXPECT_EQ(GUIFIXTURENAME(WIDGET_FOCUS), "other");
}

TEST_F(Navigation, ControllerAcceptAndBack) {
  struct Case {
    const char* what;
    bool focusbutton;
    int64_t pad;
    bool withcancel;
    NAMES activated;
    bool consumed;
  };
  const Case cases[] = {
      {"accept on the focused button", true, NAVPADACCEPT, true, {"focused"}, true},
      {"accept without an activatable focus: the default", false, NAVPADACCEPT, true, {"ok"}, true},
      {"back: the first cancel widget", false, NAVPADBACK, true, {"cancel"}, true},
      {"back without a cancel widget is consumed", false, NAVPADBACK, false, {}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    GUI_RESETFORTEST();
    GUIFIXTURECLEARLOGS();
    WIDGET_STRUCT_* focused = GUIFIXTUREMAKE("focused", 0, 0, 10, 10, nullptr, GUIFIXTURE_BUTTON);
    WIDGET_STRUCT_* ok = GUIFIXTUREMAKE("ok", 0, 20, 10, 10, nullptr, GUIFIXTURE_BUTTON);
    WIDGET_STRUCT_* cancel = GUIFIXTUREMAKE("cancel", 0, 40, 10, 10, nullptr, GUIFIXTURE_BUTTON);
    EXPECT_TRUE(GUI_SETDEFAULTBUTTON(ok));
    if (c.withcancel) { EXPECT_TRUE(GUI_SETCANCELBUTTON(cancel)); }
    GUIFIXTUREFRAME();
    if (c.focusbutton) GUI_SETFOCUS(focused);
    INPUT_MOCKGAMEPAD(c.pad, 0, 0, 0);
    // The two stages of a frame are called directly, and the action is read while the pad is still
    // held, so a 0 below means consumed, not released.
    GUI_PREPAREUPDATEFRAME();
    GUI_UPDATEALL(-1, 0, -1, 0);
    EXPECT_EQ(GUIFIXTURELOG::ACTIVATIONS, c.activated);
    // Action 4 is accept and 5 is back. Back is taken even when no cancel widget exists, so code
    // that asks for the action afterwards does not see it.
    EXPECT_EQ(INPUT_ACTIONPRESSED(c.pad == NAVPADACCEPT ? 4 : 5) == 0, c.consumed);
    INPUT_MOCKGAMEPAD(0, 0, 0, 0);
    GUIFIXTUREFRAME();
  }
}

TEST_F(Navigation, ControllerAcceptActivatesARealButtonAfterItsUpdate) {
  WIDGET_STRUCT_* b = BUTTON_CREATE("go", "Go", 0, 0, 40, 20, nullptr);
  GUI_ADDWIDGET(b);
  GUIFIXTUREFRAME();
  GUI_SETFOCUS(b);
  padPress(NAVPADACCEPT, 0);
  // The update cleared the latch first; the dispatch set it afterwards.
  EXPECT_TRUE(GUI_BUTTONPRESSED("go"));
}

TEST_F(Navigation, KeyboardAcceptIsConsumedButActivatesNothing) {
  WIDGET_STRUCT_* focused = GUIFIXTUREMAKE("focused", 0, 0, 10, 10, nullptr, GUIFIXTURE_BUTTON);
  WIDGET_STRUCT_* cancel = GUIFIXTUREMAKE("cancel", 0, 40, 10, 10, nullptr, GUIFIXTURE_BUTTON);
  EXPECT_TRUE(GUI_SETCANCELBUTTON(cancel));
  GUIFIXTUREFRAME();
  GUI_SETFOCUS(focused);
  INPUT_MOCKKEY(GUI_KEYENTER, 1);
  GUI_PREPAREUPDATEFRAME();
  GUI_UPDATEALL(-1, 0, -1, 0);
  // Unlike the controller's accept, Enter is only taken from the actions here; activating is left
  // to the widget, and the fixture button does nothing with it.
  EXPECT_EQ(INPUT_ACTIONPRESSED(4), 0);
  EXPECT_TRUE(GUIFIXTURELOG::ACTIVATIONS.empty());  // the focused widget takes Enter itself
  INPUT_MOCKKEY(GUI_KEYENTER, 0);
  GUIFIXTUREFRAME();
  INPUT_MOCKKEY(GUI_KEYESCAPE, 1);
  GUI_PREPAREUPDATEFRAME();
  GUI_UPDATEALL(-1, 0, -1, 0);
  EXPECT_EQ(INPUT_ACTIONPRESSED(5), 0);
  EXPECT_EQ(GUIFIXTURELOG::ACTIVATIONS, NAMES{"cancel"});  // through the dialog keys, once
}

struct REMOVER {
  // Runs as a widget's update in the frame of the accept press, so ok is gone when its activation
  // would be due.
  static void STEP(WIDGET_STRUCT_*) { GUI_REMOVEWIDGET("ok"); }
};

TEST_F(Navigation, AStaleOrUnfitTargetIsNotActivated) {
  WIDGET_STRUCT_* remover = GUIFIXTUREMAKE("remover", 0, 0, 10, 10);
  WIDGET_STRUCT_* ok = GUIFIXTUREMAKE("ok", 0, 20, 10, 10, nullptr, GUIFIXTURE_BUTTON);
  EXPECT_TRUE(GUI_SETDEFAULTBUTTON(ok));
  GUIFIXTUREFRAME();
  // Set after the first frame, so that ok still exists when the press is made.
  GUIFIXTUREDATAOF(remover)->ONUPDATE = REMOVER::STEP;
  padPress(NAVPADACCEPT, 0);
  EXPECT_TRUE(GUIFIXTURELOG::ACTIVATIONS.empty());
  padRelease();

  WIDGET_STRUCT_* panel = GUIFIXTUREMAKE("panel", 0, 0, 100, 100);
  WIDGET_STRUCT_* inside = GUIFIXTUREMAKE("inside", 0, 0, 10, 10, panel, GUIFIXTURE_BUTTON);
  WIDGET_STRUCT_* outside = GUIFIXTUREMAKE("outside", 0, 0, 10, 10, nullptr, GUIFIXTURE_BUTTON);
  GUI_RESOLVELAYOUT();
  EXPECT_TRUE(GUI_ACTIVATEWIDGET(outside));
  // Hidden, disabled and outside the active scope are tried one at a time; each state is undone
  // before the next, so one cause stands behind each refusal.
  EXPECT_TRUE(GUI_SETVISIBLE(outside, 0));
  GUI_RESOLVELAYOUT();
  EXPECT_FALSE(GUI_ACTIVATEWIDGET(outside));
  EXPECT_TRUE(GUI_SETVISIBLE(outside, 1));
  EXPECT_TRUE(GUI_SETENABLED(outside, 0));
  GUI_RESOLVELAYOUT();
  EXPECT_FALSE(GUI_ACTIVATEWIDGET(outside));
  EXPECT_TRUE(GUI_SETENABLED(outside, 1));
  GUI_SETACTIVESCOPE(panel);
  GUI_RESOLVELAYOUT();
  EXPECT_FALSE(GUI_ACTIVATEWIDGET(outside));
  EXPECT_TRUE(GUI_ACTIVATEWIDGET(inside));
  EXPECT_EQ(GUIFIXTURELOG::ACTIVATIONS, (NAMES{"outside", "inside"}));
  WIDGET_STRUCT_* loose = GUI_CREATEWIDGETBASE();
  // The callback is there, so the refusal comes from the widget never having been added.
  loose->ACTIVATE = GUIFIXTURENOTHING;
  EXPECT_FALSE(GUI_ACTIVATEWIDGET(loose));
  GUI_RELEASE(loose);
}

TEST_F(Navigation, ATypedShortcutActivatesTheFirstFocusableCarrier) {
  WIDGET_STRUCT_* hidden = BUTTON_CREATE("hidden", "H", 0, 0, 10, 10, nullptr);
  WIDGET_STRUCT_* quit = BUTTON_CREATE("quit", "Quit", 0, 20, 10, 10, nullptr);
  WIDGET_STRUCT_* also = BUTTON_CREATE("also", "Q", 0, 40, 10, 10, nullptr);
  for (WIDGET_STRUCT_* b : {hidden, quit, also}) {
    GUI_ADDWIDGET(b);
    // All three answer to q, whatever their caption. hidden is first in the list but cannot take
    // the focus, so quit is the first that can, and the search ends there.
    BUTTON_SETKEYBOARDSHORTCUT(b, "q");
  }
  EXPECT_TRUE(GUI_SETVISIBLE(hidden, 0));
  GUIFIXTUREFRAME();
  INPUT_MOCKTEXT("q");
  GUIFIXTUREFRAME();
  EXPECT_FALSE(GUI_BUTTONPRESSED("hidden"));
  EXPECT_TRUE(GUI_BUTTONPRESSED("quit"));
  EXPECT_FALSE(GUI_BUTTONPRESSED("also"));
}

TEST_F(Navigation, AttachRestylesButtonsAndSetsListRows) {
  // Four different colours, so that each slot of FLATCOLORS shows which theme field it came from:
  // text on face, then twice highlight text on highlight.
  CURRENT_THEME.FLATFACE = 0xFF111111;
  CURRENT_THEME.TEXT = 0xFF222222;
  CURRENT_THEME.HIGHLIGHT = 0xFF333333;
  CURRENT_THEME.HIGHLIGHTTEXT = 0xFF444444;
  GUI_SETNAVIGATIONDEFAULTBUTTONSTYLE(true);
  WIDGET_STRUCT_* flat = BUTTON_CREATE("flat", "F", 0, 0, 10, 10, nullptr);
  GUI_ADDWIDGET(flat);
  const auto* f = static_cast<BUTTONDATA*>(flat->DATA);
  EXPECT_EQ(f->FLAT, -1);
  const uint32_t expected[6] = {0xFF222222, 0xFF111111, 0xFF444444, 0xFF333333, 0xFF444444, 0xFF333333};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(f->FLATCOLORS[i], expected[i]) << i;
  // The setting counts at the moment a button is added, so plain, added after this, is left
  // unstyled.
  GUI_SETNAVIGATIONDEFAULTBUTTONSTYLE(false);
  WIDGET_STRUCT_* plain = BUTTON_CREATE("plain", "P", 0, 0, 10, 10, nullptr);
  GUI_ADDWIDGET(plain);
  EXPECT_EQ(static_cast<BUTTONDATA*>(plain->DATA)->FLAT, 0);
  THEME_INITCLASSIC();

  WIDGET_STRUCT_* list = makeList(3, 100);
  WIDGET_STRUCT_* drop = makeList(3, 100, -1);
  EXPECT_EQ(rec(list)->ROWHEIGHT, 40);
  EXPECT_EQ(rec(drop)->ROWHEIGHT, 0);
  EXPECT_EQ(list->CANCELINPUT, LISTBOX_NAVIGATIONCANCELINPUT);
  GUI_CANCELINPUT(list);
  EXPECT_EQ(rec(list)->POINTERCANCELS, 1);
}

TEST_F(Navigation, InputScopes) {
  WIDGET_STRUCT_* before = GUIFIXTUREMAKE("before", 0, 0, 10, 10, nullptr, GUIFIXTURE_BUTTON);
  EXPECT_EQ(GUI_BEGININPUTSCOPE("none", 0, 0, 0, 10), nullptr);
  WIDGET_STRUCT_* scope = GUI_BEGININPUTSCOPE("scope", 100, 100, 300, 200);
  ASSERT_NE(scope, nullptr);
  EXPECT_EQ(GUI_GETACTIVESCOPE(), scope);
  EXPECT_EQ(WIDGET_MODAL_ROOT, scope);
  WIDGET_STRUCT_* adopted = GUIFIXTUREMAKE("adopted", 0, 0, 10, 10, nullptr, GUIFIXTURE_BUTTON);
  WIDGET_STRUCT_* own = GUIFIXTUREMAKE("own", 0, 0, 10, 10, before, GUIFIXTURE_BUTTON);
  // While a scope is being built, a widget made without a parent goes into it; own names a parent
  // and keeps it.
  EXPECT_EQ(adopted->PARENT, scope);
  EXPECT_EQ(own->PARENT, before);
  // Ends the adopting, not the scope: it stays active, which is why after is outside it.
  GUI_ENDINPUTSCOPEBUILD();
  WIDGET_STRUCT_* after = GUIFIXTUREMAKE("after", 0, 0, 10, 10, nullptr, GUIFIXTURE_BUTTON);
  EXPECT_EQ(after->PARENT, nullptr);
  EXPECT_TRUE(GUI_WIDGETISINACTIVESCOPE(adopted));
  EXPECT_FALSE(GUI_WIDGETISINACTIVESCOPE(after));
  EXPECT_TRUE(GUI_SETMODALROOT(before));
  // Clearing the scope empties the modal stack, including the root put on top of it just above.
  GUI_SETACTIVESCOPE(nullptr);
  EXPECT_EQ(GUI_GETACTIVESCOPE(), nullptr);
  EXPECT_EQ(WIDGET_MODAL_ROOT, nullptr);
  EXPECT_EQ(WIDGET_MODAL_ROOT_STACK_COUNT, 0);
  EXPECT_TRUE(GUI_WIDGETISINACTIVESCOPE(after));
  // A removed scope counts as none.
  GUI_SETACTIVESCOPE(scope);
  EXPECT_TRUE(GUI_REMOVEWIDGETPTR(scope));
  EXPECT_EQ(GUI_GETACTIVESCOPE(), nullptr);
}

// A scope needs at least one pixel either way; one pixel is a whole scope
// that adopts what is made inside it.
TEST_F(Navigation, AScopeOfOnePixelIsAScope) {
  struct Case { const char* what; int64_t width, height; bool made; };
  const Case cases[] = {
      {"one pixel", 1, 1, true},    {"one pixel wide", 1, 40, true}, {"one pixel high", 40, 1, true},
      {"no width", 0, 40, false},   {"no height", 40, 0, false},     {"a negative width", -1, 40, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    GUI_SETACTIVESCOPE(nullptr);
    WIDGET_STRUCT_* scope = GUI_BEGININPUTSCOPE("scope", 50, 60, c.width, c.height);
    ASSERT_EQ(scope != nullptr, c.made);
    if (!scope) {
      // A refused scope must leave nothing behind: no active scope, no widget of that name and no
      // adoption.
      EXPECT_EQ(GUI_GETACTIVESCOPE(), nullptr);
      EXPECT_EQ(GUI_FINDWIDGET("scope"), nullptr);
      WIDGET_STRUCT_* loose = GUIFIXTUREMAKE("loose", 0, 0, 10, 10, nullptr, GUIFIXTURE_BUTTON);
      EXPECT_EQ(loose->PARENT, nullptr) << "no scope is being built";
      EXPECT_TRUE(GUI_REMOVEWIDGETPTR(loose));
      continue;
    }
    EXPECT_EQ(std::vector<int64_t>({scope->X, scope->Y, scope->WIDTH, scope->HEIGHT}),
              std::vector<int64_t>({50, 60, c.width, c.height}));
    EXPECT_EQ(GUI_GETACTIVESCOPE(), scope);
    WIDGET_STRUCT_* inside = GUIFIXTUREMAKE("inside", 0, 0, 10, 10, nullptr, GUIFIXTURE_BUTTON);
    GUI_ENDINPUTSCOPEBUILD();
    EXPECT_EQ(inside->PARENT, scope);
    EXPECT_TRUE(GUI_WIDGETISINACTIVESCOPE(inside));
    GUI_SETACTIVESCOPE(nullptr);
    EXPECT_TRUE(GUI_REMOVEWIDGETPTR(scope));
  }
}

TEST_F(Navigation, DirectionalFocusFollowsNeighboursThenTabOrder) {
  WIDGET_STRUCT_* a = GUIFIXTUREMAKE("a", 0, 0, 10, 10, nullptr, GUIFIXTURE_BUTTON);
  WIDGET_STRUCT_* b = GUIFIXTUREMAKE("b", 0, 20, 10, 10, nullptr, GUIFIXTURE_BUTTON);
  WIDGET_STRUCT_* c = GUIFIXTUREMAKE("c", 0, 40, 10, 10, nullptr, GUIFIXTURE_BUTTON);
  // Neighbour 1 is down. c is chosen although b comes next in Tab order, so the move below shows
  // that the neighbour wins.
  GUI_SETFOCUSNEIGHBOR(a, 1, c);
  GUI_SETFOCUSNEIGHBOR(a, 4, b);  // refused
  EXPECT_EQ(a->FOCUSNEIGHBORS[1], c);
  GUIFIXTUREFRAME();
  GUI_SETFOCUS(a);
  padPress(0, NAVDPADDOWN);  // off: nothing moves
  EXPECT_EQ(WIDGET_FOCUS, a);
  padRelease();
  GUI_SETDIRECTIONALFOCUS(true);
  padPress(0, NAVDPADDOWN);
  EXPECT_EQ(WIDGET_FOCUS, c);
  EXPECT_TRUE(GUI_SHOULDSHOWFOCUS(c));
  padRelease();
  padPress(0, NAVDPADUP);  // no neighbour: back in Tab order
  EXPECT_EQ(WIDGET_FOCUS, b);
  padRelease();
  EXPECT_TRUE(GUI_FOCUSFIRST());
  EXPECT_EQ(WIDGET_FOCUS, a);
  EXPECT_TRUE(GUI_FOCUSNEXT(-1));
  EXPECT_EQ(WIDGET_FOCUS, c);
  // A focused text box or list keeps the focus: the directions are its own.
  for (bool textbox : {true, false}) {
    SCOPED_TRACE(textbox ? "text box" : "list");
    WIDGET_STRUCT_* own = textbox ? GUIFIXTUREMAKE("text", 0, 60, 10, 10, nullptr, GUIFIXTURE_BUTTON) : makeList(3, 100);
    if (textbox) {
      own->UPDATE = TEXTBOXUPDATE;
      GUI_REGISTERTEXTBOXKIND(TEXTBOXUPDATE);
    }
    GUI_SETFOCUS(own);
    padPress(0, NAVDPADDOWN);
    EXPECT_EQ(WIDGET_FOCUS, own);
    padRelease();
    EXPECT_TRUE(GUI_REMOVEWIDGETPTR(own));
  }
}

}  // namespace
