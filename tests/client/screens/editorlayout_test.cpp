// The editor screen's layouts: which one a canvas gets, the map rectangle
// each hands back, the panels and lists they place, the button grids of the
// two editors, and the cache that spares an unchanged desktop or compact
// canvas from placing again.
#include <gtest/gtest.h>

#include "client/presentation/editorscreen.h"
#include "client/presentation/widgetaccess.h"
#include "client/screens/customgamefixture.h"
#include "client/screens/editor.h"
#include "gui/widgets/listbox.h"

namespace {

struct BOX {
  int64_t X, Y, W, H;
  bool operator==(const BOX&) const = default;
};
// GoogleTest prints a failed comparison through this operator, so a mismatch shows four readable
// numbers instead of raw bytes.
std::ostream& operator<<(std::ostream& out, const BOX& b) {
  return out << "(" << b.X << ", " << b.Y << ", " << b.W << ", " << b.H << ")";
}

class EditorLayout : public CustomGameTest {
 protected:
  // The widgets must exist before a layout can place them. Forgetting the cached layout then makes
  // a test's first call place from scratch, whatever an earlier test left behind.
  void SetUp() override {
    CustomGameTest::SetUp();
    EDITORCREATEWIDGETS();
    CLIENTLAYOUTMAPEDITORFORGET();
  }
  void TearDown() override {
    CLIENTLAYOUTMAPEDITORFORGET();
    CustomGameTest::TearDown();
  }
  // Opens a canvas of w by h and lays the editor out on it. The rectangle starts with values that
  // serve as markers: no test expects -1 as a coordinate or 5 as the phone flag, so a field left
  // unwritten shows up. It is static so that captureless lambdas can call it too.
  static EDITORMAPRECT layout(int64_t w, int64_t h, bool own, bool phone = false, bool properties = false) {
    OPENVIEW(w, h, w, h);
    EDITORMAPRECT r{-1, -1, -1, -1, 5};
    CLIENTLAYOUTMAPEDITOR(own, phone, properties, r);
    return r;
  }
  // A missing widget gives four -1s, so a wrong id fails the comparison instead of dereferencing
  // null.
  static BOX box(std::string_view id) {
    const WIDGET_STRUCT_* w = GUI_FINDWIDGET(id);
    return w ? BOX{w->X, w->Y, w->WIDTH, w->HEIGHT} : BOX{-1, -1, -1, -1};
  }
  static BOX rect(const EDITORMAPRECT& r) { return {r.LEFT, r.TOP, r.WIDTH, r.HEIGHT}; }
};

TEST_F(EditorLayout, TheCanvasChoosesTheLayoutAndTheMapRectangle) {
  struct Case {
    const char* what;
    int64_t w, h;
    bool own;
    BOX map, panel, roster;
  };
  // Desktop needs both 1280 across and 720 down, and its rectangles stay fixed on larger canvases.
  // Compact keeps 12 pixels at the edges and between panels. At 820 wide, 784 remain: the map gets
  // two fifths, 313, and the panel 471, so 12 + 313 + 12 + 471 + 12 = 820. Portrait puts the
  // controls panel above the map; the map editor's panel is 48 taller there (384 against 336), and
  // at 570 by 800 the map loses those 48 (163 against 211).
  const Case cases[] = {
      {"the design canvas is desktop", 1280, 720, true, {36, 130, 470, 390}, {540, 130, 700, 390}, {36, 544, 1204, 140}},
      {"a larger one too", 1920, 1080, false, {36, 130, 470, 390}, {540, 130, 700, 390}, {36, 544, 1204, 140}},
      {"one pixel narrower is compact", 1279, 720, true, {12, 94, 497, 457}, {521, 94, 746, 457}, {12, 563, 1255, 145}},
      {"one pixel lower is compact", 1280, 719, true, {12, 94, 497, 456}, {521, 94, 747, 456}, {12, 562, 1256, 145}},
      // 336 is above 560 - 263 = 297: the panel's height wins.
      {"landscape map editor", 820, 560, true, {12, 94, 313, 336}, {337, 94, 471, 336}, {12, 442, 796, 106}},
      {"landscape compatibility editor", 820, 560, false, {12, 94, 313, 297}, {337, 94, 471, 297}, {12, 403, 796, 145}},
      {"portrait compatibility editor", 570, 800, false, {12, 442, 546, 211}, {12, 94, 546, 336}, {12, 665, 546, 123}},
      {"portrait map editor", 570, 800, true, {12, 490, 546, 163}, {12, 94, 546, 384}, {12, 665, 546, 123}},
      {"a tall portrait caps the list panel", 570, 1200, true, {12, 490, 546, 533}, {12, 94, 546, 384}, {12, 1035, 546, 153}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case starts without a cached layout, so its result can't depend on the order of the
    // table.
    CLIENTLAYOUTMAPEDITORFORGET();
    const EDITORMAPRECT r = layout(c.w, c.h, c.own);
    EXPECT_EQ(rect(r), c.map);
    EXPECT_EQ(r.PHONELAYOUT, 0);
    EXPECT_EQ(box("editor_panel_fill"), c.panel);
    EXPECT_EQ(box("editor_panel_border"), c.panel);
    EXPECT_EQ(box("editor_roster_panel_fill"), c.roster);
  }
}

TEST_F(EditorLayout, TheCompactListsShareTheListPanel) {
  layout(820, 560, true);
  // q = (796 - 36) * 5 / 12 = 316; the object list starts at 12 + 12 + 316 + 12.
  EXPECT_EQ(box("editor_palette_list"), (BOX{24, 472, 316, 66}));
  // The width is what the first list leaves: 796 - 36 - 316 = 444, ending at 796, 12 short of the
  // panel's right edge at 808.
  EXPECT_EQ(box("editor_scenario_list"), (BOX{352, 472, 444, 66}));
  EXPECT_EQ(LISTBOX_DATA(GUI_FINDWIDGET("editor_scenario_list"))->ROWHEIGHT, 24);
  // The fields and the button grid inside the controls panel at 337, 94.
  EXPECT_EQ(box("editor_map_name"), (BOX{349 + 88, 125, 447 - 88, 29}));
  // The object name gives up 98 pixels to the apply button, so it ends at 437 + 261 = 698, exactly
  // where the button starts.
  EXPECT_EQ(box("editor_object_name"), (BOX{349 + 88, 125 + 68, 447 - 88 - 98, 29}));
  EXPECT_EQ(box("editor_apply_text"), (BOX{349 + 447 - 98, 193, 98, 29}));
  // Two insets of 12 and two gaps of 7 make 38, leaving 433 / 3 = 144 for each of three columns.
  const int64_t bw = (471 - 38) / 3;
  EXPECT_EQ(box("editor_add_ship"), (BOX{349, 94 + 157, bw, 36}));
  EXPECT_EQ(box("editor_move_east"), (BOX{349 + 2 * (bw + 7), 94 + 157 + 2 * 42, bw, 36}));
  // The bottom row holds four buttons, so three gaps: 24 + 21 = 45, and 426 / 4 = 106 each.
  const int64_t fw = (471 - 45) / 4;
  EXPECT_EQ(box("editor_return"), (BOX{349 + 3 * (fw + 7), 94 + 288, fw, 36}));
}

TEST_F(EditorLayout, TheTwoEditorsOrderTheirButtonGridsApart) {
  // The numbers are cell indexes counted along the rows; -1 marks a button the map editor keeps
  // outside this grid, in its footer row.
  struct Case { const char* id; int64_t ownK, compatibilityK; };
  const Case cases[] = {
      {"editor_add_ship", 0, 0},         {"editor_add_asteroid", 1, 6}, {"editor_remove", 2, 2},
      {"editor_cycle_controller", 4, 1}, {"editor_move_east", 8, 3},    {"editor_save", -1, 4},
      {"editor_load", -1, 5},            {"editor_play", -1, 7},        {"editor_return", -1, 8},
  };
  // Three columns, 216 apart, in rows 48 apart: k = 8 is column 2, row 2, at 1000, 382.
  const auto cell = [](int64_t k) { return BOX{568 + (k % 3) * 216, 286 + (k / 3) * 48, 200, 42}; };
  for (const bool own : {true, false}) {
    // Nothing is forgotten between the two rounds, so the second also relies on the change of
    // editor causing a new placement.
    layout(1280, 720, own);
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.id) + (own ? " in the map editor" : " in the compatibility editor"));
      const int64_t k = own ? c.ownK : c.compatibilityK;
      if (k >= 0) {
        EXPECT_EQ(box(c.id), cell(k));
      }
    }
  }
  // The map editor's footer row.
  layout(1280, 720, true);
  EXPECT_EQ(box("editor_save"), (BOX{568, 456, 144, 42}));
  EXPECT_EQ(box("editor_return"), (BOX{568 + 3 * 158, 456, 144, 42}));
  EXPECT_EQ(text("editor_return"), "Custom Game");
  // Desktop rows are 16 high where the compact lists use 24, so the row height belongs to the
  // layout as much as the bounds do.
  EXPECT_EQ(LISTBOX_DATA(GUI_FINDWIDGET("editor_palette_list"))->ROWHEIGHT, 16);
  // The desktop's two lists under their headings.
  EXPECT_EQ(box("editor_palette_list"), (BOX{60, 580, 350, 88}));
  EXPECT_EQ(box("editor_scenario_list"), (BOX{434, 580, 782, 88}));
}

