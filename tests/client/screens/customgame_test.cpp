/*
 * Runs the custom game screen against a fake map library and checks what its widgets, its drawn
 * pixels and the global client, operations and presentation state hold afterwards. A test enters
 * the screen with a number of maps, may select one, and runs a frame; a simulated click or key is
 * then read by the next frame. The first tests cover creation order, paging, focus order and the
 * map preview, the later ones keys, clicks, resuming a session and starting a match. The state is
 * global, so what a test sets before a frame, and what a loop puts back between cases, decides
 * what that frame sees.
 */
#include "client/screens/customgame.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <vector>

#include "campaign/standalone.h"
#include "client/operations/operationsstate.h"
#include "client/operations/orderpath.h"
#include "client/operations/shipsymbol.h"
#include "client/operations/terrain.h"
#include "client/presentation/leaveconfirm.h"
#include "client/presentation/presentationstate.h"
#include "client/presentation/textfit.h"
#include "client/presentation/vocabulary.h"
#include "client/presentation/widgetaccess.h"
#include "client/screens/customgamefixture.h"
#include "gui/core/focus.h"
#include "gui/core/render.h"
#include "gui/core/update.h"
#include "gui/widgets/confirmdialog.h"
#include "gui/widgets/label.h"
#include "gui/widgets/themeframe.h"
#include "maps/mapinspection.h"
#include "platform/draw.h"
#include "platform/input.h"
#include "rules/gamestate.h"
#include "support/focuswalk.h"
#include "support/scratch.h"
#include "ships/scenariosetup.h"
#include "ships/session.h"
#include "ships/setup.h"

