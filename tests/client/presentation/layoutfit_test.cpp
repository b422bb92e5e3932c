// Fitting each screen's design size to the window: the worked examples as a
// table of window sizes, screens and what they give (the back end's minimum
// canvas and the layout-variant outputs), and the rules between the tests.
#include "client/presentation/layoutfit.h"

#include <gtest/gtest.h>

#include <string>

#include "client/clientstate.h"
#include "client/operations/dialogselect.h"
#include "client/presentation/presentationstate.h"
#include "client/clienthooks.h"
#include "client/screens/mainmenu.h"
#include "platform/display.h"
#include "platform/responsive.h"
#include "support/headlessdisplay.h"

namespace {

// Holds the nine values the fit writes besides the canvas sizes. They start at zero, so a row that
// expects {} fails as soon as the fit sets an output it should have left alone. Flags count as set
// at -1, while the two widths hold pixels.
struct OUTPUTS {
  int64_t ENERGYSTACKED = 0, CUSTOMGAMENARROW = 0, OPERATIONSPHONEWIDTH = 0, OPERATIONSLANDSCAPEWIDTH = 0,
          ENERGYPHONE = 0, CUSTOMGAMEVARIANT = 0, LOBBYVARIANT = 0, MAPEDITORPHONE = 0, CAMPAIGNEDITORPHONE = 0;
  // The braces fill CLIENTLAYOUTFITOUTPUTS by position and the nine targets share one type, so two
  // swapped entries would still compile and send a value to the wrong field. The pointers lead
  // into this object, which has to stay alive and in place until the fit returns.
  CLIENTLAYOUTFITOUTPUTS POINTERS() {
    return {&ENERGYSTACKED, &CUSTOMGAMENARROW, &OPERATIONSPHONEWIDTH, &OPERATIONSLANDSCAPEWIDTH, &ENERGYPHONE,
            &CUSTOMGAMEVARIANT, &LOBBYVARIANT, &MAPEDITORPHONE, &CAMPAIGNEDITORPHONE};
  }
  bool operator==(const OUTPUTS&) const = default;
};

// MINW and MINH are not the design's own size but the canvas after the design is stretched to the
// window's shape. The side that limits the fit keeps the design's length; the other follows from
// the window's proportions, rounded to the nearest pixel.
struct FITCASE {
  const char* WHAT;
  int64_t W, H;
  CLIENTSCREEN SCREEN;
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
  // Opens a window of w by h and runs one fit in it, closing the previous window first so that the
  // rows of a table can differ in size. The fixture's designs go in as they stand, so a test sets
  // them before the call. ASSERT_TRUE would not compile in a function that returns a value, so a
  // failed open is reported and the fit still runs.
  OUTPUTS fit(int64_t w, int64_t h, CLIENTSCREEN screen, bool selfdestruct = false) {
    BACKEND_EXIT();
    EXPECT_TRUE(BACKEND_INIT(w, h, 0, 0, 32));
    OUTPUTS out;
    CLIENTFITAUTHOREDLAYOUT(screen, selfdestruct, 0, designs, out.POINTERS());
    return out;
  }
  // The back end's minimum outlives its window, as the test with a window of width one relies on.
  // A fit that wrote nothing would therefore show the previous row's numbers, and neighbouring
  // rows with equal minimums need different outputs to be told apart, as the two editor phone rows
  // have.
  static void expectMinimum(int64_t w, int64_t h) {
    EXPECT_EQ(BACKEND_MINIMUMLOGICALWIDTH, w);
    EXPECT_EQ(BACKEND_MINIMUMLOGICALHEIGHT, h);
  }
};

TEST_F(LayoutFit, TheWorkedExamples) {
  OUTPUTS phone390;
  // The written width is the window's 390, although the design that gives the minimum is 380 wide.
  phone390.OPERATIONSPHONEWIDTH = 390;
  OUTPUTS landscape1280;
  landscape1280.OPERATIONSLANDSCAPEWIDTH = 1280;
  OUTPUTS lobbyPhone, lobbyShort;
  lobbyPhone.LOBBYVARIANT = CLIENTLAYOUTPHONE;
  lobbyShort.LOBBYVARIANT = CLIENTLAYOUTSHORT;
  OUTPUTS customPhone, customShort;
  // The phone form of the custom game sets the narrow flag together with its variant; the short
  // form sets the variant alone.
  customPhone.CUSTOMGAMENARROW = -1;
  customPhone.CUSTOMGAMEVARIANT = CLIENTLAYOUTPHONE;
  customShort.CUSTOMGAMEVARIANT = CLIENTLAYOUTSHORT;
  OUTPUTS mapPhone, campaignPhone, energyPhone;
  mapPhone.MAPEDITORPHONE = -1;
  campaignPhone.CAMPAIGNEDITORPHONE = -1;
  // The phone design raises the stacked flag by itself, since this test leaves
  // designs.ENERGYSTACKED untouched.
  energyPhone.ENERGYSTACKED = -1;
  energyPhone.ENERGYPHONE = -1;
  // When width decides: 900 x 420 in 1920 x 1080 gives 900 * 1080 / 1920 = 506, which is above
  // 420. When height decides: operations' 600 x 340 in 1280 x 720 would be only 337.5 high, so 340
  // stays and the width becomes 340 * 1280 / 720 = 604. The lobby in 500 x 400 needs 625 x 500 for
  // its phone design but 600 x 480 for the short one, so short wins; in 450 x 440 the short one
  // would need 600 x 587 against 511 x 500, and the phone design stays.
  const FITCASE cases[] = {
      {"main menu, own content, 900 x 420", 1920, 1080, SCREENMAINMENU, false, CONTENTLIBRARYOWN, 900, 506, {}},
      {"main menu, own content, portrait 600 x 690", 700, 1000, SCREENMAINMENU, false, CONTENTLIBRARYOWN, 600, 857, {}},
      {"main menu, own content, phone 380 x 640", 390, 844, SCREENMAINMENU, false, CONTENTLIBRARYOWN, 380, 822, {}},
      {"main menu, earlier data, narrow 360 x 430", 600, 800, SCREENMAINMENU, false, CONTENTLIBRARYEARLIER, 360, 480, {}},
      {"main menu, earlier data, wide 604 x 237", 1280, 720, SCREENMAINMENU, false, CONTENTLIBRARYEARLIER, 604, 340, {}},
      {"operations phone, first frame", 390, 844, SCREENOPERATIONS, false, CONTENTLIBRARYOWN, 380, 822, phone390},
      {"operations landscape, first frame", 1280, 720, SCREENOPERATIONS, false, CONTENTLIBRARYOWN, 604, 340, landscape1280},
      {"options wide 520 x 240", 800, 600, SCREENOPTIONS, false, CONTENTLIBRARYOWN, 520, 390, {}},
      {"options compact 364 x 304", 300, 500, SCREENOPTIONS, false, CONTENTLIBRARYOWN, 364, 607, {}},
      {"energy self-destruct prompt, 380 wide", 500, 700, SCREENENERGYALLOCATION, true, CONTENTLIBRARYOWN, 380, 532, {}},
      {"energy self-destruct prompt, 532 wide", 1280, 720, SCREENENERGYALLOCATION, true, CONTENTLIBRARYOWN, 532, 299, {}},
      {"energy phone", 400, 800, SCREENENERGYALLOCATION, false, CONTENTLIBRARYOWN, 380, 760, energyPhone},
      {"lobby phone, then short", 500, 400, SCREENMULTIPLAYERLOBBY, false, CONTENTLIBRARYOWN, 600, 480, lobbyShort},
      {"lobby phone, short no better", 450, 440, SCREENMULTIPLAYERLOBBY, false, CONTENTLIBRARYOWN, 511, 500, lobbyPhone},
      {"lobby landscape", 1280, 720, SCREENMULTIPLAYERLOBBY, false, CONTENTLIBRARYOWN, 750, 422, {}},
      {"custom game phone", 400, 800, SCREENCUSTOMGAME, false, CONTENTLIBRARYOWN, 380, 760, customPhone},
      {"custom game, an empty library's landscape design", 800, 450, SCREENCUSTOMGAME, false, CONTENTLIBRARYOWN, 760, 428, {}},
      {"custom game short landscape", 700, 400, SCREENCUSTOMGAME, false, CONTENTLIBRARYOWN, 600, 343, customShort},
      {"map editor that fits keeps its design", 1280, 720, SCREENEDITOR, false, CONTENTLIBRARYOWN, 996, 560, {}},
      {"map editor phone, strictly better", 400, 300, SCREENEDITOR, false, CONTENTLIBRARYOWN, 667, 500, mapPhone},
      {"campaign editor phone, strictly better", 400, 300, SCREENCAMPAIGNEDITOR, false, CONTENTLIBRARYOWN, 667, 500, campaignPhone},
      {"campaign editor that fits", 900, 700, SCREENCAMPAIGNEDITOR, false, CONTENTLIBRARYOWN, 800, 622, {}},
      {"map inspection narrow", 400, 600, SCREENMAPINSPECTION, false, CONTENTLIBRARYOWN, 380, 570, {}},
      {"map inspection", 1280, 720, SCREENMAPINSPECTION, false, CONTENTLIBRARYOWN, 469, 264, {}},
      {"briefing landscape", 1280, 720, SCREENCAMPAIGNBRIEFING, false, CONTENTLIBRARYOWN, 860, 484, {}},
      {"debrief portrait", 600, 800, SCREENCAMPAIGNDEBRIEF, false, CONTENTLIBRARYOWN, 560, 747, {}},
      {"debrief reading layout below the portrait design", 500, 700, SCREENCAMPAIGNDEBRIEF, false, CONTENTLIBRARYOWN, 380, 532, {}},
      {"briefing in a square window takes the portrait design", 1000, 1000, SCREENCAMPAIGNBRIEFING, false, CONTENTLIBRARYOWN, 650, 650, {}},
      {"no screen keeps 1280 x 720", 640, 360, SCREENNONE, false, CONTENTLIBRARYOWN, 1280, 720, {}},
  };
  for (const FITCASE& c : cases) {
    SCOPED_TRACE(c.WHAT);
    // The fit takes no content argument: it reads this selection, so it has to be set before the
    // call. It decides which pair of main menu designs applies.
    PRESENTATION.CONTENTSELECTION = c.CONTENT;
    const OUTPUTS out = fit(c.W, c.H, c.SCREEN, c.SELFDESTRUCT);
    expectMinimum(c.MINW, c.MINH);
    EXPECT_TRUE(out == c.OUT);
  }
}

// Each width or height where a screen changes its design, one pixel on each
// side of it: the design the fit took and the variant it wrote.
TEST_F(LayoutFit, TheDesignEdges) {
  // These rows compare the design itself rather than the minimum, because two designs limited by
  // the same width give one and the same minimum, whatever their heights.
  struct Case {
    const char* what;
    int64_t w, h;
    CLIENTSCREEN screen;
    bool selfdestruct;
    int64_t content, designw, designh;
    OUTPUTS out;
  };
  OUTPUTS lobbyPhone, energyPhone, customPhone, customNarrow, phone559;
  lobbyPhone.LOBBYVARIANT = CLIENTLAYOUTPHONE;
  energyPhone.ENERGYSTACKED = -1;
  energyPhone.ENERGYPHONE = -1;
  customPhone.CUSTOMGAMENARROW = -1;
  customPhone.CUSTOMGAMEVARIANT = CLIENTLAYOUTPHONE;
  // Narrow without a variant: the library's own portrait design, as opposed to the phone design
  // that replaces it below 520.
  customNarrow.CUSTOMGAMENARROW = -1;
  // In portrait below 560 the operations screen writes the window's width, though never less than
  // the design's: 559 and 381 pass through, while 379 is raised to 380. The landscape width
  // follows the same rule around 600.
  phone559.OPERATIONSPHONEWIDTH = 559;
  OUTPUTS phone380, phone381, landscape600, landscape601;
  phone380.OPERATIONSPHONEWIDTH = 380;
  phone381.OPERATIONSPHONEWIDTH = 381;
  landscape600.OPERATIONSLANDSCAPEWIDTH = 600;
  landscape601.OPERATIONSLANDSCAPEWIDTH = 601;
  const int64_t own = CONTENTLIBRARYOWN, earlier = CONTENTLIBRARYEARLIER;
  // Below their width edge, the earlier main menu and the options keep the wide design on an equal
  // fit. In 302 x 215 the wide 604 x 237 scales by 302 / 604 = 0.5 and the narrow 360 x 430 by 215
  // / 430 = 0.5, so wide stays; at 216 high the narrow one reaches 0.502 and wins. Options do the
  // same at 260 x 152. From 604 or 520 wide on, the wide design is taken even where the narrow one
  // would scale larger. Briefing and debrief fall back to 380 x 304 when either side is a pixel
  // short.
  const Case cases[] = {
      {"lobby 519 wide takes the phone design", 519, 700, SCREENMULTIPLAYERLOBBY, false, own, 380, 500, lobbyPhone},
      {"lobby 520 wide keeps the portrait design", 520, 700, SCREENMULTIPLAYERLOBBY, false, own, 520, 650, {}},
      {"energy 519 wide takes the phone design", 519, 700, SCREENENERGYALLOCATION, false, own, 380, 430, energyPhone},
      {"energy 520 wide keeps its design", 520, 700, SCREENENERGYALLOCATION, false, own, 520, 600, {}},
      {"custom game 519 wide takes the phone design", 519, 700, SCREENCUSTOMGAME, false, own, 380, 548, customPhone},
      // An empty library's portrait design: one row of 34, 111, the seven
      // actions' 338 and 12.
      {"custom game 520 wide keeps the library's design", 520, 700, SCREENCUSTOMGAME, false, own, 520, 495,
       customNarrow},
      {"self-destruct prompt 531 wide", 531, 700, SCREENENERGYALLOCATION, true, own, 380, 216, {}},
      {"self-destruct prompt 532 wide", 532, 700, SCREENENERGYALLOCATION, true, own, 532, 216, {}},
      {"operations portrait 559 wide: the phone", 559, 800, SCREENOPERATIONS, false, own, 380, 178, phone559},
      {"operations portrait 560 wide", 560, 800, SCREENOPERATIONS, false, own, 560, 720, {}},
      {"operations phone 379 wide writes the phone's 380", 379, 800, SCREENOPERATIONS, false, own, 380, 178, phone380},
      {"operations phone 381 wide writes the window's 381", 381, 800, SCREENOPERATIONS, false, own, 380, 178, phone381},
      {"operations landscape 599 wide writes the design's 600", 599, 400, SCREENOPERATIONS, false, own, 600, 340,
       landscape600},
      {"operations landscape 601 wide writes the window's 601", 601, 400, SCREENOPERATIONS, false, own, 600, 340,
       landscape601},
      {"main menu portrait 599 wide", 599, 800, SCREENMAINMENU, false, own, 380, 640, {}},
      {"main menu portrait 600 wide", 600, 800, SCREENMAINMENU, false, own, 600, 690, {}},
      {"main menu square takes the landscape design", 700, 700, SCREENMAINMENU, false, own, 900, 420, {}},
      {"earlier main menu 603 wide", 603, 900, SCREENMAINMENU, false, earlier, 360, 430, {}},
      {"earlier main menu 604 wide", 604, 900, SCREENMAINMENU, false, earlier, 604, 237, {}},
      {"earlier main menu of the wide design's shape", 302, 215, SCREENMAINMENU, false, earlier, 604, 237, {}},
      {"earlier main menu a pixel taller", 302, 216, SCREENMAINMENU, false, earlier, 360, 430, {}},
      {"options 519 wide", 519, 1000, SCREENOPTIONS, false, own, 364, 304, {}},
      {"options 520 wide", 520, 1000, SCREENOPTIONS, false, own, 520, 240, {}},
      {"options of the wide design's shape", 260, 152, SCREENOPTIONS, false, own, 520, 240, {}},
      {"options a pixel taller", 260, 153, SCREENOPTIONS, false, own, 364, 304, {}},
      {"map inspection 439 wide", 439, 600, SCREENMAPINSPECTION, false, own, 380, 264, {}},
      {"map inspection 440 wide", 440, 600, SCREENMAPINSPECTION, false, own, 440, 264, {}},
      {"briefing 859 wide reads", 859, 500, SCREENCAMPAIGNBRIEFING, false, own, 380, 304, {}},
      {"briefing 860 wide", 860, 500, SCREENCAMPAIGNBRIEFING, false, own, 860, 420, {}},
      {"briefing 419 high reads", 1000, 419, SCREENCAMPAIGNBRIEFING, false, own, 380, 304, {}},
      {"briefing 420 high", 1000, 420, SCREENCAMPAIGNBRIEFING, false, own, 860, 420, {}},
      {"debrief portrait 559 wide reads", 559, 800, SCREENCAMPAIGNDEBRIEF, false, own, 380, 304, {}},
      {"debrief portrait 560 wide", 560, 800, SCREENCAMPAIGNDEBRIEF, false, own, 560, 650, {}},
      {"debrief portrait 649 high reads", 600, 649, SCREENCAMPAIGNDEBRIEF, false, own, 380, 304, {}},
      {"debrief portrait 650 high", 600, 650, SCREENCAMPAIGNDEBRIEF, false, own, 560, 650, {}},
  };
  // Gives the energy screen a design whose width is the 520 edge its two rows straddle. The
  // self-destruct rows run with the same values and must ignore them.
  designs.ENERGYWIDTH = 520;
  designs.ENERGYHEIGHT = 600;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PRESENTATION.CONTENTSELECTION = c.content;
    const OUTPUTS out = fit(c.w, c.h, c.screen, c.selfdestruct);
    int64_t designw = 0, designh = 0;
    // Reports the design of the most recent fit, so it is read before the next row runs.
    CLIENTLASTDESIGNSIZE(designw, designh);
    EXPECT_EQ(designw, c.designw);
    EXPECT_EQ(designh, c.designh);
    EXPECT_TRUE(out == c.out);
  }
}