TEST_F(EditorLayout, ThePhoneShowsTheMapPageOrThePropertiesPage) {
  SETWIDGETACTIVE("editor_phone_map", 0);
  EDITORMAPRECT r = layout(380, 500, true, true, false);
  EXPECT_EQ(rect(r), (BOX{12, 146, 356, 136}));
  EXPECT_EQ(r.PHONELAYOUT, -1);
  EXPECT_EQ(box("editor_roster_panel_fill"), (BOX{12, 290, 356, 98}));
  // Two columns share the panel's width: 356 less two insets of 8 and a gap of 8 leaves 332, or
  // 166 each. The second starts at 20 + 166 + 8 = 194.
  EXPECT_EQ(box("editor_scenario_list"), (BOX{166 + 28, 314, 166, 69}));
  EXPECT_TRUE(shown("editor_phone_map"));
  // The button of the page being shown is disabled and the other stays enabled; the properties
  // page below swaps the two.
  EXPECT_FALSE(enabled("editor_phone_map"));
  EXPECT_TRUE(enabled("editor_phone_properties"));
  EXPECT_FALSE(shown("editor_map_name"));
  EXPECT_FALSE(shown("editor_cycle_template"));
  EXPECT_EQ(text("editor_return"), "Back");
  // The phone's four head lines, one under the other at the left margin.
  const struct {
    const char* id;
    int64_t y;
  } heads[] = {{"editor_title", 10}, {"editor_instructions", 28}, {"editor_status_summary", 46}, {"editor_status", 64}};
  for (const auto& h : heads) {
    EXPECT_EQ(GUI_FINDWIDGET(h.id)->X, 12) << h.id;
    EXPECT_EQ(GUI_FINDWIDGET(h.id)->Y, h.y) << h.id;
  }

  r = layout(380, 500, false, true, true);
  // The properties page has no map, which the caller sees as an empty rectangle; its left and top
  // are not checked.
  EXPECT_EQ(r.WIDTH, 0);
  EXPECT_EQ(r.HEIGHT, 0);
  EXPECT_EQ(box("editor_panel_fill"), (BOX{12, 146, 356, 292}));
  EXPECT_EQ(box("editor_cycle_controller"), (BOX{20 + 166 + 8, 298, 166, 42}));
  EXPECT_FALSE(shown("editor_palette_list"));
  EXPECT_FALSE(shown("editor_add_ship"));
  EXPECT_TRUE(enabled("editor_phone_map"));
  EXPECT_FALSE(enabled("editor_phone_properties"));
  EXPECT_EQ(text("editor_return"), "Discard");
}