namespace {

using CustomGame = CustomGameTest;

// Compares the whole widget list, in creation order, with a table built in the same order. It
// neither enters the screen nor runs a frame, so the row captions and headings filled in later are
// still empty here. A widget added to the screen needs its entry at the matching place in the
// table.
TEST_F(CustomGame, TheWidgetsAsStartUpMakesThem) {
  struct Row {
    std::string id;
    char kind;  // F filled frame, O outline, L label, B button
    // A width of -1 marks a label, whose size is not compared. Frames leave the caption empty and
    // buttons leave the colour 0, and neither is checked for them.
    int64_t x, y, w, h;
    std::string caption;
    uint32_t colour;
  };
  std::vector<Row> golden = {
      {"simcon_catalog_panel_fill", 'F', 24, 82, 760, 258, "", 0xFF141C2C},
      {"simcon_catalog_panel_border", 'O', 24, 82, 760, 258, "", 0xFF5F7DA5},
      {"simcon_detail_panel_fill", 'F', 24, 352, 760, 330, "", 0xFF141C2C},
      {"simcon_detail_panel_border", 'O', 24, 352, 760, 330, "", 0xFF5F7DA5},
      {"simcon_action_panel_fill", 'F', 812, 82, 440, 600, "", 0xFF141C2C},
      {"simcon_action_panel_border", 'O', 812, 82, 440, 600, "", 0xFF5F7DA5},
      {"simcon_title", 'L', 36, 32, -1, -1, "Vardane Command - Custom Game", 0xFFEBEBEB},
      {"simcon_instructions", 'L', 36, 64, -1, -1,
       "Choose a scenario, start training, or start a local two-player duel.", 0xFFCDCDCD},
      {"simcon_available_heading", 'L', 36, 94, -1, -1, "Available scenarios:", 0xFF96BEFF},
      {"simcon_description_heading", 'L', 220, 94, -1, -1, "Description", 0xFF96BEFF},
      {"simcon_objects_heading", 'L', 700, 94, -1, -1, "Objects", 0xFF96BEFF},
      {"simcon_action_heading", 'L', 840, 108, -1, -1, "Session actions", 0xFF96BEFF},
      {"simcon_action_detail", 'L', 840, 542, -1, -1, "Scenario tools and local skirmishes remain separate.",
       0xFFC8CDD7},
  };
  // Each row makes its button, description and count before the next row begins, so the three
  // kinds alternate in the list. Rows are 34 apart: the last button stands at 118 + 34 * 5 = 288.
  for (int64_t i = 0; i < 6; ++i) {
    golden.push_back({"scenario_" + std::to_string(i), 'B', 36, 118 + 34 * i, 170, 28, "", 0});
    golden.push_back({"simcon_description_" + std::to_string(i), 'L', 220, 124 + 34 * i, -1, -1, "", 0xFFDCDCDC});
    golden.push_back({"simcon_object_count_" + std::to_string(i), 'L', 710, 124 + 34 * i, -1, -1, "", 0xFFDCDCDC});
  }
  golden.push_back({"simcon_selected", 'L', 36, 374, -1, -1, "", 0xFFE6E6B4});
  golden.push_back({"simcon_metadata", 'L', 36, 402, -1, -1, "", 0xFFB4B4B4});
  golden.push_back({"simcon_prev_maps", 'B', 480, 310, 135, 28, "Previous maps", 0});
  golden.push_back({"simcon_next_maps", 'B', 622, 310, 135, 28, "Next maps", 0});
  golden.push_back({"simcon_preview_heading", 'L', 430, 430, -1, -1, "", 0xFFE6E6B4});
  golden.push_back({"simcon_fixture_heading", 'L', 36, 422, -1, -1, "", 0xFFE6E6B4});
  // Nine labels, 24 apart, end at y 458 + 24 * 8 = 650, inside the detail panel, whose lower edge
  // is 352 + 330 = 682.
  for (int64_t j = 0; j < 9; ++j)
    golden.push_back({"simcon_preview_object_" + std::to_string(j), 'L', 430, 458 + 24 * j, -1, -1, "", 0xFFDCDCDC});
  // These stand in creation order, not screen order: "exit" comes first here, though Tab reaches
  // it last.
  for (const Row& r : std::initializer_list<Row>{
           {"exit", 'B', 1148, 28, 92, 36, "Exit", 0},
           {"open_editor", 'B', 840, 350, 384, 42, "Open Editor", 0},
           {"edit_selected_copy", 'B', 840, 202, 384, 42, "Edit Selected Copy", 0},
           {"start_selected_scenario", 'B', 840, 148, 384, 36, "Start Selected Scenario", 0},
           {"start_duel", 'B', 840, 432, 384, 36, "Start Local Duel", 0},
           {"start_training", 'B', 840, 486, 384, 36, "Start Training", 0},
           {"resume_session", 'B', 840, 300, 384, 36, "Resume Custom Session", 0},
           {"inspect_selected_map", 'B', 840, 252, 384, 36, "Inspect Full Map (M)", 0}})
    golden.push_back(r);

  std::vector<WIDGET_STRUCT_*> registered;
  for (WIDGET_STRUCT_* w = WIDGET_LIST_HEAD; w; w = w->NEXT) registered.push_back(w);
  // Stops the test on a different count, because the loop below indexes the registered widgets by
  // the table's positions and could run past their end.
  ASSERT_EQ(registered.size(), golden.size());
  for (size_t n = 0; n < golden.size(); ++n) {
    const Row& r = golden[n];
    SCOPED_TRACE(r.id);
    WIDGET_STRUCT_* w = registered[n];
    EXPECT_EQ(GUITEXT_VIEW(w->NAME), r.id) << "created in this place";
    EXPECT_EQ(w->X, r.x);
    EXPECT_EQ(w->Y, r.y);
    if (r.w >= 0) {
      EXPECT_EQ(w->WIDTH, r.w);
      EXPECT_EQ(w->HEIGHT, r.h);
    }
    switch (r.kind) {
      case 'F':
      case 'O': {
        const auto* d = static_cast<const THEMEFRAMEDATA*>(w->DATA);
        // The destroy callback identifies the widget as a theme frame, the type that the cast of
        // DATA takes for granted.
        EXPECT_EQ(w->DESTROY, THEMEFRAME_DESTROY);
        EXPECT_EQ(d->COLOR, r.colour);
        EXPECT_EQ(d->FILLED != 0, r.kind == 'F');
        break;
      }
      case 'L': {
        // Ends the test before DATA is read as label data from a widget of another type.
        ASSERT_TRUE(LABEL_ISLABEL(w));
        const auto* d = static_cast<const LABELDATA*>(w->DATA);
        EXPECT_EQ(LABEL_GETTEXT(w), r.caption);
        EXPECT_EQ(d->TEXTCOLOR, r.colour);
        EXPECT_EQ(d->FONT, 0);
        break;
      }
      default: {
        ASSERT_TRUE(BUTTON_ISBUTTON(w));
        EXPECT_EQ(text(r.id), r.caption);
        // The buttons have no callback; the screen finds a click by reading the button's CLICKED
        // flag in its frame.
        EXPECT_EQ(static_cast<const BUTTONDATA*>(w->DATA)->ONCLICK, nullptr);
      }
    }
  }
}

// Six maps fit without page buttons; a seventh brings paging with five rows a page. Of seven maps,
// selection 0 gives the page from 0, with only a next page, and selection 6 the page from 5, with
// only a previous one.
TEST_F(CustomGame, PageButtonsFollowTheLibraryAndThePage) {
  struct Case {
    int64_t maps, selection;
    bool pager, prevEnabled, nextEnabled;
  };
  for (const Case& c : std::initializer_list<Case>{
           {6, 0, false, false, false}, {7, 0, true, false, true}, {7, 6, true, true, false}}) {
    SCOPED_TRACE(testing::Message() << c.maps << " maps, selection " << c.selection);
    CLIENT.MAPCATALOG.COUNT = 0;  // listed afresh
    enter(c.maps);
    ASSERT_TRUE(select(c.selection));
    frame();
    EXPECT_EQ(shown("simcon_prev_maps"), c.pager);
    EXPECT_EQ(shown("simcon_next_maps"), c.pager);
    if (c.pager) {
      EXPECT_EQ(enabled("simcon_prev_maps"), c.prevEnabled);
      EXPECT_EQ(enabled("simcon_next_maps"), c.nextEnabled);
    }
  }
}

// Tab goes as the screen reads, on the full canvas and on a phone: the
// map rows, then the shown actions from the top down, then Main Menu.
TEST_F(CustomGame, TabFollowsTheScreensOrder) {
  // The full canvas has to come first: the phone view opened for mode 1 is not undone in this
  // loop.
  for (const int64_t mode : {0, 1}) {
    SCOPED_TRACE(mode);
    enter(3);
    ASSERT_TRUE(select(0));
    if (mode == 1) OPENVIEW(390, 844, 390, 844);
    // Clearing the frame values must come before the mode is set, or the mode would be lost. It
    // keeps leftovers of an earlier frame from steering the two calls below.
    CLIENT.FRAME = CLIENTFRAMEVALUES{};
    CLIENT.FRAME.CUSTOMGAMELAYOUTMODE = mode;
    CUSTOMGAMESHOWWIDGETS(true);
    CUSTOMGAMEPRESENT();
    GUI_SYNCHRONIZELAYOUT();  // the shown and enabled state the focus walk reads
    const std::vector<const WIDGET_STRUCT_*> reached = focusCycle(20);
    // Five is the least that makes sense: three map rows, one action and the exit. The check also
    // keeps front() and back() off an empty list.
    ASSERT_GE(reached.size(), 5u);
    EXPECT_EQ(GUITEXT_VIEW(reached.front()->NAME), "scenario_0");
    EXPECT_EQ(GUITEXT_VIEW(reached.back()->NAME), "exit");
    size_t rows = 0;
    while (rows < reached.size() && GUITEXT_VIEW(reached[rows]->NAME).rfind("scenario_", 0) == 0) ++rows;
    EXPECT_EQ(rows, 3u) << "the three map rows first";
    // Compares neighbours among the actions alone. It starts at rows + 1 so that the first pair
    // holds no map row, and stops before the last widget, since the exit stands at the top of the
    // full canvas and would break the downward order. With three rows and eight widgets, k runs
    // from 4 to 6.
    for (size_t k = rows + 1; k + 1 < reached.size(); ++k) {
      const WIDGET_STRUCT_* a = reached[k - 1];
      const WIDGET_STRUCT_* b = reached[k];
      // Reading order: the higher widget first, and on the same height the one further left.
      EXPECT_TRUE(a->ABSY < b->ABSY || (a->ABSY == b->ABSY && a->ABSX < b->ABSX))
          << GUITEXT_VIEW(a->NAME) << " before " << GUITEXT_VIEW(b->NAME);
    }
  }
}

// No page is chosen by hand: the selection alone decides it. Entry 8 with five rows a page lies on
// the second page, which starts at 5, so it is marked in row 8 - 5 = 3.
TEST_F(CustomGame, ThePageFollowsTheSelection) {
  enter(10);
  ASSERT_TRUE(select(8));
  frame();
  // Paged, the full canvas shows five rows a page.
  EXPECT_EQ(CLIENT.FRAME.CUSTOMGAMEROWSPERPAGE, 5);
  EXPECT_EQ(CLIENT.FRAME.CUSTOMGAMEPAGESTART, 5);
  for (int64_t i = 0; i < 6; ++i) {
    SCOPED_TRACE(i);
    const std::string row = "scenario_" + std::to_string(i);
    // Six row widgets exist, but a paged list uses five of them, so the sixth stays hidden even
    // though the list is longer than one page.
    const bool live = i < 5 && 5 + i < 10;
    EXPECT_EQ(shown(row), live);
    EXPECT_EQ(shown("simcon_description_" + std::to_string(i)), live);
    if (live) {
      EXPECT_EQ(text(row), "Map " + std::to_string(5 + i));
      EXPECT_EQ(selected(row), i == 3);
      EXPECT_EQ(text("simcon_object_count_" + std::to_string(i)), "2 / 4");
    }
  }
  EXPECT_EQ(text("simcon_selected"), "Selected: Map 8");
  EXPECT_EQ(text("simcon_metadata"), "Description 8");
  EXPECT_EQ(text("simcon_available_heading"), "Maps and missions:");
  EXPECT_EQ(text("simcon_objects_heading"), "Slots / Objects");
}

// The rows a page holds depend on the layout mode and the canvas height. Three maps fit where six
// rows are offered, so no page buttons appear; with one row they must, and the second row is
// hidden. Descriptions are shown in mode 0 alone.
TEST_F(CustomGame, SmallLayoutsRecountThePage) {
  struct Case {
    int64_t height, mode, rows;
  };
  for (const Case& c : std::initializer_list<Case>{{600, 2, 6}, {560, 1, 1}, {720, 0, 6}}) {
    SCOPED_TRACE(c.height);
    OPENVIEW(1280, c.height, 1280, c.height);
    enter(3);
    CLIENT.FRAME = CLIENTFRAMEVALUES{};
    CLIENT.FRAME.CUSTOMGAMELAYOUTMODE = c.mode;
    CUSTOMGAMESHOWWIDGETS(true);
    CUSTOMGAMEPRESENT();
    EXPECT_EQ(CLIENT.FRAME.CUSTOMGAMEROWSPERPAGE, c.rows);
    EXPECT_EQ(shown("simcon_description_heading"), c.mode == 0);
    EXPECT_EQ(shown("simcon_description_0"), c.mode == 0);
    // The presentation's own page rule decides over the prelude's show
    // calls: a phone page of one row with three maps pages.
    EXPECT_EQ(shown("simcon_prev_maps"), c.rows < 3);
    EXPECT_EQ(shown("scenario_1"), c.rows > 1);
  }
}

TEST_F(CustomGame, AMissionMapIsNeverEdited) {
  // Makes entry 1 of the fake library a mission. It is set before the screen is entered, so the
  // list is made with it.
  FAKELIBRARY::MISSIONENTRY = 1;
  enter(3);
  ASSERT_TRUE(select(1));
  // Confirms the setup: a mission map has version 2. If this fails, the fault lies in the library
  // and not in the button checks below.
  ASSERT_EQ(CLIENT.SELECTEDMAP.VERSION, 2);
  frame();
  EXPECT_FALSE(shown("edit_selected_copy"));
  EXPECT_EQ(text("start_selected_scenario"), "Play Mission");
}

// The preview's pixels at (x, y): the square a symbol of the preview's size
// fills.
std::vector<uint32_t> previewSquare(int64_t x, int64_t y) {
  std::vector<uint32_t> pixels;
  // Both ends are included, so the square is 19 by 19, 361 pixels in row order, and two squares
  // can be compared index by index.
  for (int64_t v = y - 9; v <= y + 9; ++v)
    for (int64_t u = x - 9; u <= x + 9; ++u) pixels.push_back(PAGE_GETPIXEL(u, v));
  return pixels;
}

// Fills the world by hand after entering, so that the next frame previews this world and not the
// selected map's. It then checks the labels, the symbols' pixels, and at last an empty world.
TEST_F(CustomGame, ThePreviewListsNineContactsOfTwelve) {
  enter(2);
  SCENARIOWORLDSTATE& world = CLIENT.CUSTOMGAMEWORLD;
  SCENARIOWORLDINITIALIZE(world);
  // The objects stand in a line, 10 apart. They must stay far enough apart that no neighbour's
  // symbol reaches into another's square, or the pixel comparison below would count it as a
  // difference.
  for (int64_t i = 0; i < 12; ++i) {
    WORLDOBJECT o;
    o.KIND = i == 11 ? WORLDKIND_PLANET : WORLDKIND_SHIP;
    o.X = 10 + 10 * i;
    o.Y = 20;
    // Names, codes and flags lie in arrays beside the objects and share their index, so the new
    // object must land in slot i.
    ASSERT_EQ(WORLDADDOBJECT(world.WORLD, o), i);
    world.NAMES[i] = "Ship " + std::to_string(i);
    world.TEMPLATECODES[i] = "SVC";
    // The scenario keeps its own count beside the one in the inner world. WORLDADDOBJECT is given
    // the inner world only, so this count is raised by hand.
    world.OBJECTCOUNT = i + 1;
  }
  // Flags use -1 for true. This one adds "CPU" to the label of Ship 1.
  world.ROBOTCONTROLLED[1] = -1;
  world.NAMES[2] = std::string(50, 'N');
  // An empty slot far off bounds nothing of the fitted view and so falls
  // outside the preview: no symbol, its label stays hidden.
  world.WORLD.OBJECTS[3].X = 5000;
  world.WORLD.OBJECTS[3].ACTIVE = 0;
  // Both slots keep the code "SVC" from the loop, so their labels below show that the kind decides
  // before the code does.
  world.WORLD.OBJECTS[5].KIND = WORLDKIND_NEUTRONSTAR;
  world.WORLD.OBJECTS[6].KIND = WORLDKIND_PROJECTILE;
  frame();
  // The numbers count slots, not visible symbols: the empty slot 3 is included in both, although
  // its label is hidden and only eight labels show.
  EXPECT_EQ(text("simcon_preview_heading"), "Contacts (9 of 12)");
  EXPECT_EQ(text("simcon_fixture_heading"), "Map preview");
  EXPECT_TRUE(shown("simcon_preview_heading"));
  EXPECT_EQ(text("simcon_preview_object_0"), "Ship 0  [SVC]");
  EXPECT_EQ(text("simcon_preview_object_1"), "Ship 1  [SVC]  CPU");
  // Name and code tag together would be 50 + 7 = 57 characters. The label keeps 39 and adds three
  // dots, 42 in all, and the tag goes with the cut end.
  EXPECT_EQ(text("simcon_preview_object_2"), std::string(39, 'N') + "...");
  EXPECT_FALSE(shown("simcon_preview_object_3"));
  EXPECT_EQ(text("simcon_preview_object_5"), "Ship 5  [stellar object]");
  EXPECT_EQ(text("simcon_preview_object_6"), "Ship 6  [contact]");
  for (int64_t j = 0; j < 9; ++j) {
    EXPECT_EQ(shown("simcon_preview_object_" + std::to_string(j)), j != 3) << j;
  }

  // Ships 0, 1, 2, 4, 7..10 (9 and 10 without labels) and the planet stand
  // where the fitted view puts them, each pixel for pixel as its symbol
  // drawn alone: a ship at the preview's size, terrain at one pixel a cell.
  CLIENTRECT detail, preview;
  int64_t lines = 0;
  const CLIENTFRAMEVALUES& f = CLIENT.FRAME;
  // Works out the layout again from the values the frame itself used, so the expected positions
  // rest on the same preview rectangle as the screen's.
  CLIENTLAYOUTSCENARIOLIBRARY(2, f.CUSTOMGAMEPAGESTART, detail, preview, lines, f.CUSTOMGAMECOMPACTLAYOUT != 0,
                              f.CUSTOMGAMELAYOUTMODE, f.CUSTOMGAMEROWSPERPAGE);
  SCENARIOMAPINSPECTIONTRANSFORM view;
  ASSERT_TRUE(SCENARIOMAPINSPECTIONBUILDTRANSFORM(world, false, preview.X, preview.Y, preview.WIDTH, preview.HEIGHT,
                                                  14, view));
  // Slot 3 is empty, and slots 5 and 6 are neither ships nor the planet, so these three are left
  // out of the pixel comparison.
  const int64_t symbols[] = {0, 1, 2, 4, 7, 8, 9, 10, 11};
  std::vector<int64_t> xs, ys;
  std::vector<std::vector<uint32_t>> drawn;
  // Every square has to be copied before the next loop starts, because that loop clears the page
  // for each symbol.
  for (int64_t i : symbols) {
    int64_t x = 0, y = 0;
    ASSERT_TRUE(SCENARIOMAPINSPECTIONPROJECT(view, world.WORLD.OBJECTS[i].X, world.WORLD.OBJECTS[i].Y, x, y)) << i;
    xs.push_back(x);
    ys.push_back(y);
    drawn.push_back(previewSquare(x, y));
  }
  const uint32_t panel = CLIENT.SHELLTHEMEPROFILE.THEME.PANEL;
  const std::vector<uint32_t> bare(drawn[0].size(), panel);
  for (size_t k = 0; k < std::size(symbols); ++k) {
    const int64_t i = symbols[k];
    SCOPED_TRACE(i);
    // The symbol is drawn alone on the panel's colour, the ground it has on the screen, so that
    // even the pixels around it must match.
    BACKEND_CLEAR(panel);
    if (i == 11)
      CLIENTDRAWSCENARIOTERRAIN(world, i, xs[k], ys[k], 1);
    else
      SHIPVISUALDRAW(xs[k], ys[k], 7, world.TEMPLATECODES[i], world.CLASSCHARS[i], i, false, 0, false, false);
    const std::vector<uint32_t> alone = previewSquare(xs[k], ys[k]);
    // Without this, a symbol that draws nothing in both places would count as a match.
    ASSERT_NE(alone, bare) << "the symbol draws something";
    int64_t differing = 0;
    for (size_t p = 0; p < alone.size(); ++p) differing += drawn[k][p] != alone[p];
    EXPECT_EQ(differing, 0);
  }

  // A world the view cannot fit (no contact at all) shows nothing of the
  // preview, and nothing is drawn over the detail panel.
  SCENARIOWORLDINITIALIZE(world);
  frame();
  EXPECT_FALSE(shown("simcon_preview_heading"));
  EXPECT_FALSE(shown("simcon_fixture_heading"));
  EXPECT_FALSE(shown("simcon_preview_object_0"));
  // Goes over the whole detail panel, not just the preview's rectangle, so a symbol that strays
  // outside the preview is found as well.
  int64_t overdrawn = 0;
  for (int64_t y = detail.Y; y < detail.Y + detail.HEIGHT; ++y)
    for (int64_t x = detail.X; x < detail.X + detail.WIDTH; ++x) overdrawn += PAGE_GETPIXEL(x, y) != panel;
  EXPECT_EQ(overdrawn, 0);
}

// ---- Input -------------------------------------------------------------

class CustomGameInput : public CustomGameTest {
 protected:
  void SetUp() override {
    CustomGameTest::SetUp();
    game = std::make_unique<GAMESTATE>();
  }
  std::unique_ptr<GAMESTATE> game;
};

TEST_F(CustomGameInput, ResumingASessionEntersItAndABadFileChangesNothing) {
  const std::filesystem::path folder = scratchFolderFor("CustomGameInput.Resume");
  // A failed run leaves its folder behind, so the start has to clear away an older one.
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  auto saved = std::make_unique<GAMESTATE>();
  ASSERT_TRUE(GAMEINITIALIZELOCALDUEL(*saved));
  CLIENT.SESSIONSAVEPATH = (folder / "session.mvs").string();
  ASSERT_TRUE(CLONESESSIONSAVE(*saved, CLIENT.SESSIONSAVEPATH));
  enter(1);
  CLIENT.SESSIONSAVEEXISTS = -1;
  // Both flags start as true, so the zeros expected after the resume show that they were cleared
  // and not merely never set.
  PRESENTATION.MULTIPLAYERMATCHACTIVE = -1;
  PRESENTATION.MULTIPLAYERHOSTROLE = -1;
  // As a campaign mission left by its halt's "Exit Match" leaves it: on
  // Custom Game with the campaign still marked running.
  PRESENTATION.CAMPAIGNACTIVE = -1;
  // Sub-modes the library's session must not inherit.
  OPERATIONSSTATE.OPERATIONSHALTED = -1;
  OPERATIONSSTATE.SCANTARGETING = -1;
  frame();
  press("resume_session");
  frame();
  EXPECT_EQ(OPERATIONSSTATE.MATCHTITLE, "Saved MVS1 Session");
  EXPECT_EQ(OPERATIONSSTATE.OPERATIONSSTATUSTEXT, "Resumed session: " + CLIENT.SESSIONSAVEPATH);
  // A new duel is allocating its energy: the session enters that screen.
  EXPECT_EQ(CLIENT.CURRENTSCREEN, SCREENENERGYALLOCATION);
  EXPECT_EQ(OPERATIONSSTATE.OPERATIONSHALTED, 0);
  EXPECT_EQ(OPERATIONSSTATE.SCANTARGETING, 0);
  // Loads the file a second time and compares with that, so the check covers what the file gives
  // back and not just what was put into it.
  auto restored = std::make_unique<GAMESTATE>();
  ASSERT_TRUE(CLONESESSIONLOAD(*restored, CLIENT.SESSIONSAVEPATH));
  EXPECT_TRUE(GAMESTATEEQUAL(OPERATIONSSTATE.CLIENTGAMESTATE, *restored)) << "entered with the restored match";
  EXPECT_EQ(PRESENTATION.MULTIPLAYERMATCHACTIVE, 0);
  EXPECT_EQ(PRESENTATION.MULTIPLAYERHOSTROLE, 0);
  EXPECT_EQ(PRESENTATION.CAMPAIGNACTIVE, 0) << "the resumed session would take the campaign's commands and checkpoint";

  // A file that cannot be resumed: the match stays byte for byte, and the
  // player is told why, the reason whole on the action line.
  const struct {
    const char* what;
    void (*spoil)(const std::filesystem::path&);
    const char* reason;
  } spoilt[] = {
      {"truncated", [](const std::filesystem::path& f) { std::filesystem::resize_file(f, 40); },
       "the file is damaged or is no saved session"},
      {"missing", [](const std::filesystem::path& f) { std::filesystem::remove(f); }, "No such file or directory"},
      {"a folder in its place", [](const std::filesystem::path& f) { std::filesystem::create_directory(f); },
       "it is not a file"},
  };
  // The order matters, as the cases share one path and the file is not written again: it is cut to
  // 40 bytes, then removed, and only then can a folder be made under its name.
  for (const auto& c : spoilt) {
    SCOPED_TRACE(c.what);
    CLIENT.CURRENTSCREEN = SCREENCUSTOMGAME;
    // Puts a training match in place of the duel that was resumed, so that a partly loaded file
    // would show up as a difference.
    ASSERT_TRUE(GAMEINITIALIZETRAINING(OPERATIONSSTATE.CLIENTGAMESTATE));
    const auto before = std::make_unique<GAMESTATE>(OPERATIONSSTATE.CLIENTGAMESTATE);
    c.spoil(folder / "session.mvs");
    // Drops the cues heard so far, so that the refusal is the only one this case can hear.
    CUERECORDER::PLAYED.clear();
    // Entering a session sets this to 0, as the resume above shows, so a value still at -1 proves
    // that none was entered.
    OPERATIONSSTATE.OPERATIONSHALTED = -1;
    press("resume_session");
    frame();
    const std::string said = "Could not resume session: " + CLIENT.SESSIONSAVEPATH + ": " + c.reason + ".";
    EXPECT_EQ(OPERATIONSSTATE.OPERATIONSSTATUSTEXT, said);
    const std::string shown = text("simcon_action_detail");
    const WIDGET_STRUCT_* detail = GUI_FINDWIDGET("simcon_action_detail");
    ASSERT_GT(detail->WIDTH, 0) << "the action line wraps in the action panel";
    // The wrapped text must fit the lines the label allows, or its end, which holds the reason,
    // would not be seen.
    EXPECT_LE(CLIENTWRAPPEDLINECOUNT(shown, detail->WIDTH, 0), static_cast<const LABELDATA*>(detail->DATA)->MAXLINES)
        << shown;
    // Compares only the end of the line: the reason and its full stop. For "it is not a file"
    // these are the last 16 + 1 = 17 characters.
    EXPECT_EQ(shown.substr(shown.size() - std::string(c.reason).size() - 1), std::string(c.reason) + ".");
    EXPECT_EQ(CUERECORDER::HEARD(), std::vector<SOUNDCUE>{SOUNDCUEREFUSED});
    EXPECT_EQ(OPERATIONSSTATE.OPERATIONSHALTED, -1) << "no session was entered";
    EXPECT_EQ(CLIENT.CURRENTSCREEN, SCREENCUSTOMGAME);
    EXPECT_TRUE(GAMESTATEEQUAL(OPERATIONSSTATE.CLIENTGAMESTATE, *before));
  }
  // With an error code, a failed clean-up does not throw and so cannot fail the test.
  std::error_code error;
  if (!HasFailure()) std::filesystem::remove_all(folder, error);
}

// A key acts on the frame that first sees it down and must be seen up for a frame before it acts
// again. That is why each case below runs a released frame before its press.
TEST_F(CustomGameInput, ListKeysStepOncePerPress) {
  enter(10);
  // Down held for 50 frames moves one entry.
  INPUT_MOCKKEY(SCANCODE_DOWN, 1);
  for (int n = 0; n < 50; ++n) frame();
  EXPECT_EQ(CLIENT.SELECTEDSCENARIOINDEX, 1);
  // Releasing re-arms: the next press moves again.
  INPUT_MOCKKEY(SCANCODE_DOWN, 0);
  frame();
  INPUT_MOCKKEY(SCANCODE_DOWN, 1);
  frame();
  EXPECT_EQ(CLIENT.SELECTEDSCENARIOINDEX, 2);
  INPUT_MOCKKEY(SCANCODE_DOWN, 0);
  struct Case {
    int64_t key, from, to;
  };
  // Of ten entries, 81 goes to the last and 73 to the first; 72 steps back and 80 forward, each
  // stopping at its end. With nothing selected (-1), both steps choose entry 0.
  for (const Case& c : std::initializer_list<Case>{
           {81, 2, 9}, {73, 9, 0}, {72, 0, 0}, {72, 5, 4}, {80, 9, 9}, {81, 0, 9}, {72, -1, 0}, {80, -1, 0}}) {
    SCOPED_TRACE(testing::Message() << "key " << c.key << " from " << c.from);
    if (c.from >= 0) {
      ASSERT_TRUE(select(c.from));
    } else {
      CLIENT.SELECTEDSCENARIOINDEX = -1;
    }
    frame();  // released
    INPUT_MOCKKEY(c.key, 1);
    frame();
    INPUT_MOCKKEY(c.key, 0);
    EXPECT_EQ(CLIENT.SELECTEDSCENARIOINDEX, c.to);
  }
}

// Eight maps make pages that start at 0 and 5. A page button selects the first entry of the new
// page and does nothing when that entry would fall outside the list.
TEST_F(CustomGameInput, PageButtonsStopAtBothEndsAndRowsBeyondTheCountAreNotTested) {
  // Paged, the full canvas shows five rows a page.
  enter(8);
  frame();
  press("simcon_next_maps");
  frame();
  EXPECT_EQ(CLIENT.SELECTEDSCENARIOINDEX, 5);
  press("simcon_next_maps");  // 10 is past the end: refused
  frame();
  EXPECT_EQ(CLIENT.SELECTEDSCENARIOINDEX, 5);
  // Rows 3..5 of this page lie beyond the count: a press there is never read.
  press("scenario_3");
  frame();
  EXPECT_EQ(CLIENT.SELECTEDSCENARIOINDEX, 5);
  EXPECT_NE(static_cast<BUTTONDATA*>(GUI_FINDWIDGET("scenario_3")->DATA)->CLICKED, 0);
  // The unread click has to be taken back by hand. The first page, shown again further down, has a
  // live row 3, which would take the old click as a new one.
  static_cast<BUTTONDATA*>(GUI_FINDWIDGET("scenario_3")->DATA)->CLICKED = 0;
  press("scenario_1");
  frame();
  EXPECT_EQ(CLIENT.SELECTEDSCENARIOINDEX, 6);
  // The selection is 6, but the step counts from the page's start: 5 - 5 = 0, not 6 - 5 = 1.
  press("simcon_prev_maps");
  frame();
  EXPECT_EQ(CLIENT.SELECTEDSCENARIOINDEX, 0);
  press("simcon_prev_maps");  // -5: refused
  frame();
  EXPECT_EQ(CLIENT.SELECTEDSCENARIOINDEX, 0);
}

// Starts a match from each button and compares it with one that the test builds by the same setup
// calls. The scenario runs three times, as robot flags change both the robot mark and the screen
// that follows.
TEST_F(CustomGameInput, TheThreeMatchStarts) {
  struct Case {
    const char* button;
    bool noRobots, allRobots;
    std::string title;
    int64_t robots;
    CLIENTSCREEN screen;
  };
  const Case cases[] = {
      {"start_selected_scenario", false, false, "Map 0", -1, SCREENENERGYALLOCATION},
      {"start_selected_scenario", true, false, "Map 0", 0, SCREENENERGYALLOCATION},
      // Every ship a robot: the setup allocated them and began operations.
      {"start_selected_scenario", false, true, "Map 0", -1, SCREENOPERATIONS},
      {"start_training", false, false, "Training", -1, SCREENENERGYALLOCATION},
      {"start_duel", false, false, "Local Duel", 0, SCREENENERGYALLOCATION},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.button << (c.noRobots ? " without robot flags" : "")
                                    << (c.allRobots ? " with every ship a robot" : ""));
    // Puts client and library back to their start values, as the former case left the screen
    // inside a match.
    CLIENTSTATESETSTARTVALUES();
    FAKELIBRARY::RESET();
    FAKELIBRARY::NOROBOTS = c.noRobots ? 1 : 0;
    FAKELIBRARY::ALLROBOTS = c.allRobots ? 1 : 0;
    PRESENTATION.CONTENTSELECTION = 1;
    enter(2);
    // Marks left from a campaign and a multiplayer match. The start has to clear all three.
    PRESENTATION.CAMPAIGNACTIVE = -1;
    PRESENTATION.MULTIPLAYERMATCHACTIVE = -1;
    PRESENTATION.MULTIPLAYERHOSTROLE = -1;
    const auto before = std::make_unique<GAMESTATE>(OPERATIONSSTATE.CLIENTGAMESTATE);
    // The match screens' own widgets (their screens make them).
    const char* matchWidgets[] = {"move_control", "relinquish", "skip_remaining", "return_simcon",
                                  "energy_begin_ops", "energy_destruct"};
    // Widgets made for the first case are still there for the next, so they are created only if
    // absent. Each case hides them again, or those shown by the former case would spoil the
    // checks.
    for (const char* id : matchWidgets) {
      if (!GUI_FINDWIDGET(id)) GUI_ADDWIDGET(BUTTON_CREATE(id, id, 0, 0, 10, 10, nullptr));
      SETWIDGETACTIVE(id, 0);
    }
    frame();
    press(c.button);
    frame();
    ASSERT_EQ(CLIENT.CURRENTSCREEN, c.screen);
    // The same setup, seeded from the same host clock reading, is the match
    // (a match whose robots already began operations keeps its own seed).
    auto expected = std::make_unique<GAMESTATE>();
    const bool scenario = std::string(c.button) == "start_selected_scenario";
    if (scenario)
      ASSERT_TRUE(GAMEINITIALIZESCENARIO(*expected, CLIENT.CUSTOMGAMEWORLD));
    else if (std::string(c.button) == "start_training")
      ASSERT_TRUE(GAMEINITIALIZETRAINING(*expected));
    else
      ASSERT_TRUE(GAMEINITIALIZELOCALDUEL(*expected));
    const auto unseeded = std::make_unique<GAMESTATE>(*expected);
    // Only a scenario start applies the sound preference, so the expected match must take the same
    // step or the comparison fails.
    if (scenario) CLIENTAPPLYORIGINALSOUNDPREFERENCE(*expected);
    const bool operations = c.screen == SCREENOPERATIONS;
    // The call returns whether it seeded: true in allocation, false once operations have begun.
    // Equality below also needs the host clock to give the screen and the test the same reading.
    EXPECT_EQ(SEEDGAMERANDOMFROMHOSTCLOCK(*expected), !operations);
    EXPECT_EQ(expected->PHASE, operations ? PHASE_OPERATIONS : PHASE_ALLOCATION);
    EXPECT_TRUE(GAMESTATEEQUAL(OPERATIONSSTATE.CLIENTGAMESTATE, *expected));
    if (!operations) {
      EXPECT_FALSE(GAMESTATEEQUAL(OPERATIONSSTATE.CLIENTGAMESTATE, *unseeded)) << "seeded from the host clock";
    }
    // Allocation offers DONE and the self-destruct; operations the acting
    // robot ship's orders, and no way back to allocation.
    for (const char* id : {"energy_begin_ops", "energy_destruct"}) EXPECT_EQ(shown(id), !operations) << id;
    for (const char* id : {"move_control", "relinquish", "skip_remaining"}) EXPECT_EQ(shown(id), operations) << id;
    EXPECT_FALSE(shown("return_simcon")) << "a ship acts";
    EXPECT_EQ(OPERATIONSSTATE.MATCHTITLE, c.title);
    EXPECT_EQ(CLIENT.MATCHHASROBOTSHIPS, c.robots);
    EXPECT_EQ(PRESENTATION.CAMPAIGNACTIVE, 0);
    EXPECT_EQ(PRESENTATION.MULTIPLAYERMATCHACTIVE, 0);
    EXPECT_EQ(PRESENTATION.MULTIPLAYERHOSTROLE, 0);
    EXPECT_FALSE(GAMESTATEEQUAL(OPERATIONSSTATE.CLIENTGAMESTATE, *before)) << "a match was set up";
    EXPECT_NE(OPERATIONSSTATE.CLIENTGAMESTATE.SHIPCOUNT, 0);
    for (const char* id : {"simcon_title", "simcon_instructions", "start_selected_scenario", "start_duel",
                           "start_training", "scenario_0"})
      EXPECT_FALSE(shown(id)) << id;
  }
}

