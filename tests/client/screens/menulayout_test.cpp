// The main menu's and the options screen's layouts, as tables of worked
// examples over the canvas sizes they are designed for.
#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "client/operations/operationsstate.h"
#include "client/presentation/presentationstate.h"
#include "client/presentation/widgetaccess.h"
#include "client/screens/mainmenu.h"
#include "client/screens/screenstate.h"
#include "gui/core/focus.h"
#include "gui/core/update.h"
#include "gui/widgets/label.h"
#include "platform/responsive.h"
#include "support/focuswalk.h"
#include "menufixture.h"

namespace {

// Lays out the two screens on logical canvases of given sizes and compares the resulting widget
// rectangles with tables of expected ones. The fixture starts the client, sets the canvas, calls
// the layout directly and reads the bounds back from the widget registry; one test goes through a
// whole frame instead. The menu's arrangement also depends on shared state: the status text, the
// save flag and the content selection. That state and the widget bounds carry over from one layout
// to the next within a test, so the order of steps matters. Labels without a set size stand in the
// tables with width and height 0.
struct PLACED {
  const char* ID;
  MENURECT AT;
};

class MenuLayout : public MenuTest {
 protected:
  // The base class puts the menu's hooks and the fake campaign store in place first, so the client
  // starts with them.
  void SetUp() override {
    MenuTest::SetUp();
    startClient();
  }
  // The layout takes its size from the logical canvas, so that is set first. No frame runs here,
  // so the canvas keeps exactly the size the test asks for.
  void layMenu(int64_t w, int64_t h) {
    canvas(w, h);
    CLIENTLAYOUTMAINMENU(CLIENT.SELECTEDCAMPAIGN);
  }
  void layOptions(int64_t w, int64_t h) {
    canvas(w, h);
    CLIENTLAYOUTOPTIONS();
  }
  // A widget that does not exist yields a rectangle of -1s, so its row fails by comparison and the
  // remaining rows are still checked.
  static void expectPlaced(const std::vector<PLACED>& table) {
    for (const PLACED& p : table) EXPECT_EQ(bounds(p.ID), p.AT) << p.ID;
  }
  static int64_t titleScale() { return static_cast<const LABELDATA*>(W("vdc_title")->DATA)->SCALEPERCENT; }
};

TEST_F(MenuLayout, TheDesktopAt1280x720) {
  // The left column runs from x 96 to 456. Half-width pairs split it with a gap of 12: 96 + 174 +
  // 12 = 282, and 282 + 174 = 456.
  layMenu(1280, 720);
  expectPlaced({
      {"main_new_campaign", {96, 220, 360, 42}},
      {"main_continue_campaign", {96, 274, 360, 42}},
      {"main_multiplayer", {96, 328, 360, 42}},
      {"main_custom_game", {96, 400, 360, 42}},
      {"main_campaign_editor", {96, 626, 174, 42}},
      {"main_campaign_edition", {282, 626, 174, 42}},
      {"main_audio_toggle", {96, 500, 174, 28}},
      {"main_options", {282, 500, 174, 28}},
      {"main_exit", {96, 454, 360, 42}},
      {"main_campaign_panel_fill", {520, 180, 620, 390}},
      {"main_campaign_panel_border", {520, 180, 620, 390}},
      {"campaign_faction_list", {548, 218, 236, 336}},
      {"campaign_faction_label", {548, 194, 0, 0}},
      {"campaign_callsign", {96, 166, 360, 42}},
      {"main_campaign_intro", {812, 220, 312, 0}},
      {"main_campaign_arc", {812, 294, 312, 0}},
      {"vdc_title", {96, 82, 0, 0}},
      {"vdc_subtitle", {96, 124, 0, 0}},
  });
  const char* lines[9] = {"main_campaign_missions",    "main_campaign_features",    "main_campaign_story",
                          "main_campaign_backstory_4", "main_campaign_backstory_5", "main_campaign_backstory_6",
                          "main_campaign_backstory_7", "main_campaign_backstory_8", "main_campaign_backstory_9"};
  // The nine lines stand 24 apart, from y 318 to 510, inside the panel that ends at 570.
  for (int64_t i = 0; i < 9; ++i) EXPECT_EQ(bounds(lines[i]), (MENURECT{812, 318 + 24 * i, 312, 0})) << lines[i];
  EXPECT_EQ(titleScale(), 180);
}

// Tab goes as the menu reads in every arrangement: each control the focus
// walk reaches stands below the one before it, or beside it to its right on
// the same row.
TEST_F(MenuLayout, TabFollowsTheReadingOrder) {
  const struct {
    int64_t w, h;
  } canvases[] = {{1280, 720}, {844, 390}, {390, 844}, {1000, 720}};
  for (const auto& c : canvases) {
    SCOPED_TRACE(std::to_string(c.w) + " x " + std::to_string(c.h));
    // Forgets what the last layout was made for, so the menu is surely placed again for this
    // canvas.
    MAINMENULAYOUTRESET();
    layMenu(c.w, c.h);
    SETMAINMENUWIDGETSACTIVE(true);
    // The comparison below reads absolute positions, so these are brought up to date after the
    // layout.
    GUI_SYNCHRONIZELAYOUT();
    const std::vector<const WIDGET_STRUCT_*> reached = focusCycle(30);
    // Without a minimum, an empty or very short walk would leave the loop nothing to compare and
    // the test would pass.
    ASSERT_GE(reached.size(), 9u) << "the callsign, the campaigns and the buttons shown";
    for (size_t i = 1; i < reached.size(); ++i) {
      const WIDGET_STRUCT_* a = reached[i - 1];
      const WIDGET_STRUCT_* b = reached[i];
      // The same row means exactly equal y. The editor at (96, 626) followed by the edition button
      // at (282, 626) passes because 282 is greater than 96; two controls in the same place would
      // fail.
      EXPECT_TRUE(b->ABSY > a->ABSY || (b->ABSY == a->ABSY && b->ABSX > a->ABSX))
          << GUITEXT_VIEW(a->NAME) << " then " << GUITEXT_VIEW(b->NAME);
    }
  }
}

TEST_F(MenuLayout, AWiderDesktopShiftsEveryXAndKeepsEveryY) {
  const char* ids[] = {"main_new_campaign", "main_campaign_edition", "main_options",     "main_campaign_panel_fill",
                       "campaign_faction_list", "main_campaign_intro", "vdc_title",     "campaign_callsign",
                       "main_custom_game_heading", "main_campaign_status"};
  layMenu(1280, 720);
  std::vector<MENURECT> at1280;
  // The rectangles are copied now, since the next layout moves these same widgets.
  for (const char* id : ids) at1280.push_back(bounds(id));
  layMenu(1920, 1080);
  for (size_t i = 0; i < std::size(ids); ++i) {
    MENURECT shifted = at1280[i];
    // The 1280 wide arrangement is centred: (1920 - 1280) / 2 = 320. The extra height moves
    // nothing.
    shifted.X += 320;
    EXPECT_EQ(bounds(ids[i]), shifted) << ids[i];
  }
}

TEST_F(MenuLayout, CompactShortPortraitAndPhone) {
  // A narrower column, 24 to 270, stands beside the panel: 24 + 119 + 8 = 151 for the second of a
  // pair. Rows are 48 apart, and the panel ends at 288 + 712 = 1000, leaving 24 at the right.
  layMenu(1024, 600);
  expectPlaced({
      {"main_campaign_panel_fill", {288, 24, 712, 528}},
      {"campaign_faction_list", {304, 66, 174, 470}},
      {"main_campaign_editor", {24, 390, 119, 42}},
      {"main_campaign_edition", {151, 390, 119, 42}},
      {"main_new_campaign", {24, 150, 246, 42}},
      {"main_multiplayer", {24, 246, 246, 42}},
      {"main_exit", {24, 342, 246, 42}},
      {"main_audio_toggle", {24, 438, 119, 42}},
      {"main_options", {151, 438, 119, 42}},
      {"vdc_title", {24, 24, 0, 0}},
      {"vdc_subtitle", {24, 48, 0, 0}},
  });
  EXPECT_EQ(titleScale(), 135);

  // With less height, multiplayer and custom game share a row and rows are 46 apart, so the last
  // one ends at 358 + 42 = 400.
  layMenu(900, 480);
  expectPlaced({
      {"main_multiplayer", {24, 220, 119, 42}},
      {"main_custom_game", {151, 220, 119, 42}},
      {"main_exit", {24, 358, 246, 42}},
      {"main_new_campaign", {24, 128, 246, 42}},
      {"main_campaign_editor", {24, 266, 119, 42}},
      {"main_audio_toggle", {24, 312, 119, 42}},
      {"main_options", {151, 312, 119, 42}},
      {"vdc_title", {24, 16, 0, 0}},
      {"vdc_subtitle", {24, 38, 0, 0}},
  });

  // The fixture's menu tells that no content is installed: a portrait panel
  // gives up two lines to the notice under it, the buttons stay.
  ASSERT_FALSE(OPERATIONSSTATE.MAINMENUSTATUSTEXT.empty());
  // With no save, new campaign takes the full width of the first row, while continue is still
  // placed in that row's right half: 18 + 337 + 10 = 365.
  layMenu(720, 1000);
  expectPlaced({
      {"main_campaign_panel_fill", {18, 144, 684, 384}},
      {"main_new_campaign", {18, 593, 684, 46}},
      {"main_continue_campaign", {365, 593, 337, 46}},
      {"main_multiplayer", {18, 647, 337, 46}},
      {"main_custom_game", {365, 647, 337, 46}},
      {"main_exit", {18, 809, 337, 46}},
      {"vdc_title", {18, 18, 0, 0}},
      {"vdc_subtitle", {18, 41, 0, 0}},
  });

  // On this lower portrait canvas the callsign stands beside the title, ending at 356 + 326 = 682
  // like the panel, which can then start at y 90.
  layMenu(700, 780);
  expectPlaced({
      {"campaign_callsign", {356, 38, 326, 40}},
      {"campaign_callsign_label", {356, 18, 0, 0}},
      {"main_campaign_panel_fill", {18, 90, 664, 268}},
      {"vdc_title", {18, 18, 0, 0}},
      {"vdc_subtitle", {18, 41, 0, 0}},
  });

  // One column. The exit's y counts from 513, where the panel ends without a notice (113 + 400),
  // so the notice does not push the buttons down. Exit is the fifth row, at 737.
  layMenu(400, 800);
  expectPlaced({
      {"main_campaign_panel_fill", {14, 113, 372, 368}},
      {"main_campaign_status", {14, 113 + 368 + 6, 372, 0}},
      {"main_exit", {14, 513 + 24 + 4 * 50, 372, 46}},
      {"vdc_title", {14, 14, 0, 0}},
      {"vdc_subtitle", {14, 32, 0, 0}},
  });
  // Without a notice the panel keeps its whole height.
  OPERATIONSSTATE.MAINMENUSTATUSTEXT.clear();
  // Each height is 32 more than with the notice: 416 against 384, 300 against 268, 400 against
  // 368.
  for (const auto& [w, h, panel] : {std::tuple{720, 1000, MENURECT{18, 144, 684, 416}},
                                    std::tuple{700, 780, MENURECT{18, 90, 664, 300}},
                                    std::tuple{400, 800, MENURECT{14, 113, 372, 400}}}) {
    layMenu(w, h);
    EXPECT_EQ(bounds("main_campaign_panel_fill"), panel) << w << " x " << h;
  }
  // These widths belong to the last canvas of the loop, 400 x 800, so that case has to stay last.
  EXPECT_EQ(W("main_campaign_intro")->WIDTH, 200) << "the heading lines wrap to 372 - 172";
  EXPECT_EQ(W("main_campaign_arc")->WIDTH, 200);
}

TEST_F(MenuLayout, TheEarlierGamesDataInCompactWindows) {
  PRESENTATION.CONTENTSELECTION = 0;
  // The menu is entered again after the selection changes, so the layouts below are those for the
  // other data.
  ENTERMAINMENU(CLIENT.CURRENTSCREEN);
  layMenu(1024, 600);
  // Two columns: 800 wide from x 112, buttons 236 wide from y 248.
  expectPlaced({
      {"main_custom_game", {112, 248, 236, 46}},
      {"main_audio_toggle", {112, 302, 114, 46}},
      {"main_options", {234, 302, 114, 46}},
      {"main_exit", {112, 356, 236, 46}},
      {"main_campaign_panel_fill", {364, 197, 548, 184}},
      {"main_original_heading", {378, 210, 0, 0}},
      {"vdc_title", {112, 197, 0, 0}},
  });
  layMenu(600, 700);
  // One column, 568 wide at x 16.
  const int64_t top = (700 - 430) / 2 + 16;
  // Here top is 135 + 16 = 151, which puts the panel at 199, custom game at 395 and exit at 503.
  // Exit ends at 549, 16 above the end of the 430 high block.
  expectPlaced({
      {"main_campaign_panel_fill", {16, top + 48, 568, 184}},
      {"main_custom_game", {16, top + 48 + 196, 568, 46}},
      {"main_exit", {16, top + 48 + 196 + 108, 568, 46}},
  });
  EXPECT_EQ(W("main_original_library")->WIDTH, 540);
  // The desktop with that data: custom game and exit take the first rows.
  layMenu(1280, 720);
  expectPlaced({
      {"main_custom_game", {96, 220, 360, 42}},
      {"main_exit", {96, 274, 360, 42}},
      {"campaign_callsign", {96, 568, 360, 34}},
      {"campaign_faction_list", {548, 218, 236, 162}},
  });
  EXPECT_EQ(titleScale(), 100);
}

TEST_F(MenuLayout, NothingChangedPlacesNothingAndASaveSwapsTheFirstTwo) {
  layMenu(1280, 720);
  // These rectangles are ones no layout gives, so finding them unchanged shows that the repeated
  // call returned without placing anything.
  SETWIDGETBOUNDS("main_new_campaign", 1, 2, 3, 4);
  SETWIDGETBOUNDS("main_campaign_panel_fill", 5, 6, 7, 8);
  layMenu(1280, 720);
  EXPECT_EQ(bounds("main_new_campaign"), (MENURECT{1, 2, 3, 4})) << "the second call places nothing";
  EXPECT_EQ(bounds("main_campaign_panel_fill"), (MENURECT{5, 6, 7, 8}));
  // The save flag counts as a change even on the same canvas. The whole menu is placed again, not
  // just the two swapped buttons: the panel returns to its place too.
  SCREENSTATE.CAMPAIGNMENUHASSAVE = -1;
  layMenu(1280, 720);
  EXPECT_EQ(bounds("main_continue_campaign"), (MENURECT{96, 220, 360, 42}));
  EXPECT_EQ(bounds("main_new_campaign"), (MENURECT{96, 274, 360, 42}));
  EXPECT_EQ(bounds("main_campaign_panel_fill"), (MENURECT{520, 180, 620, 390}));
  // In the portrait columns continue and start over share the first row.
  layMenu(720, 1000);
  EXPECT_EQ(bounds("main_continue_campaign"), (MENURECT{18, 593, 337, 46}));
  EXPECT_EQ(bounds("main_new_campaign"), (MENURECT{365, 593, 337, 46}));
}

// Through the frame: the fit sets the main menu's minimum canvas, and the
// layout places the menu for the canvas.
TEST_F(MenuLayout, AFrameFitsAndLaysOutTheMainMenu) {
  // The exit is misplaced and the layout's memory cleared, so only a layout made by the frame
  // itself can bring the button back.
  SETWIDGETBOUNDS("main_exit", 0, 0, 1, 1);
  MAINMENULAYOUTRESET();
  frame();
  EXPECT_EQ(BACKEND_MINIMUMLOGICALWIDTH, 900);
  EXPECT_EQ(BACKEND_MINIMUMLOGICALHEIGHT, 506);
  EXPECT_EQ(bounds("main_exit"), (MENURECT{96, 454, 360, 42}));
  OPERATIONSSTATE.MAINMENUSTATUSTEXT = "Ready.";
  frame();
  EXPECT_EQ(caption("main_campaign_status"), "Ready.");
}

TEST_F(MenuLayout, TheOptionsScreen) {
  // The panel is centred: (1280 - 920) / 2 = 180 and (720 - 564) / 2 = 78.
  layOptions(1280, 720);
  expectPlaced({
      {"options_panel_fill", {180, 78, 920, 564}},
      {"options_panel_border", {180, 78, 920, 564}},
      {"options_original", {254, 254, 772, 66}},
      {"options_open", {254, 338, 772, 66}},
      {"options_apply", {600, 548, 190, 44}},
      {"options_back", {812, 548, 190, 44}},
      {"options_original_name", {266, 261, 0, 0}},
      {"options_original_detail", {266, 283, 748, 0}},
      {"options_audio_toggle", {254, 426, 220, 46}},
  });
  // The two content choices go side by side: 168 + 340 + 8 = 516, ending at 856, 16 inside the
  // panel's right edge.
  layOptions(1024, 600);
  expectPlaced({
      {"options_panel_fill", {152, 177, 720, 246}},
      {"options_original", {168, 235, 340, 66}},
      {"options_open", {516, 235, 340, 66}},
      {"options_audio_toggle", {168, 311, 220, 46}},
      {"options_status", {516, 316, 340, 0}},
      {"options_apply", {468, 367, 190, 46}},
      {"options_back", {666, 367, 190, 46}},
  });
  // Too narrow for two columns, so the choices stack, 8 apart: 282 + 66 + 8 = 356. Apply and back
  // stay paired, ending with the choices at x 452.
  layOptions(480, 800);
  expectPlaced({
      {"options_panel_fill", {12, 224, 456, 352}},
      {"options_original", {28, 282, 424, 66}},
      {"options_open", {28, 356, 424, 66}},
      {"options_apply", {64, 520, 190, 46}},
      {"options_back", {262, 520, 190, 46}},
  });
  // A very low canvas saves height: the heading moves onto the title's line, the choices shrink
  // from 66 to 56, and the status goes beside the audio button at 56 + 136 + 8 = 200.
  layOptions(800, 250);
  expectPlaced({
      {"options_panel_fill", {40, 17, 720, 216}},
      {"options_title", {56, 29, 0, 0}},
      {"options_content_heading", {146, 29, 0, 0}},
      {"options_original", {56, 57, 340, 56}},
      {"options_open", {404, 57, 340, 56}},
      {"options_original_detail", {68, 82, 316, 0}},
      {"options_audio_toggle", {56, 121, 136, 46}},
      {"options_status", {200, 129, 544, 0}},
  });
  // Both low and narrow: the choices stack and keep the lower height, 50 + 56 + 8 = 114.
  layOptions(500, 300);
  expectPlaced({
      {"options_panel_fill", {12, 10, 476, 280}},
      {"options_original", {28, 50, 444, 56}},
      {"options_open", {28, 114, 444, 56}},
  });
  // The same canvas again places nothing.
  SETWIDGETBOUNDS("options_open", 1, 1, 1, 1);
  layOptions(500, 300);
  EXPECT_EQ(bounds("options_open"), (MENURECT{1, 1, 1, 1}));
}

}  // namespace
