// Fitting each screen's design size to the window: the worked examples as a
// table of window sizes, screens and what they give (the back end's minimum
// canvas and the layout-variant outputs), and the rules between the tests.
#include "client/presentation/layoutfit.h"

#include <gtest/gtest.h>

#include <string>

#include "client/clientstate.h"
#include "client/presentation/presentationstate.h"
#include "client/screens/mainmenu.h"
#include "platform/display.h"
#include "platform/responsive.h"
#include "support/headlessdisplay.h"

namespace {

struct OUTPUTS {
  int64_t ENERGYSTACKED = 0, CUSTOMGAMENARROW = 0, OPERATIONSPHONEWIDTH = 0, OPERATIONSLANDSCAPEWIDTH = 0,
          ENERGYPHONE = 0, CUSTOMGAMEVARIANT = 0, LOBBYVARIANT = 0, MAPEDITORPHONE = 0, CAMPAIGNEDITORPHONE = 0;
  CLIENTLAYOUTFITOUTPUTS POINTERS() {
    return {&ENERGYSTACKED, &CUSTOMGAMENARROW, &OPERATIONSPHONEWIDTH, &OPERATIONSLANDSCAPEWIDTH, &ENERGYPHONE,
            &CUSTOMGAMEVARIANT, &LOBBYVARIANT, &MAPEDITORPHONE, &CAMPAIGNEDITORPHONE};
  }
  bool operator==(const OUTPUTS&) const = default;
};

struct FITCASE {
  const char* WHAT;
  int64_t W, H, SCREEN, DIALOG;
  bool SELFDESTRUCT;
  int64_t CONTENT;
  int64_t MINW, MINH;
  OUTPUTS OUT;
};

class LayoutFit : public HeadlessDisplay {
 protected:
  void SetUp() override {
    HeadlessDisplay::SetUp();
    CLIENTSTATESETSTARTVALUES();
    designs = CLIENTLAYOUTFITDESIGNS{};
  }
  void TearDown() override {
    CLIENTSTATESETSTARTVALUES();
    HeadlessDisplay::TearDown();
  }
  // What the floors above asked for.
  CLIENTLAYOUTFITDESIGNS designs;
  OUTPUTS fit(int64_t w, int64_t h, int64_t screen, int64_t dialog = 0, bool selfdestruct = false) {
    BACKEND_EXIT();
    EXPECT_TRUE(BACKEND_INIT(w, h, 0, 0, 32));
    OUTPUTS out;
    CLIENTFITAUTHOREDLAYOUT(screen, dialog, selfdestruct, 0, designs, out.POINTERS());
    return out;
  }
  static void expectMinimum(int64_t w, int64_t h) {
    EXPECT_EQ(BACKEND_MINIMUMLOGICALWIDTH, w);
    EXPECT_EQ(BACKEND_MINIMUMLOGICALHEIGHT, h);
  }
};

TEST_F(LayoutFit, TheWorkedExamples) {
  OUTPUTS phone390;
  phone390.OPERATIONSPHONEWIDTH = 390;
  OUTPUTS landscape1280;
  landscape1280.OPERATIONSLANDSCAPEWIDTH = 1280;
  OUTPUTS lobbyPhone, lobbyShort;
  lobbyPhone.LOBBYVARIANT = 1;
  lobbyShort.LOBBYVARIANT = 2;
  OUTPUTS customPhone, customShort;
  customPhone.CUSTOMGAMENARROW = -1;
  customPhone.CUSTOMGAMEVARIANT = 1;
  customShort.CUSTOMGAMEVARIANT = 2;
  OUTPUTS mapPhone, campaignPhone, energyPhone;
  mapPhone.MAPEDITORPHONE = -1;
  campaignPhone.CAMPAIGNEDITORPHONE = -1;
  energyPhone.ENERGYSTACKED = -1;
  energyPhone.ENERGYPHONE = -1;
  const FITCASE cases[] = {
      {"main menu, own content, 900 x 420", 1920, 1080, 0, 0, false, 1, 900, 506, {}},
      {"main menu, own content, portrait 600 x 690", 700, 1000, 0, 0, false, 1, 600, 857, {}},
      {"main menu, own content, phone 380 x 640", 390, 844, 0, 0, false, 1, 380, 822, {}},
      {"main menu, earlier data, narrow 360 x 430", 600, 800, 0, 0, false, 0, 360, 480, {}},
      {"main menu, earlier data, wide 604 x 237", 1280, 720, 0, 0, false, 0, 604, 340, {}},
      {"operations phone, first frame", 390, 844, 2, 0, false, 1, 380, 822, phone390},
      {"operations landscape, first frame", 1280, 720, 2, 0, false, 1, 604, 340, landscape1280},
      {"operations, halt dialog keeps the normal design", 1280, 720, 2, 3, false, 1, 604, 340, landscape1280},
      {"operations, critical notice keeps the normal design", 390, 844, 2, 2, false, 1, 380, 822, phone390},
      {"options wide 520 x 240", 800, 600, 8, 0, false, 1, 520, 390, {}},
      {"options compact 364 x 304", 300, 500, 8, 0, false, 1, 364, 607, {}},
      {"energy self-destruct prompt, 380 wide", 500, 700, 4, 0, true, 1, 380, 532, {}},
      {"energy self-destruct prompt, 532 wide", 1280, 720, 4, 0, true, 1, 532, 299, {}},
      {"energy phone", 400, 800, 4, 0, false, 1, 380, 760, energyPhone},
      {"lobby phone, then short", 500, 400, 5, 0, false, 1, 600, 480, lobbyShort},
      {"lobby phone, short no better", 450, 440, 5, 0, false, 1, 511, 500, lobbyPhone},
      {"lobby landscape", 1280, 720, 5, 0, false, 1, 750, 422, {}},
      {"custom game phone", 400, 800, 1, 0, false, 1, 380, 760, customPhone},
      {"custom game, an empty library's landscape design", 800, 450, 1, 0, false, 1, 760, 428, {}},
      {"custom game short landscape", 700, 400, 1, 0, false, 1, 600, 343, customShort},
      {"map editor that fits keeps its design", 1280, 720, 3, 0, false, 1, 996, 560, {}},
      {"map editor phone, strictly better", 400, 300, 3, 0, false, 1, 667, 500, mapPhone},
      {"campaign editor phone, strictly better", 400, 300, 10, 0, false, 1, 667, 500, campaignPhone},
      {"campaign editor that fits", 900, 700, 10, 0, false, 1, 800, 622, {}},
      {"map inspection narrow", 400, 600, 9, 0, false, 1, 380, 570, {}},
      {"map inspection", 1280, 720, 9, 0, false, 1, 469, 264, {}},
      {"briefing landscape", 1280, 720, 6, 0, false, 1, 860, 484, {}},
      {"debrief portrait", 600, 800, 7, 0, false, 1, 560, 747, {}},
      {"debrief reading layout below the portrait design", 500, 700, 7, 0, false, 1, 380, 532, {}},
      {"briefing in a square window takes the portrait design", 1000, 1000, 6, 0, false, 1, 650, 650, {}},
      {"a screen outside 0..11 keeps 1280 x 720", 640, 360, 12, 0, false, 1, 1280, 720, {}},
  };
  for (const FITCASE& c : cases) {
    SCOPED_TRACE(c.WHAT);
    PRESENTATION.CONTENTSELECTION = c.CONTENT;
    const OUTPUTS out = fit(c.W, c.H, c.SCREEN, c.DIALOG, c.SELFDESTRUCT);
    expectMinimum(c.MINW, c.MINH);
    EXPECT_TRUE(out == c.OUT);
  }
}

// The maximum is the design block, 1280 x 720 on its side in a portrait
// window; where the window is larger than the block the minimum keeps to
// the block, never below the design.
TEST_F(LayoutFit, TheMaximumIsTheDesignBlock) {
  struct Case {
    const char* what;
    int64_t w, h, screen, minw, minh, maxw, maxh;
  };
  const Case cases[] = {
      {"2560 x 1440 main menu", 2560, 1440, 0, 900, 506, 1280, 720},
      {"1000 x 1000 main menu: 900 x 900 kept to 720 high", 1000, 1000, 0, 900, 720, 1280, 720},
      {"390 x 844 operations phone", 390, 844, 2, 380, 822, 720, 1280},
      {"640 x 360 custom game short", 640, 360, 1, 604, 340, 1280, 720},
      {"3000 x 500 lobby: the window's shape kept to the block's width", 3000, 500, 5, 1280, 420, 1280, 720},
  };
  PRESENTATION.CONTENTSELECTION = 1;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    (void)fit(c.w, c.h, c.screen);
    expectMinimum(c.minw, c.minh);
    EXPECT_EQ(BACKEND_MAXIMUMLOGICALWIDTH, c.maxw);
    EXPECT_EQ(BACKEND_MAXIMUMLOGICALHEIGHT, c.maxh);
  }
}