// Entry 0 is the mission and is selected on entering, so no select call is needed. The training
// match set up next serves as a known state that the refused start must leave alone.
TEST_F(CustomGameInput, AMissionMapNeverReachesTheScenarioSetup) {
  FAKELIBRARY::MISSIONENTRY = 0;
  enter(2);
  ASSERT_EQ(CLIENT.SELECTEDMAP.VERSION, 2);
  ASSERT_TRUE(GAMEINITIALIZETRAINING(OPERATIONSSTATE.CLIENTGAMESTATE));
  const auto before = std::make_unique<GAMESTATE>(OPERATIONSSTATE.CLIENTGAMESTATE);
  frame();
  press("start_selected_scenario");
  frame();
  // The mission start refuses a map whose trailing text holds no mission
  // record, and says so.
  EXPECT_EQ(text("simcon_action_detail"), "Could not load the mission records or rules.");
  EXPECT_EQ(CLIENT.CURRENTSCREEN, SCREENCUSTOMGAME);
  EXPECT_EQ(PRESENTATION.STANDALONEACTIVE, 0);
  EXPECT_EQ(PRESENTATION.CAMPAIGNACTIVE, 0);
  EXPECT_EQ(STANDALONEFACTION, -1) << "no mission record is left open";
  EXPECT_TRUE(GAMESTATEEQUAL(OPERATIONSSTATE.CLIENTGAMESTATE, *before)) << "the scenario setup was not called";
}

