// The client tests' fixture: a fresh scratch folder to run in (the content
// selection file and the session save are read from the working folder), the
// headless display with the fake clock, the fake input host under the input
// doubles, empty client hooks but the departure dialog's, and a recording of every step start-up, the
// frames and shutdown report. A test that leaves the client started has it
// shut down afterwards.
#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "client/client.h"
#include "client/clienthooks.h"
#include "client/clientstate.h"
#include "client/presentation/soundeffects.h"
#include "client/screens/departuredecisions.h"
#include "gui/core/widget.h"
#include "platform/display.h"
#include "platform/input.h"
#include "support/fakeinputhost.h"
#include "support/headlessdisplay.h"
#include "support/scratch.h"

struct CLIENTSTEPLOG {
  static inline std::vector<std::string> STEPS;
  static void RECORD(std::string_view step) { STEPS.emplace_back(step); }
  static int64_t COUNT(std::string_view step) {
    return std::count(STEPS.begin(), STEPS.end(), std::string(step));
  }
  static bool HAS(std::string_view step) { return COUNT(step) > 0; }
};

class ClientTest : public HeadlessDisplayOn<ScratchTest> {
 protected:
  void SetUp() override {
    HeadlessDisplayOn<ScratchTest>::SetUp();
    INPUTFAKEHOST_INSTALL();
    INPUT_RESETFORTEST();
    CLIENTHOOK = CLIENTHOOKSEMPTY();
    CLIENTHOOK.OBSERVE = CLIENTSTEPLOG::RECORD;
    // The departure dialog answers itself over whichever screen a test
    // installs, as in the program.
    CLIENTHOOK.DEPARTUREDIALOG = CLIENTDEPARTUREDIALOGSTEP;
    CLIENTSTEPLOG::STEPS.clear();
    SOUNDEFFECTSRESET();
    started = false;
  }
  void TearDown() override {
    if (started) CLIENTSHUTDOWN();
    CLIENTHOOK = CLIENTHOOKSEMPTY();
    CLIENTSTATESETSTARTVALUES();
    SOUNDEFFECTSRESET();
    INPUT_RESETFORTEST();
    INPUT_SETHOST(nullptr);
    HeadlessDisplayOn<ScratchTest>::TearDown();
  }
  void startClient() {
    CLIENTSTARTUP();
    started = true;
    INPUT_MOCKMOUSE(-1, -1, 0, 0);
    CLIENTSTEPLOG::STEPS.clear();
  }
  int shutDown() {
    started = false;
    return CLIENTSHUTDOWN();
  }
  // One frame, with the steps it took.
  std::vector<std::string> frame() {
    CLIENTSTEPLOG::STEPS.clear();
    CLIENTRUNFRAME();
    return CLIENTSTEPLOG::STEPS;
  }
  static void requestClose() { INPUT_MOCKWINDOWCLOSE(); }
  // Presses and releases the left button at a point in two frames, then
  // takes the pointer off the canvas.
  void clickAt(int64_t x, int64_t y) {
    INPUT_MOCKMOUSE(x, y, MOUSEBUTTON_PRIMARY, 0);
    frame();
    INPUT_MOCKMOUSE(x, y, 0, 0);
    frame();
    INPUT_MOCKMOUSE(-1, -1, 0, 0);
  }
  // The same over a widget's centre (its place is read after a frame has
  // laid it out).
  void click(std::string_view id) {
    const WIDGET_STRUCT_* w = GUI_FINDWIDGET(id);
    ASSERT_NE(w, nullptr) << id;
    clickAt(w->ABSX + w->WIDTH / 2, w->ABSY + w->HEIGHT / 2);
  }

  bool started = false;
};