TEST_F(LayoutFit, AWindowOfWidthOneChangesNothing) {
  BACKEND_SETRESPONSIVEMINIMUMSIZE(777, 555);
  OUTPUTS out;
  // The page is never narrower than 2: the draw batch's view of a window
  // one pixel wide stands in for it.
  BACKEND_EXIT();
  ASSERT_TRUE(BACKEND_INIT(390, 844, 0, 0, 32));
  BACKEND_BEGINDRAWBATCH();
  BACKEND_GFX3BATCHSCREENWIDTH = 1;
  int64_t w = 0, h = 0, depth = 0;
  BACKEND_GETDRAWSCREENINFO(&w, &h, &depth);
  ASSERT_EQ(w, 1);
  for (int64_t screen = 0; screen < 12; ++screen)
    CLIENTFITAUTHOREDLAYOUT(screen, 0, false, 0, designs, out.POINTERS());
  BACKEND_ENDDRAWBATCH();
  expectMinimum(777, 555);
  EXPECT_TRUE(out == OUTPUTS{});
  // No window at all.
  BACKEND_EXIT();
  CLIENTFITAUTHOREDLAYOUT(SCREENOPERATIONS, 0, false, 0, designs, out.POINTERS());
  expectMinimum(777, 555);
  EXPECT_TRUE(out == OUTPUTS{});
}