TEST_F(CustomGameInput, ARefusedSetupSaysSoAndLeavesTheMatch) {
  enter(2);
  ASSERT_TRUE(GAMEINITIALIZETRAINING(OPERATIONSSTATE.CLIENTGAMESTATE));
  // A world the scenario setup refuses: one ship and no opponent.
  CLIENT.CUSTOMGAMEWORLD.OBJECTCOUNT = 0;
  // The scenario's count and the inner world's are separate, so both go to 0. This comes after
  // entering, so that the selected map does not replace it.
  CLIENT.CUSTOMGAMEWORLD.WORLD.COUNT = 0;
  PRESENTATION.MULTIPLAYERMATCHACTIVE = -1;
  const auto before = std::make_unique<GAMESTATE>(OPERATIONSSTATE.CLIENTGAMESTATE);
  frame();
  press("start_selected_scenario");
  frame();
  EXPECT_EQ(text("simcon_action_detail"), "The selected scenario could not be started.");
  EXPECT_EQ(CUERECORDER::HEARD(), std::vector<SOUNDCUE>{SOUNDCUEREFUSED});
  EXPECT_EQ(CLIENT.CURRENTSCREEN, SCREENCUSTOMGAME);
  EXPECT_EQ(PRESENTATION.MULTIPLAYERMATCHACTIVE, -1) << "a refused start changes no other state";
  EXPECT_TRUE(GAMESTATEEQUAL(OPERATIONSSTATE.CLIENTGAMESTATE, *before));
}

