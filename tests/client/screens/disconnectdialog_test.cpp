// The disconnect dialog: its parent, its show and hide as the modal root,
// and its layout for the canvas.
#include "client/presentation/disconnectdialog.h"

#include "gui/core/widget.h"
#include "gui/widgets/label.h"
#include "lobbyfixture.h"

namespace {

using DisconnectDialog = LobbyTest;

TEST_F(DisconnectDialog, TheBackdropCarriesTheDialog) {
  const WIDGET_STRUCT_* backdrop = widget("multiplayer_disconnect_backdrop_fill");
  ASSERT_NE(backdrop, nullptr);
  for (const char* id : {"multiplayer_disconnect_panel_fill", "multiplayer_disconnect_title",
                         "multiplayer_disconnect_detail", "multiplayer_disconnect_end"})
    EXPECT_EQ(widget(id)->PARENT, backdrop) << id;
  SETMULTIPLAYERDISCONNECTWIDGETSACTIVE(true);
  EXPECT_TRUE(visibleFlag("multiplayer_disconnect_backdrop_fill"));
  EXPECT_GE(GUI_MODALROOTSTACKINDEX(backdrop), 0);
  SETWIDGETENABLED("multiplayer_disconnect_remove", 0);
  SETMULTIPLAYERDISCONNECTWIDGETSACTIVE(false);
  EXPECT_FALSE(visibleFlag("multiplayer_disconnect_backdrop_fill"));
  EXPECT_LT(GUI_MODALROOTSTACKINDEX(backdrop), 0);
  EXPECT_TRUE(enabled("multiplayer_disconnect_remove"));  // hiding gives "Remove Player" back
}

TEST_F(DisconnectDialog, LayoutForTheCanvas) {
  struct Case {
    int64_t width, height;
    LOBBYRECT panel, remove, cpu, end;
    int64_t detailWrap;
  };
  const Case cases[] = {
      {750, 422, {18, 139, 714, 144}, {36, 219, 220, 46}, {264, 219, 220, 46}, {492, 219, 220, 46}, 678},
      // Stacked, the last button keeps 18 clear of the panel's foot, as the
      // side-by-side row does.
      {380, 500, {18, 124, 344, 252}, {36, 204, 308, 46}, {36, 258, 308, 46}, {36, 312, 308, 46}, 308},
  };
  SETMULTIPLAYERDISCONNECTWIDGETSACTIVE(true);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.width);
    setCanvas(c.width, c.height);
    CLIENTLAYOUTMULTIPLAYERDISCONNECT();
    EXPECT_EQ(bounds("multiplayer_disconnect_backdrop_fill"), (LOBBYRECT{0, 0, c.width, c.height}));
    EXPECT_EQ(bounds("multiplayer_disconnect_panel_fill"), c.panel);
    EXPECT_EQ(bounds("multiplayer_disconnect_panel_border"), c.panel);
    EXPECT_EQ(bounds("multiplayer_disconnect_title"), (LOBBYRECT{c.panel.X + 18, c.panel.Y + 16, 0, 0}));
    EXPECT_EQ(widget("multiplayer_disconnect_detail")->X, c.panel.X + 18);
    EXPECT_EQ(widget("multiplayer_disconnect_detail")->Y, c.panel.Y + 44);
    EXPECT_EQ(widget("multiplayer_disconnect_detail")->WIDTH, c.detailWrap);
    EXPECT_EQ(static_cast<const LABELDATA*>(widget("multiplayer_disconnect_detail")->DATA)->MAXLINES, 2);
    EXPECT_EQ(bounds("multiplayer_disconnect_remove"), c.remove);
    EXPECT_EQ(bounds("multiplayer_disconnect_cpu"), c.cpu);
    EXPECT_EQ(bounds("multiplayer_disconnect_end"), c.end);
  }
}

