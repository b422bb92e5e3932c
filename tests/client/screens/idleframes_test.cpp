// An idle screen rests: frames that change nothing on screen are neither
// drawn nor handed to the host, and every change reaches the screen within a
// frame of it.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <type_traits>
#include <functional>
#include <string>
#include <string_view>

#include "client/operations/effectqueue.h"
#include "client/operations/operationsstate.h"
#include "client/presentation/presentationstate.h"
#include "client/presentation/widgetaccess.h"
#include "menufixture.h"
#include "platform/scancodes.h"

namespace {

using IdleFrames = MenuTest;

// The host shows exactly the page the last frame drew.
void expectScreenIsPage() {
  int64_t w = 0, h = 0, pw = 0, ph = 0;
  const uint32_t* shown = HEADLESS_PRESENTEDPIXELS(&w, &h);
  ASSERT_NE(shown, nullptr);
  PAGE_INFO(&pw, &ph, nullptr);
  ASSERT_EQ(w, pw);
  ASSERT_EQ(h, ph);
  EXPECT_EQ(std::memcmp(shown, PAGE_VISIBLEPIXELS(), static_cast<size_t>(w * h) * sizeof(uint32_t)), 0);
}

// Holds the left button down over the centre of an enabled widget.
void holdOn(const char* id) {
  const WIDGET_STRUCT_* w = GUI_FINDWIDGET(id);
  ASSERT_NE(w, nullptr) << id;
  ASSERT_TRUE(w->EFFECTIVEENABLED) << id;
  INPUT_MOCKMOUSE(w->ABSX + w->WIDTH / 2, w->ABSY + w->HEIGHT / 2, MOUSEBUTTON_PRIMARY, 0);
}

// Runs frames and tells what they did: drawn, rested and pages handed over.
struct FRAMETALLY {
  int64_t DRAWN, RESTED;
  uint64_t PRESENTS;
};
FRAMETALLY tally() { return FRAMETALLY{CLIENT.FRAMESSHOWN, CLIENT.FRAMESRESTED, HEADLESS_HOST.PRESENTS}; }

TEST_F(IdleFrames, OnlyAChangeIsDrawnAndPresented) {
  struct Case { const char* what; void (*change)(); };
  const Case cases[] = {
      {"Tab moves the keyboard focus", [] { INPUT_MOCKKEYPRESS(SCANCODE_TAB, 0); }},
      {"the window is resized", [] { HEADLESS_HOST.CLIENTW = 1100; HEADLESS_HOST.CLIENTH = 640; }},
      // The effect draws nothing on the menu; only its waiting keeps the
      // frames from resting.
      {"a tactical effect runs",
       [] {
         OPERATIONSSTATE.OPERATIONSTACTICALEFFECTS.COUNT = 1;
         OPERATIONSSTATE.OPERATIONSTACTICALEFFECTS.EFFECTS[0].FRAME = 0;
         OPERATIONSSTATE.OPERATIONSTACTICALEFFECTS.EFFECTS[0].FRAMECOUNT = 1;
       }},
      // A classic button shows no hover, only a press; the button is held
      // down over it and never released, so it does not act.
      {"a button is held down", [] { holdOn("main_options"); }},
      // No input: the program itself writes a caption the layout leaves be.
      {"a caption changes", [] { SETLABELCAPTION("campaign_callsign_label", "Callsign (changed)"); }},
      // The match a screen draws from changes outside the input (a peer's
      // message, a robot's command).
      {"the match changes", [] { OPERATIONSSTATE.CLIENTGAMESTATE.SUBTURN += 1; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    startClient();
    for (int i = 0; i < 3; ++i) frame();
    expectScreenIsPage();
    // A second of idle frames: none is drawn, none is handed over.
    const FRAMETALLY idle = tally();
    for (int i = 0; i < 40; ++i) frame();
    EXPECT_EQ(tally().DRAWN, idle.DRAWN);
    EXPECT_EQ(tally().RESTED, idle.RESTED + 40);
    EXPECT_EQ(tally().PRESENTS, idle.PRESENTS);
    expectScreenIsPage();

    c.change();
    // The change itself and the frame laid out for it.
    for (int i = 0; i < 3; ++i) frame();
    EXPECT_GT(tally().DRAWN, idle.DRAWN);
    // Neither the match's turn nor the effect is on the menu: drawn, but the
    // same page.
    if (std::string_view(c.what) != "the match changes" && std::string_view(c.what) != "a tactical effect runs") {
      EXPECT_GT(tally().PRESENTS, idle.PRESENTS);
    }
    expectScreenIsPage();
    // And then the screen rests again.
    const FRAMETALLY settled = tally();
    for (int i = 0; i < 10; ++i) frame();
    EXPECT_EQ(tally().DRAWN, settled.DRAWN);
    EXPECT_EQ(tally().PRESENTS, settled.PRESENTS);
    shutDown();
    HEADLESS_RESET();
    INPUTFAKEHOST_INSTALL();
    INPUT_RESETFORTEST();
    CLIENTSTATESETSTARTVALUES();
  }
}

// A focused text field blinks its caret twice a second: the menu is drawn
// when the blink turns, and rests in between.
TEST_F(IdleFrames, AFocusedFieldIsDrawnAsItsCaretBlinks) {
  startClient();
  for (int i = 0; i < 3; ++i) frame();
  holdOn("campaign_callsign");
  frame();
  INPUT_MOCKMOUSE(-1, -1, 0, 0);
  for (int i = 0; i < 3; ++i) frame();
  ASSERT_EQ(WIDGET_FOCUS, GUI_FINDWIDGET("campaign_callsign"));
  // Two seconds at the loop's pace on the fake clock: four turns of the blink.
  const FRAMETALLY before = tally();
  const double start = FAKECLOCK::NOW;
  int frames = 0;
  while (FAKECLOCK::NOW - start < 2.0) {
    frame();
    ++frames;
  }
  const FRAMETALLY after = tally();
  EXPECT_GE(after.PRESENTS - before.PRESENTS, 3u) << "the caret showed and hid at least three times";
  EXPECT_LE(after.DRAWN - before.DRAWN, 6) << "only the turns of the blink are drawn";
  EXPECT_EQ(after.DRAWN - before.DRAWN + after.RESTED - before.RESTED, frames);
  expectScreenIsPage();
}

// One eight-byte slot of a record the frame's basis follows, changed before
// a frame and put back as soon as the frame has begun: the frame has seen
// the change, and nothing past its start reads the changed value.
struct PLANTEDCHANGE {
  unsigned char* SLOT = nullptr;
  unsigned char KEPT[sizeof(int64_t)] = {};
};
PLANTEDCHANGE PLANTED;

void putBackPlanted(std::string_view step) {
  if (PLANTED.SLOT) std::memcpy(PLANTED.SLOT, PLANTED.KEPT, sizeof(int64_t));
  PLANTED.SLOT = nullptr;
  CLIENTSTEPLOG::RECORD(step);
}

template <class RECORD>
void expectEverySlotIsFollowed(RECORD& record, const char* name, const std::function<void()>& frame) {
  // The records are flat: eight-byte scalars and handles, every byte a value.
  static_assert(std::is_trivially_copyable_v<RECORD> && sizeof(RECORD) % sizeof(int64_t) == 0);
  auto* bytes = reinterpret_cast<unsigned char*>(&record);
  for (size_t at = 0; at < sizeof(RECORD); at += sizeof(int64_t)) {
    SCOPED_TRACE(std::string(name) + " slot " + std::to_string(at / sizeof(int64_t)));
    for (int i = 0; i < 3; ++i) frame();
    const int64_t rested = CLIENT.FRAMESRESTED;
    frame();
    ASSERT_EQ(CLIENT.FRAMESRESTED, rested + 1) << "the menu rests before the change";

    int64_t value = 0;
    std::memcpy(PLANTED.KEPT, bytes + at, sizeof(int64_t));
    std::memcpy(&value, bytes + at, sizeof(int64_t));
    value ^= 1;
    std::memcpy(bytes + at, &value, sizeof(int64_t));
    PLANTED.SLOT = bytes + at;
    const int64_t drawn = CLIENT.FRAMESSHOWN;
    frame();
    EXPECT_EQ(PLANTED.SLOT, nullptr);
    EXPECT_EQ(CLIENT.FRAMESRESTED, rested + 1) << "a changed value is drawn, not rested on";
    EXPECT_GT(CLIENT.FRAMESSHOWN, drawn);
  }
}

// Every value of the records the screens draw by keeps a frame from resting
// when it changed since the last laid-out frame: the basis follows the
// records whole, so a value added to one of them is followed too.
TEST_F(IdleFrames, AChangeToAnyDrawnValueIsDrawn) {
  startClient();
  const auto observe = CLIENTHOOK.OBSERVE;
  CLIENTHOOK.OBSERVE = putBackPlanted;
  const std::function<void()> oneFrame = [this] { frame(); };
  expectEverySlotIsFollowed<CLIENTDRAWNVALUES>(CLIENT, "client", oneFrame);
  expectEverySlotIsFollowed<CLIENTOPERATIONSDRAWNVALUES>(OPERATIONSSTATE, "operations", oneFrame);
  expectEverySlotIsFollowed<CLIENTPRESENTATIONDRAWNVALUES>(PRESENTATION, "presentation", oneFrame);
  CLIENTHOOK.OBSERVE = observe;
}

}  // namespace