// The maximum is the design block, 1280 x 720 on its side in a portrait
// window; where the window is larger than the block the minimum keeps to
// the block, never below the design.
TEST_F(LayoutFit, TheMaximumIsTheDesignBlock) {
  struct Case {
    const char* what;
    int64_t w, h;
    CLIENTSCREEN screen;
    int64_t minw, minh, maxw, maxh;
  };
  // The main menu in 1000 x 1000 would need 900 x 900, and the block cuts the height to 720. The
  // lobby in 3000 x 500 is limited by its 420 height, which would ask for 420 * 6 = 2520 across,
  // cut to 1280. The 640 x 360 row shows that the maximum does not shrink with a small window, and
  // the square one that only a window taller than wide turns the block.
  const Case cases[] = {
      {"2560 x 1440 main menu", 2560, 1440, SCREENMAINMENU, 900, 506, 1280, 720},
      {"1000 x 1000 main menu: 900 x 900 kept to 720 high", 1000, 1000, SCREENMAINMENU, 900, 720, 1280, 720},
      {"390 x 844 operations phone", 390, 844, SCREENOPERATIONS, 380, 822, 720, 1280},
      {"640 x 360 custom game short", 640, 360, SCREENCUSTOMGAME, 604, 340, 1280, 720},
      {"3000 x 500 lobby: the window's shape kept to the block's width", 3000, 500, SCREENMULTIPLAYERLOBBY, 1280, 420, 1280, 720},
  };
  PRESENTATION.CONTENTSELECTION = CONTENTLIBRARYOWN;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    (void)fit(c.w, c.h, c.screen);
    expectMinimum(c.minw, c.minh);
    EXPECT_EQ(BACKEND_MAXIMUMLOGICALWIDTH, c.maxw);
    EXPECT_EQ(BACKEND_MAXIMUMLOGICALHEIGHT, c.maxh);
  }
}

