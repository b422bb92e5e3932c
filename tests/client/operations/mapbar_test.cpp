/*
 * Tests how the operations map bar is laid out and which points count as lying on the map. The
 * fixture registers one small button per id and puts a 380 by 700 map area into the shared
 * OPERATIONSSTATE. The layout tests then hide or show buttons, call CLIENTLAYOUTMAPBAR with a
 * map-only flag and a width and height, and read captions, visibility and rectangles back from the
 * widgets. What is visible before the call is an input to the layout, so SETWIDGETACTIVE has to
 * come first.
 */
#include "client/operations/mapbar.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/clientstate.h"
#include "client/operations/commandbar.h"
#include "client/operations/mapcamera.h"
#include "client/operations/operationsstate.h"
#include "client/presentation/widgetaccess.h"
#include "gui/core/button.h"
#include "gui/core/widget.h"
#include "support/guitest.h"

namespace {

// The defaulted comparison lets one EXPECT_EQ check position and size together.
struct RECT4 {
  int64_t x, y, w, h;
  bool operator==(const RECT4&) const = default;
};

class MapBar : public GuiTest {
 protected:
  void SetUp() override {
    GuiTest::SetUp();
    for (const char* id : {"ops_map_view", "map_fit", "move_control", "photon_commit", "weapon_touch_remove",
                           "relinquish", "ops_campaign_chart", "return_simcon", "pulser_control", "sensor_scan",
                           "skip_remaining", "ops_tag", "ops_grid", "ops_status", "ops_halt", "ops_save",
                           "ops_control_panel_fill", "ops_movement"})
      GUI_ADDWIDGET(BUTTON_CREATE(id, "x", 10, 10, 20, 20, nullptr));
    SETWIDGETACTIVE("weapon_touch_remove", 0);
    SETWIDGETACTIVE("ops_campaign_chart", 0);
    SETWIDGETACTIVE("map_fit", 0);  // the frame hides it before the layout
    OPERATIONSSTATE.OPERATIONSMAPTOP = 0;
    OPERATIONSSTATE.OPERATIONSMAPWIDTH = 380;
    OPERATIONSSTATE.OPERATIONSMAPHEIGHT = 700;
    // A default camera is at fit, so map_fit stays hidden until a test changes the zoom.
    OPERATIONSSTATE.BRIDGECAMERA = CLIENTMAPCAMERA{};
  }
  void TearDown() override {
    OPERATIONSSTATE.BRIDGECAMERA = CLIENTMAPCAMERA{};
    GuiTest::TearDown();
  }
  // An id without a widget counts as hidden.
  static bool shown(const char* id) {
    const WIDGET_STRUCT_* w = GUI_FINDWIDGET(id);
    return w != nullptr && w->VISIBLE;
  }
  static RECT4 at(const char* id) {
    const WIDGET_STRUCT_* w = GUI_FINDWIDGET(id);
    return w ? RECT4{w->X, w->Y, w->WIDTH, w->HEIGHT} : RECT4{-1, -1, -1, -1};
  }
  // The lookup result goes straight to BUTTON_GETTEXT, so pass only ids that SetUp registers.
  static std::string caption(const char* id) { return std::string(BUTTON_GETTEXT(GUI_FINDWIDGET(id))); }
};

}  // namespace

TEST_F(MapBar, TheMapEndsBeforeItsRightEdgeAndBottomRow) {
  OPERATIONSSTATE.OPERATIONSMAPTOP = 40;
  OPERATIONSSTATE.OPERATIONSMAPWIDTH = 1000;
  OPERATIONSSTATE.OPERATIONSMAPHEIGHT = 500;
  struct Case {
    int64_t x, y;
    bool on;
  };
  // Both ranges are half-open: columns run from 0 to 999, and rows from 40 to 40 + 500 - 1 = 539.
  for (const Case c : {Case{0, 40, true}, Case{999, 539, true}, Case{1000, 100, false}, Case{500, 540, false},
                       Case{500, 39, false}, Case{-1, 100, false}}) {
    SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
    EXPECT_EQ(CLIENTONBRIDGEPLOT(c.x, c.y) != 0, c.on);
  }
}

