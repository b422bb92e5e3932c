/*
 * Checks where the scenario screen and the map inspection footer put their widgets. A test opens a
 * view of some canvas size, runs the layout call, and compares the bounds left in the shared
 * widget tree, and the rectangles the call returns, with literal numbers or a stored page. Both
 * layouts remember their last inputs and place nothing when these repeat, so a test that needs a
 * fresh placement changes an input or calls the matching FORGET function first. Which action
 * widgets are visible is one of the inputs, so visibility has to be set before the layout call.
 * One test also draws the page and looks at its pixels.
 */
#include <gtest/gtest.h>

#include "client/presentation/inspectionfooter.h"
#include "client/presentation/layoutfit.h"
#include "client/presentation/scenariolibrary.h"
#include "client/presentation/widgetaccess.h"
#include "client/screens/customgamefixture.h"
#include "gui/widgets/themeframe.h"
#include "maps/mapinspection.h"
#include "platform/draw.h"
#include "support/goldenpage.h"
#include "gui/widgets/label.h"

#include <string>
#include <vector>

namespace {

// Starts each test from the custom game fixture with the whole action column visible, so a test
// hides just the actions it is about. The helpers are static because the widget tree and the view
// they work on are global.
class ScenarioLayout : public CustomGameTest {
 protected:
  void SetUp() override {
    CustomGameTest::SetUp();
    // Visibility is an input of the layout: the compact column closes up over a hidden action.
    // Without this loop the expected tops would depend on what the base fixture happens to show.
    for (std::string_view id : CLIENTSCENARIOACTIONIDS) SETWIDGETACTIVE(id, -1);
  }
  // The values the layout returns beside the widgets it moves. The line count starts at -1 so that
  // a call that never writes it can be told from one that answers 0, as the phone layout does.
  struct Out {
    CLIENTRECT detail, preview;
    int64_t lines = -1;
  };
  // Opens a view of the given size and lays the screen out in it. The defaults describe a
  // landscape first page of six rows. It does not call the FORGET function, so a second call with
  // the same inputs returns its rectangles again but leaves the widgets where they are.
  static Out layout(int64_t w, int64_t h, int64_t count, bool portrait = false, int64_t mode = 0,
                    int64_t pagesize = 6, int64_t pagestart = 0) {
    OPENVIEW(w, h, w, h);
    Out o;
    CLIENTLAYOUTSCENARIOLIBRARY(count, pagestart, o.detail, o.preview, o.lines, portrait, mode, pagesize);
    return o;
  }
  // Gives a rectangle of -1 values for an id that is not in the tree, so a missing widget shows up
  // as a failed comparison and not as a null dereference.
  static CLIENTRECT bounds(std::string_view id) {
    const WIDGET_STRUCT_* w = GUI_FINDWIDGET(id);
    return w ? CLIENTRECT{w->X, w->Y, w->WIDTH, w->HEIGHT} : CLIENTRECT{-1, -1, -1, -1};
  }
};

// Uses EXPECT for each side, so one wrong rectangle reports all its wrong numbers at once. The
// failures name lines in this helper, which is why callers in loops set a SCOPED_TRACE.
void expectRect(const CLIENTRECT& r, int64_t x, int64_t y, int64_t w, int64_t h) {
  EXPECT_EQ(r.X, x);
  EXPECT_EQ(r.Y, y);
  EXPECT_EQ(r.WIDTH, w);
  EXPECT_EQ(r.HEIGHT, h);
}

// Pins the arrangement of the 1280 x 720 canvas, the smallest that gets the regular layout. The
// panels line up: the catalog ends at 82 + 258 = 340, the detail panel starts 12 below it at 352,
// and both the detail panel (352 + 330) and the action panel (82 + 600) end at 682.
TEST_F(ScenarioLayout, TheRegularDesktop) {
  const Out o = layout(1280, 720, 10);
  expectRect(o.detail, 24, 352, 760, 330);
  expectRect(o.preview, 36, 444, 350, 204);
  EXPECT_EQ(o.lines, 9);
  for (int64_t i = 0; i < 6; ++i) {
    SCOPED_TRACE(i);
    // Rows stand 34 apart and are 28 high, so the sixth one covers 288 to 316 and still ends
    // inside the catalog panel. Each description starts 6 below the top of its row.
    expectRect(bounds("scenario_" + std::to_string(i)), 36, 118 + 34 * i, 170, 28);
    EXPECT_EQ(bounds("simcon_description_" + std::to_string(i)).Y, 124 + 34 * i);
  }
  // Below the fifth row and inside the catalog's frame (82 to 340).
  expectRect(bounds("simcon_prev_maps"), 491, 298, 135, 28);
  expectRect(bounds("simcon_next_maps"), 633, 298, 135, 28);
  // Listed in the order of CLIENTSCENARIOACTIONIDS, which is not the order on the screen: the
  // third id stands at 202, above the second at 252. The third and fifth are 42 high, the others
  // 36, so the last one ends at 486 + 36 = 522, 20 above the detail text.
  const int64_t tops[7] = {148, 252, 202, 300, 350, 432, 486};
  for (int64_t i = 0; i < 7; ++i) {
    SCOPED_TRACE(CLIENTSCENARIOACTIONIDS[i]);
    const CLIENTRECT b = bounds(CLIENTSCENARIOACTIONIDS[i]);
    expectRect(b, 840, tops[i], 384, (i == 2 || i == 4) ? 42 : 36);
  }
  EXPECT_EQ(bounds("simcon_action_detail").X, 840);
  EXPECT_EQ(bounds("simcon_action_detail").Y, 542);
  expectRect(bounds("exit"), 1148, 28, 92, 36);
  expectRect(bounds("simcon_catalog_panel_fill"), 24, 82, 760, 258);
  expectRect(bounds("simcon_catalog_panel_border"), 24, 82, 760, 258);
  expectRect(bounds("simcon_action_panel_fill"), 812, 82, 440, 600);
  EXPECT_EQ(bounds("simcon_selected").Y, 374);
  EXPECT_EQ(bounds("simcon_metadata").Y, 402);
  EXPECT_EQ(bounds("simcon_preview_heading").X, 430);
  EXPECT_EQ(bounds("simcon_preview_object_8").Y, 458 + 24 * 8);
  EXPECT_EQ(bounds("simcon_fixture_heading").Y, 422);
}

// Either dimension falling one pixel short of 1280 x 720 is enough to switch to the compact
// layout, so both are tried by themselves.
TEST_F(ScenarioLayout, OnePixelLessIsCompact) {
  for (const auto& size : {std::pair<int64_t, int64_t>{1279, 720}, {1280, 719}}) {
    SCOPED_TRACE(testing::Message() << size.first << " x " << size.second);
    CLIENTLAYOUTSCENARIOLIBRARYFORGET();
    layout(size.first, size.second, 3);
    // With three entries the panel is 27 * 3 + 83 - 56 + 16 = 124 high, and 1035 wide on the 1279
    // canvas. The height grows by one row step of 27 for each entry.
    expectRect(bounds("simcon_catalog_panel_fill"), 12, 56, size.first - 24 - 220, 27 * 3 + 83 - 56 + 16);
    EXPECT_EQ(bounds("scenario_1").Y - bounds("scenario_0").Y, 27);
    EXPECT_EQ(bounds("scenario_0").HEIGHT, 23);
    // One column in visibility order, 38 apart.
    const int64_t actionTop = 56 + 33;
    for (int64_t i = 0; i < 7; ++i) EXPECT_EQ(bounds(CLIENTSCENARIOACTIONIDS[i]).Y, actionTop + 38 * i) << i;
    expectRect(bounds("exit"), size.first - 132, 12, 120, 42);
  }
  // The portrait flag alone changes the row step from 27 to 34 on the same compact canvas.
  CLIENTLAYOUTSCENARIOLIBRARYFORGET();
  layout(1279, 720, 3, true);
  EXPECT_EQ(bounds("scenario_1").Y - bounds("scenario_0").Y, 34);
}

// The compact column gives a place to visible actions only, while the regular layout keeps a fixed
// place for each. With the edit button hidden, resume_session moves from the fourth compact place
// (203) to the third (165), but stays at 300 on the regular canvas.
TEST_F(ScenarioLayout, AHiddenEditButtonMovesOnlyTheCompactButtons) {
  SETWIDGETACTIVE("edit_selected_copy", 0);
  layout(1000, 700, 3);
  EXPECT_EQ(bounds("resume_session").Y, 56 + 33 + 38 * 2) << "one place up";
  EXPECT_EQ(bounds("start_training").Y, 56 + 33 + 38 * 5);
  layout(1280, 720, 3);
  EXPECT_EQ(bounds("resume_session").Y, 300);
  EXPECT_EQ(bounds("start_training").Y, 486);
}

// Compares what sizes the catalog in three layouts. Four entries on the compact canvas give a
// panel of 27 * 4 + 83 - 56 + 16 = 151.
TEST_F(ScenarioLayout, FewEntriesAndThePhoneList) {
  layout(1000, 700, 4);
  expectRect(bounds("simcon_catalog_panel_fill"), 12, 56, 1000 - 24 - 220, 27 * 4 + 83 - 56 + 16);
  // The phone list follows the page size, not the entries left.
  const Out phone = layout(390, 844, 3, false, 1, 2, 2);
  EXPECT_EQ(bounds("simcon_catalog_panel_fill").HEIGHT, 120 - 62 + 48 * 2 + 8);
  EXPECT_EQ(phone.lines, 0);
  // The short layout follows the entries left: one on the last page.
  layout(844, 390, 3, false, 2, 2, 2);
  expectRect(bounds("scenario_0"), 20, 146, (844 - 256) / 2 - 16, 46);
  EXPECT_EQ(bounds("simcon_prev_maps").WIDTH, ((844 - 256) / 2 - 16 - 8) / 2);
}

// On every canvas the preview stands inside its detail panel, 12 pixels in
// from each side it reaches; where the objects are listed under it (a
// portrait detail without the actions under it), it spans the panel.
TEST_F(ScenarioLayout, ThePreviewStaysInsideItsPanel) {
  // Counts the previews that fill the panel's width. The loop skips canvases without room for a
  // preview, and this count makes sure that the arrangement with the objects underneath really
  // occurred among the rest.
  int64_t spanning = 0;
  for (const int64_t w : {360, 390, 430, 600, 800, 1000})
    for (const int64_t h : {420, 500, 640, 700, 844, 1000})
      for (const bool portrait : {false, true}) {
        SCOPED_TRACE(testing::Message() << w << " x " << h << (portrait ? " portrait" : ""));
        const Out o = layout(w, h, 6, portrait);
        // A crowded canvas yields a preview without width or height. It covers nothing, so its
        // position is not held to the panel.
        if (o.preview.WIDTH <= 0 || o.preview.HEIGHT <= 0) continue;
        EXPECT_GE(o.preview.X, o.detail.X + 12);
        EXPECT_LE(o.preview.X + o.preview.WIDTH, o.detail.X + o.detail.WIDTH - 12);
        // A preview 12 in from both sides is exactly 24 narrower than its panel.
        if (o.preview.WIDTH == o.detail.WIDTH - 24) ++spanning;
      }
  EXPECT_GT(spanning, 0) << "no canvas listed the objects under the preview";
}

// The catalog heading has to end above the first row in both phone arrangements. Its top differs
// between them: 75 when five entries fit the page of six, 86 when nine need paging. The text
// height is asked from the backend, so the check follows the font in use.
TEST_F(ScenarioLayout, ThePhoneHeadingStandsClearOfTheFirstRow) {
  struct Case {
    const char* what;
    int64_t count;
    int64_t headingTop;
  };
  const Case cases[] = {
      {"every map on one page", 5, 75},
      {"a paged catalog", 9, 86},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    layout(390, 844, c.count, false, 1, 6);
    const CLIENTRECT heading = bounds("simcon_available_heading");
    EXPECT_EQ(heading.Y, c.headingTop);
    EXPECT_LE(heading.Y + BACKEND_GETTEXTHEIGHT(), bounds("scenario_0").Y);
  }
}

// Drives the real drawing path with a preview that has no height. The world holds objects, so an
// empty picture can come from the layout alone and not from having nothing to draw.
TEST_F(ScenarioLayout, ACrowdedPhonePreviewIsEmptyAndDrawsNothing) {
  OPENVIEW(390, 420, 390, 420);
  enter(6);
  ASSERT_GT(CLIENT.CUSTOMGAMEWORLD.OBJECTCOUNT, 0) << "a world the preview would show";
  // Clears whatever entering the screen left in the frame values, then picks the phone
  // arrangement, so that presenting starts from known values.
  CLIENT.FRAME = CLIENTFRAMEVALUES{};
  CLIENT.FRAME.CUSTOMGAMELAYOUTMODE = 1;
  const Out o = layout(390, 420, 6, false, 1, 6);
  EXPECT_LE(o.preview.HEIGHT, 0);
  // Only the detail panel's background is drawn: every pixel of the page is
  // either the panel inside its rectangle or untouched outside it.
  constexpr uint32_t UNTOUCHED = 0xFF010203;
  const uint32_t panel = CLIENT.SHELLTHEMEPROFILE.THEME.PANEL;
  // If the panel had the same colour as the cleared page, the pixel count below could not tell a
  // drawn panel from a missing one.
  ASSERT_NE(panel, UNTOUCHED);
  BACKEND_CLEAR(UNTOUCHED);
  CUSTOMGAMESHOWWIDGETS(true);
  CUSTOMGAMEPRESENT();
  EXPECT_FALSE(shown("simcon_preview_heading"));
  const CLIENTFRAMEVALUES& f = CLIENT.FRAME;
  CLIENTRECT detail, preview;
  int64_t lines = 0;
  // Asks for the detail rectangle with the values the frame holds after presenting, not with the
  // literals of the earlier call, so the pixels are compared with the panel as the frame describes
  // it.
  CLIENTLAYOUTSCENARIOLIBRARY(6, f.CUSTOMGAMEPAGESTART, detail, preview, lines, f.CUSTOMGAMECOMPACTLAYOUT != 0,
                              f.CUSTOMGAMELAYOUTMODE, f.CUSTOMGAMEROWSPERPAGE);
  // An empty panel would make an entirely untouched page pass the count below.
  ASSERT_GT(detail.WIDTH * detail.HEIGHT, 0);
  // Adds up the wrong pixels and checks the sum once, because an expectation for each of the 390 *
  // 420 = 163800 pixels could flood the log.
  int64_t strays = 0;
  for (int64_t y = 0; y < 420; ++y)
    for (int64_t x = 0; x < 390; ++x) {
      const bool inPanel =
          x >= detail.X && x < detail.X + detail.WIDTH && y >= detail.Y && y < detail.Y + detail.HEIGHT;
      strays += PIXEL(x, y) != (inPanel ? panel : UNTOUCHED);
    }
  EXPECT_EQ(strays, 0);
}

// Moves a widget by hand to find out whether a layout call placed it again: the made-up bounds 1,
// 2, 3, 4 survive a call with unchanged inputs and are replaced after a change.
TEST_F(ScenarioLayout, PlacesOnlyWhenItsInputsChange) {
  layout(1280, 720, 3);
  SETWIDGETBOUNDS("scenario_0", 1, 2, 3, 4);
  const Out again = layout(1280, 720, 3);
  expectRect(bounds("scenario_0"), 1, 2, 3, 4);
  expectRect(again.detail, 24, 352, 760, 330);  // the outputs come on every call
  // This call leaves the layout remembering six visible actions. When the editor button is shown
  // again, the next call sees a difference and puts scenario_0 back. Without this step the inputs
  // would match and the made-up bounds would stay.
  SETWIDGETACTIVE("open_editor", 0);
  layout(1280, 720, 3);
  SETWIDGETACTIVE("open_editor", -1);
  SETWIDGETBOUNDS("scenario_0", 1, 2, 3, 4);
  layout(1280, 720, 3);  // one more visible action
  expectRect(bounds("scenario_0"), 36, 118, 170, 28);
}

// ---- The map inspection footer -------------------------------------------

class InspectionFooter : public GuiTest {
 protected:
  // Builds the footer's seven widgets afresh. The remembered size and variant must go as well, or
  // a layout with the same inputs as an earlier test would skip these new widgets. The button is
  // created at 642 while the tests expect 644 on the full canvas, so a layout that never ran is
  // noticed there too.
  void SetUp() override {
    GuiTest::SetUp();
    CLIENTLAYOUTSCENARIOINSPECTIONFORGET();
    GUI_ADDWIDGET(RECTWIDGET_CREATE("map_inspection_original_footer_fill", 0, 610, 1280, 110, 0xFFAAAAAA, 1));
    GUI_ADDWIDGET(THEMEFRAME_CREATE("map_inspection_authored_footer_fill", 0, 610, 1280, 110, 0xFF141C2C, 1));
    GUI_ADDWIDGET(THEMEFRAME_CREATE("map_inspection_footer_border", 0, 610, 1280, 110, 0xFF5F7DA5, 0));
    GUI_ADDWIDGET(LABEL_CREATE("map_inspection_title", "Full map", 36, 626, 0xFF96BEFF, 0));
    GUI_ADDWIDGET(LABEL_CREATE("map_inspection_detail", "", 36, 650, 0xFFDCDCDC, 0));
    GUI_ADDWIDGET(LABEL_CREATE("map_inspection_prompt", "Any key to resume...", 36, 680, 0xFFAA0000, 0));
    GUI_ADDWIDGET(BUTTON_CREATE("map_inspection_return", "Return to Custom Game", 1040, 642, 204, 42, nullptr));
  }
  static const WIDGET_STRUCT_* w(std::string_view id) { return GUI_FINDWIDGET(id); }
};

// Walks the canvas widths at which the footer changes shape, for both variants. The map gets the
// height the footer leaves: 720 - 66 = 654 at a width of 1279.
TEST_F(InspectionFooter, FooterByCanvasAndVariant) {
  struct Case {
    int64_t width, height;
    bool earlier;
    int64_t footer;
    bool prompt;
    int64_t bx, by, bw, bh;
  };
  // Below 1280 the button stands at the right with 12 pixels beside it: 1279 - 216 + 204 = 1267.
  // On narrow canvases it spans the width less 12 on each side, 500 - 24 = 476. The authored
  // variant already does so at 500, the earlier one at 430 but not at 500.
  const Case cases[] = {
      {1280, 720, false, 110, true, 1040, 644, 204, 42},
      {1280, 720, true, 110, true, 1040, 644, 204, 42},
      {1279, 720, false, 66, false, 1279 - 216, 654 + 10, 204, 46},
      {1279, 720, true, 66, true, 1279 - 216, 654 + 10, 204, 46},
      {500, 720, false, 102, false, 12, 664, 476, 46},
      {500, 720, true, 66, true, 500 - 216, 654 + 10, 204, 46},
      {430, 720, false, 102, false, 12, 664, 406, 46},
      {430, 720, true, 86, true, 12, 664, 406, 46},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.width << (c.earlier ? " earlier" : " authored"));
    OPENVIEW(c.width, c.height, c.width, c.height);
    // Visibility is set before the layout because the layout has the last word on the prompt,
    // which ends up hidden for the authored variant on the smaller canvases.
    SETSCENARIOMAPINSPECTIONWIDGETSACTIVE(true, c.earlier);
    CLIENTRECT map;
    CLIENTLAYOUTSCENARIOINSPECTION(map, c.earlier);
    expectRect(map, 0, 0, c.width, c.height - c.footer);
    const WIDGET_STRUCT_* border = w("map_inspection_footer_border");
    EXPECT_EQ(border->Y, c.height - c.footer);
    EXPECT_EQ(border->HEIGHT, c.footer);
    EXPECT_EQ(w("map_inspection_prompt")->VISIBLE != 0, c.prompt);
    const WIDGET_STRUCT_* b = w("map_inspection_return");
    EXPECT_EQ(b->X, c.bx);
    EXPECT_EQ(b->Y, c.by);
    EXPECT_EQ(b->WIDTH, c.bw);
    EXPECT_EQ(b->HEIGHT, c.bh);
    EXPECT_EQ(w("map_inspection_original_footer_fill")->VISIBLE != 0, c.earlier);
    EXPECT_EQ(w("map_inspection_title")->VISIBLE != 0, !c.earlier);
    // Below the full canvas the footer's three lines wrap to one line each.
    if (c.width < 1280) {
      for (const char* id : {"map_inspection_title", "map_inspection_detail", "map_inspection_prompt"}) {
        // The cast relies on the three ids being created with LABEL_CREATE in SetUp, since DATA
        // carries no type of its own.
        EXPECT_EQ(static_cast<const LABELDATA*>(w(id)->DATA)->MAXLINES, 1) << id;
      }
    }
  }
}

