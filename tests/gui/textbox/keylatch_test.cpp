// The key latch, the handler guard and the hooks' first say over a key.
#include "gui/core/widget.h"
#include "platform/input.h"
#include "textboxfixture.h"

namespace {

// Checks how held keys become single actions in a text box, and that hooks and stale widget ids
// are answered correctly. Tests set the mocked key state, queue events where needed and call
// FRAME(), then ask about a scancode together with its latch bit. The first positive answer sets
// the bit in KEYLATCH, which silences later queries until a refresh clears it.
class KeyLatchTest : public TextBoxFixture {
 protected:
  // One input frame: the given events, then the snapshot and the refresh.
  void FRAME() {
    // The snapshot has to come first: the refresh reads it, and does its work only once per input
    // frame.
    INPUT_UPDATE();
    TEXTBOX_REFRESHKEYLATCH(D);
  }
};

TEST_F(KeyLatchTest, HeldLeftFiresAtThePressAndAtEachRepeat) {
  MAKE("abc");
  INPUT_MOCKKEY(75, 1);
  INPUT_MOCKKEYEVENT(1, 75, 0, 0);
  FRAME();
  EXPECT_EQ(TEXTBOX_KEYJUSTPRESSED(D, 75, 0x8), 1);
  EXPECT_EQ(TEXTBOX_KEYJUSTPRESSED(D, 75, 0x8), 0) << "one action per frame";
  FRAME();  // held, no event
  EXPECT_EQ(TEXTBOX_KEYJUSTPRESSED(D, 75, 0x8), 0);
  // A repeat event clears the bit while the key stays down, so the next query fires again.
  INPUT_MOCKKEYEVENT(3, 75, 0, 0);
  FRAME();
  EXPECT_EQ(TEXTBOX_KEYJUSTPRESSED(D, 75, 0x8), 1);
  FRAME();
  EXPECT_EQ(TEXTBOX_KEYJUSTPRESSED(D, 75, 0x8), 0);
  INPUT_MOCKKEY(75, 0);
  FRAME();
  // Releasing the key clears the bit at the refresh, without any query.
  EXPECT_EQ(D->KEYLATCH & 0x8, 0);
}

TEST_F(KeyLatchTest, HeldEnterFiresOnceItsRepeatsArriveAsPresses) {
  MAKE("abc");
  INPUT_MOCKKEY(28, 1);
  INPUT_MOCKKEYEVENT(1, 28, 0, 0);
  FRAME();
  EXPECT_EQ(TEXTBOX_KEYJUSTPRESSED(D, 28, 0x4), 1);
  for (int i = 0; i < 3; ++i) {
    // These presses arrive while the key is still held. For this bit only a release rearms, so one
    // long press of Enter gives one action.
    INPUT_MOCKKEYEVENT(1, 28, 0, 0);
    FRAME();
    EXPECT_EQ(TEXTBOX_KEYJUSTPRESSED(D, 28, 0x4), 0) << i;
  }
  INPUT_MOCKKEY(28, 0);
  FRAME();
  INPUT_MOCKKEY(28, 1);
  INPUT_MOCKKEYEVENT(1, 28, 0, 0);
  FRAME();
  EXPECT_EQ(TEXTBOX_KEYJUSTPRESSED(D, 28, 0x4), 1) << "released and pressed again";
}

TEST_F(KeyLatchTest, ControlShortcutFiresOnceUntilTheKeyIsReleased) {
  MAKE("abc");
  INPUT_MOCKKEY(29, 1);
  INPUT_MOCKKEY(44, 1);
  INPUT_MOCKKEYEVENT(1, 44, 0, 1);
  FRAME();
  EXPECT_EQ(TEXTBOX_CONTROLSHORTCUTJUSTPRESSED(D, 44, 0x200), 1);
  FRAME();
  EXPECT_EQ(TEXTBOX_CONTROLSHORTCUTJUSTPRESSED(D, 44, 0x200), 0) << "held";
  // Letting go of Ctrl alone must not rearm the shortcut, since the latch follows the letter key.
  INPUT_MOCKKEY(29, 0);
  FRAME();
  INPUT_MOCKKEY(29, 1);
  FRAME();
  EXPECT_EQ(TEXTBOX_CONTROLSHORTCUTJUSTPRESSED(D, 44, 0x200), 0) << "Ctrl again while Z stays down";
  INPUT_MOCKKEY(44, 0);
  FRAME();
  // No event is queued here: the held state of both keys is enough to fire the shortcut.
  INPUT_MOCKKEY(44, 1);
  FRAME();
  EXPECT_EQ(TEXTBOX_CONTROLSHORTCUTJUSTPRESSED(D, 44, 0x200), 1) << "Z released rearms";
  INPUT_MOCKKEY(29, 0);
  INPUT_MOCKKEY(44, 0);
  FRAME();
  INPUT_MOCKKEY(44, 1);
  FRAME();
  EXPECT_EQ(TEXTBOX_CONTROLSHORTCUTJUSTPRESSED(D, 44, 0x200), 0) << "Z without Ctrl";
}

TEST_F(KeyLatchTest, RefreshRunsOncePerInputFrame) {
  MAKE("abc");
  INPUT_MOCKKEY(75, 1);
  // The queued repeat belongs to this input frame, so a second refresh would see it again if it
  // were not limited to one run.
  INPUT_MOCKKEYEVENT(3, 75, 0, 0);
  FRAME();
  EXPECT_EQ(TEXTBOX_KEYJUSTPRESSED(D, 75, 0x8), 1);
  TEXTBOX_REFRESHKEYLATCH(D);  // same frame: the repeat must not clear the bit again
  EXPECT_EQ(TEXTBOX_KEYJUSTPRESSED(D, 75, 0x8), 0);
  EXPECT_EQ(TEXTBOX_KEYJUSTPRESSED(nullptr, 75, 0x8), 0);
  EXPECT_EQ(TEXTBOX_CONTROLSHORTCUTJUSTPRESSED(nullptr, 44, 0x200), 0);
}

TEST_F(KeyLatchTest, ShiftEitherSide) {
  MAKE("abc");
  FRAME();
  EXPECT_EQ(TEXTBOX_SHIFTPRESSED(), 0);
  INPUT_MOCKKEY(54, 1);
  FRAME();
  EXPECT_EQ(TEXTBOX_SHIFTPRESSED(), 1);
  INPUT_MOCKKEY(54, 0);
  INPUT_MOCKKEY(42, 1);
  FRAME();
  EXPECT_EQ(TEXTBOX_SHIFTPRESSED(), 1);
}

TEST_F(KeyLatchTest, TargetGone) {
  MAKE("abc");
  EXPECT_EQ(TEXTBOX_CALLBACKTARGETGONE(nullptr, 0), -1);
  EXPECT_EQ(TEXTBOX_CALLBACKTARGETGONE(W, 0), 0) << "a saved id of 0 never reports gone";
  GUI_ADDWIDGET(W);
  const int64_t id = W->REGISTRYID;
  ASSERT_NE(id, 0);
  EXPECT_EQ(TEXTBOX_CALLBACKTARGETGONE(W, id), 0);
  // A differing id means the pointer no longer stands for the widget that was saved, even though
  // it is not null.
  EXPECT_EQ(TEXTBOX_CALLBACKTARGETGONE(W, id + 1), -1);
  // Removed and freed with the registry; the fixture must not free it again.
  ASSERT_TRUE(GUI_REMOVEWIDGETPTR(W));
  W = nullptr;
  D = nullptr;
}

// The hook is a plain function without a context argument, so its call count and answer live here
// and are reset by the test.
int64_t NAVCALLS = 0;
int64_t NAVANSWER = 0;
int64_t nav(WIDGET_STRUCT_*, int64_t scancode) {
  NAVCALLS += 1;
  // Answering for 75 alone lets the test tell a passed-on answer from a constant one.
  return scancode == 75 ? NAVANSWER : 0;
}

TEST_F(KeyLatchTest, OverridesCallTheHookAndPassItsAnswer) {
  MAKE("abc");
  EXPECT_EQ(TEXTBOX_NAVIGATIONOVERRIDE(W, D, 75), 0) << "no hook";
  NAVCALLS = 0;
  NAVANSWER = 7;
  TEXTBOX_SETNAVIGATIONHANDLER(W, nav);
  TEXTBOX_SETCONTROLSHORTCUTHANDLER(W, nav);
  EXPECT_EQ(TEXTBOX_NAVIGATIONOVERRIDE(W, D, 75), 7);
  EXPECT_EQ(TEXTBOX_NAVIGATIONOVERRIDE(W, D, 77), 0);
  EXPECT_EQ(TEXTBOX_CONTROLOVERRIDE(W, D, 75), 7);
  // Two navigation calls and one control call; the call without a hook was made before the counter
  // was reset.
  EXPECT_EQ(NAVCALLS, 3);
  EXPECT_EQ(TEXTBOX_CONTROLOVERRIDE(W, nullptr, 75), 0);
}

}  // namespace
