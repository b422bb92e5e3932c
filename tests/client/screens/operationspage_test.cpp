// The operations screen's page: a whole frame's pixels, on the training match
// and on a crowded one (every world slot full, nebulae, explosions of 400
// particles, name tags and the grid), at the canvas's size and on a smaller
// window, are the same whether the page holds back the frame's clear or
// writes it at once.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "client/operations/crowdedeffects.h"
#include "client/operations/display.h"
#include "client/operations/operationsstate.h"
#include "client/operations/tacticaleffects.h"
#include "client/operations/terrain.h"
#include "client/screens/operationsfixture.h"
#include "gui/core/damage.h"
#include "support/match_builder.h"

namespace {

class OperationsPage : public OperationsTest {
 protected:
  void setUpMatch() override {
    ASSERT_TRUE(GAMEINITIALIZETRAINING(game()));
    ASSERT_TRUE(OPERATIONSFIXTUREBEGINOPERATIONS(game()));
  }
  void TearDown() override {
    PAGE_HOLDCLEARS = true;
    OPERATIONSTACTICALEFFECTINITIALIZE(OPERATIONSSTATE.OPERATIONSTACTICALEFFECTS);
    CLIENTRELEASENEBULATEXTURE();
    OperationsTest::TearDown();
  }

  // The worst frame's match and its 30 effects, every third an explosion.
  static void crowd() {
    std::unique_ptr<GAMESTATE> match = FIXTUREWORSTFRAMEMATCH();
    ASSERT_TRUE(FIXTUREBEGINOPERATIONS(*match));
    game() = *match;
  }
  static void layEffects() {
    OPERATIONSSTATE.OPERATIONSDISPLAY.TAGMODE = 1;
    OPERATIONSSTATE.OPERATIONSDISPLAY.GRID = 255;
    FIXTURELAYCROWDEDEFFECTS(OPERATIONSSTATE.OPERATIONSTACTICALEFFECTS);
  }

  // One whole frame drawn, and the page it shows. The page it is drawn on is
  // scribbled over first, so that a word the frame does not write shows.
  std::vector<uint32_t> drawnPage(bool crowded) {
    if (crowded) layEffects();
    int64_t w = 0, h = 0;
    PAGE_INFO(&w, &h, nullptr);
    if (uint32_t* work = PAGE_WORKPIXELS())
      for (int64_t i = 0; i < w * h; ++i) work[i] = 0xFF000000u | static_cast<uint32_t>(i * 2654435761u >> 8);
    GUI_INVALIDATEALL();
    frame();
    PAGE_INFO(&w, &h, nullptr);
    const uint32_t* p = PAGE_VISIBLEPIXELS();
    return p ? std::vector<uint32_t>(p, p + w * h) : std::vector<uint32_t>{};
  }
};

TEST_F(OperationsPage, AHeldClearDrawsTheSamePage) {
  struct Case { const char* what; bool crowded; int64_t windoww, windowh; };
  const Case cases[] = {
      {"training match, 1280 x 720", false, 1280, 720},
      {"training match, smaller window", false, 1100, 640},
      {"crowded match, 1280 x 720", true, 1280, 720},
      {"crowded match, smaller window", true, 1100, 640},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.crowded) crowd();
    if (HasFatalFailure()) return;
    HEADLESS_HOST.CLIENTW = c.windoww;
    HEADLESS_HOST.CLIENTH = c.windowh;
    // The first frames follow the window and settle the map's view.
    for (int i = 0; i < 3; ++i) drawnPage(c.crowded);
    PAGE_HOLDCLEARS = false;
    const std::vector<uint32_t> direct = drawnPage(c.crowded);
    PAGE_HOLDCLEARS = true;
    const std::vector<uint32_t> held = drawnPage(c.crowded);
    PAGE_HOLDCLEARS = false;
    const std::vector<uint32_t> again = drawnPage(c.crowded);
    ASSERT_FALSE(direct.empty());
    int64_t w = 0, h = 0;
    PAGE_INFO(&w, &h, nullptr);
    EXPECT_EQ(w, c.windoww);
    EXPECT_EQ(h, c.windowh);
    ASSERT_EQ(direct, again) << "the frame is the same twice over";
    ASSERT_EQ(held, direct);
  }
}

}  // namespace