TEST_F(LayoutFit, AWindowOfWidthOneChangesNothing) {
  // A size that none of the designs would produce here, so any write by the fit shows. It is set
  // before the window is reopened and has to survive that.
  BACKEND_SETRESPONSIVEMINIMUMSIZE(777, 555);
  OUTPUTS out;
  // The page is never narrower than 2: the draw batch's view of a window
  // one pixel wide stands in for it.
  BACKEND_EXIT();
  ASSERT_TRUE(BACKEND_INIT(390, 844, 0, 0, 32));
  BACKEND_BEGINDRAWBATCH();
  // Overrides the width inside the open batch; the check on w below proves that the override is
  // what the draw code sees. Without it the loop could run at 390 wide and the test would mean
  // nothing.
  BACKEND_GFX3BATCHSCREENWIDTH = 1;
  int64_t w = 0, h = 0, depth = 0;
  BACKEND_GETDRAWSCREENINFO(&w, &h, &depth);
  ASSERT_EQ(w, 1);
  // One out serves every screen, so a single write by any of them is still there for the
  // comparison after the loop.
  for (const CLIENTSCREEN screen : CLIENTSCREENS)
    CLIENTFITAUTHOREDLAYOUT(screen, false, 0, designs, out.POINTERS());
  BACKEND_ENDDRAWBATCH();
  expectMinimum(777, 555);
  EXPECT_TRUE(out == OUTPUTS{});
  // No window at all.
  BACKEND_EXIT();
  CLIENTFITAUTHOREDLAYOUT(SCREENOPERATIONS, false, 0, designs, out.POINTERS());
  expectMinimum(777, 555);
  EXPECT_TRUE(out == OUTPUTS{});
}