TEST_F(LayoutFit, TheSelfDestructPromptNeverTakesTheEnergyDesign) {
  designs.ENERGYWIDTH = 520;
  designs.ENERGYHEIGHT = 600;
  designs.ENERGYSTACKED = -1;
  OUTPUTS out = fit(500, 700, 4, 0, true);
  expectMinimum(380, 532);
  EXPECT_TRUE(out == OUTPUTS{});
  // Without the prompt the energy design is the base design, with its output.
  out = fit(1280, 720, 4, 0, false);
  EXPECT_EQ(out.ENERGYSTACKED, -1);
  expectMinimum(1067, 600);
}

TEST_F(LayoutFit, OnlyTheOpaqueOperationsDialogsTakeTheDialogsSize) {
  designs.DIALOGWIDTH = 640;
  designs.DIALOGHEIGHT = 360;
  for (const int64_t dialog : {2, 3}) {
    fit(1280, 720, 2, dialog);
    expectMinimum(604, 340);
  }
  fit(1280, 720, 2, 5);
  expectMinimum(640, 360);
  // Also while the map-only view is on.
  PRESENTATION.BRIDGEMAPONLY = -1;
  fit(1280, 720, 2, 6);
  expectMinimum(640, 360);
  // The map-only view without a dialog.
  const OUTPUTS out = fit(390, 844, 2, 0);
  expectMinimum(380, 822);
  EXPECT_EQ(out.OPERATIONSPHONEWIDTH, 390);
}

TEST_F(LayoutFit, TheOperationsHeightsWrittenByItsLayoutAreTaken) {
  // 380 x 900 in a 390 x 844 window: the height decides.
  PRESENTATION.OPERATIONSPHONEMINIMUMHEIGHT = 900;
  fit(390, 844, 2);
  expectMinimum(416, 900);
  // 600 x 500 in a 1280 x 720 window: the height decides.
  PRESENTATION.OPERATIONSLANDSCAPEMINIMUMHEIGHT = 500;
  fit(1280, 720, 2);
  expectMinimum(889, 500);
}

TEST_F(LayoutFit, TheFrameHookWritesTheClientsOutputs) {
  BACKEND_EXIT();
  ASSERT_TRUE(BACKEND_INIT(390, 844, 0, 0, 32));
  CLIENTFITAUTHOREDLAYOUTHOOK(SCREENOPERATIONS, 0, 0, 0);
  EXPECT_EQ(CLIENT.FRAME.OPERATIONSPHONEWIDTH, 390);
  expectMinimum(380, 822);
}

}  // namespace