// Separates the two things the footer layout does. Placement is skipped while size and variant
// stay the same, so the button keeps its made-up X of 1. The prompt is decided on each call, so
// showing it by hand does not last. Switching the variant at the same size puts the button back at
// 1000 - 216 = 784.
TEST_F(InspectionFooter, PlacesOnSizeAndVariantAndDecidesThePromptEveryCall) {
  OPENVIEW(1000, 700, 1000, 700);
  CLIENTRECT map;
  CLIENTLAYOUTSCENARIOINSPECTION(map, false);
  SETWIDGETBOUNDS("map_inspection_return", 1, 2, 3, 4);
  SETWIDGETACTIVE("map_inspection_prompt", -1);
  CLIENTLAYOUTSCENARIOINSPECTION(map, false);
  EXPECT_EQ(w("map_inspection_return")->X, 1) << "nothing placed again";
  EXPECT_EQ(w("map_inspection_prompt")->VISIBLE, 0) << "the prompt rule ran";
  CLIENTLAYOUTSCENARIOINSPECTION(map, true);
  EXPECT_EQ(w("map_inspection_return")->X, 1000 - 216) << "the other variant places again";
}

// An empty list gives -1. An index outside the list gives 0 and the step is not applied: 5 of 5
// with step -1 is 0, not 4. From a valid index the step is added and the result held between 0 and
// count - 1, so 2 of 5 with step 9 stops at 4.
TEST(MapInspectionSelection, TheListKeysStepRule) {
  struct Case {
    int64_t index, count, step, expected;
  };
  for (const Case& c : std::initializer_list<Case>{{0, 0, 1, -1},
                                                   {3, 0, -2, -1},
                                                   {-1, 5, 1, 0},
                                                   {5, 5, -1, 0},
                                                   {2, 5, 0, 2},
                                                   {2, 5, -2, 0},
                                                   {2, 5, -7, 0},
                                                   {2, 5, 2, 4},
                                                   {2, 5, 9, 4},
                                                   {2, 5, -1, 1},
                                                   {2, 5, 1, 3},
                                                   {0, 5, -1, 0},
                                                   {4, 5, 1, 4}}) {
    SCOPED_TRACE(testing::Message() << c.index << " of " << c.count << " step " << c.step);
    EXPECT_EQ(SCENARIOMAPINSPECTIONMOVESELECTION(c.index, c.count, c.step), c.expected);
  }
}

