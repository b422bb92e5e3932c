/*
 * Checks how a window larger than the viewport is shrunk, centred and scrolled, and how the
 * widgets shift up when an on-screen keyboard would cover the focused field. A test builds fixture
 * widgets, sets a viewport size or writes the state of HEADLESS_HOST, and then runs either the
 * layout step alone or a whole frame. Results are read back from the widgets, from globals such as
 * GUI_RESPONSIVEPANY and from the host's call counters. Widgets, viewport and host are shared
 * state, so the order of steps inside a test matters: a value written to a widget or the host
 * shows its effect only after the next layout or frame.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "gui/core/responsivewindows.h"
#include "platform/display.h"
#include "platform/host.h"
#include "support/guitest.h"

namespace {

class Responsive : public GuiTest {};

// One window goes through shrinking, scroll clamping, growing back and a one-pixel overflow. The
// steps build on each other: each later layout must work from the base size of 1000 x 900 and not
// from the size the previous one left, or the window could not return to it.
TEST_F(Responsive, AnOversizedWindowFitsAndReturns) {
  WIDGET_STRUCT_* win = GUIFIXTUREMAKE("win", 0, 0, 1000, 900, nullptr, GUIFIXTURE_WINDOW);
  WIDGET_STRUCT_* child = GUIFIXTUREMAKE("child", 100, 50, 200, 30, win);
  GUI_SETVIEWPORTSIZE(1280, 720);
  GUI_RESPONSIVEWINDOWSLAYOUT();
  // The spare width is split evenly: (1280 - 1000) / 2 = 140. The height has none to spare, as 900
  // is cut to 720, so the window starts at row 0.
  EXPECT_EQ(win->X, 140);
  EXPECT_EQ(win->Y, 0);
  EXPECT_EQ(win->WIDTH, 1000);
  EXPECT_EQ(win->HEIGHT, 720);
  // The right inset grows from 2 to 18 while there is something to scroll, which leaves the
  // children less width.
  EXPECT_EQ(win->CLIENTINSETS[2], 18);
  // The content keeps the unshrunk height, and the scroll limit comes from it: 900 - 720 = 180.
  EXPECT_EQ(win->CONTENTHEIGHT, 900);
  // Children are scaled across only: 100 and 200 become 98 and 196, a factor of 0.98, while Y and
  // HEIGHT stay as they were because scrolling makes up for the lost height.
  EXPECT_EQ(child->X, 98);
  EXPECT_EQ(child->WIDTH, 196);
  EXPECT_EQ(child->Y, 50);
  EXPECT_EQ(child->HEIGHT, 30);
  // The scroll range is 0..180.
  win->SCROLLY = 500;
  GUI_RESPONSIVEWINDOWSLAYOUT();
  EXPECT_EQ(win->SCROLLY, 180);
  win->SCROLLY = -5;
  GUI_RESPONSIVEWINDOWSLAYOUT();
  EXPECT_EQ(win->SCROLLY, 0);
  // A larger viewport: back to the base size, never larger.
  GUI_SETVIEWPORTSIZE(1280, 1000);
  GUI_RESPONSIVEWINDOWSLAYOUT();
  EXPECT_EQ(win->WIDTH, 1000);
  EXPECT_EQ(win->HEIGHT, 900);
  // (1000 - 900) / 2 = 50: the window is centred vertically once the viewport has rows to spare.
  EXPECT_EQ(win->Y, 50);
  EXPECT_EQ(win->CLIENTINSETS[2], 2);
  // Exactly 100 and 200 again. Scaling the already scaled 98 and 196 would drift a little with
  // each change of viewport.
  EXPECT_EQ(child->X, 100);
  EXPECT_EQ(child->WIDTH, 200);
  // One pixel to scroll is a scroll bar all the same: the children make room
  // for it as for a longer overflow.
  GUI_SETVIEWPORTSIZE(1280, 899);
  GUI_RESPONSIVEWINDOWSLAYOUT();
  EXPECT_EQ(win->HEIGHT, 899);
  EXPECT_EQ(win->CLIENTINSETS[2], 18);
  EXPECT_EQ(child->X, 98);
  EXPECT_EQ(child->WIDTH, 196);
}

// Only a window larger than the viewport is fitted: one exactly as wide or
// as high as the viewport keeps its place, its insets and its children.
TEST_F(Responsive, AWindowExactlyTheViewportsSizeIsNotFitted) {
  // x and y are deliberately off centre, so a window fitted by mistake would also be seen to move.
  struct Case { const char* what; int64_t x, y, width, height; };
  const Case cases[] = {
      {"as wide as the viewport", 7, 9, 1280, 400},
      {"as high as the viewport", 7, 9, 600, 720},
      {"the viewport's size", 7, 9, 1280, 720},
  };
  WIDGET_STRUCT_* windows[3];
  WIDGET_STRUCT_* children[3];
  for (int i = 0; i < 3; ++i) {
    const Case& c = cases[i];
    const std::string name = "win" + std::to_string(i);
    windows[i] = GUIFIXTUREMAKE(name, c.x, c.y, c.width, c.height, nullptr, GUIFIXTURE_WINDOW);
    children[i] = GUIFIXTUREMAKE(name + "_child", 30, 4, 50, 20, windows[i]);
    // In the first test fitting leaves 2 or 18 in this inset. A 5 that survives the layout shows
    // that nothing wrote to it.
    windows[i]->CLIENTINSETS[2] = 5;
  }
  GUI_SETVIEWPORTSIZE(1280, 720);
  GUI_RESPONSIVEWINDOWSLAYOUT();
  for (int i = 0; i < 3; ++i) {
    const Case& c = cases[i];
    SCOPED_TRACE(c.what);
    const WIDGET_STRUCT_* win = windows[i];
    // FITTED is checked beside the geometry, since a window could be marked as fitted and still
    // happen to have its old numbers.
    EXPECT_EQ(win->FITTED, 0);
    EXPECT_EQ(win->X, c.x);
    EXPECT_EQ(win->Y, c.y);
    EXPECT_EQ(win->WIDTH, c.width);
    EXPECT_EQ(win->HEIGHT, c.height);
    EXPECT_EQ(win->CLIENTINSETS[2], 5);
    EXPECT_EQ(children[i]->X, 30);
    EXPECT_EQ(children[i]->WIDTH, 50);
    EXPECT_EQ(children[i]->FITTED, 0);
  }
}

TEST_F(Responsive, AWindowThatFitsIsNeverTouched) {
  WIDGET_STRUCT_* win = GUIFIXTUREMAKE("win", 7, 9, 600, 400, nullptr, GUIFIXTURE_WINDOW);
  WIDGET_STRUCT_* child = GUIFIXTUREMAKE("child", 3, 4, 50, 20, win);
  win->CLIENTINSETS[2] = 5;
  GUI_SETVIEWPORTSIZE(1280, 720);
  // Two whole frames rather than one layout call: a change that built up from frame to frame would
  // show here as well.
  GUIFIXTUREFRAME();
  GUIFIXTUREFRAME();
  EXPECT_EQ(win->X, 7);
  EXPECT_EQ(win->Y, 9);
  EXPECT_EQ(win->FITTED, 0);
  EXPECT_EQ(win->CLIENTINSETS[2], 5);
  EXPECT_EQ(child->X, 3);
  EXPECT_EQ(child->FITTED, 0);
  // Switched off, nothing is fitted either.
  WIDGET_STRUCT_* big = GUIFIXTUREMAKE("big", 0, 0, 2000, 100, nullptr, GUIFIXTURE_WINDOW);
  // Switching the feature off answers false. The window is 2000 wide in a 1280 viewport, so only
  // the switch keeps it from being shrunk.
  EXPECT_FALSE(GUI_SETRESPONSIVEWINDOWS(false));
  GUI_RESPONSIVEWINDOWSLAYOUT();
  EXPECT_EQ(big->WIDTH, 2000);
  GUI_SETRESPONSIVEWINDOWS(true);
  // A viewport of one pixel either way fits nothing; the smallest that fits
  // is 2 x 2.
  struct View { int64_t width, height, fitted; };
  // The 2 x 2 view comes last because it is the one that changes the window; the two before it
  // must find the width still at 2000.
  for (const View& v : {View{1, 720, 2000}, View{1280, 1, 2000}, View{2, 2, 2}}) {
    SCOPED_TRACE(testing::Message() << v.width << " x " << v.height);
    GUI_SETVIEWPORTSIZE(v.width, v.height);
    GUI_RESPONSIVEWINDOWSLAYOUT();
    EXPECT_EQ(big->WIDTH, v.fitted);
  }
}

// Halving 999 gives 499.5, cut to 499, and halving the width of 1 gives 0, which is raised to 1 so
// that the widget does not vanish. The window is only 100 high, so no scroll bar enters the sum.
TEST_F(Responsive, AScaledWidthOfZeroBecomesOne) {
  WIDGET_STRUCT_* win = GUIFIXTUREMAKE("win", 0, 0, 1000, 100, nullptr, GUIFIXTURE_WINDOW);
  WIDGET_STRUCT_* thin = GUIFIXTUREMAKE("thin", 999, 0, 1, 10, win);
  GUI_SETVIEWPORTSIZE(500, 720);
  GUI_RESPONSIVEWINDOWSLAYOUT();
  EXPECT_EQ(win->WIDTH, 500);
  EXPECT_EQ(thin->X, 499);
  EXPECT_EQ(thin->WIDTH, 1);
}

// The pan is the overlap plus a margin of 4, but at most y, so that the top of the field stays on
// screen. For 600, 40, 500 that is 640 - 500 + 4 = 144; for 30, 40, 40 the sum is 34 and y limits
// it to 30. A height or a keyboard top of 0 gives no pan, and the huge values must end at
// 2147483647 instead of overflowing.
TEST_F(Responsive, PanForFocus) {
  struct Case {
    int64_t y, height, top, pan;
  };
  const Case cases[] = {{600, 40, 500, 144}, {100, 40, 120, 24}, {100, 40, 200, 0}, {30, 40, 40, 30},
                        {0, 40, 40, 0},      {10, 0, 5, 0},      {10, 5, 0, 0},     {INT64_MAX, INT64_MAX, 1, 2147483647}};
  for (const Case& c : cases)
    EXPECT_EQ(GUI_RESPONSIVEPANFORFOCUS(c.y, c.height, c.top), c.pan) << c.y << " " << c.height << " " << c.top;
}

TEST_F(Responsive, AKeyboardOverTheLowerHalfPansEveryWidget) {
  WIDGET_STRUCT_* label = GUIFIXTUREMAKE("label", 0, 100, 50, 20);
  WIDGET_STRUCT_* field = GUIFIXTUREMAKE("field", 0, 600, 200, 40, nullptr, GUIFIXTURE_TEXTFIELD);
  GUIFIXTUREFRAME();
  // The counter is compared with its value before the focus change, so requests made earlier do
  // not matter.
  const int64_t requests = HEADLESS_HOST.KEYREQUESTS;
  GUI_SETFOCUS(field);
  EXPECT_EQ(HEADLESS_HOST.KEYREQUESTS, requests + 1);
  EXPECT_EQ(HEADLESS_HOST.LASTKEYREQUEST, -1);
  // The host answers with a keyboard over the lower half of the 720 rows.
  HEADLESS_HOST.HASKEYBOARD = -1;
  HEADLESS_HOST.KEYSTATE = -1;
  HEADLESS_HOST.KEYAVAILABLE = -1;
  HEADLESS_HOST.KEYTOP = 360;
  HEADLESS_HOST.KEYHEIGHT = 360;
  GUIFIXTUREFRAME();
  const int64_t pan = GUI_RESPONSIVEPANFORFOCUS(600, 40, 360);
  // 600 + 40 - 360 + 4 = 284.
  EXPECT_EQ(pan, 284);
  EXPECT_EQ(GUI_RESPONSIVEPANY, pan);
  EXPECT_EQ(field->ABSY, 600 - pan);
  // The label was never under the keyboard, yet it moves by the same amount: the pan applies to
  // the whole interface, not to the focused field alone.
  EXPECT_EQ(label->ABSY, 100 - pan);
  // Only the state changes here; KEYTOP still says 360. The pan must go back to 0 on the state
  // alone.
  HEADLESS_HOST.KEYSTATE = 0;
  GUIFIXTUREFRAME();
  EXPECT_EQ(GUI_RESPONSIVEPANY, 0);
  EXPECT_EQ(field->ABSY, 600);
  EXPECT_EQ(label->ABSY, 100);
  // The same through the keyboard-facing form directly.
  EXPECT_TRUE(GUI_RESPONSIVEFOCUSVISIBLEFORKEYBOARD(true, false, false, 360));
  EXPECT_EQ(GUI_RESPONSIVEPANY, 284);
  // A top of -1 means that nothing is covered, the same answer BACKEND_SOFTKEYBOARDOCCLUSIONTOP
  // gives without a keyboard.
  EXPECT_TRUE(GUI_RESPONSIVEFOCUSVISIBLEFORKEYBOARD(false, false, false, -1));
  EXPECT_EQ(GUI_RESPONSIVEPANY, 0);
}

TEST_F(Responsive, ScreensWithoutAWindowAnswerNoKeyboard) {
  HEADLESS_HOST.HASKEYBOARD = -1;
  HEADLESS_HOST.KEYSTATE = -1;
  HEADLESS_HOST.KEYAVAILABLE = -1;
  HEADLESS_HOST.KEYTOP = 360;
  HEADLESS_HOST.KEYHEIGHT = 360;
  // Shows that the host values above count as an active keyboard on the fixture's usual screen, so
  // the refusals below come from the change of screen.
  EXPECT_TRUE(BACKEND_SOFTKEYBOARDACTIVE());
  BACKEND_EXIT();
  ASSERT_TRUE(BACKEND_INIT(1280, 720, -2, 0, 32));
  ASSERT_EQ(BACKEND_HEADLESSACTIVE, -2);
  EXPECT_FALSE(BACKEND_SOFTKEYBOARDACTIVE());
  EXPECT_FALSE(BACKEND_SOFTKEYBOARDMAYOVERLAP());
  EXPECT_EQ(BACKEND_SOFTKEYBOARDOCCLUSIONTOP(), -1);
  // Both region calls must stop in the backend; the unchanged counters show that neither reaches
  // the host.
  const int64_t clears = HEADLESS_HOST.REGIONCLEARS, sets = HEADLESS_HOST.REGIONSETS;
  BACKEND_CLEARSOFTKEYBOARDREGIONS();
  BACKEND_SETSOFTKEYBOARDREGION(1, 2, 3, 4);
  EXPECT_EQ(HEADLESS_HOST.REGIONCLEARS, clears);
  EXPECT_EQ(HEADLESS_HOST.REGIONSETS, sets);
}

TEST_F(Responsive, TheViewportBeforeTheKeyboardMustHoldAQuarterSecond) {
  // Switching the feature on also forgets the recorded and candidate viewports, so the steps start
  // from nothing. The end of the test checks this.
  GUI_SETRESPONSIVEWINDOWS(true);
  GUI_SETVIEWPORTSIZE(800, 600);
  struct Step {
    double now;
    bool pending;
    int64_t before;  // expected before-keyboard height after the call
  };
  // The times are chosen around the limit of 0.25 s. After the wrap the candidate dates from 0.05,
  // so 0.2 is too early, 0.31 is late enough but blocked by the pending request, and 0.32 records
  // the height of 600.
  const Step steps[] = {
      {86399.9, false, 0},  // first sight: a candidate
      {0.05, false, 0},     // the clock wrapped at midnight: a new candidate
      {0.2, false, 0},      // 0.15 s stable
      {0.31, true, 0},      // 0.26 s but a show request is pending
      {0.32, false, 600},   // stable and nothing pending
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.now);
    FAKECLOCK::NOW = s.now;
    // Each step checks the height it records, not its answer.
    (void)GUI_RESPONSIVEFOCUSVISIBLEFORKEYBOARD(false, false, s.pending, -1);
    EXPECT_EQ(GUI_KEYBOARDVIEWPORTBEFORE, s.before);
  }
  EXPECT_EQ(GUI_KEYBOARDVIEWPORTBEFOREWIDTH, 800);
  // A viewport change starts over.
  GUI_SETVIEWPORTSIZE(800, 500);
  FAKECLOCK::NOW = 0.4;
  (void)GUI_RESPONSIVEFOCUSVISIBLEFORKEYBOARD(false, false, false, -1);  // as above: the heights are checked
  // The new height is only a candidate so far, and the recorded 600 stays until 500 has held long
  // enough.
  EXPECT_EQ(GUI_KEYBOARDVIEWPORTBEFORE, 600);
  EXPECT_EQ(GUI_KEYBOARDVIEWPORTCANDIDATE, 500);
  GUI_SETRESPONSIVEWINDOWS(true);
  EXPECT_EQ(GUI_KEYBOARDVIEWPORTBEFORE, 0);
  EXPECT_EQ(GUI_KEYBOARDVIEWPORTCANDIDATE, 0);
}

TEST_F(Responsive, AFittedWindowScrollsToTheFocusedField) {
  WIDGET_STRUCT_* win = GUIFIXTUREMAKE("win", 0, 0, 1000, 900, nullptr, GUIFIXTURE_WINDOW);
  WIDGET_STRUCT_* field = GUIFIXTUREMAKE("field", 10, 800, 100, 30, win, GUIFIXTURE_TEXTFIELD);
  // The first frame shrinks the window to 720 rows; only then is there a range to scroll in when
  // the field gets the focus.
  GUIFIXTUREFRAME();
  ASSERT_EQ(win->HEIGHT, 720);
  GUI_SETFOCUS(field);
  GUIFIXTUREFRAME();
  // r = 800, bottom 830 past 712: scroll = 830 - 720 + 8 = 118.
  EXPECT_EQ(win->SCROLLY, 118);
  // The field now ends at 682 + 30 = 712, which leaves 8 rows between it and the window's lower
  // edge.
  EXPECT_EQ(field->ABSY, 800 - 118);
}

TEST_F(Responsive, RegionsAreReportedOnlyWhenTheyChange) {
  WIDGET_STRUCT_* field = GUIFIXTUREMAKE("field", 10, 20, 100, 30, nullptr, GUIFIXTURE_TEXTFIELD);
  GUIFIXTUREMAKE("other", 10, 60, 100, 30, nullptr, GUIFIXTURE_BUTTON);
  GUIFIXTUREFRAME();
  const int64_t clears = HEADLESS_HOST.REGIONCLEARS, sets = HEADLESS_HOST.REGIONSETS;
  EXPECT_GE(clears, 1);
  // The button was made after the field, yet the last region is the field's: buttons are not
  // reported.
  EXPECT_EQ(HEADLESS_HOST.LASTREGION[0], 10);
  EXPECT_EQ(HEADLESS_HOST.LASTREGION[1], 20);
  EXPECT_EQ(HEADLESS_HOST.LASTREGION[2], 100);
  EXPECT_EQ(HEADLESS_HOST.LASTREGION[3], 30);
  GUIFIXTUREFRAME();
  GUIFIXTUREFRAME();
  EXPECT_EQ(HEADLESS_HOST.REGIONCLEARS, clears);
  EXPECT_EQ(HEADLESS_HOST.REGIONSETS, sets);
  field->X = 11;
  GUIFIXTUREFRAME();
  // A change costs one clear followed by one set for the single text field, not a growing list of
  // regions.
  EXPECT_EQ(HEADLESS_HOST.REGIONCLEARS, clears + 1);
  EXPECT_EQ(HEADLESS_HOST.REGIONSETS, sets + 1);
  EXPECT_EQ(HEADLESS_HOST.LASTREGION[0], 11);
  // Clipped by a clipping parent and by the viewport.
  WIDGET_STRUCT_* box = GUIFIXTUREMAKE("box", 1200, 0, 100, 50);
  box->CLIPCHILDREN = -1;
  box->CLIENTINSETS[1] = 5;
  WIDGET_STRUCT_* inner = GUIFIXTUREMAKE("inner", 10, 0, 200, 100, box, GUIFIXTURE_TEXTFIELD);
  GUI_RESOLVELAYOUT();
  int64_t x = 0, y = 0, w = 0, h = 0;
  ASSERT_TRUE(GUI_GETSOFTKEYBOARDREGION(inner, &x, &y, &w, &h));
  // The field spans 1210 to 1410 and the box ends at 1300, but the viewport ends at 1280, so 70
  // columns remain. The box's top inset of 5 and its lower edge at 50 leave 45 rows.
  EXPECT_EQ(x, 1210);
  EXPECT_EQ(y, 5);
  EXPECT_EQ(w, 70);
  EXPECT_EQ(h, 45);
  inner->UNCLIPPED = -1;
  GUI_RESOLVELAYOUT();
  ASSERT_TRUE(GUI_GETSOFTKEYBOARDREGION(inner, &x, &y, &w, &h));
  // An unclipped widget ignores the box, so its full height of 100 counts again.
  EXPECT_EQ(h, 100);
  EXPECT_TRUE(GUI_SETENABLED(inner, 0));
  // The layout must run again before the query, as it works out whether the widget is enabled in
  // effect.
  GUI_RESOLVELAYOUT();
  EXPECT_FALSE(GUI_GETSOFTKEYBOARDREGION(inner, &x, &y, &w, &h));
}

// Each 64-bit value is mixed in whole, not byte by byte as in plain FNV-1a, so a ready-made
// byte-wise hash gives other results. The number of regions goes in last, which means an empty
// list still takes one round and does not hash to the bare start value.
TEST_F(Responsive, TheRegionHashIsFnv1aOverWholeValues) {
  // -1 and 65536 are there because a hash that used only part of each value, or handled the sign
  // differently, would go wrong on them.
  const int64_t regions[2][4] = {{1, 2, 3, 4}, {-1, 0, 65536, 7}};
  uint64_t expected = 14695981039346656037ull;
  for (const auto& r : regions)
    for (int64_t v : r) expected = (expected ^ static_cast<uint64_t>(v)) * 1099511628211ull;
  expected = (2ull ^ expected) * 1099511628211ull;
  EXPECT_EQ(GUI_SOFTKEYBOARDREGIONSHASHOF(regions, 2), expected);
  EXPECT_EQ(GUI_SOFTKEYBOARDREGIONSHASHOF(regions, 0), (0ull ^ 14695981039346656037ull) * 1099511628211ull);
}

}  // namespace
