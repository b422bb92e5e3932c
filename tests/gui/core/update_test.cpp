/*
 * Checks the update pass: which widget gets the pointer and the focus, in what order widgets are
 * updated, and what happens when a callback removes, moves, hides or raises widgets while the pass
 * is running. Tests build a small widget list, hang callbacks on the fixture widgets and run
 * frames; the fixture logs updates and cancels, and the globals WIDGET_FOCUS,
 * WIDGET_POINTER_CAPTURE and WIDGET_LAST_POINTER_TARGET show the rest. List order carries two
 * meanings: widgets are updated from head to tail, and a later one lies on top. Loops over cases
 * reset the interface first, because widgets and focus would otherwise carry over.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gui/core/responsivewindows.h"
#include "support/guitest.h"

namespace {

class UpdatePass : public GuiTest {};

using NAMES = std::vector<std::string>;

// Follows the NEXT links from the head, so the last name is the topmost widget.
NAMES updateListNames() {
  NAMES names;
  for (WIDGET_STRUCT_* w = WIDGET_LIST_HEAD; w; w = w->NEXT) names.push_back(GUIFIXTURENAME(w));
  return names;
}

// A press captures the pointer for the button. The capture ends with the release, but the release
// frame itself still goes to the button so that it can finish its click; the widget underneath
// gets the pointer one frame later.
TEST_F(UpdatePass, PressedWidgetKeepsThePointerUntilRelease) {
  WIDGET_STRUCT_* button = GUIFIXTUREMAKE("button", 10, 10, 100, 30, nullptr, GUIFIXTURE_BUTTON);
  WIDGET_STRUCT_* other = GUIFIXTUREMAKE("other", 400, 400, 100, 30);
  struct Step {
    const char* what;
    int64_t x, y, buttons;
    WIDGET_STRUCT_* target;
    WIDGET_STRUCT_* capture;
  };
  const Step steps[] = {
      {"hover the button", 20, 20, 0, button, nullptr},
      {"press it", 20, 20, 1, button, button},
      {"drag onto the other widget", 410, 410, 1, button, button},
      {"release over the other widget", 410, 410, 0, button, nullptr},
      {"the other widget has the pointer now", 410, 410, 0, other, nullptr},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.what);
    GUIFIXTUREPOINTERFRAME(s.x, s.y, s.buttons);
    EXPECT_EQ(WIDGET_LAST_POINTER_TARGET, s.target);
    EXPECT_EQ(WIDGET_POINTER_CAPTURE, s.capture);
    EXPECT_EQ(GUI_GETPOINTERCAPTURENAME(), s.capture ? GUIFIXTURENAME(s.capture) : "");
    EXPECT_TRUE(GUI_ISPOINTERTARGET(s.target));
    // This query goes by position alone. During the drag it names the other widget although the
    // captured button remains the actual target.
    EXPECT_TRUE(GUI_ISPOINTERTARGETAT(s.x < 200 ? button : other, s.x, s.y));
    // Only the target sees the pointer in its update.
    GUIFIXTUREDATA* seen = GUIFIXTUREDATAOF(s.target);
    // A widget that is not the target is shown a pointer at -1 with no buttons down, so it cannot
    // react to a drag that belongs to another.
    GUIFIXTUREDATA* blind = GUIFIXTUREDATAOF(s.target == button ? other : button);
    EXPECT_EQ(seen->LASTX, s.x);
    EXPECT_EQ(seen->LASTBUTTONS, s.buttons);
    EXPECT_EQ(blind->LASTX, -1);
    EXPECT_EQ(blind->LASTBUTTONS, 0);
  }
}

TEST_F(UpdatePass, APressOnEmptySpaceGivesNoTargetUntilAllButtonsAreUp) {
  WIDGET_STRUCT_* button = GUIFIXTUREMAKE("button", 10, 10, 100, 30, nullptr, GUIFIXTURE_BUTTON);
  GUIFIXTUREPOINTERFRAME(600, 600, 1);
  EXPECT_EQ(WIDGET_LAST_POINTER_TARGET, nullptr);
  GUIFIXTUREPOINTERFRAME(20, 20, 1);
  EXPECT_EQ(WIDGET_LAST_POINTER_TARGET, nullptr);
  // A value of 3 adds a second button while the first is still held. That is not a fresh press, so
  // the widget under the pointer gets neither the pointer nor the focus.
  GUIFIXTUREPOINTERFRAME(20, 20, 3);
  EXPECT_EQ(WIDGET_LAST_POINTER_TARGET, nullptr);
  EXPECT_EQ(WIDGET_FOCUS, nullptr);
  GUIFIXTUREPOINTERFRAME(20, 20, 0);
  // The target returns in the very frame in which all buttons are up; no further frame is needed.
  EXPECT_EQ(WIDGET_LAST_POINTER_TARGET, button);
}

TEST_F(UpdatePass, AClickBringsTheWindowBehindToTheFrontBeforeFocusMoves) {
  WIDGET_STRUCT_* back = GUIFIXTUREMAKE("back", 0, 0, 300, 300, nullptr, GUIFIXTURE_WINDOW);
  WIDGET_STRUCT_* backButton = GUIFIXTUREMAKE("backButton", 150, 150, 100, 100, back, GUIFIXTURE_BUTTON);
  WIDGET_STRUCT_* front = GUIFIXTUREMAKE("front", 200, 200, 300, 300, nullptr, GUIFIXTURE_WINDOW);
  // In screen terms this button covers 210 to 260 and backButton 150 to 250, so the point 215, 215
  // lies in both, while 160, 160 lies only in the back window.
  WIDGET_STRUCT_* frontButton = GUIFIXTUREMAKE("frontButton", 10, 10, 50, 50, front, GUIFIXTURE_BUTTON);
  // Over the overlap the front window's button wins.
  GUIFIXTUREPOINTERFRAME(215, 215, 0);
  EXPECT_EQ(WIDGET_LAST_POINTER_TARGET, frontButton);
  // Clicking the back window where it shows brings its whole subtree to the
  // end of the list, and the focus goes to its button.
  GUIFIXTUREPOINTERFRAME(160, 160, 1);
  EXPECT_EQ(updateListNames(), (NAMES{"front", "frontButton", "back", "backButton"}));
  // Target, focus and the press itself all arrive in the same frame as the raise, so the click is
  // not lost while the list is being reordered.
  EXPECT_EQ(WIDGET_LAST_POINTER_TARGET, backButton);
  EXPECT_EQ(WIDGET_FOCUS, backButton);
  EXPECT_EQ(GUIFIXTUREDATAOF(backButton)->LASTBUTTONS, 1);
  // The release ends the capture; without it the next frame would go to backButton for that reason
  // and prove nothing about the order.
  GUIFIXTUREPOINTERFRAME(160, 160, 0);
  // Now the back window's button is on top over the overlap as well.
  GUIFIXTUREPOINTERFRAME(215, 215, 0);
  EXPECT_EQ(WIDGET_LAST_POINTER_TARGET, backButton);
  EXPECT_EQ(WIDGET_LIST_TAIL, backButton);
}

// The widgets stand side by side in steps of 100 columns, so a click at x = 105 hits the button,
// 205 the plain widget and 305 the second field.
TEST_F(UpdatePass, AClickMovesOrKeepsTheFocus) {
  struct Case {
    const char* what;
    bool keyboardShown;
    int64_t x, y;  // the click
    // An empty string stands for no focus at all.
    const char* focusAfter;
  };
  const Case cases[] = {
      {"a non-focusable widget takes the focus away", false, 205, 5, ""},
      {"a focusable widget takes it", false, 105, 5, "button"},
      {"a focusable widget beside a field with its keyboard up leaves it", true, 105, 5, "field"},
      {"empty space leaves it", false, 900, 600, "field"},
      {"another field takes it even with the keyboard up", true, 305, 5, "field2"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    GUI_RESETFORTEST();
    // Set again for each case, because the host would otherwise keep the keyboard of the case
    // before.
    HEADLESS_HOST.HASKEYBOARD = c.keyboardShown ? -1 : 0;
    HEADLESS_HOST.KEYSTATE = c.keyboardShown ? 1 : 0;
    HEADLESS_HOST.KEYAVAILABLE = c.keyboardShown ? -1 : 0;
    WIDGET_STRUCT_* field = GUIFIXTUREMAKE("field", 0, 0, 100, 20, nullptr, GUIFIXTURE_TEXTFIELD);
    GUIFIXTUREMAKE("button", 100, 0, 100, 20, nullptr, GUIFIXTURE_BUTTON);
    GUIFIXTUREMAKE("plain", 200, 0, 100, 20);
    GUIFIXTUREMAKE("field2", 300, 0, 100, 20, nullptr, GUIFIXTURE_TEXTFIELD);
    // The pointer is placed with no button down first. The next frame then differs from this one
    // only in the press, and the focus is set in between so that the field has it when the click
    // comes.
    GUIFIXTUREPOINTERFRAME(c.x, c.y, 0);
    GUI_SETFOCUS(field);
    GUIFIXTUREPOINTERFRAME(c.x, c.y, 1);
    GUIFIXTUREPOINTERFRAME(c.x, c.y, 0);
    EXPECT_EQ(WIDGET_FOCUS ? GUIFIXTURENAME(WIDGET_FOCUS) : std::string(), c.focusAfter);
  }
  // The last case leaves a keyboard up on the host, so it is taken down again here.
  HEADLESS_HOST.HASKEYBOARD = 0;
  HEADLESS_HOST.KEYSTATE = 0;
  HEADLESS_HOST.KEYAVAILABLE = 0;
}

// The callback receives only its own widget, so the name of the widget to remove is passed through
// this static.
struct Removal {
  static inline std::string victim;
};
void removeVictim(WIDGET_STRUCT_*) { GUI_REMOVEWIDGET(Removal::victim); }

// The pass can go on from the widget it is at unless that widget disappears, either by itself or
// with its window. Then it starts again from the head and skips those already updated, which is
// why a is never logged twice.
TEST_F(UpdatePass, ACallbackThatRemovesItsWidgetRestartsOnce) {
  struct Case {
    const char* what;
    const char* victim;
    // win does not appear in these lists, as label widgets leave no entry in the update log. b
    // appears even when it is the victim, since its entry is written before its callback removes
    // it.
    NAMES updated;
    int64_t restarts;
  };
  const Case cases[] = {
      {"its own widget", "b", {"a", "b", "c", "d"}, 1},
      {"its window, with widgets inside", "win", {"a", "b", "d"}, 1},
      {"a widget after it: no restart, that one is gone", "c", {"a", "b", "d"}, 0},
      {"a widget before it: no restart", "a", {"a", "b", "c", "d"}, 0},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    GUI_RESETFORTEST();
    GUIFIXTURECLEARLOGS();
    GUIFIXTUREMAKE("a", 0, 0, 10, 10);
    WIDGET_STRUCT_* win = GUIFIXTUREMAKE("win", 0, 0, 10, 10, nullptr, GUIFIXTURE_LABEL);
    WIDGET_STRUCT_* b = GUIFIXTUREMAKE("b", 0, 0, 10, 10, win);
    GUIFIXTUREMAKE("c", 0, 0, 10, 10, win);
    GUIFIXTUREMAKE("d", 0, 0, 10, 10);
    Removal::victim = k.victim;
    // The callback sits on b in all cases, so what changes is only where the victim stands in
    // relation to b.
    GUIFIXTUREDATAOF(b)->ONUPDATE = removeVictim;
    GUIFIXTUREFRAME();
    EXPECT_EQ(GUIFIXTURELOG::UPDATES, k.updated);
    EXPECT_EQ(GUI_UPDATERESTARTCOUNT, k.restarts);
  }
}

// Moves on the first update alone; otherwise a second update would shift the widget again. The
// fixture has already counted the update when the callback runs, so the first one reads 1.
void moveRight(WIDGET_STRUCT_* w) {
  if (GUIFIXTUREDATAOF(w)->UPDATES == 1) w->X += 50;
}
struct Observed {
  static inline int64_t absx = 0, basex = 0;
};
// Runs as the watcher's callback, later in the same pass, and so catches what the pass has done
// about the move by then.
void observeMover(WIDGET_STRUCT_*) {
  WIDGET_STRUCT_* mover = GUI_FINDWIDGET("mover");
  Observed::absx = mover->ABSX;
  Observed::basex = mover->ANCHORBASEX;
}

// Writing X directly leaves the absolute position and the anchor base behind. The pass has to
// bring both up to date before the next widget runs: 100 + 50 = 150 for each.
TEST_F(UpdatePass, AWidgetMovedByItsCallbackIsRebasedBeforeTheNextOne) {
  WIDGET_STRUCT_* mover = GUIFIXTUREMAKE("mover", 100, 10, 50, 20);
  WIDGET_STRUCT_* watcher = GUIFIXTUREMAKE("watcher", 0, 0, 10, 10);
  GUI_SETANCHORS(mover, GUI_ANCHORRIGHT);
  GUIFIXTUREDATAOF(mover)->ONUPDATE = moveRight;
  GUIFIXTUREDATAOF(watcher)->ONUPDATE = observeMover;
  GUIFIXTUREFRAME();
  EXPECT_EQ(mover->X, 150);
  EXPECT_EQ(Observed::absx, 150);
  EXPECT_EQ(Observed::basex, 150);
  // The anchors measure from the new place: a wider viewport moves it from
  // there, not from where it was.
  GUI_SETVIEWPORTSIZE(GUI_VIEWPORTWIDTH + 20, GUI_VIEWPORTHEIGHT);
  // 150 + 20 = 170. Measured from the old base of 100 the widget would land at 120.
  EXPECT_EQ(mover->X, 170);
}

// These two write the fields directly and not through a setter, so the pass itself has to notice
// the change after the callback.
void hideSelf(WIDGET_STRUCT_* w) { w->VISIBLE = 0; }
void disableSelf(WIDGET_STRUCT_* w) { w->ENABLED = 0; }

// The children are judged by the box's new state, not by the one at the start of the pass. The box
// is still logged, because its own update was under way, and its neighbour after it is updated as
// usual.
TEST_F(UpdatePass, AWidgetHiddenOrDisabledByItsCallbackTakesItsChildrenOutOfThePass) {
  struct Case {
    const char* what;
    void (*callback)(WIDGET_STRUCT_*);
  };
  const Case cases[] = {{"hidden", hideSelf}, {"disabled", disableSelf}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    GUI_RESETFORTEST();
    GUIFIXTURECLEARLOGS();
    WIDGET_STRUCT_* box = GUIFIXTUREMAKE("box", 0, 0, 100, 100);
    WIDGET_STRUCT_* inner = GUIFIXTUREMAKE("inner", 10, 10, 20, 20, box);
    GUIFIXTUREMAKE("after", 200, 0, 10, 10);
    GUIFIXTUREDATAOF(box)->ONUPDATE = c.callback;
    GUIFIXTUREFRAME();
    EXPECT_EQ(GUIFIXTURELOG::UPDATES, (NAMES{"box", "after"}));
    // A child left out of the pass is cancelled instead of updated, so it can drop whatever it had
    // begun.
    EXPECT_EQ(GUIFIXTUREDATAOF(inner)->CANCELS, 1);
  }
}

TEST_F(UpdatePass, AWidgetHiddenByName) {
  WIDGET_STRUCT_* w = GUIFIXTUREMAKE("w", 0, 0, 10, 10, nullptr, GUIFIXTURE_BUTTON);
  GUI_SETFOCUS(w);
  SETWIDGETACTIVE("w", 0);
  for (int i = 0; i < 3; ++i) GUIFIXTUREFRAME();
  // One cancel for each of the three frames: a hidden widget is cancelled again every time, so a
  // cancel procedure has to bear being repeated.
  EXPECT_EQ(GUIFIXTUREDATAOF(w)->CANCELS, 3);
  EXPECT_EQ(GUIFIXTUREDATAOF(w)->UPDATES, 0);
  EXPECT_EQ(WIDGET_FOCUS, nullptr);
  SETWIDGETACTIVE("w", -1);
  GUIFIXTUREFRAME();
  // Once the widget is shown again the cancels stop and updates take their place.
  EXPECT_EQ(GUIFIXTUREDATAOF(w)->CANCELS, 3);
  EXPECT_EQ(GUIFIXTUREDATAOF(w)->UPDATES, 1);
}

// Only Tab without modifiers belongs to the editor. With Shift or Ctrl the focus moves all the
// same, or the keyboard could not leave such a widget.
TEST_F(UpdatePass, TabStaysWithAWidgetThatConsumesIt) {
  struct Case {
    const char* what;
    int64_t modifiers;
    const char* focusAfter;
  };
  const Case cases[] = {
      {"plain Tab stays", 0, "editor"},
      {"Shift+Tab moves back", GUI_MODSHIFT, "before"},
      {"Ctrl+Tab moves on", GUI_MODCTRL, "after"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    GUI_RESETFORTEST();
    GUIFIXTUREMAKE("before", 0, 0, 10, 10, nullptr, GUIFIXTURE_BUTTON);
    WIDGET_STRUCT_* editor = GUIFIXTUREMAKE("editor", 0, 20, 10, 10, nullptr, GUIFIXTURE_TEXTFIELD);
    GUIFIXTUREMAKE("after", 0, 40, 10, 10, nullptr, GUIFIXTURE_BUTTON);
    editor->CONSUMESTAB = -1;
    GUIFIXTUREFRAME();
    GUI_SETFOCUS(editor);
    GUIFIXTUREKEYFRAME(GUI_KEYTAB, c.modifiers);
    EXPECT_EQ(GUIFIXTURENAME(WIDGET_FOCUS), c.focusAfter);
  }
}

// Asks twice on purpose: a single request is held back, so the second replaces the first. It names
// a child to show that the whole window is raised with it.
void bringBothToFront(WIDGET_STRUCT_*) {
  GUI_BRINGTOFRONT(GUI_FINDWIDGET("first"));
  GUI_BRINGTOFRONT(GUI_FINDWIDGET("secondChild"));
}
struct DuringPass {
  static inline NAMES order;
};
// Hung on the last widget, it sees the list as it stands after both requests but before the pass
// has ended.
void recordOrder(WIDGET_STRUCT_*) { DuringPass::order = updateListNames(); }

TEST_F(UpdatePass, BringToFrontInACallbackWaitsForTheEndOfThePass) {
  WIDGET_STRUCT_* caller = GUIFIXTUREMAKE("caller", 0, 0, 10, 10);
  WIDGET_STRUCT_* first = GUIFIXTUREMAKE("first", 0, 0, 10, 10, nullptr, GUIFIXTURE_WINDOW);
  WIDGET_STRUCT_* second = GUIFIXTUREMAKE("second", 0, 0, 10, 10, nullptr, GUIFIXTURE_WINDOW);
  GUIFIXTUREMAKE("secondChild", 0, 0, 10, 10, second);
  WIDGET_STRUCT_* last = GUIFIXTUREMAKE("last", 0, 0, 10, 10);
  GUIFIXTUREDATAOF(caller)->ONUPDATE = bringBothToFront;
  GUIFIXTUREDATAOF(last)->ONUPDATE = recordOrder;
  GUIFIXTUREFRAME();
  // Still the order of creation: relinking the list in the middle of the walk could skip widgets
  // or update them twice.
  EXPECT_EQ(DuringPass::order, (NAMES{"caller", "first", "second", "secondChild", "last"}));
  // Only second and its child have moved to the end. first stays before last, since its request
  // was overwritten.
  EXPECT_EQ(updateListNames(), (NAMES{"caller", "first", "last", "second", "secondChild"}));
  EXPECT_EQ(WIDGET_PENDING_FRONT, nullptr);
  (void)first;
}

// The walk up the parents stops after 64 steps, and a chain that long is taken as invisible and
// disabled. This also keeps a loop of parents from running for ever.
TEST_F(UpdatePass, ChainsOf64AncestorsResolveInvisible) {
  struct Case {
    const char* what;
    int64_t ancestors;
    bool visible;
  };
  const Case cases[] = {
      {"63 ancestors", 63, true},
      {"64 ancestors", 64, false},
      {"65 ancestors", 65, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    GUI_RESETFORTEST();
    WIDGET_STRUCT_* parent = nullptr;
    // The loop makes one widget more than the number of ancestors, and parent ends as the deepest.
    for (int64_t i = 0; i <= c.ancestors; ++i) parent = GUIFIXTUREMAKE("n" + std::to_string(i), 1, 2, 10, 10, parent);
    GUI_RESOLVELAYOUT();
    EXPECT_EQ(parent->EFFECTIVEVISIBLE != 0, c.visible);
    EXPECT_EQ(parent->EFFECTIVEENABLED != 0, c.visible);
    // Every widget adds 1, so 63 ancestors give 64 and 64 give 65. With 65 the result stays at 65,
    // because the topmost is no longer reached.
    EXPECT_EQ(parent->ABSX, std::min<int64_t>(c.ancestors, 64) + 1);
  }
}

TEST_F(UpdatePass, LayoutAddsPositionsAndScrollAndFlags) {
  WIDGET_STRUCT_* window = GUIFIXTUREMAKE("window", 100, 200, 300, 300, nullptr, GUIFIXTURE_WINDOW);
  WIDGET_STRUCT_* panel = GUIFIXTUREMAKE("panel", 10, 20, 100, 100, window);
  WIDGET_STRUCT_* leaf = GUIFIXTUREMAKE("leaf", 1, 2, 10, 10, panel);
  // Scrolling by 50 lifts the panel to 200 + 20 - 50 = 170 and the leaf, 2 below it, to 172.
  window->SCROLLY = 50;
  panel->DISABLESDESCENDANTS = -1;
  GUI_RESOLVELAYOUT();
  EXPECT_EQ(window->ABSY, 200);  // its own scroll moves only its descendants
  EXPECT_EQ(panel->ABSX, 110);
  EXPECT_EQ(panel->ABSY, 170);
  EXPECT_EQ(leaf->ABSX, 111);
  EXPECT_EQ(leaf->ABSY, 172);
  // The flag reaches the panel's descendants but not the panel itself, and it takes away their
  // enabled state while leaving them visible.
  EXPECT_EQ(panel->EFFECTIVEENABLED, -1);
  EXPECT_EQ(leaf->EFFECTIVEENABLED, 0);
  EXPECT_EQ(leaf->EFFECTIVEVISIBLE, -1);
  window->VISIBLE = 0;
  GUI_RESOLVELAYOUT();
  EXPECT_EQ(leaf->EFFECTIVEVISIBLE, 0);
}

TEST_F(UpdatePass, ThePanCannotPushATopEdgeBelowTheLimit) {
  WIDGET_STRUCT_* w = GUIFIXTUREMAKE("w", 0, 10, 10, 10);
  struct Case {
    int64_t pan;
    int64_t absy;
  };
  // The first pan that matters for the limit is 2147483658: 10 minus it is exactly -2147483648.
  // INT64_MAX would go far beyond and has to stop at the same value.
  const Case cases[] = {{0, 10}, {30, -20}, {2147483658LL, -2147483648LL}, {INT64_MAX, -2147483648LL}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pan);
    GUI_RESPONSIVEPANY = c.pan;
    GUI_RESOLVELAYOUT();
    EXPECT_EQ(w->ABSY, c.absy);
  }
  // The pan is a global that layouts read, so it is put back to 0.
  GUI_RESPONSIVEPANY = 0;
}

// The child reaches from -20 to 180, wider than its parent on both sides. At x = 2 it is cut off
// by the left inset of 5 and the parent is hit instead; at x = 150 it is cut off by the parent's
// edge at 100 and nothing is hit.
TEST_F(UpdatePass, HitTestsFollowClipsHooksAndWindows) {
  WIDGET_STRUCT_* clipper = GUIFIXTUREMAKE("clipper", 0, 0, 100, 100);
  clipper->CLIPCHILDREN = -1;
  clipper->CLIENTINSETS[0] = 5;
  WIDGET_STRUCT_* child = GUIFIXTUREMAKE("child", -20, 0, 200, 50, clipper);
  WIDGET_STRUCT_* label = GUIFIXTUREMAKE("label", 300, 300, 50, 50, nullptr, GUIFIXTURE_LABEL);
  GUI_RESOLVELAYOUT();
  struct Case {
    const char* what;
    int64_t x, y;
    WIDGET_STRUCT_* pointer;
    WIDGET_STRUCT_* cursor;
  };
  const Case cases[] = {
      {"inside the client area", 50, 10, child, child},
      {"in the inset", 2, 10, clipper, clipper},
      {"past the clipping parent", 150, 10, nullptr, nullptr},
      {"a label decides the cursor, never the pointer", 310, 310, nullptr, label},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WIDGET_STRUCT_* pointer = nullptr;
    WIDGET_STRUCT_* cursor = nullptr;
    GUI_FINDTOPMOSTPOINTERTARGETS(c.x, c.y, &pointer, &cursor, true, true);
    EXPECT_EQ(pointer, c.pointer);
    EXPECT_EQ(cursor, c.cursor);
  }
  // A negative size swaps the edges.
  WIDGET_STRUCT_ flipped{};
  // With a size of -5 the widget covers 5 up to 10. The low edge belongs to it and the high edge
  // does not, so 5, 5 is inside and 10, 10 outside.
  flipped.ABSX = 10;
  flipped.ABSY = 10;
  flipped.WIDTH = -5;
  flipped.HEIGHT = -5;
  EXPECT_TRUE(GUI_POINTWITHINWIDGET(&flipped, 5, 5));
  EXPECT_FALSE(GUI_POINTWITHINWIDGET(&flipped, 10, 10));
  EXPECT_EQ(GUI_GETPOINTERWIDGETNAMEAT(50, 10), "child");
}

TEST_F(UpdatePass, APointerOnlyFrameKeepsTheDetailsSnapshot) {
  GUIFIXTUREMAKE("w", 0, 0, 100, 100);
  GUIFIXTUREPOINTERFRAME(10, 10, 0);
  GUIFIXTUREPOINTERFRAME(20, 20, 0);  // only the pointer moved
  std::string name = "stale";
  int64_t style = -1;
  // The render pass resolved the layout, which drops the snapshot: no name
  // and the plain cursor's style 0.
  EXPECT_FALSE(GUI_GETLASTUPDATEPOINTERDETAILS(&name, &style));
  // A refused query still overwrites its outputs, so the caller never goes on with the old name.
  EXPECT_EQ(name, "");
  EXPECT_EQ(style, 0);
  INPUT_MOCKMOUSE(30, 30, 0, 0);
  // Runs the update without a render after it, so no later layout drops the snapshot before it is
  // read.
  GUI_UPDATEALL(-1, 0, 0, 0);
  EXPECT_TRUE(GUI_GETLASTUPDATEPOINTERDETAILS(&name, &style));
  EXPECT_EQ(name, "w");
  EXPECT_EQ(style, 0);
}

// A widget's update that shows a hidden popup and hands it the focus: the
// popup keeps the focus when the pass ends, whether or not a menu bar did it.
WIDGET_STRUCT_* FOCUSPOPUP = nullptr;
// Replaces the widget's UPDATE procedure as a whole, so it calls the fixture's own first. The
// check for a visible popup makes it act once; otherwise it would take the focus back in every
// frame.
void showPopupOnce(WIDGET_STRUCT_* w) {
  GUIFIXTUREUPDATE(w);
  if (!FOCUSPOPUP || FOCUSPOPUP->VISIBLE) return;
  (void)GUI_SETVISIBLE(FOCUSPOPUP, -1);
  GUI_SETFOCUS(FOCUSPOPUP);
}

TEST_F(UpdatePass, APopupShownAndFocusedByAnUpdateKeepsTheFocus) {
  WIDGET_STRUCT_* opener = GUIFIXTUREMAKE("opener", 10, 10, 40, 20, nullptr, GUIFIXTURE_BUTTON);
  // Made after the opener, the popup comes later in the list, and it is still hidden when the pass
  // begins.
  FOCUSPOPUP = GUIFIXTUREMAKE("popup", 10, 40, 80, 60, nullptr, GUIFIXTURE_BUTTON);
  ASSERT_TRUE(opener && FOCUSPOPUP);
  opener->UPDATE = showPopupOnce;
  (void)GUI_SETVISIBLE(FOCUSPOPUP, 0);
  GUIFIXTUREFRAME();
  // The popup was invisible at the start of the pass. Judging the focus by that earlier state
  // would take it away again at the end.
  EXPECT_EQ(WIDGET_FOCUS, FOCUSPOPUP);
  EXPECT_NE(FOCUSPOPUP->EFFECTIVEVISIBLE, 0);
  GUIFIXTUREFRAME();
  EXPECT_EQ(WIDGET_FOCUS, FOCUSPOPUP) << "and keeps it on the next frame";
  // The global outlives the test's widgets, so the pointer is cleared.
  FOCUSPOPUP = nullptr;
}

}  // namespace