// The energy screen's phone design is taken on a fit no worse than the
// energy design's: on an equal fit, and not for a design a pixel narrower,
// which a 300 px window shows better.
TEST_F(LayoutFit, TheEnergyPhoneDesignOnAnEqualFit) {
  struct Case {
    const char* what;
    int64_t energyw, designw, designh, phone;
  };
  // The window is 300 wide and width decides for both designs. At 380 the energy design scales by
  // 300 / 380, exactly like the phone's 380 x 430, and the tie goes to the phone. At 379 it scales
  // by 300 / 379, slightly more, and is kept.
  const Case cases[] = {
      {"a design as wide as the phone's, equal fit", 380, 380, 430, -1},
      {"a design a pixel narrower fits better", 379, 379, 100, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    designs.ENERGYWIDTH = c.energyw;
    designs.ENERGYHEIGHT = 100;
    const OUTPUTS out = fit(300, 700, SCREENENERGYALLOCATION);
    int64_t designw = 0, designh = 0;
    CLIENTLASTDESIGNSIZE(designw, designh);
    EXPECT_EQ(designw, c.designw);
    EXPECT_EQ(designh, c.designh);
    EXPECT_EQ(out.ENERGYPHONE, c.phone);
  }
}

TEST_F(LayoutFit, TheSelfDestructPromptNeverTakesTheEnergyDesign) {
  // In a 500 px window these values would matter to the normal energy screen. With the prompt the
  // result is 380 wide and 380 * 700 / 500 = 532 high, and even the stacked flag must not come
  // through.
  designs.ENERGYWIDTH = 520;
  designs.ENERGYHEIGHT = 600;
  designs.ENERGYSTACKED = -1;
  OUTPUTS out = fit(500, 700, SCREENENERGYALLOCATION, true);
  expectMinimum(380, 532);
  EXPECT_TRUE(out == OUTPUTS{});
  // Without the prompt the energy design is the base design, with its output.
  out = fit(1280, 720, SCREENENERGYALLOCATION);
  // The flag is handed through from designs. Height decides here: 600 * 1280 / 720 = 1067. The
  // phone's lower 430 would scale larger, but it is not considered in a window this wide.
  EXPECT_EQ(out.ENERGYSTACKED, -1);
  expectMinimum(1067, 600);
}

TEST_F(LayoutFit, OnlyADialogOnACanvasOfItsOwnTakesItsSize) {
  // The dialog has the window's 16:9 shape, so its size comes back unchanged as the minimum and
  // cannot be mistaken for the screen's 604 x 340.
  designs.DIALOGWIDTH = 640;
  designs.DIALOGHEIGHT = 360;
  // Open, but drawn over the map: the normal design.
  designs.DIALOGOPEN = -1;
  fit(1280, 720, SCREENOPERATIONS);
  expectMinimum(604, 340);
  // DIALOGOPEN alone left the normal design in place; the size counts once this flag is set as
  // well.
  designs.DIALOGSIZED = -1;
  fit(1280, 720, SCREENOPERATIONS);
  expectMinimum(640, 360);
  // Also while the map-only view is on.
  PRESENTATION.BRIDGEMAPONLY = -1;
  fit(1280, 720, SCREENOPERATIONS);
  expectMinimum(640, 360);
  // The map-only view without a dialog.
  designs = CLIENTLAYOUTFITDESIGNS{};
  // BRIDGEMAPONLY is still on from above while the dialog fields are back at their defaults. The
  // phone width is written in this view too.
  const OUTPUTS out = fit(390, 844, SCREENOPERATIONS);
  expectMinimum(380, 822);
  EXPECT_EQ(out.OPERATIONSPHONEWIDTH, 390);
}

// The map-only view takes its own design while no dialog is open; a dialog
// drawn over the map gives the screen its normal design back.
TEST_F(LayoutFit, TheMapOnlyDesignWaitsForNoDialog) {
  struct Case { const char* what; int64_t maponly, dialog, designw, designh; };
  // At 1280 x 720 the map alone needs 380 x 194 instead of the 600 x 340 with controls. An open
  // dialog outranks the map-only flag even when it has no canvas size of its own.
  const Case cases[] = {
      {"the map alone", -1, 0, 380, 194},
      {"the map alone under a dialog", -1, -1, 600, 340},
      {"the controls, no dialog", 0, 0, 600, 340},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    designs = CLIENTLAYOUTFITDESIGNS{};
    designs.DIALOGOPEN = c.dialog;
    PRESENTATION.BRIDGEMAPONLY = c.maponly;
    fit(1280, 720, SCREENOPERATIONS);
    int64_t designw = 0, designh = 0;
    CLIENTLASTDESIGNSIZE(designw, designh);
    EXPECT_EQ(designw, c.designw);
    EXPECT_EQ(designh, c.designh);
  }
  PRESENTATION.BRIDGEMAPONLY = 0;
}

TEST_F(LayoutFit, TheOperationsHeightsWrittenByItsLayoutAreTaken) {
  // 380 x 900 in a 390 x 844 window: the height decides.
  PRESENTATION.OPERATIONSPHONEMINIMUMHEIGHT = 900;
  fit(390, 844, SCREENOPERATIONS);
  expectMinimum(416, 900);
  // 600 x 500 in a 1280 x 720 window: the height decides.
  PRESENTATION.OPERATIONSLANDSCAPEMINIMUMHEIGHT = 500;
  fit(1280, 720, SCREENOPERATIONS);
  expectMinimum(889, 500);
}

TEST_F(LayoutFit, TheFrameHookWritesTheClientsOutputs) {
  BACKEND_EXIT();
  ASSERT_TRUE(BACKEND_INIT(390, 844, 0, 0, 32));
  // Unlike fit(), the hook gets neither designs nor output pointers: it gathers the designs itself
  // and writes into CLIENT.FRAME.
  CLIENTFITFRAMELAYOUT(SCREENOPERATIONS, OPERATIONSDIALOGNONE, 0);
  EXPECT_EQ(CLIENT.FRAME.OPERATIONSPHONEWIDTH, 390);
  expectMinimum(380, 822);
}

// The hook tells the fit which operations dialogs lay out a canvas of
// their own: the critical notice and the halt are drawn over the map.
TEST_F(LayoutFit, TheFrameHookSizesOnlyTheDialogsOnACanvasOfTheirOwn) {
  struct Case {
    const char* what;
    int64_t w, h;
    OPERATIONSDIALOGKIND dialog;
    int64_t minw, minh;
  };
  // The turn end is limited by width: 380 * 720 / 1280 = 214, above its 202. For the match result
  // 214 falls short of 216, so height decides and the width grows to 216 * 1280 / 720 = 384. The
  // halt and the critical notice must give the same numbers as no dialog at all.
  const Case cases[] = {
      {"no dialog", 1280, 720, OPERATIONSDIALOGNONE, 604, 340},
      {"the halt keeps the normal design", 1280, 720, OPERATIONSDIALOGHALT, 604, 340},
      {"the critical notice keeps the normal design", 390, 844, OPERATIONSDIALOGCRITICALNOTICE, 380, 822},
      {"the turn end's 380 x 202", 1280, 720, OPERATIONSDIALOGTURNEND, 380, 214},
      {"the match result's 380 x 216", 1280, 720, OPERATIONSDIALOGMATCHRESULT, 384, 216},
  };
  PRESENTATION.CONTENTSELECTION = CONTENTLIBRARYOWN;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    BACKEND_EXIT();
    ASSERT_TRUE(BACKEND_INIT(c.w, c.h, 0, 0, 32));
    CLIENTFITFRAMELAYOUT(SCREENOPERATIONS, c.dialog, 0);
    expectMinimum(c.minw, c.minh);
  }
}

}  // namespace