TEST_F(EditorLayout, AnUnchangedCanvasPlacesNothingTwice) {
  // The middle step runs between two identical desktop calls, and the flag says whether the second
  // of them must place the widgets again.
  struct Case { const char* what; void (*between)(); bool placedAgain; };
  const Case cases[] = {
      {"the same canvas and mode", [] {}, false},
      {"a switch to the compatibility editor", [] { layout(1280, 720, false); }, true},
      {"a phone layout", [] { layout(380, 500, true, true); }, true},
      {"another canvas", [] { layout(1000, 600, true); }, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CLIENTLAYOUTMAPEDITORFORGET();
    layout(1280, 720, true);
    c.between();
    // These bounds match no layout, so they survive only if the next call skips placing.
    SETWIDGETBOUNDS("editor_add_ship", 1, 2, 3, 4);
    const EDITORMAPRECT r = layout(1280, 720, true);
    EXPECT_EQ(rect(r), (BOX{36, 130, 470, 390})) << "the rectangle is made on every call";
    // Both sides are booleans: the button must be back in its cell exactly when a new placement is
    // expected. The last three cases show that an intervening layout discards the earlier one,
    // even though the final call repeats the first.
    EXPECT_EQ(box("editor_add_ship") == (BOX{568, 286, 200, 42}), c.placedAgain);
    // The phone buttons are hidden on every desktop call.
    EXPECT_FALSE(shown("editor_phone_map"));
  }
}

}  // namespace