// The buttons shown share the row: four with the choice to keep waiting,
// two for a joined player asked about its host (a hidden button is not
// moved); stacked, four go two by two within the same panel height. A
// change of the buttons shown on an unchanged canvas lays the dialog out
// again.
TEST_F(DisconnectDialog, TheShownButtonsShareTheRow) {
  constexpr LOBBYRECT UNMOVED{5, 5, 10, 10};
  struct Case {
    const char* what;
    int64_t width, height;
    bool decisions;  // "Remove Player" and "Transfer to CPU" shown
    LOBBYRECT remove, cpu, end, wait;
  };
  const Case cases[] = {
      {"four side by side", 750, 422, true, {36, 219, 163, 46}, {207, 219, 163, 46}, {378, 219, 163, 46},
       {549, 219, 163, 46}},
      {"two side by side", 750, 422, false, UNMOVED, UNMOVED, {36, 219, 335, 46}, {379, 219, 335, 46}},
      {"four two by two", 380, 500, true, {36, 231, 150, 46}, {194, 231, 150, 46}, {36, 285, 150, 46},
       {194, 285, 150, 46}},
      {"two stacked", 380, 500, false, UNMOVED, UNMOVED, {36, 231, 308, 46}, {36, 285, 308, 46}},
  };
  SETMULTIPLAYERDISCONNECTWIDGETSACTIVE(true);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    setCanvas(c.width, c.height);
    CLIENTLAYOUTMULTIPLAYERDISCONNECT();  // the canvas laid out with three buttons first
    for (const char* id : {"multiplayer_disconnect_remove", "multiplayer_disconnect_cpu"}) {
      SETWIDGETACTIVE(id, c.decisions ? -1 : 0);
      SETWIDGETBOUNDS(id, UNMOVED.X, UNMOVED.Y, UNMOVED.WIDTH, UNMOVED.HEIGHT);
    }
    SETWIDGETACTIVE("multiplayer_disconnect_wait", -1);
    CLIENTLAYOUTMULTIPLAYERDISCONNECT();
    EXPECT_EQ(bounds("multiplayer_disconnect_panel_fill").HEIGHT, CLIENTMULTIPLAYERDISCONNECTHEIGHT(c.width, c.decisions ? 4 : 2));
    EXPECT_EQ(bounds("multiplayer_disconnect_remove"), c.remove);
    EXPECT_EQ(bounds("multiplayer_disconnect_cpu"), c.cpu);
    EXPECT_EQ(bounds("multiplayer_disconnect_end"), c.end);
    EXPECT_EQ(bounds("multiplayer_disconnect_wait"), c.wait);
    SETWIDGETACTIVE("multiplayer_disconnect_wait", 0);
    for (const char* id : {"multiplayer_disconnect_remove", "multiplayer_disconnect_cpu"}) SETWIDGETACTIVE(id, -1);
  }
}

TEST_F(DisconnectDialog, PanelHeightRule) {
  // The stacked panel holds the rows of the buttons shown: a joined
  // player's two no higher than the host's four.
  struct Case { int64_t width, buttons, height; };
  const Case cases[] = {{599, 3, 252}, {600, 3, 144}, {600, 2, 144}, {380, 3, 252},
                        {380, 4, 198}, {412, 2, 198}, {380, 1, 144}};
  for (const Case& c : cases)
    EXPECT_EQ(CLIENTMULTIPLAYERDISCONNECTHEIGHT(c.width, c.buttons), c.height) << c.width << " " << c.buttons;
}

TEST_F(DisconnectDialog, HiddenItIsNotLaidOut) {
  SETMULTIPLAYERDISCONNECTWIDGETSACTIVE(true);
  setCanvas(750, 422);
  CLIENTLAYOUTMULTIPLAYERDISCONNECT();
  SETMULTIPLAYERDISCONNECTWIDGETSACTIVE(false);
  setCanvas(380, 500);
  CLIENTLAYOUTMULTIPLAYERDISCONNECT();
  EXPECT_EQ(bounds("multiplayer_disconnect_panel_fill"), (LOBBYRECT{18, 139, 714, 144}));
  // The cache kept the old canvas: the first frame shown lays out the new one.
  SETMULTIPLAYERDISCONNECTWIDGETSACTIVE(true);
  CLIENTLAYOUTMULTIPLAYERDISCONNECT();
  EXPECT_EQ(bounds("multiplayer_disconnect_panel_fill"), (LOBBYRECT{18, 124, 344, 252}));
}

}  // namespace