// Escape presses the way back to the main menu, the road a click takes;
// an open question takes Escape for itself.
TEST_F(CustomGameInput, EscapePressesTheWayBackUnlessAQuestionIsOpen) {
  enter(1);
  frame();
  GUI_RENDERALL();  // the screen as the player sees it: its keys act on what is drawn
  // Updates the widgets without running the screen's frame, so the screen does not act on the
  // press and the test can read it from the button.
  const auto escape = [] {
    INPUT_MOCKKEYPRESS(SCANCODE_ESCAPE, 0);
    GUI_PREPAREUPDATEFRAME();
    GUI_UPDATEALL(-1, 0, -1, 0);
  };
  escape();
  EXPECT_TRUE(GUI_BUTTONPRESSED("exit"));
  WIDGET_STRUCT_* question = CLIENTCONFIRMLEAVE("customgame_question", "Leave?", "Leave the list?", "Stay", "Leave");
  ASSERT_NE(question, nullptr);
  // Not yet drawn, the question takes the key without an answer.
  escape();
  EXPECT_FALSE(GUI_BUTTONPRESSED("exit"));
  EXPECT_EQ(CONFIRMDIALOG_GETRESULTSTATE(question), 0) << "a question not yet seen is not answered";
  GUI_RENDERALL();
  escape();
  EXPECT_FALSE(GUI_BUTTONPRESSED("exit"));
  EXPECT_EQ(CONFIRMDIALOG_GETRESULTSTATE(question), -1) << "the question's own cancel answered";
  // The question has to go before the last check; still open, it would take the Escape itself, and
  // the hidden button would not be tested.
  EXPECT_TRUE(GUI_REMOVEWIDGETPTR(question));
  // Hidden with its screen, the button is no way back.
  CUSTOMGAMESHOWWIDGETS(false);
  escape();
  EXPECT_FALSE(GUI_BUTTONPRESSED("exit"));
}

