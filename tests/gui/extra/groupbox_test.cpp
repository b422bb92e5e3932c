// The group box: its least size, the frame and the caption's gap, its own
// colours, and a caption drawn as it stands with the widget's mnemonic.
#include "gui/core/focus.h"
#include "gui/extra/groupbox.h"
#include "platform/theme.h"
#include "support/drawlog.h"
#include "support/guitest.h"

namespace {

// Puts one group box into the GUI at (20, 30) and checks its size, frame, caption and colours. BOX
// creates the widget, adds it and synchronizes the layout, so each test starts from a placed
// widget. The tests then call GROUPBOX_RENDER themselves and judge the result in one of two ways:
// by reading pixels after BACKEND_CLEAR, or by recording the draw calls and comparing their
// arguments.
class GroupBoxTest : public GuiTest {
 protected:
  static WIDGET_STRUCT_* BOX(std::string_view caption, int64_t w = 120, int64_t h = 60) {
    WIDGET_STRUCT_* g = GROUPBOX_CREATE("group", caption, 20, 30, w, h);
    EXPECT_NE(g, nullptr);
    GUI_ADDWIDGET(g);
    GUI_SYNCHRONIZELAYOUT();
    return g;
  }
};

TEST_F(GroupBoxTest, SizeAndFrame) {
  // The least size is 8 x 8: one below it either way is raised to it.
  struct Size { int64_t w, h, wantw, wanth; };
  for (const Size& z : {Size{7, 9, 8, 9}, Size{9, 7, 9, 8}, Size{8, 8, 8, 8}}) {
    WIDGET_STRUCT_* b = BOX("", z.w, z.h);
    EXPECT_EQ(b->WIDTH, z.wantw) << z.w << " x " << z.h;
    EXPECT_EQ(b->HEIGHT, z.wanth) << z.w << " x " << z.h;
    EXPECT_TRUE(GUI_REMOVEWIDGETPTR(b));
  }
  WIDGET_STRUCT_* small = BOX("", 4, 4);
  EXPECT_EQ(small->WIDTH, 8);
  EXPECT_EQ(small->HEIGHT, 8);
  EXPECT_FALSE(small->FOCUSABLE);
  EXPECT_EQ(small->UPDATE, nullptr);
  WIDGET_STRUCT_* g = BOX("");
  BACKEND_CLEAR(0);
  GROUPBOX_RENDER(g);
  const uint32_t border = THEME_GETCOLOR(0);
  // The box covers x from 20 up to but not including 20 + 120 = 140. With an empty caption no gap
  // may be cut into the frame.
  for (int64_t x = 20; x < 140; ++x) ASSERT_EQ(PIXEL(x, 37), border) << "unbroken top edge at " << x;
  EXPECT_EQ(PIXEL(30, 33), THEME_GETCOLOR(2));
}

TEST_F(GroupBoxTest, CaptionOpensAGap) {
  WIDGET_STRUCT_* g = BOX("Fleet & crew");
  GUI_SETMNEMONIC(g, SCANCODE_C);
  DRAWRECORD_START();
  GROUPBOX_RENDER(g);
  DRAWRECORD_STOP();
  const auto log = DRAWRECORD_LOG();
  const int64_t tw = BACKEND_GETTEXTWIDTH("Fleet & crew"), th = BACKEND_GETTEXTHEIGHT();
  const auto rects = DRAWLOGCALLS(log, "BACKEND_RECT");
  ASSERT_EQ(rects.size(), 3u);
  // The frame starts 7 pixels below the widget's top and gives up the same height: 30 + 7 = 37 and
  // 60 - 7 = 53, so the bottom stays at 90.
  EXPECT_EQ(rects[1].ARGS, (std::vector<int64_t>{20, 37, 120, 53, THEME_GETCOLOR(0), 0}));
  // The gap is filled after the frame, so it covers the top edge. It leaves 3 pixels on either
  // side of the caption, which puts the text at 26 + 3 = 29.
  EXPECT_EQ(rects[2].ARGS, (std::vector<int64_t>{26, 30, tw + 6, th, THEME_GETCOLOR(2), 1}));
  const auto prints = DRAWLOGPRINTS(log, "Fleet & crew");
  ASSERT_EQ(prints.size(), 1u) << "the & is drawn as it stands";
  EXPECT_EQ(prints[0].ARGS, (std::vector<int64_t>{29, 30, THEME_GETCOLOR(5)}));
  const auto underline = DRAWLOGCALLS(log, "BACKEND_LINE");
  ASSERT_EQ(underline.size(), 1u) << "the underline from the widget's mnemonic";
  EXPECT_EQ(underline[0].ARGS[0], 29 + BACKEND_GETTEXTWIDTH("Fleet & "));
  GUI_SETMNEMONIC(g, 0);
  DRAWRECORD_START();
  GROUPBOX_RENDER(g);
  DRAWRECORD_STOP();
  EXPECT_TRUE(DRAWLOGCALLS(DRAWRECORD_LOG(), "BACKEND_LINE").empty());
}

TEST_F(GroupBoxTest, OwnColours) {
  WIDGET_STRUCT_* g = BOX("x");
  // Starting from 5 shows that the getter writes 0 even when it answers false.
  uint32_t colour = 5;
  EXPECT_FALSE(GROUPBOX_GETBACKGROUNDCOLOR(g, &colour));
  EXPECT_EQ(colour, 0u);
  ASSERT_TRUE(GROUPBOX_SETBACKGROUNDCOLOR(g, 0xFF112233u));
  ASSERT_TRUE(GROUPBOX_SETFOREGROUNDCOLOR(g, 0xFF445566u));
  DRAWRECORD_START();
  GROUPBOX_RENDER(g);
  DRAWRECORD_STOP();
  EXPECT_EQ(DRAWLOGCALLS(DRAWRECORD_LOG(), "BACKEND_RECT")[0].ARGS[4], 0xFF112233);
  EXPECT_EQ(DRAWLOGPRINTS(DRAWRECORD_LOG(), "x")[0].ARGS[2], 0xFF445566);
  ASSERT_TRUE(GROUPBOX_CLEARBACKGROUNDCOLOR(g));
  EXPECT_FALSE(GROUPBOX_GETBACKGROUNDCOLOR(g, &colour));
  EXPECT_EQ(colour, 0u);
  BACKEND_CLEAR(0);
  GROUPBOX_RENDER(g);
  EXPECT_EQ(PIXEL(100, 60), THEME_GETCOLOR(2)) << "the theme's window colour again";
  EXPECT_TRUE(GROUPBOX_GETFOREGROUNDCOLOR(g, &colour));
  EXPECT_EQ(colour, 0xFF445566u);
  ASSERT_TRUE(GROUPBOX_SETTEXT(g, "new"));
  EXPECT_FALSE(GROUPBOX_SETTEXT(nullptr, "new"));
}

}  // namespace