TEST_F(MapBar, MapOnlyOnAPhoneLaysTheVisibleButtonsInEqualSlots) {
  SETWIDGETACTIVE("photon_commit", -1);  // the availability showed it
  SETWIDGETACTIVE("weapon_touch_remove", -1);
  CLIENTLAYOUTMAPBAR(true, 380, 844, false);
  EXPECT_EQ(caption("ops_map_view"), "Controls");
  EXPECT_EQ(caption("relinquish"), "Pass");
  EXPECT_EQ(caption("ops_campaign_chart"), "Chart");
  for (const char* id : {"photon_commit", "weapon_touch_remove", "pulser_control", "sensor_scan", "skip_remaining",
                         "ops_tag", "ops_grid", "ops_status", "ops_halt", "ops_save", "ops_control_panel_fill",
                         "ops_movement", "ops_campaign_chart"})
    EXPECT_FALSE(shown(id)) << id;
  // ops_map_view, move_control, relinquish, return_simcon: slots of 95.
  EXPECT_EQ(at("ops_map_view"), (RECT4{3, 794, 89, 46}));
  // Four buttons share 380 pixels: the second slot starts at 95, and a 3 pixel margin on both
  // sides gives x 98 and width 89. The top is 844 - 50 = 794.
  EXPECT_EQ(at("move_control"), (RECT4{98, 794, 89, 46}));
  EXPECT_EQ(at("relinquish"), (RECT4{193, 794, 89, 46}));
  EXPECT_EQ(at("return_simcon"), (RECT4{288, 794, 89, 46}));
  EXPECT_FALSE(shown("map_fit"));  // the camera is at fit
}

TEST_F(MapBar, WeaponTouchKeepsCommitFireInTheBarButNeverShowsARemovalThatIsHidden) {
  SETWIDGETACTIVE("photon_commit", -1);
  // With these two hidden, only the map view, move and commit buttons are left to share the bar.
  SETWIDGETACTIVE("relinquish", 0);
  SETWIDGETACTIVE("return_simcon", 0);
  CLIENTLAYOUTMAPBAR(true, 300, 600, true);
  EXPECT_TRUE(shown("photon_commit"));
  EXPECT_FALSE(shown("weapon_touch_remove"));
  // Three buttons: slots of 100, the hidden removal not counted.
  EXPECT_EQ(at("ops_map_view"), (RECT4{3, 550, 94, 46}));
  EXPECT_EQ(at("move_control"), (RECT4{103, 550, 94, 46}));
  EXPECT_EQ(at("photon_commit"), (RECT4{203, 550, 94, 46}));
}

TEST_F(MapBar, LeavingMapOnlyRestoresRelinquishAndTheTopRightButton) {
  // Map-only comes first so that the second call has captions and positions to undo.
  CLIENTLAYOUTMAPBAR(true, 380, 844, false);
  OPERATIONSSTATE.BRIDGECAMERA.ZOOM = 2.0;
  CLIENTLAYOUTMAPBAR(false, 1280, 720, false);
  EXPECT_EQ(caption("ops_map_view"), "Map view");
  EXPECT_EQ(caption("relinquish"), "Relinquish");
  // 1280 - 94 = 1186, which leaves 4 pixels to the right of the 90 pixel button.
  EXPECT_EQ(at("ops_map_view"), (RECT4{1186, 2, 90, 46}));
  EXPECT_TRUE(shown("ops_map_view"));
  EXPECT_TRUE(shown("map_fit"));  // away from fit
  // Placed from the map width of 380, not from the 1280 passed to the layout.
  EXPECT_EQ(at("map_fit"), (RECT4{380 - 66, 4, 62, 46}));
}