// Q works only once a frame has seen it up. Held on arrival it does nothing; after one released
// frame the next press leaves, with a single cancel cue.
TEST_F(CustomGameInput, QLeavesOnlyAfterAFrameWithoutIt) {
  enter(1);
  // Q still held from the screen before: nothing, however long it is held.
  INPUT_MOCKKEY(SCANCODE_Q, 1);
  for (int n = 0; n < 5; ++n) frame();
  EXPECT_EQ(CLIENT.CURRENTSCREEN, SCREENCUSTOMGAME);
  EXPECT_TRUE(CUERECORDER::PLAYED.empty());
  INPUT_MOCKKEY(SCANCODE_Q, 0);
  frame();
  INPUT_MOCKKEY(SCANCODE_Q, 1);
  frame();
  EXPECT_EQ(CLIENT.CURRENTSCREEN, SCREENMAINMENU);
  EXPECT_EQ(CUERECORDER::HEARD(), std::vector<SOUNDCUE>{SOUNDCUECANCEL});
  // Leaving the screen disarms it again.
  CUSTOMGAMESHOWWIDGETS(false);
  CLIENT.CURRENTSCREEN = SCREENCUSTOMGAME;
  // Q is still down from the press above. Had hiding the widgets not disarmed it, this frame would
  // go straight back to the main menu.
  frame();
  EXPECT_EQ(CLIENT.CURRENTSCREEN, SCREENCUSTOMGAME);
}

}  // namespace
