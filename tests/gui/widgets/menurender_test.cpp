// The popup menu's painting on the recording log, and the three render
// hooks.
#include <string>
#include <cstring>
#include <vector>

#include "gui/core/themes.h"
#include "gui/widgets/menu.h"
#include "gui/widgets/menufixture.h"
#include "platform/draw.h"
#include "support/drawlog.h"
#include "support/guitest.h"

namespace {

// Paints popup menus into a recording of drawing calls and compares the recorded coordinates,
// colours and counts with sums worked out from the menu's origin. The usual path is to build a
// root from captions, show it at a position, perhaps open a submenu or write a field directly,
// then paint and search the returned copy of the log. Other tests check the bounds a menu reports
// and the byte string that describes its look. The theme and the log are shared state, so the
// tests that build several menus reset the GUI between them.
class MenuRenderTest : public GuiTest {
 protected:
  static MENUDATA* DATA(WIDGET_STRUCT_* w) { return static_cast<MENUDATA*>(w->DATA); }
  static WIDGET_STRUCT_* ROOT(const std::vector<std::string>& items) { return MENUFIXTUREROOT(items); }
  // Recording is stopped before the log is read, and the log is returned by value, so an earlier
  // paint can still be compared with a later one.
  static std::vector<DRAWRECORDENTRY> PAINT(WIDGET_STRUCT_* m) {
    DRAWRECORD_START();
    MENU_RENDER(m);
    DRAWRECORD_STOP();
    return DRAWRECORD_LOG();
  }
  // The tests read the result by index, so they depend on the calls staying in paint order.
  static std::vector<DRAWRECORDENTRY> CALLS(const std::vector<DRAWRECORDENTRY>& log, std::string_view call) {
    return DRAWLOGCALLS(log, call);
  }
  // The pointer leads into the caller's vector: it dangles once that vector is assigned again or
  // destroyed. A temporary log may be passed only if the pointer is used up within the same
  // statement.
  static const DRAWRECORDENTRY* PRINTED(const std::vector<DRAWRECORDENTRY>& log, std::string_view text) {
    for (const DRAWRECORDENTRY& e : log)
      if (e.CALL == "BACKEND_PRINT" && e.TEXT == text) return &e;
    return nullptr;
  }
  // Widens without sign extension, so a colour with its top bit set, such as 0xFF123456, stays
  // positive and equals the 64-bit argument in the log.
  static int64_t C(uint32_t colour) { return static_cast<int64_t>(colour); }
};

TEST_F(MenuRenderTest, CaptionsCheckMarkAndArrowAtTheDefaults) {
  WIDGET_STRUCT_* m = ROOT({"open", "save"});
  MENU_SHOWAT(m, 100, 100, 0);
  auto log = PAINT(m);
  const DRAWRECORDENTRY* compact = PRINTED(log, "open");
  ASSERT_NE(compact, nullptr);
  EXPECT_EQ(compact->ARGS[0], 105);
  EXPECT_EQ(compact->ARGS[1], 100 + 2 + 6);  // 6 below the row top
  // The offset takes effect at the next paint, without showing the menu again.
  ASSERT_EQ(MENU_SETTEXTYOFFSET(m, 4), -1);
  log = PAINT(m);
  ASSERT_NE(PRINTED(log, "open"), nullptr);
  EXPECT_EQ(PRINTED(log, "open")->ARGS[1], 100 + 2 + 6 + 4) << "the compact layout's offset";
  ASSERT_EQ(MENU_SETTEXTYOFFSET(m, 0), -1);
  // Giving one item details switches the whole menu: the caption of item 0 moves from 5 to 28
  // pixels from the left edge, which leaves room for the check mark.
  MENU_SETITEMDETAILS(m, 0, "Ctrl+O", -1, -1, 0);
  MENU_SETITEMDETAILS(m, 1, "", -1, 0, -1);
  MENU_SHOWAT(m, 100, 100, 0);
  log = PAINT(m);
  const DRAWRECORDENTRY* detailed = PRINTED(log, "open");
  ASSERT_NE(detailed, nullptr);
  EXPECT_EQ(detailed->ARGS[0], 100 + 28);
  EXPECT_EQ(detailed->ARGS[1], 100 + 2 + 3);  // 3 below the row top
  // A text offset moves the caption, and only the caption, in both layouts.
  ASSERT_EQ(MENU_SETTEXTYOFFSET(m, 4), -1);
  // Offsets of 33 and -33 are refused with 0 and leave the stored 4 in force, as the next paint
  // shows.
  EXPECT_EQ(MENU_SETTEXTYOFFSET(m, 33), 0);
  EXPECT_EQ(MENU_SETTEXTYOFFSET(m, -33), 0);
  MENU_SHOWAT(m, 100, 100, 0);
  auto moved = PAINT(m);
  ASSERT_NE(PRINTED(moved, "open"), nullptr);
  EXPECT_EQ(PRINTED(moved, "open")->ARGS[0], 100 + 28);
  EXPECT_EQ(PRINTED(moved, "open")->ARGS[1], 100 + 2 + 3 + 4);
  EXPECT_EQ(CALLS(moved, "BACKEND_LINE")[0].ARGS, CALLS(log, "BACKEND_LINE")[0].ARGS) << "the check mark stays";
  ASSERT_EQ(MENU_SETTEXTYOFFSET(m, -2), -1);
  MENU_SHOWAT(m, 100, 100, 0);
  moved = PAINT(m);
  ASSERT_NE(PRINTED(moved, "open"), nullptr);
  EXPECT_EQ(PRINTED(moved, "open")->ARGS[1], 100 + 2 + 3 - 2);
  ASSERT_EQ(MENU_SETTEXTYOFFSET(m, 0), -1);
  const DRAWRECORDENTRY* shortcut = PRINTED(log, "Ctrl+O");
  ASSERT_NE(shortcut, nullptr);
  // The fixed font advances 10 pixels a character, so the six characters of "Ctrl+O" take 60.
  EXPECT_EQ(shortcut->ARGS[0] + 60, 100 + m->WIDTH - 20);  // ends 20 from the right edge
  const auto lines = CALLS(log, "BACKEND_LINE");
  // Two strokes make the check mark of item 0 and two the submenu arrow of item 1. Both are
  // centred on their rows: 112 for the first and, one row of 20 lower, 132 for the second.
  ASSERT_EQ(lines.size(), 4u);
  const int64_t cy0 = 100 + 2 + 10, cy1 = cy0 + 20;
  EXPECT_EQ(lines[0].ARGS, (std::vector<int64_t>{109, cy0, 112, cy0 + 3, C(CURRENT_THEME.MENUTEXT)}));
  EXPECT_EQ(lines[1].ARGS, (std::vector<int64_t>{112, cy0 + 3, 118, cy0 - 3, C(CURRENT_THEME.MENUTEXT)}));
  const int64_t tip = 100 + m->WIDTH - 11;
  EXPECT_EQ(lines[2].ARGS, (std::vector<int64_t>{tip - 3, cy1 - 3, tip, cy1, C(CURRENT_THEME.MENUTEXT)}));
  EXPECT_EQ(lines[3].ARGS, (std::vector<int64_t>{tip, cy1, tip - 3, cy1 + 3, C(CURRENT_THEME.MENUTEXT)}));
  // The frame: outline in the border colour, fill in the menu colour.
  const auto rects = CALLS(log, "BACKEND_RECT");
  ASSERT_GE(rects.size(), 2u);
  // The last argument tells an outline (0) from a fill (1). The fill starts one pixel inside and
  // is two smaller each way, so it leaves the border uncovered.
  EXPECT_EQ(rects[0].ARGS, (std::vector<int64_t>{100, 100, m->WIDTH, m->HEIGHT, C(CURRENT_THEME.BORDER), 0}));
  EXPECT_EQ(rects[1].ARGS,
            (std::vector<int64_t>{101, 101, m->WIDTH - 2, m->HEIGHT - 2, C(CURRENT_THEME.MENUFACE), 1}));
}

TEST_F(MenuRenderTest, ATallMenuPaintsOnlyItsViewRows) {
  std::vector<std::string> items;
  for (int i = 0; i < 40; ++i) items.push_back("i" + std::to_string(i));
  WIDGET_STRUCT_* m = ROOT(items);
  MENU_SHOWAT(m, 0, 0, 0);
  ASSERT_EQ(DATA(m)->VIEWROWS, 35);  // (720 - 4) / 20
  // 5 is the last top row that still fills the view: 5 + 35 = 40, the number of items.
  DATA(m)->TOPROW = 5;
  const auto prints = CALLS(PAINT(m), "BACKEND_PRINT");
  ASSERT_EQ(prints.size(), 35u);
  EXPECT_EQ(prints.front().TEXT, "i5");
  // Rows are placed relative to the top row, so "i5" is printed where "i0" would be without
  // scrolling.
  EXPECT_EQ(prints.front().ARGS[1], 2 + 6);
  EXPECT_EQ(prints.back().TEXT, "i39");
}

TEST_F(MenuRenderTest, DisabledItemsInBothLayouts) {
  struct Case {
    bool detailed;
    int64_t colour;
    bool highlighted;
  };
  // The two layouts differ: the compact one paints a disabled item like an enabled one and
  // highlights it when selected, while the detailed one greys it and gives it no highlight.
  for (const Case& c : {Case{false, C(CURRENT_THEME.MENUHIGHLIGHTTEXT), true},
                        Case{true, C(CURRENT_THEME.MENUDISABLEDTEXT), false}}) {
    GUI_RESETFORTEST();
    WIDGET_STRUCT_* m = ROOT({"a", "b"});
    if (c.detailed) MENU_SETITEMCHECKED(m, 0, 0);  // any detail makes the layout detailed
    MENU_SETITEMENABLED(m, 1, 0);
    MENU_SHOWAT(m, 100, 100, 0);
    const auto unselected = PAINT(m);
    EXPECT_EQ(PRINTED(unselected, "b")->ARGS[2],
              c.detailed ? C(CURRENT_THEME.MENUDISABLEDTEXT) : C(CURRENT_THEME.MENUTEXT));
    DATA(m)->SELECTED = 1;
    const auto log = PAINT(m);
    EXPECT_EQ(PRINTED(log, "b")->ARGS[2], c.colour);
    // Two rectangles are the frame; a third is the highlight behind the selected row.
    EXPECT_EQ(CALLS(log, "BACKEND_RECT").size(), c.highlighted ? 3u : 2u) << c.detailed;
  }
}

TEST_F(MenuRenderTest, SeparatorLines) {
  struct Case {
    std::vector<std::string> items;
    bool detailed;
    size_t lines;
  };
  for (const Case& c : {Case{{"a", "-", "b"}, false, 2}, Case{{"a", "-", "b"}, true, 1}}) {
    GUI_RESETFORTEST();
    WIDGET_STRUCT_* m = ROOT(c.items);
    if (c.detailed) MENU_SETITEMCHECKED(m, 0, 0);
    MENU_SHOWAT(m, 100, 100, 0);
    const auto lines = CALLS(PAINT(m), "BACKEND_LINE");
    ASSERT_EQ(lines.size(), c.lines);
    // The separator is row 1, so its centre is the inset of 2, one full row of 20 and half a row:
    // 132.
    const int64_t cy = 100 + 2 + 20 + 10;
    // The line keeps 6 pixels free at both sides: the last column of the menu is 100 + WIDTH - 1,
    // and 6 less gives the end point.
    EXPECT_EQ(lines[0].ARGS, (std::vector<int64_t>{106, cy, 100 + m->WIDTH - 7, cy, C(CURRENT_THEME.MENUSEPARATOR)}));
    if (c.lines == 2) {
      EXPECT_EQ(lines[1].ARGS[1], cy + 1);
      EXPECT_EQ(lines[1].ARGS[4], C(CURRENT_THEME.WINDOW));
    }
  }
  // The second line would touch the bottom border: the menu is cut just
  // below the last separator's centre.
  GUI_RESETFORTEST();
  WIDGET_STRUCT_* m = ROOT({"a", "-"});
  MENU_SETITEMHEIGHT(m, 16);
  MENU_SETINSETS(m, 1, 28, 20, 6);
  MENU_SHOWAT(m, 100, 100, 0);
  const int64_t cy = 100 + 1 + 16 + 8;
  ASSERT_EQ(m->HEIGHT, 34);
  // The height is cut after showing, because showing computes it: 2 * 1 + 2 * 16 = 34. With 27 the
  // bottom border lies at y 126, just where the second line would go (125 + 1), so only the first
  // is drawn.
  m->HEIGHT = 27;
  ASSERT_FALSE(cy + 1 < 100 + m->HEIGHT - 1);
  EXPECT_EQ(CALLS(PAINT(m), "BACKEND_LINE").size(), 1u);
}

TEST_F(MenuRenderTest, ATinyNodeEndsTheChain) {
  WIDGET_STRUCT_* m = ROOT({"a", "b"});
  WIDGET_STRUCT_* s = MENU_CREATE("s", 0, 0);
  MENU_ADDITEM(s, "x", nullptr);
  ASSERT_EQ(MENU_SETSUBMENU(m, 1, s), -1);
  MENU_SHOWAT(m, 100, 100, 0);
  ASSERT_EQ(MENU_OPENSUBMENU(m, 1, 0), -1);
  EXPECT_NE(PRINTED(PAINT(m), "x"), nullptr);
  // A root one pixel wide paints nothing and takes its open submenu with it; a submenu one pixel
  // high drops out alone and leaves the root painted.
  m->WIDTH = 1;
  EXPECT_TRUE(PAINT(m).empty());
  m->WIDTH = 100;
  s->HEIGHT = 1;
  const auto log = PAINT(m);
  EXPECT_NE(PRINTED(log, "a"), nullptr);
  EXPECT_EQ(PRINTED(log, "x"), nullptr);
}

TEST_F(MenuRenderTest, RenderAndOpaqueBounds) {
  WIDGET_STRUCT_* m = ROOT({"a", "b"});
  WIDGET_STRUCT_* s = MENU_CREATE("s", 0, 0);
  MENU_ADDITEM(s, "x", nullptr);
  ASSERT_EQ(MENU_SETSUBMENU(m, 1, s), -1);
  MENU_SHOWAT(m, 1180, 100, 0);  // the submenu opens to the left
  int64_t x, y, w, h;
  ASSERT_TRUE(MENU_GETRENDERBOUNDS(m, &x, &y, &w, &h));
  EXPECT_EQ(std::vector<int64_t>({x, y, w, h}), std::vector<int64_t>({m->ABSX, m->ABSY, m->WIDTH, m->HEIGHT}));
  ASSERT_EQ(MENU_OPENSUBMENU(m, 1, 0), -1);
  s->ABSX = 1200;  // partly off screen: clipped to 1280
  s->WIDTH = 200;
  // The render bounds are the union of the root and its open submenu, cut at the screen: the
  // submenu would reach 1200 + 200 = 1400 but ends at 1280.
  ASSERT_TRUE(MENU_GETRENDERBOUNDS(m, &x, &y, &w, &h));
  EXPECT_EQ(x, m->ABSX);
  EXPECT_EQ(y, 100);
  EXPECT_EQ(x + w, 1280);
  EXPECT_EQ(y + h, std::max(m->ABSY + m->HEIGHT, s->ABSY + s->HEIGHT));
  // The opaque bounds stay the root's own rectangle even while a submenu is open, and a submenu
  // asked directly reports none.
  ASSERT_TRUE(MENU_GETOPAQUEBOUNDS(m, &x, &y, &w, &h));
  EXPECT_EQ(std::vector<int64_t>({x, y, w, h}), std::vector<int64_t>({m->ABSX, m->ABSY, m->WIDTH, m->HEIGHT}));
  EXPECT_FALSE(MENU_GETOPAQUEBOUNDS(s, &x, &y, &w, &h));
  // An unfinished update on the submenu alone withholds the bounds of the whole chain until it is
  // ended.
  ASSERT_EQ(MENU_BEGINUPDATE(s), -1);
  EXPECT_FALSE(MENU_GETRENDERBOUNDS(m, &x, &y, &w, &h));
  MENU_ENDUPDATE(s);
  EXPECT_TRUE(MENU_GETRENDERBOUNDS(m, &x, &y, &w, &h));
}

TEST_F(MenuRenderTest, MnemonicUnderlines) {
  WIDGET_STRUCT_* m = ROOT({"Fil&e", "&&x"});
  MENU_SHOWAT(m, 100, 100, 0);
  const auto lines = CALLS(PAINT(m), "BACKEND_LINE");
  ASSERT_EQ(lines.size(), 1u);  // "&&" marks nothing
  const int64_t ty = 100 + 2 + 6;
  // The marker is not printed, so "e" is the fourth character: it starts 3 * 10 = 30 pixels into
  // the caption and its last column is 39.
  EXPECT_EQ(lines[0].ARGS, (std::vector<int64_t>{105 + 30, ty + 11, 105 + 39, ty + 11, C(THEME_GETCLASSICCOLOR(0))}));
  // A character of zero width (the fixed font has no glyph for 0x01) draws nothing.
  DRAWRECORD_START();
  MENU_RENDERMNEMONICUNDERLINE("a\x01", 1, 0, 0, 14);
  // Position 1 lies past the end of "a", which draws nothing either; nor does the last call, which
  // passes 2 where the others pass 14.
  MENU_RENDERMNEMONICUNDERLINE("a", 1, 0, 0, 14);
  MENU_RENDERMNEMONICUNDERLINE("ab", 0, 0, 0, 2);
  DRAWRECORD_STOP();
  EXPECT_TRUE(DRAWRECORD_LOG().empty());
}

TEST_F(MenuRenderTest, ASubmenuWithItsOwnTheme) {
  WIDGET_STRUCT_* m = ROOT({"a", "b"});
  WIDGET_STRUCT_* s = MENU_CREATE("s", 0, 0);
  MENU_ADDITEM(s, "x", nullptr);
  ASSERT_EQ(MENU_SETSUBMENU(m, 1, s), -1);
  THEMECOLORS own = CURRENT_THEME;
  own.MENUTEXT = 0xFF123456u;
  own.MENUFACE = 0xFF654321u;
  GUI_SETWIDGETTHEME(s, own);
  // The copy is taken before showing, opening and painting, so the final comparison catches a
  // submenu theme left behind in the global one by any of these steps.
  const THEMECOLORS before = CURRENT_THEME;
  MENU_SHOWAT(m, 100, 100, 0);
  ASSERT_EQ(MENU_OPENSUBMENU(m, 1, 0), -1);
  const auto log = PAINT(m);
  EXPECT_EQ(PRINTED(log, "a")->ARGS[2], C(before.MENUTEXT));
  EXPECT_EQ(PRINTED(log, "x")->ARGS[2], 0xFF123456);
  EXPECT_EQ(std::memcmp(&before, &CURRENT_THEME, sizeof before), 0);
}

TEST_F(MenuRenderTest, ObservationByteLayout) {
  WIDGET_STRUCT_* m = ROOT({"ab"});
  MENU_ADDSEPARATOR(m);
  GUITEXT obs{};
  ASSERT_TRUE(MENU_GETRENDEROBSERVATION(m, &obs));
  std::string expected;
  const auto num = [&](int64_t v) {
    // Numbers are written as eight bytes, lowest first: 20 becomes 0x14 and seven zero bytes, and
    // -1 becomes eight 0xFF bytes.
    for (int b = 0; b < 8; ++b) expected.push_back(static_cast<char>((static_cast<uint64_t>(v) >> (8 * b)) & 0xFF));
  };
  for (int64_t v : {2, -1, 0, 20, 2, 28, 20, 6, 0, 0, 0, -1, 0}) num(v);
  // The caption is preceded by its length, which keeps neighbouring fields from running together.
  // The whole string is 13 * 8 = 104 bytes for the menu, 8 + 2 + 8 + 40 = 58 for "ab" and 56 for
  // the separator, 218 in all.
  num(2);
  expected += "ab";
  num(0);
  for (int64_t v : {0, -1, -1, 0, 0}) num(v);
  num(0);
  num(0);
  for (int64_t v : {1, 0, -1, 0, 0}) num(v);
  EXPECT_EQ(std::string(GUITEXT_VIEW(obs)), expected);
  // Position is not part of it; a caption is.
  m->ABSX += 5;
  GUITEXT again{};
  ASSERT_TRUE(MENU_GETRENDEROBSERVATION(m, &again));
  EXPECT_EQ(GUITEXT_VIEW(again), GUITEXT_VIEW(obs));
  MENU_SETITEMLABEL(m, 0, "ac");
  ASSERT_TRUE(MENU_GETRENDEROBSERVATION(m, &again));
  EXPECT_NE(GUITEXT_VIEW(again), GUITEXT_VIEW(obs));
  GUITEXT_RELEASE(obs);
  GUITEXT_RELEASE(again);
}

}  // namespace