// Every widget the layout places, at every canvas and variant the screen
// uses, is the stored page's: the page was taken from the arrangement the
// players have, so that a change of the code that moves one widget by one
// pixel shows. A widget the call does not place is left out (it keeps the
// mark set before the call); a numbered family stands on one line, "-" for a
// member left unplaced. A frame's border is placed with its fill.
TEST_F(ScenarioLayout, EveryPlaceIsTheStoredOne) {
  const char* const singles[] = {"simcon_catalog_panel_fill", "simcon_detail_panel_fill", "simcon_action_panel_fill",
                                 "simcon_title", "simcon_instructions", "exit", "simcon_available_heading",
                                 "simcon_description_heading", "simcon_objects_heading", "simcon_prev_maps",
                                 "simcon_next_maps", "simcon_selected", "simcon_metadata", "simcon_fixture_heading",
                                 "simcon_preview_heading", "simcon_action_heading", "simcon_action_detail"};
  struct Family {
    const char* prefix;
    int64_t count;
  };
  const Family families[] = {
      {"scenario_", 6}, {"simcon_description_", 6}, {"simcon_object_count_", 6}, {"simcon_preview_object_", 9}};
  std::vector<std::string> ids(std::begin(singles), std::end(singles));
  for (const Family& f : families)
    for (int64_t i = 0; i < f.count; ++i) ids.push_back(f.prefix + std::to_string(i));
  for (std::string_view id : CLIENTSCENARIOACTIONIDS) ids.emplace_back(id);
  // Turns one widget into the text stored for it. It counts as unplaced only when both X and WIDTH
  // still hold their marks, so a widget that was given a position but no width is still written
  // out. Labels add their line limit, which makes a change in wrapping show as well.
  const auto place = [](std::string_view id) {
    const WIDGET_STRUCT_* w = GUI_FINDWIDGET(id);
    if (w->X == -9999 && w->WIDTH == -1) return std::string("-");
    std::string text = std::to_string(w->X) + " " + std::to_string(w->Y) + " " + std::to_string(w->WIDTH) + " " +
                       std::to_string(w->HEIGHT);
    if (LABEL_ISLABEL(w)) text += " lines " + std::to_string(static_cast<const LABELDATA*>(w->DATA)->MAXLINES);
    return text;
  };
  struct Case {
    const char* what;
    int64_t w, h, mode;
    bool portrait;
    int64_t pagesize;
    std::vector<int64_t> counts;
    bool fewActions;
  };
  // The counts cover an empty list, a single entry, six entries and a list of many pages. With a
  // page size of 4 the six entries need paging too. Adding, removing or reordering cases changes
  // the stored page.
  const Case cases[] = {
      {"design", 1280, 720, CLIENTLAYOUTDESKTOP, false, 6, {0, 1, 6, 40}, false},
      {"design, three actions hidden", 1280, 720, CLIENTLAYOUTDESKTOP, false, 6, {6}, true},
      {"phone", 390, 844, CLIENTLAYOUTPHONE, true, 6, {0, 1, 6, 40}, false},
      {"phone, three actions hidden", 390, 844, CLIENTLAYOUTPHONE, true, 6, {6}, true},
      {"portrait compact", 390, 844, CLIENTLAYOUTDESKTOP, true, 6, {6, 40}, false},
      {"short landscape", 844, 390, CLIENTLAYOUTSHORT, false, 4, {0, 1, 6, 40}, false},
      {"short landscape, three actions hidden", 844, 390, CLIENTLAYOUTSHORT, false, 4, {6}, true},
      {"small desktop", 640, 360, CLIENTLAYOUTDESKTOP, false, 6, {0, 1, 6, 40}, false},
      {"small desktop, three actions hidden", 640, 360, CLIENTLAYOUTDESKTOP, false, 6, {6}, true},
      {"square", 1000, 1000, CLIENTLAYOUTDESKTOP, false, 6, {0, 1, 6, 40}, false},
      {"square portrait", 1000, 1000, CLIENTLAYOUTDESKTOP, true, 6, {6}, false},
  };
  std::string page;
  for (const Case& c : cases) {
    // Shows all actions again first, because a case with fewer actions leaves three of them hidden
    // for the one that follows.
    for (std::string_view id : CLIENTSCENARIOACTIONIDS) SETWIDGETACTIVE(id, -1);
    if (c.fewActions)
      for (const char* id : {"edit_selected_copy", "resume_session", "start_duel"}) SETWIDGETACTIVE(id, 0);
    for (const int64_t count : c.counts) {
      // The last page too, where the rows follow the entries left.
      std::vector<int64_t> starts = {0};
      // Leaves three entries, fewer than either page size in use: 40 entries start at 37, and six
      // entries with a page size of 4 start at 3.
      if (count > c.pagesize) starts.push_back(count - 3);
      for (const int64_t pagestart : starts) {
        for (const std::string& id : ids) {
          WIDGET_STRUCT_* w = GUI_FINDWIDGET(id);
          ASSERT_NE(w, nullptr) << id;
          // Marks the widgets before each call. Otherwise one that this arrangement does not place
          // would be written with the bounds of the previous one.
          w->X = w->Y = -9999;
          w->WIDTH = w->HEIGHT = -1;
        }
        // The marks were set behind the layout's back. If it found its inputs unchanged it would
        // place nothing and the page would read "-" throughout.
        CLIENTLAYOUTSCENARIOLIBRARYFORGET();
        const Out o = layout(c.w, c.h, count, c.portrait, c.mode, c.pagesize, pagestart);
        page += "# " + std::string(c.what) + " " + std::to_string(c.w) + "x" + std::to_string(c.h) + ", " +
                std::to_string(count) + " entries from " + std::to_string(pagestart) + "\n";
        page += "detail " + std::to_string(o.detail.X) + " " + std::to_string(o.detail.Y) + " " +
                std::to_string(o.detail.WIDTH) + " " + std::to_string(o.detail.HEIGHT) + " preview " +
                std::to_string(o.preview.X) + " " + std::to_string(o.preview.Y) + " " + std::to_string(o.preview.WIDTH) +
                " " + std::to_string(o.preview.HEIGHT) + " preview lines " + std::to_string(o.lines) + "\n";
        for (const char* id : singles) page += std::string(id) + " " + place(id) + "\n";
        for (const Family& f : families) {
          page += f.prefix;
          for (int64_t i = 0; i < f.count; ++i) page += (i ? " | " : " ") + place(f.prefix + std::to_string(i));
          page += "\n";
        }
        page += "actions";
        for (std::string_view id : CLIENTSCENARIOACTIONIDS) page += (id == CLIENTSCENARIOACTIONIDS[0] ? " " : " | ") + place(id);
        page += "\n";
        EXPECT_EQ(place("simcon_catalog_panel_border"), place("simcon_catalog_panel_fill"));
      }
    }
  }
  // The whole text is compared in one go, so the order of ids, the separators and the header lines
  // are part of what is stored: changing them fails the test even when no widget has moved.
  EXPECT_TRUE(goldenpage::matchesStoredLines("scenario_library_places", page));
}
}  // namespace
