// The disconnect dialog: its parent, its show and hide as the modal root,
// and its layout for the canvas.
#include "client/screens/disconnectdialog.h"

#include "gui/core/widget.h"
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
    EXPECT_EQ(bounds("multiplayer_disconnect_remove"), c.remove);
    EXPECT_EQ(bounds("multiplayer_disconnect_cpu"), c.cpu);
    EXPECT_EQ(bounds("multiplayer_disconnect_end"), c.end);
  }
}

TEST_F(DisconnectDialog, PanelHeightRule) {
  EXPECT_EQ(CLIENTMULTIPLAYERDISCONNECTHEIGHT(599), 252);
  EXPECT_EQ(CLIENTMULTIPLAYERDISCONNECTHEIGHT(600), 144);
  EXPECT_EQ(CLIENTMULTIPLAYERDISCONNECTHEIGHT(380), 252);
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
